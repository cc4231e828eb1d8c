#include "reports/unitbalance/unitdetail.h"

#include "core/idealgas.h"
#include "collection/stage.h"
#include "collection/ventnetwork.h"
#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/dispatch.h"
#include "engine/driver.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/keptresults.h"
#include "engine/partition.h"
#include "engine/road.h"
#include "engine/sums.h"
#include "engine/water.h"
#include "reports/summaries/nodegas.h"
#include "reports/summaries/resultlines.h"
#include "reports/summaries/unitdetails.h"
#include "reports/unitbalance/unitinput.h"
#include "session/compoundestimates.h"
#include "session/session.h"
#include "treatment/strippingreport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::reports {

namespace {

constexpr int lastReportUnit = 401;

std::size_t at(int i) { return static_cast<std::size_t>(i >= 0 && i <= lastReportUnit ? i : 0); }

// What the sections read of the run.
struct Detail {
    Session& s;
    Report& r;
    const Project& p;
    Calc& calc;
    int u;

    Detail(ReportContext& c, int unit)
        : s(c.session), r(c.session.report), p(c.session.project), calc(c.session.calc), u(unit) {}
    const unitrec& unit(int i) const { return p.units[at(i)]; }
    const resultrec& res(int i) const { return calc.unitresults[at(i)]; }
    const ventrec& node(int i) const { return calc.ventrec[at(i)]; }
    const unitrec& me() const { return unit(u); }
    const resultrec& mine() const { return res(u); }
    double mw() const { return calc.curcompound.mw; }
    int count() const { return std::min<int>(p.unitcount, maxUnits); }
    // The water diversions that start at the unit.
    std::vector<int> diversions() const {
        std::vector<int> out;
        for (int i = 1; i <= count(); ++i)
            if (unit(i).type == 47 && unit(i).startunit == u) out.push_back(i);
        return out;
    }
};

// A balance of gas flows (cm3/s): the air-flow network closes its nodes to
// its convergence tolerance, below which what is left prints as 0.
double resolvedgas(const Project& p, double sum, double scale) {
    const double tolerance = std::max(0.0, static_cast<double>(p.generalSettings().convergenceTolerance()));
    return std::fabs(sum) <= tolerance ? 0.0 : resolved(sum, scale);
}

// A load (g/s) as the tables print it: what traces alone bring is 0.
std::string loadfmt(double load) { return fmtnum(static_cast<float>(realload(load))); }
std::string loadnum(double load) { return numtext(static_cast<float>(realload(load))); }

// A fraction of a load that takes no more than traces of it is 0.
std::string sharetext(float f, double load) {
    return numtext(f != 0 && realload(static_cast<double>(f) * load) == 0 ? 0.0f : f);
}

// The mole fraction of a gas row whose load is of traces alone is 0 too, and
// so is a mole fraction at which even `moles` mol/s of gas (the unit's
// largest molar gas flow, 1 at least) would carry no more than traces of a
// compound of molecular weight MW (the gas of a unit whose wastes do not
// hold the compound, on a row whose load other gas brings).
std::string gasfraction(float y, double load, double moles, double MW) {
    const bool traces = (load != 0 && realload(load) == 0) || realload(static_cast<double>(y) * moles * MW) == 0;
    return numtext(traces ? 0.0f : y);
}

double magnitude(std::initializer_list<double> terms) {
    double m = 0;
    for (double t : terms) m += std::fabs(t);
    return m;
}

// The liquid that reaches the node down the hub: the inlet wastes' load
// after their drops, less what the vent's gas strips from it in the hub.
double liquiddownhub(const resultrec& q) {
    return (static_cast<double>(q.cwaste) - q.ewaste) * (1 - static_cast<double>(q.fevent));
}

// ---------------------------------------------------------------------------
// Hard pipe connection

void hardpipe(Detail& d, ReportContext& c) {
    Report& r = d.r;
    const unitrec& un = d.me();
    Engine e = c.engine();
    partitionreport(e, un.temp, d.u, 1);
    const resultrec& q = d.mine();
    const float Qt = un.wflow;
    r.printline("__Flow rate of components in hard pipe connection_______");
    r.printline(" Flow rate of waste liquid " + fmtnum(Qt) + " L/s");
    if (Qt == 0) {
        r.printline("No flow in line.");
        return;
    }
    const float Qn = un.oil / 1000 + un.solids / 1000 + un.sludge / 1000;
    float Qw = Qt - Qn;
    r.printline(" Flow rate not water (assume 1 g/cc)" + fmtnum(Qn) + " L/s");
    r.printline(" Flow rate of water " + fmtnum(Qt - Qn) + " L/s,  " + fmtnum(100 * (Qt - Qn) / Qt) +
                " weight percent.");
    if (Qn > Qt) {
        Qw = 0.05f * Qt;
        r.printline("  Water flow minimum in waste is " + fmtnum(Qw) + " L/s,  " + fmtnum(100 * Qw / Qt) +
                    " weight percent.");
    }
    r.printline(" Flow rate of solids " + fmtnum(un.solids) + " g/s,  " + fmtnum(un.solids / Qt / 10) +
                " weight percent.");
    r.printline(" Flow rate of oil    " + fmtnum(un.oil) + " g/s,  " + fmtnum(un.oil / Qt / 10) + " weight percent.");
    r.printline(" Flow rate of biomass " + fmtnum(un.sludge) + " g/s,  " + fmtnum(un.sludge / Qt / 10) +
                " weight percent.");
    r.printline(" ");

    const double cin = q.cin;
    const double F = static_cast<double>(q.fsolids) + q.fsludge + q.foil;
    const double Ls = cin * q.fsolids, Lb = cin * q.fsludge, Lo = cin * q.foil, Lw = (1 - F) * cin;
    const double Lsum = Ls + Lb + Lo + Lw;
    r.printline("__Sorption partitioning of component_______");
    r.printline("Total flow of component     " + fmtnum(cin) + " g/s");
    // The share of the year is worked out only in a run with seasonal
    // wastes; one left from an earlier run is no share of this one.
    if (d.calc.daysflag > 0 && q.yearshare > 0)
        r.printline("Average flow (days corrected) " + fmtnum(cin * q.yearshare) + " g/s");
    r.printline("  solids flow of component  " + fmtnum(Ls) + " g/s");
    r.printline("  biomass flow of component " + fmtnum(Lb) + " g/s");
    r.printline("  oil flow of component     " + fmtnum(Lo) + " g/s");
    r.printline("  water flow of component   " + fmtnum(Lw) + " g/s");
    r.printline("                            ___________________");
    r.printline("Sum of component flows        " + fmtnum(Lsum) + " g/s");
    r.printline(" ");
    r.printline(" The fraction sorbed on solids and oil is " + fmtnum(F) + ".");
    if (Lsum > 0) {
        r.printline("   solids fraction sorbed   " + fmtnum(Ls / Lsum));
        r.printline("   biomass fraction sorbed  " + fmtnum(Lb / Lsum));
        r.printline("   oil fraction sorbed      " + fmtnum(Lo / Lsum));
        r.printline("   fraction in water        " + fmtnum(Lw / Lsum));
    }
    r.printline(" ");
    r.printline("   The concentration in the phases (ppmw)");
    const float bulk = q.cin / Qt * 1000;
    r.printline("   Bulk concentration   " + fmtnum(bulk) + " ppmw");
    if (un.solids > 0) r.printline("   solids  " + fmtnum(Ls / un.solids * 1000000));
    if (un.sludge > 0) r.printline("   biomass " + fmtnum(Lb / un.sludge * 1000000));
    if (un.oil > 0) r.printline("   oil     " + fmtnum(Lo / un.oil * 1000000));
    if (Qw > 0) r.printline("   water   " + fmtnum(Lw / Qw * 1000));
}

// ---------------------------------------------------------------------------
// Gas, node gas flow, liquid and combined balances

using Six = std::array<long, 6>;
constexpr Six balanceColumns = {1, 2, 30, 45, 60, 80};
constexpr Six nodeColumns = {1, 10, 40, 55, 70, 75};

// A row of a table: the row name cut so that a blank stands between it and
// the figure of the next column.
void row(Report& r, const Six& p, std::string_view t1, std::string_view t2, std::string_view t3,
         std::string_view t4, std::string_view t5, std::string_view t6) {
    const std::size_t room = static_cast<std::size_t>(std::max<long>(p[2] - p[1] - 1, 0));
    std::string_view name = trimright(t2);
    if (name.size() > room) t2 = name.substr(0, room);
    r.printcols(p[0], t1, p[1], t2, p[2], t3, p[3], t4, p[4], t5, p[5], t6);
}

// A gas flow of the tables (L/s) worked out in double precision, at the
// single-precision resolution of the tables' other flows.
std::string flowtext(double v) { return numtext(static_cast<float>(v)); }
void balancerow(Report& r, std::string_view label, std::string_view load, std::string_view flow,
                std::string_view y, std::string_view fe) {
    row(r, balanceColumns, "", label, load, flow, y, fe);
}

// What the gas table found: its load balance, the size of the loads it
// adds (the sum of their magnitudes) and the gas flow (cm3/s) that leaves an
// open unit at its surface.
struct GasLoads {
    double Lbal = 0, scale = 0, surface = 0;
};

// What the water gives off into the gas (or the open air) within the unit
// and its line, less what the gas gives back to it (g/s): the unit's own
// stage (a lift station's headspace, a waterfall, a sump's surface) and the
// line's run.
double givenoff(const resultrec& q) {
    return stagegivenoff(q) + static_cast<double>(q.cline) * q.feline - q.cmtr;
}

// What the hub's water gives to the vent gas (g/s): the share fevent of what
// the drop leaves.
double toventgas(const resultrec& q) {
    return (static_cast<double>(q.cwaste) - q.ewaste) * static_cast<double>(q.fevent);
}

GasLoads gasbalance(Detail& d) {
    Report& r = d.r;
    const unitrec& un = d.me();
    const resultrec& q = d.mine();
    const float MW = static_cast<float>(d.mw());
    const GasFlows g = gasflows(d.p, d.calc, d.u);
    const double moles = std::max({1.0, std::fabs(static_cast<double>(q.gmvent)), std::fabs(static_cast<double>(q.gmline)),
                                   std::fabs(static_cast<double>(q.gmout)), static_cast<double>(q.gmup),
                                   static_cast<double>(q.gmtoup), static_cast<double>(q.gmduct)});
    const auto yfmt = [&](float y, double load) { return gasfraction(y, load, moles, MW); };

    r.printline("  Gas Material balance______________");
    balancerow(r, "Name", " load", "flow", " Y", " fe ");
    balancerow(r, "", "(g/s)", "(L/s)", "(mol frac)", "");
    r.printline("  ");

    // The gas at the vent base, as the collection models store it (yin).
    const float L1 = q.gmvent * q.yin * MW;
    balancerow(r, "gas flow down vent ", loadfmt(L1), numtext(un.vent / 1000), yfmt(q.yin, L1), sharetext(q.fedrop, q.cwaste));
    // The air the unit lets out to the atmosphere (a lift station's, less
    // what its vent links take), shown as it leaves, as the other rows that
    // leave; what it carries is in the emission.
    if (q.gmunit > 0) balancerow(r, "air let out to atmosphere ", " ", flowtext(g.out / 1000), "", "");
    // What the falling waste loses goes to the air with the emission.
    if (q.ewaste != 0) balancerow(r, "from liquid at drop ", loadfmt(q.ewaste), "", "", " ");
    // With the vent drawing gas up and out, what the hub's water gives off
    // goes up with it: it comes from the liquid here.
    const double hub = L1 < 0 ? toventgas(q) : 0.0;
    if (hub != 0) balancerow(r, "from liquid in hub ", loadfmt(hub), "", "", " ");
    const float L3 = q.gmup * q.yup * MW;
    const float L4 = q.gmtoup * q.ytoup * MW;
    const float L6 = static_cast<float>(lineendload(q, MW));
    const float conduit = d.node(d.u).conduitload;
    // What the water gives off, at the resolution of the gas the table books.
    const double W = resolved(givenoff(q), magnitude({L1, q.ewaste, hub, L3, q.vup, L4, L6, q.e, conduit}));
    if (W != 0) balancerow(r, "from liquid in unit + line ", loadfmt(W), "", "", " ");
    balancerow(r, "gas flow from upstream ", loadfmt(L3), flowtext(g.up / 1000), yfmt(q.yup, L3), " ");
    // What vent links bring leaves with the emission or the duct.
    if (q.vup != 0 || q.ventin != 0)
        balancerow(r, "gas from vent links ", loadfmt(q.vup), numtext(q.ventin / 1000), "", " ");
    balancerow(r, "gas flow to upstream ", loadfmt(L4), flowtext(g.toup / 1000), yfmt(q.ytoup, L4), " ");
    // The row shows what the unit emits to the air, as the summaries count
    // it. Gas that leaves up the vent (the vent row below 0) is part of that
    // emission: the row below says how much, and the balance counts it once,
    // in the vent row.
    // So is the gas that leaves the line's end to the air (at an exit or a
    // treatment unit): the line exit row counts it.
    const double upvent = L1 < 0 ? -static_cast<double>(L1) : 0.0;
    const double emitted =
        resolved(static_cast<double>(q.e) - upvent - q.eendofline, std::fabs(q.e) + upvent + std::fabs(q.eendofline));
    // Air that leaves at an open surface goes with the emission; air the
    // surface draws in enters the gas on a row of its own, as it enters.
    const bool outatsurface = opentoair(un) && g.surface > 0;
    balancerow(r, "air emissions ", loadfmt(q.e), outatsurface ? flowtext(g.surface / 1000) : "", "", " ");
    if (opentoair(un) && g.surface < 0)
        balancerow(r, "air drawn in at surface ", " ", flowtext(-g.surface / 1000), "", "");
    if (L1 < 0) balancerow(r, "  of which up the vent ", loadfmt(-L1), "", "", " ");
    if (q.eendofline != 0) balancerow(r, "  of which at end of line ", loadfmt(q.eendofline), "", "", " ");
    balancerow(r, "gas out unit line exit ", loadfmt(L6), fmtnum(q.ventdiff / 1000), yfmt(q.yline, L6), sharetext(q.feline, q.cline));
    // A row for each link that takes the unit's duct gas.
    for (const DuctLink& k : ductlinks(d.p, d.calc, d.u))
        balancerow(r, "gas out duct ", loadnum(k.load), numtext(static_cast<float>(k.flow / 1000)),
                   yfmt(q.yline, k.load), "");

    const double Lbal = static_cast<double>(L1) + q.ewaste + hub + W + L3 + q.vup - L4 - L6 - emitted - conduit;
    // Each term is a product of single-precision factors worked out where
    // its stream is (the duct's load at the air-flow node, the line's at the
    // line): a sum below a few of their roundings is 0.
    const double scale = magnitude({L1, q.ewaste, hub, W, L3, q.vup, L4, L6, q.e, conduit});
    const double Lshown = resolved(Lbal, 4 * scale);
    const double Fshown = resolvedgas(d.p, g.balance(), g.magnitude());
    balancerow(r, "balance gas flow at unit  ", loadfmt(Lshown), fmtnum(Fshown / 1000), "", "");
    r.printline("  ");
    return {Lbal, scale, g.surface};
}

void nodegassummary(Detail& d) {
    Report& r = d.r;
    static const FigureMask unitmask("####  ");
    static const FigureMask flowmask("  ######.#");
    r.printline("  Node Gas flow summary______________");
    double S = 0, scale = 0;
    for (const NodeGasRow& row : nodegasrows(d.p, d.calc, d.u)) {
        const float value = static_cast<float>(row.value);
        r.printline(row.label + (row.numbered ? unitmask.apply(static_cast<double>(row.unit)) : std::string()) +
                    flowmask.apply(value));
        S += value;
        scale += std::fabs(value);
    }
    S = resolvedgas(d.p, S, scale);
    r.printline("balance gas flow       " + maskfigure(static_cast<float>(S), "   ######.#") + " cc/s");
    r.printline("  ");
}

double liquidbalance(Detail& d, ReportContext& c, float& Qin) {
    Report& r = d.r;
    const unitrec& un = d.me();
    r.printline("  Liquid Material balance______________");
    balancerow(r, "Name", " load", "flow", " fe ", "mtr");
    balancerow(r, "", "(g/s)", "(l/s)", "(mol frac)", "(g/s)to sewer");
    Engine e = c.engine();
    std::int16_t gas = -1;
    Qin = 0;
    wasteinflow(e, d.u, Qin, gas);
    const resultrec& q = d.mine();
    // What the water loses on its way, each where it loses it: at the drop
    // to the air, in the hub to the vent gas, in the unit and its line to
    // the gas (less what the gas gives back).
    // What the water gives off, at the resolution of the water's loads.
    const double vent = toventgas(q), W = resolved(givenoff(q), magnitude({q.cwaste, q.cup, q.cout}));
    balancerow(r, "liquid flow to hub ", loadnum(q.cwaste), numtext(Qin), sharetext(q.fedrop, q.cwaste), "");
    if (q.ewaste != 0) balancerow(r, "lost at drop to air ", loadnum(q.ewaste), "", "", "");
    if (vent != 0) balancerow(r, "to vent gas in hub ", loadnum(vent), "", "", "");
    balancerow(r, "liquid flow down hub ", loadnum(liquiddownhub(q)), numtext(Qin),
               sharetext(q.fevent, static_cast<double>(q.cwaste) - q.ewaste), "");
    balancerow(r, "liquid flow from upstream ", loadnum(q.cup), numtext(un.wflow - Qin), sharetext(q.feunit, q.cin), "");
    if (W != 0) balancerow(r, "to gas in unit + line ", loadnum(W), "", "", "");
    balancerow(r, "liquid flow end line ", loadnum(q.cout), numtext(un.wflow), sharetext(q.feline, q.cline), "");
    const double Lliq = static_cast<double>(q.cwaste) - q.ewaste - vent + q.cup - W - q.cout;
    const double shown = resolved(Lliq, magnitude({q.cwaste, q.ewaste, vent, q.cup, W, q.cout}));
    balancerow(r, "liquid balance ", loadnum(shown), " ", "", "");
    r.printline("  ");
    return Lliq;
}

// The whole unit: the gas table and the liquid table, each of which books
// what the water hands to the gas on both sides.
void combinedbalance(Detail& d, const GasLoads& gas, double Lliq) {
    Report& r = d.r;
    const resultrec& q = d.mine();
    r.printline("  Liquid + Gas Material balance______________");
    balancerow(r, "Name", " load", "", " ", "");
    balancerow(r, "", "(g/s)", "", "", "");
    const double combined = gas.Lbal + Lliq;
    // At the resolution of the loads both tables add: the gas table's may
    // hold loads far above the water's (gas drawn up a line into a duct).
    const double scale =
        magnitude({q.cwaste, q.cout, q.ewaste, q.cup, q.e, q.vup, gas.Lbal, toventgas(q), givenoff(q)}) + gas.scale;
    balancerow(r, "Combined balance ", loadnum(resolved(combined, scale)), " ", "", "");
}

// ---------------------------------------------------------------------------
// Node and line material balances

const FigureMask& tablemask() {
    static const FigureMask mask("#.###E+00");
    return mask;
}
std::string tv(float v) { return tablemask().apply(v); }
std::string tv(double v) { return tablemask().apply(v); }

struct Totals {
    double load = 0, flow = 0, positive = 0, scale = 0, flowscale = 0;
    void add(double l, double f) {
        load += l;
        flow += f;
        scale += std::fabs(l);
        flowscale += std::fabs(f);
        if (l > 0) positive += l;
    }
};

// The unit's own emission at its open surface: what its vent and upstream gas
// bring there and its line's back flow, booked once as leaving the node.
double openunitemission(const resultrec& q) {
    return static_cast<double>(q.eheadin) + q.eheadout + q.ehub;
}

void nodebalance(Detail& d, ReportContext& c, float inflow, double surface) {
    Report& r = d.r;
    const unitrec& un = d.me();
    const resultrec& q = d.mine();
    const double MW = d.mw();
    Totals t;
    r.printline("  Node Material balance______________");
    const auto put = [&](int unit, std::string_view label, double load, double flow) {
        std::string u = numtext(unit);
        row(r, nodeColumns, u, label, tv(realload(load)), tv(flow), "", "");
    };
    // Unit numbers keep their leading blank in the first column.
    row(r, nodeColumns, "Line ", "Name", " load (g/s)", "flow (L/s)", "", "");
    r.printline(" ");

    double l = liquiddownhub(q);
    put(d.u, "liquid flow down hub ", l, inflow);
    t.add(l, inflow);
    l = static_cast<double>(q.gmvent) * q.yin * MW;
    put(d.u, "gas flow down hub ", l, un.vent / 1000.0);
    t.add(l, un.vent / 1000.0);
    // Gas that leaves up the vent is part of the unit's emission, booked
    // here on the vent's row.
    const double upvent = l < 0 ? -l : 0.0;

    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= d.count(); ++i) {
            const bool self = i == d.u;
            if (!self && d.unit(i).endunit != d.u) continue;
            const resultrec& f = d.res(i);
            const unitrec& fu = d.unit(i);
            double load, flow;
            if (pass == 0) {
                // Only a collection unit's line brings gas: the gas fields of
                // another unit draining here hold its own streams. A vent
                // link brings the gas it carries, as the gas table books it.
                const bool lineofcollection = self || fu.type < 16;
                if (self) {
                    load = -(static_cast<double>(q.gmline) * q.yline * MW);
                    flow = -un.uvent / 1000.0;
                } else if (bringsgas(d.p, d.u, i)) {
                    // At the unit's temperature, as a line's air.
                    load = static_cast<double>(f.gmvent) * f.yvent * MW;
                    flow = arrivingair(d.p, d.calc, d.u, i) / 1000.0;
                } else if (lineofcollection) {
                    // A feeder's line brings the gas left after its own duct,
                    // at the unit's temperature.
                    load = lineendload(f, MW);
                    flow = arrivingair(d.p, d.calc, d.u, i) / 1000.0;
                } else {
                    load = flow = 0;
                }
                put(i, "gas underflow  ", load, flow);
            } else {
                load = self ? -q.cline : f.cout;
                flow = self ? -un.wflow : fu.wflow;
                put(i, "liquid underflow  ", load, flow);
            }
            t.add(load, flow);
        }
    }
    for (int i : d.diversions()) {
        put(i, "divert flow  ", -d.res(i).cin, -d.unit(i).wflow);
        t.add(-d.res(i).cin, -d.unit(i).wflow);
    }
    // Every row below shows its load and flow signed as the total takes
    // them: what leaves the node below 0, what enters above.
    if (opentoair(un)) {
        // Its gas leaves at its surface: the load once, and the gas flow the
        // gas table finds there. Air that leaves goes on the emission's row;
        // air the surface draws in enters on a row of its own.
        const double own = openunitemission(q);
        const double e = resolved(own - upvent, std::fabs(own) + upvent);
        const double flow = surface / 1000;
        if (flow > 0) {
            put(d.u, "air emissions from open unit ", -e, -flow);
        } else {
            row(r, nodeColumns, numtext(d.u), "air emissions from open unit ", tv(realload(-e)), "", "", "");
            if (flow < 0) row(r, nodeColumns, numtext(d.u), "air drawn in at surface ", "", tv(-flow), "", "");
        }
        t.load -= e;
        t.scale += std::fabs(e);
        t.flow -= flow;
        t.flowscale += std::fabs(flow);
    } else if (q.eheadin > 0) {
        // Line gas coming back up into the unit leaves with it; the gas of
        // vent links or of a closed headspace leaves without a flow of its
        // own here (the line takes the air on).
        const double flow = un.uvent < 0 ? -un.uvent / 1000.0 : 0.0;
        put(d.u, "air emissions from open upstream ", -q.eheadin, -flow);
        t.load -= q.eheadin;
        t.positive -= q.eheadin;
        t.scale += q.eheadin;
        t.flow -= flow;
        t.flowscale += std::fabs(flow);
    }
    // A lift station lets out headspace air: with it leaves what that air
    // carries, to the air at the station (its eunit) and down the vent
    // links that take it (at the headspace's mole fraction).
    const bool station = !ductfromline(un);
    if (q.gmunit > 0) {
        const double air = -airletout(d.p, d.calc, d.u) / 1000;
        const double load =
            station ? -(static_cast<double>(q.eunit) + stationducted(q, d.node(d.u), MW)) : 0.0;
        put(d.u, "air let out from unit ", load, air);
        t.add(load, air);
    }
    // What vent links bring a lift station that its own link carries on.
    if (const double on = carriedon(d.p, d.calc, d.u); on > 0) {
        const double load = -static_cast<double>(q.vup), air = -on / 1000;
        put(onwardlink(d.p, d.calc, d.u), "gas carried on by duct ", load, air);
        t.add(load, air);
    }
    if (q.feunit > 0 && !station) {
        row(r, nodeColumns, numtext(d.u), "removal from unit ", tv(realload(-q.eunit)), "", "", "");
        t.load -= q.eunit;
        t.scale += std::fabs(q.eunit);
    }
    r.printline("  _______________________________________");
    const double load = resolved(t.load, t.scale);
    row(r, nodeColumns, "", "TOTAL loading at node ", loadnum(load),
        tv(resolvedgas(d.p, t.flow * 1000, t.flowscale * 1000) / 1000), "", "");
    if (t.positive == 0 && un.type != 0) {
        Engine e = c.engine();
        roadmessage(e, "Calculate set?: the loading is zero", "TARVEN", platform::Icon::None);
    }
    const double percent = t.positive != 0 ? 100 * load / t.positive : 0.0;
    r.printline("percent error mass flow rate " + maskfigure(percent, "###.###"));
    r.printline(" ");
}

