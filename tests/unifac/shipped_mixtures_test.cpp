// The shipped compound database in mixtures: a mixture names database record
// n by the identifier -n, so every compound with a group code must be reachable
// that way and compute as it does when it is the current compound.
#include "mixfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarven;
using namespace tarven::unifac;

namespace {

class ShippedMixtures : public tarven::testing::MixtureFixture {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(db.openFiles(TARVEN_BUILD_DATA_DIR, &error)) << error;
    }

    // Water (component 1) and the compound `id` at mole fraction 0.001, 25 C;
    // the current compound is `current`.
    void waterAnd(UnifacMixture& m, std::span<mixcomprec> c, int id, const compoundrec& current) {
        m.mixcomponents[1] = kSolventWater;
        m.mixcomponents[2] = static_cast<std::int16_t>(id);
        m.mixcomponents[3] = 0;
        m.setmixture(c, current, db);
        m.mixfractions[1] = 0.999;
        m.mixfractions[2] = 0.001;
        m.unifacgamma(25.0, 2, c, boxes);
    }

    CompoundDatabases db;
};

bool hasCode(const compoundrec& r) { return codefromrecord(r).find_first_not_of(' ') != std::string::npos; }

TEST_F(ShippedMixtures, EveryCompoundEntersAMixtureByItsRecordNumberAsItDoesAsTheCurrentCompound) {
    UnifacMixture asCurrent(*tables);
    std::array<mixcomprec, kMaxComponents + 1> currentComps{};
    const compoundrec none; // no current compound for the mixtures by record number
    ASSERT_GT(db.recordCount(), 0);
    for (long n = 1; n <= db.recordCount(); ++n) {
        const compoundrec rec = db.master(n);
        if (!hasCode(rec)) continue;
        SCOPED_TRACE(std::to_string(n) + " " + trimmedName(rec));
        ASSERT_TRUE(namesDatabaseRecord(n)) << "a mixture cannot name this record";

        waterAnd(*mix, comps, static_cast<int>(-n), none);
        waterAnd(asCurrent, currentComps, 1, rec);
        EXPECT_EQ(comps[2].name, currentComps[2].name);
        EXPECT_EQ(comps[2].mw, rec.mw);
        EXPECT_EQ(comps[2].groupcount, currentComps[2].groupcount);
        EXPECT_EQ(mix->mixgamma[1], asCurrent.mixgamma[1]);
        EXPECT_EQ(mix->mixgamma[2], asCurrent.mixgamma[2]);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// Acetonitrile (record 549: once CH3CN, group 41, main group 19) in water by
// its record number, against the published equations:
//   python3 -c "import sys; sys.path.insert(0, 'tests/unifac'); import unifac_reference as u;
//               print(u.unifac([u.WATER, {41: 1}], [0.999, 0.001], 25.0))"
// gives 1.000003538 for water and 13.06212687 for acetonitrile.
TEST_F(ShippedMixtures, AcetonitrileByItsRecordNumberMeetsTheIndependentValue) {
    const compoundrec none;
    ASSERT_EQ(trimmedName(db.master(549)), "acetonitrile");
    waterAnd(*mix, comps, -549, none);
    EXPECT_EQ(comps[2].name, fixedText("acetonitrile", kComponentNameWidth));
    ASSERT_EQ(mix->mixgroupcount, 2);
    EXPECT_EQ(mix->mixgroups[2], 41);
    // The group constants are single precision in the data files.
    EXPECT_NEAR(mix->mixgamma[1], 1.000003538, 1e-6);
    EXPECT_NEAR(mix->mixgamma[2], 13.06212687, 13.06212687 * 1e-6);
}

} // namespace
