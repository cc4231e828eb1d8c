// The main window's wiring of the reports and the H2S burst sheet, offscreen
// on the data files of the build, and the records the unit material balance
// reads from the calculation's state.
#include "app/calcrecords.h"
#include "app/ui/frmcolls.h"
#include "mainwindowfixture.h"
#include "core/fixedrec.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"
#include "session/startup.h"
#include "support/qtapp.h"
#include "support/reportlines.h"
#include "support/storedsums.h"
#include "treatment/treatmentfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tarven::app {
namespace {

class MainWindowReports : public MainWindowFixture {
protected:
    QMenu* view() const { return window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuview")); }
    QAction* viewaction(const char* name) const { return view()->findChild<QAction*>(QString::fromLatin1(name)); }

    tarven::testing::StoredSums sums;
};

TEST_F(MainWindowReports, TheViewMenuHoldsTheReportsOnlyWithTheSystemSums) {
    window->addReports(printer, nullptr);
    ASSERT_TRUE(window->reportHost());
    for (const char* n : {"cmdoverall", "cmdemissumII", "cmdmatbal"}) EXPECT_FALSE(viewaction(n)) << n;

    auto other = std::make_unique<frmcolls>(*session);
    other->load();
    other->addReports(printer, &sums);
    QMenu* menu = other->menuBar()->findChild<QMenu*>(QStringLiteral("mnuview"));
    ASSERT_TRUE(menu);
    const std::pair<const char*, const char*> items[] = {
        {"cmdoverall", "overall summary"}, {"cmdemissumII", "emission summary II"}, {"cmdmatbal", "material balance"}};
    for (const auto& [name, caption] : items) {
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->text(), QString::fromLatin1(caption));
        EXPECT_TRUE(menu->actions().contains(a)) << name;
    }
    // The host reads the window's own labels and compound list.
    EXPECT_EQ(other->reportHost()->compoundlistcount(), other->list3().count());
}

TEST_F(MainWindowReports, MaterialBalanceOfACalculatedProjectOpensTheReportWindow) {
    window->addReports(printer, &sums);
    surfaceproject();
    window->show();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command5")), Qt::LeftButton);
    ASSERT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    ASSERT_GT(session->calc.unitresults[1].e, 0); // the surface emitted

    QAction* balance = viewaction("cmdmatbal");
    ASSERT_TRUE(balance);
    balance->trigger();
    tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isVisible());
    const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
    ASSERT_GT(lines.size(), 5u);
    auto holds = [&](const char* text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(holds("UNIT MATERIAL BALANCE"));
    EXPECT_TRUE(holds("benzene"));
    // 10 L/s x 10 mg/L / 1000 = 0.1 g/s enter in the waste.
    EXPECT_TRUE(holds("Total inlet loading of compound from waste  .1 g/s."));
}

TEST_F(MainWindowReports, TheH2SBurstItemOpensItsSheet) {
    QAction* burst = window->menuBar()->findChild<QAction*>(QStringLiteral("cmddiffusion"));
    ASSERT_TRUE(burst);
    EXPECT_FALSE(burst->isVisible()); // hidden in this edition; its command still runs
    burst->trigger();
    ASSERT_TRUE(window->propertyWindow());
    EXPECT_TRUE(window->propertyWindow()->isVisible());
    EXPECT_EQ(window->propertyWindow()->windowTitle(), QStringLiteral("H2S burst prediction"));
    // A second use brings the same window back.
    unitinput::ui::FrmProperty* first = window->propertyWindow();
    burst->trigger();
    EXPECT_EQ(window->propertyWindow(), first);
}

TEST(CalcBalanceRecords, ReadTheVentRecordsAndTheNitrogenInflow) {
    platform::HeadlessPlatform headless;
    Session session(headless.platform());
    CalcBalanceRecords records(session);
    ventrec& v = session.calc.ventrec[3];
    v.conduitload = 0.25f;
    v.gasfraction = 1e-4f;
    v.residual = -2.5f;
    v.linestate = 3;
    const reports::ventnode n = records.node(3);
    EXPECT_EQ(n.ventconduitload, 0.25f);
    EXPECT_EQ(n.ygas, 1e-4f);
    EXPECT_EQ(n.residual, -2.5f);
    EXPECT_EQ(n.nodestate, 3);
    for (int outside : {-1, lastVentRecord + 1}) EXPECT_EQ(records.node(outside).ventconduitload, 0) << outside;

    // Unit 1 takes waste 1, 2 L/s coded "NOC50" (50 mg/L as N), and the
    // organic nitrogen of unit 2, which ends at it: 2 x 50 / 1000 = 0.1 g/s
    // from the waste; with unit 2's 0.02 g/s and 3 L/s the water holds
    // 0.12 g/s in 5 L/s, 24 mg/L.
    Project& p = session.project;
    p.wastes[1].code = fixedText("NOC50", 10);
    p.wastes[1].flow = 2;
    p.wastecount = 1;
    p.units[1].waste = 1;
    p.units[1].endunit = 3;
    p.units[2].endunit = 1;
    p.units[2].wflow = 3;
    p.unitcount = 2;
    session.calc.unitresults[2].nocout = 0.02f;
    EXPECT_NEAR(records.nocload(p, session.calc, 1), 0.1, 1e-9);
    EXPECT_NEAR(session.calc.nitrogenstate.tknadded, 0.12, 1e-7);
    EXPECT_NEAR(session.calc.nitrogenstate.tknconc, 24, 1e-5);
    EXPECT_EQ(records.nocload(p, session.calc, 0), 0);
}

} // namespace
} // namespace tarven::app
