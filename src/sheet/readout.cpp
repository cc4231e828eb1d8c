#include "sheet/readout.h"

#include "core/columnline.h"
#include "core/mapposition.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/loads.h"
#include "engine/partition.h"
#include "engine/resultstore.h"
#include "engine/sums.h"
#include "engine/unitparms.h"
#include "estimation/groupestimates.h"
#include "livestock/receptor.h"
#include "sheet/readoutscratch.h"
#include "sheet/readouttexts.h"
#include "sheet/unittypes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace tarven::sheet {

namespace {

using Scratch = ReadoutScratch;

bool isunit(int u) { return u >= 1 && u <= maxUnits; }

// A number for a readout line: a value that came out infinite or undefined
// leaves its line out.
bool finite(double v) { return std::isfinite(v); }

// Modes 1 to 4 and 19 to 21: flows, loads and concentrations.
void flowlines(Session& s, int n, ReadoutLines& l) {
    const unitrec& u = s.project.units[static_cast<std::size_t>(n)];
    const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(n)];
    switch (s.window.displaymode) {
    case 1:
        l[1] = "oil (g/s)" + numtext(u.oil);
        l[2] = "solid (g/s)" + numtext(u.solids);
        l[3] = "biomass(g/s)" + numtext(u.sludge);
        l[4] = "dis.solids(g/s)" + fmtnum(u.dissol);
        l[5] = "Org.N (g/s)" + fmtnum(r.nocout);
        return;
    case 2:
        if (u.wflow > 0) {
            l[1] = "diss sol.(ppm)" + numtext(u.dissol * 1000 / u.wflow);
            l[2] = "oil (ppm)" + numtext(u.oil * 1000 / u.wflow);
            l[3] = "solids (ppm)" + numtext(u.solids * 1000 / u.wflow);
            l[4] = "biomass(g/l)" + numtext(u.sludge / u.wflow);
            l[5] = "Org.N (ppm)" + fmtnum(r.nocout / u.wflow * 1000);
        } else {
            l[3] = "no flow";
        }
        return;
    case 3:
        if (u.wflow > 0) {
            // What traces alone bring shows as 0, as in the reports.
            const double floor = tracefloor(s.project, s.calc);
            l[1] = "in unit" + numtext(static_cast<float>(realload(r.cin, floor))) + " g/s";
            l[2] = "in line" + numtext(static_cast<float>(realload(r.cline, floor))) + " g/s";
            l[3] = "out " + numtext(static_cast<float>(realload(r.cout, floor))) + " g/s";
            l[4] = "water flow (l/s)" + numtext(u.wflow);
        } else {
            l[2] = "no flow";
        }
        return;
    case 4:
        if (u.wflow > 0) {
            l[1] = std::string(trimright(figurescompound(s.calc).name)) + " " + std::string(u.name.str());
            // No concentrations or shares of what traces alone bring.
            if (r.cin > 0 && r.cin >= tracefloor(s.project, s.calc) && r.uwflow > 0) {
                // Written to the seven digits of a single, as the lines
                // beside them, though the loads are held in double.
                l[2] = "in " + numtext(static_cast<float>(1000 * r.cin / r.uwflow)) + "(ppmw)";
                l[3] = "out " + numtext(static_cast<float>(1000 * r.cline / u.wflow)) + "(ppmw); unit %rem. " +
                       fmtnum(100 * (r.cin - r.cline) / r.cin);
                l[4] = "out line " + numtext(static_cast<float>(1000 * r.cout / u.wflow)) + "(ppmw); line %rem. " +
                       fmtnum(100 * (r.cline - r.cout) / r.cin);
            }
        } else {
            l[2] = "no flow";
        }
        return;
    case 19:
        if (u.wflow > 0) {
            // What traces alone bring shows as 0, as in the reports.
            const float cin = static_cast<float>(realload(r.cin, tracefloor(s.project, s.calc)));
            l[1] = "inlet equilibrium partitioning" + fmtnum(cin) + " g/s";
            l[2] = "in solids" + fmtnum(cin * r.fsolids) + " g/s";
            l[3] = "in sludge" + fmtnum(cin * r.fsludge) + " g/s";
            l[4] = "in oil" + numtext(static_cast<double>(cin) * r.foil) + " g/s";
        } else {
            l[2] = "no flow";
        }
        return;
    case 20:
        if (u.wflow > 0) {
            const double floor = tracefloor(s.project, s.calc);
            l[1] = "in line" + numtext(static_cast<float>(realload(r.cline, floor))) + " g/s";
            l[2] = "out " + numtext(static_cast<float>(realload(r.cout, floor))) + " g/s";
            l[3] = "fra. in sludge" + numtext(static_cast<float>(r.fsludge));
            l[4] = "sludge flow (g/s)" + numtext(u.sludge);
        } else {
            l[2] = "no flow";
        }
        return;
    case 21:
        if (u.wflow > 0) {
            Scratch x(s);
            partitionreport(x.engine, u.temp, n, 0);
            const auto& v = x.calc->partitionconc; // 0 bulk, 1 solids, 2 biomass, 3 oil, 4 water
            l[1] = "in water " + fmtnum(v[4]) + " ppmw; (bulk =" + fmtnum(v[0]) + " ppmw)";
            l[2] = "in solids " + fmtnum(v[1]) + " ppmw ";
            l[3] = "in oil " + fmtnum(v[3]) + " ppmw";
            l[4] = "in biomass " + fmtnum(v[2]) + " ppmw";
        } else {
            l[2] = "no flow or not applicable to this unit.";
        }
        return;
    default:
        return;
    }
}

