#pragma once

// A drawing kept only to compare DrawGraph against, in the tests and the benchmark; the program
// never uses it.

#include "core/canvas.h"
#include "core/plot_parameters.h"

#include <cstdint>
#include <string_view>

namespace core::comparison {

// The same drawing as DrawGraph with one grid line per whole second and per whole unit, as a
// straightforward loop would draw them (many drawn more than once at the same place). It gives
// the same picture at a cost that grows with tmax and a.
void DrawGraphEveryGridLine(Canvas &picture, const TPlotParameters &params,
                            std::string_view tmaxText, std::int32_t &graphColorIndex,
                            std::string_view decimalSeparator = ".");

} // namespace core::comparison
