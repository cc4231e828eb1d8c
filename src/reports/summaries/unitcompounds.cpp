#include "reports/summaries/unitcompounds.h"

#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/keptresults.h"
#include "engine/emittedloads.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"
#include "engine/system.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/treatment.h"
#include "session/session.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tarven::reports {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

const compoundrec& listcompound(const Session& s, int i) { return s.project.compounds[at(i)]; }

// The opening of the reports at the selected unit: the active unit (the
// message box and nothing else without one), the buffer with six heading
// lines, the title and the date, the project title, the compound current
// when the report starts, the active-unit label and the unit's name.
std::optional<int> openunitreport(ReportContext& c, const std::string& title, std::string_view compound) {
    Session& s = c.session;
    Report& r = s.report;
    const std::optional<int> unit = activeunit(c, NoUnitText::ClickOnUnit);
    if (!unit || *unit > maxUnits) return std::nullopt;
    countedopening(r, "6");
    r.printline(title + "  " + reportdate(s.platform));
    r.printline("   " + s.project.sysdesc.maintitle.str() + "   " + std::string(compound) + "  " +
                c.host.activeunitcaption() + "  " + s.project.units[at(*unit)].name.str());
    r.printline("  ");
    return unit;
}

// A compound's name in the column that ends where the loading column starts.
std::string rowname(const compoundrec& compound) { return fitcolumn(compound.name, 40 - 5); }

} // namespace

void unitloading(const Project& project, int unit, int k, double& flow, double& concentration) {
    double sum = 0, load = 0;
    if (unit >= 0 && unit <= maxUnits && k >= 0 && k <= lastWaste) {
        const unitrec& u = project.units[at(unit)];
        for (int w : {u.waste, u.waste2, u.waste3}) {
            if (w < 0 || w > lastWaste) continue;
            const wasterec& waste = project.wastes[at(w)];
            sum += waste.flow;
            load += static_cast<double>(waste.conc[at(k)]) * waste.flow;
        }
    }
    if (sum > 0) {
        flow = sum;
        concentration = load / sum;
    } else {
        flow = 0;
    }
}

Prepared unitairemissions(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const std::optional<int> unit =
        openunitreport(c, "         WASTEWATER TREATMENT UNIT AIR EMISSIONS ", trimright(s.calc.curcompound.name));
    if (!unit) return Prepared::Ready;
    const int u = *unit;
    r.printcols(1, "No.", 5, "Name", 40, " loading", 50, "fe air", 60, "FBIO", 70, "EMISS.");
    r.printcols(1, "", 5, "", 40, "(g/s)", 50, "", 60, "", 70, "(g/s)");
    r.printline("  ");

    const FigureMask load("####.####"), fraction("#.#####");
    double L = 0, E = 0;
    StoppedCompounds stopped;
    const Prepared prepared = percompoundruns(c, false, [&](int i, const compoundsumrec&) {
        const resultrec& res = s.calc.unitresults[at(u)];
        // The loading is what the share divides and the emission what it
        // counts: the row multiplies.
        const emittedloads part = emittedpart(s.project, s.calc, u);
        const float share = part.share();
        r.printcols(1, numtext(i), 5, rowname(listcompound(s, i)), 40, load.apply(part.entering), 50,
                    sharefigure(share), 60, fraction.apply(res.fbio), 70, load.apply(part.emitted));
        L += part.entering;
        E += part.emitted;
    }, &stopped);
    if (prepared == Prepared::NoExit) return prepared;

    r.printline("");
    if (stopped.totals()) {
        r.printcols(1, "", 5, "TOTALS", 40, load.apply(L), 50, "", 60, "", 70, load.apply(E));
        r.printline(" The total air emissions are " + maskfigure(E * megagramsPerYear, "#####.## Mg/yr"));
        // What the two shares divide: all that enters the unit, the
        // loading, and the load its water brings.
        for (const char* line : feairlegend) r.printline(std::string(" ") + line);
        r.printline(" loading: all that compound, g/s, so that loading x fe air = EMISS.");
        r.printline(" FBIO: the share of the load its water brings biodegraded.");
    }
    stopped.leftout(r);
    closereport(c, Closing{false, false});
    return prepared;
}

