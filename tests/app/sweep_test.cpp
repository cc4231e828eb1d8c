// The parameter sweep over a small saved project: the command line, the list
// lines, the input and output columns, the result file, the problems it
// reports, and the tarven program running a sweep without a display.
#include "facilityrun.h"

#include "support/numberneighbours.h"
#include "support/programrun.h"
#include "support/reportlines.h"
#include "support/storedsums.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include "app/batch/sweep.h"
#include "core/projectfiles.h"
#include "engine/resultstore.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "reports/summaries/reporthost.h"
#include "reports/unitbalance/unitdetail.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The project: waste 1 (2 L/s: compound 1 at 100 ppm, 0.2 g/s; compound 2 at
// 50 ppm, 0.1 g/s) into the surface 1 (type 21, 25 m2 by its cmr), which
// ends at the exit 2; the surface 3 (type 22) takes its defaults and ends at
// the exit 2 without any water. Two compounds. The surface model emits the
// share leng / 100 + air temperature / 1000 of its inlet, with the area in
// its cmr field.
class SweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        newsession();

        Project p;
        p.unittemplates[generalSettingsTemplate].stat1 = 1;
        p.generalSettings().systemPasses() = 2;
        p.generalSettings().airTemperature() = 20;
        p.unittemplates[generalSettingsTemplate].rad = 10.16f; // the pipe radius of the settings
        for (int t = 1; t < generalSettingsTemplate; ++t) p.unittemplates[at(t)].stat1 = 1;
        unitrec& surface = p.units[1];
        surface.name = "surface";
        surface.type = 21;
        surface.endunit = 2;
        surface.waste = 1;
        surface.leng = 10;
        surface.cmr = 25;
        surface.stat1 = 1;
        unitrec& exit = p.units[2];
        exit.name = "exit";
        exit.type = 46;
        exit.endunit = 2;
        exit.stat1 = 1;
        unitrec& idle = p.units[3];
        idle.name = "idle surface";
        idle.type = 22;
        idle.endunit = 2;
        p.unitcount = 3;
        wasterec& w = p.wastes[1];
        w.name = "plant";
        w.flow = 2;
        w.temp = 25;
        w.conc[1] = 100;
        w.conc[2] = 50;
        p.wastecount = 1;
        for (int k : {1, 2}) {
            compoundrec& c = p.compounds[at(k)];
            c.number = static_cast<std::int16_t>(k == 1 ? 4 : 7);
            c.name = fixedText(k == 1 ? "benzene" : "toluene", compoundfield::nameWidth);
            c.mw = 78.11f;
        }
        project = d.path() + "work/plant.wwd";
        ASSERT_FALSE(writeprojectset(p, 2, project));
    }

    // A session of its own, as a program run starts one.
    void newsession() {
        s = std::make_unique<Session>(
            platform::Platform{errors, headless.files, headless.events, headless.help, headless.random, headless.clock,
                               headless.clipboard});
        s->databases.appfolder = d.folder("app");
        s->databases.workfolder = d.folder("work");
        s->databases.datafolder = TARVEN_BUILD_DATA_DIR;
        ASSERT_TRUE(s->databases.params.open(s->databases.datafolder));
        s->loadunittypes();
        s->road = Road();
        s->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
            double fe = e.calc.parmlist[2] / 100 + e.project.generalSettings().airTemperature() / 1000.0;
            storeunitresults(e.project, e.calc, unit, fe, 0, 0, e.calc.parmlist[4], 1, 0, 0);
        });
    }

    // Writes the list file (lines joined by CR LF) and runs the sweep on it.
    int sweep(const std::vector<std::string>& lines, const std::string& name = "run1.txt") {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        list = d.path() + name;
        d.write(name, text);
        s->commandline = "L$" + project + "|" + list;
        return runsweep(*s, errors);
    }
    std::vector<std::string> result(bool* crlf = nullptr) const { return crlflines(readFile(sweepresultname(list)), crlf); }
    // Field k of result line n; "(none)" when the file has no such field.
    std::string resultfield(std::size_t n, std::size_t k) const {
        const auto out = result();
        if (n >= out.size()) return "(none)";
        const auto f = tabfields(out[n]);
        return k < f.size() ? f[k] : "(none)";
    }
    std::vector<std::string> errorlines() const { return crlflines(readFile(d.path() + "work/auto.err")); }

    // List lines 1 to 4: titles, then line 2 with the compound and the 999
    // column, line 3 the units, line 4 the codes.
    static std::vector<std::string> head(const std::string& compound, int c0, const std::vector<std::string>& units,
                                         const std::vector<std::string>& codes) {
        std::vector<std::string> line2(static_cast<std::size_t>(std::max(c0, 2)), "");
        line2[0] = "case";
        line2[1] = compound;
        if (c0 >= 1) line2[static_cast<std::size_t>(c0 - 1)] = "999";
        std::vector<std::string> l3{""}, l4{""};
        l3.insert(l3.end(), units.begin(), units.end());
        l4.insert(l4.end(), codes.begin(), codes.end());
        return {"label\tleng\tair\tcout\te", tabline(line2), tabline(l3), tabline(l4)};
    }

    TempDir d;
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    std::unique_ptr<Session> s;
    std::string project, list;
};

