#include "engine/streambalance.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/partition.h"
#include "engine/resultrec.h"
#include "engine/routing.h"
#include "engine/wastecodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace tarven {

namespace {

// The share of what arrives that a land unit keeps, as its model worked it
// out (fkept): it stays in the unit and is not passed on, whatever load the
// balance books there since the model ran. At most what the other losses
// leave.
double keptshare(double kept, double lost) {
    if (!(kept > 0)) return 0;
    return std::clamp(kept, 0.0, std::max(0.0, 1 - lost));
}
double keptshare(const resultrec& r) {
    return keptshare(r.fkept, static_cast<double>(r.feunit) + r.fbio + r.fsludgekept);
}

// A walk along end units that loop back without an exit ends after this many
// units; the loop's units then carry the load once per visit.
constexpr int kWalkLimit = 10000;
// The highest concentration a waste can hold, and the margin up to which a
// higher one is taken as that (above it the waste brings no load).
constexpr double kMaxConc = 1000000;
constexpr double kConcLimit = 1001000;

constexpr int kStripper = 19; // the steam stripper

// Water, oil, solids and biomass leaving a unit, g/s; the water at least
// 50 g per litre of flow.
struct Masses {
    double water, oil, solids, biomass;
};
Masses massesof(const unitrec& u) {
    const double o = u.oil, s = u.solids, b = u.sludge;
    double w = 1000.0 * u.wflow - o - s - b;
    if (w < 50.0 * u.wflow) w = 50.0 * u.wflow;
    return {w, o, s, b};
}

class Balance {
public:
    // A diversion at a unit and its share of the load passing there.
    struct Part {
        int diversion;
        double share;
    };

    explicit Balance(Engine& e)
        : e_(e), p_(e.project), c_(e.calc), n_(std::clamp<int>(e.project.unitcount, 0, maxUnits)),
          size_(static_cast<std::size_t>(n_) + 1), cin_(size_), cline_(size_), cout_(size_), cvent_(size_),
          taken_(size_), pending_(static_cast<std::size_t>(maxUnits) + 1), next_(size_), begin_(size_ + 1),
          splitfirst_(size_), kept_(size_) {}

    // Step 1; false when a stop request ends the run.
    bool reset() {
        for (int u = 1; u <= n_; ++u) {
            if (c_.stopflag == 1) return false;
            resetunit(u);
        }
        return true;
    }

    void resetunit(int u) {
        resultrec& r = res(u);
        kept_[idx(u)] = keptshare(r);
        r.cin = r.cup = r.cline = r.cout = 0;
        const int t = unit(u).type;
        if (!(t <= 16 || t == 20)) r.yvent = 0;
    }

    void wasteloads(std::int16_t daysmode) {
        for (int u = 1; u <= n_; ++u) wasteloadsof(u, daysmode);
    }

    // Step 2 at one unit.
    void wasteloadsof(int u, std::int16_t daysmode) {
        const unitrec& un = unit(u);
        resultrec& r = res(u);
        if (un.type == 20) {
            // A gas unit keeps its own load (g/s) from the balance before.
            cvent_[idx(u)] = 1000.0 * r.cvent;
            return;
        }
        // Gas that came up the line into a hub's stage (vin below 0)
        // leaves through the opening (vvent) with whatever the stage
        // stripped: that gas is the hub's whole emission, and the water
        // going on is the stage's own outlet, what the wastes brought
        // plus the gas's compound in less the gas's compound out. Its
        // fevent is then no share of the water (with the gas giving up
        // compound it is the gas's relative change).
        const bool stage = r.vin < 0;
        double S = 0, D = 0, V = 0;
        double hub = stage ? -1000.0 * r.vvent : 0.0;
        for (int k : {un.waste, un.waste2, un.waste3}) {
            if (k < 0 || k > lastWaste) continue; // names no waste record
            used_[static_cast<std::size_t>(k)] = 1;
            const wasterec& w = p_.wastes[static_cast<std::size_t>(k)];
            if (isgaswaste(w)) continue;
            const double q = wasteload(w, k, daysmode);
            const double drop = w.dropfraction;
            S += q;
            D += drop * q;
            if (stage) {
                V += (1 - drop) * q;
            } else {
                V += (1 - drop) * (1 - static_cast<double>(r.fevent)) * q;
                if (un.vent < 0) hub += (1 - drop) * r.fevent * q;
            }
        }
        // The stage leaves no negative load; less than nothing comes only
        // of gas fields that belong to other waste loads (a seasonal weighting).
        if (stage) V = std::max(0.0, V + 1000.0 * (static_cast<double>(r.vvent) - r.vin));
        // The waste lying in an exposed waste that no flow feeds is a load
        // of its own waste, which enters the unit's water there.
        const double lying = 1000.0 * r.cexposed;
        S += lying;
        V += lying;
        cvent_[idx(u)] = V;
        r.cwaste = S / 1000;
        r.ewaste = D / 1000;
        r.ehub = hub / 1000;
        r.fedrop = S > 0 ? D / S : 0.0;
    }

    // Step 3, and what the walks need of the units: where each goes on, and
    // the share of the passing load each diversion at it takes.
    void phases() {
        PartitionCoefficients k;
        for (int u = 1; u <= n_; ++u) {
            taken_[idx(u)] = 0;
            partitionreport(e_, unit(u).temp, u, 0, k);
        }
        for (int u = 1; u <= n_; ++u) {
            begin_[idx(u)] = static_cast<int>(parts_.size());
            next_[idx(u)] = nextunit(p_, u);
            if (next_[idx(u)] > n_) next_[idx(u)] = 0;
            plansplit(u);
        }
        begin_[size_] = static_cast<int>(parts_.size());
    }

