// The residence-time graph on a recording canvas, and once on an image.
#include "analysis/graphscale.h"
#include "analysis/residencegraph.h"
#include "platform/headless.h"
#include "support/imagecanvas.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::analysis;
using platform::DrawCall;

namespace {

// A histogram as the calculation leaves it: the origin and four bins.
GraphData histogram() {
    GraphData g;
    const float xs[] = {0, 1, 2, 3, 4}, ys[] = {0, 10, 50, 100, 20};
    for (int i = 0; i < 5; ++i) {
        g.graphx[i + 1] = xs[i];
        g.graphy[i + 1] = ys[i];
    }
    g.graphtitle = "Comparison of numbers vs retention time";
    g.graphylabel = "counts";
    g.graphxlabel = "hours";
    return g;
}

struct Drawn {
    platform::RecordingCanvas canvas;
    platform::HookEventPump events;
    Drawn() {
        canvas.widthTwips = 3615; // the window's picture
        canvas.heightTwips = 3015;
    }
};

void expectAt(const DrawCall& c, std::initializer_list<double> args) {
    ASSERT_EQ(c.args.size(), args.size()) << c.describe();
    std::size_t i = 0;
    for (double a : args) EXPECT_NEAR(c.args[i++], a, 1e-9) << c.describe();
}

} // namespace

TEST(ResidenceGraph, FrameTicksTextsAndOneCirclePerPoint) {
    Drawn d;
    const GraphData g = histogram();
    graphset(d.canvas, g, 5, d.events);
    const double W = 3615, H = 3015;
    EXPECT_EQ(d.events.turns, 2);

    // Texts: the labels and title first, in DejaVu Serif 12, trailing
    // blanks cut; then the tick numbers.
    const auto texts = d.canvas.of(DrawCall::Text);
    ASSERT_EQ(texts.size(), 3u + 4 + 3);
    EXPECT_EQ(texts[0].text, "counts vs. hours");
    expectAt(texts[0], {0.15 * W, 0.2 * H - 300});
    EXPECT_EQ(texts[1].text, "Comparison of numbers vs retention time");
    expectAt(texts[1], {0.3 * W, 10});
    EXPECT_EQ(texts[2].text, "hours");
    expectAt(texts[2], {0.3 * W, 0.8 * H + 150});
    for (const auto& t : texts) {
        EXPECT_EQ(t.state.fontName, "DejaVu Serif");
        EXPECT_EQ(t.state.fontSize, 12);
    }

    // Scale: x 0 to 4 from 15 % to 95 % of the width, y 0 to 100 from 80 %
    // to 20 % of the height.
    const GraphScale s(GraphExtremes{0, 4, 0, 100}, W, H);
    const auto boxes = d.canvas.of(DrawCall::Box);
    ASSERT_EQ(boxes.size(), 1u);
    expectAt(boxes[0], {0.15 * W, 0.2 * H, 0.95 * W, 0.8 * H});
    EXPECT_FALSE(boxes[0].color); // in the drawing colour
    EXPECT_EQ(boxes[0].state.fillStyle, platform::FillStyle::Transparent);

    // Y ticks every 20 (range 100) below 100; x ticks every 1 (range 4:
    // step 0.1, 40 of them, so ten times that) below 4.
    const auto lines = d.canvas.of(DrawCall::Line);
    ASSERT_EQ(lines.size(), 4u + 3);
    for (int n = 1; n <= 4; ++n) {
        expectAt(lines[n - 1], {s.x(0), s.y(20 * n), s.x(0.08), s.y(20 * n)});
        EXPECT_EQ(texts[2 + n].text, std::to_string(20 * n) + "."); // the report number text
        expectAt(texts[2 + n], {s.x(-0.4), s.y(20 * n + 5)});
    }
    for (int n = 1; n <= 3; ++n) {
        expectAt(lines[3 + n], {s.x(n), s.y(0), s.x(n), s.y(2)});
        EXPECT_EQ(texts[6 + n].text, std::to_string(n) + ".");
        expectAt(texts[6 + n], {s.x(n), s.y(0)});
    }

    // One circle per point set, radius 0.01 of the x range, in the points'
    // colour; the origin is a point of the histogram.
    const auto circles = d.canvas.of(DrawCall::Circle);
    ASSERT_EQ(circles.size(), 5u);
    for (int i = 1; i <= 5; ++i) {
        expectAt(circles[i - 1], {s.x(g.graphx[i]), s.y(g.graphy[i]), 0.008 * W});
        EXPECT_EQ(circles[i - 1].parts.color, platform::rgb(100, 100, 10));
    }
    EXPECT_TRUE(d.canvas.of(DrawCall::Clear).empty());
}

