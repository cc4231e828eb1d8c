// The unattended modes "auto", "auto[name]" and "A$" over small sheets of
// three units, two compounds of the shipped database and two wastes, in a
// work folder of their own: the files they read and write, the problems they
// report, and the tarven program running them without a display.
#include "support/badsheets.h"
#include "support/programrun.h"
#include "support/testpaths.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include "app/batch/automodes.h"
#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "core/records.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "reports/summaries/autosummary.h"
#include "session/projectcommands.h"
#include "session/session.h"
#include "session/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

// Every member of a set, by extension.
std::map<std::string, std::string> setBytes(const std::string& base) {
    std::map<std::string, std::string> out;
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"}) out[ext] = readFile(base + ext);
    return out;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// A unit line: number, type, start, end, splits, three wastes, 0 (the values
// of the line), the name, the parameters from field 12 on, then x and y (m).
std::string unitline(const std::string& n, const std::string& type, const std::string& end, const std::string& waste,
                     const std::string& name, const std::string& x, const std::vector<std::string>& parms = {}) {
    std::vector<std::string> f{n, type, "0", end, "0", "0", waste, "0", "0", "0", name};
    f.insert(f.end(), parms.begin(), parms.end());
    f.resize(29);
    f.push_back(x);
    f.push_back("300");
    return tabline(f);
}

// An open quiescent surface (type 21) from field 12 on: water at 25 C, kl
// 2.78E-6 m/s, 30 m long, 3.96 m wide, 1.68 m deep, no vent air, oil or
// film, biomass 2.5 g/L, pH 7.
const std::vector<std::string> surface = {"25", "2.78e-6", "30", "3.96", "1.68", "0", "0", "0", "0",
                                          "0",  "2.5",     "0",  "0",    "0",    "0", "0", "0", "7"};

// The sheets: sheet 1 of 1000 m x 600 m; the open surface 1 (waste 1) into
// the open surface 2 (waste 2) into the exit 3. Benzene and toluene from
// master.ch7 (records 95 and 150). Waste 1: 2 L/s with 10 ppm benzene and
// 5 ppm toluene; waste 2: 0.5 L/s with 1 ppm benzene.
const std::vector<std::string> unitlines = {
    tabline({"1", "1", "-999", "30", "0", "0", "90", "0", "0", "1000", "600"}),
    unitline("1", "21", "2", "1", "first basin", "100", surface),
    unitline("2", "21", "3", "2", "second basin", "400", surface),
    unitline("3", "46", "3", "0", "exit", "800"),
};
const std::vector<std::string> compoundlines = {"1\tbenzene\t95\t0", "2\ttoluene\t150\t0"};
const std::vector<std::string> wastelines = {
    "process water\twashdown", "0\t0", "0\t0", "0\t0", "\t", "25\t25", "2\t0.5", "\t", "0\t0", "0\t0", "10\t1", "5\t0",
};

// Waste loads (g/s): benzene 2 x 10 / 1000 + 0.5 x 1 / 1000 = 0.0205;
// toluene 2 x 5 / 1000 = 0.01. In lb/yr at 31557600 / 453.592 = 69572.6645
// per g/s: 1426.2396 and 695.72665.
constexpr double benzeneLbPerYear = 0.0205 * 69572.6645;
constexpr double tolueneLbPerYear = 0.01 * 69572.6645;

class AutoModes : public ::testing::Test {
protected:
    void SetUp() override {
        app = d.folder("app");
        work = d.folder("work");
        d.write("app/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
        newsession();
    }

    // A fresh run of the program: start-up over the build's data files.
    void newsession() {
        s = std::make_unique<Session>(headless.platform(errors));
        ASSERT_FALSE(startup(s->databases, app, s->calc.curcompound, s->platform));
        s->loadunittypes();
        host = std::make_unique<BatchReportHost>(*s);
    }

    // The sheets with their heading lines (the "auto" mode's form).
    void writeautosheets() {
        std::vector<std::string> units{"sheet\ttype", "units", ""};
        units.insert(units.end(), unitlines.begin(), unitlines.end());
        std::vector<std::string> compounds{"index\tname", "compounds"};
        compounds.insert(compounds.end(), compoundlines.begin(), compoundlines.end());
        const char* labels[] = {"name", "solids", "oil", "dis.sol", "color", "temp",
                                "flow", "code", "drop", "radius", "benzene", "toluene"};
        std::vector<std::string> wastes{"label\twaste 1\twaste 2"};
        for (std::size_t i = 0; i < wastelines.size(); ++i) wastes.push_back(std::string(labels[i]) + "\t" + wastelines[i]);
        d.write("work/autounit.txt", crlf(units));
        d.write("work/autocomp.txt", crlf(compounds));
        d.write("work/autowast.txt", crlf(wastes));
    }
    // The sheets without heading lines (the "auto[" mode's form).
    void writenamedsheets(const std::string& name) {
        d.write("work/" + name + ".unt", crlf(unitlines));
        d.write("work/" + name + ".cmp", crlf(compoundlines));
        d.write("work/" + name + ".was", crlf(wastelines));
    }

    int run(const std::string& commandline) {
        s->commandline = commandline;
        return runbatchmode(*s, errors, host.get());
    }

    std::string errortext() const { return readFile(work + "auto.err"); }
    bool saved(const std::string& base) const { return fs::exists(work + base + ".wwd"); }

    // The batch summary: eight fields per compound, the loads as expected.
    void expectsummary(const std::string& file) const {
        const auto lines = crlflines(readFile(work + file));
        ASSERT_EQ(lines.size(), 2u) << file;
        const double expected[] = {benzeneLbPerYear, tolueneLbPerYear};
        const char* names[] = {"benzene", "toluene"};
        const char* numbers[] = {" 95", " 150"};
        for (std::size_t i = 0; i < 2; ++i) {
            const auto f = tabfields(lines[i]);
            ASSERT_EQ(f.size(), 8u) << lines[i];
            EXPECT_EQ(f[0], names[i]);
            EXPECT_EQ(f[1], numbers[i]);
            const double waste = std::stod(f[2]);
            EXPECT_NEAR(waste, expected[i], expected[i] * 1e-5) << lines[i];
            // Each share of the load lies within it; the emitted share is not 0.
            for (std::size_t k = 3; k < 8; ++k) {
                const double v = std::stod(f[k]);
                EXPECT_GE(v, 0) << lines[i];
                EXPECT_LE(v, waste * (1 + 1e-5)) << lines[i];
            }
            EXPECT_GT(std::stod(f[3]), 0) << lines[i];
        }
    }

    TempDir d;
    std::string app, work;
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    std::unique_ptr<Session> s;
    std::unique_ptr<BatchReportHost> host;
};

TEST(AutoCommandLine, NameFolderAndProject) {
    EXPECT_EQ(autoname("auto[abc]"), "abc");
    EXPECT_EQ(autoname("auto[]"), "");
    EXPECT_EQ(autoname("auto[a]b]"), "a");
    EXPECT_EQ(autoname("auto[abc"), std::nullopt);
    EXPECT_EQ(autoname("auto["), std::nullopt);
    // A "]" beyond the 200th character: the name ends at the 200th.
    const std::string longname(300, 'x');
    EXPECT_EQ(autoname("auto[" + longname + "]"), std::string(195, 'x'));

    EXPECT_TRUE(leavesworkfolder("auto[../x]"));
    EXPECT_TRUE(leavesworkfolder("auto[a/b]"));
    EXPECT_TRUE(leavesworkfolder("auto/x"));
    EXPECT_TRUE(leavesworkfolder("auto[a..b]"));
    EXPECT_FALSE(leavesworkfolder("auto[a.b]"));
    EXPECT_FALSE(leavesworkfolder("autoX"));

    struct Case {
        const char* line;
        const char* project;
        const char* folder;
    } cases[] = {
        {"A$/p/plant.wwd|/out/", "/p/plant.wwd", "/out/"},
        {"A$ plant.wwd  |  /out dir/  ", " plant.wwd", "/out dir/"},
        {"A$plant.wwd", "plant.wwd", "/work/"},
        {"A$plant.wwd   ", "plant.wwd", "/work/"},
        {"A$|/o/", "", "/o/"},
    };
    for (const Case& c : cases) {
        const AgautoCommand got = parseagauto(c.line, "/work/");
        EXPECT_EQ(got.project, c.project) << c.line;
        EXPECT_EQ(got.folder, c.folder) << c.line;
    }
}

TEST_F(AutoModes, AutoImportsTheThreeSheetsSummarisesAndSavesAsAuto) {
    writeautosheets();
    EXPECT_EQ(run("auto"), 0) << errortext();
    expectsummary("auto.out");
    EXPECT_TRUE(saved("auto"));
    EXPECT_EQ(errortext(), "");
    EXPECT_EQ(s->window.projectcaption, "Project auto");
    EXPECT_EQ(s->calc.compoundindex, 1); // compound 1, current before the sums, is current again
    // Summary II closed its page and opened the report window.
    EXPECT_EQ(host->count("show"), 1);
    EXPECT_NE(s->report.line(3).find("Project auto"), std::string::npos) << s->report.line(3);

    // The saved set holds the imported units and compounds.
    Project p;
    int compounds = 0;
    ASSERT_FALSE(readprojectset(work + "auto.wwd", p, compounds));
    EXPECT_EQ(compounds, 2);
    EXPECT_EQ(p.unitcount, 3);
    EXPECT_EQ(p.units[2].type, 21);
    EXPECT_EQ(p.compounds[1].number, 95);
}

TEST_F(AutoModes, AnyOtherTextAfterAutoIsThePlainMode) {
    writeautosheets();
    EXPECT_EQ(run("autoX"), 0) << errortext();
    expectsummary("autoX.out");
    EXPECT_TRUE(saved("auto"));
}

TEST_F(AutoModes, AutoNamedImportsTheNamedSheetsWithoutHeadings) {
    writenamedsheets("abc");
    EXPECT_EQ(run("auto[abc]"), 0) << errortext();
    expectsummary("auto[abc].out");
    EXPECT_TRUE(saved("abc"));
    EXPECT_FALSE(saved("auto"));
    EXPECT_EQ(errortext(), "");
    EXPECT_EQ(s->window.autonamemode, 1);
    EXPECT_EQ(s->window.projectcaption, "Project abc");
    // Summary II ends without its page closed and without a window.
    EXPECT_EQ(host->count("show"), 0);
    EXPECT_NE(s->report.line(s->report.reportcount).find("TOTAL WATER FLOW"), std::string::npos);
}

TEST_F(AutoModes, AnEmptyNameReadsTheSheetsNamedByTheirExtensionsOnly) {
    writenamedsheets("");
    EXPECT_EQ(run("auto[]"), 0) << errortext();
    expectsummary("auto[].out");
    EXPECT_TRUE(saved(""));
}

TEST_F(AutoModes, ImproperCommandLinesEndBeforeAnyImport) {
    writenamedsheets("abc");
    writeautosheets();
    d.write("x.unt", crlf(unitlines));
    for (const char* line : {"auto[abc", "auto[../x]", "auto/../../x", "auto[a/b]"}) {
        SCOPED_TRACE(line);
        s->project.unitcount = 0;
        EXPECT_EQ(run(line), 1);
        EXPECT_EQ(errortext(), "Improper file name given.  Procedure ended.\r\n");
        EXPECT_EQ(s->project.unitcount, 0);
        EXPECT_FALSE(saved("abc"));
        EXPECT_FALSE(saved("auto"));
        EXPECT_FALSE(fs::exists(d.path() + "x.wwd"));
        EXPECT_EQ(headless.messages.shown.size(), 0u);
    }
}

constexpr char notTaken[] = "Nothing of the sheets was taken: no result file was written and no project was saved.";

TEST_F(AutoModes, AMissingSheetIsNamedAndNothingIsSaved) {
    writenamedsheets("abc");
    fs::remove(work + "abc.was");
    EXPECT_EQ(run("auto[abc]"), 1);
    const auto lines = crlflines(errortext());
    ASSERT_EQ(lines.size(), 2u) << errortext();
    EXPECT_NE(lines[0].find(work + "abc.was"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], notTaken);
    EXPECT_FALSE(saved("abc"));
    EXPECT_FALSE(fs::exists(work + "auto[abc].out"));
    EXPECT_EQ(s->project.unitcount, 0); // the units sheet read is not taken either
}

// Refused lines of any of the three sheets are all named, and nothing of
// the sheets is taken: the run calculates nothing, writes no result file
// and saves nothing. (The other lines were taken, calculated and saved.)
TEST_F(AutoModes, RefusedSheetLinesStopTheRunBeforeAnyResult) {
    for (const char* mode : {"auto[abc]", "auto"}) {
        SCOPED_TRACE(mode);
        newsession();
        const bool named = mode[4] == '[';
        if (named) writenamedsheets("abc");
        else writeautosheets();
        const std::string unitsheet = work + (named ? "abc.unt" : "autounit.txt");
        const std::string wastesheet = work + (named ? "abc.was" : "autowast.txt");
        std::vector<std::string> units = crlflines(readFile(unitsheet));
        units.push_back(unitline("401", "3", "2", "0", "beyond the records", "100"));
        d.write(unitsheet.substr(d.path().size()), crlf(units));
        std::string wastes = readFile(wastesheet);
        const std::size_t flow = wastes.find("2\t0.5");
        ASSERT_NE(flow, std::string::npos);
        wastes.replace(flow, 5, "2\tabc");
        d.write(wastesheet.substr(d.path().size()), wastes);

        EXPECT_EQ(run(mode), 1);
        const auto lines = crlflines(errortext());
        ASSERT_EQ(lines.size(), 3u) << errortext();
        const int unitat = named ? 5 : 8, wasteat = named ? 7 : 8;
        EXPECT_EQ(lines[0].rfind(unitsheet + " line " + std::to_string(unitat) + ": field 1 (unit number) value 401", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], wastesheet + " line " + std::to_string(wasteat) +
                                ": waste 2: field flow (row 7) text \"abc\" is not a number");
        EXPECT_EQ(lines[2], notTaken);
        EXPECT_FALSE(fs::exists(work + mode + ".out"));
        EXPECT_FALSE(saved(named ? "abc" : "auto"));
        EXPECT_EQ(s->project.unitcount, 0);
        EXPECT_EQ(s->project.wastes[1], s->project.wastes[0]);
    }
}

TEST_F(AutoModes, AnEmptyCompoundListLeavesTheCurrentCompound) {
    // With compounds, the tail makes compound 1 current before the summaries
    // (its caption).
    writenamedsheets("abc");
    EXPECT_EQ(run("auto[abc]"), 0) << errortext();
    EXPECT_EQ(s->window.compoundcaption, "benzene");

    // A compounds sheet of one blank line names no compound: it is refused
    // as a sheet of no bytes is (it gave an empty result file, a saved set
    // and exit 0), and the caption stays as it was.
    writenamedsheets("none");
    d.write("work/none.cmp", "\r\n");
    newsession();
    s->window.compoundcaption = "before";
    EXPECT_EQ(run("auto[none]"), 1);
    const auto lines = crlflines(errortext());
    ASSERT_EQ(lines.size(), 2u) << errortext();
    EXPECT_EQ(lines[0], work + "none.cmp line 1: field 1 (compound index) is empty or a heading on every line of the "
                               "sheet: it holds no compound");
    EXPECT_EQ(lines[1], notTaken);
    EXPECT_EQ(s->window.compoundcaption, "before");
    EXPECT_FALSE(fs::exists(work + "auto[none].out"));
    EXPECT_FALSE(saved("none"));
}

TEST_F(AutoModes, ADottedNameSavesAProjectOfItsOwn) {
    writenamedsheets("plant");
    ASSERT_EQ(run("auto[plant]"), 0) << errortext();
    const auto plant = setBytes(work + "plant");

    // The same sheets with other unit names, as plant.v2.
    std::vector<std::string> units = unitlines;
    units[1] = unitline("1", "21", "2", "1", "first basin v2", "100", surface);
    d.write("work/plant.v2.unt", crlf(units));
    d.write("work/plant.v2.cmp", crlf(compoundlines));
    d.write("work/plant.v2.was", crlf(wastelines));
    newsession();
    EXPECT_EQ(run("auto[plant.v2]"), 0) << errortext();
    EXPECT_EQ(setBytes(work + "plant"), plant);
    Project p;
    int compounds = 0;
    ASSERT_FALSE(readprojectset(work + "plant.v2.wwd", p, compounds));
    EXPECT_EQ(p.units[1].name.trimmed(), "first basin v2");
}

TEST_F(AutoModes, ARunThatFindsTheFolderHeldBySomeoneElseSaysSoAndExitsOne) {
    writenamedsheets("plant");
    ASSERT_EQ(run("auto[plant]"), 0) << errortext();
    const auto plant = setBytes(work + "plant");
    newsession();
    platform::FolderLock other;
    ASSERT_EQ(other.acquire(work, std::chrono::milliseconds(0)), 0);
    s->setfiles.lockwait = std::chrono::milliseconds(20);
    s->project.units[1].name = "changed";
    EXPECT_EQ(run("auto[plant]"), 1);
    const auto lines = crlflines(errortext());
    ASSERT_EQ(lines.size(), 1u) << errortext();
    EXPECT_NE(lines[0].find("another run"), std::string::npos) << lines[0];
    EXPECT_EQ(setBytes(work + "plant"), plant);
}

// A set saved by the "auto[" mode, loaded by "A$".
class AgautoMode : public AutoModes {
protected:
    void SetUp() override {
        AutoModes::SetUp();
        writenamedsheets("plant");
        ASSERT_EQ(run("auto[plant]"), 0) << errortext();
        newsession();
    }

    void expectagauto(const std::string& path) {
        const auto lines = crlflines(readFile(path));
        ASSERT_FALSE(lines.empty());
        std::size_t balance = lines.size();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find("UNIT MATERIAL BALANCE") != std::string::npos) {
                balance = i;
                break;
            }
        ASSERT_LT(balance, lines.size()) << "no unit balance";
        // Summary II first, with its caption and its totals, then the balance.
        EXPECT_NE(lines[2].find("Project agauto.txt"), std::string::npos) << lines[2];
        EXPECT_NE(lines[0].find("WASTEWATER TREATMENT SUMMARY II"), std::string::npos) << lines[0];
        bool total = false, newpage = false;
        for (std::size_t i = 0; i < balance; ++i) total |= lines[i].find("TOTAL WATER FLOW") != std::string::npos;
        for (std::size_t i = balance; i < lines.size(); ++i) newpage |= lines[i] == "@NEW PAGE";
        EXPECT_TRUE(total);
        EXPECT_TRUE(newpage);
        // The balance is benzene's, project compound 1.
        EXPECT_EQ(s->calc.compoundindex, 1);
        EXPECT_EQ(host->count("show"), 0);
    }
};

TEST_F(AgautoMode, WritesSummaryTwoAndTheUnitBalanceIntoTheFolder) {
    const std::string out = d.folder("out");
    EXPECT_EQ(run("A$" + work + "plant.wwd|" + out), 0) << errortext();
    expectagauto(out + "agauto.txt");
    EXPECT_EQ(s->window.batchmode, 1);
    EXPECT_EQ(errortext(), "");
    EXPECT_FALSE(fs::exists(work + "agauto.txt"));
}

TEST_F(AgautoMode, WithoutABarTheFileGoesToTheWorkFolder) {
    EXPECT_EQ(run("A$" + work + "plant.wwd"), 0) << errortext();
    expectagauto(work + "agauto.txt");
}

TEST_F(AgautoMode, TheTimedBackupDuringTheCalculationLeavesTheFilesAlone) {
    // Every turn the calculation gives runs a timer tick with the backup on.
    s->window.autobackup = true;
    long ticks = 0;
    headless.events.hook = [&] {
        ++ticks;
        timesave(*s);
    };
    const std::string out = d.folder("out");
    EXPECT_EQ(run("A$" + work + "plant.wwd|" + out), 0) << errortext();
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(fs::exists(work + "Timedbackup.wwd"));
    expectagauto(out + "agauto.txt");
    EXPECT_EQ(errortext(), "");
}

TEST_F(AgautoMode, ATimedBackupThatCannotBeSavedIsReportedAndExitsOne) {
    ASSERT_EQ(run("A$" + work + "plant.wwd"), 0) << errortext();
    fs::permissions(work + "Timedbackup.www", fs::perms::owner_read);
    newsession();
    const std::string out = d.folder("out");
    EXPECT_EQ(run("A$" + work + "plant.wwd|" + out), 1);
    const auto lines = crlflines(errortext());
    ASSERT_EQ(lines.size(), 1u) << errortext();
    EXPECT_NE(lines[0].find("The timed backup could not be saved"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(work + "Timedbackup.www"), std::string::npos) << lines[0];
    expectagauto(out + "agauto.txt"); // the run itself went on
}

TEST_F(AgautoMode, AProjectThatCannotBeLoadedStopsTheRun) {
    const std::string out = d.folder("out");
    EXPECT_EQ(run("A$" + work + "missing.wwd|" + out), 1);
    EXPECT_FALSE(fs::exists(out + "agauto.txt"));
    const std::string text = errortext();
    EXPECT_NE(text.find("project not loaded"), std::string::npos) << text;
    EXPECT_NE(text.find(work + "missing.wwd"), std::string::npos) << text;
    EXPECT_EQ(crlflines(text).size(), 1u) << text;
    EXPECT_EQ(headless.messages.shown.size(), 0u);
}

TEST_F(AgautoMode, AnOutputFolderThatDoesNotExistIsReported) {
    EXPECT_EQ(run("A$" + work + "plant.wwd|" + d.path() + "nowhere/"), 1);
    EXPECT_NE(errortext().find(d.path() + "nowhere/agauto.txt"), std::string::npos) << errortext();
}

// ---------------------------------------------------------------------------
// The program

class AutoProgram : public AutoModes {
protected:
    // A copy of the program whose folder file names the build's data and the
    // work folder; no display and no Qt platform in its environment.
    // With `display`, the offscreen Qt platform stands for one.
    // Without a display.
    ProgramRun program(const std::string& commandline) {
        return program(commandline, std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"));
    }
    // The program under the environment that `env` (an env command) sets.
    ProgramRun program(const std::string& commandline, const std::string& env) {
        const std::string prog = d.folder("prog");
        if (!fs::exists(prog + "tarven")) fs::copy_file(std::string(TARVEN_BINARY_DIR) + "/bin/tarven", prog + "tarven");
        d.write("prog/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
        return runprogram("cd '" + d.path() + "' && " + env + " ./prog/tarven '" + commandline + "'");
    }
};

TEST_F(AutoProgram, AutoRunsWithoutADisplayAndExitsZero) {
    writeautosheets();
    const ProgramRun r = program("auto");
    EXPECT_EQ(r.status, 0) << r.output;
    expectsummary("auto.out");
    EXPECT_TRUE(saved("auto"));
    EXPECT_EQ(errortext(), "");
}

TEST_F(AutoProgram, AMissingSheetExitsNonZeroWithItsLine) {
    const ProgramRun r = program("auto[abc]");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(work + "abc.unt"), std::string::npos) << r.output;
    const auto lines = crlflines(errortext());
    ASSERT_EQ(lines.size(), 4u) << errortext(); // the three sheets, then that nothing was taken
    EXPECT_EQ(lines[3], notTaken);
}

// "A$" runs headless whatever display the environment names: none, a
// virtual one, or a display system (X) whose display is not there.
TEST_F(AutoProgram, AgautoRunsWithoutADisplay) {
    writenamedsheets("plant");
    ASSERT_EQ(program("auto[plant]").status, 0);
    const std::string out = d.folder("out");
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                            "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen",
                            "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb",
                            "env -u WAYLAND_DISPLAY DISPLAY=:99 QT_QPA_PLATFORM=xcb"}) {
        SCOPED_TRACE(env);
        fs::remove(out + "agauto.txt");
        const ProgramRun r = program("A$" + work + "plant.wwd|" + out, std::string(env));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(readFile(out + "agauto.txt").find("UNIT MATERIAL BALANCE"), std::string::npos);
    }
}

TEST_F(AutoProgram, TwoRunsSavingOneProjectAtOnceLeaveOneWholeSet) {
    // "auto" and "auto[auto]" both save the project auto, from different sheets.
    writeautosheets();
    std::vector<std::string> units = unitlines;
    units[2] = unitline("2", "21", "3", "2", "second basin, named", "400", surface);
    d.write("work/auto.unt", crlf(units));
    d.write("work/auto.cmp", crlf(compoundlines));
    d.write("work/auto.was", crlf(wastelines));
    ASSERT_EQ(program("auto").status, 0);
    const auto plain = setBytes(work + "auto");
    ASSERT_EQ(program("auto[auto]").status, 0);
    const auto named = setBytes(work + "auto");
    ASSERT_NE(plain, named);

    const std::string prog = "cd '" + d.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    for (int round = 0; round < 2; ++round) {
        const ProgramRun r = runprogram(prog + "sh -c '(./prog/tarven auto; echo \"first $?\") & "
                                               "(./prog/tarven \"auto[auto]\"; echo \"second $?\") & wait'");
        const auto now = setBytes(work + "auto");
        EXPECT_TRUE(now == plain || now == named) << r.output;
        // A run that lost the folder exits non-zero and says why.
        for (const char* run : {"first ", "second "}) {
            const std::size_t at = r.output.find(run);
            ASSERT_NE(at, std::string::npos) << r.output;
            if (r.output.compare(at, std::strlen(run) + 1, std::string(run) + "0") != 0) {
                EXPECT_NE(r.output.find("another run"), std::string::npos) << r.output;
            }
        }
    }
}

} // namespace
} // namespace tarven::testing

