// Depths and cross-sections of the collection units. Expected numbers come
// from tests/transfer/transfer_reference.py (the section on collection-unit
// depths); roundings of the water section to the report number text are
// written out beside them.
#include "collection/depthflow.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tarven;

namespace {

constexpr double pi = 3.141592;

class DepthFlow : public ::testing::Test {
protected:
    DepthFlow() {
        auto general = project.generalSettings();
        general.roughness() = 0.013f; // Manning's n of the channels, f of the pipes
        general.defaultSlope() = 0.004f;
    }

    // Adds a unit and returns its number.
    int add(int type, float wflow, float rad, float slope = 0.004f) {
        const int n = ++project.unitcount;
        unitrec& u = project.units[n];
        u.type = static_cast<std::uint8_t>(type);
        u.wflow = wflow;
        u.rad = rad;
        u.slope = slope;
        return n;
    }
    unitrec& unit(int n) { return project.units[n]; }
    // The four hydraulic fields of unit n, exactly.
    void expectSection(int n, float fra, float csecth, float csectl, float depth) {
        EXPECT_EQ(unit(n).fra, fra) << "unit " << n;
        EXPECT_EQ(unit(n).csecth, csecth) << "unit " << n;
        EXPECT_EQ(unit(n).csectl, csectl) << "unit " << n;
        EXPECT_EQ(unit(n).depth, depth) << "unit " << n;
    }
    void run() { depthflow(project, currentunit, boxes); }

    Project project;
    platform::ScriptedMessageBoxes boxes;
    int currentunit = -7;
};

} // namespace

TEST_F(DepthFlow, ChannelsByManningsEquation) {
    // Open U drain 0.3 m wide, 0.5 m high, 10 L/s.
    const int open = add(1, 10, 0.3f);
    unit(open).rsv1 = 0.5f;
    // Covered trench without height: no headspace (never a negative one).
    const int flat = add(2, 10, 0.3f);
    // Covered trench only 3 cm high: running over it.
    const int low = add(2, 10, 0.3f);
    unit(low).rsv1 = 0.03f;
    // Zero slope: the general slope is used, the unit keeps its 0.
    const int level = add(1, 10, 0.3f, 0);
    unit(level).rsv1 = 0.5f;
    run();

    const double h = 5.557449358;
    EXPECT_NEAR(unit(open).depth, h, 1e-5);
    EXPECT_NEAR(unit(open).csectl, 166.7234807, 1e-3);
    EXPECT_NEAR(unit(open).csecth, 1333.276519, 1e-3);
    EXPECT_NEAR(unit(open).fra, 0.1111489872, 1e-7);

    EXPECT_EQ(unit(flat).fra, 0.0f);
    EXPECT_EQ(unit(flat).csecth, 0.0f);
    EXPECT_NEAR(unit(flat).csectl, 30 * h, 1e-3);
    EXPECT_NEAR(unit(flat).depth, h, 1e-5);

    EXPECT_EQ(unit(low).fra, 1.0f);
    EXPECT_EQ(unit(low).csecth, 0.0f);
    EXPECT_NEAR(unit(low).csectl, 30 * h, 1e-3); // more than the 90 cm2 of the channel

    EXPECT_NEAR(unit(level).depth, h, 1e-5);
    EXPECT_EQ(unit(level).slope, 0.0f);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DepthFlow, AreaDrainsShareTheirFlow) {
    // Each drain carries 1 L/s: 4 L/s over 4 drains, 2 L/s over 1.5 and over
    // 2.5 drains (both round to 2), and 1 L/s in a plain sewer line.
    const int four = add(10, 4, 10.16f, 0.01f);
    unit(four).rsv3 = 4;
    const int oneandhalf = add(10, 2, 10.16f, 0.01f);
    unit(oneandhalf).rsv3 = 1.5f;
    const int twoandhalf = add(10, 2, 10.16f, 0.01f);
    unit(twoandhalf).rsv3 = 2.5f;
    const int line = add(15, 1, 10.16f, 0.01f);
    // The drain count counts only for area drains.
    const int other = add(5, 1, 10.16f, 0.01f);
    unit(other).rsv3 = 4;
    // More than 1000 drains count as one, as the run after the unit counts them.
    const int beyond = add(10, 1, 10.16f, 0.01f);
    unit(beyond).rsv3 = 2000;
    run();

    // 1000 cm3/s in a 10.16 cm pipe: depth 22.5 steps of r/100.
    const double h = 2.285999966;
    // Water section 20.05789766, kept as 20.058: the headspace is the rest.
    const float headspace = static_cast<float>(324.2927094 - 20.058);
    for (int n : {four, oneandhalf, twoandhalf, line, other, beyond}) {
        EXPECT_NEAR(unit(n).depth, h, 1e-5) << n;
        EXPECT_NEAR(unit(n).fra, 0.1125, 1e-7) << n;
        EXPECT_NEAR(unit(n).csecth, headspace, 1e-4) << n;
        EXPECT_NEAR(unit(n).csectl, 20.058, 1e-4) << n;
    }
}

