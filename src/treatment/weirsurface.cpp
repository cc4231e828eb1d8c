#include "treatment/weirsurface.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/partition.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"
#include "treatment/weir.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

// The pool's wind-shear liquid side runs at this fetch-to-depth ratio.
constexpr double kPoolFetchToDepth = 180.0;
// The sorbing surface's contact runs at this overall coefficient, gmol/(cm2 s).
constexpr double kContactKL = 0.001;
// ft/min to m/s.
constexpr double kFtPerMinToMs = 0.00508;
// Gas speed (cm/s) over a sorbing surface without a gas-space cross-section.
constexpr double kStillGasSpeed = 10.0;

// The skimmed share of the oil, held to 0 to 1.
double skimmedshare(double s) { return std::clamp(s, 0.0, 1.0); }

} // namespace

void weirsurfacemodel(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    ModelInlet in;
    // A flow below 0 ends the model as no flow does.
    if (!modelinlet(project, calc, unit, in, false) || !(in.flow > 0)) return;
    const double n = in.count, Q = in.flow, T = in.temp, U = in.wind;
    const auto& p = calc.parmlist;
    const double pool = p[3], zone = p[4], covered = p[5], oilmw = p[8], oildensity = p[7];
    const double drop = p[9], Lw = p[10];
    const double skimmed = skimmedshare(p[11]);

    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const double A = pool + zone;
    r.area = static_cast<float>(A);
    const double diameter = std::sqrt(4.0 * pool / 3.14);
    calc.resultlist[107] = diameter;
    // Without a pool the oil-film zone sets the fetch of the gas side.
    const double fetch = pool != 0 ? diameter : std::sqrt(4.0 * zone / 3.14);

    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);

    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double fo = p[6] / 100.0, Koil = 0, ratio = 0, phi = 0, a = 0;
    oilpartition(ctx, project, fo, Koil, ratio, phi, fo == 0 ? int{unit} : 0, a, T);

    const double tauh = n * A / Q / 3600.0;
    detailline(report, "The oil corrected aqueous HL is " + maskfigure(yxPerHl * hl * a, "#.###e+00 (y/x)"));
    detailline(report, "The residence time (1 m depth) is " + fmtnum(tauh) + " hrs.");

    // Pool.
    const double kg1 = kgsurface(report, U, 100.0 * fetch, dv, 2);
    double seventh = 0, eighth = 1;
    const double kl1 = klmodel(report, U, kPoolFetchToDepth, dl, T, 6, seventh, eighth);
    // A compound wholly in the oil leaves nothing dissolved to strip.
    const double dissolved = 1.0 - phi;
    const double KL1 = hl * dissolved * kg1 > 0 ? overallcoefficient(kl1, kg1, hl * dissolved) : 0.0;
    const double E1 = n * pool * klToMs * KL1 / Q;
    const double f1 = -std::expm1(-E1);

    // Oil-film zone.
    const double Kog = oiltogas(vp, oilmw, oildensity);
    const double Eoil = n * Koil * covered * zone * kgToMs * kg1 * Kog / Q;
    const double E2 = n * (1.0 - covered) * zone * klToMs * KL1 / Q;
    const double f2 = -std::expm1(-dissolved * (Eoil + E2));

    const double foil = skimmed * phi * (1.0 - f2) * (1.0 - f1);

    // Weir.
    const double kg2 = kgsurface(report, U, 100.0 * Lw, dv, 6);
    double q = Q / n, depth = 0;
    const WeirTransfer weir = weirtransfer(report, Lw, q, drop / 100.0, dl, weirNakasone, depth);
    const double klw = weir.Kc / klToMs;
    const bool falls = Lw > 0 && drop > 0 && klw > 0;
    const double KLw = falls ? overallcoefficient(klw, kg2, hl) : 0.0;
    const double Aw = Lw * drop / 100.0;
    const double E3 = n * Aw * klToMs * KLw / Q;
    const double f3 = -std::expm1(-E3);

    listresults10(calc, {kg1 / 0.00409, klToMs * kl1, klToMs * KL1, f1, 0, 0, f2, f3, yxPerHl * hl * dissolved, phi});
    calc.unitfe = f1 + (1.0 - f1) * f2 + (1.0 - f1) * (1.0 - f2) * dissolved * f3;
    calc.resultlist[182] = calc.unitfe;
    calc.resultlist[183] = foil;
    r.foil = foil;
    storeunitresults(project, calc, unit, calc.unitfe, 0, 0, A, 0, 0, foil);
}

