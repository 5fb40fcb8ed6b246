// Drives the installed program from inside, without changing it: the test preloads this library
// (LD_PRELOAD) into the shipped executable. Once the application object exists it waits until the
// main window is shown, asks it to close the way the window's close button does, and answers the
// close question with the Enter key. Each step is reported on standard error as one "driver:" line,
// which the test script checks; if a step does not come within the deadline the process ends with
// status 4.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPollMilliseconds = 20;
constexpr int kDeadlineMilliseconds = 30000;

void Report(const QString &line)
{
    std::fprintf(stderr, "driver: %s\n", qPrintable(line));
    std::fflush(stderr);
}

// The one shown top-level window that is not a dialog, once the platform has exposed it.
QWidget *ShownMainWindow()
{
    QWidget *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || qobject_cast<QDialog *>(widget) || !widget->isWindow())
            continue;
        if (widget->windowType() != Qt::Window)
            continue;
        if (found)
            return nullptr; // more than one candidate: wait until it is unambiguous
        found = widget;
    }
    if (found && found->windowHandle() && found->windowHandle()->isExposed())
        return found;
    return nullptr;
}

QString ButtonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *button : box.buttons())
        texts << button->text();
    return texts.join(QLatin1Char(','));
}

class Driver : public QObject {
public:
    explicit Driver(QObject *parent) : QObject(parent)
    {
        connect(&poll_, &QTimer::timeout, this, &Driver::Step);
        poll_.start(kPollMilliseconds);
        QTimer::singleShot(kDeadlineMilliseconds, this, [this] {
            Report(QStringLiteral("deadline passed while %1").arg(waitingFor_));
            std::_Exit(4);
        });
    }

private:
    void Step()
    {
        if (state_ == State::WaitingForWindow) {
            QWidget *window = ShownMainWindow();
            if (!window)
                return;
            Report(QStringLiteral("window shown title=%1 size=%2x%3")
                       .arg(window->windowTitle())
                       .arg(window->width())
                       .arg(window->height()));
            Report(
                QStringLiteral("application name=%1 desktop-file=%2")
                    .arg(QCoreApplication::applicationName(), QGuiApplication::desktopFileName()));
            QStringList iconSizes;
            for (const QSize &size : window->windowIcon().availableSizes())
                iconSizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            Report(QStringLiteral("window icon sizes=%1").arg(iconSizes.join(QLatin1Char(','))));
            state_ = State::WaitingForQuestion;
            waitingFor_ = QStringLiteral("waiting for the close question");
            // The close request runs the question's own event loop, in which this timer goes on.
            QTimer::singleShot(0, window, [window] { window->windowHandle()->close(); });
        } else if (state_ == State::WaitingForQuestion) {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Report(QStringLiteral("question title=%1 buttons=%2 default=%3")
                       .arg(box->windowTitle(), ButtonTexts(*box),
                            box->defaultButton() ? box->defaultButton()->text() : QString()));
            QWidget *focus = QApplication::focusWidget();
            QWidget *target = focus && focus->window() == box ? focus : box;
            state_ = State::Answered;
            waitingFor_ = QStringLiteral("waiting for the program to end");
            Report(QStringLiteral("pressing Enter"));
            QTest::keyClick(target, Qt::Key_Return);
        }
    }

    enum class State { WaitingForWindow, WaitingForQuestion, Answered };
    State state_ = State::WaitingForWindow;
    QString waitingFor_ = QStringLiteral("waiting for the main window");
    QTimer poll_;
};

void StartDriver() { new Driver(QCoreApplication::instance()); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
