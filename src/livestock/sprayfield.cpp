/*
 * Estimates how much of a compound escapes when liquid waste is sprayed on a field, as three
 * losses in series: the rising jet, the falling droplets and the ponded surface. Each stage turns
 * a transfer coefficient and a contact time into a fraction 1 - exp(-x), and the fractions are
 * then chained so that each acts only on what the one before left. The overall fraction gives the
 * emission, the concentration left in the liquid and the nitrogen released, which go into the
 * run's shared records. A unit without spray stores zeros and leaves before any of this.
 */
#include "livestock/sprayfield.h"

#include "core/numtext.h"
#include "livestock/modelkit.h"
#include "livestock/nitrogen.h"
#include "livestock/nitrogenreports.h"
#include "transfer/correlations.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

constexpr double kNozzle = 1;           // cm across
constexpr double kNozzleFlow = 1000;    // cm3/s
constexpr double kNozzleArea = 0.785;   // cm2, 3.14 x 0.5^2
constexpr double kWindOnDrop = 1;       // fraction of the wind on the jet
constexpr double kJetWind = 2000;       // cm/s added to the wind
constexpr double kRiseTime = 3;         // s
constexpr double kPondDepth = 0.02;     // m
constexpr double kEmissionHeight = 0.001; // m

} // namespace

// The factor 100 turns metres into centimetres. A field of 10000 m2 has a side of 100 m and so a
// fetch of 1000 cm; below 2500 m2 the floor of 500 cm applies.
double sprayfetch(double A) { return std::max(0.1 * 100 * std::sqrt(A), 500.0); }

// With rise 0.2, fall 0.5 and surface 0.25, the spray takes 0.2 + 0.5 x 0.8 = 0.6 and the whole is
// 0.25 x 0.4 + 0.6 = 0.7. Fractions between 0 and 1 give a result in the same range.
double spraycombination(double rise, double fall, double surface, double& spray) {
    spray = rise + fall * (1 - rise);
    return surface * (1 - spray) + spray;
}

