// The random walk of the dispersion calculation: derived values, single
// steps driven by chosen random numbers, the recycle slots, and whole
// simulations with the headless platform's fixed seed.
#include "analysis/dispersion.h"
#include "analysis/dispersionwalk.h"
#include "dispersionfixture.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

using namespace tarven;
using namespace tarven::analysis;
using tarven::testing::defaults;
using tarven::testing::trench;

namespace {

// Random numbers given in advance.
struct Script {
    std::deque<float> values;
    float operator()() {
        EXPECT_FALSE(values.empty()) << "more random numbers drawn than scripted";
        if (values.empty()) return 0.5f;
        const float v = values.front();
        values.pop_front();
        return v;
    }
};

std::optional<DispersionRun> run(const DispersionInput& in, platform::HeadlessPlatform& hp,
                                 const DispersionHooks& hooks = {}) {
    auto p = hp.platform();
    return simulate(in, p, hooks);
}

} // namespace

TEST(DispersionInput, BoxesAreReadWholeAndTogglesByTheirCaptions) {
    DispersionBoxes b;
    b.text = {" 50", "25", "9", "1 00", ".068", "", "4", "5", "11", ".2", "0", "0.4", "1"};
    b.shape = "trench model";
    b.exit = "wide exit";
    b.inlet = "Center inlet";
    b.curvemode = "Mixing Time 5hr";
    const auto in = readinput(b);
    EXPECT_EQ(in.width, 50);
    EXPECT_EQ(in.depth, 25);
    EXPECT_EQ(in.runs, 100); // blanks inside the number are ignored
    EXPECT_EQ(in.diffusivity, 0.068);
    EXPECT_EQ(in.length, 0);
    EXPECT_EQ(in.kmax, 0);
    EXPECT_EQ(in.recycled, 0.4);
    EXPECT_EQ(in.shape, ReactorShape::Trench);
    EXPECT_EQ(in.exit, ExitKind::Wide);
    EXPECT_EQ(in.inlet, InletKind::Centre);
    EXPECT_EQ(in.curvemode, CurveMode::Mixing5hr);
    EXPECT_EQ(in.refused, "");

    // The captions the toggles cycle through.
    EXPECT_EQ(shapeFromCaption("aerated tank model"), ReactorShape::AeratedTank);
    EXPECT_EQ(exitFromCaption("narrow exit"), ExitKind::Narrow);
    EXPECT_EQ(inletFromCaption("Edge inlet"), InletKind::Edge);
    EXPECT_EQ(inletFromCaption("Distributed inlet"), InletKind::Distributed);
    EXPECT_EQ(curveModeFromCaption("Full Curve"), CurveMode::Full);
    EXPECT_EQ(curveModeFromCaption("Mixing Time"), CurveMode::Mixing);
    EXPECT_EQ(curveModeFromCaption("anything else"), CurveMode::Mixing);
}

