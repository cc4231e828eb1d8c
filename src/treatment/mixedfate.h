// The fate of the compound in a held body of water, and the surface
// coefficient of a basin stirred by mechanical aerators. Both keep no state
// of a model: the aerated basins, the impoundments, the livestock impoundment
// and the optimization window call them as they are.
#pragma once

#include "core/compoundrec.h"
#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"

namespace tarven {

// Biodegradation with Monod kinetics and a lumped first-order rate k (1/hr)
// for every other path, over a residence time tau (hr), for the compound
// `compound` (its stored Kmax / K1 is the half-saturation constant Ks, mg/L;
// 1 when K1 is 0 or less).
//   C0      mg/L entering              X     g/L active biomass (plug flow
//   Kmax    mg/g-hr at the unit's T           with G > 0: grows in place)
//   spare   not read                   S     mg/L sorbing solids (plug flow)
//   G       mg/L growth substrate (plug flow; used up in place)
//   C       out: mg/L in the unit and leaving it
//   fbio    out: fraction of the load biodegraded
//   fe      out: fraction removed by the first-order paths
//   ratio   out: C / C0, written only when C0 > 0
//   mode    0 completely mixed (closed form); any other value plug flow
//           (at most 1000 time steps, each removing about 1 %)
//   Kp      L/g partition to solids and biomass (plug flow)
//   zeroed  out: 0 in plug flow when C0 is 0; else not written
//   source  mg/L-hr added along the residence time (plug flow)
//   sorbed  out when given: the fraction of the load held by the solids and
//           biomass at the end of a plug-flow walk ((1 - fd) of what is
//           left, fd the dissolved share); 0 in the completely mixed mode
// A completely mixed unit without residence time passes the compound on
// (C = C0, nothing removed); a plug-flow walk that makes no step keeps the
// dissolved share of the entering state and removes nothing. In plug flow
// the fractions are of all that entered, C0 + source x tau (the walk runs
// with a source even when C0 is 0, and a source in the time a walk of 1000
// steps did not reach passes on), and fbio counts only what the walk
// removed beyond the first-order paths: the sorbed remainder is not
// biodegraded.
void monodfractions(const compoundrec& compound, double C0, double& X, double Kmax, double k, double spare, double S,
                    double& G, double tau, double& C, double& fbio, double& fe, double& ratio, int mode, double Kp,
                    double& zeroed, double source, double* sorbed = nullptr);

// Overall surface coefficient (m/s) of a basin with N aerators, each
// agitating a (m2) of the whole surface A (m2), at depth Dcm (cm): the
// area-weighted mean of the agitated and the quiescent coefficients. The
// agitated gas side follows the general settings' choice (0 impeller
// correlation, 1 agitatedkg, 2 aeratortransfer), the wind is the general
// settings' wind speed, the water temperature is calc.parmlist[2].
// Written back: dimp 0 becomes 60 cm; eta and alpha below 0.01 become 0.83;
// a 0 becomes A, and below 0.1 m2 becomes 0.1 (the agitated area N x a keeps
// the value received, at most A); H (y/x) 0 becomes 1e-15. resultlist 300 and 301
// receive the agitatedkg and aeratortransfer values on every call, and
// mode 0 also fills resultlist 172 to 178. A surface of 0 gives 0.
// `spare` is not read (callers pass the length in cm).
double agitatedsurface(const Project& project, Calc& calc, Report& report, double spare, double Dcm, double rpm,
                       double& dimp, double Dv, double P, double& eta, double& alpha, double& a, double N, double Dl,
                       double& H, double A, int mode);

// Gas-side coefficient (m/s) of an agitated zone: the quiescent coefficient
// of the whole surface raised by the aerator power per area. a 0 becomes A
// and eta below 0.01 becomes 0.83 (written back); without any area the
// power raises nothing.
double agitatedkg(const Project& project, Report& report, double Dcm, double Dv, double P, double& eta, double& a,
                  double A);

// Gas-side coefficient (m/s) of the spray an aerator throws up over its area
// a (m2). eta below 0.01 becomes 0.83 and a below 0.1 becomes 0.1 (written back).
double aeratortransfer(const Project& project, Report& report, double Dv, double P, double& eta, double& a);

} // namespace tarven
