// The group constants the build ships in the fragment records: the
// boiling-point constants of the second estimate and the oxygen atoms of the
// chemical oxygen demand.
#include "estfixture.h"

#include "estimation/groupestimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::testing;

class ShippedGroupConstants : public EstimationFixture {
protected:
    double first(const compoundrec& c) {
        cur = c;
        double bp = 0;
        boilpoint(ctx, bp);
        return bp;
    }
    double second(const compoundrec& c) {
        cur = c;
        double bp = 0;
        boilpoint2(ctx, bp);
        return bp;
    }
    // Oxygen atoms that oxidise one mole, summed over the groups.
    double oxygenAtoms(std::initializer_list<Slot> slots) {
        double sum = 0;
        for (const Slot& s : slots)
            sum += s.count * static_cast<double>(db->unifac.fragdata2[static_cast<std::size_t>(s.group)].frag2consts[8]);
        return sum;
    }
};

TEST_F(ShippedGroupConstants, SecondBoilingPointOf2Butanone) {
    // CH3 + CH3CO + CH2: A = 5.718 + 10.347 + 4.618 = 20.683, B = 55.4 + 103.6
    // + 40 = 199, C = -250 + 16000 - 250 = 15500; -273.16 + (637 x
    // 20.683^1.47 + 15500) / 199 = 79.67 C (measured 79.6 C). Coded with the
    // derived ketone group (2 CH3 + CH2 + >C=O) the constants sum alike.
    const double expect = -273.16 + (637 * std::pow(20.683, 1.47) + 15500) / 199;
    EXPECT_NEAR(expect, 79.7, 0.5);
    EXPECT_NEAR(second(compoundWith("2-butanone", {{1, kCH3}, {1, 19}, {1, kCH2}}, 72.11f, 2)), expect, 0.001);
    EXPECT_NEAR(second(compoundWith("2-butanone", {{2, kCH3}, {1, kCH2}, {1, 101}}, 72.11f, 2)), expect, 0.001);
}

TEST_F(ShippedGroupConstants, SecondBoilingPointEqualsTheFirstWhereTheTableHasTheGroups) {
    // The shipped bpa, bpb and bpc are the first estimate's table and c4, c5
    // its 1.47 and 637: the two agree for benzene, ethanol and every group of
    // the table alone (up to the single precision of the records).
    EXPECT_NEAR(second(benzene(2)), first(benzene(2)), 1e-3);
    EXPECT_NEAR(second(ethanol(2)), first(ethanol(2)), 1e-3);
    int compared = 0;
    for (int g = 1; g <= 105; ++g) {
        const compoundrec c = compoundWith("one group", {{1, g}}, 0, 2);
        const double a = first(c);
        const double b = second(c);
        if (db->unifac.fragdata2[static_cast<std::size_t>(g)].frag2consts[unifac::kBpb] == 0.0f) {
            EXPECT_EQ(b, 0) << g;
            continue;
        }
        ++compared;
        EXPECT_NEAR(b, a, 1e-4 * std::abs(a) + 1e-3) << g;
    }
    EXPECT_EQ(compared, 81 + 5);
}

TEST_F(ShippedGroupConstants, AGroupWithoutConstantsGivesNoSecondEstimate) {
    // Chloroform (CHCL3) has no published constants: missing data, not a
    // number from the other groups.
    report.printdetails = 1;
    EXPECT_EQ(second(compoundWith("chloroform in a chain", {{1, kCH3}, {1, 51}}, 133.4f, 2)), 0);
    EXPECT_EQ(lines().back(), "  UNIFAC DATA MISSING .");
}

TEST_F(ShippedGroupConstants, OxygenDemandFromTheGroupSums) {
    // Phenol C6H6O + 7 O2 -> 6 CO2 + 3 H2O: 14 oxygen atoms per mole,
    // 16 x 14 / 94.11 = 2.38 g O2 per g. Five ACH (2 + 1/2 each) and ACOH
    // (2 + 1/2 - 1).
    const double phenol = oxygenAtoms({{5, kACH}, {1, 18}});
    EXPECT_DOUBLE_EQ(phenol, 14);
    EXPECT_NEAR(16 * phenol / 94.11, 2.38, 0.005);
    // Acetic acid CH3COOH + 2 O2 -> 2 CO2 + 2 H2O: CH3 (2 + 3/2) and COOH
    // (2 + 1/2 - 2), 4 atoms, 64 / 60.05 = 1.07 g/g.
    const double acetic = oxygenAtoms({{1, kCH3}, {1, 43}});
    EXPECT_DOUBLE_EQ(acetic, 4);
    EXPECT_NEAR(16 * acetic / 60.05, 1.07, 0.005);
    // Water and carbon dioxide's oxygen need nothing; chlorine leaves as HCl.
    EXPECT_DOUBLE_EQ(oxygenAtoms({{1, kH2O}}), 0);
    EXPECT_DOUBLE_EQ(oxygenAtoms({{1, 8}, {3, 70}}), 3); // trichloroethylene: 2 x 2 + (1 - 3) / 2
}

TEST_F(ShippedGroupConstants, AGroupWithoutConstantsIsNeverSummedAsZero) {
    // Dimethyl disulfide: 2 CH3 + 2 S, and S has no constants. Summing it as
    // 0 gave -71 C (published 109.7 C); now neither estimate is made.
    const compoundrec dmds = compoundWith("dimethyl disulfide", {{2, kCH3}, {2, 99}}, 94.2f, 2);
    std::vector<int> missing;
    cur = dmds;
    double bp = 7;
    report.printdetails = 1;
    boilpoint(ctx, bp, &missing);
    EXPECT_EQ(bp, 0);
    EXPECT_EQ(missing, std::vector<int>{99});
    EXPECT_EQ(lines().back(), "  UNIFAC DATA MISSING .");
    bp = 7;
    boilpoint2(ctx, bp, &missing);
    EXPECT_EQ(bp, 0);
    EXPECT_EQ(missing, std::vector<int>{99});
}

