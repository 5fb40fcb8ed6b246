// The desktop's part of the picture: text drawn by Qt into the shared raster, and the raster seen
// as a QImage. Lines, dots and fills are tested without Qt in tests/core/raster_test.cpp.

#include "ui/raster_canvas.h"

#include "core/graph.h"
#include "ui/fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

ui::RasterCanvas MakeCanvas(int w, int h, double dpi = 96)
{
    return ui::RasterCanvas([=] { return core::RasterGeometry{w, h, dpi}; }, QColor(Qt::black));
}

core::TPlotParameters Params(const char *a, const char *tmax)
{
    return std::get<core::TPlotParameters>(core::ReadPlotParameters("3", "1", a, tmax));
}

TEST(RasterCanvas, ImageIsTheRasterItselfInRgbaByteOrder)
{
    auto canvas = MakeCanvas(40, 30);
    EXPECT_TRUE(canvas.image().isNull()) << "no raster before the first use";
    canvas.SetPenColor(core::colors::Red);
    canvas.MoveTo(0, 3);
    canvas.LineTo(10, 3);
    const QImage img = canvas.image();
    EXPECT_EQ(img.size(), QSize(40, 30));
    EXPECT_EQ(img.format(), QImage::Format_RGBX8888);
    EXPECT_EQ(static_cast<const void *>(img.constBits()),
              static_cast<const void *>(canvas.pixels()));
    EXPECT_EQ(img.bytesPerLine(), 40 * 4);
    EXPECT_EQ(img.pixel(4, 3), kRed);
    EXPECT_EQ(img.pixel(10, 3), kWhite);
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
    const QImage img = canvas.image();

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

TEST(RasterCanvas, TextLeavesEveryPixelOpaque)
{
    // The buffer is shown as it is (in the browser with putImageData), so alpha stays 255.
    auto canvas = MakeCanvas(80, 40);
    canvas.SetFontSize(12);
    canvas.SetFontColor(core::colors::Fuchsia);
    canvas.SetBrushColor(core::colors::Yellow);
    canvas.TextOut(-3, 30, "Tyč ý"); // partly outside the raster too
    canvas.TextOut(5, 5, "Tyč ý");
    const QImage img = canvas.image();
    const auto *bytes = reinterpret_cast<const unsigned char *>(canvas.pixels());
    std::set<QRgb> colours;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(bytes[4 * (y * 80 + x) + 3], 0xFF) << x << "," << y; // byte A
            colours.insert(img.pixel(x, y));
        }
    EXPECT_EQ(colours, (std::set<QRgb>{kWhite, 0xFFFFFF00, 0xFFFF00FF}));
}

