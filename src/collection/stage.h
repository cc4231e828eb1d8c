// The two exchanges that the collection elements and several treatment
// models share: a single gas-liquid equilibrium stage in a headspace, and the
// stripping of a falling stream (a waste dropping into a hub, or an open pipe
// pouring a unit's flow over a surface).
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// One equilibrium stage: water Q (cm3/s, 1 cm3 taken as 1 g) with the
// compound's weight fraction X0 meets a gas flow G (cm3/s at T, C) with the
// compound's mole fraction Y0; K is the gas-liquid partition coefficient as a
// mole-fraction ratio y/x, f the approach to equilibrium (0 to 1). The gas
// leaves with Yo, the water with the weight fraction Xo, and N returns the
// gas molar flow G x 273 / 22400 / (T + 273) (mol/s, with the sign of
// G). A zero inlet weight fraction runs the stage on 1e-14.
//
// A negative G is gas entering against the water: the gas leaves at the
// smaller of taking the whole compound and equilibrium with the inlet water,
// and the water keeps the rest, so the molar balance over gas and water
// closes and Xo lies between 0 and what the two inlets bring.
//
// Returns the fraction that left the water, (X0 - Xo) / X0. When the water
// gained compound it is 0 for a clean inlet gas and otherwise the relative
// change of the gas composition f (Yo - Y0) / Y0 (negative). No gas, no water,
// or nothing to share gives 0 with Yo = Y0 and Xo = X0. A molecular weight of
// 0 of the current compound becomes 100 in calc.curcompound itself.
double headspaceloss(Calc& calc, double Q, double G, double K, double T, double X0, double& Xo, double Y0,
                     double& Yo, double& N, double f);

// The same stage on a gas molar flow N (mol/s, with the sign of the gas
// flow), for a unit whose gas the air-flow network has counted in moles: the
// stage then moves what the unit's gas balance books.
double headspacestage(Calc& calc, double Q, double N, double K, double X0, double& Xo, double Y0, double& Yo,
                      double f);

// Stripping of a falling stream of the current compound.
//
// Mode 0, `number` a waste 0 to 100: the waste falls `drop` cm from a stream
// of radius `radius` (cm) at its flow and temperature; its oil (ppm) corrects
// Henry's law by the oil partition of the current compound. The fraction emitted goes into the waste's
// dropfraction and calc.fractionemitted. A waste whose color text begins
// with "OCC" sets calc.solidscarbon to the number after it.
//
// Any other mode, `number` a unit 0 to 401 (the open discharge pipe):
// parmlist 2 temperature (C), 3 pipe diameter (cm), 4 exposed drop (cm), 5
// flow (cm3/s), 6 the Henry's-law correction factor. No waste record is read.
// The coefficients and fraction go into resultlist 182 to 188 (kg, kl and KL
// shown in m/s) and the fraction into the unit's results.
//
// The gas film sees the general settings' wind times their wind fraction (0
// read as 0.5). While report.printdetails is 1 the step lines go into the
// report (a closed drop, 0 cm or less, writes one line and no property lines).
// A number outside its records does nothing.
void wastedrop(Engine& e, std::int16_t number, std::int16_t mode);

} // namespace tarven
