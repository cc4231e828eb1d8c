// "Reconnect units" over a full project: 400 units, each linked anew by a
// search over every unit.
#include "sheet/links.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tarven;

// Chains of ten units across each sheet, their end points 50 twips off the
// next start points; every tenth a vent link, every 25th a diversion.
std::unique_ptr<Project> network() {
    auto p = std::make_unique<Project>();
    for (int n = 1; n <= maxUnits; ++n) {
        unitrec& u = p->units[static_cast<std::size_t>(n)];
        const int k = (n - 1) % 60;
        u.type = static_cast<std::uint8_t>(n % 25 == 0 ? 47 : n % 10 == 0 ? 16 : 1 + n % 40);
        u.sheet = static_cast<std::int16_t>(1 + (n - 1) / 60);
        u.xstart = static_cast<std::int16_t>(200 + (k % 10) * 800);
        u.ystart = static_cast<std::int16_t>(400 + (k / 10) * 900);
        u.xend = static_cast<std::int16_t>(u.xstart + 850);
        u.yend = static_cast<std::int16_t>(u.ystart + 40);
    }
    p->unitcount = maxUnits;
    return p;
}

} // namespace

static void BM_ReconnectUnits(benchmark::State& state) {
    const auto fresh = network();
    auto p = std::make_unique<Project>();
    for (auto _ : state) {
        state.PauseTiming();
        *p = *fresh;
        state.ResumeTiming();
        sheet::cmdrecon(*p);
        benchmark::DoNotOptimize(p->units[1].endunit);
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}
BENCHMARK(BM_ReconnectUnits)->Unit(benchmark::kMillisecond);
