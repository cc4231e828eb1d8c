// The Monod fate of a held volume of water and the agitated surface
// coefficient. Expected numbers come from mixedfate_reference.py beside this
// file (the same cases by name) or from the hand arithmetic in the comments.
#include "treatmentfixture.h"

#include "treatment/mixedfate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

struct MonodCase {
    const char* name;
    float k1, kmax; // the compound's stored rates (Ks = kmax / k1, 1 when k1 <= 0)
    double C0, X, Kmax, k, S, G, tau;
    int mode;
    double Kp, source;
    double C, fbio, fe; // expected
    double tol;
    double sorbed = 0; // expected share held sorbed at the end
};

// A biomass that takes up far more than comes in, with a small Ks = Kmax /
// K1, leaves a concentration of the order of Ks: C0 = 10 mg/L over tau =
// 1 hr, X Kmax = 2 g/L x 20 mg/g-hr = 40 mg/L-hr, k = 0: C^2 + (30 + Ks) C -
// 10 Ks = 0, so C = 10 Ks / 30 (to a part in Ks), kbio = 40 / (C + Ks) =
// 30 / Ks and fbio = 1 - Ks / 30. Taken as the difference of the square
// root and b, C lost its figures (all of them at Ks = 1e-15).
TEST(MonodFractions, ASmallHalfSaturationKeepsItsConcentration) {
    for (const float k1 : {2e10f, 2e13f, 2e16f}) {
        SCOPED_TRACE(k1);
        compoundrec compound;
        compound.k1 = k1;
        compound.kmax = 20;
        const double Ks = 20.0 / k1;
        double X = 2, G = 0, C = -1, fbio = -1, fe = -1, ratio = 0, zeroed = 0;
        monodfractions(compound, 10, X, 20, 0, 0, 0, G, 1, C, fbio, fe, ratio, 0, 0, zeroed, 0);
        EXPECT_NEAR(C, Ks / 3, 1e-9 * Ks);
        EXPECT_NEAR(fbio, 1 - Ks / 30, 1e-15);
        EXPECT_EQ(fe, 0);
    }
}

