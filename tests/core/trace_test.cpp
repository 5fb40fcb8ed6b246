#include "core/trace.h"

#include "core/curve.h"
#include "core/graph.h"
#include "core/numbers.h"
#include "core/trace_text.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/trace_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using core::Float80;
using core::GraphTrace;
using core::TracePoint;
namespace kind = core::point_kind;

using testing_support::kPicture;
using testing_support::Num;
using testing_support::Params;
using testing_support::Trace;
constexpr std::int64_t kMaxM = 5871781006564002452; // floor(2^64 / pi)

// How many 80-bit numbers lie between two finite numbers of the same sign (0 when equal).
core::UInt128 UlpsBetween(Float80 x, Float80 y)
{
    const auto key = [](Float80 v) {
        const int e = v.biasedExponent();
        return e == 0 ? core::Int128{static_cast<std::int64_t>(v.significand)}
                      : core::Int128{e - 1} * (core::Int128{1} << 63) +
                            static_cast<core::Int128>(v.significand);
    };
    const core::Int128 d = key(Abs(x)) - key(Abs(y));
    return static_cast<core::UInt128>(d < 0 ? -d : d);
}

std::vector<TracePoint> Points(const core::ColumnPoints &points)
{
    return {points.begin(), points.end()};
}

std::string Describe(const TracePoint &p)
{
    return core::TracePointText(p, 1, core::colors::Black) + " at column " +
           std::to_string(p.column) + ", row " + std::to_string(p.row);
}

// A point as a test expects it: t and y as decimal texts (the exact values), the kinds; t within
// `ulps` of the exact value rounded, y exact.
struct Expected {
    std::string t, y;
    unsigned kinds;
};

void ExpectPoints(const std::vector<TracePoint> &got, const std::vector<Expected> &expected,
                  unsigned ulps = 0)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i) + ": " + Describe(got[i]));
        EXPECT_LE(UlpsBetween(got[i].t, Num(expected[i].t)), ulps) << "t " << expected[i].t;
        if (!expected[i].y.empty()) {
            EXPECT_TRUE(SameBits(got[i].y, Num(expected[i].y))) << "y " << expected[i].y;
        }
        EXPECT_EQ(got[i].kinds, expected[i].kinds);
    }
}

TEST(GraphTrace, StartValuesPointsOfInterest)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "5");
    const std::vector<TracePoint> points = trace.PointsOfInterest();
    // Minima at 0.75 and 3.75, the maximum at 2.25, crossings at 0, 1.5, 3 and 4.5, exactly.
    ExpectPoints(points, {{"0", "0", kind::Start | kind::Crossing},
                          {"0.75", "-2.5", kind::Minimum},
                          {"1.5", "0", kind::Crossing},
                          {"2.25", "2.5", kind::Maximum},
                          {"3", "0", kind::Crossing},
                          {"3.75", "-2.5", kind::Minimum},
                          {"4.5", "0", kind::Crossing},
                          {"5", "", kind::End}});
    // Each in the column nearest it, its marker on the row of its value; the end on the drawn
    // curve's last point.
    const std::vector<std::pair<int, int>> places = {{20, 216},  {111, 396}, {201, 216}, {292, 36},
                                                     {382, 216}, {473, 396}, {564, 216}, {624, 60}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].column, places[i].first) << Describe(points[i]);
        EXPECT_EQ(points[i].row, places[i].second) << Describe(points[i]);
    }
    EXPECT_TRUE(SameBits(points.back().y, trace.ColumnValue(624).y));
}

