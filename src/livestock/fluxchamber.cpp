/*
 * Estimates what a flux chamber would read over a porous waste layer and compares it with the loss
 * from the open surface. The model reads inlet and parameters, then stores zeros for a unit
 * without water, writes the chamber test report, or analyses the layer. The analysis partitions
 * the compound between air, water, oil and solids, forms the gas at equilibrium with the liquid,
 * and uses the gas share fa for the rates over the application time. The sorbed shares are read
 * from the unit's result record, so the partition has to run before the phase concentrations.
 */
#include "livestock/fluxchamber.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/partition.h"
#include "livestock/modelkit.h"
#include "livestock/slabtransfer.h"
#include "transfer/correlations.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kPi = 3.141592;
constexpr double kPi2over4 = 2.4674000736;
constexpr double kTransit = 175;    // m of surface the test report follows
constexpr double kFetch = 17500;    // cm, the same
constexpr double kContact = 1200;   // s, the wind table's contact time
// Depth in m behind the wind table's strip factor, 1 - exp(-k x 1200 / 0.005). A coefficient k of
// 1e-6 m/s gives an exponent of 0.24 and a factor of 0.21.
constexpr double kContactDepth = 0.005;
constexpr double kOilWeight = 180;  // g/mol when the oil's is not given
constexpr double kShareFloor = 0.0002106;

// The overall coefficient (gmol/(cm2 s)) at the wind w over the chamber's
// transit: kg and kl of the surface, Henry's law K as y/x.
struct Surface {
    double kg = 0, kl = 0, KL = 0;
};
// The two films are resistances in series: 1/KL = 1/kl + 1/(K kg). With kl and K kg both 2e-6, KL
// is 1e-6. When either term is not positive KL is 0, which avoids dividing by zero and reads as no
// transfer.
Surface chambersurface(Engine& e, double w, double Dv, double Dl, double T, double K) {
    Surface s;
    s.kg = kgsurface(e.report, w, kFetch, Dv, 2);
    double a = 0, b = 1;
    s.kl = klmodel(e.report, w, 100, Dl, T, 6, a, b);
    s.KL = s.kl > 0 && K * s.kg > 0 ? 1 / (1 / s.kl + 1 / (K * s.kg)) : 0.0;
    return s;
}

