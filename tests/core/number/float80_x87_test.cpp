// The software 80-bit arithmetic against the x87 unit: the same bits and the same exception flags
// for + - * /, the comparisons, the conversions from and to integers and the rounding to integral
// values, on random operands of every class. KMITAVKA_FLOAT80_PAIRS sets the number of operand
// pairs per operation (default 200000); a long run sets it to 100000000 or more.

#include "core/number/checked.h"
#include "core/number/float80.h"
#include "tests/support/float80_sample.h"
#include "tests/support/x87_arithmetic.h"

#include <gtest/gtest.h>

#if KMITAVKA_HAS_X87

#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using number::Float80;
using number::Int128;
using number::UInt128;
using testing_support::Float80Sampler;

namespace {

// The number of random rounds, read from the environment at each call. Text without leading digits
// parses as 0, and then the loops bounded by Pairs() alone do not run at all.
std::uint64_t Pairs()
{
    const char *text = std::getenv("KMITAVKA_FLOAT80_PAIRS");
    return text ? std::strtoull(text, nullptr, 10) : 200000;
}

using oracle::ClearX87Flags;
using oracle::Hex;
using oracle::Name;
using oracle::Native;
using oracle::Op;
using oracle::Software;
using oracle::X87Flags;

// Compares one operation on `pairs` random operand pairs; stops at the first few differences.
void CompareOperation(Op op, std::uint64_t seed, bool noncanonical = false)
{
    Float80Sampler sample(seed);
    // Runs with undefined encodings are shorter: 11000 pairs at the default of 200000. The added
    // 1000 keeps some pairs even when Pairs() is very small.
    const std::uint64_t pairs = noncanonical ? Pairs() / 20 + 1000 : Pairs();
    int failures = 0;
    for (std::uint64_t n = 0; n < pairs && failures < 10; ++n) {
        Float80 x = sample.Operand();
        // The second operand is drawn with the first one in hand, so the two are not independent
        // draws.
        Float80 y = sample.Partner(x);
        // Exactly one operand of the pair is replaced, either one with equal chance, so the
        // undefined encoding meets an operand from the ordinary draw.
        if (noncanonical) {
            if (sample.Below(2) == 0)
                x = sample.Noncanonical();
            else
                y = sample.Noncanonical();
        }
        // Partner always yields the second operand, so without this swap the derived one would
        // stand only on the right. The side matters for Sub and Div.
        if (sample.Below(2) == 0)
            std::swap(x, y);
        // Separate flag words, both zero before the calls, so the two sets compared below belong
        // to this pair alone.
        unsigned nativeFlags = 0, softFlags = 0;
        const Float80 expected = Native(op, x, y, nativeFlags);
        const Float80 got = Software(op, x, y, softFlags);
        // Results are compared as bits, which tells -0 from +0 and lets equal NaNs match. The
        // flags count equally: a right result with a wrong flag is a failure.
        if (!SameBits(expected, got) || nativeFlags != softFlags) {
            ++failures;
            ADD_FAILURE() << Hex(x) << " " << Name(op) << " " << Hex(y) << ": x87 " << Hex(expected)
                          << " flags " << nativeFlags << ", software " << Hex(got) << " flags "
                          << softFlags;
        }
    }
}

// These four tests differ only in the operation and the seed. No two tests in this file use the
// same seed, so a new one should take an unused number.
TEST(Float80AgainstX87, Add) { CompareOperation(Op::Add, 1); }
TEST(Float80AgainstX87, Sub) { CompareOperation(Op::Sub, 2); }
TEST(Float80AgainstX87, Mul) { CompareOperation(Op::Mul, 3); }
TEST(Float80AgainstX87, Div) { CompareOperation(Op::Div, 4); }

// Operands chosen for the boundaries: results that round up to the smallest normal number (tiny
// only before rounding), to the largest finite number or to infinity, and exact ties.
TEST(Float80AgainstX87, BoundaryCases)
{
    // Each pair goes through all four operations in both orders, so a row picked for one operation
    // tests the others too. For example 3 units of the smallest denormal times 0.5 is 1.5 units, a
    // tie that goes to the even 2, while the same pair divided gives exactly 6 units.
    const struct {
        Float80 x, y;
    } cases[] = {
        {Float80::FromBits(false, 1, 0x8000000000000001),
         Float80::FromBits(false, 0x3FFE, 0xFFFFFFFFFFFFFFFE)},
        {Float80::FromBits(false, 1, 0x8000000000000000),
         Float80::FromBits(false, 0x3FFE, 0xFFFFFFFFFFFFFFFF)},
        {Float80::FromBits(false, 1, 0xFFFFFFFFFFFFFFFF),
         Float80::FromBits(false, 0x3FFE, 0x8000000000000000)},
        {Float80::FromBits(false, 2, 0xFFFFFFFFFFFFFFFF),
         Float80::FromBits(false, 0x3FFD, 0x8000000000000001)},
        {Float80::FromBits(false, 0x7FFE, 0xFFFFFFFFFFFFFFFF),
         Float80::FromBits(false, 0x3FFF, 0x8000000000000001)},
        {Float80::FromBits(false, 0x7FFE, 0xFFFFFFFFFFFFFFFF),
         Float80::FromBits(false, 0x7FBE, 0x8000000000000000)},
        {Float80::FromBits(false, 0x7FFE, 0xFFFFFFFFFFFFFFFF),
         Float80::FromBits(false, 0x7FBE, 0x7FFFFFFFFFFFFFFF)},
        {Float80::FromBits(false, 0x3FFF, 0x8000000000000001),
         Float80::FromBits(false, 0x3FBF, 0x8000000000000000)},
        {Float80::FromBits(false, 0x3FFF, 0x8000000000000000),
         Float80::FromBits(true, 0x3FBF, 0x8000000000000000)},
        {Float80::FromBits(false, 0, 0x0000000000000001),
         Float80::FromBits(false, 0x3FFE, 0x8000000000000000)},
        {Float80::FromBits(false, 0, 0x0000000000000003),
         Float80::FromBits(false, 0x3FFE, 0x8000000000000000)},
        {Float80::FromBits(false, 0, 0x7FFFFFFFFFFFFFFF),
         Float80::FromBits(false, 0, 0x0000000000000001)},
    };
    for (const auto &c : cases) {
        for (const Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div}) {
            // Swapping gives Sub the opposite difference and Div the reciprocal quotient. For Add
            // and Mul it checks that the order of the operands makes no difference that the x87
            // does not make too.
            for (const bool swapped : {false, true}) {
                const Float80 x = swapped ? c.y : c.x, y = swapped ? c.x : c.y;
                unsigned nativeFlags = 0, softFlags = 0;
                const Float80 expected = Native(op, x, y, nativeFlags);
                const Float80 got = Software(op, x, y, softFlags);
                EXPECT_TRUE(SameBits(expected, got) && nativeFlags == softFlags)
                    << Hex(x) << " " << Name(op) << " " << Hex(y) << ": x87 " << Hex(expected)
                    << " flags " << nativeFlags << ", software " << Hex(got) << " flags "
                    << softFlags;
            }
        }
    }
}

