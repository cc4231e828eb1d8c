/*
 * Works out how a compound spread with waste over soil is divided, after a given time, between the
 * air, biodegradation and the soil. The load reaching the unit is first rescaled to what the soil
 * holds and partitioned; then an effective diffusivity, a biodegradation time and a gas/liquid
 * factor give the flux and the fractions. The partition step has to precede the choice between
 * oily and aqueous waste, which rests on the shares it leaves in the unit's results. The
 * diffusivity helper stands alone and may change the porosities passed to it.
 */
#include "treatment/landtreatment.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/partition.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

constexpr double kPi = 3.141592;
// A waste of this sorbed share or more is taken as oily (Raoult's law).
constexpr double kOilyShare = 0.2;
// The floor of the soil's gas/liquid equilibrium factor.
constexpr double kLeastEquilibrium = 0.0002106;
// Below this dimensionless time the short-time flux applies.
constexpr double kShortTime = 0.213;
constexpr double kDefaultLoading = 0.01; // g/cm3 of soil
constexpr double kDefaultOilMw = 180;    // g/mol

// The lines that explain what the results rest on.
void basislines(Report& report) {
    for (const char* line :
         {"_____________________________ ", "Basis of calculations:",
          "  The loading and area values are used, together with the waste and time values,",
          "to estimate emissions based upon the waste concentrations applied to those",
          "values.  The time of the evaluation should be set to the time between",
          "applications to estimate the long term emissions.  These results in this report",
          "are based upon the assumption that the waste is collected in a closed tank and",
          "then applied to the entire area at once with the specified loading conditions.", "  "})
        report.printline(line);
}

} // namespace

double porousdiffusivity(double D, double& totalporosity, double& airporosity, int& model) {
    // The order matters: the total is raised before an empty air porosity is filled from it, so
    // 0.3 total with 0.5 air gives 0.5 for both, and 0.4 with 0 gives 0.4 for both.
    if (totalporosity < airporosity) totalporosity = airporosity;
    if (airporosity == 0) airporosity = totalporosity;
    if (model == 0) model = 1;
    if (model == 1)
        return totalporosity > 0 ? D * std::pow(airporosity, 3.33) / (totalporosity * totalporosity) : 0.0;
    if (model == 2) return D * std::pow(airporosity, 1.333);
    return 0;
}

