#include "livestock/application.h"

#include "core/numtext.h"
#include "engine/partition.h"
#include "livestock/modelkit.h"
#include "livestock/nitrogen.h"
#include "livestock/nitrogenreports.h"
#include "livestock/slabtransfer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarven {

namespace {

constexpr double kGramsPerPound = 453.6;
constexpr double kSquareMetresPerAcre = 4046.87;
constexpr long kFertilizer = 578;

int wholecode(double v) { return storedcodeaway(v); }

// The stored fraction of a livestock unit whose release the nitrogen state
// carries: the released amount over the unit's load, at most 1 (0 without
// a load); the emission stays the released amount.
void storerelease(Engine& e, int unit, double released, double area) {
    resultrec& r = resultsof(e, unit);
    const double L = static_cast<double>(r.cin) + r.unittrans;
    double& fe = treatfractionemitted(e.calc);
    fe = L > 0 ? std::min(released / L, 1.0) : 0.0;
    storeresults(e, unit, fe, 0, 0, area, 0, 0, 0);
    r.e = released;
}

} // namespace

long fieldpercentrecord(int method, int soil, double choice) {
    if (method == 0 || method == 3) return 597;
    if (choice == 0) return soil >= 1 && soil <= 3 ? 591 + soil : 0;
    if (choice < 12) return soil == 1 ? 590 : soil == 2 || soil == 3 ? 595 : 0;
    return soil == 1 ? 591 : 596;
}

void fieldapplicationmodel(Engine& e, std::int16_t& unit) {
    if (!livestockunit(unit)) return;
    if (!isammonia(e)) {
        // Only ammonia forms on the field: what the ammonia pass formed is
        // no load of this compound.
        resultsof(e, unit).unittrans = 0;
        return;
    }
    NitrogenState& s = e.calc.nitrogenstate;
    NitrogenWork w = nitrogenwork(e);
    resultrec& r = resultsof(e, unit);

    // 2 to 5. Parameters, the nitrogen applied and its area.
    const double E3 = parm(e, 3);
    double E4 = parm(e, 4);
    const double E5 = parm(e, 5);
    int E6 = wholecode(parm(e, 6));
    double E7 = parm(e, 7);
    const int E8 = wholecode(parm(e, 8));
    const double E9 = parm(e, 9);
    int E10 = wholecode(parm(e, 10));
    const double E11 = parm(e, 11);
    const double E12 = parm(e, 12);
    if (E7 < 0.1) E7 = 0.1;
    double Ln = 0;
    nocload(w, unit, Ln);
    const double Nl = s.tknadded * E7 * 24 * 3600 / kGramsPerPound; // lb N over the application time
    if (E4 < 0.001) E4 = 0.001;
    const double acres = Nl / E4;
    double A = kSquareMetresPerAcre * acres;
    std::string areatext = " area is estimeate from loading and waste as " + fmtnum(acres) + " acres.";
    if (E11 > 0) {
        A = E11;
        areatext = " area is specified.";
    }
    r.area = static_cast<float>(A);

    // 6 and 7. Inlet, properties, the temperature factor of conversion.
    const LivestockInlet in = livestockinlet(e, unit);
    unitprops(e, in.temp, unit);
    conversiontempfactor(w, in.temp);
    s.navailable = s.tkngenerated + s.tknadded + nPerNH3 * s.nh3added;

    // 8 to 12. The percentage of the nitrogen released and the release record.
    double P = 0;
    long release = 0;
    if (E12 > 450) {
        release = static_cast<long>(E12);
    } else {
        float low = 0, def = 0, high = 0;
        std::string kind;
        if (E10 > 1) {
            if (E10 == 4) E10 = 2;
            if (E10 > 15) E10 = 15;
            lookupdatarecord(w, datarecord::wasteBase + E10, low, def, high, kind);
        }
        // The value of a record by a choice: 1 to 3 its three values, 4 to 7
        // its further numbers; nothing for a choice that names none.
        auto choose = [&](long record, double choice) {
            lookupdatarecord(w, record, low, def, high, kind);
            if (record <= 0) return 0.0; // only the data warning
            if (choice == 1) return static_cast<double>(low);
            if (choice == 2) return static_cast<double>(def);
            if (choice == 3) return static_cast<double>(high);
            if (choice >= 4 && choice <= 7 && choice == std::floor(choice))
                return parm(e, 296 + static_cast<int>(choice));
            return 0.0;
        };
        if (E3 == 0) {
            // E5: 0 low, 1 default, 2 high, any other the first further number.
            const double choice = E5 == 0 ? 1 : E5 == 1 ? 2 : E5 == 2 ? 3 : 4;
            P = choose(fieldpercentrecord(E6, E8, E9), choice);
            s.nh3released = (nPerNH3 * r.cin + s.tknadded) * P / 100;
        } else if (E3 > 0) {
            P = choose(kFertilizer, E3);
            s.nh3released = s.tkngenerated * P / 100;
        }
        s.nh3formed = s.nh3released;
        if (E3 == 0) {
            s.nh3released = 0;
            release = E6 == 3 && E10 < 5 ? 585 : E10 < 5 ? 586 : 581;
        } else if (E6 > 3) {
            if (E6 > 8) E6 = 8;
            release = 567 + E6;
        } else {
            lookupdatarecord(w, 0, low, def, high, kind);
            release = 581;
        }
    }

    // 13 and 14. The release record, the balance and the stores.
    // The field holds no solids mass of its own: a solids record releases
    // nothing here.
    manurenitrogen(w, release, A, E10, 0);
    storenitrogentable(w, unit, in.count);
    storerelease(e, unit, nh3PerN * s.nh3released, A);

    // 15. Report.
    if (details(e)) {
        stepline(e, "This unit estimates nitrogen emissions from specified rate factors.");
        stepline(e, "The application of the rate factors is limited to the N available.");
        stepline(e, areatext);
        stepline(e, "The nitrogen loading rate (g/s) from fertilizer is " + fmtnum(0.0));
        stepline(e, "application time " + fmtnum(24 * E7) + " hrs, (" + fmtnum(E7) + " days)");
        stepline(e, "The percent TKN applied emitted as NH3 is " + fmtnum(P));
        nitrogengenreport(w, "", " field application inlet Nitrogen loadings", 1, unit);
        nitrogensummaryreport(w, "field application", A, unit);
    }
}

