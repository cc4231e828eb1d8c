#include "engine/gaslinksbalance.h"

#include "core/idealgas.h"
#include "engine/gaslinks.h"
#include "engine/system.h"
#include "engine/water.h"
#include "estimation/unitprops.h"
#include "estimation/watervapor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace tarven {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

struct Balance {
    Engine& e;
    int n;

    explicit Balance(Engine& en) : e(en), n(std::clamp<int>(en.project.unitcount, 0, maxUnits)) {}
    // Numbers outside the records stand for the blank record 0.
    static std::size_t rec(int i) { return i >= 0 && i <= optimizeElement ? at(i) : 0; }
    unitrec& unit(int i) { return e.project.units[rec(i)]; }
    resultrec& result(int i) { return e.calc.unitresults[rec(i)]; }
    ventrec& node(int i) { return e.calc.ventrec[rec(i)]; }
    bool inside(int i) const { return i >= 1 && i <= n; }
};

float single(double v) { return static_cast<float>(v); }

// The waste water entering the unit directly (L/s).
float directinflow(Engine& e, int unit) {
    std::int16_t number = static_cast<std::int16_t>(unit), gaswaste = -1;
    float inflow = 0;
    runstep(e.road.steps.wasteinflow, e, number, inflow, gaswaste);
    return inflow;
}

// The fraction emitted at the drop of the unit's inlet waste w (a number
// outside the wastes reads the blank waste 0).
double dropfraction(const Project& p, int w) {
    return p.wastes[w >= 0 && w <= lastWaste ? at(w) : 0].dropfraction;
}

// resultlist 171 to 188, the slots the summary and the detailed results share.
void summaryslots(Engine& e, int unit) {
    std::vector<double>& l = e.calc.resultlist;
    const unitrec& u = e.project.units[at(unit)];
    const resultrec& r = e.calc.unitresults[at(unit)];
    l[171] = dropfraction(e.project, u.waste);
    l[172] = dropfraction(e.project, u.waste2);
    l[173] = dropfraction(e.project, u.waste3);
    l[174] = r.fevent;
    l[175] = r.feunit;
    l[176] = r.feline;
    l[177] = r.cup;
    l[178] = r.yup;
    l[179] = r.yline;
    l[180] = r.yout;
    l[181] = r.yin;
    l[182] = -u.vent;
    l[183] = u.uvent;
    l[184] = r.kg;
    l[185] = r.kl;
    l[186] = u.twastef;
    l[187] = static_cast<double>(r.vin) + r.cvent;
    l[188] = r.cin;
}

bool collectionunit(int unit) { return unit >= 1 && unit <= lastResultUnit; }

// A unit whose model meets the air through its opening with the water that
// falls through it (a drain drop hub, covered drain hub, manhole, area
// drain or sealed headspace unit).
bool drophub(int type) { return type == 3 || type == 4 || type == 5 || type == 10 || type == 12; }

// The gas that comes up into the end of collection unit `unit`'s line from
// below (its line flows up, or a vent link draws more at the line's end than
// the line brings): its compound (`vout`, below 0) at the fraction the unit
// below gives that gas up at (drawnupfraction), and where the line flows up,
// its end fraction `yout`. The unit's own balance and the balance of the
// unit below book it alike, so that the gas leaves the one as it enters
// the other, in whichever order they are balanced.
void drawnupgas(Engine& e, int unit) {
    resultrec& r = e.calc.unitresults[at(unit)];
    if (!(r.gmline < 0) && !(r.gmout < 0)) return;
    const double y = drawnupfraction(e.project, e.calc, unit);
    if (r.gmline < 0) r.yout = y;
    r.vout = std::min(r.gmline, r.gmout) * y * e.calc.curcompound.mw;
}

} // namespace

