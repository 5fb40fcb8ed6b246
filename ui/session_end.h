#pragma once

// The end of the desktop session (log out, shut down) for the main window. The session manager
// asks first (commitDataRequest): where it allows a dialog, the close question is asked, and No
// cancels the session's end. Then the application is told to quit, which closes the main window;
// that close is not asked about a second time after a Yes. A Yes stands only for the close that
// the session's end causes: if the session goes on after all, the next close asks again.

#include <QObject>

#include <functional>

class QSessionManager;
class QWidget;

namespace ui {

class SessionEnd : public QObject {
public:
    // For the main window `window`; `ask` asks the close question and returns whether the window
    // may close.
    SessionEnd(QWidget *window, std::function<bool()> ask);

    // The session is about to end: asks the close question. Returns whether the session may go on.
    bool Confirm();
    // The session ends and the application is told to quit: closes the main window. Returns
    // whether the window is closed.
    bool CloseWindow();
    // Whether the close under way was already answered Yes by the session's question. Any close
    // uses that answer up.
    bool AnswersThisClose();

protected:
    // Sees the application's Quit event, by which the session's end closes the windows.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CommitData(QSessionManager &manager);

    QWidget *window_;
    std::function<bool()> ask_;
    bool confirmed_ = false; // Yes to the session's question, not yet used
    bool closing_ = false;   // the close under way is the session's end
};

} // namespace ui
