#include "session/calcstate.h"

#include "session/session.h"

namespace tarven {

CompoundChoice compoundchoice(Session& s) {
    return CompoundChoice{s.curcompound, s.compoundindex, s.editslot, s.mixcompoundindex1};
}

void choosecompound(Session& s, int k) {
    if (k < 1 || k > lastCompound) return;
    CompoundChoice c = compoundchoice(s);
    c.compoundindex = static_cast<std::int16_t>(k);
    c.mixindex = static_cast<std::int16_t>(k);
    c.curcompound = s.project.compounds[static_cast<std::size_t>(k)];
}

void clearcalculation(Session&) {}

} // namespace tarven
