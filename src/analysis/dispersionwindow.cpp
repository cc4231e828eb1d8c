/*
 * Turns the texts of the window's boxes into other texts. A preset becomes a padded row that is
 * cut up again into twelve boxes; some of the boxes give the dispersion number; a toggle's caption
 * gives the next caption; and the boxes together with the result lines give a report. Nothing is
 * remembered between calls, so the boxes passed in are the whole state. Both report versions share
 * one label table and one heading line, and a change to either shows in both.
 */
#include "analysis/dispersionwindow.h"

#include "core/numtext.h"

#include <cstdio>

namespace tarven::analysis {

namespace {

// Each field is exactly 10 characters, because applypreset finds value k at position 10 * k. The
// resize pads a short text and would also cut a longer one, so a value cannot shift those after
// it.
std::string presetrow(std::initializer_list<double> values) {
    std::string row;
    for (double v : values) {
        std::string field = numtext(v);
        field.resize(10, ' ');
        row += field;
    }
    return row;
}

// Drops one leading blank and puts a zero before a bare point: " .068" becomes "0.068". For a
// negative number the zero goes in after the sign, "-.5" to "-0.5".
std::string plaindecimal(double v) {
    std::string t = numtext(v);
    if (!t.empty() && t.front() == ' ') t.erase(0, 1);
    if (t.starts_with(".")) t.insert(0, "0");
    else if (t.starts_with("-.")) t.insert(1, "0");
    return t;
}

// The labels of the specified values, 34 characters each, with their box
// (0 = Text1) and whether the printer version has them.
struct LabelLine {
    const char* label;
    int box;
    bool printed;
};
// The order here is the order of the report lines, not that of the boxes. Box 3, the number of
// runs, has no line.
constexpr LabelLine kLabels[] = {
    {"    width of unit (m)             ", 0, true},  {"    depth of unit (m)             ", 1, true},
    {"    mean residence time (hr)      ", 2, true},  {"    dispersion coefficient (m2/s) ", 4, true},
    {"    length of unit (m)            ", 5, true},  {"    inlet concentration (ppmw)    ", 8, true},
    {"    biomass concentration (g/L)   ", 6, true},  {"    fraction speciated biomass    ", 9, true},
    {"       biorate (l/g-s)            ", 7, false}, {"       biorate (mg/g-hr)          ", 10, true},
    {"    recycle ratio                 ", 11, false}, {"    clarifier holding time (hr)   ", 12, false},
};
constexpr int kLengthBox = 5;

// The box text is appended as it was typed, without being read as a number.
std::vector<std::string> labellines(const DispersionBoxes& boxes, bool lengthshown, bool printer) {
    std::vector<std::string> out;
    for (const LabelLine& l : kLabels) {
        if (l.box == kLengthBox && !lengthshown) continue;
        if (printer && !l.printed) continue;
        out.push_back(std::string(l.label) + boxes.text[static_cast<std::size_t>(l.box)]);
    }
    return out;
}

std::string headingline(const DispersionBoxes& boxes, const std::string& date) {
    return "  " + boxes.shape + "   " + date;
}

} // namespace

// Built on the first call and shared afterwards. The position in this list is the item number
// applypreset takes.
const std::array<DispersionPreset, dispersionPresetCount>& dispersionpresets() {
    static const std::array<DispersionPreset, dispersionPresetCount> presets = {{
        {"bio basin 40 m, 50 hr", presetrow({40, 8.4, 50, 100, 0.068, 100, 4, 40, 11, 0.1, 80, 0.358})},
        {"bio basin 50 m, 8.3 hr", presetrow({50, 7.62, 8.3, 100, 0.068, 100, 4, 5, 11, 0.2, 0, 0.358})},
        {"basin 73.15 m, 40 hr", presetrow({73.15, 2.26, 40, 100, 0.068, 87.3, 0, 0, 11, 0.2, 0, 0})},
        {"bio basin 64 m, 192 hr", presetrow({64, 4.26, 192, 100, 0.068, 149, 3, 5, 11, 0.2, 0, 0})},
        {"basin 17.6 m, 7.15 hr", presetrow({17.6, 4.6, 7.15, 1000, 0.212, 36, 0, 0, 11, 0.2, 0, 0})},
        {"basin 8 m, 6.1 hr", presetrow({8, 5, 6.1, 1000, 0.146, 80, 0, 0, 11, 0.2, 0, 0})},
        {"trench", presetrow({40, 5, 10, 1000, 0.068, 100, 0, 0, 11, 0.2, 0, 0})},
    }};
    return presets;
}

void applypreset(DispersionBoxes& boxes, int item) {
    if (item < 0 || item >= dispersionPresetCount) return;
    const std::string& row = dispersionpresets()[static_cast<std::size_t>(item)].row;
    for (std::size_t k = 0; k < 12; ++k) {
        // The size test gives an empty field where a row ends early; substr would throw for a
        // start beyond the end.
        const std::string field = row.size() > 10 * k ? row.substr(10 * k, 10) : std::string();
        boxes.text[k] = plaindecimal(leadingnumber(field));
    }
}

// In a tank the flow crosses the width, so the width stands for the length too; a trench uses its
// own length. A tank 40 m wide with 50 hr and D = 0.068 has u = 40 / 50 / 3600 = 0.000222 m/s, and
// D / u / 40 gives 7.65.
std::string dispno(const DispersionBoxes& boxes) {
    const bool trench = shapeFromCaption(boxes.shape) == ReactorShape::Trench;
    const double W = leadingnumber(boxes.text[0]);
    double T = leadingnumber(boxes.text[2]);
    const double D = leadingnumber(boxes.text[4]);
    double L = leadingnumber(boxes.text[5]);
    // Keeps the division below from dividing by zero. A negative time passes here, makes u
    // negative for a positive length and ends as "improper input".
    if (T == 0) T = 0.001;
    double u = 0;
    if (trench) {
        u = L / T / 3600;
    } else {
        u = W / T / 3600;
        L = W;
    }
    if (u > 0 && L > 0) return "D/uL = " + numtext(D / u / L);
    return "improper input";
}

std::string nextshape(const std::string& caption) {
    return caption == "trench model" ? "aerated tank model" : "trench model";
}

std::string nextexit(const std::string& caption) { return caption == "wide exit" ? "narrow exit" : "wide exit"; }

// A cycle of three, matched by the exact caption, capitals included.
std::string nextinlet(const std::string& caption) {
    if (caption == "Edge inlet") return "Center inlet";
    if (caption == "Center inlet") return "Distributed inlet";
    if (caption == "Distributed inlet") return "Edge inlet";
    return caption;
}

std::string nextcurvemode(const std::string& caption) {
    if (caption == "Full Curve") return "Mixing Time";
    if (caption == "Mixing Time") return "Mixing Time 5hr";
    if (caption == "Mixing Time 5hr") return "Full Curve";
    return caption;
}

// The count is cleared before the first line, and newpage takes it as it stands after the last
// one, so these two calls have to stay at the ends.
void dispersionreport(Report& report, const DispersionBoxes& boxes, bool lengthshown,
                      const std::vector<std::string>& results, const std::string& date) {
    report.reportcount = 0;
    report.printline(" DISPERSION ANALYSIS OF FLOW REACTORS");
    report.printline(headingline(boxes, date));
    report.printline("  ");
    report.pagetable() = "3";
    report.printline(" Specified values_______");
    for (const std::string& l : labellines(boxes, lengthshown, false)) report.printline(l);
    report.printline("    " + boxes.inlet);
    report.printline(" Calculated values_______");
    for (const std::string& l : results) report.printline("    " + l);
    report.newpage(report.reportcount);
}

// Returns the lines for the caller to print. Unlike the window version it starts with two blank
// lines, leaves out the inlet and skips the labels not marked as printed.
std::vector<std::string> dispersionprintlines(const DispersionBoxes& boxes, bool lengthshown,
                                              const std::vector<std::string>& results, const std::string& date) {
    std::vector<std::string> out = {" ", " ", " DISPERSION ANALYSIS OF FLOW REACTORS", headingline(boxes, date), "  ",
                                    " Specified values_______"};
    for (const std::string& l : labellines(boxes, lengthshown, true)) out.push_back(l);
    out.push_back(" Calculated values_______");
    for (const std::string& l : results) out.push_back("    " + l);
    return out;
}

} // namespace tarven::analysis
