// Cost of one correctly rounded 80-bit sine (number::SineFloat80) against the C library's sinl on
// the x87 unit, in one run: compare the times per call of the pairs.
//   build/dev/bench/sine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Curve: the 625 arguments of one drawing at the start values (om t + pi, om = 2 pi / 3,
// t from 0 to 5). Wide: arguments from 2^-10 to 2^62, every binade alike. Careful: the careful
// stage alone at 3 words, which decides what the fast stage leaves (about one call in 2^23).

#include "core/number/sine.h"

#include "tests/support/x87_oracle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

number::Float80 FromDouble(double d)
{
    if (d == 0)
        return number::Float80::FromBits(std::signbit(d), 0, 0);
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(d), &exponent); // [0.5, 1)
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return number::Float80::FromBits(d < 0, exponent - 1 + number::Float80::kBias, significand);
}

std::vector<number::Float80> CurveArguments()
{
    std::vector<number::Float80> arguments;
    const double om = 2 * std::numbers::pi / 3;
    for (int i = 0; i < 625; ++i)
        arguments.push_back(FromDouble(om * (5.0 * i / 624) + std::numbers::pi));
    return arguments;
}

std::vector<number::Float80> WideArguments()
{
    std::vector<number::Float80> arguments;
    std::uint64_t state = 12345;
    for (int i = 0; i < 1024; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int exponent = static_cast<int>((state >> 33) % 73) - 10;
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        arguments.push_back(number::Float80::FromBits(false, number::Float80::kBias + exponent,
                                                      state | (std::uint64_t{1} << 63)));
    }
    return arguments;
}

void Software(benchmark::State &state, const std::vector<number::Float80> &arguments)
{
    for (auto _ : state)
        for (const number::Float80 x : arguments)
            benchmark::DoNotOptimize(number::SineFloat80(x));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
}

void Careful(benchmark::State &state, const std::vector<number::Float80> &arguments)
{
    for (auto _ : state)
        for (const number::Float80 x : arguments) {
            number::Float80 result;
            benchmark::DoNotOptimize(number::sine_detail::SineCareful(x, 3, result));
            benchmark::DoNotOptimize(result);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
}

const std::vector<number::Float80> kCurve = CurveArguments();
const std::vector<number::Float80> kWide = WideArguments();

void CurveSoftware(benchmark::State &s) { Software(s, kCurve); }
void WideSoftware(benchmark::State &s) { Software(s, kWide); }
void WideCareful(benchmark::State &s) { Careful(s, kWide); }
BENCHMARK(CurveSoftware);
BENCHMARK(WideSoftware);
BENCHMARK(WideCareful);

#if KMITAVKA_HAS_X87
void X87(benchmark::State &state, const std::vector<number::Float80> &arguments)
{
    std::vector<long double> values;
    for (const number::Float80 x : arguments)
        values.push_back(oracle::ToLongDouble(x));
    for (auto _ : state)
        for (const long double x : values)
            benchmark::DoNotOptimize(sinl(x));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
void CurveSinl(benchmark::State &s) { X87(s, kCurve); }
void WideSinl(benchmark::State &s) { X87(s, kWide); }
BENCHMARK(CurveSinl);
BENCHMARK(WideSinl);
#endif

} // namespace

BENCHMARK_MAIN();
