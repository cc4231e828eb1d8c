// The commands of single units and the diversion editing on small fixture
// networks, without a window: break, straighten, the draw-mode button, edit
// properties, change unit, delete, the number prompt that diverts a unit's
// outflow, and the stepping through the diversions.
#include "platform/headless.h"
#include "sheetfixture.h"
#include "sheet/commands.h"
#include "sheet/unittypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarven::sheet {
namespace {

// Drives the unit commands on units placed by hand, then reads the results from the unit records,
// the headless window and the messages shown. The commands work on the same session, sheet, editor
// and window that the tests set up and inspect, so a test prepares a state there, calls a command
// and checks what changed. Hooks such as setwaterspecs are replaced by recorders, which note what
// would have been opened. The number prompt needs its order kept: a source unit, openprompt, the
// typed text, answerprompt.
class CommandsTest : public EditorTest {
protected:
    CommandsTest() {
        w.unittypes.assign(55, "unit type");
        // The context is read while the hook runs, because parmlist[885] is back at 0 once
        // editproperties has returned.
        commands.setwaterspecs = [this] {
            opened.push_back({w.selectedunit, static_cast<int>(session->calc.parmlist[885])});
        };
    }
    // Opens the prompt of button `index` for unit `source`, types `text` and answers.
    void divert(int source, int index, const std::string& text) {
        // The source is set directly, where a user would rest the pointer on the unit's end point.
        // The text has to be in place before answerprompt, which acts on it.
        w.divertsource = static_cast<std::int16_t>(source);
        commands.openprompt(index);
        window.prompttext = text;
        commands.answerprompt();
    }

