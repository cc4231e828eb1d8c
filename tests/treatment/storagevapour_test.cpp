// The compound's vapour pressure over a stored liquid. Expected numbers come
// from storage_reference.py beside this file (stored_p), or by hand in the
// comments.
#include "treatment/storagevapour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarven {
namespace {

// Benzene at 25 C.
constexpr double kHl = 5.5e-3, kVp = 95.2, kMw = 78.11;
constexpr double kPure = kVp * 14.7 / 760; // 1.84137 psia

TEST(StoredVapour, AqueousAndOilyLiquids) {
    struct Case {
        const char* name;
        double C, a, phi, foil, mw, mwliq;
        bool above95;
        double p, x;
        bool aqueous;
    } cases[] = {
        // a C HL 14.7 / MW = 100 x 5.5e-3 x 14.7 / 78.11.
        {"water", 100, 1, 0, 0, kMw, 18, false, 0.10350787351171424, 0, true},
        // Henry's law cannot pass the pure compound.
        {"water, much compound", 200000, 1, 0, 0, kMw, 18, false, kPure, 0, true},
        // A molecular weight of 0 counts as 80: 100 x 5.5e-3 x 14.7 / 80.
        {"water, no molecular weight", 100, 1, 0, 0, 0, 18, false, 0.10106250000000001, 0, true},
        // A liquid lighter than water counts as water, with or without oil.
        {"light liquid with oil", 100, 0.5, 0.5, 0.01, kMw, 10, false, 0.05175393675585712, 0, true},
        // c_oil = C phi / f_oil = 100 x 0.01331 / 1e-4; x among the liquid's
        // molecules of weight 100, taking the oil share once.
        {"oil", 100, 0, 0.01331139419844391, 1e-4, kMw, 100, false, 0.031263708509185854, 0.016978518883968764, false},
        // 2.66e6 ppmw in the oil is held at the pure compound (x = 1).
        {"oil, more than pure compound", 20000, 0, 0.01331139419844391, 1e-4, kMw, 20, false, kPure, 1, false},
        // Above 0.95 of oil the floating roof counts the liquid as all oil:
        // c_oil = C / f_oil = 1000 / 0.96; x = (1041.67 / 78.11) /
        // ((1e6 - 1041.67) / 100 + 1041.67 / 78.11) = 0.0013332.
        {"all oil", 1000, 0, 0.5, 0.96, kMw, 100, true, 0.0013332001910742516 * kPure, 0.0013332001910742516, false},
        // A negative oil fraction gives nothing in the oil.
        {"negative oil", 100, 0, 0.5, -0.01, kMw, 100, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredVapour v = storedvapour(c.C, c.a, c.phi, c.foil, kHl, kVp, c.mw, c.mwliq, c.above95);
        EXPECT_NEAR(v.p, c.p, std::max(c.p * 1e-6, 1e-15));
        EXPECT_NEAR(v.x, c.x, std::max(c.x * 1e-6, 1e-15));
        EXPECT_EQ(v.aqueous, c.aqueous);
        EXPECT_GE(v.p, 0);
        EXPECT_LE(v.p, kPure * (1 + 1e-12));
    }
}

} // namespace
} // namespace tarven
