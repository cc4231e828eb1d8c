// The data tool's dispersion table: the coefficient rows become Iscdata.set
// with the records from the farthest to the nearest, a bad row stops the
// build with the file and line, and a source without rows writes no table.
#include "estimation/dispersiontable.h"
#include "support/tempdir.h"
#include "tarven-data/generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarven::datagen {
void generateDispersionFile(const Context& ctx);
}

namespace tarven {
namespace {

using testing::TempDir;

const std::string kHeader = "# fixture\nkind\tclass\tfrom_km\tto_km\ta\tb\tsource\n";

std::string sigmay() {
    std::string rows;
    for (const char* k : {"A", "B", "C", "D", "E", "F"}) rows += std::string("sigma_y\t") + k + "\t\t\t20\t2\tfixture\n";
    return rows;
}

// One sigma_z row of a class.
std::string row(const std::string& cls, const std::string& from, const std::string& to, const std::string& a,
                const std::string& b = "0.5") {
    return "sigma_z\t" + cls + "\t" + from + "\t" + to + "\t" + a + "\t" + b + "\tfixture\n";
}

// Every class a single range from 0 km on.
std::string whole(double a) {
    std::string rows;
    for (int k = 1; k <= 6; ++k) rows += row(std::to_string(k), "0", "", std::to_string(a + k));
    return rows;
}

// Runs the generator on the source; the error text, or "" on success.
std::string buildDispersionFile(const TempDir& dir, const std::string& source) {
    datagen::Context ctx{dir.folder("src"), dir.folder("out"), dir.folder("bin"), dir.folder("work")};
    dir.write("src/dispersion_coefficients.tsv", kHeader + source);
    try {
        datagen::generateDispersionFile(ctx);
    } catch (const datagen::DataError& e) {
        return e.what();
    }
    return "";
}

// Class A has ranges from 0, 0.1 and 1 km (capped from 1 km on), class F
// from 0 and 0.3 km; the others one range. The records are the union of the
// starts, farthest first, and each class gets its range that holds the
// record's distance.
TEST(DispersionSource, RangesBecomeSharedRecordsFarthestFirst) {
    TempDir dir;
    std::string rows = sigmay() + row("A", "0.1", "1", "12") + row("A", "0", "0.1", "11") + row("A", "1", "", "5000", "");
    for (const char* k : {"B", "C", "D", "E"}) rows += row(k, "0", "", "20");
    rows += row("F", "0", "0.3", "61") + row("F", "0.3", "", "62", "0.25");
    ASSERT_EQ(buildDispersionFile(dir, rows), "");
    DispersionTable t;
    std::vector<std::string> problems;
    readdispersiontable(dir.file("out/Iscdata.set"), t, problems);
    ASSERT_TRUE(problems.empty()) << problems[0];
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.records, 4);
    EXPECT_EQ(t.c[4], 20);
    EXPECT_EQ(t.d[6], 2);
    // X / 1000 is the record's distance in metres.
    EXPECT_EQ(t.X[1], 1000000);
    EXPECT_EQ(t.X[2], 300000);
    EXPECT_EQ(t.X[3], 100000);
    EXPECT_EQ(t.X[4], 0);
    const double a1[] = {0, 5000, 12, 12, 11}, a6[] = {0, 62, 62, 61, 61};
    for (std::size_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(t.a[1][r], a1[r]) << r;
        EXPECT_EQ(t.a[6][r], a6[r]) << r;
        EXPECT_EQ(t.a[3][r], 20) << r;
    }
    EXPECT_EQ(t.b[6][1], 0.25);
    EXPECT_EQ(t.b[1][1], 0);
}

TEST(DispersionSource, TheShippedSourceGivesTwentyOneRecords) {
    DispersionTable t;
    std::vector<std::string> problems;
    readdispersiontable(std::string(TARVEN_BUILD_DATA_DIR) + "Iscdata.set", t, problems);
    ASSERT_TRUE(problems.empty()) << problems[0];
    EXPECT_EQ(t.records, 21);
    EXPECT_EQ(t.X[1], 60e6);
    EXPECT_EQ(t.X[21], 0);
}

TEST(DispersionSource, WithoutRowsNoTableIsWritten) {
    TempDir dir;
    ASSERT_EQ(buildDispersionFile(dir, ""), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/Iscdata.set")));
}

TEST(DispersionSource, ABadRowStopsWithFileAndLine) {
    const struct {
        const char* what;
        std::string source;
        const char* says;
    } cases[] = {
        {"unknown kind", sigmay() + "sigma_x\tA\t\t\t1\t1\tfixture\n", ":9: kind \"sigma_x\""},
        {"unknown class", sigmay() + row("G", "0", "", "1"), ":9: class \"G\""},
        {"no source", sigmay() + "sigma_z\tA\t0\t\t1\t1\t\n", ":9: the row does not say"},
        {"not a number", sigmay() + row("A", "0", "", "one"), ":9: column a"},
        {"a class twice", sigmay() + "sigma_y\tC\t\t\t1\t1\tfixture\n", ":9: sigma_y of class C given twice"},
        {"no coefficient", sigmay() + row("A", "0", "", "0"), ":9: the sigma-z coefficient a"},
        {"no exponent", sigmay() + row("A", "0", "", "7", ""), ":9: the sigma-z exponent b"},
        {"a range backwards", sigmay() + row("A", "2", "1", "7"), ":9: to_km is not beyond"},
        {"a class missing", sigmay() + whole(1).substr(0, whole(1).rfind("sigma_z")), "no sigma_z row for class F"},
        {"not from 0", sigmay() + row("A", "0.1", "", "7") + whole(1).substr(whole(1).find('\n') + 1),
         "the first sigma_z range of class A starts at 0.1 km"},
        {"a gap", sigmay() + row("A", "0", "1", "7") + row("A", "2", "", "7") + whole(1).substr(whole(1).find('\n') + 1),
         "the sigma_z range of class A from 2 km does not start where"},
        {"an open end", sigmay() + row("A", "0", "1", "7") + whole(1).substr(whole(1).find('\n') + 1),
         "the last sigma_z range of class A ends at 1 km"},
        {"no sigma-y", whole(1), "no sigma_y row for class A"},
        {"too many records", [] {
             std::string s = sigmay();
             for (int n = 0; n < 22; ++n) s += row("A", std::to_string(n), n < 21 ? std::to_string(n + 1) : "", "1");
             for (const char* k : {"B", "C", "D", "E", "F"}) s += row(k, "0", "", "1");
             return s;
         }(),
         "start at 22 distances"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string error = buildDispersionFile(dir, c.source);
        EXPECT_NE(error.find("dispersion_coefficients.tsv"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out/Iscdata.set")));
    }
}

} // namespace
} // namespace tarven
