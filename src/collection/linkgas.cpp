#include "collection/linkgas.h"

#include "core/idealgas.h"
#include "collection/unitaccess.h"
#include "core/numtext.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/water.h"
#include "estimation/watervapor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarven {

namespace {

constexpr double kMolarVolume = gasMolarVolume; // cm3 per mol at 0 C
constexpr double kKelvin = gasZeroC;

int unitlimit(const Project& p) { return std::clamp<int>(p.unitcount, 0, lastResultUnit); }

double mw(const Engine& e) { return e.calc.curcompound.mw; }

// The gas other than water vapour in `share` of the vent gas of treatment
// unit results `r`, the compound at mole fraction `y` in it: the unit's dry
// gas leaves out the compound its gas carries.
float drygasof(const resultrec& r, double share, double y) {
    return static_cast<float>(share * (static_cast<double>(r.gmdry) + static_cast<double>(r.gmvent) * y));
}

// Link L takes over unit u's vent gas; its mole fraction is y.
void handover(Engine& e, int u, int L, double y) {
    const resultrec& r = resultsof(e, u);
    resultrec& lr = resultsof(e, L);
    unitrec& link = unitof(e, L);
    lr.forcedvent = r.ventgas;
    lr.yvent = y;
    link.temp = r.gastemp;
    lr.gmvent = r.gmvent;
    lr.gmwater = r.gmwater;
    lr.gmdry = drygasof(r, 1, y);
    link.rsv3 = r.gmwater;
    link.rsv4 = r.gmdry;
    link.uvent = r.ventgas;
    lr.vup = static_cast<double>(lr.gmvent) * lr.yvent * mw(e);
}

} // namespace

void ventoutflow(Engine& e, std::int16_t u, double& G, std::int16_t& L) {
    L = -1;
    if (!collectionunit(u)) return;
    resultrec& r = resultsof(e, u);
    double capacity = 0;
    if (const int l = firstventlink(e, u)) {
        L = static_cast<std::int16_t>(l);
        capacity = linkcapacity(unitof(e, l).cmr, G);
        r.linkno = L;
    }
    double excess = G - capacity;
    if (excess < 0) {
        excess = 0;
        G = 0;
    }
    const double share = G > 0 ? excess / G : 0;
    const int type = unitof(e, u).type;

    if (L < 0) {
        if (type > 16) {
            // The unit's vent gas goes to the air here: what it emits is its
            // own emission, booked once (as the unit's, not also as the end
            // of a line), so that the paths of its emission add up to it.
            r.e = r.vout;
            r.eunit = r.e;
            r.eendofline = 0;
            r.yventout = r.yvent;
            r.gmout = r.gmvent;
            r.ventgas = 0;
            r.vout = 0;
            r.gmvent = 0;
        } else {
            r.ventdiff = unitof(e, u).uvent;
            r.gmout = r.gmline;
            r.ventgas = 0;
        }
        return;
    }

    if (type == 18 || type == 19) {
        r.e = 0;
        r.eunit = 0;
        r.vout = 0;
        handover(e, u, L, nodeof(e, u).gasfraction);
        return;
    }
    if (type <= 16) {
        r.ventdiff = unitof(e, u).uvent - r.ventgas;
        r.gmout = r.gmline - r.gmvent;
        r.yout = r.yvent;
        r.vout = static_cast<double>(r.gmout) * r.yout * mw(e);
        handover(e, u, L, r.yout);
        return;
    }
    if (!(r.gmvent > 0) && r.vout > 0) {
        // No gas carries the emission into the link: the unit keeps it as
        // its own and the link carries nothing.
        r.vout = 0;
        r.ventgas = 0;
        handover(e, u, L, 0);
        linkwithoutgas(e, u, L);
        return;
    }
    if (share > 0 && share < 1.0001) {
        // The gas beyond the link's capacity leaves to the air here.
        const double vout = r.vout;
        r.eunit = share * vout;
        r.e = share * vout;
        r.yventout = share * r.yvent;
        r.vout = share * vout;
        // The unit's vent gas flow is what it passes to its link (the
        // link's flow), as where the link takes its gas whole; the excess
        // leaves to the air here.
        r.ventgas = static_cast<float>(capacity);
        resultrec& lr = resultsof(e, L);
        unitrec& link = unitof(e, L);
        const double rest = 1 - share;
        lr.yvent = r.yout;
        link.temp = r.gastemp;
        lr.gmvent = rest * r.gmvent;
        lr.gmwater = static_cast<float>(rest * r.gmwater);
        lr.gmdry = drygasof(r, rest, r.yout);
        link.rsv3 = static_cast<float>(rest * r.gmwater);
        link.rsv4 = static_cast<float>(rest * r.gmdry);
        link.uvent = static_cast<float>(capacity);
        lr.vup = static_cast<double>(lr.gmvent) * lr.yvent * mw(e);
        return;
    }
    r.e = 0;
    r.eunit = 0;
    r.yventout = 0;
    r.vout = 0;
    handover(e, u, L, r.yout);
}

