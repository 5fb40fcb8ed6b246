#pragma once

// On x86 the x87 unit is the reference for the software 80-bit format: a long double holds the
// same ten bytes as a number::Float80.

#include "core/number/float80.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define KMITAVKA_HAS_X87 1

namespace oracle {

inline long double ToLongDouble(number::Float80 f)
{
    long double x = 0;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &f.significand, 8);
    std::memcpy(bytes + 8, &f.signExponent, 2);
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

inline number::Float80 FromLongDouble(long double x)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    number::Float80 f;
    std::memcpy(&f.significand, bytes, 8);
    std::memcpy(&f.signExponent, bytes + 8, 2);
    return f;
}

} // namespace oracle
#else
#define KMITAVKA_HAS_X87 0
#endif
