#include "transfer/hydraulics.h"

#include "core/numtext.h"
#include "core/project.h"
#include "estimation/watervapor.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

// Circular segment below the chord of a pipe of radius r whose wetted sector
// has the half-angle theta (degrees), cm2, unrounded.
double segmentarea(double r, double theta) {
    const double a = hydraulicsPi * theta / 180.0;
    return hydraulicsPi * r * r * (theta / 180.0 - std::sin(a) * std::cos(a) / hydraulicsPi);
}

double roughnessOf(const unitrec& general) {
    return GeneralSettings<const unitrec>(general).roughness();
}

// The depth steps r/100, 2r/100, ... 199r/100 of a pipe of radius r: the
// first step y at which `reached(y)` holds, or 0 when none does. The count
// of steps bounds the search whatever the radius (an infinite one would
// never advance its sum).
template <class Reached>
double firstdepthstep(double r, Reached reached) {
    const double step = r / 100.0;
    const double last = depthSteps * step;
    double y = step;
    for (int k = 1; k <= depthSteps && y <= last; ++k, y += step)
        if (reached(y)) return y;
    return 0;
}

} // namespace

double pipeangle(double r, double h) {
    const double F = pipeDegreeFactor;
    if (h == r) h *= 1.000001;
    if (h > 2.0 * r) h = 2.0 * r;
    // A negative depth has no wetted sector (its square root would fail).
    if (h <= 0) return 0;
    const double d = r - h;
    if (d == 0) return 0;
    const double half = std::sqrt(r * r - d * d);
    if (h < r) return F * std::atan(half / d);
    return (hydraulicsPi - std::atan(half / (h - r))) * F;
}

double wettedperimeter(double r, double h) {
    return hydraulicsPi * 2.0 * r * pipeangle(r, h) / 180.0;
}

double surfacewidth(double r, double h) {
    const double w = 2.0 * r * std::sin(hydraulicsPi * pipeangle(r, h) / 180.0);
    return w < 0.000001 ? 0.0 : w;
}

double flowarea(double r, double h) {
    const double theta = pipeangle(r, h);
    if (h == 0) return 0;
    // Only the digits the report number text shows are kept; the text is
    // always written with "." as its decimal point, which the reading expects.
    return leadingnumber(fmtnum(segmentarea(r, theta)));
}

float headspacearea(double r, double h) {
    if (r < 0) return 0.0f;
    // A full pipe has no headspace: what its circle keeps beyond the
    // rounded water area (a rest of 1e-7 cm2 for one radius, 0 for the next)
    // is no way for air.
    if (r > 0 && h >= 2.0 * r) return 0.0f;
    const double H = hydraulicsPi * r * r - flowarea(r, h);
    return static_cast<float>(std::max(H, 0.0));
}

double headspaceradius(double r, double h) {
    // A full pipe has no headspace (its rounding rests would make one wider
    // than the pipe).
    if (r <= 0 || h >= 2.0 * r) return 0;
    const double H = headspacearea(r, h);
    const double W = surfacewidth(r, h);
    const double P = wettedperimeter(r, h);
    const double Ph = 2.0 * hydraulicsPi * r + W - P;
    return Ph > 0 ? H / Ph : r / 2.0;
}

void normaldepth(double Q, double& S, double f, double r, double& h) {
    bool stopped = false;
    normaldepth(Q, S, f, r, h, stopped);
}

void normaldepth(double Q, double& S, double f, double r, double& h, bool& stopped) {
    stopped = false;
    if (r == 0) {
        h = 0;
        return;
    }
    if (S == 0) S = 0.01;
    const double target = Q * Q * (f / S) / 2.0 / 980.0;
    if (!std::isfinite(r) || !std::isfinite(target)) {
        stopped = true;
        h = 0;
        return;
    }
    const double step = r / 100.0;
    h = 2.0 * r;
    const double y = firstdepthstep(r, [&](double y) {
        const double theta = pipeangle(r, y);
        const double A = segmentarea(r, theta);
        double W = 2.0 * r * std::sin(hydraulicsPi * theta / 180.0);
        if (W == 0) W = 0.00001;
        return A * A * A / W > target;
    });
    if (y > 0) h = y - step / 2.0;
}

double leastopenradius(double Q, double S, double f) {
    if (S == 0) S = 0.01;
    const double target = Q * Q * (f / S) / 2.0 / 980.0;
    if (!(target > 0) || !std::isfinite(target)) return 0;
    auto open = [&](double r) {
        double slope = S, h = 0;
        normaldepth(Q, slope, f, r, h);
        return h < 2.0 * r;
    };
    // The scan's depth advances by adding the step, and where that sum
    // passes the last step, 1.99 r, by its rounding, the scan ends at
    // 1.98 r: a pipe is sure to leave room where the test holds there, at
    // A^3/W = c r^5 with c that of the radius 1 at 1.98. (Below, a radius
    // may run full or not by the rounding of its steps.)
    const double theta = pipeangle(1.0, (depthSteps - 1) / 100.0);
    const double c = std::pow(segmentarea(1.0, theta), 3) / (2.0 * std::sin(hydraulicsPi * theta / 180.0));
    double r = std::pow(target / c, 0.2);
    for (int k = 0; k < 100 && !open(r); ++k) r *= 1 + 1e-12;
    return r;
}

