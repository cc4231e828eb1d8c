/*
 * Writes the aerator section of a basin's detailed report. A short block sets the stripping time
 * constant against pumping and residence time; a switch in the project adds a long analysis of
 * mixing, oxygen, water loss and biomass. The long part first settles its settings, then finds
 * water and oxygen transfer by running the agitated-surface calculation again with report lines
 * off, and derives the balances it prints from those two coefficients. It reads results the
 * basin's own evaluation left in resultlist (172, 175, 179, 300, 301), so it must run after that
 * evaluation.
 */
#include "treatment/aeratorreport.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "estimation/watervapor.h"
#include "treatment/mixedfate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

const std::string kRule = "=========================================";

// A quotient whose divisor is 0 shows 0 in the report.
double over(double a, double b) { return b != 0 ? a / b : 0.0; }

std::string num(double v) { return fmtnum(v); }

// The analysis settings: the first source that holds a value wins.
struct Settings {
    double Y = 0.73;   // g biomass per g compound
    double kd = 0.16;  // biomass decay, per day
    double fd = 0.0002; // share of the pumping lost as drift
    double Cr = 2;     // ppm O2 in the agitator return
    double B = 1;      // g O2 per g compound (BOD)
    double D = 1.5;    // g O2 per g compound (COD)
    double E = 0.067;  // dispersion factor, m2/s
    double RH = 0;     // relative humidity of the air, %
    double Rm = 11.3;  // measured DOUR, ppm O2/h
};

// An entry in the conc array of waste 98 comes first, then for some settings the spare value of
// the waste with the same number, then the compound's database record, then the default in
// Settings. Entries count only above 0, so an entered 0 means not given: a humidity entry of 0
// falls back to the general setting rather than meaning dry air.
Settings readsettings(Engine& e) {
    const Project& project = e.project;
    const auto& wastes = project.wastes;
    const auto entry = [&](int k) { return static_cast<double>(wastes[98].conc[static_cast<std::size_t>(k)]); };
    const auto setvalue = [&](int w) { return static_cast<double>(wastes[static_cast<std::size_t>(w)].spare); };

    // The compound's extended record, read into a record of our own; a
    // compound without a database number has none.
    compoundrec extended;
    const long number = e.calc.curcompound.number;
    if (number >= 1) e.databases.compounds.readExtended(number, extended);
    // The extended record's dl and dv are read here as biomass yield and decay rate, not as
    // diffusivities. A 0 in either leaves the default standing.
    const double yield = extended.dl, decay = extended.dv;

    Settings s;
    if (entry(50) > 0) s.Y = entry(50);
    else if (setvalue(50) > 0) s.Y = setvalue(50);
    else if (yield != 0) s.Y = yield;
    if (entry(51) > 0) s.kd = entry(51);
    else if (setvalue(51) > 0) s.kd = setvalue(51);
    else if (decay != 0) s.kd = decay;
    // These five have no second source: without an entry above 0 the default holds.
    if (entry(52) > 0) s.fd = entry(52);
    if (entry(53) > 0) s.Cr = entry(53);
    if (entry(54) > 0) s.B = entry(54);
    if (entry(55) > 0) s.D = entry(55);
    if (entry(56) > 0) s.E = entry(56);
    s.RH = entry(57) > 0 ? entry(57) : static_cast<double>(project.generalSettings().relativeHumidity());
    if (entry(58) > 0) s.Rm = entry(58);
    else if (setvalue(58) > 0) s.Rm = setvalue(57);
    return s;
}

// The overall transfer coefficient (m/s) of a gas of diffusivities Dv and Dl
// (cm2/s) and Henry's law H (y/x) at the basin's aerators, without report
// lines and without touching the basin's coefficients or inputs.
double transfer(Engine& e, const AeratorInputs& in, double Dv, double Dl, double H) {
    // agitatedsurface can write back to these arguments, so it gets copies and the caller's inputs
    // stay as they were. It still works on the shared calc, which is why aeratorreport saves and
    // restores resultlist 300 and 301 around its calls.
    double dimp = in.dimp, eta = in.e, alpha = in.alpha, a = in.a;
    return agitatedsurface(e.project, e.calc, e.report, in.L, in.h, in.rpm, dimp, Dv, in.P, eta, alpha, a, in.n, Dl,
                           H, in.A, 1);
}

} // namespace

