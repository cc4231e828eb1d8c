// The main window's "Walk through" on the data files of the build: the
// question before the project is cleared, the walk-through window, the
// train on the main window's sheet and the way back from waste editing.
#include "mainwindowfixture.h"

#include "session/projectcommands.h"
#include "session/wasteediting.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace tarven::app {
namespace {

using MainWindowWalk = MainWindowFixture;
using tarven::testing::control;

QAction* walkItem(frmcolls& w) { return w.menuBar()->findChild<QAction*>(QStringLiteral("cmdwalk")); }

// The walk-through started on the shown main window, its "Auto configure"
// answered and template `index` clicked in its list; the walk-through window.
QWidget* autoconfigured(frmcolls& w, platform::HeadlessPlatform& headless, int index) {
    w.show();
    headless.messages.answers = {platform::Answer::Yes, platform::Answer::Yes, platform::Answer::Ok};
    walkItem(w)->trigger();
    QWidget* walk = w.walkWindow();
    if (!walk) return nullptr;
    QTest::mouseClick(control<QPushButton>(walk, "Command8"), Qt::LeftButton);
    auto* list1 = control<QListWidget>(walk, "List1");
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(index)).center());
    return walk;
}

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
    QWidget* walk = autoconfigured(*window, headless, 0);
    ASSERT_TRUE(walk);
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

// The surface biotreatment train followed as the walk-through asks: waste 1
// (130 L/s, 10 ppm of one compound) enters unit 1, also after the user
// chose it there with the row's Waste button, so unit 1 takes 130 L/s x
// 10 mg/L = 1.3 g/s. Until the basins are given the sizes the template's
// message names, Update says that they have no volume; with them it does
// not.
TEST_F(MainWindowWalk, SurfaceBiotreatmentFollowedAsTheWindowSaysTakesEachWasteOnce) {
    window->show();
    headless.messages.answers = {platform::Answer::Yes, platform::Answer::Yes};
    walkItem(*window)->trigger();
    QWidget* walk = window->walkWindow();
    ASSERT_TRUE(walk);
    auto clickItem = [](QListWidget* list, int row) {
        ASSERT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    QTest::mouseClick(control<QPushButton>(walk, "Command8"), Qt::LeftButton);
    clickItem(control<QListWidget>(walk, "List1"), 2);
    QTest::mouseClick(control<QPushButton>(walk, "Command10", 0), Qt::LeftButton);
    clickItem(control<QListWidget>(walk, "List3"), 0);
    QTest::mouseClick(control<QCheckBox>(walk, "Check1"), Qt::LeftButton);

    Project& p = session->project;
    ASSERT_EQ(p.unitcount, 6);
    compoundrec c;
    ASSERT_TRUE(session->databases.compounds.readMaster(500, c));
    p.compounds[1] = c;
    p.wastes[1].flow = 130;
    p.wastes[1].temp = 25;
    p.wastes[1].conc[1] = 10;
    p.wastecount = std::max<std::int16_t>(p.wastecount, 1);
    session->calc.compoundindex = 1;
    session->calc.curcompound = c;

    auto update = [&] {
        headless.messages.shown.clear();
        p.needupdate = 1;
        QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton);
    };
    auto novolume = [&](int unit) {
        const std::string said = "Unit " + std::to_string(unit) + " has no volume";
        int n = 0;
        for (const auto& m : headless.messages.shown) n += m.text.find(said) != std::string::npos;
        return n;
    };
    update();
    EXPECT_NEAR(session->calc.unitresults[1].cwaste, 1.3, 1e-5);
    EXPECT_EQ(novolume(4), 1);
    EXPECT_EQ(novolume(5), 1);

    // The sizes the message asks for, for 4 hours of 130 L/s (1872 m3): unit 4
    // (50 m wide, 12 m deep) 3.12 m long, unit 5 (9 m deep) 14.42 m square.
    p.units[4].rad = 3.12f;
    p.units[5].rad = 14.42f;
    p.units[5].cmr = 14.42f;
    update();
    EXPECT_NEAR(session->calc.unitresults[1].cwaste, 1.3, 1e-5);
    EXPECT_EQ(novolume(4), 0);
    EXPECT_EQ(novolume(5), 0);
    delete walk;
}

