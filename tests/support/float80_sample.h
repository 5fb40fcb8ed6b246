#pragma once

// Random 80-bit operands drawn from every class of the format, for the comparisons against the
// x87 unit: normals over the whole range and near 1, denormals, zeros, infinities, quiet and
// signalling NaNs, values near overflow and near underflow, significands with few bits (whose
// sums and products fall exactly halfway between two numbers) and second operands a few units
// in the last place from the first.

#include "core/number/float80.h"

#include <cstdint>

namespace testing_support {

// The exponent field of infinities and NaNs, and the largest of finite numbers.
inline constexpr int kInfiniteExponent = number::Float80::kExponentMask;
inline constexpr int kMaxFiniteExponent = number::Float80::kMaxFiniteExponent;

class Float80Sampler {
public:
    explicit Float80Sampler(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}

    std::uint64_t Next()
    {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }

    // A significand with the integer bit set: random, or random in its top bits only.
    std::uint64_t Significand()
    {
        std::uint64_t s = Next();
        if (Below(3) == 0) {
            const unsigned kept = 1 + Below(64);
            s = kept == 64 ? s : s & ~(~std::uint64_t{0} >> kept);
        }
        if (Below(16) == 0)
            s = Below(2) == 0 ? 0 : ~std::uint64_t{0}; // all ones, or the integer bit alone
        return s | number::Float80::kIntegerBit;
    }

    // One operand of any canonical class.
    number::Float80 Operand()
    {
        const bool negative = Below(2) == 0;
        switch (Below(20)) {
        case 0: return number::Float80::FromBits(negative, 0, 0);
        case 1:
        case 2: { // denormal
            std::uint64_t s = Significand() >> (1 + Below(63));
            if (s == 0)
                s = 1;
            return number::Float80::FromBits(negative, 0, s);
        }
        case 3:
            return number::Float80::FromBits(negative, kInfiniteExponent,
                                             number::Float80::kIntegerBit);
        case 4: { // NaN, quiet or signalling
            std::uint64_t s = Next() | number::Float80::kIntegerBit;
            if (Below(2) == 0)
                s &= ~(std::uint64_t{1} << 62);
            if ((s << 1) == 0)
                s |= 1;
            if (Below(4) == 0)
                s = 0xC000000000000000u | Below(4);
            return number::Float80::FromBits(negative, kInfiniteExponent, s);
        }
        case 5:
        case 6: // near overflow
            return number::Float80::FromBits(
                negative, kMaxFiniteExponent - static_cast<int>(Below(70)), Significand());
        case 7:
        case 8: // near underflow
            return number::Float80::FromBits(negative, 1 + static_cast<int>(Below(70)),
                                             Significand());
        case 9:
        case 10:
        case 11:
        case 12: // near 1
            return number::Float80::FromBits(negative, 0x3FFF - 70 + static_cast<int>(Below(141)),
                                             Significand());
        default: // anywhere
            return number::Float80::FromBits(
                negative, 1 + static_cast<int>(Below(static_cast<unsigned>(kMaxFiniteExponent))),
                Significand());
        }
    }

    // A second operand: independent, or close to the first (a few units in the last place away,
    // a few binades away, or its negation).
    number::Float80 Partner(number::Float80 x)
    {
        switch (Below(8)) {
        case 0: { // a few ulps apart, same exponent
            number::Float80 y = x;
            const std::uint64_t delta = Below(8);
            y.significand = Below(2) == 0 ? y.significand + delta : y.significand - delta;
            if (x.biasedExponent() != 0 && x.biasedExponent() != kInfiniteExponent)
                y.significand |= number::Float80::kIntegerBit;
            if (x.biasedExponent() == 0)
                y.significand &= ~number::Float80::kIntegerBit;
            if (Below(2) == 0)
                y.signExponent ^= number::Float80::kSignBit;
            return Canonical(y);
        }
        case 1: { // a few binades away, for sums near a tie or with much cancellation
            const int e = x.biasedExponent() + static_cast<int>(Below(140)) - 70;
            if (e < 1 || e > kMaxFiniteExponent)
                return Operand();
            return number::Float80::FromBits(Below(2) == 0, e, Significand());
        }
        case 2:
            return number::Float80{x.significand, static_cast<std::uint16_t>(
                                                      x.signExponent ^ number::Float80::kSignBit)};
        default: return Operand();
        }
    }

    // One operand of the encodings the format leaves undefined: unnormals, pseudo-denormals,
    // pseudo-infinities and pseudo-NaNs.
    number::Float80 Noncanonical()
    {
        const bool negative = Below(2) == 0;
        const std::uint64_t s = Next() & ~number::Float80::kIntegerBit;
        switch (Below(4)) {
        case 0:
            return number::Float80::FromBits(
                negative, 1 + static_cast<int>(Below(static_cast<unsigned>(kMaxFiniteExponent))),
                s);
        case 1: return number::Float80::FromBits(negative, 0, s | number::Float80::kIntegerBit);
        case 2: return number::Float80::FromBits(negative, kInfiniteExponent, 0);
        default: return number::Float80::FromBits(negative, kInfiniteExponent, s | 1);
        }
    }

private:
    // y with a valid encoding for its exponent (a NaN stays a NaN, an infinity may become one).
    static number::Float80 Canonical(number::Float80 y)
    {
        if (y.biasedExponent() == kInfiniteExponent)
            y.significand |= number::Float80::kIntegerBit;
        return y;
    }

    std::uint64_t state_;
};

} // namespace testing_support
