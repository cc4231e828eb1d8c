// The vapour over an oily waste of 30 compounds: the reference oil, water and
// the compounds split over twenty passes of two UNIFAC evaluations each, as
// the floating-roof tank asks for it once per compound and pass.
#include "core/compoundrec.h"
#include "core/project.h"
#include "core/report.h"
#include "estimation/databases.h"
#include "estimation/estimation.h"
#include "estimation/propworklist.h"
#include "estimation/wastepartition.h"
#include "platform/headless.h"
#include "properties/groupcode.h"
#include "unifac/mixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tarven;

void WastePartitionThirtyCompounds(benchmark::State& state) {
    auto db = std::make_unique<Databases>();
    std::string error;
    if (!unifac::loadunifac(TARVEN_BUILD_DATA_DIR, db->unifac, error) ||
        !db->compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto project = std::make_unique<Project>();
    wasterec& waste = project->wastes[80];
    waste.temp = 30;
    // The first 30 shipped compounds with a group code, Antoine constants and
    // a Henry's law constant, 50 ppm each.
    int filled = 0;
    for (long n = 9; n <= db->compounds.recordCount() && filled < 30; ++n) {
        const compoundrec rec = db->compounds.master(n);
        std::string code = codefromrecord(rec);
        GroupRow row;
        if (rec.mw <= 0 || rec.antoineb == 0 || rec.hl == 0 || parsecode(code, row).groupCount == 0) continue;
        ++filled;
        project->compounds[static_cast<std::size_t>(filled)] = rec;
        waste.conc[static_cast<std::size_t>(filled)] = 50;
    }
    auto mix = std::make_unique<unifac::UnifacMixture>(db->unifac);
    compoundrec cur;
    PropWorkList worklist;
    Report report;
    platform::ScriptedMessageBoxes boxes;
    EstimationContext ctx{cur, *mix, *db, worklist, report, boxes};
    double pw = 0, total = 0, pc = 0, density = 0, mw = 0;
    std::int16_t source = 0;
    for (auto _ : state) {
        wastepartition(ctx, *project, 1, 80, 0.05, pw, total, pc, density, mw, source);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(WastePartitionThirtyCompounds)->Unit(benchmark::kMillisecond);

} // namespace