TEST_F(DepthFlow, PipesConduitsAndDiversions) {
    // Zero slope: taken as 0.01 for the search, the unit keeps its 0.
    const int pipe = add(5, 2, 5, 0);
    const int diversion = add(48, 2, 5, 0.01f);
    // A pressure conduit runs full and keeps its depth.
    const int conduit = add(14, 3, 5);
    unit(conduit).depth = 7;
    // A pipe without radius carries no depth.
    const int noradius = add(6, 3, 0);
    // A treatment unit with flow is not touched: its fields are parameters.
    const int basin = add(20, 5, 3);
    unit(basin).depth = 0.7f;
    unit(basin).csectl = 1;
    unit(basin).fra = 0.25f;
    run();

    // 2000 cm3/s in a 5 cm pipe at slope 0.01: 4.025 cm; water section
    // 29.58205633 kept as 29.582.
    for (int n : {pipe, diversion}) {
        EXPECT_NEAR(unit(n).depth, 4.025, 1e-6) << n;
        EXPECT_NEAR(unit(n).fra, 0.4025, 1e-7) << n;
        EXPECT_NEAR(unit(n).csecth, 78.5398 - 29.582, 1e-4) << n;
        EXPECT_NEAR(unit(n).csectl, 29.582, 1e-4) << n;
    }
    EXPECT_EQ(unit(pipe).slope, 0.0f);

    expectSection(conduit, 1, 0, static_cast<float>(pi * 25), 7);
    expectSection(noradius, 0, 0, 0, 0);
    expectSection(basin, 0.25f, 0, 1, 0.7f);
}

TEST_F(DepthFlow, UnitsWithoutFlowHoldNoWater) {
    // Stale values of an earlier calculation on every unit.
    auto stale = [&](int n) {
        unit(n).depth = 3;
        unit(n).csectl = 40;
        unit(n).csecth = 9;
        unit(n).fra = 0.5f;
    };
    const int pipe = add(5, 0, 10);
    const int trench = add(2, 0, 0.3f);
    unit(trench).rsv1 = 0.5f;
    const int drain = add(1, 0, 0.4f);
    unit(drain).rsv1 = 0.2f;
    const int conduit = add(14, 0, 5);
    const int link = add(16, 0, 2);
    const int basin = add(20, 0, 3);
    for (int n = 1; n <= project.unitcount; ++n) stale(n);
    run();

    // Collection units: no depth, no water, the whole section is headspace
    // (a channel's B x H, a pipe's circle).
    expectSection(pipe, 0, static_cast<float>(pi * 100), 0, 0);
    expectSection(conduit, 0, static_cast<float>(pi * 25), 0, 0);
    expectSection(trench, 0, static_cast<float>(0.3f * 100.0 * (0.5f * 100.0)), 0, 0);
    expectSection(drain, 0, static_cast<float>(0.4f * 100.0 * (0.2f * 100.0)), 0, 0);
    // A vent link gets its pipe section as headspace and nothing else.
    expectSection(link, 0, static_cast<float>(pi * 4), 40, 3);
    // A treatment unit keeps its parameters.
    expectSection(basin, 0, 9, 40, 3);
}

TEST_F(DepthFlow, NegativeChannelFlowIsReportedAndTakenAsOneCentimetre) {
    const int drain = add(1, -2, 0.3f);
    unit(drain).rsv1 = 0.5f;
    run();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "flow is negative, depth and vel set at 1");
    EXPECT_EQ(unit(drain).depth, 1.0f);
    EXPECT_FLOAT_EQ(unit(drain).csectl, 30.0f);
    EXPECT_FLOAT_EQ(unit(drain).csecth, 30.0f * 49.0f);
    EXPECT_FLOAT_EQ(unit(drain).fra, 0.02f);
}

TEST_F(DepthFlow, CurrentUnitEndsOnePastTheLastUnit) {
    run();
    EXPECT_EQ(currentunit, 1);
    add(5, 1, 10);
    add(20, 1, 10);
    add(1, 0, 0.3f);
    run();
    EXPECT_EQ(currentunit, 4);
}

TEST_F(DepthFlow, InfiniteRadiusIsReportedNotSearchedForever) {
    // A manhole radius of 1e39 read from a sheet is an infinite float.
    const int bad = add(3, 10, std::numeric_limits<float>::infinity());
    run();
    EXPECT_EQ(unit(bad).depth, 0.0f);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Unit 1"), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("no finite number"), std::string::npos) << boxes.shown[0].text;
}
