// The plant reports of the View menu (activated sludge, material balance,
// detailed calculations, line listings, the database scans), chosen from the
// main window's menu bar as a user does, offscreen, on the data files of the
// build: each opens the report window on what it wrote.
#include "mainwindowfixture.h"

#include "core/fixedrec.h"
#include "engine/driver.h"
#include "support/reportlines.h"
#include "support/storedsums.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

// Drives the View menu with real mouse clicks and checks the report window each item opens. SetUp
// builds a two-unit plant whose results are stored by hand, so the expected report lines follow
// from known figures and no calculation has to run. A test then finds an action, passes it to
// choose(), reads the shared session's report and closes the window with closereport() before the
// next item. The second test covers an item that ends without a report and one that sits in a
// submenu.
class PlantReportMenu : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would go on to use a window that may not exist.
        if (HasFatalFailure()) return;
        window->addReports(printer, &sums);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        // An aerated basin to the exit, with stored results of benzene.
        Project& p = session->project;
        compoundrec& c = p.compounds[1];
        c.name = fixedText("benzene", compoundfield::nameWidth);
        c.number = 4;
        // The name and number are set before the record is assigned to the current and the result
        // compound, so all three agree on benzene, with compoundindex pointing at slot 1.
        session->calc.curcompound = c;
        session->calc.resultcompound = c;
        session->calc.compoundindex = 1;
        unitrec& basin = p.units[1];
        basin.type = 28;
        basin.name = "aeration basin";
        basin.endunit = 2;
        basin.wflow = 50;
        basin.rad = 20;
        basin.cmr = 10;
        basin.cmdrop = 4;
        unitrec& exit = p.units[2];
        exit.type = 46;
        exit.name = "outfall";
        exit.endunit = 2;
        p.unitcount = 2;
        auto& r = session->calc.unitresults;
        // The shares in the expected sludge line come from these figures: 0.05 / 0.2 = .25 emitted
        // and 0.15 / 0.2 = .75 leaving with the water, which together account for the whole 0.2.
        // The exit takes in the same 0.15.
        r[1].cwaste = r[1].cin = 0.2f;
        r[1].e = 0.05f;
        r[1].cout = 0.15f;
        r[2].cin = r[2].cout = 0.15f;
        sums.found[1].sumWaste = 0.2f;
        markresultsfresh(p, session->calc);
    }
    QMenu* view() const { return window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuview")); }

    // Opens the View menu with a click on the menu bar and clicks the item.
    void choose(QAction* item) {
        QMenu* menu = view();
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // The rectangle is valid only for a visible action lying directly in this menu; an item of
        // a submenu fails the next assertion.
        const QRect at = menu->actionGeometry(item);
        ASSERT_TRUE(at.isValid());
        // The caption has to fit the width of its row, or the user would see it cut off.
        EXPECT_LE(QFontMetrics(menu->font()).horizontalAdvance(item->text()), at.width());
        QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
        QApplication::processEvents();
    }

    std::vector<std::string> shownpage() const {
        tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
        return report ? tarven::testing::drawnpage(report->drawnLines()) : std::vector<std::string>{};
    }

    // Needs an open report window.
    void closereport() {
        tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
        QPushButton* exit = tarven::testing::control<QPushButton>(report, "Command1");
        ASSERT_TRUE(exit);
        QTest::mouseClick(exit, Qt::LeftButton);
        // processEvents() leaves deleteLater() deletions pending, so they are carried out here;
        // otherwise a closed window could still be there when the next item is chosen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    tarven::testing::StoredSums sums;
};

TEST_F(PlantReportMenu, EachItemShowsItsReport) {
    const struct {
        const char* name;
        const char* caption;
        const char* line; // a line of the report
    } items[] = {
        {"cmdactslusum", "activated sludge summary",
         " 1: 28   aeration basin           .25       .75       0         4.444/ 0"},
        {"cmdus", "a compound unit summaries", "TOTALS FOR ALL UNITS               2. E-01   5. E-02   1.5 E-01  0 E+00"},
        {"cmddetcalc", "Detailed unit calculations", "DETAILED CALCULATIONS at Unit 1 aeration basin"},
        {"cmdoilandsol", "Oil and solids in line", "  A LISTING OF OIL AND SOLIDS IN LINES"},
        {"cmdunitcon", "line unit connections", "  A LISTING OF UNIT CONNECTIONS"},
        {"cmdunitinputspecs", "unit input values", "  A LISTING OF INPUT VALUES FOR EACH UNIT"},
    };
    // An assertion that fails inside choose() ends only that helper, so the report window is
    // checked again here.
    for (const auto& item : items) {
        QAction* a = view()->findChild<QAction*>(QString::fromLatin1(item.name));
        ASSERT_TRUE(a) << item.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption));
        choose(a);
        tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
        ASSERT_TRUE(report) << item.name;
        EXPECT_TRUE(report->isVisible()) << item.name;
        EXPECT_FALSE(shownpage().empty()) << item.name;
        const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
        // The whole line must match, blanks included, so a shifted column fails too.
        EXPECT_NE(std::find(lines.begin(), lines.end(), item.line), lines.end()) << item.name << ": " << item.line;
        tarven::testing::grabWindow(report, item.name);
        closereport();
    }
    QAction* balance = view()->findChild<QAction*>(QStringLiteral("cmdus"));
    EXPECT_EQ(balance->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
}

TEST_F(PlantReportMenu, TheDatabaseItemsStandWhereTheUserLooks) {
    QAction* scan = view()->findChild<QAction*>(QStringLiteral("cmdscanlist"));
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->text(), QStringLiteral("Scan list of compounds"));
    // Cancelling the file dialog leaves without a report.
    choose(scan);
    // No file name was queued for the dialog, and no earlier report can be open because each test
    // gets its own fixture.
    EXPECT_FALSE(window->reportHost()->reportwindow());
    QMenu* database = view()->findChild<QMenu*>(QStringLiteral("mnuallcompounddatabaseoptions"));
    ASSERT_TRUE(database);
    EXPECT_EQ(database->title(), QStringLiteral("All compound data base options"));
    // Searched from the submenu and not from the View menu, so the item is found only if it stands
    // there.
    QAction* factors = database->findChild<QAction*>(QStringLiteral("cmdyyyemis"));
    ASSERT_TRUE(factors);
    EXPECT_EQ(factors->text(), QStringLiteral("YYY emission report"));
}

} // namespace
} // namespace tarven::app
