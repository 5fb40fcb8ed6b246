// The trace mode in the main window: entered from the picture's menu, by Alt+G and by a click on
// the picture, only when a graph is drawn whole; the keys move the cursor as the core's trace
// does, each point shown in the readout, said to assistive technology and heard; the cursor and
// the readout painted over the raster, never into it; Esc gives the focus back, the focus going
// elsewhere and "Mazání" end it, a menu does not; the graph's sound; no sound device; and the
// sound module, checked before it is loaded and without a sound server at hand.

#include "trace_support.h"

#include "ui/loaded_module.h"
#include "ui/notice.h"

#include <QAction>
#include <QClipboard>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <ostream>

namespace {

using testing_support::AccessibleEventsKept;
using testing_support::BoxAnswer;
using testing_support::Click;
using testing_support::CoresGraphs;
using testing_support::DrawGraph;
using testing_support::ExpectCursorOverRaster;
using testing_support::GraphInputs;
using testing_support::Shown;
using testing_support::SoundsKept;
using testing_support::TypeInto;
using testing_support::Windows;
using ui::Text;

const QString KeysHelp = Text(core::Tracing.keysHelp);
const QString NoSound = Text(core::Tracing.noSound);
const QString NothingDrawnText = Text(core::Tracing.nothingDrawn);

// The start values, and a second graph of half the period.
const GraphInputs StartValues;
const GraphInputs HalfPeriod{.T = QStringLiteral("1.5")};

QByteArray PointTone(const core::TraceCursor &cursor)
{
    return ui::SoundBytes(core::PointSound(cursor.graph().trace, cursor.point()));
}

QByteArray WholeGraph(const core::TraceCursor &cursor)
{
    return ui::SoundBytes(core::GraphSound(cursor.graph().trace));
}

QString TextOf(const core::TraceCursor &cursor) { return QString::fromStdString(cursor.Text()); }

// The window with sinks that keep the sounds, and the graphs drawn kept for the core's trace.
class Tracing : public Windows {
protected:
    void Draw(const GraphInputs &g)
    {
        DrawGraph(*form1, g);
        drawn.push_back(g);
    }
    // The core's cursor over the graphs drawn, where the trace mode starts.
    core::TraceCursor CoresCursor() { return core::TraceCursor(CoresGraphs(*form1, drawn)); }
    const ui::PictureTrace &Trace() const { return form1->Trace(); }
    // What assistive technology finds of the traced point.
    QString Said() const { return testing_support::TracedPointSaid(*form1); }
    QString Description() const { return form1->obrazek->accessibleDescription(); }
    void AltG(QWidget *where) { QTest::keyClick(where, Qt::Key_G, Qt::AltModifier); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    QPoint PictureToWindow(QPoint p) const { return form1->obrazek->mapTo(form1.get(), p); }
    void ClickPicture(QPoint p)
    {
        QTest::mouseClick(form1->windowHandle(), Qt::LeftButton, {}, PictureToWindow(p));
    }
    ui::Notice *Notice() const { return form1->findChild<ui::Notice *>(); }
    const std::vector<QByteArray> &Sounds() const { return sounds.handed->sounds; }

    SoundsKept sounds;
    std::vector<GraphInputs> drawn;
};

// ---------------------------------------------------------------------------------------------
// Entering and leaving

struct EnterCase {
    const char *name;
    QWidget *(*focused)(ui::TForm1 &);      // the control that has the focus first
    void (*enter)(ui::TForm1 &, QWidget *); // what the user does
};

void PrintTo(const EnterCase &c, std::ostream *os) { *os << c.name; }

class Entering : public Tracing, public ::testing::WithParamInterface<EnterCase> {};

// Entered at the start of the last graph drawn: the picture has the keyboard and is called as
// traced, the point is said, shown in the readout and heard. Esc gives the keyboard back to the
// control that had it, with its selection, and the picture is again the picture as described.
TEST_P(Entering, StartsAtTheLastGraphAndEscGivesTheFocusBack)
{
    const EnterCase &c = GetParam();
    Draw(StartValues);
    Draw(HalfPeriod);
    QWidget *focused = c.focused(*form1);
    focused->setFocus(Qt::TabFocusReason);
    const QString selected = qobject_cast<QLineEdit *>(focused)
                                 ? qobject_cast<QLineEdit *>(focused)->selectedText()
                                 : QString();
    const QString name = form1->obrazek->accessibleName();
    const QString description = Description();
    ASSERT_FALSE(Trace().IsOn());
    ASSERT_TRUE(Said().isEmpty());

    c.enter(*form1, focused);

    const core::TraceCursor cursor = CoresCursor();
    ASSERT_EQ(cursor.graphIndex(), 1u);
    ASSERT_TRUE(Trace().IsOn());
    EXPECT_EQ(QApplication::focusWidget(), form1->obrazek);
    EXPECT_EQ(form1->obrazek->accessibleName(), Text(core::Tracing.pictureName));
    EXPECT_EQ(Description(), KeysHelp);
    EXPECT_EQ(Said(), TextOf(cursor));
    EXPECT_TRUE(Said().startsWith(QStringLiteral("Graf 2 (")));
    EXPECT_EQ(Trace().ReadoutLines(), (QStringList{TextOf(cursor), KeysHelp}));
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds().back(), PointTone(cursor));

