// The shares of the compound in the oil, biomass and solids leaving a unit
// and its diversions, the phase concentrations and the report lines. Numbers
// beyond hand arithmetic: streambalance_reference.py.
#include "enginefixture.h"

#include "engine/partition.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

struct Part {
    std::unique_ptr<EngineWorld> w = makeWorld();

    Part() {
        w->calc.curcompound.logkow = 3;
        unit(1, 24, 2);
        unit(2, 46, 2);
    }
    unitrec& unit(int n, int type, int end) { return w->unit(n, type, end); }
    // Diversion d (type 47) in slot j of unit 1.
    unitrec& diversion(int j, int d) {
        unitrec& u = w->unit(d, 47, 2);
        u.startunit = 1;
        r(1).divslots[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(d);
        return u;
    }
    unitrec& u(int n) { return w->project.units[static_cast<std::size_t>(n)]; }
    resultrec& r(int n) { return w->results(n); }
    void run(int flag = 0, int unit = 1) {
        Engine e = w->engine();
        partitionreport(e, 25, unit, flag);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= w->report.reportcount; ++i) out.push_back(w->report.line(i));
        return out;
    }
    const std::array<float, 6>& conc() const { return w->calc.partitionconc; }
};

TEST(Partition, AllInTheWaterWithoutOilSolidsOrBiomass) {
    Part p;
    p.u(1).wflow = 2;
    p.r(1).cline = 0.01f;
    p.r(1).foil = 0.3;
    p.w->calc.partitionconc[5] = 9;
    p.run();
    EXPECT_EQ(p.r(1).foil, 0);
    EXPECT_EQ(p.r(1).fsludge, 0);
    EXPECT_EQ(p.r(1).fsolids, 0);
    EXPECT_FLOAT_EQ(p.conc()[0], 5); // 1000 x 0.01 g/s / 2 L/s
    EXPECT_FLOAT_EQ(p.conc()[4], p.conc()[0]);
    for (int k : {1, 2, 3, 5}) EXPECT_EQ(p.conc()[static_cast<std::size_t>(k)], 0) << k;
}