TEST(Float80AgainstX87, UndefinedEncodingsAreInvalidOperands)
{
    // The last argument makes CompareOperation put a noncanonical encoding into each pair. Nothing
    // here demands the invalid flag outright: what is checked is that result and flags agree with
    // the x87.
    CompareOperation(Op::Add, 5, true);
    CompareOperation(Op::Sub, 6, true);
    CompareOperation(Op::Mul, 7, true);
    CompareOperation(Op::Div, 8, true);
}

// The checked operations of the core raise the fault that the x87's flags name: invalid, else
// division by zero, else overflow; underflow and inexact results pass silently.
TEST(Float80AgainstX87, FaultsFollowTheX87Flags)
{
    // Unlike CompareOperation, this uses one pair for all four operations. The failure limit is
    // tested once per pair, so the count can end slightly above 10.
    Float80Sampler sample(13);
    int failures = 0;
    for (std::uint64_t n = 0; n < Pairs() && failures < 10; ++n) {
        const Float80 x = sample.Operand();
        const Float80 y = sample.Partner(x);
        for (const Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div}) {
            unsigned flags = 0;
            const Float80 expected = Native(op, x, y, flags);
            // Empty means that the operation must return normally. The tests below run in order of
            // precedence and the first match wins: flags of overflow and inexact together expect
            // Overflow, and inexact alone leaves this empty.
            std::optional<number::FloatFault::Kind> fault;
            if (flags & number::kInvalid)
                fault = number::FloatFault::Kind::Invalid;
            else if (flags & number::kZeroDivide)
                fault = number::FloatFault::Kind::ZeroDivide;
            else if (flags & number::kOverflow)
                fault = number::FloatFault::Kind::Overflow;
            try {
                // The overloads without a flags argument are the checked ones: they report by
                // throwing FloatFault, where the three-argument forms set flags.
                const Float80 got = op == Op::Add   ? number::Add(x, y)
                                    : op == Op::Sub ? number::Sub(x, y)
                                    : op == Op::Mul ? number::Mul(x, y)
                                                    : number::Div(x, y);
                // Reached only if nothing was thrown, so an expected fault is a failure at this
                // point. Differing bits are reported through the same message, "no fault".
                if (fault || !SameBits(got, expected)) {
                    ++failures;
                    ADD_FAILURE() << Hex(x) << " " << Name(op) << " " << Hex(y) << ": no fault";
                }
            } catch (const number::FloatFault &f) {
                // A throw is right only if a fault was expected and the kinds match. Testing
                // !fault first also keeps the empty optional from being dereferenced.
                if (!fault || f.kind() != *fault) {
                    ++failures;
                    ADD_FAILURE() << Hex(x) << " " << Name(op) << " " << Hex(y)
                                  << ": fault of kind " << static_cast<int>(f.kind());
                }
            }
        }
    }
}

