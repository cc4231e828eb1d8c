// The small network the database treatment cases run every record through:
// waste 1 (5 L/s at 25 C) into an open quiescent surface (unit 1: 20 x 5 m,
// 1 m deep, 25 C, pH 7, kl 1e-5 m/s, a little vent air), then the exit 2.
#pragma once

#include "core/project.h"

#include <algorithm>
#include <string>

namespace tarven::testing {

inline void surfacenetwork(Project& p) {
    auto unit = [&](int n, int type, int end) -> unitrec& {
        unitrec& u = p.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.endunit = static_cast<std::int16_t>(end);
        u.name = "unit " + std::to_string(n);
        p.unitcount = static_cast<std::int16_t>(std::max<int>(p.unitcount, n));
        return u;
    };
    unitrec& surface = unit(1, 21, 2);
    surface.waste = 1;
    surface.leng = 25;
    surface.rad = 1e-5f;
    surface.cmr = 20;
    surface.cmdrop = 5;
    surface.cmarea = 1;
    surface.vent = 0.01f;
    surface.pH = 7;
    surface.stat1 = 1;
    unit(2, 46, 2);
    p.wastes[1].flow = 5;
    p.wastes[1].temp = 25;
    p.wastecount = std::max<std::int16_t>(p.wastecount, 1);
}

} // namespace tarven::testing
