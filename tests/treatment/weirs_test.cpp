// The weir surface, the sorbing surface and the waterfall. Expected numbers
// come from weirs_reference.py beside this file (WEIR_CASES, SORB_CASES and
// FALL_CASES, the same case names), worked from the models' equations.
#include "treatmentfixture.h"

#include "treatment/register.h"
#include "treatment/waterfall.h"
#include "treatment/weirsurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

void nearWeirs(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * 2e-5, 1e-25)) << what;
}

bool haslineWeirs(const TreatmentWorld& w, const std::string& head) {
    const auto lines = reportedlines(w.report);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
}

const auto weirsurface = [](TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    weirsurfacemodel(e, unit);
};
const auto sorbing = [](TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    sorbingsurfacemodel(e, unit);
};
const auto waterfall = [](TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    waterfallmodel(e, unit);
};

// ---------------------------------------------------------------- weir surface

// A 50 m2 pool, then 20 m2 half under oil (density 0.7, molecular weight
// 282), then 5 m of weir with a 30 cm drop; 10 L/s carrying 0.1 g/s; no oil
// in the unit's loads.
void weirunit(TreatmentWorld& w) {
    w.unit(1, 33, 0.1f, 10.0f);
    w.parms({{2, 25}, {3, 50}, {4, 20}, {5, 0.5}, {6, 0}, {7, 0.7}, {8, 282}, {9, 30}, {10, 5}, {11, 0}, {19, 7}});
}

struct WeirExpected {
    double d107, kg, kl, KL, f1, f2, f3, m, phi; // resultlist 107, 172-175, 178-181
    double fe, foil, cout, area;
};

struct WeirsCase {
    const char* name;
    std::function<void(TreatmentWorld&)> setup;
    WeirExpected x;
};

void checkweir(TreatmentWorld& w, const WeirExpected& x) {
    const auto& rl = w.calc.resultlist;
    nearWeirs(rl[107], x.d107, "equivalent diameter");
    nearWeirs(rl[172], x.kg, "kg");
    nearWeirs(rl[173], x.kl, "kl");
    nearWeirs(rl[174], x.KL, "KL");
    nearWeirs(rl[175], x.f1, "pool fraction");
    nearWeirs(rl[178], x.f2, "oil-film zone fraction");
    nearWeirs(rl[179], x.f3, "weir fraction");
    nearWeirs(rl[180], x.m, "Henry's law of the dissolved part");
    nearWeirs(rl[181], x.phi, "oil share");
    nearWeirs(rl[182], x.fe, "resultlist 182");
    nearWeirs(rl[183], x.foil, "resultlist 183");
    nearWeirs(w.calc.unitfe, x.fe, "unitfe");
    const resultrec& r = w.results(1);
    nearWeirs(r.feunit, x.fe, "feunit");
    nearWeirs(r.foil, x.foil, "foil");
    // The skimmed compound leaves with the oil, not down the line.
    nearWeirs(r.cout, x.cout, "cout");
    nearWeirs(r.eunit, x.fe * 0.1, "eunit");
    nearWeirs(r.area, x.area, "area");
    EXPECT_GE(r.cout, 0.0f);
}

