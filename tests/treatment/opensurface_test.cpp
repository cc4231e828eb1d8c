// The open quiescent surface. ExpectedOpensurface numbers come from
// treatment_reference.py beside this file (the same cases by name), worked
// from the model's equations.
#include "treatmentfixture.h"

#include "treatment/frame.h"
#include "treatment/opensurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

void runopensurface(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    opensurfacemodel(e, unit);
}

// The unit of the reference cases: 20 m x 5 m x 1 m, 10 L/s carrying
// 0.1 g/s (10 mg/L), kl 1e-5 m/s, 0.01 m3/s vent air, a tenth of the
// surface under oil of molecular weight 282, 0.1 g/L biomass, a control
// device of 0.9 (read only in the swept mode), open surface.
void baseunit(TreatmentWorld& w, int type) {
    w.unit(1, type, 0.1f, 10.0f);
    w.parms({{2, 25}, {3, 1e-5}, {4, 20}, {5, 5}, {6, 1}, {7, 0.01}, {8, 0}, {9, 0.1}, {10, 282}, {11, 0},
             {12, 0.1}, {13, 0}, {14, 0}, {15, 0.9}, {16, 0}, {17, 0}, {18, 0}, {19, 7}});
}

struct ExpectedOpensurface {
    double fs, fv, foil, fb;
    double fe;       // emitted before the control device (feunit)
    double unitfe;   // calc.unitfe after the store
    double eunit, econtrol, cout;
    double phi, hlyx, KL, kg, kl;
    double diameter;
};

struct Case {
    const char* name;
    int type;
    std::function<void(TreatmentWorld&)> setup;
    ExpectedOpensurface x;
};

// Relative closeness for values that went through single precision.
void nearOpensurface(double actual, double expected, const char* what) {
    const double tol = std::max(std::fabs(expected) * 2e-5, 1e-25);
    EXPECT_NEAR(actual, expected, tol) << what;
}

