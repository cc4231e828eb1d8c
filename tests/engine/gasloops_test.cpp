// Gas that goes round through a vent link: a unit below strips the compound
// from its water into a link that ends at the unit above it, whose water
// brings it back. The calculation settles what goes round at its steady
// state, however much of it comes back each round, so that the figures close;
// a loop that brings back all it carries has no steady state and stops,
// naming the link and why.
#include "enginefixture.h"
#include "enginemessages.h"

#include "engine/driver.h"
#include "engine/facilitybalance.h"
#include "engine/gasloops.h"
#include "engine/routing.h"
#include "engine/sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarven::testing {
namespace {

// Waste 1 (2 L/s of 10 mg/L: 0.02 g/s) into surface 1, which takes in the
// gas of the links that end at it with its water and emits `emits` of what
// it then holds; its water goes on to stripper 2, which strips `strips` of
// what reaches it into vent link 4 back to the surface, and on to the exit 3.
// One system pass, as a new project has.
std::unique_ptr<EngineWorld> loop(double emits, double strips) {
    auto w = makeWorld();
    w->unit(1, 21, 2).waste = 1;
    w->unit(2, 19, 3);
    w->unit(3, 46, 3);
    unitrec& link = w->unit(4, 16, 1);
    link.startunit = 2;
    link.cmr = 1000;
    link.name = fixedText("stripper vent", 18);
    w->project.wastes[1].flow = 2;
    w->project.wastes[1].conc[1] = 10;
    w->project.wastecount = 1;
    w->project.generalSettings().systemPasses() = 1;
    w->road.models.fill(ModelStep::opensurfacemodel, [emits](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        r.unittrans = r.vup;
        r.feunit = static_cast<float>(emits);
        r.e = static_cast<float>(emits * (static_cast<double>(r.cin) + r.unittrans));
        r.eunit = r.e;
    });
    for (ModelStep step : {ModelStep::stripperconditions, ModelStep::stripperrates})
        w->road.models.fill(step, [](Engine&, std::int16_t&) {});
    w->road.models.fill(ModelStep::steamstrippermodel, [strips](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        resultrec& l = e.calc.unitresults[4];
        const double MW = e.calc.curcompound.mw > 0 ? e.calc.curcompound.mw : 100;
        r.fe = static_cast<float>(strips);
        r.cout = static_cast<float>((1 - strips) * r.cin);
        r.ventgas = 1000;
        r.gmout = 1;
        r.yout = static_cast<float>(strips * r.cin / MW);
        l.gmvent = 1;
        l.yvent = r.yout;
        l.vup = static_cast<float>(strips * r.cin);
        e.project.units[4].uvent = 1000;
    });
    return w;
}

double linkload(EngineWorld& w) {
    const double MW = w.calc.curcompound.mw > 0 ? w.calc.curcompound.mw : 100;
    return static_cast<double>(w.results(4).gmvent) * w.results(4).yvent * MW;
}

// The steady state worked out by hand: of a load L reaching the surface,
// (1 - emits) L goes on and strips (1 - emits) L comes back, so the link
// carries x = g (0.02 + x), g = strips (1 - emits): x = 0.02 g / (1 - g).
// The loops that bring back 0.999 and 0.9999 of their load need thousands
// of passes to settle by passes alone.
TEST(GasLoops, WhatALinkCarriesRoundSettlesAtItsSteadyStateHoweverMuchComesBack) {
    const struct {
        double emits, strips;
    } cases[] = {{0.5, 0.5}, {0.1, 0.9}, {0.001, 1.0}, {0.0001, 1.0}, {0.001, 0.5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.emits) + " " + std::to_string(k.strips));
        auto w = loop(k.emits, k.strips);
        Engine e = w->engine();
        totalcalculate(e);
        EXPECT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
        EXPECT_EQ(w->calc.stopnote, "");
        const double g = k.strips * (1 - k.emits);
        const double x = 0.02 * g / (1 - g);
        EXPECT_NEAR(linkload(*w), x, 2e-6 * x);
        EXPECT_NEAR(w->results(1).unittrans, x, 2e-6 * x);
        // What enters leaves: emitted at the surface, at the exit.
        const double emitted = k.emits * (0.02 + x), exits = (1 - k.strips) * (1 - k.emits) * (0.02 + x);
        EXPECT_NEAR(w->results(1).e, emitted, 2e-6 * (0.02 + x));
        EXPECT_NEAR(emitted + exits, 0.02, 1e-7 * 0.02);
        const FacilitySides sides = facilitysides(w->project, w->calc);
        EXPECT_NEAR(sides.leaving, sides.entering, 1e-7 * sides.entering);
    }
}

