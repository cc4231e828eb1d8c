#include "unitinput/propsheets.h"

#include "core/defaults.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/dispatch.h"
#include "engine/driver.h"
#include "engine/unitparms.h"
#include "unitinput/propdialog.h"
#include "unitinput/sheetstore.h"
#include "unitinput/windowstore.h"

#include <algorithm>
#include <memory>
#include <span>

namespace tarven::unitinput {

namespace {

constexpr int kUnitRows = 19;          // the name and 18 parameters
constexpr int kGeneral2Offset = 9;     // set 2 starts at entry 10 of record 399
constexpr int kGeneral2Rows = 11;      // entries 10 to 20
constexpr int kCalculationRows = 9;
constexpr int kGeneralRows = 20;
constexpr std::string_view kReserved = "reserved...";
constexpr std::string_view kNameRow = "unit name";

int purposefortype(int type) { return type == 41 || type > 50 ? type : 20; }

int propmodefortype(int type) {
    if (type < 16) return storeCollection;
    if (type <= 46) return storeTreatment;
    if (type <= 50) return storeDiversion;
    return storeTreatment;
}

// The caption of the record that entry i of `list` names; "reserved..." for
// an empty entry.
std::string entrycaption(const ParamDatabase& db, const std::string& list, int i) {
    const int r = listposition(list, i);
    if (r <= 0) return std::string(kReserved);
    return std::string(trimright(db.record(r).caption.str()));
}

} // namespace

std::string generalrowcaption(const ParamDatabase& db, int row) {
    const std::string list = db.record(paramrecord::generalList1).text1.str();
    if (row < 1 || listposition(list, row) <= 0) return {};
    return entrycaption(db, list, row);
}

std::string unitrowcaption(const ParamDatabase& db, int type, int row) { return tarven::unitrowcaption(db, type, row); }

namespace {

// The list record's text1 becomes the dialog's parameter list.
std::string readlist(Session& s, long record) {
    std::string list = s.databases.params.record(record).text1.str();
    s.propdialog.sheetparamlist = list;
    s.databases.params.parmnumbers = list;
    return list;
}

void clearcodes(Session& s, std::int16_t& mode) {
    s.propdialog.editscope = 0;
    s.propdialog.proppurpose = 0;
    mode = 0;
}

// A global update: every unit of the type receives the edited record but
// keeps where it is drawn, its links, wastes, divert code, split points and
// comment slot, and is named "default ".
void globalupdate(Session& s, int type) {
    Project& p = s.project;
    s.window.copiedunit = s.calc.workunit;
    for (int i = 1; i <= p.unitcount && i < optimizeElement; ++i) {
        unitrec& u = p.units[static_cast<std::size_t>(i)];
        if (u.type != type) continue;
        const unitrec own = u;
        u = s.window.copiedunit;
        u.xstart = own.xstart;
        u.ystart = own.ystart;
        u.xend = own.xend;
        u.yend = own.yend;
        u.sheet = own.sheet;
        u.endunit = own.endunit;
        u.startunit = own.startunit;
        u.waste = own.waste;
        u.waste2 = own.waste2;
        u.waste3 = own.waste3;
        u.divert = own.divert;
        u.split1 = own.split1;
        u.split2 = own.split2;
        u.commentslot = own.commentslot;
        u.name = "default ";
    }
}

// A sheet of no unit offers no unit's help: the help context that the last
// unit's "Edit Properties" left goes.
void nounithelp(Session& s) { s.calc.parmlist[static_cast<std::size_t>(unitHelpElement)] = 0; }

std::string withseparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

} // namespace

std::string sheetline(int i, std::string_view caption, bool namerow, std::string_view defaulttext) {
    std::string line = padfield(i, 3) + "1  " + padfield(i + 1, 3) + (namerow ? " 32 18  2" : " 42  8  2") +
                       padfield(i, 4) + " ";
    line += trimright(caption);
    line += "; ";
    line += defaulttext;
    return line;
}

SheetRequest unitsheet(Session& s, int type, int selected, int scope) {
    Calc& calc = s.calc;
    const std::string list = readlist(s, paramrecord::typeBase + type);
    int n = 0;
    for (int i = 1; i <= kUnitRows; ++i)
        if (listposition(list, i) > 0) n = i;

    SheetRequest sheet;
    sheet.caption = std::string(trimright(s.databases.params.record(paramrecord::typeBase + type).caption.str()));
    if (scope == 0) sheet.caption += "  (no. " + numtext(selected) + ")";
    else if (scope == 1) sheet.caption += " (edit default values)";
    else sheet.caption += " (global update values)";

    // The first row holds the unit's name; the type's list names no record for it.
    for (int i = 1; i <= n; ++i)
        sheet.lines.push_back(sheetline(
            i, i == 1 && listposition(list, 1) <= 0 ? std::string(kNameRow) : entrycaption(s.databases.params, list, i),
            i == 1));
    sheet.count = n;
    s.propdialog.propmode = static_cast<std::int16_t>(propmodefortype(type));

    std::vector<std::vector<std::string>> texts;
    unitparmtexts(calc.workunit, texts);
    for (int r = 1; r < static_cast<int>(texts.size()) && r <= kUnitRows + 1; ++r)
        if (texts[static_cast<std::size_t>(r)].size() > 1) sheet.values.set(r, 1, texts[static_cast<std::size_t>(r)][1]);
    // The name without the blanks that fill its field: a name typed after
    // them would pass the field's end and be lost.
    sheet.values.set(1, 1, std::string(calc.workunit.name.trimmed()));
    return sheet;
}

UnitEditor editorfor(const Session& s) {
    const Project& p = s.project;
    const int scope = s.propdialog.editscope;
    const int selected = s.window.selectedunit;
    if (scope > 0) return selected >= 1 && selected <= 49 ? UnitEditor::Sheet : UnitEditor::None;
    if (selected < 1 || selected > p.unitcount || selected >= optimizeElement) return UnitEditor::None;
    switch (p.units[static_cast<std::size_t>(selected)].type) {
    case 0: return UnitEditor::None;
    case 17:
    case 37: return UnitEditor::AirStripper;
    case 18: return UnitEditor::Condenser;
    case 19: return UnitEditor::SteamStripper;
    default: return UnitEditor::Sheet;
    }
}

bool sameeditor(const Session& s, const SheetOwner& owner) {
    const int scope = s.propdialog.editscope;
    const int selected = s.window.selectedunit;
    // A unit's sheet is that of the unit it holds, at whatever number the
    // unit holds now; none once the unit is gone.
    const int shown = scope == 0 ? sheetunit(s.project, owner) : owner.selected;
    if (editorfor(s) != UnitEditor::Sheet || owner.scope != scope || shown != selected) return false;
    const bool unit = owner.mode == storeCollection || owner.mode == storeTreatment || owner.mode == storeDiversion;
    if (!unit) return false;
    return scope > 0 || s.project.units[static_cast<std::size_t>(selected)].type == owner.work.type;
}

EditorRequest setwaterspecs(Session& s) {
    PropertyDialogState& st = s.propdialog;
    Project& p = s.project;
    Calc& calc = s.calc;
    const int scope = st.editscope;
    const int selected = s.window.selectedunit;
    EditorRequest out;

    if (editorfor(s) == UnitEditor::None) return out;

    // Templates never stored take their defaults; that works on workunit,
    // so the record a global update's caller prepared is put back after.
    // After a calculation of the project as it stands, its own reset gave
    // every record its defaults already, and the records hold what it
    // derived from them since (the oil leaving an exit, a stripper's column
    // temperature): putting the defaults back over those would change
    // nothing a calculation starts from, yet the results would no longer be
    // the project's, and the window would open without them. The records
    // are kept then.
    const unitrec prepared = calc.workunit;
    {
        const auto calculated = resultsfresh(p, calc) ? std::make_unique<Project>(p) : nullptr;
        DefaultsWork w = s.defaults();
        resetdefaults(w);
        if (calculated) p = *calculated;
    }
    if (scope == 3) calc.workunit = prepared;

    int type = scope > 0 ? selected : p.units[static_cast<std::size_t>(selected)].type;
    calc.worktype = static_cast<std::int16_t>(type);
    if (scope == 0) {
        out.unit = selected;
        switch (type) {
        case 17:
        case 37:
            calc.workunit = p.unittemplates[static_cast<std::size_t>(type)];
            loadunitparms(p, calc, selected);
            out.editor = UnitEditor::AirStripper;
            return out;
        case 18:
            // Its window calculates the unit with the current compound as
            // it loads, without leaving that run in the project.
            out.editor = UnitEditor::Condenser;
            return out;
        case 19:
            out.editor = UnitEditor::SteamStripper;
            return out;
        default:
            break; // type 23 too: its generic sheet
        }
    }

    st.proppurpose = static_cast<std::int16_t>(purposefortype(type));
    if (scope == 1) {
        calc.workunit = p.unittemplates[static_cast<std::size_t>(type)];
        calc.workunit.type = static_cast<std::uint8_t>(type);
    } else if (scope == 0) {
        DefaultsWork w = s.defaults();
        showtypedefaults(w, selected);
    }
    calc.worktype = static_cast<std::int16_t>(type);

    out.sheet = unitsheet(s, type, selected, scope);
    out.editor = UnitEditor::Sheet;
    return out;
}

SheetRequest cmdconvg(Session& s) {
    nounithelp(s);
    PropertyDialogState& st = s.propdialog;
    Project& p = s.project;
    p.sumsvalid = 0;
    st.editscope = 1;
    const unitrec& g = p.unittemplates[generalSettingsTemplate];
    s.calc.workunit = g;
    st.propmode = storeCalculation;

    SheetRequest sheet;
    sheet.caption = "calculation parameters";
    const std::string list = readlist(s, paramrecord::generalList2);
    for (int i = 1; i <= kCalculationRows; ++i) {
        const int r = listposition(list, i);
        std::string def;
        // Until the general settings hold values the sheet offers the defaults.
        if (g.stat1 == 0 && r > 0) def = numtext(s.databases.params.record(r).defaultvalue);
        sheet.lines.push_back(sheetline(i, entrycaption(s.databases.params, list, i), false, def));
    }
    sheet.count = kCalculationRows;
    const std::string values[] = {numtext(g.waste), numtext(g.waste2), numtext(g.waste3),
                                  numtext(g.divert), numtext(g.csecth), numtext(g.pH),
                                  numtext(g.sludge), numtext(g.xstart), numtext(g.ystart)};
    for (int i = 1; i <= kCalculationRows; ++i) sheet.values.set(i, 1, values[i - 1]);
    st.proppurpose = 30;
    return sheet;
}

namespace {

// What both general settings sheets do first: the sums go out of date, the
// settings get their defaults when they never had values, and the working
// record becomes the general record.
const unitrec& opengeneral(Session& s, std::int16_t mode) {
    nounithelp(s);
    PropertyDialogState& st = s.propdialog;
    Project& p = s.project;
    p.sumsvalid = 0;
    st.editscope = 1;
    {
        DefaultsWork w = s.defaults();
        loadgendefaults(w);
    }
    s.calc.workunit = p.unittemplates[generalSettingsTemplate];
    st.propmode = mode;
    st.proppurpose = 13;
    return p.unittemplates[generalSettingsTemplate];
}

} // namespace

SheetRequest cmdgd1(Session& s) {
    opengeneral(s, storeGeneral);

    SheetRequest sheet;
    sheet.caption = "general defaults";
    const std::string list = readlist(s, paramrecord::generalList1);
    for (int i = 1; i <= kGeneralRows; ++i)
        sheet.lines.push_back(sheetline(i, entrycaption(s.databases.params, list, i), false));
    sheet.count = kGeneralRows;
    std::vector<std::vector<std::string>> texts;
    gendefaulttexts(s.calc.workunit, texts);
    for (int k = 1; k <= kGeneralRows; ++k) sheet.values.set(k, 1, texts[static_cast<std::size_t>(k)][1]);
    return sheet;
}

SheetRequest cmdgd2(Session& s) {
    const unitrec& g = opengeneral(s, storeGeneral2);

    SheetRequest sheet;
    sheet.caption = "general defaults 2";
    const std::string list = readlist(s, paramrecord::generalList2);
    int n = 0;
    for (int i = 1; i <= kGeneral2Rows; ++i) {
        sheet.lines.push_back(sheetline(i, entrycaption(s.databases.params, list, kGeneral2Offset + i), false));
        if (listposition(list, kGeneral2Offset + i) > 0) n = i;
    }
    sheet.lines.resize(static_cast<std::size_t>(n) + 1);
    sheet.count = n;
    const std::string values[] = {numtext(g.startunit), numtext(g.csectl), numtext(g.depth), numtext(g.rsv6),
                                  numtext(g.openi),     numtext(g.openo),  numtext(g.xend),  numtext(g.yend),
                                  numtext(g.split1),    numtext(g.wflow),  numtext(g.split2)};
    for (int i = 1; i <= kGeneral2Rows; ++i) sheet.values.set(i, 1, values[i - 1]);
    return sheet;
}

SheetRequest cmdfileloc(Session& s) {
    nounithelp(s);
    s.propdialog.propmode = storeFolders;
    SheetRequest sheet;
    sheet.caption = "program file location";
    sheet.lines.push_back(" 1  1  2 41 18  4  1  directory for program files ; 0");
    sheet.lines.push_back(" 2  1  3 41 18  4  2  directory for project files; 0");
    sheet.count = 2;
    return sheet;
}

SheetRequest cmdprojinfo(Session& s) {
    nounithelp(s);
    SheetRequest sheet;
    sheet.caption = "project information";
    for (const char* line : {" 1  1  2 31 40  4  1  main title; ", " 2  1  3 41 20  4  2  author; ",
                             " 3  1  4 31 40  4  3  Comments ; ", " 4  1  5 31 40  4  4    comments (contd); ",
                             " 5  1  6 31 40  4  5    comments (contd); ", " 6  1  7 31 40  4  6    comments (contd); "})
        sheet.lines.emplace_back(line);
    sheet.count = 6;
    s.propdialog.propmode = storeProject;
    return sheet;
}

namespace {

// What a settings sheet belongs to, for its messages; empty for a
// calculator sheet, which the dialog names by its caption.
std::string settingsplace(int mode) {
    switch (mode) {
    case storeGeneral:
    case storeGeneral2: return "the general settings";
    case storeCalculation: return "the calculation parameters";
    default: return {};
    }
}

} // namespace

std::string sheetplace(const Session& s, const SheetOwner& owner) {
    const int mode = owner.mode;
    const bool unit = mode == storeCollection || mode == storeTreatment || mode == storeDiversion;
    if (!unit) return settingsplace(mode);
    const std::string type = typecalled(s, owner.work.type);
    return owner.scope == 1   ? "the defaults of unit type " + type
           : owner.scope == 3 ? "the units of type " + type
                              : "unit " + std::to_string(owner.selected);
}

std::optional<SheetStore::Refusal> sheetrefusal(Session& s, const SheetOwner& owner, int rows) {
    const int mode = owner.mode;
    const bool general = mode == storeGeneral;
    const bool unit = mode == storeCollection || mode == storeTreatment || mode == storeDiversion;
    if (!unit && !general) return std::nullopt;
    const std::string place = sheetplace(s, owner);
    unitrec work = owner.work;
    // The sheet stores into the unit it was opened on while that unit is
    // still what the sheet shows: not into a unit deleted (or given another
    // type) while it was open, which would bring back its old record.
    if (unit && owner.scope == 0 && owner.unit.tag() != 0) {
        // Found by what the unit is, not by its number: renumbering may have
        // put another unit (of the same type) at the number it was opened on.
        if (std::string why = owner.unit.why(s.project, "its sheet was open", [&](int t) { return typecalled(s, t); });
            !why.empty()) {
            const int n = sheetunit(s.project, owner);
            const int at = n != 0 ? n : owner.unit.number();
            const int now = at >= 1 && at <= maxUnits ? s.project.units[static_cast<std::size_t>(at)].type : 0;
            return SheetStore::Refusal{0, owner.unit.called(), "type", static_cast<double>(now), "the unit " + why, {}};
        }
    } else if (unit && owner.scope == 0 && owner.selected >= 1 && owner.selected < optimizeElement) {
        const int now = s.project.units[static_cast<std::size_t>(owner.selected)].type;
        if (now != work.type)
            return SheetStore::Refusal{0, place, "type", static_cast<double>(now),
                                       now == 0 ? "the unit was deleted while its sheet was open"
                                                : "the unit was given another type (" + typecalled(s, now) +
                                                      ") while its sheet was open",
                                       {}};
    }
    const std::span<const std::string> texts = std::span<const std::string>(s.propdialog.proptexts).subspan(11, 20);
    // A flag as typed: storing rounds it.
    if (!general)
        for (int row = 1; row <= std::min(rows, static_cast<int>(texts.size())); ++row) {
            const double typed = leadingnumber(texts[static_cast<std::size_t>(row - 1)]);
            if (std::string why = wholerowproblem(work.type, mode, row, typed); !why.empty())
                return SheetStore::Refusal{row,   place, std::string(sheetfieldofrow(mode, row)),
                                           typed, std::move(why), {}};
        }
    storesheettexts(work, mode, texts, rows);
    if (general) {
        // The general settings take what the air can be: the one range of
        // each field, as the units sheet, a load and the sweep take them.
        const std::vector<RefusedValue> refused = generalrecrefusals(work);
        if (refused.empty()) return std::nullopt;
        const RefusedValue& r = refused.front();
        return SheetStore::Refusal{sheetrowoffield(mode, r.field), place, r.field, r.value, r.why, {}};
    }
    const auto refused = unitrecrefusal(work);
    if (!refused) return std::nullopt;
    return SheetStore::Refusal{sheetrowoffield(mode, refused->field), place, refused->field, refused->value,
                               refused->why, {}};
}

void storesheet(Session& s, std::int16_t& mode, int rows) {
    SheetOwner owner = sheetowner(s);
    owner.mode = mode;
    storesheet(s, owner, rows);
    mode = 0;
}

void storesheet(Session& s, const SheetOwner& owner, int rows) {
    PropertyDialogState& st = s.propdialog;
    Project& p = s.project;
    const int mode = owner.mode;
    unitrec& work = s.calc.workunit;
    work = owner.work;
    const std::span<const std::string> texts = std::span<const std::string>(st.proptexts).subspan(11, 20);
    auto text = [&](int row) -> const std::string& { return texts[static_cast<std::size_t>(row - 1)]; };
    bool stored = true;

    switch (mode) {
    case storeCollection:
    case storeTreatment:
    case storeDiversion: {
        storesheettexts(work, mode, texts, rows);
        const int selected = owner.selected;
        if (owner.scope == 1) {
            if (selected >= 1 && selected < generalSettingsTemplate)
                p.unittemplates[static_cast<std::size_t>(selected)] = work;
        } else if (owner.scope == 3) {
            globalupdate(s, selected);
        } else if (const int n = sheetunit(p, owner); n >= 1 && n < optimizeElement) {
            // What the sheet never shows is the unit's as it stands: its
            // links (which renumbering and deletions change while the sheet
            // is open), its place, its wastes and diversion.
            unitrec& u = p.units[static_cast<std::size_t>(n)];
            keepunitplace(work, u);
            u = work;
        }
        break;
    }
    case storeGeneral:
        storesheettexts(work, mode, texts, rows);
        p.unittemplates[generalSettingsTemplate] = work;
        break;
    case storeCalculation:
    case storeGeneral2:
        storesheettexts(p.unittemplates[generalSettingsTemplate], mode, texts, rows);
        break;
    case storeProject: {
        systemrec& d = p.sysdesc;
        if (rows >= 1) d.maintitle = text(1);
        if (rows >= 2) d.author = text(2);
        for (int k = 1; k <= 4; ++k)
            if (rows >= 2 + k) d.projectcomments[static_cast<std::size_t>(k)] = text(2 + k);
        break;
    }
    case storeFolders:
        if (rows >= 1) s.databases.datafolder = withseparator(text(1));
        if (rows >= 2) s.databases.workfolder = withseparator(text(2));
        break;
    default:
        stored = false;
        break;
    }
    if (stored) p.needupdate = 1;
    clearcodes(s, st.propmode);
}

} // namespace tarven::unitinput
