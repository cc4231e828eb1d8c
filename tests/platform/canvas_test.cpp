// The drawing surfaces: the recording canvas and printer that tests read,
// the canvas over a QImage that the drawing sheet shows and one print job's
// failure handling.
#include "support/imagecanvas.h"
#include "support/tempdir.h"
#include "platform/headless.h"
#include "platform/qt/qtcanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarven::platform;

namespace {

constexpr double pi = 3.14159265358979323846;

TEST(RecordingCanvas, KeepsEachCallWithItsStateAndMovesThePosition) {
    RecordingCanvas c;
    c.setForeColor(rgb(1, 2, 3));
    c.setFillStyle(FillStyle::UpwardDiagonal);
    c.line(10, 20, 30, 40);
    EXPECT_EQ(c.currentX(), 30);
    EXPECT_EQ(c.currentY(), 40);
    c.circle(100, 200, 50, CircleParts::arc(-1, -2).in(rgb(9, 9, 9)));
    EXPECT_EQ(c.currentX(), 100);
    EXPECT_EQ(c.currentY(), 200);
    c.box(0, 0, 5, 5, white, true);
    c.text(7, 8, "abc");

    ASSERT_EQ(c.calls.size(), 4u);
    EXPECT_EQ(c.calls[0].kind, DrawCall::Line);
    EXPECT_EQ(c.calls[0].state.fore, rgb(1, 2, 3));
    EXPECT_FALSE(c.calls[0].color);
    EXPECT_EQ(c.calls[1].describe(), "circle at 100,200 radius 50 from -1 to -2 in rgb(9,9,9) fill upward diagonal rgb(0,0,0)");
    EXPECT_TRUE(c.calls[1].parts.angles);
    EXPECT_FALSE(c.calls[1].parts.aspect);
    EXPECT_TRUE(c.calls[2].filled);
    EXPECT_EQ(c.calls[2].color, white);
    EXPECT_EQ(c.calls[3].text, "abc");
    // Fixed metrics: a character 0.6 em, a line 1.2 em, at 8 points.
    EXPECT_EQ(c.textWidth("abc"), 3 * 8 * 12);
    EXPECT_EQ(c.textHeight("abc"), 8 * 24);
    c.clear();
    EXPECT_EQ(c.calls.back().kind, DrawCall::Clear);
    EXPECT_EQ(c.currentX(), 0);
}

TEST(RecordingPrinter, DrawsLikeACanvasAndCountsEveryStateChange) {
    RecordingPrinter p;
    p.setForeColor(rgb(255, 0, 0));
    p.circle(10, 10, 5, CircleParts::ellipse(0.5));
    p.line(0, 0, 1, 1);
    EXPECT_EQ(p.operations, 3);
    ASSERT_EQ(p.documents.size(), 1u);
    const auto& calls = p.documents[0].pages[0].calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].state.fore, rgb(255, 0, 0));
    EXPECT_EQ(calls[0].parts.aspect, 0.5);
    EXPECT_EQ(p.documents[0].pages[0].drawing[1], "line 0,0 to 1,1");

    p.failAt = 3;
    EXPECT_THROW(p.setFillColor(white), PrinterError);
}

TEST(PrintJob, OneFailureAbandonsTheDocumentWithOneMessage) {
    RecordingPrinter p;
    ScriptedMessageBoxes boxes;
    p.failAt = 2;
    int drawn = 0;
    EXPECT_FALSE(printJob(p, boxes, [&] {
        for (int i = 0; i < 100; ++i) {
            p.line(0, 0, i, i);
            ++drawn;
        }
        p.endDoc();
    }));
    EXPECT_EQ(drawn, 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "printer error");
    EXPECT_EQ(boxes.shown[0].buttons, Buttons::Ok);
    ASSERT_EQ(p.documents.size(), 1u);
    EXPECT_TRUE(p.documents[0].killed);

    // A declined output file is no error: nothing is shown.
    boxes.shown.clear();
    EXPECT_FALSE(printJob(p, boxes, [&] {
        p.text(0, 0, "x");
        throw PrintCancelled();
    }));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(p.documents.back().killed);

    EXPECT_TRUE(printJob(p, boxes, [&] {
        p.text(0, 0, "x");
        p.endDoc();
    }));
    EXPECT_TRUE(p.documents.back().ended);
}

// A 300 x 300 pixel image at 10 twips per pixel: 3000 x 3000 twips.
class ImageCanvas : public ::testing::Test {
protected:
    void SetUp() override { surface.start(3000, 3000); }
    bool inked(double xTwips, double yTwips) const {
        const QRgb px = surface.at(xTwips, yTwips);
        return qRed(px) < 250 || qGreen(px) < 250 || qBlue(px) < 250;
    }
    QRgb at(double xTwips, double yTwips) const { return surface.at(xTwips, yTwips); }
    tarven::testing::ImageCanvas surface;
    QImage& image = surface.image;
    QtImageCanvas& canvas = surface.canvas;
};

TEST_F(ImageCanvas, LinesBoxesAndColours) {
    canvas.setForeColor(rgb(0, 0, 255));
    canvas.line(100, 100, 2000, 100);
    EXPECT_EQ(at(1000, 100), qRgb(0, 0, 255));
    EXPECT_FALSE(inked(1000, 300));
    canvas.line(100, 500, 2000, 500, rgb(255, 0, 0));
    EXPECT_EQ(at(1000, 500), qRgb(255, 0, 0));
    canvas.box(500, 1000, 1500, 2000, rgb(0, 128, 0), true);
    EXPECT_EQ(at(1000, 1500), qRgb(0, 128, 0));
    // An outline box is filled by the fill style.
    canvas.setFillStyle(FillStyle::Transparent);
    canvas.box(2000, 1000, 2900, 2000);
    EXPECT_TRUE(inked(2000, 1500));
    EXPECT_FALSE(inked(2450, 1500));
    EXPECT_EQ(canvas.currentX(), 2900);
}

