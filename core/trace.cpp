#include "core/trace.h"

#include "core/double_estimate.h"
#include "core/numbers.h"
#include "core/trace_text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace core {
namespace {

// The largest |m| whose sine argument m * pi / 2 lies below 2^63: floor(2^64 / pi).
constexpr std::int64_t kMaxM = 5871781006564002452;

constexpr unsigned kExtremeOrCrossing =
    point_kind::Maximum | point_kind::Minimum | point_kind::Crossing;

// The arithmetic that finds the points of interest: rounded as the checked operations are, but
// an overflow gives an infinity instead of a fault (which only ever pushes an m out of range).
Float80 AddS(Float80 x, Float80 y)
{
    unsigned flags = 0;
    return Add(x, y, flags);
}
Float80 SubS(Float80 x, Float80 y)
{
    unsigned flags = 0;
    return Sub(x, y, flags);
}
Float80 MulS(Float80 x, Float80 y)
{
    unsigned flags = 0;
    return Mul(x, y, flags);
}
Float80 DivS(Float80 x, Float80 y)
{
    unsigned flags = 0;
    return Div(x, y, flags);
}
Float80 Integral(Float80 x, Rounding mode)
{
    unsigned flags = 0;
    return RoundToIntegral(x, mode, flags);
}

// x / 4, exactly where the quotient is a normal number (the exponent lowered by 2), else rounded.
Float80 Quarter(Float80 x)
{
    if (x.biasedExponent() > 2 && x.biasedExponent() < Float80::kExponentMask &&
        (x.significand & Float80::kIntegerBit) != 0)
        return Float80::FromBits(x.negative(), x.biasedExponent() - 2, x.significand);
    return DivS(x, FromInt64(4));
}

// Magnitudes that the double evaluations below take: no double overflows or underflows.
constexpr int kMaxBinade = 900;

bool Moderate(Float80 x) { return core::Moderate(x, kMaxBinade); }

// x rounded up to an integer in [lo, hi]; NaN gives lo.
std::int64_t ClampedCeiling(double x, std::int64_t lo, std::int64_t hi)
{
    if (!(x > static_cast<double>(lo)))
        return lo;
    if (!(x < static_cast<double>(hi)))
        return hi;
    const auto whole = static_cast<std::int64_t>(x);
    return std::clamp(static_cast<double>(whole) < x ? whole + 1 : whole, lo, hi);
}

// x rounded as asked to an integer in [lo, hi] (lo <= hi): clamped; an infinity gives the end on
// its side, a NaN lo.
std::int64_t ClampedInteger(Float80 x, Rounding mode, std::int64_t lo, std::int64_t hi)
{
    unsigned flags = 0;
    std::int64_t v = 0;
    if (ToInt64(x, mode, v, flags))
        return std::clamp(v, lo, hi);
    if (IsNaN(x))
        return lo;
    return x.negative() ? lo : hi;
}

// The smallest k in [lo, hi] with holds(k), where holds is false and then true over [lo, hi];
// nothing when it holds nowhere. From an estimate, galloping outwards and then bisecting: a good
// estimate costs a few evaluations, a bad one at most about 2 * 64.
template <class Holds>
std::optional<std::int64_t> SmallestWith(std::int64_t lo, std::int64_t hi, std::int64_t estimate,
                                         Holds holds)
{
    if (lo > hi)
        return std::nullopt;
    const auto at = [&](Int128 k) { return holds(static_cast<std::int64_t>(k)); };
    Int128 below = 0, above = 0; // holds(below) is false or below = lo - 1; holds(above) is true
                                 // or above = hi + 1
    const Int128 start = std::clamp(estimate, lo, hi);
    if (at(start)) {
        above = start;
        for (Int128 step = 1;; step *= 2) {
            const Int128 probe = above - step;
            if (probe < lo) {
                below = Int128{lo} - 1;
                break;
            }
            if (!at(probe)) {
                below = probe;
                break;
            }
            above = probe;
        }
    } else {
        below = start;
        for (Int128 step = 1;; step *= 2) {
            const Int128 probe = below + step;
            if (probe > hi) {
                above = Int128{hi} + 1;
                break;
            }
            if (at(probe)) {
                above = probe;
                break;
            }
            below = probe;
        }
    }
    while (above - below > 1) {
        const Int128 middle = below + (above - below) / 2;
        if (at(middle))
            above = middle;
        else
            below = middle;
    }
    if (above > hi)
        return std::nullopt;
    return static_cast<std::int64_t>(above);
}

// The kind of the point of interest m: an even m is a zero crossing, m = 1 mod 4 a maximum,
// m = 3 mod 4 a minimum.
unsigned KindOfM(std::int64_t m)
{
    const std::int64_t r = ((m % 4) + 4) % 4;
    if (r == 1)
        return point_kind::Maximum;
    if (r == 3)
        return point_kind::Minimum;
    return point_kind::Crossing;
}

} // namespace

