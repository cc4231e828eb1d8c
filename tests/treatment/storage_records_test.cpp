// The parameter records of the exposed waste, the discharge pipe, container
// loading and the floating-roof tank in the shipped collect.cwp, and what new
// units of these types get from them.
#include "recordsfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

using StorageRecords = ParamRecords;

// Two stages: the records are compared row by row, then the lists through which four unit types
// refer to those records by number. Renumbering a record therefore means changing both tables
// here.
TEST_F(StorageRecords, RecordsAndTypeLists) {
    // The middle number is the default a new unit starts with: 10.16 in row 225 comes back as
    // element 3 of type 56 in the next test. The last number cannot be read as a plain upper
    // limit, since row 219 has 0 there beside a default of 5.
    const RecordRow rows[] = {
        {218, "percentage P, %", 0, 100, 100},
        {219, "length, m", 0, 5, 0},
        {220, "width, m", 0, 5, 0},
        {221, "depth of the waste, m", 0, 0.07f, 0},
        {222, "density of the waste, g/cm3", 0, 1, 0},
        {223, "exposure time, months", 0, 0.033f, 0},
        {224, "molecular weight of the waste, g/mol", 0, 99, 0},
        {225, "pipe diameter, cm", 0, 10.16f, 15.24f},
        {226, "exposed drop, cm", 0, 0, 0},
        {227, "container kind (0 barrels to 4 barges)", 0, 0, 4},
        {228, "container volume, m3", 0, 0.208f, 0},
        {229, "holding time, days", 0, 0, 0},
        {230, "sealed after loading (1)", 0, 0, 1},
        {231, "splash loading (1)", 0, 0, 1},
        {232, "clean before loading (1)", 0, 0, 1},
        {233, "dedicated service (1)", 0, 0, 1},
        {234, "vapour-balance service (1)", 0, 0, 1},
        {235, "diameter, m", 0, 0, 0},
        {236, "shell height, ft", 0, 0, 0},
        {237, "liquid height, m", 0, 0, 0},
        {238, "roof out of the wind (1)", 0, 0, 1},
        {239, "roof travel, ft/yr", 0, 0, 0},
        {240, "product factor Kc", 0, 1, 0},
        {241, "deck-seam loss factor", 0, 0, 0},
        {242, "deck-seam length factor, ft/ft2", 0, 0, 0},
        {243, "effective column diameter Fc, ft", 0, 1, 0},
        {244, "clingage factor Cs, bbl/1000 ft2", 0, 0.0015f, 0},
        {245, "roof support columns Nc", 0, 0, 0},
        {246, "rim-seal factor KRa", 0, 5.8f, 0},
        {247, "rim-seal wind factor KRb", 0, 0.3f, 0},
        {248, "total deck-fitting factor FF", 0, 0, 0},
        {249, "rim-seal wind exponent n", 0, 2.1f, 0},
    };
    checkrecordrows(db, rows);
    // The entry at index i names the record behind parameter element i + 1, and 0 marks an element
    // without one. For type 35, index 2 holds 218, so element 3 is the percentage. Records 41, 64
    // and 104 recur across types and have no row above.
    const std::map<int, std::array<int, 19>> lists = {
        {35, {0, 41, 218, 219, 220, 221, 0, 222, 223, 224, 0, 0, 0, 0, 0, 0, 0, 0, 64}},
        {56, {0, 41, 225, 226, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64}},
        {41, {0, 41, 227, 228, 229, 230, 231, 104, 232, 233, 234, 0, 0, 0, 0, 0, 0, 0, 64}},
        {55, {0, 41, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 104, 64}},
    };
    for (const auto& [type, positions] : lists) checktypelist(db, type, positions);
}

// New units follow their types' defaults; loaded for the model, the
// parameters stand in the model's elements.
TEST_F(StorageRecords, NewUnitsTakeTheirDefaults) {
    // Each row needs exactly 18 values, because the loop below indexes it without a bounds check.
    // The 18 in types 41 and 55 sits where their lists name record 104.
    const std::map<int, std::vector<double>> expected = {
        // Elements 2 to 19: temperature, the type's own, pH 7.
        {35, {25, 100, 5, 5, 0.07, 0, 1, 0.033, 99, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {56, {25, 10.16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {41, {25, 0, 0.208, 0, 0, 0, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {55, {25, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0.0015, 0, 5.8, 0.3, 0, 2.1, 18, 7}},
    };
    for (const auto& [type, values] : expected) {
        // The element number alone would not tell which type failed.
        SCOPED_TRACE(type);
        const std::vector<double> parmlist = newunit(db, type).parmlist;
        for (int k = 2; k <= 19; ++k) {
            // Element 2 is the row's first value, element 19 its eighteenth.
            const double v = values[static_cast<std::size_t>(k - 2)];
            // The tolerance is relative, leaving room for defaults held in single precision such
            // as 0.07f. An expected 0 gives a tolerance of 0, so unused elements must be exactly
            // 0.
            EXPECT_NEAR(parmlist[static_cast<std::size_t>(k)], v, std::fabs(v) * 1e-6) << "element " << k;
        }
    }
}

} // namespace
} // namespace tarven::testing
