// Building mixtures: the component sources, the built-in solvents, the
// numbering of the distinct groups and the table limits.
#include "mixfixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarven;
using namespace tarven::unifac;
using tarven::testing::benzene;
using tarven::testing::compoundWith;
using tarven::testing::ethanol;
using tarven::testing::SmallDatabase;

namespace {

class Mixtures : public tarven::testing::MixtureFixture {
protected:

    void list(std::initializer_list<int> ids) {
        int i = 1;
        for (int id : ids) mix->mixcomponents[static_cast<std::size_t>(i++)] = static_cast<std::int16_t>(id);
        mix->mixcomponents[static_cast<std::size_t>(i)] = 0;
    }
    // (count, group) of slots 1..n of row r, groups as numbers (before
    // setmixture) or positions (after).
    std::vector<std::pair<int, int>> row(int r, int n) const {
        std::vector<std::pair<int, int>> out;
        for (int s = 1; s <= n; ++s) out.emplace_back(mix->compcounts(s, r), mix->compgroups(s, r));
        return out;
    }
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(Mixtures, BuiltInSolventsCarryTheirNamesWeightsAndGroups) {
    const struct {
        int id;
        const char* name;
        float mw;
        Pairs groups; // (count, group)
    } cases[] = {
        {-1, "water", 18.015f, {{1, 17}}},
        {-2, "octanol", 130.3f, {{1, 1}, {7, 2}, {1, 15}}},
        {-3, "50 percent PEG", 115.0f, {{1, 2}, {1, 15}, {3, 17}, {1, 26}}},
        {-4, "CELL WALL", 161.0f, {{4, 2}, {1, 15}, {22, 1}, {31, 0}}},
        {-5, "PEG400", 400.0f, {{10, 2}, {2, 15}, {8, 26}}},
        {-6, "organic carbon", 315.0f, {{4, 2}, {2, 3}, {2, 15}, {1, 23}, {1, 43}, {1, 62}}},
    };
    const compoundrec current = benzene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comps[3].antoinea = 7.5f; // a solvent leaves the component's Antoine constants alone
        ASSERT_TRUE(mix->addcomponent(c.id, comps, 3, current, closedDb));
        EXPECT_EQ(comps[3].name, fixedText(c.name, 40));
        EXPECT_FLOAT_EQ(comps[3].mw, c.mw);
        EXPECT_EQ(comps[3].antoinea, 7.5f);
        ASSERT_EQ(comps[3].groupcount, static_cast<int>(c.groups.size()));
        EXPECT_EQ(row(3, comps[3].groupcount), c.groups);
    }
}

TEST_F(Mixtures, ComponentsComeFromTheCurrentCompoundOrTheDatabase) {
    compoundrec oil = compoundWith("reference oil", {{2, 1}, {10, 2}}, 142.0f);
    oil.antoinea = 6.9f;
    oil.antoineb = 1500.0f;
    oil.antoinec = 200.0f;
    SmallDatabase data(763, {{7, ethanol()}, {9, compoundWith("dodecane", {{2, 1}, {10, 2}}, 170.3f)}, {763, oil}});
    compoundrec current = benzene(42);
    current.antoinea = 6.9f;
    const compoundrec before = current;

    const struct {
        int id;
        const char* name;
        float mw;
        Pairs groups;
    } cases[] = {
        {0, "benzene", 78.11f, {{6, 10}}},
        {8, "benzene", 78.11f, {{6, 10}}}, // 0 or above: the current compound, never record 8
        {-7, "ethanol", 46.07f, {{1, 1}, {1, 2}, {1, 15}}},
        {-8, "reference oil", 142.0f, {{2, 1}, {10, 2}}},
        {-9, "dodecane", 170.3f, {{2, 1}, {10, 2}}},
        {-800, "", 0.0f, {}}, // past the end of the database: the blank record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(mix->addcomponent(c.id, comps, 1, current, data.db()));
        EXPECT_EQ(comps[1].name, fixedText(c.name, 40));
        EXPECT_FLOAT_EQ(comps[1].mw, c.mw);
        EXPECT_EQ(comps[1].groupcount, static_cast<int>(c.groups.size()));
        EXPECT_EQ(row(1, comps[1].groupcount), c.groups);
    }
    // The record's Antoine constants come with it; the current compound is
    // left as it was.
    ASSERT_TRUE(mix->addcomponent(-8, comps, 1, current, data.db()));
    EXPECT_EQ(comps[1].antoineb, 1500.0f);
    EXPECT_EQ(comps[1].antoinec, 200.0f);
    EXPECT_EQ(current, before);
    EXPECT_EQ(mix->workcode.substr(0, 5), "221:2");
}

TEST_F(Mixtures, SharedGroupsTakeOnePositionInOrderOfFirstAppearance) {
    SmallDatabase data(10, {{10, compoundWith("diol", {{1, 2}, {1, 15}, {2, 2}, {1, 15}}, 62.0f)}});
    list({-1, 5, -2, -10});
    mix->setmixture(comps, ethanol(), data.db());

    EXPECT_EQ(mix->mixcompcount, 4);
    EXPECT_EQ(mix->mixcomponents[0], 4);
    ASSERT_EQ(mix->mixgroupcount, 4);
    EXPECT_EQ((std::vector<int>(mix->mixgroups.begin() + 1, mix->mixgroups.begin() + 5)),
              (std::vector<int>{17, 1, 2, 15}));
    EXPECT_EQ(row(1, 1), (Pairs{{1, 1}}));
    EXPECT_EQ(row(2, 3), (Pairs{{1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(row(3, 3), (Pairs{{1, 2}, {7, 3}, {1, 4}}));
    // A group named in two slots of one component takes one position.
    EXPECT_EQ(row(4, 4), (Pairs{{1, 3}, {1, 4}, {2, 3}, {1, 4}}));
}

TEST_F(Mixtures, AComponentWithoutGroupsLeavesTheNumberingToTheNext) {
    SmallDatabase data(12, {{12, compoundWith("no code", {}, 50.0f)}});
    list({-12, -1});
    mix->setmixture(comps, ethanol(), data.db());
    EXPECT_EQ(comps[1].groupcount, 0);
    ASSERT_EQ(mix->mixgroupcount, 1);
    EXPECT_EQ(mix->mixgroups[1], 17);
    EXPECT_EQ(mix->compgroups(1, 2), 1);
}

TEST_F(Mixtures, TheListEndsAtItsFirstZeroAndOlderRowsAreCleared) {
    list({-2, -3, -4});
    mix->setmixture(comps, ethanol(), closedDb);
    EXPECT_EQ(mix->mixcompcount, 3);

    // A caller that writes only its own two entries: the third entry of the
    // older list is taken as a further component.
    mix->mixcomponents[1] = -1;
    mix->mixcomponents[2] = 5;
    mix->setmixture(comps, ethanol(), closedDb);
    EXPECT_EQ(mix->mixcompcount, 3);
    EXPECT_EQ(comps[2].name, fixedText("ethanol", 40));
    EXPECT_EQ(comps[3].name, fixedText("CELL WALL", 40));

    // Ended by 0: two components, and row 3 holds nothing any more.
    mix->mixcomponents[3] = 0;
    mix->setmixture(comps, ethanol(), closedDb);
    EXPECT_EQ(mix->mixcompcount, 2);
    EXPECT_EQ(mix->mixcomponents[0], 2);
    EXPECT_EQ(row(3, 4), (Pairs{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

// A list without a 0 keeps the count it had; a count beyond 35 loads rows 1
// to 35 only, and the engine refuses the mixture.
TEST_F(Mixtures, ACountBeyondTheTablesLoadsWhatFitsAndGetsNoResult) {
    for (int i = 1; i < kComponentListSlots; ++i) mix->mixcomponents[static_cast<std::size_t>(i)] = -1;
    mix->mixcompcount = 36;
    mix->mixgamma.fill(3.0);
    mix->setmixture(comps, ethanol(), closedDb);
    EXPECT_EQ(mix->mixcompcount, 36);
    EXPECT_EQ(mix->mixcomponents[0], 36);
    EXPECT_EQ(comps[35].name, fixedText("water", 40));
    EXPECT_EQ(mix->mixgroupcount, 1);

    for (int j = 1; j <= kMaxComponents; ++j) mix->mixfractions[static_cast<std::size_t>(j)] = 1.0 / 35;
    EXPECT_FALSE(mix->unifacgamma(25.0, mix->mixcompcount, comps, boxes));
    EXPECT_EQ(mix->mixgamma[1], 0.0);
    EXPECT_EQ(mix->mixgamma[35], 0.0);
    // Thirty-five waters are a pure liquid.
    ASSERT_TRUE(mix->unifacgamma(25.0, 35, comps, boxes));
    EXPECT_NEAR(mix->mixgamma[35], 1.0, 1e-12);
}

TEST_F(Mixtures, AComponentTableShorterThanTheListIsNotWrittenPast) {
    std::array<mixcomprec, 3> small{}; // slots 0 to 2
    list({-1, -2, -3, -5});
    mix->setmixture(small, ethanol(), closedDb);
    EXPECT_EQ(mix->mixcompcount, 4);
    EXPECT_EQ(small[2].name, fixedText("octanol", 40));
    EXPECT_EQ(mix->mixgroupcount, 4); // the groups of the two components loaded
    EXPECT_FALSE(mix->addcomponent(-1, small, 3, ethanol(), closedDb));
    EXPECT_FALSE(mix->addcomponent(-1, comps, 36, ethanol(), closedDb));
    EXPECT_FALSE(mix->unifacgamma(25.0, 4, small, boxes));
    ASSERT_TRUE(mix->unifacgamma(25.0, 2, small, boxes));
}

// 44 distinct groups: the list of groups holds them all, the engine refuses
// them and says "no result" without a message.
TEST_F(Mixtures, MoreThan35DistinctGroupsGetNoResult) {
    std::map<int, compoundrec> records;
    for (int c = 0; c < 4; ++c) {
        const int g = 1 + 11 * c;
        records[20 + c] = compoundWith("wide " + std::to_string(c),
                                       {{1, g}, {1, g + 1}, {1, g + 2}, {1, g + 3}, {1, g + 4}, {1, g + 5},
                                        {1, g + 6}, {1, g + 7}, {1, g + 8}, {1, g + 9}, {1, g + 10}});
    }
    SmallDatabase data(23, records);
    list({-20, -21, -22, -23});
    mix->setmixture(comps, ethanol(), data.db());
    ASSERT_EQ(mix->mixgroupcount, 44);
    EXPECT_EQ(mix->mixgroups[44], 44);
    EXPECT_EQ(mix->compgroups(11, 4), 44);

    mix->mixgamma.fill(2.0);
    mix->mixfractions[1] = mix->mixfractions[2] = mix->mixfractions[3] = mix->mixfractions[4] = 0.25;
    EXPECT_FALSE(mix->unifacgamma(25.0, 4, comps, boxes));
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(mix->mixgamma[static_cast<std::size_t>(j)], 0.0);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
