// The Henry's law estimate reports: every database constant beside the
// aqueous UNIFAC estimate, beside the estimation chain's estimate made
// afresh, and beside three estimates in tab-separated fields; and the
// sources of the project compounds' constants and K1.
#include "compoundtools/henryreports.h"

#include "compoundtools/dbscan.h"
#include "compoundtools/selection.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "estimation/estimationchain.h"
#include "estimation/estimateflags.h"
#include "estimation/groupmethods.h"
#include "estimation/unifacestimates.h"
#include "session/session.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tarven::compoundtools {

namespace {

constexpr long kThreeMethodRecords = 2000;
constexpr const char* kNoGroups = "no UNIFAC groups";
constexpr const char* kMissing = "missing";
constexpr const char* kValidationHeading =
    "Compound name                                H(y/x,25C) estimated     ref.";
// What each listing's estimate is: the two give different numbers for one
// compound (acrylonitrile 6.54 and, afresh from its groups, another).
constexpr const char* kAqueousCalculation =
    "  estimated: UNIFAC aqueous parameters, x = 0.00001 in water at 25 C, times the record's vapor pressure";
constexpr const char* kChainCalculation =
    "  estimated: the estimation chain from the groups alone (Bp, vapor pressure, Antoine and Henry's law afresh)";
constexpr const char* kThreeMethodKey =
    "HL UNIFAC: the estimation chain with the record's other properties; HL UNIFAC mod.: UNIFAC aqueous "
    "parameters, x = 0.00001 in water at 25 C, times the vapor pressure";
// The indent of the line under a compound that says what its estimate
// rests on.
constexpr const char* kNoteIndent = "      ";

// The Henry's law constant as y/x by UNIFAC with the aqueous parameters:
// p25 x gamma / 760, gamma the activity coefficient of the compound at mole
// fraction 0.00001 in water at 25 C and p25 its vapour pressure (mmHg).
double aqueousestimate(ReportEstimation& est) {
    est.mixture.unifacaqueous(25.0, est.record, 1e-5, est.session.platform.messages);
    return static_cast<double>(est.record.vp25) * est.mixture.mixgamma[2] / 760.0;
}

// The sheet-title box shows the record number while a validation runs and
// its text from before afterwards.
class TitleProgress {
public:
    explicit TitleProgress(Session& s) : s_(s) {}
    ~TitleProgress() {
        const std::size_t sheet = static_cast<std::size_t>(std::clamp<int>(s_.window.currentsheet, 0, 10));
        s_.mainview().setSheetTitle(s_.project.sysdesc.sheettitle[sheet]);
    }
    void show(long n) {
        s_.mainview().setSheetTitle(numtext(n));
        s_.platform.events.giveTurn();
    }

private:
    Session& s_;
};

// A line of the three-method table: its fields separated by tabs, each but
// the last filled with blanks to its column's width and two more, so that
// the report window (which leaves the tabs out) shows them in columns and a
// tab-separated file gets one field a cell.
std::string threemethodline(const std::vector<std::string>& fields) {
    // CAS, number, name, stored constant, reference, three estimates.
    static constexpr std::size_t widths[] = {12, 10, 40, 12, 40, 10, 10};
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) line += '\t';
        line += fields[k];
        if (k + 1 < fields.size() && k < std::size(widths))
            line.append(widths[k] + 2 - std::min(fields[k].size(), widths[k]), ' ');
    }
    return line;
}

// The validation listings: every record's constant beside an estimate at
// 25 C.
ListingFrame validationframe(std::string title, std::string calculation) {
    ListingFrame f{std::move(title), kValidationHeading, "  ", 25.0, structurefoot()};
    f.line3 = std::move(calculation);
    return f;
}

} // namespace

bool cmdunifacaqueous(Session& s) {
    if (!databaseready(s)) return false;
    TitleProgress title(s);
    const ListingFrame frame =
        validationframe("         DATA BASE HL UNIFAC Aqueous Estimation Validation", kAqueousCalculation);
    return databaselisting(s, frame, [&](ReportEstimation& est, Report& r, long n) {
        compoundrec& rec = est.record;
        std::string line(100, ' ');
        writecolumn(line, 1, trimmedName(rec));
        writecolumn(line, 45, fmtnum(rec.hl * static_cast<float>(55555)));
        // UNIFAC needs the compound's groups: a compound without them is
        // said so on its line.
        const bool coded = est.autoprops() == 1;
        const std::string estimate = coded ? fmtnum(aqueousestimate(est)) : std::string(kNoGroups);
        writecolumn(line, 75, reftext(est.refs, rec));
        writecolumn(line, 57, estimate);
        r.printline(line);
        // An estimate whose mixture lacks a pair says so under its line.
        if (coded)
            if (const std::string lacking = henrypairnote(est.ctx, rec.number); !lacking.empty())
                r.printline(kNoteIndent + lacking);
        title.show(n);
    });
}

bool cmduniface(Session& s) {
    if (!databaseready(s)) return false;
    TitleProgress title(s);
    EstimateFlagBook book;
    return databaselisting(s, validationframe("         DATA BASE HL Estimation Validation", kChainCalculation),
                           [&](ReportEstimation& est, Report& r, long n) {
        est.ctx.flagbook = &book;
        compoundrec& rec = est.record;
        std::string line(100, ' ');
        writecolumn(line, 1, trimmedName(rec));
        writecolumn(line, 45, fmtnum(rec.hl * static_cast<float>(55555)));
        rec.hl = rec.vp25 = rec.bp = rec.solubility = 0.0f;
        rec.antoinea = rec.antoineb = rec.antoinec = 0.0f;
        rec.mw = rec.logkow = rec.k100 = 0.0f;
        const bool coded = est.autoprops() == 1;
        if (coded) {
            writecolumn(line, 57, fmtnum(rec.hl * static_cast<float>(55555)));
            writecolumn(line, 75, numtext(rec.hlref));
        }
        r.printline(line);
        if (coded) {
            // A UNIFAC estimate on a missing pair is flagged; where the chain
            // took another estimate instead, the line says why.
            const std::vector<std::string> flagged = book.current(rec).lines(Estimate::hl, kNoteIndent);
            for (const std::string& l : flagged) r.printline(l);
            if (flagged.empty())
                if (const std::string lacking = henrypairnote(est.ctx, rec.number); !lacking.empty())
                    r.printline(kNoteIndent + std::string("not from UNIFAC: ") + lacking);
        }
        title.show(n + 1);
    });
}

