/*
 * Checks the 80-bit number type bit by bit: reading it from text, arithmetic that raises faults,
 * conversion to 64-bit integers, the sine and the printing of whole numbers. Inputs and expected
 * results are mostly written as raw sign-exponent and significand fields and compared with
 * SameBits, because ordinary floating-point equality would take -0 for 0 and find a NaN unequal to
 * itself. Most tests walk a table and put the current row into a trace, so a failure names its
 * case. The locale test alone changes state of the whole process, and a guard object puts it back.
 */
#include "core/extended.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

using core::Extended;
using core::FloatFault;

namespace {

// An 80-bit number by its sign-and-exponent and significand fields.
constexpr Extended Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    // The aggregate takes the significand first, the reverse of the parameters here. Example:
    // Bits(0x4000, 0xA000000000000000) has exponent 0x4000 - 0x3FFF = 1 and significand 1.25,
    // since the top bit counts as 1, which gives 1.25 * 2 = 2.5.
    return Extended{significand, signExponent};
}

// Exponent 0x403E - 0x3FFF = 63 with significand 1.0: the first value above the range of a signed
// 64-bit integer, while its negative is still inside.
constexpr Extended kTwoTo63 = Bits(0x403E, 0x8000000000000000);
// The largest finite value: exponent field 0x7FFF is kept for infinities and NaNs, so 0x7FFE with
// a full significand is the end of the range.
constexpr Extended kMax = Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kInfinity = Bits(0x7FFF, 0x8000000000000000);
// Differs from infinity by the bit below the leading one. That bit makes the NaN quiet, so
// arithmetic may pass it on without a fault.
constexpr Extended kQuietNaN = Bits(0x7FFF, 0xC000000000000000);
constexpr Extended kHalf = Bits(0x3FFE, 0x8000000000000000);
constexpr Extended kZero = Bits(0, 0);

// One text with the exact bits it must turn into, so a result that is off by one unit in the last
// place fails.
struct Accepted {
    const char *text;
    Extended value;
};

// Texts the decimal conversion takes, and the 80-bit value each one denotes.
const Accepted kAccepted[] = {
    {"2.5", Bits(0x4000, 0xA000000000000000)},
    {" 2.5", Bits(0x4000, 0xA000000000000000)},
    {"   3", Bits(0x4000, 0xC000000000000000)},
    {".5", Bits(0x3FFE, 0x8000000000000000)},
    {"1.", Bits(0x3FFF, 0x8000000000000000)},
    {"+1", Bits(0x3FFF, 0x8000000000000000)},
    {"1e1", Bits(0x4002, 0xA000000000000000)},
    {"1E+1", Bits(0x4002, 0xA000000000000000)},
    {"10e-1", Bits(0x3FFF, 0x8000000000000000)},
    {"-3", Bits(0xC000, 0xC000000000000000)},
    {"0.1", Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
    {"12", Bits(0x4002, 0xC000000000000000)},
    {".", Bits(0, 0)},
    {"+.", Bits(0, 0)},
    {"e5", Bits(0, 0)},
    {"-e5", Bits(0x8000, 0)},
    {".e1", Bits(0, 0)},
    {"00012.50000", Bits(0x4002, 0xC800000000000000)},
    {"1e0004", Bits(0x400C, 0x9C40000000000000)},
    {"6.283185307179586477", Bits(0x4001, 0xC90FDAA22168C235)},
    {"1.18973149535723176502e4932", kMax},
    {"3.64519953188247460253e-4951", Bits(0, 1)},
    {"1e-5000", Bits(0, 0)},
    {"123456789012345678901234567890", Bits(0x405F, 0xC77487FB61B9F077)},
    {"1e-4950", Bits(0, 3)},
};

// Texts the conversion refuses: nothing before or after the number but leading blanks.
const char *const kRejected[] = {
    "",
    "   ",
    "-",
    "+",
    "2,5",
    "2.5 ",
    "\t2.5",
    "\n2",
    "1e",
    "1e+",
    "1e-",
    "1.5.2",
    "--1",
    "+-1",
    "$10",
    "1 e5",
    "1e5.5",
    "1e5e5",
    "inf",
    "nan",
    "INF",
    "0x10",
    "1_000",
    "e",
    "-.e",
    "1e4933",
    "1.2e4932",
    "-1e99999999999999999999",
    "\xc2\xa0"
    "1",
    "1\xe2\x80\xaf"
    "0",
    "\xd9\xa1",
};

TEST(TextToFloat, AcceptsTheGrammarWithCorrectlyRoundedValues)
{
    for (const auto &c : kAccepted) {
        SCOPED_TRACE(c.text);
        const auto v = core::TextToFloat(c.text);
        // Reading an empty optional is undefined, so a refused text has to end the test here,
        // before the value is used.
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(SameBits(*v, c.value));
    }
}

// A refusal is an empty result, not an exception, so a FloatFault thrown for one of these texts
// would also fail the test.
TEST(TextToFloat, RejectsEverythingElse)
{
    for (const char *text : kRejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::TextToFloat(text).has_value());
    }
    // The length is given explicitly because a view made from the bare literal would stop before
    // the null. These four characters include it, and it counts as a trailing character that
    // spoils the number.
    EXPECT_FALSE(core::TextToFloat(std::string_view("2.5\0", 4)).has_value());
}

