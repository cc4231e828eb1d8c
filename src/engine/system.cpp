#include "engine/system.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/dispatch.h"
#include "engine/facilitybalance.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/gasloops.h"
#include "engine/loads.h"
#include "engine/routing.h"
#include "engine/streambalance.h"
#include "engine/sums.h"
#include "engine/wastecodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarven {

namespace {

int unitlimit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }

resultrec& results(Calc& c, int u) { return c.unitresults[static_cast<std::size_t>(u)]; }

constexpr int receptorType = 57;

// The balance with seasonal wastes at their share of the year, then at full
// weight; every unit with a load keeps the ratio of the two as its year share.
void yearshares(Engine& e) {
    Calc& c = e.calc;
    const Steps& s = e.road.steps;
    const int n = unitlimit(e.project);
    std::int16_t days = c.daysflag, full = 0, single = 0;
    runstep(s.streambalance, e, days, single);
    for (int u = 1; u <= n; ++u) results(c, u).yearshare = results(c, u).cin;
    single = 0;
    runstep(s.streambalance, e, full, single);
    for (int u = 1; u <= n; ++u) {
        resultrec& r = results(c, u);
        if (!(r.cin > 0)) continue;
        r.yearshare = r.yearshare / r.cin;
        if (r.yearshare > 1) r.yearshare = 1;
        if (r.yearshare < 0) c.daysflag = 2;
        if (single > 0 && single <= lastWaste)
            r.yearshare = static_cast<float>(wastedays(e.project.wastes[static_cast<std::size_t>(single)]) / 365.25);
    }
}

// The closing lines of the one-unit report, after the units `done`.
void closeunitreport(Engine& e, std::span<const int> done) {
    Calc& c = e.calc;
    Report& rep = e.report;
    rep.printline("Fraction of VO emitted in unit + underflow following the unit.. " + fmtnum(c.fractionemitted));
    const double input = systeminput(e.project, c);
    double emitted = 0;
    for (int u : done) emitted += results(c, u).e;
    rep.printline("Cumulative fraction emitted in system " + fmtnum(input > 0 ? emitted / input : 0.0));
    if (c.unroutedwater > 0)
        rep.printline(fmtnum(c.unroutedwater) +
                      " L/s of water held by flow diversions reached no exit within the routing passes.");
    rep.printline("  ");
    rep.printline("#");
    rep.newpage(rep.reportcount);
    rep.printdetails = 0;
}

// True when a step is the engine's own procedure (not one a test put in).
template <class F, class P>
bool isown(const F& step, P procedure) {
    const P* target = step.template target<P>();
    return target && *target == procedure;
}

// What the solids and dissolved-solids routings read of one unit and what
// they leave at it: when a unit's calculation changed none of it, routing
// them again would leave everything as it is.
struct RoutedFields {
    std::array<float, 13> values{};
    std::array<std::int16_t, 15> codes{};
    bool operator==(const RoutedFields&) const = default;
};
RoutedFields routedfields(const Engine& e, int u) {
    const unitrec& un = e.project.units[static_cast<std::size_t>(u)];
    const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(u)];
    RoutedFields f;
    f.values = {un.wflow, un.cmdrop, un.depth, un.rsv5, r.bios, r.fdissol, r.nocadd, r.nocloss,
                un.solids, un.sludge, un.dissol, un.rsv3, un.dp};
    f.codes = {un.type, un.endunit, un.waste, un.waste2, un.waste3};
    for (std::size_t k = 1; k <= 10; ++k) f.codes[4 + k] = r.divslots[k];
    return f;
}

// What a unit adds to and takes from the organic nitrogen it passes on.
std::array<float, 2> nitrogenterms(const resultrec& r) { return {r.nocadd, r.nocloss}; }

// A difference the balance check (Steps::checkbalance) found.
[[noreturn]] void checkfailed(const std::string& what) { throw std::logic_error("balance check: " + what); }

std::array<float, 3> loadsat(const unitrec& u) { return {u.solids, u.sludge, u.dissol}; }

// The routings run as left out, and the comparison.
void checkrouting(Engine& e) {
    const int n = unitlimit(e.project);
    std::vector<std::array<float, 3>> before;
    for (int u = 1; u <= n; ++u) before.push_back(loadsat(e.project.units[static_cast<std::size_t>(u)]));
    dissolvedflows(e);
    solidsflows(e);
    for (int u = 1; u <= n; ++u) {
        const auto after = loadsat(e.project.units[static_cast<std::size_t>(u)]);
        if (std::memcmp(after.data(), before[static_cast<std::size_t>(u - 1)].data(), sizeof after) != 0)
            checkfailed("a routing left out changes unit" + numtext(u));
    }
}

// Equal within the rounding of the compound's figures (figureRounding).
template <std::size_t N>
bool settled(const std::array<double, N>& a, const std::array<double, N>& b) {
    for (std::size_t k = 0; k < N; ++k) {
        const double x = a[k], y = b[k];
        if (std::fabs(x - y) > figureRounding * std::max(std::fabs(x), std::fabs(y))) return false;
    }
    return true;
}

