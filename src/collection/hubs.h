// The drain hub family: the drain drop hub (type 3), covered drain hub (4),
// manhole (5), area drain or opening (10) and sealed headspace unit (12).
// The water that drops into the unit meets the air passing its opening in
// one equilibrium stage.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// The hub of unit u (1 to 401; other numbers do nothing). With a drain flow
// F (L/s, from the unit's wastes) and air through the opening (the unit's
// `vent`, cm3/s: below 0 headspace gas leaves, above 0 outside air is drawn
// in) the dropping water, (cwaste - ewaste) / F / 1000 g/g, and the air meet
// in a full equilibrium stage: fevent is the stage's fraction; gas leaving
// carries Yo to the air (ehub, vvent, yvent) from yin at the base; air drawn
// in carries Yo down (yin, vin). Without flow an open unit clears its gas
// fields; gas leaving a dry opening keeps yvent = yin.
void drainhubmodel(Engine& e, std::int16_t& unit);

// The same, each after its own header lines.
void coveredhubmodel(Engine& e, std::int16_t& unit);
void manholemodel(Engine& e, std::int16_t& unit);
void areadrainmodel(Engine& e, std::int16_t& unit);
void sealedheadspacemodel(Engine& e, std::int16_t& unit);

} // namespace tarven
