// The predecessor project file: reading, the version fix-ups, the kind
// mapping and the companion compound file, on fixture files written here.
#include "exchange/mosketfile.h"

#include "../support/tempdir.h"
#include "mosketitems.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tarven::exchange {
namespace {

using tarven::testing::TempDir;

MosketFile readitems(const TempDir& dir, const FileItems& items, const std::string& name = "plant.cwd") {
    dir.write(name, items.text());
    return readmosketfile(dir.file(name));
}

TEST(MosketFileTest, TitleOnlyMakesNoElement) {
    TempDir dir;
    dir.write("t.cwd", "\"Only a title, with a comma\"\r\n");
    MosketFile f = readmosketfile(dir.file("t.cwd"));
    EXPECT_EQ(f.title, "Only a title, with a comma");
    EXPECT_EQ(f.parmsread, 0);
    EXPECT_EQ(f.version(), 0);
    mosketfixups(f);
    mosketmapkinds(f);
    for (int e = 1; e <= mosketElements; ++e) EXPECT_FALSE(f.exists(e)) << e;
    EXPECT_EQ(f.compoundcount(), 0);
}

TEST(MosketFileTest, ItemsLandInTheirBlocks) {
    TempDir dir;
    FileItems items;
    items.title = "\"Plant, north\"";
    items.results = {{1, 1.5f}, {44, 2}, {111, 7}, {160, 9}};
    items.strings = {{1, "Aeration, basin 1"}, {10, "ten"}, {15, "first sewer"}, {45, "last"}};
    items.parms = {{1, 3}, {323, 0.25f}, {850, 8}};
    items.tailtexts = 3;
    MosketFile f = readitems(dir, items);
    EXPECT_EQ(f.title, "Plant, north");
    EXPECT_EQ(f.resultlist[1], 1.5f);
    EXPECT_EQ(f.resultlist[111], 7);
    EXPECT_EQ(f.resultlist[160], 9);
    EXPECT_EQ(f.text(1), "Aeration, basin 1");
    EXPECT_EQ(f.text(10), "ten");
    EXPECT_EQ(f.text(11), "");
    EXPECT_EQ(f.text(15), "first sewer");
    EXPECT_EQ(f.text(45), "last");
    EXPECT_EQ(f.parmlist[1], 3);
    EXPECT_EQ(f.parmlist[323], 0.25f);
    EXPECT_EQ(f.parmlist[850], 8);
    EXPECT_EQ(f.compoundcount(), 2);
}

TEST(MosketFileTest, VersionComesFromItem841) {
    TempDir dir;
    FileItems items;
    items.element(16, {{0, 21}, {1, 1}});
    items.element(3, {{0, 4}, {1, 1}, {11, 1}});
    items.parms[301] = 5;
    items.parms[321] = 77;

    items.parmcount = 841;
    items.parms[841] = 2;
    MosketFile f2 = readitems(dir, items);
    EXPECT_EQ(f2.version(), 2);
    mosketfixups(f2);
    EXPECT_EQ(f2.value(16, 0), 21) << "version 2 keeps the collection kinds";
    EXPECT_EQ(f2.value(3, 11), 0) << "below version 3 the kind-4 fix-up applies";
    EXPECT_EQ(f2.value(3, 17), 1);
    EXPECT_EQ(f2.parmlist[321], 5);

    items.parmcount = 840;
    MosketFile f0 = readitems(dir, items);
    EXPECT_EQ(f0.version(), 0);
    mosketfixups(f0);
    EXPECT_EQ(f0.value(16, 0), 25);
    EXPECT_EQ(f0.value(3, 11), 0);
    EXPECT_EQ(f0.value(3, 17), 1);
    EXPECT_EQ(f0.parmlist[321], 5);

    items.parmcount = 850;
    items.parms[841] = 3;
    MosketFile f3 = readitems(dir, items);
    mosketfixups(f3);
    EXPECT_EQ(f3.value(3, 11), 1) << "version 3 has neither fix-up";
    EXPECT_EQ(f3.parmlist[321], 77);
}

TEST(MosketFileTest, CompoundCountIsCappedAndTruncated) {
    TempDir dir;
    FileItems items;
    items.results[44] = 150;
    EXPECT_EQ(readitems(dir, items).resultlist[44], 99);
    EXPECT_EQ(readitems(dir, items).compoundcount(), 99);
    items.results[44] = 2.6f;
    EXPECT_EQ(readitems(dir, items).compoundcount(), 2);
}

TEST(MosketFileTest, CollectionKindsByVersion) {
    TempDir dir;
    FileItems items;
    items.element(16, {{0, 21}, {1, 1}});
    items.element(5, {{0, 21}, {1, 1}}); // a plant element keeps its kind in any version
    items.parms[841] = 1;
    MosketFile f1 = readitems(dir, items);
    mosketfixups(f1);
    EXPECT_EQ(f1.value(16, 0), 25);
    mosketmapkinds(f1);
    EXPECT_EQ(f1.value(16, 0), 5);
    EXPECT_EQ(f1.value(5, 0), 41);
    EXPECT_EQ(f1.kind16, 21) << "as the file holds it";
    EXPECT_EQ(f1.inflowrank(), 1);

    items.parms[841] = 2;
    MosketFile f2 = readitems(dir, items);
    mosketfixups(f2);
    mosketmapkinds(f2);
    EXPECT_EQ(f2.value(16, 0), 41);

    items.element(16, {{0, 6}, {1, 1}});
    MosketFile f6 = readitems(dir, items);
    EXPECT_EQ(f6.inflowrank(), 2);
    mosketfixups(f6);
    mosketmapkinds(f6);
    EXPECT_EQ(f6.value(16, 0), 26);
    EXPECT_EQ(f6.inflowrank(), 2) << "also after the mapping";
}

TEST(MosketFileTest, KindMappingTable) {
    struct Case { float kind, value13, type; };
    const Case cases[] = {
        {23, 0, 3},   {3, 0, 1.1f}, {17, 0, 13}, {24, 0, 7},  {25, 0, 5},   {26, 0, 15},
        {27, 1, 1},   {27, 1.5f, 10}, {27, 0, 10}, {28, 1, 10}, {0, 0, 0},   {-2, 0, 0},
        {0.5f, 0, 0}, {1, 0, 21},   {22, 0, 42}, {4.5f, 0, 24.5f}, {6, 0, 26}, {23.5f, 0, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(mosketkind(c.kind, c.value13), c.type) << c.kind << " " << c.value13;
    EXPECT_NE(mosketkind(3, 0), 1.0f) << "the U drain marker is not a whole number";
}

TEST(MosketFileTest, KindFourFixupTouchesOnlyKindFour) {
    TempDir dir;
    FileItems items;
    items.element(2, {{0, 12}, {1, 1}, {11, 1}, {17, 6}});
    items.element(4, {{0, 4.4f}, {1, 1}, {11, 1}, {17, 6}});
    MosketFile f = readitems(dir, items);
    mosketfixups(f);
    EXPECT_EQ(f.value(2, 11), 1);
    EXPECT_EQ(f.value(2, 17), 6);
    EXPECT_EQ(f.value(4, 11), 0) << "a kind that rounds to 4";
    EXPECT_EQ(f.value(4, 17), 1);
}

TEST(MosketFileTest, ShortFileAfterLongOneKeepsNothing) {
    TempDir dir;
    FileItems full;
    full.results = {{1, 4}, {160, 5}};
    full.strings = {{3, "kept?"}, {30, "late"}};
    full.parms = {{845, 6}, {850, 7}};
    MosketFile f = readitems(dir, full);
    ASSERT_EQ(f.parmlist[850], 7);
    dir.write("short.cwd", "\"short\",1,2\r\n");
    f = readmosketfile(dir.file("short.cwd"));
    EXPECT_EQ(f.resultlist[1], 1);
    EXPECT_EQ(f.resultlist[2], 2);
    EXPECT_EQ(f.resultlist[160], 0);
    EXPECT_EQ(f.text(3), "");
    EXPECT_EQ(f.text(30), "");
    EXPECT_EQ(f.parmlist[845], 0);
    EXPECT_EQ(f.parmlist[850], 0);
}

TEST(MosketFileTest, ListFormDetails) {
    // Blanks around items, commas and line ends as separators, quoted commas,
    // an empty number read as 0, an exponent.
    MosketFile f = parsemosketfile("  \"a, b\"  ,  1.5E+1 ,,-2\n\n  .25\r\n", "x.cwd");
    EXPECT_EQ(f.title, "a, b");
    EXPECT_EQ(f.resultlist[1], 15);
    EXPECT_EQ(f.resultlist[2], 0);
    EXPECT_EQ(f.resultlist[3], -2);
    EXPECT_EQ(f.resultlist[4], 0) << "an empty line is an empty item";
    EXPECT_EQ(f.resultlist[5], 0.25f);
    EXPECT_EQ(f.resultsread, 5);
}

TEST(MosketFileTest, DamagedFilesNameTheItem) {
    TempDir dir;
    struct Case { std::string name; std::string text; std::string expected; };
    FileItems cut;
    cut.parmcount = 45; // inside element 2 (slots 40 to 59)
    FileItems negative;
    negative.results[44] = -1;
    FileItems huge;
    huge.results[44] = 100000;
    const Case cases[] = {
        {"word", "\"t\",1,2,abc,4\r\n", "item 3: \"abc\" is not a number"},
        {"quote", "\"t\",1,2\r\n\"unclosed, text\r\n", "item 3: a quoted text has no closing quote"},
        {"titlequote", "\"title\r\n", "item 0: a quoted text has no closing quote"},
        {"negative", negative.text(), "item 44: the compound count -1 is not a count"},
        {"huge", huge.text(), "item 44: the compound count 100000 is not a count"},
        {"cut", cut.text(), "ends inside element 2 (after its value 5, item 215)"},
        {"nan", "\"t\",nan\r\n", "item 1: \"nan\" is not a number"},
    };
    for (const Case& c : cases) {
        dir.write(c.name + ".cwd", c.text);
        try {
            readmosketfile(dir.file(c.name + ".cwd"));
            ADD_FAILURE() << c.name << " read without an error";
        } catch (const MosketError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name + ".cwd"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(readmosketfile(dir.file("missing.cwd")), MosketError);
    // A file that ends after an element's last value is only short.
    FileItems whole;
    whole.parmcount = 59;
    dir.write("whole.cwd", whole.text());
    EXPECT_NO_THROW(readmosketfile(dir.file("whole.cwd")));
}

TEST(MosketFileTest, CompanionRecordsAndTheirMark) {
    TempDir dir;
    EXPECT_EQ(mosketcompanionpath(dir.file("plant.cwd")), dir.file("plant.ccc"));
    EXPECT_EQ(mosketcompanionpath("a.CWD"), "a.ccc");

    auto record = [](std::int16_t number, char mark, float factor) {
        compoundrec r;
        r.number = number;
        r.name = "compound " + std::to_string(number);
        r.tail = std::string("ab  k") + ' ' + mark;
        r.tempfactor = factor;
        return r;
    };
    Bytes bytes;
    for (const compoundrec& r : {record(5, 'x', 12.5f), record(6, 'X', 3), record(0, 'x', 1), record(2000, ' ', 1)}) {
        Bytes one = packCompound(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    dir.write("plant.ccc", bytes);
    auto records = readmosketcompanion(dir.file("plant.ccc"), 6);
    ASSERT_EQ(records.size(), 7u);
    ASSERT_TRUE(records[1] && records[2] && records[3] && records[4]);
    EXPECT_FALSE(records[5]) << "the file holds four records";
    EXPECT_FALSE(records[6]);
    EXPECT_EQ(records[1]->number, 5);
    EXPECT_TRUE(mosketrecordcounts(*records[1]));
    EXPECT_FALSE(mosketrecordcounts(*records[3]));
    EXPECT_FALSE(mosketrecordcounts(*records[4]));
    ASSERT_TRUE(mosketconcentration(*records[1]));
    EXPECT_EQ(*mosketconcentration(*records[1]), 12.5f);
    EXPECT_FALSE(mosketconcentration(*records[2])) << "an upper-case X is no mark";
    EXPECT_FALSE(mosketconcentration(*records[4]));

    auto none = readmosketcompanion(dir.file("absent.ccc"), 3);
    EXPECT_EQ(none.size(), 4u);
    for (const auto& r : none) EXPECT_FALSE(r);
}

} // namespace
} // namespace tarven::exchange
