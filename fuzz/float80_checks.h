#pragma once

// The comparisons of the software 80-bit format against its oracles (the x87 unit, strtold_l,
// MPFR), one function per area; each aborts on the first difference. The fuzz target hands each
// one the bytes the fuzzer chose.

#include <cstddef>
#include <cstdint>

namespace fuzzcheck {

void CheckArithmetic(const std::uint8_t *data,
                     std::size_t size); // + - * / compare, int64, Trunc, Round
void CheckDecimal(const std::uint8_t *data, std::size_t size); // decimal text to 80 bits
void CheckSine(const std::uint8_t *data, std::size_t size);    // the sine, against MPFR

} // namespace fuzzcheck
