// Who meets whom on the gas side of the network, built once per calculation:
// the vent links, the units that end at each unit, the links that end at it
// and the link that starts at it. The collection balance, the gas balance,
// the gas links and the gas arriving at treatment units read these lists in
// place of scanning every unit at every call.
#pragma once

#include <cstdint>
#include <vector>

namespace tarven {

struct GasNeighbours {
    int units = -1;                    // the unit count they were built for; -1 = not built
    // The calculations in progress that built the lists (GasTableScope):
    // while above 0 the lists describe the network being calculated, which a
    // calculation does not change; at 0 they serve no lookup.
    int scope = 0;
    std::vector<std::int16_t> links;   // every vent link (type 16), ascending
    // By unit number 0 to units, ascending within each list:
    std::vector<std::vector<std::int16_t>> upstream; // units other than u whose end unit is u
    std::vector<std::vector<std::int16_t>> linksin;  // vent links other than u whose end unit is u
    std::vector<std::int16_t> linkfrom;              // the lowest-numbered vent link starting at u, 0 = none
    std::vector<std::vector<std::int16_t>> linksfrom; // every vent link starting at u
    bool operator==(const GasNeighbours&) const = default;
};

} // namespace tarven