GraphTrace::GraphTrace(const TPlotParameters &params, TraceGeometry geometry)
    : p_(params), geometry_(geometry), columns_(geometry.width - 1 - geometry.axisColumn),
      span_(Sub(params.tmax, params.tmin)), yRange_(Sub(params.ymax, params.ymin)),
      twoFi_(MulS(params.fi, FromInt64(2))), lastSecond_(Trunc(params.tmax)), grid_(columns_, span_)
{
    columnsPerSecond_ = DivS(FromInt64(columns_), span_);
    quarterT_ = Quarter(p_.T);
    quarterExact_ = quarterT_.biasedExponent() != 0; // a normal quotient is exact
    if (Integral(twoFi_, Rounding::TowardZero) == twoFi_ &&
        Abs(twoFi_) < FromInt64(std::int64_t{1} << 62)) {
        twoFiWhole_ = true;
        twoFiWhole2_ = Trunc(twoFi_);
    }
    rowOfA_ = RowOf(p_.a);
    rowOfMinusA_ = RowOf(Negate(p_.a));
    rowOfZero_ = RowOf(Float80{});
    if (quarterExact_ && Moderate(twoFi_) && Moderate(quarterT_) && Moderate(columnsPerSecond_)) {
        twoFiDouble_ = ToDouble(twoFi_);
        columnsPerQuarter_ = ToDouble(quarterT_) * ToDouble(columnsPerSecond_);
        mPerHalfColumn_ = 0.5 / columnsPerQuarter_;
        fastColumns_ = columnsPerQuarter_ > 0x1p-900 && columnsPerQuarter_ < 0x1p900;
    }

    // The m of the points in [0, tmax]: from the first integer not below 2 fi (t(m) >= 0 exactly
    // when m >= 2 fi) to the last whose time is not after tmax, within |m| <= kMaxM.
    const Float80 first = Integral(twoFi_, Rounding::Up);
    if (first > FromInt64(kMaxM))
        return;
    mLow_ = ClampedInteger(first, Rounding::Up, -kMaxM, kMaxM);
    const Float80 lastEstimate = AddS(DivS(MulS(FromInt64(4), span_), p_.T), twoFi_);
    const std::optional<std::int64_t> beyond =
        SmallestWith(mLow_, kMaxM, ClampedInteger(lastEstimate, Rounding::Up, mLow_, kMaxM),
                     [&](std::int64_t m) { return TimeOfM(m) > p_.tmax; });
    mHigh_ = beyond ? *beyond - 1 : kMaxM;
    hasExtremes_ = mHigh_ >= mLow_;
}

