// Sewers of manholes with openings laid in series, as trunk sewers are: the
// air drawn in at the openings moves up the line against the water, so that
// the line of every manhole exchanges compound with the manholes on both
// sides. The plants' sheets with a manhole copied into such a sewer, run as
// the user runs them ("auto[" name "]", and the saved set loaded and
// calculated again as "A$" and Update do): every compound is calculated, and
// what enters is what leaves by sums the test makes of the figures.
#include "facilityrun.h"

#include "engine/driver.h"
#include "core/textutil.h"
#include "reports/summaries/reporthost.h"
#include "support/batchfile.h"
#include "support/programrun.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The fields of a units-sheet line (from 1): the unit's number, the unit
// upstream, its end unit, its name, its temperature (C), its openings' area
// (cm2), its drop (cm), its line's radius (cm), length (cm) and slope.
constexpr std::size_t kNumber = 1, kUpstream = 3, kEnd = 4, kName = 11, kTemp = 12, kOpening = 14, kDrop = 16,
                      kRadius = 20, kLength = 21, kSlope = 22, kX = 30, kY = 31;

std::string& field(std::vector<std::string>& f, std::size_t k) { return f[k - 1]; }

// The fields of a manhole's line that differ from manhole to manhole in a
// real sewer.
constexpr std::size_t kVaried[] = {kTemp, kOpening, kDrop, kRadius, kLength, kSlope};

// `value` times a factor of 0.5 to 1.5 that `draw` (a draw of a 32-bit
// generator) gives.
std::string scaled(const std::string& value, std::uint32_t draw) {
    const double factor = 0.5 + draw / 4294967296.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::stod(value) * factor);
    return text;
}

// A units sheet with unit `copied`'s opening set to `opening` and `count`
// copies of its line laid in series between it and its end unit, numbered
// after the sheet's last unit in the order the water reaches them, or
// against it (`against`: the copy the water reaches first has the highest
// number). The first line of the sheet is its drawing sheet's.
// With `seed` above 0 each copy's temperature, openings, drop, radius,
// length and slope are its own: each the copied manhole's value times a
// factor drawn from 0.5 to 1.5 (the draws of that seed), as the manholes of
// a real sewer differ.
std::string withsewer(const std::string& sheet, int copied, int count, bool against, const std::string& opening,
                      unsigned seed = 0) {
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : crlflines(sheet)) lines.push_back(tabfields(line));
    int last = 0;
    std::size_t at = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        last = std::max(last, std::stoi(field(lines[i], kNumber)));
        if (std::stoi(field(lines[i], kNumber)) == copied) at = i;
    }
    EXPECT_GT(at, 0u) << "no unit " << copied;
    if (at == 0) return sheet;
    auto number = [&](int k) { return against ? last + count + 1 - k : last + k; };
    std::vector<std::string>& manhole = lines[at];
    const std::string end = field(manhole, kEnd);
    field(manhole, kOpening) = opening;
    if (count > 0) field(manhole, kEnd) = std::to_string(number(1));
    for (std::size_t i = 1; i < lines.size() && count > 0; ++i)
        if (field(lines[i], kNumber) == end && field(lines[i], kUpstream) == std::to_string(copied))
            field(lines[i], kUpstream) = std::to_string(number(count));
    std::map<int, std::vector<std::string>> copies;
    std::mt19937 draws(seed);
    for (int k = 1; k <= count; ++k) {
        std::vector<std::string> f = lines[at];
        field(f, kNumber) = std::to_string(number(k));
        field(f, kUpstream) = std::to_string(k == 1 ? copied : number(k - 1));
        field(f, kEnd) = k == count ? end : std::to_string(number(k + 1));
        field(f, kName) = field(lines[at], kName) + "." + std::to_string(k);
        field(f, kX) = std::to_string(140 + 2 * (k % 300));
        field(f, kY) = "360";
        if (seed > 0)
            for (std::size_t v : kVaried) field(f, v) = scaled(field(f, v), draws());
        copies[number(k)] = f;
    }
    std::string out;
    for (const auto& f : lines) out += tabline(f) + "\r\n";
    for (const auto& [n, f] : copies) out += tabline(f) + "\r\n";
    return out;
}

