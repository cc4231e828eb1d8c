/*
 * Builds five reports on how far compounds are recovered from wastewater: three over the project's
 * compounds and two over the whole database. For a row, a compound is copied into the work record
 * of a ReportEstimation, its missing properties are filled in there, and then fr is taken from its
 * K at 100 C in a standard steam stripper, the fm values from the test-method estimate and fe from
 * a correlation with hl or from a full calculation. The steps share that one work record, so their
 * order counts: the record is completed before figures are read from it. A report that runs to its
 * end closes with a "#" line and returns true; the early exits return false without it.
 */
#include "compoundtools/fractionreports.h"

#include "compoundtools/dbscan.h"
#include "compoundtools/recovery.h"
#include "compoundtools/selection.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/keptresults.h"
#include "engine/sums.h"
#include "engine/system.h"
#include "estimation/estimationchain.h"
#include "estimation/unitprops.h"
#include "estimation/vaporpressure.h"
#include "properties/cas.h"
#include "session/session.h"
#include "treatment/stripper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarven::compoundtools {

namespace {

// Ceiling for fr in the tables that go through cappedfraction. The other two reports, cmdcompdfr
// and cmddetailedfr, do not apply it, so the same compound can show a higher fr there.
constexpr float kFrCap = 0.99f;
// Both database scans stop at this record even when the database holds more. Record numbers
// therefore have at most four digits, which leaves a blank between number and name in the five
// columns numberedname keeps free.
constexpr long kDatabaseLimit = 4999;

// Five blanks and the name at column 1, then the number over its start; the
// name cut so that a blank stands before column `next`.
void numberedname(std::string& line, long k, const std::string& name, long next) {
    // The name goes first because it brings the five blanks the number is then written over. With
    // k = 42, "42" stands in columns 1 and 2 and the name starts at column 6. In the opposite
    // order the blanks would wipe out the number.
    writebefore(line, 1, "     " + name, next);
    writecolumn(line, 1, std::to_string(k));
}

// An empty result passes through unchanged, so the callers can leave the column blank. A value of
// 0.997 becomes 0.99. NaN needs its own test because it compares false with the cap; it too is
// shown as 0.99.
std::optional<float> cappedfraction(const StandardStripper& st, const compoundrec& rec) {
    std::optional<float> fr = stripperfraction(st, rec);
    if (fr && (*fr > kFrCap || std::isnan(*fr))) *fr = kFrCap;
    return fr;
}

// The database record of a compound, blank for one without a number.
compoundrec masterof(const Session& s, const compoundrec& rec) {
    return rec.number > 0 ? s.databases.compounds.master(rec.number) : compoundrec{};
}

// The list's count is held between 0 and lastCompound because the callers use it as the upper
// bound when they index project.compounds, counting from 1.
int projectcount(Session& s) { return std::clamp(s.mainview().list3().count(), 0, lastCompound); }

// The footnote of the fm25D values that are no fraction, when a report
// wrote one.
void overfootnote(Report& r, bool over) {
    if (over) r.printline(std::string(kFm25dOverNote));
}

// The test-method columns of the database tables: fm25D and fm305, or the
// correlation text in both with "(M)" before fr. True when fm25D is written
// as no fraction.
bool methodcolumns(std::string& line, const MethodFractions& m, const FigureMask& mask) {
    // A compound with usable fragments gets two separate figures, each cut off before the next
    // column. The return value reports only what was written into the line; the caller decides
    // whether the line is printed and so whether the footnote is due.
    if (m.structured) {
        writefigure(line, kFm25dColumn, m.fm25dtext(&mask), kFm305Column);
        writefigure(line, kFm305Column, masked(mask, m.fm305), kFeColumn);
        return !m.fm25d;
    } else {
        writecolumn(line, kFm25dColumn, m.corr);
        writecolumn(line, kFm305Column, m.corr);
        writecolumn(line, kMarkColumn, "(M)");
    }
    return false;
}

} // namespace

