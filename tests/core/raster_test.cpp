#include "core/raster.h"

#include "core/graph.h"
#include "tests/support/plot_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using core::Color;
using core::ColorOf;
using core::PenStyle;
using core::Raster;
using namespace core::colors;

struct Point {
    int x, y;
};

Raster MakeRaster(int w, int h, core::TextPainter text = {}, double dpi = 96)
{
    return Raster([=] { return core::RasterGeometry{w, h, dpi}; }, Black, std::move(text));
}

// The picture as 0xRRGGBB colours, row after row.
std::vector<Color> Colours(const Raster &r)
{
    std::vector<Color> out;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            out.push_back(ColorOf(r.pixel(x, y)));
    return out;
}

std::set<Color> ColoursIn(const Raster &r, int left, int top, int right, int bottom)
{
    std::set<Color> seen;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            seen.insert(ColorOf(r.pixel(x, y)));
    return seen;
}

int Count(const Raster &r, Color c)
{
    const auto all = Colours(r);
    return static_cast<int>(std::count(all.begin(), all.end(), c));
}

TEST(RasterPixels, AreRgbaBytesInMemoryOrderWithAlpha255)
{
    const core::Pixel p = core::PixelOf(0x123456);
    unsigned char bytes[4];
    std::memcpy(bytes, &p, 4);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    EXPECT_EQ(bytes[3], 0xFF);
    for (Color c :
         {Black, White, Red, Green, Blue, Yellow, Gray, Purple, Maroon, Fuchsia, 0xABCDEFu})
        EXPECT_EQ(ColorOf(core::PixelOf(c)), c);
}

TEST(Raster, IsCreatedWhiteByItsFirstUseAtTheSizeItIsGiven)
{
    int asked = 0;
    Raster raster(
        [&] {
            ++asked;
            return core::RasterGeometry{40, 30, 96};
        },
        Black);
    EXPECT_FALSE(raster.hasRaster());
    EXPECT_EQ(raster.pixels(), nullptr);
    EXPECT_EQ(raster.Width(), 40);
    EXPECT_EQ(raster.Height(), 30);
    raster.MoveTo(5, 5); // sets the current point only
    raster.SetPenColor(Red);
    raster.SetBrushColor(Red);
    raster.SetFontSize(12);
    EXPECT_FALSE(raster.hasRaster());
    asked = 0;
    raster.LineTo(5, 5); // draws nothing, but creates the raster
    ASSERT_TRUE(raster.hasRaster());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(raster.Width(), 40);
    EXPECT_EQ(raster.Height(), 30);
    EXPECT_EQ(ColoursIn(raster, 0, 0, 40, 30), std::set<Color>{White});
    // Once created, the raster keeps its size and buffer.
    const core::Pixel *buffer = raster.pixels();
    raster.LineTo(10, 10);
    EXPECT_EQ(raster.pixels(), buffer);
    EXPECT_EQ(asked, 1);
}

TEST(Raster, EveryOperationThatMayDrawCreatesTheRaster)
{
    const struct {
        const char *name;
        void (*op)(Raster &);
    } ops[] = {{"Show", [](Raster &r) { r.Show(); }},
               {"Hide", [](Raster &r) { r.Hide(); }},
               {"LineTo", [](Raster &r) { r.LineTo(3, 3); }},
               {"TextOut", [](Raster &r) { r.TextOut(1, 1, "x"); }},
               {"FillRect", [](Raster &r) { r.FillRect(0, 0, 0, 0); }}};
    for (const auto &o : ops) {
        auto raster = MakeRaster(8, 6);
        o.op(raster);
        EXPECT_TRUE(raster.hasRaster()) << o.name;
    }
}

