// What a new unit of a type gets from the shipped collect.cwp: the type's
// defaults, loaded for its model.
#pragma once

#include "core/defaults.h"
#include "core/paramdb.h"
#include "core/project.h"
#include "engine/calc.h"
#include "engine/unitparms.h"
#include "estimation/databases.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tarven::testing {

// Unit 1 of the type, new on the type's defaults: parmlist as its model
// receives it. `project` (when given) receives the project it stands in.
inline std::vector<double> newunitparms(ParamDatabase& db, int type, std::unique_ptr<Project>* project = nullptr) {
    auto p = std::make_unique<Project>();
    p->unitcount = 1;
    p->units[1].type = static_cast<std::uint8_t>(type);
    p->units[1].endunit = 1;
    std::vector<double> parmlist(901);
    std::int16_t worktype = 0;
    const auto names = readunittypelist(db);
    DefaultsWork w{*p, db, parmlist, worktype, names};
    resetdefaults(w);
    showtypedefaults(w, 1);
    Databases databases;
    auto calc = std::make_unique<Calc>(databases.unifac);
    loadunitparms(*p, *calc, 1);
    if (project) *project = std::move(p);
    return calc->parmlist;
}

} // namespace tarven::testing
