// The dispersion table, its reader, and the two dispersion procedures. The
// strip sums are worked in tank_reference.py (areadispersion); the spreads
// of the fixture table by hand in the comments; the shipped table's spreads
// from the published coefficient rows of data/src (support/publishedspread.h).
#include "estimation/databases.h"
#include "estimation/dispersiontable.h"
#include "support/publishedspread.h"
#include "support/tempdir.h"
#include "treatment/dispersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarven {
namespace {

using testing::TempDir;

// Six sigma-y pairs, then three records:
// from 1000 m (class 1 capped at 5000 m), from 300 m, and from 0 m.
const char* const kFixture = "30,3, 25,2.5, 20,2, 10,1, 8,0.8, 6,0.6\n"
                             "1000000, 5000,0, 400,1, 200,1, 100,1, 80,1, 60,1\n"
                             "300000 300 1.5 200 1.2 150 1 90 0.9 70 0.8 50 0.7\r\n"
                             "0,100,1,80,1,60,1,40,1,30,1,20,1\n";

DispersionTable readfixture(const std::string& text, std::vector<std::string>& problems) {
    TempDir dir;
    dir.write("Iscdata.set", text);
    DispersionTable t;
    readdispersiontable(dir.file("Iscdata.set"), t, problems);
    return t;
}

DispersionTable fixture() {
    std::vector<std::string> problems;
    DispersionTable t = readfixture(kFixture, problems);
    EXPECT_TRUE(problems.empty());
    return t;
}

// sigma-y of the angle c - d ln(x / 1000) degrees at x m.
double curve(double c, double d, double x) {
    return std::tan(0.017453293 * (c - d * std::log(x / 1000))) * 465.11628 * x / 1000;
}

TEST(DispersionTable, ReadsPairsAndRecordsWhateverTheSeparators) {
    const DispersionTable t = fixture();
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.records, 3);
    EXPECT_EQ(t.c[1], 30);
    EXPECT_EQ(t.d[6], 0.6);
    EXPECT_EQ(t.X[2], 300000);
    EXPECT_EQ(t.a[1][1], 5000);
    EXPECT_EQ(t.b[6][2], 0.7);
    EXPECT_EQ(t.a[6][3], 20);
}

TEST(DispersionTable, ProblemsNameTheFile) {
    struct Case {
        const char* what;
        std::string text; // "" for no file
        bool loaded;
        int records;
    } cases[] = {
        {"no file", "", false, 0},
        {"a word", "30,3, 25,2.5, 20,2, 10,x, 8,0.8, 6,0.6\n", false, 0},
        {"short of the pairs", "30,3, 25,2.5\n", false, 0},
        {"a record cut short", std::string("30,3, 25,2.5, 20,2, 10,1, 8,0.8, 6,0.6\n") + "1000, 1, 2, 3\n", false, 0},
        // The pairs alone would give sigma-z 0 at every distance.
        {"pairs without records", "30,3, 25,2.5, 20,2, 10,1, 8,0.8, 6,0.6\n", false, 0},
        // Nearest first: the far distances have no record of their own.
        {"distances that rise", std::string("30,3, 25,2.5, 20,2, 10,1, 8,0.8, 6,0.6\n") +
                                    "0,100,1,80,1,60,1,40,1,30,1,20,1\n1000000, 5000,0, 400,1, 200,1, 100,1, 80,1, 60,1\n",
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (!c.text.empty()) dir.write("Iscdata.set", c.text);
        DispersionTable t;
        t.loaded = true;
        std::vector<std::string> problems;
        readdispersiontable(dir.file("Iscdata.set"), t, problems);
        EXPECT_EQ(t.loaded, c.loaded);
        EXPECT_EQ(t.records, c.records);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(dir.file("Iscdata.set")), std::string::npos) << problems[0];
    }
}

TEST(DispersionTable, RecordsAfterTheTwentyFirstAreLeftOut) {
    std::string text = "30,3, 25,2.5, 20,2, 10,1, 8,0.8, 6,0.6\n";
    for (int n = 1; n <= 23; ++n) {
        text += std::to_string(1000 * (30 - n));
        for (int k = 1; k <= 6; ++k) text += ", " + std::to_string(n) + ", 1";
        text += "\n";
    }
    std::vector<std::string> problems;
    const DispersionTable t = readfixture(text, problems);
    EXPECT_TRUE(t.loaded);
    EXPECT_EQ(t.records, 21);
    EXPECT_EQ(t.a[3][21], 21);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("23 records"), std::string::npos) << problems[0];
}

