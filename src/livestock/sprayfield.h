// The spray field (unit type 53): liquid waste sprayed from a nozzle loses
// the compound to the air as the jet rises, as the droplets fall back and
// from the ponded surface until the waste infiltrates.
//
// Parameters (parmlist): 2 temperature (C), 3 spraying time (h/day; 0: no
// spray, the load passes), 5 droplet diameter (cm), 6 spray height (ft),
// 7 field area (m2), 9 infiltration time (min).
//
// The rise uses a fixed nozzle: 1 cm across, 1 L/s, the wind plus 2000 cm/s
// on the jet, 3 s of rise. The fall takes the droplet's terminal velocity and
// coefficient from the droplet transfer; the surface stage a ponding depth of
// 0.02 m with the wind over a fetch of a tenth of the field's side (at least
// 500 cm).
#pragma once

#include "engine/road.h"
#include "livestock/services.h"

#include <cstdint>

namespace tarven {

void sprayfieldmodel(Engine& e, std::int16_t& unit, const LivestockServices& services);

// The fetch (cm) of the surface stage over a field of A m2.
double sprayfetch(double A);

// The stages in order: the fall acts on what the rise left, the surface on
// what the spray left. spray receives the spray's fraction; returns the
// overall fraction.
double spraycombination(double rise, double fall, double surface, double& spray);

} // namespace tarven
