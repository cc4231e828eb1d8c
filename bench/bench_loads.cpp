// The solids and dissolved-solids routings of a 400-unit network with 20
// flow diversions and 200 routing passes: the system passes run both after
// every unit, so one of each is what one unit of one pass adds.
#include "benchnetworks.h"
#include "engine/loads.h"
#include "engine/water.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarven;

template <void (*Routing)(Engine&)>
void BM_Routing(benchmark::State& state) {
    auto w = bench::divertednetwork();
    Engine e = w->engine();
    waterflows(e);
    for (auto _ : state) {
        Routing(e);
        benchmark::DoNotOptimize(w->project.units[400].solids);
    }
}
BENCHMARK(BM_Routing<solidsflows>)->Name("BM_SolidsFlows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Routing<dissolvedflows>)->Name("BM_DissolvedFlows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Routing<oilflows>)->Name("BM_OilFlows")->Unit(benchmark::kMillisecond);

} // namespace
