#include "exchange/sheetimports.h"

#include "engine/driver.h"

#include "core/defaults.h"
#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "engine/driver.h"
#include "exchange/sheetnetwork.h"
#include "platform/filechoice.h"
#include "session/calcstate.h"
#include "session/projectcommands.h"
#include "session/wasteimports.h"
#include "sheet/links.h"
#include "unitinput/propsheets.h"
#include "unitinput/sheetstore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace tarven::exchange {

namespace {

constexpr int fieldCount = 37;
using Fields = std::array<std::string, fieldCount + 1>; // element k is field k

// Reads a sheet line by line; a line ends at LF, CR LF or a CR alone (as a
// spreadsheet of some systems saves it). A sheet that holds nothing at all
// is refused: it can be no sheet of a project.
class SheetReader {
public:
    SheetReader(const std::string& path, ImportResult& r) : r_(r) {
        r_.path = path;
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) {
            fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
            return;
        }
        text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) fail(std::string("could not be read to its end (") + std::strerror(errno) + ")");
        else if (text_.empty()) fail("is empty: it holds no line of a sheet");
    }
    bool next(std::string& line) {
        if (held_) {
            line = std::move(*held_);
            held_.reset();
            return true;
        }
        if (!r_.ok || !nextline(text_, at_, line)) return false;
        ++number_;
        return true;
    }
    // Passes over at most `most` heading lines at the start of the sheet, each
    // told by `heading`; the first line that is not one is read again by next.
    template <class IsHeading>
    void skipheadings(int most, IsHeading heading) {
        std::string line;
        for (int k = 0; k < most && next(line); ++k) {
            if (!heading(line)) {
                held_ = std::move(line);
                return;
            }
            ++r_.headings;
        }
    }
    int number() const { return number_; }
    void skipline(std::string reason) { r_.skipped.push_back({number_, std::move(reason)}); }

private:
    void fail(std::string why) {
        r_.ok = false;
        r_.error = std::move(why);
    }
    ImportResult& r_;
    std::string text_;
    std::size_t at_ = 0;
    int number_ = 0;
    std::optional<std::string> held_;
};

// The first field of a line: the text before its first tab.
std::string_view firstfield(std::string_view line) { return line.substr(0, line.find('\t')); }

// A field's content as the refusals name it.
std::string textcontent(const std::string& t) { return "text \"" + shownfieldtext(t) + "\""; }

// The first field of a line that holds a control character (a NUL, a form
// feed): no field of a sheet holds one, a text field no more than a number
// field. The reason, naming `place` (may be empty) and the field; empty when
// there is none.
std::string controlfield(const Fields& f, const std::string& place) {
    for (int k = 1; k <= fieldCount; ++k)
        if (controlcharacter(f[k]))
            return place + (place.empty() ? "" : ": ") + "field " + std::to_string(k) + " " + textcontent(f[k]) +
                   " holds a control character";
    return {};
}

// A heading line of the units or compounds sheet: a blank line, or a line
// whose first field holds text and no field of which holds a number. (A line
// whose first field is empty but which goes on is a data line: a unit
// without its number; so is one with a text where its first number belongs,
// "nan<tab>1<tab>-999...", whose check names that field.)
bool isheading(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) return true;
    Fields f;
    splittabs(line, f);
    // A line with a control character is read as a data line, whose check
    // names it.
    if (!controlfield(f, "").empty()) return false;
    if (f[1].find_first_not_of(' ') == std::string::npos || hasleadingnumber(f[1])) return false;
    for (int k = 1; k <= fieldCount; ++k)
        if (f[k].find_first_not_of(' ') != std::string::npos && numberfield(f[k])) return false;
    return true;
}

// A data line of these sheets whose first field holds no number (a text,
// or a number with more after it: "12abc" is no unit 12): it fits neither a
// heading (headings stand at the start) nor a data line.
bool textinfirstfield(const std::string& line) { return !numberfield(firstfield(line)); }

// Every number field is read whole (numberfield): "12abc" and "1e" are no
// numbers, an empty field is 0. A field that holds no number is refused
// before its value is used; num gives 0 for it.
bool nonumber(const Fields& f, int k) { return !numberfield(f[k]); }
double num(const Fields& f, int k) { return numberfield(f[k]).value_or(0.0); }
bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// The first numeric field of fields first to last that holds no number or
// whose value cannot be stored in a single-precision field (not finite, or
// beyond single precision): the reason for refusing the line, naming
// `place`, field and text or value; empty when every one may be stored.
// `names`, when given, names field k as names[k - first] ("3 (database
// number)").
std::string badfield(const Fields& f, int first, int last, const std::string& place,
                     const char* const* names = nullptr) {
    for (int k = first; k <= last && k <= fieldCount; ++k) {
        const std::string field = std::to_string(k) + (names ? std::string(" (") + names[k - first] + ")" : "");
        if (nonumber(f, k)) return place + ": field " + field + " " + textcontent(f[k]) + " is not a number";
        if (const std::string why = fieldvalueproblem(num(f, k), FieldRange::Any); !why.empty())
            return refusedvaluetext(place, field, num(f, k), why);
    }
    return {};
}

// A field stored as a 16-bit whole number: why `v` cannot be (not finite,
// not whole, beyond -32768 to 32767, or below `low`); empty when it can. A
// number is never rounded into such a field: 1.5 is no 2.
std::string wholefieldproblem(double v, double low = -32768) {
    if (std::string why = fieldvalueproblem(v); !why.empty()) return why;
    if (v < low && low == 0) return "is negative";
    if (v != std::floor(v)) return "is not a whole number";
    if (!within(v, low, 32767)) return "is not " + std::to_string(static_cast<int>(low)) + " to 32767";
    return {};
}

