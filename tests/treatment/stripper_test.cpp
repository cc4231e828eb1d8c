// The steam stripper: the steam and heat balance of its column, the
// equilibrium constant at the column, the column with its vent gas, and the
// parameter records of the three vent-gas units (condenser, steam stripper,
// gas-phase unit). Expected numbers: stripper_reference.py.
#include "recordsfixture.h"
#include "stripperfixture.h"

#include "core/defaults.h"
#include "core/fieldranges.h"
#include "core/paramdb.h"
#include "engine/unitparms.h"
#include "treatment/stripper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The standard column of the compound recovery listings: feed 95 C, steam to
// feed 0.04, 10 stages, steam 100 psig, inlet water 25 C, column 14.7 psia;
// dissolved gas 0.04 m3/m3, theoretical stages, pH 7.
void standardcolumn(TreatmentWorld& w) {
    w.parms({{2, 0}, {3, 95}, {4, 0.04}, {6, 10}, {7, 100}, {8, 25}, {9, 14.7}, {10, 0.04}, {12, 1}, {13, 0}, {19, 7}});
}

std::unique_ptr<TreatmentWorld> stripperworld(float k100) {
    auto w = ventgasworld();
    w->calc.curcompound.k100 = k100;
    w->unit(1, 19, 0.1f, 10);
    standardcolumn(*w);
    return w;
}

// The engine's steps of a steam stripper: set-up, rates, the column again.
void runstripper(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    w.road.models.run(e, 19, unit);
}

TEST(SteamStripper, SaturationRowsOfTheSteamTable) {
    EXPECT_EQ(steamsaturation(14.7f), 100.0f);
    EXPECT_EQ(steamsaturation(20.8f), 110.0f);
    EXPECT_EQ(steamsaturation(30.0f), 110.0f);
    EXPECT_EQ(steamsaturation(11.5f), 93.0f);
    EXPECT_EQ(steamsaturation(17.75f), 105.0f); // halfway between 14.7 and 20.8
    EXPECT_NEAR(steamsaturation(0.0f), -9.7778f, 1e-3); // along the first interval
}

