#include "reports/summaries/nodegas.h"

#include "collection/ventnetwork.h"
#include "core/idealgas.h"
#include "engine/gaslinks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace tarven::reports {

namespace {

constexpr int lastRecord = 401;

std::size_t at(int i) { return static_cast<std::size_t>(i >= 0 && i <= lastRecord ? i : 0); }
bool isunit(int i) { return i >= 1 && i <= maxUnits; }

const unitrec& unitof(const Project& p, int i) { return p.units[at(i)]; }
const resultrec& resultof(const Calc& c, int i) { return c.unitresults[at(i)]; }

} // namespace

double resolved(double sum, double scale) { return std::fabs(sum) <= scale * 1e-6 ? 0.0 : sum; }

double molarvolume(const unitrec& un) { return (static_cast<double>(un.temp) + gasZeroC) * gasMolarVolume / gasZeroC; }

double airletout(const Project& p, const Calc& c, int u) {
    const resultrec& q = resultof(c, u);
    return q.gmunit > 0 ? q.gmunit * molarvolume(unitof(p, u)) : 0.0;
}

double airtoatmosphere(const Project& p, const Calc& c, int u) {
    const double out = airletout(p, c, u);
    if (ductfromline(unitof(p, u))) return out;
    return std::max(0.0, out - static_cast<double>(resultof(c, u).ventgas));
}

double ventair(const Project& p, const Calc& c, int u) {
    if (!isunit(u)) return 0;
    if (headventbalances(p, c, u) || stationventbalances(p, c, u)) return c.ventrec[at(u)].targetflow;
    return unitof(p, u).vent;
}

bool opentoair(const unitrec& un) { return un.open == 1 || un.type == 1; }

double GasFlows::magnitude() const {
    return std::fabs(vent) + std::fabs(up) + std::fabs(toup) + std::fabs(line) + std::fabs(out) + std::fabs(duct) +
           std::fabs(links) + std::fabs(surface);
}

// The gas vent links bring to a collection unit that its own link carries
// on (cm3/s at the unit's temperature): it leaves through the unit's duct.
double carriedon(const Project& p, const Calc& c, int u) {
    if (!isunit(u) || onwardlink(p, c, u) == 0) return 0;
    return resultof(c, u).ventin;
}

GasFlows gasflows(const Project& p, const Calc& c, int u) {
    const unitrec& un = unitof(p, u);
    const resultrec& q = resultof(c, u);
    const double V = molarvolume(un);
    GasFlows g;
    g.vent = ventair(p, c, u);
    g.up = q.gmup * V;
    g.toup = q.gmtoup * V;
    g.line = q.ventdiff;
    g.out = airtoatmosphere(p, c, u);
    g.duct = q.ventgas + carriedon(p, c, u);
    g.links = q.ventin;
    // Below what the flows resolve it is rounding noise: nothing leaves.
    if (opentoair(un)) g.surface = resolved(g.balance(), g.magnitude());
    return g;
}

bool bringsgas(const Project& p, int u, int k) {
    const unitrec& link = unitof(p, k);
    return link.type == 16 && k != u && link.endunit == u && link.startunit != u;
}

float afterduct(const Project& p, const Calc& c, int k) {
    const unitrec& f = unitof(p, k);
    return f.type < 16 ? f.uvent - lineductflow(f, resultof(c, k)) : f.uvent;
}

double arrivingair(const Project& p, const Calc& c, int u, int k) {
    return gasvolumeat(afterduct(p, c, k), unitof(p, k).temp, unitof(p, u).temp);
}

std::vector<DuctLink> ductlinks(const Project& p, const Calc& c, int u) {
    const float duct = resultof(c, u).ventgas;
    const double load = c.ventrec[at(u)].conduitload;
    const double MW = c.curcompound.mw;
    std::vector<DuctLink> links;
    double carried = 0;
    for (const int l : linksfromof(p, &c, u)) {
        const double share = ductshare(p, l, &c);
        if (!(share > 0)) continue;
        const resultrec& lr = resultof(c, l);
        // What the link carries, to split the duct's load by.
        const double own = std::max(0.0, static_cast<double>(lr.gmvent) * lr.yvent * MW);
        links.push_back({l, share * duct, own});
        carried += own;
    }
    if (links.empty()) return {{u, duct, load}};
    // Links that carry nothing (results that hold no gas) share the load by
    // their flows, or alike where the duct has none.
    const double count = static_cast<double>(links.size());
    for (DuctLink& k : links)
        k.load = carried > 0 ? load * k.load / carried : duct != 0 ? load * k.flow / duct : load / count;
    // The onward link carries on, beside its share, what other links bring.
    const int onward = onwardlink(p, c, u);
    for (DuctLink& k : links)
        if (k.link == onward) k.flow += carriedon(p, c, u);
    return links;
}