// Inputs whose points are known exactly: phase shifts, a crossing on the end, T much smaller than
// a column (only the first maximum, minimum and crossing of each column), T and fi far out.
TEST(GraphTrace, PointsOfInterestForATableOfInputs)
{
    struct Case {
        std::string a, T, fi, tmax;
        std::vector<Expected> points; // empty y: the curve's value there
        unsigned ulps;
    };
    const Case cases[] = {
        {"2.5",
         "3",
         "0.5",
         "5",
         {{"0", "2.5", kind::Start | kind::Maximum},
          {"0.75", "0", kind::Crossing},
          {"1.5", "-2.5", kind::Minimum},
          {"2.25", "0", kind::Crossing},
          {"3", "2.5", kind::Maximum},
          {"3.75", "0", kind::Crossing},
          {"4.5", "-2.5", kind::Minimum},
          {"5", "", kind::End}},
         0},
        {"1",
         "2",
         "-0.25",
         "3",
         {{"0", "", kind::Start},
          {"0.25", "0", kind::Crossing},
          {"0.75", "1", kind::Maximum},
          {"1.25", "0", kind::Crossing},
          {"1.75", "-1", kind::Minimum},
          {"2.25", "0", kind::Crossing},
          {"2.75", "1", kind::Maximum},
          {"3", "", kind::End}},
         0},
        {"2.5",
         "2",
         "0",
         "5",
         {{"0", "0", kind::Start | kind::Crossing},
          {"0.5", "2.5", kind::Maximum},
          {"1", "0", kind::Crossing},
          {"1.5", "-2.5", kind::Minimum},
          {"2", "0", kind::Crossing},
          {"2.5", "2.5", kind::Maximum},
          {"3", "0", kind::Crossing},
          {"3.5", "-2.5", kind::Minimum},
          {"4", "0", kind::Crossing},
          {"4.5", "2.5", kind::Maximum},
          {"5", "0", kind::End | kind::Crossing}},
         0},
        // T not a binary fraction: within two units in the last place of the exact times.
        {"3",
         "0.1",
         "1.25",
         "0.2",
         {{"0", "", kind::Start},
          {"0.0125", "-3", kind::Minimum},
          {"0.0375", "0", kind::Crossing},
          {"0.0625", "3", kind::Maximum},
          {"0.0875", "0", kind::Crossing},
          {"0.1125", "-3", kind::Minimum},
          {"0.1375", "0", kind::Crossing},
          {"0.1625", "3", kind::Maximum},
          {"0.1875", "0", kind::Crossing},
          {"0.2", "", kind::End}},
         2},
        // 10^4000 periods in a second: the sine's argument passes 2^63 at once, and the curve is
        // drawn flat from there; the points before that all lie in the first column.
        {"2.5",
         "1e-4000",
         "0",
         "5",
         {{"0", "0", kind::Start | kind::Crossing},
          {"2.5e-4001", "2.5", kind::Maximum},
          {"7.5e-4001", "-2.5", kind::Minimum},
          {"5", "0", kind::End}},
         2},
        // A period far beyond tmax: only the crossing at the start.
        {"2.5",
         "1e4000",
         "1",
         "5",
         {{"0", "0", kind::Start | kind::Crossing}, {"5", "", kind::End}},
         0},
        // A phase beyond 2^63: flat on the axis, no extreme, no crossing.
        {"2.5", "3", "1e20", "5", {{"0", "0", kind::Start}, {"5", "0", kind::End}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("a=" + c.a + " T=" + c.T + " fi=" + c.fi + " tmax=" + c.tmax);
        ExpectPoints(Trace(c.a, c.T, c.fi, c.tmax).PointsOfInterest(), c.points, c.ulps);
    }
}

TEST(GraphTrace, PeriodMuchSmallerThanAColumnGivesTheFirstOfEachKindPerColumn)
{
    // 1000 periods a second, about 8.3 in a column.
    const GraphTrace trace = Trace("2.5", "0.001", "0", "5");
    ExpectPoints(Points(trace.PointsInColumn(20)),
                 {{"0", "0", kind::Start | kind::Crossing},
                  {"0.00025", "2.5", kind::Maximum},
                  {"0.00075", "-2.5", kind::Minimum}},
                 2);
    ExpectPoints(Points(trace.PointsInColumn(21)),
                 {{"0.00425", "2.5", kind::Maximum},
                  {"0.0045", "0", kind::Crossing},
                  {"0.00475", "-2.5", kind::Minimum}},
                 2);
    // The last column: its first crossing, maximum and minimum, and the end on a crossing (not the
    // first of the column).
    ExpectPoints(Points(trace.PointsInColumn(624)),
                 {{"4.996", "0", kind::Crossing},
                  {"4.99625", "2.5", kind::Maximum},
                  {"4.99675", "-2.5", kind::Minimum},
                  {"5", "0", kind::End | kind::Crossing}},
                 2);
    // Every column has its three, in the order of t, and nothing more.
    const std::vector<TracePoint> all = trace.PointsOfInterest();
    EXPECT_EQ(all.size(), 605u * 3 + 1);
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LT(all[i - 1].t, all[i].t);
        EXPECT_LE(all[i - 1].column, all[i].column);
    }
}

// tmax = 2^63 - 1: each column holds about 2 * 10^16 points. The sine's argument passes 2^63 at
// t = 3 * 2^63 / (2 pi), about 47.7 % of tmax (column 308); beyond, the curve is flat on the axis.
// The reported points are checked against exact integer arithmetic: the first m of a column is
// the least integer above m at the column's left edge, t = (c - 20 - 1/2) * tmax / 604, where
// m = 4 t / 3 + 2, and its time 3 (m - 2) / 4, rounded once.
TEST(GraphTrace, TmaxTwoTo63MinusOneAgainstExactValues)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "9223372036854775807");
    constexpr core::Int128 kTmax = 9223372036854775807;
    for (const int column : {21, 22, 100, 250, 307}) {
        SCOPED_TRACE("column " + std::to_string(column));
        const core::Int128 numerator = (2 * core::Int128{column - 20} - 1) * 2 * kTmax;
        const core::Int128 firstM = numerator / 1812 + 1 + 2; // never a whole number here
        ASSERT_NE(numerator % 1812, 0);
        std::vector<Expected> expected;
        bool crossing = false;
        for (core::Int128 m = firstM; m < firstM + 4; ++m) {
            const int r = static_cast<int>(m % 4);
            const unsigned k = r == 1 ? kind::Maximum : r == 3 ? kind::Minimum : kind::Crossing;
            if (k == kind::Crossing && std::exchange(crossing, true))
                continue;
            // t = 3 (m - 2) / 4 rounded once: as a decimal text of the exact value.
            const core::Int128 q = 3 * (m - 2);
            const std::string whole = std::to_string(static_cast<std::uint64_t>(q / 4));
            const char *fraction[] = {"", ".25", ".5", ".75"};
            expected.push_back({whole + fraction[static_cast<int>(q % 4)],
                                k == kind::Maximum   ? "2.5"
                                : k == kind::Minimum ? "-2.5"
                                                     : "0",
                                k});
        }
        ExpectPoints(Points(trace.PointsInColumn(column)), expected);
    }
    // Column 308 still has points (m up to floor(2^64 / pi)), 309 none, and the end is flat.
    EXPECT_FALSE(trace.PointsInColumn(308).empty());
    EXPECT_TRUE(trace.PointsInColumn(309).empty());
    ExpectPoints(Points(trace.PointsInColumn(624)), {{"9223372036854775807", "0", kind::End}});
    // Back from the end, the last point before the flat part is in column 308, below the time of
    // the last m of the sine, floor(2^64 / pi).
    const std::optional<TracePoint> last = trace.PreviousPointOfInterest(trace.End().t);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->column, 308);
    EXPECT_LE(core::Int128{core::Trunc(last->t)}, 3 * (core::Int128{kMaxM} - 2) / 4);
    const std::vector<TracePoint> all = trace.PointsOfInterest();
    EXPECT_EQ(all.size(), 1 + 2 + 288u * 3 + 1);
}

