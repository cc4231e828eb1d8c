// The aerated basins' parameter records in the shipped collect.cwp, and what
// a new basin of each type gets from them.
#include "recordsfixture.h"

#include "core/paramdb.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

class BasinRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR)); }
    ParamDatabase db;
};

// The type lists, positions 1 to 19 (position 20 names nothing).
const std::map<int, std::array<int, 19>> kLists = {
    {24, {0, 41, 131, 132, 133, 134, 135, 136, 121, 122, 123, 124, 125, 126, 127, 101, 129, 137, 64}},
    {26, {0, 41, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 64}},
    {28, {0, 41, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 64}},
    {29, {0, 41, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 64}},
    {30, {0, 41, 115, 116, 117, 138, 139, 0, 0, 0, 0, 0, 125, 126, 140, 128, 129, 0, 64}},
    {38, {0, 41, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 101, 64}},
};

TEST_F(BasinRecords, RecordsAndTypeLists) {
    struct Row {
        long record;
        float low, def, high;
    } rows[] = {
        {115, 0, 0, 0},     {116, 0, 0, 0},       {117, 3.66f, 5.64f, 7.62f}, {118, 0, 100, 0},
        {119, 0, 2, 0},     {120, 1, 75, 150},    {121, 0, 60, 0},            {122, 30, 1200, 1800},
        {123, 0, 0.83f, 1}, {124, 0, 0.83f, 1},   {125, 0, 0, 2},             {126, 0, 0, 0},
        {127, 0, 0, 0},     {128, 0, 0.3f, 0},    {129, -1, 0, 1},            {130, 0, 7.5f, 0},
        {131, 0, 0, 0},     {132, 0, 0, 0},       {133, 3.66f, 5.64f, 7.62f}, {134, 0, 0, 0},
        {135, 0, 0, 0},     {136, 0, 0, 0},       {137, 0, 0, 0},             {138, 0, 0.05f, 1},
        {139, 0, 0.1f, 1},  {140, 0, 0.05f, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        const paramrec p = db.record(r.record);
        EXPECT_FALSE(std::string(p.caption.trimmed()).empty());
        EXPECT_EQ(p.low, r.low);
        EXPECT_EQ(p.defaultvalue, r.def);
        EXPECT_EQ(p.high, r.high);
        EXPECT_FALSE(std::string(p.text1.trimmed()).empty());
        EXPECT_TRUE(std::string(p.text2.trimmed()).empty());
    }
    // The flow mode's hint says that 1 and 2 are both plug flow.
    EXPECT_NE(std::string(db.record(125).text1).find("1 and 2 both mean plug flow"), std::string::npos);
    // Two 75-hp aerators pump 0.1 m3/s per hp each.
    EXPECT_EQ(db.record(130).defaultvalue, 0.1f * db.record(120).defaultvalue);
    for (const auto& [t, list] : kLists) {
        const std::string text(db.record(400 + t).text1);
        for (int i = 1; i <= 20; ++i)
            EXPECT_EQ(listposition(text, i), i <= 19 ? list[static_cast<std::size_t>(i - 1)] : 0)
                << "type " << t << " position " << i;
    }
}

// A default or range taken from the design table is the table's row.
TEST_F(BasinRecords, DesignValuesAreTheTableRows) {
    const std::string sources = TARVEN_DATA_SOURCE_DIR;
    const datagen::TsvTable design = datagen::TsvTable::read(sources + "design_values.tsv", {"key", "typical"});
    const datagen::TsvTable own = datagen::TsvTable::read(sources + "collect_basin.tsv");
    int defaults = 0, ranges = 0;
    for (const auto& row : own.rows()) {
        const std::string source = row.text("source");
        const paramrec p = db.record(row.integer("record", 1, 700));
        for (const std::string head : {"D: design_values.tsv ", "range: design_values.tsv "}) {
            const auto at = source.find(head);
            if (at == std::string::npos) continue;
            const auto start = at + head.size();
            const std::string key = source.substr(start, source.find_first_of(" :", start) - start);
            SCOPED_TRACE(key);
            bool found = false;
            for (const auto& d : design.rows()) {
                if (d.text("key") != key) continue;
                found = true;
                if (head.starts_with("D:")) {
                    EXPECT_EQ(p.defaultvalue, static_cast<float>(d.number("typical")));
                    ++defaults;
                } else {
                    ++ranges;
                }
                EXPECT_EQ(p.low, d.empty("low") ? 0.0f : static_cast<float>(d.number("low")));
                EXPECT_EQ(p.high, d.empty("high") ? 0.0f : static_cast<float>(d.number("high")));
            }
            EXPECT_TRUE(found);
        }
    }
    EXPECT_EQ(defaults, 2); // the two depths
    EXPECT_EQ(ranges, 2);   // power and speed of the aerators
}

// New basins follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(BasinRecords, NewBasinsTakeTheirDefaults) {
    using Row = std::array<double, 20>;
    const std::map<int, Row> expected = {
        {24, {0, 0, 25, 0, 0, 5.64, 0, 0, 0, 60, 1200, 0.83, 0.83, 0, 0, 0, 0, 0, 0, 7}},
        {26, {0, 0, 25, 0, 0, 5.64, 100, 2, 75, 60, 1200, 0.83, 0.83, 0, 0, 0, 0.3, 0, 7.5, 7}},
        {28, {0, 0, 25, 0, 0, 5.64, 100, 2, 75, 60, 1200, 0.83, 0.83, 0, 0, 0, 0.3, 0, 7.5, 7}},
        {29, {0, 0, 25, 0, 0, 5.64, 100, 2, 75, 60, 1200, 0.83, 0.83, 0, 0, 0, 0.3, 0, 7.5, 7}},
        {30, {0, 0, 25, 0, 0, 5.64, 0.05, 0.1, 0, 0, 0, 0, 0, 0, 0, 0.05, 0.3, 0, 0, 7}},
        {38, {0, 0, 25, 0, 0, 5.64, 100, 2, 75, 60, 1200, 0.83, 0.83, 0, 0, 0, 0.3, 0, 0, 7}},
    };
    for (const auto& [type, values] : expected) expectnewunitparms(db, type, values);
}

} // namespace
} // namespace tarven::testing
