#include "engine/gasloops.h"

#include "engine/facilitybalance.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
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
#include <map>
#include <numeric>
#include <string>
#include <string_view>

namespace tarven {

namespace {

std::size_t at(int u) { return static_cast<std::size_t>(u); }

constexpr int ventLinkType = 16;
// An exit of the facility's water, and the first of the flow diversions
// and the last (which take water from their start unit to their end unit).
constexpr int kExitType = 46;
constexpr int kFirstDiversionType = 47;
constexpr int kLastDiversionType = 49;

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
// pass to pass for ever where each pass only repeats the last. With the
// gas the lines draw up solved for first (settlelines), what is left for
// the steps is what the vent links and the water recycles carry round,
// some 2 to 15 passes a call; without it, 30 sumps took some 90 passes.
// Twenty passes back keep the steps from stalling on a long line whose
// direct solve gave up (eight left 30 sumps at some 300 passes).
constexpr int kMostSteadyPasses = 50;

// The most steps of the direct solve of the gas the lines draw up (the
// works' lines of 8 to 30 sumps settle in 3 to 5, a step taking new probes
// where the one before closed less than nine tenths of the residue), and
// the share of its value each probe moves a fraction by: far above the
// rounding of single precision (6e-8), small enough that the units'
// answers stay those at the trial values.
constexpr int kMostLineSteps = 8;
constexpr double kLineProbe = 1e-3;
// The most passes with the gas below held at one trial value (the works'
// units repeat their answers after 2 or 3: the sweeps work a covered sump's
// stage out again on the held gas), and the share within which the
// answers then repeat: the rounding of the compound's figures.
constexpr int kMostHeldPasses = 20;
constexpr double kHeldSame = figureRounding;
constexpr std::size_t kSteadyDepth = 20;
// A pass whose change of the figures points back along the last pass's
// (their cosine below -kSwing) swings between two states. A swing between
// two states has a cosine near -1; passes that only come no nearer point
// every way.
constexpr double kSwing = 0.9;
// The most steps of the solve of what the vent links between collection
// units carry round within the lines: what the start units hand the links
// is linear in what they carry but for the compound's own share of the
// gas, so that one step settles them and a second takes up what that share
// moved.
constexpr int kMostLinkSteps = 8;
// A probe raises a held link's load by this share of it (or by a share of
// what enters the facility, kProbeShare, where that is more). What the start
// unit hands the link is not linear in its load where the load goes round
// many times what enters (a loop that brings back all but 2e-6 of a gram
// at no load brings back all but 8e-5 at 170 g/s): a probe of half the load
// gave gains that a step closed a quarter of the residue with, a hundredth
// gives the gains at the load.
constexpr double kLinkProbe = 0.01;
// The most a held link's trial load may be, as a share of what all of its
// air would weigh were it the compound alone. The models take the compound
// as a trace in the air: the gains measured at a trace lead a loop that
// brings back nearly all it carries to a steady state many times what its
// air could hold (the petrochemical works' link from MH-2 up to MH-1 at
// 1,000,000 cm3/s: 8,000 g/s in air of 2,100 g/s), and with half of the air
// the compound the lines' sweeps do not settle. Where the gains measured at
// this share still lead beyond it, the loop has no steady state the models
// hold, and the compound stops naming the link. The closed loops of the five
// plants' tables settle at a tenth of their air at most.
constexpr double kHeldAir = 0.2;
// The most steps that spread what the facility's balance misses over the
// vent links between collection units (polishlinks). What a link carries
// more than its start unit hands it leaves the facility whole, but the
// figures of a pass carry the rounding of the loads that go round (some
// parts in 1e7 of them, which links that lead ten times what enters round
// make some tenths of the check), so that a step closes what it misses only
// to that rounding: the best of the passes is kept. The petrochemical works
// with a link MH-6 -> MH-1 of 1,000,000 cm3/s beside a recycle of 0.9
// closes benzene within 8 steps, not within 3.
constexpr int kMostLinkPolish = 8;
// Within a pass, the share of the largest gas fraction drawn up that the
// gas drawn up may differ from what the units below give up and be left to
// the passes: some units in the last place of single precision (6e-8),
// which the sums that give a unit's headspace gas carry. At 1e-5 a line of
// 8 sumps swung back past it from pass to pass and was left to the passes
// after the set ones (36 of them); at 1e-6 and below none was.
constexpr double kInPassRounding = 16 * figureRounding;
// What a model that works its unit's figures out in single precision leaves
// of them from pass to pass: some units in the last place of a single.
constexpr double kModelRounding = 4 * FLT_EPSILON;

// Whether a slot holds a figure of the compound (a load, a mole fraction, a
// share): those a pass hands the next.
bool compoundslot(std::string_view name) {
    static constexpr std::string_view names[] = {
        "cvent", "cup",  "cin",  "cline", "cout",  "crem",  "cmtr", "yin",       "yventout", "yup",     "ytoup",
        "yline", "yout", "yvent", "yunit", "vin",  "vup",   "vline", "vout",     "vvent",    "fedrop",  "fevent",
        "feline", "feunit", "fe",  "e",    "eendofline", "eheadin", "eheadout", "eline", "eunit", "ehub", "unittrans"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The slots of the unit results that hold the compound's figures, with the
// kind of figure each holds: worked out once, so that the checks over every
// unit and pass compare no names.
enum class FigureKind : char {
    Load,     // g/s (a load, an emission, what a unit adds)
    Fraction, // a mole fraction of the gas
    Share,    // a share of what enters: follows from the loads in a pass
};
struct FigureSlots {
    std::vector<const ResultSlot*> slots;
    std::vector<FigureKind> kinds;
};
const FigureSlots& figures() {
    static const FigureSlots figs = [] {
        FigureSlots out;
        for (const ResultSlot& s : resultslots()) {
            if (!(s.kind == SlotKind::Single && s.single) && !(s.kind == SlotKind::Double && s.dbl)) continue;
            if (!compoundslot(s.name)) continue;
            out.slots.push_back(&s);
            out.kinds.push_back(s.name.front() == 'f'   ? FigureKind::Share
                                : s.name.front() == 'y' ? FigureKind::Fraction
                                                        : FigureKind::Load);
        }
        return out;
    }();
    return figs;
}
const std::vector<const ResultSlot*>& figureslots() { return figures().slots; }

// A figure of a unit's results, and the same written back (a share in its
// single precision).
double figureof(const resultrec& r, const ResultSlot& s) {
    return s.kind == SlotKind::Double ? r.*(s.dbl) : static_cast<double>(r.*(s.single));
}
void setfigure(resultrec& r, const ResultSlot& s, double v) {
    if (s.kind == SlotKind::Double) r.*(s.dbl) = v;
    else r.*(s.single) = static_cast<float>(v);
}

} // namespace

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

namespace {

// A square linear system of few entries an equation, solved by elimination
// in the order of its unknowns: where each equation ties a unit to the
// units its water and its line air reach (the unknowns in the order of the
// calculation), the entries stay within a band and the work grows with the
// units. False where a pivot comes out too small to divide by.
class FewEntries {
public:
    explicit FewEntries(std::size_t m) : rows_(m), columns_(m) {}
    void add(std::size_t row, std::size_t col, double v) {
        rows_[row][col] += v;
        columns_[col].push_back(row);
    }
    bool solve(std::vector<double>& b) {
        const std::size_t m = rows_.size();
        for (std::size_t i = 0; i < m; ++i) {
            const auto d = rows_[i].find(i);
            double largest = 0;
            for (const auto& [k, v] : rows_[i]) largest = std::max(largest, std::fabs(v));
            if (d == rows_[i].end() || !(std::fabs(d->second) > 1e-9 * largest) || !std::isfinite(d->second))
                return false;
            const double pivot = d->second;
            std::sort(columns_[i].begin(), columns_[i].end());
            columns_[i].erase(std::unique(columns_[i].begin(), columns_[i].end()), columns_[i].end());
            for (std::size_t j : columns_[i]) {
                if (j <= i) continue;
                const auto at = rows_[j].find(i);
                if (at == rows_[j].end()) continue;
                const double f = at->second / pivot;
                rows_[j].erase(at);
                for (const auto& [k, v] : rows_[i])
                    if (k > i) add(j, k, -f * v);
                b[j] -= f * b[i];
            }
        }
        for (std::size_t i = m; i-- > 0;) {
            double t = b[i];
            for (const auto& [k, v] : rows_[i])
                if (k > i) t -= v * b[k];
            b[i] = t / rows_[i][i];
        }
        return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); });
    }

private:
    std::vector<std::map<std::size_t, double>> rows_;
    std::vector<std::vector<std::size_t>> columns_;
};

// (I - gains) d = b for d, in place of b, m unknowns (gains[j * m + i]).
// False where the system has no single solution.
bool solvesquare(const std::vector<double>& gains, std::vector<double>& b) {
    const std::size_t m = b.size();
    FewEntries eq(m);
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t i = 0; i < m; ++i)
            if (const double v = (i == j ? 1.0 : 0.0) - gains[j * m + i]; v != 0 || i == j) eq.add(j, i, v);
    return eq.solve(b);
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

std::vector<int> looplinks(const Project& project, const std::vector<char>& recycle, const Calc* calc) {
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    std::vector<int> out;
    for (int l = 1; l <= n && at(l) < recycle.size(); ++l) {
        const unitrec& u = project.units[at(l)];
        // A link that carries none of its start unit's gas (passedoverlink)
        // draws outside air alone: nothing goes round through it.
        if (u.type == ventLinkType && recycle[at(l)] && u.endunit != l && !passedoverlink(project, l, calc))
            out.push_back(l);
    }
    return out;
}

bool sweptlink(const Engine& e, int l) {
    const Project& p = e.project;
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    if (l < 1 || l > n) return false;
    const unitrec& link = p.units[at(l)];
    const int start = link.startunit, end = link.endunit;
    if (link.type != ventLinkType || start < 1 || start > n || end < 1 || end > n || start == end) return false;
    const auto collection = [&](int u) { return p.units[at(u)].type >= 1 && p.units[at(u)].type < ventLinkType; };
    if (!collection(start) || !collection(end) || !ductfromline(p.units[at(start)])) return false;
    const int first = e.calc.unitresults[at(start)].linkno;
    return first >= 1 && l >= first && e.calc.ventrec[at(l)].ventfix != 4;
}

GasLoops::GasLoops(Engine& e, const std::vector<char>& recycle, std::span<const int> order)
    : e_(e), order_(order.begin(), order.end()), links_(looplinks(e.project, recycle, &e.calc)) {
    for (int l : links_) airloop_.push_back(onairloop(e, l));
    // Without a recycle, a collection line or a vent link, each unit works on
    // what the units before it in the calculation order hand it: one pass
    // gives the figures, and there is nothing to settle.
    goesround_ = std::find(recycle.begin(), recycle.end(), 1) != recycle.end();
    const int n = std::clamp<int>(e.project.unitcount, 0, maxUnits);
    for (int u = 1; u <= n && !goesround_; ++u) {
        const int type = e.project.units[at(u)].type;
        goesround_ = type >= 1 && type <= ventLinkType;
    }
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
        r.yvent = x[k] / (r.gmvent * MW());
        r.vup = x[k];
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
        for (const ResultSlot* k : slots) s.push_back(figureof(e_.calc.unitresults[at(u)], *k));
    return s;
}

void GasLoops::impose(const std::vector<double>& s) {
    const FigureSlots& figs = figures();
    const std::size_t m = figs.slots.size();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    if (s.size() != at(n) * m) return;
    // The collection units' and the vent links' figures: a treatment unit's
    // follow from what reaches it in the pass.
    for (int u = 1; u <= n; ++u) {
        const int type = e_.project.units[at(u)].type;
        if (type < 1 || type > ventLinkType) continue;
        resultrec& r = e_.calc.unitresults[at(u)];
        const std::size_t i = at(u - 1) * m;
        for (std::size_t k = 0; k < m; ++k)
            // The shares follow from the loads in the pass.
            if (figs.kinds[k] != FigureKind::Share) setfigure(r, *figs.slots[k], s[i + k]);
    }
}

bool GasLoops::repeats(const std::vector<double>& before, const std::vector<double>& after, bool every) const {
    const FigureSlots& figs = figures();
    const std::size_t m = figs.slots.size();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    if (before.size() != after.size() || after.size() != at(n) * m) return false;
    // The units whose figures count, and each one's largest load: a load a
    // model works out as the difference of two larger ones (what its vent
    // carries, of what enters less what leaves) carries their rounding, some
    // units in the last place of the larger, and swings by that from pass to
    // pass.
    std::vector<char> counted(at(n) + 1, 0);
    std::vector<double> unitload(at(n) + 1, 0.0);
    for (int u = 1; u <= n; ++u) {
        const int type = e_.project.units[at(u)].type;
        counted[at(u)] = type >= 1 && (every || type <= ventLinkType);
        const std::size_t i = at(u - 1) * m;
        double most = 0;
        for (std::size_t k = 0; k < m; ++k) {
            if (figs.kinds[k] != FigureKind::Load) continue;
            for (double v : {before[i + k], after[i + k]})
                if (std::isfinite(v)) most = std::max(most, std::fabs(v));
        }
        unitload[at(u)] = most;
    }
    // Each kind's largest figure over the units counted.
    std::vector<double> scale(m, 0.0);
    for (int u = 1; u <= n; ++u) {
        if (!counted[at(u)]) continue;
        const std::size_t i = at(u - 1) * m;
        for (std::size_t k = 0; k < m; ++k)
            scale[k] = std::max({scale[k], std::fabs(before[i + k]), std::fabs(after[i + k])});
    }
    for (std::size_t k = 0; k < m; ++k)
        // The shares follow from the loads; one worked out from a small
        // difference of two loads carries their rounding many times over.
        if (figs.kinds[k] != FigureKind::Share && !std::isfinite(scale[k])) return false;
    for (int u = 1; u <= n; ++u) {
        if (!counted[at(u)]) continue;
        const std::size_t i = at(u - 1) * m;
        for (std::size_t k = 0; k < m; ++k) {
            if (figs.kinds[k] == FigureKind::Share) continue;
            const double a = before[i + k], b = after[i + k], step = std::fabs(a - b);
            // Within the rounding of the compound's figures of the largest
            // of its kind; a load within that of a single of the unit's own
            // loads (a model that works its figures out in single precision
            // swings by that), or a figure within that of a single of its
            // own value.
            const double room = std::max(figureRounding * scale[k],
                                         figs.kinds[k] == FigureKind::Load ? kModelRounding * unitload[at(u)] : 0.0);
            if (!(step <= room) && !(step <= kModelRounding * std::max(std::fabs(a), std::fabs(b)))) return false;
        }
    }
    return true;
}

bool GasLoops::settlelines(const std::function<bool()>& pass, const std::vector<double>* x) {
    Calc& c = e_.calc;
    const Project& p = e_.project;
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    // The units whose line draws gas up from the unit below (its end unit).
    std::vector<int> up, below;
    std::vector<int> upindex(at(n) + 1, -1);
    for (int u = 1; u <= n; ++u) {
        const int type = p.units[at(u)].type;
        const resultrec& r = c.unitresults[at(u)];
        if (type < 1 || type >= ventLinkType || !(r.gmline < 0 || r.gmout < 0)) continue;
        const int end = drawnupfrom(p, c, u);
        if (end < 1 || end > n || end == u) continue;
        upindex[at(u)] = static_cast<int>(up.size());
        up.push_back(u);
        below.push_back(end);
    }
    linessolved_ = false;
    if (up.empty()) return true;
    // The units whose water and headspace gas the equations follow: those
    // that draw gas up and those they draw it from, in calculation order.
    std::vector<int> tracked;
    std::vector<int> trackindex(at(n) + 1, -1);
    std::vector<char> drawnfrom(at(n) + 1, 0);
    for (int u : below) drawnfrom[at(u)] = 1;
    for (int u : order_) {
        if (u < 1 || u > n || trackindex[at(u)] >= 0) continue;
        if (upindex[at(u)] < 0 && !drawnfrom[at(u)]) continue;
        trackindex[at(u)] = static_cast<int>(tracked.size());
        tracked.push_back(u);
    }
    for (int u : below)
        if (trackindex[at(u)] < 0) return true; // not calculated: nothing to follow
    // Within a pass the sweeps work out again only a covered sump's stage:
    // lines without one settle in the sweeps themselves. Lines through a
    // covered sump every pass solves within its sweeps (settlelinesinpass):
    // between passes, they are left to it.
    {
        const bool sump = std::any_of(tracked.begin(), tracked.end(),
                                      [&](int u) { return p.units[at(u)].type == ventedSumpType; });
        if (insweeps_ != sump) return true;
    }
    const std::size_t m = up.size(), t = tracked.size();
    struct Seen {
        std::vector<double> cin, cout, ytoup;
    };
    auto see = [&] {
        Seen s;
        for (int u : tracked) {
            const resultrec& r = c.unitresults[at(u)];
            s.cin.push_back(r.cin);
            s.cout.push_back(r.cout);
            s.ytoup.push_back(r.ytoup);
        }
        return s;
    };
    auto release = [&] { c.heldupgas.clear(); };
    auto sameanswers = [](const Seen& a, const Seen& b) {
        auto same = [](const std::vector<double>& u, const std::vector<double>& v) {
            double scale = 0;
            for (std::size_t i = 0; i < u.size(); ++i) scale = std::max({scale, std::fabs(u[i]), std::fabs(v[i])});
            for (std::size_t i = 0; i < u.size(); ++i)
                if (!(std::fabs(u[i] - v[i]) <= std::max(kHeldSame * std::fabs(v[i]), figureRounding * scale)))
                    return false;
            return true;
        };
        return same(a.cin, b.cin) && same(a.cout, b.cout) && same(a.ytoup, b.ytoup);
    };
    // Passes with the gas drawn up held at `z` until the units' answers to
    // it repeat: a unit's model works on the gas its line brought up in the
    // pass before, and with the gas below held, each answers the water from
    // above (worked out before it in the pass) and its own line alone.
    auto run = [&](const std::vector<double>& z, Seen& s) {
        c.heldupgas.assign(at(n) + 1, std::numeric_limits<double>::quiet_NaN());
        for (std::size_t k = 0; k < m; ++k) c.heldupgas[at(up[k])] = z[k];
        Seen before = see();
        for (int k = 0; k < kMostHeldPasses; ++k) {
            if (x) carry(*x);
            const bool ok = pass();
            if (!insweeps_) {
                ++passes_;
                ++linepasses_;
            }
            s = see();
            if (!ok) return false;
            if (sameanswers(before, s)) break;
            before = s;
        }
        return true;
    };
    // The records as the passes before left them: where the lines had
    // settled already, or the solve does not settle them, the passes go on
    // from these (a pass with the gas below held leaves each unit's gas
    // drawn up as it was held, not as the unit below gave it up in the
    // pass).
    const auto results = c.unitresults;
    const auto units = e_.project.units;
    const auto nodes = c.ventrec;
    bool solved = false;
    std::vector<double> z(m);
    for (std::size_t k = 0; k < m; ++k) z[k] = drawnupfraction(p, c, up[k]);
    // Each unit's answer to the water that reaches it (cin) and the gas
    // held below it (z): what its headspace gives up (ytoup) and what its
    // line hands on (cout).
    // (Kept from the solve before, while it followed the same units.)
    std::vector<double>& A = lineanswers_[0];
    std::vector<double>& B = lineanswers_[1];
    std::vector<double>& C = lineanswers_[2];
    std::vector<double>& D = lineanswers_[3];
    bool known = lineunits_ == tracked;
    if (!known) {
        for (std::vector<double>& v : lineanswers_) v.assign(t, 0.0);
        lineunits_ = tracked;
    }
    double lastresidue = std::numeric_limits<double>::infinity();
    // Which way the second probe moves each unit's gas: by turns along the
    // line, so that the two probes tell a unit's answer to its water from
    // its answer to its gas.
    // A unit's depth is the number of units below it that draw gas up in
    // turn; each is worked out once, the chain walked down only as far as
    // the first unit whose depth is known.
    std::vector<int> depth(m, -1);
    for (std::size_t k = 0; k < m; ++k) {
        std::vector<std::size_t> chain;
        int known = 0;
        for (std::size_t j = k; depth[j] < 0;) {
            chain.push_back(j);
            depth[j] = 0; // on the walk: a loop of lines ends it
            const int u = below[j];
            if (u < 1 || u > n || upindex[at(u)] < 0) break;
            j = at(upindex[at(u)]);
            if (depth[j] >= 0) {
                known = std::find(chain.begin(), chain.end(), j) == chain.end() ? depth[j] + 1 : 0;
                break;
            }
        }
        for (std::size_t i = chain.size(); i-- > 0;) depth[chain[i]] = known++;
    }
    std::vector<double> turn(m, 1.0);
    for (std::size_t k = 0; k < m; ++k) turn[k] = depth[k] % 2 == 0 ? 1.0 : -1.0;
    for (int step = 0; step < kMostLineSteps; ++step) {
        Seen base;
        if (!run(z, base)) {
            release();
            return false;
        }
        std::vector<double> residue(m);
        double scale = 0, most = 0;
        for (std::size_t k = 0; k < m; ++k) {
            residue[k] = base.ytoup[at(trackindex[at(below[k])])] - z[k];
            scale = std::max({scale, std::fabs(z[k]), base.ytoup[at(trackindex[at(below[k])])]});
        }
        if (!(scale > 0) || !std::isfinite(scale)) break;
        bool settled = true;
        for (std::size_t k = 0; k < m; ++k) {
            const double y = std::fabs(z[k]) + std::fabs(residue[k]);
            if (!(std::fabs(residue[k]) <= figureRounding * std::max(y, scale))) settled = false;
            most = std::max(most, std::fabs(residue[k]));
        }
        // Within a pass, gas within some units in the last place of the
        // largest drawn up is the rounding of the sums that give it: the
        // passes keep it (a step on it would move the loads by their
        // rounding in every pass, and no pass would repeat the last).
        if (insweeps_ && step == 0 && most <= kInPassRounding * scale) settled = true;
        if (settled) {
            solved = step > 0;
            break;
        }
        if (!known || !(most <= 0.1 * lastresidue)) {
            // Two probes: every unit's gas moved by a small share at once,
            // then by turns.
            std::vector<double> dz1(m), dz2(m);
            for (std::size_t k = 0; k < m; ++k) {
                dz1[k] = kLineProbe * std::max(std::fabs(z[k]), 0.01 * scale);
                dz2[k] = turn[k] * dz1[k];
            }
            std::vector<double> z1(m), z2(m);
            for (std::size_t k = 0; k < m; ++k) {
                z1[k] = z[k] + dz1[k];
                z2[k] = z[k] + dz2[k];
            }
            Seen one, two;
            if (!run(z1, one) || !run(z2, two)) {
                release();
                return false;
            }
            for (std::size_t i = 0; i < t; ++i) {
                const int u = tracked[i];
                const int k = upindex[at(u)];
                const double c1 = one.cin[i] - base.cin[i], c2 = two.cin[i] - base.cin[i];
                const double y1 = one.ytoup[i] - base.ytoup[i], y2 = two.ytoup[i] - base.ytoup[i];
                const double o1 = one.cout[i] - base.cout[i], o2 = two.cout[i] - base.cout[i];
                const double g1 = k >= 0 ? dz1[at(k)] : 0.0, g2 = k >= 0 ? dz2[at(k)] : 0.0;
                const double det = c1 * g2 - c2 * g1;
                if (k >= 0 && std::fabs(det) > 1e-6 * (std::fabs(c1) + std::fabs(c2)) * (std::fabs(g1) + std::fabs(g2))) {
                    A[i] = (y1 * g2 - y2 * g1) / det;
                    B[i] = (c1 * y2 - c2 * y1) / det;
                    C[i] = (o1 * g2 - o2 * g1) / det;
                    D[i] = (c1 * o2 - c2 * o1) / det;
                } else if (k >= 0) {
                    A[i] = C[i] = 0;
                    B[i] = y1 / g1;
                    D[i] = o1 / g1;
                } else {
                    const double w = c1 * c1 + c2 * c2;
                    A[i] = w > 0 ? (c1 * y1 + c2 * y2) / w : 0.0;
                    C[i] = w > 0 ? (c1 * o1 + c2 * o2) / w : 0.0;
                    B[i] = D[i] = 0;
                }
            }
            known = true;
        }
        lastresidue = most;
        // The unknowns: each tracked unit's change of water, then the change
        // of the gas held below each unit that draws it up, in that order.
        auto cw = [&](int u) { return 2 * at(trackindex[at(u)]); };
        auto cz = [&](int u) { return 2 * at(trackindex[at(u)]) + 1; };
        FewEntries eq(2 * t);
        std::vector<double> b(2 * t, 0.0);
        for (std::size_t i = 0; i < t; ++i) {
            const int u = tracked[i];
            eq.add(cw(u), cw(u), 1);
            if (upindex[at(u)] < 0) eq.add(cz(u), cz(u), 1); // no gas held below it
        }
        for (std::size_t i = 0; i < t; ++i) {
            const int f = tracked[i];
            const int end = p.units[at(f)].endunit;
            if (end == f || end < 1 || end > n || trackindex[at(end)] < 0) continue;
            // The water it hands on reaches its end unit.
            eq.add(cw(end), cw(f), -C[i]);
            if (upindex[at(f)] >= 0) eq.add(cw(end), cz(f), -D[i]);
        }
        for (std::size_t k = 0; k < m; ++k) {
            const int u = up[k], e = below[k];
            const std::size_t i = at(trackindex[at(e)]);
            eq.add(cz(u), cz(u), 1);
            eq.add(cz(u), cw(e), -A[i]);
            if (upindex[at(e)] >= 0) eq.add(cz(u), cz(e), -B[i]);
            b[cz(u)] = residue[k];
        }
        if (!eq.solve(b)) break;
        for (std::size_t k = 0; k < m; ++k) z[k] = std::max(0.0, z[k] + b[cz(up[k])]);
    }
    release();
    linessolved_ = solved;
    if (!solved) {
        c.unitresults = results;
        e_.project.units = units;
        c.ventrec = nodes;
    }
    return true;
}

void holdlink(Engine& e, int l, double load) {
    resultrec& r = e.calc.unitresults[at(l)];
    const double MW = e.calc.curcompound.mw != 0 ? e.calc.curcompound.mw : 100.0;
    if (!(r.gmvent > 0) || !std::isfinite(load)) return;
    r.yvent = std::max(0.0, load) / (static_cast<double>(r.gmvent) * MW);
    r.vup = linkload(r, e.calc.curcompound.mw);
}

void GasLoops::beforesweeps() {
    Calc& c = e_.calc;
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    c.heldlinkloads.clear();
    c.linkhanded.clear();
    for (int l = 1; l <= n; ++l) {
        if (!sweptlink(e_, l)) continue;
        if (c.heldlinkloads.empty()) c.heldlinkloads.assign(at(n) + 1, std::numeric_limits<double>::quiet_NaN());
        const double last = at(l) < settledlinks_.size() ? settledlinks_[at(l)] : std::numeric_limits<double>::quiet_NaN();
        c.heldlinkloads[at(l)] = std::isfinite(last) ? last : linkload(c.unitresults[at(l)], c.curcompound.mw);
    }
}

bool GasLoops::settlelinesinpass(const std::function<bool()>& sweeps) {
    insweeps_ = true;
    bool stepped = false;
    if (e_.calc.heldlinkloads.empty()) {
        settlelines(sweeps, nullptr);
        stepped = linessolved_;
    } else {
        stepped = settlelinks(sweeps);
    }
    insweeps_ = false;
    return stepped;
}

bool GasLoops::settlelinks(const std::function<bool()>& sweeps) {
    Calc& c = e_.calc;
    const Project& p = e_.project;
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    // However the solve ends, no link is left holding a load.
    struct Release {
        Calc& c;
        ~Release() {
            c.heldlinkloads.clear();
            c.linkhanded.clear();
        }
    } guard{c};
    std::vector<int> links;
    for (int l = 1; l <= n && at(l) < c.heldlinkloads.size(); ++l)
        if (!std::isnan(c.heldlinkloads[at(l)])) links.push_back(l);
    const std::size_t m = links.size();
    auto handed = [&] {
        std::vector<double> h(m, std::numeric_limits<double>::quiet_NaN());
        for (std::size_t k = 0; k < m; ++k)
            if (at(links[k]) < c.linkhanded.size()) h[k] = c.linkhanded[at(links[k])];
        return h;
    };
    // What the held links carry, as their single precision holds it.
    auto held = [&] {
        std::vector<double> x(m);
        for (std::size_t k = 0; k < m; ++k) x[k] = linkload(c.unitresults[at(links[k])], c.curcompound.mw);
        return x;
    };
    // The links by the network of units they join (the water every unit
    // hands on, but at an exit, the water a diversion takes, and the held
    // links): a link's load reaches no other network.
    std::vector<int> root(at(n) + 1);
    std::iota(root.begin(), root.end(), 0);
    const auto find = [&](int u) {
        while (root[at(u)] != u) u = root[at(u)] = root[at(root[at(u)])];
        return u;
    };
    const auto join = [&](int a, int b) {
        if (a >= 1 && a <= n && b >= 1 && b <= n) root[at(find(a))] = find(b);
    };
    for (int u = 1; u <= n; ++u) {
        const unitrec& unit = p.units[at(u)];
        if (unit.type < 1 || unit.type == ventLinkType) continue;
        if (unit.type >= kFirstDiversionType && unit.type <= kLastDiversionType) join(unit.startunit, unit.endunit);
        const int end = unit.endunit;
        if (end >= 1 && end <= n && p.units[at(end)].type != kExitType) join(u, end);
    }
    for (int l : links) join(p.units[at(l)].startunit, p.units[at(l)].endunit);
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> group(m);
    {
        std::vector<int> index(at(n) + 1, -1);
        for (std::size_t k = 0; k < m; ++k) {
            const int r = find(p.units[at(links[k])].startunit);
            if (index[at(r)] < 0) {
                index[at(r)] = static_cast<int>(groups.size());
                groups.emplace_back();
            }
            group[k] = at(index[at(r)]);
            groups[group[k]].push_back(k);
        }
    }
    bool stepped = false;
    // The gas the lines draw up, solved with the links where they are held.
    auto lines = [&] {
        const std::vector<double> kept = c.linkhanded;
        settlelines(sweeps, nullptr);
        if (linessolved_) stepped = true;
        else c.linkhanded = kept; // the records are the sweeps' before the solve
        return c.stopflag != 1;
    };
    auto evaluate = [&](const std::vector<double>& x) {
        for (std::size_t k = 0; k < m; ++k) c.heldlinkloads[at(links[k])] = x[k];
        return sweeps() && lines();
    };
    if (!lines()) return stepped;
    std::vector<double> x = held(), h = handed();
    // A link whose start unit the sweeps did not reach hands it nothing
    // they tell: the passes carry it.
    for (double v : h)
        if (!std::isfinite(v)) return stepped;
    // What each link carries more than its start unit hands it, to close
    // the facility's balance (polishlinks).
    std::vector<double> offset(m, 0.0);
    for (std::size_t k = 0; k < m; ++k)
        if (at(links[k]) < linkoffsets_.size()) offset[k] = linkoffsets_[at(links[k])];
    // A link carries what its start unit hands it when the two agree within
    // `share` of the larger, or within a tenth of the floor of the balance of
    // the unit it ends at. The share is loopRounding, as the line sweeps
    // settle what the start unit hands it: within kHeldSame (the rounding of
    // the compound's figures) the petrochemical works' link from MH-5 up to
    // MH-1 at 1,000,000 cm3/s, which carries 15,000 times what enters, left
    // the facility 1.5e-5 of what enters open. Where the steps run out short
    // of it, the last takes kHeldSame.
    auto residue = [&](double share) {
        double most = 0;
        bool same = true;
        for (std::size_t k = 0; k < m; ++k) {
            const double miss = std::fabs(h[k] + offset[k] - x[k]);
            most = std::max(most, miss);
            const double rounding = 0.1 * unitbalancefloor(p, p.units[at(links[k])].endunit);
            same = same && miss <= std::max(share * std::max(std::fabs(h[k]), std::fabs(x[k])), rounding);
        }
        return same ? -1.0 : most;
    };
    const double input = std::max(systeminput(p, c), balancefloor(p));
    bool known = gainlinks_ == links && gains_.size() == m * m;
    double last = std::numeric_limits<double>::infinity();
    for (int step = 0; step <= kMostLinkSteps; ++step) {
        const double left = residue(step < kMostLinkSteps ? loopRounding : kHeldSame);
        if (left < 0) {
            // Each link carries what its start unit hands it: the links
            // carry that, and the next pass starts from it.
            settledlinks_.assign(at(n) + 1, std::numeric_limits<double>::quiet_NaN());
            for (std::size_t k = 0; k < m; ++k) {
                settledlinks_[at(links[k])] = x[k];
                holdlink(e_, links[k], h[k] + offset[k]);
            }
            return stepped;
        }
        if (step == kMostLinkSteps || c.stopflag == 1) break;
        if (!known || !(left <= 0.1 * last)) {
            // The gains: each link's load raised by half of it, or by a
            // share of what enters the facility where that is more (a link
            // that carries next to nothing yet), far above the rounding of
            // the loads in the lines. Links of networks of lines that no
            // water or link joins are raised in the same call of the sweeps:
            // the calls are as many as the links of one network, however
            // many networks the facility has.
            gains_.assign(m * m, 0.0);
            gainlinks_ = links;
            for (std::size_t round = 0;; ++round) {
                std::vector<double> raised = x;
                std::vector<std::size_t> probed;
                for (const std::vector<std::size_t>& group : groups)
                    if (round < group.size()) {
                        const std::size_t i = group[round];
                        double raise =
                            std::max(kLinkProbe * std::max(std::fabs(x[i]), std::fabs(h[i])), kProbeShare * input);
                        // No probe beyond what all of the link's air could hold.
                        if (const double most = aircapacity(links[i]); most > 0)
                            raise = std::min(raise, std::max(0.0, most - x[i]));
                        if (!(raise > 0) || !std::isfinite(raise)) continue;
                        raised[i] += raise;
                        probed.push_back(i);
                    }
                if (probed.empty()) {
                    if (std::all_of(groups.begin(), groups.end(), [&](const auto& g) { return round >= g.size(); }))
                        break;
                    continue;
                }
                if (!evaluate(raised)) return stepped;
                const std::vector<double> now = held(), hr = handed();
                for (std::size_t i : probed) {
                    const double d = now[i] - x[i];
                    if (d == 0) continue;
                    for (std::size_t j : groups[group[i]]) gains_[j * m + i] = (hr[j] - h[j]) / d;
                }
            }
            known = true;
        }
        last = left;
        // x = a + G x, a what the start units hand the links less what the
        // gains say the held loads brought back: the step d of (I - G) d =
        // h - x. Where the links bring back all they carry, or more (the
        // gains, none below 0, leave no steady state of what the start units
        // hand them), there is none to step to.
        std::vector<double> a(m);
        for (std::size_t j = 0; j < m; ++j) {
            double back = 0;
            for (std::size_t i = 0; i < m; ++i) back += std::max(0.0, gains_[j * m + i]) * x[i];
            a[j] = std::max(0.0, h[j] + offset[j] - back);
        }
        const double fresh = std::accumulate(a.begin(), a.end(), 0.0);
        std::vector<double> next(m);
        for (std::size_t j = 0; j < m; ++j) next[j] = h[j] + offset[j] - x[j];
        if (!steadyrelease(gains_, a) || !(std::accumulate(a.begin(), a.end(), 0.0) * kSameLoad <= std::max(fresh, input)) ||
            !solvesquare(gains_, next)) {
            nosteadystate(links, gains_);
            return stepped;
        }
        for (std::size_t j = 0; j < m; ++j) {
            next[j] = std::max(0.0, x[j] + next[j]);
            // A steady state beyond kHeldAir of the link's air: the trial
            // goes as far as that and the gains are measured there; where
            // they still lead beyond it, there is no steady state to hold.
            const double most = kHeldAir * aircapacity(links[j]);
            if (!(most > 0) || a[j] <= most) continue;
            if (x[j] >= most * (1 - kSameLoad)) {
                beyondair(links[j], gains_[j * m + j], a[j]);
                return stepped;
            }
            next[j] = std::min(next[j], most);
        }
        if (!evaluate(next)) return stepped;
        stepped = true;
        x = held();
        h = handed();
        for (double v : h)
            if (!std::isfinite(v)) return stepped;
    }
    // The steps did not settle the links: they carry what their start units
    // hand them, and the sweeps settle them as they are.
    settledlinks_.clear();
    gainlinks_.clear();
    if (c.stopflag == 1) return stepped;
    c.heldlinkloads.clear();
    c.linkhanded.clear();
    if (sweeps()) {
        settlelines(sweeps, nullptr);
    }
    return true;
}

bool GasLoops::steadypasses(const std::function<bool()>& pass, const std::function<bool()>& stale,
                            const std::vector<double>* x) {
    if (!settlelines(pass, x)) return false;
    // Anderson's mixing of the passes: the next pass works on the
    // combination of what the last passes left whose differences from what
    // each worked on best cancel.
    std::vector<std::vector<double>> dF, dG;
    std::vector<double> fprev, gprev, weight, before, after;
    double lastresidue = std::numeric_limits<double>::infinity();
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
        // A unit on a water recycle counts as working on a stale load while
        // what reaches it after the pass differs from what it worked on by
        // more than the last places of the load; where a pass leaves every
        // unit's figures as it found them, that difference is the rounding
        // of the sums that bring the load round, and another pass repeats
        // it (the town's junction boxes in series under a draw: the return
        // sludge reaches the aeration basin 5 units in the last place of its
        // load apart from what the basin worked on, pass after pass).
        if (x ? repeats(before, after, true) : repeats(before, after) && (!stale() || repeats(before, after, true)))
            return true;
        // The last pass's figures stand: a step from them that no pass
        // works out is the figures of no pass (what a unit emits no share of
        // what reaches it), whatever the balance check or the steps on the
        // links' loads then make of them.
        if (k + 1 == kMostSteadyPasses) break;
        const std::size_t N = after.size();
        if (weight.empty()) {
            // Each kind of figure counts as a share of the largest of its
            // kind, so that mole fractions and loads weigh alike.
            const FigureSlots& figs = figures();
            const std::size_t m = figs.slots.size();
            weight.assign(N, 0.0);
            for (std::size_t s = 0; s < m; ++s) {
                if (figs.kinds[s] == FigureKind::Share) continue;
                double scale = 0;
                for (std::size_t i = s; i < N; i += m) scale = std::max(scale, std::fabs(after[i]));
                if (scale > 0 && std::isfinite(scale))
                    for (std::size_t i = s; i < N; i += m) {
                        const int type = e_.project.units[i / m + 1].type;
                        if (type >= 1 && type <= ventLinkType) weight[i] = 1 / scale;
                    }
            }
        }
        std::vector<double> f(N);
        double residue = 0;
        for (std::size_t i = 0; i < N; ++i) {
            f[i] = std::isfinite(before[i]) ? weight[i] * (after[i] - before[i]) : 0.0;
            residue += f[i] * f[i];
        }
        // A step that left the pass further from what it worked on than the
        // pass before was (or no nearer) shows that the passes kept no longer
        // tell how a pass answers: where a held load cuts a loop, a pass gives
        // the same figures whatever the collection units held before it, and
        // the differences of passes from before then make every further step
        // larger than the last, without end. The passes kept are dropped and
        // the next works on what this one left.
        if (!fprev.empty() && !(residue < lastresidue)) {
            // Passes that swing between two states, each pass's change the
            // opposite of the last (a covered sump whose stage answers the
            // gas of the pass before with the opposite of the last: the
            // petrochemical works' junction box with a link of 50,000 cm3/s
            // up to MH-5), come no nearer from either: the next works on the
            // mean of what this one worked on and left.
            double along = 0;
            for (std::size_t i = 0; i < N; ++i) along += f[i] * fprev[i];
            const bool swings = along < -kSwing * std::sqrt(residue * lastresidue);
            dF.clear();
            dG.clear();
            fprev.clear();
            gprev = after;
            lastresidue = std::numeric_limits<double>::infinity();
            if (swings) {
                std::vector<double> mid = after;
                for (std::size_t i = 0; i < N; ++i)
                    if (std::isfinite(before[i]) && std::isfinite(after[i])) mid[i] = 0.5 * (before[i] + after[i]);
                impose(mid);
            }
            continue;
        }
        lastresidue = residue;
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
            if (!std::isfinite(static_cast<float>(next[i]))) next[i] = after[i];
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
    const FigureSlots& figs = figures();
    const std::size_t m = figs.slots.size();
    const int n = std::clamp<int>(e_.project.unitcount, 0, maxUnits);
    if (before.size() != after.size() || after.size() != at(n) * m) return;
    int worst = 0;
    double most = 0, load = 0;
    for (int u = 1; u <= n; ++u) {
        const int type = e_.project.units[at(u)].type;
        if (type < 1 || type > ventLinkType) continue;
        for (std::size_t k = 0; k < m; ++k) {
            // Loads (g/s), not fractions.
            if (figs.kinds[k] != FigureKind::Load) continue;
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
    if (!goesround_) return;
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
        const int& linepasses;
        ~Count() {
            c.settlingpasses = passes;
            c.settlinglinepasses = linepasses;
        }
    } count{c, passes_, linepasses_};
    if (!goesround_) return true;
    return settleloops(pass, stale) && polishlinks(pass);
}

bool GasLoops::polishlinks(const std::function<bool()>& pass) {
    Calc& c = e_.calc;
    const Project& p = e_.project;
    const int n = std::clamp<int>(p.unitcount, 0, maxUnits);
    const double floor = balancefloor(p, c);
    auto residue = [&](double& room) {
        const FacilitySides s = facilitysides(p, c);
        room = balanceTolerance * std::max(std::fabs(s.entering), std::fabs(s.leaving)) + floor;
        return s.entering - s.leaving;
    };
    // What the units' own balances miss together (g/s, entering less
    // leaving).
    auto ownmisses = [&] {
        const UnitNeighbours near(p);
        double sum = 0;
        for (int u = 1; u <= n; ++u)
            if (p.units[at(u)].type >= 1) {
                const unitbalance b = balanceofunit(p, c, u, near);
                sum += b.entering - b.leaving();
            }
        return sum;
    };
    // The records of the pass that closed best: the figures of a pass of
    // loops that carry many times what enters are its own to the rounding
    // of what goes round, some tenths of the check.
    struct Records {
        decltype(c.unitresults) results;
        decltype(e_.project.units) units;
        decltype(c.ventrec) nodes;
    };
    std::unique_ptr<Records> kept;
    double room = 0, best = std::numeric_limits<double>::infinity();
    bool atbest = true;
    for (int step = 0; step <= kMostLinkPolish; ++step) {
        double total = 0;
        for (double v : settledlinks_)
            if (std::isfinite(v)) total += std::fabs(v);
        if (!(total > 0) || c.stopflag == 1) return c.stopflag != 1;
        const double left = residue(room);
        // A balance that closes is left as the passes left it (each unit's
        // own balance closing with it).
        if (step == 0 && std::fabs(left) <= room) return true;
        // Of what the facility misses, the links mend only what is missed
        // between units: what the links and lines hand on and what the units
        // they reach take in. What a unit's own balance misses (what it emits
        // or passes on more or less than reaches it) is the unit's, and the
        // balance check is to judge it: spread over the links, it would close
        // the facility on loads that no unit gave. The part between units,
        // where it is more than the rounding of what goes round, is no part
        // of the links' to mend either.
        const double between = left - ownmisses();
        if (std::fabs(left) <= kSettledShare * room || std::fabs(between) <= kSettledShare * room ||
            !(std::fabs(between) <= 10 * kSameLoad * total + floor)) {
            atbest = true;
            break;
        }
        atbest = std::fabs(left) < best;
        if (atbest) {
            best = std::fabs(left);
            kept = std::make_unique<Records>(Records{c.unitresults, e_.project.units, c.ventrec});
        }
        if (step == kMostLinkPolish) break;
        // What a link carries more than its start unit hands it enters the
        // lines and, at the steady state, leaves the facility whole.
        linkoffsets_.resize(at(n) + 1, 0.0);
        for (int l = 1; l <= n && at(l) < settledlinks_.size(); ++l)
            if (std::isfinite(settledlinks_[at(l)]))
                linkoffsets_[at(l)] += between * std::fabs(settledlinks_[at(l)]) / total;
        // One pass takes the links' new loads through the lines, the next
        // through the units below them.
        for (int k = 0; k < 2; ++k) {
            if (!pass()) return false;
            ++passes_;
        }
    }
    if (!atbest && kept) {
        c.unitresults = kept->results;
        e_.project.units = kept->units;
        c.ventrec = kept->nodes;
    }
    return true;
}

bool GasLoops::settleloops(const std::function<bool()>& pass, const std::function<bool()>& stale) {
    Calc& c = e_.calc;
    if (links_.empty() || taken_.size() != links_.size()) {
        // The lines' air (or a recycle) still changed in the last set pass.
        if (statetaken_.empty() || (!stale() && repeats(statetaken_, state()))) return true;
        return steadypasses(pass, stale, nullptr);
    }
    if (!settleair(pass)) return false;
    const bool linessettled = !statetaken_.empty() && repeats(statetaken_, state());
    const std::size_t m = links_.size();
    const double floor = balancefloor(e_.project, c);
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
                nosteadystate(links_, gains);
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

double GasLoops::aircapacity(int link) const {
    const resultrec& r = e_.calc.unitresults[at(link)];
    return r.gmvent > 0 ? static_cast<double>(r.gmvent) * MW() : 0.0;
}

void GasLoops::beyondair(int link, double own, double steady) {
    const double air = aircapacity(link);
    // A link that brings back most of what it carries names the share it
    // lets out of each gram (a share just below 1 prints as 1).
    const std::string back = own >= 0.5 && own < 1 ? "it brings back all but " + figure(1 - own) +
                                                         " g of every gram of the compound it carries, and "
                                                   : std::string();
    stopcompound(e_, link,
                 "the gas that goes round through it has no steady state the models hold: " + back +
                     "at the steady state of what the vent links carry round it would carry " + figure(steady) +
                     " g/s, more than " + figure(100 * kHeldAir) + " % of what all of its air would weigh were it "
                     "the compound alone (" + figure(air) + " g/s), where the compound is no longer a trace in the air",
                 ". Let the gas of the loop leave it (lead the link to the air or to a unit that lets the gas out), "
                 "lead less air round it, or lead the link to another unit.");
}

void GasLoops::nosteadystate(const std::vector<int>& links, const std::vector<double>& gains) {
    const std::size_t m = links.size();
    // The link that takes back most of its own load names the loop.
    std::size_t worst = 0;
    for (std::size_t j = 1; j < m; ++j)
        if (gains[j * m + j] > gains[worst * m + worst]) worst = j;
    const double own = gains[worst * m + worst];
    const std::string back = own >= 1 - kSameLoad ? "of every gram of the compound it carries, " + figure(own) + " g come back to it"
                                      : "with the other vent links of the loop, as much of the compound comes back to "
                                        "it as it carries, or more";
    stopcompound(e_, links[worst],
                 "it carries gas round a loop that has no steady state: " + back +
                     ", so that what goes round grows with every system pass",
                 ". No number of system passes mends this: let the gas of the loop leave it (lead the link to the "
                 "air or to a unit that lets the gas out), or lead the link to another unit.");
}

} // namespace tarven
