// The two ground-level channels of rectangular section: the open U drain
// (type 1), which loses the compound across its open water surface, and the
// covered trench (type 2), whose water drags the air of its closed headspace
// along and exchanges the compound with it in one equilibrium stage (the
// conduit run that follows a covered trench adds the rate-limited transfer
// along it).
//
// Both read the unit's water flow `wflow` (L/s), width `rad` (m), length
// `leng` (cm) and water cross-section `csectl` (cm2, from the depth step; the
// depth is csectl / width), and its results `koc` (y/x) and `dl` (cm2/s). A
// channel without width or water cross-section transfers nothing. While
// report.printdetails is 1 the step lines go into the report (those of the
// film correlations first).
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// Open U drain: the liquid film of the trench correlation, the gas film of
// the general settings' wind over the square root of the surface area
// (model 3), in series through koc (none when koc, kg or kl is 0), and a
// first-order loss over the residence time: fe = 1 - exp(-r t), r = 100 KL / h
// (1/s), t = leng / v (no flow: 0). Stores area (m2), kl and kg (m/s),
// feline, e and eline (fe x cline), the fraction in calc.unitfe and
// resultlist 185; clears the unit's uvent and its gmline, feunit, vout, yout
// and fbio.
void udrainmodel(Engine& e, std::int16_t& unit);

// Covered trench of height `rsv1` (m) at the water temperature `temp`: kl
// (m/s) of the trench correlation; the water surface, at the top of the
// logarithmic profile over a roughness of 0.21336 cm, drags the headspace air
// at half its speed (calc.headspacevelocity, kept to the digits of the report
// number); water above the height fills the trench and stops the air. The
// water (cin over the flow) meets the headspace flow `uvent` with its sign in
// one equilibrium stage, the air against the water bringing `yout`: feline
// is its fraction, feunit 0.
void coveredtrenchmodel(Engine& e, std::int16_t& unit);

// The velocity at the water surface of a covered trench's stream of mean
// velocity v (cm/s) and depth h (cm): the top of its logarithmic profile over
// the trench wall's roughness. A stream too deep for the profile keeps v,
// and the user is told once in the run.
double trenchsurfacevelocity(Engine& e, int unit, double v, double h);

} // namespace tarven
