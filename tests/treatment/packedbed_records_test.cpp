// The packed air system's parameter records in the shipped collect.cwp, and
// what a new unit of types 17 and 37 gets from them.
#include "recordsfixture.h"

#include "core/paramdb.h"
#include "engine/unitparms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven {
namespace {

using PackedBedRecords = testing::ParamRecords;

TEST_F(PackedBedRecords, RecordsAndTypeLists) {
    // None has a low or a default.
    const testing::RecordRow rows[] = {
        {161, "packing diameter, cm", 0, 0, 0},
        {162, "liquid holdup, volume fraction", 0, 0, 1},
        {163, "total porosity, fraction", 0, 0, 1},
        {164, "effective biomass thickness, mm", 0, 0, 0},
        {165, "packing depth, m", 0, 0, 0},
        {166, "gas flow, m3/s", 0, 0, 0},
        {167, "transfer rate, 1/s", 0, 0, 0},
        {168, "droplet fall, cm", 0, 0, 0},
        {169, "droplet diameter, cm", 0, 0, 0},
        {170, "spray loss fraction", 0, 0, 1},
        {171, "active biomass, g/L", 0, 0, 0},
        {172, "bed diameter, m", 0, 0, 0},
        {173, "recycle fraction", 0, 0, 0.99f},
        {174, "overall biorate, mg/g-h", 0, 0, 0},
    };
    testing::checkrecordrows(db, rows);
    // Both types: the temperature at 2, the unit's own at 3 to 16, the pH at 19.
    for (int t : {17, 37}) {
        const std::string list(db.record(400 + t).text1);
        EXPECT_EQ(std::string(db.record(400 + t).caption.trimmed()), "packed air system");
        for (int i = 1; i <= 20; ++i) {
            const int expected = i == 2 ? 41 : i >= 3 && i <= 16 ? 158 + i : i == 19 ? 64 : 0;
            EXPECT_EQ(listposition(list, i), expected) << "type " << t << " position " << i;
        }
    }
}

TEST_F(PackedBedRecords, NewUnitsTakeTheirDefaults) {
    for (int type : {17, 37}) {
        SCOPED_TRACE(type);
        const std::vector<double> parms = testing::newunit(db, type).parmlist;
        for (int k = 2; k <= 19; ++k)
            EXPECT_EQ(parms[static_cast<std::size_t>(k)], k == 2 ? 25 : k == 19 ? 7 : 0) << "element " << k;
    }
}

} // namespace
} // namespace tarven
