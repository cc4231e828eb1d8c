// The surface impoundment. Expected numbers come from tank_reference.py
// beside this file (IMPOUNDMENT, the same case names), worked from the
// surface, Monod and hydrolysis equations.
#include "treatmentfixture.h"

#include "core/numtext.h"
#include "treatment/dispersion.h"
#include "treatment/impoundment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

void runpond(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    surfaceimpoundmentmodel(e, unit);
}

// 5 mg/L in 10 L/s (0.05 g/s) through a pond 50 m long, 20 m wide and 2 m
// deep with 0.5 g/L biomass, completely mixed, no holding time, no growth,
// the solids passing on.
void pond(TreatmentWorld& w) {
    w.unit(1, 36, 0.05f, 10.0f);
    w.parms({{2, 25}, {3, 50}, {4, 2}, {5, 20}, {6, 0.5}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {19, 7}});
}

// The same pond settling its solids, 1 L/s going on and 3 L/s taken by a
// water diversion, 0.02 g/s (5 mg/L) entering, 30 % of it sorbed (20 % on
// biomass, 10 % on solids) and 10 % in oil.
void settlingpond(TreatmentWorld& w) {
    pond(w);
    w.project.units[1].wflow = 1;
    w.project.units[1].csectl = 1;
    w.results(1).uwflow = 4;
    w.results(1).cin = 0.02f;
    w.results(1).foil = 0.1;
    w.results(1).fsludge = 0.2f;
    w.results(1).fsolids = 0.1f;
    w.results(1).divslots[1] = 2;
    w.project.units[2].type = 47;
    w.project.units[2].wflow = 3;
    w.project.units[2].endunit = 2;
    w.project.unitcount = 2;
    w.parms({{10, 1}});
    w.calc.curcompound.hydroka = 1e-5f;
}

void nearImpoundment(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * 5e-5, 1e-25)) << what;
}

// What the unit's results must hold: the fractions and the closed balance.
void checkfate(const TreatmentWorld& w, double fe, double fbio, double F, double C, double load) {
    const resultrec& r = w.calc.unitresults[1];
    nearImpoundment(w.calc.unitfe, fe, "unitfe");
    nearImpoundment(r.feunit, fe, "feunit");
    nearImpoundment(r.fbio, fbio, "fbio");
    nearImpoundment(w.calc.resultlist[185], fe, "resultlist 185");
    nearImpoundment(w.calc.resultlist[186], fbio, "resultlist 186");
    EXPECT_EQ(w.calc.resultlist[187], 0);
    EXPECT_EQ(w.calc.resultlist[188], 0);
    nearImpoundment(w.calc.resultlist[192], (1 - fe - fbio - F) * C, "resultlist 192");
    nearImpoundment(r.cin, load, "cin");
    nearImpoundment(r.e, fe * load, "e");
    nearImpoundment(r.cout, (1 - fe - fbio - F) * load, "cout");
    for (double f : {fe, fbio, F, 1 - fe - fbio - F}) {
        EXPECT_GE(f, 0);
        EXPECT_LE(f, 1);
    }
}

TEST(SurfaceImpoundment, FlowThroughAgainstTheIndependentWorking) {
    auto w = makeTreatmentWorld();
    pond(*w);
    runmodelfinite(*w, 1, runpond);
    checkfate(*w, 0.003819518326, 0.978412596, 0, 5, 0.05);
    const resultrec& r = w->results(1);
    nearImpoundment(r.kl, 0.18 * 1.196226422e-05, "kl");
    nearImpoundment(r.kg, 240 * 2.382519858e-05, "kg");
    nearImpoundment(r.koc, 55555 * 5.5e-3, "Henry's law");
    nearImpoundment(w->calc.resultlist[184], 0.18 * 1.194264005e-05, "KL");
    nearImpoundment(r.area, 1000, "area");
}

