#include "support/pdf.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "platform/headless.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/qtprinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

using namespace tarven::platform;
namespace fs = std::filesystem;
using tarven::testing::pdfPageCount;
using tarven::testing::readFile;

namespace {

void ensureApp() { tarven::testing::testApplication(); }

// The first page's media box as width and height.
std::pair<double, double> firstMediaBox(const std::string& pdf) {
    std::smatch m;
    static const std::regex box(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    if (!std::regex_search(pdf, m, box)) return {0, 0};
    return {std::stod(m[3]) - std::stod(m[1]), std::stod(m[4]) - std::stod(m[2])};
}

} // namespace

TEST(RecordingPrinter, KeepsPagesLinesAndSettingsOfEachDocument) {
    RecordingPrinter p;
    p.endDoc(); // nothing printed: no document
    EXPECT_TRUE(p.documents.empty());

    p.setOrientation(Orientation::Landscape);
    p.setFontName("Times New Roman");
    p.setFontSize(10);
    p.printLine("one");
    p.printLine("two");
    p.newPage();
    p.setOrientation(Orientation::Portrait);
    p.printLine("three");
    p.endDoc();
    ASSERT_EQ(p.documents.size(), 1u);
    const auto& doc = p.documents[0];
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 2u); // the page break alone starts no empty page
    EXPECT_EQ(doc.pages[0].lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(doc.pages[0].orientation, Orientation::Landscape);
    EXPECT_EQ(doc.pages[1].orientation, Orientation::Portrait);
    EXPECT_EQ(doc.pages[1].lines, (std::vector<std::string>{"three"}));
    EXPECT_NE(doc.pages[0].drawing[0].find("Times New Roman 10"), std::string::npos);
}

TEST(RecordingPrinter, ALineBelowTheSheetStartsANewPage) {
    RecordingPrinter p;
    int perPage = static_cast<int>(p.pageHeight() / p.lineHeight());
    for (int i = 0; i < perPage + 1; ++i) p.printLine("x" + std::to_string(i));
    p.endDoc();
    ASSERT_EQ(p.documents[0].pages.size(), 2u);
    EXPECT_EQ(p.documents[0].pages[0].lines.size(), static_cast<size_t>(perPage));
    EXPECT_EQ(p.documents[0].pages[1].lines, (std::vector<std::string>{"x" + std::to_string(perPage)}));
}

TEST(RecordingPrinter, FontSizeBecomesTheNearestThePrinterHasAndFailuresThrow) {
    RecordingPrinter p;
    p.availableSizes = {8, 10, 12};
    p.setFontSize(10);
    EXPECT_EQ(p.fontSize(), 10);
    p.setFontSize(13.5);
    EXPECT_EQ(p.fontSize(), 12);
    EXPECT_THROW(p.setFontSize(0), PrinterError);

    RecordingPrinter f;
    f.failAt = 2;
    f.printLine("a");
    f.printLine("b");
    EXPECT_THROW(f.printLine("c"), PrinterError);
    f.killDoc();
    ASSERT_EQ(f.documents.size(), 1u);
    EXPECT_TRUE(f.documents[0].killed);
    EXPECT_FALSE(f.documents[0].ended);
}

TEST(QtPrinter, WritesOnePdfPagePerPageWithTheChosenOrientation) {
    ensureApp();
    tarven::testing::TempDir scratch;
    const fs::path dir = scratch.path();
    QtPrinter p;
    p.setPdfFile((dir / "three.pdf").string());
    p.setOrientation(Orientation::Landscape);
    p.setFontName("Courier New");
    p.setFontSize(10);
    for (int page = 0; page < 3; ++page) {
        if (page) p.newPage();
        for (int i = 0; i < 20; ++i) p.printLine("page " + std::to_string(page) + " line " + std::to_string(i));
        p.line(0, 0, 1440, 1440);
        p.circle(2000, 2000, 500, CircleParts::ellipse(0.5));
        p.text(100, 100, "corner");
    }
    EXPECT_EQ(p.pagesBegun(), 3);
    p.endDoc();
    std::string pdf = readFile(dir / "three.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(pdfPageCount(pdf), 3);
    auto [w, h] = firstMediaBox(pdf);
    EXPECT_GT(w, h);
}

TEST(QtPrinter, ReadsBackTheFontAndFailsOnAFileItCannotWrite) {
    ensureApp();
    QtPrinter p;
    p.setFontName("dejavu serif");
    p.setFontSize(9);
    EXPECT_EQ(p.fontName(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(p.fontSize(), 9);
    EXPECT_GT(p.lineHeight(), 0);
    EXPECT_GT(p.textWidth("abc"), 0);
    EXPECT_THROW(p.setFontSize(-1), PrinterError);

    p.setPdfFile("/nonexistent-folder-for-tarven/x.pdf");
    EXPECT_THROW(p.printLine("text"), PrinterError);
}

TEST(QtPrinter, APdfFileNameIsAFileSystemPath) {
    // The name is used as the file system has it (UTF-8 here), as every other
    // path of the program is: a name with an accent is written under that name.
    ensureApp();
    tarven::testing::TempDir scratch;
    const std::string name = scratch.file("caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9.pdf");
    QtPrinter p;
    p.setPdfFile(name);
    p.printLine("one line");
    p.endDoc();
    EXPECT_TRUE(fs::exists(fs::path(name)));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);

    // An abandoned one is removed under the same name.
    p.printLine("half");
    p.killDoc();
    EXPECT_FALSE(fs::exists(fs::path(name)));
}

TEST(QtPrinter, AnAbandonedPdfIsRemoved) {
    ensureApp();
    tarven::testing::TempDir scratch;
    const fs::path dir = scratch.path();
    QtPrinter p;
    p.setPdfFile((dir / "half.pdf").string());
    p.printLine("half a printout");
    p.killDoc();
    EXPECT_FALSE(fs::exists(dir / "half.pdf"));
}

TEST(QtPlatform, DefaultExtensionsLoseTheirPatternAndPoint) {
    for (const char* e : {"*.prn", ".prn", "prn"}) EXPECT_EQ(qtDefaultSuffix(e).toStdString(), "prn") << e;
    EXPECT_EQ(qtDefaultSuffix("").toStdString(), "");
}

// Under every font setup of the tests (tests/support/fonts): a family the
// machine lacks prints in DejaVu Sans Mono, whatever fontconfig would put in
// its place ("Tall Mono" in the setup courier-substitute).
TEST(QtPrinter, AFamilyTheMachineLacksPrintsInDejaVuSansMono) {
    ensureApp();
    const bool courier = tarven::testing::fontSetup() == "tall-courier";
    QtPrinter p;
    p.setFontName("Courier New");
    EXPECT_EQ(p.fontName(), courier ? "Courier New" : "DejaVu Sans Mono");
    EXPECT_EQ(p.familyFor("Ariel"), "DejaVu Sans Mono");
    EXPECT_EQ(p.familyFor("DEJAVU SANS"), "DejaVu Sans");
    // Scalable families offer the usual steps.
    const std::vector<double> sizes = p.fontSizes();
    ASSERT_FALSE(sizes.empty());
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 8.0), sizes.end());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 11.0), sizes.end());
}

