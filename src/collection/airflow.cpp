#include "collection/airflow.h"

#include "core/idealgas.h"
#include "collection/airflownodes.h"
#include "collection/depthflow.h"
#include "collection/sparsesolve.h"
#include "collection/ventnetwork.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/routing.h"
#include "engine/system.h"
#include "engine/wastecodes.h"
#include "engine/water.h"
#include "estimation/watervapor.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarven {

namespace {

constexpr double molarVolume = gasMolarVolume; // cm3/mol at 0 C
constexpr double ftPerMinToCmPerS = 12 * 2.54 / 60;
constexpr float tiny = 1e-8f; // a boundary pressure that counts as set
// Iterations of the pressure steps within which the summed residual must
// halve for the calls to go on (100 calls of 20).
constexpr long stallIterations = 2000;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

using Air = AirflowNodes;

// What a stopped step puts back.
struct Saved {
    std::vector<unitrec> units;
    std::vector<resultrec> results;

    explicit Saved(const Engine& e)
        : units(e.project.units.begin(), e.project.units.end()),
          results(e.calc.unitresults.begin(), e.calc.unitresults.end()) {}
    void restore(Engine& e) const {
        std::copy(units.begin(), units.end(), e.project.units.begin());
        std::copy(results.begin(), results.end(), e.calc.unitresults.begin());
    }
};

double sign(double x) { return x < 0 ? -1.0 : 1.0; }

// Boundary pressures of step 4, by the first rule that applies.
void boundarypressures(Air& a, const UnitFeeders& feeders, double windp) {
    for (int i = 1; i <= a.n; ++i) {
        const unitrec& u = a.unit(i);
        ventrec& v = a.node(i);
        const int cls = a.result(i).ventclass;
        if (u.type == 1) {
            v.pup = static_cast<float>(windp);
            v.pline = static_cast<float>(windp);
            v.pdown = tiny;
        } else if (u.endunit == i && u.openo != 1) {
            v.pdown = static_cast<float>(windp);
        } else if (cls == 5) {
            v.pup = static_cast<float>(windp);
            v.pline = tiny;
        } else if (cls == 3 || cls == 4) {
            std::int16_t count = 0, founddown = 0, foundup = 0;
            ventpathdown(a.project, a.calc, i, count, founddown);
            ventpathup(a.project, a.calc, feeders, i, foundup);
            if (founddown == 0 && foundup == 0 && count == 0) v.pwind = static_cast<float>(windp);
        } else if (v.openup > 0) {
            v.pup = tiny;
            v.pline = tiny;
        }
    }
}

// Gas of `volume` cm3/s at T C as it reaches unit i. Each line and vent
// link carries its air at its own temperature, and the network balances at
// every node the moles that meet there, counted at the node's temperature:
// what a warmer line brings shrinks as it reaches a colder node. Equal
// temperatures change nothing.
double atnode(Air& a, int i, double volume, double T) { return gasvolumeat(volume, T, a.unit(i).temp); }

// Starting flows and the pressures handed over between neighbours: first
// every unit's flows and downstream pressure, then every collection unit's
// upstream pressure from those of the lines that reach it (one whose exit is
// open hands its downstream pressure on; where several hand one, the lowest),
// so that neither the numbering nor the start unit a sheet drew matters. A vent link
// takes its own draw (`vent`, the design flow it draws from a collection
// unit; 0 for gas it carries from elsewhere) from the line below its start,
// or, where the unit below takes no air from that line, from its start's
// own headspace.
void startingflows(Air& a, const UnitFeeders& feeders) {
    for (int i = 1; i <= a.n; ++i) {
        const unitrec& u = a.unit(i);
        ventrec& v = a.node(i);
        if (u.type > 15) {
            v.airflow = 0;
            v.targetflow = 0;
        } else {
            v.airflow = u.uvent;
            v.targetflow = u.vent;
        }
        if (v.ventfix > 0) v.targetflow = u.vent;
        const int end = a.inside(u.endunit) ? u.endunit : 0;
        if (a.node(end).pup > 0 && v.sealout == 0) v.pdown = a.node(end).pup;
    }
    for (int i = 1; i <= a.n; ++i) {
        const unitrec& u = a.unit(i);
        ventrec& v = a.node(i);
        if (collectionline(u) && v.sealin == 0) {
            float handed = 0;
            for (const int j : feeders.of(i)) {
                const float p = a.node(j).pdown;
                if (collectionline(a.unit(j)) && a.node(j).sealout == 0 && p > 0 && (handed == 0 || p < handed))
                    handed = p;
            }
            if (handed > 0) v.pup = handed;
        }
        if (u.open == 0) v.pline = v.pup;
        const int start = a.inside(u.startunit) ? u.startunit : 0;
        // A link draws from the end of its start unit's line (a lift
        // station's takes the air the station lets out instead); where the
        // start's exit is sealed, from its headspace (the set-up's linkdraw).
        if (u.type == 16 && start != 0 && a.node(start).sealout == 0 && ductfromline(a.unit(start))) {
            const int below = a.unit(start).endunit;
            if (a.inside(below)) a.node(below).linkflow += static_cast<float>(atnode(a, below, u.vent, a.unit(start).temp));
        }
    }
}

// The derivative of c sqrt|D| in D, where D is the difference of pressures
// of the given size (g/cm2). It grows without bound as D nears 0, where the
// law bends; the finish steers by it as if |D| were at least what the
// double-precision pressures still resolve (a few units in their last
// place, the pressures taken as 1e-3 g/cm2 at least, the order of the
// smallest stack and wind pressures). The flows themselves always follow
// the law.
double rootslope(double c, double D, double size) {
    const double resolved = 4 * std::numeric_limits<double>::epsilon() * std::max(size, 1e-3);
    return std::abs(c) / (2 * std::sqrt(std::max(std::abs(D), resolved)));
}

// The flow along the line of unit i, by the first rule that applies (a
// closed line has none). True when the design-mode-2 rule of unit 2 applied:
// unit 2's air then leaves up unit 1's line.
// exact: the flow of the pressure law before its rounding to single
// precision, and its derivative in Pl - Pd in *slope when asked (both left
// as they are for the other rules, whose flows are imposed).
bool lineflow(Air& a, int i, int mode, double Pl, double Pd, double& exact, double* slope) {
    unitrec& u = a.unit(i);
    ventrec& v = a.node(i);
    resultrec& r = a.result(i);
    // A line head sends its fixed vent flow down its line, unless its exit
    // is sealed: a covered trench keeps its line open whatever its exit, and
    // the air would reach a node that has no way out for it.
    if (v.hubfix == 2 && v.sealout == 0) {
        v.airflow = u.vent;
    } else if (v.sealout == 1) {
        v.airflow = r.ventgas;
        r.gmline = static_cast<float>(r.ventgas / molarVolume * 273 / (u.temp + 273.0));
        u.uvent = r.ventgas;
    } else if (mode == designModeFreeNode) {
        // Every line carries its design flow. The air unit 2 takes in at
        // its opening leaves up unit 1's line and out at unit 1's opening.
        // (Only a node takes it: a unit numbered 1 that is none, a treatment
        // unit or one open to the air, has no line of the network.)
        v.airflow = static_cast<float>(u.rsv4 * ftPerMinToCmPerS * u.cmarea);
        if (i == designFreeNode + 1 && v.ventfix == 1 && a.unit(designFreeNode).type < 16 &&
            a.unit(designFreeNode).open == 0) {
            ventrec& first = a.node(designFreeNode);
            first.airflow = -u.vent;
            first.ventfix = 1;
            a.unit(designFreeNode).vent = -u.vent;
            return true;
        }
    } else if (v.kline > 0 && v.headfix == 0) {
        const double D = Pl - Pd;
        exact = sign(D) * std::sqrt(std::abs(D)) * v.kline * u.csecth;
        if (slope) *slope = rootslope(static_cast<double>(v.kline) * u.csecth, D, std::max(std::abs(Pl), std::abs(Pd)));
        v.airflow = static_cast<float>(exact);
    } else {
        v.airflow = 0;
    }
    return false;
}

// The flow through unit i's opening or vent: the smaller of the orifice and
// the vent law, out of the headspace when the pressure over it is positive.
// None where the unit's entrance is sealed and its line closed, unless its
// vent links draw from its headspace (drawn): their air comes in there.
// exact: that flow before its rounding to single precision, and its
// derivative in Pl in *slope when asked (both left as they are where the
// flow is imposed).
void ventlaw(Air& a, int i, double Pl, bool drawn, double& exact, double* slope) {
    unitrec& u = a.unit(i);
    ventrec& v = a.node(i);
    if (v.sealin != 0 && v.linestate != 0 && !drawn) {
        v.targetflow = 0;
    } else {
        const double E = static_cast<double>(v.stackvent) + Pl - v.pwind;
        const double s = E > 0 ? -1.0 : 1.0;
        const double Qo = s * u.cmarea * 814 * std::sqrt(std::abs(E));
        const double Qv = s * std::sqrt(std::abs(E)) * v.Kup * v.ventarea;
        // Without a vent the opening alone passes the air.
        const double Q = u.cmr == 0 || std::abs(Qo) < std::abs(Qv) ? Qo : Qv;
        v.targetflow = u.vflag < 1 ? static_cast<float>(Q) : u.vent;
        if (u.vflag < 1) exact = Q;
        if (u.vflag < 1 && slope) {
            const double co = static_cast<double>(u.cmarea) * 814, cv = static_cast<double>(v.Kup) * v.ventarea;
            const double size = std::max({std::abs(Pl), std::abs(static_cast<double>(v.stackvent)),
                                          std::abs(static_cast<double>(v.pwind))});
            *slope = -rootslope(u.cmr == 0 ? co : std::min(std::abs(co), std::abs(cv)), E, size);
        }
    }
    if (v.ventfix == 1 || v.ventfix == 2) exact = std::nan("");
    if (v.ventfix == 1) {
        v.targetflow = u.vent;
    } else if (v.ventfix == 2) {
        v.targetflow = 0;
        u.vent = 0;
    }
}

// The flows of a pass by record in double precision: what the nodes'
// balances are made of before the records round them, and how the flows of
// the pressure laws move with the pressures: unit i's line flow by
// airslope[i] with the pressure difference of records from[i] and to[i],
// its vent flow by ventslope[i] with the pressure of record from[i] (-1
// where the pressure is a given one, a slope of 0 where the flow is imposed).
struct ExactFlows {
    std::vector<double> air, target, share, net;
    std::vector<double> airslope, ventslope;
    std::vector<int> from, to;
    ExactFlows()
        : air(at(lastVentRecord) + 1), target(at(lastVentRecord) + 1), share(at(lastVentRecord) + 1),
          net(at(lastVentRecord) + 1), airslope(at(lastVentRecord) + 1), ventslope(at(lastVentRecord) + 1),
          from(at(lastVentRecord) + 1, -1), to(at(lastVentRecord) + 1, -1) {}
};

// The part of d, the air that node i lets out at its open side (its vent
// flow less its line flow), that is charged to its feeder j: an open
// feeder's share, nothing for a closed one.
double openshare(Air& a, int i, int j, double d) { return a.node(j).linestate > 2 ? d / a.node(i).openup : 0.0; }

void holdventbalances(Air& a);

// The flow pass over the collection units, at the pressures the unit
// results hold or, when P is given, at those pressures (one per record),
// with the flows in double precision in x when it is given.
// True when unit 2's air went up unit 1's line in it.
bool flowpass(Air& a, int mode, const std::vector<double>* P = nullptr, ExactFlows* x = nullptr) {
    if (x)
        for (int i = 1; i <= a.n; ++i) {
            x->share[at(i)] = a.node(i).openshare;
            x->airslope[at(i)] = 0;
            x->ventslope[at(i)] = 0;
            x->from[at(i)] = -1;
            x->to[at(i)] = -1;
        }
    auto record = [&a](int i) { return a.inside(i) ? i : 0; };
    auto pressure = [&a, P, record](int i) -> double { return P ? (*P)[at(record(i))] : a.result(record(i)).p; };
    bool uptheline = false;
    for (int i = 1; i <= a.n; ++i) {
        unitrec& u = a.unit(i);
        if (u.type > 15) continue;
        ventrec& v = a.node(i);
        const bool closed = lineclosed(v);
        // No air passes along a closed line; but where its exit is sealed,
        // the air the unit's vent links draw from its headspace leaves that
        // way, as from a sealed exit whose line is open.
        const bool drawn = drawsfromheadspace(u, v);
        if (closed) {
            u.uvent = drawn ? v.linkdraw : 0.0f;
            v.airflow = u.uvent;
        }
        const double Pd = v.pdown > 0 ? v.pdown : pressure(u.endunit);
        const double Pl = v.pline > 0 ? v.pline : pressure(i);
        double air = std::nan(""), target = std::nan(""), airslope = 0, ventslope = 0;
        if (!closed && lineflow(a, i, mode, Pl, Pd, air, x ? &airslope : nullptr)) uptheline = true;
        ventlaw(a, i, Pl, drawn, target, x ? &ventslope : nullptr);
        if (x) {
            x->air[at(i)] = std::isnan(air) ? v.airflow : air;
            x->target[at(i)] = std::isnan(target) ? v.targetflow : target;
            x->airslope[at(i)] = std::isnan(air) ? 0.0 : airslope;
            x->ventslope[at(i)] = std::isnan(target) ? 0.0 : ventslope;
            x->from[at(i)] = v.pline > 0 ? -1 : i;
            x->to[at(i)] = v.pdown > 0 ? -1 : record(u.endunit);
        }
        if (v.openup > 0) {
            const float d = v.targetflow - v.airflow;
            v.netinflow = -d;
            const double dx = x ? x->target[at(i)] - x->air[at(i)] : 0.0;
            if (x) x->net[at(i)] = -dx;
            for (std::int16_t j : v.N) {
                if (j <= 0) continue;
                a.node(j).openshare = static_cast<float>(openshare(a, i, j, d));
                if (x) x->share[at(j)] = openshare(a, i, j, dx);
            }
        }
    }
    holdventbalances(a);
    if (x) {
        // What no rule of this pass set stands as the records hold it (the
        // air a design-mode rule sent up unit 1's line among it).
        for (int i = 1; i <= a.n; ++i) {
            const ventrec& v = a.node(i);
            if (a.unit(i).type > 15 || (i == 1 && uptheline)) {
                x->air[at(i)] = v.airflow;
                x->target[at(i)] = v.targetflow;
                x->airslope[at(i)] = 0;
                x->ventslope[at(i)] = 0;
            }
            if (v.openup <= 0) x->net[at(i)] = v.netinflow;
        }
    }
    return uptheline;
}

// What the convergence keeps from call to call within one calculation: the
// step factor and previous residual of every node, the signed balance of
// every node in the last iteration, and when the progress was last shown.
struct ConvergeState {
    std::vector<float> step, prev;
    std::vector<double> balance;
    std::optional<platform::DateTime> shown;
    explicit ConvergeState(float initial)
        : step(at(lastVentRecord) + 1, initial), prev(at(lastVentRecord) + 1, 0.0f),
          balance(at(lastVentRecord) + 1, 0.0) {}
};

// A unit whose headspace is a node of the balance: a collection unit closed
// to the air.
bool isnode(Air& a, int i) { return a.unit(i).type < 16 && a.unit(i).open == 0; }

// A node whose vent balances it: a lift station whose line takes no air
// lets out by its vent what reaches it and goes on by no onward link, and
// takes in by it what its links draw beyond that (stationventbalances); a
// line head whose line carries only the flow set at its opening lets out by
// its opening what its vent links bring (headventbalances). Its headspace is
// at the outside air's pressure.
bool ventbalancesnow(Air& a, int i) {
    return isnode(a, i) &&
           (stationventbalances(a.project, a.calc, i) || headventbalances(a.project, a.calc, i));
}
// As the last flow pass left the records: the balance pass and the pressure
// steps after it read it of every node in every iteration.
bool ventbalances(Air& a, int i) {
    return a.byvent.empty() || !a.inside(i) ? ventbalancesnow(a, i) : a.byvent[at(i)] != 0;
}
void holdventbalances(Air& a) {
    a.byvent.assign(at(a.n) + 1, 0);
    for (int i = 1; i <= a.n; ++i) a.byvent[at(i)] = ventbalancesnow(a, i) ? 1 : 0;
}

// A node whose pressure the convergence moves: a collection unit closed to
// the air whose line does not start at a given pressure, is no line head and
// is not balanced by its vent.
bool moves(Air& a, int i) {
    const ventrec& v = a.node(i);
    return isnode(a, i) && v.pline <= 0 && v.headfix == 0 && !ventbalances(a, i);
}

// A collection unit whose vent link carries on the gas other links bring it
// (onwardlink): that gas passes from link to link, not through its headspace
// or its line. A manhole's link draws its own flow from the end of the line
// and carries the arriving gas on beside it; were that gas also counted into
// the node, it would go down the line and be drawn by the link once more.
bool passeslinkgason(Air& a, int i) { return a.inside(i) && onwardlink(a.project, a.calc, i) != 0; }

// The signed balance of node i (a collection unit closed to the air) at the
// flows of the last flow pass: what its feeders and vent bring in less what
// its line carries on, in cm3/s.
double nodebalance(Air& a, int i, const ExactFlows* x) {
    const unitrec& u = a.unit(i);
    ventrec& v = a.node(i);
    auto air = [&](int j) -> double { return x ? x->air[at(j)] : a.node(j).airflow; };
    auto share = [&](int j) -> double { return x ? x->share[at(j)] : a.node(j).openshare; };
    double b = 0;
    bool openfeed = false;
    for (std::int16_t j : v.N) {
        if (j <= 0) continue;
        const unitrec& feeder = a.unit(j);
        if (feeder.type == 1 && feeder.openo == 0) {
            openfeed = true;
        } else if (feeder.type == 16) {
            // A link's gas arrives at its end; its draw is linkflow. A lift
            // station's own link carries on what links bring it.
            if (feeder.endunit == i && !passeslinkgason(a, i)) b += atnode(a, i, feeder.uvent, feeder.temp);
        } else {
            // What node i lets out at its open side and charges to j is
            // counted at node i already.
            b += atnode(a, i, air(j), feeder.temp) - share(j);
        }
    }
    b -= v.linkflow;
    if (v.openup == 0) v.netinflow = static_cast<float>(b);
    if (u.type == 14) v.netinflow = 0;
    if (!x) return static_cast<float>((openfeed ? static_cast<double>(v.netinflow) : b) + v.targetflow - v.airflow);
    const double net = u.type == 14 ? 0.0 : v.openup == 0 ? b : x->net[at(i)];
    return (openfeed ? net : b) + x->target[at(i)] - x->air[at(i)];
}

// The balance pass: every node's residual and the sum R, with the signed
// balance of every node whose pressure moves in `balance`.
double balancepass(Air& a, int mode, std::vector<double>& balance, const ExactFlows* x = nullptr) {
    double R = 0;
    for (int i = 1; i <= a.n; ++i) {
        unitrec& u = a.unit(i);
        ventrec& v = a.node(i);
        balance[at(i)] = 0;
        if (!isnode(a, i)) {
            // No node: in design mode 2 its flow counts by its magnitude;
            // in mode 1 it has no balance of its own to reach.
            if (mode == 1 && a.result(i).ventclass < 6) {
                v.residual = v.sealout == 1 ? 0.0f : v.airflow;
            } else if (mode == 2) {
                R += std::abs(v.airflow);
            }
            continue;
        }
        const double exact = nodebalance(a, i, x);
        float r = static_cast<float>(exact);
        if (ventbalances(a, i)) {
            // Its vent takes up the balance, at the outside air's pressure
            // (0, whatever an earlier calculation left).
            a.result(i).p = 0;
            v.targetflow = static_cast<float>(v.targetflow - exact);
            r = 0;
        } else if (v.pline > 0) {
            // Its line starts at a given pressure: its own pressure moves
            // none of its flows, so it holds that pressure and no residual.
            a.result(i).p = v.pline;
            r = 0;
        } else if (v.headfix == 0) {
            balance[at(i)] = exact;
        }
        // In every mode a node's residual is its balance: in vent design
        // mode 2 too, where the flows are imposed, what its feeders and vent
        // links bring counts beside the air its vent takes in and its line
        // carries on.
        r = std::abs(r);
        if (u.type == 1 || u.type == 14) r = 0;
        v.residual = r;
        R += r;
    }
    return R;
}

// Every moving node's pressure one step towards its balance: up by the step
// when more air comes in than goes on, down when less; a node in balance
// (a residual of exactly 0) stays where it is. Then the step adapts.
void stepnodes(Air& a, ConvergeState& state, float increment) {
    for (int i = 1; i <= a.n; ++i) {
        if (!moves(a, i)) continue;
        const float r = static_cast<float>(state.balance[at(i)]);
        float& p = a.result(i).p;
        float& s = state.step[at(i)];
        if (r != 0) p = static_cast<float>(p + static_cast<double>(s) * (r > 0 ? increment : -increment));
        ventstepfactor(s, state.prev[at(i)], r);
        state.prev[at(i)] = r;
    }
}
// The converged flows into the unit records and results.
void writeback(Air& a) {
    for (int i = 1; i <= a.n; ++i) {
        unitrec& u = a.unit(i);
        const ventrec& v = a.node(i);
        resultrec& r = a.result(i);
        if (u.type <= 15 || (u.type >= 47 && u.type <= 50)) {
            if (u.vflag == 0) u.vent = v.targetflow;
            if (v.ventfix == 2) u.vent = 0;
            if (u.type <= 15) u.uvent = v.airflow;
            const double c = (273 / 0.0224) / (u.temp + 273.0); // mol/m3
            r.gmline = static_cast<float>(c * u.uvent / 1000000);
            r.gmvent = static_cast<float>(c * u.vent / 1000000);
            r.gmout = v.linestate >= 2 ? 0.0 : linegasleft(u, r);
        } else if (u.type == 16) {
            u.vent = 0;
        }
    }
}

// Whether each unit is joined to another: some other unit ends at it, a
// unit other than a collection unit (a vent link, a diversion, a gas-phase
// unit) starts from it, or a split flow reaches it. Taken from every unit
// once, not per unit.
std::vector<char> joinedunits(Air& a) {
    std::vector<char> joined(at(a.n) + 1);
    auto join = [&](int t, int j) {
        if (t != j && a.inside(t)) joined[at(t)] = 1;
    };
    for (int j = 1; j <= a.n; ++j) {
        const unitrec& other = a.unit(j);
        if (other.type == 0) continue;
        join(other.endunit, j);
        join(other.split1, j);
        join(other.split2, j);
        if (startcounts(other.type)) join(other.startunit, j);
    }
    return joined;
}

// A collection unit that carries no water and is joined to nothing: it
// ends at itself, no other unit ends at it, and no vent link, diversion,
// gas-phase unit or split flow reaches it (a unit just placed on the
// sheet), whatever its own start unit field holds. It is no part of any
// sewer, so no air moves through it, whatever pressures its open ends were
// given (the wind pressure at its end would otherwise drive air through the
// empty pipe).
bool lonedryunit(Air& a, int i, const std::vector<char>& joined) {
    const unitrec& u = a.unit(i);
    return collectionline(u) && u.endunit == i && u.wflow == 0 && !joined[at(i)];
}

// The results the passes read: the headspace air less the gas passed to a
// vent link, and the flow of a gas-phase unit handed to its start unit.
void ventresults(Air& a) {
    const std::vector<char> joined = joinedunits(a);
    for (int i = 1; i <= a.n; ++i) {
        // A vent flow the user fixed stays as given.
        if (!lonedryunit(a, i, joined) || a.node(i).ventfix == 1) continue;
        unitrec& u = a.unit(i);
        ventrec& v = a.node(i);
        u.vent = 0;
        u.uvent = 0;
        v.targetflow = 0;
        v.airflow = 0;
    }
    for (int i = 1; i <= a.n; ++i) {
        unitrec& u = a.unit(i);
        resultrec& r = a.result(i);
        if (u.type <= 14) {
            r.ventdiff = u.uvent - r.ventgas;
        } else if (u.type == 20) {
            u.uvent = static_cast<float>(r.gmduct * molarVolume * (u.temp + 273.0) / 273);
            if (a.inside(u.startunit)) a.result(u.startunit).ventgas = u.uvent;
        }
    }
}

} // namespace

