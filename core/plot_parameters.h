#pragma once

#include "core/extended.h"

#include <string>
#include <string_view>
#include <variant>

namespace core {

// One graph's description: the four checked inputs and what the drawing derives from them.
struct TPlotParameters {
    Extended a = 0;     // amplitude, a >= 1, in units "j"
    Extended T = 0;     // period in seconds, T > 0
    Extended fi = 0;    // initial phase as a multiple of pi
    Extended tmax = 0;  // end of the time axis in seconds, tmax > 0
    Extended om = 0;    // 2*pi / T
    Extended phase = 0; // fi * pi
    Extended tmin = 0;  // always 0
    Extended ymin = 0;  // -(a*0.2 + a)
    Extended ymax = 0;  // a*0.2 + a
};

// The field whose text was wrong, named as in the main window.
enum class InputField { Edit1, Edit2, Edit3, Edit5 };

// Wrong input: the field to focus and the Czech message to show.
struct InputError {
    InputField field;
    std::string message; // UTF-8
};

using ReadResult = std::variant<TPlotParameters, InputError>;

// Converts and checks the texts in the order T, fi, a, tmax and stops at the first wrong one.
// Throws FloatFault (overflow) when a derived value leaves the 80-bit range.
ReadResult ReadPlotParameters(std::string_view textT, std::string_view textFi,
                              std::string_view textA, std::string_view textTmax);

} // namespace core
