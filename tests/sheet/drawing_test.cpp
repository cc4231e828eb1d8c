// The drawing primitives, the icon language, the icon table and the icon
// labels, on the recording canvas and printer; the arc kinds on a real image.
#include "support/imagecanvas.h"
#include "platform/headless.h"
#include "platform/qt/qtcanvas.h"
#include "sheet/drawing.h"
#include "sheet/icons.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace tarven::sheet {
namespace {

using platform::CircleParts;
using platform::DrawCall;
using platform::FillStyle;

// Kept to six decimals because the circle kinds are compared to the last digit: 2, 3 and 4 times
// this value give the 3.141592, 4.712388 and 6.283184 expected below. A more exact value would
// fail those comparisons.
constexpr double halfPi = 1.570796;

// Records drawing calls instead of painting them. A test sets session->window or a unit, calls a
// drawing method, then reads the calls back from the canvas or from the printer's last page,
// depending on window.toprinter.
class Drawing : public ::testing::Test {
protected:
    Drawing() {
        // Names are stored at type minus 1: entry 2 belongs to type 3 and entry 11 to type 12, the
        // two types whose captions the active type box test reads.
        session->window.unittypes.assign(55, "");
        session->window.unittypes[2] = "manhole";
        session->window.unittypes[11] = "open trench";
        drawing.printer = &headless.printer;
    }
    std::vector<DrawCall> lines() const { return canvas.of(DrawCall::Line); }
    std::vector<DrawCall> circles() const { return canvas.of(DrawCall::Circle); }
    std::vector<DrawCall> texts() const { return canvas.of(DrawCall::Text); }
    // Gives the calls on the last page of the last document. The static empty list lets it return
    // a reference even when nothing has been printed. The reference points into the printer's own
    // data, so use it before the documents are cleared.
    const std::vector<DrawCall>& printed() const {
        static const std::vector<DrawCall> none;
        const auto* doc = headless.printer.lastDocument();
        return doc && !doc->pages.empty() ? doc->pages.back().calls : none;
    }
    unitrec& unit(int n) { return session->project.units[static_cast<std::size_t>(n)]; }

