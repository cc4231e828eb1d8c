// The waste inflow of a unit and the routing of the water with its flow
// diversions, on networks built in code.
#include "enginefixture.h"

#include "engine/driver.h"
#include "engine/gaslinks.h"
#include "engine/routing.h"
#include "engine/water.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// Waste k with a flow (L/s), fed into unit u's first free inlet.
wasterec& feed(EngineWorld& w, int u, int k, float flow, const char* code = "") {
    wasterec& waste = w.project.wastes[static_cast<std::size_t>(k)];
    waste.flow = flow;
    waste.code = code;
    unitrec& unit = w.project.units[static_cast<std::size_t>(u)];
    if (unit.waste == 0) unit.waste = static_cast<std::int16_t>(k);
    else if (unit.waste2 == 0) unit.waste2 = static_cast<std::int16_t>(k);
    else unit.waste3 = static_cast<std::int16_t>(k);
    return waste;
}

// A flow diversion n of a type from unit `start` to unit `end`.
unitrec& diversionWater(EngineWorld& w, int n, int type, int start, int end, float fraction, float target = 0) {
    unitrec& d = w.unit(n, type, end);
    d.startunit = static_cast<std::int16_t>(start);
    d.rsv4 = fraction;
    d.twastef = target;
    return d;
}

float wflow(EngineWorld& w, int u) { return w.project.units[static_cast<std::size_t>(u)].wflow; }

// The water balance of a routing: what the units' own inflows bring equals
// what stands at the ends of the lines (exits, unconnected ends, diversions
// whose line leads nowhere) plus what the diversions still held when the
// passes ended. A steam stripper's water factor and an endless loop of end
// units have no such balance.
void expectwaterbalance(EngineWorld& w) {
    const Project& p = w.project;
    double entered = 0, ended = 0;
    for (int u = 1; u <= p.unitcount; ++u) {
        const unitrec& unit = p.units[static_cast<std::size_t>(u)];
        if (unit.type == 0) continue;
        const bool div = unit.type >= 47 && unit.type <= 49;
        if (!div) entered += w.results(u).wasteflowin;
        const int end = unit.endunit;
        const bool leads = end >= 1 && end <= maxUnits && end != u && p.units[static_cast<std::size_t>(end)].type != 0;
        if (!leads) ended += unit.wflow;
    }
    ended += w.calc.unroutedwater;
    EXPECT_NEAR(ended, entered, 1e-5 * std::max(1.0, entered)) << "water entering and water at the ends";
}

void route(EngineWorld& w, bool balanced = true) {
    Engine e = w.engine();
    waterflows(e);
    if (balanced && w.calc.stopflag != 1) expectwaterbalance(w);
}

TEST(WasteInflow, TheFlowByUnitType) {
    struct Case {
        int type;
        float twastef, a, b;
        float inflow;
    } cases[] = {
        {3, 2, 0.5f, 1, 2},       // a collection element: the larger of twastef and the sum
        {3, 2, 1.5f, 1, 2.5f},
        {52, 1, 0.5f, 0, 1.5f},   // confinement structure and feedlot: twastef plus the sum
        {58, 1, 0.5f, 1, 2.5f},
        {18, 3, 5, 1, 3},         // condenser: its twastef
        {21, 9, 0.5f, 1, 1.5f},   // the rest: the sum
    };
    for (const Case& c : cases) {
        auto w = makeWorld();
        w->unit(3, c.type, 3).twastef = c.twastef;
        feed(*w, 3, 1, c.a);
        feed(*w, 3, 2, c.b);
        Engine e = w->engine();
        float inflow = -1;
        std::int16_t gas = 0;
        wasteinflow(e, 3, inflow, gas);
        EXPECT_FLOAT_EQ(inflow, c.inflow) << c.type;
        EXPECT_EQ(w->results(3).wasteflowin, inflow);
        EXPECT_EQ(gas, -1);
    }
}