TEST(WeirSurface, Cases) {
    const double fo = 100 / (1 + std::pow(10.0, 2.13)); // % of oil that holds half the compound
    const WeirsCase cases[] = {
        {"plain", [](TreatmentWorld&) {},
         {7.980868845, 0.006868626021, 3.227557516e-06, 3.220829451e-06, 0.01597516877, 0.8527423951,
          0.01404327659, 305.5525, 0, 0.8571298032, 0, 0.01428701968, 70}},
        // Element 6 = 0: 2 g/s of oil in 10 L/s.
        {"oil_from_loads", [](TreatmentWorld& w) { w.project.units[1].oil = 2; },
         {7.980868845, 0.006868626021, 3.227557516e-06, 3.220648285e-06, 0.01597427741, 0.8451407758,
          0.01404327659, 297.5239198, 0.02627561616, 0.8496983016, 0, 0.01503016984, 70}},
        // Element 6 = 2: 2 % whatever the loads.
        {"oil_given", [](TreatmentWorld& w) { w.project.units[1].oil = 2; w.parms({{6, 2}}); },
         {7.980868845, 0.006868626021, 3.227557516e-06, 3.202451265e-06, 0.01588474165, 0.3997493132,
          0.01404327659, 81.41584934, 0.7335454649, 0.4114945368, 0, 0.05885054632, 70}},
        // Below 325 cm/s the quiet-surface liquid side.
        {"calm", [](TreatmentWorld& w) { w.project.generalSettings().windSpeed() = 300; },
         {7.980868845, 0.006297762489, 3.056643628e-06, 3.050062722e-06, 0.01513461647, 0.8273453992,
          0.01404327659, 305.5525, 0, 0.8323464007, 0, 0.01676535993, 70}},
        // Element 11 = 1, half the compound in the oil, no pool and no zone:
        // foil 0.5, and the outlet load drops by it.
        {"skimmed", [fo](TreatmentWorld& w) { w.parms({{3, 0}, {4, 0}, {11, 1}, {6, fo}}); },
         {0, 2.444987775e-18, 3.227557516e-06, 2.7499725e-19, 0, 0, 0.01404327659, 152.77625, 0.5,
          0.007021638296, 0.5, 0.04929783617, 0}},
    };
    for (const WeirsCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        weirunit(*w);
        c.setup(*w);
        runmodelfinite(*w, 1, weirsurface);
        checkweir(*w, c.x);
    }
}

// Without oil and without a film, the zone is a second quiet area with the
// pool's coefficient.
TEST(WeirSurface, ZoneWithoutOilIsMorePool) {
    auto w = makeTreatmentWorld();
    weirunit(*w);
    w->parms({{5, 0}, {9, 0}});
    runmodelfinite(*w, 1, weirsurface);
    const auto& rl = w->calc.resultlist;
    const double KL = rl[174]; // m/s
    nearWeirs(rl[178], 1 - std::exp(-20 * KL / 0.01), "zone as a quiet area");
    nearWeirs(w->calc.unitfe, 1 - std::exp(-70 * KL / 0.01), "pool and zone together");
    EXPECT_EQ(rl[179], 0); // no drop, no weir loss
}

TEST(WeirSurface, ZeroFlowTouchesNothing) {
    for (float flow : {0.0f, -10.0f}) {
        SCOPED_TRACE(flow);
        auto w = makeTreatmentWorld();
        weirunit(*w);
        w->project.units[1].wflow = flow;
        w->results(1).feunit = 0.25f;
        w->results(1).area = 3;
        w->calc.unitfe = 0.125;
        w->calc.resultlist[107] = 9;
        w->report.printdetails = 1;
        std::int16_t unit = 1;
        weirsurface(*w, unit);
        EXPECT_EQ(w->results(1).feunit, 0.25f);
        EXPECT_EQ(w->results(1).area, 3.0f);
        EXPECT_EQ(w->calc.unitfe, 0.125);
        EXPECT_EQ(w->calc.resultlist[107], 9);
        EXPECT_EQ(w->report.reportcount, 0);
    }
}

TEST(WeirSurface, ReportsHenryAndResidenceTime) {
    auto w = makeTreatmentWorld();
    weirunit(*w);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, weirsurface);
    EXPECT_TRUE(haslineWeirs(*w, "The oil corrected aqueous HL is 3.056e+02 (y/x)"));
    // 70 m2 at 1 m over 0.01 m3/s: 7000 s.
    EXPECT_TRUE(haslineWeirs(*w, "The residence time (1 m depth) is 1.94")) << reportedlines(w->report).size();
}

// The mended faults, each on a unit of its own.
TEST(WeirSurface, WithoutAPoolTheZoneSetsTheGasSide) {
    auto w = makeTreatmentWorld();
    weirunit(*w);
    w->parms({{3, 0}, {6, 2}});
    runmodelfinite(*w, 1, weirsurface);
    // Before, the gas side fell to 1e-20 and the oil film gave off nothing.
    nearWeirs(w->calc.resultlist[172], 0.007223647936, "kg of the zone");
    nearWeirs(w->calc.resultlist[178], 0.4153522879, "oil-film zone fraction");
    nearWeirs(w->calc.unitfe, 0.4175399781, "unitfe");
}

