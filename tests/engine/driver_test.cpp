// The calculation driver: the flow steps in their order with their progress,
// the exit check, the "Update" button's states and the stop request.
#include "enginefixture.h"

#include "engine/driver.h"
#include "engine/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace tarven::testing {
namespace {

const std::string kBenzene = "benzene" + std::string(33, ' ');

long count(const std::vector<std::string>& log, const std::string& line) {
    return std::count(log.begin(), log.end(), line);
}

// One exit unit; one system pass.
std::unique_ptr<EngineWorld> oneExit() {
    auto w = makeWorld();
    w->unit(1, 46, 1);
    w->recordsteps();
    return w;
}

TEST(Driver, UpdateRunsTheFlowStepsInOrderWithTheirProgress) {
    auto w = oneExit();
    Engine e = w->engine();
    totalcalculate(e);
    const std::vector<std::string> expected = {
        "caption:Stop Running [ESC]", "tooltip:click to exit the calculation procedure", "show", "clear",
        "text:waste flows", "width:600", "wasteflows",
        "text:water flows", "width:1200", "waterflows",
        "text:oil flows", "width:1800", "oilflows", "nocflows", "calcductflow", "socflows", "solidsflows",
        "text:dissolved solids", "width:2400", "dissolvedflows", "waterflows",
        "width:3000", "text:depth flow", "depthflow",
        "text:vent flow", "width:300",
        // the system passes
        "compound:" + kBenzene, "depthflow", "text:vent flow", "show", "ventflow", "streambalance(0)",
        "text:concentrations benzene   ...", "width:3000",
        "wasteinflow(1)", "loadunitparms(1)", "gasinflow(1)", "dissolvedflows", "solidsflows", "streambalance(0)",
        "streambalance(0)", "nocflows", "socflows", "gaslinks",
        "hide", "display", "caption:Update",
        "tooltip:Click on this button to update your calculations for the selected compound."};
    EXPECT_EQ(w->window.log, expected);
    EXPECT_EQ(w->calc.curcompound.number, 4);
    EXPECT_FALSE(w->window.progressvisible);
    EXPECT_EQ(w->headless.events.turns, 1); // one turn per pass
}

TEST(Driver, AllCompoundRunLeavesOutTheSecondWaterRouting) {
    // Compound 1 computes the air flows of the collection system, and the
    // vent links' duct flows they start from; compound 2 keeps both. In
    // place of the second water routing the units' properties are worked
    // out again from the oil and solids routed. Compound 2 is calculated
    // after compound 1, as in a run over every compound (on its own it would
    // first work out, on a copy, where compound 1's flows settle, the start
    // of every compound).
    for (int i : {1, 2}) {
        auto w = oneExit();
        Engine e = w->engine();
        if (i == 2) {
            calccompounds(e, 1);
            w->window.log.clear();
        }
        calccompounds(e, i);
        std::vector<std::string> head = {"wasteflows",  "waterflows",     "oilflows",      "nocflows",
                                         "socflows",    "solidsflows",    "dissolvedflows", "unitflowprops",
                                         "depthflow",   "depthflow"};
        if (i == 1) head.insert(head.begin() + 4, "calcductflow");
        std::vector<std::string> steps = w->steplog();
        ASSERT_GE(steps.size(), head.size() + 1) << i;
        EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + static_cast<long>(head.size())), head) << i;
        EXPECT_EQ(steps[head.size()], i == 1 ? "ventflow" : "streambalance(0)") << i;
        EXPECT_EQ(count(w->window.log, "text:depth flow"), 1);
        EXPECT_EQ(w->window.log.front(), "show");
        EXPECT_EQ(w->window.log.back(), "display");
        EXPECT_EQ(count(w->window.log, "caption:Update"), 0) << "the button is not touched";
        EXPECT_EQ(w->calc.compoundindex, i);
        EXPECT_EQ(w->calc.mixture.mixcompoundindex[1], i);
        EXPECT_EQ(w->calc.curcompound.number, i == 1 ? 4 : 7);
    }
}

// A livestock unit's model writes its waste flow from the animals after the
// routing used it: the steps run once more, so one "Update" gives what a
// second would. The first works out, on a copy, where the project's flows
// settle from none (once more where the flow is written); every Update
// starts there, and routes no more (its two water routings) once nothing
// changes.
TEST(Driver, ALivestockWasteFlowTheModelsChangeIsRoutedInTheSameRun) {
    for (float written : {0.0f, 3.0f}) {
        SCOPED_TRACE(written);
        auto w = oneExit();
        w->unit(2, 52, 1);
        int routings = 0;
        w->road.steps.waterflows = [&](Engine& e) {
            ++routings;
            (void)e;
        };
        w->road.steps.depthflow = [&](Engine& e) { e.project.units[2].twastef = written; };
        Engine e = w->engine();
        totalcalculate(e);
        EXPECT_EQ(routings, written == 0 ? 3 : 4); // the button's run routes the water twice
        EXPECT_EQ(w->project.units[2].twastef, written);
        routings = 0;
        totalcalculate(e);
        EXPECT_EQ(routings, 2);
        EXPECT_EQ(w->project.units[2].twastef, written);
    }
}

