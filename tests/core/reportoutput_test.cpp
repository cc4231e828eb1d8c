#include "support/tempdir.h"
#include "core/reportoutput.h"

#include "core/fixedrec.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarven;
using namespace tarven::platform;
namespace fs = std::filesystem;

namespace {

// A report as the reports build one: H heading lines, the page table set to
// the digit H, the body, a closing "#".
Report makeReport(const std::vector<std::string>& headings, const std::vector<std::string>& body) {
    Report r;
    r.reportcount = 0;
    for (const auto& h : headings) r.printline(std::string_view(h));
    r.pagetable() = headings.empty() ? std::string() : std::string(1, static_cast<char>('0' + headings.size()));
    for (const auto& b : body) r.printline(std::string_view(b));
    r.printline(std::string_view("#"));
    return r;
}

std::vector<std::string> numbered(const std::string& stem, int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

std::string flatten(const DrawnLine& line) {
    std::string s;
    for (const auto& run : line) s += run.marked ? "[" + run.text + "]" : run.text;
    return s;
}

// A printer whose output file the user declines to name.
class DecliningPrinter : public RecordingPrinter {
public:
    void printLine(const std::string&) override { throw PrintCancelled(); }
};

} // namespace

TEST(ReportOutput, CleantabsRemovesTheFirstSixTabsOnly) {
    struct Case { std::string in, out; };
    for (const auto& c : {Case{"plain  text ", "plain  text "}, Case{"\tA\t  B", "A  B"},
                          Case{" \t1\t2\t3\t4\t5\t6\t7", " 123456\t7"},
                          Case{"", ""}})
        EXPECT_EQ(cleantabs(c.in), c.out) << c.in;
}

// The screen width a report asks for: its widest line as drawn (tabs
// removed, from column 3), whichever page holds it.
TEST(ReportOutput, TheWidestDrawnLineIsTheLongestWithoutTabsFromColumnThree) {
    Report r;
    EXPECT_EQ(widestDrawnLine(r), "");
    r.printline(std::string_view("Summary"));
    r.printline(std::string_view("\tbenzene\t\t(4.93E+00 Mg/yr)"));
    r.printline(std::string_view("@NEW PAGE"));
    r.printline(std::string_view("short"));
    EXPECT_EQ(widestDrawnLine(r), "  benzene(4.93E+00 Mg/yr)");
}

TEST(ReportOutput, SearchIgnoresCaseInTheCodePage) {
    EXPECT_EQ(findNoCase("Total Benzene", "BENZENE"), 6u);
    EXPECT_EQ(findNoCase("caf\xC9 au lait", "caf\xE9"), 0u); // É and é
    EXPECT_EQ(findNoCase("abc", "abcd"), std::string::npos);
    EXPECT_EQ(findNoCase("abc", ""), std::string::npos);
    EXPECT_EQ(findNoCase("x\xD7y", "x\xF7y"), std::string::npos); // × and ÷ are no letters
}

TEST(ReportOutput, PageViewDrawsHeadingsBodyAndMarksEveryOccurrence) {
    Report r = makeReport({"Emission report", "\tUnit\tMg/yr"},
                          {"Benzene in drain", "@NEW PAGE", "no match here", "benzene BENZENE x", "aaa",
                           "!TABS: 3 12"});
    // The marker closed page 1 after two lines; the rest is page 2.
    ASSERT_EQ(r.pagetable(), std::string("224"));

    auto page1 = pageView(r, 1, "benzene");
    ASSERT_EQ(page1.size(), 3u); // two headings, one body line, the marker not drawn
    EXPECT_EQ(flatten(page1[0]), "  Emission report");
    EXPECT_EQ(flatten(page1[1]), "  UnitMg/yr");
    EXPECT_EQ(flatten(page1[2]), "  [Benzene] in drain ");
    EXPECT_EQ(page1[2][0], (DrawnRun{"  ", false}));

    auto page2 = pageView(r, 2, "benzene");
    ASSERT_EQ(page2.size(), 6u);
    EXPECT_EQ(flatten(page2[5]), "  !TABS: 3 12"); // drawn on screen, only printing leaves it out
    EXPECT_EQ(flatten(page2[2]), "  no match here"); // no blank appended without a match
    EXPECT_EQ(flatten(page2[3]), "  [benzene] [BENZENE] x ");
    EXPECT_EQ(flatten(pageView(r, 2, "aa")[4]), "  [aa]a "); // occurrences do not overlap

    // An empty search marks nothing and the drawing ends.
    auto plain = pageView(r, 2, "");
    EXPECT_EQ(flatten(plain[3]), "  benzene BENZENE x");
    // A page the table does not have shows the headings only.
    EXPECT_EQ(pageView(r, 9, "x").size(), 2u);
}

TEST(ReportOutput, PageCaptionWritesNothingForZero) {
    EXPECT_EQ(pageCaption(1, 3), "page 1 of 3 pages.");
    EXPECT_EQ(pageCaption(12, 40), "page 12 of 40 pages.");
    EXPECT_EQ(pageCaption(1, 0), "page 1 of  pages.");
}

TEST(ReportOutput, FindsOnTheNearestEarlierOrLaterPage) {
    // H = 0: pages of 30 lines. Page 2 holds "Toluene", page 4 "toluene".
    std::vector<std::string> body = numbered("line ", 120);
    body[35] = "Toluene at the sump";
    body[100] = "\ttoluene\t12.5";
    Report r = makeReport({}, body);
    ASSERT_EQ(pageCount(r), 4);

    struct Case { long from; std::string what; bool forward; long to; };
    for (const auto& c : {
             Case{1, "toluene", true, 2},   // forward ignores case
             Case{2, "toluene", true, 4},   // the current page is not searched
             Case{4, "toluene", true, 4},   // none later: the last page
             Case{1, "nothing", true, 4},
             Case{4, "toluene", false, 1},  // backward matches the case: page 2's "Toluene" differs
             Case{4, "Toluene", false, 2},
             Case{3, "\ttoluene\t", false, 1},
             Case{1, "\ttoluene\t", true, 4}, // tabs as stored
             Case{3, "", false, 3},          // an empty search does nothing
             Case{3, "", true, 3},
         }) {
        long got = c.forward ? findForward(r, c.from, c.what) : findBackward(r, c.from, c.what);
        EXPECT_EQ(got, c.to) << c.from << (c.forward ? " > " : " < ") << c.what;
    }
}

TEST(ReportOutput, SheetsHoldAtMost56LinesWithHeaderAndHeadings) {
    Report r = makeReport({"Heading one", "Heading two", "\tCol A\tCol B"}, numbered("body ", 120));
    long h = 0;
    auto sheets = layoutSheets(r, "Plant X", h);
    EXPECT_EQ(h, 3);
    ASSERT_EQ(sheets.size(), 3u); // 50 + 50 + 20 body lines
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const auto& sheet = sheets[s];
        EXPECT_LE(sheet.size(), 56u);
        EXPECT_EQ(sheet[0], "  ");
        EXPECT_EQ(sheet[1], std::string(20, ' ') + "Plant X      page  " + std::to_string(s + 1));
        EXPECT_EQ(sheet[2], "     Heading one");
        EXPECT_EQ(sheet[4], "     Col ACol B");
        EXPECT_EQ(sheet[5], "  ");
    }
    EXPECT_EQ(sheets[0].size(), 56u);
    EXPECT_EQ(sheets[0][6], "     body 1");
    EXPECT_EQ(sheets[0][55], "     body 50");
    EXPECT_EQ(sheets[1][6], "     body 51");
    EXPECT_EQ(sheets[2].size(), 26u);
    EXPECT_EQ(sheets[2].back(), "     body 120");
}

