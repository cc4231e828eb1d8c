#include "engine/dispatch.h"

#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/system.h"
#include "engine/wastecodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace tarven {

namespace {

double& element(Calc& c, int k) { return c.parmlist[static_cast<std::size_t>(k)]; }

// Waste divert - 1 takes the unit's outflow: name "divert" and the unit
// number, its flow, temperature and the concentrations of what leaves it.
void divertwaste(Engine& e, int unit) {
    const unitrec& u = e.project.units[static_cast<std::size_t>(unit)];
    if (!(u.wflow > 0) || u.divert <= 1) return;
    const int k = u.divert - 1;
    if (k > lastWaste) {
        roadmessageonce(e, "divert",
                        "Unit" + numtext(unit) + " diverts its outflow to waste" + numtext(k) +
                            ", but there are only wastes 1 to 100. Its outflow (and that of any other unit "
                            "diverting beyond them) is not written into a waste.",
                        "Diverted outflow");
        return;
    }
    const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
    wasterec& w = e.project.wastes[static_cast<std::size_t>(k)];
    w.name = "divert" + numtext(unit);
    w.flow = u.wflow;
    w.temp = u.temp;
    w.solids = u.solids / u.wflow * 1000;
    w.oil = u.oil / u.wflow * 1000;
    w.dissolved = u.dissol / u.wflow * 1000;
    const int c = e.calc.compoundindex;
    if (c >= 1 && c <= lastWaste) w.conc[static_cast<std::size_t>(c)] = r.cout / u.wflow * 1000;
    w.code = divertCode;
    e.window.showwaste(k);
}

} // namespace

void calcunit(Engine& e, std::int16_t& unit) {
    Calc& c = e.calc;
    if (c.stopflag == 1) return;
    if (unit < 1 || unit > lastResultUnit) return;
    c.currentunit = unit;
    const Steps& s = e.road.steps;
    runstep(s.loadunitparms, e, c.currentunit);
    const int type = e.project.units[static_cast<std::size_t>(c.currentunit)].type;
    const bool gasin = type > 17 && !letsnogasin(type);
    if (gasin) runstep(s.gasinflow, e, c.currentunit);
    if (type > 50) runstep(s.resetnitrogen, e);
    c.unitresults[static_cast<std::size_t>(c.currentunit)].loadmult = 0;
    // The unit's addition is what its model books in this pass: a model
    // that ends early (no water, no area) adds nothing, not its last one.
    c.unitresults[static_cast<std::size_t>(c.currentunit)].unittrans = 0;
    c.unitresults[static_cast<std::size_t>(c.currentunit)].passinggas = 0;
    // Likewise the air a lift station draws in from the atmosphere: none
    // when its headspace draws none in this pass, and none for a unit whose
    // type was changed from a lift station.
    c.unitresults[static_cast<std::size_t>(c.currentunit)].gmunit = 0;
    // The gas a unit's vent links bring, where its model takes in none,
    // leaves through the unit's headspace. Every model that works its unit
    // out writes the unit's emission: one that leaves it unwritten (NaN
    // here) could not, and its earlier results stay.
    const bool passesgas = gasin && !modeltakesgas(type);
    double& emitted = c.unitresults[static_cast<std::size_t>(c.currentunit)].e;
    const double before = emitted;
    if (passesgas) emitted = std::numeric_limits<double>::quiet_NaN();
    e.road.models.run(e, type, c.currentunit);
    if (passesgas) {
        const bool untouched = std::isnan(emitted);
        if (untouched) emitted = before;
        arrivinggasleaves(e, c.currentunit, untouched);
    }
    // Every model's results are checked as they are stored: a value out of
    // their range stops the compound's calculation here, at its unit.
    if (const auto fault = resultfault(c.unitresults[static_cast<std::size_t>(c.currentunit)], ResultStage::Stored)) {
        stopcompound(e, c.currentunit, *fault);
        return;
    }
    if (c.currentunit >= 1 && c.currentunit <= maxUnits) divertwaste(e, c.currentunit);
}

void condenserinputs(Engine& e, std::int16_t& unit) {
    if (unit < 0 || unit > lastResultUnit) return;
    Calc& c = e.calc;
    const unitrec& u = e.project.units[static_cast<std::size_t>(unit)];
    const resultrec& r = c.unitresults[static_cast<std::size_t>(unit)];
    element(c, 3) = u.rad;
    element(c, 4) = r.gastempin;
    double saturation = 1, fraction = 0, ratio = 0;
    runstep(e.road.steps.watervapor, element(c, 4), saturation, fraction, ratio);
    element(c, 5) = r.gmup > 0 ? std::min(static_cast<double>(r.gmwaterin / r.gmup), 1.0) : 0.0;
    element(c, 6) = u.cmarea;
    element(c, 8) = u.uvent;
    element(c, 9) = r.gmup > 0 ? static_cast<double>(r.gmdryin / r.gmup) : 0.0;
    element(c, 10) = r.gmup;
    element(c, 11) = static_cast<double>(r.yup) * 1000000;
    element(c, 12) = u.dp;
    element(c, 13) = u.rsv5;
    element(c, 2) = u.leng;
    element(c, 22) = 0;
}

void passthrough(Engine& e, std::int16_t& unit) {
    if (unit < 0 || unit > lastResultUnit) return;
    resultrec& r = e.calc.unitresults[static_cast<std::size_t>(unit)];
    r.cout = r.cin;
}

void receptorstep(Engine& e, std::int16_t& unit) {
    Calc& c = e.calc;
    element(c, 30) = 0;
    element(c, 31) = 0;
    c.receptorfactors.fill(0);
    const int n = std::clamp<int>(e.project.unitcount, 0, maxUnits);
    // Every unit: its factor at the receptor serves every compound it
    // emits, and what it emits of this one adds to the sums.
    for (std::int16_t i = 1; i <= n; ++i) {
        std::int16_t source = i;
        runstep(e.road.steps.receptorsource, e, source, unit);
    }
    int row = 0;
    for (int k = 1; k <= receptorRows; ++k) {
        std::int16_t& owner = c.receptors[static_cast<std::size_t>(k)].receptorowner;
        if (owner == unit || owner == 0) {
            owner = unit;
            row = k;
            break;
        }
    }
    if (row == 0) {
        roadmessageonce(e, "receptor rows",
                        "Only ten receptor units keep their concentrations: receptor unit" + numtext(unit) +
                            " (and any further one) finds no row, and its concentrations are not stored.",
                        "Receptors");
        return;
    }
    const int k = c.compoundindex;
    if (k >= 1 && k <= lastWaste)
        c.receptors[static_cast<std::size_t>(row)].conc[static_cast<std::size_t>(k)] =
            static_cast<float>(element(c, 30));
}

} // namespace tarven
