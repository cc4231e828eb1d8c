// The scale of the residence-time graph: extremes, tick spacing and the
// mapping of graph values to the picture.
#include "analysis/graphscale.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::analysis;

TEST(GraphScale, TickSpacing) {
    // e = Int(ln g / 2.30258), step 10^e / 10, n = g / step; then x10 above
    // 32 steps, x4 above 16, x2 above 6, /2 below 4.
    struct Case { double range; double step; };
    const Case cases[] = {
        {100, 20},     // e = 2: step 10, n = 10 -> 20
        {999.99, 200}, // ln 999.99 / 2.30258 = 3.0000023: e = 3, step 100, n = 9.9999 -> 200
        {999.9, 100},  // ln 999.9 / 2.30258 = 2.99996: e = 2, step 10, n = 99.99 -> 100
        {5, 1},        // e = 0: step 0.1, n = 50 -> 1
        {3, 0.4},      // n = 30 -> x4
        {1.5, 0.2},    // n = 15 -> x2
        {0.5, 0.1},    // e = -1: step 0.01, n = 50 -> 0.1
        {0.12, 0.02},  // n = 12 -> x2
        {25, 4},       // e = 1: step 1, n = 25 -> x4
    };
    for (const auto& c : cases) EXPECT_NEAR(tickstep(c.range), c.step, c.step * 1e-12) << c.range;
}

TEST(GraphScale, ExtremesOverEntriesOneTo1000) {
    GraphData g;
    g.graphx[0] = -50; // entry 0 is not a point
    g.graphy[0] = 500;
    g.graphx[1] = 2;
    g.graphy[1] = 40;
    g.graphx[2] = 7;
    g.graphy[2] = 45;
    g.graphx[1000] = 3;
    g.graphy[1000] = 42;
    g.graphx[1001] = 99; // beyond the entries read
    g.graphy[1001] = 99;
    auto e = scalegraph(g);
    // Entries 3 to 999 hold 0.
    EXPECT_EQ(e.minx, 0);
    EXPECT_EQ(e.maxx, 7);
    EXPECT_EQ(e.miny, 0);
    EXPECT_EQ(e.maxy, 45);
    // Minimum y: lowered to 0 only when below a tenth of the range.
    for (std::size_t i = 1; i <= 1000; ++i) g.graphy[i] = 100;
    g.graphy[5] = 109;
    g.graphy[6] = 110;
    e = scalegraph(g);
    EXPECT_EQ(e.miny, 100); // 100 / 10 is not below 0.1
    g.graphy[7] = 1000;
    EXPECT_EQ(scalegraph(g).miny, 100); // 100 / 900 is not either
    g.graphy[7] = 2000;
    e = scalegraph(g);
    EXPECT_EQ(e.miny, 0); // 100 / 1900 is
    EXPECT_EQ(e.maxy, 2000);
}

TEST(GraphScale, ValuesToTwips) {
    // Picture 3615 x 3015 twips; x from 0 to 10, y from 0 to 60.
    const GraphExtremes e{0, 10, 0, 60};
    const GraphScale s(e, 3615, 3015);
    EXPECT_NEAR(s.x(0), 0.15 * 3615, 1e-9);
    EXPECT_NEAR(s.x(10), 0.95 * 3615, 1e-9);
    EXPECT_NEAR(s.y(0), 0.8 * 3015, 1e-9);
    EXPECT_NEAR(s.y(60), 0.2 * 3015, 1e-9);
    EXPECT_NEAR(s.y(30), 0.5 * 3015, 1e-9);
    EXPECT_NEAR(s.xlength(0.1), 0.008 * 3615, 1e-9);
    // A minimum x above 0 keeps x = 0 at 15 %; a minimum y above 0 still
    // lies at 80 %.
    const GraphScale t(GraphExtremes{5, 15, 20, 80}, 1000, 1000);
    EXPECT_NEAR(t.x(0), 150, 1e-9);
    EXPECT_NEAR(t.x(5), 550, 1e-9);
    EXPECT_NEAR(t.y(20), 800, 1e-9);
    EXPECT_NEAR(t.y(80), 200, 1e-9);
}
