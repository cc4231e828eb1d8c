// The bulk loads carried through the network like the water: oil, suspended
// solids with biomass, dissolved solids, and the NOC and SOC loads of wastes
// coded "NOC" or "SOC" followed by a concentration.
//
// All five are one routing: each unit's own load walks down its end units
// (at most 500 units), the flow diversions at every unit passed take their
// share of the whole arriving load into their store, and the routing passes
// release what the diversions gathered. They differ in where a load lives,
// where it comes from, how a diversion's share is chosen and how gathered
// loads are released:
//
//            unit field        own load               store       scaled
//  oil       oil               wastes' oil ppm        divload     / 1000
//  solids    solids, sludge    solids ppm; bios       rsv3, dp    solids / 1000
//  dissolved dissol            dis.sol ppm            divload     / 1000
//  NOC       nocout (result)   NOC code, + nocadd     divload     no (g/s)
//                              - nocloss
//  SOC       socout (result)   SOC code               divload     no (g/s)
//
// A routing that finds a stop request at the start of a pass still scales
// what it has computed, so the unit fields always hold g/s when it returns.
// Gas-stream wastes bring no load.
//
// The system passes route the solids and dissolved solids again after every
// unit, though most units change nothing they read. Each routing keeps in
// Calc::loadsmemo what it read and what it left; when both are as they were
// (and no message of it would be given again) it is not run, which leaves
// exactly what running it would leave.
#pragma once

#include "core/project.h"
#include "engine/road.h"

#include <cstdint>
#include <vector>

namespace tarven {

void oilflows(Engine& e);
void solidsflows(Engine& e);
void dissolvedflows(Engine& e);
void nocflows(Engine& e);
void socflows(Engine& e);

// The share of the load arriving at a unit that its diversions take, into
// their stores; the load returns what goes on. Oil: a negative arriving load
// is taken as 0 and what goes on is never negative. Solids: a negative
// biomass load is taken as 0. Dissolved solids: the unit first removes its
// fdissol share. NOC and SOC: no clamps.
void oilsplit(Engine& e, int unit, double& load);
void solidssplit(Engine& e, int unit, double& solids, double& biomass);
void dissolvedsplit(Engine& e, int unit, double& load);
void nocsplit(Engine& e, int unit, double& load);
void socsplit(Engine& e, int unit, double& load);

// The loads entering a unit (g/s): the solids, sludge, oil and dissol of
// every other unit that ends at it (feedersof: `calc` gives the neighbour
// lists of the calculation in progress), with the loads of the unit's own
// inlet wastes (no biomass).
void sumupstream(const Project& project, const Calc* calc, int unit, double& solids, double& biomass, double& oil,
                 double& dissolved);

// The units other than `unit` whose end unit is `unit`, in number order: the
// neighbour lists of the calculation or report in progress where `calc`
// holds them (GasTableScope), else found among the units (a single lookup
// outside one). None for a number outside the project.
std::vector<std::int16_t> feedersof(const Project& project, const Calc* calc, int unit);

// The oil content (weight fraction, as oilpartition counts a unit's loads:
// solids and biomass one fifth as oil) of all the liquid unit `unit` takes
// in, as the last routing left the loads: what every unit that ends at it
// sends on (water, oil, solids, biomass; a diversion what it lets go there)
// and what its own inlet wastes bring, over all that water. 0 where no water
// arrives. It follows the layout alone, whichever of the feeders the sheet
// drew last as the unit's start.
double inletoilfraction(const Project& project, const Calc& calc, int unit);

} // namespace tarven
