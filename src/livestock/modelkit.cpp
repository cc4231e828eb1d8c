/*
 * Wraps the engine's property, inlet and result store calls for the livestock models, and guards
 * their divisions so that a zero flow or a closed film gives a chosen value instead of an
 * infinity.
 */
#include "livestock/modelkit.h"

#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "properties/compounddb.h"

#include <cmath>

namespace tarven {

void stepline(Engine& e, std::string_view text) {
    if (details(e)) e.report.printline(text);
}

UnitProps unitprops(Engine& e, double T, double phSelector) {
    UnitProps p;
    compoundprops(e.calc.curcompound, e.project, e.report, p.k1, p.kmax, p.dl, p.dv, p.vp, p.hl, T, phSelector);
    return p;
}

LivestockInlet livestockinlet(Engine& e, int unit) {
    LivestockInlet in;
    unitinlet(e.project, e.calc, unit, in.count, in.conc, in.wind, in.flow, in.temp);
    e.calc.inletconc = in.conc;
    return in;
}

LivestockRun::LivestockRun(Engine& e, int unit)
    : c(e.calc), s(e.calc.nitrogenstate), w(nitrogenwork(e)), r(resultsof(e, unit)), in(livestockinlet(e, unit)) {}

double unitwater(double flow, int n, double floor, std::string& heading) {
    const double q = flow / n;
    // The floor stands for one barn's water as it is and is not divided by n; n itself must not be
    // 0.
    if (q != 0) return q;
    heading = "water rate is zero.";
    return floor;
}

void storeresults(Engine& e, int unit, double& fe, double fb, double spare, double area, double height,
                  double control, double other) {
    storeunitresults(e.project, e.calc, unit, fe, fb, spare, area, height, control, other);
}

void listconv(Engine& e, double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
    listresultsconv(e.calc, {a1, a2, a3, a4, a5, a6, a7});
}

bool isammonia(const Engine& e) { return e.calc.curcompound.number == masterrecord::ammonia; }

double twofilmcoefficient(double kl, double kg, double H) {
    const double gas = yxPerAtm * H * kg;
    // The negated tests also catch a NaN. Two equal films of 2e-6 give 1 / (5e5 + 5e5) = 1e-6,
    // half of either.
    if (!(kl > 0) || !(gas > 0)) return 0;
    return 1 / (1 / kl + 1 / gas);
}

double quotient(double a, double b) {
    if (b == 0) return 0;
    // A tiny b can still overflow the quotient, and a NaN passes the test above; both end as 0.
    const double q = a / b;
    return std::isfinite(q) ? q : 0.0;
}

} // namespace tarven
