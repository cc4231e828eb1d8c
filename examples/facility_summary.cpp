// facility_summary <data folder> <work folder> <name>
//
// Runs the unattended "auto[name]" mode on the sheets name.unt, name.cmp and
// name.was of the work folder, without any window, exactly as
// `tarven "auto[name]"` does (auto.err, "auto[name].out" and the set saved as
// name), then prints the treatment summary: for every compound and every
// unit the fractions of what enters the unit (its own wastes, what arrives
// from upstream in the water and in the line air and, in a livestock unit,
// what forms in it) that are emitted, biodegraded, passed on sorbed on
// biomass and solids, removed (to control devices or kept in a land unit),
// passed on otherwise in the water (along its end unit and down its flow
// diversions) and passed on by the line air, so that
// each row adds up to 1, with the emission in g/s and Mg/yr, and the
// facility's totals per compound, then the report of every receptor unit.
// Progress goes to standard error. Exits
// with the mode's status (0: no problem line in auto.err).
#include "autorun.h"

#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "core/reportoutput.h"
#include "platform/codepage.h"
#include "reports/summaries/receptorview.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "session/session.h"

#include <cstdio>
#include <string>

namespace {

using namespace tarven;

double share(double part, double whole) { return whole > 0 ? part / whole : 0.0; }

void printunits(Session& s, int compound) {
    Engine e = s.engine();
    calccompounds(e, compound);
    std::printf("  %-4s %-22s %10s %8s %8s %8s %8s %8s %8s %11s %11s\n", "unit", "name", "in (g/s)", "emitted",
                "biodeg.", "sorbed", "removed", "passed", "line air", "air (g/s)", "air (Mg/yr)");
    for (int u = 1; u <= s.project.unitcount; ++u) {
        const unitrec& unit = s.project.units[static_cast<std::size_t>(u)];
        if (unit.type == 0 || unit.type == 46 || unit.type == 57) continue; // a receptor treats nothing
        // The unit in its network: what enters counts what the line air
        // brings, and what the line air carries on is a share of its own.
        const unitbalance b = balanceofunit(s.project, s.calc, u);
        // A unit that only traces of the compound reach (a waste without
        // it) shows no load and no shares.
        const double in = realload(b.entering);
        const double emitted = in > 0 ? realload(b.emitted) : 0.0;
        std::printf("  %-4d %-22.22s %10.4g %8.4f %8.4f %8.4f %8.4f %8.4f %8.4f %11.4g %11.4g\n", u,
                    std::string(trimright(unit.name)).c_str(), in, share(b.emitted, in), share(b.biodegraded, in),
                    share(b.sorbed, in), share(b.removed, in), share(b.passedon + b.diverted, in), share(b.passedonbygas, in),
                    emitted, reports::megagramsPerYear * emitted);
    }
}

// The report of every receptor unit (type 57): the concentration each
// emitting unit causes there, and every compound's concentration against its
// odour threshold.
// The source table is that of the first compound.
void printreceptors(Session& s, const std::string& name) {
    reports::RecordingReportHost host(s);
    host.project = name;
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext context{s, host, sums};
    for (int u = 1; u <= s.project.unitcount; ++u) {
        if (s.project.units[static_cast<std::size_t>(u)].type != 57) continue;
        Engine e = s.engine();
        calccompounds(e, 1);
        reports::receptorunitreport(context, u);
        std::printf("\nRECEPTOR %d\n", u);
        for (long i = 1; i <= s.report.reportcount; ++i) {
            std::string line = cp1252ToUtf8(cleantabs(s.report, i));
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (line != "#") std::printf("  %s\n", line.c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: facility_summary <data folder> <work folder> <name>\n");
        return 2;
    }
    std::string data = argv[1], work = argv[2];
    const std::string name = argv[3];
    if (!data.empty() && data.back() != '/') data += '/';
    if (!work.empty() && work.back() != '/') work += '/';
    examples::AutoRun run("facility_summary", data, work, name);
    if (!run.s) return 1;
    Session* s = run.s.get();
    const int status = run.status;
    const int count = s->mainview().list3().count();

    std::printf("TREATMENT SUMMARY of %s: %d units, %d compounds\n", name.c_str(), s->project.unitcount, count);
    double total = 0;
    for (int i = 1; i <= count; ++i) {
        const compoundrec& c = s->project.compounds[static_cast<std::size_t>(i)];
        if (c.number <= 0) continue;
        std::fprintf(stderr, "facility_summary: compound %d of %d\n", i, count);
        std::printf("\n%s\n", std::string(trimright(c.name)).c_str());
        printunits(*s, i);
    }
    std::printf("\nFACILITY TOTALS PER COMPOUND\n");
    std::printf("  %-22s %11s %9s %11s %11s\n", "compound", "in (g/s)", "emitted", "air (g/s)", "air (Mg/yr)");
    for (int i = 1; i <= count; ++i) {
        const compoundrec& c = s->project.compounds[static_cast<std::size_t>(i)];
        if (c.number <= 0) continue;
        const compoundsumrec sums = s->compoundsums.sums(i);
        const double load = systemload(sums);
        const double air = load * sums.sumEmis;
        total += air;
        std::printf("  %-22.22s %11.4g %9.4f %11.4g %11.4g\n", std::string(trimright(c.name)).c_str(), load,
                    static_cast<double>(sums.sumEmis), air, reports::megagramsPerYear * air);
    }
    std::printf("  %-22s %11s %9s %11.4g %11.4g\n", "all compounds", "", "", total, reports::megagramsPerYear * total);
    printreceptors(*s, name);
    return status;
}
