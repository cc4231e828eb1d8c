#include "engine/water.h"

#include "core/idealgas.h"
#include "core/numtext.h"
#include "engine/dispatch.h"
#include "engine/routing.h"
#include "engine/system.h"
#include "engine/wastecodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace tarven {

namespace {

unitrec& unitof(Engine& e, int u) { return e.project.units[static_cast<std::size_t>(u)]; }
resultrec& results(Engine& e, int u) { return e.calc.unitresults[static_cast<std::size_t>(u)]; }
int unitlimit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }

// The share of the water that entered which, held by the diversions when
// the routing passes end, is worth telling of: less is the rounding of the
// passes' single-precision flows.
constexpr double kHeldShare = 1e-6;

// The unit's inlet wastes that name a waste record (0 is the blank one).
std::array<int, 3> inlets(const unitrec& u) {
    std::array<int, 3> w{u.waste, u.waste2, u.waste3};
    for (int& k : w)
        if (k < 0 || k > lastWaste) k = -1;
    return w;
}

// Gas-stream waste w feeds vent link l, which starts at unit s.
void feedlink(Engine& e, int w, int l, int s) {
    const wasterec& waste = e.project.wastes[static_cast<std::size_t>(w)];
    unitrec& link = unitof(e, l);
    resultrec& r = results(e, l);
    link.uvent = waste.flow * 1000;
    const float t = waste.temp;
    r.gastemp = t;
    link.temp = t;
    r.gmvent = static_cast<float>(link.uvent / gasMolarVolume * gasZeroC / (t + gasZeroC));
    const double x = waste.oil / 1000000.0; // a gas stream's water vapour
    r.gmwater = static_cast<float>(x * r.gmvent);
    link.rsv4 = static_cast<float>((1 - x) * r.gmvent);
    results(e, s).ventgas = link.uvent;
    r.vup = static_cast<float>(static_cast<double>(results(e, s).yvent) * r.gmvent * e.calc.curcompound.mw);
    std::int16_t node = static_cast<std::int16_t>(l);
    runstep(e.road.steps.gasstreamnode, e, node);
}

// Walks `flow` down from unit u: at most `limit` units, stopping at an exit,
// an unconnected end, or (for the initial walks) when no water is left.
void walk(Engine& e, int u, float flow, int limit, bool needsflow) {
    for (int steps = 0; u != 0 && steps < limit && (!needsflow || flow > 0); ++steps) {
        if (!inuse(e.project, u)) break;
        unitrec& unit = unitof(e, u);
        if (unit.type == 19) flow *= results(e, u).wfactor;
        watersplit(e, u, flow);
        unit.wflow += flow;
        u = nextunit(e.project, u);
    }
}

// Whether the water diversion d takes at unit s goes straight back to s,
// past no unit where a diversion could take it out of the round.
bool leadsback(Engine& e, int d, int s) {
    const unitrec& div = unitof(e, d);
    int u = div.endunit >= 1 && div.endunit <= maxUnits && div.endunit != d ? div.endunit : 0;
    for (int step = 0; u != 0 && u != s && step < 500; ++step) {
        if (!inuse(e.project, u) || results(e, u).divslots[1] != 0) return false;
        u = nextunit(e.project, u);
    }
    return u == s;
}

// A unit whose flow diversions send all of the water that reaches it back to
// it: their fractions take the whole (what target flows leave), and each of
// them leads straight back, past no unit where a diversion could take water
// out of the round. No number of routing passes brings that water to an
// exit. The diversions of the round, none when there is no such round.
std::vector<int> roundwithoutexit(Engine& e, int s) {
    const auto& slots = results(e, s).divslots;
    double fractions = 0;
    std::vector<int> round;
    for (int k = 1; k <= 10; ++k) {
        const int d = slots[static_cast<std::size_t>(k)];
        if (d <= 0 || d > maxUnits) continue;
        const unitrec& div = unitof(e, d);
        const float fraction = div.type == 47 ? div.rsv4 : 0.0f;
        if (fraction == 0) continue;
        fractions += fraction;
        if (!leadsback(e, d, s)) return {};
        round.push_back(d);
    }
    if (fractions < 1) round.clear();
    return round;
}

