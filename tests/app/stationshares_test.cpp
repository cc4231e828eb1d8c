// The process plant with a vent link (unit 11) from manhole 2 to the covered
// lift station (unit 6): the station's two detailed reports (View "Detailed
// unit calculations" and the unit's own report) say what its fractions
// divide and where all that enters it goes, the vent's share of what its
// water brings being what its vent lets out: the whole emission (it said
// "fraction emitted through the vent 0.").
#include "facilityrun.h"

#include "support/reportlines.h"

#include "core/textutil.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/unitdetails.h"
#include "reports/summaries/wastelistings.h"
#include "reports/unitbalance/unitbalance.h"
#include "app/calcrecords.h"
#include "reports/unitbalance/unitdetail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int linkedstation = 6;

// The process example run from its sheets with the fixture's unit sheet.
struct LinkedStation {
    FacilityRun run{"process"};
    LinkedStation() {
        std::filesystem::copy_file(
            std::string(TARVEN_FACILITY_FIXTURES) + "collection-lines/process-link-into-lift-station.unt",
            run.work + "process.unt", std::filesystem::copy_options::overwrite_existing);
        run.rerun();
    }
};

// The plant calculated, and the reports' context over it.
class StationShares : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(plant.run.status, 0) << plant.run.file("auto.err"); }
    LinkedStation plant;
    Session& s = *plant.run.s;
    reports::RecordingReportHost host{s};
    reports::EngineSums sums{s.compoundsums};
    reports::ReportContext c{s, host, sums};
};

// The value of the result line `caption` of the lines from `from` on.
double resultvalue(const std::vector<std::string>& lines, std::vector<std::string>::const_iterator from,
                   const std::string& caption) {
    const auto at = std::find_if(from, lines.end(), [&](const std::string& l) {
        return l.size() > 44 && std::string(trimends(l.substr(0, 44))) == caption;
    });
    if (at == lines.end()) {
        ADD_FAILURE() << "no line " << caption;
        return -1;
    }
    return leadingnumber(trimends(at->substr(44)));
}

// The note after the result lines, its wrapped lines joined, and the shares
// it gives after "goes:" (each "share (load g/s)").
struct Note {
    std::string text;
    std::vector<double> shares, loads;
};
Note noteafter(const std::vector<std::string>& lines, std::vector<std::string>::const_iterator from) {
    Note n;
    auto at = std::find_if(from, lines.end(), [](const std::string& l) { return l.starts_with("The fractions above"); });
    if (at == lines.end()) return n;
    n.text = *at;
    for (++at; at != lines.end() && at->starts_with("  "); ++at) n.text += " " + std::string(trimends(*at));
    const std::size_t goes = n.text.find("goes: ");
    if (goes == std::string::npos) return n;
    static const std::regex part(R"(([0-9.]+(e[-+][0-9]+)?) \(([0-9.]+(e[-+][0-9]+)?) g/s\))");
    const std::string rest = n.text.substr(goes);
    for (std::sregex_iterator i(rest.begin(), rest.end(), part), end; i != end; ++i) {
        n.shares.push_back(std::stod((*i)[1]));
        n.loads.push_back(std::stod((*i)[3]));
    }
    return n;
}

// Both reports' lines of the station, from its heading on.
void expectstationlines(const std::vector<std::string>& lines, std::vector<std::string>::const_iterator from,
                        double emission) {
    const double load = resultvalue(lines, from, "load entering the unit, g/s");
    const double vent = resultvalue(lines, from, "fraction emitted through the vent");
    const double givenoff = resultvalue(lines, from, "fraction given off to the unit's gas");
    const double shown = resultvalue(lines, from, "emission, g/s");
    // The calculation's emission, which the vent lets out whole.
    EXPECT_NEAR(shown, emission, 5e-5 * emission);
    EXPECT_NEAR(vent, shown / load, 5e-5);
    EXPECT_GT(givenoff, 0.1);
    const Note note = noteafter(lines, from);
    ASSERT_FALSE(note.text.empty());
    EXPECT_NE(note.text.find("The fractions above are shares of the " + std::string(trimends(fmtnum(load))) +
                             " g/s that enter the unit in its water"),
              std::string::npos)
        << note.text;
    EXPECT_NE(note.text.find("through the vent"), std::string::npos) << note.text;
    // Emitted, on in the water and back up the line to manhole 2: they add
    // up to 1, each its load over all that enters.
    ASSERT_EQ(note.shares.size(), 3u) << note.text;
    double sum = 0, whole = 0;
    for (std::size_t k = 0; k < note.shares.size(); ++k) {
        sum += note.shares[k];
        whole += note.loads[k];
    }
    EXPECT_NEAR(sum, 1.0, 5e-5) << note.text;
    for (std::size_t k = 0; k < note.shares.size(); ++k)
        EXPECT_NEAR(note.shares[k], note.loads[k] / whole, 1e-4) << note.text;
    EXPECT_NEAR(note.loads[0], shown, 5e-5 * shown) << note.text;
    EXPECT_NE(note.text.find("on with the line air to other collection units"), std::string::npos) << note.text;
}