// The waste field that number row `row` of a waste sheet fills: its name in
// the waste record and as the sheet's row ("solids (row 2)").
struct WasteRowField {
    std::string field, label;
};
WasteRowField wasterowfield(int row) {
    static const char* const fields[][2] = {{"solids", "solids"}, {"oil", "oil"}, {"dissolved", "dissolved solids"},
                                            {"", ""},             {"temp", "temperature"}, {"flow", "flow"},
                                            {"", ""},             {"drop", "drop"},        {"radius", "radius"}};
    const std::string at = " (row " + std::to_string(row) + ")";
    if (row >= 2 && row <= 10) return {fields[row - 2][0], fields[row - 2][1] + at};
    return {"conc(" + std::to_string(row - 10) + ")", "concentration of compound " + std::to_string(row - 10) + at};
}

// The row of a waste sheet in words: "name (row 1)", "solids (row 2)",
// "concentration of compound 3 (row 13)".
std::string wasterowlabel(int row) {
    if (row == 1 || row == 5 || row == 8)
        return std::string(row == 1 ? "name" : row == 5 ? "second name" : "tag") + " (row " + std::to_string(row) + ")";
    return wasterowfield(row).label;
}
// The rows of a waste's fields, name to radius, before the concentrations.
constexpr int wasteRowsBeforeConcentrations = 10;

std::string numbertext(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// A unit line's number fields 2 to 10 as the unit record takes them: the
// field's name in the record, and the whole numbers it takes (a unit type,
// a linked unit 0 to 401, split points not negative, a waste 0 to 100),
// with the words that refuse another.
struct UnitLineField {
    const char* name;
    double low, high;
    const char* outside; // why a whole number beyond low to high is refused; none: "is not <low> to <high>"
};
constexpr UnitLineField unitLineFields[] = {
    {"type", 0, 255, "is not a unit type"},
    {"startunit", 0, optimizeElement, nullptr},
    {"endunit", 0, optimizeElement, nullptr},
    {"split1", 0, 32767, nullptr},
    {"split2", 0, 32767, nullptr},
    {"waste", 0, lastWaste, "is not a waste 0 to 100"},
    {"waste2", 0, lastWaste, "is not a waste 0 to 100"},
    {"waste3", 0, lastWaste, "is not a waste 0 to 100"},
    {"parameters not set (1)", 0, 1, "is not 0 or 1"},
};

// A refused field of a unit line: "field 7 (waste) text "abc" is not a
// number" or "field 7 (waste) value -1 is negative".
std::string fieldtext(int k, const std::string& name, const std::string& content, const std::string& why) {
    return "field " + std::to_string(k) + " " + name + " " + content + " " + why;
}

std::vector<std::string> unitlinefields(const Fields& f) {
    std::vector<std::string> bad;
    for (int k = 2; k <= 10; ++k) {
        const UnitLineField& u = unitLineFields[k - 2];
        const std::string name = std::string("(") + u.name + ")";
        if (nonumber(f, k)) {
            bad.push_back(fieldtext(k, name, textcontent(f[k]), "is not a number"));
            continue;
        }
        // A number the field cannot hold is refused, never rounded or
        // taken as none: a waste 1.5 is no waste 2, a waste 32767 no waste.
        const double v = num(f, k);
        const std::string value = "value " + refusednumber(v);
        if (const std::string why = fieldvalueproblem(v); !why.empty())
            bad.push_back(fieldtext(k, name, value, why));
        else if (v < 0 && u.low == 0)
            bad.push_back(fieldtext(k, name, value, "is negative"));
        else if (v != std::floor(v))
            bad.push_back(fieldtext(k, name, value, "is not a whole number"));
        else if (!within(v, u.low, u.high) || (k == 2 && !isunittype(static_cast<int>(v))))
            bad.push_back(fieldtext(k, name, value,
                                    u.outside ? u.outside : "is not " + numbertext(u.low) + " to " + numbertext(u.high)));
    }
    return bad;
}

// The position fields 30 and 31 of a unit line (metres from the sheet's left
// and top edges), each refused when it holds no number or places the unit
// beyond what a position holds once scaled to the canvas's twips (a 16-bit
// whole number): it was cut to the canvas's edge.
std::vector<std::string> positionfields(const Fields& f, const SheetMapSettings<const unitrec>& map, CanvasExtent canvas) {
    std::vector<std::string> bad;
    for (const int k : {30, 31}) {
        const std::string name = k == 30 ? "(x position, m)" : "(y position, m)";
        if (nonumber(f, k)) {
            bad.push_back(fieldtext(k, name, textcontent(f[k]), "is not a number"));
            continue;
        }
        const double v = num(f, k);
        const double metres = k == 30 ? map.screenWidth() : map.screenHeight();
        const double twips = metres != 0 ? (k == 30 ? canvas.width : canvas.height) * v / metres : 0.0;
        if (const std::string why = fieldvalueproblem(v); !why.empty())
            bad.push_back(fieldtext(k, name, "value " + refusednumber(v), why));
        else if (!within(roundhalfeven(twips), -32768, 32767))
            bad.push_back(fieldtext(k, name, "value " + refusednumber(v),
                                    "lies beyond what a sheet of " + numbertext(metres) + " m can place"));
    }
    return bad;
}

// The parameter fields 12 to 29 of a unit line stored into `work` by store
// mode `mode`; every field that holds no number, or whose value the unit's
// type does not take, named by its sheet row's caption and the unit field
// ("field 14 "length of one unit, m" value -1 is negative"). Empty when the
// line may be taken.
std::vector<std::string> unitparameterfields(const ParamDatabase& db, unitrec& work, int mode, const Fields& f) {
    auto named = [&](int k) {
        const int row = k - 10;
        const std::string field(unitinput::sheetfieldofrow(mode, row));
        const std::string caption = unitinput::unitrowcaption(db, work.type, row);
        // The caption the user reads beside the row; the record's own name
        // (which for some types is not the row's meaning: "leng" holds a
        // water temperature) only where the sheet shows no caption.
        if (!caption.empty()) return "\"" + caption + "\"";
        return field.empty() ? std::string() : "(" + field + ")";
    };
    std::vector<std::string> bad;
    for (int k = 12; k <= 29; ++k) {
        // The rows that store into a 16-bit whole field (the openings of a
        // collection unit) take a whole number, never a rounded one.
        const std::string_view field = unitinput::sheetfieldofrow(mode, k - 10);
        const bool wholefield = !field.empty() && !unitsinglevalue(work, field);
        if (nonumber(f, k))
            bad.push_back(fieldtext(k, named(k), textcontent(f[k]), "is not a number"));
        // The row's own range first: a flag's "is not 0 or 1" says more of
        // 1.5 or 1e30 than that it is no 16-bit whole number.
        else if (const std::string flag = unitinput::wholerowproblem(work.type, mode, k - 10, num(f, k)); !flag.empty())
            bad.push_back(fieldtext(k, named(k), "value " + refusednumber(num(f, k)), flag));
        else if (const std::string why = wholefield ? wholefieldproblem(num(f, k)) : fieldvalueproblem(num(f, k));
                 !why.empty())
            bad.push_back(fieldtext(k, named(k), "value " + refusednumber(num(f, k)), why));
    }
    if (!bad.empty()) return bad;
    unitinput::storesheettexts(work, mode, std::span(f).subspan(11, 19));
    // Each value within the range of its row for the unit's type.
    for (const RefusedValue& r : unitrecrefusals(work)) {
        const int row = unitinput::sheetrowoffield(mode, r.field);
        if (row > 0) bad.push_back(fieldtext(row + 10, named(row + 10), "value " + refusednumber(num(f, row + 10)), r.why));
        else bad.push_back("field " + r.field + " value " + refusednumber(r.value) + " " + r.why);
    }
    return bad;
}

// An edit of the project: the calculation results are no longer current.
void markchanged(Project& p) {
    p.needupdate = 1;
    p.sumsvalid = 0;
}

} // namespace

