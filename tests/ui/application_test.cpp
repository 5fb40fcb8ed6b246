// What the application object provides to all windows: the title taken from the executable's file
// name, and the guard around every event handler that reports a fault and lets the program go on.

#include "windows_fixture.h"

#include "core/forms.h"
#include "core/numbers.h"
#include "ui/application.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>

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

// Qt's own texts are loaded in Czech, as the program loads them (the tests' main does the same):
// the platform's dialogs read in Czech, while the program's boxes keep the captions and buttons of
// the description, the platform's English ones included.
TEST(PlatformTranslation, LeavesTheProgramsBoxesAsDescribed)
{
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ano");
    ASSERT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "Název &souboru:");

    struct Case {
        const core::BoxDescription *box;
        const char *title;
        QStringList buttons;
        QString defaultButton;
    };
    const Case cases[] = {
        {&core::CloseQuestionDescription, "Confirm", {"&Yes", "&No"}, "&Yes"},
        {&core::MessageBoxDescription, "", {"OK"}, "OK"},
        {&core::StopBoxDescription, "", {"OK"}, "OK"},
        {&core::SaveFailedBoxDescription, "", {"OK"}, "OK"},
        {&core::PrintFailedBoxDescription, "", {"OK"}, "OK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box->name));
        BoxAnswer answer(BoxAnswer::Key(Qt::Key_Escape));
        ui::ShowBox(*c.box, QStringLiteral("Text"));
        ASSERT_EQ(answer.count, 1);
        EXPECT_EQ(answer.seen.title,
                  *c.title ? QString::fromUtf8(c.title) : ui::ApplicationTitle());
        EXPECT_EQ(answer.seen.buttons, c.buttons);
        EXPECT_EQ(answer.seen.defaultButton, c.defaultButton);
    }
}

TEST(PlatformTranslation, WithoutTheFileNothingIsLoaded)
{
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(ui::LoadPlatformTranslation(empty.path()));
}

// Where the program sets its own look, the highlight is one that white text reads well on; a
// highlight that the desktop's theme gave stays.
TEST(ReadableHighlight, ReplacesOnlyTheStylesOwnHighlight)
{
    const QColor readable(0x26, 0x70, 0x9E);
    const QPalette styles = QApplication::style()->standardPalette();
    ASSERT_NE(styles.color(QPalette::Active, QPalette::Highlight), readable);

    const QPalette own = ui::WithReadableHighlight(styles, styles);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(own.color(group, QPalette::Highlight), readable) << group;
        EXPECT_EQ(own.color(group, QPalette::HighlightedText), QColor(Qt::white)) << group;
    }
    EXPECT_EQ(own.color(QPalette::Disabled, QPalette::Highlight),
              styles.color(QPalette::Disabled, QPalette::Highlight));
    EXPECT_EQ(own.color(QPalette::Active, QPalette::Window),
              styles.color(QPalette::Active, QPalette::Window));

    QPalette themes = styles;
    themes.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    EXPECT_EQ(ui::WithReadableHighlight(themes, styles), themes);
    themes = styles;
    themes.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xD0, 0xD0, 0xD0));
    EXPECT_EQ(ui::WithReadableHighlight(themes, styles), themes);

    // The running program (the tests' main sets it up as the program does).
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Highlight), readable);
}

} // namespace
