#include "core/number/decimal.h"

#include "core/number/primitives.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// How the value D * 10^q (D the significant digits as an integer) becomes an 80-bit number:
// - Fast path: D below 10^19 and |q| <= 27. Then 5^|q| fits 64 bits, D * 5^q or D * 2^s / 5^-q is
//   computed exactly in 128 bits (quotient and remainder), and the result is rounded from that.
// - Otherwise the exact method: D and 5^|q| as big integers; a candidate from their leading bits
//   (exact for q >= 0, within a few units in the last place for q < 0); then the exact value is
//   compared with the halfway points next to the candidate, moving the candidate until the value
//   lies between the halfway points on either side of it (a tie goes to the even significand).
// Digits past the 11520th significant one are replaced by a single 1: no halfway point between
// two 80-bit numbers (nor the overflow threshold) has more than 11515 significant digits, so a
// value between two such truncations rounds like any other value between them.

namespace number {
namespace {

using Limb = std::uint64_t;

constexpr std::size_t kMaxSignificantDigits = 11520;
constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000; // saturation of the exponent text
constexpr std::int64_t kLargestDecade = 4932;   // 10^4933 is beyond the largest finite number
constexpr std::int64_t kSmallestDecade = -4951; // below 10^-4951 is below half the least denormal
constexpr int kMaxBiased = Float80::kMaxFiniteExponent;
constexpr int kHalfwayScale = 16447; // a halfway point is (2 s + 1) * 2^(max(biased, 1) - 16447)

constexpr Limb kPow10[20] = {1ULL,
                             10ULL,
                             100ULL,
                             1000ULL,
                             10000ULL,
                             100000ULL,
                             1000000ULL,
                             10000000ULL,
                             100000000ULL,
                             1000000000ULL,
                             10000000000ULL,
                             100000000000ULL,
                             1000000000000ULL,
                             10000000000000ULL,
                             100000000000000ULL,
                             1000000000000000ULL,
                             10000000000000000ULL,
                             100000000000000000ULL,
                             1000000000000000000ULL,
                             10000000000000000000ULL};

constexpr Limb Pow5(int k)
{
    Limb p = 1;
    for (int i = 0; i < k; ++i)
        p *= 5;
    return p;
}
constexpr int kMaxSmallPow5 = 27; // 5^27 < 2^63
constexpr Limb kPow5Max = Pow5(kMaxSmallPow5);

int Width(Limb x) { return static_cast<int>(std::bit_width(x)); }

using primitives::BitLength;

// A finite, non-negative 80-bit number during the search.
struct Candidate {
    int biased = 0;
    Limb significand = 0;
};

// Rounds (m + f) * 2^e2 to nearest, ties to even, where 0 < f < 1 if sticky and f = 0 otherwise;
// m is not 0. Nothing when the result is beyond the finite range.
std::optional<Candidate> Round(UInt128 m, std::int64_t e2, bool sticky)
{
    const int length = BitLength(m);
    const std::int64_t biased = length - 1 + e2 + Float80::kBias;
    const std::int64_t keep = biased >= 1 ? 64 : 63 + biased; // significand bits of the result
    if (keep < 0)
        return Candidate{}; // below half the least denormal
    UInt128 significand = 0;
    if (length <= keep) {
        significand = m << (keep - length);
    } else {
        const auto drop = static_cast<int>(length - keep); // 1..128
        significand = drop >= 128 ? 0 : m >> drop;
        const UInt128 half = UInt128{1} << (drop - 1);
        const bool above = (m & half) != 0;
        const bool rest = (m & (half - 1)) != 0 || sticky;
        if (above && (rest || (significand & 1) != 0))
            ++significand;
    }
    std::int64_t exponent = biased;
    if (biased >= 1) {
        if ((significand >> 64) != 0) { // rounded up to the next binade
            significand >>= 1;
            ++exponent;
        }
        if (exponent > kMaxBiased)
            return std::nullopt;
    } else {
        exponent = (significand >> 63) != 0 ? 1 : 0; // a denormal may round up to the least normal
    }
    return Candidate{static_cast<int>(exponent), static_cast<Limb>(significand)};
}

// Unsigned big integer, 64-bit limbs, least significant first, no leading zero limb.
class Big {
public:
    std::vector<Limb> limbs;