// The share of the loads in the lines below which a change of a load is
// none. The loads are held in double precision, so that what a vent link
// leads round a line (hundreds of times what enters the plant) settles far
// within the facility's balance check; the sweeps go on until a change is
// below this share of the largest load in the lines: the petrochemical
// works with a link of 50,000 cm3/s from MH-7 up to MH-6 (the loop carries
// 448 times what enters) then closes 1,3-butadiene within 4e-7 of what
// enters, and the lines take no more sweeps than before (a sewer of 200
// manholes settles in under 100 sweeps; at 1e-8 it took 102).
constexpr double kSettledShare = 3e-8;

// What a collection unit's line and gas balance change, each as a load
// (g/s): the line loss (its fraction of the load in the line) and what the
// line takes up, the loads of the water and those of the gas (a mole
// fraction at the gas flow that carries it).
struct LineLoads {
    std::array<double, 14> v{};
};
LineLoads lineloads(const resultrec& r, double MW) {
    const auto gas = [MW](double y, double gm) { return y * std::fabs(gm) * MW; };
    return {{r.feline * r.cline, r.cmtr, r.cout, r.cline, r.cin, r.vout,
             r.vline, gas(r.yline, r.gmline), gas(r.yout, r.gmout), gas(r.yup, r.gmup), r.vin, r.vvent, r.ehub, r.e}};
}
// The line losses the compound balance works with (feline, cmtr) as loads,
// and what a drain hub's water exchanges with the air that reaches it and
// leaves by its opening (the gas's compound out less in), which the unit's
// balance takes of the gas that reaches it now; and where the sweeps work a
// stage out again (a covered sump's, see linesweeps), what its water takes
// up, its share given off and what it gives off of all it then holds. The
// share alone, held against the floor (g/s), would let a change of a
// ten-thousandth of a large load pass as none: the water would carry on what
// the stage gave off before while its gas takes what it gives off now, and
// a loop through the sump would bring back more than it carries; the load
// alone would let a sump whose water carries a trace beside the loads of its
// lines change its share unbalanced.
std::array<double, 6> lineloss(const resultrec& r) {
    const double givenoff = (r.cin + r.unittrans) * r.feunit;
    return {r.feline * r.cline, r.cmtr, r.vin < 0 ? r.vvent - r.vin : 0.0, r.feunit, r.unittrans, givenoff};
}

// Every load the same as before within loopRounding of the larger, or
// within `floor` (g/s). Within the rounding of the compound's figures
// (figureRounding), what the start unit of a vent link held at a load hands
// it moved by some parts in 1e11 from one call of the sweeps to the next, so
// that the held-link solve met its room only by chance, and where it did
// not, a loop of thousands of times what enters left the facility's balance
// open (the petrochemical works' link of 10,000,000 cm3/s from MH-7 up to
// MH-6: benzene and toluene stopped at the junction box; at 1,000,000 the
// probes' size decided whether 1,3-butadiene closed).
template <std::size_t N>
bool settledloads(const std::array<double, N>& a, const std::array<double, N>& b, double floor) {
    for (std::size_t k = 0; k < N; ++k) {
        const double change = std::fabs(a[k] - b[k]);
        if (change > floor && change > loopRounding * std::max(std::fabs(a[k]), std::fabs(b[k]))) return false;
    }
    return true;
}

// The most sweeps of the collection lines in a pass. Each sweep brings the
// loads of a line some 3 times closer to their settled values, whatever its
// length and however its manholes differ: sewers of 40 to 200 manholes
// settle in 12 to 35 sweeps, far below this. What a vent link between
// collection units leads round again is solved for with the lines' drawn-up
// gas (GasLoops::settlelinesinpass), the link held at a load through the
// sweeps, so that the lines settle as they do without it. Lines that do not
// settle in this many sweeps have no steady state the sweeps reach: the
// compound stops, naming the unit whose loads still change.
constexpr int kMostSweeps = 2000;

// Within two units in the last place of a single, the load is the same.
constexpr double kSameRecycleLoad = 2.5e-7;

// Marks in `marked` the units whose headspace the air of a vent link from
// `start` to `end` passes: the two, and where the link ends above its start
// unit on one line, every unit from its end unit down the line to the start
// unit (the air it leads round flows down the line through them). The walk
// stops at the start unit, at a unit that is no collection unit, or after as
// many steps as the line has units.
void markround(const Project& p, int start, int end, std::vector<char>& marked) {
    const int n = static_cast<int>(marked.size()) - 1;
    const auto inside = [n](int u) { return u >= 1 && u <= n; };
    if (!inside(start) || !inside(end)) return;
    marked[static_cast<std::size_t>(start)] = marked[static_cast<std::size_t>(end)] = 1;
    std::vector<int> path;
    for (int x = end; x != start && static_cast<int>(path.size()) < n;) {
        const int next = p.units[static_cast<std::size_t>(x)].endunit;
        if (!inside(next) || next == x || p.units[static_cast<std::size_t>(next)].type >= 16 ||
            p.units[static_cast<std::size_t>(next)].type < 1)
            return;
        path.push_back(next);
        x = next;
    }
    if (path.empty() || path.back() != start) return;
    for (int u : path) marked[static_cast<std::size_t>(u)] = 1;
}