    Press(Qt::Key_Escape);
    EXPECT_FALSE(Trace().IsOn());
    EXPECT_EQ(QApplication::focusWidget(), focused);
    if (auto *field = qobject_cast<QLineEdit *>(focused)) {
        EXPECT_EQ(field->selectedText(), selected);
    }
    EXPECT_EQ(form1->obrazek->accessibleName(), name);
    EXPECT_EQ(Description(), description);
    EXPECT_TRUE(Said().isEmpty());
    EXPECT_FALSE(form1->obrazek->isEnabled());
    EXPECT_EQ(Shown(*form1), Raster().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(Trace().ReadoutLines().isEmpty());
}

using testing_support::OpenMenu;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, Entering, ::testing::Values(
    EnterCase{"AltGInAField",
              [](ui::TForm1 &f) -> QWidget * { return f.Edit3; },
              [](ui::TForm1 &, QWidget *w) { QTest::keyClick(w, Qt::Key_G, Qt::AltModifier); }},
    EnterCase{"AltGOnAButton",
              [](ui::TForm1 &f) -> QWidget * { return f.Button4; },
              [](ui::TForm1 &, QWidget *w) { QTest::keyClick(w, Qt::Key_G, Qt::AltModifier); }},
    EnterCase{"TheMenuItemChosenWithTheMouse",
              [](ui::TForm1 &f) -> QWidget * { return f.Edit1; },
              [](ui::TForm1 &f, QWidget *) {
                  QTest::mouseClick(f.windowHandle(), Qt::RightButton, {},
                                    f.obrazek->mapTo(&f, QPoint(300, 200)));
                  QMenu *menu = OpenMenu();
                  ASSERT_EQ(menu, f.PopupMenu1);
                  QTest::mouseClick(menu, Qt::LeftButton, {},
                                    menu->actionGeometry(f.Prochazetgraf1).center());
              }},
    EnterCase{"TheMenuItemChosenWithTheKeyboard",
              [](ui::TForm1 &f) -> QWidget * { return f.Button1; },
              [](ui::TForm1 &, QWidget *w) {
                  QTest::keyClick(w, Qt::Key_Menu);
                  QMenu *menu = OpenMenu();
                  ASSERT_NE(menu, nullptr);
                  for (int i = 0; i < 3; ++i)
                      QTest::keyClick(menu, Qt::Key_Down);
                  QTest::keyClick(menu, Qt::Key_Return);
              }}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

struct NothingCase {
    const char *name;
    void (*prepare)(ui::TForm1 &);
};

void PrintTo(const NothingCase &c, std::ostream *os) { *os << c.name; }

class WithNothingDrawn : public Tracing, public ::testing::WithParamInterface<NothingCase> {};

// Without a graph drawn whole, Alt+G and "Přehrát graf" say so in a notice that assistive
// technology hears of as a notification; the keyboard stays where it was and nothing plays.
TEST_P(WithNothingDrawn, SaysSoInANoticeAndStaysOut)
{
    GetParam().prepare(*form1);
    form1->Edit2->setFocus(Qt::TabFocusReason);
    AccessibleEventsKept events;
    ASSERT_TRUE(events.active());

    AltG(form1->Edit2);
    EXPECT_FALSE(Trace().IsOn());
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit2);
    ui::Notice *notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), NothingDrawnText);
    QAccessibleInterface *told = QAccessible::queryAccessibleInterface(notice);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Notification);
    EXPECT_EQ(told->text(QAccessible::Name), NothingDrawnText);
    EXPECT_EQ(events.Of(QAccessible::ObjectShow, notice).size(), 1u);

    notice->hide();
    form1->Prehratgraf1->trigger();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), NothingDrawnText);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(Trace().IsOn());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pictures, WithNothingDrawn, ::testing::Values(
    NothingCase{"AtStart", [](ui::TForm1 &) {}},
    NothingCase{"AfterMazani", [](ui::TForm1 &f) { Click(f.Button1); Click(f.Button4); }},
    NothingCase{"AfterADrawingThatAFaultStopped", [](ui::TForm1 &f) {
        BoxAnswer box(BoxAnswer::Key(Qt::Key_Return));
        f.Edit1->setText(QStringLiteral("8e18")); // too large to label
        Click(f.Button1);
        ASSERT_EQ(box.count, 1);
        ASSERT_TRUE(f.obrazek->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

// A left click on the picture enters at the click's column on the graph whose curve is nearest
// it; while tracing, a click moves the cursor there.
TEST_F(Tracing, AClickOnThePictureEntersAtItsColumnOnTheNearestGraph)
{
    Draw(StartValues);
    Draw(HalfPeriod);
    form1->Edit1->setFocus(Qt::TabFocusReason);
    core::TraceCursor cursor = CoresCursor();
    struct At {
        int column;
        std::size_t graph; // the graph whose curve the click is on
    };
    for (const At at : {At{150, 0}, At{333, 1}, At{500, 0}}) {
        SCOPED_TRACE(at.column);
        const int row = cursor.graphs()[at.graph].trace.RowAtColumn(at.column);
        ClickPicture(QPoint(at.column, row));
        cursor.Click(at.column, row);
        ASSERT_EQ(cursor.graphIndex(), at.graph);
        EXPECT_EQ(cursor.point().column, at.column);
        ASSERT_TRUE(Trace().IsOn());
        EXPECT_EQ(QApplication::focusWidget(), form1->obrazek);
        EXPECT_EQ(Said(), TextOf(cursor));
        EXPECT_EQ(Sounds().back(), PointTone(cursor));
    }
    // Esc gives the keyboard back to the field that had it before the first click.
    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit1);
}

// ---------------------------------------------------------------------------------------------
// Moving

struct KeyMove {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    core::TraceMove move; // what the core's cursor does for it
    bool moves;           // whether there is somewhere to go
};

// Each key moves the window's cursor as the core's cursor moves, and each move is shown in the
// readout, said (the picture's description, with the event that tells assistive technology) and
// heard (the point's tone handed to the sink); a key with nowhere to go changes nothing.
TEST_F(Tracing, EachKeyMovesAsTheCoresCursorAndTheMoveIsShownSaidAndHeard)
{
    Draw(StartValues);
    Draw(HalfPeriod);
    AccessibleEventsKept events;
    ASSERT_TRUE(events.active());
    AltG(form1->Edit1);
    core::TraceCursor cursor = CoresCursor();
    ASSERT_EQ(Said(), TextOf(cursor));
    // The picture takes the keyboard, named as traced and described by its keys, then its point.
    const std::vector focus = events.Of(QAccessible::Focus, form1->obrazek);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus.front().name, Text(core::Tracing.pictureName));
    EXPECT_EQ(focus.front().description, KeysHelp);
    const auto points = [&] { return events.OfChildrenOf(QAccessible::Focus, form1->obrazek); };
    ASSERT_EQ(points().size(), 1u);
    EXPECT_EQ(points().front().name, TextOf(cursor));
    EXPECT_EQ(points().front().role, QAccessible::ListItem);
    EXPECT_EQ(points().front().description, KeysHelp); // the keys, once
    const auto first = [&](auto matches) {
        return std::find_if(events.events.begin(), events.events.end(), matches) -
               events.events.begin();
    };
    EXPECT_LT(first([&](const testing_support::AccessibleEventSeen &e) {
                  return e.type == QAccessible::Focus && e.object == form1->obrazek;
              }),
              first([&](const testing_support::AccessibleEventSeen &e) {
                  return e.type == QAccessible::Focus && e.parent == form1->obrazek;
              }));

    using M = core::TraceMove;
    // Graph 2 has half the period of graph 1; the cursor starts at graph 2's start.
    // clang-format off
    const KeyMove keys[] = {
        {"Right",                 Qt::Key_Right,    Qt::NoModifier,     M::ColumnRight,   true},
        {"Right on the keypad",   Qt::Key_Right,    Qt::KeypadModifier, M::ColumnRight,   true},
        {"Shift+Right",           Qt::Key_Right,    Qt::ShiftModifier,  M::SecondRight,   true},
        {"PgDown",                Qt::Key_PageDown, Qt::NoModifier,     M::NextPoint,     true},
        {"PgDown again",          Qt::Key_PageDown, Qt::NoModifier,     M::NextPoint,     true},
        {"Up: the graph before",  Qt::Key_Up,       Qt::NoModifier,     M::PreviousGraph, true},
        {"Up at the first graph", Qt::Key_Up,       Qt::NoModifier,     M::PreviousGraph, false},
        {"PgUp",                  Qt::Key_PageUp,   Qt::NoModifier,     M::PreviousPoint, true},
        {"Left",                  Qt::Key_Left,     Qt::NoModifier,     M::ColumnLeft,    true},
        {"Shift+Left",            Qt::Key_Left,     Qt::ShiftModifier,  M::SecondLeft,    true},
        {"Home at the start",     Qt::Key_Home,     Qt::NoModifier,     M::Start,         false},
        {"Left at the start",     Qt::Key_Left,     Qt::NoModifier,     M::ColumnLeft,    false},
        {"End",                   Qt::Key_End,      Qt::NoModifier,     M::End,           true},
        {"Right at the end",      Qt::Key_Right,    Qt::NoModifier,     M::ColumnRight,   false},
        {"Shift+Left",            Qt::Key_Left,     Qt::ShiftModifier,  M::SecondLeft,    true},
        {"Home",                  Qt::Key_Home,     Qt::NoModifier,     M::Start,         true},
        {"Down: the next graph",  Qt::Key_Down,     Qt::NoModifier,     M::NextGraph,     true},
        {"Down at the last graph",Qt::Key_Down,     Qt::NoModifier,     M::NextGraph,     false},
        {"PgDown on the keypad",  Qt::Key_PageDown, Qt::KeypadModifier, M::NextPoint,     true},
    };
    // clang-format on
    for (const KeyMove &k : keys) {
        SCOPED_TRACE(k.name);
        const std::size_t soundsBefore = Sounds().size();
        const std::size_t saidBefore = points().size();
        ASSERT_EQ(cursor.Move(k.move), k.moves);
        Press(k.key, k.modifiers);
        ASSERT_TRUE(Trace().IsOn());
        EXPECT_EQ(QApplication::focusWidget(), form1->obrazek);
        const std::vector said = points();
        if (!k.moves) {
            EXPECT_EQ(Sounds().size(), soundsBefore);
            EXPECT_EQ(said.size(), saidBefore);
            EXPECT_EQ(Said(), TextOf(cursor));
            continue;
        }
        EXPECT_EQ(Said(), TextOf(cursor));
        ASSERT_EQ(said.size(), saidBefore + 1);
        EXPECT_EQ(said.back().name, TextOf(cursor));
        EXPECT_TRUE(said.back().description.isEmpty());
        EXPECT_TRUE(form1->obrazek->hasFocus());
        EXPECT_EQ(Trace().ReadoutLines(), (QStringList{TextOf(cursor), KeysHelp}));
        ASSERT_EQ(Sounds().size(), soundsBefore + 1);
        EXPECT_EQ(Sounds().back(), PointTone(cursor));
    }
    // The points of interest of the start values, as the pupil meets them.
    Press(Qt::Key_Up);
    Press(Qt::Key_Home);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Said(), QStringLiteral("Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum"));
    Press(Qt::Key_PageDown);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Said(), QStringLiteral("Graf 1 (černá): t = 2.25 s, y = 2.5 j, maximum"));
}

