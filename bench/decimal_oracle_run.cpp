// The long comparison of the decimal conversion with the C library (strtold_l in the "C"
// locale) on x86: random texts over the whole range and the halfway texts of random 80-bit
// numbers (the exact halfway point, and one unit less and more in its last digit).
//   build/dev/bench/decimal_oracle_run [random texts, default 1000000] [halfway numbers, default
//   20000] [seed]
// Prints the counts; exits with 1 after the first differences.

#include "core/number/decimal.h"
#include "tests/support/decimal_texts.h"
#include "tests/support/x87_oracle.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace {

using decimaltexts::Text;
using number::Float80;

long differences = 0;

void Compare(const Text &text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string full = text.Full();
    const long double value = strtold_l(full.c_str(), nullptr, c);
    const std::optional<Float80> got = text.Convert();
    const bool same =
        std::isinf(value) ? !got : got && SameBits(*got, oracle::FromLongDouble(value));
    if (!same && ++differences <= 10)
        std::printf("DIFFERENT: %.200s%s\n", full.c_str(), full.size() > 200 ? "..." : "");
}

} // namespace

int main(int argc, char **argv)
{
    const long randomCount = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const long halfwayCount = argc > 2 ? std::atol(argv[2]) : 20'000;
    const auto seed = static_cast<std::uint64_t>(argc > 3 ? std::atoll(argv[3]) : 20261215);

    decimaltexts::RandomTexts random(seed);
    for (long i = 0; i < randomCount; ++i)
        Compare(random.Next());
    long halfwayTexts = 0;
    for (long i = 0; i < halfwayCount; ++i) {
        const Text half = decimaltexts::HalfwayAbove(decimaltexts::RandomFinite(random));
        for (const int delta : {0, -1, 1}) {
            Text t = half;
            t.negative = random.Below(2) == 1;
            if (delta != 0)
                t.integerDigits = decimaltexts::AddToLastDigit(half.integerDigits, delta);
            Compare(t);
            ++halfwayTexts;
        }
    }
    std::printf("random texts: %ld, halfway texts: %ld, seed %" PRIu64
                ", differences from strtold_l: %ld\n",
                randomCount, halfwayTexts, seed, differences);
    return differences == 0 ? 0 : 1;
}
