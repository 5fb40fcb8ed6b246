// Cost of one drawing on the real raster, for the start values and for inputs whose grid has a
// line on nearly every column and row, against the straightforward one-line-per-second/unit loop
// and against one full dotted pass over the raster (FullDottedPass): the start values should cost
// less than half a pass, and the extreme inputs a few passes, whatever their tmax or a.
// Then the software 80-bit arithmetic against the x87 unit: each operation in ns, and the start
// values' drawing against the same drawing in x87 long double arithmetic (bench/x87_drawing.cpp),
// on the raster and on a canvas that draws nothing; the ratios are printed at the end.
//   build/dev/bench/graph_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "bench/x87_drawing.h"
#include "core/graph.h"
#include "core/numbers.h"
#include "tests/support/float80_sample.h"
#include "tests/support/null_canvas.h"
#include "tests/support/x87_oracle.h"
#include "ui/fonts.h"
#include "ui/raster_canvas.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

core::TPlotParameters Params(const char *a, const char *tmax)
{
    return std::get<core::TPlotParameters>(core::ReadPlotParameters("3", "1", a, tmax));
}

void Run(benchmark::State &state, const char *a, const char *tmax,
         core::GridLines lines = core::GridLines::DistinctPositions)
{
    ui::RasterCanvas canvas([] { return core::RasterGeometry{625, 433, 96}; }, QColor(Qt::black));
    const auto p = Params(a, tmax);
    std::int32_t index = 0;
    for (auto _ : state) {
        core::DrawGraph(canvas, p, tmax, index, ".", lines);
        benchmark::DoNotOptimize(canvas.pixels());
    }
}

void StartValues(benchmark::State &s) { Run(s, "2.5", "5"); }
void Tmax3500000(benchmark::State &s) { Run(s, "2.5", "3500000"); }
void A4000000(benchmark::State &s) { Run(s, "4000000", "5"); }
void Tmax100000(benchmark::State &s) { Run(s, "2.5", "100000"); }
void Tmax100000EveryLine(benchmark::State &s)
{
    Run(s, "2.5", "100000", core::GridLines::EveryLine);
}

BENCHMARK(StartValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tmax3500000)->Unit(benchmark::kMicrosecond);
BENCHMARK(A4000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tmax100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tmax100000EveryLine)->Unit(benchmark::kMicrosecond);

// The yardstick for a drawing: one dotted line on every column and on every row of the raster,
// each pixel walked once per direction.
void FullDottedPass(benchmark::State &state)
{
    ui::RasterCanvas canvas([] { return core::RasterGeometry{625, 433, 96}; }, QColor(Qt::black));
    canvas.SetPenStyle(core::PenStyle::Dotted);
    for (auto _ : state) {
        for (int x = 0; x < canvas.Width(); ++x) {
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, canvas.Height());
        }
        for (int y = 0; y < canvas.Height(); ++y) {
            canvas.MoveTo(0, y);
            canvas.LineTo(canvas.Width(), y);
        }
        benchmark::DoNotOptimize(canvas.pixels());
    }
}
BENCHMARK(FullDottedPass)->Unit(benchmark::kMicrosecond);

// The start values' drawing, software against x87 arithmetic, on the raster.
void StartValuesX87(benchmark::State &state)
{
    ui::RasterCanvas canvas([] { return core::RasterGeometry{625, 433, 96}; }, QColor(Qt::black));
    const auto p = Params("2.5", "5");
    std::int32_t index = 0;
    for (auto _ : state) {
        bench::DrawGraphX87(canvas, p, "5", index);
        benchmark::DoNotOptimize(canvas.pixels());
    }
}
BENCHMARK(StartValuesX87)->Unit(benchmark::kMicrosecond);

