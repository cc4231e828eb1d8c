/*
 * Follows one compound through a waste pond and shares it between emission to the air,
 * biodegradation, hydrolysis and sorption. Organic nitrogen is converted first, because in an
 * ammonia run the ammonia formed raises the inlet concentration that the later steps use.
 * Residence time and sorbed shares come next, then the transfer rates per hour, which the fate
 * step turns into fractions. The Working record carries these figures to the report functions. The
 * results are stored twice, and the liquid outflow is corrected for sorption only after the second
 * store.
 */
#include "livestock/impoundment.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/divert.h"
#include "engine/loads.h"
#include "engine/resultstore.h"
#include "livestock/modelkit.h"
#include "livestock/nitrogen.h"
#include "livestock/nitrogenreports.h"
#include "transfer/correlations.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kDownwindWind = 4; // m/s, the wind of the downwind table

// A line of 80 blanks with texts placed at their columns (from 1).
struct ColumnLine {
    std::string text = std::string(80, ' ');
    ColumnLine& at(long column, std::string_view t) {
        writecolumn(text, column, t);
        return *this;
    }
};

// What the report needs of the calculation.
struct Working {
    // Metres, m2, m3, degrees C, m3/s and g/m3. Q is the flow in use: a specified holding time
    // replaces the inlet's flow.
    double L = 0, D = 0, A = 0, V = 0, T = 0, Q = 0, Cin = 0, MW = 0;
    double th = 0, Tf = 0, F = 0, fd = 0, fdso = 0, fsorb0 = 0;
    // Fractions of the entering compound emitted, biodegraded, sorbed and hydrolysed, then the
    // hydrolysis rate per hour and Henry's law constant. fb excludes hydrolysis until
    // hydrolysislines has run and includes fh afterwards.
    double fe = 0, fb = 0, fs = 0, fh = 0, khyd = 0, He = 0;
    int S = 0;
};

void residencelines(Engine& e, const Working& k, const resultrec& r) {
    stepline(e, "The residence time in the unit is " + fmtnum(k.th) + " hr. (" + fmtnum(k.th / 24) + " days.)");
    stepline(e, "The predicted temperature in impoundment (C, Few,2000) " + maskfigure(k.Tf, "#0.0"));
    if (k.Q == 0) stepline(e, "The residence time was specified.");
    stepline(e, "The fetch to depth ratio (effective width/depth) is " + fmtnum(k.F) + ".");
    if (k.S == 1) {
        stepline(e, "The solids are assumed to settle in the lagoon base.");
        stepline(e, "The fraction sorbed (solids+water) is " + fmtnum(k.fd));
    }
    stepline(e, "__Sorption partitioning of component_______");
    stepline(e, "    The fraction sorbed on solids and oil is " + fmtnum(k.fsorb0) + ".");
    // The three shares in r add up to fsorb0; scaling makes them add up to fdso, the part held
    // with the sludge. With fsorb0 = 0.4 and fdso = 0.2 a solids share of 0.1 is printed as 0.05.
    // If either is 0 the shares are printed unscaled.
    const bool scaled = k.fsorb0 > 0 && k.fdso > 0;
    const double scale = scaled ? k.fdso / k.fsorb0 : 1.0;
    stepline(e, "   solids fraction sorbed   " + fmtnum(r.fsolids * scale));
    stepline(e, "   biomass fraction sorbed  " + fmtnum(r.fsludge * scale));
    stepline(e, "   oil fraction sorbed      " + fmtnum(r.foil * scale));
}

// Has to run while fb still stands for biodegradation alone, since it prints fb by itself and then
// the sum with fh.
void hydrolysislines(Engine& e, const Working& k) {
    stepline(e, "  Hydrolysis______________________________________");
    stepline(e, "The hydrolysis rate is " + fmtnum(k.khyd) + "/hr.");
    stepline(e, "The fraction removed by hydrolysis is " + fmtnum(k.fh));
    stepline(e, "The hydrolysis rate is included with the biorate");
    stepline(e, "The fraction removed bio without hydrolysis is " + fmtnum(k.fb));
    stepline(e, "The fraction removed bio plus hydrolysis is " + fmtnum(k.fh + k.fb));
}

