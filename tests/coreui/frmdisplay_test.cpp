#include "support/pdf.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "core/ui/frmdisplay.h"

#include "core/numtext.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tarven;
using namespace tarven::platform;
using tarven::ui::FrmDisplay;
namespace fs = std::filesystem;
using tarven::testing::pdfPageCount;
using tarven::testing::readFile;

namespace {

void ensureApp() { tarven::testing::testApplication(); }

fs::path expected(const std::string& name) { return fs::path(TARVEN_TEST_SOURCE_DIR) / "expected" / name; }

// The expected file's content. With TARVEN_WRITE_EXPECTED set in the
// environment, the actual content is written as the new expected file (to be
// reviewed before it is kept).
std::string expectedFile(const std::string& name, const std::string& actual) {
    if (std::getenv("TARVEN_WRITE_EXPECTED")) {
        std::ofstream out(expected(name), std::ios::binary);
        out << actual;
    }
    return readFile(expected(name));
}

// Pixels of the widget as drawn that are clearly red.
int redPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 60 && c.blue() < 60) ++red;
        }
    return red;
}

// A loading summary of three screen-page lengths: two heading lines (a title
// and a column heading made by printcols), 130 body rows with one marker
// after row 40 and a column-position line, a compound that only row 100
// names ("Trichloroethylene", on page 4) and "Benzene" in rows 5 and 60.
Report sampleReport() {
    Report r;
    r.reportcount = 0;
    r.printline(std::string_view("Loading summary for Plant A"));
    r.printcols(2, "Unit", 20, "Compound", 42, "Load Mg/yr");
    r.pagetable() = "2";
    const char* compounds[] = {"Toluene", "Xylene", "Phenol", "Acetone"};
    for (int i = 1; i <= 130; ++i) {
        std::string compound = compounds[i % 4];
        if (i == 5 || i == 60) compound = "Benzene";
        if (i == 100) compound = "Trichloroethylene";
        r.printcols(2, "Unit " + std::to_string(i), 20, compound, 42, fmtnum(i * 0.37));
        if (i == 40) r.printline(std::string_view("@NEW PAGE"));
        if (i == 41) r.printline(std::string_view("!TABS: 2 20 42"));
    }
    r.printline(std::string_view("#"));
    return r;
}

class ReportWindow : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }
    void TearDown() override { delete window.data(); }

    FrmDisplay* open(Printer* p = nullptr) {
        FrmDisplay::Context ctx{report,
                                platform,
                                p ? *p : printer,
                                settings,
                                [this]() -> double& { return helpContext; },
                                [] { return std::string("/data/"); },
                                [] { return std::string("/work/"); }};
        return FrmDisplay::showReport(window, ctx);
    }
    template <class T>
    T* child(const char* name) {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    std::string caption() { return child<QLabel>("Label1")->text().toStdString(); }
    void search(const char* text) { child<QLineEdit>("Text2")->setText(QString::fromLatin1(text)); }
    // Whether a drawn line of the page holds a marked run with this text.
    bool marked(const std::string& text) {
        for (const auto& line : window->drawnLines())
            for (const auto& run : line)
                if (run.marked && run.text == text) return true;
        return false;
    }

    HeadlessPlatform hp;
    Platform platform{hp.platform()};
    RecordingPrinter printer;
    ReportPrintSettings settings;
    double helpContext = 0;
    Report report = sampleReport();
    QPointer<FrmDisplay> window;
};

} // namespace

