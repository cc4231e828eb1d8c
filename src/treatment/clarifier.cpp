#include "treatment/clarifier.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/frame.h"
#include "treatment/weir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tarven {

namespace {

// Cover code of a covered clarifier (parmlist 17).
constexpr int kCovered = 1;
// Under a cover the vent air per area (m3/s per m2) drives the gas side at
// this many cm/s per unit.
constexpr double kCoverGasSpeed = 200.0;
// The circular clarifier's sorbed share stops short of the whole compound.
constexpr double kMostSorbed = 0.9999;
constexpr double kPi = 3.14159;

bool coveredunit(const std::vector<double>& p) { return storedcode(p[17]) == kCovered; }

// The share of the compound sorbed on solids, biomass and oil.
double sorbedfraction(const resultrec& r) { return r.fsolids + r.fsludge + r.foil; }

// The overall coefficient (gmol/(cm2 s)) of the dissolved compound, which
// alone strips: the sorbed share leaves the stripped fractions as their
// factor (1 - fs), once on each path. Without a liquid side, or without
// anything that can strip, it is 0.
double dissolvedoverall(double kl, double kg, double hl) {
    if (!(kl > 0) || !(kg * hl > 0)) return 0;
    return overallcoefficient(kl, kg, hl);
}

// The losses of a covered clarifier held to the equilibrium with its vent
// air: liquid Lm and gas G molar flows (mol/s) of one clarifier, ghx = G m
// with m the dissolved compound's Henry's law constant (y/x). The surface
// exponent skor and the weir exponent wkor are raised by 1 + Lm / ghx; the
// surface loss and the total loss approach the equilibrium share
// ghx / (Lm + ghx).
struct CoverBalance {
    double cair = 0; // mol/m3 of air
    double Lm = 0, ghx = 0;
    double skor = 0, wkor = 0;
    double fs = 0;   // surface loss
    double ftot = 0; // surface and weir
    double app = 0;  // fractional approach to equilibrium
};

// KL and KLw in gmol/(cm2 s), areas of one clarifier (m2), Q the flow of all
// n clarifiers (m3/s). With `floorghx` ghx is raised to 1e-15 Lm after the
// exponents, for the total loss and the approach only.
CoverBalance coverbalance(double T, double hl, double Qg, double Q, double n, double KL, double A, double KLw,
                          double Aw, bool floorghx) {
    CoverBalance c;
    c.cair = airmolardensity(T);
    const double m = yxPerHl * hl;
    const double G = Qg * c.cair;
    c.Lm = (1000000.0 * Q / 18.0) / n;
    c.ghx = m * G;
    const double raise = 1.0 + c.Lm / c.ghx;
    c.skor = raise * klToMs * KL * n * A / Q;
    c.fs = 1.0 - (c.ghx / (c.Lm + c.ghx) * std::exp(-c.skor) + c.Lm / (c.Lm + c.ghx));
    c.wkor = raise * klToMs * KLw * n * Aw / Q;
    if (floorghx && c.ghx < 1e-15 * c.Lm) c.ghx = 1e-15 * c.Lm;
    c.ftot = 1.0 - (c.ghx / (c.Lm + c.ghx) * std::exp(-c.wkor - c.skor) + c.Lm / (c.Lm + c.ghx));
    if (c.Lm > 0 && c.ghx > 0) c.app = c.ftot / (1.0 - c.Lm / (c.Lm + c.ghx));
    return c;
}

void coverlines(Report& report, const std::string& kind, double U, double s) {
    detailline(report, "The " + kind + " clarifier has a cover.");
    detailline(report, "A headspace distance of 50 cm is assumed under the cover.");
    detailline(report, "The gas flow rate is " + fmtnum(U) + " cm/s based on 200 * the vent rate per area " + fmtnum(s) +
                           " m3/s per m2");
}

// The residence time, the Henry's law constant the coefficients use (that
// of the dissolved compound, as it stands) and the factor by which the
// sorbed share lowers the stripped fractions.
void sorptionlines(Report& report, double t, double hl, double fs, const resultrec& r) {
    detailline(report, "The residence time in the clarifier is " + maskfigure(t / 3600.0, "###.###") + " hrs.");
    detailline(report, "The Henry's law constant of " + fmtnum(hl) + " atm-m3/mol is used as it stands;");
    detailline(report, " the stripped fractions are multiplied by a adsorption factor of " + fmtnum(1.0 - fs) + ".");
    if (fs > 0) {
        detailline(report, "   solids fraction sorbed   " + fmtnum(r.fsolids) + ".");
        detailline(report, "   biomass fraction sorbed  " + fmtnum(r.fsludge) + ".");
        detailline(report, "   oil fraction sorbed      " + fmtnum(r.foil) + ".");
    }
}

constexpr const char* kGasSideModel = "The gas phase mass transfer is estimated using correlation 3, MacKay (1983).";

std::string gassideline(double kg) { return "Gas phase mass transfer " + fmtnum(kg) + " g mol/ cm2-s."; }

// What the clarifiers read alike: the inlet, the properties at the water
// temperature and pH, the control device and the cover.
struct ClarifierStart {
    ModelInlet in;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    bool covered = false;
    double s = 0; // vent air per area, m3/s per m2
    double U = 0; // gas speed, cm/s
};

ClarifierStart clarifierstart(Engine& e, std::int16_t unit, const std::string& kind) {
    ClarifierStart c;
    modelinlet(e.project, e.calc, unit, c.in, false);
    compoundprops(e.calc.curcompound, e.project, e.report, c.k1, c.kmax, c.dl, c.dv, c.vp, c.hl, c.in.temp, unit);
    const auto& p = e.calc.parmlist;
    e.calc.controleff = controlefficiency(e, unit, p[15], 15);
    c.covered = coveredunit(p);
    c.s = p[16];
    c.U = c.in.wind;
    if (c.covered) {
        c.U = kCoverGasSpeed * c.s;
        coverlines(e.report, kind, c.U, c.s);
    }
    return c;
}

// The loss over the weir of one clarifier, Lw m long with a drop of hw cm,
// by the weir correlation `sel`: the compound's coefficient referred to the
// falling sheet (Lw x hw), combined with the gas side kgw, gives the
// dissolved compound's exponent wkor over the flow Q of the n clarifiers.
struct WeirLoss {
    double klw = 0, KLw = 0; // gmol/(cm2 s)
    double Aw = 0;           // m2
    double wkor = 0, f = 0;
};

WeirLoss weirloss(Report& report, double Lw, double hw, double Q, double n, double dl, int sel, double kgw,
                  double hl) {
    double q = Q / n, pool = 0;
    const WeirTransfer weir = weirtransfer(report, Lw, q, hw / 100.0, dl, sel, pool);
    WeirLoss w;
    w.klw = weir.Kc / klToMs;
    w.KLw = dissolvedoverall(w.klw, kgw, hl);
    w.Aw = hw * Lw / 100.0;
    w.wkor = n * klToMs * w.KLw * w.Aw / Q;
    w.f = 1.0 - std::exp(-w.wkor);
    return w;
}

// The lists, the store of the emitted fraction fe (calc.unitfe keeps the
// share past the control device, also in resultlist 188) and the share
// removed with the solids in resultlist 187.
void storeclarifier(Engine& e, std::int16_t unit, const std::array<double, 10>& listed, double fe, double removed,
                    double area, double height) {
    Calc& calc = e.calc;
    listresults10(calc, listed);
    calc.unitfe = fe;
    storeunitresults(e.project, calc, unit, calc.unitfe, 0, removed, area, height, calc.controleff, 0);
    calc.resultlist[188] = calc.unitfe;
    calc.resultlist[187] = removed;
}

// A covered clarifier's vent air (m3/s at T C) to its vent link.
void handexhaust(Engine& e, std::int16_t& unit, const LinkVentFlow& linkventflow, double Qg, double T) {
    double exhaust = Qg, exhausttemp = T;
    if (linkventflow) linkventflow(e, unit, exhaust, exhausttemp);
}

} // namespace