// The lines of the collection units: every collection unit's conduit run and
// gas balance, unit by unit, in sweeps. What a line's air takes from or gives
// to its water changes the load the water carries on: when a sweep changed
// the line losses the compound balance last worked with, it is balanced
// again, so that the units downstream take in what the lines deliver.
//
// The water carries the compound down the lines and the line air carries it
// down or up them (against the water where the air leaves by openings
// upstream): each unit depends on its neighbours on both sides. The sweeps
// take the units in the order the water reaches them, then against it, by
// turns, so that one sweep carries a change the whole length of a line in
// the direction of its flow, whatever the units' numbers: a change goes
// down with the water in one sweep and back up with the air in the next,
// and what comes back is the share the air returns to the water, well
// below 1, so that a few pairs of sweeps settle a line of any length.
//
// A change of a load below kSettledShare of the loads in the lines, or
// within loopRounding of the load, is none. The sweeps
// go on (six at least) until one changes no load, so that what the line air
// carries from unit to unit and what the water carries agree.
// `calculated`: the order the system passes work the units out in
// (calculationorder). True when the lines changed what the water carries to
// the units below.
bool linesweeps(Engine& e, std::span<const int> calculated) {
    Calc& c = e.calc;
    const Steps& s = e.road.steps;
    auto collection = [&e](int u) { return e.project.units[static_cast<std::size_t>(u)].type < 16; };
    const int n = unitlimit(e.project);
    // A plant without collection units has no line to sweep.
    bool lines = false;
    for (int u = 1; u <= n && !lines; ++u) lines = e.project.units[static_cast<std::size_t>(u)].type >= 1 && collection(u);
    if (!lines) return false;
    std::vector<int> order;
    for (int u : calculated)
        if (u >= 1 && u <= n && collection(u)) order.push_back(u);
    // The largest load in the lines (a sewer that carries a trace of what
    // enters the facility settles to the last place of its own loads), but
    // no more than what enters the facility: where a vent link leads the
    // line air round, the lines carry tens to thousands of times that, and
    // a floor of their loads would leave changes of some tenths of the
    // facility's balance check unswept (the works' link from MH-5 up to
    // MH-I1 at 1,000,000 cm3/s carries many times what enters).
    double scale = 0;
    for (int u : order) scale = std::max({scale, std::fabs(results(c, u).cin), std::fabs(results(c, u).cline)});
    if (const double input = systeminput(e.project, c); input > 0 && input < scale) scale = input;
    const double floor = kSettledShare * (std::isfinite(scale) ? scale : 0.0);
    const double MW = c.curcompound.mw;
    // The line losses the compound balance last worked with.
    std::vector<std::array<double, 6>> balanced(static_cast<std::size_t>(n) + 1);
    for (int u = 1; u <= n; ++u) balanced[static_cast<std::size_t>(u)] = lineloss(results(c, u));
    bool moved = false;
    // The loads as the sweep before the last left them.
    std::vector<LineLoads> before(static_cast<std::size_t>(n) + 1);
    // The loads as the sweeps before the last left them, the latest first
    // (two, three and four sweeps back).
    std::vector<std::vector<LineLoads>> back;
    // The vent links held at a load (GasLoops::settlelinesinpass), by the
    // unit they start at: after that unit's balance in each sweep, what it
    // handed the link is kept and the link carries its held load again.
    std::vector<std::vector<int>> held;
    // The units whose headspace the air of a held link passes: its start
    // and end units, and where it leads the air round up a line, the units
    // from its end unit down the line to its start unit.
    std::vector<char> linkair;
    if (!c.heldlinkloads.empty()) {
        held.resize(static_cast<std::size_t>(n) + 1);
        linkair.assign(static_cast<std::size_t>(n) + 1, 0);
        c.linkhanded.assign(c.heldlinkloads.size(), std::numeric_limits<double>::quiet_NaN());
        for (int l = 1; l <= n && static_cast<std::size_t>(l) < c.heldlinkloads.size(); ++l)
            if (!std::isnan(c.heldlinkloads[static_cast<std::size_t>(l)])) {
                const int start = e.project.units[static_cast<std::size_t>(l)].startunit;
                const int end = e.project.units[static_cast<std::size_t>(l)].endunit;
                if (start >= 1 && start <= n) held[static_cast<std::size_t>(start)].push_back(l);
                markround(e.project, start, end, linkair);
            }
    }
    for (int sweep = 1; sweep <= kMostSweeps; ++sweep) {
        for (int u = 1; u <= n; ++u) before[static_cast<std::size_t>(u)] = lineloads(results(c, u), MW);
        const bool forward = sweep % 2 == 1;
        for (std::size_t k = 0; k < order.size(); ++k) {
            std::int16_t unit = static_cast<std::int16_t>(order[forward ? k : order.size() - 1 - k]);
            const std::int16_t u = unit;
            // While the gas the lines draw up is held at trial values (see
            // GasLoops::settlelines), a covered sump's stage is worked out
            // again on the gas its line brings in this sweep, not on the gas
            // the sweeps of the pass before left: its answer to the held gas
            // then comes in the pass itself. So is the stage of a sump that
            // the air of a vent link held at a load passes (settlelinks),
            // so that the gains of the held links take its answer in: worked
            // out once a pass, such a sump answers each pass's gas with the
            // opposite of the last, growing several times a pass (the works'
            // junction box under a link of 1,000,000 cm3/s from MH-5 up to
            // MH-I1 swung for 285 passes and its figures were those of no
            // steady state).
            if ((!c.heldupgas.empty() || (!linkair.empty() && linkair[static_cast<std::size_t>(u)])) &&
                e.project.units[static_cast<std::size_t>(u)].type == ventedSumpType) {
                results(c, u).unittrans = 0;
                e.road.models.run(e, ventedSumpType, unit);
                unit = u;
            }
            runstep(s.conduitrun, e, unit);
            unit = u;
            runstep(s.collectunitbalance, e, unit);
            if (!held.empty())
                for (int l : held[static_cast<std::size_t>(u)]) {
                    c.linkhanded[static_cast<std::size_t>(l)] =
                        linkload(results(c, l), c.curcompound.mw);
                    holdlink(e, l, c.heldlinkloads[static_cast<std::size_t>(l)]);
                }
        }
        bool rebalance = false;
        for (int u : order) {
            rebalance = !settledloads(balanced[static_cast<std::size_t>(u)], lineloss(results(c, u)), floor);
            if (rebalance) break;
        }
        if (rebalance && c.stopflag != 1) {
            std::int16_t days = 0, single = 0;
            runstep(s.streambalance, e, days, single);
            for (int u = 1; u <= n; ++u) balanced[static_cast<std::size_t>(u)] = lineloss(results(c, u));
            moved = true;
        }
        bool same = !rebalance;
        for (std::size_t k = 0; k < order.size() && same; ++k) {
            const int u = order[k];
            same = settledloads(before[static_cast<std::size_t>(u)].v, lineloads(results(c, u), MW).v, floor);
        }
        // A sweep with the water and one against it may each hand the other
        // the loads it took, the one differing from the other in the last
        // places of a load that the air carries both ways (a line's take-up
        // from air drawn up it): every sweep after repeats the two, and the
        // water is balanced on the lines of the last. The rounding may also
        // come round in two such pairs (a covered sump whose water meets the
        // air a loop of links leads through its headspace, beside the
        // manhole the loop returns that air to): the sweep repeats the one
        // four back.
        const auto repeatsback = [&](std::size_t k) {
            if (same || k >= back.size()) return false;
            for (const int u : order)
                if (!settledloads(back[k][static_cast<std::size_t>(u)].v, lineloads(results(c, u), MW).v, floor))
                    return false;
            return true;
        };
        const bool repeats = repeatsback(0) || repeatsback(2);
        if ((sweep >= 6 && (same || repeats)) || c.stopflag == 1) {
            c.mostlinesweeps = std::max(c.mostlinesweeps, sweep);
            return moved;
        }
        back.insert(back.begin(), before);
        if (back.size() > 3) back.pop_back();
    }
    c.mostlinesweeps = std::max(c.mostlinesweeps, kMostSweeps);
    // The unit whose loads changed most in the last sweep, as a share of
    // the largest of them.
    int worst = 0;
    double most = 0, change = 0, load = 0;
    for (int u : order) {
        const auto& a = before[static_cast<std::size_t>(u)].v;
        const auto b = lineloads(results(c, u), MW).v;
        double big = 0, step = 0;
        for (std::size_t k = 0; k < a.size(); ++k) {
            big = std::max({big, std::fabs(static_cast<double>(a[k])), std::fabs(static_cast<double>(b[k]))});
            step = std::max(step, std::fabs(static_cast<double>(a[k]) - b[k]));
        }
        const double share = big > 0 ? step / big : 0;
        if (worst == 0 || share > most) {
            worst = u;
            most = share;
            change = step;
            load = big;
        }
    }
    char figures[96];
    std::snprintf(figures, sizeof figures, "%.3g g/s of its %.3g g/s", change, load);
    stopcompound(e, worst,
                 "the loads of its collection lines did not settle in" + numtext(kMostSweeps) +
                     " sweeps: they still change by " + figures +
                     " from sweep to sweep, so that what the line air carries and what the water carries do not agree",
                 ". Change the air its lines or vent links carry (a smaller draw, or a link led elsewhere), so that "
                 "what goes round the lines has a steady state.",
                 StopCause::Compound, "line sweeps");
    return moved;
}

