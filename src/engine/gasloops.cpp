#include "engine/gasloops.h"

#include "engine/facilitybalance.h"
#include "engine/gaslinks.h"
#include "engine/resultrec.h"
#include "engine/routing.h"
#include "engine/system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

namespace tarven {

namespace {

std::size_t at(int u) { return static_cast<std::size_t>(u); }

constexpr int ventLinkType = 16;

// The most passes of the steady state after the gains are known. Each one
// takes the step the gains give from what the last pass left; with flows
// that a load changes a little (the compound's own share of a stripper's
// vapour) the gains are not quite those at the steady state, and a step
// leaves a small part of what is left to the next. The refinery's stripper
// loop settles in one step for phenol, in two for 2-butanone.
constexpr int kMostRounds = 12;

// The most passes made again from the same loads of the links while what
// they carry out of a pass still changes from pass to pass, or a unit on a
// recycle still works on another load than reaches it. Each leaves the
// share of the difference that the water or the line air going round hands
// back: the pharma plant's condensate led to its tank, whose water the
// stripper's link brings back to the condenser, settles in some ten.
constexpr int kMostFreshPasses = 50;

// Loads that agree within this share are the same: the models keep their
// loads in single precision (6e-8 each time one is stored), and the load
// a link carries passes some stores on its way round. What is left then is
// the difference between the load the models hand the link and the one the
// stream balance takes from the water, which the facility's balance shows.
constexpr double kSameLoad = 1e-6;

// What may be left of the facility's balance once the loop has settled, as
// a share of the balance check's tolerance: far below it, so that the
// rounding of the loads elsewhere keeps its room. (Some units in the last
// place of a single-precision load going round is 1e-8 of what enters.)
constexpr double kSettledShare = 0.1;

// The shares of the residue a polishing step may be found to close and the
// next still be scaled by: a step that closed less, or more than twice it,
// tells nothing of the next.
constexpr double kLeastClosed = 0.05;
constexpr double kMostClosed = 2;
// How many times the balance check's room a residue must be for what a step
// closed of it to scale the next.
constexpr double kScaledResidue = 10;

// The least a probe raises a link's load by, as a share of what enters the
// facility: far above the rounding of the loads (some parts in 1e8 of what
// enters), and small beside what enters, so that a loop whose models are
// not linear in the load (the gas of a basin, whose share of its aeration a
// load a thousand times what it carries changes) gives the gains at the
// loads it carries.
constexpr double kProbeShare = 1e-3;

// How much less than the pass before a pass may add to the air of a loop
// and still grow it without end: the units' own gas is the same in every
// pass, so a loop with no way out adds the same again (within the rounding
// of the flows), while one that lets a share out adds less each pass.
constexpr double kAirGrowth = 1e-3;

std::string figure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", v);
    return text;
}

// Whether vent link `link` lies on a loop of links whose every unit sends on
// down its own link all the air the links bring it (addsarrivinggas): the air
// of such a loop has no way out.
bool onairloop(Engine& e, int link) {
    const Project& project = e.project;
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    int x = link;
    for (int step = 0; step <= n; ++step) {
        const int end = project.units[at(x)].endunit;
        if (end < 1 || end > n || end == x || !addsarrivinggas(project.units[at(end)].type)) return false;
        x = firstventlink(e, end);
        if (x == 0 || project.units[at(x)].endunit == end) return false;
        if (x == link) return true;
    }
    return false;
}

} // namespace

std::vector<int> looplinks(const Project& project, const std::vector<char>& recycle) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    std::vector<int> out;
    for (int l = 1; l <= n && at(l) < recycle.size(); ++l) {
        const unitrec& u = project.units[at(l)];
        // A link that carries none of its start unit's gas (passedoverlink)
        // draws outside air alone: nothing goes round through it.
        if (u.type == ventLinkType && recycle[at(l)] && u.endunit != l && !passedoverlink(project, l))
            out.push_back(l);
    }
    return out;
}

GasLoops::GasLoops(Engine& e, const std::vector<char>& recycle) : e_(e), links_(looplinks(e.project, recycle)) {
    for (int l : links_) airloop_.push_back(onairloop(e, l));
}

