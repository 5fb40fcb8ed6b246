#pragma once

// The choices the format leaves open and the number library makes as the x87 unit does, in one
// place (for the library's own sources, not for the program): the default NaN, which NaN an
// operation returns, and how the encodings the format does not define are read.

#include "core/number/float80.h"

#include <cstdint>

namespace number::x87 {

// The quiet bit of a NaN's significand.
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// The "real indefinite" NaN: the result of an invalid operation.
inline constexpr Float80 kDefaultNaN =
    Float80::FromBits(true, Float80::kExponentMask, 0xC000000000000000);

// An operand's class. Unsupported: the encodings that the x87 since the 80387 rejects as invalid
// operands (unnormals, pseudo-infinities, pseudo-NaNs). A pseudo-denormal (exponent 0, integer
// bit set) is Finite: the value it denotes.
enum class Class { Zero, Finite, Infinite, NaN, Unsupported };

constexpr Class Classify(Float80 x)
{
    const int e = x.biasedExponent();
    const std::uint64_t s = x.significand;
    if (e == Float80::kExponentMask) {
        if ((s & Float80::kIntegerBit) == 0)
            return Class::Unsupported; // pseudo-infinity or pseudo-NaN
        return (s << 1) == 0 ? Class::Infinite : Class::NaN;
    }
    if (e == 0)
        return s == 0 ? Class::Zero : Class::Finite; // denormal or pseudo-denormal
    return (s & Float80::kIntegerBit) != 0 ? Class::Finite : Class::Unsupported; // unnormal
}

constexpr Float80 Quiet(Float80 x) { return Float80{x.significand | kQuietBit, x.signExponent}; }

// The NaN result of an operation with at least one NaN operand: the NaN with the larger
// significand (a quiet NaN beats a signalling one), negative on equal significands only when both
// are; quieted. A signalling NaN operand raises the invalid flag.
constexpr Float80 PropagateNaN(Float80 x, Class cx, Float80 y, Class cy, unsigned &flags)
{
    const bool xNaN = cx == Class::NaN, yNaN = cy == Class::NaN;
    if ((xNaN && (x.significand & kQuietBit) == 0) || (yNaN && (y.significand & kQuietBit) == 0))
        flags |= kInvalid;
    if (!xNaN || !yNaN)
        return Quiet(xNaN ? x : y);
    if (x.significand != y.significand)
        return Quiet(x.significand > y.significand ? x : y);
    return Quiet(
        Float80::FromBits(x.negative() && y.negative(), Float80::kExponentMask, x.significand));
}

} // namespace number::x87
