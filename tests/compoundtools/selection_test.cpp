/*
 * Checks how a CompoundSelection searches, shows and selects the records of a small database, and
 * checks the text helpers and project stepping that go with it. The fixture's base writes and
 * opens the files, the list is filled from them, and the tests then drive one selection object. A
 * search starts from the record shown and moves one way; it either shows the next hit or leaves
 * the shown record alone. Showing a record reads it into a shared buffer and builds the label
 * texts, while the marks on list entries give the short list. Records count from 1, and 0 means
 * none is shown.
 */
#include "selectionfixture.h"

#include "compoundtools/selection.h"
#include "core/numtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using compoundtools::CompoundSelection;
using compoundtools::SearchInputs;
using compoundtools::SearchMode;

// Joins the selection under test with the record buffer it reads into. The base class has already
// written and opened the database when these members are built.
class Selection : public SelectionDatabase {
protected:
    // The list can be filled here because db, cur and sel are all constructed before this body
    // runs.
    Selection() { fillList(sel); }
    // The records found by repeated steps in one direction from `start`
    // (0: none shown), until a step finds nothing.
    std::vector<long> walk(SearchMode mode, const SearchInputs& in, int d, long start = 0) {
        // restart() puts the shown record back to 0, so showit() has to follow it or the start
        // would be lost.
        sel.restart(mode);
        if (start > 0) sel.showit(start);
        // Each hit becomes the record shown and so the starting point of the next search, which is
        // how the loop moves on and comes to an end.
        std::vector<long> found;
        while (sel.search(d, in)) found.push_back(sel.shown());
        return found;
    }

    // Must stay declared before sel, which is built from it. Records are read into it, so a test
    // can look here for the last one read.
    compoundrec cur;
    CompoundSelection sel{db, cur};
};

TEST_F(Selection, ListHoldsOneEntryPerRecord) {
    EXPECT_EQ(sel.entrycount(), kFixtureRecords);
    EXPECT_EQ(sel.entries().front(), "Benzene");
    EXPECT_EQ(sel.entries().back(), "Aniline");
}

// One row of the walk table: the box texts, the direction (1 forward, -1 back), the record shown
// at the start and the records expected in the order found.
struct WalkCase {
    const char* what;
    SearchMode mode;
    SearchInputs in;
    int d;
    long start;
    std::vector<long> found;
};

