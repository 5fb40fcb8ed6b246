#include "core/extended.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using core::Extended;
using core::FloatFault;

namespace {

constexpr Extended kTwoTo63 = 9223372036854775808.0L;

struct Accepted {
    const char *text;
    Extended value;
};

// Texts the decimal conversion takes, and the 80-bit value each one denotes.
const Accepted kAccepted[] = {
    {"2.5", 2.5L},            {" 2.5", 2.5L},            {"   3", 3.0L},
    {".5", 0.5L},             {"1.", 1.0L},              {"+1", 1.0L},
    {"1e1", 10.0L},           {"1E+1", 10.0L},           {"10e-1", 1.0L},
    {"-3", -3.0L},            {"0.1", 0.1L},             {"12", 12.0L},
    {".", 0.0L},              {"+.", 0.0L},              {"e5", 0.0L},
    {"-e5", -0.0L},            {".e1", 0.0L},           {"00012.50000", 12.5L},    {"1e0004", 1e4L},
    {"6.283185307179586477", 6.283185307179586477L},
    {"1.18973149535723176502e4932", std::numeric_limits<Extended>::max()},
    {"3.64519953188247460253e-4951", std::numeric_limits<Extended>::denorm_min()},
    {"1e-5000", 0.0L},
    {"123456789012345678901234567890", 123456789012345678901234567890.0L},
};

// Texts the conversion refuses: nothing before or after the number but leading blanks.
const char *const kRejected[] = {
    "",     "   ",   "-",    "+",     "2,5",    "2.5 ",   "\t2.5", "\n2",   "1e",
    "1e+",  "1e-",   "1.5.2", "--1",  "+-1",    "$10",    "1 e5",  "1e5.5", "1e5e5",
    "inf",  "nan",   "INF",  "0x10",  "1_000",  "e",      "-.e",   "1e4933",
    "1.2e4932", "-1e99999999999999999999", "\xc2\xa0" "1", "1\xe2\x80\xaf" "0", "\xd9\xa1",
};

TEST(TextToFloat, AcceptsTheGrammarWithCorrectlyRoundedValues)
{
    for (const auto &c : kAccepted) {
        SCOPED_TRACE(c.text);
        const auto v = core::TextToFloat(c.text);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.value);
        EXPECT_EQ(std::signbit(*v), std::signbit(c.value));
    }
}

TEST(TextToFloat, RejectsEverythingElse)
{
    for (const char *text : kRejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::TextToFloat(text).has_value());
    }
    EXPECT_FALSE(core::TextToFloat(std::string_view("2.5\0", 4)).has_value());
}

TEST(TextToFloat, KeepsTheSignOfZero)
{
    for (const char *text : {"-0", "-.", "-0.0e7", "-e1", "-1e-6000"}) {
        SCOPED_TRACE(text);
        const auto v = core::TextToFloat(text);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, 0.0L);
        EXPECT_TRUE(std::signbit(*v));
    }
}

TEST(TextToFloat, TinyValuesBecomeDenormalsWithoutFailing)
{
    const auto v = core::TextToFloat("1e-4950");
    ASSERT_TRUE(v.has_value());
    EXPECT_GT(*v, 0.0L);
    EXPECT_EQ(std::fpclassify(*v), FP_SUBNORMAL);
}

// Switches LC_NUMERIC to a locale with a decimal comma for one test; when the system has none
// installed, compiles the Czech one into a temporary folder.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        const char *previous = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = previous ? previous : "C";
        if (std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8"))
            return;
        const std::string dir = ::testing::TempDir() + "kmitavka-locale";
        const std::string command = "mkdir -p '" + dir + "' && localedef -i cs_CZ -f UTF-8 '" + dir +
                                    "/cs_CZ.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool active() const { return std::localeconv()->decimal_point == std::string(","); }

private:
    std::string saved_;
};

TEST(TextToFloat, IgnoresTheUserLocale)
{
    DecimalCommaLocale czech;
    ASSERT_TRUE(czech.active()) << "localedef could not make a Czech locale";
    EXPECT_EQ(core::TextToFloat("2.5"), 2.5L);
    EXPECT_EQ(core::TextToFloat("-1.25e1"), -12.5L);
    EXPECT_FALSE(core::TextToFloat("2,5").has_value());
}

