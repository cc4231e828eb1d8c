// Emission summaries III and IV and the all-unit all-compound emissions
// report over a fixture whose sums and unit columns are set by hand. The
// expected texts are the output of summaries_reference.py, which works them
// out from the report definitions on its own.
//
// Six list entries; the second ("acetic acid") has no database number, so
// the rows and table columns are those of positions 1, 3, 4, 5 and 6 (N = 5):
// two blocks per unit table, the second with only "All ". Units 7, 3 and 12
// emitted in that order. Unit 12 emits toluene and formic acid but not
// benzene, the first compound of its block. Formic acid has only generated
// load; its long name is cut where the next column's name begins. Aniline
// is emitted wholly in collection, its collection share one float step above
// its emitted share.
#include "summaryfixture.h"
#include "support/tabtext.h"

#include "core/reportoutput.h"
#include "engine/resultstore.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/treatment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// Fixture indexes are ints because compounds, wastes and units are counted from 1; this cast lets
// them index containers without sign warnings. A negative index would turn into a huge one, so
// callers pass 0 or more.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Shared plant for the tests with hand-set sums. The constructor builds the project, the
// compounds, each compound's shares (setsums) and each unit's columns, and a test then changes
// what it needs before calling a report. The shares and the columns are set separately and need
// not agree: aniline emits 0.2 x 0.7 = 0.14 g/s by its shares but only 0.004 g/s by its single
// unit column, so Summary III's total (10.19 Mg/yr) differs from its unit table's (5.89723).
class EmissionSummaries : public ::testing::Test, public ResultProject {
protected:
    TempDir work;

    EmissionSummaries() {
        summaryworld(*this, work);
        Project& p = session->project;
        p.sysdesc.maintitle = "Plant effluent system";
        // The unit-type names of the shipped parameter database.
        EXPECT_TRUE(session->databases.params.open(TARVEN_BUILD_DATA_DIR));
        // Needs the parameter database opened just above. The type texts in the all-unit headings,
        // such as "circular clarifier" for type 25, depend on it.
        session->loadunittypes();

        // The arguments are the unit's number, its type, the unit its water goes to and its name,
        // so the flow runs 3, 7, 12, 13. The waste fields hold the numbers of the waste streams
        // entering a unit; the basin takes two, 5 and 3.
        unit(3, 3, 7, "drain hub").waste = 1;
        unitrec& basin = unit(7, 26, 12, "aeration basin");
        basin.waste = 5;
        basin.waste2 = 3;
        unit(12, 25, 13, "clarifier").waste = 4;
        unit(13, 46, 13, "outfall");
        keepunits();
        // Water: the plant waste (2 L/s) and the clarifier's (2.5 L/s); the
        // DIVERT waste and the gas stream carry none: F = 4.5 L/s.
        waste(1, 2).name = "plant A";
        // The 1.5 L/s here and the 5 L/s of the gas stream below are there to be left out of the
        // flow total. If either were counted, TOTAL WATER FLOW would no longer be 4.5 L/s.
        waste(5, 1.5f, "DIVERT");
        waste(3, 5, "GAS");
        waste(4, 2.5f);
        // These concentrations feed the acid-base lines of Summary IV, where ppmw over molecular
        // weight gives mol/m3: acetic acid 120 / 60.05 = 1.99833 acid, aniline 50 / 93.13 =
        // 0.53688 base. Acetic acid counts there although it has no row in the tables, and formic
        // acid's 30 ppmw adds nothing because its molecular weight is 0.
        setconc(1, {{2, 120}, {4, 50}, {5, 30}, {6, 20}});
        // Chosen for round results: 6.005 / 60.05 and 9.313 / 93.13 are both 0.1 mol/m3.
        setconc(2, {{2, 6.005f}, {4, 9.313f}});

        compound(1, "benzene", 4, 78.11f, ' ');
        compound(2, "acetic acid", 0, 60.05f, 'k');
        compound(3, "toluene", 7, 92.14f, ' ');
        compound(4, "aniline", 12, 93.13f, 'b');
        compound(5, "formic acid (methanoic acid)", 21, 0, 'k'); // no molecular weight
        compound(6, "1,2,4-trichlorobenzene", 30, 181.45f, ' ');
        session->calc.compoundindex = 1;

        // sumannual, sumWaste, sumGeneration, sumcollect, sumcontrol, sumEmis, sumExit, sumRemov
        setsums(1, {0, 0.5f, 0, 0.04f, 0.1f, 0.24f, 0.5f, 0.16f});
        // The load of a compound in g/s is sumWaste plus sumGeneration, and the later fields are
        // shares of it. Toluene emits 0.3 x 0.2 = 0.06 g/s, which at 31.536 Mg/yr per g/s (365
        // days) is the 1.89216 expected in Summary III. The columns below give it the same 0.05 +
        // 0.01 g/s.
        setsums(3, {0, 0.3f, 0, 0, 0, 0.2f, 0.6f, 0.2f});
        // Emission in treatment is the emitted share less the collection share, which here is a
        // tiny negative number. The expected row shows a plain 0 for it, so a stray minus sign or
        // an exponent would fail the comparison.
        setsums(4, {0, 0.2f, 0, std::nextafter(0.7f, 1.0f), 0, 0.7f, 0.3f, 0});
        // With sumWaste at 0 there is no inlet waste to take fractions of, so the expected rows
        // stop early: the air loss alone in Summary III, (0 + 0.1) x 0.02 x 31.536 = 0.06307, and
        // the control share alone in Summary IV.
        setsums(5, {0, 0, 0.1f, 0, 0.3f, 0.02f, 0.9f, 0.08f});
        setsums(6, {0, 0.05f, 0, 0, 0, 0.02f, 0.08f, 0.9f});

        // Columns in the order of first emission; (cin, cout, fe, fbio, emission).
        const int c7 = sums.addcolumn(7), c3 = sums.addcolumn(3), c12 = sums.addcolumn(12);
        // The order of the addcolumn calls above fixes the order of the unit rows and of the
        // all-unit pages: 7, 3, 12, not by number. A compound without a setcolumn call for a unit
        // is expected as zeros in that unit's lines.
        sums.setcolumn(1, c7, {2.5f, 0.5f, 0.04f, 0.3f, 0.1f});
        // The fe of 0.00005 is expected as 5.e-5, while the 0.0001 of toluene in unit 7 is
        // expected as 0.0001; the two values sit on either side of the change to exponent form.
        sums.setcolumn(1, c3, {40, 38, 0.00005f, 0, 0.02f});
        sums.setcolumn(3, c7, {1.5f, 0.3f, 0.0001f, 0.5f, 0.05f});
        sums.setcolumn(3, c12, {0.6f, 0.12f, 0, 0.25f, 0.01f});
        sums.setcolumn(4, c3, {10, 9.5f, 0.02f, 0, 0.004f});
        sums.setcolumn(5, c12, {0.04f, 0.03f, 0.125f, 0, 0.002f});
        sums.setcolumn(6, c7, {0.25f, 0.025f, 0.004f, 0.9f, 0.001f});
    }

