// The software 80-bit arithmetic on known cases, on every processor: ties, the edges of the
// range, gradual underflow, infinities and the NaN rules, the conversions. On x86 each row is
// also checked against the x87 unit, so the table itself cannot be wrong.

#include "core/number/float80.h"
#include "tests/support/float80_bits.h"
#include "tests/support/x87_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using number::Float80;
using number::Int128;

namespace {

using testing_support::Bits;

using testing_support::Hex;

// Bits takes the sign and biased exponent as one 16-bit number, then the 64-bit significand, whose
// top bit is the explicit integer bit. The value is significand * 2^(exponent - 0x3FFF - 63):
// kThree has exponent 0x4000 and significand 0xC000000000000000, so it is 1.5 * 2 = 3.
constexpr Float80 kOne = Bits(0x3FFF, 0x8000000000000000);
constexpr Float80 kTwo = Bits(0x4000, 0x8000000000000000);
constexpr Float80 kThree = Bits(0x4000, 0xC000000000000000);
constexpr Float80 kHalf = Bits(0x3FFE, 0x8000000000000000);
constexpr Float80 kOneAndHalf = Bits(0x3FFF, 0xC000000000000000);
constexpr Float80 kMax = Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
// Exponent 1 with the integer bit set, which is 2^-16382. Exponent 0 uses the same scale as
// exponent 1, so the denormals below it are spaced by kDenormMin, 2^-16445.
constexpr Float80 kMinNormal = Bits(0x0001, 0x8000000000000000);
constexpr Float80 kDenormMin = Bits(0, 1);
constexpr Float80 kZero = Bits(0, 0);
constexpr Float80 kMinusZero = Bits(0x8000, 0);
constexpr Float80 kInfinity = Bits(0x7FFF, 0x8000000000000000);
constexpr Float80 kMinusInfinity = Bits(0xFFFF, 0x8000000000000000);
// The negative quiet NaN with no payload. An invalid operation gives it when neither operand is a
// NaN; with a NaN operand the result comes from that operand instead.
constexpr Float80 kIndefinite = Bits(0xFFFF, 0xC000000000000000);

using oracle::Op;

// One-letter names keep the table rows short. A row joins them with |, as in O | P for an
// overflow, which is inexact as well.
constexpr unsigned I = number::kInvalid, D = number::kDenormal, Z = number::kZeroDivide,
                   O = number::kOverflow, U = number::kUnderflow, P = number::kInexact;

// One row of the table: x op y must give result bit for bit and raise the listed flags.
struct Case {
    const char *what;
    Op op;
    Float80 x, y, result;
    // The complete set, compared for equality: 0 demands that nothing is raised, and a flag too
    // many fails as surely as one missing.
    unsigned flags;
};

// The spacing above 1 is 2^-63, so 2^-64 is half a unit and makes a tie. Tininess is judged after
// rounding to 64 bits with an unbounded exponent: kMinNormal * (1 + 2^-63) * (1 - 2^-63) is
// kMinNormal * (1 - 2^-126), which rounds to kMinNormal and raises P alone. kMinNormal * (1 -
// 2^-64) fits 64 bits below the limit, so it is tiny, and storing it loses a bit: U | P, although
// the stored result is the same. An exact denormal result raises no U.
const Case kCases[] = {
    {"1 + 2^-64 is a tie, to the even 1", Op::Add, kOne, Bits(0x3FBF, 0x8000000000000000), kOne, P},
    {"(1 + 2^-63) + 2^-64 is a tie, to the even neighbour above", Op::Add,
     Bits(0x3FFF, 0x8000000000000001), Bits(0x3FBF, 0x8000000000000000),
     Bits(0x3FFF, 0x8000000000000002), P},
    {"1 + 2^-64 + a little rounds up", Op::Add, kOne, Bits(0x3FBF, 0x8000000000000001),
     Bits(0x3FFF, 0x8000000000000001), P},
    {"1 - 2^-65 is a tie, to the even 1", Op::Sub, kOne, Bits(0x3FBE, 0x8000000000000000), kOne, P},
    {"1 - 2^-64 is exact", Op::Sub, kOne, Bits(0x3FBF, 0x8000000000000000),
     Bits(0x3FFE, 0xFFFFFFFFFFFFFFFF), 0},
    {"x - x is +0", Op::Sub, kThree, kThree, kZero, 0},
    {"-x + x is +0", Op::Add, Bits(0xC000, 0xC000000000000000), kThree, kZero, 0},
    {"-0 + -0 is -0", Op::Add, kMinusZero, kMinusZero, kMinusZero, 0},
    {"-0 + +0 is +0", Op::Add, kMinusZero, kZero, kZero, 0},
    {"-0 - +0 is -0", Op::Sub, kMinusZero, kZero, kMinusZero, 0},
    {"max + max overflows", Op::Add, kMax, kMax, kInfinity, O | P},
    {"max * 2 overflows", Op::Mul, kMax, kTwo, kInfinity, O | P},
    {"-max * 2 overflows to -infinity", Op::Mul, Bits(0xFFFE, 0xFFFFFFFFFFFFFFFF), kTwo,
     kMinusInfinity, O | P},
    {"max + half an ulp is a tie, to the even neighbour: it overflows", Op::Add, kMax,
     Bits(0x7FBE, 0x8000000000000000), kInfinity, O | P},
    {"max + less than half an ulp is max", Op::Add, kMax, Bits(0x7FBD, 0xFFFFFFFFFFFFFFFF), kMax,
     P},
    {"1 / 3", Op::Div, kOne, kThree, Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB), P},
    {"2 / 3", Op::Div, kTwo, kThree, Bits(0x3FFE, 0xAAAAAAAAAAAAAAAB), P},
    {"3 / 2 is exact", Op::Div, kThree, kTwo, kOneAndHalf, 0},
    {"1 / 0 divides by zero", Op::Div, kOne, kZero, kInfinity, Z},
    {"-1 / +0 is -infinity", Op::Div, Bits(0xBFFF, 0x8000000000000000), kZero, kMinusInfinity, Z},
    {"a denormal / 0 divides by zero, before the denormal operand counts", Op::Div, kDenormMin,
     kMinusZero, kMinusInfinity, Z},
    {"0 / 0 is invalid", Op::Div, kZero, kZero, kIndefinite, I},
    {"infinity / infinity is invalid", Op::Div, kInfinity, kMinusInfinity, kIndefinite, I},
    {"infinity - infinity is invalid", Op::Sub, kInfinity, kInfinity, kIndefinite, I},
    {"0 * infinity is invalid", Op::Mul, kMinusZero, kInfinity, kIndefinite, I},
    {"infinity / 0 is infinity", Op::Div, kInfinity, kZero, kInfinity, 0},
    {"1 / infinity is 0", Op::Div, kOne, kMinusInfinity, kMinusZero, 0},
    {"the smallest normal halved is an exact denormal", Op::Mul, kMinNormal, kHalf,
     Bits(0, 0x4000000000000000), 0},
    {"half the smallest denormal is a tie, to the even 0", Op::Mul, kDenormMin, kHalf, kZero,
     D | U | P},
    {"one and a half smallest denormals is a tie, to the even 2", Op::Mul, kDenormMin, kOneAndHalf,
     Bits(0, 2), D | U | P},
    {"just below the smallest normal before rounding, not tiny after it", Op::Mul,
     Bits(0x0001, 0x8000000000000001), Bits(0x3FFE, 0xFFFFFFFFFFFFFFFE), kMinNormal, P},
    {"the smallest normal less 2^-64 of itself is tiny", Op::Mul, kMinNormal,
     Bits(0x3FFE, 0xFFFFFFFFFFFFFFFF), kMinNormal, U | P},
    {"denormals add exactly", Op::Add, Bits(0, 0x7FFFFFFFFFFFFFFF), kDenormMin, kMinNormal, D},
    {"a tiny quotient, a tie to the even 0", Op::Div, kMinNormal, Bits(0x403F, 0x8000000000000000),
     kZero, U | P},
    {"a denormal divided into the normal range", Op::Div, Bits(0, 0x0000000663278E62),
     Bits(0x3FBC, 0xBCE5086492111AEB), Bits(0x0027, 0x8A80C2F6DC44A207), D | P},
    {"a quiet NaN passes", Op::Add, Bits(0x7FFF, 0xC000000000000005), kOne,
     Bits(0x7FFF, 0xC000000000000005), 0},
    {"a signalling NaN is quieted and invalid", Op::Mul, kOne, Bits(0xFFFF, 0x8000000000000005),
     Bits(0xFFFF, 0xC000000000000005), I},
    {"of two NaNs the larger significand wins", Op::Add, Bits(0x7FFF, 0xC000000000000001),
     Bits(0xFFFF, 0xC000000000000002), Bits(0xFFFF, 0xC000000000000002), 0},
    {"a quiet NaN wins over a signalling one", Op::Div, Bits(0x7FFF, 0xBFFFFFFFFFFFFFFF),
     Bits(0xFFFF, 0xC000000000000000), Bits(0xFFFF, 0xC000000000000000), I},
    {"equal significands: negative only when both are", Op::Sub, Bits(0xFFFF, 0xC000000000000001),
     Bits(0x7FFF, 0xC000000000000001), Bits(0x7FFF, 0xC000000000000001), 0},
    {"a subtraction keeps the NaN's sign", Op::Sub, kOne, Bits(0x7FFF, 0xC000000000000007),
     Bits(0x7FFF, 0xC000000000000007), 0},
    {"a pseudo-denormal is the value it denotes", Op::Mul, Bits(0, 0x8000000000000000), kOne,
     kMinNormal, D},
    {"an unnormal is an invalid operand", Op::Add, Bits(0x3FFF, 0x4000000000000000), kOne,
     kIndefinite, I},
    {"a pseudo-infinity is an invalid operand", Op::Mul, Bits(0x7FFF, 0), kOne, kIndefinite, I},
};

