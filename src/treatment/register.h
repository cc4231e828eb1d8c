#pragma once
// The treatment library's entries on the calculation road.

#include "engine/road.h"

namespace tarven {

// Enters the treatment unit models in the road's model table.
void registertreatment(Road& road);

} // namespace tarven
