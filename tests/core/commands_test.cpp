// The main window's commands on a recording fake of the window: every step each command takes, in
// its order, with no toolkit.

#include "core/commands.h"

#include "core/graph.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using core::CloseAnswer;
using core::InputField;

// Spells a field as it appears in the log's entries, so the expected steps below can be written as
// plain strings. The "?" is reached when the value matches none of the cases.
std::string Name(InputField field)
{
    switch (field) {
    case InputField::Edit1: return "Edit1";
    case InputField::Edit2: return "Edit2";
    case InputField::Edit3: return "Edit3";
    case InputField::Edit5: return "Edit5";
    }
    return "?";
}

// Turns a field into its index in the four-element arrays. This relies on the enumerators running
// from 0 to 3 in the order Edit1, Edit2, Edit3, Edit5, so Edit5 sits in slot 3, not 4.
std::size_t Slot(InputField field) { return static_cast<std::size_t>(field); }

// A window that writes every call into one log, the picture's operations included (those as
// "picture ..."), and answers from its settings.
class FakeWindow : public core::MainWindow {
public:
    // The window and its picture append to this one vector, which is what lets a test check the
    // order between a drawing operation and a window call.
    std::vector<std::string> log;
    // A set of inputs that draws without a message: a, T, fi and tmax in that order. Tests that
    // call Draw without setting texts depend on it, and the expected descriptions quote these
    // values.
    std::array<std::string, 4> texts{"2.5", "3", "1", "5"}; // Edit1, Edit2, Edit3, Edit5
    std::array<bool, 4> readOnly{};
    CloseAnswer answer = CloseAnswer::No;
    core::WindowSize outer{797, 566};
    std::string description;

    class Picture : public core::Canvas {
    public:
        // Takes the log by reference, so the picture writes into its owner's vector and not into
        // one of its own.
        explicit Picture(std::vector<std::string> &log) : log_(log) {}
        // Public and not const, so that a test can change the size the canvas reports before it
        // runs a command.
        int width = 625, height = 433;
        int Width() const override { return width; }
        int Height() const override { return height; }
        void Show() override { log_.push_back("picture Show"); }
        void Hide() override { log_.push_back("picture Hide"); }
        void SetPenColor(core::Color c) override { log_.push_back("picture Pen " + Hex(c)); }
        // From here several operations log their name without their arguments. Comparing two logs
        // therefore checks that these calls were made and in which order, not the values they were
        // given.
        void SetPenStyle(core::PenStyle) override { log_.push_back("picture PenStyle"); }
        void SetPenWidth(int) override { log_.push_back("picture PenWidth"); }
        void SetFontSize(int) override { log_.push_back("picture FontSize"); }
        void SetFontColor(core::Color) override { log_.push_back("picture FontColor"); }
        void SetBrushColor(core::Color c) override { log_.push_back("picture Brush " + Hex(c)); }
        void MoveTo(int, int) override { log_.push_back("picture MoveTo"); }
        void LineTo(int, int) override { log_.push_back("picture LineTo"); }
        void TextOut(int, int, std::string_view) override { log_.push_back("picture TextOut"); }
        void FillRect(int l, int t, int r, int b) override
        {
            log_.push_back("picture FillRect " + std::to_string(l) + " " + std::to_string(t) + " " +
                           std::to_string(r) + " " + std::to_string(b));
        }

    private:
        static std::string Hex(core::Color c)
        {
            // Six hexadecimal digits and the terminator need seven bytes. The zero padding keeps
            // entries the same length, so black reads "000000" and the expected strings can be
            // written by hand.
            char text[8];
            std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
            return text;
        }
        // A reference stays bound to the vector given at construction, so a copied Picture would
        // go on writing into the first window's log.
        std::vector<std::string> &log_;
    };
    Picture picture{log};

