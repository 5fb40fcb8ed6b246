// fuzzcheck::CheckSine: the sine of the argument the fuzzer's bytes spell, against MPFR's
// correctly rounded sine; aborts on the first difference.
//
// Bytes 0-7: the significand (little-endian); bytes 8-9: sign and biased exponent; missing bytes
// are zero. Byte 10, when present, chooses how the exponent is read: odd values fold it into
// 2^-34 .. 2^63, where the sine is more than its argument rounded; otherwise the ten bytes are
// the argument as they stand, any encoding included. Finite arguments must give MPFR's result;
// the others the rules of number::SineFloat80 (infinity and invalid encodings: the default NaN; a
// NaN: itself made quiet).

#include "fuzz/float80_checks.h"

#include "core/number/sine.h"
#include "tests/support/mpfr_oracle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzcheck {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

[[noreturn]] void Fail(number::Float80 x, number::Float80 got, number::Float80 expected)
{
    std::fprintf(
        stderr, "sine of %04X:%016llX gives %04X:%016llX, expected %04X:%016llX\n",
        static_cast<unsigned>(x.signExponent), static_cast<unsigned long long>(x.significand),
        static_cast<unsigned>(got.signExponent), static_cast<unsigned long long>(got.significand),
        static_cast<unsigned>(expected.signExponent),
        static_cast<unsigned long long>(expected.significand));
    std::abort();
}

number::Float80 Expected(number::Float80 x)
{
    const int biased = x.biasedExponent();
    const number::Float80 defaultNaN =
        number::Float80::FromBits(true, number::Float80::kExponentMask, 0xC000000000000000ULL);
    if (biased == number::Float80::kExponentMask) {
        if (x.significand == kTop || (x.significand & kTop) == 0)
            return defaultNaN;
        return number::Float80{x.significand | (std::uint64_t{1} << 62), x.signExponent};
    }
    if (biased != 0 && (x.significand & kTop) == 0)
        return defaultNaN;
    return oracle::ReferenceSine(x);
}

} // namespace

void CheckSine(const std::uint8_t *data, std::size_t size)
{
    std::uint8_t bytes[11] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    number::Float80 x;
    std::memcpy(&x.significand, bytes, 8); // the memory image on little-endian hosts
    x.signExponent = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    if (size > 10 && (bytes[10] & 1) != 0) {
        const int span = 63 + 34; // 2^-34 .. 2^62, integer bit set
        const int biased = number::Float80::kBias - 34 + x.biasedExponent() % span;
        x = number::Float80::FromBits(x.negative(), biased, x.significand | kTop);
    }
    const number::Float80 got = number::SineFloat80(x);
    const number::Float80 expected = Expected(x);
    if (!SameBits(got, expected))
        Fail(x, got, expected);
}

} // namespace fuzzcheck
