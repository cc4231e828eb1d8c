// How fast an aerated basin strips the compound from its water: the rate
// constants of its agitated and quiet surface and of the air blown through
// it, explained line by line for the detailed report of one unit.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// Makes the unit the current unit and loads its parameters (for any type).
// For the aerated basins of types 28, 29 and 30 it then writes the
// explanation into the report whatever printdetails holds: the submerged
// air and inlet concentration before and after the vent-gas addition, and,
// when the unit has flow, the overall surface coefficient, the surface and
// submerged-air rate constants, the residence time, the stripping time
// constant and half-life. It needs the unit's results of a calculation of
// the current compound. A basin without depth or volume shows rate
// constants of 0 and no time constant. It leaves calc.inletconc after the
// vent addition, calc.controleff of the cover, the unit's area and the
// surface coefficients in resultlist 172 to 178.
void strippingreport(Engine& e, std::int16_t& unit);

} // namespace tarven
