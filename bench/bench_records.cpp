// Packing and unpacking of fixed records, the inner loop of every project
// load and save.
#include "core/fixedrec.h"

#include <benchmark/benchmark.h>

static void BM_PackUnpackSingles(benchmark::State& state) {
    tarven::Bytes buf(490);
    float sum = 0;
    for (auto _ : state) {
        for (std::size_t off = 86; off + 4 <= buf.size(); off += 4) tarven::putSingle(buf, off, static_cast<float>(off));
        for (std::size_t off = 86; off + 4 <= buf.size(); off += 4) sum += tarven::getSingle(buf, off);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PackUnpackSingles);
