// The packed air system once per unit and pass: one model call with its 40
// passes of the counter-current contactor (75, then fewer segments), and one
// contactor call at its bound of 99 segments.
#include "treatment/treatmentfixture.h"

#include "transfer/contactor.h"
#include "treatment/packedbed.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarven;

void PackedBedOneCall(benchmark::State& state) {
    auto w = tarven::testing::makeTreatmentWorld();
    w->unit(1, 17, 0.01f, 1.0f);
    w->parms({{2, 25}, {3, 2.5}, {4, 0.05}, {5, 0.7}, {7, 3}, {9, 0}, {10, 50}, {11, 0.2}, {12, 0}, {13, 10},
              {14, 1}, {15, 0.5}, {19, 7}});
    for (auto _ : state) {
        Engine e = w->engine();
        std::int16_t unit = 1;
        double Qg = 0.05;
        packedbedmodel(e, unit, 0, 0, 1e-3, Qg);
        benchmark::DoNotOptimize(w->calc.unitfe);
    }
}
BENCHMARK(PackedBedOneCall);

void ContactorNinetyNineSegments(benchmark::State& state) {
    for (auto _ : state) {
        double G = 2, L = 100, m = 300, kb = 1e-3, A = 0.01, N = 99, t = 100, yin = 0, yout = 0, xin = 1e-6,
               xout = 0, fr = 0, fb = 0, g = 0;
        conduittransfer(G, L, m, kb, A, N, t, yin, yout, xin, xout, fr, fb, g, 78.11);
        benchmark::DoNotOptimize(xout);
        benchmark::DoNotOptimize(fb);
    }
}
BENCHMARK(ContactorNinetyNineSegments);

} // namespace