    bool IsZero() const { return limbs.empty(); }

    std::int64_t BitLength() const
    {
        if (limbs.empty())
            return 0;
        return 64 * static_cast<std::int64_t>(limbs.size() - 1) + Width(limbs.back());
    }

    // this = this * factor + addend
    void MulAdd(Limb factor, Limb addend)
    {
        Limb carry = addend;
        for (Limb &limb : limbs) {
            const UInt128 t = static_cast<UInt128>(limb) * factor + carry;
            limb = static_cast<Limb>(t);
            carry = static_cast<Limb>(t >> 64);
        }
        if (carry != 0)
            limbs.push_back(carry);
        Trim();
    }

    void MulPow5(std::int64_t k)
    {
        for (; k >= kMaxSmallPow5; k -= kMaxSmallPow5)
            MulAdd(kPow5Max, 0);
        MulAdd(Pow5(static_cast<int>(k)), 0);
    }

    // 64 bits starting at bit position pos.
    Limb BitsAt(std::int64_t pos) const
    {
        const auto index = static_cast<std::size_t>(pos / 64);
        const int offset = static_cast<int>(pos % 64);
        Limb bits = index < limbs.size() ? limbs[index] >> offset : 0;
        if (offset != 0 && index + 1 < limbs.size())
            bits |= limbs[index + 1] << (64 - offset);
        return bits;
    }

    // Whether any bit below position pos is set.
    bool AnyBitBelow(std::int64_t pos) const
    {
        const auto index = static_cast<std::size_t>(pos / 64);
        const int offset = static_cast<int>(pos % 64);
        for (std::size_t i = 0; i < index && i < limbs.size(); ++i)
            if (limbs[i] != 0)
                return true;
        return offset != 0 && index < limbs.size() &&
               (limbs[index] & ((Limb{1} << offset) - 1)) != 0;
    }

