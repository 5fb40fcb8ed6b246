// The main window as it opens: caption, place and size, every control, focus and tab order, the
// edit fields' selection on entry, scrolling, the empty picture area, the menu and accessibility.

#include "windows_fixture.h"

#include "core/commands.h"
#include "core/forms.h"
#include "core/graph.h"
#include "core/numbers.h"

#include "ui/application.h"
#include "ui/text.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using testing_support::BoxAnswer;
using testing_support::ChooseOProgramu;
using testing_support::Click;
using testing_support::ModalWatcher;
using testing_support::TypeInto;
using testing_support::Windows;

using MainWindowAtStart = Windows;

// The caption and the rectangle are written out here, while EveryControlIsAsDescribed compares
// with the description. A changed description therefore fails here even when the window follows
// it. frameGeometry() includes the title bar and borders, so 797 by 566 is the outer size, not
// that of the area inside.
TEST_F(MainWindowAtStart, OpensAtItsDesignedPlaceAndSizeWithItsCaption)
{
    EXPECT_EQ(form1->windowTitle(), "Kmitavka");
    EXPECT_EQ(form1->frameGeometry(), QRect(2, 6, 797, 566));
    // The frame of a normal window: sizeable, with minimise and maximise boxes.
    EXPECT_TRUE(form1->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // A window of fixed size has equal minimum and maximum sizes, so a difference shows that the
    // user can resize it.
    EXPECT_NE(form1->minimumSize(), form1->maximumSize());
}

using ui::Text;

// The window against its description: every described control is there, of its kind, at its
// place (client coordinates: relative to the area below the menu bar) and size, with its text,
// font, colours and accessible name, and no other control is.
TEST_F(MainWindowAtStart, EveryControlIsAsDescribed)
{
    const core::FormDescription &form = core::Form1Description;
    EXPECT_EQ(form1->windowTitle(), Text(form.caption));
    // The controls' common parent is reached through one of them. Their geometry is relative to
    // it, which is what the described coordinates mean.
    const QWidget *client = form1->Edit1->parentWidget();
    // The equal count, together with finding each described name below, rules out extra controls.
    // Only direct children count, since a control may have inner widgets of its own.
    EXPECT_EQ(client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(),
              std::ssize(form.controls));
    for (const core::ControlDescription &described : form.controls) {
        SCOPED_TRACE(std::string(described.name));
        auto *control =
            client->findChild<QWidget *>(Text(described.name), Qt::FindDirectChildrenOnly);
        // A missing control ends the test here, because everything below dereferences the pointer.
        // The EXPECT checks let the loop go on and report several differences in one run.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(),
                  QRect(described.left, described.top, described.width, described.height));
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(control->isEnabled(), described.enabled);
        // The casts give null for a widget of another class, so each case checks the kind before
        // it reads what that kind shows.
        switch (described.kind) {
        case core::ControlKind::Label: {
            auto *label = qobject_cast<QLabel *>(control);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), Text(described.text));
            EXPECT_FALSE(label->wordWrap());
            // A label paints its own background only with this flag set. Without it the Window
            // colour checked further down would be in the palette but not on the screen.
            EXPECT_TRUE(label->autoFillBackground());
            break;
        }
        case core::ControlKind::Edit: {
            auto *edit = qobject_cast<QLineEdit *>(control);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), Text(described.text));
            EXPECT_FALSE(edit->isReadOnly());
            break;
        }
        case core::ControlKind::Button: {
            auto *button = qobject_cast<QPushButton *>(control);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), Text(described.text));
            break;
        }
        case core::ControlKind::Image:
            EXPECT_NE(qobject_cast<ui::PictureControl *>(control), nullptr);
            break;
        // No described control of this window may be a memo, so reaching this case is itself the
        // failure. ADD_FAILURE records it and lets the loop go on.
        case core::ControlKind::Memo: ADD_FAILURE() << "the main window has no memo"; break;
        }
        // A control described with the window font is measured against the form's font, any other
        // against its own.
        const core::FormFont font = described.font.isWindowFont() ? form.font : described.font;
        EXPECT_EQ(control->font().pixelSize(), font.pixelSize);
        EXPECT_EQ(control->font().bold(), font.bold);
        // "MS Sans Serif" is drawn with its stand-in.
        EXPECT_EQ(QFontInfo(control->font()).family(), "Liberation Sans");
        // Only a fixed colour has a value to compare. Colours taken from the theme are left
        // unchecked, here and for the background below.
        if (described.color.theme == core::ThemeColor::Fixed) {
            EXPECT_EQ(control->palette().color(QPalette::WindowText),
                      QColor::fromRgb(described.color.rgb));
        }
        if (described.background.theme == core::ThemeColor::Fixed) {
            EXPECT_EQ(control->palette().color(QPalette::Window),
                      QColor::fromRgb(described.background.rgb));
        }
        // An empty name or description in the table means that nothing is checked for this
        // control, not that the widget's must be empty.
        if (!described.accessibleName.empty()) {
            EXPECT_EQ(control->accessibleName(), Text(described.accessibleName));
        }
        if (!described.accessibleDescription.empty()) {
            EXPECT_EQ(control->accessibleDescription(), Text(described.accessibleDescription));
        }
        // A label that names a focus control serves as that field's caption, so the field's
        // accessible name must be the label's own text.
        if (!described.focusControl.empty()) {
            EXPECT_EQ(client->findChild<QWidget *>(Text(described.focusControl))->accessibleName(),
                      Text(described.text));
        }
    }
}

