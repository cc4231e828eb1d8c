// The trickling filter and its bed cascade. Expected numbers come from
// tower_reference.py beside this file (FILTER_CASES and
// FILTERTRANSFER_CASES, the same names): the reference solves the bed's
// stage balances as one linear system and the recirculation loop by
// iteration, independently of the marching and closed forms of the model.
#include "treatmentfixture.h"

#include "treatment/tricklingfilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

FilterServices noservices() { return {}; }

auto filter(const FilterServices& services = noservices()) {
    return [services](TreatmentWorld& w, std::int16_t& unit) {
        Engine e = w.engine();
        tricklingfiltermodel(e, unit, services);
    };
}

// 20 L/s carrying 0.2 g/s at 25 C over 6.35 cm media of 0.5 voids, holdup
// 0.05, 1 m deep, 5 m across, 0.1 m3/s of air, a 10 cm spray losing 0.05 of
// the reference compound, 0.05 g/L of biomass, recirculation R.
void filterunit(TreatmentWorld& w, double R) {
    w.unit(1, 27, 0.2, 20.0f);
    w.parms({{2, 25}, {3, 6.35}, {4, 0.05}, {5, 0.5}, {7, 1}, {8, 0.1}, {9, 0}, {10, 10}, {11, 0}, {12, 0.05},
             {13, 0.05}, {14, 5}, {15, R}, {19, 7}});
}

// The balanced-load unit of the zero-order case: 2 L/s at 50 mg/L over a
// 2 m deep, 10 m wide bed with 0.001 m3/s of air and 0.005 g/L of biomass.
void saturatedunit(TreatmentWorld& w) {
    filterunit(w, 0.3);
    w.unit(1, 27, 0.1, 2.0f);
    w.parms({{7, 2}, {8, 0.001}, {13, 0.005}, {14, 10}});
}

// Gas arriving through vent link 2: 0.5 gmol/s at a mole fraction of 1e-3,
// at the temperature whose molar volume is the unit's at 25 C.
void gaslink(TreatmentWorld& w) {
    unitrec& link = w.project.units[2];
    link.type = 16;
    link.endunit = 1;
    link.uvent = 1;
    link.temp = static_cast<float>(298.0 / 273.0 * 273.16 - 273.16);
    w.results(2).gmvent = 0.5f;
    w.results(2).yvent = 1e-3f;
    w.project.unitcount = 2;
}

void nearTricklingfilter(double actual, double expected, const char* what, double rel = 1e-7) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * rel, 1e-12)) << what;
}

// Every fraction of the unit lies within 0 to 1, emitted, biodegraded and
// passed on add up to the load, and nothing stored is negative.
void balanced(const TreatmentWorld& w) {
    const resultrec& r = w.calc.unitresults[1];
    const double fe = w.calc.resultlist[175], fb = w.calc.resultlist[176];
    EXPECT_GE(fe, 0);
    EXPECT_LE(fe, 1);
    EXPECT_GE(fb, 0);
    EXPECT_LE(fb, 1);
    const double L = static_cast<double>(r.cin) + r.unittrans;
    EXPECT_NEAR(static_cast<double>(r.e) + r.crem + r.cout, L, 2e-6 * L);
    EXPECT_GE(r.cout, 0.0f);
    EXPECT_GE(r.e, 0.0f);
}

struct FilterCase {
    const char* name;
    void (*setup)(TreatmentWorld&);
    // tower_reference.py: fsp, fe, fbio, water, fe_bed, fbio_bed and the
    // bed's water of a zero-order case (-1: not tried)
    double fsp, fe, fbio, water, febed, fbiobed, bedwater = -1;
};

const FilterCase kCases[] = {
    {"firstorder", [](TreatmentWorld& w) { filterunit(w, 0.3); }, 0.04999999973595892, 0.6901426638652356,
     0.014282410626336105, 0.29557492550842834, 0.5921559442300661, 0.013343792016860307},
    {"norecycle", [](TreatmentWorld& w) { filterunit(w, 0); }, 0.04999999973595892, 0.7375419077832421,
     0.015157124362778282, 0.24730096785397956, 0.7237283240591467, 0.015954867745858414},
    // The biomass works at its full rate: the bed's fractions are listed as
    // 0 and the unit's are stored (bed water 39.468 mg/L; the water in
    // equilibrium with the air counts the air's moles at 25 C).
    {"zeroorder", saturatedunit, 0.04999999973595892, 0.16700719014544452, 0.043633222222222226,
     0.7893595876323332, 0, 0, 39.46797938161666},
    // Gas carrying the compound into the bed: the unit's fractions are of
    // the water's and the gas's load together.
    {"gasin",
     [](TreatmentWorld& w) {
         filterunit(w, 0.3);
         gaslink(w);
     },
     0.04999999973595892, 0.6421727458024526, 0.013627055320434053, 0.3442001988771133, 0.5921559442300661,
     0.013343792016860307},
};

