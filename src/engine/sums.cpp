#include "engine/sums.h"

#include "core/idealgas.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/divert.h"
#include "engine/driver.h"
#include "engine/emittedloads.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/system.h"
#include "engine/wastecodes.h"

#include "platform/headless.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace tarven {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

int unitlimit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }

bool validelement(int i) { return i >= 0 && i <= lastResultUnit; }

// The inlet wastes of a unit tagged "DIVERT", each with its flow and its
// concentration of compound k (0 for a compound outside 1 to 100).
template <class F>
void divertinlets(const Project& project, int unit, int k, F&& f) {
    if (unit < 0 || unit > optimizeElement) return;
    const unitrec& u = project.units[at(unit)];
    for (int w : {u.waste, u.waste2, u.waste3}) {
        if (w < 1 || w > lastWaste) continue;
        const wasterec& waste = project.wastes[at(w)];
        if (!waste.code.str().starts_with(divertCode)) continue;
        const float conc = k >= 1 && k <= lastWaste ? waste.conc[at(k)] : 0.0f;
        f(static_cast<double>(waste.flow), static_cast<double>(conc));
    }
}

} // namespace

CompoundSums::CompoundSums() { clear(); }

compoundsumrec CompoundSums::sums(int i) const { return validelement(i) ? rows_[at(i)] : compoundsumrec{}; }

const std::string& CompoundSums::stopped(int i) const {
    static const std::string none;
    return validelement(i) ? stopped_[at(i)] : none;
}

std::int16_t CompoundSums::colunit(int c) const { return c >= 1 && c <= columncount() ? colunit_[at(c)] : std::int16_t{0}; }

int CompoundSums::columnof(int unit) const { return validelement(unit) ? columnof_[at(unit)] : 0; }

sumcolumn CompoundSums::column(int i, int c) const {
    if (!validelement(i) || c < 1) return {};
    const auto& row = columns_[at(i)];
    return at(c) < row.size() ? row[at(c)] : sumcolumn{};
}

void CompoundSums::clear() {
    rows_.fill(compoundsumrec{});
    stopped_.fill(std::string());
    colunit_.assign(1, 0);
    columnof_.fill(0);
    columns_.assign(lastResultUnit + 1, {});
}

bool sumsfollow(const Project& project) {
    return project.sumsvalid == 2 && !project.sumsimage.empty() && isprojectimage(project, project.sumsimage);
}

bool sumscurrent(Project& project, int count) {
    if (project.sumscount == std::clamp(count, 0, lastCompound) && sumsfollow(project)) return true;
    project.sumsvalid = 0;
    return false;
}

void stampsums(Project& project, int count) {
    project.sumsimage = projectimage(project);
    project.sumscount = count;
}

void CompoundSums::store(int i, const compoundfinding& found) {
    if (!validelement(i)) return;
    const bool figures = found.hasnumber && found.stopped.empty();
    rows_[at(i)] = figures ? found.sums : compoundsumrec{};
    stopped_[at(i)] = found.hasnumber ? found.stopped : std::string();
    auto& row = columns_[at(i)];
    row.clear();
    if (!figures) return;
    for (const compoundfinding::emitter& em : found.emitters) {
        if (!validelement(em.unit) || em.unit == 0) continue;
        int& c = columnof_[at(em.unit)];
        if (c == 0) {
            c = static_cast<int>(colunit_.size());
            colunit_.push_back(em.unit);
        }
        if (row.size() <= at(c)) row.resize(at(c) + 1);
        row[at(c)] = em.values;
        auto& totals = columns_[0];
        if (totals.size() <= at(c)) totals.resize(at(c) + 1);
        totals[at(c)].colemission += em.values.colemission;
    }
}