TEST(Raster, LinesLeaveOutTheirEndPointInEveryDirection)
{
    const struct {
        Point from, to;
    } lines[] = {{{2, 2}, {10, 2}}, {{10, 15}, {3, 15}}, {{12, 3}, {12, 11}},
                 {{7, 17}, {7, 1}}, {{4, 4}, {9, 9}},    {{15, 15}, {10, 10}},
                 {{3, 12}, {8, 7}}, {{16, 2}, {11, 7}},  {{5, 5}, {6, 5}}};
    for (const auto &l : lines) {
        SCOPED_TRACE(std::to_string(l.from.x) + "," + std::to_string(l.from.y) + " to " +
                     std::to_string(l.to.x) + "," + std::to_string(l.to.y));
        auto raster = MakeRaster(20, 20);
        raster.MoveTo(l.from.x, l.from.y);
        raster.LineTo(l.to.x, l.to.y);
        const int sx = (l.to.x > l.from.x) - (l.to.x < l.from.x);
        const int sy = (l.to.y > l.from.y) - (l.to.y < l.from.y);
        int painted = 0;
        for (Point p = l.from; p.x != l.to.x || p.y != l.to.y; p.x += sx, p.y += sy, ++painted)
            EXPECT_EQ(ColorOf(raster.pixel(p.x, p.y)), Black) << p.x << "," << p.y;
        EXPECT_EQ(ColorOf(raster.pixel(l.to.x, l.to.y)), White) << "the end point";
        EXPECT_EQ(Count(raster, Black), painted) << "nothing else is painted";
    }
}

TEST(Raster, SlopedLinesStepByTheMidpointRule)
{
    // From (0, 0) to (5, 2): the row moves where the line passes the pixel boundary, and a tie
    // (x = 2.5 at y = 1) stays on the earlier row. Steep and reversed lines mirror it.
    const struct {
        Point from, to;
        std::vector<Point> pixels;
    } lines[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    };
    for (const auto &l : lines) {
        auto raster = MakeRaster(8, 8);
        raster.MoveTo(l.from.x, l.from.y);
        raster.LineTo(l.to.x, l.to.y);
        auto expected = MakeRaster(8, 8);
        expected.SetBrushColor(Black);
        for (Point p : l.pixels)
            expected.FillRect(p.x, p.y, p.x + 1, p.y + 1);
        EXPECT_EQ(Colours(raster), Colours(expected)) << l.to.x << "," << l.to.y;
    }
}

TEST(Raster, WidePenCoversThePixelBeforeTheLineAcrossItsMainDirection)
{
    const struct {
        Point from, to;
        Point besideStep;                      // where the second pixel lies
    } lines[] = {{{3, 10}, {12, 10}, {0, -1}}, // flat: the row above
                 {{12, 10}, {3, 10}, {0, -1}},
                 {{10, 3}, {10, 12}, {-1, 0}}, // steep: the column to the left
                 {{3, 5}, {15, 9}, {0, -1}},
                 {{6, 3}, {9, 15}, {-1, 0}}};
    for (const auto &l : lines) {
        auto thin = MakeRaster(20, 20);
        thin.MoveTo(l.from.x, l.from.y);
        thin.LineTo(l.to.x, l.to.y);
        auto wide = MakeRaster(20, 20);
        wide.SetPenWidth(2);
        wide.MoveTo(l.from.x, l.from.y);
        wide.LineTo(l.to.x, l.to.y);
        auto expected = MakeRaster(20, 20);
        expected.SetBrushColor(Black);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (ColorOf(thin.pixel(x, y)) == Black) {
                    expected.FillRect(x, y, x + 1, y + 1);
                    expected.FillRect(x + l.besideStep.x, y + l.besideStep.y,
                                      x + l.besideStep.x + 1, y + l.besideStep.y + 1);
                }
        EXPECT_EQ(Colours(wide), Colours(expected)) << l.to.x << "," << l.to.y;
        EXPECT_EQ(Count(wide, Black), 2 * Count(thin, Black));
    }
}

TEST(Raster, DottedLinesAreOneDotAndTwoGapsInTheBrushColourFromTheirStart)
{
    // Straight and diagonal lines, some starting outside the raster: pixel number n of the line,
    // counted from its start, is a dot when n % 3 == 0 and a gap in the brush colour otherwise.
    const struct {
        Point from, to;
    } lines[] = {{{0, 4}, {59, 4}},  {{58, 4}, {1, 4}},    {{7, 0}, {7, 30}},
                 {{9, 29}, {9, 2}},  {{2, 3}, {27, 28}},   {{40, 2}, {14, 28}},
                 {{-4, 6}, {30, 6}}, {{11, -7}, {11, 25}}, {{-5, -3}, {20, 22}}};
    for (const auto &l : lines) {
        SCOPED_TRACE(std::to_string(l.from.x) + "," + std::to_string(l.from.y));
        auto raster = MakeRaster(60, 31);
        raster.SetBrushColor(Yellow);
        raster.FillRect(0, 0, 60, 31);
        raster.SetPenColor(Red);
        raster.SetPenStyle(PenStyle::Dotted);
        raster.SetBrushColor(Blue);
        raster.MoveTo(l.from.x, l.from.y);
        raster.LineTo(l.to.x, l.to.y);
        const int sx = (l.to.x > l.from.x) - (l.to.x < l.from.x);
        const int sy = (l.to.y > l.from.y) - (l.to.y < l.from.y);
        int inside = 0;
        for (int n = 0, x = l.from.x, y = l.from.y; x != l.to.x || y != l.to.y;
             ++n, x += sx, y += sy) {
            if (x < 0 || x >= 60 || y < 0 || y >= 31)
                continue;
            ++inside;
            EXPECT_EQ(ColorOf(raster.pixel(x, y)), n % 3 == 0 ? Red : Blue)
                << "pixel " << n << " at " << x << "," << y;
        }
        // Nothing else changed, the end point included.
        EXPECT_EQ(Count(raster, Yellow), 60 * 31 - inside);
        EXPECT_GE(inside, 20);
    }
}