double GasLoops::MW() const { return e_.calc.curcompound.mw > 0 ? e_.calc.curcompound.mw : 100.0; }

std::vector<double> GasLoops::loads() const {
    std::vector<double> x;
    x.reserve(links_.size());
    for (int l : links_) {
        const resultrec& r = e_.calc.unitresults[at(l)];
        x.push_back(static_cast<double>(r.gmvent) * r.yvent * MW());
    }
    return x;
}

std::vector<double> GasLoops::carry(const std::vector<double>& x) {
    for (std::size_t k = 0; k < links_.size(); ++k) {
        resultrec& r = e_.calc.unitresults[at(links_[k])];
        if (!(r.gmvent > 0) || !std::isfinite(x[k])) continue;
        r.yvent = static_cast<float>(x[k] / (r.gmvent * MW()));
        r.vup = static_cast<float>(x[k]);
    }
    return loads();
}

std::vector<double> GasLoops::flows() const {
    std::vector<double> f;
    f.reserve(links_.size());
    for (int l : links_) f.push_back(e_.project.units[at(l)].uvent);
    return f;
}

void GasLoops::beforepass() {
    if (links_.empty()) return;
    taken_ = loads();
    flowstaken_ = flows();
}

int GasLoops::airgrows(const std::vector<double>& before, const std::vector<double>& after,
                       double& growth) const {
    // Where every unit of a loop sends on all the air its links bring it
    // (onairloop), a pass adds the units' own gas to what goes round again:
    // the air grows by as much with every pass, and has no steady state.
    const std::vector<double> now = flows();
    int worst = -1;
    growth = 0;
    for (std::size_t k = 0; k < links_.size() && k < before.size() && k < after.size(); ++k) {
        if (!airloop_[k]) continue;
        const double last = after[k] - before[k], next = now[k] - after[k];
        if (!(next > kSameLoad * std::fabs(now[k])) || !(next >= (1 - kAirGrowth) * last)) continue;
        if (next > growth) {
            growth = next;
            worst = static_cast<int>(k);
        }
    }
    return worst;
}

