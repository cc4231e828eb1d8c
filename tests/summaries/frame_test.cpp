// The report frame: openings, closing, number texts, the all-compound
// preparation with its calculation, stop and exit check, and the carbon sum
// that summary I leaves.
#include "summaryfixture.h"

#include "core/numtext.h"
#include "engine/driver.h"
#include "reports/summaries/treatment.h"
#include "unifac/groupdata.h"
#include "unifac/mixfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

namespace {

// The dialog test and the batch log test both compare against this one text, so the wording has to
// be the same on either route.
const char* const noExit =
    "There is no exit from the system! Where will the water go? Please delete a line and add an exit path.";

} // namespace

class ReportFrame : public SummaryFixture {};

TEST_F(ReportFrame, OpeningsClosingAndNamedFormat) {
    // The cases share this one report and run in order, so each opening has to clear what the case
    // before it left behind. The checks after the loop see the report of the last case.
    Report& r = session->report;
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string pagetable;
    };
    // A page table is the heading count as a digit, then one character for each page, holding 48
    // plus the number of body lines on it. Headings and body together fill 30 lines.
    const Case cases[] = {
        {"a counted opening after a six-heading report keeps no page-table value",
         [&] {
             // A leftover "6" and ten old lines stand in for an earlier report. If the opening
             // kept them, the digit or the page counts would differ from "0", 30 and 10.
             r.pagetable() = "6";
             for (int i = 0; i < 10; ++i) r.printline("old");
             countedopening(r, "");
             for (int i = 0; i < 40; ++i) r.printline("line");
             closepages(r);
         },
         // no heading lines: pages of 30 body lines
         std::string("0") + static_cast<char>(48 + 30) + static_cast<char>(48 + 10)},
        {"a counted opening with its heading digit",
         [&] {
             countedopening(r, "3");
             // The first three of these 30 lines count as headings, which leaves 27 body lines on
             // the single page.
             for (int i = 0; i < 30; ++i) r.printline("line");
             closepages(r);
         },
         std::string("3") + static_cast<char>(48 + 27)},
        {"a closing after a whole number of pages adds no empty page",
         [&] {
             countedopening(r, "0");
             // Sixty lines fill exactly two pages of 30, so the end mark that follows must not
             // start a third page with a count of 0.
             for (int i = 0; i < 60; ++i) r.printline("line");
             r.printline("#");
             closepages(r);
         },
         std::string("0") + static_cast<char>(48 + 30) + static_cast<char>(48 + 30)},
        {"a preset opening heads every page with its stored lines",
         [&] {
             const std::vector<std::string> head = {"TITLE   ", "project"};
             presetopening(r, head);
             // This line joins the two stored ones before the headings are closed, which makes the
             // heading count 3. The single body line then gives a page count of 1.
             r.printline("column heading");
             closeheadings(r);
             storeline(r, "body  ");
             closepages(r);
         },
         std::string("3") + static_cast<char>(48 + 1)},
    };
    for (const Case& k : cases) {
        k.run();
        EXPECT_EQ(r.pagetable(), k.pagetable) << k.what;
    }
    // The preset heading and the stored line keep their trailing blanks.
    EXPECT_EQ(r.line(1), "TITLE   ");
    EXPECT_EQ(r.line(4), "body  ");
    // Three heading lines and one body line; line numbers start at 1, so the body line is number
    // 4.
    EXPECT_EQ(r.reportcount, 4);

    for (auto [v, text] : std::vector<std::pair<double, const char*>>{
             {123, "1.23E+02"}, {0, "0.00E+00"}, {-0.000123, "-1.23E-04"}, {0.25, "2.50E-01"}})
        EXPECT_EQ(formatmask(v, "scientific"), text) << v;
    // This mask drops the zero before the decimal point, unlike the scientific one above.
    EXPECT_EQ(formatmask(0.25, "#.####"), ".25");
    EXPECT_EQ(rule(5), "_____");
    EXPECT_EQ(lineimage(3), "   ");
}

