#include "reports/summaries/plantbalance.h"

#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/gaslinks.h"
#include "engine/sums.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/treatment.h"
#include "session/session.h"
#include "treatment/aeratedbasin.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace tarven::reports {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

bool activatedsludge(int type) { return type == 28 || type == 29 || type == 30; }

// "u:t" of the first column, each number in plain number text.
std::string unitlabel(int u, int type) { return numtext(u) + ":" + numtext(type); }

// The second heading line of both reports: the project title and the
// current compound's name.
std::string titleline(const Session& s) {
    return "  " + fixedText(s.project.sysdesc.maintitle.str(), 40) + "   " +
           fixedText(s.calc.curcompound.name, compoundfield::nameWidth);
}

// The unit volume (m3) and water flow (m3/h) of an activated sludge unit.
double unitvolume(const unitrec& u) { return static_cast<double>(u.rad) * u.cmr * u.cmdrop; }
double unitflow(const unitrec& u) { return u.wflow / 1000.0 * 3600.0; }

} // namespace

aeration unitaeration(const unitrec& unit) {
    if (unit.type == 30) {
        // Its sixth and seventh parameters are surface fractions; the model
        // serves the turbulent surface with aerators of a fixed power.
        const double count = submergedaerators(static_cast<double>(unit.cmarea) * unit.rad * unit.cmr);
        return {static_cast<float>(count), static_cast<float>(submergedAeratorPower)};
    }
    return {unit.vent, unit.uvent};
}