void ventstepfactor(float& step, float prev, float r) {
    if ((prev > 0 && r < 0) || (prev < 0 && r > 0)) {
        if (step > 1e-5f) step *= 0.5f;
        else if (step > 1e-7f) step *= 0.8f;
    } else if (((prev > 0 && r > 0) || (prev < 0 && r < 0)) && step < 10) {
        step *= 1.2f;
    }
}

namespace {

// The design flow `cmr` (cm3/s) of outside air a link draws at its start
// unit's temperature `unittemp`: its flow Q, temperature T, molar flow G
// and water vapour M, saturated.
void designair(double cmr, double unittemp, double& Q, double& T, double& G, double& M) {
    Q = cmr;
    T = unittemp;
    G = (Q / molarVolume) * gasZeroC / (T + gasZeroC);
    double saturation = 1, y = 0, z = 0;
    watervapor(T, saturation, y, z);
    M = y * G;
}

} // namespace

void treatmentventgas(Engine& e) {
    Air a(e.project, e.calc);
    std::vector<bool> handed(at(a.n) + 1);
    // Pass 1: every link's own source.
    for (int l = 1; l <= a.n; ++l) {
        unitrec& link = a.unit(l);
        if (link.type != 16) continue;
        resultrec& lr = a.result(l);
        const int s = link.startunit;
        double Q = 0, T = 25, G = 0, M = 0;
        link.vent = 0; // it draws from the sewer only its own design flow
        // A treatment unit hands all its gas to the lowest-numbered link
        // that starts at it: another link carries none of it, only its
        // design flow of outside air, as a link whose unit hands it no gas.
        const bool passedover = a.inside(s) && a.unit(s).type > 16 && firstlinkof(a.project, &a.calc, s) != l;
        // A link that brings a treatment unit's exhaust, or the air a lift
        // station lets out, into a node brings what the unit gives out, not
        // its design flow: where the run before handed it that gas, that
        // gas, at the flow and the temperature it was handed (with the gas
        // that joined it on the way, at their mean temperature).
        // The run before handed it that gas even where it was none (a lift
        // station whose air all goes up its line to a draw above it).
        const bool handedbefore = !passedover && exhaustintonode(a.project, l) && e.calc.linksrunbefore;
        if (passedover) {
            designair(link.cmr, a.unit(s).temp, Q, T, G, M);
        } else if (handedbefore) {
            // (What a lift station's link carries on is in that gas.)
            handed[at(l)] = true;
            Q = link.uvent;
            G = lr.gmvent;
            M = lr.gmwater;
            T = link.temp;
        } else if (a.inside(s) && a.unit(s).type > 16 && a.result(s).ventgas > 0) {
            resultrec& sr = a.result(s);
            Q = sr.ventgas;
            // The gas temperature the unit's model gave its vent gas. A new
            // calculation starts from cleared results, where the flow is the
            // design flow of its link (as the duct flows set it) and no model
            // has given the gas a temperature or a molar flow yet: that gas
            // is taken at the unit's own temperature, as a design flow is
            // where the unit hands no gas, not at the 0 C of the cleared
            // results.
            const bool handed = sr.gastemp != 0 || sr.gmvent > 0;
            T = handed ? sr.gastemp : a.unit(s).temp;
            sr.gmout = static_cast<float>(273 * (Q / molarVolume) / (T + 273));
            G = sr.gmout;
            M = sr.gmwater;
        } else if (a.islink(s)) {
            // Nothing of its own: a chain may bring gas.
        } else {
            std::int16_t start = static_cast<std::int16_t>(s), gaswaste = -1;
            float inflow = 0;
            if (a.inside(s)) runstep(e.road.steps.wasteinflow, e, start, inflow, gaswaste);
            // The stream feeds one link; the unit's other links draw their
            // design flows.
            if (gaswaste >= 0 && carriesgasstream(a.project, l, &a.calc)) {
                Q = link.uvent;
                G = lr.gmvent;
                M = lr.gmwater;
                T = lr.gastemp;
            } else {
                link.vent = link.cmr;
                designair(link.cmr, a.unit(s).temp, Q, T, G, M);
            }
        }
        const double W = G - M;
        link.temp = static_cast<float>(T);
        lr.gastemp = static_cast<float>(T);
        lr.gmvent = G;
        lr.gmwater = static_cast<float>(M);
        link.rsv4 = static_cast<float>(W);
        link.uvent = handedbefore ? static_cast<float>(Q) : static_cast<float>(G * molarVolume * (T + gasZeroC) / gasZeroC);
        lr.forcedvent = static_cast<float>(Q);
    }

    // A lift station's link carries on, beside its own flow, the gas the
    // links that end at the station bring, at the station's temperature.
    for (int s = 1; s <= a.n; ++s) {
        if (!passeslinkgason(a, s)) continue;
        const int o = onwardlink(a.project, a.calc, s);
        if (handed[at(o)]) continue;
        double G = 0, M = 0;
        for (const int l : linksintoof(a.project, &a.calc, s)) {
            if (a.unit(l).startunit == s) continue;
            G += a.result(l).gmvent;
            M += a.result(l).gmwater;
        }
        if (!(G > 0)) continue;
        unitrec& link = a.unit(o);
        resultrec& lr = a.result(o);
        const double T = a.unit(s).temp;
        lr.gmvent = lr.gmvent + G;
        lr.gmwater = static_cast<float>(lr.gmwater + M);
        link.rsv4 = static_cast<float>(link.rsv4 + G - M);
        link.uvent = static_cast<float>(link.uvent + G * molarVolume * (T + gasZeroC) / gasZeroC);
        lr.gastemp = link.temp = static_cast<float>(T);
        lr.forcedvent = link.uvent;
    }

    // Passes 2 and 3: the chains of links, from every link whose start is no
    // link, each stopping at a link it has passed. Every head carries the gas
    // of its own source (not what another chain brought it), and a link's
    // temperature mixes its own gas with what arrives. The design flow `cmr`
    // stays as the user gave it.
    std::vector<double> own(at(a.n) + 1), ownwater(at(a.n) + 1), owndry(at(a.n) + 1), ownheat(at(a.n) + 1);
    for (int l = 1; l <= a.n; ++l) {
        if (a.unit(l).type != 16) continue;
        const resultrec& r = a.result(l);
        own[at(l)] = r.gmvent;
        ownwater[at(l)] = r.gmwater;
        owndry[at(l)] = a.unit(l).rsv4;
        ownheat[at(l)] = static_cast<double>(r.gastemp) * r.gmvent;
    }
    std::vector<double> heat = ownheat; // each link's mix starts with its own gas
    std::vector<int> passed(at(a.n) + 1);
    for (int l = 1; l <= a.n; ++l) {
        const unitrec& head = a.unit(l);
        if (head.type != 16 || a.islink(head.startunit)) continue;
        const double g = own[at(l)], m = ownwater[at(l)], w = owndry[at(l)];
        const double h = ownheat[at(l)];
        passed[at(l)] = l;
        int left = l;
        for (int k = head.endunit; k != left && a.islink(k) && passed[at(k)] != l; k = a.unit(k).endunit) {
            passed[at(k)] = l;
            unitrec& link = a.unit(k);
            resultrec& r = a.result(k);
            r.gmvent = r.gmvent + g;
            heat[at(k)] += h;
            r.gastemp = r.gmvent > 0 ? static_cast<float>(heat[at(k)] / r.gmvent) : 25.0f;
            r.gmwater = static_cast<float>(r.gmwater + m);
            link.rsv4 = static_cast<float>(link.rsv4 + w);
            const float V = static_cast<float>(r.gmvent * molarVolume / gasZeroC * (r.gastemp + gasZeroC));
            link.uvent = V;
            r.forcedvent = V;
            left = k;
        }
    }
}