TEST(TextToFloat, KeepsTheSignOfZero)
{
    // The zero comes about in different ways: written out, from a text without digits, or by
    // underflow, as 1e-6000 lies far below the smallest denormal of about 3.6e-4951. The minus
    // must survive in each case.
    for (const char *text : {"-0", "-.", "-0.0e7", "-e1", "-1e-6000"}) {
        SCOPED_TRACE(text);
        const auto v = core::TextToFloat(text);
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(SameBits(*v, Bits(0x8000, 0)));
    }
}

TEST(TextToFloat, TinyValuesBecomeDenormalsWithoutFailing)
{
    // The smallest denormal is about 3.645e-4951, so 1e-4950 is 2.74 of them and rounds to
    // significand 3 with exponent field 0.
    const auto v = core::TextToFloat("1e-4950");
    ASSERT_TRUE(v.has_value());
    // Guards against flushing to zero, which the exponent check below would not notice, because
    // zero has exponent field 0 too.
    EXPECT_GT(*v, Extended{});
    EXPECT_EQ(v->biasedExponent(), 0);
}

// Switches LC_NUMERIC to a locale with a decimal comma for one test; when the system has none
// installed, compiles the Czech one into a temporary folder.
class DecimalCommaLocale {
public:
    // Failure to get such a locale is silent here and leaves LC_NUMERIC as it was, so a test must
    // ask active() before it relies on the comma.
    DecimalCommaLocale()
    {
        // A null locale only asks for the current one. The answer is copied into saved_ at once,
        // since a later setlocale call may overwrite the string it points to.
        const char *previous = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = previous ? previous : "C";
        // A null result means the system does not have the locale, and the setting is then
        // unchanged.
        if (std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8"))
            return;
        const std::string dir = ::testing::TempDir() + "kmitavka-locale";
        // The output name contains slashes, so localedef writes a folder there and not into the
        // system's archive, which would need more rights. mkdir -p accepts a folder left by an
        // earlier run, and the quotes allow blanks in the path.
        const std::string command = "mkdir -p '" + dir + "' && localedef -i cs_CZ -f UTF-8 '" +
                                    dir + "/cs_CZ.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        // The C library looks in LOCPATH when it loads a locale, so the variable must be set
        // before the second setlocale.
        setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    }
    // Runs also when an ASSERT leaves the test early, so later tests in the same process get their
    // former locale back.
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    // Asks for the decimal point in force instead of trusting the results of setlocale. The
    // std::string makes this a comparison of text, not of two pointers.
    bool active() const { return std::localeconv()->decimal_point == std::string(","); }

private:
    std::string saved_;
};

TEST(TextToFloat, IgnoresTheUserLocale)
{
    // Must live until the end of the test, because its destructor switches the locale back.
    DecimalCommaLocale czech;
#ifdef __EMSCRIPTEN__
    // WebAssembly's C library knows only the "C" locale: its decimal point cannot become a comma.
    if (!czech.active())
        GTEST_SKIP() << "the C library has no locale with a decimal comma";
#endif
    // Without a comma in force the checks below would pass under the "C" locale and prove nothing.
    ASSERT_TRUE(czech.active()) << "localedef could not make a Czech locale";
    // An empty optional never equals a value, so this comparison covers both a refused text and a
    // wrong number.
    EXPECT_EQ(core::TextToFloat("2.5"), Bits(0x4000, 0xA000000000000000));
    EXPECT_EQ(core::TextToFloat("-1.25e1"), Bits(0xC002, 0xC800000000000000));
    EXPECT_FALSE(core::TextToFloat("2,5").has_value());
}

TEST(TextToFloat, LongDigitStringsAreExact)
{
    // 100,000 digits: the value is 10^99999 + 1, which lies beyond the range, and a long
    // fraction that must still round correctly.
    EXPECT_FALSE(core::TextToFloat("1" + std::string(99998, '0') + "1").has_value());
    // One third has the bits 1010... without end. Cut to 64 bits, the rest is more than half a
    // unit, so the last digit goes up from A to B. The 100,000 threes fall short of a third by far
    // too little to change that.
    const auto third = core::TextToFloat("0." + std::string(100000, '3'));
    ASSERT_TRUE(third.has_value());
    EXPECT_TRUE(SameBits(*third, Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB)));
}