TEST(SteamStripper, SteamBalance) {
    struct Case {
        const char* name;
        double Tf, rs, P;
        double rsout, LG, texit, s, v, Ts;
    } cases[] = {
        {"standard column", 95, 0.04, 14.7, 0.04, 24.24522367, 30.53150813, 1.007651068, 0.0323489324, 100},
        {"feed at 94 C: LG over the vapour", 94, 0.04, 14.7, 0.04, 33.15943225, 31.64979661, 1.009506872,
         0.03049312837, 100},
        // The steam does not bring the feed to the boiling point: no vapour.
        {"no steam ratio runs with 0.001, no vapour", 95, 0, 14.7, 0.001, 1e8, 30.64076292, 1.009238321, 0, 100},
        {"column at 1.27 psia (vapour 1109 Btu/lb)", 40, 0.04, 1.27, 0.04, 26.53338519, 28.03164811, 1.002114335,
         0.03788566498, 43},
        {"cold feed: no vapour", 20, 0.04, 14.7, 0.04, 1e8, 104.3598199, 1.14683637, 0, 100},
        {"column at 11.5 psia", 95, 0.04, 11.5, 0.04, 23.82400282, 22.61268363, 0.9944973556, 0.04550264442, 93},
        {"column above the table", 95, 0.04, 30, 0.04, 24.86193836, 41.82715149, 1.026801748, 0.01319825222, 110},
        // The heat of a feed at 800 C boils it away (1 + qh - f below 0): no
        // liquid leaves, the vapour is the feed and the steam, 1.04.
        {"feed at 800 C boils away", 800, 0.04, 14.7, 0.04, 1e8, 100, 0, 1.04, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> p(901);
        p[3] = c.Tf;
        p[4] = c.rs;
        p[6] = 10;
        p[7] = 100;
        p[8] = 25;
        p[9] = c.P;
        p[12] = 1;
        float rs = 0, LG = 0, n = 0, texit = 0, s = 0, v = 0;
        steamtable(p, rs, LG, n, texit, s, v);
        expectrel(rs, c.rsout, 1e-6, "steam ratio");
        expectrel(LG, c.LG, 2e-5, "liquid to vapour");
        EXPECT_EQ(n, 10.0f);
        expectrel(texit, c.texit, 2e-5, "exit temperature");
        expectrel(s, c.s, 2e-6, "liquid per feed");
        expectrel(v, c.v, 5e-5, "vapour per feed");
        EXPECT_EQ(p[18], c.Ts);
        EXPECT_EQ(p[17], texit);
        EXPECT_EQ(p[14], v);
        EXPECT_EQ(p[4], c.rs); // the element keeps what it held
    }
}

// The hottest feed the stripper's ranges take (593 C) leaves water in the
// column at every column pressure, down to 0 psia, where the steam table's
// vapour is poorest (1068.18 Btu/lb): its heat flashes all of it only at
// 100 + (1068.18 - 180.07) / 1.8 = 593.4 C. A degree hotter boils away whole
// at 0 psia.
TEST(SteamStripper, TheHottestFeedTheRangesTakeLeavesWaterAtEveryColumnPressure) {
    const double hottest = fieldrangebounds(FieldRange::ColumnTemperature).high;
    EXPECT_EQ(hottest, 593);
    for (const double P : {0.0, 0.05, 0.088, 1.27, 11.5, 14.7, 20.8, 30.0}) {
        for (const double Tf : {hottest, hottest + 1}) {
            SCOPED_TRACE("column " + std::to_string(P) + " psia, feed " + std::to_string(Tf) + " C");
            std::vector<double> p(901);
            p[3] = Tf;
            p[4] = 0; // the least steam, 0.001
            p[6] = 10;
            p[7] = 0; // at 0 psig, the poorest supply steam
            p[8] = 25;
            p[9] = P;
            float rs = 0, LG = 0, n = 0, texit = 0, s = 0, v = 0;
            steamtable(p, rs, LG, n, texit, s, v);
            if (Tf == hottest || P > 0) {
                EXPECT_GT(s, 0.0f);
            } else {
                EXPECT_EQ(s, 0.0f);
            }
        }
    }
}

TEST(SteamStripper, EquilibriumConstantAtTheColumn) {
    // Between 95 and 105 C (both excluded) the compound's K at 100 C; at
    // 105 C the Henry's law estimate, here the line through the compound's
    // constants at 25 and 100 C (work-list entry 98 = 2): 17.32974316.
    struct Case {
        const char* name;
        double P;
        double expected;
    } cases[] = {{"100 C", 14.7, 20}, {"105 C", 17.75, 17.32974316}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = stripperworld(20);
        w->calc.propworklist.setNumber(98, 2);
        w->parms({{9, c.P}});
        std::int16_t unit = 1;
        Engine e = w->engine();
        const double H = stripperconditions(e, unit);
        expectrel(w->calc.parmlist[13], c.expected, 1e-5, "element 13");
        EXPECT_EQ(H, w->calc.parmlist[13]);
    }
    // An acid at pH 7 with Ka 1e-7 keeps half of it; at 100 C no estimate
    // is asked for, so a compound without group data raises no message.
    auto w = stripperworld(20);
    w->calc.curcompound.tail[5] = 'k';
    w->calc.curcompound.hydroka = 1e-7f;
    std::int16_t unit = 1;
    Engine e = w->engine();
    stripperconditions(e, unit);
    expectrel(w->calc.parmlist[13], 10, 1e-6, "acid at pH 7");
    EXPECT_TRUE(w->headless.messages.shown.empty());
}

// A compound starts without a constant: the one element 13 holds (the
// previous compound's) is not used, and a K at 100 C of 0 or the marker
// 25 of a value not yet estimated is no constant. With no group data loaded
// UNIFAC gives none either, and the compound has no Henry's law constant of
// its own: nothing is stripped and the user is told once.
TEST(SteamStripper, WithoutAHenrysLawConstantNothingIsStripped) {
    struct Case {
        const char* name;
        float k100;
        double P;
    } cases[] = {{"110 C", 20, 20.8}, {"100 C, K100 0", 0, 14.7}, {"100 C, K100 not yet estimated", 25, 14.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = stripperworld(c.k100);
        w->calc.curcompound.hl = 0;
        w->parms({{9, c.P}, {13, 7.5}});
        // The results are the compound's: its balance brought 0.1 g/s.
        w->calc.resultcompound = w->calc.curcompound;
        runmodelfinite(*w, 1, runstripper);
        EXPECT_EQ(w->calc.parmlist[13], 0);
        EXPECT_EQ(w->calc.resultlist[181], 0); // fraction removed
        EXPECT_EQ(w->results(1).e, 0);
        expectrel(w->results(1).cout, 0.1, 1e-7, "all passes on");
        // The compound has no group code: UNIFAC is not asked (its word on
        // the missing code came at every call), and the one message says
        // what is lacking.
        const auto& shown = w->headless.messages.shown;
        const std::string told = "No Henry's law constant of benzene is at hand for the steam stripper (unit 1): "
                                 "benzene has no Henry's law constant of its own and no UNIFAC group code to "
                                 "estimate one at the column temperature (" +
                                 std::string(c.P > 14.7 ? "110" : "100") + " C) from: nothing is stripped.";
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, told);
    }
}

// A compound without a group code (hydrogen sulfide has none) and without
// a K at 100 C takes its own Henry's law constant to the column temperature
// as every other model does: hl x 10^(-B (1/(T + C) - 1/(25 + C))), y/x =
// 55555 hl; benzene's 5.5e-3 atm-m3/mol with B 1211.033, C 220.79 gives
// 4335.429 at 100 C and 5638.422 at 110 C (by hand), 305.5525 without
// Antoine constants. It is stripped, without a message; the unit's report
// says where the constant came from.
TEST(SteamStripper, ACompoundWithoutAGroupCodeTakesItsOwnConstantToTheColumn) {
    struct Case {
        const char* name;
        double P;
        float B, C;
        double expected;
    } cases[] = {
        {"100 C", 14.7, 1211.033f, 220.79f, 4335.428987},
        {"110 C", 20.8, 1211.033f, 220.79f, 5638.422310},
        {"no Antoine constants", 20.8, 0, 0, 305.5525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = stripperworld(0);
        w->calc.curcompound.antoineb = c.B;
        w->calc.curcompound.antoinec = c.C;
        w->calc.curcompound.antoinea = c.B > 0 ? 6.905f : 0.0f;
        w->parms({{9, c.P}});
        w->calc.resultcompound = w->calc.curcompound;
        w->report.printdetails = 1;
        std::int16_t unit = 1;
        Engine e = w->engine();
        steamstrippermodel(e, unit);
        // The properties at a temperature are worked in single precision.
        expectrel(w->calc.parmlist[13], c.expected, 1e-5, "element 13");
        EXPECT_GT(w->calc.resultlist[181], 0.99);
        EXPECT_TRUE(w->headless.messages.shown.empty());
        ASSERT_GE(w->report.reportcount, 1);
        EXPECT_EQ(w->report.line(1), "The Henry's law constant at the column (" +
                                         std::string(c.P > 14.7 ? "110" : "100") +
                                         " C) is the compound's own Henry's law constant taken to that temperature: "
                                         "it has no UNIFAC group code to estimate one from");
    }
}

// Actual trays: the tray efficiency is read at the K at 100 C the run works
// out, never at a record's 0. Benzene of 1e-6 atm-m3/mol (y/x 0.055555)
// without Antoine constants: a column at 100 C runs on 0.055555, where the
// table gives 0.75 - 0.17 x 0.0222 / 0.3 = 0.737409 (7.37409 of 10 trays);
// at 110 C the estimate that completes the record (49.5 x 0.055555^0.71 =
// 6.3586) gives the table's 0.3; the record's own K at 100 C stands where
// it has one (0.5: 0.41).
TEST(SteamStripper, ActualTraysAtTheRunsKAt100C) {
    struct Case {
        const char* name;
        float k100;
        double P;
        double trays;
    } cases[] = {
        {"the column's own constant at 100 C", 0, 14.7, 7.374087},
        {"a K at 100 C not yet estimated", 25, 14.7, 7.374087},
        {"the estimate at 110 C", 0, 20.8, 3},
        {"the record's K at 100 C", 0.5f, 20.8, 4.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = stripperworld(c.k100);
        w->calc.curcompound.hl = 1e-6f;
        w->parms({{2, 1}, {9, c.P}});
        w->calc.resultcompound = w->calc.curcompound;
        runmodelfinite(*w, 1, runstripper);
        expectrel(w->calc.resultlist[173], c.trays, 2e-6, "theoretical trays");
        // The record is the compound's as it was: nothing is stored in it.
        EXPECT_EQ(w->calc.curcompound.k100, c.k100);
    }
}

// A compound none of which reaches the column (beyond the trace every waste
// brings) is stripped of nothing whatever its constant: the constant it
// lacks changes no figure, and no note is made of it. What reaches the column is the compound's own load:
// the load of the compound calculated before (as the water routing finds
// the results before the compound is balanced) is not.
TEST(SteamStripper, ACompoundThatDoesNotArriveGetsNoNote) {
    compoundrec other;
    other.number = 96;
    other.name = "hexane";
    struct Case {
        const char* what;
        float cin;
        bool own; // the results are the compound's
        bool told;
    } cases[] = {
        {"none of it arrives", 0, true, false},
        // 10 L/s of a waste without the compound bring its trace, 1e-20 mg/L.
        {"only the trace of a waste without it arrives", 1e-22f, true, false},
        {"the compound before brought a load", 0.1f, false, false},
        {"some of it arrives", 1e-9f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = stripperworld(0);
        w->calc.curcompound.hl = 0;
        w->results(1).cin = c.cin;
        w->calc.resultcompound = c.own ? w->calc.curcompound : other;
        std::int16_t unit = 1;
        Engine e = w->engine();
        stripperconditions(e, unit);
        EXPECT_EQ(w->calc.parmlist[13], 0);
        EXPECT_EQ(w->headless.messages.shown.size(), c.told ? 1u : 0u);
    }
}

TEST(SteamStripper, ColumnWithoutAVentLink) {
    // 10 L/s carrying 0.1 g/s, K at 100 C 20, theoretical stages.
    auto w = stripperworld(20);
    runmodelfinite(*w, 1, runstripper);
    const resultrec& r = w->results(1);
    const auto& L = w->calc.resultlist;
    const double fr = 0.8009492178, yout = 5.744872487e-05;
    expectrel(L[172], 0.04, 1e-6, "steam ratio");
    EXPECT_EQ(L[173], 10);
    EXPECT_EQ(L[174], 100);
    EXPECT_EQ(L[175], 0);
    expectrel(L[176], 1.990507822, 2e-5, "treated water mg/L");
    // The vapour and the dissolved gas of the feed, 10 / s L/s.
    expectrel(L[177], 17.83517101, 5e-5, "vapour mol/s");
    EXPECT_EQ(L[178], 100);
    expectrel(L[179], 0.000727240976, 5e-5, "gas to vapour");
    expectrel(L[180], 1e6 * yout, 5e-5, "vent ppmv");
    expectrel(L[181], fr, 1e-5, "fraction removed");
    expectrel(L[196], 0.0323489324, 5e-5, "vapour per feed");
    expectrel(L[197], 1 / 24.24522367, 2e-5, "vapour to liquid");
    expectrel(r.cout, 0.01990507822, 2e-5, "cout");
    expectrel(r.cmtr, -0.08009492178, 1e-5, "cmtr");
    // The engine's second run forms the mole fraction from its own vent gas.
    expectrel(r.yout, yout, 5e-5, "yout");
    EXPECT_EQ(w->calc.ventrec[1].gasfraction, r.yout);
    // Without a link the stripped compound is the unit's emission.
    expectrel(r.e, 0.08009492178, 1e-5, "emission");
    EXPECT_EQ(r.eunit, r.e); // its own emission, booked once
    EXPECT_EQ(r.eendofline, 0.0f);
    EXPECT_EQ(r.gmvent, 0);
    expectrel(r.gmout, 17.84916689, 5e-5, "gas leaving");
    expectrel(r.wfactor, 1.007651068, 2e-6, "water-flow factor");
    EXPECT_EQ(w->project.units[1].temp, 100);
    EXPECT_EQ(w->calc.parmlist[13], 20);
    expectrel(w->calc.parmlist[17], 30.53150813, 2e-5, "element 17");
    EXPECT_EQ(w->calc.parmlist[18], 100);
}

TEST(SteamStripper, ColumnHandsItsVapourToItsVentLink) {
    auto w = stripperworld(20);
    ventlink(*w, 2, 1, 3);
    w->unit(3, 18, 0, 0);
    w->calc.currentunit = 1;
    runmodelfinite(*w, 1, runstripper);
    const resultrec& r = w->results(1);
    const resultrec& lr = w->results(2);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.vout, 0);
    EXPECT_EQ(r.linkno, 2);
    expectrel(lr.gmvent, 17.84916689, 5e-5, "link gas");
    expectrel(lr.yvent, 5.744872487e-05, 5e-5, "link mole fraction");
    expectrel(lr.gmwater, 17.83517101, 5e-5, "link water vapour");
    expectrel(w->project.units[2].uvent, 546276.041, 5e-5, "link flow cm3/s");
    EXPECT_EQ(w->project.units[2].temp, 100);
    expectrel(lr.vup, 0.08009492178, 1e-4, "link compound g/s");
}

// Steam of 0.004 per feed does not bring the 95 C feed to the boiling point
// (v = g - qh below 0): the column has no vapour, its liquid to vapour ratio
// is 1e8 and it strips next to nothing, K / 1e8 = 2e-7; the user is told
// once over the engine's two runs. The dissolved gas of the feed, 0.04 m3
// per m3 of 10 / s L/s, carries what is stripped to the link.
TEST(SteamStripper, AColumnWithoutVapourHasNone) {
    auto w = stripperworld(20);
    w->parms({{4, 0.004}});
    ventlink(*w, 2, 1, 3);
    w->unit(3, 18, 0, 0);
    w->calc.currentunit = 1;
    runmodelfinite(*w, 1, runstripper);
    const auto& L = w->calc.resultlist;
    EXPECT_EQ(L[196], 0);
    EXPECT_EQ(L[177], 0);
    EXPECT_EQ(w->calc.parmlist[14], 0);
    expectrel(L[197], 1e-8, 1e-6, "vapour to liquid");
    expectrel(L[181], 2e-7, 1e-4, "fraction removed");
    const resultrec& r = w->results(1);
    const resultrec& lr = w->results(2);
    expectrel(lr.gmvent, 0.01295163533, 5e-5, "link gas");
    EXPECT_EQ(lr.gmwater, 0);
    expectrel(w->project.units[2].uvent, 396.3864598, 5e-5, "link flow cm3/s");
    expectrel(lr.vup, 2e-8, 1e-4, "link compound g/s");
    expectrel(r.cout + lr.vup, 0.1, 1e-6, "balance");
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The steam of the steam stripper (unit 1) does not bring the feed to the boiling point "
                             "at the column: the column has no vapour.");
}

// A feed at 800 C boils away in the column: no water leaves it (its water
// factor is 0), all of the compound goes with the vapour to the link, and
// the vapour and dissolved gas are those of the water that reaches the
// column, 6 L/s of its waste and 4 L/s from the unit before it (the routing
// leaves the column itself no water). Before, the liquid per feed went
// below 0, the water leaving and the vent gas with it, and the stripped
// compound reached the link at a mole fraction of 0.
TEST(SteamStripper, AColumnThatBoilsItsFeedAway) {
    auto w = stripperworld(20);
    w->parms({{3, 800}});
    w->project.units[1].wflow = 0;
    w->project.wastes[1].flow = 6;
    w->project.units[1].waste = 1;
    w->unit(4, 21, 0, 4).endunit = 1;
    ventlink(*w, 2, 1, 3);
    w->unit(3, 18, 0, 0);
    w->calc.currentunit = 1;
    runmodelfinite(*w, 1, runstripper);
    const auto& L = w->calc.resultlist;
    const resultrec& r = w->results(1);
    const resultrec& lr = w->results(2);
    EXPECT_EQ(r.wfactor, 0);
    EXPECT_EQ(L[181], 1);
    EXPECT_EQ(r.cout, 0);
    expectrel(r.cmtr, -0.1, 1e-7, "cmtr");
    EXPECT_EQ(L[176], 0);
    expectrel(L[177], 577.7777778, 1e-6, "vapour mol/s");
    expectrel(L[179], 2.262064343e-05, 1e-6, "gas to vapour");
    expectrel(lr.gmvent, 577.7921277, 1e-6, "link gas");
    expectrel(lr.yvent, 2.215755019e-06, 1e-6, "link mole fraction");
    expectrel(w->project.units[2].uvent, 17683402.15, 1e-6, "link flow cm3/s");
    expectrel(lr.vup, 0.1, 1e-6, "link compound g/s");
    EXPECT_EQ(w->calc.parmlist[17], 100);
    const auto& shown = w->headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The feed of the steam stripper (unit 1) boils away wholly in the column: no treated "
                             "water leaves it, and all of the compound leaves with the vapour.");
}

TEST(SteamStripper, TheoreticalTrays) {
    struct Case {
        const char* name;
        double option, stages;
        double trays, fr;
    } cases[] = {
        {"actual trays at K100 0.5: 0.41 of them", 1, 10, 4.1, 0.0206226161},
        {"theoretical stages above 30 count as 30", 0, 45, 30, 0.02062261857},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = stripperworld(0.5f);
        w->parms({{2, c.option}, {6, c.stages}});
        runmodelfinite(*w, 1, runstripper);
        expectrel(w->calc.resultlist[173], c.trays, 1e-6, "trays");
        expectrel(w->calc.resultlist[181], c.fr, 1e-4, "fraction removed");
        expectrel(w->results(1).e, c.fr * 0.1, 1e-4, "emission");
    }
}

TEST(SteamStripper, NoSteamRatioAndNoWater) {
    auto w = stripperworld(20);
    w->parms({{4, 0}});
    w->project.units[1].wflow = 0;
    runmodelfinite(*w, 1, runstripper);
    const auto& L = w->calc.resultlist;
    expectrel(L[172], 0.001, 1e-6, "steam ratio");
    EXPECT_EQ(L[176], 0); // no treated water concentration without water
    EXPECT_EQ(L[177], 0);
    EXPECT_EQ(L[179], 0);
    EXPECT_GT(w->results(1).e, 0); // the stripped compound still leaves
}

TEST(SteamStripper, ReportLines) {
    auto w = stripperworld(0.5f);
    w->parms({{2, 1}});
    w->report.printdetails = 1;
    std::int16_t unit = 1;
    Engine e = w->engine();
    steamstrippermodel(e, unit);
    ASSERT_EQ(w->report.reportcount, 9);
    std::vector<std::string> lines;
    for (long i = 1; i <= 9; ++i) lines.push_back(w->report.line(i));
    EXPECT_EQ(lines[0], "The steam is saturated at 100 (psig)");
    // 1 / 24.2452 = 0.041245; v / s = 0.0323489 / 1.007651 = 0.032103
    EXPECT_EQ(lines[1], "The external steam to feed ratio is 0.04 (in the column, 0.041245)");
    EXPECT_EQ(lines[2], "The condensate to treated feed ratio is 0.032103");
    EXPECT_EQ(lines[3], "The Henry's law units are mol fraction vapor per mol fraction liquid (Y/X)");
    EXPECT_EQ(lines[4], "Estimated trays by O'Connell correlation.  Actual number of trays are 10");
    EXPECT_EQ(lines[5], "The tray efficiency is 0.41 at the K at 100 C of 0.5 (Y/X)");
    EXPECT_EQ(lines[6], "The theoretical trays are 4.1");
    EXPECT_EQ(lines[7], " Henry's law (Y/X) 100C 0.5");
    EXPECT_EQ(lines[8], " The fraction removed from the wastewater (fr) is 0.020623");
    // A column that boils its feed away has no treated water for the ratio.
    w->parms({{3, 800}});
    w->report.reportcount = 0;
    steamstrippermodel(e, unit);
    ASSERT_EQ(w->report.reportcount, 9);
    EXPECT_EQ(w->report.line(3),
              "The condensate to treated feed ratio is undefined (no treated water leaves the column)");
    EXPECT_EQ(w->report.line(9), " The fraction removed from the wastewater (fr) is 1.");
}

using VentGasUnitRecords = ParamRecords;

TEST_F(VentGasUnitRecords, TypeListsAndANewStrippersDefaults) {
    // Position 20 of each names nothing.
    // Each condenser row has a record of its own: the stored value (8) and
    // the cooling-water temperature (12) are two.
    checktypelist(db, 18, {0, 272, 273, 274, 275, 276, 0, 315, 278, 279, 280, 277, 281, 0, 0, 0, 0, 0, 64});
    checktypelist(db, 19, {0, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 0, 0, 295, 296, 64});
    checktypelist(db, 20, {0, 297, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (long record : {272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289,
                        290, 291, 292, 293, 294, 295, 296, 297, 315}) {
        const paramrec p = db.record(record);
        EXPECT_FALSE(std::string(p.caption.trimmed()).empty()) << record;
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty()) << record;
        EXPECT_TRUE(std::string(p.text2.trimmed()).empty()) << record;
    }
    EXPECT_EQ(db.record(297).high, 1.0f); // the removal efficiency is a fraction

    // A new steam stripper stands as the standard column; a new condenser
    // leaves at 25 C.
    auto project = std::make_unique<Project>();
    project->unitcount = 2;
    project->units[1].type = 19;
    project->units[1].endunit = 1;
    project->units[2].type = 18;
    project->units[2].endunit = 2;
    std::vector<double> parmlist(901);
    std::int16_t worktype = 0;
    const auto names = readunittypelist(db);
    DefaultsWork dw{*project, db, parmlist, worktype, names};
    resetdefaults(dw);
    showtypedefaults(dw, 1);
    showtypedefaults(dw, 2);
    Databases databases;
    auto calc = std::make_unique<Calc>(databases.unifac);
    loadunitparms(*project, *calc, 1);
    const double column[20] = {0, 0, 1, 95, 0.04, 0, 10, 100, 25, 14.7, 0.04, 50, 1, 0, 0, 0, 0, 0, 0, 7};
    for (int k = 2; k <= 19; ++k)
        EXPECT_NEAR(calc->parmlist[static_cast<std::size_t>(k)], column[k], std::fabs(column[k]) * 1e-6)
            << "element " << k;
    loadunitparms(*project, *calc, 2);
    EXPECT_EQ(calc->parmlist[3], 25);
    EXPECT_EQ(calc->parmlist[13], 0);
    EXPECT_EQ(calc->parmlist[19], 7);
}

} // namespace
} // namespace tarven::testing
