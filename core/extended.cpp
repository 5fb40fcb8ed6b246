#include "core/extended.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace core {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The "C" locale, so that a user's locale never changes what a number means.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

[[noreturn]] void Fault(FloatFault::Kind kind) { throw FloatFault(kind); }

// Raises the fault that an x87 unit with all exceptions unmasked but underflow, denormal and
// precision would raise for an operation on x and y that gave r.
Extended Checked(Extended r, Extended x, Extended y)
{
    if (std::isnan(r)) {
        if (!std::isnan(x) && !std::isnan(y))
            Fault(FloatFault::Kind::Invalid);
    } else if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) {
        Fault(FloatFault::Kind::Overflow);
    }
    return r;
}

// 2^63 and -(2^63 + 1) are exact in 80 bits; a truncated value fits int64 strictly between them.
constexpr Extended kTwoTo63 = 9223372036854775808.0L;
constexpr Extended kBelowInt64Min = -9223372036854775809.0L;

} // namespace

std::optional<Extended> TextToFloat(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i == n)
        return std::nullopt;

    const std::size_t mantissaStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    const std::size_t mantissaEnd = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        if (i == digits)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    // The mantissa may hold no digit at all ("", ".", "-.", "e5"): that is a zero with its sign.
    bool anyDigit = false;
    for (std::size_t j = mantissaStart; j < mantissaEnd; ++j)
        anyDigit = anyDigit || IsDigit(text[j]);
    const bool negative = text[start] == '-';
    if (!anyDigit)
        return negative ? -0.0L : 0.0L;

    // strtold is correctly rounded; the grammar above has already excluded everything else it
    // would accept (hexadecimal, "inf", "nan", leading white space other than blanks).
    std::string number(text.substr(start));
    char *end = nullptr;
    errno = 0;
    const Extended value = strtold_l(number.c_str(), &end, CLocale());
    if (end != number.c_str() + number.size())
        return std::nullopt;
    if (std::isinf(value))
        return std::nullopt; // beyond the 80-bit range
    return value;
}

Extended Add(Extended x, Extended y) { return Checked(x + y, x, y); }
Extended Sub(Extended x, Extended y) { return Checked(x - y, x, y); }
Extended Mul(Extended x, Extended y) { return Checked(x * y, x, y); }

Extended Div(Extended x, Extended y)
{
    if (y == 0 && std::isfinite(x) && x != 0)
        Fault(FloatFault::Kind::ZeroDivide);
    return Checked(x / y, x, y);
}

std::int64_t Trunc(Extended x)
{
    if (!(x > kBelowInt64Min && x < kTwoTo63))
        Fault(FloatFault::Kind::Invalid);
    return static_cast<std::int64_t>(x);
}

std::int64_t Round(Extended x)
{
    const Extended r = std::nearbyint(x); // to nearest, ties to even
    if (!(r >= -kTwoTo63 && r < kTwoTo63))
        Fault(FloatFault::Kind::Invalid);
    return static_cast<std::int64_t>(r);
}

Extended Sine(Extended x)
{
    if (!std::isfinite(x))
        Fault(FloatFault::Kind::Invalid);
    if (std::fabs(x) >= kTwoTo63)
        return 0.0L;
    return std::sin(x);
}

std::string WholeNumberToText(std::int64_t x, std::string_view decimalSeparator)
{
    constexpr std::int64_t kPlainLimit = 1'000'000'000'000'000; // 10^15
    if (x > -kPlainLimit && x < kPlainLimit)
        return std::to_string(x);

    const std::uint64_t magnitude =
        x < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    std::string digits = std::to_string(magnitude); // 16 to 19 digits
    int exponent = static_cast<int>(digits.size()) - 1;

    // 15 significant digits, rounded half up.
    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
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
