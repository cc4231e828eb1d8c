#include "app/batch/sweep.h"

#include "core/defaults.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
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
#include <optional>
#include <set>

namespace tarven {

namespace {

constexpr int kColumns = 40;       // columns 1 to 40 (0 reads empty)
constexpr double kLastCase = 999;  // field 1 of the last case; the first output column
constexpr int kGeneral = 555;      // the unit number of the general settings

using Fields = std::array<std::string, kColumns + 1>;

double number(const Fields& f, int k) { return k >= 0 && k <= kColumns ? leadingnumber(f[static_cast<std::size_t>(k)]) : 0.0; }

// A number used as a whole number (an index): rounded half to even, or
// nothing when it lies outside what a 16-bit whole number holds.
std::optional<int> whole(double v) {
    if (!std::isfinite(v) || v < -32768.5 || v > 32767.5) return std::nullopt;
    return static_cast<int>(std::nearbyint(v));
}

// The output codes that read a unit's result record.
bool readsunit(int code) { return (code >= 1 && code <= 4) || code == 8; }
bool readssums(int code) { return code >= 9 && code <= 13; }

class Sweep {
public:
    Sweep(Session& s, platform::BatchMessageBoxes& errors, const std::string& listname, std::ifstream& list,
          std::ofstream& out)
        : s_(s), errors_(errors), listname_(listname), list_(list), out_(out) {}

    // True when the sweep ran to its last case.
    bool run() {
        Fields titles, current;
        if (!readline(titles)) return false;
        std::string head;
        for (int k = 2; k <= 20; ++k) head += titles[static_cast<std::size_t>(k)] + '\t';
        writeline(head);

        if (!readline(current)) return false;
        if (!choosecompound(number(current, 2))) return false;
        for (int k = 1; k <= kColumns; ++k)
            if (number(current, k) == kLastCase) {
                c0_ = k;
                break;
            }
        if (!readline(units_) || !readline(codes_)) return false;
        if (!checkcolumns()) return false;

        int cases = 0;
        while (number(current, 1) != kLastCase) {
            if (!readline(current)) return false;
            if (++cases > maxSweepCases) {
                problem("The list file of the parameter sweep holds more than " + std::to_string(maxSweepCases) +
                        " cases; the sweep stops at line " + std::to_string(lineno_) +
                        " and the result file holds the cases before.");
                return false;
            }
            runcase(current);
        }
        return true;
    }

private:
    // The next line of the list split into its fields; at the end of the
    // file the sweep stops with a problem line.
    bool readline(Fields& f) {
        std::string line;
        if (!std::getline(list_, line)) {
            problem("The list file of the parameter sweep ends before its last case (a line with 999 in its first "
                    "field); the result file holds the lines written before.");
            return false;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineno_;
        splittabs(line, f);
        return true;
    }

    void writeline(const std::string& text) {
        out_ << text << "\r\n";
        out_.flush();
    }

    void problem(const std::string& text) { errors_.line(text); }

    // Line 2's compound: its entry of the project compound list selected
    // (which makes it the compound for evaluation), its record copied into
    // the calculation and its name shown.
    bool choosecompound(double value) {
        const int count = s_.mainview().list3().count();
        const std::optional<int> i = whole(value);
        if (!i || *i < 1 || *i > count) {
            problem("The parameter sweep asks for project compound" + numtext(value) + ", but the project's compound "
                    "list holds " + std::to_string(count) + " compounds; no case is calculated.");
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
                    numtext(number(units_, k)) + ", which the project does not have (units 1 to " +
                    std::to_string(unitcount) + ", or 555 for the general settings); the column changes nothing.");
        }
        for (int k = firstoutput(); k <= kColumns; ++k) {
            const std::optional<int> u = whole(number(units_, k));
            const std::optional<int> code = whole(number(codes_, k));
            if (!code || *code <= 0 || (u && *u <= 0)) continue;
            if (readssums(*code)) sums_ = true;
            if (readsunit(*code) && (!u || *u > lastResultUnit)) {
                problem("Output column " + std::to_string(k) + " of the parameter sweep reads unit" +
                        numtext(number(units_, k)) + ", but units are numbered 1 to " + std::to_string(lastResultUnit) +
                        "; no case is calculated.");
                return false;
            }
        }
        return true;
    }

