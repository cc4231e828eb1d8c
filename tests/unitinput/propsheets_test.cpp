// Opening the property sheets of units, unit types and the settings, and
// storing what the sheets hand back, on a small parameter database the cases
// write.
#include "support/tempdir.h"
#include "unitinput/propsheets.h"
#include "unitinput/sheetstore.h"
#include "unitinput/windowstore.h"

#include "engine/road.h"
#include "platform/headless.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::unitinput;

namespace {

// Builds one parameter record in memory. The cases use the caption as a sheet label, the default
// as the value offered in an unset field, and text1 as a list of record numbers.
paramrec record(const std::string& caption, float def = 0, const std::string& text1 = "") {
    paramrec r;
    r.caption = caption;
    r.defaultvalue = def;
    r.text1 = text1;
    return r;
}

// Three-digit fields of a parameter list.
std::string paramlistPropsheets(std::initializer_list<int> records) {
    std::string s;
    // Pads each number on the left to three characters, so {5, 7, 0, 9} becomes "  5  7  0  9".
    // Numbers must fit in three characters: the subtraction is unsigned and a longer one would
    // wrap to a huge blank count.
    for (int r : records) s += std::string(3 - std::to_string(r).size(), ' ') + std::to_string(r);
    return s;
}

// Gives each case a fresh folder, database and session. The helpers imitate a user: addunit places
// a unit, open asks for its sheet, ok types texts and stores them, label reads back what a row is
// called.
class PropertySheets : public ::testing::Test {
protected:
    void SetUp() override {
        session.databases.datafolder = dir.path();
        // A fatal failure here makes gtest skip the case body, so no case runs on a database that
        // did not open.
        ASSERT_TRUE(session.databases.params.open(dir.path()));
        auto& db = session.databases.params;
        db.write(1, record("unit name"));
        // Gives record r the default r / 2, so record 2 offers 1. Records 21 and 31 are
        // overwritten just below and must stay after this loop, or they would offer 10.5 and 15.5
        // instead of 60 and 12.
        for (int r = 2; r <= 40; ++r) db.write(r, record("parameter " + std::to_string(r), float(r) / 2));
        db.write(21, record("air humidity (%)", 60));
        db.write(31, record("passes over the units", 12));
        // Calculation parameters 1 to 9, then set 2 from entry 10 (records 10 to 20).
        db.write(399, record("general list 2", 0, paramlistPropsheets({31, 32, 33, 34, 35, 36, 37, 38, 39, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})));
        // Row n of this list names record n + 1: row 1 shows record 2 and row 20 shows record 21,
        // the air humidity.
        db.write(400, record("general list 1", 0, paramlistPropsheets({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})));
        // A unit type's list is in record 400 plus the type number: 405 serves type 5, 447 type
        // 47. A new type needs its list at that place.
        db.write(405, record("manhole", 0, paramlistPropsheets({1, 2, 3, 4, 5, 6, 7})));
        db.write(417, record("packed air stripper", 0, paramlistPropsheets({1, 2, 3})));
        db.write(418, record("condenser", 0, paramlistPropsheets({1, 2, 3})));
        // The 0 is a gap that still takes up a row, so this sheet has four rows and the third is
        // labelled as reserved.
        db.write(421, record("aerated tank", 0, paramlistPropsheets({5, 7, 0, 9})));
        db.write(423, record("flow splitter", 0, paramlistPropsheets({1, 2})));
        db.write(427, record("clarifier", 0, paramlistPropsheets({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})));
        db.write(447, record("water diversion", 0, paramlistPropsheets({1, 2, 3, 4})));
        // Comes after the writes because the sheet captions the cases expect, such as "aerated
        // tank", are the captions of these records.
        session.loadunittypes();
    }

    // Puts a unit at number k and returns the stored record itself, so changes through the
    // reference go straight into the project. The old record is wiped first, which lets a loop
    // reuse a number. stat1 = 1 marks the unit as edited; with 0, opening its sheet would replace
    // its values with the type's defaults.
    unitrec& addunit(int k, int type, const std::string& name = "unit") {
        unitrec& u = session.project.units[static_cast<std::size_t>(k)];
        u = unitrec{};
        u.type = static_cast<std::uint8_t>(type);
        u.name = name;
        u.stat1 = 1;
        u.endunit = static_cast<std::int16_t>(k);
        // The count only grows: adding unit 12 and then unit 5 leaves it at 12.
        if (session.project.unitcount < k) session.project.unitcount = static_cast<std::int16_t>(k);
        return u;
    }