// The page catches the faults as WebAssembly exceptions; in WebAssembly these tests throw and catch
// them the same way, not through emscripten's JavaScript-based exceptions.
#if defined(__EMSCRIPTEN__) && !defined(__wasm_exception_handling__)
#error "the WebAssembly build must use WebAssembly exceptions (-fwasm-exceptions), as the page does"
#endif

// The operation is a plain function pointer, which a lambda without captures converts to. The
// lambdas can still use kMax and the others, as those are constants at namespace scope.
struct FaultCase {
    const char *name;
    Extended (*op)();
    FloatFault::Kind kind;
};

TEST(CheckedArithmetic, RaisesTheFaultsOfThe80BitRules)
{
    // A finite result beyond kMax is an overflow, also when a tiny divisor causes it: 6.28 divided
    // by the denormal of about 1e-4940 would be 6.28e4940, past the limit of about 1.19e4932. Zero
    // as divisor gives ZeroDivide for 1 / 0 but Invalid for 0 / 0, which has no meaningful value.
    const FaultCase cases[] = {
        {"add overflow", [] { return core::Add(kMax, kMax); }, FloatFault::Kind::Overflow},
        {"sub overflow", [] { return core::Sub(-kMax, kMax); }, FloatFault::Kind::Overflow},
        {"mul overflow", [] { return core::Mul(kMax, core::FromInt64(2)); },
         FloatFault::Kind::Overflow},
        {"div overflow", [] { return core::Div(kMax, kHalf); }, FloatFault::Kind::Overflow},
        {"div by denormal",
         [] { return core::Div(Bits(0x4001, 0xC8F5C28F5C28F5C3), Bits(0, 0x0000000663278E62)); },
         FloatFault::Kind::Overflow},
        {"div by kZero", [] { return core::Div(core::FromInt64(1), kZero); },
         FloatFault::Kind::ZeroDivide},
        {"kZero by kZero", [] { return core::Div(kZero, kZero); }, FloatFault::Kind::Invalid},
        {"infinity minus infinity", [] { return core::Sub(kInfinity, kInfinity); },
         FloatFault::Kind::Invalid},
        {"kZero times infinity", [] { return core::Mul(kZero, kInfinity); },
         FloatFault::Kind::Invalid},
        {"infinity by infinity", [] { return core::Div(kInfinity, -kInfinity); },
         FloatFault::Kind::Invalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.op();
            // Reached when the operation returned normally. An exception of another type is not
            // caught below and fails the test by itself.
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), c.kind);
        }
    }
    // Underflow, a denormal operand and an inexact result are silent.
    EXPECT_TRUE(SameBits(core::Mul(Bits(0, 0x0000000663278E62), Bits(0x3FBC, 0xBCE5086492111AEB)),
                         Bits(0, 0)));
    // The last bit of kMax is worth 2^16320, so adding 1 changes nothing and the inexact result
    // raises no fault.
    EXPECT_TRUE(SameBits(core::Add(kMax, core::FromInt64(1)), kMax));
    // Operations on infinities and NaNs that the rules allow give them without a fault.
    EXPECT_TRUE(SameBits(core::Add(kInfinity, kMax), kInfinity));
    EXPECT_TRUE(SameBits(core::Div(core::FromInt64(1), kInfinity), Bits(0, 0)));
    // The NaN has to come out with the same bits, not as some other NaN.
    EXPECT_TRUE(SameBits(core::Mul(kQuietNaN, core::FromInt64(3)), kQuietNaN));
}

TEST(FloatFault, MessagesAreThoseTheUserSees)
{
    EXPECT_STREQ(FloatFault(FloatFault::Kind::Overflow).what(), "Floating point overflow");
    EXPECT_STREQ(FloatFault(FloatFault::Kind::Invalid).what(), "Invalid floating point operation");
}

TEST(Trunc, CutsTowardZeroWithinTheInt64Range)
{
    // At exponent field 0x403D the last significand bit is worth one half, so 0xFFFFFFFFFFFFFFFE
    // there is exactly 2^63 - 1. The row for -2^63 shows that the range reaches one further on the
    // negative side.
    const struct {
        Extended in;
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
        EXPECT_EQ(core::Trunc(c.in), c.out);
    }
}

