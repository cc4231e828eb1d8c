// A diversion is drawn out of a unit's icon; a click on that icon with a
// diversion type chosen lays nothing and leaves no line waiting. Choosing
// another type then and dragging elsewhere lays the new unit where it was
// dragged, and the units that flow into the clicked icon keep their links.
// Offscreen, through the type list and the canvas's own mouse events, on
// the process and municipal examples imported through the File menu.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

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

    // The type list opened by its button, entry `type` chosen with a click.
    void choosetype(int type) {
        QTest::mouseClick(control<QPushButton>(window.get(), "Command1"), Qt::LeftButton);
        auto* list = control<QListWidget>(window.get(), "List1");
        ASSERT_TRUE(list->isVisible());
        QListWidgetItem* item = list->item(type <= 49 ? type - 1 : type - 2);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(session->window.activeunittype, type);
    }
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

} // namespace
} // namespace tarven::app