TEST_F(ImageCanvas, LinesAreAsWideAsTheLineWidth) {
    // At 10 twips to the pixel a screen pixel of 15 twips is 1.5 pixels: a
    // line of width 1 is 2 pixels wide, one of width 4 six pixels (60 twips).
    canvas.line(100, 1000, 2000, 1000);
    EXPECT_TRUE(inked(1000, 1000));
    EXPECT_FALSE(inked(1000, 1030));
    canvas.setLineWidth(4);
    canvas.line(100, 2000, 2000, 2000);
    EXPECT_TRUE(inked(1000, 2020));
    EXPECT_TRUE(inked(1000, 1980));
    EXPECT_FALSE(inked(1000, 2050));
    canvas.setLineWidth(0);
    EXPECT_EQ(canvas.lineWidth(), 1);
}

TEST_F(ImageCanvas, CirclesArcsPiesAndEllipses) {
    // Whole circle, solid fill in the fill colour, outline in a given colour.
    canvas.setFillStyle(FillStyle::Solid);
    canvas.setFillColor(rgb(255, 0, 0));
    canvas.circle(500, 500, 300, CircleParts::outline(rgb(128, 0, 0)));
    EXPECT_EQ(at(500, 500), qRgb(255, 0, 0));
    EXPECT_EQ(at(800, 500), qRgb(128, 0, 0));

    // The upper half: an open arc, not filled.
    canvas.circle(1500, 500, 300, CircleParts::arc(0.01, pi));
    EXPECT_TRUE(inked(1500, 200));
    EXPECT_FALSE(inked(1500, 800));
    EXPECT_FALSE(inked(1500, 400));

    // A negative start draws the radius to it: a whole circle and a radius up.
    canvas.setFillStyle(FillStyle::Transparent);
    canvas.circle(2500, 500, 300, CircleParts::arc(-pi / 2, pi / 2));
    EXPECT_TRUE(inked(2500, 350));  // on the radius
    EXPECT_FALSE(inked(2500, 650)); // below the centre, inside
    EXPECT_TRUE(inked(2500, 800));  // the lower side of the circle

    // Both negative: a pie slice, hatched in the fill colour; from 0 to pi/2
    // it is the upper right quarter.
    canvas.setFillStyle(FillStyle::UpwardDiagonal);
    canvas.setFillColor(black);
    canvas.circle(500, 2000, 600, CircleParts::arc(-0.001, -pi / 2));
    int hatch = 0, clear = 0;
    for (int y = 150; y < 195; ++y)
        for (int x = 55; x < 100; ++x) (qGray(image.pixel(x, y)) < 128 ? hatch : clear)++;
    EXPECT_GT(hatch, 50);
    EXPECT_GT(clear, 50);
    EXPECT_FALSE(inked(300, 2300)); // the lower left quarter stays clear

    // Aspect 0.5: half as high as wide.
    canvas.setFillStyle(FillStyle::Transparent);
    canvas.circle(2000, 2000, 600, CircleParts::ellipse(0.5));
    EXPECT_TRUE(inked(2000, 1700));
    EXPECT_FALSE(inked(2000, 1450));
    EXPECT_TRUE(inked(2600, 2000));
    // Aspect 2: the radius is the vertical one.
    canvas.circle(2000, 2000, 600, CircleParts::ellipse(2));
    EXPECT_TRUE(inked(2000, 1400));
    EXPECT_TRUE(inked(2300, 2000));
}

TEST_F(ImageCanvas, TextIsMeasuredInTwipsAndWrittenAtItsTopLeftCorner) {
    canvas.setFontName("DejaVu Serif");
    canvas.setFontSize(8);
    const double w8 = canvas.textWidth("North"), h8 = canvas.textHeight("North");
    EXPECT_GT(w8, 300);
    EXPECT_LT(w8, 800);
    EXPECT_GT(h8, 160); // an 8-point line is at least 160 twips
    EXPECT_LT(h8, 260);
    canvas.setFontSize(16);
    EXPECT_NEAR(canvas.textWidth("North"), 2 * w8, w8 * 0.15);
    canvas.setFontSize(8);
    canvas.text(1000, 1000, "North");
    int ink = 0;
    for (int y = 100; y < 100 + static_cast<int>(h8 / 10); ++y)
        for (int x = 100; x < 100 + static_cast<int>(w8 / 10); ++x) ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10);
    EXPECT_FALSE(inked(950, 950));

    // An opaque background wipes what stood under the text.
    canvas.box(0, 2000, 3000, 2500, black, true);
    canvas.setFontTransparent(false);
    canvas.text(100, 2100, "x");
    EXPECT_EQ(at(100, 2100), qRgb(255, 255, 255));
}

TEST_F(ImageCanvas, SavesABitmapAndClearsToWhite) {
    tarven::testing::TempDir scratch;
    canvas.line(0, 0, 3000, 3000);
    const std::string path = scratch.path() + "sheet.bmp";
    ASSERT_TRUE(canvas.saveBitmap(path));
    QImage back(QString::fromStdString(path));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    EXPECT_EQ(qGray(back.pixel(150, 150)), 0);
    EXPECT_FALSE(canvas.saveBitmap(scratch.path() + "missing-folder/x.bmp"));
    canvas.clear();
    EXPECT_FALSE(inked(1500, 1500));
}

} // namespace