TEST(WeirSurface, AllOilDividesByNothing) {
    auto w = makeTreatmentWorld();
    weirunit(*w);
    w->parms({{6, 100}, {11, 1}});
    std::feclearexcept(FE_DIVBYZERO);
    runmodelfinite(*w, 1, weirsurface);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_EQ(w->calc.resultlist[174], 0); // KL of the pool
    EXPECT_EQ(w->calc.unitfe, 0);
    nearWeirs(w->results(1).foil, 1, "all of it skimmed");
    EXPECT_GE(w->results(1).cout, 0.0f);
}

TEST(WeirSurface, SkimmedShareAboveOneCountsAsOne) {
    auto w = makeTreatmentWorld();
    weirunit(*w);
    w->parms({{6, 2}, {11, 1.5}});
    runmodelfinite(*w, 1, weirsurface);
    nearWeirs(w->calc.resultlist[183], 0.4333169399, "foil");
    nearWeirs(w->results(1).cout, 0.01551885232, "cout");
    EXPECT_GE(w->results(1).cout, 0.0f);
}

TEST(WeirSurface, OilWithoutDensityGivesNoFilmLoss) {
    auto w = makeTreatmentWorld();
    weirunit(*w);
    w->parms({{6, 2}, {7, 0}});
    runmodelfinite(*w, 1, weirsurface);
    nearWeirs(w->calc.resultlist[178], 0.0008529436996, "zone fraction without the film's own loss");
    nearWeirs(w->calc.unitfe, 0.02040345134, "unitfe");
}

// ---------------------------------------------------------------- sorbing surface

// 4 m x 5 m x 1 m under 50 cm of gas space, 0.01 m3/s of air per m2, a
// reported area of 20 m2; 10 L/s carrying 0.1 g/s; no oil.
void sorbunit(TreatmentWorld& w) {
    w.unit(1, 39, 0.1f, 10.0f);
    w.parms({{2, 25}, {3, 200000}, {4, 0}, {5, 4}, {6, 5}, {7, 1}, {8, 0.01}, {9, 50}, {11, 0}, {12, 0}, {19, 7}});
}

struct SorbExpected {
    double G, ppmv, m, phi, oilflow, oilconc, foil, fe; // resultlist 174 to 181
    double approach, kg, kl, KL;                        // resultlist 182 to 185
    double cout, area;
};

void checksorb(TreatmentWorld& w, const SorbExpected& x) {
    const auto& rl = w.calc.resultlist;
    nearWeirs(rl[172], 25, "temperature");
    EXPECT_EQ(rl[173], 0);
    nearWeirs(rl[174], x.G, "gas flow");
    nearWeirs(rl[175], x.ppmv, "ppmv");
    nearWeirs(rl[176], x.m, "Henry's law");
    nearWeirs(rl[177], x.phi, "oil share");
    nearWeirs(rl[178], x.oilflow, "skimmed oil flow");
    nearWeirs(rl[179], x.oilconc, "concentration in the oil");
    nearWeirs(rl[180], x.foil, "foil");
    nearWeirs(rl[181], x.fe, "resultlist 181");
    nearWeirs(rl[182], x.approach, "approach");
    nearWeirs(rl[183], x.kg, "kg");
    nearWeirs(rl[184], x.kl, "kl");
    nearWeirs(rl[185], x.KL, "KL");
    nearWeirs(w.calc.unitfe, x.fe, "unitfe");
    const resultrec& r = w.results(1);
    nearWeirs(r.feunit, x.fe, "feunit");
    nearWeirs(r.cout, x.cout, "cout");
    nearWeirs(r.area, x.area, "area");
    EXPECT_GE(r.cout, 0.0f);
}

struct SorbCase {
    const char* name;
    std::function<void(TreatmentWorld&)> setup;
    SorbExpected x;
};

