// The cooling tower: its heat and vapour profile and the compound stripped
// over it. Expected numbers come from tower_reference.py beside this file
// (TOWER_CASES, the same names), worked from the model's equations.
#include "engine/enginefixture.h"
#include "treatmentfixture.h"

#include "engine/driver.h"
#include "session/registry.h"
#include "treatment/coolingtower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

void coolingtower(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    coolingtowermodel(e, unit);
}

// The compound's Henry's law constant (atm-m3/mol) in the calculation.
void henry(TreatmentWorld& w, float hl) {
    w.calc.curcompound.hl = hl;
    w.project.compounds[1] = w.calc.curcompound;
}

// 50 L/s carrying 1 g/s at 35 C; recirculation R; a 10 x 8 m plan, 2 m of
// packing of 30 m2/m3, holdup 0.5 s/m; air at 25 C and 60 %, 1 m/s; voids
// 0.9; pattern 1 across, else counter-current.
void tower(TreatmentWorld& w, double R, int pattern) {
    w.unit(1, 31, 1.0f, 50.0f);
    w.parms({{2, 35}, {3, R}, {4, 10}, {5, 8}, {6, 2}, {7, 30}, {8, 0.5}, {9, 25}, {10, 60}, {11, 1}, {12, 0.9},
             {14, pattern}, {19, 7}});
    henry(w, 1e-5f);
}

void nearCoolingtower(double actual, double expected, const char* what, double rel = 1e-8) {
    EXPECT_NEAR(actual, expected, std::max(std::fabs(expected) * rel, 1e-12)) << what;
}

struct TowerCase {
    const char* name;
    double R;
    int pattern;
    // tower_reference.py: fe, bottom (slot 291), outlet air temperature,
    // outlet relative humidity, kl and kg (cm/s), klref x a, tower totals 1
    // to 6.
    double fe, bottom, taout, rhout, kl, kg, klrefa;
    double totals[6];
};

const TowerCase kCases[] = {
    {"counter", 0.5, 0, 0.381749000433973, 21.597782774730007, 25.30159804657411, 93.41373354054848,
     0.016893386944185903, 2.5584467926765835, 0.004924510006462318,
     {665131.4038928231, 25.30159804657411, 36.9517446607124, 7234.89612034646, 674561.2779340477,
      54.46800378462465}},
    {"cross", 0.05, 1, 0.5307515267890767, 23.979009934331767, 28.136985046301096, 98.32830780357665,
     0.009264332022255694, 1.051818512282986, 0.0026753043747078545,
     {281612.8493664738, 28.136985046301096, 15.645158298137433, 18602.82134734972, 298607.4400661418,
      350.90507507379067}},
};

// The profile and the stripped fraction agree with the reference; the
// stored results carry the plan area and the packing height. "cross" (R
// 0.05) searches 20 times, "counter" (R 0.5) 80 times: slot 291 holds the
// guess the last search began with.
TEST(CoolingTower, ProfileAndStrippingFollowTheReference) {
    for (const TowerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto w = makeTreatmentWorld();
        tower(*w, c.R, c.pattern);
        runmodelfinite(*w, 1, coolingtower);
        const auto& rl = w->calc.resultlist;
        nearCoolingtower(rl[179], c.fe, "fe");
        nearCoolingtower(rl[176], c.bottom, "bottom water temperature");
        nearCoolingtower(rl[291], c.bottom, "slot 291");
        nearCoolingtower(rl[177], c.taout, "outlet air temperature");
        nearCoolingtower(rl[178], c.rhout, "outlet humidity");
        nearCoolingtower(rl[172], c.kl / 100 * std::pow(w->calc.curcompound.dl * (35 + 273.16) / 298.16 / 9.8e-6, 0.67), "kl",
             1e-6);
        nearCoolingtower(rl[91], c.kl, "reference kl");
        nearCoolingtower(rl[92], c.kg, "reference kg");
        nearCoolingtower(rl[93], c.klrefa, "reference KL a");
        nearCoolingtower(rl[90], 2.0, "packing diameter");
        CoolingProfile p;
        p.n = c.pattern == 1 ? 5 : 100;
        Engine e = w->engine();
        coolingtowerprofile(e, 1, p);
        for (int i = 1; i <= 6; ++i) nearCoolingtower(p.totals[static_cast<std::size_t>(i)], c.totals[i - 1], "total");
        const resultrec& r = w->results(1);
        nearCoolingtower(r.feunit, c.fe, "stored fe", 1e-6);
        nearCoolingtower(r.e, c.fe, "stored emission", 1e-6);
        nearCoolingtower(r.cout, 1 - c.fe, "stored outflow", 1e-6);
        EXPECT_EQ(r.fbio, 0.0f);
        EXPECT_FLOAT_EQ(r.area, 80.0f);
        EXPECT_FLOAT_EQ(r.srcheight, 2.0f);
    }
}

