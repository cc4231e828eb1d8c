/*
 * Turns one unit's data and results into the readout's text lines. modetexts is the way in: it
 * checks the unit number, binds the unit's records and an empty set of lines into a Texts, and
 * lets the mode choose one function, which writes into those lines; an element that is not written
 * stays empty. Figures come from the session's results, except the gas brought by vent links,
 * which is gathered again on a ReadoutScratch so that the session keeps its own values. inputlabel
 * stands apart: it fills a whole label from the unit's input parameters and makes no lines.
 */
#include "sheet/readouttexts.h"

#include "collection/linkgas.h"
#include "core/columnline.h"
#include "core/mapposition.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"
#include "engine/unitparms.h"
#include "sheet/readoutscratch.h"
#include "sheet/unittypes.h"
#include "transfer/correlations.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tarven::sheet {

namespace {

// The six lines of one mode, with what they are made from.
struct Texts {
    // modetexts fills these members by position, so their order must match its initializer. The
    // references point into the session and must not outlive the call.
    Session& s;
    int n;
    // The type to describe, handed in by the caller; the functions here test this and not the type
    // stored in the unit.
    int T;
    const unitrec& u;
    const resultrec& r;
    const ventrec& v;
    // Refers to the local lines of modetexts, so whatever a mode function writes here is what
    // modetexts returns.
    ReadoutLines& l;
    bool calculated = true; // the results are the project's as it stands