// Over inputs of every size: each point of interest lies in the column nearest its t as the
// 80-bit format computes it (the double-precision shortcut that finds the columns' points decides
// only where it is provably the same), in the order of t, at most three a column besides the
// start and the end, with the value of its kind.
TEST(GraphTrace, PointsLieInTheirColumnsForInputsOfEverySize)
{
    std::mt19937_64 random(20261217);
    const auto logUniform = [&](double low, double high) {
        return std::exp(
            std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
    };
    const auto text = [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return std::string(buffer);
    };
    for (int n = 0; n < 300; ++n) {
        const std::string a = text(logUniform(1, 1e6));
        const std::string T = text(logUniform(1e-12, 1e6));
        const std::string fi =
            n % 3 == 0 ? text(std::round(logUniform(1, 1e6)) / 2 * (n % 2 == 0 ? 1 : -1))
                       : text(std::uniform_real_distribution<double>(-50, 50)(random));
        const std::string tmax = text(logUniform(1e-3, 9e18));
        SCOPED_TRACE("a=" + a + " T=" + T + " fi=" + fi + " tmax=" + tmax);
        const GraphTrace trace = Trace(a, T, fi, tmax);
        const std::vector<TracePoint> all = trace.PointsOfInterest();
        ASSERT_LE(all.size(), 605u * 3 + 2);
        std::map<int, int> perColumn;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const TracePoint &p = all[i];
            ASSERT_EQ(p.column, trace.ColumnOf(p.t)) << Describe(p);
            if (i > 0) {
                ASSERT_LT(all[i - 1].t, p.t);
            }
            if ((p.kinds & (kind::Start | kind::End)) == 0)
                ++perColumn[p.column];
            if (p.kinds & kind::Maximum) {
                EXPECT_TRUE(SameBits(p.y, trace.params().a));
            }
            if (p.kinds & kind::Minimum) {
                EXPECT_TRUE(SameBits(p.y, Negate(trace.params().a)));
            }
            if (p.kinds & kind::Crossing) {
                EXPECT_TRUE(IsZero(p.y));
            }
        }
        for (const auto &[column, count] : perColumn)
            EXPECT_LE(count, 3) << "column " << column;
        // A column's points, asked for alone, are the same.
        for (const int column : {20, 21, 322, 624}) {
            std::vector<TracePoint> inList;
            for (const TracePoint &p : all)
                if (p.column == column)
                    inList.push_back(p);
            const std::vector<TracePoint> alone = Points(trace.PointsInColumn(column));
            ASSERT_EQ(alone.size(), inList.size()) << "column " << column;
            for (std::size_t i = 0; i < alone.size(); ++i)
                EXPECT_TRUE(SameBits(alone[i].t, inList[i].t) && alone[i].kinds == inList[i].kinds);
        }
    }
}