    std::string FieldText(InputField f) const override { return texts[Slot(f)]; }
    // Stores the text as well as logging it, so a later FieldText returns what a command wrote.
    // After NewPeriod or Erase a test must fill the emptied fields again before it can draw.
    void SetFieldText(InputField f, const std::string &text) override
    {
        texts[Slot(f)] = text;
        log.push_back("SetText " + Name(f) + " \"" + text + "\"");
    }
    void SetFieldReadOnly(InputField f, bool value) override
    {
        readOnly[Slot(f)] = value;
        log.push_back(std::string(value ? "ReadOnly " : "Editable ") + Name(f));
    }
    void FocusField(InputField f) override { log.push_back("Focus " + Name(f)); }
    void ShowMessage(const std::string &text) override { log.push_back("Message " + text); }
    // Answers at once from the setting, so a test chooses the outcome by assigning `answer` before
    // it calls CloseQuery.
    CloseAnswer AskCloseQuestion(const std::string &question) override
    {
        log.push_back("Ask " + question);
        return answer;
    }
    core::Canvas &Picture() override { return picture; }
    core::WindowSize OuterSize() const override { return outer; }
    void RequestClose() override { log.push_back("RequestClose"); }
    std::string DecimalSeparator() const override { return "."; }
    // The log gets a fixed word and the text goes to `description`, which holds the latest one.
    // Step lists can then show when the description was set without spelling out its sentences.
    void SetPictureDescription(const std::string &text) override
    {
        description = text;
        log.push_back("Describe");
    }

    // The log without the picture's drawing operations.
    std::vector<std::string> WindowSteps() const
    {
        std::vector<std::string> steps;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a "starts with" test. A message that merely contained "picture " would be kept.
        for (const std::string &entry : log)
            if (entry.rfind("picture ", 0) != 0)
                steps.push_back(entry);
        return steps;
    }
};

using Steps = std::vector<std::string>;

// Gives each test a fresh window, colour index and command object. Tests change `window` and
// `index` after `commands` is built and see the effect, and they read the advanced index back from
// the same variable. Both are declared before `commands` because members are initialised in
// declaration order.
class CommandsOnAFakeWindow : public testing::Test {
protected:
    FakeWindow window;
    std::int32_t index = 0;
    core::MainWindowCommands commands{window, index};
};

// ---------------------------------------------------------------------------------------------
// Draw

TEST_F(CommandsOnAFakeWindow, DrawMakesTheFieldsEditableInOrderThenDrawsAndAdvancesTheColour)
{
    // The fake starts with the fields editable, so they are locked first. Otherwise the check of
    // `readOnly` at the end would pass even if Draw unlocked nothing.
    window.readOnly = {true, true, true, true};
    commands.Draw();

    const Steps editable{"Editable Edit1", "Editable Edit2", "Editable Edit3", "Editable Edit5"};
    // Four field steps, at least one picture step and the description make six. Stopping here on a
    // shorter log keeps the iterators and the index below within bounds.
    ASSERT_GE(window.log.size(), 6u);
    EXPECT_EQ(Steps(window.log.begin(), window.log.begin() + 4), editable);
    // DrawGraph comes next: it shows the picture first, and the description follows the drawing.
    EXPECT_EQ(window.log[4], "picture Show");
    EXPECT_EQ(window.log.back(), "Describe");
    EXPECT_EQ(window.WindowSteps(),
              (Steps{editable[0], editable[1], editable[2], editable[3], "Describe"}));
    EXPECT_EQ(window.readOnly, (std::array<bool, 4>{}));
    EXPECT_EQ(index, 1);
    ASSERT_EQ(commands.Graphs().size(), 1u);
    EXPECT_EQ(commands.Graphs()[0].color, core::colors::Black);
}

