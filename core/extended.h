#pragma once

// 80-bit number services: the decimal text grammar, checked arithmetic that raises FloatFault,
// the conversions to 64-bit integers, the sine rule and the general float-to-text of the labels.

#include "core/fault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

using Extended = long double;
static_assert(sizeof(Extended) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the plot arithmetic needs the x87 80-bit extended format");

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
// "Invalid floating point operation".
Extended Add(Extended x, Extended y);
Extended Sub(Extended x, Extended y);
Extended Mul(Extended x, Extended y);
Extended Div(Extended x, Extended y);

// Truncation toward zero and rounding to nearest with ties to even. A value whose result does not
// fit a signed 64-bit integer, an infinity or a NaN is "Invalid floating point operation".
std::int64_t Trunc(Extended x);
std::int64_t Round(Extended x);

// The sine of the 80-bit argument; an argument of magnitude 2^63 or more gives 0, an infinite
// or NaN argument is "Invalid floating point operation".
Extended Sine(Extended x);

// The general float format with 15 significant digits, for whole numbers: plain digits below
// 10^15 ("3", "-3", "120"); from 10^15 on, exponent form with the digits rounded half up to 15
// significant digits and trailing zeros dropped ("1E15", "1.2E18", "-9.22337203685478E18").
// decimalSeparator is the locale's.
std::string WholeNumberToText(std::int64_t x, std::string_view decimalSeparator = ".");

} // namespace core