    // One unit of a walk: L arrives at u (with u's own load and additions
    // when this walk takes them up); v receives the walk's part of cin, cline
    // and cout (mg/s); returns what goes on to the next unit.
    struct Visit {
        double cin = 0, cline = 0, cout = 0;
        double split = 0; // the load the unit's diversions took their shares of
    };
    double visit(int u, double L, bool pickup, Visit& v) {
        ++c_.balancevisits;
        const std::size_t x = idx(u);
        double M = 0, T = 0;
        if (pickup) {
            M = 1000.0 * res(u).cmtr;
            // Gas the unit's vent links bring that passes through it leaves
            // with its gas, none of it in the water: the water takes what
            // the model added.
            T = 1000.0 * (passes(u) ? res(u).wateradded : static_cast<double>(res(u).unittrans));
            L += cvent_[x];
        }
        v.cin = L;
        const double L0 = L;
        if (splitfirst_[x]) {
            v.split = L;
            split(u, L);
        }
        const resultrec& r = res(u);
        const double F = lostshare(u);
        // The gas vent links bring a steam stripper leaves with its vapour,
        // all of it: none of it enters the water, whatever load the water
        // brings now. (Its share of what the unit held, which its model
        // booked, is that gas only on the load the model worked on.)
        if (unit(u).type != kStripper) L = T > 0 ? L - F * L0 + (1 - F) * T : L - F * L0 + T;
        // The shares of single precision may pass 1 by their rounding: what
        // they leave of the load the unit handled is then 0, not less.
        const double handled = std::fabs(L0) + std::fabs(T) + std::fabs(M);
        if (unit(u).type == kStripper) {
            // What a steam stripper strips of what arrives leaves its water
            // before its diversions take their share. (Its mass transfer is
            // what it stripped of the load its model worked on, which may
            // be another than arrives now.)
            L -= strippedshare(u) * L0;
            M = 0;
        }
        L = roundingtozero(L, handled);
        if (!splitfirst_[x]) {
            v.split = L;
            split(u, L);
        }
        v.cline = L;
        L = roundingtozero((1 - static_cast<double>(r.feline)) * L + M, handled);
        v.cout = L;
        return L;
    }

    // Step 4: one walk from every unit that is not a diversion.
    void mainwalks() {
        for (int i = 1; i <= n_; ++i) {
            if (isdiversion(unit(i).type) || unit(i).type == 50) continue;
            double L = 0;
            int u = i;
            for (int steps = 0; u != 0 && steps < kWalkLimit; ++steps) {
                const std::size_t x = idx(u);
                const bool pickup = !taken_[x];
                if (pickup) {
                    taken_[x] = 1;
                } else if (L == 0) {
                    // Everything from here down was taken up by an earlier
                    // walk, and nothing is carried: the rest adds nothing.
                    break;
                }
                Visit v;
                const double arrive = L;
                L = visit(u, L, pickup, v);
                cin_[x] += v.cin;
                cline_[x] += v.cline;
                cout_[x] += v.cout;
                if (record_) {
                    entries_[x].push_back({i, arrive, v});
                    if (pickup) pickup_[x] = i;
                }
                u = next_[x];
            }
        }
        if (record_) mainpending_ = pending_;
    }

    // The walks are kept, so that a change at some units can later be carried
    // on from there (update).
    void keepwalks() {
        record_ = true;
        booked_.assign(size_, {});
        entries_.assign(size_, {});
        pickup_.assign(size_, 0);
        walked_.assign(size_, 0);
        mark_.assign(size_, 0);
        dist_.assign(size_, 0);
        // Units are ordered upstream first by their distance to the end of
        // their line (the walks never loop: see unitbyunit), each worked
        // out from the distance of the unit it goes on to.
        std::vector<char> known(size_, 0);
        std::vector<int> path;
        for (int u = 1; u <= n_; ++u) {
            path.clear();
            int v = u;
            for (; v != 0 && v <= n_ && !known[idx(v)] && path.size() <= static_cast<std::size_t>(n_); v = nextunit(p_, v))
                path.push_back(v);
            int d = v != 0 && v <= n_ && known[idx(v)] ? dist_[idx(v)] + 1 : 0;
            for (std::size_t k = path.size(); k-- > 0; ++d) {
                dist_[idx(path[k])] = d;
                known[idx(path[k])] = 1;
            }
        }
        pendingat_.assign(size_, 0);
        pendingload_.assign(size_, 0.0);
        pendingwalks_.clear();
    }

    // The order the system pass calculates the units in: a walk carried on
    // after a unit changed goes only as far as the unit calculated next
    // (see update). Without it every walk is carried to its end.
    void calculatedin(const std::vector<int>& order) {
        ordinal_.assign(size_, std::numeric_limits<int>::max());
        for (std::size_t k = 0; k < order.size(); ++k)
            if (order[k] >= 1 && order[k] <= n_) ordinal_[idx(order[k])] = static_cast<int>(k);
        // Only where every unit is calculated after the units whose water
        // reaches it: the units a walk has still to reach come later.
        lazy_ = true;
        for (int u = 1; u <= n_ && lazy_; ++u) {
            // (No walk starts at a diversion or passes one.)
            if (isdiversion(unit(u).type) || unit(u).type == 50) continue;
            const int v = next_[idx(u)];
            lazy_ = v == 0 || (ordinal_[idx(u)] < ordinal_[idx(v)] && ordinal_[idx(v)] != std::numeric_limits<int>::max());
        }
    }