TEST(OpenSurface, TableOfCasesAgainstTheIndependentWorking) {
    const ExpectedOpensurface base{0.04216314138, 0.106512428, 0.5445957067, 0.1315336071, 0.6932712761, 0.6932712761,
                        0.06932712761, 0, 0.01751951168, 0, 305.5525, 9.893528759e-06, 1.689509189e-05,
                        5.555555556e-05, 11.28665296};
    const ExpectedOpensurface three{0.05084404503, 0.1284421063, 0.6567216703, 0.158614857, 0.8360078217, 0.8360078217,
                         0.08360078217, 0, 0.0005377321352, 0, 305.5525, 9.893528759e-06, 1.689509189e-05,
                         5.555555556e-05, 19.54905637};
    const std::vector<Case> cases = {
        {"base", 21, [](TreatmentWorld&) {}, base},
        // Type 21 is always one unit.
        {"type 21 ignores element 13", 21, [](TreatmentWorld& w) { w.parms({{13, 3}}); }, base},
        {"type 22 counts element 13", 22, [](TreatmentWorld& w) { w.parms({{13, 3}}); }, three},
        {"type 22 with 0 counts one", 22, [](TreatmentWorld& w) { w.parms({{13, 0}}); }, base},
        {"type 22 with -2 counts one", 22, [](TreatmentWorld& w) { w.parms({{13, -2}}); }, base},
        // kl 0: kl = kg = 1e-20; surface and oil film vanish, vent and biomass stay.
        {"kl_zero", 21, [](TreatmentWorld& w) { w.parms({{3, 0}}); },
         {1.269101676e-17, 0.1767915397, 5.35025952e-16, 0.2183222122, 0.1767915397, 0.1767915397, 0.01767915397,
          0, 0.06048862481, 0, 305.5525, 1.794128249e-21, 1e-20, 1e-20, 11.28665296}},
        // Imported project: 5 % oil from element 8 although the unit carries
        // 2 g/s of oil (0.02 % of its water).
        {"imported_oil5", 21,
         [](TreatmentWorld& w) {
             w.project.generalSettings().venttargetmode() = 2;
             w.project.units[1].oil = 2;
             w.parms({{8, 5}});
         },
         {0.04239794884, 0.01491135908, 0.5866638214, 0.1416941184, 0.6439731294, 0.6439731294, 0.06439731294, 0,
          0.02143327522, 0.8765402323, 39.70888492, 9.235236314e-06, 1.689509189e-05, 5.555555556e-05,
          11.28665296}},
        // Swept headspace: the control device takes 0.9 of the emission.
        {"swept_09", 21, [](TreatmentWorld& w) { w.parms({{17, 1}, {16, 1e-3}}); },
         {0.03659135495, 0.2014335374, 0.4726283231, 0.1141516677, 0.7106532155, 0.07106532155, 0.007106532155,
          0.06395878939, 0.01751951168, 0, 305.5525, 9.893528759e-06, 1.689509189e-05, 5.555555556e-05,
          11.28665296}},
        // The sweep caps what strips; the biomass degrades as without it.
        {"swept_small_sweep", 21, [](TreatmentWorld& w) { w.parms({{17, 1}, {16, 1e-6}, {7, 0.001}}); },
         {0.0001578618257, 0.02224261083, 0.002039005389, 0.1397662459, 0.02443947804, 0.002443947804,
          0.0002443947804, 0.002199553024, 0.08357942761, 0, 305.5525, 9.893528759e-06, 1.689509189e-05,
          5.555555556e-05, 11.28665296}},
        {"swept_no_sweep", 21, [](TreatmentWorld& w) { w.parms({{17, 1}, {16, 0}, {7, 0.001}}); },
         {0, 0.02224261083, 0, 0.1397662459, 0.02224261083, 0.002224261083, 0.0002224261083, 0.002001834975,
          0.08379911433, 0, 305.5525, 9.893528759e-06, 1.689509189e-05, 5.555555556e-05, 11.28665296}},
        {"k1_zero", 21, [](TreatmentWorld& w) { w.calc.curcompound.k1 = 0; },
         {0.04675106767, 0.1181024366, 0.603855166, 0, 0.7687086702, 0.7687086702, 0.07687086702, 0, 0.02312913298,
          0, 305.5525, 9.893528759e-06, 1.689509189e-05, 5.555555556e-05, 11.28665296}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        baseunit(*w, c.type);
        c.setup(*w);
        runmodelfinite(*w, 1, runopensurface);
        const resultrec& r = w->results(1);
        const auto& rl = w->calc.resultlist;
        const ExpectedOpensurface& x = c.x;
        nearOpensurface(rl[180], x.fs, "surface share");
        nearOpensurface(rl[181], x.fv, "vent share");
        nearOpensurface(rl[174], x.foil, "oil-film share");
        nearOpensurface(rl[186], x.fb, "biodegraded");
        nearOpensurface(rl[185], x.fe, "emitted (list)");
        nearOpensurface(rl[179], x.fe + x.fb, "removed");
        nearOpensurface(rl[173], x.phi, "oil share");
        nearOpensurface(rl[172], x.hlyx, "Henry's law y/x");
        nearOpensurface(rl[182], x.kg / 0.00409, "kg m/s");
        nearOpensurface(rl[183], x.kl * 0.18, "kl m/s");
        nearOpensurface(rl[184], x.KL, "KL m/s");
        nearOpensurface(rl[107], x.diameter, "equivalent diameter");
        for (int k : {175, 176, 177, 178, 187, 188}) EXPECT_EQ(rl[static_cast<std::size_t>(k)], 0.0) << k;
        nearOpensurface(r.feunit, x.fe, "feunit");
        nearOpensurface(r.fbio, x.fb, "fbio");
        nearOpensurface(w->calc.unitfe, x.unitfe, "unitfe after the store");
        nearOpensurface(r.eunit, x.eunit, "eunit");
        nearOpensurface(r.e, x.eunit, "e");
        nearOpensurface(r.econtrol, x.econtrol, "control device");
        nearOpensurface(r.cout, x.cout, "cout");
        nearOpensurface(r.crem, x.fb * 0.1, "crem");
    }
}

TEST(OpenSurface, OpenModeHasNoControlDeviceSoTheEmissionIsTheEmittedLoad) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    runmodelfinite(*w, 1, runopensurface);
    EXPECT_EQ(w->calc.controleff, 0.0); // element 15 is 0.9 but unread
    const resultrec& r = w->results(1);
    EXPECT_FLOAT_EQ(r.eunit, r.feunit * 0.1f);
    EXPECT_EQ(r.econtrol, 0.0f);
    EXPECT_EQ(r.area, 100.0f);
}

TEST(OpenSurface, SweptModeLeavesATenthOfTheEmittedFraction) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    w->parms({{17, 1}, {16, 1e-3}});
    runmodelfinite(*w, 1, runopensurface);
    EXPECT_EQ(w->calc.controleff, 0.9);
    const resultrec& r = w->results(1);
    EXPECT_NEAR(w->calc.unitfe, 0.1 * r.feunit, 1e-7);
    EXPECT_NEAR(r.econtrol, 9 * r.eunit, 1e-8);
}

