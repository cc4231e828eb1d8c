// The clarifiers' parameter records in the shipped collect.cwp, and what a new
// circular or rectangular clarifier gets from them.
#include "recordsfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using ClarifierRecords = ParamRecords;

TEST_F(ClarifierRecords, RecordsAndTypeLists) {
    const RecordRow rows[] = {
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
    checkrecordrows(db, rows);
    const std::array<int, 19> circular{0, 41, 141, 142, 143, 144, 145, 146, 0, 100, 0, 0, 0, 0, 101, 147, 148, 0, 64};
    const std::array<int, 19> rectangular{0, 41, 149, 142, 0, 144, 150, 151, 152, 100, 0, 0, 0, 0, 101, 147, 148, 0, 64};
    for (int t : {25, 32, 40}) checktypelist(db, t, t == 40 ? rectangular : circular);
}

// A range taken from the design table around a default of another origin
// is the row's low and high (an end the row leaves empty is 0).
TEST_F(ClarifierRecords, RangesFromTheDesignTableAreItsRows) {
    EXPECT_EQ(checkdesignranges(db, "collect_clarifier.tsv"), 2); // diameter, depth
}

// New clarifiers follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(ClarifierRecords, NewClarifiersTakeTheirDefaults) {
    for (int type : {25, 32, 40}) {
        SCOPED_TRACE(type);
        const NewUnit n = newunit(db, type);
        // Elements 2 to 19: temperature, then the type's own, count 1 at 10, pH 7.
        const std::array<double, 20> circular{0, 0, 25, 18.3, 3.5, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 7};
        const std::array<double, 20> rectangular{0, 0, 25, 0, 3.5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 7};
        const auto& expected = type == 40 ? rectangular : circular;
        for (int k = 2; k <= 19; ++k)
            EXPECT_NEAR(n.parmlist[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)],
                        std::fabs(expected[static_cast<std::size_t>(k)]) * 1e-6)
                << "element " << k;
    }
}

} // namespace
} // namespace tarven::testing
