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

// A compound with round properties, so that the files do not follow the
// database.
inline compoundrec testcompound() {
    compoundrec c;
    c.name = "benzene";
    c.name.resize(40, ' ');
    c.number = 95;
    c.mw = 78.11f;
    c.density = 0.8765f;
    c.vp25 = 95.2f;
    c.hl = 0.0055f;
    c.dl = 0.0000098f;
    c.dv = 0.088f;
    c.antoinea = 6.905f;
    c.antoineb = 1211.033f;
    c.antoinec = 220.79f;
    return c;
}

} // namespace tarven::exchange::sewerfixture