TEST_F(ReportWindow, OpensOnPageOneWithItsControls) {
    open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle().toStdString(), "Display");
    // 40 rows and the marker close pages of 28 and 13 lines; the other 90
    // rows and the column-position line make pages of 28, 28, 28 and 7.
    ASSERT_EQ(report.pagetable(), "2\x4C\x3D\x4C\x4C\x4C\x37");
    EXPECT_EQ(window->currentpage(), 1);
    EXPECT_EQ(caption(), "page 1 of 6 pages.");
    const auto& lines = window->drawnLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0][0].text, "  Loading summary for Plant A");
    EXPECT_EQ(lines[1][0].text, "  " + cleantabs(report.line(2)));
    EXPECT_EQ(lines[2][0].text.substr(0, 9), "   Unit 1");

    struct Texts { const char* name; const char* text; };
    for (auto [name, text] : {Texts{"Command1", "Exit"}, Texts{"Command2", "Page UP"}, Texts{"Command3", "Page DOWN"},
                              Texts{"Command4", "Print "}, Texts{"Command5", "File"}, Texts{"Command6", "SS TSV"},
                              Texts{"Command7", "<"}, Texts{"Command8", ">"}, Texts{"Command9", "Help"}})
        EXPECT_EQ(child<QPushButton>(name)->text().toStdString(), text);
    EXPECT_EQ(child<QLineEdit>("Text1")->text().toStdString(), "Title");
    EXPECT_EQ(child<QLineEdit>("Text2")->text().toStdString(), "Text here");
    EXPECT_EQ(child<QLabel>("Label2")->text().toStdString(), "  Search text");
    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(child<QRadioButton>("Option1")->text().toStdString(), "Portrait");
    EXPECT_EQ(child<QRadioButton>("Option2")->text().toStdString(), "Landscape");
    EXPECT_EQ(child<QGroupBox>("Frame1")->title().toStdString(), "Printer orientation");
    auto entries = [this](const char* name) {
        std::vector<std::string> v;
        auto* list = child<QListWidget>(name);
        for (int i = 0; i < list->count(); ++i) v.push_back(list->item(i)->text().toStdString());
        return v;
    };
    EXPECT_EQ(entries("List2"), (std::vector<std::string>{"Ariel", "Courier New", "Times New Roman"}));
    EXPECT_EQ(entries("List1"), (std::vector<std::string>{"8", "9", "10", "12", "14"}));

    // The tool tips, character for character (trailing blanks included).
    for (auto [name, tip] :
         {Texts{"Command3", "To scan a very long list, click this button and then hold the enter key down."},
          Texts{"Command4", "Print to a printer directly.  "},
          Texts{"Command5", "Print to a file that can be imported to a word processing program or a spreadsheet."},
          Texts{"Command6", "Create a tab separated value file (for supported lists)"},
          Texts{"Command9", "Use this button for help understanding this report."},
          Texts{"Command7", "locate previous text match"}, Texts{"Command8", "Locate next text match."}})
        EXPECT_EQ(child<QPushButton>(name)->toolTip().toStdString(), tip) << name;
    EXPECT_EQ(child<QLineEdit>("Text2")->toolTip().toStdString(),
              "Enter the text here that you wish to find in this report. Scan up and down with the buttons on the "
              "right.");
}

TEST_F(ReportWindow, PagesWithTheButtonsAndThePageKeys) {
    open();
    click("Command2"); // Page UP on page 1 redraws page 1
    EXPECT_EQ(window->currentpage(), 1);
    click("Command3");
    click("Command3");
    EXPECT_EQ(window->currentpage(), 3);
    EXPECT_EQ(caption(), "page 3 of 6 pages.");
    // The page holds its own body lines under the same headings.
    long first = 0, last = 0;
    report.pagelines(3, first, last);
    EXPECT_EQ(window->drawnLines()[2][0].text, "  " + cleantabs(report.line(first)));

    // The keys act wherever the focus is, but not with Shift, Ctrl or Alt.
    QLineEdit* title = child<QLineEdit>("Text1");
    QTest::keyClick(title, Qt::Key_PageDown);
    EXPECT_EQ(window->currentpage(), 4);
    QTest::keyClick(window, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->currentpage(), 4);
    QTest::keyClick(window, Qt::Key_PageDown);
    QTest::keyClick(window, Qt::Key_PageDown);
    QTest::keyClick(window, Qt::Key_PageDown); // on the last page: stays
    EXPECT_EQ(window->currentpage(), 6);
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(window->currentpage(), 5);

    // Enter on Page DOWN presses it, once for every key press that holding
    // the key repeats: how a long report is scanned.
    QPushButton* down = child<QPushButton>("Command3");
    QTest::keyClick(window, Qt::Key_PageUp);
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(window->currentpage(), 3);
    QTest::keyClick(down, Qt::Key_Return);
    QTest::keyClick(down, Qt::Key_Enter);
    EXPECT_EQ(window->currentpage(), 5);
}

