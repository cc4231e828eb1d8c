// Printing the flowsheet on the recording printer and to a PDF file, and
// saving each sheet as a picture: which sheets, the pages and their rows,
// the scale, what a failing printer leaves, and the display put back.
#include "core/numtext.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"
#include "sheet/printing.h"
#include "readoutwindow.h"
#include "support/imagecanvas.h"
#include "support/pdf.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace tarven::sheet {
namespace {

using platform::DrawCall;

using NoWindow = testing::FixedWindow;

class PrintingTest : public ::testing::Test {
protected:
    PrintingTest() {
        for (int t = 1; t <= 56; ++t)
            if (t != 50) session->window.unittypes.push_back("type " + std::to_string(t) + "   ");
        session->project.sysdesc.maintitle = "Refinery wastewater";
        for (int s = 1; s <= 7; ++s)
            session->project.sysdesc.sheettitle[static_cast<std::size_t>(s)] = "sheet title " + std::to_string(s);
        headless.clock.fixed = platform::DateTime{2026, 3, 4, 9, 5, 7};
        drawing.printer = &headless.printer;
    }
    // Units numbered on from the last, on sheet s.
    void add(int count, int s, int type = 5) {
        for (int k = 0; k < count; ++k) {
            const int n = ++session->project.unitcount;
            unitrec& u = session->project.units[static_cast<std::size_t>(n)];
            u.type = static_cast<std::uint8_t>(type);
            u.sheet = static_cast<std::int16_t>(s);
            u.name = "unit " + std::to_string(n) + "  ";
            u.xstart = static_cast<std::int16_t>(200 + 150 * (n % 40)), u.ystart = 1500;
            u.xend = static_cast<std::int16_t>(u.xstart + 100), u.yend = 1500;
            u.endunit = static_cast<std::int16_t>(n);
            u.wflow = 1.5f * static_cast<float>(n);
        }
    }
    const platform::RecordedDocument& document() const { return headless.printer.documents.back(); }
    static std::string filebytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The dark pixels of a PDF file's first page, drawn by poppler's
    // pdftoppm at 60 dpi and kept for review as `name`.png in the build
    // folder; nullopt where pdftoppm is not installed.
    static std::optional<int> firstpageink(const std::string& pdf, const std::string& name) {
        if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) return std::nullopt;
        const std::string png = std::string(TARVEN_BINARY_DIR) + "/" + name;
        const std::string cmd = "pdftoppm -r 60 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + png + "'";
        if (std::system(cmd.c_str()) != 0) {
            ADD_FAILURE() << cmd;
            return 0;
        }
        const QImage page(QString::fromStdString(png + ".png"));
        EXPECT_FALSE(page.isNull()) << png;
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 128;
        return ink;
    }
    // The texts written on a page at their positions.
    static std::vector<DrawCall> texts(const platform::RecordedPage& p) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : p.calls)
            if (c.kind == DrawCall::Text) out.push_back(c);
        return out;
    }
    // The unit-number texts of the table rows on a page (written at x = 0
    // below the column head).
    static std::vector<std::string> rows(const platform::RecordedPage& p) {
        std::vector<std::string> out;
        double head = -1;
        for (const DrawCall& c : texts(p)) {
            if (c.text == "No.") head = c.args[1];
            else if (head >= 0 && c.args[0] == 0 && c.args[1] > head) out.push_back(c.text);
        }
        return out;
    }
    static const DrawCall* find(const platform::RecordedPage& p, const std::string& text) {
        for (const DrawCall& c : p.calls)
            if (c.kind == DrawCall::Text && c.text == text) return &c;
        return nullptr;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    SheetDrawing drawing{*session, canvas};
    NoWindow window;
    Sheet sheet{*session, drawing, window};
};

