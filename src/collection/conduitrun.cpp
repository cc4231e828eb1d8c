#include "collection/conduitrun.h"

#include "collection/channels.h"
#include "collection/depthflow.h"
#include "collection/stage.h"
#include "collection/unitaccess.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "transfer/correlations.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

constexpr double kYPerHenry = 55555;   // y/x per atm-m3/mol
constexpr double kWaterMolarMass = 18;
constexpr double kCoSteps = 75;      // steps of the co-current transfer
constexpr double kCounterSteps = 10; // segments of the counter-current one
constexpr double kMaxGasFraction = 0.5;
constexpr double kLeastWater = 1e-25; // the least water mole fraction runtransfer starts from

// One step of the co-current run as a matrix over (x, y, removed so far).
using RunStep = std::array<std::array<double, 3>, 3>;

RunStep product(const RunStep& A, const RunStep& B) {
    RunStep C{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t m = 0; m < 3; ++m) C[i][j] += A[i][m] * B[m][j];
    return C;
}

// M to the power n (n at least 1), by squaring.
RunStep power(RunStep M, long n) {
    RunStep R = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (; n > 0; n /= 2) {
        if (n % 2 == 1) R = product(R, M);
        if (n > 1) M = product(M, M);
    }
    return R;
}

// The working values of one run.
struct Run {
    int n = 1;         // parallel drains sharing the line flow
    double Q = 0;      // water of one drain, cm3/s
    double G = 0;      // headspace air, cm3/s
    double Lr = 0;     // length, cm
    double v = 0;      // mean water velocity, cm/s
    double vs = 0;     // velocity that drives the headspace air, cm/s
    double t = 0;      // residence time, s
    double B = 0;      // water surface width, cm
    double h = 0;      // mean depth, cm
    double T = 0;      // C
    double Dl = 0, Dv = 0, HL = 0;
    double Y = 0;      // oil-corrected partition, y/x
    double R = 0;      // effective gas speed, cm/s
    double K = 0;      // length of the gas-film correlation, cm
    double J = 0;      // equilibrium fraction of the run
    double yJ = 0;     // gas leaving that equilibrium stage
    int m = 0;         // liquid-film model code
    // One drain's share of the unit's load in the water (g/s), of its gas
    // down the line and of the gas its vent link draws (mol/s).
    double cline = 0, S = 0, gmduct = 0;
};

// A load (g/s) of one drain as the unit's: all n drains together.
double unitload(const Run& w, double x) { return x * w.n; }

void tableone(Engine& e, int unit, const unitrec& u, const Run& w) {
    Report& rep = e.report;
    const Calc& calc = e.calc;
    const auto pressure = [&calc](int n) {
        return n >= 0 && n <= lastResultUnit ? static_cast<double>(calc.unitresults[static_cast<std::size_t>(n)].p) : 0.0;
    };
    const double wind = e.project.generalSettings().windSpeed();
    const double vh = calc.headspacevelocity;
    rep.printline("  The length of the run of conduit line is " + fmtnum(w.Lr / 100) + " m (" +
                  fmtnum(w.Lr / 2.54 / 12) + " ft.)");
    rep.printline("  Flow of headspace gas in the conduit run_____" + fmtnum(w.G / 1000) + " L/s");
    rep.printline("     the pressure gradient for the headspace flow is " + fmtnum(pressure(u.endunit) - pressure(unit)) +
                  " gf/cm2");
    rep.printline("     the headspace area of the sewer " + fmtnum(u.csecth) + " cm2");
    rep.printline("     the headspace average velocity is " + fmtnum(vh) + " cm/s.");
    rep.printline("     the headspace recirculation velocity is " + fmtnum(0.5 * w.vs) + " cm/s.");
    rep.printline("  Flow of water in the conduit run_______" + fmtnum(w.Q / 1000) + " L/s");
    if (w.n > 1) rep.printline("     the line flow is split among " + fmtnum(w.n) + " units.");
    rep.printline("     the width of the surface is " + fmtnum(w.B) + " cm.");
    rep.printline("     the depth of the liquid is " + fmtnum(u.depth) + " cm. (" + fmtnum(u.depth / 2.54) + " in.)");
    rep.printline("     the average depth of the liquid is " + fmtnum(w.h) + " cm. (" + fmtnum(w.h / 2.54) + " in.)");
    rep.printline("     fraction full of liquid is " + fmtnum(u.fra));
    rep.printline("     the residence time of the liquid is " + fmtnum(w.t) + " s.");
    rep.printline(" The oil corrected aqueous HL is " + formatmask(w.Y, "#.###e+00 (y/x)"));
    rep.printline("  Wind Velocity " + fmtnum(wind) + " cm/sec ( " + fmtnum(wind / 44.7) + "M.P.H.) (" +
                  fmtnum(wind / 12 / 2.54 * 60) + " ft/min)");
    rep.printline("  Velocity of headspace in sewer " + fmtnum(vh) + " cm/sec  (" + fmtnum(vh / 44.7) + " M.P.H.) (" +
                  fmtnum(vh / 12 / 2.54 * 60) + "ft/min)");
}

