#pragma once

// The sine of an 80-bit number, correctly rounded: the result is the 80-bit number nearest to the
// exact sine (ties to even; a tie cannot occur, the sine of a nonzero rational being irrational).
// Plain integer arithmetic, the same bits on every processor.

#include "core/number/float80.h"

namespace number {

// The sine of x, correctly rounded to the 64-bit significand, for every finite x: the reduction
// by pi/2 uses as many bits of 2/pi as the argument needs. Zeros keep their sign; denormal and
// tiny arguments (|x| < 2^-32) give x itself, which is then the correctly rounded sine (a
// pseudo-denormal, exponent 0 with the integer bit set, gives the normal encoding of its value).
// Other operands are answered as the arithmetic answers them, without fault and without undefined
// behaviour: an infinity gives the default NaN (sign set, quiet); a NaN gives itself, made quiet;
// encodings the x87 unit calls invalid (exponent not 0 with the integer bit clear) give the
// default NaN.
Float80 SineFloat80(Float80 x);

namespace sine_detail {

// The two stages of SineFloat80, open for tests and benchmarks. Both take a normal argument with
// |x| >= 2^-32 and answer false when their precision cannot decide the rounding.
// The fast stage works in 128-bit fixed point; the careful stage in words * 64 bits
// (2 <= words <= kMaxWords).
bool SineFast(Float80 x, Float80 &result);
bool SineCareful(Float80 x, int words, Float80 &result);
inline constexpr int kMaxWords = 16;

} // namespace sine_detail

} // namespace number
