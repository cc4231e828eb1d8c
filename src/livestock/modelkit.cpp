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

void storeresults(Engine& e, int unit, double& fe, double fb, double spare, double area, double height,
                  double control, double other) {
    storeunitresults(e.project, e.calc, unit, fe, fb, spare, area, height, control, other);
}

void listconv(Engine& e, double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
    listresultsconv(e.calc, {a1, a2, a3, a4, a5, a6, a7});
}

bool isammonia(const Engine& e) { return e.calc.curcompound.number == masterrecord::ammonia; }

double quotient(double a, double b) {
    if (b == 0) return 0;
    const double q = a / b;
    return std::isfinite(q) ? q : 0.0;
}

} // namespace tarven