TEST(Float80, KnownResultsAndFlags)
{
    // The checks are EXPECT, not ASSERT, so one failing row does not hide those after it; the
    // trace names the row.
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        // Starts at zero for each row, so that no flag from an earlier row can enter the
        // comparison.
        unsigned flags = 0;
        const Float80 r = oracle::Software(c.op, c.x, c.y, flags);
        // Bits are compared, not values: by value -0 would equal +0, and a NaN would not equal
        // itself.
        EXPECT_TRUE(SameBits(r, c.result)) << Hex(r) << ", expected " << Hex(c.result);
        EXPECT_EQ(flags, c.flags);
#if KMITAVKA_HAS_X87
        // The native run has its own flags and is held against the table rather than against the
        // software result. A failure here alone therefore points at the row, not at the software
        // arithmetic.
        unsigned nativeFlags = 0;
        const Float80 native = oracle::Native(c.op, c.x, c.y, nativeFlags);
        EXPECT_TRUE(SameBits(native, c.result)) << "the x87 disagrees";
        EXPECT_EQ(nativeFlags, c.flags) << "the x87 disagrees";
#endif
    }
}

TEST(Float80, DenormalOperandsAreFlagged)
{
    // kDenormMin is far below half a unit of 1, so the sum cannot be exact and the inexact flag
    // joins the denormal one. The second call, 1 * 2, is the counterpart: normal operands and an
    // exact product leave the flags empty.
    unsigned flags = 0;
    number::Add(kDenormMin, kOne, flags);
    EXPECT_EQ(flags, number::kDenormal | number::kInexact);
    flags = 0;
    number::Mul(kOne, kTwo, flags);
    EXPECT_EQ(flags, 0u);
}

