// Six sweeps of the collection unit balance over a full project of 400 units
// (380 collection units in twenty sewer lines, 20 vent links), as every
// system pass makes them: with the neighbour lists built once, and with the
// lists built afresh at every call, which costs what scanning every unit at
// every call costs.
#include "airflownetwork.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"

#include <benchmark/benchmark.h>

namespace {

void sweeps(benchmark::State& state, bool rebuild) {
    auto w = tarven::bench::sewernetwork();
    w->calc.curcompound.mw = 78.11f;
    for (int u = 1; u <= 400; ++u) {
        w->results(u).gmline = 0.01f;
        w->results(u).gmout = 0.01f;
        w->results(u).yout = 1e-5f;
        w->results(u).cin = 0.001f;
        w->results(u).feunit = 0.01f;
    }
    tarven::Engine e = w->engine();
    tarven::buildgasneighbours(w->project, w->calc.gasneighbours);
    for (auto _ : state) {
        for (int sweep = 0; sweep < 6; ++sweep) {
            for (int u = 1; u <= 400; ++u) {
                if (w->project.units[static_cast<std::size_t>(u)].type >= 16) continue;
                if (rebuild) w->calc.gasneighbours.units = -1;
                tarven::collectunitbalance(e, u);
            }
        }
        benchmark::DoNotOptimize(w->results(400).yup);
    }
}

} // namespace

static void BM_CollectUnitBalanceSixSweepsWithLists(benchmark::State& state) { sweeps(state, false); }
BENCHMARK(BM_CollectUnitBalanceSixSweepsWithLists)->Unit(benchmark::kMicrosecond);

static void BM_CollectUnitBalanceSixSweepsScanning(benchmark::State& state) { sweeps(state, true); }
BENCHMARK(BM_CollectUnitBalanceSixSweepsScanning)->Unit(benchmark::kMicrosecond);