    // Every unit keeps its own name and values: none takes its type's defaults.
    void keepunits() {
        // Covers the units up to unitcount at the time of the call, so it has to follow the unit()
        // calls it is meant for. Constructors that clear units and define new ones call it again,
        // since assigning a fresh unitrec drops the mark.
        for (int u = 1; u <= session->project.unitcount; ++u) session->project.units[at(u)].stat1 = 1;
    }
    // A number of 0 keeps the compound in the project but out of the report rows and table
    // columns. The kind goes into tail[5], where 'k' makes the compound count as an acid and 'b'
    // as a base in the acid-base balance.
    void compound(int i, const char* name, int number, float mw, char kind) {
        compoundrec& c = session->project.compounds[at(i)];
        c.name = fixedText(name, compoundfield::nameWidth);
        c.number = static_cast<std::int16_t>(number);
        c.mw = mw;
        c.tail[5] = kind;
    }
    // Takes pairs of compound position and ppmw for waste w. Positions not listed keep the value
    // they had, so a later call adds to an earlier one instead of replacing it.
    void setconc(int w, std::initializer_list<std::pair<int, float>> conc) {
        for (const auto& [i, v] : conc) session->project.wastes[at(w)].conc[at(i)] = v;
    }
    // Writes the same record to found and stored so that the two agree, and sets sumsvalid to 2 to
    // go with the hand-set sums; the tests that want the engine to calculate put it back to 0. The
    // record is filled by position, in the field order given where the constructor calls this.
    void setsums(int i, const compoundsumrec& r) {
        sums.found[at(i)] = r;
        sums.stored[at(i)] = r;
        session->project.sumsvalid = 2;
    }
    std::vector<std::string> shown() const { return shownlines(session->report); }
};

// The lines from `first` (counted from 0) to the end.
std::vector<std::string> from(const std::vector<std::string>& lines, std::size_t first) {
    // A start beyond the end gives an empty list, so a report that came out too short fails the
    // comparison instead of forming an iterator out of range.
    return first < lines.size() ? std::vector<std::string>(lines.begin() + static_cast<long>(first), lines.end())
                                : std::vector<std::string>{};
}

