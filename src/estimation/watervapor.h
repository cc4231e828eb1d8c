#pragma once
// Water vapour of the unit conditions: the vapour pressure of water and the
// water content of air over a water surface.

namespace tarven {

// Vapour pressure of water (mmHg) at T (C), from the closed form
// p = exp((1/(T + 273.16) - 0.00393673) / -0.0001841304): 23.70 mmHg at 25 C,
// 921.7 mmHg at 100 C.
double watervaporpressure(double tempC);

// Water vapour of air at temperature T (C) and relative humidity RH (a
// fraction): the mole fraction y of water vapour, RH x p / 760 with p the
// vapour pressure of water, and z = 2.888e-6 x RH x RH x p / (T + 273.16).
// RH above 1 becomes 1 in the caller's variable. Below 0 C y is 0.006; at
// 100 C or more T becomes 100 in the caller's variable and y is 1; in both
// cases z is left as it was.
void watervapor(double& T, double& RH, double& y, double& z);

} // namespace tarven