// Oxygen saturation of water (ppm) at T (C), interpolated between five table points; 20 C gives
// 9.1.
void oxygensaturation(float T, float& saturation) {
    interpstr(5, T, saturation, "    0   10   20   30   40", " 14.6 11.3  9.1  7.5  6.4");
}

// Prints nothing unless printdetails is 1. The flow Q must be above 0, because the oxygen and
// water-loss steps divide by it directly. Lengths L and h are in cm, A in m2, t in hours, X in
// g/L, flows in m3/s.
void aeratorreport(Engine& e, const AeratorInputs& in) {
    Report& report = e.report;
    if (report.printdetails != 1) return;
    auto& rl = e.calc.resultlist;
    const auto print = [&](const std::string& text) { report.printline(text); };

    const double h = in.h, A = in.A, Q = in.Q, t = in.t, Qp = in.Qp, fb = in.fb, X = in.X;
    // One m2 of surface at 1 cm depth holds 10 L, so 1000 m2 at 300 cm gives 3,000,000 L.
    const double V = 10.0 * A * h;                             // L
    // Time to pump the volume once, in minutes: 3,000,000 L at 1 m3/s takes 50. The value 0 stands
    // for no pumping and is tested as such below.
    const double Tp = Qp > 0 ? V / Qp / 1000.0 / 60.0 : 0.0; // min
    const double ts = rl[179];                           // min

    // Depth in metres over the time constant in seconds: 300 cm and 100 min give 3 / 6000 = 0.0005
    // m/s.
    print(" The effective KL (surface + diffused air) is " + num(over(h / 100.0, ts * 60.0)) + " m/s. ");
    print(" The effective stripping time (surface + diffused air) is " + num(ts) + " minutes. (" + num(ts / 60.0) +
          " hrs.)");
    print(" The pump mixing time is 5 x the pumping recirculation time, " + num(5.0 * Tp) + " min.");
    print(" The ratio of the mixing to the stripping (surface + diffused air) is " + num(over(5.0 * Tp, ts)));
    print(" The mean residence time is " + num(60.0 * t) + " min. (" + num(t) + " hr.)");
    print(" The ratio of the pump mixing to the residence time is " + num(over(5.0 * Tp, t * 60.0)));

    // The long analysis needs this switch to be exactly 1.
    if (e.project.wastes[54].spare != 1.0f) return;

    // 1, 2. Own copies of the inlet concentration and the temperature.
    const double C = in.C == 0 ? 1.0 : in.C;
    // C can no longer be 0: an inlet of 0 was replaced by 1 ppm, which keeps the later divisions
    // by C defined.
    const double P = in.P, n = in.n, a = in.a, L = in.L;
    // Taken before the transfer calls below can overwrite these elements; they are printed at the
    // end and put back for the basin's own report.
    const double Kr = rl[300], Ksp = rl[301];

    // 3, 4. Settings and the water vapour of the air.
    const Settings s = readsettings(e);
    // A humidity share of 1 makes yw the mole fraction of saturated air at the water temperature;
    // the second call gives ya for the outside air at its own temperature and humidity.
    double Tw = in.T, one = 1, yw = 0, z = 0;
    watervapor(Tw, one, yw, z);
    double Ta = e.project.generalSettings().airTemperature();
    double rh = s.RH / 100.0, ya = 0;
    watervapor(Ta, rh, ya, z);
    const double Qd = Qp * s.fd;

    // 5. Pumping, dispersion and the oxygen the aerators could give.
    print(kRule);
    print("    Surface aerator pumping analysis__________");
    if (Tp > 0) {
        print("        The mix time for 5 turnovers is " + num(5.0 * Tp) + " minutes.");
        print("        The stripping time constant is " + num(ts) + " minutes. (" + num(ts / 60.0) + " hours.)");
        if (ts > 0) {
            print("        The ratio of 5 turnover times to stripping time is " + num(5.0 * Tp / ts));
            if (5.0 * Tp / ts < 0.05) print("        This is a favorable ratio for reducing air emissions.");
        }
    } else {
        print("        There is no pump rate specified in (18) m3/s per agitator.default 0.1 per HP");
    }
    if (n > 0) {
        print("        The total power of surface aeration is " + num(n * P) + " Hp.");
        print("        The volume of the system is " + num(V) + " L. (" + num(V / 1000.0) + " M3.)(" +
              num(V / 3785.0) + " gal.)");
        if (V > 0) {
            // 100 hp in 3,000,000 L gives 33.3 HP per 1000 m3, within the range printed below. The
            // factor 3785 is the litres in 1000 gallons.
            print("        The power per volume is " + num(n * P / V * 1000000.0) + " HP/1000-M3 (" +
                  num(n * P / V * 3785.0) + " Hp per 1000 gal.)");
            print("        Good mixing is 20-50 HP/1000 M3.");
        }
        if (A > 0) print("        The fraction of surface that is agitated is " + num(n * a / A) + ".");
    }
    print(kRule);
    print("    Aerator dispersion analysis__________");
    const double Lm = L / 100.0;
    print("        The dispersion factor in the unit is  " + num(s.E) + " m2/s.");
    print("        The retention time in the reactor is  " + num(t) + " hours.");
    print("        The distance across the reactor is    " + num(Lm) + " m.");
    if (t > 0) {
        // N is E t / L² with t in seconds. For E = 0.067, t = 10 h and 50 m, N is 0.965.
        const double N = over(s.E, Lm * Lm / t / 3600.0);
        // Mixing time as a share of residence time: N = 0.965 gives 0.205, or 2.05 h of 10 h. The
        // fitted curve would fall below 0 near N = 7.5, so above 6 a fixed 0.01 takes over. N is 0
        // when the length is 0, and the power must not be taken then.
        const double r = N > 6 ? 0.01 : (N > 0 ? 0.314375 * std::pow(N, -0.5) - 0.114921 : 0.0);
        const double ratio = over(t * r, ts / 60.0);
        print("        The average velocity across the reactor is " + num(Lm / t) + " m/hr.");
        print("        The dispersion number (D/UL) is " + num(N));
        print("        The mixing time ratio is " + num(r));
        print("        The mixing time is " + num(t * r) + " hrs.");
        print("        The stripping time constant is " + num(ts / 60.0) + " hrs.");
        print("        The ratio of mixing time to stripping time is " + num(ratio));
        print(ratio < 0.05 ? "        This is a favorable ratio for reducing air emissions."
                           : "        A ratio that is less than 0.05 is a favorable ratio for reducing air emissions.");
    }
    print(kRule);
    print("    Surface aerator oxygen analysis__________");
    // Grams of oxygen per m3 of inflow, which is ppm: 100 hp at a flow of 0.1 m3/s gives 252.
    print("        At 2 lb O2/Hp-hr the transfer is " + num(P * n * 2.0 * 453.6 / Q / 3600.0) + " sBOD");
    // Pounds per hour become mol/s, then m3/s at 0.0224 m3/mol; dividing by 0.21 turns the oxygen
    // into the volume of air that carries it. 100 hp gives 0.084 m3/s.
    print("        At 2 lb O2/HP-hr the oxygen rate is " + num(P * n * 2.0 / 3600.0 / 32.0 * 453.6 * 0.0224 / 0.21) +
          " m3/s");

    // 6. Water and oxygen transfer at the aerators, without step lines; the
    // gas-side values the basin's own evaluation left stay for its report.
    report.printdetails = 0;
    // For water itself the liquid mole fraction is 1, so the saturated mole fraction yw serves as
    // its Henry's law constant.
    const double kw = transfer(e, in, 0.26, 2.6e-5, yw);
    // Evaporation is driven by the gap to saturation: with ya at 40% of yw, 60% of kw A
    // evaporates. Air holding more vapour than yw makes Qe negative, a gain of water.
    const double Qe = kw * A * (1.0 - over(ya, yw));
    float Csf = 0;
    oxygensaturation(static_cast<float>(in.T), Csf);
    const double Cs = Csf;
    const double ko = transfer(e, in, 0.17, 2.4e-5, 2000);
    // Setting 1 outright restores the earlier state, since the function returns at its top for any
    // other value.
    report.printdetails = 1;
    rl[300] = Kr;
    rl[301] = Ksp;

    // 7. Oxygen.
    const double dC = Cs - s.Cr;
    // Oxygen added per m3 of inflow; ko A = 0.5 m3/s, dC = 7.1 and Q = 0.1 give 35.5 ppm. The next
    // line spreads the same mass over the pumped flow instead, so Qp = 1 raises the water by only
    // 3.55 ppm.
    const double Oa = ko * A * dC / Q;
    const double Cx = Qp > 0 ? s.Cr + ko * A * dC / Qp : 0.0;
    // Nt takes the full saturation as driving force, as for water holding no oxygen; Nm takes dC
    // and so is the rate under the basin's conditions. Both turn g/s into lb/hr per HP.
    const double Nt = n * P > 0 ? ko * A * Cs / n / P * 3600.0 / 453.6 : 0.0;
    const double Nm = n * P > 0 ? ko * A * dC / n / P * 3600.0 / 453.6 : 0.0;
    const double Wt = Nm * P * n * 24.0 / 2000.0;
    // 8. Biomass and oxygen demand.
    const double Xs = over(24.0 * s.Y * C * fb, t * s.kd);
    // Biomass decayed during one residence time, in ppm: X = 2 g/L, kd = 0.16 per day and t = 10 h
    // give 133.
    const double Xd = 1000.0 * X * s.kd / 24.0 * t;
    // COD less BOD is the demand left in the biomass grown, here per gram of biomass: (1.5 - 1) /
    // 0.73 = 0.685.
    const double Ob = (s.D - s.B) / s.Y;
    const double Oe = Ob * Xd;
    // Oxygen left for the compound after decay has taken its part. It goes negative when decay
    // needs more than the aerators supply, and Ra follows it.
    const double Sb = Oa - Oe;
    const double Rt = over(100.0 * 3600.0 * ko * dC, h);
    const double Rw = over(s.B * C * fb, t) + over(Oe, t);
    // An upper bound that counts all the oxygen in the blown air as dissolved, at 0.0244 m3/mol
    // and 32 g/mol. Air at 0.1 m3/s into 3000 m3 gives 31.5 ppm/h.
    const double Rs = over(32.0 * 0.2 * (3600.0 * in.Qa / 0.0244), h * A / 100.0);
    const double Rk = X * s.B * in.Kmax;
    const double dz = 2.0 * std::sqrt(a / 3.14);
    // 9. Water lost to drift and evaporation.
    const double lost = (Qd + Qe) / Q;
    // Drift and evaporation together may exceed the inflow; the outflow then stops at 0, and Xe
    // below takes the decay-only value Xs.
    const double Qo = lost > 1 ? 0.0 : Q * (1.0 - lost);
    // 10, 11. Air limitation and the oxygen balance on the inlet.
    const double Ra = Sb / s.B;
    const double Cb = C * fb;
    const double Xb = s.Y * Cb;
    const double Oc = s.B * Cb;
    const double Om = Xb * Ob;
    // Yield cancels between Xb and Ob, so Ot equals D times Cb: 80 ppm degraded needs 80 + 40 =
    // 120 ppm at the defaults. The COD estimate printed later therefore returns D.
    const double Ot = Oc + Om;
    const double Wd = Ot * Q * 24.0 * 3600.0 / 2000.0 / 453.6;
    // 12. Biomass in the basin: the outflow (L/s) against the decay (L/s).
    const double Xe = Qo == 0 ? Xs : over(1000.0 * Q * s.Y * C * fb, 1000.0 * Qo + V * s.kd / 3600.0 / 24.0);
    // 13. The quiescent gas side raised by the aerator power per area.
    const double x = over(P * in.e, a) * 0.3048 * 304.8;
    // The factors in x give hp per 1000 ft2 of agitated area, and h / 30.48 is the depth in feet.
    // Without power the factor is 1 and the quiescent value stands; without agitated area the
    // result is 0.
    const double Kalt = a != 0 ? rl[175] * (1.0 + 0.0586 * std::pow(x, 1.75) * h / 0.3048 / 100.0) : 0.0;

    // 14.
    print("      mixing zone diameter (m) " + num(dz));
    print("      Estimated oxygen overall mass transfer (m/s) " + num(ko));
    print("      Saturated oxygen at process temperature (ppm O2) " + num(Cs));
    print("      Oxygen concentration in agtator return (ppm O2) " + num(s.Cr));
    print("         Estimated oxygen max driving force (ppm O2) " + num(dC));
    print("         Estimated oxygen in water exiting agitators (ppm O2) " + num(Cx));
    print("      Predicted max overall oxygen transfer " + num(Nm) + " lb O2/HP-hr " + num(Wt) + " tons O2/day");
    print("      Predicted test conditions oxygen transfer " + num(Nt) + " lb O2/HP-hr");
    print("      Time for agitator turnover " + num(Tp) + " minutes.");
    print("      Reported DOUR is " + num(s.Rm) + " ppmw O2/hr  for " + num(Tp / 60.0) + " hours.");
    // Oxygen left after one turnover at the given uptake: 5.55 ppm, 50 min and 11.3 ppm/h leave
    // -3.87. A negative figure means the oxygen runs out before the water returns to the
    // agitators. The Kmax and TARVEN lines below work the same way.
    print("      Predicted oxygen concentration in turnover return (ppm O2) " + num(Cx - Tp * s.Rm / 60.0));
    print("      DOUR from Kmax and BOD is " + num(Rk) + " ppmw O2/hr  for " + num(Tp / 60.0) + " hours.");
    print("      Kmax predicted oxygen concentration in turnover return (ppm O2) " + num(Cx - Tp * Rk / 60.0));
    print("      DOUR from TARVEN (with endog.) is " + num(Rw) + " ppmw O2/hr  for " + num(Tp / 60.0) + " hours.");
    print("      TARVEN predicted oxygen concentration in turnover return (ppm O2) " + num(Cx - Tp * Rw / 60.0));
    print(kRule);
    print("    dissolved oxygen uptake rate DOUR________");
    print("      The predicted dissolved o2 uptake rate from oxygen transfer " + num(Rt) + " ppmw O2/hr.");
    print("      The maximum dissolved o2 uptake rate from submerged aeration " + num(Rs) + " ppmw O2/hr.");
    print("      The predicted dissolved o2 uptake rate from TARVEN " + num(Rw) + " ppmw O2/hr.");
    print("      The predicted maximum (kmax) o2 uptake rate " + num(Rk) + " ppmw O2/hr.");
    print("      The measured dissolved o2 uptake rate  " + num(s.Rm) + " ppmw O2/hr.");
    print("      The maximum data base Monod biorate (mg/gbio-hr) is " + num(in.Kmax));
    if (X > 0 && t > 0) print("      The TARVEN biorate in the system (mg/gbio-hr) is " + num(C * fb / X / t));
    print(kRule);
    print("  ____drift and evaporation analysis________");
    print("      The aerator pumping (m3/s) is " + num(Qp));
    if (Qp > 0)
        print("      The basin turnover time from pumping is " + maskfigure((h * A / 100.0) / Qp / 60.0, "####0.00") +
              " minutes.");
    print("      The fraction of pumping that is drift is " + num(s.fd));
    print("         The water loss from drift is " + num(Qd) + " m3/s");
    // Drift carries the compound away at the concentration Cu; ppm times m3/s is g/s, and the
    // percentage is against the inlet load C Q.
    if (in.Cu > 0)
        print("         The compound loss from drift is " + num(in.Cu * Qd) + " g/s (" +
              num(100.0 * in.Cu * Qd / (C * Q)) + " %)");
    print("      The air temperature (C) is " + num(e.project.generalSettings().airTemperature()));
    print("      The air humidity (mole fraction) is  " + num(ya));
    print("      The air humidity over the water (mole fraction)is  " + num(yw));
    print("      The water mass transfer coefficitent to the air is (m/s) " + num(kw));
    print("         The water loss from evaporation is " + num(Qe) + " m3/s");
    print("      The total loss to air of water is " + num(100.0 * (Qd + Qe) / Q) + " %.");
    print(kRule);
    print("  ____oxygen availability and use________");
    print("      Maximum oxygen addition by oxygen surface transfer (ppm O2) " + num(Oa));
    print("      Oxygen removal by biomass endogenous respriration (ppm O2) " + num(Oe));
    print("                                              ____________________________________");
    print("      Maximum sBOD removal by oxygen surface transfer (ppm sBOD) " + num(Sb));
    print("      Ratio of BOD to compound concentration " + num(s.B));
    print("      Predicted compound removal by limitation of air supply (ppm) " + num(Ra));
    print("      Compound loading into this system (ppm) " + num(C));
    if (C > Ra) print("         Excess compound loading " + num(C - Ra) + " ppmw.");
    print("      Predicted TARVEN compound removal by biodegradation (ppm) " + num(Cb));
    print(Cb > Ra ? "         Excess compound predicted biodegradation " + num(Cb - Ra) + " ppmw."
                  : "         Excess air supply relative to the predicted biodegradation " + num(Ra - Cb) + " ppmw.");
    // A fraction: the air cannot degrade more than all nor less than none.
    print("         fraction biodegraded based only on air supply " + num(std::clamp(Ra / C, 0.0, 1.0)) +
          " predicted: " + num(fb));
    print(kRule);
    print("    oxygen yield balance on inlet loading________");
    print("      Total biomass retention: " + num(Cb) + " ppm compound is converted to " + num(Xb) +
          " ppm biomass, at a yield of " + num(s.Y));
    print("      Oxygen consumption compound " + num(Cb) + " ppm X " + num(s.B) + " is " + num(Oc) + " ppm O2.");
    print("      Oxygen consumption biomass " + num(Xb) + " ppm X " + num(Ob) + " is " + num(Om) + " ppm O2.");
    print("      Total Oxygen consumption per wastewater inlet " + num(Ot) + " ppm O2.");
    // With nothing degraded Cb is 0 and the quotient has no value, so the line is left out.
    if (fb > 0)
        print("      COD estimate: compound O2 + biomass degradation O2 divided by compound degraded is  " +
              num(Ot / Cb));
    print("      oxygen estimated from aerator " + num(Wt) + " tons O2 per day.");
    print("      oxygen requirement from total oxygen consumption " + num(Wd) + " tons O2 per day.");
    print(kRule);
    print("    biomass generation________");
    print("      data base yield for this compound " + num(s.Y) + " g biomass/g compound");
    print("      Biomass created from compound degradation yield  " + num(Xb) + " ppmw");
    print("      Endogenous decay rate for this compound " + num(s.kd) + " g biomass/g biomass per day.");
    if (X > 0)
        print("      Estimated Endogenous oxygen consumption for biomass " + num(over(Oe / X, t)) +
              " ppmO2/g biomass-hr.");
    print("      Biomass removed from biomass degradation,  " + num(1000.0 * X * s.kd / 24.0) + " g/m3-hr");
    print("      Biomass created from compound degradation,  " + num(over(Xb, t)) + " g/m3-hr");
    if (Qo == 0) print("      No exit stream, only inlet because of drift.");
    else print("      Estimated flow out " + num(Qo) + " m3/s from inlet flow of " + num(Q) + " m3/s.");
    print("      The estimated biomass concentration from this compound " + num(Xe) + " ppmw biomass.");
    print("      The specified biomass concentration from this compound " + num(1000.0 * X) + " ppmw biomass.");
    print(kRule);
    print("      The quiescent gas phase mass transfer coefficient is " + num(rl[175]) + " m/s");
    print("      The turbulent gas phase mass transfer coefficient is " + num(rl[172]) + " m/s");
    print("      The alternative gas phase mass transfer coefficient is " + num(Kalt) + " m/s");
    print("      The Reinhardt gas phase mass transfer coefficient is " + num(Kr) + " m/s");
    if (e.project.generalSettings().agitatedSurfaceOption() == 2)
        print("      The spray gas phase mass transfer coefficient is " + num(Ksp) + " m/s");
}

} // namespace tarven
