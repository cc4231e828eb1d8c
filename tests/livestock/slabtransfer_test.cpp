// The slab transfer: the layer table, the shares of its three branches, the
// ammonia outputs and the guards. Numbers: models_reference.py (slab_litter)
// and the hand arithmetic in the comments.
#include "modelfixture.h"

#include "livestock/slabtransfer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

struct SlabCall {
    double limited = 0.25, percent = -7, conc = -7, E = -7, F = -7, G = -7, R = -7, secondary = -7;
};

// 4 cm of litter (kind 33) for 24 h at 25 C, 1000 mg N/kg, half the
// available 0.1 g N/s as ammonia, over 92.9 m2.
struct Litter : ModelFarm {
    LivestockServices services = millingtonquirk();
    Litter() {
        ammonia();
        unit(1, 52, 1, 0);
        state().ammoniaflag = 1;
        state().navailable = 0.1;
    }
    SlabCall run(int kind = 33, double L = 4, double hours = 24, double share = 0.5) {
        SlabCall c;
        Engine e = engine();
        ammoniasurfacetransfer(e, services, 1, 1000, c.limited, c.percent, hours, 25, kind, L, c.conc, c.E, c.F, c.G,
                               c.R, 92.9, c.secondary, 0, share);
        return c;
    }
};

TEST(SlabTransfer, AmmoniaInLitter) {
    Litter f;
    const SlabCall c = f.run();
    EXPECT_NEAR(c.conc, 607.142857143, 1e-6);
    EXPECT_NEAR(c.F, 0.247341447416, 1e-8); // single-precision properties
    EXPECT_NEAR(c.G, 7.21528106717e-06, 1e-12);
    EXPECT_NEAR(c.R, 0.752651337303, 1e-8);
    EXPECT_NEAR(c.percent, 12.3670723708, 1e-6);
    EXPECT_NEAR(c.E, 0.0150171593074, 1e-9);
    EXPECT_NEAR(c.secondary, 0.001 * 0.0150171593074, 1e-12);
    EXPECT_EQ(c.limited, 0.25);
    const NitrogenState& s = f.state();
    EXPECT_NEAR(s.nh3released, 0.0123670723708, 1e-9);
    EXPECT_NEAR(s.no2released, 0.001 * 0.0150171593074, 1e-12);
    EXPECT_NEAR(s.nh3formed, 0.05, 1e-15);
    EXPECT_NEAR(f.w->calc.unitconc, 0.000303571428571, 1e-12);
}

TEST(SlabTransfer, KindsOneAndTwoAreOneLayer) {
    Litter f;
    const SlabCall one = f.run(1);
    const SlabCall two = f.run(2);
    EXPECT_EQ(one.F, two.F);
    EXPECT_EQ(one.G, two.G);
    EXPECT_EQ(one.R, two.R);
    EXPECT_EQ(one.E, two.E);
    EXPECT_NE(one.F, f.run(33).F);
    SlabCall limit;
    limit.limited = 0.6;
    Engine e = f.engine();
    ammoniasurfacetransfer(e, f.services, 1, 1000, limit.limited, limit.percent, 24, 25, 1, 4, limit.conc, limit.E,
                           limit.F, limit.G, limit.R, 92.9, limit.secondary, 0, 0.5);
    EXPECT_EQ(limit.limited, 0.45);
}

// A layer of the unit's own (kind 3): decay only with biomass; without water
// nothing past the layer's properties is set.
TEST(SlabTransfer, UnitLayerAndItsBiomass) {
    Litter f;
    f.parm(4) = 0.5;  // total porosity
    f.parm(5) = 0.25; // air-filled
    f.parm(9) = 0.3;  // water
    f.parm(8) = 0;    // no biomass: tau = 1e10 s
    f.w->calc.curcompound.kmax = 10;
    const SlabCall still = f.run(3);
    // r = 86400 / 1e10: G is of the order of r.
    EXPECT_LT(still.G, 1e-4);
    EXPECT_NEAR(still.F + still.G + still.R, 1, 1e-12);
    f.parm(8) = 100; // tau = 482823.072 / (100 x 10) = 482.8 s
    const SlabCall decaying = f.run(3);
    EXPECT_GT(decaying.G, 0.5);

    f.parm(9) = 0;
    f.state().nh3formed = 3;
    f.w->calc.unitconc = 9;
    const SlabCall dry = f.run(3);
    EXPECT_EQ(dry.percent, -7);
    EXPECT_EQ(dry.E, -7);
    EXPECT_EQ(dry.F, -7);
    EXPECT_EQ(dry.G, -7);
    EXPECT_EQ(dry.R, -7);
    EXPECT_EQ(f.state().nh3formed, 3);
    EXPECT_NEAR(dry.conc, 607.142857143, 1e-6); // set before the layer's table
    EXPECT_EQ(f.w->calc.unitconc, 0);
}

