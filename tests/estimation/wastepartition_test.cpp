// The vapour over a waste with and without an oil phase. The expected
// numbers of the shipped waste come from wastepartition_reference.py.
#include "estfixture.h"

#include "core/fixedrec.h"
#include "core/project.h"
#include "estimation/estimationchain.h"
#include "estimation/vaporpressure.h"
#include "estimation/wastepartition.h"
#include "estimation/watervapor.h"
#include "properties/groupcode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::testing;

namespace {

constexpr int kBenzene = 95;
constexpr int kToluene = 150;
constexpr int kDecane = 763;

// The outputs of one call, starting from values no call gives.
struct Vapour {
    double water = -7, total = -7, compound = -7, density = -7, mw = -7;
    std::int16_t source = -7;
};

class WastePartition : public EstimationFixture {
protected:
    std::unique_ptr<Project> project = std::make_unique<Project>();
    PhaseSplit split;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(db->compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error)) << error;
    }

    compoundrec& slot(int i) { return project->compounds[static_cast<std::size_t>(i)]; }
    wasterec& waste(int n = 1) { return project->wastes[static_cast<std::size_t>(n)]; }

    // Project slot i holds database record `number` with concentration ppm in waste 1.
    void put(int i, int number, float ppm) {
        slot(i) = db->compounds.master(number);
        waste().conc[static_cast<std::size_t>(i)] = ppm;
    }

    Vapour run(double oilfraction, int compound = 1, int wasteNumber = 1) {
        Vapour v;
        wastepartition(ctx, *project, compound, wasteNumber, oilfraction, v.water, v.total, v.compound, v.density,
                       v.mw, v.source, &split);
        return v;
    }

    double at(const PhaseSplit::Values& a, int k) const { return a[static_cast<std::size_t>(k)]; }

    // Benzene 500 ppm and toluene 300 ppm in slots 1 and 2 of waste 1 at T.
    void benzeneToluene(float T) {
        put(1, kBenzene, 500);
        put(2, kToluene, 300);
        waste().temp = T;
    }
};

bool finite(const Vapour& v) {
    return std::isfinite(v.water) && std::isfinite(v.total) && std::isfinite(v.compound) &&
           std::isfinite(v.density) && std::isfinite(v.mw);
}

} // namespace

