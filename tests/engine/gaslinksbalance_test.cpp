// The gas side of the collection units: the unit balance with its
// neighbours, the emission breakdown, the report values and the unit flow
// properties. Expected numbers come from gaslinks_reference.py beside this
// file or from the hand arithmetic in the comments.
#include "engine/gaslinksbalance.h"

#include "engine/gaslinks.h"
#include "enginefixture.h"
#include "estimation/unitprops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarven;
using tarven::testing::EngineWorld;

namespace {

constexpr float kBenzeneMw = 78.11f;

class GasBalance : public ::testing::Test {
protected:
    GasBalance() { fresh(); }
    void fresh() {
        w = tarven::testing::makeWorld();
        w->calc.curcompound.mw = kBenzeneMw;
    }
    unitrec& unit(int n) { return w->project.units[static_cast<std::size_t>(n)]; }
    resultrec& result(int n) { return w->results(n); }
    ventrec& node(int n) { return w->calc.ventrec[static_cast<std::size_t>(n)]; }
    void balance(int u) {
        Engine e = w->engine();
        collectunitbalance(e, u);
    }
    void gasbalance(int u) {
        Engine e = w->engine();
        collectgasbalance(e, u);
    }

    std::unique_ptr<EngineWorld> w;
};

TEST_F(GasBalance, ClosedUnitMixesItsHeadspace) {
    // Unit 1 ends at unit 2 and passes 0.01 mol/s of gas at 1e-4; unit 2 takes
    // 0.005 mol/s of air through its vent, which carries fevent 0.2 of the
    // 0.002 g/s of its waste less the 10 % emitted at the drop; its water
    // loses feunit 0.05 of 0.003 g/s; its line carries 0.012 mol/s down, of
    // which 0.002 leave through a vent duct. What enters (0.015 mol/s) is
    // shared over the gas that leaves (0.012 mol/s down the line).
    w->unit(1, 5, 2);
    result(1).gmout = 0.01f;
    result(1).yout = 1e-4f;
    w->unit(2, 5, 3).twastef = 1; // direct inflow
    w->unit(3, 5, 3);
    resultrec& r = result(2);
    r.gmvent = 0.005f;
    r.fevent = 0.2f;
    r.fedrop = 0.1f;
    r.cwaste = 0.002f;
    r.cin = 0.003f;
    r.feunit = 0.05f;
    r.gmline = 0.012f;
    r.gmduct = 0.002f;
    balance(2);
    EXPECT_NEAR(r.gmup, 0.01, 1e-9);
    EXPECT_NEAR(r.yup, 1e-4, 1e-10);
    EXPECT_EQ(r.gmtoup, 0.0f);
    EXPECT_NEAR(r.vin, 0.00036, 1e-10);
    EXPECT_NEAR(r.yunit, 0.0005019502411 * 1.25, 1e-9);
    EXPECT_NEAR(r.yline, 0.0005019502411 * 1.25, 1e-9);
    EXPECT_NEAR(r.vline, 0.000470488 * 1.25, 1e-9);
    EXPECT_NEAR(r.gmout, 0.01, 1e-9);
    EXPECT_EQ(r.ehub, 0.0f);
    EXPECT_EQ(r.eunit, 0.0f); // closed: nothing from its surface
}

TEST_F(GasBalance, PressureConduitClearsItsGasSide) {
    w->unit(1, 14, 1);
    resultrec& r = result(1);
    for (double* f : {&r.vup, &r.vin, &r.vline, &r.vout, &r.vvent, &r.yup, &r.ytoup, &r.yin, &r.yline, &r.yout,
                      &r.yvent})
        *f = 1;
    for (double* f : {&r.gmup, &r.gmtoup, &r.gmline, &r.gmout, &r.gmvent}) *f = 1;
    r.e = 3;
    w->calc.resultlist[171] = 9;
    balance(1);
    for (double f : {r.vup, r.vin, r.vline, r.vout, r.vvent, r.yup, r.ytoup, r.yin, r.yline, r.yout, r.yvent})
        EXPECT_EQ(f, 0.0);
    for (double f : {r.gmup, r.gmtoup, r.gmline, r.gmout, r.gmvent}) EXPECT_EQ(f, 0.0);
    EXPECT_EQ(r.e, 3.0f);
    EXPECT_EQ(w->calc.resultlist[171], 9.0);
}

TEST_F(GasBalance, NoMolecularWeightIsBalancedAs100) {
    w->calc.curcompound.mw = 0;
    w->unit(1, 5, 2);
    result(1).gmout = 0.01f;
    result(1).yout = 1e-4f;
    w->unit(2, 5, 2);
    balance(2);
    EXPECT_EQ(w->calc.curcompound.mw, 100.0f);
    EXPECT_NEAR(result(2).yup, 1e-4, 1e-10); // 0.01 x 1e-4 x 100 / 0.01 / 100
}

TEST_F(GasBalance, NoUpstreamFeeders) {
    w->unit(1, 5, 1);
    w->unit(2, 5, 1);
    node(2).linestate = 1; // a closed line does not feed
    result(2).gmout = 0.01f;
    w->unit(3, 16, 1);     // nor does a vent link
    result(1).gmup = result(1).yup = result(1).gmtoup = 1;
    balance(1);
    EXPECT_EQ(result(1).gmup, 0.0f);
    EXPECT_EQ(result(1).yup, 0.0f);
    EXPECT_EQ(result(1).gmtoup, 0.0f);
}

TEST_F(GasBalance, OpenUnitsAndTheirVents) {
    // An open unit with direct inflow: its headspace mixture is 0 for the
    // line, but yunit keeps the mixed value.
    w->unit(1, 5, 2);
    result(1).gmout = 0.01f;
    result(1).yout = 1e-4f;
    unitrec& open = w->unit(2, 3, 2);
    open.open = 1;
    open.twastef = 1;
    result(2).gmline = 0.01f;
    result(2).gmvent = -0.002f;
    balance(2);
    EXPECT_NEAR(result(2).yunit, 1e-4, 1e-10);
    EXPECT_EQ(result(2).yline, 0.0f);
    EXPECT_EQ(result(2).vline, 0.0f);
    EXPECT_EQ(result(2).yin, 0.0f);
    EXPECT_NEAR(result(2).gmvent, -0.002, 1e-9);

    // Without direct inflow it loses its vent flows.
    open.twastef = 0;
    open.vent = 50;
    resultrec& r = result(2);
    r.vvent = r.yvent = r.cvent = r.vin = r.yin = 1;
    r.gmvent = -0.002f;
    balance(2);
    for (double f : {r.vvent, r.yvent, r.cvent, r.vin, r.yin, static_cast<double>(r.gmvent)}) EXPECT_EQ(f, 0.0);
    EXPECT_EQ(open.vent, 0.0f);

    // An open collection sump always leaves open.
    w->unit(3, 7, 3);
    balance(3);
    EXPECT_EQ(unit(3).open, 1);
}

// The gas that comes up a line's end carries the mixture the unit below
// gives it up at, at every unit and in every vent design mode.
TEST_F(GasBalance, DesignModeTwoGasComingUpALineCarriesTheMixtureAtEveryUnit) {
    w->project.generalSettings().venttargetmode() = 2;
    for (int u : {1, 2}) {
        w->unit(u, 5, 3);
        result(u).gmline = -0.01f;
        result(u).yout = 1e-4f;
        result(u).vout = 1;
    }
    w->unit(3, 5, 3);
    result(3).ytoup = 2e-4f; // the mixture unit 3 gives its gas up at
    result(3).yup = 5e-4f;   // not that of the gas that reaches it
    balance(1);
    balance(2);
    EXPECT_NEAR(result(1).vout, 2e-4 * -0.01 * kBenzeneMw, 1e-10); // from the end unit's mixture
    EXPECT_EQ(result(1).yout, 2e-4f);
    EXPECT_NEAR(result(2).vout, 2e-4 * -0.01 * kBenzeneMw, 1e-10);
    EXPECT_EQ(result(2).yout, 2e-4f);
}

TEST_F(GasBalance, ExitTakingGasInClearsItsOutlet) {
    w->unit(1, 5, 1);
    result(1).gmline = 0.01f;
    result(1).gmduct = 0.02f; // gmout = -0.01
    result(1).yout = 1e-4f;
    result(1).vout = 1;
    balance(1);
    EXPECT_NEAR(result(1).gmout, -0.01, 1e-9);
    EXPECT_EQ(result(1).yout, 0.0f);
    EXPECT_EQ(result(1).vout, 0.0f);
}

TEST_F(GasBalance, OnlySixFeedersReceivePushedBackGas) {
    for (int feeders : {7, 30}) {
        fresh();
        const int u = feeders + 1;
        for (int n = 1; n <= feeders; ++n) {
            w->unit(n, 5, u);
            result(n).gmline = -0.001f; // their lines flow up, out of u
            result(n).gmout = -0.001f;
            result(n).yout = 1;
        }
        w->unit(u, 5, u);
        result(u).gmvent = 0.01f;
        result(u).cin = 0.01f;
        result(u).feunit = 0.1f;
        balance(u);
        // The gas leaving goes up the feeders' lines, 0.001 mol/s each;
        // C = cin feunit = 0.001 g/s: Ymix = 0.001 / (0.001 feeders) / MW.
        const float ymix = static_cast<float>(0.001 / (0.001 * feeders) / kBenzeneMw);
        for (int n = 1; n <= feeders; ++n) {
            if (n <= 6) {
                EXPECT_NEAR(result(n).yout, ymix, 1e-6 * ymix) << feeders << " feeders, unit " << n;
            } else {
                EXPECT_EQ(result(n).yout, 1.0f) << feeders << " feeders, unit " << n;
            }
        }
        EXPECT_NEAR(result(u).gmtoup, 0.001 * feeders, 1e-7);
    }
}

TEST_F(GasBalance, UnusualOpenValueSkipsTheMixture) {
    w->unit(1, 5, 2);
    result(1).gmline = -0.001f;
    result(1).yout = 1;
    unitrec& u = w->unit(2, 5, 3);
    u.open = 2;
    u.twastef = 1;
    w->unit(3, 5, 3);
    resultrec& r = result(2);
    r.gmvent = -0.01f;
    r.gmline = 0.02f;
    r.gmduct = 0.005f;
    r.gmout = 7;
    r.cin = 0.01f;
    r.feunit = 0.1f;
    balance(2);
    EXPECT_EQ(result(1).yout, 0.0f); // pushed back with a mixture of 0
    EXPECT_EQ(r.yin, 0.0f);
    EXPECT_EQ(r.gmout, 7.0f); // not recomputed
}

TEST_F(GasBalance, EmissionBreakdown) {
    // An open unit: its surface loses feunit x cin; gas arriving upstream and
    // through the vent, and line gas going back, leave at its ends.
    w->unit(1, 3, 1).open = 1;
    resultrec& r = result(1);
    r.feunit = 0.5f;
    r.cin = 0.004f;
    r.gmup = 0.01f;
    r.yup = 1e-4f;
    r.vin = 0.001f;
    r.vline = -0.0005f;
    r.wasteflowin = 1;
    gasbalance(1);
    EXPECT_NEAR(r.eunit, 0.002, 1e-10);
    EXPECT_NEAR(r.eheadin, 0.01 * 1e-4 * kBenzeneMw + 0.001, 1e-9);
    EXPECT_NEAR(r.eheadout, 0.0005, 1e-10);
    // An exit: the end of the line emits gmline x yout x MW.
    r.gmline = 0.02f;
    r.yout = 1e-4f;
    gasbalance(1);
    EXPECT_NEAR(r.eendofline, 0.02 * 1e-4 * kBenzeneMw, 1e-10);
    EXPECT_NEAR(r.e, r.eunit + r.eheadin + r.eheadout + r.eendofline, 1e-9);

    // A closed unit whose feeders are no open channel: no surface loss.
    fresh();
    w->unit(1, 3, 2);
    w->unit(2, 24, 2); // it ends at a treatment unit
    result(1).eunit = 1;
    result(1).gmline = 0.02f;
    result(1).yout = 1e-4f;
    result(1).feline = 0.5f;
    result(1).cline = 1;
    gasbalance(1);
    EXPECT_EQ(result(1).eunit, 0.0f);
    EXPECT_NEAR(result(1).eendofline, 0.02 * 1e-4 * kBenzeneMw, 1e-10);
    EXPECT_EQ(result(1).eline, 0.0f); // only an open channel emits along its line
    node(1).linestate = 3;
    result(1).vline = 0.25f;
    result(1).vout = -0.125f;
    gasbalance(1);
    EXPECT_NEAR(result(1).eline, 0.5 + 0.25 - 0.125, 1e-7);

    // A unit that ends at another collection unit has no end of line.
    fresh();
    w->unit(1, 3, 2);
    w->unit(2, 5, 2);
    result(1).gmline = 0.02f;
    result(1).yout = 1e-4f;
    gasbalance(1);
    EXPECT_EQ(result(1).eendofline, 0.0f);
}

// A closed drain hub whose line carries no gas takes in 0.01 mol/s of air at
// its opening, which strips vin = fevent 0.2 x 0.002 g/s = 0.0004 g/s; the
// vent link 2 draws the hub's gas to the air. The link takes the opening's
// gas up to its draw, the rest of its draw comes in at the exit below
// (outside air, whatever the line's outlet fraction), and the opening's gas
// beyond the draw returns its compound at the opening: the hub's emission and
// the link's together are vin (gaslinks_reference.py).
TEST_F(GasBalance, AVentLinkDrawingAClosedHubTakesTheCompoundItsOpeningsGasTookIn) {
    const struct {
        float gmduct;
        double link, ehub, y;
    } cases[] = {{0.004f, 0.00016, 0.00024, 0.0005120983229}, {0.025f, 0.0004, 0.0, 0.0002048393292}};
    for (const auto& k : cases) {
        fresh();
        w->unit(1, 4, 3).twastef = 1;
        w->unit(3, 24, 3); // the line ends at a treatment unit
        unitrec& l = w->unit(2, 16, 2);
        l.startunit = 1;
        l.temp = 0;
        l.cmr = k.gmduct * 22400; // cm3/s at 0 C
        resultrec& r = result(1);
        r.gmvent = 0.01f;
        r.fevent = 0.2f;
        r.cwaste = 0.002f;
        r.gmduct = k.gmduct;
        r.yout = 1e-4f; // the line's outlet: not what the link draws
        result(2).gmvent = k.gmduct;
        balance(1);
        EXPECT_NEAR(r.vin, 0.0004, 1e-10);
        EXPECT_NEAR(r.ehub, k.ehub, 1e-10) << k.gmduct;
        EXPECT_NEAR(ductdraw(w->project, w->calc, 1, kBenzeneMw).fraction, k.y, k.y * 1e-6) << k.gmduct;
        Engine e = w->engine();
        gaslinks(e);
        EXPECT_NEAR(result(2).yvent, k.y, k.y * 1e-6) << k.gmduct;
        EXPECT_NEAR(node(1).conduitload, k.link, k.link * 1e-5) << k.gmduct;
        EXPECT_NEAR(result(2).e, k.link, k.link * 1e-5) << k.gmduct;
        EXPECT_NEAR(r.e, k.ehub, 1e-10) << k.gmduct; // the hub keeps what leaves its opening
        EXPECT_NEAR(r.e + result(2).e, 0.0004, 1e-9) << k.gmduct;
    }

    // Line gas flowing down reaches the exit less what the link draws from
    // the end of the line: (0.02 - 0.005) x 1e-4 x MW; a link that draws
    // more than the line brings leaves the exit nothing.
    fresh();
    w->unit(1, 3, 2);
    w->unit(2, 24, 2);
    resultrec& r = result(1);
    r.gmline = 0.02f;
    r.gmduct = 0.005f;
    r.yout = 1e-4f;
    gasbalance(1);
    EXPECT_NEAR(r.eendofline, 0.015 * 1e-4 * kBenzeneMw, 1e-10);
    EXPECT_NEAR(ductdraw(w->project, w->calc, 1, kBenzeneMw).fraction, 1e-4, 1e-10);
    r.gmduct = 0.03f;
    gasbalance(1);
    EXPECT_EQ(r.eendofline, 0.0f);
    // 0.02 mol/s of line gas at 1e-4 and 0.01 of outside air.
    EXPECT_NEAR(ductdraw(w->project, w->calc, 1, kBenzeneMw).fraction, 0.02 * 1e-4 / 0.03, 1e-10);
}

// A vent link at manhole 1 draws 0.03 mol/s at the end of its line, which
// brings 0.01 mol/s at 1e-4: the other 0.02 mol/s come up from manhole 2
// below, whose closed headspace shares the 0.0004 g/s its opening's air
// takes in (fevent 0.2 of its 0.002 g/s) over the 0.05 mol/s its line
// carries on and those 0.02. The link takes that gas at manhole 2's mixture,
// 0.0004 / 0.07 / MW, not at manhole 1's line-end fraction; manhole 1's line
// takes it in with that load, and what manhole 2 gives up by both ways is
// all it gathered.
TEST_F(GasBalance, TheGasALinkDrawsFromTheUnitBelowIsThatUnitsHeadspaceGas) {
    w->unit(1, 5, 2);
    w->unit(2, 5, 3).twastef = 1; // direct inflow
    w->unit(3, 24, 3);
    resultrec& top = result(1);
    top.gmline = 0.01f;
    top.gmduct = 0.03f;
    top.gmout = -0.02f;
    top.yout = 1e-4f;
    resultrec& r = result(2);
    r.gmvent = 0.07f;
    r.fevent = 0.2f;
    r.cwaste = 0.002f;
    r.gmline = 0.05f;
    balance(2);
    const double Y = 0.0004 / 0.07 / kBenzeneMw;
    EXPECT_NEAR(r.ytoup, Y, Y * 1e-5);
    EXPECT_NEAR(ductdraw(w->project, w->calc, 1, kBenzeneMw).fraction, (0.01 * 1e-4 + 0.02 * Y) / 0.03, Y * 1e-5);
    EXPECT_NEAR(top.vout, -0.02 * Y * kBenzeneMw, 0.0004 * 1e-5);
    EXPECT_NEAR(lineendload(top, kBenzeneMw), top.vout, 1e-12);
    EXPECT_NEAR(r.vline - top.vout, 0.0004, 0.0004 * 1e-5);
}

// Gas that comes up into the end of manhole 1's line from manhole 2 below
// (its line flowing up 0.02 mol/s, or its vent link drawing 0.03 mol/s where
// its line brings 0.01) carries manhole 2's headspace mixture: the 0.0004
// g/s its opening's air takes in shared over the 0.05 mol/s its line carries
// on and those 0.02, so 0.0004 x 0.02 / 0.07 g/s. Each unit books it alike,
// whichever is balanced last (the detailed report balances a unit again on
// its own after the passes).
TEST_F(GasBalance, GasComingUpALineCarriesOneLoadWhicheverUnitIsBalancedLast) {
    const struct {
        float gmline, gmduct;
    } cases[] = {{-0.02f, 0}, {0.01f, 0.03f}};
    const double drawnup = -0.0004 * 0.02 / 0.07;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gmline);
        fresh();
        w->unit(1, 5, 2);
        w->unit(2, 5, 3).twastef = 1; // direct inflow
        w->unit(3, 24, 3);
        resultrec& top = result(1);
        top.gmline = c.gmline;
        top.gmduct = c.gmduct;
        top.gmout = c.gmline - c.gmduct;
        resultrec& r = result(2);
        r.gmvent = 0.07f;
        r.fevent = 0.2f;
        r.cwaste = 0.002f;
        r.gmline = 0.05f;
        r.yup = 5e-4f; // left by an earlier pass: no gas reaches it now
        balance(2);
        EXPECT_NEAR(top.vout, drawnup, 1e-5 * -drawnup);
        balance(1);
        EXPECT_NEAR(top.vout, drawnup, 1e-5 * -drawnup);
        balance(2);
        EXPECT_NEAR(top.vout, drawnup, 1e-5 * -drawnup);
        EXPECT_NEAR(r.vline - top.vout, 0.0004, 0.0004 * 1e-5);
    }
}

