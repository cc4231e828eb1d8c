// The activated sludge summary and the compound material balance over small
// projects with their unit results set directly. The expected texts are the
// output of plantbalance_reference.py, which works them out on its own.
#include "summaryfixture.h"

#include "engine/driver.h"
#include "reports/summaries/plantbalance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// Line by line, so that a difference names its line.
void expectlines(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
    // Stops at the shorter of the two lists so that no index runs past the end; the size check
    // afterwards still catches missing or extra lines.
    for (std::size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) EXPECT_EQ(shown[i], expected[i]) << i;
    EXPECT_EQ(shown.size(), expected.size());
}

class PlantReports : public ::testing::Test, public ResultProject {
protected:
    TempDir work;

    // Runs before any test body, so each test starts from the same prepared project and adds only
    // its own units and results.
    PlantReports() { summaryworld(*this, work); }

    // Unit n with its line's water flow and the activated sludge fields.
    unitrec& basin(int n, int type, int end, const char* name, float wflow, float rad, float cmr, float cmdrop,
                   float vent, float uvent) {
        // Returns the unit's own record, so that callers can go on to set a waste number or the
        // rsv fields. The product rad x cmr x cmdrop acts as the volume in m3 and wflow as the
        // flow in L/s: for basin A 20 x 10 x 4 = 800 m3, and 800 / 50 / 3.6 = 4.444 hours.
        unitrec& u = unit(n, type, end, name);
        u.wflow = wflow;
        u.rad = rad;
        u.cmr = cmr;
        u.cmdrop = cmdrop;
        u.vent = vent;
        u.uvent = uvent;
        return u;
    }
    void loads(int n, float cwaste, float cup, float cin, float cout, float cline, float crem, float e, float uwflow) {
        // The values belong together: cin is cwaste plus cup, and cin should equal e, cout and
        // crem added up, or the fractions of the unit table will not add to 1. The flow uwflow is
        // separate from the unit's wflow: concentrations use the first, residence times the
        // second.
        resultrec& r = results(n);
        r.cwaste = cwaste;
        r.cup = cup;
        r.cin = cin;
        r.cout = cout;
        r.cline = cline;
        r.crem = crem;
        r.e = e;
        r.uwflow = uwflow;
    }
    // Sets the entry of compound 1, the benzene of these projects. Its sumWaste is the divisor of
    // the table of overall loadings.
    void systemload(float S) { sums.found[1].sumWaste = S; }
    // The results set above taken as those of a calculation of the project
    // as it stands, as the driver marks them when a calculation completes.
    void calculated() { markresultsfresh(session->project, session->calc); }
    // The activated sludge summary of those results.
    void sludgesummary(ReportContext& c) {
        // Without this mark the summary would take the results as out of date and calculate the
        // project, replacing the figures set by hand.
        calculated();
        activatedsludgesummary(c);
    }