    // The order of these members matters: the session is built from the platform, and the drawing
    // holds references to the session and the canvas, so each must be declared after what it uses.
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    platform::RecordingCanvas canvas;
    SheetDrawing drawing{*session, canvas};
};

// A line's four twips, for comparisons.
std::vector<double> ends(const DrawCall& c) { return c.args; }

// Leading blanks are skipped, but a blank after a digit ends the number, so "1 2" gives 1. A sign
// counts only in front, so "0-1" gives 0, and a second point stops the reading, so "1.2." gives
// 1.2. A field without digits is 0.
TEST(ShapeField, ReadsSignDigitsAndPointUpToTheFirstStrayCharacter) {
    struct Case {
        const char* field;
        double value;
    } cases[] = {
        {"  3", 3},  {" -1", -1}, {"-10", -10}, {"03 ", 3},   {".5 ", 0.5}, {"-.5", -0.5}, {"1.5", 1.5},
        {"   ", 0},  {"0-1", 0},  {"-  ", 0},   {".75", 0.75}, {"2.5", 2.5}, {"1 2", 1},    {"+4 ", 4},
        {"abc", 0},  {"1.2.", 1.2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(shapefield(c.field), c.value) << '"' << c.field << '"';
}

// A command is seven characters: a letter and two fields of three. A shape whose length is not a
// multiple of 7 would lose its tail, because DRAW runs whole commands only.
TEST(IconTable, SixtyRowsOfWholeCommandsInTypeOrder) {
    const auto rows = icontable();
    ASSERT_EQ(rows.size(), 60u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].shape.size() % 7, 0u) << rows[i].type;
        EXPECT_GT(rows[i].scale, 0) << rows[i].type;
        if (i) {
            // Strictly less, so this rejects a repeated type as well as a wrong order.
            EXPECT_LT(rows[i - 1].type, rows[i].type);
        }
    }
    // Gaps inside the table as well as numbers just beyond its entries, such as 415 after 414 and
    // 554 before 555, must find nothing rather than a neighbouring row.
    for (int t : {6, 9, 16, 23, 41, 47, 48, 49, 50, 63, 415, 554}) EXPECT_FALSE(findicon(t)) << t;
    ASSERT_TRUE(findicon(413) && findicon(414));
    EXPECT_EQ(findicon(413)->shape.data(), findicon(414)->shape.data()); // one shape
    // Five commands of seven characters. The last has a blank second field, which reads as 0 and
    // so asks for the plain circle, kind 0.
    EXPECT_EQ(findicon(555)->shape, "L  0-10L  1  5T NorthM  0 -1C  1   ");
    EXPECT_EQ(findicon(3)->scale, 15);
    EXPECT_EQ(findicon(21)->scale, 6);
    // Shapes that several types share.
    EXPECT_EQ(findicon(8)->shape, findicon(39)->shape);
    EXPECT_EQ(findicon(29)->shape, findicon(30)->shape);
    EXPECT_EQ(findicon(36)->shape, findicon(60)->shape);
}

TEST_F(Drawing, TheWorkedExampleDrawsAClosedBar) {
    // Fields are multiplied by the scale of 50 and y grows downwards. The move goes to 1000 - 4 x
    // 50 = 800 and 2000 - 50 = 1950; the four lines then run 400 right, 50 up, 400 left and 50
    // down, back to the start.
    drawing.DRAW(0, 50, 1000, 2000, "M -4 -1L  8  0L  0 -1L -8  0L  0  1");
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(ends(l[0]), (std::vector<double>{800, 1950, 1200, 1950}));
    EXPECT_EQ(ends(l[1]), (std::vector<double>{1200, 1950, 1200, 1900}));
    EXPECT_EQ(ends(l[2]), (std::vector<double>{1200, 1900, 800, 1900}));
    EXPECT_EQ(ends(l[3]), (std::vector<double>{800, 1900, 800, 1950}));
    // Each command starts with a transparent fill; the last leaves it solid.
    for (const auto& c : l) EXPECT_EQ(c.state.fillStyle, FillStyle::Transparent);
    // Solid fill is what the next caller finds, so a shape drawn outside DRAW must set its own
    // fill style after an icon, not before it.
    EXPECT_EQ(canvas.fillStyle(), FillStyle::Solid);

    // The small icons halve it around the same origin.
    canvas.calls.clear();
    session->window.iconscale = 0.5;
    drawing.DRAW(0, 50, 1000, 2000, "M -4 -1L  8  0L  0 -1L -8  0L  0  1");
    ASSERT_EQ(lines().size(), 4u);
    EXPECT_EQ(ends(lines()[0]), (std::vector<double>{900, 1975, 1100, 1975}));
}

// With the origin at 0 and a line one unit long, the line's end x is the scale in use. Both limits
// are excluded: 10 and 1000 keep the scale of 50, while 11 and 999 replace it.
TEST_F(Drawing, TheSizeReplacesTheScaleOnlyStrictlyBetween10And1000) {
    struct Case {
        double size;
        double length;
    } cases[] = {{0, 50}, {10, 50}, {11, 11}, {999, 999}, {1000, 50}, {-20, 50}, {500, 500}};
    for (const auto& c : cases) {
        canvas.calls.clear();
        drawing.DRAW(c.size, 50, 0, 0, "L  1  0");
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0].args[2], c.length) << c.size;
    }
}

