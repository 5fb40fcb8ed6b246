// The about window: shown modally by "O programu" at its place with its text, closed by "Konec"
// or its close box without a question, keeping what was typed into it, and giving the keyboard
// back to where it was.

#include "windows_fixture.h"

#include "core/forms.h"

#include "ui/fonts.h"
#include "ui/text.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <vector>

namespace {

using testing_support::ChooseOProgramu;
using testing_support::Click;
using testing_support::CloseBox;
using testing_support::ModalWatcher;
using testing_support::Windows;

using ui::Text;

// The memo's text as described, line by line.
const QStringList AboutText = [] {
    QStringList lines;
    for (const std::string_view line : core::Form2Description.Find("Memo1")->lines)
        lines << Text(line);
    return lines;
}();

QStringList Lines(const QPlainTextEdit *memo)
{
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

using AboutWindow = Windows;

TEST_F(AboutWindow, OProgramuShowsItModallyAtItsPlaceWithItsText)
{
    ui::TForm1 &f = *form1;
    int shown = 0;
    ModalWatcher watcher([&](QWidget *dialog) {
        ++shown;
        EXPECT_EQ(dialog, form2.get());
        const core::FormDescription &form = core::Form2Description;
        EXPECT_EQ(dialog->windowTitle(), Text(form.caption));
        EXPECT_EQ(dialog->frameGeometry(), QRect(form.left, form.top, form.width, form.height));
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(Lines(form2->Memo1), AboutText);
        for (const core::ControlDescription &control : form.controls) {
            SCOPED_TRACE(std::string(control.name));
            auto *widget = dialog->findChild<QWidget *>(Text(control.name));
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->geometry(),
                      QRect(control.left, control.top, control.width, control.height));
            if (auto *button = qobject_cast<QPushButton *>(widget)) {
                EXPECT_EQ(button->text(), Text(control.text));
            }
            EXPECT_EQ(widget->font().pixelSize(), form.font.pixelSize);
        }
        EXPECT_EQ(form2->Memo1->accessibleName(), Text(form.Find("Memo1")->accessibleName));
        EXPECT_EQ(dialog->focusWidget(), form2->Memo1);
        // The main window takes no input meanwhile: neither a click on "Mazání" nor a key.
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {},
                          f.Button4->mapTo(&f, f.Button4->rect().center()));
        QTest::keyClick(f.windowHandle(), Qt::Key_Delete);
        EXPECT_EQ(f.Edit1->text(), "2.5");
        EXPECT_TRUE(f.Button4->isVisible());
        Click(form2->Button1);
    });
    ChooseOProgramu(f);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(form2->isVisible());
    EXPECT_TRUE(f.isVisible());
}

// The rows that each line of the memo takes, as laid out in the shown window.
std::vector<int> RowsPerLine(QPlainTextEdit *memo)
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(memo->document()->documentLayout());
    std::vector<int> rows;
    if (layout == nullptr)
        return rows;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        rows.push_back(block.layout()->lineCount());
    }
    return rows;
}

// Whether every line fits on one row of the memo's width in the given font.
bool AllLinesFitOneRow(const QPlainTextEdit *memo, const QFont &font)
{
    const qreal room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
    for (const QString &line : AboutText) {
        QTextLayout layout(line, font);
        layout.setTextOption(memo->document()->defaultTextOption());
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
            row.setLineWidth(room);
        layout.endLayout();
        if (layout.lineCount() > 1)
            return false;
    }
    return true;
}