TEST(Driver, AllCompoundRunOfAnEmptySlotReturnsAtOnce) {
    auto w = oneExit();
    w->calc.compoundindex = 2;
    Engine e = w->engine();
    calccompounds(e, 3);
    EXPECT_EQ(w->window.log, (std::vector<std::string>{"show", "clear", "hide"}));
    EXPECT_EQ(w->calc.compoundindex, 2);
    EXPECT_EQ(w->calc.curcompound.number, 0);
    calccompounds(e, 9999); // beyond the list: the blank record
    EXPECT_EQ(w->calc.compoundindex, 2);
}

TEST(Driver, NoExitShowsOneMessageRunsNoStepAndResetsTheButton) {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    w->unit(2, 0, 2); // a free unit number that is its own end unit is no exit
    w->recordsteps();
    Engine e = w->engine();
    totalcalculate(e);
    EXPECT_TRUE(w->steplog().empty());
    ASSERT_EQ(w->headless.messages.shown.size(), 1u);
    const auto& box = w->headless.messages.shown[0];
    EXPECT_EQ(box.text, "There is no exit from the system! Where will the water go? Please delete a line and add an "
                        "exit path.");
    EXPECT_EQ(box.title, "Critical Error in Design");
    EXPECT_EQ(box.icon, platform::Icon::Critical);
    EXPECT_EQ(w->window.caption, "Update");
    EXPECT_EQ(w->window.tooltip, "Click on this button to update your calculations for the selected compound.");
    EXPECT_FALSE(w->window.progressvisible);

    w->window.log.clear();
    calccompounds(e, 1);
    EXPECT_TRUE(w->steplog().empty());
    EXPECT_EQ(w->headless.messages.shown.size(), 2u);
}

TEST(Driver, NoExitInABatchModeIsALineNotABox) {
    auto w = makeWorld();
    w->unit(1, 21, 2);
    std::vector<std::string> lines;
    w->batchlog = [&](const std::string& l) { lines.push_back(l); };
    Engine e = w->engine();
    EXPECT_EQ(checkentrance(e), 0);
    EXPECT_TRUE(w->headless.messages.shown.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("There is no exit from the system!"));
}

TEST(Driver, TheExitCheckLooksAtEveryUnit) {
    auto w = makeWorld();
    w->unit(1, 21, 3);
    w->unit(2, 0, 2);
    w->unit(3, 46, 3);
    Engine e = w->engine();
    EXPECT_EQ(checkentrance(e), 1);
    EXPECT_TRUE(w->headless.messages.shown.empty());
}

// A network the routing cannot carry is refused by the same check as one
// without an exit, before any step runs, naming the units: a chain of end
// units that returns to itself (the routing walked it up to its step limit
// and counted the load once per visit), and a link to a number that holds no
// unit (the water taken there vanished). A chain ends at an exit or a flow
// diversion; a receptor's end unit 0 is no link.
// Update on the network the world holds. With `message` empty it
// calculates and shows no box: true. Otherwise the design check refuses it:
// no step runs and one box starts with `message`: false.
bool updatecalculates(EngineWorld& w, Engine& e, const std::string& message) {
    totalcalculate(e);
    const auto& shown = w.headless.messages.shown;
    if (message.empty()) {
        EXPECT_TRUE(shown.empty()) << shown[0].text;
        EXPECT_FALSE(w.steplog().empty());
        return true;
    }
    EXPECT_TRUE(w.steplog().empty());
    EXPECT_EQ(shown.size(), 1u);
    if (!shown.empty()) {
        EXPECT_TRUE(shown[0].text.starts_with(message)) << shown[0].text;
    }
    return false;
}

