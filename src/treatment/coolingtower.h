// The cooling tower (unit type 31): the feed water, partly recirculated from
// the tower basin, trickles down through packing while air passes through it
// counter-currently or across. The tower's heat and water-vapour profile is
// worked out first; the compound is then stripped step by step over the
// packing height at each step's water temperature.
#pragma once

#include "engine/road.h"

#include <array>
#include <cstdint>

namespace tarven {

// The heat and water-vapour profile of a tower.
struct CoolingProfile {
    // Height steps: 100 counter-current, 5 cross-flow.
    int n = 100;
    // Water and air temperatures (C) at steps 1 (bottom) to n (top); 0 unused.
    std::array<double, 101> water{};
    std::array<double, 101> air{};
    // Tower totals 1 to 6: 1 heat of evaporation from the water (cal/s),
    // 2 outlet air temperature (C), 3 water evaporated (gmol/s), 4 heat
    // gained by the air (cal/s), 5 heat lost by the water (cal/s), 6 heat
    // carried to the air with the evaporated water (cal/s).
    std::array<double, 11> totals{};
};

// parmlist of the unit: 2 feed water temperature (C), 3 recirculation
// fraction R (1 or more counts as 0.99), 4 plan length and 5 plan width (m),
// 6 packing height (m), 7 packing area per volume (m2/m3), 8 holdup
// coefficient (s/m), 9 inlet air temperature (C), 10 inlet air relative
// humidity (%), 11 superficial air velocity (m/s), 12 packing void
// fraction, 14 flow pattern (1 cross-flow, else counter-current), 19 pH.
//
// Fills the profile for profile.n steps and resultlist 90 (equivalent
// packing diameter, cm), 91 and 92 (reference kl and kg, cm/s), 93
// (reference overall coefficient times packing area, per s), 279 (outlet air
// relative humidity, %) and 291 (bottom water temperature of the last
// integration, C). The compound's properties at the feed temperature are
// reported first while report.printdetails is 1. The profile does not depend
// on the compound: once worked out for a unit it is kept in calc.profiles and
// reused while the unit's inputs stay the same. A tower without packing area,
// plan area or height, or with a void fraction outside 0 to below 1, has no
// profile: every value is 0.
void coolingtowerprofile(Engine& e, int unit, CoolingProfile& profile);

// The model: a unit without flow ends untouched. Otherwise the fraction of
// the feed stripped with recirculation goes into the unit's results (plan
// area, packing height) and resultlist 172 to 181; calc.unitfe and
// calc.controleff are not touched. A compound without transfer coefficients
// (no packing area, or no diffusivity of its own) ends with nothing stored.
// While report.printdetails is 1 the profile table and the tower's heat and
// mass flows follow the property lines.
void coolingtowermodel(Engine& e, std::int16_t& unit);

} // namespace tarven