// Summary III's emission table read back: each unit's values in the
// compound columns of every block added up, its value under "All ", every
// compound value printed and the last "All units Mg/yr" value under "All ".
struct BlockSums {
    // Both maps are keyed by the first 22 characters of a unit's line, its number and the start of
    // its name, so that the lines of one unit in different blocks fall together.
    std::map<std::string, double> perunit, all;
    double printed = 0, lasttotal = 0;
};
// Reads the printed text back rather than the sums, so the checks cover what a reader of the
// report would add up. Value columns start at character 44 and are 15 wide. The heading of each
// block tells which column, if any, is "All "; the others are compound columns and are added to
// the unit's total.
BlockSums blocksums(const std::vector<std::string>& lines) {
    BlockSums b;
    std::size_t allcolumn = std::string::npos; // where the block's heading has "All "
    for (const std::string& l : lines) {
        // The concentration table has the same layout and unit lines. Reading on would add ppmw
        // values to the Mg/yr sums.
        if (l.find("Concentrations of compound") != std::string::npos) break;
        // Each block prints its title again. Forgetting the column here keeps a block without "All
        // " from treating one of its compounds as the total.
        if (l.starts_with("Summary of compound emissions by unit")) allcolumn = std::string::npos;
        // Only the line of column names is blank up to character 44. The compound rows higher up
        // start with a blank too, but their text begins at the second character.
        if (l.find_first_not_of(' ') == 44 && !std::isdigit(static_cast<unsigned char>(l[0]))) {
            const std::size_t all = l.find("All", 44);
            // "All" counts only where a column starts (44, 59, 74 and so on), so the same letters
            // inside a compound name are not mistaken for it.
            if (all != std::string::npos && (all - 44) % 15 == 0) allcolumn = all;
            continue;
        }
        const bool total = l.starts_with("    All units Mg/yr");
        // Unit lines are told by a digit in the first character and enough length to reach the
        // first value. The compound row " 1,2,4-trichlorobenzene" passes this filter by, because
        // its leading blank comes before the digit.
        if (!total && (l.size() < 45 || !std::isdigit(static_cast<unsigned char>(l[0])))) continue;
        const std::string key = l.substr(0, 22);
        for (std::size_t col = 44; col < l.size(); col += 15) {
            const double v = leadingnumber(l.substr(col, 15));
            if (total) {
                // The per-compound totals in this line are skipped: they repeat what the unit
                // lines already gave and would double the printed sum.
                if (col == allcolumn) b.lasttotal = v;
            } else if (col == allcolumn) {
                b.all[key] = v;
            } else {
                // The map entry starts at 0 and is made even when the value is 0, so a unit is
                // present in perunit as soon as one compound column of its line is read.
                b.perunit[key] += v;
                b.printed += v;
            }
        }
    }
    return b;
}

// Mg/yr figures are g/s x 31.536. Collection: (0.5 x 0.04 + 0.2 x 0.7) x 31.536 = 5.05; loading
// includes the generated 0.1 g/s of formic acid: 1.15 x 31.536 = 36.27. The "All " figures add up
// the unit's row over both blocks, for unit 7 (0.1 + 0.05 + 0.001) x 31.536 = 4.76194. The
// concentration table follows the same blocks but has no closing total line.
const std::vector<std::string> summary3 = {
        "WASTEWATER TREATMENT SUMMARY III 12-31-2005   17:05:09",
        "Plant effluent system",
        "Project plant.wwd",
        "COMPOUND                          Air loss  Fractions based on inlet waste",
        "                                   total        fe         fe        fbio",
        "                                   (Mg/yr)  collection treatment    removal",
        " benzene                           3.78432      .04       .2        .16",
        " toluene                           1.89216      0         .2        .2",
        " aniline                           4.41504      .7        0         0",
        " formic acid (methanoic acid)      .06307",
        " 1,2,4-trichlorobenzene            .03154       0         .02       .9",
        "__________________________________________________",
        "Each fraction is a share of the compound entering the system (in its wastes and formed",
        "in units): emitted in collection, emitted in treatment and biodegraded; the rest leaves",
        "at the exits, goes to control devices or stays in land units (summary IV).",
        "ALL COMPOUND TOTAL SUMMARY",
        "  COLLECTION SYSTEM EMISSIONS          5.05 Mg/yr collection system air emissions",
        "  TREATMENT EMISSIONS                  5.14 Mg/yr treatment air emissions",
        "  TOTAL AIR EMISSIONS                  10.19 Mg/yr total air emissions",
        "TOTAL LOADING                          36.27 Mg/yr",
        "TOTAL WATER FLOW                       4.5 L/s",
        "Summary of compound emissions by unit 12-31-2005   17:05:09",
        "Plant effluent system",
        "Number   Name                               Air emissions by compound Mg/year",
        "                                            benzene        toluene        aniline        formic acid (m 1,2,4-trichlorobenzene",
        "",
        "7   aeration basin                          3.1536         1.5768         0.             0.             0.031536",
        "3   drain hub                               0.63072        0.             0.12614        0.             0.",
        "12  clarifier                               0.             0.31536        0.             0.063072       0.",
        "    All units Mg/yr                         3.78432        1.89216        0.12614        0.063072       0.031536",
        "Summary of compound emissions by unit 12-31-2005   17:05:09",
        "Plant effluent system",
        "Number   Name                               Air emissions by compound Mg/year",
        "                                            All",
        "",
        "7   aeration basin                          4.76194",
        "3   drain hub                               0.75686",
        "12  clarifier                               0.37843",
        "    All units Mg/yr                         5.89723",
        "compound concentrations in unit exit 12-31-2005   17:05:09",
        "Plant effluent system",
        "Number   Name                               Concentrations of compound (ppmw)",
        "                                            benzene        toluene        aniline        formic acid (m 1,2,4-trichlorobenzene",
        "",
        "7   aeration basin                          0.5            0.3            0.             0.             0.025",
        "3   drain hub                               38.            0.             9.5            0.             0.",
        "12  clarifier                               0.             0.12           0.             0.03           0.",
        "compound concentrations in unit exit 12-31-2005   17:05:09",
        "Plant effluent system",
        "Number   Name                               Concentrations of compound (ppmw)",
        "                                            All",
        "",
        "7   aeration basin                          0.825",
        "3   drain hub                               47.5",
        "12  clarifier                               0.15",
};