// One equilibrium stage between the run's water and its air, the air in
// the moles the air-flow network gives the line (gmline), which its gas
// balance books down the line and at its end. The air enters the run with
// the compound it carries and leaves it with what it took up, in every
// vent design mode: the mode sets how much air moves, not what it carries.
void equilibriummodel(Engine& e, const unitrec& u, resultrec& r, Run& w) {
    Calc& calc = e.calc;
    const bool cocurrent = u.uvent > 0;
    const double y0 = cocurrent ? r.yline : r.yout;
    double w0 = 0, w1 = 0, y1 = 0, N = 0;
    if (w.Q > 0) {
        w0 = w.cline / w.Q;
        N = w.S;
        const double fe = headspacestage(calc, w.Q, N, w.Y, w0, w1, y0, y1, 1);
        // Water that takes up compound from the gas emits none (its gain
        // is the transfer below).
        calc.unitfe = fe > 1 ? 0.99999 : fe < 0 ? 0 : fe;
        if (stepdetails(e)) {
            Report& rep = e.report;
            rep.printline(" Equilibrium partitioning in underflow run is assumed.");
            rep.printline(cocurrent ? "   Cocurrent flow of air and water." : "   Counter current flow of air and water.");
            rep.printline("   Total water flow is " + numtext(static_cast<float>(w.Q / 1000)) + " l/s.");
            rep.printline("   Weight fraction down is " + numtext(static_cast<float>(w0)));
            rep.printline("   Gas concentration in " + numtext(static_cast<float>(y0)) + " mol fraction.");
            rep.printline("   Gas flow " + numtext(static_cast<float>(w.G / 1000)) + " L/s");
            rep.printline("   Weight fraction out at line exit is " + numtext(static_cast<float>(w1)));
            rep.printline("   Gas concentration out " + numtext(static_cast<float>(y1)) + " mol fraction.");
            rep.printline("   fraction transferred in the run from underflow water is " +
                          formatmask(calc.unitfe, "#.######"));
            rep.printline("   mass transferred from underflow water is " + formatmask(w.Q * (w0 - w1), "#.###e+00") +
                          " g/s");
        }
    } else {
        calc.unitfe = 0;
    }
    const double MW = calc.curcompound.mw;
    if (cocurrent) {
        r.yout = y1;
        r.yline = y0;
        r.vout = unitload(w, MW * gasleft(N, w.gmduct) * y1);
        r.vline = unitload(w, MW * N * y0);
    } else {
        r.yline = y1;
        r.yout = y0;
        r.vout = unitload(w, -MW * N * y0);
        r.vline = unitload(w, -MW * N * y1);
    }
    r.cline = unitload(w, w.Q * w0);
    r.cout = unitload(w, w.Q * w1);
    if (w1 > w0) {
        r.cmtr = unitload(w, w.Q * (w1 - w0));
        r.feline = 0;
    } else {
        r.cmtr = 0;
        r.feline = calc.unitfe;
    }
}

