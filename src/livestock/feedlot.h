// The feed lot model (unit type 58): a set of identical open lots on which
// the animals' waste lies until it is scraped off. It generates the animals'
// nitrogen with its own constants, converts organic nitrogen (nitrogen mode
// 3, or 9 with a soil NO share) and, for the ammonia solids methods 1 to 3,
// takes the loss from the waste surface over an application time from the
// slab transfer.
//
// Parameters (parmlist): 2 temperature (C), 3 animals on one lot, 4 mass per
// animal (lb), 5 animal code, 6 animal water use (lb per 1000 lb of animal
// per year), 7 scraping interval (days), 8 soil NO fraction (percentage = 100
// x value), 14 management code (1 to 3; others are not implemented), 15 lot
// area (ft2), 18 number of lots.
#pragma once

#include "engine/road.h"
#include "livestock/services.h"

#include <cstdint>

namespace tarven {

void feedlotmodel(Engine& e, std::int16_t& unit, const LivestockServices& services);

// The manure record of a feed lot management code and animal code (0: none).
long feedlotmanurerecord(int management, int animal);

} // namespace tarven
