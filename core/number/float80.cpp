#include "core/number/float80.h"

#include "core/number/primitives.h"
#include "core/number/x87.h"

#include <bit>

namespace number {
namespace {

using primitives::LeadingZeros;
using primitives::ShiftRightJam;
using x87::Class;
using x87::Classify;
using x87::PropagateNaN;

constexpr int kBias = Float80::kBias;
constexpr std::uint64_t kIntegerBit = Float80::kIntegerBit;
constexpr UInt128 kTop128 = UInt128{1} << 127;

// A finite nonzero value as significand * 2^(exponent - 63), the significand's top bit set.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked Unpack(Float80 x, unsigned &flags)
{
    const int e = x.biasedExponent();
    if (e != 0)
        return {x.negative(), e - kBias, x.significand};
    flags |= kDenormal;
    const int shift = std::countl_zero(x.significand);
    return {x.negative(), 1 - kBias - shift, x.significand << shift};
}

constexpr Float80 Infinity(bool negative)
{
    return Float80::FromBits(negative, Float80::kExponentMask, kIntegerBit);
}
constexpr Float80 Zero(bool negative) { return Float80::FromBits(negative, 0, 0); }

Float80 Invalid(unsigned &flags)
{
    flags |= kInvalid;
    return x87::kDefaultNaN;
}

// Whether an undefined encoding or a NaN is among the operands; they decide the result before
// anything else, as on the x87 (NaNOrInvalid gives it).
constexpr bool NaNOrUnsupported(Class cx, Class cy)
{
    return cx == Class::NaN || cx == Class::Unsupported || cy == Class::NaN ||
           cy == Class::Unsupported;
}

Float80 NaNOrInvalid(Float80 x, Class cx, Float80 y, Class cy, unsigned &flags)
{
    if (cx == Class::Unsupported || cy == Class::Unsupported)
        return Invalid(flags);
    return PropagateNaN(x, cx, y, cy, flags);
}

// The value m * 2^(exponent - 127), m's top bit set, rounded to nearest with ties to even.
Float80 RoundAndPack(bool negative, int exponent, UInt128 m, unsigned &flags)
{
    int biased = exponent + kBias;
    if (biased >= 1) {
        auto high = static_cast<std::uint64_t>(m >> 64);
        const auto low = static_cast<std::uint64_t>(m);
        if (low != 0) {
            flags |= kInexact;
            if (low > kIntegerBit || (low == kIntegerBit && (high & 1) != 0)) {
                if (++high == 0) {
                    high = kIntegerBit;
                    ++biased;
                }
            }
        }
        if (biased > Float80::kMaxFiniteExponent) {
            flags |= kOverflow | kInexact;
            return Infinity(negative);
        }
        return Float80::FromBits(negative, biased, high);
    }

    // Below the normal range: the significand of exponent field 0 is m >> (64 + 1 - biased).
    // Tiny is decided after rounding, with the exponent unbounded: a value that rounds to the
    // smallest normal number at 64 bits is not tiny.
    const int shift = 64 + 1 - biased;
    std::uint64_t significand = 0;
    UInt128 rest = m;
    UInt128 half = 0;
    if (shift < 128) {
        significand = static_cast<std::uint64_t>(m >> shift);
        rest = m & ((UInt128{1} << shift) - 1);
        half = UInt128{1} << (shift - 1);
    } else if (shift == 128) {
        half = kTop128;
    }
    // (with shift > 128 half stays 0 and rest is below the weight of the last place's half)
    if (rest == 0)
        return Float80::FromBits(negative, 0, significand);
    flags |= kInexact;
    const bool aboveHalf = shift > 128 ? false : rest > half;
    const bool atHalf = shift > 128 ? false : rest == half;
    if (aboveHalf || (atHalf && (significand & 1) != 0))
        ++significand;
    // Not tiny: the exact value rounded to 64 bits reaches 2^-16382, which can only happen when
    // biased is 0 and the top 64 bits of m are all ones with a carry out of the round.
    const bool tiny = !(biased == 0 && static_cast<std::uint64_t>(m >> 64) == ~std::uint64_t{0} &&
                        static_cast<std::uint64_t>(m) >= kIntegerBit);
    if (tiny)
        flags |= kUnderflow;
    if ((significand & kIntegerBit) != 0)
        return Float80::FromBits(negative, 1, significand); // rounded up to the smallest normal
    return Float80::FromBits(negative, 0, significand);
}

// x with its own sign, repacked canonically (a pseudo-denormal becomes the normal it denotes).
Float80 Canonical(Float80 x, bool negative, unsigned &flags)
{
    const Unpacked u = Unpack(x, flags);
    return RoundAndPack(negative, u.exponent, UInt128{u.significand} << 64, flags);
}

Float80 AddSigned(Float80 x, Float80 y, bool negateY, unsigned &flags)
{
    const Class cx = Classify(x), cy = Classify(y);
    if (NaNOrUnsupported(cx, cy))
        return NaNOrInvalid(x, cx, y, cy, flags);
    const bool nx = x.negative();
    const bool ny = y.negative() != negateY;
    if (cx == Class::Infinite || cy == Class::Infinite) {
        if (cx == Class::Infinite && cy == Class::Infinite && nx != ny)
            return Invalid(flags);
        if (cx == Class::Finite || cy == Class::Finite)
            Unpack(cx == Class::Finite ? x : y, flags); // the denormal flag
        return Infinity(cx == Class::Infinite ? nx : ny);
    }
    if (cx == Class::Zero && cy == Class::Zero)
        return Zero(nx && ny);
    if (cx == Class::Zero)
        return Canonical(y, ny, flags);
    if (cy == Class::Zero)
        return Canonical(x, nx, flags);

    Unpacked a = Unpack(x, flags), b = Unpack(y, flags);
    a.negative = nx;
    b.negative = ny;
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        const Unpacked t = a;
        a = b;
        b = t;
    }
    const UInt128 ma = UInt128{a.significand} << 64;
    const UInt128 mb = ShiftRightJam(UInt128{b.significand} << 64, a.exponent - b.exponent);
    // ma * 2^(a.exponent - 127) is a's value.
    int exponent = a.exponent;
    if (a.negative == b.negative) {
        UInt128 sum = ma + mb;
        if (sum < ma) { // carry out of bit 127
            sum = (sum >> 1) | (sum & 1) | kTop128;
            ++exponent;
        }
        return RoundAndPack(a.negative, exponent, sum, flags);
    }
    UInt128 difference = ma - mb;
    if (difference == 0)
        return Zero(false);
    const int shift = LeadingZeros(difference);
    return RoundAndPack(a.negative, exponent - shift, difference << shift, flags);
}

} // namespace