// The drawing itself is DrawGraph's, step for step: the same operations on the same picture.
TEST_F(CommandsOnAFakeWindow, DrawHandsTheFieldsTextsToDrawGraph)
{
    // The blank before the 4 shows that the text reaches DrawGraph as typed, since the same " 4"
    // is handed to the reference drawing below.
    window.texts = {"1.5", "0.7", "-0.25", " 4"};
    index = 3;
    commands.Draw();

    // A second window whose picture is drawn on directly. DrawGraph receives just the canvas, so
    // this log holds picture entries alone and can be compared with the filtered log of the first
    // window.
    FakeWindow reference;
    std::int32_t referenceIndex = 3;
    // The reader takes T, fi, a, tmax, while `texts` holds a, T, fi, tmax, so "1.5" moves from
    // first place to third.
    const auto read = core::ReadPlotParameters("0.7", "-0.25", "1.5", " 4");
    // The reader can also return something other than parameters. Stopping here keeps std::get
    // below from throwing and hiding the real cause.
    ASSERT_TRUE(std::holds_alternative<core::TPlotParameters>(read));
    core::DrawGraph(reference.picture, std::get<core::TPlotParameters>(read), " 4", referenceIndex);

    std::vector<std::string> drawn;
    for (const std::string &entry : window.log)
        if (entry.rfind("picture ", 0) == 0)
            drawn.push_back(entry);
    EXPECT_EQ(drawn, reference.log);
    EXPECT_EQ(index, referenceIndex);
}

// One input that Draw must refuse: the four texts, the field that gets the focus and the message
// that follows.
struct WrongInputCase {
    const char *name;
    std::array<std::string, 4> texts; // Edit1, Edit2, Edit3, Edit5
    InputField field;
    const char *message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// instead of the bytes of the struct. The other PrintTo functions here do the same for their
// types.
void PrintTo(const WrongInputCase &c, std::ostream *os) { *os << c.name; }

class FakeWrongInput : public CommandsOnAFakeWindow,
                       public testing::WithParamInterface<WrongInputCase> {};

TEST_P(FakeWrongInput, FocusesTheFieldThenShowsItsMessageAndDrawsNothing)
{
    const WrongInputCase &c = GetParam();
    window.texts = c.texts;
    window.readOnly = {true, false, true, true};
    // A value other than 0 tells an index left alone from one that was reset.
    index = 5;

    commands.Draw();

    // The whole log is compared, so the absence of a picture entry or "Describe" is checked too.
    // The fields have already been made editable when the input is refused, which lets the user
    // correct the one in focus.
    EXPECT_EQ(window.log,
              (Steps{"Editable Edit1", "Editable Edit2", "Editable Edit3", "Editable Edit5",
                     "Focus " + Name(c.field), std::string("Message ") + c.message}));
    EXPECT_EQ(index, 5);
    EXPECT_TRUE(commands.Graphs().empty());
    EXPECT_EQ(window.texts, c.texts);
}

// The rows fix the order in which fields are checked: T, fi, a, tmax. Each of the first three also
// leaves a later field wrong. In the first, T is "x", fi is empty and a is "0", yet Edit2 gets the
// focus; with T corrected to "3" in the second, Edit3 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeWrongInput,
    testing::Values(
        WrongInputCase{
            "TBeforeEverything", {"0", "x", "", "0"}, InputField::Edit2, "Chybně zadaný údaj T"},
        WrongInputCase{
            "FiBeforeA", {"0", "3", "", "5"}, InputField::Edit3, "Chybně zadaný údaj fi"},
        WrongInputCase{
            "ABeforeTmax", {"0.99", "3", "1", "0"}, InputField::Edit1, "Chybně zadaný údaj a"},
        WrongInputCase{
            "Tmax", {"2.5", "3", "1", "-5"}, InputField::Edit5, "Chybně zadaný údaj tmax"}),
    [](const testing::TestParamInfo<WrongInputCase> &c) { return std::string(c.param.name); });

// Some texts make the reading throw a FloatFault instead of giving a message. The exception leaves
// Draw after the fields were unlocked, with no focus change, no picture step and no colour taken.
TEST_F(CommandsOnAFakeWindow, AFaultInReadingStopsTheDrawBeforeThePicture)
{
    window.texts[Slot(InputField::Edit2)] = "1e-4940";
    EXPECT_THROW(commands.Draw(), core::FloatFault);
    EXPECT_EQ(window.log,
              (Steps{"Editable Edit1", "Editable Edit2", "Editable Edit3", "Editable Edit5"}));
    EXPECT_EQ(index, 0);
}

// ---------------------------------------------------------------------------------------------
// New period, new phase

struct NewInputCase {
    const char *name;
    // A pointer to member function, so one test body can run both commands.
    void (core::MainWindowCommands::*command)();
    Steps steps;
    std::array<bool, 4> readOnlyAfter; // Edit1, Edit2, Edit3, Edit5
};

