/*
 * Works out what the water of two rectangular ground-level channels loses over one unit, reading
 * the unit record and the results that earlier steps left and writing the loss back into those
 * results. Both models return at once for a unit that is not a collection unit, get the depth from
 * cross-section over width, and take the liquid film from the trench correlation. They part after
 * that: the open drain puts a gas film in series and decays the load over the residence time,
 * while the covered one sets the speed of its air from the water surface and solves one
 * equilibrium stage. Both overwrite shared values in calc that later steps may read.
 */
#include "collection/channels.h"

#include "collection/stage.h"
#include "collection/unitaccess.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/resultstore.h"
#include "transfer/correlations.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kRoughness = 0.21336;  // cm (0.007 ft), the channel wall
constexpr double kAirViscosity = 0.00018; // g/(cm s)
constexpr double kGallonsPerMinute = 0.0159763552; // per cm3/s, as the trench reports its flow

// The water depth of a channel of width B (cm) holding the cross-section
// A (cm2); 0 for a channel without width or water.
double channeldepth(double A, double B) { return B > 0 && A > 0 ? A / B : 0; }

} // namespace

double trenchsurfacevelocity(Engine& e, int unit, double v, double h) {
    double ks = kRoughness;
    bool stopped = false;
    const double vs = logprofilevelocity(v, ks, h, stopped);
    // The key holds the unit number, so each trench gets its own message, and conduitrun, which
    // calls this function too, does not repeat it for the same trench.
    if (stopped)
        roadmessageonce(e, "trench profile" + std::to_string(unit),
                        "The water of unit" + numtext(unit) + " stands " + fmtnum(h) +
                            " cm deep in its trench, too deep for the velocity profile of the stream. The unit's "
                            "mean water velocity is taken for the velocity at its surface.",
                        "Covered trench");
    return vs;
}

void udrainmodel(Engine& e, std::int16_t& unit) {
    if (!collectionunit(unit)) return;
    unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    Calc& calc = e.calc;
    Report& rep = e.report;

    const double U = e.project.generalSettings().windSpeed();
    // The flow goes from L/s to cm3/s and the width below from m to cm, while leng is already in
    // cm; the depth, velocity and time that follow rely on cm throughout.
    const double Q = 1000.0 * u.wflow;
    const double S = u.slope;
    const double Koc = r.koc;
    const double B = 100.0 * u.rad;
    const double L = u.leng;
    const double A = L * B;
    r.area = static_cast<float>(A / 10000);
    const double Lc = std::sqrt(std::max(A, 0.0));
    const double h = channeldepth(u.csectl, B);

    double kl = 0;
    trenchkl(rep, Q, h, B, r.dl, kl);
    // kg comes in mol/(cm2 s) but kl is in m/s, so the sum below turns kl back with 0.18 before
    // adding the resistances. With kl = 1e-5 and kg x Koc = 1e-4 they are 18000 and 10000, and KL
    // = 0.18 / 28000, about 6.4e-6 m/s.
    const double kg = kgsurface(rep, U, Lc, r.dv, 3);
    // Without a partition the gas film carries nothing.
    const double KL = kg == 0 || kl == 0 || Koc == 0 ? 0 : 0.18 / (0.18 / kl + 1 / (kg * Koc));
    r.kl = static_cast<float>(kl);
    r.kg = static_cast<float>(240 * kg);

    // A positive h also proves a positive B, since channeldepth returns 0 without width, so
    // neither division can meet a zero.
    const double v = h > 0 ? Q / h / B : 0;
    double rate = 0, t = 0;
    if (Q != 0 && h > 0 && v != 0) {
        // The 100 turns KL into cm/s to match h. KL = 1e-5 m/s over 10 cm gives 1e-4 per second;
        // 3000 cm at 30 cm/s takes 100 s, so fe = 1 - exp(-0.01), about 0.00995.
        rate = 100 * KL / h;
        t = L / v;
    }
    const double fe = 1 - std::exp(-rate * t);
    calc.unitfe = fe;
    // A drain without width or length has no surface to emit from.
    if (Q > 0 && !(B > 0 && L > 0)) {
        // The model goes on after this message: without width the depth is 0 and without length
        // the time is 0, so fe is 0 and the results are still written.
        const ParamDatabase& db = e.databases.params;
        const SizeField fields[] = {{unitfieldcaption(db, u.type, "rad"), B}, {unitfieldcaption(db, u.type, "leng"), L}};
        roadsizeless(e, unit, "no surface", fields, "drain size", "U drain");
    }

    // The open drain carries no gas down its line: none leaves there either.
    r.gmline = 0;
    // Must be cleared before the next line, which then gives ventdiff as minus ventgas.
    u.uvent = 0;
    r.ventdiff = u.uvent - r.ventgas;
    r.feline = fe;
    r.feunit = 0;
    r.vout = 0;
    r.yout = 0;

    if (stepdetails(e)) {
        rep.printline("The slope of the U drain is " + fmtnum(S));
        rep.printline("The water velocity is " + fmtnum(v) + " cm/s.  (" + fmtnum(v / 2.54 / 12) + " ft/s.)");
        rep.printline("The depth of the water is " + fmtnum(h) + " cm (" + fmtnum(h / 2.54) + " in.)");
        rep.printline("Kl= " + fmtnum(r.kl) + " m/s;  Kg= " + numtext(r.kg) + " m/s");
        rep.printline("the ratio of the mass transfer to depth is " + numtext(static_cast<float>(rate)));
        rep.printline("The residence time in the trench is " + numtext(static_cast<float>(t)) + " sec.");
        rep.printline("fraction emitted " + fmtnum(r.feline));
    }

    listresultsconv(calc, {0, 0, 0, fe, 0, 0, 0});
    r.e = fe * r.cline;
    r.eline = r.e > 0 ? r.e : 0.0;
    r.feline = fe;
    r.fbio = 0;
}