void circularclarifiermodel(Engine& e, std::int16_t& unit, const LinkVentFlow& linkventflow) {
    const Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;
    const auto& p = calc.parmlist;
    const ClarifierStart c = clarifierstart(e, unit, "circular");
    const double n = c.in.count, Q = c.in.flow, T = c.in.temp, U = c.U, hl = c.hl, dl = c.dl, dv = c.dv;
    const double D = p[3], d = p[4], settled = p[5], hw = p[6], rim = p[7];
    const int selector = project.units[static_cast<std::size_t>(unit)].type == 25 ? weirPrimary : weirSecondary;
    if (n == 0 || hl == 0 || Q <= 0) {
        unworkedunit(calc);
        return;
    }
    if (!(D > 0) || !(d > 0)) {
        unitwithoutsize(e, unit, "clarifier", "no size", {3, 4}, "clarifier size",
                        "Circular clarifier", 0);
        return;
    }

    calc.resultlist[107] = D;
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const double A = kPi * D * D / 4.0;
    const double Qg = c.s * A;
    double fs = sorbedfraction(r);
    const double t = n * d * A / Q;
    const double vr = 100.0 * (D / 2.0) / t; // cm/s

    detailline(report, "Clarifier surface_____________");
    sorptionlines(report, t, hl, fs, r);
    detailline(report, "The aqueous HL used is " + maskfigure(yxPerHl * hl, "#.###e+00 (y/x)"));
    detailline(report, kGasSideModel);

    const double kg = kgsurface(report, U, 100.0 * D, dv, 3);
    double seventh = 0, eighth = p[8] > 0.01 ? 0.13 : 0.1;
    const double kl = klmodel(report, 10.0 * vr, 100.0 * d, dl, 2.0 * 10000.0 * (Q / n) / D, 7, seventh, eighth);
    double KL = 0;
    if (kg > 0 && hl > 0 && kl > 0) {
        fs = std::min(fs, kMostSorbed);
        KL = dissolvedoverall(kl, kg, hl);
    }
    const double skor = t * klToMs * KL / d;
    double fsurface = 1.0 - std::exp(-skor);
    if (c.covered && Qg == 0) fsurface = 0;
    const double removed = settled > 0 ? fs * settled : fs;

    detailline(report, gassideline(kg));
    detailline(report, "  The flow of water is " + fmtnum(1000000.0 * Q / n) + " cm3/s.");
    detailline(report, "  The effective flow depth in the clarifier is " + fmtnum(10.0 * d) + " cm.");
    detailline(report, "Clarifier model liquid phase mass transfer " + fmtnum(kl) + " g mol/cm2-s.");
    detailline(report, "Overall mass transfer " + fmtnum(KL) + " g mol/cm2-s.");
    detailline(report, "Clarifier weir emissions_____________");

    const double kgw = kgsurface(report, U, hw, dv, 3);
    const WeirLoss weir = weirloss(report, kPi * D * rim, hw, Q, n, dl, selector, kgw, hl);
    double fweir = weir.f;

    double app = 0;
    if (c.covered && Qg == 0) {
        fweir = 0;
        fsurface = 0;
    } else if (c.covered) {
        const CoverBalance b = coverbalance(T, hl, Qg, Q, n, KL, A, weir.KLw, weir.Aw, true);
        fsurface = b.fs;
        app = b.app;
        // The weir's share of what passes the surface.
        fweir = (b.ftot - b.fs) / (1.0 - b.fs);
        detailline(report, "Corrections due to cover effects________________");
        detailline(report, "The density of air in the vent is " + fmtnum(b.cair) + " g-m/m3");
        detailline(report, "The emitted air is " + fmtnum(Qg) + " m3/s");
        detailline(report, "Surface loss f = 1-(ghx/(Lm+ghx)*Exp(-skor)+Lm/(Lm+ghx)), where");
        detailline(report, "   f = " + fmtnum(b.fs));
        detailline(report, "   ghx is the product of gas rate mol/s and Henry's law, " + fmtnum(b.ghx));
        detailline(report, "   Lm is the liquid rate mol/s, " + fmtnum(b.Lm));
        detailline(report, "   skor is the ratio of the stripping rate to the flow rate, " + fmtnum(b.skor) + ".");
        detailline(report, "Total loss f = 1 -(ghx/(Lm+ghx)*Exp(-wkor- skor)+Lm/(Lm+ghx)), where");
        detailline(report, "   f = " + fmtnum(b.ftot) + ", with the weir contribution f= " + fmtnum(fweir));
        detailline(report, "   wkor is the ratio of the weir stripping rate to the flow rate, " + fmtnum(b.wkor) + ".");
        detailline(report, "Inlet data____________");
    }
    // Only the dissolved share strips: the weir takes what passes the
    // surface.
    fweir = (1.0 - fsurface) * (1.0 - fs) * fweir;
    fsurface *= 1.0 - fs;

    storeclarifier(e, unit,
                   {t / 3600.0, kg / 0.00409, klToMs * kl, klToMs * KL, fsurface, kgw / 0.00409, klToMs * weir.klw,
                    klToMs * weir.KLw, fweir, app},
                   fsurface + fweir, removed, A, 0);
    if (c.covered) handexhaust(e, unit, linkventflow, n * Qg, T);
}

