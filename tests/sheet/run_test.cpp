// The run of a unit on the recording canvas: geometry, markers, number,
// arrow, emission mark, receptor sector, colours by type, erasing and
// printing. The expected numbers are worked out by hand in the comments.
#include "platform/headless.h"
#include "sheet/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tarven::sheet {
namespace {

using platform::DrawCall;
using platform::FillStyle;

class Run : public ::testing::Test {
protected:
    Run() {
        drawing.printer = &headless.printer;
        session->window.showarrows = 1;
        session->window.shownumbers = 1;
    }
    unitrec& unit(int n, int type, int xs, int ys, int xe, int ye) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.xstart = static_cast<std::int16_t>(xs);
        u.ystart = static_cast<std::int16_t>(ys);
        u.xend = static_cast<std::int16_t>(xe);
        u.yend = static_cast<std::int16_t>(ye);
        u.sheet = 1;
        u.endunit = static_cast<std::int16_t>(n);
        return u;
    }
    std::vector<DrawCall> of(DrawCall::Kind k) const { return canvas.of(k); }
    // The lines drawn in a colour (given with the call or as the fore colour).
    std::vector<DrawCall> linesIn(platform::Color c) const {
        std::vector<DrawCall> out;
        for (const auto& l : of(DrawCall::Line))
            if (l.color.value_or(l.state.fore) == c) out.push_back(l);
        return out;
    }
    const std::vector<DrawCall>& printed() const { return headless.printer.documents.back().pages.back().calls; }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    SheetDrawing drawing{*session, canvas};
};

void expectPoint(const DrawCall& c, double x, double y, double tolerance, const char* what) {
    EXPECT_NEAR(c.args[0], x, tolerance) << what;
    EXPECT_NEAR(c.args[1], y, tolerance) << what;
}

TEST_F(Run, AHorizontalRunWithMarkersNumberAndArrow) {
    unit(5, 12, 1000, 1000, 2000, 1000);
    drawing.showxline(5);

    // Markers: red dot at P1 = (1000 + 60, 1000 - 60 x 0.001), green at P2,
    // blue at the start point, each with its dark outline, filled.
    const auto circles = of(DrawCall::Circle);
    ASSERT_EQ(circles.size(), 3u);
    expectPoint(circles[0], 1060, 1000, 0.1, "P1");
    expectPoint(circles[1], 1940, 1000, 0.1, "P2");
    expectPoint(circles[2], 1000, 1000, 0, "start");
    const platform::Color fills[] = {colors::red, colors::green, colors::blue};
    const platform::Color outlines[] = {colors::darkRed, colors::darkGreen, colors::darkBlue};
    const double radii[] = {30, 30, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(circles[i].state.fill, fills[i]);
        EXPECT_EQ(circles[i].color, outlines[i]);
        EXPECT_EQ(circles[i].state.fillStyle, FillStyle::Solid);
        EXPECT_EQ(circles[i].args[2], radii[i]);
    }

    // The number "5" in orange at the quarter point (1250, 1000), 100 higher.
    const auto texts = of(DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "5");
    EXPECT_EQ(texts[0].args, (std::vector<double>{1250, 900}));
    EXPECT_EQ(texts[0].state.fore, colors::orange);

    // The arrow at Q = (1875, 1000); barbs of 200 at -0.15 and +0.15 rad:
    // 200 cos 0.15 = 197.75, 200 sin 0.15 = 29.89, so the ends lie at
    // (1677.25, 1029.89) and (1677.25, 970.11).
    const auto arrows = linesIn(platform::black);
    ASSERT_GE(arrows.size(), 3u);
    EXPECT_EQ(arrows[0].args[0], 1875);
    EXPECT_EQ(arrows[0].args[1], 1000);
    EXPECT_NEAR(arrows[0].args[2], 1677.25, 0.01);
    EXPECT_NEAR(arrows[0].args[3], 1029.89, 0.01);
    EXPECT_NEAR(arrows[1].args[2], 1677.25, 0.01);
    EXPECT_NEAR(arrows[1].args[3], 970.11, 0.01);
    // The run itself, in black, from start to end.
    EXPECT_EQ(arrows[2].args, (std::vector<double>{1000, 1000, 2000, 1000}));
    EXPECT_EQ(session->window.drawnunit, 5);

    // What the canvas is left with.
    EXPECT_EQ(canvas.fillStyle(), FillStyle::Solid);
    EXPECT_EQ(canvas.fillColor(), platform::black);
    EXPECT_EQ(canvas.foreColor(), platform::black);
}