bool GasLoops::settle(const std::function<bool()>& pass, const std::function<bool()>& stale) {
    Calc& c = e_.calc;
    if (c.stopflag == 1) return false;
    if (links_.empty() || taken_.size() != links_.size()) return true;
    const std::size_t m = links_.size();
    const double floor = balancefloor(e_.project);
    // A pass from the loads `x`: what the links carry out of it (y), and
    // what goes round in the facility's balance (residue): what the stream
    // balance strips from the water into the links less what their end
    // units took in of them, entering less leaving.
    struct Pass {
        std::vector<double> x, y;
        double residue = 0;
        bool same = false, closes = false, settled = false;
        // Every unit worked on what now reaches it (no unit on a recycle
        // worked on a load the pass changed after it).
        bool fresh = true;
        // What the balance check lets the facility's two sides differ by.
        double room = 0;
        // Better than `o`: a balance that closes first, then loads that
        // agree, then the smaller residue.
        bool better(const Pass& o) const {
            if (closes != o.closes) return closes;
            return same != o.same ? same : std::fabs(residue) < std::fabs(o.residue);
        }
    };
    auto look = [&](std::vector<double> x) {
        Pass p{std::move(x), loads(), 0, true, false, false, !stale()};
        const FacilitySides s = facilitysides(e_.project, c);
        p.residue = s.entering - s.leaving;
        const double scale = std::max(std::fabs(s.entering), std::fabs(s.leaving));
        // Each link's loads agree within the rounding of the loads of the
        // unit it ends at, which takes in what the link carried into the
        // pass where it is worked out before the link's start unit (what
        // goes round through the unit is part of its loads).
        const UnitNeighbours near(e_.project);
        for (std::size_t k = 0; k < m; ++k) {
            const int end = e_.project.units[at(links_[k])].endunit;
            p.same = p.same && std::fabs(p.x[k] - p.y[k]) <= handoverroom(e_.project, c, end, p.x[k], p.y[k], near);
        }
        p.room = balanceTolerance * scale + floor;
        p.closes = std::fabs(p.residue) <= p.room;
        p.settled = p.fresh && p.same && std::fabs(p.residue) <= kSettledShare * p.room;
        return p;
    };
    // A pass from the loads `x`. The links' loads are not the whole of what
    // goes round: where part of a loop runs through water (a condenser's
    // condensate led to a unit worked out before it) a unit works on what
    // the pass before left in that water, and a collection unit's line air
    // is what the sweeps of the pass before left. The pass is made again
    // from the same loads until what the links carry out of it is what the
    // pass before gave and every unit on a recycle works on what reaches
    // it, so that what the links carry out is that of `x` alone.
    auto from = [&](const std::vector<double>& x, Pass& p) {
        std::vector<double> held = carry(x);
        if (!pass()) return false;
        std::vector<double> out = loads();
        for (int again = 0; again < kMostFreshPasses; ++again) {
            held = carry(x);
            if (!pass()) return false;
            const std::vector<double> next = loads();
            double most = 0;
            for (std::size_t k = 0; k < m; ++k) most = std::max({most, std::fabs(out[k]), std::fabs(next[k])});
            bool repeats = !stale();
            for (std::size_t k = 0; k < m && repeats; ++k)
                repeats = std::fabs(next[k] - out[k]) <= kSameLoad * most + floor;
            out = next;
            if (repeats) break;
        }
        p = look(held);
        return true;
    };

    Pass now = look(taken_);
    if (now.settled) return true;
    // One pass from the loads the last pass carried out, then the gains: one
    // pass for each link with its load raised by as much again (at least
    // what enters the facility), so that the difference is far above the
    // rounding of the loads.
    const std::vector<double> passed = flows();
    if (!from(now.y, now)) return false;
    // Where the air of the loop grows with every pass, so does the compound
    // it carries: no step of the loads mends that.
    double growth = 0;
    if (const int air = airgrows(flowstaken_, passed, growth); air >= 0) {
        noairway(links_[static_cast<std::size_t>(air)], growth);
        return false;
    }
    if (now.settled) return true;
    // The records of the best pass, from this one on: its results with what
    // its vent links carried (their flows, temperatures and gas in the unit
    // records) and the nodes' records the gas links wrote, so that what a
    // link carries and what its end unit took in are of one pass. (The
    // probes below leave other records.)
    struct Records {
        decltype(c.unitresults) results;
        decltype(e_.project.units) units;
        decltype(c.ventrec) nodes;
    };
    auto records = [&] { return std::make_unique<Records>(Records{c.unitresults, e_.project.units, c.ventrec}); };
    std::unique_ptr<Records> kept = records();
    const double input = std::max(systeminput(e_.project, c), floor);
    std::vector<double> gains(m * m, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        std::vector<double> raised = now.x;
        raised[i] += std::max({std::fabs(now.x[i]), std::fabs(now.y[i]), kProbeShare * input});
        Pass probe;
        if (!from(raised, probe)) return false;
        const double step = probe.x[i] - now.x[i];
        for (std::size_t j = 0; j < m && step != 0; ++j) gains[j * m + i] = (probe.y[j] - now.y[j]) / step;
    }
    // The records are those of the last probe until a pass from `now.x`.
    Pass best = now;
    bool atbest = false;
    // How much of the residue a step of the polish is made as, and the
    // residue the last polishing step started from (0: the last step was
    // none).
    double boost = 1, polishedfrom = 0;
    for (int k = 0; k < kMostRounds; ++k) {
        std::vector<double> next(m, 0.0);
        if (now.same && now.fresh) {
            // The models' loads agree; what is left is the rounding between
            // them and the stream balance, spread over the links by their
            // loads. A residue beyond that rounding is no part of the loop
            // and is left to the balance check.
            double total = 0;
            for (double v : now.x) total += std::fabs(v);
            if (!(std::fabs(now.residue) <= 10 * kSameLoad * total + floor)) break;
            std::vector<double> spread(m, 1.0 / static_cast<double>(m));
            if (total > 0)
                for (std::size_t j = 0; j < m; ++j) spread[j] = std::fabs(now.x[j]) / total;
            if (!steadyrelease(gains, spread)) break;
            // Where a loop brings back nearly all it carries, the gains are
            // known only to a share of what they leave out, and a step as
            // large as the residue closes only part of it (a third for the
            // refinery's loop of hub A, the lift station and the stripper
            // beside a recycle of 0.95, which carries 1,400 times what
            // enters): the step is scaled by what the last one closed, where
            // that residue lay far above the rounding of the loads, which
            // moves it by some tenths of the check from pass to pass.
            if (polishedfrom != 0 && std::fabs(polishedfrom) > kScaledResidue * now.room) {
                const double closed = (polishedfrom - now.residue) / (boost * polishedfrom);
                if (closed >= kLeastClosed && closed <= kMostClosed) boost = 1 / closed;
            }
            polishedfrom = now.residue;
            for (std::size_t j = 0; j < m; ++j)
                next[j] = std::max(0.0, now.x[j] + boost * now.residue * spread[j]);
        } else {
            // x = a + G x, with a what the pass carries out less what the
            // gains say the loads it took in brought back.
            for (std::size_t j = 0; j < m; ++j) {
                double back = 0;
                for (std::size_t i = 0; i < m; ++i) back += gains[j * m + i] * now.x[i];
                next[j] = std::max(0.0, now.y[j] - back);
            }
            // A loop that brings back all but less than the rounding of its
            // loads (its steady state a million times what it takes in, or
            // more) brings back all it carries as far as they tell.
            const double fresh = std::accumulate(next.begin(), next.end(), 0.0);
            bool steady = steadyrelease(gains, next);
            steady = steady && std::accumulate(next.begin(), next.end(), 0.0) * kSameLoad <= std::max(fresh, input);
            if (!steady) {
                nosteadystate(gains);
                return false;
            }
        }
        const bool polishing = now.same && now.fresh;
        if (!polishing) polishedfrom = 0;
        if (!from(next, now)) return false;
        if (now.settled) return true;
        atbest = now.better(best);
        if (atbest) {
            best = now;
            kept = records();
        }
        // A step that makes the rounding no smaller ends the steps.
        if (polishing && !atbest) break;
    }
    // The records of the best pass. A pass made again from its loads would
    // give other records within the rounding of the loads that go round
    // (what the water and the line air of the pass before held), which a
    // loop that carries many times what enters makes some tenths of the
    // balance check: the best pass's own records are kept.
    if (!atbest) {
        c.unitresults = kept->results;
        e_.project.units = kept->units;
        c.ventrec = kept->nodes;
    }
    return true;
}