// A calculation on another thread reads the same table through its own
// copy of the databases.
TEST(DispersionTable, TheDatabasesCopyCarriesIt) {
    Databases from, to;
    from.dispersion = fixture();
    ASSERT_TRUE(opencopy(from, to));
    EXPECT_TRUE(to.dispersion.loaded);
    EXPECT_EQ(to.dispersion.records, 3);
    EXPECT_EQ(to.dispersion.a[4][2], 90);
}

TEST(Dispersion, TheRecordFollowsTheDistance) {
    const DispersionTable t = fixture();
    struct Case {
        double x;
        int cls;
        double sz;
    } cases[] = {
        {2000, 1, 5000},                     // beyond every X / 1000: record 1, capped
        {20000, 1, 5000},                    // whatever the distance
        {2000, 4, 100 * 2.0},                // record 1: 100 x 2^1
        {500, 4, 90 * std::pow(0.5, 0.9)},   // record 2
        {300, 6, 50 * std::pow(0.3, 0.7)},   // 300 m is record 2's own
        {299, 6, 20 * 0.299},                // record 3
        {100, 2, 80 * 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        double sy = 0, sz = 0;
        dispersion(t, c.x, c.cls, sy, sz);
        EXPECT_NEAR(sz, c.sz, 1e-9 * c.sz);
    }
}

// The angle falls with the logarithm of the distance: sigma-y keeps growing
// far out, where an angle falling in step with the distance would have
// reached 0 (at 10 km for class 4's c = 10, d = 1) and turned negative.
TEST(Dispersion, SigmaYFollowsTheLogarithmicAngleFarOut) {
    const DispersionTable t = fixture();
    double last = 0;
    for (const double x : {100.0, 500.0, 9000.0, 10000.0, 25000.0, 100000.0}) {
        SCOPED_TRACE(x);
        double sy = 0, sz = 0;
        dispersion(t, x, 4, sy, sz);
        EXPECT_NEAR(sy, curve(10, 1, x), 1e-9 * sy);
        EXPECT_GT(sy, last);
        last = sy;
    }
}

// The record choice looks at every record read: in a table of 21 records,
// one a kilometre from 20 km down to 0, each distance takes its own record,
// the nearest ones included. A table of nine records serves below its eighth
// distance from its ninth record, as it always did.
TEST(Dispersion, TheRecordChoiceReachesEveryRecord) {
    for (const int records : {21, 9}) {
        SCOPED_TRACE(records);
        std::string text = "30,3, 25,2.5, 20,2, 10,1, 8,0.8, 6,0.6\n";
        for (int n = 1; n <= records; ++n) {
            text += std::to_string(1000 * 1000 * (records - n)); // from records - n km
            for (int k = 1; k <= 6; ++k) text += ", " + std::to_string(n) + ", 0";
            text += "\n";
        }
        std::vector<std::string> problems;
        const DispersionTable t = readfixture(text, problems);
        ASSERT_EQ(t.records, records);
        for (int n = 1; n <= records; ++n) {
            const double x = 1000.0 * (records - n) + 500; // inside record n's kilometre
            double sy = 0, sz = 0;
            dispersion(t, x, 3, sy, sz);
            EXPECT_EQ(sz, n) << "at " << x << " m";
        }
    }
}

// No sigma-z exceeds 5000 m, whatever the record's curve gives.
TEST(Dispersion, SigmaZStopsAt5000Metres) {
    const DispersionTable t = fixture();
    double sy = 0, sz = 0;
    dispersion(t, 80000, 4, sy, sz); // record 1: 100 x 80
    EXPECT_EQ(sz, 5000);
    dispersion(t, 40000, 4, sy, sz);
    EXPECT_EQ(sz, 4000);
}

// The shipped table (built from data/src/dispersion_coefficients.tsv) gives
// the published spreads of every class at distances across all the ranges;
// class A is held at 5000 m beyond 3.11 km and class B is capped there too.
TEST(Dispersion, TheShippedTableGivesThePublishedSpreads) {
    DispersionTable t;
    std::vector<std::string> problems;
    readdispersiontable(std::string(TARVEN_BUILD_DATA_DIR) + "Iscdata.set", t, problems);
    ASSERT_TRUE(problems.empty()) << problems[0];
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.records, 21);
    const testing::PublishedSpread published(std::string(TARVEN_DATA_SOURCE_DIR) + "dispersion_coefficients.tsv");
    for (const double x : {50.0, 100.0, 300.0, 1000.0, 3200.0, 10000.0, 35000.0, 100000.0}) {
        for (int cls = 1; cls <= 6; ++cls) {
            SCOPED_TRACE(std::to_string(x) + " m, class " + std::to_string(cls));
            double sy = 0, sz = 0;
            dispersion(t, x, cls, sy, sz);
            const double py = published.sigmay(x, cls), pz = published.sigmaz(x, cls);
            EXPECT_GT(py, 0);
            EXPECT_NEAR(sy, py, 1e-6 * py);
            EXPECT_NEAR(sz, pz, 1e-6 * pz);
        }
    }
    // Worked by hand: class D at 1 km, sigma-y 465.11628 tan(8.333 deg) and
    // sigma-z 32.093 (the 1-3 km row); class A beyond 3.11 km and class B at
    // 35 km (109.3 x 35^1.0971 = 5403) hold 5000 m.
    double sy = 0, sz = 0;
    dispersion(t, 1000, 4, sy, sz);
    EXPECT_NEAR(sy, 68.12674, 1e-4);
    EXPECT_NEAR(sz, 32.093, 1e-9);
    for (const double x : {3110.0, 3200.0, 50000.0}) {
        dispersion(t, x, 1, sy, sz);
        EXPECT_EQ(sz, 5000) << x;
    }
    dispersion(t, 35000, 2, sy, sz);
    EXPECT_EQ(sz, 5000);
}

