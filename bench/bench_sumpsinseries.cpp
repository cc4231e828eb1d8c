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
#include "support/tabtext.h"

#include "app/batch/automodes.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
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

// A vent link between two collection units of one line: the layouts that
// ran longest (the works' link of 50,000 cm3/s from MH-5 up to MH-2, the
// petrochemical works' link of 1,000,000 from MH-6 to MH-1 beside its
// recycle at 0.9, its links of 1,000,000 from MH-2 and MH-5 up to MH-1,
// which carry 15,000 to 20,000 times what enters round, the chem plant's of
// 1,000,000 from MH-P7 to MH-P2), each
// beside the plant without the link, with the most line sweeps of a pass and
// the passes: no run of a plant may take more than ten times the plant
// without the link.
struct LineLink {
    const char* folder;
    const char* name;
    int start, end; // 0: no link
    const char* flow;
    int recycle; // the water diversion set to `share`; 0: as laid
    const char* share;
};
const LineLink kLineLinks[] = {
    {"municipal-odour", "plant", 0, 0, "", 0, ""},
    {"municipal-odour", "plant", 4, 17, "500", 0, ""},
    {"municipal-odour", "plant", 4, 7, "50000", 0, ""},
    {"petrochemical-works", "petro", 0, 0, "", 1, "0.9"},
    {"petrochemical-works", "petro", 13, 26, "500", 0, ""},
    {"petrochemical-works", "petro", 2, 34, "1000000", 1, "0.9"},
    {"petrochemical-works", "petro", 0, 0, "", 0, ""},
    {"petrochemical-works", "petro", 26, 34, "1000000", 0, ""},
    {"petrochemical-works", "petro", 20, 34, "1000000", 0, ""},
    {"chem-plant", "chem", 0, 0, "", 0, ""},
    {"chem-plant", "chem", 6, 15, "1000000", 0, ""},
};

void BM_LinkAlongALine(benchmark::State& state) {
    const LineLink& l = kLineLinks[state.range(0)];
    TempDir d;
    const std::string work = d.folder("work");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + l.folder + "/" + l.name;
    for (const char* ext : {".cmp", ".was"}) std::filesystem::copy_file(from + ext, work + l.name + ext);
    std::istringstream laid(readFile(from + ".unt"));
    std::string unt;
    int units = 0;
    bool first = true;
    for (std::string line; std::getline(laid, line); first = false) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = tabfields(line);
        if (!first && f.size() >= 14) {
            units = std::max(units, std::atoi(f[0].c_str()));
            if (l.recycle > 0 && std::atoi(f[0].c_str()) == l.recycle) f[13] = l.share;
        }
        if (!line.empty()) unt += tabline(f) + "\r\n";
    }
    if (l.start > 0) unt += ventlinkline({}, units + 1, l.start, l.end, l.flow) + "\r\n";
    std::ofstream(work + l.name + ".unt", std::ios::binary) << unt;
    d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    timedcounts(state, work, l.name, {"sweeps", "passes", "allpasses"});
    state.SetLabel(std::string(l.name) + (l.start > 0 ? " link " + std::to_string(l.start) + " -> " +
                                                            std::to_string(l.end) + " at " + l.flow
                                                      : " without the link") +
                   (l.recycle > 0 ? std::string(", recycle ") + l.share : std::string()));
}
BENCHMARK(BM_LinkAlongALine)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
