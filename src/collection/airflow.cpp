#include "collection/airflow.h"

#include "core/idealgas.h"
#include "collection/airflownodes.h"
#include "collection/ventnetwork.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/routing.h"
#include "engine/system.h"
#include "estimation/watervapor.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tarven {

namespace {

constexpr double molarVolume = gasMolarVolume; // cm3/mol at 0 C
constexpr double ftPerMinToCmPerS = 12 * 2.54 / 60;
constexpr float tiny = 1e-8f; // a boundary pressure that counts as set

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
void boundarypressures(Air& a, double windp) {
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
            ventpathup(a.project, a.calc, i, foundup);
            if (founddown == 0 && foundup == 0 && count == 0) v.pwind = static_cast<float>(windp);
        } else if (v.openup > 0) {
            v.pup = tiny;
            v.pline = tiny;
        }
    }
}

// Starting flows and the pressures handed over between neighbours: first
// every unit's flows and downstream pressure, then every unit's upstream
// pressure from those, so that the numbering does not matter. A vent link
// takes its own draw (`vent`, the design flow it draws from a collection
// unit; 0 for gas it carries from elsewhere) from the line below its start.
void startingflows(Air& a) {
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
        const int start = a.inside(u.startunit) ? u.startunit : 0;
        if (a.node(start).pdown > 0 && v.sealin == 0) v.pup = a.node(start).pdown;
        if (u.open == 0) v.pline = v.pup;
        // A link draws from the end of its start unit's line (a lift
        // station's takes the air the station lets out instead).
        if (u.type == 16 && start != 0 && a.node(start).sealout == 0 && ductfromline(a.unit(start))) {
            const int below = a.unit(start).endunit;
            if (a.inside(below)) a.node(below).linkflow += u.vent;
        }
    }
}

// The flow along the line of unit i, by the first rule that applies (a
// closed line has none). True when the design-mode-2 rule of unit 2 applied:
// unit 2's air then leaves up unit 1's line.
bool lineflow(Air& a, int i, int mode, double Pl, double Pd) {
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
    } else if (mode == 2 && i == 2 && v.ventfix == 1) {
        ventrec& first = a.node(1);
        first.airflow = -u.vent;
        first.ventfix = 1;
        a.unit(1).vent = -u.vent;
        return true;
    } else if (mode == 2) {
        v.airflow = static_cast<float>(u.rsv4 * ftPerMinToCmPerS * u.cmarea);
    } else if (v.kline > 0 && v.headfix == 0) {
        const double D = Pl - Pd;
        v.airflow = static_cast<float>(sign(D) * std::sqrt(std::abs(D)) * v.kline * u.csecth);
    } else {
        v.airflow = 0;
    }
    return false;
}

// The flow through unit i's opening or vent: the smaller of the orifice and
// the vent law, out of the headspace when the pressure over it is positive.
void ventlaw(Air& a, int i, double Pl) {
    unitrec& u = a.unit(i);
    ventrec& v = a.node(i);
    if (v.sealin != 0 && v.linestate != 0) {
        v.targetflow = 0;
    } else {
        const double E = static_cast<double>(v.stackvent) + Pl - v.pwind;
        const double s = E > 0 ? -1.0 : 1.0;
        const double Qo = s * u.cmarea * 814 * std::sqrt(std::abs(E));
        const double Qv = s * std::sqrt(std::abs(E)) * v.Kup * v.ventarea;
        // Without a vent the opening alone passes the air.
        const double Q = u.cmr == 0 || std::abs(Qo) < std::abs(Qv) ? Qo : Qv;
        v.targetflow = u.vflag < 1 ? static_cast<float>(Q) : u.vent;
    }
    if (v.ventfix == 1) {
        v.targetflow = u.vent;
    } else if (v.ventfix == 2) {
        v.targetflow = 0;
        u.vent = 0;
    }
}

// The flow pass over the collection units. True when unit 2's air went up
// unit 1's line in it.
bool flowpass(Air& a, int mode) {
    bool uptheline = false;
    for (int i = 1; i <= a.n; ++i) {
        unitrec& u = a.unit(i);
        if (u.type > 15) continue;
        ventrec& v = a.node(i);
        const bool closed = v.linestate == 1 || v.linestate == 2;
        if (closed) {
            u.uvent = 0;
            v.airflow = 0;
        }
        const double Pd = v.pdown > 0 ? v.pdown : a.result(a.inside(u.endunit) ? u.endunit : 0).p;
        const double Pl = v.pline > 0 ? v.pline : a.result(i).p;
        if (!closed && lineflow(a, i, mode, Pl, Pd)) uptheline = true;
        ventlaw(a, i, Pl);
        if (v.openup > 0) {
            const float d = v.targetflow - v.airflow;
            v.netinflow = -d;
            for (std::int16_t j : v.N) {
                if (j <= 0) continue;
                a.node(j).openshare = a.node(j).linestate > 2 ? d / v.openup : 0.0f;
            }
        }
    }
    return uptheline;
}

