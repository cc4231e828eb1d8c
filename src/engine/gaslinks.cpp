#include "engine/gaslinks.h"

#include "core/idealgas.h"
#include "core/numtext.h"
#include "engine/gaslinksbalance.h"
#include "engine/resultrec.h"
#include "engine/unitparms.h"
#include "engine/wastecodes.h"
#include "estimation/watervapor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <cstddef>
#include <optional>
#include <vector>

namespace tarven {

namespace {

constexpr double molarVolume = gasMolarVolume; // cm3/mol at 0 C

int unitlimit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }
std::size_t at(int i) { return static_cast<std::size_t>(i); }

struct Gas {
    Project& project;
    Calc& calc;
    int n;

    explicit Gas(Engine& e) : project(e.project), calc(e.calc), n(unitlimit(e.project)) {}
    unitrec& unit(int i) { return project.units[at(i)]; }
    resultrec& result(int i) { return calc.unitresults[at(i)]; }
    bool inside(int i) const { return i >= 1 && i <= n; }
    bool islink(int i) { return inside(i) && unit(i).type == 16; }
};

// Mole fraction of water vapour in saturated gas at T (C).
double saturatedwater(double T) {
    double saturation = 1, y = 0, z = 0;
    watervapor(T, saturation, y, z);
    return y;
}

} // namespace

void buildgasneighbours(const Project& project, GasNeighbours& g) {
    const int n = unitlimit(project);
    g.units = n;
    g.links.clear();
    g.upstream.assign(at(n) + 1, {});
    g.linksin.assign(at(n) + 1, {});
    g.linkfrom.assign(at(n) + 1, 0);
    g.linksfrom.assign(at(n) + 1, {});
    for (int i = 1; i <= n; ++i) {
        const unitrec& u = project.units[at(i)];
        const bool link = u.type == 16;
        if (link) g.links.push_back(static_cast<std::int16_t>(i));
        const int end = u.endunit;
        if (end >= 1 && end <= n && end != i) {
            g.upstream[at(end)].push_back(static_cast<std::int16_t>(i));
            if (link) g.linksin[at(end)].push_back(static_cast<std::int16_t>(i));
        }
        const int start = u.startunit;
        if (!link || start < 1 || start > n) continue;
        if (g.linkfrom[at(start)] == 0) g.linkfrom[at(start)] = static_cast<std::int16_t>(i);
        g.linksfrom[at(start)].push_back(static_cast<std::int16_t>(i));
    }
}

GasTableScope::GasTableScope(const Project& project, GasNeighbours& neighbours) : g_(neighbours) {
    // A calculation inside another (of the same network) keeps the lists.
    if (g_.scope == 0) buildgasneighbours(project, g_);
    ++g_.scope;
}

GasTableScope::~GasTableScope() { --g_.scope; }

const GasNeighbours& gasneighbours(Engine& e) {
    GasNeighbours& g = e.calc.gasneighbours;
    if (g.scope > 0) return g;
    // Outside a calculation, the lists of the project as it is now; lists
    // that still describe it are kept as they are, so that those a caller
    // is going through stay valid.
    GasNeighbours now;
    buildgasneighbours(e.project, now);
    if (!(now == g)) g = std::move(now);
    return g;
}

void calcductflow(Engine& e) {
    Gas g(e);
    // A unit's duct flow is its link's: a unit whose link was deleted or
    // moved away draws none.
    for (int i = 1; i <= g.n; ++i) {
        g.result(i).ventgas = 0;
        g.result(i).linkno = 0;
        g.result(i).gmduct = 0;
    }
    // Every link the unit starts draws its flow from the unit's duct.
    for (int i = 1; i <= g.n; ++i) {
        const unitrec& link = g.unit(i);
        const int s = link.startunit;
        if (link.type != 16 || !g.inside(s) || g.islink(s)) continue;
        resultrec& r = g.result(s);
        const float drawn = link.cmr / 22400.0f * 273.0f / (g.unit(s).temp + 273.0f);
        if (r.linkno == 0) {
            r.linkno = static_cast<std::int16_t>(i); // the lowest-numbered link
            r.gmduct = 0;
        }
        if (streamnotduct(e.project, i, &e.calc)) continue;
        r.ventgas += link.cmr;
        r.gmduct += drawn;
    }
}

bool streamnotduct(const Project& project, int link, const Calc* calc) {
    if (!carriesgasstream(project, link, calc)) return false;
    return project.units[at(project.units[at(link)].startunit)].type < 16;
}

double ductshare(const Project& project, int link, const Calc* calc) {
    const int n = unitlimit(project);
    if (link < 1 || link > n) return 0;
    const unitrec& l = project.units[at(link)];
    const int s = l.startunit;
    if (l.type != 16 || s < 1 || s > n || project.units[at(s)].type == 16) return 0;
    // A link a gas stream feeds draws none of the duct (streamnotduct): the
    // others share it.
    const int stream = project.units[at(s)].type < 16 ? gasstreamlink(project, s, calc) : 0;
    if (link == stream) return 0;
    int count = 0;
    double flows = 0;
    for (const int i : linksfromof(project, calc, s)) {
        if (i == stream) continue;
        const unitrec& other = project.units[at(i)];
        ++count;
        flows += std::max(0.0f, other.cmr);
    }
    if (count <= 1) return 1;
    if (!(flows > 0)) return 1.0 / count;
    return std::max(0.0f, l.cmr) / flows;
}

