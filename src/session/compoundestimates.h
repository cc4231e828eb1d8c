// The estimation chain, the compound property report and the property
// look-up over a session's records: the current compound and working lists
// of its calculation state, its databases and report buffer, the project
// slot the compound windows work on (`editslot`) and their shared state.
#pragma once

#include "estimation/estimation.h"
#include "estimation/estimationchain.h"
#include "core/project.h"

#include <cstdint>
#include <string>
#include <vector>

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

// What a command that completes the project compounds stored in them: for
// each list place 1 to `count` whose record differs from the one in
// `before`, the compound's name and every value that changed, with what it
// holds now ("aniline: Henry's law constant 1.93E-06 atm-m3/mol, diffusivity
// in air .0798 cm2/s"). Empty when none changed.
using ProjectCompounds = std::array<compoundrec, lastCompound + 1>;
std::vector<std::string> storedestimates(const ProjectCompounds& before, const Project& after, int count);
// The words of a command that completed the compounds (`what`, "Automatic
// property estimation"): what it stored, one compound a line, and that the
// figures of the last Update are not those of the compounds as they are
// now; or that it stored nothing.
std::vector<std::string> storedestimatesnote(const std::string& what, const std::vector<std::string>& stored);

} // namespace tarven
