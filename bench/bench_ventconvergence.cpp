// The step "vent flow" on a small sewer whose network balances and on one
// whose network cannot (a manhole without opening or vent, its headspace
// full, fed 100 cm3/s by a vent link), with the shipped convergence
// settings and with general settings that ask for 32767 calls of 32767
// iterations: the calculation that cannot converge costs a small multiple
// of the one that does, whatever the settings ask. And a sewer whose
// network balances only in the finish after the pressure steps (two
// manholes joined by an extreme wide line).
#include "collection/airflow.h"
#include "collection/sewerunits.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using tarven::testing::EngineWorld;

// Drain hub 1 (a 300 cm vent) -> manhole 2 -> manhole 3 (the exit), and a
// vent link 4 from the hub's line; manhole 2 closed to the air and full of
// water when `balanced` is false.
std::unique_ptr<EngineWorld> sewer(bool balanced) {
    auto w = tarven::testing::makeWorld();
    tarven::testing::networksettings(*w, 200);
    tarven::testing::sewerunit(*w, 1, 3, 2, 50, 300);
    tarven::unitrec& m2 = tarven::testing::sewerunit(*w, 2, 5, 3, balanced ? 100 : 0);
    if (!balanced) {
        m2.cmr = 0;
        m2.csecth = 0;
    }
    tarven::testing::sewerunit(*w, 3, 5, 3, 20);
    tarven::unitrec& link = w->unit(4, 16, 2);
    link.startunit = 1;
    link.cmr = 100;
    return w;
}

// Manhole 1 (35 C) -> manhole 2 (15 C) -> manhole 3 (the exit), manhole 1's
// line 1 m long, 100 cm in radius and nine tenths empty: a network that
// balances only through the finish after the pressure steps.
std::unique_ptr<EngineWorld> wideline() {
    auto w = tarven::testing::makeWorld();
    tarven::testing::networksettings(*w, 200);
    tarven::unitrec& wide = tarven::testing::sewerunit(*w, 1, 5, 2, 45.6f, 90);
    wide.startunit = 0;
    wide.rad = 100;
    wide.leng = 100;
    wide.fra = 0.1f;
    wide.csecth = 3.14f * 100 * 100 * 0.85f;
    wide.temp = 35;
    tarven::unitrec& m2 = tarven::testing::sewerunit(*w, 2, 5, 3, 100, 90);
    m2.startunit = 1;
    m2.temp = 15;
    tarven::testing::sewerunit(*w, 3, 5, 3, 45.6f, 90).startunit = 2;
    return w;
}

void run(benchmark::State& state, std::unique_ptr<EngineWorld> w, bool asked) {
    if (asked) {
        auto g = w->project.generalSettings();
        g.convergenceCalls() = 32767;
        g.convergenceIterations() = 32767;
    }
    double shown = 0; // window updates: the bar and the caption
    for (auto _ : state) {
        for (int i = 1; i <= 3; ++i) w->results(i).p = 0; // the same start every time
        w->window.log.clear();
        tarven::Engine e = w->engine();
        tarven::ventflow(e);
        shown += static_cast<double>(w->window.log.size());
        benchmark::DoNotOptimize(w->project.units[2].vent);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["turns"] = static_cast<double>(w->headless.events.turns) / n;
    state.counters["updates"] = shown / n;
}

} // namespace

static void BM_VentFlowBalancedShipped(benchmark::State& state) { run(state, sewer(true), false); }
BENCHMARK(BM_VentFlowBalancedShipped)->Unit(benchmark::kMicrosecond);

static void BM_VentFlowUnbalancedShipped(benchmark::State& state) { run(state, sewer(false), false); }
BENCHMARK(BM_VentFlowUnbalancedShipped)->Unit(benchmark::kMicrosecond);

static void BM_VentFlowBalanced32767Calls(benchmark::State& state) { run(state, sewer(true), true); }
BENCHMARK(BM_VentFlowBalanced32767Calls)->Unit(benchmark::kMicrosecond);

static void BM_VentFlowUnbalanced32767Calls(benchmark::State& state) { run(state, sewer(false), true); }
BENCHMARK(BM_VentFlowUnbalanced32767Calls)->Unit(benchmark::kMicrosecond);

static void BM_VentFlowExtremeWideLineShipped(benchmark::State& state) { run(state, wideline(), false); }
BENCHMARK(BM_VentFlowExtremeWideLineShipped)->Unit(benchmark::kMicrosecond);