// A key that is none of the trace mode's does what it does elsewhere: Tab takes the keyboard on,
// which ends the trace mode.
TEST_F(Tracing, OtherKeysAreLeftToTheWindow)
{
    Draw(StartValues);
    AltG(form1->Edit1);
    ASSERT_TRUE(Trace().IsOn());
    const QString said = Said();
    Press(Qt::Key_X);
    Press(Qt::Key_Return);
    EXPECT_TRUE(Trace().IsOn());
    EXPECT_EQ(Said(), said);
    EXPECT_EQ(form1->GraphColorIndex, 1); // nothing drawn
    Press(Qt::Key_Tab);
    EXPECT_FALSE(Trace().IsOn());
    EXPECT_NE(QApplication::focusWidget(), form1->obrazek);
    EXPECT_FALSE(form1->obrazek->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Ending, and what does not end it

struct EndCase {
    const char *name;
    void (*act)(ui::TForm1 &);
    QWidget *(*focusAfter)(ui::TForm1 &);
    bool erased;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

class Ending : public Tracing, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ending, LeavesThePictureAsDescribedWithoutTheCursor)
{
    const EndCase &c = GetParam();
    Draw(StartValues);
    const QString description = Description();
    AltG(form1->Edit5);
    Press(Qt::Key_PageDown);
    ASSERT_TRUE(Trace().IsOn());

    c.act(*form1);
    EXPECT_FALSE(Trace().IsOn());
    EXPECT_EQ(QApplication::focusWidget(), c.focusAfter(*form1));
    EXPECT_FALSE(form1->obrazek->isEnabled());
    EXPECT_TRUE(Trace().ReadoutLines().isEmpty());
    EXPECT_TRUE(Said().isEmpty());
    if (c.erased) {
        EXPECT_FALSE(form1->obrazek->isVisible());
        EXPECT_NE(Description(), description);
        return;
    }
    EXPECT_EQ(Description(), description);
    EXPECT_EQ(Shown(*form1), Raster().convertToFormat(QImage::Format_RGB32));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, Ending, ::testing::Values(
    EndCase{"TabToTheNextControl",
            [](ui::TForm1 &f) { QTest::keyClick(f.obrazek, Qt::Key_Tab); },
            [](ui::TForm1 &f) -> QWidget * { return QApplication::focusWidget() != f.obrazek ? QApplication::focusWidget() : nullptr; },
            false},
    EndCase{"AClickIntoAField",
            [](ui::TForm1 &f) { Click(f.Edit2); },
            [](ui::TForm1 &f) -> QWidget * { return f.Edit2; },
            false},
    EndCase{"Mazani",
            [](ui::TForm1 &f) { Click(f.Button4); },
            [](ui::TForm1 &f) -> QWidget * { return f.Edit1; },
            true},
    EndCase{"MazaniCalledWhileThePictureHasTheKeyboard",
            [](ui::TForm1 &f) { f.Button4Click(f.Button4); },
            [](ui::TForm1 &f) -> QWidget * { return f.Edit1; },
            true}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

// The picture's menu and the menu bar take the keyboard for a while and give it back: the trace
// mode stays on at its point.
TEST_F(Tracing, AMenuOpenedMeanwhileDoesNotEndIt)
{
    Draw(StartValues);
    AltG(form1->Edit1);
    Press(Qt::Key_PageDown);
    const QString said = Said();

    QTest::keyClick(form1->obrazek, Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = OpenMenu();
    ASSERT_EQ(menu, form1->PopupMenu1);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(Trace().IsOn());
    EXPECT_EQ(QApplication::focusWidget(), form1->obrazek);

    QTest::keyClick(form1->obrazek, Qt::Key_F10);
    ASSERT_TRUE(form1->MainMenu1->hasFocus());
    QTest::keyClick(form1->MainMenu1, Qt::Key_Escape);
    EXPECT_TRUE(Trace().IsOn());
    EXPECT_EQ(QApplication::focusWidget(), form1->obrazek);
    EXPECT_EQ(Said(), said);

    // Alt+G again says the point again.
    const std::size_t handed = Sounds().size();
    AltG(form1->obrazek);
    EXPECT_TRUE(Trace().IsOn());
    EXPECT_EQ(Said(), said);
    EXPECT_EQ(Sounds().size(), handed + 1);
}

// ---------------------------------------------------------------------------------------------
// Over the picture, never into it

// The cursor and the readout are painted over the raster; the raster, the saved and the copied
// picture stay the drawings alone, and after Esc the screen shows the raster alone again.
TEST_F(Tracing, TheCursorAndTheReadoutArePaintedOverTheRasterNeverIntoIt)
{
    Draw(StartValues);
    Draw(HalfPeriod);
    const QImage before = Raster().copy();
    AltG(form1->Edit1);
    core::TraceCursor cursor = CoresCursor();
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Up, Qt::Key_End, Qt::Key_Home}) {
        Press(key);
        cursor.Move(key == Qt::Key_PageDown ? core::TraceMove::NextPoint
                    : key == Qt::Key_Up     ? core::TraceMove::PreviousGraph
                    : key == Qt::Key_End    ? core::TraceMove::End
                                            : core::TraceMove::Start);
        SCOPED_TRACE(TextOf(cursor).toStdString());
        EXPECT_TRUE(Raster() == before);
        ExpectCursorOverRaster(*form1, cursor.point());
    }
    // The readout lies away from the cursor: at the start (left, at the axis) it is on the right.
    EXPECT_GT(Trace().ReadoutRect().left(), form1->obrazek->width() / 2);

    // Saved and copied while tracing: the raster alone.
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("graf.png"));
    form1->AskSaveFileName = [&](const QString &) { return saved; };
    QTest::keyClick(form1->obrazek, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Trace().IsOn());
    EXPECT_TRUE(QImage(saved).convertToFormat(QImage::Format_RGB32) ==
                before.convertToFormat(QImage::Format_RGB32));
    QApplication::clipboard()->clear();
    form1->Kopirovatobrazek1->trigger();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(QImage::fromData(copied->data(QStringLiteral("image/png")))
                    .convertToFormat(QImage::Format_RGB32) ==
                before.convertToFormat(QImage::Format_RGB32));

    Press(Qt::Key_Escape);
    EXPECT_TRUE(Shown(*form1) == before.convertToFormat(QImage::Format_RGB32));
}

// ---------------------------------------------------------------------------------------------
// Heard

// Space and "Přehrát graf" hand the sink the core's sound of the current graph (outside the trace
// mode, of the last graph drawn), byte for byte; a move then hands it the point's tone, which
// takes the graph's place.
TEST_F(Tracing, TheGraphsSoundIsTheCoresSamplesByteForByte)
{
    Draw(StartValues);
    Draw(HalfPeriod);
    core::TraceCursor cursor = CoresCursor();

    form1->Prehratgraf1->trigger();
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds().back(), WholeGraph(cursor));
    EXPECT_EQ(Sounds().back().size(),
              qsizetype((core::sound::kGraphFrames + core::sound::kTailFrames) * 4));
    EXPECT_FALSE(Trace().IsOn());

    AltG(form1->Edit1);
    Press(Qt::Key_Space);
    EXPECT_EQ(Sounds().back(), WholeGraph(cursor));
    Press(Qt::Key_Up);
    cursor.Move(core::TraceMove::PreviousGraph);
    Press(Qt::Key_Space);
    EXPECT_EQ(Sounds().back(), WholeGraph(cursor));
    EXPECT_NE(WholeGraph(cursor), WholeGraph(CoresCursor())); // the graphs sound apart
    form1->Prehratgraf1->trigger();
    EXPECT_EQ(Sounds().back(), WholeGraph(cursor));
    Press(Qt::Key_Right);
    cursor.Move(core::TraceMove::ColumnRight);
    EXPECT_EQ(Sounds().back(), PointTone(cursor));
    EXPECT_EQ(Sounds().back().size(), qsizetype(core::sound::kPointFrames * 4));

    // Leaving stops what still plays.
    const int stops = sounds.handed->stops;
    Press(Qt::Key_Escape);
    EXPECT_EQ(sounds.handed->stops, stops + 1);
}

// Without a sound device the trace still shows and speaks, and says once that no sound can be
// played: with the first point while tracing (and in the readout from then on), or in a notice.
TEST_F(Tracing, WithoutASoundDeviceItSaysSoOnce)
{
    sounds.handed->plays = false;
    Draw(StartValues);
    AltG(form1->Edit1);
    core::TraceCursor cursor = CoresCursor();
    EXPECT_EQ(Said(), TextOf(cursor) + QLatin1Char('\n') + NoSound);
    EXPECT_EQ(Trace().ReadoutLines(), (QStringList{TextOf(cursor), KeysHelp, NoSound}));
    Press(Qt::Key_Right);
    cursor.Move(core::TraceMove::ColumnRight);
    EXPECT_EQ(Said(), TextOf(cursor));
    EXPECT_EQ(Trace().ReadoutLines(), (QStringList{TextOf(cursor), KeysHelp, NoSound}));
    Press(Qt::Key_Space);
    EXPECT_EQ(Said(), TextOf(cursor));
    Press(Qt::Key_Escape);
    form1->Prehratgraf1->trigger();
    ui::Notice *notice = Notice();
    EXPECT_TRUE(notice == nullptr || !notice->isVisible());
    EXPECT_EQ(Sounds().size(), 4u); // each was handed to the sink, which could not play it
}

TEST_F(Tracing, WithoutASoundDeviceTheGraphsSoundSaysSoInANotice)
{
    sounds.handed->plays = false;
    Draw(StartValues);
    form1->Prehratgraf1->trigger();
    ui::Notice *notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), NoSound);
    AltG(form1->Edit1);
    EXPECT_EQ(Said(), TextOf(CoresCursor())); // said once already
    EXPECT_FALSE(notice->isVisible());
}