    std::vector<std::string> shown() const { return shownlines(session->report); }
    // Compares whole lines, inner blanks included, so a line with an extra column at its end does
    // not match.
    bool has(const std::string& line) const {
        const auto l = shown();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

// ---------------------------------------------------------------------------
// Activated sludge summary

class ActivatedSludge : public PlantReports {
protected:
    ActivatedSludge() {
        session->project.sysdesc.maintitle = "Aerated plant";
        // This waste is the last addition before basins A and B, so its 0.2 g/s is what their fe
        // tot refers to.
        basin(1, 3, 2, "drain hub", 50, 0, 0, 0, 0, 0).waste = 1;
        unitrec& a = basin(2, 28, 3, "basin A", 50, 20, 10, 4, 2, 75);
        a.rsv2 = 3.5f;
        a.rsv5 = 1;
        // Basin B flows on to unit 6, so units 4 and 5 lie outside the chain of basins.
        basin(3, 29, 6, "basin B", 50, 10, 10, 3, 1, 50);
        // Types 27 and 31 carry aeration values and a small emission but are not basins of this
        // summary. If they were counted, their 0.002 g/s would raise the overall air total from
        // .56 to .568.
        basin(4, 27, 5, "trickling filter", 50, 5, 5, 2, 1, 10);
        basin(5, 31, 6, "cooling tower", 50, 5, 5, 2, 1, 10);
        // A submerged-aeration basin holds surface fractions where the others
        // hold the aerators: 0.5 of its 600 m2 is turbulent.
        unitrec& sub = basin(6, 30, 7, "submerged basin", 20, 30, 20, 5, 0.3f, 0);
        sub.cmarea = 0.5f;
        sub.waste = 2;
        // Has flow but no load: 3.6 m3 at 10 L/s is 0.1 hour. It has no row among the unit
        // loadings, where there is nothing to divide by, yet it still adds its time to the running
        // total, 47.778 + 0.1 = 47.878.
        basin(7, 28, 8, "idle basin", 10, 1, 1, 3.6f, 0, 0);
        // Ends at itself, which makes its outflow the exit of the system. With no flow it has no
        // residence time, so its first row shows only the aerator count and the running total
        // stays at 47.878.
        basin(8, 29, 8, "last basin", 0, 10, 10, 2, 1, 20);
        loads(1, 0.2f, 0, 0.2f, 0.18f, 0.18f, 0, 0.02f, 50);
        // The line carries less than the basin lets out: the outlet is the outflow.
        loads(2, 0, 0.18f, 0.18f, 0.09f, 0.05f, 0.03f, 0.06f, 60);
        loads(3, 0, 0.09f, 0.09f, 0.06f, 0.06f, 0.01f, 0.02f, 50);
        loads(4, 0, 0, 0, 0, 0, 0, 0.001f, 50);
        loads(5, 0, 0, 0, 0, 0, 0, 0.001f, 50);
        // Its own waste joins what arrives from upstream; no water through it.
        loads(6, 0.05f, 0.05f, 0.1f, 0.04f, 0.04f, 0.01f, 0.05f, 0);
        loads(7, 0, 0, 0, 0, 0, 0, 0, 10);
        loads(8, 0, 0.04f, 0.04f, 0.03f, 0.03f, 0, 0.01f, 0);
        // The two wastes together: 0.2 g/s at unit 1 and 0.05 g/s at unit 6.
        systemload(0.25f);
    }
};

// Each basin's unit fractions divide by its own cin: basin A gives 0.06 / 0.18 = .3333 to the air,
// 0.09 / 0.18 = .5 to the exit and 0.03 / 0.18 = .1667 removed. The exit uses cout, not the
// smaller cline. The overall table divides by 0.25 instead, so the same emission becomes .24, and
// only unit 8 shows an exit, 0.03 / 0.25 = .12.
TEST_F(ActivatedSludge, ListsTheBasinsWithTheirFractionsResidenceTimesAndConcentrations) {
    auto c = context();
    sludgesummary(c);
    // In the concentration table basin A has 0.18 g/s in 60 L/s, or 3 ppmw. Its fe tot is 0.06 /
    // 0.2 = 0.3, and basin B adds its own emission, 0.08 / 0.2 = 0.4. The waste at unit 6 starts
    // the count again: 0.05 / 0.1 = 0.5, which unit 7 carries on. Unit 6 has no uwflow and so no
    // concentrations; unit 8, with neither uwflow nor a waste of its own, has no row.
    const std::vector<std::string> expected = {
        "         ACTIVATED SLUDGE WASTEWATER TREATMENT   12-31-2005",
        "  Aerated plant                              benzene",
        "",
        "",
        "",
        "  Fraction of unit loadings___________",
        "No.      Name                      air      exit      removal   HRT /n aer",
        "                                  (fe)      (fo)      (fbio)    hours",
        "",
        " 2: 28   basin A                  .3333     .5        .1667     4.444/ 2",
        " 3: 29   basin B                  .2222     .6667     .1111     1.667/ 1",
        " 6: 30   submerged basin          .5        .4        .1        41.667/ 13",
        " 8: 29   last basin               .25       .75       0         / 1",
        "",
        "",
        "  Fraction of overall loading to system__________",
        "No.      Name                      air      exit      removal   cum HRT /n aer",
        "                                  (fe)      (fo)      (fbio)    hours",
        "",
        " 2: 28   basin A                  .24       0         .12       4.444/ 2",
        " 3: 29   basin B                  .08       0         .04       6.111/ 1",
        " 6: 30   submerged basin          .2        0         .04       47.778/ 13",
        " 7: 28   idle basin               0         0         0         47.878/ 0",
        " 8: 29   last basin               .04       .12       0         47.878/ 1",
        "TOTALS FOR ACT.SLUDGE UNITS        .56       .12       .2        47.878",
        "Totals   .88",
        "",
        "",
        "",
        "  Concentrations in units__________",
        "No.      Name                      inlet    exit      fe        fe tot",
        "                                  (ppmw)    (ppmw)",
        "",
        " 2: 28   basin A                  3.        1.5       0.33333   0.3",
        " 3: 29   basin B                  1.8       1.2       0.22222   0.4",
        " 6: 30   submerged basin                              0.5       0.5",
        " 7: 28   idle basin               0.        0.        0.        0.5",
        "* fe tot is the total fraction emitted based on the last waste addition.",
        "  (unit number sequence)",
        "",
        "Settings for first activated sludge unit..",
        "biomass (g/l) = 3.5",
        "total compound loading (g/s) .25",
        "Average agitation power per volume (hp/m3) = .0964309",
        "plug flow in unit",
    };
    // The average power is the total over all basins divided by their total volume, not a mean of
    // ratios. Units 2, 3 and 8 give 2 x 75 + 50 + 20 = 220 hp; the submerged basin's 13 aerators
    // bring the sum to 415 hp, and 415 / 4303.6 m3 = .0964309. Biomass and flow mode come from
    // rsv2 and rsv5 of basin A, the first one listed.
    expectlines(shown(), expected);
    EXPECT_EQ(report().pagetable().substr(0, 1), "3");
    EXPECT_EQ(host->count("show"), 1);
}

TEST_F(ActivatedSludge, FeTotBeforeAnyWasteAdditionIsLeftBlank) {
    // No unit before the basins brings a waste: fe and fe tot have nothing
    // to refer to (fe tot printed "0.").
    session->project.units[1].waste = 0;
    // The waste number and the load must both go, or unit 1 would still count as a waste addition.
    results(1).cwaste = 0;
    auto c = context();
    sludgesummary(c);
    // The row has to end after the exit concentration, since the whole line is compared. Unit 6
    // brings a waste of its own, so its two fractions remain.
    EXPECT_TRUE(has(" 2: 28   basin A                  3.        1.5"));
    EXPECT_TRUE(has(" 6: 30   submerged basin                              0.5       0.5"));
}

// A basin fed by a main branch and by a side branch whose waste comes later
// in number order: fe tot is a share of all that reached the basin
// (0.1 / (0.2 + 0.004)), not of the side branch's small load alone.
TEST_F(PlantReports, FeTotOfABasinFedByTwoBranchesStaysAShareOfWhatReachesIt) {
    basin(1, 3, 3, "main hub", 10, 0, 0, 0, 0, 0).waste = 1;
    basin(2, 3, 3, "side hub", 2, 0, 0, 0, 0, 0).waste = 2;
    // Both hubs flow into this basin. The side hub has the higher number, so its waste is the last
    // one met in number order.
    basin(3, 28, 4, "basin", 12, 10, 10, 2, 1, 10);
    basin(4, 46, 4, "exit", 12, 0, 0, 0, 0, 0);
    loads(1, 0.2f, 0, 0.2f, 0.2f, 0.2f, 0, 0, 10);
    loads(2, 0.004f, 0, 0.004f, 0.004f, 0.004f, 0, 0, 2);
    loads(3, 0, 0.204f, 0.204f, 0.1f, 0.1f, 0.004f, 0.1f, 12);
    // Both wastes, 0.2 + 0.004. Dividing by the side branch alone would give 0.1 / 0.004 = 25,
    // impossible for a fraction.
    systemload(0.204f);
    auto c = context();
    sludgesummary(c);
    std::string row;
    // The basin has a row in each table and the loop keeps the last match, the one in the
    // concentration table, whose final word is fe tot.
    for (const std::string& l : shown())
        if (l.rfind(" 3: 28", 0) == 0) row = l;
    ASSERT_FALSE(row.empty());
    const std::vector<std::string> words = [&] {
        std::vector<std::string> out;
        std::istringstream in(row);
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }();
    // The expected share is 0.1 / 0.204 = 0.4902; the tolerance allows for the rounding of the
    // printed text.
    EXPECT_NEAR(leadingnumber(words.back()), 0.1 / 0.204, 1e-4);
}

TEST_F(PlantReports, TheFlowModeLineFollowsTheFirstBasin) {
    // Only the values 1 and 0 have a wording. A value between them gives an empty last line, which
    // still counts as a line, so the positions from the end hold in all three cases.
    const struct {
        float rsv5;
        const char* line;
    } cases[] = {{1, "plug flow in unit"}, {0, "complete mix in unit"}, {0.5f, ""}};
    for (const auto& k : cases) {
        // The volume is 10 x 10 x 3.6 = 360 m3 and the power 1 x 36 hp, hence .1 hp/m3. The
        // biomass reads 0 because rsv2 is not set here.
        basin(1, 29, 1, "basin", 10, 10, 10, 3.6f, 1, 36).rsv5 = k.rsv5;
        loads(1, 0.1f, 0, 0.1f, 0.05f, 0.05f, 0, 0.05f, 10);
        systemload(0.1f);
        auto c = context();
        sludgesummary(c);
        const auto l = shown();
        ASSERT_GE(l.size(), 5u);
        EXPECT_EQ(l.end()[-4], "biomass (g/l) = 0") << k.rsv5;
        EXPECT_EQ(l.end()[-2], "Average agitation power per volume (hp/m3) = .1") << k.rsv5;
        EXPECT_EQ(l.back(), k.line) << k.rsv5;
    }
}

TEST_F(PlantReports, WithoutBasinsOrWasteOnlyTheHeadingsAndZeroTotalsShow) {
    basin(1, 3, 2, "drain hub", 50, 0, 0, 0, 0, 0);
    // An aerated unit of a type that this summary does not list, so the project counts as one
    // without basins.
    basin(2, 27, 2, "trickling filter", 50, 5, 5, 2, 1, 10);
    loads(1, 0.2f, 0, 0.2f, 0.2f, 0.2f, 0, 0, 50);
    systemload(0.2f);
    auto c = context();
    sludgesummary(c);
    auto l = shown();
    EXPECT_TRUE(has("TOTALS FOR ACT.SLUDGE UNITS        0         0         0         0"));
    EXPECT_TRUE(has("Totals   0"));
    // The report ends with the note and one empty line: without a first basin there are no
    // settings to print.
    EXPECT_EQ(l.back(), "");
    EXPECT_EQ(l.end()[-2], "  (unit number sequence)");
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind(" 2: 27", 0) == 0; }), 0);

    // A basin but no waste entering the system: the rows are left out.
    basin(2, 28, 2, "basin", 50, 5, 5, 2, 1, 10);
    loads(2, 0, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0, 50);
    // The unit table divides by the basin's own 0.2 g/s and keeps its row. The tables that need
    // the system load have nothing to divide by, so the message replaces them.
    systemload(0);
    sludgesummary(c);
    l = shown();
    EXPECT_TRUE(has("No waste: edit or recalculate before viewing."));
    EXPECT_FALSE(has("Totals   0"));
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind(" 2: 28", 0) == 0; }), 1)
        << "only the unit-loading row";
}

