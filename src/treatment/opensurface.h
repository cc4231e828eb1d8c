// The open quiescent surface (unit types 21 and 22): a basin or channel whose
// quiet surface loses the compound to the air, with an oil film, a
// ventilated headspace, a swept-headspace mode with a control device, and
// biodegradation by suspended biomass.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 water temperature (C), 3 kl (m/s), 4 length and 5
// width of one unit (m), 6 depth (m), 7 vent air through one unit's
// headspace (m3/s), 8 oil content (% by weight, read when the general
// calculation mode is 2), 9 oil-film fraction of the surface, 10 oil
// molecular weight, 11 oil density (g/cm3; 0 means 0.7), 12 active biomass
// (g/L), 13 number of identical units (type 22 only), 15 control-device
// efficiency, 16 sweep air per area (m3/s per m2), 17 headspace mode (1 swept
// with a control device, otherwise open), 19 pH.
//
// A unit without flow ends with calc.unitfe 0 and its results untouched.
// Otherwise the fractions emitted, biodegraded and their paths go into the
// unit's results and resultlist (107, 172 to 188), calc.unitfe and
// calc.controleff are set, and one unit's sweep air (m3/s, at the water
// temperature) goes to its vent link.
// While report.printdetails is 1 the oil-corrected Henry's law constant and
// the residence time are reported.
void opensurfacemodel(Engine& e, std::int16_t& unit);

} // namespace tarven