TEST(WasteInflow, AGasStreamFeedsTheFirstVentLinkStartingAtTheUnit) {
    auto w = makeWorld();
    w->unit(3, 21, 3);
    w->unit(7, 16, 4).startunit = 3;
    w->unit(9, 16, 4).startunit = 3; // a second link is not fed
    w->unit(4, 46, 4);
    wasterec& gas = feed(*w, 3, 1, 2, "GAS");
    gas.temp = 20;
    gas.oil = 10000; // 1 % water vapour
    feed(*w, 3, 2, 0.5f);
    w->results(3).yvent = 0.001f;
    w->calc.curcompound.mw = 78;
    std::vector<int> nodes;
    w->road.steps.gasstreamnode = [&](Engine&, std::int16_t& link) { nodes.push_back(link); };
    Engine e = w->engine();
    float inflow = 0;
    std::int16_t gaswaste = 0;
    wasteinflow(e, 3, inflow, gaswaste);
    EXPECT_EQ(inflow, 0.5f); // the gas adds no water
    EXPECT_EQ(gaswaste, 1);
    const unitrec& link = w->project.units[7];
    const resultrec& r = w->results(7);
    // 2000 cm3/s / 22400 x 273 / 293 = 0.08319113 mol/s
    EXPECT_EQ(link.uvent, 2000);
    EXPECT_NEAR(r.gmvent, 0.08319113, 1e-6);
    EXPECT_EQ(link.temp, 20);
    EXPECT_EQ(r.gastemp, 20);
    EXPECT_NEAR(r.gmwater, 0.01 * 0.08319113, 1e-8);
    EXPECT_NEAR(link.rsv4, 0.99 * 0.08319113, 1e-7);
    EXPECT_EQ(w->results(3).ventgas, 2000);
    EXPECT_NEAR(r.vup, 0.001 * 0.08319113 * 78, 1e-8);
    EXPECT_EQ(nodes, std::vector<int>{7});
    EXPECT_EQ(w->project.units[9].uvent, 0);
}

TEST(WasteInflow, CodesAreCapitalsAndWasteNumbersOutsideTheListAreNoWaste) {
    auto w = makeWorld();
    w->unit(3, 21, 3);
    feed(*w, 3, 1, 0, "DAYS 90"); // a seasonal waste marks the run even without flow
    feed(*w, 3, 2, 1.5f, "gas");   // not a gas stream
    w->project.units[3].waste3 = 500;
    Engine e = w->engine();
    float inflow = 0;
    std::int16_t gas = 0;
    wasteinflow(e, 3, inflow, gas);
    EXPECT_EQ(inflow, 1.5f);
    EXPECT_EQ(w->calc.daysflag, 1);
    EXPECT_EQ(gas, -1);
}

TEST(WasteInflow, InletLoadsSkipGasStreams) {
    auto w = makeWorld();
    w->unit(3, 21, 3);
    wasterec& a = feed(*w, 3, 1, 2);
    a.oil = 500;
    a.solids = 100;
    a.dissolved = 50;
    feed(*w, 3, 2, 4, "GAS").oil = 20000;
    double oil = 1, solids = 0, dissolved = 0;
    inletwasteloads(w->project, 3, oil, solids, dissolved);
    EXPECT_DOUBLE_EQ(oil, 1 + 500 * 2 / 1000.0);
    EXPECT_DOUBLE_EQ(solids, 0.2);
    EXPECT_DOUBLE_EQ(dissolved, 0.1);
}

TEST(WasteFlows, EveryWasteWithAFlowDrops) {
    auto w = makeWorld();
    w->project.wastes[2].flow = 1;
    w->project.wastes[100].flow = 0.5f;
    w->project.wastes[5].flow = -1;
    std::vector<int> dropped;
    w->road.steps.wastedrop = [&](Engine&, std::int16_t& k, std::int16_t& mode) {
        EXPECT_EQ(mode, 0);
        dropped.push_back(k);
    };
    Engine e = w->engine();
    wasteflows(e);
    EXPECT_EQ(dropped, (std::vector<int>{2, 100}));
}

TEST(RoutingPasses, ZeroGivesTwoHundredTheFloorIsTenAndTheCeiling2000) {
    for (auto [set, passes] : {std::pair{0, 200}, std::pair{1, 10}, std::pair{9, 10}, std::pair{-5, 10},
                               std::pair{10, 10}, std::pair{50, 50}, std::pair{2000, 2000}, std::pair{3000, 2000},
                               std::pair{32767, 2000}}) {
        auto w = makeWorld();
        w->project.generalSettings().routingPasses() = static_cast<std::int16_t>(set);
        EXPECT_EQ(routingpasses(w->project), passes) << set;
    }
}

TEST(WaterFlows, WithoutDiversionsEachUnitCarriesTheWasteOfEveryChainThroughIt) {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 3, 3).twastef = 0.5f;
    w->unit(3, 46, 3);
    w->unit(4, 21, 3);
    feed(*w, 1, 1, 2);
    feed(*w, 4, 2, 3);
    w->results(5).divslots[1] = 9; // beyond unitcount: left alone
    route(*w);
    EXPECT_EQ(wflow(*w, 1), 2);
    EXPECT_EQ(wflow(*w, 2), 2.5f); // its own 0.5 (larger than its wastes' 0) and unit 1's 2
    EXPECT_EQ(wflow(*w, 3), 5.5f);
    EXPECT_EQ(wflow(*w, 4), 3);
    EXPECT_EQ(w->results(2).upflow, 2); // wflow - twastef
    EXPECT_EQ(w->results(5).divslots[1], 9);
}

