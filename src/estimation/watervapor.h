#pragma once
// Water vapour of the unit conditions: the vapour pressure of water and the
// water content of air over a water surface.

namespace tarven {

// Vapour pressure of water (mmHg) at T (C), from the closed form
// p = exp((1/(T + 273.16) - 0.00393673) / -0.0001841304): 23.70 mmHg at 25 C,
// 921.7 mmHg at 100 C.
double watervaporpressure(double tempC);

} // namespace tarven
