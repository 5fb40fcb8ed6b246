// The main window as it opens: caption, place and size, every control, focus and tab order, the
// edit fields' selection on entry, scrolling, the empty picture area, the menu and accessibility.

#include "windows_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

namespace {

using testing_support::Click;
using testing_support::TypeInto;
using testing_support::Windows;

using MainWindowAtStart = Windows;

TEST_F(MainWindowAtStart, OpensAtItsDesignedPlaceAndSizeWithItsCaption)
{
    EXPECT_EQ(form1->windowTitle(), "Kmitavka");
    EXPECT_EQ(form1->frameGeometry(), QRect(2, 6, 797, 566));
    // The frame of a normal window: sizeable, with minimise and maximise boxes.
    EXPECT_TRUE(form1->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_NE(form1->minimumSize(), form1->maximumSize());
}

TEST_F(MainWindowAtStart, EveryControlHasItsPlaceSizeTextAndFont)
{
    struct Row {
        const char *name;
        QWidget *control;
        QRect place;
        QString text;
        int pixelSize;
        bool bold;
    };
    const ui::TForm1 &f = *form1;
    const Row rows[] = {
        {"Label1", f.Label1, {8, 75, 57, 16}, "Zadejte a", 13, false},
        {"Label2", f.Label2, {8, 115, 58, 16}, "Zadejte T", 13, false},
        {"Label4",
         f.Label4,
         {312, 8, 298, 20},
         "Graf funkce y=a*sin(om*t+fi), om=2*pi/T.",
         16,
         false},
        {"obrazek", f.obrazek, {152, 72, 625, 433}, {}, 0, false},
        {"Label6", f.Label6, {8, 195, 28, 16}, "tmax", 13, false},
        {"Label3", f.Label3, {8, 155, 55, 16}, "Zadejte fi", 13, false},
        {"Label5", f.Label5, {126, 155, 20, 16}, "*pi", 13, true},
        {"Label8", f.Label8, {128, 115, 9, 16}, "s", 13, true},
        {"Label9", f.Label9, {128, 195, 9, 16}, "s", 13, true},
        {"Label10", f.Label10, {128, 75, 5, 17}, "j", 13, true},
        {"Label7",
         f.Label7,
         {152, 32, 622, 13},
         "Je možno modelovat grafy výše popsané funkce. Amplituda a>=1, aby se dobře vykreslovalo "
         "měřítko na ose y. Toho lze dosáhnout ",
         11,
         false},
        {"Label11", f.Label11, {136, 48, 3, 13}, "", 11, false},
        {"Label12",
         f.Label12,
         {155, 48, 555, 13},
         "pomocí vhodně  zvolených jednotek - j. Fázový posun fi je nutno zadávat jako násobky pi "
         "- "
         "je to kvůli lepší představě.",
         11,
         false},
        {"Edit1", f.Edit1, {80, 72, 41, 24}, "2.5", 13, false},
        {"Edit2", f.Edit2, {80, 112, 41, 24}, "3", 13, false},
        {"Button1", f.Button1, {8, 280, 73, 33}, "Kreslení", 13, true},
        {"Button2", f.Button2, {8, 376, 113, 33}, "Nové zadání fi", 13, true},
        {"Button3", f.Button3, {8, 472, 65, 33}, "Konec", 13, true},
        {"Edit5", f.Edit5, {80, 192, 41, 24}, "5", 13, false},
        {"Button4", f.Button4, {8, 424, 73, 33}, "Mazání", 13, true},
        {"Edit3", f.Edit3, {80, 152, 41, 24}, "1", 13, false},
        {"Button5", f.Button5, {8, 328, 113, 33}, "Nové zadání T", 13, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Client coordinates: relative to the area below the menu bar.
        EXPECT_EQ(row.control->geometry(), row.place);
        EXPECT_TRUE(row.control->isVisible());
        if (auto *label = qobject_cast<QLabel *>(row.control)) {
            EXPECT_EQ(label->text(), row.text);
            EXPECT_FALSE(label->wordWrap());
        } else if (auto *edit = qobject_cast<QLineEdit *>(row.control)) {
            EXPECT_EQ(edit->text(), row.text);
            EXPECT_FALSE(edit->isReadOnly());
        } else if (auto *button = qobject_cast<QPushButton *>(row.control)) {
            EXPECT_EQ(button->text(), row.text);
        }
        if (row.pixelSize != 0) {
            EXPECT_EQ(row.control->font().pixelSize(), row.pixelSize);
            EXPECT_EQ(row.control->font().bold(), row.bold);
            // "MS Sans Serif" stands in through its metric-compatible substitute.
            EXPECT_EQ(QFontInfo(row.control->font()).family(), "Liberation Sans");
        }
    }
}

TEST_F(MainWindowAtStart, LabelTextsFitTheirDesignedWidths)
{
    for (QLabel *label : form1->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    }
}

// The most frequent colour of an image and how many pixels have it.
std::pair<QRgb, int> Dominant(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return *std::max_element(counts.begin(), counts.end(),
                             [](const auto &l, const auto &r) { return l.second < r.second; });
}

TEST_F(MainWindowAtStart, TheTitleLabelIsRedOnSilver)
{
    const QImage label = form1->Label4->grab().toImage();
    EXPECT_EQ(QColor(Dominant(label).first), QColor(192, 192, 192));
    int red = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            red += QColor(label.pixel(x, y)) == QColor(255, 0, 0);
    EXPECT_GT(red, 100);
}

TEST_F(MainWindowAtStart, FocusIsInTheAmplitudeFieldWithItsTextSelected)
{
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit1);
    EXPECT_EQ(form1->Edit1->selectedText(), "2.5");
}

TEST_F(MainWindowAtStart, TabWalksTheFieldsAndButtonsInTheirOrder)
{
    const ui::TForm1 &f = *form1;
    const std::vector<QWidget *> order = {f.Edit2,   f.Button1, f.Button2, f.Button3, f.Edit5,
                                          f.Button4, f.Edit3,   f.Button5, f.Edit1};
    for (QWidget *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), *it);
    }
}

