/*
 * Makes F10 a keyboard mode of the menu bar. Enter notes the focused control in returnTo_ and
 * makes the first usable item current; the event filter then watches the bar's keys and focus, and
 * Leave ends the mode. Keys the filter does not take, such as the arrows, go on to the bar.
 */
#include "ui/menu_bar_key.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QWidget>

namespace ui {

MenuBarKey::MenuBarKey(QWidget *window, QMenuBar *bar) : QObject(bar), bar_(bar)
{
    auto *key = new QAction(window);
    key->setShortcut(QKeySequence(Qt::Key_F10));
    window->addAction(key);
    connect(key, &QAction::triggered, this, &MenuBarKey::Enter);
    bar_->installEventFilter(this);
}

void MenuBarKey::Enter()
{
    if (bar_->hasFocus()) {
        Leave(true); // F10 again
        return;
    }
    QAction *first = nullptr;
    for (QAction *item : bar_->actions())
        if (item->isVisible() && item->isEnabled()) {
            first = item;
            break;
        }
    if (first == nullptr)
        return;
    returnTo_ = QApplication::focusWidget();
    // As into an open menu and back: a field keeps its selection, to be typed over afterwards.
    bar_->setFocus(Qt::PopupFocusReason);
    bar_->setActiveAction(first);
}

void MenuBarKey::Leave(bool giveBack)
{
    // The bar's own Esc takes the current item off and ends what the bar keeps of it.
    leaving_ = true;
    // This key passes through eventFilter too; without leaving_ it would call Leave again,
    // endlessly.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar_, &escape);
    leaving_ = false;
    // returnTo_ reads null once its widget is destroyed, and a focus that has already left the bar
    // is not pulled back.
    if (giveBack && returnTo_ && bar_->hasFocus())
        returnTo_->setFocus(Qt::PopupFocusReason);
    returnTo_ = nullptr;
}

bool MenuBarKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != bar_ || leaving_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && bar_->activeAction() != nullptr &&
        bar_->activeAction()->menu() == nullptr) {
        Leave(false); // the keyboard went elsewhere
        return false;
    }
    if (event->type() != QEvent::KeyPress || !bar_->hasFocus())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the keypad carries KeypadModifier, so that one is accepted.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F10: Leave(true); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Fetched before Leave, which takes the current item off the bar.
        if (QAction *chosen = bar_->activeAction();
            chosen != nullptr && chosen->menu() == nullptr) {
            Leave(true);
            chosen->trigger();
            return true;
        }
        return false;
    default: return false;
    }
}

} // namespace ui
