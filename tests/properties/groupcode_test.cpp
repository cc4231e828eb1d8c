#include "properties/groupcode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarven;

namespace {

std::string chr(int code) { return std::string(1, static_cast<char>(static_cast<unsigned char>(code))); }

// The expected slots 1 to 11 as (count, group) pairs; missing ones are 0.
GroupRow rowOf(std::vector<std::pair<int, int>> countGroup) {
    GroupRow r;
    for (std::size_t i = 0; i < countGroup.size(); ++i) {
        r.counts[i + 1] = static_cast<std::int16_t>(countGroup[i].first);
        r.groups[i + 1] = static_cast<std::int16_t>(countGroup[i].second);
    }
    return r;
}

// The eight-group code: slots 1-6 once group k, slot 7 once group 7, groups
// 8 to 11, with the packed count characters given.
std::string eightGroups(int pos20, int pos21) {
    return "8" + std::string("111213141516") + "7" + "89:;" + "1" + chr(pos20) + chr(pos21);
}

std::string padded(std::string code) {
    code.resize(21, ' ');
    return code;
}

} // namespace

TEST(GroupCode, WaterFromItsRecord) {
    compoundrec water;
    water.code1 = "11A0000000000 ";
    const std::string work = codefromrecord(water);
    EXPECT_EQ(work, "11A0000000000" + std::string(8, ' '));

    GroupRow row;
    row.groups[0] = 99;  // slots outside 1..11 are not the decoder's
    row.counts[12] = 5;
    row.groups[4] = 77;
    CodeDecode d = codetogroups(work, row);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.groupCount, 1);
    GroupRow expect = rowOf({{1, 17}});
    expect.groups[0] = 99;
    expect.counts[12] = 5;
    EXPECT_EQ(row, expect);
}

TEST(GroupCode, DecodersAgreeOnWellFormedCodes) {
    struct Case { const char* what; std::string code; GroupRow row; int n; };
    const std::vector<Case> cases = {
        {"water", padded("11A0000000000"), rowOf({{1, 17}}), 1},
        {"octanol", padded("311721?000000"), rowOf({{1, 1}, {7, 2}, {1, 15}}), 3},
        {"glycol mixture", padded("4121?3A1J0000"), rowOf({{1, 2}, {1, 15}, {3, 17}, {1, 26}}), 4},
        {"organic carbon", padded("642232?1G1[1n0"), rowOf({{4, 2}, {2, 3}, {2, 15}, {1, 23}, {1, 43}, {1, 62}}), 6},
        // Packed counts of groups 8 to 11 are cut, never rounded.
        {"packed 38", eightGroups(38, 0),
         rowOf({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 8}, {8, 9}, {0, 10}, {0, 11}}), 8},
        {"packed 39", eightGroups(39, 29),
         rowOf({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 8}, {9, 9}, {1, 10}, {14, 11}}), 8},
        {"ten groups, packed 54", ":" + eightGroups(54, 15).substr(1),
         rowOf({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {3, 8}, {9, 9}, {1, 10}, {0, 11}}), 10},
        // Seven declared: what stands at 15-18 and 20-21 is not read.
        {"seven declared", "7" + eightGroups(38, 77).substr(1),
         rowOf({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}), 7},
        {"blank code", std::string(21, ' '), GroupRow{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupRow a, b, p;
        CodeDecode da = codetogroups(c.code, a);
        std::string c2 = c.code, c1 = c.code;
        CodeDecode db = parsecode2(c2, b);
        CodeDecode dp = parsecode(c1, p);
        EXPECT_EQ(a, c.row);
        EXPECT_EQ(b, c.row);
        EXPECT_EQ(p, c.row);
        EXPECT_TRUE(da.valid && db.valid && dp.valid);
        EXPECT_EQ(da.groupCount, c.n);
        EXPECT_EQ(dp.groupCount, c.n);
    }
}

