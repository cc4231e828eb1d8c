#include "reports/unitbalance/balancediagram.h"

#include "core/idealgas.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"
#include "reports/summaries/frame.h"
#include "session/session.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace tarven::reports {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i >= 0 && i <= lastResultUnit ? i : 0); }

struct Box {
    std::string& text;
    void add(std::string_view line) {
        text += line;
        text += '\n';
    }
    template <typename T>
    void add(std::string_view label, T value) {
        add(std::string(label) + fmtnum(value));
    }
};

// What the unit's wastes bring and lose at their drops.
void wastedrops(Box& b, const resultrec& q) {
    b.add("in waste  g/s", q.cwaste);
    b.add("fe waste drop ", q.fedrop);
    b.add("ewaste g/s ", q.ewaste);
}

// The unit's waste inlets in use.
void wasteinlets(Box& b, const unitrec& un) {
    if (un.waste > 0) b.add("waste ", un.waste);
    if (un.waste2 > 0) b.add("waste2 ", un.waste2);
    if (un.waste3 > 0) b.add("waste3 ", un.waste3);
}

// Where the compound in unit u goes: emitted (fe air, as the readout and the
// reports show it), given off to the unit's gas where that gas takes it on
// (the model's share, under the name the readout and the reports give it),
// biodegraded, on biomass and in the oil.
void fates(Box& b, const Session& s, int u) {
    const resultrec& q = s.calc.unitresults[at(u)];
    b.add("fe air = " + sharefigure(emittedshare(s.project, s.calc, u)));
    if (const auto given = givenoffshare(s.project, s.calc, u))
        b.add(std::string(givenoffcaption) + " = " + sharefigure(*given));
    b.add("fbio = ", q.fbio);
    b.add("fsludge = ", q.fsludge);
    b.add("foil = ", q.foil);
}

// What the unit takes out of the compound: biodegraded, sent to its control
// device and kept in it, as the unit material balance and the summaries
// count removal; the control device's part on a line of its own.
void removal(Box& b, const resultrec& q) {
    b.add("removal g/s= ", removedload(q));
    if (q.econtrol > 0) b.add("  to control g/s= ", q.econtrol);
}

// The water that reaches the unit from upstream: the flow of its line less
// its own waste inflow. Below 0 no water arrives that way: the unit's wastes
// bring more than its line carries on (the rest leaves by its diversions),
// and the line says that rather than show water entering below 0.
void upstreamwater(Box& b, const resultrec& q) {
    if (q.upflow < 0) {
        b.add("waste inflow exceeds");
        b.add("line flow by L/s ", -q.upflow);
    } else {
        b.add("water L/s = ", q.upflow);
    }
}

