/*
 * Checks two steps that follow each other: decimal text becoming an 80-bit number, and four such
 * texts becoming the parameters of a plot. ReadPlotParameters answers in three ways, and each has
 * its own tests: an InputError names a field with a bad text, a TPlotParameters holds the values
 * read and those derived from them, and a thrown FloatFault reports a derived value too large for
 * the format. TextToFloat is then checked alone against tables of accepted and refused texts.
 * Values are mostly compared with SameBits, so that a wrong last bit or a lost sign of zero fails.
 * One test changes the numeric locale of the whole process and relies on a guard object to put it
 * back.
 */
#include "core/plot_parameters.h"

#include "core/commands.h"
#include "core/numbers.h"
#include "tests/support/float80_bits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

using core::Float80;
using core::FloatFault;
using core::InputField;

namespace {

using testing_support::Bits;

struct Texts {
    const char *T, *fi, *a, *tmax;
};

struct Rejection {
    Texts in;
    InputField field;
    const char *message;
};

// The first wrong field in the order T, fi, a, tmax is the one reported.
const Rejection kRejections[] = {
    {{"0", "1", "2.5", "5"}, InputField::Edit2, "Chybně zadaný údaj T"},
    {{"-3", "1", "2.5", "5"}, InputField::Edit2, "Chybně zadaný údaj T"},
    {{".", "1", "2.5", "5"}, InputField::Edit2, "Chybně zadaný údaj T"},
    {{"-0", "1", "2.5", "5"}, InputField::Edit2, "Chybně zadaný údaj T"},
    {{"", "", "", ""}, InputField::Edit2, "Chybně zadaný údaj T"},
    {{"x", "1", "0", "5"}, InputField::Edit2, "Chybně zadaný údaj T"},
    {{"3", "", "2.5", ""}, InputField::Edit3, "Chybně zadaný údaj fi"},
    {{"3", "1,5", "2.5", "5"}, InputField::Edit3, "Chybně zadaný údaj fi"},
    {{"3", "1e4933", "2.5", "5"}, InputField::Edit3, "Chybně zadaný údaj fi"},
    {{"3", "1", "0.99", "5"}, InputField::Edit1, "Chybně zadaný údaj a"},
    {{"3", "1", "0", "5"}, InputField::Edit1, "Chybně zadaný údaj a"},
    {{"3", "1", "-2", "5"}, InputField::Edit1, "Chybně zadaný údaj a"},
    {{"3", "1", "2,5", "5"}, InputField::Edit1, "Chybně zadaný údaj a"},
    {{"3", "1", "2.5", "0"}, InputField::Edit5, "Chybně zadaný údaj tmax"},
    {{"3", "1", "2.5", "-1"}, InputField::Edit5, "Chybně zadaný údaj tmax"},
    {{"3", "1", "2.5", "5 "}, InputField::Edit5, "Chybně zadaný údaj tmax"},
    {{"3", "1", "2.5", "   "}, InputField::Edit5, "Chybně zadaný údaj tmax"},
};

// Rows with several bad fields pin the order: {"x", "1", "0", "5"} has a bad T and a bad a and
// must name T, while {"3", "", "2.5", ""} must name fi before tmax. The other rows each spoil one
// field, either by grammar ("2,5") or by range ("0.99" for a).
TEST(ReadPlotParameters, ReportsTheFirstWrongFieldInTheOrderTFiATmax)
{
    for (const auto &c : kRejections) {
        SCOPED_TRACE(std::string(c.in.T) + "|" + c.in.fi + "|" + c.in.a + "|" + c.in.tmax);
        const auto r = core::ReadPlotParameters(c.in.T, c.in.fi, c.in.a, c.in.tmax);
        // A fatal check, because std::get on the next line would throw if the texts had been
        // accepted.
        ASSERT_TRUE(std::holds_alternative<core::InputError>(r));
        const auto &e = std::get<core::InputError>(r);
        EXPECT_EQ(e.field, c.field);
        EXPECT_EQ(e.message, c.message);
    }
}

// A field's text is read whole: a NUL character and what follows it are part of the text, which
// the grammar then refuses, wherever the NUL stands.
TEST(ReadPlotParameters, ReadsTextsWholePastANulCharacter)
{
    using namespace std::string_literals;
    // Holds std::string where Texts holds plain pointers: a pointer carries no length, so a text
    // built from it would end at the first NUL.
    struct Row {
        std::string T, fi, a, tmax;
        InputField field;
    };
    // The s suffix keeps the NULs inside the literals. Some literals are split because "\0"
    // followed directly by a digit would be read as one longer octal escape: "\01" is a single
    // character, while "\0"s "1"s is a NUL and then the digit 1.
    const Row rows[] = {
        {"3"s, "1"s, "2.5\0junk"s, "5"s, InputField::Edit1},
        {"3"s, "1"s, "2.5\0"s, "5"s, InputField::Edit1},
        {"3\0"s
         "0"s,
         "1"s, "2.5"s, "5"s, InputField::Edit2},
        {"3"s,
         "\0"s
         "1"s,
         "2.5"s, "5"s, InputField::Edit3},
        {"3"s, "1"s, "2.5"s, "5\0\0"s, InputField::Edit5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.T + "|" + row.fi + "|" + row.a + "|" + row.tmax);
        const auto r = core::ReadPlotParameters(row.T, row.fi, row.a, row.tmax);
        ASSERT_TRUE(std::holds_alternative<core::InputError>(r));
        EXPECT_EQ(std::get<core::InputError>(r).field, row.field);
    }
}

// With T = 3, fi = 1 and a = 2.5, the angular frequency is 2 pi / 3, the phase is 1 * pi, and the
// y range is 2.5 * 0.2 + 2.5 = 3 to either side of zero.
TEST(ReadPlotParameters, TheStartValuesGiveTheDerivedValues)
{
    const auto r = core::ReadPlotParameters("3", "1", "2.5", "5");
    ASSERT_TRUE(std::holds_alternative<core::TPlotParameters>(r));
    const auto &p = std::get<core::TPlotParameters>(r);
    EXPECT_TRUE(SameBits(p.a, Bits(0x4000, 0xA000000000000000))); // 2.5
    EXPECT_TRUE(SameBits(p.T, core::FromInt64(3)));
    EXPECT_TRUE(SameBits(p.fi, core::FromInt64(1)));
    EXPECT_TRUE(SameBits(p.tmax, core::FromInt64(5)));
    EXPECT_TRUE(SameBits(p.om, Bits(0x4000, 0x860A91C16B9B2C23)));    // 2 pi / 3
    EXPECT_TRUE(SameBits(p.phase, Bits(0x4000, 0xC90FDAA22168C235))); // pi
    EXPECT_TRUE(SameBits(p.tmin, Bits(0, 0)));
    EXPECT_TRUE(SameBits(p.ymin, core::FromInt64(-3)));
    EXPECT_TRUE(SameBits(p.ymax, core::FromInt64(3)));
}

TEST(ReadPlotParameters, AcceptsTheBoundaryValues)
{
    // The limits differ by field: a may be exactly 1, and fi may be negative or zero, so "." (read
    // as zero) passes for fi though it is refused for T. A T of 1e-4930 still works because 2 pi /
    // T is about 6.3e4930, below the largest finite value of about 1.19e4932.
    const Texts accepted[] = {
        {"0.5", "1", "2.5", "5"},  {"3", "-0.5", "2.5", "5"},  {"3", "0", "2.5", "5"},
        {"3", "12", "2.5", "5"},   {"3", ".", "2.5", "5"},     {"3", "1", "1", "5"},
        {" 3", "+1", "1e0", ".5"}, {"1e-4930", "1", "1", "1"},
    };
    for (const auto &t : accepted) {
        SCOPED_TRACE(std::string(t.T) + "|" + t.fi + "|" + t.a + "|" + t.tmax);
        EXPECT_TRUE(std::holds_alternative<core::TPlotParameters>(
            core::ReadPlotParameters(t.T, t.fi, t.a, t.tmax)));
    }
}

TEST(ReadPlotParameters, TheYRangeIsAFifthOfAAddedToA)
{
    // a*0.2 + a and 1.2*a differ in the last bit for this a; the range is the former.
    const Float80 a = Bits(0x3FFF, 0x8400000000000000);        // 1.03125
    const Float80 expected = Bits(0x3FFF, 0x9E66666666666666); // a*0.2 + a
    // The exact product 1.2375 rounds down to ...66, but 1.2 itself is stored rounded up, and that
    // excess carries the product to ...67. This check keeps the chosen a useful: if both formulas
    // gave the same bits, the test could not tell them apart.
    ASSERT_NE(expected, Bits(0x3FFF, 0x9E66666666666667));     // 1.2*a
    const auto r = core::ReadPlotParameters("3", "1", "1.03125", "5");
    const auto &p = std::get<core::TPlotParameters>(r);
    EXPECT_TRUE(SameBits(p.a, a));
    EXPECT_TRUE(SameBits(p.ymax, expected));
    EXPECT_TRUE(SameBits(p.ymin, -expected));
}

TEST(ReadPlotParameters, DerivedValuesBeyondTheRangeAreAnOverflowFault)
{
    // Each text is a valid number by itself; only the arithmetic on it overflows. For a = 1e4932
    // the sum is 1.2e4932, just above the largest finite value of about 1.19e4932. A text that is
    // itself too large, such as "1e4933", is reported as a wrong field instead.
    const Texts overflowing[] = {
        {"1e-4940", "1", "2.5", "5"}, // om = 2*pi / T
        {"3", "1e4932", "2.5", "5"},  // phase = fi * pi
        {"3", "-1e4932", "2.5", "5"},
        {"3", "1", "1e4932", "5"}, // a*0.2 + a
    };
    for (const auto &t : overflowing) {
        SCOPED_TRACE(std::string(t.T) + "|" + t.fi + "|" + t.a);
        try {
            core::ReadPlotParameters(t.T, t.fi, t.a, t.tmax);
            // Reached only when the call returns normally, which would otherwise let the row pass
            // unnoticed.
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), FloatFault::Kind::Overflow);
            EXPECT_EQ(core::StopBoxText(f), "Floating point overflow.");
        }
    }
}

