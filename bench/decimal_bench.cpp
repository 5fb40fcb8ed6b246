// Cost of the decimal conversion to 80 bits: everyday texts, the exact method's worst case
// (11,520 significant digits next to a halfway point among the denormals), a 100,000-digit text
// and a huge exponent; on x86 against the C library's strtold_l on the same texts.
//   build/dev/bench/decimal_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "core/number/decimal.h"
#include "tests/support/decimal_texts.h"
#include "tests/support/x87_oracle.h"

#include <benchmark/benchmark.h>

#include <string>

#if KMITAVKA_HAS_X87
#include <clocale>
#include <cstdlib>
#include <locale.h>
#endif

namespace {

using decimaltexts::Text;

Text Plain(const char *integerDigits, const char *fractionDigits, const char *exponent)
{
    Text t;
    t.integerDigits = integerDigits;
    t.fractionDigits = fractionDigits;
    t.exponent = exponent;
    return t;
}

// 11,520 significant digits and a final 1 just above the halfway point above a denormal.
Text WorstCase()
{
    Text t = decimaltexts::HalfwayAbove(decimaltexts::Make(0, 0x0123456789ABCDEF));
    const auto extra = 11'600 - t.integerDigits.size();
    t.integerDigits += std::string(extra, '0') + "1";
    t.exponent = std::to_string(std::stoll(t.exponent) - static_cast<long long>(extra) - 1);
    return t;
}

Text HundredThousandDigits()
{
    decimaltexts::RandomTexts random(5);
    Text t;
    t.integerDigits = "1";
    for (int i = 1; i < 100'000; ++i)
        t.fractionDigits += static_cast<char>('0' + random.Below(10));
    return t;
}

const Text kStart = Plain("2", "5", "");
const Text kTwentyDigits = Plain("1", "2345678901234567891", "-300");
const Text kWorst = WorstCase();
const Text kLong = HundredThousandDigits();
const Text kHugeExponent = Plain("1", "", "-99999999999999999999");

void Convert(benchmark::State &state, const Text &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Convert());
}

BENCHMARK_CAPTURE(Convert, start_2_5, kStart)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Convert, twenty_digits_e_300, kTwentyDigits)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Convert, worst_11601_digits_denormal_halfway, kWorst)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Convert, digits_100000, kLong)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Convert, exponent_1e_minus_huge, kHugeExponent)->Unit(benchmark::kNanosecond);

#if KMITAVKA_HAS_X87
void Strtold(benchmark::State &state, const Text &text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string full = text.Full();
    for (auto _ : state)
        benchmark::DoNotOptimize(strtold_l(full.c_str(), nullptr, c));
}

BENCHMARK_CAPTURE(Strtold, start_2_5, kStart)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Strtold, twenty_digits_e_300, kTwentyDigits)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Strtold, worst_11601_digits_denormal_halfway, kWorst)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strtold, digits_100000, kLong)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Strtold, exponent_1e_minus_huge, kHugeExponent)->Unit(benchmark::kNanosecond);
#endif

} // namespace

BENCHMARK_MAIN();
