#include "core/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace tarven;

namespace {

std::vector<int> codes(const std::string& pagetable) {
    std::vector<int> out;
    for (char c : pagetable) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// A report with h heading lines (page table set to 48 + h, or left empty when
// emptyTable) and `body` body lines, not yet closed.
Report reportWith(int h, int body, bool emptyTable = false) {
    Report r;
    r.reportcount = 0;
    for (int i = 1; i <= h; ++i) r.printline("heading " + std::to_string(i));
    r.pagetable() = emptyTable ? std::string() : std::string(1, static_cast<char>(48 + h));
    for (int i = 1; i <= body; ++i) r.printline("body " + std::to_string(i));
    return r;
}

std::string withoutTabs(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\t') out += c;
    return out;
}

} // namespace

TEST(ReportPages, PageTableCodesWhenPendingLinesAreClosed) {
    struct Case {
        int h;
        int body;
        bool emptyTable;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {3, 60, false, {51, 75, 75, 54}}, // "3KK6": pages of 27, 27 and 6
        {0, 30, false, {48, 78}},
        {0, 31, false, {48, 78, 49}},
        {3, 27, false, {51, 75}},
        {3, 54, false, {51, 75, 75}},     // whole pages leave no short page
        {3, 55, false, {51, 75, 75, 49}},
        {0, 5, true, {48, 53}},           // an empty table stands for H = 0
        {0, 0, true, {48}},
        {3, 0, false, {51}},              // "#" right after the headings adds no page
        {29, 3, false, {77, 49, 49, 49}}, // one body line a page
        {12, 20, false, {60, 66, 50}},    // heading counts above 9 use codes past the digits
    };
    for (const auto& c : cases) {
        Report r = reportWith(c.h, c.body, c.emptyTable);
        r.printline("#");
        EXPECT_EQ(codes(r.pagetable()), c.codes) << "H=" << c.h << " body=" << c.body;
        EXPECT_EQ(r.reportcount, c.h + c.body);
    }
}

TEST(ReportPages, ClosingTwiceAndClosingInSteps) {
    Report r = reportWith(2, 10);
    r.printline("#");
    r.newpage(r.reportcount);
    EXPECT_EQ(r.pagetable(), std::string("2") + char(48 + 10));

    // "#" ends a page early; the next close cuts only what came after it.
    for (int i = 0; i < 35; ++i) r.printline("more");
    r.printline("#");
    EXPECT_EQ(codes(r.pagetable()), (std::vector<int>{50, 58, 76, 55}));
}

TEST(ReportPages, NewPageMarkerEndsThePageItIsOn) {
    Report r = reportWith(1, 5);
    std::string marker = "@NEW PAGE";
    r.printline(marker);
    EXPECT_EQ(r.reportcount, 7);
    EXPECT_EQ(r.line(7), "@NEW PAGE");
    EXPECT_EQ(codes(r.pagetable()), (std::vector<int>{49, 54}));
    long first = 0, last = 0;
    r.pagelines(1, first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 7);
}

TEST(ReportPages, HashWithABlankIsALineNotAClose) {
    Report r = reportWith(0, 2);
    r.printline("# ");
    EXPECT_EQ(r.reportcount, 3);
    EXPECT_EQ(r.line(3), "#");
    EXPECT_EQ(r.pagetable(), "0");
}

TEST(ReportPages, PageLinesGiveEachPagesRange) {
    Report r = reportWith(3, 60);
    r.printline("#");
    struct Case {
        long p, first, last;
    };
    const Case cases[] = {
        {0, 1, 3},    // the heading lines
        {1, 4, 30},
        {2, 31, 57},
        {3, 58, 63},
        {4, 64, 63},  // past the last page: an empty range
        {50, 64, 63},
        {-1, 1, 0},
    };
    for (const auto& c : cases) {
        long first = -99, last = -99;
        r.pagelines(c.p, first, last);
        EXPECT_EQ(first, c.first) << "page " << c.p;
        EXPECT_EQ(last, c.last) << "page " << c.p;
    }
    long first = 0, last = 0;
    r.pagelines(3, first, last);
    EXPECT_EQ(r.line(first), "body 55");
    EXPECT_EQ(r.line(last), "body 60");
}

TEST(ReportPages, HeadingCountThatLeavesNoRoomStillMakesPages) {
    Report r;
    r.pagetable() = std::string(1, static_cast<char>(48 + 30));
    r.reportcount = 32;
    r.newpage(r.reportcount);
    EXPECT_EQ(codes(r.pagetable()), (std::vector<int>{78, 49, 49}));
}

TEST(ReportPrintline, ColumnDirective) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"NameTab(20)value", "Name               value"}, // value starts in column 20
        {"Tab( 7)x", "      x"},
        {"Tab(5)aTab(10)b", "    aTab(10)b"},              // only the first directive
        {"NameTab(200)x", "NameTab(200)x"},                // three digits: left as it is
        {"NameTab(20x", "NameTab(20x"},                    // no closing bracket
        {"NameTab()x", "NameTab()x"},
        {"name tab(9)x", "name tab(9)x"},                  // the directive is case-sensitive
        {"LongnameTab(3)x", "Longnamex"},                  // column already passed: no blanks
        {"Tab(-5)x", "x"},
        {"AB Tab(9)) x", "AB      ) x"},
    };
    for (const auto& c : cases) {
        Report r;
        std::string text = c.in;
        r.printline(text);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_EQ(r.line(1), c.out) << c.in;
    }
    std::string text = "NameTab(20)value";
    Report r;
    r.printline(text);
    EXPECT_EQ(text.find("value"), 19u);
}

