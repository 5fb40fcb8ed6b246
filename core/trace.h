#pragma once

// The trace of a drawn graph: what a pupil who cannot see the picture reads of it, column by
// column and point by point.
//
// Columns. The picture's column i (from the y axis's column to the right column) shows
//   t = (i - axis) * span / (W - 1 - axis) + tmin,   y = CurveSine(om * t + phase) * a,
//   row = Round((1 - (y - ymin) / yRange) * (H - 1)),
// every step in the 80-bit format, as the curve is drawn: the trace's value of a column is the
// drawn one, bit for bit.
//
// Points of interest, in [0, tmax]: the start (t = 0) and the end (t = tmax), with the curve's
// value there; and each maximum, minimum and zero crossing of y = a sin(2 pi/T t + fi pi). With
//   m = 4 t / T + 2 fi
// they are the points where m is an integer: an even m is a zero crossing (y = 0), m = 1 mod 4 a
// maximum (y = a), m = 3 mod 4 a minimum (y = -a), and their time is
//   t(m) = (m - 2 fi) * (T / 4).
// That is t = T (k + 1/2 - fi) / 2 for the extremes (m = 2k + 1) and t = T (k - fi) / 2 for the
// crossings (m = 2k). It is computed so because m, 2 fi and T / 4 are exact in the 80-bit format
// (m is an integer below 2^63, doubling and quartering are exact), so m - 2 fi is rounded once,
// without cancellation, and the product once more. So t(m) lies within about two units in the
// last place (a relative 2^-63) of the exact time, whatever T, fi and m are, and it never
// decreases as m grows. Computing it from om and phase instead would carry the rounding of pi and
// of 2 pi / T into every point, multiplied by m. (Only for T below 2^-16380, whose quarter is
// denormal, is it T * (m - 2 fi) rounded and then divided by 4.)
//
// Only points whose sine argument 2 pi/T t + fi pi is below 2^63 in magnitude count: beyond it the
// drawing takes the sine as 0 and draws the curve flat on the axis. So |m| < 2^64 / pi, and m is
// always a 64-bit integer.
//
// Each point of interest belongs to the column nearest its t: column axis + Round(t * c), with
// c = (W - 1 - axis) / span in the 80-bit format (a double-precision evaluation with a proven
// error bound decides it where it can, and gives the same column). Where a column holds many of
// them (T much smaller than a column), the trace
// gives only the first maximum, the first minimum and the first zero crossing of the column (in
// the order of t), so that a column has at most three, besides the start or the end; points that
// fall on the same t (the 80-bit time cannot tell them apart) count as one, the first. They are
// found column by column, from an estimate of m corrected by a bounded search, and never by
// walking the points one by one: every operation below costs at most a bounded number of
// evaluations per column it looks at, and looks at a few columns (PointsOfInterest: each column
// that holds a point), whatever tmax, T and fi are.
//
// A point that is two things at once (the start on a zero crossing, the end on a maximum) is one
// point of both kinds, with the exact value of its extreme or crossing (0, a or -a) rather than
// the curve's rounded value there.
//
// Grid seconds. The grid's vertical lines stand at the columns Trunc((W - 1 - axis) * k / span) +
// axis for k = 1, ..., Trunc(tmax), as drawn; the trace moves by grid lines: from one second to
// the next, or, where one column holds many seconds, to the first second of the next column that
// holds one.
//
// Faults. A graph is traced only when its drawing completed (a drawing that stopped with a fault
// adds nothing to the trace). For such a graph no operation here faults, whatever its inputs are:
// the columns' values are the drawing's own computations, and the points of interest are found
// with arithmetic that saturates instead of faulting. Make refuses parameters whose drawing
// cannot have completed (tmax or ymax beyond what the labels and the grid can truncate, a curve
// whose arithmetic overflows at the right column).

#include "core/canvas.h"
#include "core/curve.h"
#include "core/plot_parameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core {

// The picture the graph was drawn on: W x H pixels and the column of the y axis (t = 0).
struct TraceGeometry {
    int width = 0;
    int height = 0;
    int axisColumn = kYAxisColumn;
};

// What a point of the trace is: a set of these bits (0 for a column's plain value).
namespace point_kind {
inline constexpr unsigned Start = 1u << 0;
inline constexpr unsigned End = 1u << 1;
inline constexpr unsigned Maximum = 1u << 2;
inline constexpr unsigned Minimum = 1u << 3;
inline constexpr unsigned Crossing = 1u << 4; // a zero crossing
} // namespace point_kind

