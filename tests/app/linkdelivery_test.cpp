// Vent links laid as users lay them (facilities/vent-links), run as a user
// runs them: the sheets through "auto[name]" and facility_summary, the saved
// set loaded and calculated as Update does. What a link carries reaches the
// unit it ends at, whatever lies between; a link into the head of a line
// whose opening's flow is set lets its air out at that opening.
#include "plantsheets.h"

#include "support/sheetedits.h"
#include "support/tempdir.h"

#include "collection/ventnetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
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
// stripper's vapour led by a vent link (unit 15) into it, the link's flow set
// to 900,000 cm3/s, above what the column gives out: the air flows are
// balanced on that flow before the column has worked out its vapour, and
// no run of the flow steps brings the two together, so every compound
// stops naming the link, the gas it brings, the flow the air flows counted
// and the flow to set; no compound gets figures.
TEST(LinkDelivery, AStripperLinkSetAboveWhatTheColumnGivesOutStopsNamingIt) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets2";
    const std::string units = editedsheet(readFile(from + ".unt"), {{3, 17, "0"}});
    std::ofstream(sheets + "pharmasheets2.unt", std::ios::binary)
        << units << ventlinkline({}, 15, 4, 2, "900000") << "\r\n";
    for (const char* ext : {".cmp", ".was"})
        std::ofstream(sheets + "pharmasheets2" + ext, std::ios::binary) << readFile(from + ext);
    FacilityRun run("pharmasheets2", sheets);
    EXPECT_EQ(run.status, 1);
    const std::string errors = run.file("auto.err");
    static const std::regex stop(
        R"(The calculation of (\w+) stopped at unit 15 \(link 4 to 2\): it brings ([0-9.e+]+) cm3/s of the gas )"
        R"(unit 4 \(steam stripper\) gives out into unit 2 \(sewer manhole MH-1\), whose air flows were balanced )"
        R"(on the 9e\+05 cm3/s it was to bring\. No compound is calculated on these air flows; set the link's )"
        R"(flow to what that unit gives out \(0 takes all of it\) and calculate again\.)");
    std::vector<std::string> stopped;
    for (auto m = std::sregex_iterator(errors.begin(), errors.end(), stop); m != std::sregex_iterator(); ++m) {
        stopped.push_back((*m)[1]);
        // The column's vapour, less than the link was set to carry.
        const double brought = std::stod((*m)[2]);
        EXPECT_GT(brought, 0);
        EXPECT_LT(brought, 900000);
    }
    EXPECT_EQ(stopped, (std::vector<std::string>{"aniline", "methanol", "dichloromethane", "toluene"})) << errors;
    const BatchFile batch = batchfile(run.file("auto[pharmasheets2].out"));
    EXPECT_EQ(batch.lines.size(), 4u);
    for (const BatchLine& line : batch.lines) EXPECT_TRUE(line.stopped) << line.text;
}

} // namespace linkdelivery
} // namespace
} // namespace tarven::testing
