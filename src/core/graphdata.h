// The points and texts of the point graph that the dispersion window draws:
// x and y values (entries 0 to 1500; the graph uses them from entry 1), the
// title and the two axis labels. One per session; the dispersion histogram
// and the group-method evaluation of the compound tools write value pairs
// into it.
#pragma once

#include "core/records.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tarven {

struct GraphData {
    static constexpr std::size_t last = 1500; // highest entry

    std::array<float, last + 1> graphx{};
    std::array<float, last + 1> graphy{};
    FixedText<40> graphtitle;
    FixedText<40> graphylabel;
    FixedText<40> graphxlabel;

    // Sets entries `from` to `to` of both arrays to 0.
    void clearpoints(std::size_t from, std::size_t to) {
        to = std::min(to, last);
        for (std::size_t i = from; i <= to; ++i) graphx[i] = graphy[i] = 0;
    }
};

} // namespace tarven
