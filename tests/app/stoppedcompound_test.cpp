// A compound whose calculation stops has no figures, and every path says so:
// the unattended modes write the stop to auto.err and exit 1, the summaries,
// the batch file and the example tool's facility totals show the compound
// as stopped and leave it out of their totals, and the unit reports after
// the stop show where it stopped instead of what the cleared run left.
#include "facilityrun.h"
#include "facilitysummary.h"
#include "plantsheets.h"
#include "reportwindowfixture.h"

#include "core/fixedrec.h"
#include "core/textutil.h"
#include "engine/unitparms.h"
#include "reports/summaries/reporthost.h"
#include "support/reportlines.h"
#include "support/spoilparm.h"
#include "support/tabtext.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The oil-film fraction of an open quiescent surface (type 21): parameter
// element 9.
constexpr int kSurfaceOilFilm = 9;

// The loading of the unit's parameters with the surface `unit`'s oil-film
// fraction at -0.5 while `compound` is calculated (and as entered for every
// other compound): the surface then emits less than nothing of that
// compound alone, and its calculation stops there.
void spoilfor(Session& s, int unit, const std::string& compound) { spoilparm(s, unit, kSurfaceOilFilm, -0.5, compound); }

bool startswith(const std::string& l, const std::string& p) { return l.rfind(p, 0) == 0; }

// The process example with benzene stopping at the oil-water separator
// (unit 7): auto.err names that stop and nothing else, the status is 1; the
// batch file gives benzene "stopped" in every load field, and every other
// compound the line of the example's good run (the stop leaves nothing for
// the compounds after it); emission summary II shows benzene stopped and
// leaves it out of its total, which is the other rows' sum; the example
// tool's facility totals leave benzene out, say so, and it exits 1. (Before,
// a stop ended the whole all-compound run: no batch file, no summary.)
TEST(StoppedCompound, TheUnattendedRunShowsTheStoppedCompoundAsStoppedOnEveryPath) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    const std::vector<std::string> good = crlflines(run.file("auto[process].out"));
    ASSERT_GT(good.size(), 2u);
    ASSERT_TRUE(startswith(good[0], "benzene\t"));

    run.rerun([](Session& s) { spoilfor(s, 7, "benzene"); });
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> err = crlflines(run.file("auto.err"));
    ASSERT_FALSE(err.empty());
    for (const std::string& l : err)
        EXPECT_TRUE(startswith(l, "The calculation of benzene stopped at unit 7 (oil-water separato): its emission e "
                                  "came out as -"))
            << l;

    const std::vector<std::string> file = crlflines(run.file("auto[process].out"));
    ASSERT_EQ(file.size(), good.size());
    const std::string number = good[0].substr(8, good[0].find('\t', 8) - 8);
    EXPECT_EQ(file[0], "benzene\t" + number + "\tstopped\tstopped\tstopped\tstopped\tstopped\tstopped");
    for (std::size_t i = 1; i < good.size(); ++i) EXPECT_EQ(file[i], good[i]);

    // Emission summary II, the mode's report: benzene's row says it
    // stopped, and the total is the sum of the rows with figures.
    Session& s = *run.s;
    const std::vector<std::string> summary = shownlines(s.report);
    double rows = 0, total = -1;
    bool stoppedrow = false, leftout = false;
    for (const std::string& l : summary) {
        // A compound's row: its name from the second column.
        if (l.size() > 40 && l[0] == ' ' && std::isalpha(static_cast<unsigned char>(l[1])) &&
            hasleadingnumber(trimends(l.substr(39, 10))))
            rows += leadingnumber(trimends(l.substr(39, 10)));
        if (startswith(l, " benzene") && l.find("calculation stopped: no figures") != std::string::npos) stoppedrow = true;
        if (startswith(l, "TOTAL EMISSIONS ALL COMPOUNDS") && total < 0) total = leadingnumber(l.substr(39));
        if (l == "The totals leave out benzene: its calculation stopped.") leftout = true;
    }
    EXPECT_TRUE(stoppedrow);
    EXPECT_TRUE(leftout);
    EXPECT_GT(rows, 0);
    // Each row prints three digits.
    EXPECT_NEAR(total, rows, 0.005 * rows) << joined(summary);

    // The example tool on the same session.
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    std::FILE* progress = std::tmpfile();
    const int status = examples::facilitysummary(s, 0, "process", out, progress);
    std::fclose(out);
    std::rewind(progress);
    std::string said;
    for (int ch; (ch = std::fgetc(progress)) != EOF;) said += static_cast<char>(ch);
    std::fclose(progress);
    const std::string printed(text, size);
    std::free(text);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("facility_summary: The calculation of benzene stopped at unit 7"), std::string::npos) << said;
    bool intotals = false, benzeneleft = false;
    double air = 0, all = -1;
    for (const std::string& l : crlflines(printed)) {
        if (l == "FACILITY TOTALS PER COMPOUND") intotals = true;
        if (!intotals || l.size() < 25 || startswith(l, "  compound")) continue;
        if (startswith(l, "  benzene ")) {
            benzeneleft = l.find("calculation stopped: left out of the totals") != std::string::npos;
            continue;
        }
        std::istringstream f(l.substr(25));
        double in = 0, share = 0, gs = 0;
        if (startswith(l, "  all compounds")) {
            f >> all;
            break;
        }
        if (f >> in >> share >> gs) air += gs;
    }
    EXPECT_TRUE(benzeneleft) << printed;
    EXPECT_GT(air, 0);
    EXPECT_NEAR(all, air, 0.001 * air) << printed;
}

