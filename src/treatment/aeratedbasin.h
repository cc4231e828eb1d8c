// The mixed and aerated basins: the mix tank (type 24), the aerated and
// biological basins (26, 28, 29, 38) and the submerged-aeration basin (30).
// The water is one body with a residence time; the compound leaves it through
// the agitated and quiet surface, with the air blown through the water, onto
// the suspended solids and by hydrolysis (first-order paths), and by Monod
// biodegradation, all solved together by monodfractions. The basin grows
// biomass, may be covered (swept with air, or with a control device) and
// hands a mix tank that carries much oil to the oily mix tank.
#pragma once

#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 temperature (C), 3 length, 4 width, 5 depth (m),
// 6 area agitated by one aerator (m2), 7 number of aerators, 8 power of one
// aerator (hp), 9 impeller diameter (cm), 10 speed (rpm), 11 power efficiency
// (at least 0.01), 12 oxygen-transfer correction, 13 flow mode (0 completely
// mixed, any other value plug flow), 14 substrate removal rate of the biomass
// (mg/g-h), 15 air blown through the water, also the vent air of a covered
// basin (m3/s), 16 biomass (g/L; type 24: the control-device efficiency, no
// biomass), 17 cover code (see mixedbasin.h), 18 pumping of one aerator
// (m3/s; type 38: the control-device efficiency; with the general
// specified-coefficient switch the overall surface coefficient, m/s), 19 pH.
// Type 30 reads 6 as the fraction of the surface made turbulent by the
// rising air and 7 as a further fraction; its aerators are fixed (see
// risingairsurface) and 8 to 12 are not read.
//
// General settings read: modelOption (1: Henry's law corrected for the
// sorbed compound), aeratedBasinOption (1: element 18 is the surface
// coefficient and no pumping counts), the unit-inlet option (1: the biomass
// growth of biomassrate) and biomassValue (its half-saturation, mg/L).
//
// A zero flow ends the model after the vent-gas addition; so does a basin
// without volume (or a type 30 without turbulent surface), which is
// reported once in a run. Nothing is stored then. Otherwise the unit's
// results hold the fractions emitted (surface and diffused air), biodegraded
// (hydrolysis included) and the biomass made (`bios`) with the share of the
// dissolved solids converted (`fdissol`); resultlist 172 to 188 the
// coefficients and the split, 179 the stripping time constant (min) and 182
// the stripping half-time against five pump turnovers.
void aeratedbasinmodel(Engine& e, std::int16_t& unit);

// The virtual aerators of a submerged-aeration basin (type 30): one for every
// 23 m2 of turbulent surface `At` (m2), at least one, each of
// submergedAeratorPower hp.
double submergedaerators(double At);
inline constexpr double submergedAeratorPower = 15.0;

// The biomass grown in a basin from the dissolved solids entering it.
//   rate  in: substrate removal rate (mg/g-h); out: times 1.046^(T - 25)
//   Xs    biomass in the basin (g/L)        Bin  biomass entering (g/s)
//   Q     flow (m3/s, above 0)              DS   dissolved solids entering (g/s)
//   tau   residence time (hr)
//   Xg    out: biomass grown (mg/L)         Pb   out: production (mg/hr)
//   fconv out: share of the dissolved solids counted as converted beforehand
// parmlist 25 is the yield (0 becomes 0.5, written back); when parmlist 27
// is 1, parmlist 28 is the share converted beforehand. The half-saturation
// is the general settings' biomassValue (10 mg/L when not above 0).
void biomassrate(const Project& project, Calc& calc, double& rate, double T, double Xs, double Bin, double Q,
                 double DS, double tau, double& Xg, double& Pb, double& fconv);

// Surface coefficient (m/s) of a basin with the aerators of parmlist 6 to 12
// over the surface A (m2), Lcm the length (cm), Dcm the depth (cm), H
// Henry's law in mole-fraction form. Element 11 is raised to 0.01 and the
// elements agitatedsurface writes back change in parmlist.
double aeratorsurface(const Project& project, Calc& calc, Report& report, double Lcm, double Dcm, double Dv,
                      double Dl, double& H, double A);

// The virtual surface aerators of a submerged-aeration basin: one 15-hp
// aerator (1200 rpm, 60 cm, efficiency 0.85, correction 0.86) for every
// 23 m2 of turbulent area At, at least one, spread over the surface A (m2)
// the rising air reaches. n and a receive the count and the area of each
// (as agitatedsurface leaves it).
double risingairsurface(const Project& project, Calc& calc, Report& report, double Lcm, double Dcm, double Dv,
                        double Dl, double& H, double At, double A, double& n, double& a);

} // namespace tarven