std::vector<std::string> ImportResult::messages() const {
    std::vector<std::string> out;
    if (!ok) out.push_back(path + ": " + error);
    for (const auto& sk : skipped) out.push_back(path + " line " + std::to_string(sk.line) + ": " + sk.reason);
    return out;
}

ImportCheckpoint::ImportCheckpoint(Session& s)
    : s_(s), project_(std::make_unique<Project>(s.project)), parmlist_(s.calc.parmlist), worktype_(s.calc.worktype),
      workunit_(s.calc.workunit), curcompound_(s.calc.curcompound), compoundindex_(s.calc.compoundindex),
      editslot_(compoundchoice(s).editslot), mixindex_(compoundchoice(s).mixindex),
      selected_(s.mainview().list3().selectedIndex()), projectcaption_(s.window.projectcaption),
      compoundcaption_(s.window.compoundcaption) {
    const ListControl& list = s.mainview().list3();
    for (int i = 0; i < list.count(); ++i) list_.push_back(list.item(i));
}

void ImportCheckpoint::restore() {
    s_.project = *project_;
    s_.calc.parmlist = parmlist_;
    s_.calc.worktype = worktype_;
    s_.calc.workunit = workunit_;
    const CompoundChoice c = compoundchoice(s_);
    c.curcompound = curcompound_;
    c.compoundindex = compoundindex_;
    c.editslot = editslot_;
    c.mixindex = mixindex_;
    ListControl& list = s_.mainview().list3();
    list.clear();
    for (const std::string& item : list_) list.append(item);
    list.select(selected_);
    s_.setprojectcaption(projectcaption_);
    s_.setcompoundcaption(compoundcaption_);
}

void placeendpoints(Project& p) {
    for (int i = 1; i <= p.unitcount && i <= maxUnits; ++i) {
        unitrec& u = p.units[i];
        const int e = within(u.endunit, 0, optimizeElement) ? u.endunit : 0;
        u.xend = p.units[e].xstart;
        u.yend = p.units[e].ystart;
        if (e == 0 || e == i) u.xend = roundToInt16(u.xstart + 500.0);
    }
}

