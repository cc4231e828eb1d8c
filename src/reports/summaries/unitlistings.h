// Listings of the units from what the last calculation stored: the water flow
// and pH of each unit, the current compound's outlet concentration of each
// unit that carries water, the fractions of the compound emitted at the
// drop, through the vent and from the line of each collection unit, and the
// compound's share among water, oil, solids and biomass in each pressure
// conduit. None of them runs a calculation.
#pragma once

#include "reports/summaries/frame.h"

namespace tarven::reports {

// The View-menu item "unit wastewater flows" (cmdunitwaterflow): one line a
// unit with its type name, water flow (L/s) and pH; a vent link shows the
// gas it carries (kept in cm3/s) in the flow column, in L/s.
void unitwaterflows(ReportContext& c);

// The View-menu item "a compound unit concentrations" (cmdconcunit): every
// unit with water, its flow and the outlet concentration of the current
// compound (mg/L, shown as ppmw).
void unitconcentrations(ReportContext& c);

// The View-menu item "waste loss in collection system" (cmdwloss): the
// fractions emitted and the loads of every unit other than the pressure
// conduits and the diversions, and the share of the wastes' load emitted.
void collectionfe(ReportContext& c);

// The View-menu item "line compound partitioning" (cmdpartit): for every
// pressure conduit the current compound's concentration in water, oil, solids
// and biomass. It refreshes each conduit's partition fractions for the
// current compound; no other result changes.
void pipepartitioning(ReportContext& c);

// The concentrations (ppmw) of a compound load `cin` (g/s) in the phases of a
// line of `wflow` L/s carrying `oil`, `solids` and `sludge` g/s, with the
// fractions of the load on oil, solids and biomass. The water takes the line's
// flow less the other phases, or 5 per cent of it when they exceed it; a phase
// without flow holds nothing.
struct PhaseConcentrations {
    double water = 0, oil = 0, solids = 0, biomass = 0;
};
PhaseConcentrations phaseconcentrations(double wflow, double oil, double solids, double sludge, double cin,
                                        double foil, double fsolids, double fsludge);

} // namespace tarven::reports