// The widths come from the description but the text's width from the font in use, so a wider font
// would cut texts off even with every geometry right. A text exactly as wide as its label still
// fits.
TEST_F(MainWindowAtStart, LabelTextsFitTheirDesignedWidths)
{
    // A label fits its text as it is first drawn.
    form1->grab();
    for (QLabel *label : form1->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    }
}

// The most frequent colour of an image and how many pixels have it.
std::pair<QRgb, int> Dominant(const QImage &image)
{
    // Counts each exact pixel value, alpha included. The map is sorted by value and max_element
    // keeps the first of equals, so a tie goes to the smallest value. The image needs at least one
    // pixel, as an empty map has no element to return.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return *std::max_element(counts.begin(), counts.end(),
                             [](const auto &l, const auto &r) { return l.second < r.second; });
}

// The background covers more of the label than the letters do, so the most frequent colour is the
// background's.
TEST_F(MainWindowAtStart, TheTitleLabelIsRedOnSilver)
{
    const QImage label = form1->Label4->grab().toImage();
    EXPECT_EQ(QColor(Dominant(label).first), QColor(192, 192, 192));
    // Only pure red pixels are counted, each comparison adding 0 or 1. Smoothed letter edges are
    // mixed with the silver and do not count, so the check asks for a minimum and not an exact
    // number.
    int red = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            red += QColor(label.pixel(x, y)) == QColor(255, 0, 0);
    EXPECT_GT(red, 100);
}

// No key or click comes first, so this is the state the window opens in. Other tests here build on
// it, such as those that send their first key to Edit1.
TEST_F(MainWindowAtStart, FocusIsInTheAmplitudeFieldWithItsTextSelected)
{
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit1);
    EXPECT_EQ(form1->Edit1->selectedText(), "2.5");
}

// Tab walks the described tab order from Edit1 and wraps around; Shift+Tab walks it back.
TEST_F(MainWindowAtStart, TabWalksTheFieldsAndButtonsInTheirOrder)
{
    // The expected stops come from the description. With stops A, B, C and the focus in A, the
    // rotation gives B, C, A: the walk by Tab then ends where it began, and its last step proves
    // the wrap.
    std::vector<QWidget *> order;
    for (const core::ControlDescription *stop : core::Form1Description.TabOrder())
        order.push_back(form1->findChild<QWidget *>(Text(stop->name)));
    ASSERT_EQ(order.front(), form1->Edit1);
    std::rotate(order.begin(), order.begin() + 1, order.end());
    for (QWidget *expected : order) {
        // The key goes to whichever widget has the focus now, so each step starts from where the
        // last one really ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    // The focus is back in Edit1, the last element, so the way back starts one before it. For B,
    // C, A it visits C and then B.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), *it);
    }
}

