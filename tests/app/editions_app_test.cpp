// The main window in builds with other constants than the standard edition
// 3: the menu items each build offers, and the maintenance build's windows
// and listings chosen through the real menus, offscreen.
#include "mainwindowfixture.h"

#include "analysis/ui/frmdiff.h"
#include "analysis/ui/frmoptzp.h"
#include "support/captioncheck.h"
#include "support/storedsums.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

// The window of a build with the constants `build`, loaded.
class EditionWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        session->build = build;
        MainWindowFixture::SetUp();
    }

    QAction* action(const char* name) const {
        return window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Opens the menu with a click on the menu bar (and the submenu, if one is
    // named, with a click on its entry) and clicks the item, as a hand does;
    // false when the item is not there to click.
    bool choose(const char* menuname, const char* name, const char* submenuname = nullptr) {
        QMenu* menu = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(menuname));
        QAction* item = action(name);
        if (!menu || !item) {
            ADD_FAILURE() << menuname << " " << name << " not found";
            return false;
        }
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitForWindowExposed(menu)) {
            ADD_FAILURE() << menuname << " does not open";
            return false;
        }
        if (submenuname) {
            QMenu* sub = menu->findChild<QMenu*>(QString::fromLatin1(submenuname));
            if (!sub) {
                ADD_FAILURE() << submenuname << " not found in " << menuname;
                menu->close();
                return false;
            }
            // The pointer rests on the submenu's entry, then clicks it.
            const QPoint entry = menu->actionGeometry(sub->menuAction()).center();
            QTest::mouseMove(menu, entry);
            QTest::mouseClick(menu, Qt::LeftButton, {}, entry);
            if (!QTest::qWaitForWindowExposed(sub)) {
                ADD_FAILURE() << submenuname << " does not open";
                menu->close();
                return false;
            }
            menu = sub;
        }
        const QRect at = menu->actionGeometry(item);
        if (!item->isVisible() || !item->isEnabled() || !at.isValid() || !menu->actions().contains(item)) {
            menu->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
        QApplication::processEvents();
        return true;
    }

    // The maintenance build of the README: maintenance in edition 1.
    BuildConstants build{1, 1};
};

TEST_F(EditionWindow, EachBuildShowsTheMenuStatesOfItsConstants) {
    const BuildConstants builds[] = {{0, 3}, {1, 3}, {0, 1}, {0, 5}, {1, 1}};
    for (const BuildConstants& b : builds) {
        SCOPED_TRACE("maintflag " + std::to_string(b.maintflag) + ", edition " + std::to_string(b.edition));
        window.reset();
        session->build = b;
        window = std::make_unique<frmcolls>(*session);
        window->load();
        for (const MenuItemState& m : menustates(b)) {
            QAction* a = action(m.name);
            ASSERT_TRUE(a) << m.name;
            EXPECT_EQ(a->text(), QString::fromLatin1(m.caption));
            EXPECT_EQ(a->isVisible(), m.visible) << m.name;
            if (m.visible) { // a hidden item cannot be chosen anyway
                EXPECT_EQ(a->isEnabled(), m.enabled) << m.name;
            }
        }
        // The walk-through, the optimizer and the dispersion window as their
        // rules give them.
        const bool maint = b.maintflag == 1;
        EXPECT_EQ(action("cmdwalk")->isVisible(), maint || b.edition == 1);
        EXPECT_EQ(action("cmdoptimize")->isVisible(), maint || b.edition == 5);
        EXPECT_TRUE(action("cmdtankdisp")->isVisible());
        EXPECT_EQ(action("cmdtankdisp")->isEnabled(), maint);
        EXPECT_EQ(action("cmdprocessmoskettab")->isVisible(), b.edition == 1);
        EXPECT_FALSE(action("cmdupdatedatabase")->isVisible());
    }
}

