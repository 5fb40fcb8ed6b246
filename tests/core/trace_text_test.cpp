/*
 * Pins down the text that describes a traced point of a curve: first how one number is shortened,
 * then how graph number, colour, time, value and kinds are joined into a Czech line, and last the
 * words themselves. The tests are mostly tables of an input and its full expected text, so a
 * changed digit, separator or accent shows up as a failed comparison. Table inputs are decimal
 * strings that pass through Num, which lets magnitudes far outside a double's range, such as
 * 2.5e-4001, reach the formatter.
 */
#include "core/trace_text.h"

#include "core/forms.h"
#include "core/numbers.h"
#include "tests/support/trace_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using core::Float80;
namespace kind = core::point_kind;

using testing_support::Num;

// Whether a number is written plainly is settled after rounding to four digits, not before: 999949
// becomes 999900 and stays plain, while 999950 becomes 1000000 and is written 1E6. At the small
// end 0.000099999 rounds up to 0.0001 and is plain, but 0.00009999 already has four digits and
// keeps its exponent.
TEST(TraceNumber, FourSignificantDigitsExactValuesExactly)
{
    struct Case {
        std::string value, text;
    };
    // clang-format off
    const Case cases[] = {
        // value                  text
        {"0",                     "0"},
        {"-0",                    "0"},
        {"0.75",                  "0.75"},
        {"2.25",                  "2.25"},
        {"-2.5",                  "-2.5"},
        {"5",                     "5"},
        {"0.03125",               "0.03125"},    // 2^-5: four digits, exactly
        {"1.0625",                "1.063"},      // halfway: away from zero
        {"-1.0625",               "-1.063"},
        {"2.1650635094610964",    "2.165"},
        {"0.66225165562913907",   "0.6623"},
        {"12345.678",             "12350"},
        {"99999",                 "100000"},     // rounds up to the next power of ten
        {"100000",                "100000"},
        {"999949",                "999900"},
        {"999950",                "1E6"},        // from 10^6 on, the exponent form
        {"1e6",                   "1E6"},
        {"1234567",               "1.235E6"},
        {"9223372036854775807",   "9.223E18"},   // 2^63 - 1
        {"9223372036854775808",   "9.223E18"},
        {"7.6e18",                "7.6E18"},
        {"0.0001",                "0.0001"},
        {"0.000123456",           "0.0001235"},
        {"0.000099999",           "0.0001"},     // rounds up into the plain range
        {"0.00009999",            "9.999E-5"},
        {"-1.25e-19",             "-1.25E-19"},
        {"2.5e-4001",             "2.5E-4001"},
        {"1e-4000",               "1E-4000"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(core::TraceNumber(Num(c.value)), c.text) << c.value;

    EXPECT_EQ(core::TraceNumber(core::Div(core::FromInt64(1), core::FromInt64(3))), "0.3333");
    EXPECT_EQ(core::TraceNumber(core::Div(core::FromInt64(-2), core::FromInt64(3))), "-0.6667");
    // The ends of the format: the largest finite number, the smallest normal and denormal ones.
    EXPECT_EQ(core::TraceNumber(Float80::FromBits(false, 0x7FFE, ~std::uint64_t{0})), "1.19E4932");
    // Exponent field 1 with only the integer bit set is 2^-16382. The next line's exponent field 0
    // with the lowest bit set is 2^-16445, 63 halvings further down.
    EXPECT_EQ(core::TraceNumber(Float80::FromBits(false, 1, Float80::kIntegerBit)), "3.362E-4932");
    EXPECT_EQ(core::TraceNumber(Float80::FromBits(true, 0, 1)), "-3.645E-4951");
    // With the exponent field at its maximum, the integer bit alone means infinity; one more bit
    // below it makes a NaN, whose text carries no sign although the sign bit is set here.
    EXPECT_EQ(core::TraceNumber(Float80::FromBits(false, 0x7FFF, Float80::kIntegerBit)), "INF");
    EXPECT_EQ(core::TraceNumber(Float80::FromBits(true, 0x7FFF, 0xC000000000000000)), "NAN");
}

// Kinds are bits that may be combined; their words follow the value, each after a separator. With
// no bit set the text ends at the unit.
TEST(TracePointText, GraphTimeValueAndKinds)
{
    struct Case {
        std::size_t graph;
        core::Color color;
        std::string t, y;
        unsigned kinds;
        std::string text;
    };
    const Case cases[] = {
        {1, core::colors::Black, "0.75", "-2.5", kind::Minimum,
         "Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum"},
        {1, core::colors::Black, "2.25", "2.5", kind::Maximum,
         "Graf 1 (černá): t = 2.25 s, y = 2.5 j, maximum"},
        {2, core::colors::Red, "0.66225165562913907", "-2.4581", 0,
         "Graf 2 (červená): t = 0.6623 s, y = -2.458 j"},
        {3, core::colors::Green, "0", "0", kind::Start | kind::Crossing,
         "Graf 3 (zelená): t = 0 s, y = 0 j, začátek, průchod nulou"},
        {4, core::colors::Blue, "5", "0", kind::End | kind::Crossing,
         "Graf 4 (modrá): t = 5 s, y = 0 j, konec, průchod nulou"},
        {5, core::colors::Yellow, "0", "2.5", kind::Start | kind::Maximum,
         "Graf 5 (žlutá): t = 0 s, y = 2.5 j, začátek, maximum"},
        {10, core::colors::Black, "9223372036854775807", "-1.25e-19", kind::End,
         "Graf 10 (černá): t = 9.223E18 s, y = -1.25E-19 j, konec"},
    };
    for (const Case &c : cases) {
        core::TracePoint point;
        point.t = Num(c.t);
        point.y = Num(c.y);
        point.kinds = c.kinds;
        EXPECT_EQ(core::TracePointText(point, c.graph, c.color), c.text);
    }
}

// The tests above see these words only inside finished lines; this one names the single entry that
// changed.
TEST(TracePointText, WordsComeFromTheWindowsDescription)
{
    const core::TraceDescription &words = core::TracePointWords;
    EXPECT_EQ(words.point, "Graf %1 (%2): t = %3 s, y = %4 j");
    EXPECT_EQ(words.kindSeparator, ", ");
    EXPECT_EQ(words.start, "začátek");
    EXPECT_EQ(words.end, "konec");
    EXPECT_EQ(words.maximum, "maximum");
    EXPECT_EQ(words.minimum, "minimum");
    EXPECT_EQ(words.crossing, "průchod nulou");
}

} // namespace