void PrintTo(const NewInputCase &c, std::ostream *os) { *os << c.name; }

class FakeNewInput : public CommandsOnAFakeWindow,
                     public testing::WithParamInterface<NewInputCase> {};

TEST_P(FakeNewInput, LocksTheOtherFieldsEmptiesItsOwnFocusesItAndAdvancesTheColour)
{
    const NewInputCase &c = GetParam();
    // Starting at 4 and ending at 5 shows that a new input takes the next colour without a
    // drawing.
    index = 4;
    (commands.*c.command)();
    // The picture does not change, nor does its description.
    EXPECT_EQ(window.log, c.steps);
    EXPECT_EQ(window.readOnly, c.readOnlyAfter);
    EXPECT_EQ(index, 5);
}

// Neither list has an "Editable" step: the command's own field stays editable because the fresh
// window started that way. The order is part of the expectation, with the field emptied between
// the second and third lock and focused last.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeNewInput,
    testing::Values(NewInputCase{"NewPeriod",
                                 &core::MainWindowCommands::NewPeriod,
                                 {"ReadOnly Edit1", "ReadOnly Edit3", "SetText Edit2 \"\"",
                                  "ReadOnly Edit5", "Focus Edit2"},
                                 {true, false, true, true}},
                    NewInputCase{"NewPhase",
                                 &core::MainWindowCommands::NewPhase,
                                 {"ReadOnly Edit1", "ReadOnly Edit2", "SetText Edit3 \"\"",
                                  "ReadOnly Edit5", "Focus Edit3"},
                                 {true, true, false, true}}),
    [](const testing::TestParamInfo<NewInputCase> &c) { return std::string(c.param.name); });

// Incrementing the largest signed 32-bit value is undefined behaviour in C++, so a plain ++ on the
// index could not be relied on to give the smallest value that is expected here.
TEST_F(CommandsOnAFakeWindow, TheColourIndexWrapsAtTheTopOfItsRange)
{
    index = std::numeric_limits<std::int32_t>::max();
    commands.NewPhase();
    EXPECT_EQ(index, std::numeric_limits<std::int32_t>::min());
}

// ---------------------------------------------------------------------------------------------
// Erase

struct EraseCase {
    const char *name;
    core::WindowSize outer;
    int pictureWidth, pictureHeight;
    // The exact log entry of the white fill, with the corners as left, top, right, bottom.
    const char *fill;
};

void PrintTo(const EraseCase &c, std::ostream *os) { *os << c.name; }

class FakeErase : public CommandsOnAFakeWindow, public testing::WithParamInterface<EraseCase> {};

TEST_P(FakeErase, WhitensHidesEmptiesFocusesAndResetsTheColour)
{
    const EraseCase &c = GetParam();
    window.outer = c.outer;
    window.picture.width = c.pictureWidth;
    window.picture.height = c.pictureHeight;
    // The locks NewPeriod leaves behind, set by hand so that the last check can see whether Erase
    // touches them.
    window.readOnly = {true, false, true, true};
    index = 7;

    commands.Erase();

    // The picture is whitened before it is hidden, and the description comes last. The focus goes
    // to Edit1 once the four fields are empty.
    EXPECT_EQ(window.log,
              (Steps{"picture Pen 000000", "picture Brush FFFFFF", c.fill, "picture Hide",
                     "SetText Edit1 \"\"", "SetText Edit2 \"\"", "SetText Edit3 \"\"",
                     "SetText Edit5 \"\"", "Focus Edit1", "Describe"}));
    EXPECT_EQ(index, 0);
    // The locks of a new input stay until the next draw.
    EXPECT_EQ(window.readOnly, (std::array<bool, 4>{true, false, true, true}));
}

// The rows fit a fill as large as the larger of window and picture on each side. As laid out, 797
// x 566 exceeds 625 x 433; at scale 2 the picture's 1250 x 866 is larger; with the window at 300 x
// 200 the picture's 625 x 433 is used again.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeErase,
    testing::Values(
        EraseCase{"AsLaidOut", {797, 566}, 625, 433, "picture FillRect 0 0 797 566"},
        EraseCase{"ScreenAtScale2", {797, 566}, 1250, 866, "picture FillRect 0 0 1250 866"},
        EraseCase{"WindowMadeSmall", {300, 200}, 625, 433, "picture FillRect 0 0 625 433"}),
    [](const testing::TestParamInfo<EraseCase> &c) { return std::string(c.param.name); });

