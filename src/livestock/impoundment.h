// The livestock impoundment or lagoon (unit type 51): organic nitrogen of the
// inflow converts to ammonia at a first-order rate that doubles with a given
// temperature rise; the compound sorbs to solids, biomass and oil, strips to
// air through the quiescent surface, hydrolyses and biodegrades in the mixed
// liquid. For ammonia it closes the unit's nitrogen balance.
//
// Parameters (parmlist): 2 liquid temperature T (C), 3 length L (m, also the
// distance of the downwind table), 4 depth D (m; 0: the unit is not
// calculated), 5 width W (m), 6 biomass X (handed to the biodegradation step), 7 flow mode of the
// biodegradation step (1 plug flow, else completely mixed),
// 8 holding time (months; above 0 it replaces the flow and sets plug flow), 9 biomass rate
// factor (1/h), 10 solids settle (1 = yes), 11 nitrogen conversion rate at
// 25 C (1/month), 12 temperature rise that doubles it (C), 13 organic
// nitrogen in the impoundment (mg N/L; 0 = the mixed-tank value), 14
// temperature prediction (1 = yes).
//
// Outputs besides the stored fractions: area, slot 64 (`fdissol`, the
// biomass production over half the dissolved solids entering), `bios` (the
// biomass production, g/s), `kg` and `kl` (m/s), `koc` (Henry's law y/x),
// slot 73 (g/s biodegraded and hydrolysed), resultlist 192 (the outlet
// concentration), parmlist 800 to 803 (flux estimate, equilibrium gas
// concentration, kl, Henry's law y/x) and, with a holding time, the unit's
// `wflow`.
#pragma once

#include "engine/road.h"
#include "livestock/services.h"

#include <cstdint>

namespace tarven {

void impoundmentmodel(Engine& e, std::int16_t& unit, const LivestockServices& services);

// The predicted liquid temperature (C) of the impoundment from its water
// temperature (parmlist 2) and the air and wind of the general settings: the
// air temperature moved towards the water by the gas film's share of the
// resistance to heat transfer.
void impoundmenttemperature(Engine& e, double& Tp);

// The first-order conversion rate (1/s) at T (C) of k25 per month at 25 C
// that doubles with every rise of dT C; no temperature correction when dT
// gives none (0).
double conversionrate(double k25, double dT, double T);

} // namespace tarven
