// The part of the current compound that leaves a unit through its flow
// diversions instead of along its end unit.
#pragma once

#include "core/project.h"
#include "engine/calc.h"

namespace tarven {

// Where the compound entering a settling surface impoundment (type 36 with
// csectl exactly 1) goes, g/s; all 0 for every other unit.
struct DivertShares {
    double withoil = 0;        // with the oil into the diversions
    double sludgekept = 0;     // sorbed, staying with the unit's sludge
    double inwater = 0;        // dissolved in the water sent to the diversions
    double sludgediverted = 0; // sorbed, sent to the diversions
};

// Only diversion slots 1 and 2 count. A water or oil diversion takes the
// share of its own flow in the total (its wflow over the diverted flows plus
// the unit's own wflow); a solids diversion its rsv5. The kept fraction is 1
// minus both shares, not below 0. The dissolved compound goes with the
// diversions' water (their flow less their oil, solids and biomass, or 5 per
// cent of their flow where those pass it) over all the water, the unit's own
// its flow less its oil, solids and biomass, at least 5 per cent of it. A
// unit number outside 0 to 401 gives zeros.
DivertShares divertslots(const Project& project, const Calc& calc, int unit);

// What the unit sends down its diversions (g/s): the cin of every diversion
// in slots 1 to 10; 0 for a unit number outside 0 to 401.
double divertedload(const Calc& calc, int unit);

// Takes the cin of every diversion in slots 1 to 10 off the unit's cout and
// sets cline to the new cout. A unit number outside 0 to 401 changes nothing.
void diverttotals(Calc& calc, int unit);

} // namespace tarven
