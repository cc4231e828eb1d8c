// Operations on numbered units and unit-range files, through the range
// dialog's logic as the window drives it: connect, copy, delete, renumber,
// edit, change size, the agitator option, the global update, compressing the
// unit list, saving fenced units and pasting a saved set.
#include "core/fixedrec.h"
#include "core/records.h"
#include "platform/headless.h"
#include "sheet/unitranges.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarven::sheet {
namespace {

Bytes packed(const unitrec& u) {
    Bytes b(unitrec::recordLength);
    pack(u, b);
    return b;
}

class UnitRangesTest : public ::testing::Test {
protected:
    UnitRangesTest() {
        session->databases.workfolder = dir.path();
        for (int t = 1; t <= 56; ++t)
            if (t != 50) session->window.unittypes.push_back("type " + std::to_string(t));
        RangeDialogHooks hooks;
        hooks.redraw = [this] { ++redraws; };
        hooks.setwaterspecs = [this] { edited.push_back(session->window.selectedunit); };
        hooks.showtypelist = [this] { ++typelists; };
        dialog = std::make_unique<RangeDialog>(*session, hooks);
        unitrec& opt = project().optimizerec();
        opt.name = "optimize";
        opt.wflow = 3.25f;
        opt.endunit = 401;
        optimize = packed(opt);
    }
    Project& project() { return session->project; }
    unitrec& unit(int n) { return project().units[static_cast<std::size_t>(n)]; }
    // Units 1 to n in a row on `sheet`, each flowing into the next; the last
    // is an exit.
    void chain(int n, int sheet = 1) {
        for (int i = 1; i <= n; ++i) {
            unitrec& u = unit(i);
            u = project().units[0];
            u.type = 5;
            u.rad = 10.16f; // a manhole's pipe
            u.name = "u" + std::to_string(i);
            u.sheet = static_cast<std::int16_t>(sheet);
            u.xstart = static_cast<std::int16_t>(300 * i), u.ystart = 1000;
            u.xend = static_cast<std::int16_t>(300 * (i + 1)), u.yend = 1000;
            u.endunit = static_cast<std::int16_t>(i < n ? i + 1 : i);
            u.startunit = static_cast<std::int16_t>(i - 1);
        }
        project().unitcount = static_cast<std::int16_t>(n);
    }
    // Types into the dialog's fields and presses its action button.
    void act(const std::string& a, const std::string& b = "0", const std::string& t = "0") {
        dialog->Text4Change(a);
        dialog->Text5Change(b);
        dialog->Text6Change(t);
        dialog->Command21Click();
    }
    std::size_t messages() const { return headless.messages.shown.size(); }
    std::string lastMessage() const { return headless.messages.shown.empty() ? "" : headless.messages.shown.back().text; }
    void expectOptimizeKept() { EXPECT_EQ(packed(project().optimizerec()), optimize); }

    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    std::unique_ptr<RangeDialog> dialog;
    int redraws = 0, typelists = 0;
    std::vector<int> edited;
    Bytes optimize;
};

TEST_F(UnitRangesTest, SetUpsLabelTheDialog) {
    struct Case {
        void (RangeDialog::*setup)();
        const char *caption, *label11, *action;
        bool second, third;
    } cases[] = {
        {&RangeDialog::cmdaddline, "Add line connecting two lines", "starting unit no.", "connect", true, true},
        {&RangeDialog::cmdcopyset, "Copy unit set", "starting unit no.", "copy", true, true},
        {&RangeDialog::cmddeleteline, "Delete unit line", "unit number", "delete", false, false},
        {&RangeDialog::cmdeditunitline, "Edit unit", "unit number", "edit", false, false},
        {&RangeDialog::setupsave, "Save fenced units to a file", "file name", "save", false, false},
    };
    for (const Case& c : cases) {
        (dialog.get()->*c.setup)();
        const RangeDialogState& s = dialog->state();
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.label11, c.label11);
        EXPECT_EQ(s.command21, c.action);
        EXPECT_EQ(s.secondshown, c.second) << c.action;
        EXPECT_EQ(s.thirdshown, c.third) << c.action;
        EXPECT_EQ(s.label12, "ending unit no.");
        dialog->Command22Click();
        EXPECT_FALSE(dialog->state().visible);
    }
    // "Add a line" names the types it takes, and the type typed.
    dialog->cmdaddline();
    EXPECT_EQ(dialog->state().label13, "unit type number: 1 to 49 or 51 to 56");
    for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>>{
             {"5", "unit type number 5: type 5"},
             {"51", "unit type number 51: type 51"},
             {"50", "unit type number: 1 to 49 or 51 to 56"},
             {"57", "unit type number: 1 to 49 or 51 to 56"},
             {"0", "unit type number: 1 to 49 or 51 to 56"},
             {"5x", "unit type number: 1 to 49 or 51 to 56"},
             {"", "unit type number: 1 to 49 or 51 to 56"}}) {
        dialog->Text6Change(typed);
        EXPECT_EQ(dialog->state().label13, shown) << typed;
    }
    dialog->cmdcopyset();
    EXPECT_EQ(dialog->state().label13, "Starting unit receiving the copy of units");
    dialog->setupsave();
    EXPECT_EQ(dialog->state().label13, " ");
    dialog->cmdrenumber(0);
    EXPECT_EQ(dialog->state().caption, "Renumber a unit set");
    EXPECT_TRUE(dialog->state().secondshown);
    EXPECT_FALSE(dialog->state().thirdshown);
    dialog->cmdrenumber(1);
    EXPECT_EQ(dialog->state().caption, "Shrink or expand this sheet");
    EXPECT_EQ(dialog->state().text4, "50");
    EXPECT_EQ(dialog->state().command21, "change size");

    // While the action is "copy" typing changes no caption.
    dialog->cmdcopyset();
    const RangeDialogState before = dialog->state();
    dialog->Text4Change("3");
    dialog->Text6Change("30");
    EXPECT_EQ(dialog->state().label11, before.label11);
    EXPECT_EQ(dialog->state().label13, before.label13);
}

