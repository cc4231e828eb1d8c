#include "app/batch/sweep.h"

#include "core/defaults.h"
#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "engine/unitparms.h"
#include "session/compoundcommands.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarven {

namespace {

constexpr int kColumns = 40;       // columns 1 to 40 (0 reads empty)
constexpr double kLastCase = 999;  // field 1 of the last case; the first output column
constexpr int kGeneral = 555;      // the unit number of the general settings

using Fields = std::array<std::string, kColumns + 1>;

// Field k read whole (numberfield; an empty field is 0): "12abc" or "1e" is
// no number, and reads as a NaN, which names no unit, code or compound and
// matches no 999.
double number(const Fields& f, int k) {
    if (k < 0 || k > kColumns) return 0.0;
    return numberfield(f[static_cast<std::size_t>(k)]).value_or(std::numeric_limits<double>::quiet_NaN());
}

// A number used as a whole number (an index): rounded half to even, or
// nothing when it lies outside what a 16-bit whole number holds.
std::optional<int> whole(double v) {
    if (!std::isfinite(v) || v < -32768.5 || v > 32767.5) return std::nullopt;
    return static_cast<int>(std::nearbyint(v));
}

// The field of the general settings that input code `code` of unit 555
// writes: 1 the relative humidity, 2 the air temperature, 3 the wind speed,
// 6 a field no calculation reads; empty for the codes that write nothing.
std::string_view generalfield(int code) {
    switch (code) {
    case 1: return "oil";
    case 2: return "solids";
    case 3: return "dissol";
    case 6: return "height";
    default: return {};
    }
}

// The output codes that read a unit's result record.
bool readsunit(int code) { return (code >= 1 && code <= 4) || code == 8; }
bool readssums(int code) { return code >= 9 && code <= 13; }

// A line of the list file: its number (from 1), its text without the line
// end, and its fields.
struct ListLine {
    int number = 0;
    std::string text;
    Fields fields;
};

// A line's text as a message shows it: its tabs as blanks.
std::string shown(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), '\t', ' ');
    return "\"" + t + "\"";
}

// Field k as a message names it: its number, or its text in quotes when it
// holds none.
std::string fieldshown(const Fields& f, int k) {
    const double v = number(f, k);
    return std::isnan(v) ? " " + shown(f[static_cast<std::size_t>(k)]) : numtext(v);
}

class Sweep {
public:
    Sweep(Session& s, platform::BatchMessageBoxes& errors, const std::string& listname)
        : s_(s), errors_(errors), listname_(listname) {}

    // Reads and checks the whole list: true when the sweep can start. Every
    // problem is a line of the error file; a list that cannot start is
    // reported before the result file is touched. A data line that cannot
    // be a case is refused here, naming its line number and text.
    bool prepare(std::ifstream& list) {
        std::string text;
        while (std::getline(list, text)) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            ListLine l;
            l.number = static_cast<int>(lines_.size()) + 1;
            l.text = std::move(text);
            splittabs(l.text, l.fields);
            lines_.push_back(std::move(l));
        }
        if (lines_.size() < 4) return ended();
        const Fields& line2 = lines_[1].fields;
        if (!choosecompound(line2)) return false;
        for (int k = 1; k <= kColumns; ++k)
            if (number(line2, k) == kLastCase) {
                c0_ = k;
                break;
            }
        units_ = lines_[2].fields;
        codes_ = lines_[3].fields;
        if (!checkcolumns()) return false;

        // The data lines: line 2 with 999 in field 1 reads none; else every
        // line from 5 up to the first with 999 in field 1.
        if (number(line2, 1) == kLastCase) return true;
        for (std::size_t n = 4; n < lines_.size(); ++n) {
            const ListLine& l = lines_[n];
            if (cases_.size() >= static_cast<std::size_t>(maxSweepCases)) {
                problem("The list file of the parameter sweep holds more than " + std::to_string(maxSweepCases) +
                        " cases (line " + std::to_string(l.number) + " is one too many); no case is calculated.");
                return false;
            }
            cases_.push_back(n);
            if (number(l.fields, 1) == kLastCase) return true;
        }
        return ended();
    }

    // The cases, each line's refusal or row in the result file.
    void run(std::ofstream& out) {
        out_ = &out;
        std::string head;
        for (int k = 2; k <= 20; ++k) head += lines_[0].fields[static_cast<std::size_t>(k)] + '\t';
        writeline(head);
        for (std::size_t n : cases_) {
            const ListLine& l = lines_[n];
            if (const std::string why = lineproblem(l); !why.empty()) {
                refuse(why);
                continue;
            }
            runcase(l);
        }
    }

