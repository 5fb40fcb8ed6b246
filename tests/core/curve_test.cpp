#include "core/curve.h"
#include "core/numbers.h"
#include "tests/support/float80_bits.h"
#include "tests/support/plot_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using core::CurveFilter;
using core::Float80;
using core::FloatFault;

using testing_support::Bits;

TEST(CurveSine, IsZeroFrom2To63On)
{
    constexpr Float80 kTwoTo63 = Bits(0x403E, 0x8000000000000000);
    constexpr Float80 kLargest = Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
    EXPECT_TRUE(SameBits(core::CurveSine(kTwoTo63), Bits(0, 0)));
    EXPECT_TRUE(SameBits(core::CurveSine(-kTwoTo63), Bits(0, 0)));
    EXPECT_TRUE(SameBits(core::CurveSine(Bits(0x73E6, 0xD1BA8323FE558C61)), Bits(0, 0))); // 1e4000
    EXPECT_TRUE(SameBits(core::CurveSine(kLargest), Bits(0, 0)));
    EXPECT_NE(core::CurveSine(Bits(0x403D, 0xFFFFFFFFFFFFFFFE)), Float80{}); // 2^63 - 1
    EXPECT_TRUE(SameBits(core::CurveSine(Bits(0x4000, 0xA000000000000000)),  // 2.5
                         Bits(0x3FFE, 0x9935786E7E558405)));
    for (const Float80 x : {Bits(0x7FFF, 0x8000000000000000), Bits(0xFFFF, 0x8000000000000000),
                            Bits(0x7FFF, 0xC000000000000000)}) {
        try {
            core::CurveSine(x);
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), FloatFault::Kind::Invalid);
        }
    }
}

using testing_support::Params;

core::CurveSpans Spans(const core::TPlotParameters &p)
{
    return {core::Sub(p.tmax, p.tmin), core::Sub(p.ymax, p.ymin)};
}

std::vector<int> FilteredRows(const core::TPlotParameters &p, int width, int height)
{
    std::vector<int> rows(static_cast<std::size_t>(width));
    CurveFilter(p, Spans(p), width, height).Rows(rows.data());
    return rows;
}

