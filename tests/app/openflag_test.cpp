// A collection unit's flags: open to the air (field 17 of its line on a
// units sheet, row 7 of its property sheet), entrance and exit sealed
// against the air (fields 18 and 19, rows 8 and 9). The models take a flag
// as set at 1 and as clear at 0, and some of them test one and some the
// other: park hub A of the town with its open flag at 2 was neither open nor
// closed, and 111.9 lb/yr of its chloroform (15 %) and 438.3 of its
// ethylbenzene (25 %) went into no column of the batch file, with exit 0.
// Every other value is refused, naming it, wherever it enters: the units
// sheet, a project set's load and the property sheet.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "support/batchfile.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "support/windowtest.h"

#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "core/records.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

// The values a flag field may be given and what is said of each: empty
// where it is taken.
struct FlagValue {
    const char* text;
    const char* told; // after the field's caption
    // What the property sheet says instead, where it names the text typed.
    const char* typedtold = nullptr;
};
const FlagValue flagvalues[] = {
    {"0", ""},
    {"-0", ""},
    {"1", ""},
    {"2", "value 2 is not 0 or 1"},
    {"3", "value 3 is not 0 or 1"},
    {"-1", "value -1 is not 0 or 1"},
    {"1.5", "value 1.5 is not 0 or 1"},
    {"0.4", "value 0.4 is not 0 or 1"},
    {"1e30", "value 1e+30 is not 0 or 1", "value 1e30 is not 0 or 1"},
    // Below what a double holds: not the flag 0, which it was read as.
    {"1e-400", "value 4.94065646e-324 is too small for single precision, which holds it as 0",
     "text \"1e-400\" is too small for single precision, which holds it as 0"},
};

// The range of the three flags by unit type: 0 or 1 for the collection
// units, whose models read them; any number for the others, whose sheets
// have no such rows.
TEST(CollectionFlags, TheOneRangeOfTheFlags) {
    for (const char* field : {"open", "openi", "openo"}) {
        SCOPED_TRACE(field);
        for (int type = 1; type <= 15; ++type) EXPECT_EQ(unitfieldrange(type, field), FieldRange::Flag) << type;
        for (int type : {0, 16, 21, 47, 57}) EXPECT_EQ(unitfieldrange(type, field), FieldRange::Any) << type;
    }
    EXPECT_EQ(fieldrangetext(FieldRange::Flag), "0 or 1");
    for (const FlagValue& v : flagvalues) {
        const std::string told = v.told;
        const double value = *numberfield(v.text);
        EXPECT_EQ(fieldvalueproblem(value, FieldRange::Flag), told.empty() ? "" : told.substr(told.find(" is ") + 1))
            << v.text;
    }
    EXPECT_EQ(fieldvalueproblem(std::nan(""), FieldRange::Flag), "is not a finite number");
}

// The town's sheets with field `field` of line `line` set to `value`.
void townwith(const std::string& folder, int line, int field, const std::string& value) {
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/town";
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(from + ext, folder + "town" + ext);
    std::istringstream in(readFile(from + ".unt"));
    std::string out, text;
    for (int n = 1; std::getline(in, text); ++n) {
        std::vector<std::string> f = tabfields(text);
        if (n == line) f[static_cast<std::size_t>(field - 1)] = value;
        out += tabline(f) + "\n";
    }
    std::ofstream(folder + "town.unt", std::ios::binary) << out;
}

// The town's sheets with field `field` of line `line` at `value`, run
// unattended and refused: exit 1, no batch file, no set saved. The error
// file.
std::string refusedtown(int line, int field, const std::string& value) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    townwith(sheets, line, field, value);
    FacilityRun run("town", sheets);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(run.work + "auto[town].out"));
    EXPECT_FALSE(fs::exists(run.work + "town.wwd"));
    return run.file("auto.err");
}