void sprayfieldmodel(Engine& e, std::int16_t& unit, const LivestockServices& services) {
    if (!livestockunit(unit)) return;
    LivestockRun run(e, unit);
    auto& [c, s, w, r, in] = run;
    const double C = in.conc;
    double Q = in.flow;
    // A flow of zero counts as 0.1, which then enters both the nitrogen load and the emission
    // below.
    if (Q == 0) Q = 0.1;
    const double T = in.temp;
    // A negative spray height or infiltration time is none.
    const double dp = parm(e, 5), Hft = std::max(parm(e, 6), 0.0), Af = parm(e, 7), tinf = std::max(parm(e, 9), 0.0);
    // Minutes go to seconds and then to hours, so 30 min is stored as 0.5.
    s.residencehours = 60 * tinf / 3600;
    r.nocloss = 0;
    // Bound by reference: the assignment after the surface stage writes the overall fraction
    // straight into the place this call returns.
    double& fe = treatfractionemitted(c);

    if (parm(e, 3) == 0) {
        stepline(e, " No spray in unit.");
        listconv(e, 0, 0, 0, 0, 0, 0, 0);
        double none = 0;
        storeresults(e, unit, none, 0, 0, Af, kEmissionHeight, 0, 0);
        r.e = 0;
        return;
    }

    double noc = 0;
    nocload(w, unit, noc);
    // This sum must come before the rise section, which overwrites s.tknadded with the load of
    // this unit.
    s.navailable = s.tkngenerated + s.tknadded + nPerNH3 * s.nh3added;
    const UnitProps props = unitprops(e, T, unit);

    // Rise: film coefficients of the jet (m/s).
    const double W = e.project.generalSettings().windSpeed();
    const double EW = W + kJetWind;
    const double VW = kNozzleFlow / kNozzleArea;
    s.tknadded = noc + nPerNH3 * Q * C;
    double kg = 0.178 * std::pow(kWindOnDrop * EW / 200, 0.8) * std::pow(props.dv / 0.088, 0.66);
    // A diffusivity dv of zero makes kg zero; the small substitute keeps the gas film from
    // blocking the transfer altogether.
    if (kg == 0) kg = 1e-5;
    // The correlation takes the jet's velocity in m/s.
    const double kl = 0.0041 * (VW / 100) * std::pow(props.dl / 0.0000088, 0.66);
    const double gas = 40.9 * props.hl * kg;
    // The liquid and gas films act as resistances in series, so the smaller coefficient governs.
    // If either is zero, KL is zero and the rise loses nothing, without a division by zero.
    const double KL = kl > 0 && gas > 0 ? 1 / (1 / kl + 1 / gas) : 0.0;
    // The factor 100 brings KL from m/s to cm/s to match the nozzle's centimetres. A KL of 0.0001
    // m/s gives an exponent of 3 x 100 x 0.0001 / 0.1 = 0.3 and a loss of about 0.26.
    const double fr = 1 - std::exp(-kRiseTime * 100 * KL / (0.1 * kNozzle));
    c.fractionemitted = fr;
    if (details(e)) {
        stepline(e, " Model for Open waste drop into a hub.");
        stepline(e, "    radius of waste discharge pipe is  " + fmtnum(kNozzle / 2) + " cm.");
        stepline(e, "    distance of exposed waste drop is  " + fmtnum(30.48 * Hft) + " cm.");
        stepline(e, "    circumference of dropping waste is  " + fmtnum(3.14 * kNozzle) + " cm.");
        stepline(e, "    exposed stream distance is  " + fmtnum(12 * 2.54 * Hft) + " cm.");
        stepline(e, "    fraction of wind on drop is  " + fmtnum(kWindOnDrop));
        stepline(e, "    flow of waste discharged is  " + fmtnum(kNozzleFlow / 1000) + " L/s");
        stepline(e, "    velocity of waste discharged VW is  " + fmtnum(VW) + " cm/s");
        stepline(e, "    the temperature of the waste is " + fmtnum(T) + " Deg. C");
        stepline(e, "    kl = 0.0041 * (VW) * (dl / 0.0000088) ^ 0.66 ");
        stepline(e, "    liquid mass transfer coefficient " + fmtnum(kl) + " m/s");
        stepline(e, "    effective wind speed waste drop EW " + fmtnum(kWindOnDrop * EW) + " cm/s.");
        stepline(e, "    kg = 0.178 * (EW / 200) ^ 0.8 * (dv / 0.088) ^ 0.66 ");
        stepline(e, "    gas mass transfer coefficient " + fmtnum(kg) + " m/s");
        stepline(e, "    overall mass transfer coefficient " + fmtnum(KL) + " m/s");
        stepline(e, "    fraction air emissions from rise " + fmtnum(fr));
    }

    // Fall: droplets of dp cm over the spray height.
    const double h = 30.48 * Hft;
    double vt = 0, Kd = 0;
    // vt and Kd are filled in by the service. When none is set both stay 0, and the test on vt
    // below makes the fall loss 0.
    if (services.droplettransfer) services.droplettransfer(dp, vt, h, props.dv, props.dl, props.hl, Kd);
    const double tf = quotient(h, vt);
    // 6 / dp is the surface of a sphere per unit of its volume, so smaller droplets lose more: 0.2
    // cm gives 30 per cm. With Kd 0.01 and a fall of 1 s the exponent is 0.3.
    const double ff = dp > 0 && vt > 0 ? 1 - std::exp(-Kd * (6 / dp) * tf) : 0.0;
    double fsp = 0;
    // Called only for the spray's own fraction in fsp; the returned value is dropped because the
    // surface loss is not known yet.
    spraycombination(fr, ff, 0, fsp);
    stepline(e, "The fall time is " + fmtnum(tf) + " sec. ");
    stepline(e, "The fraction loss from the spray rise is " + fmtnum(fr));
    stepline(e, "The fraction loss from the spray fall is " + fmtnum(ff));
    stepline(e, "The total fraction loss from the spray is " + fmtnum(fsp));

    // Surface: the ponded waste until it infiltrates.
    const double Lf = sprayfetch(Af);
    const double kg2 = kgsurface(e.report, in.wind, Lf, props.dv, 2);
    double a = 0, b = 1;
    const double kl2 = klmodel(e.report, in.wind, 30, props.dl, T, 5, a, b);
    const double KL2 = twofilmcoefficient(kl2, kg2, props.hl);
    const double ts = 60 * tinf;
    // Transfer velocity times time over the depth of the pond: 1800 s at 0.000001 m/s over 0.02 m
    // gives 0.09, a loss of about 0.086. An infiltration time of 0 gives no surface loss.
    const double fs = 1 - std::exp(-ts * klToMs * KL2 / kPondDepth);
    fe = spraycombination(fr, ff, fs, fsp);
    stepline(e, "The waste remains on the surface for (infilt.time) " + fmtnum(ts) + " sec. ");
    stepline(e, "The typical depth during surface ponding is " + fmtnum(100 * kPondDepth) + " cm");
    stepline(e, "The mass transfer coefficient at the surface is " + fmtnum(klToMs * KL2) + " m/s");
    stepline(e, "The estimated fraction loss from the surface is " + fmtnum(fs));
    stepline(e, "The overall loss from spray and surface is " + fmtnum(fe));

    // Store and the nitrogen out.
    listconv(e, kg2, kl2, KL2, fe, 0, 0, 0);
    storeresults(e, unit, fe, 0, 0, Af, kEmissionHeight, 0, 0);
    r.e = fe * Q * C;
    // What is not emitted stays in the liquid, so this concentration times Q and r.e together make
    // up Q x C.
    c.resultlist[192] = (1 - fe) * C;
    s.nreserved = 0;
    s.nh3released = r.e * nPerNH3;
    if (s.ammoniaflag == 1) {
        storenitrogentable(w, unit, in.count);
        nitrogengenreport(w, "", " spray inlet Nitrogen loadings", 1, unit);
        nitrogensummaryreport(w, "spray on field", Af, unit);
    }
}

} // namespace tarven
