#include "reports/summaries/emissionsummaries.h"

#include "core/columnline.h"
#include "core/compoundrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "reports/summaries/treatment.h"
#include "session/session.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string_view>

namespace tarven::reports {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

const compoundrec& listcompound(const Session& s, int i) { return s.project.compounds[at(i)]; }

// What the fractions of summaries III and IV divide and where the rest goes.
constexpr const char* summarythreelegend[] = {
    "Each fraction is a share of the compound entering the system (in its wastes and formed",
    "in units): emitted in collection, emitted in treatment and biodegraded; the rest leaves",
    "at the exits, goes to control devices or stays in land units (summary IV)."};
constexpr const char* summaryfourlegend[] = {
    "Each fraction is a share of the compound entering the system (in its wastes and formed",
    "in units): sent to control devices, emitted, remaining at the exits, biodegraded and kept",
    "in a landfill, waste pile or soil; together they make 1."};

// What the all-unit report's two shares divide: all that enters the unit,
// as the treatment summaries count it, not the water's load alone.
constexpr const char* allunitlegend[] = {
    "fe air and fe bio: the unit's emission and what it biodegrades, each over all the compound",
    "entering the unit (its water, the line air and vent-link gas that arrive, what forms in it)."};

// The compound columns of summary III's unit tables come five to a block;
// the column after the last compound is "All ".
constexpr int blockwidth = 5;
constexpr std::size_t tablewidth = 150;
constexpr long firsttablecolumn = 45;
constexpr long tablecolumnstep = 15;

long tablecolumn(int k) { return firsttablecolumn + tablecolumnstep * k; }

// One of summary III's tables by unit: its title and column caption, and
// the value of list position i at column c.
struct UnitTable {
    std::string title;
    std::string caption;
    double (*value)(const SystemSums& sums, int i, int c);
    bool totals;
};

double annualemission(const SystemSums& sums, int i, int c) {
    return megagramsPerYear * sums.column(i, c).colemission;
}

double outletconcentration(const SystemSums& sums, int i, int c) { return sums.column(i, c).colcout; }

// The unit tables of summary III: for each block of five compound columns
// (the last with "All "), the row of every used column at which any value
// the emission table prints there is above 0. The emission table carries the
// running totals of each compound and the grand total over its blocks.
void unittable(ReportContext& c, const std::vector<int>& positions, const UnitTable& table) {
    Session& s = c.session;
    Report& r = s.report;
    const SystemSums& sums = c.sums;
    const int n = static_cast<int>(positions.size());
    const int columns = sums.columncount();
    std::vector<double> running(at(n), 0.0);
    double grand = 0;

    // The value of table column idx (a position's index, n for "All ") at unit column col.
    auto valueat = [&](const UnitTable& t, int idx, int col) {
        if (idx < n) return t.value(sums, positions[at(idx)], col);
        double all = 0;
        for (int p : positions) all += t.value(sums, p, col);
        return all;
    };
    const UnitTable emissions{{}, {}, annualemission, true};

    for (int b = 0; b <= n; b += blockwidth) {
        const int last = std::min(b + blockwidth - 1, n);
        r.printline(table.title + reportdate(s.platform) + "   " + reporttime(s.platform));
        r.printline(s.project.sysdesc.maintitle.str());
        r.printline(table.caption);
        std::string head = lineimage(tablewidth);
        for (int k = 0; k < blockwidth; ++k) {
            const int idx = b + k;
            std::string name = idx < n ? std::string(trimends(listcompound(s, positions[at(idx)]).name))
                                       : (idx == n ? "All " : " ");
            // A name the next column's would overwrite ends a blank before it.
            if (k + 1 < blockwidth) name = fitcolumn(name, tablecolumnstep);
            writecolumn(head, tablecolumn(k), name);
        }
        storeline(r, std::move(head));
        r.printline("     ");

        for (int col = 1; col <= columns; ++col) {
            const int unit = sums.colunit(col);
            if (unit <= 0 || unit > maxUnits) continue;
            bool emits = false;
            for (int idx = b; idx <= last && !emits; ++idx) emits = valueat(emissions, idx, col) > 0;
            if (!emits) continue;
            std::string line = lineimage(tablewidth);
            writecolumn(line, 1, maskfigure(unit, "###"));
            writecolumn(line, 5, s.project.units[at(unit)].name.str());
            for (int idx = b; idx <= last; ++idx) {
                const double v = valueat(table, idx, col);
                writecolumn(line, tablecolumn(idx - b), fmtnum(v));
                if (idx < n) {
                    running[at(idx)] += v;
                    grand += v;
                }
            }
            storeline(r, std::move(line));
        }

        if (table.totals) {
            std::string line = lineimage(tablewidth);
            writecolumn(line, 5, "All units Mg/yr");
            for (int idx = b; idx <= last; ++idx)
                writecolumn(line, tablecolumn(idx - b), fmtnum(idx < n ? running[at(idx)] : grand));
            storeline(r, std::move(line));
        }
    }
    r.printline("#");
}

// The opening of summaries III and IV: the headings, the three caption lines
// of the compound table, and the sums of every compound made ready.
Prepared compoundsummaryopening(ReportContext& c, const std::string& title, const std::array<std::string_view, 3>& captions) {
    summaryheadings(c, title);
    for (std::string_view caption : captions) c.report().printline(caption);
    return preparesums(c);
}

// The positions of `positions` whose compound has figures: those whose
// calculation did not stop.
std::vector<int> figuredpositions(const SystemSums& sums, const std::vector<int>& positions) {
    std::vector<int> out;
    for (int i : positions)
        if (sums.stopped(i).empty()) out.push_back(i);
    return out;
}

// The row of list position i when its compound's calculation stopped: its
// name from `namecolumn`, the stop from `column` and the note under it, in
// a line `width` wide, counted in `stopped`; false, writing nothing, when
// the compound has figures.
bool stoppedrowat(ReportContext& c, StoppedCompounds& stopped, int i, std::size_t width, long namecolumn,
                  long column) {
    const std::string note = c.sums.stopped(i);
    if (note.empty()) return false;
    const compoundrec& compound = listcompound(c.session, i);
    stoppedrow(c.report(), width, namecolumn, compound.name, column, note);
    stopped.stopped(compound.name);
    return true;
}

// The compound table of summaries III and IV: a line `width` wide for every
// numbered list position with the compound's name from `namecolumn` and the
// texts `cells` gives at `columns`: the first always, the three fractions of
// what the wastes bring only for a compound they bring. A compound whose
// calculation stopped gets its stopped row in its place. `after`, when
// given, writes what follows a compound's row.
using CompoundCells = std::array<std::string, 4>;
StoppedCompounds compoundtable(ReportContext& c, const std::vector<int>& positions, std::size_t width,
                               long namecolumn, const std::array<long, 4>& columns,
                               const std::function<CompoundCells(int i, const compoundsumrec& sums)>& cells,
                               const std::function<void(const compoundsumrec& sums)>& after = {}) {
    StoppedCompounds stopped;
    for (int i : positions) {
        if (stoppedrowat(c, stopped, i, width, namecolumn, columns[0])) continue;
        const compoundsumrec sums = c.sums.sums(i);
        const CompoundCells texts = cells(i, sums);
        std::string line = lineimage(width);
        writecolumn(line, namecolumn, trimright(listcompound(c.session, i).name));
        writecolumn(line, columns[0], texts[0]);
        if (sums.sumWaste > 0)
            for (std::size_t k = 1; k < columns.size(); ++k) writecolumn(line, columns[k], texts[k]);
        storeline(c.report(), std::move(line));
        if (after) after(sums);
        stopped.figured();
    }
    return stopped;
}

// A text followed by the tab that ends its cell, written from its column.
void cell(std::string& line, long column, std::string_view text) { writecolumn(line, column, std::string(text) + "\t"); }

} // namespace

