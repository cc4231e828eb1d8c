// A network the routing cannot carry: a chain of end units that returns to
// itself, or a unit that ends (or a diversion that starts) at a number that
// holds no unit. It is refused before anything is calculated, naming the
// units, on every path: unattended, sweep, Update, a report and the
// optimizer. And the exchange of two unit numbers, which keeps the drawing:
// the connection listing after it is the one before with the two swapped.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/badsheets.h"
#include "support/batchfile.h"
#include "support/tabtext.h"
#include "support/reportlines.h"
#include "support/storedsums.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "support/windowtest.h"

#include "analysis/ui/frmoptzp.h"
#include "core/defaults.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/routing.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/unitdetails.h"
#include "session/projectcommands.h"
#include "sheet/drawing.h"
#include "sheet/unitranges.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tarven::testing {

// A row of the unit connection listing: the type, the name, the upstream
// units and the downstream unit.
struct Connection {
    int type = 0;
    std::string name;
    std::set<int> upstream;
    int downstream = 0;
    bool operator==(const Connection&) const = default;
};

inline void PrintTo(const Connection& c, std::ostream* os) {
    *os << c.type << " \"" << c.name << "\" from {";
    for (int u : c.upstream) *os << " " << u;
    *os << " } to " << c.downstream;
}

// The listing's rows by unit number; a unit fed by many goes on in the lines
// below its own.
inline std::map<int, Connection> connections(const std::vector<std::string>& lines) {
    std::map<int, Connection> rows;
    Connection* last = nullptr;
    for (const std::string& l : lines) {
        if (l.size() < 46) continue;
        const std::string head(trimends(l.substr(0, 9)));
        const std::size_t colon = head.find(':');
        auto numbers = [](std::string_view text, std::set<int>& into) {
            std::string word;
            for (char ch : std::string(text) + " ")
                if (ch >= '0' && ch <= '9') word += ch;
                else if (!word.empty()) {
                    into.insert(std::stoi(word));
                    word.clear();
                }
        };
        const std::string type = colon == std::string::npos ? "" : std::string(trimends(head.substr(colon + 1)));
        auto digits = [](const std::string& t) {
            return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
        };
        if (colon != std::string::npos && digits(head.substr(0, colon)) && digits(type)) {
            Connection& c = rows[std::stoi(head.substr(0, colon))];
            c.type = std::stoi(type);
            c.name = std::string(trimends(l.substr(9, 19)));
            numbers(l.substr(29, 16), c.upstream);
            c.downstream = std::stoi(std::string(trimends(l.substr(45, 12))));
            last = &c;
        } else if (head.empty() && last) {
            numbers(l.substr(29, 16), last->upstream);
        }
    }
    return rows;
}

// The listing `before` with units a and b exchanged.
inline std::map<int, Connection> exchanged(const std::map<int, Connection>& before, int a, int b) {
    auto swapped = [&](int n) { return n == a ? b : n == b ? a : n; };
    std::map<int, Connection> out;
    for (const auto& [u, c] : before) {
        Connection d = c;
        d.upstream.clear();
        for (int k : c.upstream) d.upstream.insert(swapped(k));
        d.downstream = swapped(c.downstream);
        out[swapped(u)] = d;
    }
    return out;
}

