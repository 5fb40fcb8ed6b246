#pragma once

// The numbers the core computes with: the number library (core/number/, namespace number) under
// the names the core uses for them. The library knows nothing of the program; the core takes its
// 80-bit format, its checked operations, its decimal conversion, its sine and its fault from here.

#include "core/number/checked.h"
#include "core/number/decimal.h"
#include "core/number/fault.h"
#include "core/number/float80.h"
#include "core/number/sine.h"

namespace core {

using number::Float80;
using number::Int128;
using number::UInt128;

using number::kDenormal;
using number::kInexact;
using number::kInvalid;
using number::kOverflow;
using number::kUnderflow;
using number::kZeroDivide;

using number::Abs;
using number::Add;
using number::Ceil;
using number::Compare;
using number::DecimalToFloat80;
using number::Div;
using number::FromInt128;
using number::FromInt64;
using number::IsFinite;
using number::IsInfinite;
using number::IsNaN;
using number::IsZero;
using number::Mul;
using number::Negate;
using number::Order;
using number::Round;
using number::Rounding;
using number::RoundToIntegral;
using number::Sine;
using number::SineFloat80;
using number::Sub;
using number::ToInt64;
using number::Trunc;
using number::TruncToInt128;

using number::FloatFault;

} // namespace core