TEST(ReportOutput, SheetsBreakAtMarkersLeaveOutTabLinesAndTitleIsOptional) {
    std::vector<std::string> body = numbered("b", 10);
    body.push_back("@NEW PAGE"); // after body lines: a new sheet, the marker not printed
    body.push_back("@NEW PAGE"); // right after a sheet header: printed as text
    body.push_back("!TABS: 10 20 30");
    body.push_back("after");
    Report r = makeReport({"H1"}, body);
    long h = 0;
    auto sheets = layoutSheets(r, "Title", h);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0][1], " "); // "Title" counts as no title
    EXPECT_EQ(sheets[0].size(), 4u + 10u);
    EXPECT_EQ(sheets[0].back(), "     b10");
    EXPECT_EQ(sheets[1], (std::vector<std::string>{"  ", " ", "     H1", "  ", "     @NEW PAGE", "     after"}));

    // An empty page table keeps the heading count of the print before.
    Report empty;
    long kept = 2;
    auto none = layoutSheets(empty, "", kept);
    EXPECT_EQ(kept, 2);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].size(), 5u);
}

TEST(ReportOutput, PrintingSendsEverySheetInTheReportFont) {
    Report r = makeReport({"H1", "H2"}, numbered("x", 60));
    RecordingPrinter printer;
    ScriptedMessageBoxes messages;
    ReportPrintSettings settings{"Times New Roman", 10};
    long h = 0;
    ASSERT_TRUE(printReport(r, printer, messages, settings, {Orientation::Landscape, "T"}, h));
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(printer.documents.size(), 1u);
    const auto& doc = printer.documents[0];
    EXPECT_TRUE(doc.ended);
    auto sheets = layoutSheets(r, "T", h);
    ASSERT_EQ(doc.pages.size(), sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(doc.pages[i].lines, sheets[i]);
        EXPECT_EQ(doc.pages[i].orientation, Orientation::Landscape);
    }
    EXPECT_NE(doc.pages[0].drawing[0].find("in Times New Roman 10"), std::string::npos);
}

