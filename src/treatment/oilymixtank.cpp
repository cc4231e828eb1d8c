/*
 * Estimates what a tank of oily liquid gives off of a compound, from its surface and with the air
 * blown through it. Oil partitioning first scales the Henry's law constant that the later rates
 * use. Cover, surface and air then yield two hourly rates, which are added for monodfractions and
 * used again to split the emitted fraction. Inputs in calc are partly overwritten on the way, so
 * the steps depend on their order.
 */
#include "treatment/oilymixtank.h"

#include "collection/linkgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/loads.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "treatment/mixedbasin.h"
#include "treatment/frame.h"
#include "treatment/mixedfate.h"

#include <cmath>

namespace tarven {

void oilymixtankmodel(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    auto& p = calc.parmlist;
    const bool details = report.printdetails == 1;

    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double Q = in.flow, T = in.temp;
    const double count = in.count;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);

    const double L = p[3], W = p[4], D = p[5];
    const double A = L * W;
    const double Dcm = 100.0 * D;
    const int mode = storedcode(p[13]);
    // Worked out before basincover, which replaces it when the cover code is negative; an open
    // tank sets it back to 0 further down.
    calc.controleff = controlefficiency(e, unit, p[16], 16);

    if (unit < 1 || unit > maxUnits || project.units[static_cast<std::size_t>(unit)].wflow == 0) {
        listresultsconv(calc, {0, 0, 0, 0, 0, 0, 0});
        double none = 0;
        storeunitresults(project, calc, unit, none, 0, 0, 0, 0, 0, 0);
        return;
    }

    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double fo = 0, Koil = 0, ratio = 0, phi = 0, a = 0;
    oilpartition(ctx, project, fo, Koil, ratio, phi, unit, a, T);
    if (details) {
        report.printline("The Henry's law constant is corrected for partitioning into oil. ");
        report.printline("The fraction of the content as oil " + maskfigure(fo, "#.####"));
        report.printline("The fraction in the oil phase is   " + maskfigure(phi, "#.####"));
        report.printline("Uncorrected temperature adjusted Hl estimate " + maskfigure(yxPerHl * hl, "#.###e+00") +
                         " (y/x)");
        // Near pure oil, 1 - fo approaches 0 as a divisor, so the report uses a fixed 5% of water.
        // This affects the printed estimate only, not hl.
        if (fo > 0.95) {
            double fo95 = 0.95, K95 = 0, R95 = 0, phi95 = 0, a95 = 0;
            oilpartition(ctx, project, fo95, K95, R95, phi95, 0, a95, T);
            report.printline("Oily material, assume 5% aqueous phase for partitioning.");
            report.printline("Hl estimate " + maskfigure(yxPerHl * (1 - phi95) * hl / 0.05, "#.###e+00") + " (y/x)");
        } else {
            report.printline("Significant aqueous phase, use partitioning correction for Hl.");
            report.printline("Aqueous partitioning Hl estimate " +
                             maskfigure(yxPerHl * (1 - phi) * hl / (1 - fo), "#.###e+00") + " (y/x)");
        }
        report.printline("Oil corrected Henry's law constant = " + maskfigure(yxPerHl * a * hl, "#.####e+00") +
                         " (y/x)");
    }
    // Corrected only now because the lines above print estimates from the uncorrected constant,
    // while the rates below need the corrected one.
    hl = a * hl;

    double source = 0;
    double C = calc.inletconc;
    // C goes back to calc.inletconc because the fate calculation starts from that value; source
    // carries what is added along the residence time.
    ventaddition(e, unit, basinventmode(p[13], count * D * A), C, Q, count * D * A, p[15], source);
    calc.inletconc = C;
    const double Qa = litresPerHourPerM3s * p[15];
    const double covercode = p[17];
    const BasinCover cover = basincover(covercode, A, calc.controleff);

