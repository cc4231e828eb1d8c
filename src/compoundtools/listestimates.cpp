// The property estimation listing of a compound list file: each database
// compound the list names with its missing properties estimated, its koc
// from UNIFAC adjusted for ionization and its fraction ionized.
#include "compoundtools/henryreports.h"

#include "compoundtools/dbscan.h"
#include "core/columnline.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "estimation/estimationchain.h"
#include "estimation/phadjust.h"
#include "estimation/unifacestimates.h"
#include "platform/filechoice.h"
#include "session/session.h"

#include <array>
#include <cmath>

namespace tarven::compoundtools {

namespace {

constexpr std::size_t kWidth = 185;

// The columns of the name, the reference and the fraction ionized (the
// number, "####", ends at column 18).
constexpr long kName = 20, kReference = 60, kHl = 91, kIonized = 174;

// "TV no." ends two columns before the name, over the number.
std::string columnheading() {
    return columnline(kWidth, {{1, "CAS"},         {12, "TV no."},   {kName, "name of compound"},
                               {kReference, "HL reference"}, {kHl, "HL (y/x)"}, {103, "vp mmHg"},
                               {113, "LOW"},        {123, "mwt"},     {133, "sol ppmw"},
                               {143, "log OCPC"},   {153, "Dv"},      {163, "Dl"},
                               {kIonized, "fr ionized"}});
}

std::string compoundline(ReportEstimation& est) {
    compoundrec& rec = est.record;
    const std::string cas = castext(rec);
    // The reference is chosen before the estimation.
    const std::string ref = rec.hl > 0.0f ? trimtail(reftext(est.refs, rec)) : "****TARVEN estimated***";
    const bool coded = est.autoprops() == 1;
    // koc and the fraction ionized start at 0 on every line: an estimate
    // that gives no value shows 0, never the previous compound's.
    double koc = 0.0;
    kocunifac(est.ctx, 25.0, rec.number > 0 ? rec.number : 1, koc);
    const char k = kindLetter(rec);
    const char kind = k == 'b' || k == 'k' ? k : ' ';
    double H = rec.hl * 55555.0, fr = 0.0;
    phreport(est.session.report, est.session.platform.messages, kind, rec.solubility, rec.vp25, rec.mw, rec.hydroka, H, fr);
    koc *= 1.0 - fr;

    std::string line(kWidth, ' ');
    writecolumn(line, 1, cas);
    writecolumn(line, 15, maskfigure(rec.number, "####"));
    writebefore(line, kName, trimmedName(rec), kReference);
    writebefore(line, kReference, coded ? ref : "NO_UNIFAC_DEFAULTS****", kHl);
    writecolumn(line, kHl, maskfigure(rec.hl * 55555.0f, "#.###e+00"));
    writecolumn(line, 103, fmtnum(rec.vp25));
    writecolumn(line, 113, maskfigure(rec.logkow, " ##.###"));
    writecolumn(line, 123, maskfigure(rec.mw, " ###.##"));
    writecolumn(line, 133, maskfigure(rec.solubility, " #.##E+00"));
    // No logarithm of a koc that is not above 0: the column stays empty.
    if (koc > 0.0) writecolumn(line, 143, maskfigure(std::log10(koc), " ###.###"));
    writecolumn(line, 153, maskfigure(rec.dv, " #.###e+00"));
    writecolumn(line, 163, maskfigure(rec.dl, " #.###e+00"));
    writecolumn(line, kIonized, fmtnum(fr));
    return line;
}

} // namespace

bool cmdgenproperties(Session& s) {
    if (!databaseready(s)) return false;
    ReportEstimation est(s);
    Report& r = s.report;
    estimationheading(r, reportdate(s), "CAS       Compound name   ");

    platform::FileDialogRequest ask;
    ask.title = "Open set of compounds for property esitmation";
    ask.filter = "TARVEN compound numbers (.css)|*.css|CAS number file (.cas)|*.cas|";
    ask.defaultExtension = "css";
    ask.initialName = "*.css";
    const std::optional<std::string> chosen = platform::choosefile(s.platform.files, ask);
    if (!chosen || chosen->empty()) return false;
    if (!s.platform.messages.confirm("You may load the file " + *chosen +
                                         " if you continue.  The current waste compound set will be erased and "
                                         "updated with the new compound set.",
                                     "Load Compound File"))
        return false;
    Bytes text;
    std::string why;
    if (!readWholeFile(*chosen, text, &why)) {
        s.platform.messages.inform("The compound list " + *chosen + " cannot be read: " + why);
        return false;
    }
    BusyScan busy(s);
    r.printline(columnheading());
    const long records = s.databases.compounds.recordCount();
    std::array<std::string, 4> fields;
    long count = 0;
    for (const std::string& listline : textlines(text)) {
        busy.step(++count);
        splittabs(listline, fields);
        // The number is read whole: "1abc" names no record 1 and is listed,
        // as a number past the database's end is, as the list gives it.
        const double N = numberfield(fields[1]).value_or(0);
        const long n = N > 0.0 ? static_cast<long>(roundhalfeven(N)) : 0;
        // A number past the database's end is listed as the list gives it.
        if (n >= 1 && n <= records) {
            if (!readrecord(s, n, est.record)) return false;
            r.printline(compoundline(est));
        } else {
            std::string line(kWidth, ' ');
            writebefore(line, 1, fields[2], 15);
            writecolumn(line, 15, "   0");
            writebefore(line, kName, fields[3], kReference);
            r.printline(line);
        }
    }
    r.printline("#");
    return true;
}

} // namespace tarven::compoundtools
