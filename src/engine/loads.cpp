#include "engine/loads.h"

#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/routing.h"
#include "engine/wastecodes.h"
#include "engine/water.h"
#include "estimation/watervapor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarven {

namespace {

// Where one load lives: a field of the unit record or of the result record.
struct Field {
    float unitrec::*unit = nullptr;
    float resultrec::*result = nullptr;

    float& of(Engine& e, int n) const {
        return unit ? e.project.units[static_cast<std::size_t>(n)].*unit
                    : e.calc.unitresults[static_cast<std::size_t>(n)].*result;
    }
};
constexpr Field U(float unitrec::*f) { return {f, nullptr}; }
constexpr Field R(float resultrec::*f) { return {nullptr, f}; }

// Where a load comes from at its own unit.
enum class Source : std::uint8_t {
    WasteOil, WasteSolids, WasteDissolved, // ppm x L/s: mg/s
    Biomass,                               // the unit's bios (g/s) for the units that grow it
    Noc, Soc                               // the number of a "NOC" or "SOC" code x L/s / 1000: g/s
};

struct Load {
    Field field;   // the load leaving the unit
    Field store;   // what a diversion gathered and has not released
    Source source;
    bool scaled;   // carried in mg/s, divided by 1000 at the end
    bool floored;  // a negative arriving load is taken as 0
};

// How a diversion's share of a load is chosen.
enum class Shares : std::uint8_t { Oil, Solids, Flow };
// How a diversion releases what it gathered in a routing pass.
enum class Release : std::uint8_t {
    IntoItselfThenOn, // added to its own field, then walked on from its end unit
    FlooredFromItself, // a negative store taken as 0, then walked from the diversion itself
    FromItself,
};

struct Member {
    int memo;  // its element of Calc::loadsmemo
    std::array<Load, 2> loads;
    int count;
    Shares shares;
    Release release;
    bool walkneedsload;   // a walk goes on only while the load is above 0
    bool clampoil;        // no negative load arrives or goes on
    bool removesdissolved;
    bool addsnoc;         // every unit adds nocadd - nocloss to its own load
};

constexpr Member kOil{0, {{{U(&unitrec::oil), R(&resultrec::divload), Source::WasteOil, true, false}}},
                      1, Shares::Oil, Release::IntoItselfThenOn, true, true, false, false};
constexpr Member kSolids{1, {{{U(&unitrec::solids), U(&unitrec::rsv3), Source::WasteSolids, true, false},
                           {U(&unitrec::sludge), U(&unitrec::dp), Source::Biomass, false, true}}},
                         2, Shares::Solids, Release::FlooredFromItself, false, false, false, false};
constexpr Member kDissolved{2, {{{U(&unitrec::dissol), R(&resultrec::divload), Source::WasteDissolved, true, false}}},
                            1, Shares::Flow, Release::FromItself, false, false, true, false};
constexpr Member kNoc{3, {{{R(&resultrec::nocout), R(&resultrec::divload), Source::Noc, false, false}}},
                      1, Shares::Oil, Release::FromItself, false, false, false, true};
constexpr Member kSoc{4, {{{R(&resultrec::socout), R(&resultrec::divload), Source::Soc, false, false}}},
                      1, Shares::Oil, Release::FromItself, false, false, false, false};

using Loads = std::array<double, 2>;

int unitlimit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }
const unitrec& unitof(const Engine& e, int u) { return e.project.units[static_cast<std::size_t>(u)]; }

bool growsbiomass(int type) {
    switch (type) {
    case 24: case 26: case 28: case 29: case 30: case 36: case 38: case 52: case 58: return true;
    default: return false;
    }
}

// The concentration of a "NOC" or "SOC" code: the number after its prefix.
double codedvalue(const wasterec& w, std::string_view prefix) {
    const std::string& code = w.code.str();
    return code.starts_with(prefix) ? leadingnumber(std::string_view(code).substr(prefix.size())) : 0.0;
}

