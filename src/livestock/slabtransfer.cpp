/*
 * Splits a compound held in a porous layer into the shares emitted, decayed and left after an
 * exposure time, and turns the emitted share into a rate. The transfer procedure takes the layer's
 * properties by kind, derives a decay time and a diffusion rate, and passes both to the share
 * calculation. For ammonia, the nitrogen state supplies the available nitrogen and receives the
 * amounts formed and released.
 */
#include "livestock/slabtransfer.h"

#include "livestock/modelkit.h"
#include "transfer/correlations.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

constexpr double kPi = 3.141592;
constexpr double kPi2over4 = kPi * kPi / 4;
constexpr double kEightOverPi2 = 8 / (kPi * kPi);
constexpr double kSeriesRest = 0.1878; // where the series has 1 - 8/pi^2

// The field order matters: layerof fills the struct by position.
struct Layer {
    double e, p, w, b; // air-filled and total porosity, water content, biomass
};

Layer layerof(Engine& e, int kind) {
    switch (kind) {
    case 1:
    case 2: return {0.2, 0.3, 0.67, 0};
    // Only this kind can carry biomass, so only here can decay compete with emission.
    case 3: return {parm(e, 5), parm(e, 4), parm(e, 9), parm(e, 8)};
    case 33: return {0.3, 0.4, 0.5, 0};
    default: return {0.3, 0.4, 0.1, 0};
    }
}

} // namespace

SlabShares slabshares(double t, double tau, double k) {
    SlabShares out;
    const double r = t / tau;
    const double Fo = t * k;
    const double z = t * k * kPi2over4;
    const double q = tau * k;
    const double Z = tau * k * kPi2over4;
    // The two forms nearly meet at the switch: for Z = 0.62 the first gives 0.498 and the root
    // 0.501.
    out.s = Z > 0.62 ? kSeriesRest + 0.811 * Z / (1 + Z) : std::sqrt(q);
    if (out.s < 0.33) {
        out.branch = 1;
        out.f0 = std::min(2 * std::sqrt(Fo / kPi), 1.0); // no more than the whole layer
        out.F = (1 - std::exp(-z - r)) * out.s;
    } else if (Fo > 0.22) {
        // At Fo = 0.22 this f0 is 0.527 and the short-time root below gives 0.529, so the change
        // of branch makes almost no jump.
        out.branch = 2;
        out.f0 = kSeriesRest + kEightOverPi2 * (1 - std::exp(-z));
        out.F = kSeriesRest + (1 - std::exp(-z - r)) * kEightOverPi2 / (1 + 1 / Z);
    } else {
        out.branch = 3;
        out.f0 = 2 * std::sqrt(Fo / kPi);
        out.F = (1 - r / 3) * out.f0;
    }
    out.R = std::exp(-r) * (1 - out.f0);
    out.G = (1 - out.F) - out.R;
    // Decay cannot take more than the long-time emission s leaves; R absorbs the difference, so F
    // + G + R stays 1.
    if (out.G > 1 - out.s) {
        out.G = 1 - out.s;
        out.R = (1 - out.F) - out.G;
    }
    return out;
}

void ammoniasurfacetransfer(Engine& e, const LivestockServices& services, int unit, double nconc, double& limited,
                            double& percent, double hours, double T, int kind, double L, double& conc, double& E,
                            double& F, double& G, double& R, double A, double& secondary, double unused,
                            double share) {
    (void)unused;
    Calc& c = e.calc;
    NitrogenState& s = c.nitrogenstate;
    const bool ammonia = s.ammoniaflag == 1;
    if (limited > 0.45) limited = 0.45;
    if (ammonia) conc = nh3PerN * share * nconc;

    const std::int16_t details = e.report.printdetails;
    e.report.printdetails = 0;
    const UnitProps props = unitprops(e, T, unit);
    e.report.printdetails = details;
    const double Hyx = yxPerAtm * props.hl;

    Layer layer = layerof(e, kind);
    double De = 0;
    if (services.porousdiffusivity) services.porousdiffusivity(De, props.dv, layer.p, layer.e, 1);

    const double M = conc * L * layer.w / 1e6; // compound per unit area of the layer
    c.unitconc = conc * layer.w / 1e6;
    kgsurface(e.report, 477, A == 0 ? 100.0 : std::sqrt(A), props.dv, 2);
    // Without biomass or a rate, 1e10 s makes decay negligible: a day gives r = 0.00000864.
    const double tau = props.kmax < 1e-30 || layer.b < 1e-30 ? 1e10 : 482823.072 / (layer.b * props.kmax);
    // A dry layer leaves E, F, G, R and percent as the caller set them.
    if (layer.w == 0) return;

    const double t = 3600 * hours;
    if (L == 0 || t == 0) {
        // No layer or no time: nothing leaves and nothing decays.
        E = 0;
        F = 0;
        G = 0;
        R = 1;
    } else {
        const double g0 = layer.e / (82.05 * (T + 273.16)) * Hyx;
        double fg = g0 / (layer.w / 18 + g0);
        if (!(fg > 0)) fg = 0.0002106;
        const SlabShares shares = slabshares(t, tau, De * fg / (L * L));
        F = shares.F;
        G = shares.G;
        R = shares.R;
        E = M * A * F / t;
    }
    percent = 100 * share * F;
    if (ammonia) {
        // Replaces the rate from M with one based on the available nitrogen, so percent must be
        // set first.
        E = nh3PerN * percent / 100 * s.navailable;
        s.nh3released = share * F * s.navailable;
        s.no2released = 0.001 * E;
        secondary = 0.001 * E;
    }
    s.nh3formed = s.navailable * share;
}

} // namespace tarven
