// Sludge lines beside a return sludge: a clarifier's settled solids leave by
// its solids diversions in the shares their set flows give, and each line
// takes its set flow. The plants as the user gives them, run through
// "auto[NAME]", through facility_summary, and the saved set loaded and
// calculated as Update does.
// - The town with a waste sludge line (0.5 L/s, solids share 0.04) from
//   the secondary clarifier beside its return sludge (15 L/s, 0.95)
//   (fixture sludge-lines/town-waste-sludge-beside-return-sludge.unt), the
//   same line at 0 L/s, and the pharma plant's clarifier with a return
//   sludge beside its waste sludge: each line took the clarifier's whole
//   settled share, together more than all the solids, and the run ended
//   with exit 1 on "The flow diversions at unit 10 would take more than all
//   that reaches the unit. Their shares are scaled down ...", every solids
//   share halved.
// - The town's waste sludge line set to 500 L/s: it takes all the water
//   the return sludge leaves at the clarifier, and now says so.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/sheetedits.h"
#include "support/tabtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {
namespace sludgelines {

std::size_t at(int u) { return static_cast<std::size_t>(u); }

std::string fixture(const std::string& path) { return readFile(std::string(TARVEN_FACILITY_FIXTURES) + path); }

// The sheets of plant folder `plant` named `name` in `folder`, the units
// sheet `unt`.
void sheetsof(const std::string& plant, const std::string& name, const std::string& folder, const std::string& unt) {
    for (const char* ext : {".cmp", ".was"})
        std::ofstream(folder + name + ext, std::ios::binary) << fixture(plant + "/" + name + ext);
    std::ofstream(folder + name + ".unt", std::ios::binary) << unt;
}

// The units sheet `text` with a line added: a copy of unit `model`'s line
// numbered `number`, ending at `end`, named `name`, with the set flow
// (field 12) `flow`.
std::string withline(const std::string& text, int model, int number, int end, const std::string& name,
                     const std::string& flow) {
    std::vector<std::string> f;
    for (const std::string& line : crlflines(text))
        if (const std::vector<std::string> g = tabfields(line); g.size() > 12 && g[0] == std::to_string(model)) f = g;
    EXPECT_FALSE(f.empty()) << "no line of unit " << model;
    if (f.empty()) return text;
    f[0] = std::to_string(number);
    f[3] = std::to_string(end);
    f[10] = name;
    f[11] = flow;
    return text + (text.empty() || text.back() == '\n' ? "" : "\r\n") + tabline(f) + "\r\n";
}

// A plant with sludge lines at one clarifier, and what it should give.
struct Plant {
    const char* what;
    const char* folder;
    const char* name;
    std::string unt;
    int compounds;
    int clarifier;
    double settled;                   // the clarifier's settled share of the solids passing it
    std::vector<std::pair<int, double>> lines; // the sludge lines and their set flows (L/s)
};

// The clarifier's sludge lines carry their set flows, and of the solids and
// the biomass that pass the clarifier (what goes on from it and what its
// lines take) each line carries the settled share times its part of the
// lines' flows (an equal part where they carry none). The plants' solids
// come from their wastes; biomass reaches the clarifiers only where a
// basin grows it.
void expectsettledshares(const Plant& k, const Session& s) {
    const Project& p = s.project;
    double flows = 0;
    for (const auto& [line, flow] : k.lines) {
        EXPECT_NEAR(p.units[at(line)].wflow, flow, 1e-6 * (1 + flow)) << "unit " << line;
        flows += flow;
    }
    for (float unitrec::*load : {&unitrec::solids, &unitrec::sludge}) {
        double passing = p.units[at(k.clarifier)].*load;
        for (const auto& [line, flow] : k.lines) passing += p.units[at(line)].*load;
        if (load == &unitrec::solids) {
            ASSERT_GT(passing, 0);
        }
        for (const auto& [line, flow] : k.lines) {
            const double part = flows > 0 ? flow / flows : 1.0 / static_cast<double>(k.lines.size());
            EXPECT_NEAR(p.units[at(line)].*load, k.settled * part * passing, 1e-5 * passing) << "unit " << line;
        }
    }
}

// What the plant's own sheets end with: their exit status and auto.err.
std::pair<int, std::string> plainrun(const char* folder, const char* name) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof(folder, name, sheets, fixture(std::string(folder) + "/" + name + ".unt"));
    FacilityRun run(name, sheets);
    return {run.status, run.file("auto.err")};
}

