// The reports at the selected unit and the unit loading and concentration
// summaries over a fixture of five unit slots (a manhole, a covered trench, a
// free slot, a pond fed by two inlets and the exit) and three compounds,
// with the calculation's own sums. What each compound's run leaves at the
// units comes from a table: a stand-in for the last step of every pass
// writes it into the unit results. The expected texts are the output of
// unitcompounds_reference.py, which works them out on its own.
#include "summaryfixture.h"

#include "core/projectfiles.h"
#include "engine/system.h"
#include "reports/summaries/unitcompounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// Units and compounds are numbered from 1 and the number is used as the slot as it stands, so
// nothing is subtracted. The cast only turns a signed loop index into an unsigned one; a negative
// number would become a huge index, so callers pass valid numbers.
std::size_t atUnitcompounds(int i) { return static_cast<std::size_t>(i); }

// What a compound's run leaves at a unit.
struct RunRow {
    // compound is the position in the project's compound list, compared with calc.compoundindex
    // below, not the compound's own number: toluene is 2 here although its number is 7.
    int compound, unit;
    // The rows of the table fill these fields by position. Moving or adding one shifts the meaning
    // of each later value in a row without an error from the compiler.
    float cwaste, cin, cout, crem, e, uwflow, fedrop, fevent, feline, feunit, fbio;
};

// Benzene and toluene close their balances over the units; chloroform is in
// no waste (S = 0): the pond's water carries none of it and it emits none.
const RunRow runs[] = {
    {1, 1, 0.01f, 0.01f, 0.008f, 0, 0.002f, 1, 0.05f, 0.1f, 0, 0.05f, 0},
    {1, 2, 0, 0.008f, 0.0072f, 0, 0.0008f, 0, 0, 0, 0, 0.1f, 0},
    {1, 4, 0.1f, 0.1072f, 0.03216f, 0.02144f, 0.0536f, 4, 0, 0, 0, 0.5f, 0.2f},
    {1, 5, 0, 0.03216f, 0.03216f, 0, 0, 4, 0, 0, 0, 0, 0},
    {2, 1, 0.02f, 0.02f, 0.016f, 0, 0.004f, 1, 0, 0, 0, 0.2f, 0},
    {2, 2, 0, 0.016f, 0.0144f, 0, 0.0016f, 0, 0, 0, 0, 0.1f, 0},
    {2, 4, 0.02f, 0.0344f, 0.01032f, 0.0172f, 0.00688f, 4, 0, 0, 0, 0.2f, 0.5f},
    {2, 5, 0, 0.01032f, 0.01032f, 0, 0, 4, 0, 0, 0, 0, 0},
    {3, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0},
};

// The last step of each pass: every unit's results from the table of the
// compound being calculated (zeros where the table has none).
void tableresults(Engine& e) {
    // Clearing comes first because unitresults is shared by the runs of all compounds. Chloroform
    // has a row for unit 4 alone; without this loop units 1, 2 and 5 would still show what the
    // compound before it left.
    for (int u = 1; u <= e.project.unitcount; ++u) {
        resultrec& r = e.calc.unitresults[atUnitcompounds(u)];
        r.cwaste = r.cin = r.cup = r.cout = r.crem = r.e = r.uwflow = 0;
        r.fedrop = r.fevent = r.feline = r.feunit = r.fbio = 0;
        r.ewaste = r.ehub = r.eunit = r.eheadin = r.eheadout = r.eendofline = r.eline = 0;
        r.econtrol = r.fremain = r.unittrans = 0;
    }
    for (const RunRow& row : runs) {
        // One call serves one compound: rows of the other compounds are skipped, so the reports
        // must set compoundindex before each run to get different figures.
        if (row.compound != e.calc.compoundindex) continue;
        resultrec& r = e.calc.unitresults[atUnitcompounds(row.unit)];
        r.cwaste = row.cwaste;
        // For benzene at the pond cin is 0.1072 and cwaste 0.1, so cup becomes 0.0072, which is
        // the cout of unit 2, the unit upstream. The table has to keep such pairs equal from unit
        // to unit or the balances stop closing.
        r.cin = row.cin;
        // What does not come with its wastes comes down the lines.
        r.cup = row.cin - row.cwaste;
        r.cout = row.cout;
        r.crem = row.crem;
        // The whole emission is booked on the unit itself; the hub, line, heading and waste parts
        // stay at the zeros set above, so the parts still add up to e.
        r.e = r.eunit = row.e;
        r.uwflow = row.uwflow;
        // For benzene at the manhole the fractions 0.05, 0.1 and 0.05 add up to 0.2, and 0.2 of
        // the cin of 0.01 g/s gives the e of 0.002 in the same row.
        r.fedrop = row.fedrop;
        r.fevent = row.fevent;
        r.feline = row.feline;
        r.feunit = row.feunit;
        r.fbio = row.fbio;
    }
}

