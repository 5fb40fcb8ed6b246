// The main window's trace mode: the graphs drawn whole since the last Mazání, moved through by the
// keys of the windows' description, with the point's text, its tone and the graph's sound; the
// cursor on the same graph at the same time after the picture is drawn again at another scale.

#include "core/trace_mode.h"

#include "core/commands.h"
#include "core/forms.h"
#include "core/numbers.h"
#include "core/raster.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using core::InputField;
using Outcome = core::TraceSession::Outcome;

// A window whose picture is a raster of 625 x 433 pixels at scale 1, or of another screen.
class Window : public core::MainWindow {
public:
    std::array<std::string, 4> texts{"2.5", "3", "1", "5"};
    int width = 625, height = 433;
    double scale = 1.0;
    core::Raster raster{[this] {
                            return core::RasterGeometry{width, height, 96 * scale, scale};
                        },
                        core::colors::Black};

    static std::size_t Slot(InputField f) { return static_cast<std::size_t>(f); }
    std::string FieldText(InputField f) const override { return texts[Slot(f)]; }
    void SetFieldText(InputField f, const std::string &text) override { texts[Slot(f)] = text; }
    void SetFieldReadOnly(InputField, bool) override {}
    void FocusField(InputField) override {}
    void ShowMessage(const std::string &) override {}
    core::CloseAnswer AskCloseQuestion(const std::string &) override
    {
        return core::CloseAnswer::No;
    }
    core::Canvas &Picture() override { return raster; }
    core::WindowSize OuterSize() const override { return {797, 566}; }
    void RequestClose() override {}
    std::string DecimalSeparator() const override { return "."; }
    void SetPictureDescription(const std::string &) override {}
};

struct Lesson {
    Window window;
    std::int32_t index = 0;
    core::MainWindowCommands commands{window, index};

    // "Kreslení" with these texts (a, T, fi, tmax); a fault ends it as the stop box would.
    void Draw(std::array<std::string, 4> texts)
    {
        window.texts = texts;
        try {
            commands.Draw();
        } catch (const core::FloatFault &) {
        }
    }
    std::optional<core::TraceSession> Trace() const
    {
        return core::TraceSession::Start(commands, window.raster);
    }
};

TEST(TraceMode, IsNotEnteredWithoutAGraphDrawnWhole)
{
    Lesson lesson;
    EXPECT_FALSE(lesson.Trace()); // nothing drawn yet

    lesson.Draw({"8e18", "3", "1", "5"});   // stops at the y labels, before its colour
    lesson.Draw({"2.5", "3", "1", "1e19"}); // stops at the grid, its colour taken
    EXPECT_FALSE(lesson.Trace());

    lesson.Draw({"2.5", "3", "1", "5"});
    ASSERT_TRUE(lesson.Trace());
    lesson.commands.Erase();
    EXPECT_FALSE(lesson.Trace());
}

TEST(TraceMode, EveryKeyOfTheDescriptionDoesOneThingAndOtherKeysNothing)
{
    std::set<std::string_view> keys;
    for (const core::TraceKeyDescription &key : core::Tracing.keys) {
        EXPECT_TRUE(keys.insert(key.key).second) << key.key << " twice";
        ASSERT_TRUE(core::TraceActionOf(key.key)) << key.key;
        EXPECT_EQ(*core::TraceActionOf(key.key), key.action) << key.key;
    }
    EXPECT_EQ(keys.size(), 12u);
    for (const char *other : {"Tab", "Return", "Ctrl+Left", "A", "", "left"})
        EXPECT_FALSE(core::TraceActionOf(other)) << other;

    Lesson lesson;
    lesson.Draw({"2.5", "3", "1", "5"});
    std::optional<core::TraceSession> trace = lesson.Trace();
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->Key("Space"), Outcome::PlayGraph);
    EXPECT_EQ(trace->Key("Esc"), Outcome::Leave);
    EXPECT_EQ(trace->Key("Tab"), Outcome::NotAKey);
    EXPECT_EQ(trace->Key("Home"), Outcome::Unmoved); // it starts at the start
}

TEST(TraceMode, WalksThePointsOfInterestOfTheStartValues)
{
    Lesson lesson;
    lesson.Draw({"2.5", "3", "1", "5"});
    std::optional<core::TraceSession> trace = lesson.Trace();
    ASSERT_TRUE(trace);

    const std::vector<std::string> expected = {
        "Graf 1 (černá): t = 0 s, y = 0 j, začátek, průchod nulou",
        "Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum",
        "Graf 1 (černá): t = 1.5 s, y = 0 j, průchod nulou",
        "Graf 1 (černá): t = 2.25 s, y = 2.5 j, maximum",
        "Graf 1 (černá): t = 3 s, y = 0 j, průchod nulou",
        "Graf 1 (černá): t = 3.75 s, y = -2.5 j, minimum",
        "Graf 1 (černá): t = 4.5 s, y = 0 j, průchod nulou",
    };
    std::vector<std::string> walked = {trace->Text()};
    while (trace->Key("PgDown") == Outcome::Moved && walked.size() < 20)
        walked.push_back(trace->Text());
    ASSERT_GE(walked.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(walked.begin(), walked.begin() + 7), expected);
    EXPECT_EQ(walked.back().rfind("Graf 1 (černá): t = 5 s, ", 0), 0u) << walked.back();
    EXPECT_NE(walked.back().find("konec"), std::string::npos) << walked.back();
    EXPECT_EQ(trace->Key("PgDown"), Outcome::Unmoved);
    EXPECT_EQ(trace->Key("Right"), Outcome::Unmoved);

    // Back, a column at a time, a second at a time, and to the start.
    EXPECT_EQ(trace->Key("Left"), Outcome::Moved);
    EXPECT_EQ(trace->cursor().point().column, 623);
    EXPECT_EQ(trace->Key("Shift+Left"), Outcome::Moved);
    EXPECT_EQ(trace->Text().rfind("Graf 1 (černá): t = 4 s, ", 0), 0u) << trace->Text();
    EXPECT_EQ(trace->Key("Home"), Outcome::Moved);
    EXPECT_EQ(trace->Text(), expected.front());
    EXPECT_EQ(trace->Key("End"), Outcome::Moved);
    EXPECT_EQ(trace->cursor().point().column, 624);
}

