// The set-up of the collection air-flow network: vent classes, seals, the
// flows the set-up imposes, the feeder lists, the walks along the line, and
// a network that does not depend on how its units are numbered. Expected
// numbers come from airflow_reference.py beside this file.
#include "collection/ventnetwork.h"

#include "engine/enginefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace tarven;
using tarven::testing::EngineWorld;

namespace {

class VentNetwork : public ::testing::Test {
protected:
    VentNetwork() { fresh(); }

    // A new project with outside air at 20 C and 50 %, f 0.018.
    void fresh() {
        w = tarven::testing::makeWorld();
        auto g = w->project.generalSettings();
        g.airTemperature() = 20;
        g.relativeHumidity() = 50;
        g.ventFrictionFactor() = 0.018f;
    }

    // A collection unit with a headspace, at 25 C.
    unitrec& add(int n, int type, int end, float cmarea = 0) {
        unitrec& u = w->unit(n, type, end);
        u.cmarea = cmarea;
        u.csecth = 100;
        u.temp = 25;
        return u;
    }
    // A vent link from `start` to `end`, with an opening: a link without one
    // closes as a dead end, since no unit ends at a link.
    unitrec& link(int n, int start, int end) {
        unitrec& u = add(n, 16, end, 1);
        u.startunit = static_cast<std::int16_t>(start);
        return u;
    }
    // A new project: unit 1, an exit with a small opening, and units 2 to
    // `last` sealed at both ends without opening, each ending at the one
    // before.
    void sealedchain(int last) {
        fresh();
        add(1, 3, 1, 50);
        for (int i = 2; i <= last; ++i) {
            unitrec& u = add(i, 3, i - 1, 0.005f);
            u.openi = 1;
            u.openo = 1;
        }
    }
    void setup() {
        Engine e = w->engine();
        ventnetwork(e);
    }
    unitrec& unit(int n) { return w->project.units[static_cast<std::size_t>(n)]; }
    ventrec& node(int n) { return w->calc.ventrec[static_cast<std::size_t>(n)]; }
    int ventclass(int n) { return w->results(n).ventclass; }
    void mode(int m) { w->project.generalSettings().venttargetmode() = static_cast<std::int16_t>(m); }

