/*
 * Works out which fraction of a compound entering a barn floor goes to the air and which decays,
 * by the waste handling that the unit's parameters select. Nitrogen comes first, because for
 * ammonia the inlet concentration is rebuilt from the ammonia that conversion forms. One branch
 * then sets the emitted fraction: from film transfer for flushing and subfloor storage, from a
 * surface transfer call for litter, and as a fixed value for scraping. That fraction feeds the
 * ammonia balance, the reports and the stored results.
 */
#include "livestock/confinement.h"

#include "core/numtext.h"
#include "livestock/modelkit.h"
#include "livestock/nitrogen.h"
#include "livestock/nitrogenreports.h"
#include "livestock/slabtransfer.h"
#include "transfer/correlations.h"

#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kSquareMetresPerFoot2 = 0.0929;
constexpr double kBarnWind = 10; // cm/s over the floor

// The films over a wetted floor of the given fetch (cm): kg, kl and the
// overall coefficient, all gmol/(cm2 s).
struct Films {
    double kg = 0, kl = 0, KL = 0;
};
// Gets the gas and liquid films separately at the same wind and joins them through the Henry's
// constant in the unit's properties. The fetch affects only the gas film here.
Films floorfilms(Engine& e, double fetch, const UnitProps& props, double T) {
    Films f;
    f.kg = kgsurface(e.report, kBarnWind, fetch, props.dv, 2);
    double a = 0, b = 1;
    f.kl = klmodel(e.report, kBarnWind, 30, props.dl, T, 5, a, b);
    f.KL = twofilmcoefficient(f.kl, f.kg, props.hl);
    return f;
}

} // namespace

void unit62model(Engine&, std::int16_t&) {}

