/*
 * Exercises reading and writing compound lists in two text forms, one of bare record numbers and
 * one of tab-separated number, CAS and name, against a small database built anew for each test. A
 * test fills slots and file names in the fixture, calls run() with a mode, then inspects the same
 * members, because results come back through them. The round trips overwrite the slots with a
 * marker between writing and reading, so a match can only come from the file. Number parsing and
 * the choice of a record for a CAS entry are also tested directly, without a list file.
 */
#include "properties/compoundlist.h"

#include "dbfixture.h"
#include "platform/headless.h"
#include "properties/cas.h"

#include <gtest/gtest.h>

using namespace tarven;
using tarven::testing::TempFolder;
using tarven::testing::namedCompound;
using tarven::testing::readTextFile;
using tarven::testing::writeDatabase;
using tarven::testing::writeTextFile;

namespace {

// A database of 3001 records with a few CAS numbers; 466 is the template.
class ListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        compoundrec tmpl = namedCompound(466, "template record");
        tmpl.mw = 466.5f;
        tmpl.tail = "abc  kq";
        compoundrec r40 = namedCompound(40, "formaldehyde-like", "");
        r40.cas = *packCas("10045-87-3");
        // Records 40 and 41 share one CAS number, so a lookup that returns 41 would show that the
        // search does not stop at the first match.
        compoundrec r41 = namedCompound(41, "duplicate of 40");
        r41.cas = r40.cas;
        // Record 3000 exists in the file of 3001, yet its CAS number lies past the range the
        // lookup searches; the resolve test relies on that. Records not listed here get the name
        // "compound n" and a blank CAS field.
        writeDatabase(dir.file("master.ch7"), 3001,
                      {{12, namedCompound(12, "compound twelve", "50-00-0")},
                       {7, namedCompound(7, "water", "7732-18-5")},
                       {3, namedCompound(3, "no cas here")},
                       {40, r40},
                       {41, r41},
                       {466, tmpl},
                       {3000, namedCompound(3000, "too far", "999-00-1")}});
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a database that did not open.
        ASSERT_TRUE(db.openFiles(dir.folder()));
    }

    // The members are bound, not copied: tests read count, listfile and the slots from the fixture
    // after the call. The initialisers are positional and must follow the field order of
    // CompoundListBinding.
    CompoundListBinding binding() {
        return {compounds, cur, numbers, count, listfile, loadfile, loaded, view};
    }
    bool run(int mode) {
        auto b = binding();
        return compoundlist(mode, b, db, boxes, events);
    }
    std::vector<std::string> names(int n) const {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(trimmedName(compounds[i]));
        return out;
    }

    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // folder is removed once the database object is gone.
    TempFolder dir;
    CompoundDatabases db;
    // 401 elements give slots 1 to 400 with index 0 unused. Number 999, like the -7 and -1 below,
    // is a marker that shows whether a call wrote there. The vector is spelled out after "="
    // because a default member initialiser cannot use parentheses directly.
    std::vector<compoundrec> compounds = std::vector<compoundrec>(401, namedCompound(999, "untouched"));
    compoundrec cur = namedCompound(555, "current before");
    std::vector<std::int16_t> numbers = std::vector<std::int16_t>(401, -7);
    int count = 0;
    std::string listfile, loadfile;
    double loaded = -1;
    HeadlessCompoundList view;
    platform::ScriptedMessageBoxes boxes;
    platform::HookEventPump events;
};

} // namespace

