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

// The texts of a table row that printcols wrote: each text follows a tab;
// blanks around a text are cut.
inline std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::size_t p = line.find('\t');
    while (p != std::string::npos) {
        const std::size_t q = line.find('\t', p + 1);
        const std::string cur = line.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
        const std::size_t b = cur.find_first_not_of(' ');
        out.push_back(b == std::string::npos ? std::string() : cur.substr(b, cur.find_last_not_of(' ') - b + 1));
        p = q;
    }
    return out;
}

// The lines one to a row, for failure messages.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

} // namespace tarven::testing
