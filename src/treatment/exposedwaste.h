// The exposed waste (unit type 35): a layer of waste lying open to the air,
// such as a spill held in a containment area. The compound leaves through
// the gas film alone, driven by its vapour pressure over the waste taken as
// an organic liquid (Raoult's law), and decays first-order over the time the
// waste lies exposed.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 temperature (C), 3 percentage P (%), 4 length and
// 5 width (m), 6 depth of the waste (m), 8 density (g/cm3; 0 means 0.7),
// 9 exposure time (months; 0 means a flow passing through), 10 molecular
// weight of the waste (g/mol), 19 pH.
//
// P = 0 ends the model without storing or reporting anything. A negative P,
// a length, width or depth of 0 or less, or a negative exposure time cannot
// be worked out: the unit then emits nothing and passes its load on, and a
// message says so once in the run.
//
// The exposure time is the residence time depth x area / flow of a flow
// passing through, else the months given (2,629,800 s a month). The loss
// exponent 100 (v / depth) t / P, v = 240 kg K the transfer velocity (m/s),
// gives calc.unitfe. A unit without flow takes the waste lying exposed in
// it, C x depth x area over the exposure time, as a load of its own waste
// (cexposed, which the stream balance counts with cwaste, and so every
// balance where it enters); it emits the share fe of its load (that and
// what reaches it from upstream) and passes the rest on down its line. A
// unit with flow keeps the load that reaches it. resultlist 107 holds the
// equivalent diameter, 172 P x depth, 173 the exposure time in days, 182 the
// gas-side coefficient, 185 the fraction emitted and 192 the concentration
// left. calc.controleff is not touched and no vent gas is handed on.
void exposedwastemodel(Engine& e, std::int16_t& unit);

} // namespace tarven
