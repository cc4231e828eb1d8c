// An example facility of examples/ run end to end through the "auto[" name
// "]" mode, without any window, in a scratch work folder; a saved plant
// loaded and calculated as Update does; the treatment summary of
// examples/facility_summary read back.
#pragma once

#include "support/batchfile.h"
#include "support/programrun.h"
#include "support/recordpoke.h"
#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "app/batch/automodes.h"
#include "app/batch/sweep.h"
#include "core/defaults.h"
#include "core/fixedrec.h"
#include "core/records.h"
#include "engine/driver.h"
#include "engine/facilitybalance.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/projectcommands.h"
#include "session/session.h"
#include "session/startup.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {

struct FacilityRun {
    TempDir d;
    std::string work = d.folder("work");
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    std::unique_ptr<Session> s;
    int status = -1;

    // An empty name starts the program on an empty project and runs nothing
    // (until rerun is given a command line). The sheets come from the
    // example of that name, or from `folder` (its path with a closing slash)
    // when one is given.
    explicit FacilityRun(const std::string& name, const std::string& folder = {}) : name_(name) {
        if (!name.empty())
            for (const char* ext : {".unt", ".cmp", ".was"})
                std::filesystem::copy_file(
                    (folder.empty() ? std::string(TARVEN_EXAMPLES_DIR) + name + "/" : folder) + name + ext,
                    work + name + ext);
        d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
        rerun();
    }
    // The parameter sweep "L$<set>|<list>" of two files of the work folder,
    // run on a session of its own, which then is `s`; its exit status (-1:
    // start-up failed).
    int sweep(const std::string& set, const std::string& list) {
        s = std::make_unique<Session>(headless.platform(errors));
        if (startup(s->databases, work, s->calc.curcompound, s->platform)) return -1;
        s->loadunittypes();
        s->commandline = "L$" + work + set + "|" + work + list;
        return runsweep(*s, errors);
    }
    // Another run in the same work folder on a session of its own, which
    // `prepare` may change before the mode runs; another command line than
    // the "auto[" name "]" one when `commandline` is given.
    void rerun(const std::function<void(Session&)>& prepare = {}, const std::string& commandline = {}) {
        status = -1;
        s = std::make_unique<Session>(headless.platform(errors));
        if (startup(s->databases, work, s->calc.curcompound, s->platform)) return;
        s->loadunittypes();
        if (name_.empty() && commandline.empty()) {
            status = 0;
            return;
        }
        s->commandline = commandline.empty() ? "auto[" + name_ + "]" : commandline;
        if (prepare) prepare(*s);
        status = runbatchmode(*s, errors);
    }
    std::string file(const std::string& name) const { return readFile(work + name); }
    // Another run as `rerun` makes it, with the general settings as the
    // defaults give them and `passes` routing passes (auto.err removed first).
    void rerunwithpasses(int passes) {
        std::filesystem::remove(work + "auto.err");
        rerun([passes](Session& s) {
            DefaultsWork w = s.defaults();
            resetdefaults(w);
            s.project.generalSettings().routingPasses() = static_cast<std::int16_t>(passes);
        });
    }

private:
    std::string name_;
};

// The three sheets `from`.unt, .cmp and .was (`from` a path without the
// extension) copied into `folder` as `name`.unt, .cmp and .was, with field
// `field` (counted from 1) of the line of unit `unit` of the units sheet set
// to `value`.
inline void sheetswith(const std::string& from, const std::string& folder, const std::string& name, int unit,
                       int field, const std::string& value) {
    for (const char* ext : {".cmp", ".was"}) std::filesystem::copy_file(from + ext, folder + name + ext);
    std::istringstream in(readFile(from + ".unt"));
    std::string out, line;
    bool changed = false;
    for (bool first = true; std::getline(in, line); first = false) {
        std::string end;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            end = "\r";
        }
        std::vector<std::string> f = tabfields(line);
        if (!first && static_cast<int>(f.size()) > field && f[0] == std::to_string(unit)) {
            f[static_cast<std::size_t>(field - 1)] = value;
            line = tabline(f);
            changed = true;
        }
        out += line + end + "\n";
    }
    EXPECT_TRUE(changed) << "no line of unit " << unit;
    std::ofstream(folder + name + ".unt", std::ios::binary) << out;
}

// Update with project compound `compound` of the session's project.
inline void updatewith(Session& s, int compound) {
    Engine e = s.engine();
    s.calc.compoundindex = static_cast<std::int16_t>(compound);
    s.calc.curcompound = s.project.compounds[static_cast<std::size_t>(compound)];
    s.project.sumsvalid = 0;
    totalcalculate(e);
}

// The saved set `wwd`, loaded by a program started on an empty project and
// calculated as Update does, project compound by compound (1 to `count`):
// each gives figures, and they close; `check` looks at each compound's
// results besides.
inline void updateeverycompound(const std::string& wwd, int count, const std::function<void(Session&)>& check = {}) {
    FacilityRun fresh("");
    fresh.headless.messages.answers = {platform::Answer::Ok};
    Session& s = *fresh.s;
    s.project.loadname = wwd;
    s.project.loadbyname = 1;
    ASSERT_TRUE(cmdload(s));
    for (int compound = 1; compound <= count; ++compound) {
        SCOPED_TRACE(compound);
        updatewith(s, compound);
        EXPECT_EQ(s.calc.stopnote, "");
        const std::optional<OpenBalance> gap = openbalance(s.project, s.calc);
        EXPECT_FALSE(gap) << gap->entering << " " << gap->leaving;
        if (check) check(s);
    }
}

