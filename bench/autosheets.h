// The plant the benchmarks of unattended runs import: lines of nineteen
// open surfaces ending at one exit, a waste at the head of every line, and
// in the diverted layout a vent link and a water diversion in every line;
// written as the three sheets of "auto".
#pragma once

#include "support/tempdir.h"
#include "support/testpaths.h"

#include "app/batch/automodes.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <benchmark/benchmark.h>

#include "core/compoundrec.h"
#include "core/project.h"
#include "core/textutil.h"
#include "estimation/databases.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarven::bench {

constexpr int kLines = 20, kLength = 19, kCompounds = 100;
// Where a line of the diverted layout has its vent link and its diversion.
constexpr int kLinkAt = 14, kDiversionAt = 16;
// Where a line of the recycled layout has its diversions: four in series.
constexpr bool isrecycleat(int k) { return k < 16 && k % 4 == 3; }

inline std::string join(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "\t" : "") + fields[i];
    return s + "\r\n";
}

// A unit line; an open surface gets water at 25 C, kl 2.78E-6 m/s, 30 m x
// 3.96 m x 1.68 m, biomass 2.5 g/L and pH 7 from field 12 on.
inline std::string unitline(int n, int type, int end, int waste, double x, int start = 0, double ventair = 0) {
    std::vector<std::string> f{std::to_string(n), std::to_string(type), std::to_string(start), std::to_string(end), "0", "0",
                               std::to_string(waste), "0", "0", "0", "unit " + std::to_string(n)};
    if (type == 21)
        f.insert(f.end(), {"25", "2.78e-6", "30", "3.96", "1.68", std::to_string(ventair), "0", "0", "0", "0", "2.5",
                           "0", "0", "0", "0", "0", "0", "7"});
    // A manhole: 45.6 cm2 of openings, a 10.16 cm pipe 12192 cm long at a
    // slope of 0.004.
    if (type == 5)
        f.insert(f.end(), {"25", "0", "45.6", "5.1", "90", "0", "0", "0", "10.16", "12192", "0.004", "0", "0", "0", "0",
                           "0", "0", "7"});
    f.resize(29);
    f.push_back(std::to_string(x));
    f.push_back("300");
    return join(f);
}

// The sheets in the work folder with their heading lines: `lines` lines ending
// at the exit 20 x `lines`; the compounds are the first `count` named records
// of master.ch7 that hold a compound (a name and a property; the template of
// a new compound does not). With `diverted`, the fifteenth unit of every line is a vent
// link that takes the gas of its fifth unit (0.01 m3/s of air blown through
// its water) to the air and the seventeenth a
// water diversion that takes water at its ninth unit to the exit; the units
// before them end at the unit after them (divertedparts sets their flows).
// With `loops` 0 or more besides (the looped layout), every diversion takes
// the water at its line's eleventh unit back to its third (a recycle), and
// the link of each of the first `loops` lines takes the gas of its ninth
// unit (0.01 m3/s of air blown through its water) back to its fifth (a loop
// of gas beside the recycle).
// With `recycles` (and not `diverted`), every line holds four recycles in
// series instead: its fourth, eighth, twelfth and sixteenth units are water
// diversions that take water at the unit before them back to the unit three
// before them; that unit ends at the unit after the diversion
// (recycledparts sets their shares).
// With `vented` (alone), every line is a sewer of manholes with a vent link
// beside every one: its even units (from its head) are manholes, each ending
// at the next manhole, and each odd unit a vent link that takes the gas of
// the manhole before it to the air (ventedparts sets their flows).
inline void writesheets(const testing::TempDir& d, const Databases& db, int count, int lines = kLines,
                        bool diverted = false, int loops = -1, bool recycles = false, bool vented = false) {
    const int exit = 20 * lines;
    std::string units = "h\r\nh\r\nh\r\n" + join({"1", "1", "-999", "30", "0", "0", "90", "0", "0", "1000", "600"});
    for (int l = 0; l < lines; ++l)
        for (int k = 0; k < kLength; ++k) {
            const int n = 1 + l * kLength + k, head = 1 + l * kLength;
            const double x = 10.0 + k * 40;
            const bool recycled = loops >= 0, looped = l < loops;
            if (vented)
                units += k % 2 == 1 ? unitline(n, 16, n, 0, x, n - 1)
                                    : unitline(n, 5, k == kLength - 1 ? exit : n + 2, k == 0 ? l + 1 : 0, x);
            else if (recycles && !diverted && isrecycleat(k))
                units += unitline(n, 47, n - 3, 0, x, n - 1);
            else if (diverted && k == kLinkAt)
                units += unitline(n, 16, looped ? head + 4 : n, 0, x, head + (looped ? 8 : 4));
            else if (diverted && k == kDiversionAt)
                units += unitline(n, 47, recycled ? head + 2 : exit, 0, x, head + (recycled ? 10 : 8));
            else {
                const bool before = (diverted && (k == kLinkAt - 1 || k == kDiversionAt - 1)) ||
                                    (recycles && !diverted && isrecycleat(k + 1));
                // The unit the link draws from blows 0.01 m3/s of air through its water.
                const double ventair = diverted && k == (looped ? 8 : 4) ? 0.01 : 0.0;
                units += unitline(n, 21, k == kLength - 1 ? exit : n + (before ? 2 : 1), k == 0 ? l + 1 : 0, x, 0,
                                  ventair);
            }
        }
    units += unitline(exit, 46, exit, 0, 900);

    std::string compounds = "h\r\nh\r\n";
    int index = 0;
    for (long r = 1; r <= db.compounds.recordCount() && index < count; ++r) {
        const compoundrec c = db.compounds.master(r);
        if (trimright(c.name).empty() || !givesproperty(c)) continue;
        ++index;
        compounds += join({std::to_string(index), std::string(trimright(c.name)), std::to_string(r), "0"});
    }

    std::vector<std::vector<std::string>> rows(11 + static_cast<std::size_t>(count));
    const char* labels[] = {"label", "name", "solids", "oil", "dis.sol", "color", "temp", "flow", "code", "drop", "radius"};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].push_back(i < 11 ? labels[i] : "c" + std::to_string(i - 10));
    for (int w = 1; w <= lines; ++w) {
        const std::string values[] = {"waste " + std::to_string(w), "0", "0", "0", "", "25", "2", "", "0", "0"};
        rows[0].push_back("waste " + std::to_string(w));
        for (std::size_t i = 1; i < 11; ++i) rows[i].push_back(values[i - 1]);
        for (std::size_t i = 11; i < rows.size(); ++i) rows[i].push_back("1");
    }
    std::string wastes;
    for (const auto& r : rows) wastes += join(r);
    d.write("work/autounit.txt", units);
    d.write("work/autocomp.txt", compounds);
    d.write("work/autowast.txt", wastes);
}