// One row for each project compound that has a database number. A figure that cannot be had is
// replaced by a phrase in its column, and the phrase sets a flag that brings its explanation at
// the foot. With an empty project the heading is already in the report when false is returned.
bool cmdcompdfr(Session& s) {
    BusyScan busy(s);
    Report& r = s.report;
    r.clear();
    r.reportcount = 5;
    r.pagetable() = "5";
    r.setline(1, "         SELECTED COMPOUND PROPERTIES");
    r.setline(2, "  " + s.listfile + "   " + reportdate(s));
    r.setline(3, "  ");
    r.setline(4, "Compound name                                fr        fm25D     fm305     fe"
                 "         40F mg/dscf   70F mg/dscf");
    r.setline(5, "  ");
    const int n = projectcount(s);
    if (n == 0) return false;
    ReportEstimation est(s);
    const StandardStripper stripper = standardstripper();
    const FigureMask fe3("#.###"), vc("#.###E-00");
    bool over = false, nok100 = false, noantoine = false, nogroups = false;
    for (int i = 1; i <= n; ++i) {
        compoundrec& rec = est.record;
        // The assignment copies the compound into the work record, replacing the previous one
        // completely, so nothing estimated for one row carries over into the next.
        rec = s.project.compounds[static_cast<std::size_t>(i)];
        if (rec.number <= 0) continue;
        // A project compound as imported may lack the K at 100 C and the
        // Antoine constants that fr and the vapour concentrations rest on:
        // the work record is completed as the calculation completes it (the
        // project list is not changed).
        std::string note;
        est.autopropsnote(note);
        std::string line(110, ' ');
        writecolumn(line, 2, trimmedName(rec));
        // This is a local copy of the database record. It decides whether the fragments are usable
        // and is handed to the Antoine completion, which has to come before the method fractions
        // and the vapour concentrations that follow.
        compoundrec master = masterof(s, rec);
        const bool structured = unifaccodeflag(master) == 1;
        antoinecompletion(est.ctx, master, structured);
        const MethodFractions m = methodfractions(est.ctx, i, structured);
        // After the test-method estimate, which gives a missing K at 100 C.
        if (const std::optional<float> fr = stripperfraction(stripper, rec)) {
            writecolumn(line, 45, fmtnum(*fr));
        } else {
            writecolumn(line, 45, "no K100");
            nok100 = true;
        }
        if (structured) {
            writecolumn(line, 55, m.fm25dtext());
            writecolumn(line, 65, fmtnum(m.fm305));
            over = over || !m.fm25d;
        } else {
            writecolumn(line, 55, "no groups");
            writecolumn(line, 65, "no groups");
            nogroups = true;
        }
        // The stored hl is turned into the y/x ratio here, since fetable is given the ratio and
        // not hl itself.
        const float H = rec.hl * static_cast<float>(kRatioPerHl);
        writecolumn(line, 75, masked(fe3, fetable(H)));
        // Both constants are tested before the vapour concentrations are worked out: B must be
        // positive, while A may have either sign but not be zero. Otherwise both columns say so.
        if (rec.antoineb > 0.0f && rec.antoinea != 0.0f) {
            double c40 = 0.0, c70 = 0.0;
            vapourconcentrations(rec, c40, c70);
            writecolumn(line, 90, masked(vc, c40));
            writecolumn(line, 101, masked(vc, c70));
        } else {
            writecolumn(line, 90, "no Antoine");
            writecolumn(line, 101, "no Antoine");
            noantoine = true;
        }
        r.printline(line);
    }
    // The rule is drawn when at least one note follows it, so a table without gaps ends directly
    // with its "#" line.
    if (over || nok100 || noantoine || nogroups)
        r.printline("________________________________________________________");
    overfootnote(r, over);
    if (nok100) r.printline("no K100 fr not available: no K at 100 C, estimated or stored.");
    if (noantoine) r.printline("no Antoine vapour concentrations not available: no Antoine coefficients.");
    if (nogroups) r.printline("no groups fm25D and fm305 not available: fragments unspecified.");
    r.printline("#");
    return true;
}

