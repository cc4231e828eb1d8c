// The vent-gas steps of a treatment model: the compound that vent links bring
// into the unit's water, and the unit's exhaust handed to the vent link that
// starts at it. They stand where the collection system's vent routines are
// called and do nothing until those routines are linked in, so a unit
// without vent links computes as it will then.
#pragma once

#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"

#include <cstdint>

namespace tarven {

// Vent gas arriving at the unit: with mode 0 its compound is added to `conc`
// (mg/L) over the water flow (m3/s); `air` (m3/s) is raised to the arriving
// gas flow.
void unitventaddition(Project& project, Calc& calc, Report& report, std::int16_t& unit, int mode, double& conc,
                      double flow, double volume, double& air, double& out);

// The unit's exhaust gas (m3/s at T, C) to its vent link.
void unitlinkventflow(Project& project, Calc& calc, std::int16_t& unit, double gasflow, double T);

} // namespace tarven
