#include "treatment/droplet.h"

#include <cmath>

namespace tarven {

namespace {

constexpr double kGravity = 980;       // cm/s2
constexpr double kAirDensity = 0.0012; // g/cm3
constexpr double kAirViscosity = 0.00018; // g/(cm s)
constexpr double kPi = 3.141592;
// Henry's law (atm-m3/mol) times this is the gas/liquid concentration ratio.
constexpr double kGasLiquidRatio = 40.9;

// The drag coefficient C / Re^n of a droplet of diameter d (cm); a bound
// belongs to the larger regime.
struct Drag {
    double C, n;
};
Drag dragof(double d) {
    if (d < 0.0101) return {24, 1};
    if (d < 0.051) return {18.5, 0.6};
    return {0.44, 0};
}

} // namespace

void droplettransfer(double d, double& v, double h, double Dv, double& Dl, double HL, double& K) {
    const Drag drag = dragof(d);
    v = 0;
    if (d > 0) {
        v = std::pow(4 * kGravity * std::pow(d, 1 + drag.n) /
                         (3 * drag.C * std::pow(kAirViscosity, drag.n) * std::pow(kAirDensity, 1 - drag.n)),
                     1 / (2 - drag.n));
    }
    const double tf = h > 0 ? std::sqrt(2 * h / kGravity) : 0.0;
    const double vf = kGravity * tf / 2;
    if (v > vf) v = vf;

    K = 0;
    if (!(tf > 0)) return;
    if (Dl == 0) Dl = 1e-5;
    double kg = 0;
    if (d > 0 && Dv > 0) {
        const double Re = d * v * kAirDensity / kAirViscosity;
        const double Sc = (kAirViscosity / kAirDensity) / Dv;
        const double Gr = kGravity * d * d * d * kAirDensity * kAirDensity / (kAirViscosity * kAirViscosity);
        const double Sh = 2 + 0.596 * std::pow(Gr * Sc, 0.25) + 0.347 * std::pow(Re * std::sqrt(Sc), 0.62);
        kg = Sh * Dv / d;
    }
    const double gasside = kg * HL * kGasLiquidRatio;
    const double kl = Dl > 0 ? std::sqrt((Dl / 4) / tf / kPi) : 0.0;
    // Without either film nothing crosses.
    if (!(gasside > 0) || !(kl > 0)) return;
    K = 1 / (1 / kl + 1 / gasside);
}

} // namespace tarven