std::optional<GraphTrace> GraphTrace::Make(const TPlotParameters &params, TraceGeometry geometry)
{
    if (geometry.axisColumn < 0 || geometry.width - 1 - geometry.axisColumn < 1 ||
        geometry.height < 2)
        return std::nullopt;
    // The labels truncate ymax and ymin, the grid tmin and tmax: a drawing whose values do not
    // truncate to 64-bit integers stopped there. The trace's own arithmetic takes tmin = 0 and
    // tmax, T, a > 0, as every accepted input has them.
    for (const Float80 v : {params.ymax, params.ymin, params.tmin, params.tmax}) {
        unsigned flags = 0;
        std::int64_t truncated = 0;
        if (!ToInt64(v, Rounding::TowardZero, truncated, flags))
            return std::nullopt;
    }
    if (!IsZero(params.tmin) || !(params.tmax > Float80{}) || !(params.T > Float80{}) ||
        !(params.a > Float80{}) || !(params.ymax > params.ymin))
        return std::nullopt;
    try {
        GraphTrace trace(params, geometry);
        // The curve's arithmetic is largest at the right column: where it overflows there, the
        // drawing stopped at the curve.
        trace.ColumnValue(trace.lastColumn());
        return trace;
    } catch (const FloatFault &) {
        return std::nullopt;
    }
}

Float80 GraphTrace::TimeOfColumn(int column) const
{
    column = std::clamp(column, 0, lastColumn());
    return Add(Div(Mul(FromInt64(column - geometry_.axisColumn), span_), FromInt64(columns_)),
               p_.tmin);
}

Float80 GraphTrace::ValueAt(Float80 t) const
{
    return Mul(CurveSine(Add(Mul(p_.om, t), p_.phase)), p_.a);
}

int GraphTrace::RowOf(Float80 y) const
{
    return static_cast<int>(Round(
        Mul(Sub(FromInt64(1), Div(Sub(y, p_.ymin), yRange_)), FromInt64(geometry_.height - 1))));
}

TracePoint GraphTrace::ColumnValue(int column) const
{
    TracePoint point;
    point.column = column;
    point.t = TimeOfColumn(column);
    point.y = ValueAt(point.t);
    point.row = RowOf(point.y);
    return point;
}

TracePoint GraphTrace::ValueAtTime(Float80 t, int column) const
{
    TracePoint point;
    point.column = column;
    point.t = t;
    point.y = ValueAt(t);
    point.row = RowOf(point.y);
    return point;
}

Float80 GraphTrace::TimeOfM(std::int64_t m) const
{
    // m - 2 fi rounded once: an exact integer difference where 2 fi is whole.
    Float80 d;
    if (twoFiWhole_) {
        const Int128 difference = Int128{m} - twoFiWhole2_;
        unsigned flags = 0;
        d = difference >= INT64_MIN && difference <= INT64_MAX
                ? FromInt64(static_cast<std::int64_t>(difference))
                : FromInt128(difference, flags);
    } else {
        d = SubS(FromInt64(m), twoFi_);
    }
    return quarterExact_ ? MulS(d, quarterT_) : Quarter(MulS(p_.T, d));
}

int GraphTrace::ColumnOfTime(Float80 t) const
{
    return geometry_.axisColumn +
           static_cast<int>(
               ClampedInteger(MulS(t, columnsPerSecond_), Rounding::NearestEven, 0, columns_));
}

int GraphTrace::ColumnOf(Float80 t) const { return ColumnOfTime(t); }

int GraphTrace::ColumnNearestX(int x) const { return std::clamp(x, firstColumn(), lastColumn()); }

