// The spray field: its three stages and their combination, the fetch of the
// surface, the unit without spray, and the nitrogen out. Numbers:
// models_reference.py (spray_field).
#include "modelfixture.h"

#include "livestock/register.h"
#include "livestock/sprayfield.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

// Droplets falling at 500 cm/s with a coefficient of 0.01 cm/s.
LivestockServices droplets() {
    LivestockServices s;
    s.droplettransfer = [](double, double& v, double, double, double, double, double& K) {
        v = 500;
        K = 0.01;
    };
    return s;
}

// 1 L/s with 0.1 g/s of the compound (100 mg/L) sprayed 8 h a day as 0.1 cm
// droplets from 10 ft onto 10000 m2, ponding 10 minutes, wind 400 cm/s.
struct Spray : ModelFarm {
    LivestockServices services = droplets();
    Spray() {
        compound(4, 78, 1.0e-5f, 0.09f, 1.0e-6f);
        unit(1, 53, 1, 0.1);
        general(400, 20);
        parm(3) = 8;
        parm(5) = 0.1;
        parm(6) = 10;
        parm(7) = 10000;
        parm(9) = 10;
    }
    void run() {
        runmodel([this](Engine& e, std::int16_t& u) { sprayfieldmodel(e, u, services); });
    }
};

TEST(SprayField, StagesCombineInOrder) {
    double spray = 0;
    // 0.1 + 0.2 x 0.9 = 0.28; 0.5 x 0.72 + 0.28 = 0.64.
    EXPECT_NEAR(spraycombination(0.1, 0.2, 0.5, spray), 0.64, 1e-15);
    EXPECT_NEAR(spray, 0.28, 1e-15);
    // A tenth of the side, at least 500 cm.
    EXPECT_EQ(sprayfetch(2000), 500);
    EXPECT_EQ(sprayfetch(2500), 500);
    EXPECT_NEAR(sprayfetch(10000), 1000, 1e-12);
}

TEST(SprayField, ThreeStages) {
    Spray f;
    f.details();
    f.run();
    EXPECT_NEAR(f.w->calc.fractionemitted, 0.149281132322, 1e-7); // the rise
    EXPECT_NEAR(f.fe(), 0.415176891469, 1e-7);
    EXPECT_NEAR(f.results(1).e, 0.0415176891469, 1e-8);
    EXPECT_FLOAT_EQ(f.results(1).area, 10000);
    EXPECT_FLOAT_EQ(f.results(1).srcheight, 0.001f);
    EXPECT_NEAR(f.w->calc.resultlist[192], 100 * (1 - 0.415176891469), 1e-5);
    EXPECT_TRUE(f.hasline("The fraction loss from the spray fall is 0.30633"));
    EXPECT_TRUE(f.hasline("The total fraction loss from the spray is 0.40988"));
    EXPECT_TRUE(f.hasline("The estimated fraction loss from the surface is 0.008972"));
    // The surface coefficient in m/s (0.18 x the molar value).
    EXPECT_TRUE(f.hasline("The mass transfer coefficient at the surface is " + fmtnum(0.18 * 1.66894366906e-06) +
                          " m/s"));
    EXPECT_TRUE(f.hasline("    distance of exposed waste drop is  304.8 cm."));
    EXPECT_EQ(f.state().residencehours, 600.0 / 3600);
}

// The rise depends on KL alone: N = 3000 KL, whatever the flow.
TEST(SprayField, RiseDoesNotDependOnTheFlow) {
    Spray f;
    f.run();
    Spray g;
    g.unit(1, 53, 7, 0.7f);
    g.run();
    EXPECT_DOUBLE_EQ(f.w->calc.fractionemitted, g.w->calc.fractionemitted);
}

TEST(SprayField, NoSprayAndNoPonding) {
    Spray f;
    f.parm(3) = 0;
    f.results(1).e = 5;
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline(" No spray in unit."));
    EXPECT_EQ(f.results(1).e, 0);
    EXPECT_EQ(f.results(1).feunit, 0);
    EXPECT_FLOAT_EQ(f.results(1).cout, 0.1f);
    EXPECT_EQ(f.state().residencehours, 600.0 / 3600);

    // No infiltration time: nothing is lost from the surface.
    Spray g;
    g.parm(9) = 0;
    g.details();
    g.run();
    EXPECT_TRUE(g.hasline("The estimated fraction loss from the surface is 0."));
    EXPECT_NEAR(g.fe(), 0.409882471011, 1e-7);
    EXPECT_EQ(g.state().residencehours, 0);

    // No droplets, or no fall velocity: no loss in the fall.
    Spray h;
    h.parm(5) = 0;
    h.details();
    h.run();
    EXPECT_TRUE(h.hasline("The fraction loss from the spray fall is 0."));
    Spray k;
    k.services = LivestockServices{};
    k.run();
    EXPECT_TRUE(std::isfinite(k.fe()));
}

// The livestock services carry the treatment library's falling droplet: a
// 2 mm drop of a benzene-like compound over 100 m reaches its terminal
// velocity (packedbed_reference.py, "droplet").
TEST(SprayField, TheServicesFallWithTheTreatmentDroplet) {
    const LivestockServices s = livestockservices();
    ASSERT_TRUE(static_cast<bool>(s.droplettransfer));
    double v = 0, K = 0;
    s.droplettransfer(0.2, v, 10000, 0.088, 9.8e-6, 5.5e-3, K);
    EXPECT_NEAR(v, 703.5264706814485, 1e-9);
    EXPECT_NEAR(K, 0.0004154346023047432, 1e-15);
}

// Ammonia: the release and the organic nitrogen the unit's NOC wastes carry.
TEST(SprayField, NitrogenOut) {
    Spray f;
    f.nocwaste(1, 1, 1, "30");
    f.run();
    EXPECT_NEAR(f.state().nh3released, f.results(1).e * 14.0 / 17, 1e-9);
    EXPECT_NEAR(f.state().tknadded, 0.03 + 14.0 / 17 * 0.001 * 100, 1e-9);
    EXPECT_EQ(f.nitrogenrow(1), nullptr); // another compound: no row

    Spray g;
    g.ammonia();
    g.details();
    g.run();
    const NitrogenRow* row = g.nitrogenrow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR((*row)[1], g.state().nh3released, 1e-12);
    EXPECT_TRUE(g.hasline("_______ spray inlet Nitrogen loadings___"));
    EXPECT_TRUE(g.hasline("(MB) The waste nitrogen loading exiting the spray on field is "));
}

// The jet's liquid film takes its velocity in m/s: 0.0041 x 12.739 m/s x
// (1e-5 / 8.8e-6)^0.66 = 0.056827 m/s (not 5.68 m/s from cm/s).
TEST(SprayField, RiseFilmInMetresPerSecond) {
    Spray f;
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("    liquid mass transfer coefficient 0.056827 m/s"));
}

// A negative spray height or infiltration time counts as none: no fall, no
// surface loss, and no square root of a negative.
TEST(SprayField, NegativeHeightAndTimeAreNone) {
    Spray f;
    f.parm(6) = -10;
    f.parm(9) = -5;
    f.run();
    Spray g;
    g.parm(6) = 0;
    g.parm(9) = 0;
    g.run();
    EXPECT_TRUE(std::isfinite(f.fe()));
    EXPECT_EQ(f.fe(), g.fe());
    EXPECT_EQ(f.state().residencehours, 0);
}

} // namespace
} // namespace tarven::testing