TEST(GroupCode, GroupsOutsideTheTablesInvalidateTheCode) {
    struct Case { const char* what; std::string code; int maxGroup; };
    const std::vector<Case> cases = {
        {"group 207", padded("11" + chr(255)), kFragmentGroupMax},
        {"group 116", padded("11" + chr(48 + 116)), kFragmentGroupMax},
        {"group 121 in the group table", padded("11" + chr(48 + 121)), kGroupTableMax},
        {"group 8 above the tables", eightGroups(15, 0).replace(14, 1, chr(48 + 150)), kFragmentGroupMax},
        {"group 11 above the tables", ";" + eightGroups(15, 0).substr(1).replace(16, 1, chr(250)), kFragmentGroupMax},
        // A blank where group 7 stands reads as group -16.
        {"blank seventh group", "7111213141516" + std::string(" 0000") + chr(49) + chr(0) + chr(0), kFragmentGroupMax},
        {"twelve groups declared", padded("<11A"), kFragmentGroupMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupRow full = rowOf({{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}});
        GroupRow a = full, b = full, p = full;
        std::string c1 = c.code, c2 = c.code;
        for (CodeDecode d : {codetogroups(c.code, a, c.maxGroup), parsecode2(c2, b, c.maxGroup),
                             parsecode(c1, p, c.maxGroup)}) {
            EXPECT_FALSE(d.valid);
            EXPECT_EQ(d.groupCount, 0);
        }
        EXPECT_EQ(a, GroupRow{}) << "an invalid code decodes like a missing one";
        EXPECT_EQ(b, GroupRow{});
        EXPECT_EQ(p, GroupRow{});
    }
    // Positions past the end of a short code read as code 0, so group 7 of
    // "81" is -48. The estimates' decoder keeps a slot-7 group only with a
    // count above 0, so it never stores it and the code stays usable there.
    std::string shortCode = "81";
    GroupRow a, p, b;
    EXPECT_FALSE(codetogroups(shortCode, a).valid);
    EXPECT_FALSE(parsecode(shortCode, p).valid);
    shortCode = "81";
    EXPECT_TRUE(parsecode2(shortCode, b).valid);
    EXPECT_EQ(b, rowOf({{1, 0}}));

    // The same group is fine where the table reaches it.
    GroupRow r;
    EXPECT_TRUE(codetogroups(padded("11" + chr(48 + 118)), r, kGroupTableMax).valid);
    EXPECT_EQ(r.groups[1], 118);
}

TEST(GroupCode, OutOfTableGroupBeyondTheDeclaredCountIsDropped) {
    // One group declared; slot 2 carries a stray character that no table
    // holds. It is not in use, so the code stays valid without it.
    const std::string code = padded("11A1" + chr(255) + "00000000");
    GroupRow a;
    CodeDecode d = codetogroups(code, a);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(a, rowOf({{1, 17}}));
}

TEST(GroupCode, DecoderDifferencesOnDamagedPairs) {
    // Two groups, the second with a blank count: only parsecode stores the
    // raw -16; the others leave the count at 0.
    const std::string code = padded("21A A00000000");
    GroupRow a, b, p;
    std::string c1 = code, c2 = code;
    codetogroups(code, a);
    parsecode2(c2, b);
    CodeDecode dp = parsecode(c1, p);
    EXPECT_EQ(a, rowOf({{1, 17}, {0, 17}}));
    EXPECT_EQ(b, rowOf({{1, 17}, {0, 17}}));
    EXPECT_EQ(p, rowOf({{1, 17}, {-16, 17}}));
    EXPECT_EQ(dp.groupCount, 2);
}

TEST(GroupCode, ParsersNormaliseTheCallersCode) {
    std::string blank(21, ' ');
    GroupRow r;
    r.groups[7] = 5;
    parsecode2(blank, r);
    EXPECT_EQ(blank, "00000000000000");
    EXPECT_EQ(r, GroupRow{});

    std::string code = "11A0000000000";
    GroupRow p;
    p.groups[7] = 5; // a short code does not reach slot 7: it keeps what the row held
    p.counts[7] = 2;
    CodeDecode d = parsecode(code, p);
    EXPECT_EQ(code, "11A0000000000" + std::string(10, '0')) << "filler zeros appended for the caller";
    EXPECT_EQ(d.groupCount, 1);
    EXPECT_EQ(p.groups[7], 5);
    EXPECT_EQ(p.counts[7], 2);

    std::string empty = "   ";
    GroupRow q;
    EXPECT_EQ(parsecode(empty, q).groupCount, 0);
    EXPECT_EQ(empty, std::string(24, '0'));

    // A code shorter than its declared groups reads the missing positions as
    // code 0, without reading past the text.
    GroupRow s;
    CodeDecode ds = codetogroups("21", s);
    EXPECT_TRUE(ds.valid);
    EXPECT_EQ(ds.groupCount, 2);
    EXPECT_EQ(s, rowOf({{1, 0}}));
}

TEST(GroupCode, EmptyWorkcodeClearsTheRow) {
    GroupRow r = rowOf({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    r.groups[12] = 3;
    CodeDecode d = codetogroups("", r);
    EXPECT_TRUE(d.valid);
    GroupRow expect;
    expect.groups[12] = 3;
    EXPECT_EQ(r, expect);
}

TEST(GroupCode, RecordRoundTripKeepsTheOtherTailCharacters) {
    compoundrec rec;
    rec.name = fixedText("something", 40);
    rec.code1 = "81112131415167";
    rec.code2 = "89:;";
    rec.tail = chr(49) + chr(38) + chr(0) + "xyb!";
    const compoundrec before = rec;
    std::string work = codefromrecord(rec);
    EXPECT_EQ(work, "81112131415167" "89:;" + chr(49) + chr(38) + chr(0));
    codetorecord(work, rec);
    EXPECT_EQ(rec, before);

    // A new code replaces the three code characters only.
    codetorecord("31A2B3C0000000" + std::string("0000") + "123", rec);
    EXPECT_EQ(rec.code1, "31A2B3C0000000");
    EXPECT_EQ(rec.code2, "0000");
    EXPECT_EQ(rec.tail, "123xyb!");
    EXPECT_EQ(kindLetter(rec), 'b');

    // A short working code leaves the tail as it was and pads the fields.
    codetorecord("11A", rec);
    EXPECT_EQ(rec.code1, "11A           ");
    EXPECT_EQ(rec.code2, "    ");
    EXPECT_EQ(rec.tail, "123xyb!");
    codetorecord(std::string(20, '0'), rec);
    EXPECT_EQ(rec.tail, "003xyb!");
}

TEST(GroupCode, EncoderWritesTheEditorsSlots) {
    const std::string zero3 = chr(0) + chr(0) + chr(0);
    std::array<int, kCodeSlots> groups{};
    for (int k = 0; k < kCodeSlots; ++k) groups[k] = 20 + k;
    struct Case { const char* what; std::array<double, kCodeSlots> counts; std::string code; };
    const std::vector<Case> cases = {
        {"nothing", {}, std::string(18, '0') + zero3},
        {"boxes 0 and 2", {1, 0, 2}, "31D0E2F000000" + std::string(5, '0') + zero3},
        {"seven slots", {1, 1, 1, 1, 1, 1, 3},
         "71D1E1F1G1H1IJ0000" + chr(51) + chr(0) + chr(0)},
        {"eight slots", {1, 1, 1, 1, 1, 1, 1, 1},
         "81D1E1F1G1H1IJK000" + chr(49) + chr(15) + chr(0)},
        {"counts 2 and 9", {1, 1, 1, 1, 1, 1, 1, 2, 9},
         "91D1E1F1G1H1IJKL00" + chr(49) + chr(39) + chr(0)},
        {"half to even", {2.5, 3.5, -1}, "22D4E000000000" + std::string(4, '0') + zero3},
        {"negative count below n", {1, -1, 1}, "31D/E1F000000" + std::string(5, '0') + zero3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltCode b = buildcode(groups, c.counts);
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(b.code, c.code);
    }
}

TEST(GroupCode, EncodedCodesDecodeToTheirSlots) {
    const std::array<int, kCodeSlots> groups = {1, 2, 3, 15, 17, 26, 43, 62, 98, 100, 115};
    const std::array<double, kCodeSlots> counts = {4, 7, 1, 2, 3, 1, 207, 17, 0, 3, 14};
    BuiltCode b = buildcode(groups, counts);
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.code.size(), 21u);
    GroupRow r;
    CodeDecode d = codetogroups(b.code, r);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.groupCount, 11);
    for (int s = 1; s <= kCodeSlots; ++s) {
        EXPECT_EQ(r.groups[s], groups[s - 1]) << s;
        EXPECT_EQ(r.counts[s], counts[s - 1]) << s;
    }
    // Through a record and back again.
    compoundrec rec;
    codetorecord(b.code, rec);
    EXPECT_EQ(codefromrecord(rec), b.code);
}

TEST(GroupCode, EncoderRefusesWhatTheFormatCannotHold) {
    std::array<int, kCodeSlots> groups{};
    for (int k = 0; k < kCodeSlots; ++k) groups[k] = 1 + k;
    struct Case { const char* what; int slot; int group; std::array<double, kCodeSlots> counts; };
    const std::vector<Case> cases = {
        {"group 208", 2, 208, {1, 1}},
        {"negative group", 1, -1, {1}},
        {"count 208", 3, 0, {1, 1, 208}},
        {"count below -48", 1, 0, {-49, 1}},
        {"slot 9 count 15", 9, 0, {1, 1, 1, 1, 1, 1, 1, 1, 15}},
        {"slot 8 count 18", 8, 0, {1, 1, 1, 1, 1, 1, 1, 18}},
        {"slot 8 half count", 8, 0, {1, 1, 1, 1, 1, 1, 1, 2.5}},
        {"slot 11 negative", 11, 0, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = groups;
        if (c.group != 0) g[c.slot - 1] = c.group;
        BuiltCode b = buildcode(g, c.counts);
        EXPECT_FALSE(b.ok);
        EXPECT_EQ(b.badSlot, c.slot);
        EXPECT_TRUE(b.code.empty());
    }
}
