// The confinement structure model (unit type 52): the floor of identical
// animal barns under one of four ways of handling the waste: periodic
// flushing, litter on the floor, a subfloor containment discharged and
// refilled with recycle water, or scraping. It generates the nitrogen of the
// barns' animals and, for ammonia, closes the unit's nitrogen balance.
//
// Parameters (parmlist): 2 temperature (C), 3 animals in one barn, 4 mass per
// animal (lb), 5 animal code, 6 animal water use (lb per 1000 lb of animal per
// year), 8 management method (2 litter, 6 scraping), 9 management option (1
// to 4 the nitrogen conversion mode; 2 flushing, 3 subfloor, 5 scraping; with
// litter the litter depth in cm), 14 removal interval (h), 15 floor area of
// one barn (ft2), 18 number of barns.
//
// Type 62 (`unit62model`) is reserved: it computes nothing and keeps its
// results.
#pragma once

#include "engine/road.h"
#include "livestock/services.h"

#include <cstdint>

namespace tarven {

void confinementmodel(Engine& e, std::int16_t& unit, const LivestockServices& services);
void unit62model(Engine& e, std::int16_t& unit);

} // namespace tarven