Float80 Add(Float80 x, Float80 y, unsigned &flags) { return AddSigned(x, y, false, flags); }
Float80 Sub(Float80 x, Float80 y, unsigned &flags) { return AddSigned(x, y, true, flags); }

Float80 Mul(Float80 x, Float80 y, unsigned &flags)
{
    const Class cx = Classify(x), cy = Classify(y);
    if (NaNOrUnsupported(cx, cy))
        return NaNOrInvalid(x, cx, y, cy, flags);
    const bool negative = x.negative() != y.negative();
    if (cx == Class::Infinite || cy == Class::Infinite) {
        if (cx == Class::Zero || cy == Class::Zero)
            return Invalid(flags);
        if (cx == Class::Finite || cy == Class::Finite)
            Unpack(cx == Class::Finite ? x : y, flags);
        return Infinity(negative);
    }
    if (cx == Class::Zero || cy == Class::Zero) {
        if (cx == Class::Finite || cy == Class::Finite)
            Unpack(cx == Class::Finite ? x : y, flags);
        return Zero(negative);
    }
    const Unpacked a = Unpack(x, flags), b = Unpack(y, flags);
    UInt128 product = UInt128{a.significand} * b.significand; // value product * 2^(ea + eb - 126)
    int exponent = a.exponent + b.exponent + 1;
    if ((product & kTop128) == 0) {
        product <<= 1;
        --exponent;
    }
    return RoundAndPack(negative, exponent, product, flags);
}

