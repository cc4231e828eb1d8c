// What the routings of water and loads share: the number of routing passes,
// the walk along end units, and the rule for diversions that would take more
// than what reaches their unit.
#pragma once

#include "core/project.h"
#include "engine/road.h"

#include <span>

namespace tarven {

// The routing passes R: the routing pass count of the general settings; 0
// gives 200, and anything below 10 (negatives included) gives 10. No ceiling.
int routingpasses(const Project& project);

// The unit a walk along end units goes on to from u: 0 when u is an exit,
// and when its end unit is 0, names no unit, or is a free unit number.
inline int nextunit(const Project& p, int u) {
    const int end = p.units[static_cast<std::size_t>(u)].endunit;
    if (end == u || end < 1 || end > maxUnits) return 0;
    return p.units[static_cast<std::size_t>(end)].type == 0 ? 0 : end;
}

// True for a unit number 1 to 400 whose record is in use (type not 0).
inline bool inuse(const Project& p, int u) {
    return u >= 1 && u <= maxUnits && p.units[static_cast<std::size_t>(u)].type != 0;
}

// The diversions at one unit each take their share of the whole arriving
// amount. When their shares add up to more than 1, every share is scaled down
// in proportion so that together they take exactly the whole and nothing
// negative goes on; the scaling is reported once in the run. Returns the
// factor applied (1 when nothing was scaled).
double limitshares(Engine& e, int unit, std::span<double> shares);

} // namespace tarven