// A volume share in ppbv: whole numbers with thousands grouped where they
// give four digits or more (up to a million million, beyond all of the air);
// below, the report figure, whose digits a concentration under 1 ppbv needs
// to be read at all.
std::string ppbvtext(double ppbv) { return ppbv >= 1000 ? maskfigure(ppbv, "#,###,###,###.") : fmtnum(ppbv); }

std::string residencetime(double rt) { return "residence time " + fmtnum(rt) + " hrs."; }

// Mode 5: the design values of the unit's type.
void designlines(Session& s, int n, int T, ReadoutLines& l) {
    const unitrec& u = s.project.units[static_cast<std::size_t>(n)];
    Scratch x(s);
    Calc& c = *x.calc;
    loadunitparms(s.project, c, n);
    auto p = [&c](int k) -> double& { return c.parmlist[static_cast<std::size_t>(k)]; };
    std::int16_t N = 1;
    double Q = 0;
    auto inlet = [&] {
        double wind = 0, first = 0;
        unitinlet(s.project, c, n, N, c.inletconc, wind, Q, first);
    };
    // Residence time, airflow ratio and water velocity of the clarifiers and
    // their kin; no velocity while the residence time is 0.
    auto settling = [&](double RT, double R, const char* ratioTail, double radius) {
        l[1] = residencetime(RT);
        l[2] = "airflow /waterflow " + fmtnum(R) + ratioTail;
        const double WV = 100 * radius / RT / 3600;
        if (RT != 0 && finite(WV)) l[3] = "water velocity " + fmtnum(WV) + " cm/s.";
    };
    // The holding-time tail of the storage tank and the impoundment.
    auto holding = [&](double V, double RT) {
        double H = 0;
        if (p(9) > 0) {
            H = 24 * (365.25 * p(9) / 12);
            l[3] = "flow average  " + fmtnum(V / H / 3600) + " m3/s.";
        }
        l[1] = residencetime(RT);
        l[2] = "design holdingtime " + fmtnum(H) + " hrs.";
    };
    const resultrec& r = c.unitresults[static_cast<std::size_t>(n)];
    switch (T) {
    case 24: case 26: case 28: case 29: case 30: case 38: {
        inlet();
        const double V = p(3) * p(4) * p(5);
        if (Q == 0) {
            l[1] = "no flow";
        } else if (V == 0) {
            l[1] = "no volume";
        } else {
            const double RT = N * (V / Q) / 3600;
            double D = 0, solids = 0, biomass = 0, oil = 0;
            sumupstream(s.project, &s.calc, n, solids, biomass, oil, D);
            const double B = u.rsv2;
            l[1] = "residence time  " + fmtnum(RT) + " hrs.";
            l[2] = "power/volume    " + fmtnum(p(7) * p(8) / V) + " hp/m3.";
            l[3] = "flow/volume     " + fmtnum(3600 * p(7) * p(18) / V) + " m3/hr per m3.";
            l[4] = "air/volume      " + fmtnum(3600 * p(15) / V) + " m3/hr per m3.";
            l[5] = B > 0 ? "food/hr-biomass " + fmtnum(3600 * D / (1000 * V * B)) + " g/hr-g of biomass."
                         : std::string("no biomass");
        }
        return;
    }
    case 25: case 32: {
        inlet();
        const double A = 3.14159 * p(3) * p(3) / 4;
        if (Q == 0) {
            l[1] = "no flow ";
            return;
        }
        settling(N * (p(4) * A / Q) / 3600, N * (p(16) * A) / Q, " m3/hr per m3/hr. (if covered only)", p(3) / 2);
        return;
    }
    case 39: case 40: {
        // Rectangular units: area, air flow, and the parameters of depth
        // and width.
        inlet();
        double A = 0, G = 0, depth = 0, width = 0;
        if (T == 39) {
            A = p(6) * p(5);
            G = p(8) * A;
            if (0.00508 * p(4) > 0) G = (p(3) / 10000) * 0.00508 * p(4);
            depth = p(7);
            width = p(5);
        } else {
            A = p(9) * p(8);
            G = roundhalfeven(p(17)) == 1 ? p(16) * A : 0;
            depth = p(4);
            width = p(8);
        }
        if (Q == 0) {
            l[1] = "no flow ";
            return;
        }
        settling(N * (depth * A / Q) / 3600, N * G / Q, " m3/hr per m3/hr.", width / 2);
        return;
    }
    case 36: {
        inlet();
        const double V = p(4) * p(5) * p(3);
        holding(V, Q > 0 ? N * (V / Q) / 3600 : 0);
        return;
    }
    case unittype::storageTank: {
        inlet();
        const double A = 3.141592 * p(8) * p(8) / 4;
        const double V = p(11) * A;
        p(9) = 12 * p(6) / 365.25;
        holding(V, Q > 0 ? N * (V / Q) / 3600 : 0);
        return;
    }
    case 14: case unittype::exit: {
        const double W = u.wflow;
        l[1] = "flow " + fmtnum(W) + " L/s.";
        l[2] = "flow " + fmtnum(W / 43.81) + " MGD.";
        l[3] = "flow " + fmtnum(W / 0.4719) + " cfm.";
        l[4] = "flow " + fmtnum((W / 0.4719) * 60 * 24 / 1000000) + " mcf/d.";
        return;
    }
    case 18: case 20:
        l[1] = "vent flow out " + fmtnum(u.vent / 1000.0) + " l/s ";
        l[2] = r.linkno != 0 ? "duct flow " + fmtnum(r.vout) + " g/s." : "exit vent flow " + fmtnum(r.e) + " g/s.";
        if (T == 18 && r.vup > 0) {
            l[3] = "f remove from vapor " + fmtnum(static_cast<double>(r.cout) / r.vup);
            l[4] = "condensed " + fmtnum(u.wflow) + " g/s";
        } else {
            l[3] = "f remove " + fmtnum(1 - static_cast<double>(r.feunit));
            l[4] = "removal " + fmtnum(r.econtrol) + " g/s";
        }
        return;
    case 17:
        l[1] = "vent flow out " + fmtnum(u.vent / 1000.0) + " l/s ";
        if (r.vup > 0) l[2] = "f remove from vapor " + fmtnum(static_cast<double>(r.unittrans) / r.vup);
        return;
    default: {
        const tarven::ventrec& v = c.ventrec[static_cast<std::size_t>(n)];
        const float pfrom = v.pline > 0 ? v.pline : r.p;
        float pto = v.pdown;
        if (!(pto > 0)) {
            const int down = u.endunit;
            pto = down >= 0 && down <= lastResultUnit ? c.unitresults[static_cast<std::size_t>(down)].p : 0.0f;
        }
        l[1] = "flow out " + fmtnum(-u.vent / 1000.0) + " l/s ";
        if (u.cmarea > 0) {
            const double vel = -static_cast<double>(u.vent) / u.cmarea;
            l[1] += fmtnum(vel) + " cm/s (" + fmtnum(vel / 0.508) + " ft/m)";
        }
        l[2] = "pressure " + maskfigure(pfrom, "#.## E+00") + " to " + maskfigure(pto, "#.## E+00");
        l[3] = "head. line flow " + fmtnum(u.uvent) + " cc/s ";
        if (u.csecth > 0) l[3] += numtext(u.uvent / u.csecth) + " cm/s";
        l[4] = "balance " + fmtnum(v.residual);
        return;
    }
    }
}

