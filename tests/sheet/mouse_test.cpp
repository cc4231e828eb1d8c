// Mouse editing on small sheets, fed in twips without a window: laying,
// linking and refusing new units, dragging icons and end points, the unit
// pop-up and the prompts the pointer leaves on the bottom row and beside
// the canvas, and the choices of the unit-type list.
#include "platform/headless.h"
#include "sheetfixture.h"
#include "sheet/mouse.h"
#include "sheet/unittypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven::sheet {
namespace {

class MouseTest : public EditorTest {
protected:
    MouseTest() {
        for (int t = 1; t <= 56; ++t)
            if (t != 50) w.unittypes.push_back("type " + std::to_string(t));
        editor.setwaterspecs = [this] { waterspecs.push_back(session->window.selectedunit); };
    }
    // A left click: press and release at one point.
    void click(float x, float y) {
        editor.press(MouseButton::Left, x, y);
        editor.release(x, y);
    }
    // A line pressed at a and released at b.
    void drag(float ax, float ay, float bx, float by) {
        editor.press(MouseButton::Left, ax, ay);
        editor.move(bx, by);
        editor.release(bx, by);
    }

    std::vector<int> waterspecs;
};

TEST_F(MouseTest, AShortPressAndReleaseCreatesNothing) {
    place(1, 3, 1000, 1000, 2000, 1000);
    const unitrec before = unit(2);
    drag(4000, 3000, 4150, 3000);
    EXPECT_EQ(p.unitcount, 1);
    EXPECT_EQ(w.layingline, 0);
    EXPECT_EQ(unit(2), before);
}

TEST_F(MouseTest, AClickStartsARubberBandThatASecondClickFinishes) {
    w.activeunittype = 12;
    click(3000, 2000);
    ASSERT_EQ(w.layingline, 1);
    ASSERT_EQ(p.unitcount, 1);
    EXPECT_EQ(unit(1).xstart, 3000);
    // The band follows the pointer: the sheet drawn again without the old
    // band, the new one in red over it.
    canvas.calls.clear();
    editor.move(3500, 2600);
    editor.move(3700, 2800);
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.back().kind, platform::DrawCall::Line);
    EXPECT_EQ(canvas.calls.back().args, (std::vector<double>{3000, 2000, 3700, 2800}));
    EXPECT_EQ(canvas.calls.back().color, platform::rgb(128, 0, 0));
    EXPECT_EQ(canvas.of(platform::DrawCall::Clear).size(), 2u);
    // The second click, 200 or more away, finishes the unit.
    click(3000, 2200);
    EXPECT_EQ(w.layingline, 0);
    EXPECT_EQ(unit(1).type, 12);
    EXPECT_EQ(unit(1).sheet, 1);
    EXPECT_EQ(unit(1).xend, 3000);
    EXPECT_EQ(unit(1).yend, 2200);
    EXPECT_EQ(unit(1).endunit, 1);
}

// Units that came into use while the line waited for its second click (a
// record written by other means) are not the line's: the second click
// finishes the unit the first one started; a move to another mode gives it
// back.
TEST_F(MouseTest, TheSecondClickFinishesTheUnitTheFirstStarted) {
    w.activeunittype = 12;
    click(3000, 2000);
    ASSERT_EQ(w.layingline, 1);
    ASSERT_EQ(p.unitcount, 1);
    const unitrec other = place(5, 5, 6000, 4000, 7000, 4000);
    ASSERT_EQ(p.unitcount, 5);
    canvas.calls.clear();
    editor.move(3000, 2600);
    ASSERT_EQ(canvas.of(platform::DrawCall::Line).back().args, (std::vector<double>{3000, 2000, 3000, 2600}));
    click(3000, 2600);
    EXPECT_EQ(w.layingline, 0);
    EXPECT_EQ(unit(1).type, 12);
    EXPECT_EQ(unit(1).yend, 2600);
    EXPECT_EQ(unit(5), other);

    click(1000, 1000);
    ASSERT_EQ(w.layingline, 1);
    ASSERT_EQ(p.unitcount, 6);
    editor.drawmodetoggle(); // to move mode
    EXPECT_EQ(w.layingline, 0);
    EXPECT_EQ(p.unitcount, 5);
    EXPECT_EQ(unit(6), p.units[0]);
}

