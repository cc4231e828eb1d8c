// Container loading (unit type 41): the filling of barrels, tank trucks,
// rail tank cars, marine ships or barges with waste liquid. The compound is
// lost with the vapour displaced while a container is filled (the loading
// loss L = 12.46 S M p / T) and with spills during storage in the containers
// (a spill factor times a volatilization fraction).
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 liquid temperature (C), 3 container kind (0
// barrels, 1 tank trucks, 2 rail tank cars, 3 marine ships, 4 barges), 4
// volume of one container (m3), 5 holding time (days; 0 from the volume and
// the flow), 6 sealed after loading (1), 7 splash loading (1; otherwise
// submerged), 8 liquid molecular weight (below 18 counts as 18, which marks
// water), 9 clean, 10 dedicated and 11 vapour-balance service (1 each), 19 pH.
//
// Without a holding time and without flow, or when the holding time stays 0,
// the model ends with calc.unitfe 0 and the unit's results untouched.
// Otherwise calc.unitfe, the loading and storage fractions together (at most
// 1), goes into the unit's results with the kind's height and area. No
// resultlist slot is written and nothing goes to a vent link.
void containerloadingmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