TEST(GraphTrace, ColumnsAreTheDrawnCurve)
{
    const std::vector<std::vector<std::string>> inputs = {
        {"2.5", "3", "1", "5"},       {"2.5", "0.001", "0", "5"},
        {"7", "0.7", "-0.3", "13"},   {"2.5", "3", "1", "9223372036854775807"},
        {"1", "1e-4000", "0.5", "5"}, {"4000000", "5", "0.1", "3500000"},
    };
    for (const auto &in : inputs) {
        SCOPED_TRACE("a=" + in[0] + " T=" + in[1] + " fi=" + in[2] + " tmax=" + in[3]);
        const core::TPlotParameters p = Params(in[0], in[1], in[2], in[3]);
        testing_support::RecordingCanvas canvas;
        std::int32_t index = 0;
        core::DrawGraph(canvas, p, in[3], index);
        // The curve: the moves and lines drawn with the 2-pixel pen.
        std::vector<int> drawn;
        int width = 1;
        for (const auto &op : canvas.ops) {
            if (op.op == testing_support::Op::PenWidth)
                width = op.x;
            else if (width == 2 &&
                     (op.op == testing_support::Op::MoveTo || op.op == testing_support::Op::LineTo))
                drawn.push_back(op.y);
        }
        ASSERT_EQ(drawn.size(), 625u);
        const GraphTrace trace = *GraphTrace::Make(p, kPicture);
        for (int c = 20; c <= 624; ++c) {
            const TracePoint value = trace.ColumnValue(c);
            ASSERT_EQ(value.row, drawn[static_cast<std::size_t>(c)]) << "column " << c;
            ASSERT_EQ(trace.RowAtColumn(c), value.row);
            // A column's point is its drawn value, or a point of interest exactly at its t.
            const TracePoint point = trace.AtColumn(c);
            EXPECT_EQ(point.column, c);
            if (point.kinds == 0) {
                EXPECT_TRUE(SameBits(point.t, value.t));
                EXPECT_TRUE(SameBits(point.y, value.y));
                EXPECT_EQ(point.row, value.row);
            } else if (c != 20 && c != 624) {
                EXPECT_TRUE(point.t == value.t);
            }
        }
        EXPECT_TRUE(IsZero(trace.AtColumn(20).t));
        EXPECT_TRUE(SameBits(trace.AtColumn(624).t, p.tmax));
        EXPECT_EQ(trace.AtColumn(20).kinds & kind::Start, kind::Start);
        EXPECT_EQ(trace.AtColumn(624).kinds & kind::End, kind::End);
        EXPECT_EQ(trace.AtColumn(-5).column, 20);
        EXPECT_EQ(trace.AtColumn(9999).column, 624);
    }
}

TEST(GraphTrace, AColumnOnAPointOfInterestIsThatPoint)
{
    // One second a column: a crossing on every even second, a maximum at 1 mod 4, a minimum at
    // 3 mod 4.
    const GraphTrace trace = Trace("2.5", "4", "0", "604");
    const std::vector<std::pair<int, unsigned>> columns = {{21, kind::Maximum},
                                                           {22, kind::Crossing},
                                                           {23, kind::Minimum},
                                                           {24, kind::Crossing},
                                                           {325, kind::Maximum}};
    for (const auto &[column, k] : columns) {
        const TracePoint point = trace.AtColumn(column);
        EXPECT_EQ(point.kinds, k) << Describe(point);
        EXPECT_TRUE(point.t == Num(std::to_string(column - 20)));
    }
    EXPECT_TRUE(SameBits(trace.AtColumn(21).y, Num("2.5")));
    EXPECT_TRUE(IsZero(trace.AtColumn(22).y));
    EXPECT_EQ(trace.End().kinds, kind::End | kind::Crossing);
}

