// Gas carried by vent links. The numbers are plain arithmetic of the
// hand-overs, written out beside each case.
#include "collection/linkgas.h"

#include "collectionfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarven;
using tarven::testing::CollectionWorld;

namespace {

struct LinkGas : ::testing::Test {
    // Vent link l from unit s to unit t with capacity cmr.
    unitrec& link(int l, int s, int t, float cmr = 0) {
        unitrec& u = world.unit(l, 16, t);
        u.startunit = static_cast<std::int16_t>(s);
        u.cmr = cmr;
        return u;
    }
    resultrec& r(int n) { return world.results(n); }
    // Unit 4, a manhole at 25 C with 120 cm3/s in its line, whose duct (link
    // 6 first) takes 50 cm3/s, 0.002 mol/s, of its 0.005 mol/s of line gas
    // at a mole fraction of 1e-4.
    resultrec& ductunit() {
        unitrec& u = world.unit(4, 5, 4);
        u.temp = 25;
        u.uvent = 120;
        resultrec& c = r(4);
        c.linkno = 6;
        c.gmduct = 0.002f;
        c.gmline = 0.005f;
        c.yout = 1e-4f;
        c.ventgas = 50;
        return c;
    }
    void outflow(int u, double& G, std::int16_t& L) {
        Engine e = world.engine();
        ventoutflow(e, static_cast<std::int16_t>(u), G, L);
    }
    CollectionWorld world;
    const double MW = 78.11f;
};

} // namespace

TEST_F(LinkGas, TreatmentUnitBeyondTheLinksCapacity) {
    // A treatment unit (type 24) passes 150 cm3/s into a link of capacity
    // 100: Ex = 50 and r = 50 / 150 = 1/3 leave to the air at the unit.
    world.unit(3, 24, 3);
    link(7, 3, 9, 100);
    world.unit(9, 24, 9);
    resultrec& u = r(3);
    u.vout = 0.9f;
    u.yvent = 3e-4f;
    u.yout = 2e-4f;
    u.gmvent = 0.006f;
    u.gmwater = 0.0003f;
    u.gmdry = 0.0057f;
    u.gastemp = 30;
    double G = 150;
    std::int16_t L = 0;
    outflow(3, G, L);
    EXPECT_EQ(L, 7);
    EXPECT_EQ(u.linkno, 7);
    EXPECT_EQ(G, 150.0);
    EXPECT_FLOAT_EQ(u.eunit, 0.3f);
    EXPECT_FLOAT_EQ(u.e, 0.3f);
    EXPECT_FLOAT_EQ(u.vout, 0.3f);
    EXPECT_FLOAT_EQ(u.yventout, 1e-4f);
    // Its vent gas flow is what the link takes of it, the link's flow (not
    // the 50 cm3/s beyond it that leave to the air).
    EXPECT_FLOAT_EQ(u.ventgas, 100.0f);
    // Two thirds of the molar flows go on.
    const unitrec& l = world.project.units[7];
    EXPECT_FLOAT_EQ(l.uvent, 100.0f);
    EXPECT_FLOAT_EQ(l.temp, 30.0f);
    EXPECT_FLOAT_EQ(r(7).yvent, 2e-4f);
    EXPECT_FLOAT_EQ(r(7).gmvent, 0.004f);
    EXPECT_FLOAT_EQ(r(7).gmwater, 0.0002f);
    EXPECT_FLOAT_EQ(l.rsv3, 0.0002f);
    EXPECT_FLOAT_EQ(l.rsv4, 0.0038f);
    EXPECT_NEAR(r(7).vup, 0.004 * 2e-4 * MW, 1e-9);
}

TEST_F(LinkGas, WithinCapacityEverythingGoesToTheLink) {
    world.unit(3, 24, 3);
    link(7, 3, 9, 100);
    resultrec& u = r(3);
    u.vout = 0.9f;
    u.e = u.eunit = 0.5f;
    u.yout = 2e-4f;
    u.gmvent = 0.006f;
    u.ventgas = 80;
    for (double given : {100.0, 80.0}) {
        double G = given;
        std::int16_t L = 0;
        outflow(3, G, L);
        EXPECT_EQ(G, given < 100 ? 0.0 : 100.0); // only a flow below capacity is zeroed
        EXPECT_EQ(u.e, 0.0f);
        EXPECT_EQ(u.eunit, 0.0f);
        EXPECT_EQ(u.vout, 0.0f);
        EXPECT_FLOAT_EQ(r(7).forcedvent, 80.0f);
        EXPECT_FLOAT_EQ(world.project.units[7].uvent, 80.0f);
        EXPECT_FLOAT_EQ(r(7).gmvent, 0.006f);
        EXPECT_NEAR(r(7).vup, 0.006 * 2e-4 * MW, 1e-9);
    }
}

