#include "treatment/aeratedbasin.h"

#include "collection/linkgas.h"
#include "core/numtext.h"
#include "engine/loads.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "treatment/aeratorreport.h"
#include "treatment/frame.h"
#include "treatment/mixedbasin.h"
#include "treatment/mixedfate.h"
#include "treatment/oilymixtank.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

// A mix tank whose water carries more than this share of oil by weight is
// an oily mix tank.
constexpr double kOilyShare = 0.05;
// Turbulent area (m2) that one virtual 15-hp aerator of a submerged-aeration
// basin serves: at a depth of 5.64 m some 115 hp per 1000 m3 under the
// turbulent surface, well above the 20-50 hp per 1000 m3 of good mixing;
// the default aerated basin (two 75-hp aerators) mixes 3000 to 7500 m3 that
// well.
constexpr double kTurbulentAreaPerAerator = 23.0;

double& element(Calc& calc, int k) { return calc.parmlist[static_cast<std::size_t>(k)]; }

// A basin without volume has no residence time and no rates, and a
// submerged-aeration basin without turbulent surface strips nothing: it
// emits and degrades nothing and passes all that enters it on. The message
// names what is missing: the volume first.
void novolume(Engine& e, int unit, bool hasvolume, double area) {
    if (hasvolume)
        unitwithoutsize(e, unit, "aerated unit", "no turbulent surface", {6, 7}, "aerated basin volume",
                        "Aerated basin", area);
    else
        unitwithoutsize(e, unit, "aerated unit", "no volume", {3, 4, 5}, "aerated basin volume", "Aerated basin",
                        area);
}

} // namespace

double aeratorsurface(const Project& project, Calc& calc, Report& report, double Lcm, double Dcm, double Dv,
                      double Dl, double& H, double A) {
    if (element(calc, 11) < 0.01) element(calc, 11) = 0.01;
    return agitatedsurface(project, calc, report, Lcm, Dcm, element(calc, 10), element(calc, 9), Dv, element(calc, 8),
                           element(calc, 11), element(calc, 12), element(calc, 6), element(calc, 7), Dl, H, A, 0);
}

double submergedaerators(double At) { return std::max(1.0, std::floor(At / kTurbulentAreaPerAerator)); }

double risingairsurface(const Project& project, Calc& calc, Report& report, double Lcm, double Dcm, double Dv,
                        double Dl, double& H, double At, double A, double& n, double& a) {
    n = submergedaerators(At);
    a = A / n;
    double dimp = 60, eta = 0.85, alpha = 0.86;
    return agitatedsurface(project, calc, report, Lcm, Dcm, 1200, dimp, Dv, submergedAeratorPower, eta, alpha, a, n,
                           Dl, H, A, 0);
}

void biomassrate(const Project& project, Calc& calc, double& rate, double T, double Xs, double Bin, double Q,
                 double DS, double tau, double& Xg, double& Pb, double& fconv) {
    if (element(calc, 25) == 0) element(calc, 25) = 0.5;
    const double Y = element(calc, 25);
    double S0 = DS / Q; // mg/L
    const double halfsat = project.generalSettings().biomassValue();
    const double Ks = halfsat > 0 ? halfsat : 10.0;
    rate = rate * std::pow(1.046, T - 25.0);
    const double Xt0 = Bin / Q + 1000.0 * Xs; // mg/L
    if (element(calc, 27) == 1) {
        fconv = element(calc, 28);
        S0 = (1.0 - element(calc, 28)) * S0;
    } else {
        fconv = 0;
    }
    // Search the substrate left S whose removal time matches the residence
    // time, with steps that shrink as the search goes on.
    double S = 0.9 * S0, step = 0.05;
    int i = 1;
    Xg = 0;
    do {
        Xg = Y * (S0 - S);
        const double r = S * (Xg + Xt0) * rate / 1000.0 / (S + Ks); // mg/L-hr
        if (!(r > 0)) break;
        const double tn = (S0 - S) / r;
        if (tn < tau) S = S * (1.0 - step);
        else S = S * (1.0 + 0.1 * step);
        ++i;
        if (i > 20) step = 0.01;
        if (i > 40) step = 0.001;
    } while (i < 50);
    Pb = litresPerHourPerM3s * Q * Xg;
}