std::vector<NodeGasRow> nodegasrows(const Project& p, const Calc& c, int u) {
    std::vector<NodeGasRow> rows;
    const unitrec& un = unitof(p, u);
    const ventrec& node = c.ventrec[at(u)];
    std::array<int, 7> candidates{};
    for (std::size_t j = 0; j < 6; ++j) candidates[j] = node.N[j];
    candidates[6] = u;
    for (int k : candidates) {
        // Slots outside the unit numbers are no feeders.
        if (!isunit(k)) continue;
        const unitrec& f = unitof(p, k);
        if (f.type == 16) {
            // A duct that draws from the line of a unit draining here: its
            // start unit lists the gas as leaving through its duct, and its
            // line brings here what is left after it. What a duct brings
            // here arrives at the node, at the node's temperature, as a
            // line's air does.
            if (bringsgas(p, u, k)) {
                const double arriving = arrivingair(p, c, u, k);
                rows.push_back({"Flow added from duct  ", k, true, arriving, false, false, arriving - f.uvent});
            }
        } else if (f.type > 16) {
            // A treatment unit whose water ends here sends no air down a
            // line (the fields of its record hold its own parameters): its
            // gas comes only through its vent links.
            continue;
        } else if (c.ventrec[at(k)].openshare > 0) {
            rows.push_back({"Flow to atm. upstream from open line  ", k, true, -c.ventrec[at(k)].openshare, true});
        } else if (k == u) {
            // The unit's whole headspace air goes down its line: a duct that
            // draws from the line takes its gas at the line's end.
            rows.push_back({"Flow added from line downstream ", k, true, -f.uvent, false, true});
        } else {
            const double arriving = arrivingair(p, c, u, k);
            rows.push_back({"Flow added from line ", k, true, arriving, false, false, arriving - afterduct(p, c, k)});
        }
    }
    rows.push_back({"Flow added from unit vent ", u, true, ventair(p, c, u), true});
    // The unit's own duct where it takes its gas at the node (a lift
    // station's, from the air it lets out): every vent link that starts at
    // the unit takes its share of it, as the gas table counts it.
    if ((resultof(c, u).ventgas != 0 || carriedon(p, c, u) != 0) && !ductfromline(un))
        for (const DuctLink& k : ductlinks(p, c, u)) rows.push_back({"Flow out unit duct ", k.link, true, -k.flow, false});
    // A unit whose link draws from its line carries on what links bring it
    // beside that draw: it leaves the node by the link, not by the line.
    if (ductfromline(un))
        if (const double on = carriedon(p, c, u); on != 0)
            rows.push_back({"Flow out unit duct ", onwardlink(p, c, u), true, -on, false});
    // The air the unit lets out to the atmosphere, which its vent flow has
    // brought in.
    if (const double out = airtoatmosphere(p, c, u); out > 0)
        rows.push_back({"Flow to atmosphere from unit  ", 0, false, -out, true});
    // What leaves at the open surface, as the gas table books it, or what
    // comes in there (a lift station's makeup air).
    if (opentoair(un)) {
        const double surface = -gasflows(p, c, u).surface;
        rows.push_back({surface > 0 ? "Flow from atm. at open unit surface " : "Flow to atm. at open unit surface ", u,
                        true, surface, true});
    }
    return rows;
}

double exhaustgas(const Project& p, const Calc& c, int u) {
    const resultrec& r = resultof(c, u);
    // Without a vent link the unit's vent gas went to the air: its molar
    // flow moved to gmout.
    const double molar = firstlinkof(p, &c, u) != 0 ? r.gmvent : r.gmout;
    return std::max(0.0, molar) * (static_cast<double>(r.gastemp) + gasZeroC) * gasMolarVolume / gasZeroC;
}

