#include "reports/summaries/treatment.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/wastecodes.h"
#include "estimation/groupestimates.h"
#include "reports/summaries/emissionsummaries.h"
#include "session/session.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace tarven::reports {

namespace {

// The database number of ammonia, whose carbon the overall sum leaves out.
constexpr int ammonia = 75;

// g/s to lb/yr over a 365.25-day year with 453.6 g per lb.
constexpr double poundsPerYear = 365.25 * 24 * 3600 / 453.6;

std::string scientific(double v) { return maskfigure(v, "scientific"); }

// Summary I's error column of a compound without load, as wide as the
// error mask's text.
constexpr std::string_view noLoadError = " no load   (";

} // namespace

// The date is joined to the title without a separator, so callers end the title with the blanks
// they want. Both summaries call this before preparesums, so the headings are already in the
// report when a NoExit return follows.
void summaryheadings(ReportContext& c, const std::string& title) {
    Session& s = c.session;
    Report& r = s.report;
    countedopening(r, "");
    r.printline(title + reportdate(s.platform) + "   " + reporttime(s.platform));
    r.printline(s.project.sysdesc.maintitle.str());
    r.printline(c.host.projectcaption());
}

void correcteddayslines(Report& r, std::int16_t daysflag, std::string_view emission, double ce,
                        std::string_view loading, double cl, bool withloading) {
    if (daysflag == 1) {
        // Both figures come from the same g/s value over 365.25 days: ce = 2 gives 63.1152 Mg/yr
        // and about 139143 lb/yr.
        r.printline(std::string(emission) + fmtnum(megagramsPerYear365 * ce) + " Mg/yr (" + fmtnum(ce * poundsPerYear) +
                    " lb/yr)");
        if (withloading)
            r.printline(std::string(loading) + fmtnum(megagramsPerYear365 * cl) + " Mg/yr (" +
                        fmtnum(cl * poundsPerYear) + " lb/yr)");
    } else if (daysflag == 2) {
        r.printline("Some wastes are only part time.  Do multiple projects and time average the results.");
    }
}

namespace {

// An index outside 0 to lastCompound yields entry 0 instead of reading past the array.
const compoundrec& listcompound(const Session& s, int i) {
    return s.project.compounds[static_cast<std::size_t>(i >= 0 && i <= lastCompound ? i : 0)];
}

// Carbon emitted with the compound's emission rate (g/s): its groups' carbon
// weight over its molecular weight; nothing without a molecular weight.
double carbonemitted(Session& s, float rate) {
    const float mw = s.calc.curcompound.mw;
    // The negated comparison also catches a NaN weight, and it keeps a zero divisor out of the
    // division below.
    if (!(mw > 0)) return 0;
    EstimationContext ctx{s.calc.curcompound, s.calc.mixture, s.databases, s.calc.propworklist, s.report,
                          s.platform.messages};
    double molweight = 0, carbon = 0, chlorine = 0;
    // The sums are those of curcompound, not of a compound passed in. With carbon 72 and mw 78, a
    // rate of 0.13 g/s counts as 0.12 g/s of carbon.
    groupsums(ctx, molweight, carbon, chlorine);
    return carbon * rate / mw;
}

} // namespace

double totalwaterflow(const Project& project) {
    double f = 0;
    for (int u = 1; u <= project.unitcount && u <= maxUnits; ++u) {
        const unitrec& unit = project.units[static_cast<std::size_t>(u)];
        for (std::int16_t w : {unit.waste, unit.waste2, unit.waste3}) {
            // Indexes out of range are skipped, while 0 passes and adds whatever flow wastes[0]
            // holds.
            if (w < 0 || w > lastWaste) continue;
            const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
            // A gas stream carries no water.
            if (waste.code.str().compare(0, 6, "DIVERT") != 0 && !isgaswaste(waste)) f += waste.flow;
        }
    }
    return f;
}

