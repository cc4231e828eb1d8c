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

const std::string kHeader = "# fixture\nkind\tclass\tfrom_m\ta\tb\tsource\n";

std::string sigmay() {
    std::string rows;
    for (const char* k : {"A", "B", "C", "D", "E", "F"}) rows += std::string("sigma_y\t") + k + "\t\t20\t2\tfixture\n";
    return rows;
}

std::string record(const std::string& from, double a) {
    std::string rows;
    for (int k = 1; k <= 6; ++k)
        rows += "sigma_z\t" + std::to_string(k) + "\t" + from + "\t" + std::to_string(a + k) + "\t0.5\tfixture\n";
    return rows;
}

// Runs the generator on the source; the error text, or "" on success.
std::string build(const TempDir& dir, const std::string& source) {
    datagen::Context ctx{dir.folder("src"), dir.folder("out"), dir.folder("bin"), dir.folder("work")};
    dir.write("src/dispersion_coefficients.tsv", kHeader + source);
    try {
        datagen::generateDispersionFile(ctx);
    } catch (const datagen::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(DispersionSource, RowsBecomeTheTableFarthestRecordFirst) {
    TempDir dir;
    ASSERT_EQ(build(dir, sigmay() + record("100", 10) + record("0", 20) + record("1000", 5000 - 1)), "");
    DispersionTable t;
    std::vector<std::string> problems;
    readdispersiontable(dir.file("out/Iscdata.set"), t, problems);
    ASSERT_TRUE(problems.empty()) << problems[0];
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.records, 3);
    EXPECT_EQ(t.c[4], 20);
    EXPECT_EQ(t.d[6], 2);
    EXPECT_EQ(t.X[1], 1000000);
    EXPECT_EQ(t.X[2], 100000);
    EXPECT_EQ(t.X[3], 0);
    EXPECT_EQ(t.a[1][1], 5000);
    EXPECT_EQ(t.a[2][2], 12);
    EXPECT_EQ(t.b[6][3], 0.5);
}

TEST(DispersionSource, WithoutRowsNoTableIsWritten) {
    TempDir dir;
    ASSERT_EQ(build(dir, ""), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/Iscdata.set")));
}

TEST(DispersionSource, ABadRowStopsWithFileAndLine) {
    const struct {
        const char* what;
        std::string source;
        const char* says;
    } cases[] = {
        {"unknown kind", sigmay() + "sigma_x\tA\t\t1\t1\tfixture\n", ":9: kind \"sigma_x\""},
        {"unknown class", sigmay() + "sigma_z\tG\t0\t1\t1\tfixture\n", ":9: class \"G\""},
        {"no source", sigmay() + "sigma_z\tA\t0\t1\t1\t\n", ":9: the row does not say"},
        {"not a number", sigmay() + "sigma_z\tA\t0\tone\t1\tfixture\n", ":9: column a"},
        {"a class twice", sigmay() + "sigma_y\tC\t\t1\t1\tfixture\n", ":9: sigma_y of class C given twice"},
        {"no coefficient", sigmay() + "sigma_z\tA\t0\t0\t1\tfixture\n", ":9: the sigma-z coefficient a"},
        {"a class missing", sigmay() + record("0", 1).substr(0, record("0", 1).rfind("sigma_z")),
         "no sigma_z row for class F"},
        {"no sigma-y", record("0", 1), "no sigma_y row for class A"},
        {"no records", sigmay(), "no sigma_z rows"},
        {"ten records", [] {
             std::string s = sigmay();
             for (int n = 0; n < 10; ++n) s += record(std::to_string(100 * n), 1);
             return s;
         }(),
         "10 distances"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string error = build(dir, c.source);
        EXPECT_NE(error.find("dispersion_coefficients.tsv"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out/Iscdata.set")));
    }
}

} // namespace
} // namespace tarven
