// Treatment summaries I and II over the fixture project, line by line.
//
// The fixture's sums give, for the written rows (compound 2 has no database
// number and is skipped):
//   benzene  L = 1 + 0     R = 1 x 0.25    = 0.25
//   toluene  L = 0.5 + 0   R = 0.5 x 0.1   = 0.05
//   ammonia  L = 0 + 0.2   R = 0.2 x 0.4   = 0.08
// Benzene keeps 0.05 in a land unit: its own line, no error; toluene and
// ammonia each a balance error of 1 - emitted - removed - control - exit of
// -0.05 and 0.05.
// Water flow F: unit 1 and unit 3 take the plant waste (2 L/s each), unit 2
// only the DIVERT waste (not counted), the empty inlets waste record 0:
// F = 4 L/s.
#include "summaryfixture.h"

#include "core/columnline.h"
#include "reports/summaries/treatment.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// The heading lines of summary II.
const std::vector<std::string> summary2head = {
    "WASTEWATER TREATMENT SUMMARY II 12-31-2005   17:05:09",
    "Plant effluent system",
    "Project plant.wwd",
    "COMPOUND                                RATE     Fraction     RATE  loading",
    "                                       (g/s)       Air      (lb/day)  ppmw",
};

// A line image of `width` blanks with each text written from its column, a
// later text overwriting an earlier one.
std::string columns(std::size_t width, std::initializer_list<std::pair<long, const char*>> texts) {
    std::string line(width, ' ');
    for (const auto& [column, text] : texts) writecolumn(line, column, text);
    return line;
}

// A summary I row as the report window shows it: name at 1, rate at 40,
// the fractions emitted, removed and leaving at 48, 57 and 65, the rest at 73.
std::string row1(const char* name, const char* rate, const char* air, const char* removal, const char* exit,
                 const char* rest) {
    std::string line = columns(120, {{1, name}, {40, rate}, {48, air}, {57, removal}, {65, exit}, {73, rest}});
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A summary II row as its line image: name at 2, rate at 40, fraction at 50,
// lb/day at 60 and ppmw at 70.
std::string row2(const char* name, const char* rate, const char* fraction, const char* perday, const char* ppmw) {
    return columns(80, {{2, name}, {40, rate}, {50, fraction}, {60, perday}, {70, ppmw}});
}

} // namespace

class TreatmentSummaries : public SummaryFixture {};

TEST_F(TreatmentSummaries, SummaryOneListsRatesFractionsAndTheBalanceError) {
    session->calc.compoundindex = 3;
    host->listindex = 2;
    ReportContext c = context();
    EXPECT_EQ(treatmentsummary1(c), Prepared::Ready);
    // Rows: R in "scientific"; the fractions under " #.#####", "  #.####",
    // " #.####"; the adsorbed fraction, the error and 31.536 x R joined:
    //   benzene 31.536 x 0.25 = 7.884, toluene 1.5768, ammonia 2.52288.
    // Totals: W = 0.38; 31.5576 x 0.38 = 11.991888.
    const std::vector<std::string> expect = {
        "WASTEWATER TREATMENT SUMMARY I   12-31-2005   17:05:09",
        "Plant effluent system",
        "Project plant.wwd",
        "COMPOUND                                RATE    ________ Fraction____________",
        "                                        (g/s)   Air     Removal  Exit   Adsorb   error       emissions",
        std::string(80, '_'),
        // The exit column is what leaves dissolved: 0.2 less the 0.01 sorbed.
        row1("benzene", "2.50E-01", " .25", "  .5", " .19", "0.0100   0.0000    (7.88E+00 Mg/yr)"),
        // What a landfill, waste pile or the soil of land treatment keeps is
        // no error: its share stands on a line of its own, under the exit's.
        row1("  kept in a landfill, waste pile or soil", "", "", "", " .05", ""),
        // toluene also sends 0.1 to control, which its removal counts:
        // 1 - 0.1 - (0.3 + 0.1) - 0.548 - 0.002.
        row1("toluene", "5.00E-02", " .1", "  .4", " .548", "0.0020   -0.050    (1.58E+00 Mg/yr)"),
        row1("ammonia", "8.00E-02", " .4", "  .1", " .45", "0.0000   0.0500    (2.52E+00 Mg/yr)"),
        std::string(80, '_'),
        "TOTAL ALL COMPOUNDS                    3.80E-01 g/s air emissions",
        "TOTAL ALL COMPOUNDS                    1.20E+01 Mg/yr air emissions",
    };
    EXPECT_EQ(shown(), expect);
    // The rows are column lines: each text follows a tab.
    EXPECT_EQ(session->report.line(7).substr(0, 8), "\tbenzene");
    // No heading count: the thirteen lines fill one page of 30.
    EXPECT_EQ(session->report.pagetable(), std::string("0") + static_cast<char>(48 + 13));
    // Sheet 1, a repaint, the remembered compound (position 3) selected and
    // made current again through the list's click, then the report window.
    const std::vector<std::string> log = {"sheet:0", "repaint", "select:2", "click", "show"};
    EXPECT_EQ(host->log, log);
    EXPECT_EQ(session->calc.compoundindex, 3);
    EXPECT_EQ(trimright(session->calc.curcompound.name), "toluene");
    EXPECT_EQ(sums.runs, 0); // the sums were current
}

