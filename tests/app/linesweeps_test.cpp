// A vent link between two manholes of one line: the gas it brings joins the
// headspace it enters and goes on with that air down or up the line, back
// to the link's start, so that most of the line air goes round again. The
// sweeps of the collection lines settle what goes round in as many sweeps
// whatever the air the link leads round. Before, each sweep closed only a
// small share of what was left: the chem plant's link MH-P4 -> MH-P5 took
// 62 sweeps at 5,000 cm3/s, 406 at 50,000, 1,396 at 200,000, and from
// 1,000,000 on the lines did not settle in 2000 sweeps ("The loads of the
// collection lines did not settle in 2000 sweeps ..."); a link MH-P1 ->
// MH-P2 of 5,000,000 cm3/s alike.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"

#include "engine/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace linesweeps {

// The most sweeps any system pass of a case takes, for every link flow: a
// measured 80 (a link MH-P5 -> MH-P4 of 50,000 cm3/s; the plant without a
// link takes 25).
constexpr int kMostSweeps = 90;

// The most system passes any compound of a case makes, the set ones
// included: a measured 105 (toluene with a link MH-P4 -> MH-P5 of
// 1,000,000 cm3/s: 93 steps after the set passes on the plant's own loop of
// links, while the units on its water recycle work on loads a few parts in
// ten million from what reaches them; most compounds take 5 to 13). Before,
// methanethiol with the link MH-P5 -> MH-P4 of 1,000,000 cm3/s ran the set
// passes to their limit of 200 after the recycle's gap had closed to none.
constexpr int kMostPasses = 120;

constexpr int kCompounds = 5;

struct Case {
    int from, to;     // the link's start and end unit in the chem plant
    const char* flow; // its design flow, cm3/s
};

// The chem plant's sheets in `folder` with a vent link from `from` to `to`
// of design flow `flow` added as the last unit (26).
constexpr int kLink = 26;
void sheetsof(const Case& k, const std::string& folder) {
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "chem-plant/chem";
    for (const char* ext : {".cmp", ".was"}) std::filesystem::copy_file(from + ext, folder + "chem" + ext);
    std::vector<std::string> f(31, "0");
    f[29] = "400";
    f[30] = "500";
    std::ofstream(folder + "chem.unt", std::ios::binary)
        << readFile(from + ".unt") + ventlinkline(f, kLink, k.from, k.to, k.flow) + "\r\n";
}

// Two loads the same within the rounding of single precision.
void expectsame(double a, double b, const std::string& what) {
    EXPECT_LE(std::fabs(a - b), 4 * 1.2e-7 * std::max(std::fabs(a), std::fabs(b))) << what << ": " << a << " " << b;
}

// The case through "auto[chem]" and the saved set calculated as Update
// does: no note and no compound stopped, each compound's link carrying its
// gas flow at its mole fraction, all of it taken in by the unit it ends at,
// and every batch line closing. What goes round is carried in single
// precision: each link's end unit takes in what it carries within the
// rounding of that load, which the batch line carries too where the link
// carries many times what enters (13 times at 5,000,000 cm3/s). The most
// sweeps of any pass, and the most passes of a compound.
struct Most {
    int sweeps = 0, passes = 0;
};
Most runcase(const Case& k) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof(k, sheets);
    FacilityRun run("chem", sheets);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.file("auto.err"), "");
    Most most;
    // Each compound's link load as a share of what enters the facility.
    std::vector<double> round;
    updateeverycompound(run.work + "chem.wwd", kCompounds, [&](Session& s) {
        most.sweeps = std::max(most.sweeps, s.calc.mostlinesweeps);
        most.passes = std::max(most.passes, s.calc.passesmade);
        const double MW = s.calc.curcompound.mw;
        const resultrec& link = s.calc.unitresults[kLink];
        const double carried = static_cast<double>(link.gmvent) * link.yvent * MW;
        EXPECT_GT(link.gmvent, 0.0f);
        expectsame(link.vup, carried, "what the link carries");
        // What the links ending at the unit carry, each its gas flow at its
        // mole fraction: what the unit took in.
        double brought = 0;
        for (int l = 1; l <= s.project.unitcount; ++l) {
            const unitrec& u = s.project.units[static_cast<std::size_t>(l)];
            const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(l)];
            if (u.type == 16 && u.endunit == k.to && l != k.to) brought += static_cast<double>(r.gmvent) * r.yvent * MW;
        }
        expectsame(s.calc.unitresults[static_cast<std::size_t>(k.to)].vup, brought, "what the end unit took in");
        round.push_back(carried / systeminput(s.project, s.calc));
    });
    const BatchFile batch = batchfile(run.file("auto[chem].out"));
    EXPECT_EQ(batch.lines.size(), static_cast<std::size_t>(kCompounds));
    for (std::size_t c = 0; c < batch.lines.size() && c < round.size(); ++c)
        expectlinesclose(BatchFile{{batch.lines[c]}, {}}, batchdigits + 4 * 1.2e-7 * round[c]);
    return most;
}

// The chem plant with a link MH-P4 -> MH-P5 (a line's end unit from its
// start) at 5,000 to 5,000,000 cm3/s, the same link the other way, and a
// link MH-P1 -> MH-P2 higher up the same sewer: each closes, and the
// sweeps stay within the same bound at every flow, the passes too. Under the sanitizers
// (TARVEN_THIN_TABLES set) every third case runs.
TEST(LineSweeps, ALinkBetweenManholesOfOneLineSettlesInSweepsThatDoNotGrowWithItsAir) {
    const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
    const Case cases[] = {
        {2, 18, "5000"},  {2, 18, "50000"},   {2, 18, "200000"}, {2, 18, "1000000"}, {2, 18, "5000000"},
        {18, 2, "50000"}, {18, 2, "1000000"}, {18, 2, "5000000"}, {9, 15, "5000"}, {9, 15, "5000000"},
    };
    int k = 0;
    for (const Case& c : cases) {
        if (thin && k++ % 3 != 0) continue;
        SCOPED_TRACE("a link of " + std::string(c.flow) + " cm3/s from unit " + std::to_string(c.from) +
                     " to unit " + std::to_string(c.to));
        const Most most = runcase(c);
        EXPECT_GT(most.sweeps, 0);
        EXPECT_LE(most.sweeps, kMostSweeps);
        EXPECT_LE(most.passes, kMostPasses);
    }
}

} // namespace linesweeps
} // namespace
} // namespace tarven::testing