TEST(ReportOutput, APrinterFailureShowsPrinterErrorAndStops) {
    Report r = makeReport({"H1"}, numbered("x", 200));
    RecordingPrinter printer;
    printer.failAt = 30; // in the middle of the first sheet
    ScriptedMessageBoxes messages;
    long h = 0;
    EXPECT_FALSE(printReport(r, printer, messages, {}, {}, h));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "printer error");
    EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_TRUE(printer.documents[0].killed);
    EXPECT_EQ(printer.documents[0].pages.size(), 1u); // the rest is not printed

    // A font size the printer refuses is a printer error too.
    RecordingPrinter other;
    EXPECT_FALSE(printReport(r, other, messages, {"Courier New", 0}, {}, h));
    EXPECT_EQ(messages.shown.size(), 2u);

    // Declining to name an output file prints nothing and says nothing.
    DecliningPrinter declining;
    EXPECT_FALSE(printReport(r, declining, messages, {}, {}, h));
    EXPECT_EQ(messages.shown.size(), 2u);
}

// The recording printer's page is 14400 twips high; at s points its lines
// stand 24 s twips apart and its characters are 20 s twips high. 56 lines fit
// with a spacing of at most 14400 / 56 = 257.14 twips.
TEST(ReportOutput, LinesAreFittedToThePageByClosingThemUpOrASmallerSize) {
    struct Case {
        const char* what;
        double size;
        std::vector<double> sizes; // offered; empty: every whole size
        long lines;
        bool fits;
        double size2, spacing; // afterwards
    } cases[] = {
        {"own spacing fits: 56 x 240", 10, {}, 56, true, 10, 240},
        {"closed up: 56 x 288 > 14400 >= 56 x 240", 12, {}, 56, true, 12, 257},
        {"13 points: 56 x 260 > 14400, so 12 and closed up", 14, {}, 56, true, 12, 257},
        {"the next offered size fits with its own spacing", 14, {8, 10, 14}, 56, true, 10, 240},
        {"no smaller size offered", 40, {40}, 56, false, 40, 960},
        {"600 lines fit at no size: the smallest stays", 12, {8, 12}, 600, false, 8, 192},
        {"nothing to fit", 12, {}, 0, true, 12, 288},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrinter p;
        p.availableSizes = c.sizes;
        p.setFontSize(c.size);
        EXPECT_EQ(fitLines(p, c.lines), c.fits);
        EXPECT_EQ(p.fontSize(), c.size2);
        EXPECT_EQ(p.lineHeight(), c.spacing);
    }
}

