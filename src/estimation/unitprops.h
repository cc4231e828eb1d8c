#pragma once
// The current compound at a unit's temperature and pH, which every unit
// model evaluates before it computes transfer rates, and the small property
// services beside it: the diffusivity correlations, the block of property
// report lines and the multi-stage equilibrium fraction.

#include "core/compoundrec.h"
#include "core/project.h"
#include "core/report.h"

namespace tarven {

// Properties of `compound` at T (C):
//   k1    first-order biorate, k1 x 1.046^(T - 25)                 L/g-hr
//   kmax  zero-order biorate, kmax x theta^(T - 25), theta the
//         compound's factor (1.046 when below 0.99 or above 1.1)   mg/g-hr
//   dl    dl x Tr, 0.00001 when that is 0; Tr = (T + 273.16)/298.16 cm2/s
//   dv    dv x Tr^1.75, at least 0.001                             cm2/s
//   vp    vp25 x E, E the Antoine ratio P(T)/P(25) from B and C    mmHg
//   hl    hl x E, for an acid ("k") or base ("b") times its
//         un-ionised fraction at the pH; at least 1e-25           atm-m3/mol
//         (ammonia, masterrecord::ammonia, takes Ka = 10^-(10 - 0.03 T))
// The pH selector: below 0 the pH itself (its magnitude); above 0 a unit
// number (rounded) whose pH is used; 0 no pH. A unit number outside 1 to 401
// gives no pH. While report.printdetails is 1 the values go into the report.
void compoundprops(const compoundrec& compound, const Project& project, Report& report, double& k1, double& kmax,
                   double& dl, double& dv, double& vp, double& hl, double T, double phSelector);

// Liquid diffusivity (cm2/s) 0.0001518 (MW / density)^-0.6, shortened to 9
// characters; a zero MW becomes 90 and a zero density 1 in the caller's
// variables.
double dlestimate(float& mw, float& density);

// Gas diffusivity (cm2/s) by the correlation that every caller uses (method
// 2), shortened to 9 characters; the same zero replacements.
double dvestimate(float& mw, float& density);

// Seven report lines of a preceding compoundprops call's results (callers
// call it only while printdetails is 1).
void printcompoundprops(const compoundrec& compound, Report& report, double k1, double kmax, double dl, double dv,
                        double vp, double hl);

// The fraction stripped by N equilibrium stages at the equilibrium ratio K
// (y/x) and the liquid-to-vapour molar flow ratio: N of 0 or less becomes 1 and above 30
// becomes 30, a ratio of 0 becomes 1 (both in the caller's variables); K 0
// leaves the fraction as it was.
void stagefactor(float K, float& fraction, float& stages, float& ratio);

} // namespace tarven
