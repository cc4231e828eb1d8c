// The storage tank and the holding-time check. ExpectedStoragetank numbers come from
// tank_reference.py beside this file (TANK, the same case names), worked from
// the fixed-roof and open-surface equations.
#include "treatmentfixture.h"

#include "treatment/storagetank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

void runtank(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    storagetankmodel(e, unit);
}

// 20 mg/L in 0.5 L/s (0.01 g/s) into a closed tank 10 m across and 5 m
// deep, with a paint factor of 1, a 2 m vapour space and a 10 C daily
// swing; water (18), no oil, the holding time from the flow.
void closedtank(TreatmentWorld& w, int n = 1) {
    w.unit(n, 34, 0.01f, 0.5f);
    w.parms({{2, 25}, {3, 0}, {4, 0}, {5, 18}, {6, 0}, {7, 1}, {8, 10}, {9, 2}, {10, 10}, {11, 5}, {12, 0}, {13, 0},
             {19, 7}});
}

void nearStoragetank(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * 2e-5, 1e-25)) << what;
}

struct ExpectedStoragetank {
    double t, Kn, fw, fb, fs, patm, phi, unitfe, r192;
};

struct Case {
    const char* name;
    std::function<void(TreatmentWorld&)> setup;
    ExpectedStoragetank x;
};

void checkcase(TreatmentWorld& w, const ExpectedStoragetank& x, int tank = 1) {
    const auto& rl = w.calc.resultlist;
    nearStoragetank(rl[172], x.t, "t");
    nearStoragetank(rl[173], x.Kn, "Kn");
    nearStoragetank(rl[174], x.fw, "fw");
    nearStoragetank(rl[175], x.fb, "fb");
    nearStoragetank(rl[176], x.fs, "fs");
    nearStoragetank(rl[177], x.patm, "p atm");
    nearStoragetank(rl[178], x.phi, "phi");
    nearStoragetank(rl[185], x.unitfe, "resultlist 185");
    nearStoragetank(rl[192], x.r192, "resultlist 192");
    nearStoragetank(w.calc.unitfe, x.unitfe, "unitfe");
    const resultrec& r = w.results(tank);
    nearStoragetank(r.feunit, x.unitfe, "feunit");
    nearStoragetank(r.e, x.unitfe * 0.01, "e");
    nearStoragetank(r.cout, (1 - x.unitfe) * 0.01, "cout");
    EXPECT_EQ(r.fbio, 0);
    EXPECT_GE(x.unitfe, 0);
    EXPECT_LE(x.unitfe, 1);
}