// Columns are the shares sent to control, emitted, remaining at the exits and biodegraded; for
// benzene .1 + .24 + .5 + .16 = 1. Unlike Summary III, the names start in the first column and the
// emitted share is not split into collection and treatment.
const std::vector<std::string> summary4 = {
        "WASTEWATER TREATMENT SUMMARY IV 12-31-2005   17:05:09",
        "Plant effluent system",
        "Project plant.wwd",
        "COMPOUND                                Control  Fractions based on inlet waste",
        "                                         fract.      fe        fr        fbio",
        "                                                  system     remain    removal",
        "benzene                                  .1        .24       .5        .16",
        "toluene                                  0         .2        .6        .2",
        "aniline                                  0         .7        .3        0",
        "formic acid (methanoic acid)             .3",
        "1,2,4-trichlorobenzene                   0         .02       .08       .9",
        "__________________________________________________",
        "Each fraction is a share of the compound entering the system (in its wastes and formed",
        "in units): sent to control devices, emitted, remaining at the exits, biodegraded and kept",
        "in a landfill, waste pile or soil; together they make 1.",
        "Acid base balance              Acid mols/M3   Base mols/M3",
        "WASTE  1                       1.99833        0.53688",
        "WASTE  2                       0.1            0.1",
        "WASTE  3                       0.             0.",
        "WASTE  4                       0.             0.",
        "WASTE  5                       0.             0.",
};

// Three pages of the same 14 lines, in the order the units were added. Each page lists all five
// numbered compounds, with zeros for those the unit has no values for, and its total adds the g/s
// column: 0.1 + 0.05 + 0.001 = 0.151 for unit 7.
const std::vector<std::string> allunit = {
        "SUMMARY FOR EMISSIONS AT UNIT 7  aeration basin  aerated or biological basin",
        "12-31-2005   17:05:09",
        "",
        "COMPOUND NAME                              conc in    fe air     fe bio      conc out    emissions",
        "                                           (ppmw)                            (ppmw)      (g/s)",
        "benzene                                    2.5e+0     0.04       0.3         5.e-1       1.e-1",
        "toluene                                    1.5e+0     0.0001     0.5         3.e-1       5.e-2",
        "aniline                                    0.e+0      0.         0.          0.e+0       0.e+0",
        "formic acid (methanoic acid)               0.e+0      0.         0.          0.e+0       0.e+0",
        "1,2,4-trichlorobenzene                     2.5e-1     0.004      0.9         2.5e-2      1.e-3",
        "__________________________________________________________________________",
        "Total rate for all compounds                                                             1.51e-1",
        "fe air and fe bio: the unit's emission and what it biodegrades, each over all the compound",
        "entering the unit (its water, the line air and vent-link gas that arrive, what forms in it).",
        "SUMMARY FOR EMISSIONS AT UNIT 3  drain hub  drain drop hub",
        "12-31-2005   17:05:09",
        "",
        "COMPOUND NAME                              conc in    fe air     fe bio      conc out    emissions",
        "                                           (ppmw)                            (ppmw)      (g/s)",
        "benzene                                    4.e+1      5.e-5      0.          3.8e+1      2.e-2",
        "toluene                                    0.e+0      0.         0.          0.e+0       0.e+0",
        "aniline                                    1.e+1      0.02       0.          9.5e+0      4.e-3",
        "formic acid (methanoic acid)               0.e+0      0.         0.          0.e+0       0.e+0",
        "1,2,4-trichlorobenzene                     0.e+0      0.         0.          0.e+0       0.e+0",
        "__________________________________________________________________________",
        "Total rate for all compounds                                                             2.4e-2",
        "fe air and fe bio: the unit's emission and what it biodegrades, each over all the compound",
        "entering the unit (its water, the line air and vent-link gas that arrive, what forms in it).",
        "SUMMARY FOR EMISSIONS AT UNIT 12  clarifier  circular clarifier",
        "12-31-2005   17:05:09",
        "",
        "COMPOUND NAME                              conc in    fe air     fe bio      conc out    emissions",
        "                                           (ppmw)                            (ppmw)      (g/s)",
        "benzene                                    0.e+0      0.         0.          0.e+0       0.e+0",
        "toluene                                    6.e-1      0.         0.25        1.2e-1      1.e-2",
        "aniline                                    0.e+0      0.         0.          0.e+0       0.e+0",
        "formic acid (methanoic acid)               4.e-2      0.125      0.          3.e-2       2.e-3",
        "1,2,4-trichlorobenzene                     0.e+0      0.         0.          0.e+0       0.e+0",
        "__________________________________________________________________________",
        "Total rate for all compounds                                                             1.2e-2",
        "fe air and fe bio: the unit's emission and what it biodegrades, each over all the compound",
        "entering the unit (its water, the line air and vent-link gas that arrive, what forms in it).",
};

} // namespace

