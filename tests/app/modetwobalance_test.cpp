// The unit material balance in vent design mode 2: the refinery plant with
// both drain hubs closed to the air, set so and saved as a user does, then
// run unattended by "A$". Every unit's row closes by the sum made here from
// the page's own figures: what enters in the water and the gas leaves in
// them, to the air or removed. Before, the rows of the hubs showed them
// losing 98 % of their load (water in 1.2E-01, out 2.85E-03, gas out 0: the
// line air they pass on to the lift station was left out in mode 2), and
// the vent links 12 and 13 showed gas in and none out.
#include "facilityrun.h"

#include "support/unitbalancerows.h"

#include "session/projectcommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarven::testing {
namespace {

constexpr int hubA = 1, hubB = 2, liftstation = 3, separatorlink = 12, tanklink = 13;

// The refinery with both hubs closed in vent design mode `mode`, saved
// and run by "A$": the rows of its unit material balance.
std::map<int, BalanceRow> closedhubrows(int mode) {
    LaidPlant plant("refinery-plant", "refinery");
    EXPECT_TRUE(plant.load());
    Session& s = plant.s;
    s.project.generalSettings().venttargetmode() = static_cast<float>(mode);
    for (int hub : {hubA, hubB}) s.project.units[static_cast<std::size_t>(hub)].open = 0;
    const std::string set = plant.run.work + "closedhubs";
    EXPECT_TRUE(saveproject(s, set));
    const std::string out = plant.run.d.folder("agauto");
    plant.run.rerun({}, "A$" + set + ".wwd|" + out);
    EXPECT_EQ(plant.run.status, 0) << plant.run.file("auto.err");
    EXPECT_EQ(plant.run.file("auto.err"), "");
    return unitbalancerows(readFile(out + "agauto.txt"));
}

TEST(ModeTwoBalance, EveryRowOfTheRefineryWithClosedHubsCloses) {
    for (int mode : {2, 1, 0}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const std::map<int, BalanceRow> rows = closedhubrows(mode);
        ASSERT_EQ(rows.size(), 13u);
        for (const auto& [u, row] : rows) {
            SCOPED_TRACE("unit " + std::to_string(u));
            // The page prints three figures of each value: a row closes to
            // their rounding (half a unit in the third figure of each).
            const double sum = (row.liquidin + row.gasin) - (row.liquidout + row.gasout + row.air + row.removal);
            EXPECT_LE(std::fabs(sum), 0.01 * rowscale(row) + 1e-30)
                << "in " << row.liquidin << " + " << row.gasin << ", out " << row.liquidout << " + " << row.gasout
                << ", air " << row.air << ", removal " << row.removal;
            // The page's own sum is the rounding of the loads.
            EXPECT_LE(std::fabs(row.sum), 1e-6 * rowscale(row) + 1e-30) << row.sum;
        }
        // The hubs pass their line air on to the lift station, which takes
        // it in; the links let out where they end what they take in.
        for (int hub : {hubA, hubB}) EXPECT_GT(rows.at(hub).gasout, 0.5 * rows.at(hub).liquidin) << hub;
        EXPECT_GT(rows.at(liftstation).gasin, 0);
        for (int link : {separatorlink, tanklink}) {
            EXPECT_GT(rows.at(link).gasin, 0) << link;
            EXPECT_EQ(rows.at(link).gasout, rows.at(link).gasin) << link;
        }
    }
}

} // namespace
} // namespace tarven::testing
