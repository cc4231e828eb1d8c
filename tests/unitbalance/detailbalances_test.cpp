// The balances of a collection unit in its detailed report: the gas table,
// the gas flows that meet at its node, the liquid and combined balances, and
// the node and line material balances. Expected values are worked by hand
// from the stored results below (MW 100, 25 C).
#include "detailfixture.h"

#include "core/columnline.h"
#include "reports/unitbalance/unitdetail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

double num(const std::string& cell) { return leadingnumber(cell); }

// Hub 5 (a manhole) gathers units 2 and 7; its node slots hold link 9 (it
// ends at 5, its start unit 3 drains elsewhere), link 10 (from unit 2, which
// drains into 5, to unit 6), unit 2 (a vent duct takes 150 cm3/s there), unit 7, the slot 401 and
// unit 8 (open to the air upstream, 30 cm3/s). Diversions 11 (water) and 12
// (oil) start at 5.
class HubBalances : public DetailFixture {
protected:
    HubBalances() {
        // The lines that drain into the hub at its temperature: their air
        // arrives at the volume it has in them.
        unitrec& u2 = w.unit(2, 3, 5, "up below");
        u2.temp = 25;
        u2.uvent = 1000;
        u2.wflow = 1;
        resultrec& r2 = w.results(2);
        r2.gmout = 0.05f;
        r2.yout = 2e-4f;
        r2.cout = 0.02f;
        r2.ventgas = 150;
        w.unit(3, 3, 4, "elsewhere");
        w.unit(4, 5, 4, "other exit");
        unitrec& u = w.unit(5, 3, 6, "hub five");
        u.temp = 25;
        u.vent = 2000;
        u.uvent = 3000;
        u.wflow = 4;
        u.waste = 1;
        w.waste(1, 1.5f, "", 20);
        w.unit(6, 5, 6, "exit");
        unitrec& u7 = w.unit(7, 5, 5, "up above");
        u7.temp = 25;
        u7.uvent = 800;
        u7.wflow = 1.5f;
        resultrec& r7 = w.results(7);
        r7.gmout = 0.03f;
        r7.yout = 1e-4f;
        r7.cout = 0.01f;
        w.unit(8, 2, 6, "open trench");
        s().calc.ventrec[8].openshare = 30;
        unitrec& l9 = w.unit(9, 16, 5, "link in");
        l9.startunit = 3;
        l9.uvent = 600;
        l9.temp = 25; // its gas at the hub's temperature: it arrives at the volume it has in the link
        w.results(9).gmvent = 0.02f; // it brings .02 x 1e-4 x 100 = .0002 g/s
        w.results(9).yvent = 1e-4f;
        unitrec& l10 = w.unit(10, 16, 6, "link out");
        l10.startunit = 2;
        l10.uvent = 700;
        w.unit(11, 47, 6, "water split").startunit = 5;
        w.unit(11, 47, 6).wflow = 0.5f;
        w.results(11).cin = 0.005f;
        w.unit(12, 48, 6, "oil split").startunit = 5;
        w.unit(12, 48, 6).wflow = 0.2f;
        w.results(12).cin = 0.003f;

        resultrec& q = w.results(5);
        q.gmvent = 0.08f;
        q.yin = 1e-4f; // the drain hub keeps its vent gas here
        q.gmup = 0.1f;
        q.yup = 2e-4f;
        q.gmtoup = 0.02f;
        q.ytoup = 5e-5f;
        q.e = 0.0005f;
        q.gmout = 0.1f;
        q.yout = 1e-4f;
        q.yline = 1e-4f;
        q.feline = 0.01f;
        q.ventdiff = 2500; // gas down the line after the duct
        q.ventgas = 400;   // gas out through the duct
        q.ventin = 50;     // gas a link brings
        q.cwaste = 0.03f;
        q.ewaste = 0.003f;
        q.fedrop = 0.1f;
        q.fevent = 0.2f;
        q.cup = 0.05f;
        q.feunit = 0.05f;
        q.eunit = 0.0008f;
        q.cout = 0.07f;
        q.cline = 0.06f;
        q.gmline = 0.12f;
        q.eheadin = 0.0004f;
        q.vline = 0.0012f;
        q.vout = 0.001f;
        q.eline = 0.0001f;
        ventrec& v = s().calc.ventrec[5];
        v.N = {9, 10, 2, 7, 401, 8};
        v.openshare = 20;
        v.conduitload = 0.0002f;
    }

