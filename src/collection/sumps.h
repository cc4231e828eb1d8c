// The collection elements that are neither hubs nor conduit runs: the open
// collection sump (type 7), the covered sump with an open vent (8), the J trap
// (11), the pressure conduit (14) and the lift station (15). Type 9 shares
// the sumps' parameters and has no model.
#pragma once

#include "collection/linkgas.h"
#include "engine/road.h"

#include <cstdint>
#include <functional>

namespace tarven {

// Open sump: a completely mixed surface of `rsv1` cm2 over `rsv2` cm of water
// carrying all that reaches it (`wflow` and what its diversions take), with the trench liquid film and the wind's gas film
// (model 3) over a length of the square root of the area. feunit and
// fractionemitted := N / (1 + N), N = 100 KL A / Qw (0 for an area or depth
// below 0); eunit, kl and kg (m/s); an open sump adds the line and upstream
// gas of this pass leaving it (eheadout, eheadin, else 0) to its emission e.
void opensurfaceelementmodel(Engine& e, std::int16_t& unit);

// Covered sump: one equilibrium stage between the sump's water (all that
// reaches it: `wflow` and what its diversions take there) and
// the gas through its headspace (the magnitude of `uvent`, up or down the
// line), which enters mixed from all that flows in, the lines above booked
// first as their units now leave them (booklinesabove; inletgasmix; without any,
// gas coming up the line carries `yline`, else `yin`). fractionemitted and
// feunit := the stage's fraction, 0 to 1; water that gains compound from the
// gas takes it as unittrans (g/s) with a fraction of 0.
void ventedsumpmodel(Engine& e, std::int16_t& unit);

// J trap: the water seal exchanges gas by its oscillation (amplitude `rsv2`
// cm, period `dp` minutes) over the exchange length `rsv1` (0: twelve pipe
// diameters; pipe diameter 2 `cmr`, 4 inches when 0). The exchange gas
// holds the water equivalent Vc = Gx 18 koc / 24400 (cm3/s), and fevent and
// fractionemitted := Vc / (Vc + Qc) with Qc the trap's drain flow (0 unless
// Vc is above 0: a negative period, length or radius exchanges nothing);
// feunit := 0.
void jtrapmodel(Engine& e, std::int16_t& unit);

// Pressure conduit: no free surface; fevent, feunit, feline, eunit and eline
// := 0.
void pressureconduitmodel(Engine& e, std::int16_t& unit);

// Hands a unit's vent gas (m3/s at T, C) on to the vent link that starts
// at it: the engine's vent coupling.
using LinkVentFlow = std::function<void(Engine&, std::int16_t& unit, double& flow, double& tempC)>;

// Lift station: the pumped water displaces its volume of headspace air; the
// water and the gas entering the headspace (makeup air, upstream gas and gas
// up the line, mixed) meet in one stage with the approach `rsv1` (taken
// within 0 to 1). Sets forcedvent, vent, its node's targetflow
// (calc.ventrec), feunit, cline, unittrans (what the water gains), the
// emission of the surplus gas through the vent (eunit, e, gmunit) and yout;
// hands the displaced air with that yout to its vent link through
// `linkventflow`; with gas going on down the line, yline and vout (never
// below 0), and at an exit eendofline, the line's gas adding to e.
void liftstationmodel(Engine& e, std::int16_t& unit, const LinkVentFlow& linkventflow);

} // namespace tarven
