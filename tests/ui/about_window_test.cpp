// The about window: shown modally by "O programu" at its place with its text, closed by "Konec"
// or its close box without a question, keeping what was typed into it, and giving the keyboard
// back to where it was.

#include "windows_fixture.h"

#include <QAction>
#include <QMenuBar>
#include <QFontMetricsF>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using testing_support::ChooseOProgramu;
using testing_support::Click;
using testing_support::CloseBox;
using testing_support::ModalWatcher;
using testing_support::Windows;

const QStringList AboutText = {
    "     Program vykresluje grafy goniometrické funkce sinus v závislosti na velikosti",
    "amplitudy, periodě a počáteční fázi, tak, jak je to používáno v řadě situací ve fyzice..  ",
    "     Volíme amplitudu, počáteční fázi, periodu. Do téhož obrázku je možno nakreslit několik",
    "barevně odlišených grafů (max. 10 barevně rozlišených, další graf by už měl barvu jako ten",
    "poslední. Měřítko na ose y se volí automaticky podle hodnoty a - je zde ale omezení, aby ",
    "a>=1, čehož lze dosáhnout vhodnou volbou jednotek. Pro lepší zviditelnění stupnic na osách",
    "x, y při větším počtu grafů v jednom obrázku je zde místo stupnice zakreslen rastr - 1 dílek ",
    "na ose x odpovídá 1 sekundě, 1 dílek na ose y odpovídá 1 jednotce j.",
    "",
    "Volby:",
    "",
    "Kreslení - po zadání všech údajů se vykreslí graf.",
    "Nové zadání T- volíme pouze jinou hodnotu T, při této volbě nelze volit jiné meze na osách,",
    "                       pak volba Kreslení .",
    "Nové zadání fi- volíme pouze jinou hodnotu fi, při této volbě nelze volit jiné meze na osách,",
    "                       pak volba Kreslení .",
    "Mazání - možno začít vše od začátku včetně jiných mezí na osách, po zadání údajů stiskněte ",
    "              tlačítko Kreslení.",
    "Konec - ukončení aplikace.",
    "",
    "",
};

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
        EXPECT_EQ(dialog->windowTitle(), "Form2");
        EXPECT_EQ(dialog->frameGeometry(), QRect(163, 74, 474, 379));
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(Lines(form2->Memo1), AboutText);
        EXPECT_EQ(form2->Memo1->geometry(), QRect(4, 8, 455, 289));
        EXPECT_EQ(form2->Button1->geometry(), QRect(392, 312, 65, 25));
        EXPECT_EQ(form2->Button1->text(), "Konec");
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

TEST_F(AboutWindow, TheTextIsEditableWrapsAtTheWidthAndHasNoScrollBars)
{
    QPlainTextEdit *memo = form2->Memo1;
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ModalWatcher watcher([&](QWidget *) {
        // A line longer than the window's width continues on the next row.
        auto *layout = qobject_cast<QPlainTextDocumentLayout *>(memo->document()->documentLayout());
        ASSERT_NE(layout, nullptr);
        const qreal room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
        int wrapped = 0;
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            layout->ensureBlockLayout(block);
            const bool tooLong = QFontMetricsF(memo->font()).horizontalAdvance(block.text()) > room;
            EXPECT_EQ(block.layout()->lineCount() > 1, tooLong) << block.text().toStdString();
            wrapped += tooLong;
        }
        EXPECT_GT(wrapped, 0);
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
