#include "core/graph.h"

#include "core/curve.h"
#include "core/numbers.h"

#include <cmath>
#include <functional>
#include <vector>

namespace core {
namespace {

void DrawTAxis(Canvas &picture, int width, int axisRow)
{
    picture.MoveTo(0, axisRow);
    for (int i = 0; i < width; ++i)
        picture.LineTo(i, axisRow);
}

// Calls draw(position(k)) for k = first, ..., last, where position is nondecreasing in k.
// With GridLines::DistinctPositions, only the first k of each run of equal positions is drawn: a
// line drawn again at the same place with the same pen changes no pixel, so the picture is the
// same and the cost is bounded by the number of distinct positions, not by last - first. The end
// of each run is found from a linear estimate of position, corrected by galloping and bisection,
// so a rounding error in the estimate costs a few more evaluations, never a wrong picture.
void ForEachGridLine(std::int64_t first, std::int64_t last, GridLines lines,
                     const std::function<std::int64_t(std::int64_t)> &position,
                     const std::function<void(std::int64_t)> &draw)
{
    if (first > last)
        return;
    if (lines == GridLines::EveryLine) {
        for (std::int64_t k = first;; ++k) {
            draw(position(k));
            if (k == last)
                return;
        }
    }
    const std::int64_t firstPosition = position(first);
    const std::int64_t lastPosition = position(last);
    draw(firstPosition);
    if (lastPosition == firstPosition)
        return; // one run only
    const Float80 kPerPosition =
        (FromInt64(last) - FromInt64(first)) / (FromInt64(lastPosition) - FromInt64(firstPosition));

    Int128 k = first;
    std::int64_t here = firstPosition;
    for (;;) {
        // The run of `here` starts at k; find the first j in (k, last] with position(j) > here.
        // (These operations cannot fault: every operand is finite and far inside the range, and
        // the divisor above is not 0.)
        const Float80 estimate =
            Ceil(FromInt64(here + 1 - firstPosition) * kPerPosition) + FromInt64(first);
        Int128 guess = estimate <= FromInt128(k + 1) ? k + 1
                       : estimate >= FromInt64(last) ? Int128{last}
                                                     : TruncToInt128(estimate);
        Int128 lo = k, hi = 0; // position(lo) == here < position(hi)
        if (position(static_cast<std::int64_t>(guess)) > here) {
            hi = guess;
            for (Int128 step = 1;; step *= 2) {
                const Int128 probe = hi - step;
                if (probe <= k)
                    break;
                if (position(static_cast<std::int64_t>(probe)) > here) {
                    hi = probe;
                } else {
                    lo = probe;
                    break;
                }
            }
        } else {
            lo = guess;
            for (Int128 step = 1;; step *= 2) {
                const Int128 probe = lo + step < last ? lo + step : Int128{last};
                if (position(static_cast<std::int64_t>(probe)) > here) {
                    hi = probe;
                    break;
                }
                if (probe == last)
                    return; // cannot happen: position(last) > here
                lo = probe;
            }
        }
        while (hi - lo > 1) {
            const Int128 mid = lo + (hi - lo) / 2;
            if (position(static_cast<std::int64_t>(mid)) > here)
                hi = mid;
            else
                lo = mid;
        }
        k = hi;
        here = position(static_cast<std::int64_t>(k));
        draw(here);
        if (here == lastPosition)
            return;
    }
}

// Where the picture at scale r puts what the picture at scale 1 puts at a given place: r times as
// far from the same edge, rounded to whole device pixels (halves up). At scale 1 every place is
// the same integer, exactly.
class PictureScale {
public:
    explicit PictureScale(double scale) : r_(scale > 0 && scale < 1e6 ? scale : 1.0) {}

    // r * v, for a place v of the picture at scale 1 from its left or top edge.
    int Place(int v) const { return Rounded(Times(v)); }
    // Offset from the right or bottom edge of a picture `size` device pixels wide or high.
    int FromEdge(int size, int offset) const { return Rounded(size - Times(offset)); }
    // The t axis's row in the picture at scale 1 that a picture of `height` device pixels shows:
    // half its whole layout rows, as the axis row is half the height.
    int LayoutAxisRow(int height) const
    {
        return r_ == 1.0 ? height / 2 : static_cast<int>(std::floor(height / (2 * r_) + 1e-9));
    }

private:
    // r * v, rounded on its own before the sum that follows it (the core is built without fused
    // multiply-adds, see core/CMakeLists.txt).
    double Times(int v) const { return r_ * v; }
    static int Rounded(double v) { return static_cast<int>(std::floor(v + 0.5)); }
    double r_;
};

} // namespace

int YAxisColumn(double scale) { return PictureScale(scale).Place(kYAxisColumn); }

std::int32_t NextGraphColorIndex(std::int32_t graphColorIndex)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(graphColorIndex) + 1u);
}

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

