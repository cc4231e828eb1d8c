// The data tool's range check of collect.cwp (a parameter record's default must
// lie within the low and high ends its source row gives), and its livestock
// data records (six numbers written into the second text as right-aligned
// 10-character fields).
#include "core/numtext.h"
#include "core/paramdb.h"
#include "support/tempdir.h"
#include "tarven-data/generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarven::datagen {
// Declared by hand here, so the parameter list must match the generator's definition, or the test
// program fails to link.
void generateCollectFile(const Context& ctx);
}

namespace tarven {
namespace {

using testing::TempDir;

// Cells are separated by tabs, so an end that is not given still needs its empty cell: "\t\t"
// keeps the later columns in place.
constexpr const char* kParameterHeader = "record\tcaption\tlow\tdefault\thigh\ttext1\ttext2\tsource\n";
// The columns c1 to c6 take the place of text2 here, since the generator composes that text from
// them.
constexpr const char* kDataHeader =
    "record\tcaption\tlow\tdefault\thigh\tc1\tc2\tc3\tc4\tc5\tc6\ttext1\tsource\n";

// Builds collect.cwp from one source (parameter records unless another
// header is given) whose rows follow a comment line; the error text, or ""
// on success.
std::string build(const TempDir& dir, const std::string& rows, const char* header = kParameterHeader) {
    // The folders are passed by position, source first and output second; the tests look for
    // collect.cwp in the second.
    datagen::Context ctx{dir.folder("src"), dir.folder("out"), dir.folder("bin"), dir.folder("work")};
    dir.write("src/collect_a.tsv", "# fixture\n" + std::string(header) + rows);
    try {
        datagen::generateCollectFile(ctx);
    } catch (const datagen::DataError& e) {
        // Only a DataError becomes text; any other exception leaves this helper and fails the
        // test.
        return e.what();
    }
    return "";
}

// An end counts on its own when the other cell is empty, and a written 0 beside a nonzero end is a
// real limit: -0.004 is refused for the range 0 to 0.01. The reversed range is reported at its low
// end, as 50 < 100.
TEST(CollectRanges, RefusesADefaultOutsideItsEndsWithFileAndLine) {
    struct Case {
        const char* what;
        std::string row;
        const char* says;
    } cases[] = {
        {"below the low end", "13\troughness\t0.0053\t0.005\t0.0119\t\t\tsrc\n",
         "record 13: the default 0.005 lies below the low end 0.0053"},
        {"above the high end", "13\troughness\t0.0053\t0.013\t0.0119\t\t\tsrc\n",
         "record 13: the default 0.013 lies above the high end 0.0119"},
        {"below a low end without a high end", "15\tpipe radius, cm\t7.62\t5.08\t\t\t\tsrc\n", "below the low end 7.62"},
        {"above a high end without a low end", "3\tvent radius, cm\t\t5.2\t5.1\t\t\tsrc\n", "above the high end 5.1"},
        {"a reversed range", "5\thumidity\t100\t50\t0\t\t\tsrc\n", "below the low end 100"},
        {"a negative default under a 0 low end", "12\tslope\t0\t-0.004\t0.01\t\t\tsrc\n", "below the low end 0"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that no output of an earlier one can affect the check
        // that collect.cwp is absent.
        TempDir dir;
        // The row stands on line 4, after a comment line, the header and one good row.
        const std::string error = build(dir, "1\tfirst\t0\t0\t0\t\t\tsrc\n" + c.row);
        EXPECT_NE(error.find(dir.file("src/collect_a.tsv") + ":4: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out/collect.cwp"))) << c.what;
    }
}

// The ends belong to the range, so a default equal to one passes (5.1 with high 5.1). Two ends of
// 0 mean no range, which lets 25 through, and record 549 keeps 0.0835 under a "low" of 160.6.
TEST(CollectRanges, AcceptsDefaultsWithinTheirEndsAndKeepsMissingEndsAtZero) {
    TempDir dir;
    const std::string error = build(dir,
                                    "6\tair temperature, C\t0\t25\t0\t\t\tboth ends 0: no range\n"
                                    "3\tvent radius, cm\t\t5.1\t5.1\t\t\tonly a high end, met exactly\n"
                                    "15\tpipe radius, cm\t7.62\t10.16\t\t\t\tonly a low end\n"
                                    "50\tpipe radius, cm\t\t10.16\t\t\t\tno ends\n"
                                    "12\tslope\t0.0003\t0.0003\t0.01\t\t\tthe low end itself\n"
                                    "398\tlast parameter\t-5\t-5\t-1\t\t\tnegative ends\n"
                                    // Records above the lists hold data, not ranges.
                                    "549\twaste: dairy\t160.6\t0.0835\t0.6\t\t\tdata record\n");
    ASSERT_EQ(error, "");
    ParamDatabase db;
    ASSERT_TRUE(db.open(dir.file("out/")));
    // An empty cell is stored as 0, so a reader of the file cannot tell a missing end from a
    // written 0. The expected values carry the f suffix because 7.62 as a double differs from its
    // single-precision value.
    EXPECT_EQ(db.record(3).low, 0.0f);
    EXPECT_EQ(db.record(3).defaultvalue, 5.1f);
    EXPECT_EQ(db.record(3).high, 5.1f);
    EXPECT_EQ(db.record(15).low, 7.62f);
    EXPECT_EQ(db.record(15).high, 0.0f);
    EXPECT_EQ(db.record(50).low, 0.0f);
    EXPECT_EQ(db.record(50).high, 0.0f);
    EXPECT_EQ(db.record(549).low, 160.6f);
    EXPECT_EQ(db.record(549).defaultvalue, 0.0835f);
}

TEST(CollectDataRecords, TheSixNumbersFillTheSecondText) {
    TempDir dir;
    // The empty c2 cell is to become 0. Record 605 is the last one accepted here; the next test
    // has 606 refused.
    ASSERT_EQ(build(dir, "556\twaste: dairy\t160.6\t0.6\t0\t0.0835\t\t-3\t1e3\t12345.6789\t0\tdairy\tsrc\n"
                         "605\tconv: last\t13\t0\t0\t0\t0\t0\t0\t0\t0\tlast\tsrc\n",
                    kDataHeader),
              "");
    ParamDatabase db;
    ASSERT_TRUE(db.open(dir.file("out/")));
    const paramrec r = db.record(556);
    EXPECT_EQ(r.caption.trimmed(), "waste: dairy");
    EXPECT_EQ(r.low, 160.6f);
    EXPECT_EQ(r.text1.trimmed(), "dairy");
    // Numbers keep their spelling, so 1e3 is not rewritten as 1000. 12345.6789 fills all ten
    // characters and touches its neighbour, so the fields can be split only by position, not at
    // blanks.
    EXPECT_EQ(r.text2.str(), "    0.0835         0        -3       1e312345.6789         0");
    const double want[6] = {0.0835, 0, -3, 1000, 12345.6789, 0};
    // Field i starts at character 10 * i; for i = 3 the slice is "       1e3", which reads as
    // 1000.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(leadingnumber(std::string_view(r.text2.str()).substr(10 * i, 10)), want[i]) << i;
}

// 0.00000012345 has 13 characters and is refused for a 10-character field rather than rounded or
// cut. A row whose source cell is empty is refused too, even when its numbers are good.
TEST(CollectDataRecords, RefusesRecordsOutsideTheBlockAndNumbersTooWide) {
    struct Case {
        std::string row;
        const char* says;
    } cases[] = {
        {"520\twaste: x\t0\t0\t0\t0\t0\t0\t0\t0\t0\tt\tsrc\n", "520"},
        {"606\twaste: x\t0\t0\t0\t0\t0\t0\t0\t0\t0\tt\tsrc\n", "606"},
        {"530\twaste: x\t0\t0\t0\t0.00000012345\t0\t0\t0\t0\t0\tt\tsrc\n", "c1 \"0.00000012345\" does not fit"},
        {"530\twaste: x\t0\t0\t0\t0\t0\t0\t0\t0\tabc\tt\tsrc\n", "c6"},
        {"530\twaste: x\t0\t0\t0\t0\t0\t0\t0\t0\t0\tt\t\n", "does not say where its values come from"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string error = build(dir, c.row, kDataHeader);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.row << ": " << error;
        // A refused row must leave no collect.cwp at all, not one that lacks the record.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out/collect.cwp"))) << c.row;
    }
}

} // namespace
} // namespace tarven
