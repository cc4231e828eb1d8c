// The balance every calculation of a compound checks before its figures are
// taken: what enters the facility is what its units emit, biodegrade and keep
// and what leaves at its exits, within balanceTolerance; a calculation that
// lost or made some of the compound stops, naming the unit where it happened,
// in Update and in the run over every compound alike.
#include "enginefixture.h"
#include "enginemessages.h"

#include "engine/driver.h"
#include "engine/facilitybalance.h"
#include "engine/sums.h"
#include "engine/system.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {
namespace {

// Waste 1 (2 L/s, 10 mg/L of compound 1 and 20 of compound 2: 0.02 and
// 0.04 g/s) into surface 1, which emits nothing, then surface 2, which
// emits half of what enters it and books `extra` of what enters it as
// emitted besides (above 0 made, below 0 lost), and the exit 3.
std::unique_ptr<EngineWorld> surfaces(double extra) {
    auto w = makeWorld();
    w->unit(1, 21, 2).waste = 1;
    w->unit(2, 21, 3).name = fixedText("surface two", 18);
    w->unit(3, 46, 3);
    w->project.wastes[1].flow = 2;
    w->project.wastes[1].conc[1] = 10;
    w->project.wastes[1].conc[2] = 20;
    w->project.wastecount = 1;
    w->project.generalSettings().systemPasses() = 2;
    w->road.models.fill(ModelStep::opensurfacemodel, [extra](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        if (unit != 2) return;
        r.feunit = 0.5f;
        r.e = static_cast<float>((0.5 + extra) * r.cin);
        r.eunit = r.e;
    });
    return w;
}

// Update: where `stop` is nothing, no message and the figures kept (true);
// else one message that starts with `stop`, the stop at unit `unit` and
// no figures.
bool updatekeepsfigures(EngineWorld& w, const char* stop, int unit) {
    Engine e = w.engine();
    totalcalculate(e);
    const auto& shown = w.headless.messages.shown;
    if (!stop) {
        EXPECT_TRUE(shown.empty()) << shown.front().text;
        EXPECT_FALSE(w.calc.resultsstopped());
        return true;
    }
    EXPECT_EQ(shown.size(), 1u);
    if (!shown.empty()) {
        EXPECT_EQ(shown[0].text.rfind(stop, 0), 0u) << shown[0].text;
    }
    EXPECT_EQ(w.calc.faultunit, unit);
    EXPECT_TRUE(w.calc.resultsstopped());
    return false;
}

// The tolerance: an error of 2e-6 of what enters stops the compound, one of
// 5e-7 (some ten times what the single-precision loads round to) does not;
// a loss stops it as a gain does.
TEST(FacilityBalance, AnErrorAboveTheToleranceStopsUpdateNamingTheUnit) {
    static_assert(balanceTolerance > 5e-7 && balanceTolerance < 2e-6);
    const struct {
        double extra;
        const char* stop; // the message's start, or nothing
    } cases[] = {
        {0, nullptr},
        {5e-7, nullptr},
        {-5e-7, nullptr},
        {2e-6, "The calculation of benzene stopped at unit 2 (surface two): its balance does not close: "
               "0.02000004 g/s leave the unit"},
        {-2e-6, "The calculation of benzene stopped at unit 2 (surface two): its balance does not close: "
                "0.01999996 g/s leave the unit"},
        {0.05, "The calculation of benzene stopped at unit 2 (surface two): its balance does not close: "
               "0.021 g/s leave the unit (emitted, biodegraded, sorbed, removed and passed on) of the 0.02 g/s "
               "that enter it, 5 % more leaves than enters; in the whole facility 0.021 g/s leave of the "
               "0.02 g/s that enter, 5 % more leaves than enters. The compound's results are cleared; check the "
               "values of the unit and of what enters it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        auto w = surfaces(c.extra);
        if (updatekeepsfigures(*w, c.stop, 2)) {
            EXPECT_NEAR(w->results(2).e, (0.5 + c.extra) * 0.02, 1e-9);
            continue;
        }
        EXPECT_EQ(w->calc.stopflag, 0);
        // No figure of it is left for a report or a file.
        for (int u : {1, 2, 3}) {
            EXPECT_EQ(w->results(u).e, 0) << u;
            EXPECT_EQ(w->results(u).cout, 0) << u;
        }
    }
}

// The run over every compound (the summaries, the batch modes) stops the
// compound whose balance does not close and takes the others' figures: the
// stopped compound has none, its stop names the unit.
TEST(FacilityBalance, TheRunOverEveryCompoundStopsTheCompoundThatDoesNotClose) {
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        auto w = surfaces(0);
        // Compound 2 (toluene) alone loses a tenth of what surface 2 emits.
        w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
            resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
            if (unit != 2) return;
            r.feunit = 0.5f;
            r.e = static_cast<float>((e.calc.compoundindex == 2 ? 0.45 : 0.5) * r.cin);
            r.eunit = r.e;
        });
        Engine e = w->engine();
        CompoundSums sums;
        setsums(e, sums, 2, SumsThreads{threads});
        EXPECT_EQ(sums.stopped(1), "");
        EXPECT_NEAR(sums.sums(1).sumEmis, 0.5, 1e-6);
        EXPECT_EQ(sums.stopped(2).rfind("The calculation of toluene stopped at unit 2 (surface two): its balance "
                                        "does not close: 0.038 g/s leave the unit",
                                        0),
                  0u)
            << sums.stopped(2);
        EXPECT_EQ(sums.sums(2), compoundsumrec{});
        EXPECT_EQ(w->calc.stopflag, 0);
    }
}

