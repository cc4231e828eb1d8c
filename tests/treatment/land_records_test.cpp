// The parameter records of the land units (waste pile, land treatment,
// landfill) in the shipped collect.cwp, and what new units get from them.
#include "core/defaults.h"
#include "core/paramdb.h"
#include "engine/calc.h"
#include "engine/unitparms.h"
#include "estimation/databases.h"
#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven {
namespace {

class LandRecords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR)); }
    ParamDatabase db;
};

TEST_F(LandRecords, RecordsAndTypeLists) {
    struct Row {
        long record;
        const char* caption;
        float low, def, high;
    } rows[] = {
        {250, "incorporation depth, cm", 0, 15, 0},
        {251, "soil total porosity, fraction", 0.2f, 0.35f, 0.45f},
        {252, "soil air-filled porosity, fraction", 0, 0, 1},
        {253, "evaluation time, days", 0, 5, 0},
        {254, "evaluation time, days", 0, 0, 0},
        {255, "biodegradation factor (x Kmax)", 0, 1, 0},
        {256, "waste loading, g/cm3 of soil", 0, 0.14f, 0},
        {257, "waste loading, g/cm3 of soil", 0, 0.01f, 0},
        {258, "area, m2", 0, 1400, 0},
        {259, "area, m2", 0, 0, 0},
        {260, "cap thickness, cm", 45.7f, 61.0f, 121.9f},
        {261, "cap air-filled porosity, fraction", 0, 0, 1},
        {262, "cap total porosity, fraction", 0, 0.45f, 0},
        {263, "cell area, m2", 0, 0, 0},
        {264, "breathing fraction of the fill", 0, 0, 1},
        {265, "barometric change, mbar/day", 0, 0, 0},
        {266, "liquid content, volume fraction", 0, 0, 1},
        {267, "evaluation time, months", 0, 0, 0},
        {268, "cell depth, m", 0, 0, 0},
        {269, "biogas yield, cm3 per g biomass-h", 0, 0, 0},
        {270, "active biomass in the fill, g/L", 0, 0, 0},
        {271, "biogas factor, dimensionless", 0, 0, 0},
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
    // An uncapped cell's hint says that no cap diffusion is modelled.
    EXPECT_NE(std::string(db.record(260).text1).find("no cap diffusion"), std::string::npos);

    const std::array<int, 19> landfill{0, 41, 260, 261, 262, 263, 264, 265, 0, 0, 0, 266, 102, 267, 268, 269, 270, 271, 64};
    const std::array<int, 19> pile{0, 41, 250, 251, 252, 102, 253, 255, 256, 0, 258, 0, 0, 0, 0, 0, 0, 0, 64};
    const std::array<int, 19> land{0, 41, 250, 251, 252, 102, 254, 255, 257, 0, 259, 0, 0, 0, 0, 0, 0, 0, 64};
    for (int t : {43, 44, 45}) {
        const auto& expected = t == 43 ? landfill : t == 44 ? pile : land;
        const std::string list(db.record(400 + t).text1);
        for (int i = 1; i <= 20; ++i)
            EXPECT_EQ(listposition(list, i), i > 19 ? 0 : expected[static_cast<std::size_t>(i - 1)])
                << "type " << t << " position " << i;
    }
}

// A default taken from the design table is the table's typical value with
// its low and high (an end the row leaves empty is 0), and the source names
// the row.
TEST_F(LandRecords, DesignDefaultsAreTheTableRows) {
    const std::string sources = TARVEN_DATA_SOURCE_DIR;
    const datagen::TsvTable design = datagen::TsvTable::read(sources + "design_values.tsv", {"key", "typical"});
    const datagen::TsvTable own = datagen::TsvTable::read(sources + "collect_land.tsv");
    std::vector<std::string> named;
    for (const auto& row : own.rows()) {
        const std::string source = row.text("source");
        const std::string head = "D: design_values.tsv ";
        if (!source.starts_with(head)) continue;
        const std::string key = source.substr(head.size(), source.find(':', head.size()) - head.size());
        SCOPED_TRACE(key);
        bool found = false;
        for (const auto& d : design.rows()) {
            if (d.text("key") != key) continue;
            found = true;
            const paramrec p = db.record(row.integer("record", 1, 700));
            EXPECT_EQ(p.defaultvalue, static_cast<float>(d.number("typical")));
            EXPECT_EQ(p.low, d.empty("low") ? 0.0f : static_cast<float>(d.number("low")));
            EXPECT_EQ(p.high, d.empty("high") ? 0.0f : static_cast<float>(d.number("high")));
        }
        EXPECT_TRUE(found);
        named.push_back(key);
    }
    EXPECT_EQ(named, (std::vector<std::string>{"soil_total_porosity", "landfill_cap_thickness",
                                                "landfill_cap_total_porosity"}));
}

// New units follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements (the oil molecular weight is the
// shared record's).
TEST_F(LandRecords, NewLandUnitsTakeTheirDefaults) {
    for (int type : {43, 44, 45}) {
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
        const std::array<double, 20> landfill{0, 0, 25, 61, 0, 0.45, 0, 0, 0, 0, 0, 0, 0, 282, 0, 0, 0, 0, 0, 7};
        const std::array<double, 20> pile{0, 0, 25, 15, 0.35, 0, 282, 5, 1, 0.14, 0, 1400, 0, 0, 0, 0, 0, 0, 0, 7};
        const std::array<double, 20> land{0, 0, 25, 15, 0.35, 0, 282, 0, 1, 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
        const auto& expected = type == 43 ? landfill : type == 44 ? pile : land;
        for (int k = 2; k <= 19; ++k)
            EXPECT_NEAR(calc->parmlist[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)],
                        std::fabs(expected[static_cast<std::size_t>(k)]) * 1e-6)
                << "element " << k;
    }
}

} // namespace
} // namespace tarven