TEST_F(ReportWindow, FindsAWordOnALaterPageAndBack) {
    open();
    search("trichloroethylene"); // forward ignores the case
    click("Command8");
    EXPECT_EQ(window->currentpage(), 5);
    EXPECT_TRUE(marked("Trichloroethylene"));
    EXPECT_EQ(caption(), "page 5 of 6 pages.");

    search("Benzene"); // backward matches the case: row 60 on page 3
    click("Command7");
    EXPECT_EQ(window->currentpage(), 3);
    EXPECT_TRUE(marked("Benzene"));
    click("Command7"); // then row 5 on page 1
    EXPECT_EQ(window->currentpage(), 1);
    click("Command8");
    EXPECT_EQ(window->currentpage(), 3);

    search("BENZENE"); // backward finds no such case: page 1
    click("Command7");
    EXPECT_EQ(window->currentpage(), 1);
    EXPECT_TRUE(marked("Benzene")); // the marking on the page ignores the case

    search("no such text"); // forward finds nothing: the last page
    click("Command8");
    EXPECT_EQ(window->currentpage(), 6);

    // An empty search changes nothing and the window goes on.
    search("");
    click("Command7");
    click("Command8");
    EXPECT_EQ(window->currentpage(), 6);
    click("Command2");
    EXPECT_EQ(window->currentpage(), 5);
}

TEST_F(ReportWindow, MarkedTextIsDrawnInBoldRed) {
    open();
    search("Benzene");
    click("Command2");
    ASSERT_TRUE(marked("Benzene"));
    QWidget* page = child<QWidget>("Page");
    EXPECT_GT(redPixels(page), 0);
    search("zzz");
    click("Command2");
    EXPECT_EQ(redPixels(page), 0);
}

TEST_F(ReportWindow, WritesTheTextAndTabSeparatedFilesAsExpected) {
    tarven::testing::TempDir scratch;
    const fs::path dir = scratch.path();
    hp.files.answers = {(dir / "report.prn").string(), (dir / "set report.prn").string(), std::nullopt};
    open();
    click("Command5");
    click("Command6");
    click("Command5"); // cancelled: nothing written
    const std::string text = readFile(dir / "report.prn");
    const std::string tsv = readFile(dir / "set report.prn");
    EXPECT_EQ(text, expectedFile("report.prn", text));
    EXPECT_EQ(tsv, expectedFile("set report.prn", tsv));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    ASSERT_EQ(hp.files.asked.size(), 3u);
    EXPECT_EQ(hp.files.asked[0].initialFolder, "/work/");
    EXPECT_EQ(hp.files.asked[1].title, "Save this report as a TSV print file");
    EXPECT_TRUE(hp.messages.shown.empty());
}

