// Drawing the picture again at another screen ratio: the raster made anew at the new size and
// every drawing since the last Mazání done again, in order. The result is, pixel for pixel, the
// picture of a fresh start at that ratio that ran the same commands; nothing is reported again and
// the colour index stays.

#include "core/commands.h"
#include "core/numbers.h"
#include "core/raster.h"
#include "tests/support/plot_inputs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using core::InputField;

using testing_support::Screen;
constexpr Screen kOne{1.0, 625, 433};
constexpr Screen kOneAndAQuarter{1.25, 781, 542};
constexpr Screen kOneAndAHalf{1.5, 938, 650};
constexpr Screen kOneAndThreeQuarters{1.75, 1094, 758};
constexpr Screen kTwo{2.0, 1250, 866};
constexpr Screen kNinetyPercent{0.9, 563, 390};

// Glyphs of a fixed shape that differ from character to character, scaled to the font: each
// character 0.55 em wide, its cell 1.15 em high, its ink the bits of its code in a column of
// stripes.
int BlockText(const core::TextRun &run)
{
    const double em = run.points * run.dpi / 72.0;
    const int advance = static_cast<int>(0.55 * em + 0.5);
    const int height = static_cast<int>(1.15 * em + 0.5);
    int x = run.x;
    for (const char c : run.text) {
        for (int dy = 0; dy < height; ++dy)
            for (int dx = 0; dx < advance; ++dx) {
                const int px = x + dx, py = run.y + dy;
                if (px < 0 || py < 0 || px >= run.width || py >= run.height)
                    continue;
                const int bit = dy * 8 / height;
                const bool ink = dx > 0 && dx < advance - 1 &&
                                 ((static_cast<unsigned char>(c) >> bit) & 1u) != 0;
                run.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(run.width) +
                           static_cast<std::size_t>(px)] =
                    core::PixelOf(ink ? run.fontColor : run.brushColor);
            }
        x += advance;
    }
    return x - run.x;
}

// The system's window-text colour of the first labels: other than black, so that the labels of a
// run's first drawing show it.
constexpr core::Color kWindowText = 0x203040;

// A window whose picture is a raster on a screen that can change its ratio.
class Window : public core::MainWindow {
public:
    explicit Window(Screen s) : screen(s) {}

    Screen screen;
    std::array<std::string, 4> texts{"2.5", "3", "1", "5"};
    std::string description;
    int reports = 0; // messages, descriptions and everything else said to the user
    core::Raster raster{
        [this] {
            return core::RasterGeometry{screen.width, screen.height, 96 * screen.r, screen.r};
        },
        kWindowText, BlockText};

    static std::size_t Slot(InputField f) { return static_cast<std::size_t>(f); }
    std::string FieldText(InputField f) const override { return texts[Slot(f)]; }
    void SetFieldText(InputField f, const std::string &text) override { texts[Slot(f)] = text; }
    void SetFieldReadOnly(InputField, bool) override {}
    void FocusField(InputField) override {}
    void ShowMessage(const std::string &) override { ++reports; }
    core::CloseAnswer AskCloseQuestion(const std::string &) override
    {
        ++reports;
        return core::CloseAnswer::No;
    }
    core::Canvas &Picture() override { return raster; }
    core::WindowSize OuterSize() const override { return {797, 566}; }
    void RequestClose() override { ++reports; }
    std::string DecimalSeparator() const override { return decimal; }
    void SetPictureDescription(const std::string &text) override
    {
        description = text;
        ++reports;
    }
    std::string decimal = ".";
};

// One step of a lesson: a command with the fields' texts it finds (a, T, fi, tmax).
struct Step {
    enum Kind { Draw, NewPeriod, NewPhase, Erase } kind;
    const char *a = "2.5", *T = "3", *fi = "1", *tmax = "5";
};

struct Session {
    explicit Session(Screen s) : window(s) {}
    Window window;
    std::int32_t index = 0;
    core::MainWindowCommands commands{window, index};

