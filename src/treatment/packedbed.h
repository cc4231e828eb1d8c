// The packed air system (unit types 17 and 37): the feed water, mixed with
// a recycled share of the bed's outflow, is sprayed as droplets over a packed
// bed that carries biomass, and air flows up through the bed against the
// liquid. The compound is stripped from the droplets in their fall, moves
// between liquid and air along the bed and is biodegraded on the packing;
// the air leaving the bed takes the stripped compound to the unit's vent link.
#pragma once

#include "engine/road.h"
#include "transfer/contactor.h"

#include <cstdint>

namespace tarven {

// parmlist of the unit: 2 water temperature (C), 3 packing diameter (cm; 0
// means 1), 4 liquid holdup (volume fraction), 5 total porosity (0 means
// 0.5), 7 packing depth (m), 9 transfer rate (1/s; 0 estimated from the
// packing, listed in resultlist 177, element 9 left 0), 10 droplet fall
// (cm), 11 droplet diameter (cm), 12 spray loss fraction (0 computed from
// the droplets; 1 or more strips everything in the spray), 13 active
// biomass (g/L), 14 bed diameter (m), 15 recycle fraction (at most 0.99),
// 19 pH.
//
// `water` (m3/s), `conc` (mg/L) and `gasfraction` (mole fraction of the
// entering gas) replace the unit's own inlet values when above 0; `gasflow`
// (m3/s) is the air through the bed, filled from the gas arriving through
// the vent links (gmup) when it is 0 and written back. The engine passes
// zeros.
//
// No water: the air that arrives passes the bed unchanged to the vent link
// (see below); without air nothing changes. No air: the water passes
// unchanged (cout = cin, e and fe 0), nothing goes to a vent link. A bed
// without cross-section stores its area, and its air and water pass it
// unchanged. A bed without holdup transfers nothing. Otherwise
// the spray, then the bed: saturated biomass (zero order) when the air
// cannot strip the liquid (m G / L below 1) and the feed exceeds the
// half-saturation constant, else 40 passes of the counter-current `bed`
// solver with first-order biodegradation. The model writes the unit's
// results itself (no control device): yout, gmout, vout, e, cline, cout,
// feline, crem, fbio, fsludge, foil, unittrans, feunit, eunit, area and the
// vent gas; calc.unitfe the emitted share, calc.unitconc the bed effluent of
// the zero-order case; resultlist 107 and 172 to 181; then hands its air to
// the vent link. Step lines while report.printdetails is 1.
//
// The compound the entering air brings (MW G yin, g/s) is the unit's
// addition `unittrans`, and its load is cin + unittrans: e (the exit air's
// compound) is feunit of that load and crem fbio (the bioremoval by
// material balance) of it, so that the unit never emits more than enters
// it and the water passed on is the rest. Air passing unchanged takes all of
// unittrans (e = unittrans, feunit = unittrans / (cin + unittrans), nothing
// degraded). A bed without air adds, emits and degrades nothing.
void packedbedmodel(Engine& e, std::int16_t& unit, double water, double conc, double gasfraction, double& gasflow,
                    const ConduitTransfer& bed = conduittransfer);

} // namespace tarven