void linebalance(Detail& d) {
    Report& r = d.r;
    const unitrec& un = d.me();
    const resultrec& q = d.mine();
    const float conduit = d.node(d.u).conduitload;
    // A duct that takes no line gas (a lift station's) is no part of the line.
    const bool duct = q.ventgas > 0 && ductfromline(un);
    r.printline("  Line Material balance______________");
    row(r, nodeColumns, "Line ", "Name", " load (g/s)", "flow (L/s)", "", "");
    r.printline(" ");
    const std::string n = numtext(d.u);
    const auto put = [&](std::string_view label, float load, std::string_view flow) {
        row(r, nodeColumns, n, label, tv(static_cast<float>(realload(load))), flow, "", "");
    };
    put("gas to line  ", q.vline, tv(un.uvent / 1000));
    put("gas out line  ", q.vout, tv(q.ventdiff / 1000));
    // A row for each link that takes the unit's duct gas, under its number.
    if (duct)
        for (const DuctLink& k : ductlinks(d.p, d.calc, d.u))
            row(r, nodeColumns, numtext(k.link), "duct outflow  ", tv(static_cast<float>(realload(k.load))),
                tv(static_cast<float>(k.flow / 1000)), "", "");
    put("liquid to line  ", q.cline, tv(un.wflow));
    put("liquid out line  ", q.cout, tv(un.wflow));
    if (q.eline > 0) put("open line emis.  ", q.eline, "");
    // Loads and flows apart: without duct flow nothing leaves by the duct.
    const double D = duct ? conduit : 0.0;
    double load = static_cast<double>(q.vline) - q.vout - D + q.cline - q.cout - q.eline;
    double scale = magnitude({q.vline, q.vout, D, q.cline, q.cout, q.eline});
    const double flow = un.uvent / 1000.0 - q.ventdiff / 1000.0 - (duct ? q.ventgas / 1000.0 : 0.0);
    for (int i : d.diversions()) {
        const float c = -d.res(i).cin;
        row(r, nodeColumns, numtext(i), "divert flow  ", tv(static_cast<float>(realload(c))), "", "", "");
        load += c;
        scale += std::fabs(c);
    }
    r.printline("  _______________________________________");
    const double flowscale = magnitude({un.uvent / 1000.0, q.ventdiff / 1000.0, duct ? q.ventgas / 1000.0 : 0.0});
    row(r, nodeColumns, "", "TOTAL loading at line ", loadnum(resolved(load, scale)),
        tv(resolved(flow, flowscale)), "", "");
}

} // namespace