TEST_F(Run, VerticalAndZeroLengthRuns) {
    // Downwards: Q = (1000, 1875), barbs (30, 180) and (-30, 180).
    unit(3, 12, 1000, 1000, 1000, 2000);
    drawing.showxline(3);
    auto l = of(DrawCall::Line);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0].args, (std::vector<double>{1000, 1875, 970, 1695}));
    EXPECT_EQ(l[1].args, (std::vector<double>{1000, 1875, 1030, 1695}));
    // Upwards: the barbs turn round.
    canvas.calls.clear();
    unit(3, 12, 1000, 2000, 1000, 1000);
    drawing.showxline(3);
    l = of(DrawCall::Line);
    EXPECT_EQ(l[0].args, (std::vector<double>{1000, 1125, 970, 1305}));

    // Zero length: both differences count as 1, so P1 and P2 lie 60 / sqrt 2
    // = 42.43 twips up-left and down-right of the point.
    canvas.calls.clear();
    unit(3, 12, 1000, 1000, 1000, 1000);
    drawing.showxline(3);
    const auto c = of(DrawCall::Circle);
    ASSERT_EQ(c.size(), 3u);
    expectPoint(c[0], 1000 - 42.43, 1000 - 42.43, 0.01, "P1");
    expectPoint(c[1], 1000 + 42.43, 1000 + 42.43, 0.01, "P2");
}

TEST_F(Run, AReceptorLiesBesideItsStartWithAWindSector) {
    struct Case {
        float cmr, cmdrop;
        int xend;
        double span;
    } cases[] = {
        {270, 1, 1500, 0.5}, {90, 0.2, 500, 0.5}, {180, 0, 500, 0.5}, {181, 2, 1500, 0.25},
    };
    for (const auto& c : cases) {
        canvas.calls.clear();
        unitrec& u = unit(4, 57, 1000, 3000, 0, 0);
        u.cmr = c.cmr;
        u.cmdrop = c.cmdrop;
        u.leng = 800;
        drawing.showxline(4);
        EXPECT_EQ(u.xend, c.xend) << c.cmr;
        EXPECT_EQ(u.yend, 3000) << c.cmr;
        const auto circles = of(DrawCall::Circle);
        ASSERT_EQ(circles.size(), 1u) << c.cmr; // the sector; no markers
        const DrawCall& s = circles[0];
        EXPECT_EQ(s.args, (std::vector<double>{1000, 3000, 800}));
        // F = (90 - cmr, plus 360 when below 0) / 180 x 3.1415; both radii drawn.
        double F = 90 - c.cmr;
        if (F < 0) F += 360;
        F = F / 180 * 3.1415;
        EXPECT_NEAR(-s.parts.start, F == 0 ? 0.001 : F, 1e-9) << c.cmr;
        EXPECT_NEAR(-s.parts.end - F, c.span, 1e-9) << c.cmr;
        EXPECT_EQ(s.state.fill, colors::pink);
        EXPECT_EQ(s.color, colors::darkRed);
        EXPECT_EQ(canvas.fillColor(), platform::black); // restored
        // No run line and no arrow: only the icon's lines.
        EXPECT_EQ(of(DrawCall::Line).size(), 3u) << c.cmr; // the receptor icon has three lines
    }
}