double ownload(Engine& e, const Load& l, int i) {
    const unitrec& u = unitof(e, i);
    if (l.source == Source::Biomass) return growsbiomass(u.type) ? e.calc.unitresults[static_cast<std::size_t>(i)].bios : 0.0;
    if (isdiversion(u.type)) return 0;
    double sum = 0;
    for (int w : {u.waste, u.waste2, u.waste3}) {
        if (w < 1 || w > lastWaste) continue;
        const wasterec& waste = e.project.wastes[static_cast<std::size_t>(w)];
        if (isgaswaste(waste)) continue;
        switch (l.source) {
        case Source::WasteOil: sum += static_cast<double>(waste.flow) * waste.oil; break;
        case Source::WasteSolids: sum += static_cast<double>(waste.flow) * waste.solids; break;
        case Source::WasteDissolved: sum += static_cast<double>(waste.flow) * waste.dissolved; break;
        case Source::Noc: sum += waste.flow * codedvalue(waste, "NOC") / 1000; break;
        case Source::Soc: sum += waste.flow * codedvalue(waste, "SOC") / 1000; break;
        default: break;
        }
    }
    return sum;
}

// The share of each slot's diversion in the loads passing unit u; returns
// the number of slots in use (0: no diversion starts at u). Dissolved loads
// go with the water: each diversion takes its share of all the water
// passing the unit. Oil and solids are taken first by the diversions of
// their own kind, each its set share; what they leave goes with the rest of
// the water, so that any other diversion takes its share of that water
// (the unit's own and the other diversions'), not of the water the oil or
// sludge line carries.
int slotshares(Engine& e, const Member& m, int unit, std::array<double, 10>& shares, std::array<int, 10>& divs) {
    const auto& slots = e.calc.unitresults[static_cast<std::size_t>(unit)].divslots;
    const unitrec& u = unitof(e, unit);
    // The diversion type that takes a set share of the load (0: none).
    const int own = m.shares == Shares::Oil ? 48 : m.shares == Shares::Solids ? 49 : 0;
    double water = u.wflow;
    int used = 0;
    for (int k = 1; k <= 10; ++k) {
        const int d = slots[static_cast<std::size_t>(k)];
        divs[static_cast<std::size_t>(k - 1)] = d > 0 && d <= maxUnits ? d : 0;
        if (divs[static_cast<std::size_t>(k - 1)]) {
            if (unitof(e, d).type != own) water += unitof(e, d).wflow;
            ++used;
        }
    }
    if (used == 0) return 0;
    shares.fill(0);
    // A clarifier's settled solids (its cmdrop share of what passes it)
    // leave by its sludge lines, each line the part its flow gives of all
    // the sludge lines carry (alike where none carries water); each line
    // taking the whole settled share would take more than settles.
    const bool settles = own == 49 && (u.type == 25 || u.type == 32 || u.type == 40) && u.cmdrop > 0;
    double sludgeflow = 0;
    int sludgelines = 0;
    for (const int d : divs)
        if (settles && d && unitof(e, d).type == own) {
            sludgeflow += std::max(0.0f, unitof(e, d).wflow);
            ++sludgelines;
        }
    double set = 0;
    for (std::size_t k = 0; k < 10; ++k) {
        const int d = divs[k];
        if (!d || unitof(e, d).type != own) continue;
        const unitrec& dv = unitof(e, d);
        double s = 0;
        if (own == 48) s = (u.type == 33 || u.type == 39) && u.depth > 0 ? u.depth : dv.rsv5;
        else if (settles)
            s = u.cmdrop * (sludgeflow > 0 ? std::max(0.0f, dv.wflow) / sludgeflow : 1.0 / sludgelines);
        else if (u.type == 39 && dv.depth > 0) s = dv.depth;
        else s = dv.rsv5;
        shares[k] = s;
        set += s;
    }
    // What the set shares leave is carried by the rest of the water.
    const double rest = std::max(0.0, 1 - set);
    for (std::size_t k = 0; k < 10; ++k) {
        const int d = divs[k];
        if (!d || unitof(e, d).type == own) continue;
        const unitrec& dv = unitof(e, d);
        if (isdiversion(dv.type) && water > 0) shares[k] = rest * dv.wflow / water;
    }
    limitshares(e, unit, shares);
    return used;
}