TEST_F(AboutWindow, EveryLineOfTheTextFitsOnOneRow)
{
    QPlainTextEdit *memo = form2->Memo1;
    ModalWatcher watcher([&](QWidget *) {
        const std::vector<int> rows = RowsPerLine(memo);
        ASSERT_EQ(rows.size(), std::size_t(AboutText.size()));
        for (qsizetype i = 0; i < AboutText.size(); ++i)
            EXPECT_EQ(rows[std::size_t(i)], 1)
                << "line " << i + 1 << ": " << AboutText[i].toStdString();
        // Narrowed only as far as needed: one step wider, some line would wrap again.
        const QFont font = memo->font();
        EXPECT_EQ(font.family(), ui::DesignFontFamily());
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_LT(font.stretch(), 100);
        QFont wider = font;
        wider.setStretch(font.stretch() + 1);
        EXPECT_TRUE(AllLinesFitOneRow(memo, font));
        EXPECT_FALSE(AllLinesFitOneRow(memo, wider));
        // The button keeps the window font.
        EXPECT_EQ(form2->Button1->font().stretch(), QFont().stretch());
        Click(form2->Button1);
    });
    ChooseOProgramu(*form1);
    EXPECT_EQ(watcher.seen(), 1);
}

TEST_F(AboutWindow, TheTextIsEditableWrapsAtTheWidthAndHasNoScrollBars)
{
    QPlainTextEdit *memo = form2->Memo1;
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ModalWatcher watcher([&](QWidget *) {
        // A line typed longer than the window's width continues on the next row.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, "Dlouhy radek napsany uzivatelem, ktery se do sirky okna nevejde, a "
                               "proto pokracuje na dalsim radku.");
        const std::vector<int> rows = RowsPerLine(memo);
        ASSERT_EQ(rows.size(), std::size_t(AboutText.size()));
        EXPECT_GT(rows.back(), 1);
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_EQ(memo->document()->blockCount(), AboutText.size() + 1);
        Click(form2->Button1);
    });
    ChooseOProgramu(*form1);
    EXPECT_EQ(watcher.seen(), 1);
}

TEST_F(AboutWindow, EditsSurviveUntilTheNextShowingAndTheFocusComesBack)
{
    ui::TForm1 &f = *form1;
    Click(f.Edit3);
    int showing = 0;
    ModalWatcher watcher([&](QWidget *) {
        ++showing;
        if (showing == 1) {
            QTest::keyClicks(form2->Memo1, "Ahoj. ");
            QTest::keyClick(form2->Memo1, Qt::Key_Tab); // to "Konec"
            EXPECT_EQ(form2->focusWidget(), form2->Button1);
            CloseBox(form2.get());
        } else {
            EXPECT_TRUE(Lines(form2->Memo1).front().startsWith("Ahoj.      Program"));
            EXPECT_EQ(form2->focusWidget(), form2->Button1);
            QTest::keyClick(form2->Button1, Qt::Key_Space);
        }
    });
    ChooseOProgramu(f);
    EXPECT_EQ(watcher.seen(), 1) << "closing the about window asks no question";
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.Edit3);

    f.Oprogramu1->trigger();
    EXPECT_EQ(watcher.seen(), 2);
    EXPECT_FALSE(form2->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.Edit3);
}

// From the keyboard: F10, then Enter or Space on "O programu"; after the window the keyboard is
// back on the control that had it before F10, and the menu bar has no item current.
TEST_F(AboutWindow, F10ThenEnterOrSpaceShowsItAndTheKeyboardComesBack)
{
    for (const Qt::Key choose : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(choose == Qt::Key_Return ? "Enter" : "Space");
        ModalWatcher watcher([&](QWidget *dialog) {
            EXPECT_EQ(dialog, form2.get());
            Click(form2->Button1);
        });
        form1->Button5->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form1->Button5, Qt::Key_F10);
        QTest::keyClick(form1->MainMenu1, choose);
        EXPECT_EQ(watcher.seen(), 1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
        EXPECT_EQ(QApplication::focusWidget(), form1->Button5);
        EXPECT_EQ(form1->MainMenu1->activeAction(), nullptr);
    }
}

TEST_F(AboutWindow, EscDoesNotCloseIt)
{
    bool stillShown = false;
    ModalWatcher watcher([&](QWidget *dialog) {
        QTest::keyClick(form2->Memo1, Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Escape);
        stillShown = dialog->isVisible();
        Click(form2->Button1);
    });
    form1->Oprogramu1->trigger();
    EXPECT_TRUE(stillShown);
    EXPECT_FALSE(form2->isVisible());
}

} // namespace