namespace {

// What the gas streams of unit j bring (g/s of compound k): a waste tagged
// "GAS" at a unit that a vent link starts at feeds that link (its gas at the
// waste's concentration, mole fraction in ppm), which carries it to the
// unit it ends at; the stream balance gives such a waste no load in the
// water. 0 for a compound outside 1 to 100. `near`: the project's neighbour
// lists where the caller has them; without them the link is looked up as
// firstlinkof looks it up.
double gasstreamloads(const Project& project, const Calc& calc, int j, const UnitNeighbours* near) {
    const int k = calc.compoundindex;
    if (k < 1 || k > lastWaste) return 0;
    const unitrec& u = project.units[at(j)];
    // Only a unit with a gas stream can feed a link: the links are looked
    // for there alone.
    bool gas = false;
    for (int w : {u.waste, u.waste2, u.waste3}) gas = gas || (w >= 1 && w <= lastWaste && isgaswaste(project.wastes[at(w)]));
    if (!gas) return 0;
    const bool linked = near ? !near->links(j).empty() : firstlinkof(project, &calc, j) != 0;
    if (!linked) return 0;
    double load = 0;
    for (int w : {u.waste, u.waste2, u.waste3}) {
        if (w < 1 || w > lastWaste || !isgaswaste(project.wastes[at(w)])) continue;
        const wasterec& gas = project.wastes[at(w)];
        load += gas.conc[at(k)] / 1000000.0 * gasstreammoles(gas) * calc.curcompound.mw;
    }
    return load;
}

// unitsystemloads, with the project's neighbour lists where the caller has
// them.
void systemloadsat(const Project& project, const Calc& calc, int j, const UnitNeighbours* near, double& waste,
                   double& generation) {
    waste = 0;
    generation = 0;
    if (j < 1 || j > unitlimit(project)) return;
    const int k = calc.compoundindex;
    const resultrec& r = calc.unitresults[at(j)];
    waste = static_cast<double>(r.cwaste) + gasstreamloads(project, calc, j, near);
    // A livestock unit's addition holds what it forms and what its vent
    // links bring it (a gas stream, counted where it enters).
    generation = formedload(project.units[at(j)], r);
    if (k >= 1 && k <= lastWaste)
        divertinlets(project, j, k, [&](double flow, double conc) { waste -= conc * flow / 1000; });
}

} // namespace

void unitsystemloads(const Project& project, const Calc& calc, int j, double& waste, double& generation) {
    systemloadsat(project, calc, j, nullptr, waste, generation);
}

void systemloads(const Project& project, const Calc& calc, double& waste, double& generation) {
    waste = 0;
    generation = 0;
    // The links that gas streams feed, looked up in lists built once.
    const UnitNeighbours near(project);
    for (int j = 1; j <= unitlimit(project); ++j) {
        double w = 0, g = 0;
        systemloadsat(project, calc, j, &near, w, g);
        waste += w;
        generation += g;
    }
}

namespace {

// What a unit adds to the load entering it: in a treatment unit what its
// arriving gas brings, in a livestock unit what forms in it. (What the water
// of a collection unit takes up, a weir's included, it takes from the line
// air that reaches its headspace, which its balance books as arriving.)
double unitaddition(const unitrec& unit, const resultrec& r) {
    const bool adds = unit.type >= 17;
    return adds ? r.unittrans : 0.0;
}

} // namespace

unitbalance balanceofunit(const unitrec& unit, const resultrec& r) {
    unitbalance b;
    b.entering = static_cast<double>(r.cwaste) + r.cup + unitaddition(unit, r);
    b.emitted = r.e;
    b.biodegraded = r.crem;
    b.removed = static_cast<double>(r.econtrol) + keptload(r);
    const double sorbedshare = std::clamp(static_cast<double>(r.fsludge) + r.fsolids, 0.0, 1.0);
    b.sorbed = sorbedshare * r.cout;
    b.passedon = static_cast<double>(r.cout) - b.sorbed;
    return b;
}

UnitNeighbours::UnitNeighbours(const Project& project) : n_(unitlimit(project)) {
    // Each unit ends at one unit and starts at one: every list together
    // holds at most one entry per unit. Counted first, then laid out in
    // number order.
    auto inside = [this](int v) { return v >= 1 && v <= n_; };
    for (int j = 1; j <= n_; ++j) {
        const unitrec& unit = project.units[at(j)];
        if (inside(unit.endunit) && unit.endunit != j) ++upfirst_[at(unit.endunit) + 1];
        if (unit.type == 16 && inside(unit.startunit)) ++linkfirst_[at(unit.startunit) + 1];
    }
    for (std::size_t i = 1; i < upfirst_.size(); ++i) {
        upfirst_[i] = static_cast<std::int16_t>(upfirst_[i] + upfirst_[i - 1]);
        linkfirst_[i] = static_cast<std::int16_t>(linkfirst_[i] + linkfirst_[i - 1]);
    }
    Firsts upnext = upfirst_, linknext = linkfirst_;
    for (int j = 1; j <= n_; ++j) {
        const unitrec& unit = project.units[at(j)];
        if (inside(unit.endunit) && unit.endunit != j) up_[at(upnext[at(unit.endunit)]++)] = static_cast<std::int16_t>(j);
        if (unit.type == 16 && inside(unit.startunit))
            link_[at(linknext[at(unit.startunit)]++)] = static_cast<std::int16_t>(j);
    }
}

