#include "treatment/exposedwaste.h"

#include "core/numtext.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"

#include <cmath>

namespace tarven {

namespace {

constexpr double kSecondsPerMonth = 365.25 / 12.0 * 24.0 * 3600.0;
constexpr double kDefaultDensity = 0.7;  // g/cm3, for a density of 0
constexpr int kMackayMatsugu = 2;        // gas-side model of kgsurface

} // namespace

void exposedwastemodel(Engine& e, std::int16_t& unit) {
    if (unit < 0 || unit > lastResultUnit) return;
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    const bool details = report.printdetails == 1;

    // A unit without flow is not ended here: its waste may lie exposed.
    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double n = in.count;
    const double C = in.conc;
    const double Q = in.flow;
    const double T = in.temp;
    const auto& p = calc.parmlist;
    const double P = p[3];
    const double length = p[4], width = p[5], depth = p[6];
    const double density = p[8] == 0 ? kDefaultDensity : p[8];
    const double months = p[9];
    const double wastemw = p[10];

    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    // The waste lying exposed is this call's to book: none unless the unit
    // is worked out without flow below.
    r.cexposed = 0;
    if (P == 0 || n == 0) return;
    if (P < 0 || length <= 0 || width <= 0 || depth <= 0 || months < 0) {
        // Nothing can be worked out: nothing is emitted and the load passes on.
        roadmessageonce(e, "exposed waste inputs" + numtext(unit),
                        "The exposed waste of unit" + numtext(unit) +
                            " needs a percentage, length, width and depth above 0 and an exposure time of 0 or "
                            "more; it emits nothing.",
                        "Exposed waste");
        calc.unitfe = 0;
        listresultsconv(calc, {0, 0, 0, 0, 0, 0, 0});
        listresults10(calc, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        storeunitresults(project, calc, unit, calc.unitfe, 0, 0, 0, 0, 0, 0);
        calc.resultlist[192] = C;
        return;
    }

    const double A = length * width;
    const double Deq = std::sqrt(4.0 * A / 3.14);
    calc.resultlist[107] = Deq;

    double t = 0;
    if (months == 0 && Q > 0) {
        t = n * depth * A / Q;
        if (details) report.printline("Flow through is assumed for the calculations. ");
    } else {
        t = months * kSecondsPerMonth;
        // Equivalent flow of waste, tonnes per second (g/cm3 is tonnes per m3).
        const double M = t > 0 ? n * density * depth * A / t : Q;
        if (details) {
            report.printline("Exposed waste for specified time is assumed for the calculations. ");
            report.printline("Continuous flow material balance not applicable.");
            report.printline("The equivalent flow rate is " + fmtnum(1000000.0 * M) + " g/s, " +
                             fmtnum(M / 0.0004536 * 3600.0 * 24.0) + " lb/day");
        }
    }

    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
    const double kg = kgsurface(report, in.wind, 100.0 * Deq, dv, kMackayMatsugu);

    // Raoult's law over the waste as an organic liquid: gas over liquid
    // concentration.
    const double K = oiltogas(vp, wastemw, density);
    const double v = kgToMs * kg * K; // m/s
    const double E = 100.0 * (v / depth) * t / P;
    calc.unitfe = 1.0 - std::exp(-E);
    const double m0 = C * depth * A; // g

    listresultsconv(calc, {kg, 0, 0, calc.unitfe, 0, 0, 0});
    listresults10(calc, {P * depth, t / 3600.0 / 24.0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Without flow the waste lying exposed over the exposure time is the
    // unit's own load (cexposed, which the stream balance takes up as a load
    // of its waste), beside what reaches it from upstream units (cup, as the
    // balance left it: only another unit without flow sends any). The unit
    // emits its share fe of that load and passes the rest on down its line,
    // as a flow passing through does; a flow keeps the load that reaches the
    // unit.
    const bool inventory = Q == 0 && t > 0;
    if (inventory) {
        r.cexposed = m0 / t;
        r.cin = r.cexposed + std::max(0.0, r.cup);
    }
    storeunitresults(project, calc, unit, calc.unitfe, 0, 0, A, 0, 0, 0);
    calc.resultlist[192] = C * (1.0 - calc.unitfe);

    if (!details) return;
    report.printline("The model assumes gas phase resistance only. " + fmtnum(kg) + "gm/c2-s");
    report.printline("The initial loss is " + fmtnum(m0 * 100.0 * v / depth / P) + " g/s");
    report.printline("The model assumes first order decay during residence for emission loss.");
}

} // namespace tarven
