#pragma once

// A graph's trace on the designed picture, and numbers from their texts, for inputs that the tests
// know to be valid.

#include "core/numbers.h"
#include "core/trace.h"
#include "tests/support/plot_inputs.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace testing_support {

// The designed picture, 625 x 433 with the y axis at column 20.
inline constexpr core::TraceGeometry kPicture{625, 433, 20};

// The number a text reads as.
inline core::Float80 Num(const std::string &text) { return core::TextToFloat(text).value(); }

// The trace of the graph of a, T, fi and tmax drawn whole on a picture.
inline core::GraphTrace Trace(const std::string &a, const std::string &T, const std::string &fi,
                              const std::string &tmax, core::TraceGeometry geometry = kPicture)
{
    const std::optional<core::GraphTrace> trace =
        core::GraphTrace::Make(Params(a, T, fi, tmax), geometry);
    if (!trace)
        throw std::runtime_error("no trace for a=" + a + " T=" + T + " fi=" + fi + " tmax=" + tmax);
    return *trace;
}

} // namespace testing_support
