#pragma once

#include "core/extended.h"

#include <string>
#include <string_view>
#include <variant>

namespace core {

// One graph's description: the four checked inputs and what the drawing derives from them.
struct TPlotParameters {
    Extended a{};     // amplitude, a >= 1, in units "j"
    Extended T{};     // period in seconds, T > 0
    Extended fi{};    // initial phase as a multiple of pi
    Extended tmax{};  // end of the time axis in seconds, tmax > 0
    Extended om{};    // 2*pi / T
    Extended phase{}; // fi * pi
    Extended tmin{};  // always 0
    Extended ymin{};  // -(a*0.2 + a)
    Extended ymax{};  // a*0.2 + a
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
