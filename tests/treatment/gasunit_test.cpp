// The gas-phase unit on the vent network, and a whole vent-gas chain through
// the engine: a steam stripper's vapour through a link to a condenser, its
// exit gas through a link to a gas-phase unit that emits the rest. Expected
// numbers: stripper_reference.py.
#include "engine/enginefixture.h"
#include "stripperfixture.h"

#include "engine/driver.h"
#include "treatment/gasunit.h"

#include <gtest/gtest.h>

#include <string>

namespace tarven::testing {
namespace {

// Link 1 brings 2 mol/s at 50 C with 1e-4 of the compound and 0.5 mol/s of
// water vapour to the gas-phase unit 2 of efficiency eff.
std::unique_ptr<TreatmentWorld> gasunitworld(double eff, bool arriving = true) {
    auto w = ventgasworld();
    unitrec& link = ventlink(*w, 1, 9, 2);
    link.uvent = arriving ? 53005.1f : 0.0f;
    link.temp = 50;
    resultrec& lr = w->results(1);
    lr.gmvent = 2;
    lr.yvent = 1e-4f;
    lr.gmwater = 0.5f;
    unitrec& u = w->unit(2, 20, 0, 0);
    u.leng = static_cast<float>(eff);
    u.uvent = 7; // cleared by the model
    w->results(2).yout = 0.5f; // a stale exit mole fraction
    return w;
}

void rungasunit(TreatmentWorld& w, std::int16_t& unit) {
    Engine e = w.engine();
    w.road.models.run(e, 20, unit);
}

TEST(GasPhaseUnit, RemovesItsShareAndEmitsTheRest) {
    struct Case {
        double eff, econtrol, e;
    } cases[] = {{0, 0, 0.015622}, {0.9, 0.0140598, 0.0015622}, {1, 0.015622, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eff);
        auto w = gasunitworld(c.eff);
        runmodelfinite(*w, 2, rungasunit);
        const resultrec& r = w->results(2);
        const unitrec& u = w->project.units[2];
        const auto& L = w->calc.resultlist;
        expectrel(r.econtrol, c.econtrol, 1e-6, "control device");
        expectrel(r.e, c.e, 1e-6, "emission");
        // What the gas brings (2 mol/s x 1e-4 x 78.11 g/mol) is the unit's
        // addition, and all of it leaves with the gas, captured or not.
        expectrel(r.unittrans, 0.015622, 1e-6, "addition");
        EXPECT_EQ(r.feunit, 1);
        EXPECT_EQ(r.cout, 0);
        EXPECT_EQ(r.crem, 0);
        EXPECT_EQ(r.area, 0);
        EXPECT_EQ(r.srcheight, 10);
        expectrel(u.vent, 53005.12821, 1e-6, "vent cm3/s");
        EXPECT_EQ(u.uvent, 0);
        EXPECT_EQ(u.temp, 50);
        expectrel(L[172], 53005.12821, 1e-6, "gas flow");
        expectrel(L[173], 0.75, 1e-6, "non-condensable share");
        expectrel(L[174], c.e, 1e-6, "listed emission");
        EXPECT_EQ(L[175], static_cast<float>(c.eff)); // the record holds a single
        expectrel(L[176], 53005.12821, 1e-6, "gas flow again");
        expectrel(L[177], (1 - c.eff) * 1e-4, 1e-6, "mole fraction");
        for (int i = 178; i <= 192; ++i) EXPECT_EQ(L[static_cast<std::size_t>(i)], 0) << i;
        expectrel(r.yout, (1 - c.eff) * 1e-4, 1e-6, "exit mole fraction");
    }
}

TEST(GasPhaseUnit, NoGasArriving) {
    auto w = gasunitworld(0.5, false);
    w->calc.resultlist[170] = 3;
    runmodelfinite(*w, 2, rungasunit);
    const resultrec& r = w->results(2);
    EXPECT_EQ(r.gmup, 0);
    EXPECT_EQ(r.vup, 0);
    EXPECT_EQ(r.econtrol, 0);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.unittrans, 0);
    EXPECT_EQ(r.feunit, 0);
    EXPECT_EQ(w->project.units[2].vent, 0);
    EXPECT_EQ(w->calc.resultlist[170], 0);
}

TEST(GasPhaseUnit, HandsTheRestToItsVentLink) {
    auto w = gasunitworld(0.9);
    ventlink(*w, 3, 2, 3).cmr = 1e9f; // to the air, with room for all the gas
    runmodelfinite(*w, 2, rungasunit);
    const resultrec& r = w->results(2);
    const resultrec& lr = w->results(3);
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(r.eunit, 0);
    expectrel(lr.gmvent, 2, 1e-7, "link gas");
    expectrel(lr.yvent, 1e-5, 1e-6, "link mole fraction");
    expectrel(lr.vup, 0.0015622, 1e-6, "link compound g/s");
    expectrel(lr.gmwater, 0.5, 1e-7, "link water vapour");
    expectrel(w->project.units[3].uvent, 53005.12821, 1e-6, "link flow");
    EXPECT_EQ(w->project.units[3].temp, 50);
}

// A leaving link without a flow of its own takes the unit's gas: it passes
// on with its temperature, water vapour and dry gas, nothing is emitted at
// the unit, and what arrived is captured or passed on.
TEST(GasPhaseUnit, ALinkWithoutAFlowOfItsOwnTakesTheGas) {
    auto w = gasunitworld(0.9);
    ventlink(*w, 3, 2, 3); // its flow cmr 0
    runmodelfinite(*w, 2, rungasunit);
    const resultrec& r = w->results(2);
    const resultrec& lr = w->results(3);
    const unitrec& link = w->project.units[3];
    EXPECT_EQ(r.e, 0);
    EXPECT_EQ(link.cmr, 0.0f); // as the user left it: it takes all the gas
    expectrel(r.ventgas, 53005.12821, 1e-6, "gas handed");
    expectrel(lr.gmvent, 2, 1e-7, "link gas");
    expectrel(lr.vup, 0.0015622, 1e-6, "link compound g/s");
    EXPECT_EQ(link.temp, 50);
    expectrel(lr.gmwater, 0.5, 1e-7, "link water vapour");
    expectrel(link.rsv4, 1.5, 1e-7, "link dry gas");
    expectrel(r.econtrol + lr.vup, 0.015622, 1e-6, "balance");
}

// The efficiency is a fraction: a value above 1 is read as a percentage
// (the user told once), the result kept within 0 to 1.
TEST(GasPhaseUnit, EfficiencyIsKeptAFraction) {
    struct Case {
        double entered, eff;
        bool told;
    } cases[] = {{95, 0.95, true}, {-0.2, 0, false}, {250, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        auto w = gasunitworld(c.entered);
        runmodelfinite(*w, 2, rungasunit);
        runmodelfinite(*w, 2, rungasunit); // a second pass tells nothing new
        const resultrec& r = w->results(2);
        expectrel(r.econtrol, 0.015622 * c.eff, 1e-6, "control device");
        expectrel(r.e, 0.015622 * (1 - c.eff), 1e-6, "emission");
        EXPECT_EQ(r.feunit, 1);
        EXPECT_EQ(w->headless.messages.shown.size(), c.told ? 1u : 0u);
    }
}

// Waste 1 (10 L/s, 10 ppm) into the steam stripper 1 (K at 100 C 200, the
// standard column with theoretical stages), which ends at the exit 6; its
// vapour goes through link 2 to the condenser 3 (25 C, no cooling water),
// whose exit gas goes through link 4 to the gas-phase unit 5 (efficiency
// 0.9), which has no link: the rest is emitted there.
TEST(VentGasChain, StripperCondenserGasUnitThroughTheEngine) {
    auto w = makeWorld();
    w->road = registeredroad();
    compoundrec& c = w->project.compounds[1];
    fixturecompound(c);
    c.k100 = 200;
    c.solubility = 1780;
    w->project.generalSettings().systemPasses() = 2;

    wasterec& waste = w->project.wastes[1];
    waste.name = "process water";
    waste.flow = 10;
    waste.temp = 25;
    waste.conc[1] = 10;
    w->project.wastecount = 1;

    unitrec& s = w->unit(1, 19, 6);
    s.waste = 1;
    s.leng = 0;
    s.rad = 95;
    s.cmr = 0.04f;
    s.cmarea = 10;
    s.vent = 100;
    s.uvent = 25;
    s.csecth = 14.7f;
    s.csectl = 0.04f;
    s.pH = 7;
    unitrec& l1 = w->unit(2, 16, 3);
    l1.startunit = 1;
    unitrec& cond = w->unit(3, 18, 6);
    cond.rad = 25;
    cond.pH = 7;
    unitrec& l2 = w->unit(4, 16, 5);
    l2.startunit = 3;
    unitrec& g = w->unit(5, 20, 5);
    g.leng = 0.9f;
    w->unit(6, 46, 6);

    Engine e = w->engine();
    totalcalculate(e);
    ASSERT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;

    const resultrec& rs = w->results(1);
    const resultrec& rc = w->results(3);
    const resultrec& rg = w->results(5);
    expectrel(rs.cin, 0.1, 1e-6, "stripper load");
    expectrel(rs.wfactor, 1.007651068, 2e-6, "water-flow factor");
    expectrel(w->project.units[1].wflow, 10 * 1.007651068, 2e-6, "stripper water");
    EXPECT_EQ(rs.e, 0);
    expectrel(rc.vup, 0.09999999994, 1e-4, "compound reaching the condenser");
    expectrel(rc.cline, 0.07988272907, 2e-4, "condensate load");
    expectrel(w->project.units[3].wflow, 0.3234810114, 1e-4, "condensate L/s");
    EXPECT_EQ(rc.e, 0);
    expectrel(rg.vup, 0.02011727087, 2e-4, "compound reaching the gas unit");
    expectrel(rg.econtrol, 0.01810554378, 2e-4, "captured");
    expectrel(rg.e, 0.002011727087, 2e-4, "emission at the last unit");
    // What entered the stripper leaves with its water, the condensate, the
    // control device or to the air.
    expectrel(rs.cout + rc.cline + rg.econtrol + rg.e, rs.cin, 2e-4, "balance of the chain");
    // Each unit books what its gas brings as its addition, and the stream
    // balance passes on only what stays in the water: the condenser its
    // condensate, the gas-phase unit nothing (it passed on the captured
    // 0.0181 g/s in the water as well while its addition was not booked with
    // all of it leaving), so that the exit receives the stripper's water and
    // the condensate.
    expectrel(rc.unittrans, rc.vup, 1e-6, "condenser addition");
    expectrel(rc.cout, rc.cline, 1e-5, "condensate passed on");
    expectrel(rc.cin + rc.unittrans, w->results(4).vup + rc.e + rc.cout, 1e-5, "condenser balance");
    expectrel(rg.unittrans, rg.vup, 1e-6, "gas unit addition");
    EXPECT_EQ(rg.cout, 0);
    expectrel(w->results(6).cin, rs.cout + rc.cline, 1e-5, "exit load");
}

} // namespace
} // namespace tarven::testing
