// The drain hub family. Expected numbers come from
// tests/collection/collection_reference.py (section "Hub"): 2 L/s dropping
// with cwaste 0.004 and ewaste 0.001 g/s (1.5e-6 g/g), koc 300, 25 C, and
// 800 cm3/s through the opening.
#include "collection/hubs.h"

#include "collectionfixture.h"
#include "engine/streambalance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

struct Hub : ::testing::Test {
    // Unit 4 of a type, fed by waste 1 (2 L/s), at 25 C with koc 300.
    unitrec& hub(int type, float vent, float flow = 2) {
        wasterec& w = world.project.wastes[1];
        w.flow = flow;
        unitrec& u = world.unit(4, type, 4);
        u.waste = 1;
        u.temp = 25;
        u.vent = vent;
        resultrec& r = world.results(4);
        r.cwaste = 0.004f;
        r.ewaste = 0.001f;
        r.koc = 300;
        return u;
    }
    void run(int type) {
        Engine e = world.engine();
        std::int16_t unit = 4;
        world.road.models.run(e, type, unit);
    }
    resultrec& r() { return world.results(4); }
    CollectionWorld world;
};

constexpr double MW = 78.11f;

} // namespace

TEST_F(Hub, GasLeavingThroughTheOpening) {
    hub(3, -800);
    r().yin = 1e-6f;
    run(3);
    const double N = 0.03271812;
    const double Yo = 9.536401e-05;
    EXPECT_NEAR(r().fevent, 0.08038594, 1e-6);
    EXPECT_NEAR(r().yvent, Yo, 1e-10);
    EXPECT_NEAR(r().ehub, Yo * N * MW, 1e-9);
    EXPECT_FLOAT_EQ(r().vvent, -r().ehub);
    EXPECT_FLOAT_EQ(r().yin, 1e-6f);
    EXPECT_NEAR(r().vin, -1e-6 * N * MW, 1e-11);
}

TEST_F(Hub, TheStageStripsIntoTheGasTheNetworkBooks) {
    // The air-flow network books 0.05 mol/s out of the opening (gmvent),
    // more than the vent's 800 cm3/s at 25 C: the stage strips into that gas
    // (collection_reference.py, "network moles 0.05"), so that the hub's
    // emission as its balance books it (yvent gmvent MW) is what the water
    // lost plus the gas that came in.
    hub(3, -800);
    r().yin = 1e-6f;
    r().gmvent = -0.05f;
    run(3);
    EXPECT_NEAR(r().fevent, 0.1177959, 1e-6);
    EXPECT_NEAR(r().yvent, 9.14846e-05, 1e-10);
    EXPECT_NEAR(r().ehub, 0.0003572931, 1e-9);
    EXPECT_FLOAT_EQ(-r().vvent, static_cast<float>(-r().yvent * r().gmvent * MW));
    EXPECT_NEAR(r().ehub + r().vin, r().fevent * (r().cwaste - r().ewaste), 1e-6 * r().ehub);
}

TEST_F(Hub, AirDrawnIn) {
    hub(3, 800);
    r().yin = 5e-6f; // outside air carries none: not read
    r().ehub = r().vvent = r().yvent = 9;
    run(3);
    const double N = 0.03271812;
    const double Yo = 9.528284e-05;
    EXPECT_NEAR(r().fevent, 0.08116867, 1e-6);
    EXPECT_EQ(r().ehub, 0.0f);
    EXPECT_EQ(r().vvent, 0.0f);
    EXPECT_EQ(r().yvent, 0.0f);
    EXPECT_NEAR(r().yin, Yo, 1e-10);
    EXPECT_NEAR(r().vin, Yo * N * MW, 1e-9);
}

TEST_F(Hub, NoAirThroughTheOpening) {
    hub(3, 0);
    r().fevent = 0.5f;
    r().yvent = 0.5f;
    r().yin = 0.25f;
    r().ehub = 3;
    world.details();
    const resultrec before = r();
    run(3);
    resultrec expected = before;
    expected.fevent = 0;
    expected.yvent = 0;
    expected.wasteflowin = 2; // the drain flow, noted by the inflow step
    EXPECT_EQ(r(), expected);
    EXPECT_TRUE(world.lines().empty());
}