// Water runs through units 1, 2, 4 and 5; the exit is the unit whose next unit is itself.
// GoogleTest builds a new fixture for each test, so a test may change units, wastes, compounds and
// the host freely without touching the others.
class UnitCompoundReports : public ::testing::Test, public ResultProject {
protected:
    TempDir work;
    // The session belongs to the base class ResultProject, which is constructed before the
    // members, so it already exists when this initializer reads it.
    EngineSums engine{session->compoundsums};

    UnitCompoundReports() {
        summaryworld(*this, work);
        // This is where the table enters the calculation: the reports still start real runs
        // through the engine, and the step replaced here overwrites the unit results at the end of
        // each pass.
        session->road.steps.gaslinks = tableresults;
        Project& p = session->project;
        // The arguments are the slot, the unit type, the next unit and the name. Type and slot
        // reappear in the loading summary, as in "1: 5    manhole".
        unit(1, 5, 2, "manhole").waste = 1;
        unit(2, 2, 4, "covered trench");
        unitrec& pond = unit(4, 21, 5, "quiescent pond");
        pond.waste = 1;
        pond.waste2 = 2;
        unit(5, 46, 5, "outfall"); // unit 3 is a free slot
        // Every unit keeps its own name: none takes its type's defaults.
        for (int u : {1, 2, 4, 5}) p.units[atUnitcompounds(u)].stat1 = 1;
        // The arguments are slot, flow in L/s, a text and the ppm of benzene; conc[2] is toluene.
        // The table agrees with them: 1 L/s at 10 ppm is 0.01 g/s at the manhole, and the pond's
        // two wastes give 1 x 10 + 3 x 30 = 100 mg/s, its 0.1 g/s.
        waste(1, 1, "", 10).conc[2] = 20;
        waste(2, 3, "", 30);
        compound(2, "toluene", 7);
        compound(3, "chloroform", 9);
        // Toluene is the current compound when a report starts.
        session->calc.compoundindex = 2;
        session->calc.curcompound = session->project.compounds[2];
    }

    void compound(int i, const char* name, int number) {
        compoundrec& c = session->project.compounds[atUnitcompounds(i)];
        c.name = fixedText(name, compoundfield::nameWidth);
        c.number = static_cast<std::int16_t>(number);
    }
    // The context works on the fixture's own session, host and engine. Tests rely on that when
    // they change host->activeunit after making a context and expect the next report to follow.
    ReportContext enginecontext() { return ReportContext{*session, *host, engine}; }
    std::vector<std::string> shown() const { return shownlines(session->report); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : headless.messages.shown) out.push_back(m.text);
        return out;
    }
};

const std::vector<std::string> airemissions4 = {
        "         WASTEWATER TREATMENT UNIT AIR EMISSIONS   12-31-2005",
        "   Fixture plant                              toluene  4  quiescent pond",
        "",
        "No. Name                                loading  fe air    FBIO      EMISS.",
        "                                       (g/s)                         (g/s)",
        "",
        " 1  benzene                            .1072     0.5       .2        .0536",
        " 2  toluene                            .0344     0.2       .5        .0069",
        " 3  chloroform                         0         0.        0         0",
        "",
        "    TOTALS                             .1416                         .0605",
        " The total air emissions are 1.91 Mg/yr",
        " fe air: the unit's emission over all the compound entering the unit (its water, the line air",
        " and vent-link gas that arrive, what forms in it).",
        " loading: all that compound, g/s, so that loading x fe air = EMISS.",
        " FBIO: the share of the load its water brings biodegraded.",
};