namespace {

namespace fs = std::filesystem;

// What each sheet changes in the process example (the refinery plant for
// the sheets named "refinery-"), and what the error file must name.
struct BrokenSheet {
    const char* sheet;
    std::vector<std::string> named;
};
const BrokenSheet brokenSheets[] = {
    // The separator's water and all it carried vanished: benzene 14,192.8
    // lb/yr in, 0 leaving, the balance off by 65 %.
    {"process-separator-end-0.unt",
     {"Unit 7 (oil-water separato) is not connected: where will its water go?"}},
    // 83 % of the phenol in no column.
    {"refinery-clarifier-end-0.unt", {"Unit 8 (clarifier) is not connected: where will its water go?"}},
    // The tank's water went on from the diversion's end unit, the land
    // unit, past the clarifier and the exit.
    {"refinery-tank-ends-at-diversion.unt",
     {"Unit 7 (equalization tank) ends at unit 11 (sludge to land), a flow diversion"}},
    // The loop is named by the end unit field of each of its units, on
    // the lines that gave them, as every other refusal names its field.
    {"process-separator-ends-at-hub.unt",
     {"process.unt "
      "line 2: unit 1 (type 3): field 4 (endunit) value 3; line 4: unit 3 (type 2): field 4 (endunit) value 4; "
      "line 5: unit 4 (type 5): field 4 (endunit) value 5; line 6: unit 5 (type 5): field 4 (endunit) value 6; "
      "line 7: unit 6 (type 15): field 4 (endunit) value 7; line 8: unit 7 (type 21): field 4 (endunit) value 1: "
      "The end units of unit 1 (drain hub A), ",
      "unit 6 (lift station)", "unit 7 (oil-water separato)", "(1 -> 3 -> 4 -> 5 -> 6 -> 7 -> 1)"}},
    {"process-separator-missing.unt", {"Unit 6 (lift station) ends at unit 7, which holds no unit."}},
    // The link's gas, and hexane 46.2 lb/yr of 9,740.2, 2-butanone 38.7
    // and phenol 3.7 with it, was in no column of the batch file, with
    // exit 0 and no word.
    {"refinery-vent-link-end-0.unt",
     {"hand.unt line 13: unit 12 (type 16): field 4 (endunit) value 0: Unit 12 (vent LS to API sep) is not "
      "connected: where will its gas go?"}},
    // The routing said "does not have a startunit" (exit 1), yet the batch
    // file was written and the set saved.
    {"refinery-diversion-start-0.unt",
     {"hand.unt line 12: unit 11 (type 49): field 3 (startunit) value 0: Unit 11 (sludge to land) starts at no "
      "unit: where does its water come from?"}},
    // The type "abc" is refused where the sheet is read.
    {"process-separator-type-text.unt",
     {std::string("process.unt") + badsheet("process-separator-type-text.unt").said,
      "Nothing of the sheets was taken: no result file was written and no project was saved."}},
};

std::set<std::string> folder(const std::string& path) {
    std::set<std::string> names;
    for (const auto& f : fs::directory_iterator(path)) names.insert(f.path().filename().string());
    return names;
}

// "auto[process]" with one broken units sheet: exit 1, the error file names
// the units, no result file and no project set. (The loop ran with exit 0,
// emitting 250 times the load that entered; the empty slot let two thirds of
// every load vanish.)
TEST(BrokenNetworks, AreRefusedUnattended) {
    for (const BrokenSheet& b : brokenSheets) {
        SCOPED_TRACE(b.sheet);
        const bool refinery = std::string(b.sheet).starts_with("refinery-");
        const std::string name = refinery ? "hand" : "process";
        FacilityRun run = refinery ? FacilityRun(name, std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/")
                                   : FacilityRun(name);
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        // The work folder as before the first run: the sheets and DIRTVRN.
        for (const std::string& f : folder(run.work))
            if (f != "DIRTVRN" && f != name + ".cmp" && f != name + ".was") fs::remove(run.work + f);
        fs::copy_file(std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/" + b.sheet, run.work + name + ".unt",
                      fs::copy_options::overwrite_existing);
        const std::set<std::string> before = folder(run.work);
        run.rerun();
        EXPECT_EQ(run.status, 1);
        const std::string err = run.file("auto.err");
        for (const std::string& n : b.named) EXPECT_NE(err.find(n), std::string::npos) << n << "\n" << err;
        std::set<std::string> after = folder(run.work);
        after.erase("auto.err");
        EXPECT_EQ(after, before) << "a file was written";
    }
}

// The sheets `name`.unt, .cmp and .was of the fixture folder `folder` in
// the folder `to`, with field `field` of unit `unit`'s line of the units
// sheet replaced by `value`.
void sheetswith(const std::string& folder, const std::string& name, const std::string& to, int unit, int field,
                const std::string& value) {
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + folder + "/" + name;
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(from + ext, to + name + ext);
    std::string units;
    bool found = false;
    for (const std::string& line : crlflines(readFile(from + ".unt"))) {
        std::vector<std::string> f = tabfields(line);
        if (f.size() > static_cast<std::size_t>(field) && f[2] != "-999" && f[0] == std::to_string(unit)) {
            f[static_cast<std::size_t>(field - 1)] = value;
            found = true;
        }
        units += tabline(f) + "\r\n";
    }
    EXPECT_TRUE(found) << "no line of unit " << unit;
    std::ofstream(to + name + ".unt", std::ios::binary) << units;
}

// A vent link that ends at 0 or at an empty field, or starts at 0, and a
// flow diversion that starts at itself, in the sheets of the refinery and
// the pharma plant: "auto[" name "]" refuses the sheets whole (exit 1, no
// result file, no set saved), naming the sheet, the line, the field and
// its value. (The pharma plant's tank vent ending at 0 lost dichloromethane
// 31.5, toluene 35.6 and methanol 5.3 lb/yr from every column, with exit 0.)
TEST(BrokenNetworks, LooseEndsOfLinksAndDiversionsAreRefusedUnattended) {
    const struct {
        const char* folder;
        const char* name;
        int unit, field;
        const char* value;
        const char* named;
    } cases[] = {
        {"pharma-plant", "pharmasheets", 13, 4, "0",
         "pharmasheets.unt line 14: unit 13 (type 16): field 4 (endunit) value 0: Unit 13 (tank vent to conde) is "
         "not connected: where will its gas go?"},
        {"refinery-plant", "hand", 12, 4, "", "unit 12 ("},
        {"refinery-plant", "hand", 12, 3, "0",
         "hand.unt line 13: unit 12 (type 16): field 3 (startunit) value 0: Unit 12 (vent LS to API sep) starts at "
         "no unit: where does its gas come from?"},
        {"refinery-plant", "hand", 11, 3, "11",
         "hand.unt line 12: unit 11 (type 49): field 3 (startunit) value 11: Unit 11 (sludge to land) starts at "
         "itself: where does its water come from?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " unit " + std::to_string(c.unit) + " field " + std::to_string(c.field) +
                     " \"" + c.value + "\"");
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith(c.folder, c.name, sheets, c.unit, c.field, c.value);
        FacilityRun run(c.name, sheets);
        EXPECT_EQ(run.status, 1);
        const std::string err = run.file("auto.err");
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_EQ(err.find("does not have a startunit"), std::string::npos) << err;
        std::set<std::string> written = folder(run.work);
        for (const std::string& f : {std::string("DIRTVRN"), std::string("auto.err"), std::string(c.name) + ".unt",
                                     std::string(c.name) + ".cmp", std::string(c.name) + ".was"})
            written.erase(f);
        EXPECT_TRUE(written.empty()) << "a file was written: " << *written.begin();
    }
}

// The refinery's solids diversion made a water diversion from the
// clarifier back to the lift station with a target flow of 1e6 L/s: it
// takes its 1e6 L/s of all the water that reaches the clarifier and sends
// it round. The 200 routing passes filled 21,369 L/s of it and the compound
// stopped, asking for more passes (before, phenol gave 64,007.1 lb/yr
// emitted of 64,006.8 entering). The round is settled at its steady state,
// the same with the default passes and the most: every compound's balance
// closes, with nothing told.
TEST(BrokenNetworks, ATargetFlowRoundSettlesAtItsSteadyStateWhateverThePasses) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    for (const char* ext : {".cmp", ".was"})
        fs::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "refinery-plant/hand" + ext, sheets + "hand" + ext);
    fs::copy_file(std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/refinery-water-diversion-all-round.unt",
                  sheets + "hand.unt");
    FacilityRun run("hand", sheets);
    BatchFile first;
    for (const int passes : {0, maxRoutingPasses}) {
        SCOPED_TRACE(passes);
        if (passes != 0) run.rerunwithpasses(passes);
        EXPECT_EQ(run.status, 0) << run.file("auto.err");
        EXPECT_EQ(run.file("auto.err"), "");
        EXPECT_NEAR(run.s->project.units[11].wflow, 1e6, 1) << "the diversion carries its target";
        const BatchFile settled = batchfile(run.file("auto[hand].out"));
        ASSERT_EQ(settled.lines.size(), 3u);
        expectlinesclose(settled, 1e-5);
        if (first.lines.empty()) {
            first = settled;
            continue;
        }
        expectsamefigures(settled, first);
    }
}

