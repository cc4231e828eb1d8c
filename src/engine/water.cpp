#include "engine/water.h"

#include "core/idealgas.h"
#include "core/numtext.h"
#include "engine/dispatch.h"
#include "engine/loads.h"
#include "engine/routing.h"
#include "engine/system.h"
#include "engine/wastecodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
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
    // The gas a treatment unit lets out is what its links take. A
    // collection unit's duct is the air its other links draw from its
    // headspace (a lift station's, of the air it lets out), and the stream
    // is none of it: it enters the link.
    if (unitof(e, s).type > 16) results(e, s).ventgas = link.uvent;
    r.vup = static_cast<double>(results(e, s).yvent) * r.gmvent * e.calc.curcompound.mw;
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

// A diversion by target flow that carries less than its target because less
// water reaches its unit than the targets there ask: said once in a run for
// each, naming the unit, the target and what reaches the unit (of which
// the targets before it in the unit's slots take their part first). Within
// a millionth of the target is the rounding of the single-precision flows.
void shorttargets(Engine& e, int n) {
    const Project& p = e.project;
    for (int s = 1; s <= n; ++s) {
        if (!inuse(p, s)) continue;
        const auto& slots = results(e, s).divslots;
        double reaching = unitof(e, s).wflow;
        for (int k = 1; k <= 10; ++k)
            if (const int d = slots[static_cast<std::size_t>(k)]; d > 0 && d <= n)
                reaching += static_cast<double>(unitof(e, d).wflow) + unitof(e, d).rsv1;
        double before = 0;
        for (int k = 1; k <= 10; ++k) {
            const int d = slots[static_cast<std::size_t>(k)];
            if (d <= 0 || d > n) continue;
            const unitrec& div = unitof(e, d);
            if (div.type == 47 && div.rsv4 != 0) continue;
            const double target = div.twastef;
            const double carried = static_cast<double>(div.wflow) + div.rsv1;
            if (target > 0 && carried < target * (1 - 1e-6))
                roadmessageonce(e, "short target" + numtext(d),
                                "The flow diversion " + p.unitcalled(d) + " is set to take " + flowtext(target) +
                                    " L/s at " + p.unitcalled(s) + ", but only " + flowtext(reaching) +
                                    " L/s reach that unit" +
                                    (before > 0 ? ", of which the diversions before it take " + flowtext(before) +
                                                      " L/s"
                                                : std::string()) +
                                    ": it takes " + flowtext(std::max(carried, 0.0)) + " L/s.",
                                "Flow diversions");
            before += carried;
        }
    }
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

// How a diversion by target flow takes water in the steady state tried.
enum class Target : std::uint8_t {
    Filled,  // it carries its target: that much of what reaches its unit
    TakesAll, // what reaches its unit falls short: it takes all that the targets before it left
    Idle,    // a target before it takes all: nothing is left for it
};

// The joint steady state of the water, solved directly: what every unit
// carries once the water going round the recycles no longer changes, the
// same whatever the units' numbers and the routing passes. At a unit, the
// diversions by target flow take their targets first, in slot order, from
// all the water that reaches it; the fractions then take their shares of
// what the targets leave. A filled target takes a fixed amount, so the
// water is linear in what the other diversions carry: the targets' water is
// walked down from where they let it go, taken off at their units, and
// what the fractions carry is solved (steadyrelease). Where the water at a
// unit falls short of its targets, the target that runs short takes all
// that is left, and the state is solved again.
class SteadyWater {
public:
    SteadyWater(Engine& e, int n) : e_(e), n_(n), target_(at(n) + 1, Target::Filled), place_(at(n) + 1, -1) {}

    // True when the steady state was found and stored; false, nothing
    // changed, where the water has none this solve finds (a recycle that
    // returns all it takes or more, a loop of end units without an exit,
    // a negative fraction): the routing passes' state then stands.
    bool solve() {
        double entered = 0;
        for (int u = 1; u <= n_; ++u)
            if (inuse(e_.project, u) && !isdiversion(unitof(e_, u).type) && results(e_, u).wasteflowin > 0)
                entered += results(e_, u).wasteflowin;
        const double tolerance = 1e-9 * (1 + entered);
        // Each round of the states either keeps them or makes one target
        // short of water; a target made short stays so.
        for (int round = 0; round <= 2 * n_ + 1; ++round) {
            if (!plan()) return false;
            std::vector<double> carried;
            if (!release(carried)) return false;
            std::vector<double> wflow(at(n_) + 1, 0.0), arrived(at(n_) + 1, 0.0), taken(linear_.size(), 0.0);
            if (!sources(&wflow, &arrived, taken, carried)) return false;
            Settled settled = Settled::Holds;
            for (int u = 1; u <= n_ && settled == Settled::Holds; ++u)
                settled = settle(u, arrived[at(u)], carried, tolerance);
            if (settled == Settled::Fails) return false;
            if (settled == Settled::Changed) continue;
            store(wflow, carried);
            for (int u : scaled_)
                if (arrived[at(u)] > 0) {
                    std::vector<double> over{2.0};
                    limitshares(e_, u, over);
                }
            return true;
        }
        return false;
    }

private:
    static std::size_t at(int u) { return static_cast<std::size_t>(u); }

    // The diversions in unit u's slots.
    std::vector<int> slotsof(int u) const {
        std::vector<int> out;
        for (int k = 1; k <= 10; ++k) {
            const int d = results(e_, u).divslots[at(k)];
            if (d > 0 && d <= n_) out.push_back(d);
        }
        return out;
    }
    bool fractional(int d) const { return unitof(e_, d).type == 47 && unitof(e_, d).rsv4 != 0; }

    // The fixed water each unit's filled targets take, the share of the
    // rest each of its diversions takes, and the diversions whose water is
    // unknown (fractions and targets that take all). False on a fraction
    // that is no share.
    bool plan() {
        fill_.assign(at(n_) + 1, 0.0);
        scaled_.clear();
        shares_.assign(at(n_) + 1, {});
        linear_.clear();
        std::fill(place_.begin(), place_.end(), -1);
        for (int u = 1; u <= n_; ++u) {
            if (!inuse(e_.project, u)) continue;
            const std::vector<int> divs = slotsof(u);
            bool takesall = false;
            for (int d : divs) {
                if (fractional(d)) continue;
                if (!(unitof(e_, d).twastef > 0) || target_[at(d)] == Target::Idle) continue;
                if (target_[at(d)] == Target::Filled) fill_[at(u)] += unitof(e_, d).twastef;
                else {
                    takesall = true;
                    shares_[at(u)].push_back({d, 1.0});
                }
            }
            std::array<double, 10> fractions{};
            std::size_t count = 0;
            for (int d : divs) {
                if (!fractional(d)) continue;
                const double f = unitof(e_, d).rsv4;
                if (!(f > 0 && std::isfinite(f))) return false;
                fractions[count++] = takesall ? 0.0 : f;
            }
            // Scaled as the passes scale them; told of once water reaches
            // the unit.
            double sum = 0;
            for (std::size_t k = 0; k < count; ++k) sum += fractions[k];
            if (!takesall && sum > 1) {
                for (std::size_t k = 0; k < count; ++k) fractions[k] /= sum;
                scaled_.push_back(u);
            }
            count = 0;
            for (int d : divs)
                if (fractional(d)) shares_[at(u)].push_back({d, fractions[count++]});
            for (const auto& [d, share] : shares_[at(u)])
                if (place_[at(d)] < 0) {
                    place_[at(d)] = static_cast<int>(linear_.size());
                    linear_.push_back(d);
                }
        }
        return true;
    }

    // Water q entering unit u (with u's steam factor unless `tapped`: water
    // taken off after it), walked down the end units for at most `limit`
    // units: the diversions with a share take it into `taken`; with `wflow`
    // what goes on is added to each unit, with `arrived` what reaches it.
    // False when the walk is cut by its limit (a loop of end units).
    bool walk(int u, double q, int limit, bool tapped, std::vector<double>& taken, std::vector<double>* wflow,
              std::vector<double>* arrived) const {
        for (int steps = 0; u != 0; ++steps) {
            if (!inuse(e_.project, u)) return true;
            if (steps >= limit) return false;
            const bool first = steps == 0 && tapped;
            if (!first) {
                if (unitof(e_, u).type == 19) q *= results(e_, u).wfactor;
                if (arrived) (*arrived)[at(u)] += q;
            }
            double total = 0;
            for (const auto& [d, share] : shares_[at(u)]) {
                taken[at(place_[at(d)])] += q * share;
                total += q * share;
            }
            q -= total;
            if (wflow) (*wflow)[at(u)] += q;
            u = nextunit(e_.project, u);
        }
        return true;
    }
    // Water q let go by diversion d, walked from its end unit.
    bool letgo(int d, double q, std::vector<double>& taken, std::vector<double>* wflow,
               std::vector<double>* arrived) const {
        const int end = unitof(e_, d).endunit;
        return walk(end >= 1 && end <= maxUnits && end != d ? end : 0, q, 500, false, taken, wflow, arrived);
    }

    // Every water that is not a fraction's: the units' own inflows, the
    // filled targets' water let go and taken off at their units, and (when
    // given) the water `carried` by the diversions with a share.
    bool sources(std::vector<double>* wflow, std::vector<double>* arrived, std::vector<double>& taken,
                 const std::vector<double>& carried) const {
        for (int u = 1; u <= n_; ++u) {
            if (!inuse(e_.project, u)) continue;
            const unitrec& unit = unitof(e_, u);
            if (!isdiversion(unit.type)) {
                const double q = results(e_, u).wasteflowin;
                if (q > 0 && !walk(u, q, 499, false, taken, wflow, arrived)) return false;
            } else if (const int p = place_[at(u)]; p >= 0) {
                if (!carried.empty() && carried[at(p)] > 0 && !letgo(u, carried[at(p)], taken, wflow, arrived))
                    return false;
            } else if (filled(u) && !letgo(u, unit.twastef, taken, wflow, arrived)) {
                return false;
            }
            if (fill_[at(u)] > 0 && !walk(u, -fill_[at(u)], 500, true, taken, wflow, nullptr)) return false;
        }
        return true;
    }
    bool filled(int d) const {
        const unitrec& div = unitof(e_, d);
        if (fractional(d) || !(div.twastef > 0) || target_[at(d)] != Target::Filled) return false;
        const int s = div.startunit;
        if (s < 1 || s > n_) return false;
        const auto& slots = results(e_, s).divslots;
        return std::find(slots.begin() + 1, slots.end(), static_cast<std::int16_t>(d)) != slots.end();
    }

    // What each diversion with a share carries at the steady state, into
    // `carried`: x = held + gains x.
    bool release(std::vector<double>& carried) const {
        const std::size_t m = linear_.size();
        carried.assign(m, 0.0);
        if (!sources(nullptr, nullptr, carried, {})) return false;
        // What a fraction takes of what the targets leave is at least 0;
        // less is the rounding of the targets taken off.
        for (double& x : carried)
            if (x < 0 && x > -1e-9 * (1 + std::fabs(x))) x = 0;
        std::vector<double> gains;
        bool whole = true;
        const auto probe = [&](std::size_t i, std::vector<double>& into) {
            whole = letgo(linear_[i], 1.0, into, nullptr, nullptr) && whole;
            return true;
        };
        if (m == 0) return true;
        if (!releasegains(m, probe, gains) || !whole) return false;
        for (double x : carried)
            if (x < 0) return false;
        return steadyrelease(std::move(gains), carried);
    }

    enum class Settled : std::uint8_t { Holds, Changed, Fails };
    // Whether unit u's targets, with `arrived` L/s reaching it, are in the
    // state tried: a filled target finds its target left, a target taking
    // all finds no more than its target. Otherwise the states change (the
    // first target that runs short takes all, those after it nothing), or
    // no state holds.
    Settled settle(int u, double arrived, const std::vector<double>& carried, double tolerance) {
        if (!inuse(e_.project, u)) return Settled::Holds;
        double left = arrived;
        bool short_ = false;
        for (int d : slotsof(u)) {
            if (fractional(d) || !(unitof(e_, d).twastef > 0)) continue;
            const double target = unitof(e_, d).twastef;
            if (short_) {
                if (target_[at(d)] != Target::Idle) {
                    target_[at(d)] = Target::Idle;
                    return Settled::Changed;
                }
                continue;
            }
            switch (target_[at(d)]) {
            case Target::Filled:
                if (left + tolerance < target) {
                    target_[at(d)] = Target::TakesAll;
                    return Settled::Changed;
                }
                left -= target;
                break;
            case Target::TakesAll:
                // Taking all it finds more than its target: no state
                // this solve tries holds.
                if (carried[at(place_[at(d)])] > target + tolerance) return Settled::Fails;
                short_ = true;
                break;
            case Target::Idle:
                short_ = true;
                break;
            }
        }
        return Settled::Holds;
    }

    void store(const std::vector<double>& wflow, const std::vector<double>& carried) {
        for (int u = 1; u <= n_; ++u) {
            unitrec& unit = unitof(e_, u);
            double q = wflow[at(u)];
            if (isdiversion(unit.type)) {
                unit.rsv1 = 0;
                if (const int p = place_[at(u)]; p >= 0) q += carried[at(p)];
                else if (filled(u)) q += unit.twastef;
            }
            unit.wflow = static_cast<float>(q);
        }
    }

    Engine& e_;
    int n_;
    std::vector<Target> target_;
    std::vector<int> place_;
    std::vector<int> linear_;
    std::vector<double> fill_;
    std::vector<int> scaled_; // units whose fractions add up to more than 1
    std::vector<std::vector<std::pair<int, double>>> shares_;
};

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
        if (const int l = gasstreamlink(e.project, unit, &e.calc)) {
            gaswaste = static_cast<std::int16_t>(w);
            feedlink(e, w, l, unit);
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

double arrivingwater(const Project& project, const Calc* calc, int unit) {
    if (unit < 1 || unit > maxUnits) return 0;
    double q = 0;
    for (int w : inlets(project.units[static_cast<std::size_t>(unit)])) {
        if (w < 1) continue;
        const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
        if (!isgaswaste(waste)) q += waste.flow;
    }
    // A free unit number is no unit a line goes on to.
    if (inuse(project, unit))
        for (const int k : feedersof(project, calc, unit)) q += project.units[static_cast<std::size_t>(k)].wflow;
    return q;
}

ThroughLoads throughloads(const Project& project, const Calc& calc, int unit) {
    ThroughLoads t;
    if (unit < 1 || unit > lastResultUnit) return t;
    const auto add = [&t](const unitrec& s) {
        t.water += s.wflow;
        t.oil += s.oil;
        t.solids += s.solids;
        t.sludge += s.sludge;
    };
    add(project.units[static_cast<std::size_t>(unit)]);
    for (std::size_t k = 1; k <= 10; ++k) {
        const int d = calc.unitresults[static_cast<std::size_t>(unit)].divslots[k];
        if (d > 0 && d <= maxUnits) add(project.units[static_cast<std::size_t>(d)]);
    }
    return t;
}

double throughwater(const Project& project, const Calc& calc, int unit) {
    return throughloads(project, calc, unit).water;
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
    // The fractions take their shares of what the targets left (of a
    // negative arriving flow, of the whole of it).
    std::array<double, 10> shares{};
    bool any = false;
    for (int k = 1; k <= 10; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        if (!fractional[j]) continue;
        shares[j] = unitof(e, slots[static_cast<std::size_t>(k)]).rsv4;
        any = true;
    }
    if (any && f0 > 0 && remaining > 0) limitshares(e, unit, shares);
    for (std::size_t j = 0; j < shares.size(); ++j)
        if (fractional[j]) takes[j] = shares[j] * (f0 > 0 ? remaining : static_cast<double>(f0));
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

    // The steam strippers' water-flow factors. The model runs here for the
    // factor alone: the column has no water yet, so what it hands its vent
    // links now is not its vapour. What a link kept from the run before
    // (the column's vapour, which the air flows count for the unit the link
    // ends at, and which a condenser it leads to condenses below) is left
    // as it was.
    struct KeptLink {
        int link = 0;
        int start = 0;
        unitrec unit;
        resultrec result;
    };
    std::vector<KeptLink> kept;
    for (int l = 1; l <= n; ++l) {
        const unitrec& link = unitof(e, l);
        if (link.type != 16 || link.startunit < 1 || link.startunit > n || unitof(e, link.startunit).type != 19)
            continue;
        kept.push_back({l, link.startunit, link, results(e, l)});
    }
    for (std::int16_t i = 1; i <= n; ++i) {
        if (unitof(e, i).type != 19) continue;
        std::int16_t unit = i;
        calcunit(e, unit);
        for (const KeptLink& k : kept) {
            if (k.start != i) continue;
            unitof(e, k.link) = k.unit;
            results(e, k.link) = k.result;
        }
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

    // The flows at their joint steady state where it is found; else the
    // state the passes reached, with what they still hold let go where that
    // is linear.
    if (SteadyWater(e, n).solve()) {
        c.unroutedwater = 0;
        if (c.running > 0) shorttargets(e, n);
    } else {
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
                                " routing passes (a recycle that returns most of its water). Raise the routing "
                                "passes in the general settings for this water to reach the exits.",
                            "Water routing");
        else if (c.running > 0)
            shorttargets(e, n);
    }

    for (int u = 1; u <= n; ++u) {
        const unitrec& unit = unitof(e, u);
        // Net of the unit's own waste inflow.
        results(e, u).upflow = unit.type < 47 ? unit.wflow - results(e, u).wasteflowin : unit.wflow;
    }
    runstep(e.road.steps.unitflowprops, e);
}

} // namespace tarven