TEST_F(PlantReports, AnEditMakesTheNextSummaryCalculateOnce) {
    int passes = 0;
    // Counts how often a calculation reaches this step, which shows whether the summary calculated
    // at all.
    session->road.steps.wasteflows = [&passes](Engine&) { ++passes; };
    basin(1, 28, 1, "basin", 10, 10, 10, 3.6f, 1, 36);
    auto c = context();
    // Taken after the basin is set up, since a change to the project after the mark would already
    // make the results out of date.
    calculated();
    activatedsludgesummary(c);
    EXPECT_EQ(passes, 0) << "the stored results are current";

    // An edit of the basin: the results are no longer the project's.
    session->project.units[1].rad = 12;
    activatedsludgesummary(c);
    // One calculation may pass this step more than once, so the test asks for some passes here
    // and, further down, for no further ones.
    EXPECT_GT(passes, 0);
    EXPECT_TRUE(resultsfresh(session->project, session->calc));
    const int first = passes;
    activatedsludgesummary(c);
    EXPECT_EQ(passes, first);
}

// ---------------------------------------------------------------------------
// Compound material balance

// The fixed lines of the material balance: the headings over its title and
// compound, the notes after the totals, the second table's headings and the
// closing notes.
std::vector<std::string> balanceheadings(const char* title) {
    // The title is padded to 40 columns so that the compound name starts at a fixed place. It may
    // be at most 40 characters long, because the blanks are counted as 40 minus its length.
    return {"         WASTEWATER TREATMENT MATERIAL BALANCE  12-31-2005",
            std::string("  ") + title + std::string(40 - std::string(title).size(), ' ') + "   benzene",
            "",
            "No.      Name                      load     air       exit      removal",
            "                                  (g/s)     (g/s)     (g/s)     (g/s)",
            std::string(80, '_')};
}
const std::vector<std::string> balancenotes = {
    "",
    "  Loading is the compound added to  or generated in the system.",
    "  exit is from entire project system, not the unit.",
    "  removal is compound conversion in the system.",
    "@NEW PAGE",
    "No.      Name                      air      exit      removal",
    "                                  (fe)      (fo)      (fbio+fcont)",
    std::string(80, '_')};