TEST(Float80AgainstX87, Compare)
{
    Float80Sampler sample(9);
    int failures = 0;
    for (std::uint64_t n = 0; n < Pairs() && failures < 10; ++n) {
        Float80 x = sample.Operand();
        const Float80 y = sample.Partner(x);
        // About one round in 16 takes a noncanonical left operand, to check that such encodings
        // are ordered, or left unordered, as the x87 does.
        if (sample.Below(16) == 0)
            x = sample.Noncanonical();
        const long double a = oracle::ToLongDouble(x), b = oracle::ToLongDouble(y);
        // The unordered test has to come first: with a NaN both a < b and a == b are false, and
        // the chain would end at Greater.
        const number::Order expected = std::isunordered(a, b) ? number::Order::Unordered
                                       : a < b                ? number::Order::Less
                                       : a == b               ? number::Order::Equal
                                                              : number::Order::Greater;
        if (number::Compare(x, y) != expected) {
            ++failures;
            ADD_FAILURE() << Hex(x) << " vs " << Hex(y);
        }
    }
}

TEST(Float80AgainstX87, FromIntegers)
{
    Float80Sampler sample(10);
    int failures = 0;
    for (std::uint64_t n = 0; n < Pairs() && failures < 10; ++n) {
        // The random shift of 0 to 63 spreads the values over all bit lengths; unshifted draws
        // would nearly all be close to the full 64 bits.
        auto i = static_cast<std::int64_t>(sample.Next() >> sample.Below(64));
        if (sample.Below(2) == 0)
            i = -i;
        // No flags are compared for 64-bit integers, since the 64-bit significand holds them
        // exactly.
        if (!SameBits(number::FromInt64(i), oracle::FromLongDouble(static_cast<long double>(i)))) {
            ++failures;
            ADD_FAILURE() << i;
        }
        // Two draws form the 128 bits, and the shift of 0 to 127 again varies the length. Values
        // longer than 64 bits can need rounding, so from here on the inexact flag is compared as
        // well.
        auto w = static_cast<Int128>(((UInt128{sample.Next()} << 64) | sample.Next()) >>
                                     sample.Below(128));
        if (sample.Below(2) == 0)
            w = -w;
        unsigned flags = 0;
        // The volatile source and result keep the compiler from folding the conversion or moving
        // it out of the stretch between ClearX87Flags and X87Flags, where its flags are collected.
        volatile Int128 wv = w;
        ClearX87Flags();
        volatile long double native = static_cast<long double>(wv);
        const unsigned nativeFlags = X87Flags();
        const Float80 got = number::FromInt128(w, flags);
        if (!SameBits(got, oracle::FromLongDouble(native)) || nativeFlags != flags) {
            ++failures;
            ADD_FAILURE() << "128-bit " << static_cast<double>(w) << ": " << Hex(got);
        }
    }
}

