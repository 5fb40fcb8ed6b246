#include "core/double_estimate.h"

#include <cstdint>
#include <cstring>

namespace core {

bool Moderate(Float80 x, int maxBinade)
{
    if (IsZero(x))
        return true;
    const int e = x.biasedExponent() - Float80::kBias;
    return x.biasedExponent() != 0 && (x.significand & Float80::kIntegerBit) != 0 &&
           e > -maxBinade && e < maxBinade;
}

double ToDouble(Float80 x)
{
    if (x.biasedExponent() == 0)
        return 0.0;
    const std::uint64_t top = x.significand >> 11; // 53 bits, the integer bit first
    const std::uint64_t roundBit = (x.significand >> 10) & 1;
    const auto exponent = static_cast<std::uint64_t>(x.biasedExponent() - Float80::kBias + 1023);
    std::uint64_t bits = (exponent << 52) + (top & ((std::uint64_t{1} << 52) - 1));
    bits += roundBit; // a carry out of the fraction steps the exponent, as it should
    if (x.negative())
        bits |= std::uint64_t{1} << 63;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace core
