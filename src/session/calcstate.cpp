/*
 * Hands out one bundle of references into the calculation state, so assigning to a member of
 * CompoundChoice changes the session itself; a place outside 1 to 400 leaves the choice as it was.
 */
#include "session/calcstate.h"

#include "session/session.h"

namespace tarven {

CompoundChoice compoundchoice(Session& s) {
    return CompoundChoice{s.calc.curcompound, s.calc.compoundindex, s.calc.editslot, s.calc.mixture.mixcompoundindex[1]};
}

void choosecompound(Session& s, int k) {
    if (k < 1 || k > lastCompound) return;
    CompoundChoice c = compoundchoice(s);
    c.compoundindex = static_cast<std::int16_t>(k);
    c.mixindex = static_cast<std::int16_t>(k);
    c.curcompound = s.project.compounds[static_cast<std::size_t>(k)];
}

void clearcalculation(Session& s) { s.calc.clearproject(); }

} // namespace tarven
