/*
 * Treats a covered cell as one mixed store and finds how much of its compound is emitted,
 * biodegraded or still held after the evaluation time. Waste loads and cell size give the fill
 * time and the mass in the cell; the phase holding most of the compound sets its gas concentration
 * Cg. Each loss path is then written as a gas flow at Cg, so that the paths add up to one
 * first-order release. The results balance the incoming load, and only then is the moving gas
 * handed to the vent link. Cells that cannot be worked out keep everything.
 */
#include "treatment/landfill.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"
#include "engine/water.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "treatment/frame.h"
#include "treatment/landtreatment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

constexpr double kMonth = 2629800;       // s, 30.4375 days
constexpr double kMegagramYear = 31.5576; // g/s to Mg/yr with a year of 365.25 days
constexpr double kDefaultOilMw = 180;     // g/mol
constexpr double kMillion = 1000000;

// A cell the model cannot work out keeps all that enters it: nothing is
// emitted or degraded and nothing passes on; the run says why once.
void keepsall(Engine& e, int unit, resultrec& res, const std::string& why) {
    e.calc.unitfe = 0;
    res.feunit = res.fbio = 0;
    res.e = res.eunit = res.econtrol = res.vout = 0;
    res.crem = 0;
    res.cout = res.cline = 0;
    // The kept load in g/s and the kept fraction together close the balance that the zeros above
    // leave open.
    res.fremain = res.cin;
    res.fkept = 1;
    // The unit number in the key lets each landfill have its own message.
    roadmessageonce(e, "landfill kept" + numtext(unit),
                    "Unit" + numtext(unit) + " " + why + ": the landfill keeps all the compound it receives.",
                    "Landfill");
}

} // namespace

// Ideal gas: a mole fills 22400 cm3 at 273 K and more in proportion to temperature. With G x =
// 0.001 and MW 100 at 25 C the result is about 4.1e-6 g/cm3.
double gasmolarvolume(double G, double MW, double x, double T) { return G * MW * x * 273 / (22400 * (T + 273)); }