// The routing passes after which a diversion of a round lets go of the
// round's water: it holds `held` L/s (what reached its unit in the last
// pass, all of which it took), `released` L/s went round in that pass, and
// `room` L/s are left to its target. Each pass takes all of what reaches
// the unit, the round's water times what one way round gives back of it
// (a steam stripper on the way adds its steam, or boils some away). The
// round lets go when the diversion has filled its target, or, in a round
// that loses water, when what it holds has fallen to `small` L/s. 0 when
// no number of passes does.
double passestofill(double passes, double held, double released, double room, double small) {
    if (!(held > 0)) return 0;
    const double g = released > 0 ? held / released : 1.0; // one way round
    double more = 0;
    if (std::abs(g - 1) < 1e-9) {
        more = room / held;
    } else {
        // held (g + g^2 + ... + g^k) >= room
        const double x = 1 + room * (g - 1) / (held * g);
        more = x > 0 ? std::log(x) / std::log(g) : HUGE_VAL;
        // held g^k <= small
        if (g < 1 && small > 0) more = std::min(more, std::log(small / held) / std::log(g));
    }
    return std::isfinite(more) ? passes + std::ceil(std::max(more, 0.0)) + 1 : 0;
}

// A water flow (L/s) as a message gives it: whole litres from 100 L/s up,
// else three digits.
std::string flowtext(double v) {
    char text[40];
    std::snprintf(text, sizeof text, v >= 100 ? "%.0f" : "%.3g", v);
    return text;
}

// After the routing passes: a target-flow diversion whose water goes
// straight back to its unit takes all the water that reaches that unit
// until it has carried its target. When it still does so after the last
// pass, holding water that reached no exit, every figure of the compound
// would be of water cut off there: the compound's calculation stops,
// naming the diversion and whether more routing passes fill its target
// (at most maxRoutingPasses). `released` holds what each diversion let go
// in the last pass. True when it stopped.
bool roundunfilled(Engine& e, const std::vector<float>& released, int passes, double entered) {
    const Project& p = e.project;
    const int n = unitlimit(p);
    for (int s = 1; s <= n; ++s) {
        if (!inuse(p, s)) continue;
        const auto& slots = results(e, s).divslots;
        for (int k = 1; k <= 10; ++k) {
            const int d = slots[static_cast<std::size_t>(k)];
            if (d <= 0 || d > n) continue;
            const unitrec& div = unitof(e, d);
            const float fraction = div.type == 47 ? div.rsv4 : 0.0f;
            if (fraction != 0 || !(div.rsv1 > kHeldShare * entered) ||
                !(static_cast<float>(div.rsv1 + div.wflow) < div.twastef) || !leadsback(e, d, s))
                continue;
            const double room = static_cast<double>(div.twastef) - div.wflow - div.rsv1;
            const double needed =
                passestofill(passes, div.rsv1, released[static_cast<std::size_t>(d)], room, kHeldShare * entered);
            const std::string reason =
                "its flow diversion " + p.unitcalled(d) + " sends all of its water back to it until it has carried "
                "its target flow of " + flowtext(div.twastef) + " L/s; in the " + std::to_string(passes) +
                " routing passes it carried " + flowtext(div.wflow) + " L/s, and " + flowtext(div.rsv1) +
                " L/s it holds reached no exit";
            const std::string advice =
                needed > 0 && needed <= maxRoutingPasses
                    ? ". Raise the routing passes in the general settings to at least " +
                          std::to_string(static_cast<long>(needed)) + ", or lower the target flow."
                    : ". No number of routing passes mends this (the most are " + std::to_string(maxRoutingPasses) +
                          "): lower the target flow, or lead the diversion to another unit.";
            stopcompound(e, s, reason, advice, StopCause::Flows);
            return true;
        }
    }
    return false;
}

