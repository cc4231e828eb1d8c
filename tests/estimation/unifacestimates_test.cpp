// Henry's law, partition coefficients, solubility, flash equilibrium and the
// purge-test recovery from UNIFAC activity coefficients.
#include "estfixture.h"

#include "core/numtext.h"
#include "estimation/unifacestimates.h"
#include "estimation/vaporpressure.h"
#include "estimation/watervapor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

using namespace tarven;
using namespace tarven::testing;

namespace {

struct Reference {
    const char* name;
    long record;
    double hl25, yx25, hl50, kow, koc, sol;
};

// tests/estimation/estimation_reference.py: the published UNIFAC equations
// over the shipped group parameters, with the compounds' molecular weights
// and Antoine constants as the shipped compound database holds them.
constexpr Reference kReference[] = {
    {"benzene", 95, 0.0054384, 301.8725459, 0.012032, 145.7799835, 57.02017486, 1796.614762},
    {"toluene", 150, 0.0081258, 451.043197, 0.0191693, 597.4042967, 175.7746932, 424.1899221},
    {"trichloroethylene", 156, 2.79e-05, 1.549278633, 7.66e-05, 3.881424704, 0.6417002052, 864209.2587},
    {"phenol", 130, 6.56e-08, 0.003645045149, 8.65e-07, 52.47375308, 4.42215631, 992035.7019},
};

void expectRelative(double actual, double expect, const char* what, const char* name) {
    EXPECT_NEAR(actual / expect, 1.0, 1e-4) << what << " of " << name << ": " << actual << " vs " << expect;
}

} // namespace

class UnifacEstimates : public EstimationFixture {};

TEST_F(UnifacEstimates, ShippedCompoundsAgreeWithThePublishedEquations) {
    std::string error;
    ASSERT_TRUE(db->compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error)) << error;
    for (const Reference& r : kReference) {
        ASSERT_TRUE(db->compounds.readMaster(r.record, cur)) << r.name;
        ASSERT_EQ(trimmedName(cur), r.name);
        double yx = 0, hl = 0;
        henryunifac(ctx, 25, cur.number, yx, hl);
        expectRelative(hl, r.hl25, "H at 25 C", r.name);
        expectRelative(yx, r.yx25, "y/x at 25 C", r.name);
        henryunifac(ctx, 50, cur.number, yx, hl);
        expectRelative(hl, r.hl50, "H at 50 C", r.name);
        double kow = 0, koc = 0, sol = 0;
        kowunifac(ctx, 25, cur.number, kow);
        expectRelative(kow, r.kow, "Kow", r.name);
        kocunifac(ctx, 25, cur.number, koc);
        expectRelative(koc, r.koc, "Koc", r.name);
        solunifac(ctx, 25, cur.number, sol);
        expectRelative(sol, r.sol, "solubility", r.name);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UnifacEstimates, HenryWorkListEntriesAndTheMixture) {
    cur = withAntoine(benzene(9), 6.90565f, 1211.033f, 220.79f);
    mix->mixcompoundindex[1] = 4;
    worklist.setNumber(16, -1);
    double yx = 0, hl = 0;
    henryunifac(ctx, 25, cur.number, yx, hl);
    const double g25 = worklist.number(15);
    EXPECT_EQ(worklist.number(16), 1.0);
    double p = 0;
    vpantoine(cur, 25, p);
    EXPECT_DOUBLE_EQ(worklist.number(21), 760 * p);
    EXPECT_DOUBLE_EQ(worklist.number(20), 1.0);
    EXPECT_DOUBLE_EQ(yx, g25 * p);
    EXPECT_EQ(mix->mixcomponents[1], -1);
    EXPECT_EQ(mix->mixcomponents[2], 9);
    EXPECT_EQ(mix->mixcomponents[3], 0);
    EXPECT_EQ(mix->mixcompoundindex[2], 4);

    henryunifac(ctx, 50, cur.number, yx, hl);
    double p50 = 0;
    vpantoine(cur, 50, p50);
    EXPECT_DOUBLE_EQ(worklist.number(16), worklist.number(15) / g25);
    EXPECT_DOUBLE_EQ(worklist.number(20), worklist.number(16) * p50 / p);
}

