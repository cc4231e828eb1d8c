// The scans that run the project's network for compounds that are not in
// the project: every compound of the compound database (the emission
// factors report) or every compound a list file names (the compound list
// scan). Each compound is calculated through project compound 1, which is
// put back afterwards; the compound list, the stored sums and the compound
// clipboard stay as they were.
#pragma once

#include "reports/summaries/frame.h"

namespace tarven::reports {

// The View-menu item "YYY emission report" (cmdyyyemis) of the submenu "All
// compound data base options".
void emissionfactors(ReportContext& c);

// The View-menu item "Scan list of compounds" (cmdscanlist).
void compoundlistscan(ReportContext& c);

} // namespace tarven::reports
