#include "collection/ventnetwork.h"

#include "collection/airflownodes.h"
#include "collection/depthflow.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/water.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tarven {

namespace {

constexpr double twiceGravity = 2 * 980.665; // cm/s2
constexpr double ftPerMinToCmPerS = 12 * 2.54 / 60;

int unitlimit(const Project& p) { return std::clamp<int>(p.unitcount, 0, maxUnits); }
std::size_t at(int i) { return static_cast<std::size_t>(i); }

using Net = AirflowNodes;

// The line-ends rule: a unit without headspace or with a sealed exit closes
// the line; so does a sealed entrance without opening or open surface.
void lineends(const unitrec& u, ventrec& v) {
    if (u.csecth == 0 || v.sealout == 1) {
        v.linestate = 1;
        v.opendown = 0;
    } else {
        v.linestate = 0;
        if (u.cmarea == 0 && v.sealin == 1 && u.open == 0) v.linestate = 1;
    }
    v.openup = u.open == 1 ? 1.0f : 0.0f;
}

// No vent: nothing is imposed and nothing passes.
void novent(unitrec& u, ventrec& v) {
    u.vent = 0;
    v.targetflow = 0;
}

// What the unit's type fixes in its node (the covered trench waits until
// every record is set).
void typeactions(unitrec& u, ventrec& v) {
    switch (u.type) {
    case 1:
        u.uvent = 0;
        v.openup = 1;
        v.opendown = 1;
        v.linestate = 3;
        break;
    case 2:
        break;
    case 11:
        v.hubfix = 1;
        novent(u, v);
        lineends(u, v);
        break;
    case 12:
        if (u.cmarea == 0) {
            v.hubfix = 1;
            novent(u, v);
            v.ventfix = 1;
        }
        lineends(u, v);
        v.openup = 0;
        v.opendown = 0;
        break;
    case 13:
        v.hubfix = 1;
        novent(u, v);
        lineends(u, v);
        if (v.sealin == 1) v.linestate = 1;
        break;
    case 14:
        u.openi = 1;
        u.openo = 1;
        v.hubfix = 1;
        v.ventfix = 2;
        novent(u, v);
        v.linestate = 1;
        v.openup = 0;
        v.opendown = 0;
        break;
    case 15:
        u.vflag = 1;
        v.hubfix = 1;
        v.ventfix = 1;
        v.headfix = 0;
        u.vent = static_cast<float>(static_cast<double>(u.wflow) * 1000);
        v.targetflow = u.vent;
        lineends(u, v);
        break;
    case 16:
        v.hubfix = 1;
        v.linestate = 0;
        break;
    default:
        if ((u.type >= 3 && u.type <= 10) || (u.type >= 47 && u.type <= 50)) lineends(u, v);
        break;
    }
}

std::int16_t ventclass(const unitrec& u, const ventrec& v) {
    if (u.type == 1) return 6;
    if (u.cmarea > 9900.0f) return 5;
    if (u.open == 1) return 5;
    if (u.cmarea > 200.0f) return 4;
    if (u.cmarea > 0.01f) return 3;
    if (v.sealout == 1 && v.sealin == 1) return 0;
    if (v.sealout == 1 || v.sealin == 1) return 1;
    return 2;
}

// The hydraulic radius (cm) of the headspace along the line: of a channel
// (open U drain, covered trench) the rectangle of its width `rad` and the
// height `rsv1` above the water (both m), bounded by roof, walls and water;
// of a pipe the part of its circle above the water.
double lineradius(const unitrec& u) {
    if (u.type == 1 || u.type == 2) {
        const double B = 100.0 * u.rad;
        const double x = 100.0 * u.rsv1 * (1.0 - u.fra);
        return B > 0 && x > 0 ? B * x / (2 * B + 2 * x) : 0.0;
    }
    return headspaceradius(u.rad, 2.0 * u.fra * u.rad);
}

// Stack pressure over the vent and the conductances of the vent and of the
// headspace along the line.
void conductances(const unitrec& u, ventrec& v, double rhoOutside, double f) {
    const double rhoHead = moistairdensity(u.temp, 100); // saturated headspace air
    v.stackvent = static_cast<float>((rhoOutside - rhoHead) * u.cmdrop);
    const double A = hydraulicsPi * static_cast<double>(u.cmr) * u.cmr;
    v.ventarea = u.type == 13 ? 0.0f : static_cast<float>(A);
    double Ko = 0;
    if (u.cmarea > 0 && u.cmarea < 0.7 * A) Ko = 0.4 * (A / u.cmarea) * (A / u.cmarea);
    if (u.cmr > 0) {
        const double Kv = 2 * f * u.cmdrop / u.cmr + 2;
        v.Kup = static_cast<float>(std::sqrt((twiceGravity / rhoHead) / (Ko + Kv)));
    }
    const double Rh = lineradius(u);
    if (Rh > 0) v.kline = static_cast<float>(std::sqrt((twiceGravity / rhoHead) / (f * u.leng / Rh + 2)));
}

// The vent flow imposed by the design mode, the waste inflow Q (L/s) or the
// lack of an opening, by the rule ventrule names.
void imposedflow(unitrec& u, ventrec& v, int number, double Q, int mode) {
    switch (ventrule(u, number, Q, mode)) {
    case VentRule::noventhub:
    case VentRule::jtrap:
        v.ventfix = 2;
        novent(u, v);
        break;
    case VentRule::designvelocity:
    case VentRule::designmode:
        v.ventfix = 1;
        u.vent = static_cast<float>(u.rsv4 * ftPerMinToCmPerS * u.cmarea);
        u.vflag = 1;
        break;
    case VentRule::wasteinflow:
        v.ventfix = 1;
        u.vflag = 1;
        u.vent = static_cast<float>(1000 * Q);
        v.targetflow = u.vent;
        break;
    case VentRule::freenode:
        v.ventfix = 0;
        break;
    case VentRule::none:
        break;
    }
    if (u.type < 16 && u.cmarea == 0) {
        v.ventfix = 2;
        novent(u, v);
    }
}

// Unit i joins the feeders of t, unless t is no unit of the network, i
// itself or the excluded unit, or i's exit is sealed. A vent link carries
// its gas whatever its own seals say.
void registerfeeder(Engine& e, Net& net, int i, int t, int excluded) {
    if (!net.inside(t) || t == i || t == excluded) return;
    if (net.node(i).sealout == 1 && net.unit(i).type != 16) return;
    for (std::int16_t slot : net.node(t).N)
        if (slot == i) return; // a unit feeds a node once
    for (std::int16_t& slot : net.node(t).N) {
        if (slot == 0) {
            slot = static_cast<std::int16_t>(i);
            return;
        }
    }
    roadmessageonce(e, "ventfeeder" + std::to_string(i) + ">" + std::to_string(t),
                    "The headspace air of unit" + numtext(i) + " feeds unit" + numtext(t) +
                        ", which already takes the air of six units. The air-flow network leaves unit" +
                        numtext(i) + " out of the feeders of unit" + numtext(t) + ".",
                    "Air-flow network");
}

} // namespace

