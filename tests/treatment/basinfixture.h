// The record of an aerated basin whose parameters lie in the record fields
// that load into parmlist 2 to 19 for the types above 16.
#pragma once

#include "core/records.h"

namespace tarven::testing {

struct BasinFields {
    float temp = 25, length = 0, width = 0, depth = 0;
    float area = 50, aerators = 2, hp = 10; // per aerator
    float air = 0;                          // m3/s
    float biomass = 0, cover = 0, pumping = 0;
};

inline void basinfields(unitrec& u, const BasinFields& f) {
    u.leng = f.temp;       // 2
    u.rad = f.length;      // 3
    u.cmr = f.width;       // 4
    u.cmdrop = f.depth;    // 5
    u.cmarea = f.area;     // 6
    u.vent = f.aerators;   // 7
    u.uvent = f.hp;        // 8
    u.csecth = 60;         // 9 impeller, cm
    u.csectl = 1200;       // 10 rpm
    u.depth = 0.83f;       // 11 efficiency
    u.dp = 0.83f;          // 12 correction
    u.rsv5 = 0;            // 13 completely mixed
    u.rsv1 = f.air;        // 15
    u.rsv2 = f.biomass;    // 16
    u.rsv3 = f.cover;      // 17
    u.rsv4 = f.pumping;    // 18
    u.pH = 7;
}

} // namespace tarven::testing