TEST(DispersionGeometry, DerivedValuesOfBothShapes) {
    // Tank: r = 25, L = 2r = 50, V = 3.141592 x 625 x 25 = 49087.375,
    // Q = V / 32400, u_adv = Q / 25 / 25 / 2, u_nom = 50 / 32400,
    // dt = 32400 / 3000 = 10.8, s = sqrt(2 x 0.068 x 10.8) = 1.2119406,
    // p_exit = dt Q / (0.0099 V) = 10.8 / 32400 / 0.0099 = 0.0336700,
    // exit zone from 25 - 1.25 = 23.75, cells 25 / 15 wide.
    const auto g = geometry(defaults());
    EXPECT_DOUBLE_EQ(g.L, 50);
    EXPECT_DOUBLE_EQ(g.V, 49087.375);
    EXPECT_DOUBLE_EQ(g.Q, 49087.375 / 32400);
    EXPECT_DOUBLE_EQ(g.uadv, 49087.375 / 32400 / 1250);
    EXPECT_DOUBLE_EQ(g.unom, 50.0 / 32400);
    EXPECT_DOUBLE_EQ(g.xexit, 25);
    EXPECT_DOUBLE_EQ(g.xin, -25);
    EXPECT_DOUBLE_EQ(g.dt, 10.8);
    EXPECT_NEAR(g.s, 1.2119406, 1e-7);
    EXPECT_NEAR(g.pexit, 0.0336700, 1e-7);
    EXPECT_DOUBLE_EQ(g.xzone, 23.75);
    EXPECT_DOUBLE_EQ(g.cell, 25.0 / 15);

    // Trench: V = 5 x 20 x 2 x 100 = 20000, u_adv = u_nom = 100 / 36000.
    const auto t = geometry(trench());
    EXPECT_DOUBLE_EQ(t.L, 100);
    EXPECT_DOUBLE_EQ(t.V, 20000);
    EXPECT_DOUBLE_EQ(t.uadv, 100.0 / 36000);
    EXPECT_DOUBLE_EQ(t.unom, 100.0 / 36000);
    EXPECT_DOUBLE_EQ(t.xexit, 100);
    EXPECT_DOUBLE_EQ(t.xin, 0);
    EXPECT_DOUBLE_EQ(t.xzone, 97.5);

    // Curve mode 1 steps 10 s; mode 2 keeps the normal step.
    auto m = defaults();
    m.curvemode = CurveMode::Mixing;
    EXPECT_DOUBLE_EQ(geometry(m).dt, 10);
    m.curvemode = CurveMode::Mixing5hr;
    EXPECT_DOUBLE_EQ(geometry(m).dt, 10.8);
}

TEST(DispersionGeometry, ALargeDiffusivityShortensTheStep) {
    // Width 10: L = 10, so s may be at most 0.5 m. With D = 1 the normal
    // step gives s = sqrt(2 x 1 x 10.8) = 4.65, so dt = 0.000312 x 100 / 1
    // = 0.0312 s and s = sqrt(0.0624) = 0.2498, about 0.025 L.
    auto in = defaults();
    in.width = 10;
    in.diffusivity = 1;
    const auto g = geometry(in);
    EXPECT_DOUBLE_EQ(g.dt, 0.0312);
    EXPECT_NEAR(g.s, 0.2497999, 1e-6);
    EXPECT_NEAR(g.s / g.L, 0.025, 0.0005);
    // In curve mode 1 the shortened step wins over 10 s as well.
    in.curvemode = CurveMode::Mixing;
    EXPECT_DOUBLE_EQ(geometry(in).dt, 0.0312);
    // Just under the limit the step stays.
    in = defaults();
    in.diffusivity = 0.05 * 0.05 * 50 * 50 / (2 * 10.8) * 0.999;
    EXPECT_DOUBLE_EQ(geometry(in).dt, 10.8);
}

TEST(DispersionWalk, StartPositions) {
    auto in = defaults();
    const auto g = geometry(in);
    auto p = startparticle(in, g);
    EXPECT_EQ(p.x, -25);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 25);
    EXPECT_EQ(p.C, 11);
    EXPECT_DOUBLE_EQ(p.X, 0.8);
    in.inlet = InletKind::Centre;
    p = startparticle(in, g);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.z, 12.5);
    // The distributed inlet starts at the inlet wall like the edge inlet.
    in.inlet = InletKind::Distributed;
    EXPECT_EQ(startparticle(in, g).x, -25);
    auto t = trench();
    t.inlet = InletKind::Centre;
    EXPECT_EQ(startparticle(t, geometry(t)).x, 50);
}