TEST(TraceMode, UpAndDownGoToTheGraphsDrawnWholeAtTheSameTime)
{
    Lesson lesson;
    lesson.Draw({"2.5", "3", "1", "5"});    // Graf 1, black
    lesson.Draw({"2.5", "3", "1", "1e19"}); // Graf 2, red, stopped at the grid: not traced
    lesson.commands.NewPeriod();
    lesson.Draw({"2.5", "1.5", "1", "5"}); // Graf 3, blue (the new period took green)
    std::optional<core::TraceSession> trace = lesson.Trace();
    ASSERT_TRUE(trace);
    ASSERT_EQ(trace->cursor().graphs().size(), 2u);
    EXPECT_EQ(trace->cursor().graph().number, 3u);
    EXPECT_EQ(trace->cursor().graph().color, core::colors::Blue);

    EXPECT_EQ(trace->Key("PgDown"), Outcome::Moved); // graph 3's first minimum, t = 0.375
    const core::Float80 t = trace->cursor().point().t;
    EXPECT_EQ(trace->Key("Down"), Outcome::Unmoved); // no graph after the last
    EXPECT_EQ(trace->Key("Up"), Outcome::Moved);
    EXPECT_EQ(trace->cursor().graph().number, 1u);
    EXPECT_TRUE(SameBits(trace->cursor().point().t, t));
    EXPECT_EQ(trace->Text().rfind("Graf 1 (černá): t = 0.375 s, ", 0), 0u) << trace->Text();
    EXPECT_EQ(trace->Key("Up"), Outcome::Unmoved);
}

TEST(TraceMode, AClickStartsOnTheGraphNearestIt)
{
    Lesson lesson;
    lesson.Draw({"2.5", "3", "1", "5"});
    lesson.Draw({"2.5", "1.5", "1", "5"}); // twice as fast, over the first
    // At column 100 (t = 0.66 s) the start values' curve is at row 393, the faster one at 281.
    std::optional<core::TraceSession> trace =
        core::TraceSession::StartAt(lesson.commands, lesson.window.raster, 100, 390);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->cursor().graph().number, 1u);
    EXPECT_EQ(trace->cursor().point().column, 100);
    trace->Click(100, 284);
    EXPECT_EQ(trace->cursor().graph().number, 2u);
}

TEST(TraceMode, FollowsThePictureDrawnAgainAtAnotherScale)
{
    Lesson lesson;
    lesson.Draw({"2.5", "3", "1", "5"});
    lesson.commands.NewPhase();
    lesson.Draw({"2.5", "3", "0.5", "5"});
    std::optional<core::TraceSession> trace = lesson.Trace();
    ASSERT_TRUE(trace);
    ASSERT_EQ(trace->Key("Up"), Outcome::Moved);
    ASSERT_EQ(trace->Key("PgDown"), Outcome::Moved);
    ASSERT_EQ(trace->Key("PgDown"), Outcome::Moved);
    const std::string text = trace->Text();
    EXPECT_EQ(text, "Graf 1 (černá): t = 1.5 s, y = 0 j, průchod nulou");

    lesson.window.width = 1250;
    lesson.window.height = 866;
    lesson.window.scale = 2;
    lesson.commands.Redraw(lesson.window.raster);
    trace->Follow(lesson.commands, lesson.window.raster);
    EXPECT_EQ(trace->cursor().graphIndex(), 0u);
    EXPECT_EQ(trace->Text(), text);
    // On the finer picture: the y axis in column 40, t = 1.5 s of 5 s across its 1209 columns.
    EXPECT_EQ(trace->cursor().point().column, 40 + 363);
    EXPECT_EQ(trace->Key("End"), Outcome::Moved);
    EXPECT_EQ(trace->cursor().point().column, 1249);
}

TEST(TraceMode, SoundsThePointAndTheGraphItIsOn)
{
    Lesson lesson;
    lesson.Draw({"2.5", "3", "1", "5"});
    lesson.Draw({"2.5", "1.5", "1", "5"});
    std::optional<core::TraceSession> trace = lesson.Trace();
    ASSERT_TRUE(trace);
    ASSERT_EQ(trace->Key("PgDown"), Outcome::Moved);

    const core::SoundBuffer tone = trace->PointTone();
    EXPECT_EQ(tone.frames(), static_cast<std::size_t>(core::sound::kPointFrames));
    EXPECT_EQ(core::SoundChecksum(tone),
              core::SoundChecksum(
                  core::PointSound(trace->cursor().graph().trace, trace->cursor().point())));
    const core::SoundBuffer second = trace->GraphSound();
    ASSERT_EQ(trace->Key("Up"), Outcome::Moved);
    const core::SoundBuffer first = trace->GraphSound();
    EXPECT_EQ(core::SoundChecksum(first),
              core::SoundChecksum(core::GraphSound(trace->cursor().graph().trace)));
    EXPECT_NE(core::SoundChecksum(first), core::SoundChecksum(second));
}

} // namespace