TEST(SorbingSurface, Cases) {
    const SorbCase cases[] = {
        {"plain", [](TreatmentWorld&) {},
         {0.2, 45.58434572, 305.5525, 0, 0, 0, 0, 0.2912397998, 0.3559785061, 0.001070685127, 4.724741493e-07,
          0.00018, 0.07087602002, 20}},
        // 100 ft/min over 10 m2.
        {"velocity", [](TreatmentWorld& w) { w.parms({{4, 100}, {3, 100000}}); },
         {5.08, 1.860203482, 305.5525, 0, 0, 0, 0, 0.3018764039, 0.3045182575, 0.002801278498, 4.724741493e-07,
          0.00018, 0.06981235961, 10}},
        // No contact area, element 8 = 2: a tenth of it, 0.2 m3/s, at
        // equilibrium; the coefficients are written as 0.
        {"no_contact",
         [](TreatmentWorld& w) {
             w.parms({{5, 0}, {8, 2}});
             for (int k = 182; k <= 185; ++k) w.calc.resultlist[static_cast<std::size_t>(k)] = 7;
         },
         {0.2, 128.0538792, 305.5525, 0, 0, 0, 0, 0.818140209, 1, 0, 0, 0, 0.0181859791, 20}},
        // A very soluble compound: mG / (mG + L) of the way, and the approach
        // from L / mG.
        {"soluble", [](TreatmentWorld& w) { w.calc.curcompound.hl = 1e-9f; },
         {0.2, 0.0001280231958, 5.5555e-05, 0, 0, 0, 0, 8.179441716e-07, 1, 0.001070685127, 4.724741493e-07,
          0.00018, 0.09999991821, 20}},
        {"very_soluble", [](TreatmentWorld& w) { w.calc.curcompound.hl = 1e-18f; },
         {0.2, 1.280233005e-13, 5.5555e-14, 0, 0, 0, 0, 8.179448406e-16, 1, 0.001070685127, 4.724741493e-07,
          0.00018, 0.1, 20}},
        // Element 12 = 0: the unit's own 20 g/s of oil; half of it skimmed.
        {"own_oil",
         [](TreatmentWorld& w) {
             w.project.units[1].oil = 20;
             w.project.units[1].startunit = 2;
             w.unit(2, 21, 0, 10.0f);
             w.calc.currentunit = 1;
             w.parms({{11, 0.5}});
         },
         {0.2, 45.13471886, 241.0114286, 0.2128049821, 1e-05, 1064.02491, 0.07571951116, 0.2883671198,
          0.3696328117, 0.001070685127, 4.724741493e-07, 0.00018, 0.0635913369, 20}},
        // A skimmed share of 1.5 counts as 1; the load stays positive.
        {"skimmed_over", [](TreatmentWorld& w) { w.parms({{12, 2}, {11, 1.5}}); },
         {0.2, 41.35268893, 83.07739729, 0.7335454649, 0.0002, 366.7727324, 0.5397401026, 0.2642036132,
          0.4802042368, 0.001070685127, 4.724741493e-07, 0.00018, 0.01960562842, 20}},
        // No depth: still the rate over 4 m x 5 m (before, the full
        // equilibrium share).
        {"no_depth", [](TreatmentWorld& w) { w.parms({{7, 0}}); },
         {0.2, 45.58434572, 305.5525, 0, 0, 0, 0, 0.2912397998, 0.3559785061, 0.001070685127, 1.8e-21, 0.00018,
          0.07087602002, 20}},
    };
    for (const SorbCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        sorbunit(*w);
        c.setup(*w);
        runmodelfinite(*w, 1, sorbing);
        checksorb(*w, c.x);
    }
}

TEST(SorbingSurface, MolecularWeightZeroBecomes100) {
    auto w = makeTreatmentWorld();
    sorbunit(*w);
    w->calc.curcompound.mw = 0;
    runmodelfinite(*w, 1, sorbing);
    EXPECT_EQ(w->calc.curcompound.mw, 100.0f);
    nearWeirs(w->calc.resultlist[175], 35.60593244, "ppmv at 100 g/mol");
}