TEST_F(MainWindowAtStart, AFieldSelectsItsWholeTextWhenItReceivesTheFocus)
{
    // One way of entering a field: the words for the failure trace, the field that must get the
    // focus, and the action that moves it there.
    struct Row {
        const char *how;
        QLineEdit *field;
        std::function<void()> enter;
    };
    ui::TForm1 &f = *form1;
    // The order of the rows matters. The first needs the focus in Edit1, where the window opens,
    // and the last needs it elsewhere, since setting the focus on a field that already has it is
    // no entry.
    const Row rows[] = {
        {"by Tab", f.Edit2, [&] { QTest::keyClick(f.Edit1, Qt::Key_Tab); }},
        {"by a click", f.Edit3, [&] { Click(f.Edit3); }},
        {"by Shift+Tab", f.Edit5,
         [&] { QTest::keyClick(f.Button4, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"programmatically", f.Edit1, [&] { f.Edit1->setFocus(Qt::OtherFocusReason); }},
    };
    // Texts other than the opening ones show that the selection spans what the field holds now,
    // not a length remembered from the start.
    f.Edit3->setText("12.75");
    f.Edit5->setText("8");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.how);
        // Shift+Tab must start from the button after Edit5, so the focus is put there before the
        // key is sent.
        if (row.field == f.Edit5)
            f.Button4->setFocus(Qt::OtherFocusReason);
        const QString text = row.field->text();
        // A selection left from before would pass for a new one, so it is cleared before the field
        // is entered.
        row.field->deselect();
        row.enter();
        EXPECT_EQ(QApplication::focusWidget(), row.field);
        EXPECT_EQ(row.field->selectedText(), text);
    }
}

// A QLineEdit cuts its text at 32767 characters unless told otherwise, so 100000 digits fit only
// if that limit was raised. Selecting all first makes the insertion replace the old text, as
// typing would.
TEST_F(MainWindowAtStart, AFieldTakesATextOfAnyLength)
{
    const QString digits(100000, QLatin1Char('7'));
    for (QLineEdit *field : {form1->Edit1, form1->Edit2, form1->Edit3, form1->Edit5}) {
        field->selectAll();
        field->insert(digits);
        EXPECT_EQ(field->text(), digits);
    }
}

TEST_F(MainWindowAtStart, AClickInsideTheFocusedFieldPlacesTheCursor)
{
    // This click enters the field and so selects its text. The next finds the focus already there
    // and must act as a plain click, or the user could never place the cursor with the mouse.
    Click(form1->Edit3);
    ASSERT_EQ(form1->Edit3->selectedText(), "1");
    Click(form1->Edit3);
    EXPECT_FALSE(form1->Edit3->hasSelectedText());
}

TEST_F(MainWindowAtStart, TheWindowKeepsItsSelectionWhenItIsActivatedAgain)
{
    // End and Shift+Left select only the last character of "2.5". If coming back to the window
    // counted as entering the field, the selection would be "2.5" and not "5".
    QTest::keyClick(form1->Edit1, Qt::Key_End);
    QTest::keyClick(form1->Edit1, Qt::Key_Left, Qt::ShiftModifier);
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is asynchronous. Without both waits the window might never have lost the focus,
    // and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit1);
    EXPECT_EQ(form1->Edit1->selectedText(), "5");
}

TEST_F(MainWindowAtStart, ThePictureAreaShowsOnlyTheWindowBackground)
{
    EXPECT_FALSE(form1->obrazek->isEnabled());
    // No raster exists before the first drawing, so the area must show what lies behind it.
    EXPECT_FALSE(form1->obrazek->canvas().hasRaster());
    const QImage window = form1->grab().toImage();
    // The grab covers the whole window, menu bar included, so the picture's corner is mapped to
    // window coordinates before cutting it out.
    const QRect picture(form1->obrazek->mapTo(form1.get(), QPoint(0, 0)), form1->obrazek->size());
    const QImage area = window.copy(picture);
    const auto [colour, count] = Dominant(area);
    // The dominant colour covers every pixel only if there is no other colour, so a single stray
    // dot fails here.
    EXPECT_EQ(count, area.width() * area.height());
    EXPECT_EQ(QColor(colour), form1->palette().color(QPalette::Window));
}

