/*
 * Keeps the nitrogen account of a livestock unit, in g N/s, in the one NitrogenState that the
 * calculation shares. What enters comes first: nocload fills tknadded and has to run before
 * animalnitrogengeneration or nitrogenavailable, which add it into navailable. Then
 * nitrogenspecies or manurenitrogen turns nitrogen into ammonia and other gases, for the rate
 * records by way of speciesconversion. Last, storenitrogentable lets nitrogenbalance limit the
 * figures and files them by unit. No step resets the whole state, so a value that a step does not
 * set carries over from the one before.
 */
#include "livestock/nitrogen.h"

#include "core/numtext.h"
#include "engine/loads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarven {

namespace {

constexpr double kNH3 = 17.0 / 14; // g NH3 per g N
constexpr double kSecondsPerYear = 365.0 * 24 * 3600;

double& element(Calc& c, int k) { return c.parmlist[static_cast<std::size_t>(k)]; }
bool isunit(int u) { return u >= 1 && u <= maxUnits; }
resultrec& results(NitrogenWork& w, int u) { return w.calc.unitresults[static_cast<std::size_t>(u)]; }

// The water the animals of `units` barns give their unit (L/s): their
// solid waste and the water they use.
float animalwasteflow(const NitrogenState& s, int units) {
    return static_cast<float>(1000.0 * units * (s.solidwasteflow + s.animalwaterflow));
}

// The three numbers are a range in name only; their meaning depends on the record. For hydrolysis
// they are the doubling temperature rise and the hourly urea and uric acid rates, for a rate
// record the NH3, NO and N2O rates.
struct DataValues {
    float low = 0, def = 0, high = 0;
    std::string kind;
};
DataValues readrecord(NitrogenWork& w, long record) {
    DataValues v;
    lookupdatarecord(w, record, v.low, v.def, v.high, v.kind);
    return v;
}

} // namespace

void nocload(NitrogenWork& w, int unit, double& noc) {
    NitrogenState& s = w.calc.nitrogenstate;
    double Q = 0, L = 0; // m3/s, g N/s
    if (!isunit(unit)) return;
    const Project& p = w.project;
    const unitrec& u = p.units[static_cast<std::size_t>(unit)];
    for (int k : {u.waste, u.waste2, u.waste3}) {
        if (k < 1 || k > lastWaste) continue;
        const wasterec& waste = p.wastes[static_cast<std::size_t>(k)];
        const std::string& code = waste.code.str();
        if (!code.starts_with("NOC")) continue;
        // The concentration is written in the waste's code itself. A flow of 2 L/s coded NOC50
        // adds 0.002 m3/s and 2 * 50 / 1000 = 0.1 g N/s.
        const double c = leadingnumber(std::string_view(code).substr(3)); // mg/L
        Q += waste.flow / 1000.0;
        L += static_cast<double>(waste.flow) * c / 1000;
    }
    noc = L;
    // The units that end at it, from the neighbour lists of the calculation
    // or report in progress: no walk over all units per unit.
    for (const int f : feedersof(p, &w.calc, unit)) {
        Q += p.units[static_cast<std::size_t>(f)].wflow / 1000.0;
        L += results(w, f).nocout;
    }
    // g/s over m3/s is g/m3, the same number as mg/L. Without flow the concentration is 0, but
    // tknadded keeps the load.
    s.tknconc = Q > 0 ? L / Q : 0.0;
    s.tknadded = L;
}