namespace {

// The units other than u that end at it and the vent links that start at
// it, each in number order.
struct Around {
    std::span<const std::int16_t> upstream, links;
};

Around aroundof(const UnitNeighbours& near, int u) { return {near.upstream(u), near.links(u)}; }

// The lists of the neighbour lists of the calculation or report in progress
// (GasTableScope), where it has them: the same units in the same order as
// UnitNeighbours gives, without a walk over the units.
std::optional<Around> listedaround(const Project& project, const Calc& calc, int u) {
    const GasNeighbours* g = currentgasneighbours(project, &calc);
    if (g == nullptr) return std::nullopt;
    return Around{g->upstream[at(u)], g->linksfrom[at(u)]};
}

// carriedbylinks, of the links that start at u.
std::vector<linkcarry> carriedby(const Project& project, const Calc& calc, int u,
                                 std::span<const std::int16_t> links) {
    std::vector<linkcarry> out;
    if (project.units[at(u)].type <= 16) return out;
    for (int l : links) {
        const unitrec& link = project.units[at(l)];
        if (calc.ventrec[at(l)].ventfix == 4) continue;
        // What the link takes of the unit's gas, as the unit handed it on.
        out.push_back({l, link.endunit, std::max(0.0, calc.unitresults[at(l)].vup)});
    }
    return out;
}

unitbalance balancein(const Project& project, const Calc& calc, int u, const Around& around) {
    const int n = unitlimit(project);
    if (u < 1 || u > n) return {};
    const unitrec& unit = project.units[at(u)];
    const resultrec& r = calc.unitresults[at(u)];
    unitbalance b = balanceofunit(unit, r);
    b.diverted = divertedload(calc, u);
    if (b.diverted != 0) {
        // The unit's sorbed share is of all it sends on, its diversions'
        // flows taken in with its own (the partition's mixture): what its
        // diversions carry sorbed on their solids and biomass leaves sorbed
        // too (a clarifier's sludge lines), not in the water.
        const double on = static_cast<double>(r.cout) + b.diverted;
        b.sorbed = std::clamp(static_cast<double>(r.fsludge) + r.fsolids, 0.0, 1.0) * on;
        b.passedon = std::max(0.0, static_cast<double>(r.cout) - b.sorbed);
        b.diverted = on - b.sorbed - b.passedon;
    }
    if (unit.type == 16) {
        // A vent link takes in the gas it carries (what it draws from its
        // start unit and what the links that end at it bring) and lets it
        // out to the air where it discharges (its end-of-line emission),
        // else carries it on to the unit it ends at.
        const double load = std::max(0.0, linkload(calc.unitresults[at(u)], calc.curcompound.mw));
        b.entering = std::max(load, b.emitted);
        if (!(b.emitted > 0)) b.passedonbylink = load;
        return b;
    }
    if (unit.type > 16) {
        for (const linkcarry& c : carriedby(project, calc, u, around.links)) b.passedonbylink += c.load;
        return b;
    }
    const double MW = calc.curcompound.mw;
    // The line of unit j when it carries air between j and the collection
    // unit it ends at: g/s towards that unit (below 0: coming from it).
    auto line = [&](int j) -> std::optional<double> {
        const unitrec& from = project.units[at(j)];
        const int end = from.endunit;
        if (end == j || end < 1 || end > n || from.type >= 16 || project.units[at(end)].type >= 16) return {};
        if (calc.ventrec[at(j)].linestate != 0) return {};
        // What crosses the end of the line: gas drawn up from below
        // (gmout below 0) as the engine books it in vout.
        return lineendload(calc.unitresults[at(j)], MW);
    };
    auto book = [&b](double in) {
        if (in > 0) b.arrivingbygas += in;
        else b.passedonbygas -= in;
    };
    if (const auto own = line(u)) book(-*own);
    for (int j : around.upstream)
        if (const auto feeder = line(j)) book(*feeder);
    // The gas vent links bring to the unit, and what the link that takes
    // the unit's gas carries on from it.
    book(calc.unitresults[at(u)].vup);
    auto carried = [&b](double out) {
        if (out > 0) b.passedonbylink += out;
        else b.arrivingbygas -= out;
    };
    // Every link the unit starts carries its share of the unit's gas (the
    // onward link with it what other links bring), on a loop of links too,
    // where the unit keeps what arrives and its links carry their draw
    // alone. A link a gas stream feeds carries the stream, not the unit's gas.
    for (int l : around.links)
        if (calc.ventrec[at(l)].ventfix != 4) carried(linkload(calc.unitresults[at(l)], MW));
    b.entering += b.arrivingbygas;
    return b;
}

} // namespace

unitbalance balanceofunit(const Project& project, const Calc& calc, int u) {
    if (u < 1 || u > unitlimit(project)) return {};
    if (const std::optional<Around> listed = listedaround(project, calc, u))
        return balancein(project, calc, u, *listed);
    return balancein(project, calc, u, aroundof(UnitNeighbours(project), u));
}

