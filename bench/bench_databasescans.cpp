// The emission factors report over a generated compound database of 1,000
// records and a project of ten units: the network runs once for every named
// record with a molecular weight.
#include "support/storedsums.h"
#include "support/tempdir.h"

#include "core/fixedrec.h"
#include "engine/resultstore.h"
#include "platform/headless.h"
#include "reports/summaries/databasescans.h"
#include "session/session.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>
#include <memory>
#include <string>

namespace {

using namespace tarven;

// Only the number and the name are set; the other fields keep the defaults of compoundrec, so a
// caller must fill in the molecular weight and whatever else it needs.
compoundrec named(int n, const std::string& name) {
    compoundrec r;
    r.number = static_cast<std::int16_t>(n);
    r.name = fixedText(name, compoundfield::nameWidth);
    return r;
}

// The packed records follow one another with no header, in vector order, so the caller must push
// them in number order. An existing file is overwritten, and the stream closes on return, which
// lets the file be opened straight afterwards.
void writedatabase(const std::string& path, const std::vector<compoundrec>& records) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const compoundrec& r : records) {
        const Bytes b = packCompound(r);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
}

// Member order matters: the session is built on the headless platform and the host on the session.
// Destruction runs the other way, so the session is gone before the temporary folder and the
// platform.
struct World {
    platform::HeadlessPlatform headless;
    tarven::testing::TempDir data;
    std::unique_ptr<Session> session;
    std::unique_ptr<reports::RecordingReportHost> host;
    tarven::testing::StoredSums sums;

    World() {
        session = std::make_unique<Session>(headless.platform());
        host = std::make_unique<reports::RecordingReportHost>(*session);
        Project& p = session->project;
        p.unittemplates[generalSettingsTemplate].stat1 = 1;
        p.generalSettings().systemPasses() = 2;
        for (int t = 1; t < generalSettingsTemplate; ++t) p.unittemplates[static_cast<std::size_t>(t)].stat1 = 1;
        // Nine open surfaces in a line to the exit 10, a waste at the first.
        for (int u = 1; u <= 10; ++u) {
            unitrec& unit = p.units[static_cast<std::size_t>(u)];
            unit.type = u == 10 ? 46 : 21;
            // Each unit drains into the next, and unit 10 names itself as its end: 1 to 2, 9 to
            // 10, 10 to 10.
            unit.endunit = static_cast<std::int16_t>(u == 10 ? 10 : u + 1);
            unit.stat1 = 1;
            unit.wflow = 2;
        }
        p.units[1].waste = 1;
        p.unitcount = 10;
        p.wastes[1].flow = 2;
        // The index is the project's compound slot, so this is the concentration of the compound
        // in slot 1, set below.
        p.wastes[1].conc[1] = 10;
        p.compounds[1] = named(1, "benzene");
        p.compounds[1].mw = 78.11f;
        // Every record complete, so that the estimates have little to fill.
        std::vector<compoundrec> records, extended;
        for (int n = 1; n <= 1000; ++n) {
            compoundrec r = named(n, "compound " + std::to_string(n));
            // Weights run from 50 (n = 100) to 149 (n = 99) and are never zero, so no record drops
            // out of the report for want of one.
            r.mw = 50 + static_cast<float>(n % 100);
            r.hl = 1e-3f * static_cast<float>(1 + n % 7);
            r.vp25 = 10;
            r.solubility = 1000;
            r.logkow = 2;
            r.k1 = 1;
            r.kmax = 10;
            r.bp = 100;
            r.dl = 1e-5f;
            r.dv = 0.08f;
            r.k100 = 5;
            records.push_back(r);
            // Same number and position as the master record, but with no property values.
            extended.push_back(named(n, "compound " + std::to_string(n)));
        }
        writedatabase(data.file("master.ch7"), records);
        writedatabase(data.file("masterLKS.ch7"), extended);
        session->databases.compounds.openFiles(data.path());
        // An empty road first, so that the trivial model below is the only one filled in.
        session->road = Road();
        session->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
            e.calc.unitresults[static_cast<std::size_t>(unit)].cin = 1;
            double fe = 0.1;
            storeunitresults(e.project, e.calc, unit, fe, 0, 0, 10, 2, 0, 0);
        });
        session->window.batchmode = 1;
    }
};

void BM_EmissionFactors(benchmark::State& state) {
    World w;
    reports::ReportContext c{*w.session, *w.host, w.sums};
    for (auto _ : state) {
        reports::emissionfactors(c);
        // Cleared in every iteration so that the log does not grow with the iteration count; the
        // clearing itself is timed.
        w.session->headlesswindow.log.clear();
        benchmark::DoNotOptimize(w.session->report.reportcount);
    }
    state.SetItemsProcessed(state.iterations() * 999); // database compounds
}
BENCHMARK(BM_EmissionFactors)->Unit(benchmark::kMillisecond);

} // namespace
