// Start-up: the application object and its title, the main window first (so it is the main
// window), the about window hidden, then the event loop until the main window may close.

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::SetApplicationTitle();
    // Ties the windows to the installed menu entry (and names them to Wayland compositors, as
    // their app id) and gives them the program's icon (on X11 as _NET_WM_ICON), at every size
    // built into the program.
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.kmitavka.Kmitavka"));
    {
        QIcon icon;
        for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
            icon.addFile(file.filePath());
        QApplication::setWindowIcon(icon);
    }
    ui::InstallFontSubstitutes();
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
