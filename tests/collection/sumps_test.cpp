// Sumps, J trap, pressure conduit and lift station. Expected numbers come
// from tests/collection/collection_reference.py (sections "Open sump",
// "J trap", "Covered sump" and "Lift station").
#include "collection/sumps.h"

#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

struct Sumps : ::testing::Test {
    Sumps() { world.project.generalSettings().windSpeed() = 300; }
    // Unit 4 of a type at 25 C carrying 1 L/s with 0.001 g/s (1 ppm).
    unitrec& unit(int type) {
        unitrec& u = world.unit(4, type, 5);
        u.temp = 25;
        u.wflow = 1;
        resultrec& res = world.results(4);
        res.cin = 0.001f;
        res.koc = 300;
        res.dl = 8.8e-6f;
        res.dv = 0.088f;
        return u;
    }
    resultrec& r() { return world.results(4); }
    void run(int type) {
        Engine e = world.engine();
        std::int16_t n = 4;
        world.road.models.run(e, type, n);
    }
    CollectionWorld world;
    const double MW = 78.11f;
};

} // namespace

TEST_F(Sumps, OpenSump) {
    unitrec& u = unit(7);
    u.rsv1 = 1641.7f;
    u.rsv2 = 61;
    r().koc = 305.5f;
    run(7);
    EXPECT_NEAR(r().kl, 1.134309e-06f, 1e-12);
    EXPECT_NEAR(r().kg, 0.003694502f, 1e-8);
    EXPECT_NEAR(r().feunit, 0.0001859358f, 1e-9);
    EXPECT_NEAR(world.calc.fractionemitted, 0.0001859358, 1e-9);
    EXPECT_NEAR(r().eunit, 0.001 * 0.0001859358, 1e-12);
    EXPECT_FLOAT_EQ(r().e, r().eunit); // covered: no headspace terms yet
}

TEST_F(Sumps, OpenSumpWithoutFlowOrPartition) {
    unitrec& u = unit(7);
    u.rsv1 = 1641.7f;
    u.rsv2 = 61;
    u.wflow = 0;
    run(7);
    EXPECT_EQ(r().feunit, 0.0f);
    EXPECT_EQ(r().eunit, 0.0f);

    u.wflow = 1;
    r().koc = 0;
    run(7);
    EXPECT_EQ(r().feunit, 0.0f);
    EXPECT_EQ(r().eunit, 0.0f);
}

TEST_F(Sumps, OpenSumpOpenToTheAir) {
    unitrec& u = unit(7);
    u.rsv1 = 1641.7f;
    u.rsv2 = 61;
    u.open = 1;
    resultrec& res = r();
    // No line or upstream gas: the compositions go, the headspace terms of
    // the previous pass stay.
    res.yline = res.yup = 1e-4f;
    res.eheadout = 0.25f;
    res.eheadin = 0.5f;
    run(7);
    EXPECT_EQ(res.yline, 0.0f);
    EXPECT_EQ(res.yup, 0.0f);
    EXPECT_FLOAT_EQ(res.e, 0.75f + res.eunit);

    // With them: the gas leaving through the open surface.
    res.gmline = 0.002f;
    res.yline = 1e-4f;
    res.gmup = 0.001f;
    res.yup = 3e-4f;
    run(7);
    EXPECT_NEAR(res.eheadout, 0.002 * 1e-4 * MW, 1e-10);
    EXPECT_NEAR(res.eheadin, 0.001 * 3e-4 * MW, 1e-10);
    EXPECT_NEAR(res.e, res.eheadout + res.eheadin + res.eunit, 1e-10);
}

TEST_F(Sumps, CoveredSumpWithFlowEmits) {
    unitrec& u = unit(8);
    u.uvent = 500;
    world.details();
    run(8);
    // The sump's own 1 L/s meets the 500 cm3/s of its stack.
    EXPECT_NEAR(world.calc.fractionemitted, 0.09944729, 1e-6);
    EXPECT_NEAR(r().feunit, 0.09944729f, 1e-6);
    const std::vector<std::string> expected = {
        "Covered sump with an open vent. UNIT:  4",
        "Flow of air from sump stack 500. cm3/s",
    };
    EXPECT_EQ(world.lines(), expected);
}

TEST_F(Sumps, JTrapByTheEquilibriumShare) {
    // A 4-inch trap (cmr 5.08 cm), twelve diameters of exchange length, an
    // oscillation of 2.54 cm every minute, 0.001 L/s draining through it.
    unitrec& u = unit(11);
    u.cmr = 5.08f;
    u.rsv2 = 2.54f;
    u.dp = 1;
    world.project.wastes[1].flow = 0.001f;
    u.waste = 1;
    world.details();
    run(11);
    EXPECT_NEAR(r().fevent, 0.01557772f, 1e-7);
    EXPECT_NEAR(world.calc.fractionemitted, 0.01557772, 1e-7);
    EXPECT_EQ(r().feunit, 0.0f);
    const std::vector<std::string> expected = {
        " Sealed headspace unit J trap.  UNIT:  4",
        " J Drain. UNIT:  4",
        " effective diffusivity of oscillation 0.10753 cm2/s",
        " effective diffusivity of wind 0. cm2/s",
    };
    EXPECT_EQ(world.lines(), expected);
}

TEST_F(Sumps, JTrapWithoutOscillationOrFlow) {
    unitrec& u = unit(11);
    u.cmr = 5.08f;
    u.rsv2 = 2.54f;
    u.dp = 0; // no period: no oscillation exchange
    world.project.wastes[1].flow = 0.001f;
    u.waste = 1;
    r().fevent = 0.5f;
    run(11);
    EXPECT_EQ(r().fevent, 0.0f);
    EXPECT_EQ(world.calc.fractionemitted, 0.0);

    // Neither exchange nor water: 0, not a division by 0.
    u.waste = 0;
    run(11);
    EXPECT_EQ(r().fevent, 0.0f);
}