TEST_F(Drawing, CommandsMoveChainAndIgnoreARest) {
    // A shape of 13 characters runs its first command only.
    drawing.DRAW(0, 10, 100, 100, "L  1  0L  2  ");
    EXPECT_EQ(lines().size(), 1u);

    // Lines chain; a move is from the origin, not the pen.
    canvas.calls.clear();
    // The first line leaves the pen at 120, 100. The move still goes to 110, 100, one unit from
    // the origin; measured from the pen it would have reached 130.
    drawing.DRAW(0, 10, 100, 100, "L  2  0M  1  0L  0  1");
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(ends(lines()[1]), (std::vector<double>{110, 100, 110, 110}));
    canvas.calls.clear();
    drawing.DRAW(0, 10, 100, 100, "L  1  0L  0  1");
    EXPECT_EQ(ends(lines()[1]), (std::vector<double>{110, 100, 110, 110}));

    // "B" sets a new origin; unknown letters are skipped.
    canvas.calls.clear();
    // The new origin is the fields times the scale, 50 x 10 = 500, and is not added to the 100,
    // 100 passed in. The move then gives 510 and the line ends at 520.
    drawing.DRAW(0, 10, 100, 100, "B 50 50X  9  9M  1  0L  1  0");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(ends(lines()[0]), (std::vector<double>{510, 500, 520, 500}));

    // An empty shape draws nothing and leaves the fill solid.
    canvas.calls.clear();
    // Starts from a hatched fill so that the solid fill seen afterwards must come from DRAW
    // itself, even though it has no command to run.
    canvas.setFillStyle(FillStyle::UpwardDiagonal);
    drawing.DRAW(0, 10, 100, 100, "");
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(canvas.fillStyle(), FillStyle::Solid);
}

// The six characters after the letter are the text itself, not two number fields, so the blank is
// part of what is drawn. The line puts the pen at 800 - 10 x 40 = 400, where the text goes.
TEST_F(Drawing, TextGoesToTheCanvasPositionWithItsLeadingBlank) {
    drawing.DRAW(0, 40, 6000, 800, "L  0-10T North");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, " North");
    EXPECT_EQ(texts()[0].args, (std::vector<double>{6000, 400}));
}

// The first field is the radius, 2 x 40 = 80, and the second picks the kind. Kinds 7, 10 and 11
// pass angles of 0 and 0 with an aspect, which still makes a whole ellipse.
TEST_F(Drawing, CircleKindsPassTheirAnglesAndAspect) {
    struct Case {
        int kind;
        bool angles;
        double start, end;
        std::optional<double> aspect;
    } cases[] = {
        {0, false, 0, 0, {}},
        {1, true, -halfPi, halfPi, {}},
        {2, true, 0.01, 3.141592, {}},
        {3, true, halfPi, 4.712388, {}},
        {4, true, 3.141592, 6.283184, {}},
        {5, true, 0.001, halfPi, {}},
        {6, true, halfPi, 3.141592, {}},
        {7, true, 0, 0, 0.5},
        {8, true, 3.141592, 6.283184, 0.5},
        {9, true, 0, halfPi, {}},
        {10, true, 0, 0, 2},
        {11, true, 0, 0, 0.45},
    };
    for (const auto& c : cases) {
        canvas.calls.clear();
        // Exactly seven characters and the closing null: the kind is padded to three places, so 5
        // becomes "C  2  5" and 11 becomes "C  2 11".
        char shape[8];
        std::snprintf(shape, sizeof shape, "C  2%3d", c.kind);
        drawing.DRAW(0, 40, 1000, 1000, shape);
        ASSERT_EQ(circles().size(), 1u) << c.kind;
        const auto all = circles();
        const DrawCall& d = all[0];
        EXPECT_EQ(d.args, (std::vector<double>{1000, 1000, 80})) << c.kind;
        EXPECT_EQ(d.parts.angles, c.angles) << c.kind;
        EXPECT_DOUBLE_EQ(d.parts.start, c.start) << c.kind;
        EXPECT_DOUBLE_EQ(d.parts.end, c.end) << c.kind;
        EXPECT_EQ(d.parts.aspect, c.aspect) << c.kind;
        EXPECT_EQ(d.state.fillStyle, FillStyle::Transparent) << c.kind;
        // Kind 5 adds a barb up and inwards from the arc's right end.
        EXPECT_EQ(lines().size(), c.kind == 5 ? 1u : 0u) << c.kind;
    }
    canvas.calls.clear();
    // With radius 100 the arc's right end is at 1100, 1000, and the barb runs from there 20 left
    // and 30 up.
    drawing.DRAW(0, 100, 1000, 1000, "C  1  5");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(ends(lines()[0]), (std::vector<double>{1100, 1000, 1080, 970}));

    // Any other kind draws nothing.
    canvas.calls.clear();
    // Kinds 12, 1.5 and -1: above the range, between two kinds and below it. The fraction must not
    // be rounded to a neighbouring kind.
    drawing.DRAW(0, 40, 1000, 1000, "C  2 12C  21.5C  2 -1");
    EXPECT_TRUE(circles().empty());
}

