// The listings of wastes and air flows from the stored project: the line
// waste flows, the vent patterns, the waste descriptions and the waste
// concentrations. The expected figures come from wastelistings_reference.py.
#include "support/reportlines.h"
#include "support/resultfixture.h"

#include "core/fixedrec.h"
#include "reports/summaries/wastelistings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

using Lines = std::vector<std::string>;

class WasteListings : public ::testing::Test, public ResultProject {
protected:
    WasteListings() : ResultProject("benzene", 4, 78.11f) {
        auto& types = session->window.unittypes;
        for (int t = 1; t <= 56; ++t)
            if (t != 50) types.push_back("unit type " + std::to_string(t));
        Project& p = session->project;
        p.compounds[2].name = fixedText("toluene", compoundfield::nameWidth);
        p.compounds[2].number = 7;
        p.compounds[3].name = fixedText("unknown solvent", compoundfield::nameWidth);
        p.compounds[3].number = 0;
        host->compoundcount = 3;
    }

    // Six units taking wastes 1, 2 (a gas), 4 (a diversion's) and 97.
    void fixture() {
        wasterec& w1 = waste(1, 2.5f, "", 12.5f, 30);
        w1.name = "plant effluent";
        w1.solids = 120;
        w1.oil = 15;
        w1.conc[2] = 3;
        waste(2, 0.4f, "GAS", 50, 40).name = "stack gas";
        wasterec& w4 = waste(4, 1.2f, "DIVERT", 0, 20);
        w4.name = "diverted water";
        w4.conc[2] = 0.75f;
        w4.conc[3] = 9;
        waste(97, 0.3f, "", 2, 25).name = "late waste";
        session->project.wastecount = 4;

        unitrec& drain = unit(1, 3, 2, "drain A");
        drain.waste = 1;
        drain.waste2 = 4;
        drain.waste3 = 2;
        drain.open = 1;
        drain.vent = 120.5f;
        drain.uvent = 35.25f;
        drain.wflow = 2.5f;
        unitrec& hub = unit(2, 5, 3, "hub B");
        hub.waste = 1;
        hub.waste2 = 1;
        hub.open = 1;
        hub.vent = -40;
        hub.uvent = -10;
        hub.wflow = 3.7f;
        unitrec& sump = unit(3, 7, 6, "sealed sump");
        sump.waste = 97;
        sump.vent = 15;
        sump.uvent = 500;
        unitrec& link = unit(4, 16, 6, "vent link");
        link.startunit = 1;
        link.uvent = 400;
        unit(5, 51, 6, "hog barn").waste = 1;
        unitrec& own = unit(6, 4, 6, "own flow hub");
        own.twastef = 1.75f;
        own.open = 1;
        own.wflow = 1.75f;
    }

    Lines run(void (*report)(ReportContext&)) {
        ReportContext c = context();
        report(c);
        return shownlines(session->report);
    }

    const std::string titleline = "Fixture plant                             12-31-2005";
};