// The label's size to the text it holds: its width past the widest line's
// (twips at the 8-point font; 1.5 times that at 12 points), and the height
// of the rows past the sixth, where a line holds rows under one another.
constexpr double labelMargin = 230;
constexpr double rowHeight = 230;

double fontfactor(const Session& s) { return s.window.largefont == 1 ? 1.5 : 1; }

// The rows of a readout line: one, or those its line breaks part.
std::vector<std::string> rowsof(const std::string& line) {
    std::vector<std::string> rows;
    std::size_t from = 0;
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', from)) {
        rows.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    rows.push_back(line.substr(from));
    return rows;
}

// The frame: the caption from the lines, the font size and the size.
void frame(Session& s, const ReadoutLines& l, const SheetWindow& window, ReadoutLabel& label) {
    const bool large = s.window.largefont == 1;
    label.fontsize = large ? 12 : 8;
    label.fontname.clear();
    const double f = fontfactor(s);
    // The interface gets a turn: a pointer movement may run meanwhile.
    s.platform.events.giveTurn();
    label.caption = l[1] + "\n" + l[2];
    label.wordwrap = true;
    if (s.window.displaymode == 23) {
        label.width = 2000;
        label.height = 3000;
        return;
    }
    std::size_t rows = 2;
    for (int i = 3; i <= 6; ++i)
        if (!l[static_cast<std::size_t>(i)].empty()) {
            label.caption += "\n" + l[static_cast<std::size_t>(i)];
            rows += rowsof(l[static_cast<std::size_t>(i)]).size();
        }
    double widest = 0;
    for (int i = 1; i <= 6; ++i)
        for (const std::string& row : rowsof(l[static_cast<std::size_t>(i)]))
            widest = std::max(widest, window.textWidth(row));
    label.width = (widest + labelMargin) * f;
    double h = window.textWidth(l[4]) < 10 ? 680 : 910;
    if (window.textWidth(l[5]) > 10 || window.textWidth(l[6]) > 10) h = 1300;
    if (rows > 6) h = 1300 + rowHeight * static_cast<double>(rows - 6);
    label.height = h * f;
}