void carryventgas(Engine& e, std::int16_t u) {
    if (!collectionunit(u) || unitof(e, u).type >= 16) return;
    resultrec& r = resultsof(e, u);
    const int L = r.linkno;
    // A unit without a link hands nothing on (the blank record 0 stays blank).
    if (!collectionunit(L)) return;
    unitrec& unit = unitof(e, u);
    // A lift station's model hands its links the air it lets out.
    if (!ductfromline(unit)) return;
    double T = unit.temp, saturation = 1, w = 0, ratio = 0;
    watervapor(T, saturation, w, ratio);
    r.gmwater = static_cast<float>(r.gmduct * w);
    r.ventdiff = unit.uvent - lineductflow(unit, r);
    r.gmout = linegasleft(unit, r);
    const double y = ductdraw(e.project, e.calc, u, mw(e)).fraction;
    // Every link the unit starts takes its share of the duct's gas.
    for (const int l : linksfromof(e.project, &e.calc, u)) {
        unitrec& link = unitof(e, l);
        if (l < L || nodeof(e, l).ventfix == 4) continue;
        resultrec& lr = resultsof(e, l);
        const double share = ductshare(e.project, l, &e.calc);
        link.uvent = static_cast<float>(share * r.ventgas);
        link.temp = unit.temp;
        lr.gmvent = share * r.gmduct;
        lr.yvent = y;
        lr.gmwater = static_cast<float>(share * r.gmwater);
        lr.gmdry = lr.gmvent - lr.gmwater;
        lr.vup = static_cast<double>(lr.gmvent) * lr.yvent * mw(e);
        link.rsv4 = lr.gmdry;
        // The gas other links bring to the unit goes on with it.
        if (l == onwardlink(e.project, e.calc, u))
            handonarrivinggas(e, u, l, lr.gmvent, static_cast<double>(lr.gmvent) * lr.yvent, true);
    }
}

void ventinflow(Engine& e, std::int16_t u) {
    if (!collectionunit(u)) return;
    double N = 0, C = 0, H = 0, W = 0, D = 0;
    auto take = [&](int l) {
        const unitrec& link = unitof(e, l);
        if (link.type != 16 || link.endunit != u || !(link.uvent > 0)) return;
        const resultrec& lr = resultsof(e, l);
        N += lr.gmvent;
        C += static_cast<double>(lr.gmvent) * lr.yvent;
        H += static_cast<double>(lr.gmvent) * link.temp;
        W += lr.gmwater;
        D += linkdrygas(lr);
    };
    // The links that end at the unit, in number order, from the
    // calculation's neighbour lists (a link that ends at itself among them).
    const GasNeighbours& near = gasneighbours(e);
    if (u > near.units) {
        for (int l = 1; l <= unitlimit(e.project); ++l) take(l);
    } else {
        bool self = unitof(e, u).type == 16 && unitof(e, u).endunit == u;
        for (int l : near.linksin[static_cast<std::size_t>(u)]) {
            if (self && u < l) {
                take(u);
                self = false;
            }
            take(l);
        }
        if (self) take(u);
    }
    resultrec& r = resultsof(e, u);
    r.gmup = N;
    r.yup = N != 0 ? C / N : 0.0;
    const double Tm = N != 0 ? H / N : 0;
    if (unitof(e, u).type > 16) {
        r.vup = C * mw(e);
        r.gastempin = static_cast<float>(Tm);
        r.gmwaterin = static_cast<float>(W);
        r.gmdryin = static_cast<float>(std::max(D, 0.0));
    }
}

