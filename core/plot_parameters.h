#pragma once

#include "core/numbers.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace core {

// One graph's description: the four checked inputs and what the drawing derives from them.
struct TPlotParameters {
    Float80 a{};     // amplitude, a >= 1, in units "j"
    Float80 T{};     // period in seconds, T > 0
    Float80 fi{};    // initial phase as a multiple of pi
    Float80 tmax{};  // end of the time axis in seconds, tmax > 0
    Float80 om{};    // 2*pi / T
    Float80 phase{}; // fi * pi
    Float80 tmin{};  // always 0
    Float80 ymin{};  // -(a*0.2 + a)
    Float80 ymax{};  // a*0.2 + a
};

// The field whose text was wrong, named as in the main window.
enum class InputField { Edit1, Edit2, Edit3, Edit5 };

// Wrong input: the field to focus and the Czech message to show (the field's in the description).
struct InputError {
    InputField field;
    std::string message; // UTF-8
};

using ReadResult = std::variant<TPlotParameters, InputError>;

// Converts a field's text, independent of the locale:
//   leading spaces only, one optional sign, digits with an optional "." and more digits (the
//   mantissa may have no digit at all: ".", "-." and "e5" are zero, with their sign), an optional
//   exponent "e"/"E" with an optional sign and at least one digit, and nothing after the number.
// The value is the decimal number correctly rounded to 80 bits; values too small become zero or
// a denormal. Texts that are not a number, or whose value lies beyond the 80-bit range, give
// nothing.
std::optional<Float80> TextToFloat(std::string_view text);

// Converts and checks the texts in the order T, fi, a, tmax and stops at the first wrong one.
// Throws FloatFault (overflow) when a derived value leaves the 80-bit range.
ReadResult ReadPlotParameters(std::string_view textT, std::string_view textFi,
                              std::string_view textA, std::string_view textTmax);

} // namespace core