// The start record itself is not examined: Aniline (record 6, 93.13) fits 92 +/- 1.5, yet the walk
// back from 6 gives just record 2. Going back therefore needs a record shown, whereas going
// forward from 0 begins with record 1.
TEST_F(Selection, EachModeForwardAndBack) {
    auto in = [](std::string t1, std::string t2, std::string t3, std::string t4, std::string t5, std::string t6) {
        return SearchInputs{t1, t2, t3, t4, t5, t6};
    };
    const SearchInputs d; // the boxes as the window starts
    // The fragment boxes become two characters, each 48 plus the rounded number. Count 6 of group
    // 9 is "69", a pair in Benzene's code; count 12 of group 1 is "<1", a pair in Aniline's. Count
    // 5.5 rounds to 6, so it finds Benzene and not Toluene, whose code holds "59".
    const std::vector<WalkCase> cases = {
        {"name text, any case", SearchMode::text, in("en", d.text2, d.text3, d.text4, d.text5, d.text6), 1, 0, {1, 2}},
        {"name text backwards", SearchMode::text, in("EN", d.text2, d.text3, d.text4, d.text5, d.text6), -1, 6, {2, 1}},
        {"empty text steps record by record", SearchMode::text, in("", d.text2, d.text3, d.text4, d.text5, d.text6), 1,
         0, {1, 2, 3, 4, 5, 6}},
        {"back from the last record", SearchMode::text, in("", d.text2, d.text3, d.text4, d.text5, d.text6), -1, 6,
         {5, 4, 3, 2, 1}},
        {"back with nothing shown does nothing", SearchMode::text, in("", d.text2, d.text3, d.text4, d.text5, d.text6),
         -1, 0, {}},
        // 92.14 and 93.13 lie within 92 +/- 1.5; 78.11 does not.
        {"mwt, open bounds", SearchMode::mwt, in(d.text1, "92", "1.5", d.text4, d.text5, d.text6), 1, 0, {2, 6}},
        {"mwt backwards", SearchMode::mwt, in(d.text1, "92", "1.5", d.text4, d.text5, d.text6), -1, 6, {2}},
        {"mwt bound itself is outside", SearchMode::mwt, in(d.text1, "48", "0", d.text4, d.text5, d.text6), 1, 0, {}},
        {"tolerance without a number", SearchMode::mwt, in(d.text1, "48", "abc", d.text4, d.text5, d.text6), 1, 0, {}},
        {"K100 target without a number searches nothing", SearchMode::k100,
         in(d.text1, "molec. weight", "1", d.text4, d.text5, d.text6), 1, 0, {}},
        {"an empty K100 target finds value 0", SearchMode::k100, in(d.text1, "", "1", d.text4, d.text5, d.text6), 1,
         0, {3}},
        // 5.5 and 6.5 within 6 +/- 0.6
        {"K100 around 6", SearchMode::k100, in(d.text1, "6", ".6", d.text4, d.text5, d.text6), 1, 0, {1, 2}},
        {"CAS part", SearchMode::cas, in(d.text1, d.text2, d.text3, "43-2", d.text5, d.text6), 1, 0, {1}},
        {"CAS further right, packed number", SearchMode::cas, in(d.text1, d.text2, d.text3, "15-6", d.text5, d.text6),
         1, 0, {4}},
        {"CAS back", SearchMode::cas, in(d.text1, d.text2, d.text3, "-", d.text5, d.text6), -1, 4, {3, 2, 1}},
        {"fragment 6 of group 9", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "6", "9"), 1, 0, {1}},
        {"fragment in a later pair", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "1", "2"), 1, 0,
         {2, 4, 6}},
        {"fragment back", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "1", "2"), -1, 6, {4, 2}},
        {"fragment count halves to even", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "5.5", "9"),
         1, 0, {1}},
        {"fragment count 12 (character '<')", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "12", "1"),
         1, 0, {6}},
        // "00": codes with fewer than six groups; not the blank code, not the six-group code.
        {"empty fragment boxes", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "", ""), 1, 0,
         {1, 2, 5, 6}},
        {"fragment boxes as the window starts search nothing", SearchMode::fragment,
         in(d.text1, d.text2, d.text3, d.text4, "numb.", "frag."), 1, 0, {}},
        {"fragment count past 207", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "208", "9"), 1, 0, {}},
        {"fragment group below 0", SearchMode::fragment, in(d.text1, d.text2, d.text3, d.text4, "1", "-1"), 1, 0, {}},
    };
    for (const auto& c : cases) {
        // The rows share one expectation, so the trace is what tells which of them failed. walk()
        // restarts the selection, which keeps a row independent of the one before.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(walk(c.mode, c.in, c.d, c.start), c.found);
    }
}

TEST_F(Selection, NoFindKeepsTheRecordShownAndNoWrapAround) {
    SearchInputs in;
    in.text1 = "benz";
    sel.restart(SearchMode::text);
    ASSERT_TRUE(sel.search(1, in));
    EXPECT_EQ(sel.shown(), 1);
    // Benzene is the one name holding "benz", so a search that wrapped around would find it again
    // and return true.
    EXPECT_FALSE(sel.search(1, in));
    EXPECT_EQ(sel.shown(), 1);
    EXPECT_EQ(sel.shownname(), "Benzene");
    EXPECT_FALSE(sel.search(-1, in));
    EXPECT_EQ(sel.shown(), 1);

    // Unlike a failed search, a restart does drop the record shown, and the name gives way to a
    // prompt.
    sel.restart(SearchMode::mwt);
    EXPECT_EQ(sel.shown(), 0);
    EXPECT_EQ(sel.shownname(), "Start new search");
}

TEST_F(Selection, SearchesReadTheRecordsTheyPass) {
    SearchInputs in;
    // No weight lies near 1000, so the search passes all six records. The buffer then holds
    // Aniline although nothing was found, which means cur need not be the record shown.
    in.text2 = "1000";
    sel.restart(SearchMode::mwt);
    EXPECT_FALSE(sel.search(1, in));
    EXPECT_EQ(trimmedName(cur), "Aniline"); // the last record passed
}

