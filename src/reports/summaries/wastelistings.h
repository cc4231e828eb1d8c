// Listings of a project's inputs as the program understood them: the wastes
// entering each unit with their flows and concentrations, the air moving
// through the vents and lines of the collection system, and the waste set
// itself. None of them runs a calculation.
#pragma once

#include "reports/summaries/frame.h"

namespace tarven::reports {

// The View-menu item "line waste flows" (cmdlinedes): the waste inflow table
// of every unit that takes waste, then each such unit's inlet wastes with
// their flows and the concentration of every project compound they carry.
// Refreshes each unit's stored waste inflow (and the air flow of a vent link
// a gas waste feeds), as the calculation does.
void linewasteflows(ReportContext& c);

// The View-menu item "flow and ventilation patterns" (cmdvents2): the vent
// and line air flows of the units of types 1 to 20, then the air entering and
// leaving each of them with the project's totals (L/s).
void ventpatterns(ReportContext& c);

// The View-menu item "waste descriptions" (cmdwastedes): each waste with its
// solids, oil, temperature and flow, once for every unit that takes it.
void wastelisting(ReportContext& c);

// The View-menu item "waste concentrations" (cmdwasteconc): the concentration
// of every project compound in the wastes, five wastes to a table.
void wasteconcentrations(ReportContext& c);

} // namespace tarven::reports