// The passes added at most when the lines keep changing what the water
// carries to the units below.
constexpr int kMoreLinePasses = 10;

// The passes added at most while a unit on a recycle still works on another
// load than reaches it and that gap keeps closing. Each pass works the units
// out on what the lines' air and the round brought in the pass before: where
// a large air flow ties a unit's headspace to its neighbours' (a vent link
// of 50,000 cm3/s or more into a junction box beside a recycle of 0.9), the
// gap changes sign from pass to pass and closes by some 15 % a pass, and
// comes down to the last places of the loads in some 60 passes. A gap that
// has not closed by half in kStalledPasses passes is closing no more.
constexpr int kMoreRecyclePasses = 200;
constexpr int kStalledPasses = 10;

// Whether the gap a unit on a recycle leaves (recyclegap) still closes, pass
// after pass: it closes while it comes down by half within kStalledPasses
// passes. A gap closed to none closes no more.
class GapClosing {
public:
    void after(double gap) {
        if (gap < narrowest_ / 2 || (gap == 0 && narrowest_ != 0)) {
            narrowest_ = gap;
            still_ = 0;
        } else {
            ++still_;
        }
    }
    bool closing() const { return still_ < kStalledPasses; }

private:
    double narrowest_ = std::numeric_limits<double>::infinity();
    int still_ = 0;
};