// The floor of the balance: a collection unit's headspace stage gives off up
// to 1e-14 of the water it carries without any compound. A lift station
// pumping 17.0834 L/s (17,083.4 g/s) and a manhole carrying 2 L/s: by hand
// 1e-15 + 10 x 1e-14 x (17083.4 + 2000) = 1.908341e-9 g/s; the treatment
// unit's water adds nothing. A lift station of that water that gives off
// 1.23e-10 g/s with nothing entering closes; 1e-8 g/s does not.
TEST(FacilityBalance, TheFloorIsWhatTheCollectionUnitsHeadspaceStagesMakeOfTheirWater) {
    auto w = makeWorld();
    w->unit(1, 15, 2).wflow = 17.0834f;
    w->unit(2, 5, 3).wflow = 2;
    w->unit(3, 21, 4).wflow = 500;
    w->unit(4, 46, 4);
    EXPECT_NEAR(balancefloor(w->project), 1.908341e-9, 1e-15);
    for (const auto& [emitted, open] : {std::pair{1.23e-10, false}, std::pair{1e-8, true}}) {
        w->calc.unitresults[1].e = static_cast<float>(emitted);
        EXPECT_EQ(openbalance(w->project, w->calc).has_value(), open) << emitted;
    }
}

// Only water that carries none of the compound counts in the floor: a
// stage makes something of nothing only there. The lift station and the
// manhole above (19,083.4 g/s of water in all): with no load anywhere, by
// hand 1e-15 + 1e-13 x 19083.4 = 1.908341e-9 g/s; with a load in the
// manhole's water alone, 1e-15 + 1e-13 x 17083.4 = 1.708341e-9; with a
// load in both, 1e-15; a load below what a stage makes of the water
// (1e-13 of it) is none; a unit whose wastes bring none of the compound
// into its hub counts its water although a load reaches it by its line.
TEST(FacilityBalance, OnlyWaterThatCarriesNoneOfTheCompoundCountsInTheFloor) {
    const struct {
        float cin1, cin2;  // the lift station's and the manhole's water, g/s of the compound
        bool waste1;       // a waste drops into the lift station, bringing none of it
        double floor;      // g/s
    } cases[] = {
        {0, 0, false, 1.908341e-9},     {0, 1e-3f, false, 1.708341e-9}, {1e-3f, 1e-3f, false, 1e-15},
        {1e-12f, 1e-3f, false, 1.708341e-9}, {1e-3f, 1e-12f, false, 2.00001e-10}, {1e-3f, 1e-3f, true, 1.708341e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cin1 << " " << c.cin2 << " " << c.waste1);
        auto w = makeWorld();
        w->unit(1, 15, 3).wflow = 17.0834f;
        w->unit(2, 5, 1).wflow = 2;
        w->unit(3, 46, 3);
        w->unit(1, 15, 3).waste = c.waste1 ? 1 : 0;
        w->results(1).cin = c.cin1;
        w->results(2).cin = c.cin2;
        EXPECT_NEAR(balancefloor(w->project, w->calc), c.floor, 1e-15);
    }
}

