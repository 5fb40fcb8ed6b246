#pragma once

// MPFR as the reference for the sine of an 80-bit number: exact conversions between number::Float80
// and MPFR numbers through the integer significand and the exponent (never through long double),
// and MPFR's correctly rounded sine at a 64-bit significand. For tests and the fuzz target only.

#include "core/number/float80.h"

#include <cstdint>
#include <mpfr.h>

namespace oracle {

static_assert(sizeof(unsigned long) == 8, "the significand is passed to MPFR as an unsigned long");

// The exact value of a finite x (precision 64 holds every 80-bit number).
inline void SetMpfr(mpfr_t v, number::Float80 x)
{
    const int biased = x.biasedExponent();
    const long exponent = (biased == 0 ? 1 : biased) - (number::Float80::kBias + 63);
    mpfr_set_ui_2exp(v, x.significand, exponent, MPFR_RNDN); // exact: 64 bits fit
    if (x.negative())
        mpfr_neg(v, v, MPFR_RNDN);
}

// The 80-bit number of v, which must already be one (at most 64 significant bits, in range);
// values below the normal range become denormals.
inline number::Float80 GetFloat80(const mpfr_t v)
{
    const bool negative = mpfr_signbit(v) != 0;
    if (mpfr_zero_p(v))
        return number::Float80::FromBits(negative, 0, 0);
    mpfr_t t;
    mpfr_init2(t, 64);
    mpfr_abs(t, v, MPFR_RNDN);
    const long exponent = mpfr_get_exp(v); // |v| = 0.1... * 2^exponent
    long biased = exponent - 1 + number::Float80::kBias;
    if (biased < 1) {
        mpfr_mul_2si(t, t, number::Float80::kBias + 62, MPFR_RNDN); // denormal: units of 2^-16445
        biased = 0;
    } else {
        mpfr_mul_2si(t, t, 64 - exponent, MPFR_RNDN);
    }
    const unsigned long significand = mpfr_get_ui(t, MPFR_RNDN);
    mpfr_clear(t);
    return number::Float80::FromBits(negative, static_cast<int>(biased), significand);
}

// sin x correctly rounded to 64 bits, ties to even (MPFR's guarantee), for a finite x.
inline number::Float80 ReferenceSine(number::Float80 x)
{
    mpfr_t a, y;
    mpfr_init2(a, 64);
    mpfr_init2(y, 64);
    SetMpfr(a, x);
    mpfr_sin(y, a, MPFR_RNDN);
    const number::Float80 result = GetFloat80(y);
    mpfr_clear(a);
    mpfr_clear(y);
    return result;
}

} // namespace oracle