void activatedsludgesummary(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    calculatechosen(c, true);

    countedopening(r, "3");
    r.printline("         ACTIVATED SLUDGE WASTEWATER TREATMENT   " + reportdate(s.platform));
    r.printline(titleline(s));
    if (stoppedreport(r, s.calc)) {
        closereport(c, Closing{false, false});
        return;
    }
    r.printline("  ");
    r.printline("  ");

    const FigureMask fraction("#.####"), hours("###.###");
    const Project& p = s.project;
    const int last = p.unitcount < maxUnits ? p.unitcount : maxUnits;
    auto unitrow = [&](int u, const std::string& c35, const std::string& c45, const std::string& c55,
                       const std::string& c65) {
        const unitrec& unit = p.units[at(u)];
        r.printcols(1, unitlabel(u, unit.type), 10, unit.name.str(), 35, c35, 45, c45, 55, c55, 65, c65);
    };
    auto headings = [&](const char* last65, const char* units65) {
        r.printcols(1, "No.", 10, "Name", 35, " air", 45, "exit", 55, "removal", 65, last65);
        r.printcols(1, "", 10, "", 35, "(fe)", 45, "(fo)", 55, "(fbio)", 65, units65);
        r.printline("  ");
    };
    // The residence time (hours) of a unit with water flow.
    auto residence = [](const unitrec& unit, double& hrt) {
        const double Q = unitflow(unit);
        if (!(Q > 0)) return false;
        hrt = unitvolume(unit) / Q;
        return true;
    };

    // A load below what the traces of the wastes bring is none.
    const double floor = tracefloor(p, s.calc);
    r.printline("  ");
    r.printline("  Fraction of unit loadings___________");
    headings("HRT /n aer", "hours");
    for (int u = 1; u <= last; ++u) {
        const unitrec& unit = p.units[at(u)];
        const resultrec& res = s.calc.unitresults[at(u)];
        // A share of what traces alone bring is none.
        if (!activatedsludge(unit.type) || !(res.cin > 0 && res.cin >= floor)) continue;
        double hrt = 0;
        // Without water flow the unit has no residence time: its cell stays empty.
        const std::string time = residence(unit, hrt) ? hours.apply(hrt) : std::string();
        unitrow(u, fraction.apply(res.e / res.cin), fraction.apply(res.cout / res.cin),
                fraction.apply(res.crem / res.cin), time + "/" + numtext(unitaeration(unit).count));
    }

    r.printline(" ");
    r.printline("  ");
    r.printline("  Fraction of overall loading to system__________");
    headings("cum HRT /n aer", "hours");
    Engine e = c.engine();
    const float S = c.sums.findsums(e).sumWaste;
    float fe = 0, fo = 0, fr = 0;
    double H = 0, Vt = 0, Pt = 0;
    for (int u = 1; S > 0 && u <= last; ++u) {
        const unitrec& unit = p.units[at(u)];
        if (!activatedsludge(unit.type)) continue;
        const resultrec& res = s.calc.unitresults[at(u)];
        const double X = p.isExit(u) ? res.cout : 0.0;
        double hrt = 0;
        if (residence(unit, hrt)) H += hrt;
        const aeration a = unitaeration(unit);
        unitrow(u, fraction.apply(res.e / S), fraction.apply(X / S), fraction.apply(res.crem / S),
                hours.apply(H) + "/" + numtext(a.count));
        fe += static_cast<float>(res.e / S);
        fo += static_cast<float>(X / S);
        fr += static_cast<float>(res.crem / S);
        Vt += unitvolume(unit);
        Pt += static_cast<double>(a.count) * a.power;
    }
    if (S == 0) r.printline("No waste: edit or recalculate before viewing.");
    r.printcols(1, "TOTALS FOR ACT.SLUDGE UNITS", 37, " ", 35, fraction.apply(fe), 45, fraction.apply(fo), 55,
                fraction.apply(fr), 65, hours.apply(H));
    if (S > 0) r.printline("Totals  " + numtext(fe + fo + fr));

    r.printline(" ");
    r.printline(" ");
    r.printline("  ");
    r.printline("  Concentrations in units__________");
    r.printcols(1, "No.", 10, "Name", 35, " inlet", 45, "exit", 55, "fe", 65, "fe tot");
    r.printcols(1, "", 10, "", 35, "(ppmw)", 45, "(ppmw)", 55, "", 65, "");
    r.printline("  ");
    // C: all that entered the unit of the last waste addition, in number
    // order; E: what the activated sludge units since emitted, and T what
    // they emitted and removed. fe tot is E as a share of all that reached
    // the row's unit: what enters it and what the units before it took out
    // on the way, but never less than C (so that units in series share the
    // waste addition's load). A unit that also gets what a side branch
    // brings divides by that too.
    double C = 0, E = 0, T = 0;
    const UnitNeighbours near(p);
    for (int u = 1; u <= last; ++u) {
        const unitrec& unit = p.units[at(u)];
        const resultrec& res = s.calc.unitresults[at(u)];
        if (res.cwaste > 0) {
            C = balanceofunit(p, s.calc, u, near).entering;
            E = 0;
            T = 0;
        }
        if (!activatedsludge(unit.type) || !(unit.wflow > 0) || !(S > 0)) continue;
        // Without water through the unit no concentration is defined.
        const bool flows = res.uwflow > 0;
        const std::string inlet = flows ? fmtnum(realconcentration(res.cin / res.uwflow * 1000)) : std::string();
        const std::string outlet = flows ? fmtnum(realconcentration(res.cout / res.uwflow * 1000)) : std::string();
        // Before any unit with a waste addition (C still 0) neither share
        // has a base: both cells stay blank, never a 0 that is no share.
        std::string unitfe, total;
        if (C > 0) {
            unitfe = fmtnum(res.cin > 0 && res.cin >= floor ? static_cast<double>(res.e) / res.cin : 0.0);
            E += res.e;
            const double reached = std::max(C, balanceofunit(p, s.calc, u, near).entering + T);
            total = fmtnum(reached > 0 ? E / reached : 0.0);
            T += static_cast<double>(res.e) + res.crem;
        }
        unitrow(u, inlet, outlet, unitfe, total);
    }
    r.printline("* fe tot is the total fraction emitted based on the last waste addition.");
    r.printline("  (unit number sequence)");
    r.printline(" ");

    for (int u = 1; u <= last; ++u) {
        const unitrec& unit = p.units[at(u)];
        if (!activatedsludge(unit.type)) continue;
        r.printline("Settings for first activated sludge unit..");
        r.printline("biomass (g/l) =" + numtext(unit.rsv2));
        r.printline("total compound loading (g/s)" + numtext(S));
        if (Vt > 0) r.printline("Average agitation power per volume (hp/m3) =" + numtext(static_cast<float>(Pt / Vt)));
        r.printline(unit.rsv5 == 1 ? "plug flow in unit" : unit.rsv5 == 0 ? "complete mix in unit" : "");
        break;
    }
    closereport(c, Closing{false, false});
}