// Compares the whole report line by line, then what the text alone doesn't show: stored line
// lengths, paging, the calls made on the host and that the sums were used without a run.
TEST_F(EmissionSummaries, SummaryThreeWalksTheNumberedCompoundsInBlocksOfFive) {
    ReportContext c = context();
    EXPECT_EQ(treatmentsummary3(c), Prepared::Ready);
    EXPECT_EQ(shown(), summary3);
    // Compound rows and unit-table lines are stored whole.
    EXPECT_EQ(session->report.line(7).size(), 80u);
    // Report lines are counted from 1 while shown() is counted from 0, so this is summary3[24],
    // the first block's line of compound names.
    EXPECT_EQ(session->report.line(25).size(), 150u);
    // No heading count; the compound rows, the legend and the totals close
    // the first page.
    EXPECT_EQ(session->report.pagetable().substr(0, 2), std::string("0") + static_cast<char>(48 + 21));
    const std::vector<std::string> log = {"sheet:0", "show"};
    EXPECT_EQ(host->log, log);
    EXPECT_EQ(sums.runs, 0);
}

// Guards the link between the blocks: for unit 7, 3.1536 + 1.5768 + 0.031536 = 4.761936 against
// the 4.76194 printed under "All ". The tolerance only covers the rounding of the printed figures.
TEST_F(EmissionSummaries, SummaryThreeTotalsUnderAllAddUpEveryPrintedValue) {
    ReportContext c = context();
    treatmentsummary3(c);
    const BlockSums b = blocksums(shown());
    ASSERT_EQ(b.perunit.size(), 3u);
    for (const auto& [key, v] : b.perunit) EXPECT_NEAR(b.all.at(key), v, 1e-4) << key;
    EXPECT_NEAR(b.lasttotal, b.printed, 1e-4);
}

// The loop over compounds has to run to the last position, not to the count of numbered ones. Here
// four of five are numbered, and stopping after position 4 would lose formic acid, the entry
// checked first.
TEST_F(EmissionSummaries, SummaryThreeSkipsAnUnnumberedEntryWithoutDroppingTheLast) {
    // Five entries, the second without a number: positions 1, 3, 4 and 5,
    // then "All ", in one block.
    host->compoundcount = 5;
    ReportContext c = context();
    treatmentsummary3(c);
    const std::vector<std::string> lines = shown();
    EXPECT_EQ(lines[9], " formic acid (methanoic acid)      .06307");
    EXPECT_EQ(lines[10], std::string(50, '_'));
    // The long name ends a blank before "All ".
    const std::string head = "                                            benzene        toluene        aniline        "
                             "formic acid (m All";
    EXPECT_EQ(lines[23], head);
    // The same heading stands once over the emissions and once over the concentrations. A count of
    // 4 would mean that a second, needless block was printed for each table.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), head), 2);
    // Unit 12: toluene and formic acid emit there, benzene does not.
    EXPECT_EQ(lines[27], "12  clarifier                               0.             0.31536        0.             "
                         "0.063072       0.37843");
}

// With no numbered compound the totals are 0 although the shares and unit columns are still
// filled, because the report takes only numbered compounds. The unit lines vanish, but both tables
// keep their headings and the emission table its closing total. The water flow doesn't depend on
// compounds and stays at 4.5.
TEST_F(EmissionSummaries, SummaryThreeWithoutCompoundsHasOneBlockOfAll) {
    for (int i = 1; i <= 6; ++i) session->project.compounds[at(i)].number = 0;
    ReportContext c = context();
    treatmentsummary3(c);
    const std::vector<std::string> lines = shown();
    const std::vector<std::string> expect = {
        std::string(50, '_'),
        "Each fraction is a share of the compound entering the system (in its wastes and formed",
        "in units): emitted in collection, emitted in treatment and biodegraded; the rest leaves",
        "at the exits, goes to control devices or stays in land units (summary IV).",
        "ALL COMPOUND TOTAL SUMMARY",
        "  COLLECTION SYSTEM EMISSIONS          0 Mg/yr collection system air emissions",
        "  TREATMENT EMISSIONS                  0 Mg/yr treatment air emissions",
        "  TOTAL AIR EMISSIONS                  0 Mg/yr total air emissions",
        "TOTAL LOADING                          0 Mg/yr",
        "TOTAL WATER FLOW                       4.5 L/s",
        "Summary of compound emissions by unit 12-31-2005   17:05:09",
        "Plant effluent system",
        "Number   Name                               Air emissions by compound Mg/year",
        "                                            All",
        "",
        "    All units Mg/yr                         0.",
        "compound concentrations in unit exit 12-31-2005   17:05:09",
        "Plant effluent system",
        "Number   Name                               Concentrations of compound (ppmw)",
        "                                            All",
        "",
    };
    // The first six lines are the title and column headings; with no compound rows the rule
    // follows them directly.
    EXPECT_EQ(from(lines, 6), expect);
}

