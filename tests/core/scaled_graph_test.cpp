// The graph on a screen of ratio r (device pixels per layout pixel): the picture at scale 1 drawn
// r times finer. The y axis stands in column r * 20, each label at r times its place at scale 1
// (within a device pixel) in the font of r times the size, every label's cell inside the picture;
// the curve and the grid follow the picture's size and the axis column.

#include "core/curve.h"
#include "core/graph.h"
#include "core/numbers.h"
#include "core/raster.h"

#include "tests/support/plot_inputs.h"
#include "tests/support/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::Op;
using testing_support::Operation;
using testing_support::RecordingCanvas;

using testing_support::Params;

struct Label {
    int x, y; // the top-left corner at scale 1 on the 625 x 433 picture
    const char *text;
};
// The start values' labels at scale 1.
const Label kLabels[] = {{611, 221, "5"}, {10, 223, "0"}, {611, 196, "t"},
                         {10, 1, "y"},    {25, 5, "3"},   {25, 412, "-3"}};

using testing_support::Screen;
const Screen kScreens[] = {{1.25, 781, 541},  {1.25, 781, 542},  {1.5, 938, 650}, {1.5, 937, 649},
                           {1.75, 1094, 758}, {1.75, 1093, 757}, {2, 1250, 866},  {3, 1875, 1299},
                           {0.9, 563, 390},   {1.1, 688, 476}};

std::string Name(const Screen &s)
{
    return "ratio " + std::to_string(s.r) + ", " + std::to_string(s.width) + " x " +
           std::to_string(s.height);
}

TEST(ScaledGraph, LabelsStandAtRTimesTheirPlace)
{
    for (const Screen &s : kScreens) {
        SCOPED_TRACE(Name(s));
        RecordingCanvas canvas(s.width, s.height, s.r);
        std::int32_t index = 0;
        core::DrawGraph(canvas, Params("2.5", "3", "1", "5"), "5", index);
        const std::vector<Operation> labels = canvas.of(Op::TextOut);
        ASSERT_EQ(labels.size(), std::size(kLabels));
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(kLabels[i].text);
            EXPECT_EQ(labels[i].text, kLabels[i].text);
            EXPECT_LE(std::abs(labels[i].x - s.r * kLabels[i].x), 1.0) << labels[i].x;
            EXPECT_LE(std::abs(labels[i].y - s.r * kLabels[i].y), 1.0) << labels[i].y;
        }
    }
}

// The labels of a picture of ratio 1 stay exactly where they were, whatever its size.
TEST(ScaledGraph, AtRatioOneEveryPlaceIsTheDesignedOne)
{
    for (const auto &[w, h] : {std::pair{625, 433}, {640, 480}, {101, 434}, {41, 2}}) {
        RecordingCanvas canvas(w, h, 1.0);
        std::int32_t index = 0;
        core::DrawGraph(canvas, Params("2.5", "3", "1", "5"), "5", index);
        const std::vector<Operation> labels = canvas.of(Op::TextOut);
        ASSERT_EQ(labels.size(), 6u);
        const int B = h / 2;
        const int expected[6][2] = {{w - 14, B + 5}, {10, B + 7}, {w - 14, B - 20},
                                    {10, 1},         {25, 5},     {25, h - 21}};
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(labels[i].x, expected[i][0]) << w << "x" << h << " label " << i;
            EXPECT_EQ(labels[i].y, expected[i][1]) << w << "x" << h << " label " << i;
        }
        const std::vector<Operation> moves = canvas.of(Op::MoveTo);
        EXPECT_EQ(moves.at(1).x, 20); // the y axis
    }
}

// A text painter with glyphs of a fixed shape scaled to the font: each character a cell 0.55 em
// wide and 1.15 em high (as Liberation Sans's line), inked from 0.2 em to 0.93 em, one pixel in
// from either side. It records each cell, unclipped.
struct Cell {
    int left, top, right, bottom;
    std::string text;
};
core::TextPainter BlockPainter(std::vector<Cell> &cells)
{
    return [&cells](const core::TextRun &run) {
        const double em = run.points * run.dpi / 72.0;
        const int advance =
            static_cast<int>(std::lround(0.55 * em)) * static_cast<int>(run.text.size());
        const int height = static_cast<int>(std::lround(1.15 * em));
        cells.push_back({run.x, run.y, run.x + advance, run.y + height, std::string(run.text)});
        const int inkTop = run.y + static_cast<int>(std::lround(0.2 * em));
        const int inkBottom = run.y + static_cast<int>(std::lround(0.93 * em));
        for (int y = std::max(run.y, 0); y < std::min(run.y + height, run.height); ++y)
            for (int x = std::max(run.x, 0); x < std::min(run.x + advance, run.width); ++x) {
                const bool ink =
                    y >= inkTop && y < inkBottom && x > run.x && x < run.x + advance - 1;
                run.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(run.width) +
                           static_cast<std::size_t>(x)] =
                    core::PixelOf(ink ? run.fontColor : run.brushColor);
            }
        return advance;
    };
}

