// The system passes: pass count, the one-unit report, the year shares of
// seasonal wastes, the stop request, the exit loads and the clearing of the
// result records.
#include "enginefixture.h"

#include "engine/resultstore.h"
#include "engine/routing.h"
#include "engine/system.h"
#include "engine/wastecodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

long countSystem(const std::vector<std::string>& log, const std::string& line) {
    return std::count(log.begin(), log.end(), line);
}

// Unit 1 (type 21) ends at the exit 2 (type 46).
std::unique_ptr<EngineWorld> twoUnitsSystem() {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 46, 2);
    w->recordsteps();
    w->calc.curcompound = w->project.compounds[1];
    return w;
}

TEST(SystemPass, EveryPassCalculatesEveryUnitAndBalancesTheCollectionUnitsSixTimes) {
    auto w = makeWorld();
    w->unit(1, 3, 2);  // a collection element
    w->unit(2, 0, 0);  // a free unit number, type 0, is swept as well
    w->unit(3, 46, 3);
    w->recordsteps();
    w->project.generalSettings().systemPasses() = 2;
    Engine e = w->engine();
    calcsystem(e, 1);
    const auto& log = w->window.log;
    EXPECT_EQ(countSystem(log, "ventflow"), 0); // kept from an earlier compound
    EXPECT_EQ(countSystem(log, "wasteinflow(3)"), 2);
    EXPECT_EQ(countSystem(log, "loadunitparms(3)"), 2);
    EXPECT_EQ(countSystem(log, "conduitrun(1)"), 12);
    EXPECT_EQ(countSystem(log, "collectunitbalance(2)"), 12);
    EXPECT_EQ(countSystem(log, "conduitrun(3)"), 0);
    EXPECT_EQ(countSystem(log, "dissolvedflows"), 6); // after every unit
    EXPECT_EQ(countSystem(log, "streambalance(0)"), 9); // before the passes, after every unit and after each pass
    EXPECT_EQ(countSystem(log, "gaslinks"), 2);
    EXPECT_EQ(countSystem(log, "width:1500"), 1);
    EXPECT_EQ(countSystem(log, "width:3000"), 1);
    EXPECT_EQ(w->headless.events.turns, 2);
    // The conduit run comes before the balance of the same unit.
    auto first = std::find(log.begin(), log.end(), "conduitrun(1)");
    ASSERT_NE(first, log.end());
    EXPECT_EQ(*(first + 1), "collectunitbalance(1)");
}

// A receptor numbered before the unit that emits: with one pass it still
// sums that unit's emission of this pass.
TEST(SystemPass, ReceptorsSumTheEmissionsOfTheLastPass) {
    auto w = makeWorld();
    w->unit(1, 57, 1);
    w->unit(2, 21, 3);
    w->unit(3, 46, 3);
    w->calc.curcompound = w->project.compounds[1];
    w->calc.compoundindex = 1;
    w->project.generalSettings().systemPasses() = 1;
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        e.calc.unitresults[static_cast<std::size_t>(unit)].e = 0.25f;
    });
    w->road.steps.receptorsource = [](Engine& e, std::int16_t& source, std::int16_t&) {
        e.calc.parmlist[30] += e.calc.unitresults[static_cast<std::size_t>(source)].e;
    };
    Engine e = w->engine();
    calcsystem(e, 1);
    EXPECT_EQ(w->calc.receptors[1].receptorowner, 1);
    EXPECT_FLOAT_EQ(w->calc.receptors[1].conc[1], 0.25f);
}

// Two units in series, each emitting half of what enters it, then the exit;
// 2 L/s at 10 ppm bring 0.02 g/s. By hand: the first unit emits 0.01 g/s and
// passes 0.01 on, the second emits 0.005 and passes 0.005 to the exit. One
// pass works the second unit on what the first leaves (not on the 0.02
// before the first unit's loss), so the emissions and the exit load add up
// to what enters, whatever numbers the three units carry.
TEST(SystemPass, OnePassWorksEveryUnitOnTheLoadTheUnitsBeforeItLeave) {
    // The numbers of the first unit, the second and the exit.
    const int numberings[][3] = {{1, 2, 3}, {2, 1, 3}, {3, 2, 1}, {2, 3, 1}, {1, 3, 2}, {3, 1, 2}};
    for (const auto& n : numberings) {
        SCOPED_TRACE(std::to_string(n[0]) + std::to_string(n[1]) + std::to_string(n[2]));
        auto w = makeWorld();
        w->unit(n[0], 21, n[1]).waste = 1;
        w->unit(n[1], 21, n[2]);
        w->unit(n[2], 46, n[2]);
        wasterec& x = w->project.wastes[1];
        x.flow = 2;
        x.conc[1] = 10;
        w->calc.curcompound = w->project.compounds[1];
        w->calc.compoundindex = 1;
        w->project.generalSettings().systemPasses() = 1;
        w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
            double fe = 0.5;
            storeunitresults(e.project, e.calc, unit, fe, 0, 0, 0, 0, 0, 0);
        });
        Engine e = w->engine();
        calcsystem(e, 1);
        EXPECT_NEAR(w->results(n[0]).cin, 0.02, 1e-9);
        EXPECT_NEAR(w->results(n[0]).e, 0.01, 1e-9);
        EXPECT_NEAR(w->results(n[1]).cin, 0.01, 1e-9);
        EXPECT_NEAR(w->results(n[1]).e, 0.005, 1e-9);
        EXPECT_NEAR(w->results(n[2]).exitload, 0.005, 1e-9);
    }
}