// Exchanging two numbers gives the same drawing with the two numbers
// swapped: every end and start unit that named one names the other, those
// the two records hold themselves included (a unit that flowed into the other
// kept a link to its own old number, and an exit ended at the other unit).
// Exchanging again gives the records back as they were.
TEST_F(UnitRangesTest, RenumberSwapsTheTwoNumbersInEveryLink) {
    // Two hubs, 1 into the exit 2: exchanged, 2 flows into the exit 1 (it
    // was 1 -> 2 and 2 -> 1, a loop).
    chain(2);
    dialog->cmdrenumber(0);
    act("1", "2");
    EXPECT_EQ(unit(1).name.trimmed(), "u2");
    EXPECT_EQ(unit(1).endunit, 1);
    EXPECT_EQ(unit(1).startunit, 2);
    EXPECT_EQ(unit(2).endunit, 1);
    EXPECT_EQ(unit(2).startunit, 0);

    // Six units in a row, a water diversion from 5 back to 2 and a vent link
    // from 3 to 6: every pair, both ways.
    chain(6);
    unitrec& d = unit(7);
    d = unit(1);
    d.type = 47, d.name = "divert", d.startunit = 5, d.endunit = 2;
    unitrec& v = unit(8);
    v = unit(1);
    v.type = 16, v.name = "vent", v.startunit = 3, v.endunit = 6;
    project().unitcount = 8;
    const auto before = project().units;
    for (int a = 1; a <= 8; ++a)
        for (int b = 1; b <= 8; ++b) {
            SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
            auto swapped = [&](int n) { return n == a ? b : n == b ? a : n; };
            ASSERT_TRUE(renumberunits(project(), a, b).ok());
            for (int i = 1; i <= 8; ++i) {
                const unitrec& was = before[static_cast<std::size_t>(i)];
                const unitrec& now = unit(swapped(i));
                EXPECT_EQ(now.name.trimmed(), was.name.trimmed());
                EXPECT_EQ(now.endunit, swapped(was.endunit)) << "unit " << i;
                EXPECT_EQ(now.startunit, swapped(was.startunit)) << "unit " << i;
            }
            ASSERT_TRUE(renumberunits(project(), a, b).ok());
            EXPECT_TRUE(project().units == before);
        }
    expectOptimizeKept();
}