TEST(Dispersion, NoTableNoClassNoDistanceGiveNothing) {
    const DispersionTable t = fixture();
    double sy = 1, sz = 1;
    for (int cls : {0, 7, -1}) {
        dispersion(t, 500, cls, sy, sz);
        EXPECT_EQ(sy, 0);
        EXPECT_EQ(sz, 0);
    }
    dispersion(t, 0, 4, sy, sz);
    EXPECT_EQ(sy + sz, 0);
    dispersion(DispersionTable{}, 500, 4, sy, sz);
    EXPECT_EQ(sy + sz, 0);
}

// Twenty strips of a 100 m pond at 5, 10, ... 100 m (tank_reference.py).
TEST(AreaDispersion, StripSums) {
    EXPECT_NEAR(areadispersion(100, 0, 4, 1e-6, 4), 3.225608207e-06, 1e-15);
    // Class 3: sigma-z 0.2 s exactly.
    double c3 = 0;
    for (int i = 1; i <= 20; ++i) c3 += (1e-6 * 5) / (2 * 0.2 * (5.0 * i)) / 4;
    EXPECT_NEAR(areadispersion(100, 0, 3, 1e-6, 4), c3, 1e-18);
    EXPECT_NEAR(c3, 2.248587286e-06, 1e-15);
    EXPECT_NEAR(areadispersion(250, 10, 1, 2e-6, 3), 3.694963159e-06, 1e-15);
    EXPECT_NEAR(areadispersion(250, 0, 6, 2e-6, 3), 1.573757363e-05, 1e-14);
}

TEST(AreaDispersion, NothingToSpreadGivesZero) {
    EXPECT_EQ(areadispersion(100, 0, 4, 1e-6, 0), 0);
    EXPECT_EQ(areadispersion(100, 0, 0, 1e-6, 4), 0);
    EXPECT_EQ(areadispersion(100, 0, 4, 0, 4), 0);
    EXPECT_EQ(areadispersion(0, 0, 4, 1e-6, 4), 0);
    // Strips on the source's own edge have no spread and add nothing.
    EXPECT_TRUE(std::isfinite(areadispersion(100, -100, 4, 1e-6, 4)));
}

} // namespace
} // namespace tarven