TEST(Float80, ComparisonsOrderByValue)
{
    // Equal and Unordered cannot be read off the raw bits. The two zeros differ in the sign bit,
    // and the pseudo-denormal differs from kMinNormal in its exponent field, yet both pairs are
    // equal; kIndefinite has the same bits on both sides and is still unordered. Among negative
    // numbers the larger magnitude is the lesser, as the rows with 0x8000 show.
    const struct {
        Float80 x, y;
        number::Order order;
    } cases[] = {
        {kZero, kMinusZero, number::Order::Equal},
        {kOne, kTwo, number::Order::Less},
        {Bits(0xBFFF, 0x8000000000000000), kMinusZero, number::Order::Less},
        {kDenormMin, kZero, number::Order::Greater},
        {Bits(0x8000, 1), kDenormMin, number::Order::Less},
        {Bits(0x8000, 2), Bits(0x8000, 1), number::Order::Less},
        {kMax, kInfinity, number::Order::Less},
        {kMinusInfinity, Bits(0xFFFE, 0xFFFFFFFFFFFFFFFF), number::Order::Less},
        {kInfinity, kInfinity, number::Order::Equal},
        {kIndefinite, kIndefinite, number::Order::Unordered},
        {kOne, Bits(0x7FFF, 0x8000000000000001), number::Order::Unordered},
        {Bits(0, 0x8000000000000000), kMinNormal, number::Order::Equal},    // pseudo-denormal
        {Bits(0x3FFF, 0x4000000000000000), kOne, number::Order::Unordered}, // unnormal
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Hex(c.x) + " " + Hex(c.y));
        EXPECT_EQ(number::Compare(c.x, c.y), c.order);
    }
}

