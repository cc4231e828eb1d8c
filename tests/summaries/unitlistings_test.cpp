// The unit listings from stored results: water flows, outlet concentrations,
// the fractions emitted in the collection system and the partitioning in the
// pressure conduits. The expected rows come from unitlistings_reference.py.
#include "support/reportlines.h"
#include "support/resultfixture.h"

#include "core/fixedrec.h"
#include "reports/summaries/plantbalance.h"
#include "reports/summaries/unitlistings.h"
#include "reports/summaries/wastelistings.h"

#include "core/reportoutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

using Lines = std::vector<std::string>;

class UnitListings : public ::testing::Test, public ResultProject {
protected:
    UnitListings() : ResultProject("soluble solvent", 4, 78.11f) {
        auto& types = session->window.unittypes;
        for (int t = 1; t <= 56; ++t)
            if (t != 50) types.push_back("unit type " + std::to_string(t));
        session->project.compounds[1].logkow = -2.5f;
        session->calc.curcompound = session->project.compounds[1];
    }

    // About eight units with their stored results: a drain, a vent link, a
    // dry sump, a clean and an over-full pressure conduit, a diversion, a
    // free slot, a livestock unit and a unit whose type the list lacks.
    void fixture() {
        unitrec& drain = unit(1, 3, 4, "inlet drain");
        drain.wflow = 12.5f;
        drain.pH = 7.2f;
        setresults(1, 0.0375f, 0.012345f, 0.0021f, 0.0456f, 0.25f, 0.5f, 0.0288f, 0.4f);
        unitrec& vent = unit(2, 16, 2, "vent to stack");
        vent.uvent = 350.5f;
        unitrec& sump = unit(3, 5, 4, "dry sump");
        sump.pH = 6.5f;
        setresults(3, 0, 0, 0.003f, 0, 1.5f, 0, 0.001f, 0);
        unitrec& clean = unit(4, 14, 5, "clean pipe");
        clean.wflow = 20;
        clean.temp = 25;
        setresults(4, 0.44f, 0, 0, 0.3f, 0, 0.45f, 0.5f, 0.3f);
        unitrec& oily = unit(5, 14, 6, "oily pipe");
        oily.wflow = 2;
        oily.temp = 30;
        oily.oil = 1500;
        oily.solids = 600;
        oily.sludge = 400;
        setresults(5, 0.29f, 0, 0, 0, 0, 0.3f, 0.1f, 0.25f);
        unit(6, 48, 8, "splitter").wflow = 1;
        setresults(6, 0.01f, 0.5f, 0.5f, 0.5f, 0, 0.2f, 0.2f, 0.2f);
        // Unit 7 is a free slot.
        unitrec& barn = unit(8, 51, 9, "hog barn");
        barn.wflow = 3.25f;
        barn.pH = 8;
        setresults(8, 0.0123f, 0.1f, 0, 0.002f, 0, 0.06f, 0.00456f, 0.05f);
        unitrec& odd = unit(9, 57, 9, "odd unit");
        odd.wflow = 1;
        odd.pH = 7;
        setresults(9, 0.001f, 0, 0, -0.01f, -0.0625f, 0.001f, 0, 0);
    }
    void setresults(int n, float cout, float fedrop, float fevent, float feline, float cmtr, float cin, float e,
                    float cwaste) {
        resultrec& r = results(n);
        r.cout = cout;
        r.fedrop = fedrop;
        r.fevent = fevent;
        r.feline = feline;
        r.cmtr = cmtr;
        r.cin = cin;
        r.e = e;
        r.cwaste = cwaste;
    }

    Lines run(void (*report)(ReportContext&)) {
        ReportContext c = context();
        report(c);
        return shownlines(session->report);
    }