// Without recirculation the emitted fraction is what one pass strips:
// fe = 1 - phi with phi the reference's fraction left in the water.
TEST(CoolingTower, WithoutRecirculationOnePassIsTheResult) {
    auto w = makeTreatmentWorld();
    tower(*w, 0, 0);
    runmodelfinite(*w, 1, coolingtower);
    // tower_reference.py: tower(50, 35, 0, 10, 8, 2, 30, 0.5, 25, 60, 1, 0.9, False, 1e-5)
    const double phi = 0.5712579941125032;
    nearCoolingtower(w->calc.resultlist[179], 1 - phi, "fe", 1e-7);
}

// A cross-flow level meets fresh air that could take far more than the
// water holds: the transfer stops at equilibrium of the water with that air,
// so the water keeps a fraction of 0 to 1 (tower_reference.py
// "crossbenzene": fe 1 - 2.08e-16).
TEST(CoolingTower, CrossFlowTransferStopsAtEquilibrium) {
    auto w = makeTreatmentWorld();
    tower(*w, 0.05, 1);
    w->parms({{6, 5}, {7, 100}, {11, 2}});
    henry(*w, 5.5e-3f);
    runmodelfinite(*w, 1, coolingtower);
    const double fe = w->calc.resultlist[179];
    EXPECT_GE(fe, 0.0);
    EXPECT_LE(fe, 1.0);
    nearCoolingtower(fe, 0.9999999999999998, "fe");
    EXPECT_GE(w->results(1).cout, 0.0f);
}

// A tall counter-current tower of dense packing strips a volatile compound
// so fast that the water's mole fraction, worked up from the bottom, grows
// some ten-thousandfold a step: what it leaves in the water is below any
// number, so the whole load is emitted, as a finite fraction of 1.
TEST(CoolingTower, ATowerThatStripsEverythingEmitsTheWholeLoad) {
    for (double R : {0.0, 0.5}) {
        SCOPED_TRACE(R);
        auto w = makeTreatmentWorld();
        tower(*w, R, 0);
        w->parms({{6, 45.6}, {7, 10000}, {11, 8}});
        henry(*w, 5.5e-3f);
        runmodelfinite(*w, 1, coolingtower);
        EXPECT_DOUBLE_EQ(w->calc.resultlist[179], 1.0);
        EXPECT_FLOAT_EQ(w->results(1).feunit, 1.0f);
        EXPECT_FLOAT_EQ(w->results(1).cout, 0.0f);
    }
}

// Recirculation of 1 or more runs as 0.99; relative humidity above 100 %
// as saturated air.
TEST(CoolingTower, OutOfRangeInputsTakeTheirBounds) {
    struct Pair {
        const char* what;
        int element;
        double given, taken;
    } pairs[] = {{"recirculation", 3, 1.0, 0.99}, {"recirculation", 3, 2.5, 0.99}, {"humidity", 10, 150, 100}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.what) + " " + std::to_string(p.given));
        auto a = makeTreatmentWorld();
        auto b = makeTreatmentWorld();
        tower(*a, 0.5, 0);
        tower(*b, 0.5, 0);
        a->parms({{p.element, p.given}});
        b->parms({{p.element, p.taken}});
        runmodelfinite(*a, 1, coolingtower);
        runmodelfinite(*b, 1, coolingtower);
        for (int k = 172; k <= 181; ++k) EXPECT_EQ(a->calc.resultlist[k], b->calc.resultlist[k]) << k;
        EXPECT_EQ(a->results(1).feunit, b->results(1).feunit);
    }
}

