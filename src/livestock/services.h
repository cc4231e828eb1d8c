// The fate, dispersion and transfer procedures of the treatment library that
// the livestock models call. Each is an entry: the session's registration
// fills those the treatment library provides, tests fill their own, and an
// entry nobody filled does nothing (its outputs keep the values the model
// gave them before the call).
#pragma once

#include "engine/road.h"

#include <functional>

namespace tarven {

struct LivestockServices {
    // Biodegradation in a held liquid: from the inlet concentration c
    // (mg/L), the biomass X, Kmax, the first-order rate ktot and its
    // stripping part kstrip (per hour) over the residence time t (hours),
    // completely mixed for mode 0 and in plug flow otherwise: the outlet
    // concentration cout (mg/L), the fraction biodegraded fb and the fraction
    // fe lost by the first-order processes.
    std::function<void(Engine&, double c, double X, double kmax, double ktot, double kstrip, double t, int mode,
                       double& cout, double& fb, double& fe)>
        monodfractions;
    // Compares a holding time H (months) of volume V (m3) with the flow Q
    // (m3/s) of the unit and tells the user when they disagree.
    std::function<void(Engine&, double H, double V, double Q, int unit)> checkholdingtime;
    // Ground-level concentration c (g/m3) at x m downwind of an area source
    // of q g/s per m2 at wind speed u (m/s) in stability class 1 to 6.
    std::function<void(Engine&, double x, int stability, double q, double u, double& c)> areadispersion;
    // The plume spreads sigma_y and sigma_z (m) at x m downwind in stability
    // class 1 to 6.
    std::function<void(Engine&, double x, int stability, double& sigmay, double& sigmaz)> dispersion;
    // Effective gas diffusivity De (cm2/s) of a porous layer of total
    // porosity p and air-filled porosity e (both may be written back).
    std::function<void(double& De, double Dv, double& p, double& e, int model)> porousdiffusivity;
    // A falling droplet of diameter d (cm) over h cm: its terminal velocity
    // v (cm/s) and overall mass-transfer coefficient K (cm/s) from Dv, Dl
    // (cm2/s) and Henry's law H (atm-m3/mol).
    std::function<void(double d, double& v, double h, double Dv, double Dl, double H, double& K)> droplettransfer;
};

} // namespace tarven
