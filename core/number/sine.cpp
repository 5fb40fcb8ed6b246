#include "core/number/sine.h"

#include "core/number/primitives.h"
#include "core/number/sine_tables.h"
#include "core/number/x87.h"

#include <bit>
#include <cstdint>
#include <iterator>

// Method.
//   |x| = m * 2^e with a 64-bit integer m. For |x| < 0.75 the reduced argument is x itself,
//   exactly. Otherwise |x| * 2/pi = n + f with an integer n and |f| <= 1/2 is computed in fixed
//   point from the bits of 2/pi that matter (as Payne and Hanek do: the leading bits whose product
//   with |x| is a multiple of 4 are skipped), and r = f * pi/2, so that sin |x| = +-sin r or
//   +-cos r by n mod 4. Then
//     sin r = r * (1 - z/3! + z^2/5! - ...),   cos r = 1 - z/2! + z^2/4! - ...,   z = r^2,
//   summed by Horner's rule in fixed point, with r kept as a normalised significand and exponent
//   so that a small r loses no relative precision. Every step truncates, and the error of the
//   result is bounded (see the two stages); when the result lies so close to a rounding
//   boundary (the midpoint between two 80-bit numbers) that the bound cannot tell the side, the
//   computation is repeated with more bits (Ziv's strategy). The sine of a nonzero rational is
//   transcendental, so it never lies on a midpoint, and enough bits always decide.
//
// Layout, as in the small C math libraries: the argument reduction, the kernels sin r and cos r,
// the rounding test, each at two precisions (the fast stage in 128-bit integers, the careful
// stage in n words of 64 bits), and a short dispatcher, SineFloat80. The fast stage decides all
// but about one argument in 2^23; the careful stage runs with 3, 8 and then 16 words.