// The diversions that start at each unit with their shares, the next unit
// of every walk and the diversions in unit order: fixed for one routing.
struct Plan {
    struct Part {
        int diversion;
        double share;
    };
    std::vector<int> begin;    // parts of unit u: parts[begin[u] .. begin[u + 1])
    std::vector<Part> parts;
    std::vector<int> next;     // 0: the walk ends after the unit
    std::vector<char> inuse;
    std::vector<int> diversions;

    Plan(Engine& e, const Member& m, int n) : begin(static_cast<std::size_t>(n) + 2), next(static_cast<std::size_t>(n) + 1),
                                              inuse(static_cast<std::size_t>(n) + 1) {
        std::array<double, 10> shares;
        std::array<int, 10> divs;
        for (int u = 1; u <= n; ++u) {
            begin[static_cast<std::size_t>(u)] = static_cast<int>(parts.size());
            inuse[static_cast<std::size_t>(u)] = tarven::inuse(e.project, u);
            const int to = nextunit(e.project, u);
            next[static_cast<std::size_t>(u)] = to <= n ? to : 0;
            if (isdiversion(unitof(e, u).type)) diversions.push_back(u);
            if (slotshares(e, m, u, shares, divs) == 0) continue;
            for (std::size_t j = 0; j < divs.size(); ++j)
                if (divs[j]) parts.push_back({divs[j], shares[j]});
        }
        begin[static_cast<std::size_t>(n) + 1] = static_cast<int>(parts.size());
    }
};

// Where a walk that books nothing gathers what the diversions on its way
// take: of load k, taken[k][place[d]] for diversion d (place -1: a unit
// no release lets go of, whose share is dropped as the passes keep it).
struct Probe {
    const std::vector<int>& place;
    std::array<std::vector<double>, 2>& taken;
};

// The loads passing unit u: the dissolved solids the unit removes, the floors
// of oil and biomass, then every diversion's share of the whole arriving load.
void split(Engine& e, const Member& m, int unit, std::span<const Plan::Part> parts, Loads& loads,
           Probe* probe = nullptr) {
    if (m.removesdissolved) loads[0] *= 1 - e.calc.unitresults[static_cast<std::size_t>(unit)].fdissol;
    for (int k = 0; k < m.count; ++k) {
        const Load& l = m.loads[static_cast<std::size_t>(k)];
        if ((m.clampoil || l.floored) && loads[static_cast<std::size_t>(k)] < 0) loads[static_cast<std::size_t>(k)] = 0;
    }
    if (parts.empty()) return;
    for (int k = 0; k < m.count; ++k) {
        const Load& l = m.loads[static_cast<std::size_t>(k)];
        double& load = loads[static_cast<std::size_t>(k)];
        const double arriving = load;
        double taken = 0;
        for (const Plan::Part& p : parts) {
            const double part = p.share * arriving;
            taken += part;
            if (probe) {
                const auto d = static_cast<std::size_t>(p.diversion);
                if (d < probe->place.size() && probe->place[d] >= 0)
                    probe->taken[static_cast<std::size_t>(k)][static_cast<std::size_t>(probe->place[d])] += part;
                continue;
            }
            float& store = l.store.of(e, p.diversion);
            store = static_cast<float>(store + part);
        }
        load = arriving - taken;
        if (m.clampoil && load < 0) load = 0;
    }
}

std::span<const Plan::Part> partsof(const Plan& plan, int u) {
    const auto b = static_cast<std::size_t>(plan.begin[static_cast<std::size_t>(u)]);
    const auto f = static_cast<std::size_t>(plan.begin[static_cast<std::size_t>(u) + 1]);
    return std::span<const Plan::Part>(plan.parts.data() + b, f - b);
}

