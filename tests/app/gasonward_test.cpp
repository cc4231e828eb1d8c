// A treatment unit whose vent link carries its gas on: its detailed reports
// name the share given off to its gas as what it is, say what the fractions
// divide and where the link's share goes, and give the figure the readout
// calls "fe air" under that name.
#include "facilityrun.h"
#include "unitreport.h"

#include "sheet/readoutwindow.h"
#include "support/reportlines.h"
#include "support/storedsums.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "platform/headless.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/unitdetails.h"
#include "reports/unitbalance/unitdetail.h"
#include "sheet/readout.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

bool startswith(const std::string& l, const std::string& p) { return l.rfind(p, 0) == 0; }

// The report's words run together, one blank between them.
std::string words(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        for (std::string w; in >> w;) out += w + " ";
    }
    return out;
}

// The value of the summary line whose caption (from column 4) is `caption`.
std::vector<double> resultvalues(const std::vector<std::string>& lines, const std::string& caption) {
    std::vector<double> out;
    for (const std::string& l : lines)
        if (l.size() > 44 && std::string(trimends(l.substr(0, 44))) == caption) out.push_back(leadingnumber(l.substr(44)));
    return out;
}

struct NoteFigures {
    double base = 0, given = 0, givenload = 0, enter = 0, carried = 0, carriedload = 0, fe = 0, emitted = 0;
};

// The figures of the note, read back from its words.
NoteFigures notefigures(const std::string& text, int link, const std::string& to) {
    const std::string num = R"(([-0-9.eE+]+))";
    const std::regex note("The fractions above are shares of the " + num + " g/s .*? Of them " + num + " \\(" + num +
                          " g/s\\) is the fraction given off to the unit's gas.*? All the compound that enters the "
                          "unit, " + num + " g/s .*?goes: " + num + " \\(" + num +
                          " g/s\\) to the air at the unit \\(the emission above, the readout's \"fe air\"\\).*? " +
                          num + " \\(" + num + " g/s\\) down vent link " + std::to_string(link) +
                          " \\([^)]*\\) on to " + std::regex_replace(to, std::regex(R"([()])"), R"(\$&)") +
                          "[ :,]");
    std::smatch m;
    NoteFigures f;
    if (!std::regex_search(text, m, note)) {
        ADD_FAILURE() << "no note of the gas: " << text;
        return f;
    }
    f.base = std::stod(m[1]);
    f.given = std::stod(m[2]);
    f.givenload = std::stod(m[3]);
    f.enter = std::stod(m[4]);
    f.fe = std::stod(m[5]);
    f.emitted = std::stod(m[6]);
    f.carried = std::stod(m[7]);
    f.carriedload = std::stod(m[8]);
    return f;
}

struct Case {
    const char* folder;
    const char* sheets;
    int compound;
    int unit;
    int link;
    int to;
    const char* tocalled;
};

// The town plant's covered primary clarifier (unit 8), which sends all its
// gas by link 13 to the odour control (unit 12): worked out apart, 7.77e-5
// of the 8.77e-4 g/s of chloroform that enter it, .0886; it emits nothing
// at the unit. The pharma plant's covered tank (unit 3) gives off 7000
// cm3/s of gas, of which link 13 carries 200 to the condenser (unit 10) and
// 6800 leave to the air at the tank.
const Case cases[] = {
    {"town-plant/", "town", 1, 8, 13, 12, "unit 12 (odour control)"},
    {"pharma-plant/", "pharmasheets", 3, 3, 13, 10, "unit 10 (vent condenser)"},
};

