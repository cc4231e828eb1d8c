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

// What lies upstream of each unit of the network as its end units lay it:
// the units whose end unit it is (itself left out), in number order. The
// rules of the air network that ask what reaches a unit read these, never a
// unit's `startunit` field (which names where a vent link or a diversion
// starts; for any other unit it holds whatever the sheet last drew there),
// so that a plant gives the same air flows however its units are numbered
// and whichever of its feeders was drawn last.
class UnitFeeders {
public:
    UnitFeeders(const Project& p, int n) : of_(static_cast<std::size_t>(std::max(n, 0)) + 1) {
        for (int j = 1; j <= n; ++j) {
            const int end = p.units[static_cast<std::size_t>(j)].endunit;
            if (end >= 1 && end <= n && end != j) of_[static_cast<std::size_t>(end)].push_back(j);
        }
    }
    // The units that end at unit i (none for a number outside the network).
    const std::vector<int>& of(int i) const {
        static const std::vector<int> none;
        return i >= 1 && static_cast<std::size_t>(i) < of_.size() ? of_[static_cast<std::size_t>(i)] : none;
    }

private:
    std::vector<std::vector<int>> of_;
};

// A collection unit (types 1 to 15): a line of the air network.
inline bool collectionline(const unitrec& u) { return u.type >= 1 && u.type <= 15; }

} // namespace tarven
