// The municipal works with 1 to 30 covered sumps in series below its drop
// structure under a draw of 100,000 cm3/s from MH-3 (tetrachloroethylene,
// whose passes swing from pass to pass without the steps to the steady
// state): "auto[plant]" timed, with the system passes the calculation made
// after the set ones to settle the sumps' air ("passes"), and of those the
// passes of the direct solve of the gas the sumps' lines draw up
// ("linepasses"; the rest are the steps on the vent links and the water
// recycles), and every pass of the calculation, the set ones included
// ("allpasses"). Each pass solves the gas the sumps' lines draw up within
// its sweeps. A run whose compound stops fails its benchmark.
#include "support/sumpsheets.h"

#include "app/batch/automodes.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace tarven;
using namespace tarven::testing;

void BM_SumpsInSeries(benchmark::State& state) {
    const int sumps = static_cast<int>(state.range(0));
    TempDir d;
    const std::string work = d.folder("work");
    worksheetsin(work, worksunits(sumps, SumpLayout::Sumps, sumpsheets::kMH3, 100000));
    // Tetrachloroethylene alone (compound 148 of the database).
    std::ofstream(work + "plant.cmp", std::ios::binary) << "1\ttetrachloroethylene\t148\t0\r\n";
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    int passes = 0, linepasses = 0, allpasses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::HeadlessPlatform headless;
        platform::BatchMessageBoxes errors;
        auto s = std::make_unique<Session>(headless.platform(errors));
        if (startup(s->databases, work, s->calc.curcompound, s->platform)) {
            state.SkipWithError("start-up failed");
            return;
        }
        s->loadunittypes();
        s->commandline = "auto[plant]";
        state.ResumeTiming();
        // The works' own note on its second link from the primary clarifier
        // makes the status 1: a stop is what fails.
        benchmark::DoNotOptimize(runbatchmode(*s, errors));
        if (!s->calc.stopnote.empty()) {
            state.SkipWithError(s->calc.stopnote.c_str());
            return;
        }
        passes = s->calc.settlingpasses;
        linepasses = s->calc.settlinglinepasses;
        allpasses = s->calc.passesmade;
    }
    state.counters["passes"] = passes;
    state.counters["linepasses"] = linepasses;
    state.counters["allpasses"] = allpasses;
    state.counters["units"] = 27 + sumps;
}
BENCHMARK(BM_SumpsInSeries)->Arg(1)->Arg(3)->Arg(8)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