// The label beside the unit, inside the canvas; hidden in move mode but
// for a receptor.
void placement(Session& s, int T, const platform::Canvas& canvas, ReadoutLabel& label) {
    MainWindowState& w = s.window;
    if (T != receptorType && w.drawmode == 1) {
        label.visible = false;
    } else {
        label.visible = true;
        const int n = w.hoverunit;
        const unitrec& u = s.project.units[static_cast<std::size_t>(isunit(n) ? n : 0)];
        label.left = u.xstart;
        label.top = u.ystart + 100;
        if (T == unittype::ventLink || unittype::isDiversion(T)) {
            label.left += 300;
            label.top += 300;
        }
        if (label.top + label.height > canvas.height()) label.top = canvas.height() - label.height;
        if (label.left + label.width > canvas.width()) label.left = canvas.width() - label.width;
    }
    w.receptorbusy = 0;
}

// Whether the readout of a unit of type T in the display mode shows figures
// that one compound's calculation gave (its loads, shares, gas contents,
// transfer results, a receptor's concentration): those belong to the
// compound the unit results were calculated for.
bool compoundfigures(int mode, int T) {
    if (T == receptorType) return true;
    switch (mode) {
    case 0: return T == unittype::ventLink;
    case 3: case 4: case 7: case 9: case 10: case 13: case 19: case 20: case 21: return true;
    case 5: return T == 17 || T == 18 || T == 20;
    default: return false;
    }
}

