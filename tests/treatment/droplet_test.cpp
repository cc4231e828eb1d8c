// The falling droplet. Expected numbers: the "droplet" section of
// packedbed_reference.py beside this file.
#include "treatment/droplet.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarven;

namespace {

constexpr double kDv = 0.088, kDl = 9.8e-6, kHl = 5.5e-3; // benzene at 25 C

} // namespace

TEST(Droplet, RegimesCapAndCoefficient) {
    struct Case {
        double d, h, v, K;
    } cases[] = {
        {0.005, 1000, 7.561728395061728, 0.0007387930787187984},   // Stokes: 980 d^2 / (18 x 0.00018)
        {0.0101, 1000, 30.15342360827812, 0.0007387570681396452},  // the bound belongs to the middle regime
        {0.051, 1000, 355.2634532457866, 0.000738724308645373},    // and this one to the constant drag
        {0.2, 10000, 703.5264706814485, 0.0004154346023047432},    // terminal velocity of a 2 mm drop
        {0.2, 5, 49.49747468305832, 0.0027710765807617338},        // 980 sqrt(2 x 5 / 980) / 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        double v = -1, Dl = kDl, K = -1;
        droplettransfer(c.d, v, c.h, kDv, Dl, kHl, K);
        EXPECT_NEAR(v, c.v, c.v * 1e-12);
        EXPECT_NEAR(K, c.K, c.K * 1e-12);
        EXPECT_EQ(Dl, kDl);
    }
    // Just below the middle regime's bound the Stokes law holds (its
    // velocity would be 30.87 cm/s there, the middle law gives 30.15).
    double v = 0, Dl = kDl, K = 0;
    droplettransfer(0.010099999, v, 1000, kDv, Dl, kHl, K);
    EXPECT_NEAR(v, 980 * 0.010099999 * 0.010099999 / (18 * 0.00018), 1e-9);
}

TEST(Droplet, NoHeightNoDropletNoLiquidDiffusivity) {
    double v = -1, Dl = 0, K = -1;
    droplettransfer(0.2, v, 0, kDv, Dl, kHl, K);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(K, 0);
    EXPECT_EQ(Dl, 0); // no fall: the diffusivity is not needed

    droplettransfer(0.2, v, 100, kDv, Dl, kHl, K);
    EXPECT_EQ(Dl, 1e-5);
    EXPECT_GT(K, 0);

    // No droplet: nothing crosses (never an infinite or undefined K).
    Dl = kDl;
    droplettransfer(0, v, 100, kDv, Dl, kHl, K);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(K, 0);
    // No Henry's law constant: no gas side to cross.
    K = -1;
    droplettransfer(0.2, v, 100, kDv, Dl, 0, K);
    EXPECT_EQ(K, 0);
}