TEST(WaterFlows, ARecycleHalfOfTheExitWaterBackSettles) {
    // A (1) ends at the exit B (2); diversion D (3) takes half of B's water
    // back to A; W = 4 L/s into A: A approaches 2W, B and D approach W.
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 46, 2);
    diversionWater(*w, 3, 47, 2, 1, 0.5f);
    feed(*w, 1, 1, 4);
    route(*w);
    EXPECT_NEAR(wflow(*w, 1), 8, 1e-4);
    EXPECT_NEAR(wflow(*w, 2), 4, 1e-4);
    EXPECT_NEAR(wflow(*w, 3), 4, 1e-4);
    EXPECT_EQ(w->results(2).divslots[1], 3);
    EXPECT_NEAR(w->results(3).upflow, 4, 1e-4); // a diversion's upflow is its wflow
}

TEST(WaterFlows, ATargetFlowIsTakenOnceAndLaterWaterPasses) {
    // 12 L/s pass unit 1 first: the diversion takes its 5, 7 go on; the 3 L/s
    // of unit 2 pass unit 1 later and are not taken.
    auto w = makeWorld();
    w->unit(1, 21, 4);
    w->unit(2, 21, 1);
    diversionWater(*w, 3, 47, 1, 5, 0, 5);
    w->unit(4, 46, 4);
    w->unit(5, 46, 5);
    feed(*w, 1, 1, 12);
    feed(*w, 2, 2, 3);
    route(*w);
    EXPECT_EQ(wflow(*w, 1), 10);
    EXPECT_EQ(wflow(*w, 3), 5);
    EXPECT_EQ(wflow(*w, 5), 5);
    EXPECT_EQ(wflow(*w, 4), 10);
}

TEST(WaterFlows, EveryDiversionSeesTheWholeArrivingFlow) {
    // Two fractions at 10 L/s. 0.3 each: 3 and 3 taken, 4 go on. 0.6 each
    // would take 12: scaled to 5 and 5, nothing goes on, and reported once.
    struct Case {
        float fraction, taken, goeson;
        std::size_t messages;
    } cases[] = {{0.3f, 3, 4, 0}, {0.6f, 5, 0, 1}};
    for (const Case& c : cases) {
        auto w = makeWorld();
        w->unit(1, 21, 2);
        w->unit(2, 46, 2);
        w->unit(5, 46, 5);
        diversionWater(*w, 3, 47, 1, 5, c.fraction);
        diversionWater(*w, 4, 47, 1, 5, c.fraction);
        feed(*w, 1, 1, 10);
        route(*w);
        route(*w); // the same run: no second message
        EXPECT_FLOAT_EQ(wflow(*w, 1), c.goeson) << c.fraction;
        EXPECT_FLOAT_EQ(wflow(*w, 2), c.goeson);
        EXPECT_FLOAT_EQ(wflow(*w, 3), c.taken);
        EXPECT_FLOAT_EQ(wflow(*w, 4), c.taken);
        EXPECT_FLOAT_EQ(wflow(*w, 5), 2 * c.taken);
        EXPECT_EQ(w->headless.messages.shown.size(), c.messages);
    }
}

TEST(WaterFlows, OilAndSolidsDiversionsTakeOnlyTheirTargetAndKeepTheirFraction) {
    for (int type : {48, 49}) {
        auto w = makeWorld();
        w->unit(1, 21, 2);
        w->unit(2, 46, 2);
        w->unit(5, 46, 5);
        diversionWater(*w, 3, type, 1, 5, 0.4f, 2);
        feed(*w, 1, 1, 10);
        route(*w);
        EXPECT_EQ(wflow(*w, 3), 2) << type;
        EXPECT_EQ(wflow(*w, 1), 8) << type;
        EXPECT_EQ(w->project.units[3].rsv4, 0.4f) << "the record keeps the user's value";
    }
}

TEST(WaterFlows, TheTenLowestDiversionsAtAUnitAreRegistered) {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 46, 2);
    w->unit(30, 46, 30);
    for (int d = 10; d <= 20; ++d) diversionWater(*w, d, 47, 1, 30, 0.01f);
    w->project.units[20].rsv1 = 7; // water an earlier run left pending
    feed(*w, 1, 1, 10);
    route(*w);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(w->results(1).divslots[static_cast<std::size_t>(k)], 9 + k);
    EXPECT_EQ(wflow(*w, 20), 0); // the eleventh takes nothing and releases nothing
    EXPECT_FLOAT_EQ(wflow(*w, 10), 0.1f);
    ASSERT_EQ(w->headless.messages.shown.size(), 1u);
    EXPECT_EQ(w->headless.messages.shown[0].text,
              "only ten flow diversions are permitted for each unit.  You should redesign your system.  Divert from "
              "one line to ten lines, then divert from ten lines to 100!");
}