// How far a unit on a recycle worked on another load than now reaches it,
// the largest share of the two loads: the units of a round are calculated
// one after the other, and what the later ones lose changes the load the
// round brings back to the first.
double recyclegap(const Calc& c, const std::vector<char>& recycle, const std::vector<double>& workedon) {
    double most = 0;
    for (std::size_t u = 1; u < recycle.size(); ++u) {
        if (!recycle[u]) continue;
        const double a = workedon[u], b = c.unitresults[u].cin;
        const double scale = std::max(std::fabs(a), std::fabs(b));
        if (scale > 0) most = std::max(most, std::fabs(a - b) / scale);
        else if (!(a == b)) most = std::numeric_limits<double>::infinity(); // no number
    }
    return most;
}

// Whether a unit that vent links end at took in other gas than they carry
// now: a link carries what its start unit hands it in the pass, a
// collection unit's line gas only once the lines are swept after every
// unit's model, and a unit worked out before that took in what the links
// carried before. What settles within the rounding of the unit's own loads,
// far within the balance check of the unit, is the same.
bool linkgasuntaken(const Project& p, const Calc& c) {
    const std::vector<LinkDelivery> deliveries = linkdeliveries(p, c);
    if (deliveries.empty()) return false;
    const UnitNeighbours near(p);
    for (const LinkDelivery& d : deliveries) {
        const double miss = std::fabs(d.taken - d.carried);
        // A unit whose stage works its water against that gas hands on the
        // mixture it made of it, to the units its line air reaches: it takes
        // in what the links carry to the rounding of the loads.
        const bool stage = stagemeetslinkgas(p.units[static_cast<std::size_t>(d.unit)]);
        if ((stage || !(miss <= 0.1 * handoverroom(p, c, d.unit, d.taken, d.carried, near))) &&
            !settled(std::array<double, 1>{d.taken}, std::array<double, 1>{d.carried}))
            return true;
    }
    return false;
}

// A stop's note with every figure in it (a run of digits, with its point,
// sign and exponent) made "#".
std::string withoutfigures(const std::string& note) {
    std::string out;
    for (std::size_t k = 0; k < note.size();) {
        const auto digit = [&](std::size_t i) { return i < note.size() && note[i] >= '0' && note[i] <= '9'; };
        if (!digit(k) && !(note[k] == '.' && digit(k + 1))) {
            out += note[k++];
            continue;
        }
        while (digit(k) || note[k] == '.') ++k;
        if (k < note.size() && (note[k] == 'e' || note[k] == 'E') &&
            (digit(k + 1) || ((note[k + 1] == '-' || note[k + 1] == '+') && digit(k + 2)))) {
            k += 2;
            while (digit(k)) ++k;
        }
        if (!out.empty() && (out.back() == '-' || out.back() == '+')) out.pop_back();
        out += '#';
    }
    return out;
}

} // namespace

void stopcompound(Engine& e, int unit, const ResultFault& fault) {
    std::string value;
    if (std::isnan(fault.value)) value = "a value that is no number";
    else if (std::isinf(fault.value)) value = "an infinite value";
    else {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", fault.value);
        value = text;
    }
    const std::string what = fault.what == "value" ? std::string() : std::string(fault.what) + " ";
    stopcompound(e, unit, "its " + what + std::string(fault.field) + " came out as " + value,
                 ", which no result can be. The compound's results are cleared; check the values of the unit and "
                 "of what enters it.",
                 StopCause::Compound, "result " + std::string(fault.what) + " " + std::string(fault.field));
}