void animalnitrogengeneration(NitrogenWork& w, int animalcode, double animals, double mass, int units,
                              double barnflow, double wateruse, double& annualwater, int unit) {
    NitrogenState& s = w.calc.nitrogenstate;
    double wf = 0; // lb waste per lb animal per day
    animaldatalookup(w, animalcode, s.nperanimal, wf);
    if (wf != 0) {
        // mg N per kg of waste, from lb N a year per 1000 lb of animal: 150 with wf 0.08 gives
        // 1000 * 150 / 0.08 / 365 = about 5137.
        s.wastenconc = 1000 * s.nperanimal / wf / 365;
    } else {
        s.wastenconc = 0;
        nitrogenstep(w, "The waste factor (lb waste/lb animal/day) of animal code" + numtext(animalcode) +
                            " is 0: the nitrogen concentration of the fresh waste is taken as 0.");
    }
    const double K = animals * mass / 1000; // thousands of lb of animal
    // The sign of nperanimal chooses the basis: positive is per 1000 lb of animal, negative per
    // head. For 100 animals of 500 lb, K is 50, so 150 gives 7500 lb N a year and -20 gives 2000.
    const double G = s.nperanimal >= 0 ? s.nperanimal * K : s.nperanimal * -animals; // lb N per year
    s.tkngenerated = units * 453.6 * G / kSecondsPerYear;
    annualwater = barnflow * kSecondsPerYear * 8.4 / 0.003785;
    // lb per day to m3/s, counting the waste at the density of water, 1000 kg/m3.
    s.solidwasteflow = K * wf * 1000 * 0.4536 / 24 / 3600 / 1000;
    s.animalwaterflow = K * wateruse / 8.35 * 3.785 / kSecondsPerYear / 1000;
    s.totalwasteflow = 1000.0 * units * (s.animalwaterflow + s.solidwasteflow);
    // The water through the barns takes the animals' waste whichever
    // compound is calculated: its flow is no figure of the ammonia's alone.
    if (isunit(unit)) w.project.units[static_cast<std::size_t>(unit)].twastef = animalwasteflow(s, units);
    s.solidsmass = 500 * 3600 * s.residencehours * units * s.solidwasteflow;
    if (barnflow != 0 && units != 0) {
        s.liquidnconc = s.tkngenerated / barnflow / units;
    } else {
        s.liquidnconc = 0;
        nitrogenstep(w, "The water flow through a barn or the number of units is 0: the nitrogen concentration "
                        "of the liquid is taken as 0.");
    }
    // Adds tknadded as nocload left it; ammonia is counted by its nitrogen, 14/17 of its mass.
    s.navailable = s.tkngenerated + s.tknadded + 14.0 / 17 * s.nh3added;
    if (isunit(unit)) results(w, unit).nocadd = static_cast<float>(s.tkngenerated); // nitrogen generated
}

// Forms the same sum again for a model that sets tkngenerated itself, as the pit model does with
// 0.
void nitrogenavailable(NitrogenWork& w) {
    NitrogenState& s = w.calc.nitrogenstate;
    if (s.tknadded < 0) s.tknadded = 0;
    s.navailable = s.tkngenerated + s.tknadded + 14.0 / 17 * s.nh3added;
}

// The record's kind decides what its numbers mean and even what `area` is. An unknown kind or a
// negative record leaves the state as it was.
void manurenitrogen(NitrogenWork& w, long record, double& area, int animalcode, double solidsmass) {
    Calc& c = w.calc;
    NitrogenState& s = c.nitrogenstate;
    const double F = element(c, datarecord::parmConversionFactor);
    if (record < 0) return;
    const DataValues v = readrecord(w, record);
    const double e300 = element(c, 300), e301 = element(c, 301);
    if (v.kind == "rate") {
        double nh3 = F * v.low;
        speciesconversion(w, area, nh3, F * v.def, F * v.high, F * e300, F * e301);
    } else if (v.kind == "solids") {
        // The area cancels, since speciesconversion multiplies by it again, so 100 only avoids a
        // division by 0. It is a reference, however, and the caller's variable keeps the 100.
        if (area == 0) area = 100;
        const double r = F * solidsmass / area / 3.6;
        double nh3 = r * v.low;
        speciesconversion(w, area, nh3, r * v.def, r * v.high, r * e300, r * e301);
    } else if (v.kind == "manure") {
        // For this kind `area` carries the number of a choice, not m2. Choices 4 to 9 read
        // parmlist 300 to 305.
        if (!(area >= 0.5 && area < 9.5)) {
            nitrogenstep(w, "The manure choice " + fmtnum(area) + " names none of the record's values (1 to 9): it releases no ammonia.");
            return;
        }
        const long choice = std::lround(area);
        const double value = choice == 1 ? v.low : choice == 2 ? v.def : choice == 3 ? v.high
                                                                       : element(c, 296 + static_cast<int>(choice));
        // The value is a percentage of the nitrogen available: 30 with F = 1 and 2 g N/s available
        // releases 0.6 g N/s.
        s.nh3released = F * value * s.navailable / 100;
    } else if (v.kind == "storage") {
        double value;
        switch (animalcode) {
        case 7: case 8: case 11: value = v.low; break;                  // cattle
        case 5: case 6: value = v.high; break;                          // hens
        case 12: value = e300; break;                                   // poultry
        case 4: case 9: case 10: value = e301; break;                   // horse and sheep
        // Codes 4 to 12 all have a case above, so only codes below 4 and above 12 arrive here.
        default: value = animalcode < 4 ? v.def : element(c, 302); break; // swine; furred animals
        }
        s.nh3released = F * value * s.navailable / 100;
    }
}

