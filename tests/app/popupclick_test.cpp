// A click that closes the unit pop-up does nothing else: a press on the
// canvas beside the open pop-up closes it and neither lays a unit nor says
// anything (before, it said the pop-up was open and left it so), and the
// second click of a double click on a pop-up command that closed it, landing
// on the canvas where the pop-up stood, lays nothing. On the town plant,
// offscreen, the pointer's events given to the main window as the window
// system gives them, so that they reach whatever stands under the pointer.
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

// A press on the canvas beside the open pop-up of MH-2 (unit 9).
TEST_F(PopupClick, APressBesideTheOpenPopupOnlyClosesIt) {
    QGroupBox* popup = popupof(9);
    ASSERT_TRUE(popup);
    const unitrec& mh2 = session->project.units[9];
    const QPoint away = at(mh2.xstart + 4000, mh2.ystart + 2500);
    ASSERT_FALSE(popup->geometry().contains(window->canvas()->mapTo(popup->parentWidget(), away)));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, window->canvas()->mapTo(window.get(), away));
    EXPECT_FALSE(popup->isVisible());
    expectnothingelse();
    tarven::testing::grabWindow(window.get(), "popup-closed-by-a-press-beside-it");
}

// A double click on each pop-up command that closes the pop-up.
TEST_F(PopupClick, TheSecondClickOfADoubleClickOnAPopupCommandLaysNothing) {
    struct Case {
        const char* what;
        const char* button; // nullptr: the free area
    } cases[] = {{"Close", "Command13"}, {"Edit Properties", "Command2"}, {"the free area: the diagram", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QGroupBox* popup = popupof(9);
        ASSERT_TRUE(popup);
        QWidget* target = c.button ? static_cast<QWidget*>(control<QPushButton>(popup, c.button)) : popup;
        const QPoint point = c.button ? target->rect().center() : emptypoint(popup);
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window.get(), point));
        EXPECT_FALSE(popup->isVisible());
        closeotherwindows();
        expectnothingelse();
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    }
}

} // namespace
} // namespace tarven::app