// The depth is the unit's source height in metres; the air goes to the
// unit's vent link.
TEST(SorbingSurface, StoresItsDepthAndAir) {
    auto w = makeTreatmentWorld();
    sorbunit(*w);
    w->parms({{7, 1.5}});
    runmodelfinite(*w, 1, sorbing);
    EXPECT_EQ(w->results(1).srcheight, 1.5f);
    nearWeirs(w->results(1).ventgas, 200000, "vent gas, cm3/s");
}

TEST(SorbingSurface, ZeroFlowAfterTheProperties) {
    for (float flow : {0.0f, -10.0f}) {
        SCOPED_TRACE(flow);
        auto w = makeTreatmentWorld();
        sorbunit(*w);
        w->project.units[1].wflow = flow;
        w->results(1).feunit = 0.25f;
        w->calc.unitfe = 0.125;
        w->report.printdetails = 1;
        std::int16_t unit = 1;
        sorbing(*w, unit);
        EXPECT_EQ(w->results(1).feunit, 0.25f);
        EXPECT_EQ(w->calc.unitfe, 0.125);
        EXPECT_GT(w->report.reportcount, 0); // the property lines
        EXPECT_EQ(w->calc.resultlist[174], 0);
    }
}

// ---------------------------------------------------------------- waterfall

// 2 m of weir with a 50 cm drop into a pool of unset depth; open; 10 L/s
// carrying 0.1 g/s.
void fallunit(TreatmentWorld& w, bool open = true) {
    unitrec& u = w.unit(1, 13, 0.1f, 10.0f);
    u.temp = 25;
    w.parms({{2, 25}, {4, 2}, {5, 50}, {6, 0}, {7, open ? 1.0 : 0.0}, {19, 7}});
}

TEST(Waterfall, OpenWeir) {
    struct Row {
        const char* name;
        double pool;
        double Aw, kg, klw, KL, f;
    } rows[] = {
        {"open", 0, 1, 0.05093724531, 0.0004121587482, 0.000410068521, 0.04017744688},
        {"open_deep_pool", 1.5, 1, 0.05093724531, 0.0006788052986, 0.0006731542073, 0.0650997321},
    };
    for (const Row& x : rows) {
        SCOPED_TRACE(x.name);
        auto w = makeTreatmentWorld();
        fallunit(*w);
        w->parms({{6, x.pool}});
        w->results(1).gmline = 1;
        w->results(1).yline = 0.5f;
        w->results(1).vline = 0.5f;
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, waterfall);
        const auto& rl = w->calc.resultlist;
        nearWeirs(rl[107], 2, "weir length");
        nearWeirs(rl[172], x.Aw, "fall area");
        nearWeirs(rl[173], x.kg, "kg");
        nearWeirs(rl[174], x.klw, "kl of the weir");
        nearWeirs(rl[175], x.KL, "KL");
        nearWeirs(rl[176], x.f, "f");
        nearWeirs(rl[188], x.f, "resultlist 188");
        const resultrec& r = w->results(1);
        nearWeirs(r.feunit, x.f, "feunit");
        nearWeirs(r.cline, (1 - x.f) * 0.1, "cline");
        nearWeirs(r.e, x.f * 0.1, "e");
        nearWeirs(r.area, x.Aw, "area");
        EXPECT_EQ(r.srcheight, 0.5f);
        EXPECT_EQ(r.yline, 0); // gas going down the line is cleared
        EXPECT_EQ(r.vline, 0);
        EXPECT_TRUE(haslineWeirs(*w, " Open weir with mass transfer based upon loss from waterfall to air."));
        EXPECT_TRUE(haslineWeirs(*w, " the fraction loss of compound from the unit is "));
    }
}

