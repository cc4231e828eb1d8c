// The clarifiers' parameter records in the shipped collect.cwp, and what a new
// circular or rectangular clarifier gets from them.
#include "recordsfixture.h"

#include "core/paramdb.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven {
namespace {

class ClarifierRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR)); }
    ParamDatabase db;
};

TEST_F(ClarifierRecords, RecordsAndTypeLists) {
    struct Row {
        long record;
        const char* caption;
        float low, def, high;
    } rows[] = {
        {141, "diameter, m", 7.6f, 18.3f, 45.7f},
        {142, "depth, m", 2.13f, 3.5f, 0},
        {143, "settled fraction of suspended solids", 0, 0, 1},
        {144, "weir drop, cm", 0, 0, 0},
        {145, "weir length as a multiple of the rim", 0, 1, 0},
        {146, "liquid-side switch (above 0.01: 0.13)", 0, 0, 0},
        {147, "vent air per area, m3/s per m2", 0, 0, 0},
        {148, "cover (1 covered)", 0, 0, 1},
        {149, "depth at which the flow enters, cm", 0, 0, 0},
        {150, "weir length, m", 0, 0, 0},
        {151, "length of one clarifier, m", 0, 0, 0},
        {152, "width of one clarifier, m", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        const paramrec p = db.record(r.record);
        EXPECT_EQ(std::string(p.caption.trimmed()), r.caption);
        EXPECT_EQ(p.low, r.low);
        EXPECT_EQ(p.defaultvalue, r.def);
        EXPECT_EQ(p.high, r.high);
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty());
    }
    const std::array<int, 19> circular{0, 41, 141, 142, 143, 144, 145, 146, 0, 100, 0, 0, 0, 0, 101, 147, 148, 0, 64};
    const std::array<int, 19> rectangular{0, 41, 149, 142, 0, 144, 150, 151, 152, 100, 0, 0, 0, 0, 101, 147, 148, 0, 64};
    for (int t : {25, 32, 40}) {
        const std::string list(db.record(400 + t).text1);
        for (int i = 1; i <= 20; ++i) {
            const int expected = i > 19 ? 0 : (t == 40 ? rectangular : circular)[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(listposition(list, i), expected) << "type " << t << " position " << i;
        }
    }
}

// A range taken from the design table around a default of another origin
// is the row's low and high (an end the row leaves empty is 0).
TEST_F(ClarifierRecords, RangesFromTheDesignTableAreItsRows) {
    const std::string sources = TARVEN_DATA_SOURCE_DIR;
    const datagen::TsvTable design = datagen::TsvTable::read(sources + "design_values.tsv", {"key", "typical"});
    const datagen::TsvTable own = datagen::TsvTable::read(sources + "collect_clarifier.tsv");
    int named = 0;
    for (const auto& row : own.rows()) {
        const std::string source = row.text("source");
        const std::string head = "range: design_values.tsv ";
        const auto at = source.find(head);
        if (at == std::string::npos) continue;
        const auto start = at + head.size();
        const std::string key = source.substr(start, source.find_first_of(" :", start) - start);
        SCOPED_TRACE(key);
        for (const auto& d : design.rows()) {
            if (d.text("key") != key) continue;
            const paramrec p = db.record(row.integer("record", 1, 700));
            EXPECT_EQ(p.low, d.empty("low") ? 0.0f : static_cast<float>(d.number("low")));
            EXPECT_EQ(p.high, d.empty("high") ? 0.0f : static_cast<float>(d.number("high")));
            ++named;
        }
    }
    EXPECT_EQ(named, 2); // diameter, depth
}

// New clarifiers follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(ClarifierRecords, NewClarifiersTakeTheirDefaults) {
    // Elements 2 to 19: temperature, then the type's own, count 1 at 10, pH 7.
    const std::array<double, 20> circular{0, 0, 25, 18.3, 3.5, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    const std::array<double, 20> rectangular{0, 0, 25, 0, 3.5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    for (int type : {25, 32}) testing::expectnewunitparms(db, type, circular);
    testing::expectnewunitparms(db, 40, rectangular);
}

} // namespace
} // namespace tarven