ImportResult importunitsheet(Session& s, const std::string& path, int flag, CanvasExtent canvas) {
    ImportResult r;
    SheetReader in(path, r);
    if (!r.ok) return r;
    // Heading lines are told by their content, whatever the layout flag says:
    // a sheet saved without them is read whole.
    (void)flag;
    in.skipheadings(3, isheading);

    ImportCheckpoint before(s);
    Project& p = s.project;
    int last = 0;  // last explicit unit number of this file
    int sheet = 1; // sheet of the unit lines
    // The units as they were: one the sheet does not name keeps its name and
    // fields, which the reset of the defaults gives a unit whose parameters
    // were never set (a diversion laid by hand became "def.water diversio").
    const auto unitsbefore = std::make_unique<decltype(p.units)>(p.units);
    {
        DefaultsWork w = s.defaults();
        resetdefaults(w);
    }
    bool changed = false;
    // The line that gave each unit, and whether its number was 0.
    std::array<int, maxUnits + 1> givenat{};
    std::array<bool, maxUnits + 1> givenbyzero{};
    std::string line;
    Fields f;
    while (in.next(line)) {
        ++r.linesread;
        splittabs(line, f);
        if (const std::string why = controlfield(f, ""); !why.empty()) {
            in.skipline(why);
            continue;
        }
        // A short line cannot be told apart; an empty one (a spreadsheet's
        // trailing line) is passed over without a word.
        if (line.size() <= 15) {
            if (!line.empty()) in.skipline("too short to be a sheet line (16 characters or more)");
            continue;
        }
        if (textinfirstfield(line)) {
            in.skipline("the first field \"" + std::string(firstfield(line)) + "\" is not a unit or sheet number");
            continue;
        }
        // The markers are read whole as every field is: "-999x" marks no
        // sheet settings line (and is refused as the unit line's start unit).
        const double n = num(f, 1);
        const double m2 = num(f, 2), m3 = num(f, 3);
        double raise = 0; // what unitcount is raised to
        // A sheet or unit number is whole: 6.5 is no unit 6.
        if (m3 != -888 && n != std::floor(n) && std::isfinite(n)) {
            in.skipline(std::string("field 1 (") + (m2 == 1 && m3 == -999 ? "sheet" : "unit") + " number) value " +
                        refusednumber(n) + " is not a whole number");
            continue;
        }
        if (m2 == 1 && m3 == -999) {
            if (!within(n, 1, sheetCount)) {
                in.skipline("field 1 (sheet number) value " + refusednumber(n) + " is not 1 to 7");
                continue;
            }
            // The map settings are 16-bit whole numbers, the sheet's width
            // and height in metres not negative.
            static const char* const mapfields[] = {"latitude, degrees",  "latitude, minutes",  "latitude, seconds",
                                                    "longitude, degrees", "longitude, minutes", "longitude, seconds",
                                                    "width, m",           "height, m"};
            std::vector<std::string> bad;
            for (int k = 4; k <= 11; ++k) {
                const std::string name = std::string("(") + mapfields[k - 4] + ")";
                if (nonumber(f, k)) bad.push_back(fieldtext(k, name, textcontent(f[k]), "is not a number"));
                else if (const std::string why = wholefieldproblem(num(f, k), k >= 10 ? 0 : -32768); !why.empty())
                    bad.push_back(fieldtext(k, name, "value " + refusednumber(num(f, k)), why));
            }
            if (!bad.empty()) {
                std::string said = "sheet " + numbertext(n) + ": ";
                for (std::size_t b = 0; b < bad.size(); ++b) said += (b ? "; " : "") + bad[b];
                in.skipline(said);
                continue;
            }
            sheet = static_cast<int>(n);
            auto map = p.sheetMap(sheet);
            map.yDegrees() = roundToInt16(num(f, 4));
            map.yMinutes() = roundToInt16(num(f, 5));
            map.ySeconds() = roundToInt16(num(f, 6));
            map.xDegrees() = roundToInt16(num(f, 7));
            map.xMinutes() = roundToInt16(num(f, 8));
            map.xSeconds() = roundToInt16(num(f, 9));
            map.screenWidth() = roundToInt16(num(f, 10));
            map.screenHeight() = roundToInt16(num(f, 11));
            raise = n;
        } else if (m3 == -888) {
            // Fields 1, 2 and 4 to 30 are numbers; 2, 8 to 10 and the
            // settings 11 to 30 single-precision values, 1 and 4 to 7
            // 16-bit whole numbers.
            std::string bad = badfield(f, 1, 2, "general settings");
            if (bad.empty()) bad = badfield(f, 4, 30, "general settings");
            for (const int k : {1, 4, 5, 6, 7}) {
                if (!bad.empty()) break;
                if (const std::string why = wholefieldproblem(num(f, k)); !why.empty())
                    bad = refusedvaluetext("general settings", std::to_string(k), num(f, k), why);
            }
            if (!bad.empty()) {
                in.skipline(bad);
                continue;
            }
            unitrec& work = s.calc.workunit;
            work = p.unittemplates[generalSettingsTemplate];
            unitinput::storesheettexts(work, unitinput::storeGeneral, std::span(f).subspan(11, 20));
            work.waste2 = roundToInt16(num(f, 1));
            work.csectl = static_cast<float>(num(f, 2));
            work.startunit = roundToInt16(num(f, 4));
            work.waste = roundToInt16(num(f, 5));
            work.divert = roundToInt16(num(f, 6));
            work.waste3 = roundToInt16(num(f, 7));
            work.csecth = static_cast<float>(num(f, 8));
            work.pH = static_cast<float>(num(f, 9));
            work.sludge = static_cast<float>(num(f, 10));
            // Each setting within the one range of its field: a wind, an
            // air temperature and a humidity that the air can have.
            if (const std::vector<RefusedValue> refused = generalrecrefusals(work); !refused.empty()) {
                std::string said = "general settings: ";
                for (std::size_t b = 0; b < refused.size(); ++b) {
                    const RefusedValue& v = refused[b];
                    const int row = unitinput::sheetrowoffield(unitinput::storeGeneral, v.field);
                    const std::string caption = row > 0 ? unitinput::generalrowcaption(s.databases.params, row) : "";
                    const std::string named = row > 0 ? std::to_string(row + 10) + " " +
                                                            (caption.empty() ? "(" + v.field + ")" : "\"" + caption + "\"")
                                                      : v.field;
                    said += (b ? "; " : "") + std::string("field ") + named + " value " + refusednumber(v.value) + " " + v.why;
                }
                in.skipline(said);
                continue;
            }
            p.unittemplates[generalSettingsTemplate] = work;
            raise = n;
        } else {
            const double unit = n != 0 ? n : last + 1;
            if (!within(unit, 1, maxUnits)) {
                in.skipline("field 1 (unit number) value " + refusednumber(num(f, 1)) +
                            (n != 0 ? std::string() : " (one more than the last unit number, " + numbertext(last) + ")") +
                            " gives unit " + numbertext(unit) + ", not one of 1 to 400");
                continue;
            }
            const double type = num(f, 2), endunit = num(f, 4), startunit = num(f, 3);
            const std::string place = "unit " + numbertext(unit) + " (type " +
                                      (nonumber(f, 2) ? "\"" + shownfieldtext(f[2]) + "\"" : numbertext(num(f, 2))) + ")";
            // Every field the line cannot give, each named: the number
            // fields 2 to 10 (a text or a value out of range never reads
            // as 0), the position 30 and 31, then the parameters 12 to 29 by
            // their captions.
            std::vector<std::string> bad = unitlinefields(f);
            for (std::string& why : positionfields(f, std::as_const(p).sheetMap(sheet), canvas)) bad.push_back(std::move(why));
            // A unit is given by one line of the sheet: a second line of
            // the same number would silently replace it. (Lines numbered 0
            // one after another all give the unit after the last number.)
            const int given = givenat[static_cast<std::size_t>(unit)];
            if (given != 0 && !(n == 0 && givenbyzero[static_cast<std::size_t>(unit)]))
                bad.insert(bad.begin(), "field 1 (unit number) value " + numbertext(num(f, 1)) + " gives unit " +
                                            numbertext(unit) + " a second time: line " + std::to_string(given) +
                                            " gave it");
            if (bad.empty()) {
                const int k = static_cast<int>(unit);
                unitrec work = p.units[k];
                work.sheet = static_cast<std::int16_t>(sheet);
                work.type = static_cast<std::uint8_t>(type);
                work.startunit = static_cast<std::int16_t>(startunit);
                work.endunit = static_cast<std::int16_t>(endunit);
                work.split1 = roundToInt16(num(f, 5));
                work.split2 = roundToInt16(num(f, 6));
                work.waste = roundToInt16(num(f, 7));
                work.waste2 = roundToInt16(num(f, 8));
                work.waste3 = roundToInt16(num(f, 9));
                const int mode = unitinput::storemodefortype(work.type);
                bad = unitparameterfields(s.databases.params, work, mode, f);
                if (bad.empty()) {
                    // The line gives a new unit in place of the one there: a
                    // window open on that one finds it gone.
                    work.tag = {};
                    s.calc.workunit = work;
                    p.units[k] = work;
                }
            }
            if (!bad.empty()) {
                std::string said = place + ": ";
                for (std::size_t b = 0; b < bad.size(); ++b) said += (b ? "; " : "") + bad[b];
                in.skipline(said);
                continue;
            }
            const int k = static_cast<int>(unit);
            if (n != 0) last = static_cast<int>(n);
            givenat[static_cast<std::size_t>(k)] = in.number();
            givenbyzero[static_cast<std::size_t>(k)] = n == 0;
            ++r.records;
            unitrec& u = p.units[k];
            if (num(f, 10) == 1) u.stat1 = 0;

            // A sheet of size 0 cannot scale positions: its units stand at 0.
            const auto map = p.sheetMap(sheet);
            const double wm = map.screenWidth(), hm = map.screenHeight();
            u.xstart = wm != 0 ? roundToInt16(canvas.width * num(f, 30) / wm) : 0;
            u.ystart = hm != 0 ? roundToInt16(canvas.height * num(f, 31) / hm) : 0;
            raise = unit;
        }
        changed = true;
        if (within(raise, 1, maxUnits) && raise > p.unitcount) p.unitcount = static_cast<std::int16_t>(raise);
    }
    r.unitlines.assign(givenat.begin(), givenat.end());
    if (!r.taken()) {
        before.restore();
        return r;
    }
    for (int k = 1; k <= maxUnits; ++k)
        if (givenat[static_cast<std::size_t>(k)] == 0) p.units[static_cast<std::size_t>(k)] = (*unitsbefore)[static_cast<std::size_t>(k)];
    placeendpoints(p);
    if (changed) markchanged(p);
    return r;
}