// Covers both values of daysflag that add lines to the totals. With 1 two corrected lines stand
// between the loading and the water flow; with 2 a single notice takes their place, so the flow
// line moves up to index 21.
TEST_F(EmissionSummaries, SummaryThreeShowsTheCorrectedDaysLines) {
    // CE = sum of sumannual x R, CL = sum of sumannual x sumWaste: with
    // benzene's share of the year at 0.5 alone, R = 0.12 g/s and 0.5 g/s:
    // 31.5576 x 0.06 = 1.893456 Mg/yr, 0.06 x 365.25 x 86400 / 453.6 =
    // 4174.286 lb/yr; 31.5576 x 0.25 = 7.8894, 0.25 x 365.25 x 86400 / 453.6
    // = 17392.86 lb/yr.
    sums.stored[1].sumannual = 0.5f;
    session->calc.daysflag = 1;
    ReportContext c = context();
    treatmentsummary3(c);
    std::vector<std::string> lines = shown();
    EXPECT_EQ(lines[20], "Total emissions (corrected days)       1.89346 Mg/yr (4174.286 lb/yr)");
    EXPECT_EQ(lines[21], "Total loading (corrected days)         7.8894 Mg/yr (1.739e+04 lb/yr)");
    session->calc.daysflag = 2;
    // The second call replaces the first report rather than adding to it, so the same line indexes
    // apply again.
    treatmentsummary3(c);
    lines = shown();
    EXPECT_EQ(lines[20], "Some wastes are only part time.  Do multiple projects and time average the results.");
    EXPECT_EQ(lines[21], "TOTAL WATER FLOW                       4.5 L/s");
}

// The first page has 3 title lines, 3 heading lines, 5 compounds, the rule and 3 legend lines, 15
// in all; the second has the heading and 5 wastes, 6 in all. The page table stores each count as
// the character 48 + count, after a leading "0".
TEST_F(EmissionSummaries, SummaryFourListsTheSharesAndTheAcidBaseBalance) {
    ReportContext c = context();
    EXPECT_EQ(treatmentsummary4(c), Prepared::Ready);
    EXPECT_EQ(shown(), summary4);
    // The rule and the legend close the first page; the acid-base lines
    // follow on the next, one for each waste the project holds (1 to 5).
    EXPECT_EQ(session->report.pagetable(), std::string("0") + static_cast<char>(48 + 15) + static_cast<char>(48 + 6));
    EXPECT_EQ(session->report.line(7).size(), 85u);
    const std::vector<std::string> log = {"sheet:0", "show"};
    EXPECT_EQ(host->log, log);
}

// What a land unit keeps of a compound is a share of its own, on a line
// under the compound's row, below the share remaining at the exits: with it
// the row adds up to 1 (benzene: .1 + .24 + .4 + .16 + .1). A compound that
// nothing keeps has no such line.
TEST_F(EmissionSummaries, SummaryFourGivesWhatALandUnitKeepsALineOfItsOwn) {
    // Works on a copy of the stored record and moves 0.1 from the exits to sumRemain, so the
    // shares still add up to 1.
    compoundsumrec benzene = sums.stored[1];
    benzene.sumExit = 0.4f;
    benzene.sumRemain = 0.1f;
    setsums(1, benzene);
    ReportContext c = context();
    treatmentsummary4(c);
    const std::vector<std::string> lines = shown();
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(lines[6], "benzene                                  .1        .24       .4        .16");
    EXPECT_EQ(lines[7], "  kept in a landfill, waste pile or soil                     .1");
    EXPECT_EQ(lines[8], "toluene                                  0         .2        .6        .2");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("  kept"); }),
              1);
}

// The order of the pages is part of the comparison, as is the unit's type text after its name in
// each heading.
TEST_F(EmissionSummaries, AllUnitReportGivesEveryEmittingUnitItsPage) {
    ReportContext c = context();
    EXPECT_EQ(allunitemissions(c), Prepared::Ready);
    EXPECT_EQ(shown(), allunit);
    // One page per unit: 3 + 2 + 5 compounds + rule + total + 2 legend = 14
    // lines each.
    const char fourteen = static_cast<char>(48 + 14);
    EXPECT_EQ(session->report.pagetable(), std::string("0") + fourteen + fourteen + fourteen);
    const std::vector<std::string> log = {"sheet:0", "show"};
    EXPECT_EQ(host->log, log);
}

