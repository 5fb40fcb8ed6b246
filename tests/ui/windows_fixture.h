#pragma once

// The window tests' fixture: a fresh pair of windows per test, and an answerer that records what
// the message box a command opens showed. What a person does to the windows (clicks, typing, the
// close box, answering a dialog) is in tests/support/window_actions.h, shared with the reliability
// tests.

#include "tests/support/window_actions.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QAbstractButton>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QStringList>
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

// Answers each message box with `close` and keeps what the last one showed.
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

// A fresh pair of windows per test, created and shown as at start-up, closed after the test.
class Windows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program.active); }

    QImage Raster() { return form1->obrazek->canvas().image(); }

    Program program;
    std::unique_ptr<ui::TForm1> &form1 = program.form1;
    std::unique_ptr<ui::TForm2> &form2 = program.form2;
};

} // namespace testing_support
