// "Detailed unit calculations" of the diverted layout of the unattended
// runs (lines of nineteen open surfaces, each with its waste, a vent link
// and a water diversion) with one, two, five, ten and twenty lines (20 to
// 400 units), one compound: every unit's model runs again with its steps
// shown, and what it changed is put back before the next. The time per
// unit stays the same as the plant grows (the counter "per unit").
#include "autosheets.h"

#include "support/storedsums.h"

#include "reports/summaries/reporthost.h"
#include "reports/summaries/unitdetails.h"
#include "session/session.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tarven;
using namespace tarven::bench;

void BM_DetailedUnitCalculations(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    testing::TempDir d;
    AutoPlant run(state, d, [&](const Databases& db) { writesheets(d, db, 1, lines, true); });
    if (!run.s) return;
    const std::unique_ptr<Session>& s = run.s;
    divertedparts(s->project, lines);
    reports::RecordingReportHost host(*s);
    testing::StoredSums sums;
    reports::ReportContext c{*s, host, sums};
    const auto nolisting = [](Session&, const reports::InputListingRequest&) {};
    // The first report calculates the compound; the timed ones report alone.
    reports::detailedunitcalcs(c, nolisting);
    for (auto _ : state) {
        s->report.reportcount = 0;
        reports::detailedunitcalcs(c, nolisting);
        host.log.clear();
        benchmark::DoNotOptimize(s->report.reportcount);
    }
    const int units = s->project.unitcount;
    state.counters["units"] = units;
    state.counters["per unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * units,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DetailedUnitCalculations)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
