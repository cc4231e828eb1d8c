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
        if (!r_.ok || at_ >= text_.size()) return false;
        const std::size_t end = text_.find_first_of("\r\n", at_);
        const std::size_t stop = end == std::string::npos ? text_.size() : end;
        line.assign(text_, at_, stop - at_);
        at_ = stop;
        if (at_ < text_.size()) at_ += text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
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

// A heading line of the units or compounds sheet: a line whose first field
// holds text that is not a number, or a blank line. (A line whose first field
// is empty but which goes on is a data line: a unit without its number.)
bool isheading(const std::string& line) {
    const std::string_view first = firstfield(line);
    const bool blank = line.find_first_not_of(" \t") == std::string::npos;
    return blank || (first.find_first_not_of(' ') != std::string_view::npos && !hasleadingnumber(first));
}

// A data line of these sheets whose first field holds text but no number: it
// fits neither a heading (headings stand at the start) nor a data line.
bool textinfirstfield(const std::string& line) {
    const std::string_view first = firstfield(line);
    return first.find_first_not_of(' ') != std::string_view::npos && !hasleadingnumber(first);
}

double num(const Fields& f, int k) { return leadingnumber(f[k]); }
// A field as a whole number, half to even; values beyond any record's range
// stay beyond it, so that range checks see them.
double whole(const Fields& f, int k) { return roundhalfeven(num(f, k)); }
bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// The first numeric field of fields first to last that holds no number
// ("abc", "nan", "inf"; an empty field reads as 0 and "12abc" as 12) or
// whose value cannot be stored in a single-precision field (not finite, or
// beyond single precision): the reason for refusing the line, naming
// `place`, field and text or value; empty when every one may be stored.
// Without `texts` the fields are not read and only their values are checked.
std::string badfield(const Fields& f, int first, int last, const std::string& place, bool texts = true) {
    for (int k = first; k <= last && k <= fieldCount; ++k) {
        const double v = num(f, k);
        if (texts && holdsnonumber(f[k]))
            return place + ": field " + std::to_string(k) + " text \"" + std::string(trimends(f[k])) +
                   "\" is not a number";
        if (const std::string why = fieldvalueproblem(v, FieldRange::Any); !why.empty())
            return refusedvaluetext(place, std::to_string(k), v, why);
    }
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
    {"parameters not set (1)", -32768, 32767, nullptr},
};

// A refused field of a unit line: "field 7 (waste) text "abc" is not a
// number" or "field 7 (waste) value -1 is negative".
std::string fieldtext(int k, const std::string& name, const std::string& content, const std::string& why) {
    return "field " + std::to_string(k) + " " + name + " " + content + " " + why;
}
std::string textcontent(const std::string& t) { return "text \"" + std::string(trimends(t)) + "\""; }

