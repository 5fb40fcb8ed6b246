#pragma once

// The sine of an 80-bit number, correctly rounded: the result is the 80-bit number nearest to the
// exact sine (ties to even; a tie cannot occur, the sine of a nonzero rational being irrational).
// Plain integer arithmetic, the same bits on every processor.

#include "core/number/float80.h"

#include <cstdint>

namespace core {

// The sine of x, correctly rounded to the 64-bit significand.
// Meant for finite arguments with |x| < 2^63, where it is exact in the sense above: the reduction
// by pi/2 uses as many bits of 2/pi as the argument needs. Other arguments are answered without
// fault and without undefined behaviour, but the program's own rules for them live in the caller:
//   |x| >= 2^63 (finite) gives +0; an infinity gives the default NaN (sign set, quiet); a NaN
//   gives itself, made quiet; encodings the x87 unit calls invalid (exponent not 0 with the
//   integer bit clear) give the default NaN.
// Zeros keep their sign; denormal and tiny arguments (|x| < 2^-32) give x itself, which is then
// the correctly rounded sine (a pseudo-denormal, exponent 0 with the integer bit set, gives the
// normal encoding of its value).
Float80 SineFloat80(Float80 x);

namespace sine_detail {

// The two stages of SineFloat80, open for tests and benchmarks. Both take a normal argument with
// 2^-32 <= |x| < 2^63 and answer false when their precision cannot decide the rounding.
// The fast stage works in 128-bit fixed point; the careful stage in words * 64 bits
// (2 <= words <= kMaxWords).
bool SineFast(Float80 x, Float80 &result);
bool SineCareful(Float80 x, int words, Float80 &result);
inline constexpr int kMaxWords = 16;

// The constants' bits after the binary point, most significant word first.
inline constexpr int kTwoOverPiWordCount = 18;
inline constexpr int kPiOver4WordCount = 16;
const std::uint64_t *TwoOverPiWords();
const std::uint64_t *PiOver4Words();

} // namespace sine_detail

} // namespace core