TEST_F(ReportFrame, TheActiveUnitPrecondition) {
    struct Case {
        const char* caption;
        bool zeroonly;
        std::optional<int> unit;
    };
    // Zero, negative, empty and out of range captions give no unit. With zeroonly set, a negative
    // number passes and zero is still refused, hence -2 appears twice with different results.
    const Case cases[] = {{"", false, std::nullopt},  {" 0", false, std::nullopt}, {"-2", false, std::nullopt},
                          {" 7", false, 7},           {"-2", true, -2},            {"0", true, std::nullopt},
                          {"1e99", false, std::nullopt}};
    ReportContext c = context();
    for (const Case& k : cases) {
        host->activeunit = k.caption;
        // The messages of the previous case must go first, because each refusal is expected to
        // give exactly one message and each accepted unit none.
        headless.messages.shown.clear();
        EXPECT_EQ(activeunit(c, NoUnitText::SelectByMouse, k.zeroonly), k.unit) << k.caption;
        ASSERT_EQ(headless.messages.shown.size(), k.unit ? 0u : 1u) << k.caption;
        if (!k.unit) {
            EXPECT_EQ(headless.messages.shown[0].text,
                      "You need to select a unit by using your mouse to click on the unit");
        }
    }
    host->activeunit = "";
    activeunit(c, NoUnitText::ClickOnUnit);
    EXPECT_EQ(headless.messages.shown.back().text, "There is no unit selected. Click the mouse on an unit.");
}

TEST_F(ReportFrame, TwoSummariesCalculateOnceAndAgainAfterAnEdit) {
    // Marks the sums as out of date, so that the first summary has to calculate and the second can
    // show that it reuses the result.
    session->project.sumsvalid = 0;
    const std::int16_t chosen = session->calc.compoundindex;
    const std::string label = session->headlesswindow.compoundcaption;
    ReportContext c = context();
    treatmentsummary2(c);
    EXPECT_EQ(sums.runs, 1);
    EXPECT_EQ(session->project.sumsvalid, 2);
    // The calculation showed its progress and hid it again.
    EXPECT_FALSE(session->headlesswindow.progressvisible);
    // The compound chosen before (none) stays chosen, and the label as it
    // was, though every compound was calculated.
    EXPECT_EQ(session->calc.compoundindex, chosen);
    EXPECT_EQ(session->headlesswindow.compoundcaption, label);
    // The log proves that captions did change during the run, so the unchanged label above means
    // it was put back and not that it was never touched.
    EXPECT_GT(std::count_if(session->headlesswindow.log.begin(), session->headlesswindow.log.end(),
                            [](const std::string& l) { return l.starts_with("compound:"); }),
              2);
    treatmentsummary1(c);
    EXPECT_EQ(sums.runs, 1);
    session->project.sumsvalid = 0; // an edit
    treatmentsummary1(c);
    EXPECT_EQ(sums.runs, 2);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_EQ(shown()[6].substr(0, 7), "benzene");
}

TEST_F(ReportFrame, AStopLeavesTheSumsOutOfDateAndSaysSo) {
    session->project.sumsvalid = 0;
    // The Update button pressed again while the calculation gives the window
    // its turn.
    headless.events.hook = [this] {
        // Only a running calculation that has not been stopped yet gets the second press. Without
        // the test of stopflag the hook would press again at every later turn.
        if (session->calc.running > 0 && session->calc.stopflag == 0) {
            Engine e = session->engine();
            totalcalculate(e);
        }
    };
    ReportContext c = context();
    EXPECT_EQ(treatmentsummary2(c), Prepared::Stopped);
    // A partial result must not pass for a complete one: the mark stays 0, while the report window
    // still opens once with the stop line in place of the rows.
    EXPECT_EQ(session->project.sumsvalid, 0);
    EXPECT_EQ(shown()[5], stoppedline);
    EXPECT_EQ(host->count("show"), 1);

    // The next summary calculates again from the start.
    headless.events.hook = nullptr;
    // With the hook removed nothing interrupts the run. The count reaches 2 because the stopped
    // run was counted as well.
    EXPECT_EQ(treatmentsummary1(c), Prepared::Ready);
    EXPECT_EQ(sums.runs, 2);
    EXPECT_EQ(session->project.sumsvalid, 2);
    EXPECT_NE(shown()[6], stoppedline);
}