    // After the whole balance every unit's load is new.
    void allaffected() {
        affected_.clear();
        for (int u = 1; u <= n_; ++u) affected_.push_back(u);
    }

    // The balance again after the units `dirty` changed what it reads of
    // them (the walks kept): their own loads, phases, losses and diversion
    // shares anew, every walk that reached them carried on from there, and
    // the loads of every unit those walks reach summed again in the order of
    // the walks, so that every value comes out as the whole balance would
    // give it. What the diversions gathered in the walks is summed again in
    // the same order, and when it changed, or a unit the released loads
    // pass changed, the routing passes are made again. The partition of the
    // last unit is worked out again last, as the whole balance leaves it
    // (Calc::partitionconc). False when the units' diversions changed: the
    // walks no longer serve.
    //
    // next: the unit the system pass calculates next (0: none). A walk is
    // carried on only through the units calculated before it and it itself:
    // what reaches it and every unit before it in the order is then as the
    // whole balance gives it, and each walk goes on from where it stopped
    // at the next update, so that a pass carries every walk down its line
    // once, not once for every unit above. Where the next unit has
    // diversions or a diverted load passes it (its load then follows
    // units below it), and without the order, every walk is carried to its
    // end.
    bool update(std::vector<int>& dirty, int next) {
        ++generation_;
        for (int x : dirty) mark_[idx(x)] = generation_;
        // A diversion's share at the unit it starts from follows its masses.
        for (std::size_t k = 0; k < dirty.size(); ++k)
            if (const int s = splitter_[idx(dirty[k])]; s != 0 && mark_[idx(s)] != generation_) {
                mark_[idx(s)] = generation_;
                dirty.push_back(s);
            }
        affected_.clear();
        for (int x : dirty) {
            resetunit(x);
            wasteloadsof(x, 0);
            partitionreport(e_, unit(x).temp, x, 0, k_);
            if (!replansplit(x)) return false;
            affected_.push_back(x);
        }
        if (mark_[idx(n_)] != generation_ && n_ > 0) {
            resultrec& r = res(n_);
            const double line = r.cline;
            r.cline = 0;
            partitionreport(e_, unit(n_).temp, n_, 0, k_);
            r.cline = line;
        }
        std::sort(dirty.begin(), dirty.end(), [&](int a, int b) {
            return dist_[idx(a)] != dist_[idx(b)] ? dist_[idx(a)] > dist_[idx(b)] : a < b;
        });
        for (int x : dirty) {
            walks_.clear();
            for (const Entry& en : entries_[idx(x)])
                if (walked_[idx(en.walk)] != generation_) walks_.push_back({en.walk, en.arrive});
            for (const auto& [w, arrive] : walks_) {
                walked_[idx(w)] = generation_;
                schedule(w, x, arrive);
            }
        }
        int limit = std::numeric_limits<int>::max();
        if (lazy_ && next >= 1 && next <= n_ && begin_[idx(next)] == begin_[idx(next) + 1] &&
            pathgroups_[idx(next)].empty())
            limit = ordinal_[idx(next)];
        limit_ = limit;
        carryon(limit);
        // The recycles released again: those whose diversions gathered
        // another load in the walks, and those whose released loads pass a
        // unit that changed what they read (its losses and shares).
        redo_.clear();
        for (std::size_t k = 0; k < affected_.size(); ++k) gatheredagain(affected_[k]);
        for (int x : dirty)
            for (int g : pathgroups_[idx(x)]) redogroup(g);
        if (!redo_.empty()) reroute();
        for (int y : affected_) {
            sumunit(y);
            finishunit(y);
        }
        return true;
    }

    // The recycles (sets of diversions whose released loads reach each
    // other's start units) and where their released loads go: a recycle
    // is released on its own, and its loads reach only the units on its
    // paths (the end units followed from each of its diversions).
    void plangroups() {
        divs_.clear();
        for (int u = 1; u <= n_; ++u)
            if (isdiversion(unit(u).type)) divs_.push_back(u);
        const std::size_t m = divs_.size();
        pos_.assign(size_, 0);
        for (std::size_t k = 0; k < m; ++k) pos_[idx(divs_[k])] = static_cast<int>(k);
        // A diversion joins the recycle of every diversion that takes at a
        // unit its released load passes.
        std::vector<std::size_t> root(m);
        std::iota(root.begin(), root.end(), std::size_t{0});
        const auto find = [&](std::size_t k) {
            while (root[k] != k) k = root[k] = root[root[k]];
            return k;
        };
        for (std::size_t k = 0; k < m; ++k)
            for (int u = divs_[k], steps = 0; u != 0 && steps < kWalkLimit; u = next_[idx(u)], ++steps)
                for (auto j = static_cast<std::size_t>(begin_[idx(u)]); j < static_cast<std::size_t>(begin_[idx(u) + 1]); ++j) {
                    const std::size_t a = find(k), b = find(static_cast<std::size_t>(pos_[idx(parts_[j].diversion)]));
                    if (a != b) root[std::max(a, b)] = std::min(a, b);
                }
        groups_.clear();
        groupof_.assign(m, 0);
        std::vector<int> number(m, -1);
        for (std::size_t k = 0; k < m; ++k) {
            int& g = number[find(k)];
            if (g < 0) {
                g = static_cast<int>(groups_.size());
                groups_.emplace_back();
            }
            groupof_[k] = g;
            groups_[static_cast<std::size_t>(g)].diversions.push_back(divs_[k]);
        }
        pathgroups_.assign(size_, {});
        for (std::size_t g = 0; g < groups_.size(); ++g)
            for (int d : groups_[g].diversions)
                for (int u = d, steps = 0; u != 0 && steps < kWalkLimit; u = next_[idx(u)], ++steps) {
                    std::vector<int>& on = pathgroups_[idx(u)];
                    if (!on.empty() && on.back() == static_cast<int>(g)) break; // the rest is on its path already
                    on.push_back(static_cast<int>(g));
                    groups_[g].path.push_back(u);
                }
        redone_.assign(groups_.size(), 0);
    }