    static Lines concat(Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    const std::string titleline = "Fixture plant                             12-31-2005";
};

TEST_F(UnitListings, WaterFlowsListEveryUnitWithItsTypeNameAndTheVentLinksAirFlow) {
    fixture();
    const Lines expected = {
        "  A LISTING OF WATER FLOWS IN EACH UNIT",
        titleline,
        "",
        "No. Name                     Unit type                flow rate           pH",
        "                                                      (L/s)",
        "",
        " 1  inlet drain              unit type 3               12.5                7.2",
        " 2  vent to stack            Vent gas flow ...         .3505               0",
        " 3  dry sump                 unit type 5               0                   6.5",
        " 4  clean pipe               unit type 14              20                  0",
        " 5  oily pipe                unit type 14              2                   0",
        " 6  splitter                 unit type 48              1                   0",
        " 8  hog barn                 unit type 51              3.25                8",
        " 9  odd unit                                           1                   7",
    };
    EXPECT_EQ(run(unitwaterflows), expected);
    EXPECT_EQ(session->report.pagetable(), "6" + std::string(1, char(48 + 8)));
    EXPECT_EQ(host->count("show"), 1);
    EXPECT_EQ(host->count("sheet:0"), 0); // a listing leaves the drawing as it is
}

TEST_F(UnitListings, ConcentrationsListOnlyUnitsCarryingWater) {
    fixture();
    const Lines expected = {
        "  A LISTING OF WATER FLOWS IN EACH UNIT, soluble solvent",
        titleline,
        "",
        "No.  Name                    Unit type                flow rate concent.",
        "                                                      (L/s)     (ppmw)",
        "",
        " 1   inlet drain             unit type 3              12.5      3.",
        " 4   clean pipe              unit type 14             20.       22.",
        " 5   oily pipe               unit type 14             2.        145.",
        " 6   splitter                unit type 48             1.        10.",
        " 8   hog barn                unit type 51             3.25      3.78462",
        " 9   odd unit                                         1.        1.",
    };
    EXPECT_EQ(run(unitconcentrations), expected);
}

TEST_F(UnitListings, ALongTypeNameGoesOnBelowInsteadOfIntoTheNextColumn) {
    fixture();
    // Type 3 under a name of 44 characters: it breaks at the last blank that
    // fits its column (24 characters), and the rest stands below it.
    session->window.unittypes[2] = "aerated or biological basin with a long name";
    const Lines lines = run(unitconcentrations);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[6], " 1   inlet drain             aerated or biological    12.5      3.");
    EXPECT_EQ(lines[7], "                             basin with a long name");
    EXPECT_EQ(lines[8], " 4   clean pipe              unit type 14             20.       22.");
}

// A listing that finds nothing says so under its headings, on a page of its
// own, so that the report window counts one page.
TEST_F(UnitListings, WithoutUnitsOrConduitsTheListingsSaySo) {
    const struct {
        void (*report)(ReportContext&);
        const char* line;
    } cases[] = {
        {unitwaterflows, "The project has no units."},
        {unitconcentrations, "No unit has a water flow (the flows are those of the last calculation)."},
        {pipepartitioning, "The project has no pressure conduits (hard pipes)."},
    };
    for (const auto& c : cases) {
        const Lines lines = run(c.report);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[6], c.line);
        EXPECT_EQ(session->report.pagetable(), "61");
        EXPECT_EQ(pageCaption(1, pageCount(session->report)), "page 1 of 1 pages.");
    }
    // Units, but no pressure conduit.
    unit(1, 3, 1, "drain").wflow = 2;
    EXPECT_EQ(run(pipepartitioning).back(), "The project has no pressure conduits (hard pipes).");
}