// A plant whose lines carry much water and little of the compound: the
// lift station pumps 400 L/s, into which a waste brings 0.02 g/s, emits
// half and passes half on to the exit. An emission 1.8e-6 of what enters
// too large (a load carried round many times over, rounded on the way) is
// an open balance, at the unit and at the facility, although it is less
// than 1e-13 of the water (4e-8 g/s), which was the floor before.
TEST(FacilityBalance, AMissOfTheLoadsIsNoTraceWhereTheWaterCarriesTheCompound) {
    for (const auto& [extra, open] : {std::pair{0.0, false}, std::pair{1e-8, false}, std::pair{3.6e-8, true}}) {
        SCOPED_TRACE(extra);
        auto w = makeWorld();
        w->unit(1, 15, 2).wflow = 400;
        w->unit(2, 46, 2);
        resultrec& r = w->results(1);
        r.cwaste = 0.02f;
        r.cin = 0.02f;
        r.e = static_cast<float>(0.01 + extra);
        r.cout = 0.01f;
        resultrec& x = w->results(2);
        x.cup = x.cin = x.cout = 0.01f;
        const std::optional<OpenBalance> gap = openbalance(w->project, w->calc);
        ASSERT_EQ(gap.has_value(), open);
        if (open) {
            EXPECT_EQ(gap->unit, 1);
            EXPECT_TRUE(gap->facilityopen);
        }
    }
}

// A loss spread thin over a long line of units, none of which loses a
// tenth of what the facility loses, still names where to look: the unit
// whose own balance misses most. Waste 1 (0.02 g/s) through 20 surfaces in
// series, each emitting 1 % of what enters it and booking 0.1 % of it less
// than that (unit 13 0.15 %), then the exit 21: the facility misses some
// 2 % of what enters, unit 13 0.15 % of what enters it, which is the
// largest miss of any unit (the others' at most 0.1 % of 1.13 times as
// much). Before, the stop named no unit.
TEST(FacilityBalance, ALossSpreadOverManyUnitsNamesTheUnitThatMissesMost) {
    auto w = makeWorld();
    for (int u = 1; u <= 20; ++u) w->unit(u, 21, u + 1).name = fixedText("surface " + std::to_string(u), 18);
    w->unit(21, 46, 21);
    w->unit(1, 21, 2).waste = 1;
    w->project.wastes[1].flow = 2;
    w->project.wastes[1].conc[1] = 10;
    w->project.wastecount = 1;
    w->project.generalSettings().systemPasses() = 2;
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        r.feunit = 0.01f;
        r.e = static_cast<float>((0.01 - (unit == 13 ? 0.0015 : 0.001)) * r.cin);
        r.eunit = r.e;
    });
    Engine e = w->engine();
    totalcalculate(e);
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    const std::string& text = shown[0].text;
    EXPECT_EQ(text.rfind("The calculation of benzene stopped at unit 13 (surface 13): its balance does not close: ", 0),
              0u)
        << text;
    EXPECT_NE(text.find("that enter it, 0.15 % less leaves than enters; in the whole facility "), std::string::npos)
        << text;
    EXPECT_EQ(w->calc.faultunit, 13);
    EXPECT_TRUE(w->calc.resultsstopped());
}

// A load lost between two units whose own balances close: surface 2 books
// 0.001 g/s of its emission as passed on instead, which the exit 3 does not
// take in. The stop names the exit, where the water of the line arrives
// short. Before, it named no unit.
TEST(FacilityBalance, ALoadLostBetweenTwoUnitsNamesTheUnitItDoesNotReach) {
    auto w = surfaces(0);
    const auto gaslinks = w->road.steps.gaslinks;
    w->road.steps.gaslinks = [gaslinks](Engine& e) {
        gaslinks(e);
        resultrec& r = e.calc.unitresults[2];
        r.e -= 0.001f;
        r.eunit = r.e;
        r.cout += 0.001f;
    };
    Engine e = w->engine();
    totalcalculate(e);
    expectonemessage(*w, "The calculation of benzene stopped at unit 3: its balance does not close: 0.01 g/s "
                     "arrive in its water of the 0.011 g/s that the units whose lines end at it pass on, "
                     "9.09 % less arrives than they pass on; in the whole facility 0.019 g/s leave of "
                     "the 0.02 g/s that enter, 5 % less leaves than enters.");
    EXPECT_EQ(w->calc.faultunit, 3);
}

