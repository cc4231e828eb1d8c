// The data files that the build writes, read back with loadunifac and checked
// against the published UNIFAC tables.
#include "unifac/groupdata.h"

#include "core/fixedrec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tarven::unifac;

namespace {
class ShippedGroupData : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(loadunifac(TARVEN_BUILD_DATA_DIR, *tables_, error)) << error;
    }
    const UnifacTables& shipped() const { return *tables_; }

private:
    std::unique_ptr<UnifacTables> tables_ = std::make_unique<UnifacTables>();
};
} // namespace

TEST_F(ShippedGroupData, PublishedSubgroupsKeepTheirPublishedConstants) {
    const struct { int group; const char* name; double r, q; int main; } published[] = {
        {1, "CH3", 0.9011, 0.848, 1},     {10, "ACH", 0.5313, 0.4, 3},       {15, "OH", 1.0, 1.2, 5},
        {17, "H2O", 0.92, 1.4, 7},        {23, "CH2COO", 1.6764, 1.42, 11}, {53, "CCL4", 3.39, 2.91, 24},
        {9, "C=C", 0.6605, 0.485, 2},     {70, "CL-(C=C)", 0.791, 0.724, 37}, {84, "SIO", 1.1044, 0.4657, 43},
        {98, "CONH2", 1.4515, 1.248, 46}, {87, "CON(CH3)2", 2.8589, 2.428, 46},
    };
    const UnifacTables& t = shipped();
    for (const auto& p : published) {
        SCOPED_TRACE(p.name);
        EXPECT_DOUBLE_EQ(t.grouptable.rr[p.group], p.group < 90 ? p.r : static_cast<float>(p.r));
        EXPECT_DOUBLE_EQ(t.grouptable.qq[p.group], p.group < 90 ? p.q : static_cast<float>(p.q));
        EXPECT_EQ(t.grouptable.nktab[p.group], p.main);
        EXPECT_EQ(t.fragdata[p.group].rr, static_cast<float>(p.r));
        EXPECT_EQ(t.fragdata[p.group].qq, static_cast<float>(p.q));
        EXPECT_EQ(t.fragdata[p.group].nktab, p.main);
        EXPECT_EQ(t.fragdata[p.group].gnam, tarven::fixedText(p.name, 12));
    }
}

// Fragments without a published subgroup of their own: R and Q are sums and
// differences of published subgroups, the main group that of the closest one.
// Group 85 is a bare tertiary amine nitrogen (drawn as N with three bonds, with
// the boiling-point constants of CH2N less CH2), not the published NMP molecule.
TEST_F(ShippedGroupData, OwnFragmentsTakeTheirConstantsFromPublishedSubgroups) {
    const struct { int group; double r, q; int main; double mw; } own[] = {
        {85, 0.9597 - 0.6744, 0.632 - 0.54, 16, 14.0067},                     // CH2N - CH2
        {86, 2.4054 - 2 * 0.6744, 1.812 - 2 * 0.54, 46, 42.0168},             // CON(CH2)2 - 2 CH2
        {93, 0.3652 + 0.9492, 0.12 + 0.832, 33, 12.0107 + 79.904},            // AC + BR
        {99, 1.3863 - 0.6744, 1.06 - 0.54, 48, 32.065},                       // CH2S - CH2
        {105, 0.9183 - 0.6744 + 2.0086 - 0.9011, 0.78 - 0.54 + 1.868 - 0.848, 26, 62.0049}, // O + NO2
    };
    const UnifacTables& t = shipped();
    for (const auto& o : own) {
        SCOPED_TRACE(o.group);
        EXPECT_NEAR(t.fragdata[o.group].rr, o.r, 1e-6);
        EXPECT_NEAR(t.fragdata[o.group].qq, o.q, 1e-6);
        EXPECT_EQ(static_cast<int>(t.fragdata[o.group].nktab), o.main);
        EXPECT_EQ(t.grouptable.nktab[o.group], o.main);
        EXPECT_NEAR(t.fragdata[o.group].fmwt, o.mw, 1e-3);
    }
    EXPECT_DOUBLE_EQ(t.grouptable.rr[85], 0.2853); // the text file carries the sum as written
}

