// The loss of a volatile compound from a layer of manure, litter or soil
// during a holding time: the layer is a slab through whose gas-filled pores
// the compound diffuses to the open surface while it decays at a first-order
// rate. For ammonia the emitted share of the available nitrogen becomes the
// unit's released ammonia.
//
// Layer kinds (porosity e air-filled, p total, w water content, b biomass):
//   1, 2   e 0.2, p 0.3, w 0.67, b 0 (a fresh manure layer)
//   3      e, p, w, b from parmlist 5, 4, 9 and 8 (a layer the unit describes)
//   33     e 0.3, p 0.4, w 0.5,  b 0 (litter)
//   other  e 0.3, p 0.4, w 0.1,  b 0
#pragma once

#include "engine/road.h"
#include "livestock/services.h"

namespace tarven {

// The arguments in their order; `limited` is held at 0.45 at most and
// `unused` has no effect. nconc: the nitrogen concentration of the layer;
// hours: the holding time; L: the layer depth; conc: the compound
// concentration in the layer (computed for ammonia); A: the area; share: the
// fraction of the available nitrogen present as ammonia. Outputs: percent
// (of the nitrogen emitted as the compound), E (emission rate), F (fraction
// emitted), G (decayed), R (remaining), secondary (0.001 E, ammonia only).
// Sets nh3formed always, nh3released and no2released for ammonia, and
// unitconc (the layer's loading). A layer depth or holding time of 0 transfers nothing (F and G
// 0, R 1). A kind-3 layer without water sets nothing after its properties.
void ammoniasurfacetransfer(Engine& e, const LivestockServices& services, int unit, double nconc, double& limited,
                            double& percent, double hours, double T, int kind, double L, double& conc, double& E,
                            double& F, double& G, double& R, double A, double& secondary, double unused,
                            double share);

// The shares of a slab over t seconds with decay time tau (s) and the
// diffusion rate k = De fg / L^2 (1/s): s the long-term emitted share (from
// Z = tau k pi^2/4 above 0.62, else sqrt(tau k)), the emitted share without
// decay f0 and with decay F, the decayed G and the remaining R; branch 1
// (s below 0.33), 2 (Fo = t k above 0.22) or 3.
struct SlabShares {
    double s = 0, f0 = 0, F = 0, G = 0, R = 0;
    int branch = 0;
};
SlabShares slabshares(double t, double tau, double k);

} // namespace tarven
