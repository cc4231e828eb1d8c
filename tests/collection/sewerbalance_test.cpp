// Three covered manholes in a line with air moving along their headspaces:
// what enters each unit, in its water or with the line air, leaves it, and
// the water and the air a line delivers are what the next unit receives.
// The numbers of the line of equilibrium stages come from
// tests/collection/sewerline_reference.py.
#include "collectionfixture.h"
#include "sewerunits.h"

#include "engine/driver.h"
#include "engine/sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Manholes 1 -> 2 -> 3 with openings of 45.6 cm2 and vents 5.1 cm wide and
// 90 cm high over pipes of 15 cm radius, 50 m long at a slope of 0.004.
// Waste 1 (2 L/s, 10 mg/L) falls into manhole 1, waste 2 (1 L/s, 20 mg/L)
// into manhole 2; each draws its own flow of air in through the opening.
// Manhole 3 is the exit, or it ends at exit 4, which has no headspace and
// so closes manhole 3's line. rsv6 1 makes each line one equilibrium stage.
struct SewerLine {
    CollectionWorld w;
    SewerLine(bool equilibrium, bool thirdisexit, float wind) {
        tarven::testing::networksettings(w, wind);
        w.project.generalSettings().roughness() = 0.013f;
        w.project.compounds[1] = w.calc.curcompound;
        for (int n = 1; n <= 3; ++n) {
            const int end = n < 3 ? n + 1 : thirdisexit ? 3 : 4;
            unitrec& u = tarven::testing::sewerunit(w, n, 5, end, 45.6f, 90);
            u.cmr = 5.1f;
            u.slope = 0.004f;
            u.leng = 5000;
            u.pH = 7;
            u.rsv6 = equilibrium ? 1.0f : 0.0f;
        }
        if (!thirdisexit) w.unit(4, 46, 4);
        waste(1, 2, 10);
        waste(2, 1, 20);
        Engine e = w.engine();
        totalcalculate(e);
    }
    void waste(int k, float flow, float conc) {
        wasterec& x = w.project.wastes[at(k)];
        x.name = "sewage";
        x.flow = flow;
        x.temp = 25;
        x.conc[1] = conc;
        w.project.wastecount = static_cast<std::int16_t>(k);
        w.project.units[at(k)].waste = static_cast<std::int16_t>(k);
    }
    const resultrec& r(int n) { return w.results(n); }
    double input() {
        double waste = 0, generation = 0;
        systemloads(w.project, w.calc, waste, generation);
        return waste + generation;
    }
    bool converged() const { return w.headless.messages.shown.empty(); }
};

// The water a line delivers is what the unit below takes in, after the
// line's air has taken from it or given to it.
void expectdelivered(SewerLine& s) {
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("line " + std::to_string(n));
        EXPECT_NEAR(s.r(n + 1).cup, s.r(n).cout, 1e-6 * s.r(n).cout);
    }
}

// Each contact of water and air is an equilibrium stage, so the air of line
// 2 leaves with its equilibrium share of both wastes' load and manhole 3
// vents it; the air-flow network balances the air to its tolerance of
// 1 cm3/s in 3000, hence the 5e-4.
TEST(SewerLineAir, ALineOfEquilibriumStagesMatchesTheWorkedLine) {
    SewerLine s(true, false, 200);
    ASSERT_TRUE(s.converged());
    EXPECT_EQ(s.r(1).ewaste, 0.0f);
    EXPECT_EQ(s.r(2).ewaste, 0.0f);
    EXPECT_NEAR(s.r(2).cup, 1.632740e-02, 1e-4 * 1.632740e-02);
    EXPECT_NEAR(s.r(3).e, 7.345202e-03, 5e-4 * 7.345202e-03);
    EXPECT_NEAR(s.r(4).cout, 3.265480e-02, 5e-4 * 3.265480e-02);
    EXPECT_EQ(s.r(1).e, 0.0f);
    EXPECT_EQ(s.r(2).e, 0.0f);
    expectdelivered(s);
}

// Every unit and the whole sewer keep the compound's balance, whichever
// model the lines use and whichever way the air moves in the last line: it
// goes with the water when line 3 is closed and comes in at the exit
// against the water when manhole 3 is the exit.
TEST(SewerLineAir, EveryUnitAndTheWholeSewerKeepTheBalance) {
    const struct {
        const char* name;
        bool equilibrium, thirdisexit;
        float wind;
    } cases[] = {
        {"rate model, line 3 closed", false, false, 200},
        {"equilibrium, line 3 closed", true, false, 200},
        {"rate model, manhole 3 the exit", false, true, 200},
        {"equilibrium, manhole 3 the exit", true, true, 200},
        {"rate model, manhole 3 the exit, calm air", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SewerLine s(c.equilibrium, c.thirdisexit, c.wind);
        ASSERT_TRUE(s.converged());
        EXPECT_GT(s.w.project.units[1].uvent, 0.0f);
        EXPECT_GT(s.w.project.units[2].uvent, 0.0f);
        expectdelivered(s);
        double gasin = 0;
        for (int n = 1; n <= s.w.project.unitcount; ++n) {
            SCOPED_TRACE("unit " + std::to_string(n));
            const unitbalance b = balanceofunit(s.w.project, s.w.calc, n);
            EXPECT_NEAR(b.leaving(), b.entering, 1e-6 * b.entering);
            gasin += b.arrivingbygas;
        }
        EXPECT_GT(gasin, 0.0);
        const compoundsumrec sums = findsums(s.w.project, s.w.calc);
        EXPECT_GT(sums.sumEmis, 0.0f);
        EXPECT_NEAR(static_cast<double>(sums.sumEmis) + sums.sumExit, 1.0, 1e-6);
        EXPECT_NEAR(s.input(), 0.04, 1e-9);
    }
}

} // namespace