namespace {
// The compound record fields that fields 5 to 18 of an own compound's line
// fill, in order.
constexpr const char* compoundSheetFields[] = {"hl", "vp25", "antoinea", "antoineb", "antoinec", "dv",     "dl",
                                               "density", "mw", "kmax", "k1",   "logkow",   "bp",       "solubility"};

// The field of an own compound's line whose value its hydrolysis rate or
// Ka (`hydroka`) takes: field 19 (a Ka) when it is above 0, else field 20
// (a Kb) when it is, else field 21.
int hydrokafield(const Fields& f) {
    if (num(f, 19) > 0) return 19;
    if (num(f, 20) > 0) return 20;
    return 21;
}

// The first property of an own compound's line that its compound cannot
// hold (its range in the compound record's table; a 0 where the value must
// lie above 0 is a property not given, which the estimates fill in): the
// reason naming `place`, field and value; empty when every one may be held.
std::string compoundlineproblem(const Fields& f, const std::string& place) {
    const auto problem = [&](int k, const char* name) {
        double held = 0;
        const std::string why = singlefieldproblem(num(f, k), compoundfieldrange(name), held);
        if (why.empty() || compoundvalueproblem(name, held).empty()) return std::string();
        return refusedvaluetext(place, std::to_string(k) + " (" + name + ")", held, why);
    };
    for (int k = 5; k <= 18; ++k)
        if (std::string why = problem(k, compoundSheetFields[k - 5]); !why.empty()) return why;
    return problem(hydrokafield(f), "hydroka");
}
} // namespace