namespace {

struct GasSplit {
    double water, dry;
};

// The mole fraction of a link's gas that holds `drawn` of a unit's exhaust
// at mole fraction y in its `flow` (both cm3/s), the rest outside air.
double outsideairdiluted(double y, double drawn, double flow) { return flow > 0 ? y * std::min(1.0, drawn / flow) : y; }

// Link l carrying its design flow `cmr` of outside air at T C (saturated
// with water vapour, none of the compound): the gas of a link whose start
// unit hands it none. The air-flow network counts that flow arriving at the
// link's end.
void designflowair(Gas& g, int l, double T) {
    unitrec& link = g.unit(l);
    resultrec& lr = g.result(l);
    const double Q = std::max(0.0f, link.cmr);
    const double G = Q / molarVolume * gasZeroC / (T + gasZeroC);
    const double M = G * saturatedwater(T);
    link.temp = static_cast<float>(T);
    link.uvent = static_cast<float>(Q);
    lr.forcedvent = static_cast<float>(Q);
    lr.gmvent = static_cast<float>(G);
    lr.gmwater = link.rsv3 = static_cast<float>(M);
    link.rsv4 = static_cast<float>(G - M);
    lr.yvent = lr.vup = 0;
}

constexpr int waterfallType = 13;

void handexhaust(Engine& e, int unit, double gasflow, double T, const std::optional<GasSplit>& split) {
    Gas g(e);
    if (!g.inside(unit)) return;
    const double MW = e.calc.curcompound.mw;
    unitrec& u = g.unit(unit);
    resultrec& r = g.result(unit);
    const double Q = 1000000 * gasflow; // cm3/s
    // A collection unit's gas goes to its links but the one its gas stream
    // feeds, which carries the stream alone.
    const int stream = u.type < 16 ? gasstreamlink(e.project, unit, &e.calc) : 0;
    const std::vector<std::int16_t> links = linksfromof(e.project, &e.calc, unit);
    int l = 0;
    for (const int i : links)
        if (i != stream) {
            l = i;
            break;
        }
    const double w = saturatedwater(T);

    if (u.type >= 16) {
        r.vout = r.e;
        r.ventgas = static_cast<float>(Q);
        r.gastemp = static_cast<float>(T);
        r.gmvent = static_cast<float>(gasflow * (273 / 0.0224) / (T + 273));
        if (MW > 0 && r.gmvent > 0) r.yvent = r.e / MW / r.gmvent;
        r.gmwater = static_cast<float>(split ? split->water : r.gmvent * w);
        r.gmdry = split ? static_cast<float>(split->dry) : r.gmvent - r.gmwater;
        r.yout = r.gmvent > 0 && MW > 0 ? r.e / MW / r.gmvent : 0.0;
        std::int16_t number = static_cast<std::int16_t>(unit), link = -1;
        double flow = Q;
        runstep(e.road.steps.ventoutflow, e, number, flow, link);
        if (l != 0 && !(Q > 0)) designflowair(g, l, u.temp);
        return;
    }
    if (l == 0) {
        r.ventgas = 0;
        r.gastemp = static_cast<float>(T);
        r.gmduct = 0;
        r.gmwater = 0;
        r.gmdry = 0;
        r.ventdiff = u.uvent;
        r.gmout = r.gmline;
        return;
    }
    // The links the unit starts take its exhaust together, up to their
    // flows: each its share of what they take (ductshare), all of it with
    // the compound's mole fraction yout. The unit's line gas is left as it
    // is: what the links do not take leaves to the air at the unit. Links
    // set to draw more than the exhaust carry the exhaust alone: their
    // flows are what they can take, and no air comes to them from
    // elsewhere. Links whose flows are all 0 take all of it, in equal
    // shares; their flows stay as the user gave them.
    double flows = 0;
    for (const int i : links)
        if (i != stream) flows += std::max(0.0f, g.unit(i).cmr);
    const double capacity = flows > 0 ? flows : std::max(0.0, Q);
    const double rho = (273 / molarVolume) / (T + 273);
    if (u.type == waterfallType && Q > 0) {
        // A covered waterfall's exhaust is its line's air, and its links
        // draw from the end of its line: they take their whole flows, on
        // which the air-flow network balanced every node, what the line
        // does not bring coming up from the unit below, as the collection
        // balance hands a duct its gas. (An open one hands them none.)
        r.ventgas = static_cast<float>(flows);
        r.gastemp = static_cast<float>(T);
        r.gmduct = flows * rho;
        std::int16_t number = static_cast<std::int16_t>(unit);
        runstep(e.road.steps.carryventgas, e, number);
        return;
    }
    const double taken = std::max(0.0, std::min(Q, capacity));
    r.ventgas = static_cast<float>(taken);
    r.gastemp = static_cast<float>(T);
    r.gmduct = taken * rho;
    r.gmwater = static_cast<float>(r.gmduct * w);
    r.gmdry = r.gmduct - r.gmwater;
    r.ventdiff = u.uvent;
    r.gmout = r.gmline;
    r.vout = r.gmout * static_cast<double>(r.yout) * MW;
    for (const int i : links) {
        if (i == stream) continue;
        unitrec& link = g.unit(i);
        resultrec& lr = g.result(i);
        const double share = ductshare(e.project, i, &e.calc);
        const double flow = taken * share;
        lr.forcedvent = static_cast<float>(flow);
        lr.yvent = outsideairdiluted(r.yout, taken * share, flow);
        link.temp = r.gastemp;
        lr.gmvent = flow * rho;
        lr.gmwater = static_cast<float>(flow * rho * w);
        link.rsv3 = lr.gmwater;
        link.rsv4 = lr.gmvent - lr.gmwater;
        link.uvent = static_cast<float>(flow);
        lr.vup = lr.gmvent * static_cast<double>(lr.yvent) * MW;
        if (i == l && l == onwardlink(e.project, e.calc, unit))
            handonarrivinggas(e, unit, l, lr.gmvent, static_cast<double>(lr.gmvent) * lr.yvent, true);
    }
}

} // namespace

void linkventflow(Engine& e, int unit, double gasflow, double T) { handexhaust(e, unit, gasflow, T, std::nullopt); }