// The process example's units sheet with a water diversion that sends all
// of the clarifier's water back to the clarifier: every compound's
// calculation stops there, auto.err says why, and the batch summary file
// gives "stopped" where it gave figures of water cut off at the last
// routing pass, after "Raise the routing passes", which mends nothing.
TEST(BrokenNetworks, ARoundThatKeepsAllOfAUnitsWaterStopsEveryCompound) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    std::string sheet = run.file("process.unt");
    sheet += "11\t47\t9\t9\t0\t0\t0\t0\t0\t0\trecycle\t0\t0\t1" + std::string(15, '\t') + "\t770\t300\r\n";
    run.d.write("work/process.unt", sheet);
    fs::remove(run.work + "auto.err");
    run.rerun();
    EXPECT_EQ(run.status, 1);
    const std::string err = run.file("auto.err");
    EXPECT_NE(err.find("stopped at unit 9 (clarifier): its flow diversions (unit 11 (recycle)) send all of its "
                       "water back to it"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("Raise the routing passes"), std::string::npos) << err;
    const std::string out = run.file("auto[process].out");
    std::size_t rows = 0;
    for (const std::string& line : crlflines(out))
        if (!line.empty() && line.find("\tstopped\tstopped\tstopped\tstopped\tstopped\tstopped") != std::string::npos)
            ++rows;
    EXPECT_EQ(rows, 7u) << "a compound of the example's seven has figures\n" << out;
}

