#include "treatment/opensurface.h"

#include "collection/linkgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarven {

namespace {

// The calculation mode of a project imported from the older project files:
// the open surface then takes its oil content from its own parameter.
constexpr int kImportedMode = 2;
// Headspace mode of a swept headspace with a control device.
constexpr int kSweptHeadspace = 1;

// Biodegradation rate constant (per hour): X Kmax / (Kmax / K1 + C), none
// without a first-order rate. Without a zero-order rate and compound the
// rate is 0.
double biorate(double X, double kmax, double k1, double C) {
    if (!(k1 > 0)) return 0;
    const double denominator = kmax / k1 + C;
    return denominator != 0 ? X * kmax / denominator : 0.0;
}

} // namespace

void opensurfacemodel(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    ModelInlet in;
    if (!modelinlet(project, calc, unit, in, true)) {
        // Without water the gas that the vent links bring passes the
        // surface as it came (it was lost here).
        arrivinggaspasses(e, unit, in.temp);
        return;
    }
    const double n = in.count;
    const double Q = in.flow;
    const double T = in.temp;
    const auto& p = calc.parmlist;

    const double length = p[4], width = p[5];
    const double A = n * length * width;
    calc.resultlist[107] = std::sqrt(4.0 * A / 3.14);

    const double klgiven = p[3];
    const double depth = p[6];
    const double ventair = p[7];
    const double film = p[9];
    const double oilmw = p[10];
    const double oildensity = p[11] == 0 ? 0.7 : p[11];
    const double X = p[12];
    const double sweep = p[16];
    const int mode = storedcode(p[17]);
    calc.controleff = mode == kSweptHeadspace ? controlefficiency(e, unit, p[15], 15) : p[15];
    const double V = depth * A;
    const double sweepair = length * width * sweep; // one unit's surface

    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double fo = 0, Koil = 0, ratio = 0, phi = 0, a = 0;
    if (calcmode(project) == kImportedMode) {
        fo = p[8] / 100.0;
        oilpartition(ctx, project, fo, Koil, ratio, phi, 0, a, T);
    } else {
        oilpartition(ctx, project, fo, Koil, ratio, phi, unit, a, T);
    }

    const double tau = V / Q;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
    double kg = kgsurface(report, in.wind, 100.0 * length, dv, 3);

    double C = calc.inletconc;
    const double ventairflow = n * ventair;
    double air = ventairflow, ventout = 0;
    ventaddition(e, unit, 0, C, Q, V, air, ventout);
    calc.inletconc = C;
    // A surface of no area, through whose water no vent air is blown, has
    // nothing to emit from nor time to degrade in.
    if (!(A > 0) && !(ventairflow > 0)) {
        unitwithoutsize(e, unit, "open surface", "no surface", {4, 5}, "open surface size",
                        "Open surface", 0);
        return;
    }

    double kl = klgiven / klToMs;
    if (kl == 0) {
        kl = 1e-20;
        kg = 1e-20;
    }
    const double H = oilcorrectedhl(a, hl);
    detailline(report, [&] { return "The oil corrected HL is " + maskfigure(yxPerHl * a * hl, "#.###e+00 (y/x)"); });
    detailline(report, [&] { return "The residence time is " + fmtnum(tau / 3600.0) + " hrs."; });

    const double KL = klToMs * overallcoefficient(kl, kg, H); // m/s
    const double cair = airmolardensity(T);
    double Es = (1.0 - film) * A * KL / Q;
    const double Kog = oiltogas(vp, oilmw, oildensity);
    const double Eo = kgToMs * kg * Kog * A * film * Koil / Q;
    const double Ev = n * ventair * H * cair / Q;
    const double Ew = n * sweepair * H * cair / Q;
    const double Eb = biorate(X, kmax, k1, C) / 3600.0 * V / Q;

    double fs = 0, fv = 0, foil = 0, fb = 0;
    if (mode == kSweptHeadspace) {
        if (Es == 0) Es = 1e-20;
        fv = 1.0 - std::exp(-Ev);
        const double fcap = 1.0 - std::exp(-Ew);
        // The sweep air can carry off at most fcap of what the vent leaves
        // in the water: it caps what strips (surface and oil film), not
        // what the biomass degrades, in which the air plays no part.
        const double S = Eb + Eo + Es;
        const double kinetic = (1.0 - std::exp(-S)) * (1.0 - fv) / S;
        fb = Eb * kinetic;
        const double stripped = std::min(fcap * (1.0 - fv), (Es + Eo) * kinetic);
        fs = Es / (Es + Eo) * stripped;
        foil = Eo / (Es + Eo) * stripped;
    } else {
        calc.controleff = 0;
        const std::array<double, 4> E{Eb, Eo, Ev, Es};
        std::array<double, 4> f{};
        exponentshares(E, f);
        fb = f[0];
        foil = f[1];
        fv = f[2];
        fs = f[3];
    }
    calc.unitfe = foil + fv + fs;

    listresults10(calc, {yxPerHl * H, phi, foil, 0, 0, 0, 0, fb + calc.unitfe, fs, fv});
    listresultsconv(calc, {kg, kl, KL / klToMs, calc.unitfe, fb, 0, 0});
    storeunitresults(project, calc, unit, calc.unitfe, fb, 0, A, 0, calc.controleff, 0);
    // The air that carries the emission off goes to the vent link: the
    // sweep of one unit's surface in the swept mode, the vent air of all
    // the units in the open mode.
    linkventflow(e, unit, mode == kSweptHeadspace ? sweepair : ventairflow, T);
}

} // namespace tarven
