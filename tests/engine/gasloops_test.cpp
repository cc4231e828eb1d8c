// Gas that goes round through a vent link: a unit below strips the compound
// from its water into a link that ends at the unit above it, whose water
// brings it back. The calculation settles what goes round at its steady
// state, however much of it comes back each round, so that the figures close;
// a loop that brings back all it carries has no steady state and stops,
// naming the link and why.
#include "enginefixture.h"
#include "enginemessages.h"

#include "core/idealgas.h"

#include "engine/driver.h"
#include "engine/facilitybalance.h"
#include "engine/gasloops.h"
#include "engine/routing.h"
#include "engine/sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace tarven::testing {
namespace {

// Vent link `n` from unit `start` to unit `end` of design flow `cmr`.
void ventlink(EngineWorld& w, int n, int start, int end, double cmr, const char* name) {
    unitrec& link = w.unit(n, 16, end);
    link.startunit = static_cast<std::int16_t>(start);
    link.cmr = static_cast<float>(cmr);
    link.name = fixedText(name, 18);
}

// Waste 1, 2 L/s of 10 mg/L (0.02 g/s), the project's only one.
void tenmilligrams(EngineWorld& w) {
    w.project.wastes[1].flow = 2;
    w.project.wastes[1].conc[1] = 10;
    w.project.wastecount = 1;
}

// Waste 1 (2 L/s of 10 mg/L: 0.02 g/s) into surface 1, which takes in the
// gas of the links that end at it with its water and emits `emits` of what
// it then holds; its water goes on to stripper 2, which strips `strips` of
// what reaches it into vent link 4 back to the surface, and on to the exit 3.
// One system pass, as a new project has.
// `strips` gives the stripper's share from what reaches it (g/s).
std::unique_ptr<EngineWorld> loop(double emits, std::function<double(double)> strips) {
    auto w = makeWorld();
    w->unit(1, 21, 2).waste = 1;
    w->unit(2, 19, 3);
    w->unit(3, 46, 3);
    ventlink(*w, 4, 2, 1, 1000, "stripper vent");
    tenmilligrams(*w);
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
        const double share = strips(r.cin);
        r.fe = static_cast<float>(share);
        r.cout = static_cast<float>((1 - share) * r.cin);
        r.ventgas = 1000;
        r.gmout = 1;
        r.yout = static_cast<float>(share * r.cin / MW);
        l.gmvent = 1;
        l.yvent = r.yout;
        l.vup = static_cast<float>(share * r.cin);
        e.project.units[4].uvent = 1000;
    });
    return w;
}
std::unique_ptr<EngineWorld> loop(double emits, double strips) {
    return loop(emits, [strips](double) { return strips; });
}