unitbalance balanceofunit(const Project& project, const Calc& calc, int u, const UnitNeighbours& near) {
    if (u < 1 || u > unitlimit(project)) return {};
    return balancein(project, calc, u, aroundof(near, u));
}

namespace {

bool treatmenttype(int type) { return (type >= 17 && type <= 45) || type == 55 || type == 56; }

// The emitted loads of unit `unit` whose results are r and balance b: a
// treatment unit's emission (after its control device), any other unit's
// own emission (ownemission), and all that enters it.
emittedloads emittedof(const unitrec& unit, const resultrec& r, const unitbalance& b, double floor) {
    if (!(b.entering > 0 && b.entering >= floor)) return {};
    const double own = treatmenttype(unit.type) ? b.emitted : static_cast<double>(ownemission(r));
    return {own, b.entering};
}

} // namespace

emittedloads emittedpart(const Project& project, const Calc& calc, int u) {
    return emittedpart(project, calc, u, tracefloor(project, calc));
}

emittedloads emittedpart(const Project& project, const Calc& calc, int u, double floor) {
    if (u < 1 || u > unitlimit(project)) return {};
    return emittedof(project.units[at(u)], calc.unitresults[at(u)], balanceofunit(project, calc, u), floor);
}

float emittedshare(const Project& project, const Calc& calc, int u) {
    return emittedpart(project, calc, u).share();
}

float emittedshare(const Project& project, const Calc& calc, int u, double floor) {
    return emittedpart(project, calc, u, floor).share();
}

double modelbase(const Project& project, const Calc& calc, int u) {
    if (u < 1 || u > unitlimit(project)) return 0;
    const resultrec& r = calc.unitresults[at(u)];
    const double water = realload(r.cin);
    return water + (modeltakesgas(project.units[at(u)].type) ? realload(r.unittrans) : 0.0);
}

std::optional<float> givenoffshare(const Project& project, const Calc& calc, int u) {
    if (u < 1 || u > unitlimit(project)) return std::nullopt;
    const int type = project.units[at(u)].type;
    const resultrec& r = calc.unitresults[at(u)];
    if (type >= 1 && type <= 15) return r.feunit;
    if (!treatmenttype(type)) return std::nullopt;
    const bool links = !carriedbylinks(project, calc, u).empty();
    // A unit whose gas passes its control device gives off to its gas what
    // reaches the air at it and what the device takes.
    const double control = realload(r.econtrol);
    if (!links && !(control > 0)) return std::nullopt;
    const ventexit g = ventexitgas(project, calc, u);
    const double base = modelbase(project, calc, u);
    const double given = realload((links ? g.load : static_cast<double>(r.e) + control) - g.passing);
    return base > 0 ? static_cast<float>(std::clamp(given / base, 0.0, 1.0)) : 0.0f;
}

ventexit ventexitgas(const Project& project, const Calc& calc, int u) {
    ventexit g;
    if (u < 1 || u > unitlimit(project)) return g;
    const resultrec& q = calc.unitresults[at(u)];
    const int type = project.units[at(u)].type;
    const double mw = calc.curcompound.mw;
    // cm3/s of `mol` mol/s at T C; none at or below absolute zero.
    const auto volume = [](double mol, double T) { return T > -gasZeroC ? mol / gasmolarity(T) : 0.0; };
    double heat = 0;
    const auto add = [&](double m, double load, double v, double dry, double T) {
        g.mol += m;
        g.load += load;
        g.volume += v;
        g.dry += dry;
        heat += m * T;
    };
    // The gas the unit's vent links bring, where its model takes in none,
    // leaves with its own.
    const double passing = addsarrivinggas(type) && type != 18 ? std::max(0.0, q.gmup) : 0.0;
    if (passing > 0) g.passing = std::max(0.0, q.vup);
    const double T = q.gastemp;
    g.link = firstlinkof(project, &calc, u);
    if (g.link == 0) {
        // All of it to the air at the unit: the model's vent gas (moved to
        // the gas leaving the unit) and what passes through. A unit with no
        // vent gas (an open surface alone) lets none out by a vent.
        const double own = std::max(0.0, q.gmout);
        add(own, own * q.yout * mw, volume(own, T), std::min(static_cast<double>(q.gmdry), own), T);
        if (passing > 0) add(passing, q.vup, volume(passing, q.gastempin), q.gmdryin, q.gastempin);
        g.toair = g.load;
    } else {
        const unitrec& link = project.units[at(g.link)];
        const resultrec& lr = calc.unitresults[at(g.link)];
        add(lr.gmvent, lr.vup, link.uvent, link.rsv4, link.temp);
        // What the link does not take of it leaves to the air at the unit.
        const double air = std::max(0.0, static_cast<double>(q.gmvent) + passing - lr.gmvent);
        const double dry = q.gmvent > 0 ? air * q.gmdry / q.gmvent : 0.0;
        add(air, q.e, volume(air, T), dry, T);
        g.tolink = lr.vup;
        g.toair = q.e;
    }
    g.temperature = g.mol > 0 ? heat / g.mol : T;
    return g;
}

