#pragma once

// The 128-bit integers, and integer helpers of the number library's own sources (not for the
// program): their halves, leading zeros and shifts that the 80-bit arithmetic, the decimal
// conversion and the sine share. They depend on nothing else of the library.

#include <bit>
#include <cstdint>

namespace number {

// Signed and unsigned 128-bit integers.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

} // namespace number

namespace number::primitives {

constexpr std::uint64_t High(UInt128 v) { return static_cast<std::uint64_t>(v >> 64); }
constexpr std::uint64_t Low(UInt128 v) { return static_cast<std::uint64_t>(v); }
constexpr UInt128 Make(std::uint64_t high, std::uint64_t low)
{
    return (static_cast<UInt128>(high) << 64) | low;
}

// The 64 x 64 -> 128-bit product.
constexpr UInt128 Product(std::uint64_t a, std::uint64_t b) { return static_cast<UInt128>(a) * b; }

// The number of leading zero bits (128 for 0).
constexpr int LeadingZeros(UInt128 v)
{
    return High(v) != 0 ? std::countl_zero(High(v)) : 64 + std::countl_zero(Low(v));
}

// The number of significant bits (0 for 0).
constexpr int BitLength(UInt128 v) { return 128 - LeadingZeros(v); }

// v shifted right by n bits, with the bits shifted out OR-ed into the lowest bit.
constexpr UInt128 ShiftRightJam(UInt128 v, int n)
{
    if (n <= 0)
        return v;
    if (n >= 128)
        return v != 0 ? 1 : 0;
    const UInt128 out = v & ((UInt128{1} << n) - 1);
    return (v >> n) | (out != 0 ? 1 : 0);
}

} // namespace number::primitives
