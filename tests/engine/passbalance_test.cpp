// The balance of a system pass carried on from unit to unit: it leaves
// every value as balancing the whole network after every unit does, and its
// work grows with the units, not with their square.
#include "enginefixture.h"

#include "engine/loads.h"
#include "engine/resultstore.h"
#include "engine/streambalance.h"
#include "engine/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// A model whose fate follows the load it receives, so that a unit worked on
// a wrong load shows downstream: the share emitted grows with the inlet
// load, some units add compound by mass transfer or at the unit, lose some
// in their line, keep a land unit's share or grow biomass.
void loaddrivenmodel(Engine& e, std::int16_t& unit) {
    resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
    double fe = 0.05 + 0.4 * r.cin / (r.cin + 0.01) + 0.01 * (unit % 7);
    if (unit % 5 == 0) r.unittrans = static_cast<float>(0.002 * (unit % 3 + 1));
    storeunitresults(e.project, e.calc, unit, fe, 0.02 * (unit % 4), 0, 10, 2, 0, 0);
    if (unit % 6 == 0) r.cmtr = static_cast<float>(0.001 * r.cin);
    if (unit % 4 == 1) r.feline = 0.03f;
    if (unit % 9 == 0) {
        r.fremain = 0.2f * r.cin;
        r.fkept = 0.2f;
    }
    if (unit % 8 == 3) r.bios = 0.01f * static_cast<float>(1 + r.cin);
}

// Units 1 to count-1 in lines of `length` ending at the exit `count`; a waste
// at the head of every line.
std::unique_ptr<EngineWorld> lines(int count, int length) {
    auto w = makeWorld();
    const int exit = count;
    w->unit(exit, 46, exit);
    int waste = 0;
    for (int head = 1; head + length - 1 < exit; head += length) {
        for (int k = 0; k < length; ++k) {
            const int n = head + k;
            unitrec& u = w->unit(n, 21, k == length - 1 ? exit : n + 1);
            u.wflow = 2;
            u.solids = 0.4f;
        }
        w->project.units[static_cast<std::size_t>(head)].waste = static_cast<std::int16_t>(++waste);
        wasterec& x = w->project.wastes[static_cast<std::size_t>(waste)];
        x.flow = 2;
        x.solids = 200;
        x.conc[1] = static_cast<float>(5 + waste);
    }
    return w;
}

// `count` units in a tree numbered in a random order: every unit ends at one
// that comes later in a shuffled order, the last at itself; a third of the
// units have a waste.
std::unique_ptr<EngineWorld> tree(int count, unsigned seed) {
    auto w = makeWorld();
    std::mt19937 random(seed);
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int n = order[i];
        const bool last = i + 1 == order.size();
        const std::size_t to = last ? i : i + 1 + random() % std::min<std::size_t>(4, order.size() - i - 1);
        unitrec& u = w->unit(n, last ? 46 : 21, order[to]);
        u.wflow = 1.5f;
        u.sludge = 0.2f;
        if (n % 3 == 0) {
            const int k = n / 3;
            u.waste = static_cast<std::int16_t>(k);
            wasterec& x = w->project.wastes[static_cast<std::size_t>(k)];
            x.flow = 1;
            x.conc[1] = static_cast<float>(k % 11);
        }
    }
    return w;
}

void prepare(EngineWorld& w, int passes) {
    w.calc.curcompound = w.project.compounds[1];
    w.calc.compoundindex = 1;
    w.project.generalSettings().systemPasses() = static_cast<std::int16_t>(passes);
    w.road.models.fill(ModelStep::opensurfacemodel, loaddrivenmodel);
}

// The same network balanced whole after every unit: the engine's balance
// behind a step of a test's own.
void balancewhole(EngineWorld& w) {
    w.road.steps.streambalance = [](Engine& e, std::int16_t& days, std::int16_t& single) {
        streambalance(e, days, single);
    };
}

