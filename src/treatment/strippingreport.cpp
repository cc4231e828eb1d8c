/*
 * Works out, for one aerated basin, how fast a compound leaves the water through the surface and
 * through the blown air, and prints each step. Inlet data and compound properties come first; vent
 * gas is then added, changing the air flow and inlet concentration that later steps use. A surface
 * coefficient, chosen by unit type and limited by any cover, and the air flow both become
 * first-order rates per hour, so they can be summed into a time constant and half-life. Results
 * also stay in the shared calculation state, so the order of steps matters.
 */
#include "treatment/strippingreport.h"

#include "collection/linkgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/resultstore.h"
#include "engine/unitparms.h"
#include "estimation/unitprops.h"
#include "treatment/aeratedbasin.h"
#include "treatment/mixedbasin.h"
#include "treatment/frame.h"

#include <algorithm>

namespace tarven {

void strippingreport(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    calc.currentunit = unit;
    loadunitparms(project, calc, calc.currentunit);
    // The bounds check guards the index into project.units below; the unit's parameters are
    // already loaded by then, whatever its number or type.
    if (unit < 1 || unit > maxUnits) return;
    const int type = project.units[static_cast<std::size_t>(unit)].type;
    if (type != 28 && type != 29 && type != 30) return;

    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double n = in.count, Q = in.flow, T = in.temp;
    const double C = in.conc;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);

    auto& p = calc.parmlist;
    const double Lcm = 100.0 * p[3];
    const double A0 = p[3] * p[4];
    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    r.area = static_cast<float>(A0);
    const double h = 100.0 * p[5];

    double Qa = p[15];
    report.printline("The submerged air specified by inputs is " + fmtnum(Qa) + " m3/s.");
    report.printline("The inlet concentration before vent addition is " + fmtnum(C) + " ppmv.");
    double spare = 0;
    double conc = calc.inletconc;
    ventaddition(e, unit, basinventmode(p[13], n * p[5] * A0), conc, Q, n * p[5] * A0, Qa, spare);
    calc.inletconc = conc;
    // Taken after ventaddition, so the blown air includes what the vent links changed in Qa.
    const double G = 1000.0 * 3600.0 * Qa; // L/h
    report.printline("The submerged air after vent addition is " + fmtnum(Qa) + " m3/s.");
    report.printline("The inlet concentration after vent addition is " + fmtnum(calc.inletconc) + " ppmv.");
    const BasinCover cover = basincover(p[17], A0, calc.controleff);
    // Leaves before the divisions by n and by Qh; the inlet concentration and cover efficiency set
    // above remain in calc.
    if (Q == 0 || n == 0) return;

    const double Qh = Q * 1000.0 * 3600.0 / n; // L/h
    double H = yxPerHl * hl;
    double A = A0, K = 0;
    if (type == 30) {
        double na = 0, aa = 0;
        // The surface is the sum of two shares of the plan area: 0.3 and 0.6 of 100 m2 give 90 m2,
        // while the stored unit area stays 100.
        A = (p[6] + p[7]) * A0;
        K = risingairsurface(project, calc, report, Lcm, h, dv, dl, H, p[6] * A0, A, na, aa);
    } else {
        K = aeratorsurface(project, calc, report, Lcm, h, dv, dl, H, A);
    }
    const double ca = airmolardensity(T);
    // Square metres times centimetres times 10 gives litres: 100 m2 at 200 cm is 200,000 L.
    const double V = 10.0 * A * h; // L
    const double tau = V / Qh;     // h

    // Rate constants per hour; without depth or volume there are none.
    const auto surfacerate = [h](double coefficient) { return h > 0 ? 3600.0 * 100.0 * coefficient / h : 0.0; };
    // hl * ca is the dimensionless gas to water ratio at equilibrium: 100,000 L/h at a ratio of
    // 0.2 over 200,000 L gives 0.1 per hour.
    const auto airrate = [&](double litresperhour) { return V > 0 ? litresperhour * hl * ca / V : 0.0; };
    double ks = 0;
    if (!cover.covered) {
        calc.controleff = 0;
        ks = surfacerate(K);
    } else if (cover.sweep > 0) {
        // Under a swept cover the surface cannot lose more than the sweep air carries off at
        // equilibrium, so the smaller rate governs.
        ks = std::min(surfacerate(K), airrate(cover.sweep));
    } else {
        K = 1e-20;
        // Must follow the surface calculation, whose coefficients it replaces; the end is
        // exclusive, so elements 172 to 177 are set.
        std::fill(calc.resultlist.begin() + 172, calc.resultlist.begin() + 178, 1e-20);
        ks = surfacerate(K);
    }
    const double kb = airrate(G);

    report.printline("The overall mass transfer coefficient is " + maskfigure(K, "#.###e+00 m/s."));
    report.printline("The depth of the system is " + maskfigure(h / 100.0, "##.### m."));
    report.printline("The ratio of the mass transfer coef. to the ");
    report.printline(" depth is the surface rate constant.");
    report.printline("The rate constant from surface stripping is " + maskfigure(ks, "##.######") + " per hr.");
    report.printline("The air rate is " + maskfigure(G, "#.###e+00 l/hr."));
    report.printline("The Henry's law constant is " + maskfigure(hl, "#.###e+00 atm/(g-m/m3)."));
    report.printline("The air density at the surface is " + maskfigure(ca, "#.###e+00 g-m/m3."));
    report.printline("The volume of the system is " + maskfigure(V, "####### l."));
    report.printline("The concentration into the unit with recycle is " + fmtnum(calc.inletconc) + " ppmw.");
    report.printline("The flow rate into the unit with recycle is " + fmtnum(Qh / 3600.0) + " L/s.");
    report.printline("The hydraulic residence time is " + maskfigure(tau / 24.0, "###.### day.") + ";  " +
                     maskfigure(tau, "####.### hr.") + ";  " + maskfigure(60.0 * tau, "#####.## min."));
    report.printline("The rate constant from air stripping is air * hl * airdens / vol  (hr-1)");
    report.printline("The rate constant from submerged air stripping is " + maskfigure(kb, "##.######") + " per hr.");
    const double total = ks + kb;
    report.printline("The total rate constant from surface and submerged air is " + maskfigure(total, "##.######") +
                     " per hr.");
    if (total > 0) {
        report.printline("The stripping time constant is " + maskfigure(60.0 / total, "###### min."));
        // 0.693 is ln 2: a total of 0.5 per hour gives a time constant of 120 minutes and a
        // half-life of about 83.
        report.printline("The stripping half-life is " + maskfigure(0.693 * 60.0 / total, "###### min."));
    }
}

} // namespace tarven
