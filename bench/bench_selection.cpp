// The compound selection window's short list on a database of 5000 records:
// selecting 400 entries one by one, then clearing them, both at once and one
// by one.
#include "compoundtools/selection.h"
#include "properties/dbfixture.h"

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    static constexpr int kRecords = 5000;
    Fixture() {
        tarven::testing::writeDatabase(folder.folder() + "master.ch7", kRecords);
        tarven::testing::writeDatabase(folder.folder() + "masterLKS.ch7", kRecords);
        db.compounds.openFiles(folder.folder());
    }
    tarven::testing::TempFolder folder;
    tarven::Databases db;
};

void BM_SelectAndClear(benchmark::State& state) {
    Fixture f;
    tarven::compoundrec cur;
    tarven::compoundtools::CompoundSelection sel(f.db, cur);
    for (int k = 1; k <= Fixture::kRecords; ++k) sel.append("compound " + std::to_string(k));
    const bool oneByOne = state.range(0) != 0;
    for (auto _ : state) {
        for (long k = 1; k <= 400; ++k) sel.setselected(k * 12, true);
        if (oneByOne) {
            for (long k = 1; k <= 400; ++k) sel.setselected(k * 12, false);
        } else {
            sel.deselectall();
        }
        benchmark::DoNotOptimize(sel.shortlistrecs().size());
    }
}
BENCHMARK(BM_SelectAndClear)->Arg(0)->Arg(1)->ArgNames({"onebyone"});

} // namespace