// In vent design mode 2 the unit numbered 1 is the air-flow network's free
// node: a renumbering that moves it asks first, naming the unit that takes
// its place, or why that unit cannot be the free node (the set-up's rules
// that come first set its vent flow: it has no opening, or its opening
// takes the air its waste inflow displaces; or it is no node); Cancel
// changes nothing. Any other renumbering, or any other mode, asks nothing.
TEST_F(UnitRangesTest, RenumberingUnitOneInDesignModeTwoSaysWhichUnitBecomesTheFreeNode) {
    chain(5);
    unit(2).cmarea = 45.6f;
    unit(3).type = 32; // a treatment unit: no node of the network
    unit(4).cmarea = 45.6f;
    unit(4).twastef = 2; // L/s
    const std::string rule = " as the free node of the air-flow network and imposes every other unit's vent flow "
                             "from its design velocity: ";
    const struct Case {
        int mode;
        const char* a;
        const char* b;
        std::string asked; // "" none
    } cases[] = {
        {2, "1", "2", "Units 1 and 2 exchange their numbers. Vent design mode 2 takes unit 1" + rule +
                          "unit 2 (u2) becomes unit 1 and so the free node, and unit 1 (u1) becomes unit 2, its vent "
                          "flow imposed."},
        {2, "3", "1", "Units 1 and 3 exchange their numbers. Vent design mode 2 takes unit 1" + rule +
                          "unit 3 (u3) becomes unit 1 but cannot be the free node: it is no collection unit and so no "
                          "node of the network, so the network will have no free node, and unit 1 (u1) becomes unit "
                          "3, its vent flow imposed."},
        {2, "1", "4", "Units 1 and 4 exchange their numbers. Vent design mode 2 takes unit 1" + rule +
                          "unit 4 (u4) becomes unit 1 but cannot be the free node: the 2 L/s of waste it takes in "
                          "set the flow at its opening to the 2000 cm3/s of air they displace, so the network will "
                          "have no free node, and unit 1 (u1) becomes unit 4, its vent flow imposed."},
        {2, "5", "1", "Units 1 and 5 exchange their numbers. Vent design mode 2 takes unit 1" + rule +
                          "unit 5 (u5) becomes unit 1 but cannot be the free node: it has no opening, so the network "
                          "will have no free node, and unit 1 (u1) becomes unit 5, its vent flow imposed."},
        {2, "2", "4", ""}, {2, "1", "1", ""}, {2, "1", "9", ""}, {2, "1.4", "2", "Units 1 and 2"},
        {0, "1", "2", ""}, {1, "1", "2", ""}, {3, "1", "2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + ": " + c.a + " and " + c.b);
        project().generalSettings().venttargetmode() = static_cast<std::int16_t>(c.mode);
        const auto before = project().units;
        headless.messages.shown.clear();
        headless.messages.answers = {platform::Answer::Cancel};
        dialog->cmdrenumber(0);
        act(c.a, c.b);
        if (c.asked.empty()) {
            EXPECT_TRUE(headless.messages.shown.empty() ||
                        headless.messages.shown.back().title != "Renumber a unit set")
                << lastMessage();
            continue;
        }
        ASSERT_EQ(messages(), 1u);
        EXPECT_EQ(lastMessage().rfind(c.asked, 0), 0u) << lastMessage();
        EXPECT_EQ(headless.messages.shown.back().buttons, platform::Buttons::OkCancel);
        EXPECT_TRUE(project().units == before);
        EXPECT_TRUE(dialog->state().visible);
        // OK renumbers.
        headless.messages.answers = {platform::Answer::Ok};
        dialog->Command21Click();
        EXPECT_FALSE(project().units == before);
        ASSERT_TRUE(renumberunits(project(), std::stoi(c.a), std::stoi(c.b)).ok());
        EXPECT_TRUE(project().units == before);
    }
}

TEST_F(UnitRangesTest, ConnectAddsALineOnTheCurrentSheet) {
    chain(6);
    unit(4).endunit = 0;
    session->window.currentsheet = 2;
    // From an exit and from a unit with no end unit.
    for (int a : {4, 6}) {
        const int n = project().unitcount + 1;
        dialog->cmdaddline();
        act(std::to_string(a), "2", "12");
        ASSERT_EQ(project().unitcount, n) << lastMessage();
        const unitrec& u = unit(n);
        EXPECT_EQ(u.type, 12);
        EXPECT_EQ(u.sheet, 2);
        EXPECT_EQ(u.xstart, unit(a).xend);
        EXPECT_EQ(u.ystart, unit(a).yend);
        EXPECT_EQ(u.xend, unit(2).xstart);
        EXPECT_EQ(u.yend, unit(2).ystart);
        EXPECT_FALSE(dialog->state().visible);
    }
    EXPECT_EQ(messages(), 0u);

    // A unit with a line leaving it, and numbers that name no unit or type.
    struct Refusal {
        const char *a, *b, *t, *message;
    } refusals[] = {
        {"2", "5", "12", "You already have a line exiting from unit 2"},
        {"0", "5", "12", "0 is not a unit of this project: units are numbered 1 to 8."},
        {"5", "9", "12", "9 is not a unit of this project: units are numbered 1 to 8."},
        {"6", "2", "0", "A line takes a unit type of the unit-type list, 1 to 49 or 51 to 56; 0 is none."},
        {"6", "2", "50", "A line takes a unit type of the unit-type list, 1 to 49 or 51 to 56; 50 is none."},
        {"6", "2", "57", "A line takes a unit type of the unit-type list, 1 to 49 or 51 to 56; 57 is none."},
        {"6", "2", "256", "A line takes a unit type of the unit-type list, 1 to 49 or 51 to 56; 256 is none."},
    };
    unit(6).endunit = 6;
    for (const Refusal& r : refusals) {
        const auto units = project().units;
        dialog->cmdaddline();
        act(r.a, r.b, r.t);
        EXPECT_EQ(lastMessage(), r.message);
        EXPECT_TRUE(dialog->state().visible);
        EXPECT_TRUE(project().units == units);
    }
    expectOptimizeKept();
}

// "Add a line" links the line it adds and nothing else: unit 3's line to
// a unit on another sheet stays, and a vent link laid with it starts at a
// and ends at b, beside a's line, which stays (before, every unit was
// reconnected: unit 3 became an exit and the link ended at itself).
TEST_F(UnitRangesTest, ConnectLinksTheLineItAddsAndNothingElse) {
    chain(6);
    unit(3).endunit = 4;
    unit(4).sheet = 2;
    for (const int type : {12, 16}) {
        SCOPED_TRACE(type);
        const auto units = project().units;
        const int a = type == 16 ? 2 : 6, b = 5;
        dialog->cmdaddline();
        act(std::to_string(a), std::to_string(b), std::to_string(type));
        const int n = project().unitcount;
        ASSERT_EQ(n, 7) << lastMessage();
        EXPECT_EQ(unit(n).type, type);
        EXPECT_EQ(unit(n).startunit, a);
        EXPECT_EQ(unit(n).endunit, b);
        for (int i = 1; i < n; ++i) {
            unitrec expected = units[static_cast<std::size_t>(i)];
            if (type != 16 && i == a) expected.endunit = static_cast<std::int16_t>(n);
            if (type != 16 && i == b) expected.startunit = static_cast<std::int16_t>(n);
            EXPECT_EQ(packed(unit(i)), packed(expected)) << "unit " << i;
        }
        project().unitcount = static_cast<std::int16_t>(n - 1);
        project().clearUnit(n);
        unit(a).endunit = units[static_cast<std::size_t>(a)].endunit;
        unit(b).startunit = units[static_cast<std::size_t>(b)].startunit;
    }
}

TEST_F(UnitRangesTest, NothingPassesFourHundredUnits) {
    chain(400);
    unit(400).endunit = 400;
    dialog->cmdaddline();
    act("400", "1", "5");
    EXPECT_EQ(lastMessage(), "This would give the project 401 units; it can hold 400. Nothing was changed.");
    EXPECT_EQ(project().unitcount, 400);
    dialog->cmdcopyset();
    act("1", "3", "400");
    EXPECT_EQ(lastMessage(), "This would give the project 402 units; it can hold 400. Nothing was changed.");
    EXPECT_EQ(project().unitcount, 400);
    expectOptimizeKept();
}

TEST_F(UnitRangesTest, CopyPlacesTheRunOnTheReceivingUnit) {
    chain(12);
    unitrec& to = unit(10);
    to.sheet = 3;
    to.xstart = 5000, to.ystart = 4000, to.xend = 5300, to.yend = 4000;
    unit(9).sheet = 3;
    to.startunit = 9;
    dialog->cmdcopyset();
    act("3", "5", "10");
    EXPECT_EQ(project().unitcount, 14);
    const int dx = 5000 - 900, dy = 4000 - 1000;
    const std::pair<int, int> copies[] = {{10, 3}, {13, 4}, {14, 5}};
    for (auto [target, from] : copies) {
        const unitrec& u = unit(target);
        EXPECT_EQ(u.name.trimmed(), "u" + std::to_string(from));
        EXPECT_EQ(u.sheet, 3);
        EXPECT_EQ(u.xstart, 300 * from + dx);
        EXPECT_EQ(u.ystart, 1000 + dy);
        EXPECT_EQ(u.xend, 300 * (from + 1) + dx);
        EXPECT_EQ(u.startunit, 9) << target;
    }
    EXPECT_FALSE(dialog->state().visible);
    expectOptimizeKept();
}

TEST_F(UnitRangesTest, CopyOntoAUnitInsideTheRunCopiesTheRecordsAsTheyWere) {
    chain(12);
    dialog->cmdcopyset();
    act("3", "5", "4");
    EXPECT_EQ(project().unitcount, 14);
    EXPECT_EQ(unit(4).name.trimmed(), "u3");
    EXPECT_EQ(unit(13).name.trimmed(), "u4");
    EXPECT_EQ(unit(14).name.trimmed(), "u5");
}

TEST_F(UnitRangesTest, CopyBackwardsOnlyReconnects) {
    chain(6);
    unit(2).endunit = 2; // lies on unit 3's start: reconnecting restores the link
    dialog->cmdcopyset();
    act("5", "3", "1");
    EXPECT_EQ(project().unitcount, 6);
    EXPECT_EQ(unit(2).endunit, 3);
    EXPECT_FALSE(dialog->state().visible);
    // A receiving unit that is no unit.
    dialog->cmdcopyset();
    act("1", "2", "7");
    EXPECT_EQ(lastMessage(), "7 is not a unit of this project: units are numbered 1 to 6.");
    EXPECT_TRUE(dialog->state().visible);
}

TEST_F(UnitRangesTest, DeleteRenumberAndEdit) {
    chain(8);
    project().sumsvalid = 2;
    dialog->cmddeleteline();
    act("3");
    EXPECT_EQ(unit(3).type, 0);
    EXPECT_EQ(unit(2).endunit, 2);
    EXPECT_EQ(unit(4).startunit, 0);
    EXPECT_EQ(project().sumsvalid, 0);
    EXPECT_FALSE(dialog->state().visible);
    dialog->cmddeleteline();
    act("9");
    EXPECT_EQ(lastMessage(), "9 is not a unit of this project: units are numbered 1 to 8.");

    chain(8);
    const auto units = project().units;
    dialog->cmdrenumber(0);
    act("5", "5");
    EXPECT_TRUE(project().units == units);
    dialog->cmdrenumber(0);
    act("2", "7");
    EXPECT_EQ(unit(2).name.trimmed(), "u7");
    EXPECT_EQ(unit(7).name.trimmed(), "u2");
    EXPECT_EQ(unit(1).endunit, 7);  // flowed into the former 2
    EXPECT_EQ(unit(6).endunit, 2);  // flowed into the former 7
    EXPECT_EQ(unit(2).endunit, 8);  // the former 7 still flows into 8
    EXPECT_EQ(unit(2).startunit, 6);
    EXPECT_EQ(unit(7).startunit, 1);
    EXPECT_EQ(unit(7).endunit, 3);
    EXPECT_EQ(unit(3).startunit, 7);
    expectOptimizeKept();

    dialog->cmdeditunitline();
    act("4");
    EXPECT_EQ(edited, std::vector<int>{4});
    EXPECT_FALSE(dialog->state().visible);
    // A fence unit: the dialog turns into the save of the fenced units.
    unit(5).type = static_cast<std::uint8_t>(fenceType);
    dialog->cmdeditunitline();
    act("5");
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_TRUE(dialog->state().visible);
    EXPECT_EQ(dialog->state().command21, "save");
    EXPECT_EQ(session->window.selectedunit, 5);
}

TEST_F(UnitRangesTest, ChangeSizeScalesTheCurrentSheetOnly) {
    struct Case {
        const char* percent;
        double factor;
    } cases[] = {{"1000", 3}, {"5", 0.2}, {"50", 0.5}, {" 75 ", 0.75}};
    for (const Case& c : cases) {
        chain(3);
        unit(3).sheet = 2;
        unit(1).xstart = 1001, unit(1).ystart = 2000, unit(1).xend = 3000, unit(1).yend = 2002;
        session->window.currentsheet = 1;
        dialog->cmdrenumber(1);
        act(c.percent);
        EXPECT_EQ(unit(1).xstart, static_cast<int>(std::nearbyint(1001 * c.factor))) << c.percent;
        EXPECT_EQ(unit(1).ystart, static_cast<int>(std::nearbyint(2000 * c.factor)));
        EXPECT_EQ(unit(1).yend, static_cast<int>(std::nearbyint(2002 * c.factor)));
        EXPECT_EQ(unit(3).xstart, 900); // another sheet
    }
    // Halves go to the even neighbour: 1001 x 0.5 = 500.5 gives 500.
    chain(1);
    unit(1).xstart = 1001;
    dialog->cmdrenumber(1);
    act("50");
    EXPECT_EQ(unit(1).xstart, 500);
}

TEST_F(UnitRangesTest, AgitatorOptionForAllUnitsOfAType) {
    chain(4);
    unit(2).type = 30;
    unit(4).type = 30;
    dialog->cmdglobbuttons();
    const RangeDialogState& s = dialog->state();
    EXPECT_EQ(s.caption, "Global input options");
    EXPECT_EQ(s.label11, "option  7.5 hp for agitators");
    EXPECT_EQ(s.text4, "0");
    EXPECT_EQ(s.text6, "28");
    EXPECT_EQ(s.command21, "Apply to all");
    EXPECT_FALSE(s.secondshown);
    // The fields now tell the option's horsepower and the type's name.
    dialog->Text4Change("2");
    EXPECT_EQ(s.label11, "option 2 hp=  25");
    dialog->Text4Change("9");
    EXPECT_EQ(s.label11, "option 9 ");
    dialog->Text6Change("30");
    EXPECT_EQ(s.label13, "type 30");

    act("4", "0", "30");
    for (int n : {2, 4}) {
        EXPECT_EQ(unit(n).uvent, 75.0f);
        EXPECT_EQ(unit(n).cmarea, 135.0f);
    }
    EXPECT_EQ(unit(1).uvent, 0.0f);
    EXPECT_EQ(project().needupdate, 1);
    EXPECT_FALSE(s.visible);

    // A type the options do not apply to: the dialog says so and stays.
    project().needupdate = 0;
    const auto units = project().units;
    dialog->cmdglobbuttons();
    act("1", "0", "12");
    EXPECT_EQ(s.label13, "28-30 valid for option  1");
    EXPECT_EQ(s.text6, "28");
    EXPECT_TRUE(s.visible);
    // An option the table lacks changes nothing and says so.
    act("7", "0", "30");
    EXPECT_EQ(lastMessage(), "The agitator option must be 0 to 4; nothing was changed.");
    EXPECT_TRUE(s.visible);
    EXPECT_TRUE(project().units == units);
    EXPECT_EQ(project().needupdate, 0);
}

TEST_F(UnitRangesTest, GlobalUnitValueSetsAsksFirst) {
    for (platform::Answer answer : {platform::Answer::Cancel, platform::Answer::Ok}) {
        project().needupdate = 0;
        session->propdialog.editscope = 0;
        headless.messages.answers.push_back(answer);
        dialog->cmdglobval();
        const platform::MessageRequest& m = headless.messages.shown.back();
        EXPECT_EQ(m.text, "All of the unit type selected will be updated to the specified values.  You will ERASE all "
                          "current values for that type of unit. ");
        EXPECT_EQ(m.title, "Global update of units");
        EXPECT_EQ(m.buttons, platform::Buttons::OkCancel);
        EXPECT_EQ(m.icon, platform::Icon::Exclamation);
        EXPECT_EQ(project().needupdate, 1);
        const bool ok = answer == platform::Answer::Ok;
        EXPECT_EQ(session->propdialog.editscope, ok ? 3 : 0);
        EXPECT_EQ(typelists, ok ? 1 : 0);
    }
}

TEST_F(UnitRangesTest, CompressClosesTheGaps) {
    chain(10);
    // Unit 3 runs past the gap into unit 6; unit 7 ends in the open.
    unit(3).endunit = 6;
    unit(3).xend = unit(6).xstart;
    unit(6).startunit = 3;
    unit(7).endunit = 0;
    unit(7).yend = 3000;
    project().clearUnit(4);
    project().clearUnit(5);
    session->calc.unitresults[2].cin = 5;
    Engine e = session->engine();
    compresslineset(e);
    EXPECT_EQ(project().unitcount, 8);
    for (int n = 4; n <= 8; ++n) EXPECT_EQ(unit(n).name.trimmed(), "u" + std::to_string(n + 2));
    EXPECT_EQ(unit(3).endunit, 4);
    EXPECT_EQ(unit(4).startunit, 3);
    EXPECT_EQ(unit(6).endunit, 7);
    EXPECT_EQ(unit(6).startunit, 5);
    EXPECT_EQ(unit(5).endunit, 5); // the former 7 flowed into nothing: an exit
    EXPECT_EQ(unit(7).endunit, 8);
    EXPECT_EQ(unit(8).endunit, 8);
    for (int n : {9, 10}) EXPECT_EQ(packed(unit(n)), packed(project().units[0])) << n;
    EXPECT_EQ(session->calc.unitresults[2].cin, 0.0f);
    expectOptimizeKept();
}

TEST_F(UnitRangesTest, CompressWithoutGapsStillClearsReconnectsAndRoutes) {
    chain(5);
    unit(2).endunit = 2; // restored from the positions
    // A water diversion from unit 3: the routing files it in unit 3's slots.
    unitrec& d = unit(6);
    d = project().units[0];
    d.type = 47;
    d.sheet = 1;
    d.xstart = 900, d.ystart = 1000, d.xend = 900, d.yend = 3000;
    d.startunit = 3;
    d.endunit = 6;
    project().unitcount = 6;
    session->calc.unitresults[1].e = 2;
    Engine e = session->engine();
    compresslineset(e);
    EXPECT_EQ(project().unitcount, 6);
    EXPECT_EQ(unit(2).endunit, 3);
    EXPECT_EQ(session->calc.unitresults[1].e, 0.0f);
    EXPECT_EQ(session->calc.unitresults[3].divslots[1], 6);
}

// Four fence units (types 63) around part of sheet 1: a left and a right
// fence from y 1000 to 5000, a top fence at y 1000 and a bottom fence at
// y 5000, each from x 1000 to `span` of its own.
class FenceTest : public UnitRangesTest {
protected:
    void fences(int first, int topTo = 8000, int bottomTo = 8000, int rightX = 8000, int rightSheet = 1) {
        auto fence = [&](int n, int xs, int ys, int xe, int ye, int sheet) {
            unitrec& f = unit(n);
            f = project().units[0];
            f.type = static_cast<std::uint8_t>(fenceType);
            f.sheet = static_cast<std::int16_t>(sheet);
            f.xstart = static_cast<std::int16_t>(xs), f.ystart = static_cast<std::int16_t>(ys);
            f.xend = static_cast<std::int16_t>(xe), f.yend = static_cast<std::int16_t>(ye);
            f.endunit = static_cast<std::int16_t>(n);
        };
        fence(first, 1000, 1000, 1000, 5000, 1);
        fence(first + 1, rightX, 1000, rightX, 5000, rightSheet);
        fence(first + 2, 1000, 1000, topTo, 1000, 1);
        fence(first + 3, 1000, 5000, bottomTo, 5000, 1);
    }
    void at(int n, int x, int y, int sheet = 1) {
        unitrec& u = unit(n);
        u.xstart = static_cast<std::int16_t>(x), u.ystart = static_cast<std::int16_t>(y);
        u.xend = static_cast<std::int16_t>(x + 200), u.yend = static_cast<std::int16_t>(y);
        u.sheet = static_cast<std::int16_t>(sheet);
    }
    // Units 5, 9 and 12 inside; 9 flows into 12, 12 into 40, 5 comes from 2.
    void plant() {
        chain(40);
        for (int n = 1; n <= 40; ++n) at(n, 9000, 6000);
        at(5, 2000, 2000);
        at(9, 3000, 3000);
        at(12, 4000, 4000);
        at(13, 3500, 3500, 2); // inside the fences, but on sheet 2
        unit(9).endunit = 12;
        unit(12).endunit = 40;
        unit(5).startunit = 2;
        fences(36, 8000, 8000, 8000, 2); // the right fence stands on sheet 2
    }
    std::vector<unitrec> records(const std::string& path) {
        Bytes b;
        EXPECT_TRUE(readWholeFile(path, b));
        std::vector<unitrec> out(b.size() / unitrec::recordLength);
        for (std::size_t k = 0; k < out.size(); ++k)
            unpack(std::span<const std::uint8_t>(b).subspan(k * unitrec::recordLength, unitrec::recordLength), out[k]);
        return out;
    }
    void save(const std::string& name) {
        dialog->setupsave();
        dialog->Text4Change(name);
        dialog->Command21Click();
    }
};

TEST_F(FenceTest, TheFencedUnitsGoToTheFileWithTheirLinksAsRecordNumbers) {
    plant();
    EXPECT_EQ(fencedunits(project(), 1), (std::vector<int>{5, 9, 12}));
    // An older file of five records is replaced whole.
    dir.write("plant.cld", Bytes(5 * unitrec::recordLength, 0x41));
    save("plant  ");
    EXPECT_EQ(messages(), 0u);
    EXPECT_FALSE(dialog->state().visible);
    EXPECT_EQ(std::filesystem::file_size(dir.file("plant.cld")), 498u);
    const std::vector<unitrec> r = records(dir.file("plant.cld"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name.trimmed(), "u5");
    EXPECT_EQ(r[1].name.trimmed(), "u9");
    EXPECT_EQ(r[2].name.trimmed(), "u12");
    EXPECT_EQ(r[0].startunit, 0);
    EXPECT_EQ(r[1].endunit, 3);
    EXPECT_EQ(r[2].endunit, 0);
    EXPECT_EQ(r[2].startunit, 0); // unit 11 is no member
    EXPECT_EQ(r[1].xstart, 3000);
    EXPECT_EQ(r[1].sheet, 1);
    // The project itself keeps its links.
    EXPECT_EQ(unit(9).endunit, 12);
}

TEST_F(FenceTest, PointsOnTheFences) {
    struct Case {
        const char* what;
        int x, y, topTo, bottomTo;
        bool inside;
    } cases[] = {
        {"inside", 3000, 3000, 8000, 8000, true},
        {"on the left fence's x", 1000, 3000, 8000, 8000, false},
        {"on the right fence's x", 8000, 3000, 8000, 8000, false},
        {"at the end of the fence below", 6000, 3000, 8000, 6000, true},
        {"at the end of the fence above", 6000, 3000, 6000, 8000, false},
        {"level with the top fence", 3000, 1000, 8000, 8000, false},
        {"on the fence's y, ends of the vertical fences count", 3000, 4999, 8000, 8000, true},
    };
    for (const Case& c : cases) {
        chain(1);
        at(1, c.x, c.y);
        fences(2, c.topTo, c.bottomTo, 8000);
        project().unitcount = 5;
        EXPECT_EQ(fencedunits(project(), 1).size(), c.inside ? 1u : 0u) << c.what;
    }
}

TEST_F(FenceTest, SaveRefusalsLeaveTheOlderFile) {
    plant();
    // No name.
    save("   ");
    EXPECT_EQ(lastMessage(), "Type the name of the unit set file first.");
    EXPECT_TRUE(dialog->state().visible);
    // A folder that does not exist: the message, and nothing written.
    session->databases.workfolder = dir.file("missing/");
    save("plant");
    EXPECT_NE(lastMessage().find("The unit set could not be saved to " + dir.file("missing/plant.cld")),
              std::string::npos);
    session->databases.workfolder = dir.path();
    // No unit inside the fences: nothing written, nothing said.
    const std::size_t said = messages();
    session->window.currentsheet = 3;
    save("empty");
    EXPECT_EQ(messages(), said);
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.cld")));
    // More than a set holds.
    session->window.currentsheet = 1;
    chain(110);
    for (int n = 1; n <= 101; ++n) at(n, 1500 + 50 * (n % 40), 1500 + 50 * (n / 40));
    fences(102);
    dir.write("big.cld", Bytes(unitrec::recordLength, 1));
    save("big");
    EXPECT_EQ(lastMessage(), "There are 101 units inside the fences; a unit set holds at most 100. Nothing was saved.");
    EXPECT_EQ(std::filesystem::file_size(dir.file("big.cld")), unitrec::recordLength);
}

TEST_F(FenceTest, PasteExtendsTheUnitList) {
    plant();
    save("plant");
    ASSERT_EQ(messages(), 0u);
    chain(30);
    unitrec& to = unit(20);
    to.xstart = 7000, to.ystart = 2500;
    project().projectopen = 1;
    session->window.currentsheet = 4;
    headless.files.answers.push_back(dir.file("plant.cld"));
    headless.messages.answers.push_back(platform::Answer::Ok);
    redraws = 0;
    dialog->cmdcopyset();
    act("-48", "0", "20");
    const platform::FileDialogRequest& asked = headless.files.asked.back();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "Open TARVEN paste line set");
    EXPECT_EQ(asked.filter, "TARVEN project files (*.cld)|*.cld");
    EXPECT_EQ(asked.initialName, "*.cld");
    EXPECT_EQ(asked.initialFolder, dir.path());
    const platform::MessageRequest& m = headless.messages.shown.back();
    EXPECT_EQ(m.text, "You may paste the line set " + dir.file("plant.cld") + " if you continue.");
    EXPECT_EQ(m.title, "Load Project Files");
    EXPECT_EQ(m.defaultButton, platform::Answer::Cancel);

    EXPECT_EQ(project().unitcount, 32);
    EXPECT_EQ(unit(20).name.trimmed(), "u5");
    EXPECT_EQ(unit(31).name.trimmed(), "u9");
    EXPECT_EQ(unit(32).name.trimmed(), "u12");
    EXPECT_EQ(unit(31).endunit, 32);
    EXPECT_EQ(unit(32).endunit, 0);
    EXPECT_EQ(unit(20).startunit, 0);
    // Shifted so that the first unit stands on unit 20's start point.
    EXPECT_EQ(unit(20).xstart, 7000);
    EXPECT_EQ(unit(20).ystart, 2500);
    EXPECT_EQ(unit(31).xstart, 8000);
    EXPECT_EQ(unit(32).ystart, 4500);
    for (int n : {20, 31, 32}) EXPECT_EQ(unit(n).sheet, 4);
    EXPECT_FALSE(dialog->state().visible);
    EXPECT_GE(redraws, 1);
    expectOptimizeKept();

    // Pasted again onto unit 31, whose record 1 link now names 31.
    const Bytes file = rangefile(project(), {31, 32});
    ASSERT_TRUE(placerangefile(project(), file, 4, 100, 100, 5).ok());
    EXPECT_EQ(unit(5).endunit, 33);
    EXPECT_EQ(unit(33).startunit, 0);
}

TEST_F(FenceTest, PasteRefusesWhatItCannotPlace) {
    chain(30);
    unitrec a = unit(1), b = unit(2);
    a.startunit = 0;
    a.endunit = 2;
    b.startunit = 1;
    b.endunit = 0;
    Bytes two = packed(a);
    const Bytes second = packed(b);
    two.insert(two.end(), second.begin(), second.end());
    dir.write("two.cld", two);
    dir.write("empty.cld", Bytes{});
    dir.write("damaged.cld", Bytes(200, 0));
    struct Case {
        const char* file;
        int count;
        const char* message;
    } cases[] = {
        {"empty.cld", 30, "The unit set file holds no units; nothing was pasted."},
        {"damaged.cld", 30,
         "The file is not a unit set: its length is not a whole number of 166-byte unit records. Nothing was pasted."},
        {"two.cld", 400, "This would give the project 401 units; it can hold 400. Nothing was changed."},
        {"absent.cld", 30, nullptr},
    };
    for (const Case& c : cases) {
        chain(c.count);
        const auto units = project().units;
        headless.files.answers.push_back(dir.file(c.file));
        EXPECT_FALSE(dialog->pastemacro(100, 100, 3)) << c.file;
        if (c.message) EXPECT_EQ(lastMessage(), c.message);
        else EXPECT_NE(lastMessage().find("could not be read from"), std::string::npos);
        EXPECT_TRUE(project().units == units) << c.file;
        EXPECT_EQ(project().unitcount, c.count);
    }
    // Cancelled, and a confirmation answered Cancel.
    chain(30);
    const auto units = project().units;
    EXPECT_FALSE(dialog->pastemacro(100, 100, 3));
    project().projectopen = 1;
    headless.files.answers.push_back(dir.file("two.cld"));
    headless.messages.answers.push_back(platform::Answer::Cancel);
    EXPECT_FALSE(dialog->pastemacro(100, 100, 3));
    EXPECT_TRUE(project().units == units);
    headless.files.answers.push_back(dir.file("two.cld"));
    headless.messages.answers.push_back(platform::Answer::Ok);
    EXPECT_TRUE(dialog->pastemacro(100, 100, 3));
    EXPECT_EQ(unit(3).endunit, 31);
    EXPECT_EQ(unit(31).startunit, 3);
    EXPECT_EQ(unit(31).endunit, 0);
    EXPECT_EQ(project().unitcount, 31);
}

TEST_F(FenceTest, PasteRefusesAFileWithARecordOutOfRangeAndPlacesNothing) {
    // Three records, the third changed by each case.
    struct Case {
        const char* what;
        std::function<void(unitrec&)> change;
        const char* message; // after "<file> record 3: "
    } cases[] = {
        {"an infinite radius", [](unitrec& u) { u.rad = std::numeric_limits<float>::infinity(); },
         "field rad value inf is not a finite number"},
        {"a negative line flow", [](unitrec& u) { u.wflow = -50; }, "field wflow value -50 is negative"},
        {"a negative collection length", [](unitrec& u) { u.leng = -1; }, "field leng value -1 is negative"},
        {"an exit split with a negative split flow",
         [](unitrec& u) {
             u.type = 47;
             u.twastef = -2.5f;
         },
         "field twastef value -2.5 is negative"},
        {"type code 255", [](unitrec& u) { u.type = 255; }, "field type value 255 is not a unit type"},
        {"waste 30000", [](unitrec& u) { u.waste3 = 30000; }, "field waste3 value 30000 is not a waste 0 to 100"},
        {"diversion 200", [](unitrec& u) { u.divert = 200; }, "field divert value 200 is not a diversion 0 to 101"},
        {"link 9999", [](unitrec& u) { u.endunit = 9999; },
         "field endunit value 9999 is not a record of the file (1 to 3, or 0 for none)"},
        {"link -7", [](unitrec& u) { u.startunit = -7; },
         "field startunit value -7 is not a record of the file (1 to 3, or 0 for none)"},
        {"a conduit model code no code can be", [](unitrec& u) { u.rsv5 = 1e31f; },
         "field rsv5 value 9.99999985e+30 is not a conduit model code (1 municipal, 3 turbulent, another whole "
         "number the trench model)"},
    };
    for (const Case& c : cases) {
        chain(30);
        Bytes file = rangefile(project(), {4, 5, 6});
        unitrec third = unit(6);
        third.startunit = 2;
        third.endunit = 0;
        c.change(third);
        pack(third, std::span<std::uint8_t>(file).subspan(2 * unitrec::recordLength, unitrec::recordLength));
        dir.write("bad.cld", file);
        const auto units = project().units;
        headless.files.answers.push_back(dir.file("bad.cld"));
        EXPECT_FALSE(dialog->pastemacro(100, 100, 3)) << c.what;
        EXPECT_EQ(lastMessage(), dir.file("bad.cld") + " record 3: " + c.message + ". Nothing was pasted.") << c.what;
        EXPECT_TRUE(project().units == units) << c.what;
        EXPECT_EQ(project().unitcount, 30) << c.what;
    }
    // Fields the unit's type does not bound are not checked for sign (the
    // exit temperature a steam stripper works out takes what it stores), nor
    // a code of a unit that is no collection unit, nor the waste flow of a
    // unit that is no flow diversion; a free record passes too.
    chain(30);
    unit(5).type = 19;
    unit(5).cmarea = 10; // its stages
    unit(5).leng = 1;    // its trays estimated
    unit(5).rsv3 = -1;
    unit(5).rsv5 = 1e31f;
    unit(5).twastef = -2.5f;
    unit(6).type = 0;
    EXPECT_TRUE(placerangefile(project(), rangefile(project(), {4, 5, 6}), 1, 100, 100, 3).ok());
    EXPECT_EQ(project().unitcount, 32);
}

} // namespace
} // namespace tarven::sheet