// The largest finite value: the highest exponent below the one kept for infinities and NaNs, with
// every significand bit set.
constexpr Float80 kMax = Bits(0x7FFE, 0xFFFFFFFFFFFFFFFF);

struct Accepted {
    const char *text;
    Float80 value;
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
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(SameBits(*v, c.value));
    }
}

TEST(TextToFloat, RejectsEverythingElse)
{
    for (const char *text : kRejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::TextToFloat(text).has_value());
    }
    // The explicit length 4 makes the NUL part of the text; built from the pointer alone, the view
    // would stop after "2.5" and be accepted.
    EXPECT_FALSE(core::TextToFloat(std::string_view("2.5\0", 4)).has_value());
}

// The sign must survive both a written zero and a value too small to represent: "-1e-6000" rounds
// to zero and still gives the sign bit with an empty significand.
TEST(TextToFloat, KeepsTheSignOfZero)
{
    for (const char *text : {"-0", "-.", "-0.0e7", "-e1", "-1e-6000"}) {
        SCOPED_TRACE(text);
        const auto v = core::TextToFloat(text);
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(SameBits(*v, Bits(0x8000, 0)));
    }
}

// The smallest denormal is about 3.645e-4951, so 1e-4950 is about 2.74 of those steps and rounds
// to 3: not zero, but with a biased exponent of 0.
TEST(TextToFloat, TinyValuesBecomeDenormalsWithoutFailing)
{
    const auto v = core::TextToFloat("1e-4950");
    ASSERT_TRUE(v.has_value());
    EXPECT_GT(*v, Float80{});
    EXPECT_EQ(v->biasedExponent(), 0);
}