    std::unique_ptr<EngineWorld> w;
};

TEST_F(VentNetwork, VentClassesByOpeningAndSeals) {
    // Unit 1 is the case; unit 2 an exit manhole below it; unit 3, when the
    // case is fed, a hub above it.
    struct Case {
        const char* what;
        int type;
        float cmarea;
        std::int16_t open, openo;
        bool fed;
        int expected;
    };
    const std::vector<Case> cases = {
        {"open U drain, whatever its opening", 1, 0, 0, 0, true, 6},
        {"opening above 9900", 3, 9900.5f, 0, 0, true, 5},
        {"opening of exactly 9900", 3, 9900, 0, 0, true, 4},
        {"open surface without opening", 7, 0, 1, 0, true, 5},
        {"opening above 200", 3, 200.5f, 0, 0, true, 4},
        {"opening of exactly 200", 3, 200, 0, 0, true, 3},
        {"opening above 0.01", 3, 0.011f, 0, 0, true, 3},
        {"opening of exactly 0.01, fed, exit open", 3, 0.01f, 0, 0, true, 2},
        {"opening of exactly 0.01, nothing feeds it", 3, 0.01f, 0, 0, false, 1},
        {"no opening, exit sealed, nothing feeds it", 3, 0.005f, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        fresh();
        unitrec& u = add(1, c.type, 2, c.cmarea);
        u.open = c.open;
        u.openo = c.openo;
        add(2, 5, 2, 50);
        if (c.fed) add(3, 3, 1, 50);
        setup();
        EXPECT_EQ(ventclass(1), c.expected) << c.what;
    }
}

TEST_F(VentNetwork, OneUnitsStackPressureAndConductances) {
    unitrec& u = add(1, 3, 1, 100);
    u.cmr = 10;
    u.cmdrop = 100;
    u.rad = 10;
    u.fra = 0.25f; // water 5 cm deep
    u.leng = 1000;
    setup();
    const ventrec& v = node(1);
    EXPECT_NEAR(v.ventarea, 314.1592, 1e-3);
    EXPECT_NEAR(v.Kup, 510.7631775, 1e-3); // Ko 3.9478, Kv 2.36
    EXPECT_NEAR(v.stackvent, 0.002977686914, 1e-8);
    EXPECT_NEAR(v.kline, 514.4907343, 0.01);

    // A weir has no vent area; an opening of 0.7 A or more no orifice loss;
    // without a vent radius no vent conductance.
    fresh();
    unitrec& weir = add(1, 13, 1, 300);
    weir.cmr = 10;
    weir.cmdrop = 100;
    unitrec& bare = add(2, 3, 2, 100);
    bare.cmdrop = 100;
    setup();
    EXPECT_EQ(node(1).ventarea, 0.0f);
    // Kv alone: sqrt((2 g / rho_s) / 2.36) at 25 C, the opening 300 > 0.7 x 314.
    EXPECT_NEAR(node(1).Kup, 510.7631775 * std::sqrt((3.947840118 + 2.36) / 2.36), 1e-3);
    EXPECT_EQ(node(2).Kup, 0.0f);
    EXPECT_EQ(node(2).kline, 0.0f); // no pipe radius, no headspace radius
}

TEST_F(VentNetwork, ImposedFlowsByRuleAndDesignMode) {
    struct Case {
        const char* what;
        int mode;
        int type;
        float cmarea;
        float twastef; // waste inflow, L/s
        float rsv4;    // design ventilation, ft/min
        std::int16_t ventfix;
        float vent, targetflow;
        std::int16_t vflag;
    };
    const std::vector<Case> cases = {
        {"opening above 10 with 0.2 L/s", 0, 3, 50, 0.2f, 0, 1, 200, 200, 1},
        {"opening of 10 with 0.2 L/s", 0, 3, 10, 0.2f, 0, 0, 0, 0, 0},
        {"0.1 L/s does not impose", 0, 3, 50, 0.1f, 0, 0, 0, 0, 0},
        {"design velocity first in mode 1", 1, 3, 50, 0.2f, 10, 1, 254, 0, 1},
        {"design velocity idle outside mode 1", 0, 3, 50, 0, 10, 0, 0, 0, 0},
        {"unit 1 in mode 2 is free", 2, 3, 50, 0, 10, 0, 0, 0, 0},
        {"unit 1 in mode 2, covered hub without opening", 2, 4, 0, 0, 10, 2, 0, 0, 0},
        {"unit 1 in mode 2, J trap", 2, 11, 50, 0, 10, 2, 0, 0, 0},
        {"unit 1 in mode 2 with waste inflow", 2, 3, 50, 0.2f, 10, 1, 200, 200, 1},
        {"unit 1 in mode 2 without opening", 2, 3, 0, 0, 10, 2, 0, 0, 0},
        {"lift station without opening", 0, 15, 0, 0, 0, 2, 0, 0, 1},
        {"lift station with an opening", 0, 15, 50, 0, 0, 1, 2000, 2000, 1},
        {"sealed headspace unit without opening", 0, 12, 0, 0, 0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fresh();
        mode(c.mode);
        unitrec& u = add(1, c.type, 2, c.cmarea);
        u.twastef = c.twastef;
        u.rsv4 = c.rsv4;
        u.wflow = 2; // L/s: a lift station pumps 2000 cm3/s of air
        add(2, 5, 2, 50);
        add(3, 3, 1, 50); // an open feeder: unit 1 is no line head
        setup();
        EXPECT_EQ(node(1).ventfix, c.ventfix) << c.what;
        EXPECT_NEAR(unit(1).vent, c.vent, 1e-3) << c.what;
        EXPECT_NEAR(node(1).targetflow, c.targetflow, 1e-3) << c.what;
        EXPECT_EQ(unit(1).vflag, c.vflag) << c.what;
    }

    // Mode 2 imposes the design ventilation on every other collection unit.
    fresh();
    mode(2);
    add(1, 3, 2, 50);
    add(2, 5, 2, 50).rsv4 = 10;
    setup();
    EXPECT_EQ(node(2).ventfix, 1);
    EXPECT_NEAR(unit(2).vent, 254, 1e-3);
}

TEST_F(VentNetwork, PressureConduitIsSealedInItsRecord) {
    add(1, 3, 2, 50);
    add(2, 14, 3, 0);
    add(3, 5, 3, 50);
    setup();
    EXPECT_EQ(unit(2).openi, 1);
    EXPECT_EQ(unit(2).openo, 1);
    EXPECT_EQ(node(2).sealin, 1);
    EXPECT_EQ(node(2).sealout, 1);
    EXPECT_EQ(node(2).ventfix, 2);
    EXPECT_EQ(node(2).linestate, 1);
    EXPECT_EQ(node(2).hubfix, 1);
    // The hub above it finds the conduit's entrance sealed.
    EXPECT_EQ(node(1).sealout, 1);
}

TEST_F(VentNetwork, DeadEndsCloseDownTheLine) {
    // 1 -> 2 -> 3 -> 4 (exit), none with an opening: 1 has no feeder and
    // closes; each following unit has only closed feeders. Unit 5, with an
    // opening, feeds 6, which stays open.
    for (int i = 1; i <= 3; ++i) add(i, 5, i + 1);
    add(4, 5, 4);
    add(5, 3, 6, 50);
    add(6, 5, 6);
    setup();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(node(i).linestate, 1) << i;
        EXPECT_EQ(node(i).sealout, 1) << i;
    }
    EXPECT_EQ(node(6).linestate, 0);
}

TEST_F(VentNetwork, LineHeadWithImposedFlowCarriesIt) {
    add(1, 3, 2, 50).twastef = 0.2f; // 200 cm3/s imposed, nothing feeds it
    add(2, 5, 2, 50).twastef = 0.2f; // imposed too, but with an open feeder
    unitrec& sealed = add(3, 3, 4, 50); // the same as 1, but its entrance sealed
    sealed.twastef = 0.2f;
    sealed.openi = 1;
    add(4, 5, 4, 50);
    setup();
    EXPECT_EQ(node(1).headfix, 1);
    EXPECT_EQ(node(1).hubfix, 2);
    EXPECT_NEAR(node(1).airflow, 200, 1e-3);
    EXPECT_NEAR(unit(1).uvent, 200, 1e-3);
    EXPECT_EQ(node(3).headfix, 1);
    EXPECT_EQ(unit(3).vent, 0.0f);
    EXPECT_EQ(unit(3).uvent, 0.0f);
    EXPECT_EQ(node(3).airflow, 0.0f);
    EXPECT_EQ(node(2).ventfix, 1);
    EXPECT_EQ(node(2).headfix, 0);
    EXPECT_EQ(node(2).hubfix, 0);
}

TEST_F(VentNetwork, LinkPassRegistersFeeders) {
    add(1, 3, 2, 50);
    add(2, 5, 3, 50);
    add(3, 5, 3, 50);
    link(4, 1, 3); // with 3, and with 2 (the end of its start unit 1)
    link(5, 4, 2); // starts at a link: with 2 only
    link(6, 3, 2); // starts at an exit: with 2 only
    link(7, 8, 2); // starts at a unit without end unit: with 2 only
    add(8, 3, 0, 50);
    link(9, 1, 3); // a second link from unit 1
    setup();
    auto feeders = [&](int t) { return std::vector<int>(node(t).N.begin(), node(t).N.end()); };
    EXPECT_EQ(feeders(2), (std::vector<int>{1, 4, 5, 6, 7, 9}));
    EXPECT_EQ(feeders(3), (std::vector<int>{2, 4, 9, 0, 0, 0}));
    for (int l : {4, 5, 6, 7, 9}) EXPECT_EQ(unit(l).vflag, 2) << l;
    EXPECT_EQ(w->results(1).linkno, 4); // the lowest-numbered link from unit 1
    EXPECT_EQ(w->results(4).linkno, 5);
    EXPECT_EQ(w->results(3).linkno, 6);
    EXPECT_EQ(w->results(8).linkno, 7);
    EXPECT_TRUE(w->headless.messages.shown.empty());

    // Without a headspace or opening a link is sealed, yet it still brings
    // its gas to its end, once (its start's end unit is the same).
    fresh();
    add(1, 3, 2, 50);
    add(2, 5, 2, 50);
    link(3, 1, 2).csecth = 0;
    setup();
    EXPECT_EQ(node(3).sealout, 1);
    EXPECT_EQ(feeders(2), (std::vector<int>{1, 3, 0, 0, 0, 0}));
}

TEST_F(VentNetwork, SeventhFeederIsReportedAndLeftOut) {
    for (int i = 1; i <= 7; ++i) add(i, 3, 8, 50);
    add(8, 5, 8, 50);
    setup();
    setup(); // told once in a run
    EXPECT_EQ(std::vector<int>(node(8).N.begin(), node(8).N.end()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("unit 7 feeds unit 8"), std::string::npos) << shown[0].text;

    // In a batch mode the same becomes a line of the error file.
    std::vector<std::string> lines;
    w->batchlog = [&](const std::string& l) { lines.push_back(l); };
    w->calc.reported.clear();
    setup();
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("unit 7"), std::string::npos);
}

TEST_F(VentNetwork, WalkDown) {
    // 1 (class 3) -> 2 (no opening) -> 3 (class 4) -> 4 (open surface) -> 5 exit.
    add(1, 3, 2, 50);
    add(2, 3, 3, 0.005f);
    add(3, 3, 4, 300);
    add(4, 7, 5, 0).open = 1;
    add(5, 5, 5, 0.005f);
    unitrec& sealed = add(6, 3, 3, 50);
    sealed.openo = 1;
    setup();
    std::int16_t count = -1, found = -1;
    ventpathdown(w->project, w->calc, 1, count, found);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(found, 1);
    // The exit itself is never examined.
    ventpathdown(w->project, w->calc, 4, count, found);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(found, 0);
    // A sealed exit does not move.
    ventpathdown(w->project, w->calc, 6, count, found);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(found, 0);
}

TEST_F(VentNetwork, WalkDownStopsAfterFifteenSteps) {
    // Units 1 to k without opening, then a class-5 unit and the exit: the
    // class-5 unit is seen at step k - 1.
    for (int k : {16, 17}) {
        fresh();
        for (int i = 1; i <= k; ++i) add(i, 3, i + 1, 0.005f);
        add(k + 1, 3, k + 2, 10000);
        add(k + 2, 5, k + 2, 50);
        setup();
        std::int16_t count = -1, found = -1;
        ventpathdown(w->project, w->calc, 1, count, found);
        EXPECT_EQ(found, k == 16 ? 1 : 0) << k;
        EXPECT_EQ(count, 0) << k;
    }
}

TEST_F(VentNetwork, WalkUp) {
    const auto walkup = [&](int u) {
        std::int16_t found = -1;
        ventpathup(w->project, w->calc, UnitFeeders(w->project, w->project.unitcount), u, found);
        return found;
    };
    // Unit 1 is reached by 2, whose exit is open: the walk ends there.
    add(1, 3, 1, 50);
    add(2, 3, 1, 50);
    add(3, 1, 2, 0).openo = 1;
    setup();
    EXPECT_EQ(walkup(1), 0);

    // A chain of units sealed at both ends up from unit 1 finds the sealed
    // open U drain at its head within 15 steps, not beyond.
    for (const int steps : {1, 4, 15, 16}) {
        sealedchain(steps);
        add(steps + 1, 1, steps, 0).openo = 1;
        setup();
        EXPECT_EQ(walkup(1), steps <= 15 ? 1 : 0) << steps;
    }

    // Two lines reach unit 1, a dead one and the chain up to the drain: the
    // drain is found whichever line is numbered first.
    for (const bool deadfirst : {true, false}) {
        fresh();
        add(1, 3, 1, 50);
        const int dead = deadfirst ? 2 : 5, chain = deadfirst ? 3 : 2;
        unitrec& d = add(dead, 3, 1, 0.005f);
        d.openi = 1;
        d.openo = 1;
        unitrec& c = add(chain, 3, 1, 0.005f);
        c.openi = 1;
        c.openo = 1;
        add(deadfirst ? 5 : 3, 1, chain, 0).openo = 1;
        setup();
        EXPECT_EQ(walkup(1), 1) << deadfirst;
    }
}

// A network described by labels, numbered by a permutation, so that the
// same network can be set up under two numberings.
struct Labelled {
    int type;
    int end;  // label, 0 = none
    float cmarea;
    std::int16_t openi = 0;
    int start = 0; // label
    bool gaswaste = false;
};

struct NodeState {
    std::int16_t sealin, sealout, linestate, ventfix, headfix, hubfix, vflag;
    int ventclass;
    float vent, targetflow, openup, opendown;
    std::vector<int> feeders; // labels, sorted
    bool operator==(const NodeState&) const = default;
};

// The start unit a sheet draws for a collection unit: none (the unattended
// imports), or the highest- or lowest-numbered of the units that end at it.
enum class Drawn { none, highest, lowest };

std::map<int, NodeState> setupbylabel(const std::map<int, Labelled>& net, const std::vector<int>& numbering, int runs,
                                      Drawn drawn = Drawn::none) {
    auto w = tarven::testing::makeWorld();
    auto g = w->project.generalSettings();
    g.airTemperature() = 20;
    g.relativeHumidity() = 50;
    auto number = [&](int label) { return label == 0 ? 0 : numbering[static_cast<std::size_t>(label)]; };
    std::map<int, int> labelof;
    w->project.wastes[1].flow = 0.5f;
    w->project.wastes[1].code = "GAS";
    w->project.wastes[1].temp = 30;
    for (const auto& [label, l] : net) {
        unitrec& u = w->unit(number(label), l.type, number(l.end));
        u.cmarea = l.cmarea;
        u.csecth = 100;
        u.temp = 25;
        u.openi = l.openi;
        u.startunit = static_cast<std::int16_t>(number(l.start));
        if (l.gaswaste) u.waste = 1;
        labelof[number(label)] = label;
    }
    if (drawn != Drawn::none)
        for (const auto& [label, l] : net) {
            unitrec& u = w->project.units[static_cast<std::size_t>(number(label))];
            if (u.type >= 16) continue;
            for (const auto& [other, o] : net) {
                const int j = number(other);
                if (o.end != label || other == label) continue;
                if (u.startunit == 0 || (drawn == Drawn::highest ? j > u.startunit : j < u.startunit))
                    u.startunit = static_cast<std::int16_t>(j);
            }
        }
    for (int r = 0; r < runs; ++r) {
        Engine e = w->engine();
        ventnetwork(e);
    }
    std::map<int, NodeState> out;
    for (const auto& [label, l] : net) {
        const int n = number(label);
        const ventrec& v = w->calc.ventrec[static_cast<std::size_t>(n)];
        const unitrec& u = w->project.units[static_cast<std::size_t>(n)];
        NodeState s{v.sealin, v.sealout, v.linestate, v.ventfix, v.headfix, v.hubfix, u.vflag,
                    w->results(n).ventclass, u.vent, v.targetflow, v.openup, v.opendown, {}};
        for (std::int16_t j : v.N)
            if (j > 0) s.feeders.push_back(labelof[j]);
        std::sort(s.feeders.begin(), s.feeders.end());
        out[label] = s;
    }
    return out;
}

TEST(VentNetworkNumbering, SameNetworkUnderAnyNumberingAndEverySetup) {
    // 1 hub with opening -> 2 drain without opening, entrance sealed -> 3 exit.
    // 4 open U drain -> 5 covered trench -> 3. 6 hub with a gas stream; 7 a
    // vent link from 6 to 3. 8 hub -> 2.
    const std::map<int, Labelled> net = {
        {1, {3, 2, 50}},
        {2, {3, 3, 0, 1}},
        {3, {5, 3, 50}},
        {4, {1, 5, 0}},
        {5, {2, 3, 0}},
        {6, {3, 3, 50, 0, 0, true}},
        {7, {16, 3, 0, 0, 6}},
        {8, {3, 2, 50}},
    };
    const std::vector<int> forward = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<int> backward = {0, 8, 7, 6, 5, 4, 3, 2, 1};
    const auto first = setupbylabel(net, forward, 1);
    EXPECT_EQ(first.at(1).sealout, 1); // the drain's entrance is sealed
    EXPECT_EQ(first.at(5).openup, 1.0f); // fed by an open U drain
    EXPECT_EQ(first.at(7).ventfix, 4);  // fed by a gas stream
    EXPECT_EQ(first.at(3).feeders, (std::vector<int>{5, 6, 7})); // the link brings its gas
    EXPECT_EQ(setupbylabel(net, forward, 2), first);
    EXPECT_EQ(setupbylabel(net, backward, 1), first);
    EXPECT_EQ(setupbylabel(net, backward, 2), first);
}

// Where several units end at one, the network reads its open sides from all
// of them, whichever one a sheet drew as the unit's start (or none, as the
// unattended imports leave it) and however the units are numbered: manhole
// 3 is reached by open U drain 1 and manhole 2, and is open upstream; the
// covered trench 4 ends at open U drain 6 and is open downstream; the exit
// 5, reached by 3 and by the drain 6, is open upstream. Before, each of
// those followed the start unit alone: open where the drawn start was the
// drain or the trench, closed where it was the manhole or none.
TEST(VentNetworkNumbering, TheStartUnitsASheetDrewChangeNothing) {
    const std::map<int, Labelled> net = {
        {1, {1, 3, 0}}, {2, {5, 3, 50}}, {3, {5, 5, 50}}, {4, {2, 6, 0}}, {5, {5, 5, 50}}, {6, {1, 5, 0}},
    };
    const std::vector<int> forward = {0, 1, 2, 3, 4, 5, 6};
    const std::vector<int> backward = {0, 6, 5, 4, 3, 2, 1};
    const auto first = setupbylabel(net, forward, 1);
    EXPECT_EQ(first.at(3).openup, 1.0f);
    EXPECT_EQ(first.at(4).opendown, 1.0f);
    EXPECT_EQ(first.at(5).openup, 1.0f);
    for (const auto& numbering : {forward, backward})
        for (const Drawn drawn : {Drawn::none, Drawn::highest, Drawn::lowest})
            EXPECT_EQ(setupbylabel(net, numbering, 1, drawn), first)
                << (numbering == forward ? "forward" : "backward") << ", drawn " << static_cast<int>(drawn);
}

// A line of six manholes without openings, its head fed by nothing, closes
// from the head down to its exit, numbered along the flow or against it.
TEST(VentNetworkNumbering, ADeadLineClosesDownToItsExitUnderAnyNumbering) {
    std::map<int, Labelled> net;
    for (int k = 1; k <= 6; ++k) net[k] = {5, k < 6 ? k + 1 : 6, 0, 0, k - 1};
    const std::vector<int> forward = {0, 1, 2, 3, 4, 5, 6};
    const std::vector<int> backward = {0, 6, 5, 4, 3, 2, 1};
    const auto first = setupbylabel(net, forward, 1);
    for (const auto& [label, state] : first) {
        EXPECT_EQ(state.linestate, 1) << label;
        EXPECT_EQ(state.sealout, 1) << label;
    }
    EXPECT_EQ(setupbylabel(net, backward, 1), first);
}

} // namespace

TEST(VentRecords, ANewProjectClearsTheNodes) {
    auto w = tarven::testing::makeWorld();
    ventrec& blank = w->calc.ventrec[0];
    blank.sealin = 1; // whatever the blank record holds is copied ...
    blank.airflow = 5; // ... but for the line flow, line pressure and node state
    blank.pline = 2;
    blank.ventfix = 1;
    ventrec& last = w->calc.ventrec[401];
    last.N[0] = 3;
    last.residual = 7;
    w->calc.clearproject();
    ventrec expected{};
    expected.sealin = 1;
    for (int n : {1, 200, 401}) EXPECT_EQ(w->calc.ventrec[static_cast<std::size_t>(n)], expected) << n;
}