// Walks the loads down from unit u: at most 500 units, stopping at an exit
// or an unconnected end (and, for oil, when no load is left). With a probe,
// only what the diversions take is gathered, into it.
void walk(Engine& e, const Member& m, const Plan& plan, int u, Loads loads, Probe* probe = nullptr) {
    for (int steps = 0; u != 0 && steps < 500; ++steps) {
        if (!plan.inuse[static_cast<std::size_t>(u)] || (m.walkneedsload && !(loads[0] > 0))) break;
        split(e, m, u, partsof(plan, u), loads, probe);
        for (int k = 0; k < m.count && !probe; ++k) {
            float& f = m.loads[static_cast<std::size_t>(k)].field.of(e, u);
            f = static_cast<float>(f + loads[static_cast<std::size_t>(k)]);
        }
        u = plan.next[static_cast<std::size_t>(u)];
    }
}

// What diversion i holds of a load as a release lets go of it.
double heldload(Engine& e, const Member& m, const Load& l, int i) {
    const float store = l.store.of(e, i);
    return m.release == Release::FlooredFromItself && store < 0 ? 0.0 : static_cast<double>(store);
}

// The loads diversion i lets go of, walked on as a release walks them (with
// a probe, booking nothing).
void letgo(Engine& e, const Member& m, const Plan& plan, int i, const Loads& loads, Probe* probe = nullptr) {
    if (m.release == Release::IntoItselfThenOn) {
        if (!probe) {
            float& own = m.loads[0].field.of(e, i);
            own = static_cast<float>(own + loads[0]);
        }
        // A diversion whose line ends at itself is connected to nothing:
        // what it released stays with it.
        const int end = unitof(e, i).endunit;
        walk(e, m, plan, end >= 1 && end != i && end < static_cast<int>(plan.next.size()) ? end : 0, loads, probe);
    } else {
        walk(e, m, plan, i, loads, probe);
    }
}

void release(Engine& e, const Member& m, const Plan& plan, int i) {
    Loads loads{};
    for (int k = 0; k < m.count; ++k) {
        const Load& l = m.loads[static_cast<std::size_t>(k)];
        loads[static_cast<std::size_t>(k)] = heldload(e, m, l, i);
        l.store.of(e, i) = 0;
    }
    letgo(e, m, plan, i, loads);
}