TEST_F(ReportWindow, PrintsSheetsAsExpectedInTheChosenFont) {
    open();
    // As the window opens: portrait, no title, the report font of start-up.
    click("Command4");
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_EQ(printer.documents[0].pages.size(), 3u) << "one page per sheet";
    for (const auto& page : printer.documents[0].pages) {
        EXPECT_EQ(page.orientation, Orientation::Portrait);
        EXPECT_NE(page.drawing[0].find("in Courier New 12:"), std::string::npos);
    }
    EXPECT_EQ(printer.documents[0].pages[0].lines[1], " ");
    printer.documents.clear();

    child<QListWidget>("List2")->setCurrentRow(2); // Times New Roman
    child<QListWidget>("List1")->setCurrentRow(2); // 10
    EXPECT_EQ(settings.reportfont, "Times New Roman");
    EXPECT_EQ(settings.reportfontsize, 10);
    child<QLineEdit>("Text1")->setText("Plant A");
    child<QRadioButton>("Option2")->setChecked(true);
    click("Command4");
    ASSERT_EQ(printer.documents.size(), 1u);
    const auto& doc = printer.documents[0];
    EXPECT_TRUE(doc.ended);
    std::string sheets;
    for (const auto& page : doc.pages) {
        EXPECT_LE(page.lines.size(), 56u);
        EXPECT_EQ(page.orientation, Orientation::Landscape);
        EXPECT_NE(page.drawing[0].find("in Times New Roman 10:"), std::string::npos);
        sheets += "==== sheet ====\n";
        for (const auto& l : page.lines) sheets += l + "\n";
    }
    EXPECT_EQ(sheets, expectedFile("sheets.txt", sheets));

    // The printer gives its nearest size; the setting takes what it gives.
    printer.availableSizes = {8, 10, 12};
    child<QListWidget>("List1")->setCurrentRow(4); // 14
    EXPECT_EQ(settings.reportfontsize, 12);
}

// The family "Courier New" is printed in under the font setup of the run
// (tests/support/fonts): itself where it is installed, else DejaVu Sans Mono,
// never fontconfig's substitute.
std::string courierPrintedIn() {
    return tarven::testing::fontSetup() == "tall-courier" ? "Courier New" : "DejaVu Sans Mono";
}

// Run in every font setup: where "Courier New" is missing, where it is
// installed but its lines stand 1.2 em apart (56 of them at 12 points do not
// fit a page), and where fontconfig answers it with such a tall substitute.
TEST_F(ReportWindow, PrintingToAPdfFileGivesOnePagePerSheet) {
    tarven::testing::TempDir scratch;
    const fs::path dir = scratch.path();
    long h = 0;
    const auto sheets = layoutSheets(report, "Title", h);
    ASSERT_EQ(sheets.size(), 3u);
    ASSERT_EQ(sheets[1].size(), 56u);
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const fs::path file = dir / (landscape ? "landscape.pdf" : "portrait.pdf");
        QtPrinter pdf;
        pdf.setPdfFile(file.string());
        if (tarven::testing::fontSetup() == "tall-courier") {
            // The setup is what it claims: without closing up, a sheet overflows.
            pdf.setOrientation(landscape ? Orientation::Landscape : Orientation::Portrait);
            pdf.setFontName("Courier New");
            pdf.setFontSize(12);
            EXPECT_GT(pdf.lineHeight() * 56, pdf.pageHeight());
            EXPECT_NEAR(pdf.lineHeight() / pdf.textHeight(), 1.2, 0.02);
        }
        open(&pdf);
        child<QRadioButton>(landscape ? "Option2" : "Option1")->setChecked(true);
        click("Command4");
        EXPECT_TRUE(hp.messages.shown.empty());
        EXPECT_EQ(pdfPageCount(readFile(file)), 3);
        EXPECT_EQ(pdf.fontName(), courierPrintedIn());
        // The printer holds the report font again.
        EXPECT_EQ(pdf.fontSize(), 12);
        delete window.data();
    }
}

TEST_F(ReportWindow, SaysWhichFontsItShowsAndPrintsIn) {
    QtPrinter qt;
    open(&qt);
    const std::string family = courierPrintedIn();
    const std::string missing = family == "Courier New" ? "" : " Courier New is not installed.";
    EXPECT_EQ(window->findChild<QWidget*>("Page")->font().family().toStdString(), family);
    EXPECT_EQ(child<QLabel>("FontNote")->text().toStdString(),
              "Shown in " + family + " 9, printed in " + family + " 12." + missing);

    // A family the machine lacks: the report font becomes the one it prints in.
    child<QListWidget>("List2")->setCurrentRow(2); // Times New Roman
    child<QListWidget>("List1")->setCurrentRow(2); // 10
    EXPECT_EQ(settings.reportfont, "DejaVu Sans Mono");
    EXPECT_EQ(settings.reportfontsize, 10);
    EXPECT_EQ(child<QLabel>("FontNote")->text().toStdString(),
              "Shown in " + family + " 9, printed in DejaVu Sans Mono 10." +
                  (missing.empty() ? " Times New Roman is not installed."
                                   : " Courier New and Times New Roman are not installed."));
    EXPECT_TRUE(hp.messages.shown.empty());
}

