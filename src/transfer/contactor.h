// Steady transfer of one compound between a liquid and a gas flowing
// counter-current through a contactor (a packed bed, a sewer run with its
// headspace air), with a first-order removal of the compound in the liquid.
// A pure numerical routine: it reads and writes only its arguments.
#pragma once

#include <functional>

namespace tarven {

// The contactor in N equal segments (its whole part, at most 99): G and L
// the molar gas and liquid flows (mol/s), m Henry's law in mole-fraction form
// (y/x; below 1e-20 raised to 1e-20), kb the first-order removal in the
// liquid (1/s), A the liquid-side transfer rate (1/s), t the liquid's contact
// time over the whole contactor (s). The liquid enters with x_in at one end,
// the gas with y_in at the other (negative values become 0).
//
// Gives the leaving gas and liquid fractions y_out and x_out; f_r, the share
// of the liquid's compound it lost, (x_in - x_out) / x_in, when the gas does
// not lose compound (else 0); f_b, the share of all compound entering (liquid
// and gas) removed in the liquid; g_abs, the g/s the gas gave up,
// G (y_in - y_out) MW, when it loses compound (else 0). m, N, y_in and x_in
// are written back with their floors.
//
// The balances of all segments are solved at once, as one banded linear
// system (partial pivoting), which stays exact where little gas meets much
// liquid; the result is then held to the overall molar balance: the
// liquid never leaves richer than all the gas could make it (when it would,
// nothing is transferred while kb > 0), and without removal the gas leaves
// with the balance of what the liquid lost. When the segments cannot be
// worked out in finite numbers (or N is below 1), one equilibrium stage
// takes its place. No gas or no liquid (G 0, L 0 or less): the exits are
// the inlets, f_r = g_abs = 0 and f_b is left as it was.
void conduittransfer(double& G, double& L, double& m, double& kb, double& A, double& N, double& t, double& y_in,
                     double& y_out, double& x_in, double& x_out, double& f_r, double& f_b, double& g_abs, double MW);

// A counter-current solver of that form, as the models that use one take it.
using ConduitTransfer =
    std::function<void(double& G, double& L, double& H, double& k, double& a, double& n, double& t, double& yin,
                       double& yout, double& xin, double& xout, double& fe, double& fk, double& gl, double MW)>;

} // namespace tarven