void collection(Session& s, int u, BalanceDiagram& d) {
    const Project& p = s.project;
    const Calc& c = s.calc;
    const unitrec& un = p.units[at(u)];
    const resultrec& q = c.unitresults[at(u)];
    const double mw = c.curcompound.mw;
    const double hl = c.curcompound.hl;
    // Moles of gas per m3 at the unit's temperature; nothing for a
    // temperature at or below absolute zero, and no gas concentration for a
    // compound without molecular weight.
    const double ng = un.temp > -273 ? (1 / 0.0224) * 273 / (un.temp + 273) : 0.0;
    const double cgas = mw * q.yout * ng * 1000000;
    double yeq = 0, ceq = 0, cliq = 0;
    if (un.wflow > 0) {
        cliq = q.cout / un.wflow * 1000;
        if (mw > 0) {
            yeq = q.cout / un.wflow / mw * 1000 * hl;
            ceq = yeq * mw * ng * 1000000;
        }
    }
    auto& b = d.boxes;
    Box l1{b[1]};
    l1.add("gas flow after duct cc/s ", q.ventdiff);
    l1.add("gas out mol/s ", q.gmout);
    l1.add("gas Y = " + fmtnum(q.yout) + " (" + fmtnum(cgas) + " ug/M3)");
    l1.add("gas equil. Y = " + fmtnum(yeq) + " (" + fmtnum(ceq) + " ug/M3)");
    l1.add("g/s = ", q.vout);
    l1.add("water L/s = ", un.wflow);
    l1.add("liquid g/s " + fmtnum(q.cout) + " (" + fmtnum(cliq) + " mg/L)");

    Box l2{b[2]};
    for (int i = 1; i <= p.unitcount && i <= maxUnits; ++i) {
        if (p.units[at(i)].endunit != u) continue;
        const resultrec& f = c.unitresults[at(i)];
        l2.add(maskfigure(i, "###") + "up gas cc/s = " + fmtnum(f.ventdiff));
        l2.add("       gas g/s = ", f.vout);
    }
    l2.add("gas from up g/s ", q.vup);
    l2.add("   mol/s ", q.gmup);
    l2.add("     (y) ", q.yup);
    l2.add("gas to upstream m/s ", q.gmtoup);
    l2.add("       (y) ", q.ytoup);
    l2.add("waste flow into unit");
    upstreamwater(l2, q);
    l2.add("liquid g/s = ", q.cup);
    l2.add("upstream gas to air g/s ", q.eheadin);

    Box l3{b[3]};
    if (q.cwaste > 0) {
        wastedrops(l3, q);
        l3.add("ehub g/s ", q.ehub);
        wasteinlets(l3, un);
    } else {
        l3.add("duct in " + fmtnum(q.ventin) + "  cc/s.");
        l3.add("   " + fmtnum(q.vup) + "  g/s.");
    }

    Box l4{b[4]};
    const float sign = un.vent > 0 ? 1.0f : -1.0f;
    l4.add(un.vent > 0 ? "gas down vent" : "gas out vent");
    l4.add("gas Y = ", q.yvent);
    l4.add("gas g/s = ", sign * q.vvent);
    l4.add("gas cc/s = ", sign * un.vent);
    l4.add("total gas mol/s = ", sign * q.gmvent);
    l4.add("liquid g/s = ", (1 - q.fedrop) * q.cwaste);

    Box l6{b[6]};
    l6.add("gas exit base vent");
    l6.add("Y = ", q.yin);
    l6.add("g/s = ", q.vin);
    l6.add("gas cc/s = ", un.vent);
    l6.add("water down g/s = ", q.cwaste);
    l6.add("fe water down = ", q.fevent);

    Box l5{b[5]};
    l5.add("air emission summary (g/s)", q.e);
    l5.add("open end = ", q.eendofline);
    l5.add("open back flow from line = ", q.eheadout);
    l5.add("ewaste = ", q.ewaste);
    l5.add("ehub = ", q.ehub);
    l5.add("e open unit = ", q.eunit);
    l5.add("e open reach = ", q.eline);
    l5.add("open upstream to unit = ", q.eheadin);

    Box l7{b[7]};
    // Every vent link that starts at the unit, in number order, with the
    // flow and the load it carries away. One link shows its gas in full;
    // several show each its flow, load and moles, then the mole fraction of
    // the unit's duct gas that they all draw.
    std::vector<int> links;
    for (int k = 1; k <= p.unitcount && k <= maxUnits; ++k)
        if (p.units[at(k)].type == 16 && p.units[at(k)].startunit == u) links.push_back(k);
    for (int k : links) {
        const unitrec& link = p.units[at(k)];
        const resultrec& lr = c.unitresults[at(k)];
        l7.add("Duct out " + fmtnum(k) + "; " + fmtnum(link.uvent) + "  cc/s.");
        l7.add("     " + fmtnum(lr.vup) + "  g/s.");
        if (links.size() > 1) {
            l7.add(" gmol/s = ", lr.gmvent);
            continue;
        }
        l7.add(" y = " + fmtnum(lr.yvent) + "; " + fmtnum(c.ventrec[at(u)].gasfraction));
        l7.add(" gmol/s = ", lr.gmvent);
        l7.add(" water m/s = ", lr.gmwater);
        l7.add(" nonwater m/s = ", link.rsv4);
        l7.add(" deg C = ", link.temp);
    }
    if (links.size() > 1) l7.add(" duct gas y = ", c.ventrec[at(u)].gasfraction);
    const bool linked = !links.empty();
    if (!linked) {
        l7.add("gas exit");
        if (q.eendofline > 0) {
            l7.add("air out g/s = ", q.eendofline);
            l7.add("g/s = ", q.vout);
            l7.add("Y = ", q.yvent);
        } else {
            l7.add("No air vented at line end");
        }
    }

    Box l8{b[8]};
    l8.add("gas flow into line");
    l8.add("  mol/s = ", q.gmline);
    l8.add("  Y = ", q.yline);
    l8.add("  g/s = ", q.vline);
    l8.add("  gas flow cc/s = ", un.uvent);
    l8.add("  air back flow from line g/s ", q.eheadout);
    l8.add("water L/s = ", un.wflow);
    l8.add("water g/s = ", q.cline);

    Box l9{b[9]};
    l9.add("in liquid g/s = ", q.cin);
    l9.add("in gas g/s = ", q.vin);
    l9.add("e open unit g/s = ", q.eunit);
    fates(l9, s, u);
    l9.add("transfer to unit ", q.unittrans);
    l9.add("gas mol/s= ", q.gmunit);
    removal(l9, q);

    Box l10{b[10]};
    l10.add("line interface_______");
    l10.add("gas flow uvent cc/s ", un.uvent);
    l10.add("fe line ", q.feline);
    l10.add("e line (g/s)", q.eline);
    l10.add("head>liquid (g/s)= ", q.cmtr);
}

