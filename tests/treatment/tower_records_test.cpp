// The trickling filter's and the cooling tower's parameter records in the
// shipped collect.cwp, and what a new unit of each type gets from them.
#include "recordsfixture.h"

#include "tarven-data/tsv.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using TowerRecords = ParamRecords;

TEST_F(TowerRecords, RecordsAndTypeLists) {
    const RecordRow rows[] = {
        {298, "media size, cm", 6.35f, 7, 10.16f},
        {299, "media void fraction", 0, 0.5f, 1},
        {300, "media depth, m", 0.91f, 1.83f, 12.19f},
        {301, "air flow through the bed, m3/s", 0, 0, 0},
        {302, "spray height, cm", 0, 10, 0},
        {303, "biomass in the bed, g/L", 0, 0, 0},
        {304, "filter diameter, m", 0, 0, 0},
        {305, "recirculation fraction", 0, 0, 1},
        {306, "recirculation fraction", 0, 0, 1},
        {307, "plan length, m", 0, 0, 0},
        {308, "plan width, m", 0, 0, 0},
        {309, "packing height, m", 0, 0, 0},
        {310, "packing area per volume, m2/m3", 0, 0, 0},
        {311, "liquid holdup coefficient, s/m", 0, 0, 0},
        {312, "superficial air velocity, m/s", 0, 0, 0},
        {313, "packing void fraction", 0, 0, 1},
        {314, "flow pattern (1 cross-flow)", 0, 0, 1},
    };
    checkrecordrows(db, rows);
    // Positions 4, 9, 11 and 12 of the filter are the packed air system's.
    const std::array<int, 19> filter{0, 41, 298, -1, 299, 0, 300, 301, -1, 302, -1, -1, 303, 304, 305, 0, 0, 0, 64};
    const std::array<int, 19> tower{0, 41, 306, 307, 308, 309, 310, 311, 6, 5, 312, 313, 0, 314, 0, 0, 0, 0, 64};
    const std::string packed(db.record(417).text1);
    for (int i = 1; i <= 20; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const int f = i > 19 ? 0 : filter[k] < 0 ? listposition(packed, i) : filter[k];
        EXPECT_EQ(listposition(std::string(db.record(427).text1), i), f) << "filter position " << i;
        EXPECT_EQ(listposition(std::string(db.record(431).text1), i), i > 19 ? 0 : tower[k]) << "tower position " << i;
    }
}

// The filter's defaults from the design table are the table's rows.
TEST_F(TowerRecords, DesignValuesAreTheTableRows) {
    EXPECT_EQ(checkdesigndefaults(db, "collect_tower.tsv"), 1); // the media depth
    EXPECT_EQ(checkdesignranges(db, "collect_tower.tsv"), 1);   // the media size
}

// A new cooling tower takes the general air temperature and humidity at 9
// and 10; a new filter its media size, voids, depth and spray height.
TEST_F(TowerRecords, NewUnitsTakeTheirDefaults) {
    for (int type : {27, 31}) {
        SCOPED_TRACE(type);
        const std::vector<double> p = newunit(db, type).parmlist;
        EXPECT_EQ(p[19], 7);
        if (type == 27) {
            EXPECT_FLOAT_EQ(static_cast<float>(p[3]), 7);
            EXPECT_FLOAT_EQ(static_cast<float>(p[5]), 0.5f);
            EXPECT_FLOAT_EQ(static_cast<float>(p[7]), 1.83f);
            EXPECT_FLOAT_EQ(static_cast<float>(p[10]), 10);
        } else {
            EXPECT_FLOAT_EQ(static_cast<float>(p[9]), db.record(6).defaultvalue);
            EXPECT_FLOAT_EQ(static_cast<float>(p[10]), db.record(5).defaultvalue);
        }
    }
}

} // namespace
} // namespace tarven::testing