TEST(Float80, IntegerConversions)
{
    // A 64-bit integer always fits the 64-bit significand, so FromInt64 is exact and has no flags
    // to report. INT64_MAX is 63 one bits: normalised, they move up one place to
    // 0xFFFFFFFFFFFFFFFE with exponent 0x3FFF + 62 = 0x403D.
    EXPECT_TRUE(SameBits(number::FromInt64(0), kZero));
    EXPECT_TRUE(SameBits(number::FromInt64(3), kThree));
    EXPECT_TRUE(SameBits(number::FromInt64(INT64_MIN), Bits(0xC03E, 0x8000000000000000)));
    EXPECT_TRUE(SameBits(number::FromInt64(INT64_MAX), Bits(0x403D, 0xFFFFFFFFFFFFFFFE)));
    EXPECT_TRUE(SameBits(number::FromInt64(-1), Bits(0xBFFF, 0x8000000000000000)));

    // From 2^64 on the significand counts in steps of 2, so odd integers are ties. 2^64 + 1 lies
    // between significands ending in 0 and 1 and goes to 0; 2^64 + 3 lies between 1 and 2 and goes
    // to 2. The negative row is -(2^64 + 7), between 3 and 4, and goes to 4.
    const Int128 twoTo64 = Int128{1} << 64;
    const struct {
        Int128 in;
        Float80 out;
        unsigned flags;
    } wide[] = {
        {twoTo64 + 1, Bits(0x403F, 0x8000000000000000), P}, // a tie, to even
        {twoTo64 + 3, Bits(0x403F, 0x8000000000000002), P}, // a tie, to even
        {twoTo64 + 2, Bits(0x403F, 0x8000000000000001), 0},
        {-(twoTo64 + 3) - 4, Bits(0xC03F, 0x8000000000000004), P},
        {Int128{-7}, Bits(0xC001, 0xE000000000000000), 0},
    };
    for (const auto &c : wide) {
        unsigned flags = 0;
        const Float80 r = number::FromInt128(c.in, flags);
        EXPECT_TRUE(SameBits(r, c.out)) << Hex(r);
        EXPECT_EQ(flags, c.flags);
    }

    // The limits are not symmetric: -2^63 fits and +2^63 does not. Its neighbour -(2^63 + 1) is
    // already an integer, so no rounding mode can bring it back into range.
    const struct {
        Float80 in;
        number::Rounding mode;
        bool fits;
        std::int64_t out;
    } toInt[] = {
        {kOneAndHalf, number::Rounding::NearestEven, true, 2},
        {kOneAndHalf, number::Rounding::TowardZero, true, 1},
        {kOneAndHalf, number::Rounding::Up, true, 2},
        {Bits(0xBFFF, 0xC000000000000000), number::Rounding::Up, true, -1},
        {kHalf, number::Rounding::NearestEven, true, 0},
        {kDenormMin, number::Rounding::Up, true, 1},
        {Bits(0xC03E, 0x8000000000000000), number::Rounding::NearestEven, true, INT64_MIN},
        {Bits(0x403E, 0x8000000000000000), number::Rounding::TowardZero, false, 0},
        {Bits(0xC03E, 0x8000000000000001), number::Rounding::TowardZero, false, 0},
        {kInfinity, number::Rounding::TowardZero, false, 0},
        {kIndefinite, number::Rounding::NearestEven, false, 0},
    };
    for (const auto &c : toInt) {
        SCOPED_TRACE(Hex(c.in));
        std::int64_t out = 0;
        unsigned flags = 0;
        EXPECT_EQ(number::ToInt64(c.in, c.mode, out, flags), c.fits);
        // The output is compared only when the value fits. When it does not, invalid must be the
        // only flag, with no inexact beside it. Flags of a successful conversion are not checked
        // in this test.
        if (c.fits)
            EXPECT_EQ(out, c.out);
        else
            EXPECT_EQ(flags, number::kInvalid);
    }
}