// The fractions of the water reaching unit u that its diversions take once
// every diversion by target flow there has filled its target (it then takes
// no more), scaled as watersplit scales them; false when a diversion by
// target flow still takes water, or a fraction is no share at all: the
// routing of the unit's water is then not linear in it.
bool linearshares(Engine& e, int u, std::array<double, 10>& shares) {
    const auto& slots = results(e, u).divslots;
    shares.fill(0);
    bool any = false;
    for (int k = 1; k <= 10; ++k) {
        const int d = slots[static_cast<std::size_t>(k)];
        if (d <= 0 || d > maxUnits) continue;
        const unitrec& div = unitof(e, d);
        const float fraction = div.type == 47 ? div.rsv4 : 0.0f;
        if (fraction == 0) {
            if (!(div.wflow >= div.twastef || static_cast<float>(div.rsv1 + div.wflow) >= div.twastef)) return false;
            continue;
        }
        if (!(fraction > 0 && std::isfinite(fraction))) return false;
        shares[static_cast<std::size_t>(k - 1)] = fraction;
        any = true;
    }
    if (any) limitshares(e, u, shares);
    return true;
}

// Water q let go by diversion i, walked down from its end unit as the
// routing passes walk it: each unit's diversions take their shares of it
// into `taken` (by their place in `place`), and with `book` the units' flows
// take up what goes on. False when a unit on the way takes water by a target
// it has not filled.
bool linearwalk(Engine& e, int i, double q, bool book, const std::vector<int>& place, std::vector<double>& taken) {
    const int end = unitof(e, i).endunit;
    int u = end >= 1 && end <= maxUnits && end != i ? end : 0;
    std::array<double, 10> shares{};
    for (int steps = 0; u != 0 && steps < 500; ++steps) {
        if (!inuse(e.project, u)) break;
        unitrec& unit = unitof(e, u);
        if (unit.type == 19) q *= results(e, u).wfactor;
        if (!linearshares(e, u, shares)) return false;
        double total = 0;
        for (int k = 1; k <= 10; ++k) {
            const double take = q * shares[static_cast<std::size_t>(k - 1)];
            if (take == 0) continue;
            const int d = results(e, u).divslots[static_cast<std::size_t>(k)];
            taken[static_cast<std::size_t>(place[static_cast<std::size_t>(d)])] += take;
            total += take;
        }
        q = std::max(0.0, q - total);
        if (book) unit.wflow = static_cast<float>(unit.wflow + q);
        u = nextunit(e.project, u);
    }
    return true;
}

// A share as a message gives it: five digits.
std::string sharetext(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.5g", v);
    return text;
}

// What the diversions still hold after the routing passes, let go at its
// steady state: where every diversion that could take it again takes a fixed
// fraction, the routing is linear in the water, and what each diversion lets
// go until nothing is left is solved directly (steadyrelease), so that a
// recycle that returns 0.999 of its water reaches the exits like one that
// returns half. Where a diversion by target flow still takes water, the
// diversions keep what they hold. A recycle to which as much water comes
// back as it sends round, or more (a steam stripper on its way adds its
// steam), has no steady state: the water going round grows with every pass,
// and in a calculation the compound stops, naming the diversion. True when
// it stopped.
bool steadywater(Engine& e, int n) {
    std::vector<int> diversions;
    std::vector<int> place(static_cast<std::size_t>(maxUnits) + 1, 0);
    bool held = false;
    for (int u = 1; u <= n; ++u) {
        const unitrec& unit = unitof(e, u);
        if (!isdiversion(unit.type)) continue;
        place[static_cast<std::size_t>(u)] = static_cast<int>(diversions.size());
        diversions.push_back(u);
        held = held || unit.rsv1 > 0;
    }
    if (!held) return false;
    const std::size_t m = diversions.size();
    std::vector<double> released(m), gains, taken(m);
    for (std::size_t k = 0; k < m; ++k) released[k] = std::max(0.0f, unitof(e, diversions[k]).rsv1);
    const auto probe = [&](std::size_t i, std::vector<double>& into) {
        return linearwalk(e, diversions[i], 1.0, false, place, into);
    };
    if (!releasegains(m, probe, gains)) return false;
    std::vector<double> own(m);
    for (std::size_t k = 0; k < m; ++k) own[k] = gains[k * m + k];
    if (!steadyrelease(std::move(gains), released)) {
        if (e.calc.running == 0) return false;
        // The diversion that holds the most names the recycle.
        const std::size_t k = static_cast<std::size_t>(std::max_element(released.begin(), released.end()) - released.begin());
        const int d = diversions[k];
        const unitrec& div = unitof(e, d);
        const bool fraction = div.type == 47 && div.rsv4 > 0;
        const std::string returned =
            own[k] >= 1 ? "of every litre it sends round, " + sharetext(own[k]) + " L come back to it"
                        : "with the recycles it meets on the way, as much water comes back as it sends round, or more";
        stopcompound(e, div.startunit,
                     "its flow diversion " + e.project.unitcalled(d) + " sends water round a recycle that has no "
                     "steady state: " + returned + ", so that the water going round grows with every routing pass",
                     ". No number of routing passes mends this: lower the diversion's fraction" +
                         (fraction && own[k] >= 1 ? " (below " + sharetext(div.rsv4 / own[k]) + " here)" : std::string()) +
                         ", or lead it to another unit.",
                     StopCause::Flows);
        return true;
    }
    for (std::size_t k = 0; k < m; ++k) {
        unitrec& div = unitof(e, diversions[k]);
        div.rsv1 = 0;
        div.wflow = static_cast<float>(div.wflow + released[k]);
        if (released[k] > 0) linearwalk(e, diversions[k], released[k], true, place, taken);
    }
    return false;
}

} // namespace

