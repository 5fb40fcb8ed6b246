#pragma once

#include <QString>

namespace ui {

// The windows and the picture are laid out for "MS Sans Serif"; Liberation Sans (fonts-liberation)
// has the same metrics and stands in for it. The face is named directly, so that no font lookup
// first misses the original name.
inline QString DesignFontFamily() { return QStringLiteral("Liberation Sans"); }

// Maps the name "MS Sans Serif" to the same stand-in, for any font asked for by that name. Call
// once after the application object exists.
void InstallFontSubstitutes();

} // namespace ui