bool cmprunset(Session& s) {
    if (!databaseready(s)) return false;
    ReportEstimation est(s);
    BusyScan busy(s);
    Report& r = s.report;
    // The constant's source (a reference text of up to 40 characters) stands
    // whole between the constant and K1; K1's own source follows it.
    constexpr long cCas = 1, cName = 15, cH = 56, cRemark = 68, cK1 = 110, cK1Remark = 120;
    constexpr std::size_t width = 136;
    headingblock(r, "         DATA BASE HENRY'S LAW ESTIMATIONS ", reportdate(s),
                 columnline(width, {{cCas, "CAS"}, {cName, "Compound name"}, {cH, "Hl"}, {cK1, "K1"}}),
                 columnline(width, {{cH - 2, "(atm-m3/gmol)"}, {cK1 - 2, "(L/g-hr)"}}));
    const FigureMask hmask("#.###E+00"), kmask("##0.0#");
    const int n = std::clamp(s.mainview().list3().count(), 0, lastCompound);
    for (int i = 1; i <= n; ++i) {
        const compoundrec& own = s.project.compounds[static_cast<std::size_t>(i)];
        if (own.number <= 0) continue;
        compoundrec& rec = est.record;
        rec = s.databases.compounds.master(own.number);
        // A compound of the project's own (an import numbers it past the
        // database's records) is shown from its project record.
        const bool indatabase = !blankrecord(rec);
        if (!indatabase) rec = own;
        std::string line(width, ' ');
        writecolumn(line, cCas, castext(rec));
        writebefore(line, cName, trimmedName(rec), cH);
        const float kdb = rec.k1;
        float H = 0.0f;
        std::string remark;
        bool estimated = false;
        if (indatabase && rec.hl > 0.0f) {
            H = rec.hl;
            remark = trimtail(reftext(est.refs, rec));
        } else if (own.hl > 0.0f) {
            H = own.hl;
            remark = "User value or estimated";
        } else {
            est.autoprops();
            estimated = true;
            H = rec.hl;
            remark = "****TARVEN estimated***";
        }
        // A K1 the record lacks is shown as estimated: the estimation chain's
        // figure, the one the compound property report stores for the
        // compound, whatever the Henry's law constant came from.
        if (!(kdb > 0.0f) && !estimated) est.autoprops();
        writecolumn(line, cH, hmask.apply(H));
        writebefore(line, cRemark, remark, cK1);
        writecolumn(line, cK1, kmask.apply(rec.k1));
        const char* k1remark = !indatabase ? (kdb > 0.0f ? "user value" : "TARVEN estimated")
                               : kdb > 0.0f   ? (own.k1 != rec.k1 ? "user/TARVENest." : "data base value")
                                              : "TARVEN estimated";
        writecolumn(line, cK1Remark, k1remark);
        r.printline(line);
    }
    r.printline("#");
    return true;
}

bool cmdthreementhods(Session& s) {
    if (!databaseready(s)) return false;
    ReportEstimation est(s);
    BusyScan busy(s);
    Report& r = s.report;
    estimationheading(r, reportdate(s),
                      threemethodline({"CAS", "TARVEN no.", "Compound name", "HL database ", "reference ", "HL UNIFAC ",
                                       "HL HM mod ", "HL UNIFAC mod. "}));
    r.setline(3, std::string("  ") + kThreeMethodKey);
    const FigureMask e4("#.####e+00"), number("####");
    // Records 1 to 2000, as far as the database reaches.
    const long last = std::min(s.databases.compounds.recordCount(), kThreeMethodRecords);
    compoundrec& rec = est.record;
    const bool read = eachrecord(s, busy, last, rec, [&](long) {
        std::vector<std::string> fields = {trimtail(castext(rec)), number.apply(static_cast<double>(rec.number)),
                                           trimmedName(rec), e4.apply(rec.hl),
                                           rec.hl > 0.0f ? trimtail(reftext(est.refs, rec)) : std::string("none")};
        rec.hl = 0.0f;
        std::string lacking;
        if (est.autoprops() == 1) {
            fields.push_back(e4.apply(rec.hl));
            double hm = 0.0, missing = 0.0, mw = 0.0;
            int hasgroups = 0;
            rec.hl = 0.0f;
            hmestimate(s.databases.unifac, rec, hm, hasgroups, missing, mw);
            // The group method gives nothing for a compound one of whose
            // groups has no value: missing, not a number.
            fields.push_back(hm > 0.0 ? e4.apply(hm / 55555.0) : std::string(kMissing));
            rec.hl = 0.0f;
            fields.push_back(e4.apply(aqueousestimate(est) / 55555.0));
            lacking = henrypairnote(est.ctx, rec.number);
        }
        r.printline(threemethodline(fields));
        // What both UNIFAC estimates rest on without data, on a line of its
        // own (the table keeps its fields).
        if (!lacking.empty()) r.printline(kNoteIndent + lacking);
    });
    if (!read) return false;
    r.printline("#");
    return true;
}

} // namespace tarven::compoundtools