// What the convergence keeps from call to call within one calculation: the
// step factor and previous residual of every node.
struct ConvergeState {
    std::vector<float> step, prev;
    explicit ConvergeState(float initial) : step(at(lastVentRecord) + 1, initial), prev(at(lastVentRecord) + 1, 0.0f) {}
};

// The balance pass: every node's residual, its pressure step, and the sum R.
// uptheline: the flow pass sent unit 2's air up unit 1's line.
void balancepass(Air& a, int mode, double& R, ConvergeState& state, float increment, bool uptheline) {
    R = 0;
    for (int i = 1; i <= a.n; ++i) {
        unitrec& u = a.unit(i);
        ventrec& v = a.node(i);
        if (u.type >= 16 || u.open != 0) {
            // No node: in design mode 2 its flow counts by its magnitude;
            // in mode 1 it has no balance of its own to reach.
            if (mode == 1 && a.result(i).ventclass < 6) {
                v.residual = v.sealout == 1 ? 0.0f : v.airflow;
            } else if (mode == 2) {
                R += std::abs(v.airflow);
            }
            continue;
        }
        double b = 0;
        bool openfeed = false;
        for (std::int16_t j : v.N) {
            if (j <= 0) continue;
            const unitrec& feeder = a.unit(j);
            if (feeder.type == 1 && feeder.openo == 0) {
                openfeed = true;
            } else if (feeder.type == 16) {
                // A link's gas arrives at its end; its draw is linkflow.
                if (feeder.endunit == i) b += feeder.uvent;
            } else {
                b += static_cast<double>(a.node(j).airflow) - a.node(j).openshare;
            }
        }
        b -= v.linkflow;
        if (v.openup == 0) v.netinflow = static_cast<float>(b);
        if (u.type == 14) v.netinflow = 0;
        float r = static_cast<float>((openfeed ? static_cast<double>(v.netinflow) : b) + v.targetflow - v.airflow);
        if (v.pline > 0) {
            // Its line starts at a given pressure: its own pressure moves
            // none of its flows, so it holds that pressure and no residual.
            a.result(i).p = v.pline;
            r = 0;
        } else if (v.headfix == 0) {
            float& p = a.result(i).p;
            float& s = state.step[at(i)];
            p = static_cast<float>(p + static_cast<double>(s) * (r > 0 ? increment : -increment));
            ventstepfactor(s, state.prev[at(i)], r);
            state.prev[at(i)] = r;
        }
        // In design mode 2 the flows are imposed: a unit's residual is the
        // air its vent takes in that its line does not carry on. Where the
        // flow pass sent the air unit 2 takes in up unit 1's line, that
        // line carries it on; where another rule moved unit 2's air (a line
        // head's own flow, a closed line), unit 1's line is none of it.
        if (mode == 2) r = u.vent - v.airflow + (i == 2 && uptheline ? a.node(1).airflow : 0.0f);
        r = std::abs(r);
        if (u.type == 1 || u.type == 14) r = 0;
        v.residual = r;
        R += r;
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
            r.gmout = v.linestate >= 2 ? 0.0f : r.gmline - lineduct(u, r);
        } else if (u.type == 16) {
            u.vent = 0;
        }
    }
}

// The results the passes read: the headspace air less the gas passed to a
// vent link, and the flow of a gas-phase unit handed to its start unit.
// A collection unit that carries no water and is joined to nothing: it
// ends at itself, no other unit ends at it or starts from it, and no vent
// link or split flow reaches it (a unit just placed on the sheet). It is no
// part of any sewer, so no air moves through it, whatever pressures its
// open ends were given (the wind pressure at its end would otherwise drive
// air through the empty pipe).
bool lonedryunit(Air& a, int i) {
    const unitrec& u = a.unit(i);
    if (u.type < 1 || u.type > 15 || u.endunit != i || u.wflow != 0) return false;
    for (int j = 1; j <= a.n; ++j) {
        if (j == i) continue;
        const unitrec& other = a.unit(j);
        if (other.type == 0) continue;
        if (other.endunit == i || other.startunit == i || other.split1 == i || other.split2 == i) return false;
    }
    return !a.inside(u.startunit) || u.startunit == i;
}

