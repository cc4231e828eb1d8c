// A diversion is drawn out of a unit's icon; a click on that icon with a
// diversion type chosen lays nothing and leaves no line waiting. Choosing
// another type then and dragging elsewhere lays the new unit where it was
// dragged, and the units that flow into the clicked icon keep their links.
// A vent link laid from where another starts leaves that one drawn and
// linked. Offscreen, through the type list and the canvas's own mouse
// events, on the process and municipal examples imported through the File
// menu.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class DiversionClick : public MainWindowFixture {
protected:
    void importexample(const std::string& name) {
        window->show();
        headless.files.answers = {std::string(TARVEN_EXAMPLES_DIR) + name + "/" + name + ".unt"};
        control<QAction>(window.get(), "cmdimportspreadsheet")->trigger();
        ASSERT_GT(session->project.unitcount, 0);
    }
    const unitrec& unit(int n) const { return session->project.units[static_cast<std::size_t>(n)]; }
    std::vector<unitrec> units() const { return {session->project.units.begin(), session->project.units.end()}; }

    // A point of the sheet shown at least 1000 twips from every unit's start
    // and end point.
    QPointF emptypoint(double fromx) const {
        const int sheet = session->window.currentsheet;
        for (double y = 600; y < 5000; y += 200)
            for (double x = fromx; x < 8000; x += 200) {
                bool free = true;
                for (int n = 1; n <= session->project.unitcount && free; ++n) {
                    const unitrec& u = unit(n);
                    if (u.type == 0 || u.sheet != sheet) continue;
                    free = std::hypot(x - u.xstart, y - u.ystart) > 1000 && std::hypot(x - u.xend, y - u.yend) > 1000;
                }
                if (free) return {x, y};
            }
        ADD_FAILURE() << "no free point on sheet " << sheet;
        return {};
    }
    // Unit n's icon, and the ends of the runs that reach it, moved onto the
    // whole pixel nearest to it: a hand's click can then release exactly on
    // the point its press snapped to.
    void ongrid(int n) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        const QPoint p = at(u.xstart, u.ystart);
        const auto x = static_cast<std::int16_t>(std::lround(window->scale().twips(p.x())));
        const auto y = static_cast<std::int16_t>(std::lround(window->scale().twips(p.y())));
        for (unitrec& v : session->project.units)
            if (v.xend == u.xstart && v.yend == u.ystart) {
                v.xend = x;
                v.yend = y;
            }
        u.xstart = x;
        u.ystart = y;
        ASSERT_EQ(at(x, y), p);
    }
    void drag(QPointF from, QPointF to) {
        QWidget* c = window->canvas();
        QTest::mousePress(c, Qt::LeftButton, {}, at(from.x(), from.y()));
        QTest::mouseMove(c, at((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(c, at(to.x(), to.y()));
        QTest::mouseRelease(c, Qt::LeftButton, {}, at(to.x(), to.y()));
    }

    // With the water diversion chosen, a click on the start of unit `target`
    // (which `upstream` flows into); then a manhole dragged elsewhere.
    void clickthendrag(int target, int upstream, const char* shot) {
        ASSERT_EQ(unit(upstream).endunit, target);
        ongrid(target);
        const unitrec& t = unit(target);
        window->sheet().Label6Click(t.sheet - 1);
        const int count = session->project.unitcount;
        const std::vector<unitrec> before = units();

        choosetype(47); // water diversion
        click(t.xstart, t.ystart);
        EXPECT_EQ(session->window.layingline, 0) << "a line waits after the click";
        EXPECT_EQ(session->project.unitcount, count);
        EXPECT_FALSE(control<QGroupBox>(window.get(), "Frame1")->isVisible());
        EXPECT_TRUE(units() == before) << "the click changed a unit";

        choosetype(5); // manhole
        const QPointF from = emptypoint(600);
        const QPointF to(from.x() + 1500, from.y());
        drag(from, to);
        grabWindow(window.get(), shot);
        ASSERT_EQ(session->project.unitcount, count + 1);
        const unitrec& n = unit(count + 1);
        EXPECT_EQ(n.type, 5);
        EXPECT_NEAR(n.xstart, from.x(), 15);
        EXPECT_NEAR(n.ystart, from.y(), 15);
        EXPECT_NEAR(n.xend, to.x(), 15);
        EXPECT_NEAR(n.yend, to.y(), 15);
        EXPECT_EQ(n.startunit, 0);
        EXPECT_EQ(unit(upstream).endunit, target) << "unit " << upstream << " re-linked";
        for (int k = 1; k <= count; ++k) EXPECT_TRUE(unit(k) == before[static_cast<std::size_t>(k)]) << "unit " << k;
    }
};

// Process example: manhole 1 (unit 4) flows into manhole 2 (unit 5).
TEST_F(DiversionClick, AClickOnAUnitLaysNothingAndTheNextDragStartsWhereItIsPressed) {
    importexample("process");
    clickthendrag(5, 4, "diversion-click-process");
}

// Municipal example: the aeration basin (unit 5) and the unit flowing in.
TEST_F(DiversionClick, AClickOnTheAerationBasinRelinksNothing) {
    importexample("municipal");
    ASSERT_EQ(unit(5).type, 28);
    int upstream = 0;
    for (int k = 1; k <= session->project.unitcount; ++k)
        if (k != 5 && unit(k).endunit == 5) upstream = k;
    ASSERT_GT(upstream, 0);
    clickthendrag(5, upstream, "diversion-click-municipal");
}

// The icon of manhole 2 as the process example places it (not moved onto
// the pixel grid): a hand's click or double-click on it or a few pixels off,
// also one that slips between press and release, with the water diversion
// chosen, leaves no line waiting and lays nothing.
TEST_F(DiversionClick, ClicksAndDoubleClicksAroundAnIconLeaveNothingWaiting) {
    importexample("process");
    const unitrec& t = unit(5);
    window->sheet().Label6Click(t.sheet - 1);
    const int count = session->project.unitcount;
    const std::vector<unitrec> before = units();
    choosetype(47);
    const QPoint centre = at(t.xstart, t.ystart);
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) {
            const QPoint q = centre + QPoint(dx, dy);
            QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, q);
            EXPECT_EQ(session->window.layingline, 0) << "click at " << dx << " " << dy;
            // The double-click as the window system sends it: press,
            // release, press and double-click, release.
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, window->canvas()->mapTo(window.get(), q));
            EXPECT_EQ(session->window.layingline, 0) << "double-click at " << dx << " " << dy;
            // Press and release through the window, the hand slipping a
            // pixel or two between them.
            QWindow* handle = window->windowHandle();
            const QPoint in = window->canvas()->mapTo(window.get(), q), slipped = in + QPoint(2, -1);
            QTest::mousePress(handle, Qt::LeftButton, {}, in);
            QTest::mouseMove(handle, in + QPoint(1, 0));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, slipped);
            EXPECT_EQ(session->window.layingline, 0) << "slipped click at " << dx << " " << dy;
        }
    EXPECT_EQ(session->project.unitcount, count);
    EXPECT_TRUE(units() == before);
}

