// Gas carried by vent links (unit type 16): a link joins the headspace of its
// start unit to the headspace or gas inlet of its end unit. These operations
// hand a unit's exit gas on to the link that starts at it, gather at a unit
// the gas of the links that end at it, and mix the gas entering a lift
// station, a waterfall or a treatment unit.
//
// A link's unit record carries its gas: `cmr` its capacity (cm3/s), `uvent`
// the flow it carries (cm3/s), `temp` the gas temperature (C), `rsv3` the water
// vapour and `rsv4` the dry gas it carries (mol/s); its results carry
// `gmvent`, `yvent`, `vup` (g/s of the compound) and its water vapour
// `gmwater`. Molar volumes: 22400 cm3 per mol at 273 K, with 273 as the
// absolute offset. MW is the current compound's molecular weight.
//
// Every operation takes unit numbers 1 to 401; others do nothing.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// Hands unit u's exit gas of G cm3/s to the first vent link that starts at
// it (L receives its number and u's linkno too; -1 without one). Gas beyond
// the link's capacity `cmr` (excess Ex = G - cmr, else 0 and G := 0) leaves
// to the air at a treatment unit by the share Ex / G. Without a link a
// treatment unit's vent gas (`vout`) is its emission; a collection unit keeps
// its line gas. A condenser or steam stripper (18, 19) passes all its gas,
// the link's mole fraction being the one its node in calc.ventrec recorded
// (gasfraction).
void ventoutflow(Engine& e, std::int16_t u, double& G, std::int16_t& L);

// Hands collection unit u's duct gas (its molar vent flow `gmduct`, its
// `yout`, temperature and saturated water vapour) to the link recorded in its
// linkno, unless that link is fed by a gas-stream waste (its node in
// calc.ventrec has ventfix 4).
void carryventgas(Engine& e, std::int16_t u);

// Gathers at unit u the gas of every link that ends at it with a flow above
// 0: `gmup` and `yup`; a treatment unit (type above 16) also receives `vup`,
// the mixed temperature `gastempin` and the water vapour and dry gas parts.
void ventinflow(Engine& e, std::int16_t u);

// Adds the vent-link gas arriving at treatment unit u (see ventinflow) to
// its water or aeration: `unittrans` := the compound it brings (g/s); the
// aeration A (m3/s) becomes the arriving gas flow when that is larger. Mode 0:
// the inlet concentration C (mg/L) over the water flow Q (m3/s) takes the
// compound in (0 without water); mode 2: C becomes the compound's mole
// fraction in the aeration gas; any other mode: R := 3600 vup / V (0 for a
// volume V of 0, told once in a run when gas brings compound). Six step lines
// while printdetails is 1.
void ventaddition(Engine& e, std::int16_t u, int mode, double& C, double Q, double V, double& A, double& R);

// The gas entering unit u's headspace from its opening (`vent` above 0),
// up the line (`uvent` below 0), from upstream (`gmup` above 0) and from the
// vent links whose gas joins it (joininglinkgas, as the unit last booked
// it): its mole fraction y, molar flow N (mol/s) and volume flow Gv (cm3/s
// at the unit's temperature); all 0 when no gas enters.
void inletgasmix(Engine& e, std::int16_t u, double& y, double& N, double& Gv);

// The mole fraction at which G cm3/s of gas passing a headspace brings the
// compound of the mixture inletgasmix gave (mole fraction y, Gv cm3/s at the
// same temperature): y where no more passes than that mixture; where more
// passes (air the mixture does not count, such as what a unit's onward link
// carries past its headspace), y spread over all of it, so that a stage on
// that gas takes up no more than the mixture brings.
double passinggasfraction(double y, double Gv, double G);

// The gas flows of lift station u: Qw, the water through its stage (all that
// reaches it: wflow and what its diversions take there) x 1000 cm3/s; the
// water pumped on, wflow x 1000 cm3/s, displaces Qd of air; Gin and Gout are the gas flows into and out of
// the headspace (cm3/s, both counting the makeup air). Sets `gmline` from the
// unit's `uvent` and `gmvent` from Qd. Beyond these, the gas drawn back up
// the lines above (`gmtoup`) leaves the headspace and the gas vent links
// bring (`ventin`) enters it, unless an onward link carries that gas on.
void liftstationgas(Engine& e, std::int16_t u, double& Qw, double& Qd, double& Gin, double& Gout);

} // namespace tarven
