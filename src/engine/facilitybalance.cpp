#include "engine/facilitybalance.h"

#include "engine/gaslinks.h"
#include "engine/resultrec.h"
#include "engine/routing.h"
#include "engine/sums.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <vector>

namespace tarven {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Whether two sides differ by more than the tolerance of `scale` and the
// floor.
bool apart(double a, double b, double scale, double floor) {
    return !(std::fabs(a - b) <= balanceTolerance * scale + floor);
}

std::string number(double v, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

std::string grams(double v) { return number(v, 7) + " g/s"; }

// The load whose rounding unit u's own balance is judged by (0 outside the
// units).
double scaleofunit(const Project& project, const Calc& calc, int u, const UnitNeighbours& near) {
    return unitbalancescale(balanceofunit(project, calc, u, near));
}

// Each unit's scaleofunit, worked out once for one check: the check reads
// a unit's scale for its own balance, for what it hands on and for what it
// takes in.
class UnitScales {
public:
    UnitScales(const Project& project, const Calc& calc, const UnitNeighbours& near)
        : project_(project), calc_(calc), near_(near),
          known_(at(std::clamp<int>(project.unitcount, 0, maxUnits)) + 1, std::numeric_limits<double>::quiet_NaN()) {}
    void set(int u, double scale) {
        if (u >= 1 && at(u) < known_.size()) known_[at(u)] = scale;
    }
    double of(int u) {
        if (u < 1 || at(u) >= known_.size()) return scaleofunit(project_, calc_, u, near_);
        // (A scale that is no number is worked out again: it stays none.)
        if (std::isnan(known_[at(u)])) known_[at(u)] = scaleofunit(project_, calc_, u, near_);
        return known_[at(u)];
    }

private:
    const Project& project_;
    const Calc& calc_;
    const UnitNeighbours& near_;
    std::vector<double> known_;
};

// The load whose rounding what each unit hands on carries (g/s): what a
// unit passes on is worked out from the loads it handles (what is left of a
// large load after a large loss carries the rounding of the large load), and
// from what reached it, which carries the rounding of the loads of the units
// that handed it on: the largest of the unit's own loads (its balance's
// scale) and those of every unit above it whose water or gas reaches it,
// found in one walk in the order of the calculation (upstream first).
// `order`: the order of the calculation.
std::vector<double> carriedrounding(const Project& project, const UnitNeighbours& near, std::span<const int> order,
                                    UnitScales& scales) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    std::vector<double> out(at(n) + 1, 0.0);
    for (int u : order) {
        if (u < 1 || u > n) continue;
        double s = scales.of(u);
        for (int j : near.upstream(u)) s = std::max(s, out[at(j)]);
        const unitrec& unit = project.units[at(u)];
        // A vent link carries what its start unit hands it; a diversion
        // what its start unit diverts.
        if ((unit.type == 16 || isdiversion(unit.type)) && unit.startunit >= 1 && unit.startunit <= n &&
            unit.startunit != u)
            s = std::max(s, out[at(unit.startunit)]);
        if (std::isfinite(s)) out[at(u)] = s;
    }
    return out;
}

// How far a load handed over to unit v may differ from what v took in of
// it (handoverroom), where the units that hand it over work with loads
// whose rounding is that of `senders` (g/s, carriedrounding): no hand-over
// is known closer than the loads on either side of it.
// `own`: v's scaleofunit.
double roomfor(const Project& project, int v, double taken, double given, double own, double senders) {
    const double scale = std::max({std::fabs(taken), std::fabs(given), own, senders});
    return balanceTolerance * scale + unitbalancefloor(project, v);
}

// "4.5 % more", "... less": how far `got` is from `given`, as a share of it.
std::string howmuch(double given, double got) {
    const double base = std::fabs(given) > 0 ? std::fabs(given) : std::fabs(got);
    const double share = base > 0 ? 100 * std::fabs(got - given) / base : 0;
    return number(share, 3) + " % " + (got > given ? "more" : "less");
}

// "4.5 % more leaves than enters", "... less ...": how a balance is open,
// as a share of what enters.
std::string howopen(double entering, double leaving) { return howmuch(entering, leaving) + " leaves than enters"; }

// Where every unit's own balance closes, the load may be lost between two
// of them: the water of the lines that end at a unit carries on what the
// units above pass on (cout, net of what their diversions take), and the
// unit takes it in (cup). The unit whose intake misses most (a vent link
// and a flow diversion take in no line's water).
void handedover(const Project& project, const Calc& calc, UnitScales& scales, const std::vector<double>& rounding,
                OpenBalance& gap) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    // A line's model works its outlet load out itself, the stream balance
    // from the single-precision fraction the line loses (feline): the two
    // differ by the rounding of that fraction on the load it is taken of,
    // up to half a unit in its last place; where a line loses nearly all it
    // carries, that is far more of what is left than the tolerance of the
    // loads. One unit in the last place of each line's fraction is room.
    // The units whose lines end at a unit: the rounding of what they pass on.
    std::vector<double> sent(at(n) + 1, 0.0), fractionrounding(at(n) + 1, 0.0), senders(at(n) + 1, 0.0);
    for (int j = 1; j <= n; ++j) {
        const int v = project.units[at(j)].endunit;
        if (v == j || v < 1 || v > n || project.units[at(j)].type == 16) continue;
        const resultrec& r = calc.unitresults[at(j)];
        sent[at(v)] += r.cout;
        senders[at(v)] = std::max(senders[at(v)], rounding[at(j)]);
        const double rounding = static_cast<double>(std::numeric_limits<float>::epsilon()) * r.feline * r.cline;
        if (std::isfinite(rounding)) fractionrounding[at(v)] += std::fabs(rounding);
    }
    double most = 0;
    for (int v = 1; v <= n; ++v) {
        // A flow diversion takes in what its start unit diverts, not what
        // lines bring it.
        if (project.units[at(v)].type == 16 || isdiversion(project.units[at(v)].type)) continue;
        const double taken = calc.unitresults[at(v)].cup, passed = sent[at(v)];
        const double miss = std::fabs(taken - passed);
        if (miss <= roomfor(project, v, taken, passed, scales.of(v), senders[at(v)]) + fractionrounding[at(v)] ||
            !(miss > most))
            continue;
        most = miss;
        gap.unit = v;
        gap.linesent = passed;
        gap.linetaken = taken;
    }
}

