// The storage tank (unit type 34): waste liquid held for a holding time and
// passed on. An open tank (open area above 0) loses the compound through its
// open surface during the holding time; a closed fixed-roof tank loses it
// with the vapour pushed out at every filling (working loss) and breathed
// out with the daily temperature swing (breathing loss), by the empirical
// fixed-roof equations, over an aqueous or an oily liquid.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 liquid temperature (C); 3 open area (m2; 0 or
// less a closed tank, above the cross-section cut to it); 4 loading
// multiplier (0 means 1); 5 molecular weight of the liquid (18 marks water;
// 0 or less counts as 18, said once); 6 holding time (days; 0 from the
// volume and the flow); 7 paint factor; 8 diameter (m); 9 vapour space height
// (m); 10 daily temperature change (C, its size); 11 liquid depth (m; 0 the
// constant-level option); 12 oil content (% by weight; 0 from the start
// unit's loads); 13 working-loss product factor (0 means 1); 19 pH.
//
// Without holding time and flow the model says so and stores nothing; so it
// does, silently, for a tank without cross-section. Otherwise the fraction
// emitted (at most 1) goes into the unit's results, calc.unitfe, resultlist
// 172 to 188 and 192, and the tank's liquid flow goes to its vent link.
void storagetankmodel(Engine& e, std::int16_t& unit);

// The working-loss turnover factor at N turnovers a year: 1 up to 36, then
// (180 + N) / (6 N).
double turnoverfactor(double N);
// The breathing-loss factor of a tank Dft feet across: 1 above 30 ft, below
// 0.0771 Dft - 0.0013 Dft^2 - 0.1334, but not below 0 (the smallest tanks
// breathe nothing).
double smalldiameterfactor(double Dft);

// Compares a holding time of tmonths months of a volume V (m3) with the flow
// Q (m3/s) of unit `unit`: when the flow the holding time implies differs
// from Q by more than 2 % of it, a message says both. A holding time that
// implies no flow (no volume) is not compared.
void checkholdingtime(Engine& e, double tmonths, double V, double Q, int unit);

} // namespace tarven
