// Emission summary II of a generated project of 400 units and 100
// compounds: with the calculation of every compound (the sums out of date),
// and with current sums (the report alone); and the unit loading summary of
// the same project, which runs the network once per compound.
#include "support/storedsums.h"

#include "core/fixedrec.h"
#include "engine/resultstore.h"
#include "platform/headless.h"
#include "reports/summaries/treatment.h"
#include "reports/summaries/unitcompounds.h"
#include "session/session.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tarven;

struct World {
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session;
    std::unique_ptr<reports::RecordingReportHost> host;
    testing::StoredSums sums;

    World() {
        session = std::make_unique<Session>(headless.platform());
        host = std::make_unique<reports::RecordingReportHost>(*session);
        Project& p = session->project;
        p.unittemplates[generalSettingsTemplate].stat1 = 1;
        p.generalSettings().systemPasses() = 2;
        for (int t = 1; t < generalSettingsTemplate; ++t) p.unittemplates[static_cast<std::size_t>(t)].stat1 = 1;
        // A chain of 399 open surfaces to the exit 400, a waste at every
        // twentieth unit.
        for (int u = 1; u <= 400; ++u) {
            unitrec& unit = p.units[static_cast<std::size_t>(u)];
            unit.type = u == 400 ? 46 : 21;
            unit.endunit = static_cast<std::int16_t>(u == 400 ? 400 : u + 1);
            unit.stat1 = 1;
            unit.wflow = 2;
            if (u % 20 == 1) unit.waste = static_cast<std::int16_t>(u / 20 + 1);
        }
        p.unitcount = 400;
        for (int w = 1; w <= 20; ++w) {
            p.wastes[static_cast<std::size_t>(w)].flow = 2;
            for (int c = 1; c <= 100; ++c) p.wastes[static_cast<std::size_t>(w)].conc[static_cast<std::size_t>(c)] = 10;
        }
        for (int c = 1; c <= 100; ++c) {
            compoundrec& r = p.compounds[static_cast<std::size_t>(c)];
            r.number = static_cast<std::int16_t>(c + 8);
            r.name = fixedText("compound " + std::to_string(c), compoundfield::nameWidth);
            r.mw = 100;
            sums.found[static_cast<std::size_t>(c)] = {1, 0.02f, 0, 0.1f, 0, 0.3f, 0.5f, 0.2f, 0.01f, 0};
        }
        // The engine's own steps and a trivial open-surface model: a tenth of
        // the inlet emitted.
        session->road = Road();
        session->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
            e.calc.unitresults[static_cast<std::size_t>(unit)].cin = 1;
            double fe = 0.1;
            storeunitresults(e.project, e.calc, unit, fe, 0, 0, 10, 2, 0, 0);
        });
        session->window.batchmode = 1;
    }
    reports::ReportContext context() { return reports::ReportContext{*session, *host, sums}; }
};

void BM_SummaryTwoCalculating(benchmark::State& state) {
    World w;
    reports::ReportContext c = w.context();
    for (auto _ : state) {
        w.session->project.sumsvalid = 0;
        reports::treatmentsummary2(c);
        w.session->headlesswindow.log.clear();
        benchmark::DoNotOptimize(w.session->report.reportcount);
    }
    state.SetItemsProcessed(state.iterations() * 100); // compounds
}
BENCHMARK(BM_SummaryTwoCalculating)->Unit(benchmark::kMillisecond);

void BM_SummaryTwoWithCurrentSums(benchmark::State& state) {
    World w;
    reports::ReportContext c = w.context();
    w.session->project.sumsvalid = 0;
    reports::treatmentsummary2(c);
    for (auto _ : state) {
        reports::treatmentsummary2(c);
        benchmark::DoNotOptimize(w.session->report.reportcount);
    }
}
BENCHMARK(BM_SummaryTwoWithCurrentSums)->Unit(benchmark::kMicrosecond);

// The unit loading summary: a network run per compound and a page of the 400
// units for each, about 41,000 lines.
void BM_UnitLoadingSummary(benchmark::State& state) {
    World w;
    reports::ReportContext c = w.context();
    for (auto _ : state) {
        reports::unitloadingsummary(c);
        w.session->headlesswindow.log.clear();
        benchmark::DoNotOptimize(w.session->report.reportcount);
    }
    state.SetItemsProcessed(state.iterations() * 100); // compounds
    state.counters["lines"] = static_cast<double>(w.session->report.reportcount);
}
BENCHMARK(BM_UnitLoadingSummary)->Unit(benchmark::kMillisecond);

} // namespace