TEST_F(ListFiles, NumberListRoundTrip) {
    compounds[1] = db.master(12);
    // A compound without a database record has number 0. The number list keeps nothing else of it,
    // so its name is lost and reading gives record 1 instead.
    compounds[2] = namedCompound(0, "made by hand");
    compounds[3] = db.master(7);
    count = 3;
    listfile = dir.file("list.css");
    ASSERT_TRUE(run(kWriteCssList));
    EXPECT_EQ(readTextFile(listfile), "12\r\n0\r\n7\r\n");

    compounds.assign(401, namedCompound(999, "untouched"));
    loadfile = listfile;
    listfile.clear();
    count = 0;
    ASSERT_TRUE(run(kReadCssList));
    EXPECT_EQ(names(3), (std::vector<std::string>{"compound twelve", "compound 1", "water"}))
        << "number 0 loads record 1";
    EXPECT_EQ(compounds[1], db.master(12));
    EXPECT_EQ(numbers[1], 12);
    EXPECT_EQ(numbers[2], 1);
    EXPECT_EQ(numbers[3], 7);
    EXPECT_EQ(compounds[4], namedCompound(999, "untouched"));
    EXPECT_EQ(view.entries, (std::vector<std::string>{"compound twelve", "compound 1", "water"}));
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(listfile, loadfile);
    EXPECT_EQ(cur, namedCompound(555, "current before")) << "a number list reads straight into the slots";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ListFiles, NumberListParsing) {
    struct Case { const char* text; std::vector<long> numbers; int skipped; };
    const std::vector<Case> cases = {
        {"5,6 7\r\n8\n\t9", {5, 6, 7, 8, 9}, 0},
        {"-3\r\n12.5\r\n13.5\r\n+4", {-3, 12, 14, 4}, 0},
        {"12\r\nabc\r\n7x\r\n99999\r\n1e300\r\n7", {12, 7}, 4},
        {"", {}, 0},
        {"\r\n\r\n,,", {}, 0},
    };
    for (const Case& c : cases) {
        CssNumbers p = parseCss(c.text);
        EXPECT_EQ(p.numbers, c.numbers) << c.text;
        EXPECT_EQ(p.skipped(), c.skipped) << c.text;
        EXPECT_EQ(p.lines.size(), p.numbers.size()) << c.text;
    }
    // The line of every number and every item skipped, blank lines counted.
    const CssNumbers p = parseCss("12\r\nabc, 7\r\n\r\n67-66-3\n9");
    EXPECT_EQ(p.numbers, (std::vector<long>{12, 7, 9}));
    EXPECT_EQ(p.lines, (std::vector<long>{1, 2, 5}));
    ASSERT_EQ(p.rejected.size(), 2u);
    EXPECT_EQ(p.rejected[0].line, 2);
    EXPECT_EQ(p.rejected[0].text, "abc");
    EXPECT_EQ(p.rejected[1].line, 4);
    EXPECT_EQ(p.rejected[1].text, "67-66-3");
}

TEST_F(ListFiles, DamagedNumberListLoadsWhatItCanAndSaysSo) {
    loadfile = dir.file("damaged.css");
    // The length 23 covers the five lines exactly: 4 + 5 + 4 + 4 + 6 bytes. Three items parse (12,
    // -2 and 5000) and take slots 1 to 3; "abc" and the two raw bytes are the 2 entries in the
    // message. 5000 is acceptable as a number but exceeds the 3001 records.
    writeTextFile(loadfile, std::string("12\r\nabc\r\n-2\r\n\x01\xff\r\n5000\r\n", 23));
    ASSERT_TRUE(run(kReadCssList));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(numbers[2], 1) << "a negative number loads record 1";
    EXPECT_EQ(compounds[3], compoundrec{}) << "a number past the end loads the blank record";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("2 entries"), std::string::npos);
}