namespace number {
namespace {

using u64 = std::uint64_t;
using primitives::High;
using primitives::LeadingZeros;
using primitives::Low;
using primitives::Make;
using primitives::Product;
using sine_tables::kPiOver4;
using sine_tables::kTwoOverPi;

constexpr u64 kTop = Float80::kIntegerBit;
constexpr int kSignificandBias = Float80::kBias + 63; // x = significand * 2^(biased - 16446)

// ---------------------------------------------------------------------------------------------
// What both precisions share: the argument, the words of 2/pi a reduction reads, the sign.

// |x| = m * 2^e, the integer bit of m set.
struct Argument {
    u64 m;
    int e;
};

Argument Split(Float80 x) { return {x.significand, x.biasedExponent() - kSignificandBias}; }

// No reduction below 0.75 (exponent -1 with the significand below 0.11 binary).
bool NeedsReduction(Float80 x)
{
    const int biased = x.biasedExponent();
    return biased > Float80::kBias - 1 ||
           (biased == Float80::kBias - 1 && x.significand >= 0xC000000000000000ULL);
}

// The words of 2/pi that a reduction of m * 2^e reads, from `first` on: the words before it,
// times m * 2^e, give multiples of 4, which change neither sin x nor n mod 4. Then
// |x| * 2/pi = m * 2^exponent * 0.(the words from `first`)  (mod 4),  -64 <= exponent <= 65.
struct Window {
    int first;
    int exponent;
};

constexpr Window WindowFor(int e)
{
    if (e < 2)
        return {0, e};
    const int first = (e - 2) / 64;
    return {first, e - 64 * first};
}

// How many words of 2/pi after the window's first a reduction to `fractionWords` words of f
// reads: enough that the words left out add less than half a unit in f's last place
// (m * 2^exponent * 2^(-64 count) < 2^(-64 fractionWords - 1)).
constexpr int WindowWords(Window w, int fractionWords)
{
    return fractionWords + 1 + (w.exponent + 64) / 64;
}

// The largest finite argument reads the table's last word at the careful stage's precision.
static_assert(WindowFor(Float80::kMaxFiniteExponent - kSignificandBias).first +
                  WindowWords(WindowFor(Float80::kMaxFiniteExponent - kSignificandBias),
                              sine_detail::kMaxWords) ==
              static_cast<int>(std::size(kTwoOverPi)));

// p = m * (count words of 2/pi from w.first), count + 1 words, least significant first; the
// binary point of |x| * 2/pi (mod 4) lies at bit 64 count - w.exponent of p.
void MultiplyByTwoOverPi(u64 m, Window w, int count, u64 *p)
{
    u64 carry = 0;
    for (int j = 0; j < count; ++j) {
        const UInt128 t = Product(m, kTwoOverPi[w.first + count - 1 - j]) + carry;
        p[j] = Low(t);
        carry = High(t);
    }
    p[count] = carry;
}

// The 64 bits of p (`words` words) from bit `position` up; bits beyond the top are 0.
u64 BitsAt(const u64 *p, int words, int position)
{
    const int i = position / 64, shift = position % 64;
    const u64 low = i < words ? p[i] : 0;
    const u64 high = i + 1 < words ? p[i + 1] : 0;
    return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

// The sign of sin x when |x| = (4k + quadrant) * pi/2 + r: sin(-x) = -sin x; sin |x| is sin r,
// cos r, -sin r, -cos r for quadrant 0, 1, 2, 3; sin(-r) = -sin r, cos(-r) = cos r.
bool SineNegative(bool xNegative, unsigned quadrant, bool rNegative)
{
    const bool cosine = (quadrant & 1) != 0;
    return (xNegative != ((quadrant & 2) != 0)) != (rNegative && !cosine);
}

// Rounds the significand top.rest (rest = the bits below the 64 kept ones, compared with the
// half through roundUp) into the result's bits: value = top * 2^(exponent). The stages never
// make a denormal: |sin x| is about |x| >= 2^-32, or about |f| pi/2 with |f| >= 2^(-64 n) where f
// is not 0 at the stage's n <= 16 words, so above 2^-1030, far inside the normal range.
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
// The fast stage, in unsigned 128-bit integers.

// a * b / 2^128, without the low-by-low product: at most 2 below the exact quotient, never above.
inline UInt128 MulHigh128(UInt128 a, UInt128 b)
{
    const UInt128 hh = Product(High(a), High(b));
    const UInt128 hl = Product(High(a), Low(b));
    const UInt128 lh = Product(Low(a), High(b));
    const UInt128 middle = static_cast<UInt128>(Low(hl)) + Low(lh);
    return hh + High(hl) + High(lh) + High(middle);
}

// floor(2^128 / n!) for n >= 2.
constexpr UInt128 InverseFactorial(unsigned n)
{
    UInt128 f = 1;
    for (unsigned i = 2; i <= n; ++i)
        f *= i;
    UInt128 q = ~UInt128{0} / f;
    if ((f & (f - 1)) == 0)
        ++q; // f divides 2^128 (only 2! = 2 here)
    return q;
}

constexpr int kFastTerms = 13;

struct Coefficients {
    UInt128 sine[kFastTerms + 1];   // 1/(2k+1)!
    UInt128 cosine[kFastTerms + 1]; // 1/(2k)!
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
constexpr UInt128 kPiOver4_128 = Make(kPiOver4[0], kPiOver4[1]);

// Slack of the rounding test, in units of the last bit of a 128-bit significand (below).
constexpr u64 kFastSlack = u64{1} << 40;

// |x| = (4k + quadrant) * pi/2 + r, |r| = rm * 2^re with rm's top bit set; leadingZeros counts
// those of |f| (0 when r = x).
struct Reduced128 {
    UInt128 rm = 0;
    int re = 0;
    unsigned quadrant = 0;
    bool negative = false;
    int leadingZeros = 0;
};

// The reduction with 128 bits of f; false when f is 0 to that precision.
bool Reduce128(Float80 x, Reduced128 &r)
{
    const Argument a = Split(x);
    if (!NeedsReduction(x)) {
        r.rm = Make(a.m, 0);
        r.re = a.e - 64;
        return true;
    }
    const Window w = WindowFor(a.e);
    const int count = WindowWords(w, 2);
    u64 p[WindowWords(WindowFor(65), 2) + 1] = {};
    MultiplyByTwoOverPi(a.m, w, count, p);
    // The binary point lies at bit 192 + s of p with 1 <= s <= 64 for every count (3, 4 or 5):
    // f is bits 64 + s to 192 + s, the quadrant the two bits above.
    const int s = 64 * count - w.exponent - 192;
    const UInt128 high = Make(p[3], p[2]);
    UInt128 f = s == 64 ? high : (high << (64 - s)) | (p[1] >> s);
    r.quadrant = static_cast<unsigned>(Make(p[4], p[3]) >> s) & 3u;
    if ((High(f) & kTop) != 0) {
        f = ~f + 1;
        ++r.quadrant;
        r.negative = true;
    }
    if (f == 0)
        return false;
    r.leadingZeros = LeadingZeros(f);
    r.rm = MulHigh128(f << r.leadingZeros, kPiOver4_128); // r = rm * 2^(-127 - lz)
    r.re = -127 - r.leadingZeros;
    if ((High(r.rm) & kTop) == 0) {
        r.rm <<= 1;
        --r.re;
    }
    return true;
}

// y * 2^ye, y's top bit set.
struct Significand128 {
    UInt128 y;
    int ye;
};

// 1 - sin r / r (sine coefficients) or 1 - cos r (cosine coefficients), times 2^128, from
// z = r^2 * 2^128 = (rm^2 / 2^128) * 2^(256 + 2 re), re <= -128.
template <bool kCosine>
UInt128 Tail128(const Reduced128 &r)
{
    const UInt128 *c = kCosine ? kCoefficients.cosine : kCoefficients.sine;
    const int shift = -(256 + 2 * r.re);
    const UInt128 z = shift >= 128 ? 0 : MulHigh128(r.rm, r.rm) >> shift;
    UInt128 v = c[kFastTerms];
    for (int k = kFastTerms - 1; k >= 1; --k)
        v = c[k] - MulHigh128(z, v);
    return MulHigh128(z, v);
}

Significand128 SinKernel128(const Reduced128 &r)
{
    UInt128 y = r.rm - MulHigh128(r.rm, Tail128<false>(r));
    int ye = r.re;
    if ((High(y) & kTop) == 0) {
        y <<= 1;
        --ye;
    }
    return {y, ye};
}

Significand128 CosKernel128(const Reduced128 &r)
{
    const UInt128 w = Tail128<true>(r);
    if (w == 0)
        return {Make(kTop, 0), -127};
    return {~w + 1, -128};
}

// The rounding of y is decided when the bits below its top 64 lie farther than the error bound
// from the half.
bool Round128(Significand128 s, bool negative, Float80 &result)
{
    const u64 rest = Low(s.y);
    const u64 distance = rest >= kTop ? rest - kTop : kTop - rest;
    if (distance <= kFastSlack)
        return false;
    result = Pack(negative, High(s.y), rest > kTop, s.ye + 64);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Fixed point in n words of 64 bits (the careful stage), least significant word first. A fraction
// F stands for F * 2^(-64n); a normalised significand R (top bit set) with exponent E for R * 2^E.
// The buffer also holds a reduction's product: m times n + 3 words of 2/pi, n + 4 words.

constexpr int kBufferWords = sine_detail::kMaxWords + 4;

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

int LeadingZerosOf(const Wide &a, int n)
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
            const UInt128 p = Product(a.w[i], b.w[j]);
            u64 hi = High(p), lo = Low(p);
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

// |x| = (4k + quadrant) * pi/2 + r, |r| = rm * 2^re with rm's top bit set (n words);
// leadingZeros counts those of |f| (0 when r = x).
struct ReducedWide {
    Wide rm;
    int re = 0;
    unsigned quadrant = 0;
    bool negative = false;
    int leadingZeros = 0;
};

// The reduction with n words of f; false when f is 0 to that precision.
bool ReduceWide(Float80 x, int n, ReducedWide &r)
{
    const Argument a = Split(x);
    if (!NeedsReduction(x)) {
        r.rm.w[n - 1] = a.m;
        r.re = a.e - 64 * (n - 1);
        return true;
    }
    const Window w = WindowFor(a.e);
    const int count = WindowWords(w, n);
    Wide p;
    MultiplyByTwoOverPi(a.m, w, count, p.w);
    const int point = 64 * count - w.exponent;
    r.quadrant = static_cast<unsigned>(BitsAt(p.w, count + 1, point)) & 3u;
    Wide f = ShiftRight(p, count + 1, n, point - 64 * n);
    if ((f.w[n - 1] & kTop) != 0) {
        f = Negate(f, n);
        ++r.quadrant;
        r.negative = true;
    }
    if (IsZero(f, n))
        return false;
    r.leadingZeros = LeadingZerosOf(f, n);
    f = ShiftLeft(f, n, r.leadingZeros);
    Wide piOver4;
    for (int i = 0; i < n; ++i)
        piOver4.w[i] = kPiOver4[n - 1 - i];
    r.rm = MulHigh(f, piOver4, n);
    r.re = -64 * n - r.leadingZeros + 1;
    if ((r.rm.w[n - 1] & kTop) == 0) {
        r.rm = ShiftLeft(r.rm, n, 1);
        --r.re;
    }
    return true;
}

// y * 2^ye, y's top bit set (n words).
struct SignificandWide {
    Wide y;
    int ye = 0;
};

// 1 - sin r / r or 1 - cos r as a fraction of n words: V_k = z (1 - V_(k+1)) / d_k,
// V_(N+1) = 0, with d_k = (2k)(2k+1) for the sine and (2k-1)(2k) for the cosine; the result is V_1.
Wide TailWide(const ReducedWide &r, int n, bool cosine)
{
    // z = r^2 as a fraction: r^2 = (rm^2 / 2^(64n)) * 2^(64n + 2 re).
    const Wide square = MulHigh(r.rm, r.rm, n);
    const int shift = -(128 * n + 2 * r.re);
    const Wide z = shift >= 64 * n ? Wide{} : ShiftRight(square, n, n, shift);

    // Terms: the first left-out one, z^(N+1) / (2N+2)! with z < 2^-zl, must be below
    // 2^(-64n-4); the bound on (2N+2)! is the sum of floor(log2 j).
    int terms = 0;
    if (!IsZero(z, n)) {
        const int zl = LeadingZerosOf(z, n);
        int logFactorial = 1; // log2 2!
        terms = 1;
        while ((terms + 1) * zl + logFactorial < 64 * n + 4) {
            ++terms;
            logFactorial +=
                FloorLog2(static_cast<u64>(2 * terms - 1)) + FloorLog2(static_cast<u64>(2 * terms));
        }
    }
    Wide v;
    for (int k = terms; k >= 1; --k) {
        Wide t;
        Subtract(z, MulHigh(z, v, n), t, n);
        const auto kk = static_cast<u64>(k);
        v = DivideSmall(t, n, cosine ? (2 * kk - 1) * (2 * kk) : (2 * kk) * (2 * kk + 1));
    }
    return v;
}

SignificandWide SinKernelWide(const ReducedWide &r, int n)
{
    SignificandWide s;
    Subtract(r.rm, MulHigh(r.rm, TailWide(r, n, false), n), s.y, n);
    s.ye = r.re;
    if ((s.y.w[n - 1] & kTop) == 0) {
        s.y = ShiftLeft(s.y, n, 1);
        --s.ye;
    }
    return s;
}

SignificandWide CosKernelWide(const ReducedWide &r, int n)
{
    SignificandWide s;
    const Wide v = TailWide(r, n, true);
    if (IsZero(v, n)) {
        s.y.w[n - 1] = kTop;
        s.ye = -(64 * n - 1);
    } else {
        s.y = Negate(v, n);
        s.ye = -64 * n;
    }
    return s;
}

// The rounding of y is decided when the bits below its top word lie farther than the error
// bound 2^(leadingZeros + 8) (in units of y's last bit, see SineCareful) from the half.
bool RoundWide(const SignificandWide &s, int n, int leadingZeros, bool negative, Float80 &result)
{
    const int restWords = n - 1;
    Wide half;
    half.w[restWords - 1] = kTop;
    Wide distance;
    const bool below = Subtract(s.y, half, distance, restWords);
    const bool restIsHalf = IsZero(distance, restWords);
    if (below)
        distance = Negate(distance, restWords);
    result = Pack(negative, s.y.w[n - 1], !below && !restIsHalf, s.ye + 64 * restWords);
    const int t = leadingZeros + 8;
    if (t > 64 * n - 72)
        return false;
    return LeadingZerosOf(distance, restWords) < 64 * restWords - (t + 1);
}

} // namespace

namespace sine_detail {

// Error bound of the fast stage (units of 2^-128 of a fraction):
//   reduction: the true f exceeds the computed one by less than 1.5 units (half a unit from the
//   words of 2/pi left out, 1 from the cut fraction). The stage goes on only with at most 30
//   leading zeros in |f| (|f| >= 2^-31) when it needs sin r, so f has a relative error below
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
    Reduced128 r;
    if (!Reduce128(x, r))
        return false;
    const bool cosine = (r.quadrant & 1) != 0;
    if (!cosine && r.leadingZeros > 30)
        return false; // sin r with r tiny: the reduction's error is too large relative to r
    const Significand128 y = cosine ? CosKernel128(r) : SinKernel128(r);
    return Round128(y, SineNegative(x.negative(), r.quadrant, r.negative), result);
}

// Error bound of the careful stage with n words (ulp = 2^(-64n) of a fraction):
//   reduction: the true f exceeds the computed one by less than 1.5 ulp (half an ulp from the
//   words of 2/pi left out, 1 ulp from the fraction cut after 64n bits).
//   With lz leading zeros in |f| (|f| >= 2^(-1-lz)) that is a relative error below 3*2^(lz-64n);
//   pi/4 cut to n words and the truncated product add below 2^(3-64n): r has a relative error
//   rho_r < 2^(lz+4-64n) (none when r = x).
//   The series: each Horner step truncates twice (product, division) by at most 1 ulp, each
//   division is by 2 or more, the terms left out total less than 2^(-64n-4) (the first left-out
//   term bounds an alternating series with falling terms, and N is chosen for that), z = r^2
//   carries 2 rho_r relative plus 2 ulp; d(sin r / r)/dz and d(cos r)/dz are at most 1/2 in size.
//   The last product and the normalising shift add 2 ulp of the significand. Together the
//   result's relative error is below 1.3 rho_r + 2^(4-64n) < 2^(lz+5-64n). The rounding test
//   uses 2^(lz+8-64n), eight times that.
bool SineCareful(Float80 x, int n, Float80 &result)
{
    ReducedWide r;
    if (!ReduceWide(x, n, r)) {
        result = Float80::FromBits(SineNegative(x.negative(), r.quadrant, false), 0, 0);
        return false;
    }
    const bool cosine = (r.quadrant & 1) != 0;
    const SignificandWide y = cosine ? CosKernelWide(r, n) : SinKernelWide(r, n);
    return RoundWide(y, n, r.leadingZeros, SineNegative(x.negative(), r.quadrant, r.negative),
                     result);
}

} // namespace sine_detail

Float80 SineFloat80(Float80 x)
{
    switch (x87::Classify(x)) {
    case x87::Class::Unsupported:
    case x87::Class::Infinite: return x87::kDefaultNaN;
    case x87::Class::NaN: return x87::Quiet(x);
    case x87::Class::Zero: return x;
    case x87::Class::Finite: break;
    }
    if (x.biasedExponent() == 0) // a denormal is its own sine; a pseudo-denormal, the normal
        return Float80::FromBits(x.negative(), (x.significand & kTop) != 0 ? 1 : 0, x.significand);
    // |x| < 2^-32: 0 < x - sin x < |x|^3 / 6, less than a sixth of the spacing of 80-bit numbers
    // just below |x|, so x is the nearest.
    if (x.biasedExponent() < Float80::kBias - 32)
        return x;
    Float80 result;
    if (sine_detail::SineFast(x, result))
        return result;
    constexpr int kCarefulWords[] = {3, 8, sine_detail::kMaxWords};
    for (const int words : kCarefulWords)
        if (sine_detail::SineCareful(x, words, result))
            return result;
    // Not reached in practice: with 1024 bits the sine would have to lie within about 2^-900 of
    // a midpoint; the result is then the nearest by 1024 bits.
    return result;
}

} // namespace number
