// The gas-phase unit (unit type 20): a device on the vent network that
// receives the vent gas of other units through vent links, removes a fixed
// fraction of the compound and passes the rest on through its own vent link.
// It has no water side.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// The removal efficiency eff (fraction) is the unit record's first
// parameter (the field that loads into parmlist element 2); a value above 1
// is read as a percentage (the user is told once) and the result kept
// within 0 to 1. Gathers the gas
// of the links that end at the unit, stores the captured load eff x `vup` as
// the control-device load, and hands the rest ((1 - eff) of the compound,
// mole fraction (1 - eff) `yup`, with the arriving gas's flow, temperature
// and water vapour) to the vent link that starts at the unit, which takes
// the unit's gas flow as its own when it has none; without one
// the rest is the unit's emission. The unit record's vent flow is the gas
// flow (cm3/s) and its temperature the gas temperature. resultlist 170 to
// 192 are cleared, then 172 to 177 listed. The compound the gas brings,
// `vup`, is the unit's addition `unittrans`, and `feunit` is its share of the
// unit's load (cin + unittrans): all of it leaves with the gas, to the
// control device or on; water that reaches the unit passes on unchanged.
void gasunitmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
