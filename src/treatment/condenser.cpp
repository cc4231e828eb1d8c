#include "treatment/condenser.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "treatment/frame.h"

#include <cstddef>
#include <string>

namespace tarven {

namespace {

constexpr double kAtmosphere = 14.7;     // psi
constexpr double kWaterMolar = 18;       // g/mol, and g of water per L x 1000 / 18 mol
constexpr double kNearlyAll = 0.9999;    // a saturation or oil fraction taken for 1
constexpr double kMolarVolume = 22400;   // cm3/mol at 273 K

} // namespace

void condensermodel(Engine& e, std::int16_t& unit) {
    if (unit < 1 || unit > lastResultUnit) return;
    Calc& c = e.calc;
    Report& report = e.report;
    const Project& project = e.project;
    const auto& p = c.parmlist;
    double fo = p[2];
    const double T = p[3];
    const double yw = p[5];
    const double Qw = p[6];
    double fnc = p[9];
    const double G = p[10];
    const double yc = p[11] / 1000000;
    double Pg = p[13];
    const double MW = c.curcompound.mw;
    if (Pg <= -kAtmosphere) {
        roadmessageonce(e, "condenserpressure " + std::to_string(unit),
                        "The pressure of the condenser (unit" + numtext(unit) + ") is " + fmtnum(Pg) +
                            " psig, at or below a vacuum; 0 psig is taken.",
                        "Condenser");
        Pg = 0;
    }

    const double pi = kAtmosphere / (Pg + kAtmosphere);
    const double Nin = 1000 * Qw / kWaterMolar + G;
    double Tw = T, saturation = 1, wsat = 0, ratio = 0;
    watervapor(Tw, saturation, wsat, ratio);
    double ysat = pi * wsat;
    const double nw = G * yw;
    if (p[22] == 1) fnc = 1 - yw;
    const double nc = G * yc;
    const double nnc = G * fnc;
    if (ysat >= 1) ysat = kNearlyAll;

    // Condensation down to saturation.
    const double Wv = kWaterMolar * nw / 1000; // L/s entering as vapour
    double V = G, Wout = Wv, Qc = Qw;
    if (yw > ysat) {
        V = nnc / (1 - ysat);
        Wout = kWaterMolar * (V - nnc) / 1000;
        Qc = Qw + (Wv - Wout);
    }
    const double fgc = G > 0 ? (G - V) / G : 0;
    const double nL = 1000 * Qc / kWaterMolar;

    // The compound between the exit gas and the condensate.
    double y = 0, x = 0, Vout = 0, phi = 0;
    bool capped = false;
    if (Qc > 0) {
        double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
        compoundprops(c.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
        EstimationContext ctx = modelestimation(c, e.databases, report, e.platform.messages);
        double Koil = 0, R = 0, a = 0;
        oilpartition(ctx, project, fo, Koil, R, phi, 0, a, T);
        const double Hw = pi * yxPerHl * hl; // y over the mole fraction in the water
        double K = Hw * a;
        if (K == 0) K = 1e-20;
        const double S = c.curcompound.solubility / 1000000.0;
        if (fo == 1) fo = kNearlyAll;
        y = nc / (V + nL / ((1 - fo) * K));
        // The water holds at most the compound's solubility, as a mole
        // fraction; a compound without a solubility (0) is not capped.
        if (S > 0 && MW > 0 && Hw > 0) {
            const double xsat = (S / MW) / (S / MW + (1 - S) / kWaterMolar);
            if (y / Hw > xsat) {
                y = xsat * Hw;
                capped = true;
            }
        }
        x = (nc - V * y) / nL;
        Vout = V;
    } else {
        y = Nin > 0 ? nc / Nin : 0;
        Vout = Nin;
        Wout = Wv;
    }
    if (fo >= 1) fo = 0.99;
    const double nvent = y * Vout;
    const double fcond = nc > 0 ? (nc - nvent) / nc : 0;
    const double Qvent = (273 + T) * kMolarVolume / 273 * V; // cm3/s

    unitrec& u = e.project.units[static_cast<std::size_t>(unit)];
    resultrec& r = c.unitresults[static_cast<std::size_t>(unit)];
    r.vup = MW * nc;
    r.ventgas = static_cast<float>(Qvent);
    u.vent = static_cast<float>(Qvent);
    r.gmdry = static_cast<float>(nnc);
    r.yout = y;
    c.ventrec[static_cast<std::size_t>(unit)].gasfraction = r.yout;
    r.vout = MW * y * Vout;
    r.e = r.vout;
    r.gmout = static_cast<float>(Vout);
    r.gmvent = static_cast<float>(Vout);
    r.gmwater = static_cast<float>(1000 * Wout / kWaterMolar); // water vapour leaving, mol/s
    r.gastemp = static_cast<float>(T);
    u.twastef = static_cast<float>(Qc);
    u.wflow = static_cast<float>(Qc);
    r.uwflow = static_cast<float>(Qc);
    u.oil = static_cast<float>(1000 * Qc * fo / (1 - fo));
    r.cline = MW * x * nL;
    r.cout = r.cline;
    // The compound the gas brings is the unit's addition; what the exit gas
    // takes of it leaves the unit, the rest goes on with the condensate. With
    // the condensate's compound alone as the addition, the exit gas's
    // compound entered by no path.
    r.feunit = gasborneshare(r, r.vup, r.vout);
    r.econtrol = 0;

    if (report.printdetails == 1) {
        report.printline("    The fraction of the water that is condensed is " + maskfigure(fgc, "#.######"));
        if (capped) report.printline("Compound partitioned as oil above solubility");
        report.printline("    The inlet gas compound concentration is " + fmtnum(yc) + " mol fraction");
        report.printline("    The inlet vent rate is " + fmtnum(G) + " mol per s");
        report.printline("    The exit vent rate is " + fmtnum(V) + " mol per s");
        report.printline("    The exit condensate is " + fmtnum(nL) + " mol per s");
        report.printline("    The exit condensate is " + fmtnum(Qc) + " L per s");
        report.printline("    The compound in the inlet vent is " + fmtnum(r.vup) + " g/s");
        report.printline("    The compound in the exit vent is " + fmtnum(r.vout) + " g/s");
        report.printline("    The compound in the condensate is " + fmtnum(r.cline) + " g/s");
        if (Qc > 0) report.printline("    The condensate concentration is " + fmtnum(r.cout / Qc) + " weight fract.");
    }

    const double Cv = MW > 0 && V > 0 ? (r.vout * 1000000.0 / MW) / V : 0; // ppmv
    const double fv = Vout > 0 && V > 0 ? nnc / V : 0;
    const double foil = fcond * phi;
    const double Q0 = 22.4 * V; // L/s at 0 C
    listresults10(c, {static_cast<double>(r.yout), x, fcond, fo, foil, Qc, Q0, fv, fgc, Cv});
    // The link takes the exit gas with its own water vapour and dry gas.
    linkventflow(e, unit, Qvent / 1000000, T, r.gmwater, r.gmdry);
}

} // namespace tarven
