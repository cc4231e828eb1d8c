#include "engine/gasloops.h"

#include "engine/facilitybalance.h"
#include "engine/gaslinks.h"
#include "engine/resultrec.h"
#include "engine/routing.h"
#include "engine/system.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>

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

// The most passes made from what the passes before give as the steady
// state of what goes round, and how many of the passes before it is worked
// out from. What a pass carries round is nearly linear in what the one
// before left (the shares of a headspace change with the gas that reaches
// it): the differences of the last passes give the step to the steady
// state (Anderson's mixing, a secant step over several passes). A line of
// covered sumps under a draw of 100,000 cm3/s, whose air takes up what the
// water gives off below and hands it back to the water above, swings from
// pass to pass for ever where each pass only repeats the last; with the
// steps, three sumps settle in 2 passes and 30 in some 90 (a sump switching
// between giving off and taking up makes the passes only piecewise
// linear), each call within these 50. Twenty passes back keep the steps of
// a line of 30 sumps from stalling (eight left it at some 300 passes).
constexpr int kMostSteadyPasses = 50;
constexpr std::size_t kSteadyDepth = 20;

// Whether a slot holds a figure of the compound (a load, a mole fraction, a
// share): those a pass hands the next.
bool compoundslot(std::string_view name) {
    static constexpr std::string_view names[] = {
        "cvent", "cup",  "cin",  "cline", "cout",  "crem",  "cmtr", "yin",       "yventout", "yup",     "ytoup",
        "yline", "yout", "yvent", "yunit", "vin",  "vup",   "vline", "vout",     "vvent",    "fedrop",  "fevent",
        "feline", "feunit", "fe",  "e",    "eendofline", "eheadin", "eheadout", "eline", "eunit", "ehub", "unittrans"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The slots of the unit results that hold the compound's figures.
const std::vector<const ResultSlot*>& figureslots() {
    static const std::vector<const ResultSlot*> slots = [] {
        std::vector<const ResultSlot*> out;
        for (const ResultSlot& s : resultslots())
            if (s.kind == SlotKind::Single && s.single && compoundslot(s.name)) out.push_back(&s);
        return out;
    }();
    return slots;
}

// The least-squares combination `gamma` of the columns `a` closest to `f`
// (modified Gram-Schmidt; a column that adds nothing beyond the rounding of
// the others gets 0).
std::vector<double> leastsquares(const std::vector<std::vector<double>>& a, const std::vector<double>& f) {
    const std::size_t m = a.size();
    std::vector<std::vector<double>> q(m);
    std::vector<double> r(m * m, 0.0), gamma(m, 0.0);
    std::vector<char> kept(m, 0);
    auto dot = [](const std::vector<double>& x, const std::vector<double>& y) {
        double t = 0;
        for (std::size_t i = 0; i < x.size(); ++i) t += x[i] * y[i];
        return t;
    };
    for (std::size_t j = 0; j < m; ++j) {
        std::vector<double> v = a[j];
        const double whole = std::sqrt(dot(v, v));
        for (std::size_t i = 0; i < j; ++i) {
            if (!kept[i]) continue;
            r[i * m + j] = dot(q[i], v);
            for (std::size_t k = 0; k < v.size(); ++k) v[k] -= r[i * m + j] * q[i][k];
        }
        const double left = std::sqrt(dot(v, v));
        if (!(left > 1e-8 * whole) || !std::isfinite(left)) continue;
        kept[j] = 1;
        r[j * m + j] = left;
        for (double& x : v) x /= left;
        q[j] = std::move(v);
    }
    std::vector<double> b(m, 0.0);
    for (std::size_t i = 0; i < m; ++i)
        if (kept[i]) b[i] = dot(q[i], f);
    for (std::size_t jj = m; jj-- > 0;) {
        if (!kept[jj]) continue;
        double t = b[jj];
        for (std::size_t k = jj + 1; k < m; ++k)
            if (kept[k]) t -= r[jj * m + k] * gamma[k];
        gamma[jj] = t / r[jj * m + jj];
    }
    return gamma;
}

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

std::vector<double> GasLoops::state() const {
    const std::vector<const ResultSlot*>& slots = figureslots();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    std::vector<double> s;
    s.reserve(at(n) * slots.size());
    for (int u = 1; u <= n; ++u)
        for (const ResultSlot* k : slots) s.push_back(e_.calc.unitresults[at(u)].*(k->single));
    return s;
}

void GasLoops::impose(const std::vector<double>& s) {
    const std::vector<const ResultSlot*>& slots = figureslots();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    if (s.size() != at(n) * slots.size()) return;
    // The collection units' and the vent links' figures: a treatment unit's
    // follow from what reaches it in the pass.
    std::size_t i = 0;
    for (int u = 1; u <= n; ++u) {
        const int type = e_.project.units[at(u)].type;
        const bool carried = type >= 1 && type <= ventLinkType;
        for (const ResultSlot* k : slots) {
            // The shares follow from the loads in the pass.
            if (carried && k->name.front() != 'f') e_.calc.unitresults[at(u)].*(k->single) = static_cast<float>(s[i]);
            ++i;
        }
    }
}

bool GasLoops::repeats(const std::vector<double>& before, const std::vector<double>& after, bool every) const {
    const std::vector<const ResultSlot*>& slots = figureslots();
    const std::size_t m = slots.size();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    if (before.size() != after.size() || after.size() != at(n) * m) return false;
    auto counted = [&](int u) {
        const int type = e_.project.units[at(u)].type;
        return type >= 1 && (every || type <= ventLinkType);
    };
    for (std::size_t k = 0; k < m; ++k) {
        if (!compoundslot(slots[k]->name)) continue;
        double scale = 0;
        for (int u = 1; u <= n; ++u)
            if (counted(u)) {
                const std::size_t i = at(u - 1) * m + k;
                scale = std::max({scale, std::fabs(before[i]), std::fabs(after[i])});
            }
        if (!std::isfinite(scale)) return false;
        for (int u = 1; u <= n; ++u) {
            if (!counted(u)) continue;
            const std::size_t i = at(u - 1) * m + k;
            const double a = before[i], b = after[i], step = std::fabs(a - b);
            if (!(step <= 4 * FLT_EPSILON * scale) && !(step <= 2.5e-7 * std::max(std::fabs(a), std::fabs(b))))
                return false;
        }
    }
    return true;
}

bool GasLoops::steadypasses(const std::function<bool()>& pass, const std::function<bool()>& stale,
                            const std::vector<double>* x) {
    // Anderson's mixing of the passes: the next pass works on the
    // combination of what the last passes left whose differences from what
    // each worked on best cancel.
    std::vector<std::vector<double>> dF, dG;
    std::vector<double> fprev, gprev, weight, before, after;
    for (int k = 0; k < kMostSteadyPasses; ++k) {
        if (x) carry(*x);
        before = state();
        const std::vector<double> air = flows();
        if (!pass()) return false;
        ++passes_;
        after = state();
        // The air of a loop of links that lets none of it out grows with
        // every pass, and the compound it carries with it: there is no
        // steady state to mix the passes towards (a step from them would
        // hand the units loads far beyond any that reach them). The pass
        // stands; the growth is judged where the loads are (airgrows).
        if (airgrowing(air, flows())) return true;
        // The links the loads `x` are held in carry out what the pass hands
        // them: theirs repeat when they are what the pass before handed them.
        if (x) {
            const std::size_t m = figureslots().size();
            for (int l : links_)
                for (std::size_t s = 0; s < m; ++s) {
                    const std::size_t i = at(l - 1) * m + s;
                    if (i < before.size())
                        before[i] = gprev.empty() ? std::numeric_limits<double>::quiet_NaN() : gprev[i];
                }
        }
        // With the links' loads held, their end units take in other gas
        // than the links carry out until the loads are the steady state's:
        // every unit's figures repeating says the rest has settled.
        if (x ? repeats(before, after, true) : !stale() && repeats(before, after)) return true;
        const std::size_t N = after.size();
        if (weight.empty()) {
            // Each kind of figure counts as a share of the largest of its
            // kind, so that mole fractions and loads weigh alike.
            const std::size_t m = figureslots().size();
            weight.assign(N, 0.0);
            for (std::size_t s = 0; s < m; ++s) {
                double scale = 0;
                for (std::size_t i = s; i < N; i += m) scale = std::max(scale, std::fabs(after[i]));
                if (scale > 0 && std::isfinite(scale))
                    for (std::size_t i = s; i < N; i += m) {
                        const int type = e_.project.units[i / m + 1].type;
                        if (type >= 1 && type <= ventLinkType && figureslots()[s]->name.front() != 'f')
                            weight[i] = 1 / scale;
                    }
            }
        }
        std::vector<double> f(N);
        for (std::size_t i = 0; i < N; ++i) f[i] = std::isfinite(before[i]) ? weight[i] * (after[i] - before[i]) : 0.0;
        if (!fprev.empty()) {
            std::vector<double> df(N), dg(N);
            for (std::size_t i = 0; i < N; ++i) {
                df[i] = f[i] - fprev[i];
                dg[i] = after[i] - gprev[i];
            }
            dF.push_back(std::move(df));
            dG.push_back(std::move(dg));
            if (dF.size() > kSteadyDepth) {
                dF.erase(dF.begin());
                dG.erase(dG.begin());
            }
        }
        fprev = f;
        gprev = after;
        const std::vector<double> gamma = leastsquares(dF, f);
        std::vector<double> next = after;
        for (std::size_t j = 0; j < gamma.size(); ++j)
            for (std::size_t i = 0; i < N; ++i) next[i] -= gamma[j] * dG[j][i];
        // A figure that no pass left below 0 is none below 0 in the step.
        for (std::size_t i = 0; i < N; ++i) {
            if (!std::isfinite(next[i])) next[i] = after[i];
            else if (!(before[i] < 0) && after[i] >= 0 && next[i] < 0) next[i] = 0;
        }
        impose(next);
    }
    // With the links' loads held, what is left is the steps' on those loads
    // to settle (and the balance check's to judge).
    if (x) return true;
    unsettled(before, after);
    return e_.calc.faultunit == 0;
}

void GasLoops::unsettled(const std::vector<double>& before, const std::vector<double>& after) {
    // The unit whose loads changed most in the last pass. A change within
    // the balance check's room is the rounding of what goes round.
    const std::vector<const ResultSlot*>& slots = figureslots();
    const std::size_t m = slots.size();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    if (before.size() != after.size() || after.size() != at(n) * m) return;
    int worst = 0;
    double most = 0, load = 0;
    for (int u = 1; u <= n; ++u) {
        const int type = e_.project.units[at(u)].type;
        if (type < 1 || type > ventLinkType) continue;
        for (std::size_t k = 0; k < m; ++k) {
            const std::string_view name = slots[k]->name;
            // Loads (g/s), not fractions.
            if (!compoundslot(name) || name.front() == 'y' || name.front() == 'f') continue;
            const std::size_t i = at(u - 1) * m + k;
            if (std::isnan(before[i])) continue;
            const double step = std::fabs(after[i] - before[i]);
            if (step > most || !std::isfinite(step)) {
                most = step;
                worst = u;
                load = std::max(std::fabs(before[i]), std::fabs(after[i]));
            }
        }
    }
    const double room = balanceTolerance * systeminput(e_.project, e_.calc) + balancefloor(e_.project);
    if (worst == 0 || most <= room) return;
    stopcompound(e_, worst,
                 "what goes round through it (the air of its lines, or the vent links of a loop) did not settle in " +
                     std::to_string(kMostSteadyPasses) + " system passes: its figures still change by " + figure(most) +
                     " g/s of its " + figure(load) + " g/s from pass to pass",
                 ". Change the air its lines or links carry (a smaller draw, or a link led elsewhere), so that "
                 "what goes round has a steady state.",
                 StopCause::Compound, "unsettled round");
}

void GasLoops::beforepass() {
    statetaken_ = state();
    if (links_.empty()) return;
    taken_ = loads();
    flowstaken_ = flows();
}

bool GasLoops::airgrowing(const std::vector<double>& before, const std::vector<double>& after) const {
    for (std::size_t k = 0; k < links_.size() && k < before.size() && k < after.size(); ++k)
        if (airloop_[k] && after[k] - before[k] > kSameLoad * std::fabs(after[k])) return true;
    return false;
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
    struct Count {
        Calc& c;
        const int& passes;
        ~Count() { c.settlingpasses = passes; }
    } count{c, passes_};
    if (links_.empty() || taken_.size() != links_.size()) {
        // The lines' air (or a recycle) still changed in the last set pass.
        if (statetaken_.empty() || (!stale() && repeats(statetaken_, state()))) return true;
        return steadypasses(pass, stale, nullptr);
    }
    if (!settleair(pass)) return false;
    const bool linessettled = !statetaken_.empty() && repeats(statetaken_, state());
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
        const std::vector<double> held = carry(x);
        if (!steadypasses(pass, stale, &x)) return false;
        p = look(held);
        return true;
    };

    Pass now = look(taken_);
    if (now.settled && linessettled) return true;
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