bool samebytesPassbalance(const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Calculates the three worlds of one network (the balance carried, worked
// out whole, and carried with the check on): the carried balance visits fewer
// units, and its results and units are, byte for byte, the whole balance's.
void expectcarriedasthewhole(EngineWorld& carried, EngineWorld& whole, EngineWorld& checked) {
    for (EngineWorld* w : {&carried, &whole, &checked}) {
        Engine e = w->engine();
        solidsflows(e);
        EXPECT_NO_THROW(calcsystem(e, 1));
    }
    EXPECT_LT(carried.calc.balancevisits, whole.calc.balancevisits);
    for (EngineWorld* w : {&carried, &checked}) {
        for (int u = 1; u <= w->project.unitcount; ++u) {
            EXPECT_TRUE(samebytesPassbalance(w->results(u), whole.results(u))) << "results of unit " << u;
            EXPECT_TRUE(w->project.units[static_cast<std::size_t>(u)] == whole.project.units[static_cast<std::size_t>(u)])
                << "unit " << u;
        }
        EXPECT_TRUE(samebytesPassbalance(w->calc.partitionconc, whole.calc.partitionconc));
    }
}

TEST(PassBalance, LeavesEveryValueAsTheWholeBalanceAfterEveryUnit) {
    struct Case {
        const char* name;
        std::unique_ptr<EngineWorld> (*make)();
        int passes;
    };
    const Case cases[] = {
        {"lines to one exit", [] { return lines(60, 7); }, 2},
        {"random tree 1", [] { return tree(80, 1); }, 2},
        {"random tree 2", [] { return tree(120, 2); }, 1},
        {"random tree 3", [] { return tree(40, 3); }, 3},
        {"one chain", [] { return lines(30, 29); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto carried = c.make();
        auto whole = c.make();
        // And carried with every step checked against the whole balance.
        auto checked = c.make();
        prepare(*carried, c.passes);
        prepare(*whole, c.passes);
        prepare(*checked, c.passes);
        balancewhole(*whole);
        checked->road.steps.checkbalance = true;
        expectcarriedasthewhole(*carried, *whole, *checked);
    }
}

// The check finds a carried balance that is not the whole one: here a model
// that also changes the losses of a unit calculated before it, which the
// carried balance is not told of.
TEST(PassBalance, TheCheckFindsACarriedBalanceThatDiffersFromTheWhole) {
    auto w = lines(60, 7);
    prepare(*w, 1);
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        loaddrivenmodel(e, unit);
        if (unit == 10) e.calc.unitresults[7].feunit = 0.5f;
    });
    w->road.steps.checkbalance = true;
    Engine e = w->engine();
    solidsflows(e);
    try {
        calcsystem(e, 1);
        ADD_FAILURE() << "no difference found";
    } catch (const std::logic_error& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("after unit 10 differs at unit 7 "), std::string::npos) << what;
    }
}

// Lines of nineteen units to the exit `count` (lines) with four recycles in
// series in every line: its fourth, eighth, twelfth and sixteenth units are
// water diversions that take water at the unit before them back to the unit
// three before them (that unit ends at the unit after the diversion).
std::unique_ptr<EngineWorld> recycled(int count) {
    auto w = lines(count, 19);
    for (int head = 1; head + 18 < count; head += 19)
        for (int k = 3; k < 16; k += 4) {
            const int n = head + k;
            w->project.units[static_cast<std::size_t>(n - 1)].endunit = static_cast<std::int16_t>(n + 1);
            unitrec& d = w->unit(n, 47, n - 3);
            d.startunit = static_cast<std::int16_t>(n - 1);
            d.wflow = 0.2f + 0.1f * static_cast<float>(k / 4);
            d.solids = 0;
            w->results(n - 1).divslots[1] = static_cast<std::int16_t>(n);
        }
    return w;
}

// The walks of one system pass over lines of nineteen units, plain and with
// four recycles in each line: what the balance visits grows with the number
// of units (before, each unit balanced the whole network again: some 400
// visits per unit at 400 units; and each unit released every recycle of the
// plant again: some 4400 visits per unit at 100 units, 19000 at 400).
TEST(PassBalance, VisitsOfOnePassGrowLinearlyWithTheUnits) {
    struct Case {
        const char* name;
        std::unique_ptr<EngineWorld> (*make)(int);
        unsigned perunit;
    };
    const Case cases[] = {
        {"plain lines", [](int count) { return lines(count, 19); }, 20},
        // (Before, every unit's change was carried to the end of its line:
        // some count / 2 visits per unit.)
        {"one line", [](int count) { return lines(count, count - 1); }, 20},
        {"four recycles in each line", recycled, 1500},
    };
    for (const Case& c : cases)
        for (int count : {100, 200, 400}) {
            auto w = c.make(count);
            prepare(*w, 1);
            Engine e = w->engine();
            solidsflows(e);
            calcsystem(e, 1);
            EXPECT_LE(w->calc.balancevisits, c.perunit * static_cast<unsigned>(count)) << c.name << ", " << count << " units";
            EXPECT_GT(w->results(count).cin, 0) << c.name << ", " << count << " units";
        }
}

// A random tree (tree) with flow diversions, vent links and gas units:
// `count` units of which every tenth is a water diversion taking a share of
// the water at a random unit to a random unit (upstream at times, a
// recycle), every twelfth a vent link from a random unit to a gas unit or to
// the air, and every fifteenth a gas unit.
std::unique_ptr<EngineWorld> branched(int count, unsigned seed) {
    auto w = tree(count, seed);
    std::mt19937 random(seed * 7 + 1);
    auto any = [&] { return static_cast<int>(1 + random() % static_cast<unsigned>(count)); };
    std::vector<int> plain;
    for (int n = 1; n <= count; ++n)
        if (w->project.units[static_cast<std::size_t>(n)].type == 21) plain.push_back(n);
    auto pick = [&] { return plain[random() % plain.size()]; };
    // A unit that becomes a diversion or a link passes on no water: the
    // units that ended at it end where it ended.
    auto bypass = [&](int n) {
        const std::int16_t end = w->project.units[static_cast<std::size_t>(n)].endunit;
        for (int k = 1; k <= count; ++k)
            if (k != n && w->project.units[static_cast<std::size_t>(k)].endunit == n)
                w->project.units[static_cast<std::size_t>(k)].endunit = end;
    };
    std::vector<int> gasunits;
    for (int n = 15; n < count; n += 15) {
        unitrec& g = w->project.units[static_cast<std::size_t>(n)];
        if (g.type != 21) continue;
        g.type = 20;
        gasunits.push_back(n);
    }
    for (int n = 10; n < count; n += 10) {
        unitrec& d = w->project.units[static_cast<std::size_t>(n)];
        if (d.type != 21) continue;
        const int from = pick();
        if (from == n || w->results(from).divslots[1] != 0) continue;
        bypass(n);
        d.type = 47;
        d.startunit = static_cast<std::int16_t>(from);
        d.wflow = 0.2f + 0.1f * static_cast<float>(random() % 5);
        w->results(from).divslots[1] = static_cast<std::int16_t>(n);
        int to = any();
        while (w->project.units[static_cast<std::size_t>(to)].type == 47 || to == n) to = any();
        d.endunit = static_cast<std::int16_t>(to);
    }
    for (int n = 12; n < count; n += 12) {
        unitrec& l = w->project.units[static_cast<std::size_t>(n)];
        if (l.type != 21) continue;
        bypass(n);
        l.type = 16;
        l.startunit = static_cast<std::int16_t>(pick());
        l.endunit = static_cast<std::int16_t>(gasunits.empty() || random() % 3 == 0 ? n : gasunits[random() % gasunits.size()]);
        l.oil = 0.05f;
        l.wflow = 0.1f;
    }
    return w;
}

// What a unit's model hands its vent links (their temperature, which the
// partition reads) and a gas unit's own load and losses.
void handinglinks(EngineWorld& w) {
    w.road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        loaddrivenmodel(e, unit);
        const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        for (int l = 1; l <= e.project.unitcount; ++l) {
            unitrec& link = e.project.units[static_cast<std::size_t>(l)];
            if (link.type == 16 && link.startunit == unit) link.temp = 15 + 100 * r.cin;
        }
    });
    w.road.models.fill(ModelStep::gasunitmodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        r.unittrans = 0.001f * static_cast<float>(unit % 4 + 1);
        r.cvent = 0.0005f;
        double fe = 0.5;
        storeunitresults(e.project, e.calc, unit, fe, 0, 0, 0, 0, 0, 0);
    });
}