private:
    bool ended() {
        problem("The list file of the parameter sweep ends before its last case (a line with 999 in its first "
                "field); no case is calculated.");
        return false;
    }

    void writeline(const std::string& text) {
        *out_ << text << "\r\n";
        out_->flush();
    }

    void problem(const std::string& text) { errors_.line(text); }

    // The list file, the line's number and its text.
    std::string lineplace(const ListLine& l) const {
        return listname_ + " line " + std::to_string(l.number) + " " + shown(l.text);
    }
    void refuse(const std::string& why) { problem(why + "; no row is written for it."); }

    // Line 2's compound: its entry of the project compound list selected
    // (which makes it the compound for evaluation), its record copied into
    // the calculation and its name shown.
    bool choosecompound(const Fields& line2) {
        const int count = s_.mainview().list3().count();
        const std::optional<int> i = whole(number(line2, 2));
        if (!i || *i < 1 || *i > count) {
            problem("The parameter sweep asks for project compound" + fieldshown(line2, 2) +
                    ", but the project's compound list holds " + std::to_string(count) +
                    " compounds; no case is calculated.");
            return false;
        }
        compound_ = *i;
        s_.mainview().list3().select(compound_ - 1);
        list3click(s_);
        const compoundrec& c = s_.project.compounds[static_cast<std::size_t>(compound_)];
        s_.calc.curcompound = c;
        s_.setcompoundcaption(c.name);
        return true;
    }

    int firstoutput() const { return c0_; }

    // Input columns whose unit the project does not have change nothing and
    // are reported once; output columns that read the result record of a
    // unit number no unit can have stop the sweep before its first case.
    bool checkcolumns() {
        const int unitcount = s_.project.unitcount;
        for (int k = 2; k <= c0_ - 1; ++k) {
            const std::optional<int> u = whole(number(units_, k));
            if (u && (*u == kGeneral || (*u >= 1 && *u <= unitcount))) continue;
            problem("Input column " + std::to_string(k) + " of the parameter sweep names unit" +
                    fieldshown(units_, k) + ", which the project does not have (units 1 to " +
                    std::to_string(unitcount) + ", or 555 for the general settings); the column changes nothing.");
        }
        for (int k = firstoutput(); k <= kColumns; ++k) {
            const std::optional<int> u = whole(number(units_, k));
            const std::optional<int> code = whole(number(codes_, k));
            if (!code || *code <= 0 || (u && *u <= 0)) continue;
            if (readssums(*code)) sums_ = true;
            if (readsunit(*code) && (!u || *u > lastResultUnit)) {
                problem("Output column " + std::to_string(k) + " of the parameter sweep reads unit" +
                        fieldshown(units_, k) + ", but units are numbered 1 to " + std::to_string(lastResultUnit) +
                        "; no case is calculated.");
                return false;
            }
        }
        return true;
    }

    // The field an input column writes: a general setting (humidity, air
    // temperature, wind speed, the code-6 field) or a unit parameter; nothing
    // for a column that writes nothing.
    struct Target {
        int unit = 0; // 555 for the general settings
        int code = 0;
    };
    std::optional<Target> target(int k) const {
        const std::optional<int> u = whole(number(units_, k));
        const std::optional<int> code = whole(number(codes_, k));
        if (!u || !code) return std::nullopt;
        if (*u == kGeneral) {
            if (*code == 1 || *code == 2 || *code == 3 || *code == 6) return Target{*u, *code};
            return std::nullopt;
        }
        if (*u < 1 || *u > s_.project.unitcount) return std::nullopt;
        unitrec copy = s_.project.units[static_cast<std::size_t>(*u)];
        if (!treatmentfield(copy, *code + 1)) return std::nullopt;
        return Target{*u, *code};
    }

    // Why a data line cannot be a case, as a message naming the line: a
    // blank line; an input field that holds no number as a whole; a value its
    // field cannot hold (beyond single precision or no finite number, a
    // general setting outside its range: a relative humidity outside 0 to
    // 100 %, an air temperature at or below -273 C, a negative wind speed;
    // or a unit value the unit's own checks refuse). Empty when it can. (An
    // input field left empty reads 0.)
    std::string lineproblem(const ListLine& l) const {
        if (trimends(l.text, " \t").empty()) return lineplace(l) + ": the line is blank";
        for (int k = 2; k <= c0_ - 1; ++k) {
            const std::string& text = l.fields[static_cast<std::size_t>(k)];
            const std::optional<Target> t = target(k);
            if (!t) continue;
            const std::string column = "column " + std::to_string(k);
            const std::optional<double> read = numberfield(text);
            if (!read) return lineplace(l) + ": field " + column + " holds no number (" + shown(text) + ")";
            const double value = *read;
            const FieldRange range = t->unit == kGeneral ? generalfieldrange(generalfield(t->code)) : FieldRange::Any;
            const std::string why = fieldvalueproblem(value, range);
            // A general setting is named by its caption after the column.
            const std::string caption = t->unit == kGeneral ? generalfieldcaption(generalfield(t->code)) : "";
            if (!why.empty())
                return refusedvaluetext(lineplace(l), caption.empty() ? column : column + " (" + caption + ")", value, why);
            if (t->unit == kGeneral) continue;
            // The unit's own checks, on the unit as the value leaves it.
            unitrec copy = s_.project.units[static_cast<std::size_t>(t->unit)];
            *treatmentfield(copy, t->code + 1) = static_cast<float>(value);
            // Named by the caption of the unit's sheet row it stands for.
            if (const std::optional<RefusedValue> r = unitrecrefusal(copy))
                return lineplace(l) + ": " + column + " sets " + unitrefusaltext(copy, t->unit, *r, &s_.databases.params);
        }
        return {};
    }

    void applyinput(int k, double value) {
        const std::optional<Target> t = target(k);
        if (!t) return;
        const float v = static_cast<float>(value);
        if (t->unit == kGeneral) {
            auto g = s_.project.generalSettings();
            switch (t->code) {
            case 1: g.relativeHumidity() = v; break;
            case 2: g.airTemperature() = v; break;
            case 3: g.windSpeed() = v; break;
            case 6: g.sweepCode6() = roundToInt16(value); break;
            default: break;
            }
            return;
        }
        unitrec& unit = s_.project.units[static_cast<std::size_t>(t->unit)];
        // Code c is element c + 1 of the layout of types 17 and above, 18 the pH.
        float* field = treatmentfield(unit, t->code + 1);
        // A unit that takes its type's defaults would get them back at the
        // calculation: it keeps its defaults and this value as its own.
        if (unit.stat1 == 0) {
            DefaultsWork w = s_.defaults();
            showtypedefaults(w, t->unit);
            unit.stat1 = 1;
        }
        *field = v;
    }

    float output(int u, int code) const {
        const Calc& c = s_.calc;
        auto parm = [&](int element) { return static_cast<float>(c.parmlist[static_cast<std::size_t>(element)]); };
        const resultrec& r = c.unitresults[static_cast<std::size_t>(readsunit(code) ? u : 0)];
        const compoundsumrec sums = s_.compoundsums.sums(compound_);
        switch (code) {
        case 1: return r.cout;
        // The unit's fraction emitted, as its readout gives it (fe holds no
        // model's share).
        case 2: return emittedshare(s_.project, c, u);
        case 3: return r.fbio;
        case 4: return r.e;
        case 5: return parm(30);
        case 6: return parm(31);
        case 7: return parm(800);
        case 8: return r.area != 0 ? r.e * 1000000.0f * 60.0f / r.area : 0.0f;
        case 9: return sums.sumWaste;
        case 10: return sums.sumGeneration;
        case 11: return sums.sumEmis;
        case 12: return sums.sumExit;
        case 13: return sums.sumRemov;
        default: return code >= 14 && code <= 19 ? parm(787 + code) : 0.0f;
        }
    }

    void runcase(const ListLine& l) {
        if (!defaultsread_) {
            // The units and the general settings hold their defaults before
            // the first input is written into them.
            DefaultsWork w = s_.defaults();
            resetdefaults(w);
            defaultsread_ = true;
        }
        for (int k = 2; k <= c0_ - 1; ++k) applyinput(k, number(l.fields, k));

        Engine e = s_.engine();
        bool sumsfault = false;
        if (sums_) {
            // The case's own sums over every compound, then the case's own
            // calculation of its compound for the other outputs.
            const std::int16_t chosen = s_.calc.compoundindex;
            s_.project.sumsvalid = 0;
            const int count = s_.mainview().list3().count();
            setsums(e, s_.compoundsums, count);
            for (int i = 1; i <= count; ++i) sumsfault = sumsfault || !s_.compoundsums.stopped(i).empty();
            s_.calc.compoundindex = chosen;
        }
        totalcalculate(e);
        // A calculation that stopped on a result no calculation may report
        // (its message named the unit and value) gives no row.
        if (sumsfault || s_.calc.resultsstopped()) {
            refuse(lineplace(l) + ": its calculation stopped on the result named before");
            return;
        }

        std::array<float, kColumns + 1> values{};
        for (int k = firstoutput(); k <= kColumns; ++k) {
            const std::optional<int> u = whole(number(units_, k));
            const std::optional<int> code = whole(number(codes_, k));
            if (u && code && *u > 0 && *code > 0) values[static_cast<std::size_t>(k)] = output(*u, *code);
        }
        std::string text;
        for (int k = 2; k <= c0_ - 1; ++k) text += l.fields[static_cast<std::size_t>(k)] + '\t';
        for (int k = firstoutput(); k <= kColumns; ++k) text += numtext(values[static_cast<std::size_t>(k)]) + '\t';
        writeline(text);
    }

    Session& s_;
    platform::BatchMessageBoxes& errors_;
    std::string listname_;
    std::ofstream* out_ = nullptr;
    std::vector<ListLine> lines_;
    std::vector<std::size_t> cases_; // the data lines, as indexes of lines_
    Fields units_, codes_;
    int c0_ = 0;
    int compound_ = 0;
    bool sums_ = false;
    bool defaultsread_ = false;
};

} // namespace

