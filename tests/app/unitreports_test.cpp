// The reports over every compound at one unit and at every unit, driven from
// the main window's View menu as a user drives them, offscreen on the data
// files of the build, with the real unit models and system sums: two open
// quiescent surfaces in a line to the exit, fed by one waste holding two
// compounds.
#include "mainwindowfixture.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "support/reportlines.h"
#include "support/tabtext.h"
#include "support/windowtest.h"
#include "treatment/treatmentfixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

class UnitReportsFromTheViewMenu : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums);
        project();
        window->show();
    }

    // Waste 1 (10 L/s, 10 mg/L of benzene and 5 mg/L of a second, less
    // volatile compound) into surface 1, which ends at surface 2, which ends
    // at the exit 3.
    void project() {
        Project& p = session->project;
        tarven::testing::fixturecompound(p.compounds[1]);
        compoundrec& second = p.compounds[2];
        second = p.compounds[1];
        second.number = 7;
        second.name = fixedText("second compound", compoundfield::nameWidth);
        second.hl = 1e-3f;
        session->calc.curcompound = p.compounds[1];
        session->calc.compoundindex = 1;
        processwater(1).conc[2] = 5;
        quiescentsurface(p.units[1], 2);
        quiescentsurface(p.units[2], 3);
        p.units[1].name = "surface 1";
        p.units[2].name = "surface 2";
        p.units[1].waste = 1;
        unitrec& exit = p.units[3];
        exit.type = 46;
        exit.endunit = 3;
        exit.stat1 = 1;
        p.unitcount = 3;
        p.generalSettings().windSpeed() = 335.3f;
        ListControl& list = window->list3();
        while (list.count() > 0) list.remove(0);
        list.insert(0, "benzene");
        list.insert(1, "second compound");
    }

    // Clicks unit n: the active-unit label shows its number.
    void selectunit(int n) { tarven::testing::control<QLabel>(window.get(), "Label2", 0)->setText(QString(" %1").arg(n)); }

    QAction* action(const char* name) const {
        return window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    void trigger(const char* name) {
        QAction* a = action(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
    // The tab-separated cells of report line i, blanks around each cut.
    std::vector<std::string> cells(long i) const {
        std::vector<std::string> out;
        for (const std::string& f : tarven::testing::tabfields(session->report.line(i)))
            out.emplace_back(trimends(f));
        return out;
    }

    reports::EngineSums sums{session->compoundsums};
};

TEST_F(UnitReportsFromTheViewMenu, TheItemsStandInTheViewMenuAndItsCompoundOptions) {
    QMenu* view = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuview"));
    ASSERT_TRUE(view);
    QMenu* options = view->findChild<QMenu*>(QString::fromLatin1(reports::ui::compoundOptionsMenuName));
    ASSERT_TRUE(options);
    EXPECT_EQ(options->title(), QStringLiteral("All selected compound options"));
    const std::pair<const char*, const char*> inview[] = {{"cmdemissum3", "emission summary III"},
                                                         {"cmdsumm4", "Emission summary IV"},
                                                         {"cmdspecial3", "All unit All compound fe,fbio"},
                                                         {"cmdcompoundsatunit", "compound summary at one unit"}};
    for (const auto& [name, caption] : inview) {
        QAction* a = action(name);
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->text(), QString::fromLatin1(caption));
        EXPECT_TRUE(view->actions().contains(a)) << name;
    }
    const std::pair<const char*, const char*> inoptions[] = {{"cmdaceasu", "all compound emissions at selected unit"},
                                                            {"cmdallcmpdload", "all compound loading at selected unit"},
                                                            {"cmdallunitsum", "compound at each unit"}};
    for (const auto& [name, caption] : inoptions) {
        QAction* a = action(name);
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->text(), QString::fromLatin1(caption));
        EXPECT_TRUE(options->actions().contains(a)) << name;
    }
}

TEST_F(UnitReportsFromTheViewMenu, EachRowsFeAirIsTheUnitsEmissionOverItsLoad) {
    selectunit(2);
    trigger("cmdaceasu");
    ASSERT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    ASSERT_TRUE(window->reportHost()->reportwindow());
    EXPECT_TRUE(window->reportHost()->reportwindow()->isVisible());
    // Rows from line 7: No., name, loading (g/s), fe air, FBIO, emission (g/s).
    double total = 0;
    for (long i : {7L, 8L}) {
        const std::vector<std::string> c = cells(i);
        ASSERT_GE(c.size(), 7u) << i;
        const double cin = leadingnumber(c[3]), fe = leadingnumber(c[4]), e = leadingnumber(c[6]);
        EXPECT_GT(cin, 0) << i;
        EXPECT_GT(e, 0) << i;
        // Four decimals of cin and e: fe air agrees to their rounding.
        EXPECT_NEAR(fe, e / cin, 0.00005 / cin * (1 + fe) + 0.000005) << i;
        total += e;
    }
    // The more volatile benzene loses the larger share.
    EXPECT_GT(leadingnumber(cells(7)[4]), leadingnumber(cells(8)[4]));
    const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
    const auto annual = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with(" The total air emissions are ");
    });
    ASSERT_NE(annual, lines.end());
    EXPECT_NEAR(leadingnumber(annual->substr(29)), total * 31.536, 0.01);
    // The legend says what fe air divides: here all that enters the unit
    // comes in its water.
    EXPECT_EQ(lines.end()[-4], " fe air: the unit's emission over all the compound entering the unit (its water, the line air");
}

TEST_F(UnitReportsFromTheViewMenu, TheLoadingReportsTheInletAndTheWasteConcentration) {
    selectunit(1);
    trigger("cmdallcmpdload");
    ASSERT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    // Rows from line 8: the inlet concentration is cin over the line's 10 L/s;
    // the waste brings 10 and 5 mg/L.
    for (long i : {8L, 9L}) {
        const std::vector<std::string> c = cells(i);
        ASSERT_GE(c.size(), 6u) << i;
        EXPECT_NEAR(leadingnumber(c[4]), leadingnumber(c[3]) / 10 * 1000, 0.01) << i;
    }
    EXPECT_EQ(cells(8)[5], "10.");
    EXPECT_EQ(cells(9)[5], "5.");
}

TEST_F(UnitReportsFromTheViewMenu, TheSummariesOverAllCompoundsOpenTheReportWindow) {
    selectunit(2);
    const std::pair<const char*, const char*> first[] = {
        {"cmdallunitsum", "         WASTEWATER UNIT LOADING"},
        {"cmdcompoundsatunit", "UNIT CONCENTRATION SUMMARY"},
        {"cmdemissum3", "WASTEWATER TREATMENT SUMMARY III"},
        {"cmdsumm4", "WASTEWATER TREATMENT SUMMARY IV"},
        {"cmdspecial3", "SUMMARY FOR EMISSIONS AT UNIT 1  surface 1  open quiescent surface"},
    };
    for (const auto& [name, line] : first) {
        trigger(name);
        EXPECT_TRUE(headless.messages.shown.empty()) << name;
        ASSERT_TRUE(window->reportHost()->reportwindow()) << name;
        EXPECT_TRUE(window->reportHost()->reportwindow()->isVisible()) << name;
        EXPECT_EQ(cleantabs(session->report, 1).substr(0, std::string(line).size()), line) << name;
    }
}

} // namespace
} // namespace tarven::app