void aeratedbasinmodel(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    if (unit < 1 || unit > maxUnits) return;
    const unitrec& u = project.units[static_cast<std::size_t>(unit)];
    const int type = u.type;
    const auto general = project.generalSettings();

    // A mix tank that carries much oil is an oily mix tank.
    if (type == 24) {
        const double fo = u.wflow > 0 ? u.oil / u.wflow / 1000.0 : 0.0;
        if (fo > kOilyShare) {
            oilymixtankmodel(e, unit);
            return;
        }
    }

    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double Q = in.flow, T = in.temp;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);

    auto& p = calc.parmlist;
    const double L = p[3], W = p[4], D = p[5];
    const double A = L * W;
    const double Dcm = 100.0 * D;
    const double V = 1000.0 * A * D; // L
    const double flowmode = p[13];
    const int mode = storedcode(flowmode);
    calc.controleff = 0;
    double Xs = p[16];
    if (type == 38) calc.controleff = controlefficiency(e, unit, p[18], 18);
    if (type == 24) {
        calc.controleff = controlefficiency(e, unit, p[16], 16);
        Xs = 0;
    }

    // Vent gas arriving: in plug flow a source over the volume the walk
    // goes through, the whole basin.
    const bool risingair = type == 30;
    const double ventvolume = D * A; // m3
    double source = 0;
    double C = calc.inletconc;
    ventaddition(e, unit, basinventmode(flowmode, ventvolume), C, Q, ventvolume, p[15], source);
    calc.inletconc = C;

    const bool givencoefficient = general.aeratedBasinOption() == 1;
    const double Qa = litresPerHourPerM3s * p[15]; // L/hr
    const double Qp = type == 38 || givencoefficient ? 0.0 : p[7] * p[18];
    const BasinCover cover = basincover(p[17], A, calc.controleff);

    if (Q == 0) {
        // Without water the gas that the vent links bring passes the basin
        // as it came, not on in water that is not there.
        arrivinggaspasses(e, unit, T);
        return;
    }
    if (V == 0 || (risingair && p[6] + p[7] == 0)) {
        novolume(e, unit, V != 0, A);
        return;
    }

    const bool details = report.printdetails == 1;
    const double QL = litresPerHourPerM3s * Q;
    const double tau0 = V / QL; // hr
    detailline(report, "The residence time in the unit is " + fmtnum(tau0) + " hr.");
    if (cover.covered && details) {
        report.printline("The aerated unit has a cover.");
        if (calc.controleff > 0)
            report.printline("The control efficiency of the vent is " + fmtnum(calc.controleff) + ".");
        report.printline("The vent flow rate is " + fmtnum(p[15]) + " m3/s.");
        printcompoundprops(calc.curcompound, report, k1, kmax, dl, dv, vp, hl);
    }

    // Loads entering and the biomass made in the basin.
    double Sol = 0, Bin = 0, Oil = 0, DS = 0;
    sumupstream(project, &calc, unit, Sol, Bin, Oil, DS);
    calc.inletsolids = litresPerHourPerM3s * (Sol + Bin + Oil); // mg/hr
    const double Kp = std::pow(10.0, 0.67 * static_cast<double>(calc.curcompound.logkow) - 2.61);

    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const bool growth = calc.generaloption == 1;
    double Pmax = 0.5 * litresPerHourPerM3s * DS; // mg/hr
    double Pb = 0.5 * Xs * p[14] * V;              // mg/hr
    double fconv = 0, Xg = 0;
    if (growth) {
        biomassrate(project, calc, p[14], T, Xs, Bin, Q, DS, tau0, Xg, Pb, fconv);
        Pmax = p[25] * litresPerHourPerM3s * DS;
    }
    if (Pb > Pmax) Pb = 0.999 * Pmax;
    r.fdissol = static_cast<float>(Pmax > 0 ? fconv + Pb / Pmax : 0.0);
    r.bios = static_cast<float>(Pb / litresPerHourPerM3s);
    const double Pt = type == 24 ? 0.0 : calc.inletsolids + Pb;
    const double Xe = (r.bios + Bin) / Q; // mg/L
    if (details) {
        report.printline("____Biomass production________________");
        report.printline("    The biomass production rate is " + fmtnum(Pt) + "mg/hr. (" + fmtnum(r.bios / Q) +
                         " mg/L)");
        report.printline("    The fraction dissolved solids converted is " + fmtnum(r.fdissol));
        report.printline("    The estimated biomass exit concentration is " + fmtnum(Xe) + " mg/L.");
        if (growth) {
            report.printline("  __specified biomass (mg/l)" + fmtnum(1000.0 * Xs));
            report.printline("    inlet biomass (mg/L) " + fmtnum(Bin / Q));
            report.printline("    growth biomass (mg/L) " + fmtnum(Xg));
            report.printline("    exit biomass (mg/L) " + fmtnum(Xg + Bin / Q));
            report.printline("    exit biomass plus specified (mg/L) " + fmtnum(1000.0 * Xs + Bin / Q + Xg));
        }
    }
    if (growth) Xs = Xs + Xe / 1000.0;

    // Henry's law of the compound not held by solids, biomass and oil.
    if (general.modelOption() == 1) {
        const double Css = Xs + (Oil + Sol) / 1000.0 / Q; // kg/m3
        const double fs = r.fsolids + r.fsludge + r.foil;
        hl = hl * (1.0 - fs);
        if (details) {
            report.printline("____Sorption partitioning of component_____");
            // A share of the compound in the liquid the unit sends on (its
            // partition), not of what enters: the share of what enters that
            // leaves sorbed is smaller by what the unit emits and degrades.
            report.printline("    The fraction sorbed (of the compound in the liquid it sends on) is " + fmtnum(fs) + ".");
            if (fs > 0) {
                report.printline("   solids fraction sorbed   " + fmtnum(r.fsolids) + ".");
                report.printline("   biomass fraction sorbed  " + fmtnum(r.fsludge) + ".");
                report.printline("   oil fraction sorbed      " + fmtnum(r.foil) + ".");
            }
            report.printline("    The concentration of suspended solids and oils is " + fmtnum(Css) + " kg/M3.");
            report.printline("    The corrected Henry's law constant is " + fmtnum(hl) + " atm-m3/gm mol.");
        }
    }

    // Surface coefficient.
    double H = yxPerHl * hl;
    double K = 0, Asurface = A, naerators = p[7], aerated = 0;
    if (risingair) {
        const double At = p[6] * A;
        Asurface = (p[6] + p[7]) * A;
        K = risingairsurface(project, calc, report, 100.0 * L, Dcm, dv, dl, H, At, Asurface, naerators, aerated);
        r.kg = static_cast<float>(p[6]);
    } else {
        K = aeratorsurface(project, calc, report, 100.0 * L, Dcm, dv, dl, H, A);
        aerated = p[6];
        r.kg = static_cast<float>(p[7] * p[6] / A);
    }
    auto& rl = calc.resultlist;
    if (type != 38 && givencoefficient) {
        K = p[18];
        const double given[7] = {0, 0, K, 0, 0, K, K};
        std::copy(std::begin(given), std::end(given), rl.begin() + 172);
    }

    const double cair = airmolardensity(T);
    const double Vs = 1000.0 * Asurface * D; // L, the volume under the surface used
    const double tp = Qp > 0 ? Vs / Qp / 1000.0 / 60.0 : 0.0; // min
    // The whole basin holds the water, its biomass and its compound for the
    // residence time; a submerged-aeration basin strips only under its
    // turbulent surface (the share Vs / V of the basin), so its first-order
    // rates, worked out over that volume, count for the basin as that share.
    const double tau = tau0;
    const double share = Vs / V;

    // Surface rate (1/hr).
    double area = A, height = D / 2.0, ks = 0;
    if (!cover.covered) {
        calc.controleff = 0;
        ks = 360000.0 * K / Dcm;
    } else {
        area = 1;
        height = D;
        if (cover.sweep == 0) {
            K = 1e-20;
            std::fill(rl.begin() + 172, rl.begin() + 179, 1e-20);
            ks = 360000.0 * K / Dcm;
        } else {
            ks = 360000.0 * K / Dcm;
            const double kv = hl * cover.sweep * cair / Vs;
            if (kv < ks) ks = kv;
        }
    }
    // The coefficient the surface loss used, 0 where no surface transfer
    // acts (a cover without sweep air).
    r.kl = static_cast<float>(cover.covered && cover.sweep == 0 ? 0.0 : ks * Dcm / 360000.0);
    ks *= share;

    // Sorption rate: the compound held by solids, biomass and oil. A
    // plug-flow walk whose biomass holds the compound sorbs it itself: it
    // is not removed a second time as a rate.
    const bool walksorbs = mode != 0 && Kp * Xs > 0;
    const double fs = r.fsolids + r.fsludge + r.foil;
    double ksorb = 1.0 - fs < 0.001 ? 1000.0 : fs / ((1.0 - fs) * tau);
    if (walksorbs) ksorb = 0;

    const double kd = hl * Qa * cair / V; // diffused air through the basin, 1/hr
    double k = kd + ksorb + ks;
    double kh = 0;
    addhydrolysis(calc, k, kh);

    if (details) {
        report.printline("    The specified and growth biomass is " + fmtnum(Xs) + " g/L.");
        if (Qa > 0) diffusedairlines(report, Qa, hl, cair, V, kd);
    }

    // Fate, and the split of the first-order removal among its paths.
    double X = Xs, G = 0, fbio = 0, exitratio = 0, spare = 0, sorbed = 0;
    monodfractions(calc.curcompound, calc.inletconc, X, kmax, k, ks, 0, G, tau, calc.unitconc, fbio, calc.unitfe,
                   exitratio, mode, Kp, spare, source, &sorbed);
    double fd = 0, fsorb = 0, fh = 0, fsurf = 0;
    if (k > 0) {
        fd = calc.unitfe * kd / k;
        fsorb = calc.unitfe * ksorb / k;
        fh = calc.unitfe * kh / k;
        fsurf = calc.unitfe * ks / k;
    }
    if (walksorbs) fsorb = sorbed;
    rl[180] = fsurf;
    calc.unitfe = fd + fsurf;
    rl[181] = fd;

    if (kh > 0 && details) {
        report.printline("  Hydrolysis______________________________________");
        report.printline("The hydrolysis rate is " + fmtnum(kh) + "/hr.");
        report.printline("The fraction removed by hydrolysis is " + fmtnum(fh));
        report.printline("The hydrolysis rate is included with the biorate");
        report.printline("The fraction removed bio without hydrolysis is " + fmtnum(fbio));
        report.printline("The fraction removed bio plus hydrolysis is " + fmtnum(fh + fbio));
    }
    fbio = fbio + fh;
    rl[179] = kd + ks > 0 ? 60.0 / (kd + ks) : 0.0;

    // The explanation of the stripping against the aerators' mixing. The
    // fixed aerators of a submerged-aeration basin have no speed, impeller,
    // power, efficiency or correction of their own to show.
    AeratorInputs explain;
    explain.L = 100.0 * L;
    explain.h = Dcm;
    if (!risingair) {
        explain.rpm = p[10];
        explain.dimp = p[9];
        explain.P = p[8];
        explain.e = p[11];
        explain.alpha = p[12];
    }
    explain.a = aerated;
    explain.n = naerators;
    explain.A = Asurface;
    explain.T = T;
    explain.Q = Q;
    explain.fb = fbio;
    explain.C = calc.inletconc;
    explain.Cu = calc.unitconc;
    explain.Kmax = kmax;
    explain.t = tau0;
    explain.X = Xs;
    explain.Qp = Qp;
    explain.Qa = p[15];
    explain.unit = unit;
    aeratorreport(e, explain);

    listresultsconv(calc, {0, 0, 0, calc.unitfe, fbio, 0, fsorb});
    storeunitresults(project, calc, unit, calc.unitfe, fbio, fsorb, area, height, calc.controleff, 0);
    rl[182] = tp > 0 ? 0.693 * rl[179] / tp / 5.0 : 0.0;

    handonbasinair(e, unit, cover, p[15], T);
}

} // namespace tarven