ImportResult importcompoundsheet(Session& s, const std::string& path, int flag) {
    ImportResult r;
    SheetReader in(path, r);
    if (!r.ok) return r;
    (void)flag; // headings are told by their content, as in the units sheet
    in.skipheadings(2, isheading);

    ImportCheckpoint before(s);
    Project& p = s.project;
    compoundrec& cur = s.calc.curcompound;
    int counter = 1800;
    int highest = 0;
    // The line that gave each compound index.
    std::array<int, lastCompound + 1> givenat{};
    std::string line;
    Fields f;
    while (in.next(line)) {
        ++r.linesread;
        splittabs(line, f);
        if (const std::string why = controlfield(f, ""); !why.empty()) {
            in.skipline(why);
            continue;
        }
        if (textinfirstfield(line)) {
            in.skipline("the first field \"" + shownfieldtext(firstfield(line)) + "\" is not a compound index");
            continue;
        }
        // The index is a whole number: 1.5 is no compound 2.
        const double index = num(f, 1);
        if (std::isfinite(index) && index != std::floor(index)) {
            in.skipline("field 1 (compound index) value " + refusednumber(index) + " is not a whole number");
            continue;
        }
        if (index <= 0) {
            if (!line.empty())
                in.skipline("field 1 (compound index) value " + refusednumber(index) + " is 0 or less: it names no compound");
            continue;
        }
        if (index > lastCompound) {
            in.skipline("field 1 (compound index) value " + refusednumber(index) + " is above 400");
            continue;
        }
        const int k = static_cast<int>(index);
        const std::string name(trimends(f[2]));
        const std::string place = "compound " + numbertext(index) + (name.empty() ? "" : " (" + name + ")");
        // A compound is given by one line: a second line of its index would
        // silently replace it.
        if (givenat[static_cast<std::size_t>(k)] != 0) {
            in.skipline(place + ": field 1 (compound index) value " + numbertext(index) + " gives compound " +
                        numbertext(index) + " a second time: line " +
                        std::to_string(givenat[static_cast<std::size_t>(k)]) + " gave it");
            continue;
        }
        // Fields 3 to 21 are numbers, read whole: a text never makes an own
        // compound of every property 0, "12abc" never names record 12. The
        // database number and the CAS number are whole numbers; the property
        // fields 5 to 21 single-precision values, read only for a compound
        // that is not copied from the database.
        static const char* const numberfields[] = {
            "database number", "CAS number", "hl",    "vp25",    "antoinea",        "antoineb",
            "antoinec",        "dv",         "dl",    "density", "mw",              "kmax",
            "k1",              "logkow",     "bp",    "solubility", "hydrolysis rate", "Kb",
            "other value"};
        std::string bad = badfield(f, 3, 21, place, numberfields);
        const double dbn = num(f, 3);
        const bool own = dbn <= 0;
        if (bad.empty())
            if (const std::string why = wholefieldproblem(dbn); !why.empty())
                bad = refusedvaluetext(place, "3 (database number)", dbn, why);
        // The CAS number of an own compound: its digits without dashes, at
        // most ten.
        if (bad.empty() && own) {
            const double cas = num(f, 4);
            std::string why = fieldvalueproblem(cas, FieldRange::Count);
            if (why.empty() && cas > 9999999999.0) why = "is not a CAS number (at most ten digits)";
            if (!why.empty()) bad = refusedvaluetext(place, "4 (CAS number)", cas, why);
        }
        if (bad.empty() && own) bad = compoundlineproblem(f, place);
        if (!bad.empty()) {
            in.skipline(bad);
            continue;
        }
        if (!own) {
            cur = s.databases.compounds.master(static_cast<long>(dbn));
        } else {
            cur = p.compounds[0];
            cur.number = static_cast<std::int16_t>(counter + 1);
            cur.name = fixedText(f[2], compoundfield::nameWidth);
            cur.cas = fixedText(numbertext(num(f, 4) + 0.0), compoundfield::casWidth); // -0 is 0
            float* values[] = {&cur.hl, &cur.vp25, &cur.antoinea, &cur.antoineb, &cur.antoinec,
                               &cur.dv, &cur.dl,   &cur.density,  &cur.mw,       &cur.kmax,
                               &cur.k1, &cur.logkow, &cur.bp,     &cur.solubility};
            for (int v = 0; v < 14; ++v) *values[v] = static_cast<float>(num(f, 5 + v));
            const int ka = hydrokafield(f);
            const char kind = ka == 19 ? 'k' : ka == 20 ? 'b' : ' ';
            cur.hydroka = static_cast<float>(num(f, ka));
            cur.tail = fixedText(cur.tail, compoundfield::tailWidth);
            cur.tail[5] = kind;
            cur.hlref = 95;
        }
        // A compound is a named record with at least one property: a
        // database record that holds none (a blank record, the template of
        // a new compound, a number past the database's end) or an own
        // compound without one would be calculated as a compound of every
        // property 0.
        if (!givesproperty(cur) || (!own && trimends(cur.name).empty())) {
            if (own)
                in.skipline(place + ": field 3 (database number) " +
                            (f[3].find_first_not_of(' ') == std::string::npos ? std::string("is empty")
                                                                                : "value " + refusednumber(dbn)) +
                            ", which names no database compound, and fields 5 to 18 give none of the properties of "
                            "a compound of its own");
            else
                in.skipline(place + ": field 3 (database number) value " + refusednumber(dbn) +
                            " names a database record that holds no compound" +
                            (trimends(cur.name).empty() ? std::string() : " (\"" + std::string(trimends(cur.name)) + "\")"));
            continue;
        }
        if (own) ++counter;
        givenat[static_cast<std::size_t>(k)] = in.number();
        highest = std::max(highest, k);
        p.compounds[k] = cur;
        ++r.records;
        markchanged(p);
    }
    // A sheet that gives no compound (of empty lines, or of its heading
    // lines alone) is refused as a sheet of no bytes is: the run it starts
    // would calculate nothing and write an empty result.
    if (r.taken() && r.records == 0)
        r.skipped.push_back({1, "field 1 (compound index) is empty or a heading on every line of the sheet: it holds "
                                "no compound"});
    if (!r.taken()) {
        before.restore();
        return r;
    }
    // The list shows compounds 1 to the highest index read.
    if (highest > 0) {
        ListControl& list = s.mainview().list3();
        list.clear();
        for (int k = 1; k <= highest; ++k) list.append(fixedText(p.compounds[k].name, compoundfield::nameWidth));
        // The records were read through the current compound: the compound
        // for evaluation becomes the project compound it names again (the
        // first when it named none of the list), selected in the list and
        // named on the main window, as after opening a project.
        const int current = s.calc.compoundindex >= 1 && s.calc.compoundindex <= highest ? s.calc.compoundindex : 1;
        choosecompound(s, current);
        list.select(current - 1);
        s.setcompoundcaption(std::string(trimright(p.compounds[current].name)));
    }
    return r;
}

