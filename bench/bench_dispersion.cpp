// The Monte Carlo dispersion calculation at the dispersion window's
// defaults (aerated tank 50 m wide and 25 m deep, 9 hours, diffusivity
// 0.068 m2/s, biodegradation and 40 % recycling, narrow exit, full curve)
// with the largest number of particles, 4000: the time per particle.
#include "analysis/dispersionresults.h"
#include "platform/headless.h"

#include <benchmark/benchmark.h>

using namespace tarven;
using namespace tarven::analysis;

static void BM_DispersionWindowDefaults4000(benchmark::State& state) {
    DispersionBoxes boxes;
    boxes.text = {"50", "25", "9", "4000", ".068", "100", "4", "5", "11", ".2", "40", ".4", "1"};
    boxes.shape = "aerated tank model";
    boxes.exit = "narrow exit";
    boxes.inlet = "Edge inlet";
    boxes.curvemode = "Full Curve";
    const DispersionInput input = readinput(boxes);
    platform::HeadlessPlatform hp;
    auto p = hp.platform();
    GraphData graph;
    int particles = 0;
    for (auto _ : state) {
        auto result = calculate(input, p, graph);
        benchmark::DoNotOptimize(result);
        particles += maxruns;
    }
    // Seconds per particle.
    state.counters["per_particle"] =
        benchmark::Counter(particles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispersionWindowDefaults4000)->Unit(benchmark::kMillisecond)->Iterations(3);