void wasteflows(Engine& e) {
    for (std::int16_t w = 1; w <= lastWaste; ++w) {
        if (!(e.project.wastes[static_cast<std::size_t>(w)].flow > 0)) continue;
        std::int16_t waste = w, mode = 0;
        runstep(e.road.steps.wastedrop, e, waste, mode);
    }
}

float inletwaterflow(const Project& project, int unit) {
    if (unit < 0 || unit > maxUnits) return 0;
    const unitrec& u = project.units[static_cast<std::size_t>(unit)];
    double sum = 0;
    for (int w : inlets(u)) {
        if (w < 0) continue;
        const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
        if (!isgaswaste(waste)) sum += waste.flow;
    }
    const int type = u.type;
    if (type < 16) return static_cast<float>(std::max<double>(u.twastef, sum));
    if (type == 52 || type == 58) return static_cast<float>(u.twastef + sum);
    if (type == 18) return u.twastef;
    return static_cast<float>(sum);
}

void wasteinflow(Engine& e, int unit, float& inflow, std::int16_t& gaswaste) {
    gaswaste = -1;
    if (unit < 0 || unit > maxUnits) {
        inflow = 0;
        return;
    }
    for (int w : inlets(unitof(e, unit))) {
        if (w < 0) continue;
        const wasterec& waste = e.project.wastes[static_cast<std::size_t>(w)];
        if (isdayswaste(waste)) e.calc.daysflag = 1;
        if (!isgaswaste(waste)) continue;
        for (int l = 1; l <= unitlimit(e.project); ++l) {
            const unitrec& link = unitof(e, l);
            if (link.type == 16 && link.startunit == unit) {
                gaswaste = static_cast<std::int16_t>(w);
                feedlink(e, w, l, unit);
                break;
            }
        }
    }
    inflow = inletwaterflow(e.project, unit);
    results(e, unit).wasteflowin = inflow;
}

void inletwasteloads(const Project& project, int unit, double& oilload, double& solidsload, double& dissolvedload) {
    if (unit < 0 || unit > maxUnits) return;
    for (int w : inlets(project.units[static_cast<std::size_t>(unit)])) {
        if (w < 1) continue;
        const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
        if (isgaswaste(waste)) continue;
        solidsload += waste.solids * waste.flow / 1000.0;
        oilload += waste.oil * waste.flow / 1000.0;
        dissolvedload += waste.dissolved * waste.flow / 1000.0;
    }
}

double arrivingwater(const Project& project, int unit) {
    if (unit < 1 || unit > maxUnits) return 0;
    double q = 0;
    for (int w : inlets(project.units[static_cast<std::size_t>(unit)])) {
        if (w < 1) continue;
        const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
        if (!isgaswaste(waste)) q += waste.flow;
    }
    for (int k = 1; k <= unitlimit(project); ++k)
        if (k != unit && nextunit(project, k) == unit) q += project.units[static_cast<std::size_t>(k)].wflow;
    return q;
}

