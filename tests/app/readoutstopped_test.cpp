// The hover readout after an Update that stopped: the refinery plant set to
// vent design mode 2, where unit 1, whose opening takes the air its waste's
// water displaces, cannot be the air-flow network's free node.
// Every display mode that shows figures of a calculation says what the
// reports say: whose calculation stopped, where and why (the "inlet and
// outlet units" mode said "Update will calculate it." while the fraction mode
// said where, without why); the modes of the unit's own entries read as
// before. Offscreen, through the main window's menus, Update button and
// pointer.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;

class ReadoutStopped : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->show();
        loadset("refinery-plant", "refinery");
        ASSERT_EQ(session->project.unitcount, 13);
    }
    // The readout of unit `unit`, the pointer resting on its start; its
    // lines joined by blanks.
    std::string reston(int unit) {
        QLabel* label = restonunit(unit);
        EXPECT_TRUE(label->isVisible());
        // Every line the label holds stands inside it.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        return label->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
    }
};

TEST_F(ReadoutStopped, EveryModeWithFiguresSaysWhereAndWhyTheCalculationStopped) {
    constexpr int station = 3, separator = 5;
    setdesignmode("2");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    const std::string stop = session->calc.stopnote + ".";
    ASSERT_TRUE(stop.starts_with("The calculation of phenol stopped at unit 1 (drain hub A): the air flows"))
        << stop;
    ASSERT_NE(stop.find("did not converge"), std::string::npos) << stop;

    // The modes with figures of a calculation: of the compound, or of the
    // water and air flows.
    for (const char* mode : {"cmdinout", "cmdfloww", "cmdosppm", "cmdcmdppm", "cmdcompoundpartitioning",
                             "cmdcomptbiomass", "cmdconcm", "cmdfraair", "cmdheadspace", "cmdventp", "cmdvents",
                             "cmdventflows", "cmdventcon", "cmdkgmasstrans", "cmdmasstransf", "cmdkloverall",
                             "cmdshowwater"}) {
        SCOPED_TRACE(mode);
        control<QAction>(window.get(), mode)->trigger();
        for (int unit : {station, separator}) {
            const std::string shown = reston(unit);
            EXPECT_EQ(shown, stop);
        }
    }
    control<QAction>(window.get(), "cmdinout")->trigger();
    reston(separator);
    tarven::testing::grabWindow(window.get(), "readout-after-stop-inlet-and-outlet");

    // The unit's own entries need no calculation.
    control<QAction>(window.get(), "cmdnameandtype")->trigger();
    const std::string named = reston(separator);
    EXPECT_TRUE(named.starts_with("API separator")) << named;
    EXPECT_EQ(named.find("stopped"), std::string::npos) << named;

    // Another compound chosen: its figures wait for Update; the flows are
    // still those of no calculation.
    choose("hexane");
    control<QAction>(window.get(), "cmdfraair")->trigger();
    const std::string chosen = reston(separator);
    EXPECT_NE(chosen.find("hexane is not calculated yet: Update will calculate it."), std::string::npos) << chosen;
    control<QAction>(window.get(), "cmdshowwater")->trigger();
    EXPECT_EQ(reston(separator), stop);

    // Design mode 0 again: Update calculates, and the figures are shown.
    setdesignmode("0");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    const std::string water = reston(separator);
    EXPECT_TRUE(water.starts_with("water flow (L/s)")) << water;
}

} // namespace
} // namespace tarven::app
