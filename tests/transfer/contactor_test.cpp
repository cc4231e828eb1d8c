// The counter-current contactor. Expected numbers: the "contactor" section of
// tests/treatment/packedbed_reference.py, which solves all segment balances
// of a case as one linear system instead of marching.
#include "transfer/contactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarven;

namespace {

constexpr double kMW = 78.11;

// One call's arguments and results.
struct Bed {
    double G = 2, L = 100, m = 300, kb = 0, A = 0.01, N = 10, t = 100, yin = 0, xin = 1e-6;
    double yout = -1, xout = -1, fr = -1, fb = -1, g = -1;
    Bed& go() {
        conduittransfer(G, L, m, kb, A, N, t, yin, yout, xin, xout, fr, fb, g, kMW);
        return *this;
    }
    // What entered less what left, over what entered (removal counted out).
    double imbalance() const {
        const double in = G * yin + L * xin;
        return (in - G * yout - L * xout - fb * in) / in;
    }
};

void expectrel(double actual, double expected, double rel, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << what;
}

} // namespace

TEST(Contactor, AgreesWithTheSegmentBalancesSolvedAtOnce) {
    struct Case {
        const char* name;
        double kb, yin, xin;
        double yout, xout, fr, fb, g;
    } cases[] = {
        {"stripping", 0, 0, 1e-6, 2.949381128627869e-05, 4.1012377427442613e-07, 0.5898762257255739, 0, 0},
        {"stripping with removal", 1e-3, 0, 1e-6, 2.825324993130187e-05, 3.739272415321471e-07, 0.6260727584678528,
         0.06100775984181547, 0},
        {"lean gas", 0, 1e-5, 1e-6, 3.851068424340273e-05, 4.297863151319453e-07, 0.5702136848680547, 0, 0},
        {"rich gas", 0, 1e-3, 1e-7, 0.0009046366768410317, 2.007266463179367e-06, 0, 0, 0.014897658343894034},
        {"rich gas with removal", 1e-3, 1e-3, 1e-7, 0.0009028015720899018, 1.9209427195733407e-06, 0,
         0.006120688488986228, 0.015184338408115549},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bed r;
        r.kb = c.kb;
        r.yin = c.yin;
        r.xin = c.xin;
        r.go();
        expectrel(r.yout, c.yout, 1e-9, "yout");
        expectrel(r.xout, c.xout, 1e-9, "xout");
        expectrel(r.fr, c.fr, 1e-9, "fr");
        expectrel(r.fb, c.fb, 1e-9, "fb");
        expectrel(r.g, c.g, 1e-9, "gas lost");
        EXPECT_NEAR(r.imbalance(), 0, 1e-9);
        EXPECT_EQ(r.N, 10);
    }
}

TEST(Contactor, WithoutGasOrLiquidTheInletsPass) {
    for (const auto& [G, L] : {std::pair{0.0, 100.0}, std::pair{2.0, 0.0}, std::pair{2.0, -1.0}}) {
        Bed r;
        r.G = G;
        r.L = L;
        r.yin = 2e-6;
        r.fb = 0.25; // the caller's value stays
        r.go();
        EXPECT_EQ(r.yout, 2e-6);
        EXPECT_EQ(r.xout, 1e-6);
        EXPECT_EQ(r.fr, 0);
        EXPECT_EQ(r.g, 0);
        EXPECT_EQ(r.fb, 0.25);
    }
}

TEST(Contactor, WritesBackItsFloors) {
    // More than 99 segments run as 99 (the reference's 99-segment case).
    Bed r;
    r.kb = 1e-3;
    r.N = 150;
    r.go();
    EXPECT_EQ(r.N, 99);
    expectrel(r.yout, 2.9132072009260403e-05, 1e-9, "yout");
    expectrel(r.xout, 3.5493508116385945e-07, 1e-9, "xout");
    expectrel(r.fb, 0.06242347865094308, 1e-9, "fb");

    Bed part;
    part.N = 10.7;
    part.go();
    EXPECT_EQ(part.N, 10);
    Bed ten;
    ten.go();
    EXPECT_EQ(part.xout, ten.xout);

    Bed zero;
    zero.m = 0;
    zero.yin = -1e-6;
    zero.xin = -1e-6;
    zero.go();
    EXPECT_EQ(zero.m, 1e-20);
    EXPECT_EQ(zero.yin, 0);
    EXPECT_EQ(zero.xin, 0);
    EXPECT_EQ(zero.yout, 0);
    EXPECT_EQ(zero.xout, 0);
}