TEST_F(Selection, ListEntriesPastTheDatabaseAreNeverUsed) {
    // This entry would be number 7, one past the last record, and its text would match the search
    // below if it counted.
    sel.append("end of file");
    EXPECT_EQ(sel.entrycount(), kFixtureRecords);
    SearchInputs in;
    in.text1 = "end of";
    sel.restart(SearchMode::text);
    EXPECT_FALSE(sel.search(1, in));
    sel.showit(kFixtureRecords + 1);
    EXPECT_EQ(sel.shown(), 0);
    sel.setselected(kFixtureRecords + 1, true);
    EXPECT_TRUE(sel.shortlistrecs().empty());
}

TEST_F(Selection, ShowitTexts) {
    sel.showit(5);
    EXPECT_EQ(sel.shown(), 5);
    EXPECT_EQ(sel.shownname(), "Acetic acid");
    EXPECT_EQ(trimmedName(cur), "Acetic acid");
    const auto& t = sel.texts();
    EXPECT_EQ(t.label6, " 60.05");
    EXPECT_EQ(t.label8, "CAS: " + fixedText("64-19-7", 9)); // a short number keeps its blanks
    // The code field appears whole: its leading blank, the 13 characters the fixture gave it, and
    // one blank of padding.
    EXPECT_EQ(t.label9, "Frag Code  1:1;00000000 ");
    EXPECT_EQ(t.label13, "K100:  3 BP 118");
    EXPECT_EQ(t.label15, "FLAG:  0");
    // hlref is 3 here and picks reference text 4, while record 1 below, with no reference set,
    // shows text 1: the text's index is hlref + 1.
    EXPECT_EQ(t.label16, "KL: " + fixedText("reference 4", 40));
    EXPECT_EQ(t.label22, "acid pka: 4.7447");

    // Ten characters do not fit the nine a short number is padded to, so this one is stored packed
    // and has to be unpacked for the label.
    sel.showit(4);
    EXPECT_EQ(sel.texts().label8, "CAS: 10028-15-6");

    sel.showit(1);
    EXPECT_EQ(sel.texts().label16, "KL: no database value");
    // This value was written to record 1 of the extended database, so showit() must have read that
    // record along with the main one.
    EXPECT_EQ(sel.lksrec().kmax, 2.f);
    const std::string& l20 = sel.texts().label20;
    // With position 0, rfind can match at the very start alone, which makes this a prefix test.
    EXPECT_EQ(l20.rfind("__hl__", 0), 0u);
    EXPECT_NE(l20.find("\rbio="), std::string::npos);
    EXPECT_NE(l20.find("\r k1="), std::string::npos);
    EXPECT_NE(l20.find("\rlow="), std::string::npos);
    EXPECT_EQ(l20.substr(l20.size() - 1), "\r");
    EXPECT_EQ(sel.texts().label23, "K: " + fmtnum(0.0) + " (y/x)");
}

// tail[5] chooses between acid and base, and hydroka gives the number. A blank kind gives an empty
// text, and so does a value of zero or below, which has no finite logarithm.
TEST(PkaText, KindAndValue) {
    // -log10(1.8E-05) = 5 - log10(1.8) = 5 - 0.25527 = 4.74473
    // -log10(2.5E-05) = 5 - log10(2.5) = 5 - 0.39794 = 4.60206
    struct Case {
        float v;
        char kind;
        const char* text;
    };
    const Case cases[] = {
        {1.8e-5f, 'k', "acid pka: 4.7447"}, {2.5e-5f, 'b', "base pka: 4.6021"}, {1.8e-5f, ' ', ""},
        {0.0f, 'k', ""},                    {-1.8e-5f, 'k', ""},                 {-2.5e-5f, 'b', ""},
    };
    for (const auto& c : cases) {
        compoundrec r;
        r.hydroka = c.v;
        r.tail[5] = c.kind;
        EXPECT_EQ(compoundtools::pkatext(r), c.text) << c.v << " " << c.kind;
    }
}

// The upper limit comes from the byte: 48 + 207 = 255 still fits, 208 does not. At the lower end
// -0.6 rounds to -1. Either number out of range empties the whole pattern.
TEST(FragmentPattern, CharactersAndRange) {
    EXPECT_EQ(compoundtools::fragmentpattern(0, 0), "00");
    EXPECT_EQ(compoundtools::fragmentpattern(2.5, 9), "29"); // halves to even
    EXPECT_EQ(compoundtools::fragmentpattern(3.5, 9), "49");
    EXPECT_EQ(compoundtools::fragmentpattern(207, 207), std::string(2, static_cast<char>(255)));
    EXPECT_EQ(compoundtools::fragmentpattern(208, 1), "");
    EXPECT_EQ(compoundtools::fragmentpattern(1, -0.6), "");
}