TEST_F(UnifacEstimates, HenryOnTheBasisOfTheCompoundsOwnConstants) {
    // Entry 98 = 2 with a K at 100 C and a Henry's law constant: ln H = ln H25
    // + ln(H25 / K100) (1/T - 1/298.16) / (1/298.16 - 1/373.16), T in kelvin.
    cur = withAntoine(benzene(9), 6.90565f, 1211.033f, 220.79f, 0.0055f);
    cur.k100 = 1800;
    worklist.setNumber(98, 2);
    const double h25 = 55555 * static_cast<double>(0.0055f);
    struct Case {
        double T, expect;
    } cases[] = {
        {25, h25},
        {100, 1800},
        {60, std::exp(std::log(h25) + std::log(h25 / 1800) * (1 / 333.16 - 1 / 298.16) / (1 / 298.16 - 1 / 373.16))},
    };
    for (const Case& c : cases) {
        double yx = 0, hl = 0;
        henryunifac(ctx, c.T, cur.number, yx, hl);
        EXPECT_NEAR(yx / c.expect, 1, 1e-9) << c.T;
        EXPECT_NEAR(hl / (c.expect / 55555), 1, 1e-4) << c.T;
    }
    // K at 100 C not set (0, or 25 for "not yet estimated"): UNIFAC again.
    for (float k100 : {0.0f, 25.0f}) {
        cur.k100 = k100;
        double yx = 0, hl = 0;
        henryunifac(ctx, 25, cur.number, yx, hl);
        EXPECT_NEAR(yx, worklist.number(15) * worklist.number(21) / 760, 1e-9);
    }
}

TEST_F(UnifacEstimates, NoDatabaseNumberIsNoResultEverywhere) {
    // Number 0 ends the component list at the compound: no result, outputs
    // as they were (the solubility and the check value 0).
    cur = withAntoine(benzene(0), 6.90565f, 1211.033f, 220.79f, 0.0055f);
    double yx = -1, hl = -1, kow = -1, koc = -1, k = -1, sol = -1, aq = -1, check = -1, percent = -1, factor = -1;
    henryunifac(ctx, 25, 0, yx, hl);
    kowunifac(ctx, 25, 0, kow);
    kocunifac(ctx, 25, 0, koc);
    ksolvent(ctx, 25, 0, k, unifac::kOilReference);
    solunifac(ctx, 25, 0, sol);
    solaqueous(ctx, 25, 0, aq);
    hlcheck(ctx, 0, check, 0.1);
    solventactivity(ctx, 70, 0, unifac::kSolventPeg400, percent, factor);
    double pp = -1, gamma = -1;
    unifacgeneral(ctx, 0, -1, 0, 0.5, 0.5, 0, 25, pp, gamma);
    EXPECT_EQ(yx, -1);
    EXPECT_EQ(hl, -1);
    EXPECT_EQ(kow, -1);
    EXPECT_EQ(koc, -1);
    EXPECT_EQ(k, -1);
    EXPECT_EQ(sol, 0);
    EXPECT_EQ(aq, 0);
    EXPECT_EQ(check, 0);
    EXPECT_EQ(percent, -1);
    EXPECT_EQ(factor, -1);
    EXPECT_EQ(gamma, 0);
    EXPECT_EQ(pp, 0);
    EXPECT_FALSE(boxes.shown.empty()); // the engine names the missing groups
}

TEST(Solfromgamma, SolubilityFromTheCoefficient) {
    // x = 1 / gamma; s = 1e6 x M / (ms (1 - x) + M x).
    struct Case {
        float mw;
        double ms, gamma, expect;
    } cases[] = {
        {78.11f, 18, 2400, 1e6 / 2400 * 78.11 / (18 * (1 - 1 / 2400.0) + 78.11 / 2400)},
        {0, 18, 1000, 1e6 / 1000 * 100 / (18 * (1 - 1e-3) + 100e-3)}, // MW 0 counts as 100
        {78.11f, 18, 0.8, 1e6},  // gamma below 1
        {500, 18, 1.01, 1e6 / 1.01 * 500 / (18 * (1 - 1 / 1.01) + 500 / 1.01)},
        {78.11f, 18, 0, 0},      // no result
    };
    for (const Case& c : cases) {
        double s = -1;
        solfromgamma(c.mw, c.ms, c.gamma, s);
        EXPECT_NEAR(s / (c.expect == 0 ? 1 : c.expect), c.expect == 0 ? 0 : 1, 1e-6) << c.gamma;
    }
}

TEST_F(UnifacEstimates, SolubilityBelow2000PpmMakesNoPasses) {
    // Benzene's dilute estimate (1797 ppm) stands: it equals solfromgamma of
    // the coefficient at 1e-5 in water.
    cur = withAntoine(benzene(9), 6.90565f, 1211.033f, 220.79f);
    double s = 0;
    solunifac(ctx, 25, cur.number, s);
    const double g = mix->mixgamma[2];
    double dilute = 0;
    solfromgamma(cur.mw, 1e-5 * cur.mw + 0.99999 * 18, g, dilute);
    EXPECT_LT(dilute, 2000);
    EXPECT_EQ(s, dilute);
    // The same compound with the aqueous engine.
    double aq = 0;
    solaqueous(ctx, 25, cur.number, aq);
    EXPECT_GT(aq, 0);
    EXPECT_LE(aq, 1e6);
}