void broadcastmodel(Engine& e, std::int16_t& unit, const LivestockServices& services) {
    if (!livestockunit(unit)) return;
    LivestockRun run(e, unit);
    auto& [c, s, w, r, in] = run;
    unitrec& u = unitof(e, unit);

    // 1 to 3. Parameters, nitrogen entering, the manure's flows.
    const double T = in.temp;
    unitprops(e, T, unit);
    const double d = parm(e, 3);
    const double m = parm(e, 6);
    const double th = 24 * parm(e, 7);
    const double rho = parm(e, 9);
    const double Am = parm(e, 11);
    const double sf = parm(e, 12);
    r.area = static_cast<float>(Am);
    double noc = 0;
    nocload(w, unit, noc);
    s.navailable = s.tkngenerated + s.tknadded + nPerNH3 * s.nh3added;
    // The field takes all that reaches the unit: its diversions take their
    // shares of what leaves it. The manure's solids, counted as biomass, are
    // the sf share of its water: in the layer of all the water that reaches
    // the field, in the unit's record of the water it passes on.
    const ThroughLoads waste = throughloads(e.project, e.calc, unit);
    const double Qw = 1000.0 * waste.water; // g/s of water
    const double O = waste.oil;
    u.sludge = static_cast<float>(1000.0 * u.wflow * sf);
    u.solids = 0;
    const double S = static_cast<float>(Qw * sf);

    // 4. A slab without water passes its load.
    if (Qw == 0 && m < 4) {
        listconv(e, 0, 0, 0, 0, 0, 0, 0);
        double none = 0;
        storeresults(e, unit, none, 0, 0, 0, 0, 0, 0);
        return;
    }

    // 5 to 9. Concentration of the flow, the partition of the manure.
    double p = 0, s1 = sf;
    if (Qw > 0) {
        p = 1e6 * r.cin / Qw;
        s1 = S / Qw;
    }
    layerpartition(e, T, unit, ThroughLoads{(S + O) / 1000, O, 0, S});
    if (d == 0) return;
    const double A = 10000 * Am; // cm2
    const double Ms = rho * d * s1 * A / 1000; // kg
    r.cremhyd = 0;

    // 10 and 11. The spread layer as a slab, or the rate records.
    const bool slab = m < 4;
    double G = 0, Rc = 0, P = 0;
    if (slab) {
        double E = 0, remaining = 0;
        const int kind = storedcode(m);
        ammoniasurfacetransfer(e, services, unit, s.liquidnconccopy, s1, P, th, T, kind, d, p, E,
                               treatfractionemitted(c), G, remaining, A, s.noreleased, s.n2oreleased, 0);
        r.fbio = G;
        Rc = treatfractionemitted(c) * r.cin;
        s.nfixation = nPerNH3 * r.cin * G;
        r.cremhyd = s.nfixation;
        s.nh3released = nPerNH3 * Rc;
    } else {
        const int mode = m == 4 ? 11 : m == 5 ? 12 : m == 6 ? 13 : m == 7 ? 14 : 15;
        s.tkngenerated = 1e20;
        s.uricfraction = 0;
        s.ureafraction = 0;
        nitrogenspecies(w, unit, mode, s.tknconc, 0, 0);
        // The rates are of ammonia: another compound releases none of them.
        Rc = s.ammoniaflag == 1 ? nh3PerN * s.nh3released : 0.0;
    }

    // 12 and 13. The released compound and its lines.
    if (s.ammoniaflag == 1) {
        r.nocadd = 0;
        s.nh3released = nPerNH3 * Rc;
    }
    r.e = Rc;
    s.nreserved = 0;
    if (s.ammoniaflag == 1) {
        r.unittrans = nh3PerN * s.nh3formed;
        s.nh3loading = r.unittrans + r.cin;
        stepline(e, "The ammonia release to air is " + fmtnum(nh3PerN * s.nh3released) + " g/s");
        stepline(e, "The NO release to air is " + fmtnum(30.0 / 14 * s.noreleased) + " g/s");
        stepline(e, "The N2O release to air is " + fmtnum(44.0 / 28 * s.n2oreleased) + " g/s");
    } else {
        stepline(e, "The percent compound emitted is " + fmtnum(P));
    }
    stepline(e, "The compound rate is " + fmtnum(Rc) + " g/s");

    // 14 to 16. The manure record, nitrogen and the store.
    const int code = static_cast<int>(m);
    long record = 0;
    if (m == code) {
        if (code == 2 || code == 3) record = 581;
        else if (code >= 4 && code <= 7) record = 567 + code;
        else if (code == 1) record = 521;
        else if (code == 8) record = 525;
        else if (!slab) record = 15;
    } else if (!slab) {
        record = 15;
    }
    double area = Am;
    manurenitrogen(w, record, area, 0, Ms);
    if (s.ammoniaflag == 1) {
        storenitrogentable(w, unit, in.count);
        // The rate path's stand-in for unlimited nitrogen is not a nitrogen
        // the unit generated.
        if (!slab) r.nocadd = 0;
        nitrogengenreport(w, "", " broadcast Nitrogen loadings", 1, unit);
        nitrogensummaryreport(w, "Broadcast", Am, unit);
    }
    if (slab) {
        storeresults(e, unit, treatfractionemitted(c), G, 0, Am, 0, 0, 0);
        r.e = Rc;
    } else {
        storerelease(e, unit, Rc, Am);
    }
}

} // namespace tarven
