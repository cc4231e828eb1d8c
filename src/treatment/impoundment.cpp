/*
 * Works out where the compound entering a quiet pond goes: to the air, into biodegradation and
 * hydrolysis, off with solids, oil and diverted flows, or out with the water. Pond size and either
 * the flow or a given holding time fix the residence time. Upstream loads and diversions then give
 * F, the fraction held back from the rates. It has to be known first, because the dissolved
 * concentration, the final scaling and, in one mode, Henry's law depend on it. The model ends
 * early for a pond without volume or residence time.
 */
#include "treatment/impoundment.h"

#include "core/numtext.h"
#include "engine/divert.h"
#include "engine/loads.h"
#include "engine/resultstore.h"
#include "estimation/unitprops.h"
#include "transfer/correlations.h"
#include "treatment/dispersion.h"
#include "treatment/frame.h"
#include "treatment/mixedfate.h"
#include "treatment/storagetank.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

// The dispersion estimate of the report: neutral air at 4 m/s.
constexpr int kReportClass = 4;
constexpr double kReportWind = 4; // m/s

// The bounds keep 1 - F from going negative when the separately counted loads add up to more than
// the inlet load.
double share(double v) { return std::clamp(v, 0.0, 1.0); }

// The lines on the compound held by solids, biomass and oil.
void sorptionlines(Report& report, const resultrec& r, double F, double Fs, bool settle) {
    if (settle) {
        detailline(report, "The solids are assumed to settle in the lagoon base.");
        detailline(report, "The fraction sorbed (solids+water) is " + fmtnum(F));
    }
    detailline(report, "__Sorption partitioning of component_______");
    const double S = r.fsolids + r.fsludge + r.foil;
    detailline(report, "    The fraction sorbed on solids and oil is " + fmtnum(S) + ".");
    const double scale = S > 0 && Fs > 0 ? Fs / S : 1.0;
    detailline(report, "   solids fraction sorbed   " + fmtnum(r.fsolids * scale));
    detailline(report, "   biomass fraction sorbed  " + fmtnum(r.fsludge * scale));
    detailline(report, "   oil fraction sorbed      " + fmtnum(r.foil * scale));
}

} // namespace

