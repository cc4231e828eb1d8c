// One unit's node in the air-flow network of the collection system: which
// units' headspace air feeds it, its sealed ends and line state, the flows
// imposed on it, its stack pressure and conductances, and the flows and
// pressures the convergence leaves. The network set-up rebuilds the records
// of units 1 to unitcount at every vent-flow step; the waste inflow and the
// gas links of the engine write a few fields as well.
//
// Integers are 16-bit, values single precision, as the unit reports show
// them. Flows are cm3/s, pressures g/cm2 (cm of water).
#pragma once

#include <array>
#include <cstdint>

namespace tarven {

struct ventrec {
    // Units whose headspace air feeds this one; 0 = empty slot.
    std::array<std::int16_t, 6> N{};
    float targetflow = 0; // through the unit's vent or opening (imposed where the set-up fixes it)
    float airflow = 0;    // along the unit's headspace line
    float openshare = 0;  // share of a downstream node's exchange with the open air charged to this feeder
    float netinflow = 0;  // net inflow of the node from its feeders
    float residual = 0;   // node residual of the last iteration
    float stackvent = 0;  // stack pressure over the vent
    float Kup = 0;        // conductance of the vent
    float kline = 0;      // conductance of the headspace along the line
    std::int16_t ventfix = 0;   // 0 free, 1 vent flow imposed, 2 no vent, 4 vent link fed by a gas stream
    std::int16_t headfix = 0;   // 1 line head whose imposed flow no open feeder supplies
    std::int16_t sealin = 0;    // 1 entrance sealed against air
    std::int16_t sealout = 0;   // 1 exit sealed against air
    std::int16_t linestate = 0; // 0 air passes down the line, 1 closed or dead end, 3 open U drain
    float pup = 0;        // pressure at the unit's opening
    float pline = 0;      // pressure at the line entrance
    float pdown = 0;      // pressure at the downstream end
    float pwind = 0;      // wind pressure given to a small opening whose walks met nothing open
    float ventarea = 0;   // cm2, vent cross-section
    float openup = 0;     // 1 headspace open to the air upstream
    float opendown = 0;   // 1 headspace open to the air downstream
    std::int16_t hubfix = 0; // 1 node without a line flow of its own, 2 line head
    float linkflow = 0;   // brought by a vent link to the unit below the link's start
    // Drawn by the vent links that start at the unit from its own headspace,
    // where the unit below takes no air from its line (their design flows of
    // outside air; nothing of a link a gas stream or an exhaust feeds).
    float linkdraw = 0;
    double conduitload = 0; // g/s of the compound carried in the vent conduit
    double gasfraction = 0; // mole fraction of the compound in a treatment unit's exit gas
    // 1 line head sealed at an end, or closed to the air (its line closed or
    // its exit sealed, no open surface): the vent flow its water or design
    // would impose has no way and is not imposed.
    std::int16_t noairway = 0;

    bool operator==(const ventrec&) const = default;
};

// No air passes along the unit's line (closed, or a dead end).
inline bool lineclosed(const ventrec& v) { return v.linestate == 1 || v.linestate == 2; }

inline constexpr int lastVentRecord = 401; // records 0 to 401; 0 is the blank one

} // namespace tarven