void compoundmaterialbalance(ReportContext& c) {
    calculateselected(c);
    Session& s = c.session;
    Report& r = s.report;
    const Project& p = s.project;
    const Calc& calc = s.calc;

    countedopening(r, "3");
    r.printline("         WASTEWATER TREATMENT MATERIAL BALANCE  " + reportdate(s.platform));
    r.printline(titleline(s));
    r.printline("  ");
    if (stoppedreport(r, calc)) {
        closereport(c, Closing{false, false});
        return;
    }
    stalereport(r, s);
    r.printcols(1, "No.", 10, "Name", 35, " load", 45, "air", 55, "exit", 65, "removal ");
    r.printcols(1, "", 10, "", 35, "(g/s)", 45, "(g/s)", 55, "(g/s)", 65, "(g/s)");
    r.printline(rule(80));

    const FigureMask load("#.## E+00"), annual("##0.### Mg emis/yr.");
    const int last = p.unitcount < maxUnits ? p.unitcount : maxUnits;
    // Each row's figures and the totals under them are the same figures: a
    // load below what the traces of the wastes bring is none in both, any
    // other load in both whole, however small.
    const double floor = tracefloor(p, s.calc);
    auto shown = [&](double v) { return static_cast<float>(realload(v, floor)); };
    // The link a unit's gas stream feeds, looked up in lists built once.
    const GasTableScope lists(s.project, s.calc.gasneighbours);
    float F = 0, E = 0, B = 0, X = 0, R = 0;
    auto exitload = [&](int u) { return shown(p.isExit(u) ? calc.unitresults[at(u)].cout : 0.0f); };
    // What a unit removes, sends to control or, as a land unit, keeps.
    auto removal = [&](int u) { return shown(removedload(calc.unitresults[at(u)])); };
    auto emission = [&](int u) { return shown(calc.unitresults[at(u)].e); };
    // The units the project holds: a free slot (a deleted unit's) is none.
    for (int u = 1; u <= last; ++u) {
        const unitrec& unit = p.units[at(u)];
        if (unit.type == 0) continue;
        const resultrec& res = calc.unitresults[at(u)];
        double divertload = 0, divertflow = 0;
        c.sums.wastescan(p, calc, u, divertload, divertflow);
        // What enters the system at the unit: its wastes (a gas stream's
        // too, where it enters) and what forms in it, with its DIVERT
        // wastes, which the total leaves out.
        double waste = 0, formed = 0;
        unitsystemloads(p, calc, u, waste, formed);
        const float loadin = shown(waste + divertload + formed);
        std::string removaltext = load.apply(removal(u)) + std::string(26, ' ');
        if (emission(u) > 0) {
            // The unit's annual emission over the removal text from its 14th character.
            std::string annualtext = annual.apply(static_cast<double>(emission(u)) * 0.36 * 0.24 * 365.25);
            annualtext.resize(std::min(annualtext.size(), removaltext.size() - 13));
            removaltext.replace(13, annualtext.size(), annualtext);
        }
        r.printcols(1, unitlabel(u, unit.type), 10, unit.name.str(), 35, load.apply(loadin), 45,
                    load.apply(emission(u)), 55, load.apply(exitload(u)), 65, removaltext);
        F = F + loadin - shown(divertload);
        E = E + emission(u);
        B = B + emission(u) * res.yearshare;
        X = X + exitload(u);
        R = R + removal(u);
    }
    r.printline(rule(80));
    const double Q = totalwaterflow(p);
    r.printcols(1, "TOTALS FOR ALL UNITS", 37, " ", 35, load.apply(F), 45, load.apply(E), 55, load.apply(X), 65,
                load.apply(R));
    constexpr double poundsPerYear = 3600.0 * 24 * 365.25 / 453.6;
    auto annuallines = [&](const std::string& head, double v) {
        r.printline(head + fmtnum(v * megagramsPerYear365) + " Mg/yr (" + fmtnum(v * poundsPerYear) + " lb/yr)");
    };
    annuallines("Total emissions for all units   ", E);
    if (calc.daysflag == 1) annuallines("Total emissions (corrected days) ", B);
    else if (calc.daysflag == 2)
        r.printline("Some wastes are only part time.  Do multiple projects and time average the results.");
    if (F > 0) {
        // With all the loading formed in units no waste flow divides it.
        if (Q > 0) {
            const double perMillionGallons = (E / 453.6) / (Q / 1000000 / 3.785);
            r.printline("Total emissions per total flow  " + fmtnum(E / Q) + " g/L (" + fmtnum(perMillionGallons) +
                        " lb/million gal.)");
        }
        r.printline("Total loading of compound   " + maskfigure(F, "#.#### g/s. ") +
                    maskfigure(F * megagramsPerYear365, "(##0.### Mg/yr.)") +
                    maskfigure(F * poundsPerYear, "(##0.### lb/yr.)"));
        r.printline("Total fraction air emissions   " + maskfigure(E / F, "#.####"));
        // A balance that closes to within single precision shows 0.
        const float M = static_cast<float>(settled(F - E - X - R, 0.5e-6 * F));
        r.printline("MATERIAL BALANCE  " + numtext(M) + "   PERCENT DIFFERENCE = " + numtext(100 * M / F));
    }
    r.printline("  ");
    r.printline("  Loading is the compound added to  or generated in the system.");
    r.printline("  exit is from entire project system, not the unit.");
    r.printline("  removal is compound conversion in the system.");
    r.printline("@NEW PAGE");

    const FigureMask fraction("#.####");
    r.printcols(1, "No.", 10, "Name", 35, " air", 45, "exit", 55, "removal", 65, " ");
    // The empty last text stands past "(fbio+fcont)", which its tab would cut at 65.
    r.printcols(1, "", 10, "", 35, "(fe)", 45, "(fo)", 55, "(fbio+fcont)", 68, "");
    r.printline(rule(80));
    float fe = 0, fo = 0, fr = 0;
    for (int u = 1; F > 0 && u <= last; ++u) {
        const unitrec& unit = p.units[at(u)];
        if (unit.type == 0) continue;
        // The shares of the figures the first table shows.
        const float a = emission(u) / F, x = exitload(u) / F, m = removal(u) / F;
        r.printcols(1, unitlabel(u, unit.type), 10, unit.name.str(), 35, fraction.apply(a), 45, fraction.apply(x), 55,
                    fraction.apply(m), 65, "");
        fe += a;
        fo += x;
        fr += m;
    }
    r.printline(rule(80));
    r.printcols(1, "TOTALS FOR ALL UNITS", 37, " ", 35, fraction.apply(fe), 45, fraction.apply(fo), 55,
                fraction.apply(fr), 65, "");
    if (F > 0) r.printline("Totals  " + numtext(fe + fo + fr));
    r.printline("  Loading is the compound added to or generated in the system.");
    r.printline(" fe is the fraction of the loading that is emitted to the air.       ");
    r.printline(" fo is the fraction of the loading that remains in the project. ");
    r.printline(" removal is the fraction of the losding that is converted to another compound.");
    closereport(c, Closing{false, false});
}

} // namespace tarven::reports
