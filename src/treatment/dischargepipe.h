// The discharge pipe (unit type 56): an open pipe that pours the unit's water
// in free fall onto a surface. The falling stream is stripped as the
// collection system's open-pipe waste drop works it out.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 water temperature (C), 3 pipe diameter (cm), 4
// exposed drop (cm), 19 pH. The model writes element 5, the unit's flow in
// cm3/s (over any value typed there), and element 6, the share of the
// compound that is free to leave: 1 minus the shares sorbed on solids,
// biomass and oil that the partition left in the unit's results when the
// general sorption option is 1 (held within 0 to 1), else 1.
//
// A unit without flow still runs the drop (with a flow of 0). The unit's
// result area becomes 0, calc.inletsolids the solids, biomass and oil coming
// from upstream (g/s); the drop stores the fraction emitted. While
// report.printdetails is 1 the sorbed shares are reported after the drop's
// lines.
void dischargepipemodel(Engine& e, std::int16_t& unit);

} // namespace tarven
