// The sine of 80-bit numbers: exact bit results that hold on every processor. The expected values
// were computed once at 1500 bits with mpmath and rounded to nearest by hand (integer
// arithmetic on the scaled value); the MPFR comparison checks many more arguments where MPFR
// is at hand.

#include "core/number/sine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

using core::Float80;

namespace {

std::string Bits(Float80 x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(x.signExponent),
                  static_cast<unsigned long long>(x.significand));
    return text;
}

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
const Case kKnown[] = {
    {0x3FFF, 0x8000000000000000ULL, 0x3FFE, 0xD76AA47848677021ULL}, // 1 (midpoint 2^-2 ulp away)
    {0x3FFE, 0x8000000000000000ULL, 0x3FFD, 0xF57743A2582F7F44ULL}, // 0.5 (midpoint 2^-2 ulp away)
    {0x4000, 0x8000000000000000ULL, 0x3FFE, 0xE8C7B7568DA22EFDULL}, // 2 (midpoint 2^-3 ulp away)
    {0x4000, 0xC000000000000000ULL, 0x3FFC, 0x9081C36DB6AADA79ULL}, // 3 (midpoint 2^-1 ulp away)
    {0xC000, 0xC000000000000000ULL, 0xBFFC, 0x9081C36DB6AADA79ULL}, // -3 (midpoint 2^-1 ulp away)
    {0x4002, 0xA000000000000000ULL, 0xBFFE, 0x8B44F7AF9A7A92CEULL}, // 10 (midpoint 2^-10 ulp away)
    {0x4005, 0xC800000000000000ULL, 0xBFFE, 0x81A12DBC626DC038ULL}, // 100 (midpoint 2^-2 ulp away)
    {0x4012, 0xF424000000000000ULL, 0xBFFD, 0xB332592B46C33A4DULL}, // 1e6 (midpoint 2^-4 ulp away)
    {0x403D, 0x8000000000000000ULL, 0xBFFE, 0xB3F2B9AAF80A3946ULL}, // 2^62 (midpoint 2^-2 ulp away)
    {0x403D, 0xFFFFFFFFFFFFFFFFULL, 0x3FFE,
     0xDF327E112ABEEF8FULL}, // largest below 2^63 (midpoint 2^-2 ulp away)
    {0x4000, 0xC90FDAA22168C235ULL, 0xBFBE,
     0xECE675D1FC8F8CBBULL}, // pi (80-bit) (midpoint 2^-3 ulp away)
    {0x4001, 0xC90FDAA22168C235ULL, 0x3FBF,
     0xECE675D1FC8F8CBBULL}, // 2pi (80-bit) (midpoint 2^-3 ulp away)
    {0x3FFF, 0xC90FDAA22168C235ULL, 0x3FFF,
     0x8000000000000000ULL}, // pi/2 (80-bit) (midpoint 2^-1 ulp away)
    {0xBFFF, 0xC90FDAA22168C235ULL, 0xBFFF,
     0x8000000000000000ULL}, // -pi/2 (80-bit) (midpoint 2^-1 ulp away)
    {0x3FFE, 0xC000000000000000ULL, 0x3FFE, 0xAE7FE0B5FC786B2EULL}, // 0.75 (midpoint 2^-4 ulp away)
    {0x3FFE, 0xBFFFFFFFFFFFFFFFULL, 0x3FFE,
     0xAE7FE0B5FC786B2DULL}, // just below 0.75 (midpoint 2^-1 ulp away)
    {0x3FDF, 0x8000000000000000ULL, 0x3FDF,
     0x8000000000000000ULL}, // 2^-32 (midpoint 2^-2 ulp away)
    {0x3FEB, 0x8000000000000000ULL, 0x3FEA,
     0xFFFFFFFFFFD55555ULL}, // 2^-20 (midpoint 2^-3 ulp away)
    {0x3FFB, 0xCCCCCCCCCCCCCCCDULL, 0x3FFB,
     0xCC75765C5E595E98ULL}, // 0.1 (80-bit) (midpoint 2^-3 ulp away)
    {0xBFFC, 0xCCCCCCCCCCCCCCCDULL, 0xBFFC,
     0xCB6FF919EE95DFBBULL}, // -0.2 (80-bit) (midpoint 2^-2 ulp away)
    {0x400C, 0xC0E6B645A1CAC083ULL, 0xBFFE,
     0xB43EAC484B8DE7C6ULL}, // 12345.678 (80-bit) (midpoint 2^-3 ulp away)
    {0x401D, 0xE70DF69506C2F637ULL, 0xBFFE,
     0xC94EE2FB047BB062ULL}, // fast stage undecided (midpoint 2^-24 ulp away)
    {0x4030, 0x8036BEC0C0AB4B7EULL, 0x3FFE,
     0xE4D6213FD0D98557ULL}, // fast stage undecided (midpoint 2^-24 ulp away)
    {0x402D, 0xECBEFFA34399EDA1ULL, 0xBFFC,
     0xE970481E33338004ULL}, // fast stage undecided (midpoint 2^-25 ulp away)
    {0x4013, 0xEFB9FEF8AE20E463ULL, 0xBFFE,
     0xE58E354846009CA4ULL}, // fast stage undecided (midpoint 2^-26 ulp away)
    {0x401C, 0xD63A2E2852B54CEAULL, 0xBFFC,
     0xC42FC1B162746C1CULL}, // fast stage undecided (midpoint 2^-25 ulp away)
    {0x4030, 0xADA0DABFDA3B951AULL, 0x3FFE,
     0xE43EB1D871C3C818ULL}, // fast stage undecided (midpoint 2^-25 ulp away)
    {0x401C, 0x9E1C6C29489AF95EULL, 0x3FFF,
     0x8000000000000000ULL}, // fast stage undecided (midpoint 2^-3 ulp away)
    {0x4022, 0xE4DC2C23B379CE70ULL, 0x3FFE,
     0xF815653028FDC215ULL}, // fast stage undecided (midpoint 2^-26 ulp away)
    {0x3FEF, 0xF75D2381EB7FE7D2ULL, 0x3FEF,
     0xF75D2381518778C6ULL}, // fast stage undecided (midpoint 2^-24 ulp away)
    {0x402F, 0xFB3AB09A4BA1D149ULL, 0xBFFF,
     0x8000000000000000ULL}, // near a multiple of pi/2 (2^-68.86) (midpoint 2^-1 ulp away)
    {0x4008, 0x8CFA9DCCAE6CF42CULL, 0xBFFF,
     0x8000000000000000ULL}, // near a multiple of pi/2 (2^-67.87) (midpoint 2^-1 ulp away)
    {0x4030, 0xFB3AB09A4BA1D149ULL, 0x3FBB,
     0xDDE293C6704A0EC2ULL}, // near a multiple of pi/2 (2^-67.86) (midpoint 2^-2 ulp away)
    {0x403B, 0x92EBC57F85963E64ULL, 0xBFFF,
     0x8000000000000000ULL}, // near a multiple of pi/2 (2^-67.84) (midpoint 2^-1 ulp away)
    {0x3FDF, 0xE89768578D13F79EULL, 0x3FDF,
     0xE89768578D13F79EULL}, // sine about 0.5 units below x (midpoint 2^-63 ulp away)
    {0x3FDF, 0xE89768578D13F79FULL, 0x3FDF,
     0xE89768578D13F79EULL}, // sine about 0.5 units below x (midpoint 2^-66 ulp away)
    {0x3FE0, 0x9285FF0D8417A7CDULL, 0x3FE0,
     0x9285FF0D8417A7CDULL}, // sine about 0.5 units below x (midpoint 2^-63 ulp away)
    {0x3FE0, 0x9285FF0D8417A7CEULL, 0x3FE0,
     0x9285FF0D8417A7CDULL}, // sine about 0.5 units below x (midpoint 2^-65 ulp away)
    {0x3FE0, 0xD352C6AAF183DEEFULL, 0x3FE0,
     0xD352C6AAF183DEEEULL}, // sine about 1.5 units below x (midpoint 2^-62 ulp away)
    {0x3FE0, 0xD352C6AAF183DEF0ULL, 0x3FE0,
     0xD352C6AAF183DEEEULL}, // sine about 1.5 units below x (midpoint 2^-63 ulp away)
    {0x3FE0, 0xFA8D3101BF4AAAEFULL, 0x3FE0,
     0xFA8D3101BF4AAAEDULL}, // sine about 2.5 units below x (midpoint 2^-61 ulp away)
    {0x3FE0, 0xFA8D3101BF4AAAF0ULL, 0x3FE0,
     0xFA8D3101BF4AAAEDULL}, // sine about 2.5 units below x (midpoint 2^-64 ulp away)
    {0x3FE1, 0x852017E63C94C06EULL, 0x3FE1,
     0x852017E63C94C06DULL}, // sine about 1.5 units below x (midpoint 2^-61 ulp away)
    {0x3FE1, 0x852017E63C94C06FULL, 0x3FE1,
     0x852017E63C94C06DULL}, // sine about 1.5 units below x (midpoint 2^-63 ulp away)
    {0x3FE1, 0x9DD66B2B0FFAEC87ULL, 0x3FE1,
     0x9DD66B2B0FFAEC85ULL}, // sine about 2.5 units below x (midpoint 2^-60 ulp away)
    {0x3FE1, 0x9DD66B2B0FFAEC88ULL, 0x3FE1,
     0x9DD66B2B0FFAEC85ULL}, // sine about 2.5 units below x (midpoint 2^-64 ulp away)
    {0x403E, 0x8000000000000000ULL, 0x3FFE, 0xFFFB6FEA16E2A218ULL}, // 2^63
    {0x73E6, 0xD1BA8323FE558C61ULL, 0x3FFE, 0x90DE0837A745738AULL}, // 1e4000 (80-bit)
    {0x7FFE, 0xFFFFFFFFFFFFFFFFULL, 0x3FFE, 0xFDFD9D4B6D0E5F7CULL}, // the largest finite number
};

