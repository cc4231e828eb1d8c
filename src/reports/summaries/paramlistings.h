// The parameter database as reports: the listing of every record of
// collect.cwp, the blank unit forms to fill in by hand and the unit
// description forms filled in for the project. They read collect.cwp and the
// project only; nothing is calculated or changed.
#pragma once

#include "reports/summaries/frame.h"

namespace tarven::reports {

// "show default data base": each parameter record as its number, caption and
// three values, then its first and (when not blank) second text; livestock
// data records as their data block; "new data" placeholders not at all.
void defaultdatabaselisting(ReportContext& c);

// "Blank unit forms": the general settings, then one form per entry of
// the unit-type list.
void blankunitforms(ReportContext& c);

// "Unit description forms": the general settings with the project's
// values, then one form per unit.
void unitdescriptionforms(ReportContext& c);

} // namespace tarven::reports