TEST(Float80, RoundingToIntegralValues)
{
    // A result of zero keeps the sign of its operand. 2.5 goes to the even 2, while 1.5 goes up to
    // the even 2. The operand with exponent 0x4045 has a last place worth 2^(70 - 63) = 2^7, so it
    // is an integer already and must come back unchanged even when rounding up.
    const struct {
        Float80 in;
        number::Rounding mode;
        Float80 out;
    } cases[] = {
        {Bits(0xBFFE, 0x8000000000000000), number::Rounding::Up, kMinusZero}, // ceil(-0.5) = -0
        {kHalf, number::Rounding::Up, kOne},
        {kOneAndHalf, number::Rounding::NearestEven, kTwo},
        {Bits(0x4000, 0xA000000000000000), number::Rounding::NearestEven, kTwo}, // 2.5
        {Bits(0x4045, 0xC000000000000001), number::Rounding::Up, Bits(0x4045, 0xC000000000000001)},
        {kMinusInfinity, number::Rounding::Up, kMinusInfinity},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Hex(c.in));
        unsigned flags = 0;
        // Only the bits are checked here, not the flags.
        EXPECT_TRUE(SameBits(number::RoundToIntegral(c.in, c.mode, flags), c.out));
    }
    Int128 out = 0;
    // Shared by both calls below without a reset. The first value is an integer, so it gives no
    // cause for an inexact flag, and the last check expects kInvalid alone.
    unsigned flags = 0;
    EXPECT_TRUE(
        number::TruncToInt128(Bits(0xC045, 0xC000000000000001), out, flags)); // -(3*2^69 + 2^7)
    // Exponent 0x4045 means 2^70, and 1.5 * 2^70 is 3 * 2^69; the lowest significand bit adds 2^7
    // = 128. The literal is widened to Int128 before the shift because the product does not fit 64
    // bits.
    EXPECT_TRUE(out == -((Int128{3} << 69) + 128));
    EXPECT_FALSE(number::TruncToInt128(Bits(0x407E, 0x8000000000000000), out, flags)); // 2^127
    EXPECT_EQ(flags, number::kInvalid);
}

} // namespace