    // Step 5: the diversions release what they gathered. One pass releases
    // what the main walks gathered; what diversions take of that in turn (a
    // recycle, or a diversion below another) is released at its steady
    // state, worked out directly (steadyrelease), so that a recycle returning
    // nearly all of its load settles as exactly as any other. Where that has
    // no steady state, the routing passes go on releasing until their count
    // is reached. A stop request ends the passes; false then.
    bool routingpasses() {
        std::vector<int> diversions;
        for (int u = 1; u <= n_; ++u)
            if (isdiversion(unit(u).type)) diversions.push_back(u);
        const int passes = tarven::routingpasses(p_);
        routedwhole_ = true;
        for (int pass = 0; pass < passes; ++pass) {
            if (c_.stopflag == 1) return false;
            stage_ = pass;
            if (!releaseonce(diversions)) {
                if (pass == 0) routedwhole_ = false; // nothing went round
                break;
            }
            // What the steady state releases is booked after the first pass.
            stage_ = 1;
            if (pass == 0 && steadystate(diversions)) {
                routedwhole_ = false;
                break;
            }
        }
        return true;
    }

    // One routing pass of `diversions`: each releases what it holds, in
    // turn; false when none held anything.
    bool releaseonce(const std::vector<int>& diversions) {
        // A pass that releases nothing leaves nothing for the passes after it.
        bool released = false;
        for (int i : diversions) {
            const double L = pending_[idx(i)];
            pending_[idx(i)] = 0;
            released = released || L != 0;
            release(i, L, true);
        }
        return released;
    }

    // Load L released by diversion i, walked down from it: the diversions on
    // its way take their shares into their pending loads, and with `book`
    // the units' loads take it up.
    void release(int i, double L, bool book) {
        for (int u = i, steps = 0; u != 0 && L != 0 && steps < kWalkLimit; ++steps) {
            const std::size_t x = idx(u);
            const resultrec& r = res(u);
            ++c_.balancevisits;
            Booking booking{stage_ * (maxUnits + 1) + (record_ ? pos_[idx(i)] : 0), L, 0, 0};
            if (book) cin_[x] += L;
            // The losses are shares of what arrives, as in the main
            // walks, also where the diversions take theirs first; a
            // land unit keeps its share of it.
            const double L0 = L;
            if (splitfirst_[x]) split(u, L);
            L -= takenshare(u) * L0;
            L = roundingtozero(L, L0);
            if (!splitfirst_[x]) split(u, L);
            if (book) cline_[x] += L;
            booking.line = L;
            L = roundingtozero((1 - static_cast<double>(r.feline)) * L, L0);
            if (book) cout_[x] += L;
            booking.out = L;
            if (book && record_) {
                std::vector<Booking>& list = booked_[x];
                auto at = list.end();
                if (!list.empty() && list.back().key > booking.key)
                    at = std::upper_bound(list.begin(), list.end(), booking.key,
                                          [](int key, const Booking& b) { return key < b.key; });
                list.insert(at, booking);
                affect(u);
            }
            u = next_[x];
        }
    }

    // What the diversions hold, released at its steady state: the share of
    // a load each diversion's release hands to every diversion, then the
    // whole of what each releases (steadyrelease), walked once. False, and
    // the pending loads as they were, when the recycle has no steady state.
    bool steadystate(const std::vector<int>& diversions) {
        bool held = false;
        for (int d : diversions) held = held || pending_[idx(d)] != 0;
        if (!held) return true;
        const std::size_t m = diversions.size();
        std::vector<double> released(m), gains;
        for (std::size_t k = 0; k < m; ++k) {
            released[k] = pending_[idx(diversions[k])];
            pending_[idx(diversions[k])] = 0;
        }
        releasegains(
            m,
            [&](std::size_t i, std::vector<double>& taken) {
                release(diversions[i], 1.0, false);
                for (std::size_t j = 0; j < m; ++j) {
                    taken[j] = pending_[idx(diversions[j])];
                    pending_[idx(diversions[j])] = 0;
                }
                return true;
            },
            gains);
        if (!steadyrelease(std::move(gains), released)) {
            for (std::size_t k = 0; k < m; ++k) pending_[idx(diversions[k])] = released[k];
            return false;
        }
        for (std::size_t k = 0; k < m; ++k) release(diversions[k], released[k], true);
        // What the diversions took on the way is in what they released.
        for (int d : diversions) pending_[idx(d)] = 0;
        return true;
    }

    // Step 6: g/s, and the load each unit removes.
    void finish() {
        for (int u = 1; u <= n_; ++u) finishunit(u);
    }

