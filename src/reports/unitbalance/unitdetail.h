// The detailed report of one unit for the current compound: a heading, the
// unit's inputs, the compound's properties at the unit, and by unit type the
// phase partitioning of a hard pipe connection, the gas, liquid, node and
// line balances of a collection unit, the listing of its line variables and
// the page that reruns the unit's model with every step written out.
#pragma once

#include "reports/summaries/frame.h"

namespace tarven::reports {

// The report on the unit chosen on the sheet (selectedunit): writes the
// report buffer from line 1 and shows the report window. Units outside 0 to
// 401 write nothing.
void unitdetailreport(ReportContext& c);

// The sections, each appending to the report buffer for unit u.

// The hard pipe connection: where the compound sits among water, solids,
// biomass and oil. Recomputes the unit's phase fractions.
void hardpipesection(ReportContext& c, int u);

// The gas, node gas flow, liquid and combined balances of a collection unit.
// The liquid balance works out the unit's waste inflow again; it is returned
// for the node table.
float gasliquidbalances(ReportContext& c, int u);

// The node and line material balances, given the unit's waste inflow (L/s).
void nodelinebalances(ReportContext& c, int u, float inflow);

// The raw values of the unit record and result record under their short
// labels, then "@NEW PAGE".
void linevariablelisting(ReportContext& c, int u);

// Reruns the unit's model with its step lines, then the rates into the unit
// and through its controls, the summary results and the annual note. The
// project and the unit results are the same before and after.
void detailedcalculations(ReportContext& c, int u);

} // namespace tarven::reports