TEST(DispersionWalk, AWideExitLetsAParticleLeaveAsItCrossesTheExitWall) {
    // Trench: s = sqrt(2 x 0.068 x 12) = 1.27750, cells 20 / 15 wide,
    // layers 0.5 m. From x = 99.5 a shift forward crosses the exit wall.
    auto in = trench();
    in.exit = ExitKind::Wide;
    const auto g = geometry(in);
    CellGrids grids;
    Particle p{99.5, 0, 2.6, 0, 11, 0};
    Script draw{{0.9f, 0.1f, 0.1f}}; // +x, -y, -z; no other draw
    walkstep(p, in, g, grids, draw);
    EXPECT_TRUE(p.left());
    EXPECT_TRUE(draw.values.empty());
    EXPECT_DOUBLE_EQ(p.t, 12);
    // The visit counts in along-flow cell 30, cross-flow cell
    // Int(-1.2775 / 1.3333) + 16 = 15, layer Int(1.3225 / 0.5) = 2.
    EXPECT_EQ(grids.visits[CellGrids::at(30, 15, 2)], 1);
    EXPECT_EQ(std::count(grids.visits.begin(), grids.visits.end(), 1), 1);
}

TEST(DispersionWalk, ANarrowExitSetsTheParticleBackAndLetsItLeaveByChance) {
    auto in = trench();
    in.exit = ExitKind::Narrow;
    const auto g = geometry(in);
    CellGrids grids;
    Particle p{99.5, 0, 2.6, 0, 11, 0};
    // +x crosses the wall: x = 99.5 + s - 2s; the half-width there is
    // r sqrt(1 - 0.97^2) = 4.8621 (v capped at 0.97), so the advection is
    // 12 x (100 / 36000) x 20 / 4.8621 = 0.13712 and the particle stands in
    // the exit zone (beyond 97.5); u = 0.99 is not below p_exit = 0.03367.
    Script draw{{0.9f, 0.1f, 0.1f, 0.99f}};
    walkstep(p, in, g, grids, draw);
    EXPECT_FALSE(p.left());
    const double h = 20 * std::sqrt(1 - 0.97 * 0.97);
    EXPECT_NEAR(p.x, 99.5 - g.s + 12 * (100.0 / 36000) * 20 / h, 1e-12);
    EXPECT_NEAR(p.y, -g.s, 1e-12);
    EXPECT_TRUE(draw.values.empty());
    // Inside the zone a draw below p_exit lets it leave.
    draw.values = {0.6f, 0.4f, 0.6f, 0.01f};
    walkstep(p, in, g, grids, draw);
    EXPECT_TRUE(p.left());
    EXPECT_DOUBLE_EQ(p.t, 24);
}

TEST(DispersionWalk, WallsBottomAndSurfaceTurnTheParticleBack) {
    auto in = defaults();
    in.kmax = 0;
    const auto g = geometry(in); // s = 1.2119406, r = 25, d = 25
    CellGrids grids;
    // Above the surface: z = d - s u; the side wall at |x| = 0 is r.
    Particle p{0, 24.5, 24.5, 0, 11, 0.8};
    Script draw{{0.9f, 0.9f, 0.9f, 0.5f, 0.25f, 0.9f}};
    walkstep(p, in, g, grids, draw);
    EXPECT_NEAR(p.z, 25 - g.s * 0.5, 1e-12);
    EXPECT_NEAR(p.y, 25 * std::sqrt(1 - std::pow(g.s / 25, 2)) - g.s * 0.25, 1e-12);
    EXPECT_TRUE(draw.values.size() == 1); // the narrow exit draws only inside the zone
    // Below the bottom and behind the inlet wall.
    p = Particle{-25, 0, 0.5, 0, 11, 0.8};
    draw.values = {0.1f, 0.9f, 0.1f, 0.75f};
    walkstep(p, in, g, grids, draw);
    EXPECT_NEAR(p.z, g.s * 0.75, 1e-12);
    // At the inlet wall the tank is 25 sqrt(1 - 0.95^2) wide, which speeds
    // the flow up by r / h.
    EXPECT_NEAR(p.x, -25 + g.dt * g.uadv / std::sqrt(1 - 0.95 * 0.95), 1e-12);
}