TEST_F(Run, ColoursMarkersAndIconsByType) {
    struct Case {
        int type;
        platform::Color run;
        bool markers, arrow, icon;
    } cases[] = {
        {12, platform::black, true, true, true},      {16, colors::paleBlue, true, true, false},
        {63, colors::paleBlue, false, false, false},  {47, colors::blue, true, true, false},
        {48, colors::grey, true, true, false},        {49, colors::brown, true, true, false},
    };
    session->window.shownumbers = 0;
    for (const auto& c : cases) {
        canvas.calls.clear();
        unit(8, c.type, 1000, 1000, 3000, 2000);
        drawing.showxline(8);
        const auto lines = of(DrawCall::Line);
        ASSERT_FALSE(lines.empty()) << c.type;
        // The run is the first line in its colour after the arrow.
        const std::size_t runAt = c.arrow ? 2 : 0;
        ASSERT_GT(lines.size(), runAt) << c.type;
        EXPECT_EQ(lines[runAt].color, c.run) << c.type;
        EXPECT_EQ(lines[runAt].args, (std::vector<double>{1000, 1000, 3000, 2000})) << c.type;
        EXPECT_EQ(lines.size() > runAt + 1, c.icon) << c.type;
        EXPECT_EQ(of(DrawCall::Circle).size(), c.markers ? 3u : 0u) << c.type;
    }
}

TEST_F(Run, IconsBySizeAndKind) {
    // Each unit's icon is the one drawunit draws for the type and size.
    auto iconCalls = [&](int type, double x, double y, double size) {
        platform::RecordingCanvas other;
        SheetDrawing d(*session, other);
        d.drawunit(type, x, y, size);
        std::vector<std::string> out;
        for (const auto& c : other.calls) out.push_back(c.describe());
        return out;
    };
    struct Case {
        int type;
        float rad, uvent;
        int iconType;
        double size;
        bool atEnd;
    } cases[] = {
        {46, 0, 0, 46, 0, true},     {41, 2.5f, 0, 412, 0, false}, {41, 3.5f, 0, 414, 0, false},
        {41, 0.4f, 0, 410, 0, false}, {34, 0, 0.3f, 34, 30, false}, {34, 0, 0.7f, 34, 40, false},
        {34, 0, 2, 34, 44, false},   {51, 10, 0, 51, 30, false},   {51, 20, 0, 51, 40, false},
    };
    session->window.shownumbers = 0;
    session->window.showarrows = 0;
    for (const auto& c : cases) {
        canvas.calls.clear();
        unitrec& u = unit(6, c.type, 1000, 1000, 3000, 2000);
        u.rad = c.rad;
        u.uvent = c.uvent;
        drawing.showxline(6);
        // After the three markers and the run come the icon's figures.
        std::vector<std::string> drawn;
        for (std::size_t i = 4; i < canvas.calls.size(); ++i) drawn.push_back(canvas.calls[i].describe());
        const auto expected = iconCalls(c.iconType, c.atEnd ? 3000 : 1000, c.atEnd ? 2000 : 1000, c.size);
        ASSERT_FALSE(expected.empty()) << c.type;
        EXPECT_EQ(drawn, expected) << c.type << " " << c.rad << " " << c.uvent;
    }
}

TEST_F(Run, ANumberWithACommentAndTheEmissionMark) {
    unit(12, 12, 1000, 1000, 2000, 1000).commentslot = 3;
    session->window.emissionimage = 1;
    double& e = session->calc.unitresults[12].e;
    drawing.showxline(12);
    EXPECT_EQ(of(DrawCall::Text)[0].text, "12 C");
    EXPECT_EQ(of(DrawCall::Circle).size(), 3u); // no mark without an emission
    EXPECT_EQ(canvas.fillStyle(), FillStyle::Solid);

    canvas.calls.clear();
    e = 0.01f;
    drawing.showxline(12);
    const auto c = of(DrawCall::Circle);
    ASSERT_EQ(c.size(), 4u);
    // 300 twips above P1 = (1060, 1000), radius 120, hatched, dark red.
    expectPoint(c[0], 1060, 700, 0.1, "mark");
    EXPECT_EQ(c[0].args[2], 120);
    EXPECT_EQ(c[0].state.fillStyle, FillStyle::UpwardDiagonal);
    EXPECT_EQ(c[0].color, colors::darkRed);
    EXPECT_EQ(canvas.fillStyle(), FillStyle::Solid);
}

