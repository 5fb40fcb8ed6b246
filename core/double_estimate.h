#pragma once

// Double-precision stand-ins for 80-bit values, for the evaluations that decide a result in double
// precision where a proven error bound allows and leave the rest to the 80-bit chain (the curve's
// rows, core/curve.h; the columns of the trace's points, core/trace.h). Each of them proves its
// bound for its own range of magnitudes.

#include "core/numbers.h"

namespace core {

// x is zero, or a normal number whose binary exponent lies strictly between -maxBinade and
// maxBinade.
bool Moderate(Float80 x, int maxBinade);

// x, zero or a normal number that a double holds without overflow or underflow: the nearest
// double (ties away from zero), within a relative 2^-53. A denormal gives zero.
double ToDouble(Float80 x);

} // namespace core
