/*
 * Carries waste records between the project and an editable grid in which the column number is the
 * waste number. Writing turns numbers into text with formatters the caller picks. Reading parses
 * each number cell whole and falls back to 0, so wastecolumnproblems has to run before
 * readwastecolumn if bad cells are to be reported. Both directions use the same row numbers, which
 * kLabels and kNumberRows must match. freewasteslot and claimedwaste work on the records alone and
 * manage the wastes handed to units.
 */
#include "core/wastegrid.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

namespace tarven {

namespace {

// The index is the grid row. The blanks after "drop (cm)" go to the grid as they are and are
// trimmed only for messages.
constexpr std::array<std::string_view, wasteGridFieldRows + 1> kLabels{
    "All compound concentrations in ppm",
    "name",
    "solids (ppm)",
    "oil (ppm)",
    "dis.sol(ppm)",
    "color",
    "temp (C)",
    "flow (l/s)",
    "code",
    "drop (cm)   ",
    "radius (cm)",
};

// A number cell read whole; nothing when it holds no number. The masks the
// grid is written with give a bare "." for 0 ("###.####"), which is 0.
std::optional<double> cellvalue(const platform::GridControl& grid, int r, int c) {
    const std::string text = grid.text(r, c);
    if (trimends(text, " \t") == ".") return 0.0;
    return numberfield(text);
}

// A cell's number in a single-precision field; 0 for a cell that holds none
// or a value the field cannot hold (wastecolumnproblems refuses both).
float cellnumber(const platform::GridControl& grid, int r, int c) {
    // The limit is tested before the cast because converting a double beyond the float range is
    // undefined in C++: 1e39 gives 0 here, while 1e38 is kept.
    const std::optional<double> v = cellvalue(grid, r, c);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > FLT_MAX) return 0;
    return static_cast<float>(*v);
}

// The number rows of a waste column and the waste fields they hold.
struct NumberRow {
    int row;
    const char* field;
};
// Rows 1, 5 and 8 hold text and are left out; the compound rows are checked in a loop of their
// own.
constexpr NumberRow kNumberRows[] = {{2, "solids"}, {3, "oil"},  {wasteGridDissolvedRow, "dissolved"}, {6, "temp"},
                                     {wasteGridFlowRow, "flow"}, {9, "drop"}, {10, "radius"}};

} // namespace

std::string_view wastegridlabel(int row) {
    return row >= 0 && row <= wasteGridFieldRows ? kLabels[static_cast<std::size_t>(row)] : std::string_view();
}

void refreshgrid(platform::GridControl& grid, std::span<const std::string> compoundnames) {
    // Shrinking to a single cell first drops the old contents; the one cell that remains, the
    // corner, is rewritten with the labels below.
    grid.setRows(1);
    grid.setCols(1);
    grid.setRows(wasteGridRows);
    grid.setCols(wasteGridCols);
    grid.setCurrentCell(0, grid.col());
    for (int w = 1; w < wasteGridCols; ++w) {
        grid.setColWidth(w, wasteGridColumnWidth);
        grid.setText(0, w, "waste " + numtext(w));
    }
    grid.setColWidth(0, wasteGridLabelWidth);
    for (int r = 0; r <= wasteGridFieldRows; ++r) grid.setText(r, 0, kLabels[static_cast<std::size_t>(r)]);
    for (int k = 1; k <= wasteGridCompounds; ++k)
        grid.setAlignment(wasteGridFieldRows + k, 0, platform::CellAlign::Left);
    // Names count from 0 and compounds from 1, so compoundnames[0] lands in row 11. A shorter list
    // leaves the remaining labels empty.
    for (std::size_t k = 1; k <= compoundnames.size() && k <= static_cast<std::size_t>(wasteGridCompounds); ++k)
        grid.setText(wasteGridFieldRows + static_cast<int>(k), 0, compoundnames[k - 1]);
}

std::vector<std::string> wastelistitems(const platform::GridControl& grid) {
    std::vector<std::string> items;
    items.reserve(lastWaste);
    for (int w = 1; w <= lastWaste; ++w) items.push_back(grid.text(0, w) + " " + grid.text(1, w));
    return items;
}

void writewastecolumn(const wasterec& r, platform::GridControl& grid, int k, const WasteColumnTexts& texts) {
    if (k < 1 || k > lastWaste) return;
    grid.setText(1, k, r.name.str());
    grid.setText(2, k, texts.number(r.solids));
    grid.setText(3, k, texts.number(r.oil));
    grid.setText(wasteGridDissolvedRow, k, texts.number(r.dissolved));
    grid.setText(5, k, r.color.str());
    grid.setText(6, k, texts.temperature(r.temp));
    grid.setText(7, k, texts.number(r.flow));
    grid.setText(8, k, r.code.str());
    grid.setText(9, k, texts.dropradius(r.drop));
    grid.setText(10, k, texts.dropradius(r.radius));
    for (int c = 1; c <= wasteGridCompounds; ++c)
        grid.setText(wasteGridFieldRows + c, k, texts.number(r.conc[static_cast<std::size_t>(c)]));
}

