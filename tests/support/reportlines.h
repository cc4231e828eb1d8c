// The lines of the report buffer as the report window shows them.
#pragma once

#include "core/report.h"
#include "core/reportoutput.h"

#include <string>
#include <vector>

namespace tarven::testing {

// Lines first to reportcount, tabs removed and trailing blanks cut.
inline std::vector<std::string> shownlines(const Report& r, long first = 1) {
    std::vector<std::string> out;
    for (long i = first; i <= r.reportcount; ++i) {
        std::string s = cleantabs(r, i);
        s.erase(s.find_last_not_of(' ') + 1);
        out.push_back(s);
    }
    return out;
}

} // namespace tarven::testing