TEST(SludgeLines, TheSettledSolidsLeaveByTheSludgeLinesInTheSharesOfTheirSetFlows) {
    const std::string town = fixture("sludge-lines/town-waste-sludge-beside-return-sludge.unt");
    const std::string pharma = fixture("pharma-plant/pharmasheets2.unt");
    const Plant plants[] = {
        {"the town's waste sludge at 0.5 L/s", "town-plant", "town", town, 4, 10, 0.95, {{14, 15}, {15, 0.5}}},
        {"the town's waste sludge at 0 L/s", "town-plant", "town", editedsheet(town, {{16, 12, "0"}}), 4, 10, 0.95,
         {{14, 15}, {15, 0}}},
        {"the pharma clarifier with a return sludge of 2 L/s", "pharma-plant", "pharmasheets2",
         withline(pharma, 14, 15, 6, "return sludge", "2"), 4, 7, 0.9, {{14, 0.2}, {15, 2}}},
    };
    for (const Plant& k : plants) {
        SCOPED_TRACE(k.what);
        const auto [status, notes] = plainrun(k.folder, k.name);
        TempDir d;
        const std::string sheets = d.folder("sheets");
        sheetsof(k.folder, k.name, sheets, k.unt);
        FacilityRun run(k.name, sheets);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.file("auto.err"), notes);
        const BatchFile batch = batchfile(run.file(std::string("auto[") + k.name + "].out"));
        EXPECT_EQ(batch.lines.size(), static_cast<std::size_t>(k.compounds));
        expectlinesclose(batch);
        const FacilitySummary summary = facilitysummaryof(k.name, sheets);
        EXPECT_EQ(summary.status, status) << summary.output;
        EXPECT_EQ(summary.errors, notes);
        summary.expectrowsaddtoone();
        EXPECT_EQ(summary.units.size(), static_cast<std::size_t>(k.compounds)) << summary.output;
        updateeverycompound(run.work + k.name + ".wwd", k.compounds,
                            [&k](const Session& s) { expectsettledshares(k, s); });
    }
}

// The town's waste sludge line set to 500 L/s: the clarifier is reached by
// the 48 L/s of the town's wastes (40, 5 and 3) and the 15 of the return
// sludge, which takes its 15 first; the line takes the other 48, says so,
// and every compound still closes.
TEST(SludgeLines, ASetFlowAboveAllThatReachesTheClarifierIsTold) {
    TempDir d;
    const std::string sheets = d.folder("sheets");
    sheetsof("town-plant", "town", sheets,
             editedsheet(fixture("sludge-lines/town-waste-sludge-beside-return-sludge.unt"), {{16, 12, "500"}}));
    FacilityRun run("town", sheets);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.file("auto.err"),
              "The flow diversion unit 15 (waste sludge) is set to take 500 L/s at unit 10 (secondary clarifie), but "
              "only 63 L/s reach that unit, of which the diversions before it take 15 L/s: it takes 48 L/s.\r\n");
    const BatchFile batch = batchfile(run.file("auto[town].out"));
    EXPECT_EQ(batch.lines.size(), 4u);
    expectlinesclose(batch);
    const Plant k{"", "town-plant", "town", "", 4, 10, 0.95, {{14, 15}, {15, 48}}};
    updateeverycompound(run.work + "town.wwd", 4, [&k](const Session& s) { expectsettledshares(k, s); });
}

} // namespace sludgelines
} // namespace
} // namespace tarven::testing