TEST(GraphTrace, PointsOfInterestOneByOneBothWays)
{
    for (const auto &in : std::vector<std::vector<std::string>>{
             {"2.5", "3", "1", "5"}, {"2.5", "0.001", "0", "5"}, {"1", "2", "-0.25", "3"}}) {
        SCOPED_TRACE("T=" + in[1]);
        const GraphTrace trace = Trace(in[0], in[1], in[2], in[3]);
        const std::vector<TracePoint> all = trace.PointsOfInterest();
        std::vector<TracePoint> forward{trace.Start()};
        while (const auto next = trace.NextPointOfInterest(forward.back().t))
            forward.push_back(*next);
        std::vector<TracePoint> backward{trace.End()};
        while (const auto previous = trace.PreviousPointOfInterest(backward.front().t))
            backward.insert(backward.begin(), *previous);
        ASSERT_EQ(forward.size(), all.size());
        ASSERT_EQ(backward.size(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(SameBits(forward[i].t, all[i].t) && forward[i].kinds == all[i].kinds &&
                        forward[i].column == all[i].column)
                << i << ": " << Describe(forward[i]) << " / " << Describe(all[i]);
            EXPECT_TRUE(SameBits(backward[i].t, all[i].t) && backward[i].kinds == all[i].kinds)
                << i << ": " << Describe(backward[i]);
        }
        // From between two points and from a column's t.
        const TracePoint column = trace.AtColumn(150);
        const auto after = trace.NextPointOfInterest(column.t);
        const auto before = trace.PreviousPointOfInterest(column.t);
        ASSERT_TRUE(after && before);
        EXPECT_GT(after->t, column.t);
        EXPECT_LT(before->t, column.t);
        for (const TracePoint &p : all)
            EXPECT_FALSE(p.t > before->t && p.t < after->t && !(p.t == column.t));
    }
}

TEST(GraphTrace, ColumnByColumnBothWays)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "5");
    std::optional<TracePoint> point = trace.Start();
    for (int column = 21; column <= 624; ++column) {
        point = trace.NextColumn(point->t);
        ASSERT_TRUE(point);
        ASSERT_EQ(point->column, column);
    }
    EXPECT_EQ(point->kinds, kind::End);
    EXPECT_FALSE(trace.NextColumn(point->t));
    for (int column = 623; column >= 20; --column) {
        point = trace.PreviousColumn(point->t);
        ASSERT_TRUE(point);
        ASSERT_EQ(point->column, column);
    }
    EXPECT_EQ(point->kinds, kind::Start | kind::Crossing);
    EXPECT_FALSE(trace.PreviousColumn(point->t));
    // From a point of interest between two columns' t: to the columns on either side of it.
    const TracePoint minimum = trace.PointsOfInterest()[1]; // t = 0.75, column 111
    EXPECT_LT(trace.TimeOfColumn(110), minimum.t);
    EXPECT_GT(trace.TimeOfColumn(111), minimum.t);
    EXPECT_EQ(trace.NextColumn(minimum.t)->column, 111);
    EXPECT_EQ(trace.PreviousColumn(minimum.t)->column, 110);
}

TEST(GraphTrace, GridSecondsOnTheGridLines)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "5");
    // The grid lines of the start values stand at 140, 261, 382, 503 and 624.
    const std::vector<std::pair<std::string, int>> seconds = {
        {"1", 140}, {"2", 261}, {"3", 382}, {"4", 503}, {"5", 624}};
    std::optional<TracePoint> point = trace.Start();
    for (const auto &[t, column] : seconds) {
        point = trace.NextSecond(point->t);
        ASSERT_TRUE(point);
        EXPECT_TRUE(SameBits(point->t, Num(t))) << Describe(*point);
        EXPECT_EQ(point->column, column);
    }
    EXPECT_EQ(trace.NextSecond(Num("3"))->kinds, 0u);
    EXPECT_EQ(trace.NextSecond(Num("2.5"))->kinds, kind::Crossing); // t = 3
    EXPECT_EQ(point->kinds, kind::End);
    EXPECT_FALSE(trace.NextSecond(point->t));
    for (const std::string t : {"4", "3", "2", "1"}) {
        point = trace.PreviousSecond(point->t);
        EXPECT_TRUE(SameBits(point->t, Num(t))) << Describe(*point);
    }
    point = trace.PreviousSecond(point->t);
    EXPECT_EQ(point->kinds, kind::Start | kind::Crossing);
    EXPECT_FALSE(trace.PreviousSecond(point->t));

    // No grid line at all: the end and the start.
    const GraphTrace short_ = Trace("2.5", "3", "1", "0.5");
    EXPECT_EQ(short_.NextSecond(Float80{})->kinds & kind::End, kind::End);
    EXPECT_EQ(short_.PreviousSecond(Num("0.5"))->kinds & kind::Start, kind::Start);
}

