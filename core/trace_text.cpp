/*
 * Writes numbers and point descriptions for the trace. TraceNumber splits the 80-bit value into an
 * integer significand and a power of two, then uses whole-number arithmetic of unlimited size to
 * get four decimal digits, so no floating-point rounding enters before the single decimal one.
 * Scaled forms the fraction, Divide gives its quotient and rounding bit, and the decimal exponent
 * is adjusted until the quotient has four digits. TracePointText puts the results into the
 * described wording and appends the point's kinds.
 */
#include "core/trace_text.h"

#include "core/commands.h"
#include "core/forms.h"

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace core {
namespace {

// A natural number of any size, 32 bits a word, least significant first, no leading zero words.
class Natural {
public:
    // Zero is stored as an empty vector, which Compare and ShiftLeft rely on.
    explicit Natural(std::uint64_t v)
    {
        for (; v != 0; v >>= 32)
            words_.push_back(static_cast<std::uint32_t>(v));
    }

    void MultiplyBy(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &w : words_) {
            // This cannot overflow: the largest product plus the largest carry is (2^32 - 1) *
            // 2^32, so the next carry also fits in 32 bits.
            const std::uint64_t product = std::uint64_t{w} * factor + carry;
            w = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            words_.push_back(static_cast<std::uint32_t>(carry));
        // A factor of 0, which Divide can pass, leaves only zero words to remove.
        Trim();
    }

    void MultiplyByPowerOf10(int n)
    {
        // 10^9 is the largest power of ten that fits in a word; n = 16 multiplies by 10^9 and then
        // by 10^7.
        for (; n >= 9; n -= 9)
            MultiplyBy(1'000'000'000u);
        std::uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 10;
        MultiplyBy(rest);
    }

    void ShiftLeft(int bits)
    {
        // Zero must stay empty, or the insertion below would give it leading zero words.
        if (words_.empty() || bits <= 0)
            return;
        const auto wordShift = static_cast<std::size_t>(bits / 32);
        const int bitShift = bits % 32;
        // With no odd bits the loop would shift a 32-bit word by 32, which is undefined.
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t &w : words_) {
                const std::uint32_t next = w >> (32 - bitShift);
                w = (w << bitShift) | carry;
                carry = next;
            }
            if (carry != 0)
                words_.push_back(carry);
        }
        words_.insert(words_.begin(), wordShift, 0u);
    }

    // this - other, for other <= this.
    void Subtract(const Natural &other)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            // Signed 64-bit arithmetic lets the difference go negative, which marks a borrow of
            // 2^32 from the next word. If other were larger, the last borrow would be lost.
            std::int64_t d = std::int64_t{words_[i]} - borrow -
                             (i < other.words_.size() ? std::int64_t{other.words_[i]} : 0);
            borrow = d < 0 ? 1 : 0;
            if (d < 0)
                d += std::int64_t{1} << 32;
            words_[i] = static_cast<std::uint32_t>(d);
        }
        Trim();
    }

    friend int Compare(const Natural &x, const Natural &y)
    {
        // Comparing lengths first is valid only because neither number has leading zero words.
        if (x.words_.size() != y.words_.size())
            return x.words_.size() < y.words_.size() ? -1 : 1;
        for (std::size_t i = x.words_.size(); i-- > 0;)
            if (x.words_[i] != y.words_[i])
                return x.words_[i] < y.words_[i] ? -1 : 1;
        return 0;
    }

private:
    void Trim()
    {
        while (!words_.empty() && words_.back() == 0)
            words_.pop_back();
    }

    std::vector<std::uint32_t> words_;
};

// floor(n / d) for a quotient below 2^20, and whether the remainder is at least half of d.
struct Quotient {
    std::uint32_t q = 0;
    bool halfOrMore = false;
};

Quotient Divide(const Natural &n, const Natural &d)
{
    // Bisection keeps d * lo <= n < d * hi and ends after 20 halvings. A quotient of 2^20 or more
    // would come out as 2^20 - 1, still too large for TraceNumber's range test.
    std::uint32_t lo = 0, hi = 1u << 20; // q in [lo, hi)
    while (hi - lo > 1) {
        const std::uint32_t middle = lo + (hi - lo) / 2;
        Natural product = d;
        product.MultiplyBy(middle);
        if (Compare(product, n) <= 0)
            lo = middle;
        else
            hi = middle;
    }
    Natural remainder = n;
    Natural product = d;
    product.MultiplyBy(lo);
    remainder.Subtract(product);
    // Doubling the remainder avoids halving an odd d: 7 / 2 gives 3 with remainder 1, and 2 >= 2
    // sets halfOrMore.
    remainder.ShiftLeft(1);
    return {lo, Compare(remainder, d) >= 0};
}