// ---------------------------------------------------------------------------------------------
// End and the close question

TEST_F(CommandsOnAFakeWindow, EndAsksTheWindowToCloseAndNothingElse)
{
    // End does not put the question itself. It sends the request to the window, and CloseQuery,
    // tested below, is what asks.
    commands.End();
    EXPECT_EQ(window.log, Steps{"RequestClose"});
}

struct CloseCase {
    const char *name;
    CloseAnswer answer;
    bool mayClose;
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class FakeCloseQuery : public CommandsOnAFakeWindow,
                       public testing::WithParamInterface<CloseCase> {};

TEST_P(FakeCloseQuery, AsksTheQuestionAndOnlyYesLetsTheWindowClose)
{
    window.answer = GetParam().answer;
    EXPECT_EQ(commands.CloseQuery(), GetParam().mayClose);
    EXPECT_EQ(window.log, Steps{"Ask Opravdu chcete skončit?"});
}

// Dismissing the dialog is a separate answer from No but must have the same result, so that
// closing the question box never ends the program.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeCloseQuery,
    testing::Values(CloseCase{"Yes", CloseAnswer::Yes, true},
                    CloseCase{"No", CloseAnswer::No, false},
                    CloseCase{"DialogClosedByItsCloseBox", CloseAnswer::Dismissed, false}),
    [](const testing::TestParamInfo<CloseCase> &c) { return std::string(c.param.name); });

// ---------------------------------------------------------------------------------------------
// What the picture's description says

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(CommandsOnAFakeWindow, TheDescriptionListsEveryGraphSinceTheLastErase)
{
    // Asks for the description before anything is drawn. The fake's own string starts empty, so
    // without this call there would be no text to compare with the one after Erase.
    commands.DescribePicture();
    // A copy, because the next drawing overwrites `window.description`.
    const std::string empty = window.description;
    EXPECT_TRUE(Contains(empty, "prázdný")) << empty;

    commands.Draw();
    // The first Draw moved the index from 0 to 1 and this call moves it to 2, so the second curve
    // takes the third colour. It also empties Edit2, which is why T is typed again before drawing.
    commands.NewPeriod();
    window.texts[Slot(InputField::Edit2)] = "1.5";
    commands.Draw();

    const std::string two = window.description;
    EXPECT_TRUE(Contains(two, "Počet grafů: 2.")) << two;
    EXPECT_TRUE(Contains(two, "Graf 1: barva černá, a = 2.5 j, T = 3 s, fi = 1 (v násobcích pi), "
                              "tmax = 5 s."))
        << two;
    // The new period advanced the colour: the second graph is green.
    EXPECT_TRUE(Contains(two, "Graf 2: barva zelená, a = 2.5 j, T = 1.5 s, fi = 1 (v násobcích "
                              "pi), tmax = 5 s."))
        << two;
    EXPECT_FALSE(Contains(two, "prázdný")) << two;
    EXPECT_EQ(two, core::PictureDescription(commands.Graphs()));

    commands.Erase();
    EXPECT_EQ(window.description, empty);
    EXPECT_TRUE(commands.Graphs().empty());
}