TEST_F(MainWindowAtStart, AFieldSelectsItsWholeTextWhenItReceivesTheFocus)
{
    struct Row {
        const char *how;
        QLineEdit *field;
        std::function<void()> enter;
    };
    ui::TForm1 &f = *form1;
    const Row rows[] = {
        {"by Tab", f.Edit2, [&] { QTest::keyClick(f.Edit1, Qt::Key_Tab); }},
        {"by a click", f.Edit3, [&] { Click(f.Edit3); }},
        {"by Shift+Tab", f.Edit5,
         [&] { QTest::keyClick(f.Button4, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"programmatically", f.Edit1, [&] { f.Edit1->setFocus(Qt::OtherFocusReason); }},
    };
    f.Edit3->setText("12.75");
    f.Edit5->setText("8");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.how);
        if (row.field == f.Edit5)
            f.Button4->setFocus(Qt::OtherFocusReason);
        const QString text = row.field->text();
        row.field->deselect();
        row.enter();
        EXPECT_EQ(QApplication::focusWidget(), row.field);
        EXPECT_EQ(row.field->selectedText(), text);
    }
}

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
    Click(form1->Edit3);
    ASSERT_EQ(form1->Edit3->selectedText(), "1");
    Click(form1->Edit3);
    EXPECT_FALSE(form1->Edit3->hasSelectedText());
}

TEST_F(MainWindowAtStart, TheWindowKeepsItsSelectionWhenItIsActivatedAgain)
{
    QTest::keyClick(form1->Edit1, Qt::Key_End);
    QTest::keyClick(form1->Edit1, Qt::Key_Left, Qt::ShiftModifier);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit1);
    EXPECT_EQ(form1->Edit1->selectedText(), "5");
}

TEST_F(MainWindowAtStart, ThePictureAreaShowsOnlyTheWindowBackground)
{
    EXPECT_FALSE(form1->obrazek->isEnabled());
    EXPECT_FALSE(form1->obrazek->canvas().hasRaster());
    const QImage window = form1->grab().toImage();
    const QRect picture(form1->obrazek->mapTo(form1.get(), QPoint(0, 0)), form1->obrazek->size());
    const QImage area = window.copy(picture);
    const auto [colour, count] = Dominant(area);
    EXPECT_EQ(count, area.width() * area.height());
    EXPECT_EQ(QColor(colour), form1->palette().color(QPalette::Window));
}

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

    const QRect button = form1->Button1->geometry();
    form1->resize(400, 300);
    QApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(form1->Button1->geometry(), button);

    form1->resize(1200, 900);
    QApplication::processEvents();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(form1->Button1->geometry(), button);
    EXPECT_EQ(form1->obrazek->size(), QSize(625, 433));
}

TEST_F(MainWindowAtStart, TheMenuBarHoldsTheSingleItemOProgramu)
{
    const QList<QAction *> items = form1->MainMenu1->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front(), form1->Oprogramu1);
    EXPECT_EQ(items.front()->text(), "O programu");
    EXPECT_EQ(items.front()->menu(), nullptr);
    EXPECT_EQ(form1->menuBar(), form1->MainMenu1);
}

TEST_F(MainWindowAtStart, FieldsAndPictureTellAssistiveTechnologyWhatTheyAre)
{
    const ui::TForm1 &f = *form1;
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

// What a screen reader hears of the picture after each command: every graph since the last erase,
// with its colour and its inputs as typed; after "Mazání", that the picture is empty.
TEST_F(MainWindowAtStart, ThePicturesDescriptionFollowsTheCommands)
{
    ui::TForm1 &f = *form1;
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(f.obrazek);
    ASSERT_NE(picture, nullptr);
    const auto description = [&] { return picture->text(QAccessible::Description); };
    const QString empty = description();

    Click(f.Button1);
    const QString first = QString::fromUtf8(
        "Graf 1: barva černá, a = 2.5 j, T = 3 s, fi = 1 (v násobcích pi), tmax = 5 s.");
    EXPECT_TRUE(description().contains(first)) << description().toStdString();
    EXPECT_TRUE(description().contains(QString::fromUtf8("Počet grafů: 1.")));
    EXPECT_EQ(picture->role(), QAccessible::Graphic);

    Click(f.Button2);
    TypeInto(f.Edit3, "0.5");
    Click(f.Button1);
    EXPECT_TRUE(description().contains(first)) << description().toStdString();
    EXPECT_TRUE(description().contains(QString::fromUtf8(
        "Graf 2: barva zelená, a = 2.5 j, T = 3 s, fi = 0.5 (v násobcích pi), tmax = 5 s.")))
        << description().toStdString();

    Click(f.Button4);
    EXPECT_EQ(description(), empty);
}

} // namespace