// Switches LC_NUMERIC to a locale with a decimal comma for one test; when the system has none
// installed, compiles the Czech one into a temporary folder.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        const char *previous = std::setlocale(LC_NUMERIC, nullptr);
        // Copied into a string because later setlocale calls may overwrite the text behind the
        // returned pointer.
        saved_ = previous ? previous : "C";
        if (std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8"))
            return;
        const std::string dir = ::testing::TempDir() + "kmitavka-locale";
        const std::string command = "mkdir -p '" + dir + "' && localedef -i cs_CZ -f UTF-8 '" +
                                    dir + "/cs_CZ.UTF-8' >/dev/null 2>&1";
        // On failure the locale stays as it was; the constructor reports nothing, and callers find
        // out through active().
        if (std::system(command.c_str()) != 0)
            return;
        // LOCPATH makes the C library look for locales in the new folder, so it has to be set
        // before setlocale is tried again.
        setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    // Asks the C library for the decimal point in force instead of remembering which setlocale
    // call succeeded, so it holds for both ways of getting the locale.
    bool active() const { return std::localeconv()->decimal_point == std::string(","); }

private:
    std::string saved_;
};

TEST(TextToFloat, IgnoresTheUserLocale)
{
    // Must live to the end of the test, since its destructor restores the previous locale.
    DecimalCommaLocale czech;
#ifdef __EMSCRIPTEN__
    // WebAssembly's C library knows only the "C" locale: its decimal point cannot become a comma.
    if (!czech.active())
        GTEST_SKIP() << "the C library has no locale with a decimal comma";
#endif
    // Without a comma in force the checks below would pass even for a conversion that follows the
    // locale, so the test stops here.
    ASSERT_TRUE(czech.active()) << "localedef could not make a Czech locale";
    EXPECT_EQ(core::TextToFloat("2.5"), Bits(0x4000, 0xA000000000000000));
    EXPECT_EQ(core::TextToFloat("-1.25e1"), Bits(0xC002, 0xC800000000000000));
    EXPECT_FALSE(core::TextToFloat("2,5").has_value());
}

TEST(TextToFloat, LongDigitStringsAreExact)
{
    // 100,000 digits: the value is 10^99999 + 1, which lies beyond the range, and a long
    // fraction that must still round correctly.
    EXPECT_FALSE(core::TextToFloat("1" + std::string(99998, '0') + "1").has_value());
    const auto third = core::TextToFloat("0." + std::string(100000, '3'));
    ASSERT_TRUE(third.has_value());
    // One third in binary is an endless 1010... pattern; cut after 64 bits, the remainder is above
    // one half, so the last digit rounds up from A to B. The decimal text falls short of one third
    // by far too little to change that.
    EXPECT_TRUE(SameBits(*third, Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB)));
}

} // namespace