TEST(WaterFlows, ADiversionWithoutAStartUnitTakesNothingAnywhere) {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 46, 2);
    diversionWater(*w, 3, 47, 0, 1, 0.5f);
    diversionWater(*w, 4, 47, 4, 1, 0.5f); // its own number
    feed(*w, 1, 1, 10);
    std::vector<std::string> lines;
    w->batchlog = [&](const std::string& l) { lines.push_back(l); };
    route(*w);
    EXPECT_EQ(wflow(*w, 2), 10);
    EXPECT_EQ(wflow(*w, 3), 0);
    EXPECT_EQ(w->results(0).divslots, (std::array<std::int16_t, 11>{}));
    EXPECT_EQ(w->results(4).divslots[1], 0);
    EXPECT_TRUE(w->headless.messages.shown.empty()); // a batch mode: lines, no boxes
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "The flow diversion  3 does not have a startunit.  Reconnect.",
                         "The flow diversion  4 does not have a startunit.  Reconnect."}));
}

TEST(WaterFlows, AStopBeforeTheFirstPassLeavesTheInitialWalk) {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 46, 2);
    diversionWater(*w, 3, 47, 2, 1, 0.5f);
    feed(*w, 1, 1, 4);
    w->results(1).upflow = -9;
    bool props = false;
    w->road.steps.unitflowprops = [&](Engine&) { props = true; };
    w->calc.stopflag = 1;
    route(*w);
    EXPECT_EQ(wflow(*w, 1), 4);
    EXPECT_EQ(wflow(*w, 2), 2);
    EXPECT_EQ(w->project.units[3].rsv1, 2);
    EXPECT_EQ(wflow(*w, 3), 0);
    EXPECT_EQ(w->results(1).upflow, -9);
    EXPECT_FALSE(props);
    w->calc.stopflag = 0;
    route(*w);
    EXPECT_TRUE(props);
}

TEST(WaterFlows, ASteamStripperScalesTheWaterPassingIt) {
    auto w = makeWorld();
    w->unit(1, 19, 2);
    w->unit(2, 46, 2);
    feed(*w, 1, 1, 10);
    w->road.models.fill(ModelStep::steamstrippermodel, [](Engine& e, std::int16_t& u) {
        e.calc.unitresults[static_cast<std::size_t>(u)].wfactor = 0.8f;
    });
    route(*w, false);
    EXPECT_FLOAT_EQ(wflow(*w, 1), 8);
    EXPECT_FLOAT_EQ(wflow(*w, 2), 8);
}

// A condenser's own water is the condensate its model works out from the
// gas it receives and its parameters: the routing takes that, not what the
// last calculation left in the unit (here a stale 1 L/s against 4), so the
// unit below receives the condenser's flow.
TEST(WaterFlows, ACondenserSendsOnTheCondensateItWorksOutNow) {
    auto w = makeWorld();
    w->unit(1, 18, 2).twastef = 1;
    w->unit(2, 46, 2);
    w->road.models.fill(ModelStep::condensermodel, [](Engine& e, std::int16_t& u) {
        unitrec& unit = e.project.units[static_cast<std::size_t>(u)];
        unit.twastef = 4;
        unit.wflow = 4;
    });
    route(*w);
    EXPECT_FLOAT_EQ(wflow(*w, 1), 4);
    EXPECT_FLOAT_EQ(wflow(*w, 2), 4);
}

// A steam stripper (3) that boils its feed away passes on no water; the
// water that reaches it is still its own waste (1 L/s, not the gas stream),
// unit 1's 2 L/s and the 3 L/s diversion 4 brings from unit 2.
TEST(WaterFlows, TheWaterThatReachesAUnitThatPassesOnNone) {
    auto w = makeWorld();
    w->unit(1, 21, 3);
    w->unit(2, 21, 5);
    w->unit(3, 19, 5);
    diversionWater(*w, 4, 47, 2, 3, 0.5f);
    w->unit(5, 46, 5);
    feed(*w, 1, 1, 2);
    feed(*w, 2, 2, 6);
    feed(*w, 3, 3, 1);
    feed(*w, 3, 4, 5, "GAS");
    w->road.models.fill(ModelStep::steamstrippermodel, [](Engine& e, std::int16_t& u) {
        e.calc.unitresults[static_cast<std::size_t>(u)].wfactor = 0;
    });
    route(*w, false);
    EXPECT_EQ(wflow(*w, 3), 0);
    EXPECT_FLOAT_EQ(wflow(*w, 5), 3);
    EXPECT_FLOAT_EQ(arrivingwater(w->project, nullptr, 3), 6);
    EXPECT_FLOAT_EQ(arrivingwater(w->project, nullptr, 5), 3); // unit 2's half; the stripper's none
    // The same from a calculation's neighbour lists.
    const GasTableScope lists(w->project, w->calc.gasneighbours);
    EXPECT_FLOAT_EQ(arrivingwater(w->project, &w->calc, 3), 6);
    EXPECT_FLOAT_EQ(arrivingwater(w->project, &w->calc, 5), 3);
}