// Gives null if the central widget is not a scroll area, so the caller checks the result before
// using it.
QScrollArea *ScrollArea(ui::TForm1 &form)
{
    return qobject_cast<QScrollArea *>(form.centralWidget());
}

TEST_F(MainWindowAtStart, ScrollBarsAppearOnlyWhenTheWindowIsSmallerThanItsControls)
{
    QScrollArea *area = ScrollArea(*form1);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    // The geometry is relative to the scrolled content. It stays the same however the window is
    // resized, unless a layout moves the controls.
    const QRect button = form1->Button1->geometry();
    // 400 by 300 is smaller than the 625 by 433 picture alone, so both bars are needed.
    form1->resize(400, 300);
    // The new layout and the bars' visibility may settle only once pending events have run.
    QApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(form1->Button1->geometry(), button);

    form1->resize(1200, 900);
    QApplication::processEvents();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(form1->Button1->geometry(), button);
    // The picture keeps its size in a window with room to spare: it is not stretched.
    EXPECT_EQ(form1->obrazek->size(), QSize(625, 433));
}

TEST_F(MainWindowAtStart, TheMenuBarHoldsTheSingleItemOProgramu)
{
    const QList<QAction *> items = form1->MainMenu1->actions();
    ASSERT_EQ(items.size(), std::ssize(core::Form1Description.menu));
    EXPECT_EQ(items.front(), form1->Oprogramu1);
    EXPECT_EQ(items.front()->text(), Text(core::Form1Description.menu.front().caption));
    // The item has no submenu, so choosing it acts at once instead of opening a list.
    EXPECT_EQ(items.front()->menu(), nullptr);
    // QMainWindow::menuBar() creates an empty bar when none is set, so comparing the pointers
    // shows that MainMenu1 is the one installed.
    EXPECT_EQ(form1->menuBar(), form1->MainMenu1);
}

// F10 takes the keyboard to the menu bar with its item current; Esc or F10 again gives it back to
// the control that had it, a field with its selection as it was.
TEST_F(MainWindowAtStart, F10TakesTheKeyboardToTheMenuBarAndEscOrF10GivesItBack)
{
    // Both ways out are tried from a field and from a button, as only the field has a selection to
    // lose.
    for (const Qt::Key leave : {Qt::Key_Escape, Qt::Key_F10}) {
        SCOPED_TRACE(leave == Qt::Key_Escape ? "Esc" : "F10");
        for (QWidget *from :
             {static_cast<QWidget *>(form1->Edit1), static_cast<QWidget *>(form1->Button4)}) {
            SCOPED_TRACE(from->objectName().toStdString());
            from->setFocus(Qt::TabFocusReason);
            // Part of the text is selected on purpose. Entering a field selects all of it, so
            // finding "2" and not "2.5" afterwards shows that the return from the menu bar does
            // not count as an entry.
            if (from == form1->Edit1)
                form1->Edit1->setSelection(0, 1);
            QTest::keyClick(from, Qt::Key_F10);
            EXPECT_EQ(QApplication::focusWidget(), form1->MainMenu1);
            EXPECT_EQ(form1->MainMenu1->activeAction(), form1->Oprogramu1);

            // The key goes to the menu bar, which has the keyboard at this point. Besides the
            // focus, the current item must be given up, or the bar would still look active.
            QTest::keyClick(form1->MainMenu1, leave);
            EXPECT_EQ(QApplication::focusWidget(), from);
            EXPECT_EQ(form1->MainMenu1->activeAction(), nullptr);
            if (from == form1->Edit1) {
                EXPECT_EQ(form1->Edit1->selectedText(), "2");
            }
        }
    }
}

