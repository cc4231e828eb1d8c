// The livestock types after the unit-type list and the receptor are named
// wherever the main window names a unit's type: the hover readout and the
// exit-flow label. Offscreen, on the farm example imported through the File
// menu, the pointer resting as a hand moves it.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class LivestockTypeNames : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->show();
        headless.files.answers = {std::string(TARVEN_EXAMPLES_DIR) + "farm/farm.unt"};
        control<QAction>(window.get(), "cmdimportspreadsheet")->trigger();
        ASSERT_EQ(unit(2).type, 60);
        ASSERT_EQ(unit(3).type, 61);
        ASSERT_EQ(unit(5).type, 57);
    }
    const unitrec& unit(int n) const { return session->project.units[static_cast<std::size_t>(n)]; }
    std::string label() const {
        auto* l = control<QLabel>(window.get(), "Label1");
        EXPECT_TRUE(l->isVisible());
        return l->text().toStdString();
    }
};

// Resting on the pit's and the field's icons in the "inlet and outlet units"
// and "name and type" readouts.
TEST_F(LivestockTypeNames, TheHoverReadoutNamesTheType) {
    struct Case {
        const char* mode;
        int unit;
        std::string shown;
    };
    const Case cases[] = {
        {"cmdinout", 2, "pit storage"},
        {"cmdinout", 3, "field application"},
        {"cmdnameandtype", 2, "60 pit storage"},
        {"cmdnameandtype", 3, "61 field application"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " unit " + std::to_string(c.unit));
        control<QAction>(window.get(), c.mode)->trigger();
        rest(unit(c.unit).xstart, unit(c.unit).ystart);
        const std::string text = label();
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    }
    control<QAction>(window.get(), "cmdnameandtype")->trigger();
    rest(unit(2).xstart, unit(2).ystart);
    grabWindow(window.get(), "livestock-type-readout");
}

// Resting on the receptor's end point: the label names the unit the flow
// leaves and its type.
TEST_F(LivestockTypeNames, TheExitFlowLabelNamesTheReceptor) {
    rest(unit(5).xend, unit(5).yend);
    grabWindow(window.get(), "livestock-type-exit-flow");
    const std::string text = label();
    EXPECT_NE(text.find("exit flow unit  5\nreceptor"), std::string::npos) << text;
}

} // namespace
} // namespace tarven::app