    // Sets the shared state that setwaterspecs works from. Scope 0 edits one unit and `selected`
    // is its number; in scope 1 (type defaults) and scope 3 (global update) `selected` is a type
    // number.
    EditorRequest open(int scope, int selected) {
        session.propdialog.editscope = static_cast<std::int16_t>(scope);
        session.window.selectedunit = static_cast<std::int16_t>(selected);
        return setwaterspecs(session);
    }

    // OK on a sheet of `rows` rows with these texts (row 1 first).
    void ok(std::int16_t mode, std::initializer_list<std::string> texts, int rows = -1) {
        auto& t = session.propdialog.proptexts;
        // Clears texts left by an earlier call, so a row handed over without a text of its own is
        // blank.
        for (auto& e : t) e.clear();
        int k = 1;
        // Row n is held in slot 10 + n, so the first text goes to slot 11. After the loop k is one
        // more than the number of texts, hence k - 1 as the row count when the caller gives none.
        for (const std::string& s : texts) t[static_cast<std::size_t>(10 + k++)] = s;
        storesheet(session, mode, rows < 0 ? k - 1 : rows);
        // storesheet resets the mode through its argument, which here is this helper's own copy; a
        // mode of 0 stays 0.
        EXPECT_EQ(mode, 0);
    }

    static std::string label(const SheetRequest& sheet, int i) {
        int position = 0;
        const std::string& line = sheet.lines[static_cast<std::size_t>(i)];
        // Called for its effect on position, which the next call continues from; its result is
        // dropped. The label comes back with its leading blank, as in " parameter 5".
        sheetlabel(line, position);
        return sheetlinelabel(line, position);
    }

    // The order of these members matters. The session is built from the headless platform, so that
    // must exist first, and destruction runs in reverse, so the session goes before the platform
    // and the folder its database was opened in.
    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
};

// The seven fields fill the first 22 characters. Row 12 shows the pattern: the first and last
// field hold the row and the third the row plus one. In row 1 the "21" is therefore two fields, 2
// and 1, with no blank between them. Blanks at the end of the caption are dropped before the
// semicolon.
TEST_F(PropertySheets, SheetLineCarriesItsSevenFieldsAndTheCaption) {
    EXPECT_EQ(sheetline(1, "unit name    ", true), "1  1  2   32 18  21    unit name; ");
    const std::string twelve = sheetline(12, "depth", false);
    EXPECT_EQ(readsheetline(twelve), (SheetLineFields{12, 1, 13, 42, 8, 2, 12}));
    EXPECT_EQ(twelve.substr(22), " depth; ") << "a blank, then the caption";
}

// A unit's sheet keeps what it was opened on: an Update loading other units
// into the working record and another unit selected change nothing OK
// judges or stores; a unit deleted or changed meanwhile is not stored into.
TEST_F(PropertySheets, OkStoresIntoTheUnitTheSheetWasOpenedOn) {
    addunit(12, 21, "tank twelve");
    addunit(5, 27, "clarifier five").cmr = 3;
    ASSERT_EQ(open(0, 12).editor, UnitEditor::Sheet);
    // Must be taken right after opening, while the shared state still describes unit 12; the lines
    // below change that state on purpose.
    const SheetOwner owner = sheetowner(session);
    auto& t = session.propdialog.proptexts;
    for (auto& e : t) e.clear();
    // The texts are set by hand because the ok helper stores by mode and shared state, while this
    // case needs the storesheet overload that takes the owner.
    t[11] = "tank twelve";
    t[12] = "21.5";
    // What an Update and a click elsewhere leave in the shared state.
    session.calc.workunit = session.project.units[5];
    session.window.selectedunit = 5;
    // Scope 1 would send a store that trusted the shared state into a type template instead of
    // unit 12.
    session.propdialog.editscope = 1;
    EXPECT_EQ(sheetplace(session, owner), "unit 12");
    // An empty result means the sheet may be stored; otherwise it names the field, its present
    // value and the reason.
    EXPECT_FALSE(sheetrefusal(session, owner, 2));
    storesheet(session, owner, 2);
    EXPECT_EQ(session.project.units[12].type, 21);
    EXPECT_FLOAT_EQ(session.project.units[12].leng, 21.5f);
    EXPECT_EQ(session.project.units[12].name.trimmed(), "tank twelve");
    EXPECT_EQ(session.project.units[5].type, 27);
    EXPECT_EQ(session.project.units[5].name.trimmed(), "clarifier five");
    EXPECT_FLOAT_EQ(session.project.units[5].cmr, 3);

    // Type 0 stands for a deleted unit and 27 for one that became another type. Both differ from
    // the 21 the sheet was opened on, so both are refused on the "type" field.
    for (int type : {0, 27}) {
        SCOPED_TRACE(type);
        session.project.units[12].type = static_cast<std::uint8_t>(type);
        const auto refused = sheetrefusal(session, owner, 2);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field, "type");
        EXPECT_EQ(refused->value, type);
        EXPECT_EQ(refused->why, type == 0 ? "the unit was deleted while its sheet was open"
                                          : "the unit was given another type (" + typecalled(session, 27) +
                                                ") while its sheet was open");
    }
}