void tablefive(Report& rep, double KL, const Run& w, double a, double L, double S, double fe) {
    rep.printline("     the overall mass transfer coefficient is " + fmtnum(KL) + " m/s.");
    rep.printline("     the average depth of the liquid is " + fmtnum(w.h) + " cm.");
    rep.printline("     the ratio of the transfer coefficient to average depth is " + fmtnum(a));
    rep.printline("     the residence time of the liquid is " + fmtnum(w.t) + " s.");
    rep.printline("     the maximum fraction from open air mass transfer is " + fmtnum(1 - std::exp(-a * w.t)));
    rep.printline("     the molar liquid flow is " + fmtnum(L) + " gmol/s.");
    rep.printline("     the molar gas flow is " + fmtnum(S) + " gmol/s.");
    rep.printline("(fe) the fraction lost from the liquid is " + maskfigure(fe, "#.####e+00"));
}

// The co-current run of the water x0 and the gas y0 (mole fractions) in
// kCoSteps steps. runtransfer starts a water below 1e-25 at 1e-25, compound
// that never entered the run; its steps (the equilibrium cut included) give
// the same result at any common scale of both phases' compound, so such a
// water runs with its gas scaled up to 1e-25 (the gas to at most 1) and the
// leaving fractions are scaled back. Without compound in either phase the
// run leaves none.
void cocurrentrun(double& S, double L, double& H, double a, double t, double y0, double& y1, double x0, double& x1,
                  double& fe) {
    double s = 1;
    if (x0 < kLeastWater && x0 > 0) s = kLeastWater / x0;
    if (x0 < kLeastWater && y0 > 0) s = x0 > 0 ? std::min(s, 1 / y0) : 1 / y0;
    double xs = s * x0, fk = 0;
    runtransfer(S, L, H, 0, a, kCoSteps, t, s * y0, y1, xs, x1, fe, fk);
    y1 /= s;
    x1 /= s;
    if (x0 == 0 && y0 == 0) x1 = y1 = fe = 0;
}

// The gas leaves the run with a mole fraction of 0 to kMaxGasFraction; the
// water keeps what the gas cannot take, so that water and gas (L and S
// mol/s) leave with what they brought (x0, y0).
void heldgas(double S, double L, double x0, double y0, double& x1, double& y1) {
    const double y = std::clamp(y1, 0.0, kMaxGasFraction);
    if (y != y1 && L > 0) x1 = std::max(0.0, x0 + S * (y0 - y) / L);
    y1 = y;
}