namespace {

// The layout of a wastes sheet, told by its content: a sheet with a heading
// line also has a label column. The first column is told by all its cells
// below the first line, not by one of them: in a sheet with labels they are
// texts ("name", "solids", ...), in one without they are waste 1's values,
// numbers but for its two name rows and tag. The column whose cells are
// mostly texts is the label column, so that a text where waste 1's number
// belongs (a "nan" solids) is read as that, and refused, and never shifts
// every row of the sheet. A column of empty cells leaves it to the flag.
struct WasteLayout {
    int headings = 0;
    int offset = 0; // fields before waste 1
};

WasteLayout wastelayout(const std::vector<std::string>& lines, int flag) {
    int texts = 0, numbers = 0;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        const std::string_view first = firstfield(lines[at]);
        if (first.find_first_not_of(' ') == std::string_view::npos) continue;
        ++(hasleadingnumber(first) ? numbers : texts);
    }
    const bool labelled = texts + numbers == 0 ? flag == 0 : texts > numbers;
    return labelled ? WasteLayout{1, 1} : WasteLayout{0, 0};
}

} // namespace

ImportResult importwastesheet(Session& s, const std::string& path, int flag) {
    ImportResult r;
    SheetReader in(path, r);
    if (!r.ok) return r;
    std::vector<std::string> lines;
    for (std::string line; in.next(line);) lines.push_back(std::move(line));
    const WasteLayout layout = wastelayout(lines, flag);
    r.headings = std::min<int>(layout.headings, static_cast<int>(lines.size()));

    Project& p = s.project;
    constexpr int wastesInSheet = sheetWasteColumns;
    constexpr int dataLines = 110;
    const int offset = layout.offset;
    ImportCheckpoint before(s);
    std::array<bool, wastesInSheet + 1> filled{};
    int n = 0;
    Fields f;
    // The heading line holds no field to read, and no control character
    // either (a sheet of one NUL byte is none).
    for (int at = 0; at < r.headings; ++at) {
        splittabs(lines[static_cast<std::size_t>(at)], f);
        if (const std::string control = controlfield(f, ""); !control.empty()) r.skipped.push_back({at + 1, control});
    }
    for (std::size_t at = static_cast<std::size_t>(r.headings); at < lines.size(); ++at) {
        const std::string& line = lines[at];
        const int number = static_cast<int>(at) + 1;
        ++r.linesread;
        ++n;
        if (n > dataLines) continue;
        splittabs(line, f);
        // The line is named once, by its first refused field.
        const std::string control = controlfield(f, "");
        bool refused = !control.empty();
        if (refused) r.skipped.push_back({number, control});
        for (int w = 1; w <= wastesInSheet; ++w) {
            const std::string& t = f[w + offset];
            const double value = numberfield(t).value_or(0.0);
            if (t.find_first_not_of(' ') != std::string::npos) filled[w] = true;
            // A number row holds a number (or nothing, read as 0) within the
            // range of its waste field, as a load checks it.
            const bool text = n == 1 || n == 5 || n == 8;
            if (!text && !refused) {
                const std::string place = "waste " + std::to_string(w);
                const WasteRowField field = wasterowfield(n);
                std::string bad;
                double held = 0;
                // The value is checked as the waste record holds it, in
                // single precision, against the bound a save checks it by.
                if (!numberfield(t))
                    bad = place + ": field " + field.label + " " + textcontent(t) + " is not a number";
                else if (const std::string why = singlefieldproblem(value, wastefieldrange(field.field), held);
                         !why.empty())
                    bad = refusedvaluetext(place, field.label, held, why);
                if (!bad.empty()) {
                    refused = true;
                    r.skipped.push_back({number, bad});
                }
            }
            const float v = static_cast<float>(value);
            wasterec& x = p.wastes[w];
            switch (n) {
            case 1: x.name = t; break;
            case 2: x.solids = v; break;
            case 3: x.oil = v; break;
            case 4: x.dissolved = v; break;
            case 5: x.color = t; break;
            case 6: x.temp = v; break;
            case 7: x.flow = v; break;
            case 8: x.code = t; break;
            case 9: x.drop = v; break;
            case 10: x.radius = v; break;
            default: x.conc[n - 10] = v; break;
            }
        }
    }
    // A sheet whose lines hold no field at all sets nothing but blank names:
    // it is refused as a sheet of no bytes is.
    if (r.skipped.empty() && std::all_of(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find_first_not_of(" \t") == std::string::npos; }))
        r.skipped.push_back({1, "waste 1: field name (row 1) is empty, as is every field of the sheet: it holds no waste"});
    // A wastes sheet has the rows of a waste's fields (name to radius) and a
    // row of the concentration of each compound of the project's list: a
    // sheet that ends before them (a line of names alone) left the wastes
    // without flows or loads, and every compound entered at 0.
    const int compounds = std::min(s.mainview().list3().count(), wasteGridCompounds);
    if (const int rows = wasteRowsBeforeConcentrations + compounds; r.skipped.empty() && n < rows)
        r.skipped.push_back({r.headings + n + 1,
                             "waste 1: field " + wasterowlabel(n + 1) + " is missing: the sheet ends after line " +
                                 std::to_string(r.headings + n) + ", where a wastes sheet has rows 1 to " +
                                 std::to_string(rows) + " (the fields of a waste, then the concentration of each of " +
                                 "the project's " + std::to_string(compounds) + " compounds)"});
    if (!r.taken()) {
        before.restore();
        return r;
    }
    for (int w = 1; w <= wastesInSheet; ++w)
        if (filled[w]) ++r.records;
    // The save writes wastes 1 to wastecount: keep every column of the sheet
    // in it, and never drop wastes that were there before.
    if (n > 0) {
        p.wastecount = std::max<std::int16_t>(p.wastecount, wastesInSheet);
        markchanged(p);
    }
    return r;
}