// Networks with flow diversions (recycles among them), vent links and gas
// units: the balance carried on from unit to unit leaves every value, bit for
// bit, as the whole balance after every unit, and visits fewer units.
TEST(PassBalance, NetworksWithDiversionsAndVentLinksAreCarriedAsTheWhole) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int count = 40 + 20 * static_cast<int>(seed);
        auto carried = branched(count, seed);
        auto whole = branched(count, seed);
        auto checked = branched(count, seed);
        for (EngineWorld* w : {carried.get(), whole.get(), checked.get()}) {
            prepare(*w, 2);
            handinglinks(*w);
        }
        balancewhole(*whole);
        checked->road.steps.checkbalance = true;
        {
            Engine e = carried->engine();
            ASSERT_TRUE(PassBalance(e).carriesunits());
        }
        expectcarriedasthewhole(*carried, *whole, *checked);
    }
}

// Many recycles, one of them (the first line's first) returning all that
// its diversion takes: its units lose nothing, and the unit it takes from
// has no water of its own and no solids. That recycle has no steady state,
// and the routing passes go on releasing what goes round.
std::unique_ptr<EngineWorld> recycledreturningall() {
    auto w = recycled(80);
    for (int n : {1, 2, 3}) w->project.units[static_cast<std::size_t>(n)].solids = 0;
    w->project.units[3].wflow = 0;
    return w;
}
void losingnothingatthefirstrecycle(EngineWorld& w) {
    w.road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        if (unit > 3) return loaddrivenmodel(e, unit);
        double fe = 0;
        storeunitresults(e.project, e.calc, unit, fe, 0, 0, 10, 2, 0, 0);
    });
}

