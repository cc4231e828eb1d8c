// The sheets of the property dialog and where their texts go.
//
// setwaterspecs picks the editor of the selected unit (or of a unit type's
// defaults, or of a global update of a type): one of the three unit windows,
// or the generic sheet with one row per parameter that the type's record in
// the parameter database lists. The settings sheets (calculation
// parameters, the two general default sets, the folders and the project
// information) put the same dialog to work on the general record, the
// folders and the project description. storesheet takes the dialog's texts
// back into the records by the store mode.
//
// Each opener sets the shared dialog state (Session::propdialog and
// Calc::workunit) and returns what the window shows; the window layer sets
// the caption and builds the sheet.
#pragma once

#include "session/session.h"
#include "unitinput/propdialog.h"
#include "unitinput/sheetbuilder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::unitinput {

// A sheet ready for PropertyDialog::buildsheet: lines 1 to count (element 0
// unused), the value matrix and the dialog's caption.
struct SheetRequest {
    std::string caption;
    std::vector<std::string> lines{std::string()};
    int count = 0;
    SheetValues values{20, 1};
};

// The editor that a property edit opens.
enum class UnitEditor {
    None,          // nothing to edit (no such unit)
    Sheet,         // the property dialog with `sheet`
    AirStripper,   // types 17 and 37
    Condenser,     // type 18 (its results are computed first)
    SteamStripper, // type 19
};

struct EditorRequest {
    UnitEditor editor = UnitEditor::None;
    int unit = 0; // the unit the window edits (scope 0)
    SheetRequest sheet;
};

// Line i of a sheet: entry i in value column 1 on screen row i + 1, the box
// at column 32 and 18 wide for a name row, at 42 and 8 wide for the others,
// the label at column 2, binding i, then the caption without trailing blanks,
// "; " and the default text.
std::string sheetline(int i, std::string_view caption, bool namerow, std::string_view defaulttext = {});

// The editor for `selectedunit` in `editscope` (0 a unit, 1 a type's
// defaults, 3 a global update of a type). In scope 0 the types with windows
// of their own return that window (the air stripper's working record and
// list loaded, the condenser's results computed); every other case gets its
// type's generic sheet, with proppurpose, propmode, sheetparamlist and
// workunit set.
EditorRequest setwaterspecs(Session& s);
// The editor setwaterspecs would open, without opening it: what the main
// window weighs against the sheet on show before it asks for another.
UnitEditor editorfor(const Session& s);
// Whether the sheet on show (`owner`) is the one setwaterspecs would open
// now: that of the same unit (scope 0: the unit the sheet holds, at the
// number it holds now, still of the sheet's type) or
// of the same type's defaults or global update.
bool sameeditor(const Session& s, const SheetOwner& owner);
// The generic sheet of unit type `type` over workunit as it stands: one row
// per parameter the type's record lists, captioned for `selected` in `scope`;
// sets sheetparamlist and propmode.
SheetRequest unitsheet(Session& s, int type, int selected, int scope = 0);
// The caption of row `row` of the property sheet of unit type `type` (row 1
// the name), as the sheet shows it beside the row; empty for a row the
// type's sheet does not have.
std::string unitrowcaption(const ParamDatabase& db, int type, int row);
// The caption of row `row` (1 to 20) of "general default set 1"; empty for a
// row it does not have.
std::string generalrowcaption(const ParamDatabase& db, int row);

// The settings sheets: "specify convergence parameters", "general default
// set 1", "general default set 2", "program file location" and "project
// information".
SheetRequest cmdconvg(Session& s);
SheetRequest cmdgd1(Session& s);
SheetRequest cmdgd2(Session& s);
SheetRequest cmdfileloc(Session& s);
SheetRequest cmdprojinfo(Session& s);

// Stores propdialog.proptexts (element 10 + k holds row k) by the owner's
// store mode: the unit layouts (9, 11, 12) into the owner's working record
// and from there into its unit, its type's template or every unit of its
// type by its scope; the general record (13, 15, 16); the project
// description (10); the folders (14, in memory only, each ending in "/").
// Rows above `rows` keep their fields. A store marks the project as changed
// since its last calculation; other modes store nothing. The working record
// ends as stored; editscope, proppurpose and propmode end at 0.
void storesheet(Session& s, const SheetOwner& owner, int rows);
// The same for the sheet the shared dialog state describes (sheetowner);
// `mode` ends at 0.
void storesheet(Session& s, std::int16_t& mode, int rows);
// Why storesheet would store a value of a unit's sheet (modes 9, 11, 12) that
// lies out of its range for the unit's type (unitrecrefusal), or a value of
// "general default set 1" (mode 13) out of its range (generalrecrefusals):
// the row and the field, value and reason; none when every value may be
// stored. (A row that holds no number the dialog refuses before it asks.)
std::optional<SheetStore::Refusal> sheetrefusal(Session& s, const SheetOwner& owner, int rows);
// What the sheet belongs to, as its refusals name it: "unit 3", "the
// defaults of unit type mix tank", "the units of type mix tank" (a type
// named as the unit-type list names it, typecalled), "the general settings",
// "the calculation parameters"; empty for another mode.
std::string sheetplace(const Session& s, const SheetOwner& owner);

// The store the main window hands the property dialog.
class SessionSheetStore : public SheetStore {
public:
    explicit SessionSheetStore(Session& s) : session_(s) {}
    void storesheet(const SheetOwner& owner, int rows) override { unitinput::storesheet(session_, owner, rows); }
    std::optional<Refusal> refusal(const SheetOwner& owner, int rows) override {
        return unitinput::sheetrefusal(session_, owner, rows);
    }
    std::string place(const SheetOwner& owner) override { return unitinput::sheetplace(session_, owner); }

private:
    Session& session_;
};

} // namespace tarven::unitinput