void ventresults(Air& a) {
    for (int i = 1; i <= a.n; ++i) {
        // A vent flow the user fixed stays as given.
        if (!lonedryunit(a, i) || a.node(i).ventfix == 1) continue;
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

void treatmentventgas(Engine& e) {
    Air a(e.project, e.calc);
    // Pass 1: every link's own source.
    for (int l = 1; l <= a.n; ++l) {
        unitrec& link = a.unit(l);
        if (link.type != 16) continue;
        resultrec& lr = a.result(l);
        const int s = link.startunit;
        double Q = 0, T = 25, G = 0, M = 0;
        link.vent = 0; // it draws from the sewer only its own design flow
        if (a.inside(s) && a.unit(s).type > 16 && a.result(s).ventgas > 0) {
            resultrec& sr = a.result(s);
            Q = sr.ventgas;
            T = sr.gastemp;
            sr.gmout = static_cast<float>(273 * (Q / molarVolume) / (T + 273));
            G = sr.gmout;
            M = sr.gmwater;
        } else if (a.islink(s)) {
            // Nothing of its own: a chain may bring gas.
        } else {
            std::int16_t start = static_cast<std::int16_t>(s), gaswaste = -1;
            float inflow = 0;
            if (a.inside(s)) runstep(e.road.steps.wasteinflow, e, start, inflow, gaswaste);
            if (gaswaste >= 0) {
                Q = link.uvent;
                G = lr.gmvent;
                M = lr.gmwater;
                T = lr.gastemp;
            } else {
                Q = link.cmr;
                link.vent = link.cmr;
                T = a.unit(s).temp;
                G = (Q / molarVolume) * gasZeroC / (T + gasZeroC);
                double saturation = 1, y = 0, z = 0;
                watervapor(T, saturation, y, z);
                M = y * G;
            }
        }
        const double W = G - M;
        link.temp = static_cast<float>(T);
        lr.gastemp = static_cast<float>(T);
        lr.gmvent = static_cast<float>(G);
        lr.gmwater = static_cast<float>(M);
        link.rsv4 = static_cast<float>(W);
        link.uvent = static_cast<float>(G * molarVolume * (T + gasZeroC) / gasZeroC);
        lr.forcedvent = static_cast<float>(Q);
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
            r.gmvent = static_cast<float>(r.gmvent + g);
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

void converge(Engine& e, int n, double& R, ConvergeState& state) {
    Air a(e.project, e.calc);
    e.platform.events.giveTurn();
    const auto general = std::as_const(e.project).generalSettings();
    const int mode = general.venttargetmode();
    const float increment = general.convergenceIncrement();
    for (int k = 1; k <= n; ++k) {
        if (k % 10 == 1) {
            showprogress(e, 100.0 * k / n);
            e.window.setprogresstext("vent converge=" + formatmask(R / 1000, "00000.00"));
        }
        const bool uptheline = flowpass(a, mode);
        balancepass(a, mode, R, state, increment, uptheline);
    }
    writeback(a);
}

// The nodes whose residual stays above the tolerance, largest first (at most
// ten), for the message of a network that did not converge.
std::string unconverged(Air& a, double tolerance) {
    std::vector<std::pair<float, int>> nodes;
    for (int i = 1; i <= a.n; ++i)
        if (a.node(i).residual > 0) nodes.emplace_back(a.node(i).residual, i);
    std::sort(nodes.begin(), nodes.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::string text;
    for (std::size_t k = 0; k < nodes.size() && k < 10; ++k) {
        if (k > 0 && nodes[k].first <= tolerance / 10) break;
        text += (k == 0 ? " unit" : ", unit") + numtext(nodes[k].second) + " (" + fmtnum(nodes[k].first) + " cm3/s)";
    }
    return text;
}

} // namespace

void ventconverge(Engine& e, int n, double& R) {
    ConvergeState state(std::as_const(e.project).generalSettings().convergenceInitialStep());
    converge(e, n, R, state);
}

void ventflow(Engine& e) {
    Air a(e.project, e.calc);
    const Saved saved(e);
    const auto general = std::as_const(e.project).generalSettings();
    // Calm air still leaves an open end open: a wind pressure of at least
    // the pressure that marks a boundary as set.
    const double windp = std::max<double>(
        windpressure(general.windSpeed(), general.airTemperature(), general.relativeHumidity()), tiny);

    treatmentventgas(e);
    ventnetwork(e);
    for (int i = 1; i <= a.n; ++i) {
        ventrec& v = a.node(i);
        v.pup = 0;
        v.pdown = 0;
        v.pwind = 0;
    }
    boundarypressures(a, windp);
    for (int i = 1; i <= a.n; ++i) a.node(i).linkflow = 0;
    startingflows(a);

    // The step factors carry over from call to call.
    ConvergeState state(general.convergenceInitialStep());
    double R = 0;
    converge(e, 20, R, state);
    const double tolerance = general.convergenceTolerance();
    const int calls = convergencecalls(e.project);
    for (int count = 1; R > tolerance && count < calls; ++count) {
        if (e.calc.stopflag == 1) {
            saved.restore(e);
            return;
        }
        converge(e, convergenceiterations(e.project), R, state);
    }
    // A tolerance of 0 asks for all the calls and sets no mark to miss.
    if (tolerance > 0 && R > tolerance) {
        // Pressures that did not converge are not kept for the next
        // calculation or the project: the earlier ones stay.
        for (int i = 1; i <= a.n; ++i) a.result(i).p = saved.results[at(i)].p;
        roadmessageonce(e, "vent flow",
                        "The air flows of the collection system did not converge: the residual is " + fmtnum(R) +
                            " cm3/s after " + numtext(calls) + " calls, most of it at" + unconverged(a, tolerance) +
                            ". The pressures of the calculation before are kept.",
                        "Vent flow");
    }
    ventresults(a);
}

} // namespace tarven