Prepared unitcompoundloading(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const std::optional<int> unit = openunitreport(c, "         WASTEWATER TREATMENT UNIT COMPOUND LOADING",
                                                   fixedText(s.calc.curcompound.name, compoundfield::nameWidth));
    if (!unit) return Prepared::Ready;
    const int u = *unit;
    constexpr long endcolumn = 71;
    // The empty last cell ends each line past the widest text of the column
    // before it, so that its tab cuts neither "waste1" nor a value.
    r.printcols(1, "No.", 5, "Name", 40, " loading", 50, "conc.", 60, "input", endcolumn, "");
    r.printcols(1, "", 5, "comp.", 40, " inlet", 50, "inlet", 60, "waste1", endcolumn, "");
    r.printcols(1, "", 5, "", 40, "(g/s)", 50, "(ppmw)", 60, "(ppmw)", endcolumn, "");
    r.printline("  ");

    const FigureMask load("####.####"), ppmw("######.## ");
    const Prepared prepared = percompoundruns(c, false, [&](int i, const compoundsumrec&) {
        const resultrec& res = s.calc.unitresults[at(u)];
        const float wflow = s.project.units[at(u)].wflow;
        const std::string inlet = wflow > 0 ? ppmw.apply(res.cin / wflow * 1000) : std::string();
        // The input-waste cell stays blank when the inlet wastes carry no water.
        double flow = 0, conc = 0;
        unitloading(s.project, u, i, flow, conc);
        const std::string input = flow > 0 ? ppmw.apply(conc) : std::string();
        r.printcols(1, numtext(i), 5, rowname(listcompound(s, i)), 40, load.apply(res.cin), 50, inlet, 60, input,
                    endcolumn, "");
    });
    if (prepared == Prepared::NoExit) return prepared;
    closereport(c, Closing{false, false});
    return prepared;
}

Prepared unitloadingsummary(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    countedopening(r, "0");

    const FigureMask load("#.## E+00"), share("#.######"), removal("#.#######");
    const Prepared prepared = percompoundruns(c, false, [&](int i, const compoundsumrec& sums) {
        r.printline("         WASTEWATER UNIT LOADING  " + reportdate(s.platform));
        r.printline("  " + s.project.sysdesc.maintitle.str() + "   " + listcompound(s, i).name);
        r.printline("  ");
        r.printcols(1, "No.", 10, "Name", 45, " load", 55, "air", 65, "removal", 75, "exit");
        r.printcols(1, "", 10, "", 45, "(g/s)", 55, "fract", 65, "fract", 75, "fract");
        r.printline("  ");
        // The rows, like the totals, are shares of what enters the system:
        // the waste load and what livestock units form, so that a column of
        // rows adds up to its total and a share stays a share. A unit's load
        // is what enters there: its wastes and what forms in it. Its
        // removal counts what a control device takes and a land unit keeps.
        // The totals are the sums of the rows' figures: a load below what
        // the traces of the wastes bring is none in both, any other whole.
        const double P = systemload(sums);
        const double floor = tracefloor(s.project, s.calc);
        // The link a unit's gas stream feeds, looked up in lists built once.
        const GasTableScope lists(s.project, s.calc.gasneighbours);
        double loads = 0, air = 0, removed = 0, exits = 0;
        for (int u = 1; P > 0 && u <= s.project.unitcount && u <= maxUnits; ++u) {
            const unitrec& unit = s.project.units[at(u)];
            if (unit.type == 0) continue;
            const resultrec& res = s.calc.unitresults[at(u)];
            double waste = 0, formed = 0;
            unitsystemloads(s.project, s.calc, u, waste, formed);
            const double in = realload(waste + formed, floor), e = realload(res.e, floor) / P,
                         m = realload(removedload(res), floor) / P, x = realload(res.exitload, floor) / P;
            r.printcols(1, numtext(u) + ":" + numtext(static_cast<int>(unit.type)), 10, unit.name.str(), 45,
                        load.apply(in), 55, share.apply(e), 65, removal.apply(m), 75, share.apply(x));
            loads += in;
            air += e;
            removed += m;
            exits += x;
        }
        const rowshares shares = rowsharesof(sums);
        r.printcols(1, "TOTALS FOR ALL UNITS", 37, " ", 45, load.apply(P > 0 ? loads : P), 55, share.apply(air), 65,
                    share.apply(removed), 75, share.apply(exits));
        if (P > 0) {
            // Below the resolution of the shares (half their sixth decimal) a
            // closed balance shows 0, not the rounding of single precision.
            r.printline("MATERIAL BALANCE  " + numtext(static_cast<float>(settled(shares.error, 0.5e-6))));
        }
        r.printline("#");
        r.printline("@NEW PAGE");
    });
    if (prepared == Prepared::NoExit) return prepared;

    hideprogress(c);
    c.host.displayupdate();
    r.newpage(r.reportcount);
    c.host.showreport();
    return prepared;
}

