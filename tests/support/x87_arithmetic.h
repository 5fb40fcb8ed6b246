#pragma once

// The software + - * / by name with the flags they raised, and on x86 the x87 unit's + - * / and
// FRNDINT with the six exception flags they raised, for the comparisons in the tests and the fuzz
// target.

#include "core/number/float80.h"
#include "tests/support/float80_bits.h"
#include "tests/support/x87_oracle.h"

#include <string>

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

// The software operation, with the flags it raised.
inline number::Float80 Software(Op op, number::Float80 x, number::Float80 y, unsigned &flags)
{
    flags = 0;
    switch (op) {
    case Op::Add: return number::Add(x, y, flags);
    case Op::Sub: return number::Sub(x, y, flags);
    case Op::Mul: return number::Mul(x, y, flags);
    case Op::Div: return number::Div(x, y, flags);
    }
    return {};
}

using testing_support::Hex;

} // namespace oracle

#if KMITAVKA_HAS_X87

namespace oracle {

// The x87 status word's six exception flags, the denormal flag included (the C library's
// fetestexcept leaves that one out): cleared before one operation of the unit and read after it.
// The "memory" clobbers keep the operation's loads and stores between the two.
inline void ClearX87Flags() { asm volatile("fnclex" ::: "memory"); }

inline unsigned X87Flags()
{
    unsigned short status = 0;
    asm volatile("fnstsw %0" : "=am"(status)::"memory");
    return status & 0x3Fu;
}

// The x87's FRNDINT in the rounding mode asked, with the flags it raised.
inline long double X87RoundToIntegral(long double a, number::Rounding mode, unsigned &flags)
{
    const unsigned short rounding = mode == number::Rounding::NearestEven  ? 0x0000
                                    : mode == number::Rounding::TowardZero ? 0x0C00
                                                                           : 0x0800; // up
    unsigned short saved = 0;
    asm volatile("fnstcw %0" : "=m"(saved));
    const unsigned short control = static_cast<unsigned short>((saved & ~0x0C00u) | rounding);
    unsigned short status = 0;
    // Three statements: in one, the compiler could give the status output the slot of the saved
    // control word (an input it takes as read at the start), and the restore would then load the
    // status word as the control word, unmasking the exceptions.
    asm volatile("fldcw %0" ::"m"(control) : "memory");
    asm volatile("fnclex\n\t"
                 "frndint\n\t"
                 "fnstsw %1"
                 : "+t"(a), "=am"(status));
    asm volatile("fldcw %0" ::"m"(saved) : "memory");
    flags = status & 0x3Fu;
    return a;
}

// The x87's result and flags. The operands pass through volatile objects, so the operation runs
// between clearing and reading the flags, on the unit, at run time.
inline number::Float80 Native(Op op, number::Float80 x, number::Float80 y, unsigned &flags)
{
    volatile long double a = ToLongDouble(x), b = ToLongDouble(y);
    ClearX87Flags();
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

} // namespace oracle
#endif