TEST_F(LinkGas, TheLowerNumberedLinkIsUsed) {
    world.unit(3, 24, 3);
    link(8, 3, 9, 100);
    link(5, 3, 9, 100);
    r(3).gmvent = 0.006f;
    double G = 50;
    std::int16_t L = 0;
    outflow(3, G, L);
    EXPECT_EQ(L, 5);
    EXPECT_FLOAT_EQ(r(5).gmvent, 0.006f);
    EXPECT_EQ(r(8).gmvent, 0.0f);
}

TEST_F(LinkGas, WithoutALink) {
    // A treatment unit: its vent gas is its emission.
    world.unit(3, 24, 3);
    resultrec& t = r(3);
    t.vout = 0.9f;
    t.yvent = 3e-4f;
    t.gmvent = 0.006f;
    t.ventgas = 40;
    t.eunit = 1;
    double G = 40;
    std::int16_t L = 0;
    outflow(3, G, L);
    EXPECT_EQ(L, -1);
    EXPECT_FLOAT_EQ(t.e, 0.9f);
    EXPECT_FLOAT_EQ(t.yventout, 3e-4f);
    EXPECT_FLOAT_EQ(t.gmout, 0.006f);
    // What it emits is its own, booked once: the paths add up to e.
    EXPECT_FLOAT_EQ(t.eunit, 0.9f);
    EXPECT_EQ(t.eendofline, 0.0f);
    EXPECT_FLOAT_EQ(t.ewaste + t.ehub + t.eunit + t.eheadin + t.eheadout + t.eendofline + t.eline, t.e);
    EXPECT_EQ(t.ventgas, 0.0f);
    EXPECT_EQ(t.vout, 0.0f);
    EXPECT_EQ(t.gmvent, 0.0f);

    // A collection unit keeps its line gas.
    world.unit(4, 15, 4).uvent = 120;
    resultrec& c = r(4);
    c.gmline = 0.004f;
    c.ventgas = 30;
    G = 30;
    outflow(4, G, L);
    EXPECT_EQ(L, -1);
    EXPECT_FLOAT_EQ(c.ventdiff, 120.0f);
    EXPECT_FLOAT_EQ(c.gmout, 0.004f);
    EXPECT_EQ(c.ventgas, 0.0f);
}

TEST_F(LinkGas, CollectionUnitAndCondenserHandOver) {
    // A lift station: the line gas less the vent gas goes on down the line.
    world.unit(4, 15, 4).uvent = 120;
    link(6, 4, 9, 0);
    resultrec& c = r(4);
    c.gmline = 0.005f;
    c.gmvent = 0.002f;
    c.yvent = 1e-4f;
    c.ventgas = 50;
    double G = 50;
    std::int16_t L = 0;
    outflow(4, G, L);
    EXPECT_FLOAT_EQ(c.ventdiff, 70.0f);
    EXPECT_FLOAT_EQ(c.gmout, 0.003f);
    EXPECT_FLOAT_EQ(c.yout, 1e-4f);
    EXPECT_NEAR(c.vout, 0.003 * 1e-4 * MW, 1e-10);
    EXPECT_FLOAT_EQ(r(6).yvent, 1e-4f);
    EXPECT_FLOAT_EQ(world.project.units[6].uvent, 50.0f);

    // A condenser hands over the mole fraction its node recorded.
    world.unit(10, 18, 10);
    link(11, 10, 9, 0);
    r(10).yout = 0.5f;
    r(10).e = r(10).eunit = r(10).vout = 1;
    r(10).gmvent = 0.001f;
    world.calc.ventrec[10].gasfraction = 3e-3f;
    G = 20;
    Engine e = world.engine();
    ventoutflow(e, 10, G, L);
    EXPECT_EQ(L, 11);
    EXPECT_EQ(r(10).e, 0.0f);
    EXPECT_EQ(r(10).vout, 0.0f);
    EXPECT_FLOAT_EQ(r(11).yvent, 3e-3f);
    EXPECT_NEAR(r(11).vup, 0.001 * 3e-3 * MW, 1e-10);
}