// The ISC estimate of the concentrations downwind of the surface, at the
// distance of the unit's length, in every stability class.
void downwindtable(Engine& e, const Working& k, const LivestockServices& services) {
    // fe = 0.2, 50 g/m3 and 0.01 m3/s over 1000 m2 give 1e-4 g/s-m2, printed as 100 ug/s-m2.
    const double qa = quotient(k.fe * k.Cin * k.Q, k.A); // g/s per m2
    stepline(e, "#");
    stepline(e, "ISC estimation of downwind concentrations");
    stepline(e, "  area rate (ug/s-m2)= " + fmtnum(1e6 * qa));
    stepline(e, "  windspeed (m/s)= " + fmtnum(kDownwindWind));
    stepline(e, ColumnLine{}.at(5, "stability").at(20, "____concentrations____").at(50, "sigmaz").text);
    stepline(e, ColumnLine{}
                    .at(5, " class")
                    .at(20, "(ug/m3)")
                    .at(35, "(pppb)")
                    .at(50, "at " + maskfigure(k.L, "#####") + " m.")
                    .text);
    for (int i = 1; i <= 6; ++i) {
        // The figures start from 0 for each class, so a service that is not set shows zeros and
        // not the class before.
        double c = 0, sy = 0, sz = 0;
        if (services.areadispersion) services.areadispersion(e, k.L, i, qa, kDownwindWind, c);
        if (services.dispersion) services.dispersion(e, k.L, i, sy, sz);
        stepline(e, ColumnLine{}
                        .at(7, maskfigure(i, "#"))
                        .at(20, fmtnum(1e6 * 2 * c))
                        .at(35, fmtnum(quotient(1e9 * 0.0224 * 2 * c, k.MW)))
                        .at(50, fmtnum(sz))
                        .text);
    }
    // The gas in equilibrium with the entering liquid, in ug/m3; He / 0.0244 is the gas to liquid
    // concentration ratio. He = 1.6e-5 and 100 g/m3 give about 65600.
    const double cs = 1e6 * (1 / 0.0244) * k.He * k.Cin;
    stepline(e, ColumnLine{}.at(4, "At Surface").at(20, fmtnum(cs)).at(35, fmtnum(quotient(1000 * 0.0224 * cs, k.MW))).text);
}

// Takes the emission in g/s and the area in m2. 0.1 g/s over 1000 m2 is 6000 ug/m2-min, 4941 as
// nitrogen (14/17, the share of N in NH3) and 86.4 kg/ha-day.
void emissionfactorlines(Engine& e, double emission, double A) {
    stepline(e, "Emission factor " + fmtnum(quotient(60 * 1e6 * emission, A)) + " ug/m2-min.");
    stepline(e, "Emission factor " + fmtnum(quotient(14 * 60 * 1e6 * emission, A) / 17) + " ug N/m2-min.");
    stepline(e, std::string(16, ' ') + fmtnum(quotient(24 * 60 * 60 * (emission / 1000), A / 10000)) + " kg/ha-day.");
}

// A unit that cannot be calculated stores no emission and passes its load.
void storezero(Engine& e, int unit, double A, std::string_view why) {
    stepline(e, why);
    listconv(e, 0, 0, 0, 0, 0, 0, 0);
    treatfractionemitted(e.calc) = 0;
    storeresults(e, unit, treatfractionemitted(e.calc), 0, 0, A, 0, 0, 0);
    // Entry 192 holds the concentration leaving. Here it is the whole inlet concentration; the
    // normal path writes it less the fractions removed.
    e.calc.resultlist[192] = e.calc.inletconc;
}

} // namespace