const std::vector<std::string> fractionnotes = {
    "  Loading is the compound added to or generated in the system.",
    " fe is the fraction of the loading that is emitted to the air.",
    " fo is the fraction of the loading that remains in the project.",
    " removal is the fraction of the losding that is converted to another compound."};

// Keeps the order of the parts, so a test can put its own rows between the fixed headings and
// notes.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class MaterialBalance : public PlantReports {
protected:
    MaterialBalance() {
        session->project.sysdesc.maintitle = "Balance plant";
        unit(1, 3, 2, "drain hub").waste = 1;
        unitrec& clarifier = unit(2, 21, 3, "clarifier");
        clarifier.waste = 2;
        unit(3, 55, 5, "manure pit");
        session->project.unitcount = 4; // unit 4 a free slot
        // Units 1, 2, 3 and 5 are in use: the tables have to pass over the gap at 4 and still
        // reach the outfall.
        unit(5, 46, 5, "outfall").waste = 3;
        // 60 L/s at 20 mg/L is 1.2 g/s, the cwaste given to unit 1 below.
        waste(1, 60, "", 20);
        // The outflow a diversion took from unit 3, coming back: 0.5 g/s.
        waste(2, 20, "DIVERT", 25);
        waste(3, 40);
        set(1, 1.2f, 0, 0.5f, 0.7f, 0, 0, 1);
        set(2, 0.5f, 0, 0.3f, 0.5f, 0.3f, 0.1f, 0.5f);
        set(3, 0, 0.8f, 0.2f, 1.1f, 0.1f, 0, 0.25f);
        set(5, 0, 0, 0, 0.45f, 0.05f, 0, 1);
    }
    void set(int n, float cwaste, float unittrans, float e, float cout, float crem, float econtrol, float share) {
        // The load column shows cwaste plus unittrans, and removal shows crem plus econtrol: for
        // the clarifier 0.3 + 0.1 = 0.4. The share weights a unit's yearly emission in the
        // corrected total only.
        resultrec& r = results(n);
        r.cwaste = cwaste;
        r.unittrans = unittrans;
        r.e = e;
        r.cout = cout;
        r.crem = crem;
        r.econtrol = econtrol;
        r.yearshare = share;
    }
};

