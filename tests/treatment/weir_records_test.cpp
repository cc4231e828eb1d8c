// The parameter records of the weir surface, the sorbing surface and the
// waterfall in the shipped collect.cwp, and what new units get from them.
#include "recordsfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tarven::testing {
namespace {

using WeirRecords = ParamRecords;

TEST_F(WeirRecords, RecordsAndTypeLists) {
    const RecordRow rows[] = {
        {204, "pool area, m2", 0, 0, 0},
        {205, "oil-film zone area, m2", 0, 0, 0},
        {206, "oil-covered fraction of the zone", 0, 0, 1},
        {207, "oil content, % by weight", 0, 0, 100},
        {208, "weir length, m", 0, 0, 0},
        {209, "skimmed fraction of the oil", 0, 0, 1},
        {210, "surface area, cm2", 0, 0, 0},
        {211, "air velocity over the surface, ft/min", 0, 0, 0},
        {212, "length, m", 0, 0, 0},
        {213, "width, m", 1.83f, 3.96f, 6.10f},
        {214, "depth, m", 0.91f, 1.68f, 2.44f},
        {215, "air flow per area, m3/s per m2", 0, 0.01f, 0},
        {216, "gas-space height, cm", 0, 50, 0},
        {217, "pool depth below the fall, m", 0, 0, 0},
    };
    checkrecordrows(db, rows);
    checktypelist(db, 13, {0, 41, 42, 208, 144, 217, 46, 48, 49, 50, 52, 53, 0, 0, 0, 61, 62, 63, 64});
    checktypelist(db, 33, {0, 41, 204, 205, 206, 207, 103, 102, 144, 208, 209, 0, 0, 0, 0, 0, 0, 0, 64});
    checktypelist(db, 39, {0, 41, 210, 211, 212, 213, 214, 215, 216, 0, 209, 207, 0, 0, 0, 0, 0, 0, 64});
}

TEST_F(WeirRecords, DesignDefaultsAreTheTableRows) {
    EXPECT_EQ(checkdesigndefaults(db, "collect_weir.tsv"), 2); // width, depth of the sorbing surface
}

// New units follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(WeirRecords, NewUnitsTakeTheirDefaults) {
    struct Row {
        int type;
        std::map<int, double> elements;
    } rows[] = {
        {33, {{2, 25}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0.7}, {8, 282}, {9, 0}, {10, 0}, {11, 0}, {19, 7}}},
        {39, {{2, 25}, {3, 0}, {4, 0}, {5, 0}, {6, 3.96}, {7, 1.68}, {8, 0.01}, {9, 50}, {11, 0}, {12, 0}, {19, 7}}},
        {13, {{2, 25}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const NewUnit n = newunit(db, row.type);
        for (const auto& [k, v] : row.elements)
            EXPECT_NEAR(n.parmlist[static_cast<std::size_t>(k)], v, std::fabs(v) * 1e-6) << "element " << k;
    }
}

} // namespace
} // namespace tarven::testing
