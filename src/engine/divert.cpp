#include "engine/divert.h"

#include <algorithm>
#include <cstddef>

namespace tarven {

namespace {

bool validUnit(int u) { return u >= 0 && u <= lastResultUnit; }

// The diversion in slot k of the unit, 0 for an empty slot or a number that
// names no unit.
int slotunit(const resultrec& r, int k) {
    const int d = r.divslots[static_cast<std::size_t>(k)];
    return d > 0 && d <= lastResultUnit ? d : 0;
}

const unitrec& unitof(const Project& p, int u) { return p.units[static_cast<std::size_t>(u)]; }

// The water a unit passes on (L/s): its flow less its oil, solids and
// biomass, at least 5 per cent of its flow, each unit on its own as the
// stream balance takes it.
double waterof(const unitrec& u) {
    const double M = (static_cast<double>(u.oil) + u.solids + u.sludge) / 1000.0;
    return std::max(static_cast<double>(u.wflow) - M, 0.05 * u.wflow);
}

} // namespace

DivertShares divertslots(const Project& project, const Calc& calc, int unit) {
    DivertShares out;
    if (!validUnit(unit)) return out;
    const unitrec& u = unitof(project, unit);
    if (u.type != 36 || u.csectl != 1.0f) return out;
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];

    const int slots[2] = {slotunit(r, 1), slotunit(r, 2)};
    double Q = 0, W = 0;
    for (int d : slots) {
        if (d == 0) continue;
        const unitrec& dv = unitof(project, d);
        Q += dv.wflow;
        W += waterof(dv);
    }
    const double T = Q + u.wflow;

    double kept = 1;
    for (int d : slots) {
        if (d == 0) continue;
        const unitrec& dv = unitof(project, d);
        double share = 0;
        // Each water or oil diversion takes the share of its own flow.
        if (dv.type == 47 || dv.type == 48) share = T > 0 ? dv.wflow / T : 0.0;
        else if (dv.type == 49) share = dv.rsv5;
        kept -= share;
    }
    kept = std::max(kept, 0.0);

    const double C = r.cin;
    const double S = static_cast<double>(r.fsludge) + r.fsolids;
    out.sludgekept = kept * C * S;
    out.sludgediverted = (1 - kept) * C * S;
    if (T > 0) out.withoil = Q / T * C * r.foil;
    // The dissolved compound goes with the water: the diversions' water over
    // all the water, the unit's own being its flow less its oil, solids and
    // biomass (at least 5 per cent of it), as the stream balance divides the
    // load. Over the whole flow T the diversions took less than the stream
    // balance hands them, and the unit's losses could pass what it leaves.
    const double Wu = waterof(u);
    if (W + Wu > 0) out.inwater = W / (W + Wu) * C;
    return out;
}

double divertedload(const Calc& calc, int unit) {
    if (!validUnit(unit)) return 0;
    const resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    double D = 0;
    for (int k = 1; k <= 10; ++k)
        if (const int d = slotunit(r, k)) D += calc.unitresults[static_cast<std::size_t>(d)].cin;
    return D;
}

void diverttotals(Calc& calc, int unit) {
    if (!validUnit(unit)) return;
    resultrec& r = calc.unitresults[static_cast<std::size_t>(unit)];
    r.cout = r.cout - divertedload(calc, unit);
    r.cline = r.cout;
}

} // namespace tarven
