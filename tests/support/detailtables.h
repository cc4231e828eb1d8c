// The balance tables of a collection unit's detailed report read back as a
// reader adds them: every row with the sign its label gives it (a row of
// what leaves is subtracted, a row of what enters or a signed row is added)
// and the balance the table prints under them.
#pragma once

#include "support/fieldcolumns.h"
#include "support/reportlines.h"

#include "core/numtext.h"
#include "core/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tarven::testing {

struct DetailTable {
    std::string name;
    struct Row {
        std::string label;
        double load = 0, flow = 0;         // signed as the reader adds them
        double loadstep = 0, flowstep = 0; // half the last printed digit
    };
    std::vector<Row> rows;
    bool found = false;
    double load = 0, flow = 0;     // the printed balance
    bool hasload = true, hasflow = true;
    double flowstep = 0;           // the smallest flow step the rows are printed to
};

namespace detailtablereading {

inline std::vector<std::string> reportlines(const Report& r) {
    std::vector<std::string> out;
    for (long i = 1; i <= r.reportcount; ++i) out.push_back(r.reportlines[static_cast<std::size_t>(i)]);
    return out;
}

// Half the step of the last digit a number text prints (0.00013: 5e-6);
// 0 for a whole number without a point.
inline double halfstep(const std::string& text) {
    // A figure in exponent form: half the last digit of its mantissa at its
    // exponent ("-2.45E-02" shows 5e-5).
    const std::size_t e = text.find_first_of("eE");
    const std::size_t point = text.find('.');
    std::size_t digits = 0;
    while (point != std::string::npos && point + 1 + digits < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[point + 1 + digits])))
        ++digits;
    if (e != std::string::npos) {
        const int exponent = static_cast<int>(leadingnumber(std::string_view(text).substr(e + 1)));
        return 0.5 * std::pow(10.0, exponent - static_cast<double>(digits));
    }
    if (point == std::string::npos) return 0;
    return 0.5 * std::pow(10.0, -static_cast<double>(digits));
}

inline std::size_t find(const std::vector<std::string>& lines, const std::string& heading) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == heading) return i;
    return lines.size();
}

// A table of printcols rows from `heading` to the row labelled `total`:
// columns `loadcell` and `flowcell` of each row, subtracted for the labels in
// `leaving`; rows whose label is in `skip` are not added.
inline DetailTable columns(const std::vector<std::string>& lines, const std::string& name, const std::string& heading,
                           const std::string& total, const std::set<std::string>& leaving,
                           const std::set<std::string>& skip = {}) {
    DetailTable t;
    t.name = name;
    for (std::size_t i = find(lines, heading) + 1; i < lines.size(); ++i) {
        const std::vector<std::string> c = cells(lines[i]);
        if (c.size() < 4 || c[1] == "Name" || c[1].empty()) continue;
        if (c[1] == total) {
            t.found = true;
            t.load = leadingnumber(c[2]);
            t.flow = leadingnumber(c[3]);
            t.hasflow = hasleadingnumber(c[3]);
            return t;
        }
        if (skip.count(c[1])) continue;
        const double sign = leaving.count(c[1]) ? -1.0 : 1.0;
        t.rows.push_back({c[1], sign * leadingnumber(c[2]), sign * leadingnumber(c[3]), halfstep(c[2]), halfstep(c[3])});
    }
    return t;
}

// The last number of a line written through a mask such as "  ######.#",
// which may set blanks between a minus sign and the digits.
inline double lastnumber(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) return 0;
    std::size_t start = text.find_last_of(' ', end);
    start = start == std::string::npos ? 0 : start + 1;
    const double v = leadingnumber(text.substr(start, end + 1 - start));
    const std::size_t before = start > 0 ? text.find_last_not_of(' ', start - 1) : std::string::npos;
    return before != std::string::npos && text[before] == '-' ? -v : v;
}

// The node gas flow summary: plain lines whose last number is the flow
// (cm3/s), closed by the balance line.
inline DetailTable nodegas(const std::vector<std::string>& lines) {
    DetailTable t;
    t.name = "node gas flow summary";
    t.hasload = false;
    t.flowstep = 0.1;
    for (std::size_t i = find(lines, "  Node Gas flow summary______________") + 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("balance gas flow       ", 0) == 0) {
            t.found = true;
            t.flow = lastnumber(l.substr(0, l.rfind(" cc/s")));
            return t;
        }
        t.rows.push_back({l, 0, lastnumber(l)});
    }
    return t;
}

} // namespace detailtablereading