    void Do(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            window.texts = {step.a, step.T, step.fi, step.tmax};
            try {
                switch (step.kind) {
                case Step::Draw: commands.Draw(); break;
                case Step::NewPeriod: commands.NewPeriod(); break;
                case Step::NewPhase: commands.NewPhase(); break;
                case Step::Erase: commands.Erase(); break;
                }
            } catch (const core::FloatFault &) {
                // the stop box's; what was drawn stays
            }
        }
    }
};

std::vector<core::Pixel> PixelsOf(const core::Raster &r)
{
    if (!r.hasRaster())
        return {};
    return std::vector<core::Pixel>(
        r.pixels(), r.pixels() + static_cast<std::ptrdiff_t>(r.Width()) * r.Height());
}

// Where two rasters differ first, as text; empty when they are the same.
std::string Difference(const core::Raster &got, const core::Raster &want)
{
    if (got.hasRaster() != want.hasRaster())
        return "one raster exists, the other not";
    if (!got.hasRaster())
        return "";
    if (got.Width() != want.Width() || got.Height() != want.Height())
        return "sizes " + std::to_string(got.Width()) + "x" + std::to_string(got.Height()) +
               " and " + std::to_string(want.Width()) + "x" + std::to_string(want.Height());
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    if (got.visible() != want.visible())
        return "visibility";
    return "";
}

struct Lesson {
    const char *name;
    std::vector<Step> steps;
};

std::vector<Lesson> Lessons()
{
    using S = Step;
    return {
        {"two graphs", {{S::Draw}, {S::Draw, "2.5", "2"}}},
        {"new period and phase, faults at the labels and at the grid",
         {{S::Draw},
          {S::NewPeriod},
          {S::Draw, "2.5", "1.5"},
          {S::NewPhase},
          {S::Draw, "2.5", "1.5", "0.5"},
          {S::Draw, "8e18"},                  // stops after four labels
          {S::Draw, "2.5", "3", "1", "1e19"}, // stops at the vertical grid, after the curve
          {S::Draw, "1", "0.7", "-0.25", " 4"}}},
        {"erased, then two graphs", {{S::Draw}, {S::Erase}, {S::Draw, "1"}, {S::Draw, "7"}}},
        // The labels of a run's first drawing are in the window-text colour; a drawing that
        // stopped at its labels leaves it so for the first drawing after Mazání.
        {"a fault at the first labels, erased, drawn",
         {{S::Draw, "8e18"}, {S::Erase}, {S::Draw}, {S::Draw, "3", "2"}}},
        {"a first drawing never erased", {{S::Draw, "8e18"}, {S::Draw}}},
        {"twelve colours",
         {{S::Draw},
          {S::Draw, "2"},
          {S::Draw, "1.5"},
          {S::Draw, "1"},
          {S::Draw, "0.5"},
          {S::NewPeriod},
          {S::Draw, "2.5", "2"},
          {S::Draw, "2.5", "4"},
          {S::Draw, "2.5", "5"},
          {S::Draw, "2.5", "6"},
          {S::Draw, "2.5", "7"},
          {S::Draw, "2.5", "8"}}},
        {"large ranges in exponent form", {{S::Draw, "5e18", "3", "1", "1e18"}, {S::Draw}}},
    };
}

