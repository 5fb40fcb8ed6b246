// The main of the window tests (tests/ui and tests/reliability): Qt's offscreen platform unless
// told otherwise, the application object set up as the program sets it up (style and highlight,
// title, fonts, Qt's own texts in Czech; printing linked in rather than loaded as a module), and
// every warning Qt gives kept, so a test can require that a run of commands caused none. The
// screens are the platform's, as the environment gives them (QT_QPA_PLATFORM with a file of
// several screens, QT_SCALE_FACTOR): CTest runs the cases of a screen of ratio 2 and of three
// screens so (tests/ui/CMakeLists.txt).

#include "tests/support/qt_warnings.h"

#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/print_dialog.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace testing_support {

QStringList &QtWarnings()
{
    static QStringList warnings;
    return warnings;
}

} // namespace testing_support

namespace {

QtMessageHandler standardHandler = nullptr;

void KeepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform cannot hand a window's fixed size to a window manager and says so
    // for every message box; that is about the platform, not the program.
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        testing_support::QtWarnings() << message;
    standardHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    standardHandler = qInstallMessageHandler(KeepWarnings);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new ui::ApplicationStyle);
    ui::UseReadableHighlight();
    ui::UsePrinting(&ui::PrintWithDialog);
    // A test that closes the main window (Konec, then Yes) must not end the application under the
    // next test; the windows of a test are closed by the test.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::SetApplicationTitle();
    ui::InstallFontSubstitutes();
    ui::LoadPlatformTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