// Whether the readout in the display mode shows figures of no compound that
// a calculation gave all the same: the water routing's flows and what
// follows from them (depths, velocities, residence times), the air flows
// of the collection system and what its vent step found. Only the modes of
// the unit's own entries (its wastes and links, place, name and type, its
// input values, its comment, and the empty mode) show none.
bool routedfigures(int mode) {
    switch (mode) {
    case 8: case 14: case 17: case 18: case 22: case 23: return false;
    default: return true;
    }
}

// Mode 0 shows the unit's own entries beside the figures: it keeps them and
// says in place of the figures that the unit is not calculated.
bool entriesbeside(int mode) { return mode == 0; }

// In place of figures a calculation gives, while the project's results are
// not those of the project as it stands: a unit pasted, laid or changed
// since, or none calculated.
ReadoutLines unitnotcalculated(const Session& s, int n) {
    ReadoutLines l;
    l[1] = "U" + s.project.unitcalled(n).substr(1) + " is not calculated";
    l[2] = "for the project as it stands:";
    l[3] = "Update will calculate it.";
    return l;
}

std::string compoundname(const compoundrec& k) { return std::string(trimright(k.name)); }

// The compound Update calculates: the project compound chosen for
// evaluation (none while the project list is empty).
const compoundrec* updatecompound(Session& s) {
    const int i = s.calc.compoundindex;
    if (i < 1 || i > s.mainview().list3().count() || i > lastCompound) return nullptr;
    return &s.project.compounds[static_cast<std::size_t>(i)];
}

bool same(const compoundrec& a, const compoundrec& b) { return a.number == b.number && a.name == b.name; }

// Whether figures of one compound are not shown: the results are not the
// project's as it stands (a load, New project or an edit came after the
// calculation, or none ran), or the compound chosen is the one Update
// calculates and the results are not yet its own. A compound only looked up (in the compound selection
// window) is not calculated by Update: the results stand, under their
// compound's name.
// fresh: whether the results are the project's (resultsfresh).
bool awaitsupdate(Session& s, bool fresh) {
    const Calc& c = s.calc;
    if (!fresh) return true;
    if (c.resultsof(c.curcompound)) return false;
    const compoundrec* next = updatecompound(s);
    return (next && same(*next, c.curcompound)) || !anycalculated(c);
}

// In place of figures of another compound: the compound chosen is not
// calculated yet, and the one the figures would be of; or, with none
// calculated, the compound Update calculates. fresh: as awaitsupdate.
ReadoutLines notcalculated(Session& s, bool fresh) {
    const Calc& c = s.calc;
    ReadoutLines l;
    const compoundrec* next = updatecompound(s);
    if (next && same(*next, c.curcompound)) {
        const std::string chosen = compoundname(c.curcompound);
        l[1] = (chosen.empty() ? std::string("The compound") : chosen) + " is not calculated yet:";
        l[2] = "Update will calculate it.";
        const std::string shown = compoundname(c.resultcompound);
        if (!shown.empty() && fresh) l[3] = "The results are of " + shown + ".";
    } else {
        l[1] = "No compound is calculated yet:";
        l[2] = next && !compoundname(*next).empty() ? "Update will calculate " + compoundname(*next) + "."
                                                    : std::string("Update calculates the project compounds.");
    }
    return l;
}

// The readout's lines hold at most this many characters where they tell a
// stop, unless the text needs more to fit the six lines.
constexpr std::size_t stopLineWidth = 44;

// What a readout line may hold to keep the label inside the canvas.
struct LineRoom {
    const SheetWindow& window;
    double twips; // the text's width at the 8-point font
    bool fits(const std::vector<std::string>& lines) const {
        return std::all_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return window.textWidth(line) <= twips; });
    }
};

// A text about a stop, whole, over the six lines: made wider where it needs
// more, as far as the canvas holds the label; what six lines that wide
// cannot hold, the sixth holds in rows under one another.
ReadoutLines stoplines(const std::string& text, const LineRoom& room) {
    std::vector<std::string> lines = wrappedlines(text, stopLineWidth);
    for (std::size_t width = stopLineWidth + 1; lines.size() > 6; ++width) {
        std::vector<std::string> wider = wrappedlines(text, width);
        if (!room.fits(wider)) break;
        lines = std::move(wider);
    }
    ReadoutLines l;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = l[std::min<std::size_t>(i + 1, 6)];
        line += (i >= 6 ? "\n" : "") + lines[i];
    }
    return l;
}