void GasLoops::noairway(int link, double growth) {
    stopcompound(e_, link,
                 "the air it carries goes round a loop of vent links that lets none of it out: every unit of the "
                 "loop passes on all the gas its links bring it, so that the air going round grows by " +
                     figure(growth) + " cm3/s with every system pass",
                 ". No number of system passes mends this: let the gas of the loop leave it (lead a link to the air "
                 "or to a unit that lets the gas out), or lead the link to another unit.",
                 StopCause::Flows, "air loop");
}

void GasLoops::nosteadystate(const std::vector<double>& gains) {
    const std::size_t m = links_.size();
    // The link that takes back most of its own load names the loop.
    std::size_t worst = 0;
    for (std::size_t j = 1; j < m; ++j)
        if (gains[j * m + j] > gains[worst * m + worst]) worst = j;
    const double own = gains[worst * m + worst];
    const std::string back = own >= 1 - kSameLoad ? "of every gram of the compound it carries, " + figure(own) + " g come back to it"
                                      : "with the other vent links of the loop, as much of the compound comes back to "
                                        "it as it carries, or more";
    stopcompound(e_, links_[worst],
                 "it carries gas round a loop that has no steady state: " + back +
                     ", so that what goes round grows with every system pass",
                 ". No number of system passes mends this: let the gas of the loop leave it (lead the link to the "
                 "air or to a unit that lets the gas out), or lead the link to another unit.");
}

} // namespace tarven