// A lesson's picture holds more graphs than anyone can tell apart: the description gives the last
// nine in full, under their own numbers, and says how many came before them.
TEST_F(CommandsOnAFakeWindow, TheDescriptionGivesTheLastNineGraphsAndCountsTheEarlierOnes)
{
    struct Row {
        int drawings;
        const char *earlier; // the sentence about the earlier graphs, "" for none
    };
    // The rows cover the three Czech forms for the number of earlier graphs, which is the number
    // of drawings less nine. Ten drawings leave 1 and need the singular; 11 and 13 leave 2 and 4
    // and need the form for a few; 14 and 30 leave 5 and 21 and need the form for many.
    const Row rows[] = {
        {1, ""},
        {9, ""},
        {10, " První graf není popsán jednotlivě; následuje popis posledních devíti."},
        {11, " První 2 grafy nejsou popsány jednotlivě; následuje popis posledních devíti."},
        {13, " První 4 grafy nejsou popsány jednotlivě; následuje popis posledních devíti."},
        {14, " Prvních 5 grafů není popsáno jednotlivě; následuje popis posledních devíti."},
        {30, " Prvních 21 grafů není popsáno jednotlivě; následuje popis posledních devíti."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.drawings);
        // Clears the graphs of the previous row and puts the colour index back to 0, so numbering
        // and colours start afresh. It also empties the fields, so the texts must be set again
        // after it, not before.
        commands.Erase();
        window.texts = {"2.5", "3", "1", "5"};
        for (int n = 1; n <= row.drawings; ++n) {
            window.texts[Slot(InputField::Edit2)] = std::to_string(n); // T = n: each its own
            commands.Draw();
        }
        const std::string &text = window.description;
        const std::string count = "Počet grafů: " + std::to_string(row.drawings) + ".";
        // If the count were missing, find would return npos and the offset computed from it below
        // would be meaningless.
        ASSERT_TRUE(Contains(text, count)) << text;
        const std::size_t afterCount = text.find(count) + count.size();
        // The number of the first graph described in full: 1 for up to nine drawings, 2 for 10 and
        // 22 for 30.
        const int first = std::max(1, row.drawings - 8);
        // The count, the sentence about the earlier graphs, then graph `first` and on.
        const std::string next = std::string(row.earlier) + " Graf " + std::to_string(first) + ":";
        // Comparing the text right after the count, and not searching for it, also proves that
        // nothing stands between the parts. For the rows with "" it shows that no sentence about
        // earlier graphs appears.
        EXPECT_EQ(text.substr(afterCount, next.size()), next) << text;
        for (int n = 1; n <= row.drawings; ++n) {
            // The colon after the number keeps "Graf 1: " from matching inside "Graf 11: ".
            const std::string sentence = "Graf " + std::to_string(n) + ": ";
            EXPECT_EQ(Contains(text, sentence), n >= first) << n;
            if (n >= first) {
                // Drawing n takes colour index n - 1, because the index starts at 0 after Erase
                // and nothing but Draw advances it in this loop.
                EXPECT_TRUE(Contains(text, sentence + "barva " +
                                               core::ColorName(core::GraphColors(n - 1)) +
                                               ", a = 2.5 j, T = " + std::to_string(n) + " s,"))
                    << text;
            }
        }
        EXPECT_EQ(text, commands.Description());
        // GraphCount goes on counting while Graphs keeps no more than nine entries, so after the
        // tenth drawing the list's size no longer tells how many curves are on the picture.
        EXPECT_EQ(commands.GraphCount(), static_cast<std::size_t>(row.drawings));
        EXPECT_EQ(commands.Graphs().size(), std::min<std::size_t>(9, std::size_t(row.drawings)));
    }
}

// The same sentences from the list of graphs, whatever its length.
TEST(PictureDescription, OfAListGivesItsLastNine)
{
    // The colours are left at their default, which the expected sentences name as black. T is set
    // to the graph's own number, so a sentence paired with the wrong graph would show.
    std::vector<core::DrawnGraph> graphs(12);
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        graphs[i].a = "2.5";
        graphs[i].T = std::to_string(i + 1);
        graphs[i].fi = "1";
        graphs[i].tmax = "5";
    }
    const std::string text = core::PictureDescription(graphs);
    EXPECT_TRUE(Contains(text, "Počet grafů: 12. První 3 grafy nejsou popsány jednotlivě;"))
        << text;
    EXPECT_FALSE(Contains(text, "Graf 3:")) << text;
    EXPECT_TRUE(Contains(text, "Graf 4: barva černá, a = 2.5 j, T = 4 s,")) << text;
    EXPECT_TRUE(Contains(text, "Graf 12: barva černá, a = 2.5 j, T = 12 s,")) << text;
    // The overload with a count takes a list already cut to the last nine. Skipping three of
    // twelve gives graphs 4 to 12, and both calls must produce the same text.
    EXPECT_EQ(text, core::PictureDescription(12, {graphs.begin() + 3, graphs.end()}));
}

