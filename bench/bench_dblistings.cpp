// The reports over the whole compound database: the fm fr fe listing over a
// generated database of 5000 records (every tenth with a group code), the
// duplicate CAS scan over 2090 records, and the treatment report over 200
// records on a small network (a waste into an open surface, then an exit);
// the SMILES check of 5000 records against the shipped data set; and the
// flame temperature scan of 10 wastes of 20 compounds each.
#include "compoundtools/compoundreports.h"
#include "compoundtools/dblistings.h"
#include "compoundtools/henryreports.h"
#include "compoundtools/fractionreports.h"
#include "compoundtools/surfacenetwork.h"
#include "properties/dbfixture.h"

#include "platform/headless.h"
#include "properties/cas.h"
#include "properties/smilesfrags.h"
#include "session/session.h"
#include "unifac/groupdata.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

using namespace tarven;

compoundrec generated(int n) {
    compoundrec r = tarven::testing::namedCompound(n, "compound " + std::to_string(n));
    r.classcode = fixedText("A", compoundfield::classcodeWidth);
    r.mw = 50.0f + static_cast<float>(n % 400);
    r.density = 0.9f;
    r.vp25 = 10.0f + static_cast<float>(n % 50);
    r.hl = static_cast<float>((n % 97 + 1) * 1e-4);
    r.bp = 90.0f;
    r.antoinea = 6.9f;
    r.antoineb = 1200.0f;
    r.antoinec = 220.0f;
    r.solubility = 500.0f;
    r.k100 = static_cast<float>(n % 40) * 0.5f;
    r.cas = fixedText(packCas(std::to_string(50 + n % 1500) + "-00-" + std::to_string(n % 10)).value_or(""),
                      compoundfield::casWidth);
    if (n % 10 == 0) r.code1 = fixedText("16:00000000000", compoundfield::code1Width);
    return r;
}

struct Fixture {
    explicit Fixture(int records) {
        std::map<int, compoundrec> m;
        for (int n = 1; n <= records; ++n) m[n] = generated(n);
        tarven::testing::writeDatabase(folder.folder() + "master.ch7", records, m);
        tarven::testing::writeDatabase(folder.folder() + "masterLKS.ch7", records);
        std::string error;
        unifac::loadunifac(TARVEN_BUILD_DATA_DIR, session.databases.unifac, error);
        session.databases.classcodes = {0, 'A', 'B', 'C', 'D', 'E', 'H', 'K', 'N', 'P', 'C'};
        session.databases.datafolder = folder.folder();
        session.databases.compounds.openFiles(folder.folder());
    }
    tarven::testing::TempFolder folder;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
};

void BM_AllCompoundFmFrFe(benchmark::State& state) {
    Fixture f(5000);
    for (auto _ : state) {
        compoundtools::cmdallcfmfr(f.session);
        benchmark::DoNotOptimize(f.session.report.reportcount);
    }
}
BENCHMARK(BM_AllCompoundFmFrFe)->Unit(benchmark::kMillisecond);

void BM_DuplicateCasScan(benchmark::State& state) {
    Fixture f(2090);
    for (auto _ : state) {
        compoundtools::cmdscan(f.session);
        benchmark::DoNotOptimize(f.session.report.reportcount);
    }
}
BENCHMARK(BM_DuplicateCasScan)->Unit(benchmark::kMillisecond);

void BM_TreatmentReport(benchmark::State& state) {
    Fixture f(200);
    Session& s = f.session;
    s.databases.params.open(TARVEN_BUILD_DATA_DIR);
    s.loadunittypes();
    tarven::testing::surfacenetwork(s.project);
    for (auto _ : state) {
        compoundtools::cmdtreatment(s);
        benchmark::DoNotOptimize(s.report.reportcount);
    }
}
BENCHMARK(BM_TreatmentReport)->Unit(benchmark::kMillisecond);

// The SMILES check of 5000 records against the shipped data set, every
// record with a CAS number the data set may hold.
void BM_SmilesCheck(benchmark::State& state) {
    Fixture f(5000);
    Session& s = f.session;
    std::string error;
    s.databases.smiles.open(std::string(TARVEN_BUILD_DATA_DIR) + "smilecas.db", error);
    readsmilesfrags(std::string(TARVEN_BUILD_DATA_DIR) + kSmilesFragFileName, s.databases.smilesfrags, error);
    for (auto _ : state) {
        compoundtools::cmdcompoundstructures(s);
        benchmark::DoNotOptimize(s.report.reportcount);
    }
}
BENCHMARK(BM_SmilesCheck)->Unit(benchmark::kMillisecond);

void BM_FlameScan(benchmark::State& state) {
    Fixture f(20);
    Session& s = f.session;
    std::vector<compoundrec> compounds;
    for (int n = 1; n <= 20; ++n) {
        compoundrec c = s.databases.compounds.master(n);
        c.code1 = fixedText(n % 2 ? "16:00000000000" : "25:1<000000000", compoundfield::code1Width);
        compounds.push_back(c);
    }
    compoundrec work;
    unifac::UnifacMixture mix(s.databases.unifac);
    PropWorkList wl;
    Report scratch;
    EstimationContext ctx{work, mix, s.databases, wl, scratch, f.headless.messages};
    for (auto _ : state) {
        int sum = 0;
        for (int w = 1; w <= 10; ++w) {
            std::vector<double> conc(20, 0.0);
            for (int i = 0; i < 20; ++i) conc[static_cast<std::size_t>(i)] = 10.0 * w + i;
            sum += compoundtools::flametemperature(ctx, compounds, conc, 0.0, compoundtools::henryat);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FlameScan)->Unit(benchmark::kMillisecond);

} // namespace
