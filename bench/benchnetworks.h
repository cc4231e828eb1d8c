// Networks the engine benchmarks run on.
#pragma once

#include "engine/enginefixture.h"

#include <memory>

namespace tarven::bench {

// 400 units: twenty lines of 19 units each end at the exit 400; every line
// has a waste (2 L/s with oil, solids and dissolved solids) at its head and a
// water diversion that takes a tenth of the water at its middle to the head
// of the next line (the last back to the first). Default 200 routing passes.
inline std::unique_ptr<testing::EngineWorld> divertednetwork() {
    auto w = testing::makeWorld();
    constexpr int lines = 20, length = 19;
    w->unit(400, 46, 400);
    for (int l = 0; l < lines; ++l) {
        const int head = 1 + l * length;
        for (int k = 0; k < length - 1; ++k) w->unit(head + k, 24, k == length - 2 ? 400 : head + k + 1);
        unitrec& d = w->unit(head + length - 1, 47, l + 1 < lines ? head + length : 1);
        d.startunit = static_cast<std::int16_t>(head + length / 2);
        d.rsv4 = 0.1f;
        wasterec& waste = w->project.wastes[static_cast<std::size_t>(l + 1)];
        waste.flow = 2;
        waste.oil = 50;
        waste.solids = 200;
        waste.dissolved = 400;
        w->project.units[static_cast<std::size_t>(head)].waste = static_cast<std::int16_t>(l + 1);
        w->results(head + 2).bios = 0.01f;
        w->results(head + 3).fdissol = 0.1f;
    }
    return w;
}

} // namespace tarven::bench