// The two targets choose differently. In these rows the canvas gets angles as soon as one of the
// three values is not 0, but the printer gets them only with an end angle. A start of 1 alone
// therefore draws on the canvas and prints nothing.
TEST_F(Drawing, CirclevPassesThePartsEachTargetTakes) {
    struct Case {
        double start, end, aspect;
        // canvas: angles passed, aspect passed; printer: drawn, angles, aspect
        bool cAngles, cAspect, pDrawn, pAngles, pAspect;
    } cases[] = {
        {0, 0, 0, false, false, true, false, false},
        {-halfPi, halfPi, 0, true, false, true, true, false},
        {0, 0, 0.5, true, true, true, false, true},
        {1, 0, 0, true, false, false, false, false},
        {1, 2, 0.5, true, true, true, true, true},
        {0, 2, 0, true, false, true, true, false},
    };
    for (const auto& c : cases) {
        canvas.calls.clear();
        session->window.toprinter = 0;
        drawing.circlev(10, 20, 30, c.start, c.end, c.aspect);
        ASSERT_EQ(circles().size(), 1u);
        EXPECT_EQ(circles()[0].parts.angles, c.cAngles) << c.start << " " << c.end << " " << c.aspect;
        EXPECT_EQ(circles()[0].parts.aspect.has_value(), c.cAspect) << c.start << " " << c.end << " " << c.aspect;

        // Each case begins without documents and ends by killing its own, so the printed calls
        // belong to that case alone and a case that prints nothing reads as empty.
        headless.printer.documents.clear();
        session->window.toprinter = 1;
        drawing.circlev(10, 20, 30, c.start, c.end, c.aspect);
        const auto& p = printed();
        ASSERT_EQ(p.size(), c.pDrawn ? 1u : 0u) << c.start << " " << c.end << " " << c.aspect;
        if (c.pDrawn) {
            EXPECT_EQ(p[0].parts.angles, c.pAngles);
            EXPECT_EQ(p[0].parts.aspect.has_value(), c.pAspect);
        }
        headless.printer.killDoc();
    }
    EXPECT_EQ(circles().size(), 1u); // the printer calls never reached the canvas
}

TEST_F(Drawing, OnlyExactlyOneSendsLinesAndCirclesToThePrinter) {
    // Just below 1 must still count as the screen: a test for non-zero, or a rounded value, would
    // send this line to the printer.
    session->window.toprinter = 0.999f;
    drawing.linev(0, 0, 10, 10);
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(headless.printer.operations, 0);

    // Printing an icon: its lines and circles reach the printer, its erase
    // box, strokes and text stay on the canvas.
    session->window.toprinter = 1.0f;
    canvas.calls.clear();
    drawing.DRAW(0, 10, 1000, 1000, "L  1  0C  1  0E  2  2R  1  1T abcde");
    EXPECT_EQ(lines().size(), 3u); // the strokes at x 1000, 1005 and 1010
    EXPECT_EQ(canvas.of(DrawCall::Box).size(), 1u);
    EXPECT_EQ(texts().size(), 1u);
    ASSERT_EQ(printed().size(), 2u);
    EXPECT_EQ(printed()[0].kind, DrawCall::Line);
    EXPECT_EQ(printed()[1].kind, DrawCall::Circle);
}

