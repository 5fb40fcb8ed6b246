// The software 80-bit arithmetic against the x87 unit on operands the fuzzer chooses: + - * /,
// the comparison, the conversions to and from 64-bit and 128-bit integers and the rounding to
// integral values, each with the same bits and the same six exception flags (the denormal flag
// included) as the unit gives.
//
// Input: the bytes of two operands, x then y, each 8 significand bytes and 2 sign-and-exponent
// bytes, little-endian (missing bytes are 0); every operation runs on (x, y) and on (y, x).

#include "fuzz/float80_checks.h"

#include "core/number/float80.h"
#include "tests/support/x87_arithmetic.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzzcheck {
namespace {

using number::Float80;
using number::Int128;

[[noreturn]] void Differ(const std::string &what)
{
    std::fprintf(stderr, "\nsoftware and x87 differ: %s\n", what.c_str());
    std::abort();
}

Float80 Read(const std::uint8_t *data, std::size_t size, std::size_t at)
{
    std::uint8_t bytes[10] = {};
    if (at < size)
        std::memcpy(bytes, data + at, size - at < 10 ? size - at : 10);
    Float80 x;
    std::memcpy(&x.significand, bytes, 8);
    std::memcpy(&x.signExponent, bytes + 8, 2);
    return x;
}

void CheckPair(Float80 x, Float80 y)
{
    for (const oracle::Op op :
         {oracle::Op::Add, oracle::Op::Sub, oracle::Op::Mul, oracle::Op::Div}) {
        unsigned nativeFlags = 0, softFlags = 0;
        const Float80 expected = oracle::Native(op, x, y, nativeFlags);
        const Float80 got = oracle::Software(op, x, y, softFlags);
        if (!SameBits(expected, got) || nativeFlags != softFlags)
            Differ(oracle::Hex(x) + " " + oracle::Name(op) + " " + oracle::Hex(y) + ": x87 " +
                   oracle::Hex(expected) + " flags " + std::to_string(nativeFlags) + ", software " +
                   oracle::Hex(got) + " flags " + std::to_string(softFlags));
    }

    const long double a = oracle::ToLongDouble(x), b = oracle::ToLongDouble(y);
    const number::Order order = std::isunordered(a, b) ? number::Order::Unordered
                                : a < b                ? number::Order::Less
                                : a == b               ? number::Order::Equal
                                                       : number::Order::Greater;
    if (number::Compare(x, y) != order)
        Differ(oracle::Hex(x) + " compared with " + oracle::Hex(y));
}

void CheckOne(Float80 x)
{
    // Trunc and Round: llrintl stores with FISTP in the rounding mode in force.
    for (const auto mode : {number::Rounding::TowardZero, number::Rounding::NearestEven}) {
        volatile long double a = oracle::ToLongDouble(x);
        std::fesetround(mode == number::Rounding::TowardZero ? FE_TOWARDZERO : FE_TONEAREST);
        oracle::ClearX87Flags();
        const long long native = llrintl(a);
        const unsigned nativeFlags = oracle::X87Flags();
        std::fesetround(FE_TONEAREST);
        std::int64_t got = 0;
        unsigned flags = 0;
        const bool fits = number::ToInt64(x, mode, got, flags);
        if (fits != ((nativeFlags & number::kInvalid) == 0) || (fits && got != native) ||
            nativeFlags != flags)
            Differ(oracle::Hex(x) + " to a 64-bit integer");
    }

    const long double a = oracle::ToLongDouble(x);
    for (const auto mode :
         {number::Rounding::Up, number::Rounding::TowardZero, number::Rounding::NearestEven}) {
        unsigned nativeFlags = 0, flags = 0;
        const long double native = oracle::X87RoundToIntegral(a, mode, nativeFlags);
        if (!SameBits(number::RoundToIntegral(x, mode, flags), oracle::FromLongDouble(native)) ||
            nativeFlags != flags)
            Differ(oracle::Hex(x) + " to an integral value");
    }

    if (std::isfinite(a) && std::fabs(a) < 0x1p127L) {
        Int128 got = 0;
        unsigned flags = 0;
        if (!number::TruncToInt128(x, got, flags) || got != static_cast<Int128>(a))
            Differ(oracle::Hex(x) + " to a 128-bit integer");
    }

    // The significand and exponent bytes read as integers, converted.
    const auto i = static_cast<std::int64_t>(x.significand);
    if (!SameBits(number::FromInt64(i), oracle::FromLongDouble(static_cast<long double>(i))))
        Differ("from the 64-bit integer " + std::to_string(i));
    const Int128 w = static_cast<Int128>((static_cast<number::UInt128>(x.significand) << 64) |
                                         (static_cast<number::UInt128>(x.signExponent) << 48) |
                                         x.significand >> 16);
    unsigned flags = 0;
    volatile Int128 wv = w;
    oracle::ClearX87Flags();
    volatile long double native = static_cast<long double>(wv);
    const unsigned nativeFlags = oracle::X87Flags();
    if (!SameBits(number::FromInt128(w, flags), oracle::FromLongDouble(native)) ||
        nativeFlags != flags)
        Differ("from a 128-bit integer, " + oracle::Hex(x));
}

} // namespace

void CheckArithmetic(const std::uint8_t *data, std::size_t size)
{
    const Float80 x = Read(data, size, 0), y = Read(data, size, 10);
    CheckPair(x, y);
    CheckPair(y, x);
    CheckOne(x);
    CheckOne(y);
}

} // namespace fuzzcheck
