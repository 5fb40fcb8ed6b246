#pragma once

// Helpers for the window tests: the two windows as the program creates them, and a watcher that
// answers the modal dialog a command opens, recording what the dialog showed.

#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// What a message box showed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // left to right
    QString defaultButton;
    QString escapeButton;
    QString focusedButton;
    bool ownedByApplication = false; // no parent window
    Qt::WindowModality modality = Qt::NonModal;
    QPoint centre;
};

inline QString ButtonText(const QAbstractButton *button)
{
    return button != nullptr ? button->text() : QString();
}

inline BoxSeen Describe(QMessageBox *box)
{
    BoxSeen seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    std::vector<QAbstractButton *> buttons;
    for (QAbstractButton *b : box->buttons())
        buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *l, QAbstractButton *r) {
        return l->mapToGlobal(QPoint(0, 0)).x() < r->mapToGlobal(QPoint(0, 0)).x();
    });
    for (QAbstractButton *b : buttons)
        seen.buttons << b->text();
    seen.defaultButton = ButtonText(box->defaultButton());
    seen.escapeButton = ButtonText(box->escapeButton());
    seen.focusedButton = ButtonText(qobject_cast<QAbstractButton *>(box->focusWidget()));
    seen.ownedByApplication = box->parentWidget() == nullptr;
    seen.modality = box->windowModality();
    seen.centre = box->frameGeometry().center();
    return seen;
}

// Calls `answer` with the next modal dialog once it is shown, from inside the dialog's own event
// loop; `answer` must close it. Dialogs are found through QApplication::activeModalWidget().
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget *)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ModalWatcher() { timer_.stop(); }

    int seen() const { return seen_; }

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == last_)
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

// Presses a key in a dialog where the keyboard is: its focused control, else the dialog itself.
inline void PressKey(QWidget *dialog, Qt::Key key)
{
    QWidget *target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}

inline QAbstractButton *ButtonCalled(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Closes a window as its close box does: through the window system, not by a call on the widget.
inline void CloseBox(QWidget *window)
{
    window->windowHandle()->close();
}

// Answers the next message box with `key` and keeps what it showed.
struct BoxAnswer {
    BoxSeen seen;
    int count = 0;
    std::unique_ptr<ModalWatcher> watcher;

    explicit BoxAnswer(std::function<void(QWidget *)> close)
    {
        watcher = std::make_unique<ModalWatcher>([this, close](QWidget *dialog) {
            ++count;
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                seen = Describe(box);
            close(dialog);
        });
    }
    static std::function<void(QWidget *)> Key(Qt::Key key)
    {
        return [key](QWidget *dialog) { PressKey(dialog, key); };
    }
};

// A click on a control, as the user gives it.
inline void Click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

// Types a new text into a field: click into it, select everything, type over it.
inline void TypeInto(QLineEdit *field, const QString &text)
{
    Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// A fresh pair of windows per test, created and shown as at start-up.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        form1 = std::make_unique<ui::TForm1>();
        ui::Form1 = form1.get();
        form2 = std::make_unique<ui::TForm2>(form1.get());
        ui::Form2 = form2.get();
        form1->show();
        form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    }

    void TearDown() override
    {
        ui::Form2 = nullptr;
        ui::Form1 = nullptr;
        form2.reset();
        form1.reset();
    }

    QImage Raster() { return form1->obrazek->canvas().image(); }

    std::unique_ptr<ui::TForm1> form1;
    std::unique_ptr<ui::TForm2> form2;
};

} // namespace testing_support