TEST_F(Drawing, EraseBoxAndRandomStrokes) {
    // The box starts at the pen, 1010, 1010, and its far corner is 40 right and 20 up. The corners
    // are kept in that order and not sorted, so the second y is the smaller.
    drawing.DRAW(0, 10, 1000, 1000, "M  1  1E  4 -2");
    const auto boxes = canvas.of(DrawCall::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].filled);
    EXPECT_EQ(boxes[0].color, platform::white);
    EXPECT_EQ(boxes[0].args, (std::vector<double>{1010, 1010, 1050, 990}));

    // Strokes every 5 twips from x to x + dx, each up by a fraction of dy plus
    // one, in dark green; the fractions are those of the headless platform's
    // generator, fixed at the start seed.
    canvas.calls.clear();
    // A second generator with the same seed predicts the strokes only if each stroke takes one
    // number, in order, and the erase box above took none.
    platform::Random same = platform::Random::withFixedSeed(platform::Random::startSeed);
    drawing.DRAW(0, 10, 1000, 1000, "R  2  4");
    const auto l = lines();
    ASSERT_EQ(l.size(), 5u);
    for (std::size_t i = 0; i < l.size(); ++i) {
        const double x = 1000 + 5.0 * static_cast<double>(i);
        EXPECT_EQ(l[i].color, platform::rgb(0, 128, 0));
        EXPECT_EQ(l[i].args[0], x);
        EXPECT_EQ(l[i].args[2], x);
        EXPECT_EQ(l[i].args[1], 1000);
        // The height is 4 x 10 = 40 times the fraction, plus 1. A fraction of 0.5 would end at
        // 1000 - 20 - 1 = 979, and a fraction of 0 still leaves a stroke of one twip.
        EXPECT_DOUBLE_EQ(l[i].args[3], 1000 - static_cast<double>(same.uniform()) * 40 - 1);
    }
    canvas.calls.clear();
    // A negative width puts the end left of the start, so the stepping loop has nothing to do.
    drawing.DRAW(0, 10, 1000, 1000, "R -2  4");
    EXPECT_TRUE(lines().empty());
}

// The labels come from the record of window.drawnunit, not from the type passed in. A type without
// a row must skip only the shape and still go on to the waste number and its circle.
TEST_F(Drawing, IconsWithoutARowStillDrawTheLabelsOfTheDrawnUnit) {
    unit(5).type = 6;
    unit(5).waste = 7;
    session->window.drawnunit = 5;
    for (int t : {6, 9, 16, 23, 41, 47, 48, 49, 50}) {
        canvas.calls.clear();
        drawing.drawunit(t, 2000, 3000, 0);
        EXPECT_TRUE(lines().empty()) << t;
        ASSERT_EQ(texts().size(), 1u) << t;
        EXPECT_EQ(texts()[0].text, "7");
        EXPECT_EQ(circles().size(), 1u) << t;
    }
}

TEST_F(Drawing, DivertLabelsAndTheRepairOfADiversionToNothing) {
    unitrec& u = unit(5);
    u.type = 12;
    u.sheet = 2;
    u.xend = 3000;
    u.yend = 1500;
    session->window.drawnunit = 5;
    session->window.currentsheet = 2;
    const double h = canvas.textHeight("x");

    u.divert = 1;
    u.endunit = 8;
    drawing.drawunit(12, 1000, 1000, 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "...to unit  8");
    // The label starts 40 right of the unit's end point and is centred on its y, hence half the
    // text height is taken off.
    EXPECT_EQ(texts()[0].args, (std::vector<double>{3040, 1500 - h / 2}));

    // A target of 0 or of the unit itself leads nowhere. Drawing then changes the project record:
    // the end unit becomes the unit's own number and the diversion is switched off, so drawunit is
    // not a read-only call.
    for (int end : {0, 5}) {
        canvas.calls.clear();
        u.divert = 1;
        u.endunit = static_cast<std::int16_t>(end);
        drawing.drawunit(12, 1000, 1000, 0);
        EXPECT_TRUE(texts().empty()) << end;
        EXPECT_EQ(u.endunit, 5) << end;
        EXPECT_EQ(u.divert, 0) << end;
    }

    canvas.calls.clear();
    // The end unit is still 5, the unit's own number, after the loop. That does not cancel this
    // label, so the repair must not be applied to this value of divert.
    u.divert = 3;
    drawing.drawunit(12, 1000, 1000, 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "...to waste  2");
    canvas.calls.clear();
    // The unit is on sheet 2, so its label disappears when another sheet is current.
    session->window.currentsheet = 1;
    drawing.drawunit(12, 1000, 1000, 0);
    EXPECT_TRUE(texts().empty());

    // A drawn unit outside 1 to 400 has no labels and is not touched.
    for (int d : {0, -1, 401, 402}) {
        canvas.calls.clear();
        session->window.drawnunit = static_cast<std::int16_t>(d);
        drawing.drawunit(12, 1000, 1000, 0);
        EXPECT_TRUE(texts().empty()) << d;
        // The icon itself is still drawn in full, seven lines for type 12; only the labels depend
        // on a valid unit number.
        EXPECT_EQ(lines().size(), 7u) << d;
    }
}