    void Trim()
    {
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
    }
};

Big FromWide(UInt128 x)
{
    Big b;
    b.limbs = {static_cast<Limb>(x), static_cast<Limb>(x >> 64)};
    b.Trim();
    return b;
}

Big BigPow5(std::int64_t k)
{
    Big p = FromWide(1);
    p.MulPow5(k);
    return p;
}

Big ShiftLeft(const Big &a, std::int64_t bits)
{
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int offset = static_cast<int>(bits % 64);
    Big r;
    r.limbs.assign(a.limbs.size() + whole + 1, 0);
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        r.limbs[i + whole] |= a.limbs[i] << offset;
        if (offset != 0)
            r.limbs[i + whole + 1] = a.limbs[i] >> (64 - offset);
    }
    r.Trim();
    return r;
}

Big MulWide(const Big &a, UInt128 n)
{
    const Limb parts[2] = {static_cast<Limb>(n), static_cast<Limb>(n >> 64)};
    Big r;
    r.limbs.assign(a.limbs.size() + 2, 0);
    for (std::size_t j = 0; j < 2; ++j) {
        Limb carry = 0;
        for (std::size_t i = 0; i < a.limbs.size(); ++i) {
            const UInt128 t = static_cast<UInt128>(a.limbs[i]) * parts[j] + r.limbs[i + j] + carry;
            r.limbs[i + j] = static_cast<Limb>(t);
            carry = static_cast<Limb>(t >> 64);
        }
        r.limbs[a.limbs.size() + j] += carry;
    }
    r.Trim();
    return r;
}

int Compare(const Big &a, const Big &b)
{
    if (a.limbs.size() != b.limbs.size())
        return a.limbs.size() < b.limbs.size() ? -1 : 1;
    for (std::size_t i = a.limbs.size(); i-- > 0;)
        if (a.limbs[i] != b.limbs[i])
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
    return 0;
}

// Compares a * 2^sa with b * 2^sb; a and b are not 0.
int CompareShifted(const Big &a, std::int64_t sa, const Big &b, std::int64_t sb)
{
    const std::int64_t common = std::min(sa, sb);
    sa -= common;
    sb -= common;
    const std::int64_t la = a.BitLength() + sa;
    const std::int64_t lb = b.BitLength() + sb;
    if (la != lb)
        return la < lb ? -1 : 1;
    return sa > 0 ? Compare(ShiftLeft(a, sa), b) : Compare(a, ShiftLeft(b, sb));
}

// The leading 128 bits of a (not 0): a = (m + f) * 2^e with the top bit of m set, 0 <= f < 1,
// sticky when f is not 0.
struct Leading {
    UInt128 m = 0;
    std::int64_t e = 0;
    bool sticky = false;
};

Leading LeadingBits(const Big &a)
{
    const std::int64_t length = a.BitLength();
    if (length <= 128) {
        const UInt128 whole = static_cast<UInt128>(a.BitsAt(0)) | static_cast<UInt128>(a.BitsAt(64))
                                                                      << 64;
        return {whole << (128 - length), length - 128, false};
    }
    const std::int64_t low = length - 128;
    return {static_cast<UInt128>(a.BitsAt(low)) | static_cast<UInt128>(a.BitsAt(low + 64)) << 64,
            low, a.AnyBitBelow(low)};
}

bool IsZero(Candidate c) { return c.biased == 0 && c.significand == 0; }
bool IsLargest(Candidate c) { return c.biased == kMaxBiased && c.significand == ~Limb{0}; }

// The next 80-bit number upwards; c is not the largest finite one.
Candidate Next(Candidate c)
{
    if (c.biased >= 1 && c.significand == ~Limb{0})
        return {c.biased + 1, Float80::kIntegerBit};
    ++c.significand;
    if (c.biased == 0 && c.significand == Float80::kIntegerBit)
        c.biased = 1;
    return c;
}

// The next 80-bit number downwards; c is not 0.
Candidate Previous(Candidate c)
{
    if (c.biased >= 1 && c.significand == Float80::kIntegerBit)
        return c.biased == 1 ? Candidate{0, Float80::kIntegerBit - 1}
                             : Candidate{c.biased - 1, ~Limb{0}};
    --c.significand;
    return c;
}

// The exact value D * 10^q, ready to be compared with numbers N * 2^f.
class ExactValue {
public:
    ExactValue(Big digits, std::int64_t q) : q_(q)
    {
        if (q >= 0) {
            scaled_ = std::move(digits);
            scaled_.MulPow5(q); // value = scaled * 2^q
        } else {
            scaled_ = std::move(digits);
            pow5_ = BigPow5(-q); // value = scaled * 2^q / pow5
        }
    }

    // The value rounded from its leading bits: exact for q >= 0, a few units in the last place
    // away at most otherwise. Nothing when that estimate lies beyond the finite range.
    std::optional<Candidate> Estimate() const
    {
        const Leading d = LeadingBits(scaled_);
        if (q_ >= 0)
            return Round(d.m, d.e + q_, d.sticky);
        const Leading p = LeadingBits(pow5_);
        const auto divisor = static_cast<Limb>(p.m >> 64); // the top 64 bits, top bit set
        const UInt128 quotient = d.m / divisor;
        const bool remainder = d.m % divisor != 0;
        return Round(quotient, d.e - (p.e + 64) + q_, remainder || d.sticky);
    }

    // Sign of value - n * 2^f.
    int CompareWith(UInt128 n, std::int64_t f) const
    {
        if (q_ >= 0)
            return CompareShifted(scaled_, q_, FromWide(n), f);
        return CompareShifted(scaled_, 0, MulWide(pow5_, n), f - q_);
    }