// Unlike cmdcompdfr, this list also takes compounds without a database number. Rows carry the
// compound's place in the project, so a skipped name of three characters or fewer leaves a gap in
// the numbering.
bool cmdshourtlist(Session& s) {
    ReportEstimation est(s, 25.0);
    BusyScan busy(s);
    // Each heading over its column; "(M)", after fm305, marks both fm values
    // as taken from the molecular weight.
    constexpr long cK = 47, cH = 59, c25 = 71, c305 = 79, cM = 86, cFr = 91, cCas = 98, cRemark = 112;
    const std::string head = columnline(120, {{1, "   COMPOUND NAME  "}, {cK, "H 100C"}, {cH, "K 25C"}, {c25, "fm 25D"},
                                              {c305, "fm 305"}, {cFr, "fr"}, {cCas, "CAS"}});
    const std::string units = columnline(120, {{cK, "(y/x)"}, {cH, "(y/x)"}});
    Report& r = s.report;
    headingblock(r, "         SELECTED COMPOUND RECOVERY PROPERTIES", reportdate(s), head, units);

    const StandardStripper stripper = standardstripper();
    const FigureMask fm4("#.####"), fr3("#.###");
    const int n = projectcount(s);
    bool over = false;
    for (int i = 1; i <= n; ++i) {
        compoundrec& rec = est.record;
        rec = s.project.compounds[static_cast<std::size_t>(i)];
        std::string trimmed = rec.name;
        if (trimtext(trimmed).size() <= 3) continue;
        std::string note;
        est.autopropsnote(note);
        const std::optional<float> fr = cappedfraction(stripper, rec);
        // A compound without a database number is judged by its own code.
        const compoundrec master = rec.number > 0 ? masterof(s, rec) : rec;
        const bool structured = unifaccodeflag(master) == 1;
        // The constants pass through local variables and are stored back together with the vapour
        // pressure at 25 C, so the record's four values come from the same estimate. This happens
        // before methodfractions, so that step starts after the constants are in place.
        if (rec.antoineb == 0.0f && structured) {
            float vp = 0.0f, A = rec.antoinea, B = rec.antoineb, C = rec.antoinec;
            vpfromboil(est.ctx, vp, A, B, C);
            rec.vp25 = vp;
            rec.antoinea = A;
            rec.antoineb = B;
            rec.antoinec = C;
        }
        const MethodFractions m = methodfractions(est.ctx, i, structured);
        // 160 wide, so that "listed " and the whole reference text stand.
        std::string line(160, ' ');
        numberedname(line, i, trimmedName(rec), cK);
        // A constant of a million y/x or more keeps a blank before the next
        // column: it loses decimals.
        writecolumn(line, cK, fitted(rec.k100, 4, cH - cK - 1));
        const float H = rec.hl * static_cast<float>(kRatioPerHl);
        if (H > 0.0f) writecolumn(line, cH, fitted(H, 4, c25 - cH - 1));
        writecolumn(line, c25, structured ? m.fm25dtext(&fm4) : m.corr);
        over = over || (structured && !m.fm25d);
        writecolumn(line, c305, structured ? masked(fm4, m.fm305) : m.corr);
        if (!structured) writecolumn(line, cM, "(M)");
        if (fr) writecolumn(line, cFr, masked(fr3, *fr));
        writecolumn(line, cCas, castext(rec));
        // A record with a reference for its hl shows that reference; any other shows the note that
        // autopropsnote left while completing the record.
        writecolumn(line, cRemark, rec.hlref > 0 ? "listed " + reftext(est.refs, rec) : note);
        r.printline(line);
    }
    recoveryfootnotes(r);
    overfootnote(r, over);
    r.printline("#");
    return true;
}