// Film coefficients, an overall coefficient and the transfer along the run.
void ratemodel(Engine& e, const unitrec& u, resultrec& r, Run& w, const ConduitTransfer& counter) {
    Calc& calc = e.calc;
    Report& rep = e.report;
    const bool details = stepdetails(e);

    const double kg = kgsurface(rep, w.R, w.K, w.Dv, 5);
    if (details) {
        rep.printline("Modified J factor model is used for mass transfer.");
        rep.printline("     the effective gas speed for the correlation is " + fmtnum(w.R) + " cm/s. ");
        rep.printline("     the effective width for the correlation is " + fmtnum(w.K) + "cm.");
        rep.printline("     the gas phase mass transfer coefficient is " + formatmask(kg, "#.####e+00") + " gmol/cm2-s.");
        rep.printline("(kg)                                            " + formatmask(240 * kg, "#.####e+00") + " m/s.");
    }
    if (u.type == 2) w.h = u.depth;
    double slope = 0, roughness = 1;
    const double k8 = klmodel(rep, w.v, w.h, w.Dl, w.T, 8, slope, roughness);
    slope = 0;
    roughness = 1;
    double kl = klmodel(rep, w.v, w.h, w.Dl, w.T, 3, slope, roughness);
    if (w.m == 1) kl = k8;
    if (w.m == 3) {
        slope = 0;
        roughness = 1;
        kl = klmodel(rep, w.v, w.h, w.Dl, w.T, 9, slope, roughness);
    }
    if (details) {
        rep.printline(w.m == 1   ? "  Municipal model for mass transfer in liquid phase."
                      : w.m == 3 ? "  Turbulent model for mass transfer in liquid phase."
                                 : "  Trench model (Owens) for mass transfer in liquid phase.");
        rep.printline("     the average liquid velocity is " + formatmask(w.v, "###.###") + " cm/s.");
        rep.printline("     the liquid depth in the underflow " + formatmask(w.h, "###.###") + " cm.");
        rep.printline("     the liquid phase mass transfer coefficient is " + formatmask(kl, "#.####e+00") +
                      " gmol/cm2-s.");
        rep.printline("(kl)                                               " + formatmask(0.18 * kl, "#.####e+00") +
                      " m/s.");
    }
    r.kg = static_cast<float>(240 * kg);
    r.kl = static_cast<float>(0.18 * kl);
    const double KL = kl == 0 || kg == 0 || w.Y == 0 ? 0 : 0.18 / (1 / kl + 1 / (kg * w.Y));
    if (details) {
        rep.printline("  Overall mass transfer coefficient.");
        rep.printline("        KL = 1 / (1 / kg / koc + 1 / kl) * 0.18   ");
        rep.printline("     the corrected partition coefficient is " + formatmask(w.Y, "###.###") + " y/x at one atm.");
        rep.printline("(KL) the overall liquid based mass transfer coefficient is " + formatmask(KL, "#.####e+00") +
                      " m/s.");
    }
    if (w.Y == 0) {
        // Without a partition the run exchanges nothing.
        calc.unitfe = 0;
        r.feline = 0;
        r.cmtr = 0;
        r.cout = r.cline;
        return;
    }

    const double MW = calc.curcompound.mw;
    // The concentration of the run's water, mg/L; a run without water has
    // none (not the concentration of the unit worked out before it).
    calc.inletconc = w.Q > 0 ? 1000000.0 * w.cline / w.Q : 0.0;
    const double L = w.Q / kWaterMolarMass;
    double x0 = L == 0 ? 0 : w.cline / L / MW;
    double S = w.S;
    const double a = w.Q == 0 ? 0 : 100 * KL / w.h;
    const bool cocurrent = u.uvent > 0;
    double y0 = 0, y1 = 0, x1 = 0, fk = 0;
    if (cocurrent) {
        y0 = r.yline;
        cocurrentrun(S, L, w.Y, a, w.t, y0, y1, x0, x1, calc.unitfe);
        heldgas(S, L, x0, y0, x1, y1);
        r.cout = unitload(w, MW * L * x1);
        r.yout = y1;
        r.yline = y0;
        r.vout = unitload(w, MW * gasleft(S, w.gmduct) * y1);
        r.vline = unitload(w, MW * S * y0);
        if (details) {
            rep.printline("Cocurrent flow model model is used for mass transfer.");
            tablefive(rep, KL, w, a, L, S, calc.unitfe);
        }
        // What the water loses or gains, from its mole fractions: a change
        // below what the single-precision loads resolve still leaves the
        // water as the gas takes it up.
        if (x1 > x0) {
            r.feline = 0;
            r.cmtr = unitload(w, MW * L * (x1 - x0));
        } else {
            r.cmtr = 0;
            r.feline = x0 > 0 ? (x0 - x1) / x0 : 0.0;
        }
    } else {
        y0 = r.yout;
        if (y0 > 1) y0 = 0.01;
        double Ld = L, k = 0, ad = a, n = kCounterSteps, t = w.t, gl = 0;
        if (counter) {
            counter(S, Ld, w.Y, k, ad, n, t, y0, y1, x0, x1, calc.unitfe, fk, gl, MW);
        } else {
            y1 = y0;
            x1 = x0;
            calc.unitfe = 0;
        }
        // The gas leaves with what the water lost: the run's molar balance
        // holds exactly, whatever digits the solver's leaving gas lost
        // (little gas against much water keeps few), within the bounds
        // heldgas sets.
        if (S > 0) y1 = y0 + L * (x0 - x1) / S;
        heldgas(S, L, x0, y0, x1, y1);
        r.cmtr = unitload(w, gl);
        r.yline = y1;
        r.feline = calc.unitfe;
        r.cout = unitload(w, MW * x1 * L);
        r.vout = unitload(w, -MW * S * y0);
        r.vline = unitload(w, -MW * S * y1);
        // What the water loses or gains, from its mole fractions as the
        // gas leaves them (heldgas), as in the co-current run.
        calc.unitfe = x0 > 0 && x1 <= x0 ? (x0 - x1) / x0 : 0.0;
        if (x1 > x0) {
            r.feline = 0;
            r.cmtr = unitload(w, MW * L * (x1 - x0));
        } else {
            r.cmtr = 0;
            r.feline = calc.unitfe;
        }
        if (details) {
            rep.printline("Countercurrent flow model model is used for mass transfer.");
            tablefive(rep, KL, w, a, L, S, calc.unitfe);
            rep.printline("     the g/s from the gas to the liquid is " + maskfigure(gl, "#.####e+00") + " g/s.");
        }
    }

    // Air moving with the water never takes the run beyond one equilibrium
    // stage: the water keeps 1 - J and the gas leaves with what it lost.
    // (Against the water the run may rightly go further.)
    const double f = r.feline;
    if (cocurrent && ((w.J >= 0 && f > w.J) || (w.J < 0 && f < w.J))) {
        r.feline = w.J;
        calc.unitfe = w.J;
        const double yJ = S > 0 ? y0 + w.J * w.cline / (MW * S) : w.yJ;
        r.yout = yJ;
        r.vout = unitload(w, MW * gasleft(S, w.gmduct) * yJ);
        r.cout = unitload(w, (1 - w.J) * MW * x0 * L);
    }
}

} // namespace