// Counter-current water temperatures stay between the inlet air's dew point
// (no higher than the feed) and the larger inlet temperature plus 5 C, the
// air's between that dew point and the larger inlet temperature.
TEST(CoolingTower, CounterCurrentTemperaturesStayInTheirBounds) {
    struct Case {
        double feed, air, humidity, dewpoint;
    } cases[] = {
        // dew points from ps(t) = RH ps(T), ps = exp((0.00393673 - 1/(t + 273.16)) / 0.0001841304)
        {20, 40, 10, 3.29},
        {60, 10, 20, -11.92},
        {15, 30, 90, 15}, // dew point 28.2 lowered to the feed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        auto w = makeTreatmentWorld();
        tower(*w, 0.5, 0);
        w->parms({{2, c.feed}, {9, c.air}, {10, c.humidity}, {11, 3}});
        CoolingProfile p;
        Engine e = w->engine();
        coolingtowerprofile(e, 1, p);
        const double hi = std::max(c.feed, c.air);
        for (int i = 1; i <= 100; ++i) {
            const double tw = p.water[static_cast<std::size_t>(i)], ta = p.air[static_cast<std::size_t>(i)];
            EXPECT_GE(tw, c.dewpoint - 0.05) << i;
            EXPECT_LE(tw, hi + 5) << i;
            EXPECT_GE(ta, c.dewpoint - 0.05) << i;
            EXPECT_LE(ta, hi) << i;
        }
    }
}

// The report table: five rows across (H to H/5), twenty counter-current
// (H to 0.05 H), height from column 5, air from 20, water from 42; then the
// heat and mass flows, the heat carried with the vapour summed in both
// patterns.
TEST(CoolingTower, ReportTableRows) {
    for (int pattern : {1, 0}) {
        SCOPED_TRACE(pattern);
        auto w = makeTreatmentWorld();
        tower(*w, 0.5, pattern);
        w->report.printdetails = 1;
        runmodelfinite(*w, 1, coolingtower);
        EXPECT_EQ(w->report.printdetails, 1);
        const auto lines = reportedlines(w->report);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind("Properties of ", 0), 0u);
        const auto head = std::find(lines.begin(), lines.end(), "__Temperatures in the cooling tower at various heights");
        ASSERT_NE(head, lines.end());
        const auto tail = std::find(head, lines.end(), "__Overall mass and heat flows____________________");
        ASSERT_NE(tail, lines.end());
        const long rows = tail - head - 3;
        EXPECT_EQ(rows, pattern == 1 ? 5 : 20);
        const std::string first = *(head + 3), last = *(tail - 1);
        EXPECT_EQ(first.substr(0, 5), "    2");
        EXPECT_EQ(last.substr(4, 4), pattern == 1 ? "0.4 " : "0.1 ");
        EXPECT_NE(first[19], ' ');
        EXPECT_EQ(first[18], ' ');
        EXPECT_NE(first[41], ' ');
        EXPECT_EQ(first[40], ' ');
        const auto carried = std::find_if(tail, lines.end(), [](const std::string& s) {
            return s.rfind("Heat gain water transfer to air (cal/s) ", 0) == 0;
        });
        ASSERT_NE(carried, lines.end());
        EXPECT_NE(*carried, "Heat gain water transfer to air (cal/s) 0");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2].rfind("heat balance", 0), 0u);
        EXPECT_EQ(lines.back(), "");
    }
}

// A compound without a diffusivity of its own, and a tower without packing
// area or with a packing all void, strip nothing: the water passes on with
// all its compound (the load stays in the balance); the profile of such a
// tower is all zeros and its report has no heat lines. The tower without
// packing says so once a run; the compound's missing value is no fault of
// the tower.
TEST(CoolingTower, NoCoefficientStripsNothingAndPassesTheWaterOn) {
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        auto w = makeTreatmentWorld();
        tower(*w, 0.5, 0);
        if (k == 0) w->calc.curcompound.dl = 0;
        if (k == 1) w->calc.curcompound.dv = 0;
        if (k == 2) w->parms({{7, 0}});
        if (k == 3) w->parms({{7, -5}});
        if (k == 4) w->parms({{12, 1}});
        w->report.printdetails = 1;
        resultrec& r = w->results(1);
        r.feunit = 0.25f;
        r.e = 0.125f;
        r.cout = 0;
        runmodelfinite(*w, 1, coolingtower);
        EXPECT_EQ(r.feunit, 0.0f);
        EXPECT_EQ(r.e, 0.0f);
        EXPECT_EQ(r.crem, 0.0f);
        EXPECT_EQ(r.cout, 1.0f);
        EXPECT_EQ(w->calc.resultlist[179], 0.0);
        EXPECT_EQ(w->report.printdetails, 1);
        const auto lines = reportedlines(w->report);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& s) { return s.rfind("heat balance", 0) == 0; }),
                  0);
        if (k >= 2) {
            for (int s : {90, 91, 92, 93, 279, 291}) EXPECT_EQ(w->calc.resultlist[static_cast<std::size_t>(s)], 0) << s;
            ASSERT_EQ(w->headless.messages.shown.size(), 1u);
            EXPECT_EQ(w->headless.messages.shown[0].text,
                      "Unit 1 has no plan size or packing (its plan length, plan width, packing height or packing "
                      "area is 0 or less, or its packing void fraction is 1 or more); no emission is computed and its "
                      "load passes on unchanged.");
            runmodelfinite(*w, 1, coolingtower);
            EXPECT_EQ(w->headless.messages.shown.size(), 1u);
        } else {
            EXPECT_TRUE(w->headless.messages.shown.empty());
        }
    }
}