TEST(SlabTransfer, AnotherCompoundKeepsItsConcentration) {
    Litter f;
    f.compound(4, 78, 1.0e-5f, 0.09f, 5.5e-3f);
    f.state().ammoniaflag = 0;
    f.state().nh3released = 0.7;
    SlabCall c;
    c.conc = 55;
    Engine e = f.engine();
    ammoniasurfacetransfer(e, f.services, 1, 1000, c.limited, c.percent, 24, 25, 33, 4, c.conc, c.E, c.F, c.G, c.R,
                           92.9, c.secondary, 0, 0.5);
    EXPECT_EQ(c.conc, 55);
    EXPECT_EQ(f.state().nh3released, 0.7);
    EXPECT_EQ(c.secondary, -7);
    EXPECT_NEAR(f.state().nh3formed, 0.05, 1e-15);
    EXPECT_GT(c.F, 0);
    // E = M A F / t with M = c L w / 10^6.
    EXPECT_NEAR(c.E, 55 * 4 * 0.5 / 1e6 * 92.9 * c.F / 86400, 1e-15);
}

TEST(SlabTransfer, NoDepthOrNoTimeTransfersNothing) {
    for (auto [L, hours] : {std::pair{0.0, 24.0}, std::pair{4.0, 0.0}}) {
        Litter f;
        f.state().nh3released = 0.3;
        const SlabCall c = f.run(33, L, hours);
        EXPECT_EQ(c.F, 0);
        EXPECT_EQ(c.G, 0);
        EXPECT_EQ(c.R, 1);
        EXPECT_EQ(c.E, 0);
        EXPECT_EQ(c.percent, 0);
        EXPECT_EQ(f.state().nh3released, 0);
        EXPECT_NEAR(f.state().nh3formed, 0.05, 1e-15);
    }
}

// The limits of the three branches, tau = 1000 s. pi^2/4 = 2.4674000736
// (pi = 3.141592).
TEST(SlabTransfer, BranchLimits) {
    const double pi24 = 3.141592 * 3.141592 / 4;
    // Z at 0.62: above, s = 0.1878 + 0.811 x 0.62/1.62 = 0.498183; at or
    // below, s = sqrt(0.62 / 2.4674) = 0.501275.
    const double kZ = 0.62 / (1000 * pi24);
    EXPECT_NEAR(slabshares(10, 1000, kZ * (1 + 1e-9)).s, 0.498183, 1e-6);
    EXPECT_NEAR(slabshares(10, 1000, kZ * (1 - 1e-9)).s, 0.501275, 1e-6);
    // s at 0.33 (tau k = 0.1089): below it branch 1, from it on branch 2 or 3.
    const double ks = 0.1089 / 1000;
    EXPECT_EQ(slabshares(10, 1000, ks * (1 - 1e-6)).branch, 1);
    EXPECT_EQ(slabshares(10, 1000, ks * (1 + 1e-6)).branch, 3);
    // Fo at 0.22 with s = sqrt(0.2) = 0.447: above it branch 2, else 3.
    const double k = 0.2 / 1000;
    EXPECT_EQ(slabshares(0.22 / k * (1 + 1e-9), 1000, k).branch, 2);
    EXPECT_EQ(slabshares(0.22 / k * (1 - 1e-9), 1000, k).branch, 3);
    // Branch 3 by hand: Fo = 0.2, r = 1: f0 = 2 sqrt(0.2/pi) = 0.504627,
    // F = (1 - 1/3) f0 = 0.336418, R = e^-1 (1 - f0) = 0.182237; G =
    // 1 - F - R = 0.481345 stays below 1 - s = 0.552786.
    const SlabShares b3 = slabshares(1000, 1000, k);
    EXPECT_EQ(b3.branch, 3);
    EXPECT_NEAR(b3.f0, 0.504627, 1e-6);
    EXPECT_NEAR(b3.F, 0.336418, 1e-6);
    EXPECT_NEAR(b3.R, 0.182237, 1e-6);
    EXPECT_NEAR(b3.G, 0.481345, 1e-6);
}

// Short decay time, long holding: below s = 0.33 the share emitted without
// decay is at most the whole layer, so nothing remaining is negative.
// tau 10 s, k 0.005/s: s = sqrt(0.05) = 0.2236; t 200 s: Fo = 1 gives
// 2 sqrt(1/pi) = 1.128, held at 1.
TEST(SlabTransfer, EmittedShareWithoutDecayAtMostOne) {
    const SlabShares s = slabshares(200, 10, 0.005);
    EXPECT_EQ(s.branch, 1);
    EXPECT_EQ(s.f0, 1);
    EXPECT_GE(s.R, 0);
}

} // namespace
} // namespace tarven::testing