void linkventflow(Engine& e, int unit, double gasflow, double T, double water, double dry) {
    handexhaust(e, unit, gasflow, T, GasSplit{water, dry});
}

void gasinflow(Engine& e, int unit) {
    Gas g(e);
    if (!g.inside(unit)) return;
    const int type = g.unit(unit).type;
    if (type < 17 || letsnogasin(type)) return;
    // The unit's vent link carries what the unit's model hands it in this
    // pass; when the model hands it nothing, its own design flow of outside
    // air, as the air-flow network lets it carry.
    if (const int l = gasneighbours(e).linkfrom[at(unit)]; l != 0 && !g.islink(unit))
        designflowair(g, l, g.unit(unit).temp);
    resultrec& r = g.result(unit);
    r.vup = r.yup = r.ytoup = r.gmup = r.ventin = 0;
    if (e.calc.curcompound.mw == 0) e.calc.curcompound.mw = 100;
    const double MW = e.calc.curcompound.mw;
    double W = 0, gmup = 0, vup = 0, ventin = 0;
    for (int i : gasneighbours(e).linksin[at(unit)]) {
        const resultrec& lr = g.result(i);
        W += static_cast<double>(lr.gmvent) * g.unit(i).temp;
        gmup += lr.gmvent;
        vup += static_cast<double>(lr.gmvent) * lr.yvent * MW;
        ventin += g.unit(i).uvent;
    }
    r.gmup = gmup;
    r.vup = vup;
    r.ventin = static_cast<float>(ventin);
    if (r.gmup > 0) {
        r.yup = vup / gmup / MW;
        r.gastempin = static_cast<float>(W / gmup);
    }
}

namespace {

// The gas arriving at a unit (mol/s), its compound (g/s), water vapour
// (mol/s) and heat (mol/s x C), as the links that end at the unit hand it;
// with `ownleft` the links that start at the unit itself are left out (the
// gas they carry is the unit's own). A molecular weight of 0 counts as 100
// (`MW`); a treatment unit's gas keeps it so in the current compound.
struct Arriving {
    double G = 0, v = 0, water = 0, dry = 0, heat = 0, volume = 0, MW = 100;
};
Arriving arriving(Engine& e, int unit, bool ownleft) {
    Gas g(e);
    Arriving a;
    if (!g.inside(unit)) return a;
    if (!ownleft && e.calc.curcompound.mw == 0) e.calc.curcompound.mw = 100;
    if (e.calc.curcompound.mw != 0) a.MW = e.calc.curcompound.mw;
    const double MW = a.MW;
    for (int i : gasneighbours(e).linksin[at(unit)]) {
        if (ownleft && g.unit(i).startunit == unit) continue;
        const resultrec& lr = g.result(i);
        a.G += lr.gmvent;
        a.v += static_cast<double>(lr.gmvent) * lr.yvent * MW;
        a.water += lr.gmwater;
        a.dry += linkdrygas(lr);
        a.heat += static_cast<double>(lr.gmvent) * g.unit(i).temp;
        // At the unit's temperature, as the air-flow network counts it there.
        a.volume += gasvolumeat(g.unit(i).uvent, g.unit(i).temp, g.unit(unit).temp);
    }
    return a;
}

} // namespace

double linkdrygas(const resultrec& lr) {
    const double whole = static_cast<double>(lr.gmvent) - lr.gmwater;
    // Each total within its last place, and the dry gas summed within its own.
    const double room = 4 * static_cast<double>(std::numeric_limits<float>::epsilon()) *
                        (std::fabs(static_cast<double>(lr.gmvent)) + std::fabs(static_cast<double>(lr.gmwater)));
    return std::fabs(lr.gmdry - whole) <= room ? static_cast<double>(lr.gmdry) : whole;
}

int firstventlink(const Project& project, int u) {
    for (int l = 1; l <= unitlimit(project); ++l) {
        const unitrec& link = project.units[at(l)];
        if (link.type == 16 && link.startunit == u) return l;
    }
    return 0;
}

int firstventlink(Engine& e, int u) {
    const GasNeighbours& g = gasneighbours(e);
    if (u < 0 || u > g.units) return firstventlink(e.project, u);
    return g.linkfrom[at(u)];
}

bool passedoverlink(const Project& project, int link, const Calc* calc) {
    const int n = unitlimit(project);
    if (link < 1 || link > n || project.units[at(link)].type != 16) return false;
    const int s = project.units[at(link)].startunit;
    return s >= 1 && s <= n && project.units[at(s)].type > 16 && firstlinkof(project, calc, s) != link;
}

namespace {

// The link that takes a collection unit's own gas, where it can carry other
// gas on: see onwardlink, without the loop test. Without a calculation
// (`calc` null: a sheet's help) the link a gas stream feeds is known by the
// unit's wastes alone.
int ownlink(const Project& project, const Calc* calc, int unit) {
    const int n = unitlimit(project);
    if (unit < 1 || unit > n) return 0;
    const unitrec& u = project.units[at(unit)];
    if (u.type == 14 || u.type >= 16) return 0; // a full pipe has no headspace
    const int l = firstlinkof(project, calc, unit);
    if (l == 0 || project.units[at(l)].endunit == unit || (calc && calc->ventrec[at(l)].ventfix == 4)) return 0;
    // A unit taking a gas stream hands it to that link alone.
    return gasstreamlink(project, unit, calc) == 0 ? l : 0;
}

bool leadsbackalong(const Project& project, const Calc* calc, int unit, int link) {
    // Gas carried on must leave somewhere: a link that leads, along links,
    // the links of the collection units it reaches and those of the
    // treatment units that take its gas in and vent what they hold down a
    // link of their own, back to the unit would carry the gas round for
    // ever, and what goes round would grow with every pass.
    const int n = unitlimit(project);
    int x = link;
    for (int step = 0; step <= n && x >= 1 && x <= n; ++step) {
        const int end = project.units[at(x)].endunit;
        if (end == unit) return true;
        if (end < 1 || end > n || end == x) return false;
        const int type = project.units[at(end)].type;
        if (type == 16) {
            x = end;
        } else if (const int next = ownlink(project, calc, end)) {
            x = next;
        } else if (type > 16 && !letsnogasin(type)) {
            const int own = firstlinkof(project, calc, end);
            if (own == 0 || project.units[at(own)].endunit == end) return false;
            x = own;
        } else {
            return false;
        }
    }
    return false;
}

int onwardlinkof(const Project& project, const Calc* calc, int unit) {
    const int l = ownlink(project, calc, unit);
    return l != 0 && !leadsbackalong(project, calc, unit, l) ? l : 0;
}

} // namespace