// Calculates `w`: whether it ends without a note, as it should.
bool calculatesclean(EngineWorld& w) {
    Engine e = w.engine();
    totalcalculate(e);
    EXPECT_TRUE(w.headless.messages.shown.empty()) << w.headless.messages.shown.front().text;
    EXPECT_EQ(w.calc.stopnote, "");
    return w.headless.messages.shown.empty() && w.calc.stopnote.empty();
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
        calculatesclean(*w);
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
// The calculation of `w` stops at its link 4, saying once what `start`
// says.
void expectstopatlink(EngineWorld& w, const std::string& start) {
    Engine e = w.engine();
    totalcalculate(e);
    expectonemessage(w, start);
    EXPECT_EQ(w.calc.faultunit, 4);
    EXPECT_TRUE(w.calc.resultsstopped());
}

TEST(GasLoops, ALoopThatBringsBackAllItCarriesStopsNamingTheLink) {
    expectstopatlink(*loop(0, 1), "The calculation of benzene stopped at unit 4 (stripper vent): it carries gas round "
                                  "a loop that has no steady state: of every gram of the compound it carries, 1 g "
                                  "come back to it, so that what goes round grows with every system pass. No number "
                                  "of system passes mends this");
}

// A line whose figures never settle: an open sump whose water gives off
// 30 % of what reaches it where its last emission was below a fifth of its
// load, and 10 % where it was not, so that no load is its own steady state
// and every pass swings to the other side, whatever mix of the passes
// before it works on. After the passes that step to the steady state the
// compound stops once, naming the sump and by how much its figures still
// change: 0.2 of the 0.02 g/s that reach it, 0.004 g/s.
// Waste 1 (0.02 g/s) into sump 1, which emits the share `share` gives of
// what reaches it (from its emission of the pass before), then the exit 2.
std::unique_ptr<EngineWorld> sump(std::function<double(const resultrec&)> share) {
    auto w = makeWorld();
    w->unit(1, 7, 2).waste = 1;
    w->project.units[1].name = fixedText("swinging sump", 18);
    w->unit(2, 46, 2);
    tenmilligrams(*w);
    w->road.models.fill(ModelStep::opensurfaceelementmodel, [share](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        const double s = share(r);
        r.feunit = static_cast<float>(s);
        e.calc.fractionemitted = s;
        r.eunit = static_cast<float>(s * r.cin);
        r.e = r.eunit;
    });
    return w;
}

TEST(GasLoops, ALineThatNeverSettlesStopsNamingItsUnit) {
    auto w = sump([](const resultrec& r) { return r.eunit < 0.2 * r.cin ? 0.3 : 0.1; });
    Engine e = w->engine();
    totalcalculate(e);
    expectonemessage(*w, "The calculation of benzene stopped at unit 1 (swinging sump): what goes round through it "
                         "(the air of its lines, or the vent links of a loop) did not settle in 50 system passes: "
                         "its figures still change by 0.004 g/s of its ");
    EXPECT_EQ(w->calc.faultunit, 1);
    EXPECT_EQ(w->calc.settlingpasses, 50);
    EXPECT_TRUE(w->calc.resultsstopped());
}

// A line whose figures swing by less than the balance check's room: the
// sump gives off 0.3 (1 + 2e-5) of what reaches it where its last emission
// was below 0.3 (1 + 1e-5) of its load, and 0.3 where it was not, so that
// no pass repeats the one before (its emission moves by 1.2e-7 g/s, far
// beyond the last places of its loads), while the change stays below the
// room of the check: 1e-6 of what enters the facility, which a second
// waste of 1 g/s into the exit makes 1.02e-6 g/s. The passes run into
// their limit, and the run goes on to the balance check without a note: its
// figures are then those of the last pass, which close (before, the step to
// the steady state the passes gave was left in the sump's loads, no model
// having worked on it: its emission was no share of what reached it).
TEST(GasLoops, ALineThatSwingsWithinTheRoomOfTheCheckEndsOnAWholePass) {
    auto w = sump([](const resultrec& r) {
        return r.eunit < 0.3 * (1 + 1e-5) * r.cin ? 0.3 * (1 + 2e-5) : 0.3;
    });
    w->project.units[2].waste = 2;
    w->project.wastes[2].flow = 2;
    w->project.wastes[2].conc[1] = 500;
    w->project.wastecount = 2;
    Engine e = w->engine();
    totalcalculate(e);
    EXPECT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
    EXPECT_EQ(w->calc.faultunit, 0) << w->calc.stopnote;
    EXPECT_EQ(w->calc.settlingpasses, 50);
    const resultrec& r = w->results(1);
    // What the sump emits is the share its model gave of what reaches it,
    // one of the two, and the rest goes on to the exit.
    const double share = static_cast<double>(r.e) / r.cin;
    EXPECT_TRUE(std::fabs(share - 0.3) <= 2e-7 * 0.3 || std::fabs(share - 0.3 * (1 + 2e-5)) <= 2e-7 * 0.3) << share;
    EXPECT_NEAR(r.e, static_cast<double>(r.feunit) * r.cin, 2e-7 * r.e);
    EXPECT_NEAR(static_cast<double>(r.e) + r.cout, 0.02, 2e-7 * 0.02);
    const FacilitySides sides = facilitysides(w->project, w->calc);
    EXPECT_NEAR(sides.leaving, sides.entering, 1e-7 * sides.entering);
}

// A load a model works out as the small difference of larger ones swings by
// the rounding of those, some units in the last place of the unit's largest
// load, from pass to pass: that is no change. The sump's emission swings
// between 1e-7 and 2e-7 of what reaches it (one unit in the last place of
// that load) every pass; before, the passes took that for a line still
// settling and ran into their limit of 50, leaving it to the balance check.
TEST(GasLoops, ALoadThatSwingsByTheRoundingOfItsUnitsLoadsHasSettled) {
    auto calls = std::make_shared<int>(0);
    auto w = sump([calls](const resultrec&) { return ++*calls % 2 == 0 ? 1e-7 : 2e-7; });
    Engine e = w->engine();
    totalcalculate(e);
    EXPECT_EQ(w->calc.faultunit, 0) << w->calc.stopnote;
    EXPECT_LE(w->calc.settlingpasses, 2);
}

// A loop whose link steps find no steady state to step to: of the 0.02
// g/s that enter, the surface emits a tenth of what it holds and passes the
// rest on to the stripper, which strips 0.9 of what reaches it below 0.08
// g/s, whose steady state would bring it 0.0947 g/s, and less from there
// (0.8: the steady state would bring it 0.0643 g/s). Where the two shares
// lie far apart, the steps on the link's load run to their limit of 12, the
// best pass's figures stand, and what the link carries round and what the
// surface took in do not close: the compound stops once, at the link,
// saying so. Where they lie close (0.9 (1 - 1e-4)), a pass whose loads
// close lies near where the share flips, and the run ends on it without a
// note.
TEST(GasLoops, LinkStepsThatFindNoSteadyStateEndOnABalanceThatClosesOrStopOnce) {
    for (const double low : {0.8, 0.9 * (1 - 1e-4)}) {
        SCOPED_TRACE(low);
        auto w = loop(0.1, [low](double cin) { return cin < 0.08 ? 0.9 : low; });
        Engine e = w->engine();
        totalcalculate(e);
        if (low < 0.85) {
            expectonemessage(*w, "The calculation of benzene stopped at unit 4 (stripper vent): its balance does not "
                                 "close: the vent links that end at unit 1, this one among them, carry ");
            EXPECT_EQ(w->calc.faultunit, 4);
            EXPECT_TRUE(w->calc.resultsstopped());
            continue;
        }
        EXPECT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
        EXPECT_EQ(w->calc.faultunit, 0) << w->calc.stopnote;
        // The surface took in what the link carries, and what enters leaves.
        EXPECT_NEAR(w->results(1).unittrans, linkload(*w), 1e-6 * (0.02 + linkload(*w)));
        const FacilitySides sides = facilitysides(w->project, w->calc);
        EXPECT_NEAR(sides.leaving, sides.entering, 1e-6 * sides.entering);
    }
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

// The model of tank 1, an aerated basin at 25 C with 500 cm3/s of its own
// air: it gives off the share `gives` of its water's load and of the gas its
// links bring, and its link 4 takes at most `cap` cm3/s of its gas (at 0 all
// of it) and the share `carries` of what it gives off (below 0: the link's
// share of the gas). The tank lets out the rest.
void tankmodel(EngineWorld& w, double gives, double cap, double carries) {
    w.road.models.fill(ModelStep::aeratedbasinmodel, [gives, cap, carries](Engine& e, std::int16_t& unit) {
        constexpr double T = 25, own = 500; // C, cm3/s
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        resultrec& l = e.calc.unitresults[4];
        unitrec& link = e.project.units[4];
        const double MW = e.calc.curcompound.mw > 0 ? e.calc.curcompound.mw : 100;
        const double rho = gasZeroC / (T + gasZeroC) / gasMolarVolume;     // mol/cm3
        const double given = gives * (static_cast<double>(r.cin) + r.vup); // g/s into its gas
        const double G = own * rho + r.gmup;                              // mol/s of its gas
        const double taken = cap > 0 ? std::min(1.0, cap * rho / G) : 1.0;
        const double share = carries < 0 ? taken : carries;
        r.unittrans = r.vup;
        r.feunit = static_cast<float>(gives);
        r.e = r.eunit = static_cast<float>((1 - share) * given);
        r.ventgas = static_cast<float>(G / rho);
        r.gmvent = r.gmout = static_cast<float>(G);
        r.yout = r.yvent = static_cast<float>(given / MW / G);
        link.temp = static_cast<float>(T);
        link.uvent = l.forcedvent = static_cast<float>(taken * G / rho);
        l.gmvent = l.gmdry = static_cast<float>(taken * G);
        l.gmwater = 0;
        link.rsv3 = 0;
        link.rsv4 = l.gmdry;
        l.yvent = static_cast<float>(share * given / MW / l.gmvent);
        l.vup = static_cast<float>(share * given);
    });
}

// Waste 1 (2 L/s of 10 mg/L: 0.02 g/s) into tank 1 at 25 C, which gives
// off half of what its water brings and half of what the gas its links
// bring carries (its water takes up the rest), in 500 cm3/s of its own air
// and that gas; its link 4 takes at most its design
// flow `cap` of that gas to clarifier 2, whose link 5 hands on all the gas
// that reaches the clarifier with its own design flow of 1,000 cm3/s of
// outside air, back into the tank. The tank lets out what its link does not
// take. The water goes on from the tank to the clarifier and the exit 3.
std::unique_ptr<EngineWorld> airloop(double cap) {
    auto w = makeWorld();
    constexpr double T = 25; // C
    w->unit(1, 24, 2).waste = 1;
    w->unit(2, 25, 3);
    w->unit(3, 46, 3);
    // (A treatment unit's temperature is its first field.)
    w->project.units[1].leng = w->project.units[2].leng = static_cast<float>(T);
    ventlink(*w, 4, 1, 2, cap, "tank vent");
    ventlink(*w, 5, 2, 1, 1000, "clarifier vent");
    tenmilligrams(*w);
    tankmodel(*w, 0.5, cap, -1);
    // The clarifier works nothing out of its water: the gas its link
    // brings passes it.
    w->road.models.fill(ModelStep::circularclarifiermodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        r.e = r.eunit = r.feunit = 0;
    });
    return w;
}

// At the steady state the tank's link carries its design flow `cap` and
// the clarifier's its own 1,000 cm3/s with that, so that the tank's gas is
// 500 + 1,000 + cap and its link takes k = cap / (1,500 + cap) of what the
// tank gives off: x = k (0.01 + x / 2), x = 0.01 k / (1 - k / 2), going round
// whole; the tank lets out (1 - k) (0.01 + x / 2) and its water carries
// 0.01 + x / 2 on to the exit. Each round of the passes adds 1,500 cm3/s to
// the air going round: a link of 1e6 or 1e7 cm3/s would take some 700 or
// 7,000 rounds to get there, what the links carry following the air
// (before, the compound stopped at the tank's link, the clarifier taking
// in other gas than the link carried); the air settles from more air than
// any link takes, in as many passes for either.
TEST(GasLoops, TheAirOfALoopSettlesWhereAUnitsLinkTakesNoMore) {
    int passes = -1;
    for (const double cap : {1e4, 1e6, 1e7}) {
        SCOPED_TRACE(cap);
        auto w = airloop(cap);
        calculatesclean(*w);
        EXPECT_NEAR(w->project.units[4].uvent, cap, 1e-6 * cap);
        EXPECT_NEAR(w->project.units[5].uvent, cap + 1000, 1e-6 * cap);
        const double k = cap / (1500 + cap), x = 0.01 * k / (1 - k / 2), given = 0.01 + x / 2;
        const double MW = w->calc.curcompound.mw > 0 ? w->calc.curcompound.mw : 100;
        for (int link : {4, 5})
            EXPECT_NEAR(static_cast<double>(w->results(link).gmvent) * w->results(link).yvent * MW, x, 1e-5 * x)
                << "link " << link;
        EXPECT_NEAR(w->results(1).e, (1 - k) * given, 1e-5 * given);
        EXPECT_NEAR(w->results(3).cin, given, 1e-5 * given);
        const FacilitySides sides = facilitysides(w->project, w->calc);
        EXPECT_NEAR(sides.leaving, sides.entering, 1e-6 * sides.entering);
        if (cap > 1e4) {
            if (passes >= 0) {
                EXPECT_EQ(w->calc.settlingpasses, passes);
            }
            passes = w->calc.settlingpasses;
        }
    }
}

// With the tank's link at 0 (it takes all the tank's gas) no unit of the
// loop lets its air out: each pass adds the tank's 500 cm3/s and the
// clarifier link's 1,000 to the air going round, without end. The compound
// stops once, naming the tank's link and the growth.
TEST(GasLoops, TheAirOfALoopThatLetsNoneOutStopsNamingTheLink) {
    expectstopatlink(*airloop(0), "The calculation of benzene stopped at unit 4 (tank vent): the air it carries goes "
                                  "round a loop of vent links that lets none of it out: every unit of the loop passes "
                                  "on all the gas its links bring it, so that the air going round grows by 1500 "
                                  "cm3/s with every system pass. No number of system passes mends this");
}

} // namespace
} // namespace tarven::testing

