// The all-compound sums of a project of 400 units and 100 compounds (a
// chain of 399 open surfaces to the exit, a waste at every twentieth unit,
// two system passes, a trivial surface model), on one thread and on every
// core; and the check that the sums still follow the project's records,
// which every report over all compounds makes first.
#include "engine/enginefixture.h"
#include "engine/resultstore.h"
#include "engine/sums.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

namespace {

using namespace tarven;

std::unique_ptr<testing::EngineWorld> project() {
    auto w = testing::makeWorld();
    Project& p = w->project;
    p.generalSettings().systemPasses() = 2;
    for (int t = 1; t < generalSettingsTemplate; ++t) p.unittemplates[static_cast<std::size_t>(t)].stat1 = 1;
    for (int u = 1; u <= 400; ++u) {
        unitrec& unit = w->unit(u, u == 400 ? 46 : 21, u == 400 ? 400 : u + 1);
        unit.wflow = 2;
        if (u % 20 == 1) unit.waste = static_cast<std::int16_t>(u / 20 + 1);
    }
    for (int k = 1; k <= 20; ++k) {
        wasterec& waste = p.wastes[static_cast<std::size_t>(k)];
        waste.flow = 2;
        for (int c = 1; c <= 100; ++c) waste.conc[static_cast<std::size_t>(c)] = 10;
    }
    for (int c = 1; c <= 100; ++c) {
        compoundrec& r = p.compounds[static_cast<std::size_t>(c)];
        r.number = static_cast<std::int16_t>(c + 8);
        r.name = fixedText("compound " + std::to_string(c), compoundfield::nameWidth);
        r.mw = 100;
    }
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        double fe = 0.1;
        storeunitresults(e.project, e.calc, unit, fe, 0.05, 0, 10, 2, 0, 0);
    });
    return w;
}

void BM_SetSums(benchmark::State& state) {
    auto w = project();
    Engine e = w->engine();
    CompoundSums sums;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        w->project.sumsvalid = 0;
        setsums(e, sums, 100, SumsThreads{threads});
        w->window.log.clear();
        benchmark::DoNotOptimize(sums.sums(100).sumEmis);
        // A compound that stopped is no calculation to time.
        for (int i = 1; i <= 100; ++i)
            if (!sums.stopped(i).empty()) {
                state.SkipWithError(sums.stopped(i).c_str());
                return;
            }
    }
    state.SetLabel(threads == 0 ? "every core (" + std::to_string(std::thread::hardware_concurrency()) + ")"
                                : std::to_string(threads) + " thread");
    state.SetItemsProcessed(state.iterations() * 100); // compounds
}
BENCHMARK(BM_SetSums)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SumsCurrent(benchmark::State& state) {
    auto w = project();
    Engine e = w->engine();
    CompoundSums sums;
    setsums(e, sums, 100, SumsThreads{0});
    for (auto _ : state) benchmark::DoNotOptimize(sumscurrent(w->project, 100));
    if (!sumscurrent(w->project, 100)) state.SkipWithError("the sums do not follow the project they were computed from");
}
BENCHMARK(BM_SumsCurrent)->Unit(benchmark::kMicrosecond);

} // namespace