const GasNeighbours* currentgasneighbours(const Project& project, const Calc* calc) {
    if (calc == nullptr) return nullptr;
    const GasNeighbours& g = calc->gasneighbours;
    return g.scope > 0 && g.units == unitlimit(project) ? &g : nullptr;
}

std::vector<std::int16_t> linksfromof(const Project& project, const Calc* calc, int unit) {
    const int n = unitlimit(project);
    if (unit < 1 || unit > n) return {};
    if (const GasNeighbours* g = currentgasneighbours(project, calc)) return g->linksfrom[at(unit)];
    std::vector<std::int16_t> links;
    for (int l = 1; l <= n; ++l) {
        const unitrec& link = project.units[at(l)];
        if (link.type == 16 && link.startunit == unit) links.push_back(static_cast<std::int16_t>(l));
    }
    return links;
}

std::vector<std::int16_t> linksintoof(const Project& project, const Calc* calc, int unit) {
    const int n = unitlimit(project);
    if (unit < 1 || unit > n) return {};
    if (const GasNeighbours* g = currentgasneighbours(project, calc)) return g->linksin[at(unit)];
    std::vector<std::int16_t> links;
    for (int l = 1; l <= n; ++l) {
        const unitrec& link = project.units[at(l)];
        if (link.type == 16 && link.endunit == unit && l != unit) links.push_back(static_cast<std::int16_t>(l));
    }
    return links;
}

int firstlinkof(const Project& project, const Calc* calc, int unit) {
    if (unit < 1 || unit > unitlimit(project)) return 0;
    if (const GasNeighbours* g = currentgasneighbours(project, calc)) return g->linkfrom[at(unit)];
    return firstventlink(project, unit);
}

std::optional<double> ventlinksflow(const Project& project, const Calc& calc, int u) {
    if (u < 1 || u > unitlimit(project)) return std::nullopt;
    std::optional<double> flow;
    for (const int l : linksfromof(project, &calc, u)) {
        // The link a gas stream entering the unit feeds carries the stream,
        // none of the unit's air.
        if (streamnotduct(project, l, &calc)) continue;
        flow = flow.value_or(0.0) + project.units[at(l)].uvent;
    }
    return flow;
}

bool stationcarrieson(const Project& project, const Calc& calc, int unit) {
    if (unit < 1 || unit > unitlimit(project)) return false;
    return !ductfromline(project.units[at(unit)]) && onwardlink(project, calc, unit) != 0;
}

int onwardlink(const Project& project, const Calc& calc, int unit) { return onwardlinkof(project, &calc, unit); }

bool leadsback(const Project& project, const Calc& calc, int unit, int link) {
    return leadsbackalong(project, &calc, unit, link);
}

namespace {

// Books at a collection unit the gas its vent links bring.
void booklinkgas(Gas& g, int unit, const Arriving& a) {
    resultrec& r = g.result(unit);
    r.vup = a.v;
    r.ventin = static_cast<float>(a.volume);
}

} // namespace

double collectionlinkgas(Engine& e, int unit) {
    Gas g(e);
    if (!g.inside(unit)) return 0;
    const Arriving a = arriving(e, unit, true);
    booklinkgas(g, unit, a);
    return a.v;
}

double handonarrivinggas(Engine& e, int unit, int link, double drawn, double q, bool fresh) {
    Gas g(e);
    if (!g.inside(unit) || !g.islink(link)) return 0;
    const Arriving a = arriving(e, unit, true);
    if (!(a.G > 0)) return 0;
    // What the unit books is what its link carries on.
    booklinkgas(g, unit, a);
    const double MW = a.MW;
    unitrec& l = g.unit(link);
    resultrec& lr = g.result(link);
    const double gm = drawn + a.G;
    const double compound = q + a.v / MW; // mol/s
    lr.gmvent = static_cast<float>(gm);
    lr.yvent = compound / gm;
    lr.vup = compound * MW;
    if (fresh) {
        // The arriving gas passes the headspace and leaves at its temperature.
        const double T = g.unit(unit).temp;
        // The link's dry gas before, as it was handed its own gas.
        const double dry = static_cast<double>(drawn) - lr.gmwater;
        lr.gmwater = static_cast<float>(lr.gmwater + a.water);
        l.rsv3 = lr.gmwater;
        lr.gmdry = static_cast<float>(dry + a.dry);
        l.rsv4 = lr.gmdry;
        l.uvent = static_cast<float>(l.uvent + a.G * molarVolume * (T + 273) / 273);
    }
    return a.v / MW;
}