void conduitrun(Engine& e, std::int16_t& unit, const ConduitTransfer& counter) {
    if (!collectionunit(unit)) return;
    const unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    Calc& calc = e.calc;
    Report& rep = e.report;
    const bool details = stepdetails(e);

    Run w;
    w.n = paralleldrains(u);
    if (u.type == 1 || u.type > 15) return;

    // One of n equal drains: its share of the air, the water and its load.
    w.G = u.uvent / w.n;
    w.Lr = u.leng;
    if (u.csecth > 0) calc.headspacevelocity = w.G / u.csecth;
    w.Q = 1000.0 * u.wflow / w.n;
    w.cline = r.cline / w.n;
    w.S = std::fabs(r.gmline) / w.n;
    w.gmduct = lineduct(u, r) / w.n;
    const double Bt = u.type == 2 ? 100.0 * u.rad : 0.0;
    // A trench without width holds no water section.
    if (u.csectl > 0 && (u.type != 2 || Bt > 0)) {
        if (u.type == 2) {
            w.v = w.Q / u.csectl;
            w.vs = trenchsurfacevelocity(e, unit, w.v, u.csectl / Bt);
            if (w.vs > 0) w.t = w.Lr / w.v;
        } else {
            w.vs = w.Q / u.csectl;
            w.v = w.vs;
            if (w.vs > 0) w.t = w.Lr / w.vs;
        }
    }
    if (w.v == 0) w.v = 0.01;
    w.T = u.temp;
    w.B = u.type == 2 ? Bt : surfacewidth(u.rad, u.depth);
    if (w.B == 0) w.B = 5;

    double k1 = 0, kmax = 0, vp = 0;
    compoundprops(calc.curcompound, e.project, rep, k1, kmax, w.Dl, w.Dv, vp, w.HL, w.T, unit);
    double fo = 0, Koil = 0, ratio = 0, phi = 0, factor = 1;
    EstimationContext ctx{calc.curcompound, calc.mixture, e.databases, calc.propworklist, rep, e.platform.messages};
    oilpartition(ctx, e.project, fo, Koil, ratio, phi, unit, factor, w.T);
    w.Y = factor * w.HL * kYPerHenry;

    const double hv = std::fabs(calc.headspacevelocity);
    w.R = hv > 0.5 * w.vs ? hv : 0.5 * w.vs;
    w.K = w.Lr;
    w.G = std::fabs(w.G);
    calc.headspacevelocity = hv;
    w.vs = std::fabs(w.vs);
    w.v = std::fabs(w.v);
    w.m = storedcode(u.rsv5);
    w.h = w.Q / w.v / w.B;

    if (details && w.Q == 0) rep.printline("  No flow of water in reach " + numtext(unit) + ".");
    const double y0 = u.uvent > 0 ? r.yline : r.yout;
    if (w.Q > 0) {
        const double w0 = w.cline / w.Q;
        double wJ = 0, N = 0;
        w.J = headspaceloss(calc, w.Q, w.G, w.Y, w.T, w0, wJ, y0, w.yJ, N, 1);
    }
    if (details) rep.printline("_____loss due to mass transfer in conduit run__________________");
    if (u.csecth == 0) {
        if (details) rep.printline("no air loss, SEWER FLOODED. ");
        r.feline = 0;
        r.eline = 0;
    } else if (w.Lr == 0) {
        if (details) rep.printline("no air loss, no length of closed sewer run for mass transfer. ");
        r.feline = 0;
        r.eline = 0;
    } else if (details) {
        tableone(e, unit, u, w);
    }
    if (w.G == 0) {
        calc.unitfe = 0;
        r.cmtr = 0;
        r.feline = 0;
        r.yline = 0;
        return;
    }
    if (u.rsv6 == 1) equilibriummodel(e, u, r, w);
    else ratemodel(e, u, r, w, counter);
}