TEST_F(GasBalance, ClosedUnitFedByAnOpenChannelCountsItsVentInflowOnce) {
    w->unit(1, 1, 2);
    node(1).linestate = 3; // an open U drain feeds unit 2
    w->unit(2, 5, 2);
    resultrec& r = result(2);
    r.vline = -0.002f; // line gas flowing back into the drain
    r.vin = 0.001f;
    r.gmup = 0.01f;
    r.yup = 1e-4f;
    r.eunit = 0.3f;
    gasbalance(2);
    EXPECT_NEAR(r.eheadin, 0.002 + 0.001 + 0.01 * 1e-4 * kBenzeneMw, 1e-9);
    EXPECT_EQ(r.eunit, 0.3f); // kept
}

TEST_F(GasBalance, LiftStationAndCoveredSump) {
    w->unit(1, 15, 1);
    result(1).eunit = 0.2f;
    result(1).vline = 0.1f;
    gasbalance(1);
    EXPECT_EQ(result(1).eunit, 0.2f);
    // The gas it sends down its line enters the line; the gas coming up
    // its line enters its headspace (its model mixes it in) and stays booked.
    EXPECT_EQ(result(1).vline, 0.1f);
    result(1).vline = -0.1f;
    gasbalance(1);
    EXPECT_EQ(result(1).vline, -0.1f);

    // A covered sump sends the share rsv3 of its hub emission to the control device.
    w->unit(2, 8, 2).rsv3 = 0.9f;
    result(2).vvent = -0.01f;
    result(2).wasteflowin = 1;
    gasbalance(2);
    EXPECT_NEAR(result(2).econtrol, 0.009, 1e-9);
    EXPECT_NEAR(result(2).ehub, 0.001, 1e-9);
    EXPECT_NEAR(result(2).e, 0.001, 1e-9);
}

