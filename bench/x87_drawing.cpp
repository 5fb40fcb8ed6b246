/*
 * Draws one sine graph, with its labels, axes and dotted grid, computing in long double. The
 * parameters are converted once; each column then becomes a time, the time a sine value and that
 * value a pixel row. Small helpers for arithmetic, rounding and sine throw a core::FloatFault on a
 * bad result, which ends the drawing there and leaves what was already painted.
 */
#include "bench/x87_drawing.h"

#include "core/graph.h"
#include "core/numbers.h"
#include "tests/support/x87_oracle.h"

#include <cmath>
#include <stdexcept>

namespace bench {
namespace {

using Real = long double;

// The checks of the 80-bit rules, on the x87's results.
Real Checked(Real r, Real x, Real y)
{
    // Only a NaN born in this operation is a fault, such as infinity minus infinity; a NaN operand
    // passes through.
    if (std::isnan(r) && !std::isnan(x) && !std::isnan(y))
        throw core::FloatFault(core::FloatFault::Kind::Invalid);
    if (std::isinf(r) && std::isfinite(x) && std::isfinite(y))
        throw core::FloatFault(core::FloatFault::Kind::Overflow);
    return r;
}

Real Add(Real x, Real y) { return Checked(x + y, x, y); }
Real Sub(Real x, Real y) { return Checked(x - y, x, y); }
Real Mul(Real x, Real y) { return Checked(x * y, x, y); }
Real Div(Real x, Real y)
{
    // Tested before dividing, because 1/0 gives an infinity that Checked would report as Overflow.
    // 0/0 goes on to Checked and becomes Invalid.
    if (y == 0 && std::isfinite(x) && x != 0)
        throw core::FloatFault(core::FloatFault::Kind::ZeroDivide);
    return Checked(x / y, x, y);
}

constexpr Real kTwoTo63 = 9223372036854775808.0L;

std::int64_t Trunc(Real x)
{
    // The negated test also catches NaN, for which both comparisons are false.
    if (!(x > -9223372036854775809.0L && x < kTwoTo63))
        throw core::FloatFault(core::FloatFault::Kind::Invalid);
    return static_cast<std::int64_t>(x);
}

std::int64_t Round(Real x)
{
    // Rounds in the current mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
    const Real r = std::nearbyint(x);
    if (!(r >= -kTwoTo63 && r < kTwoTo63))
        throw core::FloatFault(core::FloatFault::Kind::Invalid);
    return static_cast<std::int64_t>(r);
}

Real Sine(Real x)
{
    // Must come before the size test, which would turn an infinity into 0.
    if (!std::isfinite(x))
        throw core::FloatFault(core::FloatFault::Kind::Invalid);
    if (std::fabs(x) >= kTwoTo63)
        return 0.0L;
    return std::sin(x);
}

void DrawTAxis(core::Canvas &picture, int width, int axisRow)
{
    picture.MoveTo(0, axisRow);
    for (int i = 0; i < width; ++i)
        picture.LineTo(i, axisRow);
}

} // namespace

void DrawGraphX87(core::Canvas &picture, const core::TPlotParameters &params,
                  std::string_view tmaxText, std::int32_t &graphColorIndex)
{
    using oracle::ToLongDouble;
    const Real a = ToLongDouble(params.a), om = ToLongDouble(params.om),
               phase = ToLongDouble(params.phase), tmin = ToLongDouble(params.tmin),
               tmax = ToLongDouble(params.tmax), ymin = ToLongDouble(params.ymin),
               ymax = ToLongDouble(params.ymax);
    const int W = picture.Width();
    const int H = picture.Height();
    const int B = H / 2;
    constexpr int kYAxis = 20;
    const int curveColumns = W - 1 - kYAxis;

    picture.Show();
    picture.SetFontSize(12);
    picture.TextOut(W - 14, B + 5, tmaxText);
    picture.TextOut(10, B + 7, "0");
    picture.TextOut(W - 14, B - 20, "t");
    picture.TextOut(10, 1, "y");
    // A fault in these two labels leaves graphColorIndex as it was; one in the curve or grid comes
    // after it has advanced.
    picture.TextOut(25, 5, core::WholeNumberToText(Trunc(ymax)));
    picture.TextOut(25, H - 21, core::WholeNumberToText(Trunc(ymin)));

    picture.SetPenColor(core::GraphColors(graphColorIndex));
    graphColorIndex = core::NextGraphColorIndex(graphColorIndex);
    picture.SetFontColor(core::colors::Black);
    picture.SetPenStyle(core::PenStyle::Solid);

    DrawTAxis(picture, W, B);
    picture.MoveTo(kYAxis, 0);
    for (int j = 0; j < H; ++j)
        picture.LineTo(kYAxis, j);

    picture.SetPenWidth(2);
    const Real span = Sub(tmax, tmin);
    const Real yRange = Sub(ymax, ymin);
    for (int i = 0; i < W; ++i) {
        // Column 20 gives tmin and column W - 1 gives tmax; columns left of the axis give earlier
        // times.
        const Real t = Add(
            Div(Mul(static_cast<Real>(i - kYAxis), span), static_cast<Real>(curveColumns)), tmin);
        const Real y = Mul(Sine(Add(Mul(om, t), phase)), a);
        // ymax lands on row 0 and ymin on row H - 1.
        const auto r = static_cast<int>(
            Round(Mul(Sub(1.0L, Div(Sub(y, ymin), yRange)), static_cast<Real>(H - 1))));
        if (i == 0)
            picture.MoveTo(0, r);
        else
            picture.LineTo(i, r);
    }

    picture.SetPenWidth(1);
    picture.SetFontColor(core::colors::Black);
    picture.SetPenStyle(core::PenStyle::Dotted);
    for (std::int64_t k = Trunc(tmin) + 1, last = Trunc(tmax); k <= last; ++k) {
        // With W = 625 and a span of 5, k = 1 gives 604 / 5 = 120.8, cut to 120, so column 140.
        const auto x =
            static_cast<int>(Trunc(Div(static_cast<Real>(curveColumns * k), span)) + kYAxis);
        picture.MoveTo(x, 0);
        picture.LineTo(x, 2 * B);
    }
    for (std::int64_t k = Trunc(ymin), last = Trunc(ymax); k <= last; ++k) {
        const auto d = static_cast<int>(Trunc(Div(static_cast<Real>((H - 1) * k), yRange)));
        picture.MoveTo(0, B - d);
        picture.LineTo(W - 1, B - d);
    }
    // The dotted line for k = 0 runs over the t axis, so the axis is drawn again in solid.
    picture.SetPenStyle(core::PenStyle::Solid);
    DrawTAxis(picture, W, B);
}

} // namespace bench
