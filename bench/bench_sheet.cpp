// The drawing sheet: a full redraw of 400 units with their numbers and flow
// arrows, on the image the main window shows and on the recording canvas;
// the pointer's hit test over the same sheet, the readout of a receptor that
// 399 emitting units reach, closing the gaps of a half-empty unit list,
// printing the sheet; one pointer movement as the canvas passes it on (hit
// test, readout and prompts), and the check every readout of figures makes
// that the results are the project's; "Straighten" on 400 units of one
// type, whose lining-up grows with the cube of the count.
#include "engine/driver.h"
#include "platform/headless.h"
#include "platform/qt/qtcanvas.h"
#include "platform/qt/qtprinter.h"
#include "sheet/commands.h"
#include "sheet/hittest.h"
#include "sheet/mouse.h"
#include "sheet/printing.h"
#include "sheet/readout.h"
#include "sheet/sheet.h"
#include "sheet/unitranges.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace tarven;

// A window that shows nothing.
class NoWindow : public sheet::SheetWindow {
public:
    double textWidth(const std::string& text) const override { return 100.0 * static_cast<double>(text.size()); }
    void setTab(int, const sheet::SheetTab&) override {}
    void removeStartScreen() override {}
    void showEditingControls() override {}
    void showActiveTypeBox(const sheet::ActiveTypeCaptions&) override {}
    void setTitleText(const std::string&) override {}
    void hideTypeList() override {}
};

// 400 units of types 1 to 45 in a grid of 20 x 20 on sheet 1, each running
// to its right-hand neighbour.
void fillSheet(Session& s) {
    for (int n = 1; n <= maxUnits; ++n) {
        unitrec& u = s.project.units[static_cast<std::size_t>(n)];
        const int col = (n - 1) % 20, row = (n - 1) / 20;
        u.type = static_cast<std::uint8_t>(1 + (n - 1) % 45);
        u.sheet = 1;
        u.xstart = static_cast<std::int16_t>(200 + col * 420);
        u.ystart = static_cast<std::int16_t>(400 + row * 270);
        u.xend = static_cast<std::int16_t>(u.xstart + 400);
        u.yend = static_cast<std::int16_t>(u.ystart + 100);
        u.endunit = static_cast<std::int16_t>(n);
        u.waste = static_cast<std::int16_t>(n % 7 == 0 ? 1 + n % 30 : 0);
    }
    s.project.unitcount = maxUnits;
    s.window.shownumbers = 1;
    s.window.showarrows = 1;
    s.window.unittypes.assign(55, "unit type");
}

// `reset` runs untimed before each redraw.
void redraw(benchmark::State& state, platform::Canvas& canvas, const std::function<void()>& reset = {}) {
    platform::HeadlessPlatform headless;
    auto session = std::make_unique<Session>(headless.platform());
    fillSheet(*session);
    sheet::SheetDrawing drawing(*session, canvas);
    NoWindow window;
    sheet::Sheet sheet(*session, drawing, window);
    for (auto _ : state) {
        if (reset) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        sheet.displayupdate();
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}

QGuiApplication& application() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_sheet";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

} // namespace

static void BM_RedrawOnTheImage(benchmark::State& state) {
    application();
    // The unmaximised canvas at 1.75 times the classic 15 twips to a pixel.
    const double k = 1.75 / 15;
    QImage image(static_cast<int>(8775 * k), static_cast<int>(5895 * k), QImage::Format_RGB32);
    platform::QtImageCanvas canvas(&image, k);
    canvas.setExtent(8775, 5895);
    redraw(state, canvas);
}
BENCHMARK(BM_RedrawOnTheImage)->Unit(benchmark::kMillisecond);

static void BM_RedrawOnTheRecordingCanvas(benchmark::State& state) {
    platform::RecordingCanvas canvas;
    // The record would keep growing: each redraw starts from an empty one.
    redraw(state, canvas, [&] { canvas.calls.clear(); });
}
BENCHMARK(BM_RedrawOnTheRecordingCanvas)->Unit(benchmark::kMillisecond);