// The column of m is ColumnOfTime(TimeOfM(m)): Round(q) for q = ((m - 2 fi) * (T / 4)) * c, with
// c = columnsPerSecond_, each step rounded once in the 80-bit format (a relative 2^-64 each).
// The double evaluation qd = (double(m) - double(2 fi)) * (double(T / 4) * double(c)) rounds
// m and 2 fi (absolute errors up to 2^-53 (|m| + |2 fi|)), then the difference, T / 4, c and two
// products (a relative 2^-53 each), so
//   |qd - q| <= ((|m| + |2 fi|) * |(T / 4) c| + |q|) * 5.3 * 2^-53.
// The bound used is 8 * 2^-53 times that sum computed from the double values, which covers their
// own rounding and contracted (fused) operations, which only err less. Where qd lies farther than
// the bound from every halfway point between two integers, q rounds to the same integer.
int GraphTrace::ColumnOfM(std::int64_t m) const
{
    if (fastColumns_) {
        const double md = static_cast<double>(m);
        const double q = (md - twoFiDouble_) * columnsPerQuarter_;
        const double bound =
            ((std::fabs(md) + std::fabs(twoFiDouble_)) * columnsPerQuarter_ + std::fabs(q)) *
            (8 * 0x1p-53);
        if (q - bound > columns_ + 0.5)
            return lastColumn();
        if (q + bound < -0.5)
            return firstColumn();
        if (std::fabs(q) < 0x1p40) {
            constexpr double kShift = 0x1.8p52; // adding it leaves no fraction bits
            const double nearest = (q + kShift) - kShift;
            if (0.5 - std::fabs(q - nearest) > bound)
                return geometry_.axisColumn + std::clamp(static_cast<int>(nearest), 0, columns_);
        }
    }
    return ColumnOfTime(TimeOfM(m));
}

std::optional<std::int64_t> GraphTrace::FirstMFromColumn(int column) const
{
    if (!hasExtremes_ || column > lastColumn())
        return std::nullopt;
    if (column <= firstColumn())
        return mLow_;
    // The estimate: m at the column's left edge, t = (column - axis - 1/2) / columnsPerSecond_.
    const std::int64_t halfColumns =
        2 * static_cast<std::int64_t>(column - geometry_.axisColumn) - 1;
    std::int64_t estimate = 0;
    if (fastColumns_) {
        estimate = ClampedCeiling(static_cast<double>(halfColumns) * mPerHalfColumn_ + twoFiDouble_,
                                  mLow_, mHigh_);
    } else {
        const Float80 edge =
            DivS(MulS(FromInt64(halfColumns), span_), FromInt64(2 * std::int64_t{columns_}));
        const Float80 m = AddS(DivS(MulS(FromInt64(4), edge), p_.T), twoFi_);
        estimate = ClampedInteger(m, Rounding::Up, mLow_, mHigh_);
    }
    return SmallestWith(mLow_, mHigh_, estimate,
                        [&](std::int64_t k) { return ColumnOfM(k) >= column; });
}

TracePoint GraphTrace::PointOfM(std::int64_t m, int column) const
{
    TracePoint point;
    point.kinds = KindOfM(m);
    point.t = TimeOfM(m);
    point.column = column;
    if (point.kinds == point_kind::Maximum) {
        point.y = p_.a;
        point.row = rowOfA_;
    } else if (point.kinds == point_kind::Minimum) {
        point.y = Negate(p_.a);
        point.row = rowOfMinusA_;
    } else {
        point.row = rowOfZero_;
    }
    return point;
}

ColumnPoints GraphTrace::PointsInColumn(int column) const
{
    column = std::clamp(column, firstColumn(), lastColumn());
    return PointsOfColumn(column, FirstMFromColumn(column), std::nullopt);
}

