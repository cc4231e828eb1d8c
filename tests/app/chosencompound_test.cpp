// Every report names the compound chosen in the main window and shows that
// compound's own figures, whatever came before it: another compound's
// Update, a report that calculates every compound in turn, or an Update that
// stopped. Each report of the View menu and of the unit pop-up, the database
// scans among them, is reached as a user reaches it (the real menus, the
// pop-up's buttons, offscreen) on the town and refinery plants, and what it
// shows (its lines, the boxes of the balance diagram) must be what it shows
// right after the chosen compound's own Update; afterwards the main window's
// compound label and the hover readout name the compound chosen.
#include "viewmenu.h"
#include "support/reportlines.h"
#include "support/windowtest.h"

#include "core/textutil.h"
#include "engine/driver.h"
#include "reports/unitbalance/ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

struct Plant {
    const char* folder;
    const char* name;
    const char* first;  // the compound calculated first
    const char* chosen; // the compound chosen after it
    int unit;           // the unit whose pop-up the user opens
    bool stops;         // vent design mode 2 stops every compound
};

const Plant plants[] = {
    {"town-plant", "town", "chloroform", "ethylbenzene", 2, false}, // the secondary clarifier
    {"refinery-plant", "refinery", "hexane", "phenol", 3, true},    // the lift station
};

// The reports that calculate every compound in turn (of the project, or of
// the compound database through a project slot).
const char* const everycompound[] = {"cmdoverall",         "cmdemissumII", "cmdemissum3",    "cmdsumm4",
                                     "cmdspecial3",        "cmdaceasu",    "cmdallcmpdload", "cmdallunitsum",
                                     "cmdcompoundsatunit", "cmdtreatment", "cmdyyyemis",     "cmdscanlist"};

// What a report showed: its lines or, for the balance diagram, the texts of
// its boxes and then the lines of its "Material balance".
using Shown = std::vector<std::string>;

// The first line where two reports part, for the failure message.
std::string parting(const Shown& a, const Shown& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x != y) return "line " + std::to_string(i + 1) + ":\n  shown:    " + x + "\n  expected: " + y;
    }
    return {};
}

// The states a report is reached in, each from a fresh load.
enum class State {
    Own,       // the chosen compound's own Update: the reference
    Chosen,    // the compound chosen after another was calculated
    AfterAll,  // its own Update, then a report that calculates every compound
    Stopped,   // vent design mode 2: every compound stops; chosen after another stopped
    OwnStop,   // vent design mode 2, the chosen compound's own Update: the reference of Stopped
};

class ChosenCompound : public ViewMenuFixture {
protected:
    void SetUp() override {
        ViewMenuFixture::SetUp();
        if (HasFatalFailure()) return;
        headless.clock.fixed = platform::DateTime{2026, 3, 4, 5, 6, 7};
        opensbalancediagram();
        std::ofstream(css) << "6\n";
    }

    // The plant loaded afresh by File > Load project (its files copied
    // once, so that the project label, which names their time, stays the
    // same), the readout on "fraction air loss".
    void bringin(const Plant& p) {
        if (copied != p.name) {
            loadset(p.folder, p.name);
            copied = p.name;
        }
        // The edits of the state before let go: No to saving them.
        headless.messages.answers = {projectchanged(*session) ? platform::Answer::No : platform::Answer::Ok};
        headless.files.answers = {sets.file(std::string(p.name) + ".wwd")};
        clickitem("cmdload");
        headless.messages.answers = {};
        ASSERT_GT(session->project.unitcount, p.unit);
        clickitem("cmdfraair");
    }

    // The compound `name` chosen in the list, and Update when `calculate`.
    void pick(const char* name, bool calculate) {
        choose(name);
        ASSERT_EQ(trimright(session->calc.curcompound.name), name);
        if (calculate) update();
    }

    // The pop-up of the plant's unit opened (which makes it the active
    // unit) and closed.
    void selectunit(const Plant& p) {
        QGroupBox* popup = popupof(p.unit);
        ASSERT_TRUE(popup);
        QTest::mouseClick(control<QPushButton>(popup, "Command13"), Qt::LeftButton);
    }