// One point of the trace.
struct TracePoint {
    int column = 0;     // the picture column it is shown at
    int row = 0;        // the row of its marker: the drawn row, or that of its exact value
    Float80 t{};        // seconds, in [0, tmax]
    Float80 y{};        // units j
    unsigned kinds = 0; // point_kind bits
};

// The points of interest of one column: at most five (the start or the end, the first maximum,
// minimum and zero crossing; the end also takes the kind of an extreme or a crossing exactly
// there), in the order of t.
struct ColumnPoints {
    std::array<TracePoint, 5> points{};
    std::size_t count = 0;

    const TracePoint *begin() const { return points.data(); }
    const TracePoint *end() const { return points.data() + count; }
    bool empty() const { return count == 0; }
};

// The trace of one graph on one picture. A small value (no table per column): each operation
// computes what it answers.
class GraphTrace {
public:
    // The trace of a graph drawn with these parameters on a picture of this geometry, or nothing
    // when such a drawing cannot have completed or the picture has no column right of the axis.
    static std::optional<GraphTrace> Make(const TPlotParameters &params, TraceGeometry geometry);

    const TPlotParameters &params() const { return p_; }
    const TraceGeometry &geometry() const { return geometry_; }
    int firstColumn() const { return geometry_.axisColumn; } // t = 0
    int lastColumn() const { return geometry_.width - 1; }   // t = tmax

    // The point of a column (clamped to [firstColumn, lastColumn]): its t and drawn y and row; the
    // first column is the start, the last the end, and a column whose t is exactly that of one of
    // its points of interest is that point.
    TracePoint AtColumn(int column) const;
    // The start and the end.
    TracePoint Start() const;
    TracePoint End() const;
    // The point at t (clamped to [0, tmax]): the curve's value there (the drawing's chain at that
    // t) in the column nearest it; t exactly at one of the trace's points of interest gives that
    // point. For another graph's point at the same t.
    TracePoint At(Float80 t) const;

    // One column right or left: the point of the first column whose t is after t (before t);
    // nothing past the end (before the start).
    std::optional<TracePoint> NextColumn(Float80 t) const;
    std::optional<TracePoint> PreviousColumn(Float80 t) const;

    // One grid second right or left: the first grid second after t that is the first of its
    // column (the last grid second before t, the first of its column), at t = k on its grid line's
    // column; right of the last grid second the end, left of the first the start; nothing past
    // the end (before the start).
    std::optional<TracePoint> NextSecond(Float80 t) const;
    std::optional<TracePoint> PreviousSecond(Float80 t) const;

    // The first point of interest after t, the last before t (the start and the end included);
    // nothing after the end, before the start.
    std::optional<TracePoint> NextPointOfInterest(Float80 t) const;
    std::optional<TracePoint> PreviousPointOfInterest(Float80 t) const;

    // The points of interest of a column (clamped), and of the whole graph in the order of t (at
    // most three in a column, besides the start and the end).
    ColumnPoints PointsInColumn(int column) const;
    std::vector<TracePoint> PointsOfInterest() const;

    // The column nearest t (clamped to the trace's columns), and the trace's column nearest a
    // picture column x.
    int ColumnOf(Float80 t) const;
    int ColumnNearestX(int x) const;
    // The drawn row of a column (clamped), and the rows its curve covers there: from the row
    // halfway to the column before to the row halfway to the column after, as the drawn lines
    // pass through it.
    int RowAtColumn(int column) const;
    struct RowSpan {
        int top = 0, bottom = 0;
    };
    RowSpan RowsAtColumn(int column) const;

    // The seconds of the grid: k = 1, ..., lastSecond(), on the column GridColumn(k).
    std::int64_t lastSecond() const { return lastSecond_; }
    int GridColumn(std::int64_t k) const;

    // The t of a column (clamped), as the drawing computes it, and the column's drawn value (t,
    // y, row) without looking for points of interest (kinds 0).
    Float80 TimeOfColumn(int column) const;
    TracePoint ColumnValue(int column) const;

private:
    GraphTrace(const TPlotParameters &params, TraceGeometry geometry);

    // The curve's value at t, and the row of a value, as the drawing computes them.
    Float80 ValueAt(Float80 t) const;
    int RowOf(Float80 y) const;
    TracePoint ValueAtTime(Float80 t, int column) const;