TEST(ReportPrintline, StoresWithoutTrailingBlanksAndCounts) {
    Report r;
    std::string text = "abc   ";
    r.printline(text);
    EXPECT_EQ(r.line(1), "abc");
    EXPECT_EQ(text, "abc   ");
    r.printline("second");
    r.printline("#");
    EXPECT_EQ(r.reportcount, 2);
    // A new report overwrites from line 1; older lines beyond its count stay.
    r.reportcount = 0;
    r.printline("new");
    EXPECT_EQ(r.line(1), "new");
    EXPECT_EQ(r.line(2), "second");
}

TEST(ReportPrintcols, TextsStartAtTheirColumnsOnceTabsAreRemoved) {
    Report r;
    r.printcols(2, "unit", 42, "air", 52, "bio", 62, "sorb", 72, "out", 0, "not written");
    const std::string& line = r.line(1);
    EXPECT_EQ(r.reportcount, 1);
    EXPECT_EQ(line.size(), 6u + 72 + 3);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5);
    EXPECT_EQ(line.find("not written"), std::string::npos);
    const std::string plain = withoutTabs(line);
    EXPECT_EQ(plain.find("unit"), 1u);
    EXPECT_EQ(plain.find("air"), 41u);
    EXPECT_EQ(plain.find("bio"), 51u);
    EXPECT_EQ(plain.find("sorb"), 61u);
    EXPECT_EQ(plain.find("out"), 71u);
}

TEST(ReportPrintcols, PlacementRules) {
    struct Case {
        long p[6];
        const char* t[6];
        const char* line;
    };
    const Case cases[] = {
        // only the pairs up to the greatest position are written
        {{10, 20, 5, 0, 0, 0}, {"a", "b", "c", "", "", ""}, "         \ta         \tb     "},
        // a later text overwrites an earlier one; the line keeps its length
        {{1, 5, 0, 0, 0, 0}, {"ABCDEFGHIJ", "xy", "", "", "", ""}, "\tABCD\txyHIJ  "},
        // writing stops at the end of the line
        {{1, 3, 0, 0, 0, 0}, {"ABCDEFGHIJKLMNOP", "z", "", "", "", ""}, "\tAB\tzEFGHI"},
        // trailing blanks of a text are not written; those of the line are kept
        {{1, 0, 0, 0, 0, 0}, {"ab   ", "", "", "", "", ""}, "\tab         "},
        // of equal greatest positions the first ends the line
        {{4, 4, 0, 0, 0, 0}, {"a", "bb", "", "", "", ""}, "   \ta      "},
        // no positive position: what fits in the line is written, nothing outside
        {{0, 0, 0, 0, 0, 0}, {"abc", "", "", "", "", ""}, "abc      "},
        {{-50, 0, 0, 0, 0, 0}, {"abc", "", "", "", "", ""}, "\t     "}, // the greatest is the empty second
    };
    for (const auto& c : cases) {
        Report r;
        r.printcols(c.p[0], c.t[0], c.p[1], c.t[1], c.p[2], c.t[2], c.p[3], c.t[3], c.p[4], c.t[4], c.p[5], c.t[5]);
        EXPECT_EQ(r.reportcount, 1);
        EXPECT_EQ(r.line(1), c.line) << c.t[0];
    }
}

