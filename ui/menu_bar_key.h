#pragma once

// F10, the key of the menu bar: it takes the keyboard to the window's menu bar with the bar's first
// item current, as Alt alone does. There the arrow keys move along the bar, Enter or Space chooses
// the current item, and Esc or F10 leaves the bar; the keyboard goes back to the control that had
// it, also before the chosen item's command runs (so that a window the command opens gives the
// keyboard back there).

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

namespace ui {

class MenuBarKey : public QObject {
public:
    // F10 in `window` for its menu bar `bar`.
    MenuBarKey(QWidget *window, QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Enter();
    // Leaves the bar with no item current, the keyboard back where it was when `giveBack`.
    void Leave(bool giveBack);

    QMenuBar *bar_;
    QPointer<QWidget> returnTo_;
    bool leaving_ = false;
};

} // namespace ui
