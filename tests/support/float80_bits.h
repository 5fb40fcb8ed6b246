#pragma once

// An 80-bit number written by its fields, as the tests state exact values, and shown by them.

#include "core/number/float80.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

// The number with the sign-and-exponent field `signExponent` and the significand `significand`.
constexpr number::Float80 Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return number::Float80{significand, signExponent};
}

// The significand's top bit (the explicit integer bit of a normal number).
inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The fields of x in hexadecimal, sign-and-exponent:significand, for a failure's message.
inline std::string Hex(number::Float80 x)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04x:%016llx", x.signExponent,
                  static_cast<unsigned long long>(x.significand));
    return buffer;
}

} // namespace testing_support