// Plants of many recycles, among them one without a steady state: the
// balance carried on from unit to unit releases again only the recycles a
// unit's change reaches, and leaves every value, bit for bit, as the whole
// balance after every unit.
TEST(PassBalance, ManyRecyclesAreCarriedAsTheWhole) {
    for (bool returnsall : {false, true}) {
        SCOPED_TRACE(returnsall ? "one recycle returns all it takes" : "recycles in series");
        const auto make = [&] { return returnsall ? recycledreturningall() : recycled(100); };
        auto carried = make();
        auto whole = make();
        auto checked = make();
        for (EngineWorld* w : {carried.get(), whole.get(), checked.get()}) {
            prepare(*w, 2);
            if (returnsall) losingnothingatthefirstrecycle(*w);
        }
        balancewhole(*whole);
        checked->road.steps.checkbalance = true;
        {
            Engine e = carried->engine();
            ASSERT_TRUE(PassBalance(e).carriesunits());
        }
        expectcarriedasthewhole(*carried, *whole, *checked);
    }
}

// Networks the balance is still worked out whole for after every unit: a
// diversion that takes from two units, and end units that loop back.
TEST(PassBalance, NetworksThatCannotBeCarriedAreBalancedWhole) {
    auto plain = lines(40, 13);
    prepare(*plain, 1);
    Engine p = plain->engine();
    EXPECT_TRUE(PassBalance(p).carriesunits());
    auto w = lines(40, 13);
    w->unit(39, 47, 14).startunit = 5;
    w->results(5).divslots[1] = 39;
    prepare(*w, 1);
    Engine e = w->engine();
    EXPECT_TRUE(PassBalance(e).carriesunits());
    w->results(6).divslots[2] = 39;
    EXPECT_FALSE(PassBalance(e).carriesunits());
    // End units that loop back.
    plain->project.units[20].endunit = 16;
    EXPECT_FALSE(PassBalance(p).carriesunits());
}

} // namespace
} // namespace tarven::testing