TEST(SweepCommandLine, ProjectAndListFile) {
    struct Case {
        const char* line;
        const char* project;
        const char* list;
    } cases[] = {
        {"L$plant.wwd|run1.txt", "plant.wwd", "run1.txt"},
        {"L$ my plant.wwd  |  runs/run 2.txt  ", " my plant.wwd", "runs/run 2.txt"},
        {"L$plant.wwd", "", ""},
        {"L$|x", "", "x"},
    };
    for (const Case& c : cases) {
        const SweepCommand got = parsesweep(c.line);
        EXPECT_EQ(got.project, c.project) << c.line;
        EXPECT_EQ(got.list, c.list) << c.line;
    }
    EXPECT_EQ(sweepresultname("run1.txt"), "run1 out.txt");
    EXPECT_EQ(sweepresultname("/w/cases.lst"), "/w/cases out.txt");
    EXPECT_EQ(sweepresultname("ab"), " out.txt");
    // A short name without an extension keeps the result in the list's folder.
    EXPECT_EQ(sweepresultname("/w/ab"), "/w/ out.txt");
    EXPECT_EQ(sweepresultname("/data/run"), "/data/ out.txt");
}

TEST_F(SweepTest, ALineTwoWith999InFieldOneWritesOnlyTheTitles) {
    std::vector<std::string> lines = head("1", 1, {"1"}, {"4"});
    lines[1] = "999\t1";
    lines.push_back("1\t5");
    EXPECT_EQ(sweep(lines), 0);
    bool crlf = false;
    const auto out = result(&crlf);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(crlf);
    // Fields 2 to 20 of line 1, each with its tab.
    EXPECT_EQ(out[0], "leng\tair\tcout\te\t" + std::string(15, '\t'));
}

TEST_F(SweepTest, CasesSetInputsAndWriteOutputsUpToTheLastCase) {
    // Columns 2 (unit 1 leng) and 3 (general air temperature) are inputs;
    // output columns from 4: unit 1 cout, unit 1 e, unit 0 e, unit 1 nothing
    // (code 0), unit 2 cout.
    // Case a: fe = 20 / 100 + 30 / 1000 = 0.23: e = 0.046, cout = 0.154 g/s.
    // Case b: no air temperature given (a short line): 0, fe = 0.5, e = 0.1.
    // Case 999: leng 40, air 10: fe = 0.41, e = 0.082, cout = 0.118.
    std::vector<std::string> lines = head("1", 4, {"1", "555", "1", "1", "0", "1", "2"}, {"1", "2", "1", "4", "4", "0", "1"});
    lines.push_back("a\t20\t30");
    lines.push_back("b\t50");
    lines.push_back("999\t40\t10\tignored");
    EXPECT_EQ(sweep(lines), 0) << (errors.lines() ? errorlines()[0] : "");
    const auto out = result();
    ASSERT_EQ(out.size(), 4u);
    const std::vector<std::vector<std::string>> expected = {
        {"20", "30", " .154", " .046", " 0", " 0", " .154"},
        {"50", "", " .1", " .1", " 0", " 0", " .1"},
        {"40", "10", " .118", " .082", " 0", " 0", " .118"},
    };
    for (std::size_t c = 0; c < expected.size(); ++c) {
        const auto f = tabfields(out[c + 1]);
        ASSERT_EQ(f.size(), 40u) << out[c + 1]; // 39 fields, each with its tab
        EXPECT_EQ(f.back(), "");
        for (std::size_t k = 0; k < expected[c].size(); ++k) EXPECT_EQ(f[k], expected[c][k]) << "case " << c << " field " << k;
        for (std::size_t k = expected[c].size(); k < 39; ++k) EXPECT_EQ(f[k], " 0") << "case " << c << " field " << k;
    }
    // The inputs stay: the project's general settings and unit keep the last case's.
    EXPECT_FLOAT_EQ(s->project.generalSettings().airTemperature(), 10);
    EXPECT_FLOAT_EQ(s->project.units[1].leng, 40);
}

