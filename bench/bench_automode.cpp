// A whole unattended "auto" run: the three sheets imported, every compound
// calculated for emission summary II and the batch summary file, the set
// saved. The project: 400 units (twenty lines of nineteen open surfaces, each
// line with its waste at its head, all ending at the exit 400) and 100
// compounds of the shipped database, present in every waste.
//
// And the all-compound calculation alone on the same layout with five, ten
// and twenty lines (exits 100, 200 and 400), on one thread and on every core,
// with the time per unit-compound: it stays the same as the network grows.
// The same once more with a water diversion and a vent link in every line;
// the plain layout once more, one run of each size on one thread, so that
// an instruction count (callgrind) compares the sizes; and the diverted
// layout with every diversion led back up its line (a water recycle) and
// ever more of its vent links led back up their lines too (gas loops beside
// the recycles), which shows what the passes of the gas-loop solver cost and
// how that grows with the number of loops; and a layout with four recycles
// in series in every line, whose cost per unit stays the same as the
// recycles multiply with the units; and lines of manholes with a vent link
// from every one, whose cost per unit stays the same as the links multiply.
//
// A plant the sheets refuse, or whose compounds stop, fails its benchmark,
// naming why: what is timed is always a calculation.
#include "autosheets.h"

#include "support/tempdir.h"
#include "support/testpaths.h"

#include "app/batch/automodes.h"
#include "core/compoundrec.h"
#include "core/textutil.h"
#include "engine/sums.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarven;
using namespace tarven::bench;

// One program run, timed from the mode on: start-up over the build's data
// (not timed), then the mode of `commandline`. `prepare` runs once the
// databases are open, before the mode (not timed). False when start-up
// failed, or the run ended with a problem (the sheets refused, a compound
// stopped): the benchmark then fails with its first problem line.
template <class Prepare>
bool timedrun(benchmark::State& state, const std::string& app, const std::string& work, const std::string& commandline,
              Prepare prepare) {
    state.PauseTiming();
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    auto s = std::make_unique<Session>(headless.platform(errors));
    if (startup(s->databases, app, s->calc.curcompound, s->platform)) {
        state.SkipWithError("start-up failed");
        return false;
    }
    s->loadunittypes();
    prepare(*s);
    s->commandline = commandline;
    state.ResumeTiming();
    const int status = runbatchmode(*s, errors);
    benchmark::DoNotOptimize(status);
    if (status != 0) {
        state.SkipWithError(firstproblem(work).c_str());
        return false;
    }
    return true;
}

void BM_AutoRun(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    testing::TempDir d;
    const std::string app = d.folder("app"), work = d.folder("work");
    d.write("app/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    bool written = false;
    for (auto _ : state) {
        const bool ran = timedrun(state, app, work, "auto", [&](Session& s) {
            if (!written) writesheets(d, s.databases, count);
            written = true;
        });
        if (!ran) return;
    }
    state.counters["compounds"] = count;
}
BENCHMARK(BM_AutoRun)->Arg(10)->Arg(kCompounds)->Unit(benchmark::kMillisecond)->Iterations(1);

// The processor time (s) of every thread of the program so far, and its page faults.
struct Usage {
    double cpu, faults;
};
Usage usage() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {seconds(u.ru_utime) + seconds(u.ru_stime), static_cast<double>(u.ru_minflt + u.ru_majflt)};
}

// The layout of an all-compound calculation: `diverted`, `loops` and
// `recycles` as writesheets takes them, and the compounds.
struct Plant {
    bool diverted = false;
    int loops = -1;
    int compounds = kCompounds;
    bool recycles = false;
    bool vented = false;
};