TEST_F(PrintingTest, OnlySheetsWithUnitsArePrintedEachFromANewPage) {
    add(2, 2);
    add(3, 5);
    session->window.currentsheet = 3;
    ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
    ASSERT_EQ(headless.printer.documents.size(), 1u);
    const platform::RecordedDocument& d = document();
    EXPECT_TRUE(d.ended);
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_NE(find(d.pages[0], "sheet title 2" + std::string(27, ' ')), nullptr);
    EXPECT_NE(find(d.pages[1], "sheet title 5" + std::string(27, ' ')), nullptr);
    EXPECT_EQ(rows(d.pages[0]), (std::vector<std::string>{" 1", " 2"}));
    EXPECT_EQ(rows(d.pages[1]), (std::vector<std::string>{" 3", " 4", " 5"}));
    // Monochrome, and the scale that makes canvas twips page units.
    EXPECT_TRUE(d.monochrome);
    ASSERT_TRUE(d.scale);
    const double W = 8775;
    EXPECT_DOUBLE_EQ(d.scale->width, 1.2 * W);
    EXPECT_DOUBLE_EQ(d.scale->height, W * 11 / 8.5);
    EXPECT_DOUBLE_EQ(d.scale->left, -0.1 * W);
    EXPECT_DOUBLE_EQ(d.scale->top, -0.05 * W);
    EXPECT_EQ(d.scale->width, 10530);
    // Afterwards the printer is back to twips; the sheet shown before is
    // drawn again.
    EXPECT_FALSE(headless.printer.userScale());
    EXPECT_EQ(session->window.currentsheet, 3);
}

TEST_F(PrintingTest, ThePageHeadAndTheRows) {
    add(25, 1);
    session->project.units[3].type = 51;
    ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
    const platform::RecordedDocument& d = document();
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(rows(d.pages[0]).size(), 20u);
    EXPECT_EQ(rows(d.pages[1]), (std::vector<std::string>{" 21", " 22", " 23", " 24", " 25"}));
    for (const platform::RecordedPage& p : d.pages) {
        // The head again on every page: titles, column head and the drawing.
        const DrawCall* title = find(p, "Refinery wastewater" + std::string(21, ' ') + "  09:05:07  03-04-2026");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->args, (std::vector<double>{0, 0}));
        EXPECT_NE(find(p, "No."), nullptr);
        EXPECT_NE(find(p, "Name            Type"), nullptr);
        EXPECT_NE(find(p, "flow (l/s)"), nullptr);
        int lines = 0;
        for (const DrawCall& c : p.calls) lines += c.kind == DrawCall::Line;
        EXPECT_GT(lines, 0);
    }
    // In the scale's units: h is the height of "TEST" there, the rows 1.2 h
    // apart, the columns 6 and 60 of the rows and 8 and 58 of the head.
    const double W = 8775;
    const double unitY = 10.0 * 1440 / (W * 11 / 8.5);
    const double unitX = 7.5 * 1440 / (1.2 * W);
    const double h = 12 * 1.2 * 20 / unitY; // the recording printer's 12-point line
    const double col = 12 * 0.6 * 20 / unitX;
    const platform::RecordedPage& p = d.pages[0];
    EXPECT_NEAR(find(p, "sheet title 1" + std::string(27, ' '))->args[1], h, 1e-9);
    const DrawCall* head = find(p, "No.");
    EXPECT_NEAR(head->args[1], 0.55 * 1.2 * W, 1e-9);
    EXPECT_NEAR(find(p, "Name            Type")->args[0], 7 * col, 1e-9);
    EXPECT_NEAR(find(p, "flow (l/s)")->args[0], 57 * col, 1e-9);
    const DrawCall* first = find(p, " 1");
    const DrawCall* second = find(p, " 2");
    EXPECT_NEAR(first->args[1], head->args[1] + 1.2 * h, 1e-9);
    EXPECT_NEAR(second->args[1] - first->args[1], 1.2 * h, 1e-9);
    const DrawCall* name = find(p, "unit 1  type 5   ");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->args[0], 5 * col, 1e-9);
    EXPECT_EQ(name->args[1], first->args[1]);
    const DrawCall* flow = find(p, formatmask(1.5, "###.###"));
    ASSERT_NE(flow, nullptr);
    EXPECT_NEAR(flow->args[0], 59 * col, 1e-9);
    // A type above 50 takes its name two places lower in the list.
    EXPECT_NE(find(p, "unit 3  type 51   "), nullptr);
}

// The flow column: a unit without flow prints 0, not a bare point; one
// with less than the column's three decimals show prints in exponent form,
// never 0.
TEST_F(PrintingTest, NoFlowPrintsZeroAndAFlowBelowTheColumnsPlacesItsExponentForm) {
    add(4, 1);
    session->project.units[2].wflow = 0;
    session->project.units[3].wflow = 0.0004f;
    session->project.units[4].wflow = 0.25f;
    ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
    const platform::RecordedPage& p = document().pages[0];
    std::map<double, std::string> flows; // by row
    double head = -1;
    for (const DrawCall& c : texts(p)) {
        if (c.text == "flow (l/s)") head = c.args[1];
        else if (head >= 0 && c.args[1] > head && c.args[0] > 0 && c.text.find_first_not_of(" .0123456789E-") == std::string::npos)
            flows[c.args[1]] = c.text;
    }
    std::vector<std::string> column;
    for (const auto& [y, t] : flows) column.push_back(t);
    EXPECT_EQ(column, (std::vector<std::string>{"1.5", "0", "4E-04", ".25"}));
}