// ---------------------------------------------------------------------------------------------
// The sound module

const QString BuiltSoundModule = QStringLiteral(KMITAVKA_SOUND_MODULE_FILE);

using testing_support::Contents;

TEST(SoundModuleStamp, IsTheBuiltModulesSizeAndHash)
{
    const QByteArray module = Contents(BuiltSoundModule);
    ASSERT_FALSE(module.isEmpty()) << BuiltSoundModule.toStdString();
    EXPECT_EQ(ui::BuiltSoundModule.size, module.size());
    EXPECT_EQ(QByteArray(ui::BuiltSoundModule.sha256),
              QCryptographicHash::hash(module, QCryptographicHash::Sha256).toHex());
}

// A copy of the built module loads only when it is whole.
TEST(SoundModuleCopy, LoadsOnlyWhenWhole)
{
    const QTemporaryDir whole;
    const QTemporaryDir damaged;
    const QTemporaryDir none;
    QByteArray module = Contents(BuiltSoundModule);
    ASSERT_EQ(module.size(), ui::BuiltSoundModule.size);
    const auto write = [&](const QTemporaryDir &folder) {
        QFile file(folder.filePath(QStringLiteral("libkmitavka_sound.so")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(module), module.size());
    };
    write(whole);
    module[module.size() / 2] = char(~module[module.size() / 2]);
    write(damaged);
    EXPECT_NE(ui::LoadSoundModule({whole.path()}, ui::BuiltSoundModule), nullptr);
    EXPECT_EQ(ui::LoadSoundModule({damaged.path()}, ui::BuiltSoundModule), nullptr);
    EXPECT_EQ(ui::LoadSoundModule({none.path()}, ui::BuiltSoundModule), nullptr);
    EXPECT_NE(
        ui::LoadSoundModule({none.path(), damaged.path(), whole.path()}, ui::BuiltSoundModule),
        nullptr);
}

// The module's own sink where no sound server answers (as on a build server): it says at once that
// it cannot play, and the window traces, shows and speaks all the same, with the notice once.
TEST(SoundModuleWithoutASoundServer, SaysSoAtOnceAndTheTraceGoesOn)
{
    // No server at this address, and none started for it.
    qputenv("PULSE_SERVER", "unix:/nonexistent/kmitavka-no-sound-server");
    const QFileInfo module(BuiltSoundModule);
    const ui::SoundSinkFunction make =
        ui::LoadSoundModule({module.absolutePath()}, ui::BuiltSoundModule);
    ASSERT_NE(make, nullptr);
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<ui::SoundSink> sink(make());
    const QByteArray tone(19200, '\0');
    EXPECT_FALSE(sink->Play(tone));
    EXPECT_FALSE(sink->Play(tone));
    sink->Stop();
    EXPECT_LT(clock.elapsed(), 5000); // a hang would be far longer

    ui::UseSoundSink([make] { return std::unique_ptr<ui::SoundSink>(make()); });
    {
        testing_support::Program program;
        ASSERT_TRUE(program.active);
        ui::TForm1 &f = *program.form1;
        Click(f.Button1);
        QTest::keyClick(f.Edit1, Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(f.Trace().IsOn());
        EXPECT_TRUE(testing_support::TracedPointSaid(f).endsWith(QLatin1Char('\n') + NoSound));
        EXPECT_TRUE(f.Trace().ReadoutLines().contains(NoSound));
        QTest::keyClick(f.obrazek, Qt::Key_Right);
        QTest::keyClick(f.obrazek, Qt::Key_Space);
        EXPECT_FALSE(testing_support::TracedPointSaid(f).contains(NoSound));
        QTest::keyClick(f.obrazek, Qt::Key_Escape);
        EXPECT_FALSE(f.Trace().IsOn());
    }
    ui::UseSoundSink(nullptr);
    EXPECT_LT(clock.elapsed(), 10000);
}

} // namespace
