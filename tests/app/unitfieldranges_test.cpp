// The values of the plants' units that no model can take (a negative oil
// molecular weight or density, a slope of -1, a clarifier or tank diameter
// of 1e30 m, a waste flow of 1e30 L/s, a trench channel 1.5 m high) were
// taken by the sheets and stopped the calculation afterwards with a stop
// that blamed a result ("its area came out as an infinite value", "the
// residual is no number"). Each is refused where it enters, naming unit,
// field caption and value, with nothing taken: the units sheet run
// unattended, a project load, the property sheet; a compound's vapour
// pressure of -1 likewise on the compounds sheet.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "core/records.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

// The three sheets of plant `name` (from the facility fixture `folder`, or
// the example of that name when it is empty) in `into`, with field `field`
// of line `line` of sheet `ext` (both from 1) set to `value`.
void sheetswith(const std::string& into, const std::string& folder, const std::string& name, const std::string& ext,
                int line, int field, const std::string& value) {
    const std::string from = folder.empty() ? std::string(TARVEN_EXAMPLES_DIR) + name + "/" + name
                                            : std::string(TARVEN_FACILITY_FIXTURES) + folder + "/" + name;
    for (const char* e : {".unt", ".cmp", ".was"}) {
        if (e == ext) continue;
        fs::copy_file(from + e, into + name + e);
    }
    std::istringstream in(readFile(from + ext));
    std::string out, text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::vector<std::string> f = tabfields(text);
        if (n == line) f[static_cast<std::size_t>(field - 1)] = value;
        out += tabline(f) + "\n";
    }
    std::ofstream(into + name + ext, std::ios::binary) << out;
}

// The runs that stopped after the calculation on a value the units sheet
// took: each is now refused by the sheet, naming line, unit, field with its
// caption and the value, and nothing is written or saved.
TEST(UnitFieldRanges, TheUnitsSheetRefusesWhatNoModelCanTake) {
    const std::string above = "is above 1e+09, more than any unit holds";
    const struct {
        const char* folder; // nullptr: the example
        const char* name;
        int line, field;
        const char* value;
        const char* caption;
        std::string said;
    } cases[] = {
        {"refinery-plant", "hand", 6, 20, "-1", "oil molecular weight, g/mol", "value -1 is negative"},
        {"refinery-plant", "hand", 6, 21, "-1", "oil density, g/cm3", "value -1 is negative"},
        {"refinery-plant", "hand", 9, 13, "1e30", "diameter, m", "value 1e+30 " + above},
        {"town-plant", "town", 9, 13, "1e30", "diameter, m", "value 1e+30 " + above},
        {"town-plant", "town", 11, 13, "1e30", "diameter, m", "value 1e+30 " + above},
        {"pharma-plant", "pharmasheets", 4, 18, "1e30", "tank diameter, m", "value 1e+30 " + above},
        {"pharma-plant", "pharmasheets", 4, 23, "-1", "working-loss product factor", "value -1 is negative"},
        {"pharma-plant", "pharmasheets", 6, 24, "1e30", "filter diameter, m", "value 1e+30 " + above},
        {"town-plant", "town", 2, 13, "1e30", "total waste flow, L/s", "value 1e+30 is above 1e+20 L/s"},
        {"town-plant", "town", 4, 15, "1e30", "vent radius, cm", "value 1e+30 " + above},
        {"town-plant", "town", 5, 21, "1e30", "length, cm", "value 1e+30 " + above},
        {"town-plant", "town", 15, 12, "1e30", "target flow, L/s", "value 1e+30 is above 1e+20 L/s"},
        {nullptr, "process", 4, 22, "-1", "slope", "value -1 is negative"},
        {nullptr, "process", 4, 23, "1.5", "channel height, m", "value 1.5 is not a channel height from 0 to 1.22 m"},
        {nullptr, "process", 8, 29, "15", "pH", "value 15 is not a pH from 0 to 14"},
        {nullptr, "farm", 6, 12, "1e30", "wind speed at 10 m, cm/s",
         "value 1e+30 is above 11300 cm/s (113 m/s), the highest surface wind gust on record"},
    };
    for (const auto& c : cases) {
        const std::string folder = c.folder ? c.folder : "";
        SCOPED_TRACE(std::string(c.name) + " line " + std::to_string(c.line) + " field " + std::to_string(c.field) +
                     " " + c.value);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith(sheets, folder, c.name, ".unt", c.line, c.field, c.value);
        FacilityRun run(c.name, sheets);
        const std::string errors = run.file("auto.err");
        EXPECT_EQ(run.status, 1);
        const std::string where = std::string(c.name) + ".unt line " + std::to_string(c.line) + ": unit ";
        const std::string what =
            "field " + std::to_string(c.field) + " \"" + c.caption + "\" " + c.said;
        const std::size_t at = errors.find(where);
        ASSERT_NE(at, std::string::npos) << errors;
        EXPECT_NE(errors.find(what, at), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(run.work + "auto[" + c.name + "].out"));
        EXPECT_FALSE(fs::exists(run.work + std::string(c.name) + ".wwd"));
    }
}