// Each row is one unit's: all that enters it (its wastes before their
// drops, what arrives from upstream, the gas its links bring, what forms in
// it) and what of it leaves to the air there, the shares emitted at the
// drops, at the unit and along the line making up the one of the other.
// By hand: the drain takes .4 g/s in its wastes and .1 from upstream (.5)
// and emits .004 at the drops, .002 + .01 at its opening and surface and
// .012 + .0008 along its line and at its end: .008, .024 and .0256 of .5,
// .0288 g/s. The dry sump takes .0015 g/s from vent links, lets .001 out of
// its headspace (.66667) and its line takes up 1.5 g/s from the gas. The
// barn's wastes bring .05 and .01 forms in it: of .06 it emits .00456 at
// the unit (.076). The odd unit takes .001 from upstream and emits
// nothing; its model's mass transfer out of its water (-.0625 g/s) is no
// transfer into the liquid of a line. The air total over what the wastes
// bring: (.0288 + .001 + .00456) / (.4 + .05) = .07636.
TEST_F(UnitListings, FractionsEmittedAreEachUnitsSharesOfAllThatEntersIt) {
    fixture();
    const auto emits = [this](int n, float ewaste, float ehub, float eunit, float eheadin, float eline,
                              float eendofline) {
        resultrec& r = results(n);
        r.ewaste = ewaste;
        r.ehub = ehub;
        r.eunit = eunit;
        r.eheadin = eheadin;
        r.eline = eline;
        r.eendofline = eendofline;
        r.e = ewaste + ehub + eunit + eheadin + eline + eendofline;
    };
    results(1).cup = 0.1f;
    emits(1, 0.004f, 0.002f, 0.01f, 0, 0.012f, 0.0008f);
    results(3).vup = 0.0015f;
    emits(3, 0, 0, 0, 0.001f, 0, 0);
    results(8).cwaste = 0.05f;
    results(8).unittrans = 0.01f;
    emits(8, 0, 0, 0.00456f, 0, 0, 0);
    results(9).cup = 0.001f;
    const Lines expected = {
        "  A LISTING OF FE FOR UNITS IN THE SYSTEM",
        "",
        "soluble solvent                           12-31-2005",
        "",
        "Unit                         FE Drop   Fe Vent   Fe Line   g/s in    g/s air",
        " 1 inlet drain               .008      .024      .0256     5.e-01    2.88e-02",
        " 2 vent to stack             0         0         0         0e+00     0e+00",
        " 3 dry sump                  0         .66667    (1.5)     1.5e-03   1.e-03",
        " 8 hog barn                  0         .076      0         6.e-02    4.56e-03",
        " 9 odd unit                  0         0         0         1.e-03    0e+00",
        "_____________",
        "TOTAL AIR RATE               .07636                                  3.44e-02",
        "() indicates mass transfer into liquid, g/s)",
    };
    const Lines lines = run(collectionfe);
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(session->report.pagetable(), "4" + std::string(1, char(48 + 13)));
}

TEST_F(UnitListings, WithoutAWasteLoadTheRatioIsEmptyAndTheAirTotalStays) {
    unit(1, 3, 2, "drain");
    setresults(1, 0, 0, 0, 0, 1.5f, 0.2f, 0.02f, 0);
    results(1).cup = 0.2f;
    results(1).eunit = 0.02f;
    // A conduit and a diversion carry a waste load that must not count.
    unit(2, 14, 3, "pipe").wflow = 1;
    setresults(2, 0, 0.2f, 0.5f, 0.7f, 0, 0.2f, 0.5f, 0.7f);
    unit(3, 47, 3, "divert");
    setresults(3, 0, 0.2f, 0.5f, 0.7f, 0, 0.2f, 0.5f, 0.7f);
    const Lines lines = run(collectionfe);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[5], " 1 drain                     0         .1        (1.5)     2.e-01    2.e-02");
    EXPECT_EQ(lines[7], "TOTAL AIR RATE                                                       2.e-02");
}

TEST_F(UnitListings, ALongFractionListingRepeatsOnlyTheFourHeadingLines) {
    for (int i = 1; i <= 40; ++i) {
        unit(i, 3, i, "drain");
        setresults(i, 0, 0.5f, 0, 0.25f, 0, 1, 0.5f, 1);
        results(i).eunit = 0.5f;
    }
    const Lines lines = run(collectionfe);
    ASSERT_EQ(lines.size(), 4u + 1 + 40 + 3 + 4);
    // 48 body lines: a page of 26 and one of 22.
    EXPECT_EQ(session->report.pagetable(), std::string("4") + char(48 + 26) + char(48 + 22));
    long first = 0, last = 0;
    session->report.pagelines(0, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);
    session->report.pagelines(1, first, last);
    EXPECT_EQ(lines[static_cast<std::size_t>(first - 1)].substr(0, 4), "Unit");
    session->report.pagelines(2, first, last);
    EXPECT_EQ(lines[static_cast<std::size_t>(first - 1)].substr(0, 9), " 26 drain");
    EXPECT_EQ(lines[46], "TOTAL AIR RATE               .5                                      2.e+01");
}