TEST_F(SweepTest, AnAirTemperatureHoldsForTheLaterCases) {
    // Case 1 sets 50 C; case 2 sets only the length: fe = 0.1 + 0.05.
    std::vector<std::string> lines = head("1", 4, {"555", "1", "1"}, {"2", "1", "4"});
    lines.push_back("1\t50\t10");
    lines.push_back("999\t\t10");
    EXPECT_EQ(sweep(lines), 0);
    const auto out = result();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(tabfields(out[1])[2], " .03"); // 0.2 x 0.15
    // The empty field of case 2 is a 0 C air temperature: fe = 0.1.
    EXPECT_EQ(tabfields(out[2])[2], " .02");
}

TEST_F(SweepTest, TwoColumnsSettingOneFieldTheLaterWins) {
    std::vector<std::string> lines = head("1", 4, {"1", "1", "1"}, {"1", "1", "4"});
    lines.push_back("999\t90\t30"); // leng 30: fe = 0.3 + 0.02
    EXPECT_EQ(sweep(lines), 0);
    EXPECT_EQ(resultfield(1, 2), " .064");
}

TEST_F(SweepTest, WithoutA999ColumnEveryColumnIsAnOutput) {
    // c0 = 0: columns 0 to 40 are outputs, 41 values; column 3 reads unit 1's e.
    std::vector<std::string> lines = head("2", 0, {"", "1"}, {"", "4"});
    lines.push_back("999\t77");
    EXPECT_EQ(sweep(lines), 0);
    const auto out = result();
    ASSERT_EQ(out.size(), 2u);
    const auto f = tabfields(out[1]);
    ASSERT_EQ(f.size(), 42u);
    // Toluene: 0.1 g/s x (0.1 + 0.02) = 0.012.
    EXPECT_EQ(f[3], " .012");
    EXPECT_EQ(f[0], " 0");
}

TEST_F(SweepTest, CodesNineToThirteenGiveTheCasesOwnSums) {
    // Outputs: sumWaste, sumGeneration, sumEmis, sumExit, sumRemov of
    // compound 2, and unit 1's e of the case's own calculation of compound 2
    // (not of the last compound of the sums).
    std::vector<std::string> lines = head("2", 3, {"1", "1", "1", "1", "1", "1", "1"}, {"1", "9", "10", "11", "12", "13", "4"});
    lines.push_back("1\t10"); // fe 0.12
    lines.push_back("999\t30"); // fe 0.32
    EXPECT_EQ(sweep(lines), 0);
    const auto out = result();
    ASSERT_EQ(out.size(), 3u);
    const std::vector<std::string> first = {"10", " .1", " 0", " .12", " .88", " 0", " .012"};
    const std::vector<std::string> last = {"30", " .1", " 0", " .32", " .68", " 0", " .032"};
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(tabfields(out[1])[k], first[k]) << k;
        EXPECT_EQ(tabfields(out[2])[k], last[k]) << k;
    }
    EXPECT_EQ(s->project.sumsvalid, 2);
}

TEST_F(SweepTest, EmissionPerSquareMetreAndAUnitWithoutArea) {
    // Code 8: e x 1000000 x 60 / area: 0.024 g/s on 25 m2 = 57600 micrograms
    // per minute and m2; the surface 3 has no area (and emits nothing): 0.
    std::vector<std::string> lines = head("1", 3, {"1", "1", "3"}, {"1", "8", "8"});
    lines.push_back("999\t10");
    EXPECT_EQ(sweep(lines), 0);
    const auto out = result();
    ASSERT_EQ(out.size(), 2u);
    const auto f = tabfields(out[1]);
    EXPECT_EQ(f[1], " 57600");
    EXPECT_EQ(f[2], " 0");
}

