// Spreading manure and fertilizer on land: the field application model (unit
// type 61, from emission-factor records) and the broadcast application model
// (unit type 59, from the spread layer itself or from rate records).
//
// Field application parameters (parmlist): 2 temperature (C), 3 emission-
// factor source (0 the application records by method; 1 to 3 the low,
// default or high value of record 578; 4 to 7 its further numbers), 4
// application rate (lb N/acre; below 0.001 counts as 0.001), 5 value choice
// (0 low, 1 default, 2 high, other the record's first further number), 6
// application method, 7 application time (days; below 0.1 counts as 0.1),
// 8 soil handling (1 to 3), 9 record choice value (0, below 12, 12 or more),
// 10 animal code, 11 specified area (m2; 0 estimates it from the load and
// the rate), 12 release record (above 450 names it).
//
// Broadcast parameters: 2 temperature (C), 3 application depth d (cm; 0 no
// transfer), 6 application method m (1 to 3 the slab kind; 4 and above the
// rate records 571 to 575), 7 application time (days), 9 manure bulk density
// (g/cm3), 11 area (m2), 12 solids fraction; a kind-3 layer also reads 4
// (total porosity), 5 (air-filled porosity), 8 (biomass) and 9 (water content).
// The broadcast layer is all the water and oil that reach the unit
// (`throughloads`: with what its diversions take there), its solids the
// solids fraction of that water.
#pragma once

#include "engine/road.h"
#include "livestock/services.h"

#include <cstdint>

namespace tarven {

// Acts only for ammonia; other compounds leave the unit as it was.
void fieldapplicationmodel(Engine& e, std::int16_t& unit);
void broadcastmodel(Engine& e, std::int16_t& unit, const LivestockServices& services);

// The field application's record of the ammonia percentage for manure (source
// 0) by method, soil handling and record choice; 0 where none applies.
long fieldpercentrecord(int method, int soil, double choice);

} // namespace tarven