// The loop in a saved set: the sweep writes no result file and "A$" no
// agauto.txt; both name the loop's units and end with 1.
TEST(BrokenNetworks, AreRefusedBySweepAndAgauto) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    run.s->project.units[7].endunit = 1;
    ASSERT_TRUE(saveproject(*run.s, run.work + "loop"));
    run.d.write("work/cases.txt", "case\tT\tcout\r\n"
                                  "\t1\t999\r\n"
                                  "\t555\t10\r\n"
                                  "\t2\t1\r\n"
                                  "1\t20\r\n"
                                  "999\t25\r\n");
    fs::remove(run.work + "auto.err");
    EXPECT_EQ(run.sweep("loop.wwd", "cases.txt"), 1);
    EXPECT_FALSE(fs::exists(run.work + "cases out.txt"));
    std::string err = run.file("auto.err");
    EXPECT_NE(err.find("(1 -> 3 -> 4 -> 5 -> 6 -> 7 -> 1)"), std::string::npos) << err;
    EXPECT_NE(err.find("No case of the parameter sweep is calculated"), std::string::npos) << err;

    run.rerun({}, "A$" + run.work + "loop.wwd|" + run.work);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(run.work + "agauto.txt"));
    err = run.file("auto.err");
    EXPECT_NE(err.find("(1 -> 3 -> 4 -> 5 -> 6 -> 7 -> 1)"), std::string::npos) << err;
}

// Every two units of the process example exchanged: the connection listing
// is the one before with the two numbers swapped, and exchanging them again
// gives the listing back.
TEST(RenumberOnTheExample, EveryPairKeepsTheConnections) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    reports::RecordingReportHost host{s};
    reports::EngineSums sums{s.compoundsums};
    reports::ReportContext c{s, host, sums};
    auto listing = [&] {
        reports::unitconnections(c);
        return connections(shownlines(s.report));
    };
    const std::map<int, Connection> before = listing();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(s.project.unitcount));
    ASSERT_EQ(before.at(3).upstream, (std::set<int>{1, 2}));
    for (int a = 1; a <= s.project.unitcount; ++a)
        for (int b = a + 1; b <= s.project.unitcount; ++b) {
            if (s.project.units[static_cast<std::size_t>(a)].sheet != s.project.units[static_cast<std::size_t>(b)].sheet)
                continue;
            SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
            ASSERT_TRUE(sheet::renumberunits(s.project, a, b).ok());
            EXPECT_EQ(listing(), exchanged(before, a, b));
            ASSERT_TRUE(sheet::renumberunits(s.project, a, b).ok());
            EXPECT_EQ(listing(), before);
        }
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

using analysis::ui::FrmOptzp;
using tarven::testing::connections;
using tarven::testing::control;

class NetworkWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->addReports(printer, &sums);
        window->show();
    }
    void TearDown() override {
        if (optimizer) delete optimizer.data();
        MainWindowFixture::TearDown();
    }
    // File > the three imports of the process example, its units sheet
    // `units` (a path) when given; the boxes they showed are put aside.
    void importprocess(const std::string& units = {}) {
        importfacility("process", units);
        headless.messages.shown.clear();
    }
    void type(QWidget* in, const char* name, const std::string& text) {
        auto* t = control<QLineEdit>(in, name);
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, QString::fromStdString(text));
    }
    // The boxes "Critical Error in Design" shown since the last call.
    std::vector<std::string> designboxes() {
        std::vector<std::string> texts;
        for (const auto& m : headless.messages.shown)
            if (m.title == "Critical Error in Design") texts.push_back(m.text);
        headless.messages.shown.clear();
        return texts;
    }
    std::map<int, tarven::testing::Connection> listing() {
        control<QAction>(window.get(), "cmdunitcon")->trigger();
        return connections(tarven::testing::shownlines(session->report));
    }

    void refused(const std::function<void()>& breaknetwork, const char* named);
    QPointF oniconaway(int n);
    void refusedimport(const char* sheet, const char* named);

    const unitrec& unit(int n) const { return session->project.units[static_cast<std::size_t>(n)]; }
    // Over the canvas at (x, y) twips: a press, a move half way and to the
    // point, a release.
    void drag(double fx, double fy, double tx, double ty) {
        QWidget* c = window->canvas();
        QTest::mousePress(c, Qt::LeftButton, {}, at(fx, fy));
        QTest::mouseMove(c, at((fx + tx) / 2, (fy + ty) / 2));
        QTest::mouseMove(c, at(tx, ty));
        QTest::mouseRelease(c, Qt::LeftButton, {}, at(tx, ty));
    }
    // Unit u's pop-up > "break unit" (it becomes an exit, its end point
    // beside its icon), then, in move mode, its end point dragged onto the
    // start of unit `to`.
    void reconnectbymouse(int u, int to) {
        window->sheet().Label6Click(unit(u).sheet - 1);
        click(unit(u).xstart, unit(u).ystart);
        auto* frame = control<QGroupBox>(window.get(), "Frame1");
        ASSERT_TRUE(frame->isVisible());
        QTest::mouseClick(control<QPushButton>(frame, "Command29"), Qt::LeftButton); // break unit
        QTest::mouseClick(control<QPushButton>(frame, "Command13"), Qt::LeftButton); // close
        ASSERT_EQ(unit(u).endunit, u);
        QTest::mouseClick(mainbutton("Command3"), Qt::LeftButton); // move mode
        ASSERT_EQ(session->window.drawmode, 1);
        drag(unit(u).xend, unit(u).yend, unit(to).xstart, unit(to).ystart);
        QTest::mouseClick(mainbutton("Command3"), Qt::LeftButton);
        QTest::mouseClick(mainbutton("Command3"), Qt::LeftButton); // back to drawing
        ASSERT_EQ(session->window.drawmode, 0);
        ASSERT_EQ(unit(u).endunit, to);
    }
    // Pixels of the canvas that are not white, a units' drawing.
    long inked() const {
        const QImage shown = window->canvas()->grab().toImage();
        long n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) n += (shown.pixel(x, y) & 0xffffff) != 0xffffff;
        return n;
    }

    tarven::testing::StoredSums sums;
    QPointer<FrmOptzp> optimizer;
};

