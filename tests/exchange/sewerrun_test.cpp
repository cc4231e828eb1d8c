// The sewer-model exchange run in a scratch work folder: the shipped command
// script with the built trnk, scripts that overrun, write nothing or are
// cancelled, and the output viewer.
#include "exchange/sewerinputs.h"
#include "exchange/sewerrun.h"

#include "../session/sessionfixture.h"
#include "sewerfixture.h"
#include "sewermodel/trnk.h"
#include "support/processgone.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

namespace tarven::exchange {
namespace {

namespace fs = std::filesystem;

class RecordingWait : public SewerRunWait {
public:
    std::string text;
    int limit = 0;
    int opened = 0, closed = 0, turns = 0;
    int cancelafter = -1; // cancels at this many looks; -1 never
    void begin(const std::string& t, int l) override {
        text = t;
        limit = l;
        ++opened;
    }
    void progress(int) override {}
    bool cancelled() override { return cancelafter >= 0 && ++turns > cancelafter; }
    void done() override { ++closed; }
};

using sewerfixture::place;

using sewerfixture::testcompound;

class SewerRun : public testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        s->databases.appfolder = TARVEN_TRNK_DIR;
        shippedtemplates(s->databases.workfolder);
        fixture(s->project);
        s->calc.compoundindex = 1;
        headless.clock.fixed = platform::DateTime{2026, 3, 4, 10, 0, 0};
    }
    static void shippedtemplates(const std::string& work) {
        for (const char* n : {"isbl.fin", "trnk.fin"})
            fs::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + "../work/" + n, work + n,
                          fs::copy_options::overwrite_existing);
    }
    // Sheet 1: a source basin draining into an exit; sheet 2: a pipe into a
    // manhole into the exit pipe, the first with waste 1.
    static void fixture(Project& p) {
        p.sysdesc.maintitle = "sewer fixture";
        p.compounds[1] = testcompound();
        p.compounds[2] = testcompound();
        wasterec& w = p.wastes[1];
        w.flow = 10;
        w.temp = 25;
        w.oil = 50;
        w.conc[1] = 5;
        w.conc[2] = 7;
        p.wastecount = 1;
        place(p, 1, 3, 1, 2, 0).waste = 1;
        p.units[1].cmr = 30;
        p.units[1].cmarea = 2;
        place(p, 2, 1, 1, 2, 1);
        place(p, 11, 3, 2, 12, 0).waste = 1;
        place(p, 12, 5, 2, 13, 11);
        place(p, 13, 3, 2, 13, 12);
        auto g = p.generalSettings();
        g.windSpeed() = 335.3f;
        g.wasteDropWindFraction() = 0.5f;
        g.airTemperature() = 20;
        g.relativeHumidity() = 70;
        p.unittemplates[5].cmdrop = 90;
    }
    // A command script of the test's own in a data folder of its own.
    void script(const std::string& text) {
        s->databases.datafolder = d.folder("data");
        d.write("data/runquor.sh", text);
    }
    SewerRunResult run(std::chrono::milliseconds limit = sewerRunLimit) {
        return cmdquorvane(*s, wait, [this] { ++shown; }, limit);
    }
    std::vector<std::string> reportlines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= s->report.reportcount; ++i) out.push_back(s->report.line(i));
        return out;
    }
    long find(const std::string& text) const {
        for (long i = 1; i <= s->report.reportcount; ++i)
            if (s->report.line(i).find(text) != std::string::npos) return i;
        return -1;
    }
    RecordingWait wait;
    int shown = 0;
};

TEST_F(SewerRun, GoldenInputFilesAndTrnkReadsThem) {
    writesewerinputs(*s);
    const std::string work = s->databases.workfolder;
    EXPECT_EQ(testing::readFile(work + "isbl.in"), testing::readFile(std::string(TARVEN_EXCHANGE_FIXTURES) + "sewer_isbl.in"));
    EXPECT_EQ(testing::readFile(work + "trnk.in"), testing::readFile(std::string(TARVEN_EXCHANGE_FIXTURES) + "sewer_trnk.in"));
    trnk::Network net;
    EXPECT_NO_THROW(trnk::readnetwork(net, testing::readFile(work + "trnk.in")));
}