TEST_F(ShippedGroupData, EveryGroupTo105IsFilledAndTheGroupsFrom90AreNamedFromTheFragmentRecords) {
    const UnifacTables& t = shipped();
    EXPECT_EQ(t.fragcount, 105);
    for (int g = 1; g <= 105; ++g) {
        SCOPED_TRACE(g);
        EXPECT_GT(t.fragdata[g].rr, 0);
        EXPECT_GT(t.fragdata[g].fmwt, 0);
        EXPECT_GE(t.grouptable.nktab[g], 1);
        EXPECT_EQ(t.grouptable.nktab[g], t.fragdata[g].nktab);
        EXPECT_FALSE(t.grouptable.name[g].empty());
    }
    EXPECT_EQ(t.grouptable.name[90], "ACCOCH3     ");
    EXPECT_EQ(t.grouptable.name[89], "CON(CH2)2");
    // The general engine takes group 98 as group 86: both are amides of main group 46.
    EXPECT_EQ(t.grouptable.nktab[98], t.grouptable.nktab[86]);
    EXPECT_EQ(std::filesystem::file_size(std::string(TARVEN_BUILD_DATA_DIR) + "fragmentdata.CH7"), 105u * 873u);
    EXPECT_EQ(std::filesystem::file_size(std::string(TARVEN_BUILD_DATA_DIR) + "fragmentdata2.CH7"), 105u * 1044u);
}

TEST_F(ShippedGroupData, InteractionParametersArePublishedOrMarkedAsMissing) {
    const UnifacTables& t = shipped();
    // CH2 with H2O, both ways.
    EXPECT_DOUBLE_EQ(t.interactparm[1][7], 1318);
    EXPECT_DOUBLE_EQ(t.interactparm[7][1], 300);
    EXPECT_EQ(t.interactflag[1][7], 0);
    EXPECT_DOUBLE_EQ(t.interactparm[46][7], -509.3);
    EXPECT_DOUBLE_EQ(t.interactparm[1][2], 86.02);
    // No published a(2, 27): marker 8 and 0.
    EXPECT_EQ(t.interactflag[2][27], 8);
    EXPECT_EQ(t.interactparm[2][27], 0);
    // A main group with itself: 0 and an ordinary marker.
    EXPECT_EQ(t.interactflag[5][5], 0);
    EXPECT_EQ(t.interactparm[5][5], 0);
    // Beyond 46 x 49 nothing is filled.
    EXPECT_EQ(t.interactparm[47][1], 0);
    EXPECT_EQ(t.interactflag[1][50], 0);
}

TEST_F(ShippedGroupData, PairsWithoutARealParameterAreNamed) {
    const UnifacTables& t = shipped();
    // Marker 8: CL-(C=C) (main group 37) with water has no published
    // parameter either way; beyond the 46 x 49 table the engine reads 0 even
    // where one is published (ACH with thiophene's main group 50, a(3, 50) =
    // -39.16 K in the source).
    EXPECT_EQ(pairdata(t, 37, 7), PairData::unpublished);
    EXPECT_EQ(pairdata(t, 7, 37), PairData::unpublished);
    EXPECT_EQ(pairdata(t, 3, 50), PairData::beyondTable);
    EXPECT_EQ(pairdata(t, 48, 1), PairData::beyondTable);
    EXPECT_EQ(pairdata(t, 1, 7), PairData::published);
    EXPECT_EQ(pairdata(t, 37, 37), PairData::published);

    // Tetrachloroethylene in water: C=C, CL-(C=C), H2O; of its three pairs
    // only CL-(C=C)/H2O lacks a parameter. Named once, by the first group of
    // each main group in list order.
    const int tetrachloroethylene[] = {17, 9, 70};
    const std::vector<MissingPair> pairs = missingpairs(t, tetrachloroethylene);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], (MissingPair{17, 70, PairData::unpublished}));
    EXPECT_EQ(describe(t, pairs[0]), "no UNIFAC parameters for CL-(C=C) with H2O");

    // Thiophene's ring sulfur (group 100, main group 50) with ACH and water:
    // nothing in the table carries main group 50.
    const int thiophene[] = {17, 10, 100, 10};
    const std::vector<MissingPair> ring = missingpairs(t, thiophene);
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(describe(t, ring[0]), "no UNIFAC parameters for AS with H2O (beyond the group data)");
    EXPECT_EQ(describe(t, ring[1]), "no UNIFAC parameters for AS with ACH (beyond the group data)");

    // Toluene in water: every pair published. Numbers outside the table and
    // groups without a main group are passed over.
    const int toluene[] = {17, 10, 12, 0, -3, 500};
    EXPECT_TRUE(missingpairs(t, toluene).empty());
}