TEST_F(LinkGas, CarryVentGasFromACollectionUnit) {
    // Unit 4 at 25 C draws 0.002 mol/s into its link 6; saturated air at 25 C
    // holds 23.6956 / 760 = 0.0311784 of water vapour.
    link(6, 4, 9);
    resultrec& c = ductunit();
    Engine e = world.engine();
    carryventgas(e, 4);
    const unitrec& l = world.project.units[6];
    const double w = 0.03117843;
    EXPECT_FLOAT_EQ(l.uvent, 50.0f);
    EXPECT_FLOAT_EQ(l.temp, 25.0f);
    EXPECT_FLOAT_EQ(r(6).gmvent, 0.002f);
    EXPECT_FLOAT_EQ(r(6).yvent, 1e-4f);
    EXPECT_NEAR(c.gmwater, 0.002 * w, 1e-10);
    EXPECT_NEAR(r(6).gmwater, 0.002 * w, 1e-10);
    EXPECT_NEAR(r(6).gmdry, 0.002 * (1 - w), 1e-9);
    EXPECT_FLOAT_EQ(l.rsv4, r(6).gmdry);
    EXPECT_NEAR(r(6).vup, 0.002 * 1e-4 * MW, 1e-11);
    EXPECT_FLOAT_EQ(c.ventdiff, 70.0f);
    EXPECT_FLOAT_EQ(c.gmout, 0.003f);
}

// Two links from unit 4, of 30 and 20 cm3/s: each takes its share of the
// duct's 0.002 mol/s (0.0012 and 0.0008) at the duct's fraction, and the
// line carries on what neither takes.
TEST_F(LinkGas, CarryVentGasIntoEveryLinkOfAUnit) {
    link(6, 4, 9, 30);
    link(7, 4, 9, 20);
    resultrec& c = ductunit();
    Engine e = world.engine();
    carryventgas(e, 4);
    const double w = 0.03117843;
    const struct {
        int link;
        float flow;
        double share;
    } cases[] = {{6, 30, 0.6}, {7, 20, 0.4}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.link);
        EXPECT_FLOAT_EQ(world.project.units[static_cast<std::size_t>(k.link)].uvent, k.flow);
        EXPECT_NEAR(r(k.link).gmvent, 0.002 * k.share, 1e-10);
        EXPECT_FLOAT_EQ(r(k.link).yvent, 1e-4f);
        EXPECT_NEAR(r(k.link).gmwater, 0.002 * k.share * w, 1e-10);
        EXPECT_NEAR(r(k.link).vup, 0.002 * k.share * 1e-4 * MW, 1e-11);
    }
    EXPECT_FLOAT_EQ(c.ventdiff, 70.0f);
    EXPECT_FLOAT_EQ(c.gmout, 0.003f);
}

// What goes round a line through a unit's links leaves it whole: the gas
// the links take and the gas its line carries on add up to the line's gas,
// and the compound the links carry to what its duct draws, to the rounding
// of double precision. Three links of 30, 20 and 10 cm3/s share the duct's
// 0.002 mol/s as 1/2, 1/3 and 1/6, which no single-precision flow holds.
TEST_F(LinkGas, CarryVentGasHandsOnTheWholeOfTheDuctsGas) {
    link(6, 4, 9, 30);
    link(7, 4, 9, 20);
    link(8, 4, 9, 10);
    resultrec& c = ductunit();
    Engine e = world.engine();
    carryventgas(e, 4);
    double gas = 0, load = 0;
    for (int l : {6, 7, 8}) {
        gas += r(l).gmvent;
        load += r(l).vup;
    }
    const double duct = c.gmduct, line = c.gmline;
    EXPECT_NEAR(gas, duct, 1e-15 * duct);
    EXPECT_NEAR(gas + c.gmout, line, 1e-15 * line);
    EXPECT_NEAR(load, duct * c.yout * MW, 1e-15 * load);
    EXPECT_NEAR(r(7).gmvent, duct / 3, 1e-15 * duct);
}

