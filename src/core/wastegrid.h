// The waste grid's layout over the project's wastes: column w (1 to 100) is
// waste w; rows 1 to 10 its fields, row 10 + k the concentration (ppm) of
// project compound k (1 to 100); row 0 and column 0 the headers. The grid is
// the editing copy of `wastes`: wastes are written into it column by column
// and read back from it whole.
#pragma once

#include "core/project.h"
#include "platform/grid.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

inline constexpr int wasteGridRows = 112;    // rows 0..111; row 111 stays empty
inline constexpr int wasteGridCols = 101;    // columns 0..100
inline constexpr int wasteGridFieldRows = 10; // rows 1..10 hold the waste fields
inline constexpr int wasteGridDissolvedRow = 4; // "dis.sol(ppm)"
inline constexpr int wasteGridFlowRow = 7;      // "flow (l/s)"
inline constexpr int wasteGridCompounds = 100; // rows 11..110 hold compounds 1..100
inline constexpr int sheetWasteColumns = 30;   // the waste columns a waste sheet holds
inline constexpr double wasteGridLabelWidth = 3400; // twips, column 0
inline constexpr double wasteGridColumnWidth = 1000; // twips, columns 1..100

// The row labels of rows 1 to 10 (element 0 is the corner text).
std::string_view wastegridlabel(int row);

// Empties the grid and lays it out: 112 rows by 101 columns, the column
// headers "waste " + number text, the row labels, the compound names of
// column 0 (the first 100 of `compoundnames`, left-aligned), row 0 current.
void refreshgrid(platform::GridControl& grid, std::span<const std::string> compoundnames);

// The waste list's items: for each column 1 to 100 its header, one blank and
// its row-1 text.
std::vector<std::string> wastelistitems(const platform::GridControl& grid);

// How the numbers of a waste column are written: solids, oil, dissolved
// solids, flow and concentrations; the temperature; drop and radius.
struct WasteColumnTexts {
    std::string (*number)(float);
    std::string (*temperature)(float);
    std::string (*dropradius)(float);
};

// Writes waste record r into column k (1 to 100), rows 1 to 110: the texts as
// stored, the numbers by `texts`. Any other k does nothing.
void writewastecolumn(const wasterec& r, platform::GridControl& grid, int k, const WasteColumnTexts& texts);

// Writes waste k (1 to 100) into column k, rows 1 to 110 (the numbers by
// blankzero, the temperature as its number text), and leaves the current cell
// at (110, k). Any other k does nothing.
void showwaste(const Project& p, platform::GridControl& grid, int k);

// Writes the dissolved solids of waste k (1 to 100) into its cell, row 4 of
// column k, as showwaste writes it, for a waste changed outside the grid;
// the other cells and the current cell stay. Any other k does nothing.
void showdissolved(const Project& p, platform::GridControl& grid, int k);

// Why the number cells of column w (1 to 100) cannot be stored in waste w,
// one text per refused cell ("waste 1: field flow (l/s) text \"12abc\" is
// not a number", "waste 1: field flow (l/s) value 1e+21 is above 1e+20
// L/s"): each cell read whole (numberfield; an empty cell and the masks' bare
// "." are 0) and judged as the waste record would hold it, in the range of
// its field (wastefieldrange). Empty when every cell can be stored.
std::vector<std::string> wastecolumnproblems(const platform::GridControl& grid, int w);

// Stores column w (1 to 100) into waste w: the texts cut or padded to their
// widths, the numbers as read whole (a cell wastecolumnproblems refuses
// stores 0). Only the grid's fields are written; the waste's other fields
// keep what they hold.
void readwastecolumn(Project& p, const platform::GridControl& grid, int w);

// Hands out a waste number among 99 down to 80 for unit `number`'s stream
// with the three-character code `code`: the first that is blank (a name of
// blanks once control characters count as blanks), which is then named code
// + the unit number in three digits and given the code, or the first that
// already belongs to the unit (characters 4 to 6 of the name read as the unit
// number and the code's first three characters are `code`). 0 when none is.
void freewasteslot(Project& p, std::string_view code, int& slot, int number);
inline constexpr int firstClaimableWaste = 80;
inline constexpr int lastClaimableWaste = 99;
// Whether waste `slot` is one that freewasteslot handed out: among 99 down
// to 80, a name of a three-character code and three digits, the code's first
// three characters that code.
bool claimedwaste(const wasterec& w, int slot);

} // namespace tarven