// One action that calculates a compound again and again (the cases of a
// sweep, a summary over all compounds) names its stop once: the same stop
// at the same unit is one line, whatever figures each calculation gave.
// Another unit's stop is a line of its own. Before, each figure made a line.
TEST(FacilityBalance, OneActionNamesEachStopOnceWhateverItsFigures) {
    double extra = 0.05;
    int unit = 2;
    auto w = surfaces(0);
    w->unit(4, 21, 3);
    w->unit(2, 21, 4);
    w->road.models.fill(ModelStep::opensurfacemodel, [&](Engine& e, std::int16_t& u) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(u)];
        if (u != unit) return;
        r.feunit = 0.5f;
        r.e = static_cast<float>((0.5 + extra) * r.cin);
        r.eunit = r.e;
    });
    Engine e = w->engine();
    {
        const UserAction action(w->calc);
        for (double x : {0.05, 0.06, 0.07}) {
            extra = x;
            totalcalculate(e);
        }
        unit = 4;
        totalcalculate(e);
    }
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text.rfind("The calculation of benzene stopped at unit 2 (surface two): its balance does not "
                                  "close: 0.021 g/s leave the unit",
                                  0),
              0u)
        << shown[0].text;
    EXPECT_EQ(shown[1].text.rfind("The calculation of benzene stopped at unit 4: ", 0), 0u) << shown[1].text;
}

// Every stop names where: a load lost between a vent link and the unit it
// ends at, where every unit's own balance closes and every line hands on
// what it carries. Link 4 carries 0.004 g/s of surface 1's gas to surface 2,
// which takes in 0.001 g/s less of it than the link carries after the last
// pass. Before, the stop named no place.
TEST(FacilityBalance, ALoadLostBetweenAVentLinkAndTheUnitItEndsAtNamesTheLink) {
    auto w = surfaces(0);
    unitrec& link = w->unit(4, 16, 2);
    link.startunit = 1;
    link.name = fixedText("surface vent", 18);
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        resultrec& l = e.calc.unitresults[4];
        const double MW = e.calc.curcompound.mw > 0 ? e.calc.curcompound.mw : 100;
        if (unit == 1) {
            // A fifth of what enters goes down the link.
            r.feunit = 0.2f;
            r.ventgas = 1000;
            r.gmout = 1;
            r.yout = static_cast<float>(0.2 * r.cin / MW);
            l.gmvent = 1;
            l.yvent = r.yout;
            l.vup = static_cast<float>(0.2 * r.cin);
            e.project.units[4].uvent = 1000;
            return;
        }
        // Surface 2 takes in what the link brings, short by 0.001 g/s.
        r.unittrans = r.vup - 0.001f;
        r.vup = r.unittrans;
    });
    Engine e = w->engine();
    totalcalculate(e);
    expectonemessage(*w, "The calculation of benzene stopped at unit 4 (surface vent): its balance does not "
                     "close: the vent links that end at unit 2 (surface two), this one among them, carry "
                     "0.004 g/s to it, of which it took in 0.003 g/s, 25 % less than they carry; in the "
                     "whole facility 0.019 g/s leave of the 0.02 g/s that enter, 5 % less leaves than "
                     "enters.");
    EXPECT_EQ(w->calc.faultunit, 4);
}