// Here fe comes from running the treatment system itself for every numbered record, not from the
// correlation. Project slot 1 holds the first database record, calculated once before the loop,
// and slot 2 takes each record in turn. That is why the borrowed slots and results have to be kept
// before anything is written to them.
bool cmdtreatment(Session& s) {
    if (!databaseready(s)) return false;
    Project& p = s.project;
    Calc& calc = s.calc;
    calc.propworklist.setNumber(PropWorkList::kEvaluationTemperature, 25);
    BusyScan busy(s);
    // What the report borrows (project compounds 1 and 2, the wastes'
    // concentrations of compound 2, the compound chosen and the editor's
    // slot, the results of the compounds it calculates and the label that
    // names them), put back on every way out.
    KeptResults kept(p, calc, *s.calcwindow);
    ReportEstimation est(s);

    Report& r = s.report;
    headingblock(r, "         DATA BASE COMPOUND RECOVERY PROPERTIES", reportdate(s), recoveryheading(false), "  ");
    const StandardStripper stripper = standardstripper();
    Engine e = s.engine();
    const ScanStart start(e);

    // A network that cannot be calculated is told once, and every record
    // then shows fe 0.
    const bool exit = checkentrance(e) != 0;

    const long records = s.databases.compounds.recordCount();
    compoundrec& rec = est.record;
    // Slot 1 must be filled and calculated before the loop, which from then on replaces slot 2
    // alone. A first record that cannot be read ends the command, and the borrowed state is still
    // put back.
    if (exit && records >= 1) {
        if (!readrecord(s, 1, rec)) return false;
        est.autoprops();
        p.compounds[1] = rec;
        calc.editslot = 1;
        clearhead(calc);
        calccompounds(e, 1);
    }
    const FigureMask fm4("#.####"), fe3("#.###");
    const long last = std::min(records, kDatabaseLimit);
    bool ok = true, over = false;
    // A stop by the user ends the loop but is not a failure: ok stays true, and the rows reached
    // so far get their footnotes and the closing "#".
    for (long k = 1; k <= last && calc.stopflag != 1; ++k) {
        busy.step(k);
        std::string line(80, ' ');
        for (int w = 1; w <= lastWaste; ++w) {
            float c = 0.0f; // wastes 10 on carry nothing of the vehicle compound
            // Wastes 1 to 5 get 0.05 each, 6 and 7 get 0.04 and 8 and 9 get 0.01, together 0.25 +
            // 0.08 + 0.02 = 0.35. The values are set again for each record, so every compound is
            // calculated from the same load.
            if (w <= 5) c = 0.05f;
            else if (w <= 7) c = 0.04f;
            else if (w <= 9) c = 0.01f;
            p.wastes[static_cast<std::size_t>(w)].conc[2] = c;
        }
        if (!readrecord(s, k, rec)) {
            ok = false;
            break;
        }
        // Blank records are passed over without a row. The row number is the record number k, so
        // the printed numbers can have gaps.
        if (blankrecord(rec)) continue;
        if (!trimmedName(rec).empty()) est.autoprops();
        p.compounds[2] = rec;
        calc.editslot = 2;
        double fe = 0.0;
        // fe keeps its 0 when the network has no usable entrance or the record has no number.
        // Otherwise the head is cleared before the run, and the emission sum is read at once,
        // before the next record's results take its place.
        if (exit && rec.number >= 1) {
            clearhead(calc);
            calccompounds(e, 2);
            fe = findsums(p, calc).sumEmis;
        }
        const std::optional<float> fr = cappedfraction(stripper, rec);
        numberedname(line, k, trimmedName(rec), kMarkColumn);
        if (fr) writefigure(line, kFrColumn, masked(fm4, *fr), kFm25dColumn);
        compoundrec master = masterof(s, rec);
        const bool structured = unifaccodeflag(master) == 1;
        antoinecompletion(est.ctx, master, structured);
        const bool notfraction = methodcolumns(line, methodfractions(est.ctx, static_cast<int>(k), structured), fm4);
        writefigure(line, kFeColumn, masked(fe3, fe), kCasColumn);
        writecolumn(line, kCasColumn, castext(rec));
        // An excluded class is tested after the row is complete, and its row is dropped. The
        // footnote flag is raised only with a printed row, so the note never refers to a value the
        // reader cannot find.
        if (!excludedclass(rec)) {
            r.printline(line);
            over = over || notfraction;
        }
    }
    // Stands before the test of ok so that a failed read also passes through it.
    showprogress(e, -1);
    if (!ok) return false;
    recoveryfootnotes(r);
    overfootnote(r, over);
    s.mainview().showSheet(std::max(0, s.window.currentsheet - 1));
    r.printline("#");
    return true;
}