// The inlet concentration spreads the load over 5 L/s, the pond's own wastes plus the manhole's:
// 0.1072 g/s gives 21.44 ppmw. The last column is the mean of the two wastes by flow: benzene (10
// + 90) / 4 = 25, toluene 20 / 4 = 5, because the second waste has no toluene.
const std::vector<std::string> loading4 = {
        "         WASTEWATER TREATMENT UNIT COMPOUND LOADING  12-31-2005",
        "   Fixture plant                              toluene                                   4  quiescent pond",
        "",
        "No. Name                                loading  conc.     input",
        "    comp.                               inlet    inlet     waste1",
        "                                       (g/s)     (ppmw)    (ppmw)",
        "",
        " 1  benzene                            .1072     21.44     25.",
        " 2  toluene                            .0344     6.88      5.",
        " 3  chloroform                         0         0         0",
};

// The trench receives the manhole's 1 L/s, so 0.008 g/s reads as 8 ppmw even though uwflow in its
// table row is 0. The last column is blank, which differs from the pond's 0 for chloroform: there
// the wastes exist and carry none.
const std::vector<std::string> loading2 = {
        "         WASTEWATER TREATMENT UNIT COMPOUND LOADING  12-31-2005",
        "   Fixture plant                              toluene                                   2  covered trench",
        "",
        "No. Name                                loading  conc.     input",
        "    comp.                               inlet    inlet     waste1",
        "                                       (g/s)     (ppmw)    (ppmw)",
        "",
        " 1  benzene                            .008      8.",
        " 2  toluene                            .016      16.",
        " 3  chloroform                         0         0",
};

// Fractions are shares of the load of all units together. For benzene that is 0.11 g/s, so the
// manhole's air share is 0.002 / 0.11 = .018182, and air, removal and exit add up to 1, leaving a
// balance of 0. The free slot 3 has no row. Chloroform has no load to divide by: its page keeps
// the headings and zero totals, without unit rows or a balance line.
const std::vector<std::string> loadingsummary = {
        "         WASTEWATER UNIT LOADING  12-31-2005",
        "  Fixture plant                              benzene",
        "",
        "No.      Name                                load     air       removal   exit",
        "                                            (g/s)     fract     fract     fract",
        "",
        " 1: 5    manhole                            1. E-02   .018182   0         0",
        " 2: 2    covered trench                     0 E+00    .007273   0         0",
        " 4: 21   quiescent pond                     1. E-01   .487273   .1949091  0",
        " 5: 46   outfall                            0 E+00    0         0         .292364",
        "TOTALS FOR ALL UNITS                        1.1 E-01  .512727   .194909   .292364",
        "MATERIAL BALANCE   0",
        "@NEW PAGE",
        "         WASTEWATER UNIT LOADING  12-31-2005",
        "  Fixture plant                              toluene",
        "",
        "No.      Name                                load     air       removal   exit",
        "                                            (g/s)     fract     fract     fract",
        "",
        " 1: 5    manhole                            2. E-02   .1        0         0",
        " 2: 2    covered trench                     0 E+00    .04       0         0",
        " 4: 21   quiescent pond                     2. E-02   .172      .43       0",
        " 5: 46   outfall                            0 E+00    0         0         .258",
        "TOTALS FOR ALL UNITS                        4. E-02   .312      .43       .258",
        "MATERIAL BALANCE   0",
        "@NEW PAGE",
        "         WASTEWATER UNIT LOADING  12-31-2005",
        "  Fixture plant                              chloroform",
        "",
        "No.      Name                                load     air       removal   exit",
        "                                            (g/s)     fract     fract     fract",
        "",
        "TOTALS FOR ALL UNITS                        0 E+00    0         0         0",
        "@NEW PAGE",
};