// With about 165 seconds to a column, a second right is the first second of the next column:
// ceil((c - 20) * 100000 / 604), where the grid draws Trunc(604 k / 100000) + 20.
TEST(GraphTrace, GridSecondsWhereAColumnHoldsMany)
{
    const GraphTrace trace = Trace("2.5", "3", "1", "100000");
    const auto firstOfColumn = [](std::int64_t c) { return ((c - 20) * 100000 + 603) / 604; };
    std::optional<TracePoint> point = trace.NextSecond(Float80{});
    ASSERT_TRUE(point);
    EXPECT_TRUE(SameBits(point->t, Num("1"))); // second 1 stands on the axis's column
    EXPECT_EQ(point->column, 20);
    for (int column = 21; column <= 30; ++column) {
        point = trace.NextSecond(point->t);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->column, column);
        EXPECT_TRUE(SameBits(point->t, core::FromInt64(firstOfColumn(column)))) << Describe(*point);
        EXPECT_EQ(trace.GridColumn(firstOfColumn(column)), column);
        EXPECT_EQ(trace.GridColumn(firstOfColumn(column) - 1), column - 1);
    }
    // From the end back: the last second before it, the first of its column.
    point = trace.PreviousSecond(trace.End().t);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->column, 623);
    EXPECT_TRUE(SameBits(point->t, core::FromInt64(firstOfColumn(623))));
    // Back from the middle of a column: to the first second of that column, then of the one
    // before.
    point = trace.PreviousSecond(Num("50000.5"));
    EXPECT_EQ(point->column, trace.GridColumn(50000));
    EXPECT_TRUE(SameBits(point->t, core::FromInt64(firstOfColumn(point->column))));
    EXPECT_EQ(trace.PreviousSecond(point->t)->column, point->column - 1);
}

TEST(GraphTrace, AnotherGraphAtTheSameTime)
{
    const GraphTrace second = Trace("2.5", "1.5", "1", "5"); // "Nové zadání T"
    // The start values' minimum at 0.75 is a crossing of the graph of half the period, their
    // maximum at 2.25 too, and 0.375 is its minimum.
    EXPECT_EQ(second.At(Num("0.75")).kinds, kind::Crossing);
    EXPECT_EQ(second.At(Num("2.25")).kinds, kind::Crossing);
    const TracePoint minimum = second.At(Num("0.375"));
    EXPECT_EQ(minimum.kinds, kind::Minimum);
    EXPECT_TRUE(SameBits(minimum.y, Num("-2.5")));
    EXPECT_EQ(minimum.row, 396);
    // A t that is no point: the curve's value there, in the nearest column.
    const TracePoint plain = second.At(Num("1"));
    EXPECT_EQ(plain.kinds, 0u);
    EXPECT_TRUE(SameBits(plain.t, Num("1")));
    EXPECT_EQ(plain.column, 20 + 121);              // Round(604 / 5)
    EXPECT_EQ(core::TraceNumber(plain.y), "2.165"); // 2.5 sin(7 pi / 3)
    // Past the other graph's tmax: its end; before its start: its start.
    const GraphTrace shorter = Trace("2.5", "3", "1", "3");
    EXPECT_EQ(shorter.At(Num("4.5")).kinds, kind::End | kind::Crossing); // t = 3
    EXPECT_EQ(shorter.At(Num("-1")).kinds & kind::Start, kind::Start);
}

TEST(GraphTrace, AClickFindsTheNearestGraph)
{
    const std::vector<GraphTrace> graphs = {Trace("2.5", "3", "1", "5"),
                                            Trace("2.5", "1.5", "1", "5")};
    // Column 111: the first graph at its minimum (row 396), the second crossing the axis.
    EXPECT_EQ(graphs[0].RowAtColumn(111), 396);
    EXPECT_NEAR(graphs[1].RowAtColumn(111), 216, 6);
    EXPECT_EQ(core::NearestGraph(graphs, 111, 380), 0u);
    EXPECT_EQ(core::NearestGraph(graphs, 111, 230), 1u);
    // Where a graph's lines pass through the column, that graph is at distance 0.
    const GraphTrace::RowSpan rows = graphs[1].RowsAtColumn(111);
    EXPECT_LT(rows.top, rows.bottom);
    EXPECT_EQ(core::NearestGraph(graphs, 111, rows.top), 1u);
    // Of two graphs alike the last drawn, on top.
    const std::vector<GraphTrace> twice = {graphs[0], graphs[0]};
    EXPECT_EQ(core::NearestGraph(twice, 300, 100), 1u);
    EXPECT_FALSE(core::NearestGraph({}, 300, 100));
    // A click left of the axis is at the first column.
    EXPECT_EQ(graphs[0].ColumnNearestX(3), 20);
    EXPECT_EQ(graphs[0].ColumnNearestX(700), 624);
}

