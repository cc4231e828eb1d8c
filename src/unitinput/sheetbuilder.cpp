/*
 * Turns the fixed-column text lines of a sheet into a plan of control positions, label and value
 * texts and dialog size. plansheet drives the rest: it parses each line, fills blank or zero
 * values from the line's default, overlays the values that the store mode takes from the caller's
 * records, and only then places controls, because a placement copies its text. The extents that
 * the controls reach then give the button positions and the window size. The value matrix belongs
 * to the caller and is changed in place.
 */
#include "unitinput/sheetbuilder.h"

#include "core/fixedrec.h"
#include "unitinput/bubbleburst.h"

#include <algorithm>

namespace tarven::unitinput {

namespace {

// Removes one blank at most, so any further leading blanks stay.
std::string withoutLeadingBlank(std::string text) {
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// Field k (from 1) of the seven three-character fields.
std::int16_t field(std::string_view line, int k) {
    // Field 3 starts at offset 6 and covers offsets 6 to 8. A line of seven characters still gives
    // that field its one remaining character, and a field that starts past the end reads as 0.
    const std::size_t from = static_cast<std::size_t>(3 * (k - 1));
    if (from >= line.size()) return 0;
    return roundToInt16(leadingnumber(line.substr(from, 3)));
}

// The least column extent of a dialog: OK's left (columns x 105 - 3100) then
// lies at least 120 twips inside it.
constexpr int kButtonColumns = 31;

// Returns a reference, so an index outside the span must yield the static empty string and not a
// temporary. This lets the count exceed the lines supplied.
const std::string& lineAt(std::span<const std::string> lines, int i) {
    static const std::string empty;
    return i >= 0 && static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : empty;
}

} // namespace

std::string numbertext(double v) { return withoutLeadingBlank(numtext(v)); }
std::string numbertext(float v) { return withoutLeadingBlank(numtext(v)); }

// The reference points into the matrix, so a later set that grows it can leave the reference
// dangling. Use or copy the text first.
const std::string& SheetValues::get(int entry, int column) const {
    static const std::string empty;
    if (entry < 0 || column < 0 || static_cast<std::size_t>(entry) >= cells_.size()) return empty;
    const auto& row = cells_[static_cast<std::size_t>(entry)];
    return static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : empty;
}

// Grows only what is needed: set(3, 1, ...) on an empty matrix makes four entries, of which entry
// 3 alone has cells. Negative indexes are ignored. The text is taken by value, so one read from
// this matrix survives the resize.
void SheetValues::set(int entry, int column, std::string text) {
    if (entry < 0 || column < 0) return;
    if (static_cast<std::size_t>(entry) >= cells_.size()) cells_.resize(static_cast<std::size_t>(entry) + 1);
    auto& row = cells_[static_cast<std::size_t>(entry)];
    if (static_cast<std::size_t>(column) >= row.size()) row.resize(static_cast<std::size_t>(column) + 1);
    row[static_cast<std::size_t>(column)] = std::move(text);
}

// The fields are handed over by position, so their order in the line must match the member order
// of SheetLineFields.
SheetLineFields readsheetline(std::string_view line) {
    return SheetLineFields{field(line, 1), field(line, 2), field(line, 3), field(line, 4),
                           field(line, 5), field(line, 6), field(line, 7)};
}

// Searches backwards, so the last ";" separates caption and default, except that one ending the
// line is not considered. For "ab; 5" position becomes 4 and the result is " 5", blank included.
// When no ";" is found, position keeps the value passed in and the text is cut there.
std::string sheetlabel(std::string_view line, int& position) {
    if (line.size() < 2) return {};
    for (std::size_t i = line.size() - 1; i >= 1; --i) { // 1-based: the next-to-last down to the first
        if (line[i - 1] == ';') {
            position = static_cast<int>(i) + 1;
            break;
        }
    }
    const std::size_t from = static_cast<std::size_t>(std::max(position, 1) - 1);
    return from < line.size() ? std::string(line.substr(from)) : std::string();
}

// Needs the position that sheetlabel set for the same line. With position 31 the ";" is at offset
// 29, so the label is offsets 22 to 28.
std::string sheetlinelabel(std::string_view line, int position) {
    constexpr std::size_t first = 22; // column 23
    const std::size_t end = position >= 2 ? static_cast<std::size_t>(position - 2) : 0; // the ";" (0-based)
    if (end <= first || first >= line.size()) return {};
    return std::string(line.substr(first, std::min(end, line.size()) - first));
}

std::string padfield(double value, int width) {
    std::string text = numtext(value);
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return fixedText(text, static_cast<std::size_t>(std::max(width, 0)));
}

// A width of 0 on entry asks for a label; width then returns the text's length, at least 1. Any
// other width makes a text box and is left as it was.
Placement placecontrol(int row, int column, std::string_view text, int slot, int& width) {
    Placement p;
    p.slot = slot;
    p.left = column * columnTwips;
    p.text = std::string(text);
    if (width == 0) {
        p.kind = Placement::Kind::Label;
        p.top = row * rowTwips - 25;
        width = std::max<int>(1, static_cast<int>(text.size()));
        p.width = charTwips * width;
    } else {
        p.kind = Placement::Kind::TextBox;
        p.top = row * rowTwips - 50;
        p.width = charTwips * width;
    }
    return p;
}

PurposeRules PurposeRules::standard() {
    PurposeRules r;
    r.set(13, PurposeRule{10, 0, {}}); // general defaults
    r.set(20, PurposeRule{5, 0, {}});  // unit sheets
    r.set(30, PurposeRule{7, 0, {}});  // convergence settings
    r.set(41, PurposeRule{5, 0, {}});  // container loading
    r.set(bubbleburstPurpose, bubbleburstrule()); // the H2S burst calculator
    r.livestock_ = PurposeRule{6, 0, {}};
    return r;
}

// An exact entry wins over the range test, so a purpose above 50 with its own rule keeps it.
// Purpose 50 itself without an entry gets none_.
const PurposeRule& PurposeRules::find(int purpose) const {
    if (auto it = rules_.find(purpose); it != rules_.end()) return it->second;
    return purpose > 50 ? livestock_ : none_;
}

SheetPlan plansheet(std::span<const std::string> lines, int count, SheetValues& values, const SheetFill& fill,
                    int proppurpose, const PurposeRules& rules) {
    SheetPlan plan;
    plan.count = count;
    // Label texts by entry number, local to one build.
    std::map<int, std::string> labels;
    auto& layout = plan.sheetlayout;
    // The clamp keeps the index within 0 to layoutLines; every line beyond that shares the last
    // element.
    auto fields = [&](int i) -> SheetLineFields& { return layout[static_cast<std::size_t>(std::clamp(i, 0, layoutLines))]; };

    // 1. The fields, defaults and labels of every line.
    int position = 0;
    for (int i = 1; i <= count; ++i) {
        const std::string& line = lineAt(lines, i);
        SheetLineFields& f = fields(i);
        f = readsheetline(line);
        std::string def = sheetlabel(line, position);
        // A cell that reads as 0 takes the default, even if it holds a literal 0, while a cell
        // holding 7 keeps it. Step 2 runs later, so its values replace these defaults.
        if (leadingnumber(values.get(f.entry, f.valuecolumn)) == 0) values.set(f.entry, f.valuecolumn, def);
        if (f.labelcolumn > 0) labels[f.entry] = sheetlinelabel(line, position);
    }

    // 2. The values that the mode takes from the project; texts without the
    //    blanks that fill their fields, so that what is typed after them
    //    stays within the field.
    for (int i = 1; i <= count; ++i) {
        switch (fill.propmode) {
        case 0:
            if (fill.calcvalues) {
                const int b = fields(i).binding;
                if (b >= 0 && static_cast<std::size_t>(b) < fill.calcvalues->size()) {
                    // Works in both directions: 2.5 in the caller's vector is shown in the row,
                    // whereas 0 or a negative number is overwritten with the number the row
                    // already shows.
                    double& v = (*fill.calcvalues)[static_cast<std::size_t>(b)];
                    if (v > 0) values.set(i, 1, numbertext(v));
                    else v = leadingnumber(values.get(i, 1));
                }
            }
            break;
        case 9:
        case 11:
            if (i == 1 && fill.workunit) values.set(1, 1, std::string(fill.workunit->name.trimmed()));
            break;
        case 10:
            if (fill.sysdesc) {
                const systemrec& d = *fill.sysdesc;
                if (i == 1) values.set(1, 1, std::string(d.maintitle.trimmed()));
                if (i == 2) values.set(2, 1, std::string(d.author.trimmed()));
                if (i >= 3 && i <= 6)
                    values.set(i, 1, std::string(d.projectcomments[static_cast<std::size_t>(i - 2)].trimmed()));
            }
            break;
        case 12:
            if (fill.workunit) {
                const unitrec& u = *fill.workunit;
                if (i == 1) values.set(1, 1, std::string(u.name.trimmed()));
                if (i == 2) values.set(2, 1, numbertext(u.twastef));
                if (i == 3) values.set(3, 1, numbertext(u.rsv5));
                if (i == 4) values.set(4, 1, numbertext(u.rsv4));
            }
            break;
        default:
            break;
        }
    }
    if (fill.propmode == 14) {
        values.set(1, 1, fill.datafolder);
        values.set(2, 1, fill.workfolder);
    }

    // 5. The row controls, and the extents they reach.
    plan.columns = 20;
    plan.rows = 3;
    for (int i = 1; i <= count; ++i) {
        const SheetLineFields& f = fields(i);
        int labelWidth = 0;
        auto it = labels.find(f.entry);
        // Each line adds two placements, the label first and then the value, both with slot i. The
        // label's width does not count towards the sheet's columns.
        plan.placements.push_back(
            placecontrol(f.row, f.labelcolumn, it == labels.end() ? std::string_view() : it->second, i, labelWidth));
        // A copy, since placecontrol may change it and the stored layout must keep the line's own
        // width.
        int width = f.width;
        plan.placements.push_back(placecontrol(f.row, f.textcolumn, values.get(f.entry, f.valuecolumn), i, width));
        plan.columns = std::max(plan.columns, f.textcolumn + width);
        plan.rows = std::max<int>(plan.rows, f.row);
    }

    // 6. The help line two rows under the last line, and the purpose's room.
    if (proppurpose > 0) {
        const PurposeRule& rule = rules.find(proppurpose);
        int width = 0;
        plan.hasHelpLine = true;
        // Passing width 0 gives the label geometry for 40 characters; the kind is changed
        // afterwards.
        plan.helpline = placecontrol(fields(count).row + 2, 1, std::string(40, ' '), 1, width);
        plan.helpline.kind = Placement::Kind::HelpLine;
        plan.rows += rule.extraRows;
        plan.columns += rule.extraColumns;
    }

    // 7. Buttons and the dialog's size. OK stands 3100 twips left of the
    // dialog's right edge less its margin: a sheet narrower than that (one
    // with no rows, or only narrow ones) is widened so that OK lies inside.
    plan.columns = std::max(plan.columns, kButtonColumns);
    // Must follow the purpose's extra room, which moves the edges. At 105 twips a column, 31
    // columns put OK at 3255 - 3100 = 155, while 30 would leave only 50.
    plan.buttonTop = plan.rows * rowTwips + 400;
    plan.okLeft = plan.columns * columnTwips - 3100;
    plan.cancelLeft = plan.columns * columnTwips - 2000;
    plan.printLeft = plan.columns * columnTwips - 800;
    plan.width = plan.columns * columnTwips + 500;
    plan.height = plan.rows * rowTwips + 1300;
    return plan;
}

} // namespace tarven::unitinput
