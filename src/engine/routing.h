// What the routings of water and loads share: the number of routing passes,
// the walk along end units, and the rule for diversions that would take more
// than what reaches their unit.
#pragma once

#include "core/project.h"
#include "engine/road.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace tarven {

// The routing passes R: the routing pass count of the general settings; 0
// gives 200, and anything below 10 (negatives included) gives 10; more than
// `maxRoutingPasses` gives that many.
int routingpasses(const Project& project);

// Ceilings on the counts a project's general settings set. Each pass re-runs
// the whole network, so a damaged or mistyped count (30000 system passes)
// would hold a calculation for minutes per compound; the ceilings lie far
// above what the routings and balances need to settle (200 routing passes by
// default, a handful of system passes, 1000 convergence calls of the shipped
// defaults, tens of iterations) and are reported by `reportpasslimits` when a project asks for
// more.
inline constexpr int maxRoutingPasses = 2000;
inline constexpr int maxSystemPasses = 100;
inline constexpr int maxConvergenceCalls = 5000;
inline constexpr int maxConvergenceIterations = 1000;

// The system passes per compound: the general settings' count (0 or less
// makes none), at most `maxSystemPasses`.
int systempasses(const Project& project);
// The calls of the air-flow convergence and the iterations per call: the
// general settings' counts, at most `maxConvergenceCalls` and
// `maxConvergenceIterations`.
int convergencecalls(const Project& project);
int convergenceiterations(const Project& project);

// Tells, once in a run for each, of a pass, call or iteration count of the
// general settings above its ceiling ("The general settings ask for 30000
// system passes; 100 are made, the most a calculation makes.").
void reportpasslimits(Engine& e);

// The unit a walk along end units goes on to from u: 0 when u is an exit,
// and when its end unit is 0, names no unit, or is a free unit number.
inline int nextunit(const Project& p, int u) {
    const int end = p.units[static_cast<std::size_t>(u)].endunit;
    if (end == u || end < 1 || end > maxUnits) return 0;
    return p.units[static_cast<std::size_t>(end)].type == 0 ? 0 : end;
}

// A flow diversion (types 47 to 49: water, oil, solids), whose water goes
// on from its own end unit.
inline bool isdiversion(int type) { return type >= 47 && type <= 49; }

// Whether the calculation reads the start unit of a unit of this type: a
// vent link's, a gas-phase unit's and a flow diversion's names where it
// takes its gas or water from. Any other unit's holds whatever feeder the
// sheet last drew there; what feeds it follows from the end units.
inline bool startcounts(int type) { return type == 16 || type == 20 || isdiversion(type); }

// True for a unit number 1 to 400 whose record is in use (type not 0).
inline bool inuse(const Project& p, int u) {
    return u >= 1 && u <= maxUnits && p.units[static_cast<std::size_t>(u)].type != 0;
}

// The units 1 to unitcount in the order a system pass calculates them: each
// after every unit that feeds it (the water along the end units, a flow
// diversion's water from its start unit, a vent link's gas from its start
// unit, a unit's outflow written into a waste that other units take in), so
// that every unit works on the load that reaches it, whatever numbers the
// units carry. The units round a recycle follow its water, the round cut
// where what comes back enters it (at the flow diversions and the vent
// links that lead back up it), wherever water or gas from outside enters
// it; units that do not feed each other keep their numbers' order.
std::vector<int> calculationorder(const Project& p);

// For every unit 0 to unitcount, 1 when it lies on a recycle: a round of
// units that feed each other (as calculationorder counts feeding), whose
// loads depend on what the units after it in a pass do.
std::vector<char> recycleunits(const Project& p);

// The diversions at one unit each take their share of the whole arriving
// amount. When their shares add up to more than 1, every share is scaled down
// in proportion so that together they take exactly the whole and nothing
// negative goes on; the scaling is reported once in the run. Returns the
// factor applied (1 when nothing was scaled).
double limitshares(Engine& e, int unit, std::span<double> shares);

// The steady state of what flow diversions hand round a recycle. Of m
// diversions, gains[j * m + i] is the share of a load that diversion i
// releases which diversion j takes on its way; `released` holds on entry what
// each holds now, and on return the whole of what each releases until
// nothing is left: x = held + gains x, solved directly (elimination in
// double precision, in which no load is taken from another), so that a
// recycle that returns 0.999 of its load settles as exactly as one that
// returns half of it, and a diversion that releases nothing more than it
// holds comes out so. A gain below 0 is none; a diversion that no load
// reaches releases what it holds. False, and `released` as it was, when a
// recycle that a load reaches has no steady state (it returns all it takes,
// or more) or what is held is no finite load of at least 0.
bool steadyrelease(std::vector<double> gains, std::vector<double>& released);

// The gains steadyrelease takes, of m diversions: `probe`(i, taken) walks a
// load of 1 let go by diversion i, booking nothing, and adds what each
// diversion j takes on its way into taken[j] (cleared before each walk).
// False when a probe is (the routing is not linear in the load there).
bool releasegains(std::size_t m, const std::function<bool(std::size_t, std::vector<double>&)>& probe,
                  std::vector<double>& gains);

} // namespace tarven