void watersplit(Engine& e, int unit, float& flow) {
    if (unit < 1 || unit > lastResultUnit) return;
    const auto& slots = results(e, unit).divslots;
    const float f0 = flow;
    // What each diversion takes: the part added to its pending water, and
    // whether its pending water then fills its target exactly. The target
    // diversions take first, in slot order, each from what the ones before
    // it left; the fractional ones then share what remains.
    std::array<double, 10> takes{};
    std::array<bool, 10> fills{};
    std::array<bool, 10> fractional{};
    double remaining = f0 > 0 ? f0 : 0.0;
    for (int k = 1; k <= 10; ++k) {
        const int d = slots[static_cast<std::size_t>(k)];
        if (d <= 0 || d > maxUnits) continue;
        const unitrec& div = unitof(e, d);
        const float fraction = div.type == 47 ? div.rsv4 : 0.0f;
        const auto j = static_cast<std::size_t>(k - 1);
        if (fraction != 0) {
            takes[j] = f0 * fraction;
            fractional[j] = true;
            continue;
        }
        const float target = div.twastef;
        if (div.wflow >= target || static_cast<float>(div.rsv1 + div.wflow) >= target) continue;
        const float room = target - div.wflow - div.rsv1;
        if (remaining >= room) {
            takes[j] = room;
            fills[j] = true;
        } else {
            takes[j] = remaining;
        }
        remaining -= takes[j];
    }
    if (f0 > 0) {
        // The fractions of the whole arriving flow, as shares of what the
        // targets left.
        std::array<double, 10> shares{};
        bool any = false;
        for (std::size_t k = 0; k < shares.size(); ++k) {
            if (!fractional[k]) continue;
            any = true;
            shares[k] = remaining > 0 ? takes[k] / remaining : (takes[k] > 0 ? 2.0 : 0.0);
        }
        if (any && limitshares(e, unit, shares) != 1)
            for (std::size_t k = 0; k < shares.size(); ++k)
                if (fractional[k]) takes[k] = shares[k] * remaining;
    }
    double total = 0;
    for (int k = 1; k <= 10; ++k) {
        const double take = takes[static_cast<std::size_t>(k - 1)];
        const int d = slots[static_cast<std::size_t>(k)];
        if (take == 0 || d <= 0 || d > maxUnits) continue;
        unitrec& div = unitof(e, d);
        if (fills[static_cast<std::size_t>(k - 1)]) div.rsv1 = div.twastef - div.wflow;
        else div.rsv1 = static_cast<float>(div.rsv1 + take);
        total += take;
    }
    flow = static_cast<float>(f0 - total);
    if (f0 >= 0) flow = std::max(flow, 0.0f);
}