std::string sharefigure(double share) {
    static const NumberMask exponent("0.###e+##"), decimals("0.#####");
    // (The bound as a single holds it, as the shares are kept.) A share
    // below 0, of a unit that draws gas in, goes by its magnitude: "-2.e-6",
    // which five decimals would show as "-0".
    const double magnitude = std::fabs(share);
    return magnitude > 0 && magnitude < static_cast<double>(0.0001f) ? exponent.figure(share) : decimals.figure(share);
}

std::vector<linkcarry> carriedbylinks(const Project& project, const Calc& calc, int u) {
    if (u < 1 || u > unitlimit(project)) return {};
    return carriedby(project, calc, u, linksfromof(project, &calc, u));
}

std::vector<linkcarry> carriedbylinks(const Project& project, const Calc& calc, int u, const UnitNeighbours& near) {
    if (u < 1 || u > unitlimit(project)) return {};
    return carriedby(project, calc, u, near.links(u));
}

double tracefloor(const Project& project, const Calc& calc) {
    // The flow of every waste inlet of every unit (each brings its trace),
    // or the most water a unit carries, where that is more.
    double flow = 0, most = 0;
    for (int j = 1; j <= unitlimit(project); ++j) {
        const unitrec& u = project.units[at(j)];
        if (u.type == 0) continue;
        for (int w : {static_cast<int>(u.waste), static_cast<int>(u.waste2), static_cast<int>(u.waste3)})
            if (w >= 1 && w <= lastWaste) flow += std::fabs(static_cast<double>(project.wastes[at(w)].flow));
        const double water = std::fabs(static_cast<double>(calc.unitresults[at(j)].uwflow));
        if (std::isfinite(water)) most = std::max(most, water);
    }
    return 1e-20 * std::max(flow, most);
}

compoundsumrec findsums(const Project& project, const Calc& calc, float& sumOil) {
    compoundsumrec s;
    double waste = 0, generation = 0;
    systemloads(project, calc, waste, generation);
    sumOil = 0;
    // A compound that only traces bring enters nothing: no load, no shares.
    if (std::fabs(generation + waste) < tracefloor(project, calc)) return s;
    s.sumWaste = static_cast<float>(waste);
    s.sumGeneration = static_cast<float>(generation);
    const double P = generation + waste;
    if (!(P > 0)) return s;

    double collect = 0, emis = 0, annual = 0, ads = 0, oil = 0, exit = 0, remov = 0, remain = 0, control = 0;
    for (int j = 1; j <= unitlimit(project); ++j) {
        const unitrec& u = project.units[at(j)];
        const resultrec& r = calc.unitresults[at(j)];
        const double share = r.e / P;
        if (u.type < 17) collect += share;
        emis += share;
        annual += r.yearshare * share;
        if (u.endunit == j) {
            ads += static_cast<double>(r.fsludge) * r.cout / P;
            oil += r.cin * r.foil / P;
            exit += r.cout / P;
        }
        remov += r.crem / P;
        remain += keptload(r) / P;
        control += r.econtrol / P;
    }
    s.sumcollect = static_cast<float>(collect);
    s.sumEmis = static_cast<float>(emis);
    s.sumAds = static_cast<float>(ads);
    s.sumExit = static_cast<float>(exit);
    s.sumRemov = static_cast<float>(remov);
    s.sumRemain = static_cast<float>(remain);
    s.sumcontrol = static_cast<float>(control);
    s.sumannual = emis > 0 ? static_cast<float>(annual / emis) : 0.0f;
    sumOil = static_cast<float>(oil);
    return s;
}

compoundsumrec findsums(const Project& project, const Calc& calc) {
    float oil = 0;
    return findsums(project, calc, oil);
}

