// Gas that goes round through a vent link in the plants as the user gives
// them: the refinery with its link 12 taking the steam stripper's vapour
// (unit 6) back to the API separator (unit 5) above it, and the pharma plant
// with its tank vent link led from the trickling filter back to the covered
// EQ tank. Run through "auto[NAME]", through facility_summary, and loaded
// and calculated as Update does, every compound gives figures that close by
// sums made here, and the load the link carries round is the loop's steady
// state worked out here from the shares of its two units.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"

#include "core/projectfiles.h"
#include "engine/facilitybalance.h"
#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

constexpr int separator = 5, stripper = 6, stripperlink = 12;

std::size_t at(int u) { return static_cast<std::size_t>(u); }

// The refinery's sheets in a folder of `d` with the units sheet of the
// stripper's link, the link's design flow (line 13, field 14) `flow`; the
// folder.
std::string stripperlinksheets(TempDir& d, const std::string& flow) {
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".cmp", ".was"})
        fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/hand" + ext, sheets + "hand" + ext);
    const std::string unt =
        readFile(std::string(TARVEN_FACILITY_FIXTURES) + "collection-lines/refinery-vent-link-12-from-stripper.unt");
    EXPECT_NE(unt.find("12\t16\t6\t5\t0\t0\t0\t0\t0\t0\tvent LS to API sep\t0\t0\t5000"), std::string::npos);
    d.write("sheets/hand.unt", editedsheet(unt, {{13, 14, flow}}));
    return sheets;
}

// The loop worked out by hand on the results of the compound last
// calculated: the separator passes on the share p of all it holds (what
// its water brings, W, and what the link brings back, x) to the stripper,
// which strips the share f of it into the link: x = f p (W + x), so
// x = f p W / (1 - f p).
void checkloop(const Session& s) {
    const resultrec& sep = s.calc.unitresults[at(separator)];
    const resultrec& strip = s.calc.unitresults[at(stripper)];
    const resultrec& link = s.calc.unitresults[at(stripperlink)];
    const double MW = s.calc.curcompound.mw;
    const double W = sep.cin, held = static_cast<double>(sep.cin) + sep.unittrans;
    ASSERT_GT(held, 0);
    const double p = sep.cout / held, f = strip.fe;
    const double x = f * p * W / (1 - f * p);
    EXPECT_NEAR(sep.unittrans, x, 1e-5 * x + 1e-12);
    EXPECT_NEAR(static_cast<double>(link.gmvent) * link.yvent * MW, x, 1e-5 * x + 1e-12);
    EXPECT_NEAR(strip.cin, sep.cout, 1e-6 * held);
}

TEST(GasLoopPlants, TheRefineryWithItsStrippersVapourLedBackUpTheTrainClosesOnEveryPath) {
    // The link's design flow as given, a small one, and none (it takes all).
    for (const char* flow : {"5000", "100", "0"}) {
        SCOPED_TRACE(std::string("design flow ") + flow);
        TempDir d;
        const std::string sheets = stripperlinksheets(d, flow);
        FacilityRun run("hand", sheets);
        const FacilitySummary summary = expectclosed(run, "hand", sheets, 3);
        ASSERT_EQ(summary.units.size(), 3u);

        // The parameter sweep of the stripper's steam (sw1.txt) on the saved
        // set: every case calculated without a stop.
        fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/sw1.txt", run.work + "sw1.txt");
        EXPECT_EQ(run.sweep("hand.wwd", "sw1.txt"), 0) << run.file("auto.err");

        // The saved set, loaded and calculated as Update does.
        updateeverycompound(run.work + "hand.wwd", 3, [&summary](const Session& s) {
            checkloop(s);
            // The summary's row of the separator shows what Update gives.
            const std::string name(trimright(s.calc.curcompound.name));
            const SummaryUnitRow& row = summary.units.at(name).at(separator);
            const resultrec& sep = s.calc.unitresults[at(separator)];
            const double in = static_cast<double>(sep.cin) + sep.unittrans;
            EXPECT_NEAR(row.in, in, 5e-4 * in) << row.line;
        });
    }
}