void waterflows(Engine& e) {
    Calc& c = e.calc;
    Project& p = e.project;
    const int n = unitlimit(p);
    c.daysflag = 0;

    for (int u = 1; u <= n; ++u) {
        unitof(e, u).wflow = 0;
        std::fill(results(e, u).divslots.begin() + 1, results(e, u).divslots.end(), std::int16_t{0});
    }

    // The diversion slots, in the order of the diversions' unit numbers.
    for (int i = 1; i <= n; ++i) {
        unitrec& div = unitof(e, i);
        if (!isdiversion(div.type)) continue;
        div.rsv1 = 0; // a diversion that is not registered takes, and so holds, no water
        const int s = div.startunit;
        if (s < 1 || s > maxUnits || s == i) {
            roadmessageonce(e, "no startunit" + numtext(i),
                            "The flow diversion " + numtext(i) + " does not have a startunit.  Reconnect.", "TARVEN",
                            platform::Icon::None);
            continue;
        }
        auto& slots = results(e, s).divslots;
        auto free = std::find(slots.begin() + 1, slots.end(), std::int16_t{0});
        if (free == slots.end()) {
            roadmessageonce(e, "ten diversions" + numtext(s),
                            "only ten flow diversions are permitted for each unit.  You should redesign your "
                            "system.  Divert from one line to ten lines, then divert from ten lines to 100!",
                            "TARVEN", platform::Icon::None);
            continue;
        }
        *free = static_cast<std::int16_t>(i);
    }

    // The steam strippers' water-flow factors.
    for (std::int16_t i = 1; i <= n; ++i) {
        if (unitof(e, i).type != 19) continue;
        std::int16_t unit = i;
        calcunit(e, unit);
    }
    // The condensers' condensate, which the routing takes as their own
    // water: worked out from the gas they receive now (a steam stripper's,
    // just handed over) and their present parameters, not left as the last
    // calculation found it. The model sets the unit's flow; the walks below
    // give it again.
    for (std::int16_t i = 1; i <= n; ++i) {
        if (unitof(e, i).type != 18) continue;
        std::int16_t unit = i;
        calcunit(e, unit);
        unitof(e, i).wflow = 0;
    }

    // A round of diversions that keeps all of a unit's water stops the
    // compound's calculation: its figures could only be those of water cut
    // off at some pass.
    for (int u = 1; u <= n && c.running > 0; ++u) {
        const std::vector<int> round = inuse(p, u) ? roundwithoutexit(e, u) : std::vector<int>{};
        if (round.empty()) continue;
        std::string named;
        for (int d : round) named += (named.empty() ? "" : ", ") + p.unitcalled(d);
        stopcompound(e, u,
                     "its flow diversions (" + named +
                         ") send all of its water back to it, so that none of it ever reaches an exit",
                     ". No number of routing passes mends this: give a diversion a fraction below 1, or lead it to "
                     "another unit.",
                     StopCause::Flows);
        return;
    }

    p.wastes[0].flow = 0;

    // Every unit's own water, down its end units.
    for (int i = 1; i <= n; ++i) {
        float q = 0;
        if (!isdiversion(unitof(e, i).type)) {
            std::int16_t gas = 0;
            wasteinflow(e, i, q, gas);
        }
        walk(e, i, q, 499, true);
    }

    // The routing passes release the diverted water.
    const int passes = routingpasses(p);
    std::vector<float> pending(static_cast<std::size_t>(n) + 1);
    for (int pass = 0; pass < passes; ++pass) {
        if (c.stopflag == 1) return;
        for (int u = 1; u <= n; ++u) {
            const unitrec& unit = unitof(e, u);
            pending[static_cast<std::size_t>(u)] = isdiversion(unit.type) ? unit.rsv1 : 0.0f;
        }
        // A pass that releases nothing leaves nothing for the passes after it.
        if (std::none_of(pending.begin(), pending.end(), [](float q) { return q > 0; })) break;
        for (int i = 1; i <= n; ++i) {
            const float q = pending[static_cast<std::size_t>(i)];
            if (!(q > 0)) continue;
            unitrec& div = unitof(e, i);
            div.rsv1 -= q;
            div.wflow += q;
            // A line that ends at its own diversion leads nowhere.
            const int end = div.endunit;
            walk(e, end >= 1 && end <= maxUnits && end != i ? end : 0, q, 500, false);
        }
    }

    if (steadywater(e, n)) return;

    // What the diversions still hold reached no exit: said once when it
    // is more than a millionth of the water that entered.
    double held = 0, entered = 0;
    for (int u = 1; u <= n; ++u) {
        const unitrec& unit = unitof(e, u);
        if (isdiversion(unit.type) && unit.rsv1 > 0) held += unit.rsv1;
        else if (!isdiversion(unit.type)) entered += results(e, u).wasteflowin;
    }
    c.unroutedwater = held;
    if (c.running > 0 && held > kHeldShare * entered && roundunfilled(e, pending, passes, entered)) return;
    if (held > kHeldShare * entered)
        roadmessageonce(e, "water not routed",
                        fmtnum(held) + " L/s of water held by flow diversions reached no exit within the " +
                            numtext(passes) +
                            " routing passes (a recycle that returns most of its water). Raise the routing passes "
                            "in the general settings for this water to reach the exits.",
                        "Water routing");

    for (int u = 1; u <= n; ++u) {
        const unitrec& unit = unitof(e, u);
        // Net of the unit's own waste inflow.
        results(e, u).upflow = unit.type < 47 ? unit.wflow - results(e, u).wasteflowin : unit.wflow;
    }
    runstep(e.road.steps.unitflowprops, e);
}

} // namespace tarven
