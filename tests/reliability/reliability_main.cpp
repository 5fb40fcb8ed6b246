// The reliability tests run the windows on Qt's offscreen platform with the application object set
// up as the program sets it up. Every warning Qt gives while they run is kept, so a test can require
// that a run of commands caused none.

#include "qt_warnings.h"

#include "ui/application.h"
#include "ui/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace reliability {

QStringList &QtWarnings()
{
    static QStringList warnings;
    return warnings;
}

} // namespace reliability

namespace {

QtMessageHandler standardHandler = nullptr;

void KeepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform cannot hand a window's fixed size to a window manager and says so
    // for every message box; that is about the platform, not the program.
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        reliability::QtWarnings() << message;
    standardHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    standardHandler = qInstallMessageHandler(KeepWarnings);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Ending one run of the program (Konec, then Yes) must not end the tests.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::SetApplicationTitle();
    ui::InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
