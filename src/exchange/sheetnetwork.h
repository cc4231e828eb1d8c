// The units sheet's part in a network that the calculation's design check
// refuses: where in the sheet each loose end stands.
#pragma once

#include "core/project.h"
#include "exchange/sheetimports.h"

#include <string>
#include <vector>

namespace tarven::exchange {

// Every fault of the design check (networkfaults) in the project as the
// units sheet `units` left it: a fault of a unit's start or end unit that
// a line of the sheet gave is named with the sheet, the line, the field and
// its value ("<path> line 13: unit 12 (type 16): field 4 (endunit) value 0:
// Unit 12 (vent) is not connected: where will its gas go?"); a loop of end
// units by the end unit field of each of its units, on the lines that gave
// them ("<path> line 2: unit 1 (type 3): field 4 (endunit) value 3; line 4:
// unit 3 (type 2): field 4 (endunit) value 1: The end units of ... lead
// round in a loop (1 -> 3 -> 1) ..."); every other fault (a unit the sheet
// did not give, a loop of none of its units) as the check names it. Empty
// when the network can be calculated.
std::vector<std::string> sheetnetworkfaults(const ImportResult& units, const Project& project);

} // namespace tarven::exchange
