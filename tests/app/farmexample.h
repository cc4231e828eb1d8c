// The farm of examples/farm as the sheet imports read its three sheets: the
// barn, the pit and the field emit ammonia (the barn also hydrogen sulfide),
// and receptor 5 stands 350 m east of the field, the wind blowing east.
// Project compound 1, ammonia, is made current.
#pragma once

#include "exchange/sheetimports.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>

namespace tarven::app {

inline ::testing::AssertionResult importfarm(Session& s) {
    const std::string farm = std::string(TARVEN_EXAMPLES_DIR) + "farm/farm";
    for (const exchange::ImportResult& r :
         {exchange::importunitsheet(s, farm + ".unt", 1), exchange::importcompoundsheet(s, farm + ".cmp", 1),
          exchange::importwastesheet(s, farm + ".was", 1)})
        if (!r.ok || !r.skipped.empty()) return ::testing::AssertionFailure() << r.path << ": " << r.error;
    s.calc.curcompound = s.project.compounds[1];
    s.calc.compoundindex = 1;
    return ::testing::AssertionSuccess();
}

} // namespace tarven::app
