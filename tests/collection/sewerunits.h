// Collection units of the small sewers the air-flow tests and benchmarks
// build.
#pragma once

#include "collection/airflow.h"
#include "engine/enginefixture.h"

#include <cstddef>
#include <memory>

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

// A project of the air-flow tests with a wind of 200 cm/s (networksettings),
// its records by unit number and the step "vent flow".
struct SewerNetwork {
    std::unique_ptr<EngineWorld> w = makeWorld();

    SewerNetwork() { networksettings(*w, 200); }
    void flow() {
        Engine e = w->engine();
        ventflow(e);
    }
    unitrec& unit(int n) { return w->project.units[static_cast<std::size_t>(n)]; }
    ventrec& node(int n) { return w->calc.ventrec[static_cast<std::size_t>(n)]; }
    resultrec& result(int n) { return w->results(n); }
};

} // namespace tarven::testing
