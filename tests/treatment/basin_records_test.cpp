// The aerated basins' parameter records in the shipped collect.cwp, and what
// a new basin of each type gets from them.
#include "recordsfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

namespace tarven::testing {
namespace {

using BasinRecords = ParamRecords;

TEST_F(BasinRecords, RecordsAndTypeLists) {
    const RecordRow rows[] = {
        {115, "length of the basin, m", 0, 0, 0},
        {116, "width of the basin, m", 0, 0, 0},
        {117, "depth of the basin, m", 3.66f, 5.64f, 7.62f},
        {118, "area agitated per aerator, m2", 0, 100, 0},
        {119, "number of aerators, count", 0, 2, 0},
        {120, "power per aerator, hp", 1, 75, 150},
        {121, "impeller diameter, cm", 0, 60, 0},
        {122, "impeller speed, rpm", 30, 1200, 1800},
        {123, "aerator power efficiency, fraction", 0, 0.83f, 1},
        {124, "oxygen-transfer correction, fraction", 0, 0.83f, 1},
        {125, "flow mode (0 mixed, 1 or 2 plug)", 0, 0, 2},
        {126, "substrate removal rate, mg/g-h", 0, 0, 0},
        {127, "diffused air, m3/s", 0, 0, 0},
        {128, "biomass, g/L", 0, 0.3f, 0},
        {129, "cover (0 open, 1 closed, >0 sweep)", -1, 0, 1},
        {130, "aerator pumping, m3/s each", 0, 7.5f, 0},
        {131, "length of the tank, m", 0, 0, 0},
        {132, "width of the tank, m", 0, 0, 0},
        {133, "depth of the tank, m", 3.66f, 5.64f, 7.62f},
        {134, "area agitated per aerator, m2", 0, 0, 0},
        {135, "number of aerators, count", 0, 0, 0},
        {136, "power per aerator, hp", 0, 0, 0},
        {137, "aerator pumping, m3/s each", 0, 0, 0},
        {138, "turbulent fraction of the surface", 0, 0.05f, 1},
        {139, "further fraction of the surface", 0, 0.1f, 1},
        {140, "diffused air, m3/s", 0, 0.05f, 0},
    };
    checkrecordrows(db, rows);
    // The flow mode's hint says that 1 and 2 are both plug flow.
    EXPECT_NE(std::string(db.record(125).text1).find("1 and 2 both mean plug flow"), std::string::npos);
    // Two 75-hp aerators pump 0.1 m3/s per hp each.
    EXPECT_EQ(db.record(130).defaultvalue, 0.1f * db.record(120).defaultvalue);

    const std::array<int, 19> basin{0, 41, 115, 116, 117, 118, 119, 120, 121, 122,
                                    123, 124, 125, 126, 127, 128, 129, 130, 64};
    for (int t : {26, 28, 29}) checktypelist(db, t, basin);
    checktypelist(db, 24, {0, 41, 131, 132, 133, 134, 135, 136, 121, 122, 123, 124, 125, 126, 127, 101, 129, 137, 64});
    checktypelist(db, 30, {0, 41, 115, 116, 117, 138, 139, 0, 0, 0, 0, 0, 125, 126, 140, 128, 129, 0, 64});
    checktypelist(db, 38, {0, 41, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 101, 64});
}

// Defaults and ranges taken from the design table are its rows.
TEST_F(BasinRecords, DesignValuesAreTheTableRows) {
    EXPECT_EQ(checkdesigndefaults(db, "collect_basin.tsv"), 2); // the two depths
    EXPECT_EQ(checkdesignranges(db, "collect_basin.tsv"), 2);   // power and speed of the aerators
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
    for (const auto& [type, values] : expected) {
        SCOPED_TRACE(type);
        const NewUnit n = newunit(db, type);
        EXPECT_EQ(n.project->units[1].stat1, 0); // it keeps following the defaults
        for (int k = 2; k <= 19; ++k) {
            const double v = values[static_cast<std::size_t>(k)];
            EXPECT_NEAR(n.parmlist[static_cast<std::size_t>(k)], v, std::fabs(v) * 1e-6) << "element " << k;
        }
    }
}

} // namespace
} // namespace tarven::testing
