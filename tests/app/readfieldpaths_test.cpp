// Unit fields a model reads, held to their ranges on every way they enter
// (the units sheet, a project set's load, the parameter sweep, the property
// sheet), which refuse a value beyond them naming the unit, the row's
// caption and the value, and change nothing:
// - the share of a covered sump's vent emission that its control device
//   takes (field 25 of its line on a units sheet, row 15 of its property
//   sheet, its rsv3), a fraction from 0 to 1. The junction box of the
//   municipal works with -1, 1.5 or 1e30 there was taken, and every compound
//   then stopped, "its emission econtrol came out as -4.76757e-05, which no
//   result can be", naming neither the field nor the value; a share within
//   the range splits the vent's emission;
// - a collection unit's design ventilation velocity (field 26, row 16, its
//   rsv4; ft/min), from which the air-flow network imposes the unit's vent
//   flow in vent design modes 1 and 2: signed, from -1e9 to 1e9 (1e30 was
//   taken and gave an imposed flow no single holds).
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
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

struct RowValue {
    const char* text;
    const char* told; // after "value ": empty where the value is taken
};

// A field of a unit of the municipal works, as each path names it.
struct ReadField {
    int unit;
    int line;           // of plant.unt
    int type;
    int sheetfield;     // of the unit's line on the units sheet
    const char* caption; // of the property sheet's row, quoted
    const char* field;
    float unitrec::*value;
    std::vector<RowValue> values;
};

const ReadField readfields[] = {
    // The works' junction box.
    {19, 20, 8, 25, "\"control-device efficiency, fraction\"", "rsv3", &unitrec::rsv3,
     {{"0", ""},
      {"1", ""},
      {"0.9", ""},
      {"-1", "-1 is not a fraction from 0 to 1"},
      {"1.5", "1.5 is not a fraction from 0 to 1"},
      {"1e30", "1e+30 is not a fraction from 0 to 1"}}},
    // A manhole of the works.
    {4, 5, 5, 26, "\"design ventilation velocity, ft/min\"", "rsv4", &unitrec::rsv4,
     {{"0", ""},
      {"-1e9", ""},
      {"1e9", ""},
      {"-2e9", "-2e+09 is below -1e+09, more than any unit holds"},
      {"1e30", "1e+30 is above 1e+09, more than any unit holds"}}},
};

std::string odourfixture() { return std::string(TARVEN_FACILITY_FIXTURES) + "municipal-odour/"; }

