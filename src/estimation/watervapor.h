#pragma once
// Water vapour of the unit conditions: the vapour pressure of water and the
// water content of air over a water surface; and the oil a unit's water
// carries, with the share of the current compound that the oil holds.

#include "core/project.h"
#include "estimation/estimation.h"

namespace tarven {

// Vapour pressure of water (mmHg) at T (C), from the closed form
// p = exp((1/(T + 273.16) - 0.00393673) / -0.0001841304): 23.70 mmHg at 25 C,
// 921.7 mmHg at 100 C.
double watervaporpressure(double tempC);

// Water vapour of air at temperature T (C) and relative humidity RH (a
// fraction): the mole fraction y of water vapour, RH x p / 760 with p the
// vapour pressure of water, and z = 2.888e-6 x RH x RH x p / (T + 273.16).
// RH above 1 becomes 1 in the caller's variable. Below 0 C y is 0.006; at
// 100 C or more T becomes 100 in the caller's variable and y is 1; in both
// cases z is left as it was.
void watervapor(double& T, double& RH, double& y, double& z);

// The oil of a unit's water and the current compound's split between oil
// and water at temperature T (C).
//   fo   the oil's weight fraction of the water: for a unit number 1 to 400,
//        (0.2 sludge + oil + 0.2 solids) / wflow / 1000 from the unit's
//        loads (g/s) and water flow (L/s), 0 without flow; for any other
//        number the caller's value. Written back.
//   K    the oil-water partition coefficient of the current compound by
//        the project's oil-water partition method (koilwater)
//   R    compound in the oil over compound in the water, fo K / (1 - fo)
//   phi  the share of the compound in the oil, R / (R + 1)
//   a    the factor that carries Henry's law to the whole stream: the
//        concentration in the water over that of the stream,
//        (1 - phi) / (1 - fo)
// Above 0.95 the water is taken as a 5 % aqueous phase for a:
// a = (1 - phi5) / 0.05 with R5 = 0.95 K / 0.05; an fo of 1 or more becomes
// 1, with R 99999 and phi 1.
// The oil content (weight fraction) of `water` L/s carrying `oil`, `solids`
// and `sludge` (biomass) g/s: the solids and biomass count one fifth as oil;
// 0 without water.
inline double oilcontent(double oil, double solids, double sludge, double water) {
    return water > 0 ? (0.2 * sludge + oil + 0.2 * solids) / water / 1000.0 : 0.0;
}

void oilpartition(EstimationContext& ctx, const Project& project, double& fo, double& K, double& R, double& phi,
                  int unit, double& a, double T);

} // namespace tarven
