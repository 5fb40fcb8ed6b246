/*
 * Draws graphs on a canvas that records each operation and compares the record with the picture
 * expected in pixels. The Draw helpers run DrawGraph, catch a FloatFault and sort the operations
 * into labels, curve and grid by the pen settings in force; other tests read the raw list, where
 * the order of steps matters. The colour index is passed by reference and goes up with each
 * completed drawing, so tests that reuse it see the next colour. Faults are checked by what was
 * already drawn when they came.
 */
#include "core/graph.h"

#include "tests/support/plot_inputs.h"
#include "tests/support/recording_canvas.h"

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

using testing_support::Params;

// What one drawing left on a recording canvas, sorted by the step that drew it.
struct Drawn {
    std::vector<Operation> labels;
    std::vector<Operation> curve;                      // MoveTo then LineTo, with pen width 2
    std::vector<std::pair<Operation, Operation>> grid; // MoveTo/LineTo pairs with a dotted pen
    // Empty when the drawing ran to its end. After a fault the lists above still hold what was
    // drawn before it.
    std::optional<FloatFault::Kind> fault;
};

// Sorts just the operations this call adds, so a canvas may be used again. A fault becomes part of
// the result and does not end the test.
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
    // An operation does not record the pen it was drawn with, so the settings are replayed from
    // the list, starting with a thin solid pen.
    int penWidth = 1;
    bool dotted = false;
    for (std::size_t i = from; i < canvas.ops.size(); ++i) {
        const auto &o = canvas.ops[i];
        // For a setting the recorded x holds the new value, here the width.
        if (o.op == Op::PenWidth)
            penWidth = o.x;
        if (o.op == Op::PenStyle)
            dotted = o.x == int(core::PenStyle::Dotted);
        if (o.op == Op::TextOut)
            d.labels.push_back(o);
        // The curve alone is drawn 2 pixels wide, so the width is enough to tell it from the axes
        // and the grid.
        if (penWidth == 2 && (o.op == Op::MoveTo || o.op == Op::LineTo))
            d.curve.push_back(o);
        // Each grid line is a move followed by a line. Should the move be the last operation, at()
        // throws and does not read past the end.
        if (dotted && o.op == Op::MoveTo) {
            EXPECT_EQ(canvas.ops.at(i + 1).op, Op::LineTo);
            d.grid.emplace_back(o, canvas.ops.at(i + 1));
        }
    }
    return d;
}

// Uses a new canvas and colour index 0. The text serves as the label and the parameters carry the
// number, so a caller with another Tmax passes both.
Drawn Draw(const core::TPlotParameters &p, const char *tmaxText = "5")
{
    RecordingCanvas canvas;
    std::int32_t index = 0;
    return Draw(canvas, p, tmaxText, index);
}

// The text of the label written at a place, or "(no label)".
struct Place {
    int x, y;
};
// The picture is W = 625 by H = 433 pixels, columns 0 to 624 and rows 0 to 432, with the t axis in
// row B = 216.
constexpr Place kTmaxLabel{611, 221}; // W - 14, B + 5
constexpr Place kYmaxLabel{25, 5};
constexpr Place kYminLabel{25, 412}; // H - 21

std::string LabelAt(const Drawn &d, Place place)
{
    // Differs from each expected label, so a missing one shows up clearly in the failure message.
    std::string text = "(no label)";
    int found = 0;
    for (const auto &o : d.labels) {
        if (o.x == place.x && o.y == place.y) {
            text = o.text;
            ++found;
        }
    }
    // A second label at the same place would overprint the first, so it is reported even when the
    // text returned is the expected one.
    EXPECT_LE(found, 1) << "labels written twice at (" << place.x << ", " << place.y << ")";
    return text;
}

