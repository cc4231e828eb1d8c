#pragma once
// The collection system's entries on the calculation road.

#include "engine/road.h"

namespace tarven {

// Fills the road's entries that the collection library owns (flow steps and
// the models of the collection unit types).
void registercollection(Road& road);

} // namespace tarven