// A covered hub whose line carries no gas takes in 0.01 mol/s of air at its
// opening with vin = 0.0004 g/s; its link draws 0.004 mol/s of that air and
// with it 0.4 of vin, 0.00016 g/s, not the line's outlet gas (yout).
TEST_F(LinkGas, CarryVentGasOfAHubWhoseOpeningsGasLeavesOnlyThroughItsLink) {
    world.unit(4, 4, 9).temp = 25;
    world.unit(9, 24, 9);
    link(6, 4, 9);
    resultrec& c = r(4);
    c.linkno = 6;
    c.gmduct = 0.004f;
    c.gmout = -0.004f;
    c.gmvent = 0.01f;
    c.vin = 0.0004f;
    c.yout = 1e-4f;
    Engine e = world.engine();
    carryventgas(e, 4);
    EXPECT_NEAR(r(6).yvent, 0.00016 / MW / 0.004, 1e-10);
    EXPECT_NEAR(r(6).vup, 0.00016, 1e-9);
}

TEST_F(LinkGas, CarryVentGasLeavesAGasStreamLinkAlone) {
    world.unit(4, 5, 4).temp = 25;
    unitrec& l = link(6, 4, 9);
    l.uvent = 333;
    r(4).linkno = 6;
    r(4).gmduct = 0.002f;
    world.calc.ventrec[6].ventfix = 4;
    const unitrec before = l;
    const resultrec linkbefore = r(6);
    Engine e = world.engine();
    carryventgas(e, 4);
    EXPECT_EQ(l, before);
    EXPECT_EQ(r(6), linkbefore);

    // No link recorded: nothing is handed on, the blank record stays blank.
    r(4).linkno = 0;
    carryventgas(e, 4);
    EXPECT_EQ(world.project.units[0], unitrec{});
    EXPECT_EQ(r(0), resultrec{});
}

TEST_F(LinkGas, VentInflowGathersTheLinksThatEndAtAUnit) {
    world.unit(9, 24, 9);
    link(5, 3, 9).uvent = 100;
    link(6, 4, 9).uvent = 50;
    link(7, 4, 9).uvent = 0;  // carries nothing
    link(8, 4, 10).uvent = 50; // ends elsewhere
    world.project.units[5].temp = 20;
    world.project.units[6].temp = 50;
    r(5).gmvent = 0.004f;
    r(5).yvent = 1e-4f;
    r(5).gmwater = 0.0001f;
    r(6).gmvent = 0.002f;
    r(6).yvent = 4e-4f;
    r(6).gmwater = 0.0002f;
    r(7).gmvent = 1;
    r(7).yvent = 1;
    Engine e = world.engine();
    ventinflow(e, 9);
    // N = 0.006; C = 0.004e-4 + 0.002 x 4e-4 = 1.2e-6; yup = 2e-4;
    // Tm = (0.004 x 20 + 0.002 x 50) / 0.006 = 30.
    EXPECT_FLOAT_EQ(r(9).gmup, 0.006f);
    EXPECT_FLOAT_EQ(r(9).yup, 2e-4f);
    EXPECT_NEAR(r(9).vup, 1.2e-6 * MW, 1e-10);
    EXPECT_FLOAT_EQ(r(9).gastempin, 30.0f);
    EXPECT_FLOAT_EQ(r(9).gmwaterin, 0.0003f);
    EXPECT_FLOAT_EQ(r(9).gmdryin, 0.0057f);

    // At a collection unit only gmup and yup.
    world.project.units[9].type = 5;
    r(9) = resultrec{};
    ventinflow(e, 9);
    EXPECT_FLOAT_EQ(r(9).gmup, 0.006f);
    EXPECT_FLOAT_EQ(r(9).yup, 2e-4f);
    resultrec only{};
    only.gmup = r(9).gmup;
    only.yup = r(9).yup;
    EXPECT_EQ(r(9), only);

    // No link with flow: no gas, no division.
    world.project.units[5].uvent = world.project.units[6].uvent = -1;
    ventinflow(e, 9);
    EXPECT_EQ(r(9).gmup, 0.0f);
    EXPECT_EQ(r(9).yup, 0.0f);
}

