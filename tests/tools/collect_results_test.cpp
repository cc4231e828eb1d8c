// The result captions of collect.cwp: a type record's `results` names the
// records whose captions label what its model lists for the detailed unit
// report, written as three-character fields into its second text; the data
// tool refuses a field that names no caption. The shipped file's standard
// result captions and the collection types' lists.
#include "core/paramdb.h"
#include "support/tempdir.h"
#include "tarven-data/generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarven::datagen {
void generateCollectFile(const Context& ctx);
}

namespace tarven {
namespace {

using testing::TempDir;

std::string buildCollectResults(const TempDir& dir, const std::string& lists) {
    datagen::Context ctx{dir.folder("src"), dir.folder("out"), dir.folder("bin"), dir.folder("work")};
    dir.write("src/collect_a.tsv", "# captions\nrecord\tcaption\tlow\tdefault\thigh\ttext1\ttext2\tsource\n"
                                   "80\tdrop fraction\t\t0\t\t\t\tslot 171\n"
                                   "153\temission, g/s\t\t0\t\t\t\tslot 189\n");
    dir.write("src/collect_b.tsv", "# lists\nrecord\tcaption\tpositions\tresults\tsource\n" + lists);
    try {
        datagen::generateCollectFile(ctx);
    } catch (const datagen::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(CollectResults, WritesTheResultFieldsIntoTheSecondText) {
    TempDir dir;
    ASSERT_EQ(buildCollectResults(dir, "403\tdrain drop hub\t0 80\t80 0 153\tsrc\n404\tcovered hub\t0\t\tsrc\n"), "");
    ParamDatabase db;
    ASSERT_TRUE(db.open(dir.file("out/")));
    EXPECT_EQ(db.record(403).text2.str(), std::string(" 80  0153") + std::string(51, ' '));
    EXPECT_EQ(db.record(403).text1.str().substr(0, 6), "  0 80");
    EXPECT_EQ(db.record(404).text2.str(), std::string(60, ' '));
}

TEST(CollectResults, RefusesAFieldThatNamesNoCaptionWithFileAndLine) {
    const struct {
        const char* what;
        const char* row;
        const char* says;
    } cases[] = {
        {"an undefined record", "403\thub\t0\t80 81\tsrc\n", "result field 2 of record 403 names record 81"},
        {"a list record", "403\thub\t0\t404\tsrc\n404\tcovered hub\t0\t\tsrc\n",
         "result field 1 of record 403 names record 404"},
        {"nineteen fields", "403\thub\t0\t80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80\tsrc\n",
         "the results list has 19 positions; it holds 18"},
    };
    for (const auto& k : cases) {
        TempDir dir;
        const std::string error = buildCollectResults(dir, k.row);
        EXPECT_NE(error.find(dir.file("src/collect_b.tsv") + ":3: "), std::string::npos) << k.what << ": " << error;
        EXPECT_NE(error.find(k.says), std::string::npos) << k.what << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out/collect.cwp"))) << k.what;
    }
}

TEST(ShippedResultCaptions, StandardResultsAndCollectionTypesAreNamed) {
    ParamDatabase db;
    ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR));
    for (long n : {153, 154, 155, 160}) EXPECT_FALSE(db.record(n).caption.trimmed().empty()) << n;
    std::string collection;
    for (int r = 80; r <= 97; ++r) collection += " " + std::to_string(r);
    for (int t : {1, 2, 3, 4, 5, 7, 10, 12, 15}) {
        const paramrec type = db.record(paramrecord::typeBase + t);
        EXPECT_EQ(type.text2.str().substr(0, 54), collection) << t;
        for (int k = 1; k <= 18; ++k)
            EXPECT_FALSE(db.record(listposition(type.text2.str(), k)).caption.trimmed().empty()) << t << " " << k;
    }
    // Every other type's fields name captions too (which types list what the
    // models fill is checked against the models with the detailed report's
    // tests); a type from 16 on names nothing for slot 171, which the report
    // does not show.
    for (int t = 1; t <= 62; ++t) {
        const std::string list = db.record(paramrecord::typeBase + t).text2.str();
        if (t >= 16) {
            EXPECT_EQ(listposition(list, 1), 0) << t;
        }
        for (int k = 1; k <= 18; ++k) {
            const int n = listposition(list, k);
            if (n == 0) continue;
            EXPECT_FALSE(db.record(n).caption.trimmed().empty()) << t << " field " << k << " record " << n;
            EXPECT_FALSE(n >= paramrecord::typeBase - 1 && n <= paramrecord::typeBase + 62) << t << " field " << k;
        }
    }
}

} // namespace
} // namespace tarven