TEST_F(SweepTest, AUnitOnItsDefaultsTakesTheSweepsValue) {
    // The surface 3 takes its type's defaults; a sweep value is its own from
    // then on, the other fields keeping the defaults. Its water comes from
    // waste 1 in this case.
    std::vector<std::string> lines = head("1", 3, {"3", "3"}, {"1", "4"});
    lines.push_back("999\t70");
    s->commandline.clear();
    // The waste is given to the idle surface as well.
    Project p;
    int read = 0;
    ASSERT_FALSE(readprojectset(project, p, read));
    p.units[3].waste = 1;
    ASSERT_FALSE(writeprojectset(p, 2, project));
    EXPECT_EQ(sweep(lines), 0);
    EXPECT_EQ(s->project.units[3].stat1, 1);
    EXPECT_FLOAT_EQ(s->project.units[3].leng, 70);
    // 0.2 g/s x (0.7 + 0.02)
    EXPECT_EQ(resultfield(1, 1), " .144");
}

TEST_F(SweepTest, AnInputForAUnitTheProjectLacksChangesNothingAndIsReported) {
    std::vector<std::string> lines = head("1", 4, {"0", "7", "1"}, {"1", "1", "4"});
    lines.push_back("999\t55\t66");
    const unitrec blank = s->project.units[0];
    EXPECT_EQ(sweep(lines), 1);
    EXPECT_TRUE(s->project.units[0] == blank);
    // Computed with the saved length 10: 0.2 x 0.12.
    EXPECT_EQ(resultfield(1, 2), " .024");
    const auto err = errorlines();
    ASSERT_EQ(err.size(), 2u);
    EXPECT_NE(err[0].find("Input column 2 of the parameter sweep names unit 0,"), std::string::npos) << err[0];
    EXPECT_NE(err[1].find("Input column 3"), std::string::npos) << err[1];
}

// A sweep that cannot start (its project does not load, its list names a
// compound or output unit the project lacks, or ends before its 999 case)
// calculates nothing and leaves the result file of the last run as it was.
// (The result file was emptied to its heading line first, losing the cases
// of the last good run.)
TEST_F(SweepTest, ASweepThatCannotStartLeavesTheLastResults) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* reported;
        bool noproject = false;
    } cases[] = {
        {"compound 3 of 2", head("3", 3, {"1", "1"}, {"1", "4"}), "asks for project compound 3,"},
        {"output unit beyond the units", head("1", 3, {"1", "500"}, {"1", "1"}), "reads unit 500,"},
        {"no 999 case", head("1", 3, {"1", "1"}, {"1", "4"}), "ends before its last case"},
        {"no line 4", {"titles", "x\t1\t999", "\t1"}, "ends before its last case"},
        {"a project that does not exist", head("1", 3, {"1", "1"}, {"1", "4"}), "result file is left as it was",
         true},
    };
    cases[2].lines.push_back("1\t10");
    cases[2].lines.push_back("2\t20");
    cases[4].lines.push_back("999\t10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newsession();
        const std::string last = "leng\tcout\t\r\n10\t .024\t\r\n20\t .044\t\r\n";
        d.write("run1 out.txt", last);
        std::string text;
        for (const std::string& l : c.lines) text += l + "\r\n";
        list = d.path() + "run1.txt";
        d.write("run1.txt", text);
        s->commandline = "L$" + (c.noproject ? d.path() + "work/none.wwd" : project) + "|" + list;
        EXPECT_EQ(runsweep(*s, errors), 1);
        EXPECT_EQ(readFile(d.path() + "run1 out.txt"), last);
        const auto err = errorlines();
        ASSERT_FALSE(err.empty());
        EXPECT_NE(err.back().find(c.reported), std::string::npos) << err.back();
    }
}

