#pragma once

// The drawing's inputs read from the four fields' texts, for inputs that the tests know to be
// valid, and the screens the picture is drawn for.

#include "core/plot_parameters.h"

#include <string_view>
#include <variant>

namespace testing_support {

// The parameters of the texts a, T, fi and tmax (in the order the window shows the fields).
inline core::TPlotParameters Params(std::string_view a, std::string_view T, std::string_view fi,
                                    std::string_view tmax)
{
    return std::get<core::TPlotParameters>(core::ReadPlotParameters(T, fi, a, tmax));
}

// A picture of ratio r: the designed 625 x 433 in device pixels, as a screen or a browser gives it
// (each edge rounded to a whole device pixel, so the size may be a pixel more or less than
// 625 r x 433 r).
struct Screen {
    double r;
    int width, height;
};

} // namespace testing_support