// Where every unit's own balance closes and the lines hand on what they
// carry, the load may be lost between a vent link and the unit it ends at:
// the link whose end unit took in a load farthest from what the links that
// end there carry.
void linkhandedover(const Project& project, const Calc& calc, UnitScales& scales, const std::vector<double>& rounding,
                    OpenBalance& gap) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    // The links that end at a unit: the rounding of what they carry.
    std::vector<double> senders(at(n) + 1, 0.0);
    for (int l = 1; l <= n; ++l) {
        const unitrec& u = project.units[at(l)];
        if (u.type != 16 || u.endunit < 1 || u.endunit > n || u.endunit == l) continue;
        senders[at(u.endunit)] = std::max(senders[at(u.endunit)], rounding[at(l)]);
    }
    double most = 0;
    for (const LinkDelivery& d : linkdeliveries(project, calc)) {
        const double miss = std::fabs(d.taken - d.carried);
        if (miss <= roomfor(project, d.unit, d.taken, d.carried, scales.of(d.unit), senders[at(d.unit)]) ||
            !(miss > most))
            continue;
        most = miss;
        gap.unit = d.link;
        gap.linkto = project.unitcalled(d.unit);
        gap.linkcarried = d.carried;
        gap.linktaken = d.taken;
    }
}

} // namespace

std::vector<LinkDelivery> linkdeliveries(const Project& project, const Calc& calc) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    const double MW = calc.curcompound.mw > 0 ? calc.curcompound.mw : 100;
    std::vector<double> carried(at(n) + 1, 0.0), most(at(n) + 1, 0.0);
    std::vector<int> link(at(n) + 1, 0);
    for (int l = 1; l <= n; ++l) {
        const unitrec& u = project.units[at(l)];
        const int end = u.endunit;
        if (u.type != 16 || end == l || end < 1 || end > n) continue;
        const int type = project.units[at(end)].type;
        if (type == 0 || type == 16 || letsnogasin(type)) continue;
        const resultrec& r = calc.unitresults[at(l)];
        const double load = static_cast<double>(r.gmvent) * r.yvent * MW;
        carried[at(end)] += load;
        // The link that carries most to the unit names the place.
        if (link[at(end)] == 0 || load > most[at(end)]) {
            link[at(end)] = l;
            most[at(end)] = load;
        }
    }
    std::vector<LinkDelivery> out;
    for (int v = 1; v <= n; ++v)
        if (link[at(v)] != 0) out.push_back({v, link[at(v)], carried[at(v)], calc.unitresults[at(v)].vup});
    return out;
}