std::string freenodetext(const std::string& freenode) {
    return "Vent design mode " + std::to_string(designModeFreeNode) + " takes " + freenode +
           " as the free node of the air-flow network and imposes every other unit's vent flow from its design "
           "velocity";
}

std::string freenodetext(const Project& project) { return freenodetext(project.unitcalled(designFreeNode)); }

VentRule ventrule(const unitrec& u, int number, double Q, int mode) {
    const bool collection = u.type < 16;
    if (u.type == 4 && u.cmarea == 0) return VentRule::noventhub;
    if (u.type == 11) return VentRule::jtrap;
    if (u.rsv4 != 0 && collection && mode == 1) return VentRule::designvelocity;
    if (u.cmarea > 10 && collection && Q > 0.1f) return VentRule::wasteinflow;
    if (number == designFreeNode && mode == designModeFreeNode) return VentRule::freenode;
    if (collection && mode == designModeFreeNode) return VentRule::designmode;
    return VentRule::none;
}

std::string nofreenode(const unitrec& u, double Q) {
    if (u.type < 1 || u.type >= 16) return "it is no collection unit and so no node of the network";
    if (u.open != 0) return "it is open to the air and so no node of the network";
    if (u.cmarea == 0) return "it has no opening";
    // Its vent passes the air its pumping displaces, whatever the mode.
    if (u.type == 15) return "a lift station's vent passes the air its pumping displaces";
    switch (ventrule(u, designFreeNode, Q, designModeFreeNode)) {
    case VentRule::jtrap:
        return "a J trap takes in no air at its opening";
    case VentRule::wasteinflow:
        return "the " + numtext(static_cast<float>(Q)).substr(1) +
               " L/s of waste it takes in set the flow at its opening to the" + numtext(static_cast<float>(1000 * Q)) +
               " cm3/s of air they displace";
    default:
        return {};
    }
}

std::string nofreenode(const Project& project, int unit) {
    if (unit < 1 || unit > unitlimit(project)) return "it holds no unit";
    return nofreenode(project.units[at(unit)], inletwaterflow(project, unit));
}