// The loads add to 2.5 g/s, but the 0.5 g/s that the diversion brings back was counted before,
// which leaves 2. Air 1, exit .45 and removal .55 make up the same 2, so the balance is 0. Units 1
// to 3 show no exit although they have an outflow, because it goes on to another unit.
TEST_F(MaterialBalance, ClosesTheCompoundOverTheNetwork) {
    session->calc.daysflag = 1;
    auto c = context();
    compoundmaterialbalance(c);
    const std::string rule80(80, '_');
    // One g/s over a year is 31.558 Mg. The corrected line weights each unit by its share: 0.5 x 1
    // + 0.3 x 0.5 + 0.2 x 0.25 = 0.7 g/s, or 22.09 Mg. The flow is 60 + 40 = 100 L/s without the
    // diverted 20, so 1 g/s gives 0.01 g/L. In the second table every figure is divided by the
    // loading of 2.
    const std::vector<std::string> expected = joined({
        balanceheadings("Balance plant"),
        {
            " 1: 3    drain hub                1.2 E+00  5. E-01   0 E+00    0 E+00       15.779 Mg emis/yr.",
            " 2: 21   clarifier                5. E-01   3. E-01   0 E+00    4. E-01      9.467 Mg emis/yr.",
            " 3: 55   manure pit               8. E-01   2. E-01   0 E+00    1. E-01      6.312 Mg emis/yr.",
            " 5: 46   outfall                  0 E+00    0 E+00    4.5 E-01  5. E-02",
            rule80,
            "TOTALS FOR ALL UNITS               2. E+00   1. E+00   4.5 E-01  5.5 E-01",
            "Total emissions for all units   31.558 Mg/yr (6.957e+04 lb/yr)",
            "Total emissions (corrected days) 22.09 Mg/yr (4.87e+04 lb/yr)",
            "Total emissions per total flow  0.01 g/L (83.444 lb/million gal.)",
            "Total loading of compound   2. g/s. (63.115 Mg/yr.)(139143. lb/yr.)",
            "Total fraction air emissions   .5",
            "MATERIAL BALANCE   0   PERCENT DIFFERENCE =  0",
        },
        balancenotes,
        {
            " 1: 3    drain hub                .25       0         0",
            " 2: 21   clarifier                .15       0         .2",
            " 3: 55   manure pit               .1        0         .05",
            " 5: 46   outfall                  0         .225      .025",
            rule80,
            "TOTALS FOR ALL UNITS               .5        .225      .275",
            "Totals   1",
        },
        fractionnotes,
    });
    expectlines(shown(), expected);
    EXPECT_EQ(report().pagetable().substr(0, 1), "3");
    EXPECT_EQ(host->count("show"), 1);
}