// With a small sweep the air leaving the headspace can carry only
// 1 - exp(-Ew) of what the vent leaves in the water: surface and oil film
// together take that much. Ew = 100 m2 x 1e-6 x 0.0055 x 40.87 / 0.01. The
// biomass, which needs no air, degrades what it degrades without the cap.
TEST(OpenSurface, SmallSweepCapsWhatStripsNotWhatTheBiomassDegrades) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    w->parms({{17, 1}, {16, 1e-6}, {7, 0.001}});
    runmodelfinite(*w, 1, runopensurface);
    const auto& rl = w->calc.resultlist;
    const double cair = (1 / 0.0224) * 273 / 298;
    const double Ew = 100 * 1e-6 * 5.5e-3 * cair / 0.01;
    const double Ev = 0.001 * 5.5e-3 * cair / 0.01;
    const double capped = (1 - std::exp(-Ew)) * std::exp(-Ev);
    EXPECT_NEAR(rl[180] + rl[174], capped, capped * 1e-6);
    EXPECT_NEAR(rl[181], 1 - std::exp(-Ev), 1e-9);
    const double degraded = rl[186];
    EXPECT_GT(degraded, 10 * capped);

    // No sweep at all: nothing strips, the biomass degrades as much.
    w->parms({{16, 0}});
    runmodelfinite(*w, 1, runopensurface);
    EXPECT_EQ(rl[180] + rl[174], 0.0);
    EXPECT_NEAR(rl[186], degraded, degraded * 1e-9);
    const resultrec& r = w->results(1);
    EXPECT_NEAR(r.e + r.econtrol + r.crem + r.cout, r.cin, r.cin * 1e-6);
}

// One unit's length x width x sweep rate, 20 x 5 x 1e-3 = 0.1 m3/s
// (100000 cm3/s) at the water temperature, also when element 13 counts three
// units: the vent link that starts at the unit takes it as its flow.
TEST(OpenSurface, TheVentLinkGetsOneUnitsSweepAirWhateverTheCount) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 22);
    w->parms({{13, 3}, {17, 1}, {16, 1e-3}});
    unitrec& link = w->project.units[2];
    link.type = 16;
    link.startunit = 1;
    link.endunit = 2;
    w->project.unitcount = 2;
    runmodelfinite(*w, 1, runopensurface);
    EXPECT_EQ(link.cmr, 0.0f); // as the user left it: it takes all the gas
    EXPECT_EQ(w->results(1).ventgas, 100000.0f);
    EXPECT_EQ(w->results(1).gastemp, 25.0f);
    EXPECT_EQ(w->results(1).area, 300.0f);
}

// In the open mode the vent air carries the compound off: the vent link
// takes the vent air of all the units, 3 x 0.01 m3/s, not the sweep (which
// the open mode does not use).
TEST(OpenSurface, TheVentLinkGetsTheVentAirOfAllTheUnitsInTheOpenMode) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 22);
    w->parms({{13, 3}, {16, 1e-3}});
    unitrec& link = w->project.units[2];
    link.type = 16;
    link.startunit = 1;
    link.endunit = 2;
    w->project.unitcount = 2;
    runmodelfinite(*w, 1, runopensurface);
    const resultrec& r = w->results(1);
    EXPECT_EQ(link.cmr, 0.0f);
    EXPECT_EQ(r.ventgas, 30000.0f);
    EXPECT_NEAR(r.gmvent, 0.03 / 0.0224 * 273 / 298, 1e-7);
    EXPECT_NEAR(r.vout, r.e, 1e-12);
    EXPECT_NEAR(r.e + r.crem + r.cout, r.cin, r.cin * 1e-6);
}

