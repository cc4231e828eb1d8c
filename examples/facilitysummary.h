// The treatment summary of a facility whose "auto[name]" mode has run in a
// session: for every compound and every unit the fractions of what enters
// the unit (its own wastes, what arrives from upstream in the water, in
// the line air and through vent links and, in a livestock unit, what forms
// in it) that are emitted, biodegraded, passed on sorbed on biomass and
// solids, removed (to control devices or kept in a land unit), passed on
// otherwise in the water (along its end unit and down its flow diversions),
// passed on by the line air and carried on by the unit's vent links (to the
// units they end at), so that each row adds up to 1, with the
// emission in g/s and Mg/yr, and the facility's totals per compound, then
// the report of every receptor unit. A compound whose calculation stopped
// has no figures: its table and its totals row say where it stopped, the
// facility's totals leave it out, and `progress` names it.
#pragma once

#include "core/reportoutput.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "platform/codepage.h"
#include "reports/summaries/receptorview.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "session/session.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tarven::examples {

inline double share(double part, double whole) { return whole > 0 ? part / whole : 0.0; }

// The legend of the compounds' tables.
inline constexpr const char* sharelegend =
    "  Each unit row gives what enters the unit (in: its wastes, the water from upstream, the line air and\n"
    "  the vent links' gas that arrive, what forms in it) and the shares of that load which are emitted to\n"
    "  the air at the unit, biodegraded, passed on sorbed on biomass and solids, removed (to control devices,\n"
    "  kept in a land unit), passed on in the water, passed on by the line air to other collection units and\n"
    "  carried on by the unit's vent links: the seven shares add up to 1.\n";

// The compound's table; false, with the line that says where, when its
// calculation stopped.
inline bool printunits(Session& s, int compound, std::FILE* out) {
    Engine e = s.engine();
    calccompounds(e, compound);
    if (s.calc.resultsstopped()) {
        std::fprintf(out, "  %s No figures.\n", s.calc.stopnote.c_str());
        return false;
    }
    std::fprintf(out, "  %-4s %-22s %10s %8s %8s %8s %8s %8s %8s %9s %11s %11s\n", "unit", "name", "in (g/s)",
                "emitted", "biodeg.", "sorbed", "removed", "passed", "line air", "vent link", "air (g/s)", "air (Mg/yr)");
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const unitrec& unit = s.project.units[static_cast<std::size_t>(u)];
        if (unit.type == 0 || unit.type == 46 || unit.type == 57) continue; // a receptor treats nothing
        // The unit in its network: what enters counts what the line air
        // and the vent links bring, and what the line air and the unit's
        // vent links carry on are shares of their own.
        const unitbalance b = balanceofunit(s.project, s.calc, u);
        // A unit that only traces of the compound reach (a waste without
        // it) shows no load and no shares.
        const double in = realload(b.entering);
        const double emitted = in > 0 ? realload(b.emitted) : 0.0;
        std::fprintf(out, "  %-4d %-22.22s %10.4g %8.4f %8.4f %8.4f %8.4f %8.4f %8.4f %9.4f %11.4g %11.4g\n", u,
                    std::string(trimright(unit.name)).c_str(), in, share(b.emitted, in), share(b.biodegraded, in),
                    share(b.sorbed, in), share(b.removed, in), share(b.passedon + b.diverted, in),
                    share(b.passedonbygas, in), share(b.passedonbylink, in), emitted,
                    reports::megagramsPerYear * emitted);
    }
    return true;
}

// The report of every receptor unit (type 57): the concentration each
// emitting unit causes there, and every compound's concentration against its
// odour threshold.
// The source table is that of the first compound.
inline void printreceptors(Session& s, const std::string& name, std::FILE* out) {
    reports::RecordingReportHost host(s);
    host.project = name;
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext context{s, host, sums};
    for (int u = 1; u <= s.project.unitcount; ++u) {
        if (s.project.units[static_cast<std::size_t>(u)].type != 57) continue;
        Engine e = s.engine();
        calccompounds(e, 1);
        reports::receptorunitreport(context, u);
        std::fprintf(out, "\nRECEPTOR %d\n", u);
        for (long i = 1; i <= s.report.reportcount; ++i) {
            std::string line = cp1252ToUtf8(cleantabs(s.report, i));
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (line != "#") std::fprintf(out, "  %s\n", line.c_str());
        }
    }
}

// The summary of the facility `name` into `out`, its progress into
// `progress`; `status` is the mode's. Returns the mode's status, and 1 when
// a compound's calculation stopped.
inline int facilitysummary(Session& s, int status, const std::string& name, std::FILE* out, std::FILE* progress) {
    const int count = s.mainview().list3().count();

    std::fprintf(out, "TREATMENT SUMMARY of %s: %d units, %d compounds\n", name.c_str(), s.project.unitcount, count);
    // What each share divides and where it goes: the headers' short names
    // alone do not say it.
    std::fprintf(out, "%s", sharelegend);
    double total = 0;
    // Where each compound's calculation stopped: its own run here, or its
    // run in the mode's sums.
    std::vector<std::string> stopped(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        const compoundrec& c = s.project.compounds[static_cast<std::size_t>(i)];
        if (c.number <= 0) continue;
        std::fprintf(progress, "facility_summary: compound %d of %d\n", i, count);
        std::fprintf(out, "\n%s\n", std::string(trimright(c.name)).c_str());
        std::string& note = stopped[static_cast<std::size_t>(i)];
        if (!printunits(s, i, out)) note = s.calc.stopnote;
        if (note.empty()) note = s.compoundsums.stopped(i);
    }
    std::fprintf(out, "\nFACILITY TOTALS PER COMPOUND\n");
    std::fprintf(out, "  emitted: the share of what enters the facility (in: its wastes, what its units form) "
                      "emitted to the air\n");
    std::fprintf(out, "  %-22s %11s %9s %11s %11s\n", "compound", "in (g/s)", "emitted", "air (g/s)", "air (Mg/yr)");
    int counted = 0; // the compounds the totals count
    for (int i = 1; i <= count; ++i) {
        const compoundrec& c = s.project.compounds[static_cast<std::size_t>(i)];
        if (c.number <= 0) continue;
        const std::string& note = stopped[static_cast<std::size_t>(i)];
        if (!note.empty()) {
            std::fprintf(out, "  %-22.22s calculation stopped: left out of the totals\n",
                        std::string(trimright(c.name)).c_str());
            std::fprintf(progress, "facility_summary: %s\n", note.c_str());
            continue;
        }
        const compoundsumrec sums = s.compoundsums.sums(i);
        const double load = systemload(sums);
        const double air = load * sums.sumEmis;
        total += air;
        ++counted;
        std::fprintf(out, "  %-22.22s %11.4g %9.4f %11.4g %11.4g\n", std::string(trimright(c.name)).c_str(), load,
                    static_cast<double>(sums.sumEmis), air, reports::megagramsPerYear * air);
    }
    const bool anystopped = std::any_of(stopped.begin(), stopped.end(), [](const std::string& n) { return !n.empty(); });
    // Totals of no compound are no totals of 0.
    if (anystopped && counted == 0)
        std::fprintf(out, "  %-22s every compound's calculation stopped: no totals\n", "all compounds");
    else
        std::fprintf(out, "  %-22s %11s %9s %11.4g %11.4g\n", "all compounds", "", "", total,
                    reports::megagramsPerYear * total);
    printreceptors(s, name, out);
    return status != 0 ? status : anystopped ? 1 : 0;
}

} // namespace tarven::examples
