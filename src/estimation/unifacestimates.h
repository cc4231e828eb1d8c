#pragma once
// Compound properties from UNIFAC activity coefficients: the Henry's law
// constant in water, the octanol-water, solvent-water, oil-water and
// organic-carbon partition coefficients, the aqueous solubility, the
// equilibrium of a flash mixture, the recovery of a purge test method with
// the compound's measurement factor, and activity check values.
//
// Each one writes its components into the context's mixture, builds it,
// sets the mole fractions, runs an engine and reads the coefficients; the
// mixture tables stay as the last run left them. A compound identifier of 0
// or above is the current compound (callers pass its database number; 0
// ends the component list, so a compound without a database number gets no
// result); -1 water, -2 octanol, -5 PEG400, -6 organic carbon, -8 the
// reference oil. An activity coefficient of 0 is "no result": the outputs
// then stay as the caller had them, unless said otherwise. Temperatures in C.

#include "estimation/estimation.h"

#include <span>
#include <string>

namespace tarven {

// Henry's law constant of the compound in water at T: yx the mole-fraction
// ratio y/x at 1 atm (activity coefficient at infinite dilution times the
// Antoine vapour pressure in atm), hl in atm-m3/mol shortened to 9
// characters. Work list: 15 the coefficient at T, 16 its ratio to the one at
// 25 C, 20 the ratio of the constants at T and 25 C, 21 the vapour pressure
// at T (mmHg). When work-list entry 98 is 2 and the current compound has a K
// at 100 C and a Henry's law constant, yx follows the van 't Hoff line
// through H25 = 55555 hl(25) and K100 instead, and hl = yx / 55555.
void henryunifac(EstimationContext& ctx, double T, int compound, double& yx, double& hl);
// Whether henryunifac gives the van 't Hoff line through the current
// compound's own constants (work-list entry 98 is 2 and both are at hand)
// rather than a UNIFAC estimate.
bool henryfromconstants(const EstimationContext& ctx);

// The main-group pairs that the Henry's law mixture of a compound (water and
// the compound, as henryunifac, hlcheck and the aqueous engine take it)
// lacks: "no UNIFAC parameters for CL-(C=C) with H2O", the pairs joined by
// "; "; empty when every pair has its parameters. Every Henry's law estimate
// from UNIFAC that a listing or a view shows carries it. Builds the mixture
// without running an engine.
std::string henrypairnote(EstimationContext& ctx, int compound);

// Octanol-water partition coefficient (not its logarithm).
void kowunifac(EstimationContext& ctx, double T, int compound, double& kow);

// Water-solvent partition coefficient of the compound, the solvent given by
// its identifier (a molecular weight of 0 counts as 100).
void ksolvent(EstimationContext& ctx, double T, int compound, double& k, int solvent);

// Oil-water partition coefficient of the current compound by the project's
// method (the general settings' oil-water partition method): 10^log Kow (100
// when that is 1); method 1 1e6 / solubility (kept when the solubility is
// 0); method 2 the partition with the reference oil (ksolvent, -8).
void koilwater(EstimationContext& ctx, int method, double T, int compound, double& k);

// Organic-carbon partition coefficient.
void kocunifac(EstimationContext& ctx, double T, int compound, double& koc);

// Equilibrium of a flash liquid whose components and mole fractions the
// caller has written into mixcomponents (ended by 0) and mixfractions. A
// pressure P (atm) of 0 becomes 1 in the caller's variable. For components
// 1 to 15 (index i of pp and kv): water (-1) gets its vapour pressure in atm
// in pp and keeps its kv; a compound database number (above 0) enters the
// mixture as that database record and gets pp = x gamma p (not above its
// vapour pressure p) and kv = pp / x / P; other identifiers get nothing. The
// current compound is not changed.
void kvalues(EstimationContext& ctx, double T, double& P, std::span<double> pp, std::span<double> kv);

// Solubility (ppm by weight) of a solute of molecular weight mw (0 counts as
// 100) with activity coefficient gamma at saturation in a solvent of molar
// mass ms; at most 1e6, and 1e6 for gamma below 1. A gamma of 0 (no result)
// gives 0.
void solfromgamma(float mw, double ms, double gamma, double& s);

// Aqueous solubility (ppm by weight) with the general engine: the dilute
// estimate, and for a dilute estimate of 2000 ppm or more up to 70 passes of
// a two-liquid equilibrium. 0 when the engine gives no result.
void solunifac(EstimationContext& ctx, double T, int compound, double& s);
// The same with the aqueous engine (the current compound in water).
void solaqueous(EstimationContext& ctx, double T, int compound, double& s);

// The recovery percentage of the purge test method from a water-solvent
// mixture (1 - exp(-1.58 gamma p)) x 100 and the compound's measurement
// factor (chlorine mass fraction plus carbon mass fraction counted as
// methane). The water fraction of the mixture: equal masses of water and a
// solvent of molar mass 400, or the percentage written before a "%" in the
// solvent's name (its water mass fraction goes to work-list entry 37), or,
// when work-list entry 146 is 1 or 5, 0 or 0.99999. On the way the current
// compound receives Antoine constants from its boiling point when it has no
// B, and a K at 100 C when it has none.
void solventactivity(EstimationContext& ctx, double T, int compound, int solvent, double& percent, double& factor);

// UNIFAC y/x at 25 C from a vapour pressure p (atm); 0 without a result.
void hlcheck(EstimationContext& ctx, int compound, double& yx, double p);

// Partial pressure (mmHg) and activity coefficient of component c1 in the
// mixture c1, c2, c3 (c3 0: none; the engine takes 3 components only when c3
// is above 0) of the given mass fractions at T. No result (gamma and pp 0)
// when every mass fraction is 0.
void unifacgeneral(EstimationContext& ctx, int c1, int c2, int c3, double w1, double w2, double w3, double T,
                   double& pp, double& gamma);

} // namespace tarven
