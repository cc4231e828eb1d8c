// The main window's "Walk through" on the data files of the build: the
// question before the project is cleared, the walk-through window, the
// train on the main window's sheet and the way back from waste editing.
#include "mainwindowfixture.h"

#include "core/textutil.h"
#include "engine/sums.h"
#include "guidance/walkthrough.h"
#include "reports/summaries/systemsums.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"
#include "support/fieldcolumns.h"
#include "support/reportlines.h"
#include "support/tempdir.h"
#include "support/unitbalancerows.h"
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
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
        // "Unit 4 (name) has no volume (...": the unit by number and name.
        const std::string said = "Unit " + std::to_string(unit) + " ";
        int n = 0;
        for (const auto& m : headless.messages.shown)
            n += m.text.rfind(said, 0) == 0 && m.text.find(" has no volume") != std::string::npos;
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


// Every ready-made train followed as its message on choosing it says, with
// one waste of 10 L/s holding 10 mg/L of benzene (0.1 g/s): the values its
// message names are entered (sizes of the example's own choosing where no
// published value is at hand; the published sizing basis where the message
// gives one), Update raises no message, and summary I accounts for the whole
// load: emitted, removed, at the exits or kept in a land unit, with no
// balance error.
struct Entry {
    int unit;
    float unitrec::*field;
    float value;
};
struct Followed {
    int index;
    std::vector<Entry> entries;
    bool keeps = false; // a land unit keeps part of the load
    bool told = false;  // Update names a unit left without its size
};

// Unit fields by parameter position of the treatment layout: 3 rad, 4 cmr,
// 5 cmdrop, 6 cmarea, 7 vent, 8 uvent, 11 depth, 12 dp, 14 rsv6, 15 rsv1.
// 4 h of 10 L/s is 144 m3: at the submerged-aeration basin's 5.64 m depth
// 5.05 m square; 95 days at the pond's 1.83 m depth 212 m square.
const Followed followed[] = {
    {0, {{1, &unitrec::cmr, 20}, {2, &unitrec::cmr, 20}, {5, &unitrec::rad, 5.05f}, {5, &unitrec::cmr, 5.05f}}, false, true},
    {1, {{1, &unitrec::cmr, 20}, {2, &unitrec::cmr, 20}, {4, &unitrec::rad, 5.05f}, {4, &unitrec::cmr, 5.05f}}, false, true},
    {2, {{4, &unitrec::rad, 0.5f}, {5, &unitrec::rad, 1.26f}, {5, &unitrec::cmr, 1.26f}}, false, true},
    // Plan 3 x 3 m, 4 m of packing with 100 m2/m3 and 0.9 void, air at 2 m/s.
    {3,
     {{1, &unitrec::cmr, 3}, {1, &unitrec::cmdrop, 3}, {1, &unitrec::cmarea, 4}, {1, &unitrec::vent, 100},
      {1, &unitrec::dp, 0.9f}, {1, &unitrec::depth, 2}},
     false,
     true},
    // 1 ha evaluated after 30 days.
    {4, {{2, &unitrec::vent, 30}, {2, &unitrec::depth, 10000}}, true},
    // A cell of 1 ha, 10 m deep, a third liquid, evaluated after 12 months.
    {5, {{2, &unitrec::cmarea, 10000}, {2, &unitrec::rsv1, 10}, {2, &unitrec::dp, 0.3f}, {2, &unitrec::rsv6, 12}},
     true,
     true},
    {6, {}, true},
    {7, {}},
    {8, {}},
    {9, {{1, &unitrec::rad, 212}, {1, &unitrec::cmdrop, 212}}, false, true},
    // A filter 10 m across, a tenth of its bed water, 1 m3/s of air.
    {10,
     {{1, &unitrec::cmr, 20}, {2, &unitrec::cmr, 20}, {4, &unitrec::rsv6, 10}, {4, &unitrec::cmr, 0.1f},
      {4, &unitrec::uvent, 1}},
     false,
     true},
    {11, {}},
    {12, {}},
    {13, {}},
    {14, {}},
};

constexpr int steamStripperTemplate = 11;