TEST(DispersionWalk, MonodBiodegradationAndCellMeans) {
    auto in = defaults(); // Kmax 40, K1 5, dt 10.8
    const auto g = geometry(in);
    CellGrids grids;
    // G = (40 x 0.8 x 11 x 10.8 / 3600) / (11 + 40 / 5) = 1.056 / 19 = 0.0555789.
    Particle p{0, 0, 12.6, 0, 11, 0.8};
    cellstatistics(p, in, g, grids);
    const double G = 1.056 / 19;
    EXPECT_NEAR(p.C, 11 - G, 1e-12);
    EXPECT_NEAR(p.X, 0.8 + G / 2000, 1e-12);
    const int at = CellGrids::at(16, 16, 5); // x = 0, y = 0 in the tank; layer 12.6 / 2.5
    EXPECT_EQ(grids.visits[at], 1);
    EXPECT_NEAR(grids.conc[at], 11 - G, 1e-12);
    // A second visit with C = 5.5 and no biomass of its own (no
    // degradation) averages into the cell and takes the cell's biomass.
    Particle q{0.5, 0.5, 12.6, 0, 5.5, 0};
    cellstatistics(q, in, g, grids);
    EXPECT_EQ(grids.visits[at], 2);
    EXPECT_NEAR(grids.conc[at], (11 - G + 5.5) / 2, 1e-12);
    EXPECT_NEAR(q.X, (0.8 + G / 2000) / 2, 1e-12);
    EXPECT_EQ(q.C, 5.5);
}

TEST(DispersionWalk, PositionsOutsideTheGridFallIntoItsEdgeCells) {
    auto in = trench();
    const auto g = geometry(in); // cells 4/3 m, layers 0.5 m
    CellGrids grids;
    Particle p{1000.2, -40, 7, 0, 11, 0};
    cellstatistics(p, in, g, grids);
    EXPECT_EQ(grids.visits[CellGrids::at(30, 0, 10)], 1);
    p = Particle{0, 40, -1, 0, 11, 0};
    cellstatistics(p, in, g, grids);
    EXPECT_EQ(grids.visits[CellGrids::at(0, 30, 0)], 1);
}

TEST(DispersionRecycle, PendingSlotsAddSamplesUntilAParticleIsNotRecycled) {
    std::vector<float> samples;
    SampleList list{samples};
    RecycleSlots r;
    // Particle of 100 min, recycled with 60 min in the clarifier: it waits.
    r.endofrun(true, 100, 160, list);
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(r.slot[0], 160);
    // Next, 50 min, recycled: slot 1 yields 160 + 50 and grows by 110; the
    // new time takes slot 2.
    r.endofrun(true, 50, 110, list);
    EXPECT_EQ(samples, (std::vector<float>{210}));
    EXPECT_EQ(r.slot[0], 270);
    EXPECT_EQ(r.slot[1], 110);
    // Next, 20 min, not recycled: both slots yield and empty.
    r.endofrun(false, 20, 80, list);
    EXPECT_EQ(samples, (std::vector<float>{210, 290, 130}));
    EXPECT_EQ(r.slot[0], 0);
    EXPECT_EQ(r.slot[1], 0);
    r.endofrun(false, 20, 80, list);
    EXPECT_EQ(samples.size(), 3u);
}