void showwaste(const Project& p, platform::GridControl& grid, int k) {
    if (k < 1 || k > lastWaste) return;
    // The lambdas capture nothing, which lets them convert to the plain function pointers of
    // WasteColumnTexts. Temperature alone skips blankzero, so 0 C stays a written number.
    constexpr auto blank = [](float v) { return blankzero(v); };
    constexpr auto number = [](float v) { return numtext(v); };
    writewastecolumn(p.wastes[static_cast<std::size_t>(k)], grid, k, WasteColumnTexts{blank, number, blank});
    grid.setCurrentCell(wasteGridFieldRows + wasteGridCompounds, k);
}

void showdissolved(const Project& p, platform::GridControl& grid, int k) {
    if (k < 1 || k > lastWaste) return;
    grid.setText(wasteGridDissolvedRow, k, blankzero(p.wastes[static_cast<std::size_t>(k)].dissolved));
}

std::vector<std::string> wastecolumnproblems(const platform::GridControl& grid, int w) {
    std::vector<std::string> out;
    if (w < 1 || w > lastWaste) return out;
    const std::string place = "waste " + std::to_string(w);
    // The first two tests return on failure, so a cell adds at most one text.
    const auto check = [&](int row, const std::string& field, const std::string& caption) {
        const std::optional<double> v = cellvalue(grid, row, w);
        if (!v) {
            out.push_back(place + ": field " + caption + " text \"" + shownfieldtext(grid.text(row, w)) +
                          "\" is not a number");
            return;
        }
        // A number single precision cannot hold is named as typed.
        if (const std::string why = fieldvalueproblem(*v); !why.empty()) {
            out.push_back(place + ": field " + caption + " text \"" + shownfieldtext(grid.text(row, w)) + "\" " + why);
            return;
        }
        double held = 0;
        if (const std::string why = singlefieldproblem(*v, wastefieldrange(field), held); !why.empty())
            out.push_back(place + ": field " + caption + " value " + typednumber(grid.text(row, w)) + " " + why);
    };
    for (const NumberRow& r : kNumberRows)
        check(r.row, r.field, std::string(trimright(kLabels[static_cast<std::size_t>(r.row)])));
    // A compound's row by the compound's name the grid shows beside it.
    for (int c = 1; c <= wasteGridCompounds; ++c) {
        const int row = wasteGridFieldRows + c;
        const std::string name = shownfieldtext(grid.text(row, 0));
        // A compound without a name is shown by position: the third one reads "compound row 3".
        check(row, "conc(" + std::to_string(c) + ")", name.empty() ? "compound row " + std::to_string(c) : name);
    }
    return out;
}

void readwastecolumn(Project& p, const platform::GridControl& grid, int w) {
    if (w < 1 || w > lastWaste) return;
    wasterec& r = p.wastes[static_cast<std::size_t>(w)];
    r.name = grid.text(1, w);
    // Field ranges are not applied here: 1e21 in the flow cell fits a float and is stored as
    // typed, although wastecolumnproblems reports it.
    r.solids = cellnumber(grid, 2, w);
    r.oil = cellnumber(grid, 3, w);
    r.dissolved = cellnumber(grid, wasteGridDissolvedRow, w);
    r.color = grid.text(5, w);
    r.temp = cellnumber(grid, 6, w);
    r.flow = cellnumber(grid, 7, w);
    r.code = grid.text(8, w);
    r.drop = cellnumber(grid, 9, w);
    r.radius = cellnumber(grid, 10, w);
    for (int c = 1; c <= wasteGridCompounds; ++c)
        r.conc[static_cast<std::size_t>(c)] = cellnumber(grid, wasteGridFieldRows + c, w);
}

void freewasteslot(Project& p, std::string_view code, int& slot, int number) {
    slot = 0;
    // Going down from 99, the first slot of either kind ends the search; slot stays 0 when none
    // fits.
    for (int w = lastClaimableWaste; w >= firstClaimableWaste; --w) {
        wasterec& r = p.wastes[static_cast<std::size_t>(w)];
        std::string name = r.name.str();
        // Works on a copy, so control characters count as blanks without changing the stored name.
        for (char& ch : name)
            if (static_cast<unsigned char>(ch) < 32) ch = ' ';
        if (trimright(name).empty()) {
            slot = w;
            r.code = code;
            // Unit 7 with code "abc" gives "abc007"; the digits sit at characters 4 to 6, where
            // the test below and claimedwaste look for them.
            r.name = std::string(code) + formatmask(number, "000");
            return;
        }
        const std::string& c = r.code.str();
        // compare takes the whole of code, so one longer than three characters never matches.
        if (leadingnumber(std::string_view(r.name.str()).substr(3, 3)) == number && c.compare(0, 3, code) == 0) {
            slot = w;
            return;
        }
    }
}

bool claimedwaste(const wasterec& w, int slot) {
    if (slot < firstClaimableWaste || slot > lastClaimableWaste) return false;
    const std::string_view name = w.name.trimmed();
    const std::string& code = w.code.str();
    // The size tests come first so that the comparison has three characters on both sides:
    // "abc007" passes with code "abc", "abc07" does not.
    if (name.size() != 6 || code.size() < 3 || code.compare(0, 3, name.substr(0, 3)) != 0) return false;
    return std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace tarven