void stopcompound(Engine& e, int unit, const std::string& reason, const std::string& advice, StopCause cause,
                  const std::string& what) {
    Calc& c = e.calc;
    if (c.faultunit != 0) return;
    c.faultunit = static_cast<std::int16_t>(unit);
    c.faultofflows = cause == StopCause::Flows;
    if (c.running > 0 && c.stopflag != 1) {
        c.stopflag = 1;
        c.faultstop = true;
    }
    const std::string where = unit < 1 ? std::string() : " at " + e.project.unitcalled(unit);
    // The whole note, what to change included: every place that shows the
    // stop shows this text.
    c.stopnote = "The calculation of " + std::string(trimright(c.curcompound.name)) + " stopped" + where + ": " +
                 reason + advice;
    if (!c.stopnote.ends_with('.')) c.stopnote += '.';
    // One action of the user that calculates the compound again (a summary
    // over all compounds, the cases of a sweep) names its stop once: the
    // same compound, unit and cause, whatever figures (or which way a
    // balance misses) each calculation gave.
    if (!advice.empty())
        roadmessageonce(e,
                        "stop " + std::to_string(c.curcompound.number) + " at " + std::to_string(unit) + ": " +
                            (what.empty() ? withoutfigures(reason) : what),
                        c.stopnote, "Calculation");
}

void showprogress(Engine& e, double percent) {
    if (percent == 0) e.window.showprogressdisplay();
    else if (percent > -1) e.window.setprogresswidth(30 * percent);
    else e.window.hideprogressdisplay();
}

