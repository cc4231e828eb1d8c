// The floating-roof tank once per compound and pass: its spare waste holds
// 100 project compounds, and every call partitions that waste (water, the
// reference oil and the compounds over twenty UNIFAC passes) before the
// tank's losses.
#include "core/compoundrec.h"
#include "estimation/databases.h"
#include "properties/groupcode.h"
#include "treatment/floatingroof.h"
#include "treatment/treatmentfixture.h"
#include "unifac/mixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tarven;

void FloatingRoofHundredCompounds(benchmark::State& state) {
    auto w = tarven::testing::makeTreatmentWorld();
    std::string error;
    if (!unifac::loadunifac(TARVEN_BUILD_DATA_DIR, w->databases.unifac, error) ||
        !w->databases.compounds.openFiles(TARVEN_BUILD_DATA_DIR, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A 10 m tank of water with 5 % oil (0.25 kg/s in 5 L/s).
    unitrec& u = w->unit(1, 55, 0.5f, 5.0f);
    u.oil = 250;
    w->parms({{2, 25}, {3, 10}, {4, 40}, {5, 8}, {8, 1}, {11, 1}, {12, 0.0015}, {14, 5.8}, {15, 0.3}, {16, 50},
              {17, 2.1}, {18, 100}, {19, 7}});
    // The first 100 shipped compounds with a group code, Antoine constants and
    // a Henry's law constant, 50 ppm each in the spare waste (99).
    int filled = 0;
    wasterec& spare = w->project.wastes[99];
    spare.name = "VOC001";
    spare.code = "VOC";
    for (long n = 9; n <= w->databases.compounds.recordCount() && filled < 100; ++n) {
        const compoundrec rec = w->databases.compounds.master(n);
        std::string code = codefromrecord(rec);
        GroupRow row;
        if (rec.mw <= 0 || rec.antoineb == 0 || rec.hl == 0 || parsecode(code, row).groupCount == 0) continue;
        ++filled;
        w->project.compounds[static_cast<std::size_t>(filled)] = rec;
        spare.conc[static_cast<std::size_t>(filled)] = 50;
    }
    w->calc.curcompound = w->project.compounds[1];
    w->calc.compoundindex = 1;
    for (auto _ : state) {
        std::int16_t unit = 1;
        Engine e = w->engine();
        floatingroofmodel(e, unit);
        benchmark::DoNotOptimize(w->calc.unitfe);
    }
    state.counters["compounds"] = filled;
}
BENCHMARK(FloatingRoofHundredCompounds)->Unit(benchmark::kMillisecond);

} // namespace
