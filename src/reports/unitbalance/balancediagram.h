// The texts of the material-balance diagram of one unit: its caption and
// the eleven boxes around the drawing of a line with a drop, filled from
// what the last calculation stored for the unit and its neighbours. A
// collection unit and a treatment unit fill different boxes.
#pragma once

#include <array>
#include <string>

namespace tarven {
class Session;
}

namespace tarven::reports {

struct BalanceDiagram {
    int unit = 0;
    // The unit's number, name, temperature and type, and the compound.
    std::string caption;
    bool shown = true;      // false for a vent link: no diagram
    bool treatment = false; // the treatment layout: boxes 1, 7 and 10 hidden
    std::string button = "Material balance";
    std::array<std::string, 11> boxes; // every line ends with a line feed
    // The compound's calculation stopped: where and why, in place of the
    // drawing and every box (which stay empty); empty otherwise.
    std::string stopped;
};

// The diagram of unit u. For a treatment unit it sets the calculation's
// inlet concentration first, as the box of the unit's parameters shows it.
// A compound whose calculation stopped has no figures: the diagram holds
// the stop's note and no box is filled.
BalanceDiagram balancediagram(Session& s, int u);

} // namespace tarven::reports
