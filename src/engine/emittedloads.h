// The loads behind a unit's emitted share "fe air" (emittedshare, sums.h),
// for the reports that print the share beside what it divides, and the
// unit's own emission by where it leaves.
#pragma once

#include "core/project.h"
#include "engine/calc.h"
#include "engine/resultrec.h"

namespace tarven {

// The two loads of unit `u`'s emitted share, g/s: the emission it counts (a
// treatment unit's e, after its control device; any other unit's own
// emission, ownemission) and all that enters the unit (its wastes before
// their drops, what arrives in its water, its line air and its vent links,
// what forms in it). Both 0 where traces alone enter, and outside the
// project's units.
struct emittedloads {
    double emitted = 0;
    double entering = 0;
    // The emitted share, emitted over entering (0 where nothing enters).
    float share() const { return entering > 0 ? static_cast<float>(emitted / entering) : 0.0f; }
};
emittedloads emittedpart(const Project& project, const Calc& calc, int u);
// The same with the trace floor of the calculation (tracefloor) at hand.
emittedloads emittedpart(const Project& project, const Calc& calc, int u, double floor);

// A unit's own emission by where it leaves (g/s): at its wastes' drops; by
// its vent or opening (at the hub, from its surface, with its headspace gas
// at the inlet and the outlet); along its line and at the line's end. The
// three add up to ownemission.
struct emissionpaths {
    double drop = 0;
    double vent = 0;
    double line = 0;
};
inline emissionpaths ownemissionpaths(const resultrec& r) {
    return {r.ewaste, static_cast<double>(r.ehub) + r.eunit + r.eheadin + r.eheadout,
            static_cast<double>(r.eline) + r.eendofline};
}

} // namespace tarven
