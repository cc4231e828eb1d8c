#include "estimation/watervapor.h"

#include <cmath>

namespace tarven {

double watervaporpressure(double tempC) {
    return std::exp((1.0 / (tempC + 273.16) - 0.00393673) / -0.0001841304);
}

void watervapor(double& T, double& RH, double& y, double& z) {
    if (RH > 1) RH = 1;
    if (T < 0) {
        y = 0.006;
        return;
    }
    if (T >= 100) {
        T = 100;
        y = 1;
        return;
    }
    const double p = watervaporpressure(T) * RH;
    y = p / 760.0;
    z = 2.888e-6 * RH * p / (T + 273.16);
}

} // namespace tarven