// The order of the calculation: hub 5 into basin 3, clarifier 1 and exit 4,
// with a water diversion 2 from the clarifier back to the basin; surface 6
// writes its outflow into waste 2, which unit 7 takes in. The basin is
// where the recycle is entered; the surface and its waste's unit, fed by
// nothing before them, come after the lower numbers.
TEST(SystemPass, UnitsAreCalculatedAfterTheUnitsThatFeedThem) {
    auto w = makeWorld();
    w->unit(5, 3, 3);
    w->unit(3, 26, 1);
    w->unit(1, 25, 4);
    w->unit(2, 47, 3).startunit = 1;
    w->unit(4, 46, 4);
    w->unit(6, 21, 6).divert = 3;
    w->unit(7, 46, 7).waste2 = 2;
    EXPECT_EQ(calculationorder(w->project), (std::vector<int>{5, 3, 1, 2, 4, 6, 7}));
}

// Round a recycle the units follow its water, wherever water or gas from
// outside enters it: hub 1's water reaches basin 2, separator 4, stripper
// 3 and clarifier 5, whose diversion 7 hands part of it back to the basin;
// the stripper's vent link 8 leads its gas back up to the separator, and
// hub 9's water and hub 1's link 10 enter the round at the stripper. The
// stripper is worked out after the separator whose water reaches it, so
// that its link brings the separator what it carried in the pass before.
TEST(SystemPass, RoundARecycleTheUnitsFollowItsWater) {
    auto w = makeWorld();
    w->unit(1, 3, 2);
    w->unit(2, 26, 4);
    w->unit(4, 21, 3);
    w->unit(3, 19, 5);
    w->unit(5, 25, 6);
    w->unit(6, 46, 6);
    w->unit(7, 47, 2).startunit = 5;
    w->unit(8, 16, 4).startunit = 3;
    w->unit(9, 3, 3);
    w->unit(10, 16, 3).startunit = 1;
    EXPECT_EQ(calculationorder(w->project), (std::vector<int>{1, 9, 10, 2, 4, 3, 5, 7, 8, 6}));
}

TEST(SystemPass, NoPassesStillSetTheExitLoads) {
    auto w = twoUnitsSystem();
    w->project.generalSettings().systemPasses() = 0;
    // The compound balance before the passes leaves these loads.
    w->road.steps.streambalance = [&](Engine&, std::int16_t&, std::int16_t&) {
        w->results(1).cout = 3;
        w->results(2).cout = 2;
    };
    w->results(1).exitload = 5;
    Engine e = w->engine();
    calcsystem(e, 0);
    EXPECT_EQ(countSystem(w->window.log, "wasteinflow(1)"), 0);
    EXPECT_EQ(w->results(1).exitload, 0); // not an exit
    EXPECT_EQ(w->results(2).exitload, 2);
}

// A project asking for 30000 system passes (or as many routing passes,
// convergence calls or iterations) gets the ceiling of each and is told so
// once in the run.
TEST(SystemPass, CountsAboveTheirCeilingsAreCappedAndReported) {
    auto w = twoUnitsSystem();
    auto g = w->project.generalSettings();
    g.systemPasses() = 30000;
    g.routingPasses() = 30000;
    g.convergenceCalls() = 30000;
    g.convergenceIterations() = 1200;
    EXPECT_EQ(systempasses(w->project), maxSystemPasses);
    EXPECT_EQ(routingpasses(w->project), maxRoutingPasses);
    EXPECT_EQ(convergencecalls(w->project), maxConvergenceCalls);
    EXPECT_EQ(convergenceiterations(w->project), maxConvergenceIterations);
    Engine e = w->engine();
    calcsystem(e, 1);
    calcsystem(e, 1);
    EXPECT_EQ(countSystem(w->window.log, "wasteinflow(1)"), 2 * maxSystemPasses);
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "The general settings ask for 30000 routing passes; 2000 are made, the most a calculation makes.");
    EXPECT_EQ(shown[1].text, "The general settings ask for 30000 system passes; 100 are made, the most a calculation makes.");
    EXPECT_EQ(shown[2].text, "The general settings ask for 30000 calls of the air-flow convergence; 5000 are made, the "
                             "most a calculation makes.");
    EXPECT_EQ(shown[3].text, "The general settings ask for 1200 iterations per call of the air-flow convergence; 1000 "
                             "are made, the most a calculation makes.");
}

