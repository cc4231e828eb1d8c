// The hydraulic state of the collection units: before the air flows of the
// collection system are balanced and before the passes over the units, every
// collection unit gets its water depth, the fraction of its section that the
// water fills and the split of the section between water and headspace,
// from its routed water flow and its geometry.
#pragma once

#include "core/project.h"
#include "platform/platform.h"

namespace tarven {

// Sets `fra`, `csecth`, `csectl` and `depth` of units 1 to `unitcount` from
// their `wflow` (L/s): rectangular channels (types 1 and 2, width `rad` and
// height `rsv1` in m) by Manning's equation, pressure conduits (type 14) as
// full pipes, the other collection units (3 to 13, 15) and the flow
// diversions (47 to 49) as partly full pipes of radius `rad` (cm) at their
// uniform-flow depth; an area drain (type 10) shares its flow among its
// `paralleldrains`. A unit's `slope` is read, never changed. `currentunit` holds each
// unit number in turn and is `unitcount` + 1 afterwards. A negative channel
// flow is reported through `messages` and taken as a depth of 1 cm; so is a
// pipe whose radius or flow is no finite number (its depth is then 0).
void depthflow(Project& project, int& currentunit, platform::MessageBoxes& messages);

// The number of equal parallel drains an area drain (type 10) shares its
// flow among: its `rsv3` rounded (halves to even), 1 when that is below 1 or
// above 1000; 1 for every other type.
int paralleldrains(const unitrec& u);

// A collection unit whose water fills its pipe or channel (as `depthflow`
// left it): no air passes along its line. Pressure conduits, which always
// run full, are not counted.
bool runsfull(const unitrec& u);

} // namespace tarven
