// A routing of the bulk loads is not run again over the same inputs: the
// system passes then give exactly what routing every time gives, and a
// routing runs again when anything it reads or leaves changed, or when it
// gave a message and the run's messages were cleared since.
#include "enginefixture.h"

#include "engine/driver.h"
#include "engine/loads.h"
#include "engine/resultstore.h"
#include "engine/water.h"
#include "engine/wastecodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Four lines of nine units to the exit 40. Each line has a waste with oil,
// solids, dissolved solids and a NOC code at its head, an aerated basin
// (type 24, which grows biomass) that grows biomass and removes dissolved
// solids in proportion to its inlet load of the compound, a water diversion
// from its middle to the head of the next line, and a solids diversion from
// its fourth unit to the exit. The last line's third unit diverts its
// outflow into waste 5 (it ends at no unit), which enters the line's fourth
// unit. Three system passes, twenty routing passes.
std::unique_ptr<EngineWorld> network() {
    auto w = makeWorld();
    w->project.generalSettings().systemPasses() = 3;
    w->project.generalSettings().routingPasses() = 20;
    w->unit(40, 46, 40);
    for (int l = 0; l < 4; ++l) {
        const int head = 1 + l * 9;
        for (int k = 0; k < 7; ++k) w->unit(head + k, k == 2 ? 24 : 21, k == 6 ? 40 : head + k + 1);
        unitrec& d = w->unit(head + 7, 47, l < 3 ? head + 9 : 1);
        d.startunit = static_cast<std::int16_t>(head + 4);
        d.rsv4 = 0.2f;
        unitrec& s = w->unit(head + 8, 49, 40);
        s.startunit = static_cast<std::int16_t>(head + 3);
        s.rsv5 = 0.3f;
        wasterec& waste = w->project.wastes[at(l + 1)];
        waste.flow = 2.0f + static_cast<float>(l);
        waste.oil = 40;
        waste.solids = 300;
        waste.dissolved = 500;
        waste.code = "NOC 20";
        waste.conc[1] = 50;
        w->project.units[at(head)].waste = static_cast<std::int16_t>(l + 1);
    }
    w->project.units[at(30)].divert = 6; // writes waste 5
    w->project.units[at(30)].endunit = 0;
    w->project.units[at(31)].waste2 = 5;
    w->project.wastes[5].code = divertCode;
    w->road.models.fill(ModelStep::opensurfacemodel, [](Engine& e, std::int16_t& unit) {
        double fe = 0.05;
        storeunitresults(e.project, e.calc, unit, fe, 0.02, 0, 1, 1, 0, 0);
    });
    w->road.models.fill(ModelStep::aeratedbasinmodel, [](Engine& e, std::int16_t& unit) {
        resultrec& r = e.calc.unitresults[at(unit)];
        r.bios = 0.5f + 10 * r.cin;
        r.fdissol = static_cast<float>(std::min(0.9, 5 * r.cin));
        double fe = 0.1;
        storeunitresults(e.project, e.calc, unit, fe, 0.3, 0, 1, 1, 0, 0);
    });
    return w;
}

// Every routing run in full: each forgets what it ran last before it runs.
void routeeverytime(EngineWorld& w) {
    Steps& s = w.road.steps;
    s.oilflows = [](Engine& e) {
        e.calc.loadsmemo = {};
        oilflows(e);
    };
    s.solidsflows = [](Engine& e) {
        e.calc.loadsmemo = {};
        solidsflows(e);
    };
    s.dissolvedflows = [](Engine& e) {
        e.calc.loadsmemo = {};
        dissolvedflows(e);
    };
    s.nocflows = [](Engine& e) {
        e.calc.loadsmemo = {};
        nocflows(e);
    };
    s.socflows = [](Engine& e) {
        e.calc.loadsmemo = {};
        socflows(e);
    };
}

template <class T>
bool samebytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(LoadsMemo, TheSystemPassesGiveExactlyWhatRoutingEveryTimeGives) {
    auto once = network();
    auto every = network();
    routeeverytime(*every);
    for (EngineWorld* w : {once.get(), every.get()}) {
        Engine e = w->engine();
        totalcalculate(e);
    }
    // The network did move loads: biomass, removed dissolved solids, a
    // diverted outflow and diversions' stores.
    EXPECT_GT(once->project.units[40].sludge, 0);
    EXPECT_GT(once->project.wastes[5].flow, 0);
    EXPECT_GT(once->results(30).cout, 0);
    for (int u = 1; u <= 40; ++u) {
        const unitrec& a = once->project.units[at(u)];
        const unitrec& b = every->project.units[at(u)];
        for (auto f : {&unitrec::wflow, &unitrec::oil, &unitrec::solids, &unitrec::sludge, &unitrec::dissol,
                       &unitrec::rsv3, &unitrec::dp})
            EXPECT_TRUE(samebytes(a.*f, b.*f)) << "unit " << u;
        EXPECT_TRUE(once->results(u) == every->results(u)) << "unit " << u;
    }
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(once->project.wastes[at(k)] == every->project.wastes[at(k)]) << k;
}

struct Routed {
    std::unique_ptr<EngineWorld> w = network();
    Routed() {
        Engine e = w->engine();
        waterflows(e);
        solidsflows(e);
        dissolvedflows(e);
    }
    void again() {
        Engine e = w->engine();
        solidsflows(e);
        dissolvedflows(e);
    }
    unitrec& u(int n) { return w->project.units[at(n)]; }
};

TEST(LoadsMemo, ARoutingRunsAgainWhenWhatItReadOrLeftChanged) {
    Routed r;
    const float solids = r.u(40).solids;
    const float dissol = r.u(40).dissol;
    r.again();
    EXPECT_EQ(r.u(40).solids, solids);
    // A load it left was overwritten: it is put back.
    r.u(5).solids = 1e6f;
    r.u(40).dissol = 0;
    r.again();
    EXPECT_EQ(r.u(40).solids, solids);
    EXPECT_EQ(r.u(40).dissol, dissol);
    // What it reads: biomass grown, dissolved solids removed, a waste's load.
    r.w->results(3).bios = 2;
    r.w->results(3).fdissol = 0.5f;
    r.again();
    EXPECT_GT(r.u(40).sludge, 1.9f);
    EXPECT_LT(r.u(40).dissol, dissol);
    r.w->project.wastes[1].solids = 0;
    r.again();
    EXPECT_LT(r.u(40).solids, solids);
}

TEST(LoadsMemo, AMessageOfTheRoutingIsGivenAgainInANewRun) {
    // The two solids diversions at unit 4 would take more than all of it.
    Routed r;
    unitrec& d = r.w->unit(41, 49, 40);
    d.startunit = 4;
    d.rsv5 = 0.8f;
    Engine e = r.w->engine();
    waterflows(e);
    auto scaled = [&] {
        long n = 0;
        for (const auto& box : r.w->headless.messages.shown)
            if (box.text.find("would take more") != std::string::npos) ++n;
        return n;
    };
    r.w->calc.reported.clear();
    r.again();
    EXPECT_EQ(scaled(), 1);
    r.again(); // once in a run
    EXPECT_EQ(scaled(), 1);
    r.w->calc.reported.clear(); // a new run
    r.again();
    EXPECT_EQ(scaled(), 2);
}

} // namespace
} // namespace tarven::testing