TEST_F(WasteListings, LineWasteFlowsListEachUnitsInletsAndTheirCompounds) {
    fixture();
    session->project.units[4].uvent = 0; // the gas waste sets it
    const Lines expected = {
        "  A LISTING OF WASTE FLOWS INTO THE PROJECT UNITS",
        titleline,
        "Each unit with an entrance waste stream from the waste set is included.",
        "     Waste transfers from one unit to another is not included.",
        "",
        "No. Name                     Unit type                Waste1    Waste2    Waste3   TOTAL (l/s)",
        "",
        " 1  drain A                  unit type 3               1  2.5    4  1.2    2  .4     3.7",
        " 2  hub B                    unit type 5               1  2.5    1  2.5    0  0     5",
        " 3  sealed sump              unit type 7               97  .3    0  0      0  0     .3",
        " 5  hog barn                 unit type 51              1  2.5    0  0      0  0     2.5",
        " 6  own flow hub             unit type 4               0  0      0  0      0  0     1.75",
        "______ Waste flow for unit  1  drain A",
        "    Waste  1  plant effluent       2.5 L/s (39.63 gal/min)",
        "      benzene 12.5 ppmw",
        "      toluene 3 ppmw",
        "    Waste  4  diverted water       1.2 L/s (19.022 gal/min)",
        "      toluene .75 ppmw",
        "      unknown solvent 9 ppmw",
        "    Waste  2  stack gas            .4 L/s (6.34082 gal/min)",
        "      benzene 50 ppmw",
        "______ Waste flow for unit  2  hub B",
        "    Waste  1  plant effluent       2.5 L/s (39.63 gal/min)",
        "      benzene 12.5 ppmw",
        "      toluene 3 ppmw",
        "    Waste  1  plant effluent       2.5 L/s (39.63 gal/min)",
        "      benzene 12.5 ppmw",
        "      toluene 3 ppmw",
        "______ Waste flow for unit  3  sealed sump",
        "    Waste  97  late waste           .3 L/s (4.75561 gal/min)",
        "      benzene 2 ppmw",
        "______ Waste flow for unit  5  hog barn",
        "    Waste  1  plant effluent       2.5 L/s (39.63 gal/min)",
        "      benzene 12.5 ppmw",
        "      toluene 3 ppmw",
        "______ Waste flow for unit  6  own flow hub",
    };
    EXPECT_EQ(run(linewasteflows), expected);
    // The table ends the first page; no heading lines repeat.
    EXPECT_EQ(session->report.pagetable().substr(0, 2), std::string("0") + char(48 + 12));
    // The gas waste feeds the vent link starting at unit 1, as the
    // calculation has it: 0.4 L/s is 400 cm3/s of air.
    EXPECT_EQ(session->project.units[4].uvent, 400);
}

TEST_F(WasteListings, WithoutWasteInflowTheTableSaysSo) {
    unit(1, 3, 1, "drain");
    const Lines lines = run(linewasteflows);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], "No unit takes a waste from the waste set.");
    EXPECT_EQ(session->report.pagetable(), "08");
}

TEST_F(WasteListings, CompoundOneHundredIsListed) {
    for (int k = 1; k <= 100; ++k) {
        compoundrec& c = session->project.compounds[static_cast<std::size_t>(k)];
        c.name = fixedText("compound " + std::to_string(k), compoundfield::nameWidth);
        c.number = static_cast<std::int16_t>(k);
    }
    host->compoundcount = 100;
    waste(1, 1, "", 0).conc[100] = 4.5f;
    unit(1, 3, 1, "drain").waste = 1;
    const Lines lines = run(linewasteflows);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "      compound 100 4.5 ppmw");
}

