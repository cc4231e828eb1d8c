// The storage tank and the surface impoundment on the session's calculation
// road, their parameter records in the shipped collect.cwp, and the
// livestock services the treatment library now fills.
#include "engine/enginefixture.h"
#include "recordsfixture.h"
#include "treatmentfixture.h"

#include "core/defaults.h"
#include "core/paramdb.h"
#include "engine/driver.h"
#include "livestock/register.h"
#include "session/registry.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <string>

namespace tarven::testing {
namespace {

// Waste 1 (flow L/s, conc ppm of compound 1) into unit 1 of `type`, which
// ends at the exit 2.
std::unique_ptr<EngineWorld> network(int type, float flow, float conc) {
    auto w = makeWorld();
    w->road = registeredroad();
    w->project.generalSettings().windSpeed() = 335.3f;
    fixturecompound(w->project.compounds[1]);
    wasterec& waste = w->project.wastes[1];
    waste.name = "tank feed";
    waste.flow = flow;
    waste.temp = 25;
    waste.conc[1] = conc;
    w->project.wastecount = 1;
    unitrec& u = w->unit(1, type, 2);
    u.waste = 1;
    u.leng = 25;
    u.pH = 7;
    w->unit(2, 46, 2);
    return w;
}

TEST(TankRoad, TheSessionsRoadAndTheLivestockServicesCarryTheModels) {
    const Road road = registeredroad();
    EXPECT_TRUE(road.models.filled(ModelStep::storagetankmodel));
    EXPECT_TRUE(road.models.filled(ModelStep::surfaceimpoundmentmodel));
    const LivestockServices s = livestockservices();
    EXPECT_TRUE(s.checkholdingtime);
    EXPECT_TRUE(s.areadispersion);
    EXPECT_TRUE(s.dispersion);
}

// tank_reference.py, tank "closed": 20 ppm in 0.5 L/s. The record fields
// load into parmlist 3 rad (open area), 4 cmr (multiplier), 5 cmdrop
// (liquid), 6 cmarea (days), 7 vent (paint), 8 uvent (diameter), 9 csecth
// (vapour space), 10 csectl (swing), 11 depth, 12 dp (oil), 13 rsv5.
TEST(TankRoad, AWasteThroughAClosedStorageTank) {
    auto w = network(34, 0.5f, 20);
    unitrec& u = w->project.units[1];
    u.cmdrop = 18;
    u.vent = 1;
    u.uvent = 10;
    u.csecth = 2;
    u.csectl = 10;
    u.depth = 5;
    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    EXPECT_NEAR(w->results(1).feunit, 0.2735938881, 2e-6);
    EXPECT_NEAR(w->results(1).e, 0.2735938881 * 0.01, 2e-8);
}

// Two wastes through discharge pipes into a closed storage tank of oily
// liquid (molecular weight 100) without an oil content of its own: 1 L/s
// with 20,000 ppm of oil and 3 L/s with 5,000 ppm of solids, each with 10
// ppm of compound 1. The tank holds (20 + 15 / 5) g/s in 4 L/s: 0.575 %
// oil, by hand. Its figures are those of the same tank with 0.575 % typed,
// on every numbering of the four units and whichever pipe the sheet drew
// last as the tank's start (or none).
TEST(TankRoad, ATanksOilIsOfBothItsFeedersOnEveryNumberingAndStart) {
    struct Numbering {
        int oily, muddy, tank, exit;
    };
    struct Run {
        float fe, e;
    };
    auto run = [](const Numbering& n, int start, float typedoil) {
        auto w = makeWorld();
        w->road = registeredroad();
        w->project.generalSettings().windSpeed() = 335.3f;
        fixturecompound(w->project.compounds[1]);
        auto waste = [&](int k, const char* name, float flow, float oil, float solids) {
            wasterec& x = w->project.wastes[static_cast<std::size_t>(k)];
            x.name = name;
            x.flow = flow;
            x.temp = 25;
            x.oil = oil;
            x.solids = solids;
            x.conc[1] = 10;
        };
        waste(1, "oily", 1, 20000, 0);
        waste(2, "muddy", 3, 0, 5000);
        w->project.wastecount = 2;
        for (const auto& [unit, k] : {std::pair{n.oily, 1}, std::pair{n.muddy, 2}}) {
            unitrec& pipe = w->unit(unit, 56, n.tank);
            pipe.waste = static_cast<std::int16_t>(k);
            pipe.leng = 25;
            pipe.rad = 10;
            pipe.cmr = 5;
            pipe.pH = 7;
        }
        unitrec& u = w->unit(n.tank, 34, n.exit);
        u.leng = 25;
        u.pH = 7;
        u.cmdrop = 100;
        u.vent = 1;
        u.uvent = 10;
        u.csecth = 2;
        u.csectl = 10;
        u.depth = 5;
        u.dp = typedoil;
        u.startunit = static_cast<std::int16_t>(start == 1 ? n.oily : start == 2 ? n.muddy : 0);
        w->unit(n.exit, 46, n.exit);
        Engine e = w->engine();
        totalcalculate(e);
        EXPECT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
        return Run{static_cast<float>(w->results(n.tank).feunit), static_cast<float>(w->results(n.tank).e)};
    };
    const Run typed = run({1, 2, 3, 4}, 0, 0.575f);
    ASSERT_GT(typed.fe, 0);
    for (const Numbering& n : {Numbering{1, 2, 3, 4}, Numbering{3, 4, 2, 1}, Numbering{4, 1, 3, 2}})
        for (int start : {1, 2, 0}) {
            SCOPED_TRACE(::testing::Message() << "oily " << n.oily << ", muddy " << n.muddy << ", tank " << n.tank
                                              << ", start " << start);
            const Run r = run(n, start, 0);
            EXPECT_NEAR(r.fe, typed.fe, 1e-6 * typed.fe);
            EXPECT_NEAR(r.e, typed.e, 1e-6 * typed.e);
        }
}

// tank_reference.py, impoundment "flow": 5 ppm in 10 L/s through 50 m x
// 20 m x 2 m with 0.5 g/L biomass: parmlist 3 rad, 4 cmr, 5 cmdrop, 6 cmarea.
TEST(TankRoad, AWasteThroughASurfaceImpoundment) {
    auto w = network(36, 10, 5);
    unitrec& u = w->project.units[1];
    u.rad = 50;
    u.cmr = 2;
    u.cmdrop = 20;
    u.cmarea = 0.5f;
    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    EXPECT_NEAR(w->results(1).feunit, 0.003819518326, 2e-7);
    EXPECT_NEAR(w->results(1).fbio, 0.978412596, 5e-6);
}

using TankRecords = ParamRecords;

TEST_F(TankRecords, RecordsAndTypeLists) {
    struct Row {
        long record;
        float low, def, high;
    } rows[] = {
        {186, 0, 0, 0},    {187, 0, 1, 0},       {188, 0, 0, 0},    {189, 0, 0, 0}, {190, 0, 4, 0},
        {191, 0, 0, 0},    {192, 0, 0, 0},       {193, 0, 6, 0},    {194, 0, 0, 100}, {195, 0, 1, 0},
        {196, 0, 0, 0},    {197, 0.91f, 1.83f, 2.44f}, {198, 0, 0, 0}, {199, 1.0f, 2.5f, 6.5f},
        {200, 0, 0, 1},    {201, 0, 0, 0},       {202, 0, 0, 0},    {203, 0, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        const paramrec p = db.record(r.record);
        EXPECT_FALSE(std::string(p.caption.trimmed()).empty());
        EXPECT_EQ(p.low, r.low);
        EXPECT_EQ(p.defaultvalue, r.def);
        EXPECT_EQ(p.high, r.high);
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty());
    }
    const std::array<int, 19> tank{0, 41, 186, 187, 104, 188, 189, 190, 191, 192, 193, 194, 195, 0, 0, 0, 0, 0, 64};
    const std::array<int, 19> pond{0, 41, 196, 197, 198, 199, 200, 201, 202, 203, 0, 0, 0, 0, 0, 0, 0, 0, 64};
    checktypelist(db, 34, tank);
    checktypelist(db, 36, pond);
}

// A default taken from the design table is the row's typical value with
// its low and high.
TEST_F(TankRecords, DesignDefaultsAreTheTableRows) {
    const int named = checkdesigndefaults(db, "collect_tank.tsv");
    EXPECT_EQ(named, 2); // pond depth, biomass
}

} // namespace
} // namespace tarven::testing
