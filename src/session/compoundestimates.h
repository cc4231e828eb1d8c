// The estimation chain, the compound property report and the property
// look-up over a session's records: the current compound and working lists
// of its calculation state, its databases and report buffer, the project
// slot the compound windows work on (`editslot`) and their shared state.
#pragma once

#include "estimation/estimation.h"
#include "estimation/estimationchain.h"

#include <cstdint>
#include <string>

namespace tarven {

class Session;

// The estimation context of the session's current compound; its
// estimatereport is the session's.
EstimationContext estimationcontext(Session& session);

void autoprops(Session& session, std::int16_t& hascode);
void autopropsnote(Session& session, std::int16_t& hascode, std::string& note);
void propreport(Session& session, double T);
// Columns 26 to 29 are evaluated at T (C): the caller's own temperature.
void propbycolumn(Session& session, double T, int column, int index, std::string& value, std::string& label);

} // namespace tarven