namespace {

// The progress of the convergence: the bar and the caption "vent converge="
// with R / 1000, at the first iteration and then at most once a second of
// the clock, so that a long convergence does not spend its time redrawing.
void showconverge(Engine& e, ConvergeState& state, double percent, double R) {
    const platform::DateTime now = e.platform.clock.now();
    if (state.shown && *state.shown == now) return;
    state.shown = now;
    showprogress(e, percent);
    e.window.setprogresstext("vent converge=" + formatmask(R / 1000, "00000.00"));
}

void converge(Engine& e, int n, double& R, ConvergeState& state) {
    Air a(e.project, e.calc);
    e.platform.events.giveTurn();
    const auto general = std::as_const(e.project).generalSettings();
    const int mode = general.venttargetmode();
    const float increment = general.convergenceIncrement();
    for (int k = 1; k <= n; ++k) {
        if (k % 10 == 1) showconverge(e, state, 100.0 * k / n, R);
        flowpass(a, mode);
        R = balancepass(a, mode, state.balance);
        stepnodes(a, state, increment);
    }
    writeback(a);
}

// The finish of a convergence whose steps did not reach the tolerance: a
// damped Newton iteration on the pressures of the moving nodes, from where
// the steps left them. The pressures are held in double precision, so that
// two nodes joined by a wide line, whose flow changes much over a small
// pressure difference, balance as closely as their openings do.
//
// Every flow of the network that a pressure moves grows with the pressure
// difference that drives it (a line's flow with the difference along it, an
// opening's outflow with the pressure over it), and every other flow is
// imposed. The node balances are then, with their sign turned, the
// gradient of a convex potential of the pressures: the sum of the integrals
// of the flow laws less the imposed inflows times the pressures. Its
// minimum is the balance. The step is taken along the Newton direction of
// that potential (the laws' derivatives, bounded where they bend at a zero
// difference) and as far along it as the potential falls: to a point where
// its slope along the step has come down to between 1 and 50 % of the slope
// at the start. Such steps reach the minimum from any start. Where the
// balances are no such gradient (a node open upstream that charges what its
// opening lets out to more than one open feeder, a feeder left out of a node
// that has six), a step that the Newton direction does not take down the
// potential is taken down the balances instead, and what the finish reaches
// is kept only when it balances.
class Finish {
public:
    enum class Outcome { balanced, failed, stopped };