double trappedgas(const unitrec& u, const resultrec& r, double MW, double linkgas) {
    // An open unit's headspace is the open air; a pressure conduit has none;
    // a lift station's model mixes what arrives into the air it displaces.
    if (u.open == 1 || u.type == 14 || u.type == 15 || !(MW > 0)) return 0;
    if (r.gmline > 0 || r.gmvent < 0 || r.gmtoup > 0) return 0;
    double G = 0;
    if (r.gmup > 0) G += r.gmup;
    if (r.gmline < 0) G -= r.gmline;
    if (r.gmvent > 0) G += r.gmvent;
    G += std::max(0.0, linkgas);
    if (!(G > 0)) return 0;
    // The headspace holds the mixture of all that entered (yunit); the
    // opening's own gas (vin) goes back out of the opening or into the link.
    const double opening = r.gmvent > 0 ? std::max(0.0, r.vin) : 0.0;
    return std::max(0.0, static_cast<double>(r.yunit) * MW * G - opening);
}

namespace {

std::size_t record(int unit) { return unit >= 0 && unit <= lastResultUnit ? at(unit) : 0; }

// The line of unit `unit` ends at an exit or a treatment unit: what comes up
// into its end is outside air.
bool lineendsoutside(const Project& p, int unit) {
    const int end = p.units[record(unit)].endunit;
    return end == unit || !collectionunit(end) || p.units[at(end)].type > 16;
}

} // namespace

int drawnupfrom(const Project& p, const Calc& c, int unit) {
    if (!collectionunit(unit) || lineendsoutside(p, unit)) return 0;
    const int end = p.units[at(unit)].endunit;
    if (c.ventrec[at(end)].openup != 0 || c.ventrec[at(unit)].linestate != 0) return 0;
    return end;
}

double drawnupfraction(const Project& p, const Calc& c, int unit) {
    const int end = drawnupfrom(p, c, unit);
    if (end == 0) return 0;
    if (at(unit) < c.heldupgas.size() && !std::isnan(c.heldupgas[at(unit)])) return c.heldupgas[at(unit)];
    return c.unitresults[at(end)].ytoup;
}

double lineendload(const resultrec& r, double MW) {
    return r.gmout < 0 ? static_cast<double>(r.vout) : static_cast<double>(r.gmout) * r.yout * MW;
}

DuctDraw ductdraw(const Project& p, const Calc& c, int unit, double MW) {
    DuctDraw d;
    const resultrec& r = c.unitresults[record(unit)];
    d.fraction = r.yout;
    const unitrec& u = p.units[record(unit)];
    d.closedopening =
        u.open != 1 && r.gmvent > 0 && r.vin > 0 && !(r.gmline > 0) && !(r.gmout > 0) && !(r.gmtoup > 0);
    const double G = r.gmduct;
    // A lift station hands its link the air its pumping displaces from its
    // headspace, at the fraction its model leaves in yout.
    if (!(G > 0) || u.type == 15) return d;
    // The line gas, then the opening's gas, then gas from below: outside
    // air at an exit or a treatment unit, else the gas at the line's end.
    const double line = std::clamp(static_cast<double>(r.gmline), 0.0, G);
    const double opening = d.closedopening && MW > 0 ? std::min(G - line, static_cast<double>(r.gmvent)) : 0.0;
    const double below = G - line - opening;
    if (opening > 0) d.fromopening = opening / r.gmvent;
    // Gas trapped in a closed headspace has no way out but the link.
    const double trapped = MW > 0 ? trappedgas(u, r, MW, joininglinkgas(p, c, unit).gas) / MW : 0.0;
    d.fraction = (line * r.yout + below * drawnupfraction(p, c, unit) +
                  (opening > 0 ? d.fromopening * r.vin / MW : 0.0) + trapped) /
                 G;
    return d;
}

bool stagemeetslinkgas(const unitrec& u) { return u.type == 8 || u.type == 13 || u.type == 15; }

bool linkgasjoins(const Project& p, const Calc& c, int unit) {
    if (!collectionunit(unit) || unit > p.unitcount) return false;
    const unitrec& u = p.units[at(unit)];
    return u.type >= 1 && u.type < 16 && u.type != 14 && u.open != 1 && onwardlink(p, c, unit) == 0;
}