// A click elsewhere while the menu bar has the keyboard leaves the bar with no item current.
TEST_F(MainWindowAtStart, AClickElsewhereLeavesTheMenuBar)
{
    // The assertion after this key makes sure that the bar really was active, since otherwise the
    // final check would hold without the click doing anything.
    QTest::keyClick(form1->Edit1, Qt::Key_F10);
    ASSERT_EQ(form1->MainMenu1->activeAction(), form1->Oprogramu1);
    QTest::mouseClick(form1->Edit3, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit3);
    EXPECT_EQ(form1->MainMenu1->activeAction(), nullptr);
}

TEST_F(MainWindowAtStart, FieldsAndPictureTellAssistiveTechnologyWhatTheyAre)
{
    const ui::TForm1 &f = *form1;
    // What assistive technology must be told of one edit field.
    struct Row {
        QWidget *field;
        QString name;
        QString unit; // in the description
    };
    const Row fields[] = {{f.Edit1, "Zadejte a", "jednotka j"},
                          {f.Edit2, "Zadejte T", "jednotka s"},
                          {f.Edit3, "Zadejte fi", QString::fromUtf8("jednotka násobky pi")},
                          {f.Edit5, "tmax", "jednotka s"}};
    for (const Row &row : fields) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(row.field);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), row.name);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        // The unit need only occur somewhere in the description, which may say more.
        EXPECT_TRUE(accessible->text(QAccessible::Description).contains(row.unit))
            << row.name.toStdString();
    }
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(f.obrazek);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_TRUE(picture->text(QAccessible::Name).contains("graf", Qt::CaseInsensitive));
    // Nothing is drawn yet.
    EXPECT_TRUE(picture->text(QAccessible::Description).contains(QString::fromUtf8("prázdný")));
}

// The texts of the description that the shared commands fill in, with their places (%1, %2, ...)
// standing for any text: as a pattern to search for.
QRegularExpression PatternOf(std::string_view text)
{
    // Splits the text at its places, escapes the pieces so that dots and brackets stand for
    // themselves, and joins them with lazy groups. "Graf %1: barva %2," becomes "Graf", a group,
    // ": barva", a group and a comma. Groups are numbered by position, not by the digit after the
    // percent sign. The pattern is not anchored, so it finds a sentence inside a longer text.
    QStringList parts = Text(text).split(QRegularExpression(QStringLiteral("%[1-9]")));
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    return QRegularExpression(parts.join(QStringLiteral("(.*?)")));
}