TEST_F(WasteListings, VentPatternsCountTheAirEachUnitExchangesWithTheAtmosphere) {
    fixture();
    session->report.printdetails = 1;
    const Lines expected = {
        "  A LISTING OF CALCULATED VENT PATTERNS",
        titleline,
        "",
        "No. Name                     Unit type                VENT      LINE      G/L",
        // The name column's rule runs on from the number column's.
        "__________________                                    (cc/s)    (cc/s)    (cc/cc)",
        "",
        " 1  drain A                  unit type 3              open      35.3      .0141",
        " 2  hub B                    unit type 5              open      -10.      -.0027",
        " 3  sealed sump              unit type 7              15.       500.      no water",
        " 4  vent link                unit type 16             0         400.      no water",
        " 6  own flow hub             unit type 4              open      0         0",
        // The second table's columns: the unit open or sealed, the air
        // entering it and the air leaving it, in L/s.
        "No. Name                     Unit type                open or   air in    air out",
        "__________________                                    sealed    (L/s)     (L/s)",
        "",
        // Without a calculation the open units let out at their surfaces
        // what their vents take in (hub B takes in at its surface what its
        // vent lets out); the line flows stored without their results move
        // no air of the atmosphere.
        // Under a unit's row, the air it exchanges with other units. The
        // link carries the gas stream that enters drain A: its 0.4 L/s come
        // from outside, not from the drain's headspace, and go to unit 6.
        " 1  drain A                  unit type 3              open       .1205     .1205",
        "                               with other units                  0         .03525",
        " 2  hub B                    unit type 5              open       .04       .04",
        "                               with other units                  .01       0",
        " 3  sealed sump              unit type 7              sealed     .015      0",
        "                               with other units                  0         .5",
        " 4  vent link                unit type 16             sealed     .4        0",
        "                               with other units                  0         .4",
        " 6  own flow hub             unit type 4              open       0         0",
        "______________",
        " total in L/s   .5755",
        " total out L/s   .1605",
        "A unit's row gives the air it takes in from the atmosphere and lets out to it, the totals",
        "  their sums; the line \"with other units\" under it the air it takes in from other units",
        "  and sends to them.",
        // Flows stored with no calculation's results do not balance at the
        // nodes: the rows after the totals name what each node leaves and
        // what the units send one another that the other does not count;
        // with them the totals add up (.5755 - .1605 + .03525 - .01 + .485
        // - .92525 = 0).
        "",
        " What the totals leave out, L/s (into the listed units above 0):",
        "  air the node of unit 1 (drain A) leaves unbalanced                            .03525",
        "  air the node of unit 2 (hub B) leaves unbalanced                             -.01",
        "  air the node of unit 3 (sealed sump) leaves unbalanced                        .485",
        "  air the listed units send one another and do not take in                     -.92525",
        " total in - total out + these rows, L/s   0",
    };
    EXPECT_EQ(run(ventpatterns), expected);
    EXPECT_EQ(session->report.printdetails, 0);
    // One heading block, then one digit a page: the first table's 5 lines,
    // then the second table's 25 on a full page of 24 and one more.
    EXPECT_EQ(session->report.pagetable(), std::string("6") + char(48 + 5) + char(48 + 24) + char(48 + 1));
}

// A figure of the air columns stands whole in its column: the plain number
// text of a tiny or huge flow is wider than the ten characters before the
// next column, which cut " 2.050781E-05" to " 2.050781E" (read: 2 L/s). It
// gives up significant digits instead (2.050781e-5 to four: 2.051E-05). So
// does a flow of the first table too wide for its mask (1.5e9 cm3/s:
// "1500000000.0" is 12 characters).
TEST_F(WasteListings, VentPatternsWriteEachAirFigureWholeInItsColumn) {
    struct Case {
        float vent; // cm3/s the vent brings in from the atmosphere
        const char* airin; // L/s, as the column shows it
    };
    const Case cases[] = {
        {0.02050781f, " 2.051E-05"},
        {0.08165603f, " 8.166E-05"},
        {1.234567e13f, " 1.235E+10"},
        {120.5f, " .1205"}, // fits as it is
        {1e-7f, " 1E-10"},  // fits as it is
    };
    int n = 0;
    for (const Case& k : cases) {
        ++n;
        unitrec& sump = unit(n, 7, n, ("sump " + std::to_string(n)).c_str());
        sump.vent = k.vent;
    }
    const Lines lines = run(ventpatterns);
    n = 0;
    for (const Case& k : cases) {
        ++n;
        const std::string head = " " + std::to_string(n) + "  sump " + std::to_string(n) + " ";
        SCOPED_TRACE(head);
        // The second table's row: the air in from column 65, the air out
        // from column 75.
        const auto row = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& l) {
            return l.starts_with(head) && l.find("sealed") != std::string::npos;
        });
        ASSERT_NE(row, lines.rend());
        ASSERT_GT(row->size(), 74u);
        EXPECT_EQ(row->substr(64, 10), (k.airin + std::string(10, ' ')).substr(0, 10));
        EXPECT_EQ(row->substr(74), " 0");
    }
    // The first table: a line flow of 1.5e9 and a vent flow of -2.5e8 cm3/s.
    unitrec& pipe = unit(n + 1, 7, n + 1, "big pipe");
    pipe.uvent = 1.5e9f;
    pipe.vent = -2.5e8f;
    const Lines again = run(ventpatterns);
    const auto row = std::find_if(again.begin(), again.end(), [](const std::string& l) {
        return l.starts_with(" 6  big pipe ");
    });
    ASSERT_NE(row, again.end());
    EXPECT_EQ(row->substr(54), "-2.5E+08  1.5E+09   no water");
}