// However many graphs are drawn, the description stays as long as that of nine (and the count).
TEST_F(CommandsOnAFakeWindow, TheDescriptionStaysShortOverThousandsOfDrawings)
{
    std::size_t longest = 0;
    for (int n = 1; n <= 5000; ++n) {
        commands.Draw();
        // Keeps the log from piling up the steps of 5000 drawings, since this test looks at the
        // description alone.
        window.log.clear();
        if (n == 20)
            longest = window.description.size();
        // Only the numbers grow: the count, the earlier ones' count and the nine graphs' numbers,
        // two digits each from 20 to 5000.
        if (n > 20) {
            // At 20 drawings the text has eleven two-digit numbers: the count 20, the earlier 11
            // and graphs 12 to 20. At 5000 each has four digits, so the text may grow by 11 * 2 =
            // 22 bytes.
            ASSERT_LE(window.description.size(), longest + 11 * 2) << n;
        }
    }
    EXPECT_LT(longest, 1500u);
    EXPECT_EQ(commands.GraphCount(), 5000u);
    EXPECT_EQ(commands.Graphs().size(), 9u);
    EXPECT_TRUE(Contains(window.description, "Počet grafů: 5000. Prvních 4991 grafů není popsáno"))
        << window.description;
    EXPECT_TRUE(Contains(window.description, "Graf 5000: barva černá")) << window.description;
}

// What a screen reader announces about one graph is that graph's sentence of the description.
TEST_F(CommandsOnAFakeWindow, EachGraphHasItsOwnSentenceOfTheDescription)
{
    commands.Draw();
    // Moves the colour index from 1 to 2, which makes the second curve green, and empties Edit3,
    // so fi is set again below.
    commands.NewPhase();
    window.texts[Slot(InputField::Edit3)] = "0.5";
    commands.Draw();
    const std::vector<core::DrawnGraph> &graphs = commands.Graphs();
    ASSERT_EQ(graphs.size(), 2u);
    const std::string first = core::GraphDescription(graphs[0], 1);
    const std::string second = core::GraphDescription(graphs[1], 2);
    EXPECT_EQ(second, "Graf 2: barva zelená, a = 2.5 j, T = 3 s, fi = 0.5 (v násobcích pi), "
                      "tmax = 5 s.");
    const std::string tail = " " + first + " " + second;
    // Guards the subtraction below: with unsigned sizes, a description shorter than the tail would
    // wrap round to a huge offset and make substr throw.
    ASSERT_GE(window.description.size(), tail.size());
    EXPECT_EQ(window.description.substr(window.description.size() - tail.size()), tail);
}

TEST_F(CommandsOnAFakeWindow, TheDescriptionGivesTheTextsAsTyped)
{
    // Spellings that a conversion to numbers and back would lose: a trailing zero, a bare decimal
    // point, a leading blank and an exponent. The two blanks expected in "fi =  1" are the
    // sentence's own and the typed one.
    window.texts = {"2.50", "3.", " 1", "5e0"};
    commands.Draw();
    EXPECT_TRUE(Contains(window.description, "a = 2.50 j, T = 3. s, fi =  1 (v násobcích pi), "
                                             "tmax = 5e0 s."))
        << window.description;
}

TEST_F(CommandsOnAFakeWindow, TheDescriptionShortensVeryLongTexts)
{
    // "2." and 99998 fives make 100000 characters. The first 32 are shown, which is "2." and 30
    // fives, followed by the total.
    window.texts = {"2." + std::string(99998, '5'), "3", "1", "5"};
    commands.Draw();
    EXPECT_TRUE(Contains(window.description,
                         "a = 2." + std::string(30, '5') + "… (celkem 100000 znaků) j, T = 3 s"))
        << window.description;
    EXPECT_LT(window.description.size(), 1000u);
}