// What the diversions still hold after the first routing pass (what went
// round a recycle, or reached a diversion below another), let go at its
// steady state: a release is linear in the load, so the share of a load
// each diversion's release hands to every diversion (a walk of 1 that books
// nothing) gives what each lets go until nothing is left, solved directly
// (steadyrelease), and that is walked once. A recycle that returns 0.999 of
// its load thus settles as exactly as one that returns half of it. What a
// diversion holds below 0 (a NOC load that units lose) is solved apart from
// what it holds above, each a load of at least 0. True when nothing is held
// or the state was reached; false, the stores as they were, when the
// recycle has no steady state.
bool steadystate(Engine& e, const Member& m, const Plan& plan) {
    const std::vector<int>& divs = plan.diversions;
    const std::size_t count = divs.size();
    std::array<std::vector<double>, 2> held;
    bool any = false;
    for (int k = 0; k < m.count; ++k) {
        auto& h = held[static_cast<std::size_t>(k)];
        h.resize(count);
        for (std::size_t j = 0; j < count; ++j) {
            h[j] = heldload(e, m, m.loads[static_cast<std::size_t>(k)], divs[j]);
            any = any || h[j] != 0;
        }
    }
    if (!any) return true;
    std::vector<int> place(plan.next.size(), -1);
    for (std::size_t j = 0; j < count; ++j) place[static_cast<std::size_t>(divs[j])] = static_cast<int>(j);
    std::array<std::vector<double>, 2> taken, gains;
    for (int k = 0; k < m.count; ++k) {
        taken[static_cast<std::size_t>(k)].resize(count);
        gains[static_cast<std::size_t>(k)].resize(count * count);
    }
    Probe probe{place, taken};
    for (std::size_t i = 0; i < count; ++i) {
        for (auto& t : taken) std::fill(t.begin(), t.end(), 0.0);
        letgo(e, m, plan, divs[i], Loads{1, 1}, &probe);
        for (int k = 0; k < m.count; ++k)
            for (std::size_t j = 0; j < count; ++j)
                gains[static_cast<std::size_t>(k)][j * count + i] = taken[static_cast<std::size_t>(k)][j];
    }
    std::array<std::vector<double>, 2> released;
    for (int k = 0; k < m.count; ++k) {
        const auto& h = held[static_cast<std::size_t>(k)];
        std::vector<double> above(count), below(count);
        for (std::size_t j = 0; j < count; ++j) (h[j] > 0 ? above[j] : below[j]) = std::fabs(h[j]);
        const auto& g = gains[static_cast<std::size_t>(k)];
        if (!steadyrelease(g, above)) return false;
        if (std::any_of(below.begin(), below.end(), [](double v) { return v != 0; }) && !steadyrelease(g, below))
            return false;
        auto& x = released[static_cast<std::size_t>(k)];
        x.resize(count);
        for (std::size_t j = 0; j < count; ++j) x[j] = above[j] - below[j];
    }
    auto clear = [&] {
        for (int d : divs)
            for (int k = 0; k < m.count; ++k) m.loads[static_cast<std::size_t>(k)].store.of(e, d) = 0;
    };
    clear();
    for (std::size_t j = 0; j < count; ++j) {
        Loads loads{};
        for (int k = 0; k < m.count; ++k) loads[static_cast<std::size_t>(k)] = released[static_cast<std::size_t>(k)][j];
        letgo(e, m, plan, divs[j], loads);
    }
    // What the diversions took on the way is in what they released.
    clear();
    return true;
}

// Writes the bytes of values one after another into a text sized for them.
class ByteWriter {
public:
    ByteWriter(std::string& to, std::size_t size) : to_(to) {
        to_.resize(size);
        at_ = to_.data();
    }
    template <class T>
    void put(const T& v) {
        std::memcpy(at_, &v, sizeof v);
        at_ += sizeof v;
    }
    void put(const std::string& text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // Ends the text where the writing stopped.
    void end() { to_.resize(static_cast<std::size_t>(at_ - to_.data())); }

private:
    std::string& to_;
    char* at_;
};

constexpr std::size_t kUnitInputBytes = sizeof(std::uint8_t) + sizeof(std::int16_t) + 8 * sizeof(float) +
                                        3 * sizeof(std::int16_t) + 10 * sizeof(std::int16_t);
constexpr std::size_t kWasteInputBytes = 4 * sizeof(float) + decltype(wasterec::code)::width;

// Everything a routing reads, into `to`: of every unit its type, end unit,
// water flow, the fields the diversions' shares come from, its inlet wastes,
// diversion slots, biomass, dissolved-solids removal and NOC terms; of every
// waste its flow, loads and code; the unit count, the routing passes and the
// stop request. False when a slot names a unit that is not a diversion of the
// network, whose store a routing may add to without ever clearing it: such a
// routing is always run.
bool readinputs(const Engine& e, int n, std::string& to) {
    ByteWriter b(to, sizeof(std::int16_t) + sizeof(int) + sizeof(std::int16_t) + static_cast<std::size_t>(n) * kUnitInputBytes +
                         static_cast<std::size_t>(lastWaste) * kWasteInputBytes);
    b.put(e.project.unitcount);
    b.put(routingpasses(e.project));
    b.put(e.calc.stopflag);
    for (int u = 1; u <= n; ++u) {
        const unitrec& un = unitof(e, u);
        const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(u)];
        b.put(un.type);
        b.put(un.endunit);
        for (float f : {un.wflow, un.cmdrop, un.depth, un.rsv5, r.bios, r.fdissol, r.nocadd, r.nocloss}) b.put(f);
        for (std::int16_t w : {un.waste, un.waste2, un.waste3}) b.put(w);
        for (std::size_t k = 1; k <= 10; ++k) {
            const int d = r.divslots[k];
            b.put(r.divslots[k]);
            if (d > 0 && d <= maxUnits && (d > n || !isdiversion(unitof(e, d).type))) return false;
        }
    }
    for (int w = 1; w <= lastWaste; ++w) {
        const wasterec& waste = e.project.wastes[static_cast<std::size_t>(w)];
        for (float f : {waste.flow, waste.oil, waste.solids, waste.dissolved}) b.put(f);
        b.put(waste.code.str());
    }
    b.end();
    return true;
}

