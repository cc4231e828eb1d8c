// Vent links laid as users lay them (facilities/vent-links), run as a user
// runs them: the sheets through "auto[name]" and facility_summary, the saved
// set loaded and calculated as Update does. What a link carries reaches the
// unit it ends at, whatever lies between; a link into the head of a line
// whose opening's flow is set lets its air out at that opening.
#include "plantsheets.h"
#include "ventpattern.h"

#include "support/sheetedits.h"
#include "support/tempdir.h"

#include "collection/ventnetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace linkdelivery {

std::size_t at(int u) { return static_cast<std::size_t>(u); }

// What the vent links that end at unit `end` carry to it (g/s), as their
// records hold it.
double carriedto(const Session& s, int end) {
    double carried = 0;
    for (int l = 1; l <= s.project.unitcount; ++l) {
        const unitrec& u = s.project.units[at(l)];
        if (u.type != 16 || u.endunit != end) continue;
        const resultrec& r = s.calc.unitresults[at(l)];
        carried += static_cast<double>(r.gmvent) * r.yvent * s.calc.curcompound.mw;
    }
    return carried;
}

// The process example with a vent link (unit 11) from manhole 2, the unit
// whose line ends at the lift station, to the aerated basin (unit 8), as the
// user gave it; led instead to the separator (7) or the clarifier (9), at
// 500 and 5000 cm3/s, with and without openings of 45.6 cm2 at manhole 2.
// The link draws its gas from the station's headspace up manhole 2's line,
// and that gas is known only once the lines are swept after the units'
// models: the units it ends at take it in in a pass of their own. Every run
// closes on every path, and each unit the link ends at takes in what the
// link carries. Before, every compound stopped: "the vent links that end at
// unit 8 (aerated basin), this one among them, carry 0.001273426 g/s to it,
// of which it took in 0 g/s, 100 % less than they carry".
TEST(LinkDelivery, ALinkFromTheManholeAboveTheLiftStationDeliversWhatItCarries) {
    const struct {
        const char* end;
        const char* flow;
        const char* opening;
    } cases[] = {{"8", "500", "0"},   {"8", "5000", "45.6"}, {"7", "500", "0"},      {"7", "5000", "45.6"},
                 {"9", "500", "45.6"}, {"9", "5000", "0"},   {"8", "5000", "0"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("to unit ") + k.end + " at " + k.flow + " cm3/s, opening " + k.opening);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith("vent-links", "process", sheets, {{12, 4, k.end}, {12, 14, k.flow}, {6, 14, k.opening}});
        FacilityRun run("process", sheets);
        expectclosed(run, "process", sheets, 7);
        const int end = std::stoi(k.end);
        updateeverycompound(run.work + "process.wwd", 7, [end](const Session& s) {
            const double carried = carriedto(s, end);
            EXPECT_GT(carried, 0);
            EXPECT_NEAR(s.calc.unitresults[at(end)].vup, carried, 1e-6 * carried);
        });
    }
}

// A covered tank's gas led back by a link (unit 5) of 500 cm3/s into the
// closed first manhole of its sewer, which takes the 12 L/s of waste and
// has openings of 45.6 cm2: its opening's flow is set to the air that water
// displaces and its line carries that flow, so the air the link brings
// leaves at the opening, as a lift station's vent lets out what reaches it.
// The same at 50,000 cm3/s, with the manhole's entrance sealed, and the
// link into manhole 2, which takes no waste. Every run closes on every path;
// at manhole 1 the opening takes in the displaced air less what the link
// brings, and the node holds no residual. Before, every compound stopped in
// the air-flow network: "The air at unit 1 (manhole 1) has no way out: its
// line carries only the air set for it, and the flow at its opening is
// set", residual 500 cm3/s.
TEST(LinkDelivery, ALinkIntoALineHeadWhoseOpeningIsSetLetsItsAirOutThere) {
    const struct {
        const char* end;
        const char* flow;
        const char* sealed;
    } cases[] = {{"1", "500", "0"}, {"1", "50000", "0"}, {"1", "500", "1"}, {"2", "500", "0"}, {"2", "50000", "0"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("into unit ") + k.end + " at " + k.flow + " cm3/s, entrance sealed " + k.sealed);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith("vent-links", "tank", sheets, {{6, 4, k.end}, {6, 14, k.flow}, {2, 18, k.sealed}});
        FacilityRun run("tank", sheets);
        expectclosed(run, "tank", sheets, 4);
        const bool head = std::string(k.end) == "1";
        const double brought = std::stod(k.flow);
        // 12 L/s of water displace 12,000 cm3/s of air, which a manhole
        // sealed at its entrance, the head of its line, draws in at none.
        const double displaced = std::string(k.sealed) == "1" ? 0 : 12000;
        updateeverycompound(run.work + "tank.wwd", 4, [head, brought, displaced](const Session& s) {
            EXPECT_EQ(s.calc.ventrec[1].residual, 0.0f);
            // The link brings what the tank gives out, at most its set flow.
            const double carried = s.project.units[5].uvent;
            EXPECT_GT(carried, 0.0);
            EXPECT_LE(carried, brought * (1 + 1e-6));
            if (!head) return;
            EXPECT_TRUE(headventbalances(s.project, s.calc, 1));
            // The link's air is at the manhole's temperature.
            EXPECT_NEAR(s.calc.ventrec[1].targetflow, displaced - carried, 1e-4 * brought);
            EXPECT_NEAR(s.project.units[1].uvent, displaced, 0.01);
        });
    }
}