// A single compound in prose, with the intermediate figures behind fr. The stripping part is
// written for any selected compound; the test-method and fe parts need a database number.
bool cmddetailedfr(Session& s) {
    BusyScan busy(s);
    Report& r = s.report;
    const int n = projectcount(s);
    int i = s.calc.compoundindex;
    // A selection outside the project falls back to compound 1. With an empty project that is
    // still a valid element to take the heading's name from, and the command returns false after
    // the heading.
    if (i < 1 || i > n) i = 1;
    const compoundrec& selected = s.project.compounds[static_cast<std::size_t>(i)];
    r.clear();
    r.reportcount = 3;
    r.pagetable() = "3";
    r.setline(1, "      SELECTED COMPOUND PROPERTIES");
    r.setline(2, "  " + fixedText(selected.name, compoundfield::nameWidth) + "   " + reportdate(s));
    r.setline(3, "  ");
    if (n == 0) return false;

    ReportEstimation est(s);
    compoundrec& rec = est.record;
    rec = selected;
    // The record completed as the calculation and the other compound
    // reports complete it (its K at 100 C among the rest), on the report's
    // copy: its figures never wait for another command to store them.
    if (rec.number > 0) est.autoprops();
    r.printline("Steam stripping removal____");
    const StandardStripper st = standardstripper();
    r.printline("  The estimated steam stripper performance is as follows:    ");
    r.printline("   inlet moles steam/mol wastewater: " + fmtnum(st.inverse));
    r.printline("   internal moles steam/mol wastewater: " + fmtnum(st.vapour));
    r.printline("   outlet moles treated water/mol inlet wastewater: " + fmtnum(st.outlet));

    float N = 0.0f;
    const float N0 = st.stages;
    // N0 is the number of actual trays and tablefactor gives the theoretical number N for this
    // compound. Their quotient is the tray efficiency: 10 actual and 4 theoretical trays would
    // print 0.4. With no trays the efficiency is shown as 0 instead of dividing by zero.
    tablefactor(rec, N, N0);
    r.printline("  The Henry's law constant at 100 deg. C is " + fmtnum(rec.k100) + " (y/x)");
    r.printline("  The number of actual trays are " + maskfigure(N0, "##.##"));
    r.printline("  The tray efficiency is estimated as " + maskfigure(N0 != 0.0f ? N / N0 : 0.0f, "#.###"));
    r.printline("  The number of theoretical trays are " + maskfigure(N, "##.##"));
    // The stripper keeps moles of steam per mole of water, and stagefactor is given the
    // reciprocal: 0.05 becomes 20. Without steam the ratio is passed as 0, which avoids the
    // division.
    float ratio = st.inverse > 0.0f ? 1.0f / st.inverse : 0.0f;
    float fr = 0.0f;
    stagefactor(rec.k100, fr, N, ratio);
    r.printline("  The estimated fraction removed is  " + masked(FigureMask("#.###"), fr));
    r.printline(" ");
    r.printline("Method 25D/305 recovery____");
    if (rec.number > 0) {
        compoundrec master = masterof(s, rec);
        const bool structured = unifaccodeflag(master) == 1;
        if (master.antoineb == 0.0f && structured) {
            r.printline("  Antoine coefficients are missing. Estimate from UNIFAC fragments.");
            // The derivation goes into this report.
            EstimationContext shown{rec, est.mixture, s.databases, est.worklist, r, s.platform.messages};
            // Details are switched on for this one call and off again straight after, so the
            // estimates that follow do not write their steps into the report.
            r.printdetails = 1;
            antoinecompletion(shown, master, structured);
            r.printdetails = 0;
        }
        if (structured) {
            const MethodFractions m = methodfractions(est.ctx, i, structured);
            r.printline(m.fm25d ? "  The Method 25D estimated recovery is " + fmtnum(*m.fm25d)
                                : "  The Method 25D estimated recovery is above 1, no fraction: it reads the carbon "
                                  "as methane.");
            r.printline("  The Method 305 estimated recovery is " + fmtnum(m.fm305));
        } else {
            r.printline("Fragments unspecified, cannot estimate method recovery");
        }
        const float H = rec.hl * static_cast<float>(kRatioPerHl);
        r.printline(" ");
        r.printline("Estimate fe from treatment system____");
        r.printline("  The fe value is estimated from a correlation with hl");
        r.printline("  The hl value is " + fmtnum(H) + " (y/x)");
        r.printline("  The fe value is estimated as " + masked(FigureMask("#.#####"), fetable(H)));
    }
    r.printline("#");
    return true;
}

