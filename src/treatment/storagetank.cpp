#include "treatment/storagetank.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/loads.h"
#include "engine/partition.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"
#include "treatment/storagevapour.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kMmHgPerAtm = 760;
constexpr double kFeetPerMetre = 3.28;
constexpr double kLitresPerGallon = 3.785;
// The depth an open tank without one is given for its surface transfer, m.
constexpr double kOpenTankDepth = 0.3;
// The most of an atmosphere the breathing loss takes as the compound's
// partial pressure (the vapour-space ratio p / (14.7 - p) has no meaning
// beyond it).
constexpr double kMostOfAnAtmosphere = 0.999;
// Concentration of a pure oil phase, ppmw.
constexpr double kPureOil = 1e6;

// What the working and breathing losses of a closed tank give, and what
// their report lines show (0 for what the path does not compute).
struct TankLosses {
    double Vgal = 0, N = 0, Kn = 0, Lw = 0, pounds = 0;
    double Dft = 0, Hft = 0, c = 0, Eb = 0;
    double fw = 0, fb = 0;
};

void lossreport(Report& report, double Kp, double V, double MWrec, double dTF, double Fp, const TankLosses& l) {
    detailline(report, "Working loss calculations...");
    detailline(report, "  The working loss product correction factor is " + numtext(static_cast<float>(Kp)));
    detailline(report, "  The working volume is " + maskfigure(V, "#.###e+00 m3 (") +
                           maskfigure(l.Vgal, "#.###e+00  gal)"));
    detailline(report, "  The number of turnovers per year is " + fmtnum(l.N));
    detailline(report, "  The turnover factor Kn is " + fmtnum(l.Kn));
    detailline(report, "  The mass lost per turnover is " + maskfigure(l.Lw, "#.###e+00") + " Mg/turnover, (" +
                           fmtnum(l.pounds) + " lb compound per year.)");
    detailline(report, "Breathing loss calculations...");
    detailline(report, "  MWT = " + maskfigure(MWrec, "###.#") + "    dia= " + maskfigure(l.Dft, "####.#  ft."));
    detailline(report, "  Breathing:  Lb = 0.0000102 * MWT * (p / (14.7 - p)) ^ 0.68 * dia ^ 1.73 ");
    detailline(report, "  mass emissions= Lb * h ^ 0.51 * dt ^ 0.5 * Fp * c   Mg/yr");
    detailline(report, "  c = " + maskfigure(l.c, "#.###") + "    h= " + maskfigure(l.Hft, "####.#  ft."));
    detailline(report, "  dt = " + maskfigure(dTF, "##.## ") + "deg.F    Fp= " + maskfigure(Fp, "##.###"));
    detailline(report, "  mass emissions= " + maskfigure(l.Eb, "##.##E+00 ") + "  Mg/yr");
}

// How the closed tank's fractions follow from its yearly masses (Mg/yr):
// each loss divides by the loading and that loss together, and the working
// loss takes its fraction of what the breathing loss leaves.
void fractionreport(Report& report, double W, double M, double depth, const TankLosses& l, bool vented) {
    const double load = W / 1e6, working = depth != 0 ? l.Lw * l.N : 0.0, fe = l.fb + (1 - l.fb) * l.fw;
    auto divided = [&](double loss) {
        return load > 0 ? fmtnum(loss) + " / (" + fmtnum(load) + " + " + fmtnum(loss) + ") = " : std::string();
    };
    detailline(report, "Loss fractions (each loss divides by the loading and that loss together)...");
    detailline(report, "  loading of the compound W = " + fmtnum(load) + " Mg/yr");
    if (depth != 0)
        detailline(report, "  working loss Ew = " + fmtnum(l.Lw) + " Mg/turnover x " + fmtnum(l.N) +
                               " turnovers/yr = " + fmtnum(working) + " Mg/yr");
    else
        detailline(report, "  working loss Ew = 0 (a tank at constant level makes no turnovers)");
    detailline(report, "  working-loss fraction fw = Ew / (W + Ew) = " + divided(working) + fmtnum(l.fw));
    detailline(report, "  breathing loss Eb = " + fmtnum(l.Eb) + " Mg/yr");
    detailline(report, "  breathing-loss fraction fb = Eb / (W + Eb) = " + divided(l.Eb) + fmtnum(l.fb));
    // Where a vent link takes the tank's gas on, the share is what the
    // vapour space gives off, not all of it emitted at the tank.
    detailline(report, "  " + std::string(vented ? givenoffcaption : "fraction emitted from the unit") +
                           " = fb + (1 - fb) x fw = " + fmtnum(l.fb) + " + " + fmtnum(1 - l.fb) + " x " + fmtnum(l.fw));
    detailline(report,
               "    = " + fmtnum(fe) + " (the working loss takes its fraction of what the breathing loss leaves)");
    if (M != 1)
        detailline(report, "  times the loading multiplier " + fmtnum(M) + ": " + fmtnum(std::min(M * fe, 1.0)));
}