Prepared treatmentsummary1(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    // The list position selected on entry, counted from 1; anything lower becomes 1. It is kept
    // because the loop below overwrites curcompound.
    const int remembered = s.calc.compoundindex < 1 ? 1 : s.calc.compoundindex;

    summaryheadings(c, "WASTEWATER TREATMENT SUMMARY I   ");
    r.printline("COMPOUND                                RATE    ________ Fraction____________");
    r.printcols(1, "", 40, " (g/s)", 48, " Air", 57, "Removal", 65, " Exit ", 73, "Adsorb   error       emissions");
    r.printline(rule(80));

    const Prepared prepared = preparesums(c);
    // Returns before the carbon sum is reset, so this report leaves the sum of an earlier run as
    // it was.
    if (prepared == Prepared::NoExit) return prepared;

    const FigureMask emis(" #.#####"), remov("  #.####"), exit(" #.####"), ads("0.0000  "), error(" 0.0000    ("),
        annual("0.00E+00 Mg/yr)");
    double w = 0, h = 0;
    StoppedCompounds stopped;
    s.compoundsums.overallcarbonsum = 0;
    const int count = c.host.compoundlistcount();
    for (int i = 1; i <= count && i <= lastCompound; ++i) {
        const compoundrec& compound = listcompound(s, i);
        // An entry without a positive number gets no row, but its position is still counted, so i
        // keeps matching the position c.sums is asked for.
        if (compound.number <= 0) continue;
        // Must come before carbonemitted, which takes the molecular weight and the groups from
        // curcompound.
        s.calc.curcompound = compound;
        if (const std::string note = c.sums.stopped(i); !note.empty()) {
            r.printcols(1, trimright(compound.name), 40, stoppedfigures);
            stoppednote(r, note);
            stopped.stopped(compound.name);
            // Skipping the rest of the loop keeps the compound out of w, h and the carbon sum.
            continue;
        }
        const compoundsumrec sums = c.sums.sums(i);
        const float load = systemload(sums);
        // The emitted figure is a share of the load: a load of 4 g/s with a share of 0.25 emits 1
        // g/s, which is 31.536 Mg/yr in the row's last cell before masking.
        const float rate = load * sums.sumEmis;
        // The printed shares are separate parts of the load: the removal
        // counts what control devices take, the exit what leaves dissolved
        // beside the adsorbed share; the error is what they leave of 1.
        const rowshares shares = rowsharesof(sums);
        // Below the column's last digit the difference is rounding: 0.
        const float err = static_cast<float>(settled(shares.error, 0.00005));
        // A compound that enters no unit has no balance to fail: its
        // error column says it has no load.
        const std::string errortext = load > 0 ? error.apply(err) : std::string(noLoadError);
        r.printcols(1, trimright(compound.name), 40, scientific(rate), 48, emis.apply(shares.air), 57,
                    remov.apply(shares.removal), 65, exit.apply(settled(shares.exit, 0.00005)), 73,
                    ads.apply(shares.adsorbed) + errortext + annual.apply(megagramsPerYear * rate));
        // A landfill, a waste pile or the soil of land treatment keeps what
        // it does not emit: its own line, the share under the exit's.
        keptline(r, 65, exit, shares.kept);
        stopped.figured();
        w += rate;
        // Each rate is weighted with its compound's sumannual: a rate of 2 with a weight of 0.5
        // adds 1. The result is printed only when the days flag is 1.
        h += static_cast<double>(sums.sumannual) * rate;
        if (compound.number != ammonia) s.compoundsums.overallcarbonsum += carbonemitted(s, rate);
    }

    r.printline(rule(80));
    if (stopped.totals()) {
        r.printline("TOTAL ALL COMPOUNDS                    " + scientific(w) + " g/s air emissions");
        // The total uses the 365.25-day factor and the rows the 365-day one: 10 g/s is 315.576
        // Mg/yr here and 315.36 in the rows' column.
        r.printline("TOTAL ALL COMPOUNDS                    " + scientific(megagramsPerYear365 * w) +
                    " Mg/yr air emissions");
        correcteddayslines(r, s.calc.daysflag, "Total emissions (corrected days)       ", h, {}, 0, false);
    }
    stopped.leftout(r);

    closepages(r);
    hideprogress(c);
    c.host.showsheet(0);
    c.host.repaint();
    // The list counts rows from 0, so position 3 is row 2. A position past the end of the list is
    // not set, but the click below runs in either case.
    if (remembered <= count) c.host.setcompoundlistindex(remembered - 1);
    c.host.compoundlistclick();
    c.host.showreport();
    return prepared;
}

