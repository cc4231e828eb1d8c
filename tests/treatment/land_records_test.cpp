// The parameter records of the land units (waste pile, land treatment,
// landfill) in the shipped collect.cwp, and what new units get from them.
#include "recordsfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using LandRecords = ParamRecords;

TEST_F(LandRecords, RecordsAndTypeLists) {
    const RecordRow rows[] = {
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
    checkrecordrows(db, rows);
    // An uncapped cell's hint says that no cap diffusion is modelled.
    EXPECT_NE(std::string(db.record(260).text1).find("no cap diffusion"), std::string::npos);

    const std::array<int, 19> landfill{0, 41, 260, 261, 262, 263, 264, 265, 0, 0, 0, 266, 102, 267, 268, 269, 270, 271, 64};
    const std::array<int, 19> pile{0, 41, 250, 251, 252, 102, 253, 255, 256, 0, 258, 0, 0, 0, 0, 0, 0, 0, 64};
    const std::array<int, 19> land{0, 41, 250, 251, 252, 102, 254, 255, 257, 0, 259, 0, 0, 0, 0, 0, 0, 0, 64};
    checktypelist(db, 43, landfill);
    checktypelist(db, 44, pile);
    checktypelist(db, 45, land);
}

// A default taken from the design table is the table's typical value with
// its low and high (an end the row leaves empty is 0), and the source names
// the row.
TEST_F(LandRecords, DesignDefaultsAreTheTableRows) {
    std::vector<std::string> named;
    fordesignrows(db, "collect_land.tsv", "D: design_values.tsv ", true, [&](const paramrec& p, const auto& d) {
        EXPECT_EQ(p.defaultvalue, static_cast<float>(d.number("typical")));
        expectdesignrange(p, d);
        named.push_back(d.text("key"));
    });
    EXPECT_EQ(named, (std::vector<std::string>{"soil_total_porosity", "landfill_cap_thickness",
                                                "landfill_cap_total_porosity"}));
}

// New units follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements (the oil molecular weight is the
// shared record's).
TEST_F(LandRecords, NewLandUnitsTakeTheirDefaults) {
    for (int type : {43, 44, 45}) {
        SCOPED_TRACE(type);
        const std::vector<double> parmlist = newunit(db, type).parmlist;
        const std::array<double, 20> landfill{0, 0, 25, 61, 0, 0.45, 0, 0, 0, 0, 0, 0, 0, 282, 0, 0, 0, 0, 0, 7};
        const std::array<double, 20> pile{0, 0, 25, 15, 0.35, 0, 282, 5, 1, 0.14, 0, 1400, 0, 0, 0, 0, 0, 0, 0, 7};
        const std::array<double, 20> land{0, 0, 25, 15, 0.35, 0, 282, 0, 1, 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
        const auto& expected = type == 43 ? landfill : type == 44 ? pile : land;
        for (int k = 2; k <= 19; ++k)
            EXPECT_NEAR(parmlist[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)],
                        std::fabs(expected[static_cast<std::size_t>(k)]) * 1e-6)
                << "element " << k;
    }
}

} // namespace
} // namespace tarven::testing