TEST_F(PropertySheets, OpensTheGenericSheetOfTheTypeInEachScope) {
    addunit(12, 21, "tank twelve");
    addunit(3, 47, "diversion");
    session.project.units[3].twastef = 2.5f;
    session.project.units[3].rsv5 = 4;
    session.project.units[3].rsv4 = 7;
    addunit(4, 5, "manhole");
    addunit(5, 23, "splitter");
    session.project.unittemplates[21].leng = 33;
    // Marks the template as filled. Without it, opening the default scope would first fill the
    // template from the parameter defaults and the 33 would be lost.
    session.project.unittemplates[21].stat1 = 1;

    struct Case {
        int scope, selected;
        std::string caption;
        int rows;
        int mode, purpose;
        std::string row1, row2;
    };
    // Row 1 shows the unit's name without the blanks that fill its field.
    const Case cases[] = {
        {0, 12, "aerated tank  (no.  12)", 4, 11, 20, "tank twelve", ""},
        {1, 21, "aerated tank (edit default values)", 4, 11, 20, "", " 33"},
        {0, 3, "water diversion  (no.  3)", 4, 12, 20, "diversion", " 2.5"},
        {0, 4, "manhole  (no.  4)", 7, 9, 20, "manhole", ""},
        // A flow splitter has no window of its own: its sheet.
        {0, 5, "flow splitter  (no.  5)", 2, 11, 20, "splitter", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EditorRequest r = open(c.scope, c.selected);
        ASSERT_EQ(r.editor, UnitEditor::Sheet);
        EXPECT_EQ(r.sheet.caption, c.caption);
        EXPECT_EQ(r.sheet.count, c.rows);
        EXPECT_EQ(session.propdialog.propmode, c.mode);
        EXPECT_EQ(session.propdialog.proppurpose, c.purpose);
        // An empty expectation means the row is not compared, not that it should be blank.
        if (!c.row1.empty()) {
            EXPECT_EQ(r.sheet.values.get(1, 1), c.row1);
        }
        if (!c.row2.empty()) {
            EXPECT_EQ(r.sheet.values.get(2, 1), c.row2);
        }
    }
    // The diversion's three values, and the gap in the tank's list.
    EditorRequest d = open(0, 3);
    // The diversion's rows 2 to 4 come from twastef, rsv5 and rsv4 in that order, so rsv5 (4)
    // stands before rsv4 (7).
    EXPECT_EQ(d.sheet.values.get(3, 1), " 4");
    EXPECT_EQ(d.sheet.values.get(4, 1), " 7");
    EditorRequest t = open(0, 12);
    EXPECT_EQ(label(t.sheet, 1), " parameter 5");
    EXPECT_EQ(label(t.sheet, 3), " reserved...");
    EXPECT_EQ(label(t.sheet, 4), " parameter 9");
    // Four entries of three characters make the 12 compared here; the gap stays in the list as 0,
    // so later rows keep their positions.
    EXPECT_EQ(session.propdialog.sheetparamlist.substr(0, 12), paramlistPropsheets({5, 7, 0, 9}));
}

TEST_F(PropertySheets, TypesWithWindowsOfTheirOwnOpenThoseWindows) {
    addunit(6, 18, "condenser");
    addunit(7, 17, "stripper");
    addunit(8, 19, "steam");
    std::vector<int> condenserRuns;
    // Puts a recorder in place of the condenser model step, so any calculation started by the
    // opener would leave a unit number in condenserRuns.
    session.road.models.fill(ModelStep::condensermodel,
                             [&](Engine&, std::int16_t& u) { condenserRuns.push_back(u); });
    // A known starting value, so that finding 0 after the condenser opens shows that no sheet mode
    // was set.
    session.propdialog.propmode = 0;

    EditorRequest c = open(0, 6);
    EXPECT_EQ(c.editor, UnitEditor::Condenser);
    EXPECT_EQ(c.unit, 6);
    // Its window calculates it as it loads, in a run of its own: the opener
    // leaves the project and the results as they are.
    EXPECT_TRUE(condenserRuns.empty());
    EXPECT_EQ(c.sheet.count, 0);
    EXPECT_EQ(session.propdialog.propmode, 0) << "no sheet was set up";

    session.project.units[7].leng = 4.5f;
    EditorRequest a = open(0, 7);
    EXPECT_EQ(a.editor, UnitEditor::AirStripper);
    // leng sits at entry 2 of the working list, the same position as its row on the generic
    // treatment sheet.
    EXPECT_EQ(session.calc.parmlist[2], 4.5) << "the working list holds the unit's parameters";
    // Names are stored padded with blanks to 18 characters, so the 8 letters are followed by 10
    // blanks.
    EXPECT_EQ(session.calc.workunit.name.str(), "stripper          ");

    EXPECT_EQ(open(0, 8).editor, UnitEditor::SteamStripper);
    // In the default scope the same types get their generic sheet.
    EditorRequest d = open(1, 18);
    EXPECT_EQ(d.editor, UnitEditor::Sheet);
    EXPECT_EQ(d.sheet.caption, "condenser (edit default values)");
    EXPECT_TRUE(condenserRuns.empty());
    // No such unit: nothing opens.
    EXPECT_EQ(open(0, 40).editor, UnitEditor::None);
}

TEST_F(PropertySheets, NeverEditedUnitTakesItsTypesDefaultsBeforeTheSheetShows) {
    session.project.unittemplates[21].leng = 42;
    session.project.unittemplates[21].stat1 = 1;
    unitrec& u = addunit(9, 21, "fresh");
    // addunit marks units as edited; 0 turns this one back into a unit that still has to take its
    // type's defaults.
    u.stat1 = 0;
    u.xstart = 1234;
    EditorRequest r = open(0, 9);
    const unitrec& now = session.project.units[9];
    EXPECT_EQ(now.leng, 42);
    // The defaults replace the unit's values but not its place in the drawing, so xstart survives
    // while leng becomes 42.
    EXPECT_EQ(now.xstart, 1234);
    EXPECT_NE(now.name.str().find("aerated tank"), std::string::npos);
    EXPECT_NE(now.name.str().find("def."), std::string::npos);
    EXPECT_EQ(r.sheet.values.get(1, 1), now.name.trimmed()); // without the field's filling
}

TEST_F(PropertySheets, GlobalScopeKeepsTheRecordTheCallerPrepared) {
    // Template 5 was never stored, so the defaults are filled first.
    unitrec prepared{};
    prepared.type = 5;
    prepared.name = "manhole global ";
    prepared.temp = 17;
    // Has to be set before opening: in scope 3 the sheet shows this working record instead of
    // loading one from the project or the template.
    session.calc.workunit = prepared;
    EditorRequest r = open(3, 5);
    EXPECT_EQ(session.project.unittemplates[5].stat1, 1) << "the template was filled";
    EXPECT_EQ(session.calc.workunit, prepared);
    EXPECT_EQ(r.sheet.caption, "manhole (global update values)");
    EXPECT_EQ(r.sheet.values.get(1, 1), "manhole global");
    EXPECT_EQ(r.sheet.values.get(2, 1), " 17");
}

// Row 7 of the manhole layout (mode 9) goes to `open`, a 16-bit whole number. Ties go to the even
// neighbour, so 12.5 gives 12 and 13.5 gives 14; 70000 stops at 32767 and -99999 at -32768.
TEST_F(PropertySheets, WholeNumberFieldsRoundHalfToEvenAndClampToTheirRange) {
    struct Case {
        std::string text;
        std::int16_t open;
    };
    for (const Case& c : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"70000", 32767}, Case{"-99999", -32768}}) {
        addunit(2, 3, "box");
        session.window.selectedunit = 2;
        // Storing by mode starts from the working record, so it has to hold the unit before ok is
        // called; opening a sheet would normally load it.
        session.calc.workunit = session.project.units[2];
        ok(9, {"box", "", "", "", "", "", c.text});
        EXPECT_EQ(session.project.units[2].open, c.open) << c.text;
    }
}