// Before, the clarifier's report printed "fraction emitted past the control
// device 0.08858" beside an emission of 1.6e-12 g/s, and the tank's
// "fraction emitted from the unit 0.029964" where the readout gives "fe
// unit 0.02911": the share that went down the link was in neither, and one
// name stood for two figures.
TEST(GasOnward, TheDetailedReportsSayWhereAUnitsVentLinkTakesItsGas) {
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sheets);
        FacilityRun run(k.sheets, std::string(TARVEN_FACILITY_FIXTURES) + k.folder);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        Session& s = *run.s;
        const std::vector<std::string> report = unitreport(s, k.compound, k.unit);
        ASSERT_EQ(s.calc.resultstate, Calc::Results::Complete);
        const std::string text = words(report);

        // One figure, one name: the model's share is named as what it is.
        EXPECT_EQ(text.find("fraction emitted from the unit"), std::string::npos) << joined(report);
        EXPECT_EQ(text.find("fraction emitted past the control device"), std::string::npos) << joined(report);
        const std::vector<double> given = resultvalues(report, "fraction given off to the unit's gas");
        ASSERT_EQ(given.size(), 1u) << joined(report);

        const NoteFigures f = notefigures(text, k.link, k.tocalled);
        EXPECT_NEAR(f.given, given[0], 2e-4 * given[0]);
        // The shares add up: no gas arrives at either unit, so that what
        // the link carries and what is emitted at the unit are the gas
        // given off, each a share of what enters (all in its water).
        EXPECT_NEAR(f.base, f.enter, 2e-4 * f.enter);
        EXPECT_NEAR(f.carried + f.fe, f.given, 2e-4 * f.given);
        EXPECT_NEAR(f.carriedload + f.emitted, f.givenload, 2e-4 * f.givenload);
        EXPECT_NEAR(f.carried, f.carriedload / f.enter, 2e-4 * f.carried);
        EXPECT_NEAR(f.given, f.givenload / f.base, 2e-4 * f.given);
        // What the link carries on is what its end unit takes in.
        const double arrives = s.calc.unitresults[static_cast<std::size_t>(k.to)].unittrans;
        EXPECT_NEAR(f.carriedload, arrives, 2e-4 * arrives);

        // The readout over the unit gives the same figure the same name.
        sheet::testing::FixedWindow window;
        platform::RecordingCanvas canvas;
        sheet::ReadoutLabel label;
        s.window.hoverunit = static_cast<std::int16_t>(k.unit);
        s.window.displaymode = 7;
        const sheet::ReadoutLines l = sheet::readout(s, sheet::HitResult{}, 1, window, canvas, label);
        ASSERT_TRUE(startswith(l[3], "fe air ")) << l[3];
        EXPECT_NEAR(leadingnumber(l[3].substr(7)), f.fe, 0.000005 + 1e-4 * f.fe) << l[3];

        // The report of every unit's calculations says the same of the unit.
        reports::RecordingReportHost host(s);
        StoredSums stored;
        reports::ReportContext c{s, host, stored};
        s.report.reportcount = 0;
        reports::detailedunitcalcs(c, [](Session&, const reports::InputListingRequest&) {});
        const std::string all = words(shownlines(s.report));
        const std::size_t page = all.find("DETAILED CALCULATIONS at Unit " + std::to_string(k.unit) + " ");
        ASSERT_NE(page, std::string::npos);
        const NoteFigures again = notefigures(all.substr(page), k.link, k.tocalled);
        EXPECT_NEAR(again.given, f.given, 2e-4 * f.given);
        EXPECT_NEAR(again.carried, f.carried, 2e-4 * f.carried);
    }
}

// The figures against the plants' own sums: the clarifier's gas all goes
// down the link, .0886 of what enters (7.77e-5 of 8.77e-4 g/s of
// chloroform); the tank's link takes 200 of its 7000 cm3/s of gas, so that
// the fraction given off is 7000/6800 of the readout's fe air.
TEST(GasOnward, TheNoteGivesThePlantsOwnSums) {
    {
        FacilityRun run("town", std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/");
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        const NoteFigures f = notefigures(words(unitreport(*run.s, 1, 8)), 13, "unit 12 (odour control)");
        EXPECT_NEAR(f.enter, 8.77e-4, 0.005e-4);
        EXPECT_NEAR(f.carriedload, 7.77e-5, 0.005e-5);
        EXPECT_NEAR(f.carried, 0.0886, 0.00005);
        EXPECT_LT(f.fe, 1e-6);
    }
    FacilityRun run("pharmasheets", std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    for (int compound : {3, 4}) {
        SCOPED_TRACE(compound);
        const NoteFigures f = notefigures(words(unitreport(s, compound, 3)), 13, "unit 10 (vent condenser)");
        EXPECT_NEAR(f.given, f.fe * 7000 / 6800, 2e-4 * f.given);
        EXPECT_NEAR(f.carried, f.fe * 200 / 6800, 2e-4 * f.carried);
    }
}

} // namespace
} // namespace tarven::testing
