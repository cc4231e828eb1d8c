// The cost of the calculation road itself: the system passes over a chain of
// 400 units with trivial models and no routing steps, so what is timed is
// the dispatch, the parameter loading, the result store and the pass loop.
#include "engine/enginefixture.h"
#include "engine/resultstore.h"
#include "engine/system.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarven;

void BM_CalcSystem(benchmark::State& state) {
    auto w = testing::makeWorld();
    w->project.generalSettings().systemPasses() = 10;
    for (int u = 1; u <= 400; ++u) w->unit(u, u == 400 ? 46 : 21, u == 400 ? u : u + 1).wflow = 2;
    // A trivial open-surface model: a tenth of the inlet emitted.
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        const int u = unit;
        e.calc.unitresults[static_cast<std::size_t>(u)].cin = 1;
        double fe = 0.1;
        storeunitresults(e.project, e.calc, u, fe, 0, 0, 10, 2, 0, 0);
    });
    Engine e = w->engine();
    for (auto _ : state) {
        calcsystem(e, 1);
        // A compound the calculation stopped is no calculation to time.
        if (!w->calc.stopnote.empty()) {
            state.SkipWithError(w->calc.stopnote.c_str());
            return;
        }
        w->window.log.clear();
        benchmark::DoNotOptimize(w->calc.unitresults[400].exitload);
    }
    state.SetItemsProcessed(state.iterations() * 400 * 10); // unit calculations
}
BENCHMARK(BM_CalcSystem)->Unit(benchmark::kMillisecond);

} // namespace