    // The compound of the figures: that of the unit results.
    const compoundrec& compound() const { return figurescompound(s.calc); }
    double mw() const { return compound().mw; }
    std::string typeName() const { return unittypename(s.window.unittypes, s.databases.params, T); }
    std::string links(int from) const { return "unit" + numtext(from) + " to" + numtext(u.endunit); }
};

// A vent link is shown by its gas flow and returns early; other types show their water line, whose
// flow depends on whether the results still hold.
void inletoutlet(const Texts& t) {
    const unitrec& u = t.u;
    const resultrec& r = t.r;
    ReadoutLines& l = t.l;
    if (t.T == unittype::ventLink) {
        // Molar gas flow times mole fraction times molecular weight gives g/s. One lb/hr is about
        // 0.126 g/s, so 1.26 g/s shows as 10 lb/hr. The cast makes the whole product run in
        // double.
        const double G = static_cast<double>(r.gmvent) * r.yvent * t.mw();
        l[1] = "vent flow (l/s)" + fmtnum(u.uvent / 1000);
        l[2] = t.links(u.startunit);
        l[3] = "vent compound  " + fmtnum(G) + " g/s (" + fmtnum(G / 0.126) + " lb/hr.)";
        l[4] = u.name.str();
        l[5] = fmtnum(r.yvent * 1000000) + " ppmv";
        return;
    }
    l[1] = std::string(trimright(t.typeName()));
    l[2] = t.links(t.n);
    l[4] = u.name.str();
    // The temperature sits in a different field by type: temp below 16, leng above 20. Types 16 to
    // 20 get no temperature line.
    if (t.T < 16) l[6] = "temp, C " + fmtnum(u.temp);
    else if (t.T > 20) l[6] = "temp, C " + fmtnum(u.leng);
    // Name, link and temperature are input and are already set above, so they show even when the
    // results are out of date.
    if (!t.calculated) {
        // The water flow and how full the line runs are the routing's.
        l[3] = "line flow: not calculated";
        l[5] = "Update will calculate it.";
        return;
    }
    l[3] = "line flow (l/s)" + numtext(u.wflow);
    if (t.T < 16) l[5] = maskfigure(u.fra, "#.####") + " full";
}

void ventparameters(const Texts& t) {
    ReadoutLines& l = t.l;
    l[1] = t.v.sealin == 1 ? "entrance subsurface" : "entrance not subsurface";
    l[2] = t.v.sealout == 1 ? "exit subsurface" : "exit not subsurface";
    l[3] = t.u.open == 1 ? "unit surface open" : "unit surface enclosed";
    l[4] = t.u.csecth > 0 ? "run headspace open" : "run flooded";
}

void headspace(const Texts& t) {
    static constexpr const char* classes[] = {"sealed blockage both ends", "sealed blockage one end",
                                              "headspace clear",           "clear and minor vent",
                                              "clear and major vent",      "open at unit",
                                              "open on line"};
    static constexpr const char* states[] = {"through flow open", "through flow blocked", "open exit line",
                                             "open entrance line", "line open at both ends"};
    ReadoutLines& l = t.l;
    const int k = t.r.ventclass;
    if (k >= 0 && k <= 6) l[1] = classes[k];
    const int state = t.v.linestate;
    if (state >= 0 && state <= 4) l[2] = states[state];
    // This runs after the line state and replaces it: 0 or anything above 1 says where the vent
    // flow comes from, while 1 leaves the state text standing.
    if (t.v.ventfix == 0) l[2] = "vent flow estimated";
    else if (t.v.ventfix > 1) l[2] = "vent flow specified";
}

// The share of all that enters the unit that it emits to the air; `floor`
// the trace floor of the calculation (tracefloor).
std::string airshare(const Texts& t, double floor) {
    return "fe air " + sharefigure(emittedshare(t.s.project, t.s.calc, t.n, floor));
}

void airloss(const Texts& t) {
    ReadoutLines& l = t.l;
    const int w = t.u.waste;
    const auto& wastes = t.s.project.wastes;
    // The waste number indexes the project's list directly, so a negative one or one past the end
    // counts as a drop fraction of 0.
    const double h = w >= 0 && static_cast<std::size_t>(w) < wastes.size() ? wastes[static_cast<std::size_t>(w)].dropfraction
                                                                           : 0.0;
    const double floor = tracefloor(t.s.project, t.s.calc);
    l[1] = "fe hub waste1: " + maskfigure(h, "0.#####");
    l[2] = "fe down hub " + maskfigure(t.r.fevent, "0.#####");
    l[3] = airshare(t, floor);
    if (t.T < 17) {
        // Without a line fraction the row shows the mass transferred to the line instead, passed
        // through realload with the trace floor.
        l[4] = t.r.feline != 0 ? "fe line " + maskfigure(t.r.feline, "#.#####")
                               : "mass trans to line " + maskfigure(realload(t.r.cmtr, floor), "#.#####") + " g/s";
    } else {
        l[4] = "f bio " + maskfigure(t.r.fbio, "0.#####");
    }
    // What the water gives off to the unit's gas, beside what reaches the air.
    if (const auto given = givenoffshare(t.s.project, t.s.calc, t.n))
        l[5] = std::string(givenoffcaption) + " " + sharefigure(*given);
}

void wastenumbers(const Texts& t) {
    ReadoutLines& l = t.l;
    l[1] = t.links(t.n);
    l[2] = "waste1:" + numtext(t.u.waste);
    l[3] = "waste2:" + numtext(t.u.waste2);
    l[4] = "waste3:" + numtext(t.u.waste3);
}

// Below type 17 the rows follow the gas along the line, from its start to the run's end, and
// return. Other types show the unit's emission and the gas reaching it through vent links.
void ventflows(const Texts& t) {
    const unitrec& u = t.u;
    const resultrec& r = t.r;
    ReadoutLines& l = t.l;
    const double W = t.mw();
    l[1] = t.compound().name;
    // Loads of traces alone show as 0, as in the reports.
    const double floor = tracefloor(t.s.project, t.s.calc);
    const auto real = [floor](double load) { return realload(load, floor); };
    if (t.T < 17) {
        const double G = real(static_cast<double>(r.yout) * r.gmout * W);
        l[2] = "vent flow out " + maskfigure(real(r.ehub), "#.## E+00") + "(g/s);  flow out " +
               fmtnum(-u.vent / 1000) + " l/s ";
        l[3] = "line start " + maskfigure(real(static_cast<double>(r.yline) * r.gmline * W), "#.## E+00") +
               "(g/s); headspace line flow " + fmtnum(u.uvent / 1000) + " L/s ";
        // The gas left in the line at the run's end, and what a duct draws out.
        l[4] = "gas line end " + maskfigure(G, "#.## E+00") + " (g/s) " + fmtnum(r.ventdiff / 1000) + " L/s";
        // Extra text joins the same element after a line break, because the array has just six
        // lines to give.
        if (r.ventgas > 0) l[4] += "\nduct out " + fmtnum(r.ventgas / 1000) + " L/s";
        l[5] = "total rate at end (L+G) " + maskfigure(real(r.cout + G), "#.## E+00") + " (g/s)";
        return;
    }
    const double e = real(r.e);
    // The factors multiply to 31.5576, the Mg per year in 1 g/s: 86400 s times 365.25 days,
    // divided by 1,000,000. An emission of 2 g/s shows as about 63 Mg/yr.
    l[2] = "unit emission " + maskfigure(e, "#.## E+00 g/s ") + maskfigure(e * 24 * 0.36 * 3.6525, "#.## E+00 Mg/yr");
    l[3] = airshare(t, floor);
    l[4] = "f bio " + maskfigure(r.fbio, "0.#####");
    // The gas the unit lets out by its vent where a vent link takes it: the
    // link's flow and what leaves to the air at the unit, as the balance
    // diagram's gas exit vent box gives it.
    if (const ventexit g = ventexitgas(t.s.project, t.s.calc, t.n); g.link != 0 && g.volume > 0)
        l[4] += "\nduct out " + fmtnum(g.volume / 1000) + " L/s";
    // The gas the vent links bring, gathered afresh on a copy.
    ReadoutScratch x(t.s);
    // ventinflow must run before the figures are read, and they must be read from x.calc: t.r
    // still refers to the session's results, which this call does not refresh.
    ventinflow(x.engine, static_cast<std::int16_t>(t.n));
    const resultrec& fresh = x.calc->unitresults[static_cast<std::size_t>(t.n)];
    if (u.uvent > 0)
        l[5] = "Vent connection in.  Flow (cc/s)= " + fmtnum(u.uvent) + "\nmass rate (g/s)= " +
               fmtnum(static_cast<double>(fresh.yup) * fresh.gmup * W);
}

void ventconcentrations(const Texts& t) {
    ReadoutLines& l = t.l;
    l[1] = t.compound().name;
    l[2] = "Y up " + maskfigure(t.r.yup, "#.### E+00");
    l[3] = "Y line " + maskfigure(t.r.yline, "#.### E+00");
    l[4] = "Y end line " + maskfigure(t.r.yout, "#.### E+00");
}

void waterflow(const Texts& t) {
    const unitrec& u = t.u;
    ReadoutLines& l = t.l;
    l[1] = "water flow (L/s)" + numtext(u.wflow);
    if (t.T < 16 && t.T != 14) {
        // L/s over square cm, times 10, is m/s: 5 L/s through 100 square cm gives 0.5 m/s. The
        // test keeps a dry section from dividing by zero.
        if (u.csectl > 0) l[2] = "avg. velocity (m/s)" + numtext(u.wflow / u.csectl * 10);
        l[3] = "depth= " + numtext(u.depth) + " cm.; area= " + numtext(u.csectl) + " sc.";
        // For types 1 and 2 the width is taken straight from rad, times 100 to reach cm, so 0.5
        // shows as 50 cm; other types get it from the radius and the depth of water. A width of 0
        // is shown as 5.
        double B = t.T == 1 || t.T == 2 ? 100 * static_cast<double>(u.rad) : surfacewidth(u.rad, u.depth);
        if (B == 0) B = 5;
        l[4] = "slope= " + maskfigure(u.slope, "#.####") + "; width surface= " + fmtnum(B) + " cm.";
        return;
    }
    l[2] = std::string(trimright(t.typeName()));
    l[4] = u.name.str();
}

void noflow(ReadoutLines& l) {
    l[1] = "No flow detected.. ";
    l[2] = " Calculate?";
}

// The liquid-side coefficients of the stream correlations, in m/s.
void liquidside(const Texts& t) {
    const unitrec& u = t.u;
    if (t.T >= 16) return;
    // The note takes the place of the coefficients, since without flow there is no velocity to
    // work them out from.
    if (u.wflow == 0) return noflow(t.l);
    // No wetted cross-section: no velocity, so no coefficient to show.
    if (u.csectl == 0) return;
    static constexpr struct {
        const char* label;
        int model;
    } rows[] = {{"Owens (m/s)", 3}, {"Park-Pom (m/s)", 8}, {"Turb (m/s)= ", 9}, {"McKay (m/s)= ", 10}};
    Report scratch;
    // Velocity in cm/s, a hundred times the m/s figure that waterflow shows for the same flow and
    // area.
    const double V = static_cast<double>(u.wflow) / u.csectl * 1000;
    for (int i = 0; i < 4; ++i) {
        // Declared inside the loop so that each correlation starts from the unit's own slope and
        // from 1, whatever the previous call did with its arguments.
        double slope = u.slope, value = 1;
        const double kl = klmodel(scratch, V, u.depth, t.s.calc.curcompound.dl, u.temp, rows[i].model, slope, value);
        t.l[static_cast<std::size_t>(i + 1)] = rows[i].label + maskfigure(0.18 * kl, "#.##e+00");
    }
}

// The gas-side coefficients of the surface correlations, in m/s.
void gasside(const Texts& t) {
    const unitrec& u = t.u;
    if (t.T >= 16) return;
    if (u.uvent == 0) return noflow(t.l);
    static constexpr struct {
        const char* label;
        int model;
    } rows[] = {{"Jfactor (m/s)", 1},
                {"Jfactor modified m/s)", 5},
                {"Mackay and Mat.(m/s)", 2},
                {"Mackay and Yeun.(m/s)", 3}};
    Report scratch;
    // The sign of the vent flow is dropped, so gas moving either way gives the same coefficient.
    // Without headspace area the velocity is 0 and the division is skipped.
    const double U = u.csecth > 0 ? std::fabs(static_cast<double>(u.uvent) / u.csecth) : 0.0;
    for (int i = 0; i < 4; ++i) {
        const double kg = kgsurface(scratch, U, u.leng, t.s.calc.curcompound.dv, rows[i].model);
        t.l[static_cast<std::size_t>(i + 1)] = rows[i].label + maskfigure(240 * kg, "#.##e+00");
    }
}

bool aerated(int T) { return T == 24 || T == 26 || T == 28 || T == 29 || T == 30 || T == 38; }

void overall(const Texts& t) {
    const resultrec& r = t.r;
    ReadoutLines& l = t.l;
    if (aerated(t.T)) {
        // These types keep the fraction agitated in the gas-side slot.
        l[1] = "fraction agiatated = " + fmtnum(r.kg);
        l[2] = "KL (m/s)=" + maskfigure(r.kl, "#.##e+00");
        return;
    }
    const double g = static_cast<double>(r.kg) / 240;
    // Either film without a coefficient, or no partition into the gas,
    // stops the transfer altogether.
    const double K = r.kl == 0 || g == 0 || r.koc == 0 ? 0.0 : 0.18 / (0.18 / r.kl + 1 / (g * r.koc));
    l[1] = "Kg (m/s)=" + maskfigure(240 * g, "#.##e+00");
    l[2] = "Kl (m/s)=" + maskfigure(r.kl, "#.##e+00");
    l[3] = "KOC =" + maskfigure(r.koc, "#.##e+00");
    l[4] = "KL (m/s)=" + maskfigure(K, "#.##e+00");
}

void mapposition(const Texts& t, double Wc, double Hc) {
    const unitrec& u = t.u;
    ReadoutLines& l = t.l;
    std::string latitude, longitude;
    unitlatlong(t.s.project, t.n, latitude, longitude);
    l[1] = "y= " + latitude;
    l[2] = "x= " + longitude;
    double Wm = 0, Hm = 0;
    if (u.sheet >= 1 && u.sheet <= sheetCount) {
        const auto map = t.s.project.sheetMap(u.sheet);
        Wm = map.screenWidth();
        Hm = map.screenHeight();
    }
    // A unit without a valid sheet, or a map less than 1 m across, is measured as if the map were
    // 100 m that way.
    if (Wm < 1) Wm = 100;
    if (Hm < 1) Hm = 100;
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    // Latitude and longitude are already set and still show.
    if (!(Wc > 0) || !(Hc > 0)) return;
    l[3] = "x= " + fmtnum(u.xstart * Wm / Wc) + " m from left";
    // Canvas y grows downward, so it is flipped to measure from the base: on a 100 m map a unit at
    // y 0 is 100 m up, and one at the canvas's full height is at 0.
    l[4] = "y= " + fmtnum(Hm * (Hc - u.ystart) / Hc) + " m from base";
    const double dx = (u.xstart - u.xend) * Wm / Wc;
    const double dy = (u.ystart - u.yend) * Hm / Hc;
    l[5] = "length =" + fmtnum(std::sqrt(dx * dx + dy * dy)) + " m";
}

void nameandtype(const Texts& t) {
    ReadoutLines& l = t.l;
    const std::string name = t.typeName();
    l[1] = t.u.name.str();
    // A blank type name makes the search return npos, on which substr would throw; the min turns
    // it into the name's length and so an empty text.
    l[2] = numtext(t.T) + " " + name.substr(std::min(name.find_first_not_of(' '), name.size()));
    if (t.u.pH > 0) l[3] = "pH " + numtext(t.u.pH);
}

// The comment of the last slot that names the unit; none when no slot does.
std::optional<std::string> comment(const Session& s, int n) {
    // Stays unset when no slot matches, which keeps an owner with an empty comment apart from a
    // unit without any.
    std::optional<std::string> found;
    for (int k = 1; k <= lastCommentSlot; ++k)
        if (s.project.commentowners[static_cast<std::size_t>(k)] == n)
            found = s.project.unitcomments[static_cast<std::size_t>(k)];
    return found;
}

} // namespace