// The "gas exit vent" box: the gas leaving by the vent, every figure of the
// same flow (its mole fraction is its load over its moles), then where it
// goes, and what the share given off to the unit's gas is of it.
void exitvent(Box& b, const Session& s, int u) {
    const Calc& c = s.calc;
    const ventexit g = ventexitgas(s.project, c, u);
    const double mw = c.curcompound.mw;
    b.add("gas exit vent");
    b.add("Y = ", g.mol > 0 && mw > 0 ? g.load / mw / g.mol : 0.0);
    b.add("g/s = ", g.load);
    b.add("gas cc/s = ", g.volume);
    b.add("total mols/s = ", g.mol);
    b.add("NC mol/s = ", g.dry);
    b.add("temperature C = ", g.temperature);
    if (g.link == 0) return;
    b.add("to link " + std::to_string(g.link) + " g/s = " + fmtnum(g.tolink));
    b.add("to air g/s = ", g.toair);
    // What the share of the unit parameters' box of that name is of it.
    // (The gas its links bring that passes through, the inlet duct's, is
    // none of it.)
    if (carriedbylinks(s.project, c, u).empty()) return;
    if (g.passing > 0) {
        b.add(std::string(givenoffcaption) + ": this g/s less the inlet duct's,");
        b.add("over in liquid g/s");
    } else {
        b.add(std::string(givenoffcaption) + ": this g/s over what enters");
    }
}