// The pharma plant with manhole MH-1 closed to the air and the steam
// stripper's vapour led by a vent link (unit 15) into it, the link's flow
// 0 (it takes all the column gives out), 900,000 cm3/s (above the column's
// some 842,000) and 500,000 (below it: a column hands its link all of its
// vapour, whatever the link's flow). The column (95 C feed, steam to feed
// 0.08 at 0 psig, 14.7 psia, 0.04 m3 of gas per m3) boils with
// lam = 1150 - 180.07 Btu/lb and heats its 7 L/s of feed by
// qh = 1.8 x 5 / lam: v = 0.08 - qh of vapour per feed, 7000 v / 18 mol/s,
// with 0.04 x 0.007 / (8.3552 / 273) mol/s of gas and the compound it
// strips, at 100 C (22,400 cm3/mol at 273 K). The link brings all of it:
// every run ends as the plant without the link does (aniline's note),
// every compound's batch line closes, every node of the vent pattern
// listing balances, and what the column strips is what the link carries,
// calculated as Update does and as the reports over every compound do
// (whose air flows, kept from the compound before, counted its vapour: the
// node of MH-1 was 3.88 L/s off for methanol). Before, the water routing
// ran the column before it had water, which wiped the vapour the link kept
// from the run before, so the air flows never counted it: every compound
// stopped at the link, naming another flow to set for each ("it brings
// 8.42e+05 cm3/s ... balanced on the 9e+05 cm3/s"), and none of them
// helped.
TEST(LinkDelivery, AStripperLinkIntoAClosedManholeBringsAllTheColumnGivesOut) {
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets2";
    const std::string units = editedsheet(readFile(from + ".unt"), {{3, 17, "0"}});
    auto sheets = [&](const std::string& folder, const std::string& link) {
        std::ofstream(folder + "pharmasheets2.unt", std::ios::binary) << units << link;
        for (const char* ext : {".cmp", ".was"})
            std::ofstream(folder + "pharmasheets2" + ext, std::ios::binary) << readFile(from + ext);
    };
    TempDir plaind;
    sheets(plaind.folder("sheets"), "");
    const FacilityRun plain("pharmasheets2", plaind.folder("sheets"));

    constexpr int stripper = 4, link = 15;
    const double lam = 1150 - 180.07, v = 0.08 - 1.8 * 5 / lam;
    const double steamandgas = 7000 * v / 18 + 0.04 * 0.007 / (8.3552 / 273); // mol/s
    for (const char* flow : {"0", "900000", "500000"}) {
        SCOPED_TRACE(std::string("link at ") + flow + " cm3/s");
        TempDir d;
        sheets(d.folder("sheets"), ventlinkline({}, link, stripper, 2, flow) + "\r\n");
        FacilityRun run("pharmasheets2", d.folder("sheets"));
        EXPECT_EQ(run.status, plain.status);
        EXPECT_EQ(run.file("auto.err"), plain.file("auto.err"));
        const BatchFile batch = batchfile(run.file("auto[pharmasheets2].out"));
        EXPECT_EQ(batch.lines.size(), 4u);
        expectlinesclose(batch);
        // Each compound calculated as Update does, and in turn as the
        // reports over every compound do (keeping the air flows of the
        // compound before where they fit), its vent pattern listed.
        Session& s = *run.s;
        auto check = [&](reports::ReportContext& c) {
            SCOPED_TRACE(s.calc.curcompound.name);
            EXPECT_EQ(s.calc.stopnote, "");
            EXPECT_EQ(unbalancednodes(s, c), std::vector<std::string>{});
            const double MW = s.calc.curcompound.mw;
            const resultrec& column = s.calc.unitresults[at(stripper)];
            const double stripped = column.fe * column.cin; // the share it removes of what reaches it
            const double vapour = 22400 * (steamandgas + stripped / MW) * (100 + 273.0) / 273.0; // cm3/s
            EXPECT_NEAR(s.project.units[at(link)].uvent, vapour, 1e-5 * vapour);
            EXPECT_NEAR(s.calc.unitresults[at(link)].vup, stripped, 1e-5 * stripped + 1e-12);
            EXPECT_EQ(column.e, 0);
        };
        reports::RecordingReportHost host(s);
        StoredSums sums;
        reports::ReportContext c{s, host, sums};
        for (int compound = 1; compound <= 4; ++compound) {
            updatewith(s, compound);
            check(c);
        }
        eachcompound(s, check);
    }
}

} // namespace linkdelivery
} // namespace
} // namespace tarven::testing