TEST(Waterfall, EarlyExits) {
    const std::function<void(TreatmentWorld&)> setups[] = {
        [](TreatmentWorld& w) { w.parms({{5, 0}}); },  // no drop: no liquid side
        [](TreatmentWorld& w) { w.parms({{4, 0}}); },  // no weir
        [](TreatmentWorld& w) { w.project.units[1].wflow = 0; },
        [](TreatmentWorld& w) { w.project.units[1].wflow = -10; },
    };
    for (const auto& setup : setups) {
        auto w = makeTreatmentWorld();
        fallunit(*w);
        setup(*w);
        w->results(1).feunit = 0.25f;
        w->calc.unitfe = 0.5;
        std::int16_t unit = 1;
        waterfall(*w, unit);
        EXPECT_EQ(w->calc.unitfe, 0);
        EXPECT_EQ(w->calc.fractionemitted, 1);
        EXPECT_EQ(w->results(1).feunit, 0.25f);
        EXPECT_EQ(w->calc.resultlist[188], 0);
    }
}

// Below R0 half the liquid-side resistance comes out instead.
TEST(Waterfall, HalfTheLiquidSideBelowR0) {
    auto w = makeTreatmentWorld();
    fallunit(*w);
    w->calc.curcompound.hl = 0.1f;
    w->project.units[1].wflow = 100;
    w->results(1).uwflow = 100;
    w->parms({{4, 1}, {5, 40}});
    runmodelfinite(*w, 1, waterfall);
    nearWeirs(w->calc.resultlist[175], 0.03083487223, "KL = 1 / (0.5 / klw + 1 / (m kg))");
    nearWeirs(w->results(1).feunit, 0.1160364842, "f");
}

// Across R0 the open-air fraction follows the drop without a jump (before,
// 1 / (R - R0) ran away as R came down to R0).
TEST(Waterfall, FractionContinuousAcrossR0) {
    double last = -1;
    for (int step = 0; step <= 200; ++step) {
        const double drop = 15.0 + 0.05 * step; // crosses R0 near 18.6 cm
        auto w = makeTreatmentWorld();
        fallunit(*w);
        w->calc.curcompound.hl = 0.1f;
        w->project.units[1].wflow = 100;
        w->results(1).uwflow = 100;
        w->parms({{4, 1}, {5, drop}});
        std::int16_t unit = 1;
        waterfall(*w, unit);
        const double f = w->calc.resultlist[188];
        ASSERT_TRUE(f >= 0 && f <= 1) << drop;
        if (last >= 0) {
            EXPECT_GE(f, last) << drop;
            EXPECT_LT(f - last, 0.002) << drop;
        }
        last = f;
    }
}

struct CoveredExpected {
    double fe, unittrans, cline, yout;
};

// A covered waterfall with `gas` cm3/s through its headspace (towards the
// line) and upstream gas at mole fraction `yup`.
void coveredunit(TreatmentWorld& w, double gas, double yup) {
    fallunit(w, false);
    w.project.units[1].uvent = static_cast<float>(gas);
    if (yup > 0) {
        w.results(1).gmup = 1;
        w.results(1).yup = static_cast<float>(yup);
    }
}

void checkcovered(TreatmentWorld& w, const CoveredExpected& x) {
    const resultrec& r = w.results(1);
    nearWeirs(r.feunit, x.fe, "feunit");
    nearWeirs(r.unittrans, x.unittrans, "unittrans");
    nearWeirs(r.cline, x.cline, "cline");
    nearWeirs(r.yline, x.yout, "yline");
    nearWeirs(r.ytoup, x.yout, "gas leaving");
    nearWeirs(w.calc.resultlist[188], 0.04017744688, "f");
    EXPECT_GE(r.feunit, 0.0f);
    EXPECT_LE(r.feunit, 1.0f);
    EXPECT_GE(r.cline, 0.0f);
    EXPECT_GE(r.unittrans, 0.0f);
}