ColumnPoints GraphTrace::PointsOfColumn(int column, std::optional<std::int64_t> first,
                                        std::optional<std::int64_t> beyond) const
{
    ColumnPoints out;
    // Points at the same t are one: the start or the end takes the kind and the exact value of an
    // extreme or crossing there; of two extremes or crossings the first counts.
    const auto add = [&](const TracePoint &point) {
        if (out.count > 0) {
            TracePoint &last = out.points[out.count - 1];
            if (last.t == point.t) {
                if ((last.kinds & kExtremeOrCrossing) != 0 &&
                    (point.kinds & kExtremeOrCrossing) != 0)
                    return;
                if ((point.kinds & kExtremeOrCrossing) != 0) {
                    last.y = point.y;
                    last.row = point.row;
                }
                last.kinds |= point.kinds;
                return;
            }
        }
        out.points[out.count++] = point;
    };

    if (column == firstColumn()) {
        TracePoint start = ColumnValue(column);
        start.t = Float80{};
        start.kinds = point_kind::Start;
        add(start);
    }
    if (first) {
        bool crossing = false;
        for (std::int64_t m = *first; m <= mHigh_ && m < *first + 4; ++m) {
            if (beyond ? m >= *beyond : ColumnOfM(m) != column)
                break;
            if (KindOfM(m) == point_kind::Crossing) {
                if (crossing)
                    continue; // the first crossing of the column only
                crossing = true;
            }
            add(PointOfM(m, column));
        }
    }
    if (column == lastColumn()) {
        TracePoint end = ColumnValue(column);
        end.t = p_.tmax;
        end.kinds = point_kind::End;
        // The end on an extreme or a crossing that is not the first of its kind in the column (the
        // start's always is: it is the column's first).
        if (hasExtremes_ && TimeOfM(mHigh_) == p_.tmax &&
            !(out.count > 0 && out.points[out.count - 1].t == p_.tmax)) {
            const TracePoint last = PointOfM(mHigh_, column);
            end.kinds |= last.kinds;
            end.y = last.y;
            end.row = last.row;
        }
        add(end);
    }
    return out;
}

std::optional<TracePoint> GraphTrace::PointOfInterestAt(Float80 t) const
{
    for (const TracePoint &point : PointsInColumn(ColumnOfTime(t)))
        if (point.t == t)
            return point;
    return std::nullopt;
}

TracePoint GraphTrace::Start() const { return *PointsInColumn(firstColumn()).begin(); }

TracePoint GraphTrace::End() const { return *(PointsInColumn(lastColumn()).end() - 1); }

TracePoint GraphTrace::AtColumn(int column) const
{
    column = std::clamp(column, firstColumn(), lastColumn());
    if (column == firstColumn())
        return Start();
    if (column == lastColumn())
        return End();
    const TracePoint value = ColumnValue(column);
    for (const TracePoint &point : PointsInColumn(column))
        if (point.t == value.t)
            return point;
    return value;
}

TracePoint GraphTrace::At(Float80 t) const
{
    if (!(t > Float80{}))
        return Start();
    if (!(t < p_.tmax))
        return End();
    if (const std::optional<TracePoint> point = PointOfInterestAt(t))
        return *point;
    return ValueAtTime(t, ColumnOfTime(t));
}

namespace {

// The t of the point AtColumn gives: the column's own t, tmax at the end.
Float80 PointTime(const GraphTrace &trace, int column)
{
    return column == trace.lastColumn() ? trace.params().tmax : trace.TimeOfColumn(column);
}

} // namespace

std::optional<TracePoint> GraphTrace::NextColumn(Float80 t) const
{
    if (!(t < p_.tmax))
        return std::nullopt;
    int column = ColumnOfTime(t);
    if (!(PointTime(*this, column) > t))
        ++column;
    if (column > lastColumn())
        return std::nullopt;
    return AtColumn(column);
}

std::optional<TracePoint> GraphTrace::PreviousColumn(Float80 t) const
{
    if (!(t > Float80{}))
        return std::nullopt;
    int column = ColumnOfTime(t);
    if (!(PointTime(*this, column) < t))
        --column;
    if (column < firstColumn())
        return std::nullopt;
    return AtColumn(column);
}

int GraphTrace::GridColumn(std::int64_t k) const
{
    return static_cast<int>(grid_(k)) + geometry_.axisColumn;
}

std::optional<std::int64_t> GraphTrace::FirstSecondFromColumn(int column) const
{
    const Float80 estimate =
        DivS(MulS(FromInt64(column - geometry_.axisColumn), span_), FromInt64(columns_));
    return SmallestWith(
        1, lastSecond_,
        ClampedInteger(estimate, Rounding::Up, 1, std::max<std::int64_t>(lastSecond_, 1)),
        [&](std::int64_t k) { return GridColumn(k) >= column; });
}

