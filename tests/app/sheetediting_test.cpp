// Editing the sheet with the mouse in the main window, offscreen, as a user
// would: the first click on the start screen, a unit laid by press and
// release, its pop-up opened by a click on its icon, help on a pop-up
// button, and the unit-type list.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class SheetEditingTest : public MainWindowFixture {
protected:
    QPoint at(double x, double y) const { return QPoint(window->scale().px(x), window->scale().px(y)); }
    void press(Qt::MouseButton b, double x, double y) { QTest::mousePress(window->canvas(), b, {}, at(x, y)); }
    void release(double x, double y) { QTest::mouseRelease(window->canvas(), Qt::LeftButton, {}, at(x, y)); }
    void click(double x, double y) {
        press(Qt::LeftButton, x, y);
        release(x, y);
    }
};

TEST_F(SheetEditingTest, AClickOnAUnitsIconOpensItsPopup) {
    ASSERT_TRUE(window->canvas()->pictureShown());
    click(3000, 3000); // the start screen gives way to an empty project
    EXPECT_FALSE(window->canvas()->pictureShown());
    EXPECT_EQ(session->project.unitcount, 0);

    // A unit laid by pressing at one point and releasing at another.
    session->window.activeunittype = 12;
    press(Qt::LeftButton, 2000, 2000);
    release(4000, 2000);
    ASSERT_EQ(session->project.unitcount, 1);
    const unitrec& u = session->project.units[1];
    EXPECT_EQ(u.type, 12);
    EXPECT_NEAR(u.xstart, 2000, 15);
    EXPECT_NEAR(u.xend, 4000, 15);

    auto* frame = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());
    click(u.xstart, u.ystart);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), "Unit  1");
    EXPECT_EQ(control<QLabel>(window.get(), "Label2", 0)->text(), " 1");
    EXPECT_EQ(session->window.selectedunit, 1);
    // Its frame stands beside the unit, 300 twips below its icon, and right
    // of the unit's readout, whose values it leaves in sight.
    auto* readout = control<QLabel>(window.get(), "Label1");
    ASSERT_TRUE(readout->isVisible());
    EXPECT_GT(frame->x(), readout->geometry().right());
    EXPECT_NEAR(frame->y(), window->scale().px(u.ystart + 300), 1);
    for (const char* name : {"Command2", "Command4", "Command11", "Command12", "Command29", "Command13"})
        EXPECT_TRUE(control<QPushButton>(frame, name)->isVisible()) << name;
    EXPECT_EQ(control<QPushButton>(frame, "Command15", 1)->text(), "paste");
    grabWindow(window.get(), "main-window-unit-popup");

    // A right press on a button asks for that button's help.
    headless.help.requests.clear();
    QTest::mousePress(control<QPushButton>(frame, "Command11"), Qt::RightButton);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 509);
    EXPECT_EQ(headless.help.requests[0].helpFile, session->databases.datafolder + "TARVEN.hlp");

    // While the pop-up is open a click on the canvas lays nothing.
    click(6000, 4500);
    EXPECT_EQ(session->project.unitcount, 1);
    // A left press on its free area hides it (the balance diagram is not here).
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(frame->width() - 3, frame->height() - 3));
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(SheetEditingTest, TheTypeListSetsTheActiveTypeAndRedrawsItsBox) {
    click(3000, 3000);
    QTest::mouseClick(control<QPushButton>(window.get(), "Command1"), Qt::LeftButton);
    auto* list = control<QListWidget>(window.get(), "List1");
    ASSERT_TRUE(list->isVisible());
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_FALSE(headless.help.requests.empty());
    EXPECT_EQ(headless.help.requests.back().context, 520);

    QListWidgetItem* item = list->item(20); // type 21
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    EXPECT_EQ(session->window.activeunittype, 21);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(control<QLabel>(window.get(), "Label5")->text().toStdString(), item->text().toStdString());
    EXPECT_TRUE(control<QWidget>(window.get(), "Shape1")->isVisible());
}

} // namespace
} // namespace tarven::app
