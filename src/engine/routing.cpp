#include "engine/routing.h"

#include "core/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <queue>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tarven {

int routingpasses(const Project& project) {
    int r = project.generalSettings().routingPasses();
    if (r == 0) r = 200;
    if (r < 10) r = 10;
    return std::min(r, maxRoutingPasses);
}

int systempasses(const Project& project) {
    return std::min<int>(project.generalSettings().systemPasses(), maxSystemPasses);
}

int convergencecalls(const Project& project) {
    return std::min<int>(project.generalSettings().convergenceCalls(), maxConvergenceCalls);
}

int convergenceiterations(const Project& project) {
    return std::min<int>(project.generalSettings().convergenceIterations(), maxConvergenceIterations);
}

void reportpasslimits(Engine& e) {
    const auto g = std::as_const(e.project).generalSettings();
    const struct {
        int asked, limit;
        const char* what;
    } counts[] = {
        {g.routingPasses(), maxRoutingPasses, "routing passes"},
        {g.systemPasses(), maxSystemPasses, "system passes"},
        {g.convergenceCalls(), maxConvergenceCalls, "calls of the air-flow convergence"},
        {g.convergenceIterations(), maxConvergenceIterations, "iterations per call of the air-flow convergence"},
    };
    for (const auto& c : counts)
        if (c.asked > c.limit)
            roadmessageonce(e, std::string("count limit ") + c.what,
                            "The general settings ask for " + std::to_string(c.asked) + " " + c.what + "; " +
                                std::to_string(c.limit) + " are made, the most a calculation makes.",
                            "Calculation");
}