void surfaceimpoundmentmodel(Engine& e, std::int16_t& unit) {
    Project& project = e.project;
    Calc& calc = e.calc;
    Report& report = e.report;

    // Inlet; a given holding time replaces the flow below.
    ModelInlet in;
    // The returned "no flow" answer is not used, because a pond with a holding time can be worked
    // out without an inflow.
    modelinlet(project, calc, unit, in, false);
    const double n = in.count;
    const double C = calc.inletconc;
    const double U = in.wind;
    double Q = in.flow;
    const double T = in.temp;

    const auto& p = calc.parmlist;
    const double D = p[4];
    // A pond without depth, length or width holds nothing for any time.
    auto nopond = [&] {
        saywithoutsize(e, unit, "surface impoundment", "no surface or depth", {3, 5, 4}, "surface impoundment size", "Surface impoundment");
    };
    if (D == 0) {
        nopond();
        return;
    }
    const double L = p[3];
    const double Wd = p[5];
    double X = p[6];
    int mode = p[7] == 1 ? 1 : 0;
    const double holding = p[8];
    const double rb = p[9];
    const bool settle = p[10] == 1;
    const double A = Wd * L;
    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(calc.curcompound, project, report, k1, kmax, dl, dv, vp, hl, T, unit);
    const double V = D * A;
    // Diameter of the circle with the pond's area, the effective fetch: 314 m2 gives sqrt(400) =
    // 20 m.
    const double de = std::sqrt(4 * A / 3.14);

    calc.unitfe = 0;
    calc.controleff = 0;
    // Written as a negation so that a volume that is not a number ends here too, along with zero
    // and negative ones.
    if (!(V > 0)) {
        nopond();
        return;
    }

    // Residence time, hours.
    double t = 0;
    if (holding > 0) {
        mode = 1;
        // A month is 730.5 hours here. One month in a pond of 2629.8 m3 gives Q = 0.001 m3/s and a
        // wflow of 1.
        t = holding * 365.25 / 12 * 24;
        // Has to run before Q is replaced, so that it receives the flow found at the inlet.
        checkholdingtime(e, holding, V, Q, unit);
        Q = V / t / 3600;
        project.units[static_cast<std::size_t>(unit)].wflow = static_cast<float>(1000 * Q);
        detailline(report, "The average flow for specified holding time is volume/residence time " + fmtnum(Q) +
                               " m3/s. ");
    } else if (Q > 0) {
        // V is one pond and Q the flow shared by all n: two ponds of 3600 m3 at 0.5 m3/s hold the
        // water 4 hours.
        t = n * (V / Q) / 3600;
    }
    // Neither flow nor holding time: t is still 0, and the divisions by t below could not be done.
    if (!(t > 0)) return;

    // What enters with the water, and what settles or leaves through the
    // diversions.
    double solids = 0, biomass = 0, oil = 0, dissolved = 0;
    sumupstream(project, &calc, unit, solids, biomass, oil, dissolved);
    calc.inletsolids = solids + biomass + oil;
    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const DivertShares d = divertslots(project, calc, unit);
    double F = 0, Fs = 0;
    if (r.cin > 0) {
        // Only the dissolved part of the load goes with the diverted water:
        // the oil and sorbed parts are counted on their own.
        const double held = static_cast<double>(r.foil) + r.fsludge + r.fsolids;
        // The floor at 0 covers held shares that add up to more than 1.
        const double inwater = d.inwater * std::max(1 - held, 0.0);
        F = share((d.withoil + d.sludgekept + inwater + d.sludgediverted) / r.cin);
        Fs = share((d.sludgekept + d.sludgediverted) / r.cin);
    }

    // Biomass grown from the dissolved solids, g/s.
    double Pb = V * X * rb / 3600 * 1000 / 1000 / 2;
    // Growth may use at most half the dissolved solids load, and a larger figure is cut to 95% of
    // that half: with 10 g/s dissolved, 7 g/s becomes 4.75 and fdissol 0.95.
    if (Pb > dissolved / 2) Pb = 0.95 * dissolved / 2;
    r.fdissol = Pb > 0 && dissolved / 2 > 0 ? static_cast<float>(Pb / (dissolved / 2)) : 0.0f;
    r.bios = static_cast<float>(Pb);

    const double f = static_cast<float>(de / D);
    detailline(report, "The residence time in the unit is " + fmtnum(t) + " hr. (" + fmtnum(t / 24) + " days.)");
    if (Q == 0) detailline(report, "The residence time was specified.");
    detailline(report, "The fetch to depth ratio (effective width/depth) is " + fmtnum(f) + ".");
    sorptionlines(report, r, F, Fs, settle);

    // Surface coefficients and Henry's law.
    const double kg = kgsurface(report, U, 100 * de, dv, 2);
    double seventh = 0, eighth = 1;
    const double kl = klmodel(report, U, f, dl, T, 6, seventh, eighth);
    // With model option 1 the sorbed fraction lowers Henry's constant, and with it KL and the
    // stored koc: F = 0.2 turns 0.001 into 0.0008.
    const double H = project.generalSettings().modelOption() == 1 ? hl * (1 - F) : hl;
    const double KL = overallcoefficient(kl, kg, H);
    r.kl = static_cast<float>(klToMs * kl);
    r.kg = static_cast<float>(kgToMs * kg);
    r.koc = static_cast<float>(yxPerHl * H);

    // First-order rates (per hour) and the fate in the pond.
    const double ks = klToMs * KL / D * 3600;
    double k = ks, kh = 0;
    addhydrolysis(calc, k, kh);
    double fbio = 0, fe = 0, ratio = 0, growth = 0, zeroed = 0;
    // Only the dissolved concentration goes in, so the fractions that come back refer to the
    // dissolved part. The first-order rate k covers surface loss and hydrolysis together, hence
    // the split below.
    monodfractions(calc.curcompound, (1 - F) * C, X, kmax, k, ks, 0, growth, t, calc.unitconc, fbio, fe, ratio, mode,
                   0, zeroed, 0);
    // The first-order removal split by each path's share of the rate:
    // hydrolysis is removal in the water, never an emission.
    double fh = 0;
    if (k > 0) {
        // Must come before fe is overwritten. With ks 0.03, kh 0.01 and fe 0.4, hydrolysis takes
        // 0.1 and 0.3 stays as emission.
        fh = fe * kh / k;
        fe = fe * ks / k;
    }
    // Turns fractions of the dissolved part into fractions of the whole load: 0.3 with F = 0.2
    // becomes 0.24.
    fh *= 1 - F;
    fe *= 1 - F;
    fbio *= 1 - F;
    if (kh > 0) {
        detailline(report, "  Hydrolysis______________________________________");
        detailline(report, "The hydrolysis rate is " + fmtnum(kh) + "/hr.");
        detailline(report, "The fraction removed by hydrolysis is " + fmtnum(fh));
        detailline(report, "The hydrolysis rate is included with the biorate");
        detailline(report, "The fraction removed bio without hydrolysis is " + fmtnum(fbio));
        detailline(report, "The fraction removed bio plus hydrolysis is " + fmtnum(fbio + fh));
    }
    // Added only after the lines above have shown biodegradation and hydrolysis apart; from here
    // on fbio holds both.
    fbio += fh;

    if (report.printdetails == 1) {
        const double q = fe * C * Q / A; // g/s per m2
        const double c = areadispersion(L, 0, kReportClass, q, kReportWind);
        double sy = 0, sz = 0;
        dispersion(e.databases.dispersion, L, kReportClass, sy, sz);
        report.printline("ISC estimation of downwind concentrations");
        report.printline("  stability class " + fmtnum(kReportClass));
        report.printline("  area rate (ug/s-m2)= " + fmtnum(1e6 * q));
        report.printline("  windspeed (m/s)= " + fmtnum(kReportWind));
        report.printline("  concentration (ug/m3)= " + fmtnum(1e6 * 2 * c));
        const double mw = calc.curcompound.mw;
        // Grams per m3 over mw, times 0.0224 m3/mol, is a mole fraction: a doubled c of 0.001 at
        // mw 100 prints 224 ppb. A zero weight prints 0.
        report.printline("  concentration (ppb)= " + fmtnum(mw != 0 ? 1e9 * 0.0224 * 2 * c / mw : 0.0));
        report.printline("  the vertical sigmaz is " + fmtnum(sz) + " at " + fmtnum(L) + " m.");
    }

    listresultsconv(calc, {kg, kl, KL, fe, fbio, 0, 0});
    // mg/L times m3 is grams, and over the residence time in seconds this is a load in g/s. The
    // emission r.e below uses the same basis, so it equals fe times this load.
    r.cin = C * V / t / 3600;
    storeunitresults(project, calc, unit, fe, fbio, 0, A, 0, 0, F);
    calc.unitfe = fe;
    r.e = fe * C * V / t / 3600;
    // What leaves with the water: neither emitted, biodegraded nor settled
    // or diverted.
    calc.resultlist[192] = (1 - fe - fbio - F) * C;
    detailline(report, "Emission factor " + fmtnum(r.e * 1000000.0 / A * 60) + " ug/m2-min.");
}

} // namespace tarven