// A K1 of 1e10 (Ks = Kmax / K1 = 2e-9 mg/L): the biomass takes up all that
// comes, fbio -> 1 and fe = k Ks / (X Kmax - C0 / tau), with the surface
// rate k = 0.18 x 1.194264e-5 m/s / 2 m x 3600 = 0.003869415 /hr (the
// coefficient of the flow-through case), X Kmax = 0.5 g/L x 20 mg/g-hr =
// 10 mg/L-hr and C0 / tau = 5 mg/L / 55.556 hr = 0.09 mg/L-hr: fe =
// 0.003869415 x 2e-9 / 9.91 = 7.80911e-13. The shares stored in single
// precision passed 1 (fbio rounded up to 1).
TEST(SurfaceImpoundment, AVeryLargeFirstOrderBiorateDegradesAllWithinOne) {
    auto w = makeTreatmentWorld();
    pond(*w);
    w->calc.curcompound.k1 = 1e10f;
    runmodelfinite(*w, 1, runpond);
    const resultrec& r = w->results(1);
    EXPECT_NEAR(r.feunit, 7.80911e-13, 1e-4 * 7.80911e-13);
    EXPECT_GE(r.fbio, 1 - 1.2e-7);
    EXPECT_LE(r.fbio, 1.0f);
    EXPECT_LE(static_cast<double>(r.feunit) + r.fbio + r.fsludgekept, 1.0);
    EXPECT_GE(r.cout, 0.0f);
}

// The hydrolysis share of the first-order removal is removal in the water:
// it goes with the biodegraded fraction, never to the air.
TEST(SurfaceImpoundment, HydrolysisIsSplitOffTheEmission) {
    auto w = makeTreatmentWorld();
    pond(*w);
    w->calc.curcompound.hydroka = 1e-5f;
    runmodelfinite(*w, 1, runpond);
    checkfate(*w, 0.003687384896, 0.9791593964, 0, 5, 0.05);
}

// With the solids settling and 3 of 4 L/s diverted, 0.825 of the load
// settles or leaves through the diversion (counting the diverted water's
// dissolved part only once), and the hydrolysis is split off the emission
// as in a pond whose solids pass on.
TEST(SurfaceImpoundment, SettledAndDivertedSharesStayWithinTheLoad) {
    auto w = makeTreatmentWorld();
    settlingpond(*w);
    runmodelfinite(*w, 1, runpond);
    checkfate(*w, 0.000647079367, 0.1731488702, 0.825, 5, 0.02);
    nearImpoundment(w->calc.resultlist[192], 0.006020252402, "exit concentration");
}

// With the sorption option Henry's law is cut by the settled share.
TEST(SurfaceImpoundment, SorptionCutsHenrysLawBySettledShare) {
    auto w = makeTreatmentWorld();
    settlingpond(*w);
    w->project.generalSettings().modelOption() = 1;
    runmodelfinite(*w, 1, runpond);
    nearImpoundment(w->results(1).koc, 55555 * 5.5e-3 * (1 - 0.825), "Henry's law");
    // Without settling the option changes nothing.
    auto v = makeTreatmentWorld();
    pond(*v);
    v->project.generalSettings().modelOption() = 1;
    runmodelfinite(*v, 1, runpond);
    nearImpoundment(v->results(1).koc, 55555 * 5.5e-3, "Henry's law");
}

TEST(SurfaceImpoundment, AHoldingTimeSetsTheFlow) {
    auto w = makeTreatmentWorld();
    pond(*w);
    w->parms({{5, 10}, {8, 6}});
    w->results(1).cin = 0.0025f;
    w->results(1).uwflow = 0.5f;
    w->project.units[1].wflow = 0.5f;
    runmodelfinite(*w, 1, runpond);
    nearImpoundment(w->project.units[1].wflow, 1000.0 * 1000 / 4383 / 3600, "wflow");
    checkfate(*w, 0.00803213926, 0.9919224608, 0, 5, 0.0003168808781);
    // 0.5 L/s is not the 0.063 L/s of six months of 1000 m3.
    EXPECT_EQ(w->headless.messages.shown.size(), 1u);
}

