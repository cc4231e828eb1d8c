// What the cases of the vent-gas units (steam stripper, condenser, gas-phase
// unit) share: a relative comparison with the reference working
// (stripper_reference.py), a world on the session's road, and the vent link
// from one unit to another.
#pragma once

#include "treatmentfixture.h"

#include "session/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarven::testing {

// actual / expected within the tolerance; an expected 0 wants |actual| below 1e-12.
inline void expectrel(double actual, double expected, double tolerance, const std::string& what) {
    if (expected == 0) EXPECT_NEAR(actual, 0, 1e-12) << what;
    else EXPECT_NEAR(actual / expected, 1, tolerance) << what << ": " << actual << " against " << expected;
}

// A treatment world whose road carries every library's entries (the vent
// hand-over among them).
inline std::unique_ptr<TreatmentWorld> ventgasworld() {
    auto w = makeTreatmentWorld();
    w->road = registeredroad();
    return w;
}

// Unit n becomes a vent link from `start` to `end`; the unit being
// calculated stays the one it was.
inline unitrec& ventlink(TreatmentWorld& w, int n, int start, int end) {
    const std::int16_t current = w.calc.currentunit;
    unitrec& link = w.unit(n, 16, 0, 0);
    link.startunit = static_cast<std::int16_t>(start);
    link.endunit = static_cast<std::int16_t>(end);
    w.calc.currentunit = current;
    return link;
}

} // namespace tarven::testing