// A compound whose Henry's law constant is 0 moves nothing; a unit without
// flow is left untouched.
TEST(CoolingTower, NoVolatilityAndNoFlow) {
    auto w = makeTreatmentWorld();
    tower(*w, 0.5, 1);
    henry(*w, 0);
    runmodelfinite(*w, 1, coolingtower);
    EXPECT_NEAR(w->calc.resultlist[179], 0, 1e-12);
    EXPECT_NEAR(w->results(1).cout, 1.0f, 1e-6);

    auto dry = makeTreatmentWorld();
    tower(*dry, 0.5, 0);
    dry->project.units[1].wflow = 0;
    dry->results(1).feunit = 0.25f;
    dry->calc.unitfe = 0.5;
    runmodelfinite(*dry, 1, coolingtower);
    EXPECT_EQ(dry->results(1).feunit, 0.25f);
    EXPECT_EQ(dry->calc.unitfe, 0.5);
}

// The profile is worked out once per unit and reused for the next compound
// or pass while the unit's inputs stay; the reused profile gives exactly
// what a fresh one gives, and a changed input works it out anew. The
// property lines still open every compound's report.
TEST(CoolingTower, ProfileIsReusedWhileTheInputsStay) {
    auto w = makeTreatmentWorld();
    tower(*w, 0.5, 0);
    runmodelfinite(*w, 1, coolingtower);
    ASSERT_EQ(w->calc.profiles.size(), 1u);
    const std::vector<double> first = w->calc.resultlist;

    // A second compound at the same unit.
    henry(*w, 2e-5f);
    w->report.printdetails = 1;
    runmodelfinite(*w, 1, coolingtower);
    EXPECT_EQ(w->calc.profiles.size(), 1u);
    EXPECT_EQ(reportedlines(w->report).front().rfind("Properties of ", 0), 0u);
    const std::vector<double> reused = w->calc.resultlist;

    auto fresh = makeTreatmentWorld();
    tower(*fresh, 0.5, 0);
    henry(*fresh, 2e-5f);
    runmodelfinite(*fresh, 1, coolingtower);
    EXPECT_EQ(reused, fresh->calc.resultlist);
    EXPECT_NE(reused[179], first[179]);

    // A faster air flow is another profile.
    w->parms({{11, 1.5}});
    runmodelfinite(*w, 1, coolingtower);
    EXPECT_EQ(w->calc.profiles.size(), 1u);
    EXPECT_NE(w->calc.resultlist[177], reused[177]);
}

// The session's road carries both models; a calculation starts without the
// profiles of the one before.
TEST(CoolingTower, OnTheSessionsRoad) {
    const Road road = registeredroad();
    EXPECT_TRUE(road.models.filled(ModelStep::coolingtowermodel));
    EXPECT_TRUE(road.models.filled(ModelStep::tricklingfiltermodel));

    auto w = makeWorld();
    w->road = registeredroad();
    fixturecompound(w->project.compounds[1]);
    w->unit(1, 46, 1);
    w->calc.profiles.push_back(ProfileMemo{1, {1, 2}, {3}});
    Engine e = w->engine();
    totalcalculate(e);
    EXPECT_TRUE(w->calc.profiles.empty());
}

} // namespace
} // namespace tarven::testing