// Each of the windows opens from the Units menu at its default size, every
// caption whole.
TEST_F(EditionWindow, MaintenanceWindowsOpenFromTheUnitsMenu) {
    struct Case {
        const char* item;
        const char* window;
        const char* title;
    } cases[] = {
        {"cmdoptimize", "frmoptzp", "Optimization"},
        {"cmdtankdisp", "frmdiff", "MonteCarlo diffusion"},
        {"cmdwalk", "frmwalk", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        headless.messages.answers = {platform::Answer::Yes};
        ASSERT_TRUE(choose("mnuunits", c.item));
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(c.window) && w->isVisible()) shown = w;
        ASSERT_TRUE(shown) << c.window << " not shown";
        if (c.title) {
            EXPECT_EQ(shown->windowTitle(), QString::fromLatin1(c.title));
        }
        QApplication::processEvents();
        tarven::testing::grabWindow(shown, (std::string("maintenance-") + c.window).c_str());
        EXPECT_EQ(tarven::testing::cutcaptions(shown), std::vector<std::string>{});
        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each listing the maintenance build offers runs from its menu item to its
// report in the report window.
TEST_F(EditionWindow, MaintenanceListingsShowTheirReports) {
    tarven::testing::StoredSums sums;
    window->addReports(printer, &sums);
    headless.clock.fixed = platform::DateTime{2026, 3, 4, 5, 6, 7};
    // A project of one waste holding one compound of the database.
    Project& p = session->project;
    p.compounds[1] = session->databases.compounds.master(9);
    session->mainview().list3().append(p.compounds[1].name);
    processwater(1);
    quiescentsurface(p.units[1], 1);
    p.units[1].waste = 1;
    p.unitcount = 1;
    session->calc.compoundindex = 1;
    tarven::testing::TempDir folder;
    const std::string list = folder.file("list.css");
    std::ofstream(list) << "9\n";

    // View's submenus "All compound data base options" and "All selected
    // compound options".
    const char* database = "mnuallcompounddatabaseoptions";
    const char* selected = "mnuallcompoundoptions";
    struct Case {
        const char* submenu; // of the View menu; none: the item is in View
        const char* item;
        const char* heading; // the report's first line
    } cases[] = {
        {database, "cmdallHldatabase", "         DATA BASE HENRY'S LAW VALUES"},
        {database, "cmduniface", "         DATA BASE HL Estimation Validation"},
        {selected, "cmdthreementhods", "         DATA BASE COMPOUND PROPERTY ESTIMATIONS "},
        {selected, "cmdgenproperties", "         DATA BASE COMPOUND PROPERTY ESTIMATIONS "},
        {database, "cmdyyy", "         DATA BASE COMPOUND RECOVERY PROPERTIES"},
        {selected, "cmdwastereport", "         ESTIMATED EXPLOSIVE WASTE TEMPERATURES"},
        {nullptr, "cmddetailedfr", "      SELECTED COMPOUND PROPERTIES"},
        {database, "cmdcompoundstructures", "         DATA BASE COMPOUND UNIFAC FRAGMENT LISTING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        session->report.clear();
        session->report.reportcount = 0;
        headless.files.answers = {list};
        headless.messages.answers = {platform::Answer::Ok};
        ASSERT_TRUE(choose("mnuview", c.item, c.submenu));
        tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->isVisible());
        ASSERT_GT(session->report.reportcount, 3);
        EXPECT_EQ(session->report.line(1), c.heading);
        report->close();
    }
}

// "Process MOSKET file to tab text" imports the predecessor project with its
// conversion log in the work folder.
TEST_F(EditionWindow, MaintenanceConversionLogIsWrittenFromTheFileMenu) {
    tarven::testing::TempDir work;
    session->databases.workfolder = work.path();
    headless.files.answers = {std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd"};
    ASSERT_TRUE(choose("mnufile", "cmdprocessmoskettab"));
    EXPECT_EQ(session->project.sysdesc.maintitle.trimmed(), "Municipal sewer and plant");
    std::ifstream log(work.file("MOSKET inputs.txt"));
    ASSERT_TRUE(log);
    std::string first;
    std::getline(log, first);
    EXPECT_FALSE(first.empty());
}

// A right-button press on the compound list opens the compound editor and
// leaves the list waiting for the next click in edit mode; the conversion's
// own choice of the first compound afterwards opens no editor (it opened
// it by itself, twice).
TEST_F(EditionWindow, ConversionAfterARightClickOnTheCompoundListOpensNoEditor) {
    tarven::testing::TempDir work;
    session->databases.workfolder = work.path();
    std::vector<SubWindow> opened;
    window->openSubWindow = [&opened](SubWindow w) {
        opened.push_back(w);
        return true;
    };
    Project& p = session->project;
    p.compounds[1].name = fixedText("benzene", 40);
    p.compounds[1].number = 4;
    session->mainview().list3().append(p.compounds[1].name);
    rightclickcompound(0);
    ASSERT_EQ(opened, std::vector<SubWindow>{SubWindow::CompoundEditor});
    opened.clear();
    headless.files.answers = {std::string(TARVEN_EXAMPLES_DIR) + "mosket/municipal.cwd"};
    ASSERT_TRUE(choose("mnufile", "cmdprocessmoskettab"));
    ASSERT_EQ(session->project.sysdesc.maintitle.trimmed(), "Municipal sewer and plant");
    EXPECT_TRUE(std::find(opened.begin(), opened.end(), SubWindow::CompoundEditor) == opened.end())
        << opened.size() << " windows opened";
    EXPECT_EQ(session->calc.compoundindex, 1);
    tarven::testing::grabWindow(window.get(), "mosket-conversion-after-right-click");
}

} // namespace
} // namespace tarven::app