namespace {

// The open dialog of the menu imports, offering the sheet's own extension,
// the .txt a spreadsheet saves and all files; nothing when cancelled.
std::optional<std::string> choosesheet(Session& s, const char* title, const char* kind, const char* extension) {
    platform::FileDialogRequest q;
    q.title = title;
    q.defaultExtension = extension;
    const std::string patterns = std::string("*.") + extension + ";*.txt";
    q.filter = std::string(kind) + " (" + patterns + ")|" + patterns + "|All files (*.*)|*.*";
    auto answer = platform::choosefile(s.platform.files, q);
    if (!answer) return std::nullopt;
    s.setprojectcaption("import: " + *answer);
    return answer;
}

// The message box after a menu import: what was read, or that nothing was,
// then every problem.
void showoutcome(Session& s, const ImportResult& r, const char* what) {
    const auto lines = r.messages();
    std::string text;
    if (r.taken())
        text = std::to_string(r.records) + " " + what + " read from " + r.path + ".\n";
    else if (r.ok || r.linesread > 0)
        text = "Nothing was imported from " + r.path + ": the project is as it was.\n";
    for (const auto& l : lines) text += l + "\n";
    const bool problems = !lines.empty();
    s.platform.messages.show(platform::MessageRequest{text, "Import", platform::Buttons::Ok, platform::Answer::Ok,
                                                      problems ? platform::Icon::Exclamation
                                                               : platform::Icon::Information});
}

} // namespace

ImportResult cmdimportspreadsheet(Session& s, const std::function<void()>& showsheet1, CanvasExtent canvas) {
    ImportResult r;
    const std::string caption = s.window.projectcaption;
    if (auto path = choosesheet(s, "Open files to import spreadsheet properties", "Unit sheets", "unt")) {
        // The units read take their numbers: a line being laid ends first.
        endline(s);
        // A sheet whose units make a network no calculation can take (a loop,
        // an end unit that holds no unit, a unit whose water goes nowhere) is
        // refused as the unattended import refuses it: by the same design
        // check, leaving the project as it was. A fault the project had
        // before the sheet came is not the sheet's.
        ImportCheckpoint before(s);
        const std::string was = networkproblem(s.project);
        r = importunitsheet(s, *path, 0, canvas);
        if (r.taken()) {
            sheet::reconnect(s.project);
            const std::string why = networkproblem(s.project);
            if (!why.empty() && why != was) {
                // Each fault named as the unattended import names it: by the
                // sheet's line and field where the sheet gave the unit.
                std::string faults;
                for (const std::string& f : sheetnetworkfaults(r, s.project)) faults += "\n" + f;
                before.restore();
                r.ok = false;
                r.error = "its units make a network that cannot be calculated:" + faults +
                          "\nPlease reconnect the units named.";
            }
        }
        showoutcome(s, r, "units");
    }
    // A sheet not taken leaves the project, its links and its label as they were.
    if (!r.path.empty() && !r.taken()) s.setprojectcaption(caption);
    else if (r.path.empty()) sheet::reconnect(s.project);
    s.window.currentsheet = 1;
    if (showsheet1) showsheet1();
    return r;
}

ImportResult cmdcompdimporttxt(Session& s) {
    ImportResult r;
    const std::string caption = s.window.projectcaption;
    if (auto path = choosesheet(s, "Open compound import text file", "Compound sheets", "cmp")) {
        r = importcompoundsheet(s, *path, 0);
        showoutcome(s, r, "compounds");
        if (!r.taken()) s.setprojectcaption(caption);
    }
    return r;
}

ImportResult cmdwasteimporttxt(Session& s) {
    ImportResult r;
    const std::string caption = s.window.projectcaption;
    auto path = choosesheet(s, "Open text file for waste importing", "Waste sheets", "was");
    if (!path) return r;
    r = importwastesheet(s, *path, 0);
    showoutcome(s, r, "wastes");
    if (!r.taken()) {
        s.setprojectcaption(caption);
        return r;
    }
    showsheetwastes(s);
    return r;
}

} // namespace tarven::exchange