    void run(int unit = 5) {
        reports::ReportContext c = w.context();
        reports::countedopening(report(), "");
        const float inflow = reports::gasliquidbalances(c, unit);
        reports::nodelinebalances(c, unit, inflow);
    }
    std::vector<std::string> rowof(const std::string& label, int nth = 1) { return rowlabelled(report(), label, nth); }
};

TEST_F(HubBalances, GasTableRowsAndItsBalance) {
    w.results(5).cin = 0.02f;
    w.results(5).unittrans = 0.0001f; // what the unit's gas gives back to its water
    run();
    // The air-flow network's molar flows at V = 298 x 22400 / 273 cm3/mol.
    const double V = 298.0 * 22400 / 273;
    EXPECT_NEAR(V, 24451.28, 0.005);
    std::vector<std::string> c = rowof("gas flow down vent");
    ASSERT_EQ(c.size(), 6u);
    EXPECT_NEAR(num(c[2]), 0.08 * 1e-4 * 100, 1e-9); // gmvent x yin x MW
    EXPECT_EQ(c[3], "2");
    EXPECT_EQ(c[4], ".0001");
    EXPECT_EQ(c[5], ".1");
    c = rowof("gas flow from upstream");
    EXPECT_NEAR(num(c[2]), 0.002, 1e-9);
    EXPECT_NEAR(num(c[3]), 0.1 * V / 1000, 1e-6);
    c = rowof("gas flow to upstream");
    EXPECT_NEAR(num(c[2]), 1e-4, 1e-10);
    EXPECT_NEAR(num(c[3]), 0.02 * V / 1000, 1e-6);
    EXPECT_EQ(c[4], "5E-05"); // the mole fraction of the gas that load is worked from
    c = rowof("gas out unit line exit");
    EXPECT_NEAR(num(c[2]), 0.001, 1e-9);
    EXPECT_EQ(c[3], "2.5");
    c = rowof("gas out duct");
    EXPECT_EQ(c[2], ".0002");
    EXPECT_EQ(c[3], ".4");
    EXPECT_TRUE(rowof("air addition from unit").empty());
    // What the water gives off: feunit of all it holds once it took up
    // unittrans, less unittrans, in the unit (the stream balance passes on
    // 1 - feunit of cin + unittrans), cline x feline in its line.
    c = rowof("from liquid in unit + line");
    ASSERT_EQ(c.size(), 6u);
    EXPECT_NEAR(num(c[2]), (0.02 + 0.0001) * 0.05 - 0.0001 + 0.06 * 0.01, 1e-9);
    EXPECT_EQ(c[3], "");
    // The drop's loss goes to the air with the emission; the gas a link
    // brings (50 cm3/s) meets the unit's gas.
    c = rowof("from liquid at drop");
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[2], "0.003");
    c = rowof("gas from vent links");
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[3], ".05");

    // Lbal = 0.0008 + 0.003 + 0.001505 + 0.002 - 0.0001 - 0.001 - 0.0005 - 0.0002 g/s.
    // Fbal = 2000 + 0.1 V - 0.02 V - 2500 - 400 + 50 cm3/s, shown in L/s.
    c = rowof("balance gas flow at unit");
    EXPECT_NEAR(num(c[2]), 0.005505, 1e-7);
    EXPECT_NEAR(num(c[3]), (2000 + 0.08 * V - 2500 - 400 + 50) / 1000, 1e-5);
}

TEST_F(HubBalances, NodeGasFlowSummaryExaminesEverySlotAndTheUnit) {
    run();
    const auto unitmask = [](int k) { return maskfigure(k, "####  "); };
    const auto flow = [](float v) { return maskfigure(v, "  ######.#"); };
    const std::vector<std::string> expected = {
        "  Node Gas flow summary______________",
        "Flow added from duct  " + unitmask(9) + flow(600),
        // Link 10 draws from the line of unit 2, which lists it as its own
        // duct; that line brings what is left after it: 1000 - 150.
        "Flow added from line " + unitmask(2) + flow(850),
        "Flow added from line " + unitmask(7) + flow(800),
        "Flow to atm. upstream from open line  " + unitmask(8) + flow(-30),
        "Flow to atm. upstream from open line  " + unitmask(5) + flow(-20),
        "Flow added from unit vent " + unitmask(5) + flow(2000),
        // Its own duct takes its 400 at the end of its line, not here.
        // 600 + 850 + 800 - 30 - 20 + 2000
        "balance gas flow       " + maskfigure(4200.0f, "   ######.#") + " cc/s",
    };
    const std::vector<std::string> all = lines();
    auto first = std::find(all.begin(), all.end(), expected[0]);
    ASSERT_NE(first, all.end());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(unitmask(9), "9  ");
}