namespace {

// The gas `a` that vent links bring to treatment unit `unit` joins what its
// model handed the unit's vent link `l` in this pass (none when it handed
// nothing), with the compound it carries.
void joinlink(Engine& e, int unit, int l, const Arriving& a) {
    Gas g(e);
    const double MW = e.calc.curcompound.mw;
    const double G = a.G, v = a.v, water = a.water, heat = a.heat;
    resultrec& r = g.result(unit);
    unitrec& link = g.unit(l);
    resultrec& lr = g.result(l);
    const double T = heat / G;
    const double volume = G * molarVolume * (T + 273) / 273; // cm3/s
    const double gm = static_cast<double>(lr.gmvent) + G;
    if (!(lr.gmvent > 0)) {
        link.temp = static_cast<float>(T);
        r.ventgas = 0;
    } else {
        // The link's gas and what joins it mix: the link carries the sum of
        // their volumes, which is the moles of both at their mean
        // temperature (weighted by moles).
        link.temp = static_cast<float>((static_cast<double>(lr.gmvent) * (link.temp + 273.0) + G * (T + 273)) / gm -
                                       273);
    }
    const double dry = static_cast<double>(lr.gmvent) - lr.gmwater + a.dry;
    const double q = static_cast<double>(lr.gmvent) * lr.yvent + v / MW; // mol/s of the compound
    lr.gmvent = static_cast<float>(gm);
    lr.yvent = q / gm;
    lr.vup = q * MW;
    lr.gmwater = static_cast<float>(lr.gmwater + water);
    link.rsv3 = lr.gmwater;
    lr.gmdry = static_cast<float>(dry);
    link.rsv4 = lr.gmdry;
    link.uvent = static_cast<float>(link.uvent + volume);
    lr.forcedvent = static_cast<float>(lr.forcedvent + volume);
    r.ventgas = static_cast<float>(r.ventgas + volume);
    // What the gas links carry on down a chain from this unit.
    r.gmout = lr.gmvent;
    r.yout = lr.yvent;
}

} // namespace

void arrivinggasleaves(Engine& e, int unit, bool untouched) {
    Gas g(e);
    if (!g.inside(unit)) return;
    const Arriving a = arriving(e, unit, false);
    const double G = a.G, v = a.v;
    if (!(G > 0)) return;
    resultrec& r = g.result(unit);
    // Air that carries none of the compound (outside air a link drew, or
    // carried on) goes where air with it goes: on down the unit's link.
    if (!(v > 0)) {
        if (const int l = gasneighbours(e).linkfrom[at(unit)]; l != 0 && !g.islink(unit)) joinlink(e, unit, l, a);
        return;
    }
    if (untouched) {
        r.feunit = r.fbio = r.fsludgekept = r.fremain = r.fkept = 0;
        r.e = r.eunit = r.econtrol = r.crem = 0;
        r.cout = r.cline = r.cin;
        r.unittrans = 0;
    }
    const double L = std::max(0.0, static_cast<double>(r.cin) + r.unittrans);
    const double whole = L + v;
    if (!(r.passinggas > 0)) {
        // What the unit's water holds, as its model worked it out: the
        // shares below count the gas in, and what they leave of the water
        // carries the rounding of that gas, which may be many times its load.
        r.wateradded = r.unittrans;
        r.waterlost = static_cast<double>(r.feunit) + r.fbio + r.fsludgekept;
        r.waterbio = r.fbio;
        r.waterkept = r.fkept;
    }
    r.passinggas += v;
    r.unittrans = static_cast<double>(r.unittrans) + v;
    r.feunit = (r.feunit * L + v) / whole;
    r.fbio = r.fbio * L / whole;
    r.fsludgekept = r.fsludgekept * L / whole;
    r.fkept = r.fkept * L / whole;
    fitshares(r.feunit, r.fbio, r.fsludgekept);

    const int l = gasneighbours(e).linkfrom[at(unit)];
    if (l == 0 || g.islink(unit)) {
        // To the air at the unit.
        r.e = r.e + v;
        r.eunit = r.eunit + v;
        return;
    }
    joinlink(e, unit, l, a);
}

void linkwithoutgas(Engine& e, int unit, int link) {
    roadmessageonce(e, "vent without gas" + numtext(unit),
                    "Unit" + numtext(unit) + " hands its vent link" + numtext(link) +
                        " no gas: its emission is reported as the unit's own.",
                    "Vent links");
}

void linkwithoutshare(Engine& e, int unit, int link) {
    const int first = firstventlink(e, unit);
    if (first == 0 || first == link) return;
    roadlayoutnotice(e, "vent link without share" + numtext(link),
                    "The vent link " + e.project.unitcalled(link) + " carries none of what " +
                        e.project.unitcalled(unit) +
                        " gives off to its gas: the unit hands it all to the lowest-numbered vent link that starts "
                        "at it, " + e.project.unitcalled(first) +
                        ". Lead one vent link from the unit, or lead this one from another unit." + [&] {
                            // A unit that gives off no gas hands its first link none either.
                            const std::string why = basinwithoutgas(e.project, unit);
                            return why.empty() ? std::string()
                                               : " " + e.project.unitcalled(unit) + " " + why + ": " +
                                                     e.project.unitcalled(first) +
                                                     " too carries only its design flow of outside air.";
                        }(),
                    "Vent links");
}

