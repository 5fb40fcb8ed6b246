#include "core/number/fault.h"

namespace number {

const char *FloatFault::what() const noexcept
{
    switch (kind_) {
    case Kind::Overflow: return "Floating point overflow";
    case Kind::ZeroDivide: return "Floating point division by zero";
    case Kind::Invalid: break;
    }
    return "Invalid floating point operation";
}

} // namespace number