std::vector<int> numberedpositions(const Session& session, int count) {
    std::vector<int> out;
    for (int i = 1; i <= count && i <= lastCompound; ++i)
        if (listcompound(session, i).number > 0) out.push_back(i);
    return out;
}

double settled(double v, double resolution) { return std::fabs(v) < resolution ? 0.0 : v; }

void keptline(Report& r, long column, const FigureMask& mask, double kept) {
    if (settled(kept, 0.00005) > 0) r.printcols(1, "  kept in a landfill, waste pile or soil", column, mask.apply(kept));
}

bool wasteexists(const Project& project, int w) {
    if (w < 1 || w > lastWaste) return false;
    const wasterec& waste = project.wastes[at(w)];
    if (!trimends(waste.name.str()).empty() || waste.flow != 0) return true;
    for (float c : waste.conc)
        if (c != 0) return true;
    for (int u = 1; u <= project.unitcount && u <= maxUnits; ++u) {
        const unitrec& unit = project.units[at(u)];
        if (unit.type != 0 && (unit.waste == w || unit.waste2 == w || unit.waste3 == w)) return true;
    }
    return false;
}

std::string fitcolumn(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, width > 0 ? width - 1 : 0));
}

Prepared treatmentsummary3(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;

    const double flow = totalwaterflow(s.project);
    const Prepared prepared =
        compoundsummaryopening(c, "WASTEWATER TREATMENT SUMMARY III ",
                               {"COMPOUND                          Air loss  Fractions based on inlet waste",
                                "                                   total        fe         fe        fbio  ",
                                "                                   (Mg/yr)  collection treatment    removal  "});
    if (prepared == Prepared::NoExit) return prepared;
    const std::vector<int> positions = numberedpositions(s, c.host.compoundlistcount());

    const FigureMask annual("###.#####"), fraction("   #.####");
    double tm = 0, tc = 0, tl = 0, ce = 0, cl = 0;
    const auto row = [&](int, const compoundsumrec& sums) {
        const float load = systemload(sums);
        const float rate = load * sums.sumEmis;
        const double m = megagramsPerYear * rate;
        tm += m;
        tc += megagramsPerYear * load * sums.sumcollect;
        tl += load;
        ce += static_cast<double>(sums.sumannual) * rate;
        cl += static_cast<double>(sums.sumannual) * sums.sumWaste;
        // Half the last decimal of the mask: a share emitted wholly in
        // collection leaves no treatment share, not "-.".
        const float treated = sums.sumEmis - sums.sumcollect;
        return CompoundCells{annual.apply(m), fraction.apply(sums.sumcollect),
                             fraction.apply(static_cast<float>(settled(treated, 0.00005))),
                             fraction.apply(sums.sumRemov)};
    };
    const StoppedCompounds stopped = compoundtable(c, positions, 80, 2, {36, 46, 56, 66}, row);

    const FigureMask total("######.##");
    r.printline(rule(50));
    if (stopped.totals()) {
        for (const char* line : summarythreelegend) r.printline(line);
        r.printline("ALL COMPOUND TOTAL SUMMARY");
        r.printline("  COLLECTION SYSTEM EMISSIONS          " + total.apply(tc) +
                    " Mg/yr collection system air emissions");
        r.printline("  TREATMENT EMISSIONS                  " + total.apply(settled(tm - tc, 0.005)) +
                    " Mg/yr treatment air emissions");
        r.printline("  TOTAL AIR EMISSIONS                  " + total.apply(tm) + " Mg/yr total air emissions");
        r.printline("TOTAL LOADING                          " + total.apply(megagramsPerYear * tl) + " Mg/yr");
        correcteddayslines(r, s.calc.daysflag, "Total emissions (corrected days)       ", ce,
                           "Total loading (corrected days)         ", cl, true);
    }
    r.printline("TOTAL WATER FLOW                       " + maskfigure(flow, "####.##") + " L/s");
    stopped.leftout(r);
    r.printline("#");

    // The tables by unit show the compounds with figures; when every
    // compound stopped, there is nothing to show by unit.
    const std::vector<int> figured = figuredpositions(c.sums, positions);
    if (stopped.totals()) {
        unittable(c, figured,
                  {"Summary of compound emissions by unit ",
                   "Number   Name                               Air emissions by compound Mg/year", annualemission,
                   true});
        unittable(c, figured,
                  {"compound concentrations in unit exit ",
                   "Number   Name                               Concentrations of compound (ppmw)",
                   outletconcentration, false});
    }

    closereport(c, Closing{true, true});
    return prepared;
}

