// The packed air system. ExpectedPackedbed numbers: the "packed bed" section of
// packedbed_reference.py beside this file, which works the model from its
// equations with the contactor solved as one linear system.
#include "stripperfixture.h"

#include "treatment/packedbed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

constexpr double kMW = 78.11;
constexpr double kYx = 55555;

// Unit 1, a packed air system: 1 L/s at 10 mg/L (0.01 g/s) and 25 C; packing
// of 2.5 cm, holdup 0.05, porosity 0.7, 3 m deep, 1 m across; droplets of 2
// mm falling 50 cm; 1 g/L of biomass; half the bed's liquid recycled.
std::unique_ptr<TreatmentWorld> bedworld(float cin = 0.01f, int type = 17) {
    auto w = ventgasworld();
    w->unit(1, type, cin, 1.0f);
    w->parms({{2, 25}, {3, 2.5}, {4, 0.05}, {5, 0.7}, {7, 3}, {8, 0}, {9, 0}, {10, 50}, {11, 0.2}, {12, 0},
              {13, 1}, {14, 1}, {15, 0.5}, {19, 7}});
    return w;
}

// Runs the model with the engine's zero overrides and the air flow `Qg`
// (m3/s; 0: the vent gas), through `bed` when given.
auto packed(double Qg, double gasfraction = 0, const ConduitTransfer& bed = conduittransfer) {
    return [Qg, gasfraction, bed](TreatmentWorld& w, std::int16_t& unit) {
        Engine e = w.engine();
        double flow = Qg;
        packedbedmodel(e, unit, 0, 0, gasfraction, flow, bed);
    };
}

struct ExpectedPackedbed {
    double E, ka, unitfe, fb, febed, fbbed, yexit, xout, fg, fmb, cout, e, crem;
};

void expectbed(const TreatmentWorld& w, const ExpectedPackedbed& x, double tol = 1e-6) {
    const auto& L = w.calc.resultlist;
    const resultrec& r = w.calc.unitresults[1];
    expectrel(L[172], x.E, tol, "spray fraction");
    expectrel(L[173], x.febed, tol, "bed liquid removal");
    expectrel(L[174], x.fbbed, tol, "bed biodegraded");
    expectrel(L[175], x.unitfe, tol, "unitfe listed");
    expectrel(w.calc.unitfe, x.unitfe, tol, "unitfe");
    expectrel(L[176], x.fb, tol, "biodegraded");
    expectrel(L[177], x.ka, tol, "transfer rate");
    expectrel(L[178], x.yexit, tol, "exit gas");
    expectrel(L[179], x.xout, tol, "exit liquid");
    expectrel(L[180], x.fg, tol, "gas removal");
    expectrel(L[181], x.fmb, tol, "bioremoval");
    expectrel(r.cout, x.cout, tol, "cout");
    expectrel(r.cline, x.cout, tol, "cline");
    expectrel(r.e, x.e, tol, "e");
    expectrel(r.crem, x.crem, tol, "crem");
    expectrel(r.fbio, x.fmb, tol, "fbio");
}

// Emitted, biodegraded and passed on make the whole feed (clean inlet gas).
void expectwhole(const TreatmentWorld& w) {
    const resultrec& r = w.calc.unitresults[1];
    const double passed = r.cout / r.cin;
    EXPECT_GE(w.calc.unitfe, 0);
    EXPECT_LE(w.calc.unitfe, 1);
    EXPECT_GE(r.fbio, 0);
    EXPECT_LE(r.fbio, 1);
    // Within the 1e-5 between 55555 mol/m3 of the mole fractions and the
    // 1e6 / 18 of the molar water flow.
    EXPECT_NEAR(w.calc.unitfe + r.fbio + passed, 1, 3e-5);
    EXPECT_NEAR(r.e / r.cin, w.calc.unitfe, 3e-5);
    EXPECT_GE(w.calc.unitconc, 0);
}

