// Sumps, J trap, pressure conduit and lift station. Expected numbers come
// from tests/collection/collection_reference.py (sections "Open sump",
// "J trap", "Covered sump" and "Lift station"). On degenerate and reversed
// inputs every fraction stays within 0 to 1, no load goes below 0, and what
// the water gains the gas loses (the stage numbers are the equilibrium
// stage's own; the balances are written out beside each case).
#include "collection/linkgas.h"
#include "collection/stage.h"
#include "collection/sumps.h"

#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // A manhole (unit 3) whose line ends at unit 4, its line's end leaving
    // gmout mol/s (below 0: drawn up from unit 4) at mole fraction y.
    void feeder(float gmout, float y) {
        world.unit(3, 5, 4);
        world.results(3).gmout = gmout;
        world.results(3).yout = y;
    }
    // A vent link (unit 6) from manhole 7 bringing 500 cm3/s of gas at 25 C
    // with mole fraction y to unit 4; returns its mol/s.
    double linkin(float y) {
        world.unit(7, 5, 7).temp = 25;
        unitrec& link = world.unit(6, 16, 4);
        link.startunit = 7;
        link.temp = 25;
        link.uvent = 500;
        const double N = 500 * 273.0 / 22400 / 298;
        world.results(6).gmvent = static_cast<float>(N);
        world.results(6).yvent = y;
        return N;
    }
    void run(int type) {
        Engine e = world.engine();
        std::int16_t n = 4;
        world.road.models.run(e, type, n);
    }
    // The lift station with a recorder of what its vent link is handed: the
    // unit's yout at the hand-over.
    void lift(std::vector<double>* handed = nullptr) {
        Engine e = world.engine();
        std::int16_t n = 4;
        liftstationmodel(e, n, [this, handed](Engine&, std::int16_t&, double&, double&) {
            if (handed) handed->push_back(r().yout);
        });
    }
    CollectionWorld world;
    const double MW = 78.11f;
};

void fraction(double f) {
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 1.0);
}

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
    // No line or upstream gas: the compositions go, and so do the headspace
    // terms of the previous pass.
    res.yline = res.yup = 1e-4f;
    res.eheadout = 0.25f;
    res.eheadin = 0.5f;
    run(7);
    EXPECT_EQ(res.yline, 0.0f);
    EXPECT_EQ(res.yup, 0.0f);
    EXPECT_EQ(res.eheadout, 0.0f);
    EXPECT_EQ(res.eheadin, 0.0f);
    EXPECT_FLOAT_EQ(res.e, res.eunit);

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
    EXPECT_NEAR(world.calc.fractionemitted, 0.09944289, 1e-6);
    EXPECT_NEAR(r().feunit, 0.09944289f, 1e-6);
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
    EXPECT_NEAR(world.calc.fractionemitted, 0.2094968, 1e-6);
    EXPECT_NEAR(r().cline, 0.0007905032f, 1e-9);
    EXPECT_EQ(r().unittrans, 0.0f);
    EXPECT_NEAR(r().gmunit, 0.04907718f, 1e-7);
    EXPECT_NEAR(r().eunit, 0.0002094968f, 1e-9);
    EXPECT_FLOAT_EQ(r().e, r().eunit);
    // It lets out what comes in, 1200 cm3/s: its vent links may take that.
    EXPECT_EQ(calls, std::vector<std::string>{"4 0.001200 25.000000"});
}

// The lift station counts the air its pumping displaces in the same moles
// as the vent links it hands that air to: 1 L/s at 25 C displaces
// 1000 x 273 / 22400 / 298 mol/s, whether its stage counts the air it vents
// (gmunit) or its vent link is handed it (gmvent).
TEST_F(Sumps, LiftStationCountsItsAirInTheMolesOfItsVentLink) {
    unitrec& u = unit(15);
    u.rsv1 = 1;
    lift();
    const double moles = 1000.0 * 273 / 22400 / 298;
    EXPECT_NEAR(r().gmvent, moles, 1e-7 * moles);
    EXPECT_NEAR(r().gmunit, moles, 1e-7 * moles);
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
    EXPECT_NEAR(r().vout, 1000 * 273.0 / 22400 / 298 * r().yout * MW, 1e-9);

    // At an exit the gas leaving down the line is its emission.
    u.endunit = 4;
    run(15);
    EXPECT_FLOAT_EQ(r().eendofline, r().vout);
    EXPECT_FLOAT_EQ(r().e, r().vout);
}