TracePoint GraphTrace::SecondPoint(std::int64_t k) const
{
    const Float80 t = FromInt64(k);
    TracePoint point = At(t);
    point.column = GridColumn(k); // on its grid line
    return point;
}

std::optional<TracePoint> GraphTrace::NextSecond(Float80 t) const
{
    if (!(t < p_.tmax))
        return std::nullopt;
    if (!(t >= Float80{}))
        t = Float80{};
    const Float80 next = Add(Integral(t, Rounding::TowardZero), FromInt64(1));
    if (lastSecond_ < 1 || next > FromInt64(lastSecond_))
        return End();
    const std::int64_t k = Trunc(next);
    const int column = GridColumn(k);
    if (FirstSecondFromColumn(column) == k)
        return SecondPoint(k);
    const std::optional<std::int64_t> later = FirstSecondFromColumn(column + 1);
    if (!later)
        return End();
    return SecondPoint(*later);
}

std::optional<TracePoint> GraphTrace::PreviousSecond(Float80 t) const
{
    if (!(t > Float80{}))
        return std::nullopt;
    if (t > p_.tmax)
        t = p_.tmax;
    const Float80 previous = Sub(Integral(t, Rounding::Up), FromInt64(1));
    if (lastSecond_ < 1 || previous < FromInt64(1))
        return Start();
    const std::int64_t k = std::min(Trunc(previous), lastSecond_);
    return SecondPoint(FirstSecondFromColumn(GridColumn(k)).value_or(k));
}

std::optional<TracePoint> GraphTrace::NextPointOfInterest(Float80 t) const
{
    if (!(t < p_.tmax))
        return std::nullopt;
    const int column = ColumnOfTime(t);
    for (const TracePoint &point : PointsInColumn(column))
        if (point.t > t)
            return point;
    // The next column that holds one: that of the first m after this column, or the end's.
    const std::optional<std::int64_t> m = FirstMFromColumn(column + 1);
    const int next = m ? ColumnOfM(*m) : lastColumn();
    for (const TracePoint &point : PointsInColumn(next))
        if (point.t > t)
            return point;
    return End();
}

std::optional<TracePoint> GraphTrace::PreviousPointOfInterest(Float80 t) const
{
    if (!(t > Float80{}))
        return std::nullopt;
    if (t > p_.tmax)
        return End();
    const int column = ColumnOfTime(t);
    const ColumnPoints here = PointsInColumn(column);
    for (const TracePoint *point = here.end(); point != here.begin();)
        if ((--point)->t < t)
            return *point;
    // The previous column that holds one: that of the last m before this column, or the start's.
    int previous = firstColumn();
    if (hasExtremes_) {
        const std::optional<std::int64_t> m = FirstMFromColumn(column);
        if (!m)
            previous = ColumnOfM(mHigh_);
        else if (*m > mLow_)
            previous = ColumnOfM(*m - 1);
    }
    const ColumnPoints before = PointsInColumn(std::min(previous, column));
    for (const TracePoint *point = before.end(); point != before.begin();)
        if ((--point)->t < t)
            return *point;
    return Start();
}

std::vector<TracePoint> GraphTrace::PointsOfInterest() const
{
    std::vector<TracePoint> points;
    int column = firstColumn();
    std::optional<std::int64_t> first = FirstMFromColumn(column);
    if (first)
        points.reserve(static_cast<std::size_t>(
            std::min<std::int64_t>(mHigh_ - *first + 3, 3 * std::int64_t{columns_ + 1} + 2)));
    for (;;) {
        // The first m of the next column that holds one bounds this column's.
        const std::optional<std::int64_t> next =
            column == lastColumn() ? std::nullopt : FirstMFromColumn(column + 1);
        for (const TracePoint &point : PointsOfColumn(column, first, next.value_or(mHigh_ + 1)))
            points.push_back(point);
        if (column == lastColumn())
            return points;
        column = next ? ColumnOfM(*next) : lastColumn();
        first = next;
    }
}