TEST(SurfaceImpoundment, BiomassGrowsFromAtMostHalfTheDissolvedSolids) {
    auto w = makeTreatmentWorld();
    pond(*w);
    unitrec& up = w->project.units[3];
    up.type = 21;
    up.endunit = 1;
    up.dissol = 0.1f;
    w->project.unitcount = 3;
    w->parms({{9, 1}}); // 2000 m3 x 0.5 g/L x 1/h / 7200 = 0.139 g/s
    runmodelfinite(*w, 1, runpond);
    nearImpoundment(w->results(1).bios, 0.0475, "bios");
    nearImpoundment(w->results(1).fdissol, 0.95, "fdissol");
    w->parms({{9, 0.1}}); // 0.0139 g/s
    runmodelfinite(*w, 1, runpond);
    nearImpoundment(w->results(1).bios, 2000 * 0.5 * 0.1 / 7200, "bios");
    nearImpoundment(w->results(1).fdissol, 2000 * 0.5 * 0.1 / 7200 / 0.05, "fdissol");
}

// A pond without depth, volume or residence time stores nothing; one
// without depth, length or width says so once (it emits nothing).
TEST(SurfaceImpoundment, NothingToHoldStoresNothing) {
    struct Stop {
        const char* name;
        std::vector<std::pair<int, double>> parms;
        float flow;
        bool told;
        const char* field; // the field the message names (by its row: the world holds no parameter database)
    } stops[] = {
        {"no depth", {{4, 0}}, 10, true, "row 4"},
        {"no width, six months", {{5, 0}, {8, 6}}, 10, true, "row 5"},
        {"no length", {{3, 0}}, 10, true, "row 3"},
        {"no flow, no holding time", {}, 0, false, ""},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.name);
        auto w = makeTreatmentWorld();
        pond(*w);
        for (const auto& [k, v] : s.parms) w->calc.parmlist[static_cast<std::size_t>(k)] = v;
        w->project.units[1].wflow = s.flow;
        w->results(1).uwflow = s.flow;
        w->results(1).fbio = 0.25f;
        w->results(1).cout = 7;
        w->calc.unitfe = 0.5;
        runmodelfinite(*w, 1, runpond);
        EXPECT_EQ(w->results(1).fbio, 0.25f);
        EXPECT_EQ(w->results(1).cout, 7);
        EXPECT_EQ(w->project.units[1].wflow, s.flow);
        if (s.told) {
            ASSERT_EQ(w->headless.messages.shown.size(), 1u);
            EXPECT_EQ(w->headless.messages.shown[0].text,
                      "Unit 1 has no surface or depth (its \"" + std::string(s.field) +
                          "\" is 0); no emission is computed and its load passes on unchanged.");
            runmodelfinite(*w, 1, runpond); // once a run
            EXPECT_EQ(w->headless.messages.shown.size(), 1u);
        } else {
            EXPECT_TRUE(w->headless.messages.shown.empty());
        }
        if (s.parms.size() == 1 && s.parms[0].first == 4) {
            EXPECT_EQ(w->calc.unitfe, 0.5);
        } else {
            EXPECT_EQ(w->calc.unitfe, 0);
        }
    }
}

TEST(SurfaceImpoundment, TheReportEstimatesTheAirDownwind) {
    auto w = makeTreatmentWorld();
    pond(*w);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runpond);
    const std::vector<std::string> lines(w->report.reportlines.begin() + 1,
                                         w->report.reportlines.begin() + 1 + w->report.reportcount);
    auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    const long isc = at("ISC estimation of downwind concentrations");
    ASSERT_LT(isc, static_cast<long>(lines.size()));
    const double q = 0.003819518326 * 5 * 0.01 / 1000;
    const double c = areadispersion(50, 0, 4, q, 4);
    EXPECT_EQ(lines[static_cast<std::size_t>(isc + 4)], "  concentration (ug/m3)= " + fmtnum(2e6 * c));
    EXPECT_EQ(lines[static_cast<std::size_t>(isc + 6)], "  the vertical sigmaz is 0. at 50. m.");
    EXPECT_LT(at("The residence time in the unit is 55.556 hr. (2.31481 days.)"), isc);
    EXPECT_LT(isc, at("Emission factor " + fmtnum(w->results(1).e * 1e6 / 1000 * 60) + " ug/m2-min."));
}

} // namespace
} // namespace tarven::testing
