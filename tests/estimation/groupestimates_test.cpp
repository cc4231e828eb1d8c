// Boiling points, biorate, class and group weights summed over a compound's
// UNIFAC groups.
#include "estfixture.h"

#include "core/numtext.h"
#include "estimation/groupestimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::testing;

namespace {

compoundrec hexane() { return compoundWith("hexane", {{2, kCH3}, {4, kCH2}}, 86.18f, 3); }

} // namespace

class GroupEstimates : public EstimationFixture {
protected:
    // Second fragment records of our own for the second estimate: the fixed
    // table's a, b, c for CH3 and CH2, c4 = 1.47 and c5 = 637 (the first
    // estimate's formula), c6 = 10 and c7 = 0.5; group weights 15 and 14.
    void ownBoilingConstants() {
        auto& f2 = db->unifac.fragdata2;
        auto set = [&](int g, float a, float b, float c) {
            f2[static_cast<std::size_t>(g)].frag2consts[unifac::kBpa] = a;
            f2[static_cast<std::size_t>(g)].frag2consts[unifac::kBpb] = b;
            f2[static_cast<std::size_t>(g)].frag2consts[unifac::kBpc] = c;
        };
        set(kCH3, 5.718f, 55.4f, -250);
        set(kCH2, 4.618f, 40, -250);
        const float globals[] = {1.47f, 637, 10, 0.5f};
        for (int r = 3; r <= 6; ++r) f2[static_cast<std::size_t>(r)].frag2consts[unifac::kAqconst] = globals[r - 3];
        db->unifac.fragdata[kCH3].fmwt = 15;
        db->unifac.fragdata[kCH2].fmwt = 14;
    }
};

TEST_F(GroupEstimates, BoilpointOfHexaneWithItsSteps) {
    // A = 2 x 5.718 + 4 x 4.618 = 29.908, B = 2 x 55.4 + 4 x 40 = 270.8,
    // C = -1500: -273.16 + (637 x 29.908^1.47 - 1500) / 270.8 = 68.76 C.
    cur = hexane();
    report.printdetails = 1;
    double bp = 0;
    boilpoint(ctx, bp);
    EXPECT_NEAR(bp, -273.16 + (637 * std::pow(29.908, 1.47) - 1500) / 270.8, 1e-9);
    EXPECT_NEAR(bp, 68.76, 0.005);
    const std::vector<std::string> expect = {
        "COMPOUND: hexane",
        "   Fragment  1  CH3           number units: 2",
        "    constants:   5.718   55.4  -250",
        "   Fragment  2  CH2           number units: 4",
        "    constants:   4.618   40  -250",
        "    Totals:   29.908   270.8  -1500",
        "  BP = -273.16 + ((637 *  29.908 ^ 1.47) + -1500) /  270.8",
        "  ESTIMATED BOILING POINT  (C) 68.76",
    };
    EXPECT_EQ(lines(), expect);
}

TEST_F(GroupEstimates, BoilpointWithoutGroupsOrWithoutConstants) {
    report.printdetails = 1;
    cur = compoundWith("nothing", {}, 50, 4);
    double bp = -1;
    boilpoint(ctx, bp);
    EXPECT_EQ(bp, 0);
    EXPECT_EQ(lines(), std::vector<std::string>{"COMPOUND: nothing"});

    // A group the fixed table does not hold and whose record has no constants.
    db->unifac.fragdata2[16].frag2consts[unifac::kBpa] = 0;
    db->unifac.fragdata2[16].frag2consts[unifac::kBpb] = 0;
    cur = compoundWith("methanol", {{1, 16}}, 32, 5);
    report.reportcount = 0;
    boilpoint(ctx, bp);
    EXPECT_EQ(bp, 0);
    EXPECT_EQ(lines().back(), "  UNIFAC DATA MISSING .");

    // Inside the estimation chain's report there is no compound line.
    report.reportcount = 0;
    ctx.estimatereport = 1;
    cur = hexane();
    boilpoint(ctx, bp);
    EXPECT_EQ(lines().front(), "   Fragment  1  CH3           number units: 2");
}

TEST_F(GroupEstimates, Boilpoint2CorrectsForTheWeightTheGroupsMiss) {
    ownBoilingConstants();
    cur = hexane();
    double first = 0, second = 0;
    boilpoint(ctx, first);
    struct Case {
        float mw;
        double correction;
    } cases[] = {
        {86, 0},                        // the groups' 2 x 15 + 4 x 14
        {88, 0},                        // exactly 2 above: none
        {88.5f, 10 * std::sqrt(2.5)},   // 2.5 above: c6 x 2.5^c7
    };
    for (const Case& c : cases) {
        cur.mw = c.mw;
        boilpoint2(ctx, second);
        // The single-precision constants differ from the table's by rounding only.
        EXPECT_NEAR(second, first + c.correction, 1e-4) << c.mw;
    }

    report.printdetails = 1;
    report.reportcount = 0;
    boilpoint2(ctx, second);
    EXPECT_NE(std::find(lines().begin(), lines().end(),
                        "  BP = -273.16 + ((c5 * " + numtext(2 * static_cast<double>(5.718f) + 4 * static_cast<double>(4.618f)) +
                            " ^ c4) + -1500) / " + numtext(2 * static_cast<double>(55.4f) + 4 * 40.0)),
              lines().end());
}

