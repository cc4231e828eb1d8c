// The reports that go through every unit of a calculated plant, written from
// the stored results of one compound: the plant of the unattended runs in
// its diverted layout (lines of nineteen units with a vent link from an
// open surface in every line) and in its vented layout (sewers of manholes,
// a vent link beside every manhole), with 5 and 20 lines (100 and 400
// units). Each report's cost per unit ("per unit") stays the same as the
// plant grows: no unit's figures walk the whole plant.
#include "autosheets.h"

#include "app/calcrecords.h"
#include "reports/summaries/autosummary.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/plantbalance.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "reports/summaries/unitcompounds.h"
#include "reports/summaries/unitdetails.h"
#include "reports/summaries/unitlistings.h"
#include "reports/summaries/wastelistings.h"
#include "reports/unitbalance/unitbalance.h"
#include "session/session.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace tarven;
using namespace tarven::bench;

using Run = std::function<void(reports::ReportContext&, app::CalcBalanceRecords&)>;

enum class Layout { Diverted, Vented };

// One timed run of the report, on its own so that a profiler can count the
// instructions of one (valgrind --tool=callgrind --toggle-collect=*reportonce*).
[[gnu::noinline]] void reportonce(Session& s, reports::ReportContext& c, app::CalcBalanceRecords& records,
                                  reports::RecordingReportHost& host, const Run& run) {
    s.report.clear();
    run(c, records);
    host.log.clear();
    benchmark::DoNotOptimize(s.report.reportcount);
}

void plantreport(benchmark::State& state, Layout layout, const Run& run) {
    const int lines = static_cast<int>(state.range(0));
    testing::TempDir d;
    const bool diverted = layout == Layout::Diverted, vented = layout == Layout::Vented;
    AutoPlant plant(state, d, [&](const Databases& db) { writesheets(d, db, 1, lines, diverted, -1, false, vented); });
    if (!plant.s) return;
    Session& s = *plant.s;
    if (diverted) divertedparts(s.project, lines);
    else ventedparts(s.project, lines);
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums, SumsThreads{1});
    reports::ReportContext c{s, host, sums};
    app::CalcBalanceRecords records(s);
    // The first run calculates the compound (and the sums of the reports
    // over all compounds); the timed ones report from what it stored.
    run(c, records);
    for (auto _ : state) reportonce(s, c, records, host, run);
    const int units = s.project.unitcount;
    state.counters["units"] = units;
    state.counters["per unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * units,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void add(const char* name, const Run& run) {
    const std::pair<Layout, const char*> kinds[] = {{Layout::Diverted, "diverted"}, {Layout::Vented, "vented"}};
    for (const std::pair<Layout, const char*>& kind : kinds) {
        const Layout layout = kind.first;
        benchmark::RegisterBenchmark((std::string(name) + "/" + kind.second).c_str(),
                                     [layout, run](benchmark::State& state) { plantreport(state, layout, run); })
            ->Arg(5)
            ->Arg(20)
            ->Unit(benchmark::kMillisecond);
    }
}

const int registered = [] {
    using C = reports::ReportContext;
    using R = app::CalcBalanceRecords;
    add("BM_CompoundMaterialBalance", [](C& c, R&) { reports::compoundmaterialbalance(c); });
    add("BM_UnitMaterialBalance", [](C& c, R& r) { reports::unitmaterialbalance(c, r); });
    add("BM_OverallSummary", [](C& c, R&) { reports::treatmentsummary1(c); });
    add("BM_EmissionSummaryTwo", [](C& c, R&) { reports::treatmentsummary2(c); });
    add("BM_EmissionSummaryThree", [](C& c, R&) { reports::treatmentsummary3(c); });
    add("BM_AllUnitEmissions", [](C& c, R&) { reports::allunitemissions(c); });
    add("BM_CompoundAtEachUnit", [](C& c, R&) { reports::unitloadingsummary(c); });
    add("BM_UnitListings", [](C& c, R&) {
        reports::unitwaterflows(c);
        reports::unitconcentrations(c);
        reports::collectionfe(c);
        reports::pipepartitioning(c);
    });
    add("BM_LineListings", [](C& c, R&) {
        reports::linewasteflows(c);
        reports::ventpatterns(c);
        reports::lineoilsolids(c);
        reports::unitconnections(c);
    });
    add("BM_SummaryFile", [](C& c, R&) { benchmark::DoNotOptimize(reports::autosummarytext(c)); });
    return 0;
}();

} // namespace