    Finish(Engine& e, int mode) : e_(e), a_(e.project, e.calc), mode_(mode), balance_(at(lastVentRecord) + 1) {
        for (int i = 1; i <= a_.n; ++i)
            if (moves(a_, i)) nodes_.push_back(i);
    }

    // Balanced: the pressures, flows and R of the balance within the
    // tolerance are left in the records. Otherwise the records are as
    // they were.
    Outcome run(double tolerance, double& R) {
        if (nodes_.empty()) return Outcome::failed;
        const std::vector<unitrec> units(e_.project.units.begin(), e_.project.units.end());
        const std::vector<resultrec> results(e_.calc.unitresults.begin(), e_.calc.unitresults.end());
        const std::vector<ventrec> vents(e_.calc.ventrec.begin(), e_.calc.ventrec.end());
        auto restore = [&] {
            std::copy(units.begin(), units.end(), e_.project.units.begin());
            std::copy(results.begin(), results.end(), e_.calc.unitresults.begin());
            std::copy(vents.begin(), vents.end(), e_.calc.ventrec.begin());
        };
        std::vector<double> P(at(lastVentRecord) + 1);
        for (std::size_t k = 0; k < P.size(); ++k) P[k] = e_.calc.unitresults[k].p;
        std::vector<double> r;
        double Rnow = evaluate(P, r);
        double mark = Rnow;
        for (int step = 0, since = 0; step < newtonSteps && Rnow > tolerance * closer; ++step) {
            e_.platform.events.giveTurn();
            if (e_.calc.stopflag == 1) {
                restore();
                return Outcome::stopped;
            }
            if (!newtonstep(P, r, Rnow)) break;
            // Steps that do not halve the summed residual within a few
            // end: the balances left are those no pressure moves.
            if (Rnow <= 0.5 * mark) {
                mark = Rnow;
                since = 0;
            } else if (++since == stallSteps) {
                break;
            }
        }
        if (Rnow <= tolerance) Rnow = evaluate(P, r); // the records at the pressures kept
        if (!(Rnow <= tolerance)) {
            restore();
            return Outcome::failed;
        }
        for (int i : nodes_) a_.result(i).p = static_cast<float>(P[at(i)]);
        writeback(a_);
        R = Rnow;
        return Outcome::balanced;
    }

private:
    // At most this many steps: a network with a balance reaches it in a
    // few dozen (where a law bends at its solution, the steps close in on
    // it at a steady rate rather than at Newton's).
    static constexpr int newtonSteps = 100;
    // The steps within which the summed residual must halve.
    static constexpr int stallSteps = 5;
    // The steps go on to this part of the tolerance: near the balance a
    // step or two takes the residual that far at little cost, and the flows
    // then hardly depend on where the steps began (the pressures an earlier
    // calculation left, or the first call of pressure steps). A balance
    // within the tolerance that the steps cannot better is kept.
    static constexpr double closer = 1e-4;
    // The evaluations of the balances along one step before it is given up.
    static constexpr int searches = 60;
    // The slope of the potential along a step where the step may end, as a
    // part of its slope at the start: below the upper part the step has
    // gone far enough; above the lower part the potential has fallen by at
    // least that part of what the slope at the start promised.
    static constexpr double lowerslope = 0.01, upperslope = 0.5;

