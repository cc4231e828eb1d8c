// The share of a covered sump's vent emission that its control device takes
// (field 25 of its line on a units sheet, row 15 of its property sheet, its
// rsv3) is a fraction from 0 to 1. The junction box of the municipal works
// with -1, 1.5 or 1e30 there was taken, and every compound then stopped,
// "its emission econtrol came out as -4.76757e-05, which no result can be",
// naming neither the field nor the value. Every way the value enters (the
// units sheet, a project set's load, the parameter sweep, the property
// sheet) refuses it, naming the unit, the row's caption and the value, and
// changes nothing; a share within the range splits the vent's emission.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/batchfile.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "core/fieldranges.h"
#include "core/projectfiles.h"
#include "core/records.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

// The works' junction box: unit 19, line 20 of plant.unt.
constexpr int junctionbox = 19;
constexpr const char* caption = "\"control-device efficiency, fraction\"";

struct ShareValue {
    const char* text;
    const char* told; // after "value ": empty where the share is taken
};
const ShareValue sharevalues[] = {
    {"0", ""},
    {"1", ""},
    {"0.9", ""},
    {"-1", "-1 is not a fraction from 0 to 1"},
    {"1.5", "1.5 is not a fraction from 0 to 1"},
    {"1e30", "1e+30 is not a fraction from 0 to 1"},
};

std::string odourfixture() { return std::string(TARVEN_FACILITY_FIXTURES) + "municipal-odour/"; }

// The works' sheets with the junction box's share at each value, run
// unattended: a share out of its range is refused whole, naming the line, the
// field, its caption and the value (no batch file, no set saved); one within
// it calculates every compound, each batch line closing, with the control
// device taking that share of what leaves the junction box's vent.
TEST(SumpControlShare, TheUnitsSheetRefusesAShareOutsideZeroToOne) {
    std::vector<double> control;
    for (const ShareValue& v : sharevalues) {
        SCOPED_TRACE(v.text);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith(odourfixture() + "plant", sheets, "plant", junctionbox, 25, v.text);
        FacilityRun run("plant", sheets);
        const std::string errors = run.file("auto.err");
        if (*v.told != '\0') {
            EXPECT_EQ(run.status, 1);
            EXPECT_FALSE(fs::exists(run.work + "auto[plant].out"));
            EXPECT_FALSE(fs::exists(run.work + "plant.wwd"));
            EXPECT_NE(errors.find("plant.unt line 20: unit 19 (type 8): field 25 " + std::string(caption) + " value " +
                                  v.told),
                      std::string::npos)
                << errors;
            continue;
        }
        // The works' sheets say besides that one of the primary clarifier's
        // two vent links carries nothing (exit 1): no compound stops.
        EXPECT_EQ(errors.find(" stopped "), std::string::npos) << errors;
        EXPECT_EQ(errors.find("field 25"), std::string::npos) << errors;
        const BatchFile batch = batchfile(run.file("auto[plant].out"));
        ASSERT_EQ(batch.lines.size(), 5u);
        double sent = 0;
        for (const BatchLine& b : batch.lines) {
            EXPECT_FALSE(b.stopped) << b.text;
            EXPECT_NEAR(b.emitted + b.removed + b.remaining + b.control + b.exits, b.entering, 1e-6 * b.entering)
                << b.text;
            sent += b.control;
        }
        control.push_back(sent);
    }
    // Nothing to the control device at 0; at 0.9 nine tenths of what the
    // whole share (1) sends there.
    ASSERT_EQ(control.size(), 3u);
    EXPECT_EQ(control[0], 0);
    EXPECT_GT(control[1], 0);
    EXPECT_NEAR(control[2], 0.9 * control[1], 1e-3 * control[1]);
}