TEST_F(Drawing, TheWasteNumberAndItsCircles) {
    unitrec& u = unit(9);
    u.type = 12;
    session->window.drawnunit = 9;
    // The waste loading of unit 9 in the calculation's results; other units' do not count.
    resultrec& res = session->calc.unitresults[9];
    // Set at 12 because that is the unit's type: code that looked results up by type instead of
    // unit number would draw a second circle in the first case below.
    session->calc.unitresults[12].cwaste = 1;
    const double h = canvas.textHeight("7"), w = canvas.textWidth("7");

    drawing.drawunit(12, 2000, 3000, 0);
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(circles().empty());

    // The outer circle needs both a loading and showwasteload; either alone gives just the inner
    // one. Radius and height follow the icon scale: the centre is 420 above the point at scale 1,
    // 3000 - 420 = 2580, and 210 above at 0.5, giving 2790.
    struct Case {
        double cwaste;
        std::int16_t showload;
        double iconscale;
        std::vector<double> radii;
        double centreY;
    } cases[] = {
        {0, 1, 1, {120}, 2580},
        {0.2, 0, 1, {120}, 2580},
        {0.2, 1, 1, {120, 150}, 2580},
        {0, 0, 0.5, {60}, 2790},
    };
    u.waste = 7;
    for (const auto& c : cases) {
        canvas.calls.clear();
        res.cwaste = static_cast<float>(c.cwaste);
        session->window.showwasteload = c.showload;
        session->window.iconscale = c.iconscale;
        drawing.drawunit(12, 2000, 3000, 0);
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_EQ(texts()[0].text, "7");
        // Centred on x, its middle 410 above the point whatever the icon scale.
        EXPECT_EQ(texts()[0].args, (std::vector<double>{2000 - w / 2, 3000 - 410 - h / 2}));
        const auto cs = circles();
        ASSERT_EQ(cs.size(), c.radii.size());
        for (std::size_t i = 0; i < cs.size(); ++i)
            EXPECT_EQ(cs[i].args, (std::vector<double>{2000, c.centreY, c.radii[i]}));
    }
}

TEST_F(Drawing, TheExitIconAndTheNorthArrow) {
    const double h = canvas.textHeight("EXIT");
    drawing.drawunit(46, 1000, 2000, 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "EXIT");
    EXPECT_EQ(texts()[0].args, (std::vector<double>{940, 1830 - h / 2}));
    EXPECT_EQ(lines().size(), 7u);

    // The sheet passes size 50 for the north arrow: scale 50, not 40.
    canvas.calls.clear();
    // 800 - 10 x 50 = 300 is the top of the shaft, and the next line ends at 6050, 550, where the
    // text starts. The move then returns to the origin and goes one unit up, so the circle's
    // centre is at 750.
    drawing.drawunit(555, 6000, 800, 50);
    ASSERT_GE(lines().size(), 2u);
    EXPECT_EQ(ends(lines()[0]), (std::vector<double>{6000, 800, 6000, 300}));
    EXPECT_EQ(ends(lines()[1]), (std::vector<double>{6000, 300, 6050, 550}));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].args, (std::vector<double>{6050, 550}));
    ASSERT_EQ(circles().size(), 1u);
    EXPECT_EQ(circles()[0].args, (std::vector<double>{6000, 750, 50}));
}

// Labels that drawunit adds go to the printer, unlike text commands inside a shape. The size of 8
// is set for them and the caller's 12 put back, and the icon's own label comes before the waste
// number.
TEST_F(Drawing, PrintingKeepsThePrinterFontSizeAndPrintsLabelsAtEight) {
    unitrec& u = unit(3);
    u.type = 46;
    u.waste = 2;
    session->window.drawnunit = 3;
    session->window.toprinter = 1;
    headless.printer.setFontSize(12);
    drawing.drawunit(46, 1000, 2000, 0);
    EXPECT_EQ(headless.printer.fontSize(), 12);
    std::vector<std::string> printedTexts;
    for (const auto& c : printed()) {
        if (c.kind != DrawCall::Text) continue;
        printedTexts.push_back(c.text);
        EXPECT_EQ(c.state.fontSize, 8) << c.text;
    }
    EXPECT_EQ(printedTexts, (std::vector<std::string>{"EXIT", "2"}));
    EXPECT_TRUE(texts().empty());
}

