// The step "vent flow": the gas of the vent links, the pressure steps of the
// convergence, and small sewers that converge, stop and report progress.
// Expected numbers come from airflow_reference.py beside this file.
#include "collection/airflow.h"

#include "collection/register.h"
#include "collection/ventnetwork.h"
#include "sewerunits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tarven;
using tarven::testing::EngineWorld;

namespace {

class AirFlow : public ::testing::Test {
protected:
    AirFlow() { fresh(); }

    // A new project: outside air 20 C, 50 %, no wind, f 0.0086; the
    // convergence with step factor 1, 1e-5 g/cm2 per step, 20 iterations
    // per call, at most 1000 calls, to 1 cm3/s.
    void fresh() {
        w = tarven::testing::makeWorld();
        tarven::testing::networksettings(*w, 0);
    }
    unitrec& add(int n, int type, int end, float cmarea = 50) {
        return tarven::testing::sewerunit(*w, n, type, end, cmarea);
    }
    unitrec& link(int n, int start, int end, float cmr) {
        unitrec& u = w->unit(n, 16, end);
        u.startunit = static_cast<std::int16_t>(start);
        u.cmr = cmr;
        return u;
    }
    // Drain hub 1 (a tall vent) -> manhole 2 -> conduits 3 and 4 -> exit 5;
    // a vent link 6 draws 100 cm3/s from unit 3 to the exit.
    void smallsewer() {
        add(1, 3, 2).cmdrop = 300;
        add(2, 5, 3, 100);
        add(3, 5, 4, 20);
        add(4, 5, 5, 20);
        w->unit(5, 46, 5);
        link(6, 3, 5, 100);
    }
    Engine engine() { return w->engine(); }
    void gas() {
        Engine e = engine();
        treatmentventgas(e);
    }
    void flow() {
        Engine e = engine();
        ventflow(e);
    }
    unitrec& unit(int n) { return w->project.units[static_cast<std::size_t>(n)]; }
    ventrec& node(int n) { return w->calc.ventrec[static_cast<std::size_t>(n)]; }
    resultrec& result(int n) { return w->results(n); }