// Run unattended, park hub A (line 2) with each value in each flag field: a
// value no model knows stops the run whole, naming line, field and value
// (no batch file, no set saved); 0, -0 and 1 are taken, and every batch line
// closes. "12abc" is refused too, as its leading 12 or as a text.
TEST(CollectionFlags, TheUnitsSheetRefusesAFlagNoModelKnows) {
    const struct {
        int field;
        const char* caption;
    } fields[] = {{17, "\"open to the air (1 = open)\""},
                  {18, "\"entrance sealed against air (1 = yes)\""},
                  {19, "\"exit sealed against air (1 = yes)\""}};
    for (const auto& f : fields)
        for (const FlagValue& v : flagvalues) {
            // Sealing a line head's entrance or exit is another plant: the
            // values taken are checked on its open flag.
            if (f.field != 17 && *v.told == '\0') continue;
            SCOPED_TRACE("field " + std::to_string(f.field) + " value " + v.text);
            if (*v.told != '\0') {
                const std::string errors = refusedtown(2, f.field, v.text);
                EXPECT_NE(errors.find("town.unt line 2: unit 1 (type 3): field " + std::to_string(f.field) + " " +
                                      f.caption + " " + v.told),
                          std::string::npos)
                    << errors;
                continue;
            }
            TempDir d;
            const std::string sheets = d.folder("sheets");
            townwith(sheets, 2, f.field, v.text);
            FacilityRun run("town", sheets);
            const std::string errors = run.file("auto.err");
            EXPECT_EQ(run.status, 0) << errors;
            EXPECT_EQ(errors, "");
            for (const BatchLine& b : batchfile(run.file("auto[town].out")).lines)
                EXPECT_NEAR(b.emitted + b.removed + b.remaining + b.control + b.exits, b.entering, 1e-6 * b.entering)
                    << b.text;
        }
    const std::string errors = refusedtown(2, 17, "12abc");
    const std::string field = "town.unt line 2: unit 1 (type 3): field 17 \"open to the air (1 = open)\" ";
    EXPECT_TRUE(errors.find(field + "value 12 is not 0 or 1") != std::string::npos ||
                errors.find(field + "text \"12abc\"") != std::string::npos)
        << errors;
}

// The town's clarifier vent (line 14) with a design flow (field 14) below
// what a double holds: refused as 1e-50 is, naming line, field and value.
// (It was read as 0, which takes all: 127,234 cm3/s.)
TEST(BelowADouble, TheUnitsSheetRefusesAVentLinkDesignFlowAsTooSmall) {
    const std::string errors = refusedtown(14, 14, "1e-400");
    const std::size_t at = errors.find("town.unt line 14: unit 13 (type 16): field 14 ");
    ASSERT_NE(at, std::string::npos) << errors;
    EXPECT_NE(errors.find("value 4.94065646e-324 is too small for single precision, which holds it as 0", at),
              std::string::npos)
        << errors;
}

// A project set whose units carry a flag no model knows (written by another
// writer, or by hand): the load refuses those units by record, field and
// value and leaves them as they were; the others are taken.
TEST(CollectionFlags, ALoadRefusesAFlagNoModelKnows) {
    LaidPlant plant("refinery-plant", "refinery");
    const std::string wwd = plant.run.work + "refinery.wwd";
    const auto poke = [&](int n, const std::function<void(unitrec&)>& change) { pokeunit(wwd, n, change); };
    poke(1, [](unitrec& u) { u.open = 2; });
    poke(2, [](unitrec& u) { u.openo = -1; });
    auto p = std::make_unique<Project>();
    int compounds = 0;
    std::vector<std::string> refused;
    ASSERT_FALSE(readprojectset(wwd, *p, compounds, {}, &refused));
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], wwd + " record 1: unit 1 (drain hub A): field open value 2 is not 0 or 1");
    EXPECT_EQ(refused[1], wwd + " record 2: unit 2 (drain hub B): field openo value -1 is not 0 or 1");
    EXPECT_EQ(p->units[1].type, 0);
    EXPECT_EQ(p->units[3].type, 15);
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

// The property sheet of a drain hub, opened as the user opens it (the
// unit's pop-up, "Edit Properties"): OK with row 7 (open to the air) at a
// value no model knows stores nothing and names the row and the value as
// typed (1.5 was stored as 2 and 0.4 as 0); 1 is stored.
class FlagSheet : public MainWindowFixture {};

TEST_F(FlagSheet, OkRefusesAFlagNoModelKnowsAsTyped) {
    click(3000, 3000); // the start screen gives way to an empty project
    Project& p = session->project;
    unitrec& hub = place(1, 3, 1000, 1000, 3000, 1000);
    hub.temp = 25;
    hub.rad = 10.16f; // a pipe
    unitinput::ui::FrmProperty* w = editproperties(1000, 1000);
    ASSERT_TRUE(w);
    const unitrec before = p.units[1];
    QLineEdit* open = propertyrow(w, 7);
    ASSERT_TRUE(open);
    const auto type = [&](const char* typed) { typeandok(w, open, typed); };
    for (const tarven::testing::FlagValue& v : tarven::testing::flagvalues) {
        if (*v.told == '\0') continue;
        SCOPED_TRACE(v.text);
        type(v.text);
        EXPECT_EQ(p.units[1], before);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text, "unit 1: \"open to the air (1 = open)\" (open), row 7: " +
                                                       std::string(v.typedtold ? v.typedtold : v.told) +
                                                       ". Correct it, or Cancel to keep the unit as it was.");
        EXPECT_TRUE(open->hasFocus());
        if (std::string(v.text) == "1.5") tarven::testing::grabWindow(w, "propsheet-open-flag-refused");
    }
    type("1");
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_EQ(p.units[1].open, 1);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace tarven::app
