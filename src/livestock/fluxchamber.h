// The flux chamber unit (type 54): what a flux chamber over waste lying on a
// surface as a porous layer should see, and how far its reading can be
// trusted. Its results are chiefly report lines; on the surface-layer path it
// stores the fraction removed from the zone as the unit's fraction emitted.
//
// Parameters (parmlist): 2 temperature (C), 3 zone depth d (cm; 0: the unit
// is not calculated), 4 total and 5 air-filled porosity of the layer, 6
// molecular weight of the oil (0: 180), 7 days between applications (0:
// 0.25), 8 biomass value (multiplies Kmax; below 1e-30 no biodegradation),
// 9 waste loading (g/cm3; 0: 1 for the loading, 0.01 for the layer), 11 area
// (m2), 12 chamber air flow (L/min), 14 test report switch (1: with step
// lines, the chamber test report instead of the analysis).
//
// The layer holds all that reaches the unit (`throughloads`: its water, oil,
// solids and biomass with what its diversions take there).
//
// Paths: no water and the switch 0 passes the load through; the switch 1 with
// step lines writes the test report (wind table, transit, equilibrium and
// estimated factors, the verdict); otherwise the surface-layer analysis.
#pragma once

#include "engine/road.h"
#include "livestock/services.h"

#include <cstdint>

namespace tarven {

void fluxchambermodel(Engine& e, std::int16_t& unit, const LivestockServices& services);

// The chamber's equilibrium: the gas concentration C_g (g/m3) over water of
// C g/m3 with Henry's law K (y/x) at T (C), and the emission factor E_eq
// (ug/m2-min) of Qc L/min of chamber air over A cm2 (0 without an area).
struct ChamberEquilibrium {
    double Cg = 0, Eeq = 0;
};
ChamberEquilibrium chamberequilibrium(double C, double K, double T, double Qc, double A);

// The flux (g/cm2-s) at the end of t seconds from a zone of depth d (cm)
// holding M0 g/cm2, with the rate constant k = De fa / d^2 (1/s), the
// biodegradation time tbio (s), the air-filled porosity ea and the gas-side
// coefficient kgs (cm/s): the short-time form while k t is below 0.213, the
// long-time form from there on.
double zoneflux(double M0, double d, double De, double fa, double ea, double kgs, double t, double tbio);

} // namespace tarven
