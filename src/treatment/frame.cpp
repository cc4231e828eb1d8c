/*
 * Gives the unit models their common steps: taking in the inlet, closing a unit that cannot be
 * worked out, passing gas through unchanged, and converting between phases. A model starts with
 * modelinlet, whose answer tells it whether there is a flow to work on. A unit lacking a size ends
 * through unitwithoutsize, which reports and then stores a zero emission. Gas from upstream runs
 * from arrivinggaspasses through gaspasses to the vent link. Calc is the shared state, and several
 * helpers change it besides returning a value.
 */
#include "treatment/frame.h"

#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven {

// The inlet and calc.inletconc are filled even when the answer is false, so a caller may carry on
// without flow. With clearfe false the fraction from before stays in place.
bool modelinlet(const Project& project, Calc& calc, int unit, ModelInlet& in, bool clearfe) {
    unitinlet(project, calc, unit, in.count, in.conc, in.wind, in.flow, in.temp);
    calc.inletconc = in.conc;
    if (in.flow != 0 && in.count != 0) return true;
    if (clearfe) calc.unitfe = 0;
    return false;
}

void unworkedunit(Calc& calc) {
    calc.unitfe = 0;
    calc.fractionemitted = 1;
}

// Reports without touching the results. Each row is an element of parmlist, and one outside the
// list throws through at(). A row without a caption is named by its number, such as "row 4".
void saywithoutsize(Engine& e, int unit, const std::string& name, const std::string& what,
                    std::initializer_list<int> rows, const std::string& key, const std::string& title) {
    const int type = unit >= 1 && unit <= maxUnits ? e.project.units[static_cast<std::size_t>(unit)].type : 0;
    std::vector<SizeField> fields;
    for (int row : rows) {
        const std::string caption = unitrowcaption(e.databases.params, type, row);
        fields.push_back({caption.empty() ? "row " + std::to_string(row) : caption,
                          e.calc.parmlist.at(static_cast<std::size_t>(row))});
    }
    detailline(e.report, "The " + name + " has " + what + sizelessfields(fields) + ": no emission is computed.");
    roadsizeless(e, unit, what, fields, key, title);
}

void unitwithoutsize(Engine& e, int unit, const std::string& name, const std::string& what,
                     std::initializer_list<int> rows, const std::string& key, const std::string& title, double area) {
    saywithoutsize(e, unit, name, what, rows, key, title);
    e.calc.unitfe = 0;
    storeunitresults(e.project, e.calc, unit, e.calc.unitfe, 0, 0, area, 0, 0, 0);
}

double standinmw(Calc& calc) {
    if (calc.curcompound.mw == 0) calc.curcompound.mw = 100;
    return calc.curcompound.mw;
}

// The addition is stored before the load is summed, because the load includes it. With cin = 2,
// brought = 3 and leaving = 1.5 the share is 1.5 / 5 = 0.3.
double gasborneshare(resultrec& r, double brought, double leaving) {
    r.unittrans = brought;
    const double load = static_cast<double>(r.cin) + r.unittrans;
    // Of the addition as it is kept (a float), so that all of it leaving is
    // all of it.
    const double left = brought > 0 ? leaving / brought * r.unittrans : 0.0;
    return load > 0 ? std::clamp(left / load, 0.0, 1.0) : 0.0;
}

void gaspasses(Engine& e, int unit, double Qg, double y, double T) {
    if (unit < 1 || unit > lastResultUnit) return;
    Calc& calc = e.calc;
    resultrec& res = calc.unitresults[static_cast<std::size_t>(unit)];
    const double G = airmolardensity(T) * Qg;
    const double brought = standinmw(calc) * G * y;
    // Passing brought twice means that all the gas-borne compound leaves. With cin = 2 and 3 g/s
    // brought, fe is 0.6 and e is 3: the load in cin is not emitted.
    const double fe = gasborneshare(res, brought, brought);
    res.feunit = fe;
    res.fbio = 0;
    res.crem = 0;
    res.eunit = 0;
    res.e = fe * (static_cast<double>(res.cin) + res.unittrans);
    res.vout = res.e;
    res.yout = y;
    res.gmout = static_cast<float>(G);
    res.gastemp = static_cast<float>(T);
    linkventflow(e, unit, Qg, T);
}

void arrivinggaspasses(Engine& e, int unit, double T) {
    if (unit < 1 || unit > lastResultUnit) return;
    const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
    // The molar flow is turned into a volume at T, which gaspasses turns back, so the moles are
    // kept whatever T is.
    if (r.gmup > 0) gaspasses(e, unit, r.gmup / airmolardensity(T), r.yup, T);
}

double controlefficiency(Engine& e, int unit, double value, int element) {
    // An entry of 95 is taken as 1, not as 0.95; one that is not a number fails both tests and
    // becomes 0.
    if (value >= 0 && value <= 1) return value;
    const double held = value > 1 ? 1.0 : 0.0;
    roadmessageonce(e, "control efficiency" + numtext(unit),
                    "Unit" + numtext(unit) + ": the control efficiency (parameter" + numtext(element) + ") of" +
                        numtext(value) + " lies outside 0 to 1; it is taken as" + numtext(held) + ".",
                    "Control device");
    return held;
}

// A product of 0 becomes 1e-14, which keeps the division in overallcoefficient finite.
double oilcorrectedhl(double a, double hl) {
    const double H = a * hl;
    return H < 1e-15 ? 1e-14 : H;
}

// Two film resistances in series, so the slower film governs: 0.002 on both sides gives 0.001.
double overallcoefficient(double kl, double kg, double H) { return 1.0 / (1.0 / kl + 1.0 / (yxPerHl * H * kg)); }

// The pressure is in mmHg. For vp = 76, oilmw = 200 and oildensity = 0.8 the ratio is about
// 0.00104.
double oiltogas(double vp, double oilmw, double oildensity) {
    if (oildensity == 0) return 0;
    return (vp / 760.0) * (0.0012 / 28.8) * oilmw / oildensity;
}

// Moles per m3 at 1 atm, T in deg.C: about 40.9 at 25.
double airmolardensity(double T) { return (1.0 / 0.0224) * 273.0 / (T + 273.0); }

// Splits the joint loss of parallel first-order paths in proportion to their exponents. Exponents
// 1 and 3 give a total of 0.982, shared as 0.245 and 0.736. A sum of 0 gives zeros and avoids
// dividing by it.
double exponentshares(std::span<const double> exponents, std::span<double> shares) {
    double sum = 0;
    for (double x : exponents) sum += x;
    const double total = sum != 0 ? 1.0 - std::exp(-sum) : 0.0;
    for (std::size_t i = 0; i < exponents.size() && i < shares.size(); ++i)
        shares[i] = sum != 0 ? exponents[i] * total / sum : 0.0;
    return total;
}

EstimationContext modelestimation(Calc& calc, const Databases& databases, Report& report,
                                  platform::MessageBoxes& messages) {
    return EstimationContext{calc.curcompound, calc.mixture, databases, calc.propworklist, report, messages};
}

void detailline(Report& report, const std::string& text) {
    if (report.printdetails == 1) report.printline(text);
}

} // namespace tarven