// The sheets of a plant (`name`.unt, .cmp and .was of `from`) in a scratch
// folder, its units sheet with the sewer of withsewer.
struct SewerSheets {
    TempDir d;
    std::string folder = d.folder("sheets");
    SewerSheets(const std::string& from, const std::string& name, int copied, int count, bool against = false,
                const std::string& opening = "45.6", unsigned seed = 0) {
        std::ofstream(folder + name + ".unt", std::ios::binary)
            << withsewer(readFile(from + name + ".unt"), copied, count, against, opening, seed);
        for (const char* ext : {".cmp", ".was"})
            std::filesystem::copy_file(from + name + ext, folder + name + ext);
    }
};

const std::string kProcess = std::string(TARVEN_EXAMPLES_DIR) + "process/";
const std::string kTown = std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/";

// The unattended run went through: exit 0, nothing in auto.err, and every
// compound's batch line closes by its own columns.
BatchFile expectcalculated(FacilityRun& run, const std::string& name) {
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    EXPECT_EQ(run.file("auto.err"), "");
    const BatchFile batch = batchfile(run.file("auto[" + name + "].out"));
    EXPECT_FALSE(batch.lines.empty());
    expectlinesclose(batch, batchdigits);
    return batch;
}

// The saved set `name`.wwd of the run's work folder: "A$" calculates it
// (exit 0, nothing in auto.err), and loaded on a program started afresh and
// calculated compound by compound as Update does, every compound has its
// figures, and what its wastes bring is what the units emit, remove, keep
// and send to control and what leaves at the exits, summed here from the
// units' results.
void expectsavedsetcalculates(FacilityRun& run, const std::string& name) {
    const std::string out = run.d.folder("agauto");
    run.rerun({}, "A$" + run.work + name + ".wwd|" + out);
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    EXPECT_EQ(run.file("auto.err"), "");

    FacilityRun fresh("");
    Session& s = *fresh.s;
    fresh.headless.messages.answers = {platform::Answer::Ok};
    s.project.loadname = run.work + name + ".wwd";
    s.project.loadbyname = 1;
    ASSERT_TRUE(cmdload(s));
    const int compounds = reports::projectcompoundcount(s);
    ASSERT_GT(compounds, 0);
    for (int k = 1; k <= compounds; ++k) {
        updatewith(s, k);
        const std::string compound(trimright(s.calc.curcompound.name));
        SCOPED_TRACE(compound);
        EXPECT_EQ(s.calc.resultstate, Calc::Results::Complete) << s.calc.stopnote;
        double entering = 0, leaving = 0;
        for (int u = 1; u <= s.project.unitcount; ++u) {
            const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
            entering += r.cwaste;
            leaving += static_cast<double>(r.e) + r.crem + r.econtrol + r.fremain +
                       static_cast<double>(r.fsludgekept) * (static_cast<double>(r.cin) + r.unittrans);
            if (s.project.units[static_cast<std::size_t>(u)].endunit == u) leaving += r.cout;
        }
        EXPECT_GT(entering, 0);
        EXPECT_NEAR(leaving, entering, 1e-6 * entering);
    }
    EXPECT_TRUE(fresh.headless.messages.shown.empty()) << fresh.headless.messages.shown.front().text;
}

// The sheets of plant `name` (the .cmp and .was of the folder `from`) with
// the units sheet `unt` of the collection-line fixtures, in a scratch folder.
struct FixtureSheets {
    TempDir d;
    std::string folder = d.folder("sheets");
    FixtureSheets(const std::string& from, const std::string& name, const std::string& unt) {
        std::filesystem::copy_file(std::string(TARVEN_FACILITY_FIXTURES) + "collection-lines/" + unt,
                                   folder + name + ".unt");
        for (const char* ext : {".cmp", ".was"})
            std::filesystem::copy_file(from + name + ext, folder + name + ext);
    }
};

