// Start-up: the application object and its title, the main window first (so it is the main
// window), the about window hidden, then the event loop until the main window may close.

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/fonts.h"

#include "app/window_icon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

// The icon at every size built into the program (on X11 the windows carry them as _NET_WM_ICON).
QIcon WindowIcon()
{
    QIcon icon;
    for (const app::IconPixels &size : app::WindowIconPixels())
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(size.pixels), size.size,
                                      size.size, QImage::Format_ARGB32_Premultiplied)));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new ui::ApplicationStyle);
    ui::UseReadableHighlight();
    ui::SetApplicationTitle();
    // Ties the windows to the installed menu entry (and names them to Wayland compositors, as
    // their app id) and gives them the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.kmitavka.Kmitavka"));
    QApplication::setWindowIcon(WindowIcon());
    ui::InstallFontSubstitutes();
    // The platform's dialogs in Czech, as the program's own texts are.
    ui::LoadPlatformTranslation();
    // The menu bar and the message boxes use the window font too, so no second face is looked
    // up before the first window appears.
    QApplication::setFont(ui::DesignWindowFont());

    ui::TForm1 form1;
    ui::Form1 = &form1;
    ui::TForm2 form2(&form1);
    ui::Form2 = &form2;

    // Shown as the desktop asks for the first window (normal, maximised or minimised).
    form1.show();
    const int exitCode = app.exec();

    ui::Form2 = nullptr;
    ui::Form1 = nullptr;
    return exitCode;
}
