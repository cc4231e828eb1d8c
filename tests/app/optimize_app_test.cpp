// The optimization window as a user reaches it in the maintenance build:
// chosen from the main window's menu, over a small calculated project, with
// the main window's "Update" and its waste grid used around it.
#include "mainwindowfixture.h"

#include "analysis/ui/frmoptzp.h"
#include "session/wasteediting.h"
#include "support/windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::app {
namespace {

using analysis::ui::FrmOptzp;

class MainWindowOptimize : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        session->build.maintflag = 1;
        window->load();
        surfaceproject();
        session->project.wastes[1].dissolved = 400;
        session->project.units[1].name = "surface";
        // The grid holds the wastes, as after a load.
        showwastes(*session);
        window->show();
    }
    void TearDown() override {
        if (optimizer) delete optimizer.data();
        MainWindowFixture::TearDown();
    }

    FrmOptzp* open() {
        // The menu item "optimize" (which states the build constants give
        // it is the menu's own matter).
        QAction* item = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdoptimize"));
        EXPECT_TRUE(item);
        if (!item) return nullptr;
        item->trigger();
        optimizer = window->findChild<FrmOptzp*>(QStringLiteral("frmoptzp"));
        EXPECT_TRUE(optimizer && optimizer->isVisible());
        return optimizer;
    }
    template <class T>
    T* get(const char* name, int index = -1) {
        return tarven::testing::control<T>(optimizer, name, index);
    }
    void type(const char* name, int index, const char* text, bool enter = true) {
        QLineEdit* box = get<QLineEdit>(name, index);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        if (enter) QTest::keyClick(box, Qt::Key_Return);
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void update() { QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton); }
    std::string label(const char* name, int index) { return get<QLabel>(name, index)->text().toStdString(); }
    std::string lastmessage() const {
        return headless.messages.shown.empty() ? std::string() : headless.messages.shown.back().text;
    }

    QPointer<FrmOptzp> optimizer;
};

// A "stop" (pressed while nothing runs, or while Evaluate calculates) ends
// with the run it stops: the main window's next "Update" calculates.
TEST_F(MainWindowOptimize, AfterStopTheMainWindowsUpdateCalculatesAgain) {
    ASSERT_TRUE(open());
    type("Text3", 0, "1");
    type("Text2", 0, "2");
    Calc& c = session->calc;

    // "stop" with no run going.
    click("Command5");
    c.unitresults[1] = resultrec{};
    update();
    EXPECT_GT(c.unitresults[1].cin, 0) << "Update after an idle stop computed nothing";

    // "stop" while Evaluate calculates.
    bool pressed = false;
    headless.events.hook = [&] {
        if (pressed || !optimizer->findChild<QPushButton*>(QStringLiteral("Command5"))) return;
        pressed = true;
        click("Command5");
    };
    click("Command1");
    headless.events.hook = nullptr;
    ASSERT_TRUE(pressed);
    EXPECT_EQ(label("Label7", -1).rfind("stopped", 0), 0u) << label("Label7", -1);
    EXPECT_EQ(session->project.needupdate, 1);
    c.unitresults[1] = resultrec{};
    update();
    EXPECT_GT(c.unitresults[1].cin, 0) << "Update after a stopped Evaluate computed nothing";
    EXPECT_EQ(session->project.needupdate, 0);

    // And Evaluate itself calculates again.
    c.unitresults[1] = resultrec{};
    click("Command1");
    EXPECT_GT(c.unitresults[1].cin, 0);
    EXPECT_EQ(label("Label7", -1).rfind("sumbiodegraded", 0), 0u) << label("Label7", -1);
}

// "Temperature C" is refused, with the window's message naming it, below
// absolute zero, beyond what its single-precision field holds, and outside
// the water temperature the unit's row takes.
TEST_F(MainWindowOptimize, TemperatureOutOfRangeIsRefusedWithTheWindowsMessage) {
    ASSERT_TRUE(open());
    type("Text3", 0, "1");
    QTest::mouseClick(get<QCheckBox>("Check1", 10), Qt::LeftButton);
    const float held = session->project.units[1].leng;
    for (const char* typed : {"-300", "-273.16", "1e39"}) {
        SCOPED_TRACE(typed);
        headless.messages.shown.clear();
        type("Text1", 10, typed, false);
        click("Command1");
        EXPECT_FLOAT_EQ(session->project.units[1].leng, held);
        const std::string m = lastmessage();
        EXPECT_NE(m.find("Temperature C (variable 10)"), std::string::npos) << m;
        EXPECT_NE(m.find(typed[0] == '-' ? "absolute zero" : "single precision"), std::string::npos) << m;
    }
    // The unit's own range for its water temperature: 0 to 100 C.
    headless.messages.shown.clear();
    type("Text1", 10, "-20", false);
    click("Command1");
    EXPECT_FLOAT_EQ(session->project.units[1].leng, held);
    EXPECT_NE(lastmessage().find("field leng value -20 is not a water temperature from 0 to 100 C"), std::string::npos)
        << lastmessage();
    type("Text1", 10, "15", false);
    click("Command1");
    EXPECT_FLOAT_EQ(session->project.units[1].leng, 15);
}

// A "W1" row in dissolved-organics mode writes waste 1's dissolved solids
// and says so; the waste grid shows that value when it is opened and keeps
// it when it is left. A refused target leaves the waste as it was.
TEST_F(MainWindowOptimize, AWasteRowsTargetReachesTheWasteGridAndStays) {
    ASSERT_TRUE(open());
    QTest::mouseClick(get<QRadioButton>("Option1", 1), Qt::LeftButton);
    ASSERT_TRUE(get<QRadioButton>("Option1", 1)->isChecked());
    type("Text3", 0, "W1");
    type("Text2", 0, "800");
    const Project& p = session->project;
    EXPECT_FLOAT_EQ(p.wastes[1].dissolved, 800);
    EXPECT_NE(label("Label9", 0).find("waste 1 dis.sol(ppm) = 800"), std::string::npos) << label("Label9", 0);
    tarven::testing::grabWindow(optimizer, "optimize-waste-row");

    headless.messages.shown.clear();
    for (const char* bad : {"-5", "3.4e38"}) {
        SCOPED_TRACE(bad);
        type("Text2", 0, bad);
        EXPECT_FLOAT_EQ(p.wastes[1].dissolved, 800);
        EXPECT_NE(label("Label9", 0).find("refused; waste 1 dis.sol(ppm) = 800"), std::string::npos)
            << label("Label9", 0);
        const std::string m = lastmessage();
        EXPECT_NE(m.find("row 0 \"W1\""), std::string::npos) << m;
        EXPECT_NE(m.find(std::string("value ") + (bad[0] == '-' ? "-5" : "3.4e+38")), std::string::npos) << m;
    }
    tarven::testing::grabWindow(optimizer, "optimize-waste-row-refused");
    // Evaluate refreshes the row: still refused, nothing written.
    click("Command1");
    EXPECT_FLOAT_EQ(p.wastes[1].dissolved, 800);
    EXPECT_TRUE(std::isfinite(session->calc.unitresults[1].cin));

    // The waste grid shows 800 and leaving it keeps it.
    QAction* edit = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdeditwaste"));
    ASSERT_TRUE(edit);
    edit->trigger();
    EXPECT_EQ(window->grid().text(4, 1), " 800");
    QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(p.wastes[1].dissolved, 800);
    EXPECT_EQ(p.wastes[1].name.trimmed(), "process water");
}

} // namespace
} // namespace tarven::app
