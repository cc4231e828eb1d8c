#include "unitinput/windowstore.h"

#include "core/projectfiles.h"
#include "core/numtext.h"
#include "engine/unitparms.h"

namespace tarven::unitinput {

namespace {

constexpr int kFirstPosition = 2;
constexpr int kLastPosition = 19;

bool isunitnumber(int unit) { return unit >= 1 && unit <= maxUnits; }

} // namespace

FieldRange windowboxrange(int type, int i) {
    const std::span<const std::string_view> layout = unitsheetfields(type);
    if (i < kFirstPosition || static_cast<std::size_t>(i) > layout.size()) return FieldRange::Any;
    return unitfieldrange(type, layout[static_cast<std::size_t>(i) - 1]);
}

std::string windowunitgone(const Project& p, int unit, int type, const std::string& name) {
    const int now = isunitnumber(unit) && unit <= p.unitcount ? p.units[static_cast<std::size_t>(unit)].type : 0;
    if (now == type) return {};
    const std::string called = "unit " + std::to_string(unit) + (name.empty() ? std::string() : " (" + name + ")");
    if (now == 0) return called + " was deleted while this window was open: there is no unit to store into";
    return called + " was given another type (" + std::to_string(now) + ") while this window was open";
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
        if (const float* f = unitsinglevalue(own, layout[static_cast<std::size_t>(k) - 1]))
            s.calc.parmlist[static_cast<std::size_t>(k)] = *f;
    }
    saveunitparms(p, s.calc, unit);
    if (name) u.name = *name;
    if (!any && u.name == before.name) u = before;
}

} // namespace tarven::unitinput