JoiningLinkGas joininglinkgas(const Project& p, const Calc& c, int unit) {
    JoiningLinkGas j;
    if (!linkgasjoins(p, c, unit)) return j;
    const resultrec& r = c.unitresults[at(unit)];
    if (r.ventin > 0) j.gas = r.ventin * gasmolarity(p.units[at(unit)].temp);
    const double MW = c.curcompound.mw;
    if (MW > 0) j.compound = r.vup / MW;
    return j;
}

double stagegivenoff(const resultrec& r) {
    const double held = static_cast<double>(r.cin) + r.unittrans;
    return held * r.feunit - r.unittrans;
}

double stationducted(const resultrec& r, const ventrec& v, double MW) {
    return r.gmduct > 0 ? static_cast<double>(r.gmduct) * v.gasfraction * MW : 0.0;
}

double collectionemission(const resultrec& r) {
    return static_cast<double>(r.ehub) + r.ewaste + r.eheadin + r.eunit + r.eheadout + r.eline + r.eendofline;
}

void collectsummary(Engine& e, int unit) {
    if (!collectionunit(unit)) return;
    summaryslots(e, unit);
}

void collectresults(Engine& e, int unit) {
    if (e.report.printdetails == 0 || !collectionunit(unit)) return;
    // A drop structure's model lists its own slots (the waterfall's table):
    // the collection summary's would stand under its captions.
    if (e.project.units[at(unit)].type == 13) return;
    summaryslots(e, unit);
    std::vector<double>& l = e.calc.resultlist;
    const resultrec& r = e.calc.unitresults[at(unit)];
    l[181] = r.yvent;
    l[186] = directinflow(e, unit);
    l[187] = r.cwaste;
    l[189] = r.cline;
}

void conduitresultclear(Engine& e, int unit) {
    if (!collectionunit(unit)) return;
    clearemissions(e.calc.unitresults[at(unit)]);
}

void collectgasbalance(Engine& e, int unit) {
    Balance b(e);
    if (!b.inside(unit)) return;
    const double MW = e.calc.curcompound.mw;
    const unitrec& u = b.unit(unit);
    resultrec& r = b.result(unit);

    // Fed by an open channel (the unit itself included).
    bool openfeed = b.node(unit).linestate > 1 && u.endunit == unit;
    for (int j : gasneighbours(e).upstream[at(unit)]) openfeed = openfeed || b.node(j).linestate > 1;

    double eheadin = 0, eheadout = 0;
    if (u.open == 1) {
        r.eunit = stagegivenoff(r) + r.unittrans;
        if (r.gmup > 0) eheadin += static_cast<double>(r.yup) * r.gmup * MW;
        if (r.vin > 0) eheadin += r.vin;
        if (r.vline < 0) eheadout -= r.vline;
        // What the water takes up it takes from that gas.
        eheadin -= r.unittrans;
        if (u.type == 15) {
            // What the vent links of a lift station open to the air take of
            // the air it lets out leaves with them, not to the air here: first
            // of what its water gives off, then of the gas from upstream.
            double taken = stationducted(r, b.node(unit), MW);
            const double unitpart = std::min(taken, static_cast<double>(r.eunit));
            r.eunit = r.eunit - unitpart;
            taken -= unitpart;
            eheadin = std::max(0.0, eheadin - taken);
        }
    } else if (u.type == 15) {
        // A closed lift station keeps its emission (the air it lets out). The
        // headspace gas it sends down its line enters the line, and the gas
        // that comes up its line enters the headspace, where its model mixes
        // it into what it lets out: vline books either (below 0 coming up).
    } else if (openfeed && r.vline < 0) {
        // The line gas flowing back into the open channel, with the vent
        // inflow counted once.
        eheadin = eheadin - r.vline + r.vin;
        if (r.gmup > 0) eheadin += static_cast<double>(r.yup) * r.gmup * MW;
    } else {
        r.eunit = 0;
    }
    // The gas vent links bring to an open unit leaves to the air here; a
    // closed headspace mixes it in and lets it out with its air (the vent
    // above, the line and the unit's own links), an onward link carries it
    // on.
    if (onwardlink(e.project, e.calc, unit) == 0 && !linkgasjoins(e.project, e.calc, unit)) eheadin += r.vup;
    // Gas that entered a closed headspace from which no gas leaves: its
    // compound leaves to the air at the unit, unless a vent link draws the
    // unit's gas and carries it on (ductdraw).
    if (!(r.gmduct > 0)) eheadin += trappedgas(u, r, MW, joininglinkgas(e.project, e.calc, unit).gas);
    r.eheadin = eheadin;
    r.eheadout = eheadout;

    if (b.node(unit).linestate == 3) {
        double eline = static_cast<double>(r.feline) * r.cline;
        if (r.vline > 0) eline += r.vline;
        if (r.vout < 0) eline += r.vout;
        r.eline = eline;
    } else {
        r.eline = 0;
    }
    // The vent link draws its gas from the end of the line: line gas
    // flowing down reaches the exit less what the link takes.
    const double endgas = r.gmline > 0 ? std::max(0.0, linegasleft(u, r)) : r.gmline;
    r.eendofline = u.endunit == unit || b.unit(u.endunit).type > 16 ? endgas * r.yout * MW : 0.0;
    if (r.vvent < 0) r.ehub = -r.vvent;
    if (r.wasteflowin == 0 && r.gmvent < 0) {
        r.vvent = MW * r.gmvent * r.yin;
        r.yvent = r.yin;
        r.ehub = -r.vvent;
        r.fevent = 0;
    }
    if (u.type == 8) {
        const float c = u.rsv3;
        r.econtrol = c * r.ehub;
        r.ehub = (1 - c) * r.ehub;
    }
    r.e = collectionemission(r);
}