void ventnetwork(Engine& e) {
    Net net(e.project, e.calc);
    const int n = net.n;

    // Clear pass.
    for (int i = 1; i <= n; ++i) {
        net.unit(i).vflag = 0;
        net.node(i).ventfix = 0;
        net.result(i).linkno = 0;
    }

    const auto general = std::as_const(e.project).generalSettings();
    const double f = general.ventFrictionFactor();
    const int mode = general.venttargetmode();
    const double rhoOutside = moistairdensity(general.airTemperature(), general.relativeHumidity());

    // The units that end at each unit, itself excluded.
    std::vector<std::vector<int>> upstream(at(n) + 1);
    std::vector<char> fed(at(n) + 1);
    for (int j = 1; j <= n; ++j) {
        const int end = net.unit(j).endunit;
        if (!net.inside(end)) continue;
        fed[at(end)] = 1;
        if (end != j) upstream[at(end)].push_back(j);
    }

    // Main pass, first the records, link numbers and entrance seals of
    // every unit ...
    for (int i = 1; i <= n; ++i) {
        const unitrec& u = net.unit(i);
        if (u.type == 16 && net.inside(u.startunit)) {
            std::int16_t& link = net.result(u.startunit).linkno;
            if (link == 0) link = static_cast<std::int16_t>(i);
        }
        ventrec& v = net.node(i);
        v = net.node(0);
        v.sealin = u.openi;
        v.sealout = u.openo;
        if (u.csecth == 0 || u.type == 14) {
            v.sealin = 1;
            v.sealout = 1;
        }
        if (!fed[at(i)]) v.sealin = 1;
        v.N = {};
    }
    // ... then the exit seals, types, classes, conductances and imposed flows ...
    for (int i = 1; i <= n; ++i) {
        unitrec& u = net.unit(i);
        ventrec& v = net.node(i);
        const int end = u.endunit;
        const bool openexit = u.type == 14 || end == i || (net.inside(end) && net.node(end).sealin == 0);
        if (!openexit) v.sealout = 1;
        typeactions(u, v);
        net.result(i).ventclass = ventclass(u, v);
        conductances(u, v, rhoOutside, f);
        std::int16_t number = static_cast<std::int16_t>(i), gaswaste = -1;
        float Q = 0;
        runstep(e.road.steps.wasteinflow, e, number, Q, gaswaste);
        imposedflow(u, v, i, Q, mode);
    }
    // ... and the covered trenches, which read their neighbours' line states.
    for (int i = 1; i <= n; ++i) {
        const unitrec& u = net.unit(i);
        if (u.type != 2) continue;
        linkventnodes(e.project, e.calc, i);
        if (net.inside(u.startunit) && net.node(u.startunit).linestate == 3 && u.openi == 0) net.node(i).openup = 1;
    }

    // Open-downstream pass (unit 0 stands for the blank record): the open
    // downstream sides from the flags of the main pass, then the open
    // upstream sides from those, so that the numbering does not matter.
    auto neighbour = [&](int k) { return net.inside(k) ? k : 0; };
    std::vector<float> opendown(at(n) + 1);
    for (int i = 0; i <= n; ++i) opendown[at(i)] = net.node(i).opendown;
    for (int i = 1; i <= n; ++i) {
        const unitrec& u = net.unit(i);
        if (u.type >= 16) continue;
        const int end = neighbour(u.endunit);
        ventrec& v = net.node(i);
        if (opendown[at(end)] == 1 && u.openo == 0 && net.unit(end).openi == 0) v.opendown = 1;
        if (end == i && u.openo == 0) v.opendown = 1;
    }
    for (int i = 1; i <= n; ++i) {
        const unitrec& u = net.unit(i);
        if (u.type >= 16) continue;
        const int start = neighbour(u.startunit);
        if (net.node(start).opendown == 1 && u.openi == 0 && net.unit(start).openo == 0) net.node(i).openup = 1;
    }

    // Dead-end pass: a unit without opening whose feeders all close the line
    // closes it too, down the line until no unit closes, however its units
    // are numbered. A unit whose vent link draws its flow from the end of
    // its line is no dead end: the link's air comes along the line; nor is a
    // unit a vent link brings air to: that air goes on down its line.
    std::vector<char> drawn(at(n) + 1);
    for (int l = 1; l <= n; ++l) {
        const unitrec& link = net.unit(l);
        if (link.type != 16) continue;
        const int s = link.startunit, end = link.endunit;
        if (link.cmr > 0 && net.inside(s) && ductfromline(net.unit(s))) drawn[at(s)] = 1;
        if (link.uvent > 0 && end != l && net.inside(end) && net.unit(end).type < 16) drawn[at(end)] = 1;
    }
    for (bool closed = true; closed;) {
        closed = false;
        for (int i = 1; i <= n; ++i) {
            const unitrec& u = net.unit(i);
            if (u.type == 1 || u.cmarea != 0 || u.open != 0 || drawn[at(i)]) continue;
            const auto& feeders = upstream[at(i)];
            const bool passes = std::any_of(feeders.begin(), feeders.end(), [&](int j) {
                const int s = net.node(j).linestate;
                return s == 0 || s > 1;
            });
            if (passes || (net.node(i).linestate == 1 && net.node(i).sealout == 1)) continue;
            net.node(i).linestate = 1;
            net.node(i).sealout = 1;
            closed = true;
        }
    }

    // Link pass.
    for (int i = 1; i <= n; ++i) {
        unitrec& u = net.unit(i);
        registerfeeder(e, net, i, u.endunit, 0);
        if (u.type != 16) continue;
        u.vflag = 2;
        const int s = u.startunit;
        if (net.inside(s) && net.unit(s).type != 16) registerfeeder(e, net, i, net.unit(s).endunit, s);
    }

    // Draw pass: what the vent links that start at a unit whose exit is
    // sealed draw from its headspace (their design flows of outside air; a
    // link a gas stream or an exhaust feeds draws none), where no unit
    // below takes it from the end of its line.
    for (int l = 1; l <= n; ++l) {
        const unitrec& link = net.unit(l);
        const int s = link.startunit;
        if (link.type == 16 && net.inside(s) && net.node(s).sealout == 1 && ductfromline(net.unit(s)))
            net.node(s).linkdraw += link.vent;
    }

    // Line-head pass. A head sealed at either end, or whose line is closed
    // to the air (its pipe full, or its exit sealed) while it has no open
    // surface of its own, imposes no vent flow: the air its water would
    // displace has nowhere to go, so none flows (and its node, whose
    // pressure the convergence holds, keeps no flow that nothing balances).
    // Where its vent links draw from its headspace, what they draw is all
    // that passes it: it comes in at its opening and its line carries it to
    // them.
    for (int i = 1; i <= n; ++i) {
        unitrec& u = net.unit(i);
        if (u.type >= 16 || u.startunit != 0) continue;
        ventrec& v = net.node(i);
        const bool openfeeder = std::any_of(v.N.begin(), v.N.end(), [&](std::int16_t j) {
            return j > 0 && net.node(j).sealout == 0;
        });
        if (openfeeder || v.ventfix != 1) continue;
        const bool shut = u.openi == 1 || u.openo == 1 || ((lineclosed(v) || v.sealout == 1) && u.open == 0);
        if (shut && u.type >= 2 && u.type <= 15) {
            const bool drawn = drawsfromheadspace(u, v);
            u.uvent = 0;
            u.vent = drawn ? v.linkdraw : 0.0f;
            if (!drawn) v.noairway = 1;
        }
        v.headfix = 1;
        v.hubfix = 2;
        u.uvent = u.vent;
        v.airflow = u.vent;
    }
}

