// The store of the property sheets for the record layouts that the sheet
// imports use: the typed texts of rows 1 to 19 (or 20) go, as numbers read
// from the text's start, into the working unit's fields by the store mode.
//   mode 9:  collection units (types below 16)
//   mode 11: treatment and other units (16 to 46, 50 and above)
//   mode 12: flow diversions (47 to 49)
//   mode 13: the twenty general defaults of set 1 (the general record)
//   mode 15: the nine calculation parameters (the general record)
//   mode 16: the general defaults of set 2 (the general record); the opening
//            counts of rows 5 and 6 take only numbers below 30000
// Modes 9 to 13 mark the record as stored (stat1 = 1). Whole-number fields
// are rounded half to even and clamped into their 16-bit range; the name is
// cut or padded to 18 characters.
#pragma once

#include "core/numtext.h"
#include "core/records.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarven::unitinput {

inline constexpr int storeCollection = 9;
inline constexpr int storeTreatment = 11;
inline constexpr int storeDiversion = 12;
inline constexpr int storeGeneral = 13;
inline constexpr int storeProject = 10;
inline constexpr int storeFolders = 14;
inline constexpr int storeCalculation = 15;
inline constexpr int storeGeneral2 = 16;

// The store mode that a unit type selects (9, 11 or 12).
int storemodefortype(int type);

// Row k's text is texts[k - 1] (k = 1 to 20); rows the span lacks count as
// empty. Rows above `rows` (a sheet that shows fewer) leave their fields as
// they are. Modes other than the six above change nothing and return false.
bool storesheettexts(unitrec& work, int mode, std::span<const std::string> texts, int rows = 20);

// Whether row `row` of a sheet in store mode `mode` holds a number: every
// row but a unit's name (row 1 of modes 9, 11 and 12), every row of the
// settings sheets (13, 15, 16) and of a calculator sheet (mode 0); no row of
// the project information and the folders (10, 14), which hold texts.
bool sheetnumberrow(int mode, int row);
// Why the text of a number row cannot be stored as its number: empty when
// the row is blank (0, as a blank box shows 0) or holds one number that a
// single-precision field holds, and nothing else; otherwise "is not a
// number" ("abc", "12abc", "nan"), "is not a finite number" ("1e999") or
// why the field cannot hold it (fieldvalueproblem: "1e39", "1e-50"). A row
// is never read as the number it begins with, nor a text as 0, nor stored
// as an infinity or a 0 it does not say.
std::string rowtextproblem(std::string_view text);

// The number a window's number box stands for by the same rule: 0 when it
// is blank, its one finite number, nothing when rowtextproblem refuses it.
std::optional<double> boxnumber(std::string_view text);

// A number box of a window as the user reads it: its caption and its text,
// and the range of the unit field it stands for (unitfieldrange).
struct NumberBox {
    std::string caption;
    std::string_view text;
    FieldRange range = FieldRange::Any;
    // The text is the window's own figure of what reaches the unit (the
    // gas from its vent links), not the user's: only a text that is no
    // number is refused in it. (A mix of gases may hold more water than
    // its mean temperature saturates, a relative humidity above 100 %.)
    bool own = false;
};
// The first of `boxes` whose text rowtextproblem refuses, or whose number
// lies out of the box's range as its single-precision field would hold it
// (singlefieldproblem), named by its caption: "\"Exit T (C)\": text
// \"12abc\" is not a number", "\"Exit T (C)\": value -274 is below absolute
// zero (-273.15 C)"; empty when each holds a number within its range or is
// blank.
std::string refusedbox(std::span<const NumberBox> boxes);

// The row (1 to 19) of a unit's sheet in store mode 9, 11 or 12 (1 to 20 of
// the general settings sheet, mode 13) that stores into unit field `field`;
// 0 when none does.
int sheetrowoffield(int mode, std::string_view field);
// The unit field that row `row` of a unit's sheet stores into in mode 9, 11
// or 12 (or of the general settings sheet, mode 13) ("name", "leng", ...);
// empty for another mode or row.
std::string_view sheetfieldofrow(int mode, int row);
// Why `value`, read from row `row` of a unit's sheet in store mode `mode`,
// cannot go into the whole-number field the row fills for a unit of type
// `type` (a flag that is not 0 or 1, unitfieldrange): judged as read, before
// storing rounds it (1.5 is no flag, nor is 0.4). Empty where it can, and
// for a row of a single-precision field, which is checked as stored.
std::string wholerowproblem(int type, int mode, int row, double value);

} // namespace tarven::unitinput