TEST(AsTypedForDescription, CutsLongTextsAtACharactersStart)
{
    struct Row {
        std::string text;
        std::string shown;
    };
    // The cut is measured in bytes but the total in characters. 31 ones and three "ř" are 37 bytes
    // and 34 characters: the first "ř" would end at byte 33, so just the ones are shown. With 30
    // ones it ends exactly at byte 32 and stays.
    const Row rows[] = {
        {"2.5", "2.5"},
        {std::string(32, '9'), std::string(32, '9')},
        {std::string(33, '9'), std::string(32, '9') + "… (celkem 33 znaků)"},
        // "ř" is two bytes; the one that would straddle byte 32 is left out whole.
        {std::string(31, '1') + "řřř", std::string(31, '1') + "… (celkem 34 znaků)"},
        {std::string(30, '1') + "řřř", std::string(30, '1') + "ř… (celkem 33 znaků)"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(core::AsTypedForDescription(row.text), row.shown) << row.text;
}

// Texts whose drawing throws part of the way, and whether the curve is expected in the list of
// graphs afterwards.
struct FaultCase {
    const char *name;
    std::array<std::string, 4> texts;
    bool listed; // the curve's colour had been taken when the fault came
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class FakeDescriptionAfterAFault : public CommandsOnAFakeWindow,
                                   public testing::WithParamInterface<FaultCase> {};

TEST_P(FakeDescriptionAfterAFault, IsKeptCurrentAndSaysTheDrawingWasInterrupted)
{
    const FaultCase &c = GetParam();
    // A good drawing first, so the list already holds one graph and the fault must leave that one
    // in place.
    commands.Draw();
    window.texts = c.texts;
    EXPECT_THROW(commands.Draw(), core::FloatFault);
    // Draw must set the description on the way out even when it throws, or the text would no
    // longer match the list of graphs.
    EXPECT_EQ(window.log.back(), "Describe");
    EXPECT_EQ(commands.Graphs().size(), c.listed ? 2u : 1u);
    EXPECT_EQ(Contains(window.description, "přerušila chyba"), c.listed) << window.description;
    EXPECT_EQ(window.description, core::PictureDescription(commands.Graphs()));
    // A later drawing's description goes on from there.
    window.texts = {"2.5", "3", "1", "5"};
    commands.Draw();
    EXPECT_EQ(window.description, core::PictureDescription(commands.Graphs()));
}

// The two rows fault on either side of the moment the curve is listed. The large amplitude stops
// the drawing earlier, so one graph remains and no interruption is mentioned; the long time axis
// stops it later, so two are listed and the text says so.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeDescriptionAfterAFault,
    testing::Values(FaultCase{"AmplitudeTooLargeToLabel", {"8e18", "3", "1", "5"}, false},
                    FaultCase{"TimeAxisBeyondTheGrid", {"2.5", "3", "1", "1e30"}, true}),
    [](const testing::TestParamInfo<FaultCase> &c) { return std::string(c.param.name); });

TEST(ColorNames, EveryGraphColourHasItsCzechName)
{
    // In the order of the colour index, so names[2] is the green that a second curve gets after
    // NewPeriod or NewPhase. The loop's 9 must match the number of names.
    const char *const names[] = {"černá", "červená", "zelená",    "modrá",    "žlutá",
                                 "šedá",  "fialová", "kaštanová", "purpurová"};
    for (std::int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(core::ColorName(core::GraphColors(i)), names[i]) << i;
}

// The stop box says an arithmetic fault in the platform's English by its kind, and any other
// exception in its own words, each with a full stop.
TEST(StopBoxText, SaysAFaultByItsKindAndAnyOtherExceptionInItsOwnWords)
{
    EXPECT_EQ(core::StopBoxText(core::FloatFault(core::FloatFault::Kind::Overflow)),
              "Floating point overflow.");
    EXPECT_EQ(core::StopBoxText(core::FloatFault(core::FloatFault::Kind::ZeroDivide)),
              "Floating point division by zero.");
    EXPECT_EQ(core::StopBoxText(core::FloatFault(core::FloatFault::Kind::Invalid)),
              "Invalid floating point operation.");
    EXPECT_EQ(core::StopBoxText(std::runtime_error("Out of memory")), "Out of memory.");
}

} // namespace
