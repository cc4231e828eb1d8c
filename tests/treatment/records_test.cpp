// The parameter records of the treatment models in the shipped collect.cwp,
// and what a new open quiescent surface gets from them.
#include "recordsfixture.h"

#include "core/paramdb.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven {
namespace {

const std::string kSources = TARVEN_DATA_SOURCE_DIR;

class TreatmentRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR)); }
    ParamDatabase db;
};

TEST_F(TreatmentRecords, SharedAndOpenSurfaceRecords) {
    struct Row {
        long record;
        const char* caption;
        float low, def, high;
    } rows[] = {
        {100, "number of identical units, count", 0, 1, 0},
        {101, "control-device efficiency, fraction", 0, 0, 1},
        {102, "oil molecular weight, g/mol", 0, 282, 0},
        {103, "oil density, g/cm3", 0, 0.7f, 0},
        {104, "liquid molecular weight, g/mol", 0, 18, 0},
        {105, "liquid-phase coefficient kl, m/s", 0, 2.78e-6f, 0},
        {106, "length of one unit, m", 0, 0, 0},
        {107, "width of one unit, m", 1.83f, 3.96f, 6.10f},
        {108, "depth, m", 0.91f, 1.68f, 2.44f},
        {109, "vent air per unit, m3/s", 0, 0, 0},
        {110, "oil content, % by weight", 0, 0, 100},
        {111, "oil-film fraction, fraction", 0, 0, 1},
        {112, "active biomass, g/L", 1.0f, 2.5f, 6.5f},
        {113, "sweep air per area, m3/s per m2", 0, 0, 0},
        {114, "headspace mode (1 swept with control)", 0, 0, 1},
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
    // The type lists: position 13 names the count only for type 22.
    const std::vector<int> list21{0, 41, 105, 106, 107, 108, 109, 110, 111, 102, 103, 112, 0, 0, 101, 113, 114, 0, 64};
    for (int t : {21, 22}) {
        const std::string text(db.record(400 + t).text1.trimmed());
        for (int i = 1; i <= 20; ++i) {
            const int expected = i <= 19 ? (t == 22 && i == 13 ? 100 : list21[static_cast<std::size_t>(i - 1)]) : 0;
            EXPECT_EQ(listposition(std::string(db.record(400 + t).text1), i), expected) << "type " << t << " position " << i;
        }
        EXPECT_TRUE(std::string(db.record(400 + t).text2.trimmed()).empty());
    }
}

// A default taken from the design table is the table's typical value with
// its low and high, and the source names the row.
TEST_F(TreatmentRecords, DesignDefaultsAreTheTableRows) {
    const datagen::TsvTable design = datagen::TsvTable::read(kSources + "design_values.tsv", {"key", "typical"});
    const datagen::TsvTable frame = datagen::TsvTable::read(kSources + "collect_treatment_frame.tsv");
    int named = 0;
    for (const auto& row : frame.rows()) {
        const std::string source = row.text("source");
        const std::string head = "D: design_values.tsv ";
        if (!source.starts_with(head)) continue;
        const std::string key = source.substr(head.size(), source.find(':', head.size()) - head.size());
        const long record = row.integer("record", 1, 700);
        SCOPED_TRACE(key);
        bool found = false;
        for (const auto& d : design.rows()) {
            if (d.text("key") != key) continue;
            found = true;
            const paramrec p = db.record(record);
            EXPECT_EQ(p.defaultvalue, static_cast<float>(d.number("typical")));
            EXPECT_EQ(p.low, static_cast<float>(d.number("low")));
            EXPECT_EQ(p.high, static_cast<float>(d.number("high")));
        }
        EXPECT_TRUE(found);
        ++named;
    }
    EXPECT_EQ(named, 3); // width, depth, biomass
}

// A new type-22 unit follows its type's defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(TreatmentRecords, ANewOpenSurfaceTakesItsDefaults) {
    const double expected[20] = {0,    0, 25,  2.78e-6, 0, 3.96, 1.68, 0, 0, 0,
                                 282, 0.7, 2.5, 1,       0, 0,    0,    0, 0, 7};
    testing::expectnewunitparms(db, 22, expected);
}

} // namespace
} // namespace tarven