// A figure wider than the room before the next text gives up digits of its
// mantissa, never of its exponent, and keeps a blank before that text; a
// name is cut as before. The widest figures of the selected unit's and the
// fraction-emitted listing's columns: a share of 1.147e-12 in the nine
// characters fe air had, a load beyond the "####.####" mask, a negative
// mass transfer of four integer digits in parentheses, a load in exponent
// form with a three-digit exponent.
TEST(ReportPrintcols, AFigureTooWideForItsColumnStandsWholeWithABlankAfterIt) {
    struct Case {
        long at, next;
        const char* text;
        const char* shown; // the text as it stands before the next text
    };
    const Case cases[] = {
        {45, 54, " 1.147e-12", " 1.1e-12"}, // the exponent whole: not " 1.147e-1"
        {45, 55, " 1.147e-12", " 1.15e-12"},
        {45, 54, "-1.147e-12", "-1.1e-12"},
        {40, 50, "12345.6789", "12345.679"},
        {40, 50, "123456789012.", "1.235E+11"},
        {50, 60, "(-1234.567)", "(-1234.6)"},
        {60, 70, "1.47e-100", "1.47e-100"}, // fits
        {60, 69, "1.47e-100", "1.5e-100"},
        {1, 5, "fits", "fits"},
        {1, 5, "a long name", "a lo"},  // no figure: the next tab cuts it
        {1, 5, "MH-22222", "MH-2"},     // a number inside a word is no figure
        {40, 43, "1.5E+20", "1.5"},     // no room for its exponent: cut as it stood
    };
    // A figure may fill its room where the next text begins with a blank.
    {
        Report r;
        r.printcols(45, " 1.147e-12", 54, " next");
        EXPECT_EQ(withoutTabs(r.line(1)).substr(44, 14), " 1.15e-12 next");
    }
    for (const Case& c : cases) {
        Report r;
        r.printcols(c.at, c.text, c.next, "|next");
        const std::string plain = withoutTabs(r.line(1));
        const std::size_t next = plain.find("|next");
        ASSERT_NE(next, std::string::npos) << c.text;
        EXPECT_EQ(plain.substr(static_cast<std::size_t>(c.at - 1), next - static_cast<std::size_t>(c.at - 1)),
                  std::string(c.shown) + std::string(next - static_cast<std::size_t>(c.at - 1) - std::strlen(c.shown), ' '))
            << c.text;
    }
}

TEST(ReportBuffer, GrowsBeyondFiveThousandFiveHundredLinesWithoutLosingAny) {
    Report r = reportWith(2, 0);
    const long total = 40000;
    for (long i = 3; i <= total; ++i) {
        if (i % 1000 == 0) {
            r.printline("@NEW PAGE");
        } else if (i % 3 == 0) {
            r.printcols(1, "row", 10, std::to_string(i));
        } else {
            r.printline("line " + std::to_string(i));
        }
    }
    r.printline("#");
    EXPECT_EQ(r.reportcount, total);
    for (long i : {5499L, 5500L, 5501L, 5502L, 39999L}) {
        EXPECT_FALSE(r.line(i).empty()) << i;
        if (i % 3 != 0 && i % 1000 != 0) {
            EXPECT_EQ(r.line(i), "line " + std::to_string(i));
        }
    }
    EXPECT_EQ(r.line(6000), "@NEW PAGE");
    EXPECT_EQ(withoutTabs(r.line(5502)), "row      5502     ");
    EXPECT_EQ(r.line(total), "@NEW PAGE");

    // Every page table entry stays one character of code 49 to 76, and the
    // pages cover every line exactly once.
    const std::string& pt = r.pagetable();
    long covered = 0;
    for (std::size_t k = 1; k < pt.size(); ++k) {
        const int c = static_cast<unsigned char>(pt[k]);
        EXPECT_GE(c, 49);
        EXPECT_LE(c, 48 + 28);
        covered += c - 48;
    }
    EXPECT_EQ(covered, total - 2);
    long first = 0, last = 0;
    r.pagelines(static_cast<long>(pt.size()) - 1, first, last);
    EXPECT_EQ(last, total);
    EXPECT_EQ(r.line(last), "@NEW PAGE");
}