TEST_F(Hub, WithoutFlow) {
    // Open: the six gas fields are cleared.
    hub(3, -800, 0).open = 1;
    resultrec& res = r();
    res.vvent = res.yvent = res.cvent = res.vin = res.yin = res.gmvent = 1;
    res.fevent = 1;
    run(3);
    EXPECT_EQ(res.vvent, 0.0f);
    EXPECT_EQ(res.yvent, 0.0f);
    EXPECT_EQ(res.cvent, 0.0f);
    EXPECT_EQ(res.vin, 0.0f);
    EXPECT_EQ(res.yin, 0.0f);
    EXPECT_EQ(res.gmvent, 0.0f);
    EXPECT_EQ(res.fevent, 0.0f);

    // Covered, gas leaving: the gas passes the dry opening unchanged.
    hub(3, -800, 0).open = 0;
    res.yin = 2e-5f;
    res.vin = 7;
    run(3);
    EXPECT_EQ(res.yvent, 2e-5f);
    EXPECT_EQ(res.vin, 7.0f);
    EXPECT_EQ(res.fevent, 0.0f);
}

TEST_F(Hub, GasRicherThanTheWaterGivesANegativeFraction) {
    hub(3, -800);
    r().cwaste = 0.0010001f;
    r().ewaste = 0.001f;
    r().yin = 1e-3f;
    run(3);
    EXPECT_LT(r().fevent, 0.0f);
    EXPECT_GT(r().ehub, 0.0f);
    EXPECT_NEAR(r().ehub, r().yvent * 0.03271812 * MW, 1e-8);
}

TEST_F(Hub, TheStreamBalanceOfAHubWithGasFromTheLineCloses) {
    // Waste 1 (2 L/s at 2 ppm, 0.25 lost in its drop) into the hub, gas
    // leaving through the opening with yin from the line. The stream balance
    // gives the hub its cwaste and ewaste, the hub runs its stage, and the
    // balance again takes the stage's water outlet and its vent gas.
    struct Case {
        float yin;
        double fevent, water, ehub, gasin; // collection_reference.py, "Hub in the stream balance"
    };
    const Case cases[] = {
        {1e-6f, 0.08038594, 0.002758842, 0.0002437134, 2.555612e-06},
        // The gas gives up compound to the water: fevent is the gas's change.
        {2e-4f, -0.4424171, 0.003226129, 0.0002849931, 0.0005111225},
    };
    for (const Case& c : cases) {
        hub(3, -800);
        world.project.wastes[1].conc[1] = 2;
        world.project.wastes[1].dropfraction = 0.25f;
        resultrec& res = r();
        res.cwaste = res.ewaste = res.vin = res.vvent = res.fevent = 0;
        Engine e = world.engine();
        std::int16_t days = 0, single = 0;
        streambalance(e, days, single);
        ASSERT_FLOAT_EQ(res.cwaste, 0.004f);
        ASSERT_FLOAT_EQ(res.ewaste, 0.001f);
        res.yin = c.yin;
        run(3);
        EXPECT_NEAR(res.fevent, c.fevent, 1e-6);
        streambalance(e, days, single);
        EXPECT_NEAR(res.cvent, c.water, 1e-9) << c.yin;
        EXPECT_NEAR(res.cin, c.water, 1e-9) << c.yin;
        EXPECT_NEAR(res.ehub, c.ehub, 1e-9) << c.yin;
        EXPECT_NEAR(res.cvent + res.ehub, 0.003 + c.gasin, 1e-9) << c.yin;
    }
}

TEST_F(Hub, StepLinesOfAHub) {
    hub(3, -800);
    r().yin = 1e-6f;
    world.details();
    run(3);
    const std::vector<std::string> expected = {
        " Equilibrium partitioning in drain drop hub is assumed.",
        "   Total drain flow is  2 l/s.",
        "   Weight fraction down is  1.5E-06",
        "   Gas concentration in  1E-06 mol fraction.",
        "   Gas flow  .8 L/s",
        "   Weight fraction out at base of drop is  1.379421E-06",
        "   fraction transferred in the drain drop from hub is .080386",
    };
    EXPECT_EQ(world.lines(), expected);
}

TEST_F(Hub, HeadersOfTheFamily) {
    struct Case {
        int type;
        std::vector<std::string> header;
    };
    const Case cases[] = {
        {3, {}},
        {4, {"", "Covered drain hub.  UNIT: 4"}},
        {5, {"Manhole cover loss due to wind effect and density.  UNIT:  4"}},
        {10, {"Opening in systen, area drain or open sump. UNIT:  4", "  The vent exit rate is 2500."}},
        {12, {" sealed headspace unit.  UNIT:  4"}},
    };
    for (const Case& c : cases) {
        r() = resultrec{};
        hub(c.type, -2500);
        world.details();
        run(c.type);
        std::vector<std::string> lines = world.lines();
        ASSERT_GE(lines.size(), c.header.size() + 7) << c.type;
        lines.resize(c.header.size());
        EXPECT_EQ(lines, c.header) << c.type;
        // Every one of them runs the hub.
        EXPECT_GT(r().fevent, 0.0f) << c.type;
    }
}