void runtransfer(double& G, double L, double& H, double k, double a, double n, double t, double yin, double& yout,
                 double& xin, double& xout, double& fe, double& fk) {
    if (H < 1e-20) H = 1e-20;
    if (xin < 1e-25) xin = 1e-25;
    if (L == 0) {
        fe = 0;
        fk = 0;
        xout = xin;
        yout = yin;
        return;
    }
    if (G == 0) G = 1e-20;
    const double fk0 = fk;
    double N = std::max(1.0, std::trunc(n));
    for (int attempt = 1;; ++attempt) {
        const double dt = t / N;
        const double r = 1 - std::exp(-k * dt);
        // A step removes r x, then moves d = dt a (x - y / H) from the water
        // to the gas, never past the equilibrium of both phases, d = (x - y /
        // H) G H / (L + G H): d is c (x - y / H), c the smaller of the two.
        // The step is linear in (x, y, removed so far) and the same in every
        // step, so that the N steps are its matrix to the power N (a few
        // products, however many steps).
        const double c = std::min(dt * a, G * H / (L + G * H));
        const RunStep one = {{{(1 - r) * (1 - c), c / H, 0},
                           {L / G * c * (1 - r), 1 - L / G * c / H, 0},
                           {r, 0, 1}}};
        const RunStep all = power(one, static_cast<long>(N));
        const double x = all[0][0] * xin + all[0][1] * yin;
        const double y = all[1][0] * xin + all[1][1] * yin;
        fk = (fk0 + all[2][0] * xin + all[2][1] * yin) / xin;
        xout = x;
        yout = y;
        fe = (xin - xout) / xin;
        if (fe >= 0) return;
        if (attempt == 2) {
            fe = 0;
            return;
        }
        N *= 50;
    }
}

} // namespace tarven
