// The activity-coefficient engines against independent values of the
// published UNIFAC equations (unifac_reference.py beside this file computes
// them from the same R, Q and a(m, n) as the shipped data files), and the
// engines' own floors, caps and early returns.
#include "mixfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarven;
using namespace tarven::unifac;
using tarven::testing::benzene;
using tarven::testing::compoundWith;
using tarven::testing::ethanol;
using tarven::testing::SmallDatabase;
using tarven::testing::toluene;

namespace {

constexpr double kT25 = 25.0 + 273.16;

class Engines : public tarven::testing::MixtureFixture {
protected:

    // Water and the given compound, as the callers build that mixture.
    void waterAnd(const compoundrec& compound) {
        current = compound;
        mix->mixcomponents[1] = -1;
        mix->mixcomponents[2] = 1;
        mix->mixcomponents[3] = 0;
        mix->setmixture(comps, current, closedDb);
    }
    bool run(double celsius, double x1, double x2) {
        mix->mixfractions[1] = x1;
        mix->mixfractions[2] = x2;
        return mix->unifacgamma(celsius, 2, comps, boxes);
    }
    compoundrec current;
};

double relative(double a, double b) { return std::abs(a - b) / std::abs(b); }

TEST_F(Engines, GeneralEngineMeetsTheIndependentUnifacValues) {
    SmallDatabase data(12, {{10, benzene(10)}, {11, ethanol(11)}, {12, toluene(12)}});
    const struct {
        const char* what;
        std::vector<int> ids;
        std::vector<double> x;
        double celsius;
        std::vector<double> expected; // unifac_reference.py
    } cases[] = {
        {"benzene at infinite dilution in water", {-1, -10}, {1.0, 0.0}, 25.0, {1.0, 2412.922393}},
        {"equimolar ethanol-water", {-1, -11}, {0.5, 0.5}, 25.0, {1.496742384, 1.203748217}},
        {"fractions not normalised", {-1, -11}, {0.3, 0.3}, 25.0, {2.49457064, 2.006247028}},
        {"water, ethanol, toluene", {-1, -11, -12}, {0.2, 0.5, 0.3}, 50.0, {4.288249847, 1.034343283, 3.298008039}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t i = 1;
        for (int id : c.ids) mix->mixcomponents[i++] = static_cast<std::int16_t>(id);
        mix->mixcomponents[i] = 0;
        mix->setmixture(comps, current, data.db());
        for (std::size_t j = 0; j < c.x.size(); ++j) mix->mixfractions[j + 1] = c.x[j];
        ASSERT_TRUE(mix->unifacgamma(c.celsius, static_cast<int>(c.ids.size()), comps, boxes));
        for (std::size_t j = 0; j < c.expected.size(); ++j) {
            SCOPED_TRACE(j + 1);
            // The group constants are single precision in the data files.
            EXPECT_LT(relative(mix->mixgamma[j + 1], c.expected[j]), 1e-6) << mix->mixgamma[j + 1];
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Engines, PublishedReferenceValuesAreMetWithinOneInTenThousand) {
    waterAnd(benzene());
    ASSERT_TRUE(run(25.0, 1.0, 0.0));
    EXPECT_LT(relative(mix->mixgamma[2], 2412.8), 1e-4) << mix->mixgamma[2];

    waterAnd(ethanol());
    ASSERT_TRUE(run(25.0, 0.5, 0.5));
    EXPECT_LT(relative(mix->mixgamma[1], 1.4967), 1e-4) << mix->mixgamma[1];
    EXPECT_LT(relative(mix->mixgamma[2], 1.2038), 1e-4) << mix->mixgamma[2];
    // The volume fraction of component 1: x1 r1 / (x1 r1 + x2 r2).
    const double r1 = 0.92, r2 = 0.9011 + 0.6744 + 1.0;
    EXPECT_NEAR(mix->volumefraction1, 0.5 * r1 / (0.5 * r1 + 0.5 * r2), 1e-6);
}

TEST_F(Engines, APureComponentHasExactlyOne) {
    SmallDatabase data(11, {{11, ethanol(11)}, {10, toluene(10)}});
    for (int id : {-1, -2, -3, -4, -5, -6, -10, -11}) {
        SCOPED_TRACE(id);
        mix->mixcomponents[1] = static_cast<std::int16_t>(id);
        mix->mixcomponents[2] = 0;
        mix->setmixture(comps, current, data.db());
        mix->mixfractions[1] = 1.0;
        ASSERT_TRUE(mix->unifacgamma(37.0, 1, comps, boxes));
        EXPECT_EQ(mix->mixgamma[1], 1.0);
    }
}

// Every early return leaves "no result" (0), never the coefficients of an
// earlier mixture.
TEST_F(Engines, TheTemperatureBoundaryOfBothEngines) {
    waterAnd(ethanol());
    EXPECT_TRUE(run(-73.16, 0.5, 0.5)); // T = 200 K computes
    EXPECT_GT(mix->mixgamma[1], 0.0);
    EXPECT_FALSE(run(-73.17, 0.5, 0.5));
    EXPECT_EQ(mix->mixgamma[1], 0.0);
    EXPECT_EQ(mix->mixgamma[2], 0.0);

    const compoundrec compound = ethanol(5);
    EXPECT_TRUE(mix->unifacaqueous(-73.16, compound, 0.5, boxes));
    EXPECT_GT(mix->mixgamma[2], 0.0);
    EXPECT_FALSE(mix->unifacaqueous(-73.17, compound, 0.5, boxes));
    EXPECT_EQ(mix->mixgamma[1], 0.0);
    EXPECT_EQ(mix->mixgamma[2], 0.0);
    EXPECT_FALSE(mix->unifacaqueous(std::nan(""), compound, 0.5, boxes));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Engines, FractionsAreClampedInTheCallersTableUpToEntry35) {
    waterAnd(ethanol());
    std::array<double, 40> x{};
    x[1] = 1.2;
    x[2] = -0.1;
    x[30] = 5.0;
    x[35] = -3.0;
    x[36] = 7.0; // beyond the engine's entries
    ASSERT_TRUE(mix->unifacgamma(25.0, mix->mixgroupcount, x, 2, comps, boxes));
    EXPECT_EQ(x[1], 1.0);
    EXPECT_EQ(x[2], 1e-25);
    EXPECT_EQ(x[30], 1.0);
    EXPECT_EQ(x[35], 1e-25);
    EXPECT_EQ(x[36], 7.0);
    // x2 = 1e-25 is ethanol at infinite dilution in water.
    waterAnd(ethanol());
    ASSERT_TRUE(run(25.0, 1.0, 0.0));
    const double atZero = mix->mixgamma[2];
    ASSERT_TRUE(mix->unifacgamma(25.0, mix->mixgroupcount, x, 2, comps, boxes));
    EXPECT_NEAR(mix->mixgamma[2], atZero, 1e-9 * atZero);
}

TEST_F(Engines, LnGammaIsCappedAt88) {
    tables->interactparm[3][7] = 20000.0; // ACH with water
    tables->interactparm[7][3] = 20000.0;
    waterAnd(benzene());
    ASSERT_TRUE(run(25.0, 1.0, 0.0));
    EXPECT_EQ(mix->mixgamma[2], std::exp(88.0));

    tables->fragdata[10].aqrow[17] = 20000.0f;
    tables->fragdata[17].aqrow[10] = 20000.0f;
    ASSERT_TRUE(mix->unifacaqueous(25.0, benzene(), 0.0, boxes));
    EXPECT_EQ(mix->mixgamma[2], std::exp(88.0));
}

TEST_F(Engines, GroupsOfOneMainGroupUseTheirOwnDiagonalParameter) {
    tables->interactparm[1][1] = 100.0; // shipped as 0
    waterAnd(ethanol());                // CH3 and CH2 are both main group 1
    ASSERT_TRUE(run(25.0, 0.5, 0.5));
    ASSERT_EQ(mix->mixgroups[2], 1);
    ASSERT_EQ(mix->mixgroups[3], 2);
    EXPECT_DOUBLE_EQ(mix->psi(2, 3), std::exp(-100.0 / kT25));
    EXPECT_DOUBLE_EQ(mix->psi(3, 2), std::exp(-100.0 / kT25));
    EXPECT_DOUBLE_EQ(mix->psi(2, 2), std::exp(-100.0 / kT25));
    EXPECT_DOUBLE_EQ(mix->psi(1, 4), std::exp(-tables->interactparm[7][5] / kT25));
}

TEST_F(Engines, GroupsAbove97PairWithWaterByTheirOwnConstants) {
    tables->fragdata2[99].frag2consts[kWaterint] = 321.0f;
    waterAnd(compoundWith("sulfide", {{1, 1}, {1, 99}}));
    ASSERT_TRUE(run(25.0, 0.9, 0.1));
    ASSERT_EQ(mix->mixgroups[3], 99);
    EXPECT_EQ(mix->psi(3, 1), 0.0001);
    EXPECT_DOUBLE_EQ(mix->psi(1, 3), std::exp(-321.0 / kT25));
    const int main99 = tables->grouptable.nktab[99];
    EXPECT_DOUBLE_EQ(mix->psi(2, 3), std::exp(-tables->interactparm[1][static_cast<std::size_t>(main99)] / kT25));
}

// With water before group 98, the first call's water row still sees 98 (and
// takes its waterint) while 98's own row is already 86; the list keeps 86, so
// a second call works on group 86 throughout.
TEST_F(Engines, Group98IsTakenAs86InTheSharedList) {
    int g = 98;
    groupalias(g);
    EXPECT_EQ(g, 86);
    g = 97;
    groupalias(g);
    EXPECT_EQ(g, 97);

    tables->fragdata2[98].frag2consts[kWaterint] = 55.0f; // differs from a(water, 46)
    const int main86 = tables->grouptable.nktab[86];
    ASSERT_EQ(tables->grouptable.nktab[98], main86);

    waterAnd(compoundWith("amide", {{1, 1}, {1, 98}}));
    ASSERT_EQ(mix->mixgroups[3], 98);
    ASSERT_TRUE(run(25.0, 0.99, 0.01));
    const double first = mix->mixgamma[2];
    EXPECT_EQ(mix->mixgroups[3], 86);
    EXPECT_DOUBLE_EQ(mix->psi(1, 3), std::exp(-55.0 / kT25));
    EXPECT_DOUBLE_EQ(mix->psi(3, 1), std::exp(-tables->interactparm[static_cast<std::size_t>(main86)][7] / kT25));

    ASSERT_TRUE(run(25.0, 0.99, 0.01));
    const double second = mix->mixgamma[2];
    EXPECT_DOUBLE_EQ(mix->psi(1, 3), std::exp(-tables->interactparm[7][static_cast<std::size_t>(main86)] / kT25));
    EXPECT_NE(first, second);

    // The second call is the mixture with group 86 itself, R and Q included.
    waterAnd(compoundWith("amide", {{1, 1}, {1, 86}}));
    ASSERT_TRUE(run(25.0, 0.99, 0.01));
    EXPECT_EQ(mix->mixgamma[2], second);
}

TEST_F(Engines, AComponentWithoutGroupsShowsTheMissingCodeBox) {
    boxes.answers.push_back(platform::Answer::Ok); // the answer changes nothing
    waterAnd(ethanol());
    ASSERT_TRUE(run(25.0, 0.5, 0.5));
    waterAnd(compoundWith("mystery compound", {}));
    EXPECT_FALSE(run(25.0, 0.5, 0.5));
    ASSERT_EQ(boxes.shown.size(), 1u);
    const platform::MessageRequest& box = boxes.shown[0];
    EXPECT_EQ(box.text, "no data for UNIFAC for mystery compound, set parameters");
    EXPECT_EQ(box.title, "UNIFAC code missing");
    EXPECT_EQ(box.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(box.defaultButton, platform::Answer::Cancel);
    EXPECT_EQ(box.icon, platform::Icon::Information);
    EXPECT_EQ(mix->mixgamma[1], 0.0);
    EXPECT_EQ(mix->mixgamma[2], 0.0);

    // The aqueous engine names the current compound.
    EXPECT_FALSE(mix->unifacaqueous(25.0, compoundWith("other compound", {}, 50.0f, 4), 1e-5, boxes));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "no data for UNIFAC for other compound, set parameters");
}

TEST_F(Engines, ANegativeGroupEndsTheCallSilently) {
    waterAnd(compoundWith("amide", {{1, 98}, {1, 1}}));
    ASSERT_TRUE(run(25.0, 0.5, 0.5));
    mix->mixgroups[2] = 98;
    mix->mixgroups[3] = -1;
    EXPECT_FALSE(run(25.0, 0.5, 0.5));
    EXPECT_EQ(mix->mixgamma[1], 0.0);
    EXPECT_EQ(mix->mixgamma[2], 0.0);
    EXPECT_EQ(mix->mixgroups[2], 86); // entries before the negative one were aliased
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Engines, CallsBeyondTheTablesGetNoResult) {
    waterAnd(ethanol());
    std::array<double, 2> shortFractions{0.0, 1.0};
    std::array<mixcomprec, 2> shortComponents{};
    const struct {
        const char* what;
        int groupcount, compcount;
        std::span<double> x;
        std::span<const mixcomprec> components;
    } cases[] = {
        {"36 components", 4, 36, mix->mixfractions, comps},
        {"36 groups", 36, 2, mix->mixfractions, comps},
        {"negative count", 4, -1, mix->mixfractions, comps},
        {"component table too short", 4, 2, mix->mixfractions, shortComponents},
        {"fraction table too short", 4, 2, shortFractions, comps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mix->mixfractions[1] = mix->mixfractions[2] = 0.5;
        ASSERT_TRUE(mix->unifacgamma(25.0, 4, mix->mixfractions, 2, comps, boxes));
        EXPECT_FALSE(mix->unifacgamma(25.0, c.groupcount, c.x, c.compcount, c.components, boxes));
        EXPECT_EQ(mix->mixgamma[1], 0.0);
        EXPECT_EQ(mix->mixgamma[2], 0.0);
    }
    // A group number beyond the fragment records.
    mix->mixgroups[4] = 116;
    EXPECT_FALSE(run(25.0, 0.5, 0.5));
}

// A result that is not a number (a component whose groups have no surface
// area, a fraction that is not a number) is no result for the whole mixture,
// and the call says so.
TEST_F(Engines, AnUndefinedResultIsNoResult) {
    const compoundrec noArea = compoundWith("quaternary carbon", {{1, 4}}, 12.0f, 9); // Q of C is 0
    ASSERT_EQ(tables->fragdata[4].qq, 0.0f);
    const struct {
        const char* what;
        compoundrec compound;
        double x2;
    } cases[] = {
        {"no surface area", noArea, 0.5},
        {"fraction not a number", ethanol(9), std::nan("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        waterAnd(ethanol());
        ASSERT_TRUE(run(25.0, 0.5, 0.5));
        waterAnd(c.compound);
        EXPECT_FALSE(run(25.0, 0.5, c.x2));
        EXPECT_EQ(mix->mixgamma[1], 0.0);
        EXPECT_EQ(mix->mixgamma[2], 0.0);

        ASSERT_TRUE(mix->unifacaqueous(25.0, ethanol(9), 0.5, boxes));
        EXPECT_FALSE(mix->unifacaqueous(25.0, c.compound, c.x2, boxes));
        EXPECT_EQ(mix->mixgamma[1], 0.0);
        EXPECT_EQ(mix->mixgamma[2], 0.0);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// With the shipped data the aqueous rows hold the standard parameters and the
// corrections are off, so the aqueous engine gives the general engine's
// values.
TEST_F(Engines, AqueousEngineAgreesWithTheGeneralOneOnStandardParameters) {
    for (const compoundrec& compound : {benzene(3), ethanol(3), toluene(3)}) {
        SCOPED_TRACE(trimmedName(compound));
        waterAnd(compound);
        ASSERT_TRUE(run(30.0, 1.0 - 1e-5, 1e-5));
        const double g1 = mix->mixgamma[1], g2 = mix->mixgamma[2];
        ASSERT_TRUE(mix->unifacaqueous(30.0, compound, 1e-5, boxes));
        // The aqueous rows are single precision, the main-group table double.
        EXPECT_NEAR(mix->mixgamma[1], g1, 1e-6 * g1);
        EXPECT_NEAR(mix->mixgamma[2], g2, 1e-6 * g2);
        EXPECT_EQ(mix->mixfractions[1], 1.0 - 1e-5);
        EXPECT_EQ(mix->mixcompcount, 2);
        EXPECT_EQ(mix->mixcomponents[0], 2);
        EXPECT_EQ(mix->mixgroups[1], 17);
        EXPECT_EQ(mix->compgroups(1, 1), 1);
        EXPECT_EQ(mix->mixgroupcount, mix->aqueouscomponents()[2].groupcount + 1);
    }
    ASSERT_TRUE(mix->unifacaqueous(25.0, benzene(3), 0.0, boxes));
    EXPECT_LT(relative(mix->mixgamma[2], 2412.922393), 1e-6);
}

TEST_F(Engines, AqueousGroupsAreNotMerged) {
    // Two slots of group 2: each takes its own position after water.
    const compoundrec compound = compoundWith("split chain", {{1, 1}, {2, 2}, {3, 2}}, 80.0f, 6);
    ASSERT_TRUE(mix->unifacaqueous(25.0, compound, 1e-4, boxes));
    EXPECT_EQ(mix->mixgroupcount, 4);
    EXPECT_EQ((std::vector<int>{mix->mixgroups[1], mix->mixgroups[2], mix->mixgroups[3], mix->mixgroups[4]}),
              (std::vector<int>{17, 1, 2, 2}));
    EXPECT_EQ(mix->compgroups(3, 2), 4);
    // The same compound with its CH2 in one slot gives the same coefficients
    // (up to the single-precision sums of r and q).
    ASSERT_TRUE(mix->unifacaqueous(25.0, compoundWith("chain", {{1, 1}, {5, 2}}, 80.0f, 6), 1e-4, boxes));
    const double merged = mix->mixgamma[2];
    ASSERT_TRUE(mix->unifacaqueous(25.0, compound, 1e-4, boxes));
    EXPECT_NEAR(mix->mixgamma[2], merged, 1e-6 * merged);
}

TEST_F(Engines, AqueousCompoundNumberZeroGivesNoResult) {
    ASSERT_TRUE(mix->unifacaqueous(25.0, ethanol(3), 1e-5, boxes));
    const int groups = mix->mixgroupcount;
    EXPECT_FALSE(mix->unifacaqueous(25.0, benzene(0), 0.25, boxes));
    EXPECT_EQ(mix->mixgamma[2], 0.0);
    EXPECT_EQ(mix->mixgamma[1], 0.0);
    EXPECT_EQ(mix->mixfractions[2], 0.25);
    EXPECT_EQ(mix->mixfractions[1], 0.75);
    EXPECT_EQ(mix->mixgroupcount, groups); // nothing else is set up
    EXPECT_TRUE(boxes.shown.empty());
}

// The chain-length correction K: A (w - w0)^p, or -A (w0 - w)^p, added to
// both components when more than seven CH2 are present. A comes from record
// 79 with an alcohol group, 80 with an ester group, else 82.
TEST_F(Engines, AqueousChainLengthCorrection) {
    const struct {
        const char* what;
        compoundrec compound;
        float threshold;
        double K;
    } cases[] = {
        {"eight CH2", compoundWith("c10", {{2, 1}, {8, 2}}, 142.0f, 7), 5.0f, 0.1 * 9.0},
        {"eight CH2 and OH", compoundWith("c9ol", {{1, 1}, {8, 2}, {1, 15}}, 144.0f, 7), 5.0f, 0.3 * 9.0},
        {"eight CH2 and ester", compoundWith("ester", {{1, 1}, {8, 2}, {1, 23}}, 186.0f, 7), 5.0f, 0.2 * 9.0},
        {"both: the alcohol wins", compoundWith("both", {{8, 2}, {1, 23}, {1, 15}}, 186.0f, 7), 5.0f, 0.3 * 9.0},
        {"eight CH2 in two slots", compoundWith("split", {{2, 1}, {3, 2}, {5, 2}}, 142.0f, 7), 5.0f, 0.1 * 9.0},
        {"eight CH2 below the threshold", compoundWith("c10", {{2, 1}, {8, 2}}, 142.0f, 7), 10.0f, -0.1 * 4.0},
        {"seven CH2", compoundWith("c9", {{2, 1}, {7, 2}}, 128.0f, 7), 5.0f, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int r : {79, 80, 81, 82, 83}) tables->fragdata[static_cast<std::size_t>(r)].aqrow[17] = 0.0f;
        ASSERT_TRUE(mix->unifacaqueous(25.0, c.compound, 1e-6, boxes));
        const double w1 = mix->mixgamma[1], c1 = mix->mixgamma[2];
        tables->fragdata[79].aqrow[17] = 0.3f;
        tables->fragdata[80].aqrow[17] = 0.2f;
        tables->fragdata[82].aqrow[17] = 0.1f;
        tables->fragdata[81].aqrow[17] = 2.0f;
        tables->fragdata[83].aqrow[17] = c.threshold;
        ASSERT_TRUE(mix->unifacaqueous(25.0, c.compound, 1e-6, boxes));
        EXPECT_NEAR(std::log(mix->mixgamma[1] / w1), c.K, 1e-6);
        EXPECT_NEAR(std::log(mix->mixgamma[2] / c1), c.K, 1e-6);
    }
}

// The group correction M of the compound (water gets none).
TEST_F(Engines, AqueousGroupCorrection) {
    const struct {
        const char* what;
        compoundrec compound;
        double M;
    } cases[] = {
        {"two acid groups, light", compoundWith("diacid", {{2, 43}, {2, 2}}, 118.0f, 8), 2 * 0.5},
        {"two acid groups, heavy", compoundWith("diacid", {{2, 43}, {2, 2}}, 130.0f, 8), 0.0},
        {"three acid groups, heavy", compoundWith("triacid", {{3, 43}, {1, 3}}, 130.0f, 8), 3 * 0.125},
        {"three OH, light", compoundWith("triol", {{3, 15}, {3, 3}}, 92.0f, 8), 3 * 0.25 + 0.0},
        {"three OH, heavy", compoundWith("triol", {{3, 15}, {1, 3}}, 96.0f, 8), 3 * 0.0625},
        {"several slots", compoundWith("mix", {{3, 2}, {3, 15}, {2, 1}}, 100.0f, 8), 3 * 0.03125 + 3 * 0.0625},
        {"two of a group", compoundWith("pair", {{2, 2}, {2, 15}}, 200.0f, 8), 0.0},
        // The acid rule comes before the heavy-compound rule, which comes
        // before the alcohol rule; the weights are strict bounds.
        {"three acid groups, light", compoundWith("triacid", {{3, 43}, {1, 3}}, 100.0f, 8), 3 * 0.5},
        {"two acid groups at 120", compoundWith("diacid", {{2, 43}, {2, 2}}, 120.0f, 8), 0.0},
        {"three OH at 95", compoundWith("triol", {{3, 15}, {1, 3}}, 95.0f, 8), 3 * 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clear = [&] {
            for (auto& r : tables->fragdata2) r.frag2consts[kAqconst] = r.frag2consts[kAqmulti] = 0.0f;
        };
        clear();
        ASSERT_TRUE(mix->unifacaqueous(25.0, c.compound, 1e-6, boxes));
        const double w1 = mix->mixgamma[1], c1 = mix->mixgamma[2];
        tables->fragdata2[13].frag2consts[kAqconst] = 0.5f;
        tables->fragdata2[12].frag2consts[kAqconst] = 0.25f;
        tables->fragdata2[43].frag2consts[kAqmulti] = 0.125f;
        tables->fragdata2[15].frag2consts[kAqmulti] = 0.0625f;
        tables->fragdata2[2].frag2consts[kAqmulti] = 0.03125f;
        tables->fragdata2[3].frag2consts[kAqmulti] = 1000.0f; // three of group 3 only at MW 95 or less: not reached
        ASSERT_TRUE(mix->unifacaqueous(25.0, c.compound, 1e-6, boxes));
        EXPECT_NEAR(std::log(mix->mixgamma[1] / w1), 0.0, 1e-9);
        EXPECT_NEAR(std::log(mix->mixgamma[2] / c1), c.M, 1e-6);
    }
}

TEST_F(Engines, AqueousParameterLookUp) {
    tables->fragdata2[105].frag2consts[kAqwater] = 11.0f;
    tables->fragdata[5].aqrow[101] = 22.0f;
    const int main102 = tables->fragdata[102].nktab;
    ASSERT_GT(main102, 0);
    tables->fragdata[5].aqrow[static_cast<std::size_t>(main102)] = 33.0f;
    tables->fragdata[17].aqrow[101] = 44.0f;
    tables->fragdata[17].aqrow[static_cast<std::size_t>(tables->fragdata[105].nktab)] = -1.0f;
    const struct {
        int i, j;
        float value;
    } cases[] = {
        {17, 105, 11.0f}, // water with a group above 101: that group's aqwater
        {5, 101, 22.0f},  // column 101 itself
        {5, 102, 33.0f},  // column of group 102's main group
        {17, 101, 44.0f}, // water with 101 and below: the row
        {116, 5, 0.0f},   // beyond the fragment records
        {5, -1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        EXPECT_EQ(aqueousparam(*tables, c.i, c.j), c.value);
    }
}

} // namespace