FacilitySides facilitysides(const Project& project, const Calc& calc) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    FacilitySides s;
    double waste = 0, generation = 0;
    systemloads(project, calc, waste, generation);
    s.entering = waste + generation;
    // The columns of the sums (findsums): what every unit emits, biodegrades,
    // keeps and sends to control, and what leaves at the exits.
    for (int j = 1; j <= n; ++j) {
        const resultrec& r = calc.unitresults[at(j)];
        s.leaving += static_cast<double>(r.e) + removedload(r);
        if (project.units[at(j)].endunit == j) s.leaving += r.cout;
    }
    return s;
}

namespace {

// The water (g/s) that unit j carries through a headspace stage: that of a
// collection unit.
double headspacewater(const unitrec& unit) {
    if (unit.type > 15 || !std::isfinite(unit.wflow)) return 0;
    return 1000.0 * std::max(0.0f, unit.wflow);
}

// The floor of a balance whose stages work on `water` (g/s): the traces a
// waste brings and what headspace stages may make of that water.
double floorofwater(double water) { return traceLoad + 10 * headspaceTrace * water; }

} // namespace

double balancefloor(const Project& project) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    double water = 0; // g/s
    for (int j = 1; j <= n; ++j) water += headspacewater(project.units[at(j)]);
    return floorofwater(water);
}

double unitbalancefloor(const Project& project, int u) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    const double water = u >= 1 && u <= n ? headspacewater(project.units[at(u)]) : 0;
    return floorofwater(water);
}

namespace {

// The water (g/s) of unit j that a stage may work on without any of the
// compound: all of it where what its water carries (cin), or what the
// wastes that drop into its hub bring (cwaste), is no more than what such a
// stage makes of it; else none.
double waterofnothing(const Project& project, const Calc& calc, int j) {
    const unitrec& unit = project.units[at(j)];
    const resultrec& r = calc.unitresults[at(j)];
    const double water = headspacewater(unit);
    const double made = 10 * headspaceTrace * water;
    const bool wastes = unit.waste >= 1 || unit.waste2 >= 1 || unit.waste3 >= 1;
    const bool nothing = !(std::fabs(static_cast<double>(r.cin)) > made) ||
                         (wastes && !(std::fabs(static_cast<double>(r.cwaste)) > made));
    return nothing ? water : 0.0;
}

} // namespace

double balancefloor(const Project& project, const Calc& calc) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    double water = 0; // g/s
    for (int j = 1; j <= n; ++j) water += waterofnothing(project, calc, j);
    return floorofwater(water);
}

double unitbalancescale(const unitbalance& b) {
    const double leaving = std::fabs(b.emitted) + std::fabs(b.biodegraded) + std::fabs(b.sorbed) +
                           std::fabs(b.removed) + std::fabs(b.passedon) + std::fabs(b.diverted) +
                           std::fabs(b.passedonbygas) + std::fabs(b.passedonbylink);
    return std::max(std::fabs(b.entering), leaving);
}

double handoverroom(const Project& project, const Calc& calc, int v, double taken, double given,
                    const UnitNeighbours& near) {
    return roomfor(project, v, taken, given, scaleofunit(project, calc, v, near), 0);
}

double handoverroom(const Project& project, const Calc& calc, int v, double taken, double given) {
    return handoverroom(project, calc, v, taken, given, UnitNeighbours(project));
}

std::optional<OpenBalance> openbalance(const Project& project, const Calc& calc) {
    return openbalance(project, calc, calculationorder(project));
}