TEST(Raster, ADottedLineOverAnotherWhitensItsPixelsWhereTheGapsFall)
{
    auto raster = MakeRaster(60, 10);
    raster.SetPenColor(Red);
    raster.MoveTo(0, 4);
    raster.LineTo(60, 4);
    raster.SetPenColor(Black);
    raster.SetPenStyle(PenStyle::Dotted);
    raster.MoveTo(0, 4);
    raster.LineTo(59, 4);
    EXPECT_EQ(ColoursIn(raster, 0, 4, 59, 5), (std::set<Color>{Black, White}));
    EXPECT_EQ(ColorOf(raster.pixel(59, 4)), Red); // the end point is left out here too
}

// The pixels of a line by their definition: a midpoint walk of the main axis from the start,
// leaving out the end point; a pen of width n covers n pixels across the main direction from
// n / 2 before the line; a dotted pen paints pixel number k of the walk in the pen colour when
// k % 3 == 0 and in the brush colour otherwise; pixels outside the raster are left out.
void ReferenceLine(std::vector<Color> &img, int w, int h, Point from, Point to, int width,
                   bool dotted, Color pen, Color brush)
{
    const long long dx = to.x - from.x, dy = to.y - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = std::max(std::llabs(dx), std::llabs(dy));
    const long long minor = std::min(std::llabs(dx), std::llabs(dy));
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    long long err = 2 * minor - major;
    long long x = from.x, y = from.y;
    for (long long k = 0; k < major; ++k) {
        const Color c = !dotted || k % 3 == 0 ? pen : brush;
        for (int a = -(width / 2); a < -(width / 2) + std::max(width, 1); ++a) {
            const long long px = xMajor ? x : x + a, py = xMajor ? y + a : y;
            if (px >= 0 && px < w && py >= 0 && py < h)
                img[static_cast<std::size_t>(py * w + px)] = c;
        }
        if (err > 0) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            err -= 2 * major;
        }
        err += 2 * minor;
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
}

TEST(Raster, EveryPenAndDirectionPaintsTheLinesPixelsByDefinition)
{
    // Lines inside, crossing the edges and wholly outside the raster, each pen width and style,
    // drawn one over the other, so that each line's pixels and colours must be exact.
    constexpr int W = 41, H = 29;
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> coord(-12, 52);
    std::uniform_int_distribution<int> axis(0, 3);
    const Color pens[] = {Red, Green, Blue, Black, Purple};
    for (int width : {1, 2, 3, 4})
        for (PenStyle style : {PenStyle::Solid, PenStyle::Dotted}) {
            SCOPED_TRACE("width " + std::to_string(width) +
                         (style == PenStyle::Dotted ? " dotted" : " solid"));
            auto raster = MakeRaster(W, H);
            std::vector<Color> expected(W * H, White);
            raster.SetPenWidth(width);
            raster.SetPenStyle(style);
            Point at{0, 0};
            for (int i = 0; i < 400; ++i) {
                Point to{coord(rng), coord(rng)};
                // Many lines straight, as the grid and the axes are; many one step across, as
                // a curve's segments between neighbouring columns are (one pixel long among them,
                // as the axes' steps are).
                if (axis(rng) == 0) {
                    to.x = at.x;
                } else if (axis(rng) == 0) {
                    to.y = at.y;
                } else if (axis(rng) == 0) {
                    const int across = axis(rng) < 2 ? 1 : -1;
                    const int along = axis(rng) == 0 ? axis(rng) - 1 : to.y - at.y;
                    if (axis(rng) < 2)
                        to = {at.x + across, at.y + along};
                    else
                        to = {at.x + along, at.y + across};
                }
                const Color pen = pens[i % 5];
                const Color brush = i % 2 ? White : Yellow;
                raster.SetPenColor(pen);
                raster.SetBrushColor(brush);
                raster.LineTo(to.x, to.y);
                ReferenceLine(expected, W, H, at, to, width, style == PenStyle::Dotted, pen, brush);
                at = to;
                if (i % 7 == 0) { // and some lines from a point set by MoveTo
                    at = {coord(rng) / 2 + 5, coord(rng) / 2 + 3};
                    raster.MoveTo(at.x, at.y);
                }
            }
            EXPECT_EQ(Colours(raster), expected);
        }
}