// Rates are mass of the compound, those of n2o, no and no2 included, and are stored as nitrogen. A
// rate of 0 or less leaves that species as the state already has it.
void speciesconversion(NitrogenWork& w, double area, double& nh3, double no, double n2o, double n2, double no2) {
    NitrogenState& s = w.calc.nitrogenstate;
    // Takes ng/(m2 s) to g/s. An NH3 rate of 17000 over 1000 m2 is 0.017 g NH3/s, stored as 0.014
    // g N/s.
    const double P = 1e-9 * area;
    const double S = 14.0 / 17 * s.nh3added + s.tkngenerated + s.tknadded;
    if (s.nh3released < 0) s.nh3released = 0;
    // A release still in the state from an earlier step counts as the model's own, so nh3released
    // must be 0 on entry for the rate in nh3 to take effect.
    if (s.nh3released > 0) {
        nh3 = 0; // the ammonia the model released stands
    } else if (nh3 > 0) {
        s.nh3released = 14 * P * nh3 / 17;
        s.nh3formed = s.nh3released;
    }
    if (no > 0) s.noreleased = 14 * P * no / 30;
    if (n2 > 0) s.n2released = P * n2;
    if (n2o > 0) s.n2oreleased = 28 * P * n2o / 44;
    if (no2 > 0) s.no2released = 14 * P * no2 / 46;
    if (nh3 > 0) s.nh3released = 14 * P * nh3 / 17;
    const double R = s.n2released + s.nh3released + s.n2oreleased + s.noreleased;
    // With no nitrogen entering, nothing can be released, so earlier values are cleared too.
    if (S <= 0) {
        s.noreleased = s.n2oreleased = s.no2released = s.nh3released = s.n2released = s.nh3formed = 0;
    } else if (R > 0 && R > S) {
        const double f = S / R;
        for (double* x : {&s.noreleased, &s.n2oreleased, &s.no2released, &s.nh3released, &s.n2released}) *x *= f;
    }
    // A share of all the nitrogen that entered: released ammonia may come
    // from the ammonia that entered as well as from organic nitrogen.
    s.nconvertedfraction =
        S > 0 ? (s.nh3released + s.noreleased + s.no2released + s.n2oreleased + s.n2released) / S : 0.0;
}

// Uses the area in the unit's result record and the temperature in its unit record, so both must
// be set first. Modes without a branch only refresh the loading and the two stored totals.
void nitrogenspecies(NitrogenWork& w, int unit, int mode, double C, double t, double X) {
    if (!isunit(unit)) return;
    NitrogenState& s = w.calc.nitrogenstate;
    resultrec& r = results(w, unit);
    const double A = r.area;
    const double T = w.project.units[static_cast<std::size_t>(unit)].temp;
    if (mode >= 1 && mode <= 5) {
        // Hydrolysis of urea and uric acid; modes 3 to 5 at half the rate and
        // of the generated nitrogen only.
        const DataValues v = readrecord(w, datarecord::hydrolysis);
        const double ku = v.def / 3600.0, ka = v.high / 3600.0; // per second
        // v.low is the temperature rise that doubles the rate; when doublingfactor gives no value
        // the rates stay uncorrected.
        double f = doublingfactor(v.low, T).value_or(1.0);
        if (mode >= 3) f *= 0.5;
        const double ru = C * s.ureafraction * ku * f / 0.24;
        const double ra = C * s.uricfraction * ka * f / 0.24;
        // C cancels out, and the conversion grows linearly with the time t in seconds. Hence the
        // cap below: with a urea share of 0.5 and a uric acid share of 0.2, at most 0.7 of the
        // nitrogen converts.
        const double x = C > 0 ? t * (ru + ra) / C : 0.0;
        s.nconvertedfraction = std::min(x, s.ureafraction + s.uricfraction);
        if (mode <= 2) {
            // Ammonia forms from organic nitrogen only: what entered as
            // ammonia is counted once, in nh3loading.
            s.nh3formed = s.nconvertedfraction * (s.tkngenerated + std::max(s.tknadded, 0.0));
            s.n2released = s.n2oreleased = s.noreleased = 0;
        } else {
            s.nh3formed = s.tkngenerated * s.nconvertedfraction;
        }
    } else if (mode == 9) {
        double nh3 = 0;
        // Only NO gets a rate, growing exponentially with X: X = 20 gives exp(3.436), about 31
        // ng/(m2 s). The -1 and the zeros leave the other gases alone.
        speciesconversion(w, A, nh3, std::exp(0.117 * X + 1.096), -1, 0, 0);
    } else if (mode >= 10 && mode <= 28) {
        const DataValues v = readrecord(w, datarecord::rateBase + mode);
        Calc& c = w.calc;
        double nh3 = v.low;
        speciesconversion(w, A, nh3, v.def, v.high, element(c, 300), element(c, 301));
    }
    // All the ammonia nitrogen that could leave, formed here or brought in; the pit model
    // multiplies it by its emitted fraction.
    s.nh3loading = s.nh3formed + 14.0 / 17 * s.nh3added;
    r.nocadd = static_cast<float>(s.tkngenerated);  // nitrogen generated
    r.nocloss = static_cast<float>(s.nh3formed);    // nitrogen converted
}