TEST_F(PrintingTest, TwentyUnitsFillOnePage) {
    add(20, 4);
    ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
    ASSERT_EQ(document().pages.size(), 1u);
    EXPECT_EQ(rows(document().pages[0]).size(), 20u);
}

TEST_F(PrintingTest, TheDisplayComesBackAsItWas) {
    add(3, 1);
    for (std::int16_t before : {0, 1}) {
        session->window.shownumbers = before;
        ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
        EXPECT_EQ(session->window.shownumbers, before);
        EXPECT_EQ(session->window.toprinter, 0.0f);
    }
    // The numbers were drawn on paper while printing.
    bool number = false;
    for (const DrawCall& c : document().pages[0].calls) number = number || (c.kind == DrawCall::Text && c.text == " 2");
    EXPECT_TRUE(number);
}

TEST_F(PrintingTest, AFailingPrinterIsOneMessageAndAnAbandonedDocument) {
    add(4, 1);
    session->window.shownumbers = 0;
    headless.printer.failAt = 12;
    EXPECT_FALSE(cmdflowsheet(*session, sheet, drawing));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "printer error");
    ASSERT_FALSE(headless.printer.documents.empty());
    EXPECT_TRUE(document().killed);
    EXPECT_FALSE(document().ended);
    EXPECT_EQ(session->window.toprinter, 0.0f);
    EXPECT_EQ(session->window.shownumbers, 0);
    // The redraw afterwards went to the canvas.
    EXPECT_FALSE(canvas.calls.empty());
}

TEST_F(PrintingTest, ToAPdfFileOnePagePerPrintedPage) {
    tarven::testing::testApplication();
    tarven::testing::TempDir dir;
    platform::QtPrinter pdf;
    pdf.setPdfFile(dir.file("flowsheet.pdf"));
    add(25, 1);
    add(3, 6);
    session->project.units[2].wflow = 0; // prints "0"
    drawing.printer = &pdf;
    ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
    EXPECT_EQ(tarven::testing::pdfPageCount(filebytes(dir.file("flowsheet.pdf"))), 3);
    // Where pdftoppm is installed: the first page holds ink.
    if (const std::optional<int> ink = firstpageink(dir.file("flowsheet.pdf"), "flowsheet-page")) {
        EXPECT_GT(*ink, 200);
    }
}