    std::unique_ptr<EngineWorld> w;
};

TEST_F(AirFlow, LinkFromTreatmentUnitTakesItsVentGas) {
    w->unit(1, 24, 1); // an aerated basin that vents 1000 cm3/s at 25 C
    result(1).ventgas = 1000;
    result(1).gastemp = 25;
    result(1).gmwater = 0.001f;
    link(2, 1, 0, 500);
    gas();
    EXPECT_NEAR(result(1).gmout, 0.04089765101, 1e-8);
    EXPECT_NEAR(result(2).gmvent, 0.04089765101, 1e-8);
    EXPECT_NEAR(unit(2).uvent, 1000, 1e-3);
    EXPECT_EQ(result(2).forcedvent, 1000.0f);
    EXPECT_EQ(result(2).gmwater, 0.001f);
    EXPECT_NEAR(unit(2).rsv4, 0.04089765101 - 0.001, 1e-8);
    EXPECT_EQ(unit(2).temp, 25.0f);
    EXPECT_EQ(result(2).gastemp, 25.0f);

    // Without vent gas the link draws its own design flow at the unit's temperature.
    fresh();
    w->unit(1, 24, 1).temp = 25;
    link(2, 1, 0, 500);
    gas();
    EXPECT_NEAR(result(2).gmvent, 0.0204488255, 1e-8);
    EXPECT_NEAR(result(2).gmwater, 0.000637562288, 1e-9);
    EXPECT_NEAR(unit(2).rsv4, 0.01981126322, 1e-8);
    EXPECT_NEAR(unit(2).uvent, 500, 1e-3);
    EXPECT_EQ(unit(2).vent, 500.0f);
    EXPECT_EQ(result(2).forcedvent, 500.0f);
}

// A new calculation starts from cleared results: the basin's vent gas is
// then the design flow of its link, which no model has given a temperature
// yet. It is taken at the basin's own 20 C (0.0415956 mol/s), not at the 0 C
// of the cleared results (0.0446429 mol/s, 7 % more gas than the link
// brings once the basin's model hands it at 20 C).
TEST_F(AirFlow, LinkFromATreatmentUnitWhoseModelHasNotRun) {
    w->unit(1, 24, 1).temp = 20;
    result(1).ventgas = 1000;
    link(2, 1, 0, 1000);
    gas();
    EXPECT_NEAR(result(1).gmout, 0.04159556314, 1e-9);
    EXPECT_NEAR(result(2).gmvent, 0.04159556314, 1e-9);
    EXPECT_EQ(unit(2).temp, 20.0f);
    EXPECT_EQ(result(2).gastemp, 20.0f);
    EXPECT_NEAR(unit(2).uvent, 1000, 1e-3);
}

TEST_F(AirFlow, LinkDrawingSaturatedGasFromACollectionUnit) {
    struct Case {
        float temp;
        double G, M, T, uvent;
    };
    const std::vector<Case> cases = {
        {25, 0.0204488255, 0.000637562288, 25, 500},
        {120, 0.01550572519, 0.01550572519, 100, 474.5547074}, // all vapour, counted at 100 C
        {-5, 0.02273787313, 0.0001364272388, -5, 500},       // 0.006 below 0 C
    };
    for (const Case& c : cases) {
        fresh();
        add(1, 5, 1).temp = c.temp;
        link(2, 1, 0, 500);
        gas();
        EXPECT_NEAR(result(2).gmvent, c.G, 1e-8) << c.temp;
        EXPECT_NEAR(result(2).gmwater, c.M, 1e-9) << c.temp;
        EXPECT_NEAR(unit(2).rsv4, c.G - c.M, 1e-8) << c.temp;
        EXPECT_NEAR(result(2).gastemp, c.T, 1e-6) << c.temp;
        EXPECT_NEAR(unit(2).uvent, c.uvent, 1e-3) << c.temp;
    }
}

TEST_F(AirFlow, LinkFedByAGasStreamTakesTheStream) {
    add(1, 5, 1).waste = 1;
    wasterec& stream = w->project.wastes[1];
    stream.code = "GAS";
    stream.flow = 0.4f; // 400 cm3/s
    stream.temp = 40;
    link(2, 1, 0, 500);
    gas();
    // 400 / 22400 x 273 / 313, and back to 400 cm3/s at 40 C.
    EXPECT_NEAR(result(2).gmvent, 400 / 22400.0 * 273 / 313, 1e-8);
    EXPECT_NEAR(unit(2).uvent, 400, 1e-3);
    EXPECT_EQ(result(2).forcedvent, 400.0f);
    EXPECT_EQ(result(2).gastemp, 40.0f);
    EXPECT_EQ(unit(2).vent, 0.0f); // its design flow is not drawn
}

TEST_F(AirFlow, ChainsOfLinksCarryTheirHeadsGas) {
    add(1, 5, 1);            // 25 C
    add(2, 5, 2).temp = 60;  // 60 C
    link(3, 1, 5, 300);      // head, 300 cm3/s at 25 C, into link 5
    link(4, 2, 5, 100);      // head, 100 cm3/s at 60 C, into link 5
    link(5, 3, 6, 999);      // starts at a link: nothing of its own
    link(6, 5, 0, 999);      // and so on down the chain
    link(7, 3, 0, 999);      // starts at a link, no chain reaches it
    gas();
    for (int l : {5, 6}) {
        EXPECT_NEAR(result(l).gmvent, 0.01592920521, 1e-8) << l;
        EXPECT_NEAR(result(l).gastemp, 33.04163454, 1e-4) << l;
        EXPECT_NEAR(unit(l).uvent, 400, 1e-3) << l;
        EXPECT_EQ(unit(l).cmr, 999.0f) << l; // the design flow stays the user's
        EXPECT_NEAR(result(l).forcedvent, 400, 1e-3) << l;
    }
    EXPECT_EQ(result(7).gmvent, 0.0f);
    EXPECT_EQ(result(7).gastemp, 25.0f);
    EXPECT_EQ(unit(7).uvent, 0.0f);
    EXPECT_EQ(unit(7).cmr, 999.0f); // no chain passed it
}

TEST_F(AirFlow, RingOfLinksEnds) {
    add(1, 5, 1);
    add(2, 5, 2);
    add(3, 5, 3);
    link(4, 1, 5, 100);
    link(5, 2, 6, 200);
    link(6, 3, 4, 300);
    gas();
    for (int l : {4, 5, 6}) {
        EXPECT_TRUE(std::isfinite(unit(l).uvent)) << l;
        EXPECT_GT(unit(l).uvent, 300.0f) << l; // each carries more than its own
    }
}

TEST(VentStepFactor, SignSequences) {
    struct Case {
        const char* what;
        float start;
        std::vector<float> residuals; // the first follows a previous residual of 0
        float expected;
    };
    const std::vector<Case> cases = {
        {"first residual: no change", 1, {5}, 1},
        {"same sign grows by 1.2", 1, {5, 3, 2}, 1.44f},
        {"negative runs grow too", 1, {-5, -3}, 1.2f},
        {"growth stops at 10", 9, {1, 1, 1}, 10.8f},
        {"a sign change halves", 1, {5, -3}, 0.5f},
        {"zero keeps the step", 1, {5, 0, 3}, 1},
        {"below 1e-5 a change shrinks by 0.8", 1e-5f, {1, -1}, 8e-6f},
        {"at 1e-7 the step stays", 1e-7f, {1, -1, 1}, 1e-7f},
    };
    for (const Case& c : cases) {
        float step = c.start, prev = 0;
        for (float r : c.residuals) {
            ventstepfactor(step, prev, r);
            prev = r;
        }
        EXPECT_FLOAT_EQ(step, c.expected) << c.what;
    }
}

TEST_F(AirFlow, ModeOneLeavesOpenUnitsOutOfTheSum) {
    // Two open units whose lines carry flows: they are no nodes and have no
    // balance to reach, so they add nothing to R.
    w->project.generalSettings().venttargetmode() = 1;
    add(1, 7, 1).open = 1;
    add(2, 7, 2).open = 1;
    for (int i : {1, 2}) {
        node(i).kline = 100;
        result(i).ventclass = 5;
    }
    node(1).pline = 2e-4f;
    node(1).pdown = 1e-4f;
    node(2).pline = 1e-4f;
    node(2).pdown = 2e-4f;
    Engine e = engine();
    double R = 0;
    ventconverge(e, 1, R);
    const double q = 100 * 353.4 * std::sqrt(1e-4); // kline x csecth x sqrt(dP)
    EXPECT_NEAR(node(1).airflow, q, 1e-2);
    EXPECT_NEAR(node(2).airflow, -q, 1e-2);
    EXPECT_EQ(R, 0);
}

TEST_F(AirFlow, SmallSewerConverges) {
    smallsewer();
    flow();
    double R = 0;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_LT(node(i).residual, 1.0f) << i;
        R += node(i).residual;
    }
    EXPECT_LT(R, 1.0);
    // The warm headspace leaves through the hub's tall vent; the other
    // openings take outside air in.
    EXPECT_LT(unit(1).vent, -1.0f);
    for (int i = 2; i <= 4; ++i) EXPECT_GT(unit(i).vent, 0.0f) << i;
    // The link's 100 cm3/s is drawn from the line below unit 3.
    EXPECT_EQ(node(4).linkflow, 100.0f);
    EXPECT_EQ(result(3).linkno, 6);
}