void nitrogenbalance(NitrogenWork& w, int unit, int units) {
    NitrogenState& s = w.calc.nitrogenstate;
    if (s.tknadded < 0) s.tknadded = 0;
    const double S = s.tkngenerated + s.tknadded;
    // Ammonia counts here as formed, not as released, because a release may include ammonia that
    // entered, which is not part of S.
    double* species[] = {&s.nh3formed, &s.noreleased, &s.n2oreleased, &s.n2released, &s.no2released};
    double R = 0;
    for (double* x : species) R += *x;
    if (s.nh3added < 0) s.nh3added = 0;
    if (R > S) {
        // All species shrink by one factor and keep their proportions: S = 1 and R = 1.25 multiply
        // each by 0.8.
        for (double* x : species) *x = R == 0 ? 0.0 : *x * (S / R);
    }
    // Has to follow the scaling, as the limit on the release rests on the reduced nh3formed.
    const double L = s.nh3formed + 14.0 / 17 * s.nh3added;
    if (s.nh3released > L) s.nh3released = L;
    if (!isunit(unit)) return;
    w.project.units[static_cast<std::size_t>(unit)].twastef = animalwasteflow(s, units);
    resultrec& r = results(w, unit);
    // m3/s to g/s at 1 g/cm3, matching the density used when the flow was derived.
    r.bios = static_cast<float>(1e6 * s.solidwasteflow);
    r.nocadd = static_cast<float>(s.tkngenerated);
    // Converted: the species formed and released, and the ammonia the unit
    // decayed or fixed (nfixation), which no species carries.
    r.nocloss = static_cast<float>(s.nh3formed + s.noreleased + s.n2oreleased + s.n2released + s.no2released +
                                   s.nfixation);
    // The reserved species (always 0) has no field of its own in the record.
    r.unittrans = kNH3 * s.nh3formed;
    r.e = kNH3 * s.nh3released;
}

void storenitrogentable(NitrogenWork& w, int unit, int units) {
    // Runs first so that the row below takes the limited values.
    nitrogenbalance(w, unit, units);
    const NitrogenState& s = w.calc.nitrogenstate;
    NitrogenTable& table = w.calc.nitrogentable;
    if (table.empty()) emptynitrogentable(table);
    // Row 0 is never a unit's row. A 0 in the first column marks a free row, and a unit stored
    // again overwrites its own: with units 3 and 7 in rows 1 and 2, 7 returns to row 2 and 9 takes
    // row 3.
    std::size_t row = 1;
    while (row < table.size() && table[row][0] != 0 && table[row][0] != unit) ++row;
    // No free row was left, so the table grows by one.
    if (row == table.size()) table.emplace_back();
    table[row] = {static_cast<double>(unit), s.nh3released, s.noreleased, s.n2oreleased,
                  s.nreserved, s.n2released, s.no2released};
    if (isunit(unit)) results(w, unit).e = kNH3 * s.nh3released;
}

} // namespace tarven