// Link 4 brings 0.01 mol/s of gas at 3e-4 from manhole 1 to manhole 2,
// which has no link of its own; manhole 1's line brings another 0.01 mol/s at
// 1e-4. A closed manhole mixes the link's gas into its headspace and sends
// it down its line with the rest (0.02 mol/s at (1e-6 + 3e-6) / 0.02 =
// 2e-4): it emits none of it. An open one lets it out to the air at the unit
// with the line's gas ((0.01 x 3e-4 + 0.01 x 1e-4) x 78.11 g/s) and its
// headspace holds none.
TEST_F(GasBalance, TheGasALinkBringsLeavesAClosedHeadspaceWithItsAir) {
    struct Case {
        std::int16_t open;
        double yline, e;
    };
    for (const Case k : {Case{0, 2e-4, 0.0}, Case{1, 0.0, 0.01 * 4e-4 * kBenzeneMw}}) {
        SCOPED_TRACE(k.open);
        fresh();
        for (int u : {1, 2}) w->unit(u, 5, u + 1).temp = 20;
        w->unit(3, 46, 3);
        unitrec& link = w->unit(4, 16, 2);
        link.startunit = 1;
        link.temp = 20;
        link.uvent = static_cast<float>(0.01 * 22400 * 293 / 273);
        result(4).gmvent = 0.01f;
        result(4).yvent = 3e-4f;
        result(1).gmout = 0.01f;
        result(1).yout = 1e-4f;
        unit(2).open = k.open;
        result(2).gmline = 0.02f;
        balance(2);
        const resultrec& r = result(2);
        EXPECT_NEAR(r.vup, 0.01 * 3e-4 * kBenzeneMw, 1e-9);
        EXPECT_NEAR(r.yline, k.yline, 1e-9);
        EXPECT_NEAR(r.vline, 0.02 * k.yline * kBenzeneMw, 1e-9);
        EXPECT_NEAR(r.e, k.e, 1e-9);
    }
}

