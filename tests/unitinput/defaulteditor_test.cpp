// The parameter database editor without its window: what its boxes show for
// a record, how typing a number or a caption changes that, and what "Next",
// "Last" and "Exit" write into collect.cwp.
#include "support/paramrecords.h"
#include "support/tempdir.h"

#include "core/fixedrec.h"
#include "core/paramdb.h"
#include "unitinput/defaulteditor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tarven::unitinput {
namespace {

using tarven::testing::TempDir;

// The values go in the order low, default, high, which is also the order of the three value boxes
// in the view.
paramrec rec(const char* caption, float low, float def, float high, const char* t1 = "", const char* t2 = "") {
    return tarven::testing::paramrecord(caption, low, def, high, t1, t2);
}

// Stored texts keep their full width, so an expected text must be filled with blanks to 40, 60 or
// 10 characters before it compares equal.
std::string pad(std::string_view t, std::size_t n) { return fixedText(t, n); }

// A collect.cwp of 20 records: record n is "parameter n" with the values 1.5,
// 0.25 and 12 (record 4 and 45 have their own), 7 and 12 differ, and 400 is
// not in the file.
class DefaultEditorTest : public ::testing::Test {
protected:
    // Declared before db so that it is destroyed after it: the directory object outlives the
    // database opened in it.
    TempDir dir;
    ParamDatabase db;