    void finishunit(int u) {
        const std::size_t x = idx(u);
        const unitrec& un = unit(u);
        resultrec& r = res(u);
        r.cin = cin_[x] / 1000;
        r.cvent = cvent_[x] / 1000;
        if (un.type == 20) r.crem = 0;
        else if (un.type == 37) {
            // the packed bed's model keeps its own
        } else if ((un.type == 38 && un.csectl == 1) || un.type <= 16)
            r.crem = r.cin * r.fbio;
        else if (passes(u))
            r.crem = (static_cast<double>(r.cin) + r.wateradded) * r.waterbio;
        else
            r.crem = (r.cin + r.unittrans) * r.fbio;
        r.cline = cline_[x] / 1000;
        r.cout = cout_[x] / 1000;
        r.cup = r.cin - r.cvent;
    }

    std::int16_t singlewaste() const {
        int count = 0, last = 0;
        for (int k = 1; k <= lastWaste; ++k)
            if (used_[static_cast<std::size_t>(k)]) {
                ++count;
                last = k;
            }
        return static_cast<std::int16_t>(count == 1 ? last : 0);
    }

    int ordinal(int y) const { return ordinal_.empty() ? 0 : ordinal_[idx(y)]; }
    // Whether unit y's loads are as the whole balance gives them after the
    // last update (the units beyond where it carried the walks wait).
    bool current(int y) const { return ordinal(y) <= limit_; }

private:
    static bool samebits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    // The share of what arrives at unit u that leaves its water there, before
    // the line: what it emits, degrades and keeps with its sludge or in its
    // soil. Where the gas its vent links bring passes through it, the shares
    // of its water alone (the stored ones count that gas in).
    double lostshare(int u) {
        const resultrec& r = res(u);
        if (passes(u)) return r.waterlost + keptshare(r.waterkept, r.waterlost);
        return static_cast<double>(r.feunit) + r.fbio + r.fsludgekept + kept_[idx(u)];
    }
    // Whether gas the unit's vent links bring passes through it.
    bool passes(int u) { return res(u).passinggas > 0; }
    // What a steam stripper strips of what arrives: its fraction removed.
    double strippedshare(int u) { return unit(u).type == kStripper ? static_cast<double>(res(u).fe) : 0.0; }
    // The share of what arrives that a unit takes out of the water, on every
    // path a load reaches it by: a steam stripper strips its fraction
    // removed, and the gas its vent links bring (booked in its unit share)
    // leaves with its vapour, not with the water.
    double takenshare(int u) { return unit(u).type == kStripper ? strippedshare(u) : lostshare(u); }

    // A unit's loads from the main walks alone, summed in the order of the walks.
    void mainsums(int y) {
        const std::size_t x = idx(y);
        double in = 0, line = 0, out = 0;
        for (const Entry& en : entries_[x]) {
            in += en.v.cin;
            line += en.v.cline;
            out += en.v.cout;
        }
        cin_[x] = in;
        cline_[x] = line;
        cout_[x] = out;
    }

    // A unit's loads: those of the main walks, then what the diversions
    // released through it, in the order the routing passes release them.
    void sumunit(int y) {
        mainsums(y);
        const std::size_t x = idx(y);
        for (const Booking& b : booked_[x]) {
            cin_[x] += b.in;
            cline_[x] += b.line;
            cout_[x] += b.out;
        }
    }

    void redogroup(int g) {
        if (redone_[static_cast<std::size_t>(g)] == generation_) return;
        redone_[static_cast<std::size_t>(g)] = generation_;
        redo_.push_back(g);
    }

    // The recycles in redo_ released again from what the walks gathered,
    // each on its own, as the routing passes release them all: their loads
    // taken out of the units on their paths first. Where one has no steady
    // state, or the passes before went on without one, every recycle is
    // released again by the routing passes.
    void reroute() {
        if (!routedwhole_ && c_.stopflag != 1) {
            std::sort(redo_.begin(), redo_.end());
            for (int g : redo_) {
                unbook(g);
                const Group& group = groups_[static_cast<std::size_t>(g)];
                for (int d : group.diversions) pending_[idx(d)] = mainpending_[idx(d)];
                stage_ = 0;
                if (!releaseonce(group.diversions)) continue;
                stage_ = 1;
                if (!steadystate(group.diversions)) {
                    routedwhole_ = true;
                    break;
                }
            }
            if (!routedwhole_) return;
        }
        for (std::size_t g = 0; g < groups_.size(); ++g) unbook(static_cast<int>(g));
        pending_ = mainpending_;
        routingpasses();
    }

    // What recycle g released taken out of the units on its paths.
    void unbook(int g) {
        const Group& group = groups_[static_cast<std::size_t>(g)];
        for (int u : group.path) {
            std::vector<Booking>& list = booked_[idx(u)];
            const auto gone = std::remove_if(list.begin(), list.end(), [&](const Booking& b) {
                return groupof_[static_cast<std::size_t>(b.key % (maxUnits + 1))] == g;
            });
            if (gone == list.end()) continue;
            list.erase(gone, list.end());
            affect(u);
        }
    }

    // What the diversions at unit y gathered in the main walks, summed again
    // in the order of the walks; true when any of it changed.
    bool gatheredagain(int y) {
        const auto b = static_cast<std::size_t>(begin_[idx(y)]);
        const auto f = static_cast<std::size_t>(begin_[idx(y) + 1]);
        bool changed = false;
        for (std::size_t j = b; j < f; ++j) {
            const int d = parts_[j].diversion;
            bool first = true;
            for (std::size_t i = b; i < j; ++i) first = first && parts_[i].diversion != d;
            if (!first) continue; // summed with its first slot
            double sum = 0;
            for (const Entry& en : entries_[idx(y)])
                for (std::size_t i = j; i < f; ++i)
                    if (parts_[i].diversion == d) sum += en.v.split * parts_[i].share;
            if (!samebits(sum, mainpending_[idx(d)])) {
                changed = true;
                if (record_) redogroup(groupof_[static_cast<std::size_t>(pos_[idx(d)])]);
            }
            mainpending_[idx(d)] = sum;
        }
        return changed;
    }