Prepared treatmentsummary4(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;

    const Prepared prepared =
        compoundsummaryopening(c, "WASTEWATER TREATMENT SUMMARY IV ",
                               {"COMPOUND                                Control  Fractions based on inlet waste",
                                "                                         fract.      fe        fr        fbio",
                                "                                                  system     remain    removal"});
    if (prepared == Prepared::NoExit) return prepared;
    const int count = c.host.compoundlistcount();

    const FigureMask fraction("#.####");
    // A stopped compound's row says so: the table has no totals to leave it out of.
    // What a land unit keeps has its own line under the row, its share under
    // the share remaining at the exits, as in summary I.
    const StoppedCompounds stopped = compoundtable(
        c, numberedpositions(s, count), 85, 1, {42, 52, 62, 72},
        [&](int, const compoundsumrec& sums) {
            return CompoundCells{fraction.apply(sums.sumcontrol), fraction.apply(sums.sumEmis),
                                 fraction.apply(sums.sumExit), fraction.apply(sums.sumRemov)};
        },
        [&](const compoundsumrec& sums) {
            if (sums.sumWaste > 0) keptline(r, 62, fraction, sums.sumRemain);
        });
    r.printline(rule(50));
    // The legend of the fractions, where there are any.
    if (stopped.totals())
        for (const char* line : summaryfourlegend) r.printline(line);
    r.printline("#");

    std::string head = lineimage(85);
    writecolumn(head, 1, "Acid base balance ");
    writecolumn(head, 32, "Acid mols/M3");
    writecolumn(head, 47, "Base mols/M3");
    r.printline(head);
    // The acids and bases of every list position in mol/m3 (ppm over the
    // molecular weight); a compound without a molecular weight adds nothing.
    for (int w = 1; w <= 10; ++w) {
        if (!wasteexists(s.project, w)) continue;
        const wasterec& waste = s.project.wastes[at(w)];
        double acid = 0, base = 0;
        for (int i = 1; i <= count && i <= lastWaste; ++i) {
            const compoundrec& compound = listcompound(s, i);
            if (!(compound.mw > 0)) continue;
            const char kind = kindLetter(compound);
            const double mol = static_cast<double>(waste.conc[at(i)]) / compound.mw;
            if (kind == 'k') acid += mol;
            else if (kind == 'b') base += mol;
        }
        std::string line = lineimage(85);
        writecolumn(line, 1, "WASTE " + numtext(w));
        writecolumn(line, 32, fmtnum(acid));
        writecolumn(line, 47, fmtnum(base));
        r.printline(line);
    }

    closereport(c, Closing{true, true});
    return prepared;
}

