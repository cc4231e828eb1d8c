// The air-flow network reaches the balance its node equations have, from
// wherever the pressure steps leave it: a pressure that must travel far, two
// manholes joined by a wide line (also one so wide that its flow changes
// sign over pressure differences near the last digits of the pressures),
// a node already in balance; and a network
// whose steps cannot converge costs a bounded number of calls and captions.
// The balances are checked here with the flow laws written out anew from
// the pressures the network reached and the conductances of its set-up,
// not with the network's own residuals.
#include "collection/airflow.h"

#include "collection/ventnetwork.h"
#include "sewerunits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace tarven;

namespace {

// A wind of 200 cm/s; the shipped convergence settings.
struct Network : tarven::testing::SewerNetwork {
    // A manhole with a vent 90 cm high.
    unitrec& manhole(int n, int end, float cmarea = 45.6f) {
        unitrec& u = tarven::testing::sewerunit(*w, n, 5, end, cmarea, 90);
        if (n != end) u.startunit = 0;
        return u;
    }
    double p(int n) { return result(n).p; }
    const std::vector<platform::MessageRequest>& messages() { return w->headless.messages.shown; }

    // The flow along unit i's line at the pressures reached: a line head's
    // imposed flow, else the square-root law over the pressure difference
    // to the end unit (or the given downstream pressure).
    double line(int i) {
        const ventrec& v = node(i);
        if (v.hubfix == 2) return unit(i).vent;
        const double Pd = v.pdown > 0 ? v.pdown : p(unit(i).endunit);
        const double D = p(i) - Pd;
        return (D < 0 ? -1 : 1) * std::sqrt(std::abs(D)) * v.kline * unit(i).csecth;
    }
    // The flow into unit i's headspace through its opening or its vent,
    // whichever passes less, driven by its stack and headspace pressure.
    double opening(int i) {
        const ventrec& v = node(i);
        const double E = v.stackvent + p(i) - v.pwind;
        const double s = E > 0 ? -1 : 1;
        const double Qo = unit(i).cmarea * 814 * std::sqrt(std::abs(E));
        const double Qv = std::sqrt(std::abs(E)) * v.Kup * v.ventarea;
        return s * std::min(Qo, Qv);
    }
    // Node i of a chain of manholes, by the flows kept in the unit
    // records: what the lines and vent links ending at it bring, and its
    // opening, less what its own line carries on and the design flow of
    // every vent link that draws from the line of a unit ending at it
    // (cm3/s at unit i's temperature: each line carries its air at its own
    // temperature, a link draws at its start unit's, and a gas of T C takes
    // (Ti + 273) / (T + 273) times its volume at unit i).
    double balance(int i) {
        const auto at = [&](double T) { return (unit(i).temp + 273.0) / (T + 273.0); };
        double b = unit(i).vent - unit(i).uvent;
        for (int j = 1; j <= w->project.unitcount; ++j) {
            if (j != i && unit(j).endunit == i) b += unit(j).uvent * at(unit(j).temp);
            if (unit(j).type == 16 && unit(unit(j).startunit).endunit == i)
                b -= unit(j).cmr * at(unit(unit(j).startunit).temp);
        }
        return b;
    }
    // How far unit i's line flow moves when its pressures move by their
    // single-precision rounding (the pressures are kept in single precision).
    double linerounding(int i) {
        const ventrec& v = node(i);
        const double Pd = v.pdown > 0 ? v.pdown : p(unit(i).endunit);
        const double ulp = 2.4e-7 * std::max(std::abs(p(i)), std::abs(Pd));
        const double D = std::max(std::abs(p(i) - Pd), ulp);
        return v.kline * unit(i).csecth * (std::sqrt(D + ulp) - std::sqrt(D));
    }
};

// Manhole 1 heads the line: 50 L/s of sewage enter it and push as much air
// down the line into manhole 2, whose line on to manhole 3 is nearly full of
// water (97 %, 5 cm2 of headspace); the air must leave by manhole 2's
// opening of 25.44 cm2, which takes a pressure of about 5.3 g/cm2. The
// steps of 1e-5 g/cm2, growing to at most 10 of them, move a pressure at most
// 2.14 g/cm2 in 1000 calls; the finish carries it all the way after the
// first call.
void farpressure(Network& s) {
    unitrec& head = s.manhole(1, 2);
    head.waste = 1;
    s.w->project.wastes[1].flow = 50;
    unitrec& m2 = s.manhole(2, 3, 25.44f);
    m2.startunit = 1;
    m2.rad = 10.24f;
    m2.fra = 0.97f;
    m2.csecth = 5;
    s.manhole(3, 3).startunit = 2;
}

// Manhole 1 (35 C) is joined to manhole 2 (15 C) by a short line of the
// given radius, nine tenths empty: the two pressures must stay within a few
// millionths of a g/cm2 of each other, so that each step of one undoes
// itself at the other, and the steps crawl.
void widelineof(Network& s, float radius) {
    unitrec& wide = s.manhole(1, 2);
    wide.rad = radius;
    wide.leng = 100;
    wide.fra = 0.1f;
    wide.csecth = 3.14f * radius * radius * 0.85f;
    wide.temp = 35;
    unitrec& m2 = s.manhole(2, 3, 100);
    m2.startunit = 1;
    m2.temp = 15;
    s.manhole(3, 3).startunit = 2;
}

// 60 cm.
void wideline(Network& s) { widelineof(s, 60); }

// 100 cm: the pressures must stay within a few billionths of a g/cm2 of
// each other, and where the line's flow changes sign, its square-root law
// bends without bound: a Newton step taken by the balances alone goes from
// one side of the bend to the other and back.
void extremewideline(Network& s) { widelineof(s, 100); }

// The extreme wide line with vent link 4 drawing its design flow of
// 500 cm3/s from the line below manhole 3 (its own exit) and bringing it to
// manhole 1: an imposed flow into one node and out of another.
void widelinewithlink(Network& s) {
    extremewideline(s);
    unitrec& link = s.w->unit(4, 16, 1);
    link.startunit = 3;
    link.cmr = 500;
}

// A line of 5 m radius, 10 cm long, from manhole 1, whose opening is
// 0.5 cm2, to manhole 2, whose opening is 5 cm2: the line carries the
// little air manhole 1 passes (72 cm3/s) over a pressure difference of
// about 1.4e-14 g/cm2, some four thousand units in the last place of the
// pressures in double precision.
void widestline(Network& s) {
    widelineof(s, 500);
    s.unit(1).leng = 10;
    s.unit(1).cmarea = 0.5f;
    s.unit(2).cmarea = 5;
}

TEST(AirFlowFinish, NetworksWhoseStepsCrawlReachTheirBalance) {
    struct Case {
        const char* what;
        void (*build)(Network&);
    };
    for (const Case& c : {Case{"a pressure that must travel far", farpressure},
                          Case{"two manholes joined by a wide line", wideline},
                          Case{"two manholes joined by an extreme wide line", extremewideline},
                          Case{"an extreme wide line and a vent link", widelinewithlink},
                          Case{"a line of 5 m radius between small openings", widestline}})
        // From the pressures of a new project, and from pressures far
        // above and below the balance; after the shipped 1000 calls of
        // pressure steps, and after only the first call of 20 steps, so
        // that the finish starts near where the pressures were.
        for (const float start : {0.0f, 1.5f, -3.0f})
            for (const int calls : {1000, 1}) {
                SCOPED_TRACE(std::string(c.what) + ", from " + std::to_string(start) + " g/cm2 after " +
                             std::to_string(calls) + " calls");
                Network s;
                c.build(s);
                s.w->project.generalSettings().convergenceCalls() = static_cast<std::int16_t>(calls);
                for (int i = 1; i <= 3; ++i) s.result(i).p = start;
                s.flow();
                EXPECT_TRUE(s.messages().empty()) << s.messages()[0].text;
                double R = 0;
                for (int i = 1; i <= 3; ++i) {
                    if (s.node(i).hubfix == 2) continue; // the line head's flow is imposed
                    const double b = s.balance(i);
                    EXPECT_LT(std::abs(b), 1.0) << "unit " << i;
                    R += std::abs(b);
                    // The flows kept are those of the pressures kept, as closely
                    // as these are kept.
                    EXPECT_NEAR(s.unit(i).uvent, s.line(i), 0.1 + s.linerounding(i)) << "unit " << i;
                    EXPECT_NEAR(s.unit(i).vent, s.opening(i), 0.1) << "unit " << i;
                }
                EXPECT_LT(R, 1.0);
            }
    // Where the pressure had to travel: (50000 - 2226) / (25.44 x 814) =
    // 2.307, squared 5.322, less manhole 2's stack pressure.
    Network s;
    farpressure(s);
    s.flow();
    EXPECT_NEAR(s.p(2), 5.34, 0.02);
    EXPECT_GT(s.p(2), 2.5);
}

// A node in balance keeps its pressure: manhole 1, whose line goes
// nowhere and whose opening is the only way in or out, balances at the
// pressure that makes its opening pass nothing. Stepping down from there
// would open it, step back up and close it, for ever, ending every call
// one step below the balance.
TEST(AirFlowFinish, ANodeInBalanceKeepsItsPressure) {
    Network s;
    s.manhole(1, 1).openo = 1;
    Engine e = s.w->engine();
    ventnetwork(e);
    ventrec& v = s.node(1);
    v.kline = 0;
    v.stackvent = 0;
    v.pwind = 0;
    for (const float start : {0.0f, 0.25f}) {
        SCOPED_TRACE(start);
        // The opening passes nothing at a pressure of 0; with no opening at
        // all (the second start) no pressure moves anything.
        s.unit(1).cmarea = start == 0 ? 45.6f : 0;
        s.unit(1).cmr = start == 0 ? 5 : 0;
        s.w->results(1).p = start;
        double R = 123;
        ventconverge(e, 20, R);
        EXPECT_EQ(R, 0);
        EXPECT_EQ(s.p(1), start);
        EXPECT_EQ(v.residual, 0.0f);
    }
}

// Manhole 2 has neither opening nor vent and its headspace is full of
// water, yet vent link 4 brings it 100 cm3/s: no pressure lets that air out.
void deadend(Network& s) {
    s.manhole(1, 2).cmdrop = 300;
    unitrec& dead = s.manhole(2, 3, 0);
    dead.cmr = 0;
    dead.csecth = 0;
    s.manhole(3, 3);
    unitrec& link = s.w->unit(4, 16, 2);
    link.startunit = 1;
    link.cmr = 100;
}

// However many calls and iterations the general settings ask for, steps
// that do not halve the summed residual within 2000 iterations end: with
// 1000 iterations per call and 5000 calls, the network without a balance
// ends after its fourth call (the first of 20 iterations, then 2000 without
// headway), the finish tried; a network with one is
// untouched by the rule.
TEST(AirFlowFinish, StepsThatMakeNoHeadwayEnd) {
    for (const bool balanced : {false, true}) {
        SCOPED_TRACE(balanced);
        Network s;
        if (balanced) wideline(s);
        else deadend(s);
        auto g = s.w->project.generalSettings();
        g.convergenceIterations() = 1000;
        g.convergenceCalls() = 5000;
        s.flow();
        if (balanced) {
            EXPECT_TRUE(s.messages().empty());
            for (int i = 1; i <= 3; ++i) EXPECT_LT(std::abs(s.balance(i)), 1.0) << i;
        } else {
            ASSERT_EQ(s.messages().size(), 1u);
            EXPECT_NE(s.messages()[0].text.find("after 4 calls"), std::string::npos) << s.messages()[0].text;
        }
        EXPECT_LT(s.w->headless.events.turns, 100);
    }
}

// The caption "vent converge=" and the bar follow the clock: while it shows
// the same second, a convergence of any length shows them once.
TEST(AirFlowFinish, ProgressIsShownOnceInASecond) {
    Network s;
    deadend(s);
    s.w->headless.clock.fixed = platform::DateTime{2026, 12, 14, 15, 0, 0};
    s.flow();
    const auto& log = s.w->window.log;
    const auto captions = std::count_if(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("text:vent converge=", 0) == 0;
    });
    EXPECT_EQ(captions, 1);
}

} // namespace

namespace {

// A stop request during the finish, seen at its last turn, ends the step
// at once: the unit records and results are as they were before it and
// nothing is reported.
TEST(AirFlowFinish, AStopDuringTheFinishPutsTheRecordsBack) {
    Network first;
    farpressure(first);
    first.flow();
    const int turns = first.w->headless.events.turns;
    ASSERT_GT(turns, 2); // the first call, then the finish's steps

    Network s;
    farpressure(s);
    const auto units = s.w->project.units;
    const auto results = s.w->calc.unitresults;
    s.w->headless.events.hook = [&] {
        if (s.w->headless.events.turns == turns) s.w->calc.stopflag = 1;
    };
    s.flow();
    EXPECT_EQ(s.w->headless.events.turns, turns);
    EXPECT_TRUE(s.w->project.units == units);
    EXPECT_TRUE(s.w->calc.unitresults == results);
    EXPECT_TRUE(s.messages().empty());
}

} // namespace
