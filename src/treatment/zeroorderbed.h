// The bed of a sprayed, recirculating biological unit whose biomass works at
// its full rate (zero order): the concentration of the water leaving the bed
// from the balance of the bed. The packed air system and the trickling
// filter share it.
//
// The feed Q (m3/s) at C0 (g/m3) mixes with the recirculated bed water
// Qs - Q into the spray Qs, of concentration Cs = (Q C0 + (Qs - Q) Cb) / Qs;
// the spray loses the share fsp of its load on its fall; the gas leaving the
// bed is in equilibrium with the water entering it and carries it away as a
// water flow Qeq (m3/s); the gas entering the bed brings Gin (g/s); the
// biomass takes Rbio (g/s). The balance of the bed,
//   (1 - fsp) Cs (Qs - Qeq) + Gin = Qs Cb + Rbio,
// solved for Cb gives
//   Cb = (alpha C0 + Gin - Rbio) / beta,
//   alpha = (1 - fsp) (Qs - Qeq) Q / Qs,
//   beta  = Qs - (1 - fsp) (Qs - Qeq) (Qs - Q) / Qs
//         = Q + fsp R + (1 - fsp) R Qeq / Qs   (R = Qs - Q).
// beta is at least Q whenever Qeq >= 0; a beta of 0 or less (or a result
// that is no number) gives 0, and a negative Cb is 0: the biomass then takes
// all it can and the zero-order case does not hold.
#pragma once

#include <cmath>

namespace tarven {

inline double zeroorderbeta(double Q, double Qs, double fsp, double Qeq) {
    if (!(Qs > 0)) return 0;
    return Qs - (1.0 - fsp) * (Qs - Qeq) * (Qs - Q) / Qs;
}

inline double zeroorderbed(double Q, double Qs, double fsp, double Qeq, double C0, double Rbio, double Gin) {
    const double beta = zeroorderbeta(Q, Qs, fsp, Qeq);
    if (!(beta > 0)) return 0;
    const double alpha = (1.0 - fsp) * (Qs - Qeq) / Qs * Q;
    const double Cb = (alpha * C0 + Gin - Rbio) / beta;
    return std::isfinite(Cb) && Cb > 0 ? Cb : 0.0;
}

// The bed with no gas entering, and what the unit does with its feed: the
// spray feed Cmix and the bed's inlet Csp (mg/L), the shares of the feed
// load stripped (spray and bed) and biodegraded (Vmax / (Q C)).
struct ZeroOrderBed {
    bool solved = false; // false: no positive beta or no load, nothing formed
    double Cb = 0;       // bed effluent, mg/L, never negative
    double Cmix = 0;
    double Csp = 0;
    double fe = 0;
    double fb = 0;
};

inline ZeroOrderBed zeroorderbed(double Q, double C, double Qt, double E, double Sg, double Vmax) {
    ZeroOrderBed z;
    const double load = Q * C;
    if (!(zeroorderbeta(Q, Qt, E, Sg) > 0) || !(load > 0)) return z;
    z.solved = true;
    z.Cb = zeroorderbed(Q, Qt, E, Sg, C, Vmax, 0.0);
    z.Cmix = (Q * C + (Qt - Q) * z.Cb) / Qt;
    z.Csp = (1 - E) * z.Cmix;
    z.fe = (z.Cmix * Qt * E + z.Csp * Sg) / load;
    z.fb = Vmax / load;
    return z;
}

} // namespace tarven