TEST_F(Run, EraseRedrawsTheRunInWhiteAndLeavesTheIcon) {
    unit(7, 12, 1000, 1000, 2000, 1500);
    drawing.showxline(7);
    const std::size_t iconLines = 7; // type 12's icon
    const std::size_t drawnLines = of(DrawCall::Line).size();
    canvas.calls.clear();
    drawing.showxline(-1);
    const auto lines = of(DrawCall::Line);
    EXPECT_EQ(lines.size(), drawnLines - iconLines); // arrow and run, no icon
    for (const auto& l : lines) EXPECT_EQ(l.color.value_or(l.state.fore), platform::white);
    for (const auto& c : of(DrawCall::Circle)) {
        EXPECT_EQ(c.color, platform::white);
        EXPECT_EQ(c.state.fill, platform::white);
    }
    ASSERT_EQ(of(DrawCall::Text).size(), 1u);
    EXPECT_EQ(of(DrawCall::Text)[0].state.fore, platform::white);
    EXPECT_EQ(session->window.drawnunit, 7);
    EXPECT_EQ(canvas.fillColor(), platform::white);
    EXPECT_EQ(canvas.foreColor(), platform::white);
    EXPECT_EQ(canvas.fillStyle(), FillStyle::Solid);
}

TEST_F(Run, PrintingDrawsOutlineMarkersTheThirdAtTheEndAndNoArrowOrMark) {
    unit(2, 12, 1000, 1000, 2000, 1000);
    session->window.toprinter = 1;
    session->window.emissionimage = 1;
    session->calc.unitresults[2].e = 1;
    headless.printer.setFontSize(12);
    drawing.showxline(2);
    std::vector<DrawCall> circles, lines, texts;
    for (const auto& c : printed()) {
        if (c.kind == DrawCall::Circle) circles.push_back(c);
        if (c.kind == DrawCall::Line) lines.push_back(c);
        if (c.kind == DrawCall::Text) texts.push_back(c);
    }
    ASSERT_EQ(circles.size(), 3u);
    expectPoint(circles[0], 1060, 1000, 0.1, "P1");
    expectPoint(circles[1], 1940, 1000, 0.1, "P2");
    expectPoint(circles[2], 2000, 1000, 0, "end");
    EXPECT_EQ(circles[2].args[2], 50);
    EXPECT_FALSE(circles[0].color);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].state.fontSize, 8);
    EXPECT_TRUE(texts[0].state.fontTransparent);
    EXPECT_EQ(headless.printer.fontSize(), 12);
    EXPECT_EQ(lines[0].args, (std::vector<double>{1000, 1000, 2000, 1000})); // the run, then the icon
    // Nothing but the icon's fill style changes reach the canvas.
    EXPECT_TRUE(canvas.of(DrawCall::Line).empty());
    EXPECT_TRUE(canvas.of(DrawCall::Circle).empty());
}

TEST_F(Run, NumbersOutsideTheUnitsAndFreeRecordsDrawNothing) {
    drawing.showxline(-1); // no unit drawn yet
    for (int n : {0, 401, 402, -2, 30000}) drawing.showxline(n);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(canvas.foreColor(), platform::black);
    unit(9, 12, 0, 0, 100, 100);
    drawing.showxline(9);
    session->project.units[9].type = 0;
    canvas.calls.clear();
    drawing.showxline(9);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(session->window.drawnunit, 9);
    // Far corners of the 16-bit range stay finite.
    unit(10, 12, -32768, -32768, 32767, 32767);
    drawing.showxline(10);
    for (const auto& c : canvas.calls)
        for (double a : c.args) EXPECT_TRUE(std::isfinite(a));
}

} // namespace
} // namespace tarven::sheet
