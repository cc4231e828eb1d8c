#include "livestock/pitstorage.h"

#include "core/numtext.h"
#include "livestock/modelkit.h"
#include "livestock/nitrogen.h"
#include "livestock/nitrogenreports.h"
#include "transfer/correlations.h"

#include <cmath>

namespace tarven {

PitRecords pitrecords(int storagetype, int animalcode) {
    if (storagetype == 10) {
        const long compost = animalcode < 5 ? 583 : 582;
        return {compost, compost};
    }
    PitRecords r;
    switch (storagetype) {
    case 2: r.release = 580; break;
    case 3: r.release = 581; break;
    case 11: r.release = 584; break;
    case 6: r.release = 602; break;
    default: r.release = 596 + storagetype; break;
    }
    r.species = 530 + storagetype;
    return r;
}

void pitstoragemodel(Engine& e, std::int16_t& unit) {
    if (!livestockunit(unit)) return;
    Calc& c = e.calc;
    NitrogenState& s = c.nitrogenstate;
    NitrogenWork w = nitrogenwork(e);
    s.ammoniaflag = isammonia(e) ? 1 : 0;

    const LivestockInlet in = livestockinlet(e, unit);
    const double Q = in.flow;
    const double T = in.temp;
    const UnitProps props = unitprops(e, T, unit);
    if (parm(e, 4) == 0) return;

    unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    if (u.wflow == 0) {
        listconv(e, 0, 0, 0, 0, 0, 0, 0);
        double none = 0;
        storeresults(e, unit, none, 0, 0, 0, 0, 0, 0);
        return;
    }

    const double A = parm(e, 3) * parm(e, 5);
    r.area = static_cast<float>(A);
    const double days = parm(e, 8);
    const double V = 86400 * days * u.wflow; // litres held over the storage time
    const int animal = storedcodeaway(parm(e, 11));
    const int storage = storedcodeaway(parm(e, 12));

    double wastefactor = 0, noc = 0;
    animaldatalookup(w, animal, s.nperanimal, wastefactor);
    nocload(w, unit, noc);
    s.liquidnconc = quotient(s.tknadded, Q);
    s.tkngenerated = 0;
    nitrogenavailable(w);

    double released = 0; // S, g N/s
    if (s.ammoniaflag == 1) {
        double area = A;
        if (storage == 1) {
            nitrogenspecies(w, unit, 1, s.liquidnconc, 86400 * days, 0);
            const double kg = kgsurface(e.report, 10, 3048, props.dv, 2);
            double a = 0, b = 1;
            const double kl = klmodel(e.report, 10, 30, props.dl, T, 5, a, b);
            const double K = twofilmcoefficient(kl, kg, props.hl);
            const double x = quotient(A * klToMs * K, Q); // K in m/s over the pit's flow per area
            const double fraction = 1 - std::exp(-x);
            const double release = fraction * s.nh3loading; // g N/s
            stepline(e, "The waste is stored in a pit for " + fmtnum(days) + " days.");
            stepline(e, "There is an estimated ammonia generation of " + fmtnum(s.nh3formed) + "g NH3 as N/s created");
            stepline(e, "There is an estimated ammonia release " + fmtnum(release) + "g NH3 as N/s.");
            stepline(e, "The emission factor estimated is " + fmtnum(quotient(1e6 * release, A)) + " ug N/m2/s.");
            s.nh3released = release;
        } else {
            manurenitrogen(w, pitrecords(storage, animal).release, area, animal, V);
        }
        released = s.nh3released;
        area = A;
        manurenitrogen(w, pitrecords(storage, animal).species, area, animal, V);
        s.nh3released = released;
        s.nh3formed = released;
        // The loading the release is a share of: the ammonia formed here
        // and the ammonia that entered (the transfer branch set it already).
        if (storage != 1) s.nh3loading = s.nh3formed + nPerNH3 * s.nh3added;
        s.nreserved = 0;
        r.unittrans = nh3PerN * s.nh3formed;
        r.e = nh3PerN * released;
    } else {
        // Only ammonia forms in the pit: what the ammonia pass formed is no
        // load of this compound.
        r.unittrans = 0;
        r.e = 0;
        stepline(e, "The percent compound emitted is " + fmtnum(0.0));
    }
    s.nreserved = 0;
    stepline(e, "The compound rate is " + fmtnum(released) + " g/s");

    double fe = 0;
    if (s.ammoniaflag == 1) {
        storenitrogentable(w, unit, in.count);
        // The share of the ammonia the result store counts (the ammonia
        // entering and formed, g NH3/s), so that its emission is the
        // nitrogen table's.
        fe = quotient(nh3PerN * s.nh3released, static_cast<double>(r.cin) + r.unittrans);
        nitrogengenreport(w, "", " pit storage inlet Nitrogen loadings", 0, unit);
        nitrogensummaryreport(w, "pit storage", A, unit);
    }
    treatfractionemitted(c) = fe;
    storeresults(e, unit, treatfractionemitted(c), 0, 0, A, 0, 0, 0);
}

} // namespace tarven
