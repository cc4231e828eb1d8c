#pragma once
// The calculation road with every entry that the libraries of this program
// fill: the estimation services, the collection system, and (as they land)
// the treatment and livestock models.

#include "engine/road.h"

namespace tarven {

Road registeredroad();

} // namespace tarven
