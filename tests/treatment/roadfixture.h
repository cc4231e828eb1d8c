// A network for the engine's road with the treatment models entered: the
// treatment compound as project compound 1 and waste 1 of process water at
// 25 C carrying 10 ppm of it.
#pragma once

#include "engine/enginefixture.h"
#include "treatmentfixture.h"

#include "treatment/register.h"

#include <memory>

namespace tarven::testing {

inline std::unique_ptr<EngineWorld> treatmentroad(float wasteflow) {
    auto w = makeWorld();
    registertreatment(w->road);
    w->project.generalSettings().windSpeed() = 335.3f;
    fixturecompound(w->project.compounds[1]);

    wasterec& waste = w->project.wastes[1];
    waste.name = "process water";
    waste.flow = wasteflow;
    waste.temp = 25;
    waste.conc[1] = 10;
    w->project.wastecount = 1;
    return w;
}

} // namespace tarven::testing