TEST(DispersionRecycle, WithAllThirtySlotsPendingAFurtherTimeIsDropped) {
    std::vector<float> samples;
    SampleList list{samples};
    RecycleSlots r;
    for (int i = 0; i < 30; ++i) r.endofrun(true, 1, 1, list);
    // Each of the 30 recycled particles let every earlier slot add a sample.
    EXPECT_EQ(samples.size(), 29u * 30 / 2);
    EXPECT_TRUE(std::all_of(r.slot.begin(), r.slot.end(), [](double v) { return v > 0; }));
    const auto before = r.slot;
    samples.clear();
    r.endofrun(true, 1, 1, list);
    EXPECT_EQ(samples.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(r.slot[i], before[i] + 1); // grown, none taken over
}

TEST(DispersionRecycle, TheSampleListKeepsAtMost4000Times) {
    std::vector<float> samples;
    SampleList list{samples};
    for (int i = 1; i <= 4005; ++i) list.record(i);
    ASSERT_EQ(samples.size(), 4000u);
    EXPECT_EQ(samples.back(), 4000);
}

TEST(DispersionSimulation, InputsThatCannotBeCalculatedAreRefusedNamingTheBox) {
    struct Case {
        const char* what;
        void (*change)(DispersionInput&);
        const char* message;
    };
    const Case cases[] = {
        {"zero width", [](DispersionInput& i) { i.width = 0; }, "The width (m) must be a number above 0; it is 0."},
        {"negative depth", [](DispersionInput& i) { i.depth = -1; },
         "The depth (m) must be a number above 0; it is -1."},
        {"empty time", [](DispersionInput& i) { i.restime = 0; },
         "The mean residence time (hr) must be a number above 0; it is 0."},
        {"zero diffusivity", [](DispersionInput& i) { i.diffusivity = 0; },
         "The diffusivity m2/s must be a number above 0; it is 0."},
        {"infinite width", [](DispersionInput& i) { i.width = HUGE_VAL; },
         "The width (m) must be a number above 0; it is no finite number."},
        {"no runs", [](DispersionInput& i) { i.runs = 0; }, "The number of runs must be 1 or more; it is 0."},
        {"half a run", [](DispersionInput& i) { i.runs = 0.5; }, "The number of runs must be 1 or more; it is .5."},
        {"trench without length",
         [](DispersionInput& i) {
             i.shape = ReactorShape::Trench;
             i.length = 0;
         },
         "The length (m) must be a number above 0; it is 0."},
        {"zero biorate", [](DispersionInput& i) { i.biorate = 0; },
         "The biorate l/g-s must not be 0 when Kmax and the biomass are above 0."},
        // The fractions lie from 0 to 1: a speciated fraction of 2 gave an
        // active biomass twice the biomass, a recycled one of 1.5 was taken.
        {"fraction speciated above 1", [](DispersionInput& i) { i.speciated = 2; },
         "The fraction speciated must be a fraction from 0 to 1; it is 2."},
        {"fraction speciated below 0", [](DispersionInput& i) { i.speciated = -0.2; },
         "The fraction speciated must be a fraction from 0 to 1; it is -.2."},
        {"fraction recycled above 1", [](DispersionInput& i) { i.recycled = 1.5; },
         "The fraction recycled must be a fraction from 0 to 1; it is 1.5."},
        {"fraction recycled below 0", [](DispersionInput& i) { i.recycled = -0.1; },
         "The fraction recycled must be a fraction from 0 to 1; it is -.1."},
        {"negative biomass", [](DispersionInput& i) { i.biomass = -4; },
         "The biomass g/l must be a number of 0 or more; it is -4."},
        {"negative biorate", [](DispersionInput& i) { i.biorate = -5; },
         "The biorate l/g-s must be a number of 0 or more; it is -5."},
        {"negative inlet concentration", [](DispersionInput& i) { i.inletconc = -11; },
         "The inlet conc. ppmw must be a number of 0 or more; it is -11."},
        {"negative Kmax", [](DispersionInput& i) { i.kmax = -40; },
         "The Kmax mg/g-hr must be a number of 0 or more; it is -40."},
        {"negative clarifier time", [](DispersionInput& i) { i.clarifier = -1; },
         "The clarifier time (hr) must be a number of 0 or more; it is -1."},
        {"infinite clarifier time", [](DispersionInput& i) { i.clarifier = HUGE_VAL; },
         "The clarifier time (hr) must be a number of 0 or more; it is no finite number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::HeadlessPlatform hp;
        auto in = defaults();
        c.change(in);
        EXPECT_FALSE(run(in, hp));
        ASSERT_EQ(hp.messages.shown.size(), 1u);
        EXPECT_EQ(hp.messages.shown[0].text, c.message);
        EXPECT_EQ(hp.events.turns, 0);
    }
    // The tank ignores the length box; a zero biorate without biodegradation
    // (Kmax 0, or no active biomass) divides by nothing.
    // The fractions' ends, 0 and 1, are fractions; a fraction recycled of 1
    // is taken as 0.95.
    for (auto change : {+[](DispersionInput& i) { i.length = 0; },
                        +[](DispersionInput& i) { i.biorate = 0; i.kmax = 0; },
                        +[](DispersionInput& i) { i.biorate = 0; i.speciated = 0; },
                        +[](DispersionInput& i) { i.speciated = 1; i.recycled = 1; },
                        +[](DispersionInput& i) { i.recycled = 0; i.biomass = 0; i.inletconc = 0; i.clarifier = 0; }}) {
        auto in = defaults();
        in.runs = 1;
        in.restime = 0.01;
        change(in);
        EXPECT_EQ(inputproblem(in), std::nullopt);
    }
}

TEST(DispersionSimulation, RunsAreCappedAt4000AndRecyclingAt095) {
    // A fast reactor: trench, 0.01 hours, curve mode 0 so that particles are
    // recycled and more than 4000 times would be recorded.
    platform::HeadlessPlatform hp;
    auto in = trench();
    in.restime = 0.01;
    in.diffusivity = 0.001;
    in.exit = ExitKind::Wide;
    in.runs = 5000;
    in.recycled = 0.99;
    in.clarifier = 0.01;
    int calls = 0;
    const auto a = run(in, hp, {[&](int, double, double) { ++calls; }, {}});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->N, 4000);
    EXPECT_EQ(calls, 4000);
    EXPECT_EQ(hp.events.turns, 4000);
    EXPECT_EQ(a->input.recycled, 0.95);
    EXPECT_EQ(a->samples.size(), 4000u); // recording stops at the list's end
    // 0.99 acts exactly as 0.95: the same seed gives the same times.
    in.recycled = 0.95;
    const auto b = run(in, hp);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_EQ(a->meantime, b->meantime);
}

TEST(DispersionSimulation, OnlyTheFullCurveRecycles) {
    platform::HeadlessPlatform hp;
    auto in = trench();
    in.restime = 0.01;
    in.diffusivity = 0.001;
    in.runs = 60;
    in.recycled = 0.95;
    in.clarifier = 0.01;
    const auto full = run(in, hp);
    EXPECT_GT(full->samples.size(), 60u);
    for (auto mode : {CurveMode::Mixing, CurveMode::Mixing5hr}) {
        in.curvemode = mode;
        EXPECT_EQ(run(in, hp)->samples.size(), 60u);
    }
    // Without recycling each particle records just its own time.
    in.curvemode = CurveMode::Full;
    in.recycled = 0;
    EXPECT_EQ(run(in, hp)->samples.size(), 60u);
}

TEST(DispersionSimulation, MixingModesEndEveryWalkAtTheirTimeLimit) {
    // A tank of 100 hours: no particle leaves within 3 or 5 hours.
    platform::HeadlessPlatform hp;
    auto in = defaults();
    in.restime = 100;
    in.runs = 10;
    in.diffusivity = 0.001;
    in.curvemode = CurveMode::Mixing; // 10 s steps: the walk ends at 10810 s
    auto r = run(in, hp);
    ASSERT_TRUE(r);
    for (float v : r->samples) EXPECT_FLOAT_EQ(v, 10810.0f / 60);
    EXPECT_DOUBLE_EQ(r->meantime, 10810);
    in.curvemode = CurveMode::Mixing5hr; // 120 s steps: 151 of them, 18120 s
    r = run(in, hp);
    for (float v : r->samples) EXPECT_FLOAT_EQ(v, 18120.0f / 60);
    // A fast tank leaves before the limit.
    in.restime = 0.5;
    in.curvemode = CurveMode::Mixing;
    r = run(in, hp);
    EXPECT_LT(*std::min_element(r->samples.begin(), r->samples.end()), 10810.0f / 60);
}

TEST(DispersionSimulation, WithoutBiodegradationTheConcentrationStaysAtTheInlet) {
    for (auto change : {+[](DispersionInput& i) { i.kmax = 0; }, +[](DispersionInput& i) { i.biomass = 0; }}) {
        platform::HeadlessPlatform hp;
        auto in = defaults();
        in.runs = 5;
        in.restime = 0.5;
        change(in);
        const auto r = run(in, hp);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->sumconc, 5 * 11.0);
        for (std::size_t i = 0; i < r->grids.visits.size(); ++i)
            if (r->grids.visits[i] > 0) {
                ASSERT_DOUBLE_EQ(r->grids.conc[i], 11);
            }
    }
    // With biodegradation it falls.
    platform::HeadlessPlatform hp;
    auto in = defaults();
    in.runs = 5;
    in.restime = 0.5;
    const auto r = run(in, hp);
    EXPECT_LT(r->sumconc, 5 * 11.0);
    EXPECT_GT(r->sumconc, 0);
}

