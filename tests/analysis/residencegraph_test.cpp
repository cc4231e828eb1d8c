// The residence-time graph on a recording canvas, and once on an image.
#include "analysis/graphscale.h"
#include "analysis/residencegraph.h"
#include "platform/headless.h"
#include "support/imagecanvas.h"
#include "support/qtapp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

    // Texts: the y-vs-x line and the title first, in DejaVu Serif, trailing
    // blanks cut; then the tick numbers and the x label. The title is wider
    // than the picture at 12 points: it is written smaller, moved left to
    // end inside.
    const auto texts = d.canvas.of(DrawCall::Text);
    ASSERT_EQ(texts.size(), 2u + 4 + 3 + 1);
    EXPECT_EQ(texts[0].text, "counts vs. hours");
    expectAt(texts[0], {0.15 * W, 0.2 * H - 300});
    EXPECT_EQ(texts[0].state.fontSize, 12);
    EXPECT_EQ(texts[1].text, "Comparison of numbers vs retention time");
    EXPECT_LT(texts[1].state.fontSize, 12);
    EXPECT_NEAR(texts[1].args[1], 10, 1e-9);
    EXPECT_LE(texts[1].args[0] + platform::fixedTextWidth(texts[1].text, texts[1].state.fontSize), W);
    EXPECT_EQ(texts[9].text, "hours");
    for (const auto& t : texts) EXPECT_EQ(t.state.fontName, "DejaVu Serif");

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
    // The y numbers end left of the frame, centred on their marks; the x
    // numbers stand centred under theirs.
    // Under the frame, 0.2 H, the numbers and the x label at 12 points do
    // not fit one over the other: the numbers are written at 11.
    const double h = platform::fixedTextHeight(11);
    for (int n = 1; n <= 4; ++n) {
        expectAt(lines[n - 1], {s.x(0), s.y(20 * n), s.x(0.08), s.y(20 * n)});
        const auto& t = texts[1 + n];
        EXPECT_EQ(t.text, std::to_string(20 * n) + "."); // the report number text
        EXPECT_EQ(t.state.fontSize, 11);
        expectAt(t, {0.15 * W - 45 - platform::fixedTextWidth(t.text, 11), s.y(20 * n) - h / 2});
    }
    for (int n = 1; n <= 3; ++n) {
        expectAt(lines[3 + n], {s.x(n), s.y(0), s.x(n), s.y(2)});
        const auto& t = texts[5 + n];
        EXPECT_EQ(t.text, std::to_string(n) + ".");
        expectAt(t, {s.x(n) - platform::fixedTextWidth(t.text, 11) / 2, s.y(0) + 45});
    }
    expectAt(texts[9], {0.3 * W, s.y(0) + 45 + h});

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
    // All y values equal, or all x values: the title lines are written,
    // then the picture is cleared and nothing else drawn.
    for (bool flatY : {true, false}) {
        SCOPED_TRACE(flatY ? "equal y" : "equal x");
        Drawn d;
        GraphData g = histogram();
        for (std::size_t i = 1; i <= 1000; ++i) (flatY ? g.graphy : g.graphx)[i] = 7;
        graphset(d.canvas, g, 5, d.events);
        ASSERT_EQ(d.canvas.calls.size(), 3u);
        EXPECT_EQ(d.canvas.calls[2].kind, DrawCall::Clear);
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

namespace {

// Where a text was written and how much room it took.
struct Written {
    std::string text;
    double left, top, right, bottom;
};

// A canvas over an image in the window's fonts and resolution that keeps
// what it writes, measured as written.
class MeasuringCanvas : public platform::QtImageCanvas {
public:
    std::vector<Written> written;
    void text(double x, double y, const std::string& t) override {
        written.push_back({t, x, y, x + textWidth(t), y + textHeight(t)});
        QtImageCanvas::text(x, y, t);
    }
};

// Graphs whose numbers crowd the axes of the window's picture: a
// histogram of 0 to 230 hours and 0 to 1150 counts (ticks every 40 hours,
// every 200 counts), one of 0 to 95 hours (ticks every 10), small counts,
// and marks below the frame.
struct Crowded {
    const char* name;
    float maxx, maxy, miny;
};
const Crowded crowded[] = {
    {"hours to 230, counts to 1150", 230, 1150, 0},
    {"hours to 95, counts to 20", 95, 20, 0},
    {"hours to 9.5, counts to 40000", 9.5f, 40000, 0},
    {"counts from 300 to 400", 4, 400, 300},
    {"the histogram", 4, 100, 0},
};

GraphData crowdedgraph(const Crowded& c) {
    GraphData g = histogram();
    for (std::size_t i = 1; i <= 1000; ++i) {
        g.graphx[i] = 0;
        g.graphy[i] = c.miny;
    }
    for (std::size_t i = 1; i <= 20; ++i) {
        g.graphx[i] = c.maxx * static_cast<float>(i) / 20;
        g.graphy[i] = c.miny + (c.maxy - c.miny) * static_cast<float>((i * 7) % 20) / 19;
    }
    return g;
}

// Every text inside the picture and clear of every other.
void expectApartAndInside(const std::vector<Written>& w, double W, double H) {
    for (std::size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(w[i].text);
        EXPECT_GE(w[i].left, 0);
        EXPECT_GE(w[i].top, 0);
        EXPECT_LE(w[i].right, W);
        EXPECT_LE(w[i].bottom, H);
        for (std::size_t j = i + 1; j < w.size(); ++j)
            EXPECT_TRUE(w[i].right <= w[j].left || w[j].right <= w[i].left || w[i].bottom <= w[j].top ||
                        w[j].bottom <= w[i].top)
                << "runs into " << w[j].text;
    }
}

} // namespace

TEST(ResidenceGraph, TextsStandApartInsideThePicture) {
    // The window's picture, 3615 x 3015 twips, in its fonts at 15 twips to
    // the pixel, and larger, as a click grows it.
    for (const auto& [W, H] : {std::pair{3615.0, 3015.0}, std::pair{9000.0, 4500.0}})
        for (const Crowded& c : crowded) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(static_cast<int>(W)));
            tarven::testing::testApplication();
            QImage image(static_cast<int>(W / 15), static_cast<int>(H / 15), QImage::Format_RGB32);
            image.fill(Qt::white);
            MeasuringCanvas canvas;
            canvas.setImage(&image);
            canvas.setExtent(W, H);
            platform::HookEventPump events;
            const GraphData g = crowdedgraph(c);
            graphset(canvas, g, 20, events);
            ASSERT_GE(canvas.written.size(), 3u);
            EXPECT_EQ(canvas.written[1].text, "Comparison of numbers vs retention time");
            expectApartAndInside(canvas.written, W, H);
            // Each axis keeps numbers to read it by.
            int ynumbers = 0, xnumbers = 0;
            const GraphScale s(scalegraph(g), W, H);
            for (std::size_t i = 2; i + 1 < canvas.written.size(); ++i)
                (canvas.written[i].right < s.x(scalegraph(g).minx) ? ynumbers : xnumbers)++;
            EXPECT_GE(ynumbers, c.miny > 0 ? 1 : 2);
            EXPECT_GE(xnumbers, 2);
        }
}