void gaslinks(Engine& e) {
    Gas g(e);
    const double MW = e.calc.curcompound.mw;
    const std::vector<std::int16_t> links = gasneighbours(e).links;
    // What the links a collection unit starts carry of its gas, summed over
    // them (g/s), from 0 at each start unit.
    std::vector<char> ducted(at(g.n) + 1, 0);
    auto conduitload = [&](int s) -> double& {
        double& load = e.calc.ventrec[at(s)].conduitload;
        if (!ducted[at(s)]) load = 0;
        ducted[at(s)] = 1;
        return load;
    };
    for (int i : links) {
        if (!g.islink(g.unit(i).startunit)) continue;
        resultrec& r = g.result(i);
        r.yvent = r.yup = r.eendofline = r.e = 0;
    }

    // Walks the chain from link i with q mol/s of the compound, stopping at
    // a link it has passed.
    std::vector<int> passed(at(g.n) + 1, 0);
    int walk = 0;
    auto carry = [&](int i, double q) {
        ++walk;
        passed[at(i)] = walk;
        int c = i;
        while (c != 0 && g.islink(g.unit(c).endunit)) {
            const int p = c;
            c = g.unit(c).endunit;
            resultrec& r = g.result(c);
            if (c == p) {
                r.eendofline = r.gmvent * static_cast<double>(r.yvent) * MW;
                r.e = r.eendofline;
                return;
            }
            if (passed[at(c)] == walk) return;
            passed[at(c)] = walk;
            if (r.gmvent != 0) r.yvent = q / r.gmvent + r.yvent;
        }
    };

    const int k = e.calc.compoundindex;
    for (int i : links) {
        unitrec& link = g.unit(i);
        resultrec& lr = g.result(i);
        const int s = link.startunit;
        if (!g.inside(s)) continue;
        resultrec& sr = g.result(s);
        // A treatment unit hands its gas to its first link alone.
        if (g.unit(s).type > 16) linkwithoutshare(e, s, i);
        if (g.unit(s).type > 16 && sr.ventgas > 0) {
            carry(i, static_cast<double>(sr.gmout) * sr.yout);
            continue;
        }
        if (g.islink(s)) continue; // reached from the head of its chain
        // The link a gas stream feeds carries the stream; the unit's other
        // links draw from its headspace as any link does.
        bool gaswaste = false;
        const bool stream = carriesgasstream(e.project, i, &e.calc);
        for (int w : {g.unit(s).waste, g.unit(s).waste2, g.unit(s).waste3}) {
            if (!stream || w < 1 || w > lastWaste) continue;
            const wasterec& waste = e.project.wastes[at(w)];
            if (!isgaswaste(waste)) continue;
            gaswaste = true;
            lr.yvent = k >= 1 && k <= lastWaste ? static_cast<float>(waste.conc[at(k)] / 1000000.0) : 0.0f;
            lr.gmvent = static_cast<float>(gasstreammoles(waste));
            carry(i, static_cast<double>(lr.yvent) * lr.gmvent);
        }
        if (gaswaste) continue;
        const bool treatment = g.unit(s).type > 16;
        // The gas other links bring to a collection unit goes on down the
        // link that takes the unit's gas, with what that link draws.
        const bool onward = !treatment && i == onwardlink(e.project, e.calc, s);
        // Carries `q` mol/s of the unit's own compound down the link, with
        // what other links brought the unit where the link takes that on.
        const bool station = !ductfromline(g.unit(s));
        const float rho = 273.0f / (link.temp + 273.0f) / 22400.0f;
        // The gas the link carries of its own: a lift station's link the
        // flow its model handed it (the air the station lets out, made up
        // with outside air to the link's flow), another's its draw.
        const double drawn =
            station ? static_cast<double>(lr.forcedvent) * rho : sr.gmduct * ductshare(e.project, i, &e.calc);
        const auto carryon = [&](double q) {
            const double brought = onward ? handonarrivinggas(e, s, i, drawn, q, false) : 0.0;
            conduitload(s) += MW * brought;
            carry(i, q + brought);
        };
        // A link takes of its unit's gas where it has a flow of its own, or
        // as a lift station's link beside links that are all at 0 (they
        // share all the air the station lets out).
        const bool takes = link.cmr > 0 || (station && ductshare(e.project, i, &e.calc) > 0);
        if (treatment || (takes && !(sr.gmduct > 0))) {
            // A unit whose model handed its link no gas (a treatment unit
            // without exhaust, an open waterfall that emits to the air, a
            // lift station that displaced no air) keeps its emission; the
            // link carries none of it. A collection unit says so once.
            conduitload(s);
            lr.yvent = 0;
            carryon(0);
            if (!treatment) linkwithoutgas(e, s, i);
            continue;
        }
        // A lift station's links take its displaced air, each the share its
        // model handed it, at its headspace's mole fraction (its model keeps
        // it in gasfraction); another unit's link draws its flow from the
        // line.
        const double y = station ? e.calc.ventrec[at(s)].gasfraction : ductdraw(e.project, e.calc, s, MW).fraction;
        const double q = station ? sr.gmduct * ductshare(e.project, i, &e.calc) * static_cast<double>(y)
                                 : static_cast<double>(rho) * link.cmr * y;
        if (takes) {
            // The start unit's gas leaves through the link: its emission
            // goes with it, all but what its other paths (its opening, the
            // waste drop, the line the link leaves) still emit. A lift
            // station's emission is the displaced air the link takes. What
            // the unit's water gave that gas (its fevent, feunit and feline
            // shares) has left the water: the fractions stay, so that the
            // load the link carries is not also carried on in the water.
            ventrec& v = e.calc.ventrec[at(s)];
            conduitload(s) += MW * q;
            v.gasfraction = y;
            lr.yvent = station && drawn > 0 ? q / drawn : y;
            // (A lift station's vent emission, eunit, is what its links leave
            // of the air it lets out.)
            sr.e = collectionemission(sr);
        } else {
            lr.yvent = 0;
        }
        carryon(q);
    }
    // A link that ends at a unit whose model takes in no gas (a flow
    // diversion or a receptor) lets out there what it carries, as a link
    // that ends at itself does: its end-of-line emission, the gas the end
    // unit would have been brought.
    for (int i : links) {
        const int end = g.unit(i).endunit;
        if (end == i || !g.inside(end) || !letsnogasin(g.unit(end).type)) continue;
        resultrec& r = g.result(i);
        r.eendofline = r.gmvent * static_cast<double>(r.yvent) * MW;
        r.e = r.eendofline;
    }
}

bool letsnogasin(int type) { return (type >= 47 && type <= 50) || type == 57; }

bool modeltakesgas(int type) {
    switch (type) {
    case 17: case 18: case 20: case 21: case 22: case 24: case 26: case 27: case 28: case 29: case 30: case 37:
    case 38: return true;
    default: return false;
    }
}