// Everything a routing leaves: its loads at every unit, and the stores of
// the diversions.
void readoutputs(Engine& e, const Member& m, int n, std::string& to) {
    ByteWriter b(to, static_cast<std::size_t>(n) * 4 * sizeof(float));
    for (int u = 1; u <= n; ++u) {
        const bool div = isdiversion(unitof(e, u).type);
        for (int k = 0; k < m.count; ++k) {
            const Load& l = m.loads[static_cast<std::size_t>(k)];
            b.put(l.field.of(e, u));
            if (div) b.put(l.store.of(e, u));
        }
    }
    b.end();
}

void route(Engine& e, const Member& m);

// The system passes route the solids and dissolved solids again after every
// unit; a routing is run only when something it reads or leaves changed
// since it last ran (in the same run of messages), which gives exactly what
// running it would give.
void routeunlesssame(Engine& e, const Member& m) {
    LoadsMemo& memo = e.calc.loadsmemo[static_cast<std::size_t>(m.memo)];
    const int n = unitlimit(e.project);
    const bool memoable = readinputs(e, n, memo.scratch);
    // The inputs are those of the last routing: only its results can differ.
    const bool sameinputs =
        memoable && memo.valid && memo.scratch == memo.inputs && memo.reported == e.calc.reported;
    if (sameinputs) {
        readoutputs(e, m, n, memo.scratch);
        if (memo.scratch == memo.outputs) return;
    }
    const std::size_t given = e.calc.reported.size();
    route(e, m);
    // A routing that gave a message gives it again where the messages of the
    // run were cleared since.
    memo.valid = memoable && e.calc.reported.size() == given;
    if (!memo.valid) return;
    if (!sameinputs) std::swap(memo.inputs, memo.scratch);
    readoutputs(e, m, n, memo.outputs);
    memo.reported = e.calc.reported;
}

void route(Engine& e, const Member& m) {
    const int n = unitlimit(e.project);
    const Plan plan(e, m, n);
    for (int u = 1; u <= n; ++u) {
        const bool div = isdiversion(unitof(e, u).type);
        for (int k = 0; k < m.count; ++k) {
            const Load& l = m.loads[static_cast<std::size_t>(k)];
            l.field.of(e, u) = 0;
            if (div) l.store.of(e, u) = 0;
        }
    }
    for (int i = 1; i <= n; ++i) {
        Loads loads{};
        for (int k = 0; k < m.count; ++k) loads[static_cast<std::size_t>(k)] = ownload(e, m.loads[static_cast<std::size_t>(k)], i);
        if (m.addsnoc) {
            const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(i)];
            loads[0] += static_cast<double>(r.nocadd) - r.nocloss;
        }
        walk(e, m, plan, i, loads);
    }
    const int passes = routingpasses(e.project);
    for (int pass = 0; pass < passes && e.calc.stopflag != 1; ++pass) {
        for (int i : plan.diversions) release(e, m, plan, i);
        // Where that has no steady state, the passes go on releasing until
        // their count is reached.
        if (pass == 0 && steadystate(e, m, plan)) break;
    }
    for (int u = 1; u <= n; ++u)
        for (const Load& l : m.loads)
            if (l.scaled) l.field.of(e, u) /= 1000;
}