// A load one unit hands another is worked out from the loads the units above
// it handle, and carries their rounding: surface 1 takes in 0.02 g/s and
// emits all but a hundredth of it to the air, and hands surface 2 that
// hundredth (2e-4 g/s) down its line, or a thousandth (2e-5 g/s) down a vent
// link (unit 4) while its water goes to the exit 3. What surface 2 takes in
// then misses what was handed over by `miss` g/s (what surface 1 emits and
// what it hands on shifted by as much, so that its own balance closes). A
// miss of 5e-9 g/s, a quarter of a millionth of surface 1's loads, is their
// rounding and no stop; 1e-7 g/s (five millionths of them) is a load lost,
// and stops the compound naming the unit, or the link, it does not reach.
// Before, a hand-over was judged by the two loads it compares and the unit
// they reach alone, and the rounding from above stopped the compound.
TEST(FacilityBalance, AHandOverIsJudgedByTheRoundingOfTheLoadsItIsWorkedOutFrom) {
    const struct {
        bool link;
        double miss;
        const char* stop; // the message's start, or nothing
    } cases[] = {
        {false, 5e-9, nullptr},
        {false, -5e-9, nullptr},
        {false, 1e-7, "The calculation of benzene stopped at unit 2 (surface two): its balance does not close: "
                      "0.0001999998 g/s arrive in its water of the 0.0002000998 g/s that the units whose lines end "
                      "at it pass on, 0.05 % less arrives than they pass on;"},
        {true, 5e-9, nullptr},
        {true, -5e-9, nullptr},
        {true, 1e-7, "The calculation of benzene stopped at unit 4 (surface vent): its balance does not close: the "
                     "vent links that end at unit 2 (surface two), this one among them, carry 2e-05 g/s to it, of "
                     "which it took in 1.99e-05 g/s, 0.5 % less than they carry;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.link ? "link " : "line ") << c.miss);
        auto w = surfaces(0);
        if (c.link) {
            w->project.units[1].endunit = 3;
            unitrec& link = w->unit(4, 16, 2);
            link.startunit = 1;
            link.name = fixedText("surface vent", 18);
        }
        const bool link = c.link;
        const double miss = c.miss;
        w->road.models.fill(ModelStep::opensurfacemodel, [link, miss](Engine& e, std::int16_t& unit) {
            resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
            const double MW = e.calc.curcompound.mw > 0 ? e.calc.curcompound.mw : 100;
            if (unit == 1) {
                r.feunit = 0.99f;
                const double linked = link ? 0.001 * r.cin : 0.0;
                r.e = static_cast<float>(0.99 * r.cin - linked);
                r.eunit = r.e;
                if (!link) return;
                resultrec& l = e.calc.unitresults[4];
                r.ventgas = 1000;
                r.gmout = 1;
                r.yout = static_cast<float>(linked / MW);
                l.gmvent = 1;
                l.yvent = r.yout;
                l.vup = static_cast<float>(linked);
                e.project.units[4].uvent = 1000;
                return;
            }
            if (link) {
                // Surface 2 takes in what the link brings, short by `miss`.
                r.unittrans = static_cast<float>(r.vup - miss);
                r.vup = r.unittrans;
            }
        });
        if (!link) {
            const auto gaslinks = w->road.steps.gaslinks;
            w->road.steps.gaslinks = [gaslinks, miss](Engine& e) {
                gaslinks(e);
                resultrec& r = e.calc.unitresults[1];
                r.e = static_cast<float>(r.e - miss);
                r.eunit = r.e;
                r.cout = static_cast<float>(r.cout + miss);
            };
        }
        updatekeepsfigures(*w, c.stop, c.link ? 4 : 2);
    }
}

// Every unit is judged by its own loads. Surface 4, fed by waste 2 alone
// (1 L/s at 1e-5 mg/L: 1e-8 g/s) beside surface 2's 0.02 g/s, emits half of
// what enters it and books `extra` of it as emitted besides: a quarter lost
// is 2.5e-9 g/s, an eighth of what the facility may miss by its rounding
// (1e-6 x 0.02 g/s), so the facility's balance closes. The unit
// loses a quarter of its own load all the same, and stops naming it; so does
// a quarter made and a miss of 2e-6 of its load, while 5e-7 of it (within
// the rounding of its own loads) does not. Before, a unit whose load was
// small against the facility's lost or made any share of it unseen.
TEST(FacilityBalance, AUnitIsJudgedByItsOwnLoadsWhateverItsShareOfTheFacilitys) {
    const struct {
        double extra;
        const char* stop; // the message's start, or nothing
    } cases[] = {
        {-0.25, "The calculation of benzene stopped at unit 4 (small surface): its balance does not close: 7.5e-09 "
                "g/s leave the unit (emitted, biodegraded, sorbed, removed and passed on) of the 1e-08 g/s that "
                "enter it, 25 % less leaves than enters; in the whole facility 0.02000001 g/s leave of the 0.02000001 "
                "g/s that enter: that balance closes within the rounding of the facility's loads, against which the unit's "
                "are too small to show. The compound's results are cleared; check the values of the unit and of "
                "what enters it."},
        {0.25, "The calculation of benzene stopped at unit 4 (small surface): its balance does not close: 1.25e-08 "
               "g/s leave the unit"},
        {-2e-6, "The calculation of benzene stopped at unit 4 (small surface): its balance does not close: "},
        {5e-7, nullptr},
        {-5e-7, nullptr},
        {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        auto w = surfaces(0);
        w->unit(4, 21, 3).waste = 2;
        w->project.units[4].name = fixedText("small surface", 18);
        w->project.wastes[2].flow = 1;
        w->project.wastes[2].conc[1] = 1e-5f;
        w->project.wastecount = 2;
        w->road.models.fill(ModelStep::opensurfacemodel, [&c](Engine& e, std::int16_t& unit) {
            resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
            if (unit == 1) return;
            r.feunit = 0.5f;
            r.e = static_cast<float>((0.5 + (unit == 4 ? c.extra : 0.0)) * r.cin);
            r.eunit = r.e;
        });
        if (updatekeepsfigures(*w, c.stop, 4)) {
            EXPECT_NEAR(w->results(4).cin, 1e-8, 1e-14);
            EXPECT_NEAR(w->results(4).e, (0.5 + c.extra) * 1e-8, 1e-14);
        }
    }
}

// The neighbour lists every unit's balance in the check reads, built in one
// walk: of each unit, the units that end at it (not itself, not an end out
// of range) and the vent links that start at it, in number order; nothing
// outside the units, nor units beyond the count. Two layouts: a small one with every kind of end, and
// the largest, where one unit is the end of all 399 others and the start of
// all 399 links, so that the lists fill their room.
TEST(FacilityBalance, TheNeighbourListsOfTheCheckHoldEveryUnitOnceInNumberOrder) {
    using List = std::vector<int>;
    auto listed = [](std::span<const std::int16_t> s) { return List(s.begin(), s.end()); };
    {
        auto w = makeWorld();
        w->unit(1, 21, 3);
        w->unit(2, 21, 3);
        w->unit(3, 46, 3);
        w->unit(4, 16, 3).startunit = 1;
        w->unit(5, 16, 5).startunit = 1;
        w->unit(6, 21, 402);
        w->unit(7, 16, 0).startunit = 0;
        w->unit(8, 16, 2).startunit = 8;
        // Beyond the unit count: in no list.
        w->unit(9, 16, 3).startunit = 1;
        w->project.unitcount = 8;
        const UnitNeighbours near(w->project);
        const struct {
            int unit;
            List upstream, links;
        } cases[] = {
            {1, {}, {4, 5}}, {2, {8}, {}}, {3, {1, 2, 4}, {}}, {5, {}, {}},
            {8, {}, {8}},    {0, {}, {}},  {9, {}, {}},        {-1, {}, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.unit);
            EXPECT_EQ(listed(near.upstream(c.unit)), c.upstream);
            EXPECT_EQ(listed(near.links(c.unit)), c.links);
        }
    }
    {
        auto w = makeWorld();
        w->unit(maxUnits, 46, maxUnits);
        for (int u = 1; u < maxUnits; ++u) w->unit(u, 16, maxUnits).startunit = maxUnits;
        w->project.unitcount = maxUnits;
        const UnitNeighbours near(w->project);
        List all(maxUnits - 1);
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(listed(near.upstream(maxUnits)), all);
        EXPECT_EQ(listed(near.links(maxUnits)), all);
        EXPECT_TRUE(near.upstream(1).empty());
        EXPECT_TRUE(near.links(maxUnits - 1).empty());
    }
}

} // namespace
} // namespace tarven::testing