void sorbingsurfacemodel(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    ModelInlet in;
    const bool flows = modelinlet(project, calc, unit, in, false);
    const double n = in.count, Q = in.flow, T = in.temp, C = in.conc;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);

    const auto& p = calc.parmlist;
    const double cair = airmolardensity(T);
    const double A = p[3] / 10000.0;
    const double vair = p[4] * kFtPerMinToMs;
    const double length = p[5], width = p[6], depth = p[7], airperarea = p[8], gasheight = p[9];
    const double skimmed = skimmedshare(p[11]);
    double fo = p[12] / 100.0;
    const double L = Q * 1000000.0 / 18.0 / n; // mol/s of water in one unit
    if (!flows || !(Q > 0)) return; // a flow below 0 as no flow

    // The oil: from the unit's own loads unless its content is given.
    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double Koil = 0, ratio = 0, phi = 0, a = 0;
    if (fo == 0) {
        oilpartition(ctx, project, fo, Koil, ratio, phi, unit, a, T);
    } else {
        oilpartition(ctx, project, fo, Koil, ratio, phi, 0, a, T);
        partitionreport(e, T, unit, 0);
    }
    const double m = yxPerHl * hl * a;

    const double contact = length * width; // m2
    double G = 0;                          // m3/s of air
    if (vair > 0) G = vair * A;
    else if (contact > 0) G = airperarea * contact;
    else G = 0.1 * airperarea;
    const double Gm = G * cair;

    // Equilibrium with the air.
    const double aHG = a * hl * G * cair;
    calc.unitfe = aHG / (Q / n + aHG);

    double approach = 1, kg = 0, kl = 0, KL = 0;
    if (contact > 0) {
        // The contact over length x width, whatever the depth: the water's
        // speed only sets the listed liquid-side coefficient.
        const double tau = n * contact * depth / Q;
        const double uw = tau > 0 ? 100.0 * length / tau : 0.0;
        const double gasarea = gasheight * width;
        const double ug = gasarea != 0 ? 10000.0 * G / gasarea : kStillGasSpeed;
        kg = kgsurface(report, ug, gasheight, dv, 3);
        double seventh = 0, eighth = 1;
        kl = std::max(klmodel(report, uw, 100.0 * depth, dl, T, 4, seventh, eighth), 1e-20);
        KL = kContactKL;
        const double mG = m * Gm;
        if (mG > 0) {
            const double N = klToMs * KL * n * contact / Q * (1.0 + L / mG);
            const double reached = -std::expm1(-N); // of the way to equilibrium
            calc.unitfe = mG / (mG + L) * reached;
            // unitfe (mG + L) / mG, and unitfe L / mG for a very soluble
            // compound, written so that neither overflows.
            approach = L / mG > 1e15 ? reached * (L / (mG + L)) : reached;
        } else {
            calc.unitfe = 0;
            approach = 0;
        }
    }

    // The skimmed oil and the gas.
    const double oilflow = skimmed * fo * Q / n;
    const double oilconc = fo > 0 ? C * phi / fo : 0.0;
    const double foil = skimmed * phi * (1.0 - calc.unitfe);
    const double cgas = calc.unitfe != 0 && G != 0 ? C * (Q / n) * calc.unitfe / G : 0.0; // g/m3
    const double ppmv = 1000000.0 * (cgas / standinmw(calc)) / cair;

    listresults10(calc, {T, 0, G, ppmv, m, phi, oilflow, oilconc, foil, calc.unitfe});
    calc.resultlist[182] = approach;
    calc.resultlist[183] = kg / 0.00409;
    calc.resultlist[184] = klToMs * kl;
    calc.resultlist[185] = klToMs * KL;
    storeunitresults(project, calc, unit, calc.unitfe, 0, 0, A, depth, 0, foil);
    linkventflow(e, unit, G, T);
}

} // namespace tarven
