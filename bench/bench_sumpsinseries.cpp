// What goes round in the collection lines, "auto[NAME]" timed. The
// municipal works with 1 to 30 covered sumps in series below its drop
// structure under a draw of 100,000 cm3/s from MH-3 (tetrachloroethylene,
// whose passes swing from pass to pass without the steps to the steady
// state), with the system passes the calculation made after the set ones to
// settle the sumps' air ("passes"), and of those the passes of the direct
// solve of the gas the sumps' lines draw up ("linepasses"; the rest are the
// steps on the vent links and the water recycles), and every pass of the
// calculation, the set ones included ("allpasses"): each pass solves the gas
// the sumps' lines draw up within its sweeps. The chem plant with a
// vent link from MH-P4 to MH-P5, the end unit of its line, of 5,000 to
// 5,000,000 cm3/s, which leads most of the line's air round again
// (methanethiol, toluene, trichloroethylene), and from MH-P5 to MH-P4, with
// the most sweeps of the collection lines any system pass made ("sweeps"),
// which do not grow with the air the link leads round, and the passes. A
// run whose compound stops fails its benchmark.
#include "support/sheetedits.h"
#include "support/sumpsheets.h"

#include "app/batch/automodes.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarven;
using namespace tarven::testing;

// "auto[`name`]" on the sheets of `work` (start-up not timed); the session,
// or none where start-up failed or a compound stopped (the benchmark then
// fails).
std::unique_ptr<Session> timedauto(benchmark::State& state, const std::string& work, const std::string& name) {
    state.PauseTiming();
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    auto s = std::make_unique<Session>(headless.platform(errors));
    if (startup(s->databases, work, s->calc.curcompound, s->platform)) {
        state.SkipWithError("start-up failed");
        return nullptr;
    }
    s->loadunittypes();
    s->commandline = "auto[" + name + "]";
    state.ResumeTiming();
    // A plant's own notes (the works' on its second link from the primary
    // clarifier) make the status 1: a stop is what fails.
    benchmark::DoNotOptimize(runbatchmode(*s, errors));
    if (!s->calc.stopnote.empty()) {
        state.SkipWithError(s->calc.stopnote.c_str());
        return nullptr;
    }
    return s;
}

// Each iteration timed through timedauto; the counters `names` of the last
// calculation then shown: "passes" (after the set ones), "linepasses" (of
// those, the line solve's), "allpasses" (every pass), "sweeps" (the most
// line sweeps of a pass).
void timedcounts(benchmark::State& state, const std::string& work, const std::string& name,
                 std::initializer_list<const char*> names) {
    std::map<std::string, int> last;
    for (auto _ : state) {
        const auto s = timedauto(state, work, name);
        if (!s) return;
        last = {{"passes", s->calc.settlingpasses},
                {"linepasses", s->calc.settlinglinepasses},
                {"allpasses", s->calc.passesmade},
                {"sweeps", s->calc.mostlinesweeps}};
    }
    for (const char* n : names) state.counters[n] = last[n];
}

void BM_SumpsInSeries(benchmark::State& state) {
    const int sumps = static_cast<int>(state.range(0));
    TempDir d;
    const std::string work = d.folder("work");
    worksheetsin(work, worksunits(sumps, SumpLayout::Sumps, sumpsheets::kMH3, 100000));
    // Tetrachloroethylene alone (compound 148 of the database).
    std::ofstream(work + "plant.cmp", std::ios::binary) << "1\ttetrachloroethylene\t148\t0\r\n";
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    timedcounts(state, work, "plant", {"passes", "linepasses", "allpasses"});
    state.counters["units"] = 27 + sumps;
}
BENCHMARK(BM_SumpsInSeries)->Arg(1)->Arg(3)->Arg(8)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3);

// The compound of the database each run of the chem plant calculates.
const char* const kChemCompounds[] = {"1\tmethanethiol\t493\t0\r\n", "1\ttoluene\t150\t0\r\n",
                                      "1\ttrichloroethylene\t156\t0\r\n"};

void BM_LineSweeps(benchmark::State& state) {
    TempDir d;
    const std::string work = d.folder("work");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "chem-plant/chem";
    std::filesystem::copy_file(from + ".was", work + "chem.was");
    std::ofstream(work + "chem.cmp", std::ios::binary) << kChemCompounds[state.range(1)];
    std::vector<std::string> f(31, "0");
    f[29] = "400";
    f[30] = "500";
    std::ofstream(work + "chem.unt", std::ios::binary)
        << readFile(from + ".unt") +
               ventlinkline(f, 26, state.range(2) ? 18 : 2, state.range(2) ? 2 : 18, std::to_string(state.range(0))) +
               "\r\n";
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    timedcounts(state, work, "chem", {"sweeps", "passes", "allpasses"});
}
BENCHMARK(BM_LineSweeps)
    ->ArgsProduct({{5000, 50000, 200000, 1000000, 5000000}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
