// The Hine-Mookerjee validation report over the whole shipped compound
// database: one master record read, one group estimate and, for a compound
// with a cited constant, one report line per record.
#include "core/report.h"
#include "estimation/databases.h"
#include "estimation/groupmethods.h"
#include "estimation/propworklist.h"
#include "platform/headless.h"
#include "unifac/groupdata.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tarven;

void BM_hmevaluation(benchmark::State& state) {
    auto db = std::make_unique<Databases>();
    std::string error;
    if (!unifac::loadunifac(TARVEN_BUILD_DATA_DIR, db->unifac, error) ||
        !db->compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error) ||
        !db->henryrefs.openReadOnly(std::string(TARVEN_BUILD_DATA_DIR) + Databases::kHenryRefsName,
                                    hlrefRecordLength)) {
        state.SkipWithError(("the shipped data files cannot be read: " + error).c_str());
        return;
    }
    compoundrec cur;
    PropWorkList proplist;
    Report report;
    platform::HookEventPump events;
    for (auto _ : state) {
        hmevaluation(*db, cur, proplist, report, events, "01-01-2025");
        benchmark::DoNotOptimize(report.reportcount);
    }
    state.counters["records"] = static_cast<double>(db->compounds.recordCount());
    state.counters["lines"] = static_cast<double>(report.reportcount);
}
BENCHMARK(BM_hmevaluation)->Unit(benchmark::kMillisecond);

} // namespace
