// Stand-in while the core needs the x87 long double: the parts of the core that already build on
// every target, run there. Removed once the whole core builds everywhere.
#include "core/fault.h"
#include "core/float80.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlatformStandIn, Float80FieldsComeFromTheBitsTheyWereBuiltFrom)
{
    const auto minusOne = core::Float80::FromBits(true, core::Float80::kBias, core::Float80::kIntegerBit);
    EXPECT_TRUE(minusOne.negative());
    EXPECT_EQ(minusOne.biasedExponent(), 16383);
    EXPECT_EQ(minusOne.signExponent, 0xBFFF);
    EXPECT_EQ(minusOne.significand, 0x8000000000000000u);

    const auto plusOne = core::Float80::FromBits(false, core::Float80::kBias, core::Float80::kIntegerBit);
    EXPECT_FALSE(plusOne.negative());
    EXPECT_FALSE(SameBits(plusOne, minusOne));
    EXPECT_TRUE(SameBits(plusOne, core::Float80{0x8000000000000000u, 0x3FFF}));
}

TEST(PlatformStandIn, FaultsCrossTheLibraryAsExceptions)
{
    for (auto kind : {core::FloatFault::Kind::Overflow, core::FloatFault::Kind::ZeroDivide,
                      core::FloatFault::Kind::Invalid}) {
        try {
            throw core::FloatFault(kind);
        } catch (const std::exception &e) {
            const auto *fault = dynamic_cast<const core::FloatFault *>(&e);
            ASSERT_NE(fault, nullptr);
            EXPECT_EQ(fault->kind(), kind);
            EXPECT_EQ(std::string(e.what()).rfind("Floating point", 0) == 0,
                      kind != core::FloatFault::Kind::Invalid);
        }
    }
}

} // namespace