TEST(WaterFlows, LoopsOfEndUnitsAreCutAfter499And500Units) {
    // Units 1 and 2 end at each other. 1 L/s into 1 walks 499 units: 250
    // visits of unit 1 and 249 of unit 2.
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 21, 1);
    feed(*w, 1, 1, 1);
    route(*w, false);
    EXPECT_EQ(wflow(*w, 1), 250);
    EXPECT_EQ(wflow(*w, 2), 249);

    // Released water walks 500: the diversion takes 1 L/s at the exit 4 and
    // releases it into the loop once: 250 visits each.
    auto v = makeWorld();
    v->unit(1, 21, 2);
    v->unit(2, 21, 1);
    v->unit(4, 46, 4);
    diversionWater(*v, 3, 47, 4, 1, 0, 1);
    feed(*v, 4, 1, 2);
    route(*v, false);
    EXPECT_EQ(wflow(*v, 1), 250);
    EXPECT_EQ(wflow(*v, 2), 250);
    EXPECT_EQ(wflow(*v, 3), 1);
}

TEST(WaterFlows, TargetDiversionsTakeInSlotOrderAndNeverMoreThanArrives) {
    // 6 L/s reach unit 1, where two diversions want 5 L/s each, or one wants
    // 5 and a fraction takes its share: the first target is met, the second
    // gets what remains, a fraction its share of what the target leaves, and
    // nothing negative goes on (before: 5 and 5 taken, -4 at the unit and
    // 10 at the exits; a fraction of all 6 L/s scaled down to the 1 left,
    // with a note).
    struct Case {
        const char* what;
        float fraction4, target4;
        float taken3, taken4, goeson;
    } cases[] = {
        {"two targets", 0, 5, 5, 1, 0},
        {"a target and a fraction", 0.5f, 0, 5, 0.5f, 0.5f},
        {"a fraction of what the target leaves", 0.1f, 0, 5, 0.1f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = makeWorld();
        w->unit(1, 21, 2);
        w->unit(2, 46, 2);
        w->unit(5, 46, 5);
        w->unit(6, 46, 6);
        diversionWater(*w, 3, 47, 1, 5, 0, 5);
        diversionWater(*w, 4, 47, 1, 6, c.fraction4, c.target4);
        feed(*w, 1, 1, 6);
        route(*w);
        EXPECT_FLOAT_EQ(wflow(*w, 3), c.taken3);
        EXPECT_FLOAT_EQ(wflow(*w, 4), c.taken4);
        EXPECT_NEAR(wflow(*w, 1), c.goeson, 1e-6);
        EXPECT_GE(wflow(*w, 1), 0);
        EXPECT_FLOAT_EQ(wflow(*w, 5) + wflow(*w, 6) + wflow(*w, 2), 6);
        EXPECT_TRUE(w->headless.messages.shown.empty()) << "nothing is scaled";
    }
}

TEST(WaterFlows, ADiversionLineEndingAtItselfLeadsNowhere) {
    // 10 L/s with a fifth diverted into a line that ends at the diversion
    // itself: 8 reach the exit, 2 stay in the diversionWater (before: the
    // diversion was walked again and counted 4, 12 in all).
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 46, 2);
    diversionWater(*w, 3, 47, 1, 3, 0.2f);
    feed(*w, 1, 1, 10);
    route(*w);
    EXPECT_FLOAT_EQ(wflow(*w, 2), 8);
    EXPECT_FLOAT_EQ(wflow(*w, 3), 2);
}

