// The water routing of a 400-unit network with 20 flow diversions and the
// default 200 routing passes.
#include "benchnetworks.h"
#include "engine/water.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarven;

void BM_WaterFlows(benchmark::State& state) {
    auto w = bench::divertednetwork();
    Engine e = w->engine();
    for (auto _ : state) {
        waterflows(e);
        benchmark::DoNotOptimize(w->project.units[400].wflow);
    }
}
BENCHMARK(BM_WaterFlows)->Unit(benchmark::kMillisecond);

} // namespace
