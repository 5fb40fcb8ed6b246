#include "core/plot_parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using core::Extended;
using core::FloatFault;
using core::InputField;

namespace {

constexpr Extended Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return Extended{significand, signExponent};
}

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

TEST(ReadPlotParameters, ReportsTheFirstWrongFieldInTheOrderTFiATmax)
{
    for (const auto &c : kRejections) {
        SCOPED_TRACE(std::string(c.in.T) + "|" + c.in.fi + "|" + c.in.a + "|" + c.in.tmax);
        const auto r = core::ReadPlotParameters(c.in.T, c.in.fi, c.in.a, c.in.tmax);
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
    struct Row {
        std::string T, fi, a, tmax;
        InputField field;
    };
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
    const Extended a = Bits(0x3FFF, 0x8400000000000000);        // 1.03125
    const Extended expected = Bits(0x3FFF, 0x9E66666666666666); // a*0.2 + a
    ASSERT_NE(expected, Bits(0x3FFF, 0x9E66666666666667));      // 1.2*a
    const auto r = core::ReadPlotParameters("3", "1", "1.03125", "5");
    const auto &p = std::get<core::TPlotParameters>(r);
    EXPECT_TRUE(SameBits(p.a, a));
    EXPECT_TRUE(SameBits(p.ymax, expected));
    EXPECT_TRUE(SameBits(p.ymin, -expected));
}

TEST(ReadPlotParameters, DerivedValuesBeyondTheRangeAreAnOverflowFault)
{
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
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &f) {
            EXPECT_EQ(f.kind(), FloatFault::Kind::Overflow);
            EXPECT_STREQ(f.what(), "Floating point overflow");
        }
    }
}

} // namespace