TEST(TricklingFilter, FractionsFollowTheReference) {
    for (const FilterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        c.setup(*w);
        w->calc.unitconc = -1;
        runmodelfinite(*w, 1, filter());
        const auto& rl = w->calc.resultlist;
        nearTricklingfilter(rl[172], c.fsp, "spray loss");
        nearTricklingfilter(rl[173], c.febed, "bed emitted");
        nearTricklingfilter(rl[174], c.fbiobed, "bed biodegraded");
        nearTricklingfilter(rl[175], c.fe, "emitted");
        nearTricklingfilter(rl[176], c.fbio, "biodegraded");
        nearTricklingfilter(w->calc.unitfe, c.fe, "unitfe");
        const resultrec& r = w->results(1);
        const double L = static_cast<double>(r.cin) + r.unittrans;
        nearTricklingfilter(r.cout, c.water * L, "passed on", 2e-6);
        nearTricklingfilter(r.fbio, c.fbio, "stored fbio", 1e-6);
        const bool saturated = c.bedwater >= 0;
        EXPECT_FLOAT_EQ(r.area, static_cast<float>(3.141592 * 25 / 4 * (saturated ? 4 : 1)));
        EXPECT_EQ(rl[107], saturated ? 10 : 5);
        if (saturated) {
            nearTricklingfilter(w->calc.unitconc, c.bedwater, "bed water");
        } else {
            EXPECT_EQ(w->calc.unitconc, -1); // the zero-order case was not tried (10 mg/L < Ks)
        }
        balanced(*w);
    }
}

// Without recirculation the unit removes what one pass removes:
// F = Tp = fsp + (fe_bed + fbio_bed) (1 - fsp).
TEST(TricklingFilter, WithoutRecirculationOnePassIsTheResult) {
    auto w = makeTreatmentWorld();
    filterunit(*w, 0);
    runmodelfinite(*w, 1, filter());
    const auto& rl = w->calc.resultlist;
    nearTricklingfilter(rl[175] + rl[176], rl[172] + (rl[173] + rl[174]) * (1 - rl[172]), "F = Tp", 1e-12);
}

// Stages: depth over media size, at most 25, at least 1.
TEST(TricklingFilter, Stages) {
    struct Row {
        double depth, size, stages;
    } rows[] = {{0.5, 1, 25}, {0.3, 7, 30.0 / 7}, {1, 6.35, 100 / 6.35}, {0.05, 7, 1}, {0, 7, 1}};
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(filterstages(r.depth, r.size), std::min(r.stages, 25.0)) << r.depth;
    double N = filterstages(0.3, 7), m = 1;
    double yout = 0, xout = 0, fe = 0, fb = 0;
    filtertransfer(1, 1, m, 0, 0.01, N, 10, 0, yout, 1e-6, xout, fe, fb);
    EXPECT_EQ(N, 4); // whole part of 4.29
}

// A compound without a first-order rate takes Ks = 1 mg/L for the
// zero-order test: 2 mg/L tries it (the bed water is written), 0.5 mg/L
// does not.
TEST(TricklingFilter, CompoundWithoutFirstOrderRateTakesKsOne) {
    for (float cin : {0.04f, 0.01f}) {
        SCOPED_TRACE(cin);
        auto w = makeTreatmentWorld();
        w->calc.curcompound.k1 = 0;
        filterunit(*w, 0.3);
        w->results(1).cin = cin;
        w->calc.unitconc = -1;
        runmodelfinite(*w, 1, filter());
        if (cin > 0.02f) {
            EXPECT_GE(w->calc.unitconc, 0.0);
        } else {
            EXPECT_EQ(w->calc.unitconc, -1);
        }
        balanced(*w);
    }
}

