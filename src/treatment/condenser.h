// The condenser (unit type 18): one equilibrium stage on a vent gas stream,
// the overhead vapour of a steam stripper for example. The gas arriving
// through vent links is cooled to the exit temperature, with direct-contact
// cooling water if any; water vapour condenses down to saturation, and the
// compound splits between the exit gas and the condensate by Henry's law,
// corrected for an oil phase in the condensate; the water holds at most the
// compound's solubility. The condensate becomes the unit's water flow and oil load.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit, as the engine fills it from the arriving gas (or the
// condenser window): 2 oil fraction of the condensate, 3 exit temperature
// (C), 5 water-vapour mole fraction of the entering gas, 6 direct cooling
// water (L/s), 9 non-condensable fraction of the entering gas, 10 entering
// gas (mol/s), 11 compound in the entering gas (ppmv), 13 condenser
// pressure (psig; at or below -14.7 the user is told once and 0 is taken),
// 19 pH, 22 (1: the non-condensable fraction is taken as 1
// - element 5). Elements 4, 8 and 12 are not used.
//
// Writes the unit record's vent flow, `twastef`, `wflow` (the condensate,
// L/s) and oil load, the unit's results (the exit gas, the compound in the
// condensate as `cline` and `cout`, the compound the gas brings as
// `unittrans` and the share of it the exit gas takes away, of the unit's
// load cin + unittrans, as `feunit`; the water vapour leaving in mol/s), resultlist 172 to 181, and hands the exit gas, with its own water
// vapour and dry gas, to the unit's vent link through the engine's vent
// coupling (without a link the compound in
// the exit gas is the unit's emission). Eleven report lines while
// report.printdetails is 1, after those of the properties and the oil split.
void condensermodel(Engine& e, std::int16_t& unit);

} // namespace tarven