TEST_F(SewerRun, CompoundIndexZeroWritesTheFirstCompound) {
    s->calc.compoundindex = 0;
    s->project.compounds[1].name = "first";
    writesewerinputs(*s);
    EXPECT_EQ(s->calc.compoundindex, 1);
    EXPECT_EQ(s->calc.curcompound.name, "first");
    const std::string trnkin = testing::readFile(s->databases.workfolder + "trnk.in");
    // The source's two lines: branch 1, then 10 L/s, 25 C, 5 ppm, oil 50 ppm.
    EXPECT_NE(trnkin.find("\n1\n10,25,5,5e-05\n"), std::string::npos) << trnkin;
}

TEST_F(SewerRun, ShippedScriptAndTrnkGiveTheFourSections) {
    const SewerRunResult r = run();
    ASSERT_EQ(r.end, SewerRunEnd::Shown) << r.why;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(wait.text, "PLEASE WAIT FOR QUORVANE MODEL TO CALCULATE AND DISPLAY");
    EXPECT_EQ(wait.limit, 120);
    EXPECT_EQ(wait.closed, 1);
    EXPECT_TRUE(headless.messages.shown.empty());
    const auto lines = reportlines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "         Quorvane Outside Battery Run  03-04-2026");
    EXPECT_EQ(lines[1], "  sewer fixture" + std::string(27, ' ') + "   benzene");
    EXPECT_EQ(s->report.pagetable().substr(0, 1), "3");
    const long a = find("Inside the battery limit input file");
    const long b = find("Outside the battery limit input file");
    const long c = find("Quorvane CALCULATIONS:Inside the battery limit");
    const long e = find("Quorvane CALCULATIONS:Outside the battery limit");
    EXPECT_TRUE(a > 3 && b > a && c > b && e > c) << a << " " << b << " " << c << " " << e;
    EXPECT_EQ(s->report.line(a - 2), std::string(80, '_'));
    EXPECT_EQ(s->report.line(a - 1), "");
    EXPECT_EQ(s->report.line(a + 2), std::string(80, '_'));
    EXPECT_EQ(s->report.line(b - 3), "@NEW PAGE");
    EXPECT_NE(s->report.line(c + 3).find("No inside-battery-limit model is installed"), std::string::npos);
    // TRNK's report follows its heading, as trnk.out holds it (without
    // trailing blanks).
    std::ifstream trnkout(s->databases.workfolder + "trnk.out");
    long at = e + 3;
    int compared = 0;
    for (std::string l; std::getline(trnkout, l) && compared < 20; ++at, ++compared) {
        while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
        EXPECT_EQ(s->report.line(at), l);
    }
    EXPECT_EQ(compared, 20);
    EXPECT_EQ(s->report.line(s->report.reportcount), "@NEW PAGE");
}

// A run whose TRNK report is not whole has failed: the report shows what
// TRNK wrote, and the message says so in TRNK's words. Its stop on a pipe
// too small, its stop on its input (a node that drains nowhere) and a
// script that ends with a status other than 0 after a whole report.
TEST_F(SewerRun, ARunWithoutTrnksWholeReportFailsWithTrnksMessage) {
    struct Case {
        const char* what;
        float flow;          // the waste's, L/s
        const char* script;  // the command script; none: the shipped one
        const char* message;
    };
    const Case cases[] = {
        // 5 m3/s is far beyond what a 30 cm pipe carries.
        {"pipe too small", 5000, nullptr,
         "Diameter too small for prescribed flowrate in      branch number 1\nBranch 1 is unit 11"},
        // trnk.in cut after its first two records.
        {"input error", 10, "echo isbl > isbl.out\nprintf '1\\n1\\n' > trnk.in\n\"${TARVEN_APPFOLDER}trnk\"\n",
         "Input error"},
        {"script status", 10, "echo isbl > isbl.out\n\"${TARVEN_APPFOLDER}trnk\"\nexit 3\n",
         "the command script ended with status 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = std::make_unique<Session>(headless.platform());
        SetUp();
        headless.messages.shown.clear();
        shown = 0;
        s->project.wastes[1].flow = c.flow;
        if (c.script) script(c.script);
        const SewerRunResult r = run();
        EXPECT_EQ(r.end, SewerRunEnd::Failed);
        EXPECT_NE(r.why.find(c.message), std::string::npos) << r.why;
        EXPECT_NE(r.why.find("TRNK did not complete its run on the sewer of sheet 2"), std::string::npos) << r.why;
        // The report shows what TRNK wrote, then the message says it failed.
        EXPECT_EQ(shown, 1);
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, std::string(sewerErrorText) + "\n" + r.why);
    }
}