// Type 12 takes seven lines, so the job breaks off inside the first icon with three calls on the
// page. The failure must get from there to printJob, which kills the document and shows the
// message; swallowing it on the way would let the second icon print.
TEST_F(Drawing, APrinterFailureInsideAnIconEndsThePrintJobWithOneMessage) {
    session->window.toprinter = 1;
    headless.printer.failAt = 3;
    const bool done = platform::printJob(headless.printer, headless.messages, [&] {
        drawing.drawunit(12, 1000, 1000, 0);
        drawing.drawunit(14, 3000, 1000, 0);
        headless.printer.endDoc();
    });
    EXPECT_FALSE(done);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "printer error");
    ASSERT_EQ(headless.printer.documents.size(), 1u);
    EXPECT_TRUE(headless.printer.documents[0].killed);
    EXPECT_EQ(headless.printer.documents[0].pages[0].calls.size(), 3u);
}

TEST_F(Drawing, TheActiveTypeBox) {
    session->project.unitcount = 12;
    const ActiveTypeCaptions cap = drawing.defaultunit();
    EXPECT_EQ(cap.label10, "edit unit  12");
    EXPECT_EQ(cap.label5, "manhole");
    const auto boxes = canvas.of(DrawCall::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args, (std::vector<double>{8775 - 1335, 0, 8775, 855}));
    EXPECT_TRUE(boxes[0].filled);
    EXPECT_EQ(boxes[0].color, platform::white);
    // Type 3's icon at the box's middle, 855 / 1.3 down: its first line
    // starts 2 x 15 left of that point.
    ASSERT_FALSE(lines().empty());
    // (linev takes single-precision numbers.)
    EXPECT_NEAR(lines()[0].args[0], 8775 - 1335 / 2.0 - 30, 1e-3);
    EXPECT_NEAR(lines()[0].args[1], 855 / 1.3, 1e-3);

    // While printing the box goes to the printer.
    session->window.toprinter = 1;
    session->window.activeunittype = 12;
    canvas.calls.clear();
    EXPECT_EQ(drawing.defaultunit().label5, "open trench");
    EXPECT_TRUE(canvas.of(DrawCall::Box).empty());
    ASSERT_FALSE(printed().empty());
    // The box must be the first call: it is filled white and would cover an icon drawn before it.
    EXPECT_EQ(printed()[0].kind, DrawCall::Box);
}

// The arc kinds and a hatched pie on a real image: 10 twips to the pixel.
class ImageDrawing : public ::testing::Test {
protected:
    // The references below are bound before this runs, and one test starts the surface again with
    // another size. Starting must therefore refill the same image and canvas objects, not replace
    // them.
    void SetUp() override { surface.start(6000, 4000); }
    // Any dark pixel within one pixel of the point.
    bool inked(double x, double y) const { return surface.dark(x, y, 1) > 0; }
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    testing::ImageCanvas surface;
    QImage& image = surface.image;
    platform::QtImageCanvas& canvas = surface.canvas;
    SheetDrawing drawing{*session, canvas};
};

