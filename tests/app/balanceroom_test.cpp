// The facility's balance check judges the two sides of a compound's balance
// by the rounding of the facility's own loads (what enters it and what
// leaves it), never by what vent links carry round inside it: a link that
// leads a line's air round may carry hundreds of times what enters, and a
// room grown by that would let a batch line stand that lost or made far
// more than the loads round to.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include "engine/facilitybalance.h"
#include "engine/sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace balanceroom {

// The kraft mill with its two vent links between MH-1
// and MH-2 (units 8 and 29) at 1,000,000 cm3/s each: they lead some 660
// times the 0.0641 g/s of chloroform (compound 6) that enter round the
// line.
std::string kraftwithmanholelinks(TempDir& d) {
    const std::string sheets = d.folder("sheets");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "kraft-mill/kraft";
    for (const char* ext : {".cmp", ".was"}) std::filesystem::copy_file(from + ext, sheets + "kraft" + ext);
    std::istringstream in(readFile(from + ".unt"));
    std::string out;
    bool first = true;
    for (std::string line; std::getline(in, line); first = false) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> f = tabfields(line);
        if (!first && f.size() >= 14 && (f[0] == "8" || f[0] == "29")) f[13] = "1000000";
        out += tabline(f) + "\r\n";
    }
    std::ofstream(sheets + "kraft.unt", std::ios::binary) << out;
    return sheets;
}

// MH-2, the unit whose own loads are the largest: what the links lead
// through it.
constexpr int kManhole = 5;
constexpr int kChloroform = 6;

// The honest run closes within the facility's own room, by the batch line's
// own sums too; the same run with MH-2 booking ten times that room more as
// emitted than its model gave (in every system pass) stops, naming MH-2
// (whose own balance, judged by the 38 g/s that pass it, misses too little
// to show) and the whole facility's balance. A room that adds two single
// steps of what the links carry (1e-5 g/s) let it stand.
TEST(BalanceRoom, ALargeLinkLoadRoundALineGivesTheFacilityCheckNoMoreRoom) {
    TempDir d;
    FacilityRun run("kraft", kraftwithmanholelinks(d));
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    expectlinesclose(batchfile(run.file("auto[kraft].out")));

    Session& s = *run.s;
    updatewith(s, kChloroform);
    ASSERT_EQ(s.calc.stopnote, "");
    const FacilitySides sides = facilitysides(s.project, s.calc);
    const double room = balanceTolerance * sides.entering + balancefloor(s.project);
    EXPECT_NEAR(sides.leaving, sides.entering, room);
    double carried = 0;
    for (const LinkDelivery& link : linkdeliveries(s.project, s.calc)) carried += std::fabs(link.carried);
    const double unitscale = unitbalancescale(balanceofunit(s.project, s.calc, kManhole));
    // What the layout shows: links that carry hundreds of times what
    // enters, through MH-2, whose own room lies far above the miss below,
    // as does a room grown by what the links carry.
    const double miss = 10 * room;
    ASSERT_GT(carried, 500 * sides.entering);
    ASSERT_GT(balanceTolerance * unitscale, 10 * miss);
    ASSERT_GT(2 * static_cast<double>(std::numeric_limits<float>::epsilon()) * carried, 4 * miss);

    const Steps own = s.road.steps;
    s.road.steps.gaslinks = [own, miss](Engine& e) {
        own.gaslinks(e);
        e.calc.unitresults[kManhole].e += static_cast<float>(miss);
    };
    updatewith(s, kChloroform);
    const std::string stop = s.calc.stopnote;
    EXPECT_EQ(stop.rfind("The calculation of chloroform stopped at unit 5 (MH-2): its balance does not close: ", 0), 0u)
        << stop;
    EXPECT_NE(stop.find("; in the whole facility 0.064"), std::string::npos) << stop;
    EXPECT_TRUE(s.calc.resultsstopped());
    EXPECT_EQ(s.calc.unitresults[kManhole].e, 0.0f);
    // The stop and its figures are the project's: the same after the
    // stopped run as after the one that closed.
    updatewith(s, kChloroform);
    s.road.steps = own;
    EXPECT_EQ(s.calc.stopnote, stop);

    // Calculated again without the fault, it closes as before.
    updatewith(s, kChloroform);
    EXPECT_EQ(s.calc.stopnote, "");
}

} // namespace balanceroom
} // namespace
} // namespace tarven::testing
