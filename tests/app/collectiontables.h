// The balance tables of the detailed reports of a facility's collection
// units, checked for every unit and every compound as a reader adds them.
#pragma once

#include "support/detailtables.h"
#include "support/storedsums.h"

#include "engine/driver.h"
#include "reports/summaries/reporthost.h"
#include "reports/unitbalance/unitdetail.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

namespace tarven::testing {

// A number that only the traces of a compound that a waste does not hold
// leave (an exponent of -14 or less). A share of 1e-13 of a real load (the
// line of a manhole that loses 9e-13 of the 1.15 g/s of ammonia its water
// carries) is a thousand times the trace load and is printed as it is.
inline bool tracenumber(const std::string& line) {
    static const std::regex tiny("[0-9.][eE]-(1[4-9]|[2-9][0-9])");
    return std::regex_search(line, tiny);
}

// Every balance table of the detailed report of every collection unit of
// the facility (all but the hard pipe connection), or of unit `only` alone,
// closes and prints no traces.
inline void expectcollectiontablesclose(Session& s, reports::ReportContext& c, int only = 0) {
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const int type = s.project.units[static_cast<std::size_t>(u)].type;
        if (type < 1 || type > 15 || type == 14 || (only != 0 && u != only)) continue;
        SCOPED_TRACE("report of unit " + std::to_string(u));
        s.window.selectedunit = static_cast<std::int16_t>(u);
        reports::unitdetailreport(c);
        expecttablesclose(s.report);
        bool tables = false;
        for (long i = 1; i <= s.report.reportcount; ++i) {
            const std::string& l = s.report.reportlines[static_cast<std::size_t>(i)];
            if (l == "  Gas Material balance______________") tables = true;
            if (l.rfind("l open", 0) == 0) break;
            if (tables) {
                EXPECT_FALSE(tracenumber(l)) << l;
            }
        }
    }
}

// Calculates every compound of the project in turn, as the reports over all
// compounds do, and checks each with the report context `check` is given.
template <class Check>
void eachcompound(Session& s, Check check) {
    Engine e = s.engine();
    reports::RecordingReportHost host(s);
    StoredSums sums;
    reports::ReportContext c{s, host, sums};
    for (int i = 1; i <= s.mainview().list3().count(); ++i) {
        SCOPED_TRACE("compound " + std::to_string(i));
        calccompounds(e, i);
        check(c);
    }
}

} // namespace tarven::testing