TEST_F(GasBalance, WithoutDirectInflowTheVentGasIsTheUnitsGas) {
    w->unit(1, 3, 1);
    resultrec& r = result(1);
    r.gmvent = -0.01f;
    r.yin = 2e-4f;
    r.fevent = 0.7f;
    gasbalance(1);
    EXPECT_NEAR(r.vvent, kBenzeneMw * -0.01 * 2e-4, 1e-10);
    EXPECT_EQ(r.yvent, 2e-4f);
    EXPECT_NEAR(r.ehub, kBenzeneMw * 0.01 * 2e-4, 1e-10);
    EXPECT_EQ(r.fevent, 0.0f);
}

TEST_F(GasBalance, ReportSlots) {
    wasterec& blank = w->project.wastes[0];
    blank.dropfraction = 0.25f; // an empty waste slot reads waste 0
    w->project.wastes[4].dropfraction = 0.5f;
    unitrec& u = w->unit(1, 3, 1);
    u.waste = 4;
    u.vent = 30;
    u.uvent = 40;
    u.twastef = 2;
    resultrec& r = result(1);
    r.fevent = 0.1f;
    r.feunit = 0.2f;
    r.feline = 0.3f;
    r.cup = 1;
    r.yup = 2;
    r.yline = 3;
    r.yout = 4;
    r.yin = 5;
    r.yvent = 6;
    r.kg = 7;
    r.kl = 8;
    r.vin = 9;
    r.cvent = 10;
    r.cin = 11;
    r.cwaste = 12;
    r.cline = 13;
    Engine e = w->engine();
    std::vector<double>& l = w->calc.resultlist;
    collectresults(e, 1);
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](double v) { return v == 0; })); // printdetails 0
    collectsummary(e, 1);
    const std::vector<double> summary = {0.5, 0.25, 0.25, 0.1f, 0.2f, 0.3f, 1, 2, 3, 4, 5, -30, 40, 7, 8, 2, 19, 11};
    for (int k = 171; k <= 188; ++k)
        EXPECT_DOUBLE_EQ(l[static_cast<std::size_t>(k)], summary[static_cast<std::size_t>(k - 171)]) << k;

    w->report.printdetails = 1;
    collectresults(e, 1);
    EXPECT_EQ(l[181], 6);
    EXPECT_EQ(l[186], 2); // the direct inflow
    EXPECT_EQ(l[187], 12);
    EXPECT_EQ(l[189], 13);
}

