// Every compound at one unit, and every unit for each compound: the reports
// that run the network once per compound of the list and lay the results of
// the runs side by side.
#pragma once

#include "core/project.h"
#include "reports/summaries/frame.h"

namespace tarven::reports {

// The View-menu item "all compound emissions at selected unit" (cmdaceasu):
// at the active unit, each compound's load (what the unit's water brings),
// its fe air (emittedshare: the share of all that enters the unit that it
// emits), the share of its load biodegraded and its emission, with the
// totals and the annual emission.
// Without an active unit only the message box; NoExit when the network has
// no exit (one message, no report).
Prepared unitairemissions(ReportContext& c);

// The View-menu item "all compound loading at selected unit"
// (cmdallcmpdload): at the active unit, each compound's load, its inlet
// concentration and the flow-weighted concentration of the unit's own inlet
// wastes (blank when they carry no water).
Prepared unitcompoundloading(ReportContext& c);

// What unit `unit` receives from its three inlet wastes: `flow` the sum of
// their flows (L/s) and, when that is above 0, `concentration` their
// flow-weighted mean concentration (ppm) of project compound k (0 to 100).
// Every inlet counts whatever its tag, a waste on two inlets twice. Without
// flow, `flow` is 0 and `concentration` stays as the caller had it.
void unitloading(const Project& project, int unit, int k, double& flow, double& concentration);

// The View-menu item "compound at each unit" (cmdallunitsum): a page per
// compound with every unit's load (its wastes and what forms in it) and the
// shares of the system's input emitted, removed (with what control devices
// take and land units keep) and leaving there, the totals and the balance
// residual.
Prepared unitloadingsummary(ReportContext& c);

// The View-menu item "compound summary at one unit" (cmdcompoundsatunit):
// each compound's inlet and outlet concentration, its fe air (emittedshare)
// and biodegraded share at the active unit, and the air emission of all
// compounds.
Prepared unitconcentrationsummary(ReportContext& c);

} // namespace tarven::reports
