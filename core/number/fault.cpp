/*
 * Gives the fault's fixed text as a string literal, which outlives the exception.
 */
#include "core/number/fault.h"

namespace number {

const char *FloatFault::what() const noexcept { return "number::FloatFault"; }

} // namespace number