TEST(TraceCursor, MovesAsATraceModeNeeds)
{
    std::vector<core::TracedGraph> graphs = {{Trace("2.5", "3", "1", "5"), 1, core::colors::Black},
                                             {Trace("2.5", "1.5", "1", "5"), 2, core::colors::Red}};
    core::TraceCursor cursor(graphs);
    // At the start of the last graph drawn.
    EXPECT_EQ(cursor.graphIndex(), 1u);
    EXPECT_EQ(cursor.Text(), "Graf 2 (červená): t = 0 s, y = 0 j, začátek, průchod nulou");
    EXPECT_FALSE(cursor.Move(core::TraceMove::ColumnLeft));
    EXPECT_FALSE(cursor.Move(core::TraceMove::Start));
    EXPECT_FALSE(cursor.Move(core::TraceMove::NextGraph));
    EXPECT_TRUE(cursor.Move(core::TraceMove::NextPoint));
    EXPECT_EQ(cursor.Text(), "Graf 2 (červená): t = 0.375 s, y = -2.5 j, minimum");
    EXPECT_TRUE(cursor.Move(core::TraceMove::NextPoint));
    EXPECT_TRUE(cursor.Move(core::TraceMove::PreviousGraph)); // the first graph at t = 0.75
    EXPECT_EQ(cursor.Text(), "Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum");
    EXPECT_FALSE(cursor.Move(core::TraceMove::PreviousGraph));
    EXPECT_TRUE(cursor.Move(core::TraceMove::ColumnRight));
    EXPECT_EQ(cursor.point().column, 111);
    EXPECT_TRUE(cursor.Move(core::TraceMove::SecondRight));
    EXPECT_EQ(cursor.point().column, 140);
    EXPECT_TRUE(cursor.Move(core::TraceMove::End));
    EXPECT_EQ(cursor.Text(), "Graf 1 (černá): t = 5 s, y = 2.165 j, konec");
    EXPECT_FALSE(cursor.Move(core::TraceMove::ColumnRight));
    EXPECT_FALSE(cursor.Move(core::TraceMove::SecondRight));
    EXPECT_FALSE(cursor.Move(core::TraceMove::NextPoint));
    EXPECT_TRUE(cursor.Move(core::TraceMove::PreviousPoint));
    EXPECT_EQ(cursor.Text(), "Graf 1 (černá): t = 4.5 s, y = 0 j, průchod nulou");
    EXPECT_TRUE(cursor.Move(core::TraceMove::SecondLeft));
    EXPECT_EQ(cursor.Text(), "Graf 1 (černá): t = 4 s, y = -2.165 j");
    // A click: the nearest graph, at the column clicked.
    cursor.Click(111, 230);
    EXPECT_EQ(cursor.graphIndex(), 1u);
    EXPECT_EQ(cursor.point().column, 111);
    cursor.Click(111, 390);
    EXPECT_EQ(cursor.graphIndex(), 0u);
}

TEST(GraphTrace, OnAPictureOfRatioTwo)
{
    // 1250 x 866 with the axis at column 40: the same points, in that picture's columns and rows.
    const GraphTrace trace = Trace("2.5", "3", "1", "5", {1250, 866, 40});
    ExpectPoints(trace.PointsOfInterest(), {{"0", "0", kind::Start | kind::Crossing},
                                            {"0.75", "-2.5", kind::Minimum},
                                            {"1.5", "0", kind::Crossing},
                                            {"2.25", "2.5", kind::Maximum},
                                            {"3", "0", kind::Crossing},
                                            {"3.75", "-2.5", kind::Minimum},
                                            {"4.5", "0", kind::Crossing},
                                            {"5", "", kind::End}});
    const std::vector<TracePoint> points = trace.PointsOfInterest();
    EXPECT_EQ(points[0].column, 40);
    EXPECT_EQ(points[1].column, 40 + 181); // Round(0.75 / 5 * 1209)
    EXPECT_EQ(points[3].row, 72);          // Round(865 / 12)
    EXPECT_EQ(points.back().column, 1249);
    EXPECT_TRUE(IsZero(trace.TimeOfColumn(40)));
    EXPECT_EQ(trace.GridColumn(1), 40 + 241); // Trunc(1209 / 5)
}