TEST(SystemPass, AStopAtTheStartOfAPassSetsNoExitLoads) {
    auto w = twoUnitsSystem();
    w->results(2).cout = 2;
    w->results(2).exitload = 9;
    w->calc.stopflag = 1;
    Engine e = w->engine();
    calcsystem(e, 0);
    EXPECT_EQ(w->results(2).exitload, 9);
    EXPECT_EQ(countSystem(w->window.log, "wasteinflow(1)"), 0);
}

TEST(SystemPass, TheOneUnitReportCalculatesUnitOneAndClosesItsPage) {
    auto w = twoUnitsSystem();
    w->project.generalSettings().systemPasses() = 3;
    w->report.printdetails = 1;
    w->results(1).exitload = 9;
    // System input 2 g/s, entering at unit 1 (the balance writes cwaste).
    w->road.steps.streambalance = [&](Engine&, std::int16_t&, std::int16_t&) { w->results(1).cwaste = 2; };
    // The model of unit 1 emits 0.5 g/s, a quarter of the input, and 40 % of
    // what enters it with its underflow.
    w->road.models.fill(ModelStep::opensurfacemodel, [&](Engine& e, std::int16_t& u) {
        e.report.printline("model of unit " + std::to_string(u));
        e.calc.unitresults[static_cast<std::size_t>(u)].e = 0.5f;
        e.calc.fractionemitted = 0.4;
    });
    Engine e = w->engine();
    calcsystem(e, 0);
    EXPECT_EQ(countSystem(w->window.log, "wasteinflow(1)"), 1);
    EXPECT_EQ(countSystem(w->window.log, "wasteinflow(2)"), 0);
    EXPECT_EQ(w->report.printdetails, 0);
    EXPECT_EQ(w->results(1).exitload, 9);
    ASSERT_EQ(w->report.reportcount, 4);
    EXPECT_EQ(w->report.line(1), "model of unit 1");
    EXPECT_EQ(w->report.line(2), "Fraction of VO emitted in unit + underflow following the unit.. 0.4");
    EXPECT_EQ(w->report.line(3), "Cumulative fraction emitted in system 0.25");
    EXPECT_EQ(w->report.line(4), "");
    EXPECT_EQ(w->report.pagetable().size(), 2u); // one page closed
}

TEST(SystemPass, AfterEveryOtherUnitTheEmittedFractionIsCleared) {
    auto w = twoUnitsSystem();
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t&) { e.calc.fractionemitted = 0.4; });
    Engine e = w->engine();
    calcsystem(e, 0);
    EXPECT_EQ(w->calc.fractionemitted, 0);
}

// The balance of a network fed by `single` only: units 1 and 2 receive 2 g/s
// at full weight and `share` of it with the seasonal wastes weighted.
void seasonalBalance(EngineWorld& w, double share, int single) {
    w.road.steps.wasteinflow = [](Engine& e, std::int16_t&, float&, std::int16_t&) { e.calc.daysflag = 1; };
    w.road.steps.streambalance = [&w, share, single](Engine&, std::int16_t& days, std::int16_t& s) {
        for (int u : {1, 2}) w.results(u).cin = static_cast<float>(days > 0 ? 2 * share : 2);
        s = static_cast<std::int16_t>(days > 0 ? 0 : single);
    };
}

TEST(SystemPass, ASingleSeasonalWasteGivesEveryLoadedUnitItsDaysOfTheYear) {
    auto w = twoUnitsSystem();
    w->project.wastes[1].code = "DAYS 120"; // 120 days, not 12
    seasonalBalance(*w, 0.9, 1);
    Engine e = w->engine();
    calcsystem(e, 0);
    const float expected = static_cast<float>(120 / 365.25); // 0.328542...
    EXPECT_EQ(w->results(1).yearshare, expected);
    EXPECT_EQ(w->results(2).yearshare, expected);
    EXPECT_EQ(w->calc.daysflag, 1);
}

TEST(SystemPass, SeveralWastesGiveTheRatioOfTheWeightedLoadAtMostOne) {
    for (double share : {0.25, 1.5, -0.5}) {
        auto w = twoUnitsSystem();
        seasonalBalance(*w, share, 0);
        Engine e = w->engine();
        calcsystem(e, 0);
        EXPECT_FLOAT_EQ(w->results(1).yearshare, static_cast<float>(std::min(share, 1.0))) << share;
        EXPECT_EQ(w->calc.daysflag, share < 0 ? 2 : 1) << share;
    }
}

