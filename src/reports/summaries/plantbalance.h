// The activated sludge summary (the aerated biological basins of types 28,
// 29 and 30: their fractions, residence times, concentrations and agitation
// power) and the compound material balance of the whole network (what
// entered, went to air, left at the exits and was removed, unit by unit).
#pragma once

#include "reports/summaries/frame.h"

namespace tarven::reports {

// The View-menu item "activated sludge summary" (cmdactslusum). Runs the
// Update calculation first only while the results are not the project's
// (resultsfresh: none calculated, or it changed since); otherwise reads the
// stored results.
void activatedsludgesummary(ReportContext& c);

// The View-menu item "a compound unit summaries" (cmdus, Ctrl+R): the
// material balance of the compound the main window shows selected, from
// the stored results when they are that compound's (it is calculated first
// when they are another's).
void compoundmaterialbalance(ReportContext& c);

// The aerators of an activated sludge unit and the power of each (hp). A
// submerged-aeration basin (type 30) holds its fractions where the others
// hold the count and power: its count is the one its model uses.
struct aeration {
    float count = 0;
    float power = 0;
};
aeration unitaeration(const unitrec& unit);

} // namespace tarven::reports