void ventaddition(Engine& e, std::int16_t u, int mode, double& C, double Q, double V, double& A, double& R) {
    if (!collectionunit(u)) return;
    ventinflow(e, u);
    resultrec& r = resultsof(e, u);
    const double A0 = A;
    const double vm = (r.gastempin + kKelvin) * 0.0224 / kKelvin;
    const double Qv = r.gmup * vm;
    const double Lw = C * Q;
    const double Lv = static_cast<double>(r.gmup) * r.yup * mw(e);
    r.unittrans = Lv;
    if (Qv > A0) A = Qv;
    if (mode == 0) {
        C = Q > 0 ? (Lv + C * Q) / Q : 0;
    } else if (mode == 2) {
        const double gas = A / vm;
        C = gas > 0 && mw(e) != 0 ? (r.vup / mw(e)) / gas : 0;
    } else if (V != 0) {
        R = 3600 * r.vup / V;
    } else {
        // A unit without volume takes no rate from its vent gas.
        R = 0;
        if (r.vup != 0)
            roadmessageonce(e, "vent addition" + numtext(u),
                            "Unit" + numtext(u) + " has no volume: the compound that its vent links bring is not "
                            "added to it.",
                            "Vent links");
    }
    if (e.report.printdetails != 1) return;
    Report& rep = e.report;
    rep.printline("Compound flow rate from inlet water is " + fmtnum(Lw) + " g/s.");
    rep.printline("Compound flow rate from inlet vent is " + fmtnum(r.unittrans) + " g/s.");
    rep.printline("Compound flow rate from inlet duct is " + fmtnum(Lv) + " g/s.");
    if (mode == 0 && r.unittrans > 0)
        rep.printline("Total compound flow including inlet vent is " + fmtnum(C * Q) + " g/s.");
    rep.printline("Submerged aeration rate from inlet vent is " + fmtnum(Qv) + " m3/s.");
    rep.printline("Total submerged aeration is " + fmtnum(A) + " m3/s.");
}

void inletgasmix(Engine& e, std::int16_t u, double& y, double& N, double& Gv) {
    y = N = Gv = 0;
    if (!collectionunit(u)) return;
    const unitrec& unit = unitof(e, u);
    const resultrec& r = resultsof(e, u);
    double S = 0;
    N = 0;
    if (unit.vent > 0) {
        S += static_cast<double>(r.gmvent) * r.yin;
        N += r.gmvent;
    }
    if (unit.uvent < 0) {
        S -= static_cast<double>(r.gmline) * r.yline;
        N -= r.gmline;
    }
    if (r.gmup > 0) {
        S += static_cast<double>(r.gmup) * r.yup;
        N += r.gmup;
    }
    // The gas the vent links bring, where it joins the headspace.
    const JoiningLinkGas joining = joininglinkgas(e.project, e.calc, u);
    S += joining.compound;
    N += joining.gas;
    if (N > 0) {
        y = S / N;
        Gv = N * (unit.temp + kKelvin) * kMolarVolume / kKelvin;
    } else {
        y = N = Gv = 0;
    }
}

double passinggasfraction(double y, double Gv, double G) {
    G = std::fabs(G);
    return Gv > 0 && G > Gv ? y * Gv / G : y;
}

void liftstationgas(Engine& e, std::int16_t u, double& Qw, double& Qd, double& Gin, double& Gout) {
    Qw = Qd = Gin = Gout = 0;
    if (!collectionunit(u)) return;
    const unitrec& unit = unitof(e, u);
    resultrec& r = resultsof(e, u);
    // The station's stage works on all the water that reaches it, which
    // carries all the load that arrives (its diversions take their share
    // after); the air it displaces is the water it pumps on down its line,
    // as the air-flow network set its vent.
    Qw = throughwater(e.project, e.calc, u) * 1000.0;
    Qd = unit.wflow * 1000.0;
    const double rho = (1 / kMolarVolume) * kKelvin / (unit.temp + kKelvin);
    r.gmline = static_cast<float>(unit.uvent * rho);
    r.gmvent = static_cast<float>(Qd * rho);
    double in = Qd * rho, out = 0;
    if (r.gmup > 0) in += r.gmup;
    else out -= r.gmup;
    // The gas the units above draw back up their lines out of the headspace
    // (their vent links drawing more than their lines bring) leaves it too.
    if (r.gmtoup > 0) out += r.gmtoup;
    // The gas vent links bring (ventin, at the unit's temperature) enters
    // it: the air-flow network sends it on down the line with the rest. An
    // onward link carries it on instead, beside the air it takes.
    if (r.ventin > 0 && onwardlink(e.project, e.calc, u) == 0) in += r.ventin * rho;
    if (r.gmline < 0) in -= r.gmline;
    else out += r.gmline;
    Gin = in / rho;
    Gout = out / rho;
}

} // namespace tarven