std::vector<AirExchange> airexchanges(const Project& p, const Calc& c, int u) {
    using Kind = AirExchange::Kind;
    std::vector<AirExchange> rows;
    const unitrec& un = unitof(p, u);
    if (!isunit(u) || un.type < 1 || un.type == 14) return rows;
    if (un.type < 16) {
        double sum = 0, scale = 0;
        // A duct that draws from the unit's line takes its gas at the line's
        // end: of the line's air, that goes down the unit's vent links, the
        // rest to the unit the line ends at (a duct that draws more than
        // the line brings takes the rest up the line from that unit).
        const double duct = lineductflow(un, resultof(c, u));
        // What the onward link carries on has a row of its own.
        const int onward = onwardlink(p, c, u);
        const double on = carriedon(p, c, u);
        for (const NodeGasRow& row : nodegasrows(p, c, u)) {
            // The line's air goes to (or comes up from) the unit it ends at;
            // a duct of no vent link lets its gas out to the atmosphere. A
            // unit open to the air whose line is closed (it runs full, or
            // its end takes no air) has its links draw at its surface.
            const int linestate = c.ventrec[at(u)].linestate;
            const bool surfacedraw = opentoair(un) && (linestate == 1 || linestate == 2);
            const int other = row.downline ? (surfacedraw ? u : un.endunit) : row.unit;
            const bool outside = row.atmosphere || !row.numbered || other == u || !isunit(other);
            const double value = row.downline && duct != 0 ? row.value + duct : row.value;
            rows.push_back({outside ? Kind::Atmosphere : Kind::Unit, outside ? 0 : other, value, row.warming});
            if (row.downline && duct != 0)
                for (const DuctLink& k : ductlinks(p, c, u))
                    rows.push_back({k.link == u ? Kind::Atmosphere : Kind::Unit, k.link == u ? 0 : k.link,
                                    -(k.link == onward ? k.flow - on : k.flow)});
            sum += row.value;
            scale += std::fabs(row.value);
        }
        if (const double left = resolved(sum, scale); left != 0) rows.push_back({Kind::Residual, u, -left});
        return rows;
    }
    if (un.type == 16) {
        const double q = un.uvent;
        // A treatment unit hands its gas to the lowest-numbered link that
        // starts at it alone: another link draws outside air there.
        const bool passedover = isunit(un.startunit) && unitof(p, un.startunit).type > 16 &&
                                firstlinkof(p, &c, un.startunit) != u;
        // A gas stream enters the link from outside, not from the headspace
        // of the unit it enters at.
        const bool stream = streamnotduct(p, u, &c);
        if (isunit(un.startunit) && un.startunit != u && !passedover && !stream)
            rows.push_back({Kind::Unit, un.startunit, q});
        else rows.push_back({Kind::Atmosphere, 0, q});
        if (un.endunit == u || !isunit(un.endunit)) rows.push_back({Kind::Atmosphere, 0, -q});
        else rows.push_back({Kind::Unit, un.endunit, -q});
        return rows;
    }
    double in = 0;
    for (const int k : linksintoof(p, &c, u)) {
        if (!bringsgas(p, u, k)) continue;
        const double q = unitof(p, k).uvent;
        if (!(q > 0)) continue;
        rows.push_back({Kind::Unit, k, q});
        in += q;
    }
    // A unit whose model takes in no gas lets what its links bring out
    // with its own exhaust, down its vent link or to the air.
    const double out = exhaustgas(p, c, u) + (modeltakesgas(un.type) ? 0.0 : in);
    double toair = out;
    if (const int link = firstlinkof(p, &c, u)) {
        // Its link takes the gas it lets out up to the link's flow; a link
        // that carries more draws the rest at the unit from the outside air
        // (its design flow where the unit hands it no gas).
        const double flow = std::max(0.0f, unitof(p, link).uvent);
        const double taken = std::min<double>(out, flow);
        rows.push_back({Kind::Unit, link, -flow});
        // (Below what the flows resolve it is rounding noise.)
        if (const double drawn = resolved(flow - taken, flow); drawn > 0) rows.push_back({Kind::Atmosphere, 0, drawn});
        toair -= taken;
    }
    if (toair > 0) rows.push_back({Kind::Atmosphere, 0, -toair});
    const double made = resolved(out - in, out + in);
    if (made > 0 && un.type == 17) rows.push_back({Kind::Atmosphere, 0, made});
    else if (made != 0) rows.push_back({Kind::Change, u, made});
    return rows;
}

} // namespace tarven::reports
