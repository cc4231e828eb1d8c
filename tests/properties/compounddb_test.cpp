/*
 * Checks the pair of compound files, master.ch7 and masterLKS.ch7, through CompoundDatabases on
 * temporary folders. opencompounddb opens the files, fills the list and leaves the last record
 * read in the caller's buffer, while openFiles opens them without a list. Records are then read
 * and written by number, counted from 1, and copymaster carries one into a slot of the compound
 * list and into the class defaults. Failures come back as false or as a scripted message box, so
 * each case can check what was left untouched.
 */
#include "properties/compounddb.h"

#include "dbfixture.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

using namespace tarven;
using tarven::testing::TempFolder;
using tarven::testing::namedCompound;
using tarven::testing::writeDatabase;

TEST(CompoundDatabase, EmptyFolderGivesEmptyListAndCreatesTheFiles) {
    TempFolder dir;
    CompoundDatabases db;
    HeadlessCompoundList list;
    // A leftover entry shows that opening clears the list even when there is nothing to put in it.
    list.entries = {"stale"};
    platform::ScriptedMessageBoxes boxes;
    compoundrec cur = namedCompound(42, "current");
    const compoundrec before = cur;

    EXPECT_TRUE(db.opencompounddb(dir.folder(), list, cur, boxes));
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.caption, "Extended Data Base " + dir.folder() + "master.ch7");
    // With no record to read, the caller's buffer keeps what it held.
    EXPECT_EQ(cur, before);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(db.recordCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("master.ch7")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("masterLKS.ch7")));
}

