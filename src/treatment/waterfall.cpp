#include "treatment/waterfall.h"

#include "collection/linkgas.h"
#include "collection/stage.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"
#include "treatment/weir.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

// The gas-side resistance taken out of the overall resistance, cm2 s/gmol.
constexpr double kGasSideResistance = (1.0 / 356.0) / (0.05 / 240.0);
// The covered waterfall's approach to equilibrium with its headspace gas.
constexpr double kApproach = 0.5;
// g/m3 of water per weight fraction, and cm3 per m3.
constexpr double kPerMillion = 1000000.0;

} // namespace

void waterfallmodel(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    const double MW = standinmw(calc);
    // The gas its vent links bring: a covered weir's water meets it where it
    // joins the headspace (linkgasjoins); the unit's balance keeps it.
    collectionlinkgas(e, unit);

    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double n = in.count, Q = in.flow, T = in.temp, U = in.wind;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
    const auto& p = calc.parmlist;
    const double Lw = p[4], h = p[5];
    double pool = p[6];
    const bool open = p[7] != 0;
    if (n == 0 || !(Lw > 0) || !(Q > 0)) {
        unworkedunit(calc);
        return;
    }

    calc.resultlist[107] = Lw;
    const double kg = kgsurface(report, U, 100.0 * Lw, dv, 6);
    double q = Q / n;
    const WeirTransfer weir = weirtransfer(report, Lw, q, h / 100.0, dl, weirNakasone, pool);
    calc.unitfe = weir.fO2;
    const double klw = weir.Kc / klToMs;

    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const double cin = r.cin;  // g/s
    const double cinw = cin / Q; // g/m3
    if (!(klw > 0) || hl == 0 || kg == 0) {
        unworkedunit(calc);
        return;
    }

    // Overall coefficient: the gas-side resistance is taken out, at most half
    // the liquid side's.
    const double R = 1.0 / klw + 1.0 / (yxPerHl * hl * kg);
    const double KL = 1.0 / (R - std::min(kGasSideResistance, 0.5 / klw));
    const double Aw = h * Lw / 100.0;
    const double f = -std::expm1(-n * Aw * klToMs * KL / Q);
    const double Eopen = f * Q * cinw; // g/s

    if (open) {
        if (r.gmvent < 0) r.yin = 0;
        r.cline = (1.0 - f) * cin;
        if (r.gmline > 0) {
            r.vline = 0;
            r.yline = 0;
        }
        r.unittrans = 0;
        r.feunit = f;
        listresults10(calc, {Aw, kg / 0.00409, klToMs * klw, klToMs * KL, f, 0, 0, 0, 0, 0});
        double fe = f;
        storeunitresults(project, calc, unit, fe, 0, 0, Aw, h / 100.0, 0, 0);
        detailline(report, " Open weir with mass transfer based upon loss from waterfall to air.");
        detailline(report, " the fraction loss of compound from the unit is " + fmtnum(f));
        calc.resultlist[188] = f;
        linkventflow(e, unit, 0, T);
        return;
    }

    // Covered: one stage, half-way to equilibrium, between the water (cm3/s,
    // weight fraction) and the gas entering the headspace.
    double yin = 0, Ngas = 0, Gv = 0;
    inletgasmix(e, unit, yin, Ngas, Gv);
    const double G = std::fabs(project.units[static_cast<std::size_t>(unit)].uvent); // cm3/s
    // The stage's gas brings what that mixture brings, however much air
    // passes (the air of the vent links that end at the unit among it).
    yin = passinggasfraction(yin, Gv, G);
    const double Qcm = Q * kPerMillion;
    const double X0 = cinw / kPerMillion;
    double Xo = 0, yout = 0, ng = 0;
    headspaceloss(calc, Qcm, G, yxPerHl * hl, T, X0, Xo, yin, yout, ng, kApproach);
    double dE = Qcm * (Xo - X0); // g/s; below 0 the water loses compound

    detailline(report, " Covered waterfall.  UNIT: " + numtext(unit));
    detailline(report, " Fractional approach to equilibrium   " + fmtnum(kApproach));
    detailline(report, "    g/s from water with equilibrium   " + fmtnum(-dE));
    detailline(report, " Mass transfer fraction in open air   " + maskfigure(f, "#.#######"));
    detailline(report, "    g/s from water with in open air   " + fmtnum(Eopen));

    if (dE < 0) {
        if (dE < -std::fabs(Eopen)) {
            dE = -std::fabs(Eopen);
            detailline(report, " Transfer limited to maximum mass transfer");
        }
        r.unittrans = 0;
        r.feunit = cin > 0 ? -dE / cin : 0.0;
    } else if (dE > 0) {
        double taken = yin > 0 ? (yin - yout) / yin : 0.0;
        if (taken > f) {
            taken = f;
            detailline(report, " Transfer from gas limited to maximum fraction from mass transfer");
        }
        dE = MW * ng * yin * std::max(taken, 0.0);
        r.unittrans = dE;
        r.feunit = 0;
    } else {
        r.unittrans = 0;
        r.feunit = 0;
    }

    yout = ng > 0 ? yin - (dE / MW) / ng : 0.0;
    if (project.units[static_cast<std::size_t>(unit)].uvent > 0) r.yline = yout;
    if (r.gmvent < 0) r.yin = yout;
    r.ytoup = yout;
    r.cline = cin + dE;
    // The listed results: the fall's area and coefficients, the share the
    // unit gives off to its gas, and the share open air would take.
    listresults10(calc, {Aw, kg / 0.00409, klToMs * klw, klToMs * KL, r.feunit, 0, 0, 0, 0, 0});
    calc.resultlist[188] = f;
    linkventflow(e, unit, G / kPerMillion, T);
}

} // namespace tarven