// A compound that enters no unit (no waste brings it, no unit forms it)
// has no balance: its row says it has no load where the error stands (0/0
// is no error of 1), and its rate and fractions are 0.
TEST_F(TreatmentSummaries, SummaryOneSaysACompoundWithoutLoadHasNone) {
    compound(5, "acrolein", 60);
    setsums(5, {});
    ReportContext c = context();
    EXPECT_EQ(treatmentsummary1(c), Prepared::Ready);
    const std::vector<std::string> lines = shown();
    ASSERT_GE(lines.size(), 12u);
    // After benzene's row and the line of what its land units keep, toluene
    // and ammonia.
    EXPECT_EQ(lines[10], row1("acrolein", "0.00E+00", " 0", "  0", " 0", "0.0000   no load   (0.00E+00 Mg/yr)"));
    // The texts of the other rows stand where they stood.
    EXPECT_EQ(lines[6], row1("benzene", "2.50E-01", " .25", "  .5", " .19", "0.0100   0.0000    (7.88E+00 Mg/yr)"));
}

TEST_F(TreatmentSummaries, SummaryOneRestoresOnlyAPositionTheListHas) {
    session->calc.compoundindex = 0; // counts as 1
    ReportContext c = context();
    treatmentsummary1(c);
    EXPECT_EQ(host->count("select:0"), 1);
    session->calc.compoundindex = 7; // beyond the four entries: the click alone
    host->log.clear();
    treatmentsummary1(c);
    const std::vector<std::string> log = {"sheet:0", "repaint", "click", "show"};
    EXPECT_EQ(host->log, log);
}

TEST_F(TreatmentSummaries, SummaryTwoListsRatesAndLoadingsAndTheTotals) {
    ReportContext c = context();
    EXPECT_EQ(treatmentsummary2(c), Prepared::Ready);
    // lb/day = R x 86400 / 454: 47.577093, 9.515419, 15.224670; a figure
    // wider than its mask takes the mask's blanks before it but one, so
    // that it ends before column 70, where the ppmw text starts. ppmw = L /
    // 4 x 1000: 250, 125, 50. Ammonia has no waste load: no fraction.
    // Totals: E = 0.38 (31.536 x E = 11.98368), T = 1.7 (53.6112), G = 0.2
    // (6.3072), F = 4.
    std::vector<std::string> expect = summary2head;
    expect.push_back(row2("benzene", "2.50E-01", "   .25", "  47.57709", " 250."));
    expect.push_back(row2("toluene", "5.00E-02", "   .1", "   9.51542", " 125."));
    expect.push_back(row2("ammonia", "8.00E-02", "", "  15.22467", " 50."));
    for (std::size_t k = 5; k < 8; ++k) expect[k].erase(expect[k].find_last_not_of(' ') + 1);
    for (const char* l : {"__________________________________________________",
                          "TOTAL EMISSIONS ALL COMPOUNDS          3.80E-01 g/s air emissions",
                          "TOTAL EMISSIONS ALL COMPOUNDS          11.98 Mg/yr air emissions",
                          "TOTAL LOADING                          53.61 Mg/yr in waste",
                          "   Loading from generation from waste..6.31 Mg/yr in waste",
                          "TOTAL WATER FLOW                       4. L/s"})
        expect.emplace_back(l);
    EXPECT_EQ(shown(), expect);
    // The rows are stored whole: 80 characters, trailing blanks kept.
    EXPECT_EQ(session->report.line(6).size(), 80u);
    EXPECT_EQ(session->report.line(6).substr(69), " 250.      ");
    EXPECT_EQ(session->report.reportcount, 14);
    EXPECT_EQ(session->report.pagetable(), std::string("0") + static_cast<char>(48 + 14));
    const std::vector<std::string> log = {"sheet:0", "show"};
    EXPECT_EQ(host->log, log);
}