bool addsarrivinggas(int type) {
    // The condenser's exhaust is the gas that reaches it, less what
    // condenses; a unit whose model takes in no gas lets what arrives out
    // down its link with its own.
    return type > 16 && !letsnogasin(type) && (type == 18 || !modeltakesgas(type));
}

std::optional<LinkLayFault> linklayfault(const Project& project, int link) {
    const int n = unitlimit(project);
    if (link < 1 || link > n || project.units[at(link)].type != 16) return std::nullopt;
    const unitrec& l = project.units[at(link)];
    auto islink = [&](int u) { return u >= 1 && u <= n && project.units[at(u)].type == 16; };
    const int end = l.endunit, start = l.startunit;
    if (end != link && islink(end) && project.units[at(end)].startunit != link) {
        const int from = project.units[at(end)].startunit;
        return LinkLayFault{true, "ends at " + project.unitcalled(end) + ", a vent link that takes its gas from " +
                                      (from >= 1 && from <= n ? project.unitcalled(from) : std::string("no unit")) +
                                      ", not from it"};
    }
    if (end != link && end >= 1 && end <= n && end == start)
        return LinkLayFault{true, "ends at " + project.unitcalled(end) +
                                      ", the unit it takes its gas from: the gas would go round and never leave"};
    if (start != link && islink(start) && project.units[at(start)].endunit != link)
        return LinkLayFault{false, "starts at " + project.unitcalled(start) +
                                       ", a vent link that hands its gas on to " +
                                       project.unitcalled(project.units[at(start)].endunit) + ", not to it"};
    // A pressure conduit runs full: it has no headspace for a link to draw
    // air from or to bring gas into, and no opening.
    auto fullpipe = [&](int u) { return u >= 1 && u <= n && project.units[at(u)].type == 14; };
    if (end != link && fullpipe(end))
        return LinkLayFault{true, "ends at " + project.unitcalled(end) +
                                      ", a pressure conduit, which runs full and has no headspace to take the gas in"};
    if (start != link && fullpipe(start))
        return LinkLayFault{false, "starts at " + project.unitcalled(start) +
                                       ", a pressure conduit, which runs full and has no headspace to draw air from"};
    return std::nullopt;
}

namespace {

bool mixedbasin(int type) {
    return type == 24 || type == 26 || type == 28 || type == 29 || type == 30 || type == 38;
}

constexpr const char* closedbasin =
    "is covered and no air passes its headspace (no sweep air, no air blown through its water, no gas a vent link "
    "brings), so it gives off nothing";

// "link 26" or "links 8 and 26" (numbers ascending).
std::string linksnamed(const std::vector<int>& links) {
    std::string out = links.size() == 1 ? "link " : "links ";
    for (std::size_t k = 0; k < links.size(); ++k)
        out += (k == 0 ? "" : k + 1 == links.size() ? " and " : ", ") + std::to_string(links[k]);
    return out;
}

// The vent links that bring gas to unit `unit`, those that start at it left
// out.
std::vector<int> arrivinglinks(const Project& project, const Calc* calc, int unit) {
    std::vector<int> out;
    for (const int l : linksintoof(project, calc, unit))
        if (project.units[at(l)].startunit != unit) out.push_back(l);
    return out;
}

struct ArrivingRole {
    std::string text;
    bool carried = false; // the link carries it
};
// What becomes of the gas other links bring to the start unit `s` of vent
// link `link`, as a sentence of the link's help (empty where none arrives or
// it does not concern the link): the onward link of a collection unit
// carries it on, but not where that link leads back round to the unit; a
// treatment unit hands it to its first link with its own gas, or takes it
// into its water.
ArrivingRole arrivinggasrole(const Project& project, const Calc* calc, int link, int s) {
    const std::vector<int> in = arrivinglinks(project, calc, s);
    if (in.empty()) return {};
    const std::string unit = project.unitcalled(s);
    const std::string brings = "the gas " + linksnamed(in) + (in.size() == 1 ? " brings" : " bring") + " to " + unit;
    const unitrec& start = project.units[at(s)];
    if (start.type > 16) {
        if (firstlinkof(project, calc, s) != link || letsnogasin(start.type)) return {};
        return {modeltakesgas(start.type) ? " The unit takes in " + brings + ", which leaves with the gas it gives off."
                                          : " It carries on besides " + brings + ".",
                true};
    }
    if (onwardlinkof(project, calc, s) == link) return {" It carries on besides " + brings + ".", true};
    if (ownlink(project, calc, s) == link)
        return {" It does not carry on " + brings + ": the link leads back round to the unit.", false};
    return {};
}

} // namespace

std::string basinwithoutgas(const Project& project, int unit) {
    const int n = unitlimit(project);
    if (unit < 1 || unit > n || !mixedbasin(project.units[at(unit)].type)) return {};
    unitrec u = project.units[at(unit)];
    const double cover = *treatmentfield(u, 17), air = *treatmentfield(u, 15);
    if (cover == 0) return "is open, what it gives off leaving to the air there";
    const bool sweep = cover > 0 && cover != 1;
    if (sweep || air > 0 || !arrivinglinks(project, nullptr, unit).empty()) return {};
    return closedbasin;
}