// The spray: the reference loss scales with the height over 10 cm and
// Henry's law over 0.0055; a reference loss of 1 or more loses all; no
// height or no droplet loses nothing; otherwise the droplets decide.
TEST(TricklingFilter, SprayLoss) {
    struct Row {
        const char* what;
        double height, droplet, refloss, fsp;
    } rows[] = {
        {"reference", 10, 0, 0.5, 1 - std::pow(0.5, static_cast<double>(5.5e-3f) / 0.0055)},
        {"reference twice the height", 20, 0, 0.5, 1 - std::pow(0.25, static_cast<double>(5.5e-3f) / 0.0055)},
        {"reference of 1", 10, 0, 1, 1},
        {"reference above 1", 10, 0, 3, 1},
        {"no height", 0, 0.2, 0, 0},
        {"no droplet", 10, 0, 0, 0},
        // KOL 0.01 cm/s, 0.2 cm droplets falling 10 cm at 100 cm/s
        {"droplets", 10, 0.2, 0, 1 - std::exp(-0.01 * 30 * 0.1)},
    };
    FilterServices s;
    s.droplettransfer = [](double, double& v, double, double, double, double, double& K) {
        v = 100;
        K = 0.01;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto w = makeTreatmentWorld();
        filterunit(*w, 0.3);
        w->parms({{10, r.height}, {11, r.droplet}, {12, r.refloss}});
        runmodelfinite(*w, 1, filter(s));
        nearTricklingfilter(w->calc.resultlist[172], r.fsp, "spray loss", 1e-12);
        if (r.fsp == 1) nearTricklingfilter(w->calc.unitfe, 1, "all emitted", 1e-12);
        balanced(*w);
    }
    EXPECT_NEAR(rows[0].fsp, 0.5, 1e-7);
}

// Recirculation of 1 or more runs as 0.99; no air strips nothing in the bed;
// no holdup, or a bed shallower than its media, still has a stage and gives
// finite, balanced fractions.
TEST(TricklingFilter, EdgesOfTheInputs) {
    auto at99 = makeTreatmentWorld();
    filterunit(*at99, 0.99);
    runmodelfinite(*at99, 1, filter());
    for (double R : {1.0, 4.0}) {
        auto w = makeTreatmentWorld();
        filterunit(*w, R);
        runmodelfinite(*w, 1, filter());
        for (int k = 172; k <= 181; ++k) EXPECT_EQ(w->calc.resultlist[k], at99->calc.resultlist[k]) << k;
        balanced(*w);
    }

    auto noair = makeTreatmentWorld();
    filterunit(*noair, 0.3);
    noair->parms({{8, 0}});
    runmodelfinite(*noair, 1, filter());
    EXPECT_EQ(noair->calc.resultlist[173], 0); // nothing stripped in the bed
    EXPECT_GT(noair->calc.resultlist[174], 0); // the biomass still works
    balanced(*noair);
    // Without air a given transfer rate moves nothing either.
    noair->parms({{9, 0.05}});
    runmodelfinite(*noair, 1, filter());
    EXPECT_EQ(noair->calc.resultlist[173], 0);
    balanced(*noair);

    for (auto [holdup, depth] : {std::pair{0.0, 1.0}, std::pair{0.05, 0.01}, std::pair{0.0, 0.0}}) {
        SCOPED_TRACE(std::to_string(holdup) + " " + std::to_string(depth));
        auto w = makeTreatmentWorld();
        filterunit(*w, 0.3);
        w->parms({{4, holdup}, {7, depth}});
        runmodelfinite(*w, 1, filter());
        balanced(*w);
        if (holdup == 0) {
            EXPECT_EQ(w->calc.resultlist[173] + w->calc.resultlist[174], 0);
        }
    }
}

// The zero-order case of a feed well below 1 m3/s: the bed water is the
// balance's (the reference's 39.468 mg/L, not negative); a biomass that
// could take more than arrives leaves no negative concentration and falls
// to the first-order case.
TEST(TricklingFilter, ZeroOrderBedWaterComesFromTheBalance) {
    auto w = makeTreatmentWorld();
    saturatedunit(*w);
    w->parms({{13, 5}});
    w->calc.unitconc = -1;
    runmodelfinite(*w, 1, filter());
    EXPECT_EQ(w->calc.unitconc, 0.0);
    EXPECT_GT(w->calc.resultlist[174], 0); // the bed's first-order fractions are listed
    balanced(*w);
}

