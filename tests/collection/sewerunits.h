// Collection units of the small sewers the air-flow tests and benchmarks
// build.
#pragma once

#include "engine/enginefixture.h"

namespace tarven::testing {

// A collection unit at 25 C with an opening, a vent of 5 cm radius and the
// given height, and a headspace line of 10 m in a half-full pipe of 15 cm
// radius (353.4 cm2 of headspace).
inline unitrec& sewerunit(EngineWorld& w, int n, int type, int end, float cmarea, float cmdrop = 50) {
    unitrec& u = w.unit(n, type, end);
    u.temp = 25;
    u.cmarea = cmarea;
    u.cmr = 5;
    u.cmdrop = cmdrop;
    u.rad = 15;
    u.leng = 1000;
    u.fra = 0.5f;
    u.csecth = 353.4f;
    return u;
}

} // namespace tarven::testing