TEST(Raster, LongLinesFarOutsideAreClippedWithoutWalkingTheirWholeLength)
{
    // A straight line two thousand million pixels long only walks the raster's part, and its dot
    // pattern is still counted from its start.
    auto raster = MakeRaster(30, 20);
    raster.SetPenStyle(PenStyle::Dotted);
    raster.MoveTo(-2000000000, 5);
    raster.LineTo(2000000000, 5);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(ColorOf(raster.pixel(x, 5)), (2000000000LL + x) % 3 == 0 ? Black : White) << x;
    raster.SetPenStyle(PenStyle::Solid);
    raster.MoveTo(7, 2000000000);
    raster.LineTo(7, -2000000000);
    EXPECT_EQ(ColoursIn(raster, 7, 0, 8, 20), std::set<Color>{Black});
    // 20 pixels of the column, and the dots of the row (x % 3 == 1) but the one it crosses.
    EXPECT_EQ(Count(raster, Black), 20 + 10 - 1);
}

TEST(Raster, FillRectangleFillsItsHalfOpenAreaInsideTheRaster)
{
    const struct {
        int left, top, right, bottom;
        int l, t, r, b; // the part that must be filled
    } cases[] = {{2, 3, 7, 5, 2, 3, 7, 5},       {-5, -5, 4, 3, 0, 0, 4, 3},
                 {0, 0, 797, 566, 0, 0, 20, 10}, {15, 8, 40, 40, 15, 8, 20, 10},
                 {5, 5, 5, 9, 0, 0, 0, 0},       {6, 4, 3, 8, 0, 0, 0, 0},
                 {25, 2, 30, 4, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + "," +
                     std::to_string(c.right) + "," + std::to_string(c.bottom));
        auto raster = MakeRaster(20, 10);
        raster.SetBrushColor(Fuchsia);
        raster.FillRect(c.left, c.top, c.right, c.bottom);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool in = x >= c.l && x < c.r && y >= c.t && y < c.b;
                ASSERT_EQ(ColorOf(raster.pixel(x, y)), in ? Fuchsia : White) << x << "," << y;
            }
    }
}

TEST(Raster, ShowAndHideReportTheVisibility)
{
    auto raster = MakeRaster(10, 10);
    std::string seen;
    raster.onVisibilityChanged = [&](bool v) { seen += v ? "S" : "H"; };
    raster.Show(); // already visible
    raster.Hide();
    raster.Hide();
    EXPECT_FALSE(raster.visible());
    raster.Show();
    EXPECT_EQ(seen, "HS");
    EXPECT_TRUE(raster.visible());
    EXPECT_TRUE(raster.hasRaster());
}

TEST(Raster, EveryDrawingOperationAsksForARepaintAndNothingElseDoes)
{
    auto raster = MakeRaster(10, 10, [](const core::TextRun &) { return 3; });
    int repaints = 0;
    raster.onPainted = [&] { ++repaints; };
    const struct {
        const char *name;
        void (*op)(Raster &);
        int repaints;
    } ops[] = {{"SetPenColor", [](Raster &r) { r.SetPenColor(Red); }, 0},
               {"SetPenStyle", [](Raster &r) { r.SetPenStyle(PenStyle::Dotted); }, 0},
               {"SetPenWidth", [](Raster &r) { r.SetPenWidth(2); }, 0},
               {"SetFontSize", [](Raster &r) { r.SetFontSize(12); }, 0},
               {"SetFontColor", [](Raster &r) { r.SetFontColor(Red); }, 0},
               {"SetBrushColor", [](Raster &r) { r.SetBrushColor(Red); }, 0},
               {"MoveTo", [](Raster &r) { r.MoveTo(1, 1); }, 0},
               {"LineTo", [](Raster &r) { r.LineTo(5, 1); }, 1},
               {"LineTo the current point", [](Raster &r) { r.LineTo(5, 1); }, 0},
               {"TextOut", [](Raster &r) { r.TextOut(1, 1, "a"); }, 1},
               {"FillRect", [](Raster &r) { r.FillRect(0, 0, 2, 2); }, 1},
               {"FillRect outside", [](Raster &r) { r.FillRect(20, 20, 30, 30); }, 1}};
    for (const auto &o : ops) {
        repaints = 0;
        o.op(raster);
        EXPECT_EQ(repaints, o.repaints) << o.name;
    }
}