Float80 Div(Float80 x, Float80 y, unsigned &flags)
{
    const Class cx = Classify(x), cy = Classify(y);
    if (NaNOrUnsupported(cx, cy))
        return NaNOrInvalid(x, cx, y, cy, flags);
    const bool negative = x.negative() != y.negative();
    if (cx == Class::Infinite) {
        if (cy == Class::Infinite)
            return Invalid(flags);
        if (cy == Class::Finite)
            Unpack(y, flags);
        return Infinity(negative);
    }
    if (cy == Class::Infinite) {
        if (cx == Class::Finite)
            Unpack(x, flags);
        return Zero(negative);
    }
    if (cy == Class::Zero) { // a division by zero comes before the denormal operand, as on the x87
        if (cx == Class::Zero)
            return Invalid(flags);
        flags |= kZeroDivide;
        return Infinity(negative);
    }
    if (cx == Class::Zero) {
        Unpack(y, flags);
        return Zero(negative);
    }
    const Unpacked a = Unpack(x, flags), b = Unpack(y, flags);
    // Quotient of the significands to 128 bits and more: q1 * 2^64 + q2, remainder r2. Both
    // significands have their top bit set, so the quotient's bit 64 is a comparison, and each
    // further 64 bits are one division of a remainder (below the divisor) shifted by 64.
    const std::uint64_t d = b.significand;
    const bool top = a.significand >= d;
    const std::uint64_t r0 = top ? a.significand - d : a.significand;
    const auto divideShifted = [d](std::uint64_t remainder, std::uint64_t &rest) {
        const UInt128 n = UInt128{remainder} << 64;
        const auto q = static_cast<std::uint64_t>(n / d); // remainder < d: fits 64 bits
        rest = static_cast<std::uint64_t>(n - UInt128{q} * d);
        return q;
    };
    std::uint64_t r1 = 0, rest = 0;
    const UInt128 q1 = (UInt128{top ? 1u : 0u} << 64) | divideShifted(r0, r1);
    const std::uint64_t q2 = divideShifted(r1, rest);
    const bool r2 = rest != 0;
    UInt128 m;
    int exponent;
    if ((q1 >> 64) != 0) { // a.significand >= b.significand: 65 bits
        m = (q1 << 63) | (q2 >> 1) | ((q2 & 1) != 0 || r2 ? 1 : 0);
        exponent = a.exponent - b.exponent;
    } else {
        m = (q1 << 64) | q2 | (r2 ? 1 : 0);
        exponent = a.exponent - b.exponent - 1;
    }
    return RoundAndPack(negative, exponent, m, flags);
}

Order Compare(Float80 x, Float80 y)
{
    const Class cx = Classify(x), cy = Classify(y);
    if (cx == Class::NaN || cy == Class::NaN || cx == Class::Unsupported ||
        cy == Class::Unsupported)
        return Order::Unordered;
    if (cx == Class::Zero && cy == Class::Zero)
        return Order::Equal;
    // Magnitudes order as (exponent, significand), a pseudo-denormal read as exponent 1.
    const auto key = [](Float80 v, Class c) {
        int e = v.biasedExponent();
        if (e == 0 && (v.significand & kIntegerBit) != 0)
            e = 1;
        return c == Class::Zero ? UInt128{0}
                                : (UInt128(static_cast<unsigned>(e)) << 64) | v.significand;
    };
    const UInt128 kx = key(x, cx), ky = key(y, cy);
    const bool nx = cx != Class::Zero && x.negative();
    const bool ny = cy != Class::Zero && y.negative();
    if (nx != ny)
        return nx ? Order::Less : Order::Greater;
    if (kx == ky)
        return Order::Equal;
    return (kx < ky) != nx ? Order::Less : Order::Greater;
}

Float80 FromInt128(Int128 v, unsigned &flags)
{
    if (v == 0)
        return Float80{};
    const bool negative = v < 0;
    const UInt128 magnitude =
        negative ? UInt128{0} - static_cast<UInt128>(v) : static_cast<UInt128>(v);
    const int shift = LeadingZeros(magnitude);
    return RoundAndPack(negative, 127 - shift, magnitude << shift, flags);
}