std::vector<std::string> unitlinefields(const Fields& f) {
    std::vector<std::string> bad;
    for (int k = 2; k <= 10; ++k) {
        const UnitLineField& u = unitLineFields[k - 2];
        const std::string name = std::string("(") + u.name + ")";
        if (holdsnonumber(f[k])) {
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
        if (holdsnonumber(f[k]))
            bad.push_back(fieldtext(k, named(k), textcontent(f[k]), "is not a number"));
        else if (const std::string why = fieldvalueproblem(num(f, k)); !why.empty())
            bad.push_back(fieldtext(k, named(k), "value " + refusednumber(num(f, k)), why));
        else if (const std::string flag = unitinput::wholerowproblem(work.type, mode, k - 10, num(f, k)); !flag.empty())
            bad.push_back(fieldtext(k, named(k), "value " + refusednumber(num(f, k)), flag));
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
        const double n = whole(f, 1);
        const double m2 = num(f, 2), m3 = num(f, 3);
        double raise = 0; // what unitcount is raised to
        // A sheet or unit number is whole: 6.5 is no unit 6.
        if (m3 != -888 && num(f, 1) != n && std::isfinite(num(f, 1))) {
            in.skipline(std::string("field 1 (") + (m2 == 1 && m3 == -999 ? "sheet" : "unit") + " number) value " +
                        refusednumber(num(f, 1)) + " is not a whole number");
            continue;
        }
        if (m2 == 1 && m3 == -999) {
            if (!within(n, 1, sheetCount)) {
                in.skipline("sheet number " + numbertext(n) + " is not 1 to 7");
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
            // settings 11 to 30 single-precision values.
            std::string bad = badfield(f, 1, 2, "general settings");
            if (bad.empty()) bad = badfield(f, 4, 30, "general settings");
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
                in.skipline("unit number " + numbertext(unit) + " is not 1 to 400");
                continue;
            }
            const double type = whole(f, 2), endunit = whole(f, 4), startunit = whole(f, 3);
            const std::string place = "unit " + numbertext(unit) + " (type " +
                                      (holdsnonumber(f[2]) ? "\"" + std::string(trimends(f[2])) + "\"" : numbertext(num(f, 2))) +
                                      ")";
            // Every field the line cannot give, each named: the number
            // fields 2 to 10 (a text or a value out of range never reads
            // as 0), then the parameters 12 to 29 by their captions.
            std::vector<std::string> bad = unitlinefields(f);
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
    if (!r.taken()) {
        before.restore();
        return r;
    }
    placeendpoints(p);
    if (changed) markchanged(p);
    return r;
}

namespace {
// The compound record fields that fields 5 to 18 of an own compound's line
// fill, in order.
constexpr const char* compoundSheetFields[] = {"hl", "vp25", "antoinea", "antoineb", "antoinec", "dv",     "dl",
                                               "density", "mw", "kmax", "k1",   "logkow",   "bp",       "solubility"};

// The first property of an own compound's line that its compound cannot
// hold (its range in the compound record's table; a 0 where the value must
// lie above 0 is a property not given, which the estimates fill in): the
// reason naming `place`, field and value; empty when every one may be held.
std::string compoundlineproblem(const Fields& f, const std::string& place) {
    for (int k = 5; k <= 18; ++k) {
        const char* name = compoundSheetFields[k - 5];
        const FieldRange range = compoundfieldrange(name);
        double held = 0;
        const std::string why = singlefieldproblem(num(f, k), range, held);
        if (why.empty() || compoundvalueproblem(name, held).empty()) continue;
        return refusedvaluetext(place, std::to_string(k) + " (" + name + ")", held, why);
    }
    return {};
}
// Whether an own compound's line gives none of its properties: fields 5 to
// 18 empty or 0.
bool noproperty(const Fields& f) {
    for (int k = 5; k <= 18; ++k)
        if (num(f, k) != 0) return false;
    return true;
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
    std::string line;
    Fields f;
    while (in.next(line)) {
        ++r.linesread;
        splittabs(line, f);
        if (textinfirstfield(line)) {
            in.skipline("the first field \"" + std::string(firstfield(line)) + "\" is not a compound index");
            continue;
        }
        const double index = whole(f, 1);
        if (index <= 0) {
            if (!line.empty()) in.skipline("compound index is 0 or less");
            continue;
        }
        if (index > lastCompound) {
            in.skipline("compound index " + numbertext(index) + " is above 400");
            continue;
        }
        // The property fields 5 to 21 are single-precision values; they are
        // read only for a compound that is not copied from the database.
        // The database number is a number: a text never makes an own
        // compound of every property 0.
        const std::string name(trimends(f[2]));
        const std::string place = "compound " + numbertext(index) + (name.empty() ? "" : " (" + name + ")");
        if (holdsnonumber(f[3])) {
            in.skipline(place + ": field 3 (database number) text \"" + std::string(trimends(f[3])) +
                        "\" is not a number");
            continue;
        }
        const bool own = whole(f, 3) <= 0;
        std::string bad = badfield(f, 5, 21, place, own);
        if (bad.empty() && own) bad = compoundlineproblem(f, place);
        // A compound of its own is made of the properties beside it: a line
        // without one would make a compound of every property 0.
        if (bad.empty() && own && noproperty(f))
            bad = place + ": field 3 (database number) " +
                  (f[3].find_first_not_of(' ') == std::string::npos ? std::string("is empty")
                                                                      : "value " + refusednumber(num(f, 3))) +
                  ", which names no database compound, and fields 5 to 18 give none of the properties of a "
                  "compound of its own";
        if (!bad.empty()) {
            in.skipline(bad);
            continue;
        }
        const int k = static_cast<int>(index);
        highest = std::max(highest, k);
        const double dbn = whole(f, 3);
        if (dbn > 0) {
            cur = s.databases.compounds.master(dbn > 32767 ? 0 : static_cast<long>(dbn));
        } else {
            cur = p.compounds[0];
            cur.number = static_cast<std::int16_t>(++counter);
            cur.name = fixedText(f[2], compoundfield::nameWidth);
            cur.cas = fixedText(numbertext(num(f, 4)), compoundfield::casWidth);
            float* values[] = {&cur.hl, &cur.vp25, &cur.antoinea, &cur.antoineb, &cur.antoinec,
                               &cur.dv, &cur.dl,   &cur.density,  &cur.mw,       &cur.kmax,
                               &cur.k1, &cur.logkow, &cur.bp,     &cur.solubility};
            for (int v = 0; v < 14; ++v) *values[v] = static_cast<float>(num(f, 5 + v));
            char kind = ' ';
            double value = num(f, 21);
            if (num(f, 19) > 0) {
                kind = 'k';
                value = num(f, 19);
            } else if (num(f, 20) > 0) {
                kind = 'b';
                value = num(f, 20);
            }
            cur.hydroka = static_cast<float>(value);
            cur.tail = fixedText(cur.tail, compoundfield::tailWidth);
            cur.tail[5] = kind;
            cur.hlref = 95;
        }
        p.compounds[k] = cur;
        ++r.records;
        markchanged(p);
    }
    if (!r.taken()) {
        before.restore();
        return r;
    }
    // The list shows compounds 1 to the highest index read; a sheet without
    // compound lines leaves the list as it was.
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
    for (std::size_t at = static_cast<std::size_t>(r.headings); at < lines.size(); ++at) {
        const std::string& line = lines[at];
        const int number = static_cast<int>(at) + 1;
        ++r.linesread;
        ++n;
        if (n > dataLines) continue;
        splittabs(line, f);
        bool refused = false; // the line is named once, by its first refused field
        for (int w = 1; w <= wastesInSheet; ++w) {
            const std::string& t = f[w + offset];
            const double value = leadingnumber(t);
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
                if (t.find_first_not_of(' ') != std::string::npos && !wholenumber(t))
                    bad = place + ": field " + field.label + " text \"" + t + "\" is not a number";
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
                before.restore();
                r.ok = false;
                r.error = "its units make a network that cannot be calculated. " + why;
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