TEST_F(MaterialBalance, TheDaysFlagChoosesTheCorrectedLine) {
    // The yearly shares are the same in all three cases; the flag alone decides between no line,
    // the corrected total and the part-time notice.
    const struct {
        std::int16_t flag;
        bool corrected, parttime;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const auto& k : cases) {
        session->calc.daysflag = k.flag;
        auto c = context();
        compoundmaterialbalance(c);
        EXPECT_EQ(has("Total emissions (corrected days) 22.09 Mg/yr (4.87e+04 lb/yr)"), k.corrected) << k.flag;
        EXPECT_EQ(has("Some wastes are only part time.  Do multiple projects and time average the results."),
                  k.parttime)
            << k.flag;
    }
}

TEST_F(PlantReports, ABalanceClosedToSinglePrecisionShowsZero) {
    // 0.3 - 0.1 - 0.1 - 0.1 in single precision leaves 1.5e-8.
    unit(1, 46, 1, "outfall").waste = 1;
    waste(1, 10);
    resultrec& r = results(1);
    r.cwaste = 0.3f;
    r.e = 0.1f;
    r.cout = 0.1f;
    r.crem = 0.1f;
    auto c = context();
    compoundmaterialbalance(c);
    // Against a load of 0.3 the remainder is about 5e-6 percent, mere rounding, and both figures
    // have to read 0.
    EXPECT_TRUE(has("MATERIAL BALANCE   0   PERCENT DIFFERENCE =  0"));
}