TEST(WaterFlows, ARecycleReachesItsSteadyStateWhateverThePasses) {
    // 10 L/s into unit 1, and 0.9 of the exit's water back to unit 1: by
    // hand, 10 / (1 - 0.9) = 100 L/s reach the exit, 10 leave and 90 go
    // round. Before, 10 routing passes left 10 x 0.9^11 = 3.1 L/s in the
    // diversion, reported as water that reached no exit, and the default
    // passes left 0.999 of a recycle of 7e-89 L/s; now neither is held nor told.
    for (const float fraction : {0.5f, 0.9f, 0.99f, 0.999f})
        for (const int passes : {10, 0}) {
            SCOPED_TRACE(std::to_string(fraction) + " at " + std::to_string(passes) + " passes");
            auto w = makeWorld();
            w->unit(1, 21, 2);
            w->unit(2, 46, 2);
            diversionWater(*w, 3, 47, 2, 1, fraction);
            w->project.generalSettings().routingPasses() = static_cast<std::int16_t>(passes);
            feed(*w, 1, 1, 10);
            std::vector<std::string> lines;
            w->batchlog = [&](const std::string& l) { lines.push_back(l); };
            route(*w);
            const double round = 10 / (1 - static_cast<double>(fraction));
            EXPECT_NEAR(wflow(*w, 1), round, 2e-6 * round);
            EXPECT_NEAR(wflow(*w, 2), 10, 2e-6 * round);
            EXPECT_NEAR(wflow(*w, 3), round - 10, 2e-6 * round);
            EXPECT_EQ(w->calc.unroutedwater, 0);
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
}

TEST(WaterFlows, TwoRecyclesThatShareUnitsReachTheirSteadyStateTogether) {
    // 10 L/s into unit 1 -> 2 -> 3 (exit); diversion 4 takes half of the
    // water at 2 back to 1, diversion 5 half of the water at 3 back to 1. By
    // hand, with A reaching unit 2: A = 10 + A / 2 + A / 4, so A = 40; unit 2
    // passes 20 on, unit 3 10, diversion 4 carries 20 and diversion 5 10.
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 21, 3);
    w->unit(3, 46, 3);
    diversionWater(*w, 4, 47, 2, 1, 0.5f);
    diversionWater(*w, 5, 47, 3, 1, 0.5f);
    w->project.generalSettings().routingPasses() = 10;
    feed(*w, 1, 1, 10);
    route(*w);
    EXPECT_NEAR(wflow(*w, 1), 40, 1e-5);
    EXPECT_NEAR(wflow(*w, 2), 20, 1e-5);
    EXPECT_NEAR(wflow(*w, 3), 10, 1e-5);
    EXPECT_NEAR(wflow(*w, 4), 20, 1e-5);
    EXPECT_NEAR(wflow(*w, 5), 10, 1e-5);
    EXPECT_EQ(w->calc.unroutedwater, 0);
}