std::vector<int> VerticalGridColumns(const Drawn &d)
{
    std::vector<int> xs;
    for (const auto &[from, to] : d.grid) {
        // Equal x at both ends marks a vertical line, which must span the full height. The columns
        // are returned in drawing order with repeats kept, so tests can check both.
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
        // The counterpart of the vertical case: a line whose ends differ in x must run the full
        // width within one row.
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
        {611, 221, "5"}, {10, 223, "0"}, {611, 196, "t"},
        {10, 1, "y"},    {25, 5, "3"},   {25, 412, "-3"}};
    // The loop indexes both lists, so unequal lengths have to stop the test first.
    ASSERT_EQ(d.labels.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(d.labels[i].x, std::get<0>(labels[i]));
        EXPECT_EQ(d.labels[i].y, std::get<1>(labels[i]));
        EXPECT_EQ(d.labels[i].text, std::get<2>(labels[i]));
    }

    // Time 0 lies in column 20, and the 604 columns from there to 624 hold Tmax. With 5 s a second
    // takes 120.8 columns, so the first line is at 20 + 120.8, cut to 140, and the fifth at 624.
    EXPECT_EQ(VerticalGridColumns(d), (std::vector<int>{140, 261, 382, 503, 624}));
    // The half height of 216 rows holds 1.2 times the amplitude. For 2.5 that is 3 units of 72
    // rows each, counted both ways from row 216.
    EXPECT_EQ(HorizontalGridRows(d), (std::vector<int>{432, 360, 288, 216, 144, 72, 0}));

    // One point for each column from 0 to 624, so the curve also runs through the 20 columns left
    // of the y axis, where time is negative.
    ASSERT_EQ(d.curve.size(), 625u);
    EXPECT_EQ(d.curve[0].op, Op::MoveTo);
    for (std::size_t i = 0; i < d.curve.size(); ++i) {
        EXPECT_EQ(d.curve[i].x, int(i));
        if (i > 0) {
            EXPECT_EQ(d.curve[i].op, Op::LineTo);
        }
    }
    // The rows follow 2.5 * sin(2 * pi * t / 3 + pi) at 72 rows a unit. Column 100 is t = 80 / 604
    // * 5 = 0.662, where the value is about -2.458; that is 177 rows below row 216, hence 393.
    const std::map<int, int> rows = {{0, 155},   {1, 158},  {20, 216},  {21, 219}, {100, 393},
                                     {171, 306}, {322, 60}, {473, 396}, {624, 60}};
    for (const auto &[column, row] : rows)
        EXPECT_EQ(d.curve[static_cast<std::size_t>(column)].y, row) << "column " << column;
}

// Index of the first operation at or after `from` that matches, or ops.size().
template <class Match>
std::size_t FindFrom(const std::vector<Operation> &ops, std::size_t from, Match match)
{
    for (std::size_t i = from; i < ops.size(); ++i)
        if (match(ops[i]))
            return i;
    // A failed search gives an index that must not be read, so callers compare it with the size or
    // with a later step before they use it.
    return ops.size();
}

bool IsPoint(const Operation &o, Op op, int x, int y) { return o.op == op && o.x == x && o.y == y; }

// A move counts as drawing although it leaves no mark, because here it begins a line.
bool Draws(const Operation &o)
{
    return o.op == Op::MoveTo || o.op == Op::LineTo || o.op == Op::TextOut || o.op == Op::FillRect;
}

// Nothing is drawn at indexes [from, to): only settings change between two steps.
void ExpectNothingDrawnBetween(const std::vector<Operation> &ops, std::size_t from, std::size_t to)
{
    // The second bound matters when `to` comes from a search that found nothing or lies past the
    // end.
    for (std::size_t i = from; i < to && i < ops.size(); ++i)
        EXPECT_FALSE(Draws(ops[i])) << "operation " << i << " draws between two steps";
}

