#pragma once

// The bits of one number in the 80-bit extended format: a sign, a 15-bit biased exponent
// (bias 16383) and a 64-bit significand whose top bit is the explicit integer bit.
//   zero:      exponent 0, significand 0
//   denormal:  exponent 0, integer bit clear, significand not 0 (value significand * 2^-16445)
//   normal:    exponent 1..32766, integer bit set
//   infinity:  exponent 32767, significand 0x8000000000000000
//   NaN:       exponent 32767, integer bit set, fraction not 0 (quiet when bit 62 is set)
// The layout matches the x87 unit's little-endian memory image of a long double on x86.

#include <cstdint>

namespace core {

struct Float80 {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0; // bit 15: sign; bits 0-14: biased exponent

    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxExponent = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    constexpr bool negative() const { return (signExponent & 0x8000) != 0; }
    constexpr int biasedExponent() const { return signExponent & 0x7FFF; }

    static constexpr Float80 FromBits(bool negative, int biasedExponent, std::uint64_t significand)
    {
        return Float80{significand,
                       static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF))};
    }

    // Bitwise identity, not numeric equality (+0 and -0 differ, a NaN equals its own bits).
    friend constexpr bool SameBits(Float80 x, Float80 y)
    {
        return x.significand == y.significand && x.signExponent == y.signExponent;
    }
};

} // namespace core
