// The waste pile (unit type 44) and the land treatment unit (type 45): the
// waste that reaches the unit is collected and spread at once over the
// unit's area, worked into the soil to a given depth at a given loading, and
// leaves the soil by diffusion through the air-filled pores while it is
// biodegraded. For an evaluation time the model gives the fractions emitted,
// biodegraded and left in the soil; nothing leaves with water.
//
// Also the effective diffusivity of a gas in a porous layer, which the
// landfill and the livestock models use as well.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// Effective diffusivity of a gas of diffusivity D in a porous layer (cm2/s
// when D is in cm2/s). First a total porosity below the air-filled one is
// raised to it, an air-filled porosity of 0 becomes the total porosity and a
// model of 0 becomes 1, each written back. Model 1 (Millington and Quirk):
// D e_a^3.33 / e_t^2, 0 without pores; model 2: D e_a^1.333; any other: 0.
double porousdiffusivity(double D, double& totalporosity, double& airporosity, int& model);

// parmlist of the unit: 2 soil temperature (C), 3 incorporation depth (cm;
// 0 ends the model after the partition step), 4 total and 5 air-filled
// porosity of the soil, 6 oil molecular weight (0 means 180), 7 evaluation
// time (days; a negative time counts as 0), 8 biodegradation factor (times
// Kmax; 0 means none), 9 waste loading (g/cm3 of soil; 0 means 0.01), 11 area
// (m2), 19 pH.
//
// The soil takes all that reaches the unit (`throughloads`: its water, oil,
// solids and biomass with what its diversions take there). A unit without
// water stores zeros. Otherwise the unit's partition shares are worked out
// for the applied waste (those solids and oil and the water the soil
// holds); the fractions emitted
// (calc.unitfe), biodegraded and left go into the unit's results (`e`,
// `crem`, `fremain`; `cout` 0) and resultlist 172 to 188, and the compound per
// cm3 of soil into calc.unitconc. While report.printdetails is 1 the soil
// phases and the basis of the calculation are reported.
void landtreatmentmodel(Engine& e, std::int16_t& unit);

} // namespace tarven