std::optional<OpenBalance> openbalance(const Project& project, const Calc& calc, std::span<const int> order) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    OpenBalance gap;
    const FacilitySides sides = facilitysides(project, calc);
    gap.entering = sides.entering;
    gap.leaving = sides.leaving;
    const double scale = std::max(std::fabs(gap.entering), std::fabs(gap.leaving));
    if (!(scale >= traceLoad) && std::isfinite(scale)) return std::nullopt;
    gap.facilityopen = apart(gap.entering, gap.leaving, scale, balancefloor(project, calc));
    // Every unit is judged by the rounding of its own loads. Where the
    // facility's balance is open, the unit where the loss or the gain first
    // shows: the first whose own balance misses by more than that and by a
    // tenth of what the facility's misses (a unit whose gas the balance of
    // one unit books only to some parts in a million is not where a tenth of
    // the load went); where the loss is spread so thin that no unit's own
    // balance misses that much, the unit whose own balance misses most (of
    // those that miss by more than their rounding): the stop always says
    // where to look. Where the facility's closes, the first unit whose own
    // balance does not. A vent link holds no water: what it carries is
    // booked at the units it starts and ends at.
    const double missing = gap.facilityopen ? std::fabs(gap.entering - gap.leaving) : 0;
    double most = 0;
    // The unit whose own balance misses most, within its rounding too.
    OpenBalance closest;
    double nearest = 0;
    // The neighbour lists every unit's balance and hand-over reads.
    const UnitNeighbours near(project);
    UnitScales scales(project, calc, near);
    for (int u : order) {
        if (u < 1 || u > n || project.units[at(u)].type == 16) continue;
        const unitbalance b = balanceofunit(project, calc, u, near);
        const double scale = unitbalancescale(b);
        scales.set(u, scale);
        const double leaving = b.leaving();
        const double own = std::fabs(b.entering - leaving);
        if (own > nearest) {
            nearest = own;
            closest.unit = u;
            closest.unitentering = b.entering;
            closest.unitleaving = leaving;
        }
        if (!apart(b.entering, leaving, scale, unitbalancefloor(project, u))) continue;
        const bool first = !(own <= missing / 10);
        if (first || own > most) {
            most = own;
            gap.unit = u;
            gap.unitentering = b.entering;
            gap.unitleaving = leaving;
        }
        if (first) break;
    }
    if (gap.unit == 0) {
        const std::vector<double> rounding = carriedrounding(project, near, order, scales);
        handedover(project, calc, scales, rounding, gap);
        if (gap.unit == 0) linkhandedover(project, calc, scales, rounding, gap);
    }
    if (gap.unit == 0 && !gap.facilityopen) return std::nullopt;
    // Where the loss shows nowhere beyond the rounding, the unit whose own
    // balance misses most still says where to look.
    if (gap.unit == 0) {
        gap.unit = closest.unit;
        gap.unitentering = closest.unitentering;
        gap.unitleaving = closest.unitleaving;
    }
    return gap;
}

std::string openbalancereason(const OpenBalance& gap) {
    std::string text = "its balance does not close: ";
    if (gap.unit >= 1 && gap.linkcarried)
        text += "the vent links that end at " + gap.linkto + ", this one among them, carry " +
                grams(*gap.linkcarried) + " to it, of which it took in " + grams(*gap.linktaken) + ", " +
                howmuch(*gap.linkcarried, *gap.linktaken) + " than they carry; in ";
    else if (gap.unit >= 1 && gap.linesent)
        text += grams(*gap.linetaken) + " arrive in its water of the " + grams(*gap.linesent) +
                " that the units whose lines end at it pass on, " + howmuch(*gap.linesent, *gap.linetaken) +
                " arrives than they pass on; in ";
    else if (gap.unit >= 1)
        text += grams(gap.unitleaving) + " leave the unit (emitted, biodegraded, sorbed, removed and passed on) of the " +
                grams(gap.unitentering) + " that enter it, " + howopen(gap.unitentering, gap.unitleaving) + "; in ";
    else
        text += "in ";
    text += "the whole facility " + grams(gap.leaving) + " leave of the " + grams(gap.entering) + " that enter";
    if (gap.facilityopen) return text + ", " + howopen(gap.entering, gap.leaving);
    return text + ": that balance closes within the rounding of the facility's loads, against which the unit's are "
                  "too small to show";
}

} // namespace tarven
