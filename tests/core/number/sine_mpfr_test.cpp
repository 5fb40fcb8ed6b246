// The sine against MPFR: correctly rounded on a million arguments from every binade up to 2^63,
// denormal and tiny ones, and arguments close to multiples of pi/2 (the hardest for the
// reduction). Where the x87 unit exists, the test also counts how often the C library's sinl
// differs from the correctly rounded result; that figure is printed, not checked.

#include "core/number/sine.h"
#include "core/number/sine_tables.h"

#include "tests/support/float80_bits.h"
#include "tests/support/mpfr_oracle.h"
#include "tests/support/x87_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using number::Float80;

namespace {

constexpr int kBias = Float80::kBias;
using testing_support::kTop;

using testing_support::Hex;

// splitmix64: a fixed sequence of arguments on every run.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Between(int low, int high) // inclusive
    {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

Float80 RandomNormal(Random &random, int lowBiased, int highBiased)
{
    return Float80::FromBits((random.Next() & 1) != 0, random.Between(lowBiased, highBiased),
                             random.Next() | kTop);
}

// The 80-bit number nearest to n * pi/2, moved by `steps` units in the last place.
Float80 NearMultipleOfHalfPi(std::uint64_t n, int steps)
{
    mpfr_t halfPi, v;
    mpfr_init2(halfPi, 320);
    mpfr_init2(v, 64);
    mpfr_const_pi(halfPi, MPFR_RNDN);
    mpfr_div_2ui(halfPi, halfPi, 1, MPFR_RNDN);
    mpfr_mul_ui(halfPi, halfPi, n, MPFR_RNDN);
    mpfr_set(v, halfPi, MPFR_RNDN);
    for (; steps > 0; --steps)
        mpfr_nextabove(v);
    for (; steps < 0; ++steps)
        mpfr_nextbelow(v);
    const Float80 x = oracle::GetFloat80(v);
    mpfr_clear(halfPi);
    mpfr_clear(v);
    return x;
}

// Arguments within a few units of the 80-bit numbers nearest to multiples of pi/2 in each binade:
// for every exponent from -1 to 62 of the significand's top bit, the multiple of pi/2 whose
// nearest 80-bit number m * 2^e lies closest to it (found by a continued-fraction search over
// m in [2^63, 2^64)). Listed as (biased exponent, significand, log2 of |x * 2/pi - n|).
struct NearMultiple {
    int biased;
    std::uint64_t significand;
    double log2Distance;
};
#include "sine_near_multiples.inc"

// The reference, and the same at 256 bits rounded once more to 64: the two must agree (a
// disagreement would be a double rounding, which MPFR's own correctly rounded result avoids).
Float80 Reference(Float80 x, mpfr_t wide, mpfr_t narrow, mpfr_t argument)
{
    oracle::SetMpfr(argument, x);
    mpfr_sin(wide, argument, MPFR_RNDN);
    mpfr_set(narrow, wide, MPFR_RNDN);
    const Float80 viaWide = oracle::GetFloat80(narrow);
    mpfr_sin(narrow, argument, MPFR_RNDN);
    const Float80 direct = oracle::GetFloat80(narrow);
    EXPECT_TRUE(SameBits(viaWide, direct)) << "double rounding at " << Hex(x);
    return direct;
}

struct Counts {
    long arguments = 0;
    long wrong = 0;
    long fastUndecided = 0;
    long sinlDiffers = 0;
};

class SineAgainstMpfr : public ::testing::Test {
protected:
    void SetUp() override
    {
        mpfr_init2(wide_, 256);
        mpfr_init2(narrow_, 64);
        mpfr_init2(argument_, 64);
    }
    void TearDown() override
    {
        mpfr_clear(wide_);
        mpfr_clear(narrow_);
        mpfr_clear(argument_);
        mpfr_free_cache();
    }

    void Check(Float80 x, Counts &counts)
    {
        const Float80 expected = Reference(x, wide_, narrow_, argument_);
        const Float80 got = number::SineFloat80(x);
        ++counts.arguments;
        if (!SameBits(got, expected)) {
            ++counts.wrong;
            ADD_FAILURE() << "sin " << Hex(x) << ": " << Hex(got) << ", correctly rounded "
                          << Hex(expected);
        }
        Float80 fast;
        if (x.biasedExponent() >= kBias - 32 && !number::sine_detail::SineFast(x, fast))
            ++counts.fastUndecided;
#if KMITAVKA_HAS_X87
        if (!SameBits(oracle::FromLongDouble(sinl(oracle::ToLongDouble(x))), expected))
            ++counts.sinlDiffers;
#endif
    }

    static void Report(const char *what, const Counts &counts)
    {
        std::printf("%s: %ld arguments, %ld wrong, %ld left to the careful stage", what,
                    counts.arguments, counts.wrong, counts.fastUndecided);
#if KMITAVKA_HAS_X87
        std::printf(", glibc sinl differs on %ld (%.3f%%)", counts.sinlDiffers,
                    100.0 * static_cast<double>(counts.sinlDiffers) /
                        static_cast<double>(counts.arguments));
#endif
        std::printf("\n");
    }

    mpfr_t wide_, narrow_, argument_;
};

TEST_F(SineAgainstMpfr, EveryBinadeUpTo2To63)
{
    Random random(0x5EED0001);
    Counts counts;
    // From 2^-33 to 2^63, where the sine is more than its argument rounded.
    for (int i = 0; i < 610000; ++i)
        Check(RandomNormal(random, kBias - 33, kBias + 62), counts);
    // Every binade of the format below 2^63.
    for (int i = 0; i < 100000; ++i)
        Check(RandomNormal(random, 1, kBias + 62), counts);
    // Significands with long runs of equal bits, where the reduction's words meet.
    for (int i = 0; i < 50000; ++i) {
        const int ones = random.Between(1, 64);
        const std::uint64_t pattern = ones == 64 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> ones);
        const std::uint64_t significand =
            (random.Next() & 1) != 0 ? pattern : pattern | (random.Next() & 0xFF);
        Check(Float80::FromBits(false, random.Between(kBias - 33, kBias + 62), significand | kTop),
              counts);
    }
    Report("every binade", counts);
    EXPECT_EQ(counts.wrong, 0);
}

// From 2^63 to the largest finite number, where the reduction skips the leading words of 2/pi
// (their products with x are multiples of 4); also each stage on its own, where it decides.
TEST_F(SineAgainstMpfr, EveryBinadeFrom2To63On)
{
    Random random(0x5EED0005);
    Counts counts;
    std::vector<Float80> arguments;
    for (int i = 0; i < 20000; ++i)
        arguments.push_back(RandomNormal(random, kBias + 63, Float80::kMaxFiniteExponent));
    // Both sides of every binade where the window of 2/pi moves on by a word.
    for (int biased = kBias + 63 + 2; biased <= Float80::kMaxFiniteExponent; biased += 64)
        for (const int side : {-1, 0})
            arguments.push_back(RandomNormal(random, biased + side, biased + side));
    for (const Float80 x : arguments)
        Check(x, counts);
    Report("from 2^63 on", counts);
    EXPECT_EQ(counts.wrong, 0);

    for (std::size_t i = 0; i < arguments.size(); i += 10) {
        const Float80 x = arguments[i];
        const Float80 expected = Reference(x, wide_, narrow_, argument_);
        Float80 result;
        if (number::sine_detail::SineFast(x, result)) {
            EXPECT_TRUE(SameBits(result, expected)) << "fast stage, sin " << Hex(x);
        }
        for (const int words : {2, 3, 8, 16}) {
            if (number::sine_detail::SineCareful(x, words, result)) {
                EXPECT_TRUE(SameBits(result, expected)) << words << " words, sin " << Hex(x);
            } else {
                EXPECT_NE(words, 16) << "16 words undecided, sin " << Hex(x);
            }
        }
    }
}

TEST_F(SineAgainstMpfr, DenormalZeroAndTinyArguments)
{
    Random random(0x5EED0002);
    Counts counts;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t significand = random.Next() >> random.Between(1, 63);
        Check(Float80::FromBits((random.Next() & 1) != 0, 0, significand), counts);
    }
    Check(Float80::FromBits(false, 0, 0), counts);
    Check(Float80::FromBits(true, 0, 0), counts);
    Check(Float80::FromBits(false, 0, 1), counts);
    // Around 2^-32, where the sine first falls one unit below its argument.
    for (int i = 0; i < 20000; ++i)
        Check(RandomNormal(random, kBias - 40, kBias - 31), counts);
    Report("denormal and tiny", counts);
    EXPECT_EQ(counts.wrong, 0);
}

