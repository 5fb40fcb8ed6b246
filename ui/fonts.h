#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The windows and the picture are laid out for "MS Sans Serif". Liberation Sans (fonts-liberation)
// stands in for it: the same kind of face, at the window's own 11 pixels about 3 % wider (at 13 and
// 16 pixels mostly narrower), so a label whose text would be cut at its designed width is drawn a
// little narrower (FitTextToWidth in ui/designed_controls.h).
// The face is named directly, so that no font lookup first misses the original name.
inline QString DesignFontFamily() { return QStringLiteral("Liberation Sans"); }

// The windows' own font: the design face, 11 pixels high (8 points at 96 dpi).
QFont DesignWindowFont();

// Maps the name "MS Sans Serif" to the same stand-in, for any font asked for by that name. Call
// once after the application object exists.
void InstallFontSubstitutes();

} // namespace ui
