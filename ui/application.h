#pragma once

// What the application object does for every window: its title, the guard that every event
// handler runs in (a fault ends the handler, is reported and the program goes on), the modal
// message boxes, and the designed place and outer size of a window.

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <utility>

namespace ui {

// The title is the executable's file name without its directory, cut at its first full stop, with
// the first character kept as it is and every further one in lower case ("KMITAVKA.EXE" gives
// "Kmitavka"). It captions the message boxes and names the program to the desktop.
inline QString ApplicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

// The title, once SetApplicationTitle has run at start-up.
inline QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

inline void SetApplicationTitle()
{
    QCoreApplication::setApplicationName(ApplicationTitle(QCoreApplication::applicationFilePath()));
}

// Runs a modal dialog; afterwards the window that was active before it is active again, so the
// keyboard goes back to the control that had it, with or without a window manager.
inline int ExecModal(QDialog &dialog)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    const int result = dialog.exec();
    if (previous && previous != &dialog && previous->isVisible() && !previous->isActiveWindow())
        previous->activateWindow();
    return result;
}

// A message box in the middle of the screen. Qt centres a box before it has taken its final size,
// so the box is placed again once it has it, just before it appears.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
};

// A message box owned by the application: no parent window, modal for the whole application and
// centred on the screen. Its single button "OK" answers both Enter and Esc.
inline void ShowApplicationMessage(QMessageBox::Icon icon, const QString &text)
{
    ScreenCentredBox box(icon, ApplicationTitle(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ExecModal(box);
}

// The stop-icon box for a fault that ended a command: the fault's message with a full stop.
inline void ReportFault(const std::exception &fault)
{
    ShowApplicationMessage(QMessageBox::Critical,
                           QString::fromUtf8(fault.what()) + QLatin1Char('.'));
}

// Every event handler runs through this guard, so that no exception reaches Qt's event loop: a
// fault skips the rest of the handler, is reported, and the program goes on in the state the
// handler reached. Returns whether the handler ran to its end.
template <class Handler>
bool RunGuarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception &fault) {
        ReportFault(fault);
    }
    return false;
}

// Keeps a window's outer frame at its designed place and size. The frame's position is set
// directly; the frame's size is the designed one as soon as the window manager has told how thick
// its frame is (without a window manager the window has no frame and the client is the outer size).
class DesignedFrame : public QObject {
public:
    DesignedFrame(QWidget *window, const QRect &outer) : QObject(window), outer_(outer)
    {
        window->move(outer.topLeft());
        window->resize(outer.size());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!settled_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                          event->type() == QEvent::Show)) {
            auto *window = static_cast<QWidget *>(watched);
            const QMargins frame =
                window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
            if (!frame.isNull()) {
                settled_ = true;
                if (window->windowState() == Qt::WindowNoState)
                    window->resize(outer_.size().shrunkBy(frame));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QRect outer_;
    bool settled_ = false;
};

} // namespace ui