TEST(StorageTank, TableOfCasesAgainstTheIndependentWorking) {
    const ExpectedStoragetank closed{9.09025463, 0.9138108828, 0.1754368718, 0.1190412389, 0, 0.001408270388, 0,
                          0.2735938881, 14.52812224};
    const std::vector<Case> cases = {
        {"closed", [](TreatmentWorld&) {}, closed},
        // The loading multiplier doubles the loading, halves the ratios and
        // doubles the fraction after them.
        {"closed_m2", [](TreatmentWorld& w) { w.parms({{4, 2}}); },
         {9.09025463, 0.9138108828, 0.09615281, 0.06328753257, 0, 0.001408270388, 0, 0.306710137, 13.86579726}},
        // Constant level: the loading from the flow, no working loss.
        {"closed_level", [](TreatmentWorld& w) { w.parms({{11, 0}}); },
         {0, 0, 0, 0.1190412389, 0, 0.001408270388, 0, 0.1190412389, 17.61917522}},
        // A negative daily swing counts by its size.
        {"closed_negative_swing", [](TreatmentWorld& w) { w.parms({{10, -10}}); }, closed},
        // A tank 0.3 m across: the small-diameter factor would be negative;
        // such a tank breathes nothing.
        {"closed_small", [](TreatmentWorld& w) { w.parms({{8, 0.3}}); },
         {0.008181229167, 0.1673390965, 0.03750062569, 0, 0, 0.001408270388, 0, 0.03750062569, 19.24998749}},
        // The oil's concentration carries the oil share once.
        {"closed_oily", [](TreatmentWorld& w) { w.parms({{12, 1}, {5, 100}}); },
         {9.09025463, 0.9138108828, 0.02717859812, 0.03283396038, 0, 0.0001849196312, 0.5767354808, 0.05912017748,
          18.81759645}},
        {"open", [](TreatmentWorld& w) { w.parms({{3, 20}}); },
         {9.09025463, 0, 0, 0, 0.133994133, 0.001408270388, 0, 0.133994133, 17.32011734}},
        // An open area above the cross-section counts as the cross-section.
        {"open_whole", [](TreatmentWorld& w) { w.parms({{3, 500}}); },
         {9.09025463, 0, 0, 0, 0.4316119469, 0.001408270388, 0, 0.4316119469, 11.36776106}},
        {"open_no_depth", [](TreatmentWorld& w) { w.parms({{3, 20}, {11, 0}}); },
         {0.5454152778, 0, 0, 0, 0.1004771731, 0.001408270388, 0, 0.1004771731, 17.99045654}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        closedtank(*w);
        c.setup(*w);
        runmodelfinite(*w, 1, runtank);
        checkcase(*w, c.x);
    }
}

// Without an oil content of its own, the tank holds the oil of all it takes
// in: of every unit that ends at it and of its own wastes, over all their
// water, as the oil partition counts a unit's loads (solids and biomass a
// fifth as oil; g/s over L/s / 1000 is the weight fraction). Each layout
// below brings 5 g/s of oil and its like in 0.5 L/s: 1 % oil, the tank
// "closed_oily" of tank_reference.py whose 1 % is typed, whichever feeder
// the sheet drew last as the tank's start and however the units are
// numbered. (Taken from the start unit alone, the oily feeder gave 2 %, the
// other 0.33 %, and a start of 0 or a waste of its own none.)
TEST(StorageTank, WithoutOilOfItsOwnItHoldsTheOilOfAllItTakesIn) {
    const ExpectedStoragetank onepercent{9.09025463, 0.9138108828, 0.02717859812, 0.03283396038, 0, 0.0001849196312,
                                   0.5767354808, 0.05912017748, 18.81759645};
    const ExpectedStoragetank aqueous{9.09025463, 0.9138108828, 0.1754368718, 0.1190412389, 0, 0.001408270388, 0,
                                      0.2735938881, 14.52812224};
    struct Feed {
        int unit, type;
        float water, oil, solids, sludge; // L/s, g/s
    };
    // 4 g/s of oil in 0.2 L/s; 2.5 g/s each of solids and biomass in 0.3.
    auto oily = [](int n, int type = 1) { return Feed{n, type, 0.2f, 4, 0, 0}; };
    auto muddy = [](int n) { return Feed{n, 1, 0.3f, 0, 2.5f, 2.5f}; };
    struct Layout {
        const char* name;
        int tank, start;
        std::vector<Feed> feeds;
        float wasteflow, wasteoil; // the tank's own waste: L/s, ppm
        const char* wastecode;
        const ExpectedStoragetank* x;
    };
    const std::vector<Layout> layouts = {
        {"start drawn at the oily feeder", 3, 1, {oily(1), muddy(2)}, 0, 0, "", &onepercent},
        {"start drawn at the other feeder", 3, 2, {oily(1), muddy(2)}, 0, 0, "", &onepercent},
        {"no start drawn", 3, 0, {oily(1), muddy(2)}, 0, 0, "", &onepercent},
        {"numbered the other way round", 1, 4, {oily(4), muddy(2)}, 0, 0, "", &onepercent},
        {"the oil let go by an oil diversion", 2, 3, {oily(3, 48), muddy(1)}, 0, 0, "", &onepercent},
        // 4 g/s in 0.25 L/s, and 4000 ppm in 0.25 L/s of its own: 1 g/s.
        {"a feeder and a waste of its own", 2, 1, {{1, 1, 0.25f, 4, 0, 0}}, 0.25f, 4000, "", &onepercent},
        // A vent link brings gas, a free unit number nothing, a gas stream
        // no liquid: whatever their fields hold, they count for nothing.
        {"beside a vent link, a free number and a gas stream", 3, 5,
         {oily(1), muddy(2), {4, 16, 1, 50, 0, 0}, {5, 0, 1, 50, 0, 0}}, 3, 1000, "GAS", &onepercent},
        {"nothing arriving", 1, 0, {}, 0, 0, "", &aqueous},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        auto w = makeTreatmentWorld();
        for (const Feed& f : l.feeds) {
            unitrec& u = w->unit(f.unit, f.type, 0, f.water);
            u.endunit = static_cast<std::int16_t>(l.tank);
            u.oil = f.oil;
            u.solids = f.solids;
            u.sludge = f.sludge;
        }
        closedtank(*w, l.tank);
        w->parms({{5, 100}});
        unitrec& tank = w->project.units[static_cast<std::size_t>(l.tank)];
        tank.startunit = static_cast<std::int16_t>(l.start);
        if (l.wasteflow > 0) {
            wasterec& waste = w->project.wastes[1];
            waste.flow = l.wasteflow;
            waste.oil = l.wasteoil;
            waste.code = l.wastecode;
            w->project.wastecount = 1;
            tank.waste = 1;
        }
        runmodelfinite(*w, l.tank, runtank);
        checkcase(*w, *l.x, l.tank);
    }
}

TEST(StorageTank, TheWholeCrossSectionOpenIsTheSameAsMore) {
    double fe[2] = {};
    const double areas[2] = {3.141592 * 100 / 4, 1e4};
    for (int i = 0; i < 2; ++i) {
        auto w = makeTreatmentWorld();
        closedtank(*w);
        w->parms({{3, areas[i]}});
        runmodelfinite(*w, 1, runtank);
        fe[i] = w->calc.unitfe;
    }
    EXPECT_NEAR(fe[0], fe[1], 1e-7);
}

TEST(StorageTank, AnOpenTankWithoutDepthSaysSoAndKeepsTheEnteredDepth) {
    auto w = makeTreatmentWorld();
    closedtank(*w);
    w->parms({{3, 20}, {11, 0}});
    runmodelfinite(*w, 1, runtank);
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Please set a depth for the open tank, unit  1 The default depth is .3 m.");
    EXPECT_EQ(w->results(1).srcheight, 0);
    EXPECT_NEAR(w->results(1).area, 3.141592 * 25, 1e-4);
}

// An oil phase cannot hold more than itself, nor give off more than the
// pure compound: 50 g/L with 1 % oil would put the oil's concentration at
// 2.9e6 ppmw; held at pure compound, it gives off the pure pressure.
TEST(StorageTank, TheOilPhaseIsAtMostPureOil) {
    auto w = makeTreatmentWorld();
    closedtank(*w);
    w->results(1).cin = 25;
    w->parms({{12, 1}, {5, 100}});
    runmodelfinite(*w, 1, runtank);
    const double pure = 95.2 / 760;
    EXPECT_LE(w->calc.resultlist[177], pure);
    nearStoragetank(w->calc.resultlist[177], 0.1252631579, "p atm");
    nearStoragetank(w->calc.resultlist[174], 0.007513097907, "fw");
    nearStoragetank(w->calc.resultlist[175], 0.001249623971, "fb");
}

// A liquid molecular weight of 0 counts as water, said once for the unit.
TEST(StorageTank, ALiquidOfNoMolecularWeightIsWater) {
    auto w = makeTreatmentWorld();
    closedtank(*w);
    w->parms({{12, 1}, {5, 0}});
    runmodelfinite(*w, 1, runtank);
    const double patm = w->calc.resultlist[177];
    EXPECT_GT(patm, 0);
    w->parms({{5, 18}});
    runmodelfinite(*w, 1, runtank);
    EXPECT_NEAR(w->calc.resultlist[177], patm, 1e-12);
    w->parms({{5, 0}});
    runmodelfinite(*w, 1, runtank);
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The molecular weight of the liquid in unit 1 is 0 or less: it is taken as 18 (water).");
}

// A compound whose pressure over the liquid passes an atmosphere breathes
// as at 0.999 atm.
TEST(StorageTank, ABoilingCompoundBreathesAtMostAnAtmosphere) {
    auto w = makeTreatmentWorld();
    closedtank(*w);
    w->calc.curcompound.vp25 = 1500;
    w->calc.curcompound.hl = 0.1f;
    w->results(1).cin = 5;
    runmodelfinite(*w, 1, runtank);
    nearStoragetank(w->calc.resultlist[177], 1.973684211, "p atm");
    nearStoragetank(w->calc.resultlist[175], 0.7198975047, "fb");
    nearStoragetank(w->calc.unitfe, 0.824538282, "unitfe");
}

// A multiplier that would send more than the load to the air sends the load.
TEST(StorageTank, TheFractionEmittedIsAtMostOne) {
    auto w = makeTreatmentWorld();
    closedtank(*w);
    w->parms({{3, 20}, {4, 50}});
    runmodelfinite(*w, 1, runtank);
    EXPECT_EQ(w->calc.unitfe, 1);
    EXPECT_EQ(w->results(1).cout, 0);
}

// A tank without cross-section or without holding time and flow ends
// without storing anything, saying why. (The world holds no parameter
// database: the field is named by its row.)
TEST(StorageTank, NothingToHoldStoresNothing) {
    constexpr const char* kNoTank =
        "Unit 1 has no tank (its \"row 8\" is 0); no emission is computed and its load passes on unchanged.";
    struct Stop {
        const char* name;
        std::vector<std::pair<int, double>> parms;
        float flow;
        const char* says; // "" for none
    } stops[] = {
        {"closed, no diameter", {{8, 0}, {6, 10}}, 0.5f, kNoTank},
        {"open, no diameter", {{8, 0}, {6, 10}, {3, 5}}, 0.5f, kNoTank},
        {"no holding time, no flow", {{6, 0}}, 0, "no volume or flow specified for tank, unit  1"},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.name);
        auto w = makeTreatmentWorld();
        closedtank(*w);
        for (const auto& [k, v] : s.parms) w->calc.parmlist[static_cast<std::size_t>(k)] = v;
        w->project.units[1].wflow = s.flow;
        w->results(1).uwflow = s.flow;
        w->results(1).cout = 7;
        w->calc.unitfe = 0.5;
        w->calc.resultlist[172] = 3;
        runmodelfinite(*w, 1, runtank);
        EXPECT_EQ(w->results(1).cout, 7);
        EXPECT_EQ(w->calc.unitfe, 0);
        EXPECT_EQ(w->calc.resultlist[172], 3);
        const auto& shown = w->headless.messages.shown;
        if (*s.says) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, s.says);
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST(StorageTank, TurnoverAndDiameterFactors) {
    EXPECT_EQ(turnoverfactor(36), 1);
    EXPECT_NEAR(turnoverfactor(72), 252.0 / 432.0, 1e-12);
    EXPECT_NEAR(smalldiameterfactor(30), 1.0096, 1e-12);
    EXPECT_EQ(smalldiameterfactor(30.01), 1);
    EXPECT_EQ(smalldiameterfactor(1), 0);
}

TEST(StorageTank, TheStepsAreReportedWithZerosForWhatThePathSkips) {
    auto w = makeTreatmentWorld();
    closedtank(*w);
    w->parms({{3, 20}});
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, runtank);
    const std::vector<std::string> lines(w->report.reportlines.begin() + 1,
                                         w->report.reportlines.begin() + 1 + w->report.reportcount);
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("The concentration in the tank inlet is 2.e+01 ppmw"));
    EXPECT_TRUE(has("The type of liquid is  Aqueous matrix"));
    EXPECT_TRUE(has("Working loss calculations..."));
    EXPECT_TRUE(has("  The working loss product correction factor is  1"));
    EXPECT_TRUE(has("  The number of turnovers per year is 0."));
    EXPECT_TRUE(has("  c = 0    h= 2.  ft."));
    EXPECT_TRUE(has("  mass emissions= 0E+00   Mg/yr"));
    EXPECT_TRUE(has("The residence time in the tank is 9.09 days."));
    // An open tank computes no working or breathing loss: the vapour space
    // height is shown as entered (m), the rest as 0.
    EXPECT_TRUE(has("  The working volume is 3.927e+02 m3 (0e+00  gal)"));
}

TEST(HoldingTime, AMismatchAboveTwoPercentIsShown) {
    auto w = makeTreatmentWorld();
    Engine e = w->engine();
    // 10 days of 864 m3 is 0.001 m3/s.
    const double months = 12 * 10 / 365.25;
    checkholdingtime(e, months, 864, 0.001, 5);
    checkholdingtime(e, months, 864, 0.00101, 5);
    checkholdingtime(e, months, 0, 0.001, 5); // no volume: not compared
    EXPECT_TRUE(w->headless.messages.shown.empty());
    checkholdingtime(e, months, 864, 0.00103, 5);
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "You have specified a holding time for unit  5.  There is a mismatch between the specified flow rate "
              "and the holding time.  Please adjust the flow rate to match the holding time if you wish to specify "
              "the holding time.  For a holding time of 240. hr. the flow rate is 1. L/s.  From the waste "
              "settings, the flow rate is 1.03 L/s.  ");
}

} // namespace
} // namespace tarven::testing