TEST_F(PlantReports, LoadingFormedInUnitsAloneHasNoPerFlowLine) {
    unit(1, 55, 1, "pit storage");
    // The load arises inside the unit, with no waste and therefore no water flow. The line per
    // total flow would divide by zero, so it is left out, while the loading and the fraction still
    // appear.
    results(1).unittrans = 0.5f;
    results(1).e = 0.5f;
    auto c = context();
    compoundmaterialbalance(c);
    EXPECT_TRUE(has("Total loading of compound   .5 g/s. (15.779 Mg/yr.)(34785.7 lb/yr.)"));
    EXPECT_TRUE(has("Total fraction air emissions   1."));
    const auto l = shown();
    EXPECT_EQ(std::count_if(l.begin(), l.end(),
                            [](const std::string& s) { return s.rfind("Total emissions per total flow", 0) == 0; }),
              0);
}

// With no loading there are no fractions to form: the lines for total loading, balance and closing
// total are missing, while headings, notes and zero totals remain.
TEST_F(PlantReports, AProjectWithoutUnitsHasEmptyTablesAndZeroTotals) {
    auto c = context();
    compoundmaterialbalance(c);
    const std::vector<std::string> expected = joined({
        balanceheadings("Fixture plant"),
        {std::string(80, '_'), "TOTALS FOR ALL UNITS               0 E+00    0 E+00    0 E+00    0 E+00",
         "Total emissions for all units   0. Mg/yr (0. lb/yr)"},
        balancenotes,
        {std::string(80, '_'), "TOTALS FOR ALL UNITS               0         0         0"},
        fractionnotes,
    });
    expectlines(shown(), expected);
}

} // namespace

// Figures the project has changed since: the report says they are of the
// last Update, once, before its tables; figures of the project as it stands
// say nothing of the kind.
TEST_F(MaterialBalance, FiguresFromBeforeAnEditSaySo) {
    // Only the beginning of the note, which is why the tests below search inside the lines and do
    // not compare whole ones.
    const std::string note = "These figures are of the last Update, not of the project as it stands: it changed";
    auto c = context();
    compoundmaterialbalance(c);
    // Reads the report anew at each call, so it can be used before and after the second balance.
    const auto count = [&] {
        const auto l = shown();
        return std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.find(note) != std::string::npos; });
    };
    EXPECT_EQ(count(), 0);
    // A new name changes no figure, yet it counts as a change of the project. Unlike the activated
    // sludge summary, the balance then shows the figures it has and adds the note.
    session->project.units[2].name = "clarifier renamed";
    compoundmaterialbalance(c);
    EXPECT_EQ(count(), 1);
    // Kept in one variable because shown() returns a new list each time, and the two positions can
    // only be compared within the same list.
    const auto l = shown();
    const auto at = std::find_if(l.begin(), l.end(), [&](const std::string& s) { return s.find(note) != std::string::npos; });
    ASSERT_NE(at, l.end());
    const auto heading = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.starts_with("No."); });
    EXPECT_LT(at, heading) << "the note stands before the tables";
}
