// The livestock impoundment: conversion of organic nitrogen, residence time,
// sorption, stripping and hydrolysis rates with the biodegradation step, the
// two stores, the report and its guards.
// Numbers: models_reference.py (impoundment, impoundment_ammonia).
#include "modelfixture.h"

#include "livestock/impoundment.h"
#include "livestock/register.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

constexpr double kNH3NImpoundment = 14.0 / 17;

// A lagoon of 100 m by 50 m, 2 m deep, taking 5 L/s with 0.5 g/s of the
// compound (100 mg/L) at 25 C, wind 400 cm/s, air at 20 C.
struct Lagoon : ModelFarm {
    // The registered services: the biodegradation step of the treatment
    // library, completely mixed; without biomass its loss is the first-order
    // ktot th / (1 + ktot th).
    LivestockServices services = livestockservices();
    Lagoon() {
        compound(4, 78, 1.0e-5f, 0.09f, 5.5e-3f);
        unit(1, 51, 5, 0.5f);
        general(400, 20);
        parm(3) = 100;
        parm(4) = 2;
        parm(5) = 50;
    }
    void run() {
        runmodel([this](Engine& e, std::int16_t& u) { impoundmentmodel(e, u, services); });
    }
};

TEST(Impoundment, ConversionRateWithTemperature) {
    // 1 per month at 25 C, doubling every 10 C, at 15 C.
    EXPECT_NEAR(conversionrate(1, 10, 15), 1.81317525154e-07, 1e-16);
    EXPECT_NEAR(conversionrate(1, 10, 25), 12.0 / 365 / 24 / 3600, 1e-18);
    EXPECT_NEAR(conversionrate(1, 10, 35), 2 * 12.0 / 365 / 24 / 3600, 1e-17);
    // No doubling rise: no temperature correction (no division by zero).
    EXPECT_NEAR(conversionrate(1, 0, 15), 12.0 / 365 / 24 / 3600, 1e-18);
}

TEST(Impoundment, DepthZeroLeavesEverything) {
    Lagoon f;
    f.parm(4) = 0;
    f.results(1).e = 4;
    f.results(1).area = 7;
    const resultrec before = f.results(1);
    f.parm(800) = 9;
    f.details();
    f.run();
    EXPECT_EQ(f.results(1), before);
    EXPECT_EQ(f.parm(800), 9);
    EXPECT_EQ(f.w->report.reportcount, 0);
}

// Stripping, sorption and hydrolysis against the independent working.
TEST(Impoundment, StrippingSorptionAndHydrolysis) {
    Lagoon f;
    f.w->calc.curcompound.hydroka = 1e-6f;
    f.results(1).fsludge = 0.1f;
    f.details();
    f.run();
    const resultrec& r = f.results(1);
    EXPECT_FLOAT_EQ(r.area, 5000);
    EXPECT_NEAR(r.kg, 240 * 2.5403929064e-05, 1e-8);
    EXPECT_NEAR(r.kl, 0.18 * 2.29472444234e-05, 1e-10);
    EXPECT_NEAR(r.koc, 305.5525, 1e-3);
    EXPECT_NEAR(f.fe(), 0.569660856813, 1e-7);
    EXPECT_NEAR(r.fbio, 0.276646592049, 1e-7);
    EXPECT_NEAR(r.e, 0.284830428406, 1e-7);
    EXPECT_NEAR(r.cremhyd, 0.276646592049 * 0.5, 1e-7);
    EXPECT_NEAR(f.w->calc.resultlist[192], 13.8323296024, 1e-5);
    EXPECT_NEAR(f.w->calc.resultlist[188], 0.0153692551138, 1e-9); // fs
    EXPECT_NEAR(f.parm(802), 2.29472444234e-05, 1e-12);
    EXPECT_NEAR(f.parm(803), 305.5525, 1e-3);
    EXPECT_EQ(f.parm(800), 0); // no organic nitrogen given
    // The second store: the outflow is what is neither emitted, degraded nor
    // sorbed.
    EXPECT_NEAR(r.cout, 0.5 * (1 - 0.569660856813 - 0.276646592049 - 0.0153692551138), 1e-7);
    EXPECT_TRUE(f.hasline("The residence time in the unit is 555.556 hr. (23.148 days.)"));
    EXPECT_TRUE(f.hasline("  Hydrolysis______"));
    EXPECT_TRUE(f.hasline("The hydrolysis rate is 0.0036/hr."));
    EXPECT_TRUE(f.hasline("    The fraction sorbed on solids and oil is 0.1."));
    EXPECT_TRUE(f.hasline("   biomass fraction sorbed  0.1"));
    // Other compounds: no nitrogen row, no summary, no ammonia block.
    EXPECT_EQ(f.nitrogenrow(1), nullptr);
    EXPECT_FALSE(f.hasline("ammonia model only"));
    EXPECT_FALSE(f.hasline("Nitrogen summary"));
    EXPECT_TRUE(f.hasline(" impoundment inlet Nitrogen loadings"));
}