TEST(CompoundDatabase, ListHoldsOneEntryPerWholeRecord) {
    TempFolder dir;
    writeDatabase(dir.file("master.ch7"), 3, {{2, namedCompound(2, "  spaced name   ")}});
    // A damaged tail shorter than a record is not a compound.
    {
        // The stream lives in its own block so that its bytes reach the file before the database
        // opens it.
        std::ofstream out(dir.file("master.ch7"), std::ios::binary | std::ios::app);
        out << std::string(50, 'z');
    }
    CompoundDatabases db;
    HeadlessCompoundList list;
    platform::ScriptedMessageBoxes boxes;
    compoundrec cur;
    ASSERT_TRUE(db.opencompounddb(dir.folder(), list, cur, boxes));
    // Trailing blanks are cut from a name, leading ones are kept.
    EXPECT_EQ(list.entries, (std::vector<std::string>{"compound 1", "  spaced name", "compound 3"}));
    EXPECT_EQ(db.recordCount(), 3) << "a new compound is numbered 4, without a gap";
    // Filling the list reads every record through this buffer, so it ends up holding the last one.
    EXPECT_EQ(cur, namedCompound(3, "compound 3"));

    // Opening again refills the list from the files as they now are.
    compoundrec added = namedCompound(4, "added later");
    ASSERT_TRUE(db.writeMaster(4, added));
    // The files are still open here; opening again needs no close first.
    ASSERT_TRUE(db.opencompounddb(dir.folder(), list, cur, boxes));
    EXPECT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(list.entries.back(), "added later");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(CompoundDatabase, FolderThatCannotBeOpenedIsReported) {
    TempFolder dir;
    CompoundDatabases db;
    HeadlessCompoundList list;
    list.entries = {"kept"};
    list.caption = "old caption";
    platform::ScriptedMessageBoxes boxes;
    compoundrec cur;
    // A failed open must leave the list and caption as they were, so the user still sees the old
    // state beside the message.
    EXPECT_FALSE(db.opencompounddb(dir.folder() + "no such folder/", list, cur, boxes));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.starts_with("ERROR IN UPDATING COMPOUND LIST"));
    EXPECT_NE(boxes.shown[0].text.find("no such folder"), std::string::npos);
    EXPECT_EQ(boxes.shown[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(list.entries, std::vector<std::string>{"kept"});
    EXPECT_EQ(list.caption, "old caption");
    EXPECT_FALSE(db.isOpen());
    compoundrec r = namedCompound(1, "x");
    EXPECT_FALSE(db.readMaster(1, r));
    // A failed read still overwrites the buffer with the blank record; the caller's "x" does not
    // survive.
    EXPECT_EQ(r, compoundrec{});
    EXPECT_FALSE(db.writeMaster(1, r));
}

TEST(CompoundDatabase, RecordsReadAndWrittenByNumber) {
    TempFolder dir;
    writeDatabase(dir.file("master.ch7"), 2);
    writeDatabase(dir.file("masterLKS.ch7"), 2);
    CompoundDatabases db;
    ASSERT_TRUE(db.openFiles(dir.folder()));

    compoundrec r;
    EXPECT_TRUE(db.readMaster(2, r));
    EXPECT_EQ(r, namedCompound(2, "compound 2"));
    // Reads outside the file give the blank record, never an error.
    for (long n : {0L, -3L, 3L, 40000L}) {
        // The buffer is dirtied again on each round, so a blank result can only come from the read
        // itself.
        r = namedCompound(9, "dirty buffer");
        EXPECT_FALSE(db.readMaster(n, r)) << n;
        EXPECT_EQ(r, compoundrec{}) << n;
        EXPECT_EQ(trimmedName(db.extended(n)), "") << n;
    }

    // Writing past the end fills the records between with blank records.
    compoundrec fifth = namedCompound(5, "fifth");
    ASSERT_TRUE(db.writeMaster(5, fifth));
    EXPECT_EQ(db.recordCount(), 5);
    // Record 3 was never written by name, but it lies inside the file now, so reading it succeeds
    // and gives a blank record.
    EXPECT_TRUE(db.readMaster(3, r));
    EXPECT_EQ(r, compoundrec{});
    EXPECT_EQ(db.extendedRecordCount(), 2) << "the extended file is written only on its own";

    compoundrec lks = namedCompound(5, "fifth");
    // The extended values are taken out of the record, changed, and put back into the same record
    // before it is written.
    ExtendedCompoundData ext = extendedFromRecord(lks);
    ext.koc = 81;
    extendedToRecord(ext, lks);
    ASSERT_TRUE(db.writeExtended(5, lks));
    // Record 0 does not exist, and 32768 is one more than a signed 16-bit number can hold.
    EXPECT_FALSE(db.writeMaster(0, fifth));
    EXPECT_FALSE(db.writeMaster(32768, fifth));
    EXPECT_FALSE(db.writeError().empty());

    // Closing and reopening (as around the sewer-model run) keeps everything.
    db.close();
    EXPECT_FALSE(db.isOpen());
    ASSERT_TRUE(db.openFiles(dir.folder()));
    EXPECT_EQ(db.master(5), fifth);
    EXPECT_EQ(extendedFromRecord(db.extended(5)).koc, 81);
}

// The limits 1 and 2200 are tested on the number as given, before rounding: 0.6 and 2200.4 would
// round to valid records but copy nothing. Within the limits, halves go to the even neighbour, so
// 1.5 and 2.5 both give record 2 and 2199.5 gives 2200.
TEST(CompoundDatabase, CopyMasterBounds) {
    TempFolder dir;
    // The file is as long as the upper limit, so a refusal at 2201 or 2200.4 can be told from a
    // copied blank record.
    writeDatabase(dir.file("master.ch7"), 2200);
    CompoundDatabases db;
    ASSERT_TRUE(db.openFiles(dir.folder()));
    const compoundrec previous = namedCompound(77, "previous occupant");

    struct Case { double n; long record; }; // record 0: nothing copied
    for (Case c : {Case{0, 0}, Case{-5, 0}, Case{2201, 0}, Case{0.6, 0}, Case{2200.4, 0}, Case{1, 1},
                   Case{2200, 2200}, Case{1.5, 2}, Case{2.5, 2}, Case{2199.5, 2200}}) {
        SCOPED_TRACE(c.n);
        // Every slot starts with the same record, so a copy that strays into slot 2 or 4 shows up
        // below.
        std::vector<compoundrec> compounds(401, previous);
        compoundrec classdefaults = namedCompound(5, "class defaults");
        db.copymaster(compounds, 3, c.n, classdefaults);
        if (c.record == 0) {
            EXPECT_EQ(compounds[3], previous);
            // A refused number leaves the class defaults alone too, not just the slot.
            EXPECT_EQ(classdefaults, namedCompound(5, "class defaults"));
        } else {
            const compoundrec expect = namedCompound(static_cast<int>(c.record), "compound " + std::to_string(c.record));
            EXPECT_EQ(compounds[3], expect);
            EXPECT_EQ(compounds[3].number, c.record) << "the slot's own name and number are gone";
            EXPECT_EQ(classdefaults, expect);
        }
        EXPECT_EQ(compounds[2], previous);
        EXPECT_EQ(compounds[4], previous);
    }

    // A slot outside the list is left alone.
    std::vector<compoundrec> compounds(401, previous);
    compoundrec classdefaults;
    // The list has slots 0 to 400, so 401 is the first one past its end.
    db.copymaster(compounds, 401, 5, classdefaults);
    db.copymaster(compounds, -1, 5, classdefaults);
    EXPECT_EQ(compounds, std::vector<compoundrec>(401, previous));
}

TEST(CompoundDatabase, CopyMasterPastTheEndCopiesTheBlankRecord) {
    TempFolder dir;
    writeDatabase(dir.file("master.ch7"), 10);
    CompoundDatabases db;
    ASSERT_TRUE(db.openFiles(dir.folder()));
    std::vector<compoundrec> compounds(5, namedCompound(3, "old"));
    compoundrec classdefaults;
    // 2000 is within the limit of 2200 but beyond the ten records of this file. The slot is
    // therefore overwritten with a blank record, unlike a number outside the limits, which leaves
    // it as it was.
    db.copymaster(compounds, 1, 2000, classdefaults);
    EXPECT_EQ(compounds[1], compoundrec{});
}