void calcsystem(Engine& e, int keepvent) {
    Calc& c = e.calc;
    const Steps& s = e.road.steps;
    e.window.setcompoundcaption(c.curcompound.name);
    // The results are this compound's from here on; a step that stops it
    // (air flows that do not balance) says so in stopnote.
    c.resultcompound = c.curcompound;
    c.resultstate = Calc::Results::None;
    c.passesmade = 0;
    // A stop the routing of this compound made before keeps its note.
    if (c.faultunit == 0) c.stopnote.clear();
    // A compound that holds a value no compound can have (a negative Kmax,
    // a molecular weight that is no number) is not calculated: its stop
    // names the compound's field, not a unit that received it.
    if (const std::vector<RefusedValue> bad = compoundrecrefusals(c.curcompound); !bad.empty()) {
        std::string reason;
        for (const RefusedValue& r : bad)
            reason += (reason.empty() ? "its " : "; its ") + compoundfieldcaption(r.field) + " value " +
                      refusednumber(r.value) + " " + r.why;
        stopcompound(e, 0, reason,
                     ". Give the compound a value its models can take (its editing window) and calculate again.");
        if (c.faultunit == 0) c.faultunit = -1;
        return;
    }
    reportpasslimits(e);
    runstep(s.depthflow, e);
    e.window.setprogresstext("vent flow");
    showprogress(e, 0);
    // The gas-side neighbours of the network, for every lookup until the
    // calculation ends (the air-flow network's among them).
    const GasTableScope gastable(e.project, c.gasneighbours);
    if (keepvent != 1) runstep(s.ventflow, e);
    else if (!c.unsettledair.empty()) stopcompound(e, c.unsettledairunit, c.unsettledair, {}, StopCause::Flows);

    const int passes = systempasses(e.project);
    c.mostlinesweeps = 0;
    c.heldlinkloads.clear();
    c.linkhanded.clear();
    resetresults(e.project, c);
    std::int16_t days = 0, single = 0;
    runstep(s.streambalance, e, days, single);

    const std::string caption = "concentrations " + c.curcompound.name.substr(0, 10) + "...";
    // The compound is balanced again after every unit, so that the units
    // after it work on the load it leaves, not on the load before its
    // losses: with every unit calculated after those that feed it, one pass
    // gives emissions that close with what enters. Where the network allows it,
    // only what the unit changed is carried on (PassBalance), and the solids
    // are routed again only when the unit changed what they read or left.
    PassBalance balance(e);
    const bool carried = balance.carriesunits() && isown(s.streambalance, &streambalance) &&
                         isown(s.solidsflows, &solidsflows) && isown(s.dissolvedflows, &dissolvedflows);
    // Every unit is calculated after the units that feed it, so that its
    // model works on the load that reaches it, not on the load before the
    // losses upstream.
    const std::vector<int> order = calculationorder(e.project);
    balance.calculatedin(order);
    // The facility's balance check follows the units in the same order.
    c.resultorder = order;
    // The load each unit on a recycle worked on in the pass: while one of
    // them has changed since, another pass works them out on what the
    // round brings back (with loss fractions that do not follow the load,
    // one more pass).
    const std::vector<char> recycle = recycleunits(e.project);
    // The units on a round, for the models while the passes run.
    struct Rounds {
        Calc& c;
        ~Rounds() { c.roundunits.clear(); }
    } rounds{c};
    c.roundunits = recycle;
    std::vector<double> workedon(recycle.size(), 0.0);
    // What the vent links on a loop carry round (GasLoops).
    GasLoops loops(e, recycle, order);
    // One system pass, shown as `percent` done; false when the calculation
    // ended in it (a stop request, or the one-unit report closed). `changed`:
    // the lines' air changed what the water carries to the units below, a
    // unit on a recycle worked on another load than now reaches it, or a unit
    // took in other gas than its vent links now carry.
    bool changed = false;
    // A unit on a recycle worked on another load than now reaches it (`gap`,
    // as a share of the load), or took in other gas than its links carry.
    bool stale = false;
    double gap = 0;
    const auto onepass = [&](double percent) -> bool {
        if (c.stopflag == 1) return false;
        ++c.passesmade;
        e.window.setprogresstext(caption);
        showprogress(e, percent);
        e.platform.events.giveTurn();

        balance.drop();
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int u = order[k];
            c.currentunit = static_cast<std::int16_t>(u);
            c.currenttype = e.project.units[static_cast<std::size_t>(u)].type;
            float inflow = 0;
            std::int16_t gaswaste = 0;
            runstep(s.wasteinflow, e, c.currentunit, inflow, gaswaste);
            const bool skipping = carried && k > 0 && c.stopflag != 1;
            const RoutedFields before = skipping ? routedfields(e, u) : RoutedFields{};
            const std::array<float, 2> nitrogen = nitrogenterms(results(c, u));
            if (static_cast<std::size_t>(u) < recycle.size()) workedon[static_cast<std::size_t>(u)] = results(c, u).cin;
            calcunit(e, c.currentunit);
            // The organic nitrogen a livestock unit generates or converts
            // reaches the units below it in this pass, which read it from
            // what flows in (a field spreads the nitrogen that its pit
            // passes on after the pit's own losses).
            if (c.stopflag != 1 && nitrogenterms(results(c, u)) != nitrogen) runstep(s.nocflows, e);
            const bool routed = !skipping || c.stopflag == 1 || !(routedfields(e, u) == before);
            if (routed) {
                runstep(s.dissolvedflows, e);
                runstep(s.solidsflows, e);
            } else if (s.checkbalance) {
                checkrouting(e);
            }
            if (e.report.printdetails == 1) {
                closeunitreport(e, std::span(order).first(k + 1));
                return false;
            }
            c.fractionemitted = 0;
            if (carried && c.stopflag != 1) {
                std::string what;
                const int next = k + 1 < order.size() ? order[k + 1] : 0;
                if (!s.checkbalance) balance.afterunit(u, routed, next);
                else if (!balance.afterunitmatcheswhole(u, routed, next, what))
                    checkfailed("the balance carried on after unit" + numtext(u) + " differs at" + what);
            } else {
                balance.drop();
                std::int16_t unitdays = 0, unitsingle = 0;
                runstep(s.streambalance, e, unitdays, unitsingle);
            }
        }

        if (c.daysflag > 0) {
            yearshares(e);
        } else {
            days = 0;
            runstep(s.streambalance, e, days, single);
        }
        runstep(s.nocflows, e);
        runstep(s.socflows, e);
        loops.beforesweeps();
        bool moved = linesweeps(e, order);
        if (c.stopflag != 1 && loops.settlelinesinpass([&] {
                linesweeps(e, order);
                return c.stopflag != 1;
            }))
            moved = true;
        runstep(s.gaslinks, e);
        gap = recyclegap(c, recycle, workedon);
        stale = !(gap <= kSameRecycleLoad) || linkgasuntaken(e.project, c);
        changed = moved || stale;
        return true;
    };
    // When the lines' air changed what the water carries, or a unit took in
    // other gas than its vent links now carry, the models of the units below
    // worked on the load before: another pass works them out.
    // While the units on a recycle keep closing the gap between the loads
    // they worked on and those that reach them, more passes (see
    // kMoreRecyclePasses).
    int last = passes;
    GapClosing closing;
    for (int pass = 1; pass <= last; ++pass) {
        loops.beforepass();
        if (!onepass(100.0 * pass / last)) return;
        // A gap closed to none closes no more: where a unit still takes in
        // other gas than its vent links carry, the passes after the set ones
        // settle that (a link from MH-P5 to MH-P4 of the chem plant ran the
        // passes to their limit of 200 on it).
        closing.after(gap);
        if (!changed || pass != last) continue;
        if (last < passes + kMoreLinePasses || (stale && closing.closing() && last < passes + kMoreRecyclePasses))
            ++last;
    }
    if (passes > 0 && !loops.settle([&] { return onepass(100.0); }, [&] { return stale; })) return;
    // The steps that settle what goes round end on a pass of their own, which
    // may leave a unit on a water recycle worked out on another load than
    // now reaches it: a step that moves what the vent links carry moves what
    // the recycle brings back after the unit's model ran (a basin beside a
    // recycle of 0.9 kept the emission of a load 1.4e-4 larger than reached
    // it, and its own balance missed 1.3e-6 of its loads). More passes, while
    // that gap keeps closing, as after the set passes: every unit's figures
    // are then its model's on what reaches it. (Where the steps made no
    // pass, the set passes and those after them ended on that gap.)
    GapClosing settling;
    settling.after(gap);
    for (int more = 0; c.settlingpasses > 0 && !(gap <= kSameRecycleLoad) && settling.closing() &&
                       more < kMoreRecyclePasses;
         ++more) {
        if (!onepass(100.0)) return;
        settling.after(gap);
    }
    // The receptors sum what every unit emits once all of them are worked
    // out: in a pass, the units numbered after a receptor would still hold
    // the previous pass's emissions.
    for (std::int16_t u = 1; u <= unitlimit(e.project); ++u) {
        if (e.project.units[static_cast<std::size_t>(u)].type != receptorType) continue;
        std::int16_t unit = u;
        receptorstep(e, unit);
    }
    exitloads(e.project, c);
}