// ---------------------------------------------------------------------------

void hardpipesection(ReportContext& c, int u) {
    Detail d(c, u);
    hardpipe(d, c);
}

float gasliquidbalances(ReportContext& c, int u) {
    Detail d(c, u);
    const GasLoads gas = gasbalance(d);
    nodegassummary(d);
    float Qin = 0;
    const double Lliq = liquidbalance(d, c, Qin);
    combinedbalance(d, gas, Lliq);
    return Qin;
}

void nodelinebalances(ReportContext& c, int u, float inflow) {
    Detail d(c, u);
    nodebalance(d, c, inflow, gasflows(d.p, d.calc, d.u).surface);
    linebalance(d);
}

namespace {

// The result fields of the line variable listing under their short labels,
// in sections each opened by its heading line.
// The listing prints every value to the digits of a single, as it always
// has: a load or mole fraction the record holds in double precision is
// rounded to them for the line.
struct ListedField {
    ListedField(std::string_view l, float resultrec::*f) : label(l), single(f) {}
    ListedField(std::string_view l, double resultrec::*f) : label(l), dbl(f) {}
    std::string_view label;
    float resultrec::*single = nullptr;
    double resultrec::*dbl = nullptr;
    float of(const resultrec& q) const { return single ? q.*single : static_cast<float>(q.*dbl); }
};
struct ListedSection {
    std::string_view heading;
    std::vector<ListedField> fields;
};

const std::array<ListedSection, 6>& listedsections() {
    static const std::array<ListedSection, 6> sections = {{
        {"___g/s liquid flow____",
         {{"le cwaste  ", &resultrec::cwaste},
          {"le cvent   ", &resultrec::cvent},
          {"le cup     ", &resultrec::cup},
          {"le cin     ", &resultrec::cin},
          {"le cline   ", &resultrec::cline},
          {"le cout  g/s exit line  ", &resultrec::cout},
          {"le crem  g/s removal  ", &resultrec::crem},
          {"le unittrans  g/s added  ", &resultrec::unittrans}}},
        {"___g/s gas flow____",
         {{"le vvent   ", &resultrec::vvent},
          {"le vup     ", &resultrec::vup},
          {"le vin     ", &resultrec::vin},
          {"le vline   ", &resultrec::vline},
          {"le vout  g/s exit line  ", &resultrec::vout}}},
        {"___mol fractions in air_______",
         {{"le yup (y upstream)        ", &resultrec::yup},
          {"le youp (y upstream)        ", &resultrec::ytoup},
          {"le yin (y at vent base)    ", &resultrec::yin},
          {"le yvent (y at vent top)   ", &resultrec::yvent},
          {"le yline (y line entrance) ", &resultrec::yline},
          {"le yout        (y)         ", &resultrec::yout}}},
        {"___fractions lost______",
         {{"le fedrop  ", &resultrec::fedrop},
          {"le fevent  ", &resultrec::fevent},
          {"le feunit  ", &resultrec::feunit},
          {"le fbio    ", &resultrec::fbio},
          {"le feline  ", &resultrec::feline},
          {"le cmtr  ", &resultrec::cmtr}}},
        {"___loss to the air____",
         {{"le e        g/s air  ", &resultrec::e},
          {"le ewaste   g/s air  ", &resultrec::ewaste},
          {"le ehub     g/s air  ", &resultrec::ehub},
          {"le eunit    g/s air  ", &resultrec::eunit},
          {"le eheadin  g/s air  ", &resultrec::eheadin},
          {"le eheadout g/s air  ", &resultrec::eheadout},
          {"le eline    g/s air  ", &resultrec::eline},
          {"le eendofline g/s air  ", &resultrec::eendofline}}},
        {"___molar flows_____",
         {{"le gmup   (mol/s) ", &resultrec::gmup},
          {"le gmline (mol/s down line) ", &resultrec::gmline},
          {"le gmout  (mol/s)   ", &resultrec::gmout},
          {"le gmvent (mol/s)   ", &resultrec::gmvent}}},
    }};
    return sections;
}

} // namespace

