/*
 * Works out how much oxygen the aeration of a biotreatment unit can supply and how its compound is
 * split between stripping and biodegradation, then prints both. The report function turns the row
 * texts into unit numbers and runs the analysis twice per unit: quietly for a summary table, then
 * with details for a section of its own. The analysis loads the unit's parameters into the shared
 * Calc, reads the stored inlet and outlet loads, and derives volumes, rate constants and fractions
 * in that order. It also writes some figures back into the unit's result record and the shared
 * result list, so even the quiet run changes Calc.
 */
#include "analysis/oxygenanalysis.h"

#include "analysis/optimizer.h"
#include "analysis/reportnumbers.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "engine/loads.h"
#include "engine/resultstore.h"
#include "engine/unitparms.h"
#include "estimation/unitprops.h"
#include "treatment/mixedfate.h"

#include <algorithm>
#include <cmath>

namespace tarven::analysis {

namespace {

constexpr double saturation = 9.0;  // mg/L of oxygen at saturation
constexpr double gramsPerPound = 453.6;
constexpr double litresPerMole = 24.4;
constexpr double codPerMethanol = 1.5;
constexpr int textwidth = 12;       // digits a number of a text line keeps

std::string num(double x) { return widenum(x, textwidth); }

// Returns a reference into the shared list, so a caller can change a parameter as well as read it.
double& parm(Calc& c, int k) { return c.parmlist[static_cast<std::size_t>(k)]; }

std::string name18(const unitrec& u) { return u.name.str(); }

} // namespace

// With details false nothing is printed by this function itself, but the figures and the values
// written to Calc are the same. A unit number out of range returns default figures before any
// array is indexed.
OxygenFigures oxygenanalysis(OxygenContext& x, int u, bool details) {
    OxygenFigures f;
    if (u < 1 || u > maxUnits) return f;
    const Project& project = x.project;
    Calc& calc = x.calc;
    Report& report = x.report;
    const unitrec& unit = project.units[static_cast<std::size_t>(u)];
    if (details)
        report.printline("____Oxygen supply analysis for " + name18(unit) + " " + unittypename(x.unittypes, x.params, unit.type));

    // Must come before the first parm() call, since the parameter list is shared and may still
    // hold another unit's values.
    loadunitparms(project, calc, u);
    std::int16_t compartments = 1;
    double conc = 0, wind = 0, flow = 0, first = 0;
    unitinlet(project, calc, u, compartments, conc, wind, flow, first);
    // The loads cin and cout and the fraction fbio are taken from the stored results, not
    // calculated here, so they are only as current as the last calculation of the unit.
    resultrec& r = calc.unitresults[static_cast<std::size_t>(u)];
    // At least 1, because the flow per compartment divides by it.
    f.n = std::max<double>(compartments, 1);
    f.T = unit.temp;
    f.Q = unit.wflow;
    f.cin = r.cin;
    f.cout = r.cout;
    f.fbio = r.fbio;
    calc.inletconc = f.cin;
    f.aerators = parm(calc, 7);
    f.power = parm(calc, 8);

    f.Lcm = 100.0 * parm(calc, 3);
    f.A = parm(calc, 3) * parm(calc, 4);
    f.Dcm = 100.0 * parm(calc, 5);
    // Litres from square metres and centimetres: 50 m2 at 200 cm gives 10 x 50 x 200 = 100000 L,
    // which is 100 m3.
    f.V = 10.0 * f.A * f.Dcm;
    // A unit without water, surface or depth has no residence time, volume
    // or rates: one line says which and nothing else is worked out.
    if (!(f.Q > 0)) f.zeroinput = "flow";
    else if (!(f.A > 0)) f.zeroinput = "surface area (length x width)";
    else if (!(f.Dcm > 0)) f.zeroinput = "depth";
    // Leaving here keeps the divisions by flow, area, depth and volume below from meeting a zero,
    // and leaves the unit's result record unchanged. The tests are written as "not above 0", so a
    // negative or NaN input stops here too.
    if (!f.zeroinput.empty()) {
        if (details) report.printline("    The unit's " + f.zeroinput + " is 0: no oxygen analysis.");
        return f;
    }
    f.Air = 3600.0 * 1000.0 * parm(calc, 15); // L/hr
    f.F = 3600.0 * f.Q / f.n;                 // L/hr
    f.tau = 1000.0 * parm(calc, 3) * parm(calc, 4) * parm(calc, 5) / f.F;
    f.theta = f.V / f.F;
    sumupstream(project, &calc, u, f.Sup, f.Bup, f.Oup, f.DSup);
    // For a logkow of 3 the exponent is 2.01 - 2.61 = -0.6, which gives a Kp of about 0.25.
    f.Kp = std::pow(10.0, 0.67 * static_cast<double>(calc.curcompound.logkow) - 2.61);
    f.Food = 0.5 * 3600.0 * 1000.0 * f.DSup;
    f.Growth = 0.5 * parm(calc, 16) * parm(calc, 14) * f.V;
    // Growth cannot use more than the food that arrives. With DSup at 0.01 the food is 18000
    // mg/hr, so a growth of 20000 is cut to 17982 and the fraction converted becomes 0.999.
    // Without food the growth falls to 0 and the next division is skipped.
    if (f.Growth > f.Food) f.Growth = 0.999 * f.Food;
    f.Prod = f.Growth + 3600.0 * 1000.0 * (f.Sup + f.Bup + f.Oup);
    f.fconverted = f.Food > 0 ? f.Growth / f.Food : 0.0;
    f.bios = f.Growth / 1000.0 / 3600.0;
    r.fdissol = static_cast<float>(f.fconverted);
    r.bios = static_cast<float>(f.bios);
    if (details) {
        report.printline("____Biomass production________________");
        report.printline("    The biomass production rate is " + num(f.Prod) + "mg/hr. (" +
                         num(1000.0 * f.bios / f.Q) + " mg/L)");
        report.printline("    The fraction dissolved solids converted is " + num(f.fconverted));
        report.printline("    The estimated biomass exit concentration is " + num(1000.0 * (f.bios + f.Bup) / f.Q) +
                         " mg/L.");
    }

    // The agitated share of the surface, from the aerators as entered.
    const double area = parm(calc, 6), agitated = std::min(f.aerators * area, f.A);
    // Capped like the agitated area above: four aerators of 30 m2 on a 100 m2 surface give 100 m2
    // and a fraction of 1, so the quiet volume below becomes 0 and not negative.
    f.fa = std::min(f.aerators * area / f.A, 1.0);
    // Raises the value in the shared list itself, before agitatedsurface receives it.
    if (parm(calc, 11) < 0.01) parm(calc, 11) = 0.01;
    double H = 55555.0 * 20.0;
    f.K = agitatedsurface(project, calc, report, f.Lcm, f.Dcm, parm(calc, 10), parm(calc, 9), 100.0, parm(calc, 8),
                          parm(calc, 11), parm(calc, 12), parm(calc, 6), parm(calc, 7), 0.000024, H, f.A, 0);
    f.kla = calc.resultlist[173];
    f.klq = calc.resultlist[176];
    // Moles of gas per cubic metre at the unit's temperature, from 0.0224 m3 per mole at 273 K:
    // about 40.9 at 25 C.
    f.airdens = (273.0 / 0.0224) / (f.T + 273.0);
    if (f.aerators * parm(calc, 18) > 0) f.G = f.V / (f.aerators * parm(calc, 18)) / 1000.0 / 60.0;
    // Turns a surface coefficient in m/s into a rate per hour over the depth: 0.00001 m/s at 200
    // cm gives 0.018 per hour.
    f.ks = 3600.0 * 100.0 * f.K / f.Dcm;
    f.kdiff = f.Air * f.Hox * f.airdens / f.V;
    f.S = 0.2 * 1000.0 * (14.0 * f.Air / litresPerMole / 2.0) / f.V / codPerMethanol;
    // Cubic metres here, while V is in litres.
    f.Va = f.Dcm * agitated / 100.0;
    f.Vq = f.Dcm * (f.A - agitated) / 100.0;
    f.Vt = f.Va + f.Vq;
    // The first-order rate of this unit: its hydrolysis, the surface and the
    // submerged air.
    f.kr = f.ks + f.kdiff;
    addhydrolysis(calc, f.kr, f.kh);

    if (details && f.Air > 0) {
        report.printline("kdiff (/hr) = air * hl * airdens / vol");
        report.printline("    The air rate is " + num(f.Air) + " L per hr.");
        report.printline("    The Henry's law constant for air stripping is " + num(f.Hox) + " atm-m3/gm mol.");
        report.printline("    The volume of the system is " + num(f.V) + " L.");
        report.printline("    The rate constant for submerged bubbles is " + num(f.kdiff) + " per hr.");
        report.printline("    The maximum removal rates 50% yield..... ");
        report.printline("      Submerged air supplied rate is " + num(f.S) + " mg(CH2)/L-hr.");
        report.printline("      The maximum removal rate for CH2- due to air limited biodegradation is " +
                         num(f.tau * f.S) + " ppm.");
        report.printline("      This compound stripping rate is " + num(f.kdiff * 1000.0 * f.cin / f.Q) +
                         " mg/L-hr.");
    }
    if (details && f.aerators > 0) {
        report.printline("    The total power of surface aeration is " + num(f.power * f.aerators) + " Hp.");
        report.printline("    The volume of the system is " + num(f.V) + " L. (" + num(f.V / 1000.0) + " M3.)(" +
                         num(f.V / 3785.0) + " gal.)");
        report.printline("    The power per volume is " + num(3785.0 * f.power * f.aerators / f.V) +
                         " Hp per 1000 gal.");
        report.printline("    The fraction of surface that is agitated is " + num(f.fa) + ".");
    }

    // The Monod split of the inlet concentration over the residence time.
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    {
        // Silences the property calculation so that its own output does not land inside this
        // section. The old value is put back because the caller sets it differently for the
        // summary and the detailed pass.
        const std::int16_t keep = report.printdetails;
        report.printdetails = 0;
        compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, f.T, u);
        report.printdetails = keep;
    }
    double X = parm(calc, 16), G = 0, C = 0, fbio = 0, fe = 0, ratio = 0, zeroed = 0;
    monodfractions(calc.curcompound, 1000.0 * f.cin / f.Q, X, kmax, f.kr, 0, 0, G, f.theta, C, fbio, fe, ratio,
                   storedcode(parm(calc, 13)), f.Kp, zeroed, 0);
    // The emitted fraction is shared out by each path's part of the total rate. With ks 0.06,
    // kdiff 0.02, kr 0.1 and fe 0.5, the surface gets 0.3 and the bubbles 0.1; the remaining 0.1
    // belongs to hydrolysis and is not counted as emitted.
    if (f.kr > 0) {
        f.fbubbles = f.kdiff / f.kr * fe;
        f.fsurface = f.ks / f.kr * fe;
    }
    calc.resultlist[180] = f.fsurface;
    calc.resultlist[181] = f.fbubbles;
    calc.fractionemitted = f.fsurface + f.fbubbles;
    // Minutes, from rates per hour: a sum of 0.08 gives 750. The next slot turns this into a
    // half-life with 0.693, about 520 minutes, and divides it by G and by 3; G stays out of the
    // division when it is not above 0.
    calc.resultlist[179] = f.kdiff + f.ks > 0 ? 60.0 / (f.kdiff + f.ks) : 0.0;
    calc.resultlist[182] = f.G > 0 ? 0.693 * calc.resultlist[179] / f.G / 3.0 : 0.0;
    if (!details) return f;