// The walk-through left open while the user turns to another project:
// File > "Load project" of the municipal sewer, "Import units spreadsheet
// .txt file", "New project" and the predecessor import each close it, so no
// row of it is left to write into the units that came (row
// 1's "Edit properties" would make the loaded manhole 1 a unit of type 0).
TEST_F(MainWindowWalk, AnotherProjectClosesTheWalkThrough) {
    window->show();
    tarven::testing::TempDir dir;
    const std::string units = std::string(TARVEN_EXAMPLES_DIR) + "municipal/municipal.unt";
    headless.files.answers = {units};
    control<QAction>(window.get(), "cmdimportspreadsheet")->trigger();
    ASSERT_EQ(session->project.units[1].type, 5);
    const std::string set = dir.file("municipal.wwd");
    ASSERT_TRUE(saveproject(*session, set));

    using platform::Answer;
    const struct {
        const char* item;
        std::function<void()> answers;
    } commands[] = {
        {"cmdload",
         [&] {
             headless.files.answers = {set};
             headless.messages.answers = {Answer::Ok};
         }},
        {"cmdimportspreadsheet", [&] { headless.files.answers = {units}; }},
        {"cmdnew", [&] { headless.messages.answers = {Answer::Ok, Answer::Cancel}; }},
        {"cmdmosketimp",
         [&] {
             headless.files.answers = {std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd"};
             headless.messages.answers = {Answer::Ok};
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        headless.messages.answers = {Answer::Yes};
        walkItem(*window)->trigger();
        QPointer<QWidget> walk = window->walkWindow();
        ASSERT_TRUE(walk);
        QTest::keyClicks(control<QLineEdit>(walk, "Text1", 0), "21");
        ASSERT_EQ(session->project.units[1].type, 21);
        if (std::string_view(c.item) == "cmdload") tarven::testing::grabWindow(walk, "walk-through-before-load");

        c.answers();
        control<QAction>(window.get(), c.item)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(walk);
        EXPECT_FALSE(window->walkWindow());
        EXPECT_EQ(session->window.walkwastereturn, 0);
        if (std::string_view(c.item) == "cmdload") {
            EXPECT_EQ(session->project.units[1].type, 5);
            EXPECT_EQ(session->project.units[1].waste, 1);
            tarven::testing::grabWindow(window.get(), "main-window-after-load-under-walk-through");
        }
        if (walk) delete walk;
    }
}

// The anaerobic reactor's train writes its by-product waste (waste 6) into
// the waste grid, which leaves the grid's current cell at the bottom of
// column 6. "Go specify wastes" still opens the grid at waste 1's flow,
// scrolled to its first rows and columns: the labels "name" to "radius (cm)"
// and the compounds' names stand beside wastes 1 onward.
TEST_F(MainWindowWalk, TheReactorsWasteGridOpensAtWasteOne) {
    QWidget* walk = autoconfigured(*window, headless, guidance::byproductTemplate);
    ASSERT_TRUE(walk);
    ASSERT_EQ(session->project.units[2].waste, 6);

    QTest::mouseClick(control<QPushButton>(walk, "Command2", 1), Qt::LeftButton);
    auto* grid = control<QTableWidget>(window.get(), "Grid1");
    ASSERT_TRUE(grid->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->rowAt(0), 0);    // row 1, "name", first in view
    EXPECT_EQ(grid->columnAt(0), 0); // waste 1 first in view
    EXPECT_EQ(session->mainview().grid().row(), 7);
    EXPECT_EQ(session->mainview().grid().col(), 1);
    // Every row in view up to the last compound is labelled: the ten waste
    // fields, then the by-product compounds the database holds.
    const int compounds = session->mainview().list3().count();
    ASSERT_GE(compounds, 1);
    const int shown = grid->rowAt(grid->viewport()->height() - 1);
    ASSERT_GE(shown, 9 + compounds);
    for (int r = 0; r < 10 + compounds; ++r)
        EXPECT_FALSE(grid->verticalHeaderItem(r)->text().trimmed().isEmpty()) << r;
    tarven::testing::grabWindow(window.get(), "walk-through-reactor-waste-grid");
    // What the user types goes into waste 1's flow.
    QTest::keyClicks(control<QLineEdit>(window.get(), "Text2"), "10");
    EXPECT_EQ(session->mainview().grid().text(7, 1), "10");
    delete walk;
}

} // namespace
} // namespace tarven::app