// A field the project has no value for is written as TRNK's default, and the
// report says so under its heading, naming the unit, the field and the file.
TEST_F(SewerRun, AFieldWrittenAsTheModelsDefaultIsNamedInTheReport) {
    s->project.units[12].slope = 0;
    s->project.units[12].name = "MH-2";
    const SewerRunResult r = run();
    ASSERT_EQ(r.end, SewerRunEnd::Shown) << r.why;
    const std::string note =
        "trnk.in: unit 12 \"MH-2\" has no value for its slope (0.01); the sewer model's default is written.";
    EXPECT_EQ(r.notes, std::vector<std::string>{note});
    EXPECT_EQ(s->report.line(4), "  " + note);
    EXPECT_NE(testing::readFile(work("trnk.in")).find("\n2,0.3,100,0.01\n"), std::string::npos);
}

TEST(SewerReport, WholeOnlyWithItsEmissionTotals) {
    const trnk::RunOutcome whole = trnk::runtrnk(testing::readFile(std::string(TRNK_EXAMPLE_DIR) + "trnk.in"));
    ASSERT_EQ(whole.status, trnk::exitReport);
    EXPECT_EQ(trnkreportproblem(whole.out), "");
    // Cut before the totals, or no more than a stop line.
    const std::string cut = whole.out.substr(0, whole.out.find("Total network emissions"));
    EXPECT_NE(trnkreportproblem(cut).find("ends before its emission totals"), std::string::npos);
    EXPECT_EQ(trnkreportproblem(" Input error: trnk.in ends in record 4\n"), "Input error: trnk.in ends in record 4");
    EXPECT_EQ(trnkreportproblem(""), "TRNK wrote an empty trnk.out");
}

TEST_F(SewerRun, BlanksAndShellCharactersInFolderNamesChangeNothingThatRuns) {
    const std::string odd = d.folder("w o;$(touch pwned)'\"k");
    s->databases.workfolder = odd;
    shippedtemplates(odd);
    s->databases.datafolder = d.folder("d a`touch pwned2`");
    fs::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + sewerScriptName, s->databases.datafolder + sewerScriptName);
    const SewerRunResult r = run();
    EXPECT_EQ(r.end, SewerRunEnd::Shown) << r.why;
    EXPECT_TRUE(fs::exists(odd + "trnk.out"));
    for (const auto& f : fs::recursive_directory_iterator(d.path())) {
        EXPECT_NE(f.path().filename(), "pwned");
        EXPECT_NE(f.path().filename(), "pwned2");
    }
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

TEST_F(SewerRun, OverrunEndsTheScriptsWholeGroupAndShowsNoReport) {
    script("sleep 30 &\necho $! > child.pid\nwait\n");
    const SewerRunResult r = run(std::chrono::milliseconds(300));
    EXPECT_EQ(r.end, SewerRunEnd::TimedOut);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text.substr(0, 30), "ERROR IN QUORVANE CALCULATIONS");
    EXPECT_NE(headless.messages.shown[0].text.find("did not finish"), std::string::npos);
    std::ifstream pidfile(s->databases.workfolder + "child.pid");
    int pid = 0;
    ASSERT_TRUE(pidfile >> pid);
    EXPECT_TRUE(::tarven::testing::processgone(pid)) << "the script's child " << pid << " still runs";
}

TEST_F(SewerRun, CancelStopsTheRun) {
    script("sleep 30\n");
    wait.cancelafter = 2;
    const SewerRunResult r = run();
    EXPECT_EQ(r.end, SewerRunEnd::Cancelled);
    EXPECT_EQ(wait.closed, 1);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find("cancelled"), std::string::npos);
}

TEST_F(SewerRun, ScriptWritingNothingNeverShowsAnEarlierOutput) {
    d.write("work/isbl.out", "EARLIER RUN\n");
    d.write("work/trnk.out", "EARLIER RUN\n");
    script("exit 0\n");
    const SewerRunResult r = run();
    EXPECT_EQ(r.end, SewerRunEnd::Failed);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(fs::exists(work("trnk.out")));
    EXPECT_EQ(find("EARLIER RUN"), -1);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find("without writing"), std::string::npos);
}

