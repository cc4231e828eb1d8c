/*
 * Turns rows of unit type numbers into a linked, drawable train of units in the session's project,
 * either typed by hand or filled from a table of ready-made trains. A number entered in a row goes
 * through setnumber to numbercheck, which puts the type's defaults into the shared property texts
 * and, by storeunit, into the project's unit. A ready-made train takes the same path, and its
 * macro then overwrites single fields. Marking the steps as completed checks the rows and runs
 * buildtrain, which links and places the units, and save writes the project. Whether a changed
 * number may overwrite a unit depends on its stat1 together with checkedtype_. The actions on the
 * project are guarded by ended(), which stops a walk-through whose unitsreleased count no longer
 * matches the session's.
 */
#include "guidance/walkthrough.h"

#include "core/defaults.h"
#include "core/fieldranges.h"
#include "core/mapposition.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "engine/dispatch.h"
#include "engine/unitparms.h"
#include "session/calcstate.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"
#include "unitinput/sheetstore.h"

#include <algorithm>
#include <cmath>

namespace tarven::guidance {

namespace {

// Each entry holds a name, the unit types in fields of three characters, and a macro of cells
// "letter digit blank value blank". In " 21 22 25" the fields are " 21", " 22" and " 25" for units
// 1 to 3, so the blanks count and must be kept when a train is edited. In the macro, "c4 50 " sets
// column 3 of unit 4 to 50. A value ends at its first blank, which is why the names are written
// with underscores.
constexpr TrainTemplate kTemplates[] = {
    {"Municipal plant", " 21 22 25 30 30 32", "c4 50 d4 1 e4 2 o4 0.05 a4 aerated_trench "},
    {"submerged aeration basin", " 21 22 32 30 32", ""},
    {"130 l/s surface biotreatment", " 21 22 32 26 28 32",
     "d1 15 d2 10 e2 5 c3 18.3 d3 3.5 g3 1 d4 50 e4 12 f4 0 g4 0 h4  0 p4 0 e5 9 f5 100 g5 2 h5 75 p5 .3 c6 26 d6 "
     "3.5 a1 surface_aerated "},
    {"cooling tower", " 31", ""},
    {"land treatment", " 34 45", ""},
    {"Landfill", " 44 43", ""},
    {"waste pile", " 44", "c1 15 f1 282 g1 5 i1 0.14 k1 1400 a1 deisel_5000_ppm_waste_pile "},
    {"Open wastewater storage tank", " 34", "c1 12 e1 18 h1 4 k1 6 a1 open_water_storage_tank "},
    {"Closed wastewater storage tank", " 34", "c1 0 e1 18 h1 4 k1 6 a1 closed_water_storage_tank "},
    {"surface impoundment", " 36", ""},
    {"trickling filter", " 21 22 32 27", ""},
    {"steam stripper", " 14 19 16 18",
     "b2 1 c2 95 d2 .04 f2 10 g2 100 h2 25 i2 14.7 j2 .04 k2 50 c4 25 f4 0 h4 3 "},
    {"1 day spill containment", " 35", "b1 25 c1 100 d1 5 e1 5 f1 .07 h1 1 i1 .033 j1 99 a1 spill_contain. "},
    {"simple collection system", " 3  3  3  7  5  5", "c2 .1  c3 .1 c4 2 k5 5000 k6 5000 "},
    {"Closed and vented anaerobic reactor", " 14 14 30 14",
     "a3 anaer_react a2 byproduct_add b3 45 c3 10 d3 10 o3 1 p3 .1 q3 1 s3 7 "},
};

// What each train leaves open, by template. The defaults of the parameter
// database leave a size at 0 where no published value is at hand, and a unit
// without its size computes nothing: it passes its load on (a land treatment
// unit or a landfill keeps it). The texts name what the user enters; a sizing
// hint is given only where a design basis is published (design_values.tsv:
// aeration_detention_time, 3 to 5 h; facultative_pond_holding_time, 10 to 180
// d with facultative_pond_depth, about 1.8 m). Trains whose units compute with
// their defaults and macro values say nothing more.
constexpr std::string_view kPressUpdate = " Before you press [Update], enter ";
// Starts with a blank because it is joined directly behind a finished sentence.
constexpr std::string_view kAerationSizing =
    " An activated sludge basin is commonly sized to hold its flow for 3 to 5 hours: length x width x depth = flow "
    "x time.";
// Starts with a colon because it continues a clause; the text in front of it must end without
// punctuation.
constexpr std::string_view kNothingComputed = ": a unit without surface or volume computes nothing and passes its load on.";

// The description of each template (empty: nothing left open).
std::array<std::string, std::size(kTemplates)> descriptions() {
    // Joins the pieces, since string_views cannot be added with + and some of them are shared
    // between descriptions.
    auto text = [](std::initializer_list<std::string_view> parts) {
        std::string t;
        for (std::string_view p : parts) t += p;
        return t;
    };
    // The index is the position in kTemplates, so inserting or moving a train there means
    // renumbering the entries below. Entries that are not assigned stay empty, and templateclick
    // then shows no message.
    std::array<std::string, std::size(kTemplates)> d;
    // Municipal plant: the open surfaces' length (record 106) and the second
    // submerged-aeration basin's length and width (115, 116).
    d[0] = text({"Units 1 and 2 (open quiescent surfaces) have no length, and unit 5 (the second submerged aeration "
                 "basin) has no length and no width",
                 kNothingComputed, kPressUpdate,
                 "the length of units 1 and 2 and the length and width of unit 5 (m) with [Edit properties] on rows "
                 "1, 2 and 5.",
                 kAerationSizing});
    // The unit numbers named to the user are positions in the type list: in " 21 22 32 30 32" the
    // basin of type 30 is the fourth field, hence unit 4 and row 4.
    d[1] = text({"Units 1 and 2 (open quiescent surfaces) have no length, and unit 4 (the submerged aeration basin) "
                 "has no length and no width",
                 kNothingComputed, kPressUpdate,
                 "the length of units 1 and 2 and the length and width of unit 4 (m) with [Edit properties] on rows "
                 "1, 2 and 4.",
                 kAerationSizing});
    // Surface biotreatment: the macro sizes neither basin's length, nor the
    // second basin's width.
    d[2] = text({"The two aerated basins of this train (units 4 and 5) have no length, and unit 5 has no width: a basin "
                 "without volume computes nothing.",
                 kPressUpdate, "the length of units 4 and 5 and the width of unit 5 (m) with [Edit properties] on rows 4 "
                 "and 5.",
                 kAerationSizing});
    // Cooling tower (records 307 to 313).
    d[3] = text({"The cooling tower (unit 1) has no plan size and no packing: a tower without them strips nothing and "
                 "passes its load on.",
                 kPressUpdate,
                 "with [Edit properties] on row 1 its plan length and width (m), packing height (m), packing area per "
                 "volume (m2/m3), packing void fraction and superficial air velocity (m/s), as the tower is built."});
    // Land treatment (254, 259).
    d[4] = text({"The land treatment unit (unit 2) has no area and no evaluation time: it emits nothing and keeps all "
                 "it receives in its soil.",
                 kPressUpdate, "its area (m2) and the evaluation time (days) with [Edit properties] on row 2."});
    // Landfill (263, 266, 267, 268).
    d[5] = text({"The landfill (unit 2) has no cell: its cell area (m2), cell depth (m), liquid content (volume "
                 "fraction) and evaluation time (months) are 0, so it emits nothing and keeps all it receives.",
                 kPressUpdate, "them with [Edit properties] on row 2."});
    // Surface impoundment (196, 198).
    d[9] = text({"The surface impoundment (unit 1) has no length and no width",
                 kNothingComputed, kPressUpdate,
                 "its length and width (m) with [Edit properties] on row 1. A facultative pond is commonly sized to "
                 "hold its flow for 10 to 180 days (typically 95) at a depth of about 1.8 m: length x width x depth = "
                 "flow x time."});
    // Trickling filter (106; 162, 301, 304).
    d[10] = text({"Units 1 and 2 (open quiescent surfaces) have no length, and the trickling filter (unit 4) has no "
                  "diameter, no liquid holdup and no air flow through its bed",
                  kNothingComputed, kPressUpdate,
                  "the length of units 1 and 2 (m) with [Edit properties] on rows 1 and 2, and the filter diameter "
                  "(m), liquid holdup (volume fraction) and air flow through the bed (m3/s) on row 4."});
    return d;
}

// Rows of the shared property texts that numbercheck fills: the name goes to row 11, and the
// default for list position j goes to row 10 + j, so positions 2 to 19 land in rows 12 to 29.
constexpr int kNameRow = 11;
constexpr int kFirstDefaultRow = 12;
constexpr int kLastDefaultRow = 29;
// Length of the line drawn to the right of a unit that leads to no other unit.
constexpr int kStubTwips = 500;
// How far buildtrain lowers the line end of a unit that is followed by a unit of type 16.
constexpr int kVentDrop = 300;
constexpr std::size_t kNameWidth = 18;

// Clamps before the cast, because converting a double outside the 16-bit range would be undefined;
// 40000 becomes 32767.
std::int16_t twips(double v) { return static_cast<std::int16_t>(std::clamp(roundhalfeven(v), -32768.0, 32767.0)); }

// The field that a column letter names on a unit of type above 15.
float* macrotreatmentfield(unitrec& u, int column) {
    // The column is the letter's place in the alphabet, so "c" is 3 and sets rad. Column 1, the
    // name, is handled by applycell and does not come here; a column without a field gives null
    // and the value is dropped.
    switch (column) {
    case 2: return &u.leng;
    case 3: return &u.rad;
    case 4: return &u.cmr;
    case 5: return &u.cmdrop;
    case 6: return &u.cmarea;
    case 7: return &u.vent;
    case 8: return &u.uvent;
    case 9: return &u.csecth;
    case 10: return &u.csectl;
    case 11: return &u.depth;
    case 12: return &u.dp;
    case 13: return &u.rsv5;
    case 14: return &u.rsv6;
    case 15: return &u.rsv1;
    case 16: return &u.rsv2;
    case 17: return &u.rsv3;
    case 18: return &u.rsv4;
    case 19: return &u.pH;
    default: return nullptr;
    }
}

// The same for a collection element (type 15 and below); `open` and `openi`
// are whole numbers and go through `whole`.
float* macrocollectionfield(unitrec& u, int column, std::int16_t*& whole) {
    // Cleared first so that the caller can tell the three outcomes apart: a float field returned,
    // a whole-number field in `whole`, or neither for a column that has no field.
    whole = nullptr;
    switch (column) {
    case 2: return &u.temp;
    case 3: return &u.twastef;
    case 4: return &u.cmarea;
    case 5: return &u.cmr;
    case 6: return &u.cmdrop;
    case 7: whole = &u.open; return nullptr;
    case 8: whole = &u.openi; return nullptr;
    case 11: return &u.leng;
    default: return nullptr;
    }
}

} // namespace

std::span<const TrainTemplate> traintemplates() { return kTemplates; }

// The texts are built once, on the first call, and kept in static storage, so the returned view
// stays valid after the call. An index outside the table gives an empty view.
std::string_view templatedescription(int index) {
    static const std::array<std::string, std::size(kTemplates)> all = descriptions();
    return index >= 0 && index < static_cast<int>(all.size()) ? std::string_view(all[static_cast<std::size_t>(index)])
                                                              : std::string_view();
}

// Splits a macro into cells, scanning from left to right. For "c4 50 d4 1 " the "c" gives column
// 3, the "4" gives unit 4, the value runs from the fourth character through the next blank as "50
// ", and the scan goes on at "d". The value keeps its closing blank. Letters inside a value, as in
// "aerated_trench", are not taken for columns because the scan jumps past the whole value.
std::vector<MacroCell> cellmacro(std::string_view macro) {
    std::vector<MacroCell> cells;
    std::size_t p = 0;
    while (p < macro.size()) {
        const unsigned char c = static_cast<unsigned char>(macro[p]);
        // Characters up to code 96 (blanks, digits, capitals) cannot start a cell, so extra blanks
        // between cells do no harm.
        if (c <= 96) {
            ++p;
            continue;
        }
        MacroCell cell;
        // Lower-case "a" has code 97 and so becomes column 1.
        cell.column = c - 96;
        // The unit is a single digit, so a macro can reach units 1 to 9 but not unit 10.
        if (p + 1 < macro.size() && macro[p + 1] >= '0' && macro[p + 1] <= '9') cell.unit = macro[p + 1] - '0';
        const std::size_t from = p + 3; // the value text's first character
        // The macro stops before any value text: the cell is kept with an empty value and the scan
        // ends.
        if (from >= macro.size()) {
            cells.push_back(cell);
            break;
        }
        std::size_t q = macro.find(' ', from);
        // The last value may lack its closing blank; it then runs to the end of the macro.
        if (q == std::string_view::npos) q = macro.size() - 1;
        cell.value = std::string(macro.substr(from, q - from + 1));
        cells.push_back(std::move(cell));
        p = q + 1;
    }
    return cells;
}

// Writes one macro cell into its unit and returns false only when the unit number is outside 1 to
// 9; a column without a field still returns true. The unit's type must already be set, because it
// decides which field a column letter means.
bool applycell(Project& p, const MacroCell& cell) {
    if (cell.unit < 1 || cell.unit > 9) return false;
    unitrec& u = p.units[static_cast<std::size_t>(cell.unit)];
    if (cell.column == 1) {
        u.name = cell.value;
    } else {
        const float v = static_cast<float>(leadingnumber(cell.value));
        // The same letter names different fields on the two sides of type 15: "c" is rad on a unit
        // of type 30 but twastef on a unit of type 3.
        if (u.type > 15) {
            if (float* f = macrotreatmentfield(u, cell.column)) *f = v;
        } else {
            std::int16_t* whole = nullptr;
            if (float* f = macrocollectionfield(u, cell.column, whole)) *f = v;
            else if (whole) *whole = static_cast<std::int16_t>(storedcode(v));
        }
    }
    // Marks the unit as filled, so that numbercheck and buildtrain do not store the type's
    // defaults over the macro's values.
    u.stat1 = 1;
    return true;
}

// Keeps the session's unitsreleased count as it stands now; ended() compares against this copy.
WalkThrough::WalkThrough(Session& session, Hooks hooks)
    : s_(session), hooks_(std::move(hooks)), units_(session.window.unitsreleased) {
    numbers.fill("0");
    typelabels.fill(std::string(unknowntype));
}

// Returns true when the unitsreleased count has changed since construction, after hiding the
// lists, telling the user and calling the close hook. Callers must return at once on true and
// leave the project alone. It is called again at inner steps such as setnumber and numbercheck,
// since these are reached by several routes.
bool WalkThrough::ended() {
    if (s_.window.unitsreleased == units_) return false;
    templatelistshown = typelistshown = wastelistshown = false;
    s_.platform.messages.inform(std::string(endedtext));
    if (hooks_.close) hooks_.close();
    return true;
}

// Fills the two pick lists. "no unit" takes place 0 in the type list, so an entry's index equals
// its type number; typelistclick relies on this when it writes the index into the row.
void WalkThrough::load() {
    templatelist.clear();
    for (const TrainTemplate& t : kTemplates) templatelist.emplace_back(t.name);
    typelist.clear();
    typelist.emplace_back("no unit");
    for (int t = 1; t <= walkLastType; ++t)
        typelist.push_back(s_.databases.params.readparam(paramrecord::typeBase + t).caption.str());
    typelistshown = false;
}

void WalkThrough::help(int step) {
    static constexpr std::string_view texts[] = {
        "You need to know the units in your waste discharge, collection, holding, and treatment facilities.  This is "
        "a critical step.  At a minimum, you must be able to identify what type of units are present.  Consult the "
        "manual.",
        "You need to know the average flow rate, how the waste is discharged into the collection system, the "
        "temperature of the waste, some of the waste characteristics, and the compound concentrations in each "
        "waste.  Information about the amount of oil present as an oil phase can improve the accuracy of the "
        "estimated emissions.",
        "When you press the [Go] button, you will see a list of compounds in the data base listing on the left of the "
        "window.  Use your mouse to click on the compound names that are relevant to your wastes. Press [transfer "
        "and close] when you complete your compound selections. ",
        "When you press the [Go] button on the right of the [Help] button, You will see a spreadsheet input form on "
        "the main window.  Click on a cell that you wish to edit, and then edit the text in the textinput box (top "
        "left).  Press [Return from waste edit] when you finish editing the spreadsheet.",
    };
    // Steps count from 1 while the texts count from 0; another step shows nothing.
    if (step < 1 || step > 4) return;
    s_.platform.messages.inform(std::string(texts[step - 1]));
}

void WalkThrough::hints() {
    for (const char* t :
         {"Hint1: right click on the name of the unit and see a list of units.  Click on the name of the unit you "
          "wish to use and the unit number will be placed in the text box that you selected.",
          "Hint2: Edit your default values before you edit the individual unit properties (optional)",
          "Hint3: You can select auto configure for illustration purposes to initially help you, but these units "
          "will not accurately model your unit."})
        s_.platform.messages.inform(t);
}

// Runs the [Go] button of a step: 0 opens the compound selection, 1 the waste grid, and 2 only
// brings up the main window. The first two clear sumsvalid, since compounds or wastes may change
// there; this happens even if the compound window could not be opened.
void WalkThrough::go(int index) {
    if (ended()) return;
    MainView& v = s_.mainview();
    switch (index) {
    case 0:
        if (!v.openWindow(SubWindow::CompoundSelection))
            s_.platform.messages.inform(notavailabletext(SubWindow::CompoundSelection));
        s_.project.sumsvalid = 0;
        break;
    case 1:
        openwastegrid(s_, WasteEditControls::WalkThrough);
        // Set while the waste grid is in use on behalf of the walk-through; view() sets it back to
        // 0.
        s_.window.walkwastereturn = 1;
        if (hooks_.showmain) hooks_.showmain();
        s_.project.sumsvalid = 0;
        break;
    case 2:
        if (hooks_.showmain) hooks_.showmain();
        break;
    default: break;
    }
}

// Checking one box unchecks the other, but unchecking a box leaves the other as it is, so both may
// be off.
void WalkThrough::choosestep5(int index, bool checked) {
    if (index == 0) {
        step5a = checked;
        if (checked) step5b = false;
    } else {
        step5b = checked;
        if (checked) step5a = false;
    }
}

// Remembers the row for which the type list was opened; typelistclick puts the chosen number
// there.
void WalkThrough::labelpressed(int row) {
    if (row < 0 || row >= walkRows) return;
    typelistshown = true;
    typerow = row;
}

void WalkThrough::typelistclick(int index) {
    if (ended()) return;
    if (index < 0) return;
    setnumber(typerow, numtext(index));
    typelistshown = false;
}

// Takes a new text for a row and checks it. An unchanged text returns early and stores nothing, so
// a caller that needs the check to run again must change the text first, as templateclick does.
void WalkThrough::setnumber(int row, const std::string& text) {
    if (ended()) return;
    if (row < 0 || row >= walkRows) return;
    if (numbers[static_cast<std::size_t>(row)] == text) return;
    numbers[static_cast<std::size_t>(row)] = text;
    numbercheck(row);
}

// Judges a row's text as a whole type number, returning an empty string when it is usable and
// otherwise the reason for the user. 0 is accepted and means no unit in this row.
std::string WalkThrough::typeproblem(int row, int& type) const {
    // Set before any refusal, so a caller that ignores the returned text, such as buildtrain, sees
    // a refused row as an empty one.
    type = 0;
    const BoxNumber read = readbox("number (1-49) of unit " + std::to_string(row + 1),
                                   numbers[static_cast<std::size_t>(row)], FieldRange::Count);
    if (!read.value) return read.refusal;
    if (*read.value > walkLastType)
        return "\"number (1-49) of unit " + std::to_string(row + 1) + "\": value " + refusednumber(*read.value) +
               " is not a unit type: the number must be 1 through 49";
    type = static_cast<int>(*read.value);
    return {};
}

void WalkThrough::numbercheck(int row) {
    if (ended()) return;
    const auto r = static_cast<std::size_t>(row);
    // Checked on every key: a number beyond the types is put back to 0; a
    // text not yet a whole type number ("-", "1e", "2.") shows no type and
    // stores nothing, so that typing goes on. The row is judged whole when
    // it is used (editproperties, buildtrain).
    const std::optional<double> value = numberfield(numbers[r]);
    // The order of the next two assignments matters. setnumber calls numbercheck again with "0",
    // which clears the label, so the message must be written afterwards or it would be lost. The
    // nested call ends there because 0 is within the range.
    if (value && (*value < 0 || *value > walkLastType)) {
        setnumber(row, "0");
        typelabels[r] = "the number must be 1 through 49";
        return;
    }
    int t = 0;
    // A row that is empty of a type leaves its project unit untouched; only the label is cleared.
    if (!typeproblem(row, t).empty() || t == 0) {
        typelabels[r].clear();
        return;
    }
    ParamDatabase& db = s_.databases.params;
    const paramrec type = db.readparam(paramrecord::typeBase + t);
    typelabels[r] = type.caption.str();
    const std::string list = type.text1.str();
    std::array<std::string, 41>& texts = s_.propdialog.proptexts;
    texts[kNameRow] = std::string(trimright(type.caption.str()).substr(0, kNameWidth));
    // The type's text1 lists parameter record numbers by position. Position j supplies the default
    // for row 10 + j, and a position without a record (0 or less) gives "0" rather than leaving
    // the text of the previously checked type.
    for (int j = 2; j <= kLastDefaultRow - 10; ++j) {
        const int k = listposition(list, j);
        texts[static_cast<std::size_t>(10 + j)] = k > 0 ? numtext(db.readparam(k).defaultvalue) : std::string("0");
    }
    static_assert(kFirstDefaultRow == 12);

    const int unit = row + 1;
    s_.window.selectedunit = static_cast<std::int16_t>(unit);
    s_.propdialog.propmode = static_cast<std::int16_t>(unitinput::storemodefortype(t));
    s_.propdialog.editscope = 0;
    // The work unit is a copy that already carries the new type; the project's own unit changes
    // only if storeunit runs below.
    s_.calc.workunit = s_.project.units[static_cast<std::size_t>(unit)];
    s_.calc.workunit.type = static_cast<std::uint8_t>(t);
    const unitrec& u = s_.project.units[static_cast<std::size_t>(unit)];
    const int checked = checkedtype_[r];
    // Defaults are stored into a unit that was never filled, or into one that still has the type
    // this row stored earlier and is now given another. Typing "21" shows why: the "2" stores type
    // 2 and sets checkedtype_ to 2, and the "1" then finds type 2 still in place and stores type
    // 21 over it. editproperties and templateclick set checkedtype_ to 0, which protects edited
    // and macro values from being replaced this way.
    if (u.stat1 == 0 || (checked != 0 && u.type == checked && t != checked)) {
        storeunit(unit, t);
        checkedtype_[r] = t;
    }
}

// The property texts of rows 11 to 30 into unit `unit` of type `type`, in
// the layout its type is read back in.
void WalkThrough::storeunit(int unit, int type) {
    // Starts from a copy of the unit, so that fields the sheet does not write, such as the links
    // set by buildtrain, are kept when the copy is written back.
    unitrec work = s_.project.units[static_cast<std::size_t>(unit)];
    work.type = static_cast<std::uint8_t>(type);
    // The first of these 20 texts is row 11, the name, so the sheet position is the row less 11.
    const std::span<const std::string> texts = std::span<const std::string>(s_.propdialog.proptexts).subspan(11, 20);
    unitinput::storesheettexts(work, unitinput::storemodefortype(type), texts);
    work.stat1 = 1;
    s_.project.units[static_cast<std::size_t>(unit)] = work;
    s_.calc.workunit = work;
    s_.project.needupdate = 1;
    // Puts the sheet state back to neutral, as numbercheck has set propmode for the type being
    // stored.
    s_.propdialog.editscope = 0;
    s_.propdialog.proppurpose = 0;
    s_.propdialog.propmode = 0;
}

// Opens the editor that suits the row's type: types 17 and 37, 18 and 19 have a window each of
// their own kind, type 0 opens nothing, and the others use the property sheet. A row whose number
// is refused changes nothing.
void WalkThrough::editproperties(int row) {
    if (ended()) return;
    if (row < 0 || row >= walkRows) return;
    Project& p = s_.project;
    const int unit = row + 1;
    int type = 0;
    if (const std::string why = typeproblem(row, type); !why.empty()) {
        s_.platform.messages.inform(why + "; no unit was edited.");
        return;
    }
    // The unit's sheet takes the place of the one on show (its own window
    // opens beside it): asked before anything changes, so that a sheet kept
    // stays as it was.
    const bool window = type == 0 || type == 17 || type == 37 || type == 18 || type == 19;
    // Returning here must stay ahead of every assignment below, because the selected unit, the
    // defaults and the unit's type are replaced from there on.
    if (!window && hooks_.sheetmaygo && !hooks_.sheetmaygo()) return;
    // From now on the unit counts as edited by hand, so a later change of the number no longer
    // replaces its values with defaults.
    checkedtype_[static_cast<std::size_t>(row)] = 0;
    s_.propdialog.editscope = 0;
    s_.window.selectedunit = static_cast<std::int16_t>(unit);
    {
        DefaultsWork w = s_.defaults();
        resetdefaults(w);
    }
    unitrec& u = p.units[static_cast<std::size_t>(unit)];
    u.type = static_cast<std::uint8_t>(type);
    s_.calc.workunit = u;
    s_.calc.worktype = static_cast<std::int16_t>(type);

    // A missing hook and a hook that reports failure are treated alike: the user gets the message.
    auto openwindow = [&](unitinput::UnitEditor e) {
        if (!hooks_.showunitwindow || !hooks_.showunitwindow(e, unit))
            s_.platform.messages.inform("This unit's window is not available.");
    };
    switch (type) {
    case 17:
    case 37:
        // The work unit starts from the template kept for this type, and the call to loadunitparms
        // with the row's unit follows before the window opens.
        s_.calc.workunit = p.unittemplates[static_cast<std::size_t>(type)];
        loadunitparms(p, s_.calc, unit);
        openwindow(unitinput::UnitEditor::AirStripper);
        break;
    case 18: {
        Engine e = s_.engine();
        std::int16_t n = static_cast<std::int16_t>(unit);
        // The unit is calculated before its window is opened, so this step must stay in front of
        // openwindow.
        calcunit(e, n);
        openwindow(unitinput::UnitEditor::Condenser);
        break;
    }
    case 19: openwindow(unitinput::UnitEditor::SteamStripper); break;
    case 0: s_.propdialog.proppurpose = 20; break;
    default: {
        // Type 41 has a purpose code of its own, type 42 leaves the current code standing, and the
        // other sheet types use 20.
        if (type != 42) s_.propdialog.proppurpose = static_cast<std::int16_t>(type == 41 ? 41 : 20);
        {
            DefaultsWork w = s_.defaults();
            // The type's defaults are put up before unitsheet builds the request from the session.
            showtypedefaults(w, unit);
        }
        unitinput::SheetRequest sheet = unitinput::unitsheet(s_, type, unit);
        if (!hooks_.showsheet || !hooks_.showsheet(sheet))
            s_.platform.messages.inform("The property sheet is not available.");
        // Set again after the sheet hook, so that the work unit carries the row's type whatever
        // happened to it in the calls above.
        s_.calc.workunit.type = static_cast<std::uint8_t>(type);
        break;
    }
    }
    // Reached by each type, including 0 and a window that did not open, because the unit's type
    // has been written by then.
    p.needupdate = 1;
    p.sumsvalid = 0;
}

// Opens the first sheet of defaults for set 0 and the second for any other value.
void WalkThrough::editdefaults(int set) {
    if (ended()) return;
    if (hooks_.sheetmaygo && !hooks_.sheetmaygo()) return;
    // Saved and put back around the request, so that merely opening a defaults sheet leaves
    // sumsvalid as it was.
    const std::int16_t sums = s_.project.sumsvalid;
    unitinput::SheetRequest sheet = set == 0 ? unitinput::cmdgd1(s_) : unitinput::cmdgd2(s_);
    s_.project.sumsvalid = sums;
    if (!hooks_.showsheet || !hooks_.showsheet(sheet))
        s_.platform.messages.inform("The property sheet is not available.");
}

// Lists the wastes now in the grid and remembers the unit; wastelistclick adds the chosen waste to
// that unit.
void WalkThrough::wastebutton(int row) {
    if (ended()) return;
    if (row < 0 || row >= walkRows) return;
    wastelist = wastelistitems(s_.mainview().grid());
    wastelistshown = true;
    s_.project.sumsvalid = 0;
    wasteunit = row + 1;
}

// Adds the chosen waste to the unit remembered by wastebutton. List index 0 is waste 1.
void WalkThrough::wastelistclick(int index) {
    if (ended()) return;
    wastelistshown = false;
    if (index < 0 || wasteunit < 1 || wasteunit > walkRows) return;
    Project& p = s_.project;
    const auto w = static_cast<std::int16_t>(index + 1);
    // Looks at the walk-through's own units even while unitcount is still 0, since unitcount is
    // set only when the train is built, and at further units if the project has more.
    const int last = std::clamp<int>(p.unitcount, walkRows, optimizeElement - 1);
    for (int k = 1; k <= last; ++k) {
        const unitrec& other = p.units[static_cast<std::size_t>(k)];
        // All three waste places are compared, and the unit being filled is included, so choosing
        // the same waste twice is refused as well.
        if (other.waste == w || other.waste2 == w || other.waste3 == w) {
            s_.platform.messages.inform("Waste " + std::to_string(w) + " already enters unit " + std::to_string(k) +
                                        "; a waste enters the train once.");
            return;
        }
    }
    unitrec& u = p.units[static_cast<std::size_t>(wasteunit)];
    // The waste goes into the first free place; a number below 1 means free.
    if (u.waste < 1) u.waste = w;
    else if (u.waste2 < 1) u.waste2 = w;
    else if (u.waste3 < 1) u.waste3 = w;
}

// Offers the ready-made trains. Answering anything but Yes hides the list and leaves the units
// alone; Yes blanks the walk-through's units before a train has been picked.
void WalkThrough::autoconfigure() {
    if (ended()) return;
    const platform::Answer a = s_.platform.messages.show(platform::MessageRequest{
        "Do you wish to select from a list of common treatment train types? Default properties will be used.  This "
        "procedure is for example only and your actual system must be accurately represented for critical "
        "applications. \nYou need to edit the properties for each unit in the train and press the waste button to "
        "identify any waste stream additions for each unit.  The first waste streams will automatically be specified "
        "only for the first unit.",
        "optional procedure", platform::Buttons::YesNo, platform::Answer::Yes, platform::Icon::None});
    if (a != platform::Answer::Yes) {
        templatelistshown = false;
        return;
    }
    s_.platform.messages.inform(
        "Remember to press the waste button next to the unit that the waste stream enters.  You should have "
        "previously specified each waste stream.");
    Project& p = s_.project;
    for (int k = 1; k <= walkRows; ++k) {
        // Unit 0 serves as the blank unit. Clearing stat1 matters for the next step: it lets
        // numbercheck store the defaults of the chosen train's types.
        p.units[static_cast<std::size_t>(k)] = p.units[0];
        p.units[static_cast<std::size_t>(k)].stat1 = 0;
    }
    typelabels.fill(std::string(autoconfiguring));
    templatelistshown = true;
}

// Fills the rows from a train in a fixed order: numbers to 0, then types with their defaults, then
// the macro's values on top. An index outside the table acts as an empty train, which leaves the
// rows at 0.
void WalkThrough::templateclick(int index) {
    if (ended()) return;
    const TrainTemplate none{};
    const int count = static_cast<int>(std::size(kTemplates));
    const TrainTemplate& t = index >= 0 && index < count ? kTemplates[index] : none;
    Project& p = s_.project;
    for (int r = 0; r < walkRows; ++r) {
        // Written directly rather than through setnumber. After this a field such as " 21" always
        // differs from the row's text, so the same train can be chosen twice and is still checked
        // afresh.
        numbers[static_cast<std::size_t>(r)] = "0";
        numbercheck(r);
    }
    // Steps through the type list by threes. A last field may be shorter, as the final " 5" of the
    // simple collection system, because substr stops at the end of the text.
    for (std::size_t at = 0, k = 1; at < t.types.size() && k <= walkRows; at += 3, ++k) {
        const std::string field(t.types.substr(at, 3));
        setnumber(static_cast<int>(k) - 1, field);
        // Written here as well because numbercheck leaves a unit alone that already holds values,
        // while applycell needs the new type to choose its fields.
        p.units[k].type = static_cast<std::uint8_t>(std::clamp(storedcode(leadingnumber(field)), 0, 255));
    }
    for (const MacroCell& cell : cellmacro(t.macro)) {
        if (!applycell(p, cell)) continue;
        // A name given by the macro replaces the type's caption in the row's label.
        if (cell.column == 1) typelabels[static_cast<std::size_t>(cell.unit - 1)] = cell.value;
    }
    checkedtype_.fill(0); // the macro's values stay
    p.units[1].waste = 1;
    if (index == byproductTemplate) addbyproducts();
    templatelistshown = false;
    if (const std::string_view d = templatedescription(index); !d.empty()) s_.platform.messages.inform(std::string(d));
}

// Makes the by-product waste, enters it at unit 2 and adds its compounds to the project.
void WalkThrough::addbyproducts() {
    Project& p = s_.project;
    MainView& v = s_.mainview();
    p.units[2].waste = byproductWaste;
    wasterec& w = p.wastes[byproductWaste];
    w.name = "an. by-products";
    w.temp = 45.0f;
    // Half the flow of waste 1, or 1 if that is zero: a flow of 8 gives 4, a flow of 0 gives 1.
    w.flow = p.wastes[1].flow / 2 != 0 ? p.wastes[1].flow / 2 : 1.0f;
    // Only ever raises the count, so a project with more wastes keeps them.
    p.wastecount = std::max<std::int16_t>(p.wastecount, byproductWaste);

    // Number of the next compound: with 5 in the list, k is 6. The list, the grid and the
    // project's compounds share this numbering and must be extended together.
    int k = v.list3().count() + 1;
    const int free = wasteGridCompounds - (k - 1);
    // All or nothing: with 97 of 100 compounds in use, three places are free, so none of the four
    // is added.
    if (free < static_cast<int>(byproductCompounds.size())) {
        s_.platform.messages.inform("The project holds " + std::to_string(k - 1) +
                                    " compounds; the four compounds of the by-product waste need four free places "
                                    "of 100, so none was added.");
    } else {
        std::string blank;
        for (const auto& [record, ppm] : byproductCompounds) {
            compoundrec c;
            // A record that cannot be read or has no name is noted for the message and does not
            // use up a number, so the compounds stay without gaps.
            if (!s_.databases.compounds.readMaster(record, c) || trimright(c.name).empty()) {
                blank += (blank.empty() ? "" : ", ") + std::to_string(record);
                continue;
            }
            s_.calc.curcompound = c;
            p.compounds[static_cast<std::size_t>(k)] = c;
            v.list3().append(c.name);
            v.grid().setText(wasteGridFieldRows + k, 0, c.name);
            w.conc[static_cast<std::size_t>(k)] = ppm;
            ++k;
        }
        if (!blank.empty())
            s_.platform.messages.inform("The compound database holds no compound at record " + blank +
                                        "; the by-product waste was made without it.");
    }
    // Shown last, when the name, flow and concentrations are complete.
    showwaste(p, v.grid(), byproductWaste);
}

// 1 builds the train and 0 clears it; another value is only remembered.
void WalkThrough::setcompleted(int value) {
    if (ended()) return;
    if (value == 1) {
        // Every row is read whole before the train is built from them.
        std::string refused;
        // Collects the refusals of all rows, one to a line, so that the user can correct them
        // together.
        for (int r = 0; r < walkRows; ++r) {
            int t = 0;
            if (std::string why = typeproblem(r, t); !why.empty()) refused += (refused.empty() ? "" : "\n") + why;
        }
        if (!refused.empty()) {
            s_.platform.messages.inform(refused + "; no unit was made.");
            // Takes the mark back but does not call cleartrain, so a train built earlier remains.
            completed = 0;
            return;
        }
    }
    completed = value;
    if (value == 1) buildtrain();
    else if (value == 0) cleartrain();
}

// Links the rows into a chain and places it on the map in two passes: the first numbers, links and
// positions the units, and the second draws each line's end, which needs the next unit's position.
// The rows must have been accepted by setcompleted.
void WalkThrough::buildtrain() {
    Project& p = s_.project;
    unitrec& map = p.unittemplates[1];
    map.xstart = 33;
    map.ystart = 36;
    map.xend = 0;
    map.yend = 0;
    map.sheet = 0;
    map.split1 = 1000;
    map.split2 = 1000;
    map.endunit = 0;

    // The sheet's own size when the hook is there, otherwise the default map size.
    const auto [W, H] = hooks_.sheetextent ? hooks_.sheetextent() : std::pair{mapScreenWidth, mapScreenHeight};
    int n = 0;
    p.unitcount = 0;
    for (int r = 0; r < walkRows; ++r) {
        int t = 0;
        typeproblem(r, t);
        if (t == 0) continue;
        ++n;
        s_.calc.currentunit = static_cast<std::int16_t>(n);
        unitrec& u = p.units[static_cast<std::size_t>(n)];
        u.sheet = 1;
        u.type = static_cast<std::uint8_t>(t);
        // Each unit starts from the one before it; the first starts from 0.
        u.startunit = static_cast<std::int16_t>(n - 1);
        // A unit first ends at itself, and the line after next redirects its predecessor here. For
        // three units the ends become 2, 3 and 3, so the last one is known by ending at itself.
        u.endunit = static_cast<std::int16_t>(n);
        if (n > 1) p.units[static_cast<std::size_t>(n - 1)].endunit = static_cast<std::int16_t>(n);
        if (u.stat1 == 0) storeunit(n, t);
        unitrec& stored = p.units[static_cast<std::size_t>(n)];
        // The position follows the row, in tenths of the sheet's width: the first row lies at one
        // tenth, the third at three tenths, all at half the height.
        stored.xstart = twips((r + 1) * W / 10);
        stored.ystart = twips(H / 2);
        p.unitcount = static_cast<std::int16_t>(std::max<int>(p.unitcount, n));
    }
    for (int i = 1; i <= p.unitcount; ++i) {
        unitrec& u = p.units[static_cast<std::size_t>(i)];
        const unitrec& end = p.units[static_cast<std::size_t>(std::clamp<int>(u.endunit, 0, optimizeElement))];
        u.xend = end.xstart;
        u.yend = end.ystart;
        // A unit of type 16 is drawn from the position of the unit before it. That unit's line end
        // is lowered by kVentDrop and it now ends at itself. Its own turn in this loop is already
        // over, so the lowered end is not overwritten.
        if (u.type == 16 && u.startunit >= 1 && u.startunit <= p.unitcount) {
            unitrec& start = p.units[static_cast<std::size_t>(u.startunit)];
            u.xstart = start.xstart;
            u.ystart = start.ystart;
            start.yend = static_cast<std::int16_t>(start.yend + kVentDrop);
            start.endunit = u.startunit;
        }
        // Comes after the move of type 16, so that the stub is measured from the unit's final
        // starting point.
        if (u.endunit == 0 || u.endunit == i) u.xend = static_cast<std::int16_t>(u.xstart + kStubTwips);
    }
    p.needupdate = 1;
    builtshown = true;

    MainView& v = s_.mainview();
    // Without compounds there is none to select; the train itself is finished by now.
    if (v.list3().count() == 0) return;
    v.list3().select(0);
    choosecompound(s_, 1);
    s_.setcompoundcaption(s_.project.compounds[1].name);
}

// Units 1 to 10 become blank units; the units above keep theirs but lose
// their links into the cleared ones, and unitcount comes down to the last
// unit still in use.
void WalkThrough::cleartrain() {
    Project& p = s_.project;
    // Unit 0 is the blank unit, so type, links, wastes and stat1 are replaced together.
    for (int k = 1; k <= walkRows; ++k) p.units[static_cast<std::size_t>(k)] = p.units[0];
    // These units are not renumbered, so a link from one of them to another above walkRows still
    // holds.
    for (int k = walkRows + 1; k <= p.unitcount && k < optimizeElement; ++k) {
        unitrec& u = p.units[static_cast<std::size_t>(k)];
        if (u.startunit >= 1 && u.startunit <= walkRows) u.startunit = 0;
        if (u.endunit >= 1 && u.endunit <= walkRows) u.endunit = 0;
    }
    while (p.unitcount > 0 && p.units[static_cast<std::size_t>(p.unitcount)].type == 0) --p.unitcount;
    p.needupdate = 1;
}

// Checks the name and the train, then saves into the work folder. The first reason found is the
// one reported, and nothing is written in that case.
void WalkThrough::save() {
    if (ended()) return;
    const std::string name(trimends(projectname));
    const Project& p = s_.project;
    bool anyunit = false;
    // The count is clamped so that the index stays within the unit array.
    for (int k = 1; k <= std::clamp<int>(p.unitcount, 0, maxUnits); ++k) anyunit = anyunit || p.units[k].type != 0;
    std::string why;
    if (name.empty())
        why = "the name box on the left is empty: type the project's name there";
    else if (name.find('/') != std::string::npos || name == "." || name == "..")
        why = "\"" + name + "\" names no file of the work folder " + s_.databases.workfolder +
              ": type a name without \"/\"";
    else if (!anyunit)
        why = "the walk-through has made no unit, so there is nothing to save: enter a unit type in at least one "
              "row and check \"I have completed the above steps!\"";
    if (!why.empty()) {
        s_.platform.messages.inform("The project was not saved: " + why + ".");
        return;
    }
    // Joined without a separator, so workfolder has to end with its own.
    const std::string path = s_.databases.workfolder + name;
    // A save that fails says why itself.
    if (!saveproject(s_, path)) return;
    s_.platform.messages.inform("The project was saved as " + projectbase(path) +
                                ".wwd, with the files of its set beside it.");
}

// Leaves the walk-through for the main window: asks for a redraw, clears the mark for returning
// from the waste grid and closes.
void WalkThrough::view() {
    s_.window.redrawpending = 1;
    s_.window.walkwastereturn = 0;
    if (hooks_.close) hooks_.close();
    s_.platform.messages.inform("First select the compound of interest. Next, press the [update] button, then you "
                                "may use the view menu or the screen display menu to look at the results of your "
                                "calculations.");
}

} // namespace tarven::guidance

namespace tarven::guidance {

// Asks before starting a new project. Returns true once the existing work has been erased, and
// false, with nothing changed, for any answer but Yes.
bool cmdwalk(Session& s) {
    const platform::Answer a = s.platform.messages.show(platform::MessageRequest{
        "The walk through is a series of the minimum steps needed to progress from the start of a project to a "
        "calculation and report.  This is for new projects.  If you select yes you will erase your existing work "
        "unless it is saved.  Do you wish to start a new project?",
        "TARVEN", platform::Buttons::YesNo, platform::Answer::Yes, platform::Icon::None});
    if (a != platform::Answer::Yes) return false;
    erasearrays(s);
    // Follows the erasing, so that the calculation window shows the emptied project.
    s.calcwindow->displayupdate();
    return true;
}

} // namespace tarven::guidance