void rectclarifiermodel(Engine& e, std::int16_t& unit, const LinkVentFlow& linkventflow) {
    Calc& calc = e.calc;
    Report& report = e.report;
    const auto& p = calc.parmlist;
    const ClarifierStart c = clarifierstart(e, unit, "retangular");
    const double n = c.in.count, Q = c.in.flow, T = c.in.temp, U = c.U, hl = c.hl, dl = c.dl, dv = c.dv;
    if (c.covered && report.printdetails == 1)
        printcompoundprops(calc.curcompound, report, c.k1, c.kmax, dl, dv, c.vp, hl);
    const double inlet = p[3], d = p[4], hw = p[6], Lw = p[7], length = p[8], W = p[9];
    if (Q < 0)
        roadmessageonce(e, "negative flow" + numtext(unit),
                        "The water flow through unit" + numtext(unit) +
                            " is below 0: the rectangular clarifier works out no losses for it.",
                        "TARVEN");
    if (n == 0 || !(Q > 0)) {
        unworkedunit(calc);
        return;
    }
    if (!(length > 0) || !(W > 0) || !(d > 0)) {
        unitwithoutsize(e, unit, "clarifier", "no size", {8, 9, 4}, "clarifier size",
                        "Rectangular clarifier", 0);
        return;
    }

    calc.resultlist[107] = c.covered ? 0.33 : W;
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const double A = length * W;
    const double storedarea = c.covered ? 0.0 : A;
    const double Qg = c.s * A;
    const double fs = std::min(sorbedfraction(r), kMostSorbed);
    const double Qcm = 1000000.0 * Q / n;

    double kl = 0; // m/s
    trenchkl(report, Qcm, inlet, 100.0 * W, dl, kl);
    const double t = n * d * A / Q;
    const double kg = kgsurface(report, U, 100.0 * length, dv, 3);
    if (kl == 0) {
        roadmessage(e, "kl = 0, a default of 1e-20 is assumed", "TARVEN", platform::Icon::None);
        kl = 1e-20;
    }
    const double klm = kl / klToMs;
    const double KL = dissolvedoverall(klm, kg, hl);
    const double skor = t * klToMs * KL / d;

    sorptionlines(report, t, hl, fs, r);
    detailline(report, kGasSideModel);
    detailline(report, gassideline(kg));
    detailline(report, "  The flow of water is " + fmtnum(Qcm) + " cm3/s.");
    detailline(report, "  The flow of water in the clarifier is introduced in a depth of " + fmtnum(inlet) + " cm.");
    detailline(report, "Trench model liquid phase mass transfer " + fmtnum(kl) + " m/s [trenchs].");
    detailline(report, "Overall mass transfer " + fmtnum(KL) + " g mol/cm2-s.");
    double fsurface = 1.0 - std::exp(-skor);
    if (c.covered && Qg == 0) fsurface = 0;

    const WeirLoss weir = weirloss(report, Lw, hw, Q, n, dl, weirPrimaryRectangular, kg, hl);
    double fweir = weir.f;
    detailline(report, "The exposed area of the waterfall is is " + fmtnum(weir.Aw) + " m2.");
    detailline(report, "The gas phase mass transfer for the weir is the same as the surface.");
    detailline(report, gassideline(kg));
    detailline(report, "Overall mass transfer " + fmtnum(weir.KLw) + " g mol/cm2-s.");
    detailline(report, "The weir mass transfer factor, Mtr, is " + fmtnum(weir.wkor) + " .");
    detailline(report, "The loss from the weir without equilibrium factors is " + fmtnum(weir.f) + ".");

    double app = 0;
    const double cair = airmolardensity(T);
    // Under a cover nothing strips without air, or without a dissolved share
    // that the air can take up.
    if (c.covered && (Qg == 0 || !((1.0 - fs) * hl > 0))) {
        fweir = 0;
        fsurface = 0;
    } else if (c.covered) {
        const CoverBalance b = coverbalance(T, hl, Qg, Q, n, KL, A, weir.KLw, weir.Aw, false);
        fsurface = b.fs;
        app = b.app;
        fweir = b.ftot - b.fs;
        detailline(report, "The density of air in the vent is " + fmtnum(b.cair) + " g-m/m3");
        detailline(report, "The emitted air is " + fmtnum(Qg) + " m3/s");
        detailline(report, "Surface loss f = 1-(ghx/(Lm+ghx)*Exp(-skor)+Lm/(Lm+ghx)), where");
        detailline(report, "   ghx is the product of gas rate mol/s and Henry's law, " + fmtnum(b.ghx));
        detailline(report, "   Lm is the liquid rate mol/s, " + fmtnum(b.Lm));
        detailline(report, "   skor is the ratio of surface stripping to the flow, " + fmtnum(b.skor) + ".");
        detailline(report, "   Total surface loss is " + fmtnum(b.fs) + ".");
        detailline(report, "Total loss f = 1 -(ghx/(Lm+ghx)*Exp(-wkor- skor)+Lm/(Lm+ghx)), where");
        detailline(report, "   skor is the ratio of weir stripping to the flow, " + fmtnum(b.wkor) + ".");
        detailline(report, "   ghx is the product of gas rate mol/s and Henry's law, " + fmtnum(b.ghx));
        detailline(report, "   Total loss (surface+weir) is " + fmtnum(b.ftot) + ".");
        detailline(report, "The fraction emitted from the waterfall is " + fmtnum(b.ftot - b.fs) + ".");
        detailline(report, "The fraction approach to equilibrium in the clarifier is " + fmtnum(app));
    }
    // Only the dissolved share strips, on either path.
    fweir *= 1.0 - fs;
    fsurface *= 1.0 - fs;
    detailline(report, "The sorption adjusted fraction emitted from the surface is " + fmtnum(fsurface) + ".");
    detailline(report, "The sorption adjusted fraction emitted from the waterfall is " + fmtnum(fweir) + ".");
    detailline(report, "Total fraction emitted from the clarifier is " + fmtnum(fsurface + fweir) + ".");

    // An open clarifier's weir loss is not reduced by its surface loss, so
    // the two may add up to more than the whole load.
    storeclarifier(e, unit,
                   {t / 3600.0, kg / 0.00409, klToMs * klm, klToMs * KL, fsurface, kg / 0.00409, klToMs * weir.klw,
                    klToMs * weir.KLw, fweir, app},
                   std::min(fsurface + fweir, 1.0), fs, storedarea, d);
    // feunit keeps the whole emitted fraction as the store leaves it: the
    // share the control device takes leaves the water as well.
    resultrec& stored = calc.unitresults[static_cast<std::size_t>(unit)];
    if (!c.covered) return;
    const double mw = calc.curcompound.mw;
    // The vent carries the air of all n clarifiers.
    const double air = n * Qg;
    if (air > 0)
        stored.yout = mw > 0 ? static_cast<float>(calc.unitfe * calc.inletconc * Q / (mw * cair * air)) : 0.0f;
    handexhaust(e, unit, linkventflow, air, T);
}

} // namespace tarven
