// The windows on a screen of device pixel ratio 2 (CTest runs these cases with QT_SCALE_FACTOR=2;
// without it they are skipped):
// the layout scales, the picture's raster has the control's size in device pixels and is drawn
// on those numbers, its labels are 12 points of that screen, erasing whitens all of it, a saved
// picture is the raster at that size, and the trace's cursor lies on the device pixels of its
// point.

#include "trace_support.h"
#include "windows_fixture.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {

using testing_support::Click;
using testing_support::Windows;

class ScaledScreen : public Windows {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            GTEST_SKIP() << "runs on a screen of ratio 2: QT_SCALE_FACTOR=2";
        Windows::SetUp();
    }
};

TEST_F(ScaledScreen, TheLayoutScalesWithTheScreen)
{
    ASSERT_EQ(form1->devicePixelRatio(), 2.0);
    EXPECT_EQ(form1->Button1->geometry(), QRect(8, 280, 73, 33));
    const QPixmap button = form1->Button1->grab();
    EXPECT_EQ(button.size(), QSize(146, 66));
}

TEST_F(ScaledScreen, ThePictureIsDrawnAndShownInDevicePixels)
{
    Click(form1->Button1);
    const QImage raster = Raster();
    ASSERT_EQ(raster.size(), QSize(1250, 866));
    // The t axis is the middle row of the raster, across its whole width.
    for (int x = 0; x < raster.width() - 1; ++x)
        ASSERT_EQ(raster.pixel(x, 866 / 2) & 0xFFFFFF, 0u) << x;
    // One raster pixel per device pixel on the screen.
    const QImage shown = form1->obrazek->grab().toImage();
    ASSERT_EQ(shown.size(), raster.size());
    for (int y = 0; y < raster.height(); y += 7)
        for (int x = 0; x < raster.width(); x += 5)
            ASSERT_EQ(shown.pixel(x, y), raster.pixel(x, y)) << x << "," << y;
}

TEST_F(ScaledScreen, TheLabelsAreTwelvePointsOfThisScreen)
{
    Click(form1->Button1);
    const QImage raster = Raster();
    // The label of the top of the y range, "3", written at twice its place (25, 5) at ratio 1,
    // clear of the axes and the grid.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12 * 192 / 72);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    int top = raster.height(), bottom = -1;
    for (int y = 10; y < 10 + metrics.height(); ++y)
        for (int x = 50; x < 50 + metrics.horizontalAdvance("3"); ++x)
            if ((raster.pixel(x, y) & 0xFFFFFF) == 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top);
    EXPECT_NEAR(bottom - top + 1, metrics.tightBoundingRect("3").height(), 2);
}

// The picture at ratio 2 is the picture at ratio 1 drawn twice as fine: the y axis in column 40,
// and the foot label "-3" at (50, 824), whole above the bottom edge, its ink as tall as the text's
// own (its cell is crossed by no line: the axis row is 865, the first grid column 281).
TEST_F(ScaledScreen, TheAxisAndTheFootLabelStandAtTwiceTheirPlaces)
{
    Click(form1->Button1);
    const QImage raster = Raster();
    ASSERT_EQ(raster.size(), QSize(1250, 866));
    // Black down the whole height but where the dotted grid rows cross it (rows 433 - 865 k / 6).
    std::set<int> gridRows;
    for (int k = -3; k <= 3; ++k)
        gridRows.insert(433 - 865 * k / 6);
    for (int y = 0; y < raster.height(); ++y) {
        if (gridRows.count(y) == 0) {
            ASSERT_EQ(raster.pixel(40, y) & 0xFFFFFF, 0u) << y;
        }
    }
    int blackAt20 = 0;
    for (int y = 0; y < raster.height(); ++y)
        blackAt20 += (raster.pixel(20, y) & 0xFFFFFF) == 0 ? 1 : 0;
    EXPECT_LT(blackAt20, 20); // where the axis stood before: only the curve and the grid's dots

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12 * 192 / 72);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const QRect cell(50, 824, metrics.horizontalAdvance("-3"), metrics.height());
    ASSERT_LE(cell.bottom(), 864);
    int left = 1250, top = 866, right = -1, bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if ((raster.pixel(x, y) & 0xFFFFFF) == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top) << "no ink";
    EXPECT_NEAR(bottom - top + 1, metrics.tightBoundingRect("3").height(), 2);
    EXPECT_NEAR(right - left + 1, metrics.tightBoundingRect("-3").width(), 2);
    // The minus sign is there: ink left of the "3".
    EXPECT_LT(left, cell.left() + metrics.horizontalAdvance("-"));
}