TEST(MonodFractions, TableOfCases) {
    const double e10 = 10 * std::exp(-10.0);
    const std::vector<MonodCase> cases = {
        // X = 0: C = C0 / (1 + k tau) = 10 / 2, fe = k tau / (1 + k tau) = 0.5.
        {"mixed_nobiomass", 2, 20, 10, 0, 20, 0.5, 0, 0, 2, 0, 0, 0, 5, 0, 0.5, 1e-12},
        // k = 0, Ks = 1, X Kmax = 1, tau = 1, C0 = 1: C^2 + C - 1 = 0.
        {"mixed_root", 20, 20, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0.61803398875, 0.38196601125, 0, 1e-10},
        // A compound without K1 takes Ks = 1 whatever its Kmax.
        {"mixed_root K1 0", 0, 500, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0.61803398875, 0.38196601125, 0, 1e-10},
        // No time in a mixed unit: the compound passes on.
        {"mixed zero time", 2, 20, 10, 2, 20, 0.5, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0},
        // Plug flow, first order only: 100 steps of 1 %, C0 exp(-k tau).
        {"plug_first_order", 2, 20, 10, 0, 0, 0.5, 0, 0, 2, 1, 0, 0, 10 * std::exp(-1.0), 0, 1 - std::exp(-1.0),
         1e-9},
        // k tau = 20: the walk stops at its 1000th step, at t = 10.
        {"plug_bound", 2, 20, 10, 0, 0, 1, 0, 0, 20, 1, 0, 0, e10, 0, 1 - e10 / 10, 1e-9},
        // Kp (S / 1000 + X) = 1: half is dissolved, C = 0.5 x 10 exp(-0.5);
        // the other half of what is left is held sorbed, nothing is
        // biodegraded without biomass.
        {"plug_half_dissolved", 2, 20, 10, 0, 0, 0.5, 1000, 0, 2, 1, 1, 0, 3.03265329856, 0, 0.393469340287, 1e-9,
         0.303265329856},
        // Nothing removes the compound: no time passes in the walk, the
        // source of the whole residence time passes on (10 + 2 x 5), half of
        // all that entered stays sorbed.
        {"plug nothing removes", 2, 20, 10, 0, 0, 0, 1000, 0, 2, 1, 1, 5, 10, 0, 0, 1e-12, 0.5},
        // Fractions of C0 + source x tau = 11.5.
        {"plug_growth", 2, 20, 10, 0.1, 20, 0.1, 0, 50, 5, 1, 0.2, 0.3, 4.13357888881, 0.347049884568,
         0.285954090336, 1e-8, 0.00755438259011},
        // Only the source brings compound: the walk runs all the same.
        {"plug_source_only", 2, 20, 0, 0, 0, 0.5, 0, 0, 2, 1, 0, 3, 3.81171857571, 0, 0.364713570715, 1e-9},
        // The walk stops at t = 10 of 20: the source of the other 10 passes on.
        {"plug_source_bound", 2, 20, 10, 0, 0, 1, 0, 0, 20, 1, 0, 0.5, 5.5029353523, 0, 0.724853232385, 1e-9},
        // No step at all: the entering state stands, nothing removed.
        {"plug zero time", 2, 20, 10, 0, 20, 0.5, 0, 0, 0, 1, 0, 0, 10, 0, 0, 0},
        // No step with sorbing solids: half dissolved, half held, nothing removed.
        {"plug zero time sorbing", 2, 20, 10, 0, 20, 0.5, 1000, 0, 0, 1, 1, 0, 5, 0, 0, 0, 0.5},
        {"plug tiny inlet", 2, 20, 1e-30, 0, 20, 0.5, 0, 0, 2, 1, 0, 0, 1e-30, 0, 0, 0},
        {"plug no compound", 2, 20, 0, 0, 20, 0.5, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const MonodCase& c : cases) {
        SCOPED_TRACE(c.name);
        compoundrec compound;
        compound.k1 = c.k1;
        compound.kmax = c.kmax;
        double X = c.X, G = c.G, C = -1, fbio = -1, fe = -1, ratio = -7, zeroed = -9, sorbed = -1;
        monodfractions(compound, c.C0, X, c.Kmax, c.k, 123, c.S, G, c.tau, C, fbio, fe, ratio, c.mode, c.Kp, zeroed,
                       c.source, &sorbed);
        EXPECT_NEAR(sorbed, c.sorbed, c.tol + 1e-12);
        EXPECT_NEAR(C, c.C, c.tol * std::max(1.0, std::fabs(c.C)));
        EXPECT_NEAR(fbio, c.fbio, c.tol + 1e-12);
        EXPECT_NEAR(fe, c.fe, c.tol + 1e-12);
        if (c.C0 > 0) EXPECT_NEAR(ratio, c.C / c.C0, c.tol + 1e-12);
        else EXPECT_EQ(ratio, -7); // left alone
        EXPECT_EQ(zeroed, c.mode != 0 && c.C0 == 0 ? 0.0 : -9.0);
    }
}

TEST(MonodFractions, GrowthUsesUpTheSubstrateInPlace) {
    compoundrec compound;
    compound.k1 = 2;
    compound.kmax = 20;
    double X = 0.1, G = 50, C = 0, fbio = 0, fe = 0, ratio = 0, zeroed = 0;
    monodfractions(compound, 10, X, 20, 0.1, 0, 0, G, 5, C, fbio, fe, ratio, 1, 0.2, zeroed, 0.3);
    EXPECT_NEAR(X, 0.10508496647, 1e-9);
    EXPECT_NEAR(G, 39.8300670603, 1e-7);
}

// Closeness for values from the single-precision wind speed.
#define EXPECT_REL(actual, expected) EXPECT_NEAR(actual, expected, 1e-6 * std::fabs(expected))

// The agitated basin of the reference: 400 m2, 3 m deep, two 10-hp aerators
// each stirring 50 m2, impeller 60 cm at 1200 rpm, at 25 C in a 335.3 cm/s wind.
struct AgitatedArgs {
    double Dcm = 300, rpm = 1200, dimp = 60, Dv = 0.088, P = 10, eta = 0.83, alpha = 0.83, a = 50, N = 2,
           Dl = 9.8e-6, H = 305.5525, A = 400;
    int mode = 0;
};

double runagitated(TreatmentWorld& w, AgitatedArgs& g) {
    return agitatedsurface(w.project, w.calc, w.report, 2000, g.Dcm, g.rpm, g.dimp, g.Dv, g.P, g.eta, g.alpha, g.a,
                           g.N, g.Dl, g.H, g.A, g.mode);
}

std::unique_ptr<TreatmentWorld> agitatedworld() {
    auto w = makeTreatmentWorld();
    w->calc.parmlist[2] = 25;
    return w;
}

TEST(AgitatedSurface, AreaWeightedMeanOfTheTwoZones) {
    auto w = agitatedworld();
    AgitatedArgs g;
    const double K = runagitated(*w, g);
    const auto& rl = w->calc.resultlist;
    const double Ka = 0.00340425909837, Kq = 3.59578622857e-06;
    EXPECT_REL(K, (100 * Ka + 300 * Kq) / 400);
    EXPECT_REL(rl[172], 0.000200453276955 / 0.00409);
    EXPECT_REL(rl[173], 0.18 * 0.0273611704374);
    EXPECT_REL(rl[174], Ka);
    EXPECT_REL(rl[175], 2.50573614066e-05 / 0.00409);
    EXPECT_REL(rl[176], 0.18 * 2.00288485654e-05);
    EXPECT_REL(rl[177], Kq);
    EXPECT_EQ(rl[178], K);
    EXPECT_REL(rl[300], 0.42229996288);
    EXPECT_REL(rl[301], 1.51989485609);
    EXPECT_EQ(g.a, 50.0);
}

TEST(AgitatedSurface, AeratorsAgitateAtMostTheWholeSurface) {
    // Ten aerators of 50 m2 on 400 m2: the whole surface is agitated, K = Ka
    // (uncapped it would be (500 Ka - 100 Kq) / 400; where Kq exceeds Ka a
    // large enough agitated area would drive it below 0).
    auto w = agitatedworld();
    AgitatedArgs g;
    g.N = 10;
    EXPECT_REL(runagitated(*w, g), 0.00340425909837252);
    EXPECT_REL(w->calc.resultlist[178], w->calc.resultlist[174]);
}

TEST(AgitatedSurface, GasSideChoiceOfTheGeneralSettings) {
    for (const auto& [choice, K] : std::vector<std::pair<int, double>>{{1, 0.00117432447591}, {2, 0.00121678245275}}) {
        auto w = agitatedworld();
        w->project.generalSettings().agitatedSurfaceOption() = static_cast<std::int16_t>(choice);
        AgitatedArgs g;
        EXPECT_REL(runagitated(*w, g), K) << choice;
    }
}

TEST(AgitatedSurface, WriteBacksOfTheCallersValues) {
    auto w = agitatedworld();
    AgitatedArgs g;
    g.rpm = 0; // as 1200 rpm: w = 125.65445026178011
    g.dimp = 0;
    g.eta = 0.005;
    g.alpha = 0;
    const double K = runagitated(*w, g);
    EXPECT_EQ(g.dimp, 60.0);
    EXPECT_EQ(g.eta, 0.83);
    EXPECT_EQ(g.alpha, 0.83);
    EXPECT_REL(K, 0.000853761614265);

    // An area per aerator of 0.05 m2 becomes 0.1 m2.
    AgitatedArgs small;
    small.a = 0.05;
    EXPECT_REL(runagitated(*w, small), 6.33880754224e-06);
    EXPECT_EQ(small.a, 0.1);
}

TEST(AgitatedSurface, NoAgitatedAreaGivesTheQuiescentCoefficient) {
    auto w = agitatedworld();
    // a = 0 becomes A (then stays above 0.1), but N x a was 0: K = Kq.
    AgitatedArgs g;
    g.a = 0;
    EXPECT_REL(runagitated(*w, g), 3.59578622857e-06);
    EXPECT_EQ(g.a, 400.0);
    EXPECT_REL(w->calc.resultlist[178], w->calc.resultlist[177]);

    // H = 0 skips the agitated zone and uses 1e-15.
    AgitatedArgs h;
    h.H = 0;
    const double K = runagitated(*w, h);
    EXPECT_EQ(h.H, 1e-15);
    EXPECT_EQ(w->calc.resultlist[174], 0.0);
    EXPECT_REL(K, w->calc.resultlist[177]);
    EXPECT_GT(K, 0.0);
}

TEST(AgitatedSurface, ModeOneKeepsTheListButReplaces300And301) {
    auto w = agitatedworld();
    for (int s = 172; s <= 178; ++s) w->calc.resultlist[static_cast<std::size_t>(s)] = s;
    w->calc.resultlist[300] = w->calc.resultlist[301] = -1;
    AgitatedArgs g;
    g.mode = 1;
    runagitated(*w, g);
    for (int s = 172; s <= 178; ++s) EXPECT_EQ(w->calc.resultlist[static_cast<std::size_t>(s)], s);
    EXPECT_REL(w->calc.resultlist[300], 0.42229996288);
    EXPECT_REL(w->calc.resultlist[301], 1.51989485609);
}

TEST(AgitatedSurface, NoSurfaceOrNoDepthStaysFinite) {
    auto w = agitatedworld();
    AgitatedArgs g;
    g.A = 0;
    g.a = 0;
    EXPECT_EQ(runagitated(*w, g), 0.0);
    for (int s : {172, 173, 174, 175, 176, 177, 178, 300, 301})
        EXPECT_TRUE(std::isfinite(w->calc.resultlist[static_cast<std::size_t>(s)])) << s;
    double eta = 0.83, a = 0;
    EXPECT_TRUE(std::isfinite(agitatedkg(w->project, w->report, 300, 0.088, 10, eta, a, 0)));
    AgitatedArgs shallow;
    shallow.Dcm = 0;
    EXPECT_TRUE(std::isfinite(runagitated(*w, shallow)));
}

TEST(AgitatedSurface, ReportLines) {
    auto w = agitatedworld();
    w->report.printdetails = 1;
    AgitatedArgs g;
    g.P = 0; // no power: the agitated zone has no liquid side
    g.N = 0;
    runagitated(*w, g);
    const auto begin = w->report.reportlines.begin() + 1;
    const std::vector<std::string> lines(begin, begin + w->report.reportcount);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "****There is no agitator specified."), lines.end());

    w->report.reportcount = 0;
    AgitatedArgs h;
    runagitated(*w, h);
    const std::vector<std::string> more(begin, begin + w->report.reportcount);
    auto at = std::find(more.begin(), more.end(), "________Agitated surface___________________");
    ASSERT_NE(at, more.end());
    EXPECT_EQ(*(at + 1), "The rotation speed is 125.654 radians per second."); // lines are right-trimmed
    EXPECT_TRUE((at + 6)->starts_with("kl (agitated)is estimated as ")) << *(at + 6);
}

} // namespace
} // namespace tarven::testing
