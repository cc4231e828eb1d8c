// Compound-property estimates on the calculation road: the properties of the
// current compound at every unit of a 400-unit network (one call per unit
// and pass), the UNIFAC solubility of a compound that takes the two-liquid
// passes, and the automatic property estimation of 400 project compounds.
#include "core/compoundrec.h"
#include "core/project.h"
#include "core/report.h"
#include "estimation/databases.h"
#include "estimation/estimation.h"
#include "estimation/estimationchain.h"
#include "estimation/propworklist.h"
#include "estimation/unifacestimates.h"
#include "estimation/unitprops.h"
#include "platform/headless.h"
#include "properties/groupcode.h"
#include "unifac/mixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tarven;

compoundrec acid() {
    compoundrec c;
    c.number = 130;
    c.name = "phenol" + std::string(34, ' ');
    c.vp25 = 0.35f;
    c.hl = 3.3e-7f;
    c.dl = 9e-6f;
    c.dv = 0.08f;
    c.antoineb = 1516.8f;
    c.antoinec = 175.0f;
    c.kmax = 20.0f;
    c.k1 = 1.5f;
    c.hydroka = 1e-10f;
    c.tempfactor = 1.03f;
    c.tail[5] = 'k';
    return c;
}

// One system pass: every unit 1 to 400 at its own temperature and pH.
void CompoundPropsPerPass(benchmark::State& state) {
    auto project = std::make_unique<Project>();
    for (int n = 1; n <= maxUnits; ++n) {
        project->units[static_cast<std::size_t>(n)].temp = static_cast<float>(10 + n % 30);
        project->units[static_cast<std::size_t>(n)].pH = static_cast<float>(6 + (n % 5) * 0.5);
    }
    Report report;
    const compoundrec c = acid();
    double k1, kmax, dl, dv, vp, hl;
    for (auto _ : state) {
        for (int n = 1; n <= maxUnits; ++n) {
            compoundprops(c, *project, report, k1, kmax, dl, dv, vp, hl,
                          project->units[static_cast<std::size_t>(n)].temp, n);
            benchmark::DoNotOptimize(hl);
        }
    }
    state.SetItemsProcessed(state.iterations() * maxUnits);
}
BENCHMARK(CompoundPropsPerPass);

// Phenol (five ACH, one ACOH): its dilute estimate lies far above 2000 ppm,
// so every call runs the 70 two-liquid passes (two engine runs each).
void SolubilityTwoLiquid(benchmark::State& state) {
    auto db = std::make_unique<Databases>();
    std::string error;
    if (!unifac::loadunifac(TARVEN_BUILD_DATA_DIR, db->unifac, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto mix = std::make_unique<unifac::UnifacMixture>(db->unifac);
    compoundrec cur = acid();
    std::array<int, kCodeSlots> groups{10, 18};
    std::array<double, kCodeSlots> counts{5, 1};
    codetorecord(buildcode(groups, counts).code, cur);
    cur.mw = 94.11f;
    PropWorkList worklist;
    Report report;
    platform::ScriptedMessageBoxes boxes;
    EstimationContext ctx{cur, *mix, *db, worklist, report, boxes};
    double s = 0;
    for (auto _ : state) {
        solunifac(ctx, 25, cur.number, s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(SolubilityTwoLiquid);

// "Automatic property estimation" over a project of 400 compounds: the
// database records in turn, each with only its name, number, class, code and
// molecular weight, estimated and (slots 1 to 200) written back.
void AutomaticPropertyEstimation(benchmark::State& state) {
    auto db = std::make_unique<Databases>();
    std::string error;
    const std::string data = TARVEN_BUILD_DATA_DIR;
    if (!unifac::loadunifac(data, db->unifac, error) || !db->compounds.openFiles(data, &error) ||
        !db->classdefaults.openReadOnly(data + Databases::kClassDefaultsName, kCompoundRecLength)) {
        state.SkipWithError(error.empty() ? "no class defaults" : error.c_str());
        return;
    }
    for (int i = 1; i <= classCount; ++i)
        db->classcodes[static_cast<std::size_t>(i)] = db->classdefault(i).classcode[0];

    auto project = std::make_unique<Project>();
    const long records = db->compounds.recordCount();
    for (int i = 1; i <= 400; ++i) {
        compoundrec& c = project->compounds[static_cast<std::size_t>(i)];
        db->compounds.readMaster(1 + (i - 1) % records, c);
        for (float* f : {&c.density, &c.vp25, &c.hl, &c.dl, &c.dv, &c.bp, &c.antoinea, &c.antoineb, &c.antoinec,
                         &c.logkow, &c.kmax, &c.k1, &c.solubility, &c.k100})
            *f = 0;
    }
    const auto start = project->compounds;

    auto mix = std::make_unique<unifac::UnifacMixture>(db->unifac);
    compoundrec cur;
    PropWorkList worklist;
    Report report;
    platform::ScriptedMessageBoxes boxes;
    EstimationContext ctx{cur, *mix, *db, worklist, report, boxes};
    const EstimationWindows windows;
    int coded = 0;
    for (auto _ : state) {
        project->compounds = start;
        coded = 0;
        for (std::int16_t i = 1; i <= 400; ++i) {
            cur = project->compounds[static_cast<std::size_t>(i)];
            mix->mixcompoundindex[1] = i;
            std::int16_t hascode = 0;
            autoprops(ctx, *project, i, windows, hascode);
            coded += hascode;
        }
        benchmark::DoNotOptimize(project->compounds[200].k1);
    }
    state.SetItemsProcessed(state.iterations() * 400);
    state.counters["with group code"] = coded;
}
BENCHMARK(AutomaticPropertyEstimation)->Unit(benchmark::kMillisecond);

} // namespace
