// Pipe and channel hydraulics. The expected numbers come from
// transfer_reference.py beside this file, which works them out from the
// closed forms without the program's code; roundings to the report number
// text are written out in the comments.
#include "transfer/hydraulics.h"

#include "core/project.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarven;

namespace {

// General settings with Manning's n (or friction factor) and default slope.
unitrec generalSettings(float roughness, float slope) {
    unitrec g{};
    g.rsv3 = roughness;
    g.slope = slope;
    return g;
}

} // namespace

TEST(PipeGeometry, AngleOfTheWettedSector) {
    // 10 cm pipe, 5 cm deep: the radius to the water's edge is 60 degrees
    // from the vertical (atan(sqrt(75)/5)), times the single degree factor.
    EXPECT_NEAR(pipeangle(10, 5), 60.00001268, 1e-7);
    // Half full: the depth is raised by 1.000001, so just over 90.
    const double half = pipeangle(10, 10);
    EXPECT_GT(half, 90.0);
    EXPECT_NEAR(half, 90.00003887, 1e-7);
    // At or above the diameter: 3.141592 times the single degree factor.
    const double full = hydraulicsPi * static_cast<double>(pipeDegreeFactor);
    EXPECT_DOUBLE_EQ(pipeangle(10, 20), full);
    EXPECT_DOUBLE_EQ(pipeangle(10, 35), full);
    EXPECT_NEAR(full, 180.0000006, 1e-7);
    EXPECT_EQ(pipeangle(10, 0), 0.0);
    // A negative depth has no sector (and no square root of a negative number).
    EXPECT_EQ(pipeangle(10, -3), 0.0);
}

TEST(PipeGeometry, PerimeterAndSurfaceWidth) {
    EXPECT_NEAR(wettedperimeter(10, 5), 20.94395109, 1e-7);
    EXPECT_NEAR(surfacewidth(10, 5), 17.32050811, 1e-7);
    EXPECT_EQ(surfacewidth(10, 0), 0.0);
    EXPECT_EQ(wettedperimeter(10, 0), 0.0);
    // A full pipe has a surface of sin(3.141592) x 20 = 1.3e-5 cm: kept.
    EXPECT_NEAR(surfacewidth(10, 20), 20 * std::sin(3.141592 * pipeangle(10, 20) / 180), 1e-15);
    // Below 0.000001 cm the width is 0.
    EXPECT_EQ(surfacewidth(1e-3, 1e-12), 0.0);
}