TEST(Round, TiesGoToTheEvenNeighbour)
{
    // Ties come as 0.5 to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4, and both 215.5 and 216.5 give 216.
    // The values one bit above and below 0.5 must give 1 and 0; adding one half and truncating
    // would get the lower one wrong, because the sum itself rounds up to 1.
    const struct {
        Extended in;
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
        EXPECT_EQ(core::Round(c.in), c.out);
    }
}

TEST(TruncAndRound, ValuesOutsideInt64AreInvalid)
{
    // 2^63 - 0.5 truncates to the largest 64-bit integer but rounds to the even 2^63.
    EXPECT_EQ(core::Trunc(Bits(0x403D, 0xFFFFFFFFFFFFFFFF)), INT64_MAX);
    EXPECT_THROW(core::Round(Bits(0x403D, 0xFFFFFFFFFFFFFFFF)), FloatFault);

    // Holds the nearest values outside on both sides: 2^63 itself and -(2^63 + 1), which is the
    // next 80-bit number below the allowed -2^63.
    const Extended outside[] = {kTwoTo63,
                                Bits(0xC03E, 0x8000000000000001), // -(2^63 + 1)
                                Bits(0x403E, 0x8AC7230489E80000), // 1e19
                                Bits(0xC062, 0xC9F2C9CD04674EDF), // -1e30
                                kInfinity,
                                -kInfinity,
                                kQuietNaN};
    for (Extended x : outside) {
        SCOPED_TRACE(x.signExponent);
        try {
            core::Trunc(x);
            ADD_FAILURE() << "Trunc took it";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), FloatFault::Kind::Invalid);
        }
        // A block of its own, since the throw expected from Trunc leaves the first one and would
        // skip Round.
        try {
            core::Round(x);
            ADD_FAILURE() << "Round took it";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), FloatFault::Kind::Invalid);
        }
    }
}

TEST(Sine, IsZeroFrom2To63On)
{
    EXPECT_TRUE(SameBits(core::Sine(kTwoTo63), Bits(0, 0)));
    // The result is +0 for a negative argument too, unlike the sine of -0, which keeps its sign.
    EXPECT_TRUE(SameBits(core::Sine(-kTwoTo63), Bits(0, 0)));
    EXPECT_TRUE(SameBits(core::Sine(Bits(0x73E6, 0xD1BA8323FE558C61)), Bits(0, 0))); // 1e4000
    EXPECT_TRUE(SameBits(core::Sine(kMax), Bits(0, 0)));
    EXPECT_NE(core::Sine(Bits(0x403D, 0xFFFFFFFFFFFFFFFE)), Extended{}); // 2^63 - 1
    // These must be told apart before the size limit is applied, or an infinity would count as a
    // large number and give zero. A quiet NaN is a fault here, though multiplication passes it on.
    for (const Extended x : {kInfinity, -kInfinity, kQuietNaN}) {
        try {
            core::Sine(x);
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), FloatFault::Kind::Invalid);
        }
    }
}

TEST(Sine, IsTheCorrectlyRoundedSine)
{
    const struct {
        Extended x, sine;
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
        // Equality of bits demands the nearest 80-bit value, and it also tells the sine of -0 from
        // that of 0.
        EXPECT_TRUE(SameBits(core::Sine(c.x), c.sine));
    }
}

TEST(WholeNumberToText, PlainBelow10To15ExponentFormFromThereOn)
{
    // The exponent form keeps 15 significant digits, drops trailing zeros and uses the separator
    // between the first digit and the rest. INT64_MIN needs its row because its magnitude does not
    // fit a signed 64-bit integer, so a plain change of sign would overflow.
    const struct {
        std::int64_t in;
        const char *separator;
        const char *out;
    } cases[] = {
        {3, ".", "3"},
        {-3, ".", "-3"},
        {0, ".", "0"},
        {120, ".", "120"},
        {999999999999999, ".", "999999999999999"},
        {-999999999999999, ".", "-999999999999999"},
        {1000000000000000, ".", "1E15"},
        {1200000000000000000, ".", "1.2E18"},
        {1200000000000000000, ",", "1,2E18"},
        {-1200000000000000000, ".", "-1.2E18"},
        {1234567890123456, ".", "1.23456789012346E15"}, // 16th digit 6 rounds up
        {1234567890123454, ".", "1.23456789012345E15"}, // 4 rounds down
        {1000000000000005, ".", "1.00000000000001E15"}, // a half rounds up
        {9999999999999999, ".", "1E16"},                // carry into a new digit
        {INT64_MAX, ".", "9.22337203685478E18"},
        {INT64_MIN, ".", "-9.22337203685478E18"},
        {9216000000000000000, ".", "9.216E18"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(core::WholeNumberToText(c.in, c.separator), c.out);
    }
}

} // namespace
