// A vent link laid with the mouse where another vent link ends takes that
// link's end, as the sheet's rule has it; the window says which link it
// took and what that link ended at before, and when Update refuses the
// layout it says how to put the end back. On the refinery's saved set,
// offscreen, through the canvas's own mouse events, the "Update" button and
// the Units menu.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include "engine/driver.h"

#include <QTest>

#include <string>

namespace tarven::app {
namespace {

class VentCapture : public MainWindowFixture {
protected:
    const unitrec& unit(int n) const { return session->project.units[static_cast<std::size_t>(n)]; }
};

// The refinery: vent link 13 ("vent LS to EQ tank") runs from the lift
// station (3) to the equalization tank (7), whose start is the steam
// stripper's (6) end point. A vent link laid from the stripper's end point
// (to the air above it) starts where link 13 ends: link 13 now ends at the
// new link 14, which takes its gas from the stripper, and Update stopped
// with no word of what had moved. The window names the move when it is
// made; Update refuses the layout, naming why and how to put it back;
// Units > "Reconnect units" puts it back, and Update calculates.
TEST_F(VentCapture, ALinkLaidWhereAnotherEndsSaysWhatItMovedAndTheRefusalHowToPutItBack) {
    loadset("refinery-plant", "refinery");
    ASSERT_EQ(unit(13).type, 16);
    ASSERT_EQ(unit(13).endunit, 7);
    ASSERT_EQ(unit(6).endunit, 7);
    ASSERT_EQ(unit(13).xend, unit(7).xstart);
    ASSERT_EQ(unit(13).yend, unit(7).ystart);
    ASSERT_EQ(unit(6).xend, unit(7).xstart);
    ASSERT_EQ(session->project.unitcount, 13);
    window->sheet().Label6Click(0);
    choosetype(16);
    headless.messages.shown.clear();

    const double x = unit(6).xend, y = unit(6).yend;
    layline(x, y, x, y - 1500);
    ASSERT_EQ(session->project.unitcount, 14);
    const unitrec& laid = unit(14);
    EXPECT_EQ(laid.type, 16);
    EXPECT_EQ(laid.startunit, 6);
    EXPECT_EQ(laid.endunit, 14); // to the air
    EXPECT_EQ(unit(13).endunit, 14);
    EXPECT_EQ(unit(13).xend, unit(7).xstart); // its end point stays
    const std::string newlink = session->project.unitcalled(14);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text,
              "Vent link 13 (vent LS to EQ tank) ended where " + newlink +
                  " starts: it now ends at unit 14, no longer at unit 7 (equalization tank). Update will refuse that: it "
                  "ends at " + newlink + ", a vent link that takes its gas from unit 6 (steam stripper), not from it. "
                  "Units > \"Reconnect units\" puts its end back on unit 7 (equalization tank).");
    tarven::testing::grabWindow(window.get(), "vent-capture-laid");

    headless.messages.shown.clear();
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton);
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, "Critical Error in Design");
    EXPECT_EQ(headless.messages.shown[0].text,
              "Unit 13 (vent LS to EQ tank) ends at " + newlink +
                  ", a vent link that takes its gas from unit 6 (steam stripper), not from it: where will its gas go? "
                  "Please reconnect the units named. To put the end of unit 13 (vent LS to EQ tank) back on unit 7 "
                  "(equalization tank), whose start it lies on, choose Units > \"Reconnect units\".");
    EXPECT_FALSE(resultsfresh(session->project, session->calc));

    // As the refusal says.
    headless.messages.shown.clear();
    clickmenu("mnuunits", "cmdrecon");
    // It says what it changed, and OK keeps it.
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text,
              "One unit's links changed as the places on the sheets link the units:\n- unit 13 (vent LS to EQ tank) now "
              "ends at unit 7 (equalization tank), no longer at " + newlink +
                  "\nOK keeps these links. Cancel puts every unit back as it was.");
    headless.messages.shown.clear();
    EXPECT_EQ(unit(13).endunit, 7);
    EXPECT_EQ(unit(13).startunit, 3);
    EXPECT_EQ(unit(14).startunit, 6);
    EXPECT_EQ(unit(14).endunit, 14);
    EXPECT_EQ(networkproblem(session->project), "");
    QTest::mouseClick(mainbutton("Command5"), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    EXPECT_TRUE(resultsfresh(session->project, session->calc));
}

} // namespace
} // namespace tarven::app
