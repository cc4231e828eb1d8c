// The gas of the vent links: the duct flows before the passes, a unit's
// exhaust handed to its link, the gas arriving at a treatment unit, and the
// compound carried down chains of links. Expected numbers come from
// gaslinks_reference.py beside this file.
#include "engine/gaslinks.h"
#include "engine/wastecodes.h"

#include "enginefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::EngineWorld;

namespace {

constexpr float benzene = 78.11f;

// Single-precision fields against values worked out in double precision.
#define EXPECT_CLOSE(a, b) EXPECT_NEAR(a, b, std::abs(static_cast<double>(b)) * 1e-6)

class GasLinks : public ::testing::Test {
protected:
    GasLinks() { w->calc.curcompound.mw = benzene; }

    unitrec& link(int n, int start, int end, float cmr = 0) {
        unitrec& u = w->unit(n, 16, end);
        u.startunit = static_cast<std::int16_t>(start);
        u.cmr = cmr;
        return u;
    }
    // A basin that vents 500 cm3/s, 0.02 mol/s leaving it at a mole fraction 3e-4.
    void basinexhaust(int n) {
        w->unit(n, 24, n);
        result(n).ventgas = 500;
        result(n).gmout = 0.02f;
        result(n).yout = 3e-4f;
    }
    unitrec& unit(int n) { return w->project.units[static_cast<std::size_t>(n)]; }
    resultrec& result(int n) { return w->results(n); }
    // Runs one procedure of this file on a fresh Engine.
    template <class F>
    void run(F f) {
        Engine e = w->engine();
        f(e);
    }