    // Points of interest by their m (see above): its time, the column of a time and of a point,
    // the first m of a column or a later one (nothing when none), and the point.
    Float80 TimeOfM(std::int64_t m) const;
    int ColumnOfTime(Float80 t) const;
    int ColumnOfM(std::int64_t m) const;
    std::optional<std::int64_t> FirstMFromColumn(int column) const;
    TracePoint PointOfM(std::int64_t m, int column) const;
    // The points of a column whose first m is `first`; the m before `beyond` (when known) all lie
    // in the column or a later one.
    ColumnPoints PointsOfColumn(int column, std::optional<std::int64_t> first,
                                std::optional<std::int64_t> beyond) const;
    // The first k in [1, lastSecond_] whose grid column is at least `column` (nothing when
    // none), and the point of second k on its grid line.
    std::optional<std::int64_t> FirstSecondFromColumn(int column) const;
    TracePoint SecondPoint(std::int64_t k) const;
    // The point of interest of the column at exactly t, if there is one.
    std::optional<TracePoint> PointOfInterestAt(Float80 t) const;

    TPlotParameters p_;
    TraceGeometry geometry_;
    int columns_ = 1; // W - 1 - axis
    Float80 span_{}, yRange_{}, twoFi_{};
    Float80 columnsPerSecond_{}; // (W - 1 - axis) / span: a time's column is Round(t * this)
    Float80 quarterT_{};         // T / 4
    bool quarterExact_ = false;  // whether T / 4 is exact, so that t(m) = (m - 2 fi) * (T / 4)
    bool twoFiWhole_ = false;    // whether 2 fi is a whole number below 2^62, twoFiWhole2_
    std::int64_t twoFiWhole2_ = 0;
    bool hasExtremes_ = false; // whether [mLow_, mHigh_] holds any m
    std::int64_t mLow_ = 0, mHigh_ = -1;
    std::int64_t lastSecond_ = 0;
    int rowOfA_ = 0, rowOfMinusA_ = 0, rowOfZero_ = 0;
    // The column of m in double precision, decided where its error bound allows (see
    // ColumnOfM), and the estimate of the first m of a column.
    bool fastColumns_ = false;
    double twoFiDouble_ = 0, columnsPerQuarter_ = 0; // 2 fi, (T / 4) * columnsPerSecond_
    double mPerHalfColumn_ = 0;                      // 2 span / (T columns)
    GridPosition grid_;
};

// The graph whose curve is nearest a row at a column (a click on the picture): the one whose rows
// at that column (RowsAtColumn) lie nearest the row; of equally near ones the last drawn, which
// lies on top. Nothing for no graphs.
std::optional<std::size_t> NearestGraph(std::span<const GraphTrace> graphs, int column, int row);

// A trace mode's moves.
enum class TraceMove {
    ColumnLeft,
    ColumnRight,
    SecondLeft,
    SecondRight,
    Start,
    End,
    PreviousPoint, // the previous point of interest
    NextPoint,
    PreviousGraph, // the graph drawn before, at the same t
    NextGraph,
};

// One graph of the picture as the trace mode has it: its trace, its number in the picture (from 1)
// and its colour.
struct TracedGraph {
    GraphTrace trace;
    std::size_t number = 1;
    Color color = colors::Black;
};

// The cursor of a trace mode over the picture's graphs, in the order drawn: the graph and the
// point it is on. It starts at the start of the last graph drawn.
class TraceCursor {
public:
    // graphs must not be empty.
    explicit TraceCursor(std::vector<TracedGraph> graphs);

    const TracedGraph &graph() const { return graphs_[graph_]; }
    std::size_t graphIndex() const { return graph_; }
    const std::vector<TracedGraph> &graphs() const { return graphs_; }
    const TracePoint &point() const { return point_; }

    // Makes a move; false (and nothing changes) where there is nowhere to go: past the end or the
    // start, above the last graph or below the first.
    bool Move(TraceMove move);
    // A click on the picture: the graph nearest (column, row), at that column.
    void Click(int column, int row);
    // Puts the cursor on graph `index` (clamped to the graphs) at t (its point there, At).
    void Place(std::size_t index, Float80 t);
    // The current point's text (TracePointText).
    std::string Text() const;

private:
    std::vector<TracedGraph> graphs_;
    std::size_t graph_ = 0;
    TracePoint point_;
};

} // namespace core
