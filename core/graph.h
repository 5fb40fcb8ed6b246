#pragma once

#include "core/canvas.h"
#include "core/plot_parameters.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Pen colour of a graph by its index: 1 red, 2 green, 3 blue, 4 yellow, 5 gray, 6 purple,
// 7 maroon, 8 fuchsia, any other value black.
Color GraphColors(std::int32_t graphColorIndex);

// The index after `graphColorIndex`; the counter wraps like the 32-bit integer it is.
std::int32_t NextGraphColorIndex(std::int32_t graphColorIndex);

// The y labels' text of a whole number: the general float format with 15 significant digits,
// plain digits below 10^15 ("3", "-3", "120"); from 10^15 on, exponent form with the digits
// rounded half up to 15 significant digits and trailing zeros dropped ("1E15", "1.2E18",
// "-9.22337203685478E18"). decimalSeparator is the locale's.
std::string WholeNumberToText(std::int64_t x, std::string_view decimalSeparator = ".");

// The y axis's column on a picture of scale r (Canvas::Scale): r * 20 rounded, 20 at scale 1.
int YAxisColumn(double scale);

// Which grid lines a drawing walks; the picture is the same either way, since a grid line drawn
// again at the same place with the same pen changes no pixel.
//   DistinctPositions: each distinct column and row once, at a cost bounded by the picture's size
//                      whatever tmax and a are (the program's drawing);
//   EveryLine:         one line per whole second and per whole unit, as a straightforward loop
//                      draws them, at a cost that grows with tmax and a (to compare against).
enum class GridLines { DistinctPositions, EveryLine };

// Draws one graph over what the picture holds: labels, axes, the curve and the dotted grid of one
// second by one unit, in the colour chosen by graphColorIndex, which it advances by one.
// tmaxText is the tmax field's text as typed; decimalSeparator is the locale's, used by the y
// labels in exponent form. A FloatFault stops the drawing where it arose; what was drawn and the
// index reached stay.
void DrawGraph(Canvas &picture, const TPlotParameters &params, std::string_view tmaxText,
               std::int32_t &graphColorIndex, std::string_view decimalSeparator = ".",
               GridLines gridLines = GridLines::DistinctPositions);

} // namespace core
