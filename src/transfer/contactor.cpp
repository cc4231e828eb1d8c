#include "transfer/contactor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tarven {

namespace {

constexpr double kFloor = 1e-20;
constexpr int kMostSegments = 99;

// A square system in band form: A(i, j) is held for j - i from -kLower to
// kUpper + kLower (the room partial pivoting fills in).
constexpr int kLower = 3, kUpper = 2;
constexpr int kWidth = 2 * kLower + kUpper + 1;
struct Band {
    std::vector<std::array<double, kWidth>> rows;
    explicit Band(int n) : rows(static_cast<std::size_t>(n), std::array<double, kWidth>{}) {}
    double& at(int i, int j) { return rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j - i + kLower)]; }
};

// Gaussian elimination with partial pivoting within the band; b becomes the
// solution. False when a pivot is 0 or a number is not finite.
bool solveband(Band& A, std::vector<double>& b) {
    const int n = static_cast<int>(b.size());
    for (int k = 0; k < n; ++k) {
        const int last = std::min(n - 1, k + kLower);
        const int right = std::min(n - 1, k + kLower + kUpper);
        int p = k;
        for (int i = k + 1; i <= last; ++i)
            if (std::fabs(A.at(i, k)) > std::fabs(A.at(p, k))) p = i;
        if (!(A.at(p, k) != 0)) return false;
        if (p != k) {
            for (int j = k; j <= right; ++j) std::swap(A.at(k, j), A.at(p, j));
            std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(p)]);
        }
        for (int i = k + 1; i <= last; ++i) {
            const double f = A.at(i, k) / A.at(k, k);
            if (f == 0) continue;
            for (int j = k; j <= right; ++j) A.at(i, j) -= f * A.at(k, j);
            b[static_cast<std::size_t>(i)] -= f * b[static_cast<std::size_t>(k)];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double v = b[static_cast<std::size_t>(i)];
        const int right = std::min(n - 1, i + kLower + kUpper);
        for (int j = i + 1; j <= right; ++j) v -= A.at(i, j) * b[static_cast<std::size_t>(j)];
        v /= A.at(i, i);
        if (!std::isfinite(v)) return false;
        b[static_cast<std::size_t>(i)] = v;
    }
    return true;
}

// The balances of the N segments: the liquid x(j) and the gas y(j), j = 1
// to N; the liquid enters at x(0) = x_in, the gas at y(N + 1) = y_in. In each
// segment the liquid loses to the gas A dz (x - y / m) and to removal kb dz x,
// and the gas carries on what the liquid lost:
//   x(j) (1 + A dz + kb dz) - x(j - 1) - (A dz / m) y(j) = 0
//   G (y(j + 1) - y(j)) - L ((1 + kb dz) x(j) - x(j - 1)) = 0
// all solved at once (a march from one end multiplies its errors by L / G
// in every segment and loses every digit where little gas meets much
// liquid). The exits and the liquid's removal Rb (in mole-fraction units of
// the liquid flow). Returns false when the numbers are not finite.
bool segments(double G, double L, double m, double kb, double A, int N, double t, double y_in, double x_in,
              double& y_out, double& x_out, double& Rb) {
    const double dz = t / N;
    const int n = 2 * N;
    // x(j) is unknown 2 (j - 1), y(j) the one after it; the liquid balance of
    // segment j is row 2 (j - 1), its gas balance the row after it.
    auto X = [](int j) { return 2 * (j - 1); };
    auto Y = [](int j) { return 2 * (j - 1) + 1; };
    Band M(n);
    std::vector<double> b(static_cast<std::size_t>(n), 0.0);
    for (int j = 1; j <= N; ++j) {
        int r = X(j);
        M.at(r, X(j)) = 1 + A * dz + kb * dz;
        if (j > 1) M.at(r, X(j - 1)) = -1;
        else b[static_cast<std::size_t>(r)] += x_in;
        M.at(r, Y(j)) = -A * dz / m;
        r = Y(j);
        M.at(r, Y(j)) = -G;
        if (j < N) M.at(r, Y(j + 1)) = G;
        else b[static_cast<std::size_t>(r)] -= G * y_in;
        M.at(r, X(j)) = -L * (1 + kb * dz);
        if (j > 1) M.at(r, X(j - 1)) = L;
        else b[static_cast<std::size_t>(r)] -= L * x_in;
    }
    if (!solveband(M, b)) return false;
    double sum = 0;
    for (int j = 1; j <= N; ++j) sum += b[static_cast<std::size_t>(X(j))];
    y_out = b[static_cast<std::size_t>(Y(1))];
    x_out = b[static_cast<std::size_t>(X(N))];
    Rb = sum * kb * dz;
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
                        segments(G, L, m, kb, A, static_cast<int>(N), t, y_in, x_in, y_out, x_out, Rb);
    if (!solved) {
        // One equilibrium stage; a removal the segments could not give counts 0.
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