    // The shares of unit u's diversions worked out again in their places;
    // false when its diversions are no longer those of the walks.
    bool replansplit(int u) {
        std::vector<Part>& now = replanned_;
        now.clear();
        plansplitinto(u, now);
        const auto b = static_cast<std::size_t>(begin_[idx(u)]);
        const auto f = static_cast<std::size_t>(begin_[idx(u) + 1]);
        if (now.size() != f - b) return false;
        for (std::size_t j = 0; j < now.size(); ++j) {
            if (now[j].diversion != parts_[b + j].diversion) return false;
            parts_[b + j] = now[j];
        }
        return true;
    }

    void affect(int y) {
        if (mark_[idx(y)] == generation_) return;
        mark_[idx(y)] = generation_;
        affected_.push_back(y);
    }

    // Walk w to be walked again from unit x, where L arrives: unless it is
    // to be walked again from a unit above x already, which reaches x.
    void schedule(int w, int x, double L) {
        int& at = pendingat_[idx(w)];
        if (at != 0 && dist_[idx(at)] >= dist_[idx(x)]) return;
        if (at == 0) pendingwalks_.push_back(w);
        at = x;
        pendingload_[idx(w)] = L;
    }

    // Every walk to be walked again carried on through the units calculated
    // up to `limit` in the order (calculatedin); a walk that reaches a unit
    // beyond waits there.
    void carryon(int limit) {
        std::size_t kept = 0;
        for (int w : pendingwalks_) {
            int& at = pendingat_[idx(w)];
            at = rewalk(w, at, pendingload_[idx(w)], limit);
            if (at != 0) pendingwalks_[kept++] = w;
        }
        pendingwalks_.resize(kept);
    }

    // Walk w again from unit x, where L arrives, to where it now ends, or
    // up to the first unit beyond `limit` in the order: that unit, where L
    // (then the load that arrives there) goes on later; 0 when the walk
    // ended. What it carried beyond its new end before is taken away.
    int rewalk(int w, int x, double& L, int limit) {
        int y = x;
        for (; y != 0; y = next_[idx(y)]) {
            if (ordinal(y) > limit) return y;
            std::vector<Entry>& list = entries_[idx(y)];
            auto at = std::lower_bound(list.begin(), list.end(), w, [](const Entry& en, int walk) { return en.walk < walk; });
            const bool pickup = pickup_[idx(y)] == w;
            if (!pickup && L == 0) break;
            Entry en{w, L, {}};
            L = visit(y, L, pickup, en.v);
            if (at != list.end() && at->walk == w) *at = en;
            else list.insert(at, en);
            affect(y);
        }
        for (; y != 0; y = next_[idx(y)]) {
            std::vector<Entry>& list = entries_[idx(y)];
            auto at = std::lower_bound(list.begin(), list.end(), w, [](const Entry& en, int walk) { return en.walk < walk; });
            if (at == list.end() || at->walk != w) break;
            list.erase(at);
            affect(y);
        }
        return 0;
    }

    // One walk's visit of a unit: the walk (its first unit), the load that
    // arrived and the walk's parts of the unit's loads.
    struct Entry {
        int walk;
        double arrive;
        Visit v;
    };
    static std::size_t idx(int u) { return static_cast<std::size_t>(u); }
    const unitrec& unit(int u) const { return p_.units[idx(u)]; }
    resultrec& res(int u) { return c_.unitresults[idx(u)]; }

    // The load (mg/s) that waste k brings of the current compound.
    double wasteload(const wasterec& w, int k, std::int16_t daysmode) {
        const int ci = c_.compoundindex;
        if (ci > 100) return w.flow * 0.001;
        const double days = isdayswaste(w) && daysmode > 0 ? wastedays(w) / 365.25 : 1.0;
        const double conc = ci >= 0 ? static_cast<double>(w.conc[static_cast<std::size_t>(ci)]) : 0.0;
        double q = 0;
        if (conc > kMaxConc) impossibleconcentration(k, conc);
        if (conc > 0 && conc < kConcLimit) q = days * std::min(conc, kMaxConc) * w.flow;
        if (q == 0 && k > 0) q = w.flow * 1e-20;
        return q;
    }

    void impossibleconcentration(int k, double conc) {
        std::string name = c_.curcompound.name;
        roadmessageonce(e_, "waste concentration above 1000000 ppm",
                        "Waste" + numtext(k) + " holds" + numtext(conc) + " ppm of " + trimtext(name) +
                            ", more than 1000000 ppm, which is not possible. Up to 1001000 ppm the calculation takes "
                            "1000000 ppm; a higher value brings no load of the compound. The waste itself is not "
                            "changed (this applies to any waste where it happens in this calculation).",
                        "Waste concentration");
    }