// Each data line that cannot be a case is refused, naming its line number
// and text, and gets no row; the lines around it are calculated. (A line
// with no number, a blank line or a negative value ran as a case with 0 and
// wrote a row that read like a result.)
TEST_F(SweepTest, EachBadListLineIsRefusedByNumberAndTextAndGetsNoRow) {
    // Column 2 unit 1 leng, column 3 the relative humidity; output unit 1 e.
    std::vector<std::string> lines = head("1", 4, {"1", "555", "1"}, {"1", "1", "4"});
    lines.push_back("1\t10\t50");  // line 5: e = 0.2 x (0.1 + 0.02)
    lines.push_back("2\tabc\t20"); // line 6: no number
    lines.push_back("");           // line 7: blank
    lines.push_back("3\t20\t-5");  // line 8: a negative humidity
    lines.push_back("\t\t");       // line 9: tabs only
    lines.push_back("4\t30\t1e39"); // line 10: beyond single precision
    lines.push_back("5\t-5\t20");   // line 11: a separator's water below 0 C
    lines.push_back("999\t40\t60"); // line 12: e = 0.2 x (0.4 + 0.02)
    EXPECT_EQ(sweep(lines), 1);
    const auto out = result();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(tabfields(out[1])[0], "10");
    EXPECT_EQ(tabfields(out[1])[2], " .024");
    EXPECT_EQ(tabfields(out[2])[0], "40");
    EXPECT_EQ(tabfields(out[2])[2], " .084");
    // The refused values changed nothing: the last case's stand.
    EXPECT_FLOAT_EQ(s->project.units[1].leng, 40);
    EXPECT_FLOAT_EQ(s->project.generalSettings().relativeHumidity(), 60);
    EXPECT_EQ(errorlines(), (std::vector<std::string>{
                                list + " line 6 \"2 abc 20\": field column 2 holds no number (\"abc\"); no row is "
                                       "written for it.",
                                list + " line 7 \"\": the line is blank; no row is written for it.",
                                list + " line 8 \"3 20 -5\": field column 3 (relative humidity) value -5 is not a relative humidity from 0 "
                                       "to 100 %; no row is written for it.",
                                list + " line 9 \"  \": the line is blank; no row is written for it.",
                                list + " line 10 \"4 30 1e39\": field column 3 (relative humidity) value 1e+39 is beyond single "
                                       "precision; no row is written for it.",
                                list + " line 11 \"5 -5 20\": column 2 sets unit 1 (surface): \"water temperature, "
                                       "C\" (leng) value -5 is not a water temperature from 0 to 100 C; no row is "
                                       "written for it.",
                            }));
}

TEST_F(SweepTest, AMissingListFileIsReported) {
    s->commandline = "L$" + project + "|" + d.path() + "none.txt";
    EXPECT_EQ(runsweep(*s, errors), 1);
    const auto err = errorlines();
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("cannot open its list file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(d.path() + "none out.txt"));
}

// ---------------------------------------------------------------------------
// The program

// What the program's open surface model says of the test's surface, which
// has no width in the fields that model reads.
constexpr const char* kNoSurface = "Unit 1 (surface) has no surface (its \"width of one unit, m\" is 0)";

TEST_F(SweepTest, TheProgramRunsASweepWithoutADisplay) {
    // A copy of the program whose folder file names the build's data and a
    // work folder of its own; no display and no Qt platform in its
    // environment. Its own models calculate the surface.
    const std::string app = d.folder("prog");
    std::filesystem::copy_file(std::string(TARVEN_BINARY_DIR) + "/bin/tarven", app + "tarven");
    d.write("prog/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + d.path() + "work/\n");
    std::vector<std::string> lines = head("1", 3, {"1", "1", "1"}, {"1", "9", "4"});
    lines.push_back("999\t10");
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    d.write("cases.txt", text);
    const ProgramRun r = runprogram("cd '" + d.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./prog/tarven 'L$" +
                             project + "|" + d.path() + "cases.txt'");
    // The program's own model reads the surface's length from another field
    // than the test's model: it finds none, and says so (the exit status of
    // a run that wrote a line to auto.err is 1).
    EXPECT_EQ(r.status, 1) << r.output;
    const auto out = crlflines(readFile(d.path() + "cases out.txt"));
    ASSERT_EQ(out.size(), 2u) << r.output;
    const auto f = tabfields(out[1]);
    EXPECT_EQ(f[0], "10");
    EXPECT_EQ(f[1], " .2"); // 2 L/s x 100 ppm
    EXPECT_TRUE(std::filesystem::exists(d.path() + "work/auto.err"));
    for (const std::string& line : errorlines()) EXPECT_NE(line.find(kNoSurface), std::string::npos) << line;
}

// A unit value is checked by the unit's own checks, the ones every entry of
// a unit's values passes: a collection unit's conduit model code of 1e6 (no
// whole code) is refused with its line; the case after it calculates.
TEST_F(SweepTest, AUnitValueTheUnitsChecksRefuseRefusesItsLine) {
    Project p;
    int read = 0;
    ASSERT_FALSE(readprojectset(project, p, read));
    p.units[3].type = 2; // a covered trench, its conduit model municipal
    p.units[3].rsv5 = 1;
    p.units[3].rad = 0.1016f; // its channel's width, m
    ASSERT_FALSE(writeprojectset(p, 2, project));
    std::vector<std::string> lines = head("1", 3, {"3", "1"}, {"12", "4"});
    lines.push_back("1\t1e6");
    lines.push_back("999\t3");
    EXPECT_EQ(sweep(lines), 1);
    ASSERT_EQ(result().size(), 2u);
    EXPECT_EQ(resultfield(1, 0), "3");
    EXPECT_FLOAT_EQ(s->project.units[3].rsv5, 3);
    const auto err = errorlines();
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0].rfind(list + " line 5 \"1 1e6\": column 2 sets unit 3 (idle surface): \"liquid-film model (1 "
                                  "munic., 3 turb.)\" (rsv5) value 1000000 ",
                           0),
              0u)
        << err[0];
    EXPECT_TRUE(err[0].ends_with("; no row is written for it.")) << err[0];
}

