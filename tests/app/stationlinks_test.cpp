// Vent links at lift stations laid as users lay them (facilities/
// station-links), run as a user runs them: the sheets through "auto[name]",
// the saved set through "A$", the refinery's set loaded and calculated as
// Update does.
#include "plantsheets.h"

#include "support/batchfile.h"
#include "support/tempdir.h"

#include "collection/ventnetwork.h"
#include "engine/driver.h"
#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr int station = 6;

// The files of a work folder besides the three sheets of `name`.
std::set<std::string> writtenbesides(const std::string& work, const std::string& name) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
        const std::string file = entry.path().filename().string();
        if (file != name + ".unt" && file != name + ".cmp" && file != name + ".was") out.insert(file);
    }
    return out;
}

// The process example with a vent link (unit 11) that brings 1000 cm3/s
// from manhole 2 into the lift station, whose line ends at the oil-water
// separator, which takes no air from it; the station without an opening,
// then with the 45.6 cm2 of the drain hubs; and the link laid from the
// aerated basin (unit 8), bringing its vent gas. The station lets out by
// its vent what reaches it and no line or onward link takes (the air its
// pump displaces comes in and goes out by it), as its model books it; the
// link draws its air from the end of manhole 2's line, which the station's
// headspace feeds (manhole 2 has no opening and nothing else feeds it, but
// it is no dead end). The air flows balance, every compound calculates,
// each batch line closes by its own sums and every table of every
// collection unit's report closes; the set the run saved, calculated again
// by "A$", exits 0 with nothing in auto.err. Before, every compound
// stopped: "The air at unit 6 (lift station) has no way out: its line ends
// at unit 7 (oil-water separato), which takes no air from it, and the unit
// has no opening" (with the opening: "the flow at its opening is set"),
// with the advice to give that unit an opening.
TEST(StationLinks, ALinkIntoALiftStationWhoseLineTakesNoAirHasItsWayOut) {
    const struct {
        const char* opening;
        const char* start;
    } cases[] = {{"0", "5"}, {"45.6", "5"}, {"0", "8"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("opening ") + k.opening + ", link from unit " + k.start);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith("station-links", "process", sheets, {{7, 14, k.opening}, {12, 3, k.start}});
        FacilityRun run("process", sheets);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        EXPECT_EQ(run.file("auto.err"), "");
        const BatchFile batch = batchfile(run.file("auto[process].out"));
        EXPECT_EQ(batch.lines.size(), 7u);
        expectlinesclose(batch, batchdigits);
        Session& s = *run.s;
        ASSERT_EQ(s.project.units[11].type, 16);
        ASSERT_EQ(s.project.units[11].endunit, station);
        eachcompound(s, [&s](reports::ReportContext& c) {
            expectcollectiontablesclose(s, c);
            EXPECT_TRUE(stationventbalances(s.project, s.calc, station));
            EXPECT_EQ(s.calc.ventrec[station].residual, 0.0f);
        });

        const std::string out = d.folder("out");
        run.rerun({}, "A$" + run.work + "process.wwd|" + out);
        EXPECT_EQ(run.status, 0) << run.file("auto.err");
        EXPECT_EQ(run.file("auto.err"), "");
    }
}

// The refinery's vent link 12 (from the lift station, unit 3) laid to end
// at vent link 13, which takes its gas from the station too; the same link
// starting at the steam stripper (unit 6); and ending at the station it
// starts at. The sheets are refused whole, before anything is calculated,
// written or saved, naming the link, its field and why: a link takes gas at
// its end only from the link it starts at, and gas sent back into the unit
// it comes from would go round. Before, hexane (0.474 %), phenol and
// 2-butanone stopped naming no unit, the link from the stripper lost 94.1 %
// of 2-butanone, and the link back into the station stopped every compound
// at unit 3. The refinery's set loaded with the same link and calculated as
// Update does is refused by the same check, once, in a box titled "Critical
// Error in Design", and so is the saved set calculated by "A$".
TEST(StationLinks, AVentLinkNoBalanceCanFollowIsRefusedWholeNamingIt) {
    const std::string intolink =
        "Unit 12 (vent LS to API sep) ends at unit 13 (vent LS to EQ tank), a vent link that takes its gas from unit "
        "3 (lift station), not from it: where will its gas go?";
    const std::string round = "Unit 12 (vent LS to API sep) ends at unit 3 (lift station), the unit it takes its gas "
                              "from: the gas would go round and never leave: where will its gas go?";
    const struct Case {
        const char* name;
        std::vector<SheetEdit> edits;
        int start, end;
        std::string field, why;
    } cases[] = {
        {"into link 13", {}, 3, 13, "4 (endunit) value 13", intolink},
        {"from the stripper into link 13", {{13, 3, "6"}}, 6, 13, "4 (endunit) value 13", intolink},
        {"back into the station", {{13, 4, "3"}}, 3, 3, "4 (endunit) value 3", round},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith("station-links", "hand", sheets, c.edits);
        FacilityRun run("hand", sheets);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.file("auto.err"),
                  run.work + "hand.unt line 13: unit 12 (type 16): field " + c.field + ": " + c.why +
                      "\r\nNothing of the sheets was taken: no result file was written and no project was saved.\r\n");
        EXPECT_EQ(writtenbesides(run.work, "hand"), (std::set<std::string>{"DIRTVRN", "auto.err"}));

        // The refinery's own set, its link laid so, loaded and calculated.
        LaidPlant plant("refinery-plant", "refinery");
        ASSERT_TRUE(plant.load());
        Session& s = plant.s;
        unitrec& link = s.project.units[12];
        ASSERT_EQ(link.type, 16);
        link.startunit = static_cast<std::int16_t>(c.start);
        link.endunit = static_cast<std::int16_t>(c.end);
        const long said = plant.run.errors.lines();
        plant.update(1);
        EXPECT_NE(s.calc.resultstate, Calc::Results::Complete);
        // One box (a line of the batch errors here), the design check's.
        EXPECT_EQ(plant.run.errors.lines(), said + 1);
        // Its end lies on the API separator's start, where Reconnect puts it.
        EXPECT_EQ(networkproblem(s.project),
                  c.why + " Please reconnect the units named. To put the end of unit 12 (vent LS to API sep) back on "
                          "unit 5 (API separator), whose start it lies on, choose Units > \"Reconnect units\".");
        for (int u = 1; u <= s.project.unitcount; ++u) EXPECT_EQ(s.calc.unitresults[static_cast<std::size_t>(u)].e, 0) << u;

        ASSERT_TRUE(saveproject(s, plant.run.work + "linked"));
        const std::string out = plant.run.d.folder("out");
        plant.run.rerun({}, "A$" + plant.run.work + "linked.wwd|" + out);
        EXPECT_EQ(plant.run.status, 1);
        EXPECT_NE(plant.run.file("auto.err").find(c.why), std::string::npos) << plant.run.file("auto.err");
        EXPECT_TRUE(std::filesystem::is_empty(out));
    }
}

} // namespace
} // namespace tarven::testing
