// The compound balance of a 400-unit network with 20 flow diversions and 200
// routing passes: the system passes run it once before and once after every
// pass.
#include "benchnetworks.h"
#include "engine/loads.h"
#include "engine/streambalance.h"
#include "engine/water.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarven;

void BM_StreamBalance(benchmark::State& state) {
    auto w = bench::divertednetwork();
    for (int k = 1; k <= 20; ++k) w->project.wastes[static_cast<std::size_t>(k)].conc[1] = 10.0f * static_cast<float>(k);
    w->calc.curcompound.logkow = 2.5f;
    for (int u = 1; u <= 399; ++u) {
        resultrec& r = w->results(u);
        r.feunit = 0.01f;
        r.fbio = 0.02f;
        r.feline = 0.005f;
    }
    Engine e = w->engine();
    waterflows(e);
    oilflows(e);
    solidsflows(e);
    for (auto _ : state) {
        std::int16_t days = 0, single = 0;
        streambalance(e, days, single);
        benchmark::DoNotOptimize(w->results(400).cin);
    }
}
BENCHMARK(BM_StreamBalance)->Unit(benchmark::kMillisecond);

} // namespace