// A step factor or an increment of 0 leaves every pressure where it was, so
// the air never balances: the run says so rather than passing the first
// residual off as a converged network. The shipped settings (those of these
// tests) move the pressures and converge.
TEST_F(AirFlow, PressuresThatCannotMoveAreReportedUnconverged) {
    for (const bool step : {true, false}) {
        SCOPED_TRACE(step ? "step factor 0" : "increment 0");
        fresh();
        smallsewer();
        auto g = w->project.generalSettings();
        if (step) g.convergenceInitialStep() = 0;
        else g.convergenceIncrement() = 0;
        g.convergenceCalls() = 5;
        flow();
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(result(i).p, 0.0f) << i;
        ASSERT_EQ(w->headless.messages.shown.size(), 1u);
        EXPECT_NE(w->headless.messages.shown[0].text.find("did not converge"), std::string::npos);
    }
    fresh();
    smallsewer();
    flow();
    EXPECT_TRUE(w->headless.messages.shown.empty());
    EXPECT_NE(result(2).p, 0.0f);
}

TEST_F(AirFlow, FirstCaptionShowsAZeroResidual) {
    smallsewer();
    flow();
    const auto& log = w->window.log;
    const auto first = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("text:vent converge=", 0) == 0;
    });
    ASSERT_NE(first, log.end());
    EXPECT_EQ(*first, "text:vent converge=00000.00");
    EXPECT_EQ(*(first - 1), "width:150"); // 5 % of the bar at iteration 1 of 20
}

TEST_F(AirFlow, NoIterationsOnlyRepeatTheWriteBack) {
    smallsewer();
    w->project.generalSettings().convergenceCalls() = 1;
    w->project.generalSettings().convergenceTolerance() = 0; // no mark: the pressures are kept
    flow();
    const auto one = w->calc.unitresults;
    const auto units = w->project.units;

    fresh();
    smallsewer();
    auto g = w->project.generalSettings();
    g.convergenceIterations() = 0;
    g.convergenceCalls() = 5;
    g.convergenceTolerance() = 0;
    flow();
    EXPECT_EQ(w->headless.events.turns, 5);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(result(i).p, one[static_cast<std::size_t>(i)].p) << i;
        EXPECT_EQ(unit(i).vent, units[static_cast<std::size_t>(i)].vent) << i;
        EXPECT_EQ(unit(i).uvent, units[static_cast<std::size_t>(i)].uvent) << i;
    }
}