TEST_F(ListFiles, EmptyListLoadsNothing) {
    loadfile = dir.file("empty.css");
    writeTextFile(loadfile, "");
    // Stale entries and a count of 9 are set first, so the checks prove that an empty file clears
    // the list and does not merely leave it alone.
    view.entries = {"old"};
    count = 9;
    ASSERT_TRUE(run(kReadCssList));
    EXPECT_TRUE(view.entries.empty());
    EXPECT_EQ(view.selected, -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(listfile, loadfile);
}

TEST_F(ListFiles, CasLinesAsWritten) {
    compounds[1] = db.master(12);
    compounds[2] = db.master(40);
    compounds[3] = namedCompound(0, "made by hand", "64-17-5");
    // The explicit length keeps the two zero bytes; building the string from the literal alone
    // would stop at the first one.
    compounds[3].cas = std::string("64-17-5\0\0", 9);
    count = 3;
    listfile = dir.file("list.cas");
    ASSERT_TRUE(run(kWriteCasList));
    // Number 0 is written as an empty field, not as "0". The CAS is written readable, padded to 9
    // characters, while a longer one such as 10045-87-3 takes the 10 it needs. Names fill 40
    // columns, and a tab precedes each line end.
    EXPECT_EQ(readTextFile(listfile), "12\t50-00-0  \t" + fixedText("compound twelve", 40) + "\t\r\n" +
                                          "40\t10045-87-3\t" + fixedText("formaldehyde-like", 40) + "\t\r\n" +
                                          "\t64-17-5  \t" + fixedText("made by hand", 40) + "\t\r\n");
    EXPECT_EQ(compounds[3].cas, "64-17-5  ") << "zero bytes of the slot's CAS field become blanks";
}

// The number counts only if that record's CAS equals the entry's: 12 with 10045-87-3 gives record
// 40. Otherwise the first record with the CAS is taken, and failing that a copy of the template
// with number 0 and the entry's own name and CAS. An empty CAS matches a named record that has
// none, as with 3, but is not searched for: "12" with an empty CAS gives number 0 although many
// records have a blank CAS.
TEST_F(ListFiles, CasEntriesResolveByNumberThenByCas) {
    struct Case { const char* what; std::string line; int number; std::string name; std::string cas; };
    const std::vector<Case> cases = {
        {"trusted number", "12\t50-00-0\tany name", 12, "compound twelve", "50-00-0  "},
        {"trusted with the CAS unpadded on disk", "12\t50-00-0  \t", 12, "compound twelve", "50-00-0  "},
        {"number of another CAS", "12\t10045-87-3\tx", 40, "formaldehyde-like", *packCas("10045-87-3")},
        {"no number, first match", "\t10045-87-3\tname", 40, "formaldehyde-like", *packCas("10045-87-3")},
        {"non-numeric number", "abc\t7732-18-5\tname", 7, "water", "7732-18-5"},
        {"negative number", "-4\t7732-18-5\t", 7, "water", "7732-18-5"},
        {"number past the end", "5000\t7732-18-5\t", 7, "water", "7732-18-5"},
        {"rounded number", "11.5\t50-00-0\t", 12, "compound twelve", "50-00-0  "},
        {"record without CAS, empty CAS", "3\t\tname", 3, "no cas here", std::string(9, ' ')},
        {"not in the database", "\t999-99-9\tMy compound", 0, "My compound", "999-99-9"},
        {"long CAS not in the database", "0\t1234567-89-0\tLong one", 0, "Long one", *packCas("1234567-89-0")},
        {"number with an empty CAS", "12\t\tname", 0, "name", ""},
        {"only found beyond the searched records", "\t999-00-1\tfar", 0, "far", "999-00-1"},
        {"no fields at all", "12", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        compoundrec r = resolveCasEntry(db, parseCasLine(c.line));
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(trimmedName(r), c.name);
        EXPECT_EQ(r.cas, fixedText(c.cas, 9));
        EXPECT_EQ(unpackCompound(packCompound(r)), r) << "the compound is the one a saved project gives back";
        if (c.number == 0) {
            EXPECT_EQ(r.mw, 466.5f) << "properties come from the template record";
            EXPECT_EQ(r.tail, "abc  kq");
            EXPECT_EQ(r.name.size(), 40u);
        }
    }
}

TEST_F(ListFiles, CasListRoundTrip) {
    compounds[1] = db.master(12);
    compounds[2] = db.master(40);
    compounds[3] = db.master(7);
    compounds[4] = db.master(3);
    compoundrec own = namedCompound(0, "own compound");
    std::string text = "2000000-11-1";
    // Twelve characters do not fit the 9-character field as text, so this puts the packed form
    // through the round trip.
    casconvert(0, text, own.cas);
    compounds[5] = own;
    count = 5;
    listfile = dir.file("round.cas");
    ASSERT_TRUE(run(kWriteCasList));

    // Copied after the write, since writing may itself alter the CAS fields in the slots. Element
    // 0 holds slot 1, hence the i - 1 below.
    const std::vector<compoundrec> written(compounds.begin() + 1, compounds.begin() + 6);
    compounds.assign(401, namedCompound(999, "untouched"));
    loadfile = listfile;
    ASSERT_TRUE(run(kReadCasList));
    EXPECT_EQ(count, 5);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(compounds[i], written[i - 1]) << i;
    EXPECT_EQ(compounds[5].number, 0);
    EXPECT_EQ(compounds[5].name, own.name);
    EXPECT_EQ(compounds[5].cas, own.cas);
    // The file carries only number, CAS and name, so the weight of 0.5 this compound started with
    // is replaced by the template's.
    EXPECT_EQ(compounds[5].mw, 466.5f);
    EXPECT_EQ(numbers[5], 0);
    EXPECT_EQ(numbers[2], 40);
    EXPECT_EQ(cur, compounds[5]) << "the last compound built stays current";
    EXPECT_EQ(view.entries.size(), 5u);
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(events.turns, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ListFiles, LongAndDamagedCasFiles) {
    std::string text;
    for (int i = 0; i < 405; ++i) text += "7\t7732-18-5\twater\t\r\n";
    // Blank lines are not entries: 405 entries less 400 slots leaves 5, where counting these two
    // lines would give 7.
    text += "\r\n   \t  \r\n";
    loadfile = dir.file("long.cas");
    writeTextFile(loadfile, text);
    ASSERT_TRUE(run(kReadCasList));
    EXPECT_EQ(count, 400) << "the project list holds slots 1 to 400";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("5 left out"), std::string::npos);

    // Bytes of every kind, no line ends at the end: no crash, each line an entry.
    std::string junk;
    for (int c = 0; c < 256; ++c) junk.push_back(static_cast<char>(c));
    writeTextFile(loadfile, junk);
    boxes.shown.clear();
    ASSERT_TRUE(run(kReadCasList));
    // The 256 bytes hold a single line feed, code 10, with other bytes on both sides, which makes
    // two entries; the last needs no line end.
    EXPECT_EQ(count, 2);
}

TEST_F(ListFiles, FilesThatCannotBeReadOrWritten) {
    compounds[1] = db.master(12);
    count = 1;
    view.entries = {"kept"};
    loadfile = dir.file("missing.css");
    for (int mode : {kReadCssList, kReadCasList}) {
        // Emptied for each mode, so the check for one message applies to that call alone.
        boxes.shown.clear();
        EXPECT_FALSE(run(mode));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("missing.css"), std::string::npos);
        // A failed read must leave the displayed list, the count and the loaded value as they
        // were, not clear them before the file has opened.
        EXPECT_EQ(view.entries, std::vector<std::string>{"kept"});
        EXPECT_EQ(count, 1);
        EXPECT_EQ(loaded, -1);
    }
    // The parent folder does not exist, so the file cannot be created.
    listfile = dir.file("no folder/list.cas");
    for (int mode : {kWriteCssList, kWriteCasList}) {
        boxes.shown.clear();
        EXPECT_FALSE(run(mode));
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
    // Any other mode does nothing.
    boxes.shown.clear();
    EXPECT_TRUE(run(3));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view.entries, std::vector<std::string>{"kept"});
}

TEST_F(ListFiles, NumberListDropsAFloppyDrivePrefix) {
    const std::string file = dir.file("drive.css");
    writeTextFile(file, "12\r\n");
    struct Case { std::string prefix; bool loads; };
    // Only a capital A or B prefix is cut off. With "a:\" or "C:\" the name stays as given, prefix
    // plus full path, which names no file, and the read fails.
    for (const Case& c : {Case{"A:\\", true}, Case{"B:\\", true}, Case{"a:\\", false}, Case{"C:\\", false}}) {
        SCOPED_TRACE(c.prefix);
        loadfile = c.prefix + file;
        listfile.clear();
        count = 0;
        EXPECT_EQ(run(kReadCssList), c.loads);
        if (c.loads) {
            EXPECT_EQ(loadfile, file) << "the prefix is removed from the name to load";
            EXPECT_EQ(listfile, file);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(compounds[1], db.master(12));
        }
    }
}
