// The six sweeps of the run of conduit that close every compound's system
// calculation, over 400 collection units: the units in number order, each
// with its headspace air along the water or against it, by the rate model
// (co-current 75 steps) or one equilibrium stage. The counter-current solver
// stands in as a single balanced stage.
#include "collection/conduitrun.h"
#include "collection/register.h"
#include "engine/enginefixture.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

using namespace tarven;

void BM_ConduitRunSixSweeps(benchmark::State& state) {
    auto w = testing::makeWorld();
    registercollection(w->road);
    compoundrec& c = w->calc.curcompound;
    c.mw = 78.11f;
    c.dl = 8.8e-6f;
    c.dv = 0.088f;
    c.hl = 0.0055f;
    w->project.generalSettings().windSpeed() = 300;
    const double rho = 273.16 / 22400 / (25 + 273.16);
    for (int n = 1; n <= 400; ++n) {
        const int type = n % 4 == 0 ? 2 : n % 4 == 1 ? 5 : n % 4 == 2 ? 10 : 3;
        unitrec& u = w->unit(n, type, n < 400 ? n + 1 : n);
        u.uvent = n % 3 == 0 ? -200.0f : 200.0f;
        u.csecth = 235.7f;
        u.csectl = 78.5f;
        u.depth = 5;
        u.leng = 5000;
        u.wflow = 1;
        u.rad = type == 2 ? 0.3f : 10.0f;
        u.temp = 25;
        u.rsv3 = 2;
        u.rsv5 = static_cast<float>(n % 5 == 0 ? 1 : n % 7 == 0 ? 3 : 0);
        u.rsv6 = n % 10 == 0 ? 1.0f : 0.0f;
        resultrec& r = w->results(n);
        r.cline = 0.001f;
        r.yline = 1e-6f;
        r.yout = 2e-6f;
        r.gmline = static_cast<float>(200 * rho);
    }
    const ConduitTransfer stage = [](double& G, double& L, double& H, double&, double&, double&, double&,
                                     double& yin, double& yout, double& xin, double& xout, double& fe, double&,
                                     double& gl, double) {
        xout = (L * xin + G * yin) / (L + G * H);
        yout = H * xout;
        fe = xin > xout ? (xin - xout) / xin : 0;
        gl = 0;
    };
    Engine e = w->engine();
    for (auto _ : state) {
        for (int sweep = 0; sweep < 6; ++sweep) {
            for (std::int16_t n = 1; n <= 400; ++n) {
                std::int16_t unit = n;
                conduitrun(e, unit, stage);
            }
        }
        benchmark::DoNotOptimize(w->results(400).cout);
    }
}
BENCHMARK(BM_ConduitRunSixSweeps)->Unit(benchmark::kMillisecond);

} // namespace
