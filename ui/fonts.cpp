/*
 * Sizes the window font in pixels, so the screen's dpi does not alter it.
 */
#include "ui/fonts.h"

namespace ui {

QFont DesignWindowFont()
{
    QFont font(DesignFontFamily());
    font.setPixelSize(11);
    return font;
}

void InstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), DesignFontFamily());
}

} // namespace ui
