// The collection-unit depth step over a full project of 400 units, at its
// slowest: every pipe runs through all 199 depth steps without a passing one
// (more water than the pipe carries) and every channel falls back to the
// 2,000-step depth scan (no rectangular section has the hydraulic radius
// that Manning's equation asks).
#include "collection/depthflow.h"
#include "platform/headless.h"

#include <benchmark/benchmark.h>

namespace {

tarven::Project fullProject() {
    tarven::Project p;
    auto general = p.generalSettings();
    general.roughness() = 0.013f;
    general.defaultSlope() = 0.004f;
    p.unitcount = tarven::maxUnits;
    for (int n = 1; n <= p.unitcount; ++n) {
        tarven::unitrec& u = p.units[n];
        u.slope = 0.004f;
        if (n % 2) {
            u.type = 5; // sewer pipe of 10 cm radius, 1,000 L/s
            u.rad = 10;
            u.wflow = 1000;
        } else {
            u.type = 1; // open drain 0.3 m wide and 1 m high, 200 L/s
            u.rad = 0.3f;
            u.rsv1 = 1;
            u.wflow = 200;
        }
    }
    return p;
}

} // namespace

static void BM_DepthFlow400Units(benchmark::State& state) {
    tarven::Project p = fullProject();
    tarven::platform::ScriptedMessageBoxes boxes;
    int currentunit = 0;
    for (auto _ : state) {
        tarven::depthflow(p, currentunit, boxes);
        benchmark::DoNotOptimize(p.units[400].depth);
    }
}
BENCHMARK(BM_DepthFlow400Units)->Unit(benchmark::kMillisecond);
