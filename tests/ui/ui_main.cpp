// The window tests run on Qt's offscreen platform unless told otherwise, with the application object
// set up as the program sets it up (title, fonts); the windows of a test are closed by the test.

#include "ui/application.h"
#include "ui/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The offscreen platform cannot pass a window's fixed size on to a window manager and says so for
// every message box; that note is not about the program.
QtMessageHandler standardHandler = nullptr;

void QuietAboutSizeHints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    standardHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    standardHandler = qInstallMessageHandler(QuietAboutSizeHints);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KMITAVKA_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", KMITAVKA_TEST_SCALE_FACTOR);
#endif
    QApplication app(argc, argv);
    // A test that closes the main window must not end the application under the next test.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::SetApplicationTitle();
    ui::InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
