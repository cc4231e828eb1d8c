/*
 * Searches a waste's code text for its marks and, from the gas mark, settles which one vent link
 * takes a gas stream entering a unit.
 */
#include "engine/wastecodes.h"

#include "core/numtext.h"
#include "engine/gaslinks.h"

#include <algorithm>
#include <cstddef>

namespace tarven {

bool isgaswaste(const wasterec& w) { return w.code.str().find("GAS") != std::string::npos; }

int gasstreamlink(const Project& project, int unit, const Calc* calc) {
    // Clamping the stored count first lets the check below bound the array index too.
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    if (unit < 1 || unit > n) return 0;
    const unitrec& u = project.units[static_cast<std::size_t>(unit)];
    bool stream = false;
    // The range test must come before the lookup: an inlet number outside 0 to lastWaste then
    // counts as no gas stream.
    for (int w : {u.waste, u.waste2, u.waste3})
        stream = stream || (w >= 0 && w <= lastWaste && isgaswaste(project.wastes[static_cast<std::size_t>(w)]));
    return stream ? firstlinkof(project, calc, unit) : 0;
}

bool carriesgasstream(const Project& project, int link, const Calc* calc) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    if (link < 1 || link > n || project.units[static_cast<std::size_t>(link)].type != 16) return false;
    // A start unit out of range gives 0, which no link of 1 or more equals.
    return gasstreamlink(project, project.units[static_cast<std::size_t>(link)].startunit, calc) == link;
}

bool isdayswaste(const wasterec& w) { return w.code.str().find("DAYS") != std::string::npos; }

double wastedays(const wasterec& w) {
    const std::string& code = w.code.str();
    const std::size_t at = code.find("DAYS");
    // For "S DAYS 90", at is 2 and reading starts at 6, on " 90"; a code ending in "DAYS" leaves
    // an empty view, since at + 4 is then just the length.
    return at == std::string::npos ? 0.0 : leadingnumber(std::string_view(code).substr(at + 4));
}

} // namespace tarven