TEST_F(UnitListings, ConduitPartitioningRefreshesTheSharesAndChangesNoOtherResult) {
    fixture();
    // Stale shares of an earlier compound.
    for (int n : {4, 5}) {
        results(n).foil = 0.9;
        results(n).fsolids = 0.05f;
        results(n).fsludge = 0.05f;
    }
    const auto before = session->calc.unitresults;
    const Lines expected = {
        "  A LISTING OF COMPOUND PARTITIONING AT HARD PIPE CONNECTIONS",
        titleline,
        "",
        "Name of Pipe.       Chemical                 Water     Oil       Solids    Biomass",
        "                                             ppmw      ppmw      ppmw      ppmw",
        "",
        "clean pipe          soluble solvent          22.5      0.        0.        0.",
        "oily pipe           soluble solvent          102.348   16.183    265.491   265.491",
    };
    EXPECT_EQ(run(pipepartitioning), expected);
    // The reference's shares of the over-full conduit.
    EXPECT_NEAR(results(5).foil, 0.08091333564726746, 1e-6);
    EXPECT_NEAR(results(5).fsludge, 0.3539882302284241, 1e-6);
    EXPECT_NEAR(results(5).fsolids, 0.5309823751449585, 1e-6);
    EXPECT_EQ(results(4).foil, 0);
    for (int n = 1; n <= 9; ++n) {
        resultrec expect = before[static_cast<std::size_t>(n)];
        if (n == 4 || n == 5) {
            expect.foil = results(n).foil;
            expect.fsolids = results(n).fsolids;
            expect.fsludge = results(n).fsludge;
        }
        EXPECT_TRUE(expect == results(n)) << n;
    }
}

TEST_F(UnitListings, PhaseConcentrationsGuardEveryDivision) {
    struct Case {
        double wflow, oil, solids, sludge, cin, foil, fsolids, fsludge;
        PhaseConcentrations want;
    };
    const Case cases[] = {
        // 1000 x (1 - .2) x .5 / (10 - .3): water keeps the rest of the flow.
        {10, 100, 100, 100, 0.5, 0.1, 0.05, 0.05, {1000 * 0.8 * 0.5 / 9.7, 500, 250, 250}},
        // More oil than water: 5 per cent of the flow is water.
        {1, 2000, 0, 0, 0.4, 0.5, 0, 0, {1000 * 0.5 * 0.4 / 0.05, 100, 0, 0}},
        // Nothing anywhere.
        {0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
        // A load without any flow.
        {0, 0, 0, 0, 3, 0.2, 0.2, 0.2, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        const PhaseConcentrations p =
            phaseconcentrations(k.wflow, k.oil, k.solids, k.sludge, k.cin, k.foil, k.fsolids, k.fsludge);
        EXPECT_NEAR(p.water, k.want.water, 1e-9) << k.wflow;
        EXPECT_NEAR(p.oil, k.want.oil, 1e-9) << k.wflow;
        EXPECT_NEAR(p.solids, k.want.solids, 1e-9) << k.wflow;
        EXPECT_NEAR(p.biomass, k.want.biomass, 1e-9) << k.wflow;
    }
}

TEST_F(UnitListings, RecordsHoldingZeroNeverGiveInfinityOrNoNumber) {
    for (int t : {3, 14, 16, 51}) unit(t, t, t, "zero");
    for (auto* report : {unitwaterflows, unitconcentrations, collectionfe, pipepartitioning}) {
        for (const std::string& line : run(report)) {
            EXPECT_EQ(line.find("nf"), std::string::npos) << line;
            EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
        }
    }
}

} // namespace

namespace {

// Every listing of the stored figures of units, and the material balance,
// after an edit of the project: it says once, before its rows, that the
// figures are of the last Update; on the project they were calculated for
// it says nothing of the kind.
TEST_F(UnitListings, ListingsOfFiguresFromBeforeAnEditSaySo) {
    fixture();
    const std::string note = "These figures are of the last Update, not of the project as it stands";
    const struct {
        const char* name;
        void (*report)(reports::ReportContext&);
    } reports[] = {
        {"unitconcentrations", reports::unitconcentrations}, {"collectionfe", reports::collectionfe},
        {"pipepartitioning", reports::pipepartitioning},     {"ventpatterns", reports::ventpatterns},
        {"compoundmaterialbalance", reports::compoundmaterialbalance},
    };
    const auto notes = [&] {
        long n = 0;
        for (const std::string& l : shownlines(session->report)) n += l.find(note) != std::string::npos;
        return n;
    };
    for (const auto& k : reports) {
        SCOPED_TRACE(k.name);
        auto c = context();
        k.report(c);
        EXPECT_EQ(notes(), 0);
        session->project.units[1].name = "inlet drain, moved";
        k.report(c);
        EXPECT_EQ(notes(), 1);
        session->project.units[1].name = "inlet drain";
    }
}

} // namespace