namespace tarven::testing {
namespace {

// Waste 1 (2 L/s of 10 mg/L: 0.02 g/s) into tank 1 at 25 C, which gives
// off the share g = 1 - 1/128 of its water's load and of the gas its links
// bring (a share single precision holds exactly); its link 4 (at most 1,000
// cm3/s of the tank's air) takes all it gives off to clarifier 2, whose
// water brings waste 2's load l. The clarifier takes in no gas (what its
// link brings passes it): of its water it emits 20 % and biodegrades 10 %,
// and its link 5 hands on the gas that reaches it back into the tank. Both
// waters leave at the exit 3. The links carry x = g (0.02 + x) round,
// x = 0.02 g / (1 - g) = 2.54 g/s, 127 times what enters; l is x / `ratio`.
// With `ratio` 0 the tank's link takes none of what it gives off, and l is
// 0.02 g/s.
constexpr double kGiven = 1 - 1.0 / 128;
std::unique_ptr<EngineWorld> passloop(double ratio) {
    auto w = makeWorld();
    constexpr double T = 25, cap = 1000; // C, cm3/s
    const double k = ratio > 0 ? 1.0 : 0.0;
    const double x = 0.02 * kGiven / (1 - kGiven), l = ratio > 0 ? x / ratio : 0.02;
    w->unit(1, 24, 3).waste = 1;
    w->unit(2, 25, 3).waste = 2;
    w->unit(3, 46, 3);
    w->project.units[1].leng = w->project.units[2].leng = static_cast<float>(T);
    ventlink(*w, 4, 1, 2, cap, "tank vent");
    ventlink(*w, 5, 2, 1, 1000, "clarifier vent");
    tenmilligrams(*w);
    w->project.wastes[2].flow = 2;
    w->project.wastes[2].conc[1] = static_cast<float>(l * 1000 / 2);
    w->project.wastecount = 2;
    tankmodel(*w, kGiven, cap, k);
    w->road.models.fill(ModelStep::circularclarifiermodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        r.feunit = 0.2f;
        r.fbio = 0.1f;
        r.e = r.eunit = static_cast<float>(0.2 * r.cin);
    });
    return w;
}

// A loop of links that carries many times the water load of a unit the gas
// passes through: the clarifier's figures close to the rounding of its
// loads, whatever the ratio of the link gas to its water load, and so does
// the facility's balance (before, the clarifier's stored share of its water
// and of the link gas held what its water keeps only to single precision of
// the link gas: at 330 times its water load the facility's balance missed
// by more than its rounding, and the calculation stopped at the clarifier).
TEST(GasLoops, AUnitTheLinkGasPassesClosesAtAnyRatioOfLinkGasToItsWater) {
    for (const double ratio : {0.0, 1.0, 330.0, 1e4, 1e6}) {
        SCOPED_TRACE(ratio);
        auto w = passloop(ratio);
        if (!calculatesclean(*w)) continue;
        const double MW = w->calc.curcompound.mw > 0 ? w->calc.curcompound.mw : 100;
        auto carried = [&](int link) {
            return static_cast<double>(w->results(link).gmvent) * w->results(link).yvent * MW;
        };
        const double x = ratio > 0 ? 0.02 * kGiven / (1 - kGiven) : 0.0, l = ratio > 0 ? x / ratio : 0.02;
        const resultrec& c = w->results(2);
        // The clarifier takes in its water's load l and the link gas x;
        // its water loses 0.3 of its load, the gas passes on whole. (What
        // goes round is known to its rounding times 1 / (1 - g).)
        EXPECT_NEAR(c.cin, l, 1e-6 * l);
        EXPECT_NEAR(c.unittrans, x, 1e-5 * x);
        EXPECT_NEAR(carried(4), x, 1e-5 * x);
        EXPECT_NEAR(c.crem, 0.1 * l, 1e-6 * l);
        EXPECT_NEAR(c.cout, 0.7 * l, 1e-6 * l);
        // What the clarifier gives off: at its surface and down its link.
        const double given = static_cast<double>(c.e) + carried(5);
        EXPECT_NEAR(given, 0.2 * l + c.unittrans, 1e-6 * (l + x));
        // Its batch line, by the test's own sums: all that enters leaves.
        const double entering = static_cast<double>(c.cin) + c.unittrans;
        EXPECT_NEAR(given + c.crem + c.cout, entering, 1e-6 * entering);
        // The facility: 0.02 + l g/s enter; the tank's water carries on what
        // it does not give off, and the clarifier's what it does not emit or
        // degrade, to the exit.
        const double tank = 0.02 + carried(5) - carried(4) - w->results(1).e;
        EXPECT_NEAR(w->results(3).cin, tank + 0.7 * l, 1e-6 * (0.02 + l));
        const FacilitySides sides = facilitysides(w->project, w->calc);
        EXPECT_NEAR(sides.entering, 0.02 + l, 1e-6 * (0.02 + l));
        EXPECT_NEAR(sides.leaving, sides.entering, 1e-6 * sides.entering);
    }
}

} // namespace
} // namespace tarven::testing
