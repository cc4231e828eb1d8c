// The parameter and data records of the livestock models in the shipped
// collect.cwp, what a new livestock unit gets from them, and the models'
// entries in the model table.
#include "treatment/recordsfixture.h"

#include "core/defaults.h"
#include "core/paramdb.h"
#include "engine/calc.h"
#include "engine/road.h"
#include "engine/unitparms.h"
#include "estimation/databases.h"
#include "livestock/register.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven {
namespace {

class LivestockRecords : public testing::ParamRecords {
protected:
    std::vector<int> positions(int type) const {
        std::vector<int> out;
        const std::string list(db.record(400 + type).text1);
        for (int i = 1; i <= 20; ++i) out.push_back(listposition(list, i));
        return out;
    }

    // The parmlist of a new unit of `type` after the defaults.
    std::vector<double> newunit(int type) { return testing::newunit(db, type).parmlist; }
};

TEST_F(LivestockRecords, PitStorageAndImpoundmentLists) {
    const std::vector<int> pit{0, 41, 320, 321, 322, 0, 0, 323, 0, 0, 324, 325, 0, 0, 0, 0, 0, 0, 64, 0};
    const std::vector<int> lagoon{0, 41, 320, 321, 322, 326, 327, 328, 329, 330,
                                  331, 332, 333, 334, 0, 0, 0, 0, 64, 0};
    const std::vector<int> barn{0, 41, 335, 336, 337, 338, 0, 339, 340, 0, 0, 0, 0, 341, 342, 0, 0, 343, 64, 0};
    const std::vector<int> lot{0, 41, 344, 345, 346, 338, 347, 348, 0, 0, 0, 0, 0, 349, 350, 0, 0, 351, 64, 0};
    EXPECT_EQ(positions(60), pit);
    EXPECT_EQ(positions(51), lagoon);
    const std::vector<int> spray{0, 41, 370, 0, 371, 372, 373, 0, 374, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0};
    const std::vector<int> chamber{0, 41, 375, 376, 377, 378, 379, 380, 381, 0, 382, 383, 0, 384, 0, 0, 0, 0, 64, 0};
    const std::vector<int> field{0, 41, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> broadcast{0, 41, 362, 363, 364, 365, 356, 366, 367, 0, 368, 369, 0, 0, 0, 0, 0, 0, 64, 0};
    EXPECT_EQ(positions(52), barn);
    EXPECT_EQ(positions(58), lot);
    EXPECT_EQ(positions(53), spray);
    EXPECT_EQ(positions(54), chamber);
    EXPECT_EQ(positions(61), field);
    EXPECT_EQ(positions(59), broadcast);
    for (long n = 320; n <= 384; ++n) {
        const paramrec p = db.record(n);
        EXPECT_FALSE(std::string(p.caption.trimmed()).empty()) << n;
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty()) << n;
    }
}

// A default taken from the design table is the row's typical value.
TEST_F(LivestockRecords, DesignDefaultsAreTheTableRows) {
    const int named = testing::fordesignrows(db, "collect_livestock.tsv", "D: design_values.tsv ", true,
                                             [](const paramrec& p, const auto& d) {
                                                 EXPECT_EQ(p.defaultvalue, static_cast<float>(d.number("typical")));
                                             });
    EXPECT_GE(named, 6); // depth, storage time, the two animal masses, the two total porosities
}

TEST_F(LivestockRecords, ANewPitStorageTakesItsDefaults) {
    const std::vector<double> p = newunit(60);
    EXPECT_FLOAT_EQ(static_cast<float>(p[11]), 7); // dairy
    EXPECT_FLOAT_EQ(static_cast<float>(p[12]), 1); // the transfer calculation
    EXPECT_FLOAT_EQ(static_cast<float>(p[4]), 2.44f);
    EXPECT_FLOAT_EQ(static_cast<float>(p[8]), 273.9f);
    EXPECT_FLOAT_EQ(static_cast<float>(p[2]), 25);
    // Barns of dairy cattle and lots of beef cattle, management 0 (none).
    const std::vector<double> barn = newunit(52);
    EXPECT_FLOAT_EQ(static_cast<float>(barn[5]), 7);
    EXPECT_FLOAT_EQ(static_cast<float>(barn[4]), 1331.6f);
    EXPECT_EQ(barn[8], 0);
    EXPECT_EQ(barn[9], 0);
    const std::vector<double> lot = newunit(58);
    EXPECT_FLOAT_EQ(static_cast<float>(lot[5]), 8);
    EXPECT_FLOAT_EQ(static_cast<float>(lot[4]), 857.6f);
    EXPECT_EQ(lot[14], 0);
    const std::vector<double> q = newunit(51);
    for (int k : {7, 8, 10, 13, 14}) EXPECT_EQ(q[static_cast<std::size_t>(k)], 0) << k;
}

TEST_F(LivestockRecords, StorageRecords) {
    struct Row {
        long record;
        float cattle, swine, hens, poultry, horse, fur;
    } rows[] = {{601, 40, 48, 0, 0, 0, 0},
                {602, 30, 40, 40, 40, 25, 25},
                {603, 30, 40, 40, 40, 25, 25},
                {604, 30, 45, 55, 55, 12, 12},
                {605, 28, 25, 0, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        const paramrec p = db.record(r.record);
        EXPECT_TRUE(std::string(p.caption).starts_with("storage:"));
        EXPECT_NE(std::string(p.text1).find("IPCC"), std::string::npos);
        EXPECT_EQ(p.low, r.cattle);
        EXPECT_EQ(p.defaultvalue, r.swine);
        EXPECT_EQ(p.high, r.hens);
        const std::string numbers(p.text2);
        EXPECT_EQ(leadingnumber(numbers.substr(0, 10)), r.poultry);
        EXPECT_EQ(leadingnumber(numbers.substr(10, 10)), r.horse);
        EXPECT_EQ(leadingnumber(numbers.substr(20, 10)), r.fur);
    }
    // The species and release records without published values: zero
    // rates of their kind.
    for (long n : {530L, 531L, 536L, 538L, 541L, 580L, 582L, 583L, 584L, 600L}) {
        const paramrec p = db.record(n);
        EXPECT_TRUE(std::string(p.caption).starts_with("rate:")) << n;
        EXPECT_EQ(p.low, 0) << n;
    }
    // The release after field application: the published share of the
    // applied ammoniacal N lost as NH3 within 168 h (broadcast slurry: 48 %
    // for cattle, 33 % for pigs), times the slurry's TAN share of its N (0.55,
    // 0.71), of 165 lb N per acre, as ng NH3 per m2 and s over the 168 h;
    // the other species have no published flux.
    const double perm2 = 165 * 453.6 / 4046.87 * 17 / 14 * 1e9 / (168 * 3600); // ng NH3/m2-s per share
    const struct {
        long record;
        double share;
    } releases[] = {{581, 0.48 * 0.55}, {585, 0.33 * 0.71}, {586, 0.33 * 0.71}};
    for (const auto& r : releases) {
        const paramrec p = db.record(r.record);
        EXPECT_TRUE(std::string(p.caption).starts_with("rate:")) << r.record;
        EXPECT_NEAR(p.low, r.share * perm2, 1e-4 * r.share * perm2) << r.record;
        EXPECT_EQ(p.defaultvalue, 0) << r.record;
        EXPECT_EQ(p.high, 0) << r.record;
    }
    for (long n : {521L, 522L, 523L, 524L, 525L, 526L, 537L}) {
        const paramrec p = db.record(n);
        EXPECT_TRUE(std::string(p.caption).starts_with("solids:")) << n;
        EXPECT_EQ(p.low, 0) << n;
    }
}

TEST(LivestockRegistration, ModelsOnTheTable) {
    Road road;
    registerlivestock(road);
    for (ModelStep s : {ModelStep::pitstoragemodel, ModelStep::impoundmentmodel, ModelStep::feedlotmodel,
                        ModelStep::confinementmodel, ModelStep::unit62model, ModelStep::fieldapplicationmodel,
                        ModelStep::broadcastmodel, ModelStep::sprayfieldmodel,
                        ModelStep::fluxchambermodel})
        EXPECT_TRUE(road.models.filled(s)) << modelstepname(s);
}

} // namespace
} // namespace tarven
