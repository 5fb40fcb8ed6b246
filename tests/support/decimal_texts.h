#pragma once

// Decimal texts for checking the conversion to 80 bits: random texts over the whole range and
// the exact decimal expansions of the halfway points between two neighbouring 80-bit numbers.
// Shared by the tests and the long oracle run in bench/.

#include "core/number/decimal.h"
#include "core/number/float80.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace decimaltexts {

using U128 = number::UInt128;

// A text of the grammar, kept in the parts that the conversion takes.
struct Text {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    bool point = true;
    std::string exponent; // without the "e"; empty: no exponent part

    std::string Full() const
    {
        std::string s = negative ? "-" : "";
        s += integerDigits;
        if (point)
            s += '.';
        s += fractionDigits;
        if (!exponent.empty())
            s += "e" + exponent;
        return s;
    }

    std::optional<number::Float80> Convert() const
    {
        return number::DecimalToFloat80(negative, integerDigits, fractionDigits, exponent);
    }
};

// Random texts: mostly 1 to 40 digits, now and then hundreds; the point anywhere; leading and
// trailing zeros; exponents spread over the whole range, a third of them aimed at the borders
// (overflow, least normal, denormals, half the least denormal).
class RandomTexts {
public:
    explicit RandomTexts(std::uint64_t seed) : rng_(seed) {}

    Text Next()
    {
        Text t;
        t.negative = Below(2) == 1;
        int digits = 1 + Below(40);
        if (Below(50) == 0)
            digits = 41 + Below(400);
        std::string all;
        const int leadingZeros = Below(8) == 0 ? Below(30) : 0;
        all.append(static_cast<std::size_t>(leadingZeros), '0');
        for (int i = 0; i < digits; ++i)
            all += static_cast<char>('0' + (i == 0 ? 1 + Below(9) : Below(10)));
        if (Below(8) == 0)
            all.append(static_cast<std::size_t>(Below(30)), '0');
        const auto pointAt = static_cast<std::size_t>(Below(static_cast<int>(all.size()) + 1));
        t.integerDigits = all.substr(0, pointAt);
        t.fractionDigits = all.substr(pointAt);
        t.point = !t.fractionDigits.empty() || Below(2) == 0;
        if (!t.point) {
            t.integerDigits = all;
            t.fractionDigits.clear();
        }

        // The decade of the leading digit, then the exponent that puts it there.
        int decade = 0;
        switch (Below(6)) {
        case 0: decade = 4928 + Below(8); break;   // overflow border
        case 1: decade = -4940 + Below(20); break; // least normal and the denormals
        case 2: decade = -4955 + Below(8); break;  // the least denormal and below
        default: decade = -4960 + Below(9900); break;
        }
        const int leadingDecade = static_cast<int>(t.integerDigits.size()) - 1 - leadingZeros;
        const int e = decade - leadingDecade;
        if (e == 0 && Below(4) == 0) {
            t.exponent.clear();
        } else {
            t.exponent.clear();
            if (e < 0)
                t.exponent.push_back('-');
            else if (Below(4) == 0)
                t.exponent.push_back('+');
            if (Below(10) == 0)
                t.exponent.append(static_cast<std::size_t>(1 + Below(5)), '0');
            t.exponent += std::to_string(e < 0 ? -e : e);
        }
        return t;
    }

    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    std::uint64_t Bits() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

// Exact decimal digits of big numbers, base 10^19.
class DecimalDigits {
public:
    explicit DecimalDigits(U128 x)
    {
        do {
            limbs_.push_back(static_cast<std::uint64_t>(x % kBase));
            x /= kBase;
        } while (x != 0);
    }

    void MulSmall(std::uint64_t factor)
    {
        U128 carry = 0;
        for (std::uint64_t &limb : limbs_) {
            const U128 t = static_cast<U128>(limb) * factor + carry;
            limb = static_cast<std::uint64_t>(t % kBase);
            carry = t / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint64_t>(carry % kBase));
            carry /= kBase;
        }
    }

