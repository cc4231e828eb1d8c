// The UNIFAC Henry's law estimates of the shipped compounds as the user
// meets them, offscreen: the aqueous evaluation chosen from the View menu,
// searched in the report window for tetrachloroethylene; and the compound
// editing window of tetrachloroethylene opened from the compound list, its
// Henry's law pop-up and its "view auto" report. Where the water mixture
// lacks a main-group pair the window says so.
#include "mainwindowfixture.h"
#include "support/storedsums.h"
#include "support/windowtest.h"

#include "compoundtools/ui/compoundwindows.h"
#include "core/reportoutput.h"
#include "core/ui/frmdisplay.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

// Both tests look for this as part of a line, so its wording has to match the windows' text
// exactly. The view-auto check adds three leading spaces and a full stop around it.
const std::string kChloroAlkene = "no UNIFAC parameters for CL-(C=C) with H2O";
// Index into the compound master list. The editing test checks that this record's name reads
// tetrachloroethylene, so a reordered list fails there first.
constexpr int kPce = 148;

// Matches within one line at a time: text that wraps onto a second line is not found, and an empty
// page gives false.
bool holds(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

class UnifacPairsWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums);
        // The host is asked for when a report is shown, not when this is set, and without a host
        // nothing happens.
        windows.showreport = [this] {
            if (auto* host = window->reportHost()) host->showreport();
        };
        // What this opens is kept in `windows`, which is how the editing test reaches the form and
        // how TearDown deletes it.
        window->openSubWindow = [this](SubWindow w) {
            return compoundtools::ui::opencompoundwindow(w, *session, windows, window.get());
        };
    }
    void TearDown() override {
        // Both forms go before the base tears down, as they were opened on the session and the
        // main window. A form that was not opened is null here, and deleting null does nothing.
        delete windows.edit.data();
        delete windows.tagform.data();
        MainWindowFixture::TearDown();
    }
    tarven::ui::FrmDisplay* report() const { return window->reportHost()->reportwindow(); }
    // Types the search text into the report window and presses ">".
    void find(const std::string& what) {
        QLineEdit* text2 = control<QLineEdit>(report(), "Text2");
        // Selecting first makes the typed keys replace an earlier search text instead of adding to
        // it.
        text2->selectAll();
        QTest::keyClicks(text2, QString::fromStdString(what));
        QTest::mouseClick(control<QPushButton>(report(), "Command8"), Qt::LeftButton);
    }

    tarven::testing::StoredSums sums;
    compoundtools::ui::CompoundWindows windows;
};

TEST_F(UnifacPairsWindow, AqueousEvaluationFromTheViewMenuShowsTheMissingPair) {
    QMenu* db = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuallcompounddatabaseoptions"));
    ASSERT_TRUE(db);
    QAction* item = db->findChild<QAction*>(QStringLiteral("cmdunifacaqueous"));
    ASSERT_TRUE(item);
    ASSERT_EQ(item->text(), "UNIFAC aqueous evaluation");
    // Triggering the action runs its command without the menu having to be open on screen.
    item->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(report());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report()));
    // Its head says what the estimate is.
    EXPECT_TRUE(holds(tarven::testing::drawnpage(report()->drawnLines()),
                      "estimated: UNIFAC aqueous parameters, x = 0.00001 in water at 25 C"));
    find("tetrachloroethylene");
    // Read again after the search, because the lines drawn before it need not hold the compound
    // searched for.
    const std::vector<std::string> page = tarven::testing::drawnpage(report()->drawnLines());
    bool under = false;
    // Writing i + 1 < size keeps page[i + 1] in range and also holds for an empty page, where size
    // - 1 would wrap around. The space after the name demands that more text follows it on the
    // line.
    for (std::size_t i = 0; i + 1 < page.size(); ++i)
        if (page[i].find("tetrachloroethylene ") != std::string::npos &&
            page[i + 1].find(kChloroAlkene) != std::string::npos)
            under = true;
    EXPECT_TRUE(under) << "the missing pair under tetrachloroethylene's line";
    tarven::testing::grabWindow(report(), "unifac-aqueous-evaluation");
}

TEST_F(UnifacPairsWindow, EditingWindowOfTetrachloroethyleneShowsTheMissingPair) {
    Project& p = session->project;
    // Project compounds count from 1 while the list's rows count from 0, so compounds[1] is the
    // row 0 clicked below. The name must be appended to the list as well, or there is no row to
    // click.
    p.compounds[1] = session->databases.compounds.master(kPce);
    session->mainview().list3().append(p.compounds[1].name);
    rightclickcompound(0);
    ASSERT_FALSE(windows.edit.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.edit));
    EXPECT_EQ(control<QLineEdit>(windows.edit, "Text1")->text().trimmed(), "tetrachloroethylene");

    // The pointer resting on the Henry's law box.
    QLineEdit* text8 = control<QLineEdit>(windows.edit, "Text8");
    // sendEvent delivers the event before it returns, so the tool tip can be read on the next line
    // without waiting for a hover delay.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), text8->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(text8, &hover);
    EXPECT_NE(text8->toolTip().toStdString().find(kChloroAlkene), std::string::npos) << text8->toolTip().toStdString();
    EXPECT_EQ(text8->toolTip().toStdString().find("UNIFAC K= 0.00E+00"), std::string::npos)
        << "the general engine's estimate of the compound, not of water alone";
    tarven::testing::grabWindow(windows.edit, "frmEdit-tetrachloroethylene");

    QTest::mouseClick(control<QPushButton>(windows.edit, "Command9"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(report());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report()));
    const std::vector<std::string> page = tarven::testing::drawnpage(report()->drawnLines());
    EXPECT_TRUE(holds(page, "PROCEDURES FOR AUTOMATIC PROPERTY CALCULATIONS"));
    EXPECT_TRUE(holds(page, "The K at 100 C is estimated from Henry's law at 25 C, not from UNIFAC:"));
    EXPECT_TRUE(holds(page, "   " + kChloroAlkene + "."));
    tarven::testing::grabWindow(report(), "view-auto-tetrachloroethylene");
}

} // namespace
} // namespace tarven::app