// A graph is traced only when its drawing completed; inputs whose drawing completes however
// extreme they are give a trace whose every operation works without a fault.
TEST(GraphTrace, FaultsOfTheDrawingAndExtremeInputs)
{
    const auto drawingFaults = [](const core::TPlotParameters &p) {
        testing_support::RecordingCanvas canvas;
        std::int32_t index = 0;
        try {
            core::DrawGraph(canvas, p, "x", index);
        } catch (const core::FloatFault &) {
            return true;
        }
        return false;
    };
    // tmax of 2^63 stops at the grid, an amplitude of 10^19 at the labels, a period of 10^-4931 at
    // the curve (om * t overflows).
    for (const auto &in :
         std::vector<std::vector<std::string>>{{"2.5", "3", "1", "9223372036854775808"},
                                               {"1e19", "3", "1", "5"},
                                               {"2.5", "1e-4931", "1", "5"}}) {
        SCOPED_TRACE("a=" + in[0] + " T=" + in[1] + " tmax=" + in[3]);
        const core::TPlotParameters p = Params(in[0], in[1], in[2], in[3]);
        EXPECT_TRUE(drawingFaults(p));
        EXPECT_FALSE(GraphTrace::Make(p, kPicture));
    }
    EXPECT_FALSE(GraphTrace::Make(Params("2.5", "3", "1", "5"), {20, 433, 20}));

    const std::vector<std::vector<std::string>> extremes = {
        {"2.5", "1e-18", "0", "9223372036854775807"},
        {"2.5", "1e-4000", "0.5", "5"},
        {"2.5", "1e4000", "-3", "5"},
        {"2.5", "3", "1e4000", "5"},
        {"2.5", "3", "-1e4000", "9223372036854775807"},
        {"2.5", "1e-19", "-1e20", "5"},
        {"7.6e18", "1e-10", "1e-4000", "1e-4000"},
        {"1", "5e-4931", "1", "1e-4931"},
    };
    for (const auto &in : extremes) {
        SCOPED_TRACE("a=" + in[0] + " T=" + in[1] + " fi=" + in[2] + " tmax=" + in[3]);
        const core::TPlotParameters p = Params(in[0], in[1], in[2], in[3]);
        ASSERT_FALSE(drawingFaults(p));
        const std::optional<GraphTrace> made = GraphTrace::Make(p, kPicture);
        ASSERT_TRUE(made);
        const GraphTrace &trace = *made;
        EXPECT_NO_THROW({
            const std::vector<TracePoint> all = trace.PointsOfInterest();
            EXPECT_LE(all.size(), 605u * 3 + 2);
            for (std::size_t i = 1; i < all.size(); ++i)
                EXPECT_LE(all[i - 1].t, all[i].t);
            std::optional<TracePoint> point = trace.Start();
            for (int n = 0; n < 40 && point; ++n) {
                (void)core::TracePointText(*point, 1, core::colors::Black);
                point = trace.NextPointOfInterest(point->t);
            }
            for (const int column : {20, 21, 300, 623, 624}) {
                const Float80 t = trace.AtColumn(column).t;
                (void)trace.NextColumn(t);
                (void)trace.PreviousColumn(t);
                (void)trace.NextSecond(t);
                (void)trace.PreviousSecond(t);
                (void)trace.PreviousPointOfInterest(t);
                (void)trace.At(t);
                (void)trace.RowsAtColumn(column);
            }
        });
    }
}

// tmax = 5 and T = 10^-19 with fi = -10^20: the argument -10^20 pi + 2 pi t / T climbs from
// -3.1 * 10^20 to about 0 at t = 5, above -2^63 only from t = (2 * 10^20 - 2^64 / pi) T / 4, about
// 4.853 (column 606): the points of interest lie from there to the end. There the 80-bit time
// (a unit in the last place of about 4 * 10^-19) cannot tell apart the points a quarter period
// (2.5 * 10^-20) apart: those on one t count as one, so each column has one or a few.
TEST(GraphTrace, PointsOnlyWhereTheArgumentIsBelowTwoTo63)
{
    const GraphTrace trace = Trace("2.5", "1e-19", "-1e20", "5");
    const std::vector<TracePoint> all = trace.PointsOfInterest();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front().kinds, kind::Start);
    EXPECT_EQ(all.back().kinds & kind::End, kind::End);
    EXPECT_EQ(all[1].column, 606);
    EXPECT_GE(all[1].t, Num("4.853"));
    EXPECT_LT(all[1].t, Num("4.854"));
    EXPECT_GE(all.size(), 2 + 19u);
    EXPECT_LE(all.size(), 2 + 3 * 19u);
    for (std::size_t i = 2; i < all.size(); ++i) {
        EXPECT_LT(all[i - 1].t, all[i].t);
        EXPECT_LE(all[i - 1].column, all[i].column);
    }
    for (int column = 606; column <= 624; ++column)
        EXPECT_FALSE(trace.PointsInColumn(column).empty()) << column;
    EXPECT_TRUE(trace.PointsInColumn(605).empty());
}

} // namespace