TEST_F(LinkGas, VentAdditionModes) {
    world.unit(9, 24, 9);
    link(5, 3, 9).uvent = 100;
    world.project.units[5].temp = 0;
    r(5).gmvent = 0.01f;
    r(5).yvent = 1e-4f;
    Engine e = world.engine();
    // vm = 0.0224 m3/mol at 0 C; Qv = 0.01 x 0.0224 = 2.24e-4 m3/s; the vent
    // brings Lv = 0.01 x 1e-4 x MW = 7.811e-5 g/s.
    const double Lv = 0.01 * 1e-4 * MW;

    double C = 5, A = 1e-4, R = -1;
    ventaddition(e, 9, 0, C, 0.002, 10, A, R);
    EXPECT_NEAR(C, (Lv + 5 * 0.002) / 0.002, 1e-6);
    EXPECT_NEAR(A, 2.24e-4, 1e-9);
    EXPECT_NEAR(r(9).unittrans, Lv, 1e-10);
    EXPECT_EQ(R, -1.0);

    C = 5;
    ventaddition(e, 9, 0, C, 0, 10, A, R);
    EXPECT_EQ(C, 0.0); // no water

    // Mode 2: the compound's mole fraction in the aeration gas, (vup / MW) /
    // (A / vm) with the larger aeration A = 1e-3 m3/s kept.
    C = 5;
    A = 1e-3;
    ventaddition(e, 9, 2, C, 0.002, 10, A, R);
    EXPECT_NEAR(A, 1e-3, 1e-15);
    EXPECT_NEAR(C, (0.01 * 1e-4) / (1e-3 / 0.0224), 1e-10); // single-precision flows

    // Any other mode: a rate per hour over the volume; none without volume.
    ventaddition(e, 9, 1, C, 0.002, 10, A, R);
    EXPECT_NEAR(R, 3600 * Lv / 10, 1e-7);
    ventaddition(e, 9, 1, C, 0.002, 0, A, R);
    EXPECT_EQ(R, 0.0);
}

TEST_F(LinkGas, VentAdditionStepLines) {
    world.unit(9, 24, 9);
    link(5, 3, 9).uvent = 100;
    r(5).gmvent = 0.01f;
    r(5).yvent = 1e-4f;
    world.details();
    Engine e = world.engine();
    double C = 5, A = 1e-4, R = 0;
    ventaddition(e, 9, 0, C, 0.002, 10, A, R);
    const std::vector<std::string> lines = world.lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Compound flow rate from inlet water is 0.01 g/s.");
    EXPECT_EQ(lines[1], "Compound flow rate from inlet vent is 7.811e-05 g/s.");
    EXPECT_EQ(lines[2], "Compound flow rate from inlet duct is 7.811e-05 g/s.");
    EXPECT_EQ(lines[3], "Total compound flow including inlet vent is 0.010078 g/s.");
    EXPECT_EQ(lines[4], "Submerged aeration rate from inlet vent is 2.24e-04 m3/s.");
    EXPECT_EQ(lines[5], "Total submerged aeration is 2.24e-04 m3/s.");
}

TEST_F(LinkGas, InletGasMix) {
    unitrec& u = world.unit(4, 13, 4);
    u.temp = 27;
    double y = -1, N = -1, Gv = -1;
    Engine e = world.engine();
    inletgasmix(e, 4, y, N, Gv);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(N, 0.0);
    EXPECT_EQ(Gv, 0.0);

    u.vent = 10;
    u.uvent = -5;
    resultrec& c = r(4);
    c.gmvent = 0.001f;
    c.yin = 0; // outside air
    c.gmline = -0.002f;
    c.yline = 3e-4f;
    c.gmup = 0.001f;
    c.yup = 2e-4f;
    inletgasmix(e, 4, y, N, Gv);
    // S = 0.002 x 3e-4 + 0.001 x 2e-4 = 8e-7 over N = 0.004.
    EXPECT_NEAR(N, 0.004, 1e-9);
    EXPECT_NEAR(y, 2e-4, 1e-9);
    EXPECT_NEAR(Gv, 0.004 * 300 * 22400 / 273.0, 1e-3);
}
