// The selection window's commands that carry database records into the
// project, checked on the three copies of the project compound list: the
// main window's list, the records and the waste grid's row headings.
#include "compoundtools/transfers.h"

#include "core/fixedrec.h"
#include "core/wastegrid.h"
#include "platform/headless.h"
#include "properties/dbfixture.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::compoundtools {
namespace {

using platform::Answer;
using tarven::testing::TempFolder;
using tarven::testing::writeDatabase;
using Names = std::vector<std::string>;

// Member order matters here: the session takes its platform from `headless`, so `headless` must be
// built first and destroyed after it. `sel` is created in SetUp from the session's databases and
// comes last, so it goes before the session does.
class TransferTest : public ::testing::Test {
protected:
    TempFolder folder;
    platform::HeadlessPlatform headless;
    Session s{headless.platform()};
    std::unique_ptr<CompoundSelection> sel;

    void SetUp() override {
        // Record n pairs with the name "compound n" in the selection's entries filled below, so a
        // test can pick by number and expect the matching name.
        writeDatabase(folder.folder() + "master.ch7", 120);
        writeDatabase(folder.folder() + "masterLKS.ch7", 120);
        ASSERT_TRUE(s.databases.compounds.openFiles(folder.folder()));
        sel = std::make_unique<CompoundSelection>(s.databases, s.calc.curcompound);
        s.headlessview.wastegrid.setRows(112); // the waste grid as the main window sets it up
        s.headlessview.wastegrid.setCols(101);
        for (int n = 1; n <= 120; ++n) sel->append("compound " + std::to_string(n));
    }
    Names& list() { return s.headlessview.compoundlist.entries; }
    // k counts project compounds from 1. Their headings stand in column 0, beneath the grid's own
    // field rows, hence the offset.
    std::string row(int k) { return s.headlessview.wastegrid.text(wasteGridFieldRows + k, 0); }
    void pick(std::initializer_list<long> records) {
        for (long r : records) sel->setselected(r, true);
    }
    // Project compound k as a transfer leaves it: record, list entry, grid row.
    void project(int k, int record) {
        // Records count from 1 while list entries count from 0, so compound k has entry k - 1. The
        // grid is not written here: a heading that a test reads comes from the command it runs.
        s.project.compounds[static_cast<std::size_t>(k)] = s.databases.compounds.master(record);
        // Only ever grows the list, so setting up a low k after a higher one keeps the later
        // entries.
        if (static_cast<int>(list().size()) < k) list().resize(static_cast<std::size_t>(k));
        list()[static_cast<std::size_t>(k - 1)] = "compound " + std::to_string(record);
    }
};

TEST_F(TransferTest, TransferAddsOnlyNewNames) {
    project(1, 4);
    project(2, 5);
    // Both names are already in the list, so the transfer must leave it at two entries and still
    // clear the selection.
    pick({4, 5});
    transferandclose(s, *sel);
    EXPECT_EQ(list(), (Names{"compound 4", "compound 5"}));
    EXPECT_TRUE(sel->shortlistrecs().empty()) << "the selection is cleared";

    // An empty entry below the top is reused; an empty first entry is not.
    list() = {"compound 4", "", "compound 5"};
    // The blank second entry takes compound 7, and its record and heading go to the same position,
    // 2. Nothing moves compound 5 from third place.
    pick({7});
    transferandclose(s, *sel);
    EXPECT_EQ(list(), (Names{"compound 4", "compound 7", "compound 5"}));
    EXPECT_EQ(s.project.compounds[2].number, 7);
    EXPECT_EQ(row(2), "compound 7");
    // With the blank in first place compound 8 is appended instead: entry index 2, therefore
    // record 3 and heading 3.
    list() = {"", "compound 4"};
    pick({8});
    transferandclose(s, *sel);
    EXPECT_EQ(list(), (Names{"", "compound 4", "compound 8"}));
    EXPECT_EQ(s.project.compounds[3].number, 8);
    EXPECT_EQ(row(3), "compound 8");
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(TransferTest, TransferStopsAtOneHundred) {
    // With 99 places taken, record 100 fills the last one and 101 and 102 are left out. The two
    // refusals give a single message, not one each.
    for (int k = 1; k <= 99; ++k) project(k, k);
    pick({100, 101, 102});
    transferandclose(s, *sel);
    ASSERT_EQ(list().size(), 100u) << "no name without record and grid row";
    EXPECT_EQ(s.project.compounds[100].number, 100);
    EXPECT_EQ(row(100), "compound 100");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text,
              "You have more than 100 compounds....\n Cannot add to waste concentration edit spreadsheet.");
    EXPECT_EQ(headless.messages.shown[0].title, "Number Limit");
}

TEST_F(TransferTest, ReplaceCancelledChangesNothing) {
    project(1, 4);
    pick({5});
    headless.messages.answers = {Answer::Cancel};
    EXPECT_FALSE(replacecompounds(s, *sel));
    EXPECT_EQ(list(), (Names{"compound 4"}));
    // Unlike a finished transfer, a cancelled replacement keeps the picks, so the user can try
    // again.
    EXPECT_EQ(sel->shortlistrecs(), (std::vector<long>{5}));
    EXPECT_EQ(headless.messages.shown[0].title, "Replace Compounds");
    EXPECT_EQ(headless.messages.shown[0].defaultButton, Answer::Cancel);
}

TEST_F(TransferTest, ReplaceMovesConcentrationsOfStayingCompounds) {
    project(1, 4);
    project(2, 5);
    project(3, 6);
    wasterec& w = s.project.wastes[1];
    // Concentrations are stored by compound position, not by name. When compound 5 moves from
    // position 2 to 1, its 20 must move too, and position 2 must not hand that old 20 to compound
    // 9.
    w.conc[1] = 10; // compound 4
    w.conc[2] = 20; // compound 5
    w.conc[3] = 30; // compound 6
    s.project.wastecount = 1;
    pick({5, 9}); // the short list follows database order: 5, 9
    headless.messages.answers = {Answer::Ok};
    EXPECT_TRUE(replacecompounds(s, *sel));
    EXPECT_EQ(list(), (Names{"compound 5", "compound 9"}));
    EXPECT_EQ(s.project.compounds[1].number, 5);
    EXPECT_EQ(s.project.compounds[2].number, 9);
    EXPECT_EQ(s.project.compounds[3].number, 0) << "cleared after the new last compound";
    EXPECT_EQ(w.conc[1], 20.0f) << "compound 5 keeps its concentration";
    EXPECT_EQ(w.conc[2], 0.0f) << "compound 9 is new";
    EXPECT_EQ(w.conc[3], 0.0f);
    EXPECT_EQ(row(1), "compound 5");
    EXPECT_EQ(row(3), "");
}

TEST_F(TransferTest, ReplaceWithEmptyAndOverlongShortLists) {
    project(1, 4);
    // Confirming with nothing picked is a valid replacement: it returns true and empties the
    // project.
    headless.messages.answers = {Answer::Ok};
    EXPECT_TRUE(replacecompounds(s, *sel));
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(s.project.compounds[1].number, 0);

    for (long r = 1; r <= 101; ++r) sel->setselected(r, true);
    // Drops the first confirmation, so the count below covers this call alone: its confirmation,
    // then the limit notice at index 1. The first 100 of the 101 picks are still stored.
    headless.messages.shown.clear();
    headless.messages.answers = {Answer::Ok};
    EXPECT_TRUE(replacecompounds(s, *sel));
    EXPECT_EQ(list().size(), 100u);
    EXPECT_EQ(s.project.compounds[100].number, 100);
    ASSERT_EQ(headless.messages.shown.size(), 2u);
    EXPECT_EQ(headless.messages.shown[1].text, "You have more than 100 compounds....\n Cannot add.");
}

TEST_F(TransferTest, LoadSetSelectsTheProjectCompounds) {
    project(1, 4);
    project(2, 6);
    // This one is made with number 0 and has no counterpart among the database records, so after
    // Ok only 4 and 6 are selected.
    s.project.compounds[3] = tarven::testing::namedCompound(0, "own compound");
    list().push_back("own compound");
    headless.messages.answers = {Answer::Cancel};
    loadset(s, *sel);
    EXPECT_TRUE(sel->shortlistrecs().empty());
    headless.messages.answers = {Answer::Ok};
    loadset(s, *sel);
    EXPECT_EQ(sel->shortlistrecs(), (std::vector<long>{4, 6}));
}

TEST_F(TransferTest, UpdateReviewAndNewCompound) {
    project(1, 4);
    // The record shown last is the one the update copies: record 9 replaces compound 4 at position
    // 1. Position 0 is refused, leaving label and record untouched.
    sel->showit(9);
    std::string label11;
    updatecompound(s, *sel, 0, label11);
    EXPECT_EQ(label11, "") << "before the scan reached a compound: nothing";
    EXPECT_EQ(s.project.compounds[0].number, 0);
    updatecompound(s, *sel, 1, label11);
    EXPECT_EQ(s.project.compounds[1].number, 9);
    // An update writes the name at its fixed width of 40 to list, label and heading alike, whereas
    // the transfers above leave the plain entry text.
    EXPECT_EQ(list()[0], fixedText("compound 9", 40));
    EXPECT_EQ(label11, fixedText("compound 9", 40));
    EXPECT_EQ(row(1), fixedText("compound 9", 40));

    ASSERT_TRUE(reviewproperties(s, *sel));
    EXPECT_EQ(s.calc.curcompound.number, 9);
    // -1 is no position in the project, so the reviewed record is not tied to a project compound.
    EXPECT_EQ(s.calc.editslot, -1);

    // A project over 199 compounds: the new record starts blank all the same.
    s.project.compounds[200] = tarven::testing::namedCompound(77, "real compound");
    newcompound(s, *sel);
    // Numbering continues after the 120 database records, and the second call counts on from the
    // first to 122. Each call also adds an entry to the selection, hence 122 entries at the end.
    EXPECT_EQ(s.calc.curcompound.number, 121);
    EXPECT_EQ(s.calc.curcompound.mw, 0.0f);
    EXPECT_EQ(s.calc.curcompound.name, fixedText("new compound", 40));
    newcompound(s, *sel);
    EXPECT_EQ(s.calc.curcompound.number, 122);
    EXPECT_EQ(sel->entries().size(), 122u);
}

} // namespace
} // namespace tarven::compoundtools