void linkventnodes(const Project& project, Calc& calc, int u) {
    const int n = unitlimit(project);
    if (u < 1 || u > n) return;
    const unitrec& trench = project.units[at(u)];
    ventrec& v = calc.ventrec[at(u)];
    for (int j = 1; j <= n; ++j) {
        const unitrec& other = project.units[at(j)];
        if (trench.openi == 0 && other.endunit == u) {
            if (other.type == 1 || calc.ventrec[at(j)].linestate == 3) v.openup = 1;
        }
        // Open downstream toward an open U drain or an open surface (a closed
        // unit below would pin the trench at the boundary pressure).
        if (trench.openo == 0 && other.startunit == u) {
            if (other.type == 1 || other.open == 1) v.opendown = 1;
        }
    }
}

void ventpathup(const Project& project, const Calc& calc, int u, std::int16_t& found, ventpathtable& table) {
    const int n = unitlimit(project);
    found = 0;
    if (u < 1 || u > n) return;
    int s = project.units[at(u)].startunit;
    int p = 1;
    while (s > 0 && s <= n && s != u) {
        const ventrec& v = calc.ventrec[at(s)];
        const std::int16_t cls = calc.unitresults[at(s)].ventclass;
        ventpathstep& step = table[at(p)];
        step.unit = static_cast<std::int16_t>(s);
        step.kind = cls;
        if (v.sealout == 0) {
            step.kind = 0;
        } else if (project.units[at(s)].type == 1 || cls == 5) {
            found = 1;
        } else if (cls != 3 && cls != 4) {
            step.kind = v.sealin != 0 ? 2 : 1;
        }
        s = step.kind == 2 || step.kind == 3 ? project.units[at(s)].startunit : 0;
        if (++p > 15) s = 0;
    }
}

