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

// The report line whose shown text starts with `prefix` (the first from
// line `from` on), or empty.
inline std::string linestarting(const Report& r, const std::string& prefix, long from = 1) {
    for (const std::string& l : shownlines(r, from))
        if (l.starts_with(prefix)) return l;
    return {};
}

// The texts of the `nth` table row whose second text is `label`, looked for
// from the line `heading` on (from the report's first line when empty) and
// before the line `end` (to its last when empty); empty when there is none.
inline std::vector<std::string> tablerow(const Report& r, const std::string& heading, const std::string& label,
                                         const std::string& end = {}, int nth = 1) {
    bool table = heading.empty();
    for (long i = 1; i <= r.reportcount; ++i) {
        const std::string& l = r.reportlines[static_cast<std::size_t>(i)];
        if (!table && l == heading) table = true;
        if (!table) continue;
        if (!end.empty() && l == end) break;
        const std::vector<std::string> c = cells(l);
        if (c.size() >= 2 && c[1] == label && --nth == 0) return c;
    }
    return {};
}

// The texts of the `nth` row of the report whose second text is `label`.
inline std::vector<std::string> rowlabelled(const Report& r, const std::string& label, int nth = 1) {
    return tablerow(r, {}, label, {}, nth);
}

// The headings of a detailed report's gas table and of the node gas flow
// summary that follows it.
inline const std::string gastableheading = "  Gas Material balance______________";
inline const std::string nodegasheading = "  Node Gas flow summary______________";

// The texts of the gas table's row `label`.
inline std::vector<std::string> gasrow(const Report& r, const std::string& label) {
    return tablerow(r, gastableheading, label, nodegasheading);
}

// The lines one to a row, for failure messages.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

} // namespace tarven::testing