void StartValuesNumbersOnly(benchmark::State &state)
{
    // A canvas that draws nothing: the cost of the numbers alone.
    testing_support::NullCanvas canvas;
    const auto p = Params("2.5", "5");
    std::int32_t index = 0;
    for (auto _ : state) {
        core::DrawGraph(canvas, p, "5", index);
        benchmark::DoNotOptimize(canvas.sum());
    }
}
BENCHMARK(StartValuesNumbersOnly)->Unit(benchmark::kMicrosecond);

void StartValuesNumbersOnlyX87(benchmark::State &state)
{
    testing_support::NullCanvas canvas;
    const auto p = Params("2.5", "5");
    std::int32_t index = 0;
    for (auto _ : state) {
        bench::DrawGraphX87(canvas, p, "5", index);
        benchmark::DoNotOptimize(canvas.sum());
    }
}
BENCHMARK(StartValuesNumbersOnlyX87)->Unit(benchmark::kMicrosecond);

// Single operations on 1024 operand pairs of normal numbers over the whole range (the software
// operations with their fault checks, as the drawing calls them; the x87 ones bare).
constexpr int kPairs = 1024;

struct Operands {
    std::vector<core::Float80> x, y;
    std::vector<long double> nx, ny;
    std::vector<core::Float80> whole; // magnitudes below 2^62, for the integer conversions
    std::vector<long double> nwhole;
};

const Operands &TheOperands()
{
    static const Operands operands = [] {
        Operands o;
        testing_support::Float80Sampler sample(42);
        while (o.x.size() < kPairs) {
            // normal, and small enough that no product or quotient overflows
            const auto a = core::Float80::FromBits(sample.Below(2) == 0,
                                                   0x3FFF - 4000 + int(sample.Below(8000)),
                                                   sample.Significand());
            const auto b = core::Float80::FromBits(sample.Below(2) == 0,
                                                   0x3FFF - 4000 + int(sample.Below(8000)),
                                                   sample.Significand());
            o.x.push_back(a);
            o.y.push_back(b);
            o.nx.push_back(oracle::ToLongDouble(a));
            o.ny.push_back(oracle::ToLongDouble(b));
            const auto w = core::Float80::FromBits(
                sample.Below(2) == 0, 0x3FFF - 4 + int(sample.Below(66)), sample.Significand());
            o.whole.push_back(w);
            o.nwhole.push_back(oracle::ToLongDouble(w));
        }
        return o;
    }();
    return operands;
}

