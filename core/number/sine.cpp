#include "core/number/sine.h"

#include <bit>
#include <cstdint>

// Method.
//   x = m * 2^e with a 64-bit integer m. For |x| < 0.75 the reduced argument is x itself, exactly.
//   Otherwise x * 2/pi = n + f with an integer n and |f| <= 1/2 is computed in fixed point from
//   enough bits of 2/pi (as Payne and Hanek do; since |x| < 2^63 no leading bits can be skipped),
//   and r = f * pi/2, so that sin x = +-sin r or +-cos r by n mod 4. Then
//     sin r = r * (1 - z/3! + z^2/5! - ...),   cos r = 1 - z/2! + z^2/4! - ...,   z = r^2,
//   summed by Horner's rule in fixed point, with r kept as a normalised significand and exponent
//   so that a small r loses no relative precision. Every step truncates, and the error of the
//   result is bounded (see the two stages); when the result lies so close to a rounding
//   boundary (the midpoint between two 80-bit numbers) that the bound cannot tell the side, the
//   computation is repeated with more bits (Ziv's strategy). The sine of a nonzero rational is
//   transcendental, so it never lies on a midpoint, and enough bits always decide.
//
// Stages: SineFast, 128-bit fixed point, decides all but about one argument in 2^23;
// SineCareful with 3, 8 and then 16 words of 64 bits.

