// Inputs of the dispersion calculation that the tests start from.
#pragma once

#include "analysis/dispersion.h"

namespace tarven::testing {

// The window's defaults: an aerated tank 50 m wide, 25 m deep, 9 hours.
inline analysis::DispersionInput defaults() {
    analysis::DispersionInput in;
    in.width = 50;
    in.depth = 25;
    in.restime = 9;
    in.runs = 100;
    in.diffusivity = 0.068;
    in.length = 100;
    in.biomass = 4;
    in.biorate = 5;
    in.inletconc = 11;
    in.speciated = 0.2;
    in.kmax = 40;
    in.recycled = 0.4;
    in.clarifier = 1;
    return in;
}

// A trench 100 m long, 40 m wide, 5 m deep, 10 hours.
inline analysis::DispersionInput trench() {
    analysis::DispersionInput in = defaults();
    in.shape = analysis::ReactorShape::Trench;
    in.width = 40;
    in.depth = 5;
    in.restime = 10;
    in.length = 100;
    in.kmax = 0;
    in.recycled = 0;
    return in;
}

} // namespace tarven::testing
