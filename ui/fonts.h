#pragma once

namespace ui {

// The windows are laid out for "MS Sans Serif"; Liberation Sans (fonts-liberation) has the same
// metrics and stands in for it. Call once after the application object exists.
void InstallFontSubstitutes();

} // namespace ui