TEST(TextToFloat, LongDigitStringsAreExact)
{
    // 100,000 digits: the value is 10^99999 + 1, which lies beyond the range, and a long
    // fraction that must still round correctly.
    EXPECT_FALSE(core::TextToFloat("1" + std::string(99998, '0') + "1").has_value());
    const auto third = core::TextToFloat("0." + std::string(100000, '3'));
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(*third, 1.0L / 3.0L);
}

struct FaultCase {
    const char *name;
    Extended (*op)();
    FloatFault::Kind kind;
};

TEST(CheckedArithmetic, RaisesTheFaultsOfThe80BitRules)
{
    constexpr Extended big = std::numeric_limits<Extended>::max();
    const FaultCase cases[] = {
        {"add overflow", [] { return core::Add(big, big); }, FloatFault::Kind::Overflow},
        {"sub overflow", [] { return core::Sub(-big, big); }, FloatFault::Kind::Overflow},
        {"mul overflow", [] { return core::Mul(big, 2.0L); }, FloatFault::Kind::Overflow},
        {"div overflow", [] { return core::Div(big, 0.5L); }, FloatFault::Kind::Overflow},
        {"div by denormal", [] { return core::Div(6.28L, 1e-4940L); }, FloatFault::Kind::Overflow},
        {"div by zero", [] { return core::Div(1.0L, 0.0L); }, FloatFault::Kind::ZeroDivide},
        {"zero by zero", [] { return core::Div(0.0L, 0.0L); }, FloatFault::Kind::Invalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.op();
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), c.kind);
        }
    }
    EXPECT_EQ(core::Mul(1e-4940L, 1e-20L), 0.0L); // underflow is silent
    EXPECT_EQ(core::Add(big, 1.0L), big);         // so is an inexact result
}

TEST(FloatFault, MessagesAreThoseTheUserSees)
{
    EXPECT_STREQ(FloatFault(FloatFault::Kind::Overflow).what(), "Floating point overflow");
    EXPECT_STREQ(FloatFault(FloatFault::Kind::Invalid).what(), "Invalid floating point operation");
}

TEST(Trunc, CutsTowardZeroWithinTheInt64Range)
{
    const struct {
        Extended in;
        std::int64_t out;
    } cases[] = {
        {2.9L, 2},
        {-2.9L, -2},
        {-0.5L, 0},
        {8.4L, 8},
        {9223372036854775807.0L, INT64_MAX},
        {-kTwoTo63, INT64_MIN},
        {1e18L, 1000000000000000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.in));
        EXPECT_EQ(core::Trunc(c.in), c.out);
    }
}

TEST(Round, TiesGoToTheEvenNeighbour)
{
    const struct {
        Extended in;
        std::int64_t out;
    } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4},
                 {2.4999L, 2}, {215.5L, 216}, {216.5L, 216}, {-kTwoTo63, INT64_MIN}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.in));
        EXPECT_EQ(core::Round(c.in), c.out);
    }
}

TEST(TruncAndRound, ValuesOutsideInt64AreInvalid)
{
    const Extended outside[] = {kTwoTo63, -9223372036854775809.0L, 1e19L, -1e30L,
                                std::numeric_limits<Extended>::infinity(),
                                -std::numeric_limits<Extended>::infinity(),
                                std::numeric_limits<Extended>::quiet_NaN()};
    for (Extended x : outside) {
        SCOPED_TRACE(static_cast<double>(x));
        try {
            core::Trunc(x);
            ADD_FAILURE() << "Trunc took it";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), FloatFault::Kind::Invalid);
        }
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
    EXPECT_EQ(core::Sine(kTwoTo63), 0.0L);
    EXPECT_EQ(core::Sine(-kTwoTo63), 0.0L);
    EXPECT_EQ(core::Sine(1e4000L), 0.0L);
    const Extended below = 9223372036854775807.0L;
    EXPECT_EQ(core::Sine(below), std::sin(below));
    EXPECT_NE(core::Sine(below), 0.0L);
    EXPECT_EQ(core::Sine(0.5L), std::sin(0.5L));
    EXPECT_THROW(core::Sine(std::numeric_limits<Extended>::infinity()), FloatFault);
}

TEST(WholeNumberToText, PlainBelow10To15ExponentFormFromThereOn)
{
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
        {1234567890123456, ".", "1.23456789012346E15"},  // 16th digit 6 rounds up
        {1234567890123454, ".", "1.23456789012345E15"},  // 4 rounds down
        {1000000000000005, ".", "1.00000000000001E15"},  // a half rounds up
        {9999999999999999, ".", "1E16"},                 // carry into a new digit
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
