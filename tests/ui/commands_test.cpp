// The main window's commands, driven by clicks and keys: drawing, wrong input, new period and new
// phase, erasing, the close question (also when the session ends) and faults of the arithmetic.

#include "windows_fixture.h"

#include "ui/application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>

#include <ostream>
#include <set>

namespace {

using testing_support::BoxAnswer;
using testing_support::BoxSeen;
using testing_support::ButtonCalled;
using testing_support::Click;
using testing_support::CloseBox;
using testing_support::TypeInto;
using testing_support::Windows;

// The expected colours are spelled out as RGB because some differ from Qt's colours of the same
// name: Green here is (0, 128, 0), while Qt::green is (0, 255, 0).
const QColor Black(0, 0, 0), White(255, 255, 255), Red(255, 0, 0), Green(0, 128, 0),
    Blue(0, 0, 255), Yellow(255, 255, 0), Gray(128, 128, 128), Purple(128, 0, 128),
    Maroon(128, 0, 0), Fuchsia(255, 0, 255);

// Columns of the picture where the curve of the initial inputs (a = 2.5, T = 3, fi = 1, tmax = 5)
// crosses no grid line, with the curve's row there.
const QPoint CurvePoints[] = {{0, 155}, {100, 393}, {171, 306}, {322, 60}, {473, 396}};

using FieldOf = QLineEdit *(*)(ui::TForm1 &);
// These accessors let the case tables name a field before any window exists: a table holds the
// function, and the test calls it with its own form. Their addresses are also compared, as in
// NewInput, to tell which field a case is about.
QLineEdit *Edit1(ui::TForm1 &f) { return f.Edit1; }
QLineEdit *Edit2(ui::TForm1 &f) { return f.Edit2; }
QLineEdit *Edit3(ui::TForm1 &f) { return f.Edit3; }
QLineEdit *Edit5(ui::TForm1 &f) { return f.Edit5; }

// The order is a, T, fi, tmax, which is not the order in which the command checks them (T, fi, a,
// tmax).
std::vector<QLineEdit *> Fields(ui::TForm1 &f) { return {f.Edit1, f.Edit2, f.Edit3, f.Edit5}; }

// The box is centred on the screen, allowing for the rounding of odd sizes.
void ExpectCentredOnScreen(const BoxSeen &seen)
{
    // QRect::center() rounds down for even sizes, so the box's centre and the screen's may each be
    // off by a pixel per axis; a Manhattan distance of 2 allows one in x and one in y.
    const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((seen.centre - screen).manhattanLength(), 2)
        << seen.centre.x() << "," << seen.centre.y();
}

// The colour of the curve of the initial inputs in the raster.
QColor CurveColour(const QImage &raster)
{
    // One point gives the colour and all the points must agree with it, so a curve only partly
    // repainted fails here. The points hold just for a = 2.5, T = 3, fi = 1, tmax = 5; a caller
    // must have drawn with these values.
    const QColor colour(raster.pixel(CurvePoints[1]));
    for (const QPoint &p : CurvePoints)
        EXPECT_EQ(QColor(raster.pixel(p)), colour) << "column " << p.x();
    return colour;
}

using Commands = Windows;

TEST_F(Commands, KresleniDrawsTheBlackGraphOfTheInitialInputs)
{
    Click(form1->Button1);

    // The index starts at 0 and moves on after a successful draw, so it names the colour of the
    // next graph, not of the one just drawn.
    EXPECT_EQ(form1->GraphColorIndex, 1);
    EXPECT_TRUE(form1->obrazek->isVisible());
    const QImage raster = Raster();
    // The size is asserted first because the pixel reads below rely on it: with the offset of 8
    // they reach column 473 and rows 52 to 404, all inside 625 by 433.
    ASSERT_EQ(raster.size(), QSize(625, 433));
    for (const QPoint &p : CurvePoints) {
        SCOPED_TRACE(testing::Message() << "column " << p.x());
        EXPECT_EQ(QColor(raster.pixel(p)), Black);
        // The curve is at that row and not a few rows away.
        EXPECT_EQ(QColor(raster.pixel(p.x(), p.y() - 8)), White);
        EXPECT_EQ(QColor(raster.pixel(p.x(), p.y() + 8)), White);
    }
    // The window shows the raster unchanged at the picture's place.
    const QImage shown = form1->obrazek->grab().toImage();
    // Whole QRgb values are compared, alpha included, so scaling, smoothing or a see-through copy
    // would show up as a difference.
    for (const QPoint &p : CurvePoints)
        EXPECT_EQ(shown.pixel(p), raster.pixel(p));
    for (QLineEdit *field : Fields(*form1))
        EXPECT_FALSE(field->isReadOnly());
}

// ---------------------------------------------------------------------------------------------
// Wrong input

struct WrongInputCase {
    const char *name;
    // Runs before the click on "Kreslení" and brings the form into the wrong state, by setting
    // texts or by using another command.
    std::function<void(ui::TForm1 &)> prepare;
    FieldOf field;
    const char *message;
    Qt::Key answer; // the key that closes the box
};

// GoogleTest finds PrintTo by the parameter's type and uses it in its messages; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const WrongInputCase &c, std::ostream *os) { *os << c.name; }

// Windows supplies the forms, and WithParamInterface adds GetParam() to that fixture, so the same
// set-up serves both TEST_F and TEST_P.
class WrongInput : public Windows, public testing::WithParamInterface<WrongInputCase> {};

TEST_P(WrongInput, FocusesTheFieldThenShowsItsMessageInAPlainBox)
{
    const WrongInputCase &c = GetParam();
    ui::TForm1 &f = *form1;
    c.prepare(f);
    QLineEdit *const field = c.field(f);
    // The text and the index are read after prepare, since prepare writes the text and may itself
    // move the index: "Nové zadání fi" does. In that case the wrong text is empty, and the
    // selection expected below is empty too.
    const QString wrongText = field->text();
    const std::int32_t indexBefore = f.GraphColorIndex;

    QWidget *focusDuringBox = nullptr;
    QString selectedDuringBox;
    // This runs while the box is open, before Click returns, so it sees what the command did ahead
    // of the box. The form's own focusWidget() is asked because the application's focus is in the
    // box at that time.
    BoxAnswer box([&](QWidget *dialog) {
        focusDuringBox = f.focusWidget();
        selectedDuringBox = field->selectedText();
        testing_support::PressKey(dialog, c.answer);
    });
    Click(f.Button1);

    // Exactly one box, even where two fields are wrong: the command stops at the first one it
    // finds.
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(focusDuringBox, field);
    EXPECT_EQ(selectedDuringBox, wrongText);
    EXPECT_EQ(box.seen.title, ui::ApplicationTitle());
    EXPECT_EQ(box.seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.seen.text, QString::fromUtf8(c.message));
    EXPECT_EQ(box.seen.buttons, QStringList{"OK"});
    EXPECT_EQ(box.seen.defaultButton, "OK");
    // OK is also the escape button, which is why the cases may close the box with Esc as well as
    // with Enter or Space.
    EXPECT_EQ(box.seen.escapeButton, "OK");
    EXPECT_EQ(box.seen.modality, Qt::ApplicationModal);
    ExpectCentredOnScreen(box.seen);

    // Afterwards the wrong text is selected in its focused field, ready to be typed over.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->selectedText(), wrongText);
    EXPECT_EQ(f.GraphColorIndex, indexBefore);
    // No raster exists yet, so the inputs were refused before anything was drawn.
    EXPECT_FALSE(f.obrazek->canvas().hasRaster());
    // In the case that begins with "Nové zadání fi" the other fields were locked by that command;
    // a refused draw unlocks them all the same.
    for (QLineEdit *edit : Fields(f))
        EXPECT_FALSE(edit->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongInput,
    testing::Values(WrongInputCase{"OnlyTheFirstWrongFieldInTheOrderTFiATmax",
                                   [](ui::TForm1 &f) {
                                       // T and a are both wrong here, and the box must name T,
                                       // because T is checked before a.
                                       f.Edit2->setText("x");
                                       f.Edit1->setText("0");
                                   },
                                   Edit2, "Chybně zadaný údaj T", Qt::Key_Return},
                    WrongInputCase{"PhaseLeftEmptyAfterNoveZadaniFi",
                                   [](ui::TForm1 &f) { Click(f.Button2); }, Edit3,
                                   "Chybně zadaný údaj fi", Qt::Key_Escape},
                    WrongInputCase{"AmplitudeBelowOne",
                                   [](ui::TForm1 &f) { f.Edit1->setText("0.99"); }, Edit1,
                                   "Chybně zadaný údaj a", Qt::Key_Escape},
                    WrongInputCase{"DecimalComma", [](ui::TForm1 &f) { f.Edit1->setText("2,5"); },
                                   Edit1, "Chybně zadaný údaj a", Qt::Key_Return},
                    WrongInputCase{"TrailingBlankInTheFocusedField",
                                   [](ui::TForm1 &f) {
                                       // The number itself would be accepted; the blank after it
                                       // makes the text wrong, so the field's text is not trimmed
                                       // before it is read.
                                       f.Edit2->setText("3 ");
                                       f.Edit2->setFocus(Qt::OtherFocusReason);
                                   },
                                   Edit2, "Chybně zadaný údaj T", Qt::Key_Return},
                    WrongInputCase{"TmaxZero", [](ui::TForm1 &f) { f.Edit5->setText("0"); }, Edit5,
                                   "Chybně zadaný údaj tmax", Qt::Key_Space}),
    [](const testing::TestParamInfo<WrongInputCase> &test) {
        // GoogleTest allows only letters, digits and underscores in these names and needs them
        // unique within the suite, so the case names are written as single words.
        return std::string(test.param.name);
    });

// The focused field's text is selected even when the field had the focus when the command ran.
TEST_F(Commands, AWrongFieldThatHadTheFocusAlreadyIsSelectedAgain)
{
    form1->Edit2->setText("-3");
    form1->Edit2->setFocus(Qt::OtherFocusReason);
    // Clearing the selection makes the final check meaningful: what is selected at the end was
    // selected by the command.
    form1->Edit2->deselect();
    BoxAnswer box(BoxAnswer::Key(Qt::Key_Return));
    // The handler is called directly because a real click could move the focus to the button. With
    // the focus still in Edit2, setting it again changes nothing and brings no focus event, so the
    // command has to select the text itself.
    form1->Button1Click(form1->Button1);
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(form1->Edit2->selectedText(), "-3");
}

// ---------------------------------------------------------------------------------------------
// New period, new phase

struct NewInputCase {
    const char *name;
    QPushButton *(*button)(ui::TForm1 &);
    // The field that the button clears and leaves editable; the test expects the other three to be
    // locked.
    FieldOf emptied;
};

void PrintTo(const NewInputCase &c, std::ostream *os) { *os << c.name; }

class NewInput : public Windows, public testing::WithParamInterface<NewInputCase> {};

TEST_P(NewInput, EmptiesItsFieldLocksTheOthersAndAdvancesTheColour)
{
    const NewInputCase &c = GetParam();
    ui::TForm1 &f = *form1;
    // A first graph is drawn so that the index stands at 1 and the button's own step, to 2, can be
    // told from the draw's.
    Click(f.Button1);
    ASSERT_EQ(f.GraphColorIndex, 1);
    QLineEdit *const emptied = c.emptied(f);

    Click(c.button(f));

    EXPECT_EQ(f.GraphColorIndex, 2);
    EXPECT_EQ(emptied->text(), "");
    EXPECT_FALSE(emptied->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), emptied);
    for (QLineEdit *other : Fields(f)) {
        if (other == emptied)
            continue;
        SCOPED_TRACE(other->accessibleName().toStdString());
        EXPECT_TRUE(other->isReadOnly());
        // The user cannot change a read-only field, although it takes the focus.
        const QString before = other->text();
        TypeInto(other, "7");
        EXPECT_EQ(QApplication::focusWidget(), other);
        EXPECT_EQ(other->text(), before);
    }

    // The next graph with the same value again: all fields editable, the picture green.
    TypeInto(emptied, c.emptied == Edit2 ? "3" : "1");
    Click(f.Button1);
    // The count so far: 1 after the first graph, 2 after the new input, 3 after this graph.
    EXPECT_EQ(f.GraphColorIndex, 3);
    for (QLineEdit *field : Fields(f))
        EXPECT_FALSE(field->isReadOnly());
    // The graph took the colour of index 2, as the index stood before the draw: 0 is black, 1 red,
    // 2 green. Red was skipped by the new input. The retyped value restores the initial inputs, so
    // the curve's points still hold.
    EXPECT_EQ(CurveColour(Raster()), Green);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewInput,
    testing::Values(NewInputCase{"NoveZadaniT", [](ui::TForm1 &f) { return f.Button5; }, Edit2},
                    NewInputCase{"NoveZadaniFi", [](ui::TForm1 &f) { return f.Button2; }, Edit3}),
    [](const testing::TestParamInfo<NewInputCase> &test) { return std::string(test.param.name); });

struct ColourCase {
    const char *name;
    std::vector<QColor> colours; // of the successive graphs
    bool newInputBetween;        // "Nové zadání T"/"fi" alternately before every further draw
};

void PrintTo(const ColourCase &c, std::ostream *os) { *os << c.name; }

class GraphColours : public Windows, public testing::WithParamInterface<ColourCase> {};

TEST_P(GraphColours, FollowTheDrawsAndTheNewInputs)
{
    const ColourCase &c = GetParam();
    ui::TForm1 &f = *form1;
    for (std::size_t n = 0; n < c.colours.size(); ++n) {
        // The first graph gets no new input before it, so it is drawn with index 0 in both cases.
        if (c.newInputBetween && n > 0) {
            if (n % 2 == 1) {
                Click(f.Button5);
                // The keys can be sent straight away because the command has emptied the field;
                // typing the old value keeps the curve in the same place.
                QTest::keyClicks(f.Edit2, "3");
            } else {
                Click(f.Button2);
                QTest::keyClicks(f.Edit3, "1");
            }
        }
        Click(f.Button1);
        // The same inputs every time: each graph repaints every pixel of the one before.
        EXPECT_EQ(CurveColour(Raster()), c.colours[n]) << "graph " << n + 1;
    }
}

// Repeated draws use the indexes 0, 1, 2 and so on, giving the nine colours in turn. With a new
// input between, graph n uses index 2n: 0, 2, 4, 6, 8 give black, green, yellow, purple, fuchsia.
// Past index 8 the graphs stay black; if the colours started over, index 10 would give red, which
// is why each list ends with two blacks.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphColours,
    testing::Values(ColourCase{"KresleniAgainAndAgain",
                               {Black, Red, Green, Blue, Yellow, Gray, Purple, Maroon, Fuchsia,
                                Black, Black},
                               false},
                    ColourCase{"ANewInputBeforeEachFurtherKresleni",
                               {Black, Green, Yellow, Purple, Fuchsia, Black, Black},
                               true}),
    [](const testing::TestParamInfo<ColourCase> &c) { return std::string(c.param.name); });