TEST(PipeGeometry, FlowAreaKeepsTheDigitsOfTheReportText) {
    struct Case {
        double r, h, area;
    };
    const Case cases[] = {
        {10, 5, 61.418},           // 61.41848546 through "###0.###"
        {10, 15, 252.741},         // 252.7406834
        {100, 150, 25270},         // 25274.06834 through "0.###e+00": 2.527e+04
        {1, 0.05, 0.020923},       // 0.02092302458 through "0.######"
        {0.1, 0.005, 0.0002092},   // 0.0002092302458 through "0.###e+00"
        {10, 20, 314.159},         // full: 314.1592 plus a rest of 2e-5, "###0.###"
        {10, 0, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(flowarea(c.r, c.h), c.area) << c.r << " " << c.h;
}

TEST(PipeGeometry, HeadspaceAreaAndRadius) {
    EXPECT_EQ(headspacearea(10, 5), static_cast<float>(314.1592 - 61.418));
    EXPECT_EQ(headspacearea(10, 0), static_cast<float>(314.1592));
    // Full: no headspace, whatever rest the rounded water area leaves of the
    // circle (1e-7 cm2 at 3.21 cm, a negative one at 3.3 cm, ...).
    for (const double r : {10.0, 3.21, 3.3, 3.5, 1.59, 1.7, 4.94, 19.05})
        EXPECT_EQ(headspacearea(r, 2 * r), 0.0f) << r;
    EXPECT_EQ(headspacearea(10, 25), 0.0f);
    EXPECT_EQ(headspacearea(-1, 0), 0.0f);

    EXPECT_NEAR(headspaceradius(10, 5), 4.268671479, 1e-6);
    EXPECT_EQ(headspaceradius(0, 5), 0.0);
    EXPECT_EQ(headspaceradius(-2, 1), 0.0);
    // Empty pipe: the whole circle over its circumference, r/2.
    EXPECT_NEAR(headspaceradius(10, 0), static_cast<float>(314.1592) / (2 * 3.141592 * 10), 1e-6);
}

TEST(PipeGeometry, FullPipeHasNoHeadspaceRadius) {
    // The rounded water area leaves a rest of 0.0002 cm2 over a perimeter
    // rest of 1.26e-5 cm: 15.8 cm, wider than the pipe, before the guard
    // (tests/collection/collection_reference.py). A surcharged line, whose
    // uniform-flow depth comes out as the diameter, has none either.
    EXPECT_EQ(headspaceradius(10, 20), 0.0);
    EXPECT_EQ(headspaceradius(10, 25), 0.0);
    double S = 0.01, h = 0;
    normaldepth(1e7, S, 0.00895, 10, h);
    EXPECT_EQ(h, 20.0);
    EXPECT_EQ(headspaceradius(10, h), 0.0);
    // Just below full the headspace is a thin sliver, narrower than the pipe.
    const double sliver = headspaceradius(10, 19.9);
    EXPECT_GT(sliver, 0.0);
    EXPECT_LT(sliver, 1.0);
}

TEST(NormalDepth, UniformFlowDepthInAPipe) {
    double S = 0.01, h = -1;
    normaldepth(1000, S, 0.00895, 10.16, h);
    EXPECT_NEAR(h, 2.0828, 1e-9);
    S = 0.004;
    normaldepth(5000, S, 0.00895, 10.16, h);
    EXPECT_NEAR(h, 6.0452, 1e-9);
    EXPECT_EQ(S, 0.004);
}

TEST(NormalDepth, EdgesOfTheDepthSearch) {
    double S = 0.01, h = -1;
    // No friction: the first step already passes, half a step (r/200).
    normaldepth(1000, S, 0, 10, h);
    EXPECT_DOUBLE_EQ(h, 0.05);
    // Far more water than the pipe carries: no step passes, full pipe.
    normaldepth(1e9, S, 0.00895, 10, h);
    EXPECT_EQ(h, 20.0);
    // A zero slope is taken as 0.01 and left in the caller's variable.
    S = 0;
    normaldepth(1000, S, 0.00895, 10.16, h);
    EXPECT_EQ(S, 0.01);
    EXPECT_NEAR(h, 2.0828, 1e-9);
    // No pipe, no depth.
    S = 0.01;
    normaldepth(1000, S, 0.00895, 0, h);
    EXPECT_EQ(h, 0.0);
}

TEST(ManningChannel, DepthAndVelocityOfARectangularChannel) {
    platform::ScriptedMessageBoxes boxes;
    const unitrec general = generalSettings(0.013f, 0);
    struct Case {
        double S, Q, B, h, v;
    };
    const Case cases[] = {
        {0.004, 10000, 30, 5.557449368, 1.96783313},
        // No rectangular section has the radius asked: the depth scan.
        {0.004, 2e5, 30, 56.71, 3.856862276},
    };
    for (const auto& c : cases) {
        double S = c.S, h = 0, v = 0;
        manningchannel(general, boxes, S, c.Q, h, c.B, v);
        // n is the single 0.013 of the settings record.
        EXPECT_NEAR(h, c.h, 1e-6 * c.h) << c.Q;
        EXPECT_NEAR(v, c.v, 1e-6 * c.v) << c.Q;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(ManningChannel, ZeroAndNegativeFlow) {
    platform::ScriptedMessageBoxes boxes;
    const unitrec general = generalSettings(0.013f, 0);
    double S = 0.004, h = -1, v = -1;
    manningchannel(general, boxes, S, 0, h, 30, v);
    EXPECT_DOUBLE_EQ(h, 0.01);
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(boxes.shown.empty());

    manningchannel(general, boxes, S, -5, h, 30, v);
    EXPECT_EQ(h, 1.0);
    EXPECT_EQ(v, 1.0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "flow is negative, depth and vel set at 1");
    EXPECT_EQ(boxes.shown[0].buttons, platform::Buttons::Ok);
}

TEST(ManningChannel, ZeroSlopeTakesTheGeneralSlopeThenTheFixedOne) {
    platform::ScriptedMessageBoxes boxes;
    double S = 0, h = 0, v = 0;
    manningchannel(generalSettings(0.013f, 0.004f), boxes, S, 10000, h, 30, v);
    EXPECT_EQ(S, static_cast<double>(0.004f));
    EXPECT_NEAR(h, 5.557449368, 1e-5);

    S = 0;
    manningchannel(generalSettings(0.013f, 0), boxes, S, 50000, h, 30, v);
    EXPECT_EQ(S, 0.015);
    EXPECT_NEAR(h, 10.36116558, 1e-5);
}

TEST(ManningChannel, NoWidthOrRoughnessGivesNoDepth) {
    platform::ScriptedMessageBoxes boxes;
    double S = 0.004, h = -1, v = -1;
    manningchannel(generalSettings(0.013f, 0), boxes, S, 10000, h, 0, v);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(v, 0.0);
    h = v = -1;
    manningchannel(generalSettings(0, 0), boxes, S, 10000, h, 30, v);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(v, 0.0);
}

TEST(ManningSlope, SlopeKeptToFiveDecimals) {
    double S = -1;
    // 0.002545318764 through "#.#####" is ".00255".
    manningslope(generalSettings(0.013f, 0), 10, 0.5, 30, S);
    EXPECT_DOUBLE_EQ(S, 0.00255);
}

TEST(ManningSlope, GuardedInputsGiveZero) {
    struct Case {
        float n;
        double Q, v, B;
    };
    const Case cases[] = {
        {0.013f, 10, 0, 30},  // no velocity
        {0.013f, 10, 0.5, 0}, // no width
        {0, 10, 0.5, 30},     // no roughness
        {0.013f, 0, 0.5, 30}, // no flow: no hydraulic radius
    };
    for (const auto& c : cases) {
        double S = -1;
        manningslope(generalSettings(c.n, 0), c.Q, c.v, c.B, S);
        EXPECT_EQ(S, 0.0) << c.n << " " << c.Q << " " << c.v << " " << c.B;
    }
}

TEST(FrictionSlope, SlopeOfAPartlyFullPipe) {
    double S = -1;
    frictionslope(generalSettings(0.00895f, 0), 5, 0.5, 10.16, S);
    EXPECT_NEAR(S, 0.00289146495, 1e-9);
}

TEST(FrictionSlope, NoVelocityOrRadiusGivesZero) {
    double S = -1;
    frictionslope(generalSettings(0.00895f, 0), 5, 0, 10.16, S);
    EXPECT_EQ(S, 0.0);
    S = -1;
    // A zero radius would never advance the depth steps.
    frictionslope(generalSettings(0.00895f, 0), 5, 0.5, 0, S);
    EXPECT_EQ(S, 0.0);
}

// A radius or flow that is no finite number (a manhole radius of 1e39 read
// into a float) ends the depth searches at once, with the stop flagged,
// instead of stepping by inf/100 forever.
TEST(DepthSearches, NonFiniteArgumentsStopAtOnce) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double Q, r;
    };
    const Case cases[] = {{1000, inf}, {1000, -inf}, {1000, nan}, {inf, 10}, {nan, 10}};
    for (const auto& c : cases) {
        double S = 0.01, h = -1;
        bool stopped = false;
        normaldepth(c.Q, S, 0.00895, c.r, h, stopped);
        EXPECT_TRUE(stopped) << c.Q << " " << c.r;
        EXPECT_EQ(h, 0.0) << c.Q << " " << c.r;
        double F = -1;
        stopped = false;
        frictionslope(generalSettings(0.00895f, 0), c.Q / 1000.0, 0.5, c.r, F, stopped);
        if (c.r == -inf) {
            EXPECT_EQ(F, 0.0); // no pipe: nothing to search
        } else {
            EXPECT_TRUE(stopped) << c.Q << " " << c.r;
            EXPECT_EQ(F, 0.0) << c.Q << " " << c.r;
        }
    }
    // A finite search is not flagged.
    double S = 0.01, h = -1;
    bool stopped = true;
    normaldepth(1000, S, 0.00895, 10.16, h, stopped);
    EXPECT_FALSE(stopped);
    EXPECT_NEAR(h, 2.0828, 1e-9);
}

TEST(ManningChannel, NonFiniteFlowOrWidthIsReported) {
    platform::ScriptedMessageBoxes messages;
    double S = 0.01, h = -1, v = -1;
    manningchannel(generalSettings(0.013f, 0), messages, S, std::numeric_limits<double>::infinity(), h, 30, v);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(v, 0.0);
    ASSERT_EQ(messages.shown.size(), 1u);
}

TEST(MoistAir, DensityAndWindPressure) {
    EXPECT_NEAR(moistairdensity(25, 100), 0.00119187534, 1e-12);
    EXPECT_NEAR(moistairdensity(20, 50), 0.001221652209, 1e-12);
    // Near boiling the dry-air fraction stops at 0.2: M = 20.3 g/mol.
    EXPECT_NEAR(moistairdensity(99, 100), 273.16 * 20.3 / 22400 / 372.16, 1e-12);
    EXPECT_NEAR(windpressure(447, 20, 50), 0.1244548884, 1e-9);
}

TEST(FrictionVelocity, RoughAndSmoothWall) {
    double u = 0;
    frictionvelocity(100, 10, 100, u, 0.21336);
    EXPECT_NEAR(u, 5.519251535, 1e-8); // 100 / (2.5 ln(10 / 0.21336) + 8.5)
    frictionvelocity(50, 20, 100, u, 0);
    EXPECT_NEAR(u, 2.314801291, 1e-8);
    // A negative product takes ln 100: 50 / (2.5 ln 100 + 0.5).
    frictionvelocity(50, -20, 100, u, 0);
    EXPECT_NEAR(u, 4.162183487, 1e-8);
}

TEST(FrictionVelocity, AStreamTooThinForTheWallLawHasNone) {
    // 1.09 cm/s over 0.1 mm: the five steps run 2.18, 0.445, -0.716 (ln 100
    // then), 0.0908 and end at -0.198 (by hand, u* = U / (2.5 ln(u* h c) +
    // 0.5) from 1); a friction velocity below 0 is none.
    double u = 1;
    frictionvelocity(1.090835, 0.01, 100, u, 0);
    EXPECT_EQ(u, 0.0);
}

TEST(FrictionVelocity, ZeroProductGivesZero) {
    struct Case {
        double U, h, c;
    };
    const Case cases[] = {{0, 20, 100}, {50, 0, 100}, {50, 20, 0}};
    for (const auto& c : cases) {
        double u = -1;
        frictionvelocity(c.U, c.h, c.c, u, 0);
        EXPECT_EQ(u, 0.0) << c.U << " " << c.h << " " << c.c;
    }
}

TEST(LogProfile, VelocityAtTheTopOfTheProfile) {
    double ks = 0.21336;
    EXPECT_NEAR(logprofilevelocity(10, ks, 10), 11.62054807, 1e-7);
    ks = 0;
    EXPECT_NEAR(logprofilevelocity(10, ks, 10), 11.62054807, 1e-7);
    EXPECT_EQ(ks, 0.21336);
    // No deeper than the roughness: U itself.
    EXPECT_EQ(logprofilevelocity(10, ks, 0.21336), 10.0);
    EXPECT_EQ(logprofilevelocity(10, ks, 0.1), 10.0);
}

TEST(LogProfile, AStreamTooDeepForTheProfileStops) {
    double ks = 0.21336;
    bool stopped = true;
    // A million roughness heights are still built.
    const double v = logprofilevelocity(10, ks, 0.21336 * 1e6, stopped);
    EXPECT_GT(v, 10);
    EXPECT_LT(v, 11.62054807);
    EXPECT_FALSE(stopped);
    // Deeper, or a depth that is no number (a division by a width of 0):
    // the mean velocity, and the caller learns of it.
    for (double h : {0.21336 * 2e6, std::numeric_limits<double>::infinity(), std::nan("")}) {
        stopped = false;
        EXPECT_EQ(logprofilevelocity(10, ks, h, stopped), 10.0) << h;
        EXPECT_TRUE(stopped) << h;
    }
}
