// loadunifac on small fixture data folders: how the three files fill the
// tables, the record-count edge cases, and the errors for bad files.
#include "support/tempdir.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarven::unifac;
using tarven::Bytes;
using tarven::testing::TempDir;

namespace {

// Builds the three data files from formulas, loads them with loadunifac and compares table entries
// with the values those formulas give. The text file and the fragment files hold different numbers
// for the same group, so each check shows which file an entry came from. Builders make each file
// for a chosen record count, writeFolder puts a full set in a temporary folder, and load returns
// the outcome with its tables and message. The split styles arrange the same items over lines in
// different ways and must load alike.
enum class Split { OneGroupPerLine, OneItemPerLine, AllOnOneLine, Ragged };

// UNIFAC.CH7 with recognisable values: group g has R = g + 0.25, Q = g + 0.5,
// main group g % 40 + 1, name "G<g>", weight 10 g, fractions g / 1000 and
// g / 2000; pair (m, n) has marker (m + n) % 9 and parameter 100 m + n / 4.
std::string unifacText(Split split) {
    // Items are kept grouped by record so that the one-group-per-line style knows where a record
    // ends; the other styles ignore these borders.
    std::vector<std::vector<std::string>> records;
    records.push_back({"90", " 46"});
    for (int g = 1; g <= 90; ++g) {
        // Odd groups have quoted names and even ones bare names, so both forms are read. For g = 5
        // the main group is 5 % 40 + 1 = 6, and to_string writes the fractions with six decimals,
        // as 0.005000 and 0.002500.
        records.push_back({std::to_string(g) + ".25", std::to_string(g) + ".5", std::to_string(g % 40 + 1),
                           g % 2 ? "\"G" + std::to_string(g) + "\"" : "G" + std::to_string(g),
                           std::to_string(10 * g), std::to_string(g / 1000.0), std::to_string(g / 2000.0)});
    }
    // The columns run to 49 although the leading counts are 90 and 46. The loader reads 49 pairs
    // per row, so a shorter row would shift all items after it.
    for (int m = 1; m <= 46; ++m)
        for (int n = 1; n <= 49; ++n)
            records.push_back({std::to_string((m + n) % 9), std::to_string(100 * m + n / 4.0)});
    std::string out;
    // Counts items across the whole text and not per record, so the ragged breaks fall inside
    // records.
    int count = 0;
    for (const auto& rec : records) {
        for (std::size_t i = 0; i < rec.size(); ++i) {
            ++count;
            switch (split) {
            case Split::OneGroupPerLine: out += rec[i] + (i + 1 < rec.size() ? "," : "\n"); break;
            case Split::OneItemPerLine: out += rec[i] + "\r\n"; break;
            case Split::AllOnOneLine: out += rec[i] + ","; break;
            // Item 5 ends in a comma and a line break, item 7 in an empty line, and item 35 takes
            // the comma form because five is tested first. Neither form may add an item.
            case Split::Ragged: out += rec[i] + (count % 5 == 0 ? ",\n" : count % 7 == 0 ? "\n\n" : " , "); break;
            }
        }
    }
    return out;
}

fragrec fragment(int k) {
    fragrec f;
    f.HMgroupname = "HM" + std::to_string(k);
    f.gnam = "GN" + std::to_string(k);
    // The remainder keeps main groups below 60, within the interaction tables, and mostly unlike
    // the text file's: group 90 has 30 here and 11 there. The offsets 100, 200 and 300 below make
    // swapped fields show up.
    f.nktab = static_cast<std::uint8_t>(k % 60);
    f.rr = 100.0f + static_cast<float>(k);
    f.qq = 200.0f + static_cast<float>(k);
    f.fmwt = 300.0f + static_cast<float>(k);
    f.fcar = 0.5f;
    f.fchl = 0.25f;
    f.aqrow[17] = static_cast<float>(k);
    return f;
}

Bytes fragmentFile(int records) {
    // Records are numbered from 1, so record k starts at (k - 1) times the record length. Zero
    // records give an empty file, which is not the same as a missing one.
    Bytes b(static_cast<std::size_t>(records) * kFragRecordLength);
    for (int k = 1; k <= records; ++k)
        packFragRec(fragment(k), std::span<std::uint8_t>(b).subspan((k - 1) * kFragRecordLength, kFragRecordLength));
    return b;
}

Bytes fragment2File(int records) {
    Bytes b(static_cast<std::size_t>(records) * kFrag2RecordLength);
    for (int k = 1; k <= records; ++k) {
        fragrec2 f;
        f.frag2name = "F2-" + std::to_string(k);
        // Ten times the record number, so record 3 holds 30 and record 110 holds 1100.
        f.frag2consts[kWaterint] = static_cast<float>(k) * 10;
        packFragRec2(f, std::span<std::uint8_t>(b).subspan((k - 1) * kFrag2RecordLength, kFrag2RecordLength));
    }
    return b;
}

struct Loaded {
    bool ok = false;
    std::string error;
    // Held by pointer, so that returning the struct hands over the tables without copying them.
    std::unique_ptr<UnifacTables> t = std::make_unique<UnifacTables>();
};

Loaded load(const TempDir& dir) {
    Loaded l;
    l.ok = loadunifac(dir.path(), *l.t, l.error);
    return l;
}

// Both fragment files get the same number of records; tests that need them to differ write the
// files themselves.
void writeFolder(const TempDir& dir, int fragRecords, Split split = Split::OneGroupPerLine) {
    dir.write("UNIFAC.CH7", unifacText(split));
    dir.write("fragmentdata.CH7", fragmentFile(fragRecords));
    dir.write("fragmentdata2.CH7", fragment2File(fragRecords));
}

} // namespace