int GraphTrace::RowAtColumn(int column) const
{
    return ColumnValue(std::clamp(column, firstColumn(), lastColumn())).row;
}

GraphTrace::RowSpan GraphTrace::RowsAtColumn(int column) const
{
    column = std::clamp(column, firstColumn(), lastColumn());
    const int row = ColumnValue(column).row;
    RowSpan span{row, row};
    // The drawn curve starts at column 0, left of the axis.
    for (const int neighbour : {column - 1, column + 1}) {
        if (neighbour < 0 || neighbour > lastColumn())
            continue;
        const int halfway = (row + ColumnValue(neighbour).row) / 2;
        span.top = std::min(span.top, halfway);
        span.bottom = std::max(span.bottom, halfway);
    }
    return span;
}

std::optional<std::size_t> NearestGraph(std::span<const GraphTrace> graphs, int column, int row)
{
    std::optional<std::size_t> nearest;
    int best = 0;
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const GraphTrace::RowSpan rows = graphs[i].RowsAtColumn(graphs[i].ColumnNearestX(column));
        const int distance = row < rows.top      ? rows.top - row
                             : row > rows.bottom ? row - rows.bottom
                                                 : 0;
        if (!nearest || distance <= best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

TraceCursor::TraceCursor(std::vector<TracedGraph> graphs)
    : graphs_(std::move(graphs)), graph_(graphs_.size() - 1), point_(graphs_[graph_].trace.Start())
{}

bool TraceCursor::Move(TraceMove move)
{
    const GraphTrace &trace = graphs_[graph_].trace;
    std::optional<TracePoint> next;
    std::size_t graph = graph_;
    switch (move) {
    case TraceMove::ColumnLeft: next = trace.PreviousColumn(point_.t); break;
    case TraceMove::ColumnRight: next = trace.NextColumn(point_.t); break;
    case TraceMove::SecondLeft: next = trace.PreviousSecond(point_.t); break;
    case TraceMove::SecondRight: next = trace.NextSecond(point_.t); break;
    case TraceMove::Start: next = trace.Start(); break;
    case TraceMove::End: next = trace.End(); break;
    case TraceMove::PreviousPoint: next = trace.PreviousPointOfInterest(point_.t); break;
    case TraceMove::NextPoint: next = trace.NextPointOfInterest(point_.t); break;
    case TraceMove::PreviousGraph:
    case TraceMove::NextGraph:
        if (move == TraceMove::PreviousGraph ? graph_ == 0 : graph_ + 1 == graphs_.size())
            return false;
        graph = move == TraceMove::PreviousGraph ? graph_ - 1 : graph_ + 1;
        next = graphs_[graph].trace.At(point_.t);
        break;
    }
    if (!next || (graph == graph_ && next->t == point_.t && next->column == point_.column &&
                  next->kinds == point_.kinds))
        return false;
    graph_ = graph;
    point_ = *next;
    return true;
}

void TraceCursor::Click(int column, int row)
{
    std::vector<GraphTrace> traces;
    traces.reserve(graphs_.size());
    for (const TracedGraph &graph : graphs_)
        traces.push_back(graph.trace);
    graph_ = NearestGraph(traces, column, row).value_or(graph_);
    const GraphTrace &trace = graphs_[graph_].trace;
    point_ = trace.AtColumn(trace.ColumnNearestX(column));
}

void TraceCursor::Place(std::size_t index, Float80 t)
{
    graph_ = index < graphs_.size() ? index : graphs_.size() - 1;
    point_ = graphs_[graph_].trace.At(t);
}

std::string TraceCursor::Text() const
{
    return TracePointText(point_, graphs_[graph_].number, graphs_[graph_].color);
}

} // namespace core