TEST_F(PropertySheets, TreatmentLayoutTakesTheTemperatureFromRowTwoForTanks) {
    // Row 2 goes to leng for both types. Type 27 takes the same 21 as its temperature too, while
    // type 17 keeps the 8 it had.
    for (auto [type, temp] : {std::pair{27, 21.0f}, std::pair{17, 8.0f}}) {
        unitrec& u = addunit(2, type);
        u.temp = 8;
        session.window.selectedunit = 2;
        session.calc.workunit = u;
        ok(11, {"unit", "21"});
        EXPECT_EQ(session.project.units[2].leng, 21) << type;
        EXPECT_EQ(session.project.units[2].temp, temp) << type;
        EXPECT_EQ(session.project.needupdate, 1);
    }
    // The default scope stores into the type's template.
    session.propdialog.editscope = 1;
    session.window.selectedunit = 27;
    session.calc.workunit = unitrec{};
    session.calc.workunit.type = 27;
    ok(11, {"clarifier default", "19"});
    EXPECT_EQ(session.project.unittemplates[27].temp, 19);
    EXPECT_EQ(session.project.unittemplates[27].stat1, 1);
    // Storing returns the scope to 0, so a case that needs another scope must set it again before
    // the next ok.
    EXPECT_EQ(session.propdialog.editscope, 0);
}