TEST_F(UnifacEstimates, PartitionCoefficientsOfOilAndSolvent) {
    cur = withAntoine(toluene(9), 6.95464f, 1344.8f, 219.482f);
    cur.logkow = 0;
    cur.solubility = 0;
    double k = -1;
    koilwater(ctx, 0, 25, cur.number, k);
    EXPECT_EQ(k, 100); // 10^0 is taken for "no log Kow"
    koilwater(ctx, 1, 25, cur.number, k);
    EXPECT_EQ(k, 100); // no solubility: the first step stands
    cur.solubility = 500;
    koilwater(ctx, 1, 25, cur.number, k);
    EXPECT_EQ(k, 2000);
    cur.logkow = 2.73f;
    koilwater(ctx, 7, 25, cur.number, k);
    EXPECT_NEAR(k / std::exp(static_cast<double>(2.73f) * 2.302585092), 1, 1e-12);

    // Method 2 is ksolvent with the reference oil (database record 763).
    compoundrec oil = compoundWith("reference oil", {{2, kCH3}, {8, kCH2}}, 142, 763);
    openDatabase(763, {{763, oil}});
    double viaOil = -1, direct = -1;
    koilwater(ctx, 2, 25, cur.number, viaOil);
    ksolvent(ctx, 25, cur.number, direct, unifac::kOilReference);
    EXPECT_EQ(viaOil, direct);
    EXPECT_GT(direct, 1);
}

TEST_F(UnifacEstimates, KvaluesGiveEachComponentItsOwnRecord) {
    // Benzene (record 3) and ethanol (record 12) in water: each gets its own
    // groups and Antoine constants, not the current compound's.
    compoundrec b = withAntoine(benzene(3), 6.90565f, 1211.033f, 220.79f);
    compoundrec e = withAntoine(ethanol(12), 8.20417f, 1642.89f, 230.3f);
    compoundrec oil = compoundWith("reference oil", {{2, kCH3}, {8, kCH2}}, 142, 763);
    openDatabase(763, {{3, b}, {12, e}, {763, oil}});
    cur = withAntoine(toluene(40), 6.95464f, 1344.8f, 219.482f);
    const compoundrec before = cur;

    mix->mixcomponents = {};
    const std::int16_t ids[] = {-1, 3, 12, -8, 0};
    for (std::size_t i = 0; i < 5; ++i) mix->mixcomponents[i + 1] = ids[i];
    mix->mixfractions[1] = 0.98;
    mix->mixfractions[2] = 0.01;
    mix->mixfractions[3] = 0.005;
    mix->mixfractions[4] = 0.005;
    std::array<double, 16> pp{}, kv{};
    pp.fill(-1);
    kv.fill(-1);
    double P = 0;
    kvalues(ctx, 40, P, pp, kv);
    EXPECT_EQ(P, 1); // 0 taken as 1 atm, also for the caller
    EXPECT_EQ(cur, before);

    EXPECT_DOUBLE_EQ(pp[1], watervaporpressure(40) / 760);
    EXPECT_EQ(kv[1], -1); // water's K untouched
    EXPECT_EQ(pp[4], -1); // the reference oil: nothing
    EXPECT_EQ(kv[4], -1);
    EXPECT_EQ(pp[5], -1); // past the list
    // The compounds: pp = x gamma p with the engine's coefficients of their
    // own groups, K = pp / x / P.
    for (std::size_t i : {2u, 3u}) {
        const compoundrec& rec = i == 2 ? b : e;
        double p = 0;
        vpantoine(rec, 40, p);
        const double x = mix->mixfractions[i];
        EXPECT_NEAR(pp[i], std::min(x * mix->mixgamma[i] * p, p), 1e-15) << i;
        EXPECT_NEAR(kv[i], pp[i] / x, 1e-12) << i;
    }
    // Different compounds, different coefficients: benzene in water is far
    // more volatile than ethanol.
    EXPECT_GT(mix->mixgamma[2], 100 * mix->mixgamma[3]);
    EXPECT_NE(kv[2], kv[3]);
}

