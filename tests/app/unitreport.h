// A unit's detailed report (the pop-up's View) as the report window shows
// it, after Update with a project compound.
#pragma once

#include "facilityrun.h"

#include "support/reportlines.h"
#include "support/storedsums.h"

#include "reports/summaries/reporthost.h"
#include "reports/unitbalance/unitdetail.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarven::testing {

// Unit `unit`'s detailed report after Update with project compound
// `compound`, its lines as the report window shows them.
inline std::vector<std::string> unitreport(Session& s, int compound, int unit) {
    updatewith(s, compound);
    reports::RecordingReportHost host(s);
    StoredSums stored;
    reports::ReportContext c{s, host, stored};
    s.window.selectedunit = static_cast<std::int16_t>(unit);
    reports::unitdetailreport(c);
    return shownlines(s.report);
}

} // namespace tarven::testing
