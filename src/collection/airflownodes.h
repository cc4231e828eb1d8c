// The view of the project that the air-flow network works through: the unit
// records, their nodes and results by unit number, with numbers outside the
// records standing for the blank record 0.
#pragma once

#include "engine/calc.h"
#include "core/project.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tarven {

struct AirflowNodes {
    Project& project;
    Calc& calc;
    int n; // unitcount, within 0 to 400
    // Per unit number, whether the unit's vent takes up its balance, as the
    // last flow pass of the air-flow network left the records (empty before
    // the first).
    std::vector<char> byvent;

    AirflowNodes(Project& p, Calc& c) : project(p), calc(c), n(std::clamp<int>(p.unitcount, 0, maxUnits)) {}

    static std::size_t rec(int i) { return i >= 0 && i <= optimizeElement ? static_cast<std::size_t>(i) : 0; }
    unitrec& unit(int i) { return project.units[rec(i)]; }
    ventrec& node(int i) { return calc.ventrec[rec(i)]; }
    resultrec& result(int i) { return calc.unitresults[rec(i)]; }
    // A unit number of the network, 1 to unitcount.
    bool inside(int i) const { return i >= 1 && i <= n; }
    bool islink(int i) { return inside(i) && unit(i).type == 16; }
};

} // namespace tarven
