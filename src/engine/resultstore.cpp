/*
 * Prepares the inlet values a unit's model works from and turns the shares it returns into the
 * loads and emissions of the unit's record. Both steps meet in that record: the inlet step may
 * correct the entering load, and the storing step multiplies the shares by it. The other functions
 * copy figures into the shared result list or add hydrolysis to a rate.
 */
#include "engine/resultstore.h"

#include "core/compoundrec.h"
#include "core/fixedrec.h"
#include "engine/divert.h"
#include "engine/resultrec.h"

#include <cstddef>

namespace tarven {

namespace {

bool validUnit(int u) { return u >= 0 && u <= lastResultUnit; }

constexpr int kAmmonia = 75; // database number of ammonia

} // namespace

void unitinlet(const Project& project, Calc& calc, int unit, std::int16_t& compartments, double& conc,
               double& wind, double& flow, double& firstparm) {
    if (!validUnit(unit)) return;
    const unitrec& u = project.units[static_cast<std::size_t>(unit)];
    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const int type = u.type;

    // Inlet concentration.
    if (r.uwflow > 0) {
        // Corrects the record itself, so storeunitresults later works from the same load.
        if (r.cin < 0) r.cin = 0;
        // The factor turns g/L into g/m3: 0.5 g/s in 20 L/s gives 25.
        conc = r.cin / r.uwflow * 1000.0;
    } else if (type >= 34 && type <= 36) {
        const int w = u.waste;
        const int k = calc.compoundindex;
        conc = w >= 0 && w <= lastWaste && k >= 0 && k < static_cast<int>(wasterec::concCount)
                   ? project.wastes[static_cast<std::size_t>(w)].conc[static_cast<std::size_t>(k)]
                   : 0.0f;
    } else {
        conc = 0;
    }

    // Ammonia at a livestock unit.
    if (type > 49 && calc.curcompound.number == kAmmonia) {
        calc.nitrogenstate.nh3added = r.cin;
        calc.nitrogenstate.ammoniaflag = 1;
    } else {
        // Clears what an earlier ammonia unit left in the shared state.
        calc.nitrogenstate.nh3added = 0;
        calc.nitrogenstate.ammoniaflag = 0;
    }

    const auto general = project.generalSettings();
    const int option = general.unitInletOption();
    calc.generaloption = option >= 1 && option <= 4 ? static_cast<std::uint8_t>(option) : 0;
    wind = general.windSpeed();

    // The water the unit's diversions take, up to the first empty slot.
    double diverted = 0;
    for (int k = 1; k <= 10; ++k) {
        const int d = r.divslots[static_cast<std::size_t>(k)];
        // Slots after the first empty or invalid one are not read.
        if (d <= 0 || d > lastResultUnit) break;
        diverted += project.units[static_cast<std::size_t>(d)].wflow / 1000.0;
    }
    // Diversions of 12 and 8 L/s give 0.02 m3/s, stored here as 20.
    r.divslots[0] = roundToInt16(1000 * diverted);
    flow = diverted + u.wflow / 1000.0;

    int element = 0;
    if (type == 25 || type == 32 || type == 40) element = 10;
    else if (type == 52 || type == 58) element = 18;
    else if (type == 22) element = 13;
    if (element) {
        const std::int16_t n = roundToInt16(calc.parmlist[static_cast<std::size_t>(element)]);
        compartments = n < 1 ? std::int16_t{1} : n;
    } else {
        compartments = 1;
    }

    firstparm = calc.parmlist[2];
}

// fe enters as the share emitted before control and leaves as the share after it. With a load of
// 10 g/s, fe 0.3 and control 0.9, econtrol is 2.7, eunit 0.3 and the returned fe 0.03, while
// feunit stays 0.3.
void storeunitresults(const Project& project, Calc& calc, int unit, double& fe, double fbio, double spare,
                      double area, double height, double control, double other) {
    (void)spare;
    if (!validUnit(unit)) return;
    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    const double L = r.unittrans + r.cin;
    const double feL = fe * L;
    r.econtrol = control * feL;
    r.feunit = fe;
    r.eunit = (1 - control) * feL;
    r.fbio = fbio;
    r.cout = (1 - fe - fbio - other) * L;
    // The sludge a settling impoundment keeps, as a share of the whole load
    // L like feunit and fbio: the stream balance takes all three of what
    // arrives. Taken of the load the other paths leave, the share grew
    // beyond the compound kept and the three could pass 1.
    const double kept = divertslots(project, calc, unit).sludgekept;
    r.fsludgekept = L > 0 ? kept / L : 0.0;
    // Must precede crem, which uses the adjusted fbio.
    fitshares(r.feunit, r.fbio, r.fsludgekept);
    if (r.cout <= 0) {
        r.fsludge = 0;
        r.fsolids = 0;
    }
    r.crem = static_cast<double>(r.fbio) * L;
    diverttotals(calc, unit);
    // Copied after diverttotals, so that cline includes any change that call makes to cout.
    r.cline = r.cout;
    r.e = (1 - control) * feL;
    fe = (1 - control) * fe;
    r.area = static_cast<float>(area);
    if (height > 0 && !(r.srcheight > 1000)) r.srcheight = static_cast<float>(height);
}

void listresults10(Calc& calc, const std::array<double, 10>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) calc.resultlist[172 + i] = values[i];
}

// Only the first seven of the ten values are used.
void listresults7(Calc& calc, const std::array<double, 10>& values) {
    for (std::size_t i = 0; i < 7; ++i) calc.resultlist[182 + i] = values[i];
}

// Fills the same entries, 182 to 188, as listresults7, so the later call wins.
void listresultsconv(Calc& calc, const std::array<double, 7>& values) {
    calc.resultlist[182] = values[0] / 0.00409;
    calc.resultlist[183] = 0.18 * values[1];
    calc.resultlist[184] = 0.18 * values[2];
    for (std::size_t i = 3; i < 7; ++i) calc.resultlist[182 + i] = values[i];
}

// A hydroka of 1e-5 gives hyd 0.036, and a rate of 0.2 becomes 0.236. On the early returns hyd is
// 0 and rate is unchanged.
void addhydrolysis(const Calc& calc, double& rate, double& hyd) {
    hyd = 0;
    const char kind = kindLetter(calc.curcompound);
    if (kind == 'b' || kind == 'k') return;
    const double v = calc.curcompound.hydroka;
    if (v <= 0) return;
    hyd = 3600 * v;
    rate = hyd + rate;
}

} // namespace tarven
