// The cost of the calculation road itself: the system passes over a chain of
// 400 units with trivial models and no routing steps, so what is timed is
// the dispatch, the parameter loading, the result store and the pass loop.
#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/calcwindow.h"
#include "engine/resultstore.h"
#include "engine/road.h"
#include "engine/system.h"
#include "estimation/databases.h"
#include "platform/headless.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tarven;

// A main window that shows nothing.
struct NoWindow : CalcWindow {
    std::string updatecaption() const override { return updatebutton::idle; }
    void setupdatecaption(const std::string&) override {}
    void setupdatetooltip(const std::string&) override {}
    void setprogresstext(const std::string&) override {}
    void showprogressdisplay() override {}
    void setprogresswidth(double) override {}
    void hideprogressdisplay() override {}
    void setcompoundcaption(const std::string&) override {}
    void clearsheet() override {}
    void displayupdate() override {}
    void showwaste(int) override {}
};

struct World {
    platform::HeadlessPlatform headless;
    Project project;
    Databases databases;
    Report report;
    Calc calc{databases.unifac};
    NoWindow window;
    Road road;

    World(int units, int passes) {
        project.generalSettings().systemPasses() = static_cast<std::int16_t>(passes);
        for (int u = 1; u <= units; ++u) {
            unitrec& r = project.units[static_cast<std::size_t>(u)];
            r.type = u == units ? 46 : 21;
            r.endunit = static_cast<std::int16_t>(u == units ? u : u + 1);
            r.wflow = 2;
        }
        project.unitcount = static_cast<std::int16_t>(units);
        // A trivial open-surface model: a tenth of the inlet emitted.
        road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
            const int u = unit;
            e.calc.unitresults[static_cast<std::size_t>(u)].cin = 1;
            double fe = 0.1;
            storeunitresults(e.project, e.calc, u, fe, 0, 0, 10, 2, 0, 0);
        });
    }
    Engine engine() { return Engine{project, calc, databases, report, headless.platform(), window, road, {}, {}}; }
};

void BM_CalcSystem(benchmark::State& state) {
    auto w = std::make_unique<World>(400, 10);
    Engine e = w->engine();
    for (auto _ : state) {
        calcsystem(e, 1);
        benchmark::DoNotOptimize(w->calc.unitresults[400].exitload);
    }
    state.SetItemsProcessed(state.iterations() * 400 * 10); // unit calculations
}
BENCHMARK(BM_CalcSystem)->Unit(benchmark::kMillisecond);

} // namespace