void linevariablelisting(ReportContext& c, int u) {
    Detail d(c, u);
    Report& r = d.r;
    const unitrec& un = d.me();
    const resultrec& q = d.mine();
    const auto v = [&](std::string_view label, auto value) { r.printline(std::string(label) + numtext(value)); };
    v("l open     ", un.open);
    v("l vent     ", un.vent);
    v("g/s control device   ", q.econtrol);
    v("l uvent (cm/s)   ", un.uvent);
    v("l wflow", un.wflow);
    for (const ListedSection& section : listedsections()) {
        r.printline(std::string(section.heading));
        for (const ListedField& f : section.fields) v(f.label, f.of(q));
    }
    r.printline("@NEW PAGE");
}

namespace {

// Step lines only while the model runs, whatever way it leaves.
struct StepLines {
    Report& r;
    explicit StepLines(Report& report) : r(report) { r.printdetails = 1; }
    ~StepLines() { r.printdetails = 0; }
};

} // namespace

void detailedcalculations(ReportContext& c, int u) {
    Detail d(c, u);
    Session& s = d.s;
    Report& r = d.r;
    const int type = d.me().type;
    std::int16_t unit = static_cast<std::int16_t>(u);
    // The model runs again for the report alone: what it stores (drop
    // fractions into the waste records, a diverted flow as a DIVERT waste,
    // fields of the unit records) and the results it gives are put back
    // after the report's lines, so the figures shown after it are the
    // Update's.
    KeptResults kept(s.project, s.calc, *s.calcwindow);
    // Where the unit's load went, from the calculation's results before its
    // model runs again.
    const std::string whole = unitsharesentence(s.project, d.calc, u);
    const std::string gasonward = gasonwardnote(s.databases.params, s.project, d.calc, u, whole);
    const std::optional<double> given = givenofffigure(s.project, d.calc, u, whole);
    // What the model's shares are of: its water's load and, where the model
    // takes it in, the gas its vent links bring.
    const double base = modelbase(s.project, d.calc, u);
    r.printline("DETAILED CALCULATIONS at Unit" + numtext(u) + " " + d.me().name.str());
    r.printline("Type: " + unittypetext(s, type));
    r.printline("COMPOUND: " + fixedText(d.calc.curcompound.name, compoundfield::nameWidth));
    r.printline(" ");
    if (const std::string note = airwaynote(s.project, d.calc, u); !note.empty()) {
        r.printwrapped(note);
        r.printline(" ");
    }
    {
        Engine e = c.engine();
        strippingreport(e, unit);
        StepLines steps(r);
        if (type == 3 || type == 4) ventflowestimate(s, u);
        rerununit(e, u);
        if (type == 54) return;
    }
    const resultrec& q = d.mine();
    // Rates and concentrations of traces alone are 0, and so is a share of them.
    double R;
    if (type == 20) {
        R = realload(q.vup);
        r.printline("concentration into the unit " + fmtnum(R > 0 ? q.yup : 0.0f) + " (mol fraction in gas)   ");
    } else {
        R = realload(q.cin);
        r.printline("Waste rate in the unit " + fmtnum(q.uwflow) + " (L/s)   " + fmtnum(q.uwflow / 0.04381 / 1000) +
                    " (MGD) ");
        if (q.uwflow > 0) r.printline("concentration into the unit " + fmtnum(1000 * R / q.uwflow) + " (mg/L)   ");
    }
    const double control = realload(q.econtrol);
    r.printline("compound rate into the unit " + fmtnum(R) + " (g/s)   " + fmtnum(R / 453.6 * 3600) + " (lb/hr) ");
    r.printline("compound rate recovered by controls " + fmtnum(control) + " (g/s)   " +
                fmtnum(control / 453.6 * 3600) + " (lb/hr) ");
    // Of all that the model works on, as its control device takes it.
    const double worked = type == 20 ? R : std::max(R, base);
    if (worked > 0) r.printline("fraction recovered by controls " + fmtnum(control / worked));

    std::vector<double>& list = d.calc.resultlist;
    standardresults(d.me(), q, list);
    ventshare(d.me(), q, list);
    // Where the unit's gas takes in or passes on compound, the note says
    // where all that enters it goes, in the calculation's balance.
    if (type != 17)
        for (std::string& line : resultlines(s.databases.params, type, list, given))
            storeline(r, std::move(line));
    if (!gasonward.empty()) r.printwrapped(gasonward);
    if (d.calc.daysflag == 1) {
        r.printline("Annual emissions (actual days corrected) " + fmtnum(q.yearshare * list[190]) + " Mg/yr.");
    } else if (d.calc.daysflag == 2) {
        r.printline("Annual emissions will differ according to periodic waste loading and flow. ");
    }
}