TEST(LoadUnifac, TextFillsGroupTableAndInteractionsAndFragmentFileReplacesWholeRecords) {
    TempDir dir;
    writeFolder(dir, 104);
    Loaded l = load(dir);
    ASSERT_TRUE(l.ok) << l.error;
    const UnifacTables& t = *l.t;

    // Groups below 90 keep the text values in the group table ...
    EXPECT_DOUBLE_EQ(t.grouptable.rr[7], 7.25);
    EXPECT_DOUBLE_EQ(t.grouptable.qq[7], 7.5);
    // 7 % 40 + 1 = 8 comes from the text, whereas fragment record 7 holds 7.
    EXPECT_EQ(t.grouptable.nktab[7], 8);
    EXPECT_EQ(t.grouptable.name[7], "G7");
    EXPECT_EQ(t.grouptable.name[8], "G8");
    EXPECT_DOUBLE_EQ(t.grouptable.fmwt[7], 70);
    EXPECT_DOUBLE_EQ(t.grouptable.fcar[7], 0.007);
    EXPECT_DOUBLE_EQ(t.grouptable.fchl[7], 0.0035);
    // ... while their fragment records are those of the fragment file, whole.
    EXPECT_EQ(t.fragdata[7], [] { fragrec f = fragment(7); f.HMgroupname = "HM7         "; f.gnam = "GN7         "; return f; }());

    // From group 90 the group table takes the fragment records, name from HMgroupname.
    EXPECT_EQ(t.grouptable.name[90], "HM90        ");
    EXPECT_DOUBLE_EQ(t.grouptable.rr[90], 190);
    // 90 % 60 = 30 from the fragment file has replaced the text's 11.
    EXPECT_EQ(t.grouptable.nktab[90], 30);
    EXPECT_EQ(t.grouptable.name[104], "HM104       ");
    EXPECT_DOUBLE_EQ(t.grouptable.fmwt[104], 404);
    // 104 records: group 105 stays empty.
    EXPECT_EQ(t.fragcount, 104);
    EXPECT_EQ(t.grouptable.name[105], "");
    EXPECT_EQ(t.grouptable.rr[105], 0);
    EXPECT_EQ(t.fragdata[105], fragrec{});

    // Interactions: 46 x 49 from the file, every other pair 0 and marker 0.
    EXPECT_EQ(t.interactflag[1][7], 8);
    // 100 * 1 + 7 / 4 = 101.75, and the marker above is (1 + 7) % 9 = 8.
    EXPECT_DOUBLE_EQ(t.interactparm[1][7], 101.75);
    EXPECT_DOUBLE_EQ(t.interactparm[46][49], 4612.25);
    EXPECT_EQ(t.interactflag[46][49], (46 + 49) % 9);
    // 47,1 and 46,50 lie one step outside the 46 rows and 49 columns of the file, and 100,100 is
    // far beyond them.
    for (auto [m, n] : {std::pair{47, 1}, {1, 50}, {0, 0}, {100, 100}, {46, 50}, {47, 49}}) {
        EXPECT_EQ(t.interactflag[m][n], 0) << m << "," << n;
        EXPECT_EQ(t.interactparm[m][n], 0) << m << "," << n;
    }
    EXPECT_EQ(t.fragdata2[3].frag2name, "F2-3        ");
    EXPECT_EQ(t.fragdata2[3].frag2consts[kWaterint], 30.0f);
}