// A diversion drawn out of the icon, not clicked, is laid as before.
TEST_F(DiversionClick, ADiversionDrawnOutOfAUnitIsLaid) {
    importexample("process");
    ongrid(5);
    const unitrec& t = unit(5);
    window->sheet().Label6Click(t.sheet - 1);
    const int count = session->project.unitcount;
    choosetype(47);
    drag(QPointF(t.xstart, t.ystart), QPointF(t.xstart + 200, t.ystart + 1500));
    ASSERT_EQ(session->project.unitcount, count + 1);
    EXPECT_EQ(unit(count + 1).type, 47);
    EXPECT_EQ(unit(count + 1).startunit, 5);
    EXPECT_EQ(unit(4).endunit, 5);
}

// Process example: a vent link from manhole 1's end to the separator's
// start, then a second one pressed exactly where the first starts and drawn
// along it to the clarifier, which takes no vent gas. The first link is not
// taken along with the band nor wiped from the drawing by it, and keeps its
// links; the refusal is the clarifier's.
TEST_F(DiversionClick, ASecondVentLinkFromWhereTheFirstStartsLeavesTheFirstAsItIs) {
    importexample("process");
    window->sheet().Label6Click(unit(4).sheet - 1);
    choosetype(16); // vent link
    const unitrec a = unit(4), b = unit(7), clarifier = unit(9);
    ASSERT_EQ(clarifier.type, 25);
    drag(QPointF(a.xend, a.yend), QPointF(b.xstart, b.ystart));
    const int count = session->project.unitcount;
    const unitrec first = unit(count);
    ASSERT_EQ(first.type, 16);
    ASSERT_EQ(first.startunit, 4);
    ASSERT_EQ(first.endunit, 7);
    // Ink all along the first link (from a tenth to nine tenths of it), a
    // pixel either side allowed (any colour but the white of the canvas).
    auto inked = [&] {
        const QImage shown = window->canvas()->grab().toImage();
        for (int k = 1; k <= 9; ++k) {
            const double f = k / 10.0;
            const QPoint m = at(first.xstart + f * (first.xend - first.xstart), first.ystart + f * (first.yend - first.ystart));
            bool ink = false;
            for (int dy = -1; dy <= 1; ++dy) ink = ink || (shown.pixel(m.x(), m.y() + dy) & 0xffffff) != 0xffffff;
            if (!ink) return false;
        }
        return true;
    };
    ASSERT_TRUE(inked());
    headless.messages.shown.clear();
    QWidget* c = window->canvas();
    QTest::mousePress(c, Qt::LeftButton, {}, at(first.xstart, first.ystart));
    QTest::mouseMove(c, at((first.xstart + first.xend) / 2.0, first.ystart));
    QTest::mouseMove(c, at(clarifier.xstart - 300, clarifier.ystart));
    // The band swung off the first link: the link is still drawn.
    QTest::mouseMove(c, at(clarifier.xstart - 300, clarifier.ystart + 1200));
    EXPECT_TRUE(inked()) << "the band took the first link with it";
    QTest::mouseMove(c, at(clarifier.xstart, clarifier.ystart));
    QTest::mouseRelease(c, Qt::LeftButton, {}, at(clarifier.xstart, clarifier.ystart));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "Do not divert vent to this type of unit!!");
    EXPECT_EQ(session->project.unitcount, count);
    EXPECT_TRUE(unit(count) == first);
    EXPECT_EQ(session->window.layingline, 0);
    EXPECT_TRUE(inked()) << "the first link is gone from the drawing";
    grabWindow(window.get(), "vent-link-over-the-first");
}

} // namespace
} // namespace tarven::app
