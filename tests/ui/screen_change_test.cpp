// The windows on three screens of device pixel ratios 1, 2 and 1.5 (the offscreen platform's
// screens from three_screens.json), the main window moved from one to another as a person drags
// it: the picture is drawn again at the new screen's ratio, the same as a fresh start there that
// ran the same commands, and nothing else changes; the trace's cursor follows the picture.

#include "trace_support.h"
#include "windows_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using testing_support::BoxAnswer;
using testing_support::Click;
using testing_support::Program;
using testing_support::TypeInto;

QScreen *ScreenCalled(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// Moves the main window onto the screen, as a drag does; returns once Qt has told the widgets.
void MoveTo(ui::TForm1 &form, const QString &screenName)
{
    QScreen *screen = ScreenCalled(screenName);
    ASSERT_NE(screen, nullptr) << screenName.toStdString();
    form.move(screen->geometry().topLeft() + QPoint(40, 40));
    QTRY_COMPARE(form.screen(), screen);
    QApplication::processEvents();
}

// Two graphs: the start values, then "Nové zadání T" with T = 2 and "Kreslení".
void DrawTwoGraphs(ui::TForm1 &form)
{
    Click(form.Button1);
    Click(form.Button5);
    TypeInto(form.Edit2, QStringLiteral("2"));
    Click(form.Button1);
}

// The picture of a fresh start on the screen that drew two graphs, as RGB.
QImage FreshTwoGraphsOn(const QString &screenName)
{
    Program fresh;
    EXPECT_TRUE(fresh.active);
    MoveTo(*fresh.form1, screenName);
    DrawTwoGraphs(*fresh.form1);
    return fresh.form1->obrazek->canvas().image().convertToFormat(QImage::Format_RGB32);
}

class ScreenChange : public testing_support::Windows {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").contains(QLatin1String("configfile=")))
            GTEST_SKIP() << "runs on the three screens of tests/ui/three_screens.json: "
                            "QT_QPA_PLATFORM=offscreen:configfile=tests/ui/three_screens.json";
        Windows::SetUp();
    }
    QImage Rgb() { return Raster().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(ScreenChange, TheScreensHaveTheirRatios)
{
    ASSERT_NE(ScreenCalled("two"), nullptr);
    EXPECT_EQ(ScreenCalled("one")->devicePixelRatio(), 1.0);
    EXPECT_EQ(ScreenCalled("two")->devicePixelRatio(), 2.0);
    EXPECT_EQ(ScreenCalled("one-and-a-half")->devicePixelRatio(), 1.5);
    EXPECT_EQ(form1->screen(), ScreenCalled("one"));
}

TEST_F(ScreenChange, ThePictureIsDrawnAgainAtTheNewRatioAsAFreshStartDrawsIt)
{
    DrawTwoGraphs(*form1);
    const QImage atOne = Rgb();
    ASSERT_EQ(atOne.size(), QSize(625, 433));
    const QString description = testing_support::TracedPointSaid(*form1);
    const std::int32_t index = form1->GraphColorIndex;
    BoxAnswer boxes(BoxAnswer::Key(Qt::Key_Escape));

    MoveTo(*form1, "two");
    EXPECT_EQ(form1->obrazek->devicePixelRatioF(), 2.0);
    const QImage atTwo = Rgb();
    ASSERT_EQ(atTwo.size(), QSize(1250, 866));
    EXPECT_EQ(form1->obrazek->canvas().Scale(), 2.0);
    EXPECT_TRUE(atTwo == FreshTwoGraphsOn("two"));
    // The control shows the new raster, one raster pixel per device pixel.
    EXPECT_TRUE(form1->obrazek->grab().toImage().convertToFormat(QImage::Format_RGB32) == atTwo);

    MoveTo(*form1, "one-and-a-half");
    ASSERT_EQ(Rgb().size(), QSize(938, 650));
    EXPECT_TRUE(Rgb() == FreshTwoGraphsOn("one-and-a-half"));

    MoveTo(*form1, "one");
    EXPECT_TRUE(Rgb() == atOne);

    // Nothing told, nothing else changed.
    EXPECT_EQ(boxes.count, 0);
    EXPECT_EQ(testing_support::TracedPointSaid(*form1), description);
    EXPECT_EQ(form1->GraphColorIndex, index);
    EXPECT_TRUE(form1->obrazek->isVisible());

    // And the next graph follows on in the next colour, over the graphs drawn again.
    MoveTo(*form1, "two");
    Click(form1->Button2);
    TypeInto(form1->Edit3, QStringLiteral("0"));
    Click(form1->Button1);
    Program fresh;
    MoveTo(*fresh.form1, "two");
    DrawTwoGraphs(*fresh.form1);
    Click(fresh.form1->Button2);
    TypeInto(fresh.form1->Edit3, QStringLiteral("0"));
    Click(fresh.form1->Button1);
    EXPECT_TRUE(Rgb() ==
                fresh.form1->obrazek->canvas().image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ScreenChange, AnErasedPictureStaysHiddenAndWhiteAndNoneIsMadeBeforeTheFirstUse)
{
    MoveTo(*form1, "two");
    EXPECT_FALSE(form1->obrazek->canvas().hasRaster());
    MoveTo(*form1, "one");

    DrawTwoGraphs(*form1);
    Click(form1->Button4);
    ASSERT_FALSE(form1->obrazek->isVisible());
    MoveTo(*form1, "two");
    EXPECT_FALSE(form1->obrazek->isVisible());
    const QImage raster = Rgb();
    ASSERT_EQ(raster.size(), QSize(1250, 866));
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            ASSERT_EQ(raster.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

// Tracing while the window moves to a screen of another ratio: the picture is drawn again and the
// cursor stays on its graph at its time, on the new raster's columns, as the core's trace of the
// new picture has it; the text said stays the same.
TEST_F(ScreenChange, TheTracesCursorFollowsThePictureToTheNewRatio)
{
    testing_support::SoundsKept sounds;
    DrawTwoGraphs(*form1);
    const std::vector<testing_support::GraphInputs> drawn{{}, {.T = QStringLiteral("2")}};
    QTest::keyClick(form1->Edit1, Qt::Key_G, Qt::AltModifier);
    QTest::keyClick(form1->obrazek, Qt::Key_PageDown);
    QTest::keyClick(form1->obrazek, Qt::Key_Right);
    QTest::keyClick(form1->obrazek, Qt::Key_Up);
    ASSERT_TRUE(form1->Trace().IsOn());
    const QString said = testing_support::TracedPointSaid(*form1);
    core::TraceCursor atOne(testing_support::CoresGraphs(*form1, drawn));
    atOne.Move(core::TraceMove::NextPoint);
    atOne.Move(core::TraceMove::ColumnRight);
    atOne.Move(core::TraceMove::PreviousGraph);
    ASSERT_EQ(said, QString::fromStdString(atOne.Text()));

    for (const char *screen : {"two", "one-and-a-half", "one"}) {
        SCOPED_TRACE(screen);
        MoveTo(*form1, screen);
        form1->obrazek->grab(); // painted at the new ratio: drawn again
        ASSERT_EQ(form1->obrazek->canvas().Scale(), form1->obrazek->devicePixelRatioF());
        core::TraceCursor there(testing_support::CoresGraphs(*form1, drawn));
        there.Place(atOne.graphIndex(), atOne.point().t);
        EXPECT_TRUE(form1->Trace().IsOn());
        EXPECT_EQ(testing_support::TracedPointSaid(*form1), said);
        EXPECT_EQ(QString::fromStdString(there.Text()), said);
        testing_support::ExpectCursorOverRaster(*form1, there.point());
    }
}

} // namespace
