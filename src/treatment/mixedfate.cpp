#include "treatment/mixedfate.h"

#include "core/numtext.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

constexpr int kMaxSteps = 1000;
constexpr double kPi = 3.141592;

double halfsaturation(const compoundrec& c) { return c.k1 > 0 ? static_cast<double>(c.kmax) / c.k1 : 1.0; }

double dissolvedshare(double S, double X, double Kp) { return 1.0 / ((S / 1000.0 + X) * Kp + 1.0); }

void completelymixed(double Ks, double C0, double X, double Kmax, double k, double tau, double& C, double& fbio,
                     double& fe) {
    if (tau == 0) {
        // No time in the unit: the compound passes on.
        C = C0;
        fbio = 0;
        fe = 0;
        return;
    }
    const double a = 1.0 / tau + k;
    const double b = X * Kmax + Ks * a - C0 / tau;
    const double c = -Ks * C0 / tau;
    // The non-negative root. Where the biomass takes up far more than comes
    // in (b > 0 and b * b far above 4ac: a small Ks, a large biomass or
    // rate) the root is the small difference of two large numbers, which
    // double precision loses whole; its other form divides instead.
    const double root = std::sqrt(b * b - 4.0 * a * c);
    C = b > 0 ? -2.0 * c / (b + root) : (root - b) / 2.0 / a;
    const double kbio = Ks == 0 || Kmax == 0 ? 0.0 : X * Kmax / (C + Ks);
    const double total = kbio + 1.0 / tau + k;
    fbio = total != 0 ? kbio / total : 0.0;
    fe = total != 0 ? k / total : 0.0;
}

void plugflow(double Ks, double C0, double& X, double Kmax, double k, double S, double& G, double tau, double& C,
              double& fbio, double& fe, double Kp, double& zeroed, double source, double& sorbed) {
    double t = 0, Cw = C0, removed = 0, dt = 0;
    // The entering state's dissolved share stands when no step is made.
    double fd = dissolvedshare(S, X, Kp);
    const bool fed = source > 0; // compound added along the residence time
    for (int n = 0; n < kMaxSteps && (Cw > 1e-28 || fed) && t < tau; ++n) {
        if (G > 0) {
            const double dC = dt * Kmax * X;
            X += dC / 2000.0;
            G -= dC;
        }
        fd = dissolvedshare(S, X, Kp);
        double r = fd * (X * Kmax / (fd * Cw + Ks) + k);
        if (r > 0) dt = 0.01 / (r * fd);
        else r = 0;
        if (dt > tau - t) dt = tau - t;
        const double E = std::exp(-r * dt);
        if (r > 0) removed += (1.0 - E) * fd * Cw * k / r;
        Cw = Cw * E + dt * source;
        t += dt;
    }
    // What is added in the time the walk did not reach passes on as it came.
    if (fed && t < tau) Cw += (tau - t) * source;
    C = fd * Cw;
    if (C0 == 0) zeroed = 0;
    // The fractions are of all that entered, with the water and along the way.
    const double entered = C0 + (fed ? source * tau : 0.0);
    if (entered > 0) {
        // What is left sorbed at the end is held, not biodegraded.
        fbio = (entered - removed - Cw) / entered;
        fe = k > 0 ? removed / entered : 0.0;
        sorbed = (1.0 - fd) * Cw / entered;
    } else {
        fbio = 0;
        fe = 0;
        sorbed = 0;
    }
}

double wind(const Project& project) { return project.generalSettings().windSpeed(); }

} // namespace

void monodfractions(const compoundrec& compound, double C0, double& X, double Kmax, double k, double spare, double S,
                    double& G, double tau, double& C, double& fbio, double& fe, double& ratio, int mode, double Kp,
                    double& zeroed, double source, double* sorbed) {
    (void)spare;
    const double Ks = halfsaturation(compound);
    double held = 0;
    if (mode == 0) completelymixed(Ks, C0, X, Kmax, k, tau, C, fbio, fe);
    else plugflow(Ks, C0, X, Kmax, k, S, G, tau, C, fbio, fe, Kp, zeroed, source, held);
    if (sorbed) *sorbed = held;
    if (C0 > 0) ratio = C / C0;
}

namespace {

// The factor by which the aerator power per area raises the quiescent
// gas-side coefficient; a 0 becomes A and eta below 0.01 becomes 0.83.
double agitationraise(double Dcm, double P, double& eta, double& a, double A) {
    if (a == 0) a = A;
    if (eta < 0.01) eta = 0.83;
    const double Dft = Dcm / 0.3048 / 100.0;
    // Without any area the power per area is not defined: no raise.
    const double x = a != 0 ? 304.8 * 0.3048 * eta * P / a : 0.0;
    return 1.0 + 0.0586 * std::pow(x, 1.75) * Dft;
}

} // namespace

double agitatedkg(const Project& project, Report& report, double Dcm, double Dv, double P, double& eta, double& a,
                  double A) {
    const double f = agitationraise(Dcm, P, eta, a, A);
    const double kg2 = kgsurface(report, wind(project), 100.0 * 2.0 * std::sqrt(A / kPi), Dv, 2);
    return f * kgToMs * kg2;
}