TEST_F(SewerRun, MissingTemplateStartsNothingAndTheDatabasesStillRead) {
    fs::remove(work("isbl.fin"));
    d.write("work/trnk.in", "KEPT\n");
    script("echo started > started\n");
    const SewerRunResult r = run();
    EXPECT_EQ(r.end, SewerRunEnd::Failed);
    EXPECT_FALSE(fs::exists(work("started")));
    EXPECT_EQ(testing::readFile(work("trnk.in")), "KEPT\n");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(wait.opened, 0);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find("isbl.fin"), std::string::npos);
    EXPECT_NE(s->databases.compounds.master(95).name.find("benzene"), std::string::npos);
}

TEST_F(SewerRun, ACompoundTheHenryFitCannotTakeStopsBeforeAnyFileNamingItAndWhy) {
    const struct {
        float antoinec;
        const char* why;
    } cases[] = {
        {-25, "Antoine constant C = -25 (with B = 1211.033) gives no finite temperature slope between 25 and 35 C"},
        {-35, "Antoine constant C = -35 (with B = 1211.033) gives no finite temperature slope between 25 and 35 C"},
    };
    for (const auto& c : cases) {
        s->project.compounds[1].antoinec = c.antoinec;
        fs::remove(work("isbl.in"));
        fs::remove(work("trnk.in"));
        headless.messages.shown.clear();
        script("echo started > started\n");
        EXPECT_EQ(run().end, SewerRunEnd::Failed) << c.antoinec;
        EXPECT_FALSE(fs::exists(work("started")));
        EXPECT_FALSE(fs::exists(work("isbl.in")));
        EXPECT_FALSE(fs::exists(work("trnk.in")));
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        const std::string& text = headless.messages.shown[0].text;
        EXPECT_NE(text.find("the compound benzene cannot be fitted to the models' Henry's law form: its " +
                            std::string(c.why)),
                  std::string::npos)
            << text;
    }
}

TEST_F(SewerRun, SheetTwoWithoutAnOutletStopsBeforeTheScript) {
    s->project.units[13].endunit = 0;
    script("echo started > started\n");
    EXPECT_EQ(run().end, SewerRunEnd::Failed);
    EXPECT_FALSE(fs::exists(work("started")));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find("outlet"), std::string::npos);
}

TEST_F(SewerRun, ReadOnlyDataFolderDoesNotFailTheRun) {
    script("echo one > isbl.out\n\"${TARVEN_APPFOLDER}trnk\"\n");
    fs::permissions(s->databases.datafolder, fs::perms::owner_read | fs::perms::owner_exec);
    const SewerRunResult r = run();
    fs::permissions(s->databases.datafolder, fs::perms::owner_all);
    EXPECT_EQ(r.end, SewerRunEnd::Shown) << r.why;
}

TEST_F(SewerRun, ViewerShowsTheOutputsUnderTheRunsHeadings) {
    script("echo isbl result > isbl.out\nprintf 'trnk line 1\\r\\ntrnk line 2\\r\\n' > trnk.out\n");
    // Output that is no whole TRNK report: shown, and the run has failed.
    ASSERT_EQ(run().end, SewerRunEnd::Failed);
    const auto runlines = reportlines();
    cmdviewquor(*s, [this] { ++shown; });
    EXPECT_EQ(shown, 2);
    const auto lines = reportlines();
    ASSERT_GE(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i], runlines[i]);
    const std::vector<std::string> body(lines.begin() + 3, lines.end());
    const std::string rule(80, '_');
    EXPECT_EQ(body, (std::vector<std::string>{rule, "", "Quorvane CALCULATIONS:Inside the battery limit", "", rule,
                                              "isbl result", "@NEW PAGE", rule, "",
                                              "Quorvane CALCULATIONS:Outside the battery limit", "", rule,
                                              "trnk line 1", "trnk line 2", "@NEW PAGE"}));
    // Without the outputs each section says so.
    fs::remove(work("trnk.out"));
    cmdviewquor(*s, {});
    EXPECT_NE(find("trnk.out is not there"), -1);
}

