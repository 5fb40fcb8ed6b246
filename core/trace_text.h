#pragma once

// The text of a trace's point, as the readout shows it and the screen reader says it, in the
// style of the picture's description: "Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum". The
// words come from the windows' description (TracePointWords in core/forms.h).

#include "core/canvas.h"
#include "core/numbers.h"
#include "core/trace.h"

#include <cstddef>
#include <string>

namespace core {

// A number as the trace writes it: rounded half away from zero to 4 significant digits from its
// exact binary value, without trailing zeros, so that a value of at most 4 significant digits is
// written exactly ("0.75", "2.25", "-2.5", "0"; -0 is "0"). Plain decimals with a full stop and
// the labels' minus "-" from 0.0001 to below 10^6 ("0.0001234", "12.35", "999900"); outside,
// the y labels' exponent form: the first digit, a full stop and the further digits where there
// are any, "E" and the decimal exponent ("9.223E18", "1E6", "-1.25E-19"). An infinity is "INF",
// a NaN "NAN" (no trace has them).
std::string TraceNumber(Float80 x);

// The text of a point of graph `graphNumber` (from 1) drawn in `color`: the graph, t and y, and
// the point's kinds where it has any, the start or the end first ("začátek, průchod nulou").
std::string TracePointText(const TracePoint &point, std::size_t graphNumber, Color color);

} // namespace core
