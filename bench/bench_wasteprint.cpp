// The standard waste print import of 100 wastes by 100 compounds (10,000
// compound lines) into the headless waste grid and compound list: the
// numbered form (compounds by database number, each new one copied from the
// database) and the named form (compounds by name).
#include "platform/headless.h"
#include "session/session.h"
#include "session/wasteimports.h"
#include "support/tempdir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string field(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) return text.substr(0, width);
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// 100 wastes, each with compounds 1 to 100. Two columns hold waste numbers up
// to 99: in the numbered form the hundredth waste's lines go to waste 1.
std::string printfile(bool numbered) {
    std::string out = "WASTE PRINT\r\nbenchmark\r\n" + std::string(numbered ? "3 numbered" : "named") + "\r\n";
    for (int w = 1; w <= 100; ++w) {
        for (int k = 1; k <= 100; ++k) {
            out += field(numbered ? std::to_string((w - 1) % 99 + 1) : "AB", 2, true);
            out += field(std::to_string(numbered ? 60 * w : 1000 + w), 11, true);
            out += field("compound number " + std::to_string(k), 33, false);
            out += field(std::to_string(k), 10, true);
            out += field(std::to_string(k * 1.5 + w), 16, true);
            out += field(numbered ? "waste " + std::to_string(w) : "8760", 15, false);
            out += "\r\n";
        }
    }
    return out;
}

void BM_WastePrintImport(benchmark::State& state) {
    const bool numbered = state.range(0) != 0;
    tarven::testing::TempDir d;
    d.write("wastes.prn", printfile(numbered));
    tarven::platform::HeadlessPlatform headless;
    auto s = std::make_unique<tarven::Session>(headless.platform());
    s->databases.datafolder = TARVEN_BUILD_DATA_DIR;
    if (!s->databases.compounds.openFiles(s->databases.datafolder)) {
        state.SkipWithError("the compound databases of the build did not open");
        return;
    }
    for (auto _ : state) {
        const tarven::PrintImport r = tarven::importwasteprint(*s, d.file("wastes.prn"));
        benchmark::DoNotOptimize(r.compounds);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WastePrintImport)->Arg(1)->Arg(0)->ArgNames({"numbered"})->Unit(benchmark::kMillisecond);

} // namespace