// The flux chamber test report (with step lines only).
void testreport(Engine& e, const UnitProps& props, double T, double C, double w, double Qc, double A) {
    const double K = yxPerAtm * props.hl;
    // Details are off while the wind speeds are run, to keep the correlations' own steps from
    // landing between the rows. The rows wait in the table until details are on again.
    e.report.printdetails = 0;
    std::vector<std::string> table;
    double wi = 10;
    for (int i = 0; i < 10; ++i) {
        // The factor is applied before the speed is used: the first row is 15 cm/s, the second
        // 22.5, and the last 10 x 1.5^10 = 577 cm/s, printed as 5.77 m/s.
        wi *= 1.5;
        const Surface s = chambersurface(e, wi, props.dv, props.dl, T, K);
        // This is the gas film's part of the total resistance: near 1 the air side governs the
        // transfer, near 0 the liquid side.
        const double ra = quotient(quotient(1, K * s.kg), quotient(1, s.KL));
        const double strip = 1 - std::exp(-klToMs * s.KL * kContact / kContactDepth);
        table.push_back("Wind speed " + fmtnum(wi / 100) + " m/s.  fraction air resistance " + fmtnum(ra) +
                        " strip factor = " + fmtnum(strip) + "rate m/s adj. " + fmtnum(klToMs * s.KL * strip));
    }
    e.report.printdetails = 1;
    for (const std::string& line : table) stepline(e, line);

    const Surface s = chambersurface(e, w, props.dv, props.dl, T, K);
    // The wind w is in cm/s, hence the 100. A wind of 400 cm/s gives 0.1 m/s at the surface and a
    // transit of 175 / 0.1 = 1750 s.
    const double vs = 0.025 * w / 100; // m/s at the surface
    const double transit = quotient(kTransit, vs);
    stepline(e, "equivalent wind speed for gas phase mass transfer (m/s)" + fmtnum(w / 100));
    stepline(e, "surface wind speed " + fmtnum(vs) + " m/s");
    stepline(e, "time for transit 175 m, " + fmtnum(transit) + " s. (" + fmtnum(transit / 3600) + " hr.)");
    // The depth divides the exponent. With a coefficient of 1e-6 m/s and 1750 s of transit, 0.01 m
    // of water loses 1 - exp(-0.175) = 0.16 and 0.1 m loses 0.017.
    for (auto [text, h] : {std::pair{"fraction stripped 175 m at depth .01 m, ", 0.01},
                           std::pair{"fraction stripped 175 m at depth .05 m, ", 0.05},
                           std::pair{"fraction stripped 175 m at depth .1 m, ", 0.1}})
        stepline(e, text + fmtnum(1 - std::exp(-klToMs * s.KL * transit / h)));

    const ChamberEquilibrium eq = chamberequilibrium(C, K, T, Qc, A);
    // Turns ug/m2-min back into a coefficient in m/s: a factor of 6000 over water of 100 g/m3 is
    // 6000 / 100 / 60 / 1e6 = 1e-6 m/s. Without a concentration it is 0, and the verdict below
    // then falls on the equilibrium side.
    const double kapp = C > 0 ? eq.Eeq / C / 60 / 1e6 : 0.0;
    const double Eest = 1e6 * 60 * C * klToMs * s.KL;
    const double kest = klToMs * s.KL;
    stepline(e, "===============================");
    stepline(e, "Equilibrium flux from surface ");
    stepline(e, "Concentration in liquid (g/m3)" + fmtnum(C));
    stepline(e, "Concentration in gas (g/m3)" + fmtnum(eq.Cg));
    stepline(e, "Emission Equil. factor (ug/m2-min) =" + fmtnum(eq.Eeq));
    stepline(e, "Emission Equil. factor (ng/m2-s) =" + fmtnum(1000 * eq.Eeq / 60));
    stepline(e, "Apparent mass transfer coefficient (m/s) =" + fmtnum(kapp));
    stepline(e, "Emission factor (ug/m2-min) =" + fmtnum(Eest));
    stepline(e, "Emission factor (ng/m2-s) =" + fmtnum(1000 * Eest / 60));
    stepline(e, "Estimated mass transfer coefficient (m/s) =" + fmtnum(kest));
    // If equilibrium could carry off more than the films deliver, the transfer sets the reading.
    // If it carries off the same or less, the chamber air fills up and the reading falls short of
    // the open surface.
    stepline(e, kapp > kest ? "Not an equilibrium controlled test with flux chamber"
                            : "Loss may be underestimated due to equilibrium controlled release.");
}

} // namespace

// The water's mole fraction 18 C / (1e6 M) times K is the gas mole fraction; turning that into
// g/m3 multiplies by M again, so no molecular weight is needed. For C = 100, K = 1 and T = 0, Cg
// is 0.0018 / 0.0224 = 0.080 g/m3.
ChamberEquilibrium chamberequilibrium(double C, double K, double T, double Qc, double A) {
    ChamberEquilibrium eq;
    eq.Cg = 18 * C * K / 1e6 * 273 / (T + 273) / 0.0224;
    // The 1e7 joins L to m3 (1e-3), g to ug (1e6) and cm2 to m2 (1e4). Cg = 0.08, 5 L/min and 1300
    // cm2 give about 3080 ug/m2-min.
    if (A > 0) eq.Eeq = 1e7 * eq.Cg * Qc / A;
    return eq;
}

