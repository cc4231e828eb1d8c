// What a unit model takes in and leaves behind: the inlet state of its unit,
// the store of the compound's fate into the unit's result record, its report
// values in resultlist, and the hydrolysis term of a first-order rate.
//
// Every procedure here takes a unit number; a number outside 0 to 401
// changes nothing and leaves its outputs as they were.
#pragma once

#include "core/project.h"
#include "engine/calc.h"

#include <array>
#include <cstdint>

namespace tarven {

// The inlet state of a unit for its model:
//  - conc: the inlet concentration, mg/L: cin / uwflow x 1000 when uwflow is
//    above 0 (a negative cin is first set to 0 in the record); else, for the
//    storage tank, exposed waste and surface impoundment (34 to 36), the
//    current compound's concentration in the unit's first waste; else 0;
//  - wind: the wind speed of the general settings, cm/s;
//  - flow: the unit's water flow with what its diversions take, m3/s
//    (divslots element 0 receives the diverted part in whole L/s);
//  - compartments: parmlist 10 for clarifiers (25, 32, 40), 18 for the
//    confinement structure and feedlot (52, 58), 13 for the open quiescent
//    surface (22), rounded half to even, at least 1; 1 for every other type;
//  - firstparm: parmlist element 2.
// Also sets generaloption (the general model option 1 to 4, else 0) and the
// ammonia state of the livestock models (nh3added and ammoniaflag).
void unitinlet(const Project& project, Calc& calc, int unit, std::int16_t& compartments, double& conc,
               double& wind, double& flow, double& firstparm);

// Stores the model's fate of the load L = unittrans + cin: econtrol, eunit,
// e, feunit, fbio, cout, crem, cline, fsludgekept (the share of L a settling
// impoundment keeps with its sludge), area and srcheight (a
// stored height above 1000 is kept), and takes the diversions' loads off
// cout. fe returns (1 - control) x fe, the share emitted to the air. Every
// stored value is single precision. `spare` has no effect.
void storeunitresults(const Project& project, Calc& calc, int unit, double& fe, double fbio, double spare,
                      double area, double height, double control, double other);

// resultlist 172 to 181 := the ten values.
void listresults10(Calc& calc, const std::array<double, 10>& values);
// resultlist 182 to 188 := the first seven of the ten values.
void listresults7(Calc& calc, const std::array<double, 10>& values);
// resultlist 182 := values[0] / 0.00409 (kg in m/s), 183 and 184 := 0.18 x
// values[1] and values[2] (kl and KL in m/s), 185 to 188 := values[3] to [6].
void listresultsconv(Calc& calc, const std::array<double, 7>& values);

// Adds the current compound's hydrolysis rate (per hour) to a first-order
// rate; hyd receives what was added (0 for a compound whose constant is a
// dissociation constant, kind "k" or "b", or whose rate is not above 0).
void addhydrolysis(const Calc& calc, double& rate, double& hyd);

} // namespace tarven