TEST(LoadUnifac, OneHundredTenRecordsAreKeptButOnlyGroupsTo105EnterTheGroupTable) {
    TempDir dir;
    writeFolder(dir, 110);
    Loaded l = load(dir);
    ASSERT_TRUE(l.ok) << l.error;
    // fragcount stops at the 105 groups of the group table, while fragrecords counts the records
    // kept.
    EXPECT_EQ(l.t->fragcount, 105);
    EXPECT_EQ(l.t->fragrecords, 110);
    EXPECT_EQ(l.t->grouptable.name[105], "HM105       ");
    EXPECT_EQ(l.t->fragdata[110].rr, 210.0f);
    EXPECT_EQ(l.t->fragdata[110].HMgroupname, "HM110       ");
    // Record 106 is loaded with 106 % 60 = 46, yet the group table entry of the same number stays
    // 0.
    EXPECT_EQ(l.t->fragdata[106].nktab, 46);
    EXPECT_EQ(l.t->grouptable.nktab[106], 0);
    EXPECT_EQ(l.t->grouptable.name[110], "");
    EXPECT_EQ(l.t->fragdata2[110].frag2consts[kWaterint], 1100.0f);
}

TEST(LoadUnifac, RecordsBeyondTheTableSlotsAreIgnored) {
    TempDir dir;
    writeFolder(dir, 118);
    Loaded l = load(dir);
    ASSERT_TRUE(l.ok) << l.error;
    // The file has 118 records and the tables keep 115; the surplus is dropped without an error.
    EXPECT_EQ(l.t->fragrecords, 115);
    EXPECT_EQ(l.t->fragdata[115].rr, 215.0f);
}

TEST(LoadUnifac, EmptyFragmentFilesLeaveTheTextValuesInTheFragmentRecords) {
    TempDir dir;
    writeFolder(dir, 0);
    Loaded l = load(dir);
    ASSERT_TRUE(l.ok) << l.error;
    const UnifacTables& t = *l.t;
    EXPECT_EQ(t.fragcount, 0);
    EXPECT_EQ(t.fragdata[90].rr, 90.25f);
    EXPECT_EQ(t.fragdata[90].qq, 90.5f);
    // With no fragment record to replace it, the text's 90 % 40 + 1 = 11 stays. The name goes into
    // gnam, padded, and HMgroupname stays empty because the text has no value for it.
    EXPECT_EQ(t.fragdata[90].nktab, 11);
    EXPECT_EQ(t.fragdata[90].gnam, "G90         ");
    EXPECT_EQ(t.fragdata[90].fmwt, 900.0f);
    EXPECT_EQ(t.fragdata[90].fcar, 0.09f);
    EXPECT_EQ(t.fragdata[90].HMgroupname, "");
    EXPECT_EQ(t.grouptable.name[90], "G90");
    // The text describes 90 groups, so with empty fragment files nothing fills record 91.
    EXPECT_EQ(t.fragdata[91], fragrec{});
}

TEST(LoadUnifac, HowItemsAreSplitOverLinesDoesNotChangeWhatIsRead) {
    TempDir base;
    writeFolder(base, 95, Split::OneGroupPerLine);
    Loaded expected = load(base);
    ASSERT_TRUE(expected.ok) << expected.error;
    for (Split split : {Split::OneItemPerLine, Split::AllOnOneLine, Split::Ragged}) {
        TempDir dir;
        writeFolder(dir, 95, split);
        Loaded l = load(dir);
        ASSERT_TRUE(l.ok) << l.error;
        EXPECT_EQ(l.t->grouptable.rr, expected.t->grouptable.rr);
        EXPECT_EQ(l.t->grouptable.name, expected.t->grouptable.name);
        EXPECT_EQ(l.t->grouptable.nktab, expected.t->grouptable.nktab);
        EXPECT_EQ(l.t->grouptable.fchl, expected.t->grouptable.fchl);
        EXPECT_EQ(l.t->interactflag, expected.t->interactflag);
        EXPECT_EQ(l.t->interactparm, expected.t->interactparm);
    }
}

