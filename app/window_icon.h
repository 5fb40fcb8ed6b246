#pragma once

// The windows' icon at every size built into the program, as premultiplied ARGB pixels (generated
// at build time from the menu entry's scalable icon).

#include <cstdint>
#include <span>

namespace app {

struct IconPixels {
    int size;                    // width and height
    const std::uint32_t *pixels; // size × size, row by row
};

std::span<const IconPixels> WindowIconPixels();

} // namespace app