Prepared unitconcentrationsummary(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    countedopening(r, "");
    r.printline("UNIT CONCENTRATION SUMMARY  " + reportdate(s.platform) + "   " + reporttime(s.platform));
    r.printline(s.project.sysdesc.maintitle.str());
    r.printline(c.host.projectcaption());
    const std::optional<int> unit = activeunit(c, NoUnitText::SelectByMouse, true);
    if (!unit) return Prepared::Ready;
    const int u = *unit;
    if (u < 1 || u > maxUnits) return Prepared::Ready;

    r.printline("The selected unit is " + maskfigure(u, "####  ") + s.project.units[at(u)].name.str());
    // Each column leaves a blank after the widest text of the one before it
    // (a concentration such as "-8.535e-07" has ten characters, a share
    // " 1.147e-12" ten, fbio eight), so that no tab of a column, nor the
    // collection marker, cuts a digit of its neighbour; the blank last cell
    // stands past the widest Cout.
    constexpr long cincolumn = 35, fecolumn = 46, biocolumn = 57, coutcolumn = 66, endcolumn = 77;
    r.printcols(1, "COMPOUND NAME", cincolumn, "  Cin  ", fecolumn, " fe air", biocolumn, "Removal", coutcolumn,
                " Cout ", endcolumn, " ");
    r.printcols(1, "", cincolumn, " (PPMW)", fecolumn, " ", biocolumn, " fbio", coutcolumn, " (ppmw) ", endcolumn,
                " ");

    const int type = s.project.units[at(u)].type;
    const bool collection = type >= 3 && type <= 12;
    const FigureMask bio("  #.###");
    double A = 0;
    std::string lastfe;
    StoppedCompounds stopped;
    Prepared prepared = preparesums(c);
    if (prepared == Prepared::NoExit) return prepared;
    {
        // The runs start from list position 1 and its Update; when they end,
        // the compound chosen, its results and its label are as before the
        // report.
        KeptResults kept(s.project, s.calc, *s.calcwindow);
        s.calc.compoundindex = 1;
        s.calc.curcompound = listcompound(s, 1);
        updatefirst(c);
        prepared = percompoundruns(c, true, [&](int i, const compoundsumrec&) {
            const resultrec& res = s.calc.unitresults[at(u)];
            std::string cin, cout;
            if (res.uwflow > 0) {
                cin = fmtnum(realconcentration(res.cin / res.uwflow * 1000));
                cout = fmtnum(realconcentration(res.cout / res.uwflow * 1000));
            }
            lastfe = collection ? "*" : " " + sharefigure(emittedshare(s.project, s.calc, u));
            r.printcols(1, fitcolumn(trimright(listcompound(s, i).name), cincolumn - 1), cincolumn, cin, fecolumn,
                        lastfe, biocolumn, bio.apply(res.fbio), coutcolumn, cout, endcolumn, "");
            A += res.e;
        }, &stopped);
    }
    if (prepared == Prepared::NoExit) return prepared;

    if (lastfe != "*") {
        r.printline(rule(50));
        if (stopped.totals())
            r.printline("TOTAL ALL COMPOUNDS                    " + maskfigure(A, "scientific") + " g/s air emissions");
        stopped.leftout(r);
        // What the shares divide: fe air all that enters the unit, as the
        // all-unit report divides it.
        for (const char* line : feairlegend) r.printline(line);
        r.printline("Removal fbio: the share biodegraded.");
    } else {
        r.printline("* collection units may release emissions elsewhere.  Do not use this report for overall emissions.");
    }
    closereport(c, Closing{true, true});
    return prepared;
}

} // namespace tarven::reports
