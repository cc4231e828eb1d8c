// The surface impoundment (unit type 36): a quiescent pond of given length,
// width and depth that the waste water flows through or is held in for a
// given time. The compound leaves it to the air from the quiet surface, is
// biodegraded (with its hydrolysis, a first-order rate of its own), and,
// in a pond whose solids settle, leaves with the settled solids, the oil and
// the diverted flows. The pond also grows biomass from the dissolved solids.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 water temperature (C); 3 length (m), also the
// downwind distance of the dispersion estimate; 4 depth (m; 0 ends the model
// at once); 5 width (m); 6 biomass (g/L); 7 plug flow (1), else completely
// mixed; 8 holding time (months; above 0 the flow follows from it and the
// unit's wflow is rewritten); 9 biomass growth factor (1/h); 10 the solids
// settle (1); 19 pH.
//
// A pond without depth, without volume, or without flow or holding time
// stores nothing (calc.unitfe 0). Otherwise the fractions emitted,
// biodegraded (hydrolysis included, never as an emission) and carried off
// with the settled solids and the diversions go into the unit's results with
// its coefficients, Henry's law, biomass production and the share of the
// dissolved solids it converts; resultlist 182 to 188 and 192.
void surfaceimpoundmentmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
