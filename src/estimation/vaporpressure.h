#pragma once
// Vapour pressure of the current compound: the Antoine equation
// log10(P/mmHg) = A - B / (T + C) (T in C) with its constants from the
// compound record, the partial pressure over a dilute solution, the Antoine
// constants estimated from the normal boiling point or fitted through
// measured points, the Henry's law constant carried to a temperature by
// UNIFAC, and two properties of humid air.

#include "core/compoundrec.h"
#include "estimation/estimation.h"

namespace tarven {

// The vapour pressure of `compound` at T (C) in atm, shortened to 9
// characters of its number text. A compound without Antoine A or B leaves P
// as the caller had it; an A above 30 gives 0. The exponent is capped at 50.
void vpantoine(const compoundrec& compound, double T, double& P);

// The partial pressure (atm) of the current compound at T over water that
// holds `concentration` ppm by weight. Above the solubility: the pure
// compound's Antoine pressure; at or below it: the mole fraction times the
// equilibrium ratio y/x of activityvp. Shortened as vpantoine; a compound
// without Antoine A or B leaves P unchanged, an A above 30 gives 0. A
// molecular weight of 0 counts as 100.
void vpantoinerange(EstimationContext& ctx, double T, double& P, double concentration, double solubility);

// The Henry's law constant of the current compound at t (C): hl (its value
// at 25 C, atm-m3/mol) times the ratio of its Antoine vapour pressures and
// the ratio of its UNIFAC activity coefficients at infinite dilution in
// water between t and 25 C. h in atm-m3/mol, yx = 55555 h. Work-list entry
// 15 receives the coefficient at t; mixture entry 2 the project compound of
// entry 1. With hl 0, h is 0 and yx keeps the caller's value.
void activityvp(EstimationContext& ctx, float hl, double t, double& yx, double& h);

// Partial pressure of water vapour (mmHg) in air at T (C) of the given
// relative humidity (a fraction, clamped to 0..1 in the caller's variable).
void humidpressure(double T, double& P, double& humidity);

// The dew point Td (C) of air at T (C) and the given relative humidity (a
// fraction, clamped to 0..1 in the caller's variable): the temperature at
// which the saturation pressure
//   ps(t) = exp((0.00393673 - 1/(t + 273.16)) / 0.0001841304) mmHg
// equals humidity x ps(T). Dry air has no dew point: with humidity 0 the
// result is that of a 20-step search from T (about T - 5).
void tempsolve(double T, double& Td, double& humidity);

// Antoine constants and the vapour pressure (mmHg) at the evaluation
// temperature (work-list entry 40) of the current compound from its normal
// boiling point. With A and B both -1 on entry the heat-of-vaporisation
// factor and the method constants come from the group data (the per-group
// factors and the constants of the second fragment records 1, 2 and 7 to
// 11); otherwise from the compound's class (its first main group among 5, 8,
// 9, 10, 14, 15, 17, 19, 26). Writes its derivation while printdetails is 1.
// A temperature that makes T + C or Tb + C zero or negative gives 0 for all
// four (the equation has no physical value there).
void vpfromboil(EstimationContext& ctx, float& vp, float& A, float& B, float& C);

// Antoine constants through (T1, P1), (T2, P2) and, when P3 > 0, (T3, P3).
// Pressures in any unit (A follows it), temperatures in C. Two points give
// C = 273.16; one usable pressure gives A = log10(P1) and B = C = 0; no
// positive P1 gives zeros, and so does a set that would make a constant
// infinite.
void antoinefit(double T1, double P1, double T2, double P2, double T3, double P3, float& A, float& B, float& C);

} // namespace tarven