TEST(DispersionSimulation, APlugFlowTrenchGivesItsResidenceTimeAndNoVariance) {
    // Small diffusivity, wide exit: the particles ride the flow to the exit
    // zone at 0.975 L, so their time is 0.975 T = 35100 s.
    platform::HeadlessPlatform hp;
    auto in = trench();
    in.exit = ExitKind::Wide;
    in.diffusivity = 1e-6;
    in.runs = 40;
    const auto r = run(in, hp);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->meantime, 0.975 * 36000, 0.02 * 0.975 * 36000);
    double var = 0;
    const double M = r->meantime / 60;
    for (int i = 0; i < r->N; ++i) var += std::pow((r->samples[i] - M) / M, 2);
    EXPECT_LT(var / r->N, 1e-4);
}

TEST(DispersionSimulation, SeededOncePerCalculation) {
    // Seeding every particle from a coarse clock would give every particle
    // the same walk; seeded once, the walks differ, and a fixed seed
    // repeats the whole calculation.
    platform::HeadlessPlatform hp;
    auto in = defaults();
    in.runs = 30;
    in.restime = 0.5;
    const auto a = run(in, hp);
    ASSERT_TRUE(a);
    EXPECT_GT(std::set<float>(a->samples.begin(), a->samples.end()).size(), 20u);
    const auto b = run(in, hp);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_EQ(a->sumconc, b->sumconc);
}