LinesAbove booklinesabove(Engine& e, int unit) {
    LinesAbove a;
    Balance b(e);
    if (!b.inside(unit)) return a;
    const double MW = e.calc.curcompound.mw != 0 ? e.calc.curcompound.mw : 100;
    for (int N : gasneighbours(e).upstream[at(unit)]) {
        if (b.node(N).linestate != 0 || b.unit(N).type >= 16) continue;
        a.feeders.push_back(N);
        const resultrec& nr = b.result(N);
        if (nr.gmout > 0) {
            a.load += static_cast<double>(nr.gmout) * nr.yout * MW;
            a.down += nr.gmout;
        } else {
            a.back -= nr.gmout;
        }
    }
    resultrec& r = b.result(unit);
    r.gmtoup = single(a.back);
    r.gmup = single(a.down);
    r.yup = a.down > 0 ? a.load / a.down / MW : 0.0;
    return a;
}

void collectunitbalance(Engine& e, int unit) {
    Balance b(e);
    if (!b.inside(unit)) return;
    unitrec& u = b.unit(unit);
    resultrec& r = b.result(unit);
    if (u.type == 14) {
        r.vup = r.vin = r.vline = r.vout = r.vvent = 0;
        r.yup = r.ytoup = r.yin = r.yline = r.yout = r.yvent = 0;
        r.gmup = r.gmtoup = r.gmline = r.gmout = r.gmvent = 0;
        // The gas vent links bring to the full pipe leaves to the air here.
        const double v = collectionlinkgas(e, unit);
        r.e = r.e - r.eheadin + v;
        r.eheadin = v;
        return;
    }
    // A unit whose water meets the gas its links bring in a stage keeps the
    // gas its model met: what the sweeps hand the links reaches it in the
    // next pass, where its stage meets it again (see stagemeetslinkgas).
    if (!stagemeetslinkgas(u)) collectionlinkgas(e, unit);
    const GasNeighbours& near = gasneighbours(e);
    const double L = (1 - static_cast<double>(r.fedrop)) * r.cwaste;
    double Glink = 0, Clink = 0;
    std::vector<int> feeders;

    // The vent links that end at the unit, draw from it or leave from its
    // diversion.
    {
        const double MW = e.calc.curcompound.mw;
        for (int N : near.links) {
            const unitrec& link = b.unit(N);
            const resultrec& lr = b.result(N);
            if (link.endunit == unit && N != unit && u.open == 1 && b.node(N).sealout == 1) {
                if (link.uvent > 0) {
                    Clink += static_cast<double>(lr.gmline) * lr.yout * MW;
                    Glink += lr.gmline;
                }
            } else if (b.node(link.endunit).sealout != 1) {
                if (link.startunit == unit) {
                    // A lift station's links take the air it lets out, not
                    // its line gas (ductfromline).
                    if (!ductfromline(u)) continue;
                    // Where the line's air comes up from below, it keeps
                    // the flow the air-flow network gave it: the links draw
                    // at the line's end, beside what comes up (gmout, below
                    // the line's flow by their draw, is set below).
                    if (r.gmline > 0) r.gmout = r.gmline - lr.gmline;
                } else if (lr.divslots[1] == unit && u.open == 1) {
                    Clink -= static_cast<double>(lr.gmline) * lr.yin * MW;
                    Glink -= lr.gmline;
                    feeders.push_back(N);
                }
            }
        }
    }

    if (e.calc.curcompound.mw == 0) e.calc.curcompound.mw = 100;
    const double MW = e.calc.curcompound.mw;

    // The units whose line ends here.
    const LinesAbove above = booklinesabove(e, unit);
    feeders.insert(feeders.end(), above.feeders.begin(), above.feeders.end());
    const double Gup = above.down, Cup = above.load, Gback = above.back;

    const double Fvent = r.gmvent;
    // What a drain hub's water exchanges with the air that leaves through
    // its opening, as its model worked it out: the gas the opening lets out
    // beyond the gas that reached it. What the water gives off is a share
    // of its own load, which stays as it is; what it takes up is a share of
    // that gas (taken below of the gas that reaches it now), never more
    // than the gas brings.
    const bool stage = drophub(u.type) && Fvent < 0 && directinflow(e, unit) > 0;
    const double givenoff = stage ? static_cast<double>(r.vin) - r.vvent : 0.0;
    const double takenup = stage && givenoff < 0 && r.vin < 0 ? std::min(1.0, givenoff / r.vin) : 0.0;
    if (Fvent > 0) {
        r.ehub = 0;
        r.vin = r.fevent * L;
    }
    const float W = directinflow(e, unit);
    if (u.type == 7) u.open = 1;
    if (u.open == 1 && W == 0) {
        r.vvent = r.yvent = r.cvent = r.vin = r.yin = r.gmvent = 0;
        u.vent = 0;
    }
    if (u.type == 13) {
        r.vvent = r.yvent = r.cvent = r.gmvent = 0;
        u.vent = 0;
    }

    const int state = b.node(unit).linestate;
    const bool mixes = u.open == 0 || u.open == 1;
    if (mixes && state < 2) r.gmout = linegasleft(u, r);

    // The headspace mixture.
    double Ymix = 0;
    if (mixes) {
        double G = 0, C = 0;
        if (Gup > 0) {
            G += Gup;
            C += Cup;
        }
        if (Glink > 0) {
            G += Glink;
            C += Clink;
        }
        // The gas the vent links bring, where it joins the headspace.
        const JoiningLinkGas joining = joininglinkgas(e.project, e.calc, unit);
        G += joining.gas;
        C += joining.compound * MW;
        if (r.gmline < 0) {
            G -= r.gmline;
            C -= r.vline;
        }
        if (r.gmvent > 0) {
            G += r.gmvent;
            C += r.vin;
        }
        // What the water gives off joins the gas; what it takes up (a water
        // colder than the gas that reaches it, or gas richer than it) leaves
        // the gas. The water gives off its share of all it holds once it
        // took that up (stagegivenoff).
        C += stagegivenoff(r);
        // A headspace holds no less than none of the compound. The model
        // worked out what the water takes up on the gas of the pass, which
        // the lines' air may bring no more once the loads settle (on a water
        // recycle, the first pass works on the load the round brings back
        // before any unit's losses): the water then took more than the gas
        // now brings, and the pass after works it out again on this gas.
        C = std::max(C, 0.0);
        // What enters a closed headspace leaves with the gas that leaves:
        // down the line, out of the vent and back up the feeders' lines.
        // The air-flow network balances the two within its tolerance only;
        // the compound is shared over the gas leaving, so that none is lost
        // or made. (An open unit's headspace is the open air.)
        double Gout = Gback;
        if (r.gmline > 0) Gout += r.gmline;
        if (r.gmvent < 0) Gout -= r.gmvent;
        // A lift station lets out the air its pumping displaces (with what
        // its vent links take of it): that gas leaves the headspace too.
        if (u.type == 15 && r.gmunit > 0) Gout += r.gmunit;
        const double R = u.open != 1 && Gout > 0 ? C / Gout : G > 0 ? C / G : 0;
        if (MW > 0) {
            Ymix = R / MW;
            r.yunit = Ymix;
        }
        if (u.open == 1) Ymix = 0;
        // The gas pushed back up the feeders' lines is the headspace's.
        r.ytoup = Ymix;
        if (r.gmvent < 0) r.vin = r.gmvent * Ymix * MW;
        if (r.gmline > 0) {
            r.yline = Ymix;
            r.vline = r.gmline * Ymix * MW;
        } else {
            r.vline = static_cast<double>(r.yline) * r.gmline * MW;
        }
    }

    // Gas pushed back into the first six feeders when their lines flow up,
    // and drawn up into their lines' ends by the vent links that draw more
    // there than the lines bring: the headspace gas over which the unit
    // shared its compound (Gback), all of it at that mixture.
    for (std::size_t k = 0; k < std::min<std::size_t>(feeders.size(), 6); ++k) drawnupgas(e, feeders[k]);

    // Gas leaving through the vent. The air a closed unit lets out by its
    // opening carries its headspace gas (its share of the mixture, vin) and,
    // at a drain hub, what the water falling through the opening gives to
    // it on its way out: no more, whatever the gas that reached the hub
    // when its model last ran.
    if (r.gmvent < 0) r.yin = Ymix;
    std::optional<double> ventgas;
    if (Fvent < 0) {
        r.yin = Ymix;
        if (mixes && u.open != 1 && r.gmvent < 0 && MW > 0) {
            ventgas = takenup > 0 ? (1 - takenup) * r.vin : static_cast<double>(r.vin) - givenoff;
            r.yvent = *ventgas / (static_cast<double>(r.gmvent) * MW);
        } else if (W == 0) {
            r.yvent = Ymix;
            r.vvent = Fvent * Ymix * MW;
        }
    }
    if (MW * r.gmout < 0 && u.endunit == unit) {
        r.yout = 0;
        r.vout = 0;
    }
    r.vvent = ventgas ? *ventgas : r.yvent * r.gmvent * MW;
    // Gas taken in at the opening that leaves the unit by no path but the
    // vent link goes into the link as far as it draws; beyond that it takes
    // the compound it gathered back out of the opening.
    if (const DuctDraw d = ductdraw(e.project, e.calc, unit, MW); d.closedopening)
        r.ehub = (1 - d.fromopening) * r.vin;

    // Gas coming up into the end of the line from below.
    drawnupgas(e, unit);

    collectgasbalance(e, unit);
    collectresults(e, unit);
    if (r.linkno > 0) {
        std::int16_t number = static_cast<std::int16_t>(unit);
        runstep(e.road.steps.carryventgas, e, number);
    }
}

void unitflowprops(Engine& e) {
    Balance b(e);
    Calc& c = e.calc;
    EstimationContext ctx{c.curcompound, c.mixture, e.databases, c.propworklist, e.report, e.platform.messages};
    for (int i = 1; i <= b.n; ++i) {
        const unitrec& u = b.unit(i);
        resultrec& r = b.result(i);
        double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
        compoundprops(c.curcompound, e.project, e.report, k1, kmax, dl, dv, vp, hl, u.temp, i);
        r.dl = single(dl);
        r.dv = single(dv);
        r.uwflow = single(throughwater(e.project, c, i));
        double fo = 0, K = 0, R = 0, phi = 0, factor = 1;
        oilpartition(ctx, e.project, fo, K, R, phi, i, factor, u.temp);
        r.koc = single(55555 * factor * hl);
    }
}

} // namespace tarven
