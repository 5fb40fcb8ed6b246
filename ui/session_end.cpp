/*
 * Carries the answer to the session's close question over to the close that follows. CommitData
 * asks and stores it through Confirm; the Quit event then reaches the filter, which closes the
 * window. AnswersThisClose is meant to be called while that close runs, when closing_ is set.
 */
#include "ui/session_end.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <utility>

namespace ui {

SessionEnd::SessionEnd(QWidget *window, std::function<bool()> ask)
    : QObject(window), window_(window), ask_(std::move(ask))
{
#if QT_CONFIG(sessionmanager)
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::CommitData);
#endif
    qApp->installEventFilter(this);
}

bool SessionEnd::Confirm()
{
    confirmed_ = ask_();
    return confirmed_;
}

bool SessionEnd::CloseWindow()
{
    if (!window_->isVisible())
        return true;
    closing_ = true;
    const bool closed = window_->close();
    closing_ = false;
    return closed;
}

// The exchange stands left of && so that a Yes is used up even when closing_ is false.
bool SessionEnd::AnswersThisClose() { return std::exchange(confirmed_, false) && closing_; }

void SessionEnd::CommitData(QSessionManager &manager)
{
#if QT_CONFIG(sessionmanager)
    if (!manager.allowsInteraction())
        return; // no question can be asked; nothing would be lost
    const bool mayEnd = Confirm();
    // Ends the interaction that allowsInteraction() granted, whatever the answer.
    manager.release();
    if (!mayEnd)
        manager.cancel();
#else
    Q_UNUSED(manager);
#endif
}

bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit && !CloseWindow()) {
        event->ignore();
        return true; // the main window stays open, and so does the program
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