    if (count == 0 || Q == 0) return;
    // A tank without volume has no residence time and no rates.
    if (!(A * D > 0)) {
        unitwithoutsize(e, unit, "mix tank", "no volume", {3, 4, 5}, "oily mix tank volume",
                        "Oily mix tank", A);
        return;
    }
    // The flow through one tank: 0.001 m3/s over 2 tanks is 1800 L/hr, which gives a tank of 40 m3
    // a residence time of about 22.2 hr.
    const double QL = litresPerHourPerM3s * Q / count;
    if (details) {
        report.printline("The residence time in the unit is " + fmtnum(1000.0 * W * L * D / QL) + " hr.");
        if (cover.covered) {
            report.printline("The mix tank has a cover.");
            if (calc.controleff > 0)
                report.printline("The control efficiency of the vent is " + fmtnum(calc.controleff) + ".");
            report.printline("The vent flow rate is " + fmtnum(p[15]) + " m3/s.");
            printcompoundprops(calc.curcompound, report, k1, kmax, dl, dv, vp, hl);
        }
    }

    // agitatedsurface turns an efficiency below 0.01 into 0.83, so this floor keeps an entry of 0
    // at 0.01 instead.
    if (p[11] < 0.01) p[11] = 0.01;
    double H = yxPerHl * hl;
    double K = agitatedsurface(project, calc, report, 100.0 * L, Dcm, p[10], p[9], dv, p[8], p[11], p[12], p[6], p[7],
                               dl, H, A, 0);

    const double cair = airmolardensity(T);
    const double V = 10.0 * A * Dcm; // L
    const double tau = V / QL;       // hr
    // Rates per hour; a tank without depth or volume has none.
    const auto surfacerate = [Dcm](double coefficient) { return Dcm != 0 ? 360000.0 * coefficient / Dcm : 0.0; };
    const auto airrate = [&](double litresperhour) { return V != 0 ? hl * litresperhour * cair / V : 0.0; };
    double ks = 0;
    if (!cover.covered) {
        calc.controleff = 0;
        ks = surfacerate(K);
    } else if (cover.sweep > 0) {
        ks = surfacerate(K);
        const double kv = airrate(cover.sweep);
        // Sweep air can carry off no more than it holds at equilibrium, so the smaller rate
        // counts.
        if (kv < ks) ks = kv;
    } else {
        // Without sweep air the surface is all but shut off, and the compound leaves with the
        // bubbled air.
        K = 1e-20;
        for (int s = 172; s <= 177; ++s) calc.resultlist[static_cast<std::size_t>(s)] = 1e-20;
        ks = surfacerate(K);
    }

    double solids = 0, biomass = 0, oil = 0, dissolved = 0;
    sumupstream(project, &calc, unit, solids, biomass, oil, dissolved);
    calc.inletsolids = litresPerHourPerM3s * (solids + biomass + oil);
    const double Kp = std::pow(10.0, 0.67 * calc.curcompound.logkow - 2.61);
    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    r.bios = 0;

    const double kd = airrate(Qa);
    const double k = kd + ks;
    if (details && cover.covered) diffusedairlines(report, Qa, hl, cair, V, kd);

    double X = 0, G = 0, fbio = 0, exitratio = 0, spare = 0;
    // Biomass, substrate and solids are passed as 0, so only the rate k removes compound: a
    // completely mixed tank has fe = k tau / (1 + k tau), which is 0.5 when k tau is 1.
    monodfractions(calc.curcompound, calc.inletconc, X, kmax, k, ks, 0, G, tau, calc.unitconc, fbio, calc.unitfe,
                   exitratio, mode, Kp, spare, source);
    double fd = 0;
    if (k > 0) {
        // The emitted fraction is shared out by rate: kd 0.03, ks 0.01 and 0.4 emitted give 0.3
        // with the bubbles and 0.1 from the surface. unitfe holds the surface part just until
        // entry 180 is written, then the sum again.
        fd = calc.unitfe * kd / k;
        calc.unitfe = calc.unitfe * ks / k;
    }
    calc.resultlist[180] = calc.unitfe;
    calc.unitfe = fd + calc.unitfe;
    calc.resultlist[181] = fd;
    calc.resultlist[179] = kd + ks > 0 ? 60.0 / (kd + ks) : 0.0;

    listresultsconv(calc, {0, 0, 0, calc.unitfe, fbio, 0, 0});
    storeunitresults(project, calc, unit, calc.unitfe, fbio, 0, A, D, calc.controleff, 0);

    handonbasinair(e, unit, cover, p[15], T);
}

} // namespace tarven