// A move to `first` followed by a line to every point from `first` to `last` (one of x and y
// fixed); returns the index after the run.
std::size_t ExpectLineRun(const std::vector<Operation> &ops, std::size_t at,
                          std::pair<int, int> first, std::pair<int, int> last)
{
    EXPECT_TRUE(at < ops.size() && IsPoint(ops[at], Op::MoveTo, first.first, first.second))
        << "no move to (" << first.first << ", " << first.second << ") at " << at;
    // The steps are 0 or 1, so a run can go right or down but not left or up.
    const int dx = last.first > first.first ? 1 : 0;
    const int dy = last.second > first.second ? 1 : 0;
    std::size_t i = at + 1;
    // The first line goes to the starting point itself, so a run over columns 0 to 624 is one move
    // and 625 lines. The loop ends at the last point or at the first operation that does not fit,
    // which includes the end of the list.
    for (int x = first.first, y = first.second;; x += dx, y += dy, ++i) {
        if (i >= ops.size() || !IsPoint(ops[i], Op::LineTo, x, y)) {
            ADD_FAILURE() << "the line to (" << x << ", " << y << ") is missing at " << i;
            return i;
        }
        if (x == last.first && y == last.second)
            return i + 1;
    }
}

TEST(DrawGraph, StepsComeInOrder)
{
    RecordingCanvas canvas;
    // Index 3 selects blue, and the drawing must leave it at 4.
    std::int32_t index = 3;
    core::DrawGraph(canvas, Params("2.5", "3", "1", "5"), "5", index);
    const auto &ops = canvas.ops;
    constexpr int B = 216;
    // Builds a test for one setting with one value. Both are captured by copy, since the returned
    // lambda outlives the call.
    const auto isSetting = [](Op op, int value) {
        return [op, value](const Operation &o) { return o.op == op && o.x == value; };
    };

    // The picture is made visible before anything is drawn on it.
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().op, Op::Show);

    // The six labels, in 12-point type, come before the graph's pen colour is chosen.
    const std::size_t fontSize = FindFrom(ops, 0, isSetting(Op::FontSize, 12));
    const std::size_t penColour =
        FindFrom(ops, 0, [](const Operation &o) { return o.op == Op::PenColor; });
    ASSERT_LT(penColour, ops.size());
    EXPECT_EQ(ops[penColour].x, int(core::colors::Blue));
    // With a single change of pen colour, its position divides the labels before it from the graph
    // after it.
    EXPECT_EQ(canvas.of(Op::PenColor).size(), 1u);
    EXPECT_EQ(canvas.of(Op::TextOut).size(), 6u);
    for (const char *text : {"5", "0", "t", "y", "3", "-3"}) {
        const std::size_t label = FindFrom(
            ops, 0, [text](const Operation &o) { return o.op == Op::TextOut && o.text == text; });
        // A label that was not found has the index ops.size() and would fail the second of these
        // two checks.
        EXPECT_LT(fontSize, label) << text;
        EXPECT_LT(label, penColour) << text;
    }

    // Black type and a solid pen, then the t axis (a line to every point of row B) and the y axis
    // (every point of column 20).
    const std::size_t tAxis =
        FindFrom(ops, penColour, [](const Operation &o) { return IsPoint(o, Op::MoveTo, 0, B); });
    ASSERT_LT(tAxis, ops.size());
    EXPECT_LT(FindFrom(ops, penColour, isSetting(Op::FontColor, int(core::colors::Black))), tAxis);
    EXPECT_LT(FindFrom(ops, penColour, isSetting(Op::PenStyle, int(core::PenStyle::Solid))), tAxis);
    ExpectNothingDrawnBetween(ops, penColour, tAxis);
    // Each run returns the index after its last line and the next begins exactly there, so no
    // operation, not even a setting, may come between the two axes.
    const std::size_t yAxis = ExpectLineRun(ops, tAxis, {0, B}, {624, B});
    const std::size_t afterAxes = ExpectLineRun(ops, yAxis, {20, 0}, {20, 432});

    // The curve with a pen 2 pixels wide: a point in every column; then the pen is thin again.
    const std::size_t wide = FindFrom(ops, afterAxes, isSetting(Op::PenWidth, 2));
    // Searched from the wide pen on, so a width of 1 set earlier does not count.
    const std::size_t thin = FindFrom(ops, wide, isSetting(Op::PenWidth, 1));
    ASSERT_LT(thin, ops.size());
    ExpectNothingDrawnBetween(ops, afterAxes, wide);
    // The difference is the number of operations between the two width settings. At 625 there is
    // room for one point in each column and nothing else.
    ASSERT_EQ(thin - wide - 1, 625u);
    for (std::size_t i = wide + 1; i < thin; ++i) {
        EXPECT_EQ(ops[i].op, i == wide + 1 ? Op::MoveTo : Op::LineTo);
        EXPECT_EQ(ops[i].x, int(i - wide - 1));
    }

    // The dotted grid in black type: every MoveTo/LineTo pair until the pen is solid again.
    const std::size_t dotted =
        FindFrom(ops, thin, isSetting(Op::PenStyle, int(core::PenStyle::Dotted)));
    ASSERT_LT(dotted, ops.size());
    EXPECT_LT(FindFrom(ops, thin, isSetting(Op::FontColor, int(core::colors::Black))), dotted);
    ExpectNothingDrawnBetween(ops, thin, dotted);
    const std::size_t solidAgain =
        FindFrom(ops, dotted, isSetting(Op::PenStyle, int(core::PenStyle::Solid)));
    ASSERT_LT(solidAgain, ops.size());
    std::size_t gridLines = 0;
    // Goes in steps of two, a move and its line. The check of i + 1 fails on a move without a line
    // before the pen turns solid.
    for (std::size_t i = dotted + 1; i < solidAgain; i += 2) {
        ASSERT_EQ(ops[i].op, Op::MoveTo) << i;
        ASSERT_LT(i + 1, solidAgain);
        ASSERT_EQ(ops[i + 1].op, Op::LineTo) << i + 1;
        ++gridLines;
    }
    EXPECT_EQ(gridLines, 5u + 7u); // 5 seconds, 7 units

    // The drawing ends with the t axis drawn again over the grid, solid.
    EXPECT_EQ(ExpectLineRun(ops, solidAgain + 1, {0, B}, {624, B}), ops.size());
    EXPECT_EQ(index, 4);
}