// The facility_summary program run on the sheets of `folder` as a user runs
// it: exit 0, nothing in auto.err, no compound stopped, and every compound's
// batch line closes.
void expectsummarycloses(const std::string& folder, const std::string& name) {
    TempDir d;
    const std::string work = d.folder("work");
    for (const char* ext : {".unt", ".cmp", ".was"})
        std::filesystem::copy_file(folder + name + ext, work + name + ext);
    const ProgramRun r = runprogram("'" + std::string(TARVEN_BINARY_DIR) + "/bin/facility_summary' '" +
                                    TARVEN_BUILD_DATA_DIR + "' '" + work + "' " + name);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("stopped"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(work + "auto.err"), "");
    const BatchFile batch = batchfile(readFile(work + "auto[" + name + "].out"));
    EXPECT_FALSE(batch.lines.empty());
    expectlinesclose(batch, batchdigits);
}

// The plants' sheets with manholes copied into their sewers, as the
// collection-line fixtures give them, run as the user runs them: the
// unattended run, the facility_summary program, and the saved set
// calculated again by "A$" and by File > Load and Update. Every compound
// is calculated and closes. (Before, in the town with MH-1 copied twice and
// a vent link from the second copy into the lift station, chloroform
// stopped at that copy with 7.71 % of what entered it lost, and the stop
// left the later compounds without the link's draw: the link carried "no
// gas" and ethylbenzene and 2-butanone stopped at MH-2.)
TEST(ManholeSewers, TheFixturesAsGivenAreCalculatedAndClose) {
    const struct {
        std::string from, name, unt;
    } cases[] = {
        {kTown, "town", "town-2-manhole-copies-link-into-lift-station.unt"},
        {kTown, "town", "town-manhole-chain-40.unt"},
        {kProcess, "process", "process-manhole-chain-5-openings.unt"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.unt);
        FixtureSheets sheets(k.from, k.name, k.unt);
        FacilityRun run(k.name, sheets.folder);
        expectcalculated(run, k.name);
        expectsummarycloses(sheets.folder, k.name);
        expectsavedsetcalculates(run, k.name);
    }
}

// The town's second copy of MH-1 (unit 16) vented by a link (unit 17) into
// the lift station below it, for link flows from 10 to 50,000 cm3/s: the
// air drawn in at MH-2's openings comes up the copy's line, the link draws
// its flow at the line's end, and what comes up the line keeps the
// direction the air-flow network gave it (before, the copy's balance
// turned the line's air round to flow down, so that what the water gave
// the line air was carried nowhere, and 10 to 5000 cm3/s stopped
// chloroform there). At 50,000 cm3/s the link draws air down the line.
TEST(ManholeSewers, AManholeVentedIntoTheWetWellBelowItClosesAtAnyLinkFlow) {
    const std::string given = readFile(std::string(TARVEN_FACILITY_FIXTURES) +
                                       "collection-lines/town-2-manhole-copies-link-into-lift-station.unt");
    for (const char* flow : {"10", "100", "1000", "5000", "50000"}) {
        SCOPED_TRACE(std::string("link flow ") + flow);
        std::string sheet;
        for (const std::string& line : crlflines(given)) {
            std::vector<std::string> f = tabfields(line);
            if (f.size() > kOpening && f[0] == "17") {
                EXPECT_EQ(field(f, 2), "16");
                field(f, kOpening) = flow; // a vent link's flow, cm3/s
            }
            sheet += tabline(f) + "\r\n";
        }
        TempDir d;
        const std::string folder = d.folder("sheets");
        std::ofstream(folder + "town.unt", std::ios::binary) << sheet;
        for (const char* ext : {".cmp", ".was"})
            std::filesystem::copy_file(kTown + "town" + ext, folder + "town" + ext);
        FacilityRun run("town", folder);
        expectcalculated(run, "town");
        // The copy's line carries its air the way the air-flow network
        // sends it (up the line but at 50,000 cm3/s), and the link takes
        // its draw where the line ends.
        const resultrec& r = run.s->calc.unitresults[16];
        const float air = run.s->project.units[16].uvent;
        EXPECT_EQ(r.gmline < 0, air < 0) << r.gmline << " mol/s down the line of " << air << " cm3/s";
        EXPECT_EQ(std::string(flow) == "50000", air > 0);
        EXPECT_GT(r.gmduct, 0);
        EXPECT_NEAR(r.gmout, r.gmline - r.gmduct, 1e-6 * std::fabs(r.gmline));
    }
}