namespace core {
namespace {

using u64 = std::uint64_t;

// 2/pi = 0.A2F9836E... and pi/4 = 0.C90FDAA2... in hexadecimal: the first 18 * 64 and 16 * 64
// bits after the binary point, truncated, most significant word first. Generated once with
// mpmath at 4000 bits of precision (floor of the value times 2^64, word by word) and checked
// against MPFR's constant pi in the tests.
constexpr u64 kTwoOverPi[sine_detail::kTwoOverPiWordCount] = {
    0xA2F9836E4E441529ULL, 0xFC2757D1F534DDC0ULL, 0xDB6295993C439041ULL, 0xFE5163ABDEBBC561ULL,
    0xB7246E3A424DD2E0ULL, 0x06492EEA09D1921CULL, 0xFE1DEB1CB129A73EULL, 0xE88235F52EBB4484ULL,
    0xE99C7026B45F7E41ULL, 0x3991D639835339F4ULL, 0x9C845F8BBDF9283BULL, 0x1FF897FFDE05980FULL,
    0xEF2F118B5A0A6D1FULL, 0x6D367ECF27CB09B7ULL, 0x4F463F669E5FEA2DULL, 0x7527BAC7EBE5F17BULL,
    0x3D0739F78A5292EAULL, 0x6BFB5FB11F8D5D08ULL,
};
constexpr u64 kPiOver4[sine_detail::kPiOver4WordCount] = {
    0xC90FDAA22168C234ULL, 0xC4C6628B80DC1CD1ULL, 0x29024E088A67CC74ULL, 0x020BBEA63B139B22ULL,
    0x514A08798E3404DDULL, 0xEF9519B3CD3A431BULL, 0x302B0A6DF25F1437ULL, 0x4FE1356D6D51C245ULL,
    0xE485B576625E7EC6ULL, 0xF44C42E9A637ED6BULL, 0x0BFF5CB6F406B7EDULL, 0xEE386BFB5A899FA5ULL,
    0xAE9F24117C4B1FE6ULL, 0x49286651ECE45B3DULL, 0xC2007CB8A163BF05ULL, 0x98DA48361C55D39AULL,
};

constexpr u64 kTop = u64{1} << 63;
constexpr int kSignificandBias = Float80::kBias + 63; // x = significand * 2^(biased - 16446)

// The argument as m * 2^e with the integer bit of m set.
struct Argument {
    u64 m;
    int e;
    bool negative;
};

Argument Split(Float80 x)
{
    return {x.significand, x.biasedExponent() - kSignificandBias, x.negative()};
}

// No reduction below 0.75 (exponent -1 with the significand below 0.11 binary).
bool NeedsReduction(Float80 x)
{
    const int biased = x.biasedExponent();
    return biased > Float80::kBias - 1 ||
           (biased == Float80::kBias - 1 && x.significand >= 0xC000000000000000ULL);
}

// The 64 x 64 -> 128-bit product.
void Mul64(u64 a, u64 b, u64 &hi, u64 &lo)
{
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Product;
    const Product p = static_cast<Product>(a) * b;
    hi = static_cast<u64>(p >> 64);
    lo = static_cast<u64>(p);
#else
    const u64 a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
#endif
}

// Rounds the significand top.rest (rest = the bits below the 64 kept ones, compared with the
// half through roundUp) into the result's bits: value = top * 2^(exponent). The stages never
// make a denormal: for 2^-32 <= |x| < 2^63 the sine is above 2^-80 in magnitude (|sin x| is about
// |x| or about |f| pi/2, and |f| > 2^-70), far inside the normal range.
Float80 Pack(bool negative, u64 top, bool roundUp, int exponent)
{
    if (roundUp) {
        ++top;
        if (top == 0) {
            top = kTop;
            ++exponent;
        }
    }
    return Float80::FromBits(negative, exponent + kSignificandBias, top);
}

// ---------------------------------------------------------------------------------------------
// The careful stage: fixed point in n words of 64 bits, least significant word first. A fraction
// F stands for F * 2^(-64n); a normalised significand R (top bit set) with exponent E for R * 2^E.

constexpr int kWordsMax = sine_detail::kMaxWords;
constexpr int kBufferWords = kWordsMax + 2;

struct Wide {
    u64 w[kBufferWords] = {};
};

bool IsZero(const Wide &a, int n)
{
    for (int i = 0; i < n; ++i)
        if (a.w[i] != 0)
            return false;
    return true;
}

int LeadingZeros(const Wide &a, int n)
{
    int zeros = 0;
    for (int i = n - 1; i >= 0; --i) {
        if (a.w[i] != 0)
            return zeros + std::countl_zero(a.w[i]);
        zeros += 64;
    }
    return zeros;
}

// out = in >> bits, reading inWords words and writing outWords (the bits above are dropped).
Wide ShiftRight(const Wide &in, int inWords, int outWords, int bits)
{
    Wide out;
    const int words = bits / 64, rem = bits % 64;
    for (int i = 0; i < outWords; ++i) {
        const int j = i + words;
        const u64 low = j < inWords ? in.w[j] : 0;
        const u64 high = j + 1 < inWords ? in.w[j + 1] : 0;
        out.w[i] = rem == 0 ? low : (low >> rem) | (high << (64 - rem));
    }
    return out;
}

// a << bits within n words (bits < 64 n; the bits shifted out are dropped).
Wide ShiftLeft(const Wide &a, int n, int bits)
{
    Wide out;
    const int words = bits / 64, rem = bits % 64;
    for (int i = n - 1; i >= words; --i) {
        const u64 high = a.w[i - words];
        const u64 low = i - words - 1 >= 0 ? a.w[i - words - 1] : 0;
        out.w[i] = rem == 0 ? high : (high << rem) | (low >> (64 - rem));
    }
    return out;
}

// a - b in n words; returns the borrow out of the top word.
bool Subtract(const Wide &a, const Wide &b, Wide &out, int n)
{
    u64 borrow = 0;
    for (int i = 0; i < n; ++i) {
        const u64 d = a.w[i] - b.w[i];
        const u64 borrowHere = (a.w[i] < b.w[i]) ? 1 : 0;
        out.w[i] = d - borrow;
        borrow = borrowHere | ((d < borrow) ? 1 : 0);
    }
    return borrow != 0;
}

// 2^(64n) - a, the two's complement in n words.
Wide Negate(const Wide &a, int n)
{
    Wide zero, out;
    Subtract(zero, a, out, n);
    return out;
}

// floor(a * b / 2^(64n)), exactly.
Wide MulHigh(const Wide &a, const Wide &b, int n)
{
    u64 product[2 * kBufferWords] = {};
    for (int i = 0; i < n; ++i) {
        u64 carry = 0;
        for (int j = 0; j < n; ++j) {
            u64 hi, lo;
            Mul64(a.w[i], b.w[j], hi, lo);
            lo += carry;
            hi += lo < carry ? 1 : 0;
            const u64 sum = product[i + j] + lo;
            hi += sum < lo ? 1 : 0;
            product[i + j] = sum;
            carry = hi;
        }
        product[i + n] = carry;
    }
    Wide out;
    for (int i = 0; i < n; ++i)
        out.w[i] = product[n + i];
    return out;
}

// floor(a / d) for a divisor below 2^32, in 32-bit halves so that no wide division is needed.
Wide DivideSmall(const Wide &a, int n, u64 d)
{
    Wide out;
    u64 rem = 0;
    for (int i = n - 1; i >= 0; --i) {
        const u64 high = (rem << 32) | (a.w[i] >> 32);
        const u64 qHigh = high / d;
        rem = high % d;
        const u64 low = (rem << 32) | (a.w[i] & 0xFFFFFFFFu);
        const u64 qLow = low / d;
        rem = low % d;
        out.w[i] = (qHigh << 32) | qLow;
    }
    return out;
}

int FloorLog2(u64 v) { return 63 - std::countl_zero(v); }

} // namespace

namespace sine_detail {

const std::uint64_t *TwoOverPiWords() { return kTwoOverPi; }
const std::uint64_t *PiOver4Words() { return kPiOver4; }

// Error bound of the careful stage with n words (ulp = 2^(-64n) of a fraction):
//   reduction: the true f exceeds the computed one by less than 1.5 ulp (2/pi cut after
//   64(n+1) bits: m * 2^e * 2^(-64(n+1)) < 2^(-64n-1); the fraction cut after 64n bits: 1 ulp).
//   With lz leading zeros in |f| (|f| >= 2^(-1-lz)) that is a relative error below 3*2^(lz-64n);
//   pi/4 cut to n words and the truncated product add below 2^(3-64n): r has a relative error
//   rho_r < 2^(lz+4-64n) (none when r = x).
//   The series: each Horner step truncates twice (product, division) by at most 1 ulp, each
//   division is by 2 or more, the terms left out total less than 2^(-64n-4) (the first left-out
//   term bounds an alternating series with falling terms, and N is chosen for that), z = r^2
//   carries 2 rho_r relative plus 2 ulp; d(sin r / r)/dz and d(cos r)/dz are at most 1/2 in size.
//   The last product and the normalising shift add 2 ulp of the significand. Together the
//   result's relative error is below 1.3 rho_r + 2^(4-64n) < 2^(lz+5-64n). The rounding test
//   below uses 2^(lz+8-64n), eight times that.
bool SineCareful(Float80 x, int n, Float80 &result)
{
    const Argument a = Split(x);
    Wide rm;
    int re = 0;
    unsigned quadrant = 0;
    bool fNegative = false;
    int lz = 0;
    if (!NeedsReduction(x)) {
        rm.w[n - 1] = a.m;
        re = a.e - 64 * (n - 1);
    } else {
        // P = m * (2/pi cut after 64 L bits), L + 1 words; x * 2/pi = P * 2^(-64 L - s).
        const int l = n + 1;
        Wide p;
        u64 carry = 0;
        for (int j = 0; j < l; ++j) {
            u64 hi, lo;
            Mul64(a.m, kTwoOverPi[l - 1 - j], hi, lo);
            lo += carry;
            hi += lo < carry ? 1 : 0;
            p.w[j] = lo;
            carry = hi;
        }
        p.w[l] = carry;
        const int s = -a.e; // 1..64, since 0.75 <= |x| < 2^63
        quadrant = s < 64 ? static_cast<unsigned>(p.w[l] >> s) & 3u : 0u;
        Wide f = ShiftRight(p, l + 1, n, 64 + s);
        if ((f.w[n - 1] & kTop) != 0) {
            f = Negate(f, n);
            ++quadrant;
            fNegative = true;
        }
        if (IsZero(f, n)) {
            result = Float80::FromBits(a.negative != ((quadrant & 2) != 0), 0, 0);
            return false;
        }
        lz = LeadingZeros(f, n);
        f = ShiftLeft(f, n, lz);
        Wide piOver4;
        for (int i = 0; i < n; ++i)
            piOver4.w[i] = kPiOver4[n - 1 - i];
        rm = MulHigh(f, piOver4, n);
        re = -64 * n - lz + 1;
        if ((rm.w[n - 1] & kTop) == 0) {
            rm = ShiftLeft(rm, n, 1);
            --re;
        }
    }

    // z = r^2 as a fraction: r^2 = (rm^2 / 2^(64n)) * 2^(64n + 2 re).
    const Wide square = MulHigh(rm, rm, n);
    const int shift = -(128 * n + 2 * re);
    const Wide z = shift >= 64 * n ? Wide{} : ShiftRight(square, n, n, shift);

    // Terms: the first left-out one, z^(N+1) / (2N+2)! with z < 2^-zl, must be below
    // 2^(-64n-4); the bound on (2N+2)! is the sum of floor(log2 j).
    const bool useCosine = (quadrant & 1) != 0;
    int terms = 0;
    if (!IsZero(z, n)) {
        const int zl = LeadingZeros(z, n);
        int logFactorial = 1; // log2 2!
        terms = 1;
        while ((terms + 1) * zl + logFactorial < 64 * n + 4) {
            ++terms;
            logFactorial +=
                FloorLog2(static_cast<u64>(2 * terms - 1)) + FloorLog2(static_cast<u64>(2 * terms));
        }
    }
    // V_k = z (1 - V_(k+1)) / d_k, V_(N+1) = 0; then sin r = r (1 - V_1), cos r = 1 - V_1.
    Wide v;
    for (int k = terms; k >= 1; --k) {
        Wide t;
        Subtract(z, MulHigh(z, v, n), t, n);
        const auto kk = static_cast<u64>(k);
        v = DivideSmall(t, n, useCosine ? (2 * kk - 1) * (2 * kk) : (2 * kk) * (2 * kk + 1));
    }
    Wide y;
    int ye = 0;
    if (useCosine) {
        if (IsZero(v, n)) {
            y.w[n - 1] = kTop;
            ye = -(64 * n - 1);
        } else {
            y = Negate(v, n);
            ye = -64 * n;
        }
    } else {
        Subtract(rm, MulHigh(rm, v, n), y, n);
        ye = re;
        if ((y.w[n - 1] & kTop) == 0) {
            y = ShiftLeft(y, n, 1);
            --ye;
        }
    }
    const bool negative = (a.negative != ((quadrant & 2) != 0)) != (fNegative && !useCosine);

    // Rounding test: |rest - half| must exceed the error bound 2^t (in units of y's last bit).
    const int restWords = n - 1;
    Wide half;
    half.w[restWords - 1] = kTop;
    Wide distance;
    const bool below = Subtract(y, half, distance, restWords);
    const bool restIsHalf = IsZero(distance, restWords);
    if (below)
        distance = Negate(distance, restWords);
    result = Pack(negative, y.w[n - 1], !below && !restIsHalf, ye + 64 * restWords);
    const int t = lz + 8;
    if (t > 64 * n - 72)
        return false;
    return LeadingZeros(distance, restWords) < 64 * restWords - (t + 1);
}

} // namespace sine_detail

// ---------------------------------------------------------------------------------------------
// The fast stage, in unsigned 128-bit integers.

#ifdef __SIZEOF_INT128__
namespace {

__extension__ typedef unsigned __int128 U128;

constexpr U128 Make(u64 hi, u64 lo) { return (static_cast<U128>(hi) << 64) | lo; }
constexpr u64 High(U128 v) { return static_cast<u64>(v >> 64); }
constexpr u64 Low(U128 v) { return static_cast<u64>(v); }

// a * b / 2^128, without the low-by-low product: at most 2 below the exact quotient, never above.
inline U128 MulHigh128(U128 a, U128 b)
{
    const U128 hh = static_cast<U128>(High(a)) * High(b);
    const U128 hl = static_cast<U128>(High(a)) * Low(b);
    const U128 lh = static_cast<U128>(Low(a)) * High(b);
    const U128 middle = static_cast<U128>(Low(hl)) + Low(lh);
    return hh + High(hl) + High(lh) + High(middle);
}

inline int LeadingZeros128(U128 v)
{
    return High(v) != 0 ? std::countl_zero(High(v)) : 64 + std::countl_zero(Low(v));
}

// floor(2^128 / n!) for n >= 2.
constexpr U128 InverseFactorial(unsigned n)
{
    U128 f = 1;
    for (unsigned i = 2; i <= n; ++i)
        f *= i;
    U128 q = ~U128{0} / f;
    if ((f & (f - 1)) == 0)
        ++q; // f divides 2^128 (only 2! = 2 here)
    return q;
}

constexpr int kFastTerms = 13;

struct Coefficients {
    U128 sine[kFastTerms + 1];   // 1/(2k+1)!
    U128 cosine[kFastTerms + 1]; // 1/(2k)!
};

constexpr Coefficients MakeCoefficients()
{
    Coefficients c{};
    for (unsigned k = 1; k <= kFastTerms; ++k) {
        c.sine[k] = InverseFactorial(2 * k + 1);
        c.cosine[k] = InverseFactorial(2 * k);
    }
    return c;
}

constexpr Coefficients kCoefficients = MakeCoefficients();
constexpr U128 kPiOver4_128 = Make(kPiOver4[0], kPiOver4[1]);

// Slack of the rounding test, in units of the last bit of a 128-bit significand (below).
constexpr u64 kFastSlack = u64{1} << 40;

} // namespace

namespace sine_detail {

// Error bound of the fast stage (units of 2^-128 of a fraction):
//   reduction with 192 bits of 2/pi: the true f exceeds the computed one by less than 1.5 units
//   (2^(-129) from the cut constant, 1 from the cut fraction). The stage goes on only with at most
//   30 leading zeros in |f| (|f| >= 2^-31) when it needs sin r, so f has a relative error below
//   1.5 * 2^-97; pi/4 cut and the product (at most 2 units low) add below 2^-124: r is within
//   2^-96 relative (exact for |x| < 0.75). For cos r a smaller r is fine: its absolute error is
//   below 2^-126, and so is the error it causes in cos r.
//   Series with 13 terms for |r| <= pi/4 * (1 + 2^-96): z <= 0.617, the first left-out term is
//   below 2^-112 (sine) and 2^-108 (cosine). z has a relative error below 2^-94.9 and 3 units;
//   the polynomials' slopes in z are at most 1/2, giving less than 2^-96 for the sine factor
//   (slope 1/6) and for the cosine relative to cos r >= 0.7. Each of the 13 Horner steps loses
//   at most 3 units (product 2, coefficient 1), scaled by powers of z <= 1: below 2^-122.
//   The final product and the normalising shift: below 2^-125.
//   In all, the relative error is below 2^-94.5, so less than 2^34 units of the last bit of the
//   128-bit significand y < 2^128; the test allows 2^40.
bool SineFast(Float80 x, Float80 &result)
{
    const Argument a = Split(x);
    U128 rm;
    int re;
    unsigned quadrant = 0;
    bool fNegative = false;
    if (!NeedsReduction(x)) {
        rm = static_cast<U128>(a.m) << 64;
        re = a.e - 64;
    } else {
        // P = m * (2/pi cut after 192 bits) = p3 p2 p1 p0; x * 2/pi = P * 2^(-192 - s).
        const int s = -a.e; // 1..64
        u64 a1, a0, b1, b0, c1, c0;
        Mul64(a.m, kTwoOverPi[2], a1, a0);
        Mul64(a.m, kTwoOverPi[1], b1, b0);
        Mul64(a.m, kTwoOverPi[0], c1, c0);
        static_cast<void>(a0);
        const U128 sum1 = static_cast<U128>(a1) + b0;
        const U128 sum2 = static_cast<U128>(b1) + c0 + High(sum1);
        const u64 p1 = Low(sum1), p2 = Low(sum2), p3 = c1 + High(sum2);
        U128 f;
        if (s == 64) {
            f = Make(p3, p2);
        } else {
            f = (Make(p3, p2) << (64 - s)) | (p1 >> s);
            quadrant = static_cast<unsigned>(p3 >> s) & 3u;
        }
        if ((High(f) & kTop) != 0) {
            f = ~f + 1;
            ++quadrant;
            fNegative = true;
        }
        if (f == 0)
            return false;
        const int lz = LeadingZeros128(f);
        if (lz > 30 && (quadrant & 1) == 0)
            return false; // sin r with r tiny: the reduction's error is too large relative to r
        rm = MulHigh128(f << lz, kPiOver4_128); // r = rm * 2^(-127 - lz)
        re = -127 - lz;
        if ((High(rm) & kTop) == 0) {
            rm <<= 1;
            --re;
        }
    }

    // z = r^2 * 2^128 = (rm^2 / 2^128) * 2^(256 + 2 re), re <= -128.
    const int shift = -(256 + 2 * re);
    const U128 z = shift >= 128 ? 0 : MulHigh128(rm, rm) >> shift;

    const bool useCosine = (quadrant & 1) != 0;
    const U128 *c = useCosine ? kCoefficients.cosine : kCoefficients.sine;
    U128 v = c[kFastTerms];
    for (int k = kFastTerms - 1; k >= 1; --k)
        v = c[k] - MulHigh128(z, v);
    const U128 w = MulHigh128(z, v); // 1 - sin r / r, or 1 - cos r
    U128 y;
    int ye;
    if (useCosine) {
        if (w == 0) {
            y = static_cast<U128>(kTop) << 64;
            ye = -127;
        } else {
            y = ~w + 1;
            ye = -128;
        }
    } else {
        y = rm - MulHigh128(rm, w);
        ye = re;
        if ((High(y) & kTop) == 0) {
            y <<= 1;
            --ye;
        }
    }
    const u64 rest = Low(y);
    const u64 distance = rest >= kTop ? rest - kTop : kTop - rest;
    if (distance <= kFastSlack)
        return false;
    const bool negative = (a.negative != ((quadrant & 2) != 0)) != (fNegative && !useCosine);
    result = Pack(negative, High(y), rest > kTop, ye + 64);
    return true;
}

} // namespace sine_detail

#else

namespace sine_detail {
bool SineFast(Float80, Float80 &) { return false; }
} // namespace sine_detail

#endif

Float80 SineFloat80(Float80 x)
{
    constexpr Float80 kDefaultNaN =
        Float80::FromBits(true, Float80::kExponentMask, 0xC000000000000000ULL);
    const int biased = x.biasedExponent();
    if (biased == Float80::kExponentMask) {
        const bool infinity = x.significand == kTop;
        if (infinity || (x.significand & kTop) == 0)
            return kDefaultNaN;
        return Float80{x.significand | (u64{1} << 62), x.signExponent};
    }
    if (biased == 0) {
        if ((x.significand & kTop) != 0) // pseudo-denormal: the normal number of the same value
            return Float80::FromBits(x.negative(), 1, x.significand);
        return x; // zero or denormal: sin x = x correctly rounded
    }
    if ((x.significand & kTop) == 0)
        return kDefaultNaN; // unnormal encoding
    // |x| < 2^-32: 0 < x - sin x < |x|^3 / 6, less than a sixth of the spacing of 80-bit numbers
    // just below |x|, so x is the nearest.
    if (biased < Float80::kBias - 32)
        return x;
    if (biased >= Float80::kBias + 63)
        return Float80{};
    Float80 result;
    if (sine_detail::SineFast(x, result))
        return result;
    constexpr int kCarefulWords[] = {3, 8, sine_detail::kMaxWords};
    for (const int words : kCarefulWords)
        if (sine_detail::SineCareful(x, words, result))
            return result;
    // Not reached in practice: with 1024 bits the sine would have to lie within about 2^-900 of
    // a midpoint (the smallest |f| that a continued-fraction search finds below 2^63 is
    // 2^-68.9); the result is then the nearest by 1024 bits.
    return result;
}

} // namespace core
