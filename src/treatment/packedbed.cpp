#include "treatment/packedbed.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/droplet.h"
#include "treatment/frame.h"
#include "treatment/zeroorderbed.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarven {

namespace {

constexpr double kPi = 3.141592;
constexpr double kMostRecycle = 0.99;
constexpr double kFirstSegments = 75;
constexpr int kPasses = 40;
// Water: mol/s per m3/s, and mol/m3 as the mole-fraction basis of mg/L.
constexpr double kWaterMolesPerM3 = 1000000.0 / 18.0;
// Henry's law (atm-m3/mol) times this is the gas/liquid concentration ratio.
constexpr double kGasLiquidRatio = 40.9;
// A measured spray loss is referred to a 10 cm fall and to this Henry's law
// constant (atm-m3/mol).
constexpr double kSprayReferenceFall = 10;
constexpr double kSprayReferenceHl = 0.0055;

// What the spray, the bed and the tail share.
struct Bed {
    double Q = 0, C = 0, T = 0, Qg = 0, Qt = 0, r = 0;
    double G = 0, Lw = 0, L = 0, m = 0, MW = 0;
    double x0 = 0, yin = 0;
    double E = 0, ka = 0, kb = 0, X = 0, a = 0, u = 0;
    // The bed's outcome: exits, its own fractions and the unit's.
    double xin = 0, xout = 0, yout = 0;
    double febed = 0, fbbed = 0, fe = 0, fb = 0, fg = 0;
};

// The share of the compound the spray strips.
double sprayfraction(const std::vector<double>& p, double Dv, double& Dl, double HL) {
    const double fall = p[10], d = p[11], loss = p[12];
    if (loss > 0) {
        if (loss >= 1) return 1;
        return 1 - std::exp(HL * fall * std::log(1 - loss) / kSprayReferenceFall / kSprayReferenceHl);
    }
    double v = 0, K = 0;
    droplettransfer(d, v, fall, Dv, Dl, HL, K);
    return d > 0 && v > 0 ? 1 - std::exp(-K * (6 / d) * (fall / v)) : 0.0;
}

// The overall liquid-side coefficient (cm/s) of the packing's films; 0
// without either film.
double packingcoefficient(double kl, double kg, double HL) {
    const double gasside = kg * kGasLiquidRatio * HL;
    if (!(kl > 0) || !(gasside > 0)) return 0;
    return 1 / (1 / gasside + 1 / kl);
}

// The bed run once from the inlet liquid fraction `xin` with N segments:
// its exits and fractions in `b`.
void bedthrough(Bed& b, double tc, double N, double xin, const ConduitTransfer& bed) {
    double yin = b.yin, ggas = 0;
    bed(b.G, b.L, b.m, b.kb, b.ka, N, tc, yin, b.yout, xin, b.xout, b.febed, b.fbbed, ggas, b.MW);
}

// How far the bed's inlet `xin` is from what the spray makes of the feed
// and of the recycled bed water that inlet gives (xout).
double recyclemiss(const Bed& b, double xin) { return (1 - b.E) * (b.r * b.xout + (1 - b.r) * b.x0) - xin; }

// The bed's inlet where the recycle closes, from the inlet `xin` the damped
// passes reached: xin = (1 - E) (r xout(xin) + (1 - r) x0). The damped
// passes settle by a half and a half of the recycle's share a pass: where
// most of the bed's water is recycled (r of 0.9 and more) 40 passes leave
// the inlet far from it, and the unit would give off more than reaches it.
// The bed's exits are linear in its inlet (but where its balance bounds
// them), so secant steps from the passes' inlet close it, in one step
// where no bound holds; the bed's exits and fractions in `b` are those of
// the inlet returned.
double closerecycle(Bed& b, double tc, double N, double xin, const ConduitTransfer& bed) {
    // Closed within the rounding of the mole fractions (of the feed, the
    // inlet, and what the gas could give the liquid): far below the
    // single-precision loads the unit stores. The steps are a guard for a
    // bed whose bounds switch, each one a pass of the bed.
    constexpr int kMostSteps = 30;
    const double close = 1e-12 * std::max({b.x0, xin, b.L > 0 ? b.G * b.yin / b.L : 0.0});
    bedthrough(b, tc, N, xin, bed);
    double xa = xin, fa = recyclemiss(b, xa);
    if (!(std::fabs(fa) > close)) return xa;
    double xb = std::max(0.0, xa + fa);
    for (int k = 0; k < kMostSteps; ++k) {
        bedthrough(b, tc, N, xb, bed);
        const double fb = recyclemiss(b, xb);
        if (!(std::fabs(fb) > close) || fb == fa) return xb;
        const double next = std::max(0.0, xb - fb * (xb - xa) / (fb - fa));
        xa = xb;
        fa = fb;
        xb = next;
    }
    bedthrough(b, tc, N, xb, bed);
    return xb;
}

// First-order biodegradation: passes of the counter-current solver, the
// bed's inlet damped between passes, then the recycle.
void firstorder(Bed& b, double tc, const ConduitTransfer& bed) {
    double N = kFirstSegments, ggas = 0, used = b.x0;
    b.xin = b.x0;
    for (int k = 1; k <= kPasses; ++k) {
        const double xprev = b.xin;
        if (bed) {
            bed(b.G, b.L, b.m, b.kb, b.ka, N, tc, b.yin, b.yout, b.xin, b.xout, b.febed, b.fbbed, ggas, b.MW);
        } else {
            b.yout = b.yin;
            b.xout = b.xin;
        }
        used = b.xin;
        const double xmix = (1 - b.E) * (b.r * b.xout + (1 - b.r) * b.x0);
        // Fewer segments once the passes settle.
        if (b.yin > b.yout && b.xout < b.x0) {
            if (k > 3) N = 25;
            if (k > 6) N = 10;
            if (k > 9) N = 5;
        }
        const double nin = b.G * b.yin + b.L * b.xin;
        if (nin > 0) {
            const double phi = (nin * b.fbbed + b.G * b.yout + b.L * b.xout) / nin;
            if (phi > 10 || phi < 0.1) {
                if (k > 5) N = 25;
                if (k > 10) N = 10;
            }
        }
        b.xin = 0.5 * xmix + 0.5 * xprev;
    }
    if (bed) b.xin = used = closerecycle(b, tc, N, used, bed);
    // The bed's stripped share is what the gas gained over the liquid the
    // last pass took in; febed (what the liquid lost) holds the biodegraded
    // part too.
    const double liquid = b.L * used;
    const double stripped = liquid > 0 ? std::max(0.0, b.G * (b.yout - b.yin) / liquid) : 0.0;
    const double rho = b.r / (1 - b.r);
    const double P = (b.fbbed + stripped) * (1 - b.E) + b.E;
    const double sb = P > 0 ? b.fbbed * (1 - b.E) / P : 0.0;
    const double Ptot = (1 + rho) * P / (1 + rho * P);
    b.fb = Ptot * sb;
    b.fe = Ptot - b.fb;
}

// The closing lines: the gas and water in and out and the balance.
void reportlines(Report& rep, const Bed& b, double yexit, double fmb, double nrem) {
    const double MW = b.MW;
    const auto ppmw = [MW](double x) { return fmtnum(yxPerHl * MW * x); };
    const auto sci = [](double v) { return maskfigure(v, "#.###e+00"); };
    const double gasin = MW * b.G * b.yin, gasout = MW * b.G * yexit;
    const double waterin = MW * b.Lw * b.x0, waterout = yxPerHl * MW * b.Q * b.xout;
    const double bio = MW * nrem;
    detailline(rep, "The air rate into the packed air system is " + fmtnum(b.Qg) + " m3/s.");
    detailline(rep, "The mol fraction in inlet water before recycle is " + sci(b.x0) + "(" + ppmw(b.x0) + "PPMW)");
    detailline(rep, "The ratio of gas to liquid is " + maskfigure(b.G / b.L, "####.####") + " mol ratio;  " +
                        maskfigure(b.Qg / b.Qt, "####.####") + " vol ratio");
    detailline(rep, "The surface area per volume of the bed is " + fmtnum(b.a) + " (cm2/cc).");
    detailline(rep, "The superficial gas velocity is " + fmtnum(b.u) + " (m/s).");
    detailline(rep, "The effective biomass in the bed is " + maskfigure(b.X, "##.###### g/L"));
    detailline(rep, "The mol fraction in the inlet gas is " + sci(b.yin));
    detailline(rep, "The mol fraction in the outlet gas is " + sci(yexit));
    detailline(rep, "The mol fraction in the inlet liquid is " + sci(b.xin) + "(" + ppmw(b.xin) + "PPMW)");
    detailline(rep, "The mol fraction in the outlet liquid is " + sci(b.xout) + "(" + ppmw(b.xout) + "PPMW)");
    detailline(rep, "The inlet gas rate is " + sci(gasin) + " g/s.");
    detailline(rep, "The  exit gas rate is " + sci(gasout) + " g/s.");
    detailline(rep, "The inlet water rate before recycle is " + sci(waterin) + " g/s.");
    detailline(rep, "The  exit water rate is " + sci(waterout) + " g/s.");
    detailline(rep, "The bioremoval fraction (material balance) is " + maskfigure(fmb, "0.0###  (") + sci(bio) +
                        " g/s.)");
    detailline(rep, "The material balance for all inlet-outlet is " + sci(gasin + waterin - gasout - waterout - bio) +
                        " g/s");
    detailline(rep, "The fractional removal of compound fron the inlet gas is " + maskfigure(b.fg, "0.#####"));
}


} // namespace

