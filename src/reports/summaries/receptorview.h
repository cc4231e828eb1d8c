// The report of a receptor unit (type 57) that the unit pop-up's "View"
// shows: the receptor's source table for the current compound and its table
// of every project compound against the compound's odour threshold, over the
// calculation's own records and the system sums over all compounds.
#pragma once

#include "reports/summaries/frame.h"

namespace tarven::reports {

// Brings the sums over all compounds up to date (which may calculate every
// compound), writes the receptor report of unit `receptor` into the report
// buffer from line 1 and shows the report window. A unit that is not a
// receptor writes nothing.
void receptorunitreport(ReportContext& c, int receptor);

} // namespace tarven::reports