std::string WholeNumberToText(std::int64_t x, std::string_view decimalSeparator)
{
    constexpr std::int64_t kPlainLimit = 1'000'000'000'000'000; // 10^15
    if (x > -kPlainLimit && x < kPlainLimit)
        return std::to_string(x);

    const std::uint64_t magnitude =
        x < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    std::string digits = std::to_string(magnitude); // 16 to 19 digits
    int exponent = static_cast<int>(digits.size()) - 1;

    // 15 significant digits, rounded half up.
    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
        int j = 14;
        while (j >= 0 && digits[static_cast<std::size_t>(j)] == '9')
            digits[static_cast<std::size_t>(j--)] = '0';
        if (j >= 0) {
            ++digits[static_cast<std::size_t>(j)];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = x < 0 ? "-" : "";
    text += digits[0];
    if (digits.size() > 1) {
        text += decimalSeparator;
        text.append(digits, 1);
    }
    text += 'E';
    text += std::to_string(exponent);
    return text;
}

void DrawGraph(Canvas &picture, const TPlotParameters &p, std::string_view tmaxText,
               std::int32_t &graphColorIndex, std::string_view decimalSeparator,
               GridLines gridLines)
{
    const int W = picture.Width();
    const int H = picture.Height();
    const int B = H / 2;
    const PictureScale scale(picture.Scale());
    const int axisColumn = YAxisColumn(picture.Scale());
    const int curveColumns = W - 1 - axisColumn;

    picture.Show();
    picture.SetFontSize(12);
    // Each label at r times its place in the picture at scale 1, from the same edge; those beside
    // the t axis from that picture's axis row.
    const int axisRow = scale.LayoutAxisRow(H);
    picture.TextOut(scale.FromEdge(W, 14), scale.Place(axisRow + 5), tmaxText);
    picture.TextOut(scale.Place(10), scale.Place(axisRow + 7), "0");
    picture.TextOut(scale.FromEdge(W, 14), scale.Place(axisRow - 20), "t");
    picture.TextOut(scale.Place(10), scale.Place(1), "y");
    picture.TextOut(scale.Place(25), scale.Place(5),
                    WholeNumberToText(Trunc(p.ymax), decimalSeparator));
    picture.TextOut(scale.Place(25), scale.FromEdge(H, 21),
                    WholeNumberToText(Trunc(p.ymin), decimalSeparator));

    picture.SetPenColor(GraphColors(graphColorIndex));
    graphColorIndex = NextGraphColorIndex(graphColorIndex);
    picture.SetFontColor(colors::Black);
    picture.SetPenStyle(PenStyle::Solid);

    DrawTAxis(picture, W, B);
    picture.MoveTo(axisColumn, 0);
    for (int j = 0; j < H; ++j)
        picture.LineTo(axisColumn, j);

    picture.SetPenWidth(2);
    const CurveSpans spans{Sub(p.tmax, p.tmin), Sub(p.ymax, p.ymin)};
    const Float80 &span = spans.span;
    const Float80 &yRange = spans.yRange;
    std::vector<int> rows(static_cast<std::size_t>(W > 0 ? W : 0));
    CurveFilter(p, spans, W, H, axisColumn).Rows(rows.data());
    for (int i = 0; i < W; ++i) {
        int r = rows[static_cast<std::size_t>(i)];
        if (r == CurveFilter::kUndecided)
            r = CurveRowExact(p, spans, i, W, H, axisColumn);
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
    const GridPosition column(curveColumns, span);
    ForEachGridLine(
        firstSecond, lastSecond, gridLines, [&](std::int64_t k) { return column(k) + axisColumn; },
        [&](std::int64_t x) {
            picture.MoveTo(static_cast<int>(x), 0);
            picture.LineTo(static_cast<int>(x), 2 * B);
        });

    // ...and per whole unit, including the one on the t axis.
    const std::int64_t lowestUnit = Trunc(p.ymin);
    const std::int64_t highestUnit = Trunc(p.ymax);
    const GridPosition row(H - 1, yRange);
    ForEachGridLine(
        lowestUnit, highestUnit, gridLines, [&](std::int64_t k) { return row(k); },
        [&](std::int64_t d) {
            picture.MoveTo(0, static_cast<int>(B - d));
            picture.LineTo(W - 1, static_cast<int>(B - d));
        });

    picture.SetPenStyle(PenStyle::Solid);
    DrawTAxis(picture, W, B);
}

} // namespace core
