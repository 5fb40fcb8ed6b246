#include "core/graph.h"

#include "recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

using core::FloatFault;
using testing_support::Op;
using testing_support::Operation;
using testing_support::RecordingCanvas;

namespace {

core::TPlotParameters Params(const char *a, const char *T, const char *fi, const char *tmax)
{
    return std::get<core::TPlotParameters>(core::ReadPlotParameters(T, fi, a, tmax));
}

// What one drawing left on a recording canvas, sorted by the step that drew it.
struct Drawn {
    std::vector<Operation> labels;
    std::vector<Operation> curve;                // MoveTo then LineTo, with pen width 2
    std::vector<std::pair<Operation, Operation>> grid; // MoveTo/LineTo pairs with a dotted pen
    std::optional<FloatFault::Kind> fault;
};

Drawn Draw(RecordingCanvas &canvas, const core::TPlotParameters &p, const char *tmaxText,
           std::int32_t &index)
{
    Drawn d;
    const std::size_t from = canvas.ops.size();
    try {
        core::DrawGraph(canvas, p, tmaxText, index);
    } catch (const FloatFault &f) {
        d.fault = f.kind();
    }
    int penWidth = 1;
    bool dotted = false;
    for (std::size_t i = from; i < canvas.ops.size(); ++i) {
        const auto &o = canvas.ops[i];
        if (o.op == Op::PenWidth)
            penWidth = o.x;
        if (o.op == Op::PenStyle)
            dotted = o.x == int(core::PenStyle::Dotted);
        if (o.op == Op::TextOut)
            d.labels.push_back(o);
        if (penWidth == 2 && (o.op == Op::MoveTo || o.op == Op::LineTo))
            d.curve.push_back(o);
        if (dotted && o.op == Op::MoveTo) {
            EXPECT_EQ(canvas.ops.at(i + 1).op, Op::LineTo);
            d.grid.emplace_back(o, canvas.ops.at(i + 1));
        }
    }
    return d;
}

Drawn Draw(const core::TPlotParameters &p, const char *tmaxText = "5")
{
    RecordingCanvas canvas;
    std::int32_t index = 0;
    return Draw(canvas, p, tmaxText, index);
}

std::vector<int> VerticalGridColumns(const Drawn &d)
{
    std::vector<int> xs;
    for (const auto &[from, to] : d.grid) {
        if (from.x == to.x) {
            EXPECT_EQ(from.y, 0);
            EXPECT_EQ(to.y, 432);
            xs.push_back(from.x);
        }
    }
    return xs;
}

std::vector<int> HorizontalGridRows(const Drawn &d)
{
    std::vector<int> ys;
    for (const auto &[from, to] : d.grid) {
        if (from.x != to.x) {
            EXPECT_EQ(from.x, 0);
            EXPECT_EQ(to.x, 624);
            EXPECT_EQ(from.y, to.y);
            ys.push_back(from.y);
        }
    }
    return ys;
}

TEST(DrawGraph, StartValuesLabelsGridAndCurve)
{
    const Drawn d = Draw(Params("2.5", "3", "1", "5"));
    ASSERT_FALSE(d.fault);

    const std::vector<std::tuple<int, int, std::string>> labels = {
        {611, 221, "5"}, {10, 223, "0"}, {611, 196, "t"}, {10, 1, "y"}, {25, 5, "3"}, {25, 412, "-3"}};
    ASSERT_EQ(d.labels.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(d.labels[i].x, std::get<0>(labels[i]));
        EXPECT_EQ(d.labels[i].y, std::get<1>(labels[i]));
        EXPECT_EQ(d.labels[i].text, std::get<2>(labels[i]));
    }

    EXPECT_EQ(VerticalGridColumns(d), (std::vector<int>{140, 261, 382, 503, 624}));
    EXPECT_EQ(HorizontalGridRows(d), (std::vector<int>{432, 360, 288, 216, 144, 72, 0}));

    ASSERT_EQ(d.curve.size(), 625u);
    EXPECT_EQ(d.curve[0].op, Op::MoveTo);
    for (std::size_t i = 0; i < d.curve.size(); ++i) {
        EXPECT_EQ(d.curve[i].x, int(i));
        if (i > 0) {
            EXPECT_EQ(d.curve[i].op, Op::LineTo);
        }
    }
    const std::map<int, int> rows = {{0, 155},   {1, 158},   {20, 216}, {21, 219}, {100, 393},
                                     {171, 306}, {322, 60},  {473, 396}, {624, 60}};
    for (const auto &[column, row] : rows)
        EXPECT_EQ(d.curve[static_cast<std::size_t>(column)].y, row) << "column " << column;
}

TEST(DrawGraph, StepsComeInOrder)
{
    RecordingCanvas canvas;
    std::int32_t index = 3;
    core::DrawGraph(canvas, Params("2.5", "3", "1", "5"), "5", index);
    const auto &ops = canvas.ops;
    ASSERT_GT(ops.size(), 20u);
    EXPECT_EQ(ops[0].op, Op::Show);
    EXPECT_EQ(ops[1].op, Op::FontSize);
    EXPECT_EQ(ops[1].x, 12);
    for (std::size_t i = 2; i < 8; ++i)
        EXPECT_EQ(ops[i].op, Op::TextOut);
    EXPECT_EQ(ops[8].op, Op::PenColor);
    EXPECT_EQ(ops[8].x, int(core::colors::Blue));
    EXPECT_EQ(ops[9].op, Op::FontColor);
    EXPECT_EQ(ops[9].x, int(core::colors::Black));
    EXPECT_EQ(ops[10].op, Op::PenStyle);
    EXPECT_EQ(ops[10].x, int(core::PenStyle::Solid));

    // t axis: move to (0, B), then a line to every (i, B); then the y axis likewise.
    std::size_t i = 11;
    EXPECT_EQ(ops[i].op, Op::MoveTo);
    EXPECT_EQ(std::make_pair(ops[i].x, ops[i].y), std::make_pair(0, 216));
    for (int x = 0; x < 625; ++x) {
        ++i;
        ASSERT_EQ(ops[i].op, Op::LineTo);
        ASSERT_EQ(std::make_pair(ops[i].x, ops[i].y), std::make_pair(x, 216));
    }
    ++i;
    EXPECT_EQ(ops[i].op, Op::MoveTo);
    EXPECT_EQ(std::make_pair(ops[i].x, ops[i].y), std::make_pair(20, 0));
    for (int y = 0; y < 433; ++y) {
        ++i;
        ASSERT_EQ(ops[i].op, Op::LineTo);
        ASSERT_EQ(std::make_pair(ops[i].x, ops[i].y), std::make_pair(20, y));
    }
    ++i;
    EXPECT_EQ(ops[i].op, Op::PenWidth);
    EXPECT_EQ(ops[i].x, 2);
    i += 1 + 625;
    EXPECT_EQ(ops[i].op, Op::PenWidth);
    EXPECT_EQ(ops[i].x, 1);
    EXPECT_EQ(ops[i + 1].op, Op::FontColor);
    EXPECT_EQ(ops[i + 2].op, Op::PenStyle);
    EXPECT_EQ(ops[i + 2].x, int(core::PenStyle::Dotted));

    // The drawing ends with the t axis again, solid.
    const std::size_t tail = ops.size() - 627;
    EXPECT_EQ(ops[tail].op, Op::PenStyle);
    EXPECT_EQ(ops[tail].x, int(core::PenStyle::Solid));
    EXPECT_EQ(ops[tail + 1].op, Op::MoveTo);
    EXPECT_EQ(ops.back().op, Op::LineTo);
    EXPECT_EQ(std::make_pair(ops.back().x, ops.back().y), std::make_pair(624, 216));
    EXPECT_EQ(index, 4);
}

TEST(DrawGraph, GridLinesFollowTmaxAndA)
{
    EXPECT_TRUE(VerticalGridColumns(Draw(Params("2.5", "3", "1", "0.5"), "0.5")).empty());
    EXPECT_EQ(VerticalGridColumns(Draw(Params("2.5", "3", "1", "1"), "1")), std::vector<int>{624});

    const Drawn one = Draw(Params("1", "3", "1", "5"));
    EXPECT_EQ(one.labels[4].text, "1");
    EXPECT_EQ(one.labels[5].text, "-1");
    EXPECT_EQ(HorizontalGridRows(one), (std::vector<int>{396, 216, 36}));

    const Drawn seven = Draw(Params("7", "3", "1", "5"));
    EXPECT_EQ(seven.labels[4].text, "8");
    EXPECT_EQ(seven.labels[5].text, "-8");
    EXPECT_EQ(HorizontalGridRows(seven),
              (std::vector<int>{421, 396, 370, 344, 318, 293, 267, 241, 216, 191, 165, 139, 114,
                                88, 62, 36, 11}));
}

TEST(DrawGraph, LabelsShowTmaxAsTypedAndLargeRangesInExponentForm)
{
    const Drawn d = Draw(Params("1e15", "3", "1", "5.000"), "5.000");
    EXPECT_EQ(d.labels[0].text, "5.000");
    EXPECT_EQ(d.labels[4].text, "1.2E15");
    EXPECT_EQ(d.labels[5].text, "-1.2E15");
}

TEST(DrawGraph, ColoursFollowTheIndex)
{
    RecordingCanvas canvas;
    std::int32_t index = 0;
    const auto p = Params("2.5", "3", "1", "5");
    std::vector<core::Color> colours;
    for (int n = 0; n < 10; ++n) {
        const std::size_t from = canvas.ops.size();
        core::DrawGraph(canvas, p, "5", index);
        const auto pen = std::find_if(canvas.ops.begin() + std::ptrdiff_t(from), canvas.ops.end(),
                                      [](const Operation &o) { return o.op == Op::PenColor; });
        ASSERT_NE(pen, canvas.ops.end());
        colours.push_back(core::Color(pen->x));
    }
    using namespace core::colors;
    EXPECT_EQ(colours, (std::vector<core::Color>{Black, Red, Green, Blue, Yellow, Gray, Purple,
                                                 Maroon, Fuchsia, Black}));
    EXPECT_EQ(index, 10);
    EXPECT_EQ(core::GraphColors(-1), Black);
    EXPECT_EQ(core::GraphColors(INT32_MAX), Black);
}

TEST(DrawGraph, AnAmplitudeTooLargeToLabelStopsAfterFourLabels)
{
    RecordingCanvas canvas;
    std::int32_t index = 5;
    const Drawn d = Draw(canvas, Params("7.69e18", "3", "1", "5"), "5", index);
    ASSERT_TRUE(d.fault);
    EXPECT_EQ(*d.fault, FloatFault::Kind::Invalid);
    EXPECT_EQ(d.labels.size(), 4u);
    EXPECT_EQ(canvas.ops.back().op, Op::TextOut);
    EXPECT_EQ(index, 5);

    // Just below the threshold everything is drawn, with one grid row per distinct position.
    const Drawn below = Draw(Params("7.68e18", "3", "1", "5"));
    EXPECT_FALSE(below.fault);
    EXPECT_EQ(below.labels[4].text, "9.216E18");
    const auto rows = HorizontalGridRows(below);
    EXPECT_EQ(rows.front(), 432);
    EXPECT_EQ(rows.back(), 0);
    EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend()));
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
}