Prepared treatmentsummary2(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;

    summaryheadings(c, "WASTEWATER TREATMENT SUMMARY II ");
    r.printline("COMPOUND                                RATE     Fraction     RATE  loading");
    r.printline("                                       (g/s)       Air      (lb/day)  ppmw");

    const double flow = totalwaterflow(s.project);
    const Prepared prepared = preparesums(c);
    if (prepared == Prepared::NoExit) return prepared;

    const FigureMask fraction("   #.#####"), perday("   #.#####"), ppmw(" ######.###");
    // e, t and g add up emission, load and generation in g/s; ce and cl are the emission and the
    // waste loading weighted with sumannual for the corrected-days lines.
    double e = 0, t = 0, g = 0, ce = 0, cl = 0;
    StoppedCompounds stopped;
    const int count = c.host.compoundlistcount();
    for (int i = 1; i <= count && i <= lastCompound; ++i) {
        const compoundrec& compound = listcompound(s, i);
        if (compound.number <= 0) continue;
        if (const std::string note = c.sums.stopped(i); !note.empty()) {
            stoppedrow(r, 80, 2, compound.name, 40, note);
            stopped.stopped(compound.name);
            continue;
        }
        const compoundsumrec sums = c.sums.sums(i);
        const float load = systemload(sums);
        const float rate = load * sums.sumEmis;
        std::string line = lineimage(80);
        writecolumn(line, 2, trimright(compound.name));
        writecolumn(line, 40, scientific(rate));
        // The air share stays blank for a compound without a waste load.
        if (sums.sumWaste > 0) writecolumn(line, 50, fraction.apply(sums.sumEmis));
        // Converts g/s to lb/day with 454 g per lb: 1 g/s gives about 190.31.
        writecolumn(line, 60, perday.apply(static_cast<double>(rate) * 3600 * 24 / 454));
        // Load in g/s over flow in L/s is g/L, and the factor 1000 makes it mg/L, taken as ppmw:
        // 0.5 g/s in 10 L/s gives 50. Without water flow the cell stays blank, which avoids a
        // division by zero.
        if (flow > 0) writecolumn(line, 70, ppmw.apply(load / flow * 1000));
        storeline(r, std::move(line));
        stopped.figured();
        e += rate;
        t += load;
        g += sums.sumGeneration;
        ce += static_cast<double>(sums.sumannual) * rate;
        cl += static_cast<double>(sums.sumannual) * sums.sumWaste;
    }

    const FigureMask annual("######.##");
    r.printline(rule(50));
    if (stopped.totals()) {
        r.printline("TOTAL EMISSIONS ALL COMPOUNDS          " + scientific(e) + " g/s air emissions");
        r.printline("TOTAL EMISSIONS ALL COMPOUNDS          " + annual.apply(megagramsPerYear * e) +
                    " Mg/yr air emissions");
        r.printline("TOTAL LOADING                          " + annual.apply(megagramsPerYear * t) + " Mg/yr in waste");
        if (g > 0)
            r.printline("   Loading from generation from waste.." + annual.apply(megagramsPerYear * g) +
                        " Mg/yr in waste");
        correcteddayslines(r, s.calc.daysflag, "Total emissions (corrected days)       ", ce,
                           "Total loading (corrected days)         ", cl, true);
    }
    // The flow comes from the project's wastes alone, so it is printed even when the compound
    // totals are withheld.
    r.printline("TOTAL WATER FLOW                       " + maskfigure(flow, "####.##") + " L/s");
    stopped.leftout(r);

    // Tested before batchmode, so with both modes on the report ends without its "#" line.
    if (s.window.autonamemode == 1) return prepared;
    r.printline("#");
    if (s.window.batchmode == 1) return prepared;
    r.newpage(r.reportcount);
    hideprogress(c);
    c.host.showsheet(0);
    c.host.showreport();
    return prepared;
}

} // namespace tarven::reports