SweepCommand parsesweep(std::string_view commandline) {
    const std::string line = std::string(commandline) + std::string(12, ' ');
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) return {};
    SweepCommand c;
    c.project = std::string(trimright(bar > 2 ? std::string_view(line).substr(2, bar - 2) : std::string_view()));
    c.list = std::string(trimends(std::string_view(line).substr(bar + 1)));
    return c;
}

std::string sweepresultname(const std::string& list) {
    // The cut stays within the file's own name, so that the result file is
    // written in the list file's folder even when the name is short.
    const std::size_t slash = list.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t cut = list.size() > 4 ? list.size() - 4 : 0;
    return list.substr(0, std::max(cut, name)) + " out.txt";
}

int runsweep(Session& s, platform::BatchMessageBoxes& errors) {
    const std::string errorfile = s.databases.workfolder + "auto.err";
    if (!errors.open(errorfile)) errors.line("The batch error file " + errorfile + " cannot be created.");
    const long before = errors.lines();
    s.window.batchmode = 1;
    s.batchlog = [&errors](const std::string& line) { errors.line(line); };
    // The whole sweep is one action: a message of its cases' calculations is
    // written to auto.err once, not once in each case.
    const UserAction action(s.calc);
    loadlast(s, 1);

    // The project and the whole list are checked before the result file is
    // touched: a sweep that cannot start leaves the last results as they are.
    const SweepCommand command = parsesweep(s.commandline);
    s.project.loadname = command.project;
    s.project.loadbyname = 1;
    const long loading = errors.lines();
    if (!cmdload(s)) {
        // The load names its own problem; a silent failure gets a line here.
        if (errors.lines() == loading)
            errors.line("The parameter sweep cannot load its project \"" + command.project + "\".");
        errors.line("No case of the parameter sweep is calculated; its result file is left as it was.");
        return 1;
    }
    rebuildwastegrid(s);
    s.mainview().defaultunit();
    s.mainview().clearscr();

    std::ifstream list(command.list, std::ios::binary);
    if (!list) {
        errors.line("The parameter sweep cannot open its list file \"" + command.list + "\".");
        return 1;
    }
    Sweep sweep(s, errors, command.list);
    if (!sweep.prepare(list)) return 1;
    // The cases change unit values, never the links: a network that cannot
    // be calculated is told once and no case is run.
    Engine e = s.engine();
    if (checkentrance(e) == 0) {
        errors.line("No case of the parameter sweep is calculated; its result file is left as it was.");
        return 1;
    }
    const std::string result = sweepresultname(command.list);
    std::ofstream out(result, std::ios::binary | std::ios::trunc);
    if (!out) {
        errors.line("The parameter sweep cannot create its result file \"" + result + "\".");
        return 1;
    }
    sweep.run(out);
    out.close();
    if (!out) errors.line("The result file \"" + result + "\" of the parameter sweep could not be written in full.");
    return errors.lines() == before ? 0 : 1;
}

} // namespace tarven