// The program itself: a project name that does not exist leaves the result
// file of the last run as it was (it was emptied to its heading line); a
// list line with no number and a blank line are refused by number and text
// and get no row, the good cases around them do.
TEST_F(SweepTest, TheProgramKeepsTheLastResultsAndRefusesBadLines) {
    const std::string app = d.folder("prog");
    std::filesystem::copy_file(std::string(TARVEN_BINARY_DIR) + "/bin/tarven", app + "tarven");
    d.write("prog/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + d.path() + "work/\n");
    // The program's own models calculate the surface: the output is the
    // input of the compound, 2 L/s x 100 ppm.
    std::vector<std::string> lines = head("1", 3, {"1", "1"}, {"1", "9"});
    lines.push_back("1\t10");
    lines.push_back("2\tabc");
    lines.push_back("");
    lines.push_back("999\t30");
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    d.write("cases.txt", text);
    auto run = [&](const std::string& projectfile) {
        return runprogram("cd '" + d.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./prog/tarven 'L$" +
                          projectfile + "|" + d.path() + "cases.txt'");
    };
    const std::string last = "leng\tinput\t\r\n5\t .2\t\r\n";
    d.write("cases out.txt", last);
    const ProgramRun missing = run(d.path() + "work/none.wwd");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_EQ(readFile(d.path() + "cases out.txt"), last);

    const ProgramRun r = run(project);
    EXPECT_EQ(r.status, 1) << r.output;
    const auto out = crlflines(readFile(d.path() + "cases out.txt"));
    ASSERT_EQ(out.size(), 3u) << r.output;
    EXPECT_EQ(tabfields(out[1])[0], "10");
    EXPECT_EQ(tabfields(out[1])[1], " .2");
    EXPECT_EQ(tabfields(out[2])[0], "30");
    EXPECT_EQ(tabfields(out[2])[1], " .2");
    // Besides the notice that the program's surface has no length.
    std::vector<std::string> err;
    for (const std::string& line : errorlines())
        if (line.find(kNoSurface) == std::string::npos) err.push_back(line);
    ASSERT_EQ(err.size(), 2u);
    EXPECT_EQ(err[0], d.path() + "cases.txt line 6 \"2 abc\": field column 2 holds no number (\"abc\"); no row is "
                                 "written for it.");
    EXPECT_EQ(err[1], d.path() + "cases.txt line 7 \"\": the line is blank; no row is written for it.");
}

// An input that cannot be stored is refused: a line of auto.err names the
// list file, line, its text, column and value; the case gets no row, the
// field keeps its value before and the exit status is 1.
TEST_F(SweepTest, InputsOutOfRangeAreRefusedByListLineColumnAndValue) {
    struct Case {
        const char* unit;
        const char* code;
        const char* value;
        const char* why; // after "column 2", a general setting named by its caption
        const char* last; // the last case's emission
    } cases[] = {
        {"1", "1", "1e39", "value 1e+39 is beyond single precision", " .004"}, // a length of 1e39 m
        {"555", "3", "-4", "(wind speed) value -4 is negative", " .024"},      // a negative wind speed
        {"555", "3", "1e30",
         "(wind speed) value 1e+30 is above 11300 cm/s (113 m/s), the highest surface wind gust on record", " .024"},
        {"555", "1", "1e400", "(relative humidity) value inf is not a finite number", " .024"}, // past double range
        {"555", "1", "150", "(relative humidity) value 150 is not a relative humidity from 0 to 100 %", " .024"},
        {"555", "1", "-0.5", "(relative humidity) value -0.5 is not a relative humidity from 0 to 100 %", " .024"},
        {"555", "2", "-300", "(air temperature) value -300 is not above -273 C, the coldest the models hold", " .02"},
        {"555", "2", "-273.1", "(air temperature) value -273.1 is not above -273 C, the coldest the models hold", " .02"},
        {"555", "2", "-273", "(air temperature) value -273 is not above -273 C, the coldest the models hold", " .02"},
        {"555", "2", "56.8", "(air temperature) value 56.8 is above 56.7 C, the highest air temperature on record",
         " .02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        newsession();
        std::vector<std::string> lines = head("1", 3, {c.unit, "1"}, {c.code, "4"});
        lines.push_back(std::string("1\t") + c.value);
        lines.push_back("999\t");
        EXPECT_EQ(sweep(lines), 1);
        const auto err = errorlines();
        ASSERT_EQ(err.size(), 1u);
        EXPECT_EQ(err[0], list + " line 5 \"1 " + c.value + "\": field column 2 " + c.why +
                              "; no row is written for it.");
        // Only the last case's row: its empty field is a length of 0 (0.2 x
        // 0.02), or a general setting of 0 with the saved length 10 (0.2 x
        // 0.12 at the saved air temperature of 20 C, 0.2 x 0.1 at 0 C).
        ASSERT_EQ(result().size(), 2u);
        EXPECT_EQ(resultfield(1, 1), c.last);
    }
}

// An input field is read whole and judged as read, in the one range of its
// field: the neighbours of a wind speed. A text, a number followed by more,
// a bare exponent or a value single precision cannot hold refuses the line
// by its list line and column, and the case sets nothing; a number up to the
// range's end is set exactly, and gets its row.
TEST_F(SweepTest, AnInputFieldIsReadWholeAndSetExactlyOrRefused) {
    struct Case {
        std::string value;
        float wind;       // the wind speed set when taken
        std::string why;  // after "field column 2"; empty when taken
    };
    std::vector<Case> cases = {
        {"0", 0.0f, ""},
        {"-0", -0.0f, ""},
        {"", 0.0f, ""},
        {"0.5", 0.5f, ""},
        {"11300", 11300.0f, ""},
        {"11300.0001", 0, " (wind speed) value 11300.0001 is above 11300 cm/s (113 m/s), the highest surface wind gust "
                          "on record"},
        {std::string("1\0", 2), 0, " holds no number (\"" + std::string("1\0", 2) + "\")"},
    };
    for (const std::string& t : nonumbertexts) cases.push_back({t, 0, " holds no number (\"" + t + "\")"});
    for (const auto& t : toosmalltexts) cases.push_back({t.text, 0, " (wind speed) value " + t.named + " " + toosmallwhy});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        newsession();
        std::vector<std::string> lines = head("1", 3, {"555", "1"}, {"3", "4"});
        lines.push_back("999\t" + c.value);
        const int status = sweep(lines);
        const float wind = s->project.generalSettings().windSpeed();
        if (c.why.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(errorlines().empty());
            ASSERT_EQ(result().size(), 2u);
            EXPECT_EQ(wind, c.wind);
            EXPECT_EQ(std::signbit(wind), std::signbit(c.wind));
            continue;
        }
        EXPECT_EQ(status, 1);
        // The error file writes a NUL as "\0".
        std::string said = list + " line 5 \"999 " + c.value + "\": field column 2" + c.why + "; no row is written for it.";
        for (std::size_t at; (at = said.find('\0')) != std::string::npos;) said.replace(at, 1, "\\0");
        EXPECT_EQ(errorlines(), std::vector<std::string>{said});
        EXPECT_EQ(result().size(), 1u);
        // The saved project has no wind speed: the refused case set none.
        EXPECT_EQ(wind, 0.0f);
    }
}

// A model result that is no number, or a negative emission, share or load,
// stops the compound where the unit's results are stored: its results are
// cleared, a line of auto.err names the compound, unit, field and value
// once, the case gets no row, and the exit status is 1. The next case
// calculates.
TEST_F(SweepTest, AResultNoCalculationMayReportStopsTheCompoundAndGetsNoRow) {
    const struct {
        double fe;
        const char* named;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "its e came out as a value that is no number"},
        {-0.5, "its emission e came out as -0.1"},
        {1.5, "its load cout came out as -0.1"},
    };
    // Output e alone, or e and the sums over every compound (code 11): the
    // case's sums and its own calculation both meet the stop, which is
    // named once.
    for (const auto& c : cases) {
        for (const bool sums : {false, true}) {
            SCOPED_TRACE(std::string(c.named) + (sums ? ", with the sums" : ""));
            newsession();
            // The surface emits the share fe of benzene while its length is 10,
            // else 0.3.
            const double fe = c.fe;
            s->road.models.fill(ModelStep::opensurfacemodel, [fe](Engine& e, std::int16_t& unit) {
                double share = e.calc.parmlist[2] == 10 && e.calc.curcompound.number == 4 ? fe : 0.3;
                storeunitresults(e.project, e.calc, unit, share, 0, 0, e.calc.parmlist[4], 1, 0, 0);
            });
            std::vector<std::string> lines = sums ? head("1", 3, {"1", "1", "1"}, {"1", "4", "11"})
                                                  : head("1", 3, {"1", "1"}, {"1", "4"});
            lines.push_back("1\t10");
            lines.push_back("999\t30");
            EXPECT_EQ(sweep(lines), 1);
            const auto out = result();
            ASSERT_EQ(out.size(), 2u);
            EXPECT_EQ(tabfields(out[1])[0], "30");
            EXPECT_EQ(tabfields(out[1])[1], " .06");
            const auto err = errorlines();
            ASSERT_EQ(err.size(), 2u) << readFile(d.path() + "work/auto.err");
            EXPECT_EQ(err[0].rfind("The calculation of benzene stopped at unit 1 (surface): ", 0), 0u) << err[0];
            EXPECT_NE(err[0].find(c.named), std::string::npos) << err[0];
            EXPECT_EQ(err[1], list + " line 5 \"1 10\": its calculation stopped on the result named before; no row is "
                                     "written for it.");
        }
    }
}

} // namespace
} // namespace tarven::testing