TEST_F(GroupEstimates, Boilpoint2WithoutAGroupsValueReportsMissingData) {
    // A group whose parachor is 0 has no value at hand: no estimate, not a
    // sum without it.
    ownBoilingConstants();
    db->unifac.fragdata2[kOH].frag2consts[unifac::kBpb] = 0;
    cur = compoundWith("hexanol", {{1, kCH3}, {5, kCH2}, {1, kOH}}, 102.17f, 6);
    report.printdetails = 1;
    double bp = -1;
    boilpoint2(ctx, bp);
    EXPECT_EQ(bp, 0);
    EXPECT_EQ(lines().back(), "  UNIFAC DATA MISSING .");
    // Without the method's constants likewise.
    db->unifac.fragdata2[kOH].frag2consts[unifac::kBpb] = 30;
    db->unifac.fragdata2[4].frag2consts[unifac::kAqconst] = 0;
    boilpoint2(ctx, bp);
    EXPECT_EQ(bp, 0);
}

TEST_F(GroupEstimates, K1SumsTheBioratesWithARunningFloor) {
    // Contributions +5, -10, +3 in that order: 5, then 0 (not -5), then 3.
    auto& f = db->unifac.fragdata;
    f[1].biorate = 5;
    f[2].biorate = -10;
    f[3].biorate = 3;
    compoundrec c = compoundWith("branched", {{1, 1}, {1, 2}, {1, 3}}, 50, 7);
    float k1 = -1;
    k1estimate(ctx, 1, c, k1);
    EXPECT_EQ(k1, 3);
    // Counts multiply; the order matters: -10 first, then +5 and +3.
    c = compoundWith("other order", {{2, 2}, {1, 1}, {1, 3}}, 50, 7);
    k1estimate(ctx, 1, c, k1);
    EXPECT_EQ(k1, 8);

    // A blank field is stored back as "00000000000000" and gives 0.
    c.code1 = std::string(14, ' ');
    k1 = -1;
    k1estimate(ctx, 1, c, k1);
    EXPECT_EQ(c.code1, "00000000000000");
    EXPECT_EQ(k1, 0);

    // A hand-edited group beyond the fragment records contributes nothing.
    c.code1 = std::string("2") + "1" + static_cast<char>(48 + 200) + "11" + std::string(9, '0');
    k1estimate(ctx, 1, c, k1);
    EXPECT_EQ(k1, 5);
    EXPECT_EQ(c.code1.size(), 14u); // stored back unchanged

    k1 = 42;
    k1estimate(ctx, 2, c, k1); // only mode 1 exists
    EXPECT_EQ(k1, 42);
}

TEST_F(GroupEstimates, CompoundClassByTheFirstLetter) {
    // Class codes A B C D E H K N P C: "C" is classes 3 and 10, the higher wins.
    struct Case {
        const char* code;
        int expect;
    } cases[] = {{"  c  ", 10}, {"12345", 1}, {"H    ", 6}, {"     ", 1}, {"zz   ", 1}, {"1b   ", 2}};
    for (const Case& c : cases) {
        compoundrec rec;
        rec.classcode = c.code;
        EXPECT_EQ(compoundclass(rec, db->classcodes), c.expect) << c.code;
    }
}

TEST_F(GroupEstimates, GroupSums) {
    double mw = -1, carbon = -1, chlorine = -1;
    cur = compoundWith("nothing", {}, 0, 8);
    groupsums(ctx, mw, carbon, chlorine);
    EXPECT_EQ(mw, 12);
    EXPECT_EQ(carbon, 12);
    EXPECT_EQ(chlorine, 0);

    // Trichloroethylene: one CH=C and three Cl on a double bond.
    cur = compoundWith("trichloroethylene", {{1, 8}, {3, 70}}, 131.39f, 8);
    groupsums(ctx, mw, carbon, chlorine);
    EXPECT_NEAR(mw, 131.39, 0.01);
    EXPECT_NEAR(carbon, 2 * 12.011, 0.01);
    EXPECT_NEAR(chlorine, 3 * 35.453, 0.01);
    EXPECT_EQ(mix->workcode, codefromrecord(cur));
}
