// A collection system the air-flow network benchmarks run on.
#pragma once

#include "collection/sewerunits.h"

#include <memory>

namespace tarven::bench {

// 400 units: twenty sewer lines of 19 units, each a drain hub with a 0.5 L/s
// waste at its head and manholes with a half-full line (10 m, 15 cm radius)
// down to the exit manhole 400; the tenth unit of every line has a vent link
// to the exit. Outside air 20 C, 50 %, wind 300 cm/s; the headspaces at 25 C.
inline std::unique_ptr<testing::EngineWorld> sewernetwork() {
    auto w = testing::makeWorld();
    auto g = w->project.generalSettings();
    g.airTemperature() = 20;
    g.relativeHumidity() = 50;
    g.windSpeed() = 300;
    g.ventFrictionFactor() = 0.0086f;
    constexpr int lines = 20, length = 19;
    auto collection = [&](int n, int type, int end) -> unitrec& {
        return testing::sewerunit(*w, n, type, end, 100, 90);
    };
    collection(400, 5, 400);
    for (int l = 0; l < lines; ++l) {
        const int head = 1 + l * length;
        for (int k = 0; k < length - 1; ++k)
            collection(head + k, k == 0 ? 3 : 5, k == length - 2 ? 400 : head + k + 1);
        unitrec& link = collection(head + length - 1, 16, 400);
        link.startunit = static_cast<std::int16_t>(head + 9);
        link.cmr = 500; // cm3/s drawn
        wasterec& waste = w->project.wastes[static_cast<std::size_t>(l + 1)];
        waste.flow = 0.5f;
        waste.temp = 25;
        w->project.units[static_cast<std::size_t>(head)].waste = static_cast<std::int16_t>(l + 1);
    }
    return w;
}

} // namespace tarven::bench