// The compounds sheet: an own compound's vapour pressure at 25 C of -1 (its
// field 6) was taken without a word, and a hydrolysis rate of -1 (field 21,
// which the compound's hydroka takes when fields 19 and 20 give no Ka or Kb)
// stopped the calculation of the compound; each is refused, naming it. A 0
// is a property not given, which the estimates fill: taken.
TEST(UnitFieldRanges, TheCompoundsSheetRefusesWhatNoCompoundHas) {
    const struct {
        const char* folder;
        const char* name;
        int line, field;
        const char* value;
        const char* said; // empty: taken
    } cases[] = {
        {"pharma-plant", "pharmasheets2", 1, 6, "-1", "compound 1 (aniline): field 6 (vp25) value -1 is negative"},
        {"pharma-plant", "pharmasheets2", 1, 6, "0", ""},
        {"town-plant", "town", 3, 21, "-1", "compound 3 (phenol): field 21 (hydroka) value -1 is negative"},
        {"town-plant", "town", 3, 19, "-1", ""}, // no Ka: field 21 (0) is taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " field " + std::to_string(c.field) + " " + c.value);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetswith(sheets, c.folder, c.name, ".cmp", c.line, c.field, c.value);
        FacilityRun run(c.name, sheets);
        const std::string errors = run.file("auto.err");
        if (*c.said == '\0') {
            // Taken: calculated (the plant's models may still say what they
            // lack), nothing refused.
            EXPECT_EQ(errors.find(".cmp line "), std::string::npos) << errors;
            EXPECT_TRUE(fs::exists(run.work + "auto[" + c.name + "].out")) << errors;
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(errors.find(std::string(c.name) + ".cmp line " + std::to_string(c.line) + ": " + c.said),
                  std::string::npos)
            << errors;
        EXPECT_FALSE(fs::exists(run.work + "auto[" + c.name + "].out"));
    }
}

// A project set whose units hold such values (written by another writer or
// by hand): the load refuses those units by record, field and value and
// leaves them as they were; the others are taken.
TEST(UnitFieldRanges, ALoadRefusesWhatNoModelCanTake) {
    LaidPlant plant("refinery-plant", "refinery");
    const std::string wwd = plant.run.work + "refinery.wwd";
    const auto poke = [&](int n, const std::function<void(unitrec&)>& change) { pokeunit(wwd, n, change); };
    poke(5, [](unitrec& u) { u.csectl = -1; }); // the API separator's oil molecular weight
    poke(8, [](unitrec& u) { u.rad = 1e30f; }); // the clarifier's diameter
    auto p = std::make_unique<Project>();
    int compounds = 0;
    std::vector<std::string> refused;
    ASSERT_FALSE(readprojectset(wwd, *p, compounds, {}, &refused));
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], wwd + " record 5: unit 5 (API separator): field csectl value -1 is negative");
    EXPECT_EQ(refused[1], wwd + " record 8: unit 8 (clarifier): field rad value 1.00000002e+30 is above 1e+09, more "
                                "than any unit holds");
    EXPECT_EQ(p->units[5].type, 0);
    EXPECT_EQ(p->units[8].type, 0);
    EXPECT_EQ(p->units[7].type, 24);
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

// The property sheet of a circular clarifier, opened as the user opens it
// (the unit's pop-up, "Edit Properties"): OK with row 3 (the diameter) at
// 1e30 or -1 stores nothing and names the row and the value; 30 is stored.
class RangeSheet : public MainWindowFixture {};

TEST_F(RangeSheet, OkRefusesADiameterNoModelCanTake) {
    click(3000, 3000); // the start screen gives way to an empty project
    Project& p = session->project;
    unitrec& u = place(1, 25, 1000, 1000, 3000, 1000);
    u.leng = 25;
    u.rad = 20;
    unitinput::ui::FrmProperty* w = editproperties(1000, 1000);
    ASSERT_TRUE(w);
    const unitrec before = p.units[1];
    QLineEdit* diameter = propertyrow(w, 3);
    ASSERT_TRUE(diameter);
    const auto type = [&](const char* typed) { typeandok(w, diameter, typed); };
    const struct {
        const char* typed;
        const char* said;
    } refused[] = {{"1e30", "value 1e30 is above 1e+09, more than any unit holds"}, // as typed
                   {"-1", "value -1 is negative"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        type(r.typed);
        EXPECT_EQ(p.units[1], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, std::string("unit 1: \"diameter, m\" (rad), row 3: ") + r.said +
                                                       ". Correct it, or Cancel to keep the unit as it was.");
    }
    type("30");
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_EQ(p.units[1].rad, 30.0f);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace tarven::app
