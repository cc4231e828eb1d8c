// The parameter records of the exposed waste and the discharge pipe in the
// shipped collect.cwp, and what new units of these types get from them.
#include "core/defaults.h"
#include "core/paramdb.h"
#include "engine/calc.h"
#include "engine/unitparms.h"
#include "estimation/databases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarven {
namespace {

class StorageRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR)); }
    ParamDatabase db;
};

TEST_F(StorageRecords, RecordsAndTypeLists) {
    struct Row {
        long record;
        const char* caption;
        float low, def, high;
    } rows[] = {
        {218, "percentage P, %", 0, 100, 100},
        {219, "length, m", 0, 5, 0},
        {220, "width, m", 0, 5, 0},
        {221, "depth of the waste, m", 0, 0.07f, 0},
        {222, "density of the waste, g/cm3", 0, 1, 0},
        {223, "exposure time, months", 0, 0.033f, 0},
        {224, "molecular weight of the waste, g/mol", 0, 99, 0},
        {225, "pipe diameter, cm", 0, 10.16f, 15.24f},
        {226, "exposed drop, cm", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        const paramrec p = db.record(r.record);
        EXPECT_EQ(std::string(p.caption.trimmed()), r.caption);
        EXPECT_EQ(p.low, r.low);
        EXPECT_EQ(p.defaultvalue, r.def);
        EXPECT_EQ(p.high, r.high);
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty());
        EXPECT_TRUE(std::string(p.text2.trimmed()).empty());
    }
    const std::map<int, std::vector<int>> lists = {
        {35, {0, 41, 218, 219, 220, 221, 0, 222, 223, 224, 0, 0, 0, 0, 0, 0, 0, 0, 64}},
        {56, {0, 41, 225, 226, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64}},
    };
    for (const auto& [type, positions] : lists) {
        const std::string list(db.record(400 + type).text1);
        for (int i = 1; i <= 20; ++i) {
            const int expected = i > 19 ? 0 : positions[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(listposition(list, i), expected) << "type " << type << " position " << i;
        }
    }
}

// New units follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(StorageRecords, NewUnitsTakeTheirDefaults) {
    const std::map<int, std::vector<double>> expected = {
        // Elements 2 to 19: temperature, the type's own, pH 7.
        {35, {25, 100, 5, 5, 0.07, 0, 1, 0.033, 99, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {56, {25, 10.16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    };
    for (const auto& [type, values] : expected) {
        SCOPED_TRACE(type);
        auto project = std::make_unique<Project>();
        project->unitcount = 1;
        project->units[1].type = static_cast<std::uint8_t>(type);
        project->units[1].endunit = 1;
        std::vector<double> parmlist(901);
        std::int16_t worktype = 0;
        const auto names = readunittypelist(db);
        DefaultsWork w{*project, db, parmlist, worktype, names};
        resetdefaults(w);
        showtypedefaults(w, 1);

        Databases databases;
        auto calc = std::make_unique<Calc>(databases.unifac);
        loadunitparms(*project, *calc, 1);
        for (int k = 2; k <= 19; ++k) {
            const double v = values[static_cast<std::size_t>(k - 2)];
            EXPECT_NEAR(calc->parmlist[static_cast<std::size_t>(k)], v, std::fabs(v) * 1e-6) << "element " << k;
        }
    }
}

} // namespace
} // namespace tarven