namespace tarven::testing {
namespace {

// The example sheets with one field or line no sheet may hold (badsheets: a
// text where a number belongs, a number no unit, waste or type can have, a
// wind no air can have, a sheet that holds nothing): the run names line,
// waste, unit or compound, field and value, exits 1, and writes no result
// and no set.
TEST_F(AutoProgram, RefusedExampleSheetsStopTheRun) {
    const std::string examples = std::string(TARVEN_EXAMPLES_DIR) + "process/process";
    const std::string bad = std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/";
    for (const BadSheet& c : badsheets) {
        SCOPED_TRACE(c.fixture);
        for (const char* ext : {".unt", ".cmp", ".was"})
            fs::copy_file(std::string(ext) == c.ext ? bad + c.fixture : examples + ext, work + "bad" + ext,
                          fs::copy_options::overwrite_existing);
        const ProgramRun r = program("auto[bad]");
        EXPECT_EQ(r.status, 1) << r.output;
        const auto lines = crlflines(errortext());
        ASSERT_EQ(lines.size(), 2u) << errortext();
        EXPECT_EQ(lines[0], work + "bad" + c.ext + c.said);
        EXPECT_EQ(lines[1], notTaken);
        EXPECT_FALSE(fs::exists(work + "auto[bad].out"));
        EXPECT_FALSE(saved("bad"));
    }
}


// The municipal sheets with the industrial lateral's pipe at 3.3 cm, which
// its flow fills: the program calculates them, writes the six compounds'
// results and saves the set. (Before, its air flows had no balance and
// every compound stopped, exit 1.)
TEST_F(AutoProgram, TheMunicipalSheetsWithALateralThatRunsFullAreCalculated) {
    const std::string example = std::string(TARVEN_EXAMPLES_DIR) + "municipal/municipal";
    fs::copy_file(std::string(TARVEN_EXCHANGE_FIXTURES) + "bad-sheets/municipal-lateral-pipe-3.3.unt",
                  work + "municipal.unt");
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(example + ext, work + "municipal" + ext);
    const ProgramRun r = program("auto[municipal]");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(errortext(), "");
    EXPECT_EQ(crlflines(readFile(work + "auto[municipal].out")).size(), 6u);
    EXPECT_TRUE(saved("municipal"));
}

// The process example with one value its model cannot take: the
// oil-water separator's (unit 7, type 21) oil-film fraction, field 19, at
// -0.5. The unattended run refused the line but took the others, calculated
// with unit 7 left empty (the empty slot swallowed two thirds of every
// load), wrote the result file and saved the set. Now nothing of the sheets
// is taken: no result file, no saved set, exit 1, and auto.err names the
// line. A saved set holding the value is not loaded by "A$": no agauto.txt,
// exit 1, the record named.
TEST_F(AutoProgram, TheProcessExampleWithANegativeOilFilmFractionIsRefused) {
    const std::string examples = std::string(TARVEN_EXAMPLES_DIR) + "/process/";
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(examples + "process" + ext, work + "process" + ext);
    std::string units = readFile(examples + "process.unt");
    // Unit 7's line: fields 12 to 19 are "25 2.78e-06 19.81 3.96 1.68 0 0 0".
    const std::string field19 = "19.81\t3.96\t1.68\t0\t0\t0\t";
    const std::size_t at = units.find(field19);
    ASSERT_NE(at, std::string::npos);
    // The run of the example as shipped: no refusal.
    d.write("work/process.unt", units);
    ProgramRun r = program("auto[process]");
    ASSERT_EQ(r.status, 0) << r.output << errortext();
    EXPECT_EQ(errortext(), "");

    std::string changed = units;
    changed.replace(at, field19.size(), "19.81\t3.96\t1.68\t0\t0\t-0.5\t");
    d.write("work/bad.unt", changed);
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(work + "process" + ext, work + "bad" + ext);
    r = program("auto[bad]");
    EXPECT_EQ(r.status, 1) << r.output;
    const auto lines = crlflines(errortext());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(work + "bad.unt line "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0], work + "bad.unt line 8: unit 7 (type 21): field 19 \"oil-film fraction, fraction\" value -0.5 "
                               "is not a fraction from 0 to 1");
    ASSERT_EQ(lines.size(), 2u) << errortext();
    EXPECT_EQ(lines[1], notTaken);
    EXPECT_FALSE(fs::exists(work + "auto[bad].out"));
    EXPECT_FALSE(saved("bad"));