// One split outside a routing, with the unit's shares worked out for it.
void splitat(Engine& e, const Member& m, int unit, Loads& loads) {
    std::array<double, 10> shares;
    std::array<int, 10> divs;
    std::array<Plan::Part, 10> parts;
    std::size_t used = 0;
    if (slotshares(e, m, unit, shares, divs) > 0)
        for (std::size_t j = 0; j < divs.size(); ++j)
            if (divs[j]) parts[used++] = {divs[j], shares[j]};
    split(e, m, unit, std::span<const Plan::Part>(parts.data(), used), loads);
}

void splitone(Engine& e, const Member& m, int unit, double& load) {
    if (unit < 1 || unit > maxUnits) return;
    Loads loads{load, 0};
    splitat(e, m, unit, loads);
    load = loads[0];
}

} // namespace

void oilflows(Engine& e) { routeunlesssame(e, kOil); }
void solidsflows(Engine& e) { routeunlesssame(e, kSolids); }
void dissolvedflows(Engine& e) { routeunlesssame(e, kDissolved); }
void nocflows(Engine& e) { routeunlesssame(e, kNoc); }
void socflows(Engine& e) { routeunlesssame(e, kSoc); }

void oilsplit(Engine& e, int unit, double& load) { splitone(e, kOil, unit, load); }
void dissolvedsplit(Engine& e, int unit, double& load) { splitone(e, kDissolved, unit, load); }
void nocsplit(Engine& e, int unit, double& load) { splitone(e, kNoc, unit, load); }
void socsplit(Engine& e, int unit, double& load) { splitone(e, kSoc, unit, load); }

void solidssplit(Engine& e, int unit, double& solids, double& biomass) {
    if (unit < 1 || unit > maxUnits) return;
    Loads loads{solids, biomass};
    splitat(e, kSolids, unit, loads);
    solids = loads[0];
    biomass = loads[1];
}

void sumupstream(const Project& project, const Calc* calc, int unit, double& solids, double& biomass, double& oil,
                 double& dissolved) {
    solids = biomass = oil = dissolved = 0;
    if (unit < 0 || unit > maxUnits) return;
    for (const int i : feedersof(project, calc, unit)) {
        const unitrec& u = project.units[static_cast<std::size_t>(i)];
        solids += u.solids;
        biomass += u.sludge;
        oil += u.oil;
        dissolved += u.dissol;
    }
    inletwasteloads(project, unit, oil, solids, dissolved);
}

std::vector<std::int16_t> feedersof(const Project& project, const Calc* calc, int unit) {
    const int n = unitlimit(project);
    if (unit < 1 || unit > n) return {};
    if (const GasNeighbours* g = currentgasneighbours(project, calc)) return g->upstream[static_cast<std::size_t>(unit)];
    std::vector<std::int16_t> feeders;
    for (int i = 1; i <= n; ++i)
        if (i != unit && project.units[static_cast<std::size_t>(i)].endunit == unit)
            feeders.push_back(static_cast<std::int16_t>(i));
    return feeders;
}

double inletoilfraction(const Project& project, const Calc& calc, int unit) {
    double oil = 0, solids = 0, sludge = 0, dissolved = 0, water = 0;
    for (const int f : feedersof(project, &calc, unit)) {
        const unitrec& u = project.units[static_cast<std::size_t>(f)];
        // A vent link brings gas, a free unit number nothing.
        if (u.type == 0 || u.type == 16) continue;
        oil += u.oil;
        solids += u.solids;
        sludge += u.sludge;
        water += u.wflow;
    }
    if (unit >= 1 && unit <= unitlimit(project)) {
        inletwasteloads(project, unit, oil, solids, dissolved);
        water += inletwaterflow(project, unit);
    }
    return oilcontent(oil, solids, sludge, water);
}

} // namespace tarven