// Where the tank's losses go: the gas its vapour space gives off (the
// liquid's flow, cm3/s) leaves to the air at the tank, or goes down the
// vent link that starts at it, up to the link's design flow; the rest of it
// leaves to the air at the tank. `loss` is what the tank loses (g/s).
void ventreport(Engine& e, int unit, double gas, double loss) {
    Report& report = e.report;
    if (report.printdetails != 1) return;
    const Project& project = e.project;
    const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
    detailline(report, "Where the losses go...");
    detailline(report, "  The vapour space gives off the liquid's flow, " + fmtnum(gas) + " cm3/s, with " +
                           fmtnum(loss) + " g/s.");
    const int L = firstventlink(project, unit);
    if (L == 0) {
        detailline(report, "  No vent link starts at the tank: all of it leaves to the air at the tank.");
        return;
    }
    const unitrec& link = project.units[static_cast<std::size_t>(L)];
    const int end = link.endunit;
    const std::string to =
        end == L ? std::string("to the air at the link's end")
                 : "on to unit " + std::to_string(end) + " (" +
                       std::string(project.units[static_cast<std::size_t>(end)].name.trimmed()) + ")";
    const double carried = e.calc.unitresults[static_cast<std::size_t>(L)].vup;
    // A design flow of 0 takes all of it.
    const double capacity = linkcapacity(link.cmr, gas);
    if (!(gas > capacity)) {
        detailline(report, "  Vent link " + std::to_string(L) +
                               (link.cmr > 0 ? " (design flow " + fmtnum(link.cmr) + " cm3/s)"
                                             : std::string(" (no design flow of its own)")) +
                               " takes all of it");
        detailline(report, "  " + to + ": nothing leaves to the air at the tank.");
        return;
    }
    detailline(report, "  Vent link " + std::to_string(L) + " takes its design flow, " + fmtnum(link.cmr) +
                           " cm3/s, and " + fmtnum(carried) + " g/s");
    detailline(report, "  " + to + ".");
    detailline(report, "  The other " + fmtnum(gas - capacity) + " cm3/s leave to the air at the tank with " +
                           fmtnum(r.e) + " g/s,");
    detailline(report, "  the tank's emission.");
}

} // namespace

double turnoverfactor(double N) { return N <= 36 ? 1.0 : (180 + N) / (6 * N); }

double smalldiameterfactor(double Dft) {
    return Dft > 30 ? 1.0 : std::max(0.0771 * Dft - 0.0013 * Dft * Dft - 0.1334, 0.0);
}

void checkholdingtime(Engine& e, double tmonths, double V, double Q, int unit) {
    const double th = tmonths * 365.25 / 12 * 24; // hours
    const double Qh = V / th / 3600;              // m3/s
    if (!(Qh > 0) || !std::isfinite(Qh)) return;
    if (std::fabs((Qh - Q) / Qh) <= 0.02) return;
    roadmessage(e,
                "You have specified a holding time for unit " + numtext(unit) + ".  " +
                    "There is a mismatch between the specified flow rate and the holding time.  Please adjust the "
                    "flow rate to match the holding time if you wish to specify the holding time.  " +
                    "For a holding time of " + fmtnum(th) + " hr. the flow rate is " + fmtnum(1000 * Qh) +
                    " L/s.  " + "From the waste settings, the flow rate is " + fmtnum(1000 * Q) + " L/s.  ",
                "TARVEN", platform::Icon::None);
}

