// A recycle is routed to its steady state: the refinery plant with its
// solids diversion made a water diversion that sends a share of the
// clarifier's water back upstream calculates every compound, whatever the
// share, and its figures close by sums made here; the water and the loads
// round the recycle are those worked out by hand for the loop. The saved set
// loaded and calculated as Update does gives the same.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/tabtext.h"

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

// The refinery's units sheet with the diversion (unit 11) sending `share`
// of the clarifier's (unit 8) water to unit `to`.
std::string recyclesheet(int to, const std::string& share) {
    const std::string sheet =
        readFile(std::string(TARVEN_FACILITY_FIXTURES) + "collection-lines/refinery-water-diversion-recycle-0.9.unt");
    std::string out;
    for (const std::string& line : crlflines(sheet)) {
        std::vector<std::string> f = tabfields(line);
        if (f.size() > 12 && f[0] == "11") {
            EXPECT_EQ(f[1], "47");
            EXPECT_EQ(f[13], "0.9");
            f[3] = std::to_string(to);
            f[13] = share;
        }
        std::string joined;
        for (std::size_t i = 0; i < f.size(); ++i) joined += (i ? "\t" : "") + f[i];
        out += joined + "\r\n";
    }
    return out;
}

// The refinery's sheets in a folder of `d` with that units sheet; the folder.
std::string recyclesheets(TempDir& d, int to, const std::string& share) {
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".cmp", ".was"})
        fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/hand" + ext, sheets + "hand" + ext);
    d.write("sheets/hand.unt", recyclesheet(to, share));
    return sheets;
}

struct Case {
    int to;            // where the diversion's water goes back to
    const char* share; // the fraction of the clarifier's water it takes
    double f;
};

// Back to the lift station (a round through the force main, the API
// separator, the steam stripper, the tank and the clarifier), and back to
// the tank (a round without the stripper, whose steam adds 1.7 % to the
// water that passes it: sent back with 0.99 the round's water would grow
// each time round and has no steady state).
const Case cases[] = {
    {3, "0.5", 0.5}, {3, "0.8", 0.8}, {3, "0.9", 0.9}, {7, "0.9", 0.9}, {7, "0.99", 0.99}, {7, "0.999", 0.999},
};

std::size_t at(int u) { return static_cast<std::size_t>(u); }

// The loop as worked out by hand, on the results of the compound last
// calculated: the water that reaches the tank (unit 7) from the stripper is
// W, and of what reaches the clarifier the diversion takes f, so the tank
// carries W / (1 - f) and the diversion f W / (1 - f); no water is left
// held in the diversion; and the load arriving where the diversion returns
// is what comes from above plus what the diversion brings back.
void checkloop(const Session& s, const Case& k) {
    const Project& p = s.project;
    const Calc& c = s.calc;
    if (k.to == 7) {
        // The fraction as the unit record holds it, a single.
        const double f = static_cast<float>(k.f);
        const double w = p.units[at(6)].wflow;
        EXPECT_NEAR(p.units[at(7)].wflow, w / (1 - f), 2e-6 * w / (1 - f));
        EXPECT_NEAR(p.units[at(11)].wflow, f * w / (1 - f), 2e-6 * w / (1 - f));
        EXPECT_NEAR(p.units[at(8)].wflow, w, 2e-6 * w);
    }
    EXPECT_LT(c.unroutedwater, 1e-9);
    const resultrec& back = c.unitresults[at(11)];
    double above = c.unitresults[at(k.to)].cvent;
    for (int u : k.to == 7 ? std::vector<int>{6} : std::vector<int>{1, 2}) above += c.unitresults[at(u)].cout;
    const double arriving = c.unitresults[at(k.to)].cin;
    EXPECT_NEAR(arriving, above + back.cout, 1e-6 * arriving) << "unit " << k.to;
}

TEST(Recycles, ARecycleOfAnyShareWithASteadyStateIsCalculatedAndCloses) {
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("to unit ") + std::to_string(k.to) + ", share " + k.share);
        TempDir d;
        FacilityRun run("hand", recyclesheets(d, k.to, k.share));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.file("auto.err"), "");
        const BatchFile batch = batchfile(run.file("auto[hand].out"));
        ASSERT_EQ(batch.lines.size(), 3u) << run.file("auto[hand].out");
        for (const BatchLine& line : batch.lines) {
            ASSERT_FALSE(line.stopped) << line.text;
            const double leaving = line.emitted + line.removed + line.remaining + line.control + line.exits;
            EXPECT_NEAR(leaving, line.entering, 1e-6 * line.entering) << line.text;
        }

        // The saved set, loaded and calculated as Update does.
        updateeverycompound(run.work + "hand.wwd", 3, [&k](const Session& s) { checkloop(s, k); });
    }
}

// Sent back to the lift station with 0.99, the water passes the steam
// stripper, whose steam adds 1.74 % to it: 0.99 x 1.0174 = 1.0072 L come
// back of every litre sent round, and the water going round grows with
// every pass. Before, 200 routing passes left 51 L/s held in the diversion,
// the figures were those of the water cut off there, and auto.err advised
// raising the routing passes, which only holds more. Every compound stops,
// naming the diversion and the fraction below which the recycle settles
// (0.99 / 1.0072).
TEST(Recycles, ARecycleThatReturnsMoreWaterThanItSendsStopsEveryCompound) {
    TempDir d;
    FacilityRun run("hand", recyclesheets(d, 3, "0.99"));
    EXPECT_EQ(run.status, 1);
    const std::string err = run.file("auto.err");
    EXPECT_NE(err.find("stopped at unit 8 (clarifier): its flow diversion unit 11 (sludge to land) sends water round a "
                       "recycle that has no steady state: of every litre it sends round, 1.0072 L come back to it"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("lower the diversion's fraction (below 0.98291 here)"), std::string::npos) << err;
    EXPECT_EQ(err.find("Raise the routing passes"), std::string::npos) << err;
    const BatchFile batch = batchfile(run.file("auto[hand].out"));
    ASSERT_EQ(batch.lines.size(), 3u);
    for (const BatchLine& line : batch.lines) EXPECT_TRUE(line.stopped) << line.text;
}

} // namespace
} // namespace tarven::testing
