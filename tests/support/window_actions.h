#pragma once

// What a person does to the program's windows, shared by the window tests (tests/ui) and the
// reliability tests (tests/reliability): the two windows as start-up creates them; clicks, typing
// and pasting; the menu; the close box; and a watcher that answers the modal dialog a step opens.

#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

namespace testing_support {

// The two windows of one run of the program, created and shown as at start-up, and closed again.
struct Program {
    std::unique_ptr<ui::TForm1> form1;
    std::unique_ptr<ui::TForm2> form2;
    bool active = false; // the main window became the active window

    Program()
    {
        form1 = std::make_unique<ui::TForm1>();
        ui::Form1 = form1.get();
        form2 = std::make_unique<ui::TForm2>(form1.get());
        ui::Form2 = form2.get();
        form1->show();
        form1->activateWindow();
        active = QTest::qWaitForWindowActive(form1.get());
    }
    ~Program()
    {
        ui::Form2 = nullptr;
        ui::Form1 = nullptr;
        form2.reset();
        form1.reset();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
};

// The menu open now, if one is.
inline QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

// The bytes of a file, none if it cannot be read.
inline QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A click on a control, as the user gives it.
inline void Click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }

// Closes a window as its close box does: through the window system, not by a call on the widget.
inline void CloseBox(QWidget *window) { window->windowHandle()->close(); }

// "O programu" in the menu bar, with the mouse.
inline void ChooseOProgramu(ui::TForm1 &f)
{
    QTest::mouseClick(f.MainMenu1, Qt::LeftButton, {},
                      f.MainMenu1->actionGeometry(f.Oprogramu1).center());
}

// Presses a key in a dialog where the keyboard is: its focused control, else the dialog itself.
inline void PressKey(QWidget *dialog, Qt::Key key)
{
    QWidget *target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}

// The dialog's button with this text (a failure of the test when there is none).
inline QAbstractButton *ButtonCalled(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Types a text key by key. QTest::keyClicks knows only Latin-1; a character beyond ASCII comes as
// a key event that carries the character, as an input method delivers it (a surrogate pair as one).
inline void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// Types a new text into a field: click into it, select everything, type over it key by key (an
// empty text deletes the selection).
inline void TypeInto(QLineEdit *field, const QString &text)
{
    Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        TypeText(field, text);
}

// Click into the field, select everything and paste the text over it.
inline void PasteInto(QLineEdit *field, const QString &text)
{
    Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// While it lives, calls `answer` with each modal dialog as soon as it is shown and has become the
// active window (has the keyboard, as a person finds it), from inside the dialog's own event loop;
// `answer` must close it. Dialogs are found through QApplication::activeModalWidget(). A dialog
// that `answer` closed may be shown and answered again.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget *)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ModalWatcher() { timer_.stop(); }
    ModalWatcher(const ModalWatcher &) = delete;
    ModalWatcher &operator=(const ModalWatcher &) = delete;

    // How many dialogs were shown to it.
    int seen() const { return seen_; }

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || !modal->isActiveWindow() || modal == last_)
            return;
        last_ = modal;
        ++seen_;
        answer_(modal);
        if (!modal->isVisible())
            last_ = nullptr; // answered: the same dialog may be shown again
    }

    std::function<void(QWidget *)> answer_;
    QTimer timer_;
    QWidget *last_ = nullptr;
    int seen_ = 0;
};

} // namespace testing_support

// GoogleTest shows a QString as its text, cut short when it is long.
inline void PrintTo(const QString &text, std::ostream *os)
{
    constexpr qsizetype kShown = 60;
    *os << '"' << text.left(kShown).toStdString() << '"';
    if (text.size() > kShown)
        *os << "... (" << text.size() << " characters)";
}