template <class Op>
void Software(benchmark::State &state, Op op)
{
    const Operands &o = TheOperands();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            benchmark::DoNotOptimize(op(o.x[std::size_t(i)], o.y[std::size_t(i)]));
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

template <class Op>
void SoftwareOne(benchmark::State &state, Op op)
{
    const Operands &o = TheOperands();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            benchmark::DoNotOptimize(op(o.whole[std::size_t(i)]));
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

template <class Op>
void X87One(benchmark::State &state, Op op)
{
    const Operands &o = TheOperands();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            benchmark::DoNotOptimize(op(o.nwhole[std::size_t(i)]));
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

template <class Op>
void X87(benchmark::State &state, Op op)
{
    const Operands &o = TheOperands();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            benchmark::DoNotOptimize(op(o.nx[std::size_t(i)], o.ny[std::size_t(i)]));
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void SoftwareAdd(benchmark::State &s)
{
    Software(s, [](auto x, auto y) { return core::Add(x, y); });
}
void SoftwareSub(benchmark::State &s)
{
    Software(s, [](auto x, auto y) { return core::Sub(x, y); });
}
void SoftwareMul(benchmark::State &s)
{
    Software(s, [](auto x, auto y) { return core::Mul(x, y); });
}
void SoftwareDiv(benchmark::State &s)
{
    Software(s, [](auto x, auto y) { return core::Div(x, y); });
}
void SoftwareLess(benchmark::State &s)
{
    Software(s, [](auto x, auto y) { return x < y; });
}
void SoftwareTrunc(benchmark::State &s)
{
    SoftwareOne(s, [](auto x) { return core::Trunc(x); });
}
void SoftwareRound(benchmark::State &s)
{
    SoftwareOne(s, [](auto x) { return core::Round(x); });
}
void X87Add(benchmark::State &s)
{
    X87(s, [](long double x, long double y) { return x + y; });
}
void X87Sub(benchmark::State &s)
{
    X87(s, [](long double x, long double y) { return x - y; });
}
void X87Mul(benchmark::State &s)
{
    X87(s, [](long double x, long double y) { return x * y; });
}
void X87Div(benchmark::State &s)
{
    X87(s, [](long double x, long double y) { return x / y; });
}
void X87Less(benchmark::State &s)
{
    X87(s, [](long double x, long double y) { return x < y; });
}
void X87Trunc(benchmark::State &s)
{
    X87One(s, [](long double x) { return static_cast<std::int64_t>(x); });
}
void X87Round(benchmark::State &s)
{
    X87One(s, [](long double x) { return llrintl(x); });
}

BENCHMARK(SoftwareAdd);
BENCHMARK(X87Add);
BENCHMARK(SoftwareSub);
BENCHMARK(X87Sub);
BENCHMARK(SoftwareMul);
BENCHMARK(X87Mul);
BENCHMARK(SoftwareDiv);
BENCHMARK(X87Div);
BENCHMARK(SoftwareLess);
BENCHMARK(X87Less);
BENCHMARK(SoftwareTrunc);
BENCHMARK(X87Trunc);
BENCHMARK(SoftwareRound);
BENCHMARK(X87Round);

// Collects the times of the run to print the software/x87 ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // Processor time: the machine may be shared, and waiting is not the drawing's cost.
            double perItem = run.GetAdjustedCPUTime(); // in the benchmark's unit
            const double toNs = run.time_unit == benchmark::kMicrosecond   ? 1e3
                                : run.time_unit == benchmark::kMillisecond ? 1e6
                                                                           : 1.0;
            perItem *= toNs;
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end())
                perItem /= kPairs;
            times_[run.run_name.function_name] = perItem;
        }
    }
    void PrintRatios() const
    {
        std::printf("\n%-28s %12s %12s %8s\n", "software against x87 (CPU)", "software ns",
                    "x87 ns", "ratio");
        const char *const pairs[][3] = {
            {"start values, raster", "StartValues", "StartValuesX87"},
            {"start values / dotted pass", "StartValues", "FullDottedPass"},
            {"start values, numbers only", "StartValuesNumbersOnly", "StartValuesNumbersOnlyX87"},
            {"add", "SoftwareAdd", "X87Add"},
            {"sub", "SoftwareSub", "X87Sub"},
            {"mul", "SoftwareMul", "X87Mul"},
            {"div", "SoftwareDiv", "X87Div"},
            {"compare", "SoftwareLess", "X87Less"},
            {"trunc to int64", "SoftwareTrunc", "X87Trunc"},
            {"round to int64", "SoftwareRound", "X87Round"},
        };
        for (const auto &p : pairs) {
            const auto s = times_.find(p[1]), n = times_.find(p[2]);
            if (s == times_.end() || n == times_.end())
                continue;
            std::printf("%-28s %12.1f %12.1f %8.2f\n", p[0], s->second, n->second,
                        s->second / n->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

// The x87 copy must draw the picture the software drawing draws, or the comparison means nothing.
bool SamePictures()
{
    const auto geometry = [] { return core::RasterGeometry{625, 433, 96}; };
    ui::RasterCanvas software(geometry, QColor(Qt::black)), x87(geometry, QColor(Qt::black));
    const auto p = Params("2.5", "5");
    std::int32_t i1 = 0, i2 = 0;
    core::DrawGraph(software, p, "5", i1);
    bench::DrawGraphX87(x87, p, "5", i2);
    return software.image() == x87.image();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::InstallFontSubstitutes();
    if (!SamePictures()) {
        std::fprintf(stderr, "the x87 drawing differs from the software one\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