    // The flows at pressures P; r the signed balance of every moving node.
    // Returns the summed residual of the balance pass.
    double evaluate(const std::vector<double>& P, std::vector<double>& r) {
        flowpass(a_, mode_, &P, &exact_);
        const double R = balancepass(a_, mode_, balance_, &exact_);
        r.resize(nodes_.size());
        for (std::size_t k = 0; k < nodes_.size(); ++k) r[k] = balance_[at(nodes_[k])];
        return R;
    }

    static double dot(const std::vector<double>& x, const std::vector<double>& y) {
        double s = 0;
        for (std::size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
        return s;
    }

    // How the balances r of the last evaluation move with the pressures of
    // the moving nodes: the entry (k, c) is the fall of node k's balance per
    // unit rise of node c's pressure. The balances are linear in the flows:
    // each column is the balance at the flows moved by their slopes, less r.
    // A node's pressure moves only the flows of its own line and opening and
    // of the lines that end at it, and those reach only the balances of the
    // nodes they feed (through a node open upstream, also those its open
    // feeders feed): nodes whose flows reach no balance in common are moved
    // together in one balance pass. A node reaches a handful of balances,
    // so the passes stay few however long the lines are.
    SparseSystem jacobian(const std::vector<double>& r) {
        const std::size_t m = nodes_.size();
        const ExactFlows& x0 = exact_;
        const std::size_t records = at(a_.n) + 1;
        std::vector<int> column(records, -1);
        for (std::size_t c = 0; c < m; ++c) column[at(nodes_[c])] = static_cast<int>(c);
        // The flows each moving node's pressure moves, and the nodes each
        // unit feeds.
        std::vector<std::vector<int>> flowsof(records), fedby(records);
        for (int i = 1; i <= a_.n; ++i) {
            const int f = x0.from[at(i)], t = x0.to[at(i)];
            const bool air = x0.airslope[at(i)] != 0, vent = x0.ventslope[at(i)] != 0;
            if ((air || vent) && a_.inside(f) && column[at(f)] >= 0) flowsof[at(f)].push_back(i);
            if (air && t != f && a_.inside(t) && column[at(t)] >= 0) flowsof[at(t)].push_back(i);
            for (std::int16_t j : a_.node(i).N)
                if (a_.inside(j)) fedby[at(j)].push_back(i);
        }
        // The balances a node's pressure reaches.
        std::vector<std::vector<int>> reach(m);
        std::vector<std::size_t> seen(records, m);
        for (std::size_t c = 0; c < m; ++c) {
            auto touch = [&](int k) {
                if (column[at(k)] >= 0 && seen[at(k)] != c) {
                    seen[at(k)] = c;
                    reach[c].push_back(k);
                }
            };
            for (int i : flowsof[at(nodes_[c])]) {
                touch(i);
                for (int k : fedby[at(i)]) touch(k);
                if (a_.node(i).openup > 0)
                    for (std::int16_t j : a_.node(i).N)
                        if (a_.inside(j))
                            for (int k : fedby[at(j)]) touch(k);
            }
        }
        // Groups of nodes that reach no balance in common, each node in the
        // first group it fits.
        std::vector<std::vector<std::size_t>> groups;
        std::vector<std::vector<char>> taken;
        for (std::size_t c = 0; c < m; ++c) {
            std::size_t g = 0;
            for (; g < groups.size(); ++g) {
                bool fits = true;
                for (int k : reach[c]) fits = fits && !taken[g][at(k)];
                if (fits) break;
            }
            if (g == groups.size()) {
                groups.emplace_back();
                taken.emplace_back(records, 0);
            }
            groups[g].push_back(c);
            for (int k : reach[c]) taken[g][at(k)] = 1;
        }
        SparseSystem H(m);
        std::vector<double> moved(at(lastVentRecord) + 1);
        for (const std::vector<std::size_t>& group : groups) {
            ExactFlows x = x0;
            for (std::size_t c : group) {
                const int node = nodes_[c];
                for (int i : flowsof[at(node)]) {
                    const double dair = x0.airslope[at(i)] * ((x0.from[at(i)] == node) - (x0.to[at(i)] == node));
                    const double dvent = x0.from[at(i)] == node ? x0.ventslope[at(i)] : 0.0;
                    x.air[at(i)] += dair;
                    x.target[at(i)] += dvent;
                    const ventrec& v = a_.node(i);
                    if (v.openup <= 0) continue;
                    x.net[at(i)] -= dvent - dair;
                    for (std::int16_t j : v.N)
                        if (j > 0) x.share[at(j)] += openshare(a_, i, j, dvent - dair);
                }
            }
            balancepass(a_, mode_, moved, &x);
            for (std::size_t c : group)
                for (int k : reach[c]) {
                    const auto row = static_cast<std::size_t>(column[at(k)]);
                    if (const double h = r[row] - moved[at(k)]; h != 0) H.add(row, c, h);
                }
        }
        return H;
    }

    // One step from P along the Newton direction of the potential; false
    // when it finds none that lowers it.
    bool newtonstep(std::vector<double>& P, std::vector<double>& r, double& Rnow) {
        const std::size_t m = nodes_.size();
        Rnow = evaluate(P, r);
        SparseSystem H = jacobian(r);
        std::vector<double> diagonal(m);
        double scale = 0;
        for (std::size_t k = 0; k < m; ++k) {
            diagonal[k] = H.at(k, k);
            scale = std::max(scale, H.largest(k));
        }
        if (!(scale > 0)) return false;
        std::vector<double> d = r;
        H.solve(d, 1e-12 * scale);
        double start = dot(r, d); // the fall of the potential per unit step
        if (!(start > 0)) {
            // No Newton direction down the potential: down the balances,
            // each node's by its own stiffness.
            for (std::size_t k = 0; k < m; ++k) d[k] = diagonal[k] > 0 ? r[k] / diagonal[k] : 0.0;
            start = dot(r, d);
            if (!(start > 0)) return false;
        }
        std::vector<double> Pt = P, rt;
        double Rt = 0;
        auto slopeat = [&](double lambda) {
            for (std::size_t c = 0; c < m; ++c) Pt[at(nodes_[c])] = P[at(nodes_[c])] + lambda * d[c];
            Rt = evaluate(Pt, rt);
            return dot(rt, d);
        };
        // The whole step where the potential still falls at its end, or
        // where it has reached its lowest about there (near the balance a
        // Newton step lands on it: its slope at the end is then near 0 of
        // either sign) and the balances came closer. Otherwise a step
        // between where it still falls (lo) and where it rises (hi), each try
        // where the slope would reach 0 if it changed evenly, but no nearer
        // either end than a tenth of the span.
        double slope = slopeat(1);
        const bool whole = slope >= lowerslope * start || (slope >= -upperslope * start && Rt < Rnow);
        if (!whole) {
            double lo = 0, hi = 1, slopelo = start, slopehi = slope;
            for (int k = 0;; ++k) {
                if (k == searches) return false;
                const double t = std::clamp(slopelo / (slopelo - slopehi), 0.1, 0.9);
                const double lambda = lo + t * (hi - lo);
                slope = slopeat(lambda);
                if (slope > upperslope * start) {
                    lo = lambda;
                    slopelo = slope;
                } else if (slope < lowerslope * start) {
                    hi = lambda;
                    slopehi = slope;
                } else {
                    break;
                }
            }
        }
        const bool moved = Pt != P;
        P = Pt;
        r = rt;
        Rnow = Rt;
        return moved;
    }

    Engine& e_;
    Air a_;
    int mode_;
    std::vector<int> nodes_;
    std::vector<double> balance_;
    ExactFlows exact_;
};

// What unit i added to the summed residual of the last balance pass: a node
// its residual; in design mode 2 a unit that is no node the magnitude of its
// line flow, which the pass counts (in the other modes such a unit adds
// nothing).
float residualshare(Air& a, int i, int mode) {
    if (isnode(a, i)) return a.node(i).residual;
    return mode == 2 ? std::abs(a.node(i).airflow) : 0.0f;
}

// A unit's part of the summed residual.
struct ResidualPart {
    int unit;
    float residual;
};

// The units that hold a part of the summed residual, largest first (in
// number order where two are equal).
std::vector<ResidualPart> residualunits(Air& a, int mode) {
    std::vector<ResidualPart> parts;
    for (int i = 1; i <= a.n; ++i)
        if (const float r = residualshare(a, i, mode); r > 0) parts.push_back({i, r});
    std::stable_sort(parts.begin(), parts.end(),
                     [](const ResidualPart& x, const ResidualPart& y) { return x.residual > y.residual; });
    return parts;
}

// A residual that is no number (not finite, or beyond the 1e30 a figure
// prints): air flows that overflowed.
bool nonumber(double r) { return !(std::fabs(r) <= 1e30); }
// A residual as the messages write it: its figure with "cm3/s", or "no
// number".
std::string residualtext(double r) { return nonumber(r) ? "no number" : fmtnum(r) + " cm3/s"; }

// The first of `parts` (residualunits) whose residual stays above the
// tolerance (at most ten), for the message of a network that did not
// converge.
std::string unconverged(const std::vector<ResidualPart>& parts, double tolerance) {
    std::string text;
    for (std::size_t k = 0; k < parts.size() && k < 10; ++k) {
        if (k > 0 && parts[k].residual <= tolerance / 10) break;
        text += (k == 0 ? " unit" : ", unit") + numtext(parts[k].unit) + " (" + residualtext(parts[k].residual) + ")";
    }
    return text;
}

// Why no pressure can balance node i at the pressures the records hold: its
// balance is made only of flows that no moving pressure changes (imposed
// ones, lines that are closed or carry a set flow, openings whose flow is
// set or that it lacks), so the air that reaches it has no way out (or the
// air drawn from it no way in); and what would give the air its way, never
// what the reason has just said is there. Empty when some pressure moves one
// of its flows. x: the flows of a flow pass at those pressures.
struct NoWay {
    std::string why, advice;
    // Whether a free node would take up what the unit cannot balance: the
    // air at a node whose opening's flow is set, which a free opening
    // lets in or out. Air counted along the line of a unit open to the air
    // is no node's, and no free node takes it up.
    bool freenodehelps = true;
};

// A figure to as many decimals as keep its rounding, times `flowper` (the
// cm3/s one of its units moves), within a tenth of the tolerance (cm3/s):
// a figure the user types in that the convergence then meets. Six
// significant figures where the tolerance asks for none.
std::string figurewithin(double v, double flowper, double tolerance) {
    int decimals = 0;
    if (tolerance > 0 && flowper > 0) {
        const double ulp = 2 * (tolerance / 10) / flowper; // the largest step that rounds within it
        decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(ulp))), 0, 9);
    } else {
        const double size = std::fabs(v) > 0 ? std::floor(std::log10(std::fabs(v))) + 1 : 1;
        decimals = std::clamp(6 - static_cast<int>(size), 0, 9);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A design ventilation velocity v (ft/min) of a unit with an opening of
// `area` cm2 as the messages give it: in ft/min, the unit of the field, and
// in cm/s, with the design flow it makes, each to the digits the
// convergence tolerance asks.
std::string velocitytext(Air& a, double v, double area) {
    const double tolerance = std::as_const(a.project).generalSettings().convergenceTolerance();
    const double cms = v * ftPerMinToCmPerS;
    char flow[40], opening[40];
    std::snprintf(flow, sizeof flow, "%.7g", cms * area);
    std::snprintf(opening, sizeof opening, "%.7g", area);
    return figurewithin(v, ftPerMinToCmPerS * area, tolerance) + " ft/min (" + figurewithin(cms, area, tolerance) +
           " cm/s: a design flow of " + flow + " cm3/s over its opening of " + opening + " cm2)";
}

// Whether no pressure that the convergence moves changes any flow of node
// i's balance (its line, its opening, the lines that reach it), at the flows
// x of a flow pass: what reaches it is imposed, and so is what leaves.
bool fixedbalance(Air& a, const ExactFlows& x, int i) {
    auto movable = [&a](int k) { return a.inside(k) && moves(a, k); };
    auto linemoves = [&](int k) {
        return x.airslope[at(k)] != 0 && (movable(x.from[at(k)]) || movable(x.to[at(k)]));
    };
    if (linemoves(i) || (x.ventslope[at(i)] != 0 && movable(x.from[at(i)]))) return false;
    for (std::int16_t j : a.node(i).N)
        if (j > 0 && a.unit(j).type != 16 && linemoves(j)) return false;
    return true;
}

// The signed balances of nodes `nodes` (cm3/s) in vent design mode 2 with
// the design ventilation velocities `velocities` (unit, ft/min) given
// instead of the units' own, the flows at the opening following them where
// the mode sets those from the velocity; the pressures as the records hold
// them. The records are as they were afterwards.
std::vector<double> balanceswith(Air& a, int mode, const std::vector<std::pair<int, double>>& velocities,
                                 const std::vector<int>& nodes) {
    const std::vector<unitrec> units(a.project.units.begin(), a.project.units.end());
    const std::vector<resultrec> results(a.calc.unitresults.begin(), a.calc.unitresults.end());
    const std::vector<ventrec> vents(a.calc.ventrec.begin(), a.calc.ventrec.end());
    const std::vector<char> byvent = a.byvent;
    for (const auto& [k, v] : velocities) {
        unitrec& u = a.unit(k);
        u.rsv4 = static_cast<float>(v);
        if (a.node(k).ventfix == 1 &&
            ventrule(u, k, inletwaterflow(a.project, k), mode) == VentRule::designmode)
            u.vent = static_cast<float>(u.rsv4 * ftPerMinToCmPerS * u.cmarea);
    }
    ExactFlows x;
    // (Twice: unit 1's opening takes the air unit 2 sends up its line only
    // in the pass after.)
    flowpass(a, mode, nullptr, &x);
    flowpass(a, mode, nullptr, &x);
    std::vector<double> b;
    for (int i : nodes) b.push_back(nodebalance(a, i, &x));
    std::copy(units.begin(), units.end(), a.project.units.begin());
    std::copy(results.begin(), results.end(), a.calc.unitresults.begin());
    std::copy(vents.begin(), vents.end(), a.calc.ventrec.begin());
    a.byvent = byvent;
    return b;
}

// What a design ventilation velocity of unit i can do for the balance of
// its node in vent design mode 2, where every flow there is imposed.
struct DesignVelocity {
    // No velocity moves its balance: its opening takes in the design flow
    // its line carries on.
    bool tied = false;
    double velocity = 0; // ft/min: the one that balances it
    // Where the air its line carries at that velocity has no way out (a
    // node that no velocity of its own balances then), and that air.
    int blocked = 0;
    double carried = 0;
};

// A velocity of `unit` that moves the balance of `node` by less than this
// part of the flow one ft/min of it makes moves none.
constexpr double tiedslope = 1e-6;
// The change of velocity (ft/min) over which its slope is taken: the
// balance is linear in it, and over a wide step the single-precision flows
// round away little of the slope.
constexpr double slopestep = 1000;

// How the balance of `node` moves with the velocity of `unit`, per ft/min,
// the other velocities as given.
double velocityslope(Air& a, int mode, std::vector<std::pair<int, double>> velocities, int unit, int node) {
    const double v0 = a.unit(unit).rsv4;
    velocities.emplace_back(unit, v0);
    const double b0 = balanceswith(a, mode, velocities, {node})[0];
    velocities.back().second = v0 + slopestep;
    return (balanceswith(a, mode, velocities, {node})[0] - b0) / slopestep;
}

// carries: whether unit i's line carries its design flow on to its end
// unit, so that what the velocity changes there reaches it.
DesignVelocity balancingvelocity(Air& a, int mode, int i, bool carries, double tolerance) {
    DesignVelocity d;
    const unitrec& u = a.unit(i);
    const double per = ftPerMinToCmPerS * u.cmarea; // cm3/s per ft/min
    const double v0 = u.rsv4;
    const double slope = velocityslope(a, mode, {}, i, i);
    if (!(std::abs(slope) > tiedslope * per)) {
        d.tied = true;
        return d;
    }
    // (A second step takes up what the rounding of the flows left.)
    d.velocity = v0 - balanceswith(a, mode, {{i, v0}}, {i})[0] / slope;
    d.velocity -= balanceswith(a, mode, {{i, d.velocity}}, {i})[0] / slope;
    // Its line then brings its air to the unit it ends at: a node whose
    // every flow is imposed and that no velocity of its own balances keeps
    // what that leaves it.
    const int e = u.endunit;
    if (!carries || e == i || !a.inside(e) || !isnode(a, e) || ventbalances(a, e)) return d;
    ExactFlows x;
    flowpass(a, mode, nullptr, &x);
    if (!fixedbalance(a, x, e)) return d;
    const double left = balanceswith(a, mode, {{i, d.velocity}}, {e})[0];
    const double eslope = velocityslope(a, mode, {{i, d.velocity}}, e, e);
    if (std::abs(left) > tolerance / 10 && !(std::abs(eslope) > tiedslope * ftPerMinToCmPerS * a.unit(e).cmarea)) {
        d.blocked = e;
        d.carried = d.velocity * per;
    }
    return d;
}

// The advice of vent design mode 2 for node i, whose balance no pressure
// moves: the design ventilation velocity that balances it, or where its line
// carries its design flow (designline), that none of it does; empty where
// its velocity moves none of its flows.
std::string designadvice(Air& a, int i, bool designline) {
    const int mode = designModeFreeNode;
    const double tolerance = std::as_const(a.project).generalSettings().convergenceTolerance();
    const std::string name = a.project.unitcalled(i);
    const std::string other = "; choose another vent design mode.";
    const DesignVelocity d = balancingvelocity(a, mode, i, designline, tolerance);
    if (d.tied && !designline) return {};
    if (d.tied)
        return "no design ventilation velocity of " + name +
               " balances it, since its opening takes in the design flow its line carries on" + other;
    const std::string velocity = velocitytext(a, d.velocity, a.unit(i).cmarea);
    if (d.blocked != 0)
        return "no design ventilation velocity of " + name + " balances the network: at " + velocity +
               ", the velocity that balances it, its line brings " + fmtnumber(d.carried) + " cm3/s to " +
               a.project.unitcalled(d.blocked) +
               ", where no design ventilation velocity of that unit lets them out" + other;
    return "give it the design ventilation velocity that balances it, " + velocity +
           ", or choose another vent design mode.";
}

// The least radius (cm) at which the pipe of unit u, which runs full, would
// leave its water's air a headspace, rounded up to three digits; 0 for a
// unit that is no pipe running full (a channel, whose height fills, is none).
double leastpiperadius(const Project& project, const unitrec& u) {
    if (u.type < 3 || u.type > 15 || !runsfull(u)) return 0;
    const double Q = u.wflow / paralleldrains(u) * 1000.0;
    const double least = leastopenradius(Q, u.slope, std::as_const(project).generalSettings().roughness());
    if (!(least > 0) || !std::isfinite(least)) return 0;
    const double unit = std::pow(10.0, std::floor(std::log10(least)) - 2);
    return std::ceil(least / unit) * unit;
}

// Whether the flow along unit i's line is the design flow of vent design
// mode 2 (the rule of lineflow that sets it, not a line head's own flow,
// a sealed exit's or the air unit 2 sends up unit 1's line).
bool designlineflow(Air& a, int i) {
    const ventrec& v = a.node(i);
    if (std::as_const(a.project).generalSettings().venttargetmode() != designModeFreeNode) return false;
    return !((v.hubfix == 2 && v.sealout == 0) || v.sealout == 1);
}

// Why unit i, which is no node, holds a part of the summed residual in vent
// design mode 2: the air along the line of a unit open to the air counts
// against the balance there. Empty for any other unit.
NoWay nonodeair(Air& a, int i) {
    const unitrec& u = a.unit(i);
    if (u.type >= 16 || u.open == 0 || a.node(i).airflow == 0) return {};
    return {"the " + fmtnumber(std::abs(a.node(i).airflow)) + " cm3/s of air along the line of " +
                a.project.unitcalled(i) + " count against the balance in vent design mode " +
                std::to_string(designModeFreeNode) + ", since that unit is open to the air and so no node of the network",
            "close that unit to the air (\"open to the air\" 0) or choose another vent design mode.", false};
}

NoWay nowayout(Air& a, ExactFlows& x, int i) {
    if (!fixedbalance(a, x, i)) return {};
    const unitrec& u = a.unit(i);
    const ventrec& v = a.node(i);
    const std::string closure = lineclosure(a.project, a.calc, i);
    std::string line = closure.empty() ? "its line carries only the air set for it" : "its line " + closure;
    // Design mode 2 sets a line's flow from its design velocity.
    const bool designline = closure.empty() && designlineflow(a, i);
    if (designline)
        line = "in vent design mode " + std::to_string(designModeFreeNode) +
               " its line carries only its design flow (its design ventilation velocity times its opening), " +
               fmtnumber(a.node(i).airflow) + " cm3/s here";
    // A pipe too narrow for its water is told how wide it must be.
    std::string widen;
    if (const double least = leastpiperadius(a.project, u); least > 0) {
        line += " (its pipe of radius " + fmtnumber(u.rad) + " cm is too narrow for the " + fmtnumber(u.wflow) +
                " L/s of water it carries; a radius of at least " + fmtnumber(least) + " cm leaves room for air)";
        widen = "widen its pipe to a radius of at least " + fmtnumber(least) + " cm, or ";
    }
    std::string opening;
    // Only a unit without an opening is told to get one.
    std::string advice = widen + "give its line a way for air.";
    // In vent design mode 2 its opening's flow, and its line's where the
    // line carries its design flow, follow its design velocity.
    if (std::as_const(a.project).generalSettings().venttargetmode() == designModeFreeNode && u.cmarea > 0)
        if (std::string d = designadvice(a, i, designline); !d.empty()) advice = std::move(d);
    if (u.open == 0 && u.cmarea == 0) {
        opening = "the unit has no opening";
        advice = widen + "give that unit an opening, or its line a way for air.";
    } else if (v.ventfix == 2) {
        opening = "its opening passes no air";
    } else if (v.ventfix == 1) {
        opening = "the flow at its opening is set";
    } else {
        opening = "its opening is closed to the air";
    }
    const std::string name = a.project.unitcalled(i);
    const std::string how = line + ", and " + opening;
    // More air reaches it than it can pass on, or less than is drawn from it.
    if (nodebalance(a, i, &x) < 0) return {"the air drawn from " + name + " has no way in: " + how, advice};
    return {"the air at " + name + " has no way out: " + how, advice};
}

// Why the nodes that hold the residual cannot balance together, where no
// one of them is the cause: nodes whose pressures move joined by lines
// whose flows move with them, none with an opening, a vent or a line to a
// node of given pressure, exchange their air only among themselves, so
// what the vent links and other imposed flows bring them and draw from
// them must cancel. The group of the largest residual that misses that by
// more than the tolerance is named; empty when there is none.
NoWay closedgroup(Air& a, ExactFlows& x, const std::vector<ResidualPart>& parts, double tolerance) {
    auto movable = [&a](int k) { return k >= 1 && a.inside(k) && moves(a, k); };
    std::vector<int> root(at(a.n) + 1);
    for (int i = 0; i <= a.n; ++i) root[at(i)] = i;
    auto find = [&root](int i) {
        while (root[at(i)] != i) i = root[at(i)] = root[at(root[at(i)])];
        return i;
    };
    std::vector<int> open;
    for (int k = 1; k <= a.n; ++k) {
        if (x.ventslope[at(k)] != 0 && movable(x.from[at(k)])) open.push_back(x.from[at(k)]);
        if (x.airslope[at(k)] == 0) continue;
        const int f = x.from[at(k)], t = x.to[at(k)];
        if (movable(f) && movable(t)) {
            root[at(find(f))] = find(t);
        } else if (movable(f) || movable(t)) {
            open.push_back(movable(f) ? f : t);
        }
    }
    std::vector<char> opened(at(a.n) + 1);
    for (int k : open) opened[at(find(k))] = 1;
    for (const ResidualPart& part : parts) {
        if (part.residual <= tolerance / 10) break;
        if (!movable(part.unit) || opened[at(find(part.unit))]) continue;
        const int group = find(part.unit);
        std::vector<int> members;
        double net = 0;
        for (int i = 1; i <= a.n; ++i)
            if (movable(i) && find(i) == group) {
                members.push_back(i);
                net += nodebalance(a, i, &x);
            }
        // (Flows grown beyond any air can carry leave no figure to name.)
        if (!std::isfinite(net) || !(std::abs(net) > tolerance)) continue;
        std::string names;
        for (std::size_t k = 0; k < members.size(); ++k)
            names += (k == 0 ? "" : k + 1 == members.size() ? " and " : ", ") + a.project.unitcalled(members[k]);
        const bool one = members.size() == 1;
        const std::string themselves = one ? "itself" : "one another";
        const std::string why = (net > 0 ? "the air at " : "the air drawn from ") + names + " has no way " +
                                (net > 0 ? "out" : "in") + ": " + (one ? "its lines carry" : "their lines carry") +
                                " air only to and from " + themselves + ", " + (one ? "it has" : "none of them has") +
                                " an opening, and " + fmtnumber(std::abs(net)) + " cm3/s more " +
                                (net > 0 ? "reach " + std::string(one ? "it than are drawn from it"
                                                                      : "them than are drawn from them")
                                         : "are drawn from " + std::string(one ? "it than reach it" : "them than reach them"));
        return {why,
                "give one of them an opening, or set the flows of the vent links that bring air to them and draw it "
                "from them so that as much leaves as arrives.",
                false};
    }
    return {};
}

// What vent design mode 2 makes of the numbering, for the message of a
// network that does not balance in that mode: which unit it takes as the
// free node and, where that unit cannot be one (nofreenode), why, so that
// the network has none; then what to change.
std::string freenodeadvice(const Project& project, bool causenamed) {
    const std::string rule = freenodetext(project);
    const std::string why = nofreenode(project, designFreeNode);
    const std::string change = " (Units > \"Renumber a line\") or choose another vent design mode (File > \"specify "
                               "convergence parameters\").";
    // Where unit 1 can be the free node and the message has named what
    // keeps the air from balancing, the numbering is not the cause.
    if (why.empty() && causenamed) return rule + ".";
    if (why.empty()) return rule + "; number the unit at which the network's air should balance " +
                            std::to_string(designFreeNode) + change;
    return rule + ", but " + project.unitcalled(designFreeNode) + " cannot be the free node: " + why +
           ", so the network has no free node; number " + std::to_string(designFreeNode) +
           " a collection unit closed to the air, not a lift station, with an opening whose flow no waste inflow "
           "sets" + change;
}

} // namespace

