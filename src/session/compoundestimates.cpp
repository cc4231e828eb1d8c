/*
 * Connects the estimation routines to a session and words what they changed. The first functions
 * build an estimation context from the session's current compound, databases and report, then pass
 * it on with the shared window state. The others compare two states of the project compounds:
 * storedestimates finds the records that differ, changedvalues lists their differences, and
 * storedestimatesnote frames the lines for the user. A caller therefore has to copy the compounds
 * before it runs the estimates.
 */
#include "session/compoundestimates.h"

#include "core/numtext.h"
#include "session/session.h"

#include <cstddef>

namespace tarven {

// The context is built anew for each call, so it reflects the compound that is current at that
// moment.
EstimationContext estimationcontext(Session& s) {
    return EstimationContext{s.calc.curcompound,      s.calc.mixture,    s.databases,
                             s.calc.propworklist,     s.report,          s.platform.messages,
                             s.compoundestimates.estimatereport, &s.compoundestimates.flagbook};
}

void autoprops(Session& s, std::int16_t& hascode) {
    EstimationContext ctx = estimationcontext(s);
    // The project and editslot are handed over along with the context, so the caller sets
    // curcompound and editslot to the same compound first, as cmdfix does for each one.
    autoprops(ctx, s.project, s.calc.editslot, s.compoundestimates.windows, hascode);
}

void autopropsnote(Session& s, std::int16_t& hascode, std::string& note) {
    EstimationContext ctx = estimationcontext(s);
    // Unlike autoprops, this call is given neither the project nor a slot.
    autopropsnote(ctx, s.compoundestimates.windows, hascode, note);
}

void propreport(Session& s, double T) {
    EstimationContext ctx = estimationcontext(s);
    propreport(ctx, s.project, s.calc.editslot, s.compoundestimates.windows, s.compoundestimates.refchoice, T);
}

void propbycolumn(Session& s, double T, int column, int index, std::string& value, std::string& label) {
    EstimationContext ctx = estimationcontext(s);
    propbycolumn(ctx, s.project, s.compoundestimates.windows, s.compoundestimates.tables, T, column, index, value,
                 label);
}

namespace {

// The number fields of a compound record that an estimate may fill, as the
// notes name them.
struct NamedValue {
    // A pointer to member lets one loop in changedvalues compare and copy every listed field; a
    // field added to the table is covered without further code.
    float compoundrec::*field;
    const char* words;
    const char* unit;
};
// The order here is the order in the notes. Each unit starts with its own space, so a value
// without a unit ends cleanly with an empty string.
constexpr NamedValue kNamedValues[] = {
    {&compoundrec::mw, "molecular weight", " g/mol"},
    {&compoundrec::density, "density", " g/cm3"},
    {&compoundrec::vp25, "vapor pressure at 25 C", " mmHg"},
    {&compoundrec::hl, "Henry's law constant", " atm-m3/mol"},
    {&compoundrec::k100, "K (y/x) at 100 C", ""},
    {&compoundrec::dl, "diffusivity in water", " cm2/s"},
    {&compoundrec::dv, "diffusivity in air", " cm2/s"},
    {&compoundrec::bp, "boiling point", " C"},
    {&compoundrec::antoinea, "Antoine constant A", ""},
    {&compoundrec::antoineb, "Antoine constant B", ""},
    {&compoundrec::antoinec, "Antoine constant C", ""},
    {&compoundrec::logkow, "log10 octanol-water partition coefficient", ""},
    {&compoundrec::kmax, "Kmax", " mg/g-hr"},
    {&compoundrec::k1, "K1", " L/g-hr"},
    {&compoundrec::hydroka, "hydrolysis rate or Ka", ""},
    {&compoundrec::solubility, "solubility in water", " ppmw"},
    {&compoundrec::tempfactor, "biorate temperature factor", ""},
};

// The group code: parts 1 and 2, and groups 19 to 21 in the tail.
std::string groupcode(const compoundrec& c) { return c.code1 + c.code2 + c.tail.substr(0, 3); }

// What changed from `was` to `now`, each value with what it holds now.
std::string changedvalues(const compoundrec& was, const compoundrec& now) {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    compoundrec rest = was; // what no named value covers
    // Every reported difference is also copied into rest. If only the boiling point went from 180
    // to 184, rest then holds 184 and equals now, so the closing comparison adds nothing.
    for (const NamedValue& v : kNamedValues) {
        if (was.*v.field == now.*v.field) continue;
        add(std::string(v.words) + " " + fmtnum(now.*v.field) + v.unit);
        rest.*v.field = now.*v.field;
    }
    if (groupcode(was) != groupcode(now)) {
        add("UNIFAC group code");
        rest.code1 = now.code1;
        rest.code2 = now.code2;
        // Only the first three characters of the tail belong to the group code; a difference
        // further on stays in rest and is reported as other entries.
        rest.tail.replace(0, 3, now.tail.substr(0, 3));
    }
    if (was.hlref != now.hlref) {
        add("Henry's law reference " + std::to_string(now.hlref));
        rest.hlref = now.hlref;
    }
    // This catches changes in fields without a name of their own, so a record that differs never
    // yields an empty text.
    if (!(rest == now)) add("other entries of its record");
    return text;
}

} // namespace

std::vector<std::string> storedestimates(const ProjectCompounds& before, const Project& after, int count) {
    std::vector<std::string> stored;
    // Place 0 of the array is not a list place, and a count above 400 stops at the last compound.
    for (int i = 1; i <= count && i <= lastCompound; ++i) {
        const compoundrec& was = before[static_cast<std::size_t>(i)];
        const compoundrec& now = after.compounds[static_cast<std::size_t>(i)];
        if (was == now) continue;
        const std::string name = trimmedName(now);
        // A changed record without a name at place 7 is listed as "compound 7".
        stored.push_back((name.empty() ? "compound " + std::to_string(i) : name) + ": " + changedvalues(was, now));
    }
    return stored;
}

std::vector<std::string> storedestimatesnote(const std::string& what, const std::vector<std::string>& stored) {
    // The result has at least one line, so cmdfix has something to show even when no record
    // changed.
    if (stored.empty()) return {what + " stored nothing: no project compound lacked a property it estimates."};
    std::vector<std::string> lines{what + " stored these estimates in the project compounds:"};
    lines.insert(lines.end(), stored.begin(), stored.end());
    lines.push_back("The figures of the last Update are of the compounds as they were: Update calculates them anew.");
    return lines;
}

} // namespace tarven