TEST(RasterCanvas, FontSizesScaleWithTheScreenResolution)
{
    // On a screen of twice the density 12 points are 32 pixels instead of 16.
    auto inkHeight = [](double dpi) {
        auto canvas = MakeCanvas(100, 100, dpi);
        canvas.SetFontSize(12);
        canvas.TextOut(2, 2, "Ty");
        const QImage img = canvas.image();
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

TEST(DrawGraphOnRasterCanvas, QtTextChangesOnlyTheLabelCells)
{
    // The same drawing on the shared raster without text: every pixel outside the six label cells
    // is the same, so lines, grid and curve do not depend on the front end.
    struct Cell {
        int x, y, w, h;
    };
    std::vector<Cell> cells;
    core::Raster bare(
        [] {
            return core::RasterGeometry{625, 433, 96};
        },
        core::colors::Black,
        [&](const core::TextRun &run) {
            QFont font(ui::DesignFontFamily());
            font.setPixelSize(qRound(run.points * run.dpi / 72.0));
            const QFontMetrics m(font);
            const QString s = QString::fromUtf8(run.text.data(), qsizetype(run.text.size()));
            cells.push_back({run.x, run.y, m.horizontalAdvance(s), m.height()});
            return cells.back().w;
        });
    auto canvas = MakeCanvas(625, 433);
    std::int32_t i1 = 0, i2 = 0;
    core::DrawGraph(bare, Params("2.5", "5"), "5", i1);
    core::DrawGraph(canvas, Params("2.5", "5"), "5", i2);
    ASSERT_EQ(cells.size(), 6u);
    const QImage img = canvas.image();
    int inked = 0;
    for (int y = 0; y < 433; ++y)
        for (int x = 0; x < 625; ++x) {
            bool inCell = false;
            for (const Cell &c : cells)
                inCell |= x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
            if (!inCell)
                ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, core::ColorOf(bare.pixel(x, y)))
                    << x << "," << y;
            else if (core::ColorOf(bare.pixel(x, y)) == core::colors::White)
                inked += img.pixel(x, y) == kBlack;
        }
    EXPECT_GT(inked, 6 * 5) << "the labels' glyphs";
}

// The canvas a drawing goes to, passing on only the n-th label (from 0) and no line: the raster
// then holds that label's ink alone. The places of all labels are recorded.
class OneLabel : public core::Canvas {
public:
    OneLabel(core::Canvas &to, int label) : to_(to), label_(label) {}
    struct Place {
        int x, y;
    };
    std::vector<Place> places;

    int Width() const override { return to_.Width(); }
    int Height() const override { return to_.Height(); }
    double Scale() const override { return to_.Scale(); }
    void Show() override { to_.Show(); }
    void Hide() override { to_.Hide(); }
    void SetPenColor(core::Color c) override { to_.SetPenColor(c); }
    void SetPenStyle(core::PenStyle s) override { to_.SetPenStyle(s); }
    void SetPenWidth(int w) override { to_.SetPenWidth(w); }
    void SetFontSize(int p) override { to_.SetFontSize(p); }
    void SetFontColor(core::Color c) override { to_.SetFontColor(c); }
    void SetBrushColor(core::Color c) override { to_.SetBrushColor(c); }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int x, int y, std::string_view text) override
    {
        if (static_cast<int>(places.size()) == label_)
            to_.TextOut(x, y, text);
        places.push_back({x, y});
    }
    void FillRect(int l, int t, int r, int b) override { to_.FillRect(l, t, r, b); }

private:
    core::Canvas &to_;
    int label_;
};

// The box of the black pixels; empty (right < left) when there are none.
QRect InkOf(const QImage &img)
{
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// On a screen of ratio r, each label is drawn with Qt's text at r times its place at ratio 1
// (within a device pixel), in the font r times as large, and its ink lies whole inside the
// picture: as tall and as wide as the same text's ink drawn on its own, not cut by an edge.
TEST(DrawGraphOnRasterCanvas, EveryLabelIsWholeAtRTimesItsPlaceOnScaledScreens)
{
    struct Label {
        int x, y;
        const char *text;
    };
    const Label labels[] = {{611, 221, "5"}, {10, 223, "0"}, {611, 196, "t"},
                            {10, 1, "y"},    {25, 5, "3"},   {25, 412, "-3"}};
    for (const double r : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        const int w = qRound(625 * r), h = qRound(433 * r);
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE("ratio " + std::to_string(r) + ", label " + labels[n].text);
            ui::RasterCanvas canvas(
                [=] {
                    return core::RasterGeometry{w, h, 96 * r, r};
                },
                QColor(Qt::black));
            OneLabel only(canvas, n);
            std::int32_t index = 0;
            core::DrawGraph(only, Params("2.5", "5"), "5", index);
            ASSERT_EQ(only.places.size(), 6u);
            const OneLabel::Place at = only.places[static_cast<std::size_t>(n)];
            EXPECT_LE(std::abs(at.x - r * labels[n].x), 1.0) << at.x;
            EXPECT_LE(std::abs(at.y - r * labels[n].y), 1.0) << at.y;

            // The same text alone, far from every edge.
            auto alone = MakeCanvas(400, 400, 96 * r);
            alone.SetFontSize(12);
            alone.TextOut(100, 100, labels[n].text);
            const QRect whole = InkOf(alone.image());
            ASSERT_FALSE(whole.isEmpty());

            const QRect ink = InkOf(canvas.image());
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_EQ(ink.size(), whole.size());
            EXPECT_EQ(ink.topLeft() - QPoint(at.x, at.y), whole.topLeft() - QPoint(100, 100));
            EXPECT_GE(ink.left(), 0);
            EXPECT_GE(ink.top(), 0);
            EXPECT_LT(ink.right(), w);
            EXPECT_LT(ink.bottom(), h);
        }
    }
}

} // namespace