// The all-compound calculation (the sums of every compound) of a network of
// range(0) units (lines of nineteen open surfaces, their exit numbered
// range(0); with `diverted` a vent link and a diversion in every line) and
// its compounds, on range(1) threads (0: every core). The project is
// imported and calculated once by "auto" before the timing. `passes`, the
// system passes a compound's calculation made, counted on one thread.
void allcompounds(benchmark::State& state, const Plant& plant) {
    const int exit = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const int lines = exit / 20;
    const bool diverted = plant.diverted;
    const int compounds = plant.compounds;
    testing::TempDir d;
    AutoPlant run(state, d, [&](const Databases& db) {
        writesheets(d, db, compounds, lines, diverted, plant.loops, plant.recycles, plant.vented);
    });
    if (!run.s) return;
    Session* s = run.s.get();
    platform::HeadlessPlatform& headless = run.headless;
    if (diverted) divertedparts(s->project, lines);
    if (plant.recycles && !diverted) recycledparts(s->project, lines);
    if (plant.vented) ventedparts(s->project, lines);
    Engine e = s->engine();
    CompoundSums sums;
    const long turns = headless.events.turns;
    const Usage before = usage();
    for (auto _ : state) {
        s->project.sumsvalid = 0;
        setsums(e, sums, compounds, SumsThreads{threads});
        benchmark::DoNotOptimize(sums.sums(compounds).sumEmis);
        for (int i = 1; i <= compounds; ++i)
            if (!sums.stopped(i).empty()) {
                state.SkipWithError(sums.stopped(i).c_str());
                return;
            }
    }
    // Every system pass gives the interface a turn (on one thread, all of
    // them here): the first compound's is calculated twice.
    if (threads == 1)
        state.counters["passes"] = static_cast<double>(headless.events.turns - turns) /
                                   static_cast<double>(state.iterations()) / (compounds + 1);
    const double unitcompounds = static_cast<double>(lines * kLength + 1) * compounds;
    state.counters["per_unit_compound"] = benchmark::Counter(
        unitcompounds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The processor time of every thread, and the page faults, per unit-compound.
    const Usage after = usage();
    const double runs = unitcompounds * static_cast<double>(state.iterations());
    state.counters["cpu_us_per_unit_compound"] = (after.cpu - before.cpu) * 1e6 / runs;
    state.counters["faults_per_compound"] = (after.faults - before.faults) / (compounds * static_cast<double>(state.iterations()));
    state.SetLabel(threads == 0 ? "every core (" + std::to_string(std::thread::hardware_concurrency()) + ")"
                                : std::to_string(threads) + " thread");
}

void BM_AllCompounds(benchmark::State& state) { allcompounds(state, Plant{}); }
BENCHMARK(BM_AllCompounds)
    ->ArgsProduct({{100, 200, 400}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

void BM_AllCompoundsDiverted(benchmark::State& state) { allcompounds(state, Plant{.diverted = true}); }
BENCHMARK(BM_AllCompoundsDiverted)
    ->ArgsProduct({{100, 200, 400}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The plain layout of 100, 200 and 400 units, one run each on one thread:
// under callgrind the instructions of setsums per unit-compound compare the
// sizes: where nothing walks the whole network per unit they are no more at
// a larger size (what each compound costs besides its units spreads over
// more of them).
void BM_AllCompoundsOnce(benchmark::State& state) { allcompounds(state, Plant{}); }
BENCHMARK(BM_AllCompoundsOnce)
    ->ArgsProduct({{100, 200, 400}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The looped layout of range(0) units with 10 compounds, range(2) of its
// lines with a gas loop beside their recycle (the others' links take their
// gas to the air), one run each on one thread: 100, 200 and 400 units with
// a recycle in every line and no gas loop, then 400 units with 1, 5 and 20
// loops. The gas-loop solver makes a pass from the loads of the links, then
// one more for each link on a loop (its gains) where that does not settle
// them, each made again until what the links carry repeats; the `passes`
// counter shows how many a compound took.
void BM_GasLoopsBesideRecycles(benchmark::State& state) {
    allcompounds(state, Plant{.diverted = true, .loops = static_cast<int>(state.range(2)), .compounds = 10});
}
BENCHMARK(BM_GasLoopsBesideRecycles)
    ->Args({100, 1, 0})
    ->Args({200, 1, 0})
    ->Args({400, 1, 0})
    ->Args({400, 1, 1})
    ->Args({400, 1, 5})
    ->Args({400, 1, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The recycled layout (four recycles in series in every line: 20, 40 and
// 80 recycles) of 100, 200 and 400 units with 10 compounds, one run each on
// one thread: under callgrind the instructions per unit-compound compare
// the sizes. A unit is balanced again with the recycles its change can
// reach, not with every recycle of the plant: they stay the same as the
// recycles multiply.
void BM_ManyRecycles(benchmark::State& state) { allcompounds(state, Plant{.compounds = 10, .recycles = true}); }
BENCHMARK(BM_ManyRecycles)
    ->ArgsProduct({{100, 200, 400}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The vented layout (a sewer of manholes in every line, a vent link from
// every manhole: 45, 90 and 180 links) of 100, 200 and 400 units with 10
// compounds, one run each on one thread: under callgrind the instructions
// per unit-compound compare the sizes. A link's lookups (the links its
// manhole starts, its share of the duct, the gas stream it may carry) read
// the calculation's neighbour lists, not every unit: they stay the same as
// the links multiply.
void BM_ManyVentLinks(benchmark::State& state) { allcompounds(state, Plant{.compounds = 10, .vented = true}); }
BENCHMARK(BM_ManyVentLinks)
    ->ArgsProduct({{100, 200, 400}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

std::vector<std::string> textlines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line + "\n");
    return out;
}

// A plant's sheets in the work folder as `name`: the compounds and wastes
// sheets at `from` (a path without its extension) with their first `count`
// compounds (the compound lines and their waste rows), and the units sheet
// `units`.
void plantsheets(const testing::TempDir& d, const std::string& from, const std::string& name, const std::string& units,
                 std::size_t count) {
    std::string compounds, wastes;
    const auto c = textlines(from + ".cmp");
    for (std::size_t i = 0; i < count && i < c.size(); ++i) compounds += c[i];
    const auto w = textlines(from + ".was");
    for (std::size_t i = 0; i < 10 + count && i < w.size(); ++i) wastes += w[i];
    d.write("work/" + name + ".unt", units);
    d.write("work/" + name + ".cmp", compounds);
    d.write("work/" + name + ".was", wastes);
}

std::string textof(const std::string& path) {
    std::string out;
    for (const std::string& l : textlines(path)) out += l;
    return out;
}

// "auto[NAME]" on the sheets plantsheets wrote, timed.
void plantrun(benchmark::State& state, const std::string& from, const std::string& name, const std::string& units,
              std::size_t count) {
    testing::TempDir d;
    const std::string app = d.folder("app"), work = d.folder("work");
    d.write("app/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
    plantsheets(d, from, name, units, count);
    for (auto _ : state)
        if (!timedrun(state, app, work, "auto[" + name + "]", [](Session&) {})) return;
    state.counters["compounds"] = static_cast<double>(count);
}

// The process example with its first `count` compounds and the units sheet
// `units`.
void processrun(benchmark::State& state, const std::string& units, std::size_t count) {
    plantrun(state, std::string(TARVEN_EXAMPLES_DIR) + "process/process", "process", units, count);
}

// The largest example facility, examples/process, through "auto[process]"
// with its first n compounds.
void BM_ProcessFacility(benchmark::State& state) {
    processrun(state, textof(std::string(TARVEN_EXAMPLES_DIR) + "process/process.unt"),
               static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_ProcessFacility)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

// The units sheet of the process example with its manhole 1 (unit 4) given
// 45.6 cm2 of openings and five copies of it laid in series after it
// (units 11 to 15), as a collection line of vented manholes.
std::string manholechain() {
    return textof(std::string(TARVEN_FACILITY_FIXTURES) + "collection-lines/process-manhole-chain-5-openings.unt");
}

// That line with its seven compounds.
void BM_ManholeLine(benchmark::State& state) { processrun(state, manholechain(), 7); }
BENCHMARK(BM_ManholeLine)->Unit(benchmark::kMillisecond);

// The same sewer made as long as a project holds: manhole 1 and copies of it
// up to unit 400 (390 copies, 391 vented manholes in series), with the
// example's first compound, or all seven.
void BM_VentedSewer(benchmark::State& state) {
    std::string units;
    std::string copy;
    for (const std::string& line : textlines(std::string(TARVEN_FACILITY_FIXTURES) +
                                             "collection-lines/process-manhole-chain-5-openings.unt")) {
        const std::string number = line.substr(0, line.find('\t'));
        const int n = std::atoi(number.c_str());
        if (n == 11) copy = line.substr(line.find('\t'));
        if (n < 11 || number.find_first_not_of("0123456789") != std::string::npos) units += line;
    }
    // copy: the fields after the unit number, ending at unit 12.
    const std::string head = copy.substr(0, copy.find("\t12\t"));
    const std::string tail = copy.substr(copy.find("\t12\t") + 3);
    for (int n = 11; n <= maxUnits; ++n)
        units += std::to_string(n) + head + "\t" + std::to_string(n == maxUnits ? 5 : n + 1) + tail;
    processrun(state, units, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_VentedSewer)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(1);

// The fields of a sheet line (its line end taken off).
std::vector<std::string> fieldsof(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::vector<std::string> out;
    for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) return out;
        at = tab + 1;
    }
}

// The units sheet of the town plant (town-plant/town.unt) as a list of
// lines: the settings line first, then unit 1 to 14, as fields.
std::vector<std::vector<std::string>> townunits() {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : textlines(std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/town.unt"))
        out.push_back(fieldsof(line));
    return out;
}

// The town's MH-1 (unit 3) as unit n of a sheet: starting at `start`,
// ending at `end`, called `name`, drawn at x.
std::vector<std::string> manholeof(const std::vector<std::vector<std::string>>& town, int n, int start, int end,
                                   const std::string& name, double x) {
    std::vector<std::string> f = town[3];
    f[0] = std::to_string(n);
    f[2] = std::to_string(start);
    f[3] = std::to_string(end);
    f[10] = name;
    f[f.size() - 2] = std::to_string(x);
    return f;
}

// The town plant with `added` copies of its MH-1 laid in series between
// MH-1 and MH-2, numbered from 15 on, as the chain of forty in
// collection-lines/town-manhole-chain-40.unt is laid.
std::string townchain(int added) {
    auto town = townunits();
    std::string units = join(town[0]);
    if (added > 0) {
        town[3][3] = "15";                           // MH-1 ends at the first copy
        town[4][2] = std::to_string(14 + added);     // MH-2 starts at the last
    }
    for (int n = 1; n <= 14; ++n) units += join(town[static_cast<std::size_t>(n)]);
    for (int k = 1; k <= added; ++k) {
        const int n = 14 + k;
        units += join(manholeof(town, n, n == 15 ? 3 : n - 1, k == added ? 4 : n + 1, "manhole MH-1." + std::to_string(k),
                                140 + 2.0 * (k - 1)));
    }
    return units;
}

// The town plant with its first four compounds through "auto[town]" with
// 40, 160 and 360 manholes added in series above its lift station (54, 174
// and 374 units), once each: under callgrind the instructions per added
// manhole compare the lengths.
void BM_TownManholeChain(benchmark::State& state) {
    plantrun(state, std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/town", "town",
             townchain(static_cast<int>(state.range(0))), 4);
}
BENCHMARK(BM_TownManholeChain)->Arg(40)->Arg(160)->Arg(360)->Unit(benchmark::kMillisecond)->Iterations(1);

// One sewer line of range(0) units with the town's compounds and wastes:
// manholes as the town's MH-1 in series from unit 1 (the town sewage, 40 L/s,
// enters at the first), then the town's lift station, junction box,
// equalization tank, primary clarifier and its outfall below them. 100, 200
// and 400 units (95, 195 and 395 vented manholes: 100 and 200 added), once
// each: under callgrind the instructions per added manhole from 200 to 400
// are those from 100 to 200, where nothing walks the line per manhole.
std::string sewerline(int unitcount) {
    const auto town = townunits();
    const int manholes = unitcount - 5;
    std::string units = join(town[0]);
    for (int n = 1; n <= manholes; ++n) {
        std::vector<std::string> f = manholeof(town, n, n - 1, n + 1, "manhole " + std::to_string(n), 50 + 2.0 * n);
        f[6] = n == 1 ? "1" : "0"; // the town sewage enters at the head
        units += join(f);
    }
    // Lift station, junction box, equalization tank, primary clarifier,
    // outfall: town units 5 to 8 and 11, each after the one before.
    const int plant[] = {5, 6, 7, 8, 11};
    for (int k = 0; k < 5; ++k) {
        std::vector<std::string> f = town[static_cast<std::size_t>(plant[k])];
        const int n = manholes + 1 + k;
        f[0] = std::to_string(n);
        f[2] = std::to_string(n - 1);
        f[3] = std::to_string(k == 4 ? n : n + 1);
        units += join(f);
    }
    return units;
}

void BM_SewerLine(benchmark::State& state) {
    plantrun(state, std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/town", "town",
             sewerline(static_cast<int>(state.range(0))), 4);
}
BENCHMARK(BM_SewerLine)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hand-laid refinery with its three compounds through "auto[hand]",
// once each: 0 as the user lays it; 1 with its stripper's vapour led to its
// API separator and the separator's gas back to the stripper (a loop of two
// links); 2 with a link from the stripper to the separator beside its own
// links and its clarifier's water led back to its lift station, where some
// hundred times what enters goes round. The gas-loop solver works out the
// gains of a loop that returns this much with a pass per link on it: the
// difference to 0 is what its passes cost.
void BM_RefineryGasLoops(benchmark::State& state) {
    static const char* const units[] = {"refinery-plant/hand.unt", "vent-links/refinery-loop-stripper-separator.unt",
                                        "vent-links/refinery-link-stripper-to-separator-recycle-0.5.unt"};
    const std::string fixtures = TARVEN_FACILITY_FIXTURES;
    plantrun(state, fixtures + "refinery-plant/hand", "hand", textof(fixtures + units[state.range(0)]), 3);
}
BENCHMARK(BM_RefineryGasLoops)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