TEST_F(SineAgainstMpfr, CloseToMultiplesOfHalfPi)
{
    Random random(0x5EED0003);
    Counts counts;
    // Random multiples n * pi/2 with n from 1 to 2^62 (below 2^63), a few units either side.
    for (int i = 0; i < 40000; ++i) {
        const int bits = random.Between(1, 62);
        const std::uint64_t n = (random.Next() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
        for (int steps = -2; steps <= 2; ++steps)
            Check(NearMultipleOfHalfPi(n, steps), counts);
    }
    // The closest ones per binade, ±16 units.
    for (const NearMultiple &near : kNearMultiples) {
        for (int steps = -16; steps <= 16; ++steps) {
            const std::uint64_t significand = near.significand + static_cast<std::uint64_t>(steps);
            if ((significand & kTop) == 0 || (near.significand & kTop) == 0)
                continue; // stays in the binade
            const Float80 x = Float80::FromBits(false, near.biased, significand);
            Check(x, counts);
            Check(Float80::FromBits(true, x.biasedExponent(), x.significand), counts);
        }
    }
    Report("close to multiples of pi/2", counts);
    EXPECT_EQ(counts.wrong, 0);
}

// The careful stage alone, at each precision: where it decides, it is right; with 16 words it
// decides every argument here.
TEST_F(SineAgainstMpfr, CarefulStageAtEveryPrecision)
{
    Random random(0x5EED0004);
    std::vector<Float80> arguments;
    for (int i = 0; i < 6000; ++i)
        arguments.push_back(RandomNormal(random, kBias - 32, kBias + 62));
    for (const NearMultiple &near : kNearMultiples)
        arguments.push_back(Float80::FromBits(false, near.biased, near.significand));
    for (int i = 0; i < 2000; ++i) {
        const int bits = random.Between(1, 62);
        const std::uint64_t n = (random.Next() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
        arguments.push_back(NearMultipleOfHalfPi(n, random.Between(-1, 1)));
    }
    for (const int words : {2, 3, 4, 8, 16}) {
        long decided = 0;
        for (const Float80 x : arguments) {
            Float80 result;
            if (!number::sine_detail::SineCareful(x, words, result))
                continue;
            ++decided;
            const Float80 expected = Reference(x, wide_, narrow_, argument_);
            EXPECT_TRUE(SameBits(result, expected))
                << words << " words, sin " << Hex(x) << ": " << Hex(result)
                << ", correctly rounded " << Hex(expected);
        }
        std::printf("careful stage, %d words: decided %ld of %zu\n", words, decided,
                    arguments.size());
        if (words == 16) {
            EXPECT_EQ(decided, static_cast<long>(arguments.size()));
        }
    }
}

// The constants of the reduction: 2/pi and pi/4 as MPFR computes them, bit for bit.
TEST_F(SineAgainstMpfr, ConstantsAreTheBitsOfTwoOverPiAndPiOver4)
{
    const auto check = [](const std::uint64_t *words, int count, bool twoOverPi) {
        mpfr_t v, scaled;
        mpfr_init2(v, 64 * count + 128);
        mpfr_init2(scaled, 64 * count + 128);
        mpfr_const_pi(v, MPFR_RNDN);
        if (twoOverPi)
            mpfr_ui_div(v, 2, v, MPFR_RNDN);
        else
            mpfr_div_2ui(v, v, 2, MPFR_RNDN);
        for (int i = 0; i < count; ++i) {
            mpfr_mul_2ui(scaled, v, 64, MPFR_RNDN); // exact
            mpfr_floor(scaled, scaled);
            const unsigned long word = mpfr_get_ui(scaled, MPFR_RNDZ);
            EXPECT_EQ(word, words[i]) << (twoOverPi ? "2/pi" : "pi/4") << " word " << i;
            mpfr_mul_2ui(v, v, 64, MPFR_RNDN);
            mpfr_sub(v, v, scaled, MPFR_RNDN); // exact: the fraction
        }
        mpfr_clear(v);
        mpfr_clear(scaled);
    };
    check(number::sine_tables::kTwoOverPi,
          static_cast<int>(std::size(number::sine_tables::kTwoOverPi)), true);
    check(number::sine_tables::kPiOver4, static_cast<int>(std::size(number::sine_tables::kPiOver4)),
          false);
}

} // namespace