TEST_F(MouseTest, ANewUnitTakesTheLowestNumberAboveTheUnitsInUse) {
    for (int n = 1; n <= 10; ++n) place(n, 3, 400 + 300 * n, 800, 400 + 300 * n, 1200);
    unit(9).type = 0;
    unit(10).type = 0;
    drag(2000, 4000, 4000, 4000);
    EXPECT_EQ(p.unitcount, 9);
    EXPECT_EQ(unit(9).type, w.activeunittype);
}

TEST_F(MouseTest, TheFourHundredAndFirstUnitIsRefused) {
    for (int n = 1; n <= maxUnits; ++n) place(n, 3, 100, 100, 100, 100, 0, 2);
    p.optimizerec().name = "optimize";
    p.optimizerec().leng = 12.5f;
    std::array<std::uint8_t, unitrec::recordLength> before{}, after{};
    pack(p.optimizerec(), before);
    drag(2000, 4000, 4000, 4000);
    pack(p.optimizerec(), after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(p.unitcount, 400);
    EXPECT_EQ(w.layingline, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{unitLimitText});
}

TEST_F(MouseTest, ALineEndingOnAnEndPointJoinsThatUnitsDownstreamUnit) {
    place(7, 3, 5000, 2000, 6000, 2000);
    place(4, 3, 3000, 1000, 5000, 2000, 7);
    place(5, 3, 3000, 3000, 4000, 3000); // an exit
    drag(1000, 1000, 5050, 2050);
    EXPECT_EQ(p.unitcount, 8);
    EXPECT_EQ(unit(8).endunit, 7);
    EXPECT_EQ(unit(8).xend, 5000); // snapped onto the end point
    // Onto an exit's end point: which way is downstream?
    drag(1000, 4000, 4000, 3020);
    EXPECT_EQ(messages(), std::vector<std::string>{"WHICH WAY IS DOWNSTREAM? ASK ANY FISH!"});
    EXPECT_EQ(p.unitcount, 8);
    EXPECT_EQ(unit(9).type, 0);
    EXPECT_EQ(w.layingline, 0);
}

TEST_F(MouseTest, AnOrdinaryLineEndingOnAStartPointFlowsIntoThatUnit) {
    place(1, 3, 3000, 3000, 4000, 3000);
    drag(1000, 3000, 3100, 3000);
    EXPECT_EQ(unit(2).endunit, 1);
    EXPECT_EQ(unit(1).startunit, 2);
    EXPECT_EQ(unit(2).xend, 3000);
}

// A vent link laid from where another starts, along it, and refused at a
// unit that takes no vent gas: the first link is drawn all the while and
// after (the band erased in white took it off the drawing), and it keeps its
// links.
TEST_F(MouseTest, ABandLaidOverAnotherLinkLeavesItDrawn) {
    place(1, 3, 1000, 1000, 2000, 1000);
    place(2, 5, 4000, 1000, 5000, 1000);
    place(3, 25, 6000, 1000, 7000, 1000);
    p.unitcount = 3;
    w.activeunittype = unittype::ventLink;
    drag(2000, 1000, 4000, 1000);
    ASSERT_EQ(p.unitcount, 4);
    const unitrec first = unit(4);
    ASSERT_EQ(first.endunit, 2);
    // Whether the link's line is drawn in black after the last clear.
    auto drawn = [&] {
        bool shown = false;
        for (const platform::DrawCall& c : canvas.calls) {
            if (c.kind == platform::DrawCall::Clear) shown = false;
            if (c.kind == platform::DrawCall::Line && c.color != platform::white && c.args.size() == 4 &&
                c.args[1] == 1000 && c.args[3] == 1000 && std::min(c.args[0], c.args[2]) <= 2100 &&
                std::max(c.args[0], c.args[2]) >= 3900)
                shown = true;
        }
        return shown;
    };
    canvas.calls.clear();
    editor.press(MouseButton::Left, 2000, 1000);
    editor.move(3000, 1000);
    editor.move(5500, 1000);
    EXPECT_TRUE(drawn()) << "while the band lies over it";
    editor.move(6050, 1000);
    headless.messages.shown.clear();
    editor.release(6050, 1000);
    EXPECT_EQ(messages(), std::vector<std::string>{"Do not divert vent to this type of unit!!"});
    EXPECT_EQ(p.unitcount, 4);
    EXPECT_TRUE(unit(4) == first);
    EXPECT_TRUE(drawn()) << "after the refusal";
    for (const platform::DrawCall& c : canvas.calls)
        EXPECT_FALSE(c.kind == platform::DrawCall::Line && c.color == platform::white) << "a line erased in white";
}

TEST_F(MouseTest, VentLinksEndOnlyOnUnitsThatTakeVentGas) {
    const std::vector<int> refused = {19, 25, 31, 32, 33, 34, 35, 36, 39, 45, 56};
    const std::vector<int> taken = {1, 12, 16, 20, 30, 37, 38};
    auto lay = [&](int target) {
        headless.messages.shown.clear();
        for (int n = 1; n <= 3; ++n) p.clearUnit(n);
        w.layingline = 0;
        w.activeunittype = unittype::ventLink;
        place(1, 3, 1000, 1000, 2000, 1000);
        place(2, target, 4000, 2000, 5000, 2000);
        p.unitcount = 2;
        click(2000, 1000); // the band waits at the end point
        click(4050, 2050);
        return unit(3);
    };
    for (int t : refused) {
        SCOPED_TRACE(t);
        const unitrec v = lay(t);
        EXPECT_EQ(v.type, 0);
        EXPECT_EQ(p.unitcount, 2);
        EXPECT_EQ(messages(), std::vector<std::string>{"Do not divert vent to this type of unit!!"});
    }
    for (int t : taken) {
        SCOPED_TRACE(t);
        const unitrec v = lay(t);
        EXPECT_EQ(v.type, unittype::ventLink);
        EXPECT_EQ(v.startunit, 1);
        EXPECT_EQ(v.endunit, 2);
        EXPECT_TRUE(messages().empty());
    }
}

// A new unit laid in empty space where another sheet's unit ends rewires
// that unit no more (it was made to drain into the new one, unseen).
TEST_F(MouseTest, ANewUnitAtAnotherSheetsEndPointLeavesThatUnitAlone) {
    place(1, 3, 1000, 1000, 3000, 3000, 0, 2); // an exit
    drag(3000, 3000, 5000, 3000);
    EXPECT_EQ(unit(2).sheet, 1);
    EXPECT_EQ(unit(2).startunit, 0);
    EXPECT_EQ(unit(1).endunit, 1);
}

TEST_F(MouseTest, ALineStartedAtAnExitsEndPointContinuesIt) {
    place(1, 3, 1000, 1000, 3000, 1000);
    drag(3050, 1000, 5000, 1000);
    EXPECT_EQ(unit(2).startunit, 1);
    EXPECT_EQ(unit(2).xstart, 3000);
    EXPECT_EQ(unit(1).endunit, 2);
    // The end point of a unit that flows on refuses a new line.
    place(3, 3, 1000, 4000, 3000, 4000, 2);
    editor.press(MouseButton::Left, 3000, 4000);
    EXPECT_EQ(w.layingline, 0);
    EXPECT_EQ(window.pointer.window, PointerShape::NoDrop);
    editor.release(3000, 4000);
    EXPECT_EQ(p.unitcount, 3);
}

TEST_F(MouseTest, ToolsAndModesThatLayNothing) {
    place(1, 3, 3000, 3000, 4000, 3000);
    struct Case {
        const char* what;
        int drawmode, type;
        float x, y;
        bool popup;
    } cases[] = {
        {"lines off, empty space", 2, 3, 5000, 1500, false},
        {"lines off, on a start point", 2, 3, 3000, 3000, true},
        {"the vent tool on a start point", 0, 16, 3000, 3000, false},
        {"the vent tool in empty space", 0, 16, 5000, 1500, false},
        {"a diversion tool in empty space", 0, 47, 5000, 1500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.popupshown = false;
        w.drawmode = static_cast<std::int16_t>(c.drawmode);
        w.activeunittype = static_cast<std::int16_t>(c.type);
        editor.press(MouseButton::Left, c.x, c.y);
        editor.move(c.x + 900, c.y + 900);
        editor.release(c.x + 900, c.y + 900);
        EXPECT_EQ(p.unitcount, 1);
        EXPECT_EQ(unit(1).xstart, 3000);
        EXPECT_EQ(window.popupshown, c.popup);
    }
}

TEST_F(MouseTest, TheFirstPressOnTheStartScreenEmptiesTheProject) {
    place(1, 3, 3000, 3000, 4000, 3000);
    p.wastecount = 2;
    window.startscreen = true;
    editor.press(MouseButton::Left, 3000, 3000);
    editor.release(3000, 3000);
    EXPECT_EQ(sheetwindow.startscreenremoved, 1);
    EXPECT_EQ(p.unitcount, 0);
    EXPECT_EQ(unit(1).type, 0);
    EXPECT_FALSE(window.popupshown);
}

TEST_F(MouseTest, ARightPressOnTheCanvasAsksForHelpOnly) {
    place(1, 3, 3000, 3000, 4000, 3000);
    editor.press(MouseButton::Right, 3000, 3000);
    editor.release(3000, 3000);
    EXPECT_EQ(helpcontexts(), std::vector<long>{canvasHelpContext});
    EXPECT_FALSE(window.popupshown);
    EXPECT_EQ(p.unitcount, 1);
}

// ---- Move mode ----

TEST_F(MouseTest, AnIconDroppedNearAnEndPointSnapsLinksAndTakesItsUpstreamAlong) {
    place(1, 3, 1000, 1000, 3000, 1000);      // exit at (3000, 1000)
    place(2, 3, 5000, 3000, 6000, 3000);      // the unit moved
    place(3, 3, 4000, 4500, 5000, 3000, 2);   // flows into 2
    place(4, 16, 5000, 3000, 5000, 2000);     // a vent link that names 2 as its start
    unit(4).startunit = 2;
    w.drawmode = 1;
    editor.press(MouseButton::Left, 5000, 3000);
    ASSERT_EQ(w.dragstate, 1);
    EXPECT_FALSE(window.popupshown);
    editor.move(4000, 2000);
    editor.move(3100, 1100);
    editor.release(3100, 1100);
    EXPECT_EQ(w.dragstate, 0);
    EXPECT_EQ(unit(2).xstart, 3000);
    EXPECT_EQ(unit(2).ystart, 1000);
    EXPECT_EQ(unit(1).endunit, 2);
    EXPECT_EQ(unit(3).xend, 3000); // the upstream unit follows
    EXPECT_EQ(unit(3).yend, 1000);
    EXPECT_EQ(unit(4).xstart, 3000); // the vent link from 2 too
}

TEST_F(MouseTest, AnIconDroppedOnAnotherIconGoesBack) {
    for (int mode : {0, 14}) {
        SCOPED_TRACE(mode);
        headless.messages.shown.clear();
        w.displaymode = static_cast<std::int16_t>(mode);
        place(1, 3, 1000, 1000, 2000, 1000);
        place(2, 3, 5000, 3000, 6000, 3000);
        w.drawmode = 1;
        editor.press(MouseButton::Left, 5000, 3000);
        editor.move(3000, 2000);
        if (mode == 14) {
            EXPECT_TRUE(window.latlongshown);
            EXPECT_EQ(window.latlong.substr(0, 4), "lat=");
            EXPECT_NE(window.latlong.find("\nlong="), std::string::npos);
            EXPECT_EQ(unit(2).xstart, 3000); // the icon follows the pointer
        }
        editor.move(1050, 1050);
        editor.release(1050, 1050);
        EXPECT_FALSE(window.latlongshown);
        EXPECT_EQ(messages(), std::vector<std::string>{
                                  "Please separate the units on the screen! Will move back to starting position."});
        EXPECT_EQ(unit(2).xstart, 5000);
        EXPECT_EQ(unit(2).ystart, 3000);
    }
}

TEST_F(MouseTest, ADraggedEndPointStaysWithinReachThenJumps) {
    place(1, 3, 1000, 3000, 3000, 3000);
    w.drawmode = 1;
    editor.press(MouseButton::Left, 3000, 3000);
    ASSERT_EQ(w.dragstate, 2);
    editor.move(3150, 3100); // still within 200 of its own end point
    EXPECT_EQ(unit(1).xend, 3000);
    EXPECT_EQ(unit(1).yend, 3000);
    editor.move(3600, 3400);
    EXPECT_EQ(unit(1).xend, 3600);
    EXPECT_EQ(unit(1).yend, 3400);
    // Dropped on another unit's start point it flows into that unit.
    place(2, 3, 5000, 2000, 6000, 2000);
    editor.move(4950, 2050);
    editor.release(4950, 2050);
    EXPECT_EQ(unit(1).xend, 5000);
    EXPECT_EQ(unit(1).endunit, 2);
    // Released where it was last drawn it finds its own end point: an exit.
    editor.press(MouseButton::Left, 6000, 2000);
    editor.move(7000, 4500);
    editor.release(7000, 4500);
    EXPECT_EQ(unit(2).endunit, 2);
    // Released where nothing is in reach it is neither linked nor an exit.
    editor.press(MouseButton::Left, 7000, 4500);
    editor.move(7000, 3500);
    editor.release(7600, 2600);
    EXPECT_EQ(unit(2).xend, 7600);
    EXPECT_EQ(unit(2).endunit, 0);
}

// ---- The pop-up and the pointer prompts ----

TEST_F(MouseTest, ThePopupOpensBesideTheUnitAndItsReadoutInsideTheCanvas) {
    // The readout of the unit stands at its start point; the pop-up stands
    // to its right (60 twips apart), or to its left where the canvas ends.
    struct Case {
        const char* what;
        int xs, ys;
        bool right;
        double top;
    } cases[] = {
        {"beside the unit", 2000, 1500, true, 1800},
        {"at the right edge", 8775 - 200, 1500, false, 1800},
        {"at the bottom", 2000, 5000, true, 5895 - popupHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(1, 3, c.xs, c.ys, c.xs - 1000, c.ys - 600);
        window.popupshown = false;
        editor.press(MouseButton::Left, static_cast<float>(c.xs + 50), static_cast<float>(c.ys));
        editor.release(static_cast<float>(c.xs + 50), static_cast<float>(c.ys));
        ASSERT_TRUE(window.popupshown);
        const ReadoutLabel& l = window.label;
        ASSERT_TRUE(l.visible);
        EXPECT_EQ(window.popup.left, c.right ? l.left + l.width + 60 : l.left - 60 - popupWidth);
        EXPECT_GE(window.popup.left, 0);
        EXPECT_LE(window.popup.left + popupWidth, 8775);
        EXPECT_EQ(window.popup.top, c.top);
        EXPECT_EQ(window.popup.caption, "Unit  1");
        EXPECT_EQ(session->headlessview.activeunitlabel, " 1");
        EXPECT_EQ(w.selectedunit, 1);
        EXPECT_EQ(session->helpcontext, popupHelpContext);
        EXPECT_EQ(p.unitcount, 1);
    }
}

TEST_F(MouseTest, ThePopupShowsTheButtonsAndColourOfTheUnitsKind) {
    struct Case {
        int type;
        bool unitbuttons;
        std::optional<platform::Color> background;
    } cases[] = {
        {3, true, std::nullopt},
        {16, false, platform::rgb(128, 255, 255)},
        {47, false, platform::rgb(200, 200, 250)},
        {48, false, platform::rgb(180, 180, 180)},
        {49, false, platform::rgb(255, 224, 192)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A vent link or diversion opens at its grab point above the quarter
        // point of its run; the frame still stands beside its start point.
        place(5, c.type, 2000, 2000, 6000, 2000);
        window.popupshown = false;
        if (c.type == 3) click(2000, 2000);
        else click(3000, 1900);
        ASSERT_TRUE(window.popupshown);
        EXPECT_EQ(window.popup.unitbuttons, c.unitbuttons);
        EXPECT_EQ(window.popup.background, c.background);
        EXPECT_EQ(window.popup.left, window.label.left + window.label.width + 60) << "beside the readout";
        // While it is open the canvas takes no press.
        click(6500, 4000);
        EXPECT_EQ(p.unitcount, 5);
    }
}

TEST_F(MouseTest, AnEndPointNamesItsUnitOnTheDivertButtonsAndTheLabel) {
    place(9, 25, 7000, 4000, 8000, 4000);
    place(7, 12, 3000, 3000, 6000, 3000, 9); // diverted: its end is off 9's start
    editor.move(6020, 2980);
    EXPECT_EQ(window.divertcaptions[0], "divert flow from  7");
    EXPECT_EQ(window.divertcaptions[1], "Divert 7 to waste");
    EXPECT_EQ(w.divertsource, 7);
    EXPECT_EQ(window.label.caption, "exit flow unit  7\ntype 12\nto unit  9");
    EXPECT_TRUE(window.label.visible);
    EXPECT_EQ(window.label.left, 6000);
    EXPECT_EQ(window.label.top, 3100);
    // While the number prompt is open only the first button's caption changes.
    place(4, 12, 1000, 1000, 2000, 1000);
    w.divertsource = -7;
    editor.move(2000, 1000);
    EXPECT_EQ(window.divertcaptions[0], "SELECT UNIT ");
    EXPECT_EQ(window.divertcaptions[1], "Divert 7 to waste");
    EXPECT_EQ(window.label.caption, "exit flow unit  7\ntype 12\nto unit  9");
    EXPECT_EQ(w.divertsource, -7);
    // With the vent tool an end point offers a vent addition.
    w.divertsource = 0;
    w.activeunittype = unittype::ventLink;
    editor.move(2000, 1000);
    EXPECT_EQ(window.label.caption, "Vent addition \nexit flow unit  4\n");
    EXPECT_TRUE(window.label.visible);
    // Nothing under the pointer hides the label.
    editor.move(4500, 4500);
    EXPECT_FALSE(window.label.visible);
}

TEST_F(MouseTest, ADiversionUnderThePointerIsNamedBesideTheCanvas) {
    place(3, 3, 1000, 1000, 2000, 1000);
    place(12, 47, 1000, 1000, 4000, 3000);
    editor.move(4000, 3000);
    EXPECT_TRUE(window.lookupshown);
    EXPECT_EQ(window.command9caption, "edit water diversion  12");
    EXPECT_EQ(window.command12caption, "edit flow diversion");
    EXPECT_EQ(w.diversionunit, 12);
    // Moving on keeps both.
    editor.move(6000, 5000);
    EXPECT_EQ(window.command9caption, "edit water diversion  12");
    EXPECT_EQ(w.diversionunit, 12);
    // A vent link's start point beats a diversion's end point.
    place(20, 16, 4050, 3000, 5000, 2000);
    editor.move(4000, 3000);
    EXPECT_EQ(window.command9caption, "edit vent diversion  20");
    EXPECT_EQ(w.diversionunit, 20);
    // Not while the pop-up is open.
    window.popupshown = true;
    place(21, 49, 1000, 1000, 6000, 5000);
    editor.move(6000, 5000);
    EXPECT_EQ(w.diversionunit, 20);
}

// The pointer on unit 5's icon, where diversion 12 ends: the readout runs,
// and after it the diversion lookup, unless the readout of the display mode
// ended early (the input values of mode 18, and mode 23 over a unit that no
// comment names).
TEST_F(MouseTest, ModesWhoseReadoutEndsEarlySkipTheDiversionLookup) {
    struct Case {
        const char* what;
        int mode;
        bool commented;
        bool lookup;
    };
    const Case cases[] = {
        {"mode 0", 0, false, true},
        {"mode 18, the input values", 18, false, false},
        {"mode 23 over a unit without a comment", 23, false, false},
        {"mode 23 over a commented unit", 23, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(3, 3, 1000, 1000, 2000, 1000);
        place(5, 3, 4000, 3000, 6000, 3000);
        place(12, 47, 1000, 1000, 4000, 3000);
        w.displaymode = static_cast<std::int16_t>(c.mode);
        p.commentowners[1] = static_cast<std::int16_t>(c.commented ? 5 : 0);
        p.unitcomments[1] = c.commented ? "pump pit" : "";
        w.diversionunit = 0;
        window.lookupshown = false;
        editor.move(4000, 3000);
        EXPECT_EQ(w.hoverunit, 5);
        EXPECT_EQ(window.lookupshown, c.lookup);
        EXPECT_EQ(w.diversionunit, c.lookup ? 12 : 0);
    }
}

TEST_F(MouseTest, APressOnThePopupsFreeArea) {
    editor.popuppress(MouseButton::Right);
    EXPECT_EQ(helpcontexts(), std::vector<long>{popupAreaHelpContext});
    EXPECT_EQ(session->headlessview.popuphides, 0);
    editor.popuppress(MouseButton::Left);
    EXPECT_EQ(messages(), std::vector<std::string>{notavailabletext(SubWindow::BalanceDiagram)});
    EXPECT_EQ(session->headlessview.popuphides, 1);
    session->headlessview.available = {SubWindow::BalanceDiagram};
    editor.popuppress(MouseButton::Left);
    EXPECT_EQ(session->headlessview.opened, std::vector<SubWindow>{SubWindow::BalanceDiagram});
}

TEST_F(MouseTest, AMoveFirstRedrawsTheSheetWhenARedrawIsPending) {
    place(1, 3, 1000, 1000, 2000, 1000);
    w.redrawpending = 1;
    canvas.calls.clear();
    editor.move(5000, 5000);
    EXPECT_EQ(w.redrawpending, 0);
    EXPECT_FALSE(canvas.of(platform::DrawCall::Clear).empty());
    canvas.calls.clear();
    editor.move(5000, 4000);
    EXPECT_TRUE(canvas.of(platform::DrawCall::Clear).empty());
}

// ---- The unit-type list ----

TEST_F(MouseTest, TheTypeListSetsTheActiveTypeOrOpensATypesValues) {
    editor.listpress(MouseButton::Right);
    EXPECT_EQ(helpcontexts(), std::vector<long>{typeListHelpContext});
    editor.listclick(12);
    EXPECT_EQ(w.activeunittype, 12);
    editor.listclick(50); // the entry after type 49 is type 51
    EXPECT_EQ(w.activeunittype, 51);
    EXPECT_EQ(sheetwindow.listhides, 2);
    EXPECT_TRUE(waterspecs.empty());

    // The default record of a type, and the values for every unit of a type.
    p.unittemplates[21].leng = 7;
    place(4, 21, 1000, 1000, 2000, 1000).leng = 8;
    place(9, 21, 1000, 2000, 2000, 2000).leng = 9;
    place(11, 22, 1000, 3000, 2000, 3000).leng = 10;
    session->propdialog.editscope = 1;
    editor.listclick(21);
    EXPECT_EQ(session->calc.workunit.name.trimmed(), "default type 21");
    EXPECT_EQ(session->calc.workunit.leng, 7);
    EXPECT_EQ(session->calc.workunit.type, 21);
    session->propdialog.editscope = 3;
    editor.listclick(21);
    EXPECT_EQ(session->calc.workunit.name.trimmed(), "global type 21");
    EXPECT_EQ(session->calc.workunit.leng, 9);
    p.unittemplates[23].leng = 3;
    editor.listclick(23);
    EXPECT_EQ(session->calc.workunit.name.trimmed(), "global type 23");
    EXPECT_EQ(session->calc.workunit.leng, 3);
    EXPECT_EQ(waterspecs, (std::vector<int>{21, 21, 23}));
    // Types 50 and above only become the active type.
    editor.listclick(52);
    EXPECT_EQ(w.activeunittype, 53);
    EXPECT_EQ(waterspecs.size(), 3u);
}

} // namespace
} // namespace tarven::sheet