// The station's vent links together take the air it lets out: the block
// compares their total with the station's line flow (-200 cm3/s), and the
// excess makeup air is that total less the line flow (with links of 1500
// and 700 cm3/s: 2200 + 200 = 2400, not the first link's 1700; with -300
// and 400: 100 + 200 = 300). Where a gas stream enters the station its
// first link carries the stream and takes none of the air: the block counts
// the other link alone (with 1500 and 700: 700 + 200 = 900; with 1500 and
// -500, less than the line brings), and a station whose stream's link is its
// only one prints neither block.
TEST_F(Sumps, LiftStationReportsItsVentLinks) {
    struct Case {
        std::vector<float> linkflows;
        std::vector<std::string> block;
        bool stream = false;
    };
    const auto pumped = [](const char* excess) {
        return std::vector<std::string>{
            "  Volume of air is assumed equal to working loss (high capacity pump)",
            "  Proportional pumping is assumed.", "  Inlet flow of makeup air from outside from pumping (cc/s) 1000.",
            std::string("  Excess Inlet flow of makeup air from outside (cc/s) ") + excess,
            "  because of periodic pumping, excess vent flow must be provided."};
    };
    const Case cases[] = {
        {{1500}, pumped("1700.")},
        {{1500, 700}, pumped("2400.")},
        {{-500}, {"The working loss from a high capacity pump is greater than vent capacity."}},
        // The first link alone takes less than the line brings, both more.
        {{-300, 400}, pumped("300.")},
        {{1500, 700}, pumped("900."), true},
        {{1500, -500}, {"The working loss from a high capacity pump is greater than vent capacity."}, true},
        {{1500}, {"  Total inlet gas flow from unit 0. cc/s"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.linkflows.size()) + " links, the first " + std::to_string(c.linkflows[0]) +
                     (c.stream ? ", a gas stream's" : ""));
        unitrec& u = unit(15);
        u.rsv1 = 1;
        u.uvent = -200;
        world.project.wastes[1].code = "GAS";
        u.waste = c.stream ? 1 : 0;
        for (std::size_t k = 0; k < 2; ++k) {
            unitrec& link = world.unit(6 + static_cast<int>(k), 16, 9);
            link.startunit = k < c.linkflows.size() ? 4 : 9;
            link.uvent = k < c.linkflows.size() ? c.linkflows[k] : 0.0f;
        }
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

// Gas coming up the line through a covered sump (uvent -500) passes the
// stage as 500 cm3/s do the other way: the same fraction (0.09944289).
TEST_F(Sumps, CoveredSumpWithGasComingUpTheLine) {
    unitrec& u = unit(8);
    u.uvent = -500;
    r().yline = 0;
    run(8);
    EXPECT_NEAR(r().feunit, 0.09944289f, 1e-6);
    fraction(world.calc.fractionemitted);
}

// Gas richer than the water: the water absorbs what the gas loses, booked
// as the unit's gain, and nothing is emitted.
TEST_F(Sumps, CoveredSumpWhoseWaterGains) {
    unitrec& u = unit(8);
    u.uvent = 500;
    r().yin = 1e-3f;
    run(8);
    EXPECT_EQ(r().feunit, 0.0f);
    EXPECT_EQ(world.calc.fractionemitted, 0.0);
    double Xo = 0, Yo = 0, N = 0;
    const double X0 = 0.001 / 1000;
    headspaceloss(world.calc, 1000, 500, 300, 25, X0, Xo, 1e-3f, Yo, N, 1);
    EXPECT_GT(Xo, X0);
    EXPECT_NEAR(r().unittrans, 1000 * (Xo - X0), 1e-9);
    // What the water gains the gas loses.
    EXPECT_NEAR(r().unittrans, N * (1e-3f - Yo) * MW, 1e-9);
}

// A vent link brings 500 cm3/s of gas at 25 C, richer than the water, to a
// covered sump whose line carries no air (it leaves by another way, such as
// the sump's own link): the gas crosses the headspace all the same, and the
// water meets all of it. At equilibrium the gas leaves with Gc / (Gc + Lc)
// of what the two bring (Gc = N y*, y* the mole fraction in equilibrium
// with the inlet water), and the water keeps the rest. Before, the stage
// ran on the line's air alone (none): the water met no gas, and a loop of
// links through the sump carried its gas round with no way out.
TEST_F(Sumps, CoveredSumpMeetsTheGasItsVentLinksBring) {
    unitrec& u = unit(8);
    u.uvent = 0;
    const double N = linkin(1e-4f);
    run(8);
    const double x = 1e-6, ystar = 300 * x / (x + (1 - x) * MW / 18);
    const double Gc = N * ystar * MW, Lc = 1000 * x;
    const double M = N * static_cast<double>(1e-4f) + 0.001 / MW; // mol/s
    const double kept = (1 - Gc / (Gc + Lc)) * M * MW;               // g/s
    EXPECT_GT(kept, 0.001);
    EXPECT_EQ(r().feunit, 0.0f);
    EXPECT_NEAR(r().unittrans, kept - 0.001, 1e-5 * kept);
}

// Gas arriving from upstream into a covered sump takes part with its
// compound: the mixed inlet composition, of the gas the line above brings
// as its unit leaves it now, not as an earlier balance booked it at the
// sump (here 5 times richer, then 10 times): what the water takes up of
// the gas is no more than the gas brings. The 0.02 mol/s from upstream are
// 489 cm3/s at 25 C; the air beyond that which passes the headspace (11
// cm3/s, or the million a loop of vent links leads through it) brings none
// of the compound, so the stage's gas is the upstream gas spread over it.
TEST_F(Sumps, CoveredSumpMixesTheUpstreamGas) {
    for (const float air : {500.0f, 1e6f}) {
        for (const float y : {1e-4f, 1e-3f}) {
            SCOPED_TRACE(::testing::Message() << air << " cm3/s, " << y);
            unitrec& u = unit(8);
            u.uvent = air;
            feeder(0.02f, y);
            r().gmup = 0.02f;
            r().yup = 5 * y;
            r().unittrans = 0;
            run(8);
            EXPECT_FLOAT_EQ(r().gmup, 0.02f);
            EXPECT_FLOAT_EQ(r().yup, y);
            const double upstream = 0.02 * 22400 * (25 + 273) / 273.0; // cm3/s
            double Xo = 0, Yo = 0, N = 0;
            headspaceloss(world.calc, 1000, air, 300, 25, 1e-6, Xo, y * upstream / air, Yo, N, 1);
            const double expected = Xo > 1e-6 ? 0.0 : (1e-6 - Xo) / 1e-6;
            EXPECT_NEAR(r().feunit, expected, 1e-6);
            fraction(r().feunit);
            EXPECT_NEAR(r().unittrans, Xo > 1e-6 ? 1000 * (Xo - 1e-6) : 0.0, 1e-9);
            EXPECT_LE(r().unittrans, 0.02 * y * MW);
        }
    }
}

// A covered sump on a round of units that feed each other (a water recycle
// back above it): water that takes up more than it gives off books the
// share of its own load it gives off as into clean gas (feunit) and what it
// takes up of the gas (unittrans, counted before that share), so that a
// load other than the one it worked on is carried on at the share the stage
// keeps of it; what it passes on is the stage's outlet, and it gains what
// the gas loses. Water that gives off more books its share lost, as on no
// round. Rich gas by the line (1e-3), by a vent link (1e-4 and 1e-3), and
// gas poorer than the water (1e-9).
TEST_F(Sumps, CoveredSumpOnARoundBooksTheShareItKeepsOfItsOwnLoad) {
    const struct {
        const char* what;
        float line, link;
    } cases[] = {{"line gas 1e-3", 1e-3f, 0}, {"link gas 1e-4", 0, 1e-4f}, {"link gas 1e-3", 0, 1e-3f},
                 {"line gas 1e-9", 1e-9f, 0}};
    // Each case on a world of its own.
    struct Fresh : Sumps {
        void TestBody() override {}
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh fresh;
        unitrec& u = fresh.unit(8);
        u.uvent = c.link > 0 ? 0.0f : 500.0f;
        fresh.r().yin = c.line;
        // 500 cm3/s at 25 C either way.
        const double N = c.link > 0 ? fresh.linkin(c.link) : 500 * 273.0 / 22400 / 298;
        fresh.world.calc.roundunits.assign(8, 0);
        fresh.world.calc.roundunits[4] = 1;
        fresh.run(8);
        const double X0 = 1e-6, Y0 = c.link > 0 ? c.link : c.line;
        double Xo = 0, Yo = 0, Xclean = 0, Yclean = 0;
        headspacestage(fresh.world.calc, 1000, N, 300, X0, Xo, Y0, Yo, 1);
        headspacestage(fresh.world.calc, 1000, N, 300, X0, Xclean, 0, Yclean, 1);
        const double out = (0.001 + fresh.r().unittrans) * (1 - static_cast<double>(fresh.r().feunit));
        EXPECT_NEAR(out, 1000 * Xo, 1e-6 * 1000 * Xo);
        EXPECT_NEAR(fresh.world.calc.fractionemitted, fresh.r().feunit, 1e-7);
        if (Xo > X0) {
            EXPECT_NEAR(fresh.r().feunit, (X0 - Xclean) / X0, 1e-6);
            // What the water gains the gas loses.
            EXPECT_NEAR(out - 0.001, N * (Y0 - Yo) * fresh.MW, 1e-6 * 1000 * Xo);
        } else {
            EXPECT_EQ(fresh.r().unittrans, 0.0f);
            EXPECT_NEAR(fresh.r().feunit, (X0 - Xo) / X0, 1e-6);
        }
    }
}

// A lift station's vent links take the air it lets out, not its line gas:
// with 1000 cm3/s handed to its links, the 300 cm3/s going down its line
// carry on whole, at the headspace's mole fraction.
TEST_F(Sumps, LiftStationLinksLeaveItsLineGas) {
    unitrec& u = unit(15);
    u.rsv1 = 1;
    u.uvent = 300;
    r().ventgas = 1000; // the air handed to the links
    lift();
    EXPECT_GT(r().yout, 0.0f);
    EXPECT_NEAR(r().vout, 300 * 273.0 / 22400 / 298 * r().yout * MW, 1e-9);
    EXPECT_GE(r().e, 0.0f);
    EXPECT_GE(r().eunit, 0.0f);
}

// A lift station at an exit emits through its vent and down the line both.
TEST_F(Sumps, LiftStationAtAnExitAddsItsVentEmission) {
    unitrec& u = unit(15);
    u.endunit = 4;
    u.rsv1 = 1;
    u.uvent = 500;
    feeder(0.05f, 0); // 0.05 mol/s from upstream: more goes in than down the line
    r().ventgas = 0;
    lift();
    EXPECT_GT(r().eunit, 0.0f);
    EXPECT_GT(r().vout, 0.0f);
    EXPECT_FLOAT_EQ(r().eendofline, r().vout);
    EXPECT_FLOAT_EQ(r().e, r().eunit + r().vout);
}

// The link takes this compound's gas composition, not what the unit held.
TEST_F(Sumps, LiftStationHandsThisCompoundsGasToItsLink) {
    unitrec& u = unit(15);
    u.rsv1 = 1;
    u.uvent = -200;
    r().yout = 0.5f; // left by another compound
    std::vector<double> handed;
    lift(&handed);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_GT(handed[0], 0.0);
    EXPECT_LT(handed[0], 0.01);
    EXPECT_EQ(handed[0], r().yout);
}

// Gas from upstream carrying the compound into a lift station that vents
// all its gas (nothing down the line): water in + gas in = water out + vent.
TEST_F(Sumps, LiftStationKeepsTheUpstreamCompound) {
    unitrec& u = unit(15);
    u.rsv1 = 1;
    u.uvent = 0;
    feeder(0.02f, 2e-4f);
    lift();
    const double in = 0.001 + 0.02 * static_cast<double>(2e-4f) * MW;
    const double out = static_cast<double>(r().cline) + r().eunit;
    EXPECT_NEAR(out, in, 1e-6 * in);
    fraction(r().feunit);
    EXPECT_GE(r().cline, 0.0f);
}

// The manhole above a lift station draws 0.02 mol/s of its headspace gas
// back up its line (its vent link draws more than its line brings): that
// gas leaves the headspace too, and the station lets out only the rest of
// the 1200 cm3/s that enter (1000 of makeup air, 200 up its line), 1200 x
// 273 / 22400 / 298 - 0.02 mol/s. Water in = water out + what it lets out +
// what the gas drawn up carries at the headspace's mole fraction.
TEST_F(Sumps, LiftStationWhoseGasIsDrawnBackUpTheLinesAbove) {
    unitrec& u = unit(15);
    u.rsv1 = 1;
    u.uvent = -200;
    feeder(-0.02f, 0);
    r().gmtoup = 0; // no balance has booked it yet
    lift();
    EXPECT_FLOAT_EQ(r().gmtoup, 0.02f);
    const double in = 1200 * 273.0 / 22400 / 298;
    EXPECT_NEAR(r().gmunit, in - 0.02, 1e-7 * in);
    const double drawnup = 0.02 * static_cast<double>(r().yout) * MW;
    EXPECT_GT(drawnup, 0.0);
    EXPECT_NEAR(static_cast<double>(r().cline) + r().eunit + drawnup, 0.001, 1e-6 * 0.001);
}

// A vent link brings 500 cm3/s of gas at 25 C to the lift station, whose
// line carries nothing on: the air-flow network sends that gas on with the
// displaced air, so the station lets out both, 1500 x 273 / 22400 / 298
// mol/s. What the link's gas carries is booked apart (vup).
TEST_F(Sumps, LiftStationLetsOutTheGasItsVentLinksBring) {
    unitrec& u = unit(15);
    u.rsv1 = 1;
    linkin(1e-5f);
    lift();
    const double out = 1500 * 273.0 / 22400 / 298;
    EXPECT_NEAR(r().gmunit, out, 1e-6 * out);
    EXPECT_NEAR(r().ventin, 500, 1e-3);
    EXPECT_NEAR(r().vup, 500 * 273.0 / 22400 / 298 * 1e-5 * MW, 1e-6 * r().vup);
}

// Gas richer than the water (0.02 mol/s at 2e-3 from the line above, beside
// the 1000 cm3/s of makeup air): the water takes up more than it gives off.
// The station books the share its water gives off as into clean gas, f
// times Gc / (Gc + Lc) of the equilibrium stage, and takes up `unittrans`
// before it, so that the water's load leaves at the share the stage keeps
// of it: twice the load in leaves 1 - feunit of the added load more in its
// water (booked as a gain alone, the whole added load would go on).
TEST_F(Sumps, LiftStationWhoseWaterTakesUpKeepsItsShareOfALoad) {
    for (const float f : {0.5f, 1.0f}) {
        SCOPED_TRACE(f);
        unitrec& u = unit(15);
        u.rsv1 = f;
        u.uvent = 0;
        std::vector<double> kept;
        for (const float cin : {0.001f, 0.002f}) {
            feeder(0.02f, 2e-3f);
            r().cin = cin;
            lift();
            ASSERT_GT(r().unittrans, 0.0f);
            const double N = 1000 * 273.0 / 22400 / 298 + 0.02;
            const double x = cin / 1000.0;
            const double ystar = 300 * x / (x + (1 - x) * MW / 18);
            const double Gc = N * ystar * MW, Lc = 1000 * x;
            EXPECT_NEAR(r().feunit, f * Gc / (Gc + Lc), 1e-5);
            const double held = static_cast<double>(cin) + r().unittrans;
            EXPECT_NEAR(held * (1 - static_cast<double>(r().feunit)), r().cline, 1e-6 * r().cline);
            // No more than the gas brings (all of it at equilibrium).
            EXPECT_LE(r().unittrans, 0.02 * static_cast<double>(2e-3f) * MW * (1 + 1e-6));
            kept.push_back(r().cline);
        }
        EXPECT_NEAR(kept[1] - kept[0], 0.001 * (1 - static_cast<double>(r().feunit)), 1e-5 * 0.001);
    }
}

// An approach to equilibrium above 1 counts as 1.
TEST_F(Sumps, LiftStationApproachAboveOne) {
    unitrec& u = unit(15);
    u.uvent = -200;
    u.rsv1 = 1;
    lift();
    const double at1 = r().feunit;
    u.rsv1 = 1.5f;
    lift();
    EXPECT_EQ(r().feunit, at1);
    fraction(r().feunit);
    EXPECT_GE(r().cline, 0.0f);
}

// A J trap with a negative period, length or radius emits nothing.
TEST_F(Sumps, JTrapWithNegativeGeometry) {
    struct Row {
        const char* what;
        float cmr, rsv1, dp;
    } rows[] = {{"period", 5.08f, 0, -1}, {"length", 5.08f, -30, 1}, {"radius", -5.08f, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        unitrec& u = unit(11);
        u.cmr = row.cmr;
        u.rsv1 = row.rsv1;
        u.rsv2 = 2.54f;
        u.dp = row.dp;
        world.project.wastes[1].flow = 0.001f;
        u.waste = 1;
        r().fevent = 0.5f;
        run(11);
        EXPECT_EQ(r().fevent, 0.0f);
        EXPECT_EQ(world.calc.fractionemitted, 0.0);
    }
}

// An open sump with an area or depth below 0 emits nothing and stays finite.
TEST_F(Sumps, OpenSumpWithNegativeGeometry) {
    for (auto [A, h] : {std::pair{-100.0f, 61.0f}, std::pair{1641.7f, -5.0f}}) {
        SCOPED_TRACE(A);
        unitrec& u = unit(7);
        u.rsv1 = A;
        u.rsv2 = h;
        run(7);
        EXPECT_EQ(r().feunit, 0.0f);
        EXPECT_EQ(r().eunit, 0.0f);
        EXPECT_TRUE(std::isfinite(r().kl));
        EXPECT_TRUE(std::isfinite(r().kg));
        EXPECT_TRUE(std::isfinite(r().e));
    }
}

// A covered open sump keeps no headspace emission of an earlier pass.
TEST_F(Sumps, CoveredOpenSumpHasNoHeadspaceTerms) {
    unitrec& u = unit(7);
    u.rsv1 = 1641.7f;
    u.rsv2 = 61;
    r().eheadout = 0.25f;
    r().eheadin = 0.5f;
    run(7);
    EXPECT_EQ(r().eheadout, 0.0f);
    EXPECT_EQ(r().eheadin, 0.0f);
    EXPECT_FLOAT_EQ(r().e, r().eunit);
}

// A unit without volume adds no rate from its vent gas and says so once.
TEST_F(Sumps, VentAdditionWithoutVolume) {
    world.unit(3, 24, 3);
    unitrec& link = world.unit(7, 16, 3);
    link.uvent = 100;
    link.temp = 25;
    world.results(7).gmvent = 0.004f;
    world.results(7).yvent = 1e-4f;
    for (int k = 0; k < 2; ++k) {
        Engine e = world.engine();
        double C = 10, A = 0, R = -1;
        ventaddition(e, 3, 1, C, 0.01, 0, A, R);
        EXPECT_EQ(R, 0.0);
        EXPECT_EQ(C, 10.0);
    }
    ASSERT_EQ(world.headless.messages.shown.size(), 1u);
    EXPECT_NE(world.headless.messages.shown[0].text.find("Unit 3 has no volume"), std::string::npos);
}

// A collection unit without a vent link hands nothing on: the blank record
// 0 stays blank.
TEST_F(Sumps, CarryWithoutALinkWritesNoTemplate) {
    world.unit(3, 8, 3);
    world.results(3).linkno = 0;
    world.results(3).ventgas = 500;
    world.results(3).gmduct = 0.02f;
    world.results(3).yout = 1e-4f;
    Engine e = world.engine();
    carryventgas(e, 3);
    EXPECT_EQ(world.project.units[0].uvent, 0.0f);
    EXPECT_EQ(world.project.units[0].temp, 0.0f);
    EXPECT_EQ(world.results(0).gmvent, 0.0f);
    EXPECT_EQ(world.results(0).vup, 0.0f);
}
