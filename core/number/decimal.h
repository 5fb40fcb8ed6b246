#pragma once

// Decimal text to the 80-bit extended format, correctly rounded, for texts of any length.

#include "core/number/float80.h"

#include <optional>
#include <string_view>

namespace number {

// The parts of a decimal number whose grammar the caller has already checked:
//   integerDigits   the digits before the full stop ("0"-"9" only, may be empty)
//   fractionDigits  the digits after the full stop ("0"-"9" only, may be empty)
//   exponent        what follows the "e"/"E": empty, or an optional "+"/"-" and digits
// The value (integerDigits.fractionDigits) * 10^exponent is rounded to nearest, ties to even, to
// the 80-bit format with the sign given. Values too small for the format become a denormal or a
// zero of that sign (gradual underflow). A mantissa without any non-zero digit gives a zero of
// that sign, whatever the exponent. A value that rounds beyond the largest finite number (to
// infinity) gives nothing.
// Any number of digits is accepted, in the mantissa and in the exponent (an exponent of any
// length saturates far beyond the range); the cost stays bounded: past 11520 significant digits
// only whether a further digit is non-zero matters, and the exact work is limited to numbers of
// about 40,000 bits.
std::optional<Float80> DecimalToFloat80(bool negative, std::string_view integerDigits,
                                        std::string_view fractionDigits, std::string_view exponent);

} // namespace number