TEST_F(PropertySheets, RowsTheSheetDoesNotShowKeepTheirFields) {
    unitrec& u = addunit(2, 27);
    u.csecth = 5;
    u.pH = 7.5f;
    session.window.selectedunit = 2;
    session.calc.workunit = u;
    // Eight rows are handed over, and the eighth text, "7", lands in uvent. csecth and pH belong
    // to later rows and keep their values.
    ok(11, {"unit", "1", "2", "3", "4", "5", "6", "7"}, 8);
    EXPECT_EQ(session.project.units[2].uvent, 7);
    EXPECT_EQ(session.project.units[2].csecth, 5);
    EXPECT_EQ(session.project.units[2].pH, 7.5f);
    // An import hands every row: an empty text stores 0.
    unitrec imported = session.project.units[2];
    storesheettexts(imported, storeTreatment, std::vector<std::string>{"unit", "1"});
    EXPECT_EQ(imported.csecth, 0);
    EXPECT_EQ(imported.pH, 0);
}

TEST_F(PropertySheets, GlobalUpdateGivesEveryUnitOfTheTypeTheValuesButKeepsItsPlace) {
    struct Own {
        int k, sheet, x, end, waste, divert, split1, comment;
    };
    // The units differ in sheet, position, connections and comment slot, so a value copied from
    // one to another would show up below.
    const Own own[] = {{2, 1, 100, 3, 4, 0, 11, 1}, {3, 1, 200, 7, 0, 2, 12, 0}, {7, 2, 300, 7, 5, 1, 13, 2}};
    for (const Own& o : own) {
        unitrec& u = addunit(o.k, 5, "mh");
        u.sheet = static_cast<std::int16_t>(o.sheet);
        u.xstart = u.xend = static_cast<std::int16_t>(o.x);
        u.endunit = static_cast<std::int16_t>(o.end);
        u.waste = static_cast<std::int16_t>(o.waste);
        u.divert = static_cast<std::int16_t>(o.divert);
        u.split1 = u.split2 = static_cast<std::int16_t>(o.split1);
        u.commentslot = static_cast<std::uint8_t>(o.comment);
    }
    addunit(4, 6, "other").cmarea = 9;
    session.calc.workunit = session.project.units[7];
    // A split1 that no unit has: if the update copied this field from the working record, 99 would
    // appear in the units.
    session.calc.workunit.split1 = 99;
    session.propdialog.editscope = 3;
    session.window.selectedunit = 5;
    ok(9, {"manhole global", "25", "0", "3.5"});
    for (const Own& o : own) {
        const unitrec& u = session.project.units[static_cast<std::size_t>(o.k)];
        SCOPED_TRACE(o.k);
        EXPECT_EQ(u.temp, 25);
        EXPECT_EQ(u.cmarea, 3.5f);
        // The typed name "manhole global" is not handed to the units; they get "default", padded
        // to the 18 characters of the field.
        EXPECT_EQ(u.name.str(), "default           ");
        EXPECT_EQ(u.sheet, o.sheet);
        EXPECT_EQ(u.xstart, o.x);
        EXPECT_EQ(u.endunit, o.end);
        EXPECT_EQ(u.waste, o.waste);
        EXPECT_EQ(u.divert, o.divert);
        EXPECT_EQ(u.split1, o.split1);
        EXPECT_EQ(u.split2, o.split1);
        EXPECT_EQ(u.commentslot, o.comment);
    }
    EXPECT_EQ(session.project.units[4].cmarea, 9) << "another type is left alone";
    EXPECT_EQ(session.window.copiedunit.temp, 25) << "the clipboard holds the edited record";
}