TEST_F(HubBalances, LiquidAndCombinedBalances) {
    run();
    std::vector<std::string> c = rowof("liquid flow to hub");
    EXPECT_EQ(c[2], ".03");
    EXPECT_EQ(c[3], "1.5"); // the waste inflow
    c = rowof("liquid flow down hub");
    EXPECT_NEAR(num(c[2]), (0.03 - 0.003) * 0.8, 1e-8);
    c = rowof("liquid flow from upstream");
    EXPECT_EQ(c[3], "2.5"); // wflow - inflow
    // What the water loses on its way: the drop (.003 g/s), the vent's
    // share of what the drop leaves ((.03 - .003) x .2) and, in the line,
    // .06 x .01.
    c = rowof("lost at drop to air");
    EXPECT_EQ(c[2], ".003");
    c = rowof("to vent gas in hub");
    EXPECT_NEAR(num(c[2]), 0.0054, 1e-9);
    c = rowof("to gas in unit + line");
    EXPECT_NEAR(num(c[2]), 0.0006, 1e-9);
    c = rowof("liquid balance");
    EXPECT_NEAR(num(c[2]), 0.03 - 0.003 - 0.0054 + 0.05 - 0.0006 - 0.07, 1e-8);
    // The whole unit: the gas table's balance (.0046 g/s, the drop and the
    // line's loss booked as coming in) and the liquid's.
    c = rowof("Combined balance");
    EXPECT_NEAR(num(c[2]), 0.0046 + 0.001, 1e-8);
}

TEST_F(HubBalances, NodeMaterialBalance) {
    run();
    // Rows in order: the hub's liquid and gas, the units draining into it
    // with itself at its place (2, 5, 7) and the link ending at it (9), gas
    // then liquid, the water diversion only, the open-upstream emission and
    // the removal.
    std::vector<std::string> labels, units;
    bool in = false;
    for (long i = 1; i <= report().reportcount; ++i) {
        const std::string& raw = line(i);
        if (raw == "  Node Material balance______________") in = true;
        if (raw == "  Line Material balance______________") break;
        const std::vector<std::string> c = cells(raw);
        if (in && c.size() == 6 && c[1] != "Name") {
            labels.push_back(c[1]);
            units.push_back(c[0]);
        }
    }
    const std::vector<std::string> expectedlabels = {
        "liquid flow down hub", "gas flow down hub", "gas underflow", "gas underflow", "gas underflow",
        "gas underflow", "liquid underflow", "liquid underflow", "liquid underflow", "liquid underflow",
        "divert flow", "air emissions from open upstr", "removal from unit", "TOTAL loading at node"};
    EXPECT_EQ(labels, expectedlabels);
    EXPECT_EQ(units,
              (std::vector<std::string>{"5", "5", "2", "5", "7", "9", "2", "5", "7", "9", "11", "5", "5", ""}));

    std::vector<std::string> c = rowof("gas underflow", 2); // the hub itself
    EXPECT_NEAR(num(c[2]), -0.0012, 1e-9);
    EXPECT_NEAR(num(c[3]), -3, 1e-9);
    c = rowof("liquid underflow", 1);
    EXPECT_NEAR(num(c[2]), 0.02, 1e-9);
    // The gas link 9 brings: its compound and its .6 L/s.
    c = rowof("gas underflow", 4);
    EXPECT_EQ(c[0], "9");
    EXPECT_NEAR(num(c[2]), 0.0002, 1e-9);
    EXPECT_NEAR(num(c[3]), 0.6, 1e-9);
    // Loads: .0216 + .0008 + .001 - .0012 + .0003 + .0002 + .02 - .06 + .01
    //        - .005 - .0004 (open upstream) - .0008 (removal) = -.0135;
    // positive loads .0539 - .0004 = .0535.
    // Flows: 1.5 + 2 + .85 (unit 2's line after its .15 L/s duct) - 3 + .8
    //        + .6 + 1 - 4 + 1.5 - .5 = .75 (the open upstream emission has no
    //        flow of its own while the hub's line takes its air down).
    c = rowof("gas underflow", 1);
    EXPECT_NEAR(num(c[3]), 0.85, 1e-9);
    c = rowof("TOTAL loading at node");
    EXPECT_NEAR(num(c[2]), -0.0135, 1e-7);
    EXPECT_NEAR(num(c[3]), 0.75, 1e-6);
    EXPECT_EQ(linestarting(report(), "percent error mass flow rate "), "percent error mass flow rate -25.234");
    EXPECT_TRUE(w.headless.messages.shown.empty());
}

