// The clarifiers: settling basins that lose the compound to the air from
// their quiet surface and from the water falling over their outlet weir.
// The compound sorbed on solids, biomass and oil (as the engine partitioned
// it before the model) does not strip, which lowers the effective Henry's
// law constant. A covered clarifier has vent air blown through its
// headspace: the air speed 200 x the vent rate per area (cm/s) replaces the
// wind in the gas-side coefficients, and the losses are held to what that
// air can take up at equilibrium.
#pragma once

#include "collection/sumps.h"
#include "engine/road.h"

#include <cstdint>

namespace tarven {

// The circular clarifier (types 25 and 32; type 25's weir follows the
// primary-clarifier correlation, type 32's the secondary one).
// parmlist of the unit: 2 water temperature (C), 3 diameter (m), 4 depth (m),
// 5 settled share of the suspended solids (only for resultlist 187), 6 weir
// drop (cm), 7 weir length as a multiple of the rim, 8 liquid-side switch
// (above 0.01 gives the correlation's 0.13, else 0.1), 10 number of
// identical clarifiers, 15 control-device efficiency, 16 vent air per area
// (m3/s per m2), 17 cover (1 covered), 19 pH.
//
// No flow, no Henry's law constant, or a diameter or depth not above 0 end
// the model with calc.unitfe 0 and calc.fractionemitted 1, the unit's results
// untouched. Otherwise the surface and weir losses go into the unit's
// results and resultlist (107, 172 to 181, 187, 188), calc.unitfe and
// calc.controleff are set, and a covered clarifier hands the vent air of all
// its clarifiers (m3/s, at the water temperature) to its vent link through
// `linkventflow`.
// While report.printdetails is 1 it reports the cover, the surface with the
// sorbed shares, and the cover balance.
void circularclarifiermodel(Engine& e, std::int16_t& unit, const LinkVentFlow& linkventflow = {});

// The rectangular clarifier (type 40): its water enters at a set depth and
// runs along the basin like an open channel, then over the weir (the
// primary-clarifier correlation).
// parmlist of the unit: 2 water temperature (C), 3 depth at which the flow
// enters (cm), 4 depth (m), 6 weir drop (cm), 7 weir length (m), 8 length
// and 9 width of one clarifier (m), 10 number of identical clarifiers, 15
// control-device efficiency, 16 vent air per area (m3/s per m2), 17 cover
// (1 covered), 19 pH.
//
// No flow (a flow below 0 is announced once), or a length, width or depth
// not above 0 end the model with calc.unitfe 0 and calc.fractionemitted 1,
// the unit's results untouched. A channel that gives no liquid-side
// coefficient is announced ("kl = 0, a default of 1e-20 is assumed") and goes
// on with 1e-20. At most 0.9999 of the compound counts as sorbed; under a
// cover a compound without a dissolved share or a Henry's law constant does
// not strip. The fractions
// go into the unit's results (feunit ends as the share past the control
// device; a covered unit stores no area) and resultlist (107, 172 to 181,
// 187, 188); a covered clarifier with vent air records the compound's mole
// fraction in its vent gas (yout) and hands the air of all its clarifiers to
// its vent link.
// While report.printdetails is 1 it reports the cover, the surface, the weir,
// the cover balance and the sorption-adjusted fractions.
void rectclarifiermodel(Engine& e, std::int16_t& unit, const LinkVentFlow& linkventflow = {});

} // namespace tarven