TEST(Impoundment, HydrolysisLinesOnlyWithAHydrolysisRate) {
    for (const char kind : {' ', 'k', 'b'}) {
        Lagoon f;
        f.w->calc.curcompound.hydroka = kind == ' ' ? 0.0f : 1e-6f;
        f.w->calc.curcompound.tail[5] = kind;
        f.details();
        f.run();
        EXPECT_FALSE(f.hasline("Hydrolysis___")) << kind;
        EXPECT_FALSE(f.hasline("The hydrolysis rate is")) << kind;
    }
}

TEST(Impoundment, ReportTemperatureAndDownwindTable) {
    Lagoon f;
    int calls = 0;
    f.services.areadispersion = [&](Engine&, double x, int, double q, double u, double& c) {
        ++calls;
        EXPECT_EQ(x, 100);
        EXPECT_EQ(u, 4); // the table's own wind, not the unit's
        c = q;           // g/m3 of 1 m of air per m2 and second
    };
    f.services.dispersion = [](Engine&, double, int k, double& sy, double& sz) {
        sy = 0;
        sz = 10.0 * k;
    };
    f.details();
    f.run();
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(f.hasline("The predicted temperature in impoundment (C, Few,2000) 21.8"));
    EXPECT_TRUE(f.hasline("ISC estimation of downwind concentrations"));
    EXPECT_TRUE(f.hasline("  windspeed (m/s)= 4"));
    // qa = fe Cin Q / A; the table doubles the concentration.
    const double qa = f.fe() * 100 * 0.005 / 5000;
    std::string row3(80, ' ');
    row3.replace(6, 1, "3");
    const std::string c = fmtnum(1e6 * 2 * qa);
    row3.replace(19, c.size(), c);
    const std::string ppb = fmtnum(1e9 * 0.0224 * 2 * qa / 78);
    row3.replace(34, ppb.size(), ppb);
    row3.replace(49, 2, "30");
    row3.erase(row3.find_last_not_of(' ') + 1);
    EXPECT_TRUE(f.hasline(row3)) << row3;
    EXPECT_TRUE(f.hasline("    stability      ____concentrations____        sigmaz"));
    EXPECT_TRUE(f.hasline("     class         (ug/m3)        (pppb)         at 100 m."));
}

TEST(Impoundment, HoldingTimeReplacesTheFlow) {
    Lagoon f;
    f.parm(8) = 1;
    int checked = 0;
    f.services.checkholdingtime = [&](Engine&, double H, double V, double Q, int unit) {
        ++checked;
        EXPECT_EQ(H, 1);
        EXPECT_EQ(V, 10000);
        EXPECT_NEAR(Q, 0.005, 1e-12); // the flow of the unit inlet
        EXPECT_EQ(unit, 1);
    };
    f.details();
    f.run();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(f.hasline("The residence time in the unit is 730.5 hr."));
    EXPECT_FLOAT_EQ(f.w->project.units[1].wflow, static_cast<float>(1000 * 10000 / (730.5 * 3600)));
}

TEST(Impoundment, BiomassProductionCutAndSolidsOption) {
    Lagoon f;
    // 2 g/s of dissolved solids from upstream; a production far above half.
    f.w->unit(2, 51, 1).dissol = 2;
    f.parm(6) = 1000;
    f.parm(9) = 1;
    f.results(1).fsludge = 0.2f;
    f.run();
    EXPECT_FLOAT_EQ(f.results(1).fdissol, 0.95f);
    EXPECT_FLOAT_EQ(f.results(1).bios, 0.95f);
    const double fs = f.w->calc.resultlist[188];
    EXPECT_GT(fs, 0);

    // Solids settle: no sorption rate, the whole first-order loss is
    // emitted.
    Lagoon g;
    g.results(1).fsludge = 0.2f;
    g.parm(10) = 1;
    g.run();
    EXPECT_EQ(g.w->calc.resultlist[188], 0);
    // ktot = kstrip alone: fe = kstrip th / (1 + kstrip th).
    const double kstrip = 0.00741299240066, th = 555.555555556;
    EXPECT_NEAR(g.fe(), kstrip * th / (1 + kstrip * th), 1e-7);
}