// The first problem line of auto.err in `work`, for a benchmark that fails.
inline std::string firstproblem(const std::string& work) {
    std::ifstream in(work + "auto.err", std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line.empty() ? "the run ended with exit status 1" : line;
}

// The diversion of every line takes a tenth of the water; the vent link
// draws 1000 cm3/s.
inline void divertedparts(Project& p, int lines) {
    for (int l = 0; l < lines; ++l) {
        const int head = 1 + l * kLength;
        p.units[static_cast<std::size_t>(head + kDiversionAt)].rsv4 = 0.1f;
        p.units[static_cast<std::size_t>(head + kLinkAt)].cmr = 1000;
    }
}

// Every vent link of the vented layout draws 100 cm3/s.
inline void ventedparts(Project& p, int lines) {
    for (int l = 0; l < lines; ++l)
        for (int k = 1; k < kLength; k += 2) p.units[static_cast<std::size_t>(1 + l * kLength + k)].cmr = 100;
}

// Every diversion of the recycled layout takes three tenths of the water
// back up its line.
inline void recycledparts(Project& p, int lines) {
    for (int l = 0; l < lines; ++l)
        for (int k = 0; k < kLength; ++k)
            if (isrecycleat(k)) p.units[static_cast<std::size_t>(1 + l * kLength + k)].rsv4 = 0.3f;
}

// A session started on the build's data with a work folder in `d`, on which
// "auto" imported and calculated the sheets that `write` (given the session's
// databases) writes there. Without a session where start-up or the run
// failed: the benchmark is then skipped, naming why.
struct AutoPlant {
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    std::unique_ptr<Session> s;

    template <class Write>
    AutoPlant(benchmark::State& state, const testing::TempDir& d, Write write) {
        const std::string app = d.folder("app"), work = d.folder("work");
        d.write("app/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
        auto session = std::make_unique<Session>(headless.platform(errors));
        if (startup(session->databases, app, session->calc.curcompound, session->platform)) {
            state.SkipWithError("start-up failed");
            return;
        }
        session->loadunittypes();
        write(session->databases);
        session->commandline = "auto";
        if (runbatchmode(*session, errors) != 0) {
            state.SkipWithError(firstproblem(work).c_str());
            return;
        }
        s = std::move(session);
    }
};

} // namespace tarven::bench
