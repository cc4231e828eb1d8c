// The unit commands in the main window, offscreen, through their buttons:
// break, delete, change unit, no wastes, straighten and the number prompt
// that diverts a unit's outflow.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class UnitCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        click(3000, 3000); // the start screen gives way to an empty project
        frame = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    }
    unitrec& place(int n, int type, int xs, int ys, int xe, int ye, int end = 0) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = 1;
        u.xstart = static_cast<std::int16_t>(xs);
        u.ystart = static_cast<std::int16_t>(ys);
        u.xend = static_cast<std::int16_t>(xe);
        u.yend = static_cast<std::int16_t>(ye);
        u.endunit = static_cast<std::int16_t>(end == 0 ? n : end);
        u.stat1 = 1;
        if (session->project.unitcount < n) session->project.unitcount = static_cast<std::int16_t>(n);
        return u;
    }
    unitrec& unit(int n) { return session->project.units[static_cast<std::size_t>(n)]; }
    void press(const char* name, int index = -1) {
        QWidget* parent = std::string_view(name) == "Command8" || std::string_view(name) == "Command7" ||
                                  std::string_view(name) == "Command20"
                              ? static_cast<QWidget*>(window.get())
                              : frame;
        QPushButton* b = control<QPushButton>(parent, name, index);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QGroupBox* frame = nullptr;
};

TEST_F(UnitCommandsTest, BreakDeleteAndNoWastesFromThePopup) {
    place(5, 3, 1000, 1500, 3000, 1500, 6).waste = 2;
    place(6, 12, 3000, 1500, 5000, 1500).startunit = 5;
    window->sheet().Label6Click(0);
    click(1000, 1500);
    press("Command29");
    EXPECT_EQ(unit(5).endunit, 5);
    EXPECT_EQ(unit(5).xend, 1300);
    EXPECT_EQ(unit(6).startunit, 0);
    EXPECT_TRUE(frame->isVisible()); // break leaves the pop-up open

    // The waste inlet "1" shows the waste list with "No wastes to unit".
    session->project.sumsvalid = 2;
    press("Command14", 0);
    EXPECT_EQ(session->project.sumsvalid, 0);
    press("Command20");
    EXPECT_EQ(unit(5).waste, 0);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(control<QListWidget>(window.get(), "List2")->isVisible());

    click(3000, 1500);
    ASSERT_TRUE(frame->isVisible());
    headless.help.requests.clear();
    QTest::mousePress(control<QPushButton>(frame, "Command11"), Qt::RightButton);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 509);
    press("Command11");
    EXPECT_EQ(unit(6).type, 0);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(UnitCommandsTest, ChangeUnitKeepsThePlaceLinksAndWastesAndTakesTheNewDefaults) {
    unitrec& u = place(4, 34, 2000, 2000, 4000, 2000, 7);
    u.waste = 3;
    u.startunit = 2;
    u.name = "my tank";
    place(7, 12, 4000, 2000, 6000, 2000);
    window->sheet().Label6Click(0);
    click(2000, 2000);
    press("Command4");
    auto* list = control<QListWidget>(window.get(), "List1");
    ASSERT_TRUE(list->isVisible());
    QListWidgetItem* clarifier = list->item(24); // type 25
    list->scrollToItem(clarifier);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(clarifier).center());
    EXPECT_EQ(unit(4).type, 25);
    EXPECT_EQ(unit(4).xstart, 2000);
    EXPECT_EQ(unit(4).endunit, 7);
    EXPECT_EQ(unit(4).startunit, 2);
    EXPECT_EQ(unit(4).waste, 3);
    EXPECT_EQ(std::string(unit(4).name.trimmed()).substr(0, 4), "def.");
    EXPECT_EQ(session->window.activeunittype, 25);
}

TEST_F(UnitCommandsTest, StraightenFromTheBottomRow) {
    place(1, 3, 1000, 1000, 3000, 1299, 2);
    place(2, 12, 3000, 1299, 5000, 1299);
    window->sheet().Label6Click(0);
    press("Command8", 3);
    EXPECT_EQ(unit(1).yend, 1000);
    EXPECT_EQ(unit(2).ystart, 1000);
}

TEST_F(UnitCommandsTest, TheNumberPromptDivertsTheUnitUnderThePointer) {
    place(12, 3, 1000, 2000, 3000, 2000);
    window->sheet().Label6Click(0);
    rest(3000, 2000);
    auto* divert = control<QPushButton>(window.get(), "Command8", 0);
    EXPECT_EQ(divert->text(), "divert flow from  12");
    press("Command8", 0);
    auto* label7 = control<QLabel>(window.get(), "Label7");
    auto* text3 = control<QLineEdit>(window.get(), "Text3");
    ASSERT_TRUE(label7->isVisible());
    EXPECT_EQ(label7->text(), "TRANSFER FROM UNIT  12 TO UNIT NUMBER? ");
    EXPECT_EQ(text3->text(), "0");
    grabWindow(window.get(), "main-window-number-prompt");
    // With the prompt open the pointer on an end point only asks to select.
    rest(3000, 2000);
    EXPECT_EQ(divert->text(), "SELECT UNIT ");
    text3->setText(QStringLiteral("500"));
    press("Command7");
    EXPECT_FALSE(label7->isVisible());
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, "There is no unit 500: unit numbers run from 1 to 400.");
    EXPECT_EQ(unit(12).endunit, 12);

    rest(3000, 2000);
    press("Command8", 1);
    EXPECT_EQ(label7->text(), "WASTE TRANSFER FROM UNIT  12 enter waste number");
    text3->setText(QStringLiteral("4"));
    press("Command7");
    EXPECT_EQ(unit(12).endunit, 0);
    EXPECT_EQ(unit(12).divert, 5);
}

} // namespace
} // namespace tarven::app