class MainWindowWalkTrains : public MainWindowWalk {
protected:
    // The steam stripper train's vent link (unit 3) carries the stripper's
    // vapour at 100 C: its moles (gmvent, mol/s) at 22.4 L/mol at 0 C give
    // L/s. The water-flow listing shows that figure in its L/s column.
    void ventflowlisted() {
        QAction* listing = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdunitwaterflow"));
        ASSERT_TRUE(listing);
        listing->trigger();
        const double mol = session->calc.unitresults[3].gmvent;
        ASSERT_GT(mol, 0);
        const double litres = mol * 22.4 * (100 + 273.15) / 273.15;
        const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
        const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Vent gas flow ...") != std::string::npos;
        });
        ASSERT_NE(row, lines.end());
        ASSERT_GT(row->size(), 54u);
        const double shown = std::stod(row->substr(54, 12));
        EXPECT_NEAR(shown, litres, 1e-3 * litres) << *row;
        EXPECT_LT(shown, 1000) << "10 L/s of water strips with some hundred L/s of vapour, not " << *row;

        // Every line of the listing reads field by field under its heading.
        const auto heading = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.rfind("No. ", 0) == 0; });
        ASSERT_NE(heading, lines.end());
        std::vector<std::string> body;
        for (auto l = heading + 2; l != lines.end(); ++l)
            if (!l->empty() && *l != "#") body.push_back(*l);
        EXPECT_EQ(body.size(), 4u);
        const std::vector<tarven::testing::ListingColumn> columns = {
            {1, "No."}, {5, "Name"}, {30, "Unit type"}, {55, "flow rate"}, {75, "pH"}};
        for (const std::string& fault : tarven::testing::listingfaults(*heading, columns, body)) ADD_FAILURE() << fault;
    }

    // The other balances of the View menu close where summary I's error is
    // 0: what a land unit keeps leaves the water as surely as what it
    // emits. The compound material balance ("a compound unit summaries")
    // counts it with the removal (0.1 g/s of benzene enter); the unit
    // material balance ("material balance") in each unit's row and in the
    // error of the whole; the unit loading summary ("compound at each
    // unit") in its balance line.
    void balancescloseassummaryone(bool keeps) {
        auto menu = [&](const char* name) {
            QAction* a = window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_TRUE(a) << name;
            a->trigger();
        };
        // The first report line from the top that begins with `head`, as
        // the buffer holds it (a table row with its tabs).
        auto linestarting = [&](const std::string& head) {
            const Report& r = session->report;
            for (long i = 1; i <= r.reportcount; ++i) {
                const std::string& l = r.reportlines[static_cast<std::size_t>(i)];
                if (l.rfind(head, 0) == 0) return l;
            }
            return std::string();
        };
        menu("cmdus");
        EXPECT_EQ(linestarting("MATERIAL BALANCE  "), "MATERIAL BALANCE   0   PERCENT DIFFERENCE =  0");
        // Its removal total: what is biodegraded, sent to control and kept,
        // the shares summary I shows of the 0.1 g/s.
        const compoundsumrec sums = findsums(session->project, session->calc);
        const std::vector<std::string> totals = tarven::testing::cells(linestarting("\tTOTALS FOR ALL UNITS"));
        ASSERT_GE(totals.size(), 4u);
        const double removed = 0.1 * (static_cast<double>(sums.sumRemov) + sums.sumcontrol + sums.sumRemain);
        EXPECT_NEAR(tarven::testing::balancevalue(totals.back()), removed, 0.006 * removed + 1e-12) << totals.back();
        EXPECT_EQ(sums.sumRemain > 0.00005f, keeps);

        menu("cmdmatbal");
        const std::string error = linestarting("Error in overall material balance ");
        ASSERT_FALSE(error.empty());
        EXPECT_LE(std::fabs(leadingnumber(error.substr(34))), 1e-6 * 0.1) << error;
        for (const auto& [u, row] : tarven::testing::unitbalancerows(session->report))
            EXPECT_LE(std::fabs(row.sum), 1e-6 * tarven::testing::rowscale(row) + 1e-15) << "unit " << u;

        menu("cmdallunitsum");
        EXPECT_EQ(linestarting("MATERIAL BALANCE  "), "MATERIAL BALANCE   0");
    }
};