namespace {

constexpr int ventLinkType = 16;

std::size_t at(int u) { return static_cast<std::size_t>(u); }

// The units each unit feeds, in ascending order: unit u's are
// to[first[u]] to to[first[u + 1] - 1]. Built in a few walks over the
// units, whatever their number.
struct Feeds {
    std::vector<int> first, to;
    std::span<const int> of(int u) const {
        return std::span<const int>(to).subspan(at(first[at(u)]), at(first[at(u) + 1] - first[at(u)]));
    }
};
Feeds feeds(const Project& p, int n) {
    std::vector<std::pair<int, int>> edges;
    edges.reserve(at(n) * 2);
    auto add = [&](int from, int to) {
        if (from >= 1 && from <= n && to >= 1 && to <= n && from != to && inuse(p, from) && inuse(p, to))
            edges.emplace_back(from, to);
    };
    // The units that take in each waste (waste number, unit), looked up
    // where a unit's outflow becomes a waste.
    std::vector<std::pair<int, int>> takers;
    for (int u = 1; u <= n; ++u)
        if (p.units[at(u)].type != 0 && p.units[at(u)].divert - 1 >= 1) {
            for (int v = 1; v <= n; ++v) {
                const unitrec& other = p.units[at(v)];
                for (int w : {other.waste, other.waste2, other.waste3}) takers.emplace_back(w, v);
            }
            std::sort(takers.begin(), takers.end());
            break;
        }
    for (int u = 1; u <= n; ++u) {
        const unitrec& unit = p.units[at(u)];
        if (unit.type == 0) continue;
        add(u, nextunit(p, u));
        if (isdiversion(unit.type) || unit.type == ventLinkType) add(unit.startunit, u);
        // The unit's outflow becomes waste divert - 1.
        if (const int k = unit.divert - 1; k >= 1) {
            auto t = std::lower_bound(takers.begin(), takers.end(), std::pair<int, int>(k, 0));
            for (; t != takers.end() && t->first == k; ++t) add(u, t->second);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Feeds f;
    f.first.assign(at(n) + 2, 0);
    f.to.reserve(edges.size());
    for (const auto& [from, to] : edges) {
        ++f.first[at(from) + 1];
        f.to.push_back(to);
    }
    for (std::size_t i = 1; i < f.first.size(); ++i) f.first[i] += f.first[i - 1];
    return f;
}

// The strongly connected sets of units (a unit alone, or the units round a
// recycle): the set of every unit, numbered from 0.
std::vector<int> recycles(const Feeds& out, int n, int& count) {
    std::vector<int> index(at(n) + 1, -1), low(at(n) + 1, 0), set(at(n) + 1, -1), stack;
    std::vector<char> onstack(at(n) + 1, 0);
    // The depth-first walk, each unit with the place in its list of the
    // next unit it feeds to look at.
    std::vector<std::pair<int, std::size_t>> walk;
    int next = 0;
    count = 0;
    auto enter = [&](int u) {
        index[at(u)] = low[at(u)] = next++;
        stack.push_back(u);
        onstack[at(u)] = 1;
        walk.emplace_back(u, 0);
    };
    for (int root = 1; root <= n; ++root) {
        if (index[at(root)] >= 0) continue;
        enter(root);
        while (!walk.empty()) {
            auto& [u, k] = walk.back();
            const std::span<const int> fed = out.of(u);
            if (k < fed.size()) {
                const int v = fed[k++];
                if (index[at(v)] < 0) enter(v);
                else if (onstack[at(v)]) low[at(u)] = std::min(low[at(u)], index[at(v)]);
                continue;
            }
            const int done = u;
            walk.pop_back();
            if (!walk.empty()) low[at(walk.back().first)] = std::min(low[at(walk.back().first)], low[at(done)]);
            if (low[at(done)] != index[at(done)]) continue;
            for (int v = -1; v != done;) {
                v = stack.back();
                stack.pop_back();
                onstack[at(v)] = 0;
                set[at(v)] = count;
            }
            ++count;
        }
    }
    return set;
}

// The units 1 to n of the feeding `out` set by set (a unit alone, or the
// units that feed each other): a set is taken once every set feeding it
// was, of those ready the one holding the lowest number first; `within`
// appends the units of each set (`units`, ascending; `set` the set of
// every unit) to `order`.
using WithinSet = std::function<void(const std::vector<int>& units, const std::vector<int>& set,
                                     std::vector<int>& order)>;
std::vector<int> orderbysets(const Feeds& out, int n, const WithinSet& within) {
    int count = 0;
    const std::vector<int> set = recycles(out, n, count);
    std::vector<std::vector<int>> members(at(count));
    std::vector<int> feeders(at(count), 0);
    for (int u = 1; u <= n; ++u) {
        members[at(set[at(u)])].push_back(u);
        for (int v : out.of(u))
            if (set[at(v)] != set[at(u)]) ++feeders[at(set[at(v)])];
    }
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> ready;
    for (int k = 0; k < count; ++k)
        if (feeders[at(k)] == 0) ready.emplace(members[at(k)].front(), k);
    std::vector<int> order;
    order.reserve(at(n));
    while (!ready.empty()) {
        const int k = ready.top().second;
        ready.pop();
        within(members[at(k)], set, order);
        for (int u : members[at(k)])
            for (int v : out.of(u))
                if (const int t = set[at(v)]; t != k && --feeders[at(t)] == 0) ready.emplace(members[at(t)].front(), t);
    }
    return order;
}

// The units of one recycle (`units`, in ascending order; `out` the feeding
// of the whole network, `entered` whether a unit is fed from outside its
// recycle, `local` scratch room for every unit number) in the order a pass
// works them out. They follow the water's way round: every unit after the
// units whose water reaches it, the round cut where what comes back enters
// it, at the flow diversions that hand the water back and at the vent links
// that bring gas back up the round. A unit that takes in gas or water from
// outside the round is thus worked out where the round's water reaches it,
// and a vent link that leads back up the round stays the loop's way back:
// the unit it ends at takes in what it carried in the pass before. Where
// water goes round without a diversion (a unit's outflow written into a
// waste taken in above it), the units of that round follow the flow from
// where it enters it.
std::vector<int> roundorder(const Project& p, const Feeds& out, const std::vector<int>& units,
                            const std::vector<char>& entered, std::vector<int>& local) {
    const int m = static_cast<int>(units.size());
    for (int i = 0; i < m; ++i) local[at(units[at(i)])] = i + 1;
    auto inround = [&](int v) { return local[at(v)] >= 1 && local[at(v)] <= m && units[at(local[at(v)] - 1)] == v; };
    // The way round, in the round's own numbering (1 to m).
    Feeds way;
    way.first.assign(at(m) + 2, 0);
    for (int i = 1; i <= m; ++i) {
        const int type = p.units[at(units[at(i - 1)])].type;
        if (!isdiversion(type) && type != ventLinkType)
            for (int v : out.of(units[at(i - 1)]))
                if (inround(v)) way.to.push_back(local[at(v)]);
        way.first[at(i) + 1] = static_cast<int>(way.to.size());
    }
    // Whether a unit is fed by a unit of the round outside its own part.
    std::vector<char> fedbyother;
    std::vector<char> taken(at(m) + 1, 0);
    std::vector<int> order = orderbysets(way, m, [&](const std::vector<int>& in, const std::vector<int>& part,
                                                     std::vector<int>& walk) {
        if (fedbyother.empty()) {
            fedbyother.assign(at(m) + 1, 0);
            for (int i = 1; i <= m; ++i)
                for (int v : out.of(units[at(i - 1)]))
                    if (inround(v) && part[at(local[at(v)])] != part[at(i)]) fedbyother[at(local[at(v)])] = 1;
        }
        // Round a part the water goes round by itself, the units in the
        // order the flow reaches them from where it enters the part (from
        // its lowest unit when nothing does).
        const std::size_t first = walk.size();
        for (int i : in)
            if (entered[at(units[at(i - 1)])] || fedbyother[at(i)]) walk.push_back(i);
        if (walk.size() == first) walk.push_back(in.front());
        for (std::size_t w = first; w < walk.size(); ++w) taken[at(walk[w])] = 1;
        for (std::size_t w = first; w < walk.size(); ++w)
            for (int v : out.of(units[at(walk[w] - 1)]))
                if (inround(v) && part[at(local[at(v)])] == part[at(in.front())] && !taken[at(local[at(v)])]) {
                    taken[at(local[at(v)])] = 1;
                    walk.push_back(local[at(v)]);
                }
    });
    for (int& i : order) i = units[at(i - 1)];
    for (int u : units) local[at(u)] = 0;
    return order;
}

} // namespace

std::vector<int> calculationorder(const Project& p) {
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    const Feeds out = feeds(p, n);
    // Whether a unit is fed from outside its own set.
    std::vector<char> entered;
    std::vector<int> local(at(n) + 1, 0);
    return orderbysets(out, n, [&](const std::vector<int>& units, const std::vector<int>& set, std::vector<int>& order) {
        if (entered.empty()) {
            entered.assign(at(n) + 1, 0);
            for (int u = 1; u <= n; ++u)
                for (int v : out.of(u))
                    if (set[at(v)] != set[at(u)]) entered[at(v)] = 1;
        }
        if (units.size() == 1) {
            order.push_back(units.front());
            return;
        }
        const std::vector<int> round = roundorder(p, out, units, entered, local);
        order.insert(order.end(), round.begin(), round.end());
    });
}

std::vector<char> recycleunits(const Project& p) {
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    const Feeds out = feeds(p, n);
    int count = 0;
    const std::vector<int> set = recycles(out, n, count);
    std::vector<int> size(at(count), 0);
    for (int u = 1; u <= n; ++u) ++size[at(set[at(u)])];
    std::vector<char> on(at(n) + 1, 0);
    for (int u = 1; u <= n; ++u) on[at(u)] = size[at(set[at(u)])] > 1;
    return on;
}

double limitshares(Engine& e, int unit, std::span<double> shares) {
    double total = 0;
    for (double s : shares) total += s;
    if (!(total > 1)) return 1;
    const double factor = 1 / total;
    for (double& s : shares) s *= factor;
    roadmessageonce(e, "diversion shares",
                    "The flow diversions at unit" + numtext(unit) +
                        " would take more than all that reaches the unit. Their shares are scaled down so that "
                        "together they take all of it (this applies to any unit where it happens in this "
                        "calculation).",
                    "Flow diversions");
    return factor;
}

bool steadyrelease(std::vector<double> gains, std::vector<double>& released) {
    const std::size_t m = released.size();
    if (gains.size() != m * m) return false;
    for (double h : released)
        if (!std::isfinite(h) || h < 0) return false;
    // What comes back is never less than nothing: a gain below 0 is the
    // rounding of one measured (a probe's difference of two loads), and is
    // none.
    for (double& g : gains) g = std::max(0.0, g);
    // The diversions a load reaches: those that hold one, and those the
    // gains lead to from them. One that nothing reaches releases nothing
    // more than it holds, whatever it would get back of its own.
    std::vector<char> reached(m, 0);
    std::vector<std::size_t> on, todo;
    for (std::size_t k = 0; k < m; ++k)
        if (released[k] > 0) {
            reached[k] = 1;
            todo.push_back(k);
        }
    while (!todo.empty()) {
        const std::size_t i = todo.back();
        todo.pop_back();
        for (std::size_t j = 0; j < m; ++j)
            if (!reached[j] && gains[j * m + i] > 0) {
                reached[j] = 1;
                todo.push_back(j);
            }
    }
    for (std::size_t k = 0; k < m; ++k)
        if (reached[k]) on.push_back(k);
    // (I - gains) x = held over those, in place, eliminated in the order
    // given without exchanging rows: every figure off the diagonal stays at
    // most 0 and every load at least 0, so that no step takes a load from
    // another of about its size and a diversion that gets nothing comes out
    // with 0, not with the rounding of two loads that cancel (of either
    // sign). Each pivot is 1 less what its diversion gets back of its own
    // load round the ones before it: it comes down to 0 or below exactly when
    // the recycle returns all it takes, or more (within the rounding of the
    // shares that make it).
    const std::size_t n = on.size();
    std::vector<double> a(n * n), x(n);
    for (std::size_t j = 0; j < n; ++j) {
        x[j] = released[on[j]];
        for (std::size_t i = 0; i < n; ++i) a[j * n + i] = (i == j ? 1.0 : 0.0) - gains[on[j] * m + on[i]];
    }
    for (std::size_t k = 0; k < n; ++k) {
        const double d = a[k * n + k];
        if (!(d > 1e-12)) return false;
        for (std::size_t j = k + 1; j < n; ++j) {
            const double f = a[j * n + k] / d;
            if (f == 0) continue;
            for (std::size_t i = k; i < n; ++i) a[j * n + i] -= f * a[k * n + i];
            x[j] -= f * x[k];
        }
    }
    for (std::size_t k = n; k-- > 0;) {
        double v = x[k];
        for (std::size_t i = k + 1; i < n; ++i) v -= a[k * n + i] * x[i];
        x[k] = v / a[k * n + k];
    }
    std::vector<double> out = released;
    for (std::size_t k = 0; k < n; ++k) {
        // What a diversion releases is at least what it holds.
        if (!std::isfinite(x[k])) return false;
        out[on[k]] = std::max(x[k], released[on[k]]);
    }
    released = std::move(out);
    return true;
}

bool releasegains(std::size_t m, const std::function<bool(std::size_t, std::vector<double>&)>& probe,
                  std::vector<double>& gains) {
    gains.assign(m * m, 0.0);
    std::vector<double> taken(m);
    for (std::size_t i = 0; i < m; ++i) {
        std::fill(taken.begin(), taken.end(), 0.0);
        if (!probe(i, taken)) return false;
        for (std::size_t j = 0; j < m; ++j) gains[j * m + i] = taken[j];
    }
    return true;
}

} // namespace tarven
