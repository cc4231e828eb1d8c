// The SMILES panel's name search over the shipped data set when no name
// holds the text: the whole table is passed once, then the first row shown.
#include "compoundtools/smilespanel.h"
#include "platform/headless.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NameSearchFindingNothing(benchmark::State& state) {
    tarven::Databases db;
    std::string error;
    if (!db.smiles.open(std::string(TARVEN_BUILD_DATA_DIR) + tarven::kSmilesDataSetName, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    tarven::compoundrec cur, clip;
    std::string smilescode;
    tarven::platform::HeadlessPlatform headless;
    tarven::compoundtools::SmilesPanel panel(db, cur, clip, smilescode, headless.messages);
    for (auto _ : state) {
        panel.namenext("no compound is named so");
        benchmark::DoNotOptimize(panel.label18());
    }
    state.counters["rows"] = static_cast<double>(db.smiles.count());
}
BENCHMARK(BM_NameSearchFindingNothing);

} // namespace
