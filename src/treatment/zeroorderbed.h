// The bed of a sprayed, recirculating biological unit whose biomass works at
// its full rate (zero order): the concentration of the water leaving the bed
// from the balance of the bed.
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
//   beta  = Qs - (1 - fsp) (Qs - Qeq) (Qs - Q) / Qs.
// beta is at least Q whenever Qeq >= 0; a beta of 0 or less (or a result
// that is no number) gives 0, and a negative Cb is 0: the biomass then takes
// all it can and the zero-order case does not hold.
#pragma once

#include <cmath>

namespace tarven {

inline double zeroorderbed(double Q, double Qs, double fsp, double Qeq, double C0, double Rbio, double Gin) {
    if (!(Qs > 0)) return 0;
    const double passed = (1.0 - fsp) * (Qs - Qeq) / Qs;
    const double alpha = passed * Q;
    const double beta = Qs - passed * (Qs - Q);
    if (!(beta > 0)) return 0;
    const double Cb = (alpha * C0 + Gin - Rbio) / beta;
    return std::isfinite(Cb) && Cb > 0 ? Cb : 0.0;
}

} // namespace tarven