TEST_F(PropertySheets, GeneralSetTwoKeepsOpeningCountsOf30000AndAbove) {
    unitrec& g = session.project.unittemplates[50];
    g.openi = 5;
    g.openo = 6;
    g.split2 = 44;
    // Rows 5 and 6 go to openi and openo of template 50, the general record. 30000 is ignored, so
    // openi keeps 5, while 29999 is just below the limit and replaces the 6.
    ok(16, {"1", "2", "3", "4", "30000", "29999"}, 6);
    EXPECT_EQ(g.openi, 5);
    EXPECT_EQ(g.openo, 29999);
    EXPECT_EQ(g.startunit, 1);
    EXPECT_EQ(g.split2, 44) << "row 11 was not shown";
}

TEST_F(PropertySheets, FoldersProjectTextsAndModesThatStoreNothing) {
    // A folder typed without its final slash gets one; a slash already there is not doubled.
    ok(14, {"/tmp/x", "/srv/work/"});
    EXPECT_EQ(session.databases.datafolder, "/tmp/x/");
    EXPECT_EQ(session.databases.workfolder, "/srv/work/");

    const std::string longtitle(45, 't');
    // Six rows with four texts leave rows 5 and 6 blank. Rows 3 to 6 are the comments 1 to 4, so
    // comment 4 is stored as 40 blanks. The title is cut from 45 characters to 40 and the author
    // to 20.
    ok(10, {longtitle, "an author whose name is long", "first", "second"}, 6);
    EXPECT_EQ(session.project.sysdesc.maintitle.str(), std::string(40, 't'));
    EXPECT_EQ(session.project.sysdesc.author.str(), "an author whose name");
    EXPECT_EQ(session.project.sysdesc.projectcomments[1].str().substr(0, 6), "first ");
    EXPECT_EQ(session.project.sysdesc.projectcomments[4].str(), std::string(40, ' '));

    session.project.needupdate = 0;
    session.propdialog.editscope = 1;
    session.propdialog.proppurpose = 30;
    const unitrec before = session.calc.workunit;
    // Mode 0 stores no values and asks for no update, yet it still ends the edit by clearing the
    // scope and the purpose.
    ok(0, {"x", "1"});
    EXPECT_EQ(session.project.needupdate, 0);
    EXPECT_EQ(session.propdialog.editscope, 0);
    EXPECT_EQ(session.propdialog.proppurpose, 0);
    EXPECT_EQ(session.calc.workunit, before);
}