// The process example imported, then its network broken in the window:
// Update, a summary of the View menu and the optimizer's Evaluate and
// Optimize each give the box naming the units, and calculate nothing; after
// Update's box the sheet is drawn again.
void NetworkWindow::refused(const std::function<void()>& breaknetwork, const char* named) {
    importprocess();
    breaknetwork();
    if (HasFatalFailure()) return;
    headless.messages.shown.clear();
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton); // "Update"
    std::vector<std::string> boxes = designboxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(named), std::string::npos) << boxes[0];
    EXPECT_EQ(mainbutton("Command5")->text().toStdString(), "Update");
    EXPECT_EQ(session->project.units[10].wflow, 0.0f) << "the water was routed";
    // The sheet as a redraw draws it.
    const long drawn = inked();
    window->sheet().Label6Click(session->window.currentsheet - 1);
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(drawn, inked()) << "the sheet is not drawn after the box";
    tarven::testing::grabWindow(window.get(), "network-refused-at-update");

    control<QAction>(window.get(), "cmdoverall")->trigger();
    boxes = designboxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(named), std::string::npos) << boxes[0];

    control<QAction>(window.get(), "cmdoptimize")->trigger();
    optimizer = window->findChild<FrmOptzp*>(QStringLiteral("frmoptzp"));
    ASSERT_TRUE(optimizer && optimizer->isVisible());
    QTest::mouseClick(control<QPushButton>(optimizer, "Command1"), Qt::LeftButton); // Evaluate
    EXPECT_EQ(designboxes().size(), 1u);
    EXPECT_EQ(control<QLabel>(optimizer, "Label7")->text().toStdString(),
              "not evaluated: the network cannot be calculated (see the message)");
    QTest::mouseClick(control<QPushButton>(optimizer, "Command4"), Qt::LeftButton); // Optimize
    EXPECT_EQ(designboxes().size(), 1u);
    EXPECT_EQ(control<QLabel>(optimizer, "Label7")->text().toStdString(),
              "not started: the network cannot be calculated (see the message)");
}

// The separator's end point dragged onto drain hub A.
TEST_F(NetworkWindow, ALoopIsRefused) {
    refused([this] { reconnectbymouse(7, 1); }, "(1 -> 3 -> 4 -> 5 -> 6 -> 7 -> 1)");
}

// The separator's record empty while the lift station still ends at it, as
// a set saved before holds it.
TEST_F(NetworkWindow, AnEndUnitThatIsNoUnitIsRefused) {
    refused([this] { session->project.clearUnit(7); },
            "Unit 6 (lift station) ends at unit 7, which holds no unit.");
}

// The separator's end unit 0, as a set saved before holds it. (Update was
// silent and its water and load vanished.)
TEST_F(NetworkWindow, AUnitLeftUnconnectedIsRefused) {
    refused([this] { session->project.units[7].endunit = 0; },
            "Unit 7 (oil-water separato) is not connected: where will its water go?");
}

// File > "Import units spreadsheet" of the bad sheet `sheet`, refused with
// a box naming `named`; the project, its drawing and its label unchanged.
void NetworkWindow::refusedimport(const char* sheet, const char* named) {
    const std::vector<unitrec> units(session->project.units.begin(), session->project.units.end());
    const int count = session->project.unitcount;
    const std::string caption = session->window.projectcaption;
    const QImage drawing = window->canvas()->grab().toImage();
    const std::string path = sheet[0] == '/' ? std::string(sheet) : std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/" + sheet;
    headless.files.answers = {path};
    headless.messages.shown.clear();
    control<QAction>(window.get(), "cmdimportspreadsheet")->trigger();
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    const std::string box = headless.messages.shown[0].text;
    EXPECT_TRUE(box.starts_with("Nothing was imported from " + path + ": the project is as it was.")) << box;
    EXPECT_NE(box.find(named), std::string::npos) << box;
    EXPECT_EQ(session->project.unitcount, count);
    EXPECT_TRUE(std::equal(units.begin(), units.end(), session->project.units.begin())) << "a unit changed";
    EXPECT_EQ(session->window.projectcaption, caption);
    if (count > 0) {
        EXPECT_TRUE(window->canvas()->grab().toImage() == drawing) << "the drawing changed";
    }
}