void clearemissions(resultrec& r) {
    r.ewaste = r.eendofline = r.eheadin = r.eheadout = r.eline = 0;
    r.fedrop = r.fevent = r.feline = r.feunit = r.fbio = 0;
    r.foil = 0;
    r.fsludge = r.fsolids = r.e = 0;
    // What a unit adds is booked by its model in the passes; an earlier
    // calculation's addition, or the waste lying in an exposed waste, would
    // enter the stream balance again.
    r.unittrans = 0;
    r.passinggas = 0;
    r.cexposed = 0;
}

void resetresults(const Project& project, Calc& calc) {
    for (int u = 1; u <= unitlimit(project); ++u) clearemissions(results(calc, u));
}

void clearcompoundresults(Project& project, Calc& calc) {
    for (resultrec& r : calc.unitresults) {
        for (const ResultSlot& slot : resultslots())
            if (slot.kind == SlotKind::Single || slot.kind == SlotKind::Double) setslotvalue(r, slot.slot, 0);
        r.cexposed = 0; // held in no slot
        r.fkept = 0;    // nor this
        r.passinggas = 0;
    }
    // The nitrogen table holds the rows of the livestock units for ammonia
    // (a calculation of another compound leaves them): emptied when a value
    // of it is no finite number.
    for (const NitrogenRow& row : calc.nitrogentable)
        if (!std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); })) {
            emptynitrogentable(calc.nitrogentable);
            break;
        }
    const int c = calc.compoundindex;
    for (receptorrow& row : calc.receptors)
        if (c >= 1 && c < static_cast<int>(row.conc.size())) row.conc[static_cast<std::size_t>(c)] = 0;
    calc.receptorfactors.fill(0);
    calc.partitionconc.fill(0);
    calc.fractionemitted = 0;
    // The waste drops store the fraction they emit in their wastes.
    for (wasterec& w : project.wastes)
        if (!std::isfinite(w.dropfraction)) w.dropfraction = 0;
}

void clearunitresults(Calc& calc, int unit) {
    if (unit < 0 || unit > lastResultUnit) return;
    resultrec& r = results(calc, unit);
    for (double* f : {&r.cwaste, &r.cvent, &r.ewaste, &r.eendofline, &r.eheadin, &r.eheadout, &r.eline, &r.eunit,
                      &r.ehub, &r.cup, &r.cin, &r.cline, &r.cout, &r.crem, &r.cmtr, &r.yin, &r.yventout, &r.yup,
                      &r.ytoup, &r.yline, &r.yout, &r.yvent, &r.vin, &r.vup, &r.vline, &r.vout, &r.vvent,
                      &r.fedrop, &r.fevent, &r.feline, &r.fewind, &r.feunit, &r.fbio, &r.fsludge, &r.fsolids, &r.fe,
                      &r.econtrol, &r.e, &r.unittrans, &r.cexposed, &r.cremhyd})
        *f = 0;
    for (float* f : {&r.gastempin, &r.fdissol, &r.bios, &r.bioadd, &r.fflow, &r.area, &r.nocout, &r.nocadd,
                     &r.nocloss, &r.socout})
        *f = 0;
    r.foil = 0;
}

void clearhead(Calc& calc) {
    for (int u = 1; u <= lastResultUnit; ++u) clearunitresults(calc, u);
    calc.resultorder.clear();
    calc.resultstate = Calc::Results::None;
    calc.stopnote.clear();
}

void exitloads(const Project& project, Calc& calc) {
    for (int u = 1; u <= unitlimit(project); ++u) {
        resultrec& r = results(calc, u);
        r.exitload = project.units[static_cast<std::size_t>(u)].endunit == u ? r.cout : 0.0;
    }
}

double systeminput(const Project& project, const Calc& calc) {
    double waste = 0, generation = 0;
    systemloads(project, calc, waste, generation);
    return waste + generation;
}

} // namespace tarven