// In place of every figure after a calculation that stopped: the note the
// reports give, whole: whose calculation stopped, where, why and what to
// change.
ReadoutLines stoppedlines(const Calc& c, const LineRoom& room) {
    return stoplines(c.stopnote.empty() ? std::string("The last Update stopped.") : c.stopnote, room);
}

// In place of the figures of another compound than the one that stopped,
// when the stop is one every compound's calculation meets on the project as
// it stands: Update does not calculate it either, and the note says why.
ReadoutLines stopsaswell(const Calc& c, const LineRoom& room) {
    const std::string chosen = compoundname(c.curcompound);
    return stoplines((chosen.empty() ? std::string("The compound") : chosen) +
                         " is not calculated: Update stops every compound as it stopped " +
                         compoundname(c.resultcompound) + ". " + c.stopnote,
                     room);
}

// What the readout of a mode shows in place of its figures, or nothing when
// it shows them: the one rule of every mode. Modes with no figure of a
// calculation (`figures`: of one compound; `routed`: of none) show theirs.
// After a calculation that stopped, every figure of the mode's kind is
// missing: the water and air flows and, for the compound that stopped, its
// own figures; the readout says where it stopped and why. With another
// compound chosen, every mode says so of it: Update stops it as well where
// the stop lay in the flows and the project is as it was; else its figures
// are not calculated yet, and the flows are the stopped compound's note.
// Else a compound not calculated yet, or a project changed
// since its figures (mode 0 keeps the unit's own entries and says so in
// place of its flow).
// `room`: what a line may hold.
std::optional<ReadoutLines> inplaceoffigures(Session& s, int n, int mode, bool figures, bool routed, bool fresh,
                                             const LineRoom& room) {
    if (!figures && !routed) return std::nullopt;
    const Calc& c = s.calc;
    if (c.resultsstopped() && same(c.resultcompound, c.curcompound)) return stoppedlines(c, room);
    if (stopseverycompound(s.project, c)) return stopsaswell(c, room);
    if (c.resultsstopped() && routed) return stoppedlines(c, room);
    if (figures && awaitsupdate(s, fresh)) return notcalculated(s, fresh);
    if (routed && !fresh && !entriesbeside(mode)) return unitnotcalculated(s, n);
    return std::nullopt;
}

// The compound the figures are of, in the line the modes leave free, where
// the first line does not name it already.
void namefigures(Session& s, int mode, int T, ReadoutLines& l) {
    const bool named = T != receptorType && (mode == 4 || mode == 9 || mode == 10);
    const std::string k = compoundname(figurescompound(s.calc));
    if (!named && !k.empty() && l[6].empty()) l[6] = "results of " + k;
}

} // namespace

ReadoutLines modelines(Session& s, int u, int T, double canvasWidth, double canvasHeight) {
    ReadoutLines l;
    if (!isunit(u)) return l;
    const int mode = s.window.displaymode;
    if (hasmodetexts(mode)) return modetexts(s, mode, u, T, canvasWidth, canvasHeight).value_or(l);
    if (mode == 5) designlines(s, u, T, l);
    else flowlines(s, u, l);
    return l;
}

