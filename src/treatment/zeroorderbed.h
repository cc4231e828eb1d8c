// The bed under a spray whose biomass is saturated with the compound
// (zero-order biodegradation), with part of the bed's outflow recycled to
// the spray. The packed air system and the trickling filter share it.
//
// The feed Q (m3/s) at C (mg/L = g/m3) joins the recycle R = Qt - Q of bed
// effluent at Cb, so the spray carries Qt at Cmix = (Q C + R Cb) / Qt; the
// spray strips the share E of it, and the bed takes Qt at Csp = (1 - E) Cmix.
// In the bed the biomass removes Vmax (g/s) and the air leaves the bed in
// equilibrium with the liquid entering it, carrying what a water flow Sg
// (m3/s, the air flow times its equilibrium ratio) at Csp would carry. The
// bed's balance
//     Qt Csp = Qt Cb + Vmax + Sg Csp
// gives
//     Cb = ((1 - E) (1 - Sg / Qt) Q C - Vmax) / (Q + E R + (1 - E) R Sg / Qt).
#pragma once

#include <algorithm>

namespace tarven {

struct ZeroOrderBed {
    bool solved = false; // false: no positive denominator, nothing formed
    double Cb = 0;       // bed effluent, mg/L, never negative
    double Cmix = 0;     // spray feed, mg/L
    double Csp = 0;      // liquid entering the bed, mg/L
    double fe = 0;       // share of the feed load stripped (spray and bed)
    double fb = 0;       // share of the feed load biodegraded, Vmax / (Q C)
};

inline ZeroOrderBed zeroorderbed(double Q, double C, double Qt, double E, double Sg, double Vmax) {
    ZeroOrderBed z;
    const double R = Qt - Q;
    const double beta = Q + E * R + (1 - E) * R * Sg / Qt;
    const double load = Q * C;
    if (!(beta > 0) || !(load > 0)) return z;
    const double alpha = (1 - E) * (1 - Sg / Qt) * Q;
    z.solved = true;
    z.Cb = std::max(0.0, (alpha * C - Vmax) / beta);
    z.Cmix = (Q * C + R * z.Cb) / Qt;
    z.Csp = (1 - E) * z.Cmix;
    z.fe = (z.Cmix * Qt * E + z.Csp * Sg) / load;
    z.fb = Vmax / load;
    return z;
}

} // namespace tarven