TEST(DrawGraph, GridLinesFollowTmaxAndA)
{
    // Half a second contains no whole second, so there is no vertical line, while a Tmax of
    // exactly 1 puts one at the right edge, in column 624.
    EXPECT_TRUE(VerticalGridColumns(Draw(Params("2.5", "3", "1", "0.5"), "0.5")).empty());
    EXPECT_EQ(VerticalGridColumns(Draw(Params("2.5", "3", "1", "1"), "1")), std::vector<int>{624});

    const Drawn one = Draw(Params("1", "3", "1", "5"));
    EXPECT_EQ(LabelAt(one, kYmaxLabel), "1");
    EXPECT_EQ(LabelAt(one, kYminLabel), "-1");
    // 1.2 units fill 216 rows, so one unit is 180 rows: 216 + 180, 216 and 216 - 180.
    EXPECT_EQ(HorizontalGridRows(one), (std::vector<int>{396, 216, 36}));

    // The range is 1.2 * 7 = 8.4, labelled 8, and a unit takes 216 / 8.4 = 25.71 rows. Offsets
    // from row 216 are cut to whole rows before use, so 8 units are 205.7, taken as 205, and give
    // rows 421 and 11.
    const Drawn seven = Draw(Params("7", "3", "1", "5"));
    EXPECT_EQ(LabelAt(seven, kYmaxLabel), "8");
    EXPECT_EQ(LabelAt(seven, kYminLabel), "-8");
    EXPECT_EQ(HorizontalGridRows(seven),
              (std::vector<int>{421, 396, 370, 344, 318, 293, 267, 241, 216, 191, 165, 139, 114, 88,
                                62, 36, 11}));
}