TEST_F(WastePartition, OilyWasteMeetsTheIndependentWorking) {
    // wastepartition_reference.py: benzene 500 ppm and toluene 300 ppm with
    // 5 % oil, the reference oil standing in for it. The engine works on the
    // group data as the shipped file stores them (singles): within 1e-7, and
    // 1e-6 for the fraction of benzene in water, whose coefficient is ~2400.
    struct Case {
        float T;
        double density, total, mw, benzene, water;
        double xwBenzene, xoBenzene, xoOil;
    } cases[] = {
        {25, 6.0919257662, 0.0358873364066, 29.0150662686, 0.00259796062357, 0.0311781309798, 8.606105754e-06,
         0.01689377877, 0.9729507126},
        {40, 6.0919257662, 0.0849258927639, 28.8769941957, 0.00485466743316, 0.0746032996205, 9.785243991e-06,
         0.01671338495, 0.9727567875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        benzeneToluene(c.T);
        const Vapour v = run(0.05);
        EXPECT_EQ(v.source, kOilFromReference);
        EXPECT_NEAR(v.density, c.density, 1e-7 * c.density);
        EXPECT_NEAR(v.total, c.total, 1e-7 * c.total);
        EXPECT_NEAR(v.mw, c.mw, 1e-7 * c.mw);
        EXPECT_NEAR(v.compound, c.benzene, 1e-7 * c.benzene);
        EXPECT_NEAR(v.water, c.water, 1e-7 * c.water);
        ASSERT_EQ(split.count, 4); // benzene, toluene, water, the reference oil
        EXPECT_EQ(split.water, 3);
        EXPECT_EQ(split.oil, 4);
        EXPECT_FALSE(split.aqueous);
        EXPECT_NEAR(at(split.xw, 1), c.xwBenzene, 1e-6 * c.xwBenzene);
        EXPECT_NEAR(at(split.xo, 1), c.xoBenzene, 1e-7 * c.xoBenzene);
        EXPECT_NEAR(at(split.xo, 4), c.xoOil, 1e-9);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(WastePartition, MolesAddUpFractionsSumToOneAndThePassesSettle) {
    benzeneToluene(25);
    run(0.05);
    ASSERT_EQ(split.passes, kPartitionPasses);
    double sumXw = 0, sumXo = 0;
    for (int k = 1; k <= split.count; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(at(split.nw, k) + at(split.no, k), at(split.n, k), 1e-12 * at(split.n, k));
        EXPECT_NEAR(at(split.xw, k), at(split.xwBefore, k), 1e-4);
        EXPECT_NEAR(at(split.xo, k), at(split.xoBefore, k), 1e-4);
        sumXw += at(split.xw, k);
        sumXo += at(split.xo, k);
    }
    EXPECT_NEAR(sumXw, 1, 1e-12);
    EXPECT_NEAR(sumXo, 1, 1e-12);
    // The oil stays wholly in the oil phase.
    EXPECT_EQ(at(split.nw, split.oil), 0);
}

TEST_F(WastePartition, WasteNumberZeroOnlyClearsTheCompoundPressure) {
    benzeneToluene(25);
    for (int n : {0, -1, lastWaste + 1}) {
        SCOPED_TRACE(n);
        const Vapour v = run(0.05, 1, n);
        EXPECT_EQ(v.compound, 0);
        EXPECT_EQ(v.water, -7);
        EXPECT_EQ(v.total, -7);
        EXPECT_EQ(v.density, -7);
        EXPECT_EQ(v.mw, -7);
        EXPECT_EQ(v.source, -7);
    }
    EXPECT_EQ(report.reportcount, 0);
}

TEST_F(WastePartition, OilFractionZeroOrThirtyIsHenrysLawPlusWater) {
    // wastepartition_reference.py, aqueous at 40 C.
    benzeneToluene(40);
    report.printdetails = 1;
    for (double f : {0.0, 30.0}) {
        SCOPED_TRACE(f);
        const Vapour v = run(f);
        EXPECT_NEAR(v.total, 0.171043142696, 1e-7 * 0.171043142696);
        EXPECT_NEAR(v.compound, 0.0578043599851, 1e-7 * 0.0578043599851);
        EXPECT_NEAR(v.mw, 55.0610551018, 1e-7 * 55.0610551018);
        EXPECT_EQ(v.density, 8.22);
        EXPECT_EQ(v.water, -7);
        EXPECT_EQ(v.source, kOilFromReference);
    }
    EXPECT_EQ(report.reportcount, 0);
    // The waste keeps its concentrations.
    EXPECT_EQ(waste().conc[1], 500);
}

TEST_F(WastePartition, AtTwentyFiveCTheStoredHenrysLawConstant) {
    // Both ratios are 1 at 25 C: benzene's pressure is its moles times its
    // stored constant, 500 / 78.11184 x hl.
    benzeneToluene(25);
    const Vapour v = run(0);
    const double moles = 500.0 / static_cast<double>(slot(1).mw);
    EXPECT_DOUBLE_EQ(v.compound, moles * static_cast<double>(slot(1).hl));
    double yx = 0, h = 0;
    cur = slot(1);
    activityvp(ctx, cur.hl, 25, yx, h);
    EXPECT_DOUBLE_EQ(h, static_cast<double>(slot(1).hl));
    EXPECT_DOUBLE_EQ(yx, 55555 * h);
}

TEST_F(WastePartition, AtOneHundredTwentyCTheWaterBoilsAndThePassesRunAtOneHundred) {
    benzeneToluene(120);
    const Vapour v = run(0.05);
    EXPECT_TRUE(finite(v));
    // The compounds' vapour pressures are those at 120 C, water's 1 atm.
    double p120 = 0;
    vpantoine(slot(1), 120, p120);
    EXPECT_EQ(at(split.P, 1), p120);
    EXPECT_EQ(at(split.P, split.water), 1.0);
    // The last pass's coefficients are those of its fractions at 100 C.
    std::array<unifac::mixcomprec, PhaseSplit::kSlots> comps{};
    mix->setmixture(comps, cur, db->compounds);
    PhaseSplit::Values x = split.xwBefore;
    ASSERT_TRUE(mix->unifacgamma(100, mix->mixgroupcount, x, split.count, comps, boxes));
    for (int k = 1; k <= split.count; ++k) EXPECT_EQ(at(split.gw, k), mix->mixgamma[static_cast<std::size_t>(k)]);
    EXPECT_EQ(v.water, at(split.xw, split.water) * at(split.gw, split.water));
}

TEST_F(WastePartition, AnOilCompoundTakesTheBulkOil) {
    // Decane as the project's "OIL" compound in slot 2 (molecular weight
    // 142.28168 as stored), benzene 500 ppm: the oil left after the benzene is
    // OF = 0.05 - 142.28168 x 500 / 78.11184 / 1e6, and the waste receives
    // 1e6 OF.
    put(1, kBenzene, 500);
    put(2, kDecane, 0);
    slot(2).name = fixedText("OIL decane", 40);
    waste().temp = 25;
    const Vapour v = run(0.05);
    EXPECT_EQ(v.source, kOilFromCompound);
    const double mw = slot(2).mw, OF = 0.05 - mw * (500.0 / static_cast<double>(slot(1).mw)) / 1e6;
    EXPECT_EQ(waste().conc[2], static_cast<float>(1e6 * OF));
    ASSERT_EQ(split.count, 3); // benzene, the oil compound, water
    EXPECT_EQ(split.oil, 2);
    EXPECT_EQ(split.water, 3);
    EXPECT_NEAR(at(split.n, 2), 100 * OF / mw, 1e-15);
    // Its vapour pressure counts, although the waste held none of it before.
    double p = 0;
    vpantoine(slot(2), 25, p);
    EXPECT_GT(p, 0);
    EXPECT_EQ(at(split.P, 2), p);
    EXPECT_TRUE(finite(v));
    EXPECT_TRUE(boxes.shown.empty());

    // "Oil" is not "OIL": the reference oil stands in.
    slot(2).name = fixedText("Oil decane", 40);
    EXPECT_EQ(run(0.05).source, kOilFromReference);
}

TEST_F(WastePartition, AThirtyFourCompoundWasteStaysWithinTheEngine) {
    // The first 34 shipped compounds with a group code, 20 ppm each: with
    // water and the reference oil they would be 36 components, and their
    // groups are more than the engine's 35.
    int filled = 0;
    for (long n = 9; n <= db->compounds.recordCount() && filled < 34; ++n) {
        const compoundrec rec = db->compounds.master(n);
        std::string code = codefromrecord(rec);
        GroupRow row;
        if (rec.mw <= 0 || parsecode(code, row).groupCount == 0) continue;
        put(++filled, static_cast<int>(n), 20);
    }
    ASSERT_EQ(filled, 34);
    waste().temp = 25;
    const Vapour v = run(0.05, 34);
    EXPECT_TRUE(finite(v));
    EXPECT_LE(split.count, unifac::kMaxComponents);
    EXPECT_LE(mix->mixgroupcount, unifac::kMaxMixGroups);
    EXPECT_EQ(split.passes, kPartitionPasses);
    EXPECT_FALSE(split.leftout.empty());
    EXPECT_EQ(split.count - 2 + static_cast<int>(split.leftout.size()), 34);
    // Components follow the slots; water and the oil come last.
    for (int k = 2; k < split.water; ++k) EXPECT_GT(split.slot[static_cast<std::size_t>(k)], split.slot[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(split.oil, split.count);
    for (int k = 1; k <= split.count; ++k) EXPECT_GT(at(split.gw, k), 0) << k;
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WastePartition, ASlotWithoutADatabaseNumberIsLeftOutAndKeepsItsRaoultEstimate) {
    // Slot 2 is a compound of the user's own (database number 0) with a
    // concentration, between benzene and toluene.
    put(1, kBenzene, 500);
    put(3, kToluene, 300);
    slot(2) = db->compounds.master(kToluene);
    slot(2).number = 0;
    slot(2).name = fixedText("own solvent", 40);
    slot(2).hl = 0.004f;
    waste().conc[2] = 200;
    waste().temp = 40;
    report.printdetails = 1;
    const Vapour v = run(0.05, 2);
    EXPECT_TRUE(finite(v));
    ASSERT_EQ(split.count, 4);
    EXPECT_EQ(split.slot[1], 1);
    EXPECT_EQ(split.slot[2], 3);
    ASSERT_EQ(split.leftout.size(), 1u);
    EXPECT_EQ(split.leftout[0].slot, 2);
    // No engine call for it, so no message about its groups.
    EXPECT_TRUE(boxes.shown.empty());
    // Its pressure is the Raoult estimate x P, x its share of the moles of
    // the compounds and the bulk oil.
    const double m1 = 500 / static_cast<double>(slot(1).mw), m2 = 200 / static_cast<double>(slot(2).mw),
                 m3 = 300 / static_cast<double>(slot(3).mw);
    const double S = m1 + m2 + m3, no = 1e6 * 0.05 / 142 - S;
    double p = 0;
    vpantoine(slot(2), 40, p);
    EXPECT_NEAR(v.compound, m2 / (S + no) * p, 1e-15);
    // The table says so.
    bool told = false;
    for (const std::string& l : lines())
        told = told || (l.rfind("own solvent", 0) == 0 && l.find("not in the UNIFAC mixture") != std::string::npos);
    EXPECT_TRUE(told);
}

TEST_F(WastePartition, AMolecularWeightOfZeroCountsAsOneHundred) {
    benzeneToluene(25);
    slot(2).mw = 0;
    const Vapour v = run(0.05, 2);
    EXPECT_TRUE(finite(v));
    EXPECT_EQ(at(split.m, 2), 100);
    EXPECT_DOUBLE_EQ(at(split.n, 2), 300.0 / 10000 / 100);
    EXPECT_GT(v.compound, 0);
}

TEST_F(WastePartition, AWasteWithoutCompoundsIsToldAndGoesOn) {
    // Nothing but oil: no volume for the density, no compound vapour for the
    // Raoult estimate; the split still gives the oil's vapour.
    waste().temp = 25;
    const Vapour v = run(0.05);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "error in flowrate and volume, adjust the waste settings and the waste input to the unit.");
    EXPECT_EQ(boxes.shown[1].text, "error in sum of vapor pressure.  adjust waste specifiecations and input to unit.");
    EXPECT_EQ(v.density, 0);
    EXPECT_TRUE(finite(v));
    EXPECT_EQ(split.count, 2); // water and the reference oil
    double p = 0;
    vpantoine(db->compounds.master(kDecane), 25, p);
    EXPECT_NEAR(v.total, p * at(split.xo, 2) * at(split.go, 2) + at(split.P, 1) * at(split.xo, 1) * at(split.go, 1),
                1e-15);
    EXPECT_NEAR(v.mw, 142 * p * at(split.xo, 2) * at(split.go, 2) / v.total +
                          18 * at(split.P, 1) * at(split.xo, 1) * at(split.go, 1) / v.total, 1e-9);
    EXPECT_EQ(v.compound, 0);
}

TEST_F(WastePartition, WithoutTheReferenceOilTheRaoultEstimateStands) {
    // A compound database without record 763: the reference oil has no
    // groups, the engine says so once, and the first estimate stands.
    std::map<int, compoundrec> records;
    records[kBenzene] = db->compounds.master(kBenzene);
    openDatabase(kBenzene, records);
    put(1, kBenzene, 500);
    waste().temp = 25;
    report.printdetails = 1;
    const Vapour v = run(0.05);
    EXPECT_EQ(split.passes, 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"             Summary of partitioning",
                                                  " UNIFAC gave no activity coefficients: Raoult's law estimate used"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("UNIFAC"), std::string::npos) << boxes.shown[0].text;
    // Raoult: benzene's share of its own moles and the bulk oil.
    const double m1 = 500 / static_cast<double>(slot(1).mw), no = 1e6 * 0.05 / 142 - m1;
    double p = 0;
    vpantoine(slot(1), 25, p);
    EXPECT_NEAR(v.compound, m1 / (m1 + no) * p, 1e-15);
    EXPECT_NEAR(v.total, v.compound, 1e-15);
    EXPECT_NEAR(v.mw, slot(1).mw, 1e-4);
    EXPECT_EQ(v.water, watervaporpressure(25) / 760);
    // The reference oil's missing density counts as 1.
    EXPECT_NEAR(v.density, (500 + 1e6 * 142 * no / 1e6) / (500 / static_cast<double>(slot(1).density) + 142 * no) / 0.1198,
                1e-9);
}

TEST_F(WastePartition, TheCurrentCompoundComesBack) {
    benzeneToluene(25);
    cur = db->compounds.master(kToluene);
    cur.name = fixedText("the compound being calculated", 40);
    const compoundrec before = cur;
    run(0.05);
    EXPECT_EQ(cur, before);
    run(0);
    EXPECT_EQ(cur, before);
}

TEST(PartitionReport, TableByColumnsWithTheTotals) {
    // Two components with numbers whose report texts are known: 0.25 is
    // "0.25", 2 "2.", 0 "0." (masks "0.#####" and "#0.##"). Column 42 holds
    // x water, 52 x oil, 62 the coefficient, 72 P xo go, 82 xw 55555 H, 92
    // m xo / Mo.
    PhaseSplit s;
    s.count = 2;
    s.water = 2;
    s.oil = 1;
    s.passes = kPartitionPasses;
    s.name[1] = fixedText("decane", 40);
    s.name[2] = fixedText("Water ", 40);
    s.xw = {0, 0.25, 0.75};
    s.xo = {0, 0.5, 0.5};
    s.go = {0, 2, 1};
    s.gw = {0, 1, 1};
    s.P = {0, 0.1, 1};
    s.H = {0, 0, 0};
    s.m = {0, 100, 100};
    s.Mo = 100;
    s.Nw = 3;
    s.No = 1;
    s.leftout.push_back({7, fixedText("left behind", 40)});
    Report r;
    partitionreport(r, s);
    auto at = [](std::string line, std::size_t column, const std::string& text) {
        if (line.size() < column - 1) line.resize(column - 1, ' ');
        line.replace(column - 1, std::min(text.size(), line.size() - (column - 1)), text);
        return line;
    };
    std::string row1 = std::string(41, ' ');
    row1.replace(0, 6, "decane");
    row1 = at(at(at(at(at(at(row1, 42, "0.25"), 52, "0.5"), 62, "2."), 72, "0.1"), 82, "0."), 92, "0.5");
    std::string row2 = std::string(41, ' ');
    row2.replace(0, 6, "Water ");
    row2 = at(at(at(at(at(at(row2, 42, "0.75"), 52, "0.5"), 62, "1."), 72, "0.5"), 82, "0."), 92, "0.5");
    const std::vector<std::string> expected = {
        "             Summary of partitioning",
        "Oil present, activity estimate with pure component vapor pressure",
        " UNIFAC Calculations for water oil phases",
        " mol fraction oil   0.25",
        " mol fraction water 0.75",
        " compound                                x water   x oil     act.coef. vp oil  vp HL   wfract oil",
        row1,
        row2,
        at(at(at(at("TOTAL..oil......", 42, "1."), 52, "1."), 72, "0.6"), 92, "1."),
        at("TOTAL..aqueous..", 72, "0.775"),
        at("TOTAL..Henry's law aqueous..", 72, "0."),
        at("left behind", 42, "not in the UNIFAC mixture: Raoult's law estimate"),
    };
    ASSERT_EQ(r.reportcount, static_cast<long>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.line(static_cast<long>(i) + 1), expected[i]) << i;
    // "#" closed the one page.
    EXPECT_EQ(r.pagetable().size(), 2u);
}

TEST_F(WastePartition, TheTableComesWithTheSplitOnlyWhileDetailsAreAsked) {
    benzeneToluene(25);
    run(0.05);
    EXPECT_EQ(report.reportcount, 0);
    report.printdetails = 1;
    run(0.05);
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 6u + 4u + 3u);
    EXPECT_EQ(l[0], "             Summary of partitioning");
    EXPECT_EQ(l[6].substr(0, 7), "benzene");
    EXPECT_EQ(l[8].substr(0, 6), "Water ");
    EXPECT_EQ(l[9].substr(0, 6), "decane");
    EXPECT_EQ(l[10].substr(0, 16), "TOTAL..oil......");
}

// An oil compound without a molecular weight is taken for the reference oil
// (142), not for 100 nor left at 0.
TEST_F(WastePartition, AnOilCompoundWithoutMolecularWeightIsTheReferenceOils) {
    put(1, kBenzene, 500);
    put(2, kDecane, 0);
    slot(2).name = fixedText("OIL decane", 40);
    slot(2).mw = 0;
    waste().temp = 25;
    const Vapour zero = run(0.05);
    EXPECT_TRUE(finite(zero));
    EXPECT_EQ(at(split.m, 2), kReferenceOilMw);
    const double OF = 0.05 - kReferenceOilMw * (500.0 / static_cast<double>(slot(1).mw)) / 1e6;
    EXPECT_NEAR(at(split.n, 2), 100 * OF / kReferenceOilMw, 1e-15);

    // The same waste with the molecular weight given as 142.
    waste().conc[2] = 0;
    slot(2).mw = static_cast<float>(kReferenceOilMw);
    const Vapour given = run(0.05);
    EXPECT_DOUBLE_EQ(zero.compound, given.compound);
    EXPECT_DOUBLE_EQ(zero.total, given.total);
    EXPECT_DOUBLE_EQ(zero.mw, given.mw);
}

// A shipped record without a group code (record 25) in the waste, and an oil
// compound of the user's without one: the engine has no coefficients for
// them, which leaves them out or in the water phase, never NaN.
TEST_F(WastePartition, CompoundsWithoutAGroupCodeLeaveFiniteResults) {
    const compoundrec r25 = db->compounds.master(25);
    ASSERT_EQ(unifaccodeflag(r25), 0) << "record 25 is expected to ship without a group code";
    put(1, kBenzene, 500);
    put(2, 25, 300);
    put(3, kToluene, 200);
    waste().temp = 30;
    for (int compound = 1; compound <= 3; ++compound) {
        const Vapour v = run(0.05, compound);
        EXPECT_TRUE(finite(v)) << compound;
        EXPECT_GE(v.compound, 0) << compound;
    }
    // The oil compound is the user's own, without a code.
    put(4, kDecane, 0);
    slot(4).number = 0;
    slot(4).code1.assign(slot(4).code1.size(), ' ');
    slot(4).name = fixedText("OIL own", 40);
    for (int compound = 1; compound <= 3; ++compound) {
        const Vapour v = run(0.05, compound);
        EXPECT_TRUE(finite(v)) << compound;
        for (int k = 1; k <= split.count; ++k) {
            EXPECT_TRUE(std::isfinite(at(split.xw, k))) << k;
            EXPECT_TRUE(std::isfinite(at(split.xo, k))) << k;
        }
    }
}