// ---------------------------------------------------------------------------------------------
// Erase

std::set<QRgb> Colours(const QImage &image)
{
    // The mask drops the alpha byte, so the set holds plain RGB values and must be compared with
    // values masked in the same way.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

TEST_F(Commands, MazaniWhitensAndHidesThePictureAndEmptiesTheFields)
{
    ui::TForm1 &f = *form1;
    Click(f.Button1);
    // A second graph with another period leaves two curves, black and red, in the picture, so
    // erasing has more than one colour to remove.
    TypeInto(f.Edit2, "1.5");
    Click(f.Button1);
    ASSERT_EQ(f.GraphColorIndex, 2);

    Click(f.Button4);

    EXPECT_EQ(f.GraphColorIndex, 0);
    for (QLineEdit *field : Fields(f))
        EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
    EXPECT_FALSE(f.obrazek->isVisible());
    // The raster is read although the picture is hidden: hiding alone would not do, since the next
    // draw would show the old curves again.
    EXPECT_EQ(Colours(Raster()), std::set<QRgb>{White.rgb() & 0xFFFFFF});

    // New values typed as the user types them: a white picture with one black graph.
    QTest::keyClicks(f.Edit1, "2.5");
    QTest::keyClick(f.Edit1, Qt::Key_Tab);
    QTest::keyClicks(f.Edit2, "3");
    TypeInto(f.Edit3, "1");
    TypeInto(f.Edit5, "5");
    Click(f.Button1);
    EXPECT_TRUE(f.obrazek->isVisible());
    EXPECT_EQ(CurveColour(Raster()), Black);
    // Exactly two colours: no red is left from the earlier graphs, and no shades of grey, so lines
    // and labels are drawn without smoothing.
    EXPECT_EQ(Colours(Raster()), (std::set<QRgb>{Black.rgb() & 0xFFFFFF, White.rgb() & 0xFFFFFF}));
}

TEST_F(Commands, MazaniBeforeAnyDrawingLeavesAWhiteHiddenPicture)
{
    Click(form1->Button4);
    EXPECT_FALSE(form1->obrazek->isVisible());
    // Before a first draw the canvas has no raster, so erasing must create one. This is asserted
    // before Raster() is used below.
    ASSERT_TRUE(form1->obrazek->canvas().hasRaster());
    EXPECT_EQ(Raster().size(), QSize(625, 433));
    EXPECT_EQ(Colours(Raster()), std::set<QRgb>{White.rgb() & 0xFFFFFF});
}

TEST_F(Commands, MazaniKeepsTheLocksOfANewInputUntilTheNextKresleni)
{
    ui::TForm1 &f = *form1;
    Click(f.Button5);
    Click(f.Button4);
    EXPECT_EQ(f.GraphColorIndex, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
    // "Nové zadání T" left only Edit2 editable, and erasing does not change that, although it
    // moves the focus to the locked Edit1. Typing there therefore has no effect.
    for (QLineEdit *field : Fields(f))
        EXPECT_EQ(field->isReadOnly(), field != f.Edit2);
    QTest::keyClicks(f.Edit1, "2.5");
    EXPECT_EQ(f.Edit1->text(), "");

    BoxAnswer box(BoxAnswer::Key(Qt::Key_Return));
    Click(f.Button1);
    // All fields are empty now, and T is the first one checked. The draw is refused, yet the locks
    // are lifted.
    EXPECT_EQ(box.seen.text, "Chybně zadaný údaj T");
    for (QLineEdit *field : Fields(f))
        EXPECT_FALSE(field->isReadOnly());
}

// ---------------------------------------------------------------------------------------------
// The close question

struct CloseCase {
    const char *name;
    void (*ask)(ui::TForm1 &);       // how the user tries to close the main window
    void (*answer)(QWidget *dialog); // how the question is answered
    bool closes;
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class CloseQuestion : public Windows, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, IsAskedAndOnlyYesCloses)
{
    const CloseCase &c = GetParam();
    ui::TForm1 &f = *form1;
    // A graph and a changed field give the window some state, so that an answer of No can be seen
    // to leave it alone.
    Click(f.Button1);
    TypeInto(f.Edit3, "0.5");

    BoxAnswer box(c.answer);
    // Returns only once the question has been answered, so the window's state can be checked right
    // after it.
    c.ask(f);

    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.seen.title, "Confirm");
    EXPECT_EQ(box.seen.icon, QMessageBox::Question);
    EXPECT_EQ(box.seen.text, "Opravdu chcete skončit?");
    EXPECT_EQ(box.seen.buttons, (QStringList{"&Yes", "&No"}));
    EXPECT_EQ(box.seen.defaultButton, "&Yes");
    EXPECT_EQ(box.seen.focusedButton, "&Yes");
    EXPECT_EQ(box.seen.modality, Qt::ApplicationModal);
    ExpectCentredOnScreen(box.seen);

    // The window is hidden exactly when the case expects it to close.
    EXPECT_EQ(f.isVisible(), !c.closes);
    if (!c.closes) {
        EXPECT_EQ(f.Edit3->text(), "0.5");
        EXPECT_EQ(f.GraphColorIndex, 1);
        EXPECT_TRUE(f.obrazek->isVisible());
    }
}

// Plain functions serve as table entries: the first two are ways to close the window, the rest are
// answers to the question. Enter takes the default button, Yes, while Esc and the dialog's own
// close box count as No.
void Konec(ui::TForm1 &f) { Click(f.Button3); }
void WindowCloseBox(ui::TForm1 &f) { CloseBox(&f); }
void EnterIsYes(QWidget *dialog) { testing_support::PressKey(dialog, Qt::Key_Return); }
void EscIsNo(QWidget *dialog) { testing_support::PressKey(dialog, Qt::Key_Escape); }
void ClickNo(QWidget *dialog) { Click(ButtonCalled(dialog, "&No")); }
void ClickYes(QWidget *dialog) { Click(ButtonCalled(dialog, "&Yes")); }
void DialogCloseBox(QWidget *dialog) { CloseBox(dialog); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseQuestion,
    testing::Values(CloseCase{"KonecThenEnterIsYes", Konec, EnterIsYes, true},
                    CloseCase{"KonecThenClickYes", Konec, ClickYes, true},
                    CloseCase{"KonecThenNo", Konec, ClickNo, false},
                    CloseCase{"KonecThenEsc", Konec, EscIsNo, false},
                    CloseCase{"KonecThenTheDialogsCloseBox", Konec, DialogCloseBox, false},
                    CloseCase{"CloseBoxThenYes", WindowCloseBox, EnterIsYes, true},
                    CloseCase{"CloseBoxThenNo", WindowCloseBox, ClickNo, false}),
    [](const testing::TestParamInfo<CloseCase> &test) { return std::string(test.param.name); });

TEST_F(Commands, TheQuestionIsAskedAgainAfterNo)
{
    BoxAnswer no(EscIsNo);
    Click(form1->Button3);
    Click(form1->Button3);
    // One BoxAnswer answers both boxes, so the count of 2 shows that the first No was not
    // remembered.
    EXPECT_EQ(no.count, 2);
    EXPECT_TRUE(form1->isVisible());
}

TEST_F(Commands, EndOfSessionAsksOnceAndNoCancelsIt)
{
    {
        // Each block has a BoxAnswer of its own, so every count starts at zero and belongs to one
        // step.
        BoxAnswer no(EscIsNo);
        EXPECT_FALSE(form1->ConfirmSessionEnd());
        EXPECT_EQ(no.count, 1);
        EXPECT_EQ(no.seen.text, "Opravdu chcete skončit?");
    }
    // After No the window's next close asks as always.
    {
        BoxAnswer no(EscIsNo);
        CloseBox(form1.get());
        EXPECT_EQ(no.count, 1);
        EXPECT_TRUE(form1->isVisible());
    }
    // After Yes the close that the session's end causes is not asked about a second time.
    {
        BoxAnswer yes(EnterIsYes);
        EXPECT_TRUE(form1->ConfirmSessionEnd());
        // Must follow ConfirmSessionEnd() directly: it closes on the strength of the Yes just
        // given, so the count stays at 1.
        EXPECT_TRUE(form1->CloseForSessionEnd());
        EXPECT_EQ(yes.count, 1);
        EXPECT_FALSE(form1->isVisible());
    }
}

// The application told to quit with no question before (a session end that allowed none, or any
// other request to quit) asks, and No keeps the program running.
TEST_F(Commands, QuittingWithoutTheSessionsQuestionAsksAndNoKeepsTheProgram)
{
    BoxAnswer no(EscIsNo);
    QEvent quit(QEvent::Quit);
    // sendEvent delivers the event at once, so the question has been asked and answered when it
    // returns. An event starts out accepted; finding it not accepted means that the quit was
    // refused.
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(no.count, 1);
    EXPECT_FALSE(quit.isAccepted());
    EXPECT_TRUE(form1->isVisible());
}

// The session asked and the user said Yes, but the session did not end (the logout was cancelled,
// or the desktop only asked): the Yes stands for nothing else, and the next close asks again.
struct AfterASessionYesCase {
    const char *name;
    void (*close)(ui::TForm1 &);
};

void PrintTo(const AfterASessionYesCase &c, std::ostream *os) { *os << c.name; }

class AfterASessionYesThatEndedNothing : public Windows,
                                         public testing::WithParamInterface<AfterASessionYesCase> {
};

TEST_P(AfterASessionYesThatEndedNothing, TheNextCloseAsksAgain)
{
    {
        BoxAnswer yes(EnterIsYes);
        // Asserted, because the test says something about a leftover Yes only if one was really
        // given.
        ASSERT_TRUE(form1->ConfirmSessionEnd());
        ASSERT_EQ(yes.count, 1);
    }
    BoxAnswer no(EscIsNo);
    GetParam().close(*form1);
    EXPECT_EQ(no.count, 1);
    EXPECT_EQ(no.seen.text, "Opravdu chcete skončit?");
    EXPECT_TRUE(form1->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterASessionYesThatEndedNothing,
                         testing::Values(AfterASessionYesCase{"Konec", Konec},
                                         AfterASessionYesCase{"CloseBox", WindowCloseBox}),
                         [](const testing::TestParamInfo<AfterASessionYesCase> &c) {
                             return std::string(c.param.name);
                         });

TEST_F(Commands, ASessionEndThatAllowsNoQuestionLeavesTheNextCloseAsked)
{
    auto *session = qApp->findChild<QSessionManager *>();
    ASSERT_NE(session, nullptr);
    // The offscreen platform's session allows no dialogs.
    ASSERT_FALSE(session->allowsInteraction());
    {
        // Enter would accept the question if one came, and the count would show it. The short wait
        // below lets a box that opens late be counted too.
        BoxAnswer none(EnterIsYes);
        emit qApp->commitDataRequest(*session);
        QTest::qWait(20);
        EXPECT_EQ(none.count, 0);
    }
    BoxAnswer no(EscIsNo);
    CloseBox(form1.get());
    EXPECT_EQ(no.count, 1);
    EXPECT_TRUE(form1->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Faults

struct FaultCase {
    const char *name;
    // Spoils one input with a value that passes the input checks, so that the fault arises in the
    // arithmetic and not as a wrong-input message.
    void (*prepare)(ui::TForm1 &);
    const char *message;
    bool drawingBegan; // the picture's raster had been drawn on when the fault came
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class Fault : public Windows, public testing::WithParamInterface<FaultCase> {};

TEST_P(Fault, IsReportedWithTheStopIconAndTheProgramGoesOn)
{
    const FaultCase &c = GetParam();
    ui::TForm1 &f = *form1;
    c.prepare(f);

    // The box has just an OK button, and Enter presses it.
    BoxAnswer box(EnterIsYes);
    Click(f.Button1);

    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.seen.icon, QMessageBox::Critical);
    EXPECT_EQ(box.seen.text, QString::fromUtf8(c.message));
    EXPECT_EQ(box.seen.title, ui::ApplicationTitle());
    EXPECT_EQ(box.seen.buttons, QStringList{"OK"});
    EXPECT_TRUE(box.seen.ownedByApplication);
    EXPECT_EQ(box.seen.modality, Qt::ApplicationModal);
    // The command stopped where the fault came, before the colour was taken.
    EXPECT_EQ(f.GraphColorIndex, 0);
    // Tells how far the command got: the amplitude's fault comes once drawing has begun, the
    // period's before the raster exists.
    EXPECT_EQ(f.obrazek->canvas().hasRaster(), c.drawingBegan);

    // The program goes on: sound inputs draw the first graph, black.
    TypeInto(f.Edit1, "2.5");
    // Both a and T are typed again because each case spoiled one of them; fi and tmax still have
    // their initial values.
    TypeInto(f.Edit2, "3");
    Click(f.Button1);
    // The count is still 1, so the second draw raised no fault and no other box.
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(f.GraphColorIndex, 1);
    // All the curve's points must be black, also where the fault left a partly drawn raster
    // behind.
    EXPECT_EQ(CurveColour(Raster()), Black);
}

// The period 1e-4940 is tiny but above zero, so it is accepted as input; its reciprocal, 1e4940,
// lies beyond the largest 80-bit value, about 1.19e4932, and overflows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fault,
    testing::Values(FaultCase{"AmplitudeTooLargeToLabel",
                              [](ui::TForm1 &f) { f.Edit1->setText("8e18"); },
                              "Invalid floating point operation.", true},
                    FaultCase{"PeriodSoShortThatOmOverflows",
                              [](ui::TForm1 &f) { f.Edit2->setText("1e-4940"); },
                              "Floating point overflow.", false}),
    [](const testing::TestParamInfo<FaultCase> &test) { return std::string(test.param.name); });

} // namespace