// A plant laid in the window and saved (a project file set of a fixture
// folder under facilities/, `name`.wwd and the files beside it), loaded by
// name as a user loads it and calculated as Update does, on a program
// started on an empty project.
// Unit record `n` of the project file `wwd` as `change` leaves it, written
// back in place (a set written by another writer, or by hand).
inline void pokeunit(const std::string& wwd, int n, const std::function<void(unitrec&)>& change) {
    pokerecord<unitrec>(wwd, n, change);
}

struct LaidPlant {
    FacilityRun run{""};
    Session& s = *run.s;
    LaidPlant(const std::string& folder, const std::string& name) : set_(run.work + name + ".wwd") {
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + folder + "/";
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            std::filesystem::copy_file(from + name + ext, run.work + name + ext);
        run.headless.messages.answers = {platform::Answer::Ok};
    }
    // Loaded by name, the first time or again.
    bool load() {
        s.project.loadname = set_;
        s.project.loadbyname = 1;
        return cmdload(s);
    }
    // Update with project compound `compound`.
    void update(int compound = 1) { updatewith(s, compound); }

private:
    std::string set_;
};

// The treatment summary of examples/facility_summary run on the sheets
// `name`.unt, .cmp and .was of `folder` (its path with a closing slash) in
// a scratch work folder: its exit status, what it printed, and its unit
// rows by compound and unit number: what enters in g/s and the seven shares
// of it (emitted, biodegraded, sorbed, removed, passed on, passed on by the
// line air, carried on by the unit's vent links). A row that does not read so, or a unit twice in a compound's
// table, is a failure of the test.
struct SummaryUnitRow {
    std::string line;
    double in = 0;
    std::array<double, 7> shares{};
};
struct FacilitySummary {
    int status = -1;
    std::string output;
    std::map<std::string, std::map<int, SummaryUnitRow>> units;
    // What it wrote on standard error, and into the work folder: auto.err
    // and the names of the files there besides the three sheets.
    std::string progress;
    std::string errors;
    std::set<std::string> written;

    std::size_t rowcount() const {
        std::size_t n = 0;
        for (const auto& [compound, rows] : units) n += rows.size();
        return n;
    }
    // The shares of every row with a load add up to 1 within the digits
    // they are printed with (seven shares of four decimals).
    void expectrowsaddtoone() const {
        for (const auto& [compound, rows] : units)
            for (const auto& [unit, row] : rows) {
                if (!(row.in > 0)) continue;
                double sum = 0;
                for (double share : row.shares) sum += share;
                EXPECT_NEAR(sum, 1.0, 7 * 0.00005 + 1e-9) << compound << ": " << row.line;
            }
    }
};
// `unt`, when given, is the path of another unit sheet to run in place of
// the folder's (a variant of the plant).
inline FacilitySummary facilitysummaryof(const std::string& name, const std::string& folder,
                                         const std::string& unt = {}) {
    TempDir d;
    const std::string work = d.folder("work");
    for (const char* ext : {".unt", ".cmp", ".was"})
        std::filesystem::copy_file(std::string(ext) == ".unt" && !unt.empty() ? unt : folder + name + ext,
                                   work + name + ext);
    // Its progress on standard error stays out of the summary.
    const std::string progress = d.file("progress");
    const ProgramRun run = runprogram("(" + std::string(TARVEN_BINARY_DIR) + "/bin/facility_summary '" +
                                      TARVEN_BUILD_DATA_DIR + "' '" + work + "' " + name + " 2>'" + progress + "')");
    FacilitySummary out{run.status, run.output, {}, readFile(progress), readFile(work + "auto.err"), {}};
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
        const std::string file = entry.path().filename().string();
        if (file != name + ".unt" && file != name + ".cmp" && file != name + ".was") out.written.insert(file);
    }
    std::istringstream in(run.output);
    std::string compound;
    for (std::string line; std::getline(in, line);) {
        // The compounds' tables end where the facility's totals start.
        if (line.starts_with("FACILITY TOTALS")) break;
        if (!line.empty() && line[0] != ' ') compound = line;
        // "  unit name(22) in" and seven shares, then the emission twice.
        if (line.size() < 30 || line.compare(0, 2, "  ") != 0 || !std::isdigit(static_cast<unsigned char>(line[2])))
            continue;
        SummaryUnitRow r{line};
        std::istringstream fields(line.substr(29));
        fields >> r.in;
        for (double& x : r.shares) fields >> x;
        if (!fields) {
            ADD_FAILURE() << "a unit row that does not read: " << line;
            continue;
        }
        if (!out.units[compound].emplace(std::stoi(line.substr(2, 4)), r).second)
            ADD_FAILURE() << "a unit twice in the table of " << compound << ": " << line;
    }
    return out;
}

// The sheets `name` of `sheets` as `run` ran them through "auto[NAME]", and
// through facility_summary: both end with status 0 and nothing in auto.err,
// every compound of the `compounds` has a batch line that closes and a
// summary table whose rows add up. The summary.
inline FacilitySummary expectclosed(const FacilityRun& run, const std::string& name, const std::string& sheets,
                                    std::size_t compounds) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.file("auto.err"), "");
    const BatchFile batch = batchfile(run.file("auto[" + name + "].out"));
    EXPECT_EQ(batch.lines.size(), compounds);
    expectlinesclose(batch);
    FacilitySummary summary = facilitysummaryof(name, sheets);
    EXPECT_EQ(summary.status, 0) << summary.output;
    EXPECT_EQ(summary.errors, "");
    summary.expectrowsaddtoone();
    EXPECT_EQ(summary.units.size(), compounds) << summary.output;
    return summary;
}

} // namespace tarven::testing