void treatment(Session& s, int u, BalanceDiagram& d) {
    const Project& p = s.project;
    Calc& c = s.calc;
    const unitrec& un = p.units[at(u)];
    const resultrec& q = c.unitresults[at(u)];
    d.treatment = true;
    d.button = "Unit report";
    auto& b = d.boxes;

    Box l3{b[3]};
    l3.add("inlet duct flow");
    l3.add("gas L/s = ", q.gmup * 22.4f * (q.gastempin + 273) / 273);
    l3.add("gas Y = ", q.yup);
    l3.add("gas g/s = ", q.vup);
    l3.add("temperature C = ", q.gastempin);
    l3.add("total mol/s = ", q.gmup);
    l3.add("water mol/s = ", q.gmwaterin);
    l3.add("NC  mol/s = ", q.gmdryin);

    Box l6{b[6]};
    exitvent(l6, s, u);

    // The diversions that start at the unit, in slot order.
    std::vector<int> slots;
    for (std::size_t j = 1; j <= 10; ++j) {
        const int k = q.divslots[j];
        if (k > 0 && k <= maxUnits) slots.push_back(k);
    }
    // A diversion's flow and the load it takes.
    const auto splitflow = [&](Box& box, int k) {
        box.add("unit " + numtext(k) + " flow L/s " + fmtnum(p.units[at(k)].wflow));
        box.add("    g/s ", c.unitresults[at(k)].cout);
    };
    Box l2{b[2]};
    l2.add("waste into unit");
    upstreamwater(l2, q);
    l2.add("liquid g/s = ", q.cup);
    if (q.upflow > 0) l2.add(" ppm = ", q.cup / q.upflow * 1000);
    for (int k : slots) splitflow(l2, k);

    Box l8{b[8]};
    l8.add("flow waste out of unit");
    l8.add("water L/s = ", un.wflow);
    l8.add("component g/s = ", q.cout);
    if (un.wflow > 0) l8.add(" ppm = ", q.cout / un.wflow * 1000);
    for (int k : slots) {
        l8.add("split flow_____ ");
        splitflow(l8, k);
    }

    if (un.type >= 34 && un.type <= 36) {
        const int w = un.waste;
        const int ci = c.compoundindex;
        c.inletconc = w >= 0 && w <= lastWaste && ci >= 0 && ci < static_cast<int>(wasterec::concCount)
                          ? p.wastes[static_cast<std::size_t>(w)].conc[static_cast<std::size_t>(ci)]
                          : 0.0f;
    } else if (q.uwflow > 0) {
        c.inletconc = q.cin / q.uwflow * 1000;
    }
    double flow = un.wflow;
    for (int k : slots) flow += p.units[at(k)].wflow;
    Box l9{b[9]};
    l9.add("unit parameters");
    l9.add("waste flow rate L/s = ", flow);
    l9.add("in liquid g/s = ", q.cin);
    l9.add("in liquid ppm = ", c.inletconc);
    fates(l9, s, u);
    removal(l9, q);

    Box l4{b[4]};
    wastedrops(l4, q);
    l4.add("liquid g/s = ", (1 - q.fedrop) * q.cwaste);
    wasteinlets(l4, un);

    Box l5{b[5]};
    l5.add("air emission summary (g/s)");
    l5.add("total  = ", q.e);
    l5.add("open end  = ", q.eendofline);
    l5.add("ewaste = ", q.ewaste);
    l5.add("e open unit = ", q.eunit);
}

} // namespace

BalanceDiagram balancediagram(Session& s, int u) {
    BalanceDiagram d;
    d.unit = u;
    if (u < 0 || u > lastResultUnit) {
        d.shown = false;
        return d;
    }
    const unitrec& un = s.project.units[at(u)];
    const int t = un.type;
    d.caption = "Unit " + maskfigure(u, "###") + " name " + un.name.str() + "   temp " + fmtnum(un.temp) +
                "   type: " + fmtnum(t) + "  " + std::string(trimright(unittypetext(s, t)));
    // The compound whose figures the boxes show.
    const std::string compound(trimends(s.calc.curcompound.name));
    d.caption += "   compound: " + (compound.empty() ? std::string("none chosen") : compound);
    // The units around it, looked up once for all the boxes.
    const GasTableScope lists(s.project, s.calc.gasneighbours);
    if (t == 16) {
        d.shown = false;
    } else if (s.calc.resultsstopped()) {
        d.treatment = t >= 17;
        if (d.treatment) d.button = "Unit report";
        d.stopped = s.calc.stopnote + " No balance is drawn: the compound has no results.";
    } else if (t <= 15) {
        collection(s, u, d);
    } else {
        treatment(s, u, d);
    }
    return d;
}

} // namespace tarven::reports