// The bed cascade: gas carrying the compound is superposed on the water
// (the reference solves the stage balances directly); the floors of m and
// N are written back; without water the gas leaves as it came; a tiny
// biodegraded share is 0.
TEST(TricklingFilter, BedCascade) {
    struct Case {
        const char* name;
        double G, L, m, kb, ka, N, tau, yin, xin;
        double yout, xout, fe, fbio;
    } cases[] = {
        {"strip", 4.0, 1100.0, 305.0, 0.002, 0.05, 15, 200.0, 2e-5, 1e-6, 0.00022083195920324185,
         1.1153380821968186e-07, 0.6807863023838707, 0.1474448933435445},
        {"absorb", 4.0, 1100.0, 0.5, 0.01, 0.05, 10, 300.0, 1e-4, 1e-7, 3.8438355408167675e-08, 2.867743322086062e-07,
         -0.7840122481928771, 0.3811656493115696},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double m = c.m, N = c.N, yout = 0, xout = 0, fe = 0, fbio = 0;
        filtertransfer(c.G, c.L, m, c.kb, c.ka, N, c.tau, c.yin, yout, c.xin, xout, fe, fbio);
        nearTricklingfilter(yout, c.yout, "yout", 1e-9);
        nearTricklingfilter(xout, c.xout, "xout", 1e-9);
        nearTricklingfilter(fe, c.fe, "fe", 1e-9);
        nearTricklingfilter(fbio, c.fbio, "fbio", 1e-9);
        const double Sin = c.xin * c.L + c.yin * c.G;
        nearTricklingfilter(yout * c.G + xout * c.L + fbio * Sin, Sin, "balance", 1e-12);
    }

    double m = 0, N = 7.9, yout = 0, xout = 0, fe = 0, fbio = 0;
    filtertransfer(1, 1000, m, 0, 0.01, N, 100, 0, yout, 1e-6, xout, fe, fbio);
    EXPECT_EQ(m, 1e-20);
    EXPECT_EQ(N, 7);
    nearTricklingfilter(xout, 1e-6, "nothing volatile leaves the water", 1e-12);
    EXPECT_EQ(fbio, 0);

    N = 0.2;
    m = 100;
    filtertransfer(1, 0, m, 0.01, 0.01, N, 100, 3e-5, yout, 1e-6, xout, fe, fbio);
    EXPECT_EQ(N, 1);
    EXPECT_EQ(yout, 3e-5);
    EXPECT_EQ(fe, 0);

    // A biodegraded share below 1e-5 is 0.
    m = 100;
    N = 5;
    filtertransfer(1, 1000, m, 1e-9, 0, N, 100, 0, yout, 1e-6, xout, fe, fbio);
    EXPECT_EQ(fbio, 0);
    EXPECT_GT(1e-6 - xout, 0);

    // Stiff cascades stay finite and balanced: a biomass that takes all
    // within a stage, and a compound the water absorbs from the gas at once.
    for (auto [mm, kb] : {std::pair{305.0, 1e12}, std::pair{0.0, 0.01}}) {
        SCOPED_TRACE(mm);
        m = mm;
        N = 25;
        filtertransfer(4, 1100, m, kb, 0.05, N, 200, 2e-5, yout, 1e-6, xout, fe, fbio);
        for (double v : {yout, xout, fe, fbio}) EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(yout, 0);
        EXPECT_GE(xout, 0);
        const double Sin = 1e-6 * 1100 + 2e-5 * 4;
        nearTricklingfilter(yout * 4 + xout * 1100 + fbio * Sin, Sin, "balance", 1e-9);
    }

    // No gas: no transfer, only the biomass.
    m = 100;
    N = 4;
    filtertransfer(0, 1000, m, 0.001, 0.5, N, 100, 0, yout, 1e-6, xout, fe, fbio);
    EXPECT_EQ(fe, 0);
    nearTricklingfilter(xout, 1e-6 / std::pow(1 + 0.001 * 25, 4), "biodegraded only", 1e-12);
    nearTricklingfilter(fbio, 1 - 1 / std::pow(1.025, 4), "fbio", 1e-12);
}

// The bed's air goes to the link that starts at the unit, carrying the
// unit's emission; the closing report balances and names the downwind
// concentrations that the area source gives.
TEST(TricklingFilter, VentLinkAndReport) {
    auto w = makeTreatmentWorld();
    filterunit(*w, 0.3);
    gaslink(*w);
    unitrec& out = w->project.units[3];
    out.type = 16;
    out.startunit = 1;
    out.endunit = 3;
    w->project.unitcount = 3;
    w->report.printdetails = 1;
    FilterServices s;
    s.areadispersion = [](Engine&, double x, int stability, double q, double u, double& c) {
        EXPECT_EQ(x, 5);
        EXPECT_EQ(stability, 4);
        EXPECT_NEAR(u, 3.353, 1e-6);
        c = q * 1000;
    };
    runmodelfinite(*w, 1, filter(s));
    EXPECT_FLOAT_EQ(w->results(1).ventgas, 100000.0f); // 0.1 m3/s
    EXPECT_EQ(out.cmr, 0.0f); // as the user left it: it takes all the gas
    const resultrec& r = w->results(1);
    EXPECT_EQ(r.vout, r.e);
    const auto lines = reportedlines(w->report);
    const auto sum = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("   SUM material balance  (g/s) =", 0) == 0;
    });
    ASSERT_NE(sum, lines.end());
    EXPECT_LT(std::fabs(std::stod(sum->substr(32))), 1e-9);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("   gaussian dispersion", 0) == 0; }),
              lines.end());
    EXPECT_EQ(lines.back().rfind("           directly downwind  0 degrees wind offset ", 0), 0u);
}

} // namespace
} // namespace tarven::testing