TEST(DispersionSimulation, ProgressIsShownAfterEveryParticleAndTheRunCanBeStopped) {
    EXPECT_EQ(progressline(5, 1800, 5400), "iteration  5 time: .5 hr. avg= 1.5");
    EXPECT_EQ(progressline(12, 36000, 32112.36), "iteration  12 time: 10. hr. avg= 8.92");

    platform::HeadlessPlatform hp;
    auto in = defaults();
    in.runs = 50;
    in.restime = 0.5;
    std::vector<int> runs;
    std::vector<double> means;
    double sum = 0;
    bool meansright = true;
    const auto r = run(in, hp,
                       {[&](int n, double t, double mean) {
                            runs.push_back(n);
                            sum += t;
                            meansright = meansright && std::fabs(mean - sum / n) < 1e-9;
                        },
                        [&] { return runs.size() == 3; }});
    EXPECT_FALSE(r);
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(meansright);
    EXPECT_EQ(hp.events.turns, 3);
    EXPECT_TRUE(hp.messages.shown.empty());
}

TEST(DispersionSimulation, AVeryLongWalkStillLetsTheInterfaceInAndCanBeStopped) {
    // A diffusivity this large shortens the step to 0.0312 / 1e4 s: a walk
    // of millions of steps, during which the stop is heard.
    platform::HeadlessPlatform hp;
    auto in = defaults();
    in.width = 10;
    in.diffusivity = 1e4;
    in.runs = 1;
    const auto r = run(in, hp, {{}, [] { return true; }});
    EXPECT_FALSE(r);
    EXPECT_EQ(hp.events.turns, 1);
}