// One pointer movement over 400 units with all 40 comment slots taken (by
// units whose midpoints the pointer misses): the three passes in full.
static void BM_HitTestOverFourHundredUnits(benchmark::State& state) {
    platform::HeadlessPlatform headless;
    auto session = std::make_unique<Session>(headless.platform());
    fillSheet(*session);
    for (int c = 1; c <= lastCommentSlot; ++c) {
        session->project.commentowners[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(10 * c);
        session->project.unitcomments[static_cast<std::size_t>(c)] = "comment";
    }
    platform::RecordingCanvas canvas;
    double x = 300;
    for (auto _ : state) {
        sheet::HitResult r = sheet::hittest(*session, canvas, x, 3000);
        benchmark::DoNotOptimize(r);
        x = x < 8000 ? x + 37 : 300;
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}
BENCHMARK(BM_HitTestOverFourHundredUnits)->Unit(benchmark::kMicrosecond);

// The sheet's editor over a recording canvas and a window that shows nothing.
struct EditingSheet {
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    sheet::SheetDrawing drawing{*session, canvas};
    NoWindow window;
    sheet::Sheet sheet{*session, drawing, window};
    sheet::HeadlessEditorWindow editorwindow;
    sheet::Editor editor{*session, sheet, drawing, window, editorwindow};
};

// One pointer movement as the canvas passes it to the editor, over 400
// units: the hit test, the readout of the unit under the pointer and the
// prompts of its end points and diversions. The pointer sweeps a row of
// icons and end points; every seventh unit is a water diversion.
static void BM_PointerMovementOverFourHundredUnits(benchmark::State& state) {
    EditingSheet e;
    fillSheet(*e.session);
    for (int n = 7; n <= maxUnits; n += 7) e.session->project.units[static_cast<std::size_t>(n)].type = 47;
    e.session->window.displaymode = 1;
    float x = 200;
    for (auto _ : state) {
        e.editor.move(x, 2000);
        benchmark::DoNotOptimize(e.editorwindow.label);
        x = x < 8000 ? x + 70 : 200;
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}
BENCHMARK(BM_PointerMovementOverFourHundredUnits)->Unit(benchmark::kMicrosecond);

// What every readout of figures asks first over 400 units: whether the
// results are those of the project as it stands (the records compared with
// those the calculation left).
static void BM_ResultsFreshOfFourHundredUnits(benchmark::State& state) {
    EditingSheet e;
    fillSheet(*e.session);
    markresultsfresh(e.session->project, e.session->calc);
    for (auto _ : state) benchmark::DoNotOptimize(resultsfresh(e.session->project, e.session->calc));
    state.SetItemsProcessed(state.iterations() * maxUnits);
}
BENCHMARK(BM_ResultsFreshOfFourHundredUnits)->Unit(benchmark::kMicrosecond);

// "Straighten" on 400 units of one type in a grid whose icons stand 60
// twips off their columns and rows: every pair is compared, and each match
// looks through every unit for the points on the moved icon. The sheet is
// laid anew (untimed) before each run.
static void BM_StraightenFourHundredUnitsOfOneType(benchmark::State& state) {
    EditingSheet e;
    sheet::UnitCommands commands(*e.session, e.sheet, e.editor, e.editorwindow);
    for (auto _ : state) {
        state.PauseTiming();
        fillSheet(*e.session);
        for (int n = 1; n <= maxUnits; ++n) {
            unitrec& u = e.session->project.units[static_cast<std::size_t>(n)];
            u.type = 12;
            u.xstart = static_cast<std::int16_t>(u.xstart + (n % 2) * 60);
            u.ystart = static_cast<std::int16_t>(u.ystart + (n % 3) * 30);
        }
        state.ResumeTiming();
        commands.straighten();
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}
BENCHMARK(BM_StraightenFourHundredUnitsOfOneType)->Unit(benchmark::kMillisecond);

// The receptor readout on every pointer event over a receptor: the copy of
// the calculation state and the sum over 399 emitting units (each a source
// of 10 x 10 squares), with a dispersion table of one record.
static void BM_ReceptorReadoutOfFourHundredUnits(benchmark::State& state) {
    platform::HeadlessPlatform headless;
    auto session = std::make_unique<Session>(headless.platform());
    fillSheet(*session);
    DispersionTable& t = session->databases.dispersion;
    t.loaded = true;
    t.records = 1;
    for (std::size_t k = 1; k <= 6; ++k) {
        t.c[k] = 20;
        t.a[k][1] = 60;
        t.b[k][1] = 0.9;
    }
    for (std::size_t n = 1; n < maxUnits; ++n) {
        session->calc.unitresults[n].e = 0.01f;
        session->calc.unitresults[n].area = 100;
    }
    unitrec& receptor = session->project.units[maxUnits];
    receptor.type = sheet::receptorType;
    receptor.leng = 300;
    receptor.cmr = 135;
    receptor.cmarea = 1.5f;
    session->calc.curcompound.mw = 78;
    for (auto _ : state) {
        sheet::ReadoutLines l = sheet::receptorlines(*session, maxUnits);
        benchmark::DoNotOptimize(l);
    }
    state.SetItemsProcessed(state.iterations() * (maxUnits - 1));
}
BENCHMARK(BM_ReceptorReadoutOfFourHundredUnits)->Unit(benchmark::kMillisecond);

// "compress line set" over 400 records of which every second one is free:
// 200 units move down, every link follows, then the results are cleared, the
// links rebuilt and the water routed.
static void BM_CompressLineSetOfFourHundredRecords(benchmark::State& state) {
    platform::HeadlessPlatform headless;
    auto session = std::make_unique<Session>(headless.platform());
    for (auto _ : state) {
        state.PauseTiming();
        fillSheet(*session);
        for (int n = 2; n <= maxUnits; n += 2) session->project.clearUnit(n);
        session->project.unitcount = maxUnits;
        state.ResumeTiming();
        Engine e = session->engine();
        sheet::compresslineset(e);
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}
BENCHMARK(BM_CompressLineSetOfFourHundredRecords)->Unit(benchmark::kMillisecond);

// "print flowsheets" of one sheet of 400 units: 20 pages, each redrawing the
// whole sheet above its 20 rows, to the recording printer and to a PDF file.
static void printFlowsheet(benchmark::State& state, platform::Printer& printer, const std::function<void()>& reset) {
    platform::HeadlessPlatform headless;
    auto session = std::make_unique<Session>(headless.platform());
    fillSheet(*session);
    platform::RecordingCanvas canvas;
    sheet::SheetDrawing drawing(*session, canvas);
    drawing.printer = &printer;
    NoWindow window;
    sheet::Sheet sheet(*session, drawing, window);
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        canvas.calls.clear();
        state.ResumeTiming();
        sheet::cmdflowsheet(*session, sheet, drawing);
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}

static void BM_PrintFlowsheetToTheRecordingPrinter(benchmark::State& state) {
    platform::RecordingPrinter printer;
    printFlowsheet(state, printer, [&] { printer.documents.clear(); });
}
BENCHMARK(BM_PrintFlowsheetToTheRecordingPrinter)->Unit(benchmark::kMillisecond);

static void BM_PrintFlowsheetToAPdfFile(benchmark::State& state) {
    application();
    platform::QtPrinter printer;
    const std::string file = std::filesystem::temp_directory_path() / "bench-flowsheet.pdf";
    printer.setPdfFile(file);
    printFlowsheet(state, printer, [] {});
    std::filesystem::remove(file);
}
BENCHMARK(BM_PrintFlowsheetToAPdfFile)->Unit(benchmark::kMillisecond);
