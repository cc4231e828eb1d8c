// The trickling filter (unit type 27): the feed water, mixed with water
// recirculated from the filter outlet, is sprayed over a bed of filter media
// through which air flows. The compound is lost to the air during the
// spray's fall; in the bed it is stripped into the air and biodegraded by the
// biomass on the media.
#pragma once

#include "engine/road.h"

#include <cstdint>
#include <functional>

namespace tarven {

// The procedures of other unit families that the filter calls; an entry
// nobody filled does nothing (its outputs keep what the model gave them).
struct FilterServices {
    // A droplet of diameter d (cm) falling h cm: its fall velocity v (cm/s)
    // and overall liquid-side coefficient K (cm/s) from Dv, Dl (cm2/s) and
    // Henry's law H (atm-m3/mol).
    std::function<void(double d, double& v, double h, double Dv, double Dl, double H, double& K)> droplettransfer;
    // Ground-level concentration c (g/m3) at x m downwind of an area source
    // of q g/s per m2 at wind speed u (m/s) in stability class 1 to 6.
    std::function<void(Engine&, double x, int stability, double q, double u, double& c)> areadispersion;
};

// Stages of the bed: the media depth (m) over the media size (cm), whole or
// not, at most 25 and at least 1.
double filterstages(double depth, double size);

// The bed as a cascade of N well-mixed stages, counted from the bottom where
// the gas G (gmol/s) enters at the compound's mole fraction yin and the water
// L (gmol/s) leaves; the water enters the top at xin. In each stage the
// water is held tau / N seconds, loses kb (per s) to first-order
// biodegradation and exchanges ka (per s) with the gas of equilibrium ratio
// m (y/x). m below 1e-20 becomes 1e-20 and N its whole part, at least 1,
// both written back. The answer is the sum of the cascade driven by the
// water and the cascade driven by the gas: yout the gas leaving the top,
// xout the water leaving the bottom, fe the share of the input (xin L +
// yin G, 1 when that is 0) that the gas carries off, fbio the share
// biodegraded (0 below 1e-5). Without gas no compound moves between the
// phases; without water the gas leaves as it came.
void filtertransfer(double G, double L, double& m, double kb, double ka, double& N, double tau, double yin,
                    double& yout, double xin, double& xout, double& fe, double& fbio);

// parmlist of the unit: 2 water temperature (C), 3 media size (cm; 0 means
// 1), 4 liquid holdup (share of the bed volume), 5 void fraction (0 means
// 0.5), 7 media depth (m), 8 air flow through the bed (m3/s), 9 transfer
// rate in the bed (per s; 0 computed), 10 spray height (cm), 11 spray
// droplet diameter (cm), 12 spray loss of the reference compound (0: from
// the droplets), 13 biomass (g/L), 14 filter diameter (m), 15 recirculation
// fraction (1 or more counts as 0.99), 19 pH.
//
// A unit without flow ends untouched. Otherwise the fractions emitted and
// biodegraded (of the water's and the arriving gas's load together) go into
// the unit's results, resultlist 107 and 172 to 181, calc.unitfe and, when
// the biomass works at its full rate, calc.unitconc; the bed's air goes to
// the vent link that starts at the unit. While report.printdetails is 1 the
// steps, the material balance and the downwind concentrations are reported.
void tricklingfiltermodel(Engine& e, std::int16_t& unit, const FilterServices& services);

} // namespace tarven