// A control efficiency beyond 0 to 1 would emit less than nothing or
// capture more than was emitted: it is held to its bound and the run says so
// once, naming the unit and the parameter.
TEST(OpenSurface, AControlEfficiencyOutsideZeroToOneIsHeldToItsBound) {
    for (const double given : {1.5, -0.1}) {
        SCOPED_TRACE(given);
        auto w = makeTreatmentWorld();
        baseunit(*w, 21);
        w->parms({{17, 1}, {16, 1e-3}, {15, given}});
        runmodelfinite(*w, 1, runopensurface);
        const double held = given > 1 ? 1.0 : 0.0;
        EXPECT_EQ(w->calc.controleff, held);
        const resultrec& r = w->results(1);
        EXPECT_GE(r.e, 0.0f);
        EXPECT_GE(r.econtrol, 0.0f);
        EXPECT_NEAR(r.econtrol, held * r.feunit * r.cin, 1e-6 * r.cin);
        EXPECT_NEAR(r.e + r.econtrol + r.crem + r.cout, r.cin, r.cin * 1e-6);
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        const std::string& text = w->headless.messages.shown.front().text;
        EXPECT_NE(text.find("Unit 1: the control efficiency (parameter 15)"), std::string::npos) << text;
        runmodelfinite(*w, 1, runopensurface);
        EXPECT_EQ(w->headless.messages.shown.size(), 1u);
    }
    // The open mode reads no control device: nothing to say.
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    w->parms({{15, 1.5}});
    runmodelfinite(*w, 1, runopensurface);
    EXPECT_TRUE(w->headless.messages.shown.empty());
}

TEST(OpenSurface, NoFlowLeavesTheResultsAndClearsTheEmittedFraction) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    w->unit(1, 21, 0.1f, 0.0f);
    resultrec& r = w->results(1);
    r.feunit = 0.25f;
    r.e = 3;
    w->calc.resultlist[180] = 7;
    w->calc.unitfe = 0.4;
    w->report.printdetails = 1;
    const resultrec before = r;
    runmodelfinite(*w, 1, runopensurface);
    EXPECT_EQ(r, before);
    EXPECT_EQ(w->calc.resultlist[180], 7.0);
    EXPECT_EQ(w->calc.unitfe, 0.0);
    EXPECT_EQ(w->report.reportcount, 0);
}

// All exponents 0: the whole surface under an oil that does not take the
// compound (molecular weight 0), no vent air, no biomass.
TEST(OpenSurface, NothingRemovingTheCompoundGivesZeroFractions) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    w->parms({{9, 1}, {10, 0}, {7, 0}, {12, 0}});
    runmodelfinite(*w, 1, runopensurface);
    const resultrec& r = w->results(1);
    EXPECT_EQ(r.feunit, 0.0f);
    EXPECT_EQ(r.fbio, 0.0f);
    EXPECT_EQ(r.cout, 0.1f);
    EXPECT_EQ(w->calc.resultlist[179], 0.0);
}

// No zero-order rate and no compound: the biorate has nothing to divide.
TEST(OpenSurface, NoZeroOrderRateAndNoCompoundGivesNoBiodegradation) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    w->calc.curcompound.kmax = 0;
    w->results(1).cin = 0;
    runmodelfinite(*w, 1, runopensurface);
    EXPECT_EQ(w->calc.resultlist[186], 0.0);
}

TEST(OpenSurface, ReportsTheOilCorrectedHenrysLawAndTheResidenceTime) {
    auto w = makeTreatmentWorld();
    baseunit(*w, 21);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runopensurface);
    std::vector<std::string> lines(w->report.reportlines.begin() + 1,
                                   w->report.reportlines.begin() + 1 + w->report.reportcount);
    const auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    // 55555 x 0.0055 = 305.5525; 100 m3 / 0.01 m3/s = 10000 s = 2.778 h.
    EXPECT_TRUE(has("The oil corrected HL is 3.056e+02 (y/x)"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("The residence time is 2.77778 hrs.")) << ::testing::PrintToString(lines);
}

TEST(Frame, ExponentSharesSplitOneMinusExpOfTheSum) {
    const std::vector<double> E{0.5, 1.5, 0};
    std::vector<double> f(3);
    const double total = exponentshares(E, f);
    EXPECT_NEAR(total, 1 - std::exp(-2.0), 1e-15);
    EXPECT_NEAR(f[0], 0.25 * total, 1e-15);
    EXPECT_NEAR(f[1], 0.75 * total, 1e-15);
    EXPECT_EQ(f[2], 0.0);
    const std::vector<double> zero{0, 0};
    std::vector<double> g{9, 9};
    EXPECT_EQ(exponentshares(zero, g), 0.0);
    EXPECT_EQ(g, (std::vector<double>{0, 0}));
}

TEST(Frame, HenrysLawFloorAndAirDensity) {
    EXPECT_EQ(oilcorrectedhl(0.5, 1e-3), 5e-4);
    EXPECT_EQ(oilcorrectedhl(1e-3, 1e-13), 1e-14); // 1e-16 is below the floor
    EXPECT_NEAR(airmolardensity(25), 40.89765, 1e-5); // 44.642857 x 273 / 298
}

} // namespace
} // namespace tarven::testing
