// Decimal text to 80 bits against the C library: the fuzzer's bytes become a text of the number
// grammar, converted by number::DecimalToFloat80 and by strtold_l in the "C" locale (on x86, whose
// long double is the 80-bit format); any difference in the bits, or in whether the value is
// beyond the range, aborts.
//
// The bytes, in order:
//   0       flags: bit 0 minus sign, bit 1 full stop, bit 2 exponent part, bit 3 "+" before a
//           non-negative exponent, bit 4 leading zeros in the exponent, bit 5 an exponent of 30
//           digits (far beyond the range), bits 6 and 7 both set: the digits repeated to at
//           least 12,000 (past the point where only a further non-zero digit counts)
//   1, 2    the exponent's value, -32768..32767
//   3       where the full stop goes among the digits (modulo their count + 1)
//   4...    one digit each (the byte modulo 10)

#include "fuzz/float80_checks.h"

#include "core/number/decimal.h"
#include "tests/support/x87_oracle.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#if KMITAVKA_HAS_X87
#include <clocale>
#include <cmath>
#include <locale.h>
#endif

namespace fuzzcheck {

void CheckDecimal(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return;
    const std::uint8_t flags = data[0];
    const bool negative = (flags & 1) != 0;
    const bool point = (flags & 2) != 0;
    const bool hasExponent = (flags & 4) != 0;
    const auto exponentValue =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(data[1] | data[2] << 8));

    std::string digits;
    for (std::size_t i = 4; i < size; ++i)
        digits += static_cast<char>('0' + data[i] % 10);
    if ((flags & 0xC0) == 0xC0 && !digits.empty())
        while (digits.size() < 12'000)
            digits += digits;
    std::size_t pointAt = data[3] % (digits.size() + 1);
    if (!point)
        pointAt = digits.size();
    const std::string integerDigits = digits.substr(0, pointAt);
    const std::string fractionDigits = digits.substr(pointAt);

    std::string exponent;
    if (hasExponent) {
        if (exponentValue < 0)
            exponent += '-';
        else if ((flags & 8) != 0)
            exponent += '+';
        if ((flags & 16) != 0)
            exponent += "000";
        exponent +=
            std::to_string(exponentValue < 0 ? -static_cast<int>(exponentValue) : exponentValue);
        if ((flags & 32) != 0)
            exponent += std::string(30, '7');
    }

    const std::optional<number::Float80> got =
        number::DecimalToFloat80(negative, integerDigits, fractionDigits, exponent);

    // A mantissa without digits is the caller's zero; the C library would not take the text.
    if (digits.empty())
        return;
#if KMITAVKA_HAS_X87
    std::string text = negative ? "-" : "";
    text += integerDigits;
    if (point)
        text += '.';
    text += fractionDigits;
    if (hasExponent)
        text += "e" + exponent;

    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    char *end = nullptr;
    const long double value = strtold_l(text.c_str(), &end, c);
    if (end != text.c_str() + text.size()) {
        std::fprintf(stderr, "strtold_l did not take the whole text: %.200s\n", text.c_str());
        std::abort();
    }
    const bool same =
        std::isinf(value) ? !got : got && SameBits(*got, oracle::FromLongDouble(value));
    if (!same) {
        const number::Float80 want = oracle::FromLongDouble(value);
        std::fprintf(stderr,
                     "decimal conversion differs from strtold_l: %.300s%s\n  got %s%04X:%016" PRIX64
                     ", strtold_l %04X:%016" PRIX64 "\n",
                     text.c_str(), text.size() > 300 ? "..." : "", got ? "" : "nothing, ",
                     got ? got->signExponent : 0, got ? got->significand : 0, want.signExponent,
                     want.significand);
        std::abort();
    }
#else
    (void)got;
#endif
}

} // namespace fuzzcheck