    // The share of the passing load each diversion at unit u takes.
    void plansplit(int u) {
        plansplitinto(u, parts_);
        for (std::size_t j = static_cast<std::size_t>(begin_[idx(u)]); j < parts_.size(); ++j)
            if (splitter_[idx(parts_[j].diversion)] == 0) splitter_[idx(parts_[j].diversion)] = u;
    }
    void plansplitinto(int u, std::vector<Part>& out) {
        const resultrec& r = res(u);
        const unitrec& un = unit(u);
        std::array<int, 10> divs{};
        std::array<Masses, 10> m{};
        Masses total = massesof(un);
        bool any = false;
        for (std::size_t j = 0; j < 10; ++j) {
            const int d = r.divslots[j + 1];
            if (d < 1 || d > maxUnits) continue;
            divs[j] = d;
            m[j] = massesof(unit(d));
            total.water += m[j].water;
            total.oil += m[j].oil;
            total.solids += m[j].solids;
            total.biomass += m[j].biomass;
            any = true;
        }
        splitfirst_[idx(u)] = un.type == 36 && un.csectl == 1;
        if (!any) return;
        const double sorbed = static_cast<double>(r.fsludge) + r.fsolids;
        // The water carries the dissolved part only; oil and sorbed
        // compound go with the oil and the solids.
        const double waterpart = std::max(0.0, 1 - r.foil - sorbed);
        for (std::size_t j = 0; j < 10; ++j) {
            if (!divs[j]) continue;
            double share = 0;
            if (total.water > 0) share += waterpart * m[j].water / total.water;
            if (total.oil > 0) share += r.foil * m[j].oil / total.oil;
            const double held = total.solids + total.biomass;
            if (held > 0) share += sorbed * (m[j].solids + m[j].biomass) / held;
            out.push_back({divs[j], share});
        }
    }

    // The diversions at u take their shares of L into their pending loads.
    void split(int u, double& L) {
        const auto b = static_cast<std::size_t>(begin_[idx(u)]);
        const auto f = static_cast<std::size_t>(begin_[idx(u) + 1]);
        double G = 0;
        for (std::size_t j = b; j < f; ++j) {
            const double share = L * parts_[j].share;
            pending_[idx(parts_[j].diversion)] += share;
            G += share;
        }
        L -= G;
    }

    Engine& e_;
    Project& p_;
    Calc& c_;
    int n_;
    std::size_t size_;
    std::vector<double> cin_, cline_, cout_, cvent_; // mg/s
    std::vector<char> taken_;                        // the unit's own load is carried
    std::vector<double> pending_;                    // mg/s gathered by each diversion
    std::array<char, lastWaste + 1> used_{};
    std::vector<int> next_;
    std::vector<int> begin_; // parts of unit u: parts_[begin_[u] .. begin_[u + 1])
    std::vector<Part> parts_;
    std::vector<char> splitfirst_; // the diversions take their share before the losses
    std::vector<int> splitter_ = std::vector<int>(static_cast<std::size_t>(maxUnits) + 1, 0); // the unit a diversion takes from
    std::vector<Part> replanned_;
    std::vector<double> kept_;     // the share of its load a land unit keeps (keptshare)

    // The walks kept (keepwalks): every unit's visits in the order of the
    // walks, the walk that takes up its own load, its distance to the end of
    // its line; the walks carried on in an update and the units it reached.
    bool record_ = false;
    std::vector<std::vector<Entry>> entries_;
    std::vector<int> pickup_, dist_;
    std::vector<unsigned> walked_, mark_;
    unsigned generation_ = 0;
    std::vector<int> affected_;
    std::vector<std::pair<int, double>> walks_;
    // The walks to be walked again, each from the unit it waits at
    // (pendingat_, 0 for none) with the load that arrives there; where the
    // system pass calculates each unit (ordinal_), and whether a walk may
    // wait for the units below to be calculated (lazy_: they come later).
    std::vector<int> pendingat_, pendingwalks_, ordinal_;
    std::vector<double> pendingload_;
    bool lazy_ = false;
    int limit_ = std::numeric_limits<int>::max();
    PartitionCoefficients k_;
    // What the diversions gathered in the main walks (mg/s).
    std::vector<double> mainpending_;
    // The recycles: the diversions of each in their order, and the units
    // their released loads pass; every diversion's place among all of them
    // and its recycle, and the recycles that pass each unit. What each
    // release left at a unit (booked_), keyed by the pass and the diversion
    // in the order the routing passes release them. routedwhole_: the
    // passes went on without a steady state (or were stopped).
    struct Group {
        std::vector<int> diversions, path;
    };
    struct Booking {
        int key;
        double in, line, out;
    };
    std::vector<int> divs_, pos_, groupof_;
    std::vector<Group> groups_;
    std::vector<std::vector<int>> pathgroups_;
    std::vector<std::vector<Booking>> booked_;
    std::vector<int> redo_;
    std::vector<unsigned> redone_;
    int stage_ = 0;
    bool routedwhole_ = false;
};

// What the partition step reads of a unit.
struct PhaseInputs {
    std::array<float, 6> values{};
    std::uint8_t type = 0;
    bool operator==(const PhaseInputs&) const = default;
};
PhaseInputs phaseinputs(const Engine& e, int u) {
    const unitrec& un = e.project.units[static_cast<std::size_t>(u)];
    return {{un.wflow, un.oil, un.solids, un.sludge, un.temp,
             static_cast<float>(e.calc.unitresults[static_cast<std::size_t>(u)].foil)},
            un.type};
}

// A network whose balance can be carried on from the units that changed:
// no unit that writes its outflow into a waste, no diversion that takes from
// more than one unit, and no line of end units that loops back on itself.
bool unitbyunit(const Engine& e) {
    const Project& p = e.project;
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    std::vector<int> takesfrom(static_cast<std::size_t>(maxUnits) + 1, 0);
    for (int u = 1; u <= n; ++u) {
        const unitrec& un = p.units[static_cast<std::size_t>(u)];
        if (un.divert > 1) return false;
        const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(u)];
        for (std::size_t k = 1; k <= 10; ++k) {
            const int d = r.divslots[k];
            if (d < 1 || d > maxUnits) continue;
            int& from = takesfrom[static_cast<std::size_t>(d)];
            if (from != 0 && from != u) return false;
            from = u;
        }
    }
    // Following the end units from any unit reaches an end within n units.
    std::vector<char> state(static_cast<std::size_t>(n) + 1, 0); // 1 on the path being followed, 2 ends
    std::vector<int> path;
    for (int u = 1; u <= n; ++u) {
        path.clear();
        int v = u;
        while (v != 0 && v <= n && state[static_cast<std::size_t>(v)] == 0) {
            state[static_cast<std::size_t>(v)] = 1;
            path.push_back(v);
            v = nextunit(p, v);
        }
        if (v != 0 && v <= n && state[static_cast<std::size_t>(v)] == 1) return false;
        for (int w : path) state[static_cast<std::size_t>(w)] = 2;
    }
    return true;
}

} // namespace