// Same scan as cmdtreatment, but fe comes from the correlation with hl, so no project slot is
// touched and no network is needed. It adds the columns for hl and K1 and a remark on where the
// constant comes from.
bool cmdyyy(Session& s) {
    if (!databaseready(s)) return false;
    ReportEstimation est(s, 25.0);
    BusyScan busy(s);
    Engine e = s.engine();
    showprogress(e, 0);
    Report& r = s.report;
    headingblock(r, "         DATA BASE COMPOUND RECOVERY PROPERTIES", reportdate(s), recoveryheading(true), "  ");
    const StandardStripper stripper = standardstripper();
    const FigureMask fr2("#.##"), fm4("#.####"), fe3("#.###"), hmask("0.###e+##");
    const long last = std::min(s.databases.compounds.recordCount(), kDatabaseLimit);
    compoundrec& rec = est.record;
    bool over = false;
    // eachrecord puts each record into rec before it calls the function below; a return inside
    // that function skips just the one record, and the scan goes on. A false result means the
    // reading failed, and the report is then left without footnotes and "#".
    const bool read = eachrecord(s, busy, last, rec, [&](long k) {
        // The stored hl is saved before the completion, which may fill it in. Tested afterwards,
        // an estimated constant could not be told from a stored one, and the remark would cite a
        // reference for it.
        const float H0 = rec.hl;
        std::string note;
        const bool hascode = est.autopropsnote(note) == 1;
        const std::string name = trimmedName(rec);
        // The test is written as not greater than zero so that a molecular weight that is NaN is
        // skipped as well.
        if (name.empty() || !(rec.mw > 0.0f)) return;
        const std::string remark = H0 > 0.0f ? trimtail(reftext(est.refs, rec))
                                   : hascode ? "Estimated from UNIFAC aqueous parameters"
                                             : "UNIFAC missing, estimated from defaults.";
        showprogress(e, static_cast<double>(k + 1) / 22.0);
        std::string line(150, ' ');
        const std::optional<float> fr = cappedfraction(stripper, rec);
        std::string upper = name;
        // The cast to unsigned char is required: toupper is undefined for the negative values a
        // plain char can hold for letters beyond ASCII.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        numberedname(line, k, upper, kMarkColumn);
        if (fr) writefigure(line, kFrColumn, masked(fr2, *fr), kFm25dColumn);
        compoundrec master = masterof(s, rec);
        const bool structured = unifaccodeflag(master) == 1;
        antoinecompletion(est.ctx, master, structured);
        const bool notfraction = methodcolumns(line, methodfractions(est.ctx, static_cast<int>(k), structured), fm4);
        const float H = rec.hl * static_cast<float>(kRatioPerHl);
        writefigure(line, kFeColumn, masked(fe3, fetable(H)), kCasColumn);
        writecolumn(line, kCasColumn, castext(rec));
        writecolumn(line, kHlColumn, hmask.apply(H));
        writefigure(line, kK1Column, masked(fe3, rec.k1), kRemarkColumn);
        writecolumn(line, kRemarkColumn, remark);
        if (!excludedclass(rec)) {
            r.printline(line);
            over = over || notfraction;
        }
    });
    showprogress(e, -1);
    if (!read) return false;
    recoveryfootnotes(r);
    overfootnote(r, over);
    r.printline("#");
    return true;
}

} // namespace tarven::compoundtools