    report.printline("The total compound removed in the unit = " + num(1000.0 * (f.cin - f.cout) / f.Q) + " ppmw");
    report.printline("The total compound removed biological in the unit = " +
                     num(f.fbio * 1000.0 * (f.cin - f.cout) / f.Q) + " ppmw");
    report.printcols(1, "DO", 15, "SOTR", 25, "SAE", 38, "O2/volume", 48, "COD/hr", 58, "MeOH rate");
    report.printcols(1, "(ppmw)", 15, "lb O2/hr", 25, "lb O2/HP-hr", 38, "lb/hr-m3", 48, "ppm/hr", 58, "ppm/hr");
    report.printline(" ");
    // Grams per hour and cubic metre equal mg/L per hour, which is why the volume in m3 gives
    // ppm/hr directly.
    const double cb = 32.0 * f.Air / litresPerMole / f.Vt; // ppm/hr
    const double mb = cb / codPerMethanol;
    report.printcols(1, numtext(0.0) + " sub.aer.", 15, widenum(cb / gramsPerPound, 10), 25, " not app.", 38,
                     widenum(cb / gramsPerPound, 10), 48, widenum(cb, 10), 58, widenum(mb, 10));
    const double p12 = parm(calc, 12);
    for (int DO = 1; DO <= 9; ++DO) {
        struct Zone {
            double sotr, sae, o2, cod, meoh;
        };
        // Works out one table row for a zone from its coefficient and volume. Only the COD, O2 and
        // methanol figures depend on the dissolved oxygen: at 2 per hour and DO 1 the COD rate is
        // (9 - 1) x 2 = 16 ppm/hr, and at DO 9 it is 0. The SOTR and SAE repeat on each row, and
        // become 0 when their divisor is not above 0.
        auto zone = [&](double kl, double volume) {
            const double kla = 3600.0 * 100.0 * kl / f.Dcm;
            Zone z{};
            z.sotr = p12 > 0 ? (saturation / gramsPerPound) * volume * kla / p12 : 0.0;
            z.sae = f.power > 0 ? z.sotr / f.power : 0.0;
            z.cod = (saturation - DO) * kla;
            z.o2 = z.cod / gramsPerPound;
            z.meoh = z.cod / codPerMethanol;
            return z;
        };
        const Zone a = zone(f.kla, f.Va), q = zone(f.klq, f.Vq);
        // Volume-weighted mean of the two zones plus the submerged air, over the residence time.
        // Zones of 40 and 60 m3 at 10 and 2 ppm/hr average 5.2; with 1.8 from the bubbles and 10
        // hours that makes 70 ppm.
        const double overall = f.theta * ((f.Vq * q.meoh + f.Va * a.meoh) / f.Vt + mb);
        report.printcols(1, numtext(static_cast<double>(DO)) + " agit", 15, widenum(a.sotr, 10), 25,
                         widenum(a.sae, 13), 38, widenum(a.o2, 10), 48, widenum(a.cod, 10), 58, widenum(a.meoh, 10));
        report.printcols(1, numtext(static_cast<double>(DO)) + " qui", 15, widenum(q.sotr, 10), 25, widenum(q.sae, 13),
                         38, widenum(q.o2, 10), 48, widenum(q.cod, 10), 58,
                         widenum(q.meoh, 10) + " overall " + num(overall));
    }
    return f;
}

