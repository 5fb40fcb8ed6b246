#pragma once

// The graph drawing done with the x87 unit's own long double arithmetic, as the drawing was
// before the 80-bit numbers were computed in software: the yardstick that the software drawing
// is measured against. It draws the same picture as core::DrawGraph for inputs whose grid lines
// all stand apart (one line per whole second and per whole unit, as for the start values).

#include "core/canvas.h"
#include "core/plot_parameters.h"

#include <cstdint>
#include <string_view>

namespace bench {

void DrawGraphX87(core::Canvas &picture, const core::TPlotParameters &params,
                  std::string_view tmaxText, std::int32_t &graphColorIndex);

} // namespace bench