    std::unique_ptr<EngineWorld> w = tarven::testing::makeWorld();
};

// The unit's duct takes the flows of all the links it starts; it names the
// lowest-numbered one. Each link draws its share of the duct.
TEST_F(GasLinks, DuctFlowOfAllTheLinksOfAUnit) {
    w->unit(1, 5, 1).temp = 35;
    link(2, 1, 2, 200);
    link(3, 1, 3, 999); // a second link from unit 1
    link(4, 2, 4, 50);  // starts at a link: gives nothing
    result(4).linkno = 9;
    result(4).ventgas = 9;
    run([](Engine& e) { calcductflow(e); });
    EXPECT_EQ(result(1).linkno, 2);
    EXPECT_EQ(result(1).ventgas, 1199.0f);
    // 1199 cm3/s at 35 C: 1199 / 22400 x 273 / 308 mol/s.
    EXPECT_CLOSE(result(1).gmduct, 0.04744419642857143);
    EXPECT_NEAR(ductshare(w->project, 2), 200.0 / 1199, 1e-12);
    EXPECT_NEAR(ductshare(w->project, 3), 999.0 / 1199, 1e-12);
    EXPECT_EQ(ductshare(w->project, 4), 0.0);
    EXPECT_EQ(result(2).linkno, 0);
    EXPECT_EQ(result(4).linkno, 0); // cleared
    EXPECT_EQ(result(4).ventgas, 0.0f);
}

// A gas stream that enters a manhole feeds its lowest-numbered link (2,
// 200 cm3/s), which carries the stream and draws nothing from the
// headspace: the manhole's duct is what links 3 (600) and 4 (400) draw,
// 1000 cm3/s at 35 C, and they share it alone. So too at a lift station,
// whose links 3 and 4 alone share the air it lets out: handed 1000 cm3/s,
// they take 600 and 400, and link 2 keeps the stream's 500. (Before, the
// station's model handed link 2 a share too, over the stream's flow.)
// Without a stream, the three links share it by their flows (1000 of
// their 1200).
TEST_F(GasLinks, ALinkAGasStreamFeedsDrawsNoneOfTheDuct) {
    const struct {
        const char* what;
        int type;
        bool stream;
        float duct;                   // cm3/s
        double molar;                 // mol/s: duct / 22400 x 273 / 308
        double share2, share3, share4;
        float handed2, handed3, handed4; // cm3/s of the 1000 handed
    } cases[] = {
        {"a manhole, no stream", 5, false, 1200, 0.04748376623376623, 200.0 / 1200, 600.0 / 1200, 400.0 / 1200,
         1000.0f / 6, 500, 1000.0f / 3},
        {"a manhole with a stream", 5, true, 1000, 0.03956980519480519, 0, 0.6, 0.4, 500, 600, 400},
        {"a lift station, no stream", 15, false, 1200, 0.04748376623376623, 200.0 / 1200, 600.0 / 1200,
         400.0 / 1200, 1000.0f / 6, 500, 1000.0f / 3},
        {"a lift station with a stream", 15, true, 1000, 0.03956980519480519, 0, 0.6, 0.4, 500, 600, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w = tarven::testing::makeWorld();
        w->unit(1, c.type, 1).temp = 35;
        link(2, 1, 2, 200);
        link(3, 1, 3, 600);
        link(4, 1, 4, 400);
        if (c.stream) {
            unit(1).waste2 = 1;
            w->project.wastes[1].code = "GAS";
            w->project.wastes[1].flow = 0.5f;
        }
        run([](Engine& e) { calcductflow(e); });
        EXPECT_EQ(result(1).linkno, 2);
        EXPECT_EQ(result(1).ventgas, c.duct);
        EXPECT_CLOSE(result(1).gmduct, c.molar);
        EXPECT_NEAR(ductshare(w->project, 2), c.share2, 1e-12);
        EXPECT_NEAR(ductshare(w->project, 3), c.share3, 1e-12);
        EXPECT_NEAR(ductshare(w->project, 4), c.share4, 1e-12);
        {
            // The same from the neighbour lists of a calculation.
            const GasTableScope table(w->project, w->calc.gasneighbours);
            EXPECT_NEAR(ductshare(w->project, 2, &w->calc), c.share2, 1e-12);
            EXPECT_NEAR(ductshare(w->project, 3, &w->calc), c.share3, 1e-12);
            EXPECT_NEAR(ductshare(w->project, 4, &w->calc), c.share4, 1e-12);
            EXPECT_EQ(gasstreamlink(w->project, 1, &w->calc), c.stream ? 2 : 0);
            EXPECT_EQ(streamnotduct(w->project, 2, &w->calc), c.stream);
            EXPECT_FALSE(carriesgasstream(w->project, 3, &w->calc));
        }
        // The unit's model hands its links 1000 cm3/s at 35 C; the stream
        // has given link 2 its 500.
        unit(2).uvent = 500;
        run([](Engine& e) { linkventflow(e, 1, 0.001, 35); });
        EXPECT_NEAR(unit(2).uvent, c.handed2, 1e-3);
        EXPECT_NEAR(unit(3).uvent, c.handed3, 1e-3);
        EXPECT_NEAR(unit(4).uvent, c.handed4, 1e-3);
        EXPECT_EQ(unit(2).cmr, 200.0f);
    }
}

// The link that carries on the gas other links bring to a collection unit:
// the unit's first link, unless the gas could not leave by it.
TEST_F(GasLinks, TheOnwardLinkOfACollectionUnit) {
    const struct {
        const char* name;
        int type;        // of unit 1
        int second;      // the type of unit 2
        bool gasstream;  // unit 1 takes in a gas stream
        std::vector<std::vector<int>> links; // number, start, end
        int expected;
    } cases[] = {
        {"into the unit below", 5, 5, false, {{3, 1, 2}, {4, 1, 2}}, 3},
        {"along a chain of links to a clarifier", 5, 25, false, {{3, 1, 4}, {4, 3, 2}}, 3},
        {"to the air", 5, 5, false, {{3, 1, 3}}, 3},
        {"through a manhole on to the air", 5, 5, false, {{3, 1, 2}, {4, 2, 4}}, 3},
        {"no link", 5, 5, false, {{3, 2, 3}}, 0},
        {"back into the unit", 5, 5, false, {{3, 1, 1}}, 0},
        {"round through the unit below", 5, 5, false, {{3, 1, 2}, {4, 2, 1}}, 0},
        {"round along a chain", 12, 10, false, {{3, 1, 4}, {4, 3, 2}, {5, 2, 1}}, 0},
        {"a gas stream's link", 12, 5, true, {{3, 1, 2}}, 0},
        {"a full pipe", 14, 5, false, {{3, 1, 2}}, 0},
        {"a treatment unit", 25, 5, false, {{3, 1, 2}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w = tarven::testing::makeWorld();
        w->unit(1, c.type, 2);
        w->unit(2, c.second, 2);
        if (c.gasstream) {
            w->project.wastes[1].code = "GAS";
            unit(1).waste = 1;
        }
        for (const auto& l : c.links) link(l[0], l[1], l[2], 100);
        EXPECT_EQ(onwardlink(w->project, w->calc, 1), c.expected);
        // The same from the neighbour lists of a calculation.
        const GasTableScope table(w->project, w->calc.gasneighbours);
        EXPECT_EQ(onwardlink(w->project, w->calc, 1), c.expected);
    }
}

// The neighbour lists a calculation built serve it alone: a link moved to
// another start unit afterwards (the unit count unchanged) is where a lookup
// finds it. Before, the lists of the last calculation stood until the unit
// count changed, and named the link's old start.
TEST_F(GasLinks, TheNeighbourListsFollowTheNetworkOutsideACalculation) {
    w->unit(1, 15, 2);
    w->unit(2, 5, 4);
    link(3, 1, 2, 100);
    w->unit(4, 46, 4);
    Engine e = w->engine();
    {
        const GasTableScope table(w->project, w->calc.gasneighbours);
        EXPECT_EQ(firstventlink(e, 1), 3);
        EXPECT_EQ(gasneighbours(e).linkfrom[1], 3);
    }
    unit(3).startunit = 2;
    EXPECT_EQ(firstventlink(e, 1), 0);
    EXPECT_EQ(firstventlink(e, 2), 3);
    EXPECT_EQ(gasneighbours(e).linkfrom[1], 0);
    EXPECT_EQ(onwardlink(w->project, w->calc, 1), 0);
}

// A unit's links come from a calculation's neighbour lists only while they
// describe the project: a link laid after they were built (the unit count
// grew) is found by a walk over the units, and counts in its unit's shares.
TEST_F(GasLinks, ALinkLaidAfterTheListsWereBuiltIsFound) {
    w->unit(1, 5, 1);
    link(2, 1, 2, 200);
    link(3, 1, 3, 600);
    link(4, 1, 4, 400);
    const GasTableScope table(w->project, w->calc.gasneighbours);
    EXPECT_NEAR(ductshare(w->project, 3, &w->calc), 0.5, 1e-12);
    link(5, 1, 5, 1000);
    EXPECT_EQ(linksfromof(w->project, &w->calc, 1), (std::vector<std::int16_t>{2, 3, 4, 5}));
    EXPECT_NEAR(ductshare(w->project, 3, &w->calc), 600.0 / 2200, 1e-12);
    EXPECT_EQ(firstlinkof(w->project, &w->calc, 5), 0);
    EXPECT_TRUE(linksfromof(w->project, &w->calc, 0).empty());
    EXPECT_TRUE(linksfromof(w->project, &w->calc, 6).empty());
}

TEST_F(GasLinks, CollectionUnitHandsItsExhaustToTheLowestNumberedLink) {
    unitrec& station = w->unit(1, 15, 1);
    station.uvent = 400;
    result(1).gmline = 0.05f;
    result(1).yout = 2e-5f;
    link(3, 1, 3); // no flow given: the links take all of it, in equal shares
    link(4, 1, 4);
    result(3).gmvent = 0.01f; // from before: the exhaust replaces it
    run([](Engine& e) { linkventflow(e, 1, 0.0003, 30); });
    // The flows stay as the user left them.
    EXPECT_EQ(unit(3).cmr, 0.0f);
    EXPECT_EQ(unit(4).cmr, 0.0f);
    const resultrec& r = result(1);
    EXPECT_EQ(r.ventgas, 300.0f);
    EXPECT_EQ(r.gastemp, 30.0f);
    EXPECT_CLOSE(r.gmduct, 0.01206683168);
    EXPECT_CLOSE(r.gmwater, 0.0005080618306);
    EXPECT_CLOSE(r.gmdry, 0.01155876985);
    // The links take the air the station lets out: its line gas goes on.
    EXPECT_CLOSE(r.ventdiff, 400);
    EXPECT_CLOSE(r.gmout, 0.05);
    EXPECT_CLOSE(r.vout, 0.05 * 2e-5 * 78.11);
    const resultrec& l = result(3);
    EXPECT_EQ(l.forcedvent, 150.0f);
    EXPECT_EQ(l.yvent, 2e-5f);
    EXPECT_EQ(unit(3).temp, 30.0f);
    EXPECT_CLOSE(l.gmvent, r.gmduct / 2);
    EXPECT_CLOSE(l.gmwater, r.gmwater / 2);
    EXPECT_EQ(unit(3).rsv3, l.gmwater);
    EXPECT_EQ(unit(3).uvent, 150.0f);
    EXPECT_EQ(unit(4).uvent, 150.0f);
    // The gas the link carries on is its half of the exhaust.
    EXPECT_CLOSE(l.vup, 1.885080446e-05 / 2);

    // A second exhaust is taken whole too: the flows were not filled in.
    run([](Engine& e) { linkventflow(e, 1, 0.0008, 30); });
    EXPECT_EQ(unit(3).cmr, 0.0f);
    EXPECT_EQ(unit(3).uvent, 400.0f);
    EXPECT_EQ(unit(4).uvent, 400.0f);

    // A link at 0 beside one with a flow takes none.
    unit(4).cmr = 100;
    run([](Engine& e) { linkventflow(e, 1, 0.0008, 30); });
    EXPECT_EQ(r.ventgas, 100.0f);
    EXPECT_EQ(unit(3).uvent, 0.0f);
    EXPECT_EQ(unit(4).uvent, 100.0f);
    EXPECT_EQ(unit(3).cmr, 0.0f);

    unit(3).cmr = 300;
    // With a flow for the second link too, each takes its flow of the
    // exhaust (300 and 100 of 800 cm3/s) ...
    unit(4).cmr = 100;
    run([](Engine& e) { linkventflow(e, 1, 0.0008, 30); });
    EXPECT_EQ(r.ventgas, 400.0f);
    EXPECT_EQ(unit(3).uvent, 300.0f);
    EXPECT_EQ(unit(4).uvent, 100.0f);
    EXPECT_CLOSE(result(4).gmvent, 100 * 273.0 / 22400 / 303);
    EXPECT_EQ(result(4).yvent, 2e-5f);
    // ... and of an exhaust smaller than their flows, their shares: 3/4 and
    // 1/4 of 200 cm3/s. No outside air comes in to make up their flows,
    // closed to the air or open: each carries its share of the exhaust
    // alone, 150 and 50 cm3/s at 2e-5.
    run([](Engine& e) { linkventflow(e, 1, 0.0002, 30); });
    EXPECT_EQ(r.ventgas, 200.0f);
    EXPECT_CLOSE(unit(3).uvent, 150);
    EXPECT_CLOSE(unit(4).uvent, 50);
    EXPECT_CLOSE(result(3).gmvent, 150 * 273.0 / 22400 / 303);
    EXPECT_CLOSE(result(3).yvent, 2e-5);
    EXPECT_CLOSE(result(4).yvent, 2e-5);
    EXPECT_CLOSE(result(3).gmvent * static_cast<double>(result(3).yvent) +
                     result(4).gmvent * static_cast<double>(result(4).yvent),
                 r.gmduct * 2e-5);
    unit(1).open = 1;
    run([](Engine& e) { linkventflow(e, 1, 0.0002, 30); });
    EXPECT_CLOSE(unit(3).uvent, 150);
    EXPECT_CLOSE(unit(4).uvent, 50);
    EXPECT_CLOSE(result(4).yvent, 2e-5);
    unit(1).open = 0;

    // Without a link the unit keeps its line gas.
    w = tarven::testing::makeWorld();
    w->unit(1, 15, 1).uvent = 400;
    result(1).gmline = 0.05f;
    result(1).gmduct = 1;
    run([](Engine& e) { linkventflow(e, 1, 0.0003, 30); });
    EXPECT_EQ(result(1).ventgas, 0.0f);
    EXPECT_EQ(result(1).gmduct, 0.0f);
    EXPECT_EQ(result(1).gmout, 0.05f);
    EXPECT_EQ(result(1).ventdiff, 400.0f);
}

TEST_F(GasLinks, TreatmentUnitKeepsItsVentGasAndHandsItOn) {
    w->unit(1, 24, 1);
    result(1).e = 0.01f;
    link(2, 1, 2);
    std::vector<std::string> calls;
    w->road.steps.ventoutflow = [&](Engine&, std::int16_t& u, double& q, std::int16_t&) {
        calls.push_back(std::to_string(u) + ":" + std::to_string(static_cast<int>(q)));
    };
    run([](Engine& e) { linkventflow(e, 1, 0.001, 25); });
    const resultrec& r = result(1);
    EXPECT_EQ(unit(2).cmr, 0.0f); // the link's flow stays as the user left it
    EXPECT_EQ(r.vout, 0.01f);
    EXPECT_EQ(r.ventgas, 1000.0f);
    EXPECT_CLOSE(r.gmvent, 0.04089765101);
    EXPECT_CLOSE(r.yvent, 0.003130365133);
    EXPECT_CLOSE(r.yout, 0.003130365133);
    EXPECT_CLOSE(r.gmwater, 0.001275124576);
    EXPECT_CLOSE(r.gmdry, 0.04089765101 - 0.001275124576);
    EXPECT_EQ(calls, (std::vector<std::string>{"1:1000"}));
}

TEST_F(GasLinks, TreatmentUnitTakesTheGasOfTheLinksEndingAtIt) {
    w->unit(1, 24, 1);
    link(2, 5, 1).temp = 30;
    link(3, 5, 1).temp = 50;
    link(4, 5, 4).temp = 90; // ends elsewhere
    result(2).gmvent = 0.02f;
    result(2).yvent = 1e-4f;
    unit(2).uvent = 500;
    result(3).gmvent = 0.03f;
    result(3).yvent = 2e-4f;
    unit(3).uvent = 800;
    result(4).gmvent = 1;
    result(1).ytoup = 5;
    run([](Engine& e) { gasinflow(e, 1); });
    const resultrec& r = result(1);
    EXPECT_CLOSE(r.gmup, 0.05);
    EXPECT_CLOSE(r.vup, 0.00062488);
    EXPECT_CLOSE(r.yup, 0.00016);
    EXPECT_CLOSE(r.gastempin, 42);
    EXPECT_EQ(r.ventin, 1300.0f);
    EXPECT_EQ(r.ytoup, 0.0f);

    // A compound without molecular weight is taken as 100, and keeps it.
    w->calc.curcompound.mw = 0;
    run([](Engine& e) { gasinflow(e, 1); });
    EXPECT_EQ(w->calc.curcompound.mw, 100.0f);
    EXPECT_CLOSE(result(1).vup, (0.02 * 1e-4 + 0.03 * 2e-4) * 100);

    // Collection units and diversions take nothing.
    w->unit(6, 5, 6);
    w->unit(7, 47, 7);
    link(8, 5, 6);
    link(9, 5, 7);
    result(8).gmvent = result(9).gmvent = 1;
    run([](Engine& e) {
        gasinflow(e, 6);
        gasinflow(e, 7);
    });
    EXPECT_EQ(result(6).gmup, 0.0f);
    EXPECT_EQ(result(7).gmup, 0.0f);
}

TEST_F(GasLinks, GasStreamMarksALinkOnlyInCapitals) {
    for (const char* code : {"xGASy", "GAS", "gas"}) {
        w = tarven::testing::makeWorld();
        w->calc.curcompound.mw = benzene;
        unitrec& s = w->unit(1, 5, 1);
        s.waste2 = 3;
        wasterec& waste = w->project.wastes[3];
        waste.code = code;
        waste.flow = 0.5f;
        waste.temp = 25;
        waste.conc[1] = 100;
        result(1).yout = 7e-5f;
        result(1).gmline = 0.01f; // its line carries more gas than the link draws
        result(1).e = 1;
        link(2, 1, 2, 100).temp = 25;
        run([](Engine& e) {
            calcductflow(e); // the duct flow the link draws from the unit
            gaslinks(e);
        });
        const bool gas = std::string(code) != "gas";
        EXPECT_CLOSE(result(2).yvent, gas ? 1e-4 : 7e-5) << code;
        if (gas) {
            EXPECT_CLOSE(result(2).gmvent, 0.0204488255) << code;
            EXPECT_EQ(result(1).e, 1.0f) << code; // the unit keeps its emission
        } else {
            EXPECT_EQ(result(1).e, 0.0f) << code; // its gas leaves through the link
        }
    }
}

TEST_F(GasLinks, ChainToTheAir) {
    // A gas stream at unit 1 feeds link i = 2; 2 -> 3 -> 4, and 4 ends at itself.
    w->unit(1, 5, 1).waste = 1;
    wasterec& waste = w->project.wastes[1];
    waste.code = "GAS";
    waste.flow = 0.5f;
    waste.temp = 25;
    waste.conc[1] = 100;
    link(2, 1, 3);
    link(3, 2, 4);
    link(4, 3, 4);
    result(3).gmvent = 0.05f;
    result(4).gmvent = 0.08f;
    result(3).yvent = result(4).yvent = 0.5f; // cleared first: starts at a link
    result(3).e = 7;
    run([](Engine& e) { gaslinks(e); });
    EXPECT_CLOSE(result(3).yvent, 4.089765101e-05);
    EXPECT_CLOSE(result(4).yvent, 2.556103188e-05);
    EXPECT_CLOSE(result(4).eendofline, 0.000159725776);
    EXPECT_EQ(result(4).e, result(4).eendofline);
    EXPECT_EQ(result(3).e, 0.0f);
    EXPECT_EQ(result(3).eendofline, 0.0f);
}

TEST_F(GasLinks, ChainIntoATreatmentUnit) {
    // Link 2 draws 100 cm3/s from unit 1 and passes it through link 3 into
    // the basin 4, which picks it up before its model.
    w->unit(1, 5, 1);
    result(1).yout = 1e-4f;
    result(1).gmline = 0.01f; // its line carries more gas than the link draws
    link(2, 1, 3, 100).temp = 25;
    link(3, 2, 4).temp = 25;
    w->unit(4, 24, 4);
    result(3).gmvent = 0.004f;
    run([](Engine& e) {
        calcductflow(e); // the duct flow the link draws from the unit
        gaslinks(e);
    });
    // q = 273 / 298 / 22400 x 100 x 1e-4 mol/s of compound
    const double q = 273.0 / 298 / 22400 * 100 * 1e-4;
    EXPECT_CLOSE(result(3).yvent, q / 0.004);
    EXPECT_EQ(result(3).eendofline, 0.0f);
    EXPECT_EQ(result(3).e, 0.0f);
    EXPECT_CLOSE(w->calc.ventrec[1].conduitload, benzene * q);
    EXPECT_EQ(w->calc.ventrec[1].gasfraction, 1e-4f);
    run([](Engine& e) { gasinflow(e, 4); });
    EXPECT_CLOSE(result(4).vup, q * benzene);
    EXPECT_EQ(result(4).gastempin, 25.0f);
}

TEST_F(GasLinks, TreatmentExhaustDownAChain) {
    basinexhaust(1);
    link(2, 1, 3);
    link(3, 2, 3);
    result(3).gmvent = 0.04f;
    run([](Engine& e) { gaslinks(e); });
    EXPECT_CLOSE(result(3).yvent, 0.02 * 3e-4 / 0.04);
    EXPECT_CLOSE(result(3).e, 0.02 * 3e-4 * benzene);
}

TEST_F(GasLinks, LoopOfLinksEnds) {
    // 2 (head) -> 3 -> 4 -> 3 ...
    basinexhaust(1);
    link(2, 1, 3);
    link(3, 2, 4);
    link(4, 3, 3);
    result(3).gmvent = 0.04f;
    result(4).gmvent = 0.05f;
    run([](Engine& e) { gaslinks(e); });
    // Each link of the loop receives the compound once.
    EXPECT_CLOSE(result(3).yvent, 0.02 * 3e-4 / 0.04);
    EXPECT_CLOSE(result(4).yvent, 0.02 * 3e-4 / 0.05);
}

TEST_F(GasLinks, StartUnitKeepsItsEmissionWhenTheLinkCarriesNoGas) {
    w->unit(1, 5, 1);
    resultrec& s = result(1);
    s.yout = 1e-4f;
    s.feunit = 0.1f;
    s.fevent = 0.2f;
    s.feline = 0.3f;
    s.e = 5;
    link(2, 1, 2, 0);
    run([](Engine& e) { gaslinks(e); });
    EXPECT_EQ(s.e, 5.0f);
    EXPECT_EQ(s.feunit, 0.1f);
    EXPECT_EQ(s.fevent, 0.2f);
    EXPECT_EQ(s.feline, 0.3f);
    EXPECT_EQ(result(2).yvent, 0.0f);
    EXPECT_EQ(w->calc.ventrec[1].conduitload, 0.0f);
}

// An open waterfall (or a lift station that displaced no air) hands its vent
// link no gas although the link has a flow of its own: nothing of the unit's
// emission went into gas the link takes, so the unit keeps it and the link
// carries none; the user is told once.
TEST_F(GasLinks, CollectionUnitThatHandsItsLinkNoGasKeepsItsEmission) {
    w->unit(1, 13, 1).temp = 25;
    resultrec& s = result(1);
    s.yout = 1e-4f;
    s.feunit = 0.1f;
    s.eunit = s.e = 5;
    link(2, 1, 2, 100).temp = 25;
    run([](Engine& e) {
        calcductflow(e);
        linkventflow(e, 1, 0, 25);
        gaslinks(e);
        gaslinks(e); // the next pass
    });
    EXPECT_EQ(s.gmduct, 0.0f);
    EXPECT_EQ(s.e, 5.0f);
    EXPECT_EQ(s.feunit, 0.1f);
    EXPECT_EQ(result(2).yvent, 0.0f);
    EXPECT_EQ(w->calc.ventrec[1].conduitload, 0.0f);
    int told = 0;
    for (const auto& m : w->headless.messages.shown)
        if (m.text.find("Unit 1 hands its vent link 2 no gas") != std::string::npos) ++told;
    EXPECT_EQ(told, 1);
}

} // namespace