void unitdetailreport(ReportContext& c) {
    Session& s = c.session;
    const int u = s.window.selectedunit;
    if (u < 0 || u > lastReportUnit) return;
    Report& r = s.report;
    const unitrec& un = s.project.units[at(u)];
    const int type = un.type;
    // The figures of the report come from the last calculation: for a
    // compound chosen since, or after a change of the project (or its
    // loading), the calculation runs first, as for the other reports, so
    // that the report never sets figures of another compound or an older
    // state beside those it works out itself.
    calculatechosen(c, true);

    countedopening(r, "3");
    r.printline("         WASTEWATER TREATMENT UNIT " + numtext(u) + "  " + reportdate(s.platform));
    r.printline("  " + fixedText(s.project.sysdesc.maintitle.str(), 40) + "   " +
                fixedText(s.calc.curcompound.name, compoundfield::nameWidth));
    r.printline("  ");
    // A compound whose calculation stopped has no results to explain: the
    // report says where it stopped, and lists the unit's inputs.
    if (stoppedreport(r, s.calc, "No calculation is shown: the compound has no results.")) {
        if (type != 14) unitinputlisting(s, ListingOf::Unit, u);
        closereport(c, Closing{false, false});
        return;
    }
    if (!resultsfresh(s.project, s.calc))
        r.printline("The calculation did not run to its end: the flows, loads and emissions below are not current. "
                    "Update calculates them.");
    // The units around it, looked up once for every section.
    const GasTableScope lists(s.project, s.calc.gasneighbours);

    if (type != 14) unitinputlisting(s, ListingOf::Unit, u);
    if (type < 16) {
        propreport(s, un.temp);
    } else if (type > 20 && type < 46) {
        propreport(s, un.leng);
    }

    if (type == 14) {
        hardpipesection(c, u);
    } else if (type < 16) {
        const float inflow = gasliquidbalances(c, u);
        nodelinebalances(c, u, inflow);
        linevariablelisting(c, u);
        if (type != 0) detailedcalculations(c, u);
    } else if (type == 16) {
        linevariablelisting(c, u);
    } else if (type < 47 || type > 50) {
        detailedcalculations(c, u);
    }
    closereport(c, Closing{false, false});
}

} // namespace tarven::reports
