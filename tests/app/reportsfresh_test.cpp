// The figures of an Update are fresh while the project is unchanged: a
// report that calculates (the detailed unit calculations, which run every
// unit's model again, and the database scans, which calculate compounds of
// the database in the project's place) leaves the project and the results
// as the Update left them, and the listings opened after it show no note
// that the project changed. A command that stores estimates in the project
// compounds (Waste > "Automatic property estimation", View > "compound
// property report") says which values of which compounds it stored, and the
// figures shown after it say they are of the compounds as they were until
// Update. Offscreen, through the main window's menus and Update button.
#include "reportwindowfixture.h"
#include "support/windowtest.h"

#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/driver.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

constexpr const char* staleline = "These figures are of the last Update, not of the project as it stands";

class FreshReports : public ReportWindowFixture {
protected:
    // The lines of the listing `item` of the View menu, clicked there.
    std::vector<std::string> listing(const char* item) {
        clickmenu("mnuview", item);
        return tarven::testing::shownlines(session->report, 1);
    }
    static bool holds(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string words;
        for (const std::string& l : lines) words += std::string(trimends(l)) + " ";
        return words;
    }
    std::string readout(int unit) { return restonunit(unit)->text().toStdString(); }
};

// Each report that calculates, after an Update of each plant: the detailed
// unit calculations left the lift station's vent flow of its own model run
// in the project (and the condenser's parameters in the pharma plant's), so
// every listing after it said that the project changed; the database scans
// left the results of a database compound, not marked as the project's, and
// the compound chosen for Update moved to the scan's working entry. The
// emission factors scan starts from project compound 1's Update; after it
// the compound chosen, its figures and its label are as before it.
TEST_F(FreshReports, AReportThatCalculatesLeavesTheUpdatesFiguresFresh) {
    struct Plant {
        const char* folder;
        const char* set;
    };
    for (const Plant& plant : {Plant{"refinery-plant", "refinery"}, Plant{"pharma-plant", "pharma"}}) {
        loadset(plant.folder, plant.set);
        for (const char* report : {"cmddetcalc", "cmdyyyemis", "cmdtreatment"}) {
            SCOPED_TRACE(std::string(plant.set) + " " + report);
            choose(std::string(trimright(session->project.compounds[2].name)));
            update();
            ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
            const std::vector<std::uint8_t> project = projectimage(session->project);
            if (std::string(report) == "cmddetcalc") {
                const std::vector<std::string> details = listing(report);
                ASSERT_TRUE(holds(details, "DETAILED CALCULATIONS at Unit")) << joined(details);
            } else {
                control<QAction>(window.get(), report)->trigger();
            }
            EXPECT_TRUE(isprojectimage(session->project, project));
            EXPECT_TRUE(resultsfresh(session->project, session->calc));
            EXPECT_EQ(session->calc.compoundindex, 2);
            EXPECT_TRUE(session->calc.resultsof(session->project.compounds[2]));
            const std::vector<float> shown = figures();
            for (const char* item : {"cmdvents2", "cmdunitwaterflow", "cmdwloss"}) {
                const std::vector<std::string> lines = listing(item);
                EXPECT_FALSE(holds(lines, staleline)) << item << ": " << joined(lines);
            }
            // A fresh Update gives the figures the listings show.
            update();
            EXPECT_EQ(figures(), shown);
        }
    }
}

// The pop-up's "View" on a unit runs its model again to explain it: the
// results it gave stayed in place of the Update's (the separator's and the
// tank's gas content yvent 0 became 2.46E-07 and 1.58E-06, the loads moved
// in their last digits), so what was shown after it depended on which unit
// was viewed last.
TEST_F(FreshReports, AUnitsReportLeavesTheUpdatesResults) {
    loadset("refinery-plant", "refinery");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    const auto updated = session->calc.unitresults;
    const std::vector<std::uint8_t> project = projectimage(session->project);
    for (int unit : {3, 5, 6, 7, 8, 10}) {
        SCOPED_TRACE(unit);
        const std::vector<std::string> report = viewunitreport(unit);
        ASSERT_TRUE(holds(report, "DETAILED CALCULATIONS at Unit")) << joined(report);
        EXPECT_TRUE(session->calc.unitresults == updated);
        EXPECT_TRUE(isprojectimage(session->project, project));
        EXPECT_TRUE(resultsfresh(session->project, session->calc));
    }
}

