// The water routing of a 400-unit network with 20 flow diversions and the
// default 200 routing passes.
#include "engine/enginefixture.h"
#include "engine/water.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarven;

// Twenty lines of 19 units each end at the exit 400; every line has a waste
// at its head and a water diversion that takes a tenth of the water at its
// middle to the head of the next line (the last back to the first).
std::unique_ptr<testing::EngineWorld> network() {
    auto w = testing::makeWorld();
    constexpr int lines = 20, length = 19;
    w->unit(400, 46, 400);
    for (int l = 0; l < lines; ++l) {
        const int head = 1 + l * length;
        for (int k = 0; k < length - 1; ++k) w->unit(head + k, 21, k == length - 2 ? 400 : head + k + 1);
        unitrec& d = w->unit(head + length - 1, 47, l + 1 < lines ? head + length : 1);
        d.startunit = static_cast<std::int16_t>(head + length / 2);
        d.rsv4 = 0.1f;
        w->project.wastes[static_cast<std::size_t>(l + 1)].flow = 2;
        w->project.units[static_cast<std::size_t>(head)].waste = static_cast<std::int16_t>(l + 1);
    }
    return w;
}

void BM_WaterFlows(benchmark::State& state) {
    auto w = network();
    Engine e = w->engine();
    for (auto _ : state) {
        waterflows(e);
        benchmark::DoNotOptimize(w->project.units[400].wflow);
    }
}
BENCHMARK(BM_WaterFlows)->Unit(benchmark::kMillisecond);

} // namespace