TEST_F(TreatmentSummaries, SummaryTwoEndsAsEachBatchModeExpects) {
    struct Case {
        const char* mode;
        std::uint8_t autoname, batch;
        const char* pagetable; // after the report
        bool shown;
    };
    const Case cases[] = {
        {"auto[name]: ends after the water-flow line, no page closed", 1, 0, "", false},
        {"A$: ends after its \"#\"", 0, 1, "0>", false},
        {"auto: the window opens", 0, 0, "0>", true},
    };
    for (const Case& k : cases) {
        session->window.autonamemode = k.autoname;
        session->window.batchmode = k.batch;
        host->log.clear();
        headless.messages.shown.clear();
        ReportContext c = context();
        treatmentsummary2(c);
        EXPECT_EQ(session->report.reportcount, 14) << k.mode;
        EXPECT_EQ(shown().back(), "TOTAL WATER FLOW                       4. L/s") << k.mode;
        EXPECT_EQ(session->report.pagetable(), k.pagetable) << k.mode;
        EXPECT_EQ(host->count("show"), k.shown ? 1 : 0) << k.mode;
        EXPECT_TRUE(headless.messages.shown.empty()) << k.mode;
        EXPECT_EQ(session->project.sumsvalid, 2) << k.mode;
    }
}

TEST_F(TreatmentSummaries, CorrectedDaysLinesFollowTheDaysFlag) {
    // H = CE = 1 x 0.25 + 0.5 x 0.05 + 0.25 x 0.08 = 0.295;
    // CL = 1 x 1 + 0.5 x 0.5 + 0.25 x 0 = 1.25.
    // 31.5576 x 0.295 = 9.309492; 0.295 x 365.25 x 86400 / 453.6 = 20523.40;
    // 31.5576 x 1.25 = 39.447;   1.25 x 365.25 x 86400 / 453.6 = 86963.54.
    const std::string partTime =
        "Some wastes are only part time.  Do multiple projects and time average the results.";
    const std::string emissions = "Total emissions (corrected days)       9.309 Mg/yr (2.052e+04 lb/yr)";
    const std::string loading = "Total loading (corrected days)         39.447 Mg/yr (8.696e+04 lb/yr)";
    struct Case {
        std::int16_t daysflag;
        std::vector<std::string> one; // after summary I's totals
        std::vector<std::string> two; // between summary II's loading and water-flow lines
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {emissions}, {emissions, loading}},
        {2, {partTime}, {partTime}},
    };
    for (const Case& k : cases) {
        session->calc.daysflag = k.daysflag;
        ReportContext c = context();
        treatmentsummary1(c);
        std::vector<std::string> lines = shown();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 13, lines.end()), k.one) << k.daysflag;
        treatmentsummary2(c);
        lines = shown();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 13, lines.end() - 1), k.two) << k.daysflag;
    }
}

TEST_F(TreatmentSummaries, AnEmptyCompoundListGivesZeroTotals) {
    host->compoundcount = 0;
    ReportContext c = context();
    treatmentsummary1(c);
    std::vector<std::string> lines = shown();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], "TOTAL ALL COMPOUNDS                    0.00E+00 g/s air emissions");
    EXPECT_EQ(lines[8], "TOTAL ALL COMPOUNDS                    0.00E+00 Mg/yr air emissions");
    EXPECT_EQ(session->compoundsums.overallcarbonsum, 0);

    treatmentsummary2(c);
    lines = shown();
    const std::vector<std::string> totals = {
        std::string(50, '_'),
        "TOTAL EMISSIONS ALL COMPOUNDS          0.00E+00 g/s air emissions",
        "TOTAL EMISSIONS ALL COMPOUNDS          0 Mg/yr air emissions",
        "TOTAL LOADING                          0 Mg/yr in waste",
        "TOTAL WATER FLOW                       4. L/s",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), totals);
}

TEST_F(TreatmentSummaries, WithoutWaterFlowTheLoadingColumnStaysBlank) {
    // Every unit takes its water from the DIVERT waste: F = 0.
    for (int u = 1; u <= 3; ++u) session->project.units[static_cast<std::size_t>(u)].waste = 2;
    EXPECT_EQ(totalwaterflow(session->project), 0);
    ReportContext c = context();
    treatmentsummary2(c);
    const std::vector<std::string> lines = shown();
    std::string benzene = row2("benzene", "2.50E-01", "   .25", "  47.57709", "");
    benzene.erase(benzene.find_last_not_of(' ') + 1);
    EXPECT_EQ(lines[5], benzene);
    EXPECT_EQ(lines.back(), "TOTAL WATER FLOW                       0 L/s");
}

TEST_F(TreatmentSummaries, TheWaterFlowCountsAWasteOncePerUnitThatNamesIt) {
    Project& p = session->project;
    p.units[2].waste3 = 1;  // a third unit inlet of the plant waste
    p.units[3].waste2 = 99; // a waste without flow
    p.units[1].waste3 = -4; // a damaged inlet number counts nothing
    EXPECT_FLOAT_EQ(totalwaterflow(p), 6);
}
