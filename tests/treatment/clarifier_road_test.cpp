// The clarifiers on the session's calculation road: a waste through a
// clarifier to the exit, and a covered clarifier whose vent air leaves
// through its vent link.
#include "roadfixture.h"

#include "engine/driver.h"
#include "session/registry.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

// Waste 1 (50 L/s, 10 ppm of compound 1, no solids or oil) into unit 1 of
// `type`, which ends at the exit 2. The record fields load into parmlist:
// 2 temperature (leng), 3 diameter (rad), 4 depth (cmr), 5 settled share
// (cmdrop), 6 weir drop (cmarea), 7 weir multiple (vent), 10 count (csectl),
// 16 vent air per area (rsv2), 17 cover (rsv3), 19 pH.
std::unique_ptr<EngineWorld> clarifiernetwork(int type) {
    auto w = roadworld("settled sewage", 50);
    w->road = registeredroad();

    unitrec& u = w->unit(1, type, 2);
    u.waste = 1;
    u.leng = 25;
    u.rad = 18.3f;
    u.cmr = 3.5f;
    u.cmdrop = 0.6f;
    u.cmarea = 50;
    u.vent = 1;
    u.csectl = 1;
    u.pH = 7;
    w->unit(2, 46, 2);
    return w;
}

TEST(ClarifierRoad, TheSessionsRoadCarriesTheClarifiers) {
    const Road road = registeredroad();
    EXPECT_TRUE(road.models.filled(ModelStep::circularclarifiermodel));
    EXPECT_TRUE(road.models.filled(ModelStep::rectclarifiermodel));
}

// clarifier_reference.py, circular no_sorption (the engine finds no solids,
// biomass or oil to sorb on).
TEST(ClarifierRoad, AWasteThroughAnOpenCircularClarifier) {
    for (int type : {25, 32}) {
        SCOPED_TRACE(type);
        auto w = clarifiernetwork(type);
        Engine e = w->engine();
        totalcalculate(e);
        ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
        const resultrec& r = w->results(1);
        if (type == 25) {
            EXPECT_NEAR(r.feunit, 0.1126807399, 3e-6);
        }
        EXPECT_GT(r.feunit, 0.1f);
        EXPECT_NEAR(r.e, r.feunit * 0.5f, 1e-6);
        EXPECT_NEAR(r.cout, (1 - r.feunit) * 0.5f, 1e-6);
    }
}

// Covered, 1e-3 m3/s per m2 over 263.02 m2: the vent link that starts at the
// clarifier, its design flow 0, takes all the air (cm3/s) and its molar flow,
// 0.26302 x (1 / 0.0224) x 273 / 298 = 10.757 mol/s.
TEST(ClarifierRoad, ACoveredClarifierSendsItsAirDownItsVentLink) {
    auto w = clarifiernetwork(25);
    w->project.units[1].rsv2 = 1e-3f;
    w->project.units[1].rsv3 = 1;
    unitrec& link = w->unit(3, 16, 3);
    link.startunit = 1;
    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    EXPECT_EQ(w->project.units[3].cmr, 0.0f); // the flow as the user left it: 0 takes all
    EXPECT_NEAR(w->project.units[3].uvent, 263021.77, 1);
    EXPECT_NEAR(w->results(3).gmvent, 0.2630217688 / 0.0224 * 273 / 298, 1e-4);
    EXPECT_EQ(w->results(1).gastemp, 25.0f);
    EXPECT_GT(w->results(1).feunit, 0.0f);
}

} // namespace
} // namespace tarven::testing