std::string Text(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Every row the fast evaluation decides is the row of the 80-bit chain, over inputs of every
// size the fast evaluation takes, up to sine arguments near 2^30 where its errors are largest
// (and a bound too small would let a wrong row through).
TEST(CurveFilter, DecidedRowsAreTheEightyBitRows)
{
    std::mt19937_64 random(20261215);
    const auto logUniform = [&](double low, double high) {
        return std::exp(
            std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
    };
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{625, 433}, {1250, 866}, {101, 434}, {41, 2}};
    long decided = 0, undecided = 0, enabledSets = 0, sets = 0;
    for (int n = 0; n < 1500; ++n) {
        const std::string a =
            n % 5 == 0 ? Text(std::floor(logUniform(1, 1e6))) : Text(logUniform(1, 1e7));
        const std::string T = Text(logUniform(1e-4, 1e5));
        const std::string fi =
            n % 3 == 0
                ? Text(std::round(std::uniform_real_distribution<double>(-40, 40)(random)) / 2)
                : Text(std::uniform_real_distribution<double>(-20, 20)(random));
        const std::string tmax =
            n % 4 == 0 ? Text(logUniform(1e6, 2e8)) : Text(logUniform(1e-4, 1e6));
        const Size size = sizes[n % 4];
        SCOPED_TRACE("a=" + a + " T=" + T + " fi=" + fi + " tmax=" + tmax + " " +
                     std::to_string(size.width) + "x" + std::to_string(size.height));
        const core::TPlotParameters p = Params(a, T, fi, tmax);
        const core::CurveSpans spans = Spans(p);
        const CurveFilter filter(p, spans, size.width, size.height);
        const std::vector<int> rows = FilteredRows(p, size.width, size.height);
        ++sets;
        if (filter.enabled())
            ++enabledSets;
        for (int i = 0; i < size.width; ++i) {
            const int row = rows[static_cast<std::size_t>(i)];
            if (row == CurveFilter::kUndecided) {
                undecided += filter.enabled() ? 1 : 0;
                continue;
            }
            ++decided;
            ASSERT_EQ(row, core::CurveRowExact(p, spans, i, size.width, size.height))
                << "column " << i << ", bound " << filter.bound();
        }
    }
    // The fast evaluation takes most inputs and decides nearly every column it takes.
    EXPECT_GT(enabledSets, sets / 2);
    EXPECT_GT(decided, 300 * undecided);
}

// The same on the pictures of scaled screens, whose y axis stands r times 20 columns in (and on
// pictures with the axis far in, where the largest |i - c| is the axis column itself, not the
// columns right of it).
TEST(CurveFilter, DecidedRowsAreTheEightyBitRowsWhereverTheAxisStands)
{
    std::mt19937_64 random(20260419);
    const auto logUniform = [&](double low, double high) {
        return std::exp(
            std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
    };
    struct Size {
        int width, height, axis;
    };
    const Size sizes[] = {{781, 542, 25},   {938, 650, 30}, {1094, 758, 35}, {1250, 866, 40},
                          {1875, 1299, 60}, {563, 390, 18}, {300, 200, 250}, {41, 2, 1}};
    long decided = 0, undecided = 0, enabledSets = 0, sets = 0;
    for (int n = 0; n < 800; ++n) {
        const std::string a = Text(logUniform(1, 1e7));
        const std::string T = Text(logUniform(1e-4, 1e5));
        const std::string fi = Text(std::uniform_real_distribution<double>(-20, 20)(random));
        const std::string tmax =
            n % 4 == 0 ? Text(logUniform(1e6, 2e8)) : Text(logUniform(1e-4, 1e6));
        const Size size = sizes[n % 8];
        SCOPED_TRACE("a=" + a + " T=" + T + " fi=" + fi + " tmax=" + tmax + " " +
                     std::to_string(size.width) + "x" + std::to_string(size.height) + " axis " +
                     std::to_string(size.axis));
        const core::TPlotParameters p = Params(a, T, fi, tmax);
        const core::CurveSpans spans = Spans(p);
        const CurveFilter filter(p, spans, size.width, size.height, size.axis);
        std::vector<int> rows(static_cast<std::size_t>(size.width));
        filter.Rows(rows.data());
        ++sets;
        if (filter.enabled())
            ++enabledSets;
        for (int i = 0; i < size.width; ++i) {
            const int row = rows[static_cast<std::size_t>(i)];
            if (row == CurveFilter::kUndecided) {
                undecided += filter.enabled() ? 1 : 0;
                continue;
            }
            ++decided;
            ASSERT_EQ(row, core::CurveRowExact(p, spans, i, size.width, size.height, size.axis))
                << "column " << i << ", bound " << filter.bound();
        }
    }
    EXPECT_GT(enabledSets, sets / 2);
    EXPECT_GT(decided, 300 * undecided);
}

// The axis column moves the curve: column c is t = 0, and the right column t = tmax.
TEST(CurveRowExact, TakesTimeZeroAtTheAxisColumn)
{
    const core::TPlotParameters p = Params("2.5", "3", "0", "5");
    const core::CurveSpans spans = Spans(p);
    // y = 0 at t = 0 and at t = 4.5 s (three half periods), the middle row of 1250 x 867.
    EXPECT_EQ(core::CurveRowExact(p, spans, 40, 1250, 867, 40), 433);
    EXPECT_EQ(core::CurveRowExact(p, spans, 20, 1250, 867, 20), 433);
    EXPECT_NE(core::CurveRowExact(p, spans, 20, 1250, 867, 40), 433);
    // a sin(2 pi / 3 * 5) = -2.165 at the right column: row (1 - (-2.165 + 3) / 6) * 866 = 745.5.
    EXPECT_EQ(core::CurveRowExact(p, spans, 1249, 1250, 867, 40), 745);
    // Without the axis argument the axis is the picture's at scale 1.
    EXPECT_EQ(core::CurveRowExact(p, spans, 100, 1250, 867),
              core::CurveRowExact(p, spans, 100, 1250, 867, 20));
    EXPECT_FALSE(CurveFilter(p, spans, 41, 433, 40).enabled()); // no column right of the axis
    EXPECT_FALSE(CurveFilter(p, spans, 625, 433, -1).enabled());
}

// On a picture of even height H - 1 = 433, y = 0 maps to row 216.5, a midpoint: at t = 0 with
// phase 0 the 80-bit chain rounds it to the even row, and with phase pi the sign of the 80-bit
// sine of pi (not of the double nearest pi, which has the other sign) decides. The fast
// evaluation must leave both to the 80-bit chain.
TEST(CurveFilter, LeavesMidpointsToTheEightyBitChain)
{
    for (const char *fi : {"0", "1", "-1", "2"}) {
        SCOPED_TRACE(fi);
        const core::TPlotParameters p = Params("2.5", "3", fi, "5");
        const std::vector<int> rows = FilteredRows(p, 625, 434);
        EXPECT_EQ(rows[20], CurveFilter::kUndecided);
        EXPECT_NE(rows[21], CurveFilter::kUndecided);
    }
    EXPECT_EQ(core::CurveRowExact(Params("2.5", "3", "0", "5"), Spans(Params("2.5", "3", "0", "5")),
                                  20, 625, 434),
              216);
}

// Outside the range where the bound is proven every column is left to the 80-bit chain; inside,
// the bound is far below a row.
TEST(CurveFilter, TakesOnlyTheRangeWhereItsBoundHolds)
{
    struct Case {
        const char *a, *T, *fi, *tmax;
        bool enabled;
    };
    const Case cases[] = {
        {"2.5", "3", "1", "5", true},
        {"1", "1e-4", "0.5", "3000", true},     // argument 1.9e8
        {"2.5", "3", "1", "1e12", false},       // argument 2e12
        {"2.5", "1e-300", "1", "5", false},     // om beyond 2^600
        {"1e200", "3", "1", "5", false},        // a beyond 2^600
        {"2.5", "3", "1", "1e-200", false},     // span below 2^-600
        {"2.5", "3", "1e300", "5", false},      // phase beyond 2^600
        {"4000000", "3", "1", "3500000", true}, // large but moderate values
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.T + " " + c.fi + " " + c.tmax);
        const core::TPlotParameters p = Params(c.a, c.T, c.fi, c.tmax);
        const CurveFilter filter(p, Spans(p), 625, 433);
        EXPECT_EQ(filter.enabled(), c.enabled);
        const std::vector<int> rows = FilteredRows(p, 625, 433);
        if (!c.enabled) {
            for (const int row : rows)
                ASSERT_EQ(row, CurveFilter::kUndecided);
        }
    }
    const core::TPlotParameters start = Params("2.5", "3", "1", "5");
    EXPECT_LT(CurveFilter(start, Spans(start), 625, 433).bound(), 1e-9);
    // No picture to speak of: the 80-bit chain takes it (and faults where it faults).
    EXPECT_FALSE(CurveFilter(start, Spans(start), 21, 433).enabled());
    EXPECT_FALSE(CurveFilter(start, Spans(start), 625, 1).enabled());
}

} // namespace

