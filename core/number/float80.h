#pragma once

// The bits of one number in the 80-bit extended format: a sign, a 15-bit biased exponent
// (bias 16383) and a 64-bit significand whose top bit is the explicit integer bit.
//   zero:      exponent 0, significand 0
//   denormal:  exponent 0, integer bit clear, significand not 0 (value significand * 2^-16445)
//   normal:    exponent 1..32766, integer bit set
//   infinity:  exponent 32767, significand 0x8000000000000000
//   NaN:       exponent 32767, integer bit set, fraction not 0 (quiet when bit 62 is set)
// The layout matches the x87 unit's little-endian memory image of a long double on x86.
//
// The operations below compute in this format in software, in plain integer arithmetic, and give
// on every processor the bits that an x87 unit gives with precision control at 64 bits, rounding
// to nearest with ties to even and every exception masked:
//   - results rounded once, correctly, with gradual underflow to denormals;
//   - an invalid operation gives the "real indefinite" NaN (sign set, significand
//     0xC000000000000000);
//   - a NaN operand is returned quieted; of two NaN operands the one with the larger significand
//     wins (so a quiet NaN beats a signalling one), and of two with equal significands the
//     result is negative only when both are;
//   - the sign of a NaN is never changed by a subtraction.
// The encodings the format does not define (the exponent not 0 with the integer bit clear:
// unnormals, pseudo-infinities, pseudo-NaNs) are invalid operands, as on the x87 since the
// 80387: the result is the real indefinite NaN with the invalid flag. Pseudo-denormals (exponent
// 0 with the integer bit set) are read, as there, as the value they denote. Results are always
// canonical encodings.
// Each operation that takes `flags` reports the x87 exception flags it raised (the status word's
// bit values, below), OR-ed into what is there, as the x87 raises them: the denormal flag for a
// denormal (or pseudo-denormal) operand, except where a NaN operand, an invalid operation or a
// division by zero decides the result, which come first in the x87's order of exceptions.

#include "core/number/primitives.h"

#include <bit>
#include <cstdint>

namespace number {

struct Float80 {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0; // bit 15: sign; bits 0-14: biased exponent

    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kSignBit = 0x8000;
    // The biased exponent's field, and its value for infinities and NaNs.
    static constexpr std::uint16_t kExponentMask = 0x7FFF;
    static constexpr int kMaxFiniteExponent = kExponentMask - 1;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    constexpr bool negative() const { return (signExponent & kSignBit) != 0; }
    constexpr int biasedExponent() const { return signExponent & kExponentMask; }

    static constexpr Float80 FromBits(bool negative, int biasedExponent, std::uint64_t significand)
    {
        return Float80{significand, static_cast<std::uint16_t>((negative ? kSignBit : 0) |
                                                               (biasedExponent & kExponentMask))};
    }

    // Bitwise identity, not numeric equality (+0 and -0 differ, a NaN equals its own bits).
    friend constexpr bool SameBits(Float80 x, Float80 y)
    {
        return x.significand == y.significand && x.signExponent == y.signExponent;
    }
};

// Exception flags, with the bit values of the x87 status word.
inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kDenormal = 0x02; // a denormal operand took part
inline constexpr unsigned kZeroDivide = 0x04;
inline constexpr unsigned kOverflow = 0x08;
inline constexpr unsigned kUnderflow = 0x10; // a tiny result (after rounding) that is inexact
inline constexpr unsigned kInexact = 0x20;

constexpr bool IsNaN(Float80 x)
{
    return x.biasedExponent() == Float80::kExponentMask && (x.significand << 1) != 0;
}
constexpr bool IsInfinite(Float80 x)
{
    return x.biasedExponent() == Float80::kExponentMask && x.significand == Float80::kIntegerBit;
}
constexpr bool IsFinite(Float80 x) { return x.biasedExponent() != Float80::kExponentMask; }
constexpr bool IsZero(Float80 x) { return x.biasedExponent() == 0 && x.significand == 0; }

// The sign flipped, NaNs included (the x87's FCHS); raises nothing.
constexpr Float80 Negate(Float80 x)
{
    return Float80{x.significand, static_cast<std::uint16_t>(x.signExponent ^ Float80::kSignBit)};
}
// The sign cleared (FABS).
constexpr Float80 Abs(Float80 x)
{
    return Float80{x.significand,
                   static_cast<std::uint16_t>(x.signExponent & Float80::kExponentMask)};
}

Float80 Add(Float80 x, Float80 y, unsigned &flags);
Float80 Sub(Float80 x, Float80 y, unsigned &flags);
Float80 Mul(Float80 x, Float80 y, unsigned &flags);
Float80 Div(Float80 x, Float80 y, unsigned &flags);

// x compared with y: -0 equals +0; a NaN or an invalid encoding is unordered with everything.
enum class Order { Less, Equal, Greater, Unordered };
Order Compare(Float80 x, Float80 y);

// The exact value of a 64-bit integer (every one fits the 64-bit significand); +0 for 0.
constexpr Float80 FromInt64(std::int64_t v)
{
    if (v == 0)
        return Float80{};
    const bool negative = v < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const int shift = std::countl_zero(magnitude);
    return Float80::FromBits(negative, Float80::kBias + 63 - shift, magnitude << shift);
}

// A 128-bit integer rounded to nearest, ties to even (inexact when it has more than 64
// significant bits); +0 for 0.
Float80 FromInt128(Int128 v, unsigned &flags);

enum class Rounding { TowardZero, NearestEven, Up };

// x rounded to an integer as asked, when that integer fits a signed 64-bit integer: true and the
// integer in `out` (kInexact when x was not whole). Otherwise (an infinity, a NaN, an invalid
// encoding or a value outside the range) false with kInvalid, as the x87's FIST/FISTTP.
bool ToInt64(Float80 x, Rounding mode, std::int64_t &out, unsigned &flags);

// x truncated toward zero, when the result fits a signed 128-bit integer: true and the integer in
// `out`. Otherwise false with kInvalid.
bool TruncToInt128(Float80 x, Int128 &out, unsigned &flags);

// x rounded to an integral value in the format, as asked (the x87's FRNDINT): infinities and
// zeros unchanged, NaNs as in the arithmetic, -0 for a negative value that rounds to 0.
Float80 RoundToIntegral(Float80 x, Rounding mode, unsigned &flags);

} // namespace number
