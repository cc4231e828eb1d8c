// The reports on the project's compounds: their group pairs, the fragment
// table, the property report and the biorate contributions, on fragment
// biorates of the test's own (the shipped group biorates are 0).
#include "compoundtools/compoundreports.h"

#include "dbreportfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarven::testing {
namespace {

using namespace compoundtools;

class CompoundReports : public DatabaseReports {
protected:
    static compoundrec coded(const std::string& name, const std::string& code) {
        compoundrec c = namedCompound(1, name);
        c.code1 = fixedText(code, compoundfield::code1Width);
        return c;
    }
    // Characters of a group code: 48 + each value.
    static std::string code(std::initializer_list<int> values) {
        std::string t;
        for (int v : values) t += static_cast<char>(48 + v);
        return t;
    }
};

TEST_F(CompoundReports, EmptyProjectStructureReportIsItsFrameAndTheFragmentTable) {
    ASSERT_TRUE(cmdstructures(session));
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 3u + 2u + 1u + 110u + 1u);
    EXPECT_EQ(l[0], "         SELECTED COMPOUND STRUCTURES     03-04-2026");
    EXPECT_EQ(l[2], "Compound name                          No. type");
    EXPECT_EQ(l[3], "________________________________________________________");
    EXPECT_EQ(l[4], "* molecular structure only approximate.");
    EXPECT_EQ(l[5], " number   fragment  biorate    MWT");
    EXPECT_EQ(l[6].substr(0, 4), " 001");
    EXPECT_EQ(l[115].substr(0, 4), " 110");
    EXPECT_EQ(l.back(), "________________________________________________________");
    EXPECT_EQ(session.report.pagetable()[0], '2');
}

TEST_F(CompoundReports, StructurePairsAndNames) {
    project({coded("abcd", ""), coded(" abc ", code({2, 6, 10})),
             coded("toluene", code({2, 5, 10, 1, 12, 3, 4, 5, 6, 7, 8, 9, 10}))});
    ASSERT_TRUE(cmdstructures(session));
    const std::vector<std::string> l = lines();
    EXPECT_EQ(l[3], "abcd                                      0  0  0  0  0  0  0  0  0  0  0  0");
    EXPECT_EQ(l[4], "toluene                                   5  10 1  12 3  4  5  6  7  8  9  10");
    EXPECT_EQ(l[5], "________________________________________________________");
}

TEST_F(CompoundReports, PropertyReportCompletesOnlyDatabaseCompounds) {
    compoundrec zero = filledRecord(0, "no number", 100.0f, 2.0, 3.0f);
    zero.dl = 0.0f; // missing, and left so
    compoundrec one = filledRecord(1, "numbered", 100.0f, 2.0, 3.0f);
    one.dl = 0.0f; // missing: estimated and stored back
    project({zero, one});
    ASSERT_TRUE(cmdautocomp(session));
    EXPECT_EQ(session.project.compounds[1], zero);
    EXPECT_GT(session.project.compounds[2].dl, 0.0f);
    EXPECT_EQ(session.compoundestimates.estimatereport, 0);
    const std::vector<std::string> l = lines();
    EXPECT_EQ(l[0], "         COMPOUND PROPERTIES");
    EXPECT_GT(l.size(), 3u);

    project({});
    ASSERT_TRUE(cmdautocomp(session));
    EXPECT_EQ(lines().size(), 3u);
}

TEST_F(CompoundReports, BiorateContributionsAndTheirSum) {
    auto& frags = session.databases.unifac.fragdata;
    frags[1].biorate = 0.5f;
    frags[2].biorate = 0.25f;
    frags[3].biorate = -4.0f;
    frags[7].biorate = 100.0f;
    frags[0].biorate = 9.0f;
    // Three 1s, two 2s, a pair of count 0, a pair of group 0, group 120, and
    // a seventh pair (one 7, in the code's next part) that is not read.
    compoundrec seven = coded("sums", code({7, 3, 1, 2, 2, 0, 1, 2, 0, 1, 120, 0, 0, 1}));
    seven.code2 = fixedText(code({7, 0, 0, 0}), compoundfield::code2Width);
    project({coded("nocode", ""), coded("abc", code({1, 3, 1})), seven,
             coded("negative", code({1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))});
    ASSERT_TRUE(cmdshowbioestimation(session));
    const std::vector<std::string> b = [&] {
        std::vector<std::string> all = lines();
        return std::vector<std::string>(all.begin() + 3, all.begin() + 14);
    }();
    // Each contribution stands after its group and a blank, whole (group
    // 120 with its 0 read "1> 120", group 16 with 0 "1> 160"); an estimate
    // of 0 says what it lacked.
    const std::vector<std::string> expected = {
        "nocode                                0> 0 0      0> 0 0      0> 0 0",
        "                                      0> 0 0      0> 0 0      0> 0 0",
        "                                                                     0",
        "   estimate 0: the compound has no group code",
        "sums                                  3> 1 1.5    2> 2 .5     0> 1 0",
        "                                      2> 0 18.    1> 120 0    0> 0 0",
        "                                                                     2.",
        "negative                              1> 3 -4.    0> 0 0      0> 0 0",
        "                                      0> 0 0      0> 0 0      0> 0 0",
        "                                                                     0",
        "   estimate 0: its groups' contributions add up to less than 0",
    };
    // Groups the fragment table holds no biorate for are named.
    frags[1].biorate = 0;
    frags[2].biorate = 0;
    ASSERT_TRUE(cmdshowbioestimation(session));
    const std::vector<std::string> all = lines();
    EXPECT_NE(std::find(all.begin(), all.end(), "   estimate 0: the fragment table holds no biorate for groups 1, 2, 120"),
              all.end());
    EXPECT_EQ(b, expected);
}

} // namespace
} // namespace tarven::testing
