// The air-flow network on small sewers of its own: what enters the
// headspaces leaves them, the numbering of the units does not matter, the
// gas of vent links arrives once, calm air and missing vents still let air
// through, every network converges and one that cannot is reported. Air
// flows in cm3/s, pressures in g/cm2.
#include "collection/airflow.h"

#include "collection/ventnetwork.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "sewerunits.h"
#include "transfer/hydraulics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::EngineWorld;

namespace {

// A wind of 200 cm/s.
struct Sewer : tarven::testing::SewerNetwork {
    unitrec& add(int n, int type, int end, float cmarea = 50, float cmdrop = 50) {
        return tarven::testing::sewerunit(*w, n, type, end, cmarea, cmdrop);
    }
    // An open U drain: a channel 30 cm wide and 50 cm high, half full.
    unitrec& udrain(int n, int end) {
        unitrec& u = add(n, 1, end, 0);
        u.rad = 0.3f;
        u.rsv1 = 0.5f;
        u.fra = 0.5f;
        u.csecth = 750;
        return u;
    }
    unitrec& link(int n, int start, int end, float cmr) {
        unitrec& u = w->unit(n, 16, end);
        u.startunit = static_cast<std::int16_t>(start);
        u.cmr = cmr;
        return u;
    }
    // A gas stream of 500 cm3/s at 25 C entering unit n.
    void gasstream(int n) {
        unit(n).waste = 1;
        wasterec& stream = w->project.wastes[1];
        stream.code = "GAS";
        stream.flow = 0.5f;
        stream.temp = 25;
    }
    // The step "vent flow" after the links' duct flows.
    void flowwithducts() {
        Engine e = w->engine();
        calcductflow(e);
        flow();
    }
    double residuals() {
        double R = 0;
        for (int i = 1; i <= w->project.unitcount; ++i) R += node(i).residual;
        return R;
    }
};

// Hub 1 (a tall vent) -> manhole 2 -> exit conduit 3, with a vent link 4
// drawing 100 cm3/s from the hub to the exit.
void linkedline(Sewer& s) {
    s.add(1, 3, 2, 50, 300);
    s.add(2, 5, 3, 100);
    s.add(3, 5, 3, 20);
    s.link(4, 1, 3, 100);
}

// Calm air leaves an open exit open: its downstream end is at the smallest
// set pressure, not unset, and air passes along its line.
TEST(AirFlowNetwork, CalmAirKeepsTheExitOpen) {
    Sewer s;
    s.w->project.generalSettings().windSpeed() = 0;
    linkedline(s);
    s.flow();
    EXPECT_GT(s.node(3).pdown, 0.0f);
    EXPECT_NE(s.node(3).airflow, 0.0f);
    EXPECT_LT(s.residuals(), 1.0);
}

// A line whose exit is sealed carries no air: trench 1 at the head of its
// line, whose waste drop would draw 1000 cm3/s in at its opening, ends at
// unit 2, whose headspace is full of water. None of that air goes down the
// trench's line into unit 2. Open, the trench lets the drop's air out where
// it came in. Covered, the drop's air would have no way at all: none is
// drawn in, and the network balances with no air at the trench.
TEST(AirFlowNetwork, ALineHeadWithASealedExitSendsNoAirDown) {
    for (const std::int16_t open : {0, 1}) {
        SCOPED_TRACE(open);
        Sewer s;
        unitrec& trench = s.add(1, 2, 2);
        trench.open = open;
        trench.waste = 1;
        s.w->project.wastes[1].flow = 1;
        s.add(2, 5, 3).csecth = 0;
        s.add(3, 5, 3, 20);
        s.flow();
        EXPECT_EQ(s.unit(1).uvent, 0.0f);
        EXPECT_EQ(s.node(1).airflow, 0.0f);
        EXPECT_EQ(s.w->calc.faultunit, 0);
        EXPECT_TRUE(s.w->calc.unsettledair.empty()) << s.w->calc.unsettledair;
        ASSERT_EQ(s.node(1).sealout, 1);
        EXPECT_FLOAT_EQ(s.unit(1).vent, open == 1 ? 1000.0f : 0.0f);
        EXPECT_EQ(s.node(1).noairway, open == 1 ? 0 : 1);
        EXPECT_LT(s.residuals(), 1.0);
    }
}

// What the openings take in leaves at the exit: the link's 100 cm3/s is
// drawn from the line once and delivered at the exit once.
TEST(AirFlowNetwork, TheAirThatEntersLeaves) {
    Sewer s;
    linkedline(s);
    s.flow();
    ASSERT_LT(s.residuals(), 1.0);
    EXPECT_EQ(s.node(2).linkflow, 100.0f);
    const double vents = s.node(1).targetflow + s.node(2).targetflow + s.node(3).targetflow;
    EXPECT_NEAR(s.node(3).airflow, vents, 1.0);
}

// A link that carries a gas stream draws nothing from the sewer, and a link
// without opening or headspace still brings its gas to its end.
TEST(AirFlowNetwork, GasOfALinkIsNotDrawnFromTheSewer) {
    Sewer s;
    linkedline(s);
    s.unit(4).csecth = 0;
    s.unit(1).waste = 1;
    wasterec& stream = s.w->project.wastes[1];
    stream.code = "GAS";
    stream.flow = 0.5f; // 500 cm3/s
    stream.temp = 25;
    s.flow();
    EXPECT_EQ(s.node(2).linkflow, 0.0f);
    const auto& N = s.node(3).N;
    EXPECT_NE(std::find(N.begin(), N.end(), 4), N.end());
    ASSERT_LT(s.residuals(), 1.0);
    const double vents = s.node(1).targetflow + s.node(2).targetflow + s.node(3).targetflow;
    EXPECT_NEAR(s.node(3).airflow, vents + s.unit(4).uvent, 1.0);
}

// A vent link of 100 cm3/s that starts at a manhole whose line is closed
// below it: the unit its line ends at has no headspace, so the manhole's
// exit is sealed. The link draws its air from the manhole's headspace, where
// the network lets air in; where nothing lets any in, the run stops naming
// the manhole. All units at 25 C, so flows add as they are; a vent flow
// above 0 comes in.
// - Round: unit 1 -> manhole 2 -> manhole 3 -> unit 4 (no headspace), none
//   with an opening; link 5 from manhole 3 back to manhole 2. The air goes
//   round: manhole 2's line carries the 100 cm3/s to manhole 3, whose line
//   gives them to the link.
// - The same with an opening of 20 cm2 at manhole 3 and a gas stream of
//   500 cm3/s into it, which feeds the link: the link carries the stream and
//   draws nothing; manhole 2's line brings the stream to manhole 3, whose
//   opening lets it out.
// - Head: manhole 1, nothing above it, its line ending at unit 2 (no
//   headspace); link 4 to unit 3, an exit with a line of its own. With an
//   opening of 20 cm2 the manhole takes the link's 100 cm3/s in there;
//   without one they have no way in.
TEST(AirFlowNetwork, ALinkFromAHeadspaceClosedBelowDrawsWhereAirGetsIn) {
    struct Case {
        const char* what;
        bool round;         // the round layout (else the head)
        float opening;      // cm2 at the manhole
        bool stream;        // a gas stream of 500 cm3/s feeds the link
        float line, vent;   // the manhole's line and vent flows, cm3/s
        float roundline;    // manhole 2's line flow (round layout), cm3/s
        bool stops;         // the run stops at the manhole
    };
    const Case cases[] = {
        {"air going round", true, 0, false, 100, 0, 100, false},
        {"a gas stream", true, 20, true, 0, -500, 500, false},
        {"an opening lets it in", false, 20, false, 100, 100, 0, false},
        {"no way in", false, 0, false, 100, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sewer s;
        const int manhole = c.round ? 3 : 1;
        if (c.round) {
            s.add(1, 5, 2, 0);
            s.add(2, 5, 3, 0);
            s.add(3, 5, 4, c.opening);
            s.add(4, 5, 4, 20).csecth = 0;
            s.link(5, 3, 2, 100);
        } else {
            s.add(1, 5, 2, c.opening);
            s.add(2, 5, 2, 20).csecth = 0;
            s.add(3, 5, 3, 20);
            s.link(4, 1, 3, 100);
        }
        if (c.stream) s.gasstream(manhole);
        s.flowwithducts();
        ASSERT_EQ(s.node(manhole).sealout, 1);
        ASSERT_TRUE(lineclosed(s.node(manhole)));
        if (c.stops) {
            EXPECT_EQ(s.w->calc.unsettledairunit, manhole);
            EXPECT_NE(s.w->calc.unsettledair.find("the air drawn from unit 1 has no way in: its line ends at unit 2, "
                                                  "which takes no air from it, and the unit has no opening"),
                      std::string::npos)
                << s.w->calc.unsettledair;
            EXPECT_NEAR(s.node(manhole).residual, c.line, 1);
            continue;
        }
        EXPECT_TRUE(s.w->calc.unsettledair.empty()) << s.w->calc.unsettledair;
        EXPECT_NEAR(s.unit(manhole).uvent, c.line, 1);
        EXPECT_NEAR(s.node(manhole).targetflow, c.vent, 1);
        if (c.round) {
            EXPECT_NEAR(s.node(2).airflow, c.roundline, 1);
        }
        EXPECT_LE(s.residuals(), 1);
    }
}

// A covered trench whose exit is sealed (the unit below has no headspace)
// keeps its line open: the line carries what the trench's vent links draw
// from its headspace, and no more. A gas stream that enters the trench
// feeds its lowest-numbered link and enters that link, not the headspace:
// the trench's line carries none of it, even where that link has a design
// flow of its own, and the openings take in nothing for it. All units at
// 25 C, so flows add as they are.
// - Head: trench 1 (an opening of 50 cm2) -> unit 2 (no headspace); unit 3
//   an exit; the links from the trench to unit 3 (link 4, and link 5 where
//   there are two). The trench's opening takes in what its line carries.
// - Fed: manhole 1 (50 cm2) -> trench 2 (no opening) -> unit 3 (no
//   headspace); unit 4 an exit; the links from the trench to unit 4. The
//   manhole's opening takes in what the trench's line carries, and its line
//   brings that to the trench.
// Before, the line carried the stream's 500 cm3/s as if the links drew them
// from the headspace, and the openings took them in.
TEST(AirFlowNetwork, ASealedExitsOpenLineCarriesOnlyWhatItsLinksDraw) {
    struct Case {
        const char* what;
        bool fed;              // the fed layout (else the head)
        bool stream;           // a gas stream of 500 cm3/s enters the trench
        float first, second;   // design flows of the links, cm3/s (second < 0: one link)
        float line;            // the trench's line flow and duct, cm3/s, by hand
    };
    const Case cases[] = {
        {"a link's design flow", false, false, 100, -1, 100},
        {"a gas stream", false, true, 0, -1, 0},
        {"a gas stream on a link with a design flow", false, true, 100, -1, 0},
        {"a gas stream beside a second link's design flow", false, true, 0, 100, 100},
        {"a link's design flow, the trench fed from above", true, false, 100, -1, 100},
        {"a gas stream, the trench fed from above", true, true, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sewer s;
        const int trench = c.fed ? 2 : 1, exit = c.fed ? 4 : 3;
        if (c.fed) s.add(1, 5, 2, 50);
        s.add(trench, 2, trench + 1, c.fed ? 0 : 50);
        s.add(trench + 1, 5, exit, 20).csecth = 0;
        s.add(exit, 5, exit, 20);
        s.link(exit + 1, trench, exit, c.first);
        if (c.second >= 0) s.link(exit + 2, trench, exit, c.second);
        if (c.stream) s.gasstream(trench);
        s.flowwithducts();
        ASSERT_EQ(s.node(trench).sealout, 1);
        ASSERT_FALSE(lineclosed(s.node(trench)));
        EXPECT_TRUE(s.w->calc.unsettledair.empty()) << s.w->calc.unsettledair;
        EXPECT_NEAR(s.unit(trench).uvent, c.line, 1);
        EXPECT_NEAR(s.result(trench).ventgas, c.line, 1e-3);
        // Unit 1's opening lets the air in (the trench's own at the head,
        // the manhole's above it), and the manhole's line brings it down.
        EXPECT_NEAR(s.node(1).targetflow, c.line, 1);
        if (c.fed) {
            EXPECT_NEAR(s.node(1).airflow, c.line, 1);
        }
        if (c.stream) {
            EXPECT_NEAR(s.unit(exit + 1).uvent, 500, 1e-3);
        }
        EXPECT_LE(s.residuals(), 1);
    }
}

// Two open U drains in series into a conduit: the same air flows whichever
// drain is numbered first.
TEST(AirFlowNetwork, NumberingDoesNotMatter) {
    std::map<int, std::pair<float, float>> flows[2];
    for (int k = 0; k < 2; ++k) {
        Sewer s;
        const int a = k == 0 ? 1 : 2, b = k == 0 ? 2 : 1;
        s.udrain(a, b);
        s.udrain(b, 3).startunit = static_cast<std::int16_t>(a);
        s.add(3, 5, 4, 50).startunit = static_cast<std::int16_t>(b);
        s.add(4, 5, 4, 20).startunit = 3;
        s.flow();
        EXPECT_LT(s.residuals(), 1.0) << k;
        flows[k]['a'] = {s.unit(a).vent, s.unit(a).uvent};
        flows[k]['b'] = {s.unit(b).vent, s.unit(b).uvent};
        for (int i : {3, 4}) flows[k][i] = {s.unit(i).vent, s.unit(i).uvent};
    }
    for (const auto& [label, f] : flows[0]) {
        EXPECT_NEAR(f.first, flows[1][label].first, 1e-9) << label;
        EXPECT_NEAR(f.second, flows[1][label].second, 1e-9) << label;
    }
}

// A small sewer where units are reached by more than one unit: manhole 1,
// the head of its line, takes 1 L/s of waste and a vent link of 500 cm3/s
// from manhole 3; manhole 3 is reached by 1 and by open U drain 2 and ends
// at the exit 4. The air flows are the same whatever start unit the sheet
// drew for each collection unit (none, as the unattended imports leave it,
// or the highest- or lowest-numbered unit that ends at it), and manhole 1's
// line carries the 1000 cm3/s its waste displaces, its opening letting out
// what the link brings. Before, a drawn start made manhole 1 no head (its
// line carried the link's air on as well) and opened manhole 3 upstream
// only where the drain was drawn as its start.
TEST(AirFlowNetwork, TheStartUnitsASheetDrewChangeNoAirFlow) {
    enum Drawn { none, highest, lowest };
    std::vector<float> flows[3];
    for (const Drawn drawn : {none, highest, lowest}) {
        SCOPED_TRACE(drawn);
        Sewer s;
        s.add(1, 5, 3).waste = 1;
        s.w->project.wastes[1].flow = 1;
        s.udrain(2, 3);
        s.add(3, 5, 4);
        s.add(4, 5, 4, 20);
        s.link(5, 3, 1, 500);
        if (drawn != none) {
            s.unit(1).startunit = 5;
            s.unit(3).startunit = drawn == highest ? 2 : 1;
            s.unit(4).startunit = 3;
        }
        s.flow();
        EXPECT_LT(s.residuals(), 1.0);
        EXPECT_TRUE(s.w->headless.messages.shown.empty());
        EXPECT_FLOAT_EQ(s.unit(1).uvent, 1000.0f);
        for (int i = 1; i <= 4; ++i)
            flows[drawn].insert(flows[drawn].end(), {s.unit(i).vent, s.unit(i).uvent, s.result(i).p});
    }
    EXPECT_EQ(flows[highest], flows[none]);
    EXPECT_EQ(flows[lowest], flows[none]);
}

// The open sides of a line into an open exit come from the set-up's own
// flags, whichever unit is numbered first.
TEST(AirFlowNetwork, OpenSidesDoNotDependOnTheNumbering) {
    std::vector<float> sides[2];
    for (int k = 0; k < 2; ++k) {
        Sewer s;
        const int a = k == 0 ? 1 : 3, b = 2, c = k == 0 ? 3 : 1;
        s.add(a, 3, b);
        s.add(b, 5, c).startunit = static_cast<std::int16_t>(a);
        s.add(c, 5, c).startunit = static_cast<std::int16_t>(b);
        Engine e = s.w->engine();
        ventnetwork(e);
        for (int i : {a, b, c}) {
            sides[k].push_back(s.node(i).openup);
            sides[k].push_back(s.node(i).opendown);
        }
    }
    EXPECT_EQ(sides[0], sides[1]);
}

// A covered trench is open downstream toward an open U drain or an open
// surface, not toward a closed unit.
TEST(AirFlowNetwork, TrenchOpenTowardOpenUnitsOnly) {
    for (int open : {0, 1}) {
        Sewer s;
        unitrec& t = s.udrain(1, 2);
        t.type = 2;
        s.add(2, 5, 2, 20).startunit = 1;
        s.unit(2).open = static_cast<std::int16_t>(open);
        Engine e = s.w->engine();
        ventnetwork(e);
        linkventnodes(s.w->project, s.w->calc, UnitFeeders(s.w->project, 2), 1);
        EXPECT_EQ(s.node(1).opendown, open == 1 ? 1.0f : 0.0f) << open;
    }
}

// A large manhole (class 5) starts its line at the wind pressure: it holds
// that pressure and no residual, and the network converges.
TEST(AirFlowNetwork, NodeAtAGivenPressureHoldsIt) {
    Sewer s;
    s.add(1, 3, 2, 50, 300);
    s.add(2, 5, 3, 10000);
    s.add(3, 5, 3, 20);
    s.flow();
    EXPECT_GT(s.node(2).pline, 0.0f);
    EXPECT_EQ(s.result(2).p, s.node(2).pline);
    EXPECT_EQ(s.node(2).residual, 0.0f);
    EXPECT_LT(s.residuals(), 1.0);
}

// Design mode 1 with design velocities: every node balances its own air and
// the network converges long before the call limit.
TEST(AirFlowNetwork, DesignModeOneConverges) {
    Sewer s;
    s.w->project.generalSettings().venttargetmode() = 1;
    linkedline(s);
    s.unit(2).rsv4 = 10; // ft/min through the manhole's opening
    s.flow();
    EXPECT_LT(s.residuals(), 1.0);
    EXPECT_LT(s.w->headless.events.turns, 1000);
}

// Design mode 2 with two drop hubs at the heads of their lines: each sends
// the air its waste displaces (800 and 1200 cm3/s) down its own line, so
// unit 2's air does not go up unit 1's line and unit 1's flow is no part of
// unit 2's balance. They drain into manhole 3, whose line ends at a sealed
// covered trench and from whose headspace a vent link draws 800 cm3/s to
// the exit manhole 5. Manhole 3 balances only where its opening lets out
// the other 1200 cm3/s: -1200 / 100 cm2 = -12 cm/s, -23.622 ft/min. At a
// design velocity of 0 the network does not converge, and the message says
// what velocity balances manhole 3; so given, the network converges on the
// first call. (At 0 it converged, the 1200 cm3/s left by no way.)
TEST(AirFlowNetwork, DesignModeTwoWithDropHubsConvergesAtTheVelocityItsMessageGives) {
    for (const float velocity : {0.0f, -23.622f}) {
        SCOPED_TRACE(velocity);
        Sewer s;
        s.w->project.generalSettings().venttargetmode() = 2;
        for (int i : {1, 2}) {
            unitrec& hub = s.add(i, 3, 3);
            hub.waste = static_cast<std::int16_t>(i);
            s.w->project.wastes[static_cast<std::size_t>(i)].flow = i == 1 ? 0.8f : 1.2f;
        }
        s.add(3, 5, 4, 100).rsv4 = velocity;
        unitrec& trench = s.add(4, 2, 5);
        trench.openi = 1;
        trench.openo = 1;
        s.add(5, 5, 5, 20);
        s.link(6, 3, 5, 800);
        s.flow();
        ASSERT_EQ(s.node(2).ventfix, 1);
        ASSERT_EQ(s.node(2).hubfix, 2);
        if (velocity == 0) {
            ASSERT_EQ(s.w->headless.messages.shown.size(), 1u);
            EXPECT_NE(s.w->headless.messages.shown[0].text.find(
                          "The air at unit 3 has no way out: its line ends at unit 4, which takes no air from it, "
                          "and the flow at its opening is set. No compound is calculated on them; give it the design "
                          "ventilation velocity that balances it, -23.622 ft/min (-12.000 cm/s: a design flow of -1200 "
                          "cm3/s over its opening of 100 cm2)"),
                      std::string::npos)
                << s.w->headless.messages.shown[0].text;
            continue;
        }
        EXPECT_FLOAT_EQ(s.unit(1).uvent, 800.0f);
        EXPECT_FLOAT_EQ(s.unit(2).uvent, 1200.0f);
        EXPECT_NEAR(s.unit(3).vent, -1200.0f, 0.1f);
        EXPECT_EQ(s.node(2).residual, 0.0f);
        EXPECT_LT(s.residuals(), 1.0);
        EXPECT_TRUE(s.w->headless.messages.shown.empty());
        // One call of 20 iterations and one turn for it.
        EXPECT_EQ(s.w->headless.events.turns, 1);
    }
}

// A channel's headspace line has the hydraulic radius of its rectangle:
// 30 cm wide, 25 cm above the water, 750 / (60 + 50) = 6.818 cm.
TEST(AirFlowNetwork, ChannelLineConductance) {
    Sewer s;
    s.udrain(1, 2).type = 2;
    s.add(2, 5, 2, 20);
    Engine e = s.w->engine();
    ventnetwork(e);
    const double rho = moistairdensity(25, 100);
    const double Rh = 750.0 / 110;
    EXPECT_NEAR(s.node(1).kline, std::sqrt((2 * 980.665 / rho) / (0.0086 * 1000 / Rh + 2)), 1e-3);
}

// A chain head that ends at another head: the gas of each arrives once
// further down, and the second head's own gas is part of its mix.
TEST(AirFlowNetwork, ChainHeadsCountOnce) {
    Sewer s;
    s.add(1, 5, 1);
    s.add(2, 5, 2).temp = 60;
    s.link(3, 1, 4, 300); // head at 25 C into head 4
    s.link(4, 2, 5, 100); // head at 60 C into link 5
    s.link(5, 4, 0, 0);   // starts at a link
    Engine e = s.w->engine();
    treatmentventgas(e);
    const double g3 = 300 / 22400.0 * 273 / 298, g4 = 100 / 22400.0 * 273 / 333;
    EXPECT_NEAR(s.result(4).gmvent, g3 + g4, 1e-8);
    EXPECT_NEAR(s.result(4).gastemp, (25 * g3 + 60 * g4) / (g3 + g4), 1e-4);
    EXPECT_NEAR(s.result(5).gmvent, g3 + g4, 1e-8);
    EXPECT_NEAR(s.result(5).gastemp, (25 * g3 + 60 * g4) / (g3 + g4), 1e-4);
}

// Three compounds in a row: the links carry the same gas each time (no
// design flow of a link grows from one calculation to the next), and the
// units' air flows agree within the tolerance (each convergence starts from
// the pressures the one before left).
TEST(AirFlowNetwork, SameFlowsForEveryCompound) {
    Sewer s;
    linkedline(s);
    s.add(5, 5, 5, 20);
    s.link(6, 5, 4, 200); // draws from unit 5 into link 4
    std::vector<float> links, units;
    for (int run = 0; run < 3; ++run) {
        s.flow();
        ASSERT_LT(s.residuals(), 1.0) << run;
        std::vector<float> l, u;
        for (int i : {4, 6}) {
            l.push_back(s.unit(i).cmr);
            l.push_back(s.unit(i).uvent);
        }
        for (int i : {1, 2, 3, 5}) {
            u.push_back(s.unit(i).vent);
            u.push_back(s.unit(i).uvent);
        }
        if (run == 0) {
            links = l;
            units = u;
            EXPECT_NEAR(s.unit(4).uvent, 300, 1e-3); // its own 100 and the 200 of link 6
            continue;
        }
        EXPECT_EQ(l, links) << run;
        for (std::size_t k = 0; k < u.size(); ++k) EXPECT_NEAR(u[k], units[k], 1.0) << run << " " << k;
    }
}

// An opening without a vent passes air by the opening's law.
TEST(AirFlowNetwork, OpeningWithoutAVent) {
    Sewer s;
    linkedline(s);
    s.unit(2).cmr = 0;
    s.flow();
    EXPECT_NE(s.node(2).targetflow, 0.0f);
}

// The step factors carry from call to call: the same iterations split into
// calls of 20 or of 10 leave the same pressures.
TEST(AirFlowNetwork, StepsCarryAcrossCalls) {
    std::vector<float> p[2];
    for (int k = 0; k < 2; ++k) {
        Sewer s;
        linkedline(s);
        auto g = s.w->project.generalSettings();
        g.convergenceTolerance() = 0;
        g.convergenceIterations() = k == 0 ? 20 : 10;
        g.convergenceCalls() = k == 0 ? 3 : 5; // 20 + 2 x 20 or 20 + 4 x 10
        s.flow();
        for (int i = 1; i <= 3; ++i) p[k].push_back(s.result(i).p);
    }
    EXPECT_EQ(p[0], p[1]);
}

// Manhole 2 has neither opening nor vent and its headspace is full of
// water, yet vent link 4 brings it the 100 cm3/s it draws from hub 1's
// line: no pressure of manhole 2 lets that air out, so the node equations
// have no solution.
void deadendlink(Sewer& s) {
    s.add(1, 3, 2, 50, 300);
    unitrec& dead = s.add(2, 5, 3, 0);
    dead.cmr = 0;
    dead.csecth = 0;
    s.add(3, 5, 3, 20);
    s.link(4, 1, 2, 100);
}

// A network that does not converge, also with the finish, is reported once
// in a calculation, with its residual and the unit whose air has no way out
// and why, what would give it a way (an opening only to a unit that has
// none), and its pressures are not kept. (A manhole whose opening takes the
// air its waste inflow displaces was told to get an opening.)
TEST(AirFlowNetwork, NonConvergenceIsReportedAndNotKept) {
    const struct {
        const char* name;
        bool full;      // the manhole's water fills its pipe (else it has no water and no headspace)
        float opening;  // cm2, with a waste inflow of 1 L/s when above 0
        const char* why;
        const char* advice;
        float residual; // cm3/s
    } cases[] = {
        {"no headspace", false, 0, "its line has no headspace, and the unit has no opening",
         "give that unit an opening, or its line a way for air.", 100},
        {"full pipe", true, 0, "its line runs full, and the unit has no opening",
         "give that unit an opening, or its line a way for air.", 100},
        // Unit 1's line reaches unit 2, so unit 2 is no line head whose
        // water's air is left out: the 1000 cm3/s its opening takes in and the
        // link's 100 have no way out.
        {"an opening that takes the air its waste displaces", false, 50,
         "its line has no headspace, and the flow at its opening is set", "give its line a way for air.", 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sewer s;
        deadendlink(s);
        if (c.full) {
            s.unit(2).wflow = 1;
            s.unit(2).fra = 1;
        }
        if (c.opening > 0) {
            s.unit(2).cmarea = c.opening;
            s.unit(2).twastef = 1;
        }
        s.result(2).p = 0.25f;
        s.flow();
        s.flow();
        ASSERT_EQ(s.w->headless.messages.shown.size(), 1u);
        const std::string& text = s.w->headless.messages.shown[0].text;
        EXPECT_NE(text.find("did not converge"), std::string::npos);
        EXPECT_NE(text.find("most of it at unit 2 (" + fmtnum(c.residual)), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("The air at unit 2 has no way out: ") + c.why + "."), std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string("No compound is calculated on them; ") + c.advice), std::string::npos) << text;
        if (c.opening > 0) {
            EXPECT_EQ(text.find("an opening,"), std::string::npos) << text;
        }
        EXPECT_EQ(s.w->calc.unsettledairunit, 2);
        EXPECT_NE(s.w->calc.unsettledair.find(c.why), std::string::npos) << s.w->calc.unsettledair;
        EXPECT_EQ(s.result(2).p, 0.25f);
    }

    // A tolerance of 0 asks for every call and sets no mark to miss: no
    // message, and the pressures of the last call stand.
    Sewer t;
    linkedline(t);
    auto h = t.w->project.generalSettings();
    h.convergenceCalls() = 1;
    h.convergenceTolerance() = 0;
    t.result(2).p = 0.25f;
    t.flow();
    EXPECT_TRUE(t.w->headless.messages.shown.empty());
    EXPECT_NE(t.result(2).p, 0.25f);
}

// Near the balance a Newton step of the finish lands on it, and the finish
// takes it whole: from the pressures that 20 iterations of the steps leave,
// the linked line balances to 1e-9 cm3/s in 9 steps of the finish (each
// gives the window a turn, as does the one call of the steps), the last
// ones each squaring the residual (0.25, 3e-6, 7e-12 cm3/s). Steps cut to
// 0.9 of the Newton step gain a digit each and take 17.
TEST(AirFlowNetwork, TheFinishTakesTheWholeNewtonStepThatLandsOnTheBalance) {
    Sewer s;
    linkedline(s);
    auto g = s.w->project.generalSettings();
    g.convergenceCalls() = 1;
    g.convergenceTolerance() = 1e-9f;
    s.flow();
    ASSERT_TRUE(s.w->calc.unsettledair.empty()) << s.w->calc.unsettledair;
    EXPECT_LE(s.residuals(), 1e-9);
    EXPECT_LE(s.w->headless.events.turns, 1 + 10);
}

} // namespace
