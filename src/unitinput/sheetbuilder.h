// Data-entry sheets of the property dialog: the sheet lines that describe the
// rows of a sheet, the value texts shown in them, and the layout of the rows,
// the help line, the buttons and the dialog itself on its character grid.
//
// A sheet line is one text per row; columns are 1-based:
//   1-3   entry number: the row of the values and of the label texts
//   4-6   value column: the column of the values (callers use 1)
//   7-9   screen row, in rows of 220 twips
//   10-12 text column, in columns of 105 twips
//   13-15 width of the text box in characters of 115 twips; 0 shows the
//         value as plain text (in the line's label slot) instead of a box
//   16-18 label column; 0: the line has no label
//   19-21 binding number (kept in the layout; the value list of store mode 0)
//   23 .. the character before the last ";": the label
//   after the last ";": the default, shown when the value reads as 0
// Each three-character field is read by its numeric value, so "1  ", " 1 "
// and "  1" are all 1. The last ";" is searched from the next-to-last
// character backwards: a ";" in the very last position does not count.
#pragma once

#include "core/numtext.h"
#include "core/records.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::unitinput {

class PropertyDialog;

// Sizes of the dialog's character grid, in twips.
inline constexpr double rowTwips = 220;
inline constexpr double columnTwips = 105;
inline constexpr double charTwips = 115;
// Row controls 0 to 21 (row 0 is never shown): a sheet has at most 21 lines.
inline constexpr int rowSlots = 22;
inline constexpr int maxSheetLines = 21;
// Lines the layout table holds (1 to 31).
inline constexpr int layoutLines = 31;

// A number in its shortest decimal form without a leading blank ("7",
// "-2.5", ".5"): single-precision values with up to 7 significant digits,
// double-precision ones with up to 15.
std::string numbertext(double v);
std::string numbertext(float v);

// The caller's value texts, by entry number and value column. Reading a cell
// the table does not hold gives the empty text; writing one grows the table.
// Negative indexes are no cells: they read empty and take no text.
class SheetValues {
public:
    SheetValues() = default;
    SheetValues(int entries, int columns) : cells_(static_cast<std::size_t>(entries + 1),
                                                   std::vector<std::string>(static_cast<std::size_t>(columns + 1))) {}
    const std::string& get(int entry, int column) const;
    void set(int entry, int column, std::string text);

private:
    std::vector<std::vector<std::string>> cells_;
};

// The seven fields of columns 1 to 21 of a sheet line.
struct SheetLineFields {
    std::int16_t entry = 0;
    std::int16_t valuecolumn = 0;
    std::int16_t row = 0;
    std::int16_t textcolumn = 0;
    std::int16_t width = 0;
    std::int16_t labelcolumn = 0;
    std::int16_t binding = 0;
    bool operator==(const SheetLineFields&) const = default;
};
SheetLineFields readsheetline(std::string_view line);

// The default of a line: the text after its last ";" (searched from the
// next-to-last character backwards); `position` becomes the 1-based position
// just after that ";". A line shorter than 2 characters gives the empty text
// and leaves `position` alone; a line without such a ";" keeps `position`
// from the previous call and gives the text from there.
std::string sheetlabel(std::string_view line, int& position);

// The label of a line: columns 23 up to the character before the ";" whose
// following position is `position` (empty when there is nothing between).
std::string sheetlinelabel(std::string_view line, int position);

// The number text of `value` without leading blanks, followed by blanks and
// cut to exactly `width` characters: padfield(7, 3) is "7  ".
std::string padfield(double value, int width);
template <std::integral I>
std::string padfield(I value, int width) { return padfield(static_cast<double>(value), width); }

// One control placed by the builder, in twips.
struct Placement {
    enum class Kind { Label, TextBox, HelpLine };
    Kind kind = Kind::Label;
    int slot = 0;
    double top = 0;
    double left = 0;
    double width = 0;
    std::string text;
    bool operator==(const Placement&) const = default;
};

// Places one row control: width 0 a label (top row x 220 - 25, width 115 x
// the number of characters of the text, at least 1, which is written back
// into width), else a text box (top row x 220 - 50, width 115 x width); left
// column x 105 either way.
Placement placecontrol(int row, int column, std::string_view text, int slot, int& width);

// What a purpose adds to a sheet: rows and columns of room, and what Enter
// does besides moving the focus.
struct PurposeRule {
    int extraRows = 0;
    int extraColumns = 0;
    std::function<void(PropertyDialog&)> onEnter;
};

// The rules by purpose. The standard set gives 13 (general defaults) 10
// rows, 20 (unit sheets) 5, 30 (convergence settings) 7, 41 (container
// loading) 5 and every purpose above 50 (livestock units, the receptor) 6;
// 48, the H2S burst calculator, its own (bubbleburst.h); a purpose may be
// given a rule of its own (a calculator sheet).
class PurposeRules {
public:
    static PurposeRules standard();
    // The rule of a purpose; the empty rule for one without.
    const PurposeRule& find(int purpose) const;
    void set(int purpose, PurposeRule rule) { rules_[purpose] = std::move(rule); }

private:
    std::map<int, PurposeRule> rules_;
    PurposeRule livestock_; // purposes above 50 without a rule of their own
    PurposeRule none_;
};

// Where the builder takes the values it fills by mode: the working unit
// (modes 9, 11, 12), the project texts (10), the folders (14) and the value
// list of store mode 0.
struct SheetFill {
    std::int16_t propmode = 0;
    const unitrec* workunit = nullptr;
    const systemrec* sysdesc = nullptr;
    std::string datafolder;
    std::string workfolder;
    std::vector<double>* calcvalues = nullptr;
};

// The whole layout of a sheet, as the dialog applies it.
struct SheetPlan {
    int count = 0;
    // sheetlayout: the fields of lines 1 to 31 (index 0 unused).
    std::array<SheetLineFields, layoutLines + 1> sheetlayout{};
    // The row controls in the order they are placed: for each line its
    // label, then its value.
    std::vector<Placement> placements;
    // The help line (a purpose above 0 only).
    bool hasHelpLine = false;
    Placement helpline;
    // The extents in columns and rows, and what they give the buttons and
    // the dialog (twips).
    int columns = 0;
    int rows = 0;
    double buttonTop = 0;
    double okLeft = 0;
    double cancelLeft = 0;
    double printLeft = 0;
    double width = 0;
    double height = 0;
};

// Lays out lines 1 to count (element 0 of `lines` is not read; lines past
// its end read empty) with the values, which it fills and changes in place:
// a value reading as 0 takes its line's default, then the fill by mode.
SheetPlan plansheet(std::span<const std::string> lines, int count, SheetValues& values, const SheetFill& fill,
                    int proppurpose, const PurposeRules& rules);

} // namespace tarven::unitinput