TEST_F(GasBalance, ConduitResultClearClearsEmissionsAndFractions) {
    w->unit(1, 14, 1);
    resultrec& r = result(1);
    r.ewaste = r.eheadin = r.eheadout = r.eline = r.eendofline = 1;
    r.fedrop = r.feline = r.fevent = r.feunit = r.fbio = r.fsludge = r.fsolids = r.e = 1;
    r.foil = 1;
    r.cin = 4;
    Engine e = w->engine();
    conduitresultclear(e, 1);
    resultrec expected{};
    expected.cin = 4;
    EXPECT_EQ(r, expected);
}

TEST_F(GasBalance, UnitFlowProperties) {
    w->calc.curcompound = w->project.compounds[1];
    w->calc.curcompound.mw = kBenzeneMw;
    w->calc.curcompound.hl = 0.0055f;
    w->calc.curcompound.vp25 = 95;
    w->calc.curcompound.density = 0.88f;
    unitrec& a = w->unit(1, 5, 2);
    a.wflow = 3;
    a.temp = 25;
    unitrec& d = w->unit(2, 47, 3); // takes water from unit 1
    d.startunit = 1;
    d.wflow = 1.5f;
    unitrec& plain = w->unit(3, 5, 3);
    plain.wflow = 4;
    plain.temp = 25;
    result(1).divslots[1] = 2;
    Engine e = w->engine();
    unitflowprops(e);
    EXPECT_EQ(result(1).uwflow, 4.5f);
    EXPECT_EQ(result(3).uwflow, 4.0f); // no diversions: its own flow
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(w->calc.curcompound, w->project, w->report, k1, kmax, dl, dv, vp, hl, 25, 3);
    EXPECT_FLOAT_EQ(result(3).dl, static_cast<float>(dl));
    EXPECT_FLOAT_EQ(result(3).dv, static_cast<float>(dv));
    EXPECT_FLOAT_EQ(result(3).koc, static_cast<float>(55555 * hl)); // no oil: factor 1
    EXPECT_GT(result(3).koc, 0.0f);
}

} // namespace
