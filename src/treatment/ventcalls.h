// The exhaust of a treatment unit handed to the vent link that starts at it.
// It stands where the engine's vent coupling is called and does nothing until
// that coupling is linked in, so a unit without vent links computes as it
// will then.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// The unit's exhaust gas (m3/s at T, C) to its vent link.
void unitlinkventflow(Engine& e, std::int16_t& unit, double& gasflow, double& T);

} // namespace tarven