TEST(Driver, ALoopOrALinkToAnEmptyNumberIsRefusedNamingTheUnits) {
    struct Unit {
        int n, type, end, start;
        const char* name;
    };
    struct Case {
        const char* what;
        std::vector<Unit> units;
        const char* message; // empty: calculated
    } cases[] = {
        {"a loop beside the exit",
         {{1, 3, 2, 0, "hub"}, {2, 21, 3, 0, "basin"}, {3, 5, 1, 0, "manhole"}, {4, 46, 4, 0, "outfall"}},
         "The end units of unit 1 (hub), unit 2 (basin), unit 3 (manhole) lead round in a loop (1 -> 2 -> 3 -> 1) "
         "that reaches no exit. Where will the water go? Please reconnect the units named."},
        {"a chain into a loop, given from its lowest unit",
         {{1, 3, 3, 0, "a"}, {2, 46, 2, 0, "x"}, {3, 5, 5, 0, "b"}, {4, 5, 3, 0, "c"}, {5, 5, 4, 0, "d"}},
         "The end units of unit 3 (b), unit 5 (d), unit 4 (c) lead round in a loop (3 -> 5 -> 4 -> 3) that "
         "reaches no exit. Where will the water go? Please reconnect the units named."},
        {"two units that end at each other",
         {{1, 3, 2, 0, "a"}, {2, 3, 1, 0, "b"}, {3, 46, 3, 0, "x"}},
         "The end units of unit 1 (a), unit 2 (b) lead round in a loop (1 -> 2 -> 1) that reaches no exit."},
        {"an end unit that is a free number",
         {{1, 3, 2, 0, "hub"}, {3, 46, 3, 0, "outfall"}},
         "Unit 1 (hub) ends at unit 2, which holds no unit. Where will the water go?"},
        {"an end unit beyond the units",
         {{1, 3, 7, 0, "hub"}, {2, 46, 2, 0, "outfall"}},
         "Unit 1 (hub) ends at unit 7, which holds no unit."},
        {"a diversion that starts at a free number",
         {{1, 3, 4, 0, "hub"}, {2, 47, 1, 3, "split"}, {4, 46, 4, 0, "outfall"}},
         "Unit 2 (split) starts at unit 3, which holds no unit."},
        {"a vent link that ends at a free number",
         {{1, 3, 2, 0, "hub"}, {2, 46, 2, 0, "outfall"}, {3, 16, 5, 1, "vent"}},
         "Unit 3 (vent) ends at unit 5, which holds no unit."},
        {"both faults, each named",
         {{1, 3, 2, 0, "a"}, {2, 3, 1, 0, "b"}, {3, 5, 6, 0, "c"}, {4, 46, 4, 0, "x"}},
         "Unit 3 (c) ends at unit 6, which holds no unit. The end units of unit 1 (a), unit 2 (b) lead round"},
        {"a recycle through a diversion", // 1 -> 2 (exit), the diversion takes from 2 back to 1
         {{1, 21, 2, 0, "basin"}, {2, 46, 2, 0, "outfall"}, {3, 47, 1, 2, "recycle"}}, ""},
        {"a diversion on a chain ends it, and is named as no place to end",
         {{1, 3, 2, 0, "a"}, {2, 47, 1, 1, "d"}, {3, 46, 3, 0, "x"}},
         "Unit 1 (a) ends at unit 2 (d), a flow diversion, which takes water only at the unit it starts at: "
         "where will its water go? Please reconnect the units named."},
        {"a receptor without an end unit and a free number ending nowhere",
         {{1, 52, 2, 0, "barn"}, {2, 46, 2, 0, "edge"}, {4, 57, 0, 0, "receptor"}}, ""},
        {"a vent link between two units", {{1, 3, 2, 0, "a"}, {2, 46, 2, 0, "x"}, {3, 16, 2, 1, "vent"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = makeWorld();
        for (const Unit& u : c.units) {
            unitrec& r = w->unit(u.n, u.type, u.end);
            r.startunit = static_cast<std::int16_t>(u.start);
            r.name = u.name;
        }
        w->unit(6, 0, 6); // a free number that ends at itself is no unit
        w->project.unitcount = 6;
        w->recordsteps();
        Engine e = w->engine();
        if (updatecalculates(*w, e, c.message)) continue;
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_EQ(w->headless.messages.shown[0].title, "Critical Error in Design");
        EXPECT_EQ(w->headless.messages.shown[0].icon, platform::Icon::Critical);
        EXPECT_EQ(w->window.caption, "Update");
        calccompounds(e, 1);
        EXPECT_TRUE(w->steplog().empty());
        EXPECT_EQ(w->headless.messages.shown.size(), 2u);
    }
}

// A unit whose outflow goes where no calculation can follow it is refused
// by the same check, naming it: a unit that carries water and ends at 0
// (its water and load vanished from the balance), one that ends at a flow
// diversion (its water went on from the diversion's end unit, past the
// units between), a diversion that ends at itself, and a vent link that
// starts at itself, and a vent link that ends at 0 or a diversion or link
// that starts at 0 or at itself (a loose end: what it carries comes from
// or goes to no unit). What carries no water may end at 0 (a receptor),
// and so may a unit whose outflow becomes a waste that a unit takes in.
TEST(Driver, AUnitWhoseOutflowGoesNowhereIsRefusedNamingIt) {
    struct Unit {
        int n, type, end, start = 0, waste = 0, divert = 0;
        const char* name = "";
    };
    struct Case {
        const char* what;
        std::vector<Unit> units;
        const char* message; // empty: calculated
    } cases[] = {
        {"a hub with a waste ending at 0",
         {{1, 3, 0, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}},
         "Unit 1 (hub) is not connected: where will its water go? Please reconnect the units named."},
        {"a unit the water of another reaches, ending at 0",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 21, 0, 0, 0, 0, "separator"}, {3, 46, 3, 0, 0, 0, "outfall"}},
         "Unit 2 (separator) is not connected: where will its water go? Please reconnect the units named."},
        {"a feedlot (its manure water) ending at 0",
         {{1, 58, 0, 0, 0, 0, "feedlot"}, {2, 46, 2, 0, 0, 0, "edge"}},
         "Unit 1 (feedlot) is not connected: where will its water go?"},
        {"a hub ending at a solids diversion",
         {{1, 3, 3, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 49, 2, 1, 0, 0, "sludge"}},
         "Unit 1 (hub) ends at unit 3 (sludge), a flow diversion, which takes water only at the unit it starts "
         "at: where will its water go?"},
        {"a diversion that ends at itself",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 47, 3, 1, 0, 0, "split"}},
         "Unit 3 (split) is not connected: where will its water go?"},
        {"a vent link that starts at itself",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 1, 3, 0, 0, "vent"}},
         "Unit 3 (vent) starts at itself: where does its gas come from? Please reconnect the units named."},
        {"a vent link that ends at itself lets its gas out to the air",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 3, 1, 0, 0, "vent"}}, ""},
        {"an empty end unit and an unconnected unit, each named",
         {{1, 3, 0, 0, 1, 0, "a"}, {2, 3, 5, 0, 1, 0, "b"}, {3, 46, 3, 0, 0, 0, "x"}},
         "Unit 2 (b) ends at unit 5, which holds no unit. Where will the water go? Unit 1 (a) is not connected: "
         "where will its water go? Please reconnect the units named."},
        {"a unit that diverts its outflow to a waste another takes in ends at 0",
         {{1, 3, 0, 0, 1, 4, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 3, 2, 0, 3, 0, "manhole"}}, ""},
        {"a unit that diverts its outflow to a waste no unit takes in",
         {{1, 3, 0, 0, 1, 4, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}},
         "Unit 1 (hub) diverts its outflow to waste 3, which no unit takes in: where will its water go?"},
        {"a unit no water reaches may end at 0",
         {{1, 3, 0, 0, 0, 0, "spare"}, {2, 46, 2, 0, 0, 0, "outfall"}}, ""},
        {"a gas stream is no water",
         {{1, 15, 0, 0, 2, 0, "lift"}, {2, 46, 2, 0, 0, 0, "outfall"}}, ""},
        {"a receptor ends at 0",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 57, 0, 0, 0, 0, "receptor"}}, ""},
        // The gas the link took from the hub, and the compound in it, was
        // in no column: refused as a unit whose water goes nowhere is.
        {"a vent link that ends at 0",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 57, 0, 0, 0, 0, "receptor"},
          {4, 16, 0, 1, 0, 0, "vent"}},
         "Unit 4 (vent) is not connected: where will its gas go? Please reconnect the units named."},
        {"a vent link that ends at 0 and diverts to a waste a unit takes in",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 0, 1, 0, 2, "vent"}},
         "Unit 3 (vent) is not connected: where will its gas go?"},
        {"a vent link that starts at 0",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 1, 0, 0, 0, "vent"}},
         "Unit 3 (vent) starts at no unit: where does its gas come from? Please reconnect the units named."},
        {"a vent link that starts and ends at 0, named once",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 0, 0, 0, 0, "vent"}},
         "Unit 3 (vent) starts at no unit: where does its gas come from? Please reconnect the units named."},
        // The routing said "does not have a startunit" and went on: the
        // batch file was written and the set saved.
        {"a solids diversion that starts at 0",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 49, 2, 0, 0, 0, "sludge"}},
         "Unit 3 (sludge) starts at no unit: where does its water come from? Please reconnect the units named."},
        {"a water diversion that starts at itself",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 47, 2, 3, 0, 0, "split"}},
         "Unit 3 (split) starts at itself: where does its water come from?"},
        // A vent link ends at a unit that takes its gas and starts at one
        // that hands it on; a link takes gas at its end only from the link
        // it starts at, and hands its gas only to its own end unit. The
        // balance could not follow the others: the gas of link 3 went into
        // link 4, which carries the gas of its own start unit (hexane lost
        // 0.474 % of the refinery's), or back into the unit it came from.
        {"a vent link that ends at a link drawing from another unit",
         {{1, 15, 2, 0, 1, 0, "station"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 4, 1, 0, 0, "vent a"},
          {4, 16, 4, 1, 0, 0, "vent b"}},
         "Unit 3 (vent a) ends at unit 4 (vent b), a vent link that takes its gas from unit 1 (station), not from "
         "it: where will its gas go? Please reconnect the units named."},
        {"a vent link that ends at the unit it starts at",
         {{1, 15, 2, 0, 1, 0, "station"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 1, 1, 0, 0, "vent"}},
         "Unit 3 (vent) ends at unit 1 (station), the unit it takes its gas from: the gas would go round and never "
         "leave: where will its gas go? Please reconnect the units named."},
        {"a vent link that starts at a link handing its gas to another unit",
         {{1, 21, 2, 0, 1, 0, "separator"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 1, 2, 0, 0, "vent a"},
          {4, 16, 4, 3, 0, 0, "vent b"}},
         "Unit 4 (vent b) starts at unit 3 (vent a), a vent link that hands its gas on to unit 1 (separator), not "
         "to it: where does its gas come from? Please reconnect the units named."},
        {"a chain of vent links, each starting at the one before, to the air",
         {{1, 21, 2, 0, 1, 0, "separator"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 4, 1, 0, 0, "vent a"},
          {4, 16, 4, 3, 0, 0, "vent b"}},
         ""},
        // A pressure conduit runs full: the air a link drew from it came
        // from nowhere, and what a link brought it had no way out.
        {"a vent link that starts at a pressure conduit",
         {{1, 14, 2, 0, 1, 0, "force main"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 3, 1, 0, 0, "vent"}},
         "Unit 3 (vent) starts at unit 1 (force main), a pressure conduit, which runs full and has no headspace to "
         "draw air from: where does its gas come from? Please reconnect the units named."},
        {"a vent link that ends at a pressure conduit",
         {{1, 3, 4, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 16, 4, 1, 0, 0, "vent"},
          {4, 14, 2, 0, 0, 0, "force main"}},
         "Unit 3 (vent) ends at unit 4 (force main), a pressure conduit, which runs full and has no headspace to "
         "take the gas in: where will its gas go? Please reconnect the units named."},
        {"a vent link into a receptor, which lets its gas out",
         {{1, 3, 2, 0, 1, 0, "hub"}, {2, 46, 2, 0, 0, 0, "outfall"}, {3, 57, 0, 0, 0, 0, "receptor"},
          {4, 16, 3, 1, 0, 0, "vent"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = makeWorld();
        w->project.wastes[1].flow = 2;
        w->project.wastes[2].flow = 1;
        w->project.wastes[2].code = "GAS";
        for (const Unit& u : c.units) {
            unitrec& r = w->unit(u.n, u.type, u.end);
            r.startunit = static_cast<std::int16_t>(u.start);
            r.waste = static_cast<std::int16_t>(u.waste);
            r.divert = static_cast<std::int16_t>(u.divert);
            r.name = u.name;
        }
        w->recordsteps();
        Engine e = w->engine();
        if (updatecalculates(*w, e, c.message)) continue;
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        // The sheet, cleared for the run, is drawn again after the box.
        EXPECT_EQ(w->window.log.back(), "tooltip:Click on this button to update your calculations for the selected "
                                        "compound.");
        EXPECT_EQ(std::count(w->window.log.begin(), w->window.log.end(), "display"), 1) << "the sheet is not drawn";
    }
}

// A run of three passes in which the hook presses "Update" at the first turn
// it gets (and again `presses` - 1 times).
struct PressDuringRun {
    std::unique_ptr<EngineWorld> w = oneExit();
    int presses = 1;
    int done = 0;
    std::vector<std::string> captions; // the caption after each press

    void run() {
        w->project.generalSettings().systemPasses() = 3;
        w->headless.events.hook = [this] {
            if (done >= presses) return;
            ++done;
            Engine inner = w->engine();
            totalcalculate(inner);
            captions.push_back(w->window.caption);
        };
        Engine e = w->engine();
        totalcalculate(e);
    }
};

TEST(Driver, APressDuringARunStopsIt) {
    PressDuringRun t;
    t.run();
    EXPECT_EQ(t.captions, (std::vector<std::string>{"Please Wait..."}));
    EXPECT_EQ(t.w->calc.stopflag, 1);
    // One pass ran; the next found the stop request.
    EXPECT_EQ(count(t.w->window.log, "wasteinflow(1)"), 1);
    EXPECT_EQ(count(t.w->window.log, "wasteflows"), 1);
    EXPECT_EQ(t.w->window.caption, "Update");
    EXPECT_EQ(t.w->window.tooltip, "Click on this button to update your calculations for the selected compound.");
    EXPECT_EQ(count(t.w->window.log, "tooltip:Exiting calculation process please wait"), 1);
}

TEST(Driver, APressWhileStoppingStartsNoRunInsideTheRun) {
    PressDuringRun t;
    t.presses = 2; // the second press comes while the caption reads "Please Wait..."
    t.run();
    EXPECT_EQ(t.captions, (std::vector<std::string>{"Please Wait...", "Please Wait..."}));
    EXPECT_EQ(count(t.w->window.log, "wasteflows"), 1);
    EXPECT_EQ(count(t.w->window.log, "wasteinflow(1)"), 1);
    EXPECT_EQ(t.w->calc.stopflag, 1);
    EXPECT_EQ(t.w->calc.running, 0);
    EXPECT_EQ(t.w->window.caption, "Update");
}

TEST(Driver, ThePressOfAStoppedRunClearsTheStopForTheNext) {
    PressDuringRun t;
    t.run();
    ASSERT_EQ(t.w->calc.stopflag, 1);
    t.w->headless.events.hook = nullptr;
    t.w->window.log.clear();
    Engine e = t.w->engine();
    totalcalculate(e);
    EXPECT_EQ(t.w->calc.stopflag, 0);
    EXPECT_EQ(count(t.w->window.log, "wasteinflow(1)"), 3);
}

TEST(Driver, TheOptimizersStopKeepsTheStopRequest) {
    auto w = oneExit();
    w->calc.stopoptimize = 1;
    w->calc.stopflag = 1;
    w->results(1).exitload = 7;
    Engine e = w->engine();
    totalcalculate(e);
    EXPECT_EQ(w->calc.stopflag, 1);
    // Every pass and unit step returns at once: no unit is calculated, no exit load set.
    EXPECT_EQ(count(w->window.log, "loadunitparms(1)"), 0);
    EXPECT_EQ(w->results(1).exitload, 7);
    EXPECT_EQ(w->window.caption, "Update");
}

TEST(Driver, ARunResetsTheSolidsCarbonAndEmptiesTheNitrogenTable) {
    auto w = oneExit();
    w->calc.solidscarbon = 0.4f;
    w->calc.nitrogentable[3][2] = 5;
    Engine e = w->engine();
    calccompounds(e, 1);
    EXPECT_EQ(w->calc.solidscarbon, 0.4f); // the all-compound run leaves both
    EXPECT_EQ(w->calc.nitrogentable[3][2], 5);
    totalcalculate(e);
    EXPECT_EQ(w->calc.solidscarbon, -1.0f);
    EXPECT_EQ(w->calc.nitrogentable[3][2], 0);
}

// A value that is no number anywhere in the results the reports print, or a
// negative emission, share or load, stops the compound: every number of every result record becomes 0 (loads and
// concentrations too, not only the emissions), and so does the nitrogen
// table when it holds one; the message names the place.
TEST(Driver, AResultThatIsNoNumberClearsEveryResultTheReportsPrint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void(Calc&)> spoil;
        const char* named;
    } cases[] = {
        {"outlet load", [&](Calc& c) { c.unitresults[1].cout = static_cast<float>(nan); },
         "stopped at unit 1: its cout came out as a value that is no number"},
        {"inlet load and vent load",
         [&](Calc& c) {
             c.unitresults[1].cin = static_cast<float>(nan);
             c.unitresults[1].cvent = std::numeric_limits<float>::infinity();
         },
         "stopped at unit 1: its cin came out as a value that is no number"},
        {"a negative outlet load left by a routing", [&](Calc& c) { c.unitresults[1].cout = -0.1f; },
         "stopped at unit 1: its load cout came out as -0.1"},
        {"a nitrogen release",
         [&](Calc& c) {
             c.nitrogentable[2] = {1, 0.5, nan, 0, 0, 0, 0};
         },
         "stopped at unit 1: its nitrogen release came out as a value that is no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = oneExit();
        // Finite results beside the spoiled ones, at the exit and another unit.
        w->road.steps.gaslinks = [&](Engine& e) {
            for (int u : {1, 7}) {
                resultrec& r = e.calc.unitresults[static_cast<std::size_t>(u)];
                r.cin = r.cout = r.cvent = r.e = r.fe = 0.25f;
                r.exitload = 0.5f;
            }
            e.calc.nitrogentable[1] = {1, 0.1, 0.2, 0, 0, 0, 0};
            c.spoil(e.calc);
        };
        Engine e = w->engine();
        calccompounds(e, 1);
        for (int u = 0; u <= lastResultUnit; ++u)
            for (const ResultSlot& slot : resultslots())
                if (slot.kind == SlotKind::Single || slot.kind == SlotKind::Double) {
                    ASSERT_EQ(slotvalue(w->results(u), slot.slot), 0) << slot.name << " of unit " << u;
                }
        for (const NitrogenRow& row : w->calc.nitrogentable)
            for (double v : row) ASSERT_TRUE(std::isfinite(v));
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_NE(w->headless.messages.shown[0].text.find(c.named), std::string::npos)
            << w->headless.messages.shown[0].text;
        EXPECT_NE(w->headless.messages.shown[0].text.find("The compound's results are cleared"), std::string::npos);
        // The stop is held with the results; it asks nothing else to stop.
        EXPECT_TRUE(w->calc.resultsstopped());
        EXPECT_EQ(w->calc.stopflag, 0);
    }
}

// Every model's results are checked where the unit's results are stored: a
// unit whose model leaves a negative emission, share or load (a model given
// values outside its range) stops the compound's calculation at that unit.
// The units after it are not calculated, the one message names compound,
// unit, field and value, every result is cleared and the project stays in
// need of an update; the next run starts afresh.
TEST(Driver, AUnitWhoseModelLeavesANegativeResultStopsTheCompoundThere) {
    const struct {
        const char* what;
        std::function<void(resultrec&)> model;
        const char* named;
    } cases[] = {
        {"emission", [](resultrec& r) { r.e = -0.697f; }, "its emission e came out as -0.697"},
        {"share", [](resultrec& r) { r.fbio = -0.25f; }, "its share fbio came out as -0.25"},
        {"load", [](resultrec& r) { r.cout = -2; }, "its load cout came out as -2"},
        {"infinite control load", [](resultrec& r) { r.econtrol = std::numeric_limits<float>::infinity(); },
         "its econtrol came out as an infinite value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = makeWorld();
        w->unit(1, 21, 2).name = fixedText("separator", 18);
        w->unit(2, 21, 3);
        w->unit(3, 46, 3);
        w->project.generalSettings().systemPasses() = 3;
        w->project.needupdate = 1;
        std::vector<int> calculated;
        bool spoil = true;
        w->road.models.fill(ModelStep::opensurfacemodel, [&](Engine& e, std::int16_t& unit) {
            calculated.push_back(unit);
            // Sound results of a unit that nothing enters are none.
            if (!spoil) return;
            resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
            r.cin = r.cout = 1;
            r.e = 0.5f;
            if (unit == 1) c.model(r);
        });
        Engine e = w->engine();
        totalcalculate(e);
        EXPECT_EQ(calculated, std::vector<int>{1});
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_EQ(w->headless.messages.shown[0].text.rfind(
                      std::string("The calculation of benzene stopped at unit 1 (separator): ") + c.named, 0),
                  0u)
            << w->headless.messages.shown[0].text;
        EXPECT_EQ(w->calc.faultunit, 1);
        EXPECT_TRUE(w->calc.resultsstopped());
        EXPECT_EQ(w->calc.stopflag, 0);
        EXPECT_EQ(w->project.needupdate, 1);
        for (int u : {1, 2, 3}) {
            EXPECT_EQ(w->results(u).e, 0) << u;
            EXPECT_EQ(w->results(u).cout, 0) << u;
        }
        // The next run calculates every unit in every pass.
        spoil = false;
        calculated.clear();
        totalcalculate(e);
        EXPECT_EQ(calculated, (std::vector<int>{1, 2, 1, 2, 1, 2}));
        EXPECT_EQ(w->calc.faultunit, 0);
        EXPECT_EQ(w->calc.stopflag, 0);
        EXPECT_EQ(w->headless.messages.shown.size(), 1u);
    }
}

// A value that is no number is named in whichever field of the record it
// is: every single and double of the slots, and the exposed waste's load,
// which no slot holds.
TEST(Driver, AValueThatIsNoNumberIsNamedInEveryFieldOfTheRecord) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int checked = 0;
    for (const ResultSlot& slot : resultslots()) {
        if (slot.kind != SlotKind::Single && slot.kind != SlotKind::Double) continue;
        resultrec r;
        setslotvalue(r, slot.slot, nan);
        const std::optional<ResultFault> fault = resultfault(r);
        ASSERT_NE(fault, std::nullopt) << slot.name;
        EXPECT_EQ(fault->field, slot.name);
        EXPECT_EQ(fault->what, "value");
        ++checked;
    }
    EXPECT_GT(checked, 0);
    resultrec r;
    r.cexposed = std::numeric_limits<float>::infinity();
    ASSERT_NE(resultfault(r), std::nullopt);
    EXPECT_EQ(resultfault(r)->field, "cexposed");
}

// A negative value within the rounding of single precision is no fault.
TEST(Driver, RoundingBelowZeroIsNoFault) {
    resultrec r;
    r.cin = 0.136f;
    r.cout = -1e-8f;
    r.fbio = -1e-7f;
    EXPECT_EQ(resultfault(r), std::nullopt);
    r.cout = -1e-6f;
    ASSERT_NE(resultfault(r), std::nullopt);
    EXPECT_EQ(resultfault(r)->field, "cout");
}

// A model stores its shares in single precision: 0.6 and 0.4 so stored add
// up to 1.0000000298, and what the unit passes on came out 3e-8 of its load
// below zero; the exit took that as its own load, which it weighed against
// nothing, and stopped the compound. What the shares leave of a unit's load
// within rounding passes on as 0; shares that pass 1 by more still stop the
// compound where the load below zero arrives, whatever the load.
TEST(Driver, SharesThatPassOneOnlyByRoundingPassNothingOnAndStopNothing) {
    const struct {
        float feunit, fbio;
        float ppm;                 // of waste 1, 2 L/s into unit 1
        const char* stop;          // the start of the message, or nothing
    } cases[] = {
        {0.6f, 0.4f, 10, nullptr},
        {0.6f, 0.4f, 1e-6f, nullptr},
        {0.3f, 0.7f, 1000, nullptr},
        {0.6f, 0.45f, 10, "The calculation of benzene stopped at unit 2: its load cin came out as -0.001,"},
        {0.6f, 0.4001f, 1e-6f,
         "The calculation of benzene stopped at unit 2: its load cin came out as -2.00033e-13,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.feunit << " + " << c.fbio << " at " << c.ppm << " ppm");
        auto w = makeWorld();
        w->unit(1, 21, 2).name = fixedText("separator", 18);
        w->unit(1, 21, 2).waste = 1;
        w->unit(2, 46, 2);
        w->project.wastes[1].flow = 2;
        w->project.wastes[1].conc[1] = c.ppm;
        w->project.wastecount = 1;
        w->project.generalSettings().systemPasses() = 2;
        w->road.models.fill(ModelStep::opensurfacemodel, [&](Engine& e, std::int16_t& unit) {
            resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
            r.feunit = c.feunit;
            r.fbio = c.fbio;
            r.e = c.feunit * r.cin;
            r.eunit = r.e;
            r.crem = c.fbio * r.cin;
        });
        Engine e = w->engine();
        totalcalculate(e);
        if (!c.stop) {
            EXPECT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
            EXPECT_EQ(w->calc.faultunit, 0);
            const double load = 2.0 * c.ppm / 1000; // g/s
            EXPECT_NEAR(w->results(1).cin, load, 1e-6 * load);
            EXPECT_EQ(w->results(1).cout, 0.0f);
            EXPECT_EQ(w->results(2).cin, 0.0f);
            EXPECT_EQ(w->results(2).exitload, 0.0f);
        } else {
            ASSERT_EQ(w->headless.messages.shown.size(), 1u);
            EXPECT_EQ(w->headless.messages.shown[0].text.rfind(c.stop, 0), 0u) << w->headless.messages.shown[0].text;
            EXPECT_EQ(w->calc.faultunit, 2);
        }
    }
}

TEST(Driver, ProgressShowsHidesAndSizesTheBar) {
    auto w = makeWorld();
    Engine e = w->engine();
    w->window.progresswidth = 3000;
    showprogress(e, 0);
    EXPECT_TRUE(w->window.progressvisible);
    EXPECT_EQ(w->window.progresswidth, 3000); // the bar keeps its width
    showprogress(e, 45);
    EXPECT_EQ(w->window.progresswidth, 1350);
    showprogress(e, -0.5);
    EXPECT_EQ(w->window.progresswidth, -15);
    EXPECT_TRUE(w->window.progressvisible);
    showprogress(e, -1);
    EXPECT_FALSE(w->window.progressvisible);
}

} // namespace
} // namespace tarven::testing
