// A network the routing cannot carry: a chain of end units that returns to
// itself, or a unit that ends (or a diversion that starts) at a number that
// holds no unit. It is refused before anything is calculated, naming the
// units, on every path: unattended, sweep, Update, a report and the
// optimizer. And the exchange of two unit numbers, which keeps the drawing:
// the connection listing after it is the one before with the two swapped.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/badsheets.h"
#include "support/reportlines.h"
#include "support/storedsums.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "support/windowtest.h"

#include "analysis/ui/frmoptzp.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/unitdetails.h"
#include "session/projectcommands.h"
#include "sheet/unitranges.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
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

// What the three sheets change in the process example, and what the error
// file must name.
struct BrokenSheet {
    const char* sheet;
    std::vector<std::string> named;
};
const BrokenSheet brokenSheets[] = {
    {"process-separator-ends-at-hub.unt",
     {"unit 1 (drain hub A)", "unit 6 (lift station)", "unit 7 (oil-water separato)",
      "(1 -> 3 -> 4 -> 5 -> 6 -> 7 -> 1)"}},
    {"process-separator-missing.unt", {"Unit 6 (lift station) ends at unit 7, which holds no unit."}},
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
        FacilityRun run("process");
        ASSERT_EQ(run.status, 0) << run.file("auto.err");
        // The work folder as before the first run: the sheets and DIRTVRN.
        for (const std::string& f : folder(run.work))
            if (f != "DIRTVRN" && f != "process.cmp" && f != "process.was") fs::remove(run.work + f);
        fs::copy_file(std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/" + b.sheet, run.work + "process.unt",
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

    void refused(const char* sheet, const char* named);

    tarven::testing::StoredSums sums;
    QPointer<FrmOptzp> optimizer;
};

// The loop and the empty slot left in the window by the imports: Update, a
// summary of the View menu and the optimizer's Evaluate and Optimize each
// give the box naming the units, and calculate nothing.
void NetworkWindow::refused(const char* sheet, const char* named) {
    importprocess(std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/" + sheet);
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton); // "Update"
    std::vector<std::string> boxes = designboxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(named), std::string::npos) << boxes[0];
    EXPECT_EQ(mainbutton("Command5")->text().toStdString(), "Update");
    EXPECT_EQ(session->project.units[10].wflow, 0.0f) << "the water was routed";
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

TEST_F(NetworkWindow, ALoopIsRefused) {
    refused("process-separator-ends-at-hub.unt", "(1 -> 3 -> 4 -> 5 -> 6 -> 7 -> 1)");
}

TEST_F(NetworkWindow, AnEndUnitThatIsNoUnitIsRefused) {
    refused("process-separator-missing.unt", "Unit 6 (lift station) ends at unit 7, which holds no unit.");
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
