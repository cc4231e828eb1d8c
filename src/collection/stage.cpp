/*
 * Computes how a compound divides between water and air, either in a stage where gas passes over
 * water or along a stream falling through open air. headspaceloss turns a volume flow into moles
 * and leaves the balance to headspacestage, which sets both outlet compositions. wastedrop works
 * from film transfer coefficients instead, for a waste or for a unit whose inputs the caller has
 * put in calc.parmlist, and stores the fraction emitted before printing its steps.
 */
#include "collection/stage.h"

#include "core/idealgas.h"
#include "core/numtext.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

constexpr double kMolarVolume = gasMolarVolume; // cm3 of gas per mol at 0 C
constexpr double kKelvin = gasZeroC;
constexpr double kWaterMolarMass = 18;
constexpr double kDropPi = 3.14; // the circle constant of the falling stream
constexpr double kYPerHenry = 55555; // y/x per atm-m3/mol

} // namespace

double headspaceloss(Calc& calc, double Q, double G, double K, double T, double X0, double& Xo, double Y0,
                     double& Yo, double& N, double f) {
    // The volume at T is taken back to 0 C and divided by the molar volume. N keeps the sign of G,
    // which headspacestage reads as the direction of flow.
    N = G * (1 / kMolarVolume) * kKelvin / (T + kKelvin);
    return headspacestage(calc, Q, N, K, X0, Xo, Y0, Yo, f);
}

double headspacestage(Calc& calc, double Q, double N, double K, double X0, double& Xo, double Y0, double& Yo,
                      double f) {
    // A molecular weight of 0 would divide by zero below; the 100 is written to calc and so stays
    // for later steps.
    if (calc.curcompound.mw == 0) calc.curcompound.mw = 100;
    const double MW = calc.curcompound.mw;
    // Clean water gets a trace so that Gc and Lc keep a ratio; with 0 both would vanish and the
    // stage could take up nothing from the gas.
    const double x = X0 == 0 ? 1e-14 : X0;
    const double Lc = Q * x;
    // Equilibrium with the inlet water: K times the compound's mole fraction.
    const double ystar = K * x / (x + (1 - x) * MW / kWaterMolarMass);
    const double Gc = N * ystar * MW;
    const double M = N * Y0 + Q * x / MW;
    if (N == 0 || Q == 0 || Gc + Lc == 0) {
        Yo = Y0;
        Xo = X0;
        return 0;
    }
    // The entering moles M divide as Gc to Lc: with Gc 1 and Lc 3 the gas takes a quarter. f then
    // moves Yo only that part of the way from Y0, and the water receives the remainder, so the
    // balance closes for any f.
    const double share = Gc / (Gc + Lc);
    Yo = share * M / N;
    Yo = Y0 + f * (Yo - Y0);
    const double Mg = N * Yo;
    const double Ml = M - Mg;
    Xo = Ml * MW / Q;
    if (N < 0) {
        // Gas entering against the water, counted in positive mol/s: it can
        // carry off at most everything that enters, and at most what is in
        // equilibrium with the water it meets last, the inlet water.
        const double Ng = -N;
        const double entering = Ng * Y0 + Q * x / MW;
        Yo = std::min(entering / Ng, ystar);
        Xo = (entering - Ng * Yo) * MW / Q;
    }
    double result = X0 > 0 ? (X0 - Xo) / X0 : -1;
    if (result < 0 && Y0 == 0) result = 0;
    // Water that gained compound has no loss to report, so the gas's relative change is returned:
    // Y0 0.02 and Yo 0.015 with f 1 give -0.25.
    if (result < 0) result = f * (Yo - Y0) / Y0;
    return result;
}

