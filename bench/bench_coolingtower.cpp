// The cooling tower over 100 compounds at one unit: with the heat and vapour
// profile kept from the first compound, and with it worked out anew for
// every compound.
#include "treatment/treatmentfixture.h"

#include "treatment/coolingtower.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace tarven;

// 50 L/s at 35 C, half recirculated, 10 x 8 m, 2 m of 30 m2/m3 packing,
// counter-current air at 25 C, 60 %, 1 m/s.
void towerunit(tarven::testing::TreatmentWorld& w) {
    w.unit(1, 31, 1.0f, 50.0f);
    w.parms({{2, 35}, {3, 0.5}, {4, 10}, {5, 8}, {6, 2}, {7, 30}, {8, 0.5}, {9, 25}, {10, 60}, {11, 1}, {12, 0.9},
             {14, 0}, {19, 7}});
}

void hundredcompounds(benchmark::State& state, bool reuse) {
    auto w = tarven::testing::makeTreatmentWorld();
    towerunit(*w);
    Engine e = w->engine();
    for (auto _ : state) {
        w->calc.profiles.clear();
        for (int c = 1; c <= 100; ++c) {
            w->calc.curcompound.hl = static_cast<float>(1e-6 * c);
            if (!reuse) w->calc.profiles.clear();
            std::int16_t unit = 1;
            coolingtowermodel(e, unit);
        }
        benchmark::DoNotOptimize(w->calc.resultlist[179]);
    }
}

void CoolingTowerHundredCompoundsReusedProfile(benchmark::State& state) { hundredcompounds(state, true); }
void CoolingTowerHundredCompoundsFreshProfile(benchmark::State& state) { hundredcompounds(state, false); }
BENCHMARK(CoolingTowerHundredCompoundsReusedProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(CoolingTowerHundredCompoundsFreshProfile)->Unit(benchmark::kMillisecond);

} // namespace