TEST_F(WasteListings, VentPatternsWithoutCollectionUnitsGiveHeadingsAndZeroTotals) {
    unit(1, 51, 1, "hog barn").vent = 80;
    const Lines lines = run(ventpatterns);
    const std::string none = "The project has no collection units, vent links or units of types 17 to 20.";
    ASSERT_EQ(lines.size(), 6u + 1 + 3 + 1 + 3);
    EXPECT_EQ(lines[6], none);
    EXPECT_EQ(lines[7].substr(0, 3), "No.");
    EXPECT_EQ(lines[10], none);
    EXPECT_EQ(lines[11], "______________");
    EXPECT_EQ(lines[12], " total in L/s   0");
    EXPECT_EQ(lines[13], " total out L/s   0");
    EXPECT_EQ(session->report.pagetable(), std::string("6") + char(48 + 1) + char(48 + 7));
}

// A waste no unit takes that has no name, flow or concentration is none of
// the project's: it has no row (wastes 3, 5 and 6 to 95 of the fixture).
TEST_F(WasteListings, WasteDescriptionsListEachTakingUnitAndTheLateWastesInUse) {
    fixture();
    const Lines lines = run(wastelisting);
    const Lines head = {
        "  A LISTING OF WASTES",
        titleline,
        "",
        "No.                Name                solids    oil       Temp.     flow",
        "___                __________          (ppmw)    (ppmw)     (C)      (l/s)",
        "",
        " 1@ 1              plant effluent       120       15        30        2.5",
        " 1@ 2              plant effluent       120       15        30        2.5",
        " 1@ 5              plant effluent       120       15        30        2.5",
        " 2@ 1              stack gas            0         0         40        .4",
        " 4@ 1              diverted water       0         0         20        1.2",
    };
    ASSERT_EQ(lines.size(), 6u + 3 + 1 + 1 + 1);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 11), head);
    EXPECT_EQ(lines.back(), " 97@ 3             late waste           0         0         25        .3");
    EXPECT_EQ(session->report.line(1), "  A LISTING OF WASTES  "); // stored with its trailing blanks
    EXPECT_EQ(session->report.pagetable().substr(0, 1), "6");
}

TEST_F(WasteListings, WasteConcentrationsShowTheFirstGroupAndEveryLaterOneCarryingACompound) {
    fixture();
    // A compound without a database number counts in no group.
    session->project.wastes[50].conc[3] = 5;
    const Lines expected = {
        "  A LISTING OF WASTE CONCENTRATIONS LEAVING PROCESS UNITS",
        titleline,
        "",
        "Compound                     waste 1   waste 2   waste 3   waste 4   waste 5",
        "________________             ppmw      ppmw      ppmw      ppmw      ppmw",
        "",
        "benzene                      1.25e+01  5.e+01    0e+00     0e+00     0e+00",
        "toluene                      3.e+00    0e+00     0e+00     7.5e-01   0e+00",
        "",
        "",
        "Compound                     waste 96  waste 97  waste 98  waste 99  waste 100",
        "________________             ppmw      ppmw      ppmw      ppmw      ppmw",
        "",
        "benzene                      0e+00     2.e+00    0e+00     0e+00     0e+00",
        "toluene                      0e+00     0e+00     0e+00     0e+00     0e+00",
    };
    EXPECT_EQ(run(wasteconcentrations), expected);
    EXPECT_EQ(session->report.pagetable(), std::string("3") + char(48 + 5) + char(48 + 7));
    EXPECT_EQ(session->report.printdetails, 0);

    // No later waste carries a listed compound: the first group alone.
    session->project.wastes[97].conc[1] = 0;
    EXPECT_EQ(run(wasteconcentrations), Lines(expected.begin(), expected.begin() + 8));
}

TEST_F(WasteListings, WasteConcentrationsWithoutCompoundsGiveTheFirstHeadingsOnly) {
    host->compoundcount = 0;
    waste(7, 1, "", 3);
    const Lines lines = run(wasteconcentrations);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], "The project has no compounds with a database number.");
    EXPECT_EQ(lines[4].substr(0, 8), "Compound");
}

} // namespace
