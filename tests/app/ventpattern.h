// The vent pattern listing of a calculated compound, read as a user reads it.
#pragma once

#include "support/reportlines.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/wastelistings.h"
#include "session/session.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {

// The lines of the vent pattern listing that say a node leaves more air
// unbalanced than the network's tolerance (cm3/s; the listing gives L/s).
inline std::vector<std::string> unbalancednodes(Session& s, reports::ReportContext& c) {
    reports::ventpatterns(c);
    const double tolerance = std::as_const(s.project).generalSettings().convergenceTolerance();
    std::vector<std::string> lines;
    for (const std::string& l : shownlines(s.report)) {
        const std::size_t at = l.find("leaves unbalanced");
        if (at == std::string::npos) continue;
        const double litres = leadingnumber(trimends(l.substr(at + 17)));
        if (!(std::fabs(1000 * litres) <= tolerance)) lines.push_back(l);
    }
    return lines;
}

} // namespace tarven::testing
