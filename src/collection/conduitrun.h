// The run of closed conduit that carries a collection element's water to the
// next unit, and the exchange of the current compound between that water and
// the air moving through the headspace above it, with the water or against
// it.
#pragma once

#include "engine/road.h"
#include "transfer/contactor.h"

#include <cstdint>

namespace tarven {

// The run after unit `unit` for the current compound: the water of the run
// (`wflow`, a type-10 unit's split over `rsv3` parallel drains), the
// headspace air `uvent` (with its sign: with the water above 0, against it
// below) through `csecth`, the depth step's `csectl`, `depth`, `fra`; then
// one equilibrium stage on the line's molar gas flow `gmline` (`rsv6` 1) or the rate model: the modified J-factor
// gas film over the run's length, the liquid film of the trench model (or
// `rsv5` 1 municipal, 3 turbulent), co-current along `runtransfer` in 75
// steps or counter-current through `counter` (the contactor of
// transfer/contactor.h in 10 segments, without removal; an empty solver
// transfers nothing) with its molar balance checked, and never beyond the run's equilibrium share. Writes feline, eline, cmtr,
// cline, cout, yline, yout, yin, vline, vout, kg and kl of the unit as each
// case says, calc.unitfe, calc.headspacevelocity (kept for a run
// without headspace) and calc.inletconc (the rate model: cline). Types 1
// and above 15 are left alone; step lines while printdetails is 1.
void conduitrun(Engine& e, std::int16_t& unit, const ConduitTransfer& counter = {});

// Co-current transfer in n steps (whole part, at least 1) over the time t:
// G and L the molar gas and water flows, H the partition (y/x), k a
// first-order removal in the water (1/s), a the transfer rate per depth
// (1/s), the gas entering with yin and the water with xin. Each step removes
// its first-order share, then moves a dt (x - y / H) from the water to the
// gas, never past equilibrium; the steps are alike and linear, so that n of
// them cost a few matrix products, however large n. Gives yout, xout, fe = (xin - xout) / xin and
// fk, what the removal took over xin added to fk's value at entry. A first
// try whose fe is below 0 runs again with 50 times the steps from the same
// start (fk from its entry value); fe still below 0 is returned as 0. H
// below 1e-20, xin below 1e-25 and a G of 0 (1e-20) are written back; no
// water (L 0) returns the inlets with fe and fk 0.
void runtransfer(double& G, double L, double& H, double k, double a, double n, double t, double yin, double& yout,
                 double& xin, double& xout, double& fe, double& fk);

} // namespace tarven