TEST_F(ReportWindow, APrinterFailureShowsPrinterError) {
    printer.failAt = 20;
    open();
    click("Command4");
    ASSERT_EQ(hp.messages.shown.size(), 1u);
    EXPECT_EQ(hp.messages.shown[0].text, "printer error");
    EXPECT_TRUE(printer.documents[0].killed);

    // A PDF that cannot be written is a printer error too.
    QtPrinter pdf;
    pdf.setPdfFile("/nonexistent-folder-for-tarven/report.pdf");
    delete window.data();
    open(&pdf);
    click("Command4");
    ASSERT_EQ(hp.messages.shown.size(), 2u);
    EXPECT_EQ(hp.messages.shown[1].text, "printer error");
}

TEST_F(ReportWindow, HelpOpensTheReportsTopicOr315) {
    open();
    click("Command9");
    helpContext = 402;
    click("Command9");
    ASSERT_EQ(hp.help.requests.size(), 2u);
    EXPECT_EQ(hp.help.requests[0].helpFile, "/data/TARVEN.hlp");
    EXPECT_EQ(hp.help.requests[0].context, 315);
    EXPECT_EQ(hp.help.requests[1].context, 402);
    EXPECT_FALSE(hp.help.requests[1].finder);
}

TEST_F(ReportWindow, ExitEmptiesTheBufferAndANewReportStartsOnPageOne) {
    helpContext = 402;
    open();
    click("Command3");
    click("Command3");
    click("Command1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(helpContext, 0);
    EXPECT_TRUE(report.pagetable().empty());
    EXPECT_TRUE(report.line(3).empty());

    report = Report();
    report.reportcount = 0;
    report.printline(std::string_view("New report"));
    report.pagetable() = "1";
    for (int i = 0; i < 40; ++i) report.printline(std::string_view("row"));
    report.printline(std::string_view("#"));
    open();
    EXPECT_EQ(window->currentpage(), 1);
    EXPECT_EQ(caption(), "page 1 of 2 pages.");
}

TEST_F(ReportWindow, ClosingOtherwiseKeepsTheReportAndShowingAgainShowsTheNewReport) {
    helpContext = 316;
    open();
    click("Command3");
    click("Command3");
    click("Command3");
    FrmDisplay* first = window;

    // A newer, shorter report while the window is open: the same window
    // shows it at once, from its first page.
    report.reportcount = 0;
    report.printline(std::string_view("Short report"));
    report.pagetable() = "1";
    for (int i = 0; i < 35; ++i) report.printline(std::string_view("short row"));
    report.printline(std::string_view("#"));
    EXPECT_EQ(open(), first);
    EXPECT_EQ(window->currentpage(), 1);
    EXPECT_EQ(caption(), "page 1 of 2 pages.");
    EXPECT_EQ(window->drawnLines()[0][0].text, "  Short report");
    EXPECT_EQ(window->drawnLines()[1][0].text, "  short row");
    click("Command3");
    EXPECT_EQ(window->currentpage(), 2);
    EXPECT_EQ(caption(), "page 2 of 2 pages.");

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(helpContext, 0);
    EXPECT_EQ(report.line(1), "Short report");
}

TEST_F(ReportWindow, AReportWithoutAClosedPageShowsItsHeadingsOnly) {
    report = Report();
    report.reportcount = 0;
    report.printline(std::string_view("Heading only"));
    report.pagetable() = "1";
    report.printline(std::string_view("never closed"));
    open();
    EXPECT_EQ(caption(), "page 1 of  pages.");
    ASSERT_EQ(window->drawnLines().size(), 1u);
    click("Command3");
    EXPECT_EQ(window->currentpage(), 1);
    search("never");
    click("Command8");
    click("Command7");
    EXPECT_EQ(window->currentpage(), 1);
}
