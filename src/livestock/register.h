#pragma once
// The livestock library's entries on the calculation road.

#include "engine/road.h"
#include "livestock/services.h"

namespace tarven {

// The treatment procedures the livestock models call, as far as the
// treatment library provides them (the others stay empty).
LivestockServices livestockservices();

// Fills the road's entries that the livestock library owns: the clearing of
// the nitrogen state before every livestock unit, the receptor's sources and
// the livestock models of the model table, which call the given services.
void registerlivestock(Road& road, const LivestockServices& services = livestockservices());

} // namespace tarven
