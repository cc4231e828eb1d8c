#include "analysis/optimizer.h"

#include "core/columnline.h"
#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "estimation/groupmethods.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tarven::analysis {

const std::array<const char*, optimizeVariableCount> variableCaptions = {
    "Henry' law const",   "Biorate Kmax",      "Biorate K1, 1st order",  "Area of agitators",
    "Recycle fraction",   "Recycle L/s",       "HP aerator",             "biomass g/L",
    "fraction agitated",  "mass transfer",     "Temperature C",          "use updated biomass",
    "max rate biogrowth", "half concentration", "initial waste 1 dis sol", "fract lost to air",
    "Tem",                "Tem"};

namespace {

constexpr int unitTypeAboveCollection = 16; // the biological units have types above this
constexpr int diversionType = 47;
constexpr int passesHalving[] = {20, 40, 60};

std::string trimmedleft(const std::string& t) {
    const std::size_t p = t.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : t.substr(p);
}

bool blank(const std::string& t) { return t.find_first_not_of(" \t") == std::string::npos; }

std::string unitname(const unitrec& u) { return std::string(trimright(u.name.str())); }

// The share of a unit's surface that is agitated, of a unit that has an
// agitated surface: the aerators (vent) of a mix tank or an aerated basin
// times the area each agitates (cmarea) over the surface (rad x cmr); the
// turbulent share of the surface of a basin with submerged aerators (type
// 30). None for any other unit, whose fields hold other things.
std::optional<double> agitatedshare(const unitrec& unit) {
    switch (unit.type) {
    case 24: case 26: case 28: case 29: case 38: {
        const double area = static_cast<double>(unit.cmr) * unit.rad;
        if (!(area > 0)) return std::nullopt;
        return unit.vent * static_cast<double>(unit.cmarea) / area;
    }
    case 30: return static_cast<double>(unit.cmarea);
    default: return std::nullopt;
    }
}

// The fields of the settings record that hold variables 3 to 8.
constexpr const char* variableFieldNames[] = {"cmarea", "cmdrop", "rad", "vent", "sludge", "pH"};

std::string variablename(int k) {
    return std::string(variableCaptions[static_cast<std::size_t>(k)]) + " (variable " + std::to_string(k) + ")";
}

} // namespace

std::string variableproblem(int k, double v) {
    // The box shows the Henry's law constant as y/x; the compound keeps it
    // in atm-m3/mol, within the range of a Henry's law constant.
    if (k == 0) {
        if (std::string why = fieldvalueproblem(v, FieldRange::NotNegative); !why.empty()) return why;
        return henryratioproblem(v);
    }
    // The biorates go into the compound records: the compound's own range
    // for each, as every other entry of them takes it.
    if (k == 1 || k == 2) return fieldvalueproblem(v, compoundfieldrange(k == 1 ? "kmax" : "k1"));
    // The area of agitators, the share agitated, the half-saturation
    // concentration and the dissolved solids are not negative.
    const bool notnegative = k == 3 || k == 8 || k == 13 || k == 14;
    // The active share of the biomass created (11) is a fraction.
    const bool fraction = k == 11;
    const FieldRange range = fraction ? FieldRange::Fraction : notnegative ? FieldRange::NotNegative : FieldRange::Any;
    if (std::string why = fieldvalueproblem(v, range); !why.empty()) return why;
    if (k == 8 && v > 1) return "is above 1 (a fraction 0 to 1)";
    // The models take the temperature as C + 273.16.
    if (k == 10 && !(v > -absoluteZeroC)) return "is at or below absolute zero (-273.16 C)";
    if (k == 14) return wastetargetproblem(v);
    return {};
}

std::string wastetargetproblem(double v) {
    // As a load checks the dissolved solids of a waste.
    return fieldvalueproblem(v, wastefieldrange("dissolved"));
}

std::string passesproblem(double v) {
    if (std::string why = fieldvalueproblem(v, FieldRange::Count); !why.empty()) return why;
    if (v < 1) return "is not above 0";
    if (v > largestPassCount) return "is above " + trimmedleft(numtext(largestPassCount)) + " passes";
    return {};
}

void Optimizer::refuse(const std::string& text) {
    if (std::find(refused_.begin(), refused_.end(), text) == refused_.end()) refused_.push_back(text);
}

bool Optimizer::accepted(int k, double v, const char* use) {
    const std::string why = variableproblem(k, v);
    if (why.empty()) return true;
    refuse(refusedvaluetext("Optimization window", variablename(k), v, why) + "; it is not " + use);
    return false;
}

std::optional<double> Optimizer::boxnumber(int k, const char* use) {
    const std::string& text = form.text1[static_cast<std::size_t>(k)];
    // A box read whole: "12abc" is no number; a number beyond or below
    // what the variable's field holds ("1e39", "1e-400") is refused by its
    // range (accepted).
    if (const auto v = numberfield(text)) return v;
    refuse("Optimization window: " + variablename(k) + " text \"" + std::string(trimends(text)) +
           "\" is not a number; it is not " + use);
    return std::nullopt;
}