TEST_F(ShippedGroupData, WeightsAndMassFractionsFollowTheFormulas) {
    const UnifacTables& t = shipped();
    EXPECT_NEAR(t.grouptable.fmwt[1], 15.035, 0.001);  // CH3
    EXPECT_NEAR(t.grouptable.fcar[1], 12.0107 / 15.03452, 1e-6);
    EXPECT_NEAR(t.grouptable.fmwt[17], 18.015, 0.001); // H2O
    EXPECT_EQ(t.grouptable.fcar[17], 0);
    EXPECT_NEAR(t.grouptable.fmwt[53], 153.82, 0.01);  // CCl4
    EXPECT_NEAR(t.grouptable.fchl[53], 4 * 35.453 / 153.8227, 1e-6);
    EXPECT_NEAR(t.fragdata[92].fchl, 35.453 / 61.49028, 1e-6); // AC-CH2Cl: C2H2Cl
    EXPECT_NEAR(t.fragdata[70].fchl, 1.0, 1e-7);
}

TEST_F(ShippedGroupData, AqueousRowsHoldTheStandardParametersByGroupColumn) {
    const UnifacTables& t = shipped();
    EXPECT_EQ(t.fragdata[1].aqrow[17], 1318.0f);    // CH3 row, water column
    EXPECT_EQ(t.fragdata[17].aqrow[2], 300.0f);     // water row, CH2 column
    EXPECT_EQ(t.fragdata[1].aqrow[2], 0.0f);        // one main group
    EXPECT_EQ(t.fragdata[98].aqrow[17], -509.3f);   // CONH2 with water: a(46, 7)
    // Records 79-83 carry the chain-length correction in column 17, switched off.
    for (int g = 79; g <= 83; ++g) EXPECT_EQ(t.fragdata[g].aqrow[17], 0.0f) << g;
    EXPECT_EQ(t.fragdata[79].aqrow[1], -34.36f);     // the rest of the row keeps a(42, n)
    // Water with a group: a(7, 19) for the bonded nitrile, a(7, 46) for CONH2.
    EXPECT_EQ(t.fragdata2[103].frag2consts[kAqwater], 112.6f);
    EXPECT_EQ(t.fragdata2[98].frag2consts[kWaterint], 835.6f);
    // Constants without a value at hand stay 0: water has no boiling-point
    // constants, and the aqueous group correction none.
    EXPECT_EQ(t.fragdata2[17].frag2consts[kBpa], 0.0f);
    EXPECT_EQ(t.fragdata2[12].frag2consts[kAqconst], 0.0f);
}

TEST(ShippedFolderFile, FolderFilePointsAtTheDataAndAnExistingWorkFolder) {
    tarven::Bytes raw;
    ASSERT_TRUE(tarven::readWholeFile(std::string(TARVEN_BINARY_DIR) + "/bin/DIRTVRN", raw));
    std::string text(raw.begin(), raw.end());
    const std::size_t eol = text.find('\n');
    ASSERT_NE(eol, std::string::npos);
    const std::string data = text.substr(0, eol);
    const std::string work = text.substr(eol + 1, text.find('\n', eol + 1) - eol - 1);
    EXPECT_EQ(std::filesystem::path(data), std::filesystem::path(TARVEN_BUILD_DATA_DIR).lexically_normal());
    EXPECT_EQ(data.back(), '/');
    EXPECT_EQ(work.back(), '/');
    EXPECT_TRUE(std::filesystem::path(work).is_absolute());
    EXPECT_TRUE(std::filesystem::is_directory(work));
}
