#include "core/curve.h"

#include "core/double_estimate.h"
#include "core/numbers.h"

#include <cmath>
#include <cstdint>

namespace core {
namespace {

// The unit roundoff of double precision, 2^-53.
constexpr double kU = 0x1p-53;

// The integer nearest v (ties to even), for |v| < 2^51: adding 1.5 * 2^52 leaves no fraction bits.
double NearestInteger(double v)
{
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

// Magnitudes the fast evaluation accepts, so that no double overflows and every rounding error is
// relative (an underflow's absolute error, below 2^-1022, is far inside the slack below).
constexpr int kMaxBinade = 600;

// x is zero or a normal number of moderate magnitude (see kMaxBinade).
bool Moderate(Float80 x) { return core::Moderate(x, kMaxBinade); }

// sin x in double precision for |x| <= 2^31, with |result - sin x| <= (|x| + 6) * 2^-53:
//  - x = k * pi/2 + r with k the integer nearest x * 2/pi, r = (x - k * P1) - k * P2 where
//    P1 + P2 is pi/2 to about 2^-107: k * P1 is rounded once (error <= (|x| + 1) * 2^-53), the
//    two subtractions give results below 0.8 (error <= 2^-54 each), k * P2 and the missing bits
//    of pi/2 add far less than 2^-60; so |r - (x - k * pi/2)| <= (|x| + 3) * 2^-53;
//  - sin r and cos r for |r| <= 0.8 by their Taylor series to r^15 and r^16, whose remainders are
//    below 2^-53, evaluated by Horner's scheme (rounding error below 2 * 2^-53);
//  - the sine's slope is at most 1, so the error in r passes on unchanged.
double SineOfDouble(double x)
{
    constexpr double kTwoOverPi = 0.63661977236758134308;
    constexpr double kP1 = 1.5707963267948966192;    // the double nearest pi/2
    constexpr double kP2 = 6.123233995736766036e-17; // the double nearest pi/2 - kP1
    const double k = NearestInteger(x * kTwoOverPi);
    const double r = (x - k * kP1) - k * kP2;
    const double z = r * r;
    const auto quadrant = static_cast<std::int64_t>(k) & 3;
    double value;
    if ((quadrant & 1) == 0) {
        constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880,
                         s11 = -1.0 / 39916800, s13 = 1.0 / 6227020800, s15 = -1.0 / 1307674368000;
        value = r + r * z * (s3 + z * (s5 + z * (s7 + z * (s9 + z * (s11 + z * (s13 + z * s15))))));
    } else {
        constexpr double c2 = -1.0 / 2, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320,
                         c10 = -1.0 / 3628800, c12 = 1.0 / 479001600, c14 = -1.0 / 87178291200,
                         c16 = 1.0 / 20922789888000;
        value =
            1.0 +
            z * (c2 + z * (c4 + z * (c6 + z * (c8 + z * (c10 + z * (c12 + z * (c14 + z * c16)))))));
    }
    return quadrant >= 2 ? -value : value;
}

} // namespace

Float80 CurveSine(Float80 x)
{
    constexpr Float80 kTwoTo63 =
        Float80::FromBits(false, Float80::kBias + 63, Float80::kIntegerBit);
    if (IsFinite(x) && Abs(x) >= kTwoTo63)
        return Float80{};
    return Sine(x);
}

int CurveRowExact(const TPlotParameters &p, const CurveSpans &spans, int i, int width, int height,
                  int axisColumn)
{
    const Float80 t = Add(
        Div(Mul(FromInt64(i - axisColumn), spans.span), FromInt64(width - 1 - axisColumn)), p.tmin);
    const Float80 y = Mul(CurveSine(Add(Mul(p.om, t), p.phase)), p.a);
    return static_cast<int>(
        Round(Mul(Sub(FromInt64(1), Div(Sub(y, p.ymin), spans.yRange)), FromInt64(height - 1))));
}

// Why the bound holds. Write V for the value that is rounded to the row, V80 for the 80-bit
// chain's, Vd for the double evaluation's, and V* for the exact real value from the same 80-bit
// inputs (a, om, phase, span, ymin, yRange; tmin is 0). Each double operation or conversion errs
// by a factor (1 + e), |e| <= u = 2^-53; the 80-bit ones by 2^-64, negligible beside them but
// counted below as if they were u too. The double evaluation computes, with H1 = H - 1 and the
// y axis in column c (the integers i - c and W - 1 - c are exact in both formats),
//   q = om * (span / (W - 1 - c)),  x = (i - c) * q + phase,  y = sin x * a,
//   V = H1 - (y - ymin) * (H1 / yRange).
//  - x: om and span converted, a quotient and two products, phase converted and a sum:
//    |x - x*| <= (6.2 * |om| * tb + 2.1 * |phase|) * u, with tb the largest |t|
//    (span * max(c, W - 1 - c) / (W - 1 - c)); the 80-bit chain's argument errs by less.
//  - the sine: correctly rounded in 80 bits (error <= u); in double (|x| + 6) * u, see above;
//    its slope is at most 1. For both evaluations together
//    |sin - sin x*| <= (18 * |om| * tb + 6 * |phase| + 16) * u = Es, with room to spare.
//  - y: a converted and a product: |y - y*| <= |a| * (Es + 3u) = |a| * Ey.
//  - with yRange >= 2|a| and |ymin| <= yRange, |y - ymin| <= 1.5 yRange: the difference errs by
//    |a| * Ey + 2.5u * yRange; H1 / yRange (a conversion and a quotient) and the product by
//    3.2u of the product's size (<= 1.5 H1) more; the final difference by 2.5u * H1 more:
//    |V - V*| <= H1 * (0.5 * Ey + 11u), for each evaluation (the 80-bit chain's steps differ but
//    each of them errs by less).
// The bound used is four times the sum for the two evaluations, to leave room for the rounding
// of the bound's own arithmetic and for contracted (fused) operations, which only err less.
CurveFilter::CurveFilter(const TPlotParameters &p, const CurveSpans &spans, int width, int height,
                         int axisColumn)
    : width_(width > 0 ? width : 0), axis_(axisColumn)
{
    const int columns = width - 1 - axisColumn;
    if (columns < 1 || axisColumn < 0 || height < 2 || height > (1 << 20) || width > (1 << 20))
        return;
    if (!IsZero(p.tmin))
        return;
    for (const Float80 v : {p.a, p.om, p.phase, spans.span, p.ymin, spans.yRange})
        if (!Moderate(v))
            return;
    // yRange >= 2|a| > 0 and |ymin| <= yRange (checked in the 80-bit format, without faults).
    const Float80 absA = Abs(p.a);
    if (!(Compare(Abs(p.ymin), spans.yRange) != Order::Greater &&
          Compare(spans.yRange, absA) == Order::Greater))
        return;
    a_ = ToDouble(p.a);
    om_ = ToDouble(p.om);
    phase_ = ToDouble(p.phase);
    span_ = ToDouble(spans.span);
    ymin_ = ToDouble(p.ymin);
    yRange_ = ToDouble(spans.yRange);
    if (!(yRange_ >= 2 * std::fabs(a_) * (1 + 4 * kU)))
        return;
    columns_ = columns;
    lastRow_ = height - 1;
    const double tb =
        std::fabs(span_) * (columns > axisColumn ? columns : axisColumn) / columns * (1 + 4 * kU);
    const double argument = std::fabs(om_) * tb + std::fabs(phase_);
    if (!(argument < 0x1p30))
        return;
    const double es = (18 * std::fabs(om_) * tb + 6 * std::fabs(phase_) + 16) * kU;
    const double ey = es + 3 * kU;
    bound_ = 4 * 2 * lastRow_ * (0.5 * ey + 11 * kU);
    // Beyond this most columns would fall back anyway.
    enabled_ = bound_ < 0x1p-8;
}

void CurveFilter::Rows(int *rows) const
{
    for (int i = 0; i < width_; ++i)
        rows[i] = kUndecided;
    if (!enabled_)
        return;
    const double step = om_ * (span_ / columns_);
    const double rowsPerUnit = lastRow_ / yRange_;
    for (int i = 0; i < width_; ++i) {
        const double y = SineOfDouble(static_cast<double>(i - axis_) * step + phase_) * a_;
        const double v = lastRow_ - (y - ymin_) * rowsPerUnit;
        if (!(std::fabs(v) < 0x1p30))
            continue;
        const double nearest = NearestInteger(v);
        // v - nearest is exact and lies in [-0.5, 0.5]: the midpoints between rows are 0.5 away.
        if (0.5 - std::fabs(v - nearest) > bound_)
            rows[i] = static_cast<int>(nearest);
    }
}

// Trunc is constant on [lo, hi] when it gives the same at both ends (it never decreases). The
// double quotient q = double(count) * double(k) / double(span) takes a conversion, a product, a
// conversion and a quotient, each within a factor (1 + 2^-53) of the exact result, so
// |q - q*| <= 4.1 * 2^-53 * |q*| for the exact quotient q*; the 80-bit value (a conversion of the
// exact product and a quotient) lies within 2.1 * 2^-64 * |q*| of it. The margin is twice the
// sum, which also covers the rounding of lo and hi themselves.
GridPosition::GridPosition(std::int64_t count, Float80 span) : count_(count), span_(span)
{
    fast_ = Moderate(span) && span.biasedExponent() != 0 && !span.negative() && count > 0 &&
            count < (std::int64_t{1} << 31);
    if (fast_)
        spanDouble_ = ToDouble(span);
}

std::int64_t GridPosition::Exact(std::int64_t k) const
{
    const Float80 product = FromInt128(static_cast<Int128>(count_) * k);
    return Trunc(Div(product, span_));
}

std::int64_t GridPosition::operator()(std::int64_t k) const
{
    if (fast_) {
        const double q = static_cast<double>(count_) * static_cast<double>(k) / spanDouble_;
        const double margin = std::fabs(q) * (2 * 4.2 * kU) + 0x1p-1000;
        const double lo = q - margin, hi = q + margin;
        if (std::fabs(lo) < 0x1p62 && std::fabs(hi) < 0x1p62 && std::trunc(lo) == std::trunc(hi))
            return static_cast<std::int64_t>(std::trunc(q));
    }
    return Exact(k);
}

} // namespace core