// A stand-in for a front end's text: records each run and paints the text's cell, one pixel
// per byte of text wide and `points` high, in the brush colour, with its first pixel in the
// font colour.
struct FakeText {
    struct Call {
        int x, y;
        std::string text;
        int points;
        double dpi;
        Color font, brush;
        int width, height;
    };
    std::vector<Call> calls;

    core::TextPainter Painter()
    {
        return [this](const core::TextRun &run) {
            calls.push_back({run.x, run.y, std::string(run.text), run.points, run.dpi,
                             run.fontColor, run.brushColor, run.width, run.height});
            const int w = static_cast<int>(run.text.size());
            for (int y = std::max(run.y, 0); y < std::min(run.y + run.points, run.height); ++y)
                for (int x = std::max(run.x, 0); x < std::min(run.x + w, run.width); ++x)
                    run.pixels[y * run.width + x] =
                        core::PixelOf(x == run.x && y == run.y ? run.fontColor : run.brushColor);
            return w;
        };
    }
};

TEST(Raster, TextGoesToTheFrontEndsPainterWithTheFontAndBrushInForce)
{
    FakeText fake;
    auto raster = MakeRaster(60, 40, fake.Painter(), 144);
    raster.TextOut(2, 3, "první"); // the initial font: 8 points, the colour given at creation
    raster.SetFontSize(12);
    raster.SetFontColor(Red);
    raster.SetBrushColor(Yellow);
    raster.TextOut(20, 10, "-3");
    // The current point follows the text's advance, on its top row.
    raster.SetPenColor(Blue);
    raster.LineTo(40, 10);

    ASSERT_EQ(fake.calls.size(), 2u);
    const auto &first = fake.calls[0];
    EXPECT_EQ(first.x, 2);
    EXPECT_EQ(first.y, 3);
    EXPECT_EQ(first.text, "první");
    EXPECT_EQ(first.points, 8);
    EXPECT_EQ(first.dpi, 144.0);
    EXPECT_EQ(first.font, Black);
    EXPECT_EQ(first.brush, White);
    EXPECT_EQ(first.width, 60);
    EXPECT_EQ(first.height, 40);
    const auto &second = fake.calls[1];
    EXPECT_EQ(second.x, 20);
    EXPECT_EQ(second.y, 10);
    EXPECT_EQ(second.text, "-3");
    EXPECT_EQ(second.points, 12);
    EXPECT_EQ(second.font, Red);
    EXPECT_EQ(second.brush, Yellow);

    EXPECT_EQ(ColorOf(raster.pixel(20, 10)), Red);
    EXPECT_EQ(ColorOf(raster.pixel(21, 10)), Yellow);
    EXPECT_EQ(ColorOf(raster.pixel(21, 21)), Yellow);
    EXPECT_EQ(ColorOf(raster.pixel(21, 22)), White);
    EXPECT_EQ(ColoursIn(raster, 22, 10, 40, 11), std::set<Color>{Blue});
    EXPECT_EQ(ColorOf(raster.pixel(40, 10)), White);
}

TEST(Raster, WithoutATextPainterTextPaintsNothingAndTheCurrentPointStays)
{
    auto raster = MakeRaster(20, 10);
    int repaints = 0;
    raster.onPainted = [&] { ++repaints; };
    raster.TextOut(4, 2, "abc");
    raster.LineTo(8, 2);
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(Count(raster, Black), 4);
    EXPECT_EQ(ColoursIn(raster, 4, 2, 8, 3), std::set<Color>{Black});
}

// The inputs a and tmax, with the start values' T and fi unless given.
core::TPlotParameters Inputs(const char *a, const char *tmax, const char *T = "3",
                             const char *fi = "1")
{
    return testing_support::Params(a, T, fi, tmax);
}

