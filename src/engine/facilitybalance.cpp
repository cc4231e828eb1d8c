#include "engine/facilitybalance.h"

#include "engine/resultrec.h"
#include "engine/routing.h"
#include "engine/sums.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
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
void handedover(const Project& project, const Calc& calc, double scale, double floor, OpenBalance& gap) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    std::vector<double> sent(at(n) + 1, 0.0);
    for (int j = 1; j <= n; ++j) {
        const int v = project.units[at(j)].endunit;
        if (v == j || v < 1 || v > n || project.units[at(j)].type == 16) continue;
        sent[at(v)] += calc.unitresults[at(j)].cout;
    }
    double most = 0;
    for (int v = 1; v <= n; ++v) {
        // A flow diversion takes in what its start unit diverts, not what
        // lines bring it.
        if (project.units[at(v)].type == 16 || isdiversion(project.units[at(v)].type)) continue;
        const double taken = calc.unitresults[at(v)].cup, passed = sent[at(v)];
        const double miss = std::fabs(taken - passed);
        if (!apart(taken, passed, std::max({scale, std::fabs(taken), std::fabs(passed)}), floor) || !(miss > most))
            continue;
        most = miss;
        gap.unit = v;
        gap.linesent = passed;
        gap.linetaken = taken;
    }
}

} // namespace

double balancefloor(const Project& project) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    double water = 0; // g/s
    for (int j = 1; j <= n; ++j)
        if (project.units[at(j)].type <= 15 && std::isfinite(project.units[at(j)].wflow))
            water += 1000.0 * std::max(0.0f, project.units[at(j)].wflow);
    return traceLoad + 10 * headspaceTrace * water;
}

std::optional<OpenBalance> openbalance(const Project& project, const Calc& calc) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    OpenBalance gap;
    double waste = 0, generation = 0;
    systemloads(project, calc, waste, generation);
    gap.entering = waste + generation;
    // The columns of the sums (findsums): what every unit emits, biodegrades,
    // keeps and sends to control, and what leaves at the exits.
    for (int j = 1; j <= n; ++j) {
        const resultrec& r = calc.unitresults[at(j)];
        gap.leaving += static_cast<double>(r.e) + removedload(r);
        if (project.units[at(j)].endunit == j) gap.leaving += r.cout;
    }
    const double scale = std::max(std::fabs(gap.entering), std::fabs(gap.leaving));
    const double floor = balancefloor(project);
    if (!(scale >= traceLoad) && std::isfinite(scale)) return std::nullopt;
    if (!apart(gap.entering, gap.leaving, scale, floor)) return std::nullopt;
    // The unit where the loss or the gain first shows: the first whose own
    // balance misses by more than the tolerance and by a tenth of what the
    // facility's misses (a unit whose gas the balance of one unit books only
    // to some parts in a million is not where a tenth of the load went). Where
    // the loss is spread so thin that no unit's own balance misses that much,
    // the unit whose own balance misses most (of those that miss by more than
    // the tolerance): the stop always says where to look. A vent link holds
    // no water: what it carries is booked at the units it starts and ends at.
    const double missing = std::fabs(gap.entering - gap.leaving);
    double most = 0;
    for (int u : calculationorder(project)) {
        if (u < 1 || u > n || project.units[at(u)].type == 16) continue;
        const unitbalance b = balanceofunit(project, calc, u);
        const double leaving = b.leaving();
        const double own = std::fabs(b.entering - leaving);
        if (!apart(b.entering, leaving, std::max({scale, std::fabs(b.entering), std::fabs(leaving)}), floor))
            continue;
        const bool first = !(own <= missing / 10);
        if (first || own > most) {
            most = own;
            gap.unit = u;
            gap.unitentering = b.entering;
            gap.unitleaving = leaving;
        }
        if (first) break;
    }
    if (gap.unit == 0) handedover(project, calc, scale, floor, gap);
    return gap;
}

std::string openbalancereason(const OpenBalance& gap) {
    std::string text = "its balance does not close: ";
    if (gap.unit >= 1 && gap.linesent)
        text += grams(*gap.linetaken) + " arrive in its water of the " + grams(*gap.linesent) +
                " that the units whose lines end at it pass on, " + howmuch(*gap.linesent, *gap.linetaken) +
                " arrives than they pass on; in ";
    else if (gap.unit >= 1)
        text += grams(gap.unitleaving) + " leave the unit (emitted, biodegraded, sorbed, removed and passed on) of the " +
                grams(gap.unitentering) + " that enter it, " + howopen(gap.unitentering, gap.unitleaving) + "; in ";
    else
        text += "in ";
    return text + "the whole facility " + grams(gap.leaving) + " leave of the " + grams(gap.entering) +
           " that enter, " + howopen(gap.entering, gap.leaving);
}

} // namespace tarven