void storagetankmodel(Engine& e, std::int16_t& unit) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;

    // Inlet; a tank without flow may still hold its liquid for a given time.
    ModelInlet in;
    modelinlet(project, calc, unit, in, false);
    const double n = in.count;
    const double C = calc.inletconc;
    const double U = in.wind;
    const double Q = in.flow;
    const double T = in.temp;

    // Parameters.
    const auto& p = calc.parmlist;
    double Aopen = p[3];
    const double M = p[4] == 0 ? 1.0 : p[4];
    double MWliq = p[5];
    double t = p[6];
    const double Fp = p[7];
    const double D = p[8];
    const double Hv = p[9];
    const double dTF = std::fabs(1.8 * p[10]);
    const double depth = p[11];
    double foil = p[12] / 100;
    const double Kp = p[13] == 0 ? 1.0 : p[13];
    const double A = 3.141592 * D * D / 4;
    const double V = A * depth;
    if (!(MWliq > 0)) {
        MWliq = kWaterLiquidMw;
        roadmessageonce(e, "tank liquid molecular weight" + numtext(unit),
                        "The molecular weight of the liquid in unit" + numtext(unit) +
                            " is 0 or less: it is taken as 18 (water).",
                        "TARVEN", platform::Icon::None);
    }

    // Oil of the liquid and the compound's share in it.
    EstimationContext ctx = modelestimation(calc, e.databases, report, e.platform.messages);
    double Koil = 0, ratio = 0, phi = 0, a = 0;
    if (foil == 0) {
        // The oil of all the liquid the tank takes in, from every unit that
        // feeds it and its own wastes.
        foil = inletoilfraction(project, calc, unit);
        oilpartition(ctx, project, foil, Koil, ratio, phi, 0, a, T);
    } else {
        oilpartition(ctx, project, foil, Koil, ratio, phi, 0, a, T);
        partitionreport(e, T, unit, 0);
    }

    calc.unitfe = 0;
    calc.controleff = 0;
    const double tmonths = 12 * t / 365.25;
    if (t == 0 && Q == 0) {
        roadmessage(e, "no volume or flow specified for tank, unit " + numtext(unit), "TARVEN",
                    platform::Icon::None);
        return;
    }
    if (t == 0) t = n * V / Q / 3600 / 24;
    if (tmonths > 0) checkholdingtime(e, tmonths, V, Q, unit);
    // A tank without cross-section holds nothing: nothing to work out, and
    // nothing stored.
    if (!(A > 0)) {
        saywithoutsize(e, unit, "storage tank", "no tank", {8}, "storage tank size", "Storage tank");
        return;
    }
    if (t == 0 && depth > 0) return;

    // Yearly loading, g/yr.
    double W = t > 0 ? 365 * n * C * V * M / t : 0.0;
    if (depth == 0) {
        W = n * C * M * Q * 24 * 3600 * 365;
        detailline(report, "The depth in the tank is zero, constant level option.");
    }

    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
    const double MWrec = calc.curcompound.mw;
    const double MW = MWrec == 0 ? 80.0 : MWrec;
    const double purepressure = vp * kPsiaPerAtm / kMmHgPerAtm; // psia

    // Partial pressure of the compound over the liquid, psia.
    const bool aqueous = foil == 0 || MWliq == kWaterLiquidMw;
    double pc = 0, xoil = 0;
    if (aqueous) {
        pc = std::min(a * C * hl * kPsiaPerAtm / MW, purepressure);
        detailline(report, "The correction factor due to oil partitioning is " + fmtnum(a));
        detailline(report, "The oil corrected aqueous HL is " + maskfigure(yxPerHl * a * hl, "#.###e+00 (y/x)"));
        const double Kow = std::exp(2.302585 * calc.curcompound.logkow);
        detailline(report, "The octanol water partition coef concentration in oil is " + fmtnum(Kow * C * a) + " ppmw");
        detailline(report, "The TARVEN estimated concentration in oil is " + fmtnum(Koil * a * C));
    } else {
        // At most a pure oil phase, whose vapour pressure is the pure
        // compound's at most.
        const double coil = std::min(C * phi / foil, kPureOil);
        xoil = (coil / MW) / ((kPureOil - coil) / MWliq + coil / MW);
        pc = std::min(xoil * purepressure, purepressure);
    }
    if (pc < 0) pc = 0;
    const double patm = pc / kPsiaPerAtm;

    detailline(report, "The concentration in the tank inlet is " + maskfigure(C, "#.###e+00 ppmw"));
    detailline(report, "The flowrate of liquid is " + maskfigure(Q, "#.###e+00") + " M3/s (" +
                           fmtnum(Q / 0.003785 / 42 * 3600 * 24 * 365.24 / 12) + " BBL/month)");
    if (t > 0)
        detailline(report,
                   "liquid flowrate (from tank holding) is " + maskfigure(V / t / 24 / 3600, "#.###e+00") + " M3/s");
    detailline(report, "The total loading of the compound is " + maskfigure(W, "#.##e+00") + " g/yr.");

    double fs = 0;
    TankLosses l;
    bool closed = false;
    if (Aopen > 0) {
        // Open tank: transfer through the open surface over the holding time.
        if (Aopen > A) Aopen = A;
        double d = depth;
        if (d == 0) {
            d = kOpenTankDepth;
            roadmessage(e,
                        "Please set a depth for the open tank, unit " + numtext(unit) + " The default depth is .3 m.",
                        "TARVEN", platform::Icon::None);
        }
        const double kg = kgsurface(report, U, 100 * D, dv, 2);
        double seventh = 0, eighth = 1;
        const double kl = klmodel(report, U, D / d, dl, T, 6, seventh, eighth);
        // Without a liquid side or a volatile compound nothing crosses.
        const double H = a * hl;
        const double KL = kl > 0 && H > 0 ? overallcoefficient(kl, kg, H) : 0.0;
        if (t == 0) t = n * A * d / Q / 3600 / 24;
        const double E = klToMs * KL * (t * 24 * 3600) / d * Aopen / A;
        fs = 1 - std::exp(-E);
        calc.unitfe = fs;
        detailline(report, "The overall mass transfer coefficient for open surface= " + fmtnum(klToMs * KL) + " m/s");
        listresultsconv(calc, {kg, kl, KL, fs, 0, 0, 0});
        l.Hft = Hv;
    } else {
        // Closed fixed-roof tank: working loss at every turnover.
        if (depth != 0) {
            l.Vgal = V * 1000 / kLitresPerGallon;
            l.N = 365 / t;
            l.Kn = turnoverfactor(l.N);
            l.Lw = 1.09e-8 * MWrec * pc * l.Vgal * l.Kn * Kp; // Mg per turnover
            const double rw = C > 0 ? l.Lw * 1e6 / (C * V * M) : 0.0;
            l.fw = rw / (rw + 1);
            l.pounds = l.Lw / 0.00045359 * l.N;
        }
        // Breathing loss of the vapour space.
        l.Dft = kFeetPerMetre * D;
        l.Hft = kFeetPerMetre * Hv;
        l.c = smalldiameterfactor(l.Dft);
        const double pb = std::min(pc, kMostOfAnAtmosphere * kPsiaPerAtm);
        const double Lb = 0.0000102 * MWrec * std::pow(pb / (kPsiaPerAtm - pb), 0.68) * std::pow(l.Dft, 1.73);
        l.Eb = l.c * Fp * std::sqrt(dTF) * std::pow(l.Hft, 0.51) * n * Lb; // Mg/yr
        const double rb = W > 0 ? l.Eb * 1e6 / W : 0.0;
        l.fb = rb / (rb + 1);
        calc.unitfe = l.fb + (1 - l.fb) * l.fw;
        listresultsconv(calc, {0, 0, 0, 0, 0, 0, 0});
        closed = true;
    }

    detailline(report, "The temperature in the tank is " + maskfigure(T, "###.#") + " deg.C");
    detailline(report, std::string("The type of liquid is ") + (aqueous ? " Aqueous matrix" : " Oily matrix"));
    detailline(report, "The concentration in the liquid waste is " + maskfigure(C, "#.###e+00 g/m3"));
    detailline(report, "The fraction partitioned into the oil is " + maskfigure(phi, "#.#######"));
    detailline(report, "The fraction of the compound in the oil phase is " + maskfigure(phi, "#.#####") + ".");
    if (aqueous) {
        detailline(report, "The vapor pressure (p) of the compound in solution is " +
                               maskfigure(pc, "#.###e+00  psia; ") + "(" +
                               maskfigure(pc * kMmHgPerAtm / kPsiaPerAtm, "#.###e+00  mmHg") + ")");
    } else {
        detailline(report, "The mole fraction in the oil is " + fmtnum(xoil));
        detailline(report, "The vapor pressure of pure compound is " + fmtnum(vp) + " mmHg (" + fmtnum(purepressure) +
                               " psia)");
        detailline(report, "The vapor pressure at liquid surface is " + fmtnum(pc * kMmHgPerAtm / kPsiaPerAtm) +
                               " mmHg (" + fmtnum(pc) + " psia )");
    }
    if (t > 0) detailline(report, "The residence time in the tank is " + maskfigure(t, "###.###") + " days.");
    lossreport(report, Kp, V, MWrec, dTF, Fp, l);
    if (closed) fractionreport(report, W, M, depth, l, firstventlink(e, unit) != 0);

    listresults10(calc, {t, l.Kn, l.fw, l.fb, fs, patm, phi, 0, 0, 0});
    // The loading multiplier cannot send more than the whole load to the air.
    calc.unitfe = std::min(M * calc.unitfe, 1.0);
    storeunitresults(project, calc, unit, calc.unitfe, 0, 0, A, depth, 0, 0);
    calc.resultlist[192] = C * (1 - calc.unitfe);
    calc.resultlist[185] = calc.unitfe;
    const double loss = calc.unitresults[static_cast<std::size_t>(unit)].e;
    linkventflow(e, unit, Q, T);
    ventreport(e, unit, 1000000 * Q, loss);
}

} // namespace tarven
