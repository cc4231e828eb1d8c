// The set-up of the collection air-flow network over a full project of 400
// units (twenty sewer lines with vent links).
#include "airflownetwork.h"
#include "collection/ventnetwork.h"

#include <benchmark/benchmark.h>

static void BM_VentNetwork400Units(benchmark::State& state) {
    auto w = tarven::bench::sewernetwork();
    for (auto _ : state) {
        tarven::Engine e = w->engine();
        tarven::ventnetwork(e);
        benchmark::DoNotOptimize(w->calc.ventrec[400].N[0]);
    }
}
BENCHMARK(BM_VentNetwork400Units)->Unit(benchmark::kMicrosecond);