LinkFlowRole linkflowrole(const Project& project, int link, double flow, const Calc* calc) {
    const int n = unitlimit(project);
    const int s = link >= 1 && link <= n ? project.units[at(link)].startunit : 0;
    if (s < 1 || s > n || s == link || project.units[at(s)].type == 0)
        return {"At a collection unit the link draws this flow from the unit's headspace (0 draws nothing); a treatment "
                "unit hands its first link the gas it gives off up to this flow (0 takes all of it).",
                {}};
    const unitrec& start = project.units[at(s)];
    const std::string unit = project.unitcalled(s);
    const std::string called = "Vent link " + project.unitcalled(link).substr(5);
    if (start.type == 16)
        return {"The link carries on what " + unit + ", the vent link it starts at, brings; its own design flow is not drawn.",
                {}};
    if (carriesgasstream(project, link, calc))
        return {"The link carries the gas stream that " + unit + " takes in; its own design flow is not drawn.", {}};
    const bool none = !(flow > 0);
    // The link carries nothing at 0 unless other links bring gas it carries
    // on.
    const ArrivingRole role = arrivinggasrole(project, calc, link, s);
    const std::string& arriving = role.text;
    const bool carrieson = role.carried;
    if (start.type > 16) {
        const int first = firstlinkof(project, calc, s);
        if (first != link)
            return {"The link takes none of the gas " + unit + " gives off (the unit hands it all to " +
                        project.unitcalled(first) + ", its lowest-numbered link): it carries this flow of outside air.",
                    none ? called + " will carry nothing: " + unit + " hands all its gas to " + project.unitcalled(first) +
                               ", and its design flow is 0."
                         : std::string()};
        if (const std::string why = basinwithoutgas(project, s); !why.empty())
            return {"U" + unit.substr(1) + " " + why +
                        ": the link carries this flow of outside air, none of the unit's compound." + arriving,
                    none ? called + " will carry nothing: " + unit + " " + why + ", and the link's design flow is 0."
                         : std::string()};
        return {"The link takes the gas " + unit + " gives off up to this flow, the rest leaving to the air there; 0 "
                "takes all the unit gives off." + arriving,
                {}};
    }
    if (!ductfromline(start)) {
        // The air the station lets out goes to its links in proportion to
        // their flows (ductshare), up to their flows together; to links all
        // at 0 whole, in equal shares.
        bool others = false;
        for (const int i : linksfromof(project, calc, s))
            if (i != link && project.units[at(i)].cmr > 0) others = true;
        return {"The links of " + unit + " take the air it lets out up to their flows together, the rest leaving to the "
                "air there, each the share its flow is of theirs; 0 takes none while another of its links has a flow, "
                "and links all at 0 take all of it in equal shares." + arriving,
                none && others && !carrieson
                    ? called + " will carry nothing: its design flow is 0, and another link of " + unit +
                          " has a flow, which takes the air the station lets out."
                    : std::string()};
    }
    return {"The link draws this flow from the headspace of " + unit + "; 0 draws nothing." + arriving,
            none && !carrieson ? called + " will carry nothing: it draws its design flow, 0 cm3/s, from " + unit +
                                     ". Give it the flow it draws."
                               : std::string()};
}

bool takesventgas(int t) {
    return (t >= 1 && t <= 18) || (t >= 20 && t <= 24) || (t >= 26 && t <= 30) || t == 37 || t == 38;
}

bool linkmayjoin(const Project& project, int link, int unit, bool atend) {
    const int n = unitlimit(project);
    if (unit < 1 || unit > n || project.units[at(unit)].type != 16) return true;
    const unitrec& other = project.units[at(unit)];
    // A link not yet joined at that side, or letting its gas out to the air,
    // may go on from it or lead into it.
    return atend ? other.startunit == 0 || other.startunit == link
                 : other.endunit == 0 || other.endunit == unit || other.endunit == link;
}

int linkendonsheet(const Project& project, int link) {
    const int n = unitlimit(project);
    if (link < 1 || link > n) return 0;
    const unitrec& l = project.units[at(link)];
    int found = 0;
    for (int i = 1; i <= n; ++i) {
        const unitrec& u = project.units[at(i)];
        if (i == link || u.sheet != l.sheet || std::abs(l.xend - u.xstart) >= linkReach ||
            std::abs(l.yend - u.ystart) >= linkReach || !linkmayjoin(project, link, i, true))
            continue;
        found = i;
    }
    return found;
}

bool exhaustintonode(const Project& project, int link) {
    const int n = unitlimit(project);
    if (link < 1 || link > n) return false;
    const unitrec& l = project.units[at(link)];
    if (l.type != 16) return false;
    const int s = l.startunit, t = l.endunit;
    if (s < 1 || s > n || t < 1 || t > n || t == link) return false;
    const unitrec& end = project.units[at(t)];
    const unitrec& start = project.units[at(s)];
    return (start.type > 16 || !ductfromline(start)) && end.type >= 1 && end.type < 16 && end.open == 0;
}

std::vector<Calc::CountedLink> exhaustlinks(const Project& project) {
    std::vector<Calc::CountedLink> links;
    for (int l = 1; l <= unitlimit(project); ++l)
        if (exhaustintonode(project, l)) {
            const unitrec& link = project.units[at(l)];
            links.push_back({l, link.uvent, link.temp});
        }
    return links;
}

int linkairmissed(const Project& project, const Calc& calc, double tolerance) {
    // A node's balance takes a link's gas at the node's temperature: what
    // the links that end at it bring other than the network counted, so
    // taken, and what the network left unbalanced there must stay within
    // the tolerance together.
    std::vector<double> missed(at(unitlimit(project)) + 1, 0.0);
    for (const Calc::CountedLink& k : calc.countedlinks) {
        if (!exhaustintonode(project, k.link)) continue;
        const unitrec& link = project.units[at(k.link)];
        const int end = link.endunit;
        const double T = project.units[at(end)].temp;
        missed[at(end)] += std::fabs(gasvolumeat(link.uvent, link.temp, T) - gasvolumeat(k.counted, k.temp, T));
        const double left = tolerance > 0 ? static_cast<double>(calc.ventrec[at(end)].residual) : 0.0;
        if (!(missed[at(end)] <= std::max(tolerance - left, 0.0))) return k.link;
    }
    return 0;
}

} // namespace tarven