    UnitCommands commands{*session, sheet, editor, window};
    struct Opened {
        int unit, context;
        bool operator==(const Opened&) const = default;
    };
    std::vector<Opened> opened;
};

// An exit is a unit that ends at itself, so breaking unit 5 sets its end to 5 and draws its end
// point back to 1300, 300 from its start at 1000. Unit 6 loses its start link, while unit 9, a
// vent link, keeps its own and its start point follows to 1300.
TEST_F(CommandsTest, BreakMakesTheUnitAnExitAndLetsItsDownstreamGo) {
    place(5, 3, 1000, 1000, 3000, 1000, 6);
    place(6, 12, 3000, 1000, 5000, 1000);
    unit(6).startunit = 5;
    place(9, 16, 3000, 1000, 3000, 3000, 7);
    unit(9).startunit = 5;
    place(7, 12, 3000, 3000, 5000, 3000);
    w.selectedunit = 5;
    commands.breakunit();
    EXPECT_EQ(unit(5).endunit, 5);
    EXPECT_EQ(unit(5).xend, 1300);
    EXPECT_EQ(unit(5).yend, 1000);
    EXPECT_EQ(unit(6).startunit, 0);
    EXPECT_EQ(unit(9).xstart, 1300);
    EXPECT_EQ(unit(9).ystart, 1000);
    EXPECT_EQ(unit(9).startunit, 5);
    EXPECT_EQ(session->headlessview.popuphides, 0); // the pop-up stays open
}

// Two rules are at work. A run less than 300 off level is squared to its start, and the start of
// the unit it leads to moves along. Icons of one type whose starts are 60 apart line up on the
// lower number, and a run leading to the moved icon follows: the end of unit 3 goes from 2060 to
// 2000.
TEST_F(CommandsTest, StraightenSquaresRunsAndLinesUpIconsOfOneType) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 7>> units; // n, type, xs, ys, xe, ye, end
        std::vector<std::array<int, 5>> after; // n, xs, ys, xe, ye
    } cases[] = {
        {"a run 299 off becomes level and its downstream icon follows",
         {{1, 3, 1000, 1000, 3000, 1299, 2}, {2, 12, 3000, 1299, 5000, 2500, 2}},
         {{1, 1000, 1000, 3000, 1000}, {2, 3000, 1000, 5000, 2500}}},
        {"a run 300 off is left alone",
         {{1, 3, 1000, 1000, 3000, 1300, 2}, {2, 12, 3000, 1300, 5000, 2500, 2}},
         {{1, 1000, 1000, 3000, 1300}, {2, 3000, 1300, 5000, 2500}}},
        {"two icons of one type 60 apart take the lower number's x",
         {{1, 12, 2000, 1000, 2000, 3000, 1}, {2, 12, 2060, 4000, 4000, 5000, 2}, {3, 3, 4000, 2500, 2060, 4000, 2}},
         {{1, 2000, 1000, 2000, 3000}, {2, 2000, 4000, 4000, 5000}, {3, 4000, 2500, 2000, 4000}}},
        {"icons of different types are not lined up",
         {{1, 12, 2000, 1000, 2000, 3000, 1}, {2, 13, 2060, 4000, 4000, 5000, 2}},
         {{1, 2000, 1000, 2000, 3000}, {2, 2060, 4000, 4000, 5000}}},
        {"nor vent links and exits",
         {{1, 16, 2000, 1000, 2000, 3000, 1}, {2, 16, 2060, 4000, 4000, 5000, 2}, {3, 46, 5000, 1000, 5000, 3000, 3},
          {4, 46, 5050, 4000, 6000, 5000, 4}},
         {{2, 2060, 4000, 4000, 5000}, {4, 5050, 4000, 6000, 5000}}},
        {"two icons of one type 60 apart in height take the lower number's y",
         {{1, 25, 1000, 2000, 3000, 2000, 1}, {2, 25, 4000, 2060, 6000, 4000, 2}},
         {{1, 1000, 2000, 3000, 2000}, {2, 4000, 2000, 6000, 4000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one project, so an icon left from an earlier case could line up with one
        // of the next.
        for (int n = 1; n <= 10; ++n) p.clearUnit(n);
        p.unitcount = 0;
        for (const auto& u : c.units) place(u[0], u[1], u[2], u[3], u[4], u[5], u[6]);
        commands.straighten();
        for (const auto& a : c.after) {
            SCOPED_TRACE(a[0]);
            EXPECT_EQ(unit(a[0]).xstart, a[1]);
            EXPECT_EQ(unit(a[0]).ystart, a[2]);
            EXPECT_EQ(unit(a[0]).xend, a[3]);
            EXPECT_EQ(unit(a[0]).yend, a[4]);
        }
    }
}

// Three presses go round the modes: from draw (0) to move (1), then off, then back to 0. Entering
// move mode gives up a line being laid and replaces the vent link tool by type 14, while a tool of
// type 12 stays.
TEST_F(CommandsTest, TheDrawModeButtonCyclesAndMoveModeTakesAMovableTool) {
    w.activeunittype = unittype::ventLink;
    w.layingline = 1;
    EXPECT_EQ(editor.drawmodetoggle(), "toggle: move lines");
    EXPECT_EQ(w.drawmode, 1);
    EXPECT_EQ(w.layingline, 0);
    EXPECT_EQ(w.activeunittype, 14);
    EXPECT_EQ(window.pointer.canvas, PointerShape::Custom);
    EXPECT_EQ(window.pointer.picture, PointerShape::DrawCursor);
    EXPECT_EQ(editor.drawmodetoggle(), "toggle: lines off");
    EXPECT_EQ(window.pointer.canvas, PointerShape::Default);
    EXPECT_EQ(editor.drawmodetoggle(), "toggle: draw lines");
    EXPECT_EQ(w.drawmode, 0);
    w.activeunittype = 12;
    editor.drawmodetoggle();
    EXPECT_EQ(w.activeunittype, 12);
}

// Type 34 opens with its own number as context and type 1 with 520, while type 63 goes to
// fencesave and opens nothing through setwaterspecs. All three set needupdate and hide the pop-up
// once.
TEST_F(CommandsTest, EditPropertiesOpensTheUnitWithItsHelpContext) {
    place(4, 34, 1000, 1000, 2000, 1000);
    place(5, 1, 1000, 2000, 2000, 2000);
    place(6, 63, 1000, 3000, 2000, 3000);
    int fences = 0;
    commands.fencesave = [&] { ++fences; };
    session->propdialog.editscope = 3;
    for (int n : {4, 5, 6}) {
        w.selectedunit = static_cast<std::int16_t>(n);
        p.needupdate = 0;
        commands.editproperties();
        EXPECT_EQ(p.needupdate, 1);
        EXPECT_EQ(session->propdialog.editscope, 0);
    }
    EXPECT_EQ(opened, (std::vector<Opened>{{4, 34}, {5, 520}}));
    EXPECT_EQ(fences, 1);
    EXPECT_EQ(session->calc.parmlist[885], 0);
    EXPECT_EQ(session->headlessview.popuphides, 3);
}

TEST_F(CommandsTest, ViewAsksForTheSelectedUnitsReportAndClosesThePopup) {
    std::vector<int> reports;
    commands.viewreport = [&](int n) { reports.push_back(n); };
    place(57, 57, 1000, 1000, 1500, 1000);
    w.selectedunit = 57;
    commands.view();
    EXPECT_EQ(reports, std::vector<int>{57});
    EXPECT_EQ(session->headlessview.popuphides, 1);
    // A blank record, and no unit at all, have no report.
    for (int n : {58, 0}) {
        w.selectedunit = static_cast<std::int16_t>(n);
        commands.view();
    }
    EXPECT_EQ(reports, std::vector<int>{57});
    // The pop-up closes even when there is nothing to report: one hide for unit 57 and one each
    // for 58 and 0.
    EXPECT_EQ(session->headlessview.popuphides, 3);
}

// The pick ends the change even though the type stays 34: changetypeflag is back at 0, and the
// leftover edit scope of 1 does not make the click open any properties.
TEST_F(CommandsTest, ChangeUnitTakesTheNextPickEvenAfterADefaultEdit) {
    place(4, 34, 1000, 1000, 2000, 1000);
    w.selectedunit = 4;
    session->propdialog.editscope = 1; // left by "Edit unit defaults"
    commands.changeunit();
    EXPECT_TRUE(window.typelistshown);
    EXPECT_EQ(w.changetypeflag, 1);
    editor.listclick(34); // the same type changes nothing
    EXPECT_EQ(unit(4).type, 34);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(w.changetypeflag, 0);
}

// Both neighbours let go of unit 2: unit 1, which ended there, becomes an exit by ending at
// itself, and unit 3 is left with no unit before it, written as 0.
TEST_F(CommandsTest, DeleteLineRemovesTheUnitAndItsLinks) {
    place(1, 3, 1000, 1000, 3000, 1000, 2);
    place(2, 12, 3000, 1000, 5000, 1000, 3);
    place(3, 12, 5000, 1000, 7000, 1000);
    unit(3).startunit = 2;
    w.selectedunit = 2;
    commands.deleteline();
    EXPECT_EQ(unit(2).type, 0);
    EXPECT_EQ(unit(1).endunit, 1);
    EXPECT_EQ(unit(3).startunit, 0);
    EXPECT_GE(session->headlessview.popuphides, 1);
    EXPECT_EQ(w.selectedunit, 0); // it names no unit any more
}

TEST_F(CommandsTest, TheNumberPromptDivertsTheOutflowToAUnitOrAWaste) {
    place(12, 3, 1000, 1000, 3000, 1000);
    place(18, 3, 1000, 3000, 3000, 3000);
    place(30, 3, 5000, 1000, 7000, 1000);
    // Resting on unit 12's end point names it as the source.
    editor.move(3000, 1000);
    ASSERT_EQ(w.divertsource, 12);
    // The minus sign marks an open prompt: the source goes from 12 to -12, a second press leaves
    // it so, and the answer brings it to 0.
    commands.openprompt(0);
    EXPECT_TRUE(window.promptshown);
    EXPECT_EQ(window.promptcaption, "TRANSFER FROM UNIT  12 TO UNIT NUMBER? ");
    EXPECT_EQ(w.divertsource, -12);
    EXPECT_EQ(session->helpcontext, 530);
    // A second press while it is open changes nothing.
    commands.openprompt(1);
    EXPECT_EQ(window.promptcaption, "TRANSFER FROM UNIT  12 TO UNIT NUMBER? ");
    EXPECT_EQ(w.divertsource, -12);
    window.prompttext = "30";
    commands.answerprompt();
    EXPECT_EQ(unit(12).endunit, 30);
    EXPECT_EQ(unit(12).divert, 1);
    EXPECT_FALSE(window.promptshown);
    EXPECT_EQ(w.divertsource, 0);

    struct Case {
        // Button 0 diverts to a unit and stores its number with divert 1. Button 1 diverts to a
        // waste and stores endunit 0 with the waste number plus 1: waste 4 gives 5 and waste 100
        // gives 101, so a waste is not mistaken for the 1 of a unit.
        int index;
        const char* text;
        int endunit, divert;
        const char* message;
    } cases[] = {
        {1, "4", 0, 5, nullptr},
        {1, "2.5", 0, 4, nullptr}, // 3.5 to the even 4
        {0, "-1", 7, 9, nullptr},  // nothing stored
        {0, "500", 7, 9, "There is no unit 500: unit numbers run from 1 to 400."},
        {0, "0", 7, 9, "There is no unit 0: unit numbers run from 1 to 400."},
        {0, "25", 7, 9, "There is no unit 25 in this project: nothing was diverted."},
        {1, "100", 0, 101, nullptr},
        {1, "101", 7, 9, "There is no waste 101: waste numbers run from 1 to 100."},
        {0, "17.5", 18, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        headless.messages.shown.clear();
        // No accepted answer in the table stores 7 or 9, so finding them afterwards shows that the
        // record was left alone.
        unit(12).endunit = 7;
        unit(12).divert = 9;
        divert(12, c.index, c.text);
        if (c.index == 1) {
            EXPECT_EQ(window.promptcaption, "WASTE TRANSFER FROM UNIT  12 enter waste number");
        }
        EXPECT_EQ(unit(12).endunit, c.endunit);
        EXPECT_EQ(unit(12).divert, c.divert);
        EXPECT_EQ(messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_FALSE(window.promptshown);
        EXPECT_EQ(w.divertsource, 0);
    }
    // Without a source unit the buttons do nothing: record 0 stays blank.
    w.divertsource = 0;
    commands.openprompt(0);
    EXPECT_FALSE(window.promptshown);
    EXPECT_EQ(p.units[0], unitrec{});

    // A source gone from the project: the prompt does not open for it, and
    // one open when it went stores nothing into its free record.
    headless.messages.shown.clear();
    p.clearUnit(18);
    w.divertsource = 18;
    commands.openprompt(0);
    EXPECT_FALSE(window.promptshown);
    w.divertsource = 12;
    commands.openprompt(0);
    p.clearUnit(12);
    window.prompttext = "30";
    commands.answerprompt();
    // Record 0 was found blank above, so equality means that the answer left the freed record
    // blank too.
    EXPECT_EQ(unit(12), p.units[0]);
    EXPECT_FALSE(window.promptshown);
    EXPECT_EQ(w.divertsource, 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{"There is no unit 18 in this project: nothing was diverted.",
                                                    "There is no unit 12 in this project: nothing was diverted."}));
}

// A value above the present unit leads to the next diversion higher up, one below it to the next
// lower down, and both ends wrap. From 40, the value 41 finds none above and goes round to 3; from
// 3, the value 2 goes round to 40. The bar is then set to the number of the unit found.
TEST_F(CommandsTest, TheScrollBarStepsThroughTheDiversionsAndWraps) {
    place(3, 47, 1000, 1000, 2000, 2000);
    place(17, 16, 1000, 3000, 2000, 3000);
    place(40, 49, 3000, 1000, 4000, 2000);
    place(41, 3, 3000, 3000, 4000, 3000);
    // This record gets the type of a water diversion but must not be offered as one, so the
    // stepping has to pass over it.
    p.optimizerec().type = 47;
    w.diversionunit = 40;
    commands.scrollchange(41); // the right arrow from 40
    EXPECT_EQ(w.diversionunit, 3);
    EXPECT_EQ(window.scrollvalue, 3);
    EXPECT_EQ(window.diversioncaption, "edit water diversion  3");
    commands.scrollchange(2); // the left arrow from 3
    EXPECT_EQ(w.diversionunit, 40);
    EXPECT_EQ(window.diversioncaption, "edit solids diversion  40");
    commands.scrollchange(39);
    EXPECT_EQ(w.diversionunit, 17);
    EXPECT_EQ(window.diversioncaption, "edit vent diversion  17");
    commands.scrollchange(18);
    EXPECT_EQ(w.diversionunit, 40);
    commands.scrollchange(41);
    EXPECT_EQ(w.diversionunit, 3); // never the optimisation record

    // Only one diversion: every change names it.
    p.clearUnit(3);
    p.clearUnit(40);
    for (int v : {1, 16, 18, 300}) {
        commands.scrollchange(v);
        EXPECT_EQ(w.diversionunit, 17) << v;
        EXPECT_EQ(window.diversioncaption, "edit vent diversion  17");
    }
    // None: the button and the bar go.
    p.clearUnit(17);
    commands.scrollchange(5);
    EXPECT_FALSE(window.diversionshown);
}

TEST_F(CommandsTest, OpeningADiversionOffersItsDeleteAndView) {
    place(12, 47, 1000, 1000, 3000, 3000).startunit = 2;
    place(2, 3, 1000, 1000, 500, 500);
    w.diversionunit = 12;
    w.selectedunit = 2;
    // Opening makes the diversion the selected unit in place of unit 2 and passes no help context,
    // hence the 0 recorded below.
    commands.editdiversion();
    EXPECT_EQ(w.selectedunit, 12);
    EXPECT_EQ(opened, (std::vector<Opened>{{12, 0}}));
    EXPECT_EQ(window.bottomcaptions[4], "delete no.  12");
    EXPECT_EQ(window.bottomcaptions[6], "view  12");
    EXPECT_TRUE(window.bottomshown[4]);
    EXPECT_EQ(session->headlessview.popuphides, 1);
    // Set by hand, so that the false checked below has to come from deletediversion. The hides are
    // counted from here because earlier steps may have added some.
    window.diversionshown = true;
    const int hides = window.propertyhides;
    commands.deletediversion();
    EXPECT_EQ(unit(12).type, 0);
    EXPECT_FALSE(window.bottomshown[4]);
    EXPECT_FALSE(window.bottomshown[6]);
    EXPECT_FALSE(window.diversionshown);
    EXPECT_GT(window.propertyhides, hides);
}

TEST_F(CommandsTest, TheBottomRowSetsItsHelpContextOnEveryPress) {
    const int contexts[] = {530, 526, 531, 512, 526};
    for (int i = 0; i < 5; ++i) {
        // None of the expected contexts is 1, so a press that sets nothing would be noticed.
        session->helpcontext = 1;
        commands.bottompress(i, MouseButton::Left);
        EXPECT_EQ(session->helpcontext, contexts[i]) << i;
    }
    // Left presses ask for no help. Right presses do, with the context then in force: button 6 has
    // none of its own and so uses the 7 set here, while button 3 brings its 512.
    EXPECT_TRUE(headless.help.requests.empty());
    session->helpcontext = 7;
    commands.bottompress(6, MouseButton::Right); // its own context: none, the last one stays
    commands.bottompress(3, MouseButton::Right);
    ASSERT_EQ(headless.help.requests.size(), 2u);
    EXPECT_EQ(headless.help.requests[0].context, 7);
    EXPECT_EQ(headless.help.requests[1].context, 512);
}

} // namespace
} // namespace tarven::sheet

namespace tarven::sheet {
namespace {

// Units > "Reconnect units" where the places ask for one change and for a
// loop: the box lists the change, then the unit that keeps its end and why;
// OK keeps the change, Cancel puts every unit back.
TEST_F(CommandsTest, ReconnectListsItsChangesAndTheEndsItKeeps) {
    // 1 -> 2 -> 3 (exit); 2's end point drawn onto 1's start (a loop); 4, an
    // exit, drawn onto 5's start.
    place(1, 12, 1000, 1000, 2000, 1000, 2);
    // The link names unit 3, but the end point lies on the start of unit 1. Following the place
    // would close the loop 2 -> 1 -> 2 and cut the water off from the exit at 3.
    place(2, 12, 2000, 1000, 1000, 1000, 3);
    place(3, 46, 6000, 6000, 6500, 6000);
    place(4, 12, 1000, 3000, 2000, 3000);
    place(5, 46, 2000, 3000, 2500, 3000);
    // These start links already agree with the ends of units 1 and 2, which leaves units 4 and 5
    // as the two changes the box has to list.
    unit(2).startunit = 1;
    unit(3).startunit = 2;
    // Both answers have to start from the same links, so the second pass does not depend on what
    // the first one left.
    const auto before = p.units;
    for (const platform::Answer answer : {platform::Answer::Cancel, platform::Answer::Ok}) {
        p.units = before;
        headless.messages.shown.clear();
        headless.messages.answers = {answer};
        reconnectunits(*session);
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].buttons, platform::Buttons::OkCancel);
        EXPECT_EQ(messages()[0],
                  "2 units' links changed as the places on the sheets link the units:"
                  "\n- unit 4 now ends at unit 5, no longer at itself, an exit"
                  "\n- unit 5 now starts at unit 4 (no unit before)"
                  "\nWhere the places on the sheets would lead the water elsewhere, the units keep their ends:"
                  "\n- unit 2 ends where unit 1 starts, but its water would go round in a loop (2 -> 1 -> 2) that "
                  "reaches no exit: it keeps its end at unit 3"
                  "\nOK keeps these links. Cancel puts every unit back as it was.");
        EXPECT_EQ(unit(2).endunit, 3);
        // Cancel leaves unit 4 the exit it was, ending at itself, and OK gives it the end at 5.
        // Unit 2 keeps its end at 3 under either answer.
        EXPECT_EQ(unit(4).endunit, answer == platform::Answer::Ok ? 5 : 4);
    }
}

} // namespace
} // namespace tarven::sheet
