// Units of a small sewer network for the exchange's cases.
#pragma once

#include "core/project.h"

namespace tarven::exchange::sewerfixture {

// Unit n of the given type on the sheet, ending at `end`, starting at
// `start`: a 30 cm pipe of 100 m at slope 0.01.
inline unitrec& place(Project& p, int n, int type, int sheet, int end, int start) {
    unitrec& u = p.units[n];
    u.type = static_cast<std::uint8_t>(type);
    u.sheet = static_cast<std::int16_t>(sheet);
    u.endunit = static_cast<std::int16_t>(end);
    u.startunit = static_cast<std::int16_t>(start);
    u.rad = 15;
    u.leng = 10000;
    u.slope = 0.01f;
    if (n > p.unitcount) p.unitcount = static_cast<std::int16_t>(n);
    return u;
}

} // namespace tarven::exchange::sewerfixture
