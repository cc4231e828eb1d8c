// Mass-transfer coefficients that the treatment, collection and livestock
// models, the sheet readout and the property calculators share: gas-side and
// liquid-side coefficients of a liquid surface (chosen by a model number that
// callers pass as it stands), of packing, and of an open trench.
//
// Surface coefficients are in gmol/(cm2 s), a molar flux per unit
// mole-fraction difference: a liquid-side value times 0.18 is m/s, a
// gas-side value times 240 is m/s. Inputs: velocities in cm/s, lengths in
// cm, diffusivities in cm2/s, temperatures in C.
//
// While `Report::printdetails` is 1 the functions that say so write their
// steps into the report buffer; otherwise they write nothing. Arguments that a
// function writes back are references; the others are values.
#pragma once

#include "core/report.h"

namespace tarven {

// Friction velocity of the wind over a water surface (cm/s) from the wind
// speed U (cm/s): U (6.1 + 0.0063 U)^0.5 / 100.
double windfrictionvelocity(double U);

// Gas-film coefficient of a surface from the gas speed U, the length d of
// the surface and the gas diffusivity Dv, by model:
//   1 J-factor, 2 Mackay and Mat., 3 Mackay and Yeun (wind over a
//   surface; d not used), 4 a plain velocity form, 5 the modified J-factor,
//   6 a fixed value scaled by the diffusivity (U and d not used).
// U < 0 or Dv = 0 gives 1e-20 (so does d = 0 for models 1, 2, 4 and 5) and
// nothing is reported; a zero result, or an unknown model, gives 0.1 / 24300.
// Reports model 3's Schmidt number and friction velocity and, for every
// model, the coefficient in m/s with the model number.
double kgsurface(Report& report, double U, double d, double Dv, int model);

// Liquid-film coefficient of a surface from the velocity U (the wind for
// the wind-driven models, the water for the stream models), h (a depth in cm
// as a rule; the fetch-to-depth ratio for model 6, a length of the caller's
// for model 7), the liquid diffusivity Dl and the temperature T (model 7: a
// factor of the caller's), by model:
//   1 and 2 stream reaeration forms, 3 Owens, 4 a sorbing-surface form,
//   5 Mackay and Yeun from the wind, 6 the quiescent wind-shear surface
//   (Springer, falling back to Mackay and Yeun), 7 a clarifier form in h,
//   `eighth` and T, 8 the municipal sewer form, 9 the turbulent-stream form,
//   10 Mackay and Yeun from the stream's friction velocity, 11 a sewer form
//   in the slope.
// h <= 0, U < 0 or Dl = 0 gives 1e-20. Models 8 and 11 put 0.002 into a zero
// `seventh` (the slope); models 9 and 10 set `eighth` to 0 (the roughness of
// their smooth-wall friction velocity). Model 7 with `eighth` = 0 and an
// unknown model give 0. Only model 6 reports.
double klmodel(Report& report, double U, double h, double Dl, double T, int model, double& seventh,
               double& eighth);

// Gas-film coefficient kg (cm/s) in packing of size d (cm) and void fraction
// e at the gas molar flux G. No flux, a size of 0 or a void fraction of 1
// gives 0.
void kgpacking(double d, double e, double G, double& kg);

// Liquid-film coefficient kl (cm/s) in packing of size d (cm) at the liquid
// velocity v (cm/s). A negative v becomes its magnitude and a zero Dl
// becomes 1e-5, both in the caller's variables; a size of 0 gives 0.
void klpacking(double d, double& v, double& Dl, double& kl);

// Liquid-side coefficient kl (m/s) of an open trench carrying Q (cm3/s) at
// depth h (cm) over width W (cm), by the Owens reaeration formula scaled to
// the compound's diffusivity; 0 for a zero width or depth. Reports its eight
// lines whatever the width and depth.
void trenchkl(Report& report, double Q, double h, double W, double Dl, double& kl);

} // namespace tarven