TEST(WasteCodes, TheDaysOfASeasonalWasteAreReadFromTheWholeCode) {
    struct Case {
        const char* code;
        double days;
    } cases[] = {{"DAYS 120", 120}, {"DAYS120", 120}, {"DAYS  73.5", 73.5}, {"DAYS", 0}, {"DAYSx", 0},
                 {"DAYS 36500", 36500}, {"S DAYS 90", 90}, {"GAS DAYS12", 12}, {"  DAYS 7", 7}};
    for (const Case& c : cases) {
        wasterec w;
        w.code = c.code;
        EXPECT_EQ(wastedays(w), c.days) << c.code;
        EXPECT_TRUE(isdayswaste(w)) << c.code;
    }
    wasterec gas;
    gas.code = "  GAS";
    EXPECT_TRUE(isgaswaste(gas));
    gas.code = "gas";
    EXPECT_FALSE(isgaswaste(gas));
    EXPECT_FALSE(isdayswaste(gas));
}

TEST(ResultClearing, ResetBeforeThePassesClearsTheFatesOfTheUnitsInUse) {
    auto w = twoUnitsSystem();
    for (int u : {1, 2, 3}) {
        resultrec& r = w->results(u);
        r.e = r.fbio = r.ewaste = r.fsolids = r.cin = r.cout = r.kg = 1;
        r.foil = 0.5;
    }
    resetresults(w->project, w->calc);
    for (int u : {1, 2}) {
        const resultrec& r = w->results(u);
        EXPECT_EQ(r.e + r.fbio + r.ewaste + r.fsolids + r.foil, 0) << u;
        EXPECT_EQ(r.cin + r.cout + r.kg, 3) << u; // loads and coefficients stay
    }
    EXPECT_EQ(w->results(3).e, 1); // above unitcount
}

TEST(ResultClearing, ClearheadClearsEveryRecordAndKeepsLinksSharesAndSlots) {
    auto w = twoUnitsSystem();
    for (int u : {1, 2, 300, 401}) {
        resultrec& r = w->results(u);
        r.cin = r.cout = r.e = r.fflow = r.bioadd = r.yventout = 2;
        r.foil = 0.3;
        r.linkno = 7;
        r.yearshare = 0.5f;
        r.exitload = 1;
        r.kg = 4;
        r.divslots[1] = 9;
        r.nocout = r.nocadd = r.nocloss = r.socout = r.cremhyd = r.area = 3;
    }
    clearhead(w->calc);
    for (int u : {1, 2, 300, 401}) {
        const resultrec& r = w->results(u);
        EXPECT_EQ(r.cin + r.cout + r.e + r.fflow + r.bioadd + r.yventout + r.foil, 0) << u;
        // What a model works out for the compound besides its loads: the
        // next compound's calculation starts from none of it.
        EXPECT_EQ(r.nocout + r.nocadd + r.nocloss + r.socout + r.cremhyd + r.area, 0) << u;
        EXPECT_EQ(r.linkno, 7);
        EXPECT_EQ(r.yearshare, 0.5f);
        EXPECT_EQ(r.exitload, 1);
        EXPECT_EQ(r.kg, 4);
        EXPECT_EQ(r.divslots[1], 9);
    }
    clearunitresults(w->calc, 402); // names no record: nothing happens
    clearunitresults(w->calc, -1);
}

TEST(ResultClearing, ANewProjectClearsResultsAndReceptorRows) {
    auto w = twoUnitsSystem();
    w->results(0).cin = 0;
    w->results(5).cin = 3;
    w->calc.receptors[1].receptorowner = 5;
    w->calc.receptors[1].conc[2] = 1;
    w->calc.clearproject();
    EXPECT_EQ(w->results(5), resultrec{});
    EXPECT_EQ(w->calc.receptors[1].receptorowner, 0);
    EXPECT_EQ(w->calc.receptors[1].conc[2], 0);
}

TEST(SystemInput, WasteLoadsAndGenerationLessDivertedWastes) {
    auto w = twoUnitsSystem();
    w->unit(3, 51, 2);
    w->results(1).cwaste = 2;
    w->results(3).unittrans = 0.5f;
    w->results(1).unittrans = 9; // not a livestock unit: not counted
    // Unit 2 receives a waste written from a diverted outflow: 2 L/s at 500 ppm.
    w->project.units[2].waste2 = 4;
    w->project.wastes[4].code = "DIVERT";
    w->project.wastes[4].flow = 2;
    w->project.wastes[4].conc[1] = 500;
    EXPECT_DOUBLE_EQ(systeminput(w->project, w->calc), 2 + 0.5 - 1);
}

} // namespace
} // namespace tarven::testing