void coveredtrenchmodel(Engine& e, std::int16_t& unit) {
    if (!collectionunit(unit)) return;
    const unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    Calc& calc = e.calc;
    Report& rep = e.report;

    const double Q = 1000.0 * u.wflow;
    const double S = u.slope;
    const double Koc = r.koc;
    const double B = 100.0 * u.rad;
    const double Lft = u.leng / 2.54 / 12;
    const double T = u.temp;
    // A channel without width or water holds no stream to drag the air.
    const bool water = B > 0 && u.csectl > 0;
    double h = channeldepth(u.csectl, B);

    double kl = 0;
    trenchkl(rep, Q, h, B, r.dl, kl);
    r.kl = static_cast<float>(kl);

    const double v = water ? Q / u.csectl : 0;
    const double H = 100.0 * u.rsv1;
    // For a trench with width and water this is negative just when the water stands above H, and
    // that branch below does not use it, so the square root for D gets no negative area.
    const double Ah = B * H - u.csectl;
    const double rho = moistairdensity(T, 100);
    // Needs the full depth, so it comes before h is cut to H for a filled trench.
    const double vs = trenchsurfacevelocity(e, unit, v, h);

    double G = u.uvent;
    double Re = 0;
    const bool filled = H < h;
    if (filled) {
        // Only the local flow is stopped; the unit record keeps its uvent, whose sign still picks
        // y0 further down.
        G = 0;
        h = H;
        calc.headspacevelocity = 0;
    } else {
        const double va = 0.5 * vs;
        // The rounded value is stored, so Re and the report agree with it; conduitrun falls back
        // on this field when csecth is not positive.
        calc.headspacevelocity = leadingnumber(fmtnum(va));
        // Diameter of a circle with 0.67 of the headspace area: 3500 cm2 gives about 54.6 cm.
        const double D = 2 * std::sqrt(0.67 * Ah / hydraulicsPi);
        Re = calc.headspacevelocity * D * rho / kAirViscosity;
    }

    if (stepdetails(e)) {
        const unitrec& general = e.project.generalSettings().record();
        // A trench of no height is full once it holds water.
        const double full = H > 0 ? h / H : (filled ? 1.0 : 0.0);
        rep.printline(" ");
        rep.printline("Covered Ground Level Trench (U drain);   UNIT:" + numtext(unit));
        rep.printline("width " + fmtnum(B) + " cm;  Rho " + fmtnum(rho) + " g/cc;  Visc " + fmtnum(kAirViscosity) +
                      " cp");
        rep.printline("Liquid Depth " + fmtnum(h) + "cm;  Slope " + fmtnum(S) + ";     Roughness  " +
                      fmtnum(kRoughness) + " cm ");
        rep.printline("Length " + fmtnum(Lft) + " ft;  Friction Factor" + numtext(general.fra) +
                      "      Manning coef " + fmtnum(e.project.generalSettings().roughness()));
        rep.printline("Headspace temp. " + numtext(u.temp) + " C;  Humidity " + fmtnum(100) +
                      " %;       Water temp. " + fmtnum(T) + " C");
        rep.printline("Velocity " + numtext(static_cast<float>(v)) + " cm/s;   Flow " +
                      fmtnum(u.csectl * v * kGallonsPerMinute) + " gal/min");
        rep.printline("________drag_____________");
        rep.printline("average water velocity " + fmtnum(v) + " cm/s.   Fraction full: " + fmtnum(full));
        rep.printline("average water surface velocity " + fmtnum(vs) + "cm/sec");
        rep.printline("velocity of air from internal recirculation  " + fmtnum(calc.headspacevelocity) + " cm/sec");
        rep.printline("Reynolds number for internal air flow " + fmtnum(Re));
        rep.printline(" ");
    }

    const double c = Q > 0 ? r.cin / Q : 0;
    // Only air running against the water (negative uvent) brings compound in; otherwise it enters
    // clean.
    const double y0 = u.uvent < 0 ? r.yout : 0;
    double Xo = 0, Yo = 0, N = 0;
    const double fe = water ? headspaceloss(calc, Q, G, Koc, T, c, Xo, y0, Yo, N, 1) : 0;
    // Water that takes compound up from the gas emits none: its gain is a
    // load the run of conduit books as arriving by transfer (cmtr).
    r.feline = std::max(fe, 0.0);
    r.feunit = 0;
}

} // namespace tarven