TEST_F(HubBalances, LineMaterialBalance) {
    run();
    std::vector<std::string> c = rowof("duct outflow");
    EXPECT_EQ(c[0], "5");
    EXPECT_NEAR(num(c[2]), 0.0002, 1e-10);
    EXPECT_NEAR(num(c[3]), 0.4, 1e-9);
    c = rowof("liquid out line");
    EXPECT_NEAR(num(c[3]), 4, 1e-9);
    c = rowof("open line emis.");
    EXPECT_EQ(c[3], "");
    c = rowof("divert flow", 2);
    EXPECT_EQ(c[0], "11");
    EXPECT_EQ(c[3], "");
    // .0012 - .001 - .0002 + .06 - .07 - .0001 - .005 g/s; 3 - 2.5 - .4 L/s.
    c = rowof("TOTAL loading at line");
    EXPECT_NEAR(num(c[2]), -0.0151, 1e-7);
    EXPECT_NEAR(num(c[3]), 0.1, 1e-6);
}

// A node whose gas flows balance by hand: the line takes what the vent,
// the upstream units and the link bring, less the duct.
TEST_F(HubBalances, BalancedGasFlowsShowZero) {
    const double V = 298.0 * 22400 / 273;
    w.results(5).ventdiff = static_cast<float>(2000 + 0.1 * V - 0.02 * V - 400 + 50);
    w.results(5).gmout = 0.1f;
    // Lbal 0 as well, with the line's 0.06 x 0.01 g/s from its water and
    // the drop's .003 g/s.
    w.results(5).e = 0.0008f + 0.003f + 0.0006f - 0.0001f - 0.0002f + 0.002f - 0.001f;
    run();
    const std::vector<std::string> c = rowof("balance gas flow at unit");
    EXPECT_EQ(c[2], "0.");
    EXPECT_EQ(c[3], "0.");
}

// ---------------------------------------------------------------------------
// Edge cases, each on a small network of its own.

class BalanceEdges : public DetailFixture {
protected:
    // Unit 1 (a manhole) drains into exit 2; nothing drains into 1.
    resultrec& q = w.results(1);
    unitrec& u;
    BalanceEdges() : u(w.unit(1, 3, 2, "alone")) {
        w.unit(2, 5, 2, "exit");
        u.temp = 25;
    }
    void run() {
        reports::ReportContext c = w.context();
        reports::countedopening(report(), "");
        const float inflow = reports::gasliquidbalances(c, 1);
        reports::nodelinebalances(c, 1, inflow);
    }
    std::vector<std::string> rowof(const std::string& label, int nth = 1) { return rowlabelled(report(), label, nth); }
    int count(const std::string& label) {
        int n = 0;
        while (!rowlabelled(report(), label, n + 1).empty()) ++n;
        return n;
    }
};

TEST_F(BalanceEdges, NoUpstreamUnitsAndEmptySlots) {
    u.uvent = 500;
    u.wflow = 2;
    u.vent = 100;
    q.gmline = 0.01f;
    q.yline = 1e-4f;
    q.cline = 0.004f;
    q.cwaste = 0.005f;
    s().calc.ventrec[1].N = {0, -3, 0, 0, 0, 0};
    run();
    EXPECT_EQ(count("gas underflow"), 1);
    EXPECT_EQ(count("liquid underflow"), 1);
    std::vector<std::string> c = rowof("gas underflow");
    EXPECT_NEAR(num(c[2]), -0.01 * 1e-4 * 100, 1e-10);
    EXPECT_NEAR(num(c[3]), -0.5, 1e-9);
    c = rowof("liquid underflow");
    EXPECT_NEAR(num(c[2]), -0.004, 1e-10);
    EXPECT_NEAR(num(c[3]), -2, 1e-9);
    // The summary still lists the unit, its vent and the balance.
    const std::string own = linestarting(report(), "Flow added from line downstream ");
    EXPECT_EQ(own, "Flow added from line downstream " + maskfigure(1, "####  ") + maskfigure(-500.0f, "  ######.#"));
    EXPECT_FALSE(linestarting(report(), "Flow added from unit vent ").empty());
    EXPECT_EQ(linestarting(report(), "balance gas flow       "),
              "balance gas flow       " + maskfigure(-400.0f, "   ######.#") + " cc/s");
}