TEST(Contactor, WithoutRemovalTheGasLeavesWithTheBalance) {
    // A gas leaner than equilibrium with the entering liquid (1e-5 below
    // 300 x 1e-6): the liquid loses, the gas takes exactly what it lost.
    Bed r;
    r.yin = 1e-5;
    r.go();
    EXPECT_DOUBLE_EQ(r.yout, (r.G * r.yin + r.L * r.xin - r.L * r.xout) / r.G);
    EXPECT_GT(r.yout, r.yin);
    EXPECT_EQ(r.g, 0);
    // Pure stripping: nothing lost by the gas, fr from the liquid.
    Bed s;
    s.go();
    EXPECT_EQ(s.g, 0);
    EXPECT_DOUBLE_EQ(s.fr, (s.xin - s.xout) / s.xin);
}

TEST(Contactor, ALiquidExitAboveTheCapIsHeldToIt) {
    // A transfer rate below 0 makes the segments give the liquid more than it
    // brought while the gas brings none (cap x_in, 1e-6).
    Bed removal;
    removal.kb = 1e-4;
    removal.A = -0.001;
    removal.go();
    EXPECT_EQ(removal.xout, 1e-6); // no transfer
    EXPECT_EQ(removal.yout, 0);
    EXPECT_EQ(removal.fr, 0);
    expectrel(removal.fb, 0.010520504172517906, 1e-9, "fb of the segments");

    Bed none;
    none.A = -0.001;
    none.go();
    EXPECT_EQ(none.xout, 1e-6); // the cap
    EXPECT_EQ(none.yout, 0);    // the balance
    EXPECT_EQ(none.fb, 0);
}

TEST(Contactor, ANegativeLiquidExitIsNeverReturned) {
    // Gas far richer than equilibrium, against a negative rate: the segments
    // leave the liquid below 0 (-2.45e-7); it comes back at the floor 1e-20
    // and the liquid's whole compound counts as lost.
    Bed r;
    r.A = -0.001;
    r.yin = 1e-3;
    r.xin = 1e-7;
    r.go();
    EXPECT_EQ(r.xout, 1e-20);
    EXPECT_GE(r.yout, 0);
    EXPECT_NEAR(r.fr, 1, 1e-12);
}

TEST(Contactor, LittleGasAgainstMuchLiquidLeavesInEquilibriumWithTheLiquidEntering) {
    // A sewer run's headspace air against its water: L / G from 1e6 to 1e12
    // (a march from one end lost every digit beyond some 1e5). The gas meets
    // the entering liquid last and leaves in equilibrium with it, m x_in, and
    // takes exactly what the liquid loses (packedbed_reference.py, "little
    // gas").
    for (const double G : {1e-3, 1e-6, 1e-9}) {
        SCOPED_TRACE(G);
        Bed r;
        r.G = G;
        r.L = 1000;
        r.go();
        expectrel(r.yout, 300 * 1e-6, 1e-9, "yout");
        expectrel(r.xout, 1e-6 - G * 300 * 1e-6 / 1000, 1e-9, "xout");
        EXPECT_NEAR(r.imbalance(), 0, 1e-12);
    }
}

TEST(Contactor, AGasThatHoldsNothingLeavesTheLiquidToItsRemoval) {
    // m at its floor: every segment's transfer term holds a factor of about
    // 1e20 (a march from one end overflowed here). Solved at once, the gas
    // takes nothing and the liquid loses only what its removal takes: x(j)
    // = x(j - 1) / (1 + kb dz) in each of the 30 segments of dz = 1, and
    // Rb = kb dz (x(1) + ... + x(30)) (packedbed_reference.py, "gas holding
    // nothing").
    Bed r;
    r.m = 0;
    r.kb = 1e-3;
    r.A = 1;
    r.N = 30;
    r.t = 30;
    r.go();
    double x = 1e-6, removed = 0;
    for (int j = 1; j <= 30; ++j) {
        x /= 1.001;
        removed += 1e-3 * x;
    }
    expectrel(r.xout, x, 1e-9, "xout");
    EXPECT_NEAR(r.yout, 0, 1e-18);
    expectrel(r.fb, removed / 1e-6, 1e-9, "fb");
    expectrel(r.fr, (1e-6 - x) / 1e-6, 1e-9, "fr");
    EXPECT_EQ(r.g, 0);
    // Fewer segments than one: one equilibrium stage.
    Bed n;
    n.N = 0.5;
    n.go();
    EXPECT_EQ(n.N, 0);
    EXPECT_DOUBLE_EQ(n.xout, n.L * 1e-6 / (n.L + n.G * 300));
    EXPECT_DOUBLE_EQ(n.yout, 300 * n.xout);
}