TEST_F(PropertySheets, GeneralSetOneOfANewProjectShowsTheDefaults) {
    SheetRequest s = cmdgd1(session);
    EXPECT_EQ(s.caption, "general defaults");
    EXPECT_EQ(s.count, 20);
    EXPECT_EQ(session.propdialog.propmode, 13);
    EXPECT_EQ(session.propdialog.proppurpose, 13);
    // Opening the sheet has itself filled template 50 with the defaults, which is why rows show
    // values before anything was stored.
    EXPECT_EQ(session.project.unittemplates[50].stat1, 1);
    EXPECT_EQ(label(s, 20), " air humidity (%)");
    EXPECT_EQ(s.values.get(1, 1), " 1") << "record 2's default";
    EXPECT_EQ(s.values.get(20, 1), " 60");
    // OK stores into the general record.
    ok(13, {"3"}, 1);
    EXPECT_EQ(session.project.unittemplates[50].twastef, 3);
    EXPECT_EQ(session.project.unittemplates[50].rsv4, 60) << "row 20 was not handed over";
}

TEST_F(PropertySheets, CalculationParametersOfferDefaultsUntilTheSettingsHoldValues) {
    auto& db = session.databases.params;
    // Replaces the list with nine entries, of which 3 and 4 are gaps; those rows are still counted
    // and are labelled as reserved.
    db.write(399, record("general list 2", 0, paramlistPropsheets({31, 32, 0, 0, 35, 36, 37, 38, 39})));
    SheetRequest s = cmdconvg(session);
    EXPECT_EQ(s.caption, "calculation parameters");
    EXPECT_EQ(s.count, 9);
    EXPECT_EQ(session.propdialog.propmode, 15);
    EXPECT_EQ(session.propdialog.proppurpose, 30);
    EXPECT_EQ(session.project.sumsvalid, 0);
    EXPECT_EQ(label(s, 1), " passes over the units");
    EXPECT_EQ(s.lines[1].substr(s.lines[1].size() - 5), ";  12") << "the default, signed";
    EXPECT_EQ(label(s, 3), " reserved...");
    EXPECT_EQ(label(s, 4), " reserved...");
    // Rows 3 and 4 store their texts into waste3 and divert even though the list leaves them
    // unnamed: the layout, not the list, ties a row to its field.
    ok(15, {"12", "1", "30", "40", "0.001"}, 9);
    const unitrec& g = session.project.unittemplates[50];
    EXPECT_EQ(g.waste, 12);
    EXPECT_EQ(g.waste3, 30);
    EXPECT_EQ(g.divert, 40);
    EXPECT_FLOAT_EQ(g.csecth, 0.001f);

    // stat1 decides what the sheet offers: at 0 a line ends with the parameter's default, at 1
    // that place is empty and the stored value is shown instead.
    session.project.unittemplates[50].stat1 = 1;
    SheetRequest after = cmdconvg(session);
    EXPECT_EQ(after.lines[1].substr(after.lines[1].size() - 2), "; ") << "no default once the settings hold values";
    EXPECT_EQ(after.values.get(1, 1), " 12");
}

TEST_F(PropertySheets, GeneralSetTwoShowsTheRowsItsListNames) {
    auto& db = session.databases.params;
    // Fourteen entries leave five for set 2, entries 10 to 14, so the sheet has five rows although
    // the layout has fields beyond them.
    db.write(399, record("general list 2", 0, paramlistPropsheets({31, 32, 33, 34, 35, 36, 37, 38, 39, 10, 11, 12, 13, 14})));
    unitrec& g = session.project.unittemplates[50];
    g.stat1 = 1;
    g.openo = 4;
    g.yend = 8;
    g.split2 = 11;
    SheetRequest s = cmdgd2(session);
    EXPECT_EQ(s.caption, "general defaults 2");
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(label(s, 1), " parameter 10");
    // The values cover rows past the count too: row 6 holds openo although the sheet ends at row
    // 5.
    EXPECT_EQ(s.values.get(6, 1), " 4");
    // Passing the sheet's own count is what protects the hidden fields. openi in row 5 is stored,
    // while openo, yend and split2 lie beyond it and keep 4, 8 and 11.
    ok(16, {"1", "2", "3", "4", "5"}, s.count);
    EXPECT_EQ(g.openi, 5);
    EXPECT_EQ(g.openo, 4);
    EXPECT_EQ(g.yend, 8);
    EXPECT_EQ(g.split2, 11);
}

} // namespace
