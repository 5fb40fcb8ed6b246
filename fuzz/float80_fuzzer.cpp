// libFuzzer target: the software 80-bit format against its oracles. The first byte picks the
// comparison, the rest is its input (see fuzz/float80_checks.h):
//   the arithmetic against the x87 unit, the decimal conversion against strtold_l, the sine
// against MPFR.

#include "fuzz/float80_checks.h"

#include <cstddef>
#include <cstdint>

namespace {

using Check = void (*)(const std::uint8_t *, std::size_t);

constexpr Check kChecks[] = {
    fuzzcheck::CheckArithmetic,
    fuzzcheck::CheckDecimal,
    fuzzcheck::CheckSine,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    kChecks[data[0] % (sizeof kChecks / sizeof kChecks[0])](data + 1, size - 1);
    return 0;
}
