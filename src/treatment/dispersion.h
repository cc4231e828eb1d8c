// How a unit's emission disperses downwind: the plume spreads of the
// dispersion table, and the ground-level concentration at the downwind edge
// of an area source (a pond, a filter bed). The surface impoundment, the
// trickling filter, the livestock impoundment and the receptors use them.
//
// Stability classes run from 1 (the most unstable) over 4 (neutral) to 6
// (the most stable).
#pragma once

#include "estimation/dispersiontable.h"

namespace tarven {

// The plume spreads sigma-y and sigma-z (m) at x m downwind in class `cls`.
// The table's records run from the farthest distance to the nearest; x takes
// the record after the last one whose X / 1000 lies beyond x (record 1 when
// none does), so the last record serves every distance below the one before.
// sigma-y = tan(c - d ln(x / 1000) degrees) x 465.11628 x / 1000, never below
// 0; sigma-z = a (x / 1000)^b, or 5000 m where a is 5000, and never above
// 5000 m. No table, a class outside 1 to 6 or a distance of 0 or less gives 0
// for both.
void dispersion(const DispersionTable& table, double x, int cls, double& sigmay, double& sigmaz);

// Ground-level concentration (g/m3, before the caller's factor 2 of a plume
// at the ground) at the downwind edge of an area source x m long, emitting
// q g/s per m2 at a wind speed u m/s in class `cls`: the sum over 20
// crosswind strips at x0 + i x / 20 (i = 1 to 20) of (q x / 20) / (2 sz u),
// with the Briggs urban sigma-z sz = a s (1 + b s)^p of the class. A wind,
// class, rate or length of 0 gives 0; a strip without spread adds nothing.
double areadispersion(double x, double x0, int cls, double q, double u);

} // namespace tarven