void landfillmodel(Engine& e, std::int16_t& unit) {
    // Guards the indexing of unitresults below.
    if (unit < 1 || unit > maxUnits) return;
    Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    const auto& p = calc.parmlist;
    const auto n = static_cast<std::size_t>(unit);
    resultrec& res = calc.unitresults[n];

    const double T = p[2];
    const double lc = p[3];
    double ea = p[4], et = p[5];
    const double A = p[6];
    const double breathing = p[7];
    const double dP = std::fabs(p[8]);
    const double fl = p[12];
    const double oilmw = p[13] == 0 ? kDefaultOilMw : p[13];
    const double tm = std::max(p[14], 0.0);
    const double d = p[15];
    const double g1 = p[16], g2 = p[17], g3 = p[18];
    const double Ac = 10000 * A;
    const double dc = 100 * d;
    const double V = dc * Ac; // cm3
    const double t = kMonth * tm;
    // Stored before the early ends, so a cell that keeps everything still shows its area.
    res.area = static_cast<float>(A);

    // The cell holds all that reaches it: its diversions take their shares
    // of what leaves it.
    const ThroughLoads fill = throughloads(project, calc, unit);
    const double Qc = 1000.0 * fill.water;
    // Qc divides nearly everything that follows.
    if (Qc == 0) {
        keepsall(e, unit, res, "receives no waste flow");
        return;
    }
    const double cin = res.cin;
    const double O = fill.oil;
    const double S = fill.sludge + fill.solids;
    double lo = O / Qc;
    // Sludge, solids and oil in g/s are set against a flow in cm3/s, which counts them at 1 g/cm3;
    // the remainder is water.
    const double fw = (Qc - S - O) / Qc;
    // The waste fills only the fraction fl of the cell: 0.01 g/s in 100 cm3/s with fl 0.5 gives
    // 5e-5 g per cm3 of cell.
    const double cf = fl * cin / Qc; // g/cm3 of fill
    calc.unitconc = cf;

    // Liquid volume over flow, from seconds to months: 1e10 cm3 with fl 0.5 at 100 cm3/s takes
    // about 19 months.
    const double tfill = 12 * (V * fl / Qc / 3600 / 24 / 365.25); // months
    if (tfill == 0) {
        keepsall(e, unit, res, "has no time to fill (its volume or fill fraction is 0)");
        return;
    }
    // Counts the full cell at 2 Mg per m3. The mass not supplied by the arriving solids, spread
    // over the fill time, is the monthly rate mo, which is only listed.
    const double m1 = 2 * V / kMillion;
    const double ms = (S / kMillion) * tfill * 3600 * 24 * 365.25 / 12;
    const double mo = (m1 - ms) / tfill;

    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
    // At low concentration the Monod rate constant is k1 = Kmax / Ks, so Ks follows from the two;
    // without k1 it is 0.
    const double Ks = k1 > 0 ? kmax / k1 : 0.0;
    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double Koil = 0, ratio = 0, phi = 0, a = 0;
    oilpartition(ctx, project, lo, Koil, ratio, phi, 0, a, T);
    const double Hyx = yxPerHl * hl;
    const double M = cf * V; // g in the cell
    int model = 1;
    const double De = porousdiffusivity(dv, et, ea, model);
    // A weight below 2, zero included, is replaced by 100 for this calculation only; the
    // compound's own value stays.
    const double MW = calc.curcompound.mw < 2 ? 100.0 : calc.curcompound.mw;

    // The compound's concentration (ppm, at most all of the liquid) in the
    // water or the oil that holds it, and its mole fraction there.
    const bool oily = phi >= 0.5;
    double c = 0;
    // The compound's share in the oil over the oil's share of the flow: phi 0.8, 0.01 g/s, Qc 100
    // and lo 0.02 give 4000 ppm.
    if (oily) c = lo > 0 ? kMillion * phi * cin / Qc / lo : 0.0;
    else c = fw > 0 ? kMillion * (1 - phi) * cin / Qc / fw : 0.0;
    c = std::min(c, kMillion);
    // Mass to mole fraction, multiplied through by MW: 4000 ppm of weight 100 in oil of weight 180
    // gives about 0.0072. The cap above keeps the second term from going negative.
    const double x = c / (c + (kMillion - c) * MW / (oily ? oilmw : 18.0));
    const double G = oily ? vp / 760 : Hyx;
    const double Cg = gasmolarvolume(G, MW, x, T);

    // Turns a gas concentration in g/cm3 into the ppm in water at equilibrium with it, so Cg w can
    // be added to Ks in the Monod term.
    const double w = kMillion * 82.05 * (T + 273.16) / (18 * Hyx);
    const double Qgen = g1 * g2 * V * g3 / 1000 / 3600;
    const double sink = Cg * w + Ks;
    // Not a real gas flow: it is the flow that would carry off, at Cg, what the Monod sink
    // degrades. This puts biodegradation on the same footing as the other paths.
    const double Qbio = sink > 0 ? kmax * g2 * V * w / sink / 3600 / 1000 : 0.0;
    // The breathing gas volume exchanges the pressure change's share of 1013 mbar each day: 1e10
    // cm3, 0.25 and 4 mbar give about 114 cm3/s.
    const double Qbaro = V * breathing * (dP / 1013) / 24 / 3600;
    // Fick's law through the cap with no compound above it, again written as an equivalent flow.
    const double Qcap = lc > 0 ? Ac * De / lc : 0.0;
    const double Qtot = Qbio + Qbaro + Qgen + Qcap;
    const double phibio = Qtot > 0 ? Qbio / Qtot : 0.0;
    // At this point the share of the losses that is not biodegraded, not yet the emitted fraction;
    // that also needs the factor 1 - r.
    calc.unitfe = 1 - phibio;

    // Fraction still in the cell after t. With Qtot Cg = 1e-4 g/s, 12 months and M = 3155.76 g the
    // exponent is -1 and r about 0.37.
    const double r = M > 0 ? std::exp(-Qtot * Cg * t / M) : 0.0;
    const double Einst = calc.unitfe * Qtot * Cg * r;
    // Has to come before the division by t; keepsall also replaces the calc.unitfe set above.
    if (t == 0 || Ac == 0) {
        keepsall(e, unit, res, "has no evaluation time or no area");
        return;
    }

    const double Eavg = M * calc.unitfe * (1 - r) / t;
    double fe = (1 - r) * calc.unitfe;

    if (report.printdetails == 1) {
        report.printline("The waste loading rate is " + numtext(static_cast<float>(res.cin)) + " g/s");
        report.printline("The time to fill the unit is " + numtext(tfill) + " months.");
        report.printline(
            "  The liquid is obtained from the wastes: the solids and water are specified with the unit.   ");
        report.printline("The area of the unit is " + numtext(Ac) + " cm2.");
        report.printline("The total compound amount is " + maskfigure(M, "#.##E+00 g"));
        report.printline("The concentration in the gas phase is " + maskfigure(Cg, "#.##E+00 g/cc"));
        report.printline("The concentration in landfill is " + maskfigure(cf, "#.##E+00 g/cc"));
        report.printline("The gas release from biodegradation is " + maskfigure(Qgen, "#.##E+00 cc/s"));
        report.printline("The compound cap diffusivity is " + maskfigure(De, "#.###### cm2/s"));
        // This is compound carried by the biogas flow Qgen, not the biodegradation sink Qbio.
        report.printline("The compound release from bio. is " + maskfigure(Qgen * Cg, "#.##E+00 g/s"));
        report.printline("The gas release from barometric pumping is " + maskfigure(Qbaro, "#.##E+00 cc/s"));
        report.printline("The compound release from barometric pumping is " +
                         maskfigure(Qbaro * Cg, "#.##e+00 g/s."));
        report.printline("The cap diffusion rate of release is " + maskfigure(Qcap * Cg, "#.##E+00 g/s"));
        report.printline("The instantaneous rate is " + maskfigure(Einst, "##.###### g/s") +
                         maskfigure(kMegagramYear * Einst, " ##.###### Mg/y."));
        report.printline("The average rate is " + maskfigure(Eavg, "##.###### g/s; ") +
                         maskfigure(kMegagramYear * Eavg, " ##.###### Mg/y."));
        const double lambda = M > 0 ? Qtot * Cg / M * 3600 * 24 * 365 / 12 : 0.0;
        report.printline("The rate constant for release, lamda (/month) is " + numtext(lambda));
        report.printline("The long term bioremoval fraction is " + maskfigure(phibio, "#.######"));
    }

    // Splits the lost fraction by flow, so the four paths add up to 1 - r: with r 0.4 and flows
    // 10, 20, 30 and 40 they get 0.06, 0.12, 0.18 and 0.24.
    const double share = Qtot > 0 ? (1 - r) / Qtot : 0.0;
    const double Fcap = share * Qcap, Fbaro = share * Qbaro, Fgen = share * Qgen, Fbio = share * Qbio;
    // Time constant of the release in months; 0 stands for a cell that releases nothing.
    const double taum = Qtot > 0 && Cg > 0 ? M / (Qtot * Cg) / kMonth : 0.0;

    listresults10(calc, {taum, Cg, x, tfill, mo, Fbio, V / kMillion, Fgen, Fbaro, Fcap});
    listresults7(calc, {r, calc.unitfe, tm, fe, 0, 0, 0, 0, 0, 0});
    const double fbio = (1 - r) * phibio;
    storeunitresults(project, calc, unit, fe, fbio, 0, A, dc / 2, 0, 0);
    // What left the cell, was biodegraded and is left in it add up to what
    // entered; the average rate over the evaluation time is the report's.
    res.vout = (1 - r) * calc.unitfe * cin;
    res.crem = (1 - r) * phibio * cin;
    // With cin 2, r 0.4 and phibio 0.25, 0.9 is emitted, 0.3 degraded and 0.8 left, together 2
    // g/s.
    res.fremain = r * cin;
    res.fkept = r;
    res.cout = 0;
    res.feunit = (1 - r) * calc.unitfe;
    res.e = cin * fe;
    calc.resultlist[184] = tm;
    // Without barometric or biogas flow the cell hands no gas on: the
    // emission stays the unit's.
    const double gas = (Qbaro + Qgen) / kMillion; // m3/s
    // Cap diffusion and the biodegradation sink move no gas, so they are left out of this flow.
    if (gas > 0) linkventflow(e, unit, gas, T);
}

} // namespace tarven