// Keep in step with the switch in modetexts. Mode 18 is accepted here but has no case there, so
// modetexts gives it six empty lines.
bool hasmodetexts(int mode) { return mode == 0 || (mode >= 6 && mode <= 18) || mode == 23; }

// Returns no value in one case, mode 23 over a unit that no comment names. A unit number out of
// range or a mode without a case gives empty lines instead.
std::optional<ReadoutLines> modetexts(Session& s, int mode, int n, int T, double canvasWidth,
                                      double canvasHeight, bool calculated) {
    ReadoutLines l;
    if (n < 1 || n > maxUnits) return l;
    const auto k = static_cast<std::size_t>(n);
    const Texts t{s, n, T, s.project.units[k], s.calc.unitresults[k], s.calc.ventrec[k], l, calculated};
    // The figures of modes 7 and 9 read the units around the unit: looked
    // up once for all of them.
    std::optional<GasTableScope> lists;
    // Held in an optional declared outside the if, so that the lookup lasts until the function
    // returns and covers the mode function called below.
    if (mode == 7 || mode == 9) lists.emplace(s.project, s.calc.gasneighbours);
    switch (mode) {
    case 0: inletoutlet(t); break;
    case 6: ventparameters(t); break;
    case 7: airloss(t); break;
    case 8: wastenumbers(t); break;
    case 9: ventflows(t); break;
    case 10: ventconcentrations(t); break;
    case 11: waterflow(t); break;
    case 12: liquidside(t); break;
    case 13: overall(t); break;
    case 14: mapposition(t, canvasWidth, canvasHeight); break;
    case 15: gasside(t); break;
    case 16: headspace(t); break;
    case 17: nameandtype(t); break;
    case 23: {
        auto text = comment(s, n);
        if (!text) return std::nullopt;
        l[1] = *text;
        break;
    }
    default: break;
    }
    return l;
}