// The stream balance of the session's road followed by a fault of the
// balance: while `compound` is calculated, the exit `unit` passes on a
// hundredth more than reaches it.
void makeatexit(Session& s, int unit, const std::string& compound) {
    const auto balance = s.road.steps.streambalance;
    s.road.steps.streambalance = [=](Engine& e, std::int16_t& days, std::int16_t& single) {
        balance(e, days, single);
        if (trimright(e.calc.curcompound.name) != compound) return;
        resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
        r.cout = 1.01f * r.cin;
    };
}

// The process example with toluene's figures a hundredth above what enters
// at the outfall (unit 10): the unattended run stops toluene there, naming
// the unit and the balance; its batch line says "stopped", every other
// compound keeps the line of the good run, and the status is 1.
TEST(StoppedCompound, AnUnattendedRunStopsACompoundWhoseBalanceDoesNotClose) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    const std::vector<std::string> good = crlflines(run.file("auto[process].out"));
    ASSERT_GT(good.size(), 2u);
    ASSERT_TRUE(startswith(good[1], "toluene\t"));

    run.rerun([](Session& s) { makeatexit(s, 10, "toluene"); });
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> err = crlflines(run.file("auto.err"));
    ASSERT_EQ(err.size(), 1u) << run.file("auto.err");
    EXPECT_TRUE(startswith(err[0], "The calculation of toluene stopped at unit 10 (outfall): its balance does not "
                                   "close: "))
        << err[0];
    EXPECT_NE(err[0].find(", 1 % more leaves than enters; in the whole facility "), std::string::npos) << err[0];

    const std::vector<std::string> file = crlflines(run.file("auto[process].out"));
    ASSERT_EQ(file.size(), good.size());
    const std::string number = good[1].substr(8, good[1].find('\t', 8) - 8);
    EXPECT_EQ(file[1], "toluene\t" + number + "\tstopped\tstopped\tstopped\tstopped\tstopped\tstopped");
    for (std::size_t i = 0; i < good.size(); ++i) {
        if (i == 1) continue;
        EXPECT_EQ(file[i], good[i]);
    }
}