TEST(PackedBed, FirstOrderStrippingAndBiodegradation) {
    auto w = bedworld();
    w->calc.unitconc = 7; // kept: no zero-order case here
    runmodelfinite(*w, 1, packed(0.05));
    expectbed(*w, {0.01484755140709404, 0.2567485954663254, 0.9495896421457669, 0.05040728545187214,
                   0.9999937626041011, 0.05116683276063688, 5.945184064086188e-05, 7.080245235653637e-12, 0,
                   0.05040728545012016, 3.072433085316142e-08, 0.009495991381389004, 0.0005040728545012016},
              1e-5);
    expectwhole(*w);
    const resultrec& r = w->results(1);
    EXPECT_EQ(w->calc.parmlist[9], 0); // the estimate is listed, not stored
    EXPECT_EQ(w->calc.unitconc, 7);
    // Clean air brings nothing: the emitted share is e of cin, the model's
    // own share within the 1e-5 of its mole fractions.
    EXPECT_EQ(r.unittrans, 0);
    EXPECT_FLOAT_EQ(r.feunit, r.e / r.cin);
    EXPECT_NEAR(r.feunit, w->calc.unitfe, 3e-5);
    EXPECT_FLOAT_EQ(r.area, static_cast<float>(3.141592 / 4));
    EXPECT_EQ(w->calc.resultlist[107], 0);
    // The air, 0.05 m3/s at 25 C, leaves to the air (no vent link here)
    // with the compound of the exit gas.
    EXPECT_FLOAT_EQ(r.gastemp, 25);
    EXPECT_FLOAT_EQ(r.gmout, static_cast<float>(0.05 * 273 / 0.0224 / 298));
    // Booked once, as the unit's own emission.
    EXPECT_FLOAT_EQ(r.eunit, r.e);
    EXPECT_EQ(r.eendofline, 0.0f);
}

TEST(PackedBed, OverridesReplaceTheUnitsInlet) {
    // 5 L/s at 40 mg/L on the unit, the window's 1 L/s at 10 mg/L typed over it.
    auto w = bedworld(0.2f);
    w->unit(1, 17, 0.2f, 5.0f);
    double Qg = 0.05;
    Engine e = w->engine();
    std::int16_t unit = 1;
    packedbedmodel(e, unit, 0.001, 10, 0, Qg);
    expectrel(w->calc.resultlist[175], 0.9495896421457669, 1e-5, "unitfe");
    expectrel(w->calc.resultlist[179], 7.080245235653637e-12, 1e-5, "exit liquid");
    EXPECT_EQ(w->calc.inletconc, 10);
}

TEST(PackedBed, ZeroOrderBedFromItsBalance) {
    // 100 mg/L, above Ks = 10, and 0.005 m3/s of air: the air strips less
    // than the liquid brings (m G / L = 0.56), the biomass is saturated.
    auto w = bedworld(0.1f);
    runmodelfinite(*w, 1, packed(0.005));
    // The water in equilibrium with the air counts the air's moles at 25 C.
    expectrel(w->calc.unitconc, 19.139359788694588, 1e-6, "bed effluent");
    expectbed(*w, {0.01484755140709404, 0.18076535745067907, 0.6777067354463875, 0.13089966666666666,
                   0.6738640310109006, 0.13089966666666666, 0.004242989694805388, 4.410599427931324e-06, 0,
                   0.13089835767000002, 0.01913955118420643, 0.06777148215912701, 0.013089835767000003});
    expectwhole(*w);
}

TEST(PackedBed, ZeroOrderTestNeverStoresANegativeConcentration) {
    // 60 g/L of biomass could degrade more than arrives: the bed's balance
    // gives no effluent, stored as 0; the first-order passes follow.
    auto w = bedworld(0.1f);
    w->parms({{13, 60}});
    runmodelfinite(*w, 1, packed(0.005));
    EXPECT_EQ(w->calc.unitconc, 0);
    expectrel(w->calc.unitfe, 0.15265677846397485, 1e-5, "unitfe");
    expectrel(w->calc.resultlist[176], 0.847343221536025, 1e-5, "biodegraded");
    expectwhole(*w);
}