TEST_F(AirFlow, StopAfterTheFirstCallRestoresTheUnits) {
    smallsewer();
    result(2).p = 0.5f; // the pressures of an earlier calculation
    unit(2).vent = 7;
    const auto units = w->project.units;
    const auto results = w->calc.unitresults;
    w->headless.events.hook = [&] { w->calc.stopflag = 1; };
    flow();
    EXPECT_EQ(w->headless.events.turns, 1);
    EXPECT_TRUE(w->project.units == units);
    EXPECT_TRUE(w->calc.unitresults == results);
}

TEST_F(AirFlow, TheRoadReachesTheStepThroughItsEntry) {
    smallsewer();
    registercollection(w->road);
    Engine e = engine();
    runstep(w->road.steps.ventflow, e);
    EXPECT_LT(unit(1).vent, -1.0f);
}

} // namespace

namespace {

// "vent flow" balances a line of 397 manholes (with the lift station, the
// exit and the link, the 400 units a project holds) with Newton steps that
// move every pressure at once: the network's residual ends far below its
// tolerance (the steps go on to a ten-thousandth of it, 1e-4 cm3/s here),
// in at most twice the steps a line of 37 manholes takes (one turn of the
// interface per step), and the pressure steps, which settle the line only
// over many thousands of iterations from pressures of 0, keep its flows:
// 2000 of them from there move no flow by more than the tolerance.
TEST_F(AirFlow, LongLineBalancesInTheStepsOfAShortOne) {
    auto line = [this](int manholes) {
        fresh();
        const int station = manholes + 1, exit = manholes + 2;
        for (int n = 1; n <= manholes; ++n) {
            unitrec& u = add(n, 5, n + 1, n % 3 == 0 ? 0.0f : 45.6f);
            u.temp = static_cast<float>(30 - 10.0 * n / manholes);
        }
        add(station, 15, exit, 0);
        w->unit(exit, 46, exit);
        link(exit + 1, manholes / 2, exit, 500);
        flow();
        EXPECT_TRUE(w->headless.messages.shown.empty());
        double R = 0;
        for (int i = 1; i <= station; ++i) R += node(i).residual;
        EXPECT_LT(R, 1e-4) << manholes;
        return w->headless.events.turns;
    };
    const long shortturns = line(37);
    const long longturns = line(397);
    EXPECT_LE(longturns, 2 * shortturns);
    const int station = 398;
    std::vector<float> vent(station + 1), uvent(station + 1);
    for (int i = 1; i <= station; ++i) {
        vent[static_cast<std::size_t>(i)] = unit(i).vent;
        uvent[static_cast<std::size_t>(i)] = unit(i).uvent;
    }
    Engine e = engine();
    double R = 0;
    ventconverge(e, 2000, R);
    for (int i = 1; i <= station; ++i) {
        EXPECT_NEAR(unit(i).vent, vent[static_cast<std::size_t>(i)], 1.0) << i;
        EXPECT_NEAR(unit(i).uvent, uvent[static_cast<std::size_t>(i)], 1.0) << i;
    }
}

TEST_F(AirFlow, LiftStationHandsItsDisplacedAirToItsLink) {
    // A lift station pumping 1 L/s displaces 1000 cm3/s of air; the road
    // hands it to the vent link that starts at the station, whose flow was
    // not given, and records the target flow in the station's node.
    registercollection(w->road);
    unitrec& station = add(1, 15, 2);
    station.wflow = 1;
    w->unit(2, 46, 2);
    link(3, 1, 3, 0);
    Engine e = engine();
    std::int16_t n = 1;
    w->road.models.run(e, 15, n);
    EXPECT_EQ(unit(3).cmr, 0.0f); // as the user left it: it takes all the air
    EXPECT_EQ(unit(3).uvent, 1000.0f);
    EXPECT_EQ(result(3).forcedvent, 1000.0f);
    EXPECT_EQ(result(1).ventgas, 1000.0f);
    EXPECT_NEAR(result(1).gmduct, 1000 * 273.0 / 22400 / 298, 1e-8);
    EXPECT_EQ(node(1).targetflow, 1000.0f);
}

} // namespace
