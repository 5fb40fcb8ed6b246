#pragma once

// The x87 unit's + - * / with the exception flags it raised, and the software operations under
// the same names, for the comparisons in the tests and the fuzz target (x86 only).

#include "core/number/float80.h"
#include "tests/support/x87_oracle.h"

#include <cstdio>
#include <string>

#if KMITAVKA_HAS_X87
#include <cfenv>

namespace oracle {

enum class Op { Add, Sub, Mul, Div };

inline const char *Name(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    }
    return "?";
}

// The flags the C library reports, as the x87 status word's bits (the denormal flag is not
// among them).
inline unsigned X87Flags()
{
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    unsigned flags = 0;
    if (raised & FE_INVALID)
        flags |= core::kInvalid;
    if (raised & FE_DIVBYZERO)
        flags |= core::kZeroDivide;
    if (raised & FE_OVERFLOW)
        flags |= core::kOverflow;
    if (raised & FE_UNDERFLOW)
        flags |= core::kUnderflow;
    if (raised & FE_INEXACT)
        flags |= core::kInexact;
    return flags;
}

// Every flag but the denormal one, which the C library does not report.
inline constexpr unsigned kReportedFlags =
    core::kInvalid | core::kZeroDivide | core::kOverflow | core::kUnderflow | core::kInexact;

// The x87's result and flags. The operands pass through volatile objects, so the operation runs
// between clearing and reading the flags, on the unit, at run time.
inline core::Float80 Native(Op op, core::Float80 x, core::Float80 y, unsigned &flags)
{
    volatile long double a = ToLongDouble(x), b = ToLongDouble(y);
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double r = 0;
    switch (op) {
    case Op::Add: r = a + b; break;
    case Op::Sub: r = a - b; break;
    case Op::Mul: r = a * b; break;
    case Op::Div: r = a / b; break;
    }
    flags = X87Flags();
    return FromLongDouble(r);
}

// The software operation, with the flags it raised.
inline core::Float80 Software(Op op, core::Float80 x, core::Float80 y, unsigned &flags)
{
    flags = 0;
    switch (op) {
    case Op::Add: return core::Add(x, y, flags);
    case Op::Sub: return core::Sub(x, y, flags);
    case Op::Mul: return core::Mul(x, y, flags);
    case Op::Div: return core::Div(x, y, flags);
    }
    return {};
}

inline std::string Hex(core::Float80 x)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04x:%016llx", x.signExponent,
                  static_cast<unsigned long long>(x.significand));
    return buffer;
}

} // namespace oracle
#endif
