// The parameter records of the treatment models in the shipped collect.cwp,
// and what a new open quiescent surface gets from them.
#include "recordsfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarven::testing {
namespace {

using TreatmentRecords = ParamRecords;

TEST_F(TreatmentRecords, SharedAndOpenSurfaceRecords) {
    const RecordRow rows[] = {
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
    checkrecordrows(db, rows);
    // The type lists: position 13 names the count only for type 22.
    std::array<int, 19> list{0, 41, 105, 106, 107, 108, 109, 110, 111, 102, 103, 112, 0, 0, 101, 113, 114, 0, 64};
    checktypelist(db, 21, list);
    list[12] = 100;
    checktypelist(db, 22, list);
}

// A default taken from the design table is the table's typical value with
// its low and high, and the source names the row.
TEST_F(TreatmentRecords, DesignDefaultsAreTheTableRows) {
    EXPECT_EQ(checkdesigndefaults(db, "collect_treatment_frame.tsv"), 3); // width, depth, biomass
}

// A new type-22 unit follows its type's defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(TreatmentRecords, ANewOpenSurfaceTakesItsDefaults) {
    const NewUnit n = newunit(db, 22);
    const double expected[20] = {0,    0, 25,  2.78e-6, 0, 3.96, 1.68, 0, 0, 0,
                                 282, 0.7, 2.5, 1,       0, 0,    0,    0, 0, 7};
    for (int k = 2; k <= 19; ++k)
        EXPECT_NEAR(n.parmlist[static_cast<std::size_t>(k)], expected[k], std::fabs(expected[k]) * 1e-6)
            << "element " << k;
    EXPECT_EQ(n.project->units[1].stat1, 0); // it keeps following the defaults
}

} // namespace
} // namespace tarven::testing
