/*
 * Tests arithmetic on 80-bit extended numbers that throws a fault instead of giving a meaningless
 * result: the four operations, truncation and rounding to 64-bit integers, and the sine. Operands
 * and expected results are written as raw bits, a sign-and-exponent word with bias 0x3FFF and a
 * 64-bit significand whose top bit is the integer part, so results are compared to the last bit.
 * Tables of cases run in loops, and ExpectFault runs an operation and compares the kind of the
 * fault it throws with the expected one.
 */
#include "core/number/checked.h"
#include "tests/support/float80_bits.h"

#include <gtest/gtest.h>

#include <cstdint>

using number::Float80;
using number::FloatFault;

namespace {

using testing_support::Bits;

// The exponent word less the bias is 0x403E - 0x3FFF = 63 and the significand is 1.0, which gives
// 2^63, one more than INT64_MAX.
constexpr Float80 kTwoTo63 = Bits(0x403E, 0x8000000000000000);
// Exponent word 0x7FFF is kept for infinities and NaNs, so 0x7FFE with a full significand is the
// largest finite number.
constexpr Float80 kMax = Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Float80 kInfinity = Bits(0x7FFF, 0x8000000000000000);
// The bit below the integer bit marks a quiet NaN; with that bit clear the value would be
// kInfinity.
constexpr Float80 kQuietNaN = Bits(0x7FFF, 0xC000000000000000);
constexpr Float80 kHalf = Bits(0x3FFE, 0x8000000000000000);
constexpr Float80 kZero = Bits(0, 0);

// Expects `operation` to raise the fault `kind`.
template <class Operation>
void ExpectFault(Operation operation, FloatFault::Kind kind)
{
    // An operation that returns reaches ADD_FAILURE, which records the failure without leaving the
    // test, so a loop over cases goes on. An exception of another type is not caught here and
    // passes on to the test framework.
    try {
        operation();
        ADD_FAILURE() << "no fault";
    } catch (const FloatFault &f) {
        EXPECT_EQ(f.kind(), kind);
    }
}

// The page catches the faults as WebAssembly exceptions; in WebAssembly these tests throw and catch
// them the same way, not through emscripten's JavaScript-based exceptions.
#if defined(__EMSCRIPTEN__) && !defined(__wasm_exception_handling__)
#error "the WebAssembly build must use WebAssembly exceptions (-fwasm-exceptions), as the page does"
#endif

// The operation is a plain function pointer, so the lambdas in the table cannot capture; they use
// namespace constants and literals.
struct FaultCase {
    const char *name;
    Float80 (*op)();
    FloatFault::Kind kind;
};

TEST(CheckedArithmetic, RaisesTheFaultsOfThe80BitRules)
{
    // The denormal divisor is about 1e-4940, so 6.28 divided by it is about 6.28e4940, past the
    // largest number of about 1.19e4932. A zero divisor gives ZeroDivide for 1 / 0 but Invalid for
    // 0 / 0, which has no limit to stand for.
    const FaultCase cases[] = {
        {"add overflow", [] { return number::Add(kMax, kMax); }, FloatFault::Kind::Overflow},
        {"sub overflow", [] { return number::Sub(-kMax, kMax); }, FloatFault::Kind::Overflow},
        {"mul overflow", [] { return number::Mul(kMax, number::FromInt64(2)); },
         FloatFault::Kind::Overflow},
        {"div overflow", [] { return number::Div(kMax, kHalf); }, FloatFault::Kind::Overflow},
        {"div by denormal",
         [] { return number::Div(Bits(0x4001, 0xC8F5C28F5C28F5C3), Bits(0, 0x0000000663278E62)); },
         FloatFault::Kind::Overflow},
        {"div by kZero", [] { return number::Div(number::FromInt64(1), kZero); },
         FloatFault::Kind::ZeroDivide},
        {"kZero by kZero", [] { return number::Div(kZero, kZero); }, FloatFault::Kind::Invalid},
        {"infinity minus infinity", [] { return number::Sub(kInfinity, kInfinity); },
         FloatFault::Kind::Invalid},
        {"kZero times infinity", [] { return number::Mul(kZero, kInfinity); },
         FloatFault::Kind::Invalid},
        {"infinity by infinity", [] { return number::Div(kInfinity, -kInfinity); },
         FloatFault::Kind::Invalid},
    };
    for (const auto &c : cases) {
        // ExpectFault records failures at the same lines for all cases, so the name in the trace
        // tells which one failed.
        SCOPED_TRACE(c.name);
        ExpectFault(c.op, c.kind);
    }
    // Underflow, a denormal operand and an inexact result are silent.
    EXPECT_TRUE(SameBits(number::Mul(Bits(0, 0x0000000663278E62), Bits(0x3FBC, 0xBCE5086492111AEB)),
                         Bits(0, 0)));
    // Numbers next to kMax lie 2^16320 apart, so adding 1 rounds back to kMax and does not
    // overflow.
    EXPECT_TRUE(SameBits(number::Add(kMax, number::FromInt64(1)), kMax));
    // Operations on infinities and NaNs that the rules allow give them without a fault.
    EXPECT_TRUE(SameBits(number::Add(kInfinity, kMax), kInfinity));
    EXPECT_TRUE(SameBits(number::Div(number::FromInt64(1), kInfinity), Bits(0, 0)));
    // The NaN comes out with its bits unchanged and no fault, whereas Trunc, Round and Sine answer
    // the same operand with Invalid.
    EXPECT_TRUE(SameBits(number::Mul(kQuietNaN, number::FromInt64(3)), kQuietNaN));
}

// The library says what went wrong by the kind alone; the words the user reads are the
// program's (core/forms.h).
TEST(FloatFault, CarriesItsKindAndNoWordsOfTheProgram)
{
    for (const FloatFault::Kind kind :
         {FloatFault::Kind::Overflow, FloatFault::Kind::ZeroDivide, FloatFault::Kind::Invalid}) {
        const FloatFault fault(kind);
        EXPECT_EQ(fault.kind(), kind);
        // The text is the same for the three kinds, so a caller must tell faults apart by kind().
        EXPECT_STREQ(fault.what(), "number::FloatFault");
    }
}

TEST(Trunc, CutsTowardZeroWithinTheInt64Range)
{
    // At exponent 62 the significand 0xFFFFFFFFFFFFFFFE stands for half that integer, 2^63 - 1,
    // the largest result. The least denormal and negative zero both give 0.
    const struct {
        Float80 in;
        std::int64_t out;
    } cases[] = {
        {Bits(0x4000, 0xB99999999999999A), 2},  // 2.9
        {Bits(0xC000, 0xB99999999999999A), -2}, // -2.9
        {Bits(0xBFFE, 0x8000000000000000), 0},  // -0.5
        {Bits(0x4002, 0x8666666666666666), 8},  // 8.4
        {Bits(0x403D, 0xFFFFFFFFFFFFFFFE), INT64_MAX},
        {-kTwoTo63, INT64_MIN},
        {Bits(0x403A, 0xDE0B6B3A76400000), 1000000000000000000},
        {Bits(0, 1), 0},
        {Bits(0x8000, 0), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(number::Trunc(c.in), c.out);
    }
}

TEST(Round, TiesGoToTheEvenNeighbour)
{
    // 2.5 gives 2 and 3.5 gives 4, while 215.5 and 216.5 both give 216. The entry just below 0.5
    // must give 0; adding 0.5 and cutting off would fail there, as the sum itself rounds up to 1.
    const struct {
        Float80 in;
        std::int64_t out;
    } cases[] = {{Bits(0x3FFE, 0x8000000000000000), 0},
                 {Bits(0x3FFF, 0xC000000000000000), 2},
                 {Bits(0x4000, 0xA000000000000000), 2},
                 {Bits(0x4000, 0xE000000000000000), 4},
                 {Bits(0xC000, 0xA000000000000000), -2},
                 {Bits(0xC000, 0xE000000000000000), -4},
                 {Bits(0x4000, 0x9FFE5C91D14E3BCD), 2},
                 {Bits(0x4006, 0xD780000000000000), 216},
                 {Bits(0x4006, 0xD880000000000000), 216},
                 {-kTwoTo63, INT64_MIN},
                 {Bits(0x3FFE, 0x8000000000000001), 1},
                 {Bits(0x3FFD, 0xFFFFFFFFFFFFFFFF), 0},
                 {Bits(0x403D, 0xFFFFFFFFFFFFFFFD), INT64_MAX - 1}}; // 2^63 - 1.5
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(number::Round(c.in), c.out);
    }
}

TEST(TruncAndRound, ValuesOutsideInt64AreInvalid)
{
    // 2^63 - 0.5 truncates to the largest 64-bit integer but rounds to the even 2^63.
    EXPECT_EQ(number::Trunc(Bits(0x403D, 0xFFFFFFFFFFFFFFFF)), INT64_MAX);
    EXPECT_THROW(number::Round(Bits(0x403D, 0xFFFFFFFFFFFFFFFF)), FloatFault);

    // -2^63 is still valid, and numbers of that size lie 1 apart, so -(2^63 + 1) is the nearest
    // one below the range. 1e19 would fit an unsigned 64-bit integer but not a signed one.
    const Float80 outside[] = {kTwoTo63,
                               Bits(0xC03E, 0x8000000000000001), // -(2^63 + 1)
                               Bits(0x403E, 0x8AC7230489E80000), // 1e19
                               Bits(0xC062, 0xC9F2C9CD04674EDF), // -1e30
                               kInfinity,
                               -kInfinity,
                               kQuietNaN};
    for (Float80 x : outside) {
        SCOPED_TRACE(x.signExponent);
        // ExpectFault is a template that takes any callable, so these lambdas may capture x,
        // unlike those of FaultCase.
        ExpectFault([x] { return number::Trunc(x); }, FloatFault::Kind::Invalid);
        ExpectFault([x] { return number::Round(x); }, FloatFault::Kind::Invalid);
    }
}

TEST(Sine, InfinitiesAndNaNsAreInvalid)
{
    for (const Float80 x : {kInfinity, -kInfinity, kQuietNaN}) {
        SCOPED_TRACE(x.signExponent);
        ExpectFault([x] { return number::Sine(x); }, FloatFault::Kind::Invalid);
    }
}

TEST(Sine, IsTheCorrectlyRoundedSine)
{
    // Both zeros are listed because the sine keeps the sign of zero, a difference that a
    // comparison by value would not show.
    const struct {
        Float80 x, sine;
    } cases[] = {
        {Bits(0x3FFE, 0x8000000000000000), Bits(0x3FFD, 0xF57743A2582F7F44)}, // 0.5
        {Bits(0x3FFF, 0x8000000000000000), Bits(0x3FFE, 0xD76AA47848677021)}, // 1
        {Bits(0x4000, 0xA000000000000000), Bits(0x3FFE, 0x9935786E7E558405)}, // 2.5
        {Bits(0xC000, 0xC000000000000000), Bits(0xBFFC, 0x9081C36DB6AADA79)}, // -3
        {Bits(0, 0), Bits(0, 0)},
        {Bits(0x8000, 0), Bits(0x8000, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x.signExponent);
        EXPECT_TRUE(SameBits(number::Sine(c.x), c.sine));
    }
}

} // namespace