// Each sheet on one page, whatever the font's spacing; where no size can fit
// a sheet on a page, the sheet goes on over further pages and no line is lost.
TEST(ReportOutput, EverySheetPrintsOnOnePageInItsFontAndThePrinterGetsItsFontBack) {
    Report r = makeReport({"H1", "H2"}, numbered("x", 150));
    long h = 0;
    const auto sheets = layoutSheets(r, "T", h);
    ASSERT_EQ(sheets.size(), 3u);
    ASSERT_EQ(sheets[0].size(), 56u);
    ScriptedMessageBoxes messages;

    RecordingPrinter printer;
    ASSERT_TRUE(printReport(r, printer, messages, {"Courier New", 12}, {Orientation::Portrait, "T"}, h));
    const auto& doc = printer.documents[0];
    ASSERT_EQ(doc.pages.size(), 3u);
    for (std::size_t i = 0; i < sheets.size(); ++i) EXPECT_EQ(doc.pages[i].lines, sheets[i]);
    // Closed up to 257 twips, in 12 points.
    EXPECT_NE(doc.pages[0].drawing[55].find("line of text at 0,14135 in Courier New 12:"), std::string::npos);
    EXPECT_EQ(printer.fontSize(), 12);
    EXPECT_EQ(printer.lineHeight(), 288);

    RecordingPrinter big;
    big.availableSizes = {40};
    ASSERT_TRUE(printReport(r, big, messages, {"Courier New", 40}, {Orientation::Portrait, "T"}, h));
    std::vector<std::string> printed, all;
    for (const auto& page : big.documents[0].pages) printed.insert(printed.end(), page.lines.begin(), page.lines.end());
    for (const auto& sheet : sheets) all.insert(all.end(), sheet.begin(), sheet.end());
    EXPECT_EQ(printed, all);
    EXPECT_GT(big.documents[0].pages.size(), 3u);
    EXPECT_TRUE(messages.shown.empty());
}

// The recording printer's page is 10800 twips wide; at s points a character
// is 12 s twips wide. A body line of 80 characters prints from column 6: 85
// characters, 12240 twips at 12 points; 10 points (10200 twips) is the
// largest whole size that fits, 11 points (11220) does not.
TEST(ReportOutput, AWideReportPrintsInASizeItsWidestLineFits) {
    Report r = makeReport({"H1"}, {std::string(80, 'w'), "short"});
    long h = 0;
    ScriptedMessageBoxes messages;
    RecordingPrinter printer;
    ASSERT_TRUE(printReport(r, printer, messages, {"Courier New", 12}, {Orientation::Portrait, "T"}, h));
    const auto& page = printer.documents[0].pages[0];
    EXPECT_EQ(page.lines[4], "     " + std::string(80, 'w'));
    EXPECT_NE(page.drawing[4].find("in Courier New 10:"), std::string::npos) << page.drawing[4];
    EXPECT_EQ(printer.fontSize(), 12);

    struct Case {
        const char* what;
        std::size_t width;
        std::vector<double> sizes;
        bool fits;
        double size;
    } cases[] = {
        {"fits as it is", 75, {}, true, 12},
        {"the next whole size", 80, {}, true, 11},
        {"the next offered size", 85, {8, 12}, true, 8},
        {"no offered size fits: the smallest stays", 200, {8, 12}, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrinter p;
        p.availableSizes = c.sizes;
        p.setFontSize(12);
        EXPECT_EQ(fitWidth(p, std::string(c.width, 'w')), c.fits);
        EXPECT_EQ(p.fontSize(), c.size);
    }
}

TEST(ReportOutput, TextAndTabSeparatedFilesHoldHeadingsOnceAndEveryLine) {
    Report r;
    r.reportcount = 0;
    r.printline(std::string_view("Summary"));
    r.printcols(1, "Unit", 12, "Load");
    r.pagetable() = "2";
    r.printcols(3, "1 Drain", 12, "0.5");
    r.printline(std::string_view("@NEW PAGE"));
    r.printline(std::string_view("!TABS: 3 12"));
    r.printline(std::string_view("#"));
    ASSERT_EQ(pageCount(r), 2);

    const std::string unitHeading = r.line(2);
    const std::string row = r.line(3);
    EXPECT_EQ(reportFileText(r, ReportFileKind::Text),
              "     Summary\r\n     " + cleantabs(unitHeading) + "\r\n  \r\n      " + cleantabs(row) +
                  "\r\n      @NEW PAGE\r\n      !TABS: 3 12\r\n");
    EXPECT_EQ(reportFileText(r, ReportFileKind::TabSeparated),
              "     Summary\r\n     " + cleantabs(unitHeading) + "\r\n  \r\n" + row +
                  "\r\n@NEW PAGE\r\n!TABS: 3 12\r\n");
    // The printcols row is a tab-separated row: blanks, then one field per text.
    EXPECT_EQ(row.substr(0, 4), "  \t1");
}

TEST(ReportOutput, SavingAsksForTheNameAndWritesNothingWithoutOne) {
    tarven::testing::TempDir scratch;
    const fs::path dir = scratch.path();
    Report r = makeReport({"H"}, {"a\tb"});
    ScriptedFileDialogs files;
    ScriptedMessageBoxes messages;
    const std::string good = (dir / "out.prn").string();
    files.answers = {std::nullopt, std::string((dir / "*.prn").string()), good,
                     std::string((dir / "missing" / "x.prn").string())};

    EXPECT_EQ(saveReportFile(r, ReportFileKind::Text, files, messages, "/work"), ""); // cancelled
    EXPECT_EQ(saveReportFile(r, ReportFileKind::Text, files, messages), "");          // a name with "*"
    EXPECT_EQ(saveReportFile(r, ReportFileKind::TabSeparated, files, messages), good);
    EXPECT_TRUE(messages.shown.empty());
    Bytes written;
    ASSERT_TRUE(readWholeFile(good, written));
    EXPECT_EQ(std::string(written.begin(), written.end()), "     H\r\n  \r\na\tb\r\n");

    EXPECT_EQ(saveReportFile(r, ReportFileKind::Text, files, messages), ""); // folder missing
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("could not be written"), std::string::npos);

    ASSERT_EQ(files.asked.size(), 4u);
    EXPECT_EQ(files.asked[0].title, "Save this report as a file");
    EXPECT_EQ(files.asked[0].initialName, "*.prn");
    EXPECT_EQ(files.asked[0].initialFolder, "/work");
    EXPECT_TRUE(files.asked[0].save);
    EXPECT_EQ(files.asked[2].title, "Save this report as a TSV print file");
    EXPECT_EQ(files.asked[2].initialName, "set*.prn");
    EXPECT_EQ(files.asked[2].filter, "Data set files (*.prn)|*.prn");
    EXPECT_EQ(files.asked[0].defaultExtension, "*.prn");
    EXPECT_EQ(files.asked[2].defaultExtension, ".prn");
}