TEST(Impoundment, SolidsOptionWithoutSolidsOrFlowWarns) {
    Lagoon f;
    f.parm(10) = 1;
    f.parm(6) = 100;
    f.parm(9) = 1;
    f.w->unit(2, 51, 1).dissol = 2;
    f.results(1).uwflow = 0;
    f.w->project.units[1].wflow = 0;
    f.details();
    f.run();
    ASSERT_EQ(f.w->headless.messages.shown.size(), 1u);
    EXPECT_EQ(f.w->headless.messages.shown[0].text, "error in the inputs of unit  1");
    // No flow and no holding time: zero results with a step line.
    EXPECT_TRUE(f.hasline("The impoundment has no flow and no holding time"));
    EXPECT_EQ(f.results(1).e, 0);
    EXPECT_EQ(f.results(1).feunit, 0);
}

TEST(Impoundment, NoSurfaceStoresZeros) {
    Lagoon f;
    f.parm(5) = 0;
    f.results(1).e = 3;
    f.details();
    f.run();
    EXPECT_TRUE(f.hasline("The impoundment has no surface or volume"));
    EXPECT_EQ(f.results(1).e, 0);
    EXPECT_FLOAT_EQ(f.results(1).cout, 0.5f);
}

TEST(Impoundment, AWhollySorbedCompound) {
    Lagoon f;
    f.results(1).fsludge = 0.6f;
    f.results(1).fsolids = 0.4f;
    f.run();
    EXPECT_EQ(f.fe(), 0);
    EXPECT_EQ(f.results(1).fbio, 0);
    EXPECT_EQ(f.w->calc.resultlist[188], 1); // sorbed
    EXPECT_EQ(f.w->calc.resultlist[192], 0);
    EXPECT_TRUE(std::isfinite(f.results(1).e));
}

// Ammonia: 10 L/s with 50 mg/L of organic nitrogen; 1 per month at 25 C
// doubling every 10 C.
TEST(Impoundment, AmmoniaFromOrganicNitrogen) {
    Lagoon f;
    f.shipped();
    f.ammonia();
    f.unit(1, 51, 10, 0.1f);
    f.nocwaste(1, 1, 10, "50");
    f.parm(11) = 1;
    f.parm(12) = 10;
    f.details();
    f.run();
    const NitrogenState& s = f.state();
    const resultrec& r = f.results(1);
    EXPECT_NEAR(s.nh3formed, 0.137816979052, 1e-9);
    EXPECT_NEAR(r.unittrans, 0.167349188849, 1e-6);
    // The model's conversion share (the species step of record 584 later
    // makes it the released share).
    EXPECT_TRUE(f.hasline("The fraction nitrogen conversion to ammonia is 0.28"));
    EXPECT_NEAR(f.w->calc.inletconc, 10 + 0.167349188849 / 0.01, 1e-4);
    // The balance rewrote slot 72 with the formed and released species.
    EXPECT_NEAR(r.nocloss, 0.137816979052, 1e-6);
    EXPECT_NEAR(s.nh3released, r.e * kNH3NImpoundment, 1e-9);
    const NitrogenRow* row = f.nitrogenrow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR((*row)[1], s.nh3released, 1e-12);
    EXPECT_TRUE(f.hasline("__________ammonia model only___"));
    EXPECT_TRUE(f.hasline("The total nitrogen conversion in the impoundment 0.1378"));
    EXPECT_TRUE(f.hasline("(MB) The waste nitrogen loading exiting the Impoundment is "));
    EXPECT_TRUE(f.hasline("record no. 584"));

    // A given organic nitrogen (below the 0.5 g N/s entering) leaves slot 72
    // alone.
    Lagoon g;
    g.compound(4, 78, 1.0e-5f, 0.09f, 5.5e-3f);
    g.nocwaste(1, 1, 5, "100");
    g.parm(11) = 1;
    g.parm(12) = 10;
    g.parm(13) = 40;
    g.results(1).nocloss = 0.25f;
    g.run();
    EXPECT_FLOAT_EQ(g.results(1).nocloss, 0.25f);
    EXPECT_NEAR(g.state().nh3formed, 10000 * 40 * conversionrate(1, 10, 25), 1e-9);
    EXPECT_TRUE(g.w->headless.messages.shown.empty());
    // 0.18 KL (resultlist 184) x the organic nitrogen given x 60 x 10^6.
    EXPECT_NEAR(g.parm(800), g.w->calc.resultlist[184] * 40 * 60 * 1e6, 1e-3);
}