TEST(DrawGraph, LabelsShowTmaxAsTypedAndLargeRangesInExponentForm)
{
    const Drawn d = Draw(Params("1e15", "3", "1", "5.000"), "5.000");
    // The label repeats the text given, zeros included, and is not made from the number.
    EXPECT_EQ(LabelAt(d, kTmaxLabel), "5.000");
    // 1.2 * 1e15 is above 10^15, where whole numbers change to the exponent form.
    EXPECT_EQ(LabelAt(d, kYmaxLabel), "1.2E15");
    EXPECT_EQ(LabelAt(d, kYminLabel), "-1.2E15");
}

TEST(DrawGraph, ColoursFollowTheIndex)
{
    RecordingCanvas canvas;
    std::int32_t index = 0;
    const auto p = Params("2.5", "3", "1", "5");
    std::vector<core::Color> colours;
    // Ten drawings go through the nine colours and one step past them, where the colour is black
    // again.
    for (int n = 0; n < 10; ++n) {
        const std::size_t from = canvas.ops.size();
        core::DrawGraph(canvas, p, "5", index);
        // Starts at this drawing's first operation; from the beginning of the list it would find
        // the first graph's colour each time.
        const auto pen = std::find_if(canvas.ops.begin() + std::ptrdiff_t(from), canvas.ops.end(),
                                      [](const Operation &o) { return o.op == Op::PenColor; });
        ASSERT_NE(pen, canvas.ops.end());
        colours.push_back(core::Color(pen->x));
    }
    using namespace core::colors;
    EXPECT_EQ(colours, (std::vector<core::Color>{Black, Red, Green, Blue, Yellow, Gray, Purple,
                                                 Maroon, Fuchsia, Black}));
    // The index keeps counting and is not wrapped, so GraphColors has to accept a number outside
    // its list, negative or large, and answers black.
    EXPECT_EQ(index, 10);
    EXPECT_EQ(core::GraphColors(-1), Black);
    EXPECT_EQ(core::GraphColors(INT32_MAX), Black);
}

TEST(DrawGraph, AnAmplitudeTooLargeToLabelStopsAfterFourLabels)
{
    RecordingCanvas canvas;
    std::int32_t index = 5;
    // 1.2 * 7.69e18 = 9.228e18 is above 2^63, about 9.223e18, so the range cannot become the whole
    // number for its label. 7.68e18 gives 9.216e18 and still fits.
    const Drawn d = Draw(canvas, Params("7.69e18", "3", "1", "5"), "5", index);
    ASSERT_TRUE(d.fault);
    EXPECT_EQ(*d.fault, FloatFault::Kind::Invalid);
    EXPECT_EQ(d.labels.size(), 4u);
    // The four labels that do not need the range are written, then nothing more: no setting, axis
    // or curve. The colour index stays, so the next graph gets the colour this one would have had.
    EXPECT_EQ(canvas.ops.back().op, Op::TextOut);
    EXPECT_EQ(index, 5);

    // Just below the threshold everything is drawn, with one grid row per distinct position.
    const Drawn below = Draw(Params("7.68e18", "3", "1", "5"));
    EXPECT_FALSE(below.fault);
    EXPECT_EQ(LabelAt(below, kYmaxLabel), "9.216E18");
    const auto rows = HorizontalGridRows(below);
    EXPECT_EQ(rows.front(), 432);
    EXPECT_EQ(rows.back(), 0);
    // Read backwards the rows must not fall, so they are drawn from the bottom up. Together with
    // the check for equal neighbours this shows that no row comes twice, though the range holds
    // about 1.8e19 units.
    EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend()));
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
}