    // A parameter sweep of the set saved from the shipped sheets runs.
    const std::string out = d.folder("out");
    d.write("out/cases.txt", "label\tleng\te\r\ncase\t1\t999\r\n\t1\t1\r\n\t1\t4\r\n999\t25\r\n");
    const std::string sweep = "L$" + work + "process.wwd|" + out + "cases.txt";
    r = program(sweep);
    ASSERT_EQ(r.status, 0) << r.output << errortext();
    ASSERT_TRUE(fs::exists(out + "cases out.txt"));
    fs::remove(out + "cases out.txt");

    // The set, its unit 7 then given the value.
    RecordFile f;
    ASSERT_TRUE(f.open(work + "process.wwd", unitrec::recordLength));
    Bytes buf(unitrec::recordLength);
    ASSERT_TRUE(f.read(7, buf));
    unitrec u;
    unpack(buf, u);
    ASSERT_EQ(u.type, 21);
    u.csecth = -0.5f;
    pack(u, buf);
    ASSERT_TRUE(f.write(7, buf));
    f.close();
    const std::string refused = "Load Project Files: project not loaded: values of " + work +
                                "process.wwd are out of their range: " + work +
                                "process.wwd record 7: unit 7 (oil-water separato): \"oil-film fraction, fraction\" "
                                "(csecth) value -0.5 is not a fraction from 0 to 1";
    r = program("A$" + work + "process.wwd|" + out);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_FALSE(fs::exists(out + "agauto.txt"));
    EXPECT_EQ(crlflines(errortext()), std::vector<std::string>{refused});
    // The parameter sweep does not run on it either: no result file.
    r = program(sweep);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_FALSE(fs::exists(out + "cases out.txt"));
    const auto sweeplines = crlflines(errortext());
    ASSERT_FALSE(sweeplines.empty()) << errortext();
    EXPECT_EQ(sweeplines[0], refused);
}

} // namespace
} // namespace tarven::testing
