/*
 * Tests the conversion of decimal texts to 80-bit extended numbers, which must give the nearest
 * number, with ties to the even one, and nothing when the result is beyond the range. A string
 * goes through Split into a Text, and ExpectBits converts that and compares the bits, while longer
 * texts are built part by part. Expected values come from a table, from the parity of the lower
 * neighbour at exact halfway points, and, where the x87 unit is available, from the C library's
 * strtold_l.
 */
#include "core/number/decimal.h"
#include "tests/support/decimal_texts.h"
#include "tests/support/float80_bits.h"
#include "tests/support/x87_oracle.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

#if KMITAVKA_HAS_X87
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#endif

namespace {

using decimaltexts::Text;
using number::Float80;

// Gives the sign-and-exponent word and the significand in hexadecimal, so 1 reads
// "3FFF:8000000000000000". Failure messages and labels use it because the bits show a difference
// in the last place that a rounded decimal would hide.
std::string Describe(std::optional<Float80> x)
{
    if (!x)
        return "nothing (beyond the range)";
    char buffer[40];
    // The text takes 4 + 1 + 16 characters and the closing null, 22 bytes, which fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%04X:%016" PRIX64, x->signExponent, x->significand);
    return buffer;
}

// Splits a text of the grammar "[sign]digits[.digits][e[sign]digits]" into its parts.
Text Split(const std::string &s)
{
    // The input is trusted to follow the grammar and is not validated. "-2.5e-4950" gives
    // negative, "2", "5" and "-4950"; "e5" gives an empty mantissa and the exponent "5".
    Text t;
    std::size_t i = 0;
    // The index moves past a sign of either kind, but a plus leaves negative false.
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        t.negative = s[i++] == '-';
    const std::size_t e = s.find_first_of("eE", i);
    // substr takes a length, not an end position, hence e - i; without an exponent the rest of the
    // string is the mantissa.
    const std::string mantissa = s.substr(i, e == std::string::npos ? std::string::npos : e - i);
    const std::size_t point = mantissa.find('.');
    t.point = point != std::string::npos;
    // Without a full stop point is npos, and substr then takes the whole mantissa.
    t.integerDigits = mantissa.substr(0, point);
    t.fractionDigits = t.point ? mantissa.substr(point + 1) : "";
    // The exponent keeps its own sign, so "1E+1" gives "+1", and it stays a string because it may
    // be too long for an integer type.
    t.exponent = e == std::string::npos ? "" : s.substr(e + 1);
    return t;
}

Float80 Negated(Float80 x)
{
    // Flipping the top bit negates zeros as well, which the tests of negative zero rely on. The
    // cast is needed because the XOR is computed as an int.
    x.signExponent = static_cast<std::uint16_t>(x.signExponent ^ 0x8000);
    return x;
}

// An empty `want` means that the conversion must give no value. Failures are recorded without
// ending the test, so the remaining texts are still tried.
void ExpectBits(const Text &text, std::optional<Float80> want, const std::string &label = "")
{
    const std::optional<Float80> got = text.Convert();
    // Some texts here have a million digits, so the message shows the first 120 characters and the
    // full length.
    const std::string shown = text.Full().size() > 120
                                  ? text.Full().substr(0, 120) + "... (" +
                                        std::to_string(text.Full().size()) + " characters)"
                                  : text.Full();
    if (!want)
        EXPECT_FALSE(got.has_value()) << label << " " << shown << " gave " << Describe(got);
    else
        EXPECT_TRUE(got && SameBits(*got, *want))
            << label << " " << shown << " gave " << Describe(got) << ", expected "
            << Describe(want);
}

// Empty bits stand for a text beyond the range.
struct BitsCase {
    const char *text;
    std::optional<Float80> bits;
};

using testing_support::Bits;

// Results of the x87 unit's C library (strtold in the "C" locale) for the same texts.
const BitsCase kExactBits[] = {
    {"1", Bits(0x3FFF, 0x8000000000000000)},
    {"0.1", Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
    {"2.5", Bits(0x4000, 0xA000000000000000)},
    {"3", Bits(0x4000, 0xC000000000000000)},
    {".5", Bits(0x3FFE, 0x8000000000000000)},
    {"1.", Bits(0x3FFF, 0x8000000000000000)},
    {"10e-1", Bits(0x3FFF, 0x8000000000000000)},
    {"1E+1", Bits(0x4002, 0xA000000000000000)},
    {"6.283185307179586477", Bits(0x4001, 0xC90FDAA22168C235)},
    {"3.1415926535897932385", Bits(0x4000, 0xC90FDAA22168C235)},
    {"0.2", Bits(0x3FFC, 0xCCCCCCCCCCCCCCCD)},
    {"9223372036854775808", Bits(0x403E, 0x8000000000000000)},
    {"18446744073709551615", Bits(0x403E, 0xFFFFFFFFFFFFFFFF)},
    {"18446744073709551617", Bits(0x403F, 0x8000000000000000)}, // tie, down to even
    {"18446744073709551619", Bits(0x403F, 0x8000000000000002)}, // tie, up to even
    {"18446744073709551625", Bits(0x403F, 0x8000000000000004)},
    {"123456789012345678901234567890", Bits(0x405F, 0xC77487FB61B9F077)},
    {"0.000000000000000000000000000001", Bits(0x3F9B, 0xA2425FF75E14FC32)},
    {"0.30000000000000000000000000000000000001", Bits(0x3FFD, 0x999999999999999A)},
    {"7.0e-10", Bits(0x3FE0, 0xC06A1EF4E6301B07)},
    {"1234567890123456789e-27", Bits(0x3FE1, 0xA9AD7EFAD7436E80)},
    {"1234567890123456789e27", Bits(0x4094, 0xDD7093CE331830CE)},
    {"9999999999999999999e-28", Bits(0x3FE1, 0x89705F4136B4A596)},
    {"4.9406564584124654e-324", Bits(0x3BCC, 0xFFFFFFFFFFFFFF64)},
    {"1.7976931348623157e308", Bits(0x43FE, 0xFFFFFFFFFFFFF7AC)},
    // The top of the range: the largest number, and just past the halfway point to infinity.
    {"1e4932", Bits(0x7FFE, 0xD72CB2A95C7EF6CD)},
    {"1.18973149535723176502e4932", Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
    {"1.189731495357231765053e4932", Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
    {"1.189731495357231765054e4932", std::nullopt},
    {"1e4933", std::nullopt},
    // The least normal, the denormals, half the least denormal
    // (2^-16446 = 1.82259976594123730126e-4951).
    {"3.36210314311209350626e-4932", Bits(0x0001, 0x8000000000000000)},
    {"3.3621031431120935062e-4932", Bits(0x0001, 0x8000000000000000)},
    {"1e-4940", Bits(0x0000, 0x0000000663278E62)},
    {"2.5e-4950", Bits(0x0000, 0x0000000000000007)},
    {"5e-4951", Bits(0x0000, 0x0000000000000001)},
    {"3.64519953188247460253e-4951", Bits(0x0000, 0x0000000000000001)},
    {"1.8225997659412373013e-4951", Bits(0x0000, 0x0000000000000001)},
    {"1.8225997659412373012e-4951", Bits(0x0000, 0x0000000000000000)},
    {"1e-4951", Bits(0x0000, 0x0000000000000000)},
    {"1e-5000", Bits(0x0000, 0x0000000000000000)},
};

TEST(DecimalToFloat80, GivesTheExactBitsOfTheTable)
{
    for (const BitsCase &c : kExactBits) {
        ExpectBits(Split(c.text), c.bits);
        // The texts of the table carry no sign, so a minus can be put in front of them. Rounding
        // is symmetric, and a text beyond the range stays so when negated.
        ExpectBits(Split(std::string("-") + c.text),
                   c.bits ? std::optional(Negated(*c.bits)) : std::nullopt);
    }
}

TEST(DecimalToFloat80, MantissaWithoutNonZeroDigitIsZeroWithItsSign)
{
    // The mantissas of "." and "e5" have no digits at all and still count as zero, and a huge
    // exponent must not turn a zero into an overflow.
    for (const char *text : {"0", "000.000", ".", "0e99999999999999999999", "0.0e-5", "e5"}) {
        ExpectBits(Split(text), Float80{});
        ExpectBits(Split(std::string("-") + text), Negated(Float80{}));
    }
}

TEST(DecimalToFloat80, ExponentsOfAnyLengthSaturate)
{
    const Float80 one = Bits(0x3FFF, 0x8000000000000000);
    const Float80 ten = Bits(0x4002, 0xA000000000000000);
    // Twenty nines exceed even an unsigned 64-bit integer, so an exponent parsed without
    // saturation would wrap round to some other value.
    ExpectBits(Split("1e99999999999999999999"), std::nullopt);
    ExpectBits(Split("1e-99999999999999999999"), Float80{});
    ExpectBits(Split("-1e-99999999999999999999"), Negated(Float80{}));
    ExpectBits(Split("1e+000000000000000000000000000000001"), ten);

    Text longZeros = Split("1");
    // The value is -1 despite a million leading zeros, so the length of an exponent must not be
    // taken for its size.
    longZeros.exponent = "-" + std::string(1'000'000, '0') + "1";
    ExpectBits(longZeros, Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD)); // 0.1
    Text longNines = Split("1");
    longNines.exponent = std::string(1'000'000, '9');
    ExpectBits(longNines, std::nullopt);
    longNines.exponent = "-" + longNines.exponent;
    ExpectBits(longNines, Float80{});

    // A huge exponent against a long run of zeros in the mantissa.
    Text balanced;
    // 10^100000 is beyond the range and 1e-100000 is below it, yet together they make 1, so
    // neither part may be judged alone.
    balanced.integerDigits = "1" + std::string(100'000, '0');
    balanced.exponent = "-100000";
    ExpectBits(balanced, one);
}

TEST(DecimalToFloat80, TextsOfAHundredThousandDigits)
{
    // 0.(100000 zeros)1e100050 = 1e49
    Text tiny;
    tiny.integerDigits = "0";
    // (Appended rather than joined with +, which GCC 12 warns about falsely, bug 105651.)
    tiny.fractionDigits = std::string(100'000, '0');
    tiny.fractionDigits += '1';
    tiny.exponent = "100050";
    ExpectBits(tiny, Split("1e49").Convert());
    // If the reference conversion gave nothing, the check above would expect nothing too and could
    // pass without proving anything.
    ASSERT_TRUE(Split("1e49").Convert().has_value());

    // 0.1111... with 100,000 ones rounds like 1/9 (which lies nowhere near a halfway point).
    Text ninth;
    ninth.integerDigits = "0";
    ninth.fractionDigits = std::string(100'000, '1');
    // The short text differs from 1/9 by far less than the spacing of 64-bit significands, so both
    // texts round to the same number.
    ExpectBits(ninth, Split("0.11111111111111111111111111111111111111111111").Convert());

    // 100,000 digits of value far beyond the range, and far below it.
    Text huge;
    huge.integerDigits = std::string(100'000, '7');
    ExpectBits(huge, std::nullopt);
    Text small;
    // The value is about 7.8e-5001, far below half the least denormal, about 1.82e-4951, so it
    // rounds to zero.
    small.fractionDigits = std::string(5000, '0') + std::string(95'000, '7');
    ExpectBits(small, Float80{});
}

// The exact decimal expansion of the halfway point between x and the number above it gives the
// even one of the two; one unit less in the last digit gives x, one more gives the upper one; a
// long run of zeros after it changes nothing; a 1 after those zeros gives the upper one.
void CheckHalfwayTexts(Float80 x, bool negative, const std::string &label)
{
    // The results with the sign; the number above the largest is beyond the range (nothing).
    const bool upperFinite = !decimaltexts::IsLargest(x);
    const Float80 lowerBits = negative ? Negated(x) : x;
    const Float80 upperBits = negative ? Negated(decimaltexts::NextUp(x)) : decimaltexts::NextUp(x);
    const std::optional<Float80> lower = lowerBits;
    const std::optional<Float80> upper =
        upperFinite ? std::optional<Float80>(upperBits) : std::nullopt;
    // Neighbours have consecutive significands, or the upper one starts a new exponent with an
    // even significand, so the lowest bit of x decides the tie. The largest number is odd, so its
    // halfway point goes to the upper side, which is beyond the range.
    const std::optional<Float80> even = (x.significand & 1) == 0 ? lower : upper;

    Text half = decimaltexts::HalfwayAbove(x);
    // The sign is set before the copies are made, so the variants below inherit it.
    half.negative = negative;
    ExpectBits(half, even, label + " halfway");

    Text below = half;
    below.integerDigits = decimaltexts::AddToLastDigit(half.integerDigits, -1);
    ExpectBits(below, lower, label + " halfway - 1");
    Text above = half;
    above.integerDigits = decimaltexts::AddToLastDigit(half.integerDigits, +1);
    ExpectBits(above, upper, label + " halfway + 1");

    // The same point with 12,000 more zeros: more significant digits than any halfway point has.
    const std::int64_t exponent = half.exponent.empty() ? 0 : std::stoll(half.exponent);
    Text padded = half;
    padded.integerDigits += std::string(12'000, '0');
    // Lowering the exponent by the number of zeros added keeps the value the same.
    padded.exponent = std::to_string(exponent - 12'000);
    ExpectBits(padded, even, label + " halfway, zeros");
    Text paddedOne = padded;
    // This lifts the value above the tie by the smallest step at the very end, so a conversion
    // that drops late digits must still remember that one of them was not zero.
    paddedOne.integerDigits.back() = '1';
    ExpectBits(paddedOne, upper, label + " halfway, zeros, 1");
    Text belowNines = below;
    // The nines bring the value as close below the tie as this length allows, as 4.999 is to 5,
    // and it must still round down.
    belowNines.integerDigits += std::string(12'000, '9');
    belowNines.exponent = padded.exponent;
    ExpectBits(belowNines, lower, label + " halfway - 1, nines");

    // As a fixed-point text: the digits split by the full stop, or behind "0." and zeros.
    if (exponent < 0) {
        const auto fractionLength = static_cast<std::size_t>(-exponent);
        std::string digits = half.integerDigits;
        // Zeros are put in front until one digit is left before the full stop. Digits "25" with
        // exponent -4 get 4 + 1 - 2 = 3 zeros, "00025", and split into "0" and "0025", that is
        // 0.0025.
        if (digits.size() <= fractionLength)
            digits.insert(0, fractionLength + 1 - digits.size(), '0');
        Text fixed = half;
        fixed.integerDigits = digits.substr(0, digits.size() - fractionLength);
        fixed.fractionDigits = digits.substr(digits.size() - fractionLength);
        fixed.point = true;
        // The full stop now carries the scale, so a leftover exponent would apply it twice.
        fixed.exponent.clear();
        ExpectBits(fixed, even, label + " halfway, fixed point");
    }
}

TEST(DecimalToFloat80, HalfwayPointsAtTheBordersOfTheRange)
{
    using decimaltexts::Make;
    // At these numbers the step to the neighbour changes its form: above the largest denormal the
    // exponent word goes from 0 to 1, and above 2^64 - 1 the full significand carries into the
    // next exponent, so that halfway point is 2^64 - 0.5.
    const Float80 borders[] = {
        Make(0, 0), // halfway to the least denormal
        Make(0, 1),
        Make(0, 2),
        Make(0, 0x7FFFFFFFFFFFFFFF), // the largest denormal, halfway to the least normal
        Make(1, 0x8000000000000000),
        Make(1, 0x8000000000000001),
        Make(0x3FFF, 0x8000000000000000), // 1
        Make(0x403E, 0xFFFFFFFFFFFFFFFF), // 2^64 - 1
        Make(0x7FFE, 0xFFFFFFFFFFFFFFFE),
        Make(0x7FFE, 0xFFFFFFFFFFFFFFFF), // the largest, halfway to infinity
    };
    for (const Float80 x : borders) {
        CheckHalfwayTexts(x, false, Describe(x));
        CheckHalfwayTexts(x, true, "-" + Describe(x));
    }
}

TEST(DecimalToFloat80, HalfwayPointsOfRandomNumbers)
{
    decimaltexts::RandomTexts random(20261215);
    for (int i = 0; i < 150; ++i) {
        const Float80 x = decimaltexts::RandomFinite(random);
        // The label gives the bits of x without the sign chosen here.
        CheckHalfwayTexts(x, random.Below(2) == 1, Describe(x));
    }
}

#if KMITAVKA_HAS_X87

// The C library's conversion in the "C" locale; nothing for an infinite result.
std::optional<Float80> Strtold(const std::string &text)
{
    // The locale is created on the first call and kept for later ones. Passing it explicitly keeps
    // the result independent of the program's locale, where a decimal comma would end the number
    // at the full stop.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const long double value = strtold_l(text.c_str(), nullptr, c);
    // strtold_l reports overflow as an infinity, while Convert gives nothing, so the two are
    // brought to one form before comparing.
    if (std::isinf(value))
        return std::nullopt;
    return oracle::FromLongDouble(value);
}

TEST(DecimalToFloat80Oracle, TheTableIsWhatStrtoldGives)
{
    for (const BitsCase &c : kExactBits) {
        const std::optional<Float80> oracle = Strtold(c.text);
        // Comparing the descriptions also covers two empty results and prints both bit patterns on
        // a mismatch.
        EXPECT_EQ(Describe(oracle), Describe(c.bits)) << c.text;
    }
}

TEST(DecimalToFloat80Oracle, RandomTextsMatchStrtold)
{
    decimaltexts::RandomTexts random(1);
    int differences = 0;
    constexpr int kTexts = 30'000;
    // The loop stops after ten differences, so a broad failure does not flood the output.
    for (int i = 0; i < kTexts && differences < 10; ++i) {
        const Text text = random.Next();
        const std::optional<Float80> want = Strtold(text.Full());
        const std::optional<Float80> got = text.Convert();
        // Two empty results count as equal; when one side alone is empty, the texts differ.
        const bool same = want ? got && SameBits(*got, *want) : !got;
        if (!same) {
            ++differences;
            ADD_FAILURE() << text.Full() << " gave " << Describe(got) << ", strtold_l "
                          << Describe(want);
        }
    }
}

TEST(DecimalToFloat80Oracle, HalfwayTextsMatchStrtold)
{
    decimaltexts::RandomTexts random(7);
    for (int i = 0; i < 100; ++i) {
        const Float80 x = decimaltexts::RandomFinite(random);
        Text half = decimaltexts::HalfwayAbove(x);
        // The tie itself and one unit of the last digit to either side are tried. The expected
        // result comes from strtold_l here, which checks the parity rule of CheckHalfwayTexts
        // independently.
        for (int delta : {0, -1, 1}) {
            Text t = half;
            if (delta != 0)
                t.integerDigits = decimaltexts::AddToLastDigit(half.integerDigits, delta);
            ExpectBits(t, Strtold(t.Full()), Describe(x));
        }
    }
}

TEST(DecimalToFloat80Oracle, LongTextsMatchStrtold)
{
    decimaltexts::RandomTexts random(100'000);
    // These are the powers of ten of the leading digit. They gather where results change kind:
    // -4951 near half the least denormal, -4932 near the least normal and 4932 at the top, where a
    // text may fall on either side of the limit.
    for (const int decade : {-4960, -4951, -4945, -4932, -300, 0, 1, 4000, 4931, 4932}) {
        Text t;
        t.integerDigits = "0";
        // The run of zeros is 0, 20,000 or 40,000 long, and the exponent below makes up for it.
        t.fractionDigits = std::string(static_cast<std::size_t>(random.Below(3)) * 20'000, '0');
        // The first digit added is 1 to 9, so the search below finds it as the leading one.
        for (int i = 0; i < 100'000; ++i)
            t.fractionDigits +=
                static_cast<char>('0' + (i == 0 ? 1 + random.Below(9) : random.Below(10)));
        // A digit right after the full stop has index 0 and power -1; behind 20,000 zeros it has
        // power -20001. For decade 4932 the exponent is then 4932 + 20001 = 24933, which puts the
        // leading digit at 10^4932.
        const int leading = -1 - static_cast<int>(t.fractionDigits.find_first_not_of('0'));
        t.exponent = std::to_string(decade - leading);
        ExpectBits(t, Strtold(t.Full()), "decade " + std::to_string(decade));
    }
}

#endif

} // namespace