// The measures of the fonts the setups hold, from their tables: DejaVu Sans
// Mono ascends 1901 and descends 483 of 2048 units with no gap between lines
// (1.1640625 em); the tall "Courier New" (DejaVu Math TeX Gyre) 792 and 208
// of 1000 with a gap of 200 (characters 1 em, lines 1.2 em). At 12 points
// (240 twips) and 1200 dots an inch (1.2 twips a dot; the font measures are
// whole dots) that is 279.4 twips, or 240 and 288.
TEST(QtPrinter, MeasuresLinesAndCharactersInTheFontItPrintsIn) {
    ensureApp();
    const bool courier = tarven::testing::fontSetup() == "tall-courier";
    tarven::testing::TempDir scratch;
    QtPrinter p;
    p.setPdfFile(scratch.file("m.pdf"));
    p.setFontName("Courier New");
    p.setFontSize(12);
    EXPECT_NEAR(p.lineHeight(), courier ? 288 : 279.375, 2.5);
    EXPECT_NEAR(p.textHeight(), courier ? 240 : 279.375, 2.5);
    p.setLineSpacing(250);
    EXPECT_EQ(p.lineHeight(), 250);
    p.setFontSize(12); // a new size brings back the font's own spacing
    EXPECT_NEAR(p.lineHeight(), courier ? 288 : 279.375, 2.5);

    // Before the document and while it is under way the page measures alike.
    const double before = p.pageHeight();
    p.printLine("one");
    EXPECT_DOUBLE_EQ(p.pageHeight(), before);
    p.endDoc();
}
