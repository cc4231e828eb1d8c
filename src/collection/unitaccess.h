// What the collection models share to reach a unit: its record, its results,
// its node in the air-flow network and whether the report wants the steps.
#pragma once

#include "engine/road.h"

#include <cstddef>

namespace tarven {

// A unit number the models calculate: 1 to 401.
inline bool collectionunit(int u) { return u >= 1 && u <= lastResultUnit; }
inline unitrec& unitof(Engine& e, int u) { return e.project.units[static_cast<std::size_t>(u)]; }
inline resultrec& resultsof(Engine& e, int u) { return e.calc.unitresults[static_cast<std::size_t>(u)]; }
// The unit's node in the air-flow network (the unit numbers 1 to 401 above).
inline ventrec& nodeof(Engine& e, int u) { return e.calc.ventrec[static_cast<std::size_t>(u)]; }
inline bool stepdetails(const Engine& e) { return e.report.printdetails == 1; }

} // namespace tarven