// The choice rests on tau = k t. With De fa = 0.001 cm2/s and d = 10 cm, k is 1e-5: after 3600 s
// tau is 0.036 and the short form holds, after 21600 s it is 0.216 and the long form does. Both
// carry the factor exp(-t / tbio) for what has biodegraded. The depth d must not be 0.
double zoneflux(double M0, double d, double De, double fa, double ea, double kgs, double t, double tbio) {
    const double k = De * fa / (d * d);
    const double b = t / tbio;
    const double tau = k * t;
    if (tau < 0.213) {
        // Both products are divisors in the next line. A zero De or fa also makes tau 0, so such a
        // zone comes through this branch and gives no flux.
        if (!(De * fa > 0) || !(fa * kgs > 0)) return 0;
        // The concentration M0 / d is driven through two resistances in s/cm: the diffusion path,
        // which grows with the square root of t, and the gas film at the surface, which does not
        // change with time.
        return std::exp(-b) * (M0 / d) / (std::sqrt(kPi * t / (De * fa)) + ea / (fa * kgs));
    }
    return 2 * k * M0 * std::exp(-(kPi2over4 * tau + b));
}

// Besides its report lines the analysis changes the calculation: it sets unitconc, fills in
// missing porosities and oil weight in the parameters, and sets the unit's fraction emitted. The
// early returns skip whatever of this comes after them.
void fluxchambermodel(Engine& e, std::int16_t& unit, const LivestockServices& services) {
    if (!livestockunit(unit)) return;
    Calc& c = e.calc;
    const LivestockInlet in = livestockinlet(e, unit);
    const double T = in.temp;
    const double C = in.conc;
    const UnitProps props = unitprops(e, T, unit);
    const double d = parm(e, 3);
    // The depth divides in k and in zoneflux, so a unit without one stops here.
    if (d == 0) return;
    const double K = yxPerAtm * props.hl;
    resultrec& r = resultsof(e, unit);
    const double Am = parm(e, 11);
    const double A = 10000 * Am; // cm2
    const double Qc = parm(e, 12);
    const double loading = parm(e, 9);

    // The message comes once per unit and calculation (every pass would
    // repeat it).
    if (loading == 0 || in.flow == 0)
        roadmessageonce(e, "flux chamber loading" + numtext(unit),
                        "set waste flow and loading (9)  defaults of 1 are used.", "Flux chamber");
    // Compound in g per cm3 of waste: a loading of 1.2 g/cm3 at C = 100 g/m3 gives 1.2e-4. A
    // missing loading counts as 1 here, but as 0.01 in rho2 below.
    c.unitconc = (loading == 0 ? 1.0 : loading) * C / 1e6;

    // The layer takes all that reaches the unit: its diversions take their
    // shares of what leaves it.
    const ThroughLoads waste = throughloads(e.project, e.calc, unit);
    const double Qw = 1000.0 * waste.water; // g/s of water
    const double O = waste.oil;
    const double S = waste.solids + waste.sludge;
    const bool test = parm(e, 14) == 1;
    // The test needs no water flow, since it works from the concentration, the wind and the
    // chamber air alone. Other dry units store zeros and the area.
    if (Qw == 0 && !test) {
        listconv(e, 0, 0, 0, 0, 0, 0, 0);
        double none = 0;
        storeresults(e, unit, none, 0, 0, Am, 0, 0, 0);
        return;
    }
    // With the switch at 1 but no step lines the test is skipped and the analysis runs, even for a
    // unit without water.
    if (details(e) && test) {
        // The test takes the solids as carbon-free and leaves the carbon
        // fraction as it found it.
        const float carbon = c.solidscarbon;
        c.solidscarbon = 0;
        testreport(e, props, T, C, in.wind, Qc, A);
        c.solidscarbon = carbon;
        return;
    }

    // 9 to 12. Composition of the waste, its pore water and the partition.
    const bool flowing = Qw != 0; // without water the composition has no value
    const double fo = quotient(O, Qw);
    const double fc = std::max(0.0, static_cast<double>(c.solidscarbon)); // "not given" is no carbon
    // The carbon is part of the solids and is taken out so that it is not counted twice. With Qw =
    // 100, O = 5, S = 20 and a carbon share of 0.04, fo is 0.05, fs 0.16 and fw 0.75.
    double fs = quotient(S, Qw) - fc;
    // A share or volume of 0 or less is not formed.
    const double fw = std::max(1 - fo - fs - fc, 0.0);
    const double p = quotient(1e6 * r.cin, Qw); // ppm by weight
    if (fs == 1) fs = 0.001;
    // The water-filled porosity is the total less the air-filled part; 0.1 stands in when nothing
    // is left.
    double ew = parm(e, 4) - parm(e, 5);
    if (ew <= 0) ew = 0.1;
    const double rho2 = loading == 0 ? 0.01 : loading;
    // (Qw - O - S) / W is Qw itself: no division by the water share.
    const double Vw = std::max(Qw * (ew - fo * rho2) / rho2, 0.0);
    ThroughLoads layer = waste;
    // The partition is to see the layer's pore water with its oil and solids, not the unit's whole
    // stream. The division by 1000 undoes the factor in Qw.
    layer.water = (O + Vw + S) / 1000;
    layerpartition(e, T, unit, layer);
    const double F = r.fsludge + r.foil + r.fsolids;
    const double M = c.curcompound.mw == 0 ? 100.0 : c.curcompound.mw;
    const double TK = T + 273.16;

    // 14 to 17. The layer: diffusivity, areal mass, gas film, biodegradation.
    double De = 0;
    {
        double total = parm(e, 4), air = parm(e, 5);
        // With no service set De stays 0, and zoneflux then returns 0.
        if (services.porousdiffusivity) services.porousdiffusivity(De, props.dv, total, air, 1);
    }
    const double et = std::max(parm(e, 4), parm(e, 5));
    // With no air-filled porosity given the whole pore space counts as air. That leaves no volume
    // for water below, so the oil, if there is some, sets the equilibrium.
    const double ea = parm(e, 5) == 0 ? et : parm(e, 5);
    parm(e, 4) = et;
    parm(e, 5) = ea;
    // Compound under each cm2 of surface: 200 ppm in 10 cm of waste at 1.2 g/cm3 is 200 x 10 x 1.2
    // / 1e6 = 0.0024 g/cm2.
    const double M0 = p * d * rho2 / 1e6; // g/cm2
    const double L = A == 0 ? 100.0 : std::sqrt(A);
    const double kgs = 24000 * kgsurface(e.report, in.wind, L, props.dv, 2); // cm/s
    const double bio = parm(e, 8);
    // A time of 1e20 s switches biodegradation off, as exp(-t / tbio) is then 1. A product of
    // biomass value and Kmax of 10 gives about 48300 s, or 13.4 hr.
    const double tbio = bio < 1e-30 || props.kmax < 1e-30 ? 1e20 : 482823.072 / (bio * props.kmax);

    // 18 to 20. Volumes, shares and concentrations of the phases.
    const double thw = std::max(et - ea - (1 - ea) * fo, 0.0);
    const double tho = (1 - ea) * fo;
    const double thc = (1 - ea) * fc;
    const double ths = 1 - et - thc;
    const double tha = ea;
    const double sw = 1 - F;
    const double sa = quotient(0.000738 * K * sw * tha, thw);
    // sw and F already sum to 1, so the air part comes on top and the total brings the shares back
    // to 1. F = 0.4 and sa = 0.25 give a total of 1.25 and shares of 0.48 in water, 0.2 in air and
    // 0.32 sorbed.
    const double stot = sa + sw + F;
    const double G = c.unitconc;
    const double mw = quotient((1 - ea) * sw * G, stot);
    const double mf = quotient((1 - ea) * F * G, stot);
    const double ma = quotient((1 - ea) * sa * G, stot);
    const double cw = quotient(1e6 * mw, thw);
    const double cf = tho > 0 ? 1e6 * mf / tho : 0.0;
    const double ca = quotient(1e6 * ma, tha);
    const double cs = quotient(1e6 * r.fsolids * mf, F);
    if (details(e)) {
        auto vol = [](double v) { return maskfigure(v, "0.0000"); };
        stepline(e, "Assumes that waste is located at surface without draining.  Air porosity ");
        stepline(e, "is due to the disruption during transport to surface.");
        stepline(e, "______________________  volume   weight ");
        stepline(e, "Air fraction in soil    " + numtext(tha));
        stepline(e, "Water fraction in soil  " + vol(thw) + "   " + fmtnum(fw));
        stepline(e, "Oil fraction in soil    " + vol(tho) + "   " + fmtnum(fo));
        stepline(e, "organic carbon          " + vol(thc) + "   " + fmtnum(fc));
        stepline(e, "solids                  " + vol(ths) + "   " + fmtnum(fs));
        stepline(e, "Total                   " + vol(thw + tho + thc + ths + tha) + "   " + fmtnum(fc + fo + fw + fs));
        stepline(e, "______________________");
        stepline(e, "fraction compound in water in combined soil        " + fmtnum(quotient(sw, stot)));
        stepline(e, "fraction compound in air in combined soil          " + fmtnum(quotient(sa, stot)));
        stepline(e, "fraction compound in oil in combined soil          " + fmtnum(quotient(r.foil, stot)));
        stepline(e, "fraction compound in solids in combined soil       " + fmtnum(quotient(r.fsolids, stot)));
        stepline(e, "Concentration of compound in water phase (mg/L)    " + fmtnum(cw));
        stepline(e, "Concentration of compound in air phase (mg/L)      " + fmtnum(ca));
        stepline(e, "Concentration of compound in oil phase (mg/L)      " + fmtnum(quotient(r.foil * cf, F)));
        stepline(e, "Concentration of compound in solids phase (mg/kg)  " + fmtnum(cs));
        stepline(e, "Total Concentration of compound in soil (mg/L)     " + fmtnum(1e6 * (mw + ma + mf)));
        stepline(e, "Total loading of compound (mg/L)in waste           " + fmtnum(1e6 * G));
    }

    // 22 to 27. The gas phase at equilibrium and the chamber's air.
    const double tapp = parm(e, 7) == 0 ? 0.25 : parm(e, 7);
    double x = 0, y = 0, kp = 0, nl = 0;
    bool oilnote = false;
    if (thw > 0) {
        const double cw6 = std::min(cw, 1e6); // no more than the whole phase
        // Weight becomes mole fraction against water at 18 g/mol. At 10000 ppm and M = 100, x is
        // 1e4 / (1e4 + 5.5e6) = 0.0018; at the cap of 1e6 it is 1, the pure compound.
        x = cw6 / (cw6 + M * (1e6 - cw6) / 18);
        y = K * x;
        kp = K;
        nl = rho2 / 18;
    } else if (!(tho > 0)) {
        // With neither water nor oil there is no liquid to be at equilibrium with, so the fraction
        // emitted is left as it was.
        return;
    } else {
        if (parm(e, 6) == 0) {
            parm(e, 6) = kOilWeight;
            oilnote = true;
        }
        // The oil phase is charged with the whole sorbed share F, spread over the oil's own flow
        // Qw fo.
        const double coil = std::min(quotient(1e6 * F * r.cin, Qw * fo), 1e6);
        x = coil / (coil + M * (1e6 - coil) / parm(e, 6));
        // Over oil Raoult's law takes the place of Henry's: a vapour pressure of 76 mm Hg gives kp
        // = 0.1, so x = 0.02 leads to y = 0.002.
        kp = props.vp / 760;
        y = kp * x;
        nl = fo * rho2 / parm(e, 6);
    }
    const double ng = ea / (82.05 * TK);
    // ng and nl are moles of gas and liquid per cm3 of layer, so fa is the share of the compound
    // held in the pore air. Only this share diffuses, which is why De is multiplied by fa below.
    double fa = quotient(ng * kp, nl + ng * kp);
    // The chamber's litres per minute become moles at T and then grams per second. M = 100, y =
    // 0.001, 5 L/min and 0 C give 0.5 / 22.4 / 60 = 3.7e-4 g/s.
    const double Feq = M * y * Qc * 273.16 / (22.4 * (T + 273.16)) / 60; // g/s
    const double Ef = A > 0 ? 1e9 * 3600 * Feq / A : 0.0;
    if (details(e)) {
        stepline(e, "___________Flux chamber analysis__________________ ");
        stepline(e, "");
        stepline(e, "  This unit is used for the analysis of flux chamber calculations of ");
        stepline(e, "air emissions.  There are several problems with flux chamber data.  If there are ");
        stepline(e, "no leaks, either from outside or through the porous media substrate, then there");
        stepline(e, "is still a potential problem with equilibria.  Low volatility compounds require");
        stepline(e, "very little mass transfer for equilibrium, so they are much more likely to be");
        stepline(e, "at equilibrium than are more volatile compounds.");
        stepline(e, "  ");
        stepline(e, "1. Assumes that air from the flux chamber is at equilibrium with the waste");
        stepline(e, "  Equilibrium air flux (g/s) " + fmtnum(Feq));
        stepline(e, "  Equilibrium emission factor (ng/cm2-hr) " + fmtnum(Ef));
        stepline(e, " _________________________________________________");
    }
    // A share of 0 would make k 0 and stop the release altogether, so a small floor stands in.
    if (!(fa > 0)) fa = kShareFloor;

    // 28 to 34. The exposed surface over the time between applications.
    const double t = 24 * 3600 * tapp;
    const double k = De * fa / (d * d);
    // Ri is the rate at the end of the period, when the surface is most depleted; Ra below
    // averages over the whole period.
    const double Ri = A * zoneflux(M0, d, De, fa, ea, kgs, t, tbio);
    const SlabShares zone = slabshares(t, tbio, k);
    const double Frem = zone.F;
    // What left the zone divided by the time: 10000 cm2, a fraction of 0.3, 0.0024 g/cm2 and 21600
    // s give 3.3e-4 g/s.
    const double Ra = A * Frem * M0 / t;
    if (flowing) treatfractionemitted(c) = Frem;

    if (details(e)) {
        stepline(e, "2. Instantaneous and average rates at surface exposed to atmosphere.");
        if (oilnote) stepline(e, "Mwt not specified. Molecular weight of 180 assumed.");
        stepline(e, "The area specified for the unit is " + numtext(A) + " cm2.");
        stepline(e, "The time between applications is estimated as " + numtext(tapp) + " days.");
        stepline(e, "The instantaneous rate at end of time is " + fmtnum(Ri));
        stepline(e, "The average rate based on specified area is " + fmtnum(Ra));
        stepline(e, "The instantaneous factor at end of time is " + fmtnum(quotient(3.6e12 * Ri, A)) + " ng/cm2-hr");
        stepline(e, "The average factor based on specified area is " + fmtnum(quotient(3.6e12 * Ra, A)) + " ng/cm2-hr");
        stepline(e, " _________________________________________________");
        stepline(e, "The fraction removed from the defined zone (" + maskfigure(d, "##0.# cm ") + ") is " +
                        fmtnum(Frem));
        stepline(e, "The very long term bioremoval fraction is " + maskfigure(1 - zone.s, "#.######"));
        stepline(e, " * If this number is signifigantly great, then the equilibrium ");
        stepline(e, "   emission factor may be overestimated.");
    }
}

} // namespace tarven
