// The step "vent flow": the air that moves through the headspaces of the
// collection system. The vent links first take the gas they carry (from a
// treatment unit's vent gas, a gas-stream waste or their own design flow,
// then along chains of links); the network is set up (ventnetwork.h), given
// its boundary pressures and starting flows, and every node's pressure is
// moved by an adaptive step until the summed residual falls below the
// tolerance or the calls reach their maximum. The air flows stay in the unit
// records (`vent`, `uvent`) and results for the passes that follow.
//
// Pressures are g/cm2 (cm of water), flows cm3/s, molar flows mol/s with
// 22400 cm3/mol at 0 C (273 as the absolute offset in the network).
#pragma once

#include "engine/road.h"

namespace tarven {

// Gives every vent link (type 16) the gas it carries: the vent gas of a
// treatment unit it starts at (from that unit's results), the gas-stream
// waste entering its start unit, or its design flow `cmr` drawn saturated
// from a collection unit; a link that starts at a link carries nothing of
// its own (25 C). Then the own gas of every link whose start is no link is
// added down the links it ends at, each link's temperature the
// molar-flow-weighted mean of its own gas and what arrives; a chain stops at
// a link it has already passed. A link that draws from a collection unit
// has its design flow as `vent` (0 otherwise); `cmr` is never written.
void treatmentventgas(Engine& e);

// The step "vent flow". Calm air counts as the smallest wind pressure. After
// the first call of pressure steps, a network that has not reached the
// tolerance is finished by a damped Newton iteration on the pressures of all
// its nodes at once (a sparse solve of their balances), each step as far as
// the potential whose gradient is the node balances falls (so that a
// balance that exists is reached from any start, also where a line's flow
// changes sign); its steps do not grow with the length of a line, and they
// go on to a ten-thousandth of the tolerance where they can. Its result is
// kept only when it balances within the tolerance (not with a tolerance,
// step factor or increment of 0). Where it finds no balance, the calls of
// pressure steps go on (the step factors of the nodes carry from call to
// call, and the calls end when the summed residual does not halve within
// 2000 iterations), and the Newton iteration once more from where they
// left the pressures. A network that still does not
// balance is reported (once in an action of the user, with its residual and
// the units that hold most of it) and keeps the pressures it had before the
// step. A stop request between convergence calls or finishing steps ends it
// at once and puts the unit records and results back as they were before
// the step.
void ventflow(Engine& e);

// n iterations of the pressure adjustment on their own (ventflow keeps the
// step factors over its calls): the interface gets one turn, the
// step factors start at the initial step and the previous residuals at 0;
// at the first iteration, and then at a tenth iteration (11, 21, ...) of
// another second of the clock, it shows the bar at 100 k / n and the
// caption "vent converge=" with R / 1000. A node whose residual is exactly
// 0 keeps its pressure. R returns the summed residual of the last iteration
// (unchanged when n < 1). The flows are written back to the units
// afterwards, also when n < 1.
void ventconverge(Engine& e, int n, double& R);

// The step factor of one node after a residual r that followed prev: halved
// (down to 1e-5, then times 0.8 down to 1e-7) when the sign changed, times
// 1.2 while below 10 when it kept its sign, unchanged when either is 0.
void ventstepfactor(float& step, float prev, float r);

} // namespace tarven