// The pharma plant: the estimation stores what aniline's and methanol's
// records lack; the box names each value, and until Update the figures are
// said to be of the compounds as they were.
TEST_F(FreshReports, AutomaticPropertyEstimationSaysWhatItStored) {
    loadset("pharma-plant", "pharma");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    const auto before = session->project.compounds;
    headless.messages.shown.clear();
    clickmenu("mnuwaste", "cmdfix");
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_TRUE(headless.messages.shown[0].text.starts_with("TARVEN will attempt to estimate missing compound"));
    const std::string said = headless.messages.shown[1].text;
    EXPECT_TRUE(said.starts_with("Automatic property estimation stored these estimates in the project compounds:"))
        << said;
    EXPECT_NE(said.find("Update calculates them anew."), std::string::npos) << said;
    // Every compound whose record changed has a line that names each value
    // that changed, with what the record holds now.
    struct Field {
        float compoundrec::*value;
        const char* words;
    };
    const Field fields[] = {{&compoundrec::hl, "Henry's law constant "}, {&compoundrec::dl, "diffusivity in water "},
                            {&compoundrec::dv, "diffusivity in air "},   {&compoundrec::vp25, "vapor pressure at 25 C "},
                            {&compoundrec::mw, "molecular weight "},     {&compoundrec::logkow, "log10 octanol-water"},
                            {&compoundrec::solubility, "solubility in water "}};
    int changed = 0;
    for (int i = 1; i <= 4; ++i) {
        const compoundrec& was = before[static_cast<std::size_t>(i)];
        const compoundrec& now = session->project.compounds[static_cast<std::size_t>(i)];
        const std::string name = trimmedName(now);
        const std::size_t line = said.find("\n" + name + ": ");
        if (was == now) {
            EXPECT_EQ(line, std::string::npos) << name << ": " << said;
            continue;
        }
        ++changed;
        ASSERT_NE(line, std::string::npos) << name << ": " << said;
        const std::string text = said.substr(line + 1, said.find('\n', line + 1) - line - 1);
        for (const Field& f : fields) {
            if (was.*f.value == now.*f.value) {
                EXPECT_EQ(text.find(f.words), std::string::npos) << text;
            } else {
                const std::string words = std::string(f.words);
                EXPECT_NE(text.find(words.back() == ' ' ? words + fmtnum(now.*f.value) : words), std::string::npos)
                    << text;
            }
        }
    }
    EXPECT_GE(changed, 1) << said;
    tarven::testing::grabWindow(window.get(), "estimation-stored");

    // The results are of the compounds as they were: the listings and the
    // readout say so until Update.
    EXPECT_FALSE(resultsfresh(session->project, session->calc));
    EXPECT_TRUE(holds(listing("cmdvents2"), staleline));
    control<QAction>(window.get(), "cmdfraair")->trigger();
    EXPECT_NE(readout(6).find("not calculated yet"), std::string::npos) << readout(6);
    update();
    EXPECT_FALSE(holds(listing("cmdvents2"), staleline));
    EXPECT_NE(readout(6).find("fe air"), std::string::npos) << readout(6);

    // Nothing left to estimate: the second run says it stored nothing.
    headless.messages.shown.clear();
    clickmenu("mnuwaste", "cmdfix");
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(headless.messages.shown[1].text,
              "Automatic property estimation stored nothing: no project compound lacked a property it estimates.");
    EXPECT_TRUE(resultsfresh(session->project, session->calc));
}

// The refinery: the compound property report completes 2-butanone's record
// (its fraction emitted then moved from .98045 to .96938 without a word);
// the report ends with what it stored, and the listings after it say the
// figures are of the compounds as they were until Update.
TEST_F(FreshReports, TheCompoundPropertyReportSaysWhatItStored) {
    loadset("refinery-plant", "refinery");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    const auto before = session->project.compounds;
    const std::vector<std::string> report = listing("cmdautocomp");
    const std::string words = joined(report);
    const std::size_t stored =
        words.find("The compound property report stored these estimates in the project compounds: ");
    ASSERT_NE(stored, std::string::npos) << words;
    EXPECT_NE(words.find("The figures of the last Update are of the compounds as they were: Update calculates them "
                         "anew."),
              std::string::npos);
    int changed = 0;
    for (int i = 1; i <= 3; ++i) {
        const compoundrec& now = session->project.compounds[static_cast<std::size_t>(i)];
        const bool named = words.find(" " + trimmedName(now) + ": ", stored) != std::string::npos;
        EXPECT_EQ(named, !(before[static_cast<std::size_t>(i)] == now)) << trimmedName(now) << ": " << words;
        if (named) ++changed;
    }
    EXPECT_GE(changed, 1);
    EXPECT_NE(words.find(" 2-butanone: ", stored), std::string::npos) << words;
    EXPECT_TRUE(holds(listing("cmdvents2"), staleline));
    update();
    EXPECT_FALSE(holds(listing("cmdvents2"), staleline));
}

} // namespace
} // namespace tarven::app
