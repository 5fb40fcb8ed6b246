/*
 * Puts checked 80-bit arithmetic on top of the f80 routines and converts numbers from and to text.
 * An arithmetic operation starts with a cleared flag word, lets the f80 routine fill it, and
 * passes result and flags through one check that either returns the result or throws FloatFault.
 * No flags survive from one call to the next, so a fault belongs to the operation that throws it.
 * Text that is not a number is no fault: the parser answers it with an empty optional.
 */
#include "core/extended.h"

#include "core/decimal.h"
#include "core/sine.h"

namespace core {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Fault(FloatFault::Kind kind) { throw FloatFault(kind); }

// Raises the fault that an x87 unit with all exceptions unmasked but underflow, denormal and
// precision would raise for an operation that raised `flags`.
Extended Checked(Extended r, unsigned flags)
{
    // The order decides which fault is reported when several flags are set: invalid wins over zero
    // divide, and that over overflow. Other flags are dropped and the result passes as it is.
    if ((flags & f80::kInvalid) != 0)
        Fault(FloatFault::Kind::Invalid);
    if ((flags & f80::kZeroDivide) != 0)
        Fault(FloatFault::Kind::ZeroDivide);
    if ((flags & f80::kOverflow) != 0)
        Fault(FloatFault::Kind::Overflow);
    return r;
}

constexpr Extended kTwoTo63 =
    Extended::FromBits(false, Extended::kBias + 63, Extended::kIntegerBit);

} // namespace

std::optional<Extended> TextToFloat(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Only leading blanks are skipped; a trailing one is left over at the end and rejects the
    // text.
    while (i < n && text[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Rejects empty or blank text and a lone sign, which the digit scans below would otherwise
    // accept as a zero.
    if (i == n)
        return std::nullopt;

    const bool negative = text[start] == '-';
    const std::size_t integerStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::string_view integerDigits = text.substr(integerStart, i - integerStart);
    std::string_view fractionDigits;
    if (i < n && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
        fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    std::string_view exponent;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t exponentStart = ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        // An exponent letter needs at least one digit after it, so "1e" and "1e+" are rejected
        // although the mantissa may be empty.
        if (i == digits)
            return std::nullopt;
        // Keeps the exponent's sign: "2.5e-3" is passed on as "2", "5" and "-3".
        exponent = text.substr(exponentStart, i - exponentStart);
    }
    if (i != n)
        return std::nullopt;

    // The mantissa may hold no digit at all ("", ".", "-.", "e5"): that is a zero with its sign,
    // as the conversion gives it. A value beyond the 80-bit range gives nothing.
    return DecimalToFloat80(negative, integerDigits, fractionDigits, exponent);
}

Extended Add(Extended x, Extended y)
{
    unsigned flags = 0;
    const Extended r = f80::Add(x, y, flags);
    return Checked(r, flags);
}

Extended Sub(Extended x, Extended y)
{
    unsigned flags = 0;
    const Extended r = f80::Sub(x, y, flags);
    return Checked(r, flags);
}

Extended Mul(Extended x, Extended y)
{
    unsigned flags = 0;
    const Extended r = f80::Mul(x, y, flags);
    return Checked(r, flags);
}

Extended Div(Extended x, Extended y)
{
    unsigned flags = 0;
    const Extended r = f80::Div(x, y, flags);
    return Checked(r, flags);
}

std::int64_t Trunc(Extended x)
{
    std::int64_t r = 0;
    unsigned flags = 0;
    if (!f80::ToInt64(x, f80::Rounding::TowardZero, r, flags))
        Fault(FloatFault::Kind::Invalid);
    return r;
}

std::int64_t Round(Extended x)
{
    std::int64_t r = 0;
    unsigned flags = 0;
    if (!f80::ToInt64(x, f80::Rounding::NearestEven, r, flags))
        Fault(FloatFault::Kind::Invalid);
    return r;
}

Extended FromInt128(Int128 v)
{
    // The flags can be ignored: a 128-bit integer lies far inside the 80-bit range, so at worst
    // the value is rounded to 64 significant bits.
    unsigned flags = 0;
    return f80::FromInt128(v, flags);
}

Int128 TruncToInt128(Extended x)
{
    Int128 r = 0;
    unsigned flags = 0;
    if (!f80::TruncToInt128(x, r, flags))
        Fault(FloatFault::Kind::Invalid);
    return r;
}

Extended Ceil(Extended x)
{
    unsigned flags = 0;
    const Extended r = f80::RoundToIntegral(x, f80::Rounding::Up, flags);
    return Checked(r, flags);
}

Extended Sine(Extended x)
{
    // Must precede the magnitude test, which would turn an infinity into 0 instead of a fault.
    if (!f80::IsFinite(x))
        Fault(FloatFault::Kind::Invalid);
    if (f80::Abs(x) >= kTwoTo63)
        return Extended{};
    return SineFloat80(x);
}

std::string WholeNumberToText(std::int64_t x, std::string_view decimalSeparator)
{
    constexpr std::int64_t kPlainLimit = 1'000'000'000'000'000; // 10^15
    if (x > -kPlainLimit && x < kPlainLimit)
        return std::to_string(x);

    // Negating in unsigned arithmetic also handles -2^63, whose magnitude does not fit in int64_t.
    const std::uint64_t magnitude =
        x < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    std::string digits = std::to_string(magnitude); // 16 to 19 digits
    int exponent = static_cast<int>(digits.size()) - 1;

    // 15 significant digits, rounded half up.
    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
        // Carries through trailing nines. If all 15 are nines, a leading 1 is put in front and the
        // exponent grows: 9999999999999995 becomes 1E16.
        int j = 14;
        while (j >= 0 && digits[static_cast<std::size_t>(j)] == '9')
            digits[static_cast<std::size_t>(j--)] = '0';
        if (j >= 0) {
            ++digits[static_cast<std::size_t>(j)];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    // Drops trailing zeros but keeps the first digit: with a comma as separator, 1234500000000000
    // gives "1,2345E15", and 10^15 gives "1E15" without a separator.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = x < 0 ? "-" : "";
    text += digits[0];
    if (digits.size() > 1) {
        text += decimalSeparator;
        text.append(digits, 1);
    }
    text += 'E';
    text += std::to_string(exponent);
    return text;
}

} // namespace core