// Ammonia into the lagoon of AmmoniaFromOrganicNitrogen: 10 L/s, 0.1 g/s of
// ammonia, 50 mg/L of organic nitrogen, 1 per month at 25 C.
struct AmmoniaLagoon : Lagoon {
    AmmoniaLagoon() {
        ammonia();
        unit(1, 51, 10, 0.1f);
        nocwaste(1, 1, 10, "50");
        parm(11) = 1;
        parm(12) = 10;
    }
};

// Its own residence time (V / Q = 10000 m3 / 0.01 m3/s = 277.778 h) and
// ammonia loading (formed 0.137817 + 14/17 x 0.1 = 0.220170 g N/s), not
// those an earlier unit left.
TEST(Impoundment, ResidenceTimeAndLoadingOfItsOwn) {
    AmmoniaLagoon f;
    f.state().nh3loading = 123;
    f.details();
    f.run();
    EXPECT_NEAR(f.state().residencehours, 10000 / 0.01 / 3600, 1e-9);
    EXPECT_NEAR(f.state().nh3loading, 0.137816979052 + kNH3NImpoundment * 0.1, 1e-7);
    EXPECT_TRUE(f.hasline("The waste residence time in the unit is 277.778 hr. (11.574 day.)"));
    EXPECT_TRUE(f.hasline("Total ammonia loading is 0.22017 g N/s"));
}

// A given organic nitrogen of 500 mg/L would convert 10000 x 500 x
// 3.80518e-7 = 1.90 g N/s, more than the 0.5 g N/s entering: the conversion
// is the 0.5 entering, nothing leaves unconverted, the shares stay at most 1,
// and the user hears of it once in a calculation.
TEST(Impoundment, ConversionLimitedToTheNitrogenEntering) {
    AmmoniaLagoon f;
    f.parm(13) = 500;
    f.run();
    f.details();
    f.run();
    const NitrogenState& s = f.state();
    EXPECT_NEAR(s.nh3formed, 0.5, 1e-9);
    EXPECT_NEAR(f.results(1).unittrans, 0.5 / kNH3NImpoundment, 1e-6);
    EXPECT_TRUE(f.hasline("The total nitrogen exiting the impoundment 0. g N/s"));
    EXPECT_TRUE(f.hasline("The fraction nitrogen conversion to ammonia is 1.00"));
    ASSERT_EQ(f.w->headless.messages.shown.size(), 1u);
    EXPECT_NE(f.w->headless.messages.shown[0].text.find("limited to the 0.5 g N/s entering"), std::string::npos);
}

// The temperature prediction changes the temperature only: with the air at
// the water's temperature the predicted one is the same, and Henry's law of
// ammonia keeps the un-ionised share of the unit's pH 7.7 (about 1/36).
TEST(Impoundment, PredictedTemperatureKeepsThePh) {
    double koc[2] = {0, 0};
    for (int predict : {0, 1}) {
        AmmoniaLagoon f;
        f.w->calc.curcompound.tail[5] = 'b';
        f.w->project.units[1].pH = 7.7f;
        f.general(400, 25);
        f.parm(14) = predict;
        f.run();
        koc[predict] = f.results(1).koc;
    }
    // 55555 x 1.6e-5 x r / (1 + r), r = 10^(7.7 - 9.25).
    const double r = std::pow(10.0, 7.7 - (10 - 0.03 * 25));
    EXPECT_NEAR(koc[0], 55555 * 1.6e-5 * r / (1 + r), 1e-4);
    EXPECT_NEAR(koc[1], koc[0], 1e-6 * koc[0]);
}

// The biodegradation step takes the active biomass in g/L: 2000 mg/L is 2.
TEST(Impoundment, BiomassInGramsPerLitre) {
    Lagoon f;
    f.parm(6) = 2000;
    double X = 0;
    f.services.monodfractions = [&X](Engine&, double, double x, double, double, double, double, int, double&,
                                     double&, double&) { X = x; };
    f.run();
    EXPECT_EQ(X, 2);
}

} // namespace
} // namespace tarven::testing
