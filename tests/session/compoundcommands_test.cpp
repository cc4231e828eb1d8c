// The project compound list on the headless main window: choosing the
// compound for evaluation and the "Waste" menu's compound commands, over the
// compound database of the build.
#include "session/compoundcommands.h"

#include "core/wastegrid.h"
#include "properties/compoundlist.h"
#include "session/wasteediting.h"
#include "sessionfixture.h"

namespace tarven {
namespace {

using platform::Answer;
using testing::readFile;

// The tests call the command handlers directly on the session `s`, then compare the project's
// compound slots, the calculation state and the main window's view, which have to agree. The file
// names and answers a user would give are put into `headless` before the call, and the messages
// shown are read back from it.
class CompoundCommands : public testing::SessionTest {
protected:
    // Project compounds with the given database numbers, listed.
    void listed(std::initializer_list<int> numbers) {
        // Compound slots count from 1 and list entries from 0, so entry 2 is compound 3. Slots
        // restart at 1 on a second call while the list is appended to, so the two match only if
        // the list was empty before.
        int k = 0;
        for (int n : numbers) {
            ++k;
            compoundrec c = n > 0 ? s->databases.compounds.master(n) : testing::sampleCompound(k, 0);
            // Set for both sources, so a 0 in `numbers` gives a compound that has data and a name
            // but no database number.
            c.number = static_cast<std::int16_t>(n);
            s->project.compounds[k] = c;
            view().compoundlist.append(trimmedName(c));
        }
        rebuildwastegrid(*s);
    }
    // The mode has to be set before the handler runs, because it decides what the click does: 2
    // chooses the compound for evaluation, 1 opens the editor.
    void click(int entry, std::int16_t mode = 2) {
        s->window.listclickmode = mode;
        view().compoundlist.selected = entry;
        list3click(*s);
    }
    const compoundrec master(int n) { return s->databases.compounds.master(n); }
};

TEST_F(CompoundCommands, AClickMakesTheEntryTheCompoundForEvaluation) {
    // Slot 2 has no database number, and the slots on both sides have one, so a fallback to
    // compound 1 can be told from a plain choice of entry 2.
    listed({95, 0, 75});
    click(2);
    EXPECT_EQ(s->calc.compoundindex, 3);
    EXPECT_EQ(s->calc.mixture.mixcompoundindex[1], 3);
    EXPECT_EQ(s->calc.curcompound, s->project.compounds[3]);
    EXPECT_EQ(s->window.compoundcaption, s->project.compounds[3].name);
    EXPECT_FALSE(view().compoundlist.shown);
    EXPECT_EQ(s->project.compoundchanged, 1);
    EXPECT_EQ(s->project.needupdate, 1);

    // A compound without a database number falls back to compound 1.
    click(1);
    EXPECT_EQ(s->calc.compoundindex, 1);
    EXPECT_EQ(s->calc.mixture.mixcompoundindex[1], 1);
    EXPECT_EQ(s->calc.curcompound, s->project.compounds[1]);

    // No entry selected: compound 1.
    click(2);
    // The click before this one moved the choice to compound 3, so the 1 below must come from this
    // click and is not left over.
    click(-1);
    EXPECT_EQ(s->calc.compoundindex, 1);

    // In another mode too the label names the new compound for evaluation,
    // which the next calculation and the reports take.
    s->setcompoundcaption("label");
    // The caption was just overwritten with "label" and the index stands at 1, so neither check
    // below can pass on old state.
    click(2, 0);
    EXPECT_EQ(s->calc.compoundindex, 3);
    EXPECT_EQ(s->window.compoundcaption, s->project.compounds[3].name);

    // Mode 1 opens the compound editor on the entry.
    click(2, 1);
    EXPECT_EQ(s->calc.editslot, 3);
    EXPECT_EQ(headless.messages.shown.back().text, "The compound editing window is not available yet.");
    // Once the view offers the editor window, the same click opens it instead of showing the
    // message. The list of opened windows then holds one entry, so the refused attempt above was
    // not recorded as an opening.
    view().available = {SubWindow::CompoundEditor};
    click(0, 1);
    EXPECT_EQ(view().opened, std::vector<SubWindow>{SubWindow::CompoundEditor});
}

TEST_F(CompoundCommands, WithoutANumberedCompoundOneTheDefaultCompoundStandsIn) {
    // An empty slot 1 takes database record 95 at once.
    s->project.compounds[2] = testing::sampleCompound(2, 0);
    // The list is filled by hand, with an empty name for slot 1. Entry 1 is compound 2, which has
    // no number, so the click falls back to compound 1 and finds that slot empty.
    view().compoundlist.entries = {"", "made up"};
    click(1);
    EXPECT_EQ(s->project.compounds[1], master(95));
    EXPECT_EQ(s->calc.curcompound, master(95));
    EXPECT_EQ(s->calc.compoundindex, 1);
    EXPECT_EQ(view().compoundlist.item(0), master(95).name);
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(CompoundCommands, AUsersCompoundOneIsReplacedOnlyWhenTheUserAgrees) {
    listed({0, 0});
    rebuildwastegrid(*s);
    // Compound 2 is made current in all three places, so that a cancelled replacement can be seen
    // to leave each of them alone.
    s->calc.compoundindex = 2;
    s->calc.curcompound = s->project.compounds[2];
    s->calc.mixture.mixcompoundindex[1] = 2;
    const compoundrec users = s->project.compounds[1];

    click(1); // the question's default is Cancel
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find(trimmedName(users)), std::string::npos);
    EXPECT_EQ(s->project.compounds[1], users);
    EXPECT_EQ(s->calc.compoundindex, 2);
    EXPECT_EQ(s->calc.mixture.mixcompoundindex[1], 2);
    EXPECT_EQ(s->calc.curcompound, s->project.compounds[2]);
    EXPECT_EQ(view().compoundlist.item(0), trimmedName(users));

    headless.messages.answers = {Answer::Ok};
    click(1);
    EXPECT_EQ(s->project.compounds[1], master(95));
    EXPECT_EQ(s->calc.compoundindex, 1);
    EXPECT_EQ(view().compoundlist.item(0), master(95).name);
    // Compound k has its name in grid row 10 + k, column 0, so compound 1 is in row 11. The
    // replacement has to reach the grid as well as the list.
    EXPECT_EQ(view().wastegrid.text(11, 0), master(95).name);
}

TEST_F(CompoundCommands, ARightClickOpensTheEditorOnANumberedCompoundOnly) {
    listed({95, 0});
    view().compoundlist.shown = true;
    view().compoundlist.selected = 1;
    list3mousedown(*s, true);
    // The click mode changes to 1 even though the compound has no number; what is withheld is the
    // editor, so the list stays open and no message appears.
    EXPECT_EQ(s->window.listclickmode, 1);
    EXPECT_TRUE(view().compoundlist.shown);
    EXPECT_TRUE(headless.messages.shown.empty());

    view().compoundlist.selected = 0;
    list3mousedown(*s, false); // the left button: nothing
    EXPECT_TRUE(view().compoundlist.shown);
    list3mousedown(*s, true);
    EXPECT_FALSE(view().compoundlist.shown);
    EXPECT_EQ(s->calc.editslot, 1);
    EXPECT_EQ(headless.messages.shown.back().text, "The compound editing window is not available yet.");
}

TEST_F(CompoundCommands, TheCompoundLabelAndTheSelectCommand) {
    // An empty list: the selection window (its database list refilled) and the message.
    s->calc.curcompound = master(75);
    label3click(*s);
    EXPECT_EQ(s->helpcontext, 500);
    // The database list is refilled even though the selection window itself cannot open, one entry
    // for each database record.
    EXPECT_EQ(s->databases.databaselist.entries.size(), static_cast<std::size_t>(s->databases.compounds.recordCount()));
    EXPECT_EQ(s->calc.curcompound, master(75)); // the compound for evaluation stays
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(headless.messages.shown[0].text, "The compound selection window is not available yet.");
    EXPECT_EQ(headless.messages.shown[1].text,
              "select your project compounds on the left and then press [transfer and close]");

    headless.messages.shown.clear();
    cmdselcompd(*s);
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(headless.messages.shown[0].text,
              "You have no compounds in your list for this project!\n Try adding compounds or loading a compound list.");
    EXPECT_EQ(headless.messages.shown[0].title, "Problem with request....");

    headless.messages.shown.clear();
    cmdeditprop(*s);
    EXPECT_EQ(headless.messages.shown.at(0).text, "no compounds in project");

    // With one compound listed, the same commands turn to the list instead of complaining: the
    // label shows it in mode 2, and the edit command switches it to mode 1.
    listed({95});
    label3click(*s);
    EXPECT_TRUE(view().compoundlist.shown);
    EXPECT_EQ(s->window.listclickmode, 2);
    cmdeditprop(*s);
    EXPECT_EQ(s->window.listclickmode, 1);

    label3mousedown(*s, true);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 500);
}

TEST_F(CompoundCommands, LoadingAListReplacesTheCompoundsAndEmptiesTheirConcentrations) {
    listed({95, 75});
    s->project.wastes[1].conc[1] = 5;
    // Puts the concentration into the grid, so the check for empty cells after the load has a
    // filled cell to catch.
    showwastes(*s);
    d.write("work/list.css", std::string("75\r\n95\r\n2\r\n"));

    // No file name stands for a cancelled file dialog, which leaves the two listed compounds in
    // place.
    headless.files.answers = {std::nullopt};
    cmdloadcmpd(*s);
    EXPECT_EQ(view().compoundlist.count(), 2);

    headless.files.answers = {work("list.css")};
    cmdloadcmpd(*s); // the first load asks nothing
    EXPECT_TRUE(headless.messages.shown.empty());
    ASSERT_EQ(view().compoundlist.count(), 3);
    EXPECT_EQ(s->project.compounds[1].number, 75);
    EXPECT_EQ(s->project.compounds[3].number, 2);
    EXPECT_EQ(s->window.listloaded, 1);
    EXPECT_EQ(s->listfile, work("list.css"));
    EXPECT_EQ(s->calc.propworklist.number(44), 3);
    // Runs over all 100 compound rows, not just the three loaded, so names left from the old list
    // would show. The inner check is an ASSERT, which stops at the first wrong cell instead of
    // reporting up to 10,000.
    for (int k = 1; k <= 100; ++k) {
        EXPECT_EQ(view().wastegrid.text(10 + k, 0), s->project.compounds[k].name) << k;
        for (int w = 1; w <= 100; ++w) ASSERT_EQ(view().wastegrid.text(10 + k, w), "") << k << " " << w;
    }
    EXPECT_EQ(s->project.wastes[1].conc[1], 5.0f); // the wastes take the change at the read-back

    // Now a load asks; Cancel keeps everything. A name holding ".cas" anywhere is a CAS list.
    const std::string cas = casLine(master(95)) + casLine(master(75));
    d.write("work/mine.cas.txt", cas);
    // No answer to the question is set here, so it takes its default, Cancel, and compound 1 keeps
    // number 75 from the first list.
    headless.files.answers = {work("mine.cas.txt")};
    cmdloadcmpd(*s);
    EXPECT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(s->project.compounds[1].number, 75);
    headless.files.answers = {work("mine.cas.txt")};
    headless.messages.answers = {Answer::Ok};
    cmdloadcmpd(*s);
    ASSERT_EQ(view().compoundlist.count(), 2);
    EXPECT_EQ(s->project.compounds[1], master(95));
    EXPECT_EQ(s->project.compounds[2], master(75));

    // A file that cannot be read changes nothing and says so.
    headless.files.answers = {work("missing.css")};
    // The question comes before the file is read, so it needs an Ok to reach the failure. That
    // makes two messages: the question, then the one naming the file.
    headless.messages.answers = {Answer::Ok};
    headless.messages.shown.clear();
    cmdloadcmpd(*s);
    EXPECT_EQ(view().compoundlist.count(), 2);
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_NE(headless.messages.shown[1].text.find(work("missing.css")), std::string::npos);
}

TEST_F(CompoundCommands, SavingAListWritesTheListedCompounds) {
    listed({95, 75});
    // The two saves take these names in turn, and the name picks the format: database numbers, one
    // to a line, for the first and CAS lines for the second.
    headless.files.answers = {work("out.css"), work("out.cas")};
    cmdsavelist(*s);
    EXPECT_EQ(readFile(work("out.css")), "95\r\n75\r\n");
    cmdsavelist(*s);
    EXPECT_EQ(readFile(work("out.cas")), casLine(master(95)) + casLine(master(75)));
    EXPECT_EQ(s->listcount, 2);
}

TEST_F(CompoundCommands, UpdatingTakesTheDatabaseRecordsOfNumberedCompounds) {
    listed({95, 0, 75});
    s->project.compounds[1].name = fixedText("renamed", compoundfield::nameWidth);
    s->project.compounds[1].mw = 1;
    const compoundrec own = s->project.compounds[2];
    const auto list = view().compoundlist.entries;
    // A value set beforehand to show that updating leaves `sumsvalid` alone, while it does set
    // `needupdate`.
    s->project.sumsvalid = 2;
    cmdupdatecompd(*s);
    EXPECT_EQ(s->project.sumsvalid, 2);
    EXPECT_EQ(s->project.needupdate, 1);
    EXPECT_EQ(s->project.compounds[1], master(95));
    EXPECT_EQ(s->project.compounds[2], own);
    EXPECT_EQ(s->project.compounds[3], master(75));
    // The entries were made before slot 1 was renamed, so they already carry the database name and
    // must not change.
    EXPECT_EQ(view().compoundlist.entries, list);
}

TEST_F(CompoundCommands, AutomaticEstimationWritesBackTheFirstTwoHundredCompounds) {
    // 202 listed compounds whose liquid diffusivity is missing.
    compoundrec c = master(95);
    c.dl = 0;
    // Two compounds more than the 200 that are written back, so slots 200 and 201 test both sides
    // of the limit.
    for (int k = 1; k <= 202; ++k) {
        s->project.compounds[k] = c;
        view().compoundlist.append(trimmedName(c));
    }
    s->calc.compoundindex = 2;
    // Starts at a value other than the 25 expected below, so that 25 has to come from the command.
    s->calc.propworklist.setNumber(40, 60);
    cmdfix(*s);
    EXPECT_EQ(s->calc.propworklist.number(40), 25);
    EXPECT_GT(s->project.compounds[1].dl, 0.0f);
    EXPECT_GT(s->project.compounds[200].dl, 0.0f);
    EXPECT_EQ(s->project.compounds[201].dl, 0.0f);
    EXPECT_EQ(s->project.compounds[202].dl, 0.0f);
    // The compound for evaluation is still compound 2, estimated.
    EXPECT_EQ(s->calc.compoundindex, 2);
    // `curcompound` was not set in this test, so the match shows that the command loads the
    // estimated compound 2 into it after working through the others.
    EXPECT_EQ(s->calc.curcompound, s->project.compounds[2]);
    EXPECT_EQ(s->project.needupdate, 1);
    // Unlike updating from the database, estimation leaves `sumsvalid` at 0.
    EXPECT_EQ(s->project.sumsvalid, 0);
}

} // namespace
} // namespace tarven
