#include "core/paramdb.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarven {
namespace {

using testing::Scratch;

TEST(ParamRec, PacksItsFieldsAtTheirOffsets) {
    paramrec r;
    r.caption = "pipe radius, cm";
    r.low = 1.5f;
    r.defaultvalue = 7.25f;
    r.high = -2;
    r.text1 = "  7 12";
    r.text2 = "&H123";
    std::uint8_t buf[172];
    pack(r, buf);
    EXPECT_EQ(getText(buf, 0, 40), fixedText("pipe radius, cm", 40));
    EXPECT_EQ(getSingle(buf, 40), 1.5f);
    EXPECT_EQ(getSingle(buf, 44), 7.25f);
    EXPECT_EQ(getSingle(buf, 48), -2.0f);
    EXPECT_EQ(getText(buf, 52, 60), fixedText("  7 12", 60));
    EXPECT_EQ(getText(buf, 112, 60), fixedText("&H123", 60));
    paramrec back;
    unpack(buf, back);
    EXPECT_EQ(back, r);

    std::uint8_t shortBuf[171]{};
    EXPECT_THROW(unpack(shortBuf, back), std::out_of_range);
    EXPECT_EQ(back, r); // nothing half-read
}

TEST(ParamRec, ReadsListPositions) {
    const std::string list = "  7007   abc1.52.5 -3" + std::string(39, ' ') ; // 60 characters
    struct Case { int pos; int expected; } cases[] = {
        {1, 7},   // "  7"
        {2, 7},   // "007": leading zeros
        {3, 0},   // blanks
        {4, 0},   // "abc": no number
        {5, 2},   // "1.5" rounds to 2
        {6, 2},   // "2.5" rounds half to even
        {7, -3},  // names no record
        {20, 0},
        {21, 0},  // past the 60 characters
        {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(listposition(list, c.pos), c.expected) << "position " << c.pos;
    EXPECT_EQ(listposition("  1  2", 3), 0);
    EXPECT_EQ(listposition(std::string(57, ' ') + "123", 20), 123);
    // A field whose number lies beyond every record number (an exponent form)
    // names the last record number a list can hold, which the file lacks.
    EXPECT_EQ(listposition("9E9", 1), 32767);
    EXPECT_EQ(listposition("  19D9", 2), 32767);
}

TEST(ParamRec, DefaultsPassThroughTheirSevenDigitText) {
    EXPECT_EQ(viadecimaltext(0.1f), 0.1);
    EXPECT_EQ(viadecimaltext(1.0f / 3.0f), 0.3333333);
    EXPECT_EQ(viadecimaltext(123456789.0f), 123456800.0);
    EXPECT_EQ(viadecimaltext(-2.5f), -2.5);
}

TEST(ParamDatabase, CreatesAMissingFileAndReadsPastItsEndAsBlank) {
    Scratch s;
    ParamDatabase db;
    ASSERT_TRUE(db.open(s.path()));
    EXPECT_TRUE(std::filesystem::exists(s.file("collect.cwp")));
    EXPECT_EQ(db.count(), 0);

    ASSERT_TRUE(db.write(3, testing::param("wind speed, cm/s", 450)));
    EXPECT_EQ(db.count(), 3);
    EXPECT_EQ(db.readparam(3).defaultvalue, 450.0f);
    // Every read replaces the whole buffer, even a read of a record the file lacks.
    const paramrec& blank = db.readparam(9);
    EXPECT_EQ(blank, paramrec{});
    EXPECT_EQ(db.readparam(0), paramrec{});
    EXPECT_FALSE(db.write(701, paramrec{}));

    // Opening again reads what was written.
    ParamDatabase again;
    ASSERT_TRUE(again.open(s.path()));
    EXPECT_EQ(again.record(3).caption.trimmed(), "wind speed, cm/s");
}

TEST(ParamDatabase, FailsOnAFolderThatDoesNotExist) {
    Scratch s;
    ParamDatabase db;
    std::string why;
    EXPECT_FALSE(db.open(s.file("missing/"), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(db.readparam(1), paramrec{});
}

// The list skips type 50 and ends at 56; the types after it are named by
// their own records.
TEST(ParamDatabase, UnitTypeListSkipsType50) {
    Scratch s;
    ParamDatabase db;
    ASSERT_TRUE(db.open(s.path()));
    for (int t = 1; t <= 62; ++t) ASSERT_TRUE(db.write(400 + t, testing::param("type " + std::to_string(t), 0)));
    const auto names = readunittypelist(db);
    ASSERT_EQ(names.size(), 55u);
    EXPECT_EQ(names[0], fixedText("type 1", 40)); // trailing blanks kept
    EXPECT_EQ(names[48], fixedText("type 49", 40));
    EXPECT_EQ(names[49], fixedText("type 51", 40));
    EXPECT_EQ(names[54], fixedText("type 56", 40));

    struct Case { int type; std::string name; } cases[] = {
        {1, "type 1"},   {49, "type 49"}, {50, ""}, {51, "type 51"}, {56, "type 56"},
        {57, "type 57"}, {62, "type 62"}, {63, ""}, {0, ""},         {-1, ""},
    };
    for (const auto& c : cases) {
        const std::string got = unittypename(names, db, c.type);
        EXPECT_EQ(got.substr(0, got.find_last_not_of(' ') + 1), c.name) << "type " << c.type;
    }
    // A list shorter than 55 names no type beyond its end.
    std::vector<std::string> shortList(names.begin(), names.begin() + 3);
    EXPECT_EQ(unittypename(shortList, db, 10), "");
}

} // namespace
} // namespace tarven