    // Sign of value - (the halfway point between c and the next number up).
    int CompareWithHalfwayAbove(Candidate c) const
    {
        return CompareWith(2 * static_cast<UInt128>(c.significand) + 1,
                           std::max(c.biased, 1) - kHalfwayScale);
    }

private:
    std::int64_t q_;
    Big scaled_;
    Big pow5_;
};

std::optional<Candidate> NearestTo(const ExactValue &value)
{
    const std::optional<Candidate> estimate = value.Estimate();
    Candidate c = estimate ? *estimate : Candidate{kMaxBiased, ~Limb{0}};
    for (;;) {
        const int above = value.CompareWithHalfwayAbove(c);
        if (above > 0) {
            if (IsLargest(c))
                return std::nullopt; // beyond the halfway point to infinity
            c = Next(c);
            continue;
        }
        if (above == 0) {
            if ((c.significand & 1) == 0)
                return c;
            if (IsLargest(c))
                return std::nullopt;
            return Next(c);
        }
        if (IsZero(c))
            return c;
        const Candidate below = Previous(c);
        const int aboveBelow = value.CompareWithHalfwayAbove(below);
        if (aboveBelow > 0)
            return c;
        if (aboveBelow == 0)
            return (c.significand & 1) == 0 ? c : below;
        c = below;
    }
}

std::int64_t ParseExponent(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value >= kExponentLimit) {
            value = kExponentLimit; // further digits only make it larger
            break;
        }
    }
    return negative ? -value : value;
}

} // namespace

std::optional<Float80> DecimalToFloat80(bool negative, std::string_view integerDigits,
                                        std::string_view fractionDigits, std::string_view exponent)
{
    const std::size_t total = integerDigits.size() + fractionDigits.size();
    const auto digitAt = [&](std::size_t i) -> Limb {
        const char c =
            i < integerDigits.size() ? integerDigits[i] : fractionDigits[i - integerDigits.size()];
        return static_cast<Limb>(c - '0');
    };
    const Float80 zero = Float80::FromBits(negative, 0, 0);

    std::size_t first = 0;
    while (first < total && digitAt(first) == 0)
        ++first;
    if (first == total)
        return zero;
    std::size_t last = total - 1;
    while (digitAt(last) == 0)
        --last;

    // The leading significant digit stands for 10^decade.
    const std::int64_t decade = static_cast<std::int64_t>(integerDigits.size()) - 1 -
                                static_cast<std::int64_t>(first) + ParseExponent(exponent);
    if (decade > kLargestDecade)
        return std::nullopt;
    if (decade < kSmallestDecade)
        return zero;

    std::size_t count = last - first + 1;
    const bool truncated = count > kMaxSignificantDigits;
    if (truncated)
        count = kMaxSignificantDigits;
    // value = D * 10^q, D the first `count` significant digits (and a final 1 when truncated).
    const std::int64_t q = decade + 1 - static_cast<std::int64_t>(count) - (truncated ? 1 : 0);

    std::optional<Candidate> result;
    if (!truncated && count <= 19 && q >= -kMaxSmallPow5 && q <= kMaxSmallPow5) {
        Limb d = 0;
        for (std::size_t i = first; i <= last; ++i)
            d = d * 10 + digitAt(i);
        if (q >= 0) {
            result = Round(static_cast<UInt128>(d) * Pow5(static_cast<int>(q)), q, false);
        } else {
            const int shift = 64 + std::countl_zero(d); // d * 2^shift has its top bit at 127
            const UInt128 n = static_cast<UInt128>(d) << shift;
            const Limb divisor = Pow5(static_cast<int>(-q));
            result = Round(n / divisor, q - shift, n % divisor != 0);
        }
    } else {
        Big d;
        d.limbs.reserve(count / 19 + 2);
        for (std::size_t i = first, end = first + count; i < end;) {
            const std::size_t chunk = std::min<std::size_t>(19, end - i);
            Limb part = 0;
            for (std::size_t j = 0; j < chunk; ++j)
                part = part * 10 + digitAt(i + j);
            d.MulAdd(kPow10[chunk], part);
            i += chunk;
        }
        if (truncated)
            d.MulAdd(10, 1);
        result = NearestTo(ExactValue(std::move(d), q));
    }
    if (!result)
        return std::nullopt;
    return Float80::FromBits(negative, result->biased, result->significand);
}

} // namespace number