// In the exported file each table line must split into the same seven cells, the last one empty
// because the line ends with a tab. The total row has to keep its four blank cells, or 1.51e-1
// would slide out of the emissions column.
TEST_F(EmissionSummaries, AllUnitExportHasOneCellPerColumn) {
    ReportContext c = context();
    allunitemissions(c);
    const std::string file = work.file("allunit.txt");
    std::string error;
    ASSERT_TRUE(writeReportFile(session->report, ReportFileKind::TabSeparated, file, error)) << error;
    const std::vector<std::string> lines = crlflines(readFile(file));
    // After the file's first line: the heading, the benzene row and the total
    // of unit 7.
    ASSERT_GE(lines.size(), 13u);
    // Takes its argument by value and strips the padding from each cell, so the comparison is
    // about which cell holds what and not about widths.
    auto trimmed = [](std::vector<std::string> f) {
        for (std::string& s : f) s = std::string(trimends(s));
        return f;
    };
    const std::vector<std::string> benzene = {"benzene", "2.5e+0", "0.04", "0.3", "5.e-1", "1.e-1", ""};
    const std::vector<std::string> head = {"COMPOUND NAME", "conc in", "fe air", "fe bio", "conc out", "emissions", ""};
    const std::vector<std::string> total = {"Total rate for all compounds", "", "", "", "", "1.51e-1", ""};
    // Index 0 is the file's own first line, so index n is report line n counted from 1: 4 is the
    // column heading, 6 benzene and 12 the total.
    EXPECT_EQ(trimmed(tabfields(lines[4])), head);
    EXPECT_EQ(trimmed(tabfields(lines[6])), benzene);
    EXPECT_EQ(trimmed(tabfields(lines[12])), total);
}

TEST_F(EmissionSummaries, AllUnitReportIsEmptyWhenNoUnitEmits) {
    // One zero entry stays because columns are counted from 1 and index 0 holds no unit. The same
    // reset is used below before adding other columns.
    sums.units.assign(1, 0);
    sums.values.clear();
    ReportContext c = context();
    allunitemissions(c);
    EXPECT_EQ(session->report.reportcount, 0);
    // The empty report is still shown, once.
    EXPECT_EQ(host->count("show"), 1);
}

TEST_F(EmissionSummaries, AllUnitReportNamesEveryUnitByItsOwnNumberAndType) {
    // Units numbered beyond the old one-byte columns and of the types the
    // unit-type list lacks; 60 emitting units give 60 pages.
    sums.units.assign(1, 0);
    sums.values.clear();
    const std::pair<int, int> named[] = {{300, 51}, {301, 60}, {302, 57}, {303, 50}};
    for (const auto& [u, type] : named) {
        unit(u, type, 13, "farm unit");
        sums.setcolumn(1, sums.addcolumn(static_cast<std::int16_t>(u)), {0, 0, 0, 0, 0.5f});
    }
    for (int u = 20; u < 76; ++u) {
        unit(u, 21, 13, "surface");
        sums.setcolumn(3, sums.addcolumn(static_cast<std::int16_t>(u)), {0, 0, 0, 0, 0.25f});
    }
    ReportContext c = context();
    allunitemissions(c);
    const std::vector<std::string> lines = shown();
    EXPECT_EQ(lines[0], "SUMMARY FOR EMISSIONS AT UNIT 300  farm unit  livestock impoundment");
    EXPECT_EQ(lines[14], "SUMMARY FOR EMISSIONS AT UNIT 301  farm unit  pit storage");
    EXPECT_EQ(lines[28], "SUMMARY FOR EMISSIONS AT UNIT 302  farm unit  receptor");
    EXPECT_EQ(lines[42], "SUMMARY FOR EMISSIONS AT UNIT 303  farm unit");
    EXPECT_EQ(lines[56], "SUMMARY FOR EMISSIONS AT UNIT 20  surface  open quiescent surface");
    EXPECT_EQ(session->report.pagetable().size(), 61u);
    EXPECT_EQ(session->report.reportcount, 60 * 14);
}