TEST(SineTable, KnownArgumentsGiveTheCorrectlyRoundedBits)
{
    for (const Case &c : kKnown) {
        const Float80 x = Make(c.argumentSignExponent, c.argumentSignificand);
        const Float80 expected = Make(c.sineSignExponent, c.sineSignificand);
        EXPECT_TRUE(SameBits(core::SineFloat80(x), expected))
            << "sin " << Bits(x) << " = " << Bits(core::SineFloat80(x)) << ", expected "
            << Bits(expected);
    }
}

TEST(SineTable, OddFunction)
{
    for (const Case &c : kKnown) {
        const Float80 x = Make(c.argumentSignExponent ^ 0x8000, c.argumentSignificand);
        const Float80 expected = Make(c.sineSignExponent ^ 0x8000, c.sineSignificand);
        EXPECT_TRUE(SameBits(core::SineFloat80(x), expected)) << "sin " << Bits(x);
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
        if (core::sine_detail::SineFast(x, result)) {
            EXPECT_TRUE(SameBits(result, expected)) << "fast stage, sin " << Bits(x);
        }
        for (const int words : {2, 4, 8, 16}) {
            if (core::sine_detail::SineCareful(x, words, result)) {
                EXPECT_TRUE(SameBits(result, expected)) << words << " words, sin " << Bits(x);
            } else {
                EXPECT_NE(words, 16) << "16 words undecided, sin " << Bits(x);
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
        if (!core::sine_detail::SineFast(Make(c.argumentSignExponent, c.argumentSignificand),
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

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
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
        EXPECT_TRUE(SameBits(core::SineFloat80(s.argument), s.sine))
            << s.what << ": " << Bits(core::SineFloat80(s.argument)) << ", expected "
            << Bits(s.sine);
}

} // namespace