compoundfinding findcompound(const Project& project, const Calc& calc) {
    compoundfinding f;
    f.hasnumber = calc.curcompound.number > 0;
    if (!f.hasnumber) return f;
    if (calc.resultsstopped()) {
        f.stopped = calc.stopnote;
        return f;
    }
    f.sums = findsums(project, calc);
    const UnitNeighbours around(project);
    const double floor = tracefloor(project, calc);
    for (int j = 1; j <= unitlimit(project); ++j) {
        const resultrec& r = calc.unitresults[at(j)];
        // The unit's own emission, as its balance forms e: a negative hub
        // emission (gas drawn in at the hub) counts too.
        const float T = ownemission(r);
        // What a unit gives off of traces alone is no emission.
        if (!(T > 0 && T >= floor)) continue;
        sumcolumn v;
        v.colemission = T;
        // The emitted and the biodegraded share, both of all that enters the
        // unit, as the unit's balance and the summaries count them: its
        // wastes before their drop and vent losses, what arrives from
        // upstream, and what it forms or its gas brings. (The model's fbio
        // is a share of what is left after the drop and hub losses: beside
        // the emitted share the two would count the drop twice.) The inlet
        // concentration is that of the liquid entering (its wastes and what
        // arrives from upstream), so that the two concentrations and the
        // shares tell one story.
        const unitbalance b = balancein(project, calc, j, aroundof(around, j));
        if (b.entering > 0 && b.entering >= floor) {
            v.colfe = emittedof(project.units[at(j)], r, b, floor).share();
            v.colfbio = static_cast<float>(b.biodegraded / b.entering);
        }
        if (r.uwflow > 0) {
            v.colcin = static_cast<float>(
                realconcentration((static_cast<double>(r.cwaste) + r.cup) / r.uwflow * 1000));
            v.colcout = static_cast<float>(realconcentration(static_cast<double>(r.cout) / r.uwflow * 1000));
        }
        f.emitters.push_back({static_cast<std::int16_t>(j), v});
    }
    return f;
}

void WASTESCAN(const Project& project, const Calc& calc, int i, double& cwaste, double& flow) {
    cwaste = 0;
    flow = 0;
    divertinlets(project, i, calc.compoundindex, [&](double f, double conc) {
        flow += f;
        cwaste += conc * f / 1000;
    });
}

