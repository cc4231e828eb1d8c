// The solids and dissolved-solids routings of a 400-unit network with 20
// flow diversions and 200 routing passes. The system passes call both after
// every unit: a routing whose inputs changed (here the biomass of one unit)
// runs in full; one over the same inputs as its last run only checks them.
#include "benchnetworks.h"
#include "engine/loads.h"
#include "engine/water.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarven;

template <void (*Routing)(Engine&)>
void BM_RoutingAfterAChange(benchmark::State& state) {
    auto w = bench::divertednetwork();
    Engine e = w->engine();
    waterflows(e);
    for (auto _ : state) {
        w->results(3).bios = w->results(3).bios == 0.01f ? 0.02f : 0.01f;
        w->results(4).fdissol = w->results(4).fdissol == 0.1f ? 0.2f : 0.1f;
        Routing(e);
        benchmark::DoNotOptimize(w->project.units[400].solids);
    }
}
BENCHMARK(BM_RoutingAfterAChange<solidsflows>)->Name("BM_SolidsFlows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutingAfterAChange<dissolvedflows>)->Name("BM_DissolvedFlows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutingAfterAChange<oilflows>)->Name("BM_OilFlows")->Unit(benchmark::kMillisecond);

template <void (*Routing)(Engine&)>
void BM_RoutingUnchanged(benchmark::State& state) {
    auto w = bench::divertednetwork();
    Engine e = w->engine();
    waterflows(e);
    Routing(e);
    for (auto _ : state) {
        Routing(e);
        benchmark::DoNotOptimize(w->project.units[400].solids);
    }
}
BENCHMARK(BM_RoutingUnchanged<solidsflows>)->Name("BM_SolidsFlowsUnchanged")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutingUnchanged<dissolvedflows>)->Name("BM_DissolvedFlowsUnchanged")->Unit(benchmark::kMicrosecond);

} // namespace