    // Writing 1 to 20 in order leaves no gap to be filled, so the count is exactly 20. Records 7
    // and 12 are then replaced in place. The second text of record 12 holds two fields of ten
    // characters, "3" and "4".
    void SetUp() override {
        ASSERT_TRUE(db.open(dir.path()));
        for (long n = 1; n <= 20; ++n)
            ASSERT_TRUE(db.write(n, rec(("parameter " + std::to_string(n)).c_str(), 1.5f, 0.25f, 12, "m/s", "")));
        ASSERT_TRUE(db.write(7, rec("seventh", 7, 7, 7, "seven")));
        ASSERT_TRUE(db.write(12, rec("rate: cattle barn", 1, 2, 1e-05f, "barn", "3         4         ")));
    }
};

TEST(DefaultEditorTexts, ValuesAndEntryViews) {
    for (auto [v, t] : {std::pair{1.5f, "1.5"}, {0.25f, "0.25"}, {12.0f, "12"}, {1e-05f, "1E-05"}, {-0.5f, "-0.5"},
                        {0.0f, "0"}})
        EXPECT_EQ(editorvaluetext(v), t) << v;
    // Three characters make one entry, numbered from 1. In "0010" the last character begins a
    // second entry that is not complete, so it is dropped; an empty text gives one blank.
    EXPECT_EQ(entryview("001002003"), "  1:001 2:002 3:003");
    EXPECT_EQ(entryview("0010"), "  1:001") << "only whole entries";
    EXPECT_EQ(entryview(""), " ");
}

// Typing "12" passes through record 1 on the way. Each change of the number loads its record at
// once, and the boxes follow the last number that names one.
TEST_F(DefaultEditorTest, EachKeystrokeShowsItsRecord) {
    DefaultDatabaseEditor e(db);
    e.settext1("1");
    e.settext1("12");
    EXPECT_EQ(e.view().text2, pad("rate: cattle barn", 40));
    e.settext1("4");
    EXPECT_EQ(e.view().text2, pad("parameter 4", 40));
    EXPECT_EQ(e.view().values, (std::array<std::string, 3>{"1.5", "0.25", "12"}));
    EXPECT_EQ(e.view().text6, pad("m/s", 60)) << "the full 60 characters";
    e.settext1("45");
    EXPECT_EQ(e.view().text2, pad("", 40)) << "past the end: the blank record";
    EXPECT_EQ(e.view().values[0], "0");
    // A number below 1 leaves the boxes as they are.
    e.settext1("7");
    e.settext1("-3");
    EXPECT_EQ(e.view().text2, pad("seventh", 40));
    // Text without a number is treated like one below 1: record 7 stays in the boxes.
    e.settext1("abc");
    EXPECT_EQ(e.view().text2, pad("seventh", 40));
    EXPECT_EQ(db.count(), 20) << "showing writes nothing";
}

TEST_F(DefaultEditorTest, LayoutFollowsTheCaptionPrefix) {
    DefaultDatabaseEditor e(db);
    e.settext1("12");
    // A reference to the editor's own view, so the checks after each settext2 see the new state
    // without asking for it again.
    const DefaultEditorView& v = e.view();
    EXPECT_FALSE(v.text7visible);
    EXPECT_TRUE(v.fieldsvisible);
    EXPECT_EQ(v.valuelabels, (std::array<std::string, 3>{"NH3 rate", "NO rate", "N2O rate"}));
    EXPECT_EQ(v.valuetips[1], "ng/m2-s");
    // The 60 characters of the second text are spread over six boxes of ten, so "3" and "4" land
    // in the first two.
    EXPECT_EQ(v.text8[0], pad("3", 10));
    EXPECT_EQ(v.text8[1], pad("4", 10));
    EXPECT_EQ(v.fieldtips[0], "N2 rate ng/m2-s");
    EXPECT_EQ(v.fieldtips[5], "Not used");
    EXPECT_FALSE(v.entryviewsvisible);

    // Removing the prefix while typing: the single box and the entry views again.
    e.settext2("ate: cattle barn");
    EXPECT_TRUE(v.text7visible);
    EXPECT_FALSE(v.fieldsvisible);
    EXPECT_TRUE(v.entryviewsvisible);
    EXPECT_EQ(v.valuelabels[0], "Low value");
    EXPECT_EQ(v.valuetips[0], "");
    // The same second text, now in one box: the two fields run together with the nine blanks that
    // filled the first.
    EXPECT_EQ(v.text7, pad("3         4", 60));

    // "conv:": relabelled values, one second-text box, no entry views; the
    // prefix is compared exactly.
    e.settext2("conv: urea");
    EXPECT_EQ(v.valuelabels, (std::array<std::string, 3>{"TC double", "urea", "uric acid"}));
    EXPECT_EQ(v.valuetips[0], "deg. C for doubling rate");
    EXPECT_TRUE(v.text7visible);
    EXPECT_FALSE(v.fieldsvisible);
    EXPECT_FALSE(v.entryviewsvisible);
    e.settext2("Conv: urea");
    EXPECT_EQ(v.valuelabels[0], "Low value");
}

// Records 398 and 400 hold the same first text, so only the record number can make the difference
// between their views.
TEST_F(DefaultEditorTest, EntryViewsAbove398Only) {
    ASSERT_TRUE(db.write(398, rec("last parameter", 0, 0, 0, "001002003")));
    ASSERT_TRUE(db.write(400, rec("general list", 0, 0, 0, "001002003")));
    DefaultDatabaseEditor e(db);
    e.settext1("400");
    EXPECT_TRUE(e.view().label6.starts_with("  1:001 2:002 3:003 4:    5:   "));
    // One leading blank, then six characters an entry (blank, digit, colon, three characters), and
    // one more for each of the eleven numbers 10 to 20: 1 + 120 + 11 = 132. The second text is all
    // blanks, yet its full width still yields twenty entries.
    EXPECT_EQ(e.view().label7.size(), 1 + 20 * 6 + 11 * 1) << "twenty entries of a 60-character text";
    e.settext1("398");
    EXPECT_EQ(e.view().label6, "");
    EXPECT_EQ(e.view().label7, "");
    // Typing in the first text recomputes its view.
    e.settext1("400");
    e.settext6("777");
    // The typed text is not filled up to 60 characters, so it shows one entry and no empty ones
    // after it.
    EXPECT_EQ(e.view().label6, "  1:777");
}

TEST_F(DefaultEditorTest, SixFieldsSaveLeftAlignedAndCut) {
    DefaultDatabaseEditor e(db);
    e.settext1("12");
    e.setfield(0, "1.5");
    e.setfield(1, " 2");
    for (int i = 2; i < 6; ++i) e.setfield(i, "");
    ASSERT_TRUE(e.exit());
    // The boxes are joined in order, each filled to ten characters: "1.5", "2" without its leading
    // blank, then 40 blanks for the four empty ones. exit() leaves the editor usable, so the test
    // goes on with the same record.
    EXPECT_EQ(db.record(12).text2.str(), pad("1.5", 10) + pad("2", 10) + std::string(40, ' '));
    // Cut to 10 characters after its leading blanks: trailing blanks go; a
    // number that does not fit is refused, the record unchanged.
    e.setfield(0, "   7.25            ");
    ASSERT_TRUE(e.exit());
    EXPECT_EQ(db.record(12).text2.str().substr(0, 10), pad("7.25", 10));
    // Fourteen digits remain once the leading blanks are gone. Cutting them to ten would store a
    // different number, so the save is refused before anything is written, and the message names
    // the box by its tip.
    e.setfield(0, "   12345678901234");
    EXPECT_FALSE(e.exit());
    EXPECT_EQ(e.error(), "Record 12 was not saved: \"N2 rate ng/m2-s\": text \"12345678901234\" does not fit "
                         "in 10 characters");
    EXPECT_EQ(db.record(12).text2.str().substr(0, 10), pad("7.25", 10));
}

TEST_F(DefaultEditorTest, SaveTakesEveryFieldFromTheBoxes) {
    DefaultDatabaseEditor e(db);
    e.settext1("5");
    e.settext2("a caption that runs on past the forty-character field");
    // Blanks around a number are ignored, an empty box is stored as 0, and an exponent is
    // accepted: "1E3" becomes 1000.
    e.setvalue(0, " 2.5 ");
    e.setvalue(1, "");
    e.setvalue(2, "1E3");
    e.settext6("first");
    e.settext7("second");
    ASSERT_TRUE(e.next());
    const paramrec r = db.record(5);
    // A caption, unlike a number, is cut without complaint after 40 characters.
    EXPECT_EQ(r.caption.str(), "a caption that runs on past the forty-ch");
    EXPECT_EQ(r.low, 2.5f);
    EXPECT_EQ(r.defaultvalue, 0.0f);
    EXPECT_EQ(r.high, 1000.0f);
    EXPECT_EQ(r.text1.str(), pad("first", 60));
    EXPECT_EQ(r.text2.str(), pad("second", 60));
    EXPECT_EQ(e.view().text1, " 6");
    EXPECT_EQ(e.view().text2, pad("parameter 6", 40));
}

// Number 0 names no record. Going back from record 1 saves it and shows 0, but there is nothing to
// load, so the boxes keep their contents.
TEST_F(DefaultEditorTest, LastOnRecordOneThenNext) {
    DefaultDatabaseEditor e(db);
    e.settext1("1");
    e.setvalue(0, "9");
    ASSERT_TRUE(e.last());
    EXPECT_EQ(db.record(1).low, 9.0f) << "record 1 saved";
    EXPECT_EQ(e.view().text1, " 0");
    EXPECT_EQ(e.view().values[0], "9") << "the boxes stay";
    // Typed while the number is 0, this value belongs to no record: next() skips the save and
    // loads record 1, whose 9 replaces the 11.
    e.setvalue(0, "11");
    ASSERT_TRUE(e.next());
    EXPECT_EQ(db.record(1).low, 9.0f) << "nothing saved under 0";
    EXPECT_EQ(e.view().text1, " 1");
    EXPECT_EQ(e.view().values[0], "9");
}

TEST_F(DefaultEditorTest, AnotherReaderDoesNotChangeTheRecordShown) {
    DefaultDatabaseEditor e(db);
    e.settext1("12");
    // The editor has to keep its own copy of record 12. If it relied on the shared buffer, the new
    // layout after settext2 would show the 7 of record 7, and exit() would store it under 12.
    db.readparam(7); // another reader uses the shared buffer
    e.settext2("rate: cattle yard");
    EXPECT_EQ(e.view().values[0], "1");
    EXPECT_EQ(e.view().text8[0], pad("3", 10));
    ASSERT_TRUE(e.exit());
    EXPECT_EQ(db.record(12).low, 1.0f);
    EXPECT_EQ(db.record(7).caption.str(), pad("seventh", 40));
}

TEST_F(DefaultEditorTest, FailedSavesKeepTheBoxes) {
    DefaultDatabaseEditor e(db);
    // Past the limit of 700 a number still shows the blank record; only saving is refused. next()
    // then does not move on, so the number and the typed caption remain for another try.
    e.settext1("701");
    EXPECT_EQ(e.view().text2, pad("", 40));
    e.settext2("beyond");
    EXPECT_FALSE(e.next());
    EXPECT_EQ(e.error(), "Record 701 was not saved: record 701 lies outside 1 to 700");
    EXPECT_EQ(e.view().text1, "701");
    EXPECT_EQ(e.view().text2, "beyond");
    EXPECT_EQ(db.count(), 20);

    // A database opened for reading only.
    ParamDatabase ro;
    // The same directory is opened a second time while db still has it open, so db can confirm at
    // the end that record 3 is unchanged.
    ASSERT_TRUE(ro.openReadOnly(dir.path()));
    DefaultDatabaseEditor r(ro);
    r.settext1("3");
    r.settext2("changed");
    EXPECT_FALSE(r.exit());
    EXPECT_NE(r.error().find("Record 3 was not saved: "), std::string::npos);
    EXPECT_NE(r.error().find("reading only"), std::string::npos);
    EXPECT_EQ(r.view().text2, "changed");
    EXPECT_EQ(db.record(3).caption.str(), pad("parameter 3", 40));
}

TEST_F(DefaultEditorTest, AFullDiskIsReported) {
    TempDir full;
    // The Linux device /dev/full can be opened but fails writes for lack of space. Linked under
    // the database's file name, it lets open() succeed and the save fail.
    ASSERT_EQ(::symlink("/dev/full", full.file(ParamDatabase::kFileName).c_str()), 0);
    ParamDatabase f;
    ASSERT_TRUE(f.open(full.path()));
    DefaultDatabaseEditor e(f);
    e.settext1("1");
    e.settext2("x");
    EXPECT_FALSE(e.exit());
    EXPECT_NE(e.error().find("Record 1 was not saved: "), std::string::npos) << e.error();
    EXPECT_GT(e.error().size(), std::string("Record 1 was not saved: ").size()) << "with the reason";
}

// A save at 30 in a file of 20 adds ten records: 21 to 29 as placeholders with the caption "new
// data" and blank first texts, then the record itself.
TEST_F(DefaultEditorTest, SavingPastTheEndFillsTheGapWithPlaceholders) {
    DefaultDatabaseEditor e(db);
    e.settext1("30");
    e.settext2("thirtieth");
    ASSERT_TRUE(e.exit());
    EXPECT_EQ(db.count(), 30);
    for (long n = 21; n <= 29; ++n) {
        EXPECT_EQ(db.record(n).caption.str(), pad("new data", 40)) << n;
        EXPECT_EQ(db.record(n).text1.str(), pad("", 60)) << n;
    }
    EXPECT_EQ(db.record(30).caption.str(), pad("thirtieth", 40));
    EXPECT_EQ(db.record(20).caption.str(), pad("parameter 20", 40)) << "records before the gap stay";
}

} // namespace
} // namespace tarven::unitinput
