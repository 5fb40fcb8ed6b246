#pragma once

// The rows of a graph's curve. Column i of a picture W x H whose y axis stands in column c (20 at
// scale 1) shows the point
//   t = (i - c) * span / (W - 1 - c) + tmin,   y = sin(om * t + phase) * a,
//   row = Round((1 - (y - ymin) / yRange) * (H - 1)),
// every step in the 80-bit format. CurveRowExact computes it so, step by step. CurveFilter gets
// the same row far faster, from the same formula in double precision with a proven bound on how
// far that value can lie from the 80-bit one: when the double value is farther than the bound from
// every rounding boundary (the points halfway between two rows), both round to the same row;
// otherwise the column is left to CurveRowExact. The rows are therefore always the 80-bit ones,
// on every processor. GridPosition does the same for the grid lines' positions.

#include "core/plot_parameters.h"

#include <climits>
#include <cstdint>

namespace core {

// The picture's column of the y axis (t = 0) at scale 1.
inline constexpr int kYAxisColumn = 20;

// The sine as the curve takes it: an argument of magnitude 2^63 or more gives 0; any other finite
// argument its correctly rounded sine; an infinite or NaN argument is "Invalid floating point
// operation".
Float80 CurveSine(Float80 x);

// span = tmax - tmin and yRange = ymax - ymin, as the drawing computes them before the curve.
struct CurveSpans {
    Float80 span;
    Float80 yRange;
};

// The row of column i in 80-bit arithmetic, the y axis in column axisColumn. Throws FloatFault
// where a step faults.
int CurveRowExact(const TPlotParameters &p, const CurveSpans &spans, int i, int width, int height,
                  int axisColumn = kYAxisColumn);

class CurveFilter {
public:
    CurveFilter(const TPlotParameters &p, const CurveSpans &spans, int width, int height,
                int axisColumn = kYAxisColumn);

    // The rows of the columns 0, ..., width - 1 into rows[0 .. width - 1], each the 80-bit row
    // or kUndecided where the fast evaluation cannot decide it (every column when the parameters
    // lie outside the range where the bound is proven: huge or tiny magnitudes, sine arguments
    // beyond about 2^30, anything that could fault).
    static constexpr int kUndecided = INT_MIN;
    void Rows(int *rows) const;

    // Whether the fast evaluation is used at all for these parameters.
    bool enabled() const { return enabled_; }

    // How far the double value may lie from the 80-bit one, in rows (for tests).
    double bound() const { return bound_; }

private:
    int width_ = 0;
    int axis_ = kYAxisColumn;
    bool enabled_ = false;
    double a_ = 0, om_ = 0, phase_ = 0, span_ = 0, ymin_ = 0, yRange_ = 0;
    double columns_ = 0, lastRow_ = 0, bound_ = 0;
};

// The position of grid line k: Trunc((count * k) / span), the product an exact integer converted
// to the 80-bit format, the quotient in the 80-bit format. Decided from a double quotient when no
// integer lies within its error bound, else computed in 80 bits (which may fault, as there).
class GridPosition {
public:
    GridPosition(std::int64_t count, Float80 span);
    std::int64_t operator()(std::int64_t k) const;
    std::int64_t Exact(std::int64_t k) const;

private:
    std::int64_t count_;
    Float80 span_;
    double spanDouble_ = 0;
    bool fast_ = false; // whether the double evaluation is used
};

} // namespace core