    // Report `name` reached as a user reaches it: a menu item after the
    // unit's pop-up was opened and closed; "View" of the pop-up; the
    // balance diagram (a click on the pop-up's empty part) and its
    // "Material balance".
    Shown run(const Plant& p, const std::string& name) {
        session->report.clear();
        headless.messages.shown.clear();
        Shown shown;
        if (name == "pop-up View") {
            shown = viewunitreport(p.unit);
        } else if (name == "balance diagram") {
            reports::ui::Form1* diagram = balancediagramof(p.unit);
            if (!diagram) {
                ADD_FAILURE() << "no diagram";
                return shown;
            }
            for (int i = 0; i < 11; ++i) shown.push_back(diagram->box(i)->text().toStdString());
            if (diagram->stopnote()->isVisible()) shown.push_back(diagram->stopnote()->text().toStdString());
            QTest::mouseClick(control<QPushButton>(diagram, "Command1"), Qt::LeftButton);
            for (const std::string& l : tarven::testing::shownlines(session->report, 2)) shown.push_back(l);
            diagram->close();
        } else {
            selectunit(p);
            clickreport(name);
            shown = tarven::testing::shownlines(session->report);
        }
        return shown;
    }

    std::string label() const {
        return std::string(trimright(control<QLabel>(window.get(), "Label3")->text().toStdString()));
    }
    std::string readout(const Plant& p) {
        QLabel* l = restonunit(p.unit);
        return l->isVisible() ? l->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() : std::string();
    }

    // After a report: the label, the readout and the compound for
    // evaluation name the compound chosen.
    void namesthechosen(const Plant& p, const std::string& what) {
        EXPECT_EQ(label(), p.chosen) << what;
        EXPECT_EQ(trimright(session->calc.curcompound.name), p.chosen) << what;
        const std::string shown = readout(p);
        EXPECT_NE(shown.find(p.chosen), std::string::npos) << what << ": " << shown;
    }

    // The plant reached in `state` from a fresh load; in AfterAll the
    // report that calculates every compound is the k-th of them (in
    // turn), and what it leaves is checked: the compound chosen, its
    // results and label, and the readout as before it.
    void reach(const Plant& p, State state, std::size_t k);
    // Every report in every state, against what it shows in the reference
    // state.
    void everyreport(const Plant& p);

    std::string copied;
};

void ChosenCompound::reach(const Plant& p, State state, std::size_t k) {
    bringin(p);
    if (state == State::Stopped || state == State::OwnStop) setdesignmode("2");
    switch (state) {
    case State::Own:
    case State::OwnStop: pick(p.chosen, true); break;
    case State::Chosen:
    case State::Stopped:
        pick(p.first, true);
        pick(p.chosen, false);
        break;
    case State::AfterAll: {
        pick(p.first, true);
        pick(p.chosen, true);
        const std::vector<float> figures = this->figures();
        const std::string before = readout(p);
        const std::string all = everycompound[k % std::size(everycompound)];
        run(p, all);
        SCOPED_TRACE(all);
        EXPECT_EQ(label(), p.chosen);
        EXPECT_EQ(trimright(session->calc.curcompound.name), p.chosen);
        EXPECT_TRUE(this->figures() == figures) << "the results are not the chosen compound's";
        EXPECT_TRUE(resultsfresh(session->project, session->calc));
        EXPECT_EQ(readout(p), before);
        break;
    }
    }
}

void ChosenCompound::everyreport(const Plant& p) {
    bringin(p);
    std::vector<std::string> reports = viewreports();
    ASSERT_GT(reports.size(), 40u);
    // With the pop-up's two and the database scan of the File menu.
    reports.insert(reports.begin(), {"pop-up View", "balance diagram", "cmdscan"});
    std::vector<std::pair<State, State>> states = {{State::Chosen, State::Own}, {State::AfterAll, State::Own}};
    if (p.stops) states.emplace_back(State::Stopped, State::OwnStop);
    const auto names = [](const Shown& s, const char* compound) {
        return std::any_of(s.begin(), s.end(),
                           [&](const std::string& l) { return l.find(compound) != std::string::npos; });
    };
    for (std::size_t k = 0; k < reports.size(); ++k) {
        const std::string& name = reports[k];
        SCOPED_TRACE(name);
        std::map<State, Shown> expected;
        for (const auto& [state, own] : states) {
            SCOPED_TRACE("state " + std::to_string(static_cast<int>(state)));
            if (!expected.count(own)) {
                reach(p, own, k);
                expected[own] = run(p, name);
                // A report that names the compound calculated first names
                // the one chosen as well (a report of every compound names
                // both).
                EXPECT_FALSE(names(expected[own], p.first) && !names(expected[own], p.chosen))
                    << tarven::testing::joined(expected[own]);
            }
            reach(p, state, k);
            const Shown shown = run(p, name);
            EXPECT_TRUE(shown == expected[own]) << parting(shown, expected[own]);
            namesthechosen(p, name);
        }
    }
}

