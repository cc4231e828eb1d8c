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
#include "support/tabtext.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

// The fields of a units-sheet line (from 1): the unit's number, the unit
// upstream, its end unit, its name and its openings' area (cm2).
constexpr std::size_t kNumber = 1, kUpstream = 3, kEnd = 4, kName = 11, kOpening = 14, kX = 30, kY = 31;

std::string& field(std::vector<std::string>& f, std::size_t k) { return f[k - 1]; }

// A units sheet with unit `copied`'s opening set to `opening` and `count`
// copies of its line laid in series between it and its end unit, numbered
// after the sheet's last unit in the order the water reaches them, or
// against it (`against`: the copy the water reaches first has the highest
// number). The first line of the sheet is its drawing sheet's.
std::string withsewer(const std::string& sheet, int copied, int count, bool against, const std::string& opening) {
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
    for (int k = 1; k <= count; ++k) {
        std::vector<std::string> f = lines[at];
        field(f, kNumber) = std::to_string(number(k));
        field(f, kUpstream) = std::to_string(k == 1 ? copied : number(k - 1));
        field(f, kEnd) = k == count ? end : std::to_string(number(k + 1));
        field(f, kName) = field(lines[at], kName) + "." + std::to_string(k);
        field(f, kX) = std::to_string(140 + 2 * (k % 300));
        field(f, kY) = "360";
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
                const std::string& opening = "45.6") {
        std::ofstream(folder + name + ".unt", std::ios::binary)
            << withsewer(readFile(from + name + ".unt"), copied, count, against, opening);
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
        run.rerun([&calls, count](Session& s) {
            const auto conduitrun = s.road.steps.conduitrun;
            s.road.steps.conduitrun = [conduitrun, &calls, count](Engine& e, std::int16_t& unit) {
                if (e.calc.compoundindex == 1 && unit > 10 && unit <= 10 + count) ++calls;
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
