#include "transfer/contactor.h"

#include <array>
#include <cmath>

namespace tarven {

namespace {

constexpr double kFloor = 1e-20;
constexpr int kMostSegments = 99;
constexpr std::size_t kPoints = kMostSegments + 2; // indices 0 to N + 1

// The march over the segments: the exits and the liquid's removal Rb (in
// mole-fraction units of the liquid flow). Returns false when the numbers
// are not finite.
bool march(double G, double L, double m, double kb, double A, int N, double t, double y_in, double x_in,
           double& y_out, double& x_out, double& Rb) {
    const double dz = t / N;
    const double lam = L / G;
    const double s = lam * (1 + kb * dz);
    const double c = 1 / (1 + A * dz + kb * dz);
    const double d = c * A * dz / m;
    // The particular solution (liquid entering with x_in, no gas leaving)
    // and the homogeneous one (a unit of gas leaving, no liquid entering).
    std::array<double, kPoints> xp, yp, xh, yh;
    xp[0] = x_in;
    xp[1] = c * x_in;
    yp[1] = 0;
    xh[0] = 0;
    xh[1] = d;
    yh[1] = 1;
    double Sp = 0, Sh = 0;
    for (int i = 1; i <= N; ++i) {
        const auto k = static_cast<std::size_t>(i);
        yp[k + 1] = yp[k] + s * xp[k] - lam * xp[k - 1];
        yh[k + 1] = yh[k] + s * xh[k] - lam * xh[k - 1];
        xp[k + 1] = d * yp[k + 1] + c * xp[k];
        xh[k + 1] = d * yh[k + 1] + c * xh[k];
        Sp += xp[k];
        Sh += xh[k];
    }
    const auto n = static_cast<std::size_t>(N);
    // The gas leaving (index 1) that makes the gas entering (index N + 1) y_in.
    y_out = (y_in - yp[n + 1]) / yh[n + 1];
    Rb = (y_out * Sh + Sp) * kb * dz;
    x_out = y_out * xh[n] + xp[n];
    return std::isfinite(y_out) && std::isfinite(x_out) && std::isfinite(Rb);
}

} // namespace

void conduittransfer(double& G, double& L, double& m, double& kb, double& A, double& N, double& t, double& y_in,
                     double& y_out, double& x_in, double& x_out, double& f_r, double& f_b, double& g_abs, double MW) {
    if (y_in < 0) y_in = 0;
    g_abs = 0;
    f_r = 0;
    if (x_in < 0) x_in = 0;
    if (G == 0 || L <= 0) {
        y_out = y_in;
        x_out = x_in;
        return;
    }

    // The most the liquid can take up: all the compound the gas carries
    // beyond equilibrium with the entering liquid.
    const double D = G * (y_in - m * x_in);
    const double Xcap = D > 0 ? x_in + D / L : x_in;
    const double B = y_in;
    if (m < kFloor) m = kFloor;
    N = std::trunc(N);
    if (N > kMostSegments) N = kMostSegments;

    double Rb = 0;
    const bool solved = N >= 1 && std::isfinite(Xcap) &&
                        march(G, L, m, kb, A, static_cast<int>(N), t, y_in, x_in, y_out, x_out, Rb);
    if (!solved) {
        // One equilibrium stage; a removal the march could not give counts 0.
        double in = L * x_in + G * y_in;
        if (!(in > 0)) in = 0;
        x_out = in / (L + G * m);
        y_out = m * x_out;
        if (!std::isfinite(Rb)) Rb = 0;
    }

    const double nin = L * x_in + G * y_in;
    f_b = nin > 0 ? Rb * L / nin : 0;
    if (x_out < kFloor) x_out = kFloor;
    bool capped = false;
    if (x_out > Xcap) {
        x_out = Xcap;
        capped = true;
    }
    const double ybal = (G * y_in + L * x_in - L * x_out) / G;
    if (kb == 0 && ybal <= B) {
        y_out = ybal;
    } else if (capped) {
        y_out = B;
        x_out = (G * y_in + L * x_in - G * y_out) / L;
    }
    if (y_out < 0) y_out = 0;
    if (x_out < 0) x_out = 0;
    if (y_in > y_out) {
        g_abs = G * (y_in - y_out) * MW;
        f_r = 0;
    } else {
        f_r = x_in > x_out ? (x_in - x_out) / x_in : 0;
    }
}

} // namespace tarven
