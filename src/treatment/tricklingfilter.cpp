#include "treatment/tricklingfilter.h"

#include "core/idealgas.h"
#include "collection/linkgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"
#include "treatment/zeroorderbed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kPi = 3.141592;
constexpr double kMaxStages = 25;
// Henry's law (atm-m3/mol) times this is the gas/liquid ratio.
constexpr double kGasLiquid = 40.9;
// The reference spray loss is measured over 10 cm at this Henry's law
// constant (atm-m3/mol).
constexpr double kRefHeight = 10, kRefHl = 0.0055;
// The marching cascades are scaled down by this whenever they pass it.
constexpr double kRescale = 1e100;

// The stage coefficients of the bed: going up a stage, the gas leaving it
// Y' = c1 Y + d1 X and the water entering it from above X' = a1 X + b1 Y'.
struct Stage {
    double a1, b1, c1, d1;
};

// Marches the cascade n stages from (X, Y): upward from the bottom, or
// downward from the top by the inverse step. The pair is scaled down
// whenever the growing one passes kRescale; `shrink` receives the product
// of the scalings.
void march(const Stage& k, int n, bool up, double& X, double& Y, double& shrink) {
    shrink = 1;
    for (int j = 0; j < n; ++j) {
        if (up) {
            Y = k.c1 * Y + k.d1 * X;
            X = k.a1 * X + k.b1 * Y;
        } else {
            X = (X - k.b1 * Y) / k.a1;
            Y = (Y - k.d1 * X) / k.c1;
        }
        if ((up ? X : Y) > kRescale) {
            X /= kRescale;
            Y /= kRescale;
            shrink /= kRescale;
        }
    }
}

// Where the compound goes, in g/s.
struct Fate {
    double emitted = 0, biodegraded = 0, water = 0;
};

std::string ppmv(double c, double rc) { return maskfigure(1000000 * c / rc, "####0.00"); }

} // namespace

double filterstages(double depth, double size) {
    const double N = depth * 100 / size;
    return N >= 1 ? std::min(N, kMaxStages) : 1.0;
}

void filtertransfer(double G, double L, double& m, double kb, double ka, double& N, double tau, double yin,
                    double& yout, double xin, double& xout, double& fe, double& fbio) {
    if (!(m >= 1e-20)) m = 1e-20;
    N = std::trunc(N);
    if (!(N >= 1)) N = 1;
    const int n = static_cast<int>(std::min(N, 1e6));
    const double dt = tau / N;
    Stage k{1 + kb * dt, 0, 1, 0};
    if (G > 0) {
        k.a1 += ka * dt;
        k.b1 = -ka * dt / m;
        k.c1 = m * G / (m * G + ka * L * dt);
        k.d1 = k.c1 * ka * L * dt / G;
    }
    // Driven by the water alone (clean gas): march up from a bottom water of
    // 1; the top water it needs scales the answer to xin.
    double X = 1, Y = 0, shrink = 1;
    march(k, n, true, X, Y, shrink);
    const bool water = X > 0 && std::isfinite(X) && std::isfinite(Y);
    xout = water ? xin * shrink / X : xin;
    yout = water ? xin * Y / X : 0.0;
    if (yin != 0) {
        // Driven by the gas alone (clean water at the top): march down from a
        // top gas of 1; the bottom gas it needs scales the answer to yin.
        X = 0;
        Y = 1;
        march(k, n, false, X, Y, shrink);
        const bool gas = Y > 0 && std::isfinite(X) && std::isfinite(Y);
        yout += gas ? yin * shrink / Y : yin;
        xout += gas ? yin * X / Y : 0.0;
    }
    if (L == 0) yout = yin;
    double Sin = xin * L + yin * G;
    if (Sin == 0) Sin = 1;
    fe = (yout - yin) * G / Sin;
    fbio = ((xin - xout) * L - (yout - yin) * G) / Sin;
    if (fbio < 1e-5) fbio = 0;
}