// Every text and key of the description that the desktop shows, walked part by part: the menus
// and their keys, the about window, each box with its caption, buttons and keys, the messages of a
// wrong input and of a fault, and the picture's description in its sentences and colour names
// (the controls: EveryControlIsAsDescribed). What the page alone shows (its notices, the caption's
// close box, the refused clipboard) the browser tests walk; the save dialog's texts,
// KeepingThePicture's tests.
TEST_F(MainWindowAtStart, EveryTextAndKeyOfTheDescriptionIsShown)
{
    // The parts share one window and run in order. The later ones set the fields they need
    // themselves, because earlier ones leave their own texts behind.
    ui::TForm1 &f = *form1;
    const core::FormDescription &form = core::Form1Description;
    {
        SCOPED_TRACE("the menu bar and the picture's menu");
        EXPECT_EQ(f.MainMenu1->accessibleName(), Text(form.menuAccessibleName));
        for (const auto *items : {&form.menu, &form.pictureMenu}) {
            for (const core::MenuItemDescription &item : *items) {
                SCOPED_TRACE(std::string(item.name));
                const auto *action = f.findChild<QAction *>(Text(item.name));
                ASSERT_NE(action, nullptr);
                EXPECT_EQ(action->text(), Text(item.caption));
                // The portable form spells a key the same way on every platform and in every
                // language, as the description must.
                EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText),
                          Text(item.shortcut));
            }
        }
    }
    {
        SCOPED_TRACE("the about window");
        const core::FormDescription &about = core::Form2Description;
        // Counts the runs of the callback. Its checks would pass unnoticed if the window never
        // opened, so the count is compared with 1 afterwards.
        int shown = 0;
        ModalWatcher watcher([&](QWidget *dialog) {
            ++shown;
            EXPECT_EQ(dialog->windowTitle(), Text(about.caption));
            for (const core::ControlDescription &control : about.controls) {
                SCOPED_TRACE(std::string(control.name));
                auto *widget = dialog->findChild<QWidget *>(Text(control.name));
                ASSERT_NE(widget, nullptr);
                // The widget's real class decides what is compared: a button's text here, a memo's
                // lines joined by line breaks below.
                if (auto *button = qobject_cast<QPushButton *>(widget)) {
                    EXPECT_EQ(button->text(), Text(control.text));
                }
                if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
                    QStringList lines;
                    for (const std::string_view line : control.lines)
                        lines << Text(line);
                    EXPECT_EQ(memo->toPlainText(), lines.join(QLatin1Char('\n')));
                }
                if (!control.accessibleName.empty()) {
                    EXPECT_EQ(widget->accessibleName(), Text(control.accessibleName));
                }
            }
            Click(form2->Button1);
        });
        ChooseOProgramu(f);
        EXPECT_EQ(shown, 1);
    }
    // Each box with a text of its own kind, answered with each of its keys in turn: Enter, Esc,
    // and Alt with each access key.
    for (const core::BoxDescription *box :
         {&core::MessageBoxDescription, &core::StopBoxDescription, &core::CloseQuestionDescription,
          &core::SaveFailedBoxDescription, &core::PrintFailedBoxDescription}) {
        SCOPED_TRACE(std::string(box->name));
        // Sample values for the places in a box's text. A box without a text of its own gets an
        // arbitrary message, which must come back unchanged.
        const std::string places[] = {"x.png", "Proč."};
        const QString text =
            box->text.empty() ? QStringLiteral("Zpráva") : Text(core::Filled(box->text, places));
        const core::ButtonDescription *defaultButton = nullptr;
        const core::ButtonDescription *escapeButton = nullptr;
        QStringList captions;
        for (const core::ButtonDescription &button : box->buttons) {
            captions << Text(button.caption);
            if (button.isDefault)
                defaultButton = &button;
            if (button.answersEscape)
                escapeButton = &button;
        }
        // Every box must have a button for Enter and one for Esc, which may be the same. Both
        // pointers are used below.
        ASSERT_NE(defaultButton, nullptr);
        ASSERT_NE(escapeButton, nullptr);
        // A key to press and the name of the button it must answer with.
        struct Answer {
            QKeyCombination key;
            std::string_view name;
        };
        std::vector<Answer> answers{{QKeyCombination(Qt::Key_Return), defaultButton->name},
                                    {QKeyCombination(Qt::Key_Escape), escapeButton->name}};
        for (const core::ButtonDescription &button : box->buttons) {
            // A button without an access key adds no Alt answer and is reached only through Enter
            // or Esc, if it is the default or the escape button.
            const std::size_t at = core::AccessKeyIndex(button.caption);
            if (at == std::string::npos)
                continue;
            // The index counts in the caption without its access key mark, so the character is
            // read from that form.
            const QChar key = Text(core::CaptionWithoutAccessKey(button.caption)).at(qsizetype(at));
            // Turns the letter into its key code by its distance from A: "n" becomes "N", 13 after
            // "A", which gives Qt::Key_N. This holds for the letters A to Z only, so an access key
            // must be one of them.
            answers.push_back(
                {Qt::ALT | Qt::Key(Qt::Key_A + (key.toUpper().unicode() - 'A')), button.name});
        }
        for (const Answer &answer : answers) {
            SCOPED_TRACE(QKeySequence(answer.key).toString().toStdString());
            // The answer has to be arranged before the box opens, as ShowBox returns only once the
            // box has been answered.
            BoxAnswer seen([&](QWidget *dialog) {
                QTest::keyClick(dialog->focusWidget(), answer.key.key(),
                                answer.key.keyboardModifiers());
            });
            EXPECT_EQ(ui::ShowBox(*box, text), answer.name);
            ASSERT_EQ(seen.count, 1);
            // A box described without a caption carries the application's title.
            EXPECT_EQ(seen.seen.title,
                      box->caption.empty() ? ui::ApplicationTitle() : Text(box->caption));
            EXPECT_EQ(seen.seen.text, text);
            EXPECT_EQ(seen.seen.buttons, captions);
            EXPECT_EQ(seen.seen.defaultButton, Text(defaultButton->caption));
            EXPECT_EQ(seen.seen.focusedButton, Text(defaultButton->caption));
            EXPECT_EQ(seen.seen.escapeButton, Text(escapeButton->caption));
            // Indexed by the numeric value of the described icon, so the order here must follow
            // that enumeration: none, critical, question. A new kind of icon needs an entry here
            // too.
            const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical,
                                               QMessageBox::Question};
            EXPECT_EQ(seen.seen.icon, icons[static_cast<int>(box->icon)]);
        }
    }
    {
        SCOPED_TRACE("a wrong input names its field in the field's message");
        for (const core::ControlDescription &control : form.controls) {
            if (control.wrongInputMessage.empty())
                continue;
            SCOPED_TRACE(std::string(control.name));
            // All four fields get valid texts again in every round. An "x" left from the round
            // before would otherwise be a second wrong input, and its message might come first.
            for (const char *const name : {"Edit1", "Edit2", "Edit3", "Edit5"}) {
                auto *field = f.findChild<QLineEdit *>(QString::fromLatin1(name));
                field->setText(Text(form.Find(name)->text));
            }
            f.findChild<QLineEdit *>(Text(control.name))->setText(QStringLiteral("x"));
            BoxAnswer box(BoxAnswer::Key(Qt::Key_Return));
            Click(f.Button1);
            ASSERT_EQ(box.count, 1);
            EXPECT_EQ(box.seen.text, Text(control.wrongInputMessage));
        }
    }
    {
        SCOPED_TRACE("a fault in the stop box's words for its kind");
        const std::pair<number::FloatFault::Kind, std::string_view> faults[] = {
            {number::FloatFault::Kind::Overflow, core::FaultMessages.overflow},
            {number::FloatFault::Kind::ZeroDivide, core::FaultMessages.zeroDivide},
            {number::FloatFault::Kind::Invalid, core::FaultMessages.invalid},
        };
        for (const auto &[kind, message] : faults) {
            BoxAnswer box(BoxAnswer::Key(Qt::Key_Return));
            // The fault is reported directly, without inputs that would cause it, so only the
            // choice of words for its kind is tested.
            ui::ReportFault(number::FloatFault(kind));
            ASSERT_EQ(box.count, 1);
            EXPECT_EQ(box.seen.text, Text(core::StopBoxDescription.text).arg(Text(message)));
        }
    }
    {
        SCOPED_TRACE("the picture's description in its sentences and colour names");
        const core::PictureDescriptionTexts &words = core::PictureDescriptionWords;
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(f.obrazek);
        ASSERT_NE(picture, nullptr);
        // Asks anew on each call, because the text changes with every command.
        const auto description = [&] { return picture->text(QAccessible::Description); };
        Click(f.Button4);
        EXPECT_EQ(description(), Text(words.empty));
        f.Edit1->setText(QStringLiteral("2.5"));
        f.Edit3->setText(QStringLiteral("1"));
        f.Edit5->setText(QStringLiteral("5"));
        std::set<QString> colours;
        // Draws one more graph, with only the period changed. A box that a fault brings up is
        // answered with Enter, as it would otherwise wait for ever. Whether one came is not
        // checked here.
        const auto draw = [&](const QString &period) {
            f.Edit2->setText(period);
            BoxAnswer faults(BoxAnswer::Key(Qt::Key_Return));
            Click(f.Button1);
        };
        for (int n = 1; n <= 9; ++n) {
            draw(QString::number(n));
            // Only after the first graph is the description exactly the opening, the separator and
            // one graph sentence. The anchored pattern allows nothing before or after them.
            if (n == 1) {
                const std::string sentences = std::string(words.opening) +
                                              std::string(words.separator) +
                                              std::string(words.graph);
                EXPECT_TRUE(QRegularExpression(
                                QRegularExpression::anchoredPattern(PatternOf(sentences).pattern()))
                                .match(description())
                                .hasMatch())
                    << description().toStdString();
            }
            auto graphs = PatternOf(words.graph).globalMatch(description());
            while (graphs.hasNext())
                colours.insert(graphs.next().captured(2));
        }
        // Graph n is drawn in GraphColors(n - 1): each graph colour is said by its name.
        for (const core::ColorNameDescription &named : core::ColorNames.names) {
            // Checks both directions: a colour among the nine graph colours must have been named,
            // and any other named colour must not.
            bool aGraphsColour = false;
            for (std::int32_t i = 0; i < 9; ++i)
                aGraphsColour = aGraphsColour || core::GraphColors(i) == named.color;
            EXPECT_EQ(colours.count(Text(named.name)), aGraphsColour ? 1u : 0u)
                << std::string(named.name);
        }
        // The number of graphs drawn and the sentence expected then. These are 1, 2 and 5 graphs
        // beyond the nine above, and Czech has different word forms for one, for two to four and
        // for five or more.
        const std::pair<int, std::string_view> earlier[] = {
            {10, words.oneEarlier}, {11, words.fewEarlier}, {14, words.manyEarlier}};
        // Continues from the nine graphs already drawn. The table must be in rising order, since
        // its index moves on only after a match. Graphs 12 and 13 are drawn just to reach 14.
        for (int n = 10, at = 0; n <= 14; ++n) {
            draw(QString::number(n));
            if (at < 3 && earlier[at].first == n) {
                EXPECT_TRUE(description().contains(PatternOf(earlier[at].second))) << n;
                ++at;
            }
        }
        // Still the number 3, but typed with 42 characters, so the length of the text alone calls
        // for the other sentence.
        draw(QStringLiteral("3.") + QString(40, QLatin1Char('0')));
        EXPECT_TRUE(description().contains(PatternOf(words.longText)));
        f.Edit5->setText(QStringLiteral("1e30")); // the grid's seconds cannot be counted
        // Comes last because tmax stays at its huge value. The drawing breaks off, and the
        // description must say so of this graph.
        draw(QStringLiteral("3"));
        EXPECT_TRUE(description().contains(PatternOf(words.interruptedGraph)));
    }
}