void ventconverge(Engine& e, int n, double& R) {
    ConvergeState state(std::as_const(e.project).generalSettings().convergenceInitialStep());
    converge(e, n, R, state);
}

void ventflow(Engine& e) {
    // What the step found of the air flows is this step's alone.
    e.calc.unsettledair.clear();
    e.calc.unsettledairunit = 0;
    Air a(e.project, e.calc);
    const Saved saved(e);
    const auto general = std::as_const(e.project).generalSettings();
    // Calm air still leaves an open end open: a wind pressure of at least
    // the pressure that marks a boundary as set.
    const double windp = std::max<double>(
        windpressure(general.windSpeed(), general.airTemperature(), general.relativeHumidity()), tiny);

    treatmentventgas(e);
    // The exhaust the network takes from treatment units into its nodes.
    e.calc.countedlinks = exhaustlinks(e.project);
    ventnetwork(e);
    for (int i = 1; i <= a.n; ++i) {
        ventrec& v = a.node(i);
        v.pup = 0;
        v.pdown = 0;
        v.pwind = 0;
    }
    const UnitFeeders feeders(e.project, a.n);
    boundarypressures(a, feeders, windp);
    for (int i = 1; i <= a.n; ++i)
        if (ventbalances(a, i)) a.result(i).p = 0;
    for (int i = 1; i <= a.n; ++i) a.node(i).linkflow = 0;
    startingflows(a, feeders);

    // The first call of pressure steps always runs. Where it leaves the
    // network unbalanced, the finish below balances it at once: its Newton
    // steps move every pressure together, so their number does not grow
    // with the length of a line, where a pressure step carries a change
    // one node along a line per iteration (a line of a few hundred
    // manholes needs thousands of them). Only where the finish finds no
    // balance do the calls of pressure steps go on, from where the first
    // call left the records, with the finish once more after them. The
    // step factors carry over from call to call. The calls go on while
    // they make headway: the summed residual falls to half of what it was
    // within `stallIterations` iterations.
    ConvergeState state(general.convergenceInitialStep());
    double R = 0;
    converge(e, 20, R, state);
    const double tolerance = general.convergenceTolerance();
    // A tolerance of 0 asks for all the calls and sets no mark to miss; a
    // step factor or increment of 0 asks that the pressures never move.
    const bool canmove = general.convergenceInitialStep() > 0 && general.convergenceIncrement() > 0;
    const bool finishing = tolerance > 0 && canmove;
    // The finish from where the calls left the records; false when a stop
    // request ended it (the records then put back).
    const auto finish = [&] {
        if (!finishing || !(R > tolerance)) return true;
        // (A stop request is seen between calls, the finish being one.)
        if (e.calc.stopflag == 1) {
            saved.restore(e);
            return false;
        }
        if (Finish(e, general.venttargetmode()).run(tolerance, R) != Finish::Outcome::stopped) return true;
        saved.restore(e);
        return false;
    };
    if (!finish()) return;
    const int calls = convergencecalls(e.project);
    int made = 1;
    double mark = R;
    long since = 0;
    while (R > tolerance && made < calls) {
        if (e.calc.stopflag == 1) {
            saved.restore(e);
            return;
        }
        const int n = convergenceiterations(e.project);
        converge(e, n, R, state);
        ++made;
        since += n;
        if (R <= 0.5 * mark) {
            mark = R;
            since = 0;
        } else if (tolerance > 0 && since >= stallIterations) {
            break;
        }
    }
    if (made > 1 && !finish()) return;
    // (A residual that is no number balances nothing either.)
    if (tolerance > 0 && !(R <= tolerance)) {
        // Air flows that did not balance are no result: the unit records
        // and results stay as they were before the step (nothing of them
        // reaches the project, a later calculation or a report), and the
        // compound's calculation stops on them.
        // The stop is at the unit that holds most of the residual, or at
        // the one among those left that no pressure can balance, named with
        // why.
        const int mode = general.venttargetmode();
        const std::vector<ResidualPart> left = residualunits(a, mode);
        const std::string most = unconverged(left, tolerance);
        int unit = left.empty() ? -1 : left.front().unit; // -1: the residual is no unit's
        NoWay noway;
        ExactFlows x;
        flowpass(a, mode, nullptr, &x);
        for (const ResidualPart& part : left) {
            if (part.residual <= tolerance / 10) break;
            // A unit that is no node has no balance of its own to miss,
            // but in design mode 2 the air along its line counts.
            if (!isnode(a, part.unit)) {
                if (mode != designModeFreeNode) continue;
                noway = nonodeair(a, part.unit);
            } else {
                noway = nowayout(a, x, part.unit);
            }
            if (!noway.why.empty()) {
                unit = part.unit;
                break;
            }
        }
        if (noway.why.empty())
            if (NoWay group = closedgroup(a, x, left, tolerance); !group.why.empty()) {
                noway = std::move(group);
                unit = left.front().unit;
            }
        const std::string& why = noway.why;
        saved.restore(e);
        e.calc.unsettledairunit = static_cast<std::int16_t>(unit);
        // A residual that is no number: flows beyond any air can carry,
        // which the weather of the general settings or a unit's values drove.
        const bool overflowed = nonumber(R);
        const std::string advice =
            overflowed ? "check the wind speed, air temperature and relative humidity of the general settings and the "
                         "openings, vents and vent links."
            : why.empty() ? "check the openings, vents and vent links there."
                          : noway.advice;
        // Design mode 2 decides by the numbering where the air balances:
        // the user is told which unit that is, whether it can be, and what
        // to change.
        // (Only where a free node would take up what stopped it.)
        const std::string freenodetext = mode == designModeFreeNode && noway.freenodehelps
                                             ? freenodeadvice(a.project, !why.empty())
                                             : std::string();
        const std::string freenode = freenodetext.empty() ? std::string() : " " + freenodetext;
        const std::string remedy = "No compound is calculated on them; " + advice + freenode;
        // Why and what to change: the note of every compound's stop on them.
        e.calc.unsettledair = "the air flows of the collection system did not converge (residual " +
                              residualtext(R) + ")" + (why.empty() ? std::string() : ": " + why) + ". " + remedy;
        roadmessageonce(e, "vent flow",
                        "The air flows of the collection system did not converge: the residual is " + residualtext(R) +
                            " after" + numtext(made) + " calls" + (most.empty() ? "" : ", most of it at" + most) + "." +
                            (overflowed ? " A residual that is no number means the air flows grew beyond any that air "
                                          "can carry."
                                        : "") +
                            (why.empty() ? std::string() : " T" + why.substr(1) + ".") +
                            " " + remedy,
                        "Vent flow");
        stopcompound(e, unit, e.calc.unsettledair, {}, StopCause::Flows);
        return;
    }
    ventresults(a);
}

} // namespace tarven
