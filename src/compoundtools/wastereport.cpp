// The waste report: waste 1 compound by compound (liquid and equilibrium gas
// concentrations, the receptor's concentration and weather), and the lowest
// temperature at which each waste's equilibrium headspace carries a flame.
#include "compoundtools/compoundreports.h"

#include "compoundtools/dbscan.h"
#include "core/columnline.h"
#include "core/mapposition.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "estimation/estimationchain.h"
#include "estimation/groupestimates.h"
#include "estimation/groupmethods.h"
#include "estimation/phadjust.h"
#include "estimation/unifacestimates.h"
#include "estimation/unitprops.h"
#include "session/compoundestimates.h"
#include "session/session.h"

#include <algorithm>
#include <array>

namespace tarven::compoundtools {

namespace {

constexpr int kReceptorType = 57;
constexpr int kFlameWastes = 10;
// Both ends of the flame scan are tried, in whole degrees. The upper end must stay below 1500,
// because the flame test divides by 1500 - T.
constexpr int kScanFrom = -40;
constexpr int kScanTo = 750;

// The clamp keeps compound loops from 1 to n within lastCompound, whatever the list holds; an
// empty list gives 0 and the loops do nothing.
int projectcount(Session& s) { return std::clamp(s.mainview().list3().count(), 0, lastCompound); }

// The waste's pH is taken from the number at the front of its color text.
double wastepH(const wasterec& w) { return leadingnumber(w.color.str()); }

// The receptor table of waste 1; false when no calculation filled receptor
// row 1.
bool receptortable(Session& s, ReportEstimation& est) {
    const Project& p = s.project;
    const auto& rows = s.calc.receptors;
    const int owner = rows[1].receptorowner;
    // Returns before the report is touched, so the caller has to clear it on false.
    if (owner == 0) return false;
    int row = 1;
    // The last row with the same owner as row 1 wins: owners 4, 4, 7, 4 in rows 1 to 4 give row 4.
    for (int k = 1; k <= receptorRows; ++k)
        if (rows[static_cast<std::size_t>(k)].receptorowner == owner) row = k;
    const wasterec& w1 = p.wastes[1];
    const double T1 = w1.temp;
    const double pH1 = wastepH(w1);

    Report& r = s.report;
    r.clear();
    // Has to agree with the number of heading lines set below.
    r.reportcount = 6;
    r.pagetable() = "6";
    r.setline(1, "         SELECTED COMPOUND WASTE COMPOUND CHARACTERISTICS");
    r.setline(2, "         Waste 1 at " + fmtnum(T1) + " Deg.C   pH= " + fmtnum(pH1) + "   " + reportdate(s));
    r.setline(3, "  ");
    r.setline(4, "Compound name                                Conc          Henry law      Equilibrium   downwind");
    r.setline(5, "                                             Liquid        (g/M3 gas per    gas         conc.   ");
    r.setline(6, "                                        (ppmw,g/M3)        (g/M3 liq)       (ppmv)      (ug/m3)  ");

    // The weather comes from the receptor unit that owns the row, else from
    // the first receptor unit.
    int U = 0;
    if (owner >= 1 && owner <= maxUnits && p.units[static_cast<std::size_t>(owner)].type == kReceptorType) U = owner;
    for (int u = 1; u <= maxUnits && U == 0; ++u)
        if (p.units[static_cast<std::size_t>(u)].type == kReceptorType) U = u;
    // With no receptor unit at all, U is the owner number as it stands, which the checks above did
    // not accept as a receptor; this is why the unit is later read through a clamp.
    if (U == 0) U = owner;

    const FigureMask e3("0.000E+00");
    const int n = projectcount(s);
    for (int i = 1; i <= n; ++i) {
        compoundrec& rec = est.record;
        // rec refers to est.record, so autoprops completes this copy and the project's own
        // compound stays as it is here.
        rec = p.compounds[static_cast<std::size_t>(i)];
        std::string trimmed = rec.name;
        // Names of three characters or fewer after trimming count as empty slots. The printed
        // number is still i, so numbers in the table can have gaps.
        if (trimtext(trimmed).size() <= 3) continue;
        const double c = w1.conc[static_cast<std::size_t>(i)];
        est.autoprops();
        double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, H = 0;
        compoundprops(rec, p, est.scratch, k1, kmax, dl, dv, vp, H, T1, -pH1);
        const double Hyx = 55555.0 * H;
        const double Hc = 298.0 * 0.000734 * Hyx / (T1 + 275.0);
        // A compound without molecular weight shows no gas concentration.
        const double E = rec.mw > 0.0f ? 18.0 * Hyx * c / rec.mw : 0.0;
        std::string line(120, ' ');
        // The five leading blanks hold room for the number, which goes over the same column next;
        // the name therefore has to be written first.
        writecolumn(line, 1, "     " + trimmedName(rec));
        writecolumn(line, 1, std::to_string(i));
        writecolumn(line, 46, e3.apply(c));
        writecolumn(line, 61, e3.apply(Hc));
        writecolumn(line, 76, e3.apply(E));
        writecolumn(line, 91, e3.apply(rows[static_cast<std::size_t>(row)].conc[static_cast<std::size_t>(i)]));
        writecolumn(line, 105, castext(rec));
        r.printline(line);
    }
    r.printline("________________________________________________________");
    const unitrec& u = p.units[static_cast<std::size_t>(std::clamp(U, 0, maxUnits))];
    std::string lat, lon;
    unitlatlong(p, U, lat, lon);
    r.printline("Name of the receptor: " + u.name.str());
    r.printline("Location of receptor: " + std::string(" y= ") + lat + "; x= " + lon);
    // The stored length is divided by 100 and held to at least 0.01: 350 prints as 3.5, and 0
    // prints as 0.01.
    r.printline("Wind speed (10 m,m/s): " + numtext(std::max(u.leng / 100.0f, 0.01f)));
    r.printline("Wind angle from north (degrees clockwise): " + numtext(u.cmr));
    // Values below 1 count as not set and print as 4; likewise a reflection factor of -0.2 or
    // lower prints as 1 on the next line.
    r.printline("Stability of the wind: " + numtext(u.cmdrop < 1.0f ? 4.0f : u.cmdrop));
    r.printline("Reflection factor: " + numtext(u.vent <= -0.2f ? 1.0f : u.vent));
    r.printline("Temperature of the wind: " + numtext(u.rad) + " deg.C");
    r.printline("#");
    return true;
}

} // namespace

// Scans upward one degree at a time and returns the first temperature at which the summed flame
// contributions pass the limit, which makes it the lowest. A result of kScanTo can also mean that
// no temperature passed. conc runs parallel to compounds, both from 0, and needs at least as many
// entries.
int flametemperature(EstimationContext& ctx, const std::vector<compoundrec>& compounds, const std::vector<double>& conc,
                     double pH, HenryAt henry) {
    // Each compound's flame factor K = G / (1.8 x 30 x 0.29), once.
    std::vector<double> K(compounds.size(), 0.0);
    std::array<unifac::mixcomprec, unifac::kMaxComponents + 1> comps{};
    for (std::size_t i = 0; i < compounds.size(); ++i) {
        // Written as a negated test so that a NaN concentration is skipped too. The factor does
        // not depend on temperature, so it is worked out here and not inside the scan.
        if (!(conc[i] > 0.0)) continue;
        K[i] = groupconstant(ctx.mixture, comps, compounds[i], ctx.databases.compounds) / (1.8 * 30.0 * 0.29);
    }
    for (int T = kScanFrom; T <= kScanTo; ++T) {
        double S = 0.0;
        for (std::size_t i = 0; i < compounds.size(); ++i) {
            // Leaves out compounds that can add nothing, and keeps the division by mw below from
            // meeting zero.
            if (!(conc[i] > 0.0) || K[i] == 0.0 || !(compounds[i].mw > 0.0f)) continue;
            // The callback gets the compound twice: as the context's current record and as a
            // number counted from 1, hence i + 1.
            ctx.curcompound = compounds[i];
            double Ht = henry(ctx, static_cast<double>(T), static_cast<int>(i) + 1);
            // The pH correction has to come between the Henry value and the sum that uses it.
            phadjust(compounds[i], ctx.messages, Ht, pH);
            S += K[i] * conc[i] * Ht / compounds[i].mw;
        }
        // The sum needed falls as T rises: it must exceed 1540 at -40 degrees, 1475 at 25 and 750
        // at 750.
        if (S / (1500.0 - T) > 1.0) return T;
    }
    return kScanTo;
}

// The Henry source the waste report hands to flametemperature; of the two results of henryunifac
// only hl is used.
double henryat(EstimationContext& ctx, double T, int compound) {
    // Both start at 0: a compound whose activity coefficient comes out 0
    // adds nothing at this temperature.
    double yx = 0.0, hl = 0.0;
    henryunifac(ctx, T, compound, yx, hl);
    return hl;
}

// Prints the receptor table if there is one, then the flame temperatures, which do not depend on
// it. It also changes the project: completed compounds are written back.
bool cmdwastereport(Session& s) {
    BusyScan busy(s);
    ReportEstimation est(s);
    Project& p = s.project;
    // Without a receptor row the previous report would still be in place, so it is emptied before
    // the second table is added.
    if (!receptortable(s, est)) {
        s.report.clear();
        s.report.reportcount = 0;
    }
    Report& r = s.report;
    r.printline("         ESTIMATED EXPLOSIVE WASTE TEMPERATURES");
    r.printline("  Flame propigation predicted from equilibrium headspace concentrations");
    r.printline("        Correction for pH effects, if specified.");
    r.printline("                                 Conc        Minimum T      TOC");
    r.printline("  Waste number                  (ppmw)        (Deg. C)     (ppmw)");
    // The project compounds are completed and stored back.
    const int n = projectcount(s);
    // This copy has to be taken before the loop below overwrites the compounds; the closing note
    // compares the two states.
    const ProjectCompounds before = p.compounds;
    for (int i = 1; i <= n; ++i) {
        est.record = p.compounds[static_cast<std::size_t>(i)];
        est.autoprops();
        p.compounds[static_cast<std::size_t>(i)] = est.record;
    }
    // Slot 0 is dropped, so project compound i is element i - 1 here and in conc.
    const std::vector<compoundrec> compounds(p.compounds.begin() + 1, p.compounds.begin() + 1 + n);
    for (int w = 1; w <= kFlameWastes; ++w) {
        const wasterec& waste = p.wastes[static_cast<std::size_t>(w)];
        // Wastes without a positive flow get no line.
        if (!(waste.flow > 0.0f)) continue;
        std::string line(120, ' ');
        writecolumn(line, 1, numtext(w) + "   " + waste.name.str());
        std::vector<double> conc(static_cast<std::size_t>(n));
        double C = 0.0, toc = 0.0;
        for (int i = 1; i <= n; ++i) {
            const double c = waste.conc[static_cast<std::size_t>(i)];
            conc[static_cast<std::size_t>(i - 1)] = c;
            if (!(c > 0.0)) continue;
            C += c;
            // groupsums is passed no compound, so the record has to be set first.
            est.record = compounds[static_cast<std::size_t>(i - 1)];
            double M = 0.0, carbon = 0.0, chlorine = 0.0;
            groupsums(est.ctx, M, carbon, chlorine);
            // Carbon's share of the group mass, weighted by concentration: 100 ppmw with carbon 72
            // of M 78 adds about 92.3. A compound with M of 0 still counts in C but not in the
            // TOC.
            if (M > 0.0) toc += c * carbon / M;
        }
        // Entries of conc that are not positive stay in the vector, which keeps it aligned with
        // compounds; the scan skips them itself.
        const int T = flametemperature(est.ctx, compounds, conc, wastepH(waste), henryat);
        writecolumn(line, 34, fmtnum(C));
        writecolumn(line, 49, fmtnum(T));
        writecolumn(line, 59, fmtnum(toc));
        r.printline(line);
    }
    // What the report stored in the project compounds, and that the figures
    // of the last Update are of them as they were.
    r.printline("  ");
    for (const std::string& line : storedestimatesnote("The waste report", storedestimates(before, p, n)))
        r.printwrapped(line);
    r.printline("#");
    return true;
}

} // namespace tarven::compoundtools
