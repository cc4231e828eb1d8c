// One call of the general UNIFAC engine, which runs inside every unit of
// every calculation pass: a two-component mixture (water and ethanol) and a
// 30-component mixture, both on the group data the build writes.
#include "../tests/support/tempdir.h"
#include "core/fixedrec.h"
#include "platform/headless.h"
#include "properties/compounddb.h"
#include "properties/groupcode.h"
#include "unifac/groupdata.h"
#include "unifac/mixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tarven;
using namespace tarven::unifac;

// Compounds of one CH3, some CH2 and one further group each: 29 further
// groups of the published table, so that 30 components share 31 groups.
constexpr int kFurtherGroups[29] = {10, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                    28, 29, 30, 32, 35, 36, 39, 41, 42, 44, 45, 48, 50, 52};

compoundrec benchCompound(int k) {
    std::array<int, kCodeSlots> groups{1, 2, kFurtherGroups[k]};
    std::array<double, kCodeSlots> counts{1, static_cast<double>(k % 6 + 1), 1};
    compoundrec rec;
    rec.number = static_cast<std::int16_t>(10 + k);
    rec.name = fixedText("bench " + std::to_string(k), compoundfield::nameWidth);
    codetorecord(buildcode(groups, counts).code, rec);
    return rec;
}

struct Setup {
    std::unique_ptr<UnifacTables> tables = std::make_unique<UnifacTables>();
    std::unique_ptr<UnifacMixture> mix;
    std::array<mixcomprec, kMaxComponents + 1> comps{};
    platform::ScriptedMessageBoxes boxes;
    tarven::testing::TempDir folder; // declared before db, so that the files are closed before it goes
    CompoundDatabases db;
    std::string error;

    Setup() {
        if (!loadunifac(TARVEN_BUILD_DATA_DIR, *tables, error)) return;
        mix = std::make_unique<UnifacMixture>(*tables);
        // Records 10 to 38 (identifiers -1 to -9 name built-in components).
        Bytes all(9 * kCompoundRecLength, 0);
        for (int k = 0; k < 29; ++k) {
            Bytes b = packCompound(benchCompound(k));
            all.insert(all.end(), b.begin(), b.end());
        }
        folder.write(CompoundDatabases::kMasterName, all);
        db.openFiles(folder.path(), &error);
    }
    // Water and `others` compounds of the database (records 10 up).
    void build(int others) {
        mix->mixcomponents[1] = kSolventWater;
        for (int k = 1; k <= others; ++k)
            mix->mixcomponents[static_cast<std::size_t>(k + 1)] = static_cast<std::int16_t>(-(k + 9));
        mix->mixcomponents[static_cast<std::size_t>(others + 2)] = 0;
        mix->setmixture(comps, compoundrec{}, db);
        for (int j = 1; j <= others + 1; ++j) mix->mixfractions[static_cast<std::size_t>(j)] = 1.0 / (others + 1);
    }
};

void runEngine(benchmark::State& state, int components) {
    Setup s;
    if (!s.mix) {
        state.SkipWithError(("group data: " + s.error).c_str());
        return;
    }
    if (components == 2) {
        // Water and ethanol as the current compound.
        std::array<int, kCodeSlots> groups{1, 2, 15};
        std::array<double, kCodeSlots> counts{1, 1, 1};
        compoundrec ethanol;
        ethanol.number = 1;
        codetorecord(buildcode(groups, counts).code, ethanol);
        s.mix->mixcomponents = {};
        s.mix->mixcomponents[1] = kSolventWater;
        s.mix->mixcomponents[2] = 1;
        s.mix->setmixture(s.comps, ethanol, s.db);
        s.mix->mixfractions[1] = s.mix->mixfractions[2] = 0.5;
    } else {
        s.build(components - 1);
    }
    if (s.mix->mixcompcount != components || !s.mix->unifacgamma(25.0, components, s.comps, s.boxes)) {
        state.SkipWithError("the mixture did not compute");
        return;
    }
    for (auto _ : state) {
        s.mix->unifacgamma(25.0, components, s.comps, s.boxes);
        benchmark::DoNotOptimize(s.mix->mixgamma.data());
    }
    state.counters["groups"] = s.mix->mixgroupcount;
}

void BM_UnifacGammaTwoComponents(benchmark::State& state) { runEngine(state, 2); }
void BM_UnifacGamma30Components(benchmark::State& state) { runEngine(state, 30); }

} // namespace

BENCHMARK(BM_UnifacGammaTwoComponents);
BENCHMARK(BM_UnifacGamma30Components);