TEST(PackedBed, TheRecycleClosesWhereMostOfTheBedsWaterIsRecycled) {
    // The bed's inlet is where what the spray makes of the feed and of the
    // recycled bed water is that inlet again (the reference solves it by
    // bisection after the 40 passes). Before, the 40 damped passes left it
    // far off at these shares, and the unit gave off and passed on up to
    // 63 % more than its feed.
    struct Case {
        double r, X, Qg;
        ExpectedPackedbed x;
    } cases[] = {
        {0.9, 0, 0.005,
         {0.01484755140709404, 0.26485347764654793, 0.5896599992253977, 0, 0.11246741546422427, 0,
          0.0003691739120801516, 9.456143740726668e-07, 0, 0, 0.004103441042156444, 0.005896658958843566, 0}},
        {0.99, 0, 0.005,
         {0.01484755140709404, 0.36902699295427527, 0.7269059707750759, 0, 0.011246741558304336, 0,
          0.0004551007721364438, 6.293357679510221e-07, 0, 0, 0.002730967601925241, 0.007269132399074702, 0}},
        {0.99, 1, 0.05,
         {0.01484755140709404, 0.932265253225704, 0.8552160263319354, 0.08601173150197891, 0.125050409189589,
          0.012804672156268002, 5.354330402763288e-05, 1.354386042886807e-07, 0, 0.08601173150200873,
          0.000587728298943825, 0.008552245785776937, 0.0008601173150200874}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("recycle " + std::to_string(c.r) + ", biomass " + std::to_string(c.X));
        auto w = bedworld();
        w->parms({{13, c.X}, {15, c.r}});
        runmodelfinite(*w, 1, packed(c.Qg));
        expectbed(*w, c.x, 1e-5);
        expectwhole(*w);
    }
}

TEST(PackedBed, ASaturatedBedWithoutAFirstOrderRateDegradesItsFullRate) {
    // The zero-order case of ZeroOrderBedFromItsBalance for a compound with
    // a zero-order rate alone (K1 = 0: Ks is 1 mg/L, the first-order rate
    // 0): the biomass still takes Vmax, the share fb of the feed, and what
    // the unit emits, degrades and passes on is its feed.
    auto w = bedworld(0.1f);
    w->calc.curcompound.k1 = 0;
    runmodelfinite(*w, 1, packed(0.005));
    const resultrec& r = w->results(1);
    const double fb = w->calc.resultlist[176];
    ASSERT_GT(fb, 0.01);
    expectrel(r.crem, fb * r.cin, 1e-4, "degraded");
    expectrel(static_cast<double>(r.e) + r.crem + r.cout, r.cin, 3e-5, "the feed");
}

TEST(PackedBed, BiodegradationIsCountedOnce) {
    // 60 g/L: the bed's liquid loses nearly all its compound, most of it to
    // the biomass; the stripped share is what the gas took up.
    auto w = bedworld();
    w->parms({{13, 60}});
    runmodelfinite(*w, 1, packed(0.05));
    expectrel(w->calc.unitfe, 0.27267512866601384, 1e-5, "unitfe");
    expectrel(w->calc.resultlist[176], 0.7273248713339862, 1e-5, "biodegraded");
    expectwhole(*w);
}

TEST(PackedBed, SprayLosses) {
    struct Case {
        double loss, fall, d, hl, E;
    } cases[] = {
        {0.5, 10, 0.2, 0.0055, 0.5},  // the measured loss as it stands
        {0.5, 10, 0.2, 0.011, 0.75},  // twice as volatile: 1 - 0.5^2
        {0, 50, 0, 0.0055, 0},        // no droplets
        {1, 50, 0.2, 0.0055, 1},      // all of it
        {2, 50, 0.2, 0.0055, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.E);
        auto w = bedworld();
        w->calc.curcompound.hl = static_cast<float>(c.hl);
        w->parms({{10, c.fall}, {11, c.d}, {12, c.loss}});
        runmodelfinite(*w, 1, packed(0.05));
        EXPECT_NEAR(w->calc.resultlist[172], c.E, 1e-6);
        EXPECT_LE(w->calc.unitfe, 1);
    }
}

TEST(PackedBed, WhatTheSprayStripsLeavesWithTheGas) {
    // A spray that strips everything: all of it is emitted, none degraded,
    // and the exit gas carries the whole feed.
    auto w = bedworld();
    w->parms({{12, 1}});
    runmodelfinite(*w, 1, packed(0.05));
    const resultrec& r = w->results(1);
    EXPECT_EQ(w->calc.unitfe, 1);
    EXPECT_NEAR(r.fbio, 0, 1e-9);
    EXPECT_NEAR(r.e, 0.01, 2e-7);
    expectrel(w->calc.resultlist[178], 6.260792873289523e-05, 1e-6, "exit gas");
    expectwhole(*w);
    // The exit gas, 6.2608e-05 x 2.04488 mol/s x 78.11 = 0.0100001 g/s, is
    // the feed's mole fraction (10 / 78.11 / 55555) times the water's
    // 1e6 / 18 = 55555.6 mol/s per m3/s: 1e-5 above the 0.01 g/s that
    // enters. The unit emits no more than enters: all of it.
    EXPECT_FLOAT_EQ(r.feunit, 1);
    EXPECT_FLOAT_EQ(r.e, r.cin);
}

TEST(PackedBed, TheCompoundTheAirBringsIsPartOfTheLoad) {
    // Inlet gas at 1e-3, far richer than the water: the water takes some of
    // it up and the rest leaves with the air.
    auto w = bedworld();
    runmodelfinite(*w, 1, packed(0.05, 1e-3));
    const resultrec& r = w->results(1);
    expectbed(*w, {0.01484755140709404, 0.2567485954663254, 0.02690300037304097, 0.1611483735264337, 0,
                   0.09027689332072882, 0.0008748947135703398, 3.1052994441485355e-06, 0.12728747541160906,
                   0.09725897385571668, 0.013475274421246783, 0.139743237049192, 0.01650735481127797},
              1e-5);
    EXPECT_GT(3.1052994441485355e-06, 10.0 / kMW / kYx); // the water leaves richer than it came
    // The air brings G y_in MW = 0.05 m3/s x 273 / 0.0224 / 298 mol/m3 x
    // 1e-3 x 78.11 = 2.04488 mol/s x 0.07811 g/mol = 0.159726 g/s: the
    // unit's addition. Its load is 0.01 + 0.159726 = 0.169726 g/s, of which
    // the exit air's 0.139743 is 0.823347 and the bioremoval 0.0972590.
    const double gas = 0.05 * 273 / 0.0224 / 298 * 1e-3 * kMW;
    expectrel(r.unittrans, gas, 1e-6, "the air's compound");
    expectrel(r.unittrans, 0.159726, 1e-5, "the air's compound by hand");
    expectrel(r.feunit, 0.139743237049192 / (0.01 + gas), 1e-5, "emitted share");
    expectrel(r.feunit, 0.823347, 1e-5, "emitted share by hand");
    EXPECT_LE(r.e, r.cin + r.unittrans);
    // What is emitted, degraded and leaves in the water is what entered,
    // within the 1e-5 of the 55555 mol/m3 of the mole fractions.
    EXPECT_NEAR((r.e + r.crem + r.cout) / (r.cin + r.unittrans), 1, 1e-5);
}

TEST(PackedBed, SegmentsFallWhileBothPhasesLose) {
    // 10 g/L of biomass with inlet gas at 1e-3: gas and water both lose the
    // compound, so the passes after the 4th, 7th and 10th take 25, 10 and
    // 5 segments.
    auto w = bedworld();
    w->parms({{13, 10}});
    std::vector<double> segments;
    const ConduitTransfer counting = [&segments](double& G, double& L, double& H, double& k, double& a, double& n,
                                                 double& t, double& yin, double& yout, double& xin, double& xout,
                                                 double& fe, double& fk, double& gl, double MW) {
        segments.push_back(n);
        conduittransfer(G, L, H, k, a, n, t, yin, yout, xin, xout, fe, fk, gl, MW);
    };
    runmodelfinite(*w, 1, packed(0.05, 1e-3, counting));
    // The 40 passes, then the steps that close the recycle with the last
    // count.
    ASSERT_GT(segments.size(), 40u);
    std::vector<double> expected(segments.size(), 5);
    for (int i = 0; i < 10; ++i) expected[static_cast<std::size_t>(i)] = i < 4 ? 75 : i < 7 ? 25 : 10;
    EXPECT_EQ(segments, expected);
}

TEST(PackedBed, ABedWithoutHoldupTransfersNothing) {
    auto w = bedworld();
    w->parms({{4, 0}});
    std::vector<double> times, rates;
    const ConduitTransfer seen = [&](double& G, double& L, double& H, double& k, double& a, double& n, double& t,
                                     double& yin, double& yout, double& xin, double& xout, double& fe, double& fk,
                                     double& gl, double MW) {
        times.push_back(t);
        rates.push_back(k + a);
        conduittransfer(G, L, H, k, a, n, t, yin, yout, xin, xout, fe, fk, gl, MW);
    };
    runmodelfinite(*w, 1, packed(0.05, 0, seen));
    ASSERT_GE(times.size(), 40u);
    for (std::size_t k = 0; k < times.size(); ++k) {
        EXPECT_EQ(times[k], 0);
        EXPECT_EQ(rates[k], 0);
    }
    // Only the spray strips: E over the recycle, (1 + rho) E / (1 + rho E).
    const double E = w->calc.resultlist[172];
    EXPECT_NEAR(w->calc.unitfe, 2 * E / (1 + E), 1e-9);
    EXPECT_EQ(w->results(1).fbio, 0);
    expectwhole(*w);
}

TEST(PackedBed, NoAirPassesTheWater) {
    auto w = bedworld();
    w->calc.resultlist[172] = -3;
    resultrec& r = w->results(1);
    r.e = 5;
    r.fe = 0.5f;
    // Shares of an earlier calculation with air are not left for the water
    // to lose again.
    r.unittrans = 1;
    r.feunit = 0.3f;
    r.fbio = 0.2f;
    r.crem = 0.4f;
    runmodelfinite(*w, 1, packed(0));
    EXPECT_EQ(r.cout, r.cin);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.fe, 0);
    EXPECT_EQ(r.unittrans, 0);
    EXPECT_EQ(r.feunit, 0);
    EXPECT_EQ(r.fbio, 0);
    EXPECT_EQ(r.crem, 0);
    EXPECT_EQ(r.ventgas, 0);
    EXPECT_EQ(w->calc.resultlist[172], -3);
}