TEST_F(MainWindowWalkTrains, EveryTrainFollowedAsItsMessageSaysAccountsForItsLoad) {
    reports::EngineSums sums{session->compoundsums};
    window->addReports(printer, &sums);
    window->show();
    compoundrec benzene;
    ASSERT_TRUE(session->databases.compounds.readMaster(95, benzene));
    ASSERT_EQ(std::string(trimright(benzene.name)), "benzene");
    for (const Followed& f : followed) {
        SCOPED_TRACE("template " + std::to_string(f.index));
        headless.messages.answers = {platform::Answer::Yes};
        walkItem(*window)->trigger();
        QWidget* walk = window->walkWindow();
        ASSERT_TRUE(walk);
        Project& p = session->project;
        p.compounds[1] = benzene;
        session->mainview().list3().clear();
        session->mainview().list3().append(benzene.name);
        p.wastes[1].name = "process water";
        p.wastes[1].flow = 10;
        p.wastes[1].temp = 25;
        p.wastes[1].conc[1] = 10;
        p.wastecount = std::max<std::int16_t>(p.wastecount, 1);

        headless.messages.answers = {platform::Answer::Yes};
        QTest::mouseClick(control<QPushButton>(walk, "Command8"), Qt::LeftButton);
        auto* list1 = control<QListWidget>(walk, "List1");
        headless.messages.shown.clear();
        QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(f.index)).center());
        const std::string said = std::string(guidance::templatedescription(f.index));
        if (!said.empty()) {
            ASSERT_FALSE(headless.messages.shown.empty());
            EXPECT_EQ(headless.messages.shown[0].text, said);
        }
        QTest::mouseClick(control<QCheckBox>(walk, "Check1"), Qt::LeftButton);
        ASSERT_EQ(session->calc.compoundindex, 1);
        auto update = [&] {
            headless.messages.shown.clear();
            p.needupdate = 1;
            QTest::mouseClick(control<QPushButton>(window.get(), "Command5"), Qt::LeftButton);
        };
        // Before the values are entered, what Update says concerns only the
        // units the message named.
        update();
        EXPECT_EQ(!headless.messages.shown.empty(), f.told);
        for (const auto& m : headless.messages.shown)
            EXPECT_TRUE(std::any_of(f.entries.begin(), f.entries.end(),
                                    [&](const Entry& e) {
                                        return m.text.rfind("Unit " + std::to_string(e.unit) + " ", 0) == 0;
                                    }))
                << "Update said: " << m.text;

        for (const Entry& e : f.entries) p.units[static_cast<std::size_t>(e.unit)].*e.field = e.value;
        update();
        for (const auto& m : headless.messages.shown) ADD_FAILURE() << "Update said: " << m.text;

        const compoundsumrec sums = findsums(p, session->calc);
        EXPECT_NEAR(sums.sumWaste, 0.1, 1e-6);
        EXPECT_GT(sums.sumEmis, 0);
        EXPECT_NEAR(sums.sumEmis + sums.sumRemov + sums.sumcontrol + sums.sumExit + sums.sumRemain, 1, 1e-4);
        EXPECT_EQ(sums.sumRemain > 0.00005f, f.keeps) << sums.sumRemain;
        // Every unit the message named now works on what reaches it. The
        // landfill train's land treatment gives off, degrades or keeps the
        // whole of the compound and passes none on (its fractions add to
        // one): its cell then emits and keeps nothing, not a rounding
        // residue of the unit above.
        for (const Entry& e : f.entries) {
            const resultrec& r = session->calc.unitresults[static_cast<std::size_t>(e.unit)];
            if (r.cin > 0) EXPECT_TRUE(r.e > 0 || r.fremain > 0) << "unit " << e.unit;
            else EXPECT_TRUE(r.e == 0 && r.fremain == 0) << "unit " << e.unit << ": " << r.e << " " << r.fremain;
            EXPECT_TRUE(r.cin > 0 || f.keeps) << "unit " << e.unit << " receives none of the compound";
        }

        // Summary I: benzene's row without error; a land unit's share on
        // the line below it.
        QAction* overall = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdoverall"));
        ASSERT_TRUE(overall);
        overall->trigger();
        const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
        const auto row = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.rfind("benzene", 0) == 0; });
        ASSERT_NE(row, lines.end());
        ASSERT_GE(row->size(), 87u) << *row;
        EXPECT_EQ(row->substr(80, 7), " 0.0000") << *row;
        const bool keptline = row + 1 != lines.end() && (row + 1)->find("kept in a landfill") != std::string::npos;
        EXPECT_EQ(keptline, f.keeps) << *row;
        if (f.index == steamStripperTemplate) ventflowlisted();
        QWidget* report = window->reportHost()->reportwindow();
        ASSERT_TRUE(report);
        if (f.keeps)
            report->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/walk-summary1-template" +
                                                       std::to_string(f.index) + ".png"));
        balancescloseassummaryone(f.keeps);
        delete report;
        delete walk;
    }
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
             headless.messages.answers = {Answer::No};
         }},
        {"cmdimportspreadsheet", [&] { headless.files.answers = {units}; }},
        {"cmdnew", [&] { headless.messages.answers = {Answer::No, Answer::Cancel}; }},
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