    void MulPow(std::uint64_t base, std::uint64_t chunkFactor, int chunk, int k)
    {
        for (; k >= chunk; k -= chunk)
            MulSmall(chunkFactor);
        for (; k > 0; --k)
            MulSmall(base);
    }
    void MulPow5(int k) { MulPow(5, 7450580596923828125u, 27, k); } // 5^27
    void MulPow2(int k) { MulPow(2, std::uint64_t{1} << 63, 63, k); }

    std::string Text() const
    {
        std::string s = std::to_string(limbs_.back());
        for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string part = std::to_string(limbs_[i]);
            s.append(19 - part.size(), '0');
            s += part;
        }
        return s;
    }

private:
    static constexpr std::uint64_t kBase = 10'000'000'000'000'000'000u;
    std::vector<std::uint64_t> limbs_;
};

// The 80-bit numbers as (biased exponent, significand) without sign.
inline number::Float80 Make(int biased, std::uint64_t significand)
{
    return number::Float80::FromBits(false, biased, significand);
}

inline bool IsLargest(number::Float80 x)
{
    return x.biasedExponent() == 0x7FFE && x.significand == ~std::uint64_t{0};
}

// The next number up from a finite non-negative x (an infinity after the largest).
inline number::Float80 NextUp(number::Float80 x)
{
    const int biased = x.biasedExponent();
    if (biased >= 1 && x.significand == ~std::uint64_t{0})
        return Make(biased + 1, number::Float80::kIntegerBit);
    const std::uint64_t s = x.significand + 1;
    return Make(biased == 0 && s == number::Float80::kIntegerBit ? 1 : biased, s);
}

// The exact decimal digits D and exponent q with D * 10^q the halfway point between x and the
// number above it.
inline Text HalfwayAbove(number::Float80 x)
{
    const auto n = 2 * static_cast<U128>(x.significand) + 1;
    const int f = std::max(x.biasedExponent(), 1) - 16447; // halfway = n * 2^f
    DecimalDigits d(n);
    Text t;
    t.point = false;
    if (f >= 0) {
        d.MulPow2(f);
    } else {
        d.MulPow5(-f);
        t.exponent = std::to_string(f);
    }
    t.integerDigits = d.Text();
    return t;
}

// Adds delta (+1 or -1) to the last digit of a digit string (no leading zero left over).
inline std::string AddToLastDigit(std::string digits, int delta)
{
    std::size_t i = digits.size();
    while (i-- > 0) {
        if (delta > 0 && digits[i] == '9') {
            digits[i] = '0';
        } else if (delta < 0 && digits[i] == '0') {
            digits[i] = '9';
        } else {
            digits[i] = static_cast<char>(digits[i] + delta);
            break;
        }
    }
    if (i == static_cast<std::size_t>(-1))
        digits.insert(digits.begin(), '1');
    if (digits.size() > 1 && digits[0] == '0')
        digits.erase(digits.begin());
    return digits;
}

// A random finite non-negative 80-bit number from every region: denormals, around the least
// normal, ordinary numbers, the top binade and the largest number.
inline number::Float80 RandomFinite(RandomTexts &random)
{
    const std::uint64_t bits = random.Bits();
    switch (random.Below(8)) {
    case 0: return Make(0, bits >> (1 + random.Below(63)));                  // denormal (or zero)
    case 1: return Make(0, (bits >> 1) | number::Float80::kIntegerBit >> 1); // top denormal binade
    case 2: return Make(1 + random.Below(3), bits | number::Float80::kIntegerBit);
    case 3: return Make(0x7FFE - random.Below(3), bits | number::Float80::kIntegerBit);
    case 4: return Make(0x7FFE, ~std::uint64_t{0} - static_cast<std::uint64_t>(random.Below(3)));
    default: return Make(1 + random.Below(0x7FFE), bits | number::Float80::kIntegerBit);
    }
}

} // namespace decimaltexts
