/*
 * Ties box positions of a unit window to fields of the unit's record: position i is entry i - 1 of
 * the layout unitsheetfields gives for the unit's type. Ranges, shown texts and stored values all
 * use this lookup. Storing goes through s.calc.parmlist, so the window's list must be in place
 * there before storewindow is called.
 */
#include "unitinput/windowstore.h"

#include "core/paramdb.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "core/numtext.h"
#include "engine/unitparms.h"

namespace tarven::unitinput {

namespace {

constexpr int kFirstPosition = 2;
constexpr int kLastPosition = 19;

// Also turns away 0, the number HeldUnit::find gives for a unit not found.
bool isunitnumber(int unit) { return unit >= 1 && unit <= maxUnits; }

} // namespace

FieldRange windowboxrange(int type, int i) {
    const std::span<const std::string_view> layout = unitsheetfields(type);
    // The lower bound is tested first, so the cast never sees a negative i. With 12 entries, 12
    // reads layout[11] and 13 gives Any.
    if (i < kFirstPosition || static_cast<std::size_t>(i) > layout.size()) return FieldRange::Any;
    return unitfieldrange(type, layout[static_cast<std::size_t>(i) - 1]);
}

std::string typecalled(const Session& s, int t) {
    // Trimmed before the test, so a name of blanks also becomes "type 70".
    const std::string name(trimends(unittypename(s.window.unittypes, s.databases.params, t)));
    return name.empty() ? "type " + std::to_string(t) : name;
}

std::string windowunitgone(const Session& s, const HeldUnit& unit) {
    const Project& p = s.project;
    const std::string why = unit.why(p, "this window was open", [&](int t) { return typecalled(s, t); });
    if (why.empty()) return {};
    return unit.called() + " " + why + (unit.find(p) == 0 ? ": there is no unit to store into" : std::string());
}

std::string windowrecordtext(const Project& p, int unit, int i) {
    if (!isunitnumber(unit)) return {};
    unitrec u = p.units[static_cast<std::size_t>(unit)];
    const std::span<const std::string_view> layout = unitsheetfields(u.type);
    if (i < kFirstPosition || static_cast<std::size_t>(i) > layout.size()) return {};
    const float* f = unitsinglevalue(u, layout[static_cast<std::size_t>(i) - 1]);
    return f ? numtext(*f) : std::string();
}

void storewindow(Session& s, int unit, const std::function<bool(int)>& typed, const std::optional<std::string>& name) {
    if (!isunitnumber(unit)) return;
    Project& p = s.project;
    unitrec& u = p.units[static_cast<std::size_t>(unit)];
    const unitrec before = u;
    unitrec own = before;
    const std::span<const std::string_view> layout = unitsheetfields(before.type);
    bool any = false;
    for (int k = kFirstPosition; k <= kLastPosition && static_cast<std::size_t>(k) <= layout.size(); ++k) {
        if (typed(k)) {
            any = true;
            continue;
        }
        // A position without a single value gives null and leaves its list element alone.
        if (const float* f = unitsinglevalue(own, layout[static_cast<std::size_t>(k) - 1]))
            s.calc.parmlist[static_cast<std::size_t>(k)] = *f;
    }
    saveunitparms(p, s.calc, unit);
    if (name) u.name = *name;
    // Compared after the name is set, so a new name alone counts as a change; otherwise the whole
    // record goes back, undoing whatever saveunitparms wrote to it.
    if (!any && u.name == before.name) u = before;
}

} // namespace tarven::unitinput
