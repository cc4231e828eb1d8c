// The calculation state that the project commands set and clear, reached
// through one place.
#pragma once

#include "core/compoundrec.h"

#include <cstdint>

namespace tarven {

class Session;

// The compound for evaluation: the record every model reads, its place in
// the project list, the place the compound editor writes back to, and the
// mixture's component 1, which follows compoundindex.
struct CompoundChoice {
    compoundrec& curcompound;
    std::int16_t& compoundindex;
    std::int16_t& editslot;
    std::int16_t& mixindex;
};
CompoundChoice compoundchoice(Session& s);

// Makes project compound k (1 to 400) the compound for evaluation.
void choosecompound(Session& s, int k);

// Clears the calculation's records of the project: every unit's results,
// the receptor rows and the nitrogen table.
void clearcalculation(Session& s);

} // namespace tarven