// The air the unit lets out (gmunit) leaves the node: its rows carry the
// sign the balances give it, at the molar volume of the unit's other molar
// flows (V = 298.16 x 22400 / 273.16 cm3/mol at 25 C).
TEST_F(BalanceEdges, AmbientAirChangesOnlyTheFlowTotal) {
    q.cwaste = 0.01f;
    run();
    const std::vector<std::string> before = rowof("TOTAL loading at node");
    report().reportcount = 0;
    q.gmunit = 0.001f;
    run();
    const std::vector<std::string> c = rowof("air let out from unit");
    ASSERT_EQ(c.size(), 6u);
    const double air = 0.001 * (25 + 273.0) * 22.4 / 273; // L/s at the one molar volume: 22.4 L/mol at 273 K
    EXPECT_EQ(c[2], maskfigure(0.0, "#.###E+00"));
    EXPECT_NEAR(num(c[3]), -air, 5e-5); // three digits: its minus sign takes the room of one
    const std::vector<std::string> after = rowof("TOTAL loading at node");
    EXPECT_EQ(after[2], before[2]);
    EXPECT_NEAR(num(after[3]) - num(before[3]), -air, 1e-3);
    // The gas table's row: gmunit x V cm3/s, shown in L/s as it leaves, as
    // the other rows of what leaves.
    const std::vector<std::string> g = rowof("air let out to atmosphere");
    EXPECT_NEAR(num(g[3]), air, 1e-7);
    EXPECT_EQ(g[2], "");
    EXPECT_EQ(g[4], "");
    EXPECT_EQ(g[5], "");
    EXPECT_TRUE(rowof("air addition from unit").empty());
    EXPECT_TRUE(rowof("ambient air to unit").empty());
}

TEST_F(BalanceEdges, ZeroLoadingIsToldOnceAndTypeZeroNotAtAll) {
    run();
    ASSERT_EQ(w.headless.messages.shown.size(), 1u);
    EXPECT_EQ(w.headless.messages.shown[0].text, "Calculate set?: the loading is zero");
    EXPECT_EQ(linestarting(report(), "percent error mass flow rate "), "percent error mass flow rate 0");

    u.type = 0;
    run();
    EXPECT_EQ(w.headless.messages.shown.size(), 1u);

    // A batch run writes it as a line of its error log.
    u.type = 3;
    std::vector<std::string> logged;
    s().batchlog = [&](const std::string& text) { logged.push_back(text); };
    run();
    EXPECT_EQ(w.headless.messages.shown.size(), 1u);
    EXPECT_EQ(logged, std::vector<std::string>{"Calculate set?: the loading is zero"});
}

TEST_F(BalanceEdges, LineTableWithoutDuctFlowKeepsLoadsAndFlowsApart) {
    u.uvent = 900;
    q.ventdiff = 700;
    q.ventgas = -300; // no duct flow leaves
    q.vline = 0.002f;
    q.vout = 0.0015f;
    q.cline = 0.01f;
    q.cout = 0.009f;
    s().calc.ventrec[1].conduitload = 0.0004f;
    run();
    int rows = 0;
    for (const char* l : {"gas to line", "gas out line", "duct outflow", "liquid to line", "liquid out line",
                          "open line emis."})
        rows += count(l);
    EXPECT_EQ(rows, 4);
    const std::vector<std::string> c = rowof("TOTAL loading at line");
    EXPECT_NEAR(num(c[2]), 0.002 - 0.0015 + 0.01 - 0.009, 1e-8);
    EXPECT_NEAR(num(c[3]), 0.9 - 0.7, 1e-6);
}

TEST_F(BalanceEdges, WasteInflowAboveTheLineFlowAndTheHubLiquidShownAlike) {
    u.waste = 1;
    w.waste(1, 3, "", 10);
    u.wflow = 2;
    q.cwaste = 0.03f;
    q.ewaste = 0.006f; // two drops: not fedrop x cwaste
    q.fedrop = 0.1f;
    q.fevent = 0.2f;
    run();
    EXPECT_EQ(rowof("liquid flow from upstream")[3], "-1");
    const double down = (0.03 - 0.006) * 0.8;
    EXPECT_NEAR(num(rowof("liquid flow down hub")[2]), down, 1e-8);
    EXPECT_NEAR(num(rowof("liquid flow down hub", 2)[2]), down, 1e-8);
}

