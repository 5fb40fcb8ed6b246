#pragma once

// 80-bit number services: the number type, the decimal text grammar, checked arithmetic that
// raises FloatFault, the conversions to and from integers, the sine rule and the general
// float-to-text of the labels. The arithmetic is done in software (core/float80.h), so every
// processor gives the same bits.

#include "core/fault.h"
#include "core/float80.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// An 80-bit extended number: 64-bit significand, rounding to nearest with ties to even.
using Extended = Float80;

__extension__ typedef __int128 Int128;

// The exact value of an integer: every 64-bit integer fits the 64-bit significand.
constexpr Extended FromInt64(std::int64_t v) { return f80::FromInt64(v); }

// Constants, each the 80-bit number nearest to its value.
inline constexpr Extended kPi =
    Extended::FromBits(false, 0x4000, 0xC90FDAA22168C235); // 3.1415926535897932385
inline constexpr Extended kTwoPi =
    Extended::FromBits(false, 0x4001, 0xC90FDAA22168C235); // 6.283185307179586477
inline constexpr Extended kOneFifth = Extended::FromBits(false, 0x3FFC, 0xCCCCCCCCCCCCCCCD); // 0.2

// Converts a typed decimal number, independent of the locale:
//   leading spaces only, one optional sign, digits with an optional "." and more digits (the
//   mantissa may have no digit at all: ".", "-." and "e5" are zero, with their sign), an optional
//   exponent "e"/"E" with an optional sign and at least one digit, and nothing after the number.
// The value is the decimal number correctly rounded to 80 bits; values too small become zero or
// a denormal. Texts that are not a number, or whose value lies beyond the 80-bit range, give
// nothing.
std::optional<Extended> TextToFloat(std::string_view text);

// Checked operations: an infinite result from finite operands is "Floating point overflow", a
// finite number divided by zero "Floating point division by zero", a NaN from non-NaN operands
// "Invalid floating point operation" (and so is any operation on a signalling NaN, which the
// program never makes). Underflow, denormal operands and inexact results are silent.
Extended Add(Extended x, Extended y);
Extended Sub(Extended x, Extended y);
Extended Mul(Extended x, Extended y);
Extended Div(Extended x, Extended y);

// The same operations written as operators.
inline Extended operator+(Extended x, Extended y) { return Add(x, y); }
inline Extended operator-(Extended x, Extended y) { return Sub(x, y); }
inline Extended operator*(Extended x, Extended y) { return Mul(x, y); }
inline Extended operator/(Extended x, Extended y) { return Div(x, y); }

// Negation flips the sign and never faults.
constexpr Extended operator-(Extended x) { return f80::Negate(x); }

// Comparisons by value: -0 equals +0; a NaN is unordered, so every comparison with it but !=
// is false. They never fault.
inline bool operator==(Extended x, Extended y) { return f80::Compare(x, y) == f80::Order::Equal; }
inline bool operator!=(Extended x, Extended y) { return !(x == y); }
inline bool operator<(Extended x, Extended y) { return f80::Compare(x, y) == f80::Order::Less; }
inline bool operator>(Extended x, Extended y) { return f80::Compare(x, y) == f80::Order::Greater; }
inline bool operator<=(Extended x, Extended y)
{
    const f80::Order o = f80::Compare(x, y);
    return o == f80::Order::Less || o == f80::Order::Equal;
}
inline bool operator>=(Extended x, Extended y)
{
    const f80::Order o = f80::Compare(x, y);
    return o == f80::Order::Greater || o == f80::Order::Equal;
}

// Truncation toward zero and rounding to nearest with ties to even. A value whose result does not
// fit a signed 64-bit integer, an infinity or a NaN is "Invalid floating point operation".
std::int64_t Trunc(Extended x);
std::int64_t Round(Extended x);

// A 128-bit integer rounded to nearest with ties to even; and the truncation toward zero of a
// value to a 128-bit integer, "Invalid floating point operation" outside that range.
Extended FromInt128(Int128 v);
Int128 TruncToInt128(Extended x);

// The smallest integral value not below x (infinities and zeros as they are).
Extended Ceil(Extended x);

// The sine of the 80-bit argument; an argument of magnitude 2^63 or more gives 0, an infinite
// or NaN argument is "Invalid floating point operation".
Extended Sine(Extended x);

// The general float format with 15 significant digits, for whole numbers: plain digits below
// 10^15 ("3", "-3", "120"); from 10^15 on, exponent form with the digits rounded half up to 15
// significant digits and trailing zeros dropped ("1E15", "1.2E18", "-9.22337203685478E18").
// decimalSeparator is the locale's.
std::string WholeNumberToText(std::int64_t x, std::string_view decimalSeparator = ".");

} // namespace core
