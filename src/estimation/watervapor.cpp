#include "estimation/watervapor.h"

#include <cmath>

namespace tarven {

double watervaporpressure(double tempC) {
    return std::exp((1.0 / (tempC + 273.16) - 0.00393673) / -0.0001841304);
}

} // namespace tarven