// A log Kow of 400 takes the oil coefficient past the double range (and the
// biomass one to 10^265.4): a phase that is not there still holds nothing,
// and one whose ratio is infinite holds the whole compound, never a share
// that is no number.
TEST(Partition, ACoefficientPastTheDoubleRangeGivesWholeSharesNotNoNumber) {
    const struct {
        const char* what;
        float oil, sludge, solids; // g/s
        double foil, fsludge, fsolids;
    } cases[] = {
        // Water only: all in the water.
        {"no oil, biomass or solids", 0, 0, 0, 0, 0, 0},
        // Oil: its ratio is infinite, the biomass's finite.
        {"oil and biomass", 0.01f, 0.01f, 0, 1, 0, 0},
        // No oil; the biomass ratio 0.01 x 10^265.4 / 2 is finite: its share
        // rounds to 1 in single precision.
        {"biomass without oil", 0, 0.01f, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Part p;
        p.w->calc.curcompound.logkow = 400;
        p.u(1).wflow = 2;
        p.u(1).oil = c.oil;
        p.u(1).sludge = c.sludge;
        p.u(1).solids = c.solids;
        p.r(1).cline = 0.01f;
        p.run();
        EXPECT_EQ(p.r(1).foil, c.foil);
        EXPECT_EQ(p.r(1).fsludge, static_cast<float>(c.fsludge));
        EXPECT_EQ(p.r(1).fsolids, static_cast<float>(c.fsolids));
        for (float v : p.conc()) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(Partition, AStreamAtLeastAsMuchOilAsWaterHoldsTheCompoundInTheOil) {
    // 2000 g/s oil, 100 g/s biomass, 50 g/s solids in 1 L/s (x = 2): the oil
    // holds it all, none is left on the biomass and solids (taking their
    // shares Rb / (100000 + Rb + Rs) = 0.182 and 0.091 on top of it would
    // count 1.27 of the compound).
    Part p;
    unitrec& u = p.u(1);
    u.wflow = 1;
    u.oil = 2000;
    u.sludge = 100;
    u.solids = 50;
    p.r(1).cline = 0.5f;
    p.r(1).fsludge = 0.3f;
    p.r(1).fsolids = 0.3f;
    p.run();
    EXPECT_EQ(p.r(1).foil, 1);
    EXPECT_EQ(p.r(1).fsludge, 0);
    EXPECT_EQ(p.r(1).fsolids, 0);
    // The oil holds it all: 1e6 x 0.5 / 2000 mg/kg.
    EXPECT_FLOAT_EQ(p.conc()[3], 250);
    EXPECT_EQ(p.conc()[2], 0);
    EXPECT_EQ(p.conc()[1], 0);
    EXPECT_EQ(p.conc()[4], 0);
    // A unit that keeps its own oil share (type 33) with the sorbed shares
    // of its solids: together never more than the load.
    Part q;
    unitrec& v = q.u(1);
    v.type = 33;
    v.wflow = 1;
    v.oil = 500;
    v.sludge = 400;
    v.solids = 50;
    q.r(1).cline = 0.5f;
    q.r(1).foil = 0.9f;
    q.run();
    EXPECT_LE(q.r(1).foil + q.r(1).fsludge + q.r(1).fsolids, 1.0f + 1e-6f);
    EXPECT_GE(q.conc()[4], 0);
}

TEST(Partition, TheDiversionsCountWithAVolumeCapAndEmptySlotsBetween) {
    // Unit 1: 1 L/s with 10 g/s biomass; a diversion of 1 L/s carrying
    // 995 g/s of solids counts 0.95 L/s of it as solids: Wd = 1.04 L/s.
    for (int slot : {1, 4}) {
        Part p;
        p.u(1).wflow = 1;
        p.u(1).sludge = 10;
        p.diversion(slot, 3).wflow = 1;
        p.u(3).solids = 995;
        p.r(1).cline = 0.004f;
        p.r(3).cin = 0.006f;
        if (slot == 4) p.diversion(2, 5); // a diversion without flows before it
        p.run();
        EXPECT_NEAR(p.r(1).fsludge, 0.00990942474, 1e-8) << slot;
        EXPECT_NEAR(p.r(1).fsolids, 0.985987762, 1e-7) << slot;
        EXPECT_FLOAT_EQ(p.conc()[0], 5); // 1000 x 0.01 g/s / 2 L/s
        EXPECT_NEAR(p.conc()[1], 1e6 * 0.01 * 0.985987762 / 995, 1e-3) << slot;
        EXPECT_NEAR(p.conc()[4], 1000 * 0.01 * (1 - 0.00990942474 - 0.985987762) / 1.04, 1e-5) << slot;
    }
}

TEST(Partition, ReportLinesByOilMethodAndSolidsCarbon) {
    struct Case {
        int method;
        float carbon;
        std::vector<std::string> lines;
    };
    // log Kow 3: Kb 0.251188643; the line shows the coefficient the
    // calculation uses in g/kg oil per g/m3 water, a thousandth of the mass
    // ratio: 10^3 / 1000, and for method 1 1e6 / solubility (500 ppm) / 1000. The report keeps no
    // trailing blanks: the closing line of two blanks reads empty.
    const std::string kb = "0.25119 g/Kg biomass per g/m3";
    const Case cases[] = {
        {0, -1, {"In the partition calculations, the following partition coefficients are used.",
                 "  Oil partitioning is based upon the octanol-water coefficient of 1. g/kg oil per g/m3 water",
                 "  Biomass partitioning is based upon Matter-Muller coefficient of " + kb,
                 "  Solids partitioning is assumed similar to biomass partitioning. " + kb, ""}},
        {1, -0.5f, {"In the partition calculations, the following partition coefficients are used.",
                    "  Oil partitioning is based upon aqueous solubility and Raoults law 2. g/kg oil per g/m3 water",
                    "  Biomass partitioning is based upon Matter-Muller coefficient of " + kb,
                    "  Solids partitioning is assumed similar to biomass partitioning. " + kb, ""}},
    };
    for (const Case& c : cases) {
        Part p;
        p.w->project.generalSettings().oilWaterPartitionMethod() = static_cast<std::int16_t>(c.method);
        p.w->calc.curcompound.solubility = 500;
        p.w->calc.solidscarbon = c.carbon;
        p.u(1).wflow = 1;
        p.u(1).solids = 10;
        p.u(1).sludge = 10;
        p.run(1);
        EXPECT_EQ(p.lines(), c.lines) << c.method;
        // Any negative carbon fraction is "not given": the solids take Kb.
        EXPECT_FLOAT_EQ(p.r(1).fsolids, p.r(1).fsludge) << c.carbon;
    }
}

TEST(Partition, AGivenCarbonFractionTakesTheOrganicCarbonCoefficient) {
    // Benzene's UNIFAC organic-carbon coefficient at 25 C is 57.02017486
    // (tests/estimation/estimation_reference.py): Ks = 0.1 x 0.05702 / 0.533
    // = 0.010697969, against Kb = 10^(0.67 x 2.13 - 2.61) for its log Kow.
    Part p;
    std::string error;
    ASSERT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, p.w->databases.unifac, error)) << error;
    ASSERT_TRUE(p.w->databases.compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error)) << error;
    compoundrec& cur = p.w->calc.curcompound;
    ASSERT_TRUE(p.w->databases.compounds.readMaster(95, cur));
    p.w->calc.solidscarbon = 0.1f;
    p.u(1).wflow = 1;
    p.u(1).solids = 100;
    p.u(1).sludge = 100;
    p.run(1);
    const double ks = 0.010697969, kb = std::pow(10.0, 0.67 * cur.logkow - 2.61);
    // Wd = 1 - 0.2 = 0.8 L/s; no oil.
    const double rs = 100 * ks / 0.8, rb = 100 * kb / 0.8;
    EXPECT_NEAR(p.r(1).fsolids, rs / (1 + rs + rb), 1e-6);
    EXPECT_NEAR(p.r(1).fsludge, rb / (1 + rs + rb), 1e-6);
    const std::vector<std::string> lines = p.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], "  The carbon on the solids was defined as a weight fraction of 0.1");
    EXPECT_EQ(lines[4], "  Solids partitioning is calculated from UNIFAC humic carbon. 0.010698 g/Kg biomass per g/m3");
    EXPECT_EQ(lines[5], "  The carbon ratio to total organics in the humic carbon was 0.533");
}

TEST(Partition, AWeirSurfaceKeepsItsOwnOilShare) {
    Part p;
    p.u(1).type = 33;
    p.u(1).wflow = 1;
    p.u(1).oil = 10;
    p.r(1).foil = 0.42;
    p.run();
    EXPECT_EQ(p.r(1).foil, 0.42);
}

TEST(Partition, AUnitWithoutWaterGetsNoSharesAndNoLines) {
    Part p;
    p.u(1).oil = 10;
    p.u(1).solids = 10;
    p.r(1).foil = 0.5;
    p.r(1).fsludge = 0.2f;
    p.r(1).fsolids = 0.2f;
    p.run(1);
    EXPECT_EQ(p.r(1).foil, 0);
    EXPECT_EQ(p.r(1).fsludge, 0);
    EXPECT_EQ(p.r(1).fsolids, 0);
    EXPECT_EQ(p.w->report.reportcount, 0);
}

} // namespace
} // namespace tarven::testing
