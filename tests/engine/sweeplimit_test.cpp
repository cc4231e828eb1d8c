// The sweeps of the collection lines within a system pass: a line whose
// loads settle, or only repeat the rounding of a sweep two or four back,
// ends its sweeps; one whose loads still change after the most sweeps a
// pass makes stops the compound once, naming the unit whose loads change,
// and leaves no figures.
#include "enginefixture.h"
#include "enginemessages.h"

#include "engine/driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tarven::testing {
namespace {
namespace sweeplimit {

// Waste 1 (2 L/s of 10 mg/L) into the line of open surface elements 1, 2
// and 3 and on to the exit 4. Element 2's balance sets the air load of its
// line from the number of the sweep in the pass (`airload`); the others' change nothing.
std::unique_ptr<EngineWorld> line(std::function<double(int)> airload) {
    auto w = makeWorld();
    w->unit(1, 7, 2).waste = 1;
    w->unit(2, 7, 3).name = fixedText("middle element", 18);
    w->unit(3, 7, 4);
    w->unit(4, 46, 4);
    w->project.wastes[1].flow = 2;
    w->project.wastes[1].conc[1] = 10;
    w->project.wastecount = 1;
    struct Count {
        int pass = 0, sweep = 0;
    };
    auto count = std::make_shared<Count>();
    w->road.steps.collectunitbalance = [count, airload](Engine& e, std::int16_t& unit) {
        if (unit != 2) return;
        if (e.calc.passesmade != count->pass) *count = {e.calc.passesmade, 0};
        e.calc.unitresults[2].vline = static_cast<float>(airload(++count->sweep));
    };
    return w;
}

TEST(LineSweeps, ALineThatStillChangesAfterTheMostSweepsStopsNamingItsUnit) {
    struct Case {
        const char* what;
        std::function<double(int)> airload;
        bool stops;
    };
    const Case cases[] = {
        // Grows by a thousandth of a gram a sweep: never the same.
        {"grows", [](int k) { return 1e-3 * k; }, true},
        // What the sweeps with the water and against it hand each other.
        {"swings between two", [](int k) { return k % 2 ? 1e-3 : 2e-3; }, false},
        // The rounding come round in two such pairs.
        {"swings round four", [](int k) { return 1e-3 * (1 + k % 4); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto w = line(k.airload);
        Engine e = w->engine();
        totalcalculate(e);
        if (!k.stops) {
            EXPECT_TRUE(w->headless.messages.shown.empty()) << w->headless.messages.shown.front().text;
            EXPECT_EQ(w->calc.faultunit, 0) << w->calc.stopnote;
            EXPECT_LT(w->calc.mostlinesweeps, 20);
            continue;
        }
        // A stop, not a note: the compound's figures are cleared.
        expectonemessage(*w, "The calculation of benzene stopped at unit 2 (middle element): the loads of its "
                             "collection lines did not settle in 2000 sweeps: they still change by 0.001 g/s of its ");
        EXPECT_EQ(w->calc.faultunit, 2);
        EXPECT_EQ(w->calc.mostlinesweeps, 2000);
        EXPECT_TRUE(w->calc.resultsstopped());
        EXPECT_EQ(w->results(2).vline, 0.0f);
        EXPECT_EQ(w->results(4).cout, 0.0f);
    }
}

} // namespace sweeplimit
} // namespace
} // namespace tarven::testing
