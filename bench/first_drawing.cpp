// The first "Kreslení" of a freshly started desktop program, as a user makes it: the main window
// is set up and shown as at start-up (offscreen), then Button1 is clicked once and the picture is
// painted at once; then a number of further clicks in the same process. Every cost of a first
// drawing is in the first figure: the drawing code's first run, the raster's fresh memory and the
// text painter's first use.
//
// Usage: first_drawing [LATER_CLICKS]   (run it in several fresh processes; web_bench.mjs does)
// Prints one line: first_us=<microseconds> later_us=<median of the later clicks, microseconds>

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One click on "Kreslení" and the picture painted, in microseconds.
double ClickAndPaint(ui::TForm1 &form)
{
    const auto start = Clock::now();
    form.Button1->click();
    form.obrazek->repaint();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int later = argc > 1 ? std::max(1, std::atoi(argv[1])) : 19;
    QApplication app(argc, argv);
    ui::SetApplicationTitle();
    ui::InstallFontSubstitutes();
    QApplication::setFont(ui::DesignWindowFont());

    ui::TForm1 form;
    ui::Form1 = &form;
    form.show();
    QApplication::processEvents();

    const double first = ClickAndPaint(form);
    std::vector<double> times;
    for (int i = 0; i < later; ++i)
        times.push_back(ClickAndPaint(form));
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    const double median = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    std::printf("first_us=%.1f later_us=%.1f\n", first, median);
    ui::Form1 = nullptr;
    return 0;
}
