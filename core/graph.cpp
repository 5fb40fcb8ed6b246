#include "core/graph.h"

#include "core/extended.h"

#include <functional>

namespace core {
namespace {

__extension__ using Int128 = __int128; // exact products of a grid count and a 64-bit k

// Next graph's index; the counter wraps like the 32-bit integer it is.
std::int32_t Advanced(std::int32_t index)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1u);
}

// (count * k) as an exact integer product, converted to float and divided by span, truncated.
std::int64_t GridOffset(std::int64_t count, std::int64_t k, Extended span)
{
    const Extended product = static_cast<Extended>(static_cast<Int128>(count) * k);
    return Trunc(Div(product, span));
}

void DrawTAxis(Canvas &picture, int width, int axisRow)
{
    picture.MoveTo(0, axisRow);
    for (int i = 0; i < width; ++i)
        picture.LineTo(i, axisRow);
}

// Calls draw(k, position(k)) for k = first, ..., last where position is nondecreasing in k.
// With everyLine false, k runs only over the first k of each run of equal positions: a line drawn
// again at the same place with the same pen changes no pixel, so the picture is the same and the
// cost is bounded by the number of distinct positions, not by last - first.
void ForEachGridLine(std::int64_t first, std::int64_t last, bool everyLine,
                     const std::function<std::int64_t(std::int64_t)> &position,
                     const std::function<void(std::int64_t)> &draw)
{
    if (first > last)
        return;
    if (everyLine) {
        for (std::int64_t k = first;; ++k) {
            draw(position(k));
            if (k == last)
                break;
        }
        return;
    }
    std::int64_t k = first;
    for (;;) {
        const std::int64_t here = position(k);
        draw(here);
        if (k == last)
            return;
        // Gallop to bracket the first k beyond this run, then bisect: lo stays in the run,
        // hi is beyond it (or last + 1 when the run reaches the end).
        std::int64_t lo = k;
        std::int64_t step = 1;
        std::int64_t hi = 0;
        bool bounded = false;
        while (!bounded) {
            const std::int64_t probe = (last - lo > step) ? lo + step : last;
            if (position(probe) != here) {
                hi = probe;
                bounded = true;
            } else if (probe == last) {
                return;
            } else {
                lo = probe;
                step = step > (INT64_MAX / 2) ? INT64_MAX : step * 2;
            }
        }
        while (hi - lo > 1) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (position(mid) == here)
                lo = mid;
            else
                hi = mid;
        }
        k = hi;
    }
}

void Draw(Canvas &picture, const TPlotParameters &p, std::string_view tmaxText,
          std::int32_t &graphColorIndex, std::string_view decimalSeparator, bool everyGridLine)
{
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
    picture.TextOut(25, 5, WholeNumberToText(Trunc(p.ymax), decimalSeparator));
    picture.TextOut(25, H - 21, WholeNumberToText(Trunc(p.ymin), decimalSeparator));

    picture.SetPenColor(GraphColors(graphColorIndex));
    graphColorIndex = Advanced(graphColorIndex);
    picture.SetFontColor(colors::Black);
    picture.SetPenStyle(PenStyle::Solid);

    DrawTAxis(picture, W, B);
    picture.MoveTo(kYAxis, 0);
    for (int j = 0; j < H; ++j)
        picture.LineTo(kYAxis, j);

    picture.SetPenWidth(2);
    const Extended span = Sub(p.tmax, p.tmin);
    const Extended yRange = Sub(p.ymax, p.ymin);
    for (int i = 0; i < W; ++i) {
        const Extended t =
            Add(Div(Mul(static_cast<Extended>(i - kYAxis), span), static_cast<Extended>(curveColumns)),
                p.tmin);
        const Extended y = Mul(Sine(Add(Mul(p.om, t), p.phase)), p.a);
        const auto r = static_cast<int>(
            Round(Mul(Sub(1.0L, Div(Sub(y, p.ymin), yRange)), static_cast<Extended>(H - 1))));
        if (i == 0)
            picture.MoveTo(0, r);
        else
            picture.LineTo(i, r);
    }

    picture.SetPenWidth(1);
    picture.SetFontColor(colors::Black);
    picture.SetPenStyle(PenStyle::Dotted);

    // One dotted line per whole second...
    const std::int64_t firstSecond = Trunc(p.tmin) + 1;
    const std::int64_t lastSecond = Trunc(p.tmax);
    ForEachGridLine(
        firstSecond, lastSecond, everyGridLine,
        [&](std::int64_t k) { return GridOffset(curveColumns, k, span) + kYAxis; },
        [&](std::int64_t x) {
            picture.MoveTo(static_cast<int>(x), 0);
            picture.LineTo(static_cast<int>(x), 2 * B);
        });

    // ...and per whole unit, including the one on the t axis.
    const std::int64_t lowestUnit = Trunc(p.ymin);
    const std::int64_t highestUnit = Trunc(p.ymax);
    ForEachGridLine(
        lowestUnit, highestUnit, everyGridLine,
        [&](std::int64_t k) { return GridOffset(H - 1, k, yRange); },
        [&](std::int64_t d) {
            picture.MoveTo(0, static_cast<int>(B - d));
            picture.LineTo(W - 1, static_cast<int>(B - d));
        });

    picture.SetPenStyle(PenStyle::Solid);
    DrawTAxis(picture, W, B);
}

} // namespace

Color GraphColors(std::int32_t graphColorIndex)
{
    switch (graphColorIndex) {
    case 1: return colors::Red;
    case 2: return colors::Green;
    case 3: return colors::Blue;
    case 4: return colors::Yellow;
    case 5: return colors::Gray;
    case 6: return colors::Purple;
    case 7: return colors::Maroon;
    case 8: return colors::Fuchsia;
    default: return colors::Black;
    }
}

void DrawGraph(Canvas &picture, const TPlotParameters &params, std::string_view tmaxText,
               std::int32_t &graphColorIndex, std::string_view decimalSeparator)
{
    Draw(picture, params, tmaxText, graphColorIndex, decimalSeparator, false);
}

void DrawGraphEveryGridLine(Canvas &picture, const TPlotParameters &params,
                            std::string_view tmaxText, std::int32_t &graphColorIndex,
                            std::string_view decimalSeparator)
{
    Draw(picture, params, tmaxText, graphColorIndex, decimalSeparator, true);
}

} // namespace core