// A project set whose junction box carries a share out of its range (written
// by another writer, or by hand): the load refuses the set, naming the
// record, the unit, the caption and the value, and leaves the project as it
// was.
TEST(SumpControlShare, ALoadRefusesAShareOutsideZeroToOne) {
    for (const float share : {-1.0f, 1.5f, 1e30f}) {
        SCOPED_TRACE(share);
        LaidPlant plant("municipal-odour", "plant");
        const std::string wwd = plant.run.work + "plant.wwd";
        pokeunit(wwd, junctionbox, [share](unitrec& u) { u.rsv3 = share; });
        EXPECT_FALSE(plant.load());
        EXPECT_EQ(plant.s.project.unitcount, 0);
        // What the load names, as the window's load reads the set.
        auto p = std::make_unique<Project>();
        int compounds = 0;
        std::vector<std::string> refused;
        SetAccess access;
        access.params = &plant.s.databases.params;
        ASSERT_FALSE(readprojectset(wwd, *p, compounds, access, &refused));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0], wwd + " record 19: unit 19 (junction box): " + std::string(caption) + " (rsv3) value " +
                                  refusednumber(share) + " is not a fraction from 0 to 1");
    }
}

// The parameter sweep on the works: a list line that sets the junction box's
// share (code 16, its rsv3) out of its range is refused by line, unit,
// caption and value and gets no row; the cases around it are calculated
// with theirs.
TEST(SumpControlShare, TheSweepRefusesAShareOutsideZeroToOne) {
    LaidPlant plant("municipal-odour", "plant");
    const std::vector<std::string> lines = {
        "label\tshare\te", "case\t1\t999", "\t19\t19", "\t16\t4",
        "1\t0.5", "2\t1.5", "3\t-1", "999\t1",
    };
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    std::ofstream(plant.run.work + "cases.txt", std::ios::binary) << text;
    EXPECT_EQ(plant.run.sweep("plant.wwd", "cases.txt"), 1);
    const std::vector<std::string> out = crlflines(plant.run.file("cases out.txt"));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(plant.run.s->project.units[junctionbox].rsv3, 1);
    std::vector<std::string> err = crlflines(plant.run.file("auto.err"));
    // The works' note on the primary clarifier's second vent link first.
    if (!err.empty() && err[0].starts_with("The vent link unit 26")) err.erase(err.begin());
    const std::string list = plant.run.work + "cases.txt";
    const std::string sets = ": column 2 sets unit 19 (junction box): " + std::string(caption) + " (rsv3) value ";
    EXPECT_EQ(err, (std::vector<std::string>{
                       list + " line 6 \"2 1.5\"" + sets + "1.5 is not a fraction from 0 to 1; no row is written for it.",
                       list + " line 7 \"3 -1\"" + sets + "-1 is not a fraction from 0 to 1; no row is written for it.",
                   }));
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

// The property sheet of a covered sump, opened as the user opens it: OK with
// row 15 (the control device's share) out of 0 to 1 stores nothing and
// names the row and the value as typed; 0.9 is stored.
class SumpControlSheet : public MainWindowFixture {};

TEST_F(SumpControlSheet, OkRefusesAShareOutsideZeroToOne) {
    click(3000, 3000); // the start screen gives way to an empty project
    Project& p = session->project;
    unitrec& sump = place(1, 8, 1000, 1000, 3000, 1000);
    sump.temp = 25;
    sump.rad = 10.16f;
    unitinput::ui::FrmProperty* w = editproperties(1000, 1000);
    ASSERT_TRUE(w);
    const unitrec before = p.units[1];
    QLineEdit* share = propertyrow(w, 15);
    ASSERT_TRUE(share);
    for (const char* typed : {"-1", "1.5", "1e30"}) {
        SCOPED_TRACE(typed);
        typeandok(w, share, typed);
        EXPECT_EQ(p.units[1], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        const std::string& told = headless.messages.shown[0].text;
        EXPECT_TRUE(told.starts_with("unit 1: \"control-device efficiency, fraction\" (rsv3), row 15: ")) << told;
        EXPECT_NE(told.find(" is not a fraction from 0 to 1"), std::string::npos) << told;
    }
    typeandok(w, share, "0.9");
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(p.units[1].rsv3, 0.9f);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace tarven::app