// The livestock types after the unit-type list and the receptor (57 to 62)
// are named by their own type records in the rows (they had no name), on
// the recording printer and in a PDF file.
TEST_F(PrintingTest, LivestockAndReceptorRowsNameTheirType) {
    ASSERT_TRUE(session->databases.params.openReadOnly(TARVEN_BUILD_DATA_DIR));
    add(1, 1, 57);
    add(1, 1, 60);
    add(1, 1, 61);
    add(1, 1, 51);
    ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
    const platform::RecordedPage& p = document().pages[0];
    // The type's name as its record holds it, blanks after it.
    auto named = [&](const std::string& row) {
        for (const DrawCall& c : texts(p))
            if (c.text.starts_with(row) && c.text.find_first_not_of(' ', row.size()) == std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(named("unit 1  receptor"));
    EXPECT_TRUE(named("unit 2  pit storage"));
    EXPECT_TRUE(named("unit 3  field application"));
    EXPECT_NE(find(p, "unit 4  type 51   "), nullptr) << "the list's own types keep the list's name";
    EXPECT_EQ(document().pages.size(), 1u);

    tarven::testing::testApplication();
    tarven::testing::TempDir dir;
    platform::QtPrinter pdf;
    pdf.setPdfFile(dir.file("flowsheet.pdf"));
    drawing.printer = &pdf;
    ASSERT_TRUE(cmdflowsheet(*session, sheet, drawing));
    // The four units' sheet on one page, as on the recording printer.
    EXPECT_EQ(tarven::testing::pdfPageCount(filebytes(dir.file("flowsheet.pdf"))), 1);
    if (const std::optional<int> ink = firstpageink(dir.file("flowsheet.pdf"), "flowsheet-livestock")) {
        EXPECT_GT(*ink, 200);
    }
}

class PicturesTest : public PrintingTest {
protected:
    platform::MessageRequest confirmation() const {
        for (const auto& m : headless.messages.shown)
            if (m.title == "Save Picture") return m;
        return {};
    }
};

TEST_F(PicturesTest, OneFilePerSheetWithUnits) {
    add(2, 1);
    add(1, 3);
    session->window.currentsheet = 2;
    session->window.shownumbers = 1;
    headless.files.answers.push_back("/work/out/plant.bmp");
    headless.messages.answers.push_back(platform::Answer::Ok);
    EXPECT_TRUE(cmdsavegraph(*session, sheet, drawing));
    EXPECT_EQ(canvas.savedBitmaps, (std::vector<std::string>{"/work/out/plant1.bmp", "/work/out/plant3.bmp"}));
    const platform::FileDialogRequest& asked = headless.files.asked.back();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.defaultExtension, "bmp");
    EXPECT_EQ(asked.filter, "Data set files (*.bmp)|*.bmp");
    EXPECT_EQ(asked.initialName, "saveset.bmp");
    EXPECT_EQ(asked.title, "Save graphics as a file");
    const platform::MessageRequest m = confirmation();
    EXPECT_EQ(m.text, "You may save the image of the sheets in the files /work/out/plant.bmp?.bmp if you continue.  "
                      "This graphics file may be edited and/or imported into word processing programs");
    EXPECT_EQ(m.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(m.defaultButton, platform::Answer::Cancel);
    EXPECT_EQ(m.icon, platform::Icon::Question);
    EXPECT_EQ(session->window.currentsheet, 2);
    EXPECT_EQ(session->window.shownumbers, 1);
    EXPECT_EQ(session->window.toprinter, 0.0f);
}

TEST_F(PicturesTest, NamesAnswersAndEmptyProjects) {
    // A name without extension gets one first.
    add(1, 2);
    headless.files.answers.push_back("/tmp/flows");
    headless.messages.answers.push_back(platform::Answer::Ok);
    EXPECT_TRUE(cmdsavegraph(*session, sheet, drawing));
    EXPECT_EQ(canvas.savedBitmaps, std::vector<std::string>{"/tmp/flows2.bmp"});
    // A pattern, and a confirmation answered Cancel: nothing written, nothing said.
    canvas.savedBitmaps.clear();
    headless.messages.shown.clear();
    headless.files.answers.push_back("/tmp/*.bmp");
    EXPECT_FALSE(cmdsavegraph(*session, sheet, drawing));
    EXPECT_TRUE(headless.messages.shown.empty());
    headless.files.answers.push_back("/tmp/flows.bmp");
    headless.messages.answers.push_back(platform::Answer::Cancel);
    EXPECT_FALSE(cmdsavegraph(*session, sheet, drawing));
    EXPECT_TRUE(canvas.savedBitmaps.empty());
    // Cancel in the dialog is reported as the save's failure.
    headless.messages.shown.clear();
    EXPECT_FALSE(cmdsavegraph(*session, sheet, drawing));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "There was an error in saving the files. Cancel was selected.");
    // No units: no file after the confirmation.
    session->project.unitcount = 0;
    headless.files.answers.push_back("/tmp/flows.bmp");
    headless.messages.answers.push_back(platform::Answer::Ok);
    EXPECT_TRUE(cmdsavegraph(*session, sheet, drawing));
    EXPECT_TRUE(canvas.savedBitmaps.empty());
}

TEST_F(PicturesTest, RealBitmapsAndAFileThatCannotBeWritten) {
    tarven::testing::ImageCanvas image;
    image.start(8775, 5895);
    SheetDrawing onImage{*session, image.canvas};
    Sheet imageSheet{*session, onImage, window};
    tarven::testing::TempDir dir;
    add(2, 1);
    add(1, 3);
    add(1, 4);
    // Sheet 3's file cannot be made: a folder stands in its place.
    std::filesystem::create_directories(dir.file("plant3.bmp"));
    headless.files.answers.push_back(dir.file("plant.bmp"));
    headless.messages.answers.push_back(platform::Answer::Ok);
    EXPECT_FALSE(cmdsavegraph(*session, imageSheet, onImage));
    EXPECT_EQ(headless.messages.shown.back().text,
              "There was an error in saving the files. The file " + dir.file("plant3.bmp") + " could not be written.");
    QImageReader reader(QString::fromStdString(dir.file("plant1.bmp")));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage saved = reader.read();
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), image.image.size());
    EXPECT_FALSE(std::filesystem::exists(dir.file("plant4.bmp")));
}

} // namespace
} // namespace tarven::sheet