TEST_F(ImageDrawing, TwelveArcKindsAndAHatchedPie) {
    const double r = 400, pi = 3.141592653589793;
    // The outline point at angle a (degrees, counter-clockwise), with an aspect.
    auto point = [&](double cx, double cy, double a, double aspect) {
        double rx = r, ry = r;
        if (aspect < 1) ry = r * aspect;
        if (aspect > 1) rx = r / aspect;
        return std::pair<double, double>{cx + rx * std::cos(a * pi / 180), cy - ry * std::sin(a * pi / 180)};
    };
    // Sample angles stay 10 degrees or more from an arc's ends. At 40 pixels of radius, the one
    // pixel of tolerance is worth about 1.4 degrees, so points nearer the ends could pass or fail
    // by rounding.
    struct Case {
        int kind;
        double aspect;
        std::vector<double> set;   // angles whose outline points are inked
        std::vector<double> clear; // angles whose outline points are not
    } cases[] = {
        {0, 1, {0, 90, 180, 270}, {}},
        {1, 1, {0, 90, 180, 270}, {}},
        {2, 1, {10, 90, 170}, {225, 270, 315}},
        {3, 1, {100, 180, 260}, {0, 45, 315}},
        {4, 1, {190, 270, 350}, {45, 90, 135}},
        {5, 1, {10, 45, 80}, {135, 225, 315}},
        {6, 1, {100, 135, 170}, {45, 225, 315}},
        {7, 0.5, {0, 90, 180, 270}, {}},
        {8, 0.5, {190, 270, 350}, {90}},
        {9, 1, {10, 45, 80}, {135, 225, 315}},
        {10, 2, {0, 90, 180, 270}, {}},
        {11, 0.45, {0, 90, 180, 270}, {}},
    };
    for (const auto& c : cases) {
        canvas.clear();
        const double cx = 3000, cy = 2000;
        char shape[8];
        std::snprintf(shape, sizeof shape, "C 10%3d", c.kind);
        drawing.DRAW(0, 40, cx, cy, shape);
        for (double a : c.set) {
            auto [x, y] = point(cx, cy, a, c.aspect);
            EXPECT_TRUE(inked(x, y)) << "kind " << c.kind << " at " << a;
        }
        for (double a : c.clear) {
            auto [x, y] = point(cx, cy, a, c.aspect);
            EXPECT_FALSE(inked(x, y)) << "kind " << c.kind << " at " << a;
        }
        // Icon circles are never filled.
        EXPECT_FALSE(inked(cx + r / 4, cy + r / 8)) << "kind " << c.kind;
        if (c.kind == 1) {
            // Kind 1 starts at a negative angle, which means the quarter turn of the same size
            // with a radius drawn to it. Start and end then coincide, giving a full circle with
            // one line up.
            EXPECT_TRUE(inked(cx, cy - r / 2)); // the radius straight up
        } else if (c.kind == 0) {
            EXPECT_FALSE(inked(cx, cy - r / 2));
        }
    }

    // A pie slice hatched in the fill colour, from 0 to a quarter turn.
    canvas.clear();
    canvas.setFillStyle(platform::FillStyle::UpwardDiagonal);
    // Negative angles ask for the radii that close the slice. Zero cannot carry a sign, so -0.001
    // stands for it. circlev uses the canvas's current fill, whereas DRAW makes it transparent
    // first.
    drawing.circlev(3000, 2000, 1000, -0.001, -halfPi, 0);
    int hatch = 0, blank = 0;
    // The centre is pixel 300, 200 and the radius 100 pixels. The farthest corner sampled is 69
    // right and 70 up, about 98 away, so the whole square lies within the slice and its blank
    // pixels are gaps between hatch lines.
    for (int y = 130; y < 195; ++y)
        for (int x = 305; x < 370; ++x) (qGray(image.pixel(x, y)) < 128 ? hatch : blank)++;
    EXPECT_GT(hatch, 100);
    EXPECT_GT(blank, 100);
    EXPECT_FALSE(inked(2500, 2500)); // the opposite quarter
}

// A picture of every icon for review (not asserted): build/icons.png.
TEST_F(ImageDrawing, AllIconsForReview) {
    // Ten columns and six rows of 1500 twips hold exactly the table's 60 icons; more rows in the
    // table would need a taller image.
    surface.start(15000, 9000);
    canvas.setFontName("DejaVu Serif");
    int i = 0;
    for (const IconRow& row : icontable()) {
        const double x = 750 + 1500.0 * (i % 10), y = 1300 + 1500.0 * (i / 10);
        canvas.setForeColor(platform::rgb(160, 160, 160));
        canvas.text(x - 700, y - 1200, std::to_string(row.type));
        // Back to black after the grey type number, so that the icon does not take the caption's
        // colour.
        canvas.setForeColor(platform::black);
        drawing.drawunit(row.type, x, y, 0);
        ++i;
    }
    image.save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/icons.png");
    SUCCEED();
}

} // namespace
} // namespace tarven::sheet