TEST(PackedBed, NoFlowChangesNothing) {
    auto w = bedworld();
    w->unit(1, 17, 0.01f, 0);
    w->calc.unitfe = 0.3;
    w->results(1).cout = 4;
    runmodelfinite(*w, 1, packed(0.05));
    EXPECT_EQ(w->calc.unitfe, 0.3);
    EXPECT_EQ(w->results(1).cout, 4);
}

TEST(PackedBed, WithoutAirItsVentLinkCarriesNoneOfTheCompound) {
    // Link 2 leads the bed's air to the air; an earlier pass, with air,
    // left 0.2 mol/s at 1e-3 on it. Now no air reaches the bed (none
    // through the vent links, with water and without): the link carries
    // its own 5000 cm3/s of outside air, 5000 / 22400 x 273 / 298 mol/s at
    // the unit's 25 C, and none of the compound.
    struct Case {
        const char* what;
        float cin, flow;
    } cases[] = {{"with water", 0.01f, 1}, {"without water", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = bedworld();
        w->unit(1, 17, c.cin, c.flow).temp = 25;
        unitrec& link = ventlink(*w, 2, 1, 2);
        link.cmr = 5000;
        resultrec& lr = w->results(2);
        lr.gmvent = 0.2f;
        lr.yvent = 1e-3f;
        lr.vup = static_cast<float>(0.2 * 1e-3 * kMW);
        w->calc.currentunit = 1;
        runmodelfinite(*w, 1, packed(0));
        const resultrec& r = w->results(1);
        EXPECT_EQ(r.e, 0);
        EXPECT_EQ(lr.yvent, 0);
        EXPECT_EQ(lr.vup, 0);
        expectrel(lr.gmvent, 5000.0 / 22400 * 273 / 298, 1e-6, "outside air");
        if (c.flow > 0) {
            EXPECT_EQ(r.cout, r.cin);
        }
    }
}

TEST(PackedBed, AirTheWaterDoesNotCrossPassesTheBed) {
    // 0.05 m3/s of air at 1e-3 brings 0.159726 g/s (see above). Without
    // water it all leaves with the air; through a bed without cross-section
    // the water's 0.01 g/s passes on as well, and the air's share of the
    // load 0.169726 g/s is 0.159726 / 0.169726 = 0.941081.
    const double gas = 0.05 * 273 / 0.0224 / 298 * 1e-3 * kMW;
    struct Case {
        const char* what;
        float cin, flow, diameter;
        double fe;
    } cases[] = {{"no water", 0, 0, 1, 1}, {"no cross-section", 0.01f, 1, 0, 0.941081}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = bedworld();
        w->unit(1, 17, c.cin, c.flow);
        w->parms({{14, c.diameter}});
        w->calc.unitfe = 0.3;
        runmodelfinite(*w, 1, packed(0.05, 1e-3));
        const resultrec& r = w->results(1);
        expectrel(r.unittrans, gas, 1e-6, "the air's compound");
        expectrel(r.feunit, c.fe, 1e-5, "emitted share");
        expectrel(r.e, gas, 1e-6, "emitted");
        EXPECT_EQ(r.fbio, 0);
        EXPECT_EQ(r.crem, 0);
        EXPECT_EQ(w->calc.unitfe, 0.3);
        // No vent link: the air leaves here with its compound, booked once
        // as the unit's own emission.
        EXPECT_FLOAT_EQ(r.eunit, r.e);
        EXPECT_EQ(r.eendofline, 0.0f);
    }
}

TEST(PackedBed, TheEngineTakesTheAirFromTheVentLinks) {
    // Link 2 brings 2.0436 mol/s of clean air at 25 C to unit 1: 0.05 m3/s,
    // which link 4 takes from the unit to the air.
    for (int type : {17, 37}) {
        SCOPED_TRACE(type);
        auto w = bedworld(0.01f, type);
        unitrec& link = ventlink(*w, 2, 3, 1);
        link.uvent = 50000;
        link.temp = 25;
        const double gm = 0.05 * 273 / 0.0224 / 298;
        w->results(2).gmvent = static_cast<float>(gm);
        ventlink(*w, 4, 1, 4);
        w->calc.currentunit = 1;
        std::int16_t unit = 1;
        Engine e = w->engine();
        w->road.models.run(e, type, unit);
        expectrel(w->calc.unitfe, 0.9495896421457669, 1e-5, "unitfe");
        expectrel(w->results(1).ventgas, 1e6 * static_cast<float>(gm) / (273 / 0.0224 / 298), 1e-6, "air");
        EXPECT_EQ(w->project.units[4].cmr, 0.0f);
    }
}

TEST(PackedBed, StepLines) {
    auto w = bedworld();
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, packed(0.05));
    std::vector<std::string> lines;
    for (long i = 1; i <= w->report.reportcount; ++i) lines.push_back(w->report.line(i));
    const auto at = std::find(lines.begin(), lines.end(), "The air rate into the packed air system is 0.05 m3/s.");
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, 17);
    EXPECT_EQ(at[1], "The mol fraction in inlet water before recycle is 2.304e-06(10.PPMW)");
    EXPECT_EQ(at[2], "The ratio of gas to liquid is .0184 mol ratio;  25. vol ratio");
    EXPECT_EQ(at[16], "The fractional removal of compound fron the inlet gas is 0.");
    // Inlet gas + inlet water - exit gas - exit water - bioremoval, g/s.
    const std::string balance = "The material balance for all inlet-outlet is ";
    ASSERT_EQ(at[15].substr(0, balance.size()), balance);
    const double sum = std::stod(at[15].substr(balance.size()));
    EXPECT_LT(std::fabs(sum), 1e-6);
}

} // namespace
} // namespace tarven::testing