TEST(ReportBuffer, ClearEmptiesEveryLineAndKeepsTheCount) {
    Report r = reportWith(1, 6000);
    r.printline("#");
    r.clear();
    EXPECT_EQ(r.reportcount, 6001);
    EXPECT_EQ(r.pagetable(), "");
    EXPECT_EQ(r.line(1), "");
    EXPECT_EQ(r.line(6001), "");
    // Heading lines may still be stored straight into the first elements.
    EXPECT_GE(r.reportlines.size(), 5501u);
    r.reportlines[5500] = "direct";
    EXPECT_EQ(r.line(5500), "direct");
}

TEST(ReportBuffer, DamagedCountsNeverWriteOutsideTheBuffer) {
    Report r;
    r.pagetable() = "0";
    r.reportcount = -1;
    r.printline("x"); // would land on the page table
    EXPECT_EQ(r.reportcount, 0);
    EXPECT_EQ(r.pagetable(), "0");

    r.reportcount = Report::maxLines;
    r.printline("too far");
    r.printcols(1, "too far");
    EXPECT_EQ(r.reportcount, Report::maxLines + 2);
    EXPECT_EQ(r.line(Report::maxLines + 1), "");
    EXPECT_LT(r.reportlines.size(), static_cast<std::size_t>(Report::maxLines));
    EXPECT_EQ(r.line(-5), "");

    // A line of the buffer passed back in while the buffer grows.
    Report g;
    g.reportlines[1] = "first line";
    g.reportcount = static_cast<long>(g.reportlines.size()) - 1;
    g.printline(g.reportlines[1]);
    EXPECT_EQ(g.line(g.reportcount), "first line");

    // A buffer whose vector was emptied still has a page table.
    Report e;
    e.reportlines.clear();
    e.printline("#");
    EXPECT_EQ(e.pagetable(), "0");
}

// A long message is broken at blanks into lines the report window shows
// whole: every word kept in order, no line wider than asked (but a word that
// is wider alone), the text's leading blanks on its first line and the
// indent on the others (the lines as Python's textwrap breaks them, without
// breaking words or at hyphens).
TEST(ReportWrapped, ALongTextIsBrokenAtBlanksAndLosesNoWord) {
    const std::string note =
        "The calculation of hexane stopped at unit 3 (lift station): the air flows of the collection system did "
        "not converge (residual 2.4e+04 cm3/s).";
    const struct {
        std::string text;
        std::size_t width, indent;
        std::vector<std::string> lines;
    } cases[] = {
        {note, 90, 2,
         {"The calculation of hexane stopped at unit 3 (lift station): the air flows of the",
          "  collection system did not converge (residual 2.4e+04 cm3/s)."}},
        {"   " + note, 60, 5,
         {"   The calculation of hexane stopped at unit 3 (lift",
          "     station): the air flows of the collection system did",
          "     not converge (residual 2.4e+04 cm3/s)."}},
        {"short  text", 90, 2, {"short text"}},
        {"a 0123456789abcdef b", 8, 1, {"a", " 0123456789abcdef", " b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Report r;
        r.printwrapped(c.text, c.width, c.indent);
        std::vector<std::string> got;
        for (long i = 1; i <= r.reportcount; ++i) got.push_back(r.line(i));
        EXPECT_EQ(got, c.lines);
    }
}
