// One call of the plume spreads on the dispersion table as start-up keeps it
// (a table in the program's layout with nine records and coefficients of
// the bench's own), over distances from 10 m to 20 km and the six classes;
// and one 20-strip area-source sum.
#include "estimation/dispersiontable.h"
#include "treatment/dispersion.h"

#include <benchmark/benchmark.h>

using namespace tarven;

namespace {

DispersionTable benchtable() {
    DispersionTable t;
    t.loaded = true;
    t.records = 9;
    for (int k = 1; k <= 6; ++k) {
        t.c[static_cast<std::size_t>(k)] = 24 - 3.5 * k;
        t.d[static_cast<std::size_t>(k)] = 2.5 - 0.3 * k;
        for (int r = 1; r <= 9; ++r) {
            t.a[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = 200 / (k + r / 3.0);
            t.b[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = 1.6 - 0.1 * k + 0.01 * r;
        }
    }
    for (int r = 1; r <= 9; ++r) t.X[static_cast<std::size_t>(r)] = 1000.0 * 3000 / r / r;
    return t;
}

} // namespace

static void BM_DispersionOnTheKeptTable(benchmark::State& state) {
    const DispersionTable table = benchtable();
    double x = 10;
    int cls = 1;
    for (auto _ : state) {
        double sy = 0, sz = 0;
        dispersion(table, x, cls, sy, sz);
        benchmark::DoNotOptimize(sy);
        benchmark::DoNotOptimize(sz);
        x = x < 20000 ? x * 1.37 : 10;
        cls = cls % 6 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispersionOnTheKeptTable);

static void BM_AreaDispersion(benchmark::State& state) {
    int cls = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(areadispersion(100, 0, cls, 1e-6, 4));
        cls = cls % 6 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AreaDispersion);