// What a screen reader hears of the picture after each command: every graph since the last erase,
// with its colour and its inputs as typed; after "Mazání", that the picture is empty.
TEST_F(MainWindowAtStart, ThePicturesDescriptionFollowsTheCommands)
{
    ui::TForm1 &f = *form1;
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(f.obrazek);
    ASSERT_NE(picture, nullptr);
    const auto description = [&] { return picture->text(QAccessible::Description); };
    // Taken before anything is drawn, for comparison after the erase at the end.
    const QString empty = description();

    Click(f.Button1);
    // The sentence is spelled out instead of built from the description's words, so a mistake in
    // those words shows up here. Its numbers are the fields' opening texts.
    const QString first = QString::fromUtf8(
        "Graf 1: barva černá, a = 2.5 j, T = 3 s, fi = 1 (v násobcích pi), tmax = 5 s.");
    EXPECT_TRUE(description().contains(first)) << description().toStdString();
    EXPECT_TRUE(description().contains(QString::fromUtf8("Počet grafů: 1.")));
    EXPECT_EQ(picture->role(), QAccessible::Graphic);

    Click(f.Button2);
    TypeInto(f.Edit3, "0.5");
    Click(f.Button1);
    // The first graph must still be described after the second, with the inputs it was drawn with,
    // although fi has changed in the field since.
    EXPECT_TRUE(description().contains(first)) << description().toStdString();
    EXPECT_TRUE(description().contains(QString::fromUtf8(
        "Graf 2: barva zelená, a = 2.5 j, T = 3 s, fi = 0.5 (v násobcích pi), tmax = 5 s.")))
        << description().toStdString();

    Click(f.Button4);
    // An exact comparison: no graph, count or colour may remain after the erase.
    EXPECT_EQ(description(), empty);
}

} // namespace