// The label's place, font and width are set before the unit is looked at, so a unit number out of
// range or a unit of type 0 still gives a visible label with an empty caption.
void inputlabel(const Session& s, int n, ReadoutLabel& label) {
    const bool large = s.window.largefont == 1;
    label.fontname = inputLabelFont;
    label.left = 1;
    label.top = 1;
    label.fontsize = large ? 12 : 8;
    label.width = large ? 6500 : 5500;
    label.caption.clear();
    label.wordwrap = false;
    label.visible = true;
    if (n < 1 || n > maxUnits || s.project.units[static_cast<std::size_t>(n)].type == 0) return;
    // A copy of the unit: the dialogs' working record stays as it was.
    const unitrec unit = s.project.units[static_cast<std::size_t>(n)];
    std::vector<std::vector<std::string>> texts;
    unitparmtexts(unit, texts);
    const ParamDatabase& db = s.databases.params;
    const std::string list = db.record(paramrecord::typeBase + unit.type).text1.str();
    int rows = 0;
    for (int k = 1; k <= 19; ++k) {
        // The unit type's record holds a list that leads from each of the 19 parameter places to
        // the record with its caption; a position of 0 or less is skipped.
        const int rec = listposition(list, k);
        // A record the database does not hold gives no row.
        if (rec <= 0 || rec > db.count()) continue;
        const std::string caption = db.record(rec).caption.str().substr(0, k == 1 ? 30 : 36);
        // The break comes before each row, so the caption opens with an empty line. The value is
        // taken by the place k, not by the record number.
        label.caption += "\n" + caption + "  " + texts[static_cast<std::size_t>(k)][1];
        ++rows;
    }
    // 250 twips a row and never less than five rows: 3 rows give 1250, all 19 give 4750.
    label.height = 250.0 * std::max(rows, 5);
}

} // namespace tarven::sheet
