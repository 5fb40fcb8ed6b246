/*
 * Wraps the flag-reporting 80-bit operations so that a fault becomes a thrown FloatFault. Each
 * call starts with its own zeroed flags, so no fault state carries over between operations.
 * Arithmetic goes through one template, integer conversions through their success result.
 */
#include "core/number/checked.h"

#include "core/number/sine.h"

namespace number {
namespace {

[[noreturn]] void Fault(FloatFault::Kind kind) { throw FloatFault(kind); }

// Raises the fault that an x87 unit with all exceptions unmasked but underflow, denormal and
// precision would raise for an operation that raised `flags`.
Float80 Checked(Float80 r, unsigned flags)
{
    // The order decides which kind is thrown when several flags are set: invalid wins, then zero
    // divide, then overflow.
    if ((flags & kInvalid) != 0)
        Fault(FloatFault::Kind::Invalid);
    if ((flags & kZeroDivide) != 0)
        Fault(FloatFault::Kind::ZeroDivide);
    if ((flags & kOverflow) != 0)
        Fault(FloatFault::Kind::Overflow);
    return r;
}

// One arithmetic operation with its flags checked.
template <Float80 (*Operation)(Float80, Float80, unsigned &)>
Float80 CheckedOperation(Float80 x, Float80 y)
{
    unsigned flags = 0;
    const Float80 r = Operation(x, y, flags);
    return Checked(r, flags);
}

std::int64_t CheckedToInt64(Float80 x, Rounding mode)
{
    std::int64_t r = 0;
    unsigned flags = 0;
    // Only the returned success counts here; an inexact result such as 2.7 to 2 passes silently.
    if (!ToInt64(x, mode, r, flags))
        Fault(FloatFault::Kind::Invalid);
    return r;
}

} // namespace

// The template parameter's type selects the three-argument Add, so this does not call itself.
Float80 Add(Float80 x, Float80 y) { return CheckedOperation<Add>(x, y); }
Float80 Sub(Float80 x, Float80 y) { return CheckedOperation<Sub>(x, y); }
Float80 Mul(Float80 x, Float80 y) { return CheckedOperation<Mul>(x, y); }
Float80 Div(Float80 x, Float80 y) { return CheckedOperation<Div>(x, y); }

std::int64_t Trunc(Float80 x) { return CheckedToInt64(x, Rounding::TowardZero); }
std::int64_t Round(Float80 x) { return CheckedToInt64(x, Rounding::NearestEven); }

Float80 FromInt128(Int128 v)
{
    unsigned flags = 0;
    // The flags can be dropped: a magnitude of at most 2^127 can only be inexact.
    return FromInt128(v, flags);
}

Int128 TruncToInt128(Float80 x)
{
    Int128 r = 0;
    unsigned flags = 0;
    if (!TruncToInt128(x, r, flags))
        Fault(FloatFault::Kind::Invalid);
    return r;
}

Float80 Ceil(Float80 x)
{
    unsigned flags = 0;
    const Float80 r = RoundToIntegral(x, Rounding::Up, flags);
    return Checked(r, flags);
}

Float80 Sine(Float80 x)
{
    if (!IsFinite(x))
        Fault(FloatFault::Kind::Invalid);
    return SineFloat80(x);
}

} // namespace number
