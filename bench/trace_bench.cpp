// Cost of the trace and its sound, for the start values and for inputs at the edges (a period
// much smaller than a column, T = 10^-4000, tmax = 2^63 - 1), in one run:
//  - a trace move to its readout text (the cursor's move and Text()), against its budget of 1 ms;
//  - the whole graph's sound (3 s of stereo) against its budget of 5 ms, and a point's tone;
//  - all the points of interest of the graph against drawing that graph on the raster.
//   build/dev/bench/trace_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The ratios are printed after the table (processor time; at most 1 meets the budget).

#include "core/graph.h"
#include "core/raster.h"
#include "core/sound.h"
#include "core/trace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

struct Input {
    const char *name, *a, *T, *fi, *tmax;
};
// clang-format off
constexpr Input kInputs[] = {
    {"StartValues", "2.5", "3",       "1", "5"},
    {"TinyPeriod",  "2.5", "0.001",   "0", "5"},   // about 8 periods a column
    {"T1e-4000",    "2.5", "1e-4000", "0", "5"},
    {"TmaxMax",     "2.5", "3",       "1", "9223372036854775807"},
};
// clang-format on

core::TPlotParameters Params(const Input &in)
{
    return std::get<core::TPlotParameters>(core::ReadPlotParameters(in.T, in.fi, in.a, in.tmax));
}

core::GraphTrace TraceOf(const Input &in)
{
    return *core::GraphTrace::Make(Params(in), {625, 433, 20});
}

// Moves to and fro over the whole graph (the other way at either end), each to its text.
void Move(benchmark::State &state, const Input &in, core::TraceMove forward, core::TraceMove back)
{
    core::TraceCursor cursor(
        {{TraceOf(in), 1, core::colors::Black}, {TraceOf(kInputs[0]), 2, core::colors::Red}});
    cursor.Move(core::TraceMove::PreviousGraph);
    core::TraceMove move = forward;
    for (auto _ : state) {
        if (!cursor.Move(move)) {
            move = move == forward ? back : forward;
            cursor.Move(move);
        }
        benchmark::DoNotOptimize(cursor.Text());
    }
}

void Sound(benchmark::State &state, const Input &in)
{
    const core::GraphTrace trace = TraceOf(in);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::GraphSound(trace));
}

void Tone(benchmark::State &state, const Input &in)
{
    const core::GraphTrace trace = TraceOf(in);
    const core::TracePoint point = trace.AtColumn(300);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::PointSound(trace, point));
}

void Points(benchmark::State &state, const Input &in)
{
    const core::GraphTrace trace = TraceOf(in);
    for (auto _ : state)
        benchmark::DoNotOptimize(trace.PointsOfInterest());
}

// The graph drawn on the raster (its labels' text left to a front end).
void Drawing(benchmark::State &state, const Input &in)
{
    core::Raster raster([] { return core::RasterGeometry{625, 433, 96}; }, core::colors::Black);
    const core::TPlotParameters p = Params(in);
    std::int32_t index = 0;
    for (auto _ : state) {
        core::DrawGraph(raster, p, in.tmax, index);
        benchmark::DoNotOptimize(raster.pixels());
    }
}

void Register()
{
    using core::TraceMove;
    const std::pair<const char *, std::pair<TraceMove, TraceMove>> moves[] = {
        {"Column", {TraceMove::ColumnRight, TraceMove::ColumnLeft}},
        {"Second", {TraceMove::SecondRight, TraceMove::SecondLeft}},
        {"Point", {TraceMove::NextPoint, TraceMove::PreviousPoint}},
        {"Graph", {TraceMove::NextGraph, TraceMove::PreviousGraph}},
    };
    for (const Input &in : kInputs) {
        const std::string name = in.name;
        for (const auto &[kind, pair] : moves)
            benchmark::RegisterBenchmark(
                ("Move" + std::string(kind) + "/" + name).c_str(),
                [&in, pair = pair](benchmark::State &s) { Move(s, in, pair.first, pair.second); })
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Sound/" + name).c_str(), [&in](benchmark::State &s) {
            Sound(s, in);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Tone/" + name).c_str(), [&in](benchmark::State &s) {
            Tone(s, in);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Points/" + name).c_str(), [&in](benchmark::State &s) {
            Points(s, in);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Drawing/" + name).c_str(), [&in](benchmark::State &s) {
            Drawing(s, in);
        })->Unit(benchmark::kMicrosecond);
    }
}

// Collects the times of the run to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // Processor time: the machine may be shared, and waiting is not the trace's cost.
            const double toUs = run.time_unit == benchmark::kNanosecond    ? 1e-3
                                : run.time_unit == benchmark::kMillisecond ? 1e3
                                                                           : 1.0;
            times_[run.run_name.function_name] = run.GetAdjustedCPUTime() * toUs;
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-34s %12s %12s %8s\n", "against its budget (CPU)", "us", "budget us",
                    "ratio");
        for (const Input &in : kInputs) {
            for (const char *kind : {"MoveColumn", "MoveSecond", "MovePoint", "MoveGraph"})
                Print(std::string(kind) + "/" + in.name, "", 1000);
            Print(std::string("Sound/") + in.name, "", 5000);
        }
        std::printf("\n%-34s %12s %12s %8s\n", "points of interest against drawing", "points us",
                    "drawing us", "ratio");
        for (const Input &in : kInputs)
            Print(std::string("Points/") + in.name, std::string("Drawing/") + in.name, 0);
    }

private:
    void Print(const std::string &name, const std::string &against, double budget) const
    {
        const auto t = times_.find(name);
        if (t == times_.end())
            return;
        double base = budget;
        if (!against.empty()) {
            const auto a = times_.find(against);
            if (a == times_.end())
                return;
            base = a->second;
        }
        std::printf("%-34s %12.2f %12.2f %8.3f\n", name.c_str(), t->second, base, t->second / base);
    }

    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