// A loop whose round brings back all it carries, or more, has no steady
// state: what goes round grows with every pass. The compound stops, naming
// the link and what comes back of what it carries.
TEST(GasLoops, ALoopThatBringsBackAllItCarriesStopsNamingTheLink) {
    auto w = loop(0, 1);
    Engine e = w->engine();
    totalcalculate(e);
    expectonemessage(*w, "The calculation of benzene stopped at unit 4 (stripper vent): it carries gas round "
                     "a loop that has no steady state: of every gram of the compound it carries, 1 g "
                     "come back to it, so that what goes round grows with every system pass. No number "
                     "of system passes mends this");
    EXPECT_EQ(w->calc.faultunit, 4);
    EXPECT_TRUE(w->calc.resultsstopped());
}

// A line whose figures never settle: an open sump whose water gives off
// 30 % of what reaches it where its last emission was below a fifth of its
// load, and 10 % where it was not, so that no load is its own steady state
// and every pass swings to the other side, whatever mix of the passes
// before it works on. After the passes that step to the steady state the
// compound stops once, naming the sump and by how much its figures still
// change: 0.2 of the 0.02 g/s that reach it, 0.004 g/s.
TEST(GasLoops, ALineThatNeverSettlesStopsNamingItsUnit) {
    auto w = makeWorld();
    w->unit(1, 7, 2).waste = 1;
    w->project.units[1].name = fixedText("swinging sump", 18);
    w->unit(2, 46, 2);
    w->project.wastes[1].flow = 2;
    w->project.wastes[1].conc[1] = 10;
    w->project.wastecount = 1;
    w->road.models.fill(ModelStep::opensurfaceelementmodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        const double share = r.eunit < 0.2 * r.cin ? 0.3 : 0.1;
        r.feunit = static_cast<float>(share);
        e.calc.fractionemitted = share;
        r.eunit = static_cast<float>(share * r.cin);
        r.e = r.eunit;
    });
    Engine e = w->engine();
    totalcalculate(e);
    expectonemessage(*w, "The calculation of benzene stopped at unit 1 (swinging sump): what goes round through it "
                         "(the air of its lines, or the vent links of a loop) did not settle in 50 system passes: "
                         "its figures still change by 0.004 g/s of its ");
    EXPECT_EQ(w->calc.faultunit, 1);
    EXPECT_EQ(w->calc.settlingpasses, 50);
    EXPECT_TRUE(w->calc.resultsstopped());
}

// Only the links on a loop of units that feed each other are settled so.
TEST(GasLoops, TheLinksOnALoopAreThoseOfARecycle) {
    auto w = loop(0.5, 0.5);
    EXPECT_EQ(looplinks(w->project, recycleunits(w->project)), std::vector<int>{4});
    // A second link from the stripper back to the surface carries none of
    // its gas (the stripper hands it all to link 4): it is on no loop.
    w->unit(5, 16, 1).startunit = 2;
    EXPECT_EQ(looplinks(w->project, recycleunits(w->project)), std::vector<int>{4});
    w->project.units[5].type = 0;
    // Led to the exit's side instead, the link carries the gas away.
    w->project.units[4].endunit = 3;
    EXPECT_TRUE(looplinks(w->project, recycleunits(w->project)).empty());
    // A link that lets its gas out at its own end.
    w->project.units[4].endunit = 4;
    EXPECT_TRUE(looplinks(w->project, recycleunits(w->project)).empty());
}

} // namespace
} // namespace tarven::testing