TEST_F(StationShares, TheLiftStationsDetailedReportsSayWhereItsEmissionLeaves) {
    const double emission = s.calc.unitresults[linkedstation].e;
    ASSERT_GT(emission, 0.01);

    reports::detailedunitcalcs(c, [](Session&, const reports::InputListingRequest&) {});
    std::vector<std::string> lines = shownlines(s.report);
    auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("DETAILED CALCULATIONS at Unit 6 ");
    });
    ASSERT_NE(heading, lines.end());
    {
        SCOPED_TRACE("detailed unit calculations");
        expectstationlines(lines, heading, emission);
    }
    // Manhole 2's note: what comes up the line leaves by the link.
    const auto m2 = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("DETAILED CALCULATIONS at Unit 5 ");
    });
    ASSERT_NE(m2, lines.end());
    const auto all = std::find_if(m2, lines.end(), [](const std::string& l) { return l.starts_with("All the compound"); });
    ASSERT_NE(all, lines.end());
    EXPECT_LT(all, heading);

    s.window.selectedunit = linkedstation;
    reports::unitdetailreport(c);
    lines = shownlines(s.report);
    heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("DETAILED CALCULATIONS at Unit 6 ");
    });
    ASSERT_NE(heading, lines.end());
    SCOPED_TRACE("the unit's report");
    expectstationlines(lines, heading, emission);
}

// The unit material balance's page of losses by path: the covered
// station's losses carry the captions of an open unit's paths; a line under
// them says they leave through its vent.
TEST_F(StationShares, TheMaterialBalanceSaysTheCoveredStationsLossesLeaveThroughItsVent) {
    app::CalcBalanceRecords records(s);
    reports::unitmaterialbalance(c, records);
    const std::vector<std::string> lines = shownlines(s.report);
    const std::string note =
        "  The lift station is covered: what it loses from its surface and headspace leaves through its vent.";
    const auto at = std::find(lines.begin(), lines.end(), note);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), note), 1);
    // The station's own row follows, with its emission: the two losses above.
    ASSERT_LT(at + 1, lines.end());
    EXPECT_TRUE(at[1].starts_with(" 6: 15 ")) << at[1];
    // The gas link 11 brings joins its headspace and leaves with the air its
    // vent lets out: the surface's path is the last.
    EXPECT_TRUE(at[-1].starts_with("Loss from open unit surface ")) << at[-1];
}

// The vent pattern report's second table: the station's row and the line
// under it together give all the air it takes in and lets out, which
// balance: the 12 L/s its pumping displaces (its water flow, 12 L/s) taken in
// at its vent and let out there, the 1 L/s link 11 brings and the 1 L/s that
// goes back up the line to the link; so do the link's. The air the rows give
// with the atmosphere adds up to the totals.
TEST_F(StationShares, TheVentPatternRowsOfTheStationAndItsLinkBalance) {
    reports::ventpatterns(c);
    const std::vector<std::string> lines = shownlines(s.report);
    struct Air {
        double in = 0, out = 0, fromunits = 0, tounits = 0;
        bool exchanges = false;
    };
    std::map<int, Air> air;
    double totalin = 0, totalout = 0, saidin = -1, saidout = -1;
    bool second = false;
    int last = 0;
    for (const std::string& l : lines) {
        if (l.starts_with("No. ") && l.find("open or") != std::string::npos) second = true;
        if (!second || l.size() < 75) {
            if (l.starts_with(" total in L/s")) saidin = leadingnumber(trimends(l.substr(14)));
            if (l.starts_with(" total out L/s")) saidout = leadingnumber(trimends(l.substr(15)));
            continue;
        }
        const double in = leadingnumber(trimends(l.substr(64, 10))), out = leadingnumber(trimends(l.substr(74)));
        if (std::string(trimends(l.substr(0, 54))) == "with other units") {
            air[last].fromunits = in;
            air[last].tounits = out;
            air[last].exchanges = true;
            continue;
        }
        const std::string state(trimends(l.substr(54, 10)));
        if (state != "open" && state != "sealed") continue;
        last = static_cast<int>(leadingnumber(trimends(l.substr(0, 4))));
        air[last].in = in;
        air[last].out = out;
        totalin += in;
        totalout += out;
    }
    EXPECT_NEAR(saidin, totalin, 1e-4);
    EXPECT_NEAR(saidout, totalout, 1e-4);
    ASSERT_EQ(air.count(linkedstation), 1u);
    ASSERT_EQ(air.count(11), 1u);
    for (int u : {linkedstation, 11}) {
        SCOPED_TRACE(u);
        const Air& a = air.at(u);
        EXPECT_TRUE(a.exchanges);
        EXPECT_NEAR(a.in + a.fromunits, a.out + a.tounits, 1e-4);
    }
    const Air& st = air.at(linkedstation);
    EXPECT_NEAR(st.in, 12, 1e-3);
    EXPECT_NEAR(st.out, 12, 1e-3);
    EXPECT_NEAR(st.fromunits, 1, 1e-3);
    EXPECT_NEAR(st.tounits, 1, 1e-3);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.starts_with("A unit's row gives the air it takes in"); }),
              lines.end());
}

} // namespace
} // namespace tarven::testing
