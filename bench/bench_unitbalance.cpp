// The unit material balance of a 400-unit project with ammonia, every loss
// path and the nitrogen sections: the report alone, from stored results;
// with the test's stored records, and with the program's own (whose organic
// nitrogen inflow of each unit reads the units that end at it).
#include "support/resultfixture.h"

#include "app/calcrecords.h"
#include "reports/unitbalance/unitbalance.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tarven;

std::unique_ptr<testing::ResultProject> ammoniaplant() {
    auto p = std::make_unique<testing::ResultProject>("ammonia", 75, 17.03f);
    for (int u = 1; u <= 400; ++u) {
        p->unit(u, u == 400 ? 46 : 52, u == 400 ? 400 : u + 1, "unit");
        resultrec& r = p->results(u);
        r.nocout = 0.001f;
        r.e = 0.007f;
        r.ewaste = r.ehub = r.eunit = r.eheadin = r.eheadout = r.eendofline = r.eline = 0.001f;
    }
    for (int row = 1; row <= 30; ++row) p->nitrogenrow(row, row, 0.001, 0.001, 0.001);
    return p;
}

void run(benchmark::State& state, testing::ResultProject& p, reports::BalanceRecords& records) {
    reports::ReportContext c = p.context();
    for (auto _ : state) {
        reports::unitmaterialbalance(c, records);
        p.host->log.clear();
        benchmark::DoNotOptimize(p.session->report.reportcount);
    }
    state.SetItemsProcessed(state.iterations() * p.session->report.reportcount); // lines
}

void BM_UnitMaterialBalance(benchmark::State& state) {
    const auto p = ammoniaplant();
    run(state, *p, p->records);
}
BENCHMARK(BM_UnitMaterialBalance)->Unit(benchmark::kMillisecond);

void BM_UnitMaterialBalanceProgramRecords(benchmark::State& state) {
    const auto p = ammoniaplant();
    app::CalcBalanceRecords records(*p->session);
    run(state, *p, records);
}
BENCHMARK(BM_UnitMaterialBalanceProgramRecords)->Unit(benchmark::kMillisecond);

} // namespace