TEST(ResidenceGraph, TicksStartOneStepAboveZero) {
    // y from 300 to 400: the minimum stays (300 / 100 is not below 0.1);
    // ticks at 20, 40, ... 380 are drawn, most of them below the frame.
    Drawn d;
    GraphData g;
    for (std::size_t i = 1; i <= 1000; ++i) {
        g.graphx[i] = 5;
        g.graphy[i] = 300;
    }
    g.graphx[1] = 0;
    g.graphy[2] = 400;
    graphset(d.canvas, g, 2, d.events);
    const auto lines = d.canvas.of(DrawCall::Line);
    // 19 y ticks (20 to 380) and 4 x ticks (range 5: step 1, below 5).
    ASSERT_EQ(lines.size(), 19u + 4);
    const GraphScale s(GraphExtremes{0, 5, 300, 400}, 3615, 3015);
    EXPECT_NEAR(lines[0].args[1], s.y(20), 1e-9);
    EXPECT_GT(lines[0].args[1], s.y(300)); // below the frame
}

TEST(ResidenceGraph, NoRangeClearsThePicture) {
    // All y values equal, or all x values: the texts are written, then the
    // picture is cleared and nothing else drawn.
    for (bool flatY : {true, false}) {
        SCOPED_TRACE(flatY ? "equal y" : "equal x");
        Drawn d;
        GraphData g = histogram();
        for (std::size_t i = 1; i <= 1000; ++i) (flatY ? g.graphy : g.graphx)[i] = 7;
        graphset(d.canvas, g, 5, d.events);
        ASSERT_EQ(d.canvas.calls.size(), 4u);
        EXPECT_EQ(d.canvas.calls[3].kind, DrawCall::Clear);
    }
}

TEST(ResidenceGraph, OnlyThePointsSetAreDrawn) {
    // Entries past the histogram's points hold 0 and are not drawn, up to
    // 300 points are.
    Drawn d;
    GraphData g;
    for (int i = 2; i <= 300; ++i) {
        g.graphx[i] = static_cast<float>(i);
        g.graphy[i] = static_cast<float>(i % 7 + 1);
    }
    graphset(d.canvas, g, 300, d.events);
    EXPECT_EQ(d.canvas.of(DrawCall::Circle).size(), 300u);
    Drawn e;
    graphset(e.canvas, histogram(), 3, e.events);
    EXPECT_EQ(e.canvas.of(DrawCall::Circle).size(), 3u);
}

TEST(ResidenceGraph, TestGraphDrawsTwoHundredPointsOnTheDiagonal) {
    platform::HeadlessPlatform hp;
    auto p = hp.platform();
    platform::RecordingCanvas canvas;
    GraphData g;
    for (std::size_t i = 201; i <= 1000; ++i) g.graphx[i] = g.graphy[i] = 5000; // stale pairs
    testgraph(canvas, g, p);
    for (std::size_t i = 1; i <= 200; ++i) {
        EXPECT_EQ(g.graphx[i], g.graphy[i]);
        EXPECT_GE(g.graphx[i], 0);
        EXPECT_LT(g.graphx[i], 100);
    }
    EXPECT_EQ(g.graphx[201], 0);
    EXPECT_EQ(g.graphy[1000], 0);
    EXPECT_EQ(g.graphxlabel.trimmed(), "x values");
    EXPECT_EQ(g.graphylabel.trimmed(), "y values");
    EXPECT_EQ(g.graphtitle.trimmed(), "test example");
    EXPECT_EQ(canvas.of(DrawCall::Text)[0].text, "y values vs. x values");
    EXPECT_EQ(canvas.of(DrawCall::Circle).size(), 200u);
    // A second press draws over the first without clearing it.
    testgraph(canvas, g, p);
    EXPECT_EQ(canvas.of(DrawCall::Circle).size(), 400u);
    EXPECT_TRUE(canvas.of(DrawCall::Clear).empty());
}

TEST(ResidenceGraph, OnAnImageThePointsShowInTheirColour) {
    tarven::testing::ImageCanvas surface;
    surface.start(3615, 3015);
    platform::HookEventPump events;
    const GraphData g = histogram();
    graphset(surface.canvas, g, 5, events);
    const GraphScale s(GraphExtremes{0, 4, 0, 100}, 3615, 3015);
    // The right side of the circle of (3, 100), and the frame's corner.
    const double r = 0.008 * 3615;
    EXPECT_EQ(surface.at(s.x(3) + r, s.y(100)), qRgb(100, 100, 10));
    EXPECT_GT(surface.dark(0.15 * 3615, 0.8 * 3015, 1), 0);
    // Inside the circles and the frame the picture stays white.
    EXPECT_EQ(surface.at(s.x(2), s.y(50)), qRgb(255, 255, 255));
    EXPECT_EQ(surface.at(s.x(1.5), s.y(75)), qRgb(255, 255, 255));
}