// significand * 2^exponent / 10^(decimal - 3), for a positive significand.
Quotient Scaled(std::uint64_t significand, int exponent, int decimal)
{
    // Negative powers go to the other side of the fraction, so both numbers stay whole. For 0.75
    // and decimal -1 the fraction is 0.75 * 10^4, giving 7500.
    Natural n(significand), d(1);
    if (exponent >= 0)
        n.ShiftLeft(exponent);
    else
        d.ShiftLeft(-exponent);
    if (decimal - 3 >= 0)
        d.MultiplyByPowerOf10(decimal - 3);
    else
        n.MultiplyByPowerOf10(3 - decimal);
    return Divide(n, d);
}

std::string StripTrailingZeros(std::string digits)
{
    // An all-zero string becomes empty, which tells the callers to leave out the full stop.
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

} // namespace

std::string TraceNumber(Float80 x)
{
    if (IsNaN(x))
        return "NAN";
    if (IsInfinite(x))
        return x.negative() ? "-INF" : "INF";
    // Zero has to leave here: its quotient would stay 0 and the correcting loop below would never
    // end.
    if (x.significand == 0)
        return "0";
    const int biased = x.biasedExponent();
    // A biased exponent of 0 has the same scale as 1. The 63 makes the significand an integer
    // instead of a number with 63 fraction bits.
    const int exponent = (biased == 0 ? 1 : biased) - Float80::kBias - 63;
    const std::uint64_t significand = x.significand;

    // The decimal exponent of x, estimated from its binary one (78913 / 2^18 is just below
    // log10 2), then corrected so that the 4 digits lie in [1000, 10000).
    const int binary = static_cast<int>(std::bit_width(significand)) - 1 + exponent;
    // The shift rounds down for negative values too, where a division would round towards zero.
    // For 12, binary is 3 and the estimate 0; the quotient 12000 is too large, so decimal becomes
    // 1 and the quotient 1200.
    int decimal = (binary * 78913) >> 18;
    Quotient scaled = Scaled(significand, exponent, decimal);
    while (scaled.q >= 10000 || scaled.q < 1000) {
        decimal += scaled.q >= 10000 ? 1 : -1;
        scaled = Scaled(significand, exponent, decimal);
    }
    std::uint32_t digitsValue = scaled.q + (scaled.halfOrMore ? 1u : 0u);
    // Rounding up can add a fifth digit: 99.996 gives 9999 and a half or more, so 10000, which
    // becomes 1000 with decimal 2 and prints as "100".
    if (digitsValue == 10000) {
        digitsValue = 1000;
        ++decimal;
    }
    const std::string digits = std::to_string(digitsValue);

    std::string text = x.negative() ? "-" : "";
    // Tested after the rounding, so 999950 has already become decimal 6 and is written "1E6".
    if (decimal >= -4 && decimal <= 5) {
        if (decimal >= 3) {
            // These zeros hold integer places and must stay: 123456 becomes 1235 and then
            // "123500".
            text += digits + std::string(static_cast<std::size_t>(decimal - 3), '0');
        } else if (decimal >= 0) {
            const auto whole = static_cast<std::size_t>(decimal + 1);
            text += digits.substr(0, whole);
            const std::string fraction = StripTrailingZeros(digits.substr(whole));
            if (!fraction.empty())
                text += "." + fraction;
        } else {
            // For 0.00123 decimal is -3, so two zeros come before "123".
            text += "0." + std::string(static_cast<std::size_t>(-decimal - 1), '0') +
                    StripTrailingZeros(digits);
        }
        return text;
    }
    text += digits[0];
    const std::string rest = StripTrailingZeros(digits.substr(1));
    if (!rest.empty())
        text += "." + rest;
    return text + "E" + std::to_string(decimal);
}

std::string TracePointText(const TracePoint &point, std::size_t graphNumber, Color color)
{
    const TraceDescription &words = TracePointWords;
    const std::string values[] = {std::to_string(graphNumber), ColorName(color),
                                  TraceNumber(point.t), TraceNumber(point.y)};
    std::string text = Filled(words.point, values);
    // The row order is the order of the words in the text. Kinds are bits that can combine, so the
    // loop tests each row instead of stopping at the first match.
    const std::pair<unsigned, std::string_view> kinds[] = {
        {point_kind::Start, words.start},       {point_kind::End, words.end},
        {point_kind::Maximum, words.maximum},   {point_kind::Minimum, words.minimum},
        {point_kind::Crossing, words.crossing},
    };
    for (const auto &[kind, word] : kinds)
        if ((point.kinds & kind) != 0) {
            text += words.kindSeparator;
            text += word;
        }
    return text;
}

} // namespace core