// Every label's cell lies inside the picture: none is cut at any ratio, the foot label "-3" at
// the bottom edge included. The cells are 12 points of the screen, r times those at ratio 1.
TEST(ScaledGraph, EveryLabelIsWholeInsideThePicture)
{
    std::vector<Cell> atOne;
    {
        core::Raster raster(
            [] {
                return core::RasterGeometry{625, 433, 96, 1.0};
            },
            core::colors::Black, BlockPainter(atOne));
        std::int32_t index = 0;
        core::DrawGraph(raster, Params("2.5", "3", "1", "5"), "5", index);
    }
    for (const Screen &s : kScreens) {
        SCOPED_TRACE(Name(s));
        std::vector<Cell> cells;
        core::Raster raster(
            [&] {
                return core::RasterGeometry{s.width, s.height, 96 * s.r, s.r};
            },
            core::colors::Black, BlockPainter(cells));
        std::int32_t index = 0;
        core::DrawGraph(raster, Params("2.5", "3", "1", "5"), "5", index);
        ASSERT_EQ(cells.size(), atOne.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell &c = cells[i];
            SCOPED_TRACE(c.text);
            EXPECT_GE(c.left, 0);
            EXPECT_GE(c.top, 0);
            EXPECT_LE(c.right, s.width);
            EXPECT_LE(c.bottom, s.height);
            EXPECT_NEAR(c.bottom - c.top, s.r * (atOne[i].bottom - atOne[i].top), 1.0);
            // Nothing that the labels drew before the axes is outside the picture either way:
            // the cell's far corner is r times the one at ratio 1, within a device pixel or two
            // (the cell's own size is rounded too).
            EXPECT_NEAR(c.bottom, s.r * atOne[i].bottom, 2.0);
        }
    }
}

// The y axis in column round(r * 20); the curve's columns run from it to the right column, and
// the vertical grid lines stand at Trunc((W - 1 - c) * k / tmax) + c.
TEST(ScaledGraph, TheAxisTheCurveAndTheGridFollowTheAxisColumn)
{
    const core::TPlotParameters p = Params("2.5", "3", "1", "5");
    const core::CurveSpans spans{core::Sub(p.tmax, p.tmin), core::Sub(p.ymax, p.ymin)};
    for (const Screen &s : kScreens) {
        SCOPED_TRACE(Name(s));
        const int axis = static_cast<int>(std::floor(s.r * 20 + 0.5));
        RecordingCanvas canvas(s.width, s.height, s.r);
        std::int32_t index = 0;
        core::DrawGraph(canvas, p, "5", index);

        int penWidth = 1;
        bool dotted = false;
        std::vector<int> rows, gridColumns;
        bool yAxisSeen = false;
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const Operation &o = canvas.ops[i];
            if (o.op == Op::PenWidth)
                penWidth = o.x;
            if (o.op == Op::PenStyle)
                dotted = o.x == int(core::PenStyle::Dotted);
            if (penWidth == 2 && (o.op == Op::MoveTo || o.op == Op::LineTo))
                rows.push_back(o.y);
            if (dotted && o.op == Op::MoveTo && canvas.ops[i + 1].x == o.x)
                gridColumns.push_back(o.x);
            if (!yAxisSeen && o.op == Op::MoveTo && o.y == 0 && penWidth == 1 && !dotted) {
                yAxisSeen = true;
                EXPECT_EQ(o.x, axis);
                EXPECT_EQ(canvas.ops[i + 1].op, Op::LineTo);
                EXPECT_EQ(canvas.ops[i + 1].x, axis);
                EXPECT_EQ(canvas.ops[i + static_cast<std::size_t>(s.height)].y,
                          s.height - 1); // down the whole height
            }
        }
        EXPECT_TRUE(yAxisSeen);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(s.width));
        for (int i = 0; i < s.width; ++i)
            ASSERT_EQ(rows[static_cast<std::size_t>(i)],
                      core::CurveRowExact(p, spans, i, s.width, s.height, axis))
                << "column " << i;
        // y = 0 at t = 0, on the axis column: the curve crosses the middle there.
        EXPECT_NEAR(rows[static_cast<std::size_t>(axis)], (s.height - 1) / 2.0, 0.5);
        ASSERT_EQ(gridColumns.size(), 5u);
        for (int k = 1; k <= 5; ++k) {
            const std::int64_t x =
                core::Trunc(
                    core::Div(core::FromInt64(std::int64_t{s.width - 1 - axis} * k), spans.span)) +
                axis;
            EXPECT_EQ(gridColumns[static_cast<std::size_t>(k - 1)], x) << k;
        }
        EXPECT_EQ(gridColumns.back(), s.width - 1);
    }
}

} // namespace
