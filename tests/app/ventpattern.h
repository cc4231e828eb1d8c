// The vent pattern listing of a calculated compound, read as a user reads it.
#pragma once

#include "support/reportlines.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/sums.h"
#include "reports/summaries/nodegas.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/wastelistings.h"
#include "session/session.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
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

// Each line of the report buffer `r`: as written (`line`), its table texts
// (cells) and as the report window shows it, blanks at its ends cut.
inline void eachlistingline(const Report& r, const std::function<void(const std::string& line,
                                                                      const std::vector<std::string>& cells,
                                                                      const std::string& shown)>& each) {
    for (long i = 1; i <= r.reportcount; ++i) {
        const std::string& line = r.reportlines[static_cast<std::size_t>(i)];
        each(line, cells(line), std::string(trimends(cleantabs(r, i))));
    }
}

// What is off in the air of the vent pattern listing of the last
// calculation, by sums made here from its rows: each listed unit's air
// (what it takes in from the atmosphere and from other units, what it raises
// or condenses and what its node leaves unbalanced, against what it lets out
// to both), the air the listed units send one another against what they
// take in, the closing line, the listing's own rows of unpaired air and of
// the air a node leaves unbalanced (unless `noderesiduals` is false), and
// every pair of listed units, one against the other. A figure off by more
// than the network's tolerance (cm3/s; the listing gives L/s) is a fault,
// told as a line; none: the air balances.
inline std::vector<std::string> airfaults(Session& s, bool noderesiduals = true) {
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::ventpatterns(c);
    const double tolerance = std::as_const(s.project).generalSettings().convergenceTolerance() / 1000.0; // L/s
    std::vector<std::string> faults;
    // A sum of the listing's figures may miss by what their printed digits
    // round away (about seven significant ones): 1e-6 of the figures summed.
    auto off = [&](const std::string& what, double litres, double scale = 0) {
        if (std::fabs(litres) <= tolerance + 1e-6 * scale) return;
        char text[64];
        std::snprintf(text, sizeof text, " is off by %.6g L/s", litres);
        faults.push_back(what + text);
    };
    struct Air {
        double in = 0, out = 0, fromunits = 0, tounits = 0, left = 0, leftscale = 0;
    };
    std::map<int, Air> air;
    double totalin = 0, totalout = 0, leftrows = 0, leftscale = 0, closing = 0;
    bool second = false, leaves = false, closed = false;
    int last = 0;
    static const std::regex at(R"((?:gas raised or warmed at|gas condensed or cooled at|air the node of) unit (\d+) )");
    eachlistingline(s.report, [&](const std::string& line, const std::vector<std::string>& t,
                                  const std::string& shown) {
        if (shown.starts_with("No.") && line.find("open or") != std::string::npos) second = true;
        if (shown.starts_with("total in L/s")) totalin = leadingnumber(trimends(shown.substr(12)));
        if (shown.starts_with("total out L/s")) totalout = leadingnumber(trimends(shown.substr(13)));
        if (shown.starts_with("What the totals leave out")) leaves = true;
        if (shown.starts_with("total in - total out + these rows, L/s")) {
            closing = leadingnumber(trimends(shown.substr(38)));
            closed = true;
            leaves = false;
        }
        if (leaves && t.size() == 2 && hasleadingnumber(t[1])) {
            const double flow = leadingnumber(t[1]);
            leftrows += flow;
            leftscale += std::fabs(flow);
            std::smatch m;
            if (std::regex_search(t[0], m, at)) {
                air[std::stoi(m[1])].left += flow;
                air[std::stoi(m[1])].leftscale += std::fabs(flow);
            }
            if (t[0].find("send one another and do not take in") != std::string::npos ||
                (noderesiduals && t[0].find("leaves unbalanced") != std::string::npos))
                off(t[0], flow);
            return;
        }
        if (!second || leaves || t.size() != 6) return;
        if (t[2] == "with other units" && last > 0) {
            air[last].fromunits = leadingnumber(t[4]);
            air[last].tounits = leadingnumber(t[5]);
        } else if (hasleadingnumber(t[0]) && (t[3] == "open" || t[3] == "sealed")) {
            last = static_cast<int>(leadingnumber(t[0]));
            air[last].in = leadingnumber(t[4]);
            air[last].out = leadingnumber(t[5]);
        }
    });
    for (const auto& [u, a] : air)
        off("the air of unit " + std::to_string(u), a.in + a.fromunits + a.left - a.out - a.tounits,
            a.in + a.fromunits + a.leftscale + a.out + a.tounits);
    // The air listed units send one another and to units the listing leaves
    // out is booked in its rows under the totals.
    off("the air of all listed units", totalin - totalout + leftrows, totalin + totalout + leftscale);
    if (closed) off("the closing line", closing, totalin + totalout + leftscale);
    // Every pair of listed units: what one books as sent to the other, the
    // other as taken from it, the air warming or cooling on the way apart.
    const Project& p = s.project;
    auto listed = [&p](int i) { return i >= 1 && i <= p.unitcount && p.units[static_cast<std::size_t>(i)].type >= 1 &&
                                       p.units[static_cast<std::size_t>(i)].type <= 20; };
    std::map<std::pair<int, int>, double> pairs, pairscale;
    for (int i = 1; i <= p.unitcount; ++i) {
        if (!listed(i)) continue;
        for (const reports::AirExchange& x : reports::airexchanges(p, s.calc, i))
            if (x.kind == reports::AirExchange::Kind::Unit && listed(x.unit) && x.unit != i) {
                pairs[{std::min(i, x.unit), std::max(i, x.unit)}] += (x.flow - x.warming) / 1000;
                pairscale[{std::min(i, x.unit), std::max(i, x.unit)}] += std::fabs(x.flow) / 1000;
            }
    }
    for (const auto& [pair, sum] : pairs)
        off("the air units " + std::to_string(pair.first) + " and " + std::to_string(pair.second) + " exchange", sum,
            pairscale[pair]);
    return faults;
}

} // namespace tarven::testing