void ventpathup(const Project& project, const Calc& calc, int u, std::int16_t& found) {
    ventpathtable table{};
    ventpathup(project, calc, u, found, table);
}

void ventpathdown(const Project& project, const Calc& calc, int u, std::int16_t& count, std::int16_t& found) {
    const int n = unitlimit(project);
    count = 0;
    found = 0;
    if (u < 1 || u > n || project.units[at(u)].openo == 1) return;
    auto endof = [&](int k) { return k >= 1 && k <= n ? static_cast<int>(project.units[at(k)].endunit) : 0; };
    auto cls = [&](int k) { return k >= 1 && k <= n ? calc.unitresults[at(k)].ventclass : std::int16_t{0}; };
    auto sealin = [&](int k) { return k >= 1 && k <= n ? calc.ventrec[at(k)].sealin : std::int16_t{0}; };
    int a = endof(u);
    int next = endof(a);
    for (int steps = 1; a > 0 && a <= n && a != next; ++steps) {
        const unitrec& unit = project.units[at(a)];
        const ventrec& v = calc.ventrec[at(a)];
        bool last = v.sealout == 1;
        if (unit.type == 1 || unit.open == 1) {
            ++count;
            found = 1;
        } else if (sealin(next) == 1 || v.sealout == 1) {
            last = true;
        } else if (cls(a) == 3 || cls(a) == 4) {
            ++count;
        } else if (cls(next) == 5) {
            found = 1;
        }
        if (last || found == 1 || steps + 1 > 15) break;
        a = next;
        next = endof(a);
    }
}

std::string lineclosure(const Project& project, const Calc& calc, int u) {
    const int n = unitlimit(project);
    if (u < 1 || u > n) return {};
    const unitrec& unit = project.units[at(u)];
    const ventrec& v = calc.ventrec[at(u)];
    if (unit.type < 2 || unit.type > 15 || unit.type == 14) return {};
    if (runsfull(unit)) return "runs full";
    if (!lineclosed(v) && v.sealout != 1) return {};
    if (unit.openo == 1) return "is sealed at its exit";
    if (unit.csecth == 0) return "has no headspace";
    const int end = unit.endunit;
    if (v.sealout == 1 && end >= 1 && end <= n && end != u)
        return "ends at " + project.unitcalled(end) + ", which takes no air from it";
    return "is a dead end";
}

bool stationventbalances(const Project& project, const Calc& calc, int u) {
    const int n = unitlimit(project);
    if (u < 1 || u > n) return false;
    const unitrec& unit = project.units[at(u)];
    const ventrec& v = calc.ventrec[at(u)];
    return unit.type == 15 && unit.open == 0 && (v.sealout == 1 || lineclosed(v));
}

bool drawsfromheadspace(const unitrec& u, const ventrec& v) {
    return lineclosed(v) && v.sealout == 1 && v.linkdraw > 0 && u.type < 16 && u.type != 14 && u.open == 0 &&
           u.csecth > 0;
}

bool headventbalances(const Project& project, const Calc& calc, int u) {
    const int n = unitlimit(project);
    if (u < 1 || u > n) return false;
    const unitrec& unit = project.units[at(u)];
    const ventrec& v = calc.ventrec[at(u)];
    return unit.type >= 2 && unit.type < 14 && unit.open == 0 && unit.cmarea > 0 && unit.csecth > 0 &&
           v.hubfix == 2 && v.headfix == 1 && v.ventfix == 1;
}

std::string airwaynote(const Project& project, const Calc& calc, int u) {
    const int n = unitlimit(project);
    if (u < 1 || u > n) return {};
    const unitrec& unit = project.units[at(u)];
    const bool full = runsfull(unit);
    const bool shut = calc.ventrec[at(u)].noairway == 1;
    if (!full && !shut) return {};
    const std::string closure = lineclosure(project, calc, u);
    std::string note = "The line of " + project.unitcalled(u) + " " +
                       (closure.empty() ? std::string("is closed to the air") : closure) + ": no air moves along it.";
    if (shut)
        note += " The unit is the head of its line and has no open surface, so the air its water would displace "
                "has no way out: none is drawn in at its opening.";
    return note;
}

} // namespace tarven
