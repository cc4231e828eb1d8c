// Copy and paste of unit records, clearing the unit descriptions, the
// warning before unit defaults are edited, and the display switches, on
// small fixtures without a window.
#include "platform/headless.h"
#include "sheetfixture.h"
#include "sheet/unitdefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tarven::sheet {
namespace {

// Drives the record and display commands by calling their functions on a headless session, then
// reads back what they left: unit records, message boxes, menu check marks and draw calls.
// Commands that ask a question take their reply from the queued answers, so a test sets the answer
// before the call. Copy and paste both act on the selected unit, which is why selectedunit is set
// before each. The canvas keeps adding up its calls, so a test clears it before looking at what
// one command drew.
class UnitRecordsTest : public EditorTest {
protected:
    UnitRecordsTest() { w.unittypes.assign(55, "unit type"); }
    // Unit n with a level run of 1500 twips from (x, y).
    unitrec& run(int n, int type, int x, int y, int end = 0) { return place(n, type, x, y, x + 1500, y, end); }

    // Binding to the session here is valid because the base class, which creates the session, is
    // constructed before this member.
    HeadlessMainView& view = session->headlessview;
};

// Source and target differ in the fields that matter, so a value tells whose it is: leng is 12 in
// the tank and 40 in the clarifier, stat1 is 1 and 0.
TEST_F(UnitRecordsTest, APastedUnitKeepsItsPlaceLinksAndWastes) {
    unitrec& tank = run(3, 34, 1000, 1000);
    tank.name = "tank T-1";
    tank.leng = 12;
    tank.rad = 4;
    tank.temp = 30;
    tank.stat1 = 1;
    tank.split1 = 7;
    unitrec& clarifier = run(8, 25, 3000, 2000, 9);
    clarifier.waste = 3;
    clarifier.startunit = 2;
    clarifier.divert = 1;
    clarifier.leng = 40;
    clarifier.stat1 = 0;
    run(9, 12, 4500, 2000);
    session->window.selectedunit = 3;
    copyunit(*session);
    EXPECT_EQ(view.popuphides, 1);
    // A nonzero start value, so that the 0 expected below can only come from the paste.
    p.sumsvalid = 2;
    session->window.selectedunit = 8;
    pasteunit(*session, sheet);
    EXPECT_EQ(view.popuphides, 2);
    EXPECT_EQ(p.sumsvalid, 0);
    const unitrec& u = unit(8);
    EXPECT_EQ(u.type, 34);
    // The name comes from neither record: a paste writes "default " and ten blanks, 18 characters
    // in all.
    EXPECT_EQ(u.name, std::string("default ") + std::string(10, ' '));
    EXPECT_EQ(u.leng, 12);
    EXPECT_EQ(u.rad, 4);
    EXPECT_EQ(u.temp, 30);
    EXPECT_EQ(u.stat1, 1);
    EXPECT_EQ(u.split1, 7);
    EXPECT_EQ(u.xstart, 3000);
    EXPECT_EQ(u.ystart, 2000);
    // The target's own end, 3000 + 1500; the tank's end would have been 1000 + 1500 = 2500.
    EXPECT_EQ(u.xend, 4500);
    EXPECT_EQ(u.endunit, 9);
    EXPECT_EQ(u.startunit, 2);
    EXPECT_EQ(u.waste, 3);
    EXPECT_EQ(u.divert, 1);
    EXPECT_EQ(u.sheet, 1);
    // The source is left as it was.
    EXPECT_EQ(unit(3).name.trimmed(), "tank T-1");
}

TEST_F(UnitRecordsTest, PasteChangesNothingOnADiversionOrWithNothingCopied) {
    run(4, 47, 1000, 1000, 5);
    run(5, 25, 2500, 1000);
    // Copies by value, not references, so the comparisons below are against the records as they
    // were before any paste.
    const unitrec diversion = unit(4), clarifier = unit(5);
    // Nothing copied yet: the blank record would free the unit.
    session->window.selectedunit = 5;
    pasteunit(*session, sheet);
    EXPECT_EQ(unit(5), clarifier);
    // With a real unit copied, a blank record no longer explains an unchanged unit 4; only its
    // being a diversion does.
    run(6, 34, 1000, 3000);
    session->window.selectedunit = 6;
    copyunit(*session);
    session->window.selectedunit = 4;
    pasteunit(*session, sheet);
    EXPECT_EQ(unit(4), diversion);
}

TEST_F(UnitRecordsTest, ClearingTheUnitDescriptionsAsksFirstAndKeepsTheRest) {
    run(1, 3, 1000, 1000, 2);
    run(2, 12, 2500, 1000);
    p.wastes[1].name = "process water";
    p.wastes[1].flow = 10;
    // The optimisation record stands in the same array as the units, so it is given contents that
    // a clear of the whole array would lose.
    p.optimizerec().name = "optimize";
    p.optimizerec().leng = 3;
    p.unittemplates[12].leng = 5;
    const Project before = p;

    // Cancel first: the command must return false and leave the units as they were, so the same
    // fixture serves for the OK below.
    headless.messages.answers = {platform::Answer::Cancel};
    EXPECT_FALSE(cmdclearunit(*session, sheet));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    const platform::MessageRequest& box = headless.messages.shown[0];
    EXPECT_EQ(box.title, "Press [OK] to Erase Data");
    EXPECT_EQ(box.text, "This will erase line descriptions but you will retain your waste descriptions. Use new to "
                        "clear all work.\n Are you sure that you do not need to save your work first?");
    EXPECT_EQ(box.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(box.defaultButton, platform::Answer::Cancel);
    EXPECT_EQ(box.icon, platform::Icon::Question);
    EXPECT_EQ(p.units, before.units);

    headless.messages.answers = {platform::Answer::Ok};
    EXPECT_TRUE(cmdclearunit(*session, sheet));
    EXPECT_EQ(p.unitcount, 0);
    // Goes through every unit number, not just the two placed, but stops short of the optimisation
    // record, which must survive.
    for (int n = 1; n <= maxUnits; ++n) EXPECT_EQ(unit(n).type, 0) << n;
    EXPECT_EQ(p.optimizerec(), before.optimizerec());
    EXPECT_EQ(p.wastes, before.wastes);
    EXPECT_EQ(p.unittemplates, before.unittemplates);
}

TEST_F(UnitRecordsTest, EditingUnitDefaultsWarnsBeforeTheGeneralDefaults) {
    headless.messages.answers = {platform::Answer::Cancel};
    EXPECT_FALSE(cmdunitdef(*session));
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].title, "Edit defaults");
    EXPECT_EQ(headless.messages.shown[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(headless.messages.shown[0].defaultButton, platform::Answer::Ok);
    // Cancel leaves the scope at 0, while OK moves it to 1, the general defaults' editing scope
    // checked below.
    EXPECT_EQ(session->propdialog.editscope, 0);
    headless.messages.answers = {platform::Answer::Ok};
    EXPECT_TRUE(cmdunitdef(*session));
    EXPECT_EQ(session->propdialog.editscope, 1);
    // Once the general defaults are there it asks nothing.
    session->propdialog.editscope = 0;
    // A nonzero stored() marks the general defaults as present; the scope was put back to 0 so
    // that the 1 below is this call's work.
    p.generalSettings().stored() = 1;
    EXPECT_TRUE(cmdunitdef(*session));
    // Still the two boxes from the Cancel and the OK: the third call added none.
    EXPECT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(session->propdialog.editscope, 1);
}

TEST_F(UnitRecordsTest, TheDisplaySwitchesTurnOverSetCheckMarksAndRedraw) {
    run(1, 3, 1000, 1000);
    MainWindowState& w = session->window;
    // Counts what the canvas holds at the moment of the call, so the same lambda serves before and
    // after each click.
    auto lines = [&] { return canvas.of(platform::DrawCall::Line).size(); };
    auto texts = [&] {
        std::vector<std::string> t;
        for (const auto& c : canvas.of(platform::DrawCall::Text)) t.push_back(c.text);
        return t;
    };
    // Arrows are drawn at start; the first click removes them with the check mark.
    sheet.Label6Click(0);
    // The baseline with arrows on: one click must give fewer lines than this, and a second click
    // exactly as many.
    const std::size_t witharrows = lines();
    canvas.calls.clear();
    cmdarrows(*session, sheet);
    EXPECT_EQ(w.showarrows, 0);
    EXPECT_FALSE(view.checks[MenuCheck::ShowArrows]);
    EXPECT_LT(lines(), witharrows);
    canvas.calls.clear();
    cmdarrows(*session, sheet);
    EXPECT_EQ(lines(), witharrows);
    EXPECT_TRUE(view.checks[MenuCheck::ShowArrows]);

    canvas.calls.clear();
    cmdshow(*session, sheet);
    EXPECT_EQ(w.shownumbers, 1);
    EXPECT_TRUE(view.checks[MenuCheck::ShowUnitNumbers]);
    const std::vector<std::string> written = texts();
    EXPECT_NE(std::find(written.begin(), written.end(), "1"), written.end());

    // Each row pairs a command with the setting it turns over, as a pointer to member, and its
    // menu item, so one loop checks both switches on and off again.
    struct Switch {
        void (*command)(Session&, Sheet&);
        std::int16_t MainWindowState::*setting;
        MenuCheck item;
    } switches[] = {{cmdemissimage, &MainWindowState::emissionimage, MenuCheck::ShowEmissions},
                    {cmdshowload, &MainWindowState::showwasteload, MenuCheck::ShowWasteLoad}};
    for (const Switch& sw : switches) {
        canvas.calls.clear();
        sw.command(*session, sheet);
        EXPECT_EQ(w.*sw.setting, 1);
        EXPECT_TRUE(view.checks[sw.item]);
        EXPECT_FALSE(canvas.of(platform::DrawCall::Clear).empty()); // redrawn
        sw.command(*session, sheet);
        EXPECT_EQ(w.*sw.setting, 0);
        EXPECT_FALSE(view.checks[sw.item]);
    }

    // The larger font waits for the next readout.
    canvas.calls.clear();
    // Takes no sheet, unlike the other switches, and must leave the canvas untouched.
    cmdlargerfont(*session);
    EXPECT_EQ(w.largefont, 1);
    EXPECT_TRUE(view.checks[MenuCheck::LargerFont]);
    EXPECT_TRUE(canvas.calls.empty());

    // Small icons twice: full size again.
    cmdicons(*session, sheet);
    // 0.5 and 1 are exact in binary floating point, so comparing for equality is sound here.
    EXPECT_EQ(w.iconscale, 0.5);
    EXPECT_TRUE(view.checks[MenuCheck::SmallIcons]);
    cmdicons(*session, sheet);
    EXPECT_EQ(w.iconscale, 1);
    EXPECT_FALSE(view.checks[MenuCheck::SmallIcons]);
}

} // namespace
} // namespace tarven::sheet