// The works' sheets with the field at each value, run unattended: a value
// out of its range is refused whole, naming the line, the field, its caption
// and the value (no batch file, no set saved); one within it calculates
// every compound, each batch line closing. The junction box's control device
// takes the share given of what leaves its vent.
TEST(ReadFieldPaths, TheUnitsSheetRefusesAValueOutsideItsRange) {
    for (const ReadField& f : readfields) {
        std::vector<double> control;
        for (const RowValue& v : f.values) {
            SCOPED_TRACE(std::string(f.field) + " " + v.text);
            TempDir d;
            const std::string sheets = d.folder("sheets");
            sheetswith(odourfixture() + "plant", sheets, "plant", f.unit, f.sheetfield, v.text);
            FacilityRun run("plant", sheets);
            const std::string errors = run.file("auto.err");
            if (*v.told != '\0') {
                EXPECT_EQ(run.status, 1);
                EXPECT_FALSE(fs::exists(run.work + "auto[plant].out"));
                EXPECT_FALSE(fs::exists(run.work + "plant.wwd"));
                EXPECT_NE(errors.find("plant.unt line " + std::to_string(f.line) + ": unit " + std::to_string(f.unit) +
                                      " (type " + std::to_string(f.type) + "): field " +
                                      std::to_string(f.sheetfield) + " " + f.caption + " value " + v.told),
                          std::string::npos)
                    << errors;
                continue;
            }
            // The works' sheets say besides that one of the primary
            // clarifier's two vent links carries nothing (exit 1): no
            // compound stops.
            EXPECT_EQ(errors.find(" stopped "), std::string::npos) << errors;
            EXPECT_EQ(errors.find("field " + std::to_string(f.sheetfield)), std::string::npos) << errors;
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
        if (f.value != &unitrec::rsv3) continue;
        // Nothing to the control device at 0; at 0.9 nine tenths of what the
        // whole share (1) sends there.
        ASSERT_EQ(control.size(), 3u);
        EXPECT_EQ(control[0], 0);
        EXPECT_GT(control[1], 0);
        EXPECT_NEAR(control[2], 0.9 * control[1], 1e-3 * control[1]);
    }
}

// A project set whose unit carries a value out of its range (written by
// another writer, or by hand): the load refuses the set, naming the record,
// the unit, the caption and the value, and leaves the project as it was.
TEST(ReadFieldPaths, ALoadRefusesAValueOutsideItsRange) {
    for (const ReadField& f : readfields)
        for (const RowValue& v : f.values) {
            if (*v.told == '\0') continue;
            const float value = std::stof(v.text);
            SCOPED_TRACE(std::string(f.field) + " " + v.text);
            LaidPlant plant("municipal-odour", "plant");
            const std::string wwd = plant.run.work + "plant.wwd";
            pokeunit(wwd, f.unit, [&](unitrec& u) { u.*f.value = value; });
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
            const std::string record = wwd + " record " + std::to_string(f.unit) + ": unit " + std::to_string(f.unit);
            const std::string told = "): " + std::string(f.caption) + " (" + f.field + ") value " +
                                     refusednumber(value) + " " +
                                     fieldvalueproblem(value, unitfieldrange(f.type, f.field));
            EXPECT_TRUE(refused[0].starts_with(record + " (")) << refused[0];
            EXPECT_TRUE(refused[0].ends_with(told)) << refused[0];
        }
}

// The parameter sweep on the works: a list line that sets the junction box's
// share (code 16, its rsv3) out of its range is refused by line, unit,
// caption and value and gets no row; the cases around it are calculated
// with theirs.
TEST(ReadFieldPaths, TheSweepRefusesAShareOutsideZeroToOne) {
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
    EXPECT_FLOAT_EQ(plant.run.s->project.units[19].rsv3, 1);
    std::vector<std::string> err = crlflines(plant.run.file("auto.err"));
    // The works' note on the primary clarifier's second vent link first.
    if (!err.empty() && err[0].starts_with("The vent link unit 26")) err.erase(err.begin());
    const std::string list = plant.run.work + "cases.txt";
    const std::string sets =
        ": column 2 sets unit 19 (junction box): " + std::string(readfields[0].caption) + " (rsv3) value ";
    EXPECT_EQ(err, (std::vector<std::string>{
                       list + " line 6 \"2 1.5\"" + sets + "1.5 is not a fraction from 0 to 1; no row is written for it.",
                       list + " line 7 \"3 -1\"" + sets + "-1 is not a fraction from 0 to 1; no row is written for it.",
                   }));
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

// The property sheet of a covered sump and of a manhole, opened as the user
// opens it: OK with the row out of its range stores nothing and names the
// row and the value as typed; a value within it is stored.
class ReadFieldSheet : public MainWindowFixture {};

TEST_F(ReadFieldSheet, OkRefusesAValueOutsideItsRange) {
    const struct {
        int type;
        int row;
        std::initializer_list<const char*> refused;
        const char* begins;
        const char* holds;
        const char* taken;
        float unitrec::*value;
        float stored;
    } cases[] = {
        {8, 15, {"-1", "1.5", "1e30"}, "unit 1: \"control-device efficiency, fraction\" (rsv3), row 15: ",
         " is not a fraction from 0 to 1", "0.9", &unitrec::rsv3, 0.9f},
        {5, 16, {"-2e9", "1.5e9", "1e30"}, "unit 1: \"design ventilation velocity, ft/min\" (rsv4), row 16: ",
         " more than any unit holds", "-1e9", &unitrec::rsv4, -1e9f},
    };
    click(3000, 3000); // the start screen gives way to an empty project
    Project& p = session->project;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begins);
        unitrec& u = place(1, c.type, 1000, 1000, 3000, 1000);
        u.temp = 25;
        u.rad = 10.16f;
        unitinput::ui::FrmProperty* w = editproperties(1000, 1000);
        ASSERT_TRUE(w);
        expectrowrefuses(w, 1, c.row, c.refused, c.begins, c.holds);
        typeandok(w, propertyrow(w, c.row), c.taken);
        EXPECT_TRUE(headless.messages.shown.empty());
        EXPECT_FLOAT_EQ(p.units[1].*c.value, c.stored);
        EXPECT_FALSE(w->isVisible());
        p.units[1] = p.units[0];
    }
}

} // namespace
} // namespace tarven::app