// The process example's sheets with its vent link (unit 11) laid from the
// aerated basin (unit 8) to manhole 2 (unit 5), whose exit is sealed (field
// 19) and which has no opening, run through the example tool as the README
// runs it: the 1000 cm3/s the link brings manhole 2 have no way out, the air flows
// of the collection system do not balance, and that stops every compound.
// auto.err holds the one line that says so, names the unit and that no
// compound is calculated, and it is written once, to auto.err and to
// standard error (before, the tool's own calculation after the mode wrote
// it a second time to both); the facility's totals say that every compound
// stopped (before: "all compounds 0 0"). Into the folder it is given the
// tool writes what the README says: the folder file DIRTVRN, auto.err, the
// batch summary file and the saved set.
TEST(StoppedCompound, TheExampleToolWritesEachLineOnceAndNoTotalsWhenEveryCompoundStopped) {
    TempDir d;
    const std::string folder = d.folder("sealed");
    sheetswith("station-links", "process", folder, {{6, 19, "1"}, {12, 3, "8"}, {12, 4, "5"}});

    const FacilitySummary run = facilitysummaryof("process", folder);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> err = crlflines(run.errors);
    ASSERT_EQ(err.size(), 1u) << run.errors;
    EXPECT_TRUE(startswith(err[0], "The air flows of the collection system did not converge")) << err[0];
    EXPECT_NE(err[0].find("The air at unit 5 (manhole 2) has no way out: its line is sealed at its exit, and the "
                          "unit has no opening."),
              std::string::npos)
        << err[0];
    EXPECT_NE(err[0].find("No compound is calculated on them"), std::string::npos) << err[0];
    std::size_t said = 0;
    for (std::size_t at = run.progress.find(err[0]); at != std::string::npos; at = run.progress.find(err[0], at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << run.progress;

    for (const char* compound : {"benzene", "toluene", "ethylbenzene", "m-xylene", "phenol", "methanol", "chloroform"}) {
        const std::string left = "  " + std::string(compound);
        EXPECT_NE(run.output.find(left + std::string(25 - left.size(), ' ') +
                                  "calculation stopped: left out of the totals\n"),
                  std::string::npos)
            << run.output;
    }
    EXPECT_NE(run.output.find("\n  all compounds          every compound's calculation stopped: no totals\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find(" 0           0\n"), std::string::npos) << run.output;

    const std::set<std::string> written = {"DIRTVRN",     "auto.err",    "auto[process].out", "process.wwd",
                                           "process.wwt", "process.www", "process.wwa",       "process.ccc",
                                           "process.comments"};
    EXPECT_EQ(run.written, written);
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

using tarven::testing::control;

// The refinery plant laid in the window (the fixture's set), loaded through
// the File menu, with the program's own sums.
class RefineryWindow : public ReportWindowFixture {
protected:
    void SetUp() override {
        ReportWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        loadset("refinery-plant", "refinery");
        ASSERT_EQ(session->project.unitcount, 13);
    }
    // The compound of list entry `row` chosen, then Update.
    void update(int row) {
        auto* list3 = control<QListWidget>(window.get(), "List3");
        ASSERT_TRUE(list3 && list3->item(row));
        choose(std::string(trimright(list3->item(row)->text().toStdString())));
        ASSERT_EQ(session->calc.compoundindex, row + 1);
        MainWindowFixture::update();
    }
    void trigger(const char* name) { control<QAction>(window.get(), name)->trigger(); }
    static long count(const std::vector<std::string>& ls, const std::string& part) {
        return std::count_if(ls.begin(), ls.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Hexane stops at the API separator (unit 5). The material balance page
// then shows where it stopped and no table of what the cleared run left
// (it kept "3 air: out 8.89E-04" with a row sum of -8.89E-04), the
// stripper's detailed report the same (it explained the stripper's model
// on cleared loads), and summary I gives hexane no figures and leaves it
// out of its total, the sum of the rows it prints.
TEST_F(RefineryWindow, AfterAStopTheReportsShowTheStopNotWhatTheClearedRunLeft) {
    tarven::testing::spoilfor(*session, 5, "hexane");
    update(0);
    ASSERT_FALSE(headless.messages.shown.empty());
    const std::string stop = "The calculation of hexane stopped at unit 5 (API separator): its ";
    EXPECT_TRUE(tarven::testing::startswith(headless.messages.shown.back().text, stop)) << headless.messages.shown.back().text;

    trigger("cmdmatbal");
    ASSERT_TRUE(reportwindow() && reportwindow()->isVisible());
    tarven::testing::grabWindow(reportwindow(), "material-balance-after-stop");
    const std::vector<std::string> balance = tarven::testing::shownlines(session->report, 2);
    EXPECT_EQ(count(balance, stop), 1) << tarven::testing::joined(balance);
    EXPECT_EQ(count(balance, " air:"), 0) << tarven::testing::joined(balance);
    EXPECT_EQ(count(balance, "TOTAL AIR"), 0);

    const std::vector<std::string> stripper = viewunitreport(6);
    EXPECT_EQ(count(stripper, stop), 1) << tarven::testing::joined(stripper);
    EXPECT_EQ(count(stripper, "DETAILED CALCULATIONS"), 0) << tarven::testing::joined(stripper);
    EXPECT_EQ(count(stripper, "emission per area"), 0);

    trigger("cmdoverall");
    const std::vector<std::string> summary = tarven::testing::shownlines(session->report, 2);
    tarven::testing::grabWindow(reportwindow(), "summary-one-after-stop");
    double rows = 0, total = -1;
    bool hexane = false;
    for (const std::string& l : summary) {
        if (tarven::testing::startswith(l, "hexane"))
            hexane = l.find("calculation stopped: no figures") != std::string::npos;
        else if (tarven::testing::startswith(l, "phenol") || tarven::testing::startswith(l, "2-butanone"))
            if (l.find("stopped") == std::string::npos) rows += leadingnumber(l.substr(39));
        if (tarven::testing::startswith(l, "TOTAL ALL COMPOUNDS") && total < 0) total = leadingnumber(l.substr(39));
    }
    EXPECT_TRUE(hexane) << tarven::testing::joined(summary);
    EXPECT_EQ(count(summary, "The totals leave out hexane"), 1) << tarven::testing::joined(summary);
    EXPECT_GT(rows, 0);
    // The total and the two rows are each printed to three decimals: they
    // agree within half a unit of the third decimal each.
    EXPECT_NEAR(total, rows, 0.0015);
}

// Phenol calculates: the separator's detailed report, then the stripper's.
// The stripper explains its column once (it wrote its first block twice)
// and, having no area, shows no emission per area of its own; it showed
// the separator's, 4.538e-11 g/cm2-s.
TEST_F(RefineryWindow, TheStrippersReportShowsItsOwnFiguresOnce) {
    update(1);
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    const std::vector<std::string> separator = viewunitreport(5);
    ASSERT_EQ(count(separator, "emission per area"), 1);
    const std::vector<std::string> stripper = viewunitreport(6);
    // Its second page holds the column's explanation and its results.
    for (int page = 0; page < 1; ++page) QTest::mouseClick(control<QPushButton>(reportwindow(), "Command3"), Qt::LeftButton);
    tarven::testing::grabWindow(reportwindow(), "stripper-report");
    EXPECT_EQ(count(stripper, "The steam is saturated at"), 1) << tarven::testing::joined(stripper);
    EXPECT_EQ(count(stripper, "The fraction removed from the wastewater"), 1);
    ASSERT_EQ(count(stripper, "emission per area"), 1) << tarven::testing::joined(stripper);
    for (const std::string& l : stripper)
        if (l.find("emission per area") != std::string::npos) {
            const std::size_t digits = l.find_first_of("0123456789-", l.find("g/cm2-s") + 7);
            ASSERT_NE(digits, std::string::npos) << l;
            EXPECT_EQ(leadingnumber(l.substr(digits)), 0.0) << l;
        }
}

// The plant set to vent design mode 2 as a user sets it (File > "specify
// convergence parameters"): the mode imposes every collection unit's vent
// flow but that of unit 1, drain hub A, whose opening takes the air its
// waste's water displaces: the air flows of the collection system have no
// balanced solution. Update stops hexane at the hub, and the station's
// detailed report, with the node gas flow summary, says where the
// calculation stopped and shows no figure of the unbalanced flows. Back in
// mode 0, Update gives the report of the freshly loaded set, whose gas flows
// close.
TEST_F(RefineryWindow, AnAirFlowThatCannotBalanceLeavesNoFigure) {
    constexpr int station = 3;
    update(0);
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    const std::vector<std::string> fresh = viewunitreport(station);
    ASSERT_EQ(count(fresh, "DETAILED CALCULATIONS"), 1) << tarven::testing::joined(fresh);
    const auto balance = [](const std::vector<std::string>& ls) {
        for (const std::string& l : ls)
            if (tarven::testing::startswith(l, "balance gas flow  ")) return l;
        return std::string();
    };
    // The node gas flow summary closes to its printed tenth.
    ASSERT_FALSE(balance(fresh).empty()) << tarven::testing::joined(fresh);
    EXPECT_NEAR(leadingnumber(trimends(balance(fresh).substr(16))), 0.0, 0.05) << balance(fresh);

    headless.messages.shown.clear();
    setdesignmode("2");
    update(0);
    const std::string stop = "The calculation of hexane stopped at unit 1 (drain hub A): the air flows of the "
                             "collection system did not converge";
    EXPECT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    EXPECT_TRUE(tarven::testing::startswith(session->calc.stopnote, stop)) << session->calc.stopnote;
    long told = 0;
    for (const auto& m : headless.messages.shown)
        if (m.text.find("did not converge") != std::string::npos) ++told;
    EXPECT_EQ(told, 1);
    const std::vector<std::string> stopped = viewunitreport(station);
    tarven::testing::grabWindow(reportwindow(), "lift-station-after-air-stop");
    // The stop reads whole, once, over the lines the report breaks it into.
    std::string words;
    for (const std::string& l : stopped) words += std::string(trimends(l)) + " ";
    EXPECT_NE(words.find(stop), std::string::npos) << tarven::testing::joined(stopped);
    EXPECT_EQ(words.find(stop), words.rfind(stop));
    EXPECT_EQ(count(stopped, "l vent"), 0) << tarven::testing::joined(stopped);
    EXPECT_EQ(count(stopped, "DETAILED CALCULATIONS"), 0);
    EXPECT_TRUE(balance(stopped).empty()) << balance(stopped);
    EXPECT_EQ(count(stopped, "Gas Material balance"), 0);

    setdesignmode("0");
    update(0);
    EXPECT_EQ(session->calc.resultstate, Calc::Results::Complete);
    const std::vector<std::string> again = viewunitreport(station);
    // Its fifth page: the node's total and the station's own air.
    for (int page = 1; page < 5; ++page)
        QTest::mouseClick(control<QPushButton>(reportwindow(), "Command3"), Qt::LeftButton);
    tarven::testing::grabWindow(reportwindow(), "lift-station-balanced-again");
    EXPECT_EQ(again, fresh);
    bool node = false, vent = false;
    for (const std::string& l : again) {
        const std::string t(trimends(l));
        if (tarven::testing::startswith(t, "TOTAL loading at node")) {
            node = true;
            EXPECT_EQ(leadingnumber(trimends(t.substr(21))), 0.0) << l;
        }
        if (tarven::testing::startswith(t, "l vent ")) {
            vent = true;
            EXPECT_EQ(leadingnumber(trimends(t.substr(7))), 0.0) << l;
        }
    }
    EXPECT_TRUE(node) << tarven::testing::joined(again);
    EXPECT_TRUE(vent) << tarven::testing::joined(again);
}

// Update in the window with hexane's figures a hundredth above what enters
// at the exit (unit 9): the calculation stops hexane there, names the unit
// and the balance once, and leaves no figure; 2-butanone calculates.
TEST_F(RefineryWindow, UpdateStopsACompoundWhoseBalanceDoesNotClose) {
    tarven::testing::makeatexit(*session, 9, "hexane");
    update(0);
    EXPECT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    const std::string stop = "The calculation of hexane stopped at unit 9 (def.exit): its balance does not close: ";
    EXPECT_TRUE(tarven::testing::startswith(session->calc.stopnote, stop)) << session->calc.stopnote;
    long told = 0;
    for (const auto& m : headless.messages.shown)
        if (tarven::testing::startswith(m.text, stop)) ++told;
    EXPECT_EQ(told, 1);
    for (int u = 1; u <= session->project.unitcount; ++u) {
        EXPECT_EQ(session->calc.unitresults[static_cast<std::size_t>(u)].e, 0) << u;
        EXPECT_EQ(session->calc.unitresults[static_cast<std::size_t>(u)].cout, 0) << u;
    }
    update(2);
    EXPECT_EQ(session->calc.resultstate, Calc::Results::Complete);
}

// Hexane stops at the API separator (unit 5), phenol and 2-butanone
// calculate. Summary III gives hexane its stopped row and note, its total
// air emissions are the rows it prints (it added hexane's cleared sums as
// "." rows) and say they leave hexane out, and its tables by unit have no
// hexane column. "All unit All compound fe,fbio" names hexane's stop once,
// before the unit pages, which list the other two compounds (hexane's row
// printed zeros at every unit), each page's total the sum of its rows.
TEST_F(RefineryWindow, TheSummariesOverAllCompoundsLeaveAStoppedCompoundOutOfEveryTotal) {
    tarven::testing::spoilfor(*session, 5, "hexane");
    update(1);
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);

    trigger("cmdemissum3");
    std::vector<std::string> summary = tarven::testing::shownlines(session->report);
    tarven::testing::grabWindow(reportwindow(), "summary-three-one-stopped");
    double rows = 0, total = -1;
    bool hexane = false, bycompound = false;
    for (const std::string& l : summary) {
        if (tarven::testing::startswith(l, " hexane")) hexane = l.find("calculation stopped: no figures") != std::string::npos;
        if ((tarven::testing::startswith(l, " phenol") || tarven::testing::startswith(l, " 2-butanone")) && !bycompound)
            rows += leadingnumber(trimends(l.substr(35, 10)));
        if (tarven::testing::startswith(l, "  TOTAL AIR EMISSIONS")) total = leadingnumber(trimends(l.substr(39)));
        if (l.find("Air emissions by compound Mg/year") != std::string::npos) bycompound = true;
        if (bycompound) {
            EXPECT_EQ(l.find("hexane"), std::string::npos) << l;
        }
    }
    EXPECT_TRUE(hexane) << tarven::testing::joined(summary);
    EXPECT_TRUE(bycompound) << tarven::testing::joined(summary);
    EXPECT_EQ(count(summary, "The totals leave out hexane: its calculation stopped."), 1);
    EXPECT_GT(rows, 0);
    // The rows print five decimals, the total two.
    EXPECT_NEAR(total, rows, 0.005 + 1e-5) << tarven::testing::joined(summary);

    trigger("cmdspecial3");
    summary = tarven::testing::shownlines(session->report);
    tarven::testing::grabWindow(reportwindow(), "all-unit-pages-one-stopped");
    ASSERT_GT(summary.size(), 2u);
    EXPECT_TRUE(tarven::testing::startswith(summary[0], "hexane")) << summary[0];
    EXPECT_NE(summary[0].find("calculation stopped: no figures"), std::string::npos) << summary[0];
    EXPECT_EQ(count(summary, "The unit pages leave out hexane: its calculation stopped."), 1);
    long pages = 0;
    double pagerows = 0;
    for (std::size_t i = 1; i < summary.size(); ++i) {
        const std::string& l = summary[i];
        if (tarven::testing::startswith(l, "SUMMARY FOR EMISSIONS AT UNIT")) {
            ++pages;
            pagerows = 0;
        }
        EXPECT_FALSE(pages > 0 && tarven::testing::startswith(l, "hexane")) << l;
        // The emission is the last text of a row.
        const auto last = [](const std::string& row) { return leadingnumber(row.substr(row.find_last_of(' ') + 1)); };
        if (tarven::testing::startswith(l, "phenol") || tarven::testing::startswith(l, "2-butanone"))
            pagerows += last(l);
        if (tarven::testing::startswith(l, "Total rate for all compounds")) {
            // Each emission prints three digits.
            const double pagetotal = last(l);
            EXPECT_NEAR(pagetotal, pagerows, 0.005 * pagetotal) << l;
        }
    }
    EXPECT_GT(pages, 0) << tarven::testing::joined(summary);
}

// The words of a report, its lines joined by blanks, with every stop's note
// (each names its compound and ends with `tail`) taken out; the tokens that
// are figures: numbers with a decimal point or an exponent, and the "."
// that a mask prints for 0.
std::vector<std::string> figuresbesidenotes(const std::vector<std::string>& lines, const std::string& tail) {
    std::string words;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        for (std::string w; in >> w;) words += w + " ";
    }
    for (std::size_t at = words.find(tail); at != std::string::npos; at = words.find(tail)) {
        const std::size_t from = words.rfind("The calculation of ", at);
        const std::size_t start = from == std::string::npos ? at : from;
        const std::size_t end = at + tail.size() + (words.compare(at + tail.size(), 1, ".") == 0 ? 1 : 0);
        words.erase(start, end - start);
    }
    static const std::regex figure(R"(^[-+(]?[0-9]*\.[0-9]*([eE][-+]?[0-9]+)?[)%,;:]?$|^[eE][-+][0-9]+$)");
    std::vector<std::string> out;
    std::istringstream in(words);
    for (std::string w; in >> w;)
        if (std::regex_match(w, figure)) out.push_back(w);
    return out;
}

// The plant set to vent design mode 2 (File > "specify convergence
// parameters"): unit 1, drain hub A, whose opening takes the air its
// waste's water displaces, cannot be the network's free node, the air flows
// of the collection system have no balanced solution, and Update stops
// 2-butanone there (the message names it once). Right after, the hover
// readout over the hub says that the last Update stopped and where (it said
// "2-butanone is not calculated yet: Update will calculate it."). Then every
// View-menu report, listing and pop-up view that shows a compound's figures,
// driven through the window, carries the stop's note and no figure: before,
// "a compound unit summaries" listed every unit with ". E+00" loads and a
// total of "0. Mg/yr", the detailed calculations ran every unit on cleared
// loads, "All unit All compound fe,fbio" was an empty report, the listings
// printed zeros and the vent pattern listing air flows of no calculation,
// summaries III and IV "." rows and totals. The reports over all compounds,
// every one of which stops, show no totals and say why.
TEST_F(RefineryWindow, AfterAStopEveryReportAndTheReadoutSayWhereItStopped) {
    constexpr int station = 1; // drain hub A, where the air stops
    setdesignmode("2");
    headless.messages.shown.clear();
    update(2);
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    const std::string stop = "The calculation of 2-butanone stopped at unit 1 (drain hub A): the air flows of the "
                             "collection system did not converge";
    ASSERT_TRUE(tarven::testing::startswith(session->calc.stopnote, stop)) << session->calc.stopnote;
    long told = 0;
    for (const auto& m : headless.messages.shown)
        if (m.text.find("did not converge") != std::string::npos) ++told;
    EXPECT_EQ(told, 1);
    // What every compound's note says after its name.
    const std::string tail = session->calc.stopnote.substr(session->calc.stopnote.find(" stopped at unit 1"));

    // The readout of the compound's concentrations over the station.
    trigger("cmdcmdppm");
    const unitrec& st = session->project.units[station];
    window->sheet().Label6Click(st.sheet - 1);
    rest(st.xstart, st.ystart);
    auto* label1 = control<QLabel>(window.get(), "Label1");
    ASSERT_TRUE(label1 && label1->isVisible());
    tarven::testing::grabWindow(window.get(), "readout-after-stop");
    // The note of the reports, whole: whose calculation stopped, where and why.
    EXPECT_EQ(label1->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString(), session->calc.stopnote);

    // Each report as a user reaches it: the View-menu item (after a click on
    // the station for those of the selected unit), or the pop-up's View. The
    // lines from `inputs` on list what the user entered, not results.
    struct Case {
        const char* action;
        bool atunit;
        const char* inputs;
    };
    const Case cases[] = {
        {"cmdus", false, nullptr},           {"cmddetcalc", false, nullptr},    {"cmdactslusum", false, nullptr},
        {"cmdoverall", false, nullptr},      {"cmdemissumII", false, nullptr},  {"cmdemissum3", false, nullptr},
        {"cmdsumm4", false, "Acid base balance"}, {"cmdspecial3", false, nullptr}, {"cmdallunitsum", false, nullptr},
        {"cmdcompoundsatunit", true, nullptr}, {"cmdaceasu", true, nullptr},  {"cmdallcmpdload", true, nullptr},
        {"cmdconcunit", false, nullptr},     {"cmdwloss", false, nullptr},      {"cmdpartit", false, nullptr},
        {"cmdvents2", false, nullptr},       {"cmdmatbal", true, nullptr},      {"popup", true, "Type of unit is"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        const bool popupview = std::string(k.action) == "popup";
        if (k.atunit && !popupview) {
            QGroupBox* popup = popupof(station);
            ASSERT_TRUE(popup);
            QTest::mouseClick(control<QPushButton>(popup, "Command13"), Qt::LeftButton);
        }
        std::vector<std::string> lines;
        if (popupview) {
            lines = viewunitreport(station);
        } else {
            session->report.reportcount = 0;
            trigger(k.action);
            lines = tarven::testing::shownlines(session->report);
        }
        ASSERT_TRUE(reportwindow() && reportwindow()->isVisible());
        tarven::testing::grabWindow(reportwindow(), (std::string("after-stop-") + k.action).c_str());
        std::string words;
        for (const std::string& l : lines) words += std::string(trimends(l)) + " ";
        EXPECT_NE(words.find(tail), std::string::npos) << tarven::testing::joined(lines);
        std::vector<std::string> results = lines;
        if (k.inputs)
            for (std::size_t i = 0; i < results.size(); ++i)
                if (results[i].find(k.inputs) != std::string::npos) results.resize(i);
        // The water flow the wastes bring is the project's, not a result.
        std::erase_if(results, [](const std::string& l) { return tarven::testing::startswith(l, "TOTAL WATER FLOW"); });
        EXPECT_EQ(figuresbesidenotes(results, tail), std::vector<std::string>{}) << tarven::testing::joined(lines);
    }
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// Vent design mode 2, Update: 2-butanone stops at drain hub A. The diagram
// that a press on the pop-up's free area opens, of the station (a
// collection unit) and of the stripper (a treatment unit), says that the
// compound stopped, where and why, and draws no box, outline or line: it
// drew every box with zeros and said nothing of the stop, while its own
// "Material balance" button showed the stop's note.
TEST_F(RefineryWindow, TheBalanceDiagramAfterAStopSaysWhereItStoppedAndDrawsNoFigure) {
    constexpr int station = 3;
    opensbalancediagram();
    setdesignmode("2");
    update(2);
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    const std::string stop = "The calculation of 2-butanone stopped at unit 1 (drain hub A): the air flows of the "
                             "collection system did not converge";
    struct Case {
        int unit;
        const char* button;
    };
    for (const Case k : {Case{station, "Material balance"}, Case{6, "Unit report"}}) {
        SCOPED_TRACE(k.unit);
        headless.messages.shown.clear();
        reports::ui::Form1* diagram = balancediagramof(k.unit);
        for (const auto& m : headless.messages.shown) ADD_FAILURE() << m.text;
        ASSERT_TRUE(diagram);
        tarven::testing::grabWindow(diagram, ("balance-diagram-after-stop-" + std::to_string(k.unit)).c_str());
        QLabel* note = diagram->stopnote();
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(tarven::testing::startswith(note->text().toStdString(), stop)) << note->text().toStdString();
        EXPECT_NE(note->text().toStdString().find("No balance is drawn"), std::string::npos);
        for (int i = 0; i <= 10; ++i) {
            EXPECT_FALSE(diagram->box(i)->isVisible()) << i;
            EXPECT_EQ(diagram->box(i)->text().toStdString(), "") << i;
        }
        for (QObject* o : diagram->children())
            if (!o->isWidgetType() && o->objectName().startsWith("Line")) {
                EXPECT_FALSE(o->property("visible").toBool()) << o->objectName().toStdString();
            }
        EXPECT_FALSE(control<QWidget>(diagram, "Shape1")->isVisible());
        EXPECT_EQ(control<QPushButton>(diagram, "Command1")->text().toStdString(), k.button);
        diagram->close();
    }

    // Back in mode 0 the station calculates: the diagram draws its figures.
    session->project.generalSettings().venttargetmode() = 0;
    update(2);
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    reports::ui::Form1* diagram = balancediagramof(station);
    ASSERT_TRUE(diagram);
    tarven::testing::grabWindow(diagram, "balance-diagram-open-station");
    EXPECT_FALSE(diagram->stopnote()->isVisible());
    EXPECT_TRUE(diagram->box(5)->isVisible());
    EXPECT_TRUE(tarven::testing::startswith(diagram->box(5)->text().toStdString(), "air emission summary (g/s)"));
    diagram->close();
}

} // namespace
} // namespace tarven::app
