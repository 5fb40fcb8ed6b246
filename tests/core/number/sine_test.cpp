// The sine of 80-bit numbers: exact bit results that hold on every processor. The expected values
// come from sine_known.py (integer arithmetic at 480 bits, rounded to nearest); the MPFR
// comparison checks many more arguments where MPFR is at hand.

#include "core/number/sine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using number::Float80;

namespace {

using testing_support::Hex;

Float80 Make(std::uint16_t signExponent, std::uint64_t significand)
{
    return Float80{significand, signExponent};
}

struct Case {
    std::uint16_t argumentSignExponent;
    std::uint64_t argumentSignificand;
    std::uint16_t sineSignExponent;
    std::uint64_t sineSignificand;
};

// Argument bits, correctly rounded sine bits. The comments say how far the exact sine lies from
// the nearest midpoint between two 80-bit numbers, in units of the result's last place: the
// small distances are the cases that need the careful stage.
#include "sine_known.inc"
#include "tests/support/float80_bits.h"

TEST(SineTable, KnownArgumentsGiveTheCorrectlyRoundedBits)
{
    for (const Case &c : kKnown) {
        const Float80 x = Make(c.argumentSignExponent, c.argumentSignificand);
        const Float80 expected = Make(c.sineSignExponent, c.sineSignificand);
        EXPECT_TRUE(SameBits(number::SineFloat80(x), expected))
            << "sin " << Hex(x) << " = " << Hex(number::SineFloat80(x)) << ", expected "
            << Hex(expected);
    }
}

TEST(SineTable, OddFunction)
{
    for (const Case &c : kKnown) {
        const Float80 x = Make(c.argumentSignExponent ^ 0x8000, c.argumentSignificand);
        const Float80 expected = Make(c.sineSignExponent ^ 0x8000, c.sineSignificand);
        EXPECT_TRUE(SameBits(number::SineFloat80(x), expected)) << "sin " << Hex(x);
    }
}

// The careful stage alone gives the same bits wherever its precision decides, and 16 words
// decide every case of the table; the fast stage, where it decides, agrees too.
TEST(SineTable, BothStagesAgreeWithTheTable)
{
    for (const Case &c : kKnown) {
        const Float80 x = Make(c.argumentSignExponent, c.argumentSignificand);
        const Float80 expected = Make(c.sineSignExponent, c.sineSignificand);
        Float80 result;
        if (number::sine_detail::SineFast(x, result)) {
            EXPECT_TRUE(SameBits(result, expected)) << "fast stage, sin " << Hex(x);
        }
        for (const int words : {2, 4, 8, 16}) {
            if (number::sine_detail::SineCareful(x, words, result)) {
                EXPECT_TRUE(SameBits(result, expected)) << words << " words, sin " << Hex(x);
            } else {
                EXPECT_NE(words, 16) << "16 words undecided, sin " << Hex(x);
            }
        }
    }
}

// Arguments the fast stage cannot decide are in the table (the careful stage is exercised).
TEST(SineTable, TableHoldsArgumentsForTheCarefulStage)
{
    int undecided = 0;
    for (const Case &c : kKnown) {
        Float80 result;
        if (!number::sine_detail::SineFast(Make(c.argumentSignExponent, c.argumentSignificand),
                                           result))
            ++undecided;
    }
    EXPECT_GE(undecided, 10);
}

struct Special {
    const char *what;
    Float80 argument;
    Float80 sine;
};

using testing_support::kTop;
const Float80 kDefaultNaN = Make(0xFFFF, 0xC000000000000000ULL);

// Zeros, denormals and tiny arguments give themselves; the rules outside the finite numbers.
const Special kSpecial[] = {
    {"+0", Make(0x0000, 0), Make(0x0000, 0)},
    {"-0", Make(0x8000, 0), Make(0x8000, 0)},
    {"smallest denormal", Make(0x0000, 1), Make(0x0000, 1)},
    {"-largest denormal", Make(0x8000, kTop - 1), Make(0x8000, kTop - 1)},
    {"smallest normal", Make(0x0001, kTop), Make(0x0001, kTop)},
    {"pseudo-denormal", Make(0x8000, kTop | 5), Make(0x8001, kTop | 5)},
    {"largest below 2^-32", Make(0x3FDE, ~std::uint64_t{0}), Make(0x3FDE, ~std::uint64_t{0})},
    {"-2^-40", Make(0xBFD7, kTop), Make(0xBFD7, kTop)},
    {"+infinity", Make(0x7FFF, kTop), kDefaultNaN},
    {"-infinity", Make(0xFFFF, kTop), kDefaultNaN},
    {"quiet NaN", Make(0x7FFF, 0xC000000000001234ULL), Make(0x7FFF, 0xC000000000001234ULL)},
    {"signalling NaN", Make(0xFFFF, 0x8000000000001234ULL), Make(0xFFFF, 0xC000000000001234ULL)},
    {"unnormal", Make(0x3FFF, 0x4000000000000000ULL), kDefaultNaN},
    {"pseudo-infinity", Make(0x7FFF, 0), kDefaultNaN},
};

TEST(SineTable, ZerosDenormalsTinyAndTheRulesOutsideTheFiniteNumbers)
{
    for (const Special &s : kSpecial)
        EXPECT_TRUE(SameBits(number::SineFloat80(s.argument), s.sine))
            << s.what << ": " << Hex(number::SineFloat80(s.argument)) << ", expected "
            << Hex(s.sine);
}

} // namespace