// The town plant, chloroform calculated, ethylbenzene chosen: the pop-up's
// View of the secondary clarifier showed chloroform's load into the unit
// and solids fraction with ethylbenzene's properties (an emission of
// 5.153e-06 g/s where ethylbenzene's own is 8.713e-06); after "compound
// summary at one unit" the label read 2-butanone and the results were
// chloroform's; after "All compound fr from treatment" the label read
// "water" (the database's last record).
TEST_F(ChosenCompound, EveryReportOfTheTownPlantShowsTheChosenCompoundsOwnFigures) { everyreport(plants[0]); }

// The refinery, phenol chosen: after "compound summary at one unit" from the
// lift station's pop-up the label read 2-butanone and the readout hexane's
// results; after "compound property report" "a compound unit
// concentrations" was headed 2-butanone with phenol's figures. With vent
// design mode 2 every compound stops: the listings then told hexane's stop
// under phenol's name.
TEST_F(ChosenCompound, EveryReportOfTheRefineryShowsTheChosenCompoundsOwnFigures) { everyreport(plants[1]); }

// One share, one name, one figure, at collection units too. The readout's
// and the balance diagram's "fe unit" showed a collection unit's model share
// (what its water gives off to its gas: 0.02441 at the town's junction box,
// whose fe air is 0.13413; 0.13271 at its lift station, 0.10996; 0.97635 of
// hexane at the refinery's lift station, 0.65776), "compound summary at one
// unit" showed what the water gives off under "Air fe" (0.00635 of
// 2-butanone at the town's covered primary clarifier, whose fe air is
// 1.3e-10; 0.53078 of toluene at the chemical plant's covered aeration
// basin, which emits 1e-12 g/s) and "all compound emissions at selected
// unit" the emission over the water's load alone under "FE." (1.28462 at
// the refinery's lift station). Now each unit's share emitted is "fe air"
// with one figure in the readout (the pointer resting on the unit), the
// diagram (from the unit's pop-up), the all-unit report and both reports
// at the selected unit (from the View menu after the unit's pop-up): its
// emission over all that enters it, worked out here from the unit's loads:
// its wastes and what arrives in its water, the line air its upstream
// lines carry in (their gas down the line at its mole fraction) and what
// vent links bring. What the water gives off to the unit's gas, where that
// gas takes it on, is named for that in the readout and the diagram, with
// one figure: the water's load less what it carries on, over its load, at
// a collection unit.
TEST_F(ChosenCompound, EachShareHasOneNameAndOneFigureWherever) {
    struct Case {
        Plant plant;
        double feair;   // the all-unit report's figure before
        double givenoff; // what the water gives off to the unit's gas
        bool summarised; // "compound summary at one unit" shows a figure (no "*")
    };
    const Case cases[] = {
        {{"town-plant", "town", "ethylbenzene", "chloroform", 7, false}, 0.13413, 0.02441, false}, // junction box
        {{"town-plant", "town", "ethylbenzene", "chloroform", 8, false}, 0.10996, 0.13271, true},  // lift station
        {{"town-plant", "town", "chloroform", "2-butanone", 4, false}, 1.3e-10, 0.00635, true},     // primary clarifier
        {{"refinery-plant", "refinery", "phenol", "hexane", 3, false}, 0.65776, 0.97635, true},    // lift station
        {{"chem-plant", "chem", "methanol", "toluene", 1, false}, 2.109e-8, 0.53078, true},        // aeration basin
    };
    for (const Case& k : cases) {
        const Plant& p = k.plant;
        SCOPED_TRACE(std::string(p.name) + " unit " + std::to_string(p.unit) + ", " + p.chosen);
        bringin(p);
        pick(p.chosen, true);
        const Project& project = session->project;
        const resultrec& r = session->calc.unitresults[static_cast<std::size_t>(p.unit)];
        const int type = project.units[static_cast<std::size_t>(p.unit)].type;

        // What enters the unit, from its loads and its neighbours'.
        const double MW = session->calc.curcompound.mw;
        double entering = static_cast<double>(r.cwaste) + r.cup + r.vup;
        if (type > 16) entering = static_cast<double>(r.cwaste) + r.cup + r.unittrans;
        for (int j = 1; j <= project.unitcount; ++j) {
            const unitrec& up = project.units[static_cast<std::size_t>(j)];
            const resultrec& q = session->calc.unitresults[static_cast<std::size_t>(j)];
            if (j != p.unit && up.endunit == p.unit && up.type < 16 && type < 16 && q.gmout > 0)
                entering += static_cast<double>(q.gmout) * q.yout * MW;
        }
        ASSERT_GT(entering, 0);
        const double share = r.e / entering;
        EXPECT_NEAR(share, k.feair, 5e-6 + 1e-3 * k.feair);
        const double given = type < 16 ? 1 - static_cast<double>(r.cout) / r.cin : r.feunit;
        EXPECT_NEAR(given, k.givenoff, 5e-6);

        // The word after `key` in `text`.
        const auto after = [](const std::string& text, const std::string& key) {
            const std::size_t at = text.find(key);
            if (at == std::string::npos) return std::string();
            const std::size_t from = at + key.size();
            return text.substr(from, text.find_first_of(" \n", from) - from);
        };
        const std::string shown = readout(p);
        const std::string inreadout = after(shown, "fe air ");
        const std::string givenreadout = after(shown, "fraction given off to the unit's gas ");
        EXPECT_EQ(shown.find("fe unit"), std::string::npos) << shown;

        // The columns of the row of the compound: from `from` on, the
        // `n`-th (from 0) of the blank-separated texts.
        const auto cell = [&](const Shown& lines, std::size_t begin, const std::string& start, std::size_t from,
                              std::size_t n) {
            for (std::size_t i = begin; i < lines.size(); ++i) {
                if (!lines[i].starts_with(start)) continue;
                std::istringstream columns(lines[i].substr(std::min(from, lines[i].size())));
                std::string c;
                for (std::size_t m = 0; m <= n && columns >> c; ++m) {}
                return c;
            }
            return std::string();
        };
        const Shown all = run(p, "cmdspecial3");
        std::size_t page = all.size();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].starts_with("SUMMARY FOR EMISSIONS AT UNIT " + std::to_string(p.unit) + "  ")) page = i;
        ASSERT_LT(page, all.size());
        // conc in, fe air, fe bio, conc out, emissions.
        const std::string inallunit = cell(all, page, std::string(p.chosen) + " ", 44, 1);

        const Shown summary = run(p, "cmdcompoundsatunit");
        ASSERT_GT(summary.size(), 5u);
        EXPECT_NE(summary[4].find(" fe air "), std::string::npos) << summary[4];
        const std::size_t fecolumn = summary[4].find(" fe air");
        const std::string insummary = cell(summary, 6, std::string(p.chosen) + " ", fecolumn, 0);

        const Shown emissions = run(p, "cmdaceasu");
        ASSERT_GT(emissions.size(), 3u);
        EXPECT_NE(emissions[3].find(" fe air "), std::string::npos) << emissions[3];
        EXPECT_EQ(emissions[3].find("FE."), std::string::npos) << emissions[3];
        // loading, fe air, FBIO, EMISS.
        const std::size_t name = emissions[3].find("Name");
        std::string inemissions;
        for (const std::string& l : emissions)
            if (l.size() > name && l.substr(name).starts_with(std::string(p.chosen) + " "))
                inemissions = cell(Shown{l}, 0, l.substr(0, 1), 39, 1);

        const Shown boxes = run(p, "balance diagram");
        ASSERT_GT(boxes.size(), 9u);
        const std::string indiagram = after(boxes[9], "fe air = ");
        const std::string givendiagram = after(boxes[9], "fraction given off to the unit's gas = ");
        EXPECT_EQ(boxes[9].find("fe unit"), std::string::npos) << boxes[9];

        SCOPED_TRACE("readout " + inreadout + ", all-unit " + inallunit + ", summary " + insummary + ", emissions " +
                     inemissions + ", diagram " + indiagram);
        ASSERT_FALSE(inreadout.empty()) << shown;
        EXPECT_NEAR(std::stod(inreadout), share, 5e-6 + 1e-3 * share);
        EXPECT_EQ(inallunit, inreadout);
        EXPECT_EQ(insummary, k.summarised ? inreadout : "*");
        EXPECT_EQ(inemissions, inreadout);
        EXPECT_EQ(indiagram, inreadout);
        ASSERT_FALSE(givenreadout.empty()) << shown;
        EXPECT_NEAR(std::stod(givenreadout), given, 5e-6);
        EXPECT_EQ(givendiagram, givenreadout);
    }
}

} // namespace
} // namespace tarven::app
