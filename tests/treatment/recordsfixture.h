// What a new unit of a type gets from the shipped parameter records: its
// parmlist elements once the type's defaults are in its record.
#pragma once

#include "core/defaults.h"
#include "core/paramdb.h"
#include "core/project.h"
#include "engine/calc.h"
#include "engine/unitparms.h"
#include "estimation/databases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tarven::testing {

// parmlist of a new unit 1 of `type` that follows its type's defaults.
inline std::vector<double> newunitparms(ParamDatabase& db, int type) {
    auto project = std::make_unique<Project>();
    project->unitcount = 1;
    project->units[1].type = static_cast<std::uint8_t>(type);
    project->units[1].endunit = 1;
    std::vector<double> parmlist(901);
    std::int16_t worktype = 0;
    const auto names = readunittypelist(db);
    DefaultsWork w{*project, db, parmlist, worktype, names};
    resetdefaults(w);
    showtypedefaults(w, 1);
    EXPECT_EQ(project->units[1].stat1, 0); // it keeps following the defaults

    Databases databases;
    auto calc = std::make_unique<Calc>(databases.unifac);
    loadunitparms(*project, *calc, 1);
    return calc->parmlist;
}

// Elements 2 to 19 of a new unit of `type` against `expected` (indexed by
// element, 0 to 19).
inline void expectnewunitparms(ParamDatabase& db, int type, std::span<const double> expected) {
    const std::vector<double> parmlist = newunitparms(db, type);
    for (int k = 2; k <= 19; ++k) {
        const double e = expected[static_cast<std::size_t>(k)];
        EXPECT_NEAR(parmlist[static_cast<std::size_t>(k)], e, std::fabs(e) * 1e-6)
            << "type " << type << " element " << k;
    }
}

} // namespace tarven::testing