void manningchannel(const unitrec& general, platform::MessageBoxes& messages, double& S, double Q,
                    double& h, double B, double& v) {
    if (Q < 0) {
        messages.inform("flow is negative, depth and vel set at 1");
        h = 1;
        v = 1;
        return;
    }
    if (!std::isfinite(Q) || !std::isfinite(B)) {
        messages.inform("flow or width is no number, depth and vel set at 0");
        h = 0;
        v = 0;
        return;
    }
    if (S == 0) S = GeneralSettings<const unitrec>(general).defaultSlope();
    if (S == 0) S = 0.015;
    const double n = roughnessOf(general);
    // A channel without width or roughness carries no depth.
    if (B == 0 || n == 0) {
        h = 0;
        v = 0;
        return;
    }
    const double K = 1.486 * std::sqrt(S) * B / n;
    // Hydraulic radius in feet.
    double R = std::pow(3.0 * Q / (30.48 * B * K), 1.5);
    for (int repeat = 0; repeat < 6; ++repeat) {
        h = 30.48 * B * R / (B - 2.0 * 30.48 * R);
        if (R == 0) R = 1e-8;
        if (h > 0) {
            R = (R + std::pow(Q / (30.48 * h * K), 1.5)) / 2.0;
            continue;
        }
        // No rectangular section has that hydraulic radius: take the depth
        // whose radius comes closest to the one Manning's equation asks.
        double best = 100;
        for (double c = 0.01; c <= 200; c += 0.1) {
            const double needed = std::pow(Q / (30.48 * c * K), 1.5);
            const double Rc = (B * c / (B + 2.0 * c)) / 30.48;
            const double e = std::fabs(Rc - needed) / Rc;
            if (e < best) {
                h = c;
                best = e;
            }
        }
        break;
    }
    v = Q / (B * h) / 30.48;
}

void manningslope(const unitrec& general, double Q, double v, double B, double& S) {
    const double n = roughnessOf(general);
    if (v == 0 || B == 0 || n == 0) {
        S = 0;
        return;
    }
    const double h = (1000.0 * Q / v) / 100.0 / B;
    const double R = (B * h / (2.0 * h + B)) / 30.48;
    // Without flow there is no hydraulic radius to take a power of.
    if (!(R > 0)) {
        S = 0;
        return;
    }
    const double root = (100.0 * v / 30.48) * n / 1.486 / std::pow(R, 0.666);
    S = leadingnumber(formatmask(root * root, "#.#####"));
}

void frictionslope(const unitrec& general, double Q, double v, double r, double& S) {
    bool stopped = false;
    frictionslope(general, Q, v, r, S, stopped);
}

void frictionslope(const unitrec& general, double Q, double v, double r, double& S, bool& stopped) {
    stopped = false;
    // Without velocity or pipe there is no friction slope.
    if (v == 0 || r <= 0) {
        S = 0;
        return;
    }
    const double target = (1000.0 * Q / v) / 100.0;
    if (!std::isfinite(r) || !std::isfinite(target)) {
        stopped = true;
        S = 0;
        return;
    }
    const double step = r / 100.0;
    double y0 = 2.0 * r;
    double A = 0;
    const double y = firstdepthstep(r, [&](double y) {
        A = segmentarea(r, pipeangle(r, y));
        return A > target;
    });
    if (y > 0) y0 = y - step / 2.0;
    const double P = wettedperimeter(r, y0);
    S = roughnessOf(general) * v * v * (100.0 * P / A) / 2.0 / 9.8;
}

double moistairdensity(double T, double RH) {
    const double pw = RH / 100.0 * watervaporpressure(T);
    const double x = std::max((760.0 - pw) / 760.0, 0.2);
    const double M = 18.0 * (1.0 - x) + 29.5 * x;
    return 273.16 * M / 22400.0 / (T + 273.16);
}

double windpressure(double u, double T, double RH) {
    return moistairdensity(T, RH) * u * u / 2.0 / 980.665;
}

void frictionvelocity(double U, double h, double c, double& ustar, double ks) {
    if (ks > 0) {
        ustar = U / (2.5 * std::log(h / ks) + 8.5);
        return;
    }
    ustar = 1;
    for (int i = 0; i < 5; ++i) {
        const double X = ustar * h * c;
        // A still stream (or no depth) has no friction velocity.
        if (X == 0) {
            ustar = 0;
            return;
        }
        const double L = X < 0 ? std::log(100.0) : std::log(X);
        ustar = U / (2.5 * L + 0.5);
    }
    // A stream too thin or too slow for the smooth-wall law leaves the
    // iteration below 0: it has no friction velocity the law can give.
    if (ustar < 0) ustar = 0;
}

double logprofilevelocity(double U, double& ks, double h) {
    bool stopped = false;
    return logprofilevelocity(U, ks, h, stopped);
}

double logprofilevelocity(double U, double& ks, double h, bool& stopped) {
    stopped = false;
    if (ks == 0) ks = 0.21336;
    const double n = h / ks;
    if (n <= 1) return U;
    if (!(n <= profileLayers)) {
        stopped = true;
        return U;
    }
    double sum = 0;
    for (long i = 2; i <= n; ++i) sum += 2.5 * std::log(static_cast<double>(i));
    const double mean = sum / n + 8.5;
    const double top = 2.5 * std::log(n) + 8.5;
    return U * top / mean;
}

} // namespace tarven