std::optional<int> Optimizer::passcount() {
    const std::string& text = form.text6;
    const std::string box = "number passes";
    const auto v = wholenumber(text);
    if (!v) {
        refuse("Optimization window: " + box + " text \"" + std::string(trimends(text)) +
               "\" is not a number; the search does not start");
        return std::nullopt;
    }
    if (const std::string why = passesproblem(*v); !why.empty()) {
        refuse(refusedvaluetext("Optimization window", box, *v, why) + "; the search does not start");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

bool Optimizer::fits(int u, const char* field, double v, int k) {
    const unitrec& unit = c_.project.units[static_cast<std::size_t>(u)];
    // The unit's own range for the field, as every entry of its values.
    std::string why = fieldvalueproblem(v, unitfieldrange(unit.type, field));
    if (why.empty() && std::string_view(field) == "cmarea") why = fieldvalueproblem(v, FieldRange::NotNegative);
    if (why.empty()) return true;
    refuse(refusedvaluetext("Optimization window, unit " + std::to_string(u) + " " + unitname(unit), field, v, why) +
           "; " + variablename(k) + " is not applied to it");
    return false;
}

void Optimizer::tellrefused() {
    if (refused_.empty() || replaced_) return;
    std::string text = "Values that are out of their range were not taken:";
    for (const std::string& line : refused_) text += "\n" + line;
    refused_.clear();
    c_.platform.messages.inform(text, "Optimization", platform::Icon::Exclamation);
}

OptimizeForm OptimizeForm::defaults() {
    OptimizeForm f;
    const char* values[optimizeVariableCount] = {"", "", "", "250", ".2", ".2", ".2", ".001", ".2",
                                                 ".2", "25", ".5", "", "", "", "", "", ""};
    for (int k = 0; k < optimizeVariableCount; ++k) f.text1[static_cast<std::size_t>(k)] = values[k];
    for (int i = 0; i < targetRowCount; ++i) {
        const auto r = static_cast<std::size_t>(i);
        f.text3[r] = i == 0 ? "5" : "0";
        f.text2[r] = targetCaption;
        f.text5[r] = OptimizeForm::recycleCaption;
        f.label5[r] = "Label5";
        f.label9[r] = "Label9";
    }
    return f;
}

Bytes packeditset(const EditSet& set) {
    Bytes out(mesrec::recordLength * mesrec::count);
    for (std::size_t n = 0; n < set.size(); ++n) {
        RecordWriter w(std::span<std::uint8_t>(out).subspan(n * mesrec::recordLength, mesrec::recordLength));
        w.i16(set[n].unit).single(set[n].value).single(set[n].second).byte(set[n].tick);
    }
    return out;
}

EditSet unpackeditset(std::span<const std::uint8_t> bytes) {
    EditSet set{};
    for (std::size_t n = 0; n < set.size(); ++n) {
        const std::size_t at = n * mesrec::recordLength;
        if (at + mesrec::recordLength > bytes.size()) break;
        RecordReader r(bytes.subspan(at, mesrec::recordLength));
        set[n].unit = r.i16();
        set[n].value = r.single();
        set[n].second = r.single();
        set[n].tick = r.byte();
    }
    return set;
}

int projectcompoundcount(const Project& project) {
    int n = 0;
    while (n < lastCompound && project.compounds[static_cast<std::size_t>(n + 1)].number != 0) ++n;
    return n;
}

namespace {

// The number a row's unit text or a waste row's number holds, read whole as
// a count; none for any other text.
std::optional<double> countread(std::string_view text) { return readbox({}, text, FieldRange::Count).value; }

// A waste row: its text begins with "W" (or holds one, which names no
// waste): the waste's number follows the first character.
bool wastetext(std::string_view t) { return t.find('W') != std::string_view::npos; }

// The waste a waste row's text names: 0 for "W" alone or a text after the
// "W" that is no count; -1 beyond what a code holds.
int wastenumber(std::string_view t) {
    t = trimends(t, " \t");
    if (t.empty() || t.front() != 'W') return 0;
    const std::string_view rest = t.substr(1);
    if (trimends(rest, " \t").empty()) return 0;
    const std::optional<double> v = countread(rest);
    return v ? storedcode(*v, -1) : 0;
}

// The caption of a row's box as the refusals name it.
std::string rowcaption(const char* box, int row) { return std::string(box) + " of row " + std::to_string(row); }

} // namespace

int rowtextunit(std::string_view text) {
    if (wastetext(text)) return 0;
    const std::optional<double> v = countread(text);
    const int u = v ? storedcode(*v, 0) : 0;
    return u >= 1 && u <= maxUnits ? u : 0;
}

double Optimizer::value(const std::string& text) {
    const std::string_view t = trimends(text, " \t");
    if (t == OptimizeForm::targetCaption || t == OptimizeForm::recycleCaption) return 0;
    if (!numbertextproblem(text).empty()) return 0;
    return numberfield(text).value_or(0);
}

std::vector<std::string> Optimizer::boxproblems(bool step, bool wastetargets) const {
    std::vector<std::string> out;
    auto check = [&](const std::string& caption, const std::string& text, const char* shown) {
        if (shown && trimends(text, " \t") == shown) return;
        if (BoxNumber b = readbox(caption, text); !b.value) out.push_back(b.refusal);
    };
    for (int i = 0; i < targetRowCount; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const std::string& unit = form.text3[r];
        const std::string caption = rowcaption("unit number", i);
        if (wastetext(unit)) {
            const std::string_view t = trimends(unit, " \t");
            const std::string_view rest = t.empty() ? t : trimends(t.substr(1), " \t");
            if (t.front() != 'W' || (!rest.empty() && !countread(rest)))
                out.push_back("\"" + caption + "\": text \"" + std::string(t) + "\" names no unit or waste");
        } else if (BoxNumber b = readbox(caption, unit, FieldRange::Count); !b.value) {
            out.push_back(b.refusal);
        }
        // The target of a waste row in the dissolved-organics mode is the
        // waste's dissolved solids: writewastetarget judges it as it writes it.
        if (wastetargets || !(wastetext(unit) && form.mode == RowMode::DissolvedOrganics))
            check(rowcaption("target", i), form.text2[r], OptimizeForm::targetCaption);
        check(rowcaption("recycle factor", i), form.text5[r], OptimizeForm::recycleCaption);
    }
    if (step) check("step fraction", form.text4, nullptr);
    return out;
}

bool Optimizer::boxesread(const char* what, bool step, bool wastetargets) {
    const std::vector<std::string> problems = boxproblems(step, wastetargets);
    for (const std::string& why : problems) refuse("Optimization window: " + why + "; " + what);
    return problems.empty();
}

bool Optimizer::rowsread(const char* what) {
    if (boxesread(what)) return true;
    tellrefused();
    return false;
}

int Optimizer::rowunit(int row) const {
    const std::string& t = form.text3[static_cast<std::size_t>(row)];
    return rowtextunit(t);
}

int Optimizer::rowwaste(int row) const {
    const std::string& t = form.text3[static_cast<std::size_t>(row)];
    if (!wastetext(t)) return -1;
    return wastenumber(t);
}

void Optimizer::findrecycle(int unit, int& recycleunit, float& fraction) const {
    recycleunit = 0;
    const Project& p = c_.project;
    for (int n = 1; n <= p.unitcount && n <= maxUnits; ++n) {
        const unitrec& d = p.units[static_cast<std::size_t>(n)];
        if (d.type == diversionType && d.startunit == unit) {
            recycleunit = n;
            fraction = d.rsv4;
            return;
        }
    }
}

Optimizer::VariableMask Optimizer::tickedmask() const {
    VariableMask m{};
    for (std::size_t k = 0; k < m.size(); ++k) m[k] = form.check1[k] && !blank(form.text1[k]);
    return m;
}

Optimizer::VariableMask Optimizer::filledmask() const {
    VariableMask m{};
    for (std::size_t k = 0; k < m.size(); ++k) m[k] = !blank(form.text1[k]);
    return m;
}

void Optimizer::applyrecycle(int row, int unit, const VariableMask& mask) {
    double f = value(form.text5[static_cast<std::size_t>(row)]);
    if (f < 0) return;
    if (f == 0) f = 1;
    int diversion = 0;
    float fraction = 0;
    findrecycle(unit, diversion, fraction);
    if (diversion == 0) return;
    unitrec& d = c_.project.units[static_cast<std::size_t>(diversion)];
    if (mask[4])
        if (const auto v = boxnumber(4); v && accepted(4, *v))
            if (const double fraction = f * *v; fits(diversion, "rsv4", fraction, 4))
                d.rsv4 = static_cast<float>(fraction);
    if (mask[5])
        if (const auto flow = boxnumber(5); flow && *flow > 0 && accepted(5, *flow))
            if (const double target = f * *flow; fits(diversion, "twastef", target, 5))
                d.twastef = static_cast<float>(target);
}

void Optimizer::setglobal(int k, const VariableMask& mask) {
    if (replaced_ || k < 3 || k > 15) return;
    // Variables 4 and 5 are applied together, each as its mask allows.
    if (k == 4 || k == 5) {
        if (!mask[4] && !mask[5]) return;
    } else if (!mask[static_cast<std::size_t>(k)]) {
        return;
    }
    Project& p = c_.project;
    auto general = p.generalSettings();
    const auto kk = static_cast<std::size_t>(k);
    auto qualifies = [&](int row) {
        const int u = rowunit(row);
        return u > 0 && p.units[static_cast<std::size_t>(u)].type > unitTypeAboveCollection;
    };
    bool any = false;
    for (int row = 0; row < targetRowCount && !any; ++row) any = qualifies(row);
    if (!any) return;
    // The value, where the variable uses it, within its range; the recycle
    // values are checked as they are applied.
    const bool uses = (k != 3 && k != 8 && k != 9 && k != 11) || form.check1[kk];
    double v = 0;
    if (uses && k != 4 && k != 5) {
        const auto typed = boxnumber(k);
        if (!typed) return;
        v = *typed;
    }
    if (k == 8 && uses && v > 1) {
        v = 1;
        form.text1[8] = "1.00";
    }
    if (uses && k != 4 && k != 5 && !accepted(k, v)) return;
    for (int row = 0; row < targetRowCount; ++row) {
        if (!qualifies(row)) continue;
        const int u = rowunit(row);
        unitrec& unit = p.units[static_cast<std::size_t>(u)];
        switch (k) {
        case 3:
            if (!form.check1[3] || !fits(u, "cmarea", v, 3)) break;
            unit.cmarea = static_cast<float>(v);
            general.aeratedBasinOption() = 0;
            break;
        case 4:
        case 5: applyrecycle(row, u, mask); break;
        case 6:
            if (!fits(u, "uvent", v, 6)) break;
            unit.uvent = static_cast<float>(v);
            general.aeratedBasinOption() = 0;
            break;
        case 7:
            if (fits(u, "rsv2", v, 7)) unit.rsv2 = static_cast<float>(v);
            break;
        case 8: {
            if (!form.check1[8]) break;
            general.aeratedBasinOption() = 0;
            // The area agitated: a share of the basin's surface.
            const double area = static_cast<double>(unit.rad) * unit.cmr * v;
            if (fits(u, "cmarea", area, 8)) unit.cmarea = static_cast<float>(area);
            break;
        }
        case 9:
            if (form.check1[9]) {
                if (!fits(u, "rsv4", v, 9)) break;
                unit.rsv4 = static_cast<float>(v);
                general.aeratedBasinOption() = 1;
            } else {
                general.aeratedBasinOption() = 0;
            }
            break;
        case 10:
            if (fits(u, "leng", v, 10)) unit.leng = static_cast<float>(v);
            break;
        case 11:
            if (form.check1[11]) {
                c_.calc.parmlist[25] = v;
                general.unitInletOption() = 1;
            } else {
                general.unitInletOption() = 0;
            }
            break;
        case 12:
            if (fits(u, "rsv6", v, 12)) unit.rsv6 = static_cast<float>(v);
            break;
        case 13: general.biomassValue() = static_cast<float>(v); break;
        case 14:
            p.wastes[1].dissolved = static_cast<float>(v);
            dissolvedwritten(1);
            break;
        case 15:
            c_.calc.parmlist[28] = v;
            if (v > 0) c_.calc.parmlist[27] = 1;
            break;
        default: break;
        }
    }
}

void Optimizer::updated(int k, const VariableMask& mask) {
    if (replaced_) return;
    if (k > 2) {
        setglobal(k, mask);
        return;
    }
    if (k < 0 || !mask[static_cast<std::size_t>(k)]) return;
    const auto typed = boxnumber(k);
    if (!typed || !accepted(k, *typed)) return;
    const double v = *typed;
    Calc& c = c_.calc;
    compoundrec* project = c.compoundindex >= 1 && c.compoundindex <= lastCompound
                               ? &c_.project.compounds[static_cast<std::size_t>(c.compoundindex)]
                               : nullptr;
    for (compoundrec* r : {&c.curcompound, project}) {
        if (!r) continue;
        if (k == 0) r->hl = static_cast<float>(v / henryFactor);
        if (k == 1) r->kmax = static_cast<float>(v);
        if (k == 2) r->k1 = static_cast<float>(v);
    }
}

void Optimizer::labelclick(int k) {
    if (replaced_) return;
    const VariableMask mask = filledmask();
    if (k >= 3 && !boxesread("it is not applied")) {
        tellrefused();
        return;
    }
    if (k >= 3) {
        setglobal(k, mask);
        tellrefused();
        return;
    }
    if (k < 0 || !mask[static_cast<std::size_t>(k)]) return;
    const auto typed = boxnumber(k);
    if (!typed || !accepted(k, *typed)) {
        tellrefused();
        return;
    }
    const double v = *typed;
    compoundrec& r = c_.calc.curcompound;
    if (k == 0) r.hl = static_cast<float>(v / henryFactor);
    if (k == 1) r.kmax = static_cast<float>(v);
    if (k == 2) r.k1 = static_cast<float>(v);
}

void Optimizer::applyset() {
    if (replaced_) return;
    const VariableMask mask = tickedmask();
    // The rows name the units the values go to: a row box that holds no
    // number applies nothing.
    if (!boxesread("nothing is applied")) {
        tellrefused();
        return;
    }
    for (int k = 0; k < searchedVariables; ++k) updated(k, mask);
    tellrefused();
}

// ---------------------------------------------------------------------------
// Rows and the objective

void Optimizer::concentrationrow(int row) {
    const auto r = static_cast<std::size_t>(row);
    const int u = rowunit(row);
    static const resultrec blankresult{};
    static const unitrec blankunit{};
    const resultrec& res = u > 0 ? c_.calc.unitresults[static_cast<std::size_t>(u)] : blankresult;
    const unitrec& unit = u > 0 ? c_.project.units[static_cast<std::size_t>(u)] : blankunit;
    const double w = unit.wflow;
    std::string s;
    if (w > 0) {
        predictedconc[r] = 1000.0 * res.cout / w;
        s = fmtnum(predictedconc[r]) + "(ppmw); ";
    } else {
        s = "not run";
    }
    form.label5[r] = unitname(unit) + "  " + s;
    // frem: what leaves the unit in its water over what entered it: what
    // the gas from upstream or from vent links brings counts with what the
    // water brings (an equalization tank takes up the compound of a vent
    // link's air). Above 1 the water took compound up from gas that is no
    // such load (a drop structure's fall from the line air): the row says so.
    const double entered = static_cast<double>(res.cin) + std::max(0.0, static_cast<double>(res.vup));
    const double remaining = entered > 0 ? res.cout / entered : 0.0;
    form.label9[r] = " f bio=" + maskfigure(static_cast<double>(res.fbio), "0.000") + " frem:" + fmtnum(remaining);
    if (remaining > 1) form.label9[r] += " (took up from gas)";
    // The share agitated only of a unit that has an agitated surface.
    if (const std::optional<double> agitated = agitatedshare(unit))
        form.label9[r] += "; fr agit= " + maskfigure(*agitated, "0.000");
    const double cin = res.uwflow > 0 ? 1000.0 * res.cin / res.uwflow : 0.0;
    const double demand = optgroupsums(c_.tables, c_.project, c_.calc.compoundindex);
    const double yield = c_.project.generalSettings().record().openi / 1000.0;
    const double generated = cin * yield * demand * res.fbio;
    form.label9[r] += " bio gen ppmw =" + fmtnum(generated);
    biomassgenerated += generated;
    if (u > 0) sumbiodegraded += static_cast<double>(res.fbio) * res.cin;
}

void Optimizer::organicsrow(int row, bool complete) {
    const auto r = static_cast<std::size_t>(row);
    const int n = rowwaste(row);
    Project& p = c_.project;
    if (n < 0) {
        const double v = value(form.text3[r]);
        const int u = storedcode(v, -1);
        if (u == 0) return;
        if (u < 1 || u > maxUnits) {
            form.label5[r] = "not run";
            return;
        }
        const unitrec& unit = p.units[static_cast<std::size_t>(u)];
        if (!(unit.wflow > 0)) return;
        form.label5[r] = unitname(unit) + "  biomass(g/l)" + numtext(unit.sludge / unit.wflow);
        form.label9[r] = "biomass prediction";
        return;
    }
    // A waste row is applied once its text is complete, and never to the
    // blank waste 0 or past the wastes.
    if (!complete) return;
    if (n < 1 || n > lastWaste) {
        form.label5[r] = "not run";
        return;
    }
    const wasterec& waste = p.wastes[static_cast<std::size_t>(n)];
    std::string said;
    if (writewastetarget(row, n, said)) {
        double total = 0.1;
        for (std::size_t k = 1; k <= 100; ++k) total += waste.conc[k];
        form.label9[r] = "food target " + fmtnum(value(form.text2[r]) / total) + "; " + said;
    } else {
        form.label9[r] = said;
    }
    const double demand = optgroupsums2(c_.tables, p, n);
    const double yield = p.generalSettings().record().openi / 1000.0;
    form.label5[r] = "COD " + maskfigure(demand, "###0.00") + "; Biomass " + maskfigure(yield * demand, "###0.00");
}

void Optimizer::refreshrow(int row, bool complete) {
    if (replaced_ || row < 0 || row >= targetRowCount) return;
    if (form.mode == RowMode::Concentration) concentrationrow(row);
    else if (form.mode == RowMode::DissolvedOrganics) organicsrow(row, complete);
}

void Optimizer::targetchange(int row, bool complete) {
    if (replaced_) return;
    if (form.mode != RowMode::DissolvedOrganics || row < 0 || row >= targetRowCount) return;
    const int n = rowwaste(row);
    if (n < 1 || n > lastWaste) return;
    if (!complete) {
        form.label9[static_cast<std::size_t>(row)] = "food target";
        return;
    }
    std::string said;
    const bool written = writewastetarget(row, n, said);
    form.label9[static_cast<std::size_t>(row)] = written ? "food target; " + said : said;
}

bool Optimizer::writewastetarget(int row, int n, std::string& said) {
    const auto r = static_cast<std::size_t>(row);
    float& dissolved = c_.project.wastes[static_cast<std::size_t>(n)].dissolved;
    const std::string where = "waste " + std::to_string(n) + " dis.sol(ppm) = ";
    const std::string& text = form.text2[r];
    const auto typed = numberfield(text);
    const double target = typed.value_or(0);
    const std::string why = typed ? wastetargetproblem(target) : std::string("is not a number");
    // A box that still shows its caption, or nothing, holds no typed target:
    // the row says so, not the caption.
    const bool untyped = !typed && (trimends(text).empty() || text == OptimizeForm::targetCaption);
    if (!why.empty()) {
        // Told once per text: the row is refreshed again by the Evaluate
        // that follows the typing.
        if (refusedtargets_[r] != text) {
            const std::string place = "Optimization window, row " + std::to_string(row) + " \"" +
                                      std::string(trimright(form.text3[r])) + "\"";
            const std::string field = "target (dissolved solids of waste " + std::to_string(n) + ")";
            refuse((typed     ? refusedvaluetext(place, field, target, why)
                    : untyped ? place + ": no " + field + " is typed in the row"
                              : place + ": field " + field + " text \"" + std::string(trimends(text)) + "\" " + why) +
                   "; it is not written, the waste keeps" + numtext(dissolved));
            refusedtargets_[r] = text;
        }
        said = (untyped ? "no target typed; " : "target refused; ") + where + trimmedleft(numtext(dissolved));
        return false;
    }
    refusedtargets_[r].clear();
    dissolved = static_cast<float>(target);
    said = where + trimmedleft(numtext(dissolved));
    dissolvedwritten(n);
    return true;
}

void Optimizer::dissolvedwritten(int n) {
    if (c_.wastewritten) c_.wastewritten(n);
}

double Optimizer::findobjective1() const {
    double objective = 0;
    for (int i = 0; i <= 10; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const double t = value(form.text2[r]);
        if (!(t > 0) || rowunit(i) == 0) continue;
        if (form.ratio) {
            double q = predictedconc[r] / t;
            if (q < 1 && q != 0) q = 1 / q;
            objective += (q - 1) * (q - 1);
        } else {
            objective += (t - predictedconc[r]) * (t - predictedconc[r]);
        }
    }
    return objective;
}

void Optimizer::showconcs(double objective) {
    for (int i = 0; i <= 10; ++i) {
        const int u = rowunit(i);
        if (u <= 0) continue;
        const unitrec& unit = c_.project.units[static_cast<std::size_t>(u)];
        const resultrec& res = c_.calc.unitresults[static_cast<std::size_t>(u)];
        form.label5[static_cast<std::size_t>(i)] =
            unit.wflow > 0 ? unitname(unit) + "  " + fmtnum(1000.0 * res.cout / unit.wflow) + "(ppmw); "
                           : unitname(unit) + "  not run";
    }
    form.label10 = fmtnum(objective);
}

// ---------------------------------------------------------------------------
// Evaluate and the search

namespace {

// Marks a run for as long as it lives. When it ends, a stop asked for
// during it has done its work: the stop requests are cleared, so that the
// next calculation, the main window's "Update" among them, computes.
struct RunFlag {
    RunFlag(bool& f, Calc& c) : f_(f), c_(c) { f_ = true; }
    ~RunFlag() {
        f_ = false;
        c_.stopoptimize = 0;
        c_.stopflag = 0;
    }
    bool& f_;
    Calc& c_;
};

} // namespace

bool Optimizer::networkrefused(const char* what) {
    if (replaced_) return true;
    if (networkproblem(c_.project).empty()) return false;
    c_.calculate();
    form.label7 = std::string(what) + ": the network cannot be calculated (see the message)";
    if (c_.changed) c_.changed();
    return true;
}

void Optimizer::evaluate() {
    if (running_ || replaced_) return;
    RunFlag run(running_, c_.calc);
    if (c_.changed) c_.changed();
    if (!boxesread("nothing is evaluated")) {
        form.label7 = "not evaluated: a box holds no number";
        if (c_.changed) c_.changed();
        tellrefused();
        return;
    }
    applyset();
    if (networkrefused("not evaluated")) return;
    c_.calculate();
    c_.platform.events.giveTurn();
    if (replaced_) return;
    sumbiodegraded = 0;
    biomassgenerated = 0;
    for (int i = 0; i < targetRowCount; ++i) refreshrow(i);
    showconcs(findobjective1());
    form.label7 = "sumbiodegraded " + fmtnum(sumbiodegraded) + ";  total biomass generated from compound " +
                  fmtnum(biomassgenerated);
    // Stopped while it calculated: the results are not those of the values.
    if (c_.calc.stopflag == 1) {
        c_.project.needupdate = 1;
        form.label7 = "stopped; the results are not those of the values (Evaluate or Update recalculates)";
    }
    tellrefused();
    // The next Evaluate tells a target that is still refused again.
    for (std::string& t : refusedtargets_) t.clear();
}

void Optimizer::evaluationstep() {
    if (replaced_) return;
    c_.calculate();
    for (int i = 0; i <= 9; ++i) refreshrow(i);
    if (c_.changed) c_.changed();
    c_.platform.events.giveTurn();
    showconcs(findobjective1());
}

void Optimizer::optimize() {
    if (running_ || replaced_) return;
    RunFlag run(running_, c_.calc);
    // The whole search is one action: a message of its many calculations is
    // given once in it.
    const UserAction action(c_.calc);
    Calc& calc = c_.calc;
    calc.stopoptimize = 0;
    calc.stopflag = 0;
    const VariableMask mask = tickedmask();
    std::array<int, searchedVariables> direction;
    direction.fill(1);
    form.trying = -1;
    const bool read = boxesread("the search does not start", true);
    const std::optional<int> passes = passcount();
    if (!read || !passes) {
        form.label7 = "not started: a value is refused";
        if (c_.changed) c_.changed();
        tellrefused();
        return;
    }
    if (networkrefused("not started")) return;

    // The search starts from the values the boxes show, applied as Evaluate
    // applies them, so that every objective it reports belongs to the
    // values shown. A ticked value that is refused (out of its range, or out
    // of a target unit's) would leave the project on another value than its
    // box: the search does not start.
    const std::size_t refusedbefore = refused_.size();
    for (int k = 0; k < searchedVariables; ++k) updated(k, mask);
    if (refused_.size() > refusedbefore) {
        form.label7 = "not started: a value is refused";
        if (c_.changed) c_.changed();
        tellrefused();
        return;
    }

    evaluationstep();
    double previous = findobjective1();
    std::array<std::string, searchedVariables> best;
    std::copy_n(form.text1.begin(), searchedVariables, best.begin());
    double bestobjective = previous;

    double step = value(form.text4);
    bool stopped = false;
    std::string lastpass;
    int pass = 1;
    for (; pass <= *passes && !stopped; ++pass) {
        if (calc.stopoptimize == 1 || replaced_) {
            stopped = true;
            break;
        }
        for (int h : passesHalving)
            if (pass == h) step /= 2;
        for (int k = 0; k < searchedVariables && !stopped; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            if (!mask[kk]) continue;
            form.trying = k;
            for (int t = 0; t < 11; ++t) {
                if (c_.changed) c_.changed();
                c_.platform.events.giveTurn();
                if (calc.stopoptimize == 1 || replaced_) {
                    stopped = true;
                    break;
                }
                const double x = value(form.text1[kk]);
                const double r = c_.platform.random.uniform();
                const double next = x + r * direction[kk] * step * x;
                // A step out of the variable's range is not taken: the
                // search turns back (a fraction agitated above 1 is taken as 1).
                if (!variableproblem(k, k == 8 ? std::min(next, 1.0) : next).empty()) {
                    direction[kk] = -direction[kk];
                    continue;
                }
                const std::string was = form.text1[kk];
                form.text1[kk] = fmtnum(next);
                // A step that a target unit's own range refuses is not taken
                // either: the value before it goes back into the box and the
                // project, and the search turns back.
                const std::size_t refusedbefore = refused_.size();
                updated(k, mask);
                if (refused_.size() > refusedbefore) {
                    refused_.resize(refusedbefore);
                    form.text1[kk] = was;
                    updated(k, mask);
                    direction[kk] = -direction[kk];
                    continue;
                }
                evaluationstep();
                const double objective = findobjective1();
                if (!(objective < previous)) direction[kk] = -direction[kk];
                previous = objective;
                if (objective < bestobjective) {
                    bestobjective = objective;
                    std::copy_n(form.text1.begin(), searchedVariables, best.begin());
                }
            }
            form.trying = -1;
        }
        if (stopped) break;
        form.label7 = numtext(previous) + "  " + numtext(static_cast<double>(pass)) +
                      (lastpass.empty() ? std::string() : "  " + lastpass);
        lastpass = numtext(previous);
    }
    form.trying = -1;
    // The project the search worked on is gone: nothing goes to the one
    // that took its place.
    if (replaced_) return;

    // The best values seen go back into the boxes and the project.
    std::copy(best.begin(), best.end(), form.text1.begin());
    for (int k = 0; k < searchedVariables; ++k) updated(k, mask);
    calc.stopoptimize = 0;
    calc.stopflag = 0;
    if (!stopped) evaluationstep();
    // The results of the last try stay until the next calculation.
    if (stopped) c_.project.needupdate = 1;
    form.label7 = std::string(stopped ? "stopped" : "finished") + "; best objective " + fmtnum(bestobjective) +
                  (stopped ? "; its values are applied (Evaluate or Update recalculates)" : "; its values are applied");
    if (c_.changed) c_.changed();
    tellrefused();
}

void Optimizer::stop() {
    // Only a run of this window is stopped; the requests end with it.
    if (!running_) return;
    c_.calc.stopoptimize = 1;
    c_.calc.stopflag = 1;
}

void Optimizer::projectreplaced() {
    stop();
    replaced_ = true;
    refused_.clear();
}

// ---------------------------------------------------------------------------
// The settings record

void Optimizer::updatecompound() {
    if (replaced_) return;
    OptimizeSettings<unitrec> s(c_.project.optimizerec());
    s.name() = std::string(optimizeName);
    s.type() = optimizeTypeCode;
    s.compoundIndex() = c_.calc.compoundindex;
    s.henry() = c_.calc.curcompound.hl;
    s.kmax() = c_.calc.curcompound.kmax;
    s.k1() = c_.calc.curcompound.k1;
}

void Optimizer::updateunits() {
    if (replaced_) return;
    OptimizeSettings<unitrec> s(c_.project.optimizerec());
    // Every box is read before anything is stored: a box that holds no
    // number, or a variable out of its range, stores nothing.
    const std::size_t refusedbefore = refused_.size();
    boxesread("nothing is stored", false, true);
    std::array<double, 6> variables{};
    for (int k = 3; k <= 8; ++k)
        if (const auto v = boxnumber(k, "stored"); v && accepted(k, *v, "stored"))
            variables[static_cast<std::size_t>(k - 3)] = *v;
    if (refused_.size() > refusedbefore) {
        tellrefused();
        return;
    }
    s.name() = std::string(optimizeName);
    s.type() = optimizeTypeCode;
    for (int k = 3; k <= 8; ++k) s.variable(k) = static_cast<float>(variables[static_cast<std::size_t>(k - 3)]);
    for (int i = 0; i < targetRowCount; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // A waste row keeps no unit.
        s.rowUnit(i) = roundToInt16(wastetext(form.text3[r]) ? 0 : value(form.text3[r]));
        s.rowTarget(i) = static_cast<float>(value(form.text2[r]));
    }
    // Slots not filled again are emptied, so that no old row comes back.
    for (int slot = 0; slot < 3; ++slot) {
        s.recycleFactor(slot) = 0;
        s.recycleRow(slot) = 0;
    }
    int slot = 0;
    for (int i = 0; i < targetRowCount && slot < 3; ++i) {
        const double f = value(form.text5[static_cast<std::size_t>(i)]);
        if (!(f > 0)) continue;
        s.recycleFactor(slot) = static_cast<float>(f);
        s.recycleRow(slot) = static_cast<std::int16_t>(i + 1);
        ++slot;
    }
    tellrefused();
}

void Optimizer::erase() {
    if (!replaced_) c_.project.optimizerec().name = std::string();
}

void Optimizer::restore() {
    Project& p = c_.project;
    Calc& c = c_.calc;
    if (p.hasOptimizeRecord()) {
        OptimizeSettings<const unitrec> s(p.optimizerec());
        const int idx = s.compoundIndex();
        // The stored compound becomes the compound for evaluation, so that
        // its values are never written into another compound's record.
        if (idx >= 1 && idx <= projectcompoundcount(p)) {
            c.compoundindex = static_cast<std::int16_t>(idx);
            c.mixture.mixcompoundindex[1] = static_cast<std::int16_t>(idx);
            c.curcompound = p.compounds[static_cast<std::size_t>(idx)];
            if (s.henry() > 0 && s.kmax() > 0) {
                // Each within the compound's own range for it; the
                // compound's value stays in place of one out of it.
                const struct {
                    const char* field;
                    float stored;
                    float compoundrec::*value;
                } kept[] = {{"hl", s.henry(), &compoundrec::hl},
                            {"kmax", s.kmax(), &compoundrec::kmax},
                            {"k1", s.k1(), &compoundrec::k1}};
                for (const auto& v : kept) {
                    if (const std::string why = fieldvalueproblem(v.stored, compoundfieldrange(v.field)); why.empty())
                        c.curcompound.*v.value = v.stored;
                    else
                        refuse(refusedvaluetext("Optimization settings of the project (unit record 401)", v.field,
                                                v.stored, why) +
                               "; the compound keeps its own value");
                }
            }
            if (c_.compoundchosen) c_.compoundchosen();
        }
        for (int i = 0; i < targetRowCount; ++i) {
            const auto r = static_cast<std::size_t>(i);
            form.text3[r] = numtext(s.rowUnit(i));
            form.text2[r] = numtext(s.rowTarget(i));
        }
        // A stored variable out of its range leaves its box as it was.
        for (int k = 3; k <= 8; ++k) {
            std::string& box = form.text1[static_cast<std::size_t>(k)];
            const double v = s.variable(k);
            if (const std::string why = variableproblem(k, v); why.empty())
                box = numtext(s.variable(k));
            else
                refuse(refusedvaluetext("Optimization settings of the project (unit record 401)",
                                        std::string(variableFieldNames[k - 3]) + ", " + variablename(k), v, why) +
                       "; the box keeps \"" + box + "\"");
        }
        for (std::string& t : form.text5) t = "0";
        for (int slot = 0; slot < 3; ++slot) {
            const int n = s.recycleRow(slot);
            if (n >= 1 && n <= targetRowCount) form.text5[static_cast<std::size_t>(n - 1)] = numtext(s.recycleFactor(slot));
        }
    } else if (c.compoundindex >= 1 && c.compoundindex <= lastCompound) {
        c.curcompound = p.compounds[static_cast<std::size_t>(c.compoundindex)];
    }
    form.label1 = c.curcompound.name;
    form.text1[0] = trimmedleft(numtext(static_cast<float>(c.curcompound.hl * henryFactor)));
    form.text1[1] = trimmedleft(numtext(c.curcompound.kmax));
    form.text1[2] = trimmedleft(numtext(c.curcompound.k1));
    const int u = rowunit(0);
    if (u > 0 && p.units[static_cast<std::size_t>(u)].type > unitTypeAboveCollection) {
        form.text1[3] = numtext(p.units[static_cast<std::size_t>(u)].cmarea);
        int diversion = 0;
        float fraction = 0;
        findrecycle(u, diversion, fraction);
        if (diversion > 0) form.text1[4] = numtext(fraction);
    }
    for (int i = 0; i < targetRowCount; ++i) refreshrow(i);
    tellrefused();
}

// ---------------------------------------------------------------------------
// Edit sets

EditSet Optimizer::editset() const {
    EditSet set{};
    for (int i = 0; i < targetRowCount; ++i) {
        const auto r = static_cast<std::size_t>(i);
        set[r].unit = roundToInt16(wastetext(form.text3[r]) ? 0 : value(form.text3[r]));
        set[r].value = static_cast<float>(value(form.text2[r]));
        set[r].second = static_cast<float>(value(form.text5[r]));
    }
    for (int k = 0; k <= 15; ++k) {
        mesrec& m = set[static_cast<std::size_t>(14 + k)];
        m.value = static_cast<float>(value(form.text1[static_cast<std::size_t>(k)]));
        m.tick = form.check1[static_cast<std::size_t>(k)] ? 1 : 0;
    }
    set[14].second = form.ratio ? -1.0f : 0.0f;
    return set;
}

std::string setvalueproblem(double v, bool variable) {
    if (std::string why = fieldvalueproblem(v); !why.empty()) return why;
    // The end as the set holds it in single precision is the end: 1e30 is
    // held as 1.00000002e30 and loads again.
    const double held = static_cast<float>(v);
    const double end = static_cast<float>(largestSetValue);
    if (std::fabs(held) > end) return "is beyond 1e+30";
    if (variable && held <= -end) return "is -1e+30 or below, which its box shows as \"error\"";
    return {};
}

std::vector<std::string> editsetproblems(const EditSet& set) {
    std::vector<std::string> out;
    auto record = [](std::size_t n, const std::string& what) {
        return "record " + std::to_string(n + 1) + ", " + what + ": ";
    };
    auto value = [&](std::size_t n, const std::string& what, float v, bool variable) {
        if (const std::string why = setvalueproblem(v, variable); !why.empty())
            out.push_back(record(n, what) + "value " + refusednumber(v) + " " + why);
    };
    for (int i = 0; i < targetRowCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (set[n].unit < 0)
            out.push_back(record(n, rowcaption("unit number", i)) + "value " + std::to_string(set[n].unit) +
                          " is negative");
        value(n, rowcaption("target", i), set[n].value, false);
        value(n, rowcaption("recycle factor", i), set[n].second, false);
    }
    for (int k = 0; k <= 15; ++k) {
        const auto n = static_cast<std::size_t>(14 + k);
        value(n, variablename(k), set[n].value, true);
        if (set[n].tick > 1)
            out.push_back(record(n, variablename(k)) + "tick " + std::to_string(set[n].tick) + " is neither 0 nor 1");
    }
    if (!std::isfinite(set[14].second))
        out.push_back(record(14, "objective form") + "value " + refusednumber(set[14].second) +
                      " is not a finite number");
    return out;
}

void Optimizer::loadeditset(const EditSet& set) {
    if (replaced_) return;
    // A damaged set changes no box.
    if (const std::vector<std::string> problems = editsetproblems(set); !problems.empty()) {
        std::string text = "The edit set is damaged; nothing is loaded:";
        for (const std::string& line : problems) text += "\n" + line;
        c_.platform.messages.inform(text, "Load set", platform::Icon::Exclamation);
        return;
    }
    for (int k = 0; k <= 15; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        const mesrec& m = set[static_cast<std::size_t>(14 + k)];
        form.text1[kk] = fmtnum(m.value);
        form.check1[kk] = m.tick != 0;
    }
    form.ratio = set[14].second != 0;
    for (int i = 0; i < targetRowCount; ++i) {
        const auto r = static_cast<std::size_t>(i);
        form.text3[r] = numtext(set[r].unit);
        form.text2[r] = numtext(set[r].value);
        form.text5[r] = numtext(set[r].second);
    }
    for (int i = 0; i < targetRowCount; ++i) refreshrow(i);
    tellrefused();
}

namespace {

platform::FileDialogRequest setdialog(bool save, const std::string& folder) {
    platform::FileDialogRequest r;
    r.save = save;
    r.title = save ? "Save TARVEN macro edit set" : "Load TARVEN macro edit set";
    r.filter = "TARVEN project files (*.mes)|*.mes";
    r.defaultExtension = "mes";
    r.initialFolder = folder;
    r.initialName = "*.mes";
    return r;
}

bool unchangedname(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() || name.front() == '*';
}

} // namespace

void Optimizer::saveset() {
    const auto path = c_.platform.files.choose(setdialog(true, c_.workfolder));
    if (!path) return;
    if (c_.project.projectopen &&
        !c_.platform.messages.confirm("You may save the optimization edit set as " + *path + " if you continue.",
                                      "Save set"))
        return;
    if (unchangedname(*path)) return;
    // A box that holds no number is not saved as one.
    const std::size_t refusedbefore = refused_.size();
    boxesread("the set is not saved", false, true);
    for (int k = 0; k <= 15; ++k)
        if (!blank(form.text1[static_cast<std::size_t>(k)])) boxnumber(k, "saved; the set is not saved");
    // Nor one the set cannot hold: each box by the rule "Load set" reads it by.
    if (refused_.size() == refusedbefore) {
        auto check = [&](const std::string& box, const std::string& text, bool variable) {
            if (const std::string why = setvalueproblem(value(text), variable); !why.empty())
                refuse("Optimization window: " + box + " text \"" + std::string(trimends(text)) + "\" " + why +
                       "; the set is not saved");
        };
        for (int i = 0; i < targetRowCount; ++i) {
            const auto r = static_cast<std::size_t>(i);
            check("\"" + rowcaption("target", i) + "\":", form.text2[r], false);
            check("\"" + rowcaption("recycle factor", i) + "\":", form.text5[r], false);
        }
        for (int k = 0; k <= 15; ++k) check(variablename(k), form.text1[static_cast<std::size_t>(k)], true);
    }
    if (refused_.size() > refusedbefore) {
        tellrefused();
        return;
    }
    const Bytes bytes = packeditset(editset());
    std::string why;
    if (!writeFileAtomically(*path, bytes, &why))
        c_.platform.messages.inform("The edit set could not be written to " + *path + ": " + why, "Save set",
                                    platform::Icon::Exclamation);
}

std::optional<EditSet> Optimizer::readset(const std::string& path) {
    std::error_code ec;
    if (unchangedname(path) || !std::filesystem::is_regular_file(path, ec)) {
        c_.platform.messages.inform("The edit set " + path + " does not exist.", "Load set",
                                    platform::Icon::Exclamation);
        return std::nullopt;
    }
    Bytes bytes;
    std::string why;
    if (!readWholeFile(path, bytes, &why)) {
        c_.platform.messages.inform("The edit set " + path + " could not be read: " + why, "Load set",
                                    platform::Icon::Exclamation);
        return std::nullopt;
    }
    // Whole records, no more than thirty; a shorter set's missing records
    // read as zeros.
    if (bytes.size() % mesrec::recordLength != 0 || bytes.size() > mesrec::recordLength * mesrec::count) {
        c_.platform.messages.inform("The edit set " + path + " is damaged; nothing is loaded: it is " +
                                        std::to_string(bytes.size()) + " bytes long, not up to " +
                                        std::to_string(mesrec::count) + " records of " +
                                        std::to_string(mesrec::recordLength) + " bytes",
                                    "Load set", platform::Icon::Exclamation);
        return std::nullopt;
    }
    const EditSet set = unpackeditset(bytes);
    if (const std::vector<std::string> problems = editsetproblems(set); !problems.empty()) {
        std::string text = "The edit set " + path + " is damaged; nothing is loaded:";
        for (const std::string& line : problems) text += "\n" + line;
        c_.platform.messages.inform(text, "Load set", platform::Icon::Exclamation);
        return std::nullopt;
    }
    return set;
}

void Optimizer::loadset() {
    const auto path = c_.platform.files.choose(setdialog(false, c_.workfolder));
    if (!path) return;
    if (c_.project.projectopen &&
        !c_.platform.messages.confirm("You may load the optimization edit set as " + *path + " if you continue.",
                                      "Load Project Files"))
        return;
    if (const auto set = readset(*path)) loadeditset(*set);
}

} // namespace tarven::analysis