namespace {

// ---------------------------------------------------------------------------
// Compounds 2 and up, each calculated from the state compound 1 left.

// A message a compound's calculation gave: a box, or a line of the batch
// error file; `key` names a message given once in a run.
struct Message {
    bool box = false;
    platform::MessageRequest request;
    std::string line;
    std::string key;
};

// What one compound's calculation leaves for the whole run.
struct CompoundRun {
    bool done = false;
    // Its results held a value no calculation may report: it stopped.
    bool fault = false;
    compoundfinding found;
    std::array<receptorrow, receptorRows + 1> receptors{};
    std::vector<std::pair<int, float>> divertconc; // (waste, its concentration of the compound)
    std::vector<Message> messages;
};

// The messages of one calculation in order. A message given once in a run
// comes right after roadmessageonce added its key to the calculation's list.
class MessageLog {
public:
    explicit MessageLog(const std::vector<std::string>& reported) : reported_(reported), seen_(reported.size()) {}
    void add(Message m) {
        if (reported_.size() > seen_) m.key = reported_.back();
        seen_ = reported_.size();
        messages.push_back(std::move(m));
    }
    std::vector<Message> messages;

private:
    const std::vector<std::string>& reported_;
    std::size_t seen_;
};

class LoggedBoxes : public platform::MessageBoxes {
public:
    explicit LoggedBoxes(MessageLog& log) : log_(log) {}
    platform::Answer show(const platform::MessageRequest& request) override {
        log_.add(Message{true, request, {}, {}});
        return platform::defaultAnswer(request);
    }

private:
    MessageLog& log_;
};

// The turn a calculation gives once per pass: the interface's turn where the
// calculation runs on the interface's thread, and the stop request passed on.
class CompoundPump : public platform::EventPump {
public:
    CompoundPump(Calc& calc, const std::function<void()>& turn, const std::function<bool()>& stop)
        : calc_(calc), turn_(turn), stop_(stop) {}
    void giveTurn() override {
        if (turn_) turn_();
        if (stop_()) calc_.stopflag = 1;
    }

private:
    Calc& calc_;
    const std::function<void()>& turn_;
    const std::function<bool()>& stop_;
};

// The state compound 1 left, kept apart from the session's, which the
// interface may touch while the compounds run, with the unit defaults every
// compound's calculation starts with set once here.
struct Snapshot {
    explicit Snapshot(Engine& e)
        : project(std::make_unique<Project>(e.project)), calc(std::make_unique<Calc>(e.calc)), road(e.road),
          unittypes(e.unittypes.begin(), e.unittypes.end()), batch(static_cast<bool>(e.batchlog)) {
        Engine copy{*project, *calc, e.databases, e.report, e.platform, e.window, e.road, unittypes, {}};
        resetunitdefaults(copy);
    }
    std::unique_ptr<Project> project;
    std::unique_ptr<Calc> calc;
    const Road& road;
    std::vector<std::string> unittypes;
    bool batch;
};

// Where a worker calculates its compounds: the snapshot's project and
// working state, copied in again for every compound into the storage the
// compound before used, so that every compound starts from the snapshot
// alone. (A project and a working state are some hundreds of kilobytes:
// allocated and freed for every compound, they cost each compound more
// than the copy, and more again with every core calculating.)
struct Workspace {
    std::unique_ptr<Project> project;
    std::optional<Calc> calc;
};

CompoundRun runcompound(Workspace& w, const Snapshot& s, int k, Databases& databases, const std::function<void()>& turn,
                        const std::function<bool()>& stop) {
    if (w.project) *w.project = *s.project;
    else w.project = std::make_unique<Project>(*s.project);
    w.calc.reset();
    w.calc.emplace(*s.calc);
    Project* const project = w.project.get();
    Calc* const calc = &*w.calc;
    Report report;
    platform::HeadlessPlatform headless;
    MessageLog log(calc->reported);
    LoggedBoxes boxes(log);
    CompoundPump pump(*calc, turn, stop);
    const platform::Platform services{boxes, headless.files, pump, headless.help, headless.random, headless.clock,
                                      headless.clipboard};
    RecordingCalcWindow window;
    std::function<void(const std::string&)> batchlog;
    if (s.batch) batchlog = [&log](const std::string& line) { log.add(Message{false, {}, line, {}}); };
    Engine e{*project, *calc, databases, report, services, window, s.road, s.unittypes, batchlog};

    clearhead(*calc);
    calcdefaultedcompound(e, k);

    CompoundRun run;
    run.done = calc->stopflag != 1;
    run.fault = calc->faultunit != 0;
    run.found = findcompound(*project, *calc);
    run.receptors = calc->receptors;
    if (k >= 1 && k <= lastWaste)
        for (int w = 1; w <= lastWaste; ++w) {
            const wasterec& waste = project->wastes[at(w)];
            if (waste.code.str().starts_with(divertCode)) run.divertconc.emplace_back(w, waste.conc[at(k)]);
        }
    run.messages = std::move(log.messages);
    return run;
}

void showcount(Engine& e, int done, int total) {
    e.window.setprogresstext("concentrations " + std::to_string(done) + " of " + std::to_string(total) + " compounds");
    showprogress(e, total > 0 ? 100.0 * done / total : 100.0);
}

// Compounds first to last from the snapshot, on the calling thread.
void runhere(Engine& e, const Snapshot& s, int first, int last, std::vector<CompoundRun>& runs) {
    const std::function<void()> turn = [&e] { e.platform.events.giveTurn(); };
    const std::function<bool()> stop = [&e] { return e.calc.stopflag == 1; };
    const int total = last - first + 1;
    const auto w = std::make_unique<Workspace>();
    for (int k = first; k <= last && e.calc.stopflag != 1; ++k) {
        runs[at(k - first)] = runcompound(*w, s, k, e.databases, turn, stop);
        showcount(e, k - first + 1, total);
    }
}

// The same on `threads` worker threads, each with its own handles on the
// data files; the calling thread gives the interface its turns meanwhile and
// passes a stop on. False, with nothing run, when the files do not open again.
bool runthreads(Engine& e, const Snapshot& s, int first, int last, int threads, std::vector<CompoundRun>& runs) {
    std::vector<std::unique_ptr<Databases>> files;
    for (int t = 0; t < threads; ++t) {
        auto db = std::make_unique<Databases>();
        if (!opencopy(e.databases, *db)) return false;
        files.push_back(std::move(db));
    }
    std::atomic<int> next{first};
    std::atomic<bool> stop{false};
    std::mutex m;
    std::condition_variable changed;
    int finished = 0, running = threads;
    std::exception_ptr failure;
    const std::function<void()> noturn;
    const std::function<bool()> stopasked = [&stop] { return stop.load(); };

    auto work = [&](Databases& db) {
        const auto w = std::make_unique<Workspace>();
        for (;;) {
            const int k = next++;
            if (k > last || stop) break;
            try {
                runs[at(k - first)] = runcompound(*w, s, k, db, noturn, stopasked);
            } catch (...) {
                const std::lock_guard lock(m);
                if (!failure) failure = std::current_exception();
                stop = true;
            }
            const std::lock_guard lock(m);
            ++finished;
            changed.notify_one();
        }
        const std::lock_guard lock(m);
        --running;
        changed.notify_one();
    };
    std::vector<std::thread> pool;
    for (auto& db : files) pool.emplace_back(work, std::ref(*db));

    const int total = last - first + 1;
    std::unique_lock lock(m);
    while (running > 0) {
        changed.wait_for(lock, std::chrono::milliseconds(50));
        const int done = finished;
        lock.unlock();
        showcount(e, done, total);
        e.platform.events.giveTurn();
        if (e.calc.stopflag == 1) stop = true;
        lock.lock();
    }
    lock.unlock();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    return true;
}

// The messages of a compound's run, given in list order (a message given
// once in a run only if no compound before gave it).
void givemessages(Engine& e, CompoundRun& run) {
    Calc& c = e.calc;
    for (Message& msg : run.messages) {
        if (!msg.key.empty()) {
            if (std::find(c.reported.begin(), c.reported.end(), msg.key) != c.reported.end()) continue;
            c.reported.push_back(msg.key);
            if (!givelayoutnotice(e.project, c, msg.key)) continue;
        }
        if (msg.box) e.platform.messages.show(msg.request);
        else if (e.batchlog) e.batchlog(msg.line);
    }
}

// What compound k gave, taken into the sums and the session's state in list
// order: its sums and columns, its receptor concentrations, the
// concentrations it wrote into DIVERT wastes, and its messages. A compound
// that stopped on a result no calculation may report gives its stop and its
// messages, as it would have in place.
void merge(Engine& e, CompoundSums& sums, int k, CompoundRun& run, std::set<int>& diverts) {
    Calc& c = e.calc;
    if (run.fault) {
        sums.store(k, run.found);
        givemessages(e, run);
        return;
    }
    if (!run.done) return;
    sums.store(k, run.found);
    for (int row = 1; row <= receptorRows; ++row) {
        receptorrow& mine = c.receptors[at(row)];
        const receptorrow& theirs = run.receptors[at(row)];
        if (mine.receptorowner == 0) mine.receptorowner = theirs.receptorowner;
        if (k >= 1 && k <= lastWaste && mine.receptorowner == theirs.receptorowner) mine.conc[at(k)] = theirs.conc[at(k)];
    }
    for (const auto& [w, conc] : run.divertconc) {
        e.project.wastes[at(w)].conc[at(k)] = conc;
        diverts.insert(w);
    }
    givemessages(e, run);
}

// Boxes answered with their default button and shown to nobody.
class QuietBoxes : public platform::MessageBoxes {
public:
    platform::Answer show(const platform::MessageRequest& request) override {
        return platform::defaultAnswer(request);
    }
};

int threadcount(SumsThreads t) {
    if (t.threads > 0) return t.threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

} // namespace

void setsums(Engine& e, CompoundSums& sums, int count, SumsThreads threads) {
    Project& p = e.project;
    Calc& c = e.calc;
    if (sumscurrent(p, count)) return;
    const int shown = c.compoundindex;
    c.compoundindex = 1;
    c.curcompound = p.compounds[1];
    totalcalculate(e);
    sums.clear();

    const int n = std::clamp(count, 0, lastCompound);
    auto inplace = [&](int k) {
        clearhead(c);
        calccompounds(e, k);
        sums.store(k, findcompound(p, c));
    };
    if (n >= 1) inplace(1);
    if (n >= 3 && c.stopflag != 1) {
        const Snapshot snapshot(e);
        RunScope run(c, false);
        const int first = 2, last = n - 1;
        std::vector<CompoundRun> runs(at(last - first + 1));
        const int workers = std::min(threadcount(threads), last - first + 1);
        showprogress(e, 0);
        if (workers <= 1 || !runthreads(e, snapshot, first, last, workers, runs))
            runhere(e, snapshot, first, last, runs);
        showprogress(e, -1);
        std::set<int> diverts;
        for (int k = first; k <= last; ++k) merge(e, sums, k, runs[at(k - first)], diverts);
        for (int w : diverts) e.window.showwaste(w);
    }
    if (n >= 2 && c.stopflag != 1) inplace(n);
    const bool done = c.stopflag != 1;
    if (done) p.sumsvalid = 2;
    // The results left behind are those of the compound shown before; its
    // messages were given in the run above.
    const int last = n >= 2 ? n : 1;
    if (c.stopflag != 1 && shown >= 1 && shown <= n && shown != last) {
        QuietBoxes quiet;
        const platform::Platform services{quiet,           e.platform.files,  e.platform.events,
                                          e.platform.help, e.platform.random, e.platform.clock,
                                          e.platform.clipboard};
        const std::function<void(const std::string&)> nolog = e.batchlog ? [](const std::string&) {}
                                                                          : std::function<void(const std::string&)>();
        Engine again{e.project, e.calc, e.databases, e.report, services, e.window, e.road, e.unittypes, nolog};
        clearhead(c);
        calccompounds(again, shown);
    }
    // What the records hold now is what the sums follow.
    if (done) stampsums(p, n);
}

} // namespace tarven