TEST(DrawGraph, TmaxFrom2To63OnFaultsAtTheVerticalGridAfterTheCurve)
{
    RecordingCanvas canvas;
    std::int32_t index = 0;
    // The number of seconds does not fit a 64-bit integer, which comes to light only at the grid.
    // Labels, axes and curve are complete by then and the index has moved on.
    const Drawn d = Draw(canvas, Params("2.5", "3", "1", "9.3e18"), "9.3e18", index);
    ASSERT_TRUE(d.fault);
    EXPECT_EQ(*d.fault, FloatFault::Kind::Invalid);
    EXPECT_EQ(d.curve.size(), 625u);
    EXPECT_TRUE(d.grid.empty());
    // The drawing stopped just after a pen style was set, before any line of the grid.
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
    // The inputs lie on both sides of the point where lines begin to coincide: 604 s give one
    // second for each of the 604 columns, while with 605 s two seconds must share one.
    const struct {
        const char *a, *tmax;
    } inputs[] = {{"2.5", "5"},    {"1", "1"},   {"7", "700.5"}, {"250.3", "3000"},
                  {"1234", "1e4"}, {"1", "604"}, {"1", "605"},   {"180", "1207.9"}};
    for (const auto &in : inputs) {
        SCOPED_TRACE(std::string(in.a) + " " + in.tmax);
        const auto p = Params(in.a, "3", "1", in.tmax);
        RecordingCanvas distinct, literal;
        // Separate indexes starting alike, so both drawings use the same colour and can be
        // compared operation by operation.
        std::int32_t i1 = 0, i2 = 0;
        core::DrawGraph(distinct, p, in.tmax, i1);
        core::DrawGraph(literal, p, in.tmax, i2, ".", core::GridLines::EveryLine);
        std::vector<Operation> expected;
        for (const auto &o : literal.ops) {
            // a MoveTo/LineTo pair repeating the previous pair is left out
            const std::size_t n = expected.size();
            // When a line arrives, its own move is last in the list and the previous pair stands
            // before it. If both points agree, the pair is a repeat; fewer than three entries
            // cannot hold a previous pair.
            if (o.op == Op::LineTo && n >= 3 && expected[n - 1].op == Op::MoveTo &&
                expected[n - 2].op == Op::LineTo && expected[n - 3].op == Op::MoveTo &&
                expected[n - 1].x == expected[n - 3].x && expected[n - 1].y == expected[n - 3].y &&
                o.x == expected[n - 2].x && o.y == expected[n - 2].y) {
                // Takes back the repeat's move and skips its line. The earlier pair stays last in
                // the list, so a long run of repeats shrinks to one pair.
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
        // The limit allows for the t axis drawn twice and the curve at 625 each, 433 for the y
        // axis, two operations for each of at most 605 columns and 433 rows, and 20 for the rest:
        // 4404, however large Tmax and the amplitude are.
        EXPECT_LT(distinct.ops.size(), 625u * 3 + 433 + 605 * 2 + 433 * 2 + 20);
    }
}

TEST(WholeNumberToText, PlainBelow10To15ExponentFormFromThereOn)
{
    // Rows on both sides of 10^15 fix where the form changes: 999999999999999 is still plain, and
    // one more gives 1E15. Sixteen nines round to 15 digits with a carry through the whole number,
    // which raises the exponent to 16 and leaves a single 1. The separator has no effect on plain
    // numbers.
    const struct {
        std::int64_t in;
        const char *separator;
        const char *out;
    } cases[] = {
        {3, ".", "3"},
        {-3, ".", "-3"},
        {0, ".", "0"},
        {120, ".", "120"},
        {999999999999999, ".", "999999999999999"},
        {-999999999999999, ".", "-999999999999999"},
        {1000000000000000, ".", "1E15"},
        {1200000000000000000, ".", "1.2E18"},
        {1200000000000000000, ",", "1,2E18"},
        {-1200000000000000000, ".", "-1.2E18"},
        {1234567890123456, ".", "1.23456789012346E15"}, // 16th digit 6 rounds up
        {1234567890123454, ".", "1.23456789012345E15"}, // 4 rounds down
        {1000000000000005, ".", "1.00000000000001E15"}, // a half rounds up
        {9999999999999999, ".", "1E16"},                // carry into a new digit
        {INT64_MAX, ".", "9.22337203685478E18"},
        {INT64_MIN, ".", "-9.22337203685478E18"},
        {9216000000000000000, ".", "9.216E18"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(core::WholeNumberToText(c.in, c.separator), c.out);
    }
}

} // namespace
