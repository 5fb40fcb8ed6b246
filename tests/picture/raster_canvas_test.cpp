#include "ui/raster_canvas.h"

#include "core/graph.h"
#include "core/graph_comparison.h"

#include <QImage>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using core::PenStyle;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

ui::RasterCanvas MakeCanvas(int w, int h, qreal dpi = 96)
{
    return ui::RasterCanvas([=] { return ui::RasterCanvas::Geometry{QSize(w, h), dpi}; },
                            QColor(Qt::black));
}

core::TPlotParameters Params(const char *a, const char *tmax, const char *T = "3",
                             const char *fi = "1")
{
    return std::get<core::TPlotParameters>(core::ReadPlotParameters(T, fi, a, tmax));
}

std::set<QRgb> ColoursAlongRow(const QImage &img, int y, int fromX, int toX)
{
    std::set<QRgb> seen;
    for (int x = fromX; x < toX; ++x)
        seen.insert(img.pixel(x, y));
    return seen;
}

TEST(RasterCanvas, IsCreatedWhiteByItsFirstUse)
{
    auto canvas = MakeCanvas(40, 30);
    EXPECT_FALSE(canvas.hasRaster());
    EXPECT_EQ(canvas.Width(), 40);
    EXPECT_EQ(canvas.Height(), 30);
    canvas.MoveTo(5, 5); // sets the current point only
    EXPECT_FALSE(canvas.hasRaster());
    canvas.LineTo(5, 5);
    ASSERT_TRUE(canvas.hasRaster());
    const QImage &img = canvas.image();
    EXPECT_EQ(img.size(), QSize(40, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(img.pixel(x, y), kWhite) << x << "," << y;
}

TEST(RasterCanvas, LinesLeaveOutTheirEndPoint)
{
    // from, to, and the pixels that must be painted
    const struct {
        QPoint from, to;
    } lines[] = {{{2, 2}, {10, 2}}, {{12, 3}, {12, 11}}, {{4, 4}, {9, 9}}, {{10, 15}, {3, 15}}};
    for (const auto &l : lines) {
        auto canvas = MakeCanvas(20, 20);
        canvas.MoveTo(l.from.x(), l.from.y());
        canvas.LineTo(l.to.x(), l.to.y());
        const QImage &img = canvas.image();
        const QPoint step((l.to.x() > l.from.x()) - (l.to.x() < l.from.x()),
                          (l.to.y() > l.from.y()) - (l.to.y() < l.from.y()));
        int painted = 0;
        for (QPoint p = l.from; p != l.to; p += step, ++painted)
            EXPECT_EQ(img.pixel(p), kBlack) << p.x() << "," << p.y();
        EXPECT_EQ(img.pixel(l.to), kWhite) << "end point " << l.to.x() << "," << l.to.y();
        int black = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                black += img.pixel(x, y) == kBlack;
        EXPECT_EQ(black, painted) << "nothing else is painted";
    }
}

TEST(RasterCanvas, WidePenCoversTwoPixelsAcrossTheLine)
{
    auto canvas = MakeCanvas(20, 20);
    canvas.SetPenWidth(2);
    canvas.MoveTo(3, 10);
    canvas.LineTo(12, 10);
    const QImage &img = canvas.image();
    int rows = 0;
    for (int y = 0; y < 20; ++y)
        rows += img.pixel(6, y) == kBlack;
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(img.pixel(6, 10) == kBlack || img.pixel(6, 9) == kBlack, true);
    EXPECT_EQ(img.pixel(12, 10), kWhite);
}

TEST(RasterCanvas, DottedLinesPaintTheirGapsInTheBrushColour)
{
    auto canvas = MakeCanvas(60, 10);
    canvas.SetPenColor(core::colors::Red);
    canvas.MoveTo(0, 4);
    canvas.LineTo(60, 4);
    canvas.SetPenColor(core::colors::Black);
    canvas.SetPenStyle(PenStyle::Dotted);
    canvas.MoveTo(0, 4);
    canvas.LineTo(59, 4);
    const QImage &img = canvas.image();
    // Over the whole dotted line the earlier red is gone: dots black, gaps white.
    EXPECT_EQ(ColoursAlongRow(img, 4, 0, 59), (std::set<QRgb>{kBlack, kWhite}));
    EXPECT_EQ(img.pixel(59, 4), kRed); // the end point is left out here too
}

TEST(RasterCanvas, TextIsWrittenOnAnOpaqueCellAndMovesTheCurrentPoint)
{
    auto canvas = MakeCanvas(120, 40);
    canvas.SetPenColor(core::colors::Red);
    for (int y = 0; y < 40; ++y) {
        canvas.MoveTo(0, y);
        canvas.LineTo(120, y);
    }
    canvas.SetFontSize(12);
    canvas.SetFontColor(core::colors::Black);
    canvas.TextOut(10, 5, "-3");
    // The current point now stands right after the text, on its top row.
    canvas.SetPenColor(core::colors::Blue);
    canvas.LineTo(100, 5);
    const QImage &img = canvas.image();

    int textEnd = 10;
    while (textEnd < 120 && img.pixel(textEnd, 5) != 0xFF0000FF)
        ++textEnd;
    ASSERT_LT(textEnd, 100);
    EXPECT_GT(textEnd, 14);
    // The cell from (10, 5) to the text's end is white and black only; 12 points is 16 pixels.
    std::set<QRgb> cell;
    int inked = 0;
    for (int y = 5; y < 5 + 16; ++y)
        for (int x = 10; x < textEnd; ++x) {
            cell.insert(img.pixel(x, y));
            inked += img.pixel(x, y) == kBlack;
        }
    EXPECT_EQ(cell, (std::set<QRgb>{kWhite, kBlack}));
    EXPECT_GT(inked, 5);
    EXPECT_EQ(img.pixel(9, 6), kRed);
}

TEST(RasterCanvas, FillRectangleIgnoresWhatLiesOutside)
{
    auto canvas = MakeCanvas(625, 433);
    canvas.SetPenColor(core::colors::Red);
    canvas.MoveTo(0, 0);
    canvas.LineTo(624, 432);
    canvas.SetBrushColor(core::colors::White);
    canvas.FillRect(0, 0, 797, 566);
    const QImage &img = canvas.image();
    EXPECT_EQ(img.size(), QSize(625, 433));
    for (int y = 0; y < 433; ++y)
        ASSERT_EQ(ColoursAlongRow(img, y, 0, 625), std::set<QRgb>{kWhite}) << y;
}

TEST(RasterCanvas, ShowAndHideReportTheVisibility)
{
    auto canvas = MakeCanvas(10, 10);
    std::string seen;
    canvas.onVisibilityChanged = [&](bool v) { seen += v ? "S" : "H"; };
    canvas.Show(); // already visible
    canvas.Hide();
    canvas.Hide();
    canvas.Show();
    EXPECT_EQ(seen, "HS");
    EXPECT_TRUE(canvas.visible());
    EXPECT_TRUE(canvas.hasRaster());
}

QImage DrawOn(ui::RasterCanvas &canvas, const core::TPlotParameters &p, const char *tmaxText,
              std::int32_t &index, bool everyGridLine = false)
{
    if (everyGridLine)
        core::comparison::DrawGraphEveryGridLine(canvas, p, tmaxText, index);
    else
        core::DrawGraph(canvas, p, tmaxText, index);
    return canvas.image().copy();
}

TEST(DrawGraphOnRaster, TheSameInputsTwiceRepaintEveryPixelInTheSecondColour)
{
    const auto p = Params("2.5", "5");
    auto twice = MakeCanvas(625, 433);
    std::int32_t index = 0;
    const QImage first = DrawOn(twice, p, "5", index);
    const QImage second = DrawOn(twice, p, "5", index);

    auto once = MakeCanvas(625, 433);
    std::int32_t red = 1;
    const QImage onlyRed = DrawOn(once, p, "5", red);

    EXPECT_TRUE(second == onlyRed);
    int black = 0;
    for (int y = 0; y < 433; ++y)
        for (int x = 0; x < 625; ++x)
            black += first.pixel(x, y) == kBlack;
    EXPECT_GT(black, 2000);
    // The curve of the start values passes (100, 393): black first, red after.
    EXPECT_EQ(first.pixel(100, 393), kBlack);
    EXPECT_EQ(second.pixel(100, 393), kRed);
}

TEST(DrawGraphOnRaster, DistinctGridLinesGiveTheSamePictureAsEveryLine)
{
    // Several seconds per column (tmax > 604) and several units per row (a > 180) included.
    const struct {
        const char *a, *tmax;
    } inputs[] = {{"2.5", "5"}, {"7", "700.5"}, {"250.3", "3000"}, {"1234", "1e4"}, {"1", "0.5"}};
    for (const auto &in : inputs) {
        SCOPED_TRACE(std::string(in.a) + " " + in.tmax);
        const auto p = Params(in.a, in.tmax, "0.7", "-0.25");
        auto distinct = MakeCanvas(625, 433);
        auto literal = MakeCanvas(625, 433);
        std::int32_t i1 = 4, i2 = 4;
        // over an earlier graph, so that white gaps and overdrawn lines both show
        DrawOn(distinct, Params("3", "4"), "4", i1);
        DrawOn(literal, Params("3", "4"), "4", i2);
        const QImage a = DrawOn(distinct, p, in.tmax, i1);
        const QImage b = DrawOn(literal, p, in.tmax, i2, true);
        EXPECT_TRUE(a == b);
    }
}

TEST(DrawGraphOnRaster, ExtremeInputsDrawTheirGridAcrossTheWholePicture)
{
    auto canvas = MakeCanvas(625, 433);
    std::int32_t index = 0;
    const QImage img = DrawOn(canvas, Params("4000000", "3500000"), "3500000", index);
    // With a second and a unit on nearly every column and row, the dotted grid covers the
    // picture; the curve and axes stay.
    int black = 0;
    for (int y = 0; y < 433; ++y)
        for (int x = 0; x < 625; ++x)
            black += img.pixel(x, y) == kBlack;
    EXPECT_GT(black, 625 * 433 / 4);
    EXPECT_EQ(ColoursAlongRow(img, 216, 0, 625), std::set<QRgb>{kBlack});
}

TEST(RasterCanvas, FontSizesScaleWithTheScreenResolution)
{
    // On a screen of twice the density 12 points are 32 pixels instead of 16.
    auto inkHeight = [](qreal dpi) {
        auto canvas = MakeCanvas(100, 100, dpi);
        canvas.SetFontSize(12);
        canvas.TextOut(2, 2, "Ty");
        const QImage &img = canvas.image();
        int top = 100, bottom = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (img.pixel(x, y) == kBlack) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    const int small = inkHeight(96);
    const int large = inkHeight(192);
    EXPECT_GE(small, 12);
    EXPECT_LE(small, 16);
    EXPECT_NEAR(large, 2 * small, 2);
}

} // namespace
