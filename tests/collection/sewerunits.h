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

// The general settings of the air-flow tests: outside air 20 C, 50 %, the
// given wind (cm/s), f 0.0086; the convergence with step factor 1, 1e-5
// g/cm2 per step, 20 iterations per call, at most 1000 calls, to 1 cm3/s.
inline void networksettings(EngineWorld& w, float wind) {
    auto g = w.project.generalSettings();
    g.airTemperature() = 20;
    g.relativeHumidity() = 50;
    g.windSpeed() = wind;
    g.ventFrictionFactor() = 0.0086f;
    g.convergenceInitialStep() = 1;
    g.convergenceIncrement() = 1e-5f;
    g.convergenceIterations() = 20;
    g.convergenceCalls() = 1000;
    g.convergenceTolerance() = 1;
}

} // namespace tarven::testing
