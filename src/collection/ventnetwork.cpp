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

// The heads of the lines: the units `isline` names that no line brings air
// to. A line unit j that ends at unit i brings it air where its exit is
// open (`openexit`) and it is no head that draws no air in
// (`closedhead`). Each unit is settled after the units that end at it, so
// the heads are found in one walk up the lines, whatever the numbering; a
// unit met again on a loop of lines before it is settled counts as
// bringing air.
template <class IsLine, class OpenExit, class ClosedHead>
std::vector<char> lineheads(const UnitFeeders& feeders, int n, IsLine isline, OpenExit openexit,
                            ClosedHead closedhead) {
    enum : char { unseen, onwalk, settled };
    std::vector<char> state(at(n) + 1, unseen), head(at(n) + 1, 0);
    auto brings = [&](int j) {
        if (!isline(j) || !openexit(j)) return false;
        return state[at(j)] == onwalk || !(head[at(j)] && closedhead(j));
    };
    std::vector<int> walk;
    for (int first = 1; first <= n; ++first) {
        if (state[at(first)] != unseen) continue;
        walk.push_back(first);
        while (!walk.empty()) {
            const int i = walk.back();
            if (state[at(i)] == unseen) {
                state[at(i)] = onwalk;
                for (const int j : feeders.of(i))
                    if (state[at(j)] == unseen) walk.push_back(j);
                continue;
            }
            walk.pop_back();
            if (state[at(i)] == settled) continue;
            const auto& above = feeders.of(i);
            head[at(i)] = isline(i) && std::none_of(above.begin(), above.end(), brings);
            state[at(i)] = settled;
        }
    }
    return head;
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

    // The units that end at each unit, itself excluded; an exit (a unit
    // that ends at itself) counts as fed.
    const UnitFeeders feeders(e.project, n);
    auto fed = [&](int i) { return !feeders.of(i).empty() || net.unit(i).endunit == i; };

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
        if (!fed(i)) v.sealin = 1;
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
    for (int i = 1; i <= n; ++i)
        if (net.unit(i).type == 2) linkventnodes(e.project, e.calc, feeders, i);

    // Open-downstream pass (unit 0 stands for the blank record): the open
    // downstream sides from the flags of the main pass, then the open
    // upstream sides from those (a unit is open upstream where a line that
    // reaches it is open at its downstream end), so that the numbering does
    // not matter.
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
        if (u.type >= 16 || u.openi != 0) continue;
        const auto& lines = feeders.of(i);
        if (std::any_of(lines.begin(), lines.end(), [&](int j) {
                return collectionline(net.unit(j)) && net.node(j).opendown == 1 && net.unit(j).openo == 0;
            }))
            net.node(i).openup = 1;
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
    // Each unit counts the feeders that pass air on (a line state of 0 or
    // above 1); a unit closed here takes one off the count of the unit it
    // ends at, which is looked at again, so each unit is closed at most once
    // and the pass costs in proportion to the units.
    auto passeson = [&](int j) {
        const int s = net.node(j).linestate;
        return s == 0 || s > 1;
    };
    auto closes = [&](int i) {
        const unitrec& u = net.unit(i);
        return !(u.type == 1 || u.cmarea != 0 || u.open != 0 || drawn[at(i)]);
    };
    std::vector<int> passing(at(n) + 1);
    for (int j = 1; j <= n; ++j) {
        const int end = net.unit(j).endunit;
        if (net.inside(end) && end != j && passeson(j)) ++passing[at(end)];
    }
    std::vector<char> deadend(at(n) + 1);
    std::vector<int> closing;
    for (int i = n; i >= 1; --i)
        if (passing[at(i)] == 0 && closes(i)) closing.push_back(i);
    while (!closing.empty()) {
        const int i = closing.back();
        closing.pop_back();
        if (deadend[at(i)]) continue;
        deadend[at(i)] = 1;
        const bool passed = passeson(i);
        net.node(i).linestate = 1;
        net.node(i).sealout = 1;
        const int end = net.unit(i).endunit;
        if (passed && net.inside(end) && end != i && --passing[at(end)] == 0 && closes(end)) closing.push_back(end);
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

    // Line-head pass. A head is a collection unit that no line brings air
    // to: every collection unit that ends at it has its exit sealed
    // (`openo`), is a dead end, or is itself a head that draws no air in
    // (below), and no
    // feeder is open at its exit. A vent link, treatment unit or diversion
    // that ends at it brings no line, and whichever unit a sheet drew as its
    // start does not count. (A unit whose own pipe runs full or has no
    // headspace, which closes the exits of the lines above, is still reached
    // by a line that carries air.) A head sealed at either end, or whose
    // line is closed to the air (its pipe full, or its exit sealed) while it
    // has no open surface of its own, imposes no vent flow: the air its water
    // would displace has nowhere to go, so none flows (and its node, whose
    // pressure the convergence holds, keeps no flow that nothing balances);
    // its line then brings no air to the unit below it either, which heads
    // its own line in turn. Where its vent links draw from its headspace,
    // what they draw is all that passes it: it comes in at its opening and
    // its line carries it to them.
    // A head whose opening's flow is set and that no feeder reaches at an
    // open exit takes the head's flow; closed, none.
    auto headflow = [&](int i) {
        const ventrec& v = net.node(i);
        return v.ventfix == 1 && std::none_of(v.N.begin(), v.N.end(), [&](std::int16_t j) {
                   return j > 0 && net.node(j).sealout == 0;
               });
    };
    auto closedhead = [&](int i) {
        const unitrec& u = net.unit(i);
        const ventrec& v = net.node(i);
        return headflow(i) && u.type >= 2 && u.type <= 15 &&
               (u.openi == 1 || u.openo == 1 || ((lineclosed(v) || v.sealout == 1) && u.open == 0));
    };
    const std::vector<char> head = lineheads(
        feeders, n, [&](int i) { return collectionline(net.unit(i)); },
        [&](int j) { return net.unit(j).openo == 0 && !deadend[at(j)]; }, closedhead);
    for (int i = 1; i <= n; ++i) {
        if (!head[at(i)] || !headflow(i)) continue;
        unitrec& u = net.unit(i);
        ventrec& v = net.node(i);
        if (closedhead(i)) {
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

void linkventnodes(const Project& project, Calc& calc, const UnitFeeders& feeders, int u) {
    const int n = unitlimit(project);
    if (u < 1 || u > n) return;
    const unitrec& trench = project.units[at(u)];
    ventrec& v = calc.ventrec[at(u)];
    if (trench.openi == 0)
        for (const int j : feeders.of(u))
            if (project.units[at(j)].type == 1 || calc.ventrec[at(j)].linestate == 3) v.openup = 1;
    // Open downstream toward an open U drain or an open surface (a closed
    // unit below would pin the trench at the boundary pressure).
    const int end = trench.endunit;
    if (trench.openo == 0 && end != u && end >= 1 && end <= n) {
        const unitrec& below = project.units[at(end)];
        if (below.type == 1 || below.open == 1) v.opendown = 1;
    }
}

void ventpathup(const Project& project, const Calc& calc, const UnitFeeders& feeders, int u, std::int16_t& found) {
    const int n = unitlimit(project);
    found = 0;
    if (u < 1 || u > n) return;
    // Every line that reaches u, each unit with the number of its step.
    std::vector<std::pair<int, int>> left;
    for (const int s : feeders.of(u)) left.emplace_back(s, 1);
    while (!left.empty()) {
        const auto [s, step] = left.back();
        left.pop_back();
        if (s == u) continue; // round to where the walk started
        const ventrec& v = calc.ventrec[at(s)];
        const std::int16_t cls = calc.unitresults[at(s)].ventclass;
        if (v.sealout == 0) continue; // its exit is open to the unit below it
        if (project.units[at(s)].type == 1 || cls == 5) {
            found = 1;
            return;
        }
        // On past a small opening, or a unit sealed at both ends.
        const bool onward = cls == 3 || (cls != 4 && v.sealin != 0);
        if (onward && step < ventpathsteps)
            for (const int t : feeders.of(s)) left.emplace_back(t, step + 1);
    }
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