// Blank, waste and unreadable rows give unit 0 and are skipped in both passes, and a list shorter
// than the seven rows read is allowed.
void oxygenreport(OxygenContext& x, std::span<const std::string> unittexts) {
    Report& report = x.report;
    const Project& project = x.project;
    auto rowunit = [&](std::size_t row) {
        return row < unittexts.size() ? rowtextunit(unittexts[row]) : 0;
    };
    report.reportcount = 0;
    report.pagetable() = "0";
    report.printline("  An analysis of oxygen transfer into the biotreatment zones");
    report.printline("              " + x.date);
    report.printline("Each specified biotreatment unit is included.");
    report.printline("  ");
    // The unit type takes 29 columns and a blank: the longest type name
    // stands whole before the number of aerators.
    report.printcols(1, "No.", 5, "Name", 30, "Unit type", 60, "no.aer.", 70, "hp", 80, "%area");
    report.printline("  ");
    report.printdetails = 0;
    for (std::size_t row = 0; row <= 6; ++row) {
        const int u = rowunit(row);
        if (u == 0) continue;
        const unitrec& unit = project.units[static_cast<std::size_t>(u)];
        if (unit.type == 0) continue;
        const OxygenFigures f = oxygenanalysis(x, u, false);
        // A basin without water, surface or depth has nothing to analyse:
        // its own section says so, and the summary leaves it out.
        if (!f.zeroinput.empty()) continue;
        report.printcols(1, numtext(static_cast<double>(u)), 5, name18(unit), 30, unittypename(x.unittypes, x.params, unit.type),
                         60, widenum(f.aerators, 10), 70, widenum(f.power, 10), 80, widenum(f.fa, 10));
    }
    report.printline("#");
    // Details are switched on only for the second pass, which calculates each unit again because
    // the analysis prints as it goes. The flag is cleared again at the end.
    report.printdetails = 1;
    for (std::size_t row = 0; row <= 6; ++row) {
        const int u = rowunit(row);
        if (u == 0) continue;
        oxygenanalysis(x, u, true);
        report.printline("#");
    }
    report.newpage(report.reportcount);
    report.printdetails = 0;
}

} // namespace tarven::analysis