struct PassBalance::Walks {
    explicit Walks(Engine& e) : balance(e) {}
    Balance balance;
    std::vector<PhaseInputs> phases;
    std::vector<int> dirty;
};

namespace {

// The vent links that start at each unit: a unit's model hands its gas to
// them and sets what the balance reads of them.
std::vector<std::vector<int>> linksfrom(const Project& p) {
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    std::vector<std::vector<int>> out(static_cast<std::size_t>(n) + 1);
    for (int l = 1; l <= n; ++l) {
        const unitrec& link = p.units[static_cast<std::size_t>(l)];
        if (link.type == 16 && link.startunit >= 1 && link.startunit <= n && link.startunit != l)
            out[static_cast<std::size_t>(link.startunit)].push_back(l);
    }
    return out;
}

} // namespace

PassBalance::PassBalance(Engine& e) : e_(e), suits_(unitbyunit(e)), links_(linksfrom(e.project)) {}
PassBalance::~PassBalance() = default;

void PassBalance::drop() { walks_.reset(); }

void PassBalance::whole() {
    walks_ = std::make_unique<Walks>(e_);
    Balance& b = walks_->balance;
    b.keepwalks();
    if (!b.reset()) {
        walks_.reset();
        return;
    }
    b.wasteloads(0);
    b.phases();
    b.mainwalks();
    b.plangroups();
    b.routingpasses();
    b.finish();
    b.allaffected();
    if (!order_.empty()) b.calculatedin(order_);
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    walks_->phases.resize(static_cast<std::size_t>(n) + 1);
    for (int u = 1; u <= n; ++u) walks_->phases[static_cast<std::size_t>(u)] = phaseinputs(e_, u);
}

void PassBalance::calculatedin(std::vector<int> order) { order_ = std::move(order); }

void PassBalance::afterunit(int unit, bool routed, int next) {
    if (!walks_) return whole();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    std::vector<int>& dirty = walks_->dirty;
    dirty.clear();
    if (unit >= 1 && unit <= n) {
        dirty.push_back(unit);
        // The unit's model handed its gas to its vent links.
        for (int l : links_[static_cast<std::size_t>(unit)]) dirty.push_back(l);
    }
    if (routed)
        for (int u = 1; u <= n; ++u)
            if (std::find(dirty.begin(), dirty.end(), u) == dirty.end() &&
                !(phaseinputs(e_, u) == walks_->phases[static_cast<std::size_t>(u)]))
                dirty.push_back(u);
    if (!walks_->balance.update(dirty, next)) return whole();
    for (int u : dirty) walks_->phases[static_cast<std::size_t>(u)] = phaseinputs(e_, u);
}

bool PassBalance::afterunitmatcheswhole(int unit, bool routed, int next, std::string& what) {
    Calc& c = e_.calc;
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    // The whole balance reads what the balance before left: it runs on the
    // records as they are now.
    const auto before = c.unitresults;
    const auto beforeconc = c.partitionconc;
    afterunit(unit, routed, next);
    const auto carried = c.unitresults;
    const auto carriedconc = c.partitionconc;
    c.unitresults = before;
    c.partitionconc = beforeconc;
    std::int16_t days = 0, single = 0;
    streambalance(e_, days, single);
    for (int u = 1; u <= n; ++u) {
        // (The units below the next one wait for their walks.)
        if (walks_ && !walks_->balance.current(u)) continue;
        const resultrec& x = carried[static_cast<std::size_t>(u)];
        const resultrec& y = c.unitresults[static_cast<std::size_t>(u)];
        if (std::memcmp(&x, &y, sizeof x) != 0)
            what += " unit" + numtext(u) + " cin" + numtext(static_cast<float>(x.cin)) + "/" + numtext(static_cast<float>(y.cin)) + " cline" + numtext(static_cast<float>(x.cline)) +
                    "/" + numtext(static_cast<float>(y.cline));
    }
    if (std::memcmp(carriedconc.data(), c.partitionconc.data(), sizeof carriedconc) != 0)
        what += " partition concentrations";
    return what.empty();
}

void streambalance(Engine& e, std::int16_t& daysmode, std::int16_t& singlewaste) {
    Balance b(e);
    if (!b.reset()) return;
    b.wasteloads(daysmode);
    b.phases();
    b.mainwalks();
    const bool done = b.routingpasses();
    b.finish();
    if (done) singlewaste = b.singlewaste();
}

} // namespace tarven