// The expected 0.912 holds only if the load formed in the unit is part of the denominator. The
// water brings 2 L/s x 100 ppmw = 0.2 g/s, and dividing by that alone would give 13.68.
TEST_F(EmissionSummaries, TheFeAirOfALivestockUnitCountsTheLoadFormedInIt) {
    // A pit storage (type 60) receives 0.2 g/s in its water, forms 2.8 g/s and
    // emits 2.736 g/s: 2.736 / 3 = 0.912 of what enters, not 13.68.
    Project& p = session->project;
    for (int u : {3, 7, 12}) p.units[at(u)] = unitrec{};
    unit(1, 60, 13, "manure pit").waste = 1;
    keepunits();
    p.wastes[1].conc[1] = 100;
    // Drops the hand-set sums' mark so that the figures come from the engine and the model filled
    // in below.
    p.sumsvalid = 0;
    // Stands in for the pit storage model: it sets the formed load in unittrans first, then stores
    // the results with the emitted fraction.
    session->road.models.fill(ModelStep::pitstoragemodel, [](Engine& e, std::int16_t& u) {
        resultrec& r = e.calc.unitresults[at(u)];
        r.unittrans = 2.8f;
        double fe = 0.912;
        storeunitresults(e.project, e.calc, u, fe, 0, 0, 0, 0, 0, 0);
    });
    // Replaces the fixture's hand-set sums with ones backed by the session, so this report goes
    // through the calculation.
    EngineSums engine(session->compoundsums);
    ReportContext c{*session, *host, engine};
    allunitemissions(c);
    ASSERT_GE(session->report.reportcount, 6);
    EXPECT_EQ(cleantabs(session->report, 1), "SUMMARY FOR EMISSIONS AT UNIT 1  manure pit  pit storage");
    const std::vector<std::string> benzene = tabfields(session->report.line(6));
    ASSERT_EQ(benzene.size(), 7u);
    EXPECT_EQ(trimends(benzene[0]), "benzene");
    EXPECT_EQ(trimends(benzene[2]), "0.912");
}

// Flow is 2 + 2.5 = 4.5 L/s while waste 3 is coded as gas or as diverted. Clearing its code makes
// it plain water and adds its 5 L/s; waste 5, still diverted, stays out at 9.5.
TEST_F(EmissionSummaries, TheWaterFlowLeavesGasStreamsOut) {
    EXPECT_FLOAT_EQ(totalwaterflow(session->project), 4.5f);
    session->project.wastes[3].code = "DIVERT";
    EXPECT_FLOAT_EQ(totalwaterflow(session->project), 4.5f);
    session->project.wastes[3].code = "";
    EXPECT_FLOAT_EQ(totalwaterflow(session->project), 9.5f);
}

// The whole road with the calculation's own sums: three open surfaces in a
// line to the exit, each emitting a share of its inlet that grows with the
// unit and the compound; six compounds give two blocks per table.
class EmissionSummariesCalculated : public EmissionSummaries {
protected:
    EmissionSummariesCalculated() {
        Project& p = session->project;
        for (int u : {3, 7, 12, 13}) p.units[at(u)] = unitrec{};
        unit(1, 21, 2, "surface A").waste = 1;
        unit(2, 21, 3, "surface B");
        unit(3, 21, 4, "surface C");
        unit(4, 46, 4, "outfall");
        keepunits();
        for (int i = 1; i <= 6; ++i) {
            // Every entry gets a number, the second included, so six compounds fill the columns:
            // five in the first block, the sixth and "All " in the second.
            session->project.compounds[at(i)].number = static_cast<std::int16_t>(10 + i);
            p.wastes[1].conc[at(i)] = static_cast<float>(10 * i);
        }
        p.sumsvalid = 0;
        session->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& u) {
            // Gives each pair of unit and compound its own fraction, from 0.06 (unit 1, compound
            // 1) to 0.21 (unit 3, compound 6). Equal values could hide a swapped row or column.
            double fe = 0.05 * u + 0.01 * e.calc.compoundindex;
            storeunitresults(e.project, e.calc, u, fe, 0, 0, 0, 0, 0, 0);
        });
    }
    // Built after the base class, which sets up the session, and before this constructor's body
    // runs.
    EngineSums engine{session->compoundsums};
};

// Follows the way from model results through the sums to printed text. Three columns are expected
// for four units, as the outfall emits nothing. Tolerances are relative here because the values
// are calculated and not chosen.
TEST_F(EmissionSummariesCalculated, EachUnitsBlocksAddUpToItsAllValue) {
    ReportContext c{*session, *host, engine};
    EXPECT_EQ(treatmentsummary3(c), Prepared::Ready);
    EXPECT_EQ(session->compoundsums.columncount(), 3);
    const BlockSums b = blocksums(shown());
    ASSERT_EQ(b.perunit.size(), 3u);
    for (const auto& [key, v] : b.perunit) {
        EXPECT_GT(v, 0) << key;
        EXPECT_NEAR(b.all.at(key), v, 1e-4 * v) << key;
    }
    EXPECT_NEAR(b.lasttotal, b.printed, 1e-4 * b.printed);
    // Summary III's total air emission is what the table shows in all.
    const std::vector<std::string> lines = shown();
    const auto total = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.starts_with("  TOTAL AIR EMISSIONS"); });
    ASSERT_NE(total, lines.end());
    // The value starts at character 39 of the totals lines. It is printed with two decimals, hence
    // the wider tolerance of 0.01.
    EXPECT_NEAR(leadingnumber(total->substr(39)), b.printed, 0.01);
}