// Plants given as sheets with one vent link led elsewhere, through
// "auto[NAME]", facility_summary and their saved sets loaded and calculated
// as Update does:
// - the pharma plant's tank vent link (unit 13) led from the trickling filter
//   (unit 5) back to the covered EQ tank (unit 3), in the first form of its
//   sheets (unit 4 a packed air system). Before, dichloromethane stopped on
//   1.3e-6 of what enters and toluene on 3.4e-5, toluene twice in
//   facility_summary's auto.err;
// - the refinery with its link 13 led from the lift station into the steam
//   stripper (unit 6), whose vapour takes on the gas the link brings. Before,
//   the share that gas took grew with every pass (the stripper's model left
//   it for the next), phenol stopped at the stripper and 2-butanone's load at
//   the outfall came out below 0.
TEST(GasLoopPlants, PlantsWithAVentLinkLedBackOrIntoTheStripperCloseOnEveryPath) {
    const struct {
        const char* plant;
        const char* name;
        std::vector<SheetEdit> edits;
        int compounds;
    } cases[] = {
        {"pharma-plant", "pharmasheets", {{14, 3, "5"}, {14, 4, "3"}}, 4},
        {"refinery-plant", "hand", {{14, 4, "6"}}, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith(k.plant, k.name, sheets, k.edits);
        FacilityRun run(k.name, sheets);
        expectclosed(run, k.name, sheets, static_cast<std::size_t>(k.compounds));
        updateeverycompound(run.work + k.name + ".wwd", k.compounds);
    }
}

// A loop that passes on all it carries: link 12 takes the stripper's vapour
// to the clarifier (unit 8), whose model takes in no gas, so it leaves down
// the clarifier's own link 13 back to the stripper, whose vapour takes it on
// again, with the air that carries it: the air going round grows with every
// pass. Every compound stops, once, naming a link of the loop (the one
// whose air grows most: both grow by the gas of the stripper and the
// clarifier with every pass) and that air: hexane too, which never reaches
// the stripper, since the air goes round whatever it carries. (Hexane had
// figures: the air that brought the clarifier none of it vanished there.)
TEST(GasLoopPlants, AGasLoopThatPassesOnAllItCarriesStopsNamingTheLink) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".cmp", ".was"})
        fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/hand" + ext, sheets + "hand" + ext);
    d.write("sheets/hand.unt", editedsheet(readFile(std::string(TARVEN_FACILITY_FIXTURES) +
                                                    "collection-lines/refinery-vent-link-12-from-stripper.unt"),
                                           {{13, 4, "8"}, {14, 3, "8"}, {14, 4, "6"}}));
    FacilityRun run("hand", sheets);
    EXPECT_EQ(run.status, 1);
    const std::string stop = ": the air it carries goes round a loop of vent links that lets none of it out: every "
                             "unit of the loop passes on all the gas its links bring it, so that the air going round "
                             "grows by ";
    const std::string err = run.file("auto.err");
    const BatchFile batch = batchfile(run.file("auto[hand].out"));
    ASSERT_EQ(batch.lines.size(), 3u);
    for (const char* compound : {"hexane", "phenol", "2-butanone"}) {
        const std::string calculation = std::string("The calculation of ") + compound + " stopped at unit ";
        int named = 0;
        for (const std::string link : {"12 (vent LS to API sep)", "13 (vent LS to EQ tank)"})
            for (std::size_t at = err.find(calculation + link + stop); at != std::string::npos;
                 at = err.find(calculation + link + stop, at + 1))
                ++named;
        EXPECT_EQ(named, 1) << err;
        EXPECT_TRUE(batch.bycompound.at(compound).stopped);
    }
}

} // namespace
} // namespace tarven::testing