TEST_F(UnifacEstimates, SolventactivityRecoveryAndFactor) {
    // Chlorobenzene-like: five ACH and one ACCL. The factor is the chlorine
    // mass fraction plus the carbon mass fraction x 16/12.
    cur = withAntoine(compoundWith("chlorobenzene", {{5, kACH}, {1, 54}}, 112.56f, 9), 6.97808f, 1431.83f, 217.55f,
                      0.0031f);
    cur.k100 = 0;
    double percent = -1, factor = -1;
    solventactivity(ctx, 70, cur.number, unifac::kSolventPeg400, percent, factor);
    const auto& f = db->unifac.fragdata;
    auto w = [&](int g, double n, double fraction) { return n * f[g].fmwt * fraction; };
    const double M = w(10, 5, 1) + w(54, 1, 1);
    const double C = w(10, 5, f[10].fcar) + w(54, 1, f[54].fcar);
    const double L = w(54, 1, f[54].fchl);
    EXPECT_NEAR(factor, L / M + 16 * C / M / 12, 1e-12);
    EXPECT_GT(percent, 0);
    EXPECT_LE(percent, 100);
    // A K at 100 C was missing: now from the UNIFAC ratio of 100 C to 25 C.
    EXPECT_GT(cur.k100, 0);
}

TEST_F(UnifacEstimates, SolventactivityWaterFractionFromTheNameAndTheWorkList) {
    // A database solvent whose name says "30%" from its third character on:
    // water mass fraction 0.7 into entry 37.
    compoundrec solvent = compoundWith("PEG 30% in water", {{1, kCH3}, {3, kOH}}, 200, 20);
    openDatabase(20, {{20, solvent}});
    cur = withAntoine(benzene(9), 6.90565f, 1211.033f, 220.79f, 0.0055f);
    cur.k100 = 300;
    double percent = 0, factor = 0;
    solventactivity(ctx, 70, cur.number, -20, percent, factor);
    EXPECT_DOUBLE_EQ(worklist.number(37), 0.7);
    const double xw = (0.7 / 18) / (0.7 / 18 + 0.3 / 200);
    EXPECT_DOUBLE_EQ(mix->mixfractions[2], xw);

    // Entry 146: 1 a water fraction of 0, 5 of 0.99999.
    worklist.setNumber(146, 5);
    solventactivity(ctx, 70, cur.number, unifac::kSolventPeg400, percent, factor);
    EXPECT_DOUBLE_EQ(mix->mixfractions[2], 0.99999);
    worklist.setNumber(146, 1);
    solventactivity(ctx, 70, cur.number, unifac::kSolventPeg400, percent, factor);
    EXPECT_EQ(mix->mixfractions[2], 0);
    EXPECT_EQ(cur.k100, 300); // set already: kept
}

TEST_F(UnifacEstimates, SolventactivityEstimatesMissingAntoineConstants) {
    cur = benzene(9);
    cur.bp = 80.1f;
    double percent = 0, factor = 0;
    solventactivity(ctx, 70, cur.number, unifac::kSolventPeg400, percent, factor);
    // The constants of the boiling-point estimate (class factor 1: no class group).
    EXPECT_FLOAT_EQ(cur.antoinec, static_cast<float>(18 - 0.19 * (80.1f + 273.16) + 273.16));
    EXPECT_GT(cur.antoineb, 0);
    double p = 0;
    vpantoine(cur, 80.1, p);
    EXPECT_NEAR(p, 1, 1e-4);
}

TEST_F(UnifacEstimates, HlcheckAndUnifacgeneral) {
    cur = withAntoine(benzene(9), 6.90565f, 1211.033f, 220.79f);
    cur.vp25 = 95.2f;
    double yx = -1;
    hlcheck(ctx, cur.number, yx, 0.125);
    EXPECT_DOUBLE_EQ(yx, mix->mixgamma[2] * 0.125);

    // Two components listed with octanol third: the engine runs two, so it
    // writes no coefficient for the third.
    double pp = 0, gamma = 0;
    mix->mixgamma[3] = 123;
    unifacgeneral(ctx, cur.number, -1, -2, 0.001, 0.999, 0, 25, pp, gamma);
    EXPECT_EQ(mix->mixcomponents[3], -2);
    EXPECT_EQ(mix->mixcomponents[0], 3);
    EXPECT_EQ(mix->mixgamma[3], 123);
    const double x1 = (0.001 / 78.11) / (0.001 / 78.11 + 0.999 / 18.015);
    EXPECT_NEAR(mix->mixfractions[1], x1, 1e-9);
    EXPECT_GT(gamma, 1000);
    EXPECT_NEAR(pp, gamma * x1 * 95.2, 1e-6 * pp);
    // Away from 25 C the saturation pressure is Antoine's.
    unifacgeneral(ctx, cur.number, -1, 0, 0.001, 0.999, 0, 40, pp, gamma);
    double p40 = 0;
    vpantoine(cur, 40, p40);
    EXPECT_NEAR(pp, gamma * x1 * 760 * p40, 1e-6 * pp);
    // Every mass fraction 0: no result.
    unifacgeneral(ctx, cur.number, -1, 0, 0, 0, 0, 25, pp, gamma);
    EXPECT_EQ(gamma, 0);
    EXPECT_EQ(pp, 0);
}