TEST(ReportOutput, ADamagedPageTableNeverReadsOutsideTheBuffer) {
    Report r;
    r.setline(1, "only line");
    // A heading count below 0 or far above 30, pages claiming far more lines
    // than are held. The one line held is written to the file once, and the
    // forward search stops on the page that holds it (the last page when it
    // stands among the headings, where it is drawn but not marked).
    struct Case {
        std::string table;
        long headings, pages, foundOn;
        int marked;
    };
    for (const auto& c : {Case{"/~~", 0, 2, 1, 1}, Case{"\xFF\xFF\xFF", 207, 2, 2, 0}, Case{"0\xFF", 0, 1, 1, 1}}) {
        SCOPED_TRACE(c.table);
        r.pagetable() = c.table;
        EXPECT_EQ(headingCount(r), c.headings);
        EXPECT_EQ(pageCount(r), c.pages);
        long h = -1;
        const auto sheets = layoutSheets(r, "t", h);
        EXPECT_EQ(h, c.headings);
        for (const auto& s : sheets) EXPECT_LE(s.size(), static_cast<std::size_t>(sheetLines + c.headings));

        const std::string text = reportFileText(r, ReportFileKind::Text);
        EXPECT_EQ(text.find("only line"), text.rfind("only line"));
        EXPECT_NE(text.find("only line"), std::string::npos);

        EXPECT_EQ(findForward(r, 0, "only line"), c.foundOn);
        int marked = 0;
        for (const DrawnLine& line : pageView(r, c.foundOn, "only line"))
            for (const DrawnRun& run : line) marked += run.marked ? 1 : 0;
        EXPECT_EQ(marked, c.marked);
    }
}

TEST(ReportOutput, HelpContextIsTheReportsOwnOr315) {
    struct Case { double in; std::int32_t out; };
    for (const auto& c : {Case{0, 315}, Case{-4, 315}, Case{316, 316}, Case{402.6, 403}, Case{0.2, 315}})
        EXPECT_EQ(reportHelpContext(c.in), c.out) << c.in;
}
