// The desktop's picture for the page's drawing tests: the shared raster after one "Kreslení" on a
// fresh window with the given inputs, with no text painter (the labels' cells stay as the drawing
// left them; the tests compare outside them), on a screen of DPI / 96 device pixels per CSS
// pixel. Writes a binary PPM to standard output.
//   web_reference_raster WIDTH HEIGHT DPI a T fi tmax

#include "core/graph.h"
#include "core/plot_parameters.h"
#include "core/raster.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <variant>

int main(int argc, char **argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT DPI a T fi tmax\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const double dpi = std::atof(argv[3]);
    const std::string a = argv[4], T = argv[5], fi = argv[6], tmax = argv[7];

    core::Raster raster(
        [=] {
            return core::RasterGeometry{width, height, dpi, dpi / 96};
        },
        core::colors::Black);
    const core::ReadResult read = core::ReadPlotParameters(T, fi, a, tmax);
    if (!std::holds_alternative<core::TPlotParameters>(read)) {
        std::fprintf(stderr, "wrong input\n");
        return 1;
    }
    std::int32_t graphColorIndex = 0;
    try {
        core::DrawGraph(raster, std::get<core::TPlotParameters>(read), tmax, graphColorIndex, ".");
    } catch (const std::exception &fault) {
        std::fprintf(stderr, "%s\n", fault.what()); // what was drawn is written all the same
    }

    std::printf("P6\n%d %d\n255\n", raster.Width(), raster.Height());
    for (int y = 0; y < raster.Height(); ++y) {
        for (int x = 0; x < raster.Width(); ++x) {
            const core::Color c = core::ColorOf(raster.pixel(x, y));
            const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16),
                                          static_cast<unsigned char>(c >> 8),
                                          static_cast<unsigned char>(c)};
            std::fwrite(rgb, 1, 3, stdout);
        }
    }
    return 0;
}