TEST(Waterfall, CoveredExchange) {
    struct Row {
        const char* name;
        double gas, yup, cin;
        CoveredExpected x;
        const char* limitline;
    } rows[] = {
        // Clean gas: the water loses the equilibrium exchange (the smaller).
        {"covered_equilibrium", 50, 0, 0.1, {0.0005617096602, 0, 0.09994382903, 0.000351671267}, nullptr},
        // Much gas: the loss stops at f x cin.
        {"covered_open_air_limit", 500000, 0, 0.1, {0.04017744688, 0, 0.09598225531, 2.515401576e-06},
         " Transfer limited to maximum mass transfer"},
        // 10 g/m3 of water (0.001 % by weight): an ordinary concentration.
        {"covered_concentrated", 5000, 0, 1.0, {0.04017744688, 0, 0.9598225531, 0.002515401576},
         " Transfer limited to maximum mass transfer"},
        // Rich gas over clean water: the water takes up the equilibrium
        // exchange, of the gas that enters (1 mol/s) spread over all the
        // air that passes (5e7 cm3/s): not 0.0071 g/s of the 0.0078 g/s it
        // brings, as though all that air were as rich...
        {"covered_absorbs", 5e7, 1e-4, 0, {0, 3.469426517e-06, 3.469426517e-06, 4.888084296e-08}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto w = makeTreatmentWorld();
        coveredunit(*w, row.gas, row.yup);
        w->results(1).cin = static_cast<float>(row.cin);
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, waterfall);
        checkcovered(*w, row.x);
        EXPECT_TRUE(haslineWeirs(*w, " Covered waterfall.  UNIT:  1"));
        EXPECT_TRUE(haslineWeirs(*w, " Mass transfer fraction in open air   .0401774"));
        if (row.limitline) EXPECT_TRUE(haslineWeirs(*w, row.limitline));
        else EXPECT_FALSE(haslineWeirs(*w, " Transfer limited"));
    }
}

// ... and at most f x MW x n_g x y_in of what the gas brings.
TEST(Waterfall, CoveredAbsorptionLimited) {
    auto w = makeTreatmentWorld();
    coveredunit(*w, 50, 1e-4);
    w->results(1).cin = 0;
    w->parms({{5, 5}});
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, waterfall);
    const resultrec& r = w->results(1);
    nearWeirs(r.unittrans, 3.213064676e-08, "unittrans");
    const double f = w->calc.resultlist[188];
    nearWeirs(f, 0.002011613126, "f");
    nearWeirs(r.unittrans, f * 78.11 * 0.00204488255 * 1e-4, "f x MW x n_g x y_in");
    EXPECT_EQ(r.feunit, 0);
    EXPECT_TRUE(haslineWeirs(*w, " Transfer from gas limited to maximum fraction from mass transfer"));
}

// No gas through the headspace: nothing exchanged, and feunit and unittrans
// say so rather than keep an earlier unit's values.
TEST(Waterfall, CoveredWithoutGasWritesNothingExchanged) {
    auto w = makeTreatmentWorld();
    coveredunit(*w, 0, 0);
    w->results(1).feunit = 0.7f;
    w->results(1).unittrans = 0.3f;
    runmodelfinite(*w, 1, waterfall);
    EXPECT_EQ(w->results(1).feunit, 0);
    EXPECT_EQ(w->results(1).unittrans, 0);
    nearWeirs(w->results(1).cline, 0.1, "cline");
}

TEST(Waterfall, MolecularWeightZeroStays100) {
    auto w = makeTreatmentWorld();
    coveredunit(*w, 50, 0);
    w->calc.curcompound.mw = 0;
    runmodelfinite(*w, 1, waterfall);
    EXPECT_EQ(w->calc.curcompound.mw, 100.0f);
}

// ---------------------------------------------------------------- the model table

TEST(WeirModels, RegisteredForTheirTypes) {
    Road road;
    registertreatment(road);
    for (ModelStep s : {ModelStep::waterfallmodel, ModelStep::weirsurfacemodel, ModelStep::sorbingsurfacemodel})
        EXPECT_TRUE(road.models.filled(s)) << modelstepname(s);
    EXPECT_EQ(road.models.steps(13).front(), ModelStep::waterfallmodel);
    EXPECT_EQ(road.models.steps(33).front(), ModelStep::weirsurfacemodel);
    EXPECT_EQ(road.models.steps(39).front(), ModelStep::sorbingsurfacemodel);
}

} // namespace
} // namespace tarven::testing