Prepared allunitemissions(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    countedopening(r, "");
    const Prepared prepared = preparesums(c);
    if (prepared == Prepared::NoExit) return prepared;
    constexpr std::size_t width = 120;
    // The compounds whose calculation stopped are named once, before the
    // unit pages, which list the compounds with figures.
    const std::vector<int> numbered = numberedpositions(s, c.host.compoundlistcount());
    StoppedCompounds stopped;
    for (int i : numbered)
        if (!stoppedrowat(c, stopped, i, width, 1, 45)) stopped.figured();
    if (!stopped.names().empty()) {
        stopped.leftout(r, "The unit pages", "No unit page is shown");
        r.printline("#");
    }
    const std::vector<int> positions = figuredpositions(c.sums, numbered);

    const FigureMask exponent("0.###e+##"), decimals("0.#####");
    for (int col = 1; col <= c.sums.columncount(); ++col) {
        const int u = c.sums.colunit(col);
        if (u <= 0 || u > maxUnits) continue;
        const unitrec& unit = s.project.units[at(u)];
        r.printline("SUMMARY FOR EMISSIONS AT UNIT " + maskfigure(u, "###0  ") + std::string(trimright(unit.name.str())) + "  " +
                    unittypetext(s, unit.type));
        r.printline(reportdate(s.platform) + "   " + reporttime(s.platform));
        r.printline("  ");
        std::string head = lineimage(width);
        cell(head, 1, "COMPOUND NAME");
        cell(head, 45, "conc in");
        cell(head, 57, "fe air");
        cell(head, 69, "fe bio");
        cell(head, 82, "conc out");
        cell(head, 95, "emissions");
        r.printline(head);
        head = lineimage(width);
        cell(head, 1, " ");
        cell(head, 45, "(ppmw)");
        cell(head, 57, "      ");
        cell(head, 69, "      ");
        cell(head, 82, "(ppmw)  ");
        cell(head, 95, "(g/s)");
        r.printline(head);

        for (int i : positions) {
            const sumcolumn v = c.sums.column(i, col);
            std::string line = lineimage(width);
            cell(line, 1, trimright(listcompound(s, i).name));
            cell(line, 45, exponent.apply(v.colcin));
            cell(line, 57, sharefigure(v.colfe));
            cell(line, 69, decimals.apply(v.colfbio));
            cell(line, 82, exponent.apply(v.colcout));
            cell(line, 95, exponent.apply(v.colemission));
            r.printline(line);
        }
        r.printline(rule(74));
        std::string total = lineimage(width);
        writecolumn(total, 1, "Total rate for all compounds\t \t \t \t \t");
        cell(total, 95, exponent.apply(c.sums.column(0, col).colemission));
        r.printline(total);
        for (const char* line : allunitlegend) r.printline(line);
        r.printline("#");
    }

    closereport(c, Closing{true, true});
    return prepared;
}

} // namespace tarven::reports