TEST(DrawGraph, TmaxFrom2To63OnFaultsAtTheVerticalGridAfterTheCurve)
{
    RecordingCanvas canvas;
    std::int32_t index = 0;
    const Drawn d = Draw(canvas, Params("2.5", "3", "1", "9.3e18"), "9.3e18", index);
    ASSERT_TRUE(d.fault);
    EXPECT_EQ(*d.fault, FloatFault::Kind::Invalid);
    EXPECT_EQ(d.curve.size(), 625u);
    EXPECT_TRUE(d.grid.empty());
    EXPECT_EQ(canvas.ops.back().op, Op::PenStyle);
    EXPECT_EQ(index, 1);

    const Drawn below = Draw(Params("2.5", "3", "1", "9.2e18"), "9.2e18");
    EXPECT_FALSE(below.fault);
    const auto columns = VerticalGridColumns(below);
    EXPECT_EQ(columns.back(), 624);
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
}

// Drawing each distinct grid line once gives the lines of the one-per-second/unit loop with the
// repeats at the same place left out.
TEST(DrawGraph, DistinctGridLinesAreTheLiteralLoopWithoutRepeats)
{
    const struct {
        const char *a, *tmax;
    } inputs[] = {{"2.5", "5"}, {"1", "1"}, {"7", "700.5"}, {"250.3", "3000"}, {"1234", "1e4"},
                  {"1", "604"}, {"1", "605"}, {"180", "1207.9"}};
    for (const auto &in : inputs) {
        SCOPED_TRACE(std::string(in.a) + " " + in.tmax);
        const auto p = Params(in.a, "3", "1", in.tmax);
        RecordingCanvas distinct, literal;
        std::int32_t i1 = 0, i2 = 0;
        core::DrawGraph(distinct, p, in.tmax, i1);
        core::DrawGraphEveryGridLine(literal, p, in.tmax, i2);
        std::vector<Operation> expected;
        for (const auto &o : literal.ops) {
            // a MoveTo/LineTo pair repeating the previous pair is left out
            const std::size_t n = expected.size();
            if (o.op == Op::LineTo && n >= 3 && expected[n - 1].op == Op::MoveTo &&
                expected[n - 2].op == Op::LineTo && expected[n - 3].op == Op::MoveTo &&
                expected[n - 1].x == expected[n - 3].x && expected[n - 1].y == expected[n - 3].y &&
                o.x == expected[n - 2].x && o.y == expected[n - 2].y) {
                expected.pop_back();
                continue;
            }
            expected.push_back(o);
        }
        ASSERT_EQ(distinct.ops.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(distinct.ops[k].op, expected[k].op) << k;
            ASSERT_EQ(distinct.ops[k].x, expected[k].x) << k;
            ASSERT_EQ(distinct.ops[k].y, expected[k].y) << k;
        }
        EXPECT_LT(distinct.ops.size(), 625u * 3 + 433 + 605 * 2 + 433 * 2 + 20);
    }
}

} // namespace