std::vector<Color> DrawOn(Raster &raster, const core::TPlotParameters &p, const char *tmaxText,
                          std::int32_t &index, bool everyGridLine = false)
{
    if (everyGridLine)
        core::DrawGraph(raster, p, tmaxText, index, ".", core::GridLines::EveryLine);
    else
        core::DrawGraph(raster, p, tmaxText, index);
    return Colours(raster);
}

TEST(DrawGraphOnRaster, TheSameInputsTwiceRepaintEveryPixelInTheSecondColour)
{
    FakeText fake;
    const auto p = Inputs("2.5", "5");
    auto twice = MakeRaster(625, 433, fake.Painter());
    std::int32_t index = 0;
    const auto first = DrawOn(twice, p, "5", index);
    const auto second = DrawOn(twice, p, "5", index);

    auto once = MakeRaster(625, 433, fake.Painter());
    std::int32_t red = 1;
    const auto onlyRed = DrawOn(once, p, "5", red);

    EXPECT_EQ(second, onlyRed);
    EXPECT_GT(std::count(first.begin(), first.end(), Black), 2000);
    // The curve of the start values passes (100, 393): black first, red after.
    EXPECT_EQ(first[393 * 625 + 100], Black);
    EXPECT_EQ(second[393 * 625 + 100], Red);
    // The y axis between two grid rows, the t axis up to its end point, and a grid row.
    EXPECT_EQ(ColoursIn(once, 20, 73, 21, 144), std::set<Color>{Red});
    EXPECT_EQ(ColoursIn(once, 0, 216, 624, 217), std::set<Color>{Red});
    EXPECT_EQ(ColoursIn(once, 0, 360, 625, 361), (std::set<Color>{Red, White}));
}

TEST(DrawGraphOnRaster, DistinctGridLinesGiveTheSamePictureAsEveryLine)
{
    // Several seconds per column (tmax > 604) and several units per row (a > 180) included.
    const struct {
        const char *a, *tmax;
    } inputs[] = {{"2.5", "5"}, {"7", "700.5"}, {"250.3", "3000"}, {"1234", "1e4"}, {"1", "0.5"}};
    FakeText fake;
    for (const auto &in : inputs) {
        SCOPED_TRACE(std::string(in.a) + " " + in.tmax);
        const auto p = Inputs(in.a, in.tmax, "0.7", "-0.25");
        auto distinct = MakeRaster(625, 433, fake.Painter());
        auto literal = MakeRaster(625, 433, fake.Painter());
        std::int32_t i1 = 4, i2 = 4;
        // over an earlier graph, so that white gaps and overdrawn lines both show
        DrawOn(distinct, Inputs("3", "4"), "4", i1);
        DrawOn(literal, Inputs("3", "4"), "4", i2);
        const auto a = DrawOn(distinct, p, in.tmax, i1);
        const auto b = DrawOn(literal, p, in.tmax, i2, true);
        EXPECT_EQ(a, b);
    }
}

TEST(DrawGraphOnRaster, ExtremeInputsDrawTheirGridAcrossTheWholePicture)
{
    auto raster = MakeRaster(625, 433);
    std::int32_t index = 0;
    const auto img = DrawOn(raster, Inputs("4000000", "3500000"), "3500000", index);
    // With a second and a unit on nearly every column and row, the dotted grid covers the
    // picture; the curve and axes stay.
    EXPECT_GT(std::count(img.begin(), img.end(), Black), 625 * 433 / 4);
    EXPECT_EQ(ColoursIn(raster, 0, 216, 625, 217), std::set<Color>{Black});
}

TEST(DrawGraphOnRaster, AScaledScreensRasterIsDrawnAtItsDevicePixelSize)
{
    FakeText fake;
    auto raster = MakeRaster(1250, 866, fake.Painter(), 192);
    std::int32_t index = 0;
    DrawOn(raster, Inputs("2.5", "5"), "5", index);
    EXPECT_EQ(raster.Width(), 1250);
    EXPECT_EQ(raster.Height(), 866);
    // The t axis is row 866 / 2 up to the right column; labels are 12 points at 192 dpi.
    EXPECT_EQ(ColoursIn(raster, 0, 433, 1249, 434), std::set<Color>{Black});
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ(fake.calls[0].x, 1250 - 14);
    EXPECT_EQ(fake.calls[0].dpi, 192.0);
    EXPECT_EQ(fake.calls[0].points, 12);
}

} // namespace
