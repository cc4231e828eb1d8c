// The equilibrium stage. Expected numbers come from
// tests/collection/collection_reference.py (section "Stage" and
// "Reverse-flow stage").
#include "collection/stage.h"

#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

struct StageOut {
    double fraction, Xo, Yo, N;
};

struct Stage : ::testing::Test {
    CollectionWorld world;
    StageOut run(double Q, double G, double K, double T, double X0, double Y0, double f) {
        StageOut o{0, -1, -1, -1};
        o.fraction = headspaceloss(world.calc, Q, G, K, T, X0, o.Xo, Y0, o.Yo, o.N, f);
        return o;
    }
};

void expectFinite(const StageOut& o) {
    EXPECT_TRUE(std::isfinite(o.fraction));
    EXPECT_TRUE(std::isfinite(o.Xo));
    EXPECT_TRUE(std::isfinite(o.Yo));
    EXPECT_TRUE(std::isfinite(o.N));
}

} // namespace

TEST_F(Stage, OneStageComputedIndependently) {
    // 1 L/s of water at 1 ppm meets 0.5 L/s of clean air, K = 300 y/x, 25 C.
    const StageOut full = run(1000, 500, 300, 25, 1e-6, 0, 1);
    EXPECT_NEAR(full.N, 0.02044883, 1e-8);
    EXPECT_NEAR(full.Yo, 6.225851e-05, 1e-10);
    EXPECT_NEAR(full.Xo, 9.005571e-07, 1e-12);
    EXPECT_NEAR(full.fraction, 0.09944289, 1e-7);

    const StageOut half = run(1000, 500, 300, 25, 1e-6, 0, 0.5);
    EXPECT_NEAR(half.Yo, 3.112925e-05, 1e-10);
    EXPECT_NEAR(half.Xo, 9.502786e-07, 1e-12);
    EXPECT_NEAR(half.fraction, 0.04972144, 1e-7);
}

TEST_F(Stage, EdgeCases) {
    // K = 0: nothing strips, the gas stays clean.
    StageOut o = run(1000, 500, 0, 25, 1e-6, 0, 1);
    EXPECT_EQ(o.fraction, 0.0);
    EXPECT_EQ(o.Yo, 0.0);
    EXPECT_NEAR(o.Xo, 1e-6, 1e-18);

    // Nothing in water or gas: no fraction, and only tiny compositions from
    // the 1e-14 the stage runs on.
    o = run(1000, 500, 300, 25, 0, 0, 1);
    EXPECT_EQ(o.fraction, 0.0);
    EXPECT_LT(std::fabs(o.Yo), 1e-12);
    EXPECT_LT(std::fabs(o.Xo), 1e-13);

    // Clean water under compound-laden gas: the relative change of the gas,
    // negative.
    o = run(1000, 500, 300, 25, 0, 1e-5, 0.5);
    EXPECT_LT(o.fraction, 0.0);
    EXPECT_NEAR(o.fraction, 0.5 * (o.Yo - 1e-5) / 1e-5, 1e-12);

    // No gas: nothing moves and the inlets come back.
    o = run(1000, 0, 300, 25, 1e-6, 2e-6, 1);
    EXPECT_EQ(o.N, 0.0);
    EXPECT_EQ(o.fraction, 0.0);
    EXPECT_EQ(o.Xo, 1e-6);
    EXPECT_EQ(o.Yo, 2e-6);
    // No water: the same.
    o = run(0, 500, 300, 25, 1e-6, 2e-6, 1);
    EXPECT_EQ(o.fraction, 0.0);
    EXPECT_EQ(o.Xo, 1e-6);
}

TEST_F(Stage, ZeroMolecularWeightBecomes100) {
    world.calc.curcompound.mw = 0;
    const StageOut o = run(1000, 500, 300, 25, 1e-6, 0, 1);
    EXPECT_EQ(world.calc.curcompound.mw, 100.0f);
    EXPECT_GT(o.fraction, 0.0);
}

TEST_F(Stage, GasAgainstTheWaterKeepsTheBalance) {
    // Gas entering against the water (a negative gas flow). As first
    // described the branch mixed mol/g with mole fractions and returned a
    // negative Xo with fractions of 1.0019 and 1.0166 for the two laden
    // gases below; now the molar balance over gas and water closes.
    struct Case {
        double Y0, fraction, Xo, Yo;
    };
    const Case cases[] = {
        {0, 0.1104237, 8.895763e-07, 6.913333e-05},
        {2e-5, 0.07847859, 9.215214e-07, 6.913333e-05},
        // Gas richer than equilibrium with the inlet water: the water gains,
        // the gas loses 65 % of its compound.
        {2e-4, -0.6543334, 1.209028e-06, 6.913333e-05},
    };
    const double MW = 78.11f;
    for (const Case& c : cases) {
        const StageOut o = run(1000, -500, 300, 25, 1e-6, c.Y0, 1);
        expectFinite(o);
        EXPECT_NEAR(o.N, -0.02044883, 1e-8);
        EXPECT_NEAR(o.fraction, c.fraction, 1e-6) << c.Y0;
        EXPECT_NEAR(o.Xo, c.Xo, 1e-12) << c.Y0;
        EXPECT_NEAR(o.Yo, c.Yo, 1e-10) << c.Y0;
        EXPECT_GE(o.Xo, 0.0);
        EXPECT_LE(o.fraction, 1.0);
        // mol/s in = mol/s out, gas counted as a positive flow.
        const double Ng = -o.N;
        const double in = Ng * c.Y0 + 1000 * 1e-6 / MW;
        const double out = Ng * o.Yo + 1000 * o.Xo / MW;
        EXPECT_NEAR(out, in, in * 1e-12) << c.Y0;
    }
}

TEST_F(Stage, GasAgainstTheWaterThatTakesNothing) {
    // K = 0 leaves no compound in the leaving gas (no gas molar flow of
    // compound to divide by): the water keeps its compound.
    const StageOut o = run(1000, -500, 0, 25, 1e-6, 0, 1);
    expectFinite(o);
    EXPECT_EQ(o.Yo, 0.0);
    EXPECT_NEAR(o.Xo, 1e-6, 1e-18);
    EXPECT_EQ(o.fraction, 0.0);
    // With compound in the entering gas it all goes into the water.
    const StageOut laden = run(1000, -500, 0, 25, 1e-6, 2e-5, 1);
    expectFinite(laden);
    EXPECT_EQ(laden.Yo, 0.0);
    EXPECT_DOUBLE_EQ(laden.fraction, -1.0);
}