void packedbedmodel(Engine& e, std::int16_t& unit, double water, double conc, double gasfraction, double& gasflow,
                    const ConduitTransfer& bed) {
    if (unit < 1 || unit > lastResultUnit) return;
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    resultrec& res = calc.unitresults[static_cast<std::size_t>(unit)];
    ModelInlet in;
    const bool flows = modelinlet(project, calc, unit, in, false);
    // Until the bed works its shares out, nothing is added to the water and
    // nothing taken from it.
    res.unittrans = 0;
    if (!flows) {
        // No water: the air the vent links bring passes the bed; without air
        // nothing changes.
        const double Qg = gasflow != 0 ? gasflow : res.gmup / airmolardensity(in.temp);
        if (Qg > 0) gaspasses(e, unit, Qg, gasfraction > 0 ? gasfraction : static_cast<double>(res.yup), in.temp);
        else linkventflow(e, unit, 0, in.temp);
        return;
    }

    Bed b;
    b.Q = in.flow / in.count;
    if (water > 0) b.Q = water;
    b.yin = gasfraction > 0 ? gasfraction : static_cast<double>(res.yup);
    b.T = in.temp;
    const double cair = airmolardensity(b.T);
    if (gasflow == 0) gasflow = res.gmup / cair;
    b.Qg = gasflow;
    if (conc > 0) calc.inletconc = conc;
    b.C = calc.inletconc;
    const compoundrec& cc = calc.curcompound;
    const double Ks = cc.k1 > 0 ? static_cast<double>(cc.kmax) / cc.k1 : 1.0;
    double k1 = 0, kmax = 0, Dl = 0, Dv = 0, vp = 0, HL = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, Dl, Dv, vp, HL, b.T, unit);

    const auto& p = calc.parmlist;
    b.r = p[15] > kMostRecycle ? kMostRecycle : p[15];
    const double dp = p[3] == 0 ? 1.0 : p[3];
    const double eps = p[5] == 0 ? 0.5 : p[5];
    const double holdup = p[4], depth = p[7];
    b.Qt = b.Q / (1 - b.r);
    res.feunit = 0;
    res.fbio = 0;
    b.E = sprayfraction(p, Dv, Dl, HL);
    // Without cross-section nothing crosses the bed; without depth only the
    // spray strips.
    const double D = p[14];
    if (!(D > 0) || (!(depth > 0) && b.E == 0))
        saywithoutsize(e, unit, "packed air system", "no bed", {14, 7}, "packed bed size", "Packed air system");
    if (b.Qg == 0) {
        detailline(report, "****There is no air into the system******");
        res.e = 0;
        res.fe = 0;
        res.crem = 0;
        res.cout = res.cin;
        // The bed hands its vent link no gas in this pass: the link carries
        // its own flow of outside air, not what the bed gave it before.
        linkventflow(e, unit, 0, b.T);
        return;
    }

    const double A = kPi * D * D / 4;
    b.u = b.Qg / A;
    res.area = static_cast<float>(A);
    b.MW = standinmw(calc);
    b.x0 = b.C / b.MW / yxPerHl;
    b.G = cair * b.Qg;
    b.Lw = kWaterMolesPerM3 * b.Q;
    b.L = kWaterMolesPerM3 * b.Qt;
    b.m = yxPerHl * HL;
    // A bed that holds no liquid transfers nothing and degrades nothing.
    const bool holds = holdup > 0;
    const double tc = holds ? holdup * depth * A / b.Qt : 0.0;
    const double V = A * depth;
    b.a = 6 * (1 - eps) / dp;
    calc.resultlist[107] = 0;
    if (!(A > 0)) {
        // Nothing crosses a bed without cross-section.
        gaspasses(e, unit, b.Qg, b.yin, b.T);
        return;
    }

    double Lv = 18 * b.L / A / 10000;
    const double Gf = b.G / A / 10000;
    double kl = 0, kg = 0;
    klpacking(dp, Lv, Dl, kl);
    kgpacking(dp, eps - holdup, Gf, kg);
    const double KL = packingcoefficient(kl, kg, HL);
    b.ka = p[9];
    if (b.ka == 0) b.ka = holds ? b.a * KL / holdup : 0.0;
    b.X = p[13];
    b.kb = holds ? b.X * k1 / holdup / 3600 : 0.0;
    // The water flow (m3/s) that would hold in equilibrium what the air
    // takes: the air's moles at the unit's temperature, as G counts them.
    const double Sg = 18 * b.m * b.G / 1000000;
    const double Vmax = holds ? V * b.X * kmax / 3600 : 0.0;

    // Saturated biomass while the air cannot strip the liquid.
    bool zeroorder = false;
    if (holds && b.m * b.G / b.L < 1 && b.C > Ks) {
        const ZeroOrderBed z = zeroorderbed(b.Q, b.C, b.Qt, b.E, Sg, Vmax);
        if (z.solved) {
            calc.unitconc = z.Cb;
            if (z.Cb > 0.5 * Ks) {
                zeroorder = true;
                b.fe = z.fe;
                b.fb = z.fb;
                b.fbbed = z.fb;
                // The bed's own balance in mole fractions: the liquid in
                // after the spray, out at Cb, Vmax degraded, the rest to the
                // gas.
                b.xin = z.Csp / b.MW / yxPerHl;
                b.xout = z.Cb / b.MW / yxPerHl;
                b.yout = std::max(0.0, b.yin + (b.L * (b.xin - b.xout) - Vmax / b.MW) / b.G);
                b.febed = b.xin > 0 ? (b.xin - b.xout) / b.xin : 0.0;
            }
        }
    }
    if (!zeroorder) firstorder(b, tc, bed);
    calc.unitfe = b.fe;
    b.fg = b.yin > 0 ? (b.yin - b.yout) / b.yin : 0.0;

    // The exit gas takes what the spray stripped from the liquid that fed it.
    const double xspray = b.r * b.xout + (1 - b.r) * b.x0;
    const double yexit = b.yout + b.E * b.L * xspray / b.G;
    const double fgall = b.yin > 0 ? (b.yin - yexit) / b.yin : 0.0;
    const double gasin = b.G * b.yin, waterin = b.Lw * b.x0;
    const double nrem = (gasin + waterin) - (b.G * yexit + b.Lw * b.xout);
    // What the balance leaves for the biomass; a rounding below 0 is none.
    // A saturated bed degrades at its full rate whatever its first-order
    // rate: a compound with a zero-order rate alone still loses Vmax.
    const bool degrades = zeroorder ? Vmax > 0 : b.kb > 0;
    const double fmb = !degrades || gasin + b.L * b.xin == 0 || gasin + waterin == 0
                           ? 0.0
                           : std::max(0.0, nrem / (gasin + waterin));
    listresults10(calc, {b.E, b.febed, b.fbbed, calc.unitfe, b.fb, b.ka, yexit, b.xout, fgall, fmb});

    const double MW = b.MW;
    res.yout = yexit;
    res.gmout = static_cast<float>(b.G);
    res.gastemp = static_cast<float>(b.T);
    reportlines(report, b, yexit, fmb, nrem);
    const double W = MW * b.Lw * b.xout;
    res.cline = W;
    res.cout = W;
    res.feline = 0;
    res.fsludge = 0;
    res.foil = 0;
    res.eunit = 0;
    // The compound the air brings through the vent links is the unit's
    // addition, as at every treatment unit that takes in vent gas: the
    // unit's load is its water's and the air's, and its emitted and
    // biodegraded shares are shares of that load, so that what it emits,
    // degrades and passes on is what enters. The water's load is the
    // engine's inlet load (the window's typed water in its place).
    res.unittrans = MW * gasin;
    const double load = (water > 0 || conc > 0 ? b.Q * b.C : static_cast<double>(res.cin)) + res.unittrans;
    const double fbio = std::clamp(fmb, 0.0, 1.0);
    const double fe = load > 0 ? std::clamp(MW * b.G * yexit / load, 0.0, 1 - fbio) : 0.0;
    res.fbio = fbio;
    res.crem = fbio * load;
    res.feunit = fe;
    res.e = fe * load;
    res.vout = res.e;
    calc.resultlist[178] = yexit;
    calc.resultlist[179] = b.xout;
    calc.resultlist[180] = b.fg;
    calc.resultlist[181] = fmb;
    linkventflow(e, unit, b.Qg, b.T);
}

} // namespace tarven