// File > "Import units spreadsheet" of a sheet whose network the
// calculation refuses, into the empty project of the start and into the
// imported process example (where the sheet's units replace the example's
// of the same numbers; the sheet that leaves out unit 7 then leaves the
// example's in place): the box says nothing was imported and why, and the
// project, its drawing and its label are as they were. (The sheet was
// taken, "10 units read", and only Update refused.)
TEST_F(NetworkWindow, AnImportedSheetThatBreaksTheNetworkIsRefused) {
    const struct {
        const char* sheet;
        const char* named;
        bool intoexample;
    } sheets[] = {
        {"process-separator-ends-at-hub.unt",
         "process-separator-ends-at-hub.unt line 2: unit 1 (type 3): field 4 (endunit) value 3; line 4: unit 3 (type "
         "2): field 4 (endunit) value 4; line 5: unit 4 (type 5): field 4 (endunit) value 5; line 6: unit 5 (type 5): "
         "field 4 (endunit) value 6; line 7: unit 6 (type 15): field 4 (endunit) value 7; line 8: unit 7 (type 21): "
         "field 4 (endunit) value 1: The end units of unit 1 (drain hub A), ",
         true},
        {"process-separator-missing.unt", "Unit 6 (lift station) ends at unit 7, which holds no unit.", false},
        {"process-separator-end-0.unt", "Unit 7 (oil-water separato) is not connected: where will its water go?",
         true},
        {"refinery-vent-link-end-0.unt", "Unit 12 (vent LS to API sep) is not connected: where will its gas go?",
         false},
        {"refinery-diversion-start-0.unt",
         "Unit 11 (sludge to land) starts at no unit: where does its water come from?", false},
    };
    for (const bool intoexample : {false, true}) {
        if (intoexample) importprocess();
        for (const auto& b : sheets) {
            if (intoexample && !b.intoexample) continue;
            SCOPED_TRACE(std::string(b.sheet) + (intoexample ? " into the example" : " into the empty project"));
            refusedimport(b.sheet, b.named);
        }
    }
    // A sheet of the separator's line alone, ending at drain hub A, closes
    // the example's units into a loop: the separator's line and field are
    // named, and the units the sheet did not give by their end units.
    {
        SCOPED_TRACE("the separator's line alone into the example");
        std::string line;
        for (const std::string& l :
             tarven::testing::crlflines(tarven::testing::readFile(std::string(TARVEN_EXCHANGE_FIXTURES) +
                                                                  "bad-sheets/process-separator-ends-at-hub.unt")))
            if (l.starts_with("7\t")) line = l;
        ASSERT_FALSE(line.empty());
        std::ofstream(sets.file("separator.unt"), std::ios::binary) << line << "\r\n";
        refusedimport(sets.file("separator.unt").c_str(),
                      "separator.unt line 1: unit 7 (type 21): field 4 (endunit) value 1; and, not on the sheet, "
                      "unit 1 (end unit 3), unit 3 (end unit 4), unit 4 (end unit 5), unit 5 (end unit 6), unit 6 "
                      "(end unit 7): The end units of unit 1 (drain hub A), ");
    }
    tarven::testing::grabWindow(window.get(), "network-refused-at-import");
    // Update calculates the project as it was, without a word.
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton);
    EXPECT_TRUE(designboxes().empty());
    EXPECT_GT(session->project.units[10].wflow, 0.0f);
}

// The refinery plant's set with a loose end, saved and loaded through File
// > Load: Update gives the box naming it and calculates nothing. (The vent
// link's gas, and the compound in it, went to no column; the diversion
// without a start unit was told of by the routing, which went on.)
TEST_F(NetworkWindow, ALooseEndOfALoadedSetIsRefusedAtUpdate) {
    const struct {
        int unit;
        bool end;
        std::int16_t value;
        const char* named;
    } cases[] = {
        {12, true, 0, "Unit 12 (vent LS to API sep) is not connected: where will its gas go?"},
        {12, false, 0, "Unit 12 (vent LS to API sep) starts at no unit: where does its gas come from?"},
        {11, false, 0, "Unit 11 (sludge to land) starts at no unit: where does its water come from?"},
        {11, false, 11, "Unit 11 (sludge to land) starts at itself: where does its water come from?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.named));
        loadset("refinery-plant", "refinery");
        ASSERT_EQ(session->project.unitcount, 13);
        ASSERT_EQ(unit(c.unit).type, c.unit == 12 ? 16 : 49);
        unitrec& u = session->project.units[static_cast<std::size_t>(c.unit)];
        (c.end ? u.endunit : u.startunit) = c.value;
        ASSERT_TRUE(saveproject(*session, sets.file("loose")));
        headless.files.answers = {sets.file("loose.wwd")};
        control<QAction>(window.get(), "cmdload")->trigger();
        ASSERT_EQ(c.end ? unit(c.unit).endunit : unit(c.unit).startunit, c.value) << "the set was not loaded";
        headless.messages.shown.clear();
        QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton); // "Update"
        const std::vector<std::string> boxes = designboxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.named), std::string::npos) << boxes[0];
        EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
        EXPECT_NE(session->calc.resultstate, Calc::Results::Complete);
        EXPECT_EQ(mainbutton("Command5")->text().toStdString(), "Update");
    }
    tarven::testing::grabWindow(window.get(), "loose-end-refused-at-update");
}