void landtreatmentmodel(Engine& e, std::int16_t& unit) {
    if (unit < 1 || unit > maxUnits) return;
    Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    const auto& p = calc.parmlist;
    const auto n = static_cast<std::size_t>(unit);
    resultrec& res = calc.unitresults[n];

    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double T = in.temp;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
    const double Hyx = yxPerHl * hl;

    // The soil takes all that reaches the unit: its diversions take their
    // shares of what leaves it.
    const ThroughLoads waste = throughloads(project, calc, unit);
    const double Qc = 1000.0 * waste.water; // cm3/s
    const double cin = res.cin;
    // Qc divides the oil, solids and compound loads below, so a unit without water has to leave
    // here.
    if (Qc == 0) {
        listresultsconv(calc, {0, 0, 0, 0, 0, 0, 0});
        double none = 0;
        storeunitresults(project, calc, unit, none, 0, 0, 0, 0, 0, 0);
        return;
    }

    // The waste as applied: a fifth of the solids counts with the oil.
    const double O = waste.oil;
    const double S = waste.sludge + waste.solids;
    double lo = O / Qc, ls = S / Qc; // g/cm3
    lo += 0.2 * ls;
    ls *= 0.8;
    const double fw = (Qc - S - O) / Qc; // water share of the waste
    const double Cw = 1000000 * cin / Qc;
    const double Cw2 = ls < 1 ? 1000000 * (cin / Qc) / (1 - ls) : 0.0;

    // The soil's phases: the oil takes at most the liquid-filled pores.
    double et = p[4], ea = p[5];
    double el = et - ea;
    // When the air takes up the whole pore space, 0.1 is used so that oil and water still have
    // room.
    if (el <= 0) el = 0.1;
    const bool loadinggiven = p[9] != 0;
    const double L = loadinggiven ? p[9] : kDefaultLoading;
    const double eo = std::min(lo * L, el);
    const double ew = el - eo;
    // Since fw is (Qc - O - S) / Qc, this comes to Qc * ew / L: each second's waste spreads
    // through Qc / L cm3 of soil, which holds ew of water per cm3. Qc 100, L 0.01 and ew 0.2 give
    // 2000 cm3/s.
    const double Xw = L * fw > 0 ? (Qc - O - S) * ew / (L * fw) : 0.0;
    const double applied = S + O + Xw;
    ThroughLoads soil = waste;
    soil.water = applied / 1000;
    layerpartition(e, T, unit, soil);
    const double fs = res.foil + res.fsludge + res.fsolids;

    int model = 1;
    const double De = porousdiffusivity(dv, et, ea, model);
    const double TK = T + 273.16;

    const double l = p[3];
    if (l == 0) return;

    const double Ma = Cw * l * L / 1000000; // g/cm2
    const double c0 = Ma / l;               // g/cm3 of soil
    calc.unitconc = c0;
    const double A = p[11];
    const double Ac = 10000 * A;
    const double s = Ac == 0 ? 100.0 : std::sqrt(Ac);
    const double kg = kgsurface(report, in.wind, s, dv, 2);
    const double kgc = 100 * kgToMs * kg; // cm/s
    const double B = p[8];
    // The biodegradation time constant in seconds. When B or Kmax is practically 0, 1e10 avoids
    // the division and keeps exp(-t / taub) near 1: 30 days give an R of about 0.00026.
    const double taub = B < 1e-30 || kmax < 1e-30 ? 1e10 : 482690.88 / (B * kmax);

    if (report.printdetails == 1) {
        report.printline("fraction compound in water in combined soil " + fmtnum(1 - fs));
        report.printline("compound in water in combined soil " + fmtnum(calc.partitionconc[4]) + " ppmw");
        report.printline("Fraction in oil in soil " + fmtnum(fs));
        report.printline("Total loading of compound (mg/L)in soil " + fmtnum(1000000 * c0));
        report.printline("Air fraction in soil    " + fmtnum(ea));
        report.printline("Liquid fraction in soil " + fmtnum(el));
        report.printline("Oil fraction in soil    " + fmtnum(eo));
        report.printline("Water fraction from waste in soil " + fmtnum(L * fw));
        report.printline("Water fraction total in soil      " + fmtnum(ew));
        report.printline("Concentration of compound in water phase (mg/L) " +
                         fmtnum(ew > 0 ? (1 - fs) * 1000000 * c0 / ew : 0.0));
    }

    const double M = L * l * Ac; // g applied
    // The time the waste flow needs to supply one full application, taking 1 g per cm3 of waste:
    // 5000000 g at 100 cm3/s takes 50000 s, or about 0.58 days.
    const double tapp = M / Qc / 3600 / 24;

    // How the compound in the soil divides between its gas and its liquid.
    const bool oily = fs >= kOilyShare;
    const double oilmw = p[6] == 0 ? kDefaultOilMw : p[6];
    const double G = oily ? vp / 760 : Hyx;
    const double nl = oily ? eo / oilmw : L / 18;
    const double ng = ea / (82.05 * TK);
    double Keq = ng * G / (nl + ng * G);
    // The negated test also catches the not-a-number that 0 / 0 gives when both the gas and the
    // liquid term are 0; Keq <= 0 would let it through.
    if (!(Keq > 0)) Keq = kLeastEquilibrium;

    const double t = 24 * 3600 * std::max(p[7], 0.0);
    const double kd = De * Keq / (l * l);
    const double R = t / taub;
    const double tau = t * kd;
    const double P = taub * kd;
    const double W = 2.4674 * kd * taub;
    const double V = 2.4674 * kd * t;

    double flux = 0;
    // Late on the flux decays exponentially; before that the soil and the air film resist in
    // series, and at t = 0 only the film term is left. With kd 1e-7 per s, 30 days give tau 0.26
    // and the first form, 20 days 0.17 and the second.
    if (tau >= kShortTime) flux = 2 * kd * Ma * std::exp(-V - R);
    else if (De * Keq > 0) flux = std::exp(-R) * c0 / (std::sqrt(kPi * t / (De * Keq)) + ea / (Keq * kgc));
    const double Einst = Ac * flux;

    // The fraction emitted in the long run: W of 1 gives 0.1878 + 0.811 / 2, about 0.593. Its
    // complement is the most that may count as biodegraded, which limits fb below.
    const double Flt = W > 0.62 ? 0.1878 + 0.811 * W / (1 + W) : std::sqrt(P);
    const double k8 = 8 / kPi / kPi;
    double g = 0, fe = 0;
    if (Flt < 0.33) {
        g = 2 * std::sqrt(tau / kPi);
        fe = (1 - std::exp(-V - R)) * Flt;
    } else if (tau > 0.22) {
        g = k8 * (1 - std::exp(-V)) + 0.1878;
        fe = 0.1878 + (1 - std::exp(-V - R)) * k8 / (1 + 1 / W);
    } else {
        g = 2 * std::sqrt(tau / kPi);
        // Early emission grows with the square root of time, and biodegradation trims it: tau 0.1
        // gives g 0.357, and R 0.3 lowers fe to 0.321.
        fe = (1 - R / 3) * g;
    }
    double fr = std::exp(-R) * (1 - g);
    double fb = (1 - fe) - fr;
    // What exceeds the long-term limit is counted as left in the soil, so the three fractions
    // still add up to 1: fe 0.3, fr 0.1 and fb 0.6 with Flt 0.5 become 0.3, 0.2 and 0.5.
    if (fb > 1 - Flt) {
        fb = 1 - Flt;
        fr = (1 - fe) - fb;
    }
    calc.unitfe = fe;

    if (report.printdetails == 1) {
        basislines(report);
        if (oily && p[6] == 0) report.printline("Mwt not specified. Molecular weight of 180 assumed.");
        if (!loadinggiven) report.printline("Loading not specified. Loading of 0.01 assumed.");
        report.printline(oily ? "Oily waste characteristics and Raoult's law are assumed."
                              : "Aqueous waste characteristics are assumed.");
        report.printline("The waste loading is " + maskfigure(L, "##.####") + " g/cc.");
        report.printline("The oil loading is " + maskfigure(eo, "##.####") + " g/cc.");
        report.printline("The area specified for the unit is " + numtext(Ac) + " cm2.");
        report.printline("The time between applications is estimated as " + numtext(tapp) + " days.");
        if (tapp < p[7]) {
            report.printline("*********WARNING************");
            report.printline("The time between applications of waste is less than the evaluation time.");
            report.printline("     This will lead to unrealistic predictions of emissions.");
            report.printline("*********WARNING************");
        }
        report.printline("The instantaneous rate based on specified area is " + maskfigure(Einst, "##.###### g/s"));
        report.printline("The long term bioremoval fraction is " + maskfigure(1 - Flt, "#.######"));
    }

    listresults10(calc, {Keq, taub, De, 1 - Flt, fr, fe, Cw2 * (1 - fb - fe), fb, Einst, eo});
    listresultsconv(calc, {0, 0, 0, calc.unitfe, fb, 0, 0});
    storeunitresults(project, calc, unit, calc.unitfe, fb, 0, A, 0.01, 0, 0);
    // As the fractions add up to 1, e, fremain and crem together account for the whole inlet load
    // cin.
    res.e = cin * calc.unitfe;
    res.fremain = cin * fr;
    res.fkept = fr;
    res.cout = 0;
    res.crem = cin * fb;
}

} // namespace tarven
