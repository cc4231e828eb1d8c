// The rows of the unit material balance page (View > material balance) as
// numbers.
#pragma once

#include "support/reportlines.h"

#include "core/numtext.h"
#include "core/report.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace tarven::testing {

// One unit's two rows on the page's first table: " n air:" with the gas
// in, the gas out and the air emission, and "  water" with the liquid in,
// the liquid out, the removal and the row's sum, g/s.
struct BalanceRow {
    double gasin = 0, gasout = 0, air = 0, liquidin = 0, liquidout = 0, removal = 0, sum = 0;
};

// A value the page prints with the mask "#.## E+00" ("2.82 E-04",
// ". E+00") as a number.
inline double balancevalue(const std::string& text) {
    std::string t;
    for (char ch : text)
        if (ch != ' ') t += ch;
    return leadingnumber(t);
}

// The first table of the page in the report buffer, by unit number.
inline std::map<int, BalanceRow> unitbalancerows(const Report& r) {
    std::map<int, BalanceRow> rows;
    int unit = 0;
    for (long i = 1; i <= r.reportcount; ++i) {
        const std::string& line = r.reportlines[static_cast<std::size_t>(i)];
        if (line.rfind("@NEW PAGE", 0) == 0) break;
        const std::vector<std::string> cl = cells(line);
        if (cl.size() < 5) continue;
        if (cl[0].size() > 4 && cl[0].compare(cl[0].size() - 4, 4, "air:") == 0) {
            unit = static_cast<int>(leadingnumber(cl[0]));
            rows[unit].gasin = balancevalue(cl[1]);
            rows[unit].gasout = balancevalue(cl[2]);
            rows[unit].air = balancevalue(cl[3]);
        } else if (cl[0] == "water" && unit > 0) {
            rows[unit].liquidin = balancevalue(cl[1]);
            rows[unit].liquidout = balancevalue(cl[2]);
            rows[unit].removal = balancevalue(cl[3]);
            rows[unit].sum = balancevalue(cl[4]);
        }
    }
    return rows;
}

// The first table of the page as the batch mode "A$" appends it to
// agauto.txt (its lines as the report buffer holds them, each closed by
// CR LF, after the emission summary), by unit number.
inline std::map<int, BalanceRow> unitbalancerows(const std::string& agauto) {
    const std::size_t start = agauto.find("UNIT MATERIAL BALANCE");
    Report page;
    if (start == std::string::npos) return {};
    std::size_t at = agauto.rfind('\n', start);
    at = at == std::string::npos ? 0 : at + 1;
    while (at < agauto.size()) {
        std::size_t end = agauto.find('\n', at);
        if (end == std::string::npos) end = agauto.size();
        std::string line = agauto.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        page.setline(++page.reportcount, line);
        at = end + 1;
    }
    return unitbalancerows(page);
}

// What a row moves: the sum of its magnitudes, the scale of its sum.
inline double rowscale(const BalanceRow& row) {
    return row.liquidin + row.gasin + row.liquidout + row.gasout + row.air + row.removal;
}

} // namespace tarven::testing
