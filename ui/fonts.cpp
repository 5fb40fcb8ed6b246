#include "ui/fonts.h"

#include <QFont>

namespace ui {

void InstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), DesignFontFamily());
}

} // namespace ui
