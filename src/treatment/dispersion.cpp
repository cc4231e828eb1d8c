#include "treatment/dispersion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarven {

namespace {

constexpr double radiansPerDegree = 0.017453293;
constexpr double spreadFactor = 465.11628;
// A sigma-z coefficient of exactly this means a sigma-z of this many metres,
// and no sigma-z exceeds it.
constexpr double cappedSigmaz = 5000;
constexpr int strips = 20;

} // namespace

void dispersion(const DispersionTable& t, double x, int cls, double& sigmay, double& sigmaz) {
    sigmay = sigmaz = 0;
    if (!t.loaded || cls < 1 || cls > DispersionTable::kClasses || !(x > 0)) return;
    const auto k = static_cast<std::size_t>(cls);
    // The records run from the farthest distance to the nearest: the last one
    // whose distance lies beyond x hands x to the record after it.
    int r = 1;
    for (int i = 1; i < t.records; ++i)
        if (x < t.X[static_cast<std::size_t>(i)] / 1000) r = i + 1;

    const double km = x / 1000;
    const double theta = radiansPerDegree * (t.c[k] - t.d[k] * std::log(km));
    const double sy = std::tan(theta) * spreadFactor * km;
    sigmay = std::isfinite(sy) && sy > 0 ? sy : 0.0;

    const double a = t.a[k][static_cast<std::size_t>(r)];
    const double b = t.b[k][static_cast<std::size_t>(r)];
    sigmaz = a == cappedSigmaz ? cappedSigmaz : std::min(a * std::pow(km, b), cappedSigmaz);
    if (!std::isfinite(sigmaz) || sigmaz < 0) sigmaz = 0;
}

double areadispersion(double x, double x0, int cls, double q, double u) {
    if (u == 0 || cls == 0 || q == 0 || x == 0) return 0;
    double a = 0.08, b = 0.0015, p = -0.5;
    if (cls < 3) {
        a = 0.24;
        b = 0.001;
        p = 0.5;
    } else if (cls == 3) {
        a = 0.20;
        b = 0;
        p = 1;
    } else if (cls == 4) {
        a = 0.14;
        b = 0.0003;
        p = -0.5;
    }
    double c = 0;
    for (int i = 1; i <= strips; ++i) {
        const double s = x0 + i * x / strips;
        const double sz = a * s * std::pow(1 + b * s, p);
        if (sz > 0 && std::isfinite(sz)) c += (q * x / strips) / (2 * sz) / u;
    }
    return c;
}

} // namespace tarven