TEST(Redraw, EqualsAFreshStartAtTheNewRatio)
{
    const std::pair<Screen, Screen> changes[] = {
        {kOne, kTwo},
        {kOne, kOneAndAQuarter},
        {kTwo, kOne},
        {kOneAndAHalf, kOneAndThreeQuarters},
        {kOneAndAQuarter, kNinetyPercent},
    };
    for (const Lesson &lesson : Lessons()) {
        for (const auto &[from, to] : changes) {
            SCOPED_TRACE(std::string(lesson.name) + ", ratio " + std::to_string(from.r) + " to " +
                         std::to_string(to.r));
            Session run(from);
            run.Do(lesson.steps);
            const std::int32_t index = run.index;
            const std::string description = run.window.description;
            const int reports = run.window.reports;

            run.window.screen = to;
            run.commands.Redraw(run.window.raster);

            Session fresh(to);
            fresh.Do(lesson.steps);
            EXPECT_EQ(Difference(run.window.raster, fresh.window.raster), "");
            EXPECT_EQ(run.index, index);
            EXPECT_EQ(run.window.description, description);
            EXPECT_EQ(run.window.reports, reports);

            // And back again: the same as at the start.
            run.window.screen = from;
            run.commands.Redraw(run.window.raster);
            Session again(from);
            again.Do(lesson.steps);
            EXPECT_EQ(Difference(run.window.raster, again.window.raster), "");
        }
    }
}

// The drawing goes on as before after a redraw: the next graph takes the next colour over the
// graphs drawn again, as on a fresh start that drew them all at that ratio.
TEST(Redraw, TheNextDrawingFollowsOnAsAfterAFreshStart)
{
    const std::vector<Step> before = {{Step::Draw}, {Step::Draw, "2.5", "2"}};
    const std::vector<Step> after = {{Step::NewPhase}, {Step::Draw, "2.5", "2", "0"}};
    Session run(kOne);
    run.Do(before);
    run.window.screen = kOneAndAHalf;
    run.commands.Redraw(run.window.raster);
    run.Do(after);
    Session fresh(kOneAndAHalf);
    fresh.Do(before);
    fresh.Do(after);
    EXPECT_EQ(Difference(run.window.raster, fresh.window.raster), "");
    EXPECT_EQ(run.index, fresh.index);
    EXPECT_EQ(run.window.description, fresh.window.description);
}

// After Mazání with nothing drawn since, the redrawn picture is white and stays hidden; before
// the first drawing no raster is made.
TEST(Redraw, KeepsAnErasedPictureHiddenAndMakesNoRasterBeforeTheFirstUse)
{
    Session untouched(kOne);
    untouched.window.screen = kTwo;
    untouched.commands.Redraw(untouched.window.raster);
    EXPECT_FALSE(untouched.window.raster.hasRaster());

    Session run(kOne);
    run.Do({{Step::Draw}, {Step::Draw, "2.5", "2"}, {Step::Erase}});
    run.window.screen = kTwo;
    run.commands.Redraw(run.window.raster);
    ASSERT_TRUE(run.window.raster.hasRaster());
    EXPECT_FALSE(run.window.raster.visible());
    EXPECT_EQ(run.window.raster.Width(), 1250);
    EXPECT_EQ(run.window.raster.Height(), 866);
    for (const core::Pixel p : PixelsOf(run.window.raster))
        ASSERT_EQ(p, core::PixelOf(core::colors::White));
}

// Each drawing is drawn again with the decimal separator it had when it was drawn, not with the
// one the window has at the redraw. (The y labels in exponent form show only where no grid row
// covers them: tmax = 1e19 stops the drawing before the grid.)
TEST(Redraw, KeepsEachDrawingsDecimalSeparator)
{
    const Step large{Step::Draw, "5.1e18", "3", "1", "1e19"}; // labels "6,12E18" and "-6,12E18"
    Session run(kOne);
    run.Do({{Step::Draw}});
    run.window.decimal = ",";
    run.Do({large});
    run.window.decimal = ".";
    run.window.screen = kTwo;
    run.commands.Redraw(run.window.raster);

    Session fresh(kTwo);
    fresh.Do({{Step::Draw}});
    fresh.window.decimal = ",";
    fresh.Do({large});
    EXPECT_EQ(Difference(run.window.raster, fresh.window.raster), "");

    Session allDots(kTwo);
    allDots.Do({{Step::Draw}, large});
    EXPECT_NE(Difference(run.window.raster, allDots.window.raster), "")
        << "the separator shows in the labels";
}

} // namespace