ReadoutLines receptorlines(Session& s, int u) {
    ReadoutLines l;
    if (!isunit(u)) return l;
    Scratch x(s);
    Calc& c = *x.calc;
    const DatabaseSpread spread(s.databases);
    ReceptorWork work{s.project, c, x.report, spread, {}, {}, {}};
    receptorsource(work, receptorHeading, u);
    const int last = std::min<int>(s.project.unitcount, maxUnits);
    for (int k = 1; k <= last; ++k)
        if (c.unitresults[static_cast<std::size_t>(k)].e > 0) receptorsource(work, k, u);
    const double conc = c.parmlist[30]; // ug/m3
    const unitrec& rec = s.project.units[static_cast<std::size_t>(u)];
    l[2] = "Receptor station: height (m)=" + fmtnum(rec.cmarea);
    l[3] = "air concentration " + fmtnum(conc) + " ug/m3";
    const double M = c.curcompound.mw;
    if (M > 0) {
        const double ppbv = 1000 * conc / (M / 0.0244);
        double mw = 0, carbon = 0, chlorine = 0;
        EstimationContext ctx{c.curcompound, c.mixture, s.databases, c.propworklist, x.report, s.platform.messages};
        groupsums(ctx, mw, carbon, chlorine);
        const double ppbC = carbon * ppbv / 12;
        l[4] = "    " + ppbvtext(ppbv) + " ppbv, " + fmtnum(ppbC) + " ppbC";
        const compoundsumrec sums = s.compoundsums.sums(c.compoundindex);
        const double S = static_cast<double>(sums.sumWaste) * sums.sumEmis;
        const double carbonsum = s.compoundsums.overallcarbonsum;
        // The carbon of every compound only while the sums are those of the
        // project as it stands.
        if (carbonsum > 0 && S > 0 && sumscurrent(s.project, s.mainview().list3().count()))
            l[4] += "; TVOCC=" + fmtnum(carbonsum * ppbC / S) + " ppbC";
    }
    float x1 = 0, y1 = 0, x0 = 0, y0 = 0;
    unitposition(s.project, u, x1, y1);
    unitposition(s.project, -1, x0, y0);
    l[1] = std::string(rec.name.str()) + maskfigure(x0 - x1, "####.# m, ") + maskfigure(y0 - y1, "####.# m");
    return l;
}

ReadoutLines readout(Session& s, const HitResult& hit, std::optional<int> status, const SheetWindow& window,
                     const platform::Canvas& canvas, ReadoutLabel& label, bool* endedearly) {
    MainWindowState& w = s.window;
    ReadoutLines l;
    if (endedearly) *endedearly = false;
    if (hit.commentended) {
        // The comment of the unit whose midpoint the pointer is on.
        const int slot = hit.commentslot;
        label.caption = slot >= 1 && slot <= lastCommentSlot ? s.project.unitcomments[static_cast<std::size_t>(slot)]
                                                             : std::string();
        label.wordwrap = true;
        label.fontname.clear();
        label.width = 2000;
        label.height = 300 + 25 * (label.fontsize * (static_cast<double>(label.caption.size()) / 25));
        placement(s, 0, canvas, label);
        return l;
    }
    const int n = w.hoverunit;
    const int T = w.receptorbusy == receptorBusy || !isunit(n) ? 0 : s.project.units[static_cast<std::size_t>(n)].type;
    const bool runs = T == receptorType || status == 1 || (status == 2 && w.drawmode != 1);
    if (!runs) return l;
    const bool figures = compoundfigures(w.displaymode, T);
    const bool routed = !figures && routedfigures(w.displaymode);
    // Whether the results are the project's, judged once for the readout.
    const bool fresh = (figures || routed) && resultsfresh(s.project, s.calc);
    const LineRoom room{window, canvas.width() / fontfactor(s) - labelMargin};
    const std::optional<ReadoutLines> instead = inplaceoffigures(s, n, w.displaymode, figures, routed, fresh, room);
    if (instead) {
        l = *instead;
    } else if (T == receptorType) {
        w.receptorbusy = receptorBusy;
        l = receptorlines(s, n);
    } else if (w.displaymode == 18 && w.drawmode != 1) {
        // The input values make their own label, at the canvas's corner.
        inputlabel(s, n, label);
        if (endedearly) *endedearly = true;
        return l;
    } else {
        auto texts = hasmodetexts(w.displaymode)
                         ? modetexts(s, w.displaymode, n, T, canvas.width(), canvas.height(), fresh || !routed)
                         : std::optional<ReadoutLines>(modelines(s, n, T, canvas.width(), canvas.height()));
        // No comment names the unit: the label stays as it was.
        if (!texts) {
            if (endedearly) *endedearly = true;
            return l;
        }
        l = *texts;
    }
    if (figures && !instead) namefigures(s, w.displaymode, T, l);
    frame(s, l, window, label);
    placement(s, T, canvas, label);
    return l;
}

} // namespace tarven::sheet
