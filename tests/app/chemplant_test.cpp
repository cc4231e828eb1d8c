// The chemical plant's works as a user lays it from nothing (sheets in
// facilities/chem-plant/): 25 units numbered against the flow, a secondary
// clarifier with a return sludge of a set 6 L/s back to the aeration basin
// and a water recycle of 0.2 back to the EQ tank. Run through "auto[NAME]"
// as laid, in flow order and in a numbering drawn here, and with 200 and
// 2000 routing passes: every run calculates without a note, gives the same
// figures, and carries in the recycle the steady state worked out here.
#include "facilityrun.h"

#include "support/batchfile.h"
#include "support/tabtext.h"

#include "core/textutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

namespace fs = std::filesystem;

const std::string chemfolder = std::string(TARVEN_FACILITY_FIXTURES) + "chem-plant/";

// The units sheet `unt` with every unit n renumbered number[n]: its own
// number (field 1) and the start and end units it names (fields 3 and 4);
// the lines in the order of their new numbers after the sheet's first line.
std::string renumbered(const std::string& unt, const std::vector<int>& number) {
    std::istringstream in(unt);
    std::string line, first;
    std::map<int, std::string> lines;
    for (bool head = true; std::getline(in, line); head = false) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (head) {
            first = line;
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> f = tabfields(line);
        for (std::size_t k : {0u, 2u, 3u}) {
            const int u = std::stoi(f[k]);
            if (u >= 1 && u < static_cast<int>(number.size())) f[k] = std::to_string(number[static_cast<std::size_t>(u)]);
        }
        lines[std::stoi(f[0])] = tabline(f);
    }
    std::string out = first + "\n";
    for (const auto& [n, text] : lines) out += text + "\n";
    return out;
}

// The sheets in a folder of `d` with `unt` as the units sheet; the folder.
std::string chemsheets(TempDir& d, const std::string& folder, const std::string& unt) {
    const std::string sheets = d.folder(folder);
    for (const char* ext : {".cmp", ".was"}) fs::copy_file(chemfolder + "chem" + ext, sheets + "chem" + ext);
    d.write(folder + "/chem.unt", unt);
    return sheets;
}

// The unit of the project named `name` (as far as a unit's name holds it).
int unitnamed(const Project& p, const std::string& name) {
    const std::string held = name.substr(0, decltype(unitrec::name)::width);
    for (int u = 1; u <= p.unitcount; ++u)
        if (p.units[static_cast<std::size_t>(u)].name.trimmed() == held) return u;
    ADD_FAILURE() << "no unit " << name;
    return 0;
}

float flowof(const Project& p, const std::string& name) {
    return p.units[static_cast<std::size_t>(unitnamed(p, name))].wflow;
}

// The water at the steady state, worked out by hand from the wastes and
// the steam stripper's water factor: W L/s reach the clarifier from the
// wastes (the process waste through the stripper, the blowdown and the
// sanitary waste). The return sludge takes its set S = 6 L/s of the Q that
// reaches the clarifier, the water recycle 0.2 of what the sludge leaves,
// and both come back above it: Q = W + S + R and R = 0.2 (Q - S), so
// R = 0.2 W / 0.8 = W / 4, and W goes on to the outfall.
void expectsteadywater(const Session& s) {
    const Project& p = s.project;
    const int stripper = unitnamed(p, "steam stripper");
    const double factor = s.calc.unitresults[static_cast<std::size_t>(stripper)].wfactor;
    const double W = 4 * factor + 6 + 2, S = 6, R = W / 4;
    EXPECT_NEAR(R, 3.007, 5e-4) << "the recycle worked out by hand";
    EXPECT_NEAR(flowof(p, "water recycle to EQ"), R, 1e-5 * R);
    EXPECT_NEAR(flowof(p, "return sludge"), S, 1e-5 * S);
    EXPECT_NEAR(flowof(p, "secondary clarifier"), W, 1e-5 * W);
    EXPECT_NEAR(flowof(p, "outfall"), W, 1e-5 * W);
    EXPECT_NEAR(flowof(p, "EQ tank"), W + R, 1e-5 * W);
    EXPECT_NEAR(flowof(p, "aeration basin"), W + R + S, 1e-5 * W);
}

// The solids the recycle carries: the return sludge takes its 0.95 of the
// solids reaching the clarifier; what it leaves goes with the water, of
// which the recycle has R of the R + W L/s. So the recycle's water carries
// the solids at the strength of the clarifier's overflow, not the sludge's.
void expectrecyclesolids(const Project& p) {
    const unitrec& clarifier = p.units[static_cast<std::size_t>(unitnamed(p, "secondary clarifier"))];
    const unitrec& recycle = p.units[static_cast<std::size_t>(unitnamed(p, "water recycle to EQ"))];
    const unitrec& sludge = p.units[static_cast<std::size_t>(unitnamed(p, "return sludge"))];
    const double over = clarifier.solids / clarifier.wflow, back = recycle.solids / recycle.wflow;
    ASSERT_GT(over, 0);
    EXPECT_NEAR(back, over, 1e-4 * over);
    const double arriving = clarifier.solids + recycle.solids + sludge.solids;
    EXPECT_NEAR(sludge.solids, 0.95 * arriving, 1e-4 * arriving);
}

struct Laid {
    const char* what;
    std::string unt;
};

TEST(ChemPlant, TheSameFiguresInEveryNumberingAndPassCountAtTheRecyclesSteadyState) {
    const std::string laid = readFile(chemfolder + "chem.unt");
    // A numbering drawn with a fixed seed.
    std::vector<int> number(26);
    std::iota(number.begin(), number.end(), 0);
    std::mt19937 draw(213);
    std::shuffle(number.begin() + 1, number.end(), draw);
    const std::vector<Laid> variants = {
        {"as laid", laid},
        {"in flow order", readFile(chemfolder + "chem-flow-order.unt")},
        {"in a drawn numbering", renumbered(laid, number)},
    };
    TempDir d;
    BatchFile first;
    for (std::size_t v = 0; v < variants.size(); ++v) {
        SCOPED_TRACE(variants[v].what);
        const std::string sheets = chemsheets(d, "sheets" + std::to_string(v), variants[v].unt);
        FacilityRun run("chem", sheets);
        // Routing passes as the defaults give them, and the most.
        for (const int passes : {0, 2000}) {
            SCOPED_TRACE("routing passes " + std::to_string(passes));
            if (passes != 0) run.rerunwithpasses(passes);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.file("auto.err"), "");
            const BatchFile batch = batchfile(run.file("auto[chem].out"));
            ASSERT_EQ(batch.lines.size(), 5u);
            expectlinesclose(batch);
            expectsteadywater(*run.s);
            expectrecyclesolids(run.s->project);
            if (first.lines.empty()) {
                first = batch;
                continue;
            }
            expectsamefigures(batch, first);
        }
    }
}

} // namespace
} // namespace tarven::testing
