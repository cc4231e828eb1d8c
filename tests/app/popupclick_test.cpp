// A click that closes the unit pop-up does nothing else: neither the second
// click of a double click on a pop-up button that closed it, landing on the
// canvas where the pop-up stood, nor a press on the canvas beside the open
// pop-up lays a unit or says anything. Before, on the town plant, a click
// where the pop-up had just been laid unit 15. Offscreen, the pointer's
// events given to the main window as the window system gives them, so that
// they reach whatever stands under the pointer.
#include "mainwindowfixture.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;

class PopupClick : public EmptyProjectFixture {
protected:
    void SetUp() override {
        EmptyProjectFixture::SetUp();
        if (HasFatalFailure()) return;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        loadset("town-plant", "town");
        ASSERT_EQ(session->project.unitcount, 14);
        opensbalancediagram();
        headless.messages.shown.clear();
    }
    // A click at `at` (a point of `w`) given to the main window's window.
    void clickat(QWidget* w, QPoint at) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window.get(), at));
    }
    // Nothing laid, nothing waiting, nothing said.
    void expectnothingelse() {
        EXPECT_EQ(session->project.unitcount, 14);
        EXPECT_EQ(session->window.layingline, 0);
        EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
        EXPECT_EQ(session->project.units[15].type, 0);
    }
    void closeotherwindows() {
        if (auto* w = window->propertyWindow()) w->hide();
        if (auto* d = window->findChild<QWidget*>(QStringLiteral("Form1"))) d->hide();
        headless.messages.shown.clear();
    }
};

// The pop-up of MH-2 (unit 9) closed by each of its commands that close it,
// and at once a second click beside where the pressed button was, too far
// for a double click: it lands on the canvas and lays nothing.
TEST_F(PopupClick, TheClickAfterAPopupCommandClosedItLaysNothing) {
    struct Case {
        const char* what;
        const char* button; // nullptr: the free area
    } cases[] = {{"Close", "Command13"}, {"Edit Properties", "Command2"}, {"the free area: the diagram", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QGroupBox* popup = popupof(9);
        ASSERT_TRUE(popup);
        QWidget* target = c.button ? static_cast<QWidget*>(control<QPushButton>(popup, c.button)) : popup;
        const QPoint at = c.button ? target->rect().center() : emptypoint(popup);
        const QPoint beside = at - QPoint(QGuiApplication::styleHints()->mouseDoubleClickDistance() + 6, 0);
        ASSERT_TRUE(popup->geometry().contains(target->mapTo(popup->parentWidget(), beside)));
        clickat(target, at);
        ASSERT_FALSE(popup->isVisible());
        closeotherwindows();
        clickat(target, beside);
        expectnothingelse();
        tarven::testing::grabWindow(window.get(), "popup-second-click");
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    }

    // A double click on Close: the same.
    QGroupBox* popup = popupof(9);
    ASSERT_TRUE(popup);
    QPushButton* close = control<QPushButton>(popup, "Command13");
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, close->mapTo(window.get(), close->rect().center()));
    EXPECT_FALSE(popup->isVisible());
    expectnothingelse();

    // A click there once a double click's time has passed is the sheet's
    // own: it starts a line as anywhere else.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    clickat(close, close->rect().center());
    EXPECT_EQ(session->window.layingline, 1);
    EXPECT_EQ(session->project.unitcount, 15);
}

// A unit's icon that the pop-up covered, clicked right after Close: its own
// pop-up opens, as anywhere else.
TEST_F(PopupClick, AUnitsIconWhereThePopupStoodOpensItsPopup) {
    const Project& p = session->project;
    for (int a = 1; a <= p.unitcount; ++a) {
        if (p.units[static_cast<std::size_t>(a)].type == 16 || p.units[static_cast<std::size_t>(a)].type >= 47) continue;
        QGroupBox* popup = popupof(a);
        if (!popup) continue;
        for (int b = 1; b <= p.unitcount; ++b) {
            const unitrec& u = p.units[static_cast<std::size_t>(b)];
            const QPoint icon = window->canvas()->mapTo(popup->parentWidget(), at(u.xstart, u.ystart));
            if (b == a || u.type == 16 || u.type >= 47 || !popup->geometry().adjusted(4, 4, -4, -4).contains(icon))
                continue;
            SCOPED_TRACE("the pop-up of unit " + std::to_string(a) + " over unit " + std::to_string(b));
            QPushButton* close = control<QPushButton>(popup, "Command13");
            clickat(close, close->rect().center());
            ASSERT_FALSE(popup->isVisible());
            clickat(window->canvas(), at(u.xstart, u.ystart));
            EXPECT_TRUE(popup->isVisible());
            EXPECT_EQ(session->window.selectedunit, b);
            EXPECT_EQ(session->project.unitcount, 14);
            return;
        }
        QTest::mouseClick(control<QPushButton>(popup, "Command13"), Qt::LeftButton);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    }
    FAIL() << "no pop-up of the town plant stands over another unit's icon";
}

// A press on the canvas beside the open pop-up closes it and does nothing
// else; before, it said the pop-up was open and left it so.
TEST_F(PopupClick, APressBesideTheOpenPopupOnlyClosesIt) {
    QGroupBox* popup = popupof(9);
    ASSERT_TRUE(popup);
    const unitrec& mh2 = session->project.units[9];
    const QPoint away = at(mh2.xstart + 4000, mh2.ystart + 2500);
    ASSERT_FALSE(popup->geometry().contains(window->canvas()->mapTo(popup->parentWidget(), away)));
    clickat(window->canvas(), away);
    EXPECT_FALSE(popup->isVisible());
    expectnothingelse();
}

} // namespace
} // namespace tarven::app
