// The calculation of one unit for the current compound: its parameters, the
// gas and nitrogen inputs some kinds need, the steps of its type in the model
// table, and its outflow written into a waste when it diverts to one.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// Nothing while stopflag is 1. Sets currentunit, loads the unit's parameters,
// gathers the gas of the vent links that end at a unit of type above 17
// (but not 47 to 50), resets the nitrogen state before a livestock unit
// (type above 50), sets loadmult and the unit's addition unittrans to 0, runs
// the type's steps, and rewrites
// waste divert - 1 from the outflow of a unit that diverts to a waste. A unit
// number outside 1 to 401 does nothing.
void calcunit(Engine& e, std::int16_t& unit);

// The engine's own steps of the model table.
// Condenser (18): parmlist 2 to 13 and 22 from the unit and the gas arriving
// through its vent links.
void condenserinputs(Engine& e, std::int16_t& unit);
// Exit and diversions (46 to 49): cout := cin.
void passthrough(Engine& e, std::int16_t& unit);
// Receptor (57): parmlist 30 and 31 (and the source factors, emptied first)
// summed over every unit (a unit that does not emit the compound adds its
// factor only), then the concentration stored in the receptor's row of the
// receptor table. The system pass runs it once more after its last pass.
void receptorstep(Engine& e, std::int16_t& unit);

} // namespace tarven