    void applyinput(int k, double value) {
        const std::optional<int> u = whole(number(units_, k));
        const std::optional<int> code = whole(number(codes_, k));
        if (!u || !code) return;
        // Relative humidity and wind speed have no negative values; every
        // value goes into a single-precision field.
        const bool nonnegative = *u == kGeneral && (*code == 1 || *code == 3);
        const std::string why = fieldvalueproblem(value, nonnegative ? FieldRange::NotNegative : FieldRange::Any);
        if (!why.empty()) {
            problem(refusedvaluetext(listname_ + " line " + std::to_string(lineno_), "column " + std::to_string(k),
                                     value, why) +
                    "; the case keeps the value before");
            return;
        }
        const float v = static_cast<float>(value);
        if (*u == kGeneral) {
            auto g = s_.project.generalSettings();
            switch (*code) {
            case 1: g.relativeHumidity() = v; break;
            case 2: g.airTemperature() = v; break;
            case 3: g.windSpeed() = v; break;
            case 6: g.sweepCode6() = roundToInt16(value); break;
            default: break;
            }
            return;
        }
        if (*u < 1 || *u > s_.project.unitcount) return;
        unitrec& unit = s_.project.units[static_cast<std::size_t>(*u)];
        // Code c is element c + 1 of the layout of types 17 and above, 18 the pH.
        float* field = treatmentfield(unit, *code + 1);
        if (!field) return;
        // A unit that takes its type's defaults would get them back at the
        // calculation: it keeps its defaults and this value as its own.
        if (unit.stat1 == 0) {
            DefaultsWork w = s_.defaults();
            showtypedefaults(w, *u);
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
        case 2: return r.fe;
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

    void runcase(const Fields& line) {
        if (!defaultsread_) {
            // The units and the general settings hold their defaults before
            // the first input is written into them.
            DefaultsWork w = s_.defaults();
            resetdefaults(w);
            defaultsread_ = true;
        }
        for (int k = 2; k <= c0_ - 1; ++k) applyinput(k, number(line, k));

        Engine e = s_.engine();
        if (sums_) {
            // The case's own sums over every compound, then the case's own
            // calculation of its compound for the other outputs.
            const std::int16_t chosen = s_.calc.compoundindex;
            s_.project.sumsvalid = 0;
            setsums(e, s_.compoundsums, s_.mainview().list3().count());
            s_.calc.compoundindex = chosen;
        }
        totalcalculate(e);

        std::array<float, kColumns + 1> values{};
        for (int k = firstoutput(); k <= kColumns; ++k) {
            const std::optional<int> u = whole(number(units_, k));
            const std::optional<int> code = whole(number(codes_, k));
            if (u && code && *u > 0 && *code > 0) values[static_cast<std::size_t>(k)] = output(*u, *code);
        }
        std::string text;
        for (int k = 2; k <= c0_ - 1; ++k) text += line[static_cast<std::size_t>(k)] + '\t';
        for (int k = firstoutput(); k <= kColumns; ++k) text += numtext(values[static_cast<std::size_t>(k)]) + '\t';
        writeline(text);
    }

    Session& s_;
    platform::BatchMessageBoxes& errors_;
    std::string listname_;
    std::ifstream& list_;
    std::ofstream& out_;
    Fields units_, codes_;
    int c0_ = 0;
    int lineno_ = 0;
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
    loadlast(s, 1);

    const SweepCommand command = parsesweep(s.commandline);
    s.project.loadname = command.project;
    s.project.loadbyname = 1;
    cmdload(s);
    rebuildwastegrid(s);
    s.mainview().defaultunit();
    s.mainview().clearscr();

    std::ifstream list(command.list, std::ios::binary);
    if (!list) {
        errors.line("The parameter sweep cannot open its list file \"" + command.list + "\".");
        return 1;
    }
    const std::string result = sweepresultname(command.list);
    std::ofstream out(result, std::ios::binary | std::ios::trunc);
    if (!out) {
        errors.line("The parameter sweep cannot create its result file \"" + result + "\".");
        return 1;
    }
    Sweep sweep(s, errors, command.list, list, out);
    const bool finished = sweep.run();
    out.close();
    if (!out) errors.line("The result file \"" + result + "\" of the parameter sweep could not be written in full.");
    return finished && errors.lines() == before ? 0 : 1;
}

} // namespace tarven