// Records are picked in the order 4, 2, 6 but listed as 2, 4, 6, so the short list follows record
// numbers and not the order of clicks.
TEST_F(Selection, ShortListFollowsTheSelectionInDatabaseOrder) {
    sel.setselected(4, true);
    EXPECT_EQ(sel.shown(), 4); // the entry just selected is shown
    sel.toggle(2);
    sel.toggle(6);
    EXPECT_EQ(sel.shortlistrecs(), (std::vector<long>{2, 4, 6}));
    EXPECT_EQ(sel.shortlistnames(), (std::vector<std::string>{"Toluene", "Ozone", "Aniline"}));
    sel.toggle(4); // a second click deselects
    EXPECT_EQ(sel.shortlistrecs(), (std::vector<long>{2, 6}));
    EXPECT_FALSE(sel.selected(4));
    // The argument is a place in the short list, counted from 1: place 2 of {2, 6} is record 6.
    sel.shortlistclick(2);
    EXPECT_EQ(sel.shown(), 6);
    sel.deselectall();
    EXPECT_TRUE(sel.shortlistrecs().empty());
    EXPECT_FALSE(sel.selected(2));
    sel.toggle(2);
    EXPECT_EQ(sel.shortlistrecs(), (std::vector<long>{2}));
}

// With no record shown, tag() has nothing to select and returns false.
TEST_F(Selection, TagSelectsTheRecordShown) {
    EXPECT_FALSE(sel.tag());
    sel.showit(3);
    EXPECT_TRUE(sel.tag());
    EXPECT_EQ(sel.shortlistrecs(), (std::vector<long>{3}));
}

// Texts 1 to 3 are fixed wordings that replace what the file holds there; from text 4 on the
// file's own texts appear, with their padding to 40 characters.
TEST_F(Selection, ReferenceTexts) {
    auto refs = compoundtools::hlrefs(db);
    ASSERT_EQ(refs.size(), 257u);
    EXPECT_EQ(refs[0], "");
    EXPECT_EQ(refs[1], "no database value");
    EXPECT_EQ(refs[2], "measured-individual estimate");
    EXPECT_EQ(refs[3], "Dorvel recommended (RAZ project)");
    EXPECT_EQ(refs[4], fixedText("reference 4", 40));
    EXPECT_EQ(refs[5], fixedText("reference 5", 40));
    EXPECT_EQ(refs[6], std::string(40, ' ')); // the read that met the end
    EXPECT_EQ(refs[7], "");
}

TEST(ReferenceTextsShortFile, FewerTextsNeverAnError) {
    TempFolder folder;
    Databases db;
    EXPECT_EQ(compoundtools::hlrefs(db)[1], ""); // no file at all
    // The file ends after two texts, yet text 3 still gets its fixed wording. Text 4 stays empty
    // because reading stopped before it.
    writeTextFile(folder.folder() + "cmpref.cwp", fixedText("a", 40) + fixedText("b", 40));
    ASSERT_TRUE(db.henryrefs.open(folder.folder() + "cmpref.cwp", 40));
    const auto refs = compoundtools::hlrefs(db);
    EXPECT_EQ(refs[2], "measured-individual estimate");
    EXPECT_EQ(refs[3], "Dorvel recommended (RAZ project)");
    EXPECT_EQ(refs[4], "");
}

// next() and back() give the name trimmed and in capitals, or no value at either end, while name()
// keeps the list's own spelling. A failed next() stays on the last entry: back() then gives
// TOLUENE, not WATER.
TEST(ProjectScan, StepsThroughTheProjectList) {
    compoundtools::ProjectScan scan;
    const std::vector<std::string> list3 = {"toluene   ", "Water"};
    EXPECT_FALSE(scan.back(list3));
    EXPECT_EQ(scan.next(list3).value_or("?"), "TOLUENE");
    EXPECT_EQ(scan.positiontext(), " 1");
    EXPECT_EQ(scan.name(), "toluene   ");
    EXPECT_EQ(scan.next(list3).value_or("?"), "WATER");
    EXPECT_FALSE(scan.next(list3));
    EXPECT_EQ(scan.back(list3).value_or("?"), "TOLUENE");
    EXPECT_FALSE(scan.back(list3));
}

} // namespace
} // namespace tarven::testing