TEST_F(BalanceEdges, CombinedBalanceFromUnroundedValues) {
    q.gmup = 0.1f;
    q.yup = 1.2345678e-5f; // Lbal = 1.2345678e-4, shown to four digits
    q.cwaste = 0.01f;
    q.cout = 0.0075f;
    run();
    const double Lbal = 0.1f * 1.2345678e-5f * 100.0f;
    EXPECT_EQ(rowof("balance gas flow at unit")[2], "1.235e-04");
    EXPECT_NEAR(num(rowof("Combined balance")[2]), Lbal + (0.01 - 0.0075), 1e-9);
}

// The gas vent links bring to the node leaves with its emission: its gas
// balance closes.
TEST_F(BalanceEdges, GasFromVentLinksLeavesWithTheEmission) {
    q.vup = 0.002f;
    q.e = 0.002f;
    run();
    EXPECT_EQ(rowof("balance gas flow at unit")[2], "0.");
}

// A balance that closes in single-precision terms shows 0, not the noise.
TEST_F(BalanceEdges, RoundingNoiseOfAClosedBalanceShowsZero) {
    q.cwaste = 0.1f;
    q.ewaste = 0.03f;
    q.cup = 0.2f;
    q.cout = 0.27f;
    q.e = 0.03f; // the drop loss
    run();
    EXPECT_EQ(rowof("liquid balance")[2], "0");
    EXPECT_EQ(rowof("Combined balance")[2], "0");
}

// ---------------------------------------------------------------------------
// Faults found by independent workings.

// An open hub: what its vent and upstream gas bring is emitted at its
// surface. The emission leaves the node once and the vent flow counts once.
TEST_F(BalanceEdges, OpenUnitBooksItsEmissionAndVentOnce) {
    u.open = 1;
    u.vent = 1000;
    u.wflow = 1;
    u.waste = 1;
    w.waste(1, 1, "", 10);
    q.cwaste = 0.01f;
    q.cline = 0.01f;
    q.gmvent = 0.2f;
    q.yin = 1e-4f;      // 0.002 g/s down the hub
    q.eheadin = 0.002f; // all of it emitted at the surface
    q.e = 0.002f;
    run();
    const std::vector<std::string> c = rowof("air emissions from open unit");
    ASSERT_EQ(c.size(), 6u);
    EXPECT_NEAR(num(c[2]), -0.002, 1e-9);
    const std::vector<std::string> t = rowof("TOTAL loading at node");
    EXPECT_EQ(t[2], "0");
    // Flows: 1 (waste) + 1 (vent) + 0 - 1 (liquid on) - 1 (the vent's air
    // leaving at the surface, signed as it leaves).
    EXPECT_EQ(c[3], "-1.E+00");
    EXPECT_EQ(t[3], "0E+00");
    EXPECT_EQ(linestarting(report(), "percent error mass flow rate "), "percent error mass flow rate 0");
    // The vent's air leaves at the open surface: the gas flows close.
    EXPECT_EQ(rowof("air emissions")[3], "1");
    EXPECT_EQ(rowof("balance gas flow at unit")[3], "0.");
    EXPECT_EQ(linestarting(report(), "Flow to atm. at open unit surface "),
              "Flow to atm. at open unit surface " + maskfigure(1, "####  ") + maskfigure(-1000.0f, "  ######.#"));
    EXPECT_EQ(linestarting(report(), "balance gas flow       "),
              "balance gas flow       " + maskfigure(0.0f, "   ######.#") + " cc/s");
}

// A lift station: the pump draws 12 L/s of air in through its vent and lets
// the same air out (gmunit, mol/s at its temperature): the gas flows close.
TEST_F(BalanceEdges, LiftStationCountsItsHeadspaceAirOnce) {
    u.type = 15;
    u.vent = 12000;
    q.gmunit = static_cast<float>(12000 * 273.0 / 22400 / 298);
    run();
    EXPECT_EQ(rowof("air let out to atmosphere")[3], "12");
    EXPECT_EQ(rowof("balance gas flow at unit")[3], "0.");
    EXPECT_EQ(linestarting(report(), "Flow to atmosphere from unit  "),
              "Flow to atmosphere from unit  " + maskfigure(-12000.0f, "  ######.#"));
    EXPECT_EQ(linestarting(report(), "Flow from atmosphere to unit"), "");
    EXPECT_EQ(linestarting(report(), "balance gas flow       "),
              "balance gas flow       " + maskfigure(0.0f, "   ######.#") + " cc/s");
    EXPECT_EQ(rowof("TOTAL loading at node")[3], "0E+00");
}

} // namespace
} // namespace tarven::testing