void tricklingfiltermodel(Engine& e, std::int16_t& unit, const FilterServices& services) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    ModelInlet in;
    if (!modelinlet(project, calc, unit, in, false)) {
        // Without water the gas that the vent links bring passes the
        // filter as it came (it was lost here).
        arrivinggaspasses(e, unit, in.temp);
        return;
    }
    const double C0 = in.conc, T = in.temp, u = in.wind;
    const double W0 = C0 * in.flow;
    const double Q = in.flow / in.count;
    const compoundrec& c = calc.curcompound;
    const double mwt = c.mw > 0 ? c.mw : 100.0;
    const double Ks = c.k1 > 0 ? c.kmax / c.k1 : 1.0;

    double k1 = 0, kmax = 0, Dl = 0, Dv = 0, vp = 0, HL = 0;
    compoundprops(c, project, report, k1, kmax, Dl, Dv, vp, HL, T, unit);

    const auto& p = calc.parmlist;
    const double size = p[3] == 0 ? 1.0 : p[3];
    const double voids = p[5] == 0 ? 0.5 : p[5];
    const double holdup = p[4], depth = p[7], height = p[10], droplet = p[11], refloss = p[12], X = p[13];
    const double D = p[14];
    const double R = p[15] >= 1 ? 0.99 : p[15];
    const double N = filterstages(depth, size);
    const double Qs = Q / (1 - R);
    const double Qr = Qs - Q;
    const double A = kPi * D * D / 4;
    const double V = A * depth;
    const double a = (6 / size) * (1 - voids);
    const double tau = A > 0 ? holdup * depth * A / Qs : 0.0;

    double yin = 0, Qg = p[8], unused = 0;
    ventaddition(e, unit, 2, yin, 1, 1, Qg, unused);
    detailline(report, "mol fraction compound in inlet air " + fmtnum(yin));

    const double vm = 0.0224 * (T + 273) / 273;
    const double G = Qg / vm;
    const double L = Qs / 18 * 1000000;
    const double m = HL * yxPerHl;
    calc.resultlist[107] = D;

    const double perarea = A > 0 ? 100 * Qg / A : 0.0;
    detailline(report, "area per volume in filter media " + fmtnum(a * 2.54 * 12) + " ft2/ft3.");
    detailline(report, "superficial gas flow " + fmtnum(perarea) + " cm/s (" + fmtnum(perarea / 2.54 / 12 * 60) +
                           " ft/m)");
    detailline(report, "Inlet wastewater to unit             " + fmtnum(1000 * Q) + " l/s.");
    detailline(report, "Internal recycle wastewater to spray " + fmtnum(1000 * Qr) + " l/s.");
    detailline(report, "Total wastewater to spray___________ " + fmtnum(1000 * Qs) + " l/s.");

    // The spray's fall.
    double fsp = 0;
    if (refloss >= 1) {
        fsp = 1;
    } else if (refloss > 0) {
        fsp = 1 - std::exp((height * std::log(1 - refloss) / kRefHeight) * HL / kRefHl);
    } else if (droplet > 0 && height > 0) {
        double v = 0, KOL = 0;
        runstep(services.droplettransfer, droplet, v, height, Dv, Dl, HL, KOL);
        if (v > 0) fsp = 1 - std::exp(-KOL * (6 / droplet) * (height / v));
    }

    // The bed: without air nothing is stripped.
    double KL = 0;
    if (A > 0 && G > 0) {
        double uL = L / A / 10000 * 18, Dlbed = Dl, kl = 0, kg = 0;
        const double Gf = G / A / 10000;
        klpacking(size, uL, Dlbed, kl);
        kgpacking(size, voids - holdup, Gf, kg);
        if (kl > 0 && kg > 0 && HL > 0) KL = 1 / (1 / kl + (1 / kg) / (HL * kGasLiquid));
    }
    const double estimate = holdup > 0 ? a * KL / holdup : 0.0;
    const double ka = p[9] != 0 ? p[9] : estimate;
    detailline(report, "mass transfer coefficient from surface and flow " + fmtnum(estimate) + " /s.");
    detailline(report, "mass transfer coefficient used in calculations " + fmtnum(ka) + " /s.");

    // The water flow (m3/s) in equilibrium with the air: its moles at the
    // unit's temperature, as G counts them.
    const double Qeq = G * m * 18 / 1000000;
    const double Rbio = kmax * X * V / 3600;
    // The compound arriving with the gas (g/s), as the unit's results count it.
    const double Gin = calc.unitresults[static_cast<std::size_t>(unit)].unittrans;
    double fe_bed = 0, fbio_bed = 0, yout = yin;
    Fate f;
    bool zeroorder = false;
    if (C0 > Ks && L > 0 && m * G / L < 1) {
        const double Cb = zeroorderbed(Q, Qs, fsp, Qeq, C0, Rbio, Gin);
        calc.unitconc = Cb;
        if (Cb > 0.5 * Ks) {
            zeroorder = true;
            const double Cs = R * Cb + (1 - R) * C0;
            f.emitted = Cs * Qs * fsp + (1 - fsp) * Cs * Qeq;
            f.biodegraded = Rbio;
            f.water = Q * Cb;
            if (G > 0) yout = yin + (1 - fsp) * Cs * Qeq / mwt / G;
        }
    }
    if (!zeroorder) {
        // The bed answers the water and the gas entering it in proportion;
        // the recirculated water brings back what the bed passes.
        const double xin = C0 / mwt / yxPerHl;
        const double kb = holdup > 0 ? k1 * X / holdup / 3600 : 0.0;
        double mm = m, NN = N, xout = 0;
        filtertransfer(G, L, mm, kb, ka, NN, tau, 0, yout, xin, xout, fe_bed, fbio_bed);
        const double passed = 1 - fe_bed - fbio_bed; // the bed water's share that leaves it
        // Shares of the gas's load: a gas the bed cannot take up leaves as it came.
        double gaswater = 0, gasbio = 0, gasair = 1;
        if (Gin > 0 && yin > 0 && G > 0) {
            double yg = 0, xg = 0, feg = 0, fbg = 0;
            filtertransfer(G, L, mm, kb, ka, NN, tau, yin, yg, 0, xg, feg, fbg);
            yout += yg;
            gaswater = xg * L / (yin * G);
            gasbio = fbg;
            gasair = 1 - gaswater - gasbio;
        }
        const double S = (W0 + R * gaswater * Gin) / (1 - R * passed * (1 - fsp)); // the spray's load
        const double bedout = passed * (1 - fsp) * S + gaswater * Gin;
        f.emitted = fsp * S + fe_bed * (1 - fsp) * S + gasair * Gin;
        f.biodegraded = fbio_bed * (1 - fsp) * S + gasbio * Gin;
        f.water = (1 - R) * bedout;
    }
    // Without cross-section or depth the bed holds no water for any time;
    // with no spray loss, and no air for the saturated bed to meet, nothing
    // is stripped or degraded.
    if (!(A > 0 && depth > 0) && fsp == 0 && (!zeroorder || !(G > 0)))
        saywithoutsize(e, unit, "trickling filter", "no bed", {14, 7}, "trickling filter size", "Trickling filter");
    const double input = W0 + Gin;
    calc.unitfe = input > 0 ? std::clamp(f.emitted / input, 0.0, 1.0) : 0.0;
    // Rounding never passes on less than nothing.
    const double fbio = input > 0 ? std::clamp(f.biodegraded / input, 0.0, 1 - calc.unitfe) : 0.0;

    storeunitresults(project, calc, unit, calc.unitfe, fbio, 0, A, depth, 0, 0);
    listresults10(calc, {fsp, fe_bed, fbio_bed, calc.unitfe, fbio, 0, 0, 0, 0, 0});

    const double Cu = Qg > 0 ? f.emitted / Qg : 0.0;
    const double Cx = fe_bed + fsp > 0 ? Cu * fe_bed * (1 - fsp) / (fsp + (1 - fsp) * fe_bed) : 0.0;
    const double Qd = Qg + D * 1 * u / 100;
    linkventflow(e, unit, Qg, T);

    if (report.printdetails != 1) return;
    const double Ce = Q > 0 ? f.water / Q : 0.0;
    const double spray = (Q * C0 + Qr * Ce) / Qs;
    const double rho = (1 / 0.0224) / (T + gasZeroC) * gasZeroC;
    const double rc = c.mw != 0 ? c.mw * rho : 100 * rho;
    report.printline(" Inlet concentration  (g/M3) " + fmtnum(C0) + "  (" + maskfigure(Q / Qs, "###%") + ")");
    report.printline(" recycle concentration  (g/M3) " + fmtnum(Ce) + "  (" + maskfigure(Qr / Qs, "###%") + ")");
    report.printline(" Spray  concentration (g/M3) " + fmtnum(spray));
    report.printline(" Equilibrium gas concentration at spray ppmv " + fmtnum(spray * m / mwt * 18));
    report.printline("____material balance__________________");
    report.printline("   inlet water  (g/s) " + fmtnum(W0));
    report.printline("   inlet air    (g/s) " + fmtnum(Gin));
    report.printline("   bioremoval   (g/s) " + fmtnum(f.biodegraded));
    report.printline("   outlet water (g/s) " + fmtnum(Q * Ce) + "   " + fmtnum(Ce) + " g/m3.");
    report.printline("   outlet air   (g/s) " + fmtnum(f.emitted) + "   " + fmtnum(1000000 * yout) + " ppmv.");
    report.printline("   SUM material balance  (g/s) =" + fmtnum(W0 + Gin - f.biodegraded - Q * Ce - f.emitted));
    report.printline("____exit concentrations in gas________");
    report.printline("   mol fraction compound in filter bed " + fmtnum(yout));
    report.printline("   exit gas concentration over bed " + fmtnum(Cx) + " g/m3  (" + ppmv(Cx, rc) + " ppmv).");
    report.printline("   avg. undiluted gas concentration over distributor " + fmtnum(Cu) + " g/m3  (" + ppmv(Cu, rc) +
                     " ppmv).");
    if (!(Qd > 0)) return;
    double C = 0;
    runstep(services.areadispersion, e, D, 4, A > 0 ? f.emitted / A : 0.0, u / 100, C);
    const double Cd = f.emitted / Qd;
    report.printline("   wind speed over the bed " + fmtnum(u / 100) + " m/s.");
    report.printline("   gaussian dispersion with neutral stability assumed.");
    report.printline("        diluted gas concentration directly downwind " + fmtnum(C) + " g/m3  (" + ppmv(C, rc) +
                     " ppmv).");
    report.printline("           directly downwind  0 degrees wind offset " + fmtnum(1000 * C) + " ug/L.");
    report.printline("   dispersion with mixing into a 1 m high sector assumed.");
    report.printline("        diluted gas concentration directly downwind " + fmtnum(Cd) + " g/m3  (" + ppmv(Cd, rc) +
                     " ppmv).");
    report.printline("           directly downwind  0 degrees wind offset " + fmtnum(1000 * Cd) + " ug/L.");
}

} // namespace tarven
