// The mix tank (type 24) whose water carries more than 5 % oil: the compound
// partitions into the oil, and the tank loses it through its agitated and
// quiet surface and to the air blown through it, under an optional cover.
// The aerated basin model hands such a tank to it.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 temperature (C), 3 length, 4 width, 5 depth (m),
// 6 surface agitated by one aerator (m2), 7 number of aerators, 8 power of
// one aerator (hp), 9 impeller diameter (cm), 10 rotation speed (rpm), 11
// power efficiency (at least 0.01, written back), 12 oxygen-transfer
// correction, 13 flow mode (0 completely mixed), 15 air flow through the
// water and vent flow (m3/s), 16 control-device efficiency, 17 cover code
// (0 open; 1 covered, the headspace leaving with the air of 15; above 0
// otherwise covered and swept with that air per m2; below 0 covered with a
// control device of minus the value, at most 1), 19 pH.
//
// A unit record without water flow of its own stores an empty result; a
// total flow of 0 ends the model after the vent-gas addition. Otherwise the
// fractions emitted (surface and blown air) and biodegraded go into the
// unit's results (area the surface, extra value the depth) and resultlist,
// with calc.unitconc, calc.unitfe, calc.controleff and calc.inletsolids; a
// covered tank whose headspace leaves with its air hands that air, at the
// water temperature, to its vent link.
void oilymixtankmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