TEST_F(ScaledScreen, MazaniWhitensTheWholeRaster)
{
    Click(form1->Button1);
    Click(form1->Button4);
    const QImage raster = Raster();
    std::set<QRgb> colours;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            colours.insert(raster.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(colours, std::set<QRgb>{0xFFFFFF});
}

TEST_F(ScaledScreen, TheSavedPictureIsTheRasterAtItsSizeInDevicePixels)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = folder.filePath("before.png"), after = folder.filePath("after.png");
    QString saveAs = before;
    form1->AskSaveFileName = [&](const QString &) { return saveAs; };

    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);
    const QImage white(before);
    ASSERT_EQ(white.size(), QSize(1250, 866));
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x)
            ASSERT_EQ(white.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;

    Click(form1->Button1);
    saveAs = after;
    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);
    const QImage saved = QImage(after).convertToFormat(QImage::Format_RGB32);
    const QImage raster = Raster().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), QSize(1250, 866));
    EXPECT_EQ(saved, raster);
}

// The trace's cursor on the raster's device pixels: a click enters at the device pixel's column
// under it, the keys move as the core's cursor on the raster of 1250 x 866, and the cursor and the
// readout are painted over the raster and never into it.
TEST_F(ScaledScreen, TheTracesCursorLiesOnTheDevicePixelsOfItsPoint)
{
    testing_support::SoundsKept sounds;
    Click(form1->Button1);
    const QImage before = Raster().copy();
    ASSERT_EQ(before.size(), QSize(1250, 866));
    core::TraceCursor cursor(
        testing_support::CoresGraphs(*form1, {testing_support::GraphInputs{}}));
    ASSERT_EQ(cursor.graph().trace.lastColumn(), 1249);

    // A click at x = 150 in the control's coordinates is on the device pixels' column 300.
    const int row = cursor.graph().trace.RowAtColumn(300);
    QTest::mouseClick(form1->windowHandle(), Qt::LeftButton, {},
                      form1->obrazek->mapTo(form1.get(), QPoint(150, row / 2)));
    ASSERT_TRUE(form1->Trace().IsOn());
    cursor.Click(300, row);
    EXPECT_EQ(testing_support::TracedPointSaid(*form1), QString::fromStdString(cursor.Text()));
    testing_support::ExpectCursorOverRaster(*form1, cursor.point());

    for (const auto &[key, move] : {std::pair{Qt::Key_PageDown, core::TraceMove::NextPoint},
                                    std::pair{Qt::Key_Right, core::TraceMove::ColumnRight},
                                    std::pair{Qt::Key_End, core::TraceMove::End}}) {
        QTest::keyClick(form1->obrazek, key);
        ASSERT_TRUE(cursor.Move(move));
        SCOPED_TRACE(cursor.Text());
        EXPECT_EQ(testing_support::TracedPointSaid(*form1), QString::fromStdString(cursor.Text()));
        testing_support::ExpectCursorOverRaster(*form1, cursor.point());
        EXPECT_TRUE(Raster() == before);
    }
    QTest::keyClick(form1->obrazek, Qt::Key_Escape);
    EXPECT_TRUE(testing_support::Shown(*form1) == before.convertToFormat(QImage::Format_RGB32));
}

} // namespace
