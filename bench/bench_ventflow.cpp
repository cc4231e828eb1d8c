// The step "vent flow" over a full project of 400 units (twenty sewer lines
// with vent links): with the default convergence settings (20 iterations,
// one call, no tolerance, no pressure step) and with a pressure step, up to
// 1000 calls towards 1 cm3/s.
#include "airflownetwork.h"
#include "collection/airflow.h"

#include <benchmark/benchmark.h>

namespace {

void converge(tarven::testing::EngineWorld& w, float step, float increment, int calls, float tolerance) {
    auto g = w.project.generalSettings();
    g.convergenceIterations() = 20;
    g.convergenceCalls() = static_cast<std::int16_t>(calls);
    g.convergenceTolerance() = tolerance;
    g.convergenceInitialStep() = step;
    g.convergenceIncrement() = increment;
}

void run(benchmark::State& state, tarven::testing::EngineWorld& w) {
    for (auto _ : state) {
        tarven::Engine e = w.engine();
        tarven::ventflow(e);
        benchmark::DoNotOptimize(w.project.units[1].vent);
    }
    state.counters["turns"] = static_cast<double>(w.headless.events.turns) / static_cast<double>(state.iterations());
}

} // namespace

static void BM_VentFlow400UnitsDefaults(benchmark::State& state) {
    auto w = tarven::bench::sewernetwork();
    converge(*w, 0, 0, 1, 0);
    run(state, *w);
}
BENCHMARK(BM_VentFlow400UnitsDefaults)->Unit(benchmark::kMicrosecond);

static void BM_VentFlow400UnitsConverging(benchmark::State& state) {
    auto w = tarven::bench::sewernetwork();
    converge(*w, 1, 1e-5f, 1000, 1);
    run(state, *w);
}
BENCHMARK(BM_VentFlow400UnitsConverging)->Unit(benchmark::kMillisecond);
