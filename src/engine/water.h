// The water of the network: what the wastes bring into each unit, and the
// routing of that water down the end units with the flow diversions (types 47
// water, 48 oil, 49 solids) taking their share where they start.
//
// A diversion's record plays these roles: startunit, where it takes water;
// endunit, where the water goes; rsv4, the fraction of the passing water a
// water diversion takes (0: none, then the target flow applies; oil and
// solids diversions take water by their target flow only); twastef, the
// target flow (L/s); rsv1, water taken and not yet released; wflow, the water
// it has carried.
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// Drops every waste 1 to 100 that has a flow into the unit that receives it.
void wasteflows(Engine& e);

// The water flow (L/s) the inlet wastes bring into a unit, by its type: the
// larger of its own waste flow twastef and the wastes' sum for collection
// elements (below 16), twastef plus the sum for the confinement structure and
// feedlot (52, 58), twastef for the condenser (18), the sum for the rest.
// A "GAS" waste adds no water but feeds the first vent link that starts at
// the unit (gaswaste receives its number; -1 when none fed a link); a "DAYS"
// waste sets daysflag. Waste numbers outside 0 to 100 are no waste. Stores
// the flow as the unit's wasteflowin.
void wasteinflow(Engine& e, int unit, float& inflow, std::int16_t& gaswaste);
// That water flow (L/s) of the project as it stands, without the marks.
float inletwaterflow(const Project& project, int unit);

// Adds the oil, solids and dissolved solids (g/s) of the unit's inlet wastes
// that are not gas streams to the three loads.
void inletwasteloads(const Project& project, int unit, double& oilload, double& solidsload, double& dissolvedload);

// The water (L/s) that reaches a treatment unit: the flow of its inlet
// wastes that are not gas streams, and the water of every unit and diversion
// whose line goes on to it, as the last routing left them (feedersof:
// `calc` gives the neighbour lists of the calculation in progress).
double arrivingwater(const Project& project, const Calc* calc, int unit);

// The water (L/s) that passes through a unit: what goes on along its end
// unit (wflow) and what the diversions in its slots take there. The stream
// balance takes a unit's losses of all the load that arrives, before its
// diversions take their shares: the unit's stage works on this water.
double throughwater(const Project& project, const Calc& calc, int unit);

// All that passes through a unit: its water (L/s) and its oil, solids and
// biomass (g/s), each what goes on along its end unit plus what the
// diversions in its slots take there (the oil and solids diversions take
// their set shares of the loads, the water ones their water and its share).
// A unit that loses a share of what arrives works on these.
struct ThroughLoads {
    double water = 0;
    double oil = 0;
    double solids = 0;
    double sludge = 0;
};
ThroughLoads throughloads(const Project& project, const Calc& calc, int unit);

// Rebuilds the diversion slots, walks the water of every unit's wastes down
// its end units, releases the diverted water in the routing passes, sets
// every flow at the joint steady state of the recycles and diversions where
// it is solved directly (whatever the units' numbers and the pass count),
// and sets upflow; then the unit flow properties. A stop request ends it at
// the start of a pass.
void waterflows(Engine& e);

// The diversions in the unit's slots take their water from flow (L/s): the
// diversions by target flow first, in slot order, each from what the ones
// before it left; the fractions then take their shares of what the targets
// left; flow returns what goes on.
void watersplit(Engine& e, int unit, float& flow);

} // namespace tarven