// Concentrations here are cin and cout over uwflow: 0.01 g/s in 1 L/s is 10 ppmw. Chloroform has
// no table row at this unit, so its flow is 0 and both concentrations stay blank. A star replaces
// fe air, and the note takes the place of the total.
const std::vector<std::string> concentration1 = {
        "UNIT CONCENTRATION SUMMARY  12-31-2005   17:05:09",
        "Fixture plant",
        "Project plant.wwd",
        "The selected unit is 1  manhole",
        "COMPOUND NAME                       Cin       fe air    Removal   Cout",
        "                                   (PPMW)                fbio     (ppmw)",
        "benzene                           10.        *            0      8.",
        "toluene                           20.        *            0      16.",
        "chloroform                                   *            0",
        "* collection units may release emissions elsewhere.  Do not use this report for overall emissions.",
};

// uwflow is 0 in both table rows of the trench, hence the blank concentrations, while fe air needs
// no flow and is still given. The total is 0.0008 + 0.0016 = 0.0024 g/s.
const std::vector<std::string> concentration2 = {
        "UNIT CONCENTRATION SUMMARY  12-31-2005   17:05:09",
        "Fixture plant",
        "Project plant.wwd",
        "The selected unit is 2  covered trench",
        "COMPOUND NAME                       Cin       fe air    Removal   Cout",
        "                                   (PPMW)                fbio     (ppmw)",
        "benzene                                       0.1         0",
        "toluene                                       0.1         0",
        "chloroform                                    0.          0",
        "__________________________________________________",
        "TOTAL ALL COMPOUNDS                    2.40E-03 g/s air emissions",
        "fe air: the unit's emission over all the compound entering the unit (its water, the line air",
        "and vent-link gas that arrive, what forms in it).",
        "Removal fbio: the share biodegraded.",
};

// This summary divides by the table's uwflow of 4, so benzene enters at 26.8 ppmw, where the
// loading report shows 21.44 for the same 0.1072 g/s. Chloroform prints "0." and not a blank
// because its row has a flow and no mass.
const std::vector<std::string> concentration4 = {
        "UNIT CONCENTRATION SUMMARY  12-31-2005   17:05:09",
        "Fixture plant",
        "Project plant.wwd",
        "The selected unit is 4  quiescent pond",
        "COMPOUND NAME                       Cin       fe air    Removal   Cout",
        "                                   (PPMW)                fbio     (ppmw)",
        "benzene                           26.8        0.5         .2     8.04",
        "toluene                           8.6         0.2         .5     2.58",
        "chloroform                        0.          0.          0      0.",
        "__________________________________________________",
        "TOTAL ALL COMPOUNDS                    6.05E-02 g/s air emissions",
        "fe air: the unit's emission over all the compound entering the unit (its water, the line air",
        "and vent-link gas that arrive, what forms in it).",
        "Removal fbio: the share biodegraded.",
};

} // namespace

