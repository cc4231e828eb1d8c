// An engine world for runs of treatment units through the calculation road
// (the caller enters the models): the wind of the treatment cases, the
// fixture compound as project compound 1, and one waste carrying 10 ppm of
// it at 25 C.
#pragma once

#include "engine/enginefixture.h"
#include "treatmentfixture.h"

#include <memory>

namespace tarven::testing {

inline std::unique_ptr<EngineWorld> roadworld(const char* wastename, float flow) {
    auto w = makeWorld();
    w->project.generalSettings().windSpeed() = 335.3f;
    fixturecompound(w->project.compounds[1]);
    wasterec& waste = w->project.wastes[1];
    waste.name = wastename;
    waste.flow = flow;
    waste.temp = 25;
    waste.conc[1] = 10;
    w->project.wastecount = 1;
    return w;
}

} // namespace tarven::testing
