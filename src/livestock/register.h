#pragma once
// The livestock library's entries on the calculation road.

#include "engine/road.h"

namespace tarven {

// Fills the road's entries that the livestock library owns (the clearing of
// the nitrogen state before every livestock unit, the receptor's sources).
void registerlivestock(Road& road);

} // namespace tarven