double aeratortransfer(const Project& project, Report& report, double Dv, double P, double& eta, double& a) {
    (void)P;
    if (eta < 0.01) eta = 0.83;
    if (a < 0.1) a = 0.1;
    const double r = std::sqrt(a) / kPi / 2.0;
    const double t = 2.0 * std::sqrt(2.0 * r / 9.8);
    const double u = 400.0 * r / t;
    const double n = t * 13.8 * 600.0 / a;
    const double kg3 = kgsurface(report, wind(project) + u, 0, Dv, 3);
    return n * kgToMs * kg3;
}

double agitatedsurface(const Project& project, Calc& calc, Report& report, double spare, double Dcm, double rpm,
                       double& dimp, double Dv, double P, double& eta, double& alpha, double& a, double N, double Dl,
                       double& H, double A, int mode) {
    (void)spare;
    if (alpha < 0.01) alpha = 0.83;
    if (eta < 0.01) eta = 0.83;
    const double U = wind(project);
    const double T = calc.parmlist[2];
    const double Deq = 2.0 * std::sqrt(A / kPi);
    // A basin without depth has no fetch over depth (no wind-driven transfer).
    const double fetch = Dcm != 0 ? 100.0 * Deq / Dcm : 0.0;
    // The aerators agitate at most the whole surface.
    double Aag = std::min(N * a, A);

    double seventh = 0, eighth = 1;
    const double klq = klmodel(report, U, fetch, Dl, T, 6, seventh, eighth);
    const double kgq = kgsurface(report, U, 100.0 * Deq, Dv, 2);
    const double Ptot = N * P;

    double w = 360.0 * rpm / 57.3 / 60.0;
    if (w == 0) w = 125.65445026178011;
    if (dimp == 0) dimp = 60;
    const double Re = dimp * dimp * 0.001185 * w / 0.000178;
    const double Fr = dimp * w * w / 32.17 / 30.5;
    const double Np = 32.17 * 550.0 * P * eta / (62.37 * w * w * w * std::pow(dimp / 30.5, 5));
    const double Sc = Dv != 0 ? (0.000178 / 0.001185) / Dv : 0.0;
    double kga = 0.00409 * 29.0 * Dv * 1.35e-7 * std::pow(Re, 1.42) * std::pow(Np, 0.4) * std::pow(Sc, 0.5) *
                 std::pow(Fr, -0.21) / dimp;

    // The agitated zone's gas side raises the quiescent coefficient of the
    // whole surface worked out above (its step lines are written once).
    calc.resultlist[300] = agitationraise(Dcm, P, eta, a, A) * kgToMs * kgq;
    calc.resultlist[301] = aeratortransfer(project, report, Dv, P, eta, a);
    const int gasphase = project.generalSettings().agitatedSurfaceOption();
    if (gasphase == 1) kga = calc.resultlist[300] / kgToMs;
    else if (gasphase == 2) kga = calc.resultlist[301] / kgToMs;

    const double kla = 0.00822 * 3.0 * P * std::pow(1.024, T - 20.0) * alpha * 18.0 * std::sqrt(Dl / 0.000024) /
                       (a * 10.764) / klToMs;
    double Ka = 0;
    if (kla > 0 && H > 0 && kga > 0) {
        Ka = klToMs / (1.0 / kla + 1.0 / (kga * H));
        if (report.printdetails == 1) {
            report.printline("________Agitated surface___________________");
            if (Ptot == 0) report.printline("*****There is no power specified.");
            report.printline("The rotation speed is " + fmtnum(w) + " radians per second. ");
            report.printline("The rotation factor NRW is " + fmtnum(Re) + ".");
            report.printline("The power number NPR is " + fmtnum(Np) + ".");
            report.printline("The rotation factor NFR is " + fmtnum(Fr) + ".");
            report.printline("kg (agitated)is estimated as " + fmtnum(kgToMs * kga) + " m/s.");
            report.printline("kl (agitated)is estimated as " + fmtnum(klToMs * kla) + " m/s.");
        }
    } else {
        Aag = 0;
        if (report.printdetails == 1 && N == 0) report.printline("****There is no agitator specified.");
    }
    if (H == 0) H = 1e-15;
    const double Kq = klq > 0 ? klToMs / (1.0 / klq + 1.0 / (kgq * H)) : 0.0;
    // A basin without surface has no coefficient.
    const double K = A != 0 ? (Aag * Ka + (A - Aag) * Kq) / A : 0.0;

    if (mode == 0) {
        auto& rl = calc.resultlist;
        rl[172] = kga / 0.00409;
        rl[173] = klToMs * kla;
        rl[174] = Ka;
        rl[175] = kgq / 0.00409;
        rl[176] = klToMs * klq;
        rl[177] = Kq;
        rl[178] = K;
    }
    return K;
}

} // namespace tarven