namespace tarven::testing {
namespace {

// Output code 2 is the unit's fraction emitted: the process example's
// aerated basin (unit 8, type 26) swept over its water temperature (code 1)
// for benzene emits a larger share as the water warms. Each row's code 2 is
// the share of what enters the basin that its emission (code 4) is: the
// basin's inflow does not change with its own temperature, so e / cin of
// the last case's inflow gives every row's share. The last case's share is
// also the one the basin's detailed report names ("fraction emitted from
// the unit").
TEST(SweepOfAFacility, CodeTwoIsTheUnitsFractionEmitted) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    ASSERT_EQ(run.s->project.units[8].type, 26);
    run.d.write("work/basin.txt", "case\twater C\tfe\te\r\n"
                                  "\t1\t999\r\n"
                                  "\t8\t8\t8\r\n"
                                  "\t1\t2\t4\r\n"
                                  "1\t10\r\n"
                                  "2\t25\r\n"
                                  "999\t40\r\n");
    ASSERT_EQ(run.sweep("process.wwd", "basin.txt"), 0) << run.file("auto.err");

    const std::vector<std::string> out = crlflines(readFile(run.work + "basin out.txt"));
    ASSERT_EQ(out.size(), 4u);
    const double cin = run.s->calc.unitresults[8].cin;
    ASSERT_GT(cin, 0);
    double previous = 0, last = 0;
    for (std::size_t n = 1; n < out.size(); ++n) {
        SCOPED_TRACE(out[n]);
        const std::vector<std::string> f = tabfields(out[n]);
        // The input as read, then the outputs from column 3 on.
        ASSERT_GE(f.size(), 3u);
        const double fe = leadingnumber(f[1]), e = leadingnumber(f[2]);
        EXPECT_GT(fe, previous);
        EXPECT_LT(fe, 1);
        EXPECT_NEAR(fe, e / cin, 1e-5 * fe);
        previous = last = fe;
    }

    reports::RecordingReportHost host(*run.s);
    StoredSums sums;
    reports::ReportContext c{*run.s, host, sums};
    run.s->window.selectedunit = 8;
    reports::unitdetailreport(c);
    std::string named;
    for (const std::string& l : shownlines(run.s->report))
        if (l.find("fraction emitted from the unit") != std::string::npos) named = l;
    ASSERT_FALSE(named.empty());
    EXPECT_NEAR(leadingnumber(named.substr(named.find("unit") + 4)), last, 1e-5) << named;
}

} // namespace
} // namespace tarven::testing