TEST_F(ReportFrame, ANetworkWithoutAnExitGivesOneMessageAndNoReport) {
    // Sending unit 3 back to unit 2 leaves the water no way out of the network.
    session->project.units[3].endunit = 2;
    session->project.sumsvalid = 0;
    ReportContext c = context();
    EXPECT_EQ(treatmentsummary1(c), Prepared::NoExit);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, noExit);
    EXPECT_EQ(headless.messages.shown[0].title, "Critical Error in Design");
    // The exit check comes before any calculation: no run is counted, no window is shown and the
    // sums stay marked as out of date.
    EXPECT_EQ(sums.runs, 0);
    EXPECT_EQ(host->count("show"), 0);
    EXPECT_EQ(session->project.sumsvalid, 0);

    // In a batch run the message is a line of the batch error file.
    std::vector<std::string> logged;
    session->batchlog = [&](const std::string& t) { logged.push_back(t); };
    session->window.batchmode = 1;
    EXPECT_EQ(treatmentsummary2(c), Prepared::NoExit);
    EXPECT_EQ(logged, std::vector<std::string>{noExit});
    // The count is still the 1 from the first call, so the batch run opened no dialog.
    EXPECT_EQ(headless.messages.shown.size(), 1u);
}

TEST_F(ReportFrame, PerCompoundRunsWriteEachCompoundFromItsOwnCalculation) {
    ReportContext c = context();
    std::vector<std::pair<int, float>> rows;
    EXPECT_EQ(percompoundruns(c, true,
                              [&](int i, const compoundsumrec& s) {
                                  // The callback runs while compound i is still the chosen one, so
                                  // it can read that compound's results from the session.
                                  EXPECT_EQ(session->calc.compoundindex, i);
                                  rows.emplace_back(i, s.sumEmis);
                              }),
              Prepared::Ready);
    // Position 2 has no database number.
    const std::vector<std::pair<int, float>> expect = {{1, 0.25f}, {3, 0.1f}, {4, 0.4f}};
    EXPECT_EQ(rows, expect);
}

TEST_F(ReportFrame, SummaryOneSumsTheCarbonOfAllButAmmonia) {
    std::string error;
    ASSERT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, session->databases.unifac, error)) << error;
    // Benzene: six ACH, carbon 6 x 12.011 = 72.066 g/mol, MW 78.11, R 0.25.
    // Toluene without a group code: carbon 12, MW 92.14, R 0.05.
    // Ammonia (75, R 0.08) is left out.
    // 72.066 x 0.25 / 78.11 + 12 x 0.05 / 92.14 = 0.230655 + 0.006512 = 0.237167
    session->project.compounds[1] = benzene(4);
    session->project.compounds[3].mw = 92.14f;
    session->project.compounds[4].mw = 17.03f;
    ReportContext c = context();
    // A wrong starting value shows that the summary sets the sum afresh and does not add to what
    // was there.
    session->compoundsums.overallcarbonsum = 99;
    treatmentsummary1(c);
    EXPECT_NEAR(session->compoundsums.overallcarbonsum, 72.066 * 0.25 / 78.11 + 12 * 0.05 / 92.14, 2e-5);
    // A molecular weight of 0 adds nothing.
    session->project.compounds[3].mw = 0;
    treatmentsummary1(c);
    EXPECT_NEAR(session->compoundsums.overallcarbonsum, 72.066 * 0.25 / 78.11, 2e-5);
}
