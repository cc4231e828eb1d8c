// The nitrogen balance of a livestock unit after its model ran for ammonia,
// read from what the unit leaves for the reports and the units downstream:
//
//   entering   organic N generated and brought in + the ammonia N entering
//   emitted    the NH3-N of the unit's nitrogen table row, which must be the
//              stored emission (result e, g NH3/s) as nitrogen
//   converted  what the unit booked as converted (result slot 72) beyond the
//              ammonia it formed: the other species and the ammonia decayed
//   passed on  the organic N not converted, and the ammonia N the result
//              store neither emitted nor removed (of the load cin + unittrans,
//              g NH3/s: in the outflow or held on the solids)
//
// entering = emitted + converted + passed on, within 1e-6 relative; no term
// below 0; and every percentage or fraction of the report within its range.
#pragma once

#include "modelfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tarven::testing {

struct NitrogenLedger {
    double entering = 0, emitted = 0, converted = 0, organicout = 0, ammoniaout = 0;
    double out() const { return emitted + converted + organicout + ammoniaout; }
};

inline NitrogenLedger nitrogenledger(const ModelFarm& f, int unit) {
    const NitrogenState& s = f.w->calc.nitrogenstate;
    const resultrec& r = f.w->calc.unitresults[static_cast<std::size_t>(unit)];
    NitrogenLedger l;
    const double organic = s.tkngenerated + s.tknadded;
    l.entering = organic + 14.0 / 17 * s.nh3added;
    const NitrogenRow* row = f.nitrogenrow(unit);
    double others = 0;
    if (row != nullptr) {
        l.emitted = (*row)[1];
        others = (*row)[2] + (*row)[3] + (*row)[5] + (*row)[6];
    }
    l.converted = r.nocloss - s.nh3formed;
    l.organicout = organic - s.nh3formed - others;
    const double load = static_cast<double>(r.cin) + r.unittrans;
    l.ammoniaout = 14.0 / 17 * (load - r.e - r.crem);
    return l;
}

// The number after the last " is " of a report line.
inline bool reportvalue(const std::string& line, double& v) {
    const std::size_t at = line.rfind(" is ");
    if (at == std::string::npos) return false;
    const char* begin = line.c_str() + at + 4;
    char* end = nullptr;
    v = std::strtod(begin, &end);
    return end != begin;
}

// Checks the balance of unit 1 and the shares its report printed.
inline void expectnitrogenbalance(const ModelFarm& f, const std::string& what) {
    const NitrogenLedger l = nitrogenledger(f, 1);
    const resultrec& r = f.w->calc.unitresults[1];
    const double tol = 1e-6 * std::max(l.entering, 1e-12);
    ASSERT_NE(f.nitrogenrow(1), nullptr) << what;
    EXPECT_NEAR(l.emitted, 14.0 / 17 * r.e, tol) << what << ": the stored emission is not the table's";
    EXPECT_NEAR(l.entering, l.out(), tol) << what << ": emitted " << l.emitted << " converted " << l.converted
                                          << " organic out " << l.organicout << " ammonia out " << l.ammoniaout;
    EXPECT_GE(l.emitted, -tol) << what;
    EXPECT_GE(l.converted, -tol) << what;
    EXPECT_GE(l.organicout, -tol) << what;
    EXPECT_GE(l.ammoniaout, -tol) << what;
    for (const std::string& line : f.lines()) {
        double v = 0;
        if (!reportvalue(line, v)) continue;
        if (line.find("percent") != std::string::npos) {
            EXPECT_TRUE(v >= 0 && v <= 100) << what << ": " << line;
        } else if (line.starts_with("The fraction") || line.starts_with("The ratio")) {
            EXPECT_TRUE(v >= 0 && v <= 1) << what << ": " << line;
        } else if (line.starts_with("(MB)") || line.find("nitrogen exiting") != std::string::npos) {
            EXPECT_GE(v, 0) << what << ": " << line;
        }
    }
}

} // namespace tarven::testing
