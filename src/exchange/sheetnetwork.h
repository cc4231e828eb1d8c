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
// Unit 12 (vent) is not connected: where will its gas go?"); every other
// fault (a loop, a unit the sheet did not give) as the check names it.
// Empty when the network can be calculated.
std::vector<std::string> sheetnetworkfaults(const ImportResult& units, const Project& project);

} // namespace tarven::exchange