// TRNK's stop on a branch is followed, in the run's report and in the
// viewer, by the unit that branch was in the run that wrote the output:
// still after a later run that wrote none and after the sheet changed; a
// pumped unit handed over as a gravity pipe is said so before the run.
// Output files no run recorded name no unit.
TEST_F(SewerRun, TheStopOnABranchNamesItsUnitAsTheRunHadIt) {
    s->project.units[12].type = 15; // a lift station between the two pipes
    s->project.units[12].name = "wet well";
    script("echo isbl > isbl.out\nprintf ' Diameter too small for prescribed flowrate in      branch number 2\\n' > "
           "trnk.out\n");
    ASSERT_EQ(run().end, SewerRunEnd::Failed);
    const std::string named =
        "  Branch 2 is unit 12 \"wet well\" (lift station), which the exchange handed to TRNK as a gravity pipe.";
    EXPECT_NE(wait.text.find("unit 12 \"wet well\" (lift station) as branch 2."), std::string::npos) << wait.text;
    const auto afterstop = [this] {
        const long at = find("Diameter too small for prescribed flowrate");
        return at > 0 && at < s->report.reportcount ? s->report.line(at + 1) : std::string("(none)");
    };
    EXPECT_EQ(afterstop(), named);

    // A later run refused before the start, on a sheet changed since.
    s->project.units[12].name = "renamed";
    s->project.units[13].endunit = 0;
    ASSERT_EQ(run().end, SewerRunEnd::Failed);
    cmdviewquor(*s, {});
    EXPECT_EQ(afterstop(), named);

    // Output files that no run recorded: the viewer names no unit.
    fs::remove(work(sewerRunRecordName));
    cmdviewquor(*s, {});
    EXPECT_EQ(afterstop(), "@NEW PAGE");
}

// The viewer after runs that wrote no output: a run refused before the
// start leaves the output of the run before it, which the viewer shows under
// that run's compound and time with a line saying that the last run wrote
// none; a cancelled run leaves no output at all. Output files no run
// recorded are shown under no compound's name.
TEST_F(SewerRun, ViewerNamesTheRunItsFilesComeFromAfterARunWithoutOutput) {
    script("echo isbl result > isbl.out\necho trnk result > trnk.out\nsleep \"$(cat pause 2>/dev/null || echo 0)\"\n");
    // Output that is no whole TRNK report: shown, and the run has failed.
    ASSERT_EQ(run().end, SewerRunEnd::Failed);
    const std::string title = "  sewer fixture" + std::string(27, ' ') + "   ";
    auto view = [this] {
        cmdviewquor(*s, [this] { ++shown; });
        return reportlines();
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };

    // Toluene is chosen and its run is refused: sheet 2 has no exit.
    s->project.compounds[2].name = "toluene";
    s->calc.compoundindex = 2;
    s->project.units[13].endunit = 0;
    headless.clock.fixed = platform::DateTime{2026, 3, 4, 10, 5, 0};
    ASSERT_EQ(run().end, SewerRunEnd::Failed);
    auto lines = view();
    EXPECT_EQ(lines[1], title + "benzene");
    EXPECT_TRUE(has(lines, "  The last run (03-04-2026 10:05:00, toluene) wrote no output: sheet 2 has no exit"));
    EXPECT_TRUE(has(lines, "  The output files below come from the run of 03-04-2026 10:00:00 (benzene)."));
    EXPECT_TRUE(has(lines, "trnk result"));

    // Toluene's run is cancelled while the models run: nothing they wrote is shown.
    s->project.units[13].endunit = 13;
    d.write("work/pause", "30\n");
    wait.cancelafter = 5;
    headless.clock.fixed = platform::DateTime{2026, 3, 4, 10, 9, 0};
    ASSERT_EQ(run().end, SewerRunEnd::Cancelled);
    lines = view();
    EXPECT_EQ(lines[1], title + "toluene");
    EXPECT_TRUE(has(lines, "  The last run (03-04-2026 10:09:00, toluene) wrote no output: The run was cancelled"));
    EXPECT_FALSE(has(lines, "result"));
    EXPECT_FALSE(has(lines, "benzene"));

    // Output files that no run of this program recorded.
    fs::remove(work(sewerRunRecordName));
    d.write("work/trnk.out", "FROM ELSEWHERE\n");
    lines = view();
    EXPECT_EQ(lines[1], "  sewer fixture"); // no compound
    EXPECT_TRUE(has(lines, "  No record names the run that wrote the output files below."));
    EXPECT_FALSE(has(lines, "toluene"));
}

} // namespace
} // namespace tarven::exchange
