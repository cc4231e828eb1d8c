// The landfill (unit type 43): a cell of given area and depth filled with the
// waste that reaches it and covered by a cap. The fill is one well-mixed
// store whose compound partitions into the gas-filled pores (Henry's law for
// an aqueous waste, Raoult's law for an oily one) and leaves with four gas
// paths: biogas, barometric pumping, diffusion through the cap and a
// biodegradation sink of Monod form. Their sum gives a first-order release
// constant; the gas that leaves the cell goes to the cell's vent link.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// The mass of compound per cm3 of gas (g/cm3) at the gas mole fraction G x x
// and T (C): G MW x 273 / (22400 (T + 273)).
double gasmolarvolume(double G, double MW, double x, double T);

// parmlist of the unit: 2 fill temperature (C), 3 cap thickness (cm; 0 or
// less: no cap diffusion), 4 air-filled and 5 total porosity of the cap, 6
// cell area (m2), 7 gas-filled fraction of the fill that breathes, 8
// barometric change (mbar/day; its size counts), 12 liquid content (volume
// fraction), 13 oil molecular weight (0 means 180), 14 evaluation time
// (months; a negative time counts as 0), 15 cell depth (m), 16 biogas yield
// (cm3 per g biomass-h), 17 active biomass (g/L; also multiplies Kmax in the
// sink), 18 biogas factor, 19 pH.
//
// The fill holds all that reaches the unit (`throughloads`: its water, oil,
// solids and biomass with what its diversions take there). The area goes
// into the unit's results first. A unit without water, a fill
// time of 0, an evaluation time or area of 0 end the model early. Otherwise
// the fractions emitted (`feunit`, `e` = cin x the emitted fraction),
// biodegraded (`crem`) and left in the fill (`fremain`) by the evaluation
// time go into the unit's results, which balance the load that entered
// (`cout` 0); the average rate over the evaluation time is reported. The
// barometric and biogas flow goes to the vent link that starts at the unit
// when it is above 0.
void landfillmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