// The six balance tables of the report in the buffer.
inline std::vector<DetailTable> detailtables(const Report& r) {
    using namespace detailtablereading;
    const std::vector<std::string> lines = reportlines(r);
    std::vector<DetailTable> out;
    out.push_back(columns(lines, "gas balance", "  Gas Material balance______________", "balance gas flow at unit",
                          {"gas flow to upstream", "air let out to atmosphere", "air emissions", "gas out unit line exit",
                           "gas out duct"}));
    out.push_back(nodegas(lines));
    // What reaches the node down the hub is what comes to the hub less what
    // the drop and the vent take: the liquid balance starts from it.
    DetailTable hub = columns(lines, "liquid at the hub", "  Liquid Material balance______________", "liquid balance",
                              {"lost at drop to air", "to vent gas in hub", "liquid flow down hub"},
                              {"liquid flow from upstream", "to gas in unit + line", "removed in unit",
                               "liquid flow end line"});
    hub.hasflow = false;
    DetailTable liquid = columns(lines, "liquid balance", "  Liquid Material balance______________",
                                 "liquid balance", {"to gas in unit + line", "removed in unit", "liquid flow end line"},
                                 {"liquid flow to hub", "lost at drop to air", "to vent gas in hub"});
    liquid.hasflow = false;
    // The hub table's balance is its last row's difference: 0.
    hub.load = 0;
    out.push_back(hub);
    out.push_back(liquid);
    DetailTable combined = columns(lines, "combined balance", "  Liquid + Gas Material balance______________",
                                   "Combined balance", {});
    combined.hasflow = false;
    out.push_back(combined);
    // The node table signs every row as its total takes it.
    out.push_back(columns(lines, "node balance", "  Node Material balance______________", "TOTAL loading at node", {}));
    out.push_back(columns(lines, "line balance", "  Line Material balance______________", "TOTAL loading at line",
                          {"gas out line", "duct outflow", "liquid out line", "open line emis."}));
    return out;
}

// The column tables of the report as the report window shows them (tabs
// left out), read with the listings' column checker: from the heading row
// to the table's balance row, every row name and figure stands apart from
// the next field, under its heading, and no figure is finer than the single
// precision the tables work in (seven digits).
inline std::vector<std::string> detailcolumnfaults(const Report& r) {
    using namespace detailtablereading;
    const std::vector<std::string> lines = reportlines(r);
    const std::vector<ListingColumn> balance = {{1, ""}, {2, "Name"}, {30, "load"}, {45, ""}, {60, ""}, {80, ""}};
    const std::vector<ListingColumn> node = {{1, "Line"}, {10, "Name"}, {40, "load (g/s)"}, {55, "flow (L/s)"}};
    const struct {
        const char* title;
        const char* total;
        const std::vector<ListingColumn>& columns;
    } tables[] = {
        {"  Gas Material balance______________", "balance gas flow at unit", balance},
        {"  Liquid Material balance______________", "liquid balance", balance},
        {"  Liquid + Gas Material balance______________", "Combined balance", balance},
        {"  Node Material balance______________", "TOTAL loading at node", node},
        {"  Line Material balance______________", "TOTAL loading at line", node},
    };
    const auto shown = [](std::string l) {
        l.erase(std::remove(l.begin(), l.end(), '\t'), l.end());
        return l;
    };
    std::vector<std::string> out;
    for (const auto& t : tables) {
        const std::size_t at = find(lines, t.title);
        if (at + 1 >= lines.size()) continue;
        const std::string heading = shown(lines[at + 1]);
        std::vector<std::string> rows;
        for (std::size_t i = at + 2; i < lines.size(); ++i) {
            // A rule under the rows is no row.
            if (lines[i].starts_with("  ___")) continue;
            rows.push_back(shown(lines[i]));
            const std::vector<std::string> c = cells(lines[i]);
            if (c.size() > 1 && c[1] == t.total) break;
        }
        for (const std::string& fault : listingfaults(heading, t.columns, rows)) out.push_back(std::string(t.title) + fault);
        for (const std::string& fault : resolutionfaults(t.columns, rows, 7))
            out.push_back(std::string(t.title) + fault);
    }
    return out;
}

// Each table is there, its rows add up to its printed balance within what
// the printed digits leave open, and the balance prints as 0; its columns
// stand apart.
inline void expecttablesclose(const Report& r) {
    for (const std::string& fault : detailcolumnfaults(r)) ADD_FAILURE() << fault;
    for (const DetailTable& t : detailtables(r)) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(t.found);
        double load = 0, flow = 0, loadsize = 0, flowsize = 0, loadsteps = 0, flowsteps = 0;
        for (const DetailTable::Row& row : t.rows) {
            load += row.load;
            flow += row.flow;
            loadsize += std::fabs(row.load);
            flowsize += std::fabs(row.flow);
            loadsteps += row.load != 0 ? row.loadstep : 0.0;
            flowsteps += row.flow != 0 ? row.flowstep : 0.0;
        }
        const double rows = static_cast<double>(t.rows.size());
        if (t.hasload) {
            EXPECT_NEAR(load, t.load, 6e-4 * loadsize + loadsteps + 1e-12);
            EXPECT_EQ(t.load, 0.0);
        }
        if (t.hasflow) {
            EXPECT_NEAR(flow, t.flow, 6e-4 * flowsize + flowsteps + t.flowstep * rows / 2 + 1e-9);
            EXPECT_EQ(t.flow, 0.0);
        }
    }
}

} // namespace tarven::testing