void confinementmodel(Engine& e, std::int16_t& unit, const LivestockServices& services) {
    if (!livestockunit(unit)) return;
    // 1 to 3. Inlet, the barns and their floors.
    LivestockRun run(e, unit);
    auto& [c, s, w, r, in] = run;
    const int n = in.count;
    const double T = in.temp;
    std::string heading;
    const double q = unitwater(in.flow, n, 0.01, heading);
    const int animal = storedcodeaway(parm(e, 5));
    const double M8 = parm(e, 8);
    const int M9 = storedcode(parm(e, 9)); // a whole number
    s.residencehours = parm(e, 14);
    // Floor of one barn in m2: 10000 ft2 becomes 929. The flow q it is set against below is
    // likewise that of one barn.
    const double A = kSquareMetresPerFoot2 * parm(e, 15);
    const double ts = 3600 * s.residencehours;

    // 4 to 6. Nitrogen entering, generated and converted.
    double noc = 0, annualwater = 0;
    nocload(w, unit, noc);
    animalnitrogengeneration(w, animal, parm(e, 3), parm(e, 4), n, q, parm(e, 6), annualwater, unit);
    // Options 1 to 4 are passed on as the conversion mode itself, working on the liquid
    // concentration; the litter branch uses mode 5 on the waste concentration instead.
    if (M9 >= 1 && M9 <= 4) {
        nitrogenspecies(w, unit, M9, s.liquidnconc, ts, 0);
    } else if (M8 == 2) {
        nitrogenspecies(w, unit, 5, s.wastenconc, ts, 0);
    } else if (M9 == 5) {
        stepline(e, "procedure not implemented for scrape floor");
    }
    if (s.ammoniaflag == 1) {
        r.unittrans = nh3PerN * s.nh3formed;
        c.inletconc = nh3PerN * s.nh3loading / (q + s.totalwasteflow / 1000); // mg NH3/L
    }
    // Read only after the ammonia block, which replaces the inlet concentration; the exit
    // concentration at the end is based on this value.
    const double Cin = c.inletconc;
    const UnitProps props = unitprops(e, T, unit);

    // 8. The emission of the management method.
    double& fe = treatfractionemitted(c);
    double fb = 0;
    // Stays at zero for the branches that use no film model, and is listed that way.
    Films films;
    if (M9 == 2) {
        stepline(e, heading);
        stepline(e, "One method for modeling periodic flushing is divert exit wastewater to a");
        stepline(e, "    conduit that is reduced number, diameter, or shortened in length ");
        stepline(e, "    (to represent flow a fraction of the time).");
        films = floorfilms(e, 3048, props, T);
        // Exponential decline along the floor: an exponent of 0.5 emits 1 - exp(-0.5), about 39
        // percent. A larger area or smaller flow per barn raises the share, which never passes 1.
        fe = 1 - std::exp(-klToMs * films.KL * A / q);
    } else if (M8 == 2) {
        const double depth = M9; // cm of litter
        stepline(e, heading);
        stepline(e, "The method of waste management is to apply litter for waste control on a floor.");
        stepline(e, "The litter is removed every " + fmtnum(s.residencehours) + " hours.");
        stepline(e, "The litter has a depth of " + fmtnum(depth) + " cm.");
        double limited = 0, percent = 0, conc = 0, E = 0, remaining = 0;
        const double formed = s.nh3formed;
        // This branch has no assignment to fe of its own: fe and fb are handed to the call to be
        // set.
        ammoniasurfacetransfer(e, services, unit, s.wastenconc, limited, percent, s.residencehours, T, 33, depth, conc,
                               E, fe, fb, remaining, A, s.noreleased, s.n2oreleased,
                               quotient(s.nh3loading, s.navailable));
        // The ammonia formed is of the organic nitrogen: the ammonia that
        // entered is counted once, in the loading.
        s.nh3formed = formed;
        double area = A;
        manurenitrogen(w, 537, area, animal, s.solidsmass);
    } else if (M9 == 3) {
        stepline(e, heading);
        stepline(e, "The method of waste management is to collect the waste accumulated in subfloor");
        stepline(e, "containment that is periodically discharged and replenished with recycle water.");
        stepline(e, "The waste is discharged every " + fmtnum(s.residencehours) + " hours.");
        films = floorfilms(e, 1524, props, T);
        double x = klToMs * films.KL * A / q;
        if (s.ammoniaflag == 1) {
            // Halving acts on the exponent, not on the fraction: 0.8 becomes 0.4, and the emitted
            // share falls from about 0.55 to 0.33.
            x /= 2;
            stepline(e, "The mass transfer rate was halved due to waste accumulation over the time period.");
        }
        fe = 1 - std::exp(-x);
    } else if (M9 == 5 && M8 == 6) {
        stepline(e, heading);
        stepline(e, "The method of waste management is to scrape the waste accumulated on a floor.");
        stepline(e, "The waste is scraped every " + fmtnum(s.residencehours) + " hours.");
        fe = 0.1;
    } else {
        stepline(e, "This type of waste management system is not implemented: 8-20-03.");
        fe = 0;
    }
    listconv(e, films.kg, films.kl, films.KL, fe, 0, 0, 0);

    // 10. Ammonia: the release this pass stores, the balance and reports.
    if (s.ammoniaflag == 1) {
        // Ammonia entering plus ammonia formed. The release and the decay are both shares of this
        // sum, turned back from NH3 to N, and are set before the table and reports below.
        const double load = static_cast<double>(r.cin) + r.unittrans; // g NH3/s
        s.nh3released = nPerNH3 * fe * load;
        // The ammonia decayed in the litter is nitrogen converted.
        s.nfixation = nPerNH3 * fb * load;
        double area = A;
        manurenitrogen(w, 583, area, animal, 0);
        storenitrogentable(w, unit, n);
        nitrogengenreport(w, heading, " confinement inlet Nitrogen loadings", 0, unit);
        nitrogensummaryreport(w, "confinement structure", A, unit);
    }
    // What neither left nor decayed: 10 mg/L with fe 0.3 and fb 0.1 leaves 6.
    c.resultlist[192] = Cin * (1 - fe - fb);
    storeresults(e, unit, fe, fb, 0, A, 0, 0, 0);
}

} // namespace tarven