// A point of unit n's icon as the canvas shows it, inked, and beyond the
// reach of every unit's start point: where a hand drops on the icon and
// not on its node.
QPointF NetworkWindow::oniconaway(int n) {
    const auto icon = sheet::uniticon(unit(n));
    const auto box = icon ? sheet::iconbounds(*icon, session->window.iconscale) : std::nullopt;
    if (!box) {
        ADD_FAILURE() << "unit " << n << " has no icon";
        return {};
    }
    const QImage shown = window->canvas()->grab().toImage();
    const platform::TwipScale& scale = window->scale();
    for (int py = at(0, box->top).y(); py <= at(0, box->bottom).y(); ++py)
        for (int px = at(box->left, 0).x(); px <= at(box->right, 0).x(); ++px) {
            if (!shown.valid(px, py) || (shown.pixel(px, py) & 0xffffff) == 0xffffff) continue;
            const double x = scale.twips(px), y = scale.twips(py);
            bool clear = true;
            for (int k = 1; k <= session->project.unitcount && clear; ++k)
                clear = unit(k).type == 0 || std::hypot(x - unit(k).xstart, y - unit(k).ystart) > 260;
            if (clear) return {x, y};
        }
    ADD_FAILURE() << "no inked point of unit " << n << "'s icon away from the start points";
    return {};
}

// With the vent-link tool, a drag from the separator's start (the lift
// station's end) dropped on the aerated basin's icon, not on its node: the
// link ends at the basin, the drawing and the connection listing say so,
// and Update says nothing. (The link ended at itself, "downstream 11": a
// link that lets its gas out to the air.) A drop where no unit stands
// still lays such a link.
TEST_F(NetworkWindow, AVentLinkEndsAtTheUnitItIsDroppedOn) {
    importprocess();
    window->sheet().Label6Click(unit(7).sheet - 1);
    choosetype(16);
    const unitrec separator = unit(7), basin = unit(8);
    const QPointF drop = oniconaway(8);
    ASSERT_GT(std::hypot(drop.x() - basin.xstart, drop.y() - basin.ystart), 200);
    drag(separator.xstart, separator.ystart, drop.x(), drop.y());
    ASSERT_EQ(session->project.unitcount, 11);
    EXPECT_EQ(unit(11).type, 16);
    EXPECT_EQ(unit(11).xend, basin.xstart);
    EXPECT_EQ(unit(11).yend, basin.ystart);
    const auto rows = listing();
    ASSERT_TRUE(rows.count(11));
    EXPECT_EQ(rows.at(11).upstream, (std::set<int>{6}));
    EXPECT_EQ(rows.at(11).downstream, 8);
    tarven::testing::grabWindow(window.get(), "vent-link-dropped-on-icon");
    headless.messages.shown.clear();
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;

    // Into empty space, below the basin: a link to the air.
    drag(separator.xstart, separator.ystart, basin.xstart, basin.ystart + 1500);
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    ASSERT_EQ(session->project.unitcount, 12);
    EXPECT_EQ(unit(12).type, 16);
    EXPECT_EQ(unit(12).startunit, 6);
    EXPECT_EQ(unit(12).endunit, 12);
}