TEST_F(UnitCompoundReports, AirEmissionsAtTheSelectedUnitRunEachCompound) {
    host->activeunit = "4";
    ReportContext c = enginecontext();
    // The image and the copy of the results are taken before the report runs, since its runs write
    // to the same session; comparing afterwards shows that all of it was put back.
    const std::vector<std::uint8_t> project = projectimage(session->project);
    const auto results = session->calc.unitresults;
    const int current = session->calc.compoundindex;
    EXPECT_EQ(unitairemissions(c), Prepared::Ready);
    EXPECT_EQ(shown(), airemissions4);
    EXPECT_EQ(session->report.pagetable().substr(0, 1), "6");
    // No sheet switched; the runs were the report's own: the project, its
    // results and the compound current are as they were before it.
    EXPECT_EQ(host->log, std::vector<std::string>{"show"});
    EXPECT_TRUE(isprojectimage(session->project, project));
    EXPECT_TRUE(session->calc.unitresults == results);
    EXPECT_EQ(session->calc.compoundindex, current);
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(UnitCompoundReports, CompoundLoadingShowsTheInletWastesMeanOrNothing) {
    host->activeunit = "4";
    ReportContext c = enginecontext();
    EXPECT_EQ(unitcompoundloading(c), Prepared::Ready);
    EXPECT_EQ(shown(), loading4);
    // The trench has no inlet wastes: no input-waste value in any row.
    host->activeunit = "2";
    // The heading of loading2 names toluene. Index and compound record are set together, so the
    // second report starts from a matching pair whatever the first one left as current.
    session->calc.compoundindex = 2;
    session->calc.curcompound = session->project.compounds[2];
    unitcompoundloading(c);
    EXPECT_EQ(shown(), loading2);
    EXPECT_EQ(session->report.pagetable().substr(0, 1), "6");
}

TEST_F(UnitCompoundReports, UnitLoadingWeighsEveryInletByItsFlow) {
    Project& p = session->project;
    // Each case sets all three inlets of unit 4, so nothing carries over from the case before. The
    // second row works out as 1 + 1 + 3 = 5 L/s and (10 + 10 + 90) / 5 = 22 ppm.
    struct Case {
        const char* what;
        std::int16_t w1, w2, w3;
        int k;
        double flow, conc; // expected; conc 7 is the caller's value
    };
    // Waste 3 has a concentration but no flow, which would mean a division by zero if the mean
    // were formed; the expected result is flow 0 with the caller's concentration kept.
    waste(3, 0, "GAS", 50);
    waste(6, 2, "DIVERT", 40);
    const Case cases[] = {
        {"1 L/s at 10 ppm and 3 L/s at 30 ppm", 1, 2, 0, 1, 4, 25},
        {"the same waste on two inlets counts twice", 1, 1, 2, 1, 5, 22},
        {"a DIVERT waste counts", 6, 0, 0, 1, 2, 40},
        {"no inlet", 0, 0, 0, 1, 0, 7},
        {"an inlet without flow", 3, 0, 0, 1, 0, 7},
        {"compound 0", 1, 2, 0, 0, 4, 0},
        {"compound 101 lies outside", 1, 2, 0, 101, 0, 7},
        {"a damaged inlet number", -3, 1, 0, 2, 1, 20},
    };
    for (const Case& k : cases) {
        unitrec& u = p.units[4];
        u.waste = k.w1;
        u.waste2 = k.w2;
        u.waste3 = k.w3;
        // Both start values are ones no correct calculation gives here: -1 shows that the flow is
        // written in each case, and 7 shows whether the concentration was left alone. Compound 0
        // sets it to 0 with the flow still summed, while 101 gives no flow and leaves the 7.
        double flow = -1, conc = 7;
        unitloading(p, 4, k.k, flow, conc);
        EXPECT_DOUBLE_EQ(flow, k.flow) << k.what;
        EXPECT_DOUBLE_EQ(conc, k.conc) << k.what;
    }
}

TEST_F(UnitCompoundReports, WithoutAnActiveUnitOnlyTheMessage) {
    // A report already in the session must survive a refused one, so the count and the text of its
    // last line are checked after each run.
    session->report.reportcount = 7;
    session->report.setline(7, "earlier report");
    for (auto run : {unitairemissions, unitcompoundloading}) {
        // The active unit is a text holding a number. A unit's name does not select it, and zero
        // and negative numbers count as no selection, just like the empty text.
        for (const char* label : {"", "0", "-2", "manhole"}) {
            host->activeunit = label;
            headless.messages.shown.clear();
            ReportContext c = enginecontext();
            run(c);
            EXPECT_EQ(messages(), std::vector<std::string>{"There is no unit selected. Click the mouse on an unit."})
                << label;
            EXPECT_EQ(session->report.reportcount, 7) << label;
            EXPECT_EQ(session->report.line(7), "earlier report") << label;
        }
    }
    EXPECT_EQ(host->count("show"), 0);
}

TEST_F(UnitCompoundReports, WithoutNumberedCompoundsTheHeadingsAndZeroTotals) {
    // A number of 0 takes a compound out of both reports even though its name and its slot are
    // still there.
    for (int i = 1; i <= 3; ++i) session->project.compounds[atUnitcompounds(i)].number = 0;
    host->activeunit = "4";
    ReportContext c = enginecontext();
    unitairemissions(c);
    // The expected text reuses the six heading lines and the four closing notes of the full
    // report, with zero totals between them.
    std::vector<std::string> expect(airemissions4.begin(), airemissions4.begin() + 6);
    for (const char* l : {"", "    TOTALS                             0                             0",
                          " The total air emissions are 0 Mg/yr"})
        expect.emplace_back(l);
    expect.insert(expect.end(), airemissions4.end() - 4, airemissions4.end());
    EXPECT_EQ(shown(), expect);
    unitcompoundloading(c);
    // Seven lines are the headings of the loading report with their closing blank line; it has no
    // totals or notes to add after the rows.
    EXPECT_EQ(session->report.reportcount, 7);
}

TEST_F(UnitCompoundReports, LoadingSummaryHasAPagePerCompound) {
    ReportContext c = enginecontext();
    EXPECT_EQ(unitloadingsummary(c), Prepared::Ready);
    EXPECT_EQ(shown(), loadingsummary);
    // Each compound closes its page, then starts a printed sheet.
    const char twelve = static_cast<char>(48 + 12), one = '1', seven = '7';
    // After the leading '0' each character is 48 plus a number of lines. Benzene and toluene have
    // 12 lines up to the balance and 1 for "@NEW PAGE"; chloroform has 7 and 1, as it lacks unit
    // rows and balance. Together that is 34, the length of loadingsummary.
    const std::string pages{'0', twelve, one, twelve, one, seven, one};
    EXPECT_EQ(session->report.pagetable(), pages);
    const std::vector<std::string> log = {"display", "show"};
    EXPECT_EQ(host->log, log);
}

TEST_F(UnitCompoundReports, ConcentrationSummaryAtACollectionElementEndsWithTheNote) {
    const std::pair<const char*, const std::vector<std::string>*> cases[] = {
        {"1", &concentration1}, {"2", &concentration2}, {"4", &concentration4}};
    for (const auto& [unit, expect] : cases) {
        host->activeunit = unit;
        host->log.clear();
        // Reset for each unit, so that the 2 expected below must come from this run and not from
        // the one before.
        session->project.sumsvalid = 0;
        ReportContext c = enginecontext();
        EXPECT_EQ(unitconcentrationsummary(c), Prepared::Ready) << unit;
        EXPECT_EQ(shown(), *expect) << unit;
        EXPECT_EQ(host->log, (std::vector<std::string>{"sheet:0", "show"})) << unit;
        EXPECT_EQ(session->project.sumsvalid, 2) << unit;
    }
}

TEST_F(UnitCompoundReports, ConcentrationSummaryWithoutAnActiveUnitKeepsItsHeadings) {
    ReportContext c = enginecontext();
    for (const char* label : {"", "0"}) {
        host->activeunit = label;
        headless.messages.shown.clear();
        unitconcentrationsummary(c);
        EXPECT_EQ(messages(),
                  std::vector<std::string>{"You need to select a unit by using your mouse to click on the unit"});
        // The first three lines are the title, the plant and the project; the line naming the
        // selected unit is the first one missing.
        EXPECT_EQ(shown(), std::vector<std::string>(concentration1.begin(), concentration1.begin() + 3));
    }
    EXPECT_EQ(host->count("show"), 0);
    EXPECT_NE(session->project.sumsvalid, 2); // nothing calculated
}

TEST_F(UnitCompoundReports, AnEmptyCompoundListGivesAnEmptyLoadingSummary) {
    // The project's compounds keep their numbers; it is the host's count that empties the list for
    // these two summaries.
    host->compoundcount = 0;
    host->activeunit = "4";
    ReportContext c = enginecontext();
    unitloadingsummary(c);
    EXPECT_EQ(session->report.reportcount, 0);
    // The empty loading summary is still shown once. This has to be checked before the next
    // report, which adds a show of its own.
    EXPECT_EQ(host->count("show"), 1);
    unitconcentrationsummary(c);
    // Without compound rows the six headings are followed directly by the rule, a total of zero
    // and the three lines of notes.
    std::vector<std::string> expect(concentration4.begin(), concentration4.begin() + 6);
    expect.push_back(std::string(50, '_'));
    expect.emplace_back("TOTAL ALL COMPOUNDS                    0.00E+00 g/s air emissions");
    expect.insert(expect.end(), concentration4.end() - 3, concentration4.end());
    EXPECT_EQ(shown(), expect);
}

TEST_F(UnitCompoundReports, ANetworkWithoutAnExitGivesOneMessageAndNoReport) {
    // Unit 5 now leads back to unit 4, so the water circles between the two and no unit leads to
    // itself as an exit does.
    session->project.units[5].endunit = 4;
    host->activeunit = "4";
    // The four reports share one signature, which lets them stand in one list as function
    // pointers; a report with other parameters would not compile here.
    for (auto run : {unitairemissions, unitcompoundloading, unitloadingsummary, unitconcentrationsummary}) {
        headless.messages.shown.clear();
        ReportContext c = enginecontext();
        EXPECT_EQ(run(c), Prepared::NoExit);
        EXPECT_EQ(headless.messages.shown.size(), 1u);
    }
    EXPECT_EQ(host->count("show"), 0);
}

TEST(UnitLoadingSummaryOfALargeProject, HoldsEveryLineOfEveryCompound) {
    // 400 units in a line to the exit and 100 compounds, each unit with a
    // waste load of 0.001 g/s that it emits whole: 100 x (400 + 9) lines.
    ResultProject world;
    Session& s = *world.session;
    // The new Road has to come before the step is set, as assigning it afterwards would replace
    // the steps and drop the function below.
    s.road = Road();
    s.road.steps.gaslinks = [](Engine& e) {
        for (int u = 1; u <= e.project.unitcount; ++u) {
            resultrec& r = e.calc.unitresults[atUnitcompounds(u)];
            r.cwaste = 0.001f;
            r.cin = 0.001f;
            r.e = 0.001f;
            r.cout = 0;
        }
    };
    Project& p = s.project;
    p.unittemplates[generalSettingsTemplate].stat1 = 1;
    p.generalSettings().systemPasses() = 1;
    // Unit 400 is the exit and names itself as the next unit; the others pass on to the unit after
    // them.
    for (int u = 1; u <= 400; ++u) world.unit(u, u == 400 ? 46 : 21, u == 400 ? 400 : u + 1, "unit");
    for (int i = 1; i <= 100; ++i) {
        compoundrec& c = p.compounds[atUnitcompounds(i)];
        // i + 1 keeps each number different from 0, so no compound is left out of the count of
        // lines.
        c.number = static_cast<std::int16_t>(i + 1);
        c.name = fixedText("compound " + std::to_string(i), compoundfield::nameWidth);
    }
    EngineSums engine(s.compoundsums);
    ReportContext c{s, *world.host, engine};
    EXPECT_EQ(unitloadingsummary(c), Prepared::Ready);
    // The total lies above 32'767, the largest value of a 16-bit signed integer, so a line counter
    // or index of that width could not hold this report.
    EXPECT_EQ(s.report.reportcount, 40'900);
    EXPECT_EQ(s.report.line(40'900), "@NEW PAGE");
    EXPECT_EQ(s.report.line(40'899), "MATERIAL BALANCE   0");
    // The stored line starts with a tab that the text in loadingsummary does not show; the tab and
    // the 20 letters and blanks make up the 21 characters compared.
    EXPECT_EQ(s.report.line(40'898).substr(0, 21), "\tTOTALS FOR ALL UNITS");
}
