// The explanation of an aerated basin's emission in its step-by-step report:
// a short block on the effective stripping against the mixing by the
// aerators' pumping and, when the project asks for it, the aerator analysis
// (pumping and mixing, dispersion, oxygen transfer against oxygen demand,
// uptake rates, drift and evaporation, biomass, gas-side coefficients).
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

// The basin as its model leaves it.
struct AeratorInputs {
    double L = 0;     // length, cm (L / 100 is the distance across the reactor)
    double h = 0;     // depth, cm
    double rpm = 0;   // impeller speed, passed on to the transfer evaluations
    double dimp = 0;  // impeller diameter, cm, passed on
    double P = 0;     // power of one aerator, hp
    double e = 0;     // power efficiency of the aerators
    double alpha = 0; // oxygen-transfer correction, passed on
    double a = 0;     // surface agitated by one aerator, m2
    double n = 0;     // number of aerators
    double A = 0;     // surface of the basin, m2
    double T = 0;     // water temperature, C
    double Q = 0;     // water flow, m3/s (above 0)
    double fb = 0;    // fraction biodegraded, hydrolysis included
    double C = 0;     // inlet concentration, mg/L
    double Cu = 0;    // concentration in the basin, mg/L
    double Kmax = 0;  // maximum biorate at T, mg/g-h
    double t = 0;     // residence time, h
    double X = 0;     // biomass, specified and grown, g/L
    double Qp = 0;    // pumping of all aerators, m3/s (0: none counted)
    double Qa = 0;    // diffused air, m3/s
    std::int16_t unit = 0;
};

// Nothing unless printdetails is 1. The short block (six lines) reads the
// stripping time constant in resultlist 179. The analysis runs when the
// spare value (`setvalue`) of waste 54 is exactly 1; its settings come from
// the concentrations of project compounds 50 to 58 in waste 98, the spare
// values of wastes 50, 51, 57 and 58, the compound's extended record (yield
// and decay rate) and fixed defaults. It works on its own copies: the
// calculation's values, the inputs and resultlist are as they were, and
// printdetails is 1 afterwards. A quotient without a divisor shows 0.
void aeratorreport(Engine& e, const AeratorInputs& in);

// Saturated dissolved oxygen (mg/L) of water at T (C): the table 14.6, 11.3,
// 9.1, 7.5, 6.4 at 0, 10, 20, 30, 40 C, interpolated, held above 40 C and
// extended below 0 C along its first segment.
void oxygensaturation(float T, float& saturation);

} // namespace tarven
