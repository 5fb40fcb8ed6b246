#pragma once

// The 80-bit operations with the fault rules: an operation whose x87 flags name a fault throws
// FloatFault instead of reporting them. The arithmetic is done in software
// (core/number/float80.h), so every processor gives the same bits.

#include "core/number/fault.h"
#include "core/number/float80.h"

#include <cstdint>

namespace number {

// Checked operations: an infinite result from finite operands is an overflow, a finite number
// divided by zero a division by zero, a NaN from non-NaN operands an invalid operation (and so is
// any operation on a signalling NaN, which the program never makes); each throws FloatFault of
// that kind. Underflow, denormal operands and inexact results are silent.
Float80 Add(Float80 x, Float80 y);
Float80 Sub(Float80 x, Float80 y);
Float80 Mul(Float80 x, Float80 y);
Float80 Div(Float80 x, Float80 y);

// The same operations written as operators.
inline Float80 operator+(Float80 x, Float80 y) { return Add(x, y); }
inline Float80 operator-(Float80 x, Float80 y) { return Sub(x, y); }
inline Float80 operator*(Float80 x, Float80 y) { return Mul(x, y); }
inline Float80 operator/(Float80 x, Float80 y) { return Div(x, y); }

// Negation flips the sign and never faults.
constexpr Float80 operator-(Float80 x) { return Negate(x); }

// Comparisons by value: -0 equals +0; a NaN is unordered, so every comparison with it but !=
// is false. They never fault.
inline bool operator==(Float80 x, Float80 y) { return Compare(x, y) == Order::Equal; }
inline bool operator!=(Float80 x, Float80 y) { return !(x == y); }
inline bool operator<(Float80 x, Float80 y) { return Compare(x, y) == Order::Less; }
inline bool operator>(Float80 x, Float80 y) { return Compare(x, y) == Order::Greater; }
inline bool operator<=(Float80 x, Float80 y)
{
    const Order o = Compare(x, y);
    return o == Order::Less || o == Order::Equal;
}
inline bool operator>=(Float80 x, Float80 y)
{
    const Order o = Compare(x, y);
    return o == Order::Greater || o == Order::Equal;
}

// Truncation toward zero and rounding to nearest with ties to even. A value whose result does not
// fit a signed 64-bit integer, an infinity or a NaN is an invalid operation.
std::int64_t Trunc(Float80 x);
std::int64_t Round(Float80 x);

// A 128-bit integer rounded to nearest with ties to even; and the truncation toward zero of a
// value to a 128-bit integer, an invalid operation outside that range.
Float80 FromInt128(Int128 v);
Int128 TruncToInt128(Float80 x);

// The smallest integral value not below x (infinities and zeros as they are).
Float80 Ceil(Float80 x);

// The sine of a finite argument, as SineFloat80 (core/number/sine.h) gives it; the sine of an
// infinity or a NaN is an invalid operation.
Float80 Sine(Float80 x);

} // namespace number
