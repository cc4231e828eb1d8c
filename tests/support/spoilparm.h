// A parameter value outside its range given to a model by a path that does
// not check it.
#pragma once

#include "core/textutil.h"
#include "engine/road.h"
#include "engine/unitparms.h"
#include "session/session.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarven::testing {

// The session's loading of unit parameters, with the treatment unit
// `unit`'s parameter element `element` (2 to 19) at `value` as its
// parameters load for `compound` (for every compound when empty; as entered
// for every other). The unit's record keeps what was entered: no entry
// check and no save sees the value.
inline void spoilparm(Session& s, int unit, int element, float value, const std::string& compound = {}) {
    auto load = s.road.steps.loadunitparms;
    s.road.steps.loadunitparms = [load, unit, element, value, compound](Engine& e, std::int16_t& u) {
        runstep(load, e, u);
        if (u != unit || (!compound.empty() && trimright(e.calc.curcompound.name) != compound)) return;
        e.calc.parmlist[static_cast<std::size_t>(element)] = value;
        *treatmentfield(e.calc.workunit, element) = value;
    };
}

} // namespace tarven::testing