TEST_F(Sumps, PressureConduitLosesNothing) {
    unit(14);
    resultrec& res = r();
    res.fevent = res.feunit = res.feline = res.eunit = res.eline = 0.5f;
    world.details();
    run(14);
    EXPECT_EQ(res.fevent, 0.0f);
    EXPECT_EQ(res.feunit, 0.0f);
    EXPECT_EQ(res.feline, 0.0f);
    EXPECT_EQ(res.eunit, 0.0f);
    EXPECT_EQ(res.eline, 0.0f);
    ASSERT_FALSE(world.lines().empty());
    EXPECT_EQ(world.lines()[0], " Closed filled conduits under pressure.  UNIT:  4");
}

TEST_F(Sumps, LiftStation) {
    // Gas comes up the line at 200 cm3/s; the pumped 1 L/s draws in as much
    // makeup air: 1200 cm3/s in, nothing out but through the vent.
    unitrec& u = unit(15);
    u.rsv1 = 1;
    u.uvent = -200;
    std::vector<std::string> calls;
    Engine e = world.engine();
    std::int16_t n = 4;
    liftstationmodel(
        e, n,
        [&calls](Engine&, std::int16_t& unit, double& flow, double& T) {
            calls.push_back(std::to_string(unit) + " " + std::to_string(flow) + " " + std::to_string(T));
        });
    EXPECT_FLOAT_EQ(r().forcedvent, 1000.0f);
    EXPECT_FLOAT_EQ(u.vent, 1000.0f);
    EXPECT_FLOAT_EQ(world.calc.ventrec[4].targetflow, 1000.0f);
    EXPECT_NEAR(world.calc.fractionemitted, 0.2095049, 1e-6);
    EXPECT_NEAR(r().cline, 0.0007904951f, 1e-9);
    EXPECT_EQ(r().unittrans, 0.0f);
    EXPECT_NEAR(r().gmunit, 0.04907959f, 1e-7);
    EXPECT_NEAR(r().eunit, 0.0002095049f, 1e-9);
    EXPECT_FLOAT_EQ(r().e, r().eunit);
    EXPECT_EQ(calls, std::vector<std::string>{"4 0.001000 25.000000"});
}

TEST_F(Sumps, LiftStationWithoutApproach) {
    unitrec& u = unit(15);
    u.rsv1 = 0;
    u.uvent = -200;
    std::int16_t handed = 0;
    Engine e = world.engine();
    std::int16_t n = 4;
    liftstationmodel(e, n, [&handed](Engine&, std::int16_t& unit, double&, double&) { handed = unit; });
    EXPECT_EQ(world.calc.fractionemitted, 0.0);
    EXPECT_EQ(r().eunit, 0.0f);
    EXPECT_NEAR(r().cline, 0.001f, 1e-12);
    // The displaced air still sets the vent flows and reaches the link.
    EXPECT_FLOAT_EQ(r().forcedvent, 1000.0f);
    EXPECT_FLOAT_EQ(u.vent, 1000.0f);
    EXPECT_EQ(handed, 4);
}

TEST_F(Sumps, LiftStationWhoseGasPassesThrough) {
    // All of the 1000 cm3/s going in goes on down the line (uvent 1000 out of
    // a unit with no upstream gas): Gin = Gout, nothing leaves by the vent.
    unitrec& u = unit(15);
    u.rsv1 = 1;
    u.uvent = 1000;
    r().ventgas = 0;
    run(15);
    EXPECT_EQ(r().eunit, 0.0f);
    EXPECT_EQ(r().e, 0.0f);
    EXPECT_GT(r().yout, 0.0f);
    EXPECT_NEAR(r().vout, 1000 * 273.16 / 22400 / 298.16 * r().yout * MW, 1e-9);

    // At an exit the gas leaving down the line is its emission.
    u.endunit = 4;
    run(15);
    EXPECT_FLOAT_EQ(r().eendofline, r().vout);
    EXPECT_FLOAT_EQ(r().e, r().vout);
}

TEST_F(Sumps, LiftStationReportsItsVentLink) {
    struct Case {
        float linkflow;
        std::vector<std::string> block;
    };
    const Case cases[] = {
        {1500,
         {"  Volume of air is assumed equal to working loss (high capacity pump)",
          "  Proportional pumping is assumed.", "  Inlet flow of makeup air from outside from pumping (cc/s) 1000.",
          "  Excess Inlet flow of makeup air from outside (cc/s) 1700.",
          "  because of periodic pumping, excess vent flow must be provided."}},
        {-500, {"The working loss from a high capacity pump is greater than vent capacity."}},
    };
    for (const Case& c : cases) {
        unitrec& u = unit(15);
        u.rsv1 = 1;
        u.uvent = -200;
        unitrec& link = world.unit(6, 16, 9);
        link.startunit = 4;
        link.uvent = c.linkflow;
        world.details();
        // The model alone: the hand-over to the link would set its flow.
        Engine e = world.engine();
        std::int16_t n = 4;
        liftstationmodel(e, n, {});
        std::vector<std::string> lines = world.lines();
        ASSERT_GE(lines.size(), c.block.size());
        lines.erase(lines.begin(), lines.end() - static_cast<long>(c.block.size()));
        EXPECT_EQ(lines, c.block);
    }
}