TEST(WaterFlows, ARecycleWithoutASteadyStateIsNotSolved) {
    // One diversion that gets back 1 or 1.01 of what it lets go: no steady
    // state; 0.5 of it: 2 released of 1 held. Two that hand each other all
    // they take: none either. By hand: x = held + gains x.
    struct Case {
        std::vector<double> gains, held;
        bool solved;
        std::vector<double> released;
    };
    const Case cases[] = {
        {{1.0}, {1}, false, {}},
        {{1.01}, {1}, false, {}},
        {{0.5}, {1}, true, {2}},
        {{0, 1, 1, 0}, {1, 0}, false, {}},
        {{0, 0.5, 0.5, 0}, {1, 0}, true, {4.0 / 3, 2.0 / 3}},
        // Two that hand each other 0.5 and 2.1: 1.05 of a load comes back.
        {{0, 2.1, 0.5, 0}, {1, 0}, false, {}},
        // The first hands all it takes and a thousandth more to the second,
        // which gets back 0.998 of its own and hands 2.2e-5 to the third;
        // the first holds nothing and nothing comes back to it: it releases
        // 0, not the rounding of the second's load less itself (an
        // elimination that took the second's row for the first's column
        // left -2.8e-17, a load below 0, and no steady state).
        {{0, 0, 0, 1.001, 0.998, 0, 0, 2.2e-5, 0},
         {0, 0.197, 4.36e-6},
         true,
         {0, 0.197 / 0.002, 4.36e-6 + 2.2e-5 * 0.197 / 0.002}},
        // A gain below 0 (the rounding of a measured one) is none.
        {{0, 0.5, -1e-9, 0}, {1, 0}, true, {1, 0}},
        // One that would get back 2 of its own, but holds nothing and
        // nothing reaches it, releases nothing; the other 1 it holds.
        {{2, 0, 0, 0}, {0, 1}, true, {0, 1}},
        // ... and where the other hands it a share, no steady state.
        {{2, 0.1, 0, 0}, {0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> x = c.held;
        EXPECT_EQ(steadyrelease(c.gains, x), c.solved);
        if (!c.solved) {
            EXPECT_EQ(x, c.held);
            continue;
        }
        for (std::size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], c.released[k], 1e-12);
    }
}

// 1 basin -> 4 clarifier -> 2 exit, 10 L/s into the basin.
std::unique_ptr<EngineWorld> basinclarifier() {
    auto w = makeWorld();
    w->unit(1, 21, 4).name = "basin";
    w->unit(2, 46, 2).name = "outfall";
    w->unit(4, 25, 2).name = "clarifier";
    feed(*w, 1, 1, 10);
    return w;
}

// Update on the world: what it told, a line each.
std::string updatetold(EngineWorld& w) {
    std::string told;
    w.batchlog = [&](const std::string& l) { told += l + "\n"; };
    Engine e = w.engine();
    totalcalculate(e);
    w.batchlog = nullptr;
    return told;
}

// Flow diversions that send all of a unit's water back to it keep that
// water going round for ever: the routing passes ended with it held, and
// the run gave figures of water cut off at the last pass, told to raise
// the passes, which mends nothing. The compound's calculation stops there,
// saying why; a round that lets some water out settles as before.
TEST(WaterFlows, ARoundThatKeepsAllOfAUnitsWaterStopsTheCompound) {
    struct Diversion {
        int n, start, end;
        float fraction;
    };
    struct Case {
        const char* what;
        std::vector<Diversion> diversions;
        int stoppedat; // 0: calculated
    } cases[] = {
        {"all of the exit's water back to the exit", {{3, 2, 2, 1}}, 2},
        {"all of the clarifier's water back to the basin", {{3, 4, 1, 1}}, 4},
        {"two halves, both back", {{3, 4, 1, 0.5f}, {5, 4, 1, 0.5f}}, 4},
        {"shares above the whole, scaled to all of it", {{3, 4, 1, 0.7f}, {5, 4, 1, 0.7f}}, 4},
        {"nine tenths back", {{3, 4, 1, 0.9f}}, 0},
        {"half back, half to the exit", {{3, 4, 1, 0.5f}, {5, 4, 2, 0.5f}}, 0},
        {"all back, but half of it leaves on the way", {{3, 4, 1, 1}, {5, 1, 2, 0.5f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = basinclarifier();
        for (const Diversion& d : c.diversions)
            diversionWater(*w, d.n, 47, d.start, d.end, d.fraction).name = "recycle";
        const std::string told = updatetold(*w);
        EXPECT_EQ(told.find("Raise the routing passes"), std::string::npos) << told;
        if (c.stoppedat == 0) {
            EXPECT_EQ(w->calc.faultunit, 0) << told;
            EXPECT_EQ(told.find("back to it"), std::string::npos) << told;
            continue;
        }
        EXPECT_EQ(w->calc.faultunit, c.stoppedat) << told;
        EXPECT_TRUE(w->calc.resultsstopped());
        const std::string round = c.diversions.size() == 1 ? "unit 3 (recycle)" : "unit 3 (recycle), unit 5 (recycle)";
        EXPECT_NE(w->calc.stopnote.find(w->project.unitcalled(c.stoppedat) + ": its flow diversions (" + round +
                                        ") send all of its water back to it"),
                  std::string::npos)
            << w->calc.stopnote;
        EXPECT_NE(told.find("No number of routing passes mends this"), std::string::npos) << told;
        EXPECT_EQ(w->calc.stopflag, 0) << "the stop ends with the compound";
    }
}

// The same round by a target flow: a water diversion from the clarifier
// back to the basin that takes the water reaching the clarifier until it
// carries its target. The passes sent the round's 10 L/s round once more
// each, so a target of T L/s filled after T / 10 passes, and one the passes
// did not fill stopped the compound. At the steady state the round carries
// its target whatever the passes: the clarifier is reached by 10 + T L/s,
// the diversion takes T and 10 go on (a recycle larger than the inflow is a
// design).
TEST(WaterFlows, ATargetFlowInARoundSettlesAtItsTargetWhateverThePasses) {
    for (const float target : {50.0f, 2000.0f, 5000.0f, 1e6f}) {
        for (const int passes : {0, 2000}) {
            SCOPED_TRACE(std::to_string(target) + " L/s, passes " + std::to_string(passes));
            auto w = basinclarifier();
            diversionWater(*w, 3, 47, 4, 1, 0, target).name = "recycle";
            w->project.generalSettings().routingPasses() = static_cast<std::int16_t>(passes);
            const std::string told = updatetold(*w);
            EXPECT_EQ(w->calc.faultunit, 0) << told;
            EXPECT_EQ(told, "");
            EXPECT_NEAR(wflow(*w, 3), target, 1e-6 * target);
            EXPECT_NEAR(wflow(*w, 1), target + 10, 1e-6 * target);
            EXPECT_NEAR(wflow(*w, 4), 10, 1e-6 * target);
            EXPECT_NEAR(wflow(*w, 2), 10, 1e-6 * target);
            EXPECT_EQ(w->calc.unroutedwater, 0);
        }
    }
}

// The same round through a steam stripper that scales the water passing it
// (the basin made one), with a target of 1e6 L/s. A round that gains water
// fills its target: g (10 + T) reach the clarifier, T go round and the rest
// on. In one that loses water the clarifier is never reached by its
// target: the diversion takes all, x = g (10 + x), x = 10 g / (1 - g), and
// nothing goes on. The passes stopped both, asking for more of them.
TEST(WaterFlows, ARoundThroughAStripperSettlesAtItsSteadyState) {
    constexpr double T = 1e6;
    for (const float gain : {1.02f, 0.98f}) {
        for (const int passes : {0, 2000}) {
            SCOPED_TRACE(std::to_string(gain) + ", passes " + std::to_string(passes));
            auto w = basinclarifier();
            w->unit(1, 19, 4);
            w->road.models.fill(ModelStep::steamstrippermodel, [gain](Engine& e, std::int16_t& u) {
                e.calc.unitresults[static_cast<std::size_t>(u)].wfactor = gain;
            });
            diversionWater(*w, 3, 47, 4, 1, 0, static_cast<float>(T)).name = "recycle";
            w->project.generalSettings().routingPasses() = static_cast<std::int16_t>(passes);
            const std::string told = updatetold(*w);
            EXPECT_EQ(w->calc.faultunit, 0) << told;
            const double g = gain;
            const double carried = g > 1 ? T : 10 * g / (1 - g);
            const double basin = g * (10 + carried);
            EXPECT_NEAR(wflow(*w, 3), carried, 1e-5 * carried);
            EXPECT_NEAR(wflow(*w, 1), basin, 1e-5 * basin);
            EXPECT_NEAR(wflow(*w, 4), basin - carried, 1e-5 * basin);
            EXPECT_EQ(w->calc.unroutedwater, 0);
        }
    }
}

// A diversion by target flow takes at most what reaches its unit; where the
// targets there ask more than that at the steady state, the calculation
// says so once, naming the diversion, its unit, its target and what reaches
// the unit (before, such a target took what there was without a word).
// The clarifier (4) of the basin (1) is passed by the basin's 10 L/s and
// what its diversions send back.
TEST(WaterFlows, ATargetAboveAllThatReachesItsUnitIsTold) {
    struct Diversion {
        int n, end;
        float target;
    };
    struct Case {
        const char* what;
        std::vector<Diversion> diversions;
        const char* told;
    } cases[] = {
        {"500 L/s set where 10 arrive", {{3, 2, 500}},
         "The flow diversion unit 3 (sludge) is set to take 500 L/s at unit 4 (clarifier), but only 10 L/s reach "
         "that unit: it takes 10 L/s.\n"},
        {"500 L/s beside a return of 15", {{3, 1, 15}, {5, 2, 500}},
         "The flow diversion unit 5 (sludge) is set to take 500 L/s at unit 4 (clarifier), but only 25 L/s reach "
         "that unit, of which the diversions before it take 15 L/s: it takes 10 L/s.\n"},
        {"two of 8 where 10 arrive", {{3, 2, 8}, {5, 2, 8}},
         "The flow diversion unit 5 (sludge) is set to take 8 L/s at unit 4 (clarifier), but only 10 L/s reach "
         "that unit, of which the diversions before it take 8 L/s: it takes 2 L/s.\n"},
        {"all that arrives", {{3, 2, 10}}, ""},
        {"0.5 L/s beside a return of 15", {{3, 1, 15}, {5, 2, 0.5f}}, ""},
        {"nothing set", {{3, 2, 0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = basinclarifier();
        for (const Diversion& d : c.diversions) diversionWater(*w, d.n, 49, 4, d.end, 0, d.target).name = "sludge";
        EXPECT_EQ(updatetold(*w), c.told);
        EXPECT_EQ(w->calc.faultunit, 0);
        expectwaterbalance(*w);
    }
}

TEST(WaterFlows, UpflowIsNetOfTheUnitsOwnWasteInflow) {
    // A drain hub (type 3) that takes 2 L/s of its waste, more than its own
    // 0.5, and 3 L/s from upstream: its upflow is the 3 from upstream.
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 3, 3).twastef = 0.5f;
    w->unit(3, 46, 3);
    feed(*w, 1, 1, 3);
    feed(*w, 2, 2, 2);
    route(*w);
    EXPECT_EQ(wflow(*w, 2), 5);
    EXPECT_EQ(w->results(2).upflow, 3);
}

} // namespace
} // namespace tarven::testing