TEST(LoadUnifac, BadFilesGiveAMessageNamingTheFileAndLeaveTheTablesAlone) {
    const std::string good = unifacText(Split::OneGroupPerLine);
    const std::string groupLine5 = "5.25,5.5,6,\"G5\",50,0.005000,0.002500\n";
    // The edits below depend on finding this exact line. If the fixture's number format changes,
    // the test stops here instead of failing inside replace.
    ASSERT_NE(good.find(groupLine5), std::string::npos);
    auto replaced = [&](const std::string& with) {
        std::string s = good;
        s.replace(s.find(groupLine5), groupLine5.size(), with);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;        // UNIFAC.CH7, or empty for no file
        int fragRecords;         // -1: no fragmentdata.CH7
        int frag2Records;        // -1: no fragmentdata2.CH7
        std::size_t extraBytes;  // appended to fragmentdata.CH7
        std::vector<std::string> inMessage;
    } cases[] = {
        {"no text file", "", 95, 95, 0, {"UNIFAC.CH7", "cannot be read"}},
        {"text ends inside the interaction table", good.substr(0, good.size() - 200), 95, 95, 0,
         {"UNIFAC.CH7", "interaction 46,", "ends after"}},
        {"text item where R is read", replaced("5.25x,5.5,6,\"G5\",50,0.005,0.0025\n"), 95, 95, 0,
         {"UNIFAC.CH7", "group 5 R", "line 6", "5.25x"}},
        {"main group above the tables", replaced("5.25,5.5,101,\"G5\",50,0.005,0.0025\n"), 95, 95, 0,
         {"UNIFAC.CH7", "group 5 main group", "101"}},
        {"fraction where the main group is read", replaced("5.25,5.5,6.5,\"G5\",50,0.005,0.0025\n"), 95, 95, 0,
         {"group 5 main group", "6.5"}},
        {"unclosed quote", replaced("5.25,5.5,6,\"G5,50,0.005,0.0025\n"), 95, 95, 0, {"UNIFAC.CH7", "closing quote"}},
        {"no fragment file", good, -1, 95, 0, {"fragmentdata.CH7", "cannot be read"}},
        {"fragment file cut inside a record", good, 95, 95, 100, {"fragmentdata.CH7", "damaged"}},
        {"no second fragment file", good, 95, -1, 0, {"fragmentdata2.CH7", "cannot be read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (!c.text.empty()) dir.write("UNIFAC.CH7", c.text);
        if (c.fragRecords >= 0) {
            Bytes b = fragmentFile(c.fragRecords);
            // A record is longer than 100 bytes, so the added zeros leave a partial record at the
            // end.
            b.resize(b.size() + c.extraBytes, 0);
            dir.write("fragmentdata.CH7", b);
        }
        if (c.frag2Records >= 0) dir.write("fragmentdata2.CH7", fragment2File(c.frag2Records));

        auto t = std::make_unique<UnifacTables>();
        // A mark set before loading shows whether a failed load touched the tables. The case
        // without the second fragment file tests this hardest, since the other two files are good.
        t->grouptable.name[1] = "untouched";
        std::string error;
        EXPECT_FALSE(loadunifac(dir.path(), *t, error));
        for (const auto& part : c.inMessage) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(t->grouptable.name[1], "untouched");
    }
}

TEST(LoadUnifac, FragmentMainGroupAboveTheInteractionTablesIsRefused) {
    TempDir dir;
    writeFolder(dir, 95);
    Bytes b = fragmentFile(95);
    // Overwrites the main group byte of record 40, at offset 432 within the record. The value 200
    // fits the byte but lies above the interaction tables, so the loader has to refuse it before
    // it is used as an index.
    b[(40 - 1) * kFragRecordLength + 432] = 200;
    dir.write("fragmentdata.CH7", b);
    Loaded l = load(dir);
    EXPECT_FALSE(l.ok);
    EXPECT_NE(l.error.find("record 40"), std::string::npos) << l.error;
    EXPECT_NE(l.error.find("main group 200"), std::string::npos) << l.error;
}