void wastedrop(Engine& e, std::int16_t number, std::int16_t mode) {
    const bool wastemode = mode == 0;
    if (wastemode ? number < 0 || number > lastWaste : number < 0 || number > lastResultUnit) return;
    Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;

    const auto general = project.generalSettings();
    const double W = general.windSpeed();
    double fw = general.wasteDropWindFraction();
    if (fw == 0) fw = 0.5;

    double d, Lx, Qc, T, D, oil = 0;
    std::string header, closed;
    float radius = 0;
    if (wastemode) {
        wasterec& w = project.wastes[static_cast<std::size_t>(number)];
        radius = w.radius;
        d = 2.0 * w.radius;
        Lx = w.drop;
        Qc = w.flow * 1000.0;
        T = w.temp;
        D = w.drop;
        oil = w.oil / 1e6;
        const std::string& color = w.color;
        // A color such as "OCC 12" carries a number for calc.solidscarbon; other text leaves that
        // field alone.
        if (color.compare(0, 3, "OCC") == 0) {
            std::string rest = color.substr(3);
            std::erase(rest, ' ');
            calc.solidscarbon = static_cast<float>(leadingnumber(rest));
        }
        header = "Open waste drop into a hub.__________waste " + numtext(number) + " " + w.name.str();
        closed = "Closed or sealed waste drop into the unit.__________waste " + numtext(number) + " " + w.name.str();
    } else {
        const std::string& name = project.units[static_cast<std::size_t>(number)].name;
        d = calc.parmlist[3];
        Lx = calc.parmlist[4];
        Qc = calc.parmlist[5];
        T = calc.parmlist[2];
        D = Lx;
        header = "Open pipe discharge into unit.__________unit " + numtext(number) + " " + name;
        closed = "Closed or sealed waste drop into the unit.__________unit " + numtext(number) + " " + name;
    }
    const double C = kDropPi * d;
    // A drop below 0 exposes no stream.
    const double exposed = std::max(Lx, 0.0);
    double A = kDropPi * (d / 2) * (d / 2);
    // Keeps VW finite for a zero diameter.
    if (A == 0) A = 20;

    double k1, kmax, Dl, Dv, vp, HL;
    const bool details = report.printdetails == 1;
    // A closed drop prints no property steps; the setting is restored right after the call because
    // the whole report shares it.
    if (details && D <= 0) report.printdetails = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, Dl, Dv, vp, HL, T, 0);
    if (details) report.printdetails = 1;

    double factor = 1;
    if (wastemode) {
        // The waste's own oil: no unit's loads.
        double Koil, R, phi;
        EstimationContext ctx{calc.curcompound, calc.mixture, e.databases, calc.propworklist, report,
                              e.platform.messages};
        oilpartition(ctx, project, oil, Koil, R, phi, 0, factor, T);
    } else {
        factor = calc.parmlist[6];
    }
    const double K = kYPerHenry * factor * HL;
    if (details) report.printline("The oil corrected aqueous HL in the dropping waste stream is " +
                                  formatmask(K, "#.###e+00 (y/x)"));

    const double EW = fw * W;
    // A wind blowing backwards counts as still air.
    double kg = EW > 0 ? 0.178 * std::pow(EW / 200, 0.8) * std::pow(Dv / 0.088, 0.66) : 0;
    if (kg == 0) kg = 1e-5;
    const double VW = Qc / A;
    const double kl = 0.0041 * VW * std::pow(Dl / 0.0000088, 0.66);
    // The liquid and gas resistances add in series; K / kYPerHenry is the oil-corrected Henry
    // constant again.
    const double KL = K == 0 || kl == 0 ? 0 : 1 / (1 / kl + 1 / (40.9 * (K / kYPerHenry) * kg));
    // 100 turns KL from m/s into cm/s, to match the exposed area in cm2 and the flow in cm3/s. KL
    // 0.001, C 31.4, exposed 100 and Qc 1000 give E 0.314 and a fraction of about 0.27. Without
    // flow VW and kl are 0, so KL, E and the fraction are too.
    const double E = Qc == 0 ? KL : 100 * KL * C * exposed / Qc;
    calc.fractionemitted = 1 - std::exp(-E);

    if (wastemode) {
        project.wastes[static_cast<std::size_t>(number)].dropfraction = static_cast<float>(calc.fractionemitted);
    } else {
        // The result list shows kg from gmol/(cm2 s) and kl, KL from
        // gmol/(cm2 s) by water; these are m/s, so they go in in that unit.
        listresultsconv(calc, {kg * 0.00409, kl / 0.18, KL / 0.18, calc.fractionemitted, 0, 0, 1 - factor});
        storeunitresults(project, calc, number, calc.fractionemitted, 0, 0, 0, 0, 0, 0);
    }

    if (!details) return;
    // The fraction is already stored here; for a closed drop it is 0, since exposed is 0.
    if (D <= 0) {
        report.printline(closed);
        return;
    }
    report.printline(header);
    if (wastemode) report.printline("    radius of waste discharge pipe is  " + fmtnum(radius) + " cm.");
    else report.printline("    diameter of waste discharge pipe is  " + fmtnum(d) + " cm.");
    report.printline("    distance of exposed waste drop is  " + fmtnum(D) + " cm.");
    report.printline("    circumference of dropping waste is  " + fmtnum(C) + " cm.");
    report.printline("    exposed drop distance is  " + fmtnum(Lx) + " cm.");
    report.printline("    fraction of wind on drop is  " + fmtnum(fw));
    report.printline("    flow of waste discharged is  " + fmtnum(Qc / 1000) + " L/s");
    report.printline("    velocity of waste discharged VW is  " + fmtnum(VW) + " cm/s");
    report.printline("    the temperature of the waste is " + fmtnum(T) + " Deg. C");
    report.printline("    kl = 0.0041 * (VW) * (dl / 0.0000088) ^ 0.66 ");
    report.printline("    liquid mass transfer coefficient " + fmtnum(kl) + " m/s");
    report.printline("    effective wind speed waste drop EW " + fmtnum(EW) + " cm/s.");
    report.printline("    kg = 0.178 * (EW / 200) ^ 0.8 * (dv / 0.088) ^ 0.66 ");
    report.printline("    gas mass transfer coefficient " + fmtnum(kg) + " m/s");
    report.printline("    overall mass transfer coefficient " + fmtnum(KL) + " m/s");
    report.printline("    fraction air emissions " + fmtnum(calc.fractionemitted));
}

} // namespace tarven