// Two vent links from manhole 2's end, to the separator and the basin; then
// the pop-up's "Delete line" on manhole 2: its links go with it (they were
// left drawn from the empty spot, starting at 0), Update is silent, and
// Undo brings back the timed backup with manhole 2 and both links.
TEST_F(NetworkWindow, DeletingAUnitTakesItsLinksAndUndoBringsThemBack) {
    importprocess();
    session->databases.workfolder = sets.folder("work");
    control<QAction>(window.get(), "cmdenableundo")->trigger();
    window->sheet().Label6Click(unit(5).sheet - 1);
    choosetype(16);
    const unitrec manhole = unit(5);
    drag(manhole.xend, manhole.yend, unit(7).xstart, unit(7).ystart);
    drag(manhole.xend, manhole.yend, unit(8).xstart, unit(8).ystart);
    ASSERT_EQ(session->project.unitcount, 12);
    for (int k : {11, 12}) {
        ASSERT_EQ(unit(k).type, 16);
        ASSERT_EQ(unit(k).startunit, 5);
    }
    ASSERT_TRUE(timesave(*session));
    const std::vector<unitrec> laid(session->project.units.begin(), session->project.units.end());

    choosetype(5);
    click(manhole.xstart, manhole.ystart);
    auto* frame = control<QGroupBox>(window.get(), "Frame1");
    ASSERT_TRUE(frame->isVisible());
    QTest::mouseClick(control<QPushButton>(frame, "Command11"), Qt::LeftButton); // Delete line
    EXPECT_EQ(unit(5).type, 0);
    EXPECT_EQ(unit(11).type, 0) << "a link of the deleted unit is left";
    EXPECT_EQ(unit(12).type, 0) << "a link of the deleted unit is left";
    EXPECT_EQ(unit(4).endunit, 4); // manhole 1 now ends the line
    tarven::testing::grabWindow(window.get(), "delete-takes-links");
    headless.messages.shown.clear();
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;

    headless.messages.answers = {platform::Answer::No};
    QTest::mouseClick(mainbutton("Command16"), Qt::LeftButton); // Undo
    for (int k : {5, 11, 12}) EXPECT_TRUE(unit(k) == laid[static_cast<std::size_t>(k)]) << "unit " << k;
}

// A line that waits for its second click (a click in empty space with the
// manhole type) ends when another type is chosen: the next drag lays a unit
// of the new type where it is dragged, and no unit of the example changes.
TEST_F(NetworkWindow, ChoosingAnotherTypeEndsAWaitingLine) {
    importprocess();
    window->sheet().Label6Click(0);
    const auto before = listing();
    const int count = session->project.unitcount;
    const double x = 600, y = unit(1).ystart + 2500;
    choosetype(5);
    click(x, y);
    ASSERT_EQ(session->window.layingline, 1) << "the click leaves no line waiting";
    choosetype(21);
    EXPECT_EQ(session->window.layingline, 0);
    EXPECT_EQ(session->project.unitcount, count);
    drag(x + 3000, y, x + 4500, y);
    ASSERT_EQ(session->project.unitcount, count + 1);
    const unitrec& n = unit(count + 1);
    EXPECT_EQ(n.type, 21);
    EXPECT_NEAR(n.xstart, x + 3000, 15);
    EXPECT_NEAR(n.xend, x + 4500, 15);
    auto after = listing();
    after.erase(count + 1);
    EXPECT_EQ(after, before);
    tarven::testing::grabWindow(window.get(), "waiting-line-ended");
}

// A manhole laid on sheet 2 from the point where manhole 1's end lies on
// sheet 1: it starts in empty space and rewires no unit (manhole 1 was made
// to drain into it, and the whole train upstream with it).
TEST_F(NetworkWindow, AUnitLaidInEmptySpaceRewiresNoUnit) {
    importprocess();
    const auto before = listing();
    const unitrec m1 = unit(4);
    window->sheet().Label6Click(1);
    ASSERT_EQ(session->window.currentsheet, 2);
    choosetype(5);
    drag(m1.xend, m1.yend, m1.xend + 1500, m1.yend);
    ASSERT_EQ(session->project.unitcount, 11);
    EXPECT_EQ(unit(11).sheet, 2);
    EXPECT_EQ(unit(4).endunit, 5);
    auto after = listing();
    after.erase(11);
    EXPECT_EQ(after, before);
}

// Units > "Renumber a line" on the process example: the separator 7 and the
// lift station 6 that flows into it, the clarifier 9 and the outfall 10 (an
// exit), then the two drain hubs 1 and 2. The connection listing after each
// is the one before with the numbers swapped. (The unit named second kept
// its own old links: the lift station, now 7, ended at itself, and the
// outfall, now 9, ended at the clarifier.)
TEST_F(NetworkWindow, RenumberKeepsTheConnectionListing) {
    importprocess();
    for (const auto& [a, b] : {std::pair{7, 6}, std::pair{9, 10}, std::pair{1, 2}}) {
        SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
        const auto before = listing();
        ASSERT_EQ(before.size(), 10u);
        control<QAction>(window.get(), "cmdrenumber", 0)->trigger();
        type(window.get(), "Text4", std::to_string(a));
        type(window.get(), "Text5", std::to_string(b));
        QTest::mouseClick(control<QPushButton>(window.get(), "Command21"), Qt::LeftButton);
        EXPECT_EQ(listing(), tarven::testing::exchanged(before, a, b));
    }
    // The network is still one: Update calculates it without a word.
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton);
    EXPECT_TRUE(designboxes().empty());
    window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/renumber-process.png"));
}

} // namespace
} // namespace tarven::app