// Long sewers whose manholes differ, as real sewers' do: the town's MH-1
// and the process example's manhole 1 each followed by 40 or 200 copies
// whose temperatures, openings, drops, radii, lengths and slopes are each
// the copied manhole's times a factor drawn from 0.5 to 1.5 (seeded draws).
// The lines of every one settle, in no pass taking more than a quarter of
// the most sweeps allowed (they take 12 to 30), and every compound closes
// (before, the sweeps went on while loads swung by a few units in their
// last place from sweep to sweep: 2 of these 40-manhole town sewers and
// both 200-manhole ones "did not settle in 200 sweeps").
TEST(ManholeSewers, VariedLongSewersSettleAndClose) {
    const struct {
        std::string from, name;
        int copied, count;
        std::vector<unsigned> seeds;
    } cases[] = {
        {kTown, "town", 3, 40, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {kProcess, "process", 4, 40, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {kTown, "town", 3, 200, {4}},
        {kProcess, "process", 4, 200, {3}},
    };
    for (const auto& k : cases)
        for (unsigned seed : k.seeds) {
            SCOPED_TRACE(k.name + " with " + std::to_string(k.count) + " manholes, draw " + std::to_string(seed));
            SewerSheets sheets(k.from, k.name, k.copied, k.count, false, "45.6", seed);
            FacilityRun run("");
            for (const char* ext : {".unt", ".cmp", ".was"})
                std::filesystem::copy_file(sheets.folder + k.name + ext, run.work + k.name + ext);
            // The sweeps of the lines in each pass: the balances of the
            // last copy between two carryings of the vent links' gas (the
            // step after the sweeps); the most of any pass.
            auto sweeps = std::make_shared<std::array<int, 2>>();
            const int last = (k.name == "town" ? 14 : 10) + k.count;
            run.rerun([sweeps, last](Session& s) {
                const auto balance = s.road.steps.collectunitbalance;
                s.road.steps.collectunitbalance = [balance, sweeps, last](Engine& e, std::int16_t& unit) {
                    if (unit == last) ++(*sweeps)[0];
                    balance(e, unit);
                };
                const auto gaslinks = s.road.steps.gaslinks;
                s.road.steps.gaslinks = [gaslinks, sweeps](Engine& e) {
                    (*sweeps)[1] = std::max((*sweeps)[1], (*sweeps)[0]);
                    (*sweeps)[0] = 0;
                    gaslinks(e);
                };
            }, "auto[" + k.name + "]");
            expectcalculated(run, k.name);
            EXPECT_GE((*sweeps)[1], 6);
            EXPECT_LE((*sweeps)[1], 50) << "the most sweeps in a pass";
        }
}

// The process example's manhole 1 with the town's 45.6 cm2 of openings and
// 5, 20 and 200 copies of it in series after it (a sewer of some 2.4 km):
// every compound is calculated and closes (before, five copies stopped
// benzene with three quarters of it "lost", and longer sewers did not
// settle in the sweeps of the lines). The air drawn in at the openings
// moves up the sewer, and what the water gives off leaves by the openings.
TEST(ManholeSewers, ASewerOfManholesWithOpeningsIsCalculatedAndCloses) {
    for (int count : {5, 20, 200}) {
        SCOPED_TRACE(count);
        SewerSheets sheets(kProcess, "process", 4, count);
        FacilityRun run("process", sheets.folder);
        const BatchFile batch = expectcalculated(run, "process");
        ASSERT_TRUE(batch.bycompound.contains("benzene"));
        EXPECT_GT(batch.bycompound.at("benzene").emitted, 0);
    }
}

// The lines settle in as many sweeps whatever the sewer's length: the
// sweeps carry a change down the whole sewer with the water and up it with
// the air by turns, and what the air brings back to the water is a small
// share of what it took. The conduit runs of a manhole of the sewer while
// benzene is calculated (its model's and the sweeps'), for 20 and for 200
// manholes (before, the lines of 20 manholes did not settle in the 200
// sweeps allowed).
TEST(ManholeSewers, TheLinesSettleInAsManySweepsWhateverTheSewersLength) {
    std::map<int, double> runs;
    for (int count : {20, 200}) {
        SCOPED_TRACE(count);
        SewerSheets sheets(kProcess, "process", 4, count);
        FacilityRun run("process", sheets.folder);
        long calls = 0;
        // (Those of the session's own calculations: not those of the copy
        // on which the flows every compound starts from are worked out.)
        run.rerun([&calls, count](Session& s) {
            const auto conduitrun = s.road.steps.conduitrun;
            s.road.steps.conduitrun = [conduitrun, &calls, count, &s](Engine& e, std::int16_t& unit) {
                if (&e.calc == &s.calc && e.calc.compoundindex == 1 && unit > 10 && unit <= 10 + count) ++calls;
                conduitrun(e, unit);
            };
        });
        expectcalculated(run, "process");
        runs[count] = static_cast<double>(calls) / count;
    }
    EXPECT_GT(runs[20], 0);
    EXPECT_LE(runs[200], 1.2 * runs[20]) << runs[20];
    EXPECT_LT(runs[200], 100);
}

// The same sewer of 20 manholes numbered against the flow gives the same
// figures as numbered with it: the lines are worked out in the order the
// water and the air pass them, whatever their numbers.
TEST(ManholeSewers, TheNumberingOfTheManholesChangesNoFigure) {
    SewerSheets with(kProcess, "process", 4, 20, false);
    SewerSheets against(kProcess, "process", 4, 20, true);
    FacilityRun one("process", with.folder);
    FacilityRun other("process", against.folder);
    const BatchFile a = expectcalculated(one, "process");
    const BatchFile b = expectcalculated(other, "process");
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].compound, b.lines[i].compound);
        const auto x = a.lines[i].loads(), y = b.lines[i].loads();
        for (std::size_t k = 0; k < x.size(); ++k)
            EXPECT_NEAR(x[k], y[k], 1e-7 * x[0]) << a.lines[i].text << " | " << b.lines[i].text;
    }
}

// The saved set of the five-manhole sewer calculated again, by "A$" and by
// File > Load and Update (before, every compound stopped there, 66 to
// 100 % "lost").
TEST(ManholeSewers, TheSavedSetOfASewerIsCalculatedAgain) {
    SewerSheets sheets(kProcess, "process", 4, 5);
    FacilityRun run("process", sheets.folder);
    expectcalculated(run, "process");
    expectsavedsetcalculates(run, "process");
}

// The town plant with its manhole MH-1 copied 40 times in series between
// MH-1 and MH-2 (a trunk sewer of some 5 km): every compound is calculated
// and closes, in the unattended run and from its saved set (before,
// chloroform stopped at a copy of MH-1, ethylbenzene and 2-butanone at
// MH-2, and with 30 copies the lines did not settle).
TEST(ManholeSewers, TheTownWithATrunkSewerOfFortyManholesCloses) {
    SewerSheets sheets(kTown, "town", 3, 40);
    FacilityRun run("town", sheets.folder);
    expectcalculated(run, "town");
    expectsavedsetcalculates(run, "town");
}

} // namespace
} // namespace tarven::testing
