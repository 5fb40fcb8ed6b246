// Cost of one drawing on the real raster, for the start values and for inputs whose grid has a
// line on nearly every column and row, against the straightforward one-line-per-second/unit loop.
// Compare the medians: the extreme inputs should cost no more than three times the start values.
//   build/dev/bench/graph_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "core/graph.h"
#include "core/graph_comparison.h"
#include "ui/fonts.h"
#include "ui/raster_canvas.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

core::TPlotParameters Params(const char *a, const char *tmax)
{
    return std::get<core::TPlotParameters>(core::ReadPlotParameters("3", "1", a, tmax));
}

void Run(benchmark::State &state, const char *a, const char *tmax, bool everyGridLine)
{
    ui::RasterCanvas canvas([] { return core::RasterGeometry{625, 433, 96}; },
                            QColor(Qt::black));
    const auto p = Params(a, tmax);
    std::int32_t index = 0;
    for (auto _ : state) {
        if (everyGridLine)
            core::comparison::DrawGraphEveryGridLine(canvas, p, tmax, index);
        else
            core::DrawGraph(canvas, p, tmax, index);
        benchmark::DoNotOptimize(canvas.pixels());
    }
}

void StartValues(benchmark::State &s) { Run(s, "2.5", "5", false); }
void Tmax3500000(benchmark::State &s) { Run(s, "2.5", "3500000", false); }
void A4000000(benchmark::State &s) { Run(s, "4000000", "5", false); }
void Tmax100000(benchmark::State &s) { Run(s, "2.5", "100000", false); }
void Tmax100000EveryLine(benchmark::State &s) { Run(s, "2.5", "100000", true); }

BENCHMARK(StartValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tmax3500000)->Unit(benchmark::kMicrosecond);
BENCHMARK(A4000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tmax100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tmax100000EveryLine)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
