// A save and a load of a large project set (400 units and the optimization
// record, 100 compounds, 100 wastes), and "Return from waste edit" over the
// whole grid (100 wastes by 110 rows).
#include "../tests/support/projectfixture.h"
#include "core/projectfiles.h"
#include "core/wastegrid.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/wasteediting.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// mkdtemp overwrites the six X characters in place, so the template has to be a writable string.
// The slash added at the end lets callers append a file name directly.
std::string scratchfolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarven-bench-XXXXXX").string();
    return std::string(::mkdtemp(tmpl.data())) + "/";
}

void BM_SaveAndLoadProjectSet(benchmark::State& state) {
    const std::string folder = scratchfolder();
    auto p = tarven::testing::sampleProject(400, true, 100, 100);
    for (auto _ : state) {
        // Both calls return true on failure, so a true result marks the run as failed.
        if (tarven::writeprojectset(*p, 100, folder + "big.wwd")) state.SkipWithError("save failed");
        // Each pass loads into a new Project, so nothing from the previous load carries over; its
        // allocation counts in the timing.
        auto q = std::make_unique<tarven::Project>();
        int n = 0;
        if (tarven::readprojectset(folder + "big.wwd", *q, n)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(q->unitcount);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndLoadProjectSet)->Unit(benchmark::kMillisecond);

void BM_ReturnFromWasteEdit(benchmark::State& state) {
    tarven::platform::HeadlessPlatform headless;
    auto s = std::make_unique<tarven::Session>(headless.platform());
    auto p = tarven::testing::sampleProject(0, false, 100, 100);
    s->project = *p;
    // Compounds are numbered from 1, and the names go in by that order, before showwastes runs
    // once outside the timing.
    for (int k = 1; k <= 100; ++k) s->headlessview.compoundlist.append(p->compounds[k].name);
    tarven::showwastes(*s);
    for (auto _ : state) {
        tarven::returnfromwasteedit(*s);
        // Reads the last waste's entry for the last compound.
        benchmark::DoNotOptimize(s->project.wastes[100].conc[100]);
    }
}
BENCHMARK(BM_ReturnFromWasteEdit)->Unit(benchmark::kMillisecond);

} // namespace