// The entered rate is per month and becomes per second: 0.5 a month is 12 x 0.5 / 31536000 =
// 1.9e-7. Where doublingfactor yields no value the rate goes uncorrected for temperature.
double conversionrate(double k25, double dT, double T) {
    const double k25s = 12 * k25 / 365 / 24 / 3600; // per second
    return k25s * doublingfactor(dT, T).value_or(1.0);
}

void impoundmenttemperature(Engine& e, double& Tp) {
    const auto general = e.project.generalSettings();
    const double Tw = parm(e, 2);
    const double U = general.windSpeed();
    const double Ta = general.airTemperature();
    const double Dva = 0.22 * std::pow((Ta + 273.16) / 273.16, 1.75);
    const double Dlw = 0.0000276 * (Tw + 273.16) / 298.16;
    const double kg = kgsurface(e.report, U, 17500, Dva, 2);
    double a = 0, b = 1;
    const double kl = klmodel(e.report, U, 100, Dlw, Tw, 6, a, b);
    const double f = quotient(1 / kg, 1 / kg + 1 / kl);
    Tp = Ta - f * (Ta - Tw);
}

// A depth of 0 returns with nothing stored by the steps below, while a missing area, volume or
// residence time goes through storezero so that the load passes on.
void impoundmentmodel(Engine& e, std::int16_t& unit, const LivestockServices& services) {
    if (!livestockunit(unit)) return;
    // 1. Inlet and parameters.
    LivestockRun run(e, unit);
    auto& [c, s, w, r, in] = run;
    Working k;
    k.Q = in.flow;
    k.T = in.temp;
    const double U = in.wind;
    k.L = parm(e, 3);
    k.D = parm(e, 4);
    if (k.D == 0) return;
    const double W = parm(e, 5);
    const double X = parm(e, 6);
    int mode = parm(e, 7) == 1 ? 1 : 0; // biodegradation step: 1 plug flow, 0 completely mixed
    const double Hm = parm(e, 8);
    const double b = parm(e, 9);
    k.S = parm(e, 10) == 1 ? 1 : 0;
    const double k25 = parm(e, 11);
    const double dT = parm(e, 12);
    const double Nentered = parm(e, 13);
    // Only the low byte of the whole number counts, so 1 and 257 both ask for the prediction.
    const bool predict = (static_cast<long>(parm(e, 14)) & 0xff) == 1;
    k.MW = c.curcompound.mw;

    // 2. Geometry and organic nitrogen entering.
    k.A = k.L * W;
    k.V = k.D * k.A;
    r.area = static_cast<float>(k.A);
    double noc = 0;
    nocload(w, unit, noc);
    // Read after nocload and kept aside: the report sets it against Nc + Nout, the balance after
    // conversion.
    const double Nin = s.tknadded;
    // Area and volume are divisors further on. The negated comparison also stops a value that is
    // not a number.
    if (!(k.A > 0) || !(k.V > 0)) {
        storezero(e, unit, k.A, "The impoundment has no surface or volume: no emission is computed.");
        return;
    }

    // 3 to 7. Conversion of organic nitrogen to ammonia: N is organic
    // nitrogen (mg N/L = g N/m3), Nc the nitrogen converted (g N/s); the
    // ammonia formed is 17/14 Nc (g NH3/s).
    const double kT = conversionrate(k25, dT, k.T);
    double N = Nentered;
    double Nc = k.V * kT * N; // g N/s
    if (N == 0) {
        // The steady state of a mixed tank: N = Cn / (1 + V kT / Q).
        N = quotient(s.tknadded, k.Q + k.V * kT);
        Nc = k.V * kT * N;
        r.nocloss = static_cast<float>(Nc);
    }
    // No more converts than the organic nitrogen entering.
    const double organic = std::max(s.tknadded, 0.0);
    // The steady state cannot convert more than enters, but an entered N can: 400 g/m3 with V kT =
    // 0.01 asks for 4 g N/s, and only the 2 entering are allowed. Written as a negation, the test
    // also catches a result that is not a number.
    if (!(Nc <= organic)) {
        roadmessageonce(e, "impoundment nitrogen" + numtext(unit),
                        "The organic nitrogen of unit" + numtext(unit) + " converts faster than it enters: the " +
                            "conversion is limited to the " + fmtnum(organic) + " g N/s entering.",
                        "Impoundment");
        Nc = organic;
        if (Nentered == 0) r.nocloss = static_cast<float>(Nc);
    }
    const double rate = nh3PerN * quotient(Nc, k.V); // g NH3/m3-s
    s.nh3formed = Nc;
    const double Nout = s.tknadded - Nc;
    // Nout + Nc is the nitrogen entering, so this is the share converted; with none entering it is
    // 0.
    s.nconvertedfraction = Nout + Nc > 0 ? Nc / (Nout + Nc) : 0.0;
    r.nocadd = 0;
    // The ammonia the unit holds: formed here and entering.
    s.nh3loading = s.nh3formed + nPerNH3 * s.nh3added;
    if (s.ammoniaflag == 1) {
        // Must come before Cin is taken below. 1 g N/s converted is 1.21 g NH3/s, which in 0.01
        // m3/s adds 121 g/m3.
        c.inletconc += quotient(rate * k.V, k.Q);
        r.unittrans = rate * k.V;
    }
    k.Cin = c.inletconc;

    // 8. Properties, at the predicted temperature when asked.
    k.Tf = std::exp(0.054 * e.project.generalSettings().airTemperature() + 2.001);
    UnitProps props = unitprops(e, k.T, unit);
    if (predict) {
        double Tp = k.T;
        impoundmenttemperature(e, Tp);
        // The predicted temperature only: the unit's pH still holds.
        const UnitProps atTp = unitprops(e, Tp, unit);
        // Only gas diffusivity, vapour pressure and Henry's constant move to the predicted
        // temperature. The liquid diffusivity and Kmax keep the values at k.T.
        props.dv = atTp.dv;
        props.vp = atTp.vp;
        props.hl = atTp.hl;
    }
    k.He = props.hl;

    // 9. Residence time.
    const double De = std::sqrt(4 * k.A / 3.14);
    // A holding time in months overrules both the flow and the step choice. Six months are 4383
    // hr, and a volume of 10000 m3 then means 6.3e-4 m3/s. The check is called before Q is
    // replaced, so it gets the flow that really enters.
    if (Hm > 0) {
        mode = 1;
        k.th = 24 * (365.25 * Hm / 12);
        if (services.checkholdingtime) services.checkholdingtime(e, Hm, k.V, k.Q, unit);
        k.Q = k.V / k.th / 3600;
        unitof(e, unit).wflow = static_cast<float>(1000 * k.Q);
        stepline(e, "The average flow for specified holding time is volume/residence time " + fmtnum(k.Q) + " m3/s. ");
    } else {
        k.th = quotient(in.count * k.V, k.Q) / 3600;
    }

    s.residencehours = k.th;

    // 10 to 16. Loads entering, sorbed shares, diversions, biomass.
    double solids = 0, biomass = 0, oil = 0, Ld = 0;
    sumupstream(e.project, &c, unit, solids, biomass, oil, Ld);
    k.fsorb0 = r.fsludge + r.fsolids + r.foil;
    const DivertShares l = divertslots(e.project, c, unit);
    if (r.cin > 0) {
        // fd counts what goes with oil, sludge and water, fdso the sludge alone. Both stay 0 when
        // nothing enters.
        k.fd = (l.withoil + l.sludgekept + l.inwater + l.sludgediverted) / r.cin;
        k.fdso = (l.sludgekept + l.sludgediverted) / r.cin;
    }
    // Biomass decay in g/s, halved. With b = 0.002 per hour, X = 300 g/m3 and 10000 m3 it is 0.83.
    double P = b * X * k.V / 3600 / 2; // g/s
    // Decay may not use up the load: with Ld = 1 the 0.83 exceeds 0.5 and becomes 0.475, which
    // makes fdissol 0.95.
    if (P > Ld / 2) P = 0.95 * Ld / 2;
    if (k.S == 1) {
        if (!(solids + biomass > 0) && !(k.Q > 0) && P != 0)
            roadmessage(e, "error in the inputs of unit " + numtext(unit), "Impoundment");
    } else {
        // Without settling nothing is held in the base, and fd = 0 turns the later factors 1 - fd
        // into 1.
        k.fd = 0;
    }
    // The residence time divides in the sorption rate and in the emission, so it has to be
    // positive from here on.
    if (!(k.th > 0)) {
        storezero(e, unit, k.A, "The impoundment has no flow and no holding time: no emission is computed.");
        return;
    }
    // The bound part exerts no vapour pressure, so this option lowers Henry's constant to the free
    // share. It has to precede the two-film coefficient.
    if (e.project.generalSettings().modelOption() == 1) k.He *= 1 - k.fd;
    r.fdissol = P > 0 && Ld / 2 > 0 ? static_cast<float>(P / (Ld / 2)) : 0.0f;
    r.bios = static_cast<float>(P);
    k.F = static_cast<float>(De / k.D);

    // 17. Report.
    residencelines(e, k, r);

    // 18 to 20. Transfer, sorption and hydrolysis rates (per hour).
    const double kg = kgsurface(e.report, U, 100 * De, props.dv, 2);
    double a6 = 0, b6 = 1;
    const double kl = klmodel(e.report, U, k.F, props.dl, k.T, 6, a6, b6);
    const double KL = twofilmcoefficient(kl, kg, k.He);
    r.kl = static_cast<float>(klToMs * kl);
    r.kg = static_cast<float>(240 * kg);
    r.koc = static_cast<float>(yxPerAtm * k.He);
    // Velocity over depth gives a rate per hour: 1e-6 m/s over 2 m is 0.0018.
    const double kstrip = 3600 * klToMs * KL / k.D;
    const bool whollysorbed = k.S != 1 && k.fsorb0 >= 1;
    // The first-order rate at which a mixed tank would remove just the share fsorb0. For 0.2 and
    // 100 hr it is 0.0025 per hour, and 0.25 / 1.25 returns 0.2. A share of 1 would divide by zero
    // and is handled apart; settled solids are accounted for by fd instead.
    const double ksorb = k.S == 1 || whollysorbed ? 0.0 : k.fsorb0 / (k.th * (1 - k.fsorb0));
    double ktot = ksorb + kstrip;
    addhydrolysis(c, ktot, k.khyd);

    // 21 to 23. Fate in the mixed liquid.
    double fe = 0;
    if (whollysorbed) {
        // Everything entering is held by the solids, biomass and oil.
        c.unitconc = 0;
        k.fs = 1;
    } else {
        if (services.monodfractions)
            services.monodfractions(e, k.Cin * (1 - k.fd), X / 1000, props.kmax, ktot, kstrip, k.th, mode, c.unitconc,
                                    k.fb, fe); // the biomass in g/L
        if (k.S != 1 && ktot > 0) {
            // fe arrives as the removal by all the rates in ktot and is split in proportion to
            // them. For fe = 0.5, ktot = 0.005, ksorb = 0.0025, khyd = 0.001 and kstrip = 0.0015
            // the result is fs 0.25, fh 0.1 and fe 0.15. fe must be overwritten last, as the other
            // two are taken from it.
            k.fs = fe * ksorb / ktot;
            k.fh = fe * k.khyd / ktot;
            fe = fe * kstrip / ktot;
        }
        // The fractions were formed for the unsorbed part; this puts them on the basis of all that
        // enters.
        k.fh *= 1 - k.fd;
        fe *= 1 - k.fd;
        k.fb *= 1 - k.fd;
    }
    k.fe = fe;
    if (k.khyd > 0) hydrolysislines(e, k);
    // From here on fb includes hydrolysis, in the removal, the result lists and both stores.
    k.fb += k.fh;
    r.cremhyd = k.fb * r.cin;

    // 24 to 28. Downwind table, result lists and the first store.
    if (details(e)) downwindtable(e, k, services);
    listconv(e, kg, kl, KL, fe, k.fb, 0, k.fs);
    // A reference to the unit's own slot, so later uses read what stands there and not the local
    // fe.
    double& fet = treatfractionemitted(c);
    fet = fe;
    storeresults(e, unit, fet, k.fb, 0, k.A, 0, 0, k.fd);
    // V / th / 3600 is the flow in m3/s. A fraction of 0.15, 10000 m3, 50 g/m3 and 100 hr give
    // 0.21 g/s.
    if (k.th > 0) r.e = fet * k.V * k.Cin / k.th / 3600;
    c.resultlist[192] = k.Cin * (1 - fet - k.fb - k.fs);
    if (s.ammoniaflag == 1) s.nh3released = r.e * nPerNH3;

    // 29 to 31. Batch outputs and the emission lines.
    parm(e, 800) = klToMs * KL * Nentered * 60 * 1e6;
    parm(e, 801) = 1e6 * Nentered * k.He / (0.0224 * (k.T + 273) / 273);
    parm(e, 802) = kl;
    parm(e, 803) = yxPerAtm * k.He;
    emissionfactorlines(e, r.e, k.A);
    if (s.ammoniaflag == 1) {
        stepline(e, "__________ammonia model only_________________");
        nocload(w, unit, noc);
        stepline(e, "The nitrogen concentration in the impoundment is " + fmtnum(nPerNH3 * c.unitconc + N) +
                        " ppm N organic+NH3");
        stepline(e, "The ammonia concentration in the impoundment is " + fmtnum(nPerNH3 * c.unitconc) + " ppm N ");
        stepline(e, "The total nitrogen concentration added to the impoundment is " + fmtnum(s.tknconc) +
                        " ppm N organic");
        stepline(e, "The total nitrogen loading added is " + fmtnum(s.tknadded) + " g/s N organic");
        stepline(e, "The total nitrogen entering the impoundment                   " + fmtnum(Nin) + " g N/s");
        stepline(e, "The total nitrogen entering the impoundment (material balance)" + fmtnum(Nc + Nout) + " g N/s");
        stepline(e, "The total nitrogen exiting the impoundment " + fmtnum(Nout) + " g N/s");
        stepline(e, "The total nitrogen conversion in the impoundment " + fmtnum(Nc) + " g N/s");
        stepline(e, "The fraction nitrogen conversion to ammonia is " + maskfigure(s.nconvertedfraction, "##0.00"));
        stepline(e, "The fraction nitrogen volatilization as ammonia is " +
                        maskfigure(fet * s.nconvertedfraction, "##0.00"));
    }

    // 32 to 35. The second store, without the diverted share, and nitrogen.
    storeresults(e, unit, fet, k.fb, k.fs, k.A, 0, 0, 0);
    // What sorbs stays with the solids: it does not flow on in the liquid.
    const double L = static_cast<double>(r.cin) + r.unittrans;
    // Comes after the second store so that it corrects the stored outflow. With 0.4 g/s entering,
    // 0.1 formed in the unit and fs = 0.25, the liquid carries 0.125 g/s less.
    r.cout = r.cout - k.fs * L;
    r.cline = r.cout;
    if (s.ammoniaflag == 1) {
        // Taken again from r.e, now that the second store has run.
        s.nh3released = r.e * nPerNH3;
        // The ammonia biodegraded or hydrolysed is nitrogen converted.
        s.nfixation = nPerNH3 * k.fb * L;
        double area = k.A;
        manurenitrogen(w, 584, area, 0, 0);
        storenitrogentable(w, unit, 1);
    }
    nitrogengenreport(w, "", " impoundment inlet Nitrogen loadings", 1, unit);
    if (s.ammoniaflag == 1) nitrogensummaryreport(w, "Impoundment", k.A, unit);
}

} // namespace tarven