namespace {

// |x| rounded to an integer as asked, for a finite nonzero x whose exponent is below 63.
// `whole` is false when the value had a fraction.
std::uint64_t RoundMagnitude(const Unpacked &u, Rounding mode, bool &whole)
{
    std::uint64_t integer = 0;
    std::uint64_t fraction = 0; // the fraction's bits from its top (weight 1/2 first)
    if (u.exponent >= 0) {
        integer = u.significand >> (63 - u.exponent);
        fraction = u.significand << (u.exponent + 1); // exponent below 63
    } else if (u.exponent == -1) {
        fraction = u.significand;
    } else {
        fraction = 1; // below a half and not 0: only that matters below
    }
    whole = fraction == 0;
    bool up = false;
    switch (mode) {
    case Rounding::TowardZero: break;
    case Rounding::NearestEven:
        up = fraction > kIntegerBit || (fraction == kIntegerBit && (integer & 1) != 0);
        break;
    case Rounding::Up: up = !whole && !u.negative; break;
    }
    return integer + (up ? 1 : 0);
}

// The operand of a conversion to an integer: a zero (the integer 0), a finite nonzero value
// (unpacked into u: the x87's integer stores raise no denormal flag), or anything else, which is
// invalid.
enum class IntegerOperand { Zero, Finite, Invalid };

IntegerOperand ReadIntegerOperand(Float80 x, Unpacked &u, unsigned &flags)
{
    const Class c = Classify(x);
    if (c == Class::Zero)
        return IntegerOperand::Zero;
    if (c != Class::Finite) {
        flags |= kInvalid;
        return IntegerOperand::Invalid;
    }
    unsigned ignored = 0;
    u = Unpack(x, ignored);
    return IntegerOperand::Finite;
}

} // namespace

bool ToInt64(Float80 x, Rounding mode, std::int64_t &out, unsigned &flags)
{
    Unpacked u{};
    if (const auto operand = ReadIntegerOperand(x, u, flags); operand != IntegerOperand::Finite) {
        out = 0;
        return operand == IntegerOperand::Zero;
    }
    if (u.exponent >= 63) {
        if (u.exponent == 63 && u.negative && u.significand == kIntegerBit) {
            out = INT64_MIN;
            return true;
        }
        flags |= kInvalid;
        return false;
    }
    bool whole = true;
    const std::uint64_t magnitude = RoundMagnitude(u, mode, whole);
    if (magnitude > (u.negative ? kIntegerBit : kIntegerBit - 1)) {
        flags |= kInvalid;
        return false;
    }
    if (!whole)
        flags |= kInexact;
    out = u.negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                     : static_cast<std::int64_t>(magnitude);
    return true;
}

bool TruncToInt128(Float80 x, Int128 &out, unsigned &flags)
{
    Unpacked u{};
    if (const auto operand = ReadIntegerOperand(x, u, flags); operand != IntegerOperand::Finite) {
        out = 0;
        return operand == IntegerOperand::Zero;
    }
    UInt128 magnitude = 0;
    if (u.exponent >= 127) {
        if (!(u.exponent == 127 && u.negative && u.significand == kIntegerBit)) {
            flags |= kInvalid;
            return false;
        }
        magnitude = kTop128;
    } else if (u.exponent >= 63) {
        magnitude = UInt128{u.significand} << (u.exponent - 63);
    } else if (u.exponent >= 0) {
        magnitude = u.significand >> (63 - u.exponent);
    }
    const UInt128 value = u.negative ? UInt128{0} - magnitude : magnitude;
    out = static_cast<Int128>(value);
    return true;
}

Float80 RoundToIntegral(Float80 x, Rounding mode, unsigned &flags)
{
    const Class c = Classify(x);
    if (c == Class::Unsupported)
        return Invalid(flags);
    if (c == Class::NaN)
        return PropagateNaN(x, c, x, c, flags);
    if (c == Class::Zero || c == Class::Infinite)
        return x;
    const Unpacked u = Unpack(x, flags);
    if (u.exponent >= 63)
        return x;
    bool whole = true;
    const std::uint64_t magnitude = RoundMagnitude(u, mode, whole);
    if (!whole)
        flags |= kInexact;
    if (magnitude == 0)
        return Zero(u.negative);
    const int shift = std::countl_zero(magnitude);
    return Float80::FromBits(u.negative, kBias + 63 - shift, magnitude << shift);
}

} // namespace number
