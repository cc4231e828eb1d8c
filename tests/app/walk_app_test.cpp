// The main window's "Walk through" on the data files of the build: the
// question before the project is cleared, the walk-through window, the
// train on the main window's sheet and the way back from waste editing.
#include "mainwindowfixture.h"

#include "session/wasteediting.h"
#include "support/windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tarven::app {
namespace {

using MainWindowWalk = MainWindowFixture;
using tarven::testing::control;

QAction* walkItem(frmcolls& w) { return w.menuBar()->findChild<QAction*>(QStringLiteral("cmdwalk")); }

TEST_F(MainWindowWalk, ItemIsOfferedOnlyInEditionOneOrTheMaintenanceBuild) {
    ASSERT_TRUE(walkItem(*window));
    EXPECT_FALSE(walkItem(*window)->isVisible());
    session->build.edition = 1;
    window->load();
    EXPECT_TRUE(walkItem(*window)->isVisible());
    session->build.edition = 3;
    session->build.maintflag = 1;
    window->load();
    EXPECT_TRUE(walkItem(*window)->isVisible());
}

TEST_F(MainWindowWalk, ProjectIsClearedOnlyAfterYes) {
    Project& p = session->project;
    quiescentsurface(p.units[1], 1);
    p.unitcount = 1;
    headless.messages.answers = {platform::Answer::No};
    walkItem(*window)->trigger();
    EXPECT_EQ(p.unitcount, 1);
    EXPECT_FALSE(window->walkWindow());

    headless.messages.answers = {platform::Answer::Yes};
    walkItem(*window)->trigger();
    EXPECT_EQ(p.unitcount, 0);
    ASSERT_TRUE(window->walkWindow());
    EXPECT_TRUE(window->walkWindow()->isVisible());
    delete window->walkWindow();
}

TEST_F(MainWindowWalk, AutoConfiguredTrainStandsAcrossTheMainWindowsSheet) {
    window->show();
    headless.messages.answers = {platform::Answer::Yes, platform::Answer::Yes, platform::Answer::Ok};
    walkItem(*window)->trigger();
    QWidget* walk = window->walkWindow();
    ASSERT_TRUE(walk);
    QTest::mouseClick(control<QPushButton>(walk, "Command8"), Qt::LeftButton);
    auto* list1 = control<QListWidget>(walk, "List1");
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(0)).center());
    QTest::mouseClick(control<QCheckBox>(walk, "Check1"), Qt::LeftButton);

    const Project& p = session->project;
    ASSERT_EQ(p.unitcount, 6);
    const double W = window->canvas()->widthTwips();
    const double H = window->canvas()->heightTwips();
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(p.units[static_cast<std::size_t>(k)].xstart, k * W / 10, 0.5);
        EXPECT_NEAR(p.units[static_cast<std::size_t>(k)].ystart, H / 2, 0.5);
        EXPECT_EQ(p.units[static_cast<std::size_t>(k)].sheet, 1);
    }
    EXPECT_EQ(p.units[4].type, 30);
    EXPECT_EQ(p.units[4].name.trimmed(), "aerated_trench");

    // Edit properties of row 2 opens the unit's sheet on the property window.
    QTest::mouseClick(control<QPushButton>(walk, "Command1", 1), Qt::LeftButton);
    ASSERT_TRUE(window->propertyWindow());
    EXPECT_TRUE(window->propertyWindow()->windowTitle().endsWith(QStringLiteral("(no.  2)")));

    // Waste editing hides nothing of the walk-through's state and comes back to it.
    QTest::mouseClick(control<QPushButton>(walk, "Command2", 1), Qt::LeftButton);
    EXPECT_EQ(session->window.walkwastereturn, 1);
    walk->hide();
    returnfromwasteedit(*session);
    EXPECT_TRUE(walk->isVisible());
    EXPECT_EQ(p.unitcount, 6);
    delete walk;
}

} // namespace
} // namespace tarven::app
