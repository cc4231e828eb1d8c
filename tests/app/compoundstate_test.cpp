// A compound's figures are of the project alone: every field of every
// unit's results for a compound is the same after a load, after a summary
// over every compound and after the Update of another compound; and a
// report that calculates every compound leaves the Update's results as they
// were. Offscreen, through the main window's menus and Update button, on
// the plants laid in the window and the example plants brought in by their
// three sheets.
#include "reportwindowfixture.h"
#include "support/windowtest.h"

#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/resultrec.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using Results = decltype(Calc::unitresults);

struct ShippedPlant {
    const char* folder; // a fixture folder; none: an example brought in by its sheets
    const char* name;
};

class CompoundState : public ReportWindowFixture {
protected:
    // The plant loaded afresh: the set by File > Load project, an example by
    // the three imports.
    void bringin(const ShippedPlant& plant) {
        if (plant.folder) {
            loadset(plant.folder, plant.name);
        } else {
            headless.messages.answers = {platform::Answer::No};
            clickmenu("mnufile", "cmdnew");
            importfacility(plant.name);
        }
        headless.messages.answers = {};
    }
    // The entries of the compound list.
    int compoundcount() const {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
        return list ? list->count() : 0;
    }
    // Compound i chosen in the compound list, and Update.
    void updatewith(int i) {
        choose(std::string(trimright(session->project.compounds[static_cast<std::size_t>(i)].name)));
        ASSERT_EQ(session->calc.compoundindex, i);
        update();
    }
    // Every field of every unit's results (units 0 to the last) that differs,
    // with both values; empty when none does.
    std::string differences(const Results& was, const Results& now) const {
        std::string out;
        for (int u = 0; u <= session->project.unitcount; ++u)
            for (const ResultSlot& s : resultslots()) {
                const double a = slotvalue(was[static_cast<std::size_t>(u)], s.slot);
                const double b = slotvalue(now[static_cast<std::size_t>(u)], s.slot);
                if (!(a == b))
                    out += "unit " + std::to_string(u) + " " + std::string(s.name) + ": " + std::to_string(a) +
                           " became " + std::to_string(b) + "\n";
            }
        for (int u = 0; u <= session->project.unitcount; ++u)
            if (was[static_cast<std::size_t>(u)].divslots != now[static_cast<std::size_t>(u)].divslots)
                out += "unit " + std::to_string(u) + " divslots\n";
        return out;
    }
    // View > "All selected compound options" > `item`, clicked as a hand
    // does: the menu, its submenu, the item.
    void clickcompoundoption(const char* item) {
        QMenuBar* bar = window->menuBar();
        QMenu* view = bar->findChild<QMenu*>(QStringLiteral("mnuview"));
        ASSERT_TRUE(view);
        QMenu* options = nullptr;
        for (QMenu* m : view->findChildren<QMenu*>())
            if (m->title() == QStringLiteral("All selected compound options")) options = m;
        ASSERT_TRUE(options);
        QAction* a = options->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        // The pointer moves onto the title before the click, as a hand's
        // does: a click where the pointer did not rest (the last test left
        // it on a unit of the sheet) opened the menu, but not its submenu.
        const QPoint title = bar->actionGeometry(view->menuAction()).center();
        QTest::mouseMove(bar, title);
        QTest::mouseClick(bar, Qt::LeftButton, {}, title);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        const QPoint entry = view->actionGeometry(options->menuAction()).center();
        QTest::mouseMove(view, entry);
        QTest::mouseClick(view, Qt::LeftButton, {}, entry);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(a).center());
        QApplication::processEvents();
    }
};

const ShippedPlant shippedplants[] = {{"refinery-plant", "refinery"}, {"pharma-plant", "pharma"},
                                       {"town-plant", "town"},         {nullptr, "process"},
                                       {nullptr, "municipal"},         {nullptr, "farm"}};

// The refinery's exit held a partition value of 0.0035907 after the overall
// summary where the Update gave 0.00357784: the summary's calculation of a
// compound worked the units' properties out from the oil of the unit
// records before its oil routing ran, the Update's after it. Each compound
// of each plant: its Update after a fresh load is the reference; the
// summary leaves the shown compound's results, and each compound's Update
// after the summary and after the Update of the compound before it gives
// them, field by field.
TEST_F(CompoundState, ACompoundsResultsAreTheSameWhateverRanBefore) {
    for (const ShippedPlant& plant : shippedplants) {
        SCOPED_TRACE(plant.name);
        bringin(plant);
        const int count = compoundcount();
        ASSERT_GE(count, 2);
        std::map<int, Results> alone;
        for (int i = 1; i <= count; ++i) {
            bringin(plant);
            updatewith(i);
            ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete) << i << ": " << session->calc.stopnote;
            alone[i] = session->calc.unitresults;
        }

        bringin(plant);
        const int shown = count; // the compound the last choice left selected
        updatewith(shown);
        clickmenu("mnuview", "cmdoverall");
        EXPECT_TRUE(resultsfresh(session->project, session->calc));
        EXPECT_EQ(differences(alone[shown], session->calc.unitresults), "") << "after the summary";
        for (int i = 1; i <= count; ++i) {
            SCOPED_TRACE("compound " + std::to_string(i));
            updatewith(i);
            EXPECT_EQ(differences(alone[i], session->calc.unitresults), "");
        }
    }
}

// "compound at each unit" calculates every compound in turn: it left the
// last compound's results in place of the Update's.
TEST_F(CompoundState, CompoundAtEachUnitLeavesTheUpdatesResults) {
    for (const ShippedPlant& plant : {shippedplants[0], shippedplants[3]}) {
        SCOPED_TRACE(plant.name);
        bringin(plant);
        updatewith(1);
        ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
        const Results updated = session->calc.unitresults;
        const compoundrec compound = session->calc.curcompound;
        clickcompoundoption("cmdallunitsum");
        const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.starts_with("TOTALS FOR ALL UNITS"); }),
                  lines.end());
        EXPECT_EQ(differences(updated, session->calc.unitresults), "");
        EXPECT_EQ(session->calc.compoundindex, 1);
        EXPECT_TRUE(session->calc.curcompound == compound);
        EXPECT_TRUE(session->calc.resultsof(compound));
        EXPECT_TRUE(resultsfresh(session->project, session->calc));
    }
}

} // namespace
} // namespace tarven::app
