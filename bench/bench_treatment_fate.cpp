// The fate steps every mixed basin takes once per compound and pass: the
// plug-flow Monod walk at its bound of 1000 steps, and one agitated-surface
// coefficient with its two gas-side companions.
#include "core/compoundrec.h"
#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "estimation/databases.h"
#include "treatment/mixedfate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tarven;

// k tau = 20: each step removes about 1 %, so the walk ends at step 1000.
void MonodPlugFlowThousandSteps(benchmark::State& state) {
    compoundrec compound;
    compound.k1 = 2;
    compound.kmax = 20;
    for (auto _ : state) {
        double X = 0.5, G = 0, C = 0, fbio = 0, fe = 0, ratio = 0, zeroed = 0;
        monodfractions(compound, 10, X, 20, 1, 0, 100, G, 20, C, fbio, fe, ratio, 1, 0.2, zeroed, 0.01);
        benchmark::DoNotOptimize(C);
        benchmark::DoNotOptimize(fbio);
    }
}
BENCHMARK(MonodPlugFlowThousandSteps);

void AgitatedSurfaceOneCall(benchmark::State& state) {
    auto project = std::make_unique<Project>();
    project->generalSettings().windSpeed() = 335.3f;
    Databases databases;
    auto calc = std::make_unique<Calc>(databases.unifac);
    calc->parmlist[2] = 25;
    Report report;
    for (auto _ : state) {
        double dimp = 60, eta = 0.83, alpha = 0.83, a = 50, H = 305.5525;
        const double K = agitatedsurface(*project, *calc, report, 2000, 300, 1200, dimp, 0.088, 10, eta, alpha, a, 2,
                                         9.8e-6, H, 400, 0);
        benchmark::DoNotOptimize(K);
    }
}
BENCHMARK(AgitatedSurfaceOneCall);

} // namespace
