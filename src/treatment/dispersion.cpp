#include "treatment/dispersion.h"

#include <cmath>
#include <cstddef>

namespace tarven {

namespace {

constexpr double radiansPerDegree = 0.017453293;
constexpr double spreadFactor = 465.11628;
// A sigma-z coefficient of exactly this means a sigma-z of this many metres.
constexpr double cappedSigmaz = 5000;
// Records whose distance the record choice compares; one more can be chosen.
constexpr int comparedRecords = 8;
constexpr int strips = 20;

double sigmaycurve(const DispersionTable& t, std::size_t cls, double x) {
    const double theta = radiansPerDegree * (t.c[cls] - t.d[cls] * x / 1000);
    const double sy = std::tan(theta) * spreadFactor * x / 1000;
    return sy > 0 ? sy : 0.0;
}

// The nearest distance (m) from which a record of the table serves: the
// smallest positive X / 1000 of the records that can be chosen; 0 for none.
double nearestrecord(const DispersionTable& t) {
    double nearest = 0;
    for (int n = 1; n <= t.records && n <= comparedRecords + 1; ++n) {
        const double X = t.X[static_cast<std::size_t>(n)] / 1000;
        if (X > 0 && (nearest == 0 || X < nearest)) nearest = X;
    }
    return nearest;
}

} // namespace

void dispersion(const DispersionTable& t, double x, int cls, double& sigmay, double& sigmaz) {
    sigmay = sigmaz = 0;
    if (!t.loaded || cls < 1 || cls > DispersionTable::kClasses || !(x > 0)) return;
    const auto k = static_cast<std::size_t>(cls);
    int r = 1;
    for (int i = 1; i <= comparedRecords && i <= t.records; ++i)
        if (x < t.X[static_cast<std::size_t>(i)] / 1000) r = i + 1;

    sigmay = sigmaycurve(t, k, x);
    const double nearest = nearestrecord(t);
    if (nearest > 0 && x >= nearest) {
        const double floor = sigmaycurve(t, k, nearest);
        if (sigmay < floor) sigmay = floor;
    }

    const double a = t.a[k][static_cast<std::size_t>(r)];
    const double b = t.b[k][static_cast<std::size_t>(r)];
    sigmaz = a == cappedSigmaz ? cappedSigmaz : a * std::pow(x / 1000, b);
    if (!std::isfinite(sigmaz)) sigmaz = 0;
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