namespace {

// Grid positions: the double quotient decides only where no whole number lies within its error,
// so every position is the 80-bit one. The spans are those the drawing meets (tmax as typed; the
// y range 2 * (a * 0.2 + a)), many of them with positions a few units in the last place from a
// whole number (a = 7: 432 * 7 / 16.8).
TEST(GridPosition, IsTheEightyBitPositionForEveryLine)
{
    std::mt19937_64 random(7);
    long lines = 0;
    const auto check = [&](std::int64_t count, const core::Float80 &span, std::int64_t first,
                           std::int64_t last) {
        const core::GridPosition position(count, span);
        for (std::int64_t k = first; k <= last; ++k, ++lines)
            ASSERT_EQ(position(k), position.Exact(k)) << "count " << count << ", k " << k;
    };
    for (int a = 1; a <= 2000; ++a) {
        const core::TPlotParameters p = Params(std::to_string(a), "3", "1", "5");
        const core::Float80 yRange = core::Sub(p.ymax, p.ymin);
        const std::int64_t top = core::Trunc(p.ymax);
        SCOPED_TRACE(a);
        check(432, yRange, -top, top);
        check(865, yRange, -top, top);
    }
    for (int n = 0; n < 3000; ++n) {
        const double tmax = n % 2 == 0
                                ? double(std::uniform_int_distribution<int>(1, 5000)(random)) / 4
                                : std::exp(std::uniform_real_distribution<double>(0, 20)(random));
        const core::TPlotParameters p = Params("2.5", "3", "1", Text(tmax));
        const std::int64_t last = core::Trunc(p.tmax);
        SCOPED_TRACE(Text(tmax));
        check(604, p.tmax, 1, std::min<std::int64_t>(last, 2000));
        if (last > 2000)
            check(604, p.tmax, last - 50, last);
    }
    EXPECT_GT(lines, 1000000);
    // a = 7 (y range 16.8): line k = 7 lies at 432 * 7 / 16.8, a whole number in exact arithmetic.
    const core::TPlotParameters seven = Params("7", "3", "1", "5");
    const core::GridPosition row(432, core::Sub(seven.ymax, seven.ymin));
    EXPECT_EQ(row(7), row.Exact(7));
    EXPECT_EQ(row(-7), -row(7));
}

} // namespace
