// What the application object provides to all windows: the title taken from the executable's file
// name, and the guard around every event handler that reports a fault and lets the program go on.

#include "windows_fixture.h"

#include "core/number/fault.h"
#include "ui/application.h"

#include <stdexcept>

namespace {

using testing_support::BoxAnswer;

TEST(ApplicationTitle, IsTheExecutableNameCutAtItsFirstFullStopInLowerCaseAfterItsFirstLetter)
{
    const struct {
        const char *path;
        const char *title;
    } cases[] = {
        {"/usr/bin/Kmitavka", "Kmitavka"},
        {"/usr/local/bin/kmitavka", "kmitavka"},
        {"C:/Program Files/KMITAVKA.EXE", "Kmitavka"},
        {"/opt/Kmitavka.v2.old", "Kmitavka"},
        {"/home/eva/ÚLOHA-Č1", "Úloha-č1"},
        {"relative/MixedCase", "Mixedcase"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::ApplicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title))
            << c.path;
}

TEST(ApplicationTitle, OfTheRunningProgramFollowsItsExecutable)
{
    EXPECT_EQ(ui::ApplicationTitle(),
              ui::ApplicationTitle(QCoreApplication::applicationFilePath()));
}

TEST(HandlerGuard, AFaultEndsTheHandlerAndIsReportedInAStopBox)
{
    BoxAnswer box(BoxAnswer::Key(Qt::Key_Escape));
    bool restRan = false;
    const bool completed = ui::RunGuarded([&] {
        throw core::FloatFault(core::FloatFault::Kind::Overflow);
        restRan = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(restRan);
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.seen.icon, QMessageBox::Critical);
    EXPECT_EQ(box.seen.text, "Floating point overflow.");
    EXPECT_EQ(box.seen.title, ui::ApplicationTitle());
    EXPECT_EQ(box.seen.buttons, QStringList{"OK"});
    EXPECT_TRUE(box.seen.ownedByApplication);
    EXPECT_EQ(box.seen.modality, Qt::ApplicationModal);
}

TEST(HandlerGuard, AnyOtherExceptionIsReportedTheSameWay)
{
    BoxAnswer box(BoxAnswer::Key(Qt::Key_Return));
    EXPECT_FALSE(ui::RunGuarded([] { throw std::runtime_error("Out of memory"); }));
    ASSERT_EQ(box.count, 1);
    EXPECT_EQ(box.seen.text, "Out of memory.");
}

TEST(HandlerGuard, AHandlerThatEndsNormallyShowsNothing)
{
    BoxAnswer box(BoxAnswer::Key(Qt::Key_Return));
    int runs = 0;
    EXPECT_TRUE(ui::RunGuarded([&] { ++runs; }));
    QTest::qWait(20);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(box.count, 0);
}

} // namespace