// llrintl stores with the x87's FISTP in the rounding mode in force: the oracle for Trunc and
// Round, out-of-range values and their invalid flag included.
TEST(Float80AgainstX87, ToInt64TruncAndRound)
{
    Float80Sampler sample(11);
    int failures = 0;
    for (std::uint64_t n = 0; n < Pairs() && failures < 10; ++n) {
        Float80 x = sample.Operand();
        // Exponents run from -3 to 66: fractions below 1, the whole 64-bit range, and values past
        // 2^63 that must be refused.
        if (sample.Below(2) == 0) // mostly within and around the 64-bit range
            x = Float80::FromBits(sample.Below(2) == 0,
                                  0x3FFF - 3 + static_cast<int>(sample.Below(70)),
                                  sample.Significand());
        // The mask keeps a random number of leading significand bits and the second term sets one
        // bit below the top, which leaves long runs of zeros and so makes exact ties frequent.
        // Keeping only the top bit and setting bit 62 at exponent 0x3FFF gives 1.5, for example.
        if (sample.Below(8) == 0) // halves
            x = Float80::FromBits(
                sample.Below(2) == 0, 0x3FFF + static_cast<int>(sample.Below(64)),
                (sample.Significand() & ~(~std::uint64_t{0} >> 1 >> sample.Below(63))) |
                    (std::uint64_t{1} << 62 >> sample.Below(62)));
        for (const auto mode : {number::Rounding::TowardZero, number::Rounding::NearestEven}) {
            const int cmode = mode == number::Rounding::TowardZero ? FE_TOWARDZERO : FE_TONEAREST;
            // Volatile, so that llrintl really runs at its place, under the mode set below, and is
            // not evaluated ahead of time.
            volatile long double a = oracle::ToLongDouble(x);
            // The order matters: set the mode, clear the flags, convert, and read the flags before
            // anything else can raise one. Rounding to nearest is then restored, so neither the
            // software conversion nor the next round runs in the changed mode.
            std::fesetround(cmode);
            ClearX87Flags();
            const long long native = llrintl(a);
            const unsigned nativeFlags = X87Flags();
            std::fesetround(FE_TONEAREST);
            std::int64_t got = 0;
            unsigned flags = 0;
            const bool ok = number::ToInt64(x, mode, got, flags);
            // Whether the value fits is taken from the invalid flag, because the integer returned
            // for an out-of-range value says nothing reliable.
            const bool nativeOk = (nativeFlags & number::kInvalid) == 0;
            // The integers are compared only where the value fits, the flags in both cases. For
            // 1.5 the two modes give 1 and 2, both inexact.
            if (ok != nativeOk || (ok && got != native) || nativeFlags != flags) {
                ++failures;
                ADD_FAILURE() << Hex(x) << (cmode == FE_TONEAREST ? " round " : " trunc ") << native
                              << " vs " << got;
            }
        }
    }
}

TEST(Float80AgainstX87, RoundToIntegralAndTruncTo128)
{
    Float80Sampler sample(12);
    int failures = 0;
    for (std::uint64_t n = 0; n < Pairs() && failures < 10; ++n) {
        Float80 x = sample.Operand();
        // Half of the operands get exponents from -3 to 136, which covers fractions, values that
        // are integers already and values beyond the 128-bit range.
        if (sample.Below(2) == 0)
            x = Float80::FromBits(sample.Below(2) == 0,
                                  0x3FFF - 3 + static_cast<int>(sample.Below(140)),
                                  sample.Significand());
        const long double a = oracle::ToLongDouble(x);
        // The three modes separate on a value such as 2.5: up gives 3, toward zero 2, nearest even
        // 2.
        for (const auto mode :
             {number::Rounding::Up, number::Rounding::TowardZero, number::Rounding::NearestEven}) {
            unsigned nativeFlags = 0, flags = 0;
            const long double native = oracle::X87RoundToIntegral(a, mode, nativeFlags);
            const Float80 got = number::RoundToIntegral(x, mode, flags);
            if (!SameBits(got, oracle::FromLongDouble(native)) || nativeFlags != flags) {
                ++failures;
                ADD_FAILURE() << Hex(x) << " to integral " << int(mode) << ": x87 "
                              << Hex(oracle::FromLongDouble(native)) << " flags " << nativeFlags
                              << ", software " << Hex(got) << " flags " << flags;
            }
        }
        // The reference for 128 bits is the C++ cast, which truncates toward zero but is undefined
        // outside the range of the type. NaNs, infinities and magnitudes from 2^127 on are
        // therefore left out, and with them -2^127, which would fit.
        if (std::isfinite(a) && std::fabs(a) < 0x1p127L) {
            Int128 got = 0;
            unsigned flags = 0;
            const bool ok = number::TruncToInt128(x, got, flags);
            // Success and value are checked; the flags are collected but not compared.
            if (!ok || got != static_cast<Int128>(a)) {
                ++failures;
                ADD_FAILURE() << Hex(x) << " to 128 bits";
            }
        }
    }
}

} // namespace

#endif
